// String ids of the resource scripts, read from the scripts themselves:
// windres lets a later entry with the same id replace an earlier one without
// a word, so a clash between the driver's table and the resource library's
// own strings would silently change a text in one of the libraries.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::string ReadFile(const std::string& path) {
    std::string text;
    FILE* pFile = std::fopen(path.c_str(), "rb");
    if (!pFile) return text;
    char buf[4096];
    size_t cb;
    while ((cb = std::fread(buf, 1, sizeof buf, pFile)) > 0) text.append(buf, cb);
    std::fclose(pFile);
    return text;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t iStart = 0;
    while (iStart <= text.size()) {
        size_t iEnd = text.find('\n', iStart);
        if (iEnd == std::string::npos) iEnd = text.size();
        lines.push_back(text.substr(iStart, iEnd - iStart));
        iStart = iEnd + 1;
    }
    return lines;
}

std::string FirstToken(const std::string& line, size_t* piEnd) {
    size_t i = line.find_first_not_of(" \t\r");
    if (i == std::string::npos) {
        *piEnd = line.size();
        return std::string();
    }
    size_t iEnd = i;
    while (iEnd < line.size() && (std::isalnum(static_cast<unsigned char>(line[iEnd])) || line[iEnd] == '_')) ++iEnd;
    *piEnd = iEnd;
    return line.substr(i, iEnd - i);
}

// "#define NAME number" lines of the resource header.
std::map<std::string, long> ReadDefines(const std::string& path) {
    std::map<std::string, long> defines;
    for (const std::string& line : Lines(ReadFile(path))) {
        size_t iEnd;
        if (line.compare(0, 8, "#define ") != 0) continue;
        std::string name = FirstToken(line.substr(8), &iEnd);
        std::string rest = line.substr(8 + iEnd);
        size_t iValue = rest.find_first_not_of(" \t");
        if (iValue == std::string::npos || !std::isdigit(static_cast<unsigned char>(rest[iValue]))) continue;
        defines[name] = std::strtol(rest.c_str() + iValue, nullptr, 0);
    }
    return defines;
}

struct StringEntry {
    long lId;
    std::string where;
};

// Entries of every STRINGTABLE of a script: an id (number or header name)
// followed by a quoted text.
bool ReadStringTable(const std::string& path, const std::map<std::string, long>& defines,
                     std::vector<StringEntry>* pEntries, std::string* pError) {
    std::vector<std::string> lines = Lines(ReadFile(path));
    if (lines.size() < 2) {
        *pError = "cannot read " + path;
        return false;
    }
    bool bInTable = false;
    for (size_t iLine = 0; iLine < lines.size(); ++iLine) {
        const std::string& line = lines[iLine];
        size_t iEnd;
        std::string token = FirstToken(line, &iEnd);
        if (token == "STRINGTABLE") bInTable = true;
        if (!bInTable || token.empty() || token == "STRINGTABLE" || token == "BEGIN") continue;
        if (token == "END") {
            bInTable = false;
            continue;
        }
        std::string where = path + ":" + std::to_string(iLine + 1);
        if (line.find('"', iEnd) == std::string::npos) {
            *pError = where + ": entry without a text";
            return false;
        }
        long lId;
        if (std::isdigit(static_cast<unsigned char>(token[0]))) {
            lId = std::strtol(token.c_str(), nullptr, 10);
        } else {
            auto it = defines.find(token);
            if (it == defines.end()) {
                *pError = where + ": " + token + " is not defined in the header";
                return false;
            }
            lId = it->second;
        }
        pEntries->push_back({lId, where});
    }
    return true;
}

std::string SourcePath(const char* pszFile) {
    return std::string(RES_SOURCE_DIR) + "/" + pszFile;
}

TEST(ResourceStringIds, EveryIdOnceAcrossTheLibrariesTables) {
    std::map<std::string, long> defines = ReadDefines(SourcePath("resource.h"));
    ASSERT_GT(defines.size(), 100u);

    std::vector<StringEntry> entries;
    std::string error;
    // The resource library carries both tables, so ids must differ across them.
    for (const char* pszScript : {"strings.rc", "strings_reslib.rc"}) {
        ASSERT_TRUE(ReadStringTable(SourcePath(pszScript), defines, &entries, &error)) << error;
    }
    ASSERT_GT(entries.size(), 300u);

    std::map<long, std::string> seen;
    for (const StringEntry& entry : entries) {
        EXPECT_GT(entry.lId, 0) << entry.where;
        EXPECT_LE(entry.lId, 0xFFFF) << entry.where;
        auto inserted = seen.emplace(entry.lId, entry.where);
        EXPECT_TRUE(inserted.second) << "id " << entry.lId << " at " << entry.where
                                     << " already used at " << inserted.first->second;
    }
}

}  // namespace

// ppdcompare: the description reader against libcups on a set of description
// files (option counts and defaults of PageSize, InputSlot and Resolution).
//
//   ppdcompare [-v] PATH...    files, or folders searched for files
//
// Prints every file the reader refuses, every difference kind with its count
// and a few example files, and exits with 1 when an unexpected kind occurs.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "devtools/ppd_compare.h"

namespace {

// A folder is searched recursively for regular files whose extension, lower-cased, is .ppd, so
// .PPD files count too. A walk error ends the search silently. Any other path is added as it
// stands, whether or not it exists.
void Collect(const std::filesystem::path& path, std::vector<std::string>* pFiles)
{
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        for (auto it = std::filesystem::recursive_directory_iterator(path, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (!it->is_regular_file(ec))
                continue;
            std::string ext = it->path().extension().string();
            // tolower gets each byte as unsigned char, so 8-bit bytes never reach it as negative
            // values.
            std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(tolower(c)); });
            if (ext == ".ppd")
                pFiles->push_back(it->path().string());
        }
    } else {
        pFiles->push_back(path.string());
    }
}

}  // namespace

int main(int argc, char** argv)
{
    bool bVerbose = false;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        // -v may stand anywhere among the paths.
        if (!strcmp(argv[i], "-v"))
            bVerbose = true;
        else
            Collect(argv[i], &files);
    }
    if (files.empty()) {
        fprintf(stderr, "usage: ppdcompare [-v] PATH...\n");
        // No files at all, for example a folder without a .ppd file, exits with 2 before any
        // comparison.
        return 2;
    }
    // Sorting makes the report independent of the order in which the folders were walked.
    std::sort(files.begin(), files.end());

    struct KindTally {
        size_t cDiffs = 0;
        std::vector<std::string> examples;
    };
    // std::map iterates keys in ascending order, so kinds print in enum order, the expected ones
    // first.
    std::map<int, KindTally> tally;
    std::map<int, size_t> filesPerKind;
    size_t cOurs = 0, cCups = 0, cIdentical = 0;
    for (const std::string& file : files) {
        FileComparison cmp = CompareDescriptionFile(file);
        cOurs += cmp.bOursLoaded;
        cCups += cmp.bCupsLoaded;
        if (cmp.bOursLoaded && cmp.bCupsLoaded && cmp.diffs.empty())
            ++cIdentical;
        // Each kind seen in this file is listed once, so filesPerKind counts a file once however
        // many of its differences share a kind.
        std::vector<int> kindsHere;
        for (const Difference& d : cmp.diffs) {
            KindTally& t = tally[d.kind];
            ++t.cDiffs;
            std::string line = file + (d.feature.empty() ? "" : " [" + d.feature + "]") + ": " + d.detail;
            // Every refusal by the reader is printed as it is met, before the summary.
            if (d.kind == KIND_OURS_LONG_FIELD || d.kind == KIND_OURS_REFUSED)
                printf("reader refuses %s\n", line.c_str());
            // Expected kinds keep five example lines unless -v is given; unexpected kinds keep all
            // of theirs.
            if (t.examples.size() < 5 || bVerbose || !KindInfo(d.kind).bExpected)
                t.examples.push_back(line);
            if (std::find(kindsHere.begin(), kindsHere.end(), d.kind) == kindsHere.end())
                kindsHere.push_back(d.kind);
        }
        for (int k : kindsHere)
            ++filesPerKind[k];
    }

    printf("\n%zu files: reader loaded %zu, libcups loaded %zu, both loaded and agreeing %zu\n", files.size(), cOurs,
           cCups, cIdentical);
    bool bUnexpected = false;
    for (const auto& entry : tally) {
        const CompareKindInfo& info = KindInfo(CompareKind(entry.first));
        // Any unexpected kind seen makes the exit status 1.
        bUnexpected |= !info.bExpected;
        printf("\n%s %s: %zu differences in %zu files\n", info.bExpected ? "expected  " : "UNEXPECTED", info.pszName,
               entry.second.cDiffs, filesPerKind[entry.first]);
        for (const std::string& ex : entry.second.examples)
            printf("    %s\n", ex.c_str());
    }
    return bUnexpected ? 1 : 0;
}

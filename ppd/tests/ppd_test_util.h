// Helpers of the description tests: descriptions from inline text, temporary
// files, and a few readers over the compact block.
#pragma once

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ppd/lookups.h"
#include "ppd/working.h"

// Lets a unique_ptr release a compact description through FreeDescription, so a test that stops
// early on a failed ASSERT still frees it.
struct DescDeleter {
    void operator()(PrinterDescription* p) const { FreeDescription(p); }
};
typedef std::unique_ptr<PrinterDescription, DescDeleter> DescPtr;

struct WorkingDeleter {
    void operator()(WorkingDescription* p) const { FreeWorkingDescription(p); }
};
typedef std::unique_ptr<WorkingDescription, WorkingDeleter> WorkingPtr;

// Parses exactly text.size() bytes, so embedded NULs and a missing final newline reach the parser
// as they stand. A parse failure gives an empty WorkingPtr, which tests check with EXPECT_FALSE.
inline WorkingPtr ParseText(const std::string& text, const char16_t* pszPath = u"C:\\DRIVERS\\TEST.PPD")
{
    return WorkingPtr(ParseDescriptionMemory(reinterpret_cast<const BYTE*>(text.data()), text.size(), pszPath));
}

// Parses and compacts; the block as LoadDescription returns it.
inline DescPtr BuildText(const std::string& text, const char16_t* pszPath = u"C:\\DRIVERS\\TEST.PPD")
{
    WorkingPtr pWd = ParseText(text, pszPath);
    // A failed parse stops here, so CompactDescription is only called with a parsed working
    // description.
    if (!pWd)
        return nullptr;
    PrinterDescription* pDesc = CompactDescription(pWd.get());
    // LinkPredefined runs only on a block that CompactDescription returned; a null result becomes
    // an empty DescPtr.
    if (pDesc)
        LinkPredefined(pDesc);
    return DescPtr(pDesc);
}

// The bytes of a block as the cache file holds them (apPredefined clear).
inline std::vector<BYTE> CacheImage(const PrinterDescription* pDesc)
{
    // Copies cbSize bytes from the start of the header, so cbSize must cover the whole block.
    std::vector<BYTE> v(reinterpret_cast<const BYTE*>(pDesc), reinterpret_cast<const BYTE*>(pDesc) + pDesc->cbSize);
    // The size check keeps the memset inside the vector when cbSize is smaller than the header.
    if (v.size() >= BPD_HEADER_SIZE)
        memset(&v[offsetof(PrinterDescription, apPredefined)], 0, sizeof(pDesc->apPredefined));
    return v;
}

inline const UiFeature* Feature(const PrinterDescription* pDesc, const char* pszKeyword)
{
    return reinterpret_cast<const UiFeature*>(FindByKeyword(pDesc, pDesc->pFeatures, pszKeyword));
}

// A null feature gives null, so Option(d, Feature(d, "X"), "Y") needs no separate check on the
// feature.
inline const UiOption* Option(const PrinterDescription* pDesc, const UiFeature* pFeature, const char* pszKeyword)
{
    return pFeature ? reinterpret_cast<const UiOption*>(FindByKeyword(pDesc, pFeature->pOptions, pszKeyword))
                    : nullptr;
}

// A zero reference prints as "<null>", so an absent string can be told apart from an empty one.
inline std::string Str(const PrinterDescription* pDesc, BpdRef ref)
{
    return ref ? std::string(BpdStr(pDesc, ref)) : std::string("<null>");
}

// A fresh directory under the system's temporary directory, removed at the end.
struct TempDir {
    std::filesystem::path path;
    TempDir()
    {
        static int s_n = 0;
        auto base = std::filesystem::temp_directory_path();
        // A per-process counter, a random number and the retry index make up the name.
        // create_directory returns false when the path already exists, so a clash moves on to the
        // next i.
        for (int i = 0;; ++i) {
            path = base / ("ppdtest_" + std::to_string(std::random_device()()) + "_" + std::to_string(s_n++) + "_" +
                           std::to_string(i));
            std::error_code ec;
            if (std::filesystem::create_directory(path, ec))
                break;
        }
    }
    ~TempDir()
    {
        std::error_code ec;
        // The error_code overload keeps the destructor from throwing when removal fails.
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path Write(const std::string& name, const std::string& text) const
    {
        auto p = path / name;
        // Binary mode with truncation writes the text byte for byte, with no newline translation,
        // over any earlier file of that name.
        std::ofstream f(p, std::ios::binary | std::ios::trunc);
        f.write(text.data(), std::streamsize(text.size()));
        return p;
    }
};

inline std::u16string U16Path(const std::filesystem::path& p)
{
    return p.u16string();
}

inline std::string ReadFile(const std::filesystem::path& p)
{
    std::ifstream f(p, std::ios::binary);
    // Binary mode keeps CR bytes, which the checksum covers. The extra parentheses stop the line
    // being read as a function declaration. A file that cannot be opened gives an empty string.
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

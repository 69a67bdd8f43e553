// Arbitrary bytes as a description file on disk, through the reader's own
// file path (the text is read into a buffer of exactly its size, or mapped,
// with nothing readable after its last byte) and then through the cache file
// that load writes. Both loads must give the block that parsing the same
// bytes in memory gives.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "fuzz/walk_description.h"
#include "ppd/working.h"

namespace {

std::string g_dir;
std::string g_desc;   // the description file
std::string g_cache;  // its cache file
std::u16string g_desc16;

void RemoveFiles()
{
    unlink(g_cache.c_str());
    unlink(g_desc.c_str());
    rmdir(g_dir.c_str());
}

void Check(bool bOk, const char* pszWhat)
{
    if (!bOk) {
        fprintf(stderr, "fuzz_description_file: %s\n", pszWhat);
        abort();
    }
}

bool SameBlock(const PrinterDescription* pA, const PrinterDescription* pB)
{
    return pA->cbSize == pB->cbSize && memcmp(pA, pB, pA->cbSize) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const char* pszTmp = getenv("TMPDIR");
    std::string templ = std::string(pszTmp && *pszTmp ? pszTmp : "/tmp") + "/fuzzdescXXXXXX";
    Check(mkdtemp(&templ[0]) != nullptr, "cannot make a temporary folder");
    g_dir = templ;
    g_desc = g_dir + "/FUZZ.PPD";
    g_cache = g_dir + "/FUZZ.BPD";
    for (char c : g_desc)
        g_desc16 += char16_t(static_cast<unsigned char>(c));
    atexit(RemoveFiles);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t cbData)
{
    unlink(g_cache.c_str());
    FILE* pFile = fopen(g_desc.c_str(), "wb");
    Check(pFile != nullptr, "cannot write the description file");
    bool bWritten = cbData == 0 || fwrite(pData, 1, cbData, pFile) == cbData;
    Check(fclose(pFile) == 0 && bWritten, "cannot write the description file");

    BOOL bFromCache = TRUE;
    PrinterDescription* pParsed = LoadDescriptionEx(g_desc16.c_str(), &bFromCache);
    Check(!bFromCache, "loaded from a cache file that was removed");

    PrinterDescription* pInMemory = nullptr;
    if (WorkingDescription* pWd = ParseDescriptionMemory(pData, cbData, g_desc16.c_str())) {
        pInMemory = CompactDescription(pWd);
        FreeWorkingDescription(pWd);
        if (pInMemory)
            LinkPredefined(pInMemory);
    }
    Check((pParsed != nullptr) == (pInMemory != nullptr), "file and memory parses disagree on success");
    if (!pParsed)
        return 0;
    Check(SameBlock(pParsed, pInMemory), "file and memory parses give different blocks");
    FreeDescription(pInMemory);

    // The second load takes the cache file when the description declares a
    // version, and parses again otherwise; either way the block is the same.
    PrinterDescription* pAgain = LoadDescriptionEx(g_desc16.c_str(), &bFromCache);
    Check(pAgain != nullptr, "second load failed");
    Check(SameBlock(pParsed, pAgain), "the second load gives another block");
    FreeDescription(pAgain);

    WalkDescription(pParsed);
    FreeDescription(pParsed);
    return 0;
}

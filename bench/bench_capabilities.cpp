// DrvDeviceCapabilities(DC_PAPERS) costs, all measured in one run on one
// printer of wine's spooler, as ratios to the spooler queries every answer
// needs (GetPrinterDriverW level 2 and EnumFormsW level 1, timed alone):
//   warm      the shared description is cached (the usual case; target <= 2x)
//   bpd       another description holds the cache: the BPD file is loaded per call
//   parse     as bpd, and the BPD file is removed before each call: parse per call
// The methods take turns round by round (best round of each), so that other
// work on the machine falls on all of them alike. Beside them: the cache load
// alone (LoadDescription with a fresh BPD file) and the five file calls it
// cannot avoid, timed alone (ReadLoadFloor).
//
//   bench_capabilities [ROUNDS]      run from the folder of data/ (the repository root)
// Environment DRV_TEST_BIN names the build's bin folder (the driver DLL to install).
#include <windows.h>
#include <winspool.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_clock.h"
#include "core/module.h"
#include "core/printer_context.h"
#include "core/spooler_query.h"
#include "entry/spooler_entry.h"
#include "core/platform.h"
#include "ppd/description.h"
#include "tests/support/test_printer.h"

namespace {

// Per-call time of one batch of n calls; *pBest keeps the best batch.
template <class F>
void Batch(double* pBest, int n, F f)
{
    double t0 = Now();
    for (int i = 0; i < n; ++i)
        f();
    *pBest = std::min(*pBest, (Now() - t0) / n);
}

// The file calls a cache load cannot avoid: the last-write times of the
// description and the cache file (asked by name), then the cache file
// opened, read whole into a global block and closed.
BOOL ReadLoadFloor(const wchar_t* pszDescription, const wchar_t* pszCache)
{
    WIN32_FILE_ATTRIBUTE_DATA desc, cache;
    if (!GetFileAttributesExW(pszDescription, GetFileExInfoStandard, &desc) ||
        !GetFileAttributesExW(pszCache, GetFileExInfoStandard, &cache))
        return FALSE;
    HANDLE h = CreateFileW(pszCache, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return FALSE;
    DWORD cbGot = 0;
    void* p = GlobalAlloc(GMEM_FIXED, cache.nFileSizeLow + 1);
    BOOL bOk = p && ReadFile(h, p, cache.nFileSizeLow + 1, &cbGot, nullptr);
    CloseHandle(h);
    if (p)
        GlobalFree(p);
    return bOk;
}

}  // namespace

int main(int argc, char** argv)
{
    int cRounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    InitializeCriticalSection(&g_csModule);

    TestPrinter first = {}, second = {};
    TestPrinterSetup setupFirst = {L"TARSEN VL-N700K", L"data/VLN700K.PPD", L"Bench printer", nullptr, FALSE};
    if (!InstallTestPrinter(&setupFirst, &first)) {
        std::fprintf(stderr, "cannot install the printer (run from the repository root, DRV_TEST_BIN set)\n");
        return 1;
    }
    // A second description file, for the cache-held cases.
    wchar_t szTemp[MAX_PATH], szSource[MAX_PATH];
    GetTempPathW(MAX_PATH, szTemp);
    std::wstring secondFile = std::wstring(szTemp) + L"VLN700KC.PPD";
    AbsoluteTestPath(L"data/VLN700K.PPD", szSource, MAX_PATH);
    CopyFileW(szSource, secondFile.c_str(), FALSE);
    TestPrinterSetup setupSecond = {L"TARSEN VL-N700K bench", secondFile.c_str(), L"Bench printer", nullptr, FALSE};
    if (!InstallTestPrinter(&setupSecond, &second)) {
        RemoveTestPrinter(&first);
        return 1;
    }
    HANDLE h = first.hPrinter;
    WORD aCodes[64];

    auto spoolerQueries = [&] {
        void* pDriver = GetDriverInfoAlloc(h, 2);
        DWORD cForms = 0;
        FORM_INFO_1W* pForms = EnumFormsAlloc(h, &cForms);
        GlobalFree(pDriver);
        GlobalFree(pForms);
    };
    auto papers = [&] { DrvDeviceCapabilities(h, nullptr, DC_PAPERS, aCodes, nullptr); };
    DrvDeviceCapabilities(h, nullptr, DC_PAPERS, aCodes, nullptr);  // warms the cache

    DRIVER_INFO_2W* pDriver = static_cast<DRIVER_INFO_2W*>(GetDriverInfoAlloc(h, 2));
    std::wstring dataFile = pDriver && pDriver->pDataFile ? pDriver->pDataFile : L"";
    GlobalFree(pDriver);
    char16_t szBpd[MAX_PATH] = {};
    CacheFileName(U16(dataFile.c_str()), szBpd, MAX_PATH);

    double tSpooler = 1e30, tWarm = 1e30, tBpd = 1e30, tParse = 1e30, tLoad = 1e30, tFloor = 1e30;
    for (int r = 0; r < cRounds; ++r) {
        Batch(&tSpooler, 1000, spoolerQueries);
        Batch(&tWarm, 1000, papers);
        // The other printer's description holds the cache: every call loads its own.
        PrinterDescription* pHeld = AcquireDescription(second.hPrinter, FALSE);
        Batch(&tBpd, 200, papers);
        Batch(&tLoad, 200, [&] { FreeDescription(LoadDescription(U16(dataFile.c_str()))); });
        Batch(&tFloor, 200, [&] { ReadLoadFloor(dataFile.c_str(), PlatW(szBpd)); });
        Batch(&tParse, 10, [&] {
            DeleteFileW(PlatW(szBpd));
            papers();
        });
        ReleaseDescription(pHeld);
        papers();  // the printer's own description cached again, its BPD file written
    }

    std::printf("spooler queries alone (GetPrinterDriverW 2 + EnumFormsW 1): %9.1f us\n", tSpooler * 1e6);
    std::printf("DC_PAPERS, cache warm:                                      %9.1f us  %6.2fx (target <= 2x)\n",
                tWarm * 1e6, tWarm / tSpooler);
    std::printf("DC_PAPERS, BPD file loaded per call:                        %9.1f us  %6.2fx (target <= 1.3x)\n",
                tBpd * 1e6, tBpd / tSpooler);
    std::printf("DC_PAPERS, description parsed per call:                     %9.1f us  %6.2fx\n", tParse * 1e6,
                tParse / tSpooler);
    std::printf("  the cache load alone %.1f us; its file calls alone (the times of the description and the cache "
                "file, the cache file opened, read and closed) %.1f us, %.2fx\n",
                tLoad * 1e6, tFloor * 1e6, tLoad / tFloor);

    RemoveTestPrinter(&second);
    RemoveTestPrinter(&first);
    DeleteFileW(secondFile.c_str());
    return 0;
}

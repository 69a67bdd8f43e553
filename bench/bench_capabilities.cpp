// DrvDeviceCapabilities(DC_PAPERS) costs, all measured in one run on one
// printer of wine's spooler, as ratios to the spooler queries every answer
// needs (GetPrinterDriverW level 2 and EnumFormsW level 1, timed alone):
//   warm      the shared description is cached (the usual case; target <= 2x)
//   bpd       another description holds the cache: the BPD file is loaded per call
//   parse     as bpd, and the BPD file is removed before each call: parse per call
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
#include "ppd/description.h"
#include "tests/support/test_printer.h"

namespace {

// Best per-call time of a few rounds of n calls.
template <class F>
double PerCall(int cRounds, int n, F f)
{
    double best = 1e30;
    for (int r = 0; r < cRounds; ++r) {
        double t0 = Now();
        for (int i = 0; i < n; ++i)
            f();
        best = std::min(best, (Now() - t0) / n);
    }
    return best;
}

}  // namespace

int main(int argc, char** argv)
{
    int cRounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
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

    double tSpooler = PerCall(cRounds, 2000, [&] {
        void* pDriver = GetDriverInfoAlloc(h, 2);
        DWORD cForms = 0;
        FORM_INFO_1W* pForms = EnumFormsAlloc(h, &cForms);
        GlobalFree(pDriver);
        GlobalFree(pForms);
    });
    DrvDeviceCapabilities(h, nullptr, DC_PAPERS, aCodes, nullptr);  // warms the cache
    double tWarm = PerCall(cRounds, 2000, [&] { DrvDeviceCapabilities(h, nullptr, DC_PAPERS, aCodes, nullptr); });

    // The other printer's description holds the cache: every call loads its own.
    PrinterDescription* pHeld = AcquireDescription(second.hPrinter, FALSE);
    DRIVER_INFO_2W* pDriver = static_cast<DRIVER_INFO_2W*>(GetDriverInfoAlloc(h, 2));
    char16_t szBpd[MAX_PATH] = {};
    CacheFileName(U16(pDriver->pDataFile), szBpd, MAX_PATH);
    GlobalFree(pDriver);
    double tBpd = PerCall(cRounds, 200, [&] { DrvDeviceCapabilities(h, nullptr, DC_PAPERS, aCodes, nullptr); });
    double tParse = PerCall(cRounds, 20, [&] {
        DeleteFileW(PlatW(szBpd));
        DrvDeviceCapabilities(h, nullptr, DC_PAPERS, aCodes, nullptr);
    });
    ReleaseDescription(pHeld);

    std::printf("spooler queries alone (GetPrinterDriverW 2 + EnumFormsW 1): %9.1f us\n", tSpooler * 1e6);
    std::printf("DC_PAPERS, cache warm:                                      %9.1f us  %6.2fx (target <= 2x)\n",
                tWarm * 1e6, tWarm / tSpooler);
    std::printf("DC_PAPERS, BPD file loaded per call:                        %9.1f us  %6.2fx\n", tBpd * 1e6,
                tBpd / tSpooler);
    std::printf("DC_PAPERS, description parsed per call:                     %9.1f us  %6.2fx\n", tParse * 1e6,
                tParse / tSpooler);

    RemoveTestPrinter(&second);
    RemoveTestPrinter(&first);
    DeleteFileW(secondFile.c_str());
    return 0;
}

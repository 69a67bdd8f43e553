// The printer context and the entry points without a window, against wine's
// spooler with printers installed for each case; the g_spooler seam stands
// in where wine's spooler differs from the platform's (stored defaults).
#include <gtest/gtest.h>

#include <windows.h>
#include <winspool.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/build_config.h"
#include "core/module.h"
#include "core/printer_context.h"
#include "core/spooler.h"
#include "core/spooler_query.h"
#include "entry/spooler_entry.h"
#include "ppd/lookups.h"
#include "res/resource.h"
#include "settings/device_settings.h"
#include "settings/job_description.h"
#include "settings/job_settings.h"
#include "settings/model_table.h"
#include "settings/tray_form_table.h"
#include "sheets/sheets.h"
#include "tests/support/test_printer.h"

namespace {

// Relative to the test's working directory; AbsoluteTestPath resolves it when a copy is needed.
const wchar_t kDescriptionFile[] = L"../../data/VLN700K.PPD";
// The model the test printers are installed as; the driver-default conversion must return it as
// the device name.
const wchar_t kModelName[] = L"TARSEN VL-N700K";
// A second model, so that the second printer uses its own description file.
const wchar_t kSecondModelName[] = L"TARSEN VL-N700K second";

// The module-wide values DllInitialize would set; the reason strings come
// from the built driver, loaded as a data file.
class ModuleEnvironment : public ::testing::Environment {
public:
    // The module lock is set up before any test takes it. The built driver is loaded as a data
    // file only, so its reason strings can be loaded; if the file is not found g_hModule stays
    // null and the tests that need those strings fail their first assert.
    void SetUp() override
    {
        InitializeCriticalSection(&g_csModule);
        wchar_t szDll[MAX_PATH];
        if (TestBinFile(PlatW(g_build.szOwnFileName), szDll, MAX_PATH))
            g_hModule = LoadLibraryExW(szDll, nullptr, LOAD_LIBRARY_AS_DATAFILE);
        g_hResModule = g_hModule;
    }
};
::testing::Environment* const g_pEnvironment = ::testing::AddGlobalTestEnvironment(new ModuleEnvironment);

// A second description file: the sample under another name, so that the
// two printers' descriptions differ by path.
std::wstring SecondDescriptionFile()
{
    // The copy overwrites any earlier one in the temp folder; each test that makes it deletes it
    // at the end.
    wchar_t szSource[MAX_PATH], szTemp[MAX_PATH];
    AbsoluteTestPath(kDescriptionFile, szSource, MAX_PATH);
    GetTempPathW(MAX_PATH, szTemp);
    std::wstring path = std::wstring(szTemp) + L"VLN700KB.PPD";
    CopyFileW(szSource, path.c_str(), FALSE);
    return path;
}

// Owns one installed printer; the destructor removes it even when an ASSERT leaves the test early.
struct Printer {
    TestPrinter printer = {};
    // By default the printer gets no explicit port, the first model and the sample description
    // file.
    bool Install(const wchar_t* pszPort = nullptr, const wchar_t* pszModel = kModelName,
                 const wchar_t* pszData = kDescriptionFile)
    {
        TestPrinterSetup setup = {pszModel, pszData, L"Entry printer", pszPort, FALSE};
        return InstallTestPrinter(&setup, &printer);
    }
    HANDLE h() const { return printer.hPrinter; }
    ~Printer() { RemoveTestPrinter(&printer); }
};

// Drops a cached description nobody holds, so each case starts cold.
void ResetCache()
{
    EnterCriticalSection(&g_csModule);
    if (g_cCachedRefs == 0 && g_pCachedDescription) {
        FreeDescription(g_pCachedDescription);
        g_pCachedDescription = nullptr;
    }
    LeaveCriticalSection(&g_csModule);
}

// Returns a full record as the driver's own context builds it with no caller record, for tests to
// change and pass back as an application's record; if the context cannot be opened the record
// stays all zeros.
std::vector<BYTE> CallerRecord(HANDLE hPrinter)
{
    std::vector<BYTE> record(JS_TOTAL_SIZE);
    PrinterContext* pContext = OpenPrinterContext(hPrinter, nullptr);
    if (pContext) {
        std::memcpy(record.data(), &pContext->jobSettings, JS_TOTAL_SIZE);
        ClosePrinterContext(pContext);
    }
    return record;
}

// Views a record buffer as JobSettings; the buffer must be JS_TOTAL_SIZE bytes.
JobSettings* AsJob(std::vector<BYTE>& record) { return reinterpret_cast<JobSettings*>(record.data()); }

// Printer information without any stored default record.
BOOL WINAPI GetPrinterWithoutDefault(HANDLE h, DWORD dwLevel, LPBYTE p, DWORD cb, LPDWORD pcb)
{
    BOOL bOk = g_spoolerPlatform.pfnGetPrinter(h, dwLevel, p, cb, pcb);
    if (bOk && p && dwLevel == 2)
        reinterpret_cast<PRINTER_INFO_2W*>(p)->pDevMode = nullptr;
    if (bOk && p && dwLevel == 8)
        reinterpret_cast<PRINTER_INFO_8W*>(p)->pDevMode = nullptr;
    return bOk;
}

// Fails every driver lookup with ERROR_ACCESS_DENIED, so no description can be loaded.
BOOL WINAPI GetPrinterDriverFailing(HANDLE, LPWSTR, DWORD, LPBYTE, DWORD, LPDWORD)
{
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
}

// Restores every spooler function from the platform table when the test ends, also after a failed
// ASSERT.
struct SpoolerOverride {
    SpoolerOverride() = default;
    ~SpoolerOverride() { g_spooler = g_spoolerPlatform; }
};

}  // namespace

// ---------------------------------------------------------------------------
// Context and description cache

TEST(PrinterContext, TwoDescriptionsShareNothingAndTheCacheKeepsTheFirst)
{
    // Starts with nothing cached, so the first printer's description becomes the cached block with
    // one reference.
    ResetCache();
    Printer first, second;
    std::wstring secondFile = SecondDescriptionFile();
    ASSERT_TRUE(first.Install());
    ASSERT_TRUE(second.Install(nullptr, kSecondModelName, secondFile.c_str()));

    PrinterContext* pFirst = OpenPrinterContext(first.h(), nullptr);
    ASSERT_NE(nullptr, pFirst);
    EXPECT_EQ(g_pCachedDescription, pFirst->pDescription);
    EXPECT_EQ(1, g_cCachedRefs);

    // The second printer's file differs, so it gets its own block, which neither replaces the
    // cached one nor changes its count.
    PrinterContext* pSecond = OpenPrinterContext(second.h(), nullptr);
    ASSERT_NE(nullptr, pSecond);
    EXPECT_NE(pFirst->pDescription, pSecond->pDescription);
    EXPECT_EQ(g_pCachedDescription, pFirst->pDescription);
    EXPECT_EQ(1, g_cCachedRefs);
    ClosePrinterContext(pSecond);
    EXPECT_EQ(g_pCachedDescription, pFirst->pDescription);

    PrinterDescription* pCached = pFirst->pDescription;
    ClosePrinterContext(pFirst);
    // Count 0 keeps the block cached; a fresh load then replaces it.
    EXPECT_EQ(0, g_cCachedRefs);
    EXPECT_EQ(pCached, g_pCachedDescription);
    // With FALSE a fresh load is made even for the same file, and it takes over the cache with a
    // count of 1.
    PrinterDescription* pFresh = AcquireDescription(first.h(), FALSE);
    ASSERT_NE(nullptr, pFresh);
    EXPECT_EQ(pFresh, g_pCachedDescription);
    EXPECT_EQ(1, g_cCachedRefs);
    // With the cache on, the same file gives the cached block again.
    PrinterDescription* pAgain = AcquireDescription(first.h(), TRUE);
    EXPECT_EQ(pFresh, pAgain);
    EXPECT_EQ(2, g_cCachedRefs);
    ReleaseDescription(pAgain);
    ReleaseDescription(pFresh);
    EXPECT_EQ(0, g_cCachedRefs);
    DeleteFileW(secondFile.c_str());
}

// A pointer is accepted only when both pSelf and pSelfEnd hold the context's own address; calloc
// leaves both null, and one past the end is refused.
TEST(PrinterContext, PointersThatDoNotPointBackAreRefused)
{
    EXPECT_FALSE(IsValidContext(nullptr));
    PrinterContext* pContext = static_cast<PrinterContext*>(calloc(1, sizeof(PrinterContext)));
    EXPECT_FALSE(IsValidContext(pContext));
    pContext->pSelf = pContext;
    EXPECT_FALSE(IsValidContext(pContext));
    pContext->pSelfEnd = pContext + 1;
    EXPECT_FALSE(IsValidContext(pContext));
    pContext->pSelfEnd = pContext;
    EXPECT_TRUE(IsValidContext(pContext));
    free(pContext);
}

// The capability answers that depend on the print processor give what the
// sheet of the same printer will show.
TEST(PrinterContext, OwnPrintProcessorOnlyWhenSelectedAndNotPrintingToFile)
{
    struct Case {
        const wchar_t* pszPort;
        BOOL bSelectOwn;
        BOOL bExpected;
    } cases[] = {
        {L"FILE:", TRUE, FALSE},
        {L"LPT1:", TRUE, TRUE},
        {L"LPT1:", FALSE, FALSE},
    };
    for (const Case& c : cases) {
        Printer printer;
        ASSERT_TRUE(printer.Install(c.pszPort));
        if (c.bSelectOwn) {
            ASSERT_TRUE(InstallPrintProcessor(printer.h()));
        }
        PrinterContext* pContext = OpenPrinterContext(printer.h(), nullptr);
        ASSERT_NE(nullptr, pContext);
        EXPECT_EQ(c.bExpected, pContext->bOwnPrintProcessor) << c.pszPort;
        EXPECT_STREQ(c.pszPort, pContext->szPortName);
        // Collation is 0 only in a build whose driver copies need the processor and when the own
        // processor is not in use; otherwise 1.
        DWORD dwCollate = (g_build.bDriverCopiesNeedProcessor && !c.bExpected) ? 0 : 1;
        EXPECT_EQ(dwCollate, DrvDeviceCapabilities(printer.h(), nullptr, DC_COLLATE, nullptr, nullptr)) << c.pszPort;
        // The copies answer must equal what CopiesCapability gives for the context's caps and
        // processor choice.
        EXPECT_EQ(CopiesCapability(pContext->jobSettings.priv.wPrinterCaps, pContext->bOwnPrintProcessor),
                  DrvDeviceCapabilities(printer.h(), nullptr, DC_COPIES, nullptr, nullptr))
            << c.pszPort;
        EXPECT_EQ(DEVSET_SIZE, pContext->deviceSettings.wSize);
        EXPECT_EQ(g_build.wDriverVersion, pContext->deviceSettings.wDriverVersion);
        // Without the own processor the companion name in the render block stays empty.
        if (!c.bExpected) {
            EXPECT_EQ(0, pContext->jobSettings.priv.renderBlock.szCompanion[0]);
        }
        ClosePrinterContext(pContext);
    }
}

// With a stored default the caller's 7 copies are merged; once the spooler reports no stored
// default, the same caller record is ignored and nothing is rewritten.
TEST(PrinterContext, CallerRecordIsIgnoredWithoutAStoredDefault)
{
    Printer printer;
    ASSERT_TRUE(printer.Install());
    std::vector<BYTE> caller = CallerRecord(printer.h());
    // The record's public and private sizes must add up to the full record.
    ASSERT_EQ(JS_TOTAL_SIZE, AsJob(caller)->dm.dmSize + AsJob(caller)->dm.dmDriverExtra);
    AsJob(caller)->dm.dmCopies = 7;
    AsJob(caller)->dm.dmFields |= DM_COPIES;

    PrinterContext* pWith = OpenPrinterContext(printer.h(), caller.data());
    ASSERT_NE(nullptr, pWith);
    EXPECT_EQ(7, pWith->jobSettings.dm.dmCopies);
    ClosePrinterContext(pWith);

    SpoolerOverride restore;
    g_spooler.pfnGetPrinter = GetPrinterWithoutDefault;
    PrinterContext* pWithout = OpenPrinterContext(printer.h(), caller.data());
    ASSERT_NE(nullptr, pWithout);
    EXPECT_NE(7, pWithout->jobSettings.dm.dmCopies);
    EXPECT_FALSE(pWithout->bStoredDefaultRewritten);
    ClosePrinterContext(pWithout);
}

// A stored default written by driver version 9 is rewritten in this driver's format during the
// opening, and the caller's record is not merged in that same opening.
TEST(PrinterContext, ForeignStoredDefaultIsReplacedAndTheCallerRecordNotMerged)
{
    Printer printer;
    ASSERT_TRUE(printer.Install());
    std::vector<BYTE> caller = CallerRecord(printer.h());
    AsJob(caller)->dm.dmCopies = 7;
    AsJob(caller)->dm.dmFields |= DM_COPIES;

    // A stored default another driver version wrote.
    DEVMODEW foreign = {};
    foreign.dmSpecVersion = DM_SPECVERSION;
    foreign.dmSize = sizeof(DEVMODEW);
    foreign.dmDriverVersion = 9;
    foreign.dmFields = DM_COPIES;
    foreign.dmCopies = 3;
    // Level 8 carries only the global default DEVMODE.
    PRINTER_INFO_8W info8 = {&foreign};
    ASSERT_TRUE(SetPrinterW(printer.h(), 8, reinterpret_cast<BYTE*>(&info8), 0));

    PrinterContext* pContext = OpenPrinterContext(printer.h(), caller.data());
    ASSERT_NE(nullptr, pContext);
    EXPECT_TRUE(pContext->bStoredDefaultRewritten);
    EXPECT_NE(7, pContext->jobSettings.dm.dmCopies);
    ClosePrinterContext(pContext);

    // The allocated answer is freed with GlobalFree below.
    PRINTER_INFO_8W* pStored = static_cast<PRINTER_INFO_8W*>(GetPrinterInfoAlloc(printer.h(), 8));
    ASSERT_NE(nullptr, pStored);
    ASSERT_NE(nullptr, pStored->pDevMode);
    EXPECT_EQ(g_build.wDriverVersion, pStored->pDevMode->dmDriverVersion);
    EXPECT_EQ(JS_PRIVATE_SIZE, pStored->pDevMode->dmDriverExtra);
    GlobalFree(pStored);

    // The next opening finds the current format and takes the caller's record.
    pContext = OpenPrinterContext(printer.h(), caller.data());
    ASSERT_NE(nullptr, pContext);
    EXPECT_FALSE(pContext->bStoredDefaultRewritten);
    EXPECT_EQ(7, pContext->jobSettings.dm.dmCopies);
    ClosePrinterContext(pContext);
}

// Bytes in use on the process heap.
SIZE_T ProcessHeapBusyBytes()
{
    HANDLE hHeap = GetProcessHeap();
    SIZE_T cb = 0;
    HeapLock(hHeap);
    PROCESS_HEAP_ENTRY entry = {};
    while (HeapWalk(hHeap, &entry))
        if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY)
            cb += entry.cbData;
    HeapUnlock(hHeap);
    return cb;
}

TEST(PrinterContext, ThousandOpeningsLeaveHandlesAndHeapsAsTheyWere)
{
    Printer printer;
    ASSERT_TRUE(printer.Install());
    // Warm up: the cache, the forms and the stored default settle first.
    ClosePrinterContext(OpenPrinterContext(printer.h(), nullptr));
    DWORD cHandlesBefore = 0, cHandlesAfter = 0;
    GetProcessHandleCount(GetCurrentProcess(), &cHandlesBefore);
    // With a zero-size buffer GetProcessHeaps returns just the number of heaps.
    DWORD cHeapsBefore = GetProcessHeaps(0, nullptr);
    SIZE_T cbBusyBefore = ProcessHeapBusyBytes();
    for (int i = 0; i < 1000; ++i) {
        PrinterContext* pContext = OpenPrinterContext(printer.h(), nullptr);
        ASSERT_NE(nullptr, pContext);
        ClosePrinterContext(pContext);
    }
    GetProcessHandleCount(GetCurrentProcess(), &cHandlesAfter);
    EXPECT_EQ(cHeapsBefore, GetProcessHeaps(0, nullptr));
    // A leak of even a few bytes per opening would show as kilobytes.
    EXPECT_LE(ProcessHeapBusyBytes(), cbBusyBefore + 1024);
    EXPECT_LE(cHandlesAfter, cHandlesBefore + 2);  // the spooler may keep a cached handle or two
    // Every opening gave its description reference back.
    EXPECT_EQ(0, g_cCachedRefs);
}

namespace {

// One thread's work: iKind picks the call it repeats, and each thread counts failures in its own
// Worker, so no counter is shared.
struct Worker {
    int iKind;
    HANDLE hPrinter;
    const std::vector<BYTE>* pJob;
    LONG lFailures;
};

// Repeats its call 60 times. Kind 0 asks for the paper list and expects the sample's 11 papers;
// kind 1 runs the print check, whose answer is not tested; kind 2 forces fresh loads that replace
// the cache; the other kinds open and close a context.
DWORD WINAPI ConcurrentWorker(void* p)
{
    Worker* pW = static_cast<Worker*>(p);
    for (int i = 0; i < 60; ++i) {
        switch (pW->iKind) {
        case 0: {
            WORD aCodes[32];
            if (DrvDeviceCapabilities(pW->hPrinter, nullptr, DC_PAPERS, aCodes, nullptr) != 11)
                ++pW->lFailures;
            break;
        }
        case 1: {
            // Each check gets its own copy of the shared record, so no two threads pass the same
            // buffer.
            std::vector<BYTE> record = *pW->pJob;
            wchar_t szReason[64];
            DevQueryPrintInfo info = {sizeof(DevQueryPrintInfo), 1, pW->hPrinter,
                                      reinterpret_cast<DEVMODEW*>(record.data()), szReason, 64, 0};
            DevQueryPrintEx(&info);
            break;
        }
        case 2: {
            PrinterDescription* pDesc = AcquireDescription(pW->hPrinter, FALSE);
            if (!pDesc)
                ++pW->lFailures;
            ReleaseDescription(pDesc);
            break;
        }
        default: {
            PrinterContext* pContext = OpenPrinterContext(pW->hPrinter, nullptr);
            if (!pContext)
                ++pW->lFailures;
            ClosePrinterContext(pContext);
            break;
        }
        }
    }
    return 0;
}

}  // namespace

// Capability and print-check calls on two printers with different files run
// beside fresh loads and context openings; every holder gives its
// reference back.
TEST(PrinterContext, ConcurrentCallersLeaveTheCacheBalanced)
{
    ResetCache();
    Printer first, second;
    std::wstring secondFile = SecondDescriptionFile();
    ASSERT_TRUE(first.Install());
    ASSERT_TRUE(second.Install(nullptr, kSecondModelName, secondFile.c_str()));
    std::vector<BYTE> job = CallerRecord(first.h());

    // Paper lists and print checks run on both printers, fresh loads on the first and context
    // openings on the second, so loads, cache use and releases overlap.
    Worker workers[] = {
        {0, first.h(), &job, 0}, {0, second.h(), &job, 0}, {1, first.h(), &job, 0},
        {1, second.h(), &job, 0}, {2, first.h(), &job, 0}, {3, second.h(), &job, 0},
    };
    std::vector<HANDLE> threads;
    for (Worker& w : workers)
        threads.push_back(CreateThread(nullptr, 0, ConcurrentWorker, &w, 0, nullptr));
    WaitForMultipleObjects(static_cast<DWORD>(threads.size()), threads.data(), TRUE, INFINITE);
    for (HANDLE h : threads)
        CloseHandle(h);
    for (const Worker& w : workers)
        EXPECT_EQ(0, w.lFailures) << "kind " << w.iKind;
    // After all threads end no reference may be left, even though fresh loads replaced the cached
    // block while others used it.
    EXPECT_EQ(0, g_cCachedRefs);
    DeleteFileW(secondFile.c_str());
}

// ---------------------------------------------------------------------------
// Device capabilities

TEST(CapabilityAnswers, PaperListsCountWithoutBufferAndFillWithOne)
{
    // The sample lists 11 papers. An unknown printer name gives 0xFFFFFFFF, the error answer.
    Printer printer;
    ASSERT_TRUE(printer.Install());
    DWORD cPapers = DrvDeviceCapabilities(printer.h(), printer.printer.szName, DC_PAPERS, nullptr, nullptr);
    EXPECT_EQ(11u, cPapers);
    // Asked by the printer's name without a handle, as Wine's spooler asks
    // for DeviceCapabilitiesW: the printer is opened by that name.
    EXPECT_EQ(cPapers, DrvDeviceCapabilities(nullptr, printer.printer.szName, DC_PAPERS, nullptr, nullptr));
    EXPECT_EQ(int(cPapers), DeviceCapabilitiesW(printer.printer.szName, L"", DC_PAPERS, nullptr, nullptr));
    EXPECT_EQ(0xFFFFFFFFu, DrvDeviceCapabilities(nullptr, const_cast<wchar_t*>(L"No such printer"), DC_PAPERS,
                                                 nullptr, nullptr));
    // One word more than the count, filled with 0xBEEF, shows that nothing is written past the
    // count. Codes 1, 9 and 256 are DMPAPER_LETTER, DMPAPER_A4 and DMPAPER_USER.
    std::vector<WORD> codes(cPapers + 1, 0xBEEF);
    EXPECT_EQ(cPapers, DrvDeviceCapabilities(printer.h(), nullptr, DC_PAPERS, codes.data(), nullptr));
    EXPECT_EQ(1, codes[0]);
    EXPECT_EQ(9, codes[3]);
    EXPECT_EQ(256, codes[10]);
    EXPECT_EQ(0xBEEF, codes[cPapers]);

    // The user-defined entry reports the caller's custom size.
    std::vector<BYTE> caller = CallerRecord(printer.h());
    // The user-defined paper at index 10 reports the caller's custom size of 1500 × 2500 tenths of
    // a millimetre.
    AsJob(caller)->priv.wCustomWidth = 1500;
    AsJob(caller)->priv.wCustomLength = 2500;
    std::vector<POINT> sizes(cPapers);
    EXPECT_EQ(cPapers, DrvDeviceCapabilities(printer.h(), nullptr, DC_PAPERSIZE, sizes.data(),
                                             reinterpret_cast<DEVMODEW*>(caller.data())));
    EXPECT_EQ(2159, sizes[0].x);  // Letter, tenths of a millimetre
    EXPECT_EQ(2794, sizes[0].y);
    EXPECT_EQ(1500, sizes[10].x);
    EXPECT_EQ(2500, sizes[10].y);
}

TEST(CapabilityAnswers, LowerTrayIsListedOnlyWhenInstalled)
{
    Printer printer;
    ASSERT_TRUE(printer.Install());
    std::vector<BYTE> record = CallerRecord(printer.h());
    // A model whose code is marked MODELT_EVERY_SLOT lists all slots whatever the accessory value.
    BOOL bEvery = ModelHas(AsJob(record)->priv.bModelCode, MODELT_EVERY_SLOT);
    struct Case {
        DWORD dwAcc;
        DWORD cExpected;
    } cases[] = {{0, bEvery ? 6u : 5u}, {1, 6u}};
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteDwordValue(printer.h(), PD_ACC, c.dwAcc));
        WORD aBins[8] = {};
        // DC_BINS and DC_BINNAMES give the same count. With the accessory value 1 the third bin is
        // Tray2; with 0 and five bins Tray2 is left out and Tray3 moves up.
        EXPECT_EQ(c.cExpected, DrvDeviceCapabilities(printer.h(), nullptr, DC_BINS, aBins, nullptr)) << c.dwAcc;
        EXPECT_EQ(c.cExpected, DrvDeviceCapabilities(printer.h(), nullptr, DC_BINNAMES, nullptr, nullptr));
        EXPECT_EQ(BinCodeOfSlot("Tray1"), static_cast<int16_t>(aBins[1]));
        EXPECT_EQ(BinCodeOfSlot(c.cExpected == 6 ? "Tray2" : "Tray3"), static_cast<int16_t>(aBins[2]));
    }
    // The model table marks code 72 with MODELT_EVERY_SLOT and not code 71.
    EXPECT_TRUE(ModelHas(72, MODELT_EVERY_SLOT));
    EXPECT_FALSE(ModelHas(71, MODELT_EVERY_SLOT));
}

TEST(CapabilityAnswers, FixedAnswersAndUnansweredIndices)
{
    Printer printer;
    ASSERT_TRUE(printer.Install());
    struct Case {
        WORD wIndex;
        DWORD dwExpected;
    } cases[] = {
        {DC_MINEXTENT, 0x048802BB},
        {DC_MAXEXTENT, IsBuildB() ? 0x0FE0086Fu : 0x0DE4086Fu},
        {DC_SIZE, JS_PUBLIC_SIZE},
        {DC_EXTRA, JS_PRIVATE_SIZE},
        {DC_DRIVER, g_build.wDriverVersion},
        {DC_BINADJUST, 257},
        {DC_COLLATE, IsBuildB() ? 0u : 1u},  // the printer uses another print processor
        {DC_PRINTRATEUNIT, 1},
        {DC_ENUMRESOLUTIONS, 3},
        {DC_PERSONALITY, 0xFFFFFFFFu},
        {DC_NUP, 0xFFFFFFFFu},
        {DC_FILEDEPENDENCIES, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.dwExpected, DrvDeviceCapabilities(printer.h(), nullptr, c.wIndex, nullptr, nullptr))
            << "index " << c.wIndex;
    // The print rate depends on whether the locale uses A4: 28 then, otherwise 30.
    DWORD dwRate = DrvDeviceCapabilities(printer.h(), nullptr, DC_PRINTRATE, nullptr, nullptr);
    EXPECT_EQ(UseA4ByLocale() ? 28u : 30u, dwRate);
    LONG aRes[6] = {};
    // Resolutions come as pairs of LONGs, so three resolutions fill six values: 300 is the first
    // and 1200 the last.
    DrvDeviceCapabilities(printer.h(), nullptr, DC_ENUMRESOLUTIONS, aRes, nullptr);
    EXPECT_EQ(300, aRes[0]);
    EXPECT_EQ(1200, aRes[5]);
}

// The answer depends on both caps and processor: the same caps 0x0002 give 999 with the own
// processor, and without it 0 in build B and 999 otherwise.
TEST(CapabilityAnswers, CopiesFollowThePrinterCaps)
{
    EXPECT_EQ(99u, CopiesCapability(0x8002, FALSE));
    EXPECT_EQ(999u, CopiesCapability(0x0002, TRUE));
    EXPECT_EQ(IsBuildB() ? 0u : 999u, CopiesCapability(0x0002, FALSE));
    EXPECT_EQ(999u, CopiesCapability(0x8000, FALSE));
}

TEST(CapabilityAnswers, AbsurdCallerSizesAreRefusedNotRead)
{
    Printer printer;
    ASSERT_TRUE(printer.Install());
    // A record that claims far more than it holds is read only as far as it
    // declares; one that claims nothing usable cannot be merged.
    std::vector<BYTE> tiny(JS_PUBLIC_SIZE, 0);
    // dmSize 3 with no private part declares less than any usable record.
    JobSettingsPublic* pdm = reinterpret_cast<JobSettingsPublic*>(tiny.data());
    pdm->dmSize = 3;
    pdm->dmDriverExtra = 0;
    EXPECT_EQ(0xFFFFFFFFu, DrvDeviceCapabilities(printer.h(), nullptr, DC_SIZE, nullptr,
                                                 reinterpret_cast<DEVMODEW*>(tiny.data())));
}

// ---------------------------------------------------------------------------
// Print-time check and reasons

TEST(FormatReason, DirectivesAndCapacity)
{
    struct Case {
        const wchar_t* pszFormat;
        DWORD dwArg;
        const wchar_t* pszExpected;
    } cases[] = {
        {L"a%db", static_cast<DWORD>(-5), L"a-5b"}, {L"%X", 255, L"FF"}, {L"%x", 255, L"ff"},
        {L"%u", 4000000000u, L"4000000000"},       {L"%c", L'Q', L"Q"},  {L"100%%", 0, L"100%"},
        {L"%q", 0, L"q"},
    };
    // %d prints the DWORD as signed, an unknown directive prints its letter, and the needed count
    // always includes the terminator.
    for (const Case& c : cases) {
        wchar_t szBuf[32];
        DWORD cchNeeded = 0;
        FormatReason(nullptr, szBuf, 32, &cchNeeded, c.pszFormat, c.dwArg);
        EXPECT_STREQ(c.pszExpected, szBuf) << c.pszFormat;
        EXPECT_EQ(wcslen(c.pszExpected) + 1, cchNeeded);
    }
    wchar_t szBuf[10];
    DWORD cchNeeded = 0;
    const wchar_t* pszForty = L"0123456789012345678901234567890123456789";
    // Ten characters of room hold nine and the terminator; the return counts the nine written,
    // while the needed count is 40 + 1 = 41.
    EXPECT_EQ(9, FormatReason(nullptr, szBuf, 10, &cchNeeded, L"%s", pszForty));
    EXPECT_STREQ(L"012345678", szBuf);
    EXPECT_EQ(41u, cchNeeded);
    // A null string argument prints as one blank.
    FormatReason(nullptr, szBuf, 10, &cchNeeded, L"<%s>", static_cast<const wchar_t*>(nullptr));
    EXPECT_STREQ(L"< >", szBuf);
    // With no buffer nothing is written and 0 is returned, but the needed count is still reported.
    EXPECT_EQ(0, FormatReason(nullptr, nullptr, 0, &cchNeeded, L"%s", pszForty));
    EXPECT_EQ(41u, cchNeeded);
}

TEST(DevQueryPrint, NoRecordPassesAndAFormSourcePaperWithoutTrayIsRefusedByName)
{
    ASSERT_NE(nullptr, g_hModule) << "the driver DLL is needed for its reason texts";
    DevQueryPrintInfo info = {};
    info.cbSize = sizeof(info);
    // A request that holds nothing but its size passes.
    EXPECT_TRUE(DevQueryPrintEx(&info));

    Printer printer;
    ASSERT_TRUE(printer.Install());
    std::vector<BYTE> job = CallerRecord(printer.h());
    AsJob(job)->dm.dmPaperSize = DMPAPER_A4;
    // The form source leads to the tray test (other sources compare with the stored paper).
    AsJob(job)->dm.dmFields |= DM_DEFAULTSOURCE;
    AsJob(job)->dm.dmDefaultSource = DMBIN_FORMSOURCE;
    wchar_t szReason[128] = {};
    info.hPrinter = printer.h();
    info.pDevMode = reinterpret_cast<DEVMODEW*>(job.data());
    info.pszErrorStr = szReason;
    info.cchErrorStr = 128;
    // No table: every form is held.
    EXPECT_TRUE(DevQueryPrintEx(&info)) << szReason;

    // A table with one tray holding Letter only.
    std::vector<WORD> table = {0};
    for (const wchar_t* psz : {L"Tray1", L"Letter", L""}) {
        for (; *psz; ++psz)
            table.push_back(*psz);
        table.push_back(0);
    }
    table.push_back(0);  // flag
    table.push_back(0);  // end
    table[0] = static_cast<WORD>(table.size() * 2);
    ASSERT_TRUE(WriteTrayFormTable(printer.h(), table.data(), static_cast<DWORD>(table.size() * 2)));
    EXPECT_FALSE(DevQueryPrintEx(&info));
    EXPECT_NE(nullptr, wcsstr(szReason, L"A4")) << szReason;
    // The needed count is the reason's length plus its terminator.
    EXPECT_EQ(wcslen(szReason) + 1, info.cchNeeded);

    AsJob(job)->dm.dmPaperSize = DMPAPER_LETTER;
    EXPECT_TRUE(DevQueryPrintEx(&info)) << szReason;
}

// The stored default holds A4. Upper and automatic sources compare the job's paper with it and
// refuse Letter, naming Letter in the reason; manual feed passes.
TEST(DevQueryPrint, SourceOtherThanManualOrFormComparesWithTheStoredPaper)
{
    Printer printer;
    ASSERT_TRUE(printer.Install());
    std::vector<BYTE> stored = CallerRecord(printer.h());
    AsJob(stored)->dm.dmPaperSize = DMPAPER_A4;
    PRINTER_INFO_8W info8 = {reinterpret_cast<DEVMODEW*>(stored.data())};
    ASSERT_TRUE(SetPrinterW(printer.h(), 8, reinterpret_cast<BYTE*>(&info8), 0));

    struct Case {
        int16_t sSource;
        int16_t sPaper;
        BOOL bPasses;
    } cases[] = {
        {DMBIN_UPPER, DMPAPER_LETTER, FALSE},
        {DMBIN_AUTO, DMPAPER_LETTER, FALSE},
        {DMBIN_UPPER, DMPAPER_A4, TRUE},
        {DMBIN_MANUAL, DMPAPER_LETTER, TRUE},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> job = CallerRecord(printer.h());
        AsJob(job)->dm.dmFields |= DM_DEFAULTSOURCE;
        AsJob(job)->dm.dmDefaultSource = c.sSource;
        AsJob(job)->dm.dmPaperSize = c.sPaper;
        wchar_t szReason[128] = {};
        DevQueryPrintInfo info = {sizeof(DevQueryPrintInfo), 1, printer.h(),
                                  reinterpret_cast<DEVMODEW*>(job.data()), szReason, 128, 0};
        EXPECT_EQ(c.bPasses, DevQueryPrintEx(&info)) << c.sSource << " " << c.sPaper;
        if (!c.bPasses) {
            EXPECT_NE(nullptr, wcsstr(szReason, L"Letter")) << szReason;
        }
    }
}

TEST(DevQueryPrint, DuplexNeedsTheInstalledDuplexUnit)
{
    ASSERT_NE(nullptr, g_hModule);
    Printer printer;
    ASSERT_TRUE(printer.Install());
    PrinterDescription* pDesc = AcquireDescription(printer.h(), TRUE);
    ASSERT_NE(nullptr, pDesc);
    int iDuplexer = -1;
    // Printer features follow the document features, so k counts within the printer features and
    // matches the position of its option in the device settings.
    for (int k = 0; k < pDesc->wPrinterFeatureCount; ++k) {
        const UiFeature* pFeature = FeatureAt(pDesc, pDesc->wDocFeatureCount + k);
        if (pFeature && std::string(BpdStr(pDesc, pFeature->pKeyword)) == "Duplexer")
            iDuplexer = k;
    }
    ASSERT_GE(iDuplexer, 0);
    DWORD cbRead = 0;
    DeviceSettings* pStored = static_cast<DeviceSettings*>(ReadDeviceSettings(printer.h(), pDesc, &cbRead));
    ASSERT_NE(nullptr, pStored);
    // Copied before the allocated block is freed.
    DeviceSettings settings = *pStored;
    GlobalFree(pStored);
    ReleaseDescription(pDesc);

    std::vector<BYTE> job = CallerRecord(printer.h());
    AsJob(job)->dm.dmFields |= DM_DEFAULTSOURCE | DM_DUPLEX;
    AsJob(job)->dm.dmDefaultSource = DMBIN_FORMSOURCE;
    AsJob(job)->dm.dmDuplex = DMDUP_VERTICAL;
    // Com10 and duplex also exclude each other in the job itself; that
    // conflict must not hide the one with the missing unit.
    struct Case {
        int16_t sPaper;
        BYTE bDuplexer;  // option position: 0 installed, 1 not installed
        BOOL bPasses;
    } cases[] = {
        {DMPAPER_LETTER, 0, TRUE},
        {DMPAPER_LETTER, 1, FALSE},
        {DMPAPER_ENV_10, 0, TRUE},
        {DMPAPER_ENV_10, 1, FALSE},
    };
    for (const Case& c : cases) {
        AsJob(job)->dm.dmPaperSize = c.sPaper;
        // Each case stores the device settings with the duplex unit's option at 0 (installed) or 1
        // (not installed).
        settings.aOptions[iDuplexer] = c.bDuplexer;
        ASSERT_TRUE(WriteBinaryValue(printer.h(), PD_PRINTERDATA_SIZE, PD_PRINTERDATA, &settings, DEVSET_SIZE));
        wchar_t szReason[128] = {};
        DevQueryPrintInfo info = {sizeof(DevQueryPrintInfo), 1, printer.h(), reinterpret_cast<DEVMODEW*>(job.data()),
                                  szReason, 128, 0};
        EXPECT_EQ(c.bPasses, DevQueryPrintEx(&info)) << c.sPaper << " " << int(c.bDuplexer) << " " << szReason;
        if (!c.bPasses) {
            wchar_t szExpected[128] = {};
            LoadStringW(g_hModule, IDS_REASON_OPTION_CONFLICT, szExpected, 128);
            // With Com10 the job already breaks a duplex rule of its own, yet the reason given
            // must be the option conflict with the missing unit.
            EXPECT_STREQ(szExpected, szReason);
        }
    }
}

// When the description cannot be loaded the print check refuses with the description reason,
// capabilities answer 0xFFFFFFFF and no context opens.
TEST(DevQueryPrint, WithoutADescriptionTheJobIsRefusedAndNothingAnswered)
{
    ASSERT_NE(nullptr, g_hModule);
    Printer printer;
    ASSERT_TRUE(printer.Install());
    std::vector<BYTE> job = CallerRecord(printer.h());
    SpoolerOverride restore;
    g_spooler.pfnGetPrinterDriver = GetPrinterDriverFailing;
    wchar_t szReason[128] = {}, szExpected[128] = {};
    DevQueryPrintInfo info = {sizeof(DevQueryPrintInfo), 1, printer.h(), reinterpret_cast<DEVMODEW*>(job.data()),
                              szReason, 128, 0};
    EXPECT_FALSE(DevQueryPrintEx(&info));
    LoadStringW(g_hModule, IDS_REASON_DESCRIPTION, szExpected, 128);
    EXPECT_STREQ(szExpected, szReason);
    EXPECT_EQ(0xFFFFFFFFu, DrvDeviceCapabilities(printer.h(), nullptr, DC_PAPERS, nullptr, nullptr));
    EXPECT_EQ(nullptr, OpenPrinterContext(printer.h(), nullptr));
}

// ---------------------------------------------------------------------------
// Conversion

TEST(ConvertDevMode, SizesAndErrorsOfEachMode)
{
    Printer printer;
    ASSERT_TRUE(printer.Install());
    std::vector<BYTE> current = CallerRecord(printer.h());
    std::vector<BYTE> out(JS_TOTAL_SIZE, 0);
    DEVMODEW* pIn = reinterpret_cast<DEVMODEW*>(current.data());
    DEVMODEW* pOut = reinterpret_cast<DEVMODEW*>(out.data());

    // The old format needs 300 bytes; 299 fails with ERROR_INSUFFICIENT_BUFFER and reports 300.
    LONG cb = 299;
    SetLastError(0);
    EXPECT_FALSE(DrvConvertDevMode(printer.printer.szName, pIn, pOut, &cb, CONVERT_351));
    EXPECT_EQ(300, cb);
    EXPECT_EQ(static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER), GetLastError());
    cb = 300;
    EXPECT_TRUE(DrvConvertDevMode(printer.printer.szName, pIn, pOut, &cb, CONVERT_351));
    EXPECT_EQ(OLD_PUBLIC_SIZE, pOut->dmSize);
    EXPECT_EQ(OLD_PRIVATE_SIZE, pOut->dmDriverExtra);
    EXPECT_EQ(OLD_DRIVER_VERSION, pOut->dmDriverVersion);

    // Into an old-format record: its own sizes stay, 188 + 112 bytes are copied.
    std::fill(out.begin(), out.end(), 0xCD);
    pOut->dmSize = OLD_PUBLIC_SIZE;
    pOut->dmDriverExtra = OLD_PRIVATE_SIZE;
    pOut->dmSpecVersion = OLD_SPEC_VERSION;
    // The output is an old-format record, so its own sizes win and 300 bytes are copied; byte 300,
    // still 0xCD, shows nothing beyond it was written.
    cb = JS_TOTAL_SIZE;
    EXPECT_TRUE(DrvConvertDevMode(printer.printer.szName, pIn, pOut, &cb, CONVERT_CURRENT));
    EXPECT_EQ(300, cb);
    EXPECT_EQ(OLD_PUBLIC_SIZE, pOut->dmSize);
    EXPECT_EQ(OLD_PRIVATE_SIZE, pOut->dmDriverExtra);
    EXPECT_EQ(0xCD, out[300]);
    // A size below what the output record declares is a bad parameter, not a short buffer.
    cb = 100;  // smaller than the output declares
    SetLastError(0);
    EXPECT_FALSE(DrvConvertDevMode(printer.printer.szName, pIn, pOut, &cb, CONVERT_CURRENT));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());

    cb = JS_TOTAL_SIZE - 1;
    EXPECT_FALSE(DrvConvertDevMode(printer.printer.szName, pIn, pOut, &cb, CONVERT_DRIVER_DEFAULT));
    EXPECT_EQ(JS_TOTAL_SIZE, static_cast<DWORD>(cb));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER), GetLastError());
    cb = JS_TOTAL_SIZE;
    // The driver default needs no input record.
    ASSERT_TRUE(DrvConvertDevMode(printer.printer.szName, nullptr, pOut, &cb, CONVERT_DRIVER_DEFAULT));
    EXPECT_EQ(JS_PUBLIC_SIZE, pOut->dmSize);
    EXPECT_EQ(JS_PRIVATE_SIZE, pOut->dmDriverExtra);
    EXPECT_STREQ(kModelName, pOut->dmDeviceName);

    SetLastError(0);
    EXPECT_FALSE(DrvConvertDevMode(printer.printer.szName, pIn, pOut, nullptr, CONVERT_351));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
    SetLastError(0);
    // An unknown mode fails without setting a last error.
    EXPECT_FALSE(DrvConvertDevMode(printer.printer.szName, pIn, pOut, &cb, 3));
    EXPECT_EQ(0u, GetLastError());
    cb = JS_TOTAL_SIZE;
    EXPECT_FALSE(DrvConvertDevMode(const_cast<wchar_t*>(L"No such printer here"), nullptr, pOut, &cb,
                                   CONVERT_DRIVER_DEFAULT));
}

TEST(DocumentProperties, WithoutPromptTheWorkingRecordIsCopiedOut)
{
    Printer printer;
    ASSERT_TRUE(printer.Install());
    // With no output record and mode 0 only the needed size is returned.
    EXPECT_EQ(static_cast<LONG>(JS_TOTAL_SIZE),
              DrvDocumentProperties(nullptr, printer.h(), printer.printer.szName, nullptr, nullptr, 0));
    std::vector<BYTE> out(JS_TOTAL_SIZE, 0);
    EXPECT_EQ(IDOK, DrvDocumentProperties(nullptr, printer.h(), printer.printer.szName,
                                          reinterpret_cast<DEVMODEW*>(out.data()), nullptr, DM_COPY));
    EXPECT_EQ(JS_PUBLIC_SIZE, AsJob(out)->dm.dmSize);
    // With no page callback the sheets call still reports the record size, in cbOut as well; a
    // null header gives −1.
    DocPropertyHeader header = {sizeof(header), 0, nullptr, printer.printer.szName, nullptr, nullptr, 0, 0};
    EXPECT_EQ(static_cast<LONG>(JS_TOTAL_SIZE), DrvDocumentPropertySheets(nullptr, reinterpret_cast<LPARAM>(&header)));
    EXPECT_EQ(JS_TOTAL_SIZE, header.cbOut);
    EXPECT_EQ(-1, DrvDocumentPropertySheets(nullptr, 0));
}

// ---------------------------------------------------------------------------
// Printer events and upgrade

TEST(Upgrade, OldDeviceSettingsAreWidenedWithZeros)
{
    Printer printer;
    ASSERT_TRUE(printer.Install());
    PrinterDescription* pDesc = AcquireDescription(printer.h(), TRUE);
    ASSERT_NE(nullptr, pDesc);
    // A 96-byte old record filled with 0x5A, holding version 9, size 96, the description's stamp
    // and option count.
    BYTE old[96];
    std::memset(old, 0x5A, sizeof(old));
    DeviceSettings* pOld = reinterpret_cast<DeviceSettings*>(old);
    pOld->wDriverVersion = 9;
    pOld->wSize = 96;
    pOld->wChecksum = DescriptionStamp(pDesc);
    pOld->wOptionCount = pDesc->wPrinterFeatureCount;
    ASSERT_TRUE(WriteBinaryValue(printer.h(), PD_PRINTERDATA_SIZE, PD_PRINTERDATA, old, sizeof(old)));
    EXPECT_TRUE(MigrateDeviceSettings(printer.h(), pDesc));
    ReleaseDescription(pDesc);

    DWORD cb = 0;
    BYTE* pNew = static_cast<BYTE*>(ReadBinaryValue(printer.h(), PD_PRINTERDATA_SIZE, PD_PRINTERDATA, &cb));
    ASSERT_NE(nullptr, pNew);
    EXPECT_EQ(static_cast<DWORD>(DEVSET_SIZE), cb);
    EXPECT_EQ(g_build.wDriverVersion, reinterpret_cast<DeviceSettings*>(pNew)->wDriverVersion);
    EXPECT_EQ(DEVSET_SIZE, reinterpret_cast<DeviceSettings*>(pNew)->wSize);
    // The old bytes are kept up to offset 95 and everything from 96 to DEVSET_SIZE is zero;
    // version and size become current.
    EXPECT_EQ(0x5A, pNew[95]);
    for (DWORD i = 96; i < cb; ++i)
        EXPECT_EQ(0, pNew[i]) << i;
    GlobalFree(pNew);
}

TEST(Upgrade, OldTrayTableGetsTheSizeWordAndAFlagPerEntry)
{
    std::vector<WORD> old;
    for (const wchar_t* psz : {L"Tray 1 abc", L"Letter", L"Normal"}) {
        for (; *psz; ++psz)
            old.push_back(*psz);
        old.push_back(0);
    }
    old.push_back(0);
    // "Tray 1 abc", "Letter" and "Normal" take 11 + 7 + 7 words and the end mark one: 26 words, 52
    // bytes.
    ASSERT_EQ(52u, old.size() * 2);

    DWORD cbNew = 0;
    WORD* pNew = static_cast<WORD*>(ConvertOldTrayTable(reinterpret_cast<BYTE*>(old.data()), 52, &cbNew));
    ASSERT_NE(nullptr, pNew);
    // The size word in front and one flag word for the single entry make 52 + 4 = 56; the 25
    // string words are copied unchanged, then the flag and the end mark, both 0.
    EXPECT_EQ(56u, cbNew);
    EXPECT_EQ(56, pNew[0]);
    EXPECT_EQ(0, std::memcmp(pNew + 1, old.data(), 50));
    EXPECT_EQ(0, pNew[26]);
    EXPECT_EQ(0, pNew[27]);
    GlobalFree(pNew);

    // An old table that does not end exactly at its end mark is refused.
    old.push_back(L'x');
    // A word after the end mark, or a table cut inside its first entry, is refused.
    EXPECT_EQ(nullptr, ConvertOldTrayTable(reinterpret_cast<BYTE*>(old.data()), 54, &cbNew));
    old.resize(10);  // cut inside the first entry
    EXPECT_EQ(nullptr, ConvertOldTrayTable(reinterpret_cast<BYTE*>(old.data()), 20, &cbNew));

    Printer printer;
    ASSERT_TRUE(printer.Install());
    // With no stored table there is nothing to migrate, and that counts as success.
    EXPECT_TRUE(MigrateTrayTable(printer.h()));  // none stored
    old.clear();
    for (const wchar_t* psz : {L"Tray 1 abc", L"Letter", L"Normal"}) {
        for (; *psz; ++psz)
            old.push_back(*psz);
        old.push_back(0);
    }
    old.push_back(0);
    ASSERT_TRUE(WriteBinaryValue(printer.h(), PD_TRAYFORM_SIZE, PD_TRAYFORM_TABLE, old.data(), 52));
    EXPECT_TRUE(MigrateTrayTable(printer.h()));
    TrayFormTable table;
    ASSERT_TRUE(ReadTrayFormTable(printer.h(), &table));
    TrayFormEntry entry;
    NextTrayFormEntry(table.pEntries, table.pEnd, &entry);
    EXPECT_STREQ(L"Letter", PlatW(entry.pszForm));
    ReleaseTrayFormTable(&table);
    // A table in the current format is left as it is and also counts as success.
    EXPECT_TRUE(MigrateTrayTable(printer.h()));  // already current
}

TEST(PrinterEvent, InitializeSelectsTheOwnProcessorOnceWhateverItsCase)
{
    Printer printer;
    ASSERT_TRUE(printer.Install(L"LPT1:"));
    // Initialising twice must select the own processor and register it only once; names compare
    // without regard to case.
    EXPECT_TRUE(DrvPrinterEvent(printer.printer.szName, EVENT_INITIALIZE, 0, 0));
    EXPECT_TRUE(DrvPrinterEvent(printer.printer.szName, 1, 0, 0));
    PRINTER_INFO_2W* pInfo = static_cast<PRINTER_INFO_2W*>(GetPrinterInfoAlloc(printer.h(), 2));
    ASSERT_NE(nullptr, pInfo);
    EXPECT_EQ(0, lstrcmpiW(OWN_PRINT_PROCESSOR, pInfo->pPrintProcessor));
    GlobalFree(pInfo);

    DWORD cb = 0, c = 0;
    // The first call only reports the size the list needs.
    EnumPrintProcessorsW(nullptr, nullptr, 1, nullptr, 0, &cb, &c);
    std::vector<BYTE> list(cb);
    ASSERT_TRUE(EnumPrintProcessorsW(nullptr, nullptr, 1, list.data(), cb, &cb, &c));
    int cOwn = 0;
    for (DWORD i = 0; i < c; ++i)
        cOwn += lstrcmpiW(reinterpret_cast<PRINTPROCESSOR_INFO_1W*>(list.data())[i].pName, OWN_PRINT_PROCESSOR) == 0;
    EXPECT_EQ(1, cOwn);

    // The print processor's language entry, in the section of the model's companion program.
    std::vector<BYTE> record = CallerRecord(printer.h());
    std::wstring section;
    // The section name is the companion program's name up to its first '.', at most 16 characters;
    // a printer without one skips this check.
    for (int i = 0; i < 16 && AsJob(record)->priv.szCompanionProgram[i] &&
                    AsJob(record)->priv.szCompanionProgram[i] != u'.';
         ++i)
        section += static_cast<wchar_t>(AsJob(record)->priv.szCompanionProgram[i]);
    if (!section.empty()) {
        wchar_t szLang[16] = {}, szExpected[16] = {};
        GetPrivateProfileStringW(section.c_str(), L"SplLang", L"", szLang, 16, L"QVPP2KA.INI");
        // When the driver has no language string the expected value is 1033.
        if (LoadStringW(g_hResModule, IDS_SPOOLER_LANGUAGE, szExpected, 16) <= 0)
            lstrcpyW(szExpected, L"1033");
        EXPECT_STREQ(szExpected, szLang) << section;
    }
    // The quick-print monitor's help location: the driver directory's subfolder "3".
    char szHelpName[64], szHelpDir[MAX_PATH] = {};
    WideCharToMultiByte(CP_ACP, 0, PlatW(g_build.szQuickMonitorHelp), -1, szHelpName, 64, nullptr, nullptr);
    DWORD cbDir = sizeof(szHelpDir);
    EXPECT_EQ(ERROR_SUCCESS, RegGetValueA(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\Help", szHelpName,
                                          RRF_RT_REG_SZ, nullptr, szHelpDir, &cbDir));
    size_t cchDir = strlen(szHelpDir);
    EXPECT_TRUE(cchDir > 2 && strcmp(szHelpDir + cchDir - 2, "\\3") == 0) << szHelpDir;

    // An unknown printer name still gets TRUE from the initialise event.
    EXPECT_TRUE(DrvPrinterEvent(const_cast<wchar_t*>(L"No such printer here"), EVENT_INITIALIZE, 0, 0));
    SetLastError(0);
    // Level 2 is refused as a bad parameter; level 1 with a printer name succeeds.
    EXPECT_FALSE(DrvUpgradePrinter(2, nullptr));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
    UpgradeInfo1 upgrade = {printer.printer.szName, nullptr};
    EXPECT_TRUE(DrvUpgradePrinter(1, reinterpret_cast<BYTE*>(&upgrade)));
}

namespace {

// Counts calls that try to register a print processor.
int g_cAddedProcessors = 0;

// Sixty processors with long names before ours: more than 2,048 bytes.
BOOL WINAPI EnumLongProcessorList(LPWSTR, LPWSTR, DWORD dwLevel, LPBYTE pBuf, DWORD cbBuf, LPDWORD pcbNeeded,
                                  LPDWORD pcReturned)
{
    std::vector<std::wstring> names;
    for (int i = 0; i < 60; ++i)
        names.push_back(L"Print processor of another family, number " + std::to_wstring(i));
    names.push_back(L"qvxpj print");
    DWORD cbNeeded = DWORD(names.size() * sizeof(PRINTPROCESSOR_INFO_1W));
    for (const std::wstring& name : names)
        cbNeeded += DWORD((name.size() + 1) * sizeof(wchar_t));
    *pcbNeeded = cbNeeded;
    *pcReturned = 0;
    if (dwLevel != 1 || !pBuf || cbBuf < cbNeeded) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    PRINTPROCESSOR_INFO_1W* pInfo = reinterpret_cast<PRINTPROCESSOR_INFO_1W*>(pBuf);
    wchar_t* pText = reinterpret_cast<wchar_t*>(pInfo + names.size());
    for (const std::wstring& name : names) {
        wcscpy(pText, name.c_str());
        pInfo++->pName = pText;
        pText += name.size() + 1;
    }
    *pcReturned = DWORD(names.size());
    return TRUE;
}

// Counts the call, then registers through the platform function.
BOOL WINAPI AddProcessorCounting(LPSTR pszServer, LPSTR pszEnvironment, LPSTR pszPath, LPSTR pszName)
{
    ++g_cAddedProcessors;
    return g_spoolerPlatform.pfnAddPrintProcessorA(pszServer, pszEnvironment, pszPath, pszName);
}

}  // namespace

// The own processor is found at the end of the long list, so no registration is attempted and the
// printer is still switched to it.
TEST(PrinterEvent, OwnProcessorIsFoundInAListOfAnyLength)
{
    Printer printer;
    ASSERT_TRUE(printer.Install(L"LPT1:"));
    SpoolerOverride restore;
    g_spooler.pfnEnumPrintProcessors = EnumLongProcessorList;
    g_spooler.pfnAddPrintProcessorA = AddProcessorCounting;
    g_cAddedProcessors = 0;
    EXPECT_TRUE(InstallPrintProcessor(printer.h()));
    EXPECT_EQ(0, g_cAddedProcessors);
    PRINTER_INFO_2W* pInfo = static_cast<PRINTER_INFO_2W*>(GetPrinterInfoAlloc(printer.h(), 2));
    ASSERT_NE(nullptr, pInfo);
    EXPECT_EQ(0, lstrcmpiW(OWN_PRINT_PROCESSOR, pInfo->pPrintProcessor));
    GlobalFree(pInfo);
}

TEST(FeatureSync, PublicMembersSelectTheirOptions)
{
    Printer printer;
    ASSERT_TRUE(printer.Install());
    PrinterDescription* pDesc = AcquireDescription(printer.h(), TRUE);
    ASSERT_NE(nullptr, pDesc);
    std::vector<BYTE> record = CallerRecord(printer.h());
    JobSettings* pJob = AsJob(record);
    pJob->dm.dmCollate = DMCOLLATE_TRUE;
    pJob->dm.dmDuplex = DMDUP_HORIZONTAL;
    pJob->dm.dmPrintQuality = 1200;
    // Only the members named in the field mask are carried into the feature selections.
    SyncFeatureSelections(pJob, DM_COLLATE | DM_DUPLEX | DM_PRINTQUALITY, pDesc);

    // Finds the selection slot whose feature is the predefined one and returns its option index,
    // or −1 when no slot holds it.
    auto selectionOf = [&](WORD wPredefined) {
        const UiFeature* pFeature = PredefinedFeature(pDesc, wPredefined);
        for (int i = 0; i < MAX_SELECTIONS; ++i)
            if (FeatureAt(pDesc, i) == pFeature)
                return int(pJob->priv.bFeatureSel[i]);
        return -1;
    };
    // The keyword of the given option, or an empty string when there is no such option.
    auto keywordAt = [&](WORD wPredefined, int iOption) -> std::string {
        const UiOption* pOption = OptionAt(pDesc, PredefinedFeature(pDesc, wPredefined), iOption);
        return pOption ? BpdStr(pDesc, pOption->pKeyword) : "";
    };
    EXPECT_EQ("True", keywordAt(PREDEF_COLLATE, selectionOf(PREDEF_COLLATE)));
    EXPECT_EQ("DuplexTumble", keywordAt(PREDEF_DUPLEX, selectionOf(PREDEF_DUPLEX)));
    // A quality of 1200 selects option 2 of the resolution feature; 450 matches no option and
    // leaves OPTION_NONE.
    EXPECT_EQ(2, selectionOf(PREDEF_RESOLUTION));
    pJob->dm.dmPrintQuality = 450;
    SyncFeatureSelections(pJob, DM_PRINTQUALITY, pDesc);
    EXPECT_EQ(OPTION_NONE, selectionOf(PREDEF_RESOLUTION));
    ReleaseDescription(pDesc);
}

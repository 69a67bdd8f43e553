// The printing preferences under wine, in one run on one printer of wine's
// spooler, with the property sheet host beside this program:
//   open      DrvDocumentProperties with a prompt until the Basic page has
//             painted (the shared description already cached), against the
//             Basic page's template alone in the host's sheet (the platform's
//             cost of the same page: its controls made and painted, without the
//             page's code) until it has painted: median of N rounds each, the
//             three sheets taking turns, and their ratio (target <= 1.15);
//             beside it the host's sheet of one empty page and the window-less
//             record alone (context opened and closed)
//   cycles    C sheets opened, confirmed with OK and closed in this process:
//             kernel handles, busy heap bytes and GDI objects before and after;
//             then C sheets of the template alone, the platform's share of
//             any growth. With --blocks, the heap blocks still busy after the
//             driver's cycles that were not busy before (size and first bytes).
//
//   bench_sheet [--blocks] [ROUNDS] [CYCLES]      defaults 15 and 1000; needs a display (Xvfb)
// Environment DRV_TEST_BIN names the build's bin folder (the driver DLL to
// install); run from the repository root (data/VLN700K.PPD).
#include <windows.h>
#include <winspool.h>
#include <commctrl.h>
#include <prsht.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_clock.h"
#include "res/dialog_ids.h"
#include "sheets/sheets.h"
#include "tests/support/sheet_driver.h"
#include "tests/support/test_printer.h"

namespace {

typedef LONG(WINAPI* PFN_DOCPROPS)(HWND, HANDLE, PWSTR, DEVMODEW*, DEVMODEW*, DWORD);
typedef LONG(WINAPI* PFN_COMMON_SHEET)(HWND, PFN_SHEET_CALLBACK, LPARAM, DWORD*);

const DWORD kWaitMs = 20000;
const wchar_t kDescription[] = L"data/VLN700K.PPD";

// ---------------------------------------------------------------------------
// The user's side: waits for the sheet, times the first page's paint, closes.
// ---------------------------------------------------------------------------

struct UserSide {
    BOOL bOk;          // close with OK (else Cancel)
    double dPainted;   // when the first page had painted
    BOOL bSeen;
};

BOOL CALLBACK FindSheet(HWND hWnd, LPARAM lParam)
{
    DWORD dwProcess = 0;
    GetWindowThreadProcessId(hWnd, &dwProcess);
    wchar_t szClass[16];
    if (dwProcess == GetCurrentProcessId() && IsWindowVisible(hWnd) && GetClassNameW(hWnd, szClass, 16) &&
        lstrcmpW(szClass, L"#32770") == 0 && FindWindowExW(hWnd, nullptr, WC_TABCONTROLW, nullptr)) {
        *reinterpret_cast<HWND*>(lParam) = hWnd;
        return FALSE;
    }
    return TRUE;
}

DWORD WINAPI WorkSheet(void* pv)
{
    UserSide* pUser = static_cast<UserSide*>(pv);
    HWND hSheet = nullptr;
    HWND hPage = nullptr;
    double dStart = Now();
    // A tight wait: the sheet's first page exists once the sheet shows.
    while (!hPage && Now() - dStart < kWaitMs / 1000.0) {
        if (!hSheet)
            EnumWindows(FindSheet, reinterpret_cast<LPARAM>(&hSheet));
        if (hSheet)
            hPage = SheetCurrentPage(hSheet);
        if (!hPage)
            Sleep(1);
    }
    if (!hPage)
        return 0;
    // Paints what is still to paint, on the sheet's thread, before returning.
    RedrawWindow(hSheet, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    pUser->dPainted = Now();
    pUser->bSeen = TRUE;
    if (pUser->bOk)
        SheetPressOk(hSheet);
    else
        SheetPressCancel(hSheet);
    SheetWaitGone(hSheet, kWaitMs);
    return 0;
}

// Runs fnOpen on this thread while the user's side works the sheet; the
// seconds from the call until the first page had painted, or -1.
template <class F>
double TimedSheet(BOOL bOk, F fnOpen)
{
    UserSide user = {bOk, 0, FALSE};
    HANDLE hThread = CreateThread(nullptr, 0, WorkSheet, &user, 0, nullptr);
    if (!hThread)
        return -1;
    double dStart = Now();
    fnOpen();
    WaitForSingleObject(hThread, kWaitMs);
    CloseHandle(hThread);
    return user.bSeen ? user.dPainted - dStart : -1;
}

// ---------------------------------------------------------------------------
// The host's own cost: one empty page, from a template in memory.
// ---------------------------------------------------------------------------

struct EmptyTemplate {
    DLGTEMPLATE dlg;
    WORD wMenu, wClass, wTitle;
};

const EmptyTemplate g_emptyTemplate = {
    {DS_CONTROL | WS_CHILD, 0, 0, 0, 0, 348, 230}, 0, 0, 0,
};

// The same empty page in the font every page of the driver uses.
struct EmptyFontTemplate {
    DLGTEMPLATE dlg;
    WORD wMenu, wClass, wTitle;
    WORD wPointSize;
    wchar_t szFace[13];
};
const EmptyFontTemplate g_emptyFontTemplate = {
    {DS_SETFONT | DS_CONTROL | WS_CHILD, 0, 0, 0, 0, 348, 230}, 0, 0, 0, 8, L"MS Shell Dlg",
};
BOOL g_bEmptyWithFont = FALSE;

INT_PTR CALLBACK EmptyPageProc(HWND, UINT uMsg, WPARAM, LPARAM)
{
    return uMsg == WM_INITDIALOG;
}

// The Basic page's template in a sheet of its own, without the page's code:
// what its controls cost to make and paint. Null: the empty template.
HMODULE g_hTemplateModule = nullptr;

LONG CALLBACK EmptySheet(SheetUiInfo* pInfo, LPARAM lParam)
{
    switch (pInfo->wReason) {
    case SHEET_REASON_INIT: {
        PROPSHEETPAGEW psp = {};
        psp.dwSize = PROPSHEETPAGEW_V1_SIZE;
        psp.dwFlags = PSP_DLGINDIRECT | PSP_USETITLE;
        psp.hInstance = GetModuleHandleW(nullptr);
        psp.pResource = g_bEmptyWithFont ? &g_emptyFontTemplate.dlg : &g_emptyTemplate.dlg;
        if (g_hTemplateModule) {
            psp.dwFlags = PSP_USETITLE;
            psp.hInstance = g_hTemplateModule;
            psp.pszTemplate = MAKEINTRESOURCEW(IDD_PAGE_BASIC);
        }
        psp.pszTitle = L"Empty";
        psp.pfnDlgProc = EmptyPageProc;
        InsertPageInfo insert = {};
        insert.cbSize = sizeof(insert);
        insert.bType = SHEET_INSERT_PROPSHEETPAGE;
        insert.bMode = SHEET_INSERT_BY_INDEX;
        insert.ulData1 = reinterpret_cast<ULONG_PTR>(&psp);
        return pInfo->pfnComPropSheet(pInfo->hComPropSheet, SHEET_FN_INSERT_PSUIPAGEW, 0,
                                      reinterpret_cast<LPARAM>(&insert))
                   ? 1
                   : -1;
    }
    case SHEET_REASON_GET_INFO_HEADER: {
        SheetInfoHeader* pHeader = reinterpret_cast<SheetInfoHeader*>(lParam);
        pHeader->wFlags = SHEET_HEADER_NOAPPLYNOW;
        pHeader->pszTitle = L"Empty";
        return 1;
    }
    default:
        return 1;
    }
}

// ---------------------------------------------------------------------------
// Resource counts.
// ---------------------------------------------------------------------------

// Kernel handles: the values that name an open handle (multiples of 4).
DWORD CountHandles()
{
    DWORD cHandles = 0;
    for (ULONG_PTR u = 4; u < 0x10000; u += 4) {
        DWORD dwFlags = 0;
        if (GetHandleInformation(reinterpret_cast<HANDLE>(u), &dwFlags))
            ++cHandles;
    }
    return cHandles;
}

// Bytes in the busy blocks of the process's heaps.
unsigned long long CountHeapBytes()
{
    HANDLE ahHeaps[64];
    DWORD cHeaps = GetProcessHeaps(64, ahHeaps);
    unsigned long long cb = 0;
    for (DWORD i = 0; i < cHeaps && i < 64; ++i) {
        if (!HeapLock(ahHeaps[i]))
            continue;
        PROCESS_HEAP_ENTRY entry = {};
        while (HeapWalk(ahHeaps[i], &entry))
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY)
                cb += entry.cbData;
        HeapUnlock(ahHeaps[i]);
    }
    return cb;
}

// The busy blocks of the process's heaps: address, size and heap index.
struct HeapBlock {
    ULONG_PTR uAddress;
    DWORD cbData;
    DWORD iHeap;
};

std::vector<HeapBlock> HeapBlocks()
{
    std::vector<HeapBlock> blocks;
    HANDLE ahHeaps[64];
    DWORD cHeaps = GetProcessHeaps(64, ahHeaps);
    for (DWORD i = 0; i < cHeaps && i < 64; ++i) {
        if (!HeapLock(ahHeaps[i]))
            continue;
        PROCESS_HEAP_ENTRY entry = {};
        while (HeapWalk(ahHeaps[i], &entry))
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY)
                blocks.push_back({reinterpret_cast<ULONG_PTR>(entry.lpData), entry.cbData, i});
        HeapUnlock(ahHeaps[i]);
    }
    std::sort(blocks.begin(), blocks.end(),
              [](const HeapBlock& a, const HeapBlock& b) { return a.uAddress < b.uAddress; });
    return blocks;
}

// The blocks busy now that were not busy (at that address and size) before:
// count, bytes and the first bytes of a few, to tell whose they are.
void PrintNewBlocks(const std::vector<HeapBlock>& before, const std::vector<HeapBlock>& after, int cShow)
{
    auto same = [](const HeapBlock& a, const HeapBlock& b) {
        return a.uAddress == b.uAddress && a.cbData == b.cbData;
    };
    int cNew = 0, cGone = 0;
    unsigned long long cbNew = 0, cbGone = 0;
    for (const HeapBlock& b : after) {
        auto it = std::lower_bound(before.begin(), before.end(), b, [](const HeapBlock& x, const HeapBlock& y) {
            return x.uAddress < y.uAddress;
        });
        if (it != before.end() && same(*it, b))
            continue;
        ++cNew;
        cbNew += b.cbData;
        if (cNew > cShow)
            continue;
        std::printf("  new block in heap %lu: %lu bytes:", b.iHeap, b.cbData);
        const BYTE* p = reinterpret_cast<const BYTE*>(b.uAddress);
        DWORD cb = std::min<DWORD>(b.cbData, 48);
        for (DWORD i = 0; i < cb; ++i)
            std::printf(" %02x", p[i]);
        std::printf("  |");
        for (DWORD i = 0; i < cb; ++i)
            std::printf("%c", p[i] >= 32 && p[i] < 127 ? p[i] : '.');
        std::printf("|\n");
    }
    for (const HeapBlock& b : before) {
        auto it = std::lower_bound(after.begin(), after.end(), b, [](const HeapBlock& x, const HeapBlock& y) {
            return x.uAddress < y.uAddress;
        });
        if (it == after.end() || !same(*it, b)) {
            ++cGone;
            cbGone += b.cbData;
        }
    }
    std::printf("  blocks busy only after: %d (%llu bytes); busy only before: %d (%llu bytes)\n", cNew, cbNew,
                cGone, cbGone);
}

// GDI objects: the system's count when it follows objects being made (it
// does on Windows); else a probe of the handle table, where a handle value
// without its upper word names any live object of that slot (wine).
DWORD ProbeGdiObjects()
{
    DWORD cObjects = 0;
    for (ULONG_PTR u = 1; u < 0x10000; ++u)
        if (GetObjectType(reinterpret_cast<HGDIOBJ>(u)))
            ++cObjects;
    return cObjects;
}

BOOL g_bSystemGdiCount = FALSE;

DWORD CountGdiObjects()
{
    return g_bSystemGdiCount ? GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS) : ProbeGdiObjects();
}

// Which count follows eight pens made and deleted.
void ChooseGdiCount()
{
    DWORD dwSystemBefore = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    DWORD dwProbeBefore = ProbeGdiObjects();
    HPEN ahPens[8];
    for (HPEN& h : ahPens)
        h = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    DWORD dwSystemDuring = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    DWORD dwProbeDuring = ProbeGdiObjects();
    for (HPEN h : ahPens)
        DeleteObject(h);
    g_bSystemGdiCount = dwSystemDuring >= dwSystemBefore + 8;
    std::printf("GDI objects counted by %s (GetGuiResources moved by %ld, the handle-table probe by %ld for 8 pens)\n",
                g_bSystemGdiCount ? "GetGuiResources" : "probing the handle table",
                long(dwSystemDuring) - long(dwSystemBefore), long(dwProbeDuring) - long(dwProbeBefore));
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    BOOL bBlocks = FALSE;
    if (argc > 1 && std::strcmp(argv[1], "--blocks") == 0) {
        bBlocks = TRUE;
        --argc;
        ++argv;
    }
    int cRounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    int cCycles = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1000;

    TestPrinterSetup setup = {L"TARSEN VL-N700K", kDescription, L"Sheet bench", nullptr, FALSE};
    TestPrinter printer;
    if (!InstallTestPrinter(&setup, &printer)) {
        std::fprintf(stderr, "bench_sheet: cannot install the test printer (run from the repository root)\n");
        return 1;
    }
    wchar_t szDll[MAX_PATH];
    HMODULE hDriver = TestDriverDll(FALSE, szDll, MAX_PATH) ? LoadLibraryW(szDll) : nullptr;
    PFN_DOCPROPS pfnProps = hDriver ? reinterpret_cast<PFN_DOCPROPS>(reinterpret_cast<void*>(
                                          GetProcAddress(hDriver, "DrvDocumentProperties")))
                                    : nullptr;
    HMODULE hHost = LoadLibraryW(L"compstui.dll");
    PFN_COMMON_SHEET pfnHost = hHost ? reinterpret_cast<PFN_COMMON_SHEET>(reinterpret_cast<void*>(
                                           GetProcAddress(hHost, "CommonPropertySheetUIW")))
                                     : nullptr;
    HMODULE hTemplates = LoadLibraryExW(TestBinPath(L"VLN7L03A.DLL").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!pfnProps || !pfnHost || !hTemplates) {
        std::fprintf(stderr, "bench_sheet: the driver DLL, its resource library or the sheet host does not load\n");
        RemoveTestPrinter(&printer);
        return 1;
    }
    std::vector<BYTE> out(JS_TOTAL_SIZE);
    auto openDriverSheet = [&] {
        pfnProps(nullptr, printer.hPrinter, printer.szName, reinterpret_cast<DEVMODEW*>(out.data()), nullptr,
                 DM_PROMPT | DM_COPY);
    };
    auto openEmptySheet = [&] {
        DWORD dwResult = 0;
        pfnHost(nullptr, EmptySheet, 0, &dwResult);
    };
    auto openTemplateSheet = [&] {
        g_hTemplateModule = hTemplates;
        DWORD dwResult = 0;
        pfnHost(nullptr, EmptySheet, 0, &dwResult);
        g_hTemplateModule = nullptr;
    };

    // Warm: the description cached, the classes and fonts of every sheet made.
    for (int i = 0; i < 2; ++i) {
        TimedSheet(FALSE, openDriverSheet);
        TimedSheet(FALSE, openTemplateSheet);
        TimedSheet(FALSE, openEmptySheet);
    }
    // The sheets take turns, so that other work on the machine falls on all alike.
    std::vector<double> driver, templateOnly, empty;
    for (int r = 0; r < cRounds; ++r) {
        double d = TimedSheet(FALSE, openDriverSheet);
        double t = TimedSheet(FALSE, openTemplateSheet);
        double e = TimedSheet(FALSE, openEmptySheet);
        if (d < 0 || t < 0 || e < 0) {
            std::fprintf(stderr, "bench_sheet: a sheet did not show\n");
            RemoveTestPrinter(&printer);
            return 1;
        }
        driver.push_back(d);
        templateOnly.push_back(t);
        empty.push_back(e);
    }
    // The empty page in the pages' font: what the font alone adds.
    std::vector<double> emptyFont;
    g_bEmptyWithFont = TRUE;
    TimedSheet(FALSE, openEmptySheet);
    for (int r = 0; r < cRounds; ++r)
        emptyFont.push_back(TimedSheet(FALSE, openEmptySheet));
    g_bEmptyWithFont = FALSE;
    // What the context alone costs: the window-less record, opened and closed.
    std::vector<double> contextOnly;
    for (int r = 0; r < cRounds; ++r) {
        double t0 = Now();
        pfnProps(nullptr, printer.hPrinter, printer.szName, reinterpret_cast<DEVMODEW*>(out.data()), nullptr, DM_COPY);
        contextOnly.push_back(Now() - t0);
    }
    double dDriver = Median(driver), dTemplate = Median(templateOnly), dEmpty = Median(empty);
    double dRatio = dDriver / dTemplate;
    std::printf("open until painted, median of %d: printing preferences %.1f ms, the Basic page's template alone in "
                "the host's sheet %.1f ms, ratio %.2f (target <= 1.15) %s\n",
                cRounds, dDriver * 1000, dTemplate * 1000, dRatio, dRatio <= 1.15 ? "ok" : "OVER");
    std::printf("  for comparison: the host's empty sheet %.1f ms (printing preferences %.2fx); the empty page in the "
                "pages' font %.1f ms; the context alone (window-less record, opened and closed) %.1f ms\n",
                dEmpty * 1000, dDriver / dEmpty, Median(emptyFont) * 1000, Median(contextOnly) * 1000);

    ChooseGdiCount();
    std::vector<HeapBlock> blocks0;
    if (bBlocks)
        blocks0 = HeapBlocks();
    DWORD cHandles0 = CountHandles();
    unsigned long long cbHeap0 = CountHeapBytes();
    DWORD cGdi0 = CountGdiObjects();
    int cShown = 0;
    for (int c = 0; c < cCycles; ++c)
        if (TimedSheet(TRUE, openDriverSheet) >= 0)
            ++cShown;
    DWORD cHandles1 = CountHandles();
    unsigned long long cbHeap1 = CountHeapBytes();
    DWORD cGdi1 = CountGdiObjects();
    std::printf("%d open/OK/close cycles (%d shown): handles %lu -> %lu, heap bytes %llu -> %llu (%+lld), "
                "GDI objects %lu -> %lu\n",
                cCycles, cShown, cHandles0, cHandles1, cbHeap0, cbHeap1, (long long)(cbHeap1 - cbHeap0), cGdi0,
                cGdi1);
    if (bBlocks)
        PrintNewBlocks(blocks0, HeapBlocks(), 40);
    BOOL bKept = cShown == cCycles && cHandles1 <= cHandles0 && cGdi1 <= cGdi0 && cbHeap1 <= cbHeap0;
    std::printf("resources %s\n", bKept ? "where they started" : "GREW");

    // The platform's share: the same number of sheets of the template alone,
    // closed with OK, which run no code of the driver's pages.
    DWORD cHandles2 = CountHandles();
    unsigned long long cbHeap2 = CountHeapBytes();
    DWORD cGdi2 = CountGdiObjects();
    for (int c = 0; c < cCycles; ++c)
        TimedSheet(TRUE, openTemplateSheet);
    DWORD cHandles3 = CountHandles();
    unsigned long long cbHeap3 = CountHeapBytes();
    DWORD cGdi3 = CountGdiObjects();
    std::printf("  the template alone, %d cycles: handles %lu -> %lu, heap bytes %llu -> %llu (%+lld), "
                "GDI objects %lu -> %lu\n",
                cCycles, cHandles2, cHandles3, cbHeap2, cbHeap3, (long long)(cbHeap3 - cbHeap2), cGdi2, cGdi3);

    FreeLibrary(hTemplates);
    FreeLibrary(hHost);
    FreeLibrary(hDriver);
    RemoveTestPrinter(&printer);
    return dRatio <= 1.15 && bKept ? 0 : 2;
}

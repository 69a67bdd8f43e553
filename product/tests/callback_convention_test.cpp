// The 32-bit build's callbacks as the platform calls them. On x86 the
// platform calls every function it is handed (sheet callbacks, dialog and
// window procedures, enumeration procedures) as __stdcall: the callee takes
// its arguments off the stack. A procedure of another convention still
// links where a cast hides it (a window procedure set with
// SetWindowLongPtrW, a type a header declares without CALLBACK), and Wine
// even tolerates it; Windows does not. The types are checked here at
// compile time, and every procedure of the driver found on the windows of
// both sheets is called through a probe that measures what it took off the
// stack.
#include <windows.h>
#include <commctrl.h>
#include <prsht.h>
#include <winspool.h>

#include <set>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "controls/controls.h"
#include "dialogs/macro_dialog.h"
#include "dialogs/user_size_dialog.h"
#include "dialogs/watermark_dialog.h"
#include "pages/pages.h"
#include "sheets/sheets.h"
#include "tests/support/sheet_driver.h"
#include "tests/support/test_printer.h"

namespace {

static_assert(std::is_same<PFN_SHEET_CALLBACK, LONG(__stdcall*)(SheetUiInfo*, LPARAM)>::value,
              "the sheet callback is stdcall");
static_assert(std::is_same<decltype(&DrvDocumentPropertySheets), PFN_SHEET_CALLBACK>::value, "");
static_assert(std::is_same<decltype(&DrvDevicePropertySheets), PFN_SHEET_CALLBACK>::value, "");
static_assert(std::is_same<PFN_COMPROPSHEET, LONG_PTR(__stdcall*)(HANDLE, UINT, LPARAM, LPARAM)>::value,
              "the host's page function is stdcall");
static_assert(std::is_same<decltype(SheetPageRecord::pfnDlgProc), DLGPROC>::value, "");
// The pages' and dialogs' procedures (the sheet host sits in front of the
// pages' ones, so they are not found on the windows below).
template <typename T>
constexpr bool IsDialogProc(T)
{
    return std::is_same<T, DLGPROC>::value;
}
static_assert(IsDialogProc(&BasicPageProc) && IsDialogProc(&AdvancedPageProc) && IsDialogProc(&SupportPageProc) &&
                  IsDialogProc(&AccessoriesPageProc),
              "");
static_assert(IsDialogProc(&MacroDialogProc) && IsDialogProc(&UserSizeDialogProc) && IsDialogProc(&WatermarkDialogProc),
              "");
static_assert(std::is_same<decltype(&SpinControlProc), WNDPROC>::value &&
                  std::is_same<decltype(&CaptionControlProc), WNDPROC>::value,
              "");
// The records the sheet callback exchanges, at the 32-bit sizes.
static_assert(sizeof(SheetUiInfo) == 28 && sizeof(SheetInfoHeader) == 20, "");
static_assert(sizeof(InsertPageInfo) == 16 && sizeof(SetResultInfo) == 12, "");
static_assert(sizeof(SheetPageRecord) == 48 && sizeof(DocPropertyHeader) == 28, "");

typedef LONG(WINAPI* PFN_DOCPROPS)(HWND, HANDLE, PWSTR, DEVMODEW*, DEVMODEW*, DWORD);
typedef BOOL(WINAPI* PFN_PRINTER_PROPERTIES)(HWND, HANDLE);

const DWORD kWaitMs = 30000;

// Calls pfn with cArgs (1 to 8) double words of arguments, pushed as every
// x86 convention without registers pushes them, and answers how many bytes
// of them the callee took off the stack: all of them for __stdcall, none
// for __cdecl. The stack pointer is put back either way.
int ArgumentBytesTaken(const void* pfn, const DWORD* pArgs, DWORD cArgs)
{
    DWORD cbLeft = 0;
    __asm__ __volatile__(
        "movl %%esp, %%esi\n\t"
        "1:\n\t"
        "pushl -4(%%edx,%%ecx,4)\n\t"
        "loop 1b\n\t"
        "call *%%eax\n\t"
        "movl %%esi, %%ecx\n\t"
        "subl %%esp, %%ecx\n\t"
        "movl %%esi, %%esp\n\t"
        : "=c"(cbLeft), "+a"(pfn), "+d"(pArgs)
        : "c"(cArgs)
        : "esi", "memory", "cc");
    return static_cast<int>(cArgs * 4 - cbLeft);
}

struct Procedure {
    const void* pfn;
    HWND hWnd;
    wchar_t szWhere[80];  // the window's class and id
    int cbTaken;          // what it took off the stack of four arguments
};

struct Search {
    HMODULE hDriver;
    HWND hSheet;
    std::vector<Procedure>* pFound;
    std::set<const void*>* pSeen;
};

BOOL InDriver(HMODULE hDriver, const void* pfn)
{
    HMODULE hOwner = nullptr;
    return pfn &&
           GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                              static_cast<LPCWSTR>(pfn), &hOwner) &&
           hOwner == hDriver;
}

void Note(Search* pSearch, HWND hWnd, const void* pfn, const wchar_t* pszKind)
{
    if (!InDriver(pSearch->hDriver, pfn) || !pSearch->pSeen->insert(pfn).second)
        return;
    Procedure proc = {pfn, hWnd, {}, -1};
    wchar_t szClass[40] = {};
    GetClassNameW(hWnd, szClass, 40);
    wsprintfW(proc.szWhere, L"%s of %s id %d", pszKind, szClass, GetDlgCtrlID(hWnd));
    pSearch->pFound->push_back(proc);
}

void NoteWindow(Search* pSearch, HWND hWnd)
{
    Note(pSearch, hWnd, reinterpret_cast<const void*>(GetWindowLongPtrW(hWnd, GWLP_WNDPROC)), L"window procedure");
    wchar_t szClass[16] = {};
    GetClassNameW(hWnd, szClass, 16);
    if (lstrcmpW(szClass, L"#32770") == 0)
        Note(pSearch, hWnd, reinterpret_cast<const void*>(GetWindowLongPtrW(hWnd, DWLP_DLGPROC)), L"dialog procedure");
}

BOOL CALLBACK NoteChild(HWND hWnd, LPARAM lParam)
{
    NoteWindow(reinterpret_cast<Search*>(lParam), hWnd);
    return TRUE;
}

// The user's side: every page shown, the driver's procedures of every
// window collected and probed while the windows are there (WM_NULL: every
// procedure answers it without doing anything), then Cancel.
DWORD WINAPI CollectProcedures(void* pv)
{
    Search* pSearch = static_cast<Search*>(pv);
    HWND hSheet = SheetWaitForWindow(kWaitMs);
    if (!hSheet)
        return 1;
    pSearch->hSheet = hSheet;
    int cPages = SheetPageCount(hSheet);
    for (int i = 0; i < cPages; ++i) {
        SheetSelectPage(hSheet, i);
        NoteWindow(pSearch, hSheet);
        EnumChildWindows(hSheet, NoteChild, reinterpret_cast<LPARAM>(pSearch));
    }
    for (Procedure& proc : *pSearch->pFound) {
        DWORD args[4] = {static_cast<DWORD>(reinterpret_cast<UINT_PTR>(proc.hWnd)), WM_NULL, 0, 0};
        proc.cbTaken = ArgumentBytesTaken(proc.pfn, args, 4);
    }
    SheetPressCancel(hSheet);
    SheetWaitGone(hSheet, kWaitMs);
    return 0;
}

class CallbackConvention : public testing::Test {
protected:
    void SetUp() override
    {
        wchar_t szDll[MAX_PATH], szDescription[MAX_PATH];
        ASSERT_TRUE(TestDriverDll(FALSE, szDll, MAX_PATH));
        m_hDriver = LoadLibraryW(szDll);
        ASSERT_NE(nullptr, m_hDriver);
        ASSERT_TRUE(AbsoluteTestPath(L"../../data/VLN700K.PPD", szDescription, MAX_PATH));
        TestPrinterSetup setup = {L"VLNT65.PPD", szDescription, L"Callback test", nullptr, FALSE};
        ASSERT_TRUE(InstallTestPrinter(&setup, &m_printer));
    }

    void TearDown() override
    {
        RemoveTestPrinter(&m_printer);
        if (m_hDriver)
            FreeLibrary(m_hDriver);
    }

    // Opens a sheet with open() while a second thread collects and probes
    // the procedures; checks each one's convention.
    template <typename Open>
    void CheckSheet(Open open, size_t cAtLeast)
    {
        std::vector<Procedure> found;
        std::set<const void*> seen;
        Search search = {m_hDriver, nullptr, &found, &seen};
        HANDLE hThread = CreateThread(nullptr, 0, CollectProcedures, &search, 0, nullptr);
        ASSERT_NE(nullptr, hThread);
        open();
        WaitForSingleObject(hThread, kWaitMs);
        CloseHandle(hThread);
        ASSERT_NE(nullptr, search.hSheet) << "no sheet appeared";
        EXPECT_GE(found.size(), cAtLeast);
        for (const Procedure& proc : found)
            EXPECT_EQ(16, proc.cbTaken) << proc.szWhere;
    }

    HMODULE m_hDriver = nullptr;
    TestPrinter m_printer = {};
};

TEST(ArgumentProbe, TellsTheConventionsApart)
{
    struct Local {
        static LRESULT CALLBACK Stdcall(HWND, UINT, WPARAM, LPARAM) { return 0; }
        static LRESULT __cdecl Cdecl(HWND, UINT, WPARAM, LPARAM) { return 0; }
    };
    DWORD args[4] = {0, WM_NULL, 0, 0};
    EXPECT_EQ(16, ArgumentBytesTaken(reinterpret_cast<const void*>(&Local::Stdcall), args, 4));
    EXPECT_EQ(0, ArgumentBytesTaken(reinterpret_cast<const void*>(&Local::Cdecl), args, 4));
}

// The exported sheet callbacks as the platform's host calls them (no sheet
// information: both refuse).
TEST_F(CallbackConvention, SheetCallbacksOfTheExports)
{
    for (const char* pszName : {"DrvDocumentPropertySheets", "DrvDevicePropertySheets"}) {
        const void* pfn = reinterpret_cast<const void*>(GetProcAddress(m_hDriver, pszName));
        ASSERT_NE(nullptr, pfn) << pszName;
        DWORD args[2] = {0, 0};
        EXPECT_EQ(8, ArgumentBytesTaken(pfn, args, 2)) << pszName;
    }
}

// The printing preferences: the pages' dialog procedures and the driver's
// control and subclass procedures on them.
TEST_F(CallbackConvention, ProceduresOfTheDocumentSheet)
{
    PFN_DOCPROPS pfnProps =
        reinterpret_cast<PFN_DOCPROPS>(reinterpret_cast<void*>(GetProcAddress(m_hDriver, "DrvDocumentProperties")));
    ASSERT_NE(nullptr, pfnProps);
    std::vector<BYTE> out(pfnProps(nullptr, nullptr, nullptr, nullptr, nullptr, 0), 0);
    CheckSheet(
        [&] {
            pfnProps(nullptr, m_printer.hPrinter, m_printer.szName, reinterpret_cast<DEVMODEW*>(out.data()), nullptr,
                     DM_PROMPT | DM_COPY);
        },
        3);
}

// The printer properties: the Accessories page.
TEST_F(CallbackConvention, ProceduresOfTheDeviceSheet)
{
    PFN_PRINTER_PROPERTIES pfnProps = reinterpret_cast<PFN_PRINTER_PROPERTIES>(
        reinterpret_cast<void*>(GetProcAddress(m_hDriver, "PrinterProperties")));
    ASSERT_NE(nullptr, pfnProps);
    CheckSheet([&] { pfnProps(nullptr, m_printer.hPrinter); }, 1);
}

}  // namespace

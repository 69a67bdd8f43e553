// The printer properties as the platform opens them: PrinterProperties and
// DrvDevicePropertySheets of the driver DLL, the sheet hosted by the
// property sheet host beside this program, the Accessories page worked from
// a second thread like a user, and the printer data read back from the
// spooler afterwards.
#include <windows.h>
#include <winspool.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/build_config.h"
#include "core/module.h"
#include "core/spooler.h"
#include "res/dialog_ids.h"
#include "sheets/sheets.h"
#include "tests/support/sheet_driver.h"
#include "tests/support/test_printer.h"

namespace {

typedef BOOL(WINAPI* PFN_PRINTER_PROPERTIES)(HWND, HANDLE);
typedef LONG(WINAPI* PFN_COMMON_SHEET)(HWND, PFN_SHEET_CALLBACK, LPARAM, DWORD*);

const DWORD kWaitMs = 20000;
const wchar_t kDescription[] = L"../../data/VLN700K.PPD";
const wchar_t kDriverName[] = L"TARSEN VL-N700K";
const int kPaperA4 = 9;

// Printer data the sheet may write; all absent on a fresh printer.
const wchar_t* const kWrittenValues[] = {L"ACC", L"RAM", L"Tray1", L"Tray2", L"UNDEFTray", L"MPTray", L"SAVE"};

BOOL ReadDword(HANDLE hPrinter, const wchar_t* pszName, DWORD* pdw)
{
    DWORD dwType = 0, cb = 0;
    return GetPrinterDataW(hPrinter, const_cast<wchar_t*>(pszName), &dwType, reinterpret_cast<BYTE*>(pdw),
                           sizeof(*pdw), &cb) == ERROR_SUCCESS &&
           cb == sizeof(*pdw);
}

std::wstring ListText(HWND hList, BOOL bCombo, int i)
{
    wchar_t sz[256] = L"";
    SendMessageW(hList, bCombo ? CB_GETLBTEXT : LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(sz));
    return sz;
}

std::vector<std::wstring> ListTexts(HWND hList, BOOL bCombo)
{
    std::vector<std::wstring> texts;
    int c = int(SendMessageW(hList, bCombo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0));
    for (int i = 0; i < c; ++i)
        texts.push_back(ListText(hList, bCombo, i));
    return texts;
}

int FindEntry(HWND hList, BOOL bCombo, LPARAM lData)
{
    int c = int(SendMessageW(hList, bCombo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0));
    for (int i = 0; i < c; ++i)
        if (SendMessageW(hList, bCombo ? CB_GETITEMDATA : LB_GETITEMDATA, WPARAM(i), 0) == lData)
            return i;
    return -1;
}

// What the user does with the open sheet; the sheet is closed afterwards.
struct UserSide {
    std::function<void(HWND hSheet, HWND hPage)> work;
    BOOL bOk;
    BOOL bSheet;
    std::vector<std::wstring> tabs;
};

DWORD WINAPI WorkSheet(void* pv)
{
    UserSide* pUser = static_cast<UserSide*>(pv);
    HWND hSheet = SheetWaitForWindow(kWaitMs);
    if (!hSheet)
        return 0;
    pUser->bSheet = TRUE;
    for (int i = 0; i < SheetPageCount(hSheet); ++i) {
        wchar_t sz[64] = {};
        SheetPageTitle(hSheet, i, sz, 64);
        pUser->tabs.push_back(sz);
    }
    if (pUser->work)
        pUser->work(hSheet, SheetCurrentPage(hSheet));
    if (pUser->bOk)
        SheetPressOk(hSheet);
    else
        SheetPressCancel(hSheet);
    SheetWaitGone(hSheet, kWaitMs);
    return 0;
}

class DeviceSheet : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        wchar_t szDll[MAX_PATH];
        if (TestDriverDll(FALSE, szDll, MAX_PATH))
            s_hDriver = LoadLibraryW(szDll);
        if (s_hDriver) {
            s_pfnPrinterProperties = reinterpret_cast<PFN_PRINTER_PROPERTIES>(
                reinterpret_cast<void*>(GetProcAddress(s_hDriver, "PrinterProperties")));
            s_pfnDeviceSheets = reinterpret_cast<PFN_SHEET_CALLBACK>(
                reinterpret_cast<void*>(GetProcAddress(s_hDriver, "DrvDevicePropertySheets")));
        }
        wchar_t szHost[MAX_PATH];
        if (TestBinFile(L"compstui.dll", szHost, MAX_PATH))
            s_hHost = LoadLibraryW(szHost);
        if (s_hHost)
            s_pfnCommonSheet = reinterpret_cast<PFN_COMMON_SHEET>(
                reinterpret_cast<void*>(GetProcAddress(s_hHost, "CommonPropertySheetUIW")));
    }

    static void TearDownTestSuite()
    {
        if (s_hDriver)
            FreeLibrary(s_hDriver);
        if (s_hHost)
            FreeLibrary(s_hHost);
        s_hDriver = s_hHost = nullptr;
    }

    void SetUp() override
    {
        ASSERT_NE(nullptr, s_pfnPrinterProperties) << "the driver DLL beside the tests does not export PrinterProperties";
        ASSERT_NE(nullptr, s_pfnDeviceSheets);
        ASSERT_NE(nullptr, s_pfnCommonSheet) << "the property sheet host is not beside the tests";
    }

    void TearDown() override
    {
        for (TestPrinter& printer : m_printers)
            RemoveTestPrinter(&printer);
    }

    TestPrinter* Install()
    {
        TestPrinterSetup setup = {kDriverName, kDescription, L"Device sheet test", nullptr, FALSE};
        m_printers.emplace_back();
        if (!InstallTestPrinter(&setup, &m_printers.back())) {
            m_printers.pop_back();
            return nullptr;
        }
        return &m_printers.back();
    }

    // PrinterProperties with the user's work; its answer.
    static BOOL RunPrinterProperties(HANDLE hPrinter, UserSide* pUser)
    {
        HANDLE hThread = CreateThread(nullptr, 0, WorkSheet, pUser, 0, nullptr);
        BOOL bResult = s_pfnPrinterProperties(nullptr, hPrinter);
        WaitForSingleObject(hThread, kWaitMs);
        CloseHandle(hThread);
        return bResult;
    }

    // DrvDevicePropertySheets through the host, as the platform calls it;
    // the result the sheet stored.
    static DWORD RunDeviceSheets(const TestPrinter* pPrinter, WORD wFlags, UserSide* pUser)
    {
        DevicePropertyHeader header = {};
        header.cbSize = sizeof(header);
        header.wFlags = wFlags;
        header.hPrinter = pPrinter->hPrinter;
        header.pszPrinterName = const_cast<wchar_t*>(pPrinter->szName);
        HANDLE hThread = CreateThread(nullptr, 0, WorkSheet, pUser, 0, nullptr);
        DWORD dwResult = 0xDEAD;
        LONG lSheet = s_pfnCommonSheet(nullptr, s_pfnDeviceSheets, reinterpret_cast<LPARAM>(&header), &dwResult);
        WaitForSingleObject(hThread, kWaitMs);
        CloseHandle(hThread);
        EXPECT_GE(lSheet, 0);
        return dwResult;
    }

    static void ExpectNothingWritten(HANDLE hPrinter)
    {
        for (const wchar_t* pszName : kWrittenValues) {
            DWORD dw = 0;
            EXPECT_FALSE(ReadDword(hPrinter, pszName, &dw)) << "printer data " << pszName << " = " << dw;
        }
    }

    static HMODULE s_hDriver;
    static HMODULE s_hHost;
    static PFN_PRINTER_PROPERTIES s_pfnPrinterProperties;
    static PFN_SHEET_CALLBACK s_pfnDeviceSheets;
    static PFN_COMMON_SHEET s_pfnCommonSheet;
    std::vector<TestPrinter> m_printers;
};

HMODULE DeviceSheet::s_hDriver = nullptr;
HMODULE DeviceSheet::s_hHost = nullptr;
PFN_PRINTER_PROPERTIES DeviceSheet::s_pfnPrinterProperties = nullptr;
PFN_SHEET_CALLBACK DeviceSheet::s_pfnDeviceSheets = nullptr;
PFN_COMMON_SHEET DeviceSheet::s_pfnCommonSheet = nullptr;

// The editing controls of the Accessories page that are enabled; a click
// that reaches a disabled control anyway (a posted command) is sent too.
std::vector<int> EnabledEditingControls(HWND hSheet)
{
    const int kEditing[] = {IDC_ACC_AVAILABLE, IDC_ACC_ADD,           IDC_ACC_SOURCES, IDC_ACC_PAPER,
                            IDC_ACC_UPDATE,    IDC_ACC_DEFAULT_SOURCE, IDC_PAGE_DEFAULT};
    std::vector<int> enabled;
    for (int id : kEditing)
        if (IsWindowEnabled(SheetFindControl(hSheet, id)))
            enabled.push_back(id);
    PostMessageW(SheetCurrentPage(hSheet), WM_COMMAND, MAKEWPARAM(IDC_PAGE_DEFAULT, BN_CLICKED), 0);
    return enabled;
}

// What the user sees and does on the Accessories page: add the lower tray,
// give tray 2 A4 paper and make it the default source.
struct AccessoriesSeen {
    std::vector<std::wstring> availableBefore, installedAfter, sourcesAfter, defaultSourcesAfter;
};

void AddLowerTrayWithA4(HWND hSheet, AccessoriesSeen* pSeen)
{
    HWND hAvailable = SheetFindControl(hSheet, IDC_ACC_AVAILABLE);
    pSeen->availableBefore = ListTexts(hAvailable, FALSE);
    SheetChooseListEntry(hAvailable, 0);
    SheetClickButton(SheetFindControl(hSheet, IDC_ACC_ADD));
    pSeen->installedAfter = ListTexts(SheetFindControl(hSheet, IDC_ACC_INSTALLED), FALSE);
    HWND hSources = SheetFindControl(hSheet, IDC_ACC_SOURCES);
    pSeen->sourcesAfter = ListTexts(hSources, FALSE);
    HWND hDefault = SheetFindControl(hSheet, IDC_ACC_DEFAULT_SOURCE);
    pSeen->defaultSourcesAfter = ListTexts(hDefault, TRUE);

    SheetChooseListEntry(hSources, FindEntry(hSources, FALSE, 1));  // the row of slot 1: tray 2
    HWND hPaper = SheetFindControl(hSheet, IDC_ACC_PAPER);
    SheetChooseListEntry(hPaper, FindEntry(hPaper, TRUE, kPaperA4));
    SheetClickButton(SheetFindControl(hSheet, IDC_ACC_UPDATE));
    SheetChooseListEntry(hDefault, FindEntry(hDefault, TRUE, 2));
}

TEST_F(DeviceSheet, AccessoriesReachThePrinterDataOnOkOnly)
{
    for (BOOL bOk : {FALSE, TRUE}) {
        SCOPED_TRACE(bOk ? "OK" : "Cancel");
        TestPrinter* pPrinter = Install();
        ASSERT_NE(nullptr, pPrinter);
        AccessoriesSeen seen;
        UserSide user = {[&](HWND hSheet, HWND) { AddLowerTrayWithA4(hSheet, &seen); }, bOk, FALSE, {}};
        EXPECT_EQ(bOk, RunPrinterProperties(pPrinter->hPrinter, &user));
        ASSERT_TRUE(user.bSheet);
        EXPECT_EQ(std::vector<std::wstring>{L"Accessories"}, user.tabs);
        EXPECT_EQ(std::vector<std::wstring>{IsBuildB() ? L"Tray2" : L"VL-N7QPF"}, seen.availableBefore);
        EXPECT_EQ(std::vector<std::wstring>{IsBuildB() ? L"Tray2" : L"VL-N7QPF (Tray2)"}, seen.installedAfter);
        EXPECT_EQ((std::vector<std::wstring>{L"Tray 1\tundefined\t    ", L"Tray 2\tundefined\t    ",
                                             L"MP Tray\tundefined\t    "}),
                  seen.sourcesAfter);
        EXPECT_EQ((std::vector<std::wstring>{L"Auto Select", L"Tray 1", L"Tray 2", L"MP Tray"}),
                  seen.defaultSourcesAfter);

        DWORD dw = 0;
        if (!bOk) {
            // The probe of the right to change the printer is the one write.
            EXPECT_TRUE(ReadDword(pPrinter->hPrinter, L"Permission", &dw));
            for (const wchar_t* pszName : {L"ACC", L"Tray2", L"UNDEFTray"})
                EXPECT_FALSE(ReadDword(pPrinter->hPrinter, pszName, &dw)) << pszName;
            continue;
        }
        struct Expected {
            const wchar_t* pszName;
            DWORD dwValue;
        } const expected[] = {{L"ACC", 1}, {L"Tray1", DWORD(-1)}, {L"Tray2", kPaperA4}, {L"UNDEFTray", 2},
                              {L"MPTray", DWORD(-1)}};
        for (const Expected& e : expected) {
            dw = 0xDEAD;
            EXPECT_TRUE(ReadDword(pPrinter->hPrinter, e.pszName, &dw)) << e.pszName;
            EXPECT_EQ(e.dwValue, dw) << e.pszName;
        }
    }
}

// Installed options the page does not offer (a finisher, mailbox units, a
// copy unit) stay installed: shown in the Installed list and written back
// as they were when the user confirms without touching them. The sheet
// opened through PrinterProperties carries the printer's name.
TEST_F(DeviceSheet, OkUntouchedKeepsEveryInstalledOption)
{
    for (DWORD dwAcc : {DWORD(0x20), DWORD(0x1761), DWORD(0x00010001)}) {
        SCOPED_TRACE(testing::Message() << "ACC 0x" << std::hex << dwAcc);
        TestPrinter* pPrinter = Install();
        ASSERT_NE(nullptr, pPrinter);
        ASSERT_EQ(DWORD(ERROR_SUCCESS), SetPrinterDataW(pPrinter->hPrinter, const_cast<wchar_t*>(L"ACC"), REG_DWORD,
                                                       reinterpret_cast<BYTE*>(&dwAcc), 4));
        size_t cInstalled = 0;
        std::wstring title;
        UserSide user = {[&](HWND hSheet, HWND) {
                             cInstalled = ListTexts(SheetFindControl(hSheet, IDC_ACC_INSTALLED), FALSE).size();
                             wchar_t sz[256] = L"";
                             GetWindowTextW(hSheet, sz, 256);
                             title = sz;
                         },
                         TRUE, FALSE, {}};
        EXPECT_TRUE(RunPrinterProperties(pPrinter->hPrinter, &user));
        ASSERT_TRUE(user.bSheet);
        int cBits = 0;
        for (DWORD dw = LOWORD(dwAcc); dw; dw &= dw - 1)
            ++cBits;
        EXPECT_EQ(size_t(cBits), cInstalled);
        DWORD dw = 0;
        EXPECT_TRUE(ReadDword(pPrinter->hPrinter, L"ACC", &dw));
        EXPECT_EQ(dwAcc, dw);
        EXPECT_NE(std::wstring::npos, title.find(pPrinter->szName)) << "title \"" << std::string(title.begin(), title.end())
                                                                    << "\"";
    }
}

// "Default" takes the factory values the printer data keeps, or none and
// the model's memory.
TEST_F(DeviceSheet, DefaultTakesTheFactoryValues)
{
    struct Case {
        BOOL bFactoryValues;
        DWORD dwAcc, dwRam, dwTray2;
    } const cases[] = {{TRUE, 1, 64, DWORD(-1)}, {FALSE, 0, 32, DWORD(-2)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bFactoryValues ? "DEFACC and DEFRAM" : "no factory values");
        TestPrinter* pPrinter = Install();
        ASSERT_NE(nullptr, pPrinter);
        HANDLE hPrinter = pPrinter->hPrinter;
        DWORD dwAcc = 1, dwRam = 64;
        if (c.bFactoryValues) {
            ASSERT_EQ(DWORD(ERROR_SUCCESS), SetPrinterDataW(hPrinter, const_cast<wchar_t*>(L"DEFACC"), REG_DWORD,
                                                           reinterpret_cast<BYTE*>(&dwAcc), 4));
            ASSERT_EQ(DWORD(ERROR_SUCCESS), SetPrinterDataW(hPrinter, const_cast<wchar_t*>(L"DEFRAM"), REG_DWORD,
                                                           reinterpret_cast<BYTE*>(&dwRam), 4));
        } else {
            // Installed options the default takes away again.
            ASSERT_EQ(DWORD(ERROR_SUCCESS), SetPrinterDataW(hPrinter, const_cast<wchar_t*>(L"ACC"), REG_DWORD,
                                                           reinterpret_cast<BYTE*>(&dwAcc), 4));
        }
        std::vector<std::wstring> installed;
        UserSide user = {[&](HWND hSheet, HWND) {
                             SheetClickButton(SheetFindControl(hSheet, IDC_PAGE_DEFAULT));
                             installed = ListTexts(SheetFindControl(hSheet, IDC_ACC_INSTALLED), FALSE);
                         },
                         TRUE, FALSE, {}};
        EXPECT_EQ(DWORD(1), RunDeviceSheets(pPrinter, 0, &user));
        EXPECT_EQ(c.dwAcc ? 1u : 0u, installed.size());
        struct Expected {
            const wchar_t* pszName;
            DWORD dwValue;
        } const expected[] = {{L"ACC", c.dwAcc}, {L"RAM", c.dwRam}, {L"Tray2", c.dwTray2}, {L"UNDEFTray", 7}};
        for (const Expected& e : expected) {
            DWORD dw = 0xDEAD;
            EXPECT_TRUE(ReadDword(hPrinter, e.pszName, &dw)) << e.pszName;
            EXPECT_EQ(e.dwValue, dw) << e.pszName;
        }
    }
}

// A user the platform declares without the right to change the printer
// sees every editing control disabled, and confirming writes nothing.
TEST_F(DeviceSheet, WithoutPermissionNothingIsWritten)
{
    TestPrinter* pPrinter = Install();
    ASSERT_NE(nullptr, pPrinter);
    std::vector<int> enabled;
    UserSide user = {[&](HWND hSheet, HWND) { enabled = EnabledEditingControls(hSheet); }, TRUE, FALSE, {}};
    EXPECT_EQ(DWORD(1), RunDeviceSheets(pPrinter, DEVICE_HEADER_NOPERMISSION, &user));
    EXPECT_TRUE(user.bSheet);
    EXPECT_EQ(std::vector<int>{}, enabled);
    ExpectNothingWritten(pPrinter->hPrinter);
}

// The printer opened without the right to administer it, where the
// spooler refuses every printer-data write (Wine's does not, so the driver's
// own spooler seam stands in): PrinterProperties of this program's copy of
// the sheet host opens the sheet read-only and tries no write but its probe.
struct RefusedWrites {
    std::vector<std::wstring> attempted;
};
RefusedWrites g_refused;

DWORD WINAPI RefuseWrite(HANDLE, LPWSTR pszName, DWORD, LPBYTE, DWORD)
{
    g_refused.attempted.push_back(pszName ? pszName : L"");
    return ERROR_ACCESS_DENIED;
}

TEST_F(DeviceSheet, PrinterPropertiesOfAUserWhoMayNotWrite)
{
    TestPrinter* pPrinter = Install();
    ASSERT_NE(nullptr, pPrinter);
    // This program stands in for the driver DLL, with the resource library
    // beside it.
    DllInitialize(GetModuleHandleW(nullptr), DLL_PROCESS_ATTACH, nullptr);
    g_refused = {};
    g_spooler.pfnSetPrinterData = RefuseWrite;
    std::vector<int> enabled;
    UserSide user = {[&](HWND hSheet, HWND) { enabled = EnabledEditingControls(hSheet); }, TRUE, FALSE, {}};
    HANDLE hThread = CreateThread(nullptr, 0, WorkSheet, &user, 0, nullptr);
    // OK was pressed: the sheet's result is the page's.
    EXPECT_TRUE(PrinterProperties(nullptr, pPrinter->hPrinter));
    WaitForSingleObject(hThread, kWaitMs);
    CloseHandle(hThread);
    g_spooler.pfnSetPrinterData = g_spoolerPlatform.pfnSetPrinterData;
    DllInitialize(GetModuleHandleW(nullptr), DLL_PROCESS_DETACH, nullptr);

    EXPECT_TRUE(user.bSheet);
    EXPECT_EQ(std::vector<int>{}, enabled);
    EXPECT_EQ(std::vector<std::wstring>{L"Permission"}, g_refused.attempted);
    ExpectNothingWritten(pPrinter->hPrinter);
}

}  // namespace

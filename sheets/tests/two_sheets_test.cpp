// Two printing preferences in one process at once, as the Printers folder
// opens them: each printer's sheet on a thread of its own through the
// driver DLL, both worked from the test's thread. The feature dialogs each
// sheet opens keep their own state: closing one (OK or Cancel) while the
// other is open leaves the other's values alone.
#include <windows.h>
#include <winspool.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "res/dialog_ids.h"
#include "settings/job_settings.h"
#include "tests/support/sheet_driver.h"
#include "tests/support/test_printer.h"
#include "tests/support/test_threads.h"

namespace {

typedef LONG(WINAPI* PFN_DOCPROPS)(HWND, HANDLE, PWSTR, DEVMODEW*, DEVMODEW*, DWORD);

const DWORD kWaitMs = 20000;

// One printer, its sheet's thread and what the sheet returned.
struct OpenSheet {
    TestPrinter printer;
    DWORD dwThread;
    HWND hSheet;
    std::vector<BYTE> out;
    LONG lResult;
};

struct Search {
    DWORD dwThread;
    const wchar_t* pszTitle;  // null: the property sheet
    HWND hFound;
};

BOOL CALLBACK FindOnThread(HWND hWnd, LPARAM lParam)
{
    Search* pSearch = reinterpret_cast<Search*>(lParam);
    wchar_t sz[128] = L"";
    if (!IsWindowVisible(hWnd))
        return TRUE;
    const bool bMatch = pSearch->pszTitle
                            ? GetWindowTextW(hWnd, sz, 128) && lstrcmpW(sz, pSearch->pszTitle) == 0
                            : FindWindowExW(hWnd, nullptr, L"SysTabControl32", nullptr) != nullptr;
    if (bMatch)
        pSearch->hFound = hWnd;
    return !bMatch;
}

// A visible window of the thread: its sheet (pszTitle null) or a dialog of
// that title.
HWND WaitOnThread(DWORD dwThread, const wchar_t* pszTitle)
{
    for (DWORD dwWaited = 0; dwWaited < kWaitMs; dwWaited += 50) {
        Search search = {dwThread, pszTitle, nullptr};
        EnumThreadWindows(dwThread, FindOnThread, reinterpret_cast<LPARAM>(&search));
        if (search.hFound && (pszTitle || SheetCurrentPage(search.hFound)))
            return search.hFound;
        Sleep(50);
    }
    return nullptr;
}

// Chooses the user-defined paper on the Basic page (posted: the page opens
// the dialog from the selection change) and returns the dialog.
HWND OpenUserSizeDialog(OpenSheet* pSheet)
{
    SheetSelectPage(pSheet->hSheet, 0);
    HWND hPage = SheetCurrentPage(pSheet->hSheet);
    if (!SheetPostListEntry(GetDlgItem(hPage, IDC_BASIC_PAPER), SheetUserPaperEntry(hPage)))
        return nullptr;
    return WaitOnThread(pSheet->dwThread, L"User Defined Size");
}

void PostClick(HWND hDlg, int id)
{
    PostMessageW(hDlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(hDlg, id)));
    SheetSettle(hDlg);
}

// Saves a named size in millimetres in an open User Defined Size dialog.
// Clicks are posted as the buttons do: a real click's focus change would
// activate this sheet's window against the other thread's.
void SaveSize(HWND hDlg, const wchar_t* pszName, const wchar_t* pszWidth, const wchar_t* pszHeight)
{
    PostClick(hDlg, IDC_USZ_MM);
    ASSERT_TRUE(SheetTypeText(GetWindow(GetDlgItem(hDlg, IDC_USZ_NAME), GW_CHILD), pszName));
    ASSERT_TRUE(SheetTypeText(GetDlgItem(hDlg, IDC_USZ_WIDTH), pszWidth));
    ASSERT_TRUE(SheetTypeText(GetDlgItem(hDlg, IDC_USZ_HEIGHT), pszHeight));
    PostClick(hDlg, IDC_USZ_SAVE);
}

std::wstring CstPaperValue(HANDLE hPrinter)
{
    return PrinterDataText(hPrinter, L"CstPaper", L"(none)");
}

class TwoSheets : public testing::Test {
protected:
    void SetUp() override
    {
        wchar_t szDll[MAX_PATH];
        ASSERT_TRUE(TestDriverDll(FALSE, szDll, MAX_PATH));
        m_hDriver = LoadLibraryW(szDll);
        ASSERT_NE(nullptr, m_hDriver);
        m_pfnProps = reinterpret_cast<PFN_DOCPROPS>(
            reinterpret_cast<void*>(GetProcAddress(m_hDriver, "DrvDocumentProperties")));
        ASSERT_NE(nullptr, m_pfnProps);
        for (OpenSheet& sheet : m_sheets) {
            TestPrinterSetup setup = {L"TARSEN VL-N700K", L"../../data/VLN700K.PPD", L"Two sheets", nullptr, FALSE};
            ASSERT_TRUE(InstallTestPrinter(&setup, &sheet.printer));
            sheet.out.assign(JS_TOTAL_SIZE, 0);
        }
    }
    void TearDown() override
    {
        for (OpenSheet& sheet : m_sheets)
            RemoveTestPrinter(&sheet.printer);
        if (m_hDriver)
            FreeLibrary(m_hDriver);
    }

    // Opens both sheets, each on its own thread, runs work from this thread
    // while they are open and returns when both have closed.
    void RunBoth(const std::function<void()>& work)
    {
        RunOnThreads(3, [&](int iThread) {
            if (iThread < 2) {
                OpenSheet& sheet = m_sheets[iThread];
                sheet.dwThread = GetCurrentThreadId();
                sheet.lResult = m_pfnProps(nullptr, sheet.printer.hPrinter, sheet.printer.szName,
                                           reinterpret_cast<DEVMODEW*>(sheet.out.data()), nullptr,
                                           DM_PROMPT | DM_COPY);
                return;
            }
            for (OpenSheet& sheet : m_sheets) {
                while (!sheet.dwThread)
                    Sleep(20);
                sheet.hSheet = WaitOnThread(sheet.dwThread, nullptr);
            }
            if (m_sheets[0].hSheet && m_sheets[1].hSheet)
                work();
            else
                ADD_FAILURE() << "a sheet did not open";
            // Whatever a failed step left open goes, so that the sheets end.
            for (OpenSheet& sheet : m_sheets)
                for (HWND hOpen; (hOpen = GetLastActivePopup(sheet.hSheet)) && hOpen != sheet.hSheet;)
                    SheetAnswerBox(hOpen, IDCANCEL, kWaitMs);
            for (OpenSheet& sheet : m_sheets) {
                SheetPressCancel(sheet.hSheet);
                SheetWaitGone(sheet.hSheet, kWaitMs);
            }
        });
    }

    const JobSettings* Job(int i) const { return reinterpret_cast<const JobSettings*>(m_sheets[i].out.data()); }

    HMODULE m_hDriver = nullptr;
    PFN_DOCPROPS m_pfnProps = nullptr;
    OpenSheet m_sheets[2] = {};
};

// Both sheets' User Defined Size dialogs open at once: the first is
// confirmed while the second is open, the second then saves and is
// cancelled. Each printer's list is its own: the first printer keeps what
// its dialog saved, the second what it had.
TEST_F(TwoSheets, UserDefinedSizeDialogsKeepTheirOwnLists)
{
    SetPrinterDataText(m_sheets[0].printer.hPrinter, L"CstPaper", L"A1,0,1000,1500;");
    SetPrinterDataText(m_sheets[1].printer.hPrinter, L"CstPaper", L"B1,0,1100,1600;");
    RunBoth([&] {
        HWND hFirst = OpenUserSizeDialog(&m_sheets[0]);
        ASSERT_NE(nullptr, hFirst);
        HWND hSecond = OpenUserSizeDialog(&m_sheets[1]);
        ASSERT_NE(nullptr, hSecond);
        SaveSize(hFirst, L"A2", L"120", L"170");
        SheetAnswerBox(hFirst, IDOK, kWaitMs);
        SaveSize(hSecond, L"B2", L"130", L"180");
        EXPECT_EQ(2, int(SendDlgItemMessageW(hSecond, IDC_USZ_NAME, CB_GETCOUNT, 0, 0)));
        SheetAnswerBox(hSecond, IDCANCEL, kWaitMs);
        SheetPressOk(m_sheets[0].hSheet);
        SheetWaitGone(m_sheets[0].hSheet, kWaitMs);
    });
    EXPECT_EQ(IDOK, m_sheets[0].lResult);
    EXPECT_EQ(IDCANCEL, m_sheets[1].lResult);
    EXPECT_EQ(L"A1,0,1000,1500;A2,0,1200,1700;", CstPaperValue(m_sheets[0].printer.hPrinter));
    EXPECT_EQ(L"B1,0,1100,1600;", CstPaperValue(m_sheets[1].printer.hPrinter));
    EXPECT_EQ(DMPAPER_USER, Job(0)->dm.dmPaperSize);
    EXPECT_EQ(1200, Job(0)->priv.wCustomWidth);
    EXPECT_EQ(1700, Job(0)->priv.wCustomLength);
}

}  // namespace

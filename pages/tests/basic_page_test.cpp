// The Basic page in a real property sheet under Xvfb: a context opened for
// a test printer whose description adds the sizes printed only fit to
// another paper and two poster layouts, the page driven from a second
// thread like a user would, and the job settings record checked after OK.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <compstui.h>
#include <prsht.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "controls/controls.h"
#include "core/module.h"
#include "core/printer_context.h"
#include "pages/advanced_link.h"
#include "pages/basic_page.h"
#include "pages/pages.h"
#include "res/dialog_ids.h"
#include "res/model_library.h"
#include "res/resource.h"
#include "settings/job_settings.h"
#include "tests/support/sheet_driver.h"
#include "tests/support/test_printer.h"

namespace {

const wchar_t kDescriptionFile[] = L"fixtures/BASICPG.PPD";
const wchar_t kModelName[] = L"TARSEN VL-N700K";
const DWORD kWaitMs = 5000;

// Paper list of the fixture, in description order (paper codes).
const int kPapers[] = {1, 5, 7, 9, 11, 34, 20, 37, 27, 28, 8, 3, 12, 256};
const int kPaperA3 = 10;
const int kPaperUser = 13;

// Picture geometry of the tests: a 120 x 100 picture, tray 1 and the lower
// tray as rectangles, trays 3 and 4 and the extra area beside them, and a
// slanted multipurpose tray.
ModelPictureGeometry TestGeometry()
{
    ModelPictureGeometry g = {};
    g.lWidth = 120;
    g.lHeight = 100;
    auto Area = [](LONG l, LONG t, LONG r, LONG b) {
        ModelArea a = {{l, t}, {r, t}, {l, b}, {r, b}};
        return a;
    };
    g.areas[0] = Area(10, 60, 60, 80);
    g.areas[1] = Area(10, 82, 60, 98);
    g.areas[2] = Area(62, 60, 100, 70);
    g.areas[3] = Area(62, 72, 100, 80);
    g.areas[4] = Area(62, 82, 100, 98);
    g.areas[5] = {{70, 40}, {110, 45}, {72, 55}, {108, 58}};
    return g;
}
const ModelPictureGeometry g_geometry = TestGeometry();

// The module-wide values of a loaded driver: this program stands in for
// the DLL, with the resource library beside it.
class ModuleEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        InitCommonControls();
        DllInitialize(GetModuleHandleW(nullptr), DLL_PROCESS_ATTACH, nullptr);
    }
    void TearDown() override { DllInitialize(GetModuleHandleW(nullptr), DLL_PROCESS_DETACH, nullptr); }
};
::testing::Environment* const g_pEnvironment = ::testing::AddGlobalTestEnvironment(new ModuleEnvironment);

// What the sheet callback was told.
struct ResultLog {
    int cCalls;
    LPARAM lPage;
    LPARAM lResult;
};
ResultLog g_result;

LONG_PTR CALLBACK FakeComPropSheet(HANDLE, UINT uFunction, LPARAM lParam1, LPARAM lParam2)
{
    if (uFunction == CPSFUNC_SET_RESULT) {
        ++g_result.cCalls;
        g_result.lPage = lParam1;
        g_result.lResult = lParam2;
    }
    return 1;
}
HANDLE const kBasicPageHandle = reinterpret_cast<HANDLE>(0x5150);

// A stand-in for the Advanced page: a hidden dialog of its template that
// records the commands and refresh requests it receives.
struct AdvancedLog {
    std::vector<int> commands;  // control ids
    std::vector<WPARAM> refreshed;
};
AdvancedLog g_advanced;

INT_PTR CALLBACK FakeAdvancedProc(HWND, UINT uMsg, WPARAM wParam, LPARAM)
{
    if (uMsg == WM_INITDIALOG)
        return TRUE;
    if (uMsg == WM_COMMAND)
        g_advanced.commands.push_back(LOWORD(wParam));
    if (uMsg == ADVM_REFRESH_PANEL)
        g_advanced.refreshed.push_back(wParam);
    return FALSE;
}

// Waits for a dialog box of this process with the given title (a message
// box or a dialog the page opens) and returns it.
HWND WaitForBox(const wchar_t* pszTitle)
{
    struct Find {
        const wchar_t* pszTitle;
        HWND hFound;
    } find = {pszTitle, nullptr};
    for (DWORD dwWaited = 0; dwWaited < kWaitMs && !find.hFound; dwWaited += 20) {
        EnumWindows(
            [](HWND hWnd, LPARAM lParam) -> BOOL {
                Find* pFind = reinterpret_cast<Find*>(lParam);
                DWORD dwProcess = 0;
                GetWindowThreadProcessId(hWnd, &dwProcess);
                wchar_t szTitle[128];
                if (dwProcess == GetCurrentProcessId() && IsWindowVisible(hWnd) &&
                    GetWindowTextW(hWnd, szTitle, 128) && lstrcmpW(szTitle, pFind->pszTitle) == 0) {
                    pFind->hFound = hWnd;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&find));
        if (!find.hFound)
            Sleep(20);
    }
    return find.hFound;
}

// The text of a message box (its static text control).
std::wstring BoxText(HWND hBox)
{
    wchar_t sz[512] = L"";
    GetDlgItemTextW(hBox, 0xFFFF, sz, 512);
    return sz;
}

void AnswerBox(HWND hBox, int idButton)
{
    PostMessageW(hBox, WM_COMMAND, MAKEWPARAM(idButton, BN_CLICKED), 0);
    SheetWaitGone(hBox, kWaitMs);
}

// Lets the sheet's thread handle what the page posted to itself.
void Settle(HWND hPage)
{
    for (int i = 0; i < 3; ++i) {
        Sleep(30);
        DWORD_PTR dw = 0;
        SendMessageTimeoutW(hPage, WM_NULL, 0, 0, SMTO_NORMAL, kWaitMs, &dw);
    }
}

// A choice whose handler may open a box: set the selection, post the
// command, and come back at once.
void PostChoice(HWND hPage, int idList, int iEntry)
{
    HWND hList = GetDlgItem(hPage, idList);
    DWORD_PTR dw = 0;
    SendMessageTimeoutW(hList, CB_SETCURSEL, iEntry, 0, SMTO_NORMAL, kWaitMs, &dw);
    PostMessageW(hPage, WM_COMMAND, MAKEWPARAM(idList, CBN_SELCHANGE), reinterpret_cast<LPARAM>(hList));
}

// Typing that may open a box: the characters are posted.
void PostTyping(HWND hEdit, const wchar_t* pszText)
{
    PostMessageW(hEdit, EM_SETSEL, 0, -1);
    PostMessageW(hEdit, WM_CHAR, VK_BACK, 1);
    for (const wchar_t* p = pszText; *p; ++p)
        PostMessageW(hEdit, WM_CHAR, *p, 1);
}

int ComboCount(HWND hPage, int id)
{
    return int(SendDlgItemMessageW(hPage, id, CB_GETCOUNT, 0, 0));
}
int ComboSelection(HWND hPage, int id)
{
    return int(SendDlgItemMessageW(hPage, id, CB_GETCURSEL, 0, 0));
}
LPARAM ComboData(HWND hPage, int id, int i)
{
    return SendDlgItemMessageW(hPage, id, CB_GETITEMDATA, i, 0);
}
std::wstring ComboText(HWND hPage, int id, int i)
{
    wchar_t sz[256] = L"";
    if (SendDlgItemMessageW(hPage, id, CB_GETLBTEXTLEN, i, 0) < 256)
        SendDlgItemMessageW(hPage, id, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(sz));
    return sz;
}
std::wstring ItemText(HWND hWnd, int id)
{
    wchar_t sz[256] = L"";
    GetDlgItemTextW(hWnd, id, sz, 256);
    return sz;
}
std::wstring ResString(UINT uId)
{
    wchar_t sz[512] = L"";
    LoadStringW(g_hResModule, uId, sz, 512);
    return sz;
}
BOOL Enabled(HWND hPage, int id)
{
    return IsWindowEnabled(GetDlgItem(hPage, id));
}

// A point of a picture control in the page's client pixels.
LPARAM PagePoint(HWND hPage, int idPicture, int x, int y)
{
    RECT rc;
    GetWindowRect(GetDlgItem(hPage, idPicture), &rc);
    POINT pt = {rc.left + x, rc.top + y};
    ScreenToClient(hPage, &pt);
    return MAKELPARAM(pt.x, pt.y);
}

void ClickPicture(HWND hPage, int idPicture, int x, int y)
{
    DWORD_PTR dw = 0;
    SendMessageTimeoutW(hPage, WM_LBUTTONDOWN, MK_LBUTTON, PagePoint(hPage, idPicture, x, y), SMTO_NORMAL, kWaitMs,
                        &dw);
    Settle(hPage);
}

HWND CaptureOf(HWND hPage)
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    GetGUIThreadInfo(GetWindowThreadProcessId(hPage, nullptr), &info);
    return info.hwndCapture;
}

struct ScriptRun {
    const std::function<void(HWND hSheet, HWND hPage)>* pScript;
    bool bPressOk;
};

DWORD WINAPI DriveSheet(void* pv)
{
    ScriptRun* pRun = static_cast<ScriptRun*>(pv);
    HWND hSheet = SheetWaitForWindow(kWaitMs);
    if (!hSheet)
        return 1;
    HWND hPage = SheetCurrentPage(hSheet);
    (*pRun->pScript)(hSheet, hPage);
    if (IsWindow(hSheet)) {
        if (pRun->bPressOk)
            SheetPressOk(hSheet);
        else
            SheetPressCancel(hSheet);
    }
    return 0;
}

// A second page with nothing on it, so that the Basic page can be left and
// become active again.
std::vector<WORD> EmptyPageTemplate()
{
    std::vector<WORD> words(sizeof(DLGTEMPLATE) / sizeof(WORD) + 3, 0);
    DLGTEMPLATE* pTemplate = reinterpret_cast<DLGTEMPLATE*>(words.data());
    pTemplate->style = WS_CHILD | DS_CONTROL;
    pTemplate->cx = 100;
    pTemplate->cy = 50;
    return words;  // no menu, default class, no title
}

INT_PTR CALLBACK EmptyPageProc(HWND, UINT uMsg, WPARAM, LPARAM)
{
    return uMsg == WM_INITDIALOG;
}

class BasicPageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        TestPrinterSetup setup = {kModelName, kDescriptionFile, L"Basic page printer", nullptr, FALSE};
        s_bInstalled = InstallTestPrinter(&setup, &s_printer);
    }
    static void TearDownTestSuite() { RemoveTestPrinter(&s_printer); }

    void SetUp() override
    {
        ASSERT_TRUE(s_bInstalled);
        m_pContext = OpenPrinterContext(s_printer.hPrinter, nullptr);
        ASSERT_NE(nullptr, m_pContext);
        m_pContext->bPermission = TRUE;
        m_pContext->bOwnPrintProcessor = TRUE;
        m_pContext->sheet.pfnComPropSheet = FakeComPropSheet;
        m_pContext->sheet.ahPages[0] = kBasicPageHandle;
        m_pContext->sheet.pModelData = &g_geometry;
        m_pContext->sheet.cbModelData = sizeof(g_geometry);
        m_pContext->jobSettings.priv.bModelCode = 0;
        g_result = {};
        g_advanced = {};
    }
    void TearDown() override
    {
        if (m_hAdvanced)
            DestroyWindow(m_hAdvanced);
        if (m_pContext) {
            FreePageLists(m_pContext);
            ClosePrinterContext(m_pContext);
        }
    }

    JobSettings& Job() { return m_pContext->jobSettings; }
    PrivateJobSettings& Priv() { return m_pContext->jobSettings.priv; }

    // The stand-in Advanced page, showing the panel of that kind; its output
    // paper and destination lists get a few entries.
    void OpenAdvancedPage(WORD wPanelKind)
    {
        m_hAdvanced = CreateDialogParamW(g_hResModule, MAKEINTRESOURCEW(IDD_PAGE_ADVANCED), nullptr,
                                         FakeAdvancedProc, 0);
        ASSERT_NE(nullptr, m_hAdvanced);
        for (int iCode : {1, 9, 256}) {
            LRESULT i = SendDlgItemMessageW(m_hAdvanced, IDC_PGS_OUTPUT_PAPER, CB_ADDSTRING, 0,
                                            reinterpret_cast<LPARAM>(L"paper"));
            SendDlgItemMessageW(m_hAdvanced, IDC_PGS_OUTPUT_PAPER, CB_SETITEMDATA, i, iCode);
            SendDlgItemMessageW(m_hAdvanced, IDC_DEST_LIST, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"tray"));
        }
        SendDlgItemMessageW(m_hAdvanced, IDC_DEST_LIST, CB_SETCURSEL, 2, 0);
        AdvancedPageState& adv = m_pContext->pages.advanced;
        adv.hPage = m_hAdvanced;
        for (WORD i = 0; i < PANEL_TABLE_SIZE; ++i)
            adv.awPanelKinds[i] = i;
        adv.wPanelCount = 5;
        adv.wCurrentPanel = wPanelKind;
    }

    // Shows the page (and the empty second page with bTwoPages) and runs the
    // script against it; the sheet is closed with OK (or Cancel).
    void Run(const std::function<void(HWND hSheet, HWND hPage)>& script, bool bPressOk = true,
             bool bTwoPages = false)
    {
        PROPSHEETPAGEW pages[2] = {};
        pages[0].dwSize = sizeof(PROPSHEETPAGEW);
        pages[0].hInstance = g_hResModule;
        pages[0].pszTemplate = MAKEINTRESOURCEW(IDD_PAGE_BASIC);
        pages[0].pfnDlgProc = BasicPageProc;
        pages[0].lParam = reinterpret_cast<LPARAM>(m_pContext);
        std::vector<WORD> empty = EmptyPageTemplate();
        pages[1].dwSize = sizeof(PROPSHEETPAGEW);
        pages[1].dwFlags = PSP_DLGINDIRECT;
        pages[1].pResource = reinterpret_cast<LPCDLGTEMPLATEW>(empty.data());
        pages[1].pfnDlgProc = EmptyPageProc;
        PROPSHEETHEADERW header = {};
        header.dwSize = sizeof(header);
        header.dwFlags = PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW;
        header.pszCaption = L"Basic page test";
        header.nPages = bTwoPages ? 2 : 1;
        header.ppsp = pages;
        ScriptRun run = {&script, bPressOk};
        HANDLE hThread = CreateThread(nullptr, 0, DriveSheet, &run, 0, nullptr);
        ASSERT_NE(nullptr, hThread);
        PropertySheetW(&header);
        WaitForSingleObject(hThread, INFINITE);
        DWORD dwExit = 0;
        GetExitCodeThread(hThread, &dwExit);
        CloseHandle(hThread);
        EXPECT_EQ(0u, dwExit) << "no sheet appeared";
    }

    static TestPrinter s_printer;
    static BOOL s_bInstalled;
    PrinterContext* m_pContext = nullptr;
    HWND m_hAdvanced = nullptr;
};
TestPrinter BasicPageTest::s_printer;
BOOL BasicPageTest::s_bInstalled;

}  // namespace

// ---------------------------------------------------------------------------
// Opening the page

TEST_F(BasicPageTest, ShowsTheRecordAndApplyReportsOk)
{
    Job().dm.dmPaperSize = 9;
    Job().dm.dmOrientation = DMORIENT_LANDSCAPE;
    Job().dm.dmCopies = 3;
    Priv().sMediaType = 2;
    Run([&](HWND, HWND hPage) {
        EXPECT_EQ(int(sizeof(kPapers) / sizeof(kPapers[0])), ComboCount(hPage, IDC_BASIC_PAPER));
        for (int i = 0; i < ComboCount(hPage, IDC_BASIC_PAPER); ++i)
            EXPECT_EQ(kPapers[i], ComboData(hPage, IDC_BASIC_PAPER, i)) << i;
        EXPECT_EQ(L"A4", ComboText(hPage, IDC_BASIC_PAPER, ComboSelection(hPage, IDC_BASIC_PAPER)));
        EXPECT_EQ(ResString(IDS_PAPER_A4), ItemText(hPage, IDC_BASIC_PAPER_TEXT));
        EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(hPage, IDC_BASIC_LANDSCAPE));
        EXPECT_EQ(L"3", ItemText(hPage, IDC_BASIC_COPIES));
        EXPECT_EQ(3, SendDlgItemMessageW(hPage, IDC_BASIC_COPIES_SPIN, SPM_GETPOS, 0, 0));
        EXPECT_EQ(2, ComboData(hPage, IDC_BASIC_MEDIA, ComboSelection(hPage, IDC_BASIC_MEDIA)));
        // The sheet's own buttons stand in for the page's.
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(hPage, IDOK)));
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(hPage, IDC_PAGE_HELP)));
        RECT rcDefault, rcHelp;
        GetWindowRect(GetDlgItem(hPage, IDC_PAGE_DEFAULT), &rcDefault);
        GetWindowRect(GetDlgItem(hPage, IDC_PAGE_HELP), &rcHelp);
        EXPECT_TRUE(EqualRect(&rcDefault, &rcHelp));
        // The printer picture takes the model picture's size.
        RECT rcPicture;
        GetClientRect(GetDlgItem(hPage, IDC_BASIC_PRINTER_PICTURE), &rcPicture);
        EXPECT_EQ(120, rcPicture.right);
        EXPECT_EQ(100, rcPicture.bottom);
    });
    EXPECT_EQ(1, g_result.cCalls);
    EXPECT_EQ(reinterpret_cast<LPARAM>(kBasicPageHandle), g_result.lPage);
    EXPECT_EQ(CPSUI_OK, g_result.lResult);
    EXPECT_EQ(9, Job().dm.dmPaperSize);
    EXPECT_EQ(9, Priv().sDocumentPaper);
    EXPECT_EQ(5, Priv().lProcessorMode);
}

// Values an incoming record may hold that the page repairs when it opens.
TEST_F(BasicPageTest, OpeningRepairsTheRecord)
{
    struct Case {
        const char* pszName;
        std::function<void(JobSettings&)> set;
        std::function<void(const JobSettings&, HWND)> check;
    } cases[] = {
        {"copies 0 shows as 1", [](JobSettings& js) { js.dm.dmCopies = 0; },
         [](const JobSettings& js, HWND hPage) {
             EXPECT_EQ(1, js.dm.dmCopies);
             EXPECT_EQ(L"1", ItemText(hPage, IDC_BASIC_COPIES));
             EXPECT_FALSE(Enabled(hPage, IDC_BASIC_COLLATE));
         }},
        {"border line 3 selects Solid", [](JobSettings& js) {
             js.priv.renderBlock.bBorderLine = 3;
             js.priv.sMultiplePage = 2;
         },
         [](const JobSettings& js, HWND hPage) {
             EXPECT_EQ(1, js.priv.renderBlock.bBorderLine);
             EXPECT_EQ(ResString(IDS_BORDER_SOLID),
                       ComboText(hPage, IDC_BASIC_BORDER, ComboSelection(hPage, IDC_BASIC_BORDER)));
             EXPECT_TRUE(Enabled(hPage, IDC_BASIC_BORDER));
         }},
        {"A3 switches fit-to-paper on silently", [](JobSettings& js) { js.dm.dmPaperSize = 8; },
         [](const JobSettings& js, HWND hPage) {
             EXPECT_EQ(SCALING_FIT, js.priv.bScalingMode);
             EXPECT_EQ(8, js.priv.sDocumentPaper);
             EXPECT_EQ(ResString(IDS_FIT_TO), ItemText(hPage, IDC_BASIC_SCALING_TEXT));
         }},
        {"a scale out of range becomes 100", [](JobSettings& js) { js.dm.dmScale = 401; },
         [](const JobSettings& js, HWND) {
             EXPECT_EQ(100, js.dm.dmScale);
             EXPECT_EQ(1, js.priv.sScaleReset);
         }},
        {"a paper the list lacks becomes the first one shown", [](JobSettings& js) { js.dm.dmPaperSize = 70; },
         [](const JobSettings& js, HWND hPage) {
             EXPECT_EQ(1, js.dm.dmPaperSize);
             EXPECT_EQ(1, js.priv.sDocumentPaper);
             EXPECT_EQ(0, ComboSelection(hPage, IDC_BASIC_PAPER));
         }},
        {"user-defined paper feeds from the automatic source", [](JobSettings& js) {
             js.dm.dmPaperSize = 256;
             js.dm.dmDefaultSource = 1;
             js.priv.sOtherPagesSource = 3;
             js.priv.bSourceDiffers = 1;
         },
         [](const JobSettings& js, HWND hPage) {
             EXPECT_EQ(DMBIN_AUTO, js.dm.dmDefaultSource);
             EXPECT_EQ(DMBIN_AUTO, js.priv.sFirstPageSource);
             EXPECT_EQ(DMBIN_AUTO, js.priv.sOtherPagesSource);
             EXPECT_EQ(0, js.priv.bSourceDiffers);
             for (int id : {IDC_BASIC_SOURCE_LABEL, IDC_BASIC_FIRST_PAGE, IDC_BASIC_OTHER_PAGES})
                 EXPECT_FALSE(Enabled(hPage, id)) << id;
             EXPECT_EQ(0, ComboSelection(hPage, IDC_BASIC_FIRST_PAGE));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        TearDown();
        SetUp();
        c.set(Job());
        JobSettings* pJS = &Job();
        Run([&](HWND, HWND hPage) { c.check(*pJS, hPage); });
    }
}

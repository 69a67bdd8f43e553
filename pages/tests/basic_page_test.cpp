// The Basic page in a real property sheet under Xvfb: a context opened for
// a test printer whose description adds the sizes printed only fit to
// another paper and two poster layouts, the page driven from a second
// thread like a user would, and the job settings record checked after OK.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <compstui.h>
#include <prsht.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "controls/controls.h"
#include "core/build_config.h"
#include "core/module.h"
#include "core/printer_context.h"
#include "pages/advanced_link.h"
#include "pages/basic_page.h"
#include "pages/pages.h"
#include "res/dialog_ids.h"
#include "res/model_library.h"
#include "res/resource.h"
#include "settings/job_settings.h"
#include "tests/support/module_in_process.h"
#include "tests/support/sheet_driver.h"
#include "tests/support/sheet_fixture.h"
#include "tests/support/sheet_script.h"

namespace {

// The description installed once for the whole suite by SetUpTestSuite; kWaitMs bounds every wait
// for a sheet, a message box and each SendMessageTimeoutW below, so a page that stops answering
// fails the test instead of hanging it.
const wchar_t kDescriptionFile[] = L"fixtures/BASICPG.PPD";
const DWORD kWaitMs = 5000;

// Paper list of the fixture, in description order (paper codes).
const int kPapers[] = {1, 5, 7, 9, 11, 34, 20, 37, 27, 28, 8, 3, 12, 256};
// This is an index into the paper list, not a paper code. kPapers[10] is code 8, which the fit
// test expects in dmPaperSize after choosing this entry. kPaperA3 + 1 is entry 11, code 3.
const int kPaperA3 = 10;

// Picture geometry of the tests: a 120 x 100 picture, tray 1 and the lower
// tray as rectangles, trays 3 and 4 and the extra area beside them, and a
// slanted multipurpose tray.
ModelPictureGeometry TestGeometry()
{
    // Coordinates are picture pixels; the Basic page test expects the printer picture's client
    // rect to become exactly lWidth by lHeight (120 x 100).
    ModelPictureGeometry g = {};
    g.lWidth = 120;
    g.lHeight = 100;
    // Builds an axis-aligned area from its four corners in the order top-left, top-right,
    // bottom-left, bottom-right. The last field is bottomRight, which the geometry test corrupts.
    auto Area = [](LONG l, LONG t, LONG r, LONG b) {
        ModelArea a = {{l, t}, {r, t}, {l, b}, {r, b}};
        return a;
    };
    // Areas 0 and 1 hold the rules test's points kQ0 (35,70) and kQ1 (35,90). Areas 2 to 4 hold
    // kQ2 (80,65), kQ3 (80,76) and kQ4 (80,90).
    g.areas[0] = Area(10, 60, 60, 80);
    g.areas[1] = Area(10, 82, 60, 98);
    g.areas[2] = Area(62, 60, 100, 70);
    g.areas[3] = Area(62, 72, 100, 80);
    g.areas[4] = Area(62, 82, 100, 98);
    // The only area that is not a rectangle. Its right edge runs from (110,45) to (108,58), so at
    // y = 50 it lies near x = 109.2. That puts (90,50) inside the area and (110,50) just outside
    // it.
    g.areas[5] = {{70, 40}, {110, 45}, {72, 55}, {108, 58}};
    return g;
}
// Built once at static initialisation. SetUp passes its address and size to each context as model
// data, and the rules tests read it directly, so it must outlive every sheet.
const ModelPictureGeometry g_geometry = TestGeometry();

// The module-wide values of a loaded driver: this program stands in for
// the DLL, with the resource library beside it.
// What the sheet callback was told.
struct ResultLog {
    // Counts only CPSFUNC_SET_RESULT calls. lPage and lResult keep the arguments of the latest
    // such call. SetUp zeroes the whole log before each test.
    int cCalls;
    LPARAM lPage;
    LPARAM lResult;
};
ResultLog g_result;

// Installed as the sheet callback in SetUp. Every function code returns 1, and only the result
// call is logged, so the first test can check that OK reports exactly once.
LONG_PTR CALLBACK FakeComPropSheet(HANDLE, UINT uFunction, LPARAM lParam1, LPARAM lParam2)
{
    if (uFunction == CPSFUNC_SET_RESULT) {
        ++g_result.cCalls;
        g_result.lPage = lParam1;
        g_result.lResult = lParam2;
    }
    return 1;
}
// Placed in sheet.ahPages[0]. The first test expects this same value back as the page argument of
// the result call.
HANDLE const kBasicPageHandle = reinterpret_cast<HANDLE>(0x5150);

// A stand-in for the Advanced page: a hidden dialog of its template that
// records the commands and refresh requests it receives.
struct AdvancedLog {
    // Low words of each WM_COMMAND the dialog receives, in arrival order. Tests search this list
    // for a control id to see that the Basic page forwarded a change.
    std::vector<int> commands;  // control ids
    // The wParam of each ADVM_REFRESH_PANEL message, which tests match against a panel kind such
    // as PANEL_DUPLEX.
    std::vector<WPARAM> refreshed;
};
AdvancedLog g_advanced;

// Returns FALSE for everything except WM_INITDIALOG. The dialog manager's default handling
// therefore still runs, so buttons and combo boxes on this page change state when the Basic page
// drives them.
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

// Typing that may open a box: the characters are posted.
void PostTyping(HWND hEdit, const wchar_t* pszText)
{
    // Posted instead of sent because a character may open a modal box on the page's thread, and a
    // send would block the script until that box closed. Select-all followed by a backspace clears
    // the old text before the new characters arrive.
    PostMessageW(hEdit, EM_SETSEL, 0, -1);
    PostMessageW(hEdit, WM_CHAR, VK_BACK, 1);
    for (const wchar_t* p = pszText; *p; ++p)
        PostMessageW(hEdit, WM_CHAR, *p, 1);
}

int ComboCount(HWND hPage, int id)
{
    // Each of these helpers asks the page's controls by id through SendDlgItemMessageW. That works
    // from the script's thread because the message is delivered to the page's thread.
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
    // Text of 256 characters or more is not fetched, so the buffer's empty string is returned
    // instead of writing past its end.
    wchar_t sz[256] = L"";
    if (SendDlgItemMessageW(hPage, id, CB_GETLBTEXTLEN, i, 0) < 256)
        SendDlgItemMessageW(hPage, id, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(sz));
    return sz;
}
std::wstring ItemText(HWND hWnd, int id)
{
    wchar_t sz[256] = L"";
    // GetDlgItemTextW truncates to 255 characters plus the terminator.
    GetDlgItemTextW(hWnd, id, sz, 256);
    return sz;
}
std::wstring ResString(UINT uId)
{
    wchar_t sz[512] = L"";
    // Loads from the same resource library the page uses, so expectations follow whatever strings
    // it ships. If the id is absent the buffer starts empty.
    LoadStringW(g_hResModule, uId, sz, 512);
    return sz;
}
int ComboFindIndex(HWND hPage, int id, LPARAM lData)
{
    for (int i = 0; i < ComboCount(hPage, id); ++i) {
        if (ComboData(hPage, id, i) == lData)
            return i;
    }
    return -1;
}
HWND GetFocusOf(HWND hPage)
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    GetGUIThreadInfo(GetWindowThreadProcessId(hPage, nullptr), &info);
    return info.hwndFocus;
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

// Sends the button-down to the page, not to the picture, so the page's own hit test decides what
// the point means. Only the down message is sent; the page is then left to settle before the
// script checks anything.
void ClickPicture(HWND hPage, int idPicture, int x, int y)
{
    DWORD_PTR dw = 0;
    SendMessageTimeoutW(hPage, WM_LBUTTONDOWN, MK_LBUTTON, PagePoint(hPage, idPicture, x, y), SMTO_NORMAL, kWaitMs,
                        &dw);
    SheetSettle(hPage);
}

HWND CaptureOf(HWND hPage)
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    GetGUIThreadInfo(GetWindowThreadProcessId(hPage, nullptr), &info);
    return info.hwndCapture;
}

// Each test starts from a fresh context built by SheetFixture::SetUp. Table-driven tests call
// TearDown and SetUp by hand between cases to get the same fresh state.
class BasicPageTest : public SheetFixture {
protected:
    // Runs once before the suite, so every test's context opens the same installed printer.
    static void SetUpTestSuite() { InstallSuitePrinter(kDescriptionFile, L"Basic page printer"); }

    void SetUp() override
    {
        // Stops here if the fixture failed, before m_pContext is dereferenced below.
        ASSERT_NO_FATAL_FAILURE(SheetFixture::SetUp());
        // Defaults that tests may override after SetUp and before Run: the own print processor,
        // the logging callback, the page handle, the test geometry and model code 0. The two
        // globals are reset because they outlive a single test.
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
        // Destroying the holder also destroys the dialog it holds. Nulling both handles lets
        // TearDown run a second time, once from a loop and once from gtest, without destroying
        // anything twice.
        if (m_hAdvancedHolder)
            DestroyWindow(m_hAdvancedHolder);
        m_hAdvancedHolder = m_hAdvanced = nullptr;
        // Guarded because SetUp may have failed before the context existed. Runs before
        // SheetFixture::TearDown, while the context is still alive.
        if (m_pContext)
            FreePageLists(m_pContext);
        SheetFixture::TearDown();
    }

    // The stand-in Advanced page, showing the panel of that kind; its output
    // paper and destination lists get a few entries.
    void OpenAdvancedPage(WORD wPanelKind)
    {
        // A page is a child window: a hidden window holds it.
        m_hAdvancedHolder = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                            nullptr);
        // Built from the real template with the logging procedure, so the Basic page finds the
        // control ids it expects on the Advanced page.
        m_hAdvanced = CreateDialogParamW(g_hResModule, MAKEINTRESOURCEW(IDD_PAGE_ADVANCED), m_hAdvancedHolder,
                                         FakeAdvancedProc, 0);
        ASSERT_NE(nullptr, m_hAdvanced);
        // Three output papers with codes 1, 9 and 256, and three destination entries. The
        // destination is then set to entry 2, so a test can see the Basic page move it back to
        // entry 0.
        for (int iCode : {1, 9, 256}) {
            LRESULT i = SendDlgItemMessageW(m_hAdvanced, IDC_PGS_OUTPUT_PAPER, CB_ADDSTRING, 0,
                                            reinterpret_cast<LPARAM>(L"paper"));
            SendDlgItemMessageW(m_hAdvanced, IDC_PGS_OUTPUT_PAPER, CB_SETITEMDATA, i, iCode);
            SendDlgItemMessageW(m_hAdvanced, IDC_DEST_LIST, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"tray"));
        }
        SendDlgItemMessageW(m_hAdvanced, IDC_DEST_LIST, CB_SETCURSEL, 2, 0);
        AdvancedPageState& adv = m_pContext->pages.advanced;
        adv.hPage = m_hAdvanced;
        // Panel kinds are stored at their own indices, five panels are counted, and the chosen
        // kind becomes the current panel.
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
        // lParam carries the context to BasicPageProc. SheetRunPage shows the sheet, runs the
        // script on a second thread, and then presses OK or Cancel as bPressOk asks.
        PROPSHEETPAGEW page = {};
        page.dwSize = sizeof(PROPSHEETPAGEW);
        page.hInstance = g_hResModule;
        page.pszTemplate = MAKEINTRESOURCEW(IDD_PAGE_BASIC);
        page.pfnDlgProc = BasicPageProc;
        page.lParam = reinterpret_cast<LPARAM>(m_pContext);
        EXPECT_TRUE(SheetRunPage(page, L"Basic page test", bTwoPages, bPressOk, script, kWaitMs))
            << "no sheet appeared";
    }

    HWND m_hAdvanced = nullptr;
    HWND m_hAdvancedHolder = nullptr;
};

}  // namespace

// ---------------------------------------------------------------------------
// Opening the page

TEST_F(BasicPageTest, ShowsTheRecordAndApplyReportsOk)
{
    // Paper code 9 is expected to show as the A4 entry, and media type 2 to be selected by item
    // data.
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
        // The page's own OK and Help buttons are hidden, and the Default button sits exactly where
        // Help was.
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(hPage, IDC_PAGE_HELP)));
        RECT rcDefault, rcHelp;
        GetWindowRect(GetDlgItem(hPage, IDC_PAGE_DEFAULT), &rcDefault);
        GetWindowRect(GetDlgItem(hPage, IDC_PAGE_HELP), &rcHelp);
        EXPECT_TRUE(EqualRect(&rcDefault, &rcHelp));
        // The printer picture takes the model picture's size.
        RECT rcPicture;
        // The picture control is resized from the geometry's lWidth and lHeight (120 x 100).
        GetClientRect(GetDlgItem(hPage, IDC_BASIC_PRINTER_PICTURE), &rcPicture);
        EXPECT_EQ(120, rcPicture.right);
        EXPECT_EQ(100, rcPicture.bottom);
    });
    // One result call carrying this page's handle and CPSUI_OK. After confirming, the document
    // paper equals the paper code (9), and with the own print processor lProcessorMode is 5.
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
    // set edits the record before the page opens, and check runs on the script thread while the
    // page is shown, reading the same record the page repaired.
    struct Case {
        const char* pszName;
        std::function<void(JobSettings&)> set;
        std::function<void(const JobSettings&, HWND)> check;
    } cases[] = {
        {"copies 0 shows as 1", [](JobSettings& js) { js.dm.dmCopies = 0; },
         [](const JobSettings& js, HWND hPage) {
             // With one copy, collation is disabled.
             EXPECT_EQ(1, js.dm.dmCopies);
             EXPECT_EQ(L"1", ItemText(hPage, IDC_BASIC_COPIES));
             EXPECT_FALSE(Enabled(hPage, IDC_BASIC_COLLATE));
         }},
        {"border line 3 selects Solid", [](JobSettings& js) {
             // sMultiplePage 2 is set so that the border list is enabled and its repaired
             // selection can be seen.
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
             // Code 8 is scaled-only paper, so opening switches fit mode on without a box and
             // keeps 8 as the document paper.
             EXPECT_EQ(SCALING_FIT, js.priv.bScalingMode);
             EXPECT_EQ(8, js.priv.sDocumentPaper);
             EXPECT_EQ(ResString(IDS_FIT_TO), ItemText(hPage, IDC_BASIC_SCALING_TEXT));
         }},
        {"a scale out of range becomes 100", [](JobSettings& js) { js.dm.dmScale = 401; },
         [](const JobSettings& js, HWND) {
             // 401 is out of range. The scale is reset to 100 and sScaleReset records that a reset
             // happened.
             EXPECT_EQ(100, js.dm.dmScale);
             EXPECT_EQ(1, js.priv.sScaleReset);
         }},
        {"a paper the list lacks becomes the first one shown", [](JobSettings& js) { js.dm.dmPaperSize = 70; },
         [](const JobSettings& js, HWND hPage) {
             // Code 70 is not in kPapers, so the page takes the first entry shown, code 1, at
             // index 0.
             EXPECT_EQ(1, js.dm.dmPaperSize);
             EXPECT_EQ(1, js.priv.sDocumentPaper);
             EXPECT_EQ(0, ComboSelection(hPage, IDC_BASIC_PAPER));
         }},
        {"sources the lists lack become the first entries shown", [](JobSettings& js) {
             // Model 0 without the lower tray option has no bin 2 in its source lists (see the
             // source list test), so all three sources fall back to DMBIN_AUTO and the differs
             // flag is cleared.
             js.priv.bModelCode = 0;
             js.priv.wInstalledOptions = 0;  // no lower tray
             js.dm.dmDefaultSource = 2;
             js.priv.sFirstPageSource = 2;
             js.priv.sOtherPagesSource = 2;
         },
         [](const JobSettings& js, HWND hPage) {
             EXPECT_EQ(DMBIN_AUTO, js.dm.dmDefaultSource);
             EXPECT_EQ(DMBIN_AUTO, js.priv.sFirstPageSource);
             EXPECT_EQ(DMBIN_AUTO, js.priv.sOtherPagesSource);
             EXPECT_EQ(0, js.priv.bSourceDiffers);
             EXPECT_EQ(0, ComboSelection(hPage, IDC_BASIC_FIRST_PAGE));
             EXPECT_EQ(0, ComboSelection(hPage, IDC_BASIC_OTHER_PAGES));
         }},
        {"a media type the list lacks becomes the first one shown", [](JobSettings& js) { js.priv.sMediaType = 999; },
         [](const JobSettings& js, HWND hPage) {
             EXPECT_EQ(0, ComboSelection(hPage, IDC_BASIC_MEDIA));
             EXPECT_EQ(ComboData(hPage, IDC_BASIC_MEDIA, 0), js.priv.sMediaType);
         }},
        {"user-defined paper feeds from the automatic source", [](JobSettings& js) {
             // DMPAPER_USER (256) forces every source to automatic and disables the source
             // controls, even though the record asked for other bins.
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
    // The fixture is rebuilt for each case. The script captures c and pJS by reference; both
    // outlive Run, which returns only after the sheet closes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        TearDown();
        SetUp();
        c.set(Job());
        JobSettings* pJS = &Job();
        Run([&](HWND, HWND hPage) { c.check(*pJS, hPage); });
    }
}

TEST_F(BasicPageTest, WithoutPermissionNothingCanBeChanged)
{
    // Without permission every control in the two id ranges is disabled. Both loops rely on each
    // range's ids running contiguously from label to list.
    m_pContext->bPermission = FALSE;
    Job().dm.dmCopies = 2;
    Run([&](HWND, HWND hPage) {
        for (int id = IDC_BASIC_PAPER_LABEL; id <= IDC_BASIC_MEDIA; ++id)
            EXPECT_FALSE(Enabled(hPage, id)) << id;
        for (int id = IDC_BASIC_SOURCE_LABEL; id <= IDC_BASIC_OTHER_PAGES; ++id)
            EXPECT_FALSE(Enabled(hPage, id)) << id;
        EXPECT_FALSE(Enabled(hPage, IDC_PAGE_DEFAULT));
        // The pictures are no shortcuts either.
        ClickPicture(hPage, IDC_BASIC_PRINTER_PICTURE, 35, 70);
        // Clicks on tray 1's area and on the layout picture. The checks after Run expect the
        // source to stay automatic and the multiple-page value to stay 1.
        ClickPicture(hPage, IDC_BASIC_LAYOUT_PICTURE, 40, 6);
    });
    EXPECT_EQ(DMBIN_AUTO, Job().dm.dmDefaultSource);
    EXPECT_EQ(1, Priv().sMultiplePage);
}

// ---------------------------------------------------------------------------
// Paper

TEST_F(BasicPageTest, UserDefinedPaperFeedsFromTheAutomaticSourceToTheStandardTray)
{
    // Same scenario with and without the family print processor. Only the duplex outcome and the
    // Advanced page's duplex buttons differ between the two.
    for (BOOL bOwn : {TRUE, FALSE}) {
        SCOPED_TRACE(bOwn ? "own print processor" : "other print processor");
        TearDown();
        SetUp();
        m_pContext->bOwnPrintProcessor = bOwn;
        OpenAdvancedPage(PANEL_DUPLEX);
        // Starts with the duplex unit on plus the low bits 2, and the sorter as destination. Both
        // must change once a user-defined paper is chosen.
        Priv().wDuplexFlags = DUPLEX_ON | DUPLEX_UNIT | 2;
        Priv().sDestination = DEST_SORTER;
        Job().dm.dmDefaultSource = 1;
        Priv().wCustomUnit = CUSTOM_UNIT_MM;
        Priv().wCustomWidth = 1005;
        Priv().wCustomLength = 1500;
        Run([&](HWND, HWND hPage) {
            // Choosing the user-defined entry opens the size box. The script waits for it because
            // the selection was posted, not sent.
            SheetPostListEntry(GetDlgItem(hPage, IDC_BASIC_PAPER), SheetUserPaperEntry(hPage));
            HWND hBox = SheetWaitForBox(L"User Defined Size", kWaitMs);
            ASSERT_NE(nullptr, hBox);
            // A unit switch writes the job's fields; Cancel puts them back.
            PostMessageW(hBox, WM_COMMAND, MAKEWPARAM(IDC_USZ_INCH, BN_CLICKED), 0);
            // Switching to inches writes wCustomUnit at once. Cancel then restores millimetres,
            // and width 1005 survives, as the checks after Run show.
            SheetSettle(hBox);
            EXPECT_EQ(CUSTOM_UNIT_INCH, Priv().wCustomUnit);
            SheetAnswerBox(hBox, IDCANCEL, kWaitMs);
            SheetSettle(hPage);
            // User-defined paper disables the source controls and leaves the first-page list on
            // entry 0, automatic.
            for (int id : {IDC_BASIC_SOURCE_LABEL, IDC_BASIC_FIRST_PAGE_LABEL, IDC_BASIC_FIRST_PAGE,
                           IDC_BASIC_OTHER_PAGES_LABEL, IDC_BASIC_OTHER_PAGES})
                EXPECT_FALSE(Enabled(hPage, id)) << id;
            EXPECT_EQ(0, ComboSelection(hPage, IDC_BASIC_FIRST_PAGE));
            SheetSettle(hPage);
        });
        // The paper stays user-defined even though the box was cancelled. The source and
        // destination are forced to automatic and the standard tray.
        EXPECT_EQ(DMPAPER_USER, Job().dm.dmPaperSize);
        EXPECT_EQ(DMPAPER_USER, Priv().sDocumentPaper);
        EXPECT_EQ(CUSTOM_UNIT_MM, Priv().wCustomUnit);
        EXPECT_EQ(1005, Priv().wCustomWidth);
        EXPECT_EQ(DMBIN_AUTO, Job().dm.dmDefaultSource);
        EXPECT_EQ(DMBIN_AUTO, Priv().sOtherPagesSource);
        EXPECT_EQ(DEST_STANDARD_TRAY, Priv().sDestination);
        // The duplex unit cannot take it; manual duplex needs the family
        // print processor.
        EXPECT_EQ(bOwn ? (DUPLEX_ON | 2) : 2, Priv().wDuplexFlags);
        // The Advanced page is told to refresh its output paper. Its manual duplex button is
        // checked only with the own processor, its destination list is set to entry 0 through a
        // WM_COMMAND, and the Duplex panel is refreshed.
        EXPECT_TRUE(Priv().bPageRefresh & PAGEREFRESH_OUTPUT_PAPER);
        EXPECT_EQ(bOwn ? BST_CHECKED : BST_UNCHECKED, IsDlgButtonChecked(m_hAdvanced, IDC_DUP_MANUAL));
        EXPECT_EQ(bOwn ? BST_CHECKED : BST_UNCHECKED, IsDlgButtonChecked(m_hAdvanced, IDC_DUP_DUPLEX));
        EXPECT_EQ(0, ComboSelection(m_hAdvanced, IDC_DEST_LIST));
        EXPECT_NE(g_advanced.commands.end(),
                  std::find(g_advanced.commands.begin(), g_advanced.commands.end(), IDC_DEST_LIST));
        EXPECT_NE(g_advanced.refreshed.end(),
                  std::find(g_advanced.refreshed.begin(), g_advanced.refreshed.end(), WPARAM(PANEL_DUPLEX)));
    }
}

TEST_F(BasicPageTest, UserDefinedNameNamesTheEntryAndTheSummary)
{
    // Names are char16_t so they can be copied byte for byte into szCustomName. wchar_t is 2 bytes
    // on Windows, so the same buffer reads back as a wide string.
    struct Case {
        const char16_t* pszName;
        std::wstring summary;  // "" for: cut to fit, ending in "..."
    } cases[] = {
        {u"Label 7", L"Label 7"},
        {u"WWWWWWWWWWWWWWWW", L""},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        Job().dm.dmPaperSize = DMPAPER_USER;
        // Copies the terminator too: "Label 7" is 7 characters, so 8 units and 16 bytes.
        std::memcpy(Priv().szCustomName, c.pszName, (std::char_traits<char16_t>::length(c.pszName) + 1) * 2);
        std::wstring name(reinterpret_cast<const wchar_t*>(c.pszName));
        Run([&](HWND, HWND hPage) {
            const int iUser = SheetUserPaperEntry(hPage);
            // The list entry is the name followed by the user-defined label in parentheses.
            EXPECT_EQ(name + L" (" + ResString(IDS_PS_USER) + L")", ComboText(hPage, IDC_BASIC_PAPER, iUser));
            std::wstring summary = ItemText(hPage, IDC_BASIC_PAPER_TEXT);
            if (!c.summary.empty()) {
                EXPECT_EQ(c.summary, summary);
            } else {
                // A long name is cut for the summary and ends in "...". For example, a
                // 12-character summary would be the first 9 characters of the name followed by
                // "...".
                ASSERT_GT(summary.size(), 8u);
                EXPECT_LT(summary.size(), name.size());
                EXPECT_EQ(name.substr(0, summary.size() - 3) + L"...", summary);
            }
        });
    }
}

TEST_F(BasicPageTest, ScaledOnlyPaperGoesThroughTheFitDialog)
{
    // Choosing scaled-only paper opens the fit box. Its output list omits the three sizes this
    // model cannot output, leaving 11 of 14, and preselects the current output paper, 9.
    const std::wstring kFitTitle = L"Fit to Paper Size Setting";
    OpenAdvancedPage(PANEL_PAGE_SETTING);
    Job().dm.dmPaperSize = 9;
    Priv().sOutputPaper = 9;
    Priv().sMultiplePage = 2;
    Run([&](HWND, HWND hPage) {
        SheetPostListEntry(GetDlgItem(hPage, IDC_BASIC_PAPER), kPaperA3);
        HWND hBox = SheetWaitForBox(kFitTitle.c_str(), kWaitMs);
        ASSERT_NE(nullptr, hBox);
        // A3, Ledger and JIS B4 are no output paper of this model.
        EXPECT_EQ(int(sizeof(kPapers) / sizeof(kPapers[0])) - 3, ComboCount(hBox, IDC_FIT_PAPER));
        EXPECT_EQ(9, ComboData(hBox, IDC_FIT_PAPER, ComboSelection(hBox, IDC_FIT_PAPER)));
        SendDlgItemMessageW(hBox, IDC_FIT_PAPER, CB_SETCURSEL, 0, 0);  // Letter
        SheetAnswerBox(hBox, IDOK, kWaitMs);
        SheetSettle(hPage);
        EXPECT_EQ(ResString(IDS_FIT_TO), ItemText(hPage, IDC_BASIC_SCALING_TEXT));
        EXPECT_EQ(ResString(IDS_PAPER_LETTER), ItemText(hPage, IDC_BASIC_OUTPUT_TEXT));
        // Fitting resets the multiple-page list to entry 0 and the record to 1. The Advanced
        // page's fit button, output list and both summary texts follow the choice.
        EXPECT_EQ(0, ComboSelection(hPage, IDC_BASIC_MULTIPAGE));
    });
    EXPECT_EQ(8, Job().dm.dmPaperSize);
    EXPECT_EQ(SCALING_FIT, Priv().bScalingMode);
    EXPECT_EQ(1, Priv().sOutputPaper);
    EXPECT_EQ(1, Priv().sMultiplePage);
    EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(m_hAdvanced, IDC_PGS_SCALING_FIT));
    EXPECT_EQ(1, ComboData(m_hAdvanced, IDC_PGS_OUTPUT_PAPER, ComboSelection(m_hAdvanced, IDC_PGS_OUTPUT_PAPER)));
    EXPECT_EQ(ResString(IDS_PAPER_LETTER), ItemText(m_hAdvanced, IDC_PGS_OUTPUT_TEXT));
    EXPECT_EQ(ResString(IDS_PAPER_A3), ItemText(m_hAdvanced, IDC_PGS_DOCUMENT_TEXT));

    // Cancel keeps the paper; model code 2 takes the large sizes as output.
    TearDown();
    // Model code 2 lists all 14 papers. Cancel puts the paper list back on code 9 and leaves
    // scaling off.
    SetUp();
    Job().dm.dmPaperSize = 9;
    Priv().bModelCode = 2;
    Run([&](HWND, HWND hPage) {
        SheetPostListEntry(GetDlgItem(hPage, IDC_BASIC_PAPER), kPaperA3 + 1);  // Ledger
        HWND hBox = SheetWaitForBox(kFitTitle.c_str(), kWaitMs);
        ASSERT_NE(nullptr, hBox);
        EXPECT_EQ(int(sizeof(kPapers) / sizeof(kPapers[0])), ComboCount(hBox, IDC_FIT_PAPER));
        SheetAnswerBox(hBox, IDCANCEL, kWaitMs);
        SheetSettle(hPage);
        EXPECT_EQ(9, ComboData(hPage, IDC_BASIC_PAPER, ComboSelection(hPage, IDC_BASIC_PAPER)));
    });
    EXPECT_EQ(9, Job().dm.dmPaperSize);
    EXPECT_EQ(SCALING_OFF, Priv().bScalingMode);
}

// ---------------------------------------------------------------------------
// Multiple pages

TEST_F(BasicPageTest, MultiplePageEntriesFollowThePrintProcessor)
{
    // Both formats come from the resources, so expected entries match the page's own text; the
    // poster format takes the side twice.
    auto Nup = [](int n) {
        wchar_t sz[64];
        _snwprintf(sz, 64, ResString(IDS_MULTIPAGE_NUP_FORMAT).c_str(), n);
        return std::wstring(sz);
    };
    auto Poster = [](int side) {
        wchar_t sz[64];
        _snwprintf(sz, 64, ResString(IDS_MULTIPAGE_POSTER_FORMAT).c_str(), side, side);
        return std::wstring(sz);
    };
    const std::wstring kNormal = ResString(IDS_MULTIPAGE_NORMAL);

    // Own print processor: posters are offered, in description order.
    Job().dm.dmScale = 150;
    // The item data of entries 1 and 2 are compared as exact values. Choosing entry 1 (2 up)
    // enables the border list, stores 2 and sets poster tiles to 1.
    Run([&](HWND, HWND hPage) {
        std::vector<std::wstring> texts;
        for (int i = 0; i < ComboCount(hPage, IDC_BASIC_MULTIPAGE); ++i)
            texts.push_back(ComboText(hPage, IDC_BASIC_MULTIPAGE, i));
        EXPECT_EQ((std::vector<std::wstring>{kNormal, Nup(2), Poster(2), Poster(3), Nup(4)}), texts);
        EXPECT_EQ(LPARAM(0x10264), ComboData(hPage, IDC_BASIC_MULTIPAGE, 1));
        EXPECT_EQ(LPARAM(0x40064), ComboData(hPage, IDC_BASIC_MULTIPAGE, 2));
        EXPECT_FALSE(Enabled(hPage, IDC_BASIC_BORDER));
        ASSERT_TRUE(SheetChooseListEntry(GetDlgItem(hPage, IDC_BASIC_MULTIPAGE), 1));
        EXPECT_TRUE(Enabled(hPage, IDC_BASIC_BORDER));
        EXPECT_EQ(2, Priv().sMultiplePage);
        EXPECT_EQ(1, Priv().renderBlock.lPosterTiles);
        // Entry 3, the 3 x 3 poster, disables the border list again. After OK both fields hold -9
        // and the scale from the record, 150, is reset to 100.
        ASSERT_TRUE(SheetChooseListEntry(GetDlgItem(hPage, IDC_BASIC_MULTIPAGE), 3));
        EXPECT_FALSE(Enabled(hPage, IDC_BASIC_BORDER));
    });
    EXPECT_EQ(-9, Priv().sMultiplePage);
    EXPECT_EQ(-9, Priv().renderBlock.lPosterTiles);
    EXPECT_EQ(100, Job().dm.dmScale);

    // Otherwise no posters, and a poster of the record becomes one page.
    TearDown();
    // With another print processor the list drops both posters, leaving 3 entries. The record's -4
    // poster becomes 1, the list is disabled on entry 0, and lProcessorMode is 1.
    SetUp();
    m_pContext->bOwnPrintProcessor = FALSE;
    Priv().sMultiplePage = -4;
    Priv().renderBlock.lPosterTiles = -4;
    Run([&](HWND, HWND hPage) {
        EXPECT_EQ(3, ComboCount(hPage, IDC_BASIC_MULTIPAGE));
        EXPECT_EQ(Nup(4), ComboText(hPage, IDC_BASIC_MULTIPAGE, 2));
        EXPECT_FALSE(Enabled(hPage, IDC_BASIC_MULTIPAGE_LABEL));
        EXPECT_FALSE(Enabled(hPage, IDC_BASIC_MULTIPAGE));
        EXPECT_EQ(0, ComboSelection(hPage, IDC_BASIC_MULTIPAGE));
    });
    EXPECT_EQ(1, Priv().sMultiplePage);
    EXPECT_EQ(1, Priv().renderBlock.lPosterTiles);
    EXPECT_EQ(1, Priv().lProcessorMode);
}

TEST_F(BasicPageTest, MultiplePageWithScalingAsksFirst)
{
    // A multiple-page choice while free scaling is on asks first. Cancel returns the list to entry
    // 0 and keeps scaling; OK clears the scaling text.
    const std::wstring kTitle = ResString(IDS_MULTIPAGE_SETTING_TITLE);
    OpenAdvancedPage(PANEL_PAGE_SETTING);
    Priv().bScalingMode = SCALING_FREE;
    Priv().wScalePercent = 150;
    Job().dm.dmScale = 150;
    Run([&](HWND, HWND hPage) {
        SheetPostListEntry(GetDlgItem(hPage, IDC_BASIC_MULTIPAGE), 1);
        HWND hBox = SheetWaitForBox(kTitle.c_str(), kWaitMs);
        ASSERT_NE(nullptr, hBox);
        EXPECT_EQ(ResString(IDS_MULTIPAGE_SETTING_TEXT), SheetBoxText(hBox));
        SheetAnswerBox(hBox, IDCANCEL, kWaitMs);
        SheetSettle(hPage);
        EXPECT_EQ(0, ComboSelection(hPage, IDC_BASIC_MULTIPAGE));
        EXPECT_EQ(1, Priv().sMultiplePage);
        EXPECT_EQ(SCALING_FREE, Priv().bScalingMode);

        // The second try confirms. Scaling is turned off, the scale percent and dmScale both go to
        // 100, and the Advanced page gets the scaling-off command.
        SheetPostListEntry(GetDlgItem(hPage, IDC_BASIC_MULTIPAGE), 1);
        hBox = SheetWaitForBox(kTitle.c_str(), kWaitMs);
        ASSERT_NE(nullptr, hBox);
        SheetAnswerBox(hBox, IDOK, kWaitMs);
        SheetSettle(hPage);
        EXPECT_EQ(L"", ItemText(hPage, IDC_BASIC_SCALING_TEXT));
    });
    EXPECT_EQ(2, Priv().sMultiplePage);
    EXPECT_EQ(SCALING_OFF, Priv().bScalingMode);
    EXPECT_EQ(100, Priv().wScalePercent);
    EXPECT_EQ(100, Job().dm.dmScale);
    EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(m_hAdvanced, IDC_PGS_SCALING_OFF));
    EXPECT_NE(g_advanced.commands.end(),
              std::find(g_advanced.commands.begin(), g_advanced.commands.end(), IDC_PGS_SCALING_OFF));

    // A paper printed only fit to another gives way to that other paper.
    TearDown();
    // Code 8 printed fit to output 9: confirming 4 up replaces the document paper with the output
    // paper, 9, and turns scaling off.
    SetUp();
    Job().dm.dmPaperSize = 8;
    Priv().bScalingMode = SCALING_FIT;
    Priv().sOutputPaper = 9;
    Run([&](HWND, HWND hPage) {
        SheetPostListEntry(GetDlgItem(hPage, IDC_BASIC_MULTIPAGE), 4);
        HWND hBox = SheetWaitForBox(kTitle.c_str(), kWaitMs);
        ASSERT_NE(nullptr, hBox);
        SheetAnswerBox(hBox, IDOK, kWaitMs);
        SheetSettle(hPage);
        EXPECT_EQ(9, ComboData(hPage, IDC_BASIC_PAPER, ComboSelection(hPage, IDC_BASIC_PAPER)));
    });
    EXPECT_EQ(9, Job().dm.dmPaperSize);
    EXPECT_EQ(9, Priv().sDocumentPaper);
    EXPECT_EQ(4, Priv().sMultiplePage);
    EXPECT_EQ(SCALING_OFF, Priv().bScalingMode);
}

// ---------------------------------------------------------------------------
// Copies, collation, orientation, media

TEST_F(BasicPageTest, CopiesAreTypedOrSteppedFromOneTo999)
{
    // SheetTypeText is used where no box is expected; PostTyping is used where one is.
    Run([&](HWND, HWND hPage) {
        HWND hEdit = GetDlgItem(hPage, IDC_BASIC_COPIES);
        ASSERT_TRUE(SheetTypeText(hEdit, L"12"));
        EXPECT_EQ(12, Job().dm.dmCopies);
        EXPECT_EQ(12, SendDlgItemMessageW(hPage, IDC_BASIC_COPIES_SPIN, SPM_GETPOS, 0, 0));
        EXPECT_TRUE(Enabled(hPage, IDC_BASIC_COLLATE));

        // Zero is outside 1 to 999, so the range box opens and OK restores the last valid value,
        // 12, in both the edit and the record.
        PostTyping(hEdit, L"0");
        HWND hBox = SheetWaitForBox(L"Copies", kWaitMs);
        ASSERT_NE(nullptr, hBox);
        EXPECT_EQ(ResString(IDS_VALUE_OUT_OF_RANGE), SheetBoxText(hBox));
        SheetAnswerBox(hBox, IDOK, kWaitMs);
        SheetSettle(hPage);
        EXPECT_EQ(L"12", ItemText(hPage, IDC_BASIC_COPIES));
        EXPECT_EQ(12, Job().dm.dmCopies);

        // The edit takes three digits.
        ASSERT_TRUE(SheetTypeText(hEdit, L"1000"));
        // The fourth digit is refused, so "1000" leaves "100".
        EXPECT_EQ(L"100", ItemText(hPage, IDC_BASIC_COPIES));
        EXPECT_EQ(100, Job().dm.dmCopies);

        // The upper half of the spin control steps up.
        HWND hSpin = GetDlgItem(hPage, IDC_BASIC_COPIES_SPIN);
        // Down and up at (2,1) fall in the spin control's upper half, which steps 100 to 101. The
        // timeouts keep a stuck page from hanging the script.
        DWORD_PTR dw = 0;
        SendMessageTimeoutW(hSpin, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 1), SMTO_NORMAL, kWaitMs, &dw);
        SendMessageTimeoutW(hSpin, WM_LBUTTONUP, 0, MAKELPARAM(2, 1), SMTO_NORMAL, kWaitMs, &dw);
        EXPECT_EQ(L"101", ItemText(hPage, IDC_BASIC_COPIES));
    });
    EXPECT_EQ(101, Job().dm.dmCopies);
}

TEST_F(BasicPageTest, CollateOrientationAndMedia)
{
    // Collate is clicked on and then off. The first click sets three fields together, and the
    // checks after Run expect all three cleared again.
    OpenAdvancedPage(PANEL_PRINT_QUALITY);
    Job().dm.dmCopies = 2;
    Priv().bMcopMode = MCOP_PRINTER | MCOP_DERIVED;
    Run([&](HWND, HWND hPage) {
        ASSERT_TRUE(SheetClickButton(GetDlgItem(hPage, IDC_BASIC_COLLATE)));
        EXPECT_EQ(DMCOLLATE_TRUE, Job().dm.dmCollate);
        EXPECT_EQ(1, Priv().renderBlock.bCollateRequest);
        EXPECT_EQ(1, Priv().bCollateCopy);
        ASSERT_TRUE(SheetClickButton(GetDlgItem(hPage, IDC_BASIC_COLLATE)));

        ASSERT_TRUE(SheetClickButton(GetDlgItem(hPage, IDC_BASIC_LANDSCAPE)));
        int iThick = -1;
        for (int i = 0; i < ComboCount(hPage, IDC_BASIC_MEDIA); ++i) {
            if (ComboText(hPage, IDC_BASIC_MEDIA, i) == ResString(IDS_MEDIA_THICK))
                iThick = i;
        }
        ASSERT_TRUE(SheetChooseListEntry(GetDlgItem(hPage, IDC_BASIC_MEDIA), iThick));
    });
    EXPECT_EQ(DMCOLLATE_FALSE, Job().dm.dmCollate);
    EXPECT_EQ(0, Priv().renderBlock.bCollateRequest);
    EXPECT_EQ(0, Priv().bCollateCopy);
    // The printer no longer makes the copies; where copies need the family
    // print processor the confirmation derives that bit anew.
    EXPECT_EQ(g_build.bDriverCopiesNeedProcessor ? (MCOP_PRINTER | MCOP_DERIVED) : MCOP_PRINTER, Priv().bMcopMode);
    // Landscape orientation and Thick media (item data 2) are kept after OK.
    EXPECT_EQ(DMORIENT_LANDSCAPE, Job().dm.dmOrientation);
    EXPECT_EQ(2, Priv().sMediaType);
    // The duplex captions follow the landscape sheet, their access keys
    // neutralised while the Duplex panel is hidden.
    std::wstring top = ResString(IDS_FLIP_TOP_EDGE);
    // Inserts "&&~" right after the caption's first '&', so "Ab&c" becomes "Ab&&&~c". A caption
    // without '&' gets the marker at its start, because npos + 1 wraps to 0.
    top.insert(top.find(L'&') + 1, L"&&~");
    EXPECT_EQ(top, ItemText(m_hAdvanced, IDC_DUP_TYPE_FIRST));
}

TEST_F(BasicPageTest, CollateOfferedAsTheBuildAllows)
{
    struct Case {
        BOOL bOwn;
        BYTE bMcop;
        bool bShownInB;  // build A always offers it
    } cases[] = {
        {TRUE, 0, true},
        {FALSE, 0, false},
        {FALSE, MCOP_PRINTER, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "own " << c.bOwn << " mcop " << int(c.bMcop));
        TearDown();
        SetUp();
        m_pContext->bOwnPrintProcessor = c.bOwn;
        Priv().bMcopMode = c.bMcop;
        Priv().bCollateField = 0;  // the driver's own request counts
        Priv().renderBlock.bCollateRequest = 1;
        Job().dm.dmCopies = 2;
        // When copies do not need the family processor, collate is always shown. Otherwise
        // bShownInB decides.
        bool bShown = !g_build.bDriverCopiesNeedProcessor || c.bShownInB;
        Run([&](HWND, HWND hPage) {
            EXPECT_EQ(bShown, IsWindowVisible(GetDlgItem(hPage, IDC_BASIC_COLLATE)) != FALSE);
            EXPECT_EQ(bShown ? BST_CHECKED : BST_UNCHECKED, IsDlgButtonChecked(hPage, IDC_BASIC_COLLATE));
        });
        // After OK the three collate fields follow whether the box was shown and checked.
        EXPECT_EQ(bShown ? 1 : 0, Priv().renderBlock.bCollateRequest);
        EXPECT_EQ(bShown ? 1 : 0, Priv().bCollateCopy);
        EXPECT_EQ(bShown ? DMCOLLATE_TRUE : DMCOLLATE_FALSE, Job().dm.dmCollate);
    }
}

// ---------------------------------------------------------------------------
// Paper sources

TEST_F(BasicPageTest, SourceListsOfferTheLowerTrayWhereTheModelHasIt)
{
    struct Case {
        BYTE bModelCode;
        WORD wInstalled;
        std::vector<LPARAM> bins;
    } cases[] = {
        {0, 0, {7, 1, 256, 258, 4}},
        {0, INSTALLED_LOWER_TRAY, {7, 1, 2, 256, 258, 4}},
        {2, 0, {7, 1, 2, 256, 258, 4}},
    };
    for (const Case& c : cases) {
        // Traces model * 100 + options; for example, model 2 with no options shows 200.
        SCOPED_TRACE(int(c.bModelCode) * 100 + c.wInstalled);
        TearDown();
        SetUp();
        Priv().bModelCode = c.bModelCode;
        Priv().wInstalledOptions = c.wInstalled;
        Run([&](HWND, HWND hPage) {
            for (int id : {IDC_BASIC_FIRST_PAGE, IDC_BASIC_OTHER_PAGES}) {
                std::vector<LPARAM> bins;
                for (int i = 0; i < ComboCount(hPage, id); ++i)
                    bins.push_back(ComboData(hPage, id, i));
                // Both source lists carry the same bins. Bin 2 appears only with the lower tray
                // option or model code 2.
                EXPECT_EQ(c.bins, bins) << id;
            }
            EXPECT_EQ(ResString(IDS_SOURCE_AUTO_SELECT), ComboText(hPage, IDC_BASIC_FIRST_PAGE, 0));
            EXPECT_EQ(ResString(IDS_SOURCE_SAME_AS_FIRST), ComboText(hPage, IDC_BASIC_OTHER_PAGES, 0));
        });
    }
}

TEST_F(BasicPageTest, SourcesSetDiffersAndTheManualFeedRequest)
{
    struct Case {
        BYTE bModelCode;
        LPARAM lFirst, lOther;
        BYTE bDiffers;
        int16_t sDestination;
        BOOL bManualFeed;
    } cases[] = {
        {2, 258, 7, 0, DEST_STANDARD_TRAY, TRUE},
        {2, 4, 4, 0, DEST_STANDARD_TRAY, TRUE},
        {0, 258, 1, 1, DEST_SORTER, FALSE},
        {2, 1, 256, 1, DEST_SORTER, FALSE},
    };
    for (const Case& c : cases) {
        // Traces first * 1000 + other; for example, 258 and 1 show as 258001.
        SCOPED_TRACE(int(c.lFirst) * 1000 + int(c.lOther));
        TearDown();
        SetUp();
        Priv().bModelCode = c.bModelCode;
        Priv().sDestination = DEST_SORTER;
        Run([&](HWND, HWND hPage) {
            ASSERT_TRUE(SheetChooseListEntry(GetDlgItem(hPage, IDC_BASIC_FIRST_PAGE),
                                             ComboFindIndex(hPage, IDC_BASIC_FIRST_PAGE, c.lFirst)));
            // An automatic other-pages source needs no choice, because entry 0 of that list is
            // already selected.
            if (c.lOther != DMBIN_AUTO) {
                ASSERT_TRUE(SheetChooseListEntry(GetDlgItem(hPage, IDC_BASIC_OTHER_PAGES),
                                                 ComboFindIndex(hPage, IDC_BASIC_OTHER_PAGES, c.lOther)));
            }
        });
        // Equal bins, or an automatic other-pages source, keep bSourceDiffers at 0. The first two
        // cases also move the destination to the standard tray and request a manual feed refresh.
        EXPECT_EQ(c.lFirst, Job().dm.dmDefaultSource);
        EXPECT_EQ(c.lFirst, Priv().sFirstPageSource);
        EXPECT_EQ(c.lOther, Priv().sOtherPagesSource);
        EXPECT_EQ(c.bDiffers, Priv().bSourceDiffers);
        EXPECT_EQ(c.sDestination, Priv().sDestination);
        EXPECT_EQ(c.bManualFeed, (Priv().bPageRefresh & PAGEREFRESH_MANUAL_FEED) != 0);
    }
}

// ---------------------------------------------------------------------------
// The clickable pictures

TEST(BasicPageRules, PrinterPictureChoosesTheBinOfTheArea)
{
    // Each point is tested as a click (last argument FALSE) and as a hover (TRUE). They differ
    // only for model 2 at kQ5 without option 0x0008, where a click gives DMBIN_MANUAL and a hover
    // gives 0.
    PictureGeometry g;
    ReadPictureGeometry(&g_geometry, sizeof(g_geometry), &g);
    const POINT kQ0 = {35, 70}, kQ1 = {35, 90}, kQ2 = {80, 65}, kQ3 = {80, 76}, kQ4 = {80, 90};
    const POINT kQ5 = {90, 50}, kBesideQ5 = {110, 50}, kNowhere = {5, 5};
    struct Case {
        BYTE bModel;
        WORD wOptions;
        POINT pt;
        int iClick, iHover;
    } cases[] = {
        {0, 0, kQ5, DMBIN_MANUAL, DMBIN_MANUAL},  // no multipurpose tray: manual feed
        {97, 0, kQ5, BIN_MPTRAY, BIN_MPTRAY},
        {0, 0, kBesideQ5, 0, 0},  // right of the slanted right edge
        {0, 0, kQ0, DMBIN_UPPER, DMBIN_UPPER},
        {0, 0, kQ1, 0, 0},
        {0, 0x0001, kQ1, DMBIN_LOWER, DMBIN_LOWER},
        {0, 0x0007, kQ2, 0, 0},
        {0, 0, kNowhere, 0, 0},
        {1, 0, kQ5, BIN_MPTRAY, BIN_MPTRAY},
        {1, 0x0002, kQ2, BIN_TRAY3, BIN_TRAY3},
        {1, 0x0001, kQ2, 0, 0},
        {1, 0x0004, kQ3, BIN_TRAY4, BIN_TRAY4},
        {2, 0, kQ1, DMBIN_LOWER, DMBIN_LOWER},
        {2, 0x0004, kQ2, BIN_TRAY3, BIN_TRAY3},
        {2, 0x0002, kQ4, BIN_TRAY3, BIN_TRAY3},
        {2, 0x0002, kQ3, BIN_TRAY4, BIN_TRAY4},
        {2, 0, kQ5, DMBIN_MANUAL, 0},  // the general rows still choose; no hand without the tray option
        {2, 0x0008, kQ5, BIN_MPTRAY, BIN_MPTRAY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "model " << int(c.bModel) << " options " << c.wOptions << " at "
                                        << c.pt.x << "," << c.pt.y);
        // The same point maps by model and options. For example, kQ2 is tray 3 for model 1 with
        // 0x0002 but nothing with 0x0001.
        EXPECT_EQ(c.iClick, PrinterPictureBin(&g, c.bModel, c.wOptions, c.pt, FALSE));
        EXPECT_EQ(c.iHover, PrinterPictureBin(&g, c.bModel, c.wOptions, c.pt, TRUE));
    }
}

TEST(BasicPageRules, GeometryIsReadOnlyAsFarAsItGoes)
{
    PictureGeometry g;
    const POINT kQ0 = {35, 70}, kQ5 = {90, 50};
    // The size and the first area only: the others never match.
    ReadPictureGeometry(&g_geometry, 8 + sizeof(ModelArea), &g);
    EXPECT_TRUE(g.bHasSize);
    EXPECT_EQ(DMBIN_UPPER, PrinterPictureBin(&g, 0, 0, kQ0, FALSE));
    EXPECT_EQ(0, PrinterPictureBin(&g, 97, 0, kQ5, FALSE));
    // Cut inside an area: that area is not taken.
    ReadPictureGeometry(&g_geometry, 8 + sizeof(ModelArea) - 1, &g);
    EXPECT_EQ(0, PrinterPictureBin(&g, 0, 0, kQ0, FALSE));
    ReadPictureGeometry(&g_geometry, 7, &g);
    EXPECT_FALSE(g.bHasSize);
    ReadPictureGeometry(nullptr, 200, &g);
    EXPECT_FALSE(g.bHasSize);
    // Sizes and corners no picture has.
    ModelPictureGeometry bad = g_geometry;
    // A negative width and a corner at the LONG maximum make the reader reject the size and area
    // 0.
    bad.lWidth = -5;
    bad.areas[0].bottomRight.lX = 0x7FFFFFFF;
    ReadPictureGeometry(&bad, sizeof(bad), &g);
    EXPECT_FALSE(g.bHasSize);
    EXPECT_EQ(0, PrinterPictureBin(&g, 0, 0, kQ0, FALSE));
}

TEST_F(BasicPageTest, PicturesAreShortcutsToSourceAndLayout)
{
    // Hovering over tray 1 takes the mouse capture. Moving over the lower tray, which is not
    // installed with the default options, releases it.
    Run([&](HWND, HWND hPage) {
        DWORD_PTR dw = 0;
        SendMessageTimeoutW(hPage, WM_MOUSEMOVE, 0, PagePoint(hPage, IDC_BASIC_PRINTER_PICTURE, 35, 70), SMTO_NORMAL,
                            kWaitMs, &dw);
        SheetSettle(hPage);
        EXPECT_EQ(hPage, CaptureOf(hPage));
        SendMessageTimeoutW(hPage, WM_MOUSEMOVE, 0, PagePoint(hPage, IDC_BASIC_PRINTER_PICTURE, 35, 90), SMTO_NORMAL,
                            kWaitMs, &dw);
        SheetSettle(hPage);
        EXPECT_EQ(nullptr, CaptureOf(hPage));  // the lower tray is not installed

        ClickPicture(hPage, IDC_BASIC_PRINTER_PICTURE, 35, 70);
        // A click selects the bin in the first-page list and moves the focus there.
        EXPECT_EQ(DMBIN_UPPER, ComboData(hPage, IDC_BASIC_FIRST_PAGE, ComboSelection(hPage, IDC_BASIC_FIRST_PAGE)));
        EXPECT_EQ(GetDlgItem(hPage, IDC_BASIC_FIRST_PAGE), GetFocusOf(hPage));

        ClickPicture(hPage, IDC_BASIC_LAYOUT_PICTURE, 40, 6);  // inside the portrait sheet only
        EXPECT_EQ(1, ComboSelection(hPage, IDC_BASIC_MULTIPAGE));
    });
    EXPECT_EQ(DMBIN_UPPER, Job().dm.dmDefaultSource);
    EXPECT_EQ(2, Priv().sMultiplePage);

    // A landscape page shows the landscape sheet; a user-defined paper takes
    // no source from the picture.
    TearDown();
    // In landscape the point (40,6) misses the sheet, and user-defined paper ignores the printer
    // picture, so neither setting changes.
    SetUp();
    Job().dm.dmOrientation = DMORIENT_LANDSCAPE;
    Job().dm.dmPaperSize = DMPAPER_USER;
    Run([&](HWND, HWND hPage) {
        ClickPicture(hPage, IDC_BASIC_LAYOUT_PICTURE, 40, 6);
        ClickPicture(hPage, IDC_BASIC_PRINTER_PICTURE, 35, 70);
    });
    EXPECT_EQ(1, Priv().sMultiplePage);
    EXPECT_EQ(DMBIN_AUTO, Job().dm.dmDefaultSource);

    // Without the model's geometry the picture keeps its place and size.
    TearDown();
    // Without model data the picture keeps its template rectangle of 144 x 135 dialog units at
    // (7,62), mapped here to pixels.
    SetUp();
    m_pContext->sheet.pModelData = nullptr;
    m_pContext->sheet.cbModelData = 0;
    Run([&](HWND, HWND hPage) {
        // Dialog units mapped with the page's own font, so the result matches the control's
        // placement.
        RECT rcTemplate = {7, 62, 7 + 144, 62 + 135};
        MapDialogRect(hPage, &rcTemplate);
        RECT rc;
        GetWindowRect(GetDlgItem(hPage, IDC_BASIC_PRINTER_PICTURE), &rc);
        MapWindowPoints(nullptr, hPage, reinterpret_cast<POINT*>(&rc), 2);
        EXPECT_TRUE(EqualRect(&rcTemplate, &rc));
        ClickPicture(hPage, IDC_BASIC_PRINTER_PICTURE, 35, 70);
    });
    EXPECT_EQ(DMBIN_AUTO, Job().dm.dmDefaultSource);
}

// ---------------------------------------------------------------------------
// Default and the other pages' requests

TEST_F(BasicPageTest, DefaultRestoresThePage)
{
    // Starts on the paper Default will not choose: code 1 where the locale uses A4, so Default
    // must move the paper to 9, and the reverse elsewhere.
    Job().dm.dmPaperSize = UseA4ByLocale() ? 1 : 9;
    Job().dm.dmOrientation = DMORIENT_LANDSCAPE;
    Job().dm.dmCopies = 5;
    Job().dm.dmCollate = DMCOLLATE_TRUE;
    Priv().sMediaType = 2;
    Priv().sMultiplePage = 4;
    Priv().renderBlock.bBorderLine = 2;
    Job().dm.dmDefaultSource = 1;
    Priv().sOtherPagesSource = 258;
    Priv().bSourceDiffers = 1;
    Run([&](HWND, HWND hPage) {
        ASSERT_TRUE(SheetClickButton(GetDlgItem(hPage, IDC_PAGE_DEFAULT)));
        EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(hPage, IDC_BASIC_PORTRAIT));
        EXPECT_EQ(BST_UNCHECKED, IsDlgButtonChecked(hPage, IDC_BASIC_COLLATE));
        EXPECT_FALSE(Enabled(hPage, IDC_BASIC_COLLATE));
        EXPECT_FALSE(Enabled(hPage, IDC_BASIC_BORDER));
        EXPECT_EQ(L"1", ItemText(hPage, IDC_BASIC_COPIES));
        EXPECT_EQ(0, ComboSelection(hPage, IDC_BASIC_MULTIPAGE));
        EXPECT_EQ(0, ComboSelection(hPage, IDC_BASIC_FIRST_PAGE));
        EXPECT_EQ(0, ComboData(hPage, IDC_BASIC_MEDIA, ComboSelection(hPage, IDC_BASIC_MEDIA)));
    });
    EXPECT_EQ(UseA4ByLocale() ? 9 : 1, Job().dm.dmPaperSize);
    EXPECT_EQ(DMORIENT_PORTRAIT, Job().dm.dmOrientation);
    EXPECT_EQ(1, Job().dm.dmCopies);
    EXPECT_EQ(DMCOLLATE_FALSE, Job().dm.dmCollate);
    EXPECT_EQ(0, Priv().sMediaType);  // the description's default, Regular
    EXPECT_EQ(1, Priv().sMultiplePage);
    EXPECT_EQ(1, Priv().renderBlock.lPosterTiles);
    EXPECT_EQ(1, Priv().renderBlock.bBorderLine);
    EXPECT_EQ(DMBIN_AUTO, Job().dm.dmDefaultSource);
    EXPECT_EQ(DMBIN_AUTO, Priv().sOtherPagesSource);
    EXPECT_EQ(0, Priv().bSourceDiffers);
}

TEST_F(BasicPageTest, BecomingActiveActsOnTheRefreshRequests)
{
    Run(
        [&](HWND hSheet, HWND hPage) {
            // Counted while the lower tray is not installed, so the refresh must add exactly one
            // source.
            int cSources = ComboCount(hPage, IDC_BASIC_FIRST_PAGE);
            ASSERT_TRUE(SheetSelectPage(hSheet, 1));
            // What another page changes while this one is hidden.
            Priv().wInstalledOptions |= INSTALLED_LOWER_TRAY;
            // Changed while page 1 is shown. Selecting page 0 again applies the sources, summary
            // and output refresh bits: one more source and "Scaling 150 %".
            Priv().bScalingMode = SCALING_FREE;
            Priv().wScalePercent = 150;
            Priv().bPageRefresh |= PAGEREFRESH_SOURCES | PAGEREFRESH_SUMMARY | PAGEREFRESH_OUTPUT_PAPER;
            ASSERT_TRUE(SheetSelectPage(hSheet, 0));
            EXPECT_EQ(cSources + 1, ComboCount(hPage, IDC_BASIC_FIRST_PAGE));
            EXPECT_EQ(ResString(IDS_SCALING) + L" 150 %", ItemText(hPage, IDC_BASIC_SCALING_TEXT));
        },
        true, true);
    // Becoming active clears the bits this page acts on and leaves PAGEREFRESH_OUTPUT_PAPER set.
    EXPECT_EQ(PAGEREFRESH_OUTPUT_PAPER, Priv().bPageRefresh);  // the Advanced page's bit stays
}

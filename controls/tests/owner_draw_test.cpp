// The pages' owner-draw handler against the built driver, its resource
// library and the sample model library (loaded as data files, set as the
// product sets its module values): which picture each control shows for the
// settings, the two paper boxes it places, and that it keeps the settings and
// the process's drawing objects as they were.
#include <windows.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/test_paths.h"

#include "controls/preview.h"
#include "core/module.h"
#include "controls/owner_draw.h"
#include "ppd/lookups.h"
#include "res/bitmap_ids.h"
#include "res/dialog_ids.h"

namespace {

// Loads as a data file only, so the library's resources can be read but none of its code runs; the
// path comes from TestBinPath.
HMODULE LoadDataFile(const wchar_t* pszName)
{
    return LoadLibraryExW(TestBinPath(pszName).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
}

// The three built libraries and the printer description parsed from the sample PPD, shared by
// every test.
struct Libraries {
    HMODULE hOwn, hRes, hModel;
    PrinterDescription* pDescription;
};

const Libraries& Libs()
{
    // A function-local static, so the libraries are loaded and the description is built once, on
    // first use, and never released. Any load that fails leaves a null handle, and a failed path
    // lookup leaves pDescription null; SetUp checks both before any test runs.
    static Libraries s_libs = [] {
        Libraries libs;
        libs.hOwn = LoadDataFile(L"VLN7U03A.DLL");
        libs.hRes = LoadDataFile(L"VLN7L03A.DLL");
        libs.hModel = LoadDataFile(L"VLN7653A.DLL");
        wchar_t szPath[MAX_PATH];
        // The path is resolved into szPath first; BuildDescriptionFromFile is only called when
        // AbsoluteTestPath succeeds.
        libs.pDescription = AbsoluteTestPath(L"../../data/VLN700K.PPD", szPath, MAX_PATH)
                                ? BuildDescriptionFromFile(reinterpret_cast<const char16_t*>(szPath))
                                : nullptr;
        return libs;
    }();
    return s_libs;
}

// A context as a sheet holds it: model library loaded, Basic page settings.
std::unique_ptr<PrinterContext> MakeContext()
{
    std::unique_ptr<PrinterContext> p(new PrinterContext());
    // The whole context is zeroed first, so every field not set below starts as zero or null.
    std::memset(p.get(), 0, sizeof(PrinterContext));
    // Both self pointers name the object itself; FramesAndIconButtons shows DrawPageItem returning
    // FALSE once pSelf is null.
    p->pSelf = p->pSelfEnd = p.get();
    p->hResModule = Libs().hRes;
    p->sheet.hModelModule = Libs().hModel;
    p->pDescription = Libs().pDescription;
    JobSettings& js = p->jobSettings;
    js.dm.dmFields = DM_PAPERSIZE | DM_ORIENTATION;
    js.dm.dmPaperSize = DMPAPER_LETTER;
    js.dm.dmOrientation = 1;
    js.dm.dmCopies = 1;
    js.dm.dmDefaultSource = 7;
    js.dm.dmPrintQuality = 600;
    js.priv.sMultiplePage = 1;
    js.priv.wScalePercent = 100;
    js.priv.bModelCode = 101;
    // The identity mapping makes panel button i show panel kind i. Tests that need another kind
    // overwrite a single entry.
    for (WORD i = 0; i < PANEL_TABLE_SIZE; i++)
        p->pages.advanced.awPanelKinds[i] = i;
    p->pages.advanced.wPanelCount = 5;
    return p;
}

// A 32-bit top-down DIB section in a memory DC, filled with one colour.
struct Canvas {
    HDC hdc;
    HBITMAP hBitmap;
    HGDIOBJ hOld;
    DWORD* pPixels;
    int cx, cy;
    Canvas(int cxIn, int cyIn, COLORREF crFill) : cx(cxIn), cy(cyIn)
    {
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bmi.bmiHeader.biWidth = cx;
        // A negative height makes the DIB top-down, so row y starts at pPixels[y * cx] and At can
        // index y * cx + x directly.
        bmi.bmiHeader.biHeight = -cy;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        void* pBits = nullptr;
        hBitmap = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
        pPixels = static_cast<DWORD*>(pBits);
        hdc = CreateCompatibleDC(nullptr);
        hOld = SelectObject(hdc, hBitmap);
        // A failed bitmap or DC leaves pPixels null; the fill below and Pixels then do nothing,
        // and At reads zero, which is black.
        if (!hBitmap || !hdc)
            pPixels = nullptr;
        for (int i = 0; pPixels && i < cx * cy; i++)
            pPixels[i] = (GetRValue(crFill) << 16) | (GetGValue(crFill) << 8) | GetBValue(crFill);
    }
    ~Canvas()
    {
        // The original object is selected back in before the DC is deleted, because a bitmap
        // cannot be deleted while it is still selected into a DC.
        SelectObject(hdc, hOld);
        DeleteDC(hdc);
        DeleteObject(hBitmap);
    }
    // Empty when the canvas could not be made.
    std::vector<DWORD> Pixels() const
    {
        // GDI may batch drawing calls, so they are flushed before the pixel memory is read
        // directly.
        GdiFlush();
        if (!pPixels)
            return {};
        return std::vector<DWORD>(pPixels, pPixels + cx * cy);
    }
    COLORREF At(int x, int y) const
    {
        GdiFlush();
        DWORD d = pPixels ? pPixels[y * cx + x] : 0;
        // Undoes the swap made in the constructor, so the result compares directly with
        // GetSysColor and RGB values.
        return RGB((d >> 16) & 0xFF, (d >> 8) & 0xFF, d & 0xFF);
    }
};

const COLORREF kGreen = RGB(0, 255, 0);
// Every picture item is 140 by 140 pixels unless a test passes its own size.
const int kItemSize = 140;

DRAWITEMSTRUCT ItemFor(UINT uId, HDC hdc, int cx = kItemSize, int cy = kItemSize)
{
    DRAWITEMSTRUCT dis = {};
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = uId;
    dis.itemAction = ODA_DRAWENTIRE;
    // Items are disabled unless a test clears itemState, as the icon button test does to draw a
    // normal button.
    dis.itemState = ODS_DISABLED;
    dis.hDC = hdc;
    dis.rcItem = {0, 0, cx, cy};
    return dis;
}

// The item drawn by the handler, over a colour the handler must cover.
std::vector<DWORD> DrawnItem(PrinterContext* pContext, UINT uId, HWND hDlg = nullptr)
{
    // The green fill is never the button face. Any pixel the handler leaves unpainted therefore
    // stays green and makes the comparison with ExpectedItem fail.
    Canvas canvas(kItemSize, kItemSize, kGreen);
    DRAWITEMSTRUCT dis = ItemFor(uId, canvas.hdc);
    EXPECT_TRUE(DrawPageItem(hDlg, &dis, pContext)) << "control " << uId;
    return canvas.Pixels();
}

// One picture layer: a bitmap id of a library, with its transparent key.
struct Layer {
    HMODULE hModule;
    WORD wId;
    COLORREF crKey;
};

// What the item should look like: the button face and the layers at the
// item's corner.
std::vector<DWORD> ExpectedItem(const std::vector<Layer>& layers)
{
    // Layers are drawn in list order at the item's top-left corner, so later layers cover earlier
    // ones. An empty list leaves the plain button face, which is what the handler must paint when
    // it shows no picture.
    Canvas canvas(kItemSize, kItemSize, GetSysColor(COLOR_BTNFACE));
    for (const Layer& layer : layers) {
        HBITMAP h = static_cast<HBITMAP>(LoadImageW(layer.hModule, MAKEINTRESOURCEW(layer.wId), IMAGE_BITMAP, 0, 0, 0));
        // A missing resource is reported here, but the layer is still passed on so the remaining
        // layers are drawn.
        EXPECT_TRUE(h) << "picture " << layer.wId << " is missing";
        DrawTransparentBitmap(canvas.hdc, h, 0, 0, layer.crKey, TRUE);
        DeleteObject(h);
    }
    return canvas.Pixels();
}

class PageDrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An ASSERT in SetUp ends the test before its body, so no test runs with a null library or
        // description.
        ASSERT_TRUE(Libs().hOwn && Libs().hRes && Libs().hModel) << "built libraries not found (DRV_TEST_BIN)";
        ASSERT_TRUE(Libs().pDescription);
        // The handler reads these module globals rather than the context, so they are set before
        // any drawing.
        g_hModule = Libs().hOwn;
        g_hResModule = Libs().hRes;
        // A hidden popup STATIC window stands in for the page's dialog and is the parent of every
        // control added with AddControl.
        m_hDlg = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(m_hDlg);
    }
    void TearDown() override { DestroyWindow(m_hDlg); }

    HWND AddControl(int iId, int x, int y, int cx, int cy, const wchar_t* pszClass = L"BUTTON",
                    DWORD dwStyle = BS_OWNERDRAW)
    {
        // The control id travels in the HMENU argument, which is how GetDlgItem and the handler
        // find the child later.
        return CreateWindowExW(0, pszClass, L"", WS_CHILD | dwStyle, x, y, cx, cy, m_hDlg,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(iId)), nullptr, nullptr);
    }
    RECT ControlRect(int iId)
    {
        RECT rc = {};
        GetWindowRect(GetDlgItem(m_hDlg, iId), &rc);
        // The window rectangle is in screen coordinates; mapping its two corners as two POINTs
        // gives the rectangle in the dialog's client coordinates, which is where the handler
        // places boxes.
        MapWindowPoints(nullptr, m_hDlg, reinterpret_cast<POINT*>(&rc), 2);
        return rc;
    }

    HWND m_hDlg = nullptr;
};

TEST_F(PageDrawTest, PictureForTheSettings)
{
    const Libraries& l = Libs();
    // All but the About logo use this transparent key; the logo case uses PICTURE_KEY_LOGO
    // instead.
    const COLORREF M = PICTURE_KEY;
    struct Case {
        const char* pszWhat;
        UINT uId;
        std::function<void(PrinterContext*)> setUp;
        std::vector<Layer> layers;
    } const aCases[] = {
        {"free scaling 100 %: full page", 166, [](PrinterContext* p) { p->jobSettings.priv.bScalingMode = 2; },
         {{l.hOwn, IDB_FULL_PAGE_PORTRAIT, M}}},
        {"free scaling 101 %: first enlarged", 166,
         [](PrinterContext* p) {
             p->jobSettings.priv.bScalingMode = 2;
             p->jobSettings.priv.wScalePercent = 101;
         },
         {{l.hOwn, IDB_ENLARGED_FIRST, M}}},
        {"free scaling 24 %: pages per sheet", 166,
         [](PrinterContext* p) {
             p->jobSettings.priv.bScalingMode = 2;
             p->jobSettings.priv.wScalePercent = 24;
             p->jobSettings.priv.sMultiplePage = 4;
         },
         {{l.hOwn, IDB_PAGES_PORTRAIT_FIRST + 2, M}}},
        {"landscape 2 x 2 poster", 166,
         [](PrinterContext* p) {
             p->jobSettings.dm.dmOrientation = 2;
             p->jobSettings.priv.sMultiplePage = -4;
         },
         {{l.hOwn, IDB_POSTER_LANDSCAPE_FIRST, M}}},
        {"one copy: nothing", 167, [](PrinterContext*) {}, {}},
        {"collated copies", 167,
         [](PrinterContext* p) {
             p->jobSettings.dm.dmCopies = 3;
             p->jobSettings.dm.dmCollate = 1;
         },
         {{l.hOwn, IDB_COPIES_COLLATED, M}}},
        {"printer, lower tray chosen and installed", 168,
         [](PrinterContext* p) {
             p->jobSettings.priv.wInstalledOptions = 0x0001;
             p->jobSettings.dm.dmDefaultSource = 2;
         },
         {{l.hModel, IDB_PRINTER, M}, {l.hModel, IDB_PRINTER_LOWER_TRAY, M}, {l.hModel, IDB_PRINTER_LOWER_TRAY_MARK, M}}},
        {"printer without model library: the driver's copy", 168,
         [](PrinterContext* p) {
             p->sheet.hModelModule = nullptr;
             p->jobSettings.dm.dmDefaultSource = 258;
         },
         {{l.hOwn, IDB_PRINTER, M}, {l.hOwn, IDB_PRINTER_MANUAL_MARK, M}}},
        {"Accessories picture: no source mark", 431, [](PrinterContext* p) { p->jobSettings.dm.dmDefaultSource = 1; },
         {{l.hModel, IDB_PRINTER, M}}},
        {"model 1's destination picture is not in the driver: nothing", 408,
         [](PrinterContext* p) {
             // The page handle and current panel are set so the handler sees that panel showing.
             // With model code 1 it must still draw nothing, because the destination picture is
             // not in the driver.
             p->jobSettings.priv.bModelCode = 1;
             p->pages.advanced.hPage = p->hWndOwner;
             p->pages.advanced.wCurrentPanel = PANEL_DESTINATION;
         },
         {}},
        {"600 dpi with toner save", 234, [](PrinterContext* p) { p->jobSettings.priv.sTonerSave = 1; },
         {{l.hOwn, IDB_RESOLUTION_600_TONER_SAVE, M}}},
        {"2-up portrait duplex: landscape picture", 257,
         [](PrinterContext* p) {
             p->jobSettings.priv.sMultiplePage = 2;
             p->jobSettings.priv.wDuplexFlags = 0x0101;
             p->pages.advanced.hPage = p->hWndOwner;
             p->pages.advanced.wCurrentPanel = PANEL_DUPLEX;
         },
         {{l.hOwn, IDB_DUPLEX_LANDSCAPE_FIRST + 1, M}}},
        {"duplex picture while another panel shows: nothing", 257,
         [](PrinterContext* p) {
             // The page is current, but PANEL_PRINT_QUALITY is showing rather than the duplex
             // panel, so the duplex picture must stay blank.
             p->pages.advanced.hPage = p->hWndOwner;
             p->pages.advanced.wCurrentPanel = PANEL_PRINT_QUALITY;
         },
         {}},
        {"information mark", 380, [](PrinterContext*) {}, {{l.hOwn, IDB_INFORMATION, M}}},
        {"About logo, keyed on light grey", 530, [](PrinterContext*) {},
         {{l.hOwn, IDB_LOGO_ABOUT, PICTURE_KEY_LOGO}}},
        {"no About logo for model codes from 176", 530, [](PrinterContext* p) { p->jobSettings.priv.bModelCode = 176; },
         {}},
    };
    for (const Case& c : aCases) {
        // Each case gets a fresh context, so no setup leaks from one case into the next.
        std::unique_ptr<PrinterContext> p = MakeContext();
        p->hWndOwner = m_hDlg;
        c.setUp(p.get());
        // A copy taken after setUp, so the memcmp below catches any write the handler makes to the
        // job settings while drawing.
        const JobSettings before = p->jobSettings;
        // ExpectedItem is built first, then compared pixel for pixel with what the handler drew
        // over green.
        EXPECT_TRUE(ExpectedItem(c.layers) == DrawnItem(p.get(), c.uId)) << c.pszWhat;
        EXPECT_EQ(0, std::memcmp(&before, &p->jobSettings, sizeof(JobSettings))) << c.pszWhat << ": settings changed";
    }
}

TEST_F(PageDrawTest, FramesAndIconButtons)
{
    std::unique_ptr<PrinterContext> p = MakeContext();
    // The Basic page's separator: the etched line.
    Canvas canvas(20, 4, kGreen);
    DRAWITEMSTRUCT dis = ItemFor(IDC_BASIC_SEPARATOR, canvas.hdc, 20, 4);
    EXPECT_TRUE(DrawPageItem(m_hDlg, &dis, p.get()));
    // The 4-row separator must show shadow on row 0, highlight on row 1 and face on row 2, sampled
    // at the middle column.
    EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), canvas.At(10, 0));
    EXPECT_EQ(GetSysColor(COLOR_BTNHIGHLIGHT), canvas.At(10, 1));
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), canvas.At(10, 2));

    // The third icon button shows panel kind 3 here; it is the current one.
    p->pages.advanced.hPage = m_hDlg;
    // Replaces the identity entry, so button 2 shows the page-setting icon rather than panel kind
    // 2.
    p->pages.advanced.awPanelKinds[2] = PANEL_PAGE_SETTING;
    // wCurrentPanel equals this button's index, so the button counts as the current panel and must
    // draw its pressed frame.
    p->pages.advanced.wCurrentPanel = 2;
    Canvas button(40, 40, kGreen);
    dis = ItemFor(IDC_ADV_PANEL_BUTTON_FIRST + 2, button.hdc, 40, 40);
    dis.itemState = 0;
    EXPECT_TRUE(DrawPageItem(m_hDlg, &dis, p.get()));
    Canvas expected(40, 40, GetSysColor(COLOR_BTNFACE));
    HBITMAP hIcon = static_cast<HBITMAP>(
        LoadImageW(Libs().hOwn, MAKEINTRESOURCEW(IDB_PANEL_PAGE_SETTING), IMAGE_BITMAP, 0, 0, 0));
    ASSERT_TRUE(hIcon);
    // The expected image comes from the same button routine, with the pressed frame and the icon
    // moved as the TRUE flag requests. The test therefore checks the choice of icon and look, not
    // the routine's pixels.
    DrawButtonPicture(expected.hdc, &dis.rcItem, hIcon, IDB_PANEL_PAGE_SETTING, ButtonLook{FRAME_PRESSED, TRUE});
    DeleteObject(hIcon);
    EXPECT_TRUE(expected.Pixels() == button.Pixels()) << "current panel button: moved icon, pressed frame";

    // Controls the handler does not know are left to their pages.
    dis = ItemFor(9999, canvas.hdc, 20, 4);
    // FALSE tells the caller the item was not drawn, so the page's own handling applies.
    EXPECT_FALSE(DrawPageItem(m_hDlg, &dis, p.get()));
    p->pSelf = nullptr;
    EXPECT_FALSE(DrawPageItem(m_hDlg, &dis, p.get())) << "a context that fails its check";
}

TEST_F(PageDrawTest, BorderLineListItem)
{
    std::unique_ptr<PrinterContext> p = MakeContext();
    Canvas canvas(200, 20, kGreen);
    DRAWITEMSTRUCT dis = ItemFor(IDC_BASIC_BORDER, canvas.hdc, 200, 20);
    // The border list is a combo box item, so CtlType and itemID say which entry to draw; item 0
    // is selected here.
    dis.CtlType = ODT_COMBOBOX;
    dis.itemID = 0;
    dis.itemState = ODS_SELECTED;
    EXPECT_TRUE(DrawPageItem(m_hDlg, &dis, p.get()));
    // A selected entry fills its background with the highlight colour, checked near the top-left
    // corner.
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), canvas.At(1, 1));
    EXPECT_EQ(RGB(255, 255, 255), canvas.At(190, 10)) << "the solid sample line";
}

TEST_F(PageDrawTest, WatermarkPaperBoxAndPreview)
{
    // The Advanced page's preview frame of 81 x 75 pixels.
    AddControl(IDC_WMP_PAPER_FRAME, 10, 10, 81, 75);
    // The preview starts at a 10 by 10 size; drawing the frame must move and resize it.
    AddControl(IDC_WMP_PREVIEW, 0, 0, 10, 10);
    HWND hLabel = AddControl(IDC_WMP_PAPER_TEXT, 10, 90, 100, 12, L"STATIC", SS_LEFT);
    std::unique_ptr<PrinterContext> p = MakeContext();
    p->jobSettings.dm.dmOrientation = 2;
    p->pages.advanced.hPage = m_hDlg;
    p->pages.advanced.wCurrentPanel = PANEL_WATERMARK;
    WatermarkRecord& wm = p->jobSettings.priv.renderBlock.watermark;
    wm.lWatermarkFlags = WM_ON;
    std::strcpy(wm.szWatermarkText, "DRAFT");
    wm.watermarkFont.lfHeight = 72;
    wm.watermarkFont.lfEscapement = 450;
    wm.lWatermarkDarkness = 100;
    std::memcpy(wm.watermarkFont.lfFaceName, u"Arial", sizeof(u"Arial"));
    // All -1 marks the rectangle as not yet recorded, so the test can tell whether drawing the
    // frame wrote to it.
    p->dialogs.watermark.rcWatermark = {-1, -1, -1, -1};

    Canvas canvas(kItemSize, kItemSize, kGreen);
    DRAWITEMSTRUCT dis = ItemFor(IDC_WMP_PAPER_FRAME, canvas.hdc);
    EXPECT_TRUE(DrawPageItem(m_hDlg, &dis, p.get()));
    // Landscape letter: 95 % of the frame's width, centred.
    RECT rcBox = ControlRect(IDC_WMP_PREVIEW);
    // The expected values fit this trace: 95 % of 81 is 76.95, kept as 76. Letter turned landscape
    // has 8.5/11 of that height, about 58.7, kept as 58. Centring in the frame at (10,10) gives 10
    // + (81 - 76) / 2 = 12 and 10 + (75 - 58) / 2 = 18, dropping the halves.
    EXPECT_EQ(76, rcBox.right - rcBox.left);
    EXPECT_EQ(58, rcBox.bottom - rcBox.top);
    EXPECT_EQ(12, rcBox.left);
    EXPECT_EQ(18, rcBox.top);
    EXPECT_EQ(-1, p->dialogs.watermark.rcWatermark.left) << "the frame draws no watermark";

    // The watermark itself, noted for dragging, and the paper's name.
    dis = ItemFor(IDC_WMP_PREVIEW, canvas.hdc, 76, 58);
    const JobSettings before = p->jobSettings;
    EXPECT_TRUE(DrawPageItem(m_hDlg, &dis, p.get()));
    EXPECT_EQ(0, std::memcmp(&before, &p->jobSettings, sizeof(JobSettings))) << "settings changed";
    const RECT& rc = p->dialogs.watermark.rcWatermark;
    // The sum of opposite edges is twice the centre, so 74 and 56 place the watermark's centre at
    // (37, 28), with two pixels of rounding allowed.
    EXPECT_NEAR(74, rc.left + rc.right, 2);  // centred in the 74 x 56 paper
    EXPECT_NEAR(56, rc.top + rc.bottom, 2);
    EXPECT_GT(rc.bottom - rc.top, 10) << "turned by 45 degrees";
    wchar_t szLabel[128] = {}, szExpected[128] = {};
    GetWindowTextW(hLabel, szLabel, 128);
    // The label must hold the resource library's name for letter paper. The STRNE check first
    // rules out a match of two empty strings.
    LoadStringW(Libs().hRes, PaperCodeStringId(DMPAPER_LETTER), szExpected, 128);
    EXPECT_STRNE(L"", szExpected);
    EXPECT_STREQ(szExpected, szLabel);

    // The watermark dialog asking: its own layout is left alone.
    MoveWindow(GetDlgItem(m_hDlg, IDC_WMP_PREVIEW), 0, 0, 10, 10, FALSE);
    // With hPage naming a window other than the dialog, the frame draw is treated as coming from
    // the watermark dialog. The preview must keep the 10 by 10 size it was just given.
    p->pages.advanced.hPage = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                              nullptr);
    dis = ItemFor(IDC_WMP_PAPER_FRAME, canvas.hdc);
    EXPECT_TRUE(DrawPageItem(m_hDlg, &dis, p.get()));
    EXPECT_EQ(10, ControlRect(IDC_WMP_PREVIEW).right);
    DestroyWindow(p->pages.advanced.hPage);
}

TEST_F(PageDrawTest, PageSettingPreviewPicksTheImage)
{
    AddControl(IDC_PGS_DOCUMENT_PICTURE, 10, 10, 100, 100);
    AddControl(IDC_PGS_OUTPUT_PICTURE, 0, 0, 10, 10);
    struct Case {
        int iOrientation;
        BYTE bFlags;
        RECT rcBox;
        WORD wImage;
    } const aCases[] = {
        {1, 0, {23, 12, 96, 107}, IDB_PAGE_IMAGE_PORTRAIT_FIRST},
        {2, 3, {12, 23, 107, 96}, IDB_PAGE_IMAGE_LANDSCAPE_FIRST + 3},
    };
    for (const Case& c : aCases) {
        std::unique_ptr<PrinterContext> p = MakeContext();
        p->pages.advanced.hPage = m_hDlg;
        p->pages.advanced.wCurrentPanel = PANEL_PAGE_SETTING;
        p->jobSettings.dm.dmOrientation = short(c.iOrientation);
        p->jobSettings.priv.bPageFlags = c.bFlags;
        p->jobSettings.priv.bScalingMode = 2;
        p->jobSettings.priv.wScalePercent = 50;

        Canvas canvas(kItemSize, kItemSize, kGreen);
        DRAWITEMSTRUCT dis = ItemFor(IDC_PGS_OUTPUT_PICTURE, canvas.hdc);
        const JobSettings before = p->jobSettings;
        EXPECT_TRUE(DrawPageItem(m_hDlg, &dis, p.get()));
        EXPECT_EQ(0, std::memcmp(&before, &p->jobSettings, sizeof(JobSettings))) << "settings changed";
        RECT rcBox = ControlRect(IDC_PGS_OUTPUT_PICTURE);
        EXPECT_TRUE(EqualRect(&c.rcBox, &rcBox))
            << "orientation " << c.iOrientation << ": box " << rcBox.left << "," << rcBox.top << "," << rcBox.right
            << "," << rcBox.bottom;

        Canvas expected(kItemSize, kItemSize, GetSysColor(COLOR_BTNFACE));
        PageSettingPicture picture = {};
        picture.hPageImage =
            static_cast<HBITMAP>(LoadImageW(Libs().hOwn, MAKEINTRESOURCEW(c.wImage), IMAGE_BITMAP, 0, 0, 0));
        ASSERT_TRUE(picture.hPageImage);
        picture.iScalingMode = 2;
        picture.iScalePercent = 50;
        picture.bPageFlags = c.bFlags;
        // The expected picture uses the same scaling mode, percentage and flags the context holds,
        // so only the handler's choice of page image and box is under test.
        DrawPageSettingPreview(expected.hdc, &dis.rcItem, &picture);
        DeleteObject(picture.hPageImage);
        EXPECT_TRUE(expected.Pixels() == canvas.Pixels()) << "page image " << c.wImage;
    }
}

// Takes all but a few of the drawing objects the process may own (10000 on
// Windows, the handle table under wine), and gives them back at the end.
class DrawingObjectSqueeze {
public:
    explicit DrawingObjectSqueeze(size_t cLeft)
    {
        // A cap, so the loop ends even where creation never fails.
        const size_t kMost = 100000;
        while (m_ahBrushes.size() < kMost) {
            HBRUSH h = CreateSolidBrush(RGB(1, 2, 3));
            // The first failure is taken as the process limit.
            if (!h)
                break;
            m_ahBrushes.push_back(h);
        }
        // Only cLeft brushes are freed, so the process is left that many objects below its limit.
        for (size_t i = 0; i < cLeft && !m_ahBrushes.empty(); i++) {
            DeleteObject(m_ahBrushes.back());
            m_ahBrushes.pop_back();
        }
    }
    ~DrawingObjectSqueeze()
    {
        for (HBRUSH h : m_ahBrushes)
            DeleteObject(h);
    }
    // Reports how many brushes stayed held after cLeft were released.
    size_t Taken() const { return m_ahBrushes.size(); }

private:
    std::vector<HBRUSH> m_ahBrushes;
};

// With only a handful of drawing objects left to the process, a handler that
// leaves even one object behind per round runs out within the rounds and
// stops drawing the same pictures.
TEST_F(PageDrawTest, LeavesNoDrawingObjectsBehind)
{
    AddControl(IDC_WMP_PAPER_FRAME, 10, 10, 81, 75);
    AddControl(IDC_WMP_PREVIEW, 0, 0, 10, 10);
    AddControl(IDC_PGS_DOCUMENT_PICTURE, 10, 10, 100, 100);
    AddControl(IDC_PGS_OUTPUT_PICTURE, 0, 0, 10, 10);
    std::unique_ptr<PrinterContext> p = MakeContext();
    p->pages.advanced.hPage = m_hDlg;
    p->jobSettings.priv.wInstalledOptions = 0x0001;
    p->jobSettings.dm.dmDefaultSource = 2;
    p->jobSettings.dm.dmCopies = 2;
    p->jobSettings.priv.bScalingMode = 2;
    p->jobSettings.priv.wScalePercent = 200;
    WatermarkRecord& wm = p->jobSettings.priv.renderBlock.watermark;
    wm.lWatermarkFlags = WM_ON;
    std::strcpy(wm.szWatermarkText, "COPY");
    wm.watermarkFont.lfHeight = 48;
    wm.lWatermarkDarkness = 60;

    struct Item {
        UINT uId;
        WORD wPanel;
        UINT uType;
    } const aItems[] = {
        {IDC_BASIC_PRINTER_PICTURE, 0, ODT_BUTTON},     {IDC_BASIC_COPIES_PICTURE, 0, ODT_BUTTON},
        {IDC_ADV_PANEL_BUTTON_FIRST, 0, ODT_BUTTON},    {IDC_PGS_OUTPUT_PICTURE, PANEL_PAGE_SETTING, ODT_BUTTON},
        {IDC_WMP_PREVIEW, PANEL_WATERMARK, ODT_BUTTON}, {IDC_BASIC_BORDER, 0, ODT_COMBOBOX},
    };
    // Each item is drawn on its own fresh green canvas with its panel made current, and all the
    // pixels are concatenated. One vector comparison then covers every item, and the return values
    // are ignored because the pixels are compared instead.
    auto drawAll = [&]() {
        std::vector<DWORD> all;
        for (const Item& item : aItems) {
            Canvas canvas(kItemSize, kItemSize, kGreen);
            p->pages.advanced.wCurrentPanel = item.wPanel;
            DRAWITEMSTRUCT dis = ItemFor(item.uId, canvas.hdc);
            dis.CtlType = item.uType;
            // Entry 1 of the border list; the buttons do not use itemID.
            dis.itemID = 1;
            DrawPageItem(m_hDlg, &dis, p.get());
            std::vector<DWORD> pixels = canvas.Pixels();
            all.insert(all.end(), pixels.begin(), pixels.end());
        }
        return all;
    };
    // Where the platform counts the objects (Windows), the count is exact.
    const DWORD cBefore = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    // Drawn with all objects still available; this is the reference image for the final
    // comparison.
    const std::vector<DWORD> first = drawAll();
    if (cBefore) {
        EXPECT_EQ(cBefore, GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS));
    }

    const int kRounds = 300;
    const size_t kLeft = 100;  // a few times what one drawing uses at once
    DrawingObjectSqueeze squeeze(kLeft);
    // More than 1000 brushes must have been created before the limit; otherwise the squeeze held
    // too little to bind and the rounds would prove nothing.
    ASSERT_GT(squeeze.Taken(), 1000u);
    for (int i = 0; i < kRounds; i++)
        drawAll();
    // A handler that ran out of objects would fail to create them and draw something else, so the
    // pixels would differ from the first round.
    EXPECT_TRUE(first == drawAll()) << "pictures stopped drawing: drawing objects are left behind";
}

}  // namespace

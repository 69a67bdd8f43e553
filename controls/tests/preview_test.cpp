// The bitmap choices, geometry and renderers of the owner-drawn pictures.
// Renderers draw into 32-bit DIB sections whose pixels the tests read back.
#include <windows.h>

#include <cmath>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "controls/preview.h"
#include "res/bitmap_ids.h"

namespace {

// ---------------------------------------------------------------------------
// A 32-bit top-down DIB section selected into a memory DC.
struct Canvas {
    // hOld keeps the object that SelectObject displaced so CloseCanvas can put it back; pPixels
    // points straight into the DIB section's memory, read at index y * cx + x.
    HDC hdc = nullptr;
    HBITMAP hBitmap = nullptr;
    HGDIOBJ hOld = nullptr;
    DWORD* pPixels = nullptr;
    int cx = 0, cy = 0;
};

HBITMAP MakeDib(int cx, int cy, DWORD** ppPixels)
{
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = cx;
    // A negative height makes the DIB top-down, so row 0 is the top row and pixel (x, y) sits at y
    // * cx + x, the indexing that OpenCanvas, MakePicture and Pixel all use.
    bmi.bmiHeader.biHeight = -cy;
    bmi.bmiHeader.biPlanes = 1;
    // At 32 bits with biCompression left at zero (BI_RGB), every pixel is one DWORD with blue in
    // the low byte and red in bits 16 to 23.
    bmi.bmiHeader.biBitCount = 32;
    void* pBits = nullptr;
    HBITMAP h = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    *ppPixels = static_cast<DWORD*>(pBits);
    return h;
}

// COLORREF keeps red in its low byte, the DIB keeps blue there, so the bytes are swapped: RGB(255,
// 0, 0), stored as 0x0000FF, becomes 0xFF0000.
DWORD Rgbx(COLORREF cr) { return (GetRValue(cr) << 16) | (GetGValue(cr) << 8) | GetBValue(cr); }

// Every pixel is written through the pointer rather than by GDI, so a test can tell pixels a
// renderer left alone (still crFill) from ones it drew.
Canvas OpenCanvas(int cx, int cy, COLORREF crFill)
{
    Canvas c;
    c.cx = cx;
    c.cy = cy;
    c.hBitmap = MakeDib(cx, cy, &c.pPixels);
    c.hdc = CreateCompatibleDC(nullptr);
    // Selecting the DIB into the memory DC makes GDI calls on hdc land in pPixels.
    c.hOld = SelectObject(c.hdc, c.hBitmap);
    for (int i = 0; i < cx * cy; i++)
        c.pPixels[i] = Rgbx(crFill);
    return c;
}

// The original object is selected back first because a bitmap still selected into a DC cannot be
// deleted; the DC goes before the bitmap for the same reason.
void CloseCanvas(Canvas* c)
{
    SelectObject(c->hdc, c->hOld);
    DeleteDC(c->hdc);
    DeleteObject(c->hBitmap);
}

COLORREF Pixel(const Canvas& c, int x, int y)
{
    // GDI may batch drawing calls, and the flush makes them reach the DIB memory before it is read
    // directly.
    GdiFlush();
    DWORD d = c.pPixels[y * c.cx + x];
    // Converts the stored word back to a COLORREF so results compare with RGB constants: 0xFF0000
    // becomes RGB(255, 0, 0).
    return RGB((d >> 16) & 0xFF, (d >> 8) & 0xFF, d & 0xFF);
}

// A bitmap of solid colours given row by row (not selected anywhere).
HBITMAP MakePicture(int cx, int cy, const COLORREF* pacr)
{
    // pacr must hold cx * cy colours, top row first; the bitmap comes back unselected and the
    // caller deletes it.
    DWORD* pPixels = nullptr;
    HBITMAP h = MakeDib(cx, cy, &pPixels);
    for (int i = 0; i < cx * cy; i++)
        pPixels[i] = Rgbx(pacr[i]);
    return h;
}

// Magenta is the transparent key used in every DrawTransparentBitmap call below.
const COLORREF kMagenta = RGB(255, 0, 255);
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kGreen = RGB(0, 255, 0);
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kBlue = RGB(0, 0, 255);

// ---------------------------------------------------------------------------
// Bitmap choices.

TEST(PreviewChoice, LayoutPicture)
{
    // Each row gives orientation, scaling mode, percentage and pages per sheet, then the picture
    // id LayoutBitmapId must return.
    struct Case {
        int iOrientation, iScaling, iPercent, iPages;
        WORD wExpected;
    } const aCases[] = {
        {1, 2, 100, 1, 13052},  // free scaling at exactly 100 %: full page
        {2, 2, 100, 1, 13053},
        {1, 2, 101, 1, 13195},  // first enlarged band
        {2, 2, 125, 1, 13196},
        {1, 2, 126, 1, 13197},
        {1, 2, 400, 1, 13205},
        {2, 2, 301, 1, 13206},
        {1, 2, 24, 4, 13068},   // below the reduced bands: the pages-per-sheet picture
        {1, 2, 25, 1, 13046},
        {2, 2, 49, 1, 13047},
        {1, 2, 50, 1, 13048},
        {2, 2, 99, 1, 13051},
        {1, 2, 401, 1, 13066},
        {2, 1, 300, 9, 13053},  // fit to paper: full page whatever the percentage
        {1, 0, 100, 1, 13066},  // scaling off at 100 %: not the full-page picture
        {1, 0, 0, 2, 13067},
        {1, 0, 0, 25, 13071},
        {1, 0, 0, -4, 13072},
        {1, 0, 0, -25, 13075},
        {1, 0, 0, 3, 13066},
        {2, 0, 0, 1, 13076},
        {2, 0, 0, 16, 13080},
        {2, 0, 0, -9, 13083},
        {2, 0, 0, 0, 13076},
        {2, 0, 0, 7, 13066},
        {3, 0, 0, 4, 13066},    // unknown orientation
    };
    // The message prints every input, so a failing row can be found in the table.
    for (const Case& c : aCases)
        EXPECT_EQ(c.wExpected, LayoutBitmapId(c.iOrientation, c.iScaling, c.iPercent, c.iPages))
            << "orientation " << c.iOrientation << " scaling " << c.iScaling << " " << c.iPercent << " % pages "
            << c.iPages;
}

TEST(PreviewChoice, CopiesResolutionAndDuplex)
{
    // A count of one or zero gives id 0, meaning no picture at all.
    EXPECT_EQ(0, CopiesBitmapId(1, 1));  // one copy draws nothing
    EXPECT_EQ(0, CopiesBitmapId(0, 0));
    EXPECT_EQ(13054, CopiesBitmapId(2, 1));
    EXPECT_EQ(13055, CopiesBitmapId(999, 0));

    // Each row gives resolution in dpi, model and toner-save flag; a 0 id, as for 1200 dpi on
    // model 2, means no picture.
    struct Res {
        int iQuality, iModel, iToner;
        WORD wExpected;
    } const aRes[] = {
        {600, 101, 0, 13062}, {600, 101, 1, 13063}, {300, 101, 0, 13064}, {300, 101, 1, 13065},
        {1200, 101, 0, 13060}, {1200, 101, 1, 13060},  // the fine sample has no toner-save look
        {600, 2, 0, 13060}, {600, 2, 1, 13061},          // model 2: 600 dpi is its finest
        {300, 2, 1, 13063}, {1200, 2, 0, 0},
    };
    for (const Res& r : aRes)
        EXPECT_EQ(r.wExpected, ResolutionBitmapId(r.iQuality, r.iModel, r.iToner))
            << r.iQuality << " dpi, model " << r.iModel << ", toner save " << r.iToner;

    // The flag word is passed through unchanged; the last row, with 6 in its low byte, expects no
    // picture.
    struct Dup {
        int iOrientation, iPages;
        WORD wFlags;
        WORD wExpected;
    } const aDup[] = {
        {1, 1, 0x0000, 13087}, {2, 1, 0x0000, 13094},
        {1, 2, 0x0000, 13094},  // 2-up in portrait prints on a landscape sheet
        {2, 2, 0x0103, 13091},
        {1, 1, 0x0305, 13093}, {2, 4, 0x0100, 13095},
        {1, 1, 0x0106, 0},      // no seventh binding type
    };
    for (const Dup& d : aDup)
        EXPECT_EQ(d.wExpected, DuplexBitmapId(d.iOrientation, d.iPages, d.wFlags))
            << "orientation " << d.iOrientation << " pages " << d.iPages << " flags " << d.wFlags;
}

// The arguments are the page, the model, a flag, a word of installed options (bit 0 being the
// lower tray in these rows) and a paper source, 2 and 258 being the lower tray and the manual feed
// here.
TEST(PreviewChoice, PrinterPictureLayers)
{
    // Basic page, lower tray installed, paper from the lower tray.
    PrinterLayers l = PrinterPictureLayers(PRINTER_PICTURE_BASIC, 101, FALSE, 0x0001, 2);
    EXPECT_EQ(IDB_PRINTER, l.wBaseId);
    EXPECT_EQ(LAYER_FROM_MODEL, l.bBaseFrom);
    EXPECT_EQ(0, l.wAlternateId);
    // ASSERT rather than EXPECT, so the overlay array is not indexed when the count is wrong.
    ASSERT_EQ(2, l.cOverlays);
    EXPECT_EQ(IDB_PRINTER_LOWER_TRAY, l.awOverlayIds[0]);
    EXPECT_EQ(IDB_PRINTER_LOWER_TRAY_MARK, l.awOverlayIds[1]);

    // The lower tray is only marked when it is installed.
    EXPECT_EQ(0, PrinterPictureLayers(PRINTER_PICTURE_BASIC, 101, FALSE, 0, 2).cOverlays);
    // Without the lower tray installed, source 258 still gets a single mark, the manual one.
    l = PrinterPictureLayers(PRINTER_PICTURE_BASIC, 101, FALSE, 0, 258);
    ASSERT_EQ(1, l.cOverlays);
    EXPECT_EQ(IDB_PRINTER_MANUAL_MARK, l.awOverlayIds[0]);
    // Only the Basic page marks the source.
    l = PrinterPictureLayers(PRINTER_PICTURE_ACCESSORIES, 101, FALSE, 0x0001, 1);
    ASSERT_EQ(1, l.cOverlays);
    EXPECT_EQ(IDB_PRINTER_LOWER_TRAY, l.awOverlayIds[0]);

    // On the destination page with model 1 the base comes from the page's own picture, 13157, not
    // the model's.
    l = PrinterPictureLayers(PRINTER_PICTURE_DESTINATION, 1, TRUE, 0, 1);
    EXPECT_EQ(13157, l.wBaseId);
    EXPECT_EQ(LAYER_FROM_OWN, l.bBaseFrom);
    // Only model 103 with the flag TRUE gets the alternate picture; FALSE, or model 104, leaves
    // wAlternateId 0.
    EXPECT_EQ(IDB_PRINTER_ALTERNATE, PrinterPictureLayers(PRINTER_PICTURE_BASIC, 103, TRUE, 0, 7).wAlternateId);
    EXPECT_EQ(0, PrinterPictureLayers(PRINTER_PICTURE_BASIC, 103, FALSE, 0, 7).wAlternateId);
    EXPECT_EQ(0, PrinterPictureLayers(PRINTER_PICTURE_BASIC, 104, TRUE, 0, 7).wAlternateId);
}

TEST(PreviewChoice, ButtonLooks)
{
    // Short names keep the tables narrow; in every row of both tables a pressed frame comes with
    // bMoved TRUE and a raised one with FALSE.
    const UINT P = ODS_SELECTED, F = ODS_FOCUS;
    struct Case {
        UINT uAction, uState;
        BOOL bCurrent;
        BYTE bFrame;
        BOOL bMoved;
    } const aPanel[] = {
        {ODA_DRAWENTIRE, P | F, FALSE, FRAME_PRESSED_FOCUS, TRUE},
        {ODA_DRAWENTIRE, F, FALSE, FRAME_RAISED_FOCUS, FALSE},
        {ODA_DRAWENTIRE, F, TRUE, FRAME_PRESSED_FOCUS, TRUE},
        {ODA_DRAWENTIRE, 0, FALSE, FRAME_RAISED, FALSE},
        {ODA_DRAWENTIRE, P, FALSE, FRAME_RAISED, FALSE},
        {ODA_DRAWENTIRE, 0, TRUE, FRAME_PRESSED, TRUE},
        {ODA_FOCUS, F, FALSE, FRAME_RAISED_FOCUS, FALSE},
        {ODA_FOCUS, 0, FALSE, FRAME_RAISED, FALSE},
        {ODA_FOCUS, 0, TRUE, FRAME_PRESSED_FOCUS, TRUE},
        {ODA_FOCUS, P, FALSE, FRAME_PRESSED_FOCUS, TRUE},
        {ODA_SELECT, 0, TRUE, FRAME_RAISED_FOCUS, FALSE},
        {ODA_SELECT, P, FALSE, FRAME_PRESSED_FOCUS, TRUE},
    };
    // bCurrent pushes a panel button down even with no selected state, as in the DRAWENTIRE row
    // with state 0 and current TRUE.
    for (const Case& c : aPanel) {
        ButtonLook look = PanelButtonLook(c.uAction, c.uState, c.bCurrent);
        EXPECT_EQ(c.bFrame, look.bFrameStyle) << "action " << c.uAction << " state " << c.uState << " current "
                                              << c.bCurrent;
        EXPECT_EQ(c.bMoved, look.bMoved) << "action " << c.uAction << " state " << c.uState;
    }

    // The support table reuses Case; bCurrent is always FALSE there since SupportButtonLook takes
    // no such argument.
    const Case aSupport[] = {
        {ODA_DRAWENTIRE, P | F, FALSE, FRAME_PRESSED_FOCUS, TRUE},
        {ODA_DRAWENTIRE, P, FALSE, FRAME_RAISED, FALSE},
        {ODA_DRAWENTIRE, F, FALSE, FRAME_RAISED_FOCUS, FALSE},
        {ODA_SELECT, 0, FALSE, FRAME_RAISED_FOCUS, FALSE},
    };
    for (const Case& c : aSupport) {
        ButtonLook look = SupportButtonLook(c.uAction, c.uState);
        EXPECT_EQ(c.bFrame, look.bFrameStyle) << "action " << c.uAction << " state " << c.uState;
        EXPECT_EQ(c.bMoved, look.bMoved);
    }

    // The flag changes the id for 471 (13102 or 13108) and 1000 (13106 or 13107); 475 has no
    // picture and gives 0.
    EXPECT_EQ(13102, SupportButtonBitmapId(471, TRUE));
    EXPECT_EQ(13108, SupportButtonBitmapId(471, FALSE));
    EXPECT_EQ(13105, SupportButtonBitmapId(474, FALSE));
    EXPECT_EQ(13106, SupportButtonBitmapId(1000, TRUE));
    EXPECT_EQ(13107, SupportButtonBitmapId(1000, FALSE));
    EXPECT_EQ(0, SupportButtonBitmapId(475, TRUE));

    // Panel and support icons are centred, the others sit at the corner.
    RECT rc = {10, 20, 50, 60};
    // The 40 x 40 rectangle at (10, 20) gives (14, 24), an inset of 4 on both axes, while
    // IDB_PRINTER stays at rc.left, 10.
    POINT pt = PictureOrigin(IDB_PANEL_DUPLEX, &rc);
    EXPECT_EQ(14, pt.x);
    EXPECT_EQ(24, pt.y);
    RECT rcSupport = {0, 0, 52, 52};
    EXPECT_EQ(2, PictureOrigin(IDB_SUPPORT_CHECK_SETTING, &rcSupport).x);
    EXPECT_EQ(10, PictureOrigin(IDB_PRINTER, &rc).x);
}

// ---------------------------------------------------------------------------
// Geometry.

TEST(PreviewGeometry, PaperBox)
{
    // Letter paper, 215.9 by 279.4 mm.
    const DWORD kLetterWidth = 215900, kLetterLength = 279400;  // micrometres
    // A frame 81 pixels wide and 75 high.
    RECT rcFrame = {100, 200, 181, 275};                       // 81 x 75
    RECT rcBox = {};
    BOOL bPortraitLike = TRUE;
    ASSERT_TRUE(PaperBox(&rcFrame, kLetterWidth, kLetterLength, 2, &rcBox, &bPortraitLike));
    // Landscape letter: the long side lies across, 95 % of 81 pixels.
    EXPECT_EQ(76, rcBox.right - rcBox.left);
    EXPECT_EQ(58, rcBox.bottom - rcBox.top);
    // Centred by truncating division: 100 + (81 - 76) / 2 = 102 and 200 + (75 - 58) / 2 = 208.
    EXPECT_EQ(102, rcBox.left);
    EXPECT_EQ(208, rcBox.top);
    EXPECT_FALSE(bPortraitLike);

    ASSERT_TRUE(PaperBox(&rcFrame, kLetterWidth, kLetterLength, 1, &rcBox, &bPortraitLike));
    // Portrait takes 95 % of the height, 71.25 kept as 71, and the width 71 * 215900 / 279400 =
    // 54.9, kept as 54.
    EXPECT_EQ(71, rcBox.bottom - rcBox.top);  // 95 % of 75
    EXPECT_EQ(54, rcBox.right - rcBox.left);
    EXPECT_TRUE(bPortraitLike);

    // A paper wider than long turned to landscape stands upright on the screen.
    ASSERT_TRUE(PaperBox(&rcFrame, kLetterLength, kLetterWidth, 2, &rcBox, &bPortraitLike));
    EXPECT_TRUE(bPortraitLike);

    RECT rcUntouched = {1, 2, 3, 4};
    // A zero paper width makes PaperBox fail and leave the output rectangle as it was, which right
    // == 3 shows.
    EXPECT_FALSE(PaperBox(&rcFrame, 0, kLetterLength, 1, &rcUntouched, &bPortraitLike));
    EXPECT_EQ(3, rcUntouched.right);
}

TEST(PreviewGeometry, CosSinTables)
{
    // Angles are in tenths of a degree.
    struct Case {
        LONG lTenths;
        double dCos, dSin;
    } const aCases[] = {
        {0, 1.0, 0.0},
        {450, 0.707107, 0.707107},  // a table entry, exactly
        {470, 0.707107 + (0.642788 - 0.707107) * 0.4, 0.707107 + (0.766044 - 0.707107) * 0.4},
        {1800, -1.0, 0.0},
        {2250, -0.707107, -0.707107},  // 45 degrees, both values negated
        {2700, -0.0, -1.0},
        {-900, -0.0, -1.0},
        {4050, 0.707107, 0.707107},
    };
    for (const Case& c : aCases) {
        // Preset to 9 so a value the function fails to write cannot pass.
        double dCos = 9, dSin = 9;
        WatermarkCosSin(c.lTenths, &dCos, &dSin);
        EXPECT_DOUBLE_EQ(c.dCos, dCos) << c.lTenths;
        EXPECT_DOUBLE_EQ(c.dSin, dSin) << c.lTenths;
    }
}

TEST(PreviewGeometry, TurnedTextIsMirroredAbove180Degrees)
{
    POINT pt0, pt45, pt225;
    RECT rc0, rc45, rc225;
    // Arguments are centre (100, 50), text 40 x 10 and the angle; unturned, the text starts at the
    // centre minus half its size, (80, 45), and its box is 80..120 by 45..55.
    PlaceTurnedText(100, 50, 40, 10, 0, &pt0, &rc0);
    EXPECT_EQ(80, pt0.x);
    EXPECT_EQ(45, pt0.y);
    EXPECT_EQ(80, rc0.left);
    EXPECT_EQ(120, rc0.right);
    EXPECT_EQ(45, rc0.top);
    EXPECT_EQ(55, rc0.bottom);

    PlaceTurnedText(100, 50, 40, 10, 450, &pt45, &rc45);
    PlaceTurnedText(100, 50, 40, 10, 2250, &pt225, &rc225);
    // A point mirrored through (100, 50) lands at (200 - x, 100 - y); 1 pixel of slack covers
    // rounding.
    EXPECT_NEAR(200 - pt45.x, pt225.x, 1);  // mirrored through the centre
    EXPECT_NEAR(100 - pt45.y, pt225.y, 1);
    EXPECT_TRUE(EqualRect(&rc45, &rc225));
    // The turned text's surrounding box is centred and grows with the turn.
    EXPECT_EQ(200, rc45.left + rc45.right);
    EXPECT_EQ(100, rc45.top + rc45.bottom);
    // At 45 degrees each side of the turned box is about (40 + 10) * 0.707 = 35.35 pixels.
    EXPECT_NEAR(35, rc45.right - rc45.left, 1);  // (40 + 10) x 0.707
}

// ---------------------------------------------------------------------------
// Renderers.

TEST(PreviewRender, TransparentBitmapLeavesTheKeyOut)
{
    // 2 x 2: magenta key on the diagonal, red and white elsewhere.
    const COLORREF acr[] = {kMagenta, kRed, kWhite, kMagenta};
    // The 2 x 2 picture is drawn at (3, 2), so its key pixels land on (3, 2) and (4, 3).
    HBITMAP hPicture = MakePicture(2, 2, acr);
    // Both passes must leave the key out; only the normal pass keeps the picture's colours, while
    // the other paints every non-key pixel PICTURE_INACTIVE.
    for (BOOL bNormal : {TRUE, FALSE}) {
        Canvas c = OpenCanvas(6, 6, kGreen);
        // Distinct background and text colours are set first so the test can see whether
        // DrawTransparentBitmap puts them back.
        SetBkColor(c.hdc, kBlue);
        SetTextColor(c.hdc, kRed);
        EXPECT_TRUE(DrawTransparentBitmap(c.hdc, hPicture, 3, 2, kMagenta, bNormal));
        EXPECT_EQ(kGreen, Pixel(c, 3, 2)) << "key pixel drawn, normal " << bNormal;
        EXPECT_EQ(kGreen, Pixel(c, 4, 3));
        EXPECT_EQ(bNormal ? kRed : PICTURE_INACTIVE, Pixel(c, 4, 2));
        EXPECT_EQ(bNormal ? kWhite : PICTURE_INACTIVE, Pixel(c, 3, 3));
        EXPECT_EQ(kGreen, Pixel(c, 2, 2));  // nothing outside the picture
        EXPECT_EQ(kGreen, Pixel(c, 5, 4));
        // The DC's colours are put back.
        EXPECT_EQ(kBlue, GetBkColor(c.hdc));
        EXPECT_EQ(kRed, GetTextColor(c.hdc));
        CloseCanvas(&c);
    }
    Canvas c = OpenCanvas(2, 2, kGreen);
    // A null bitmap draws nothing and returns FALSE.
    EXPECT_FALSE(DrawTransparentBitmap(c.hdc, nullptr, 0, 0, kMagenta, TRUE));
    CloseCanvas(&c);
    DeleteObject(hPicture);
}

TEST(PreviewRender, GreyedBitmapTurnsTheKeyIntoButtonFace)
{
    const COLORREF acr[] = {kWhite, kRed, kBlack, kWhite};
    // The bitmap is selected into its own DC, and the greyed drawing changes its pixels in place,
    // which GetPixel on that DC reads back.
    HBITMAP hPicture = MakePicture(2, 2, acr);
    HDC hdcScreen = GetDC(nullptr);
    HDC hdcPicture = CreateCompatibleDC(hdcScreen);
    HGDIOBJ hOld = SelectObject(hdcPicture, hPicture);
    // The key colour, white here, becomes COLOR_BTNFACE; red and black pixels stay as they were.
    EXPECT_TRUE(DrawGreyedBitmap(hdcScreen, hdcPicture, hPicture, kWhite));
    const COLORREF crFace = GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(crFace, GetPixel(hdcPicture, 0, 0));
    EXPECT_EQ(kRed, GetPixel(hdcPicture, 1, 0));
    EXPECT_EQ(kBlack, GetPixel(hdcPicture, 0, 1));
    EXPECT_EQ(crFace, GetPixel(hdcPicture, 1, 1));
    SelectObject(hdcPicture, hOld);
    DeleteDC(hdcPicture);
    ReleaseDC(nullptr, hdcScreen);
    DeleteObject(hPicture);
}

TEST(PreviewRender, FrameStyleLineColours)
{
    // S, H, D and L are the system's 3-D colours and N is the untouched fill, so N in a row means
    // the style draws nothing at that point.
    const COLORREF S = GetSysColor(COLOR_BTNSHADOW), H = GetSysColor(COLOR_BTNHIGHLIGHT),
                   D = GetSysColor(COLOR_3DDKSHADOW), L = GetSysColor(COLOR_3DLIGHT), N = kGreen;
    // Pixels along the diagonal of a 10 x 10 frame: (0,0), (1,1), (2,2), (8,8), (9,9).
    struct Case {
        BYTE bStyle;
        COLORREF acr[5];
    } const aCases[] = {
        {FRAME_TOP_LINE, {S, N, N, N, N}},
        {FRAME_ETCHED_LINE, {S, H, N, N, N}},
        {FRAME_TRIPLE_LINE, {S, D, H, N, N}},
        {FRAME_SUNKEN, {S, D, N, L, H}},
        {FRAME_RAISED, {H, L, N, S, D}},
        {FRAME_RAISED_FOCUS, {D, H, L, D, D}},
        {FRAME_PRESSED_FOCUS, {D, D, S, H, D}},
        {FRAME_PRESSED, {D, S, N, L, H}},
    };
    // The sample points are the two outer rings at each end and the ring at 2, which only some
    // styles reach.
    const int aiAt[5] = {0, 1, 2, 8, 9};
    for (const Case& c : aCases) {
        Canvas canvas = OpenCanvas(10, 10, N);
        RECT rc = {0, 0, 10, 10};
        DrawFrameStyle(canvas.hdc, &rc, c.bStyle);
        for (int i = 0; i < 5; i++)
            EXPECT_EQ(c.acr[i], Pixel(canvas, aiAt[i], aiAt[i])) << "style " << int(c.bStyle) << " at " << aiAt[i];
        CloseCanvas(&canvas);
    }
    // The single lines run along the whole top edge and nowhere else.
    Canvas canvas = OpenCanvas(10, 4, N);
    RECT rc = {0, 0, 10, 4};
    DrawFrameStyle(canvas.hdc, &rc, FRAME_TOP_LINE);
    EXPECT_EQ(S, Pixel(canvas, 9, 0));
    EXPECT_EQ(N, Pixel(canvas, 9, 1));
    CloseCanvas(&canvas);
}

// A page image whose left half is red and right half white.
HBITMAP MakePageImage()
{
    // Row-major, 20 x 20, red where x < 10 and white otherwise.
    std::vector<COLORREF> acr(20 * 20);
    for (int y = 0; y < 20; y++)
        for (int x = 0; x < 20; x++)
            acr[y * 20 + x] = x < 10 ? kRed : kWhite;
    return MakePicture(20, 20, acr.data());
}

TEST(PreviewRender, PageSettingReducedAndAnchored)
{
    HBITMAP hImage = MakePageImage();
    // PREVIEW_SHADOW is the colour of the shadow along the area's right and bottom edges.
    const COLORREF G = PREVIEW_SHADOW;
    struct Case {
        // ptRed must fall on the image's red half; ptWhiteArea is a point of the area the image
        // does not cover, which stays white.
        int iScaling, iPercent;
        BYTE bFlags;
        POINT ptRed, ptWhiteArea;
    } const aCases[] = {
        // 50 % of a 98 x 98 area: the 49 x 49 image in the flags' corner.
        {2, 50, 0, {10, 20}, {70, 70}},
        {2, 50, 1, {59, 20}, {10, 70}},   // mirror: top-right
        {2, 50, 2, {59, 60}, {10, 10}},   // reverse: bottom-right
        {2, 50, 3, {10, 60}, {70, 10}},   // both: bottom-left
    };
    for (const Case& c : aCases) {
        Canvas canvas = OpenCanvas(100, 100, kGreen);
        RECT rc = {0, 0, 100, 100};
        // The fields are image, scaling mode, percentage and flags; bit 0 of the flags moves the
        // image to the right, bit 1 to the bottom.
        PageSettingPicture picture = {hImage, c.iScaling, c.iPercent, c.bFlags};
        DrawPageSettingPreview(canvas.hdc, &rc, &picture);
        EXPECT_EQ(kRed, Pixel(canvas, c.ptRed.x, c.ptRed.y)) << "flags " << int(c.bFlags);
        EXPECT_EQ(kWhite, Pixel(canvas, c.ptWhiteArea.x, c.ptWhiteArea.y)) << "flags " << int(c.bFlags);
        // The area's black frame is at x 0 and 97, its shadow at x 98 and y 99, so the area itself
        // spans 98 pixels.
        EXPECT_EQ(kBlack, Pixel(canvas, 0, 50));   // the area's frame
        EXPECT_EQ(kBlack, Pixel(canvas, 97, 50));
        EXPECT_EQ(G, Pixel(canvas, 98, 50));       // its shadow
        EXPECT_EQ(G, Pixel(canvas, 50, 99));
        EXPECT_EQ(kGreen, Pixel(canvas, 99, 0));   // no shadow above its top
        CloseCanvas(&canvas);
    }

    // Fit to paper: the whole area, framed in blue 2 pixels inside.
    Canvas canvas = OpenCanvas(100, 100, kGreen);
    RECT rc = {0, 0, 100, 100};
    // Scaling mode 1 ignores the percentage, 100 here, and fills the area.
    PageSettingPicture picture = {hImage, 1, 100, 0};
    DrawPageSettingPreview(canvas.hdc, &rc, &picture);
    EXPECT_EQ(kBlue, Pixel(canvas, 2, 50));
    EXPECT_EQ(kBlue, Pixel(canvas, 95, 50));
    EXPECT_EQ(kWhite, Pixel(canvas, 80, 50));
    EXPECT_EQ(kRed, Pixel(canvas, 10, 50));
    CloseCanvas(&canvas);
    DeleteObject(hImage);
}

TEST(PreviewRender, PageSettingEnlarged)
{
    HBITMAP hImage = MakePageImage();
    const COLORREF crFace = GetSysColor(COLOR_BTNFACE);
    Canvas canvas = OpenCanvas(100, 100, kGreen);
    RECT rc = {0, 0, 100, 100};
    // Mode 2 at 200 % enlarges the page past the paper.
    PageSettingPicture picture = {hImage, 2, 200, 0};
    DrawPageSettingPreview(canvas.hdc, &rc, &picture);
    // The paper holds the top-left 49 x 49 of the doubled page in normal
    // colours; the rest of the page is faded.
    EXPECT_EQ(kRed, Pixel(canvas, 20, 20));
    // The faded part of the page is drawn in COLOR_BTNFACE.
    EXPECT_EQ(crFace, Pixel(canvas, 60, 20)) << "the paper must not reach past half the area";
    EXPECT_EQ(crFace, Pixel(canvas, 70, 70));
    EXPECT_EQ(kRed, Pixel(canvas, 20, 70));    // red stays red when faded
    EXPECT_EQ(kBlack, Pixel(canvas, 48, 20));  // the paper's frame
    EXPECT_EQ(PREVIEW_SHADOW, Pixel(canvas, 49, 20));
    EXPECT_EQ(kBlue, Pixel(canvas, 99, 50));   // the item's frame
    EXPECT_EQ(kBlue, Pixel(canvas, 50, 0));
    CloseCanvas(&canvas);
    // The caller's picture is not faded.
    Canvas check = OpenCanvas(20, 20, kGreen);
    // The image has no magenta, so the whole of it is drawn; a white pixel at (15, 15) shows the
    // caller's bitmap was not faded.
    DrawTransparentBitmap(check.hdc, hImage, 0, 0, kMagenta, TRUE);
    EXPECT_EQ(kWhite, Pixel(check, 15, 15));
    CloseCanvas(&check);
    DeleteObject(hImage);
}

struct WatermarkFixture {
    LOGFONTW font = {};
    // A 44-byte buffer holding "W"; cchText below is set to the buffer size, 44, not to the text
    // length.
    char szText[44] = "W";
    // Preset to -1 so a test can tell whether the renderer noted a rectangle at all.
    RECT rcWatermark = {-1, -1, -1, -1};
    WatermarkPicture picture = {};
    WatermarkFixture()
    {
        // A 72-point bold Arial text.
        font.lfHeight = 72;
        font.lfWeight = 700;
        lstrcpyW(font.lfFaceName, L"Arial");
        picture.bShow = TRUE;
        picture.pszText = szText;
        picture.cchText = sizeof(szText);
        picture.pFont = &font;
        // Darkness 100 gives grey 0, black ink, as WatermarkGrey(100) shows.
        picture.lDarkness = 100;
        picture.wScale = 100;
        // Letter length in micrometres, the paper side the box is scaled by, in portrait.
        picture.dwPaperLength = 279400;
        picture.iOrientation = 1;
        picture.prcWatermark = &rcWatermark;
    }
};

// Reports whether any pixel of crInk lies in rc; rc is clipped to the canvas first because a moved
// watermark can reach past its edges.
bool HasInk(const Canvas& c, const RECT& rc, COLORREF crInk)
{
    // Starts at 0 when rc begins above or left of the canvas and stops at the canvas size, so
    // Pixel never reads outside the DIB.
    for (int y = rc.top > 0 ? rc.top : 0; y < rc.bottom && y < c.cy; y++)
        for (int x = rc.left > 0 ? rc.left : 0; x < rc.right && x < c.cx; x++)
            if (Pixel(c, x, y) == crInk)
                return true;
    return false;
}

TEST(PreviewRender, WatermarkTextPlacedAndNoted)
{
    WatermarkFixture f;
    Canvas canvas = OpenCanvas(100, 100, kGreen);
    RECT rc = {0, 0, 100, 100};
    DrawWatermarkPreview(canvas.hdc, &rc, &f.picture);
    // 98 pixels for 11 inches: a 72-point text is about 11.6 pixels high.
    const RECT& r = f.rcWatermark;
    // left + right near 98 puts the centre at 49, the middle of the 98-pixel box inside the frame
    // and shadow.
    EXPECT_NEAR(98, r.left + r.right, 1) << "centred across";
    EXPECT_NEAR(98, r.top + r.bottom, 1) << "centred down";
    EXPECT_NEAR(12, r.bottom - r.top, 2);
    EXPECT_TRUE(HasInk(canvas, r, kBlack));
    // Shadow at x 98, black frame at x 0 and white paper inside, as in the page-setting preview.
    EXPECT_EQ(PREVIEW_SHADOW, Pixel(canvas, 98, 50));
    EXPECT_EQ(kBlack, Pixel(canvas, 0, 10));
    EXPECT_EQ(kWhite, Pixel(canvas, 10, 10));
    CloseCanvas(&canvas);

    // Offsets are percent of half the box, y upwards.
    WatermarkFixture moved;
    moved.picture.lX = 50;
    moved.picture.lY = 100;
    moved.picture.lDarkness = 50;
    canvas = OpenCanvas(100, 100, kGreen);
    DrawWatermarkPreview(canvas.hdc, &rc, &moved.picture);
    // lX = 50 is half of the half-width 49, moving the centre from 49 to 73.5, so left + right is
    // about 148; lY = 100 moves it up by the whole half-height, to 0.
    EXPECT_NEAR(2 * 74, moved.rcWatermark.left + moved.rcWatermark.right, 2);
    EXPECT_NEAR(0, moved.rcWatermark.top + moved.rcWatermark.bottom, 2);
    const BYTE g = WatermarkGrey(50);
    // 50 * 255 / 100 = 127 in integer arithmetic, and 255 - 127 = 128.
    EXPECT_EQ(128, g);
    EXPECT_TRUE(HasInk(canvas, moved.rcWatermark, RGB(g, g, g)));
    CloseCanvas(&canvas);

    // Off: nothing drawn, nothing noted.
    WatermarkFixture off;
    off.picture.bShow = FALSE;
    canvas = OpenCanvas(100, 100, kGreen);
    // With bShow FALSE the paper is still drawn white, but rcWatermark keeps its -1 preset.
    DrawWatermarkPreview(canvas.hdc, &rc, &off.picture);
    EXPECT_EQ(-1, off.rcWatermark.left);
    EXPECT_EQ(kWhite, Pixel(canvas, 49, 49));
    CloseCanvas(&canvas);
}

TEST(PreviewRender, WatermarkGreyLevels)
{
    EXPECT_EQ(255, WatermarkGrey(0));
    // 20 * 255 / 100 = 51, and 255 - 51 = 204.
    EXPECT_EQ(204, WatermarkGrey(20));
    EXPECT_EQ(0, WatermarkGrey(100));
    // 150 % gives 382, which the & 0xFF cuts to 126, so the grey is 129 instead of going below
    // zero.
    EXPECT_EQ(255 - ((150 * 255 / 100) & 0xFF), WatermarkGrey(150));  // kept to 8 bits
}

// A packed 24-bit DIB of cx x cy red pixels at 72 dpi (no resolution given).
std::vector<BYTE> RedDib(int cx, int cy)
{
    // Rows are padded to 4 bytes: 72 pixels take 216 bytes, 3 pixels take 9 bytes rounded up to
    // 12.
    const int cbRow = (cx * 3 + 3) & ~3;
    std::vector<BYTE> ab(sizeof(BITMAPINFOHEADER) + cbRow * cy);
    BITMAPINFOHEADER* p = reinterpret_cast<BITMAPINFOHEADER*>(ab.data());
    p->biSize = sizeof(BITMAPINFOHEADER);
    p->biWidth = cx;
    // A positive height makes the DIB bottom-up, which does not matter here since every pixel is
    // red.
    p->biHeight = cy;
    p->biPlanes = 1;
    p->biBitCount = 24;
    for (int y = 0; y < cy; y++)
        for (int x = 0; x < cx; x++)
            ab[sizeof(BITMAPINFOHEADER) + y * cbRow + 3 * x + 2] = 0xFF;
    return ab;
}

HGLOBAL GlobalCopy(const std::vector<BYTE>& ab)
{
    // A moveable block has to be locked to get a pointer; it is unlocked straight after the copy
    // and the caller frees it.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, ab.size());
    memcpy(GlobalLock(h), ab.data(), ab.size());
    GlobalUnlock(h);
    return h;
}

TEST(PreviewRender, WatermarkBitmapScaledAndDamagedOnesRefused)
{
    // 72 x 36 pixels at 72 dpi is 1 x 0.5 inch; the box has 98 / 11 pixels
    // per inch, at 500 % about 44 x 22 pixels.
    HGLOBAL hDib = GlobalCopy(RedDib(72, 36));
    WatermarkFixture f;
    f.picture.bBitmap = TRUE;
    f.picture.hDib = hDib;
    f.picture.wScale = 500;
    Canvas canvas = OpenCanvas(100, 100, kGreen);
    RECT rc = {0, 0, 100, 100};
    DrawWatermarkPreview(canvas.hdc, &rc, &f.picture);
    // The noted rectangle is 2 pixels wider and higher than the scaled bitmap.
    EXPECT_NEAR(44 + 2, f.rcWatermark.right - f.rcWatermark.left, 1);
    EXPECT_NEAR(22 + 2, f.rcWatermark.bottom - f.rcWatermark.top, 1);
    EXPECT_EQ(kRed, Pixel(canvas, 49, 49));
    EXPECT_EQ(kWhite, Pixel(canvas, 40, 20));
    EXPECT_EQ(PREVIEW_SHADOW, Pixel(canvas, 49, 20));  // a dot of the cross
    CloseCanvas(&canvas);
    GlobalFree(hDib);

    // Each damage is applied to a fresh copy of the valid 72 x 36 DIB, and each must be refused
    // both by PackedDibPixels and by the renderer.
    struct Damage {
        const char* pszWhat;
        void (*pfnDamage)(std::vector<BYTE>*);
    } const aDamages[] = {
        {"pixels cut short", [](std::vector<BYTE>* p) { p->resize(p->size() - 1); }},
        {"header size past the block",
         [](std::vector<BYTE>* p) { reinterpret_cast<BITMAPINFOHEADER*>(p->data())->biSize = 0x7FFFFFFF; }},
        {"width negative", [](std::vector<BYTE>* p) { reinterpret_cast<BITMAPINFOHEADER*>(p->data())->biWidth = -72; }},
        {"height at its minimum",
         [](std::vector<BYTE>* p) { reinterpret_cast<BITMAPINFOHEADER*>(p->data())->biHeight = LONG(0x80000000); }},
        {"still compressed",
         [](std::vector<BYTE>* p) { reinterpret_cast<BITMAPINFOHEADER*>(p->data())->biCompression = BI_RLE8; }},
        {"32 bits in a block sized for 24",
         [](std::vector<BYTE>* p) { reinterpret_cast<BITMAPINFOHEADER*>(p->data())->biBitCount = 32; }},
        {"colour count past the block",
         [](std::vector<BYTE>* p) { reinterpret_cast<BITMAPINFOHEADER*>(p->data())->biClrUsed = 0x40000000; }},
        {"header only", [](std::vector<BYTE>* p) { p->resize(20); }},
    };
    for (const Damage& d : aDamages) {
        std::vector<BYTE> ab = RedDib(72, 36);
        d.pfnDamage(&ab);
        SIZE_T cbOffset = 0;
        // The size passed is the vector's size, so cutting the vector short is what the check must
        // catch.
        EXPECT_FALSE(PackedDibPixels(reinterpret_cast<const BITMAPINFOHEADER*>(ab.data()), ab.size(), &cbOffset))
            << d.pszWhat;
        HGLOBAL hDamaged = GlobalCopy(ab);
        WatermarkFixture g;
        g.picture.bBitmap = TRUE;
        g.picture.hDib = hDamaged;
        Canvas c = OpenCanvas(100, 100, kGreen);
        DrawWatermarkPreview(c.hdc, &rc, &g.picture);
        // A refused DIB leaves rcWatermark at its -1 preset, meaning nothing was noted.
        EXPECT_EQ(-1, g.rcWatermark.left) << d.pszWhat;
        CloseCanvas(&c);
        GlobalFree(hDamaged);
    }
    std::vector<BYTE> ab = RedDib(3, 2);
    SIZE_T cbOffset = 0;
    EXPECT_TRUE(PackedDibPixels(reinterpret_cast<const BITMAPINFOHEADER*>(ab.data()), ab.size(), &cbOffset));
    // A 24-bit DIB with biClrUsed 0 has no colour table, so its pixels start right after the
    // 40-byte header.
    EXPECT_EQ(sizeof(BITMAPINFOHEADER), cbOffset);
}

TEST(PreviewRender, BorderLineItems)
{
    int cDashes, cxDash;
    // Arguments are the line style and the room in pixels; outputs are the number of dashes and
    // the width of each.
    BorderSampleDashes(0, 106, &cDashes, &cxDash);
    EXPECT_EQ(1, cDashes);
    EXPECT_EQ(100, cxDash);
    BorderSampleDashes(1, 96, &cDashes, &cxDash);
    EXPECT_EQ(5, cDashes);
    EXPECT_EQ(10, cxDash);
    BorderSampleDashes(2, 96, &cDashes, &cxDash);
    EXPECT_EQ(0, cDashes);
    // A style that draws dashes in 96 pixels draws none in 10.
    BorderSampleDashes(1, 10, &cDashes, &cxDash);  // no room: no line
    EXPECT_EQ(0, cDashes);

    // The dashed entry, selected: highlight background, white dashes along
    // the middle row (the labels come from no module here, so the sample
    // starts near the left edge).
    Canvas canvas = OpenCanvas(200, 20, kGreen);
    DRAWITEMSTRUCT dis = {};
    dis.CtlType = ODT_COMBOBOX;
    dis.itemID = 1;
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = ODS_SELECTED;
    dis.hDC = canvas.hdc;
    dis.rcItem = {0, 0, 200, 20};
    // No module is passed for the labels, which is why the sample starts near the left edge.
    DrawBorderLineItem(&dis, nullptr);
    const COLORREF crHighlight = GetSysColor(COLOR_HIGHLIGHT);
    EXPECT_EQ(crHighlight, Pixel(canvas, 199, 2));
    int cRuns = 0;
    // Counts the places where row 10 turns white from another colour, one per dash.
    for (int x = 1; x < 200; x++)
        if (Pixel(canvas, x, 10) == kWhite && Pixel(canvas, x - 1, 10) != kWhite)
            cRuns++;
    EXPECT_EQ(5, cRuns);
    CloseCanvas(&canvas);

    canvas = OpenCanvas(200, 20, kGreen);
    dis.hDC = canvas.hdc;
    dis.itemID = 0;
    dis.itemState = ODS_DISABLED;
    DrawBorderLineItem(&dis, nullptr);
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), Pixel(canvas, 199, 2));
    // A disabled item is drawn on the window colour with its sample in BORDER_ITEM_DISABLED.
    EXPECT_EQ(BORDER_ITEM_DISABLED, Pixel(canvas, 100, 10));
    CloseCanvas(&canvas);
}

TEST(PreviewPlacement, CentreOverSheet)
{
    const int cxScreen = GetSystemMetrics(SM_CXSCREEN);
    struct Case {
        int xSheet;
        int xExpected;  // -1: centred over the sheet
    } const aCases[] = {{50, -1}, {cxScreen - 100, cxScreen - 200}};
    for (const Case& c : aCases) {
        HWND hSheet = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, c.xSheet, 40, 600, 400, nullptr, nullptr,
                                      nullptr, nullptr);
        // The dialog is created with the page as its parent, yet the expected position comes from
        // the sheet's client rectangle.
        HWND hPage = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 10, 30, 300, 300, hSheet, nullptr, nullptr,
                                     nullptr);
        HWND hDialog = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 200, 100, hPage, nullptr, nullptr,
                                       nullptr);
        ASSERT_TRUE(hDialog);
        CentreOverSheet(hDialog);
        RECT rcClient, rcDialog;
        GetClientRect(hSheet, &rcClient);
        // Maps the client rectangle's two corners to screen coordinates so it compares with
        // GetWindowRect.
        MapWindowPoints(hSheet, nullptr, reinterpret_cast<POINT*>(&rcClient), 2);
        GetWindowRect(hDialog, &rcDialog);
        const int xCentred = rcClient.left + (rcClient.right - rcClient.left - 200) / 2;
        EXPECT_EQ(c.xExpected < 0 ? xCentred : c.xExpected, rcDialog.left) << "sheet at " << c.xSheet;
        // Vertically the dialog sits at 2/5 of the free height: for a 400-pixel-high client, 300
        // free pixels put its top 120 pixels down.
        EXPECT_EQ(rcClient.top + (rcClient.bottom - rcClient.top - 100) * 2 / 5, rcDialog.top);
        DestroyWindow(hDialog);
        // Destroying the sheet also destroys its child page.
        DestroyWindow(hSheet);
    }
}

// A sheet on another monitor than the primary one: its dialog stays on that
// monitor (under Xvfb with Xinerama and two screens; one monitor has no case).
BOOL CALLBACK NoteSecondMonitor(HMONITOR hMonitor, HDC, RECT*, LPARAM lParam)
{
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    // Returning FALSE stops the enumeration at the first monitor that is not the primary one,
    // after its work area has been copied out.
    if (GetMonitorInfoW(hMonitor, &info) && !(info.dwFlags & MONITORINFOF_PRIMARY)) {
        *reinterpret_cast<RECT*>(lParam) = info.rcWork;
        return FALSE;
    }
    return TRUE;
}

TEST(PreviewPlacement, CentreOverSheetKeepsTheSheetsMonitor)
{
    RECT rcSecond = {};
    // rcSecond stays empty when the callback never finds a second monitor.
    EnumDisplayMonitors(nullptr, nullptr, NoteSecondMonitor, reinterpret_cast<LPARAM>(&rcSecond));
    if (IsRectEmpty(&rcSecond))
        GTEST_SKIP() << "one monitor";
    // At the second monitor's right edge, wider than the room left there.
    HWND hSheet = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, rcSecond.right - 300, rcSecond.top + 40, 600, 400,
                                  nullptr, nullptr, nullptr, nullptr);
    HWND hDialog = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 400, 100, hSheet, nullptr, nullptr, nullptr);
    ASSERT_TRUE(hDialog);
    // The sheet's monitor is the one holding most of it.
    CentreOverSheet(hDialog);
    RECT rcDialog;
    GetWindowRect(hDialog, &rcDialog);
    // The dialog's right edge is expected at the second monitor's work-area edge, not at the
    // primary screen's.
    EXPECT_EQ(rcSecond.right - 400, rcDialog.left) << "kept inside the sheet's monitor";
    DestroyWindow(hDialog);
    DestroyWindow(hSheet);
}

}  // namespace

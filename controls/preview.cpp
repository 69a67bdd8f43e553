// Bitmap choices, frames and previews of the driver's owner-drawn controls.
#include "controls/preview.h"

#include <cmath>

#include "res/bitmap_ids.h"
#include "res/resource.h"

namespace {

// ---------------------------------------------------------------------------
// Bitmap choices.

// Upper bounds of the free-scaling bands of the enlarged-page pictures.
const int kEnlargedBands[] = {125, 150, 175, 200, 300, 400};

// Pages per sheet in picture order (portrait 13066..., landscape 13076...),
// and the tiles of the posters (13072..., 13082...).
const int kPagesPerSheet[] = {1, 2, 4, 9, 16, 25};
// Poster values are stored as negative tile counts, so a multiple-page value matches at most one
// of the two tables; -9, for example, is poster index 1.
const int kPosterTiles[] = {-4, -9, -16, -25};

// Linear search that returns the first position of iValue among the c entries, or -1 when it is
// absent; each caller passes the table's own length.
int IndexOf(const int* pai, int c, int iValue)
{
    for (int i = 0; i < c; i++)
        if (pai[i] == iValue)
            return i;
    return -1;
}

// PaperBox, the duplex picture and the watermark scale treat any orientation value other than this
// one as not landscape.
const int kLandscape = 2;
const int kPortrait = 1;

}  // namespace

// Picks the layout picture in priority order. Free scaling at 25 to 99% gives a reduced picture;
// mode 1 or free 100% gives the full page; free 101 to 400% gives an enlarged one. Otherwise the
// multiple-page value decides. Pictures come in portrait/landscape pairs, so wLandscape is added
// to an even offset.
WORD LayoutBitmapId(int iOrientation, int iScalingMode, int iScalePercent, int iMultiplePage)
{
    const WORD wLandscape = iOrientation == kLandscape ? 1 : 0;
    const BOOL bFree = iScalingMode == 2;
    // The reduced bands are 25 to 49 as 0, 50 to 74 as 1 and 75 to 99 as 2; for example, 60%
    // landscape gives IDB_REDUCED_FIRST + 2 * 1 + 1.
    if (bFree && iScalePercent >= 25 && iScalePercent <= 99) {
        int iBand = iScalePercent < 50 ? 0 : iScalePercent < 75 ? 1 : 2;
        return WORD(IDB_REDUCED_FIRST + 2 * iBand + wLandscape);
    }
    if (iScalingMode == 1 || (bFree && iScalePercent == 100))
        return WORD(IDB_FULL_PAGE_PORTRAIT + wLandscape);
    if (bFree && iScalePercent >= 101 && iScalePercent <= 400) {
        int iBand = 0;
        // The loop stops at the first bound not below the percentage, and the 400 cap tested above
        // keeps it inside the six entries; 130% passes 125 and stops at 150, band 1.
        while (iScalePercent > kEnlargedBands[iBand])
            iBand++;
        return WORD(IDB_ENLARGED_FIRST + 2 * iBand + wLandscape);
    }

    // Modes other than 1 and 2, and free percentages outside 25 to 400, are pictured by the
    // multiple-page value.
    const int iPages = IndexOf(kPagesPerSheet, 6, iMultiplePage);
    const int iPoster = IndexOf(kPosterTiles, 4, iMultiplePage);
    if (iOrientation == kPortrait) {
        // One page per sheet is the plain portrait picture as well.
        if (iPages > 0)
            return WORD(IDB_PAGES_PORTRAIT_FIRST + iPages);
        if (iPoster >= 0)
            return WORD(IDB_POSTER_PORTRAIT_FIRST + iPoster);
        // Multiple-page values found in neither table fall back to the plain portrait picture.
        return IDB_PAGES_PORTRAIT_FIRST;
    }
    if (iOrientation == kLandscape) {
        // Unlike portrait, index 0 (one page per sheet) maps straight onto the landscape pages
        // base.
        if (iPages >= 0)
            return WORD(IDB_PAGES_LANDSCAPE_FIRST + iPages);
        if (iPoster >= 0)
            return WORD(IDB_POSTER_LANDSCAPE_FIRST + iPoster);
        // 0 is in neither table, so it is handled apart and shares the single-page landscape
        // picture; any other unmatched value drops through to portrait.
        if (iMultiplePage == 0)
            return IDB_PAGES_LANDSCAPE_FIRST;
    }
    // Reached for orientation codes other than the two known ones and for unmatched landscape
    // values.
    return IDB_PAGES_PORTRAIT_FIRST;
}

// Gives no picture (0) for fewer than two copies, zero and negative counts included; otherwise the
// collate flag picks one of the two stack pictures.
WORD CopiesBitmapId(int iCopies, int iCollate)
{
    if (iCopies < 2)
        return 0;
    return iCollate ? IDB_COPIES_COLLATED : IDB_COPIES_UNCOLLATED;
}

WORD ResolutionBitmapId(int iPrintQuality, int iModelCode, int iTonerSave)
{
    // 0 the fine sample, 1 the 600 dpi pair, 2 the 300 dpi pair; model 2 has
    // no fine mode, so its 600 dpi shows the fine sample.
    int iResult = iPrintQuality == 600 ? 1 : iPrintQuality == 300 ? 2 : 0;
    if (iModelCode == 2)
        iResult--;
    // Toner saving selects the second picture of each pair, one id above the first.
    const WORD wTonerSave = iTonerSave ? 1 : 0;
    switch (iResult) {
    case 0:
        // The fine sample has a toner-save variant only for model 2, where it stands in for 600
        // dpi. For example, model 2 at 600 dpi with toner save reaches index 0 and gives
        // IDB_RESOLUTION_FINE + 1.
        return WORD(IDB_RESOLUTION_FINE + (iModelCode == 2 ? wTonerSave : 0));
    case 1:
        return WORD(IDB_RESOLUTION_600 + wTonerSave);
    case 2:
        return WORD(IDB_RESOLUTION_300 + wTonerSave);
    // Model 2 with a quality other than 600 or 300 reaches -1 and gets no picture.
    default:
        return 0;
    }
}

WORD DuplexBitmapId(int iOrientation, int iMultiplePage, WORD wDuplexFlags)
{
    BOOL bLandscape = iOrientation == kLandscape;
    // A multiple-page value of 2 swaps the pictured orientation, so portrait with that value gets
    // a landscape picture.
    if (iMultiplePage == 2)
        bLandscape = !bLandscape;
    // With bit 0x0100 clear the simplex picture is chosen and the low byte is not read.
    if (!(wDuplexFlags & 0x0100))
        return bLandscape ? IDB_SIMPLEX_LANDSCAPE : IDB_SIMPLEX_PORTRAIT;
    // The low byte indexes the binding pictures 0 to 5 of the chosen orientation.
    const WORD wBinding = WORD(wDuplexFlags & 0x00FF);
    // Six binding types; another value would name a picture of another kind.
    if (wBinding > 5)
        return 0;
    return WORD((bLandscape ? IDB_DUPLEX_LANDSCAPE_FIRST : IDB_DUPLEX_PORTRAIT_FIRST) + wBinding);
}

// Maps a support button's control id to its picture. Ids 471 to 474 add a fixed offset, and the
// web-update id has its own enabled and disabled pair; any other id gets 0.
WORD SupportButtonBitmapId(int iControlId, BOOL bEnabled)
{
    const int kFirst = 471, kLast = 474, kWebUpdate = 1000;
    if (iControlId == kWebUpdate)
        return bEnabled ? IDB_SUPPORT_WEB_UPDATE : IDB_SUPPORT_WEB_UPDATE_DISABLED;
    if (iControlId < kFirst || iControlId > kLast)
        return 0;
    // Only the first button has a disabled picture; the other three keep their normal picture when
    // disabled.
    if (iControlId == kFirst && !bEnabled)
        return IDB_SUPPORT_SITE_DISABLED;
    return WORD(iControlId + IDB_SUPPORT_BUTTON_OFFSET);
}

// Icon-sized pictures are centred in the item; every other picture starts at the item's top-left
// corner.
POINT PictureOrigin(WORD wBitmapId, const RECT* prcItem)
{
    POINT pt = {prcItem->left, prcItem->top};
    int cxIcon = 0;
    // The six panel pictures are placed as 32 by 32 and the support pictures up to 13113 as 48 by
    // 48.
    if (wBitmapId >= IDB_PANEL_FIRST && wBitmapId <= IDB_PANEL_FIRST + 5)
        cxIcon = 32;
    else if (wBitmapId >= IDB_SUPPORT_SITE && wBitmapId <= 13113)
        cxIcon = 48;
    if (cxIcon) {
        // Centring halves the spare room: a 40-pixel-wide item with a 32-pixel icon shifts it 4
        // pixels right, and an item smaller than the icon gives a negative shift.
        pt.x += (prcItem->right - prcItem->left - cxIcon) / 2;
        pt.y += (prcItem->bottom - prcItem->top - cxIcon) / 2;
    }
    return pt;
}

// Chooses a panel button's frame from the draw action and state. bCurrent keeps a button drawn
// pressed even when it is not held down. bMoved is set together with every pressed style, so the
// picture shifts with the frame.
ButtonLook PanelButtonLook(UINT uItemAction, UINT uItemState, BOOL bCurrent)
{
    const BOOL bPressed = (uItemState & ODS_SELECTED) != 0;
    const BOOL bFocused = (uItemState & ODS_FOCUS) != 0;
    ButtonLook look = {FRAME_RAISED, FALSE};
    // A full redraw tests pressed-and-focused first, then focus alone, then neither.
    if (uItemAction & ODA_DRAWENTIRE) {
        if (bPressed && bFocused)
            look = {FRAME_PRESSED_FOCUS, TRUE};
        else if (bFocused)
            look = bCurrent ? ButtonLook{FRAME_PRESSED_FOCUS, TRUE} : ButtonLook{FRAME_RAISED_FOCUS, FALSE};
        else
            look = bCurrent ? ButtonLook{FRAME_PRESSED, TRUE} : ButtonLook{FRAME_RAISED, FALSE};
    } else if (uItemAction & ODA_FOCUS) {
        // On a focus change alone, a button that is neither held nor current toggles between
        // raised with and without a focus ring; otherwise it is drawn pressed with focus.
        if (!bPressed && !bCurrent)
            look = {BYTE(bFocused ? FRAME_RAISED_FOCUS : FRAME_RAISED), FALSE};
        else
            look = {FRAME_PRESSED_FOCUS, TRUE};
    } else if (uItemAction & ODA_SELECT) {
        // A selection change draws the button pressed or raised, both with the focus ring.
        look = bPressed ? ButtonLook{FRAME_PRESSED_FOCUS, TRUE} : ButtonLook{FRAME_RAISED_FOCUS, FALSE};
    }
    return look;
}

// Support buttons have no current state. They look pressed only while held with focus, and any
// focus or selection change otherwise gives the focused raised frame.
ButtonLook SupportButtonLook(UINT uItemAction, UINT uItemState)
{
    const BOOL bPressed = (uItemState & ODS_SELECTED) != 0;
    const BOOL bFocused = (uItemState & ODS_FOCUS) != 0;
    if (bPressed && bFocused)
        return {FRAME_PRESSED_FOCUS, TRUE};
    if (bFocused || (uItemAction & ODA_SELECT))
        return {FRAME_RAISED_FOCUS, FALSE};
    return {FRAME_RAISED, FALSE};
}

// Builds the printer picture as a base bitmap, an optional alternate and at most two overlays. The
// lower tray is added when bit 0x0001 of the options is set, then one paper-source mark on the
// basic picture.
PrinterLayers PrinterPictureLayers(BYTE bKind, int iModelCode, BOOL bAlternateText, WORD wInstalledOptions,
                                   int iDefaultSource)
{
    // Destination panel of model 1: a picture of the driver's own, no copy
    // in any model library.
    const WORD kModel1DestinationPicture = 13157;
    const int kSourceUpper = 1, kSourceLower = 2, kSourceManual = 4, kSourceMultipurpose = 258;

    PrinterLayers layers = {};
    layers.wBaseId = IDB_PRINTER;
    // Base pictures come from the model library by default; LAYER_FROM_OWN marks the one taken
    // from the driver's own resources.
    layers.bBaseFrom = LAYER_FROM_MODEL;
    if (bKind == PRINTER_PICTURE_DESTINATION && iModelCode == 1) {
        layers.wBaseId = kModel1DestinationPicture;
        layers.bBaseFrom = LAYER_FROM_OWN;
    } else if ((iModelCode == 102 || iModelCode == 103) && bAlternateText) {
        layers.wAlternateId = IDB_PRINTER_ALTERNATE;
    }

    const BOOL bLowerTray = (wInstalledOptions & 0x0001) != 0;
    if (bLowerTray)
        layers.awOverlayIds[layers.cOverlays++] = IDB_PRINTER_LOWER_TRAY;
    // Marks go on the basic picture only. The lower-tray mark also needs the tray installed, and
    // source values other than the four listed add nothing.
    if (bKind == PRINTER_PICTURE_BASIC) {
        if (iDefaultSource == kSourceUpper)
            layers.awOverlayIds[layers.cOverlays++] = IDB_PRINTER_TRAY1_MARK;
        else if (iDefaultSource == kSourceLower && bLowerTray)
            layers.awOverlayIds[layers.cOverlays++] = IDB_PRINTER_LOWER_TRAY_MARK;
        else if (iDefaultSource == kSourceManual || iDefaultSource == kSourceMultipurpose)
            layers.awOverlayIds[layers.cOverlays++] = IDB_PRINTER_MANUAL_MARK;
    }
    return layers;
}

// ---------------------------------------------------------------------------
// Geometry.

BOOL PaperBox(const RECT* prcFrame, DWORD dwWidth, DWORD dwLength, int iOrientation, RECT* prcBox,
              BOOL* pbPortraitLike)
{
    // Zero paper width or length returns FALSE and leaves the box and pbPortraitLike unset.
    if (dwWidth == 0 || dwLength == 0)
        return FALSE;
    // The paper as it stands on the screen.
    const BOOL bLandscape = iOrientation == kLandscape;
    // In landscape the paper's length runs across the screen, so width and length swap.
    const long long llShownWidth = bLandscape ? dwLength : dwWidth;
    const long long llShownHeight = bLandscape ? dwWidth : dwLength;
    // 64-bit values keep the cross-multiplications below from overflowing when DWORD paper sizes
    // are large.
    const long long llFrameWidth = prcFrame->right - prcFrame->left;
    const long long llFrameHeight = prcFrame->bottom - prcFrame->top;

    long long llBoxWidth, llBoxHeight;
    // Paper at least as tall as wide fills 95% of the frame height, and wider paper fills 95% of
    // the width; the other side keeps the paper's aspect. For example, a 200 by 100 frame with
    // paper 8500 by 11000 in portrait gives height 95 and width 95 * 8500 / 11000 = 73, placed at
    // left 63 and top 2.
    const BOOL bUpright = llShownHeight >= llShownWidth;
    if (bUpright) {
        llBoxHeight = llFrameHeight * 95 / 100;
        llBoxWidth = llBoxHeight * llShownWidth / llShownHeight;
    } else {
        llBoxWidth = llFrameWidth * 95 / 100;
        llBoxHeight = llBoxWidth * llShownHeight / llShownWidth;
    }
    // The box is centred in the frame, with the halves truncated.
    prcBox->left = LONG(prcFrame->left + (llFrameWidth - llBoxWidth) / 2);
    prcBox->top = LONG(prcFrame->top + (llFrameHeight - llBoxHeight) / 2);
    prcBox->right = LONG(prcBox->left + llBoxWidth);
    prcBox->bottom = LONG(prcBox->top + llBoxHeight);
    // pbPortraitLike is optional and reports the upright test above.
    if (pbPortraitLike)
        *pbPortraitLike = bUpright;
    return TRUE;
}

namespace {

// Cosine and sine at 0, 5, ... 180 degrees.
const double kCos5[37] = {
    1.000000, 0.996195, 0.984808, 0.965926, 0.939693, 0.906308,
    0.866025, 0.819152, 0.766044, 0.707107, 0.642788, 0.573576,
    0.500000, 0.422618, 0.342020, 0.258819, 0.173648, 0.087156,
    0.000000, -0.087156, -0.173648, -0.258819, -0.342020, -0.422618,
    -0.500000, -0.573576, -0.642788, -0.707107, -0.766044, -0.819152,
    -0.866025, -0.906308, -0.939693, -0.965926, -0.984808, -0.996195,
    -1.000000,
};
const double kSin5[37] = {
    0.000000, 0.087156, 0.173648, 0.258819, 0.342020, 0.422618,
    0.500000, 0.573576, 0.642788, 0.707107, 0.766044, 0.819152,
    0.866025, 0.906308, 0.939693, 0.965926, 0.984808, 0.996195,
    1.000000, 0.996195, 0.984808, 0.965926, 0.939693, 0.906308,
    0.866025, 0.819152, 0.766044, 0.707107, 0.642788, 0.573576,
    0.500000, 0.422618, 0.342020, 0.258819, 0.173648, 0.087156,
    0.000000,
};
// Table entries are 5 degrees apart, so one index step is 50 tenths.
const LONG kTableStep = 50;  // tenths of a degree

// Brings any angle in tenths of a degree into 0 to 3599. C++ % keeps the dividend's sign, so -900
// first gives -900 and then 2700.
LONG NormalisedTenths(LONG lTenths)
{
    LONG l = lTenths % 3600;
    return l < 0 ? l + 3600 : l;
}

// Rounds halves upward, e.g. 2.5 to 3 and -2.5 to -2.
LONG RoundToLong(double d) { return LONG(std::floor(d + 0.5)); }

}  // namespace

// Gets cosine and sine of an angle in tenths of a degree by linear interpolation in the 5-degree
// tables. Angles past 180 degrees use the values at angle - 180, negated, so the tables only cover
// 0 to 180.
void WatermarkCosSin(LONG lTenths, double* pdCos, double* pdSin)
{
    LONG l = NormalisedTenths(lTenths);
    double dSign = 1.0;
    if (l > 1800) {
        l -= 1800;
        dSign = -1.0;
    }
    // An angle of 1225 gives index 24 and fraction 0.5, halfway between the 120 and 125 degree
    // entries. iIndex + 1 is read only when the fraction is non-zero, which keeps it at most 36.
    const LONG iIndex = l / kTableStep;
    const double dPart = double(l % kTableStep) / kTableStep;
    double dCos = kCos5[iIndex], dSin = kSin5[iIndex];
    if (dPart > 0.0) {
        dCos += (kCos5[iIndex + 1] - kCos5[iIndex]) * dPart;
        dSin += (kSin5[iIndex + 1] - kSin5[iIndex]) * dPart;
    }
    *pdCos = dSign * dCos;
    *pdSin = dSign * dSin;
}

// Finds where a turned text box of cx by cy must start so its middle lands on the given centre,
// and the axis-aligned rectangle around its four corners. The origin is the corner at the start of
// the baseline's top edge.
void PlaceTurnedText(int xCentre, int yCentre, int cx, int cy, LONG lTenths, POINT* pptOrigin, RECT* prcBounds)
{
    double dCos, dSin;
    WatermarkCosSin(lTenths, &dCos, &dSin);
    // Screen y runs down: the baseline runs along (cos, -sin), the text's
    // "down" along (sin, cos).
    const double dHalfX = cx / 2.0, dHalfY = cy / 2.0;
    // From the centre, go back half the width along the baseline and half the height along the
    // down direction. At 0 degrees this gives (xCentre - cx/2, yCentre - cy/2); at 900 tenths it
    // gives (xCentre - cy/2, yCentre + cx/2), with the text then running upward.
    const double x0 = xCentre - dHalfX * dCos - dHalfY * dSin;
    const double y0 = yCentre + dHalfX * dSin - dHalfY * dCos;
    pptOrigin->x = RoundToLong(x0);
    pptOrigin->y = RoundToLong(y0);

    // The corners in order are the origin, the end of the top edge, the far corner and the corner
    // below the origin.
    const double adX[4] = {x0, x0 + cx * dCos, x0 + cx * dCos + cy * dSin, x0 + cy * dSin};
    const double adY[4] = {y0, y0 - cx * dSin, y0 - cx * dSin + cy * dCos, y0 + cy * dCos};
    double dLeft = adX[0], dRight = adX[0], dTop = adY[0], dBottom = adY[0];
    // The minimum and maximum over the four corners give the bounding rectangle reported to the
    // caller.
    for (int i = 1; i < 4; i++) {
        dLeft = adX[i] < dLeft ? adX[i] : dLeft;
        dRight = adX[i] > dRight ? adX[i] : dRight;
        dTop = adY[i] < dTop ? adY[i] : dTop;
        dBottom = adY[i] > dBottom ? adY[i] : dBottom;
    }
    prcBounds->left = RoundToLong(dLeft);
    prcBounds->top = RoundToLong(dTop);
    prcBounds->right = RoundToLong(dRight);
    prcBounds->bottom = RoundToLong(dBottom);
}

// ---------------------------------------------------------------------------
// Renderers.

namespace {

// Reads a bitmap's pixel size; returns FALSE for a null handle, a failed query or a bitmap with no
// width or height.
BOOL BitmapSize(HBITMAP hBitmap, SIZE* pSize)
{
    BITMAP bm = {};
    if (!hBitmap || !GetObjectW(hBitmap, sizeof(bm), &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0)
        return FALSE;
    pSize->cx = bm.bmWidth;
    pSize->cy = bm.bmHeight;
    return TRUE;
}

// A memory DC with a bitmap selected, undone in reverse order.
struct MemoryCanvas {
    HDC hdc;
    HBITMAP hBitmap;  // owned when bOwned
    // The object the DC held before the bitmap was selected, put back on close; null when the
    // select failed.
    HGDIOBJ hOld;
    BOOL bOwned;
};

// Makes a DC compatible with hdcLike and selects the given bitmap, which stays unowned, so
// CloseCanvas leaves it alive. On failure the struct is still filled in for CloseCanvas.
BOOL OpenCanvas(HDC hdcLike, HBITMAP hBitmap, MemoryCanvas* pCanvas)
{
    pCanvas->hdc = CreateCompatibleDC(hdcLike);
    pCanvas->hBitmap = hBitmap;
    pCanvas->hOld = nullptr;
    pCanvas->bOwned = FALSE;
    if (!pCanvas->hdc)
        return FALSE;
    pCanvas->hOld = SelectObject(pCanvas->hdc, hBitmap);
    return pCanvas->hOld != nullptr;
}

// Creates a monochrome or display-compatible bitmap of cx by cy and opens a canvas on it.
BOOL OpenNewCanvas(HDC hdcLike, int cx, int cy, BOOL bMonochrome, MemoryCanvas* pCanvas)
{
    HBITMAP hBitmap = bMonochrome ? CreateBitmap(cx, cy, 1, 1, nullptr) : CreateCompatibleBitmap(hdcLike, cx, cy);
    if (!hBitmap) {
        pCanvas->hdc = nullptr;
        pCanvas->hBitmap = nullptr;
        pCanvas->hOld = nullptr;
        pCanvas->bOwned = FALSE;
        return FALSE;
    }
    BOOL bOk = OpenCanvas(hdcLike, hBitmap, pCanvas);
    // Set after OpenCanvas, which clears it, so the new bitmap is deleted on close even when the
    // DC or the select failed.
    pCanvas->bOwned = TRUE;
    return bOk;
}

// Undoes in order: reselect the old object, delete the DC, then delete an owned bitmap, which GDI
// will not delete while it is still selected.
void CloseCanvas(MemoryCanvas* pCanvas)
{
    if (pCanvas->hdc) {
        if (pCanvas->hOld)
            SelectObject(pCanvas->hdc, pCanvas->hOld);
        DeleteDC(pCanvas->hdc);
    }
    if (pCanvas->bOwned && pCanvas->hBitmap)
        DeleteObject(pCanvas->hBitmap);
    // Handles are nulled, so a second close does nothing more.
    pCanvas->hdc = nullptr;
    pCanvas->hBitmap = nullptr;
}

// Monochrome mask of a bitmap: 1 where the source has the key colour.
BOOL MakeKeyMask(HDC hdcLike, HDC hdcSource, SIZE size, COLORREF crKey, MemoryCanvas* pMask)
{
    if (!OpenNewCanvas(hdcLike, size.cx, size.cy, TRUE, pMask))
        return FALSE;
    // In a colour-to-monochrome blit, pixels equal to the source's background colour become 1 and
    // all others 0; this picks out the key colour.
    const COLORREF crOldBack = SetBkColor(hdcSource, crKey);
    BitBlt(pMask->hdc, 0, 0, size.cx, size.cy, hdcSource, 0, 0, SRCCOPY);
    SetBkColor(hdcSource, crOldBack);
    return TRUE;
}

// Result = pattern where the source is white, destination where it is black.
const DWORD ROP_PATTERN_WHERE_SOURCE = 0x00E20746;

// A temporary brush is created and deleted on each call; if creation fails, nothing is drawn.
void FillRectColour(HDC hdc, const RECT* prc, COLORREF cr)
{
    HBRUSH hBrush = CreateSolidBrush(cr);
    if (hBrush) {
        FillRect(hdc, prc, hBrush);
        DeleteObject(hBrush);
    }
}

void FrameRectColour(HDC hdc, const RECT* prc, COLORREF cr)
{
    HBRUSH hBrush = CreateSolidBrush(cr);
    if (hBrush) {
        FrameRect(hdc, prc, hBrush);
        DeleteObject(hBrush);
    }
}

}  // namespace

// Draws hBitmap at (x, y), leaving the destination showing wherever a pixel has the key colour.
// With bNormal FALSE, the visible pixels are painted flat in PICTURE_INACTIVE instead of their own
// colours.
BOOL DrawTransparentBitmap(HDC hdc, HBITMAP hBitmap, int x, int y, COLORREF crTransparent, BOOL bNormal)
{
    SIZE size;
    if (!hdc || !BitmapSize(hBitmap, &size))
        return FALSE;
    MemoryCanvas source = {}, mask = {}, image = {};
    // Each open step runs only if the previous one succeeded; all three canvases are closed below
    // in any case, the zero-initialised ones included.
    BOOL bOk = OpenCanvas(hdc, hBitmap, &source) && MakeKeyMask(hdc, source.hdc, size, crTransparent, &mask) &&
               OpenNewCanvas(hdc, size.cx, size.cy, FALSE, &image);
    if (bOk) {
        // The picture with its transparent pixels black ...
        if (bNormal) {
            BitBlt(image.hdc, 0, 0, size.cx, size.cy, source.hdc, 0, 0, SRCCOPY);
        } else {
            RECT rc = {0, 0, size.cx, size.cy};
            FillRectColour(image.hdc, &rc, PICTURE_INACTIVE);
        }
        // Mono-to-colour blits map mask 1 bits to the background colour and 0 bits to the text
        // colour, so this AND blacks out the key pixels and keeps the rest.
        SetBkColor(image.hdc, RGB(0, 0, 0));
        SetTextColor(image.hdc, RGB(255, 255, 255));
        BitBlt(image.hdc, 0, 0, size.cx, size.cy, mask.hdc, 0, 0, SRCAND);

        // ... the destination black where the picture is visible, then both
        // combined.
        const COLORREF crOldBack = SetBkColor(hdc, RGB(255, 255, 255));
        // With the colours reversed, the mask becomes white at key pixels and black elsewhere. AND
        // keeps the destination only where the picture is transparent, and OR then adds the
        // picture, whose key pixels are already black.
        const COLORREF crOldText = SetTextColor(hdc, RGB(0, 0, 0));
        BitBlt(hdc, x, y, size.cx, size.cy, mask.hdc, 0, 0, SRCAND);
        BitBlt(hdc, x, y, size.cx, size.cy, image.hdc, 0, 0, SRCPAINT);
        SetBkColor(hdc, crOldBack);
        SetTextColor(hdc, crOldText);
    }
    // Canvases are closed in the reverse order of opening.
    CloseCanvas(&image);
    CloseCanvas(&mask);
    CloseCanvas(&source);
    return bOk;
}

// Replaces, in place, every key-coloured pixel of the bitmap selected into hdcBitmap with the
// button-face colour; other pixels keep their colour. hBitmap only supplies the size.
BOOL DrawGreyedBitmap(HDC hdc, HDC hdcBitmap, HBITMAP hBitmap, COLORREF crKey)
{
    SIZE size;
    if (!hdc || !hdcBitmap || !BitmapSize(hBitmap, &size))
        return FALSE;
    MemoryCanvas mask = {};
    if (!MakeKeyMask(hdc, hdcBitmap, size, crKey, &mask)) {
        CloseCanvas(&mask);
        return FALSE;
    }
    // With a white background and black text, the mask turns white at key pixels, which the raster
    // operation turns into the brush.
    const COLORREF crOldBack = SetBkColor(hdcBitmap, RGB(255, 255, 255));
    const COLORREF crOldText = SetTextColor(hdcBitmap, RGB(0, 0, 0));
    // The system colour brush is shared and is not deleted; only the previous brush is reselected.
    HGDIOBJ hOldBrush = SelectObject(hdcBitmap, GetSysColorBrush(COLOR_BTNFACE));
    BitBlt(hdcBitmap, 0, 0, size.cx, size.cy, mask.hdc, 0, 0, ROP_PATTERN_WHERE_SOURCE);
    SelectObject(hdcBitmap, hOldBrush);
    SetBkColor(hdcBitmap, crOldBack);
    SetTextColor(hdcBitmap, crOldText);
    CloseCanvas(&mask);
    return TRUE;
}

namespace {

// Draws a one-pixel line as a filled rectangle in a system colour; an empty rectangle draws
// nothing.
void Line(HDC hdc, int x1, int y1, int x2, int y2, int iSysColour)
{
    RECT rc = {x1, y1, x2, y2};
    if (rc.right > rc.left && rc.bottom > rc.top)
        FillRect(hdc, &rc, GetSysColorBrush(iSysColour));
}

// One ring of lines: top and left in one colour, bottom and right in another.
void Ring(HDC hdc, const RECT* prc, int iTopLeft, int iBottomRight)
{
    // Rectangles under 2 pixels on a side get no ring.
    if (prc->right - prc->left < 2 || prc->bottom - prc->top < 2)
        return;
    // The top and left edges stop one pixel short, so the bottom-right colour owns the top-right
    // and bottom-left corner pixels.
    Line(hdc, prc->left, prc->top, prc->right - 1, prc->top + 1, iTopLeft);
    Line(hdc, prc->left, prc->top, prc->left + 1, prc->bottom - 1, iTopLeft);
    Line(hdc, prc->left, prc->bottom - 1, prc->right, prc->bottom, iBottomRight);
    Line(hdc, prc->right - 1, prc->top, prc->right, prc->bottom - 1, iBottomRight);
}

// Paints one-pixel rows from the top of the rectangle in the listed colours, stopping at its
// bottom.
void Rows(HDC hdc, const RECT* prc, const int* paiColours, int cRows)
{
    for (int i = 0; i < cRows && prc->top + i < prc->bottom; i++)
        Line(hdc, prc->left, prc->top + i, prc->right, prc->top + i + 1, paiColours[i]);
}

}  // namespace

// Draws a frame style on the edge of prc; two-ring styles use the outer pixel and the one inside
// it. Focus styles add a dark outer ring and draw the plain style one pixel in, three pixels deep
// in all. Unknown styles draw nothing.
void DrawFrameStyle(HDC hdc, const RECT* prc, BYTE bStyle)
{
    RECT rcInner = *prc;
    InflateRect(&rcInner, -1, -1);
    switch (bStyle) {
    case FRAME_TOP_LINE: {
        const int aiRows[] = {COLOR_BTNSHADOW};
        Rows(hdc, prc, aiRows, 1);
        break;
    }
    case FRAME_ETCHED_LINE: {
        const int aiRows[] = {COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT};
        Rows(hdc, prc, aiRows, 2);
        break;
    }
    case FRAME_TRIPLE_LINE: {
        const int aiRows[] = {COLOR_BTNSHADOW, COLOR_3DDKSHADOW, COLOR_BTNHIGHLIGHT};
        Rows(hdc, prc, aiRows, 3);
        break;
    }
    case FRAME_SUNKEN:
        Ring(hdc, prc, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
        Ring(hdc, &rcInner, COLOR_3DDKSHADOW, COLOR_3DLIGHT);
        break;
    case FRAME_RAISED:
        Ring(hdc, prc, COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW);
        Ring(hdc, &rcInner, COLOR_3DLIGHT, COLOR_BTNSHADOW);
        break;
    case FRAME_RAISED_FOCUS:
        Ring(hdc, prc, COLOR_3DDKSHADOW, COLOR_3DDKSHADOW);
        DrawFrameStyle(hdc, &rcInner, FRAME_RAISED);
        break;
    case FRAME_PRESSED_FOCUS:
        Ring(hdc, prc, COLOR_3DDKSHADOW, COLOR_3DDKSHADOW);
        DrawFrameStyle(hdc, &rcInner, FRAME_PRESSED);
        break;
    case FRAME_PRESSED:
        Ring(hdc, prc, COLOR_3DDKSHADOW, COLOR_BTNHIGHLIGHT);
        Ring(hdc, &rcInner, COLOR_BTNSHADOW, COLOR_3DLIGHT);
        break;
    default:
        break;
    }
}

// The picture is drawn first so the frame lies over its edges; pressed looks shift it one pixel
// down and right. Without a bitmap only the frame is drawn.
void DrawButtonPicture(HDC hdc, const RECT* prcItem, HBITMAP hBitmap, WORD wBitmapId, ButtonLook look)
{
    if (hBitmap) {
        POINT pt = PictureOrigin(wBitmapId, prcItem);
        if (look.bMoved) {
            pt.x++;
            pt.y++;
        }
        DrawTransparentBitmap(hdc, hBitmap, pt.x, pt.y, PICTURE_KEY, TRUE);
    }
    DrawFrameStyle(hdc, prcItem, look.bFrameStyle);
}

// ---------------------------------------------------------------------------
// Page-setting preview.

WORD PageImageBitmapId(BOOL bPortraitLike, BYTE bPageFlags)
{
    // The low two bits of the page flags pick one of four pictures per orientation; AnchoredRect
    // reads the same bits to choose the corner.
    return WORD((bPortraitLike ? IDB_PAGE_IMAGE_PORTRAIT_FIRST : IDB_PAGE_IMAGE_LANDSCAPE_FIRST) + (bPageFlags & 3));
}

namespace {

// A rectangle of cx x cy in the area, in the corner the page flags choose:
// top-left upright, top-right mirrored, bottom-right turned, bottom-left both.
RECT AnchoredRect(const RECT* prcArea, int cx, int cy, BYTE bPageFlags)
{
    // Flag values 0 to 3 give top-left, top-right, bottom-right and bottom-left. For example,
    // flags 2, a 100 by 80 area at (0,0) and a 50 by 40 size give (50,40)-(100,80).
    RECT rc;
    const BOOL bRight = (bPageFlags & 3) == 1 || (bPageFlags & 3) == 2;
    const BOOL bBottom = (bPageFlags & 2) != 0;
    rc.left = bRight ? prcArea->right - cx : prcArea->left;
    rc.top = bBottom ? prcArea->bottom - cy : prcArea->top;
    rc.right = rc.left + cx;
    rc.bottom = rc.top + cy;
    return rc;
}

// The 2-pixel shadow along the right and bottom edges of a rectangle.
void DrawShadow(HDC hdc, const RECT* prc)
{
    // The shadow strips are offset by their width along the right and bottom, so the top-right and
    // bottom-left corners stay unshaded.
    const int w = PREVIEW_SHADOW_WIDTH;
    RECT rcRight = {prc->right, prc->top + w, prc->right + w, prc->bottom + w};
    RECT rcBottom = {prc->left + w, prc->bottom, prc->right, prc->bottom + w};
    FillRectColour(hdc, &rcRight, PREVIEW_SHADOW);
    FillRectColour(hdc, &rcBottom, PREVIEW_SHADOW);
}

void StretchImage(HDC hdc, const RECT* prcTo, HDC hdcImage, SIZE size)
{
    // COLORONCOLOR drops rows and columns when shrinking instead of combining them; the previous
    // mode is restored afterwards.
    const int iOldMode = SetStretchBltMode(hdc, COLORONCOLOR);
    StretchBlt(hdc, prcTo->left, prcTo->top, prcTo->right - prcTo->left, prcTo->bottom - prcTo->top, hdcImage, 0, 0,
               size.cx, size.cy, SRCCOPY);
    SetStretchBltMode(hdc, iOldMode);
}

// The enlarged page: all of it faded over the area, the part that lands on
// the paper in normal colours.
void DrawEnlargedPage(HDC hdc, const RECT* prcItem, const RECT* prcArea, HDC hdcImage, SIZE size,
                      const PageSettingPicture* pPicture)
{
    // The faded copy is made on a scratch bitmap so the caller's page image is untouched; its
    // white pixels become button face.
    MemoryCanvas faded = {};
    if (OpenNewCanvas(hdc, size.cx, size.cy, FALSE, &faded)) {
        BitBlt(faded.hdc, 0, 0, size.cx, size.cy, hdcImage, 0, 0, SRCCOPY);
        DrawGreyedBitmap(hdc, faded.hdc, faded.hBitmap, RGB(255, 255, 255));
        StretchImage(hdc, prcArea, faded.hdc, size);
    }
    CloseCanvas(&faded);

    const int cxArea = prcArea->right - prcArea->left, cyArea = prcArea->bottom - prcArea->top;
    // The paper seen under an enlarged page is the area shrunk by the percentage, in the anchored
    // corner; a 100 by 80 area at 200% gives 50 by 40. The caller comes here only above 100%, so
    // the division is never by zero.
    RECT rcPaper = AnchoredRect(prcArea, cxArea * 100 / pPicture->iScalePercent,
                                cyArea * 100 / pPicture->iScalePercent, pPicture->bPageFlags);
    // The DC state is saved and restored, so the normal-colour copy lands only inside the paper
    // and later drawing is unclipped.
    const int iSaved = SaveDC(hdc);
    IntersectClipRect(hdc, rcPaper.left, rcPaper.top, rcPaper.right, rcPaper.bottom);
    StretchImage(hdc, prcArea, hdcImage, size);
    RestoreDC(hdc, iSaved);
    FrameRect(hdc, &rcPaper, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    DrawShadow(hdc, &rcPaper);
    FrameRectColour(hdc, prcItem, PREVIEW_FIT_FRAME);
}

}  // namespace

// Draws the page preview in the item, leaving a shadow strip on the right and bottom. Free scaling
// above 100% goes to the enlarged drawing; otherwise the image fills the area or, when reduced,
// one corner of it.
void DrawPageSettingPreview(HDC hdc, const RECT* prcItem, const PageSettingPicture* pPicture)
{
    RECT rcArea = {prcItem->left, prcItem->top, prcItem->right - PREVIEW_SHADOW_WIDTH,
                   prcItem->bottom - PREVIEW_SHADOW_WIDTH};
    if (rcArea.right <= rcArea.left || rcArea.bottom <= rcArea.top)
        return;
    const BOOL bFree = pPicture->iScalingMode == 2;
    const int iPercent = pPicture->iScalePercent;
    // A white fill under a reduced page keeps the paper it leaves uncovered white.
    if (bFree && iPercent <= 100)
        FillRect(hdc, &rcArea, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));

    SIZE size;
    MemoryCanvas image = {};
    // The canvas is opened only when the bitmap has a size, and CloseCanvas runs on every path.
    const BOOL bImage = BitmapSize(pPicture->hPageImage, &size) && OpenCanvas(hdc, pPicture->hPageImage, &image);
    if (bFree && iPercent > 100) {
        if (bImage)
            DrawEnlargedPage(hdc, prcItem, &rcArea, image.hdc, size, pPicture);
        CloseCanvas(&image);
        return;
    }

    RECT rcImage = rcArea;
    // A free percentage of zero or less draws over the whole area. For example, 60% of a 100 by 80
    // area gives 60 by 48 in the flagged corner.
    if (bFree && iPercent > 0) {
        rcImage = AnchoredRect(&rcArea, (rcArea.right - rcArea.left) * iPercent / 100,
                               (rcArea.bottom - rcArea.top) * iPercent / 100, pPicture->bPageFlags);
    }
    if (bImage)
        StretchImage(hdc, &rcImage, image.hdc, size);
    CloseCanvas(&image);
    // Mode 1 and free scaling get a thin fit frame 2 pixels inside the image; other modes get
    // none.
    if (pPicture->iScalingMode == 1 || bFree) {
        RECT rcInset = rcImage;
        InflateRect(&rcInset, -2, -2);
        if (rcInset.right > rcInset.left && rcInset.bottom > rcInset.top)
            FrameRectColour(hdc, &rcInset, PREVIEW_FIT_FRAME);
    }
    FrameRect(hdc, &rcArea, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    DrawShadow(hdc, &rcArea);
}

// ---------------------------------------------------------------------------
// Watermark preview.

BYTE WatermarkGrey(DWORD lDarkness)
{
    // Turns a darkness percentage into ink on a 0 to 255 scale, then inverts it into a grey level:
    // 40 gives ink 102 and grey 153, and 100 gives black. Only the low byte of the ink is kept.
    const BYTE bInk = BYTE(DWORD(lDarkness * 255u / 100u) & 0xFF);
    return BYTE(255 - bInk);
}

// Checks that a packed DIB header and its block describe a drawable bitmap, and returns the pixel
// offset after the header, masks and colour table. Only uncompressed and bit-field bitmaps of the
// listed depths pass, at most 32767 pixels a side; a negative (top-down) height is allowed.
BOOL PackedDibPixels(const BITMAPINFOHEADER* pHeader, SIZE_T cbBlock, SIZE_T* pcbPixelsOffset)
{
    if (!pHeader || cbBlock < sizeof(BITMAPINFOHEADER) || pHeader->biSize < sizeof(BITMAPINFOHEADER) ||
        pHeader->biSize > cbBlock)
        return FALSE;
    const LONG kMaxSide = 32767;
    if (pHeader->biWidth <= 0 || pHeader->biWidth > kMaxSide || pHeader->biHeight == 0 ||
        pHeader->biHeight > kMaxSide || pHeader->biHeight < -kMaxSide)
        return FALSE;
    const WORD wBits = pHeader->biBitCount;
    if (wBits != 1 && wBits != 4 && wBits != 8 && wBits != 16 && wBits != 24 && wBits != 32)
        return FALSE;
    // With BI_BITFIELDS, three masks follow a plain info header; larger headers hold them inside,
    // so none are counted.
    unsigned long long cMasks = 0;
    if (pHeader->biCompression == BI_BITFIELDS) {
        if (wBits != 16 && wBits != 32)
            return FALSE;
        if (pHeader->biSize == sizeof(BITMAPINFOHEADER))
            cMasks = 3;
    } else if (pHeader->biCompression != BI_RGB) {
        return FALSE;
    }
    unsigned long long cColours = pHeader->biClrUsed;
    // Up to 8 bits per pixel the table has biClrUsed entries, or 2^bits when that is zero or too
    // large; above 8 bits biClrUsed is counted as given.
    if (wBits <= 8 && (cColours == 0 || cColours > (1ull << wBits)))
        cColours = 1ull << wBits;
    // Rows are padded to 4 bytes: a width of 10 at 24 bits gives (240 + 31) / 32 * 4 = 32 bytes.
    const unsigned long long cbRow = ((unsigned long long)pHeader->biWidth * wBits + 31) / 32 * 4;
    const unsigned long long cRows = pHeader->biHeight < 0 ? -(long long)pHeader->biHeight : pHeader->biHeight;
    // An 8-bit bitmap with a 40-byte header and no colour count has its pixels at 40 + 4 * 256 =
    // 1064.
    const unsigned long long cbOffset = pHeader->biSize + 4 * (cMasks + cColours);
    // The pixel size is compared with what is left after the offset, so the test cannot wrap, and
    // the side limits keep the product well inside 64 bits.
    if (cbOffset > cbBlock || cbRow * cRows > cbBlock - cbOffset)
        return FALSE;
    *pcbPixelsOffset = SIZE_T(cbOffset);
    return TRUE;
}

namespace {

struct WatermarkFrame {
    RECT rcArea;
    // Screen pixels per inch of paper, derived from the paper length and the preview area.
    double dPixelsPerInch;
    // The point the watermark is centred on, in the DC's coordinates.
    int xCentre;
    int yCentre;
};

// Draws a dotted cross through the middle of the area; the transparent background leaves the gaps
// between dots unpainted.
void DrawCross(HDC hdc, const RECT* prcArea)
{
    HPEN hPen = CreatePen(PS_DOT, 1, PREVIEW_SHADOW);
    if (!hPen)
        return;
    HGDIOBJ hOldPen = SelectObject(hdc, hPen);
    const int iOldMode = SetBkMode(hdc, TRANSPARENT);
    const int xMid = (prcArea->left + prcArea->right) / 2, yMid = (prcArea->top + prcArea->bottom) / 2;
    MoveToEx(hdc, prcArea->left, yMid, nullptr);
    LineTo(hdc, prcArea->right, yMid);
    MoveToEx(hdc, xMid, prcArea->top, nullptr);
    LineTo(hdc, xMid, prcArea->bottom);
    SetBkMode(hdc, iOldMode);
    SelectObject(hdc, hOldPen);
    DeleteObject(hPen);
}

// Font heights beyond this many pixels draw nothing useful in a preview and
// would overflow the font record.
const double kMaxFontPixels = 16384.0;

void DrawWatermarkText(HDC hdc, const WatermarkFrame* pFrame, const WatermarkPicture* pPicture)
{
    // Nothing is drawn without text, a font or a positive length.
    if (!pPicture->pszText || !pPicture->pFont || pPicture->cchText <= 0)
        return;
    WCHAR szText[64];
    int cchIn = 0;
    // The text ends at cchText or at its first NUL, whichever comes first.
    while (cchIn < pPicture->cchText && pPicture->pszText[cchIn])
        cchIn++;
    if (cchIn == 0)
        return;
    // The text is converted with the ANSI code page into at most 63 wide characters, leaving room
    // for the terminator set below; a failed or empty conversion draws nothing.
    const int cchText = MultiByteToWideChar(CP_ACP, 0, pPicture->pszText, cchIn, szText, 63);
    if (cchText <= 0)
        return;
    szText[cchText] = 0;

    LOGFONTW lf = *pPicture->pFont;
    // The copied face name is forced to end within its array.
    lf.lfFaceName[LF_FACESIZE - 1] = 0;
    // The font height is taken as points, turned into preview pixels and enlarged by 1.3, then
    // clamped; 36 at 20 pixels per inch gives 36 * 20 / 72 * 1.3 = 13. The negated value asks for
    // that character height.
    double dHeight = pFrame->dPixelsPerInch * pPicture->pFont->lfHeight / 72.0 * 1.3;
    if (dHeight > kMaxFontPixels)
        dHeight = kMaxFontPixels;
    if (dHeight < -kMaxFontPixels)
        dHeight = -kMaxFontPixels;
    lf.lfHeight = -LONG(dHeight);
    lf.lfCharSet = DEFAULT_CHARSET;
    // Escapement and orientation both take the normalised angle, so the glyphs turn with the
    // baseline and PlaceTurnedText gets a value in 0 to 3599.
    const LONG lAngle = NormalisedTenths(pPicture->pFont->lfEscapement);
    lf.lfEscapement = lAngle;
    lf.lfOrientation = lAngle;
    HFONT hFont = CreateFontIndirectW(&lf);
    if (!hFont)
        return;
    HGDIOBJ hOldFont = SelectObject(hdc, hFont);
    SIZE sizeText = {};
    // PlaceTurnedText turns this unturned extent about the centre.
    GetTextExtentPoint32W(hdc, szText, cchText, &sizeText);
    POINT ptOrigin;
    RECT rcBounds;
    PlaceTurnedText(pFrame->xCentre, pFrame->yCentre, sizeText.cx, sizeText.cy, lAngle, &ptOrigin, &rcBounds);

    const BYTE bGrey = WatermarkGrey(pPicture->lDarkness);
    const COLORREF crOldText = SetTextColor(hdc, RGB(bGrey, bGrey, bGrey));
    const int iOldMode = SetBkMode(hdc, TRANSPARENT);
    // Top-left alignment makes the computed origin the text's reference point.
    const UINT uOldAlign = SetTextAlign(hdc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    TextOutW(hdc, ptOrigin.x, ptOrigin.y, szText, cchText);
    SetTextAlign(hdc, uOldAlign);
    SetBkMode(hdc, iOldMode);
    SetTextColor(hdc, crOldText);
    // The font is deselected before it is deleted.
    SelectObject(hdc, hOldFont);
    DeleteObject(hFont);
    // The turned bounds are reported through prcWatermark only after the text has been drawn.
    if (pPicture->prcWatermark)
        *pPicture->prcWatermark = rcBounds;
}

// Resolution of one axis of a bitmap in dots per inch; 72 when it gives none.
double BitmapDpi(LONG lPelsPerMetre) { return lPelsPerMetre > 0 ? lPelsPerMetre * 0.0254 : 72.0; }

// Draws the packed DIB centred on the frame's point, sized by its own resolution and the scale
// percent. For example, 200 pixels wide at 3780 per metre (about 96 dpi), scale 100 and 20 pixels
// per inch give 200 * 20 / 96 = 41 pixels.
void DrawWatermarkBitmap(HDC hdc, const WatermarkFrame* pFrame, const WatermarkPicture* pPicture)
{
    if (!pPicture->hDib)
        return;
    const SIZE_T cbBlock = GlobalSize(pPicture->hDib);
    // The block stays locked while the header and pixels are read, and is unlocked on every path
    // past the lock.
    const BYTE* pbBlock = static_cast<const BYTE*>(GlobalLock(pPicture->hDib));
    if (!pbBlock)
        return;
    const BITMAPINFOHEADER* pHeader = reinterpret_cast<const BITMAPINFOHEADER*>(pbBlock);
    SIZE_T cbPixels = 0;
    if (PackedDibPixels(pHeader, cbBlock, &cbPixels)) {
        const LONG cyBitmap = pHeader->biHeight < 0 ? -pHeader->biHeight : pHeader->biHeight;
        const double dScale = pPicture->wScale / 100.0 * pFrame->dPixelsPerInch;
        const double dWidth = pHeader->biWidth * dScale / BitmapDpi(pHeader->biXPelsPerMeter);
        const double dHeight = cyBitmap * dScale / BitmapDpi(pHeader->biYPelsPerMeter);
        // A picture that would reach the cap on either side is not drawn, and prcWatermark keeps
        // its old value.
        if (dWidth < kMaxFontPixels && dHeight < kMaxFontPixels) {
            const int cx = int(dWidth), cy = int(dHeight);
            const int x = pFrame->xCentre - cx / 2, y = pFrame->yCentre - cy / 2;
            const int iOldMode = SetStretchBltMode(hdc, COLORONCOLOR);
            StretchDIBits(hdc, x, y, cx, cy, 0, 0, pHeader->biWidth, cyBitmap, pbBlock + cbPixels,
                          reinterpret_cast<const BITMAPINFO*>(pHeader), DIB_RGB_COLORS, SRCCOPY);
            SetStretchBltMode(hdc, iOldMode);
            if (pPicture->prcWatermark) {
                // The reported rectangle reaches 2 pixels above and to the left of the picture.
                RECT rc = {x - 2, y - 2, x + cx, y + cy};
                *pPicture->prcWatermark = rc;
            }
        }
    }
    GlobalUnlock(pPicture->hDib);
}

}  // namespace

// Draws a white paper area with frame and shadow. When shown and the paper length is known, it
// adds the centre cross, the text or bitmap watermark, and a focus rectangle while dragging.
void DrawWatermarkPreview(HDC hdc, const RECT* prcItem, const WatermarkPicture* pPicture)
{
    WatermarkFrame frame = {};
    frame.rcArea = {prcItem->left, prcItem->top, prcItem->right - PREVIEW_SHADOW_WIDTH,
                    prcItem->bottom - PREVIEW_SHADOW_WIDTH};
    const RECT& rcArea = frame.rcArea;
    if (rcArea.right <= rcArea.left || rcArea.bottom <= rcArea.top)
        return;
    FillRect(hdc, &rcArea, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));

    const int cxArea = rcArea.right - rcArea.left, cyArea = rcArea.bottom - rcArea.top;
    if (pPicture->bShow && pPicture->dwPaperLength > 0) {
        // The paper's length runs along the box's height in portrait, along
        // its width in landscape.
        const double dLengthInches = pPicture->dwPaperLength / 25400.0;
        // dwPaperLength is divided by 25400 per inch, so 279400 gives 11 inches; over a
        // 220-pixel-high portrait area that is 20 pixels per inch.
        frame.dPixelsPerInch = (pPicture->iOrientation == kLandscape ? cxArea : cyArea) / dLengthInches;
        const double dHalfX = cxArea / 2.0, dHalfY = cyArea / 2.0;
        // lX and lY are percentages of the half area from its centre, with y positive upward; lX
        // 50 in a 100-pixel-wide area puts xCentre at left + 50 + 25.
        frame.xCentre = rcArea.left + RoundToLong(dHalfX + pPicture->lX * dHalfX / 100.0);
        frame.yCentre = rcArea.top + RoundToLong(dHalfY - pPicture->lY * dHalfY / 100.0);

        DrawCross(hdc, &rcArea);
        if (pPicture->bBitmap)
            DrawWatermarkBitmap(hdc, &frame, pPicture);
        else
            DrawWatermarkText(hdc, &frame, pPicture);
        // The focus rectangle is whatever prcWatermark holds after the drawing above, its older
        // value when nothing was drawn.
        if (pPicture->bDragging && pPicture->prcWatermark)
            DrawFocusRect(hdc, pPicture->prcWatermark);
    }
    FrameRect(hdc, &rcArea, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    DrawShadow(hdc, &rcArea);
}

// ---------------------------------------------------------------------------
// Border-line list items.

namespace {

// Labels of the entries in list order: solid, dashed, none.
const UINT kBorderLabels[] = {IDS_BORDER_SOLID, IDS_BORDER_DASHED, IDS_BORDER_NONE};
const int kBorderItems = 3;
const int kTextMargin = 2;
const int kSampleGap = 6;  // between the widest label and the sample region

}  // namespace

// Gives the dash count and width for entry iItem: one dash for solid, five dashes with equal gaps
// for dashed, none otherwise. Six pixels of the region stay unused, so a 96-pixel region gives
// dashes of (96 - 6) / 9 = 10. A width of zero or less yields no dashes.
void BorderSampleDashes(int iItem, int cxRegion, int* pcDashes, int* pcxDash)
{
    const int cDashes = iItem == 0 ? 1 : iItem == 1 ? 5 : 0;
    const int cxDash = cDashes ? (cxRegion - 6) / (2 * cDashes - 1) : 0;
    *pcDashes = cxDash > 0 ? cDashes : 0;
    *pcxDash = cxDash > 0 ? cxDash : 0;
}

void DrawBorderLineItem(const DRAWITEMSTRUCT* pDis, HMODULE hResModule)
{
    HDC hdc = pDis->hDC;
    const RECT& rcItem = pDis->rcItem;
    // An entry is highlighted when selected on a full draw or selection change, or when focused on
    // a focus change.
    const BOOL bHighlight = ((pDis->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) && (pDis->itemState & ODS_SELECTED)) ||
                            ((pDis->itemAction & ODA_FOCUS) && (pDis->itemState & ODS_FOCUS));
    FillRect(hdc, &rcItem, GetSysColorBrush(bHighlight ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    const int iItem = int(pDis->itemID);
    // An item id outside the three entries, as in an empty list, gets only the background.
    if (iItem < 0 || iItem >= kBorderItems)
        return;

    COLORREF crText = bHighlight ? RGB(255, 255, 255) : RGB(0, 0, 0);
    if (pDis->itemState & ODS_DISABLED)
        crText = BORDER_ITEM_DISABLED;
    WCHAR aszLabels[kBorderItems][64] = {};
    int cxWidest = 0;
    // All three labels are loaded and measured on each draw, so every entry's sample starts at the
    // same x.
    for (int i = 0; i < kBorderItems; i++) {
        LoadStringW(hResModule, kBorderLabels[i], aszLabels[i], 64);
        SIZE size = {};
        GetTextExtentPoint32W(hdc, aszLabels[i], lstrlenW(aszLabels[i]), &size);
        cxWidest = size.cx > cxWidest ? size.cx : cxWidest;
    }

    const COLORREF crOldText = SetTextColor(hdc, crText);
    const int iOldMode = SetBkMode(hdc, TRANSPARENT);
    RECT rcText = rcItem;
    rcText.left += kTextMargin;
    DrawTextW(hdc, aszLabels[iItem], -1, &rcText, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SetBkMode(hdc, iOldMode);
    SetTextColor(hdc, crOldText);

    // The sample line, centred in the room right of the labels.
    const int xRegion = rcItem.left + kTextMargin + cxWidest + kSampleGap;
    const int cxRegion = rcItem.right - xRegion;
    int cDashes, cxDash;
    BorderSampleDashes(iItem, cxRegion, &cDashes, &cxDash);
    if (!cDashes)
        return;
    HBRUSH hBrush = CreateSolidBrush(crText);
    if (!hBrush)
        return;
    const int cxLine = (2 * cDashes - 1) * cxDash;
    const int yMid = (rcItem.top + rcItem.bottom) / 2;
    // The sample is centred in its region: 90 pixels of dashed line in 96 leave 3 on each side,
    // with a dash every 20 pixels.
    int x = xRegion + (cxRegion - cxLine) / 2;
    for (int i = 0; i < cDashes; i++, x += 2 * cxDash) {
        RECT rcDash = {x, yMid, x + cxDash, yMid + 1};
        FillRect(hdc, &rcDash, hBrush);
    }
    DeleteObject(hBrush);
}

// ---------------------------------------------------------------------------
// Placement of feature dialogs.

void WorkAreaNear(HWND hWnd, RECT* prcWork)
{
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    // Uses the work area of the monitor nearest the window; if that fails, it uses the primary
    // screen's full size.
    HMONITOR hMonitor = MonitorFromWindow(hWnd, MONITOR_DEFAULTTONEAREST);
    if (hMonitor && GetMonitorInfoW(hMonitor, &info)) {
        *prcWork = info.rcWork;
        return;
    }
    SetRect(prcWork, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
}

// Clamps the right and bottom edges before the left and top, so a window larger than the work area
// is pinned at its top-left. For example, x 1800 with cx 300 on a 0 to 1920 area becomes 1620.
void KeepOnMonitor(HWND hNear, int cx, int cy, POINT* pPt)
{
    RECT rcWork;
    WorkAreaNear(hNear, &rcWork);
    if (pPt->x + cx > rcWork.right)
        pPt->x = rcWork.right - cx;
    if (pPt->y + cy > rcWork.bottom)
        pPt->y = rcWork.bottom - cy;
    if (pPt->x < rcWork.left)
        pPt->x = rcWork.left;
    if (pPt->y < rcWork.top)
        pPt->y = rcWork.top;
}

// Places a window over the widest window up its parent chain: centred across, two fifths of the
// way down, and kept on the work area.
void CentreOverSheet(HWND hWnd)
{
    // The sheet is the widest window up the parent chain; a chain deeper than
    // any real sheet stands for a broken one, and the direct parent is used.
    const int kMaxLevels = 31;
    HWND hParent = GetParent(hWnd);
    HWND hWidest = hParent;
    LONG cxWidest = -1;
    int cLevels = 0;
    for (HWND h = hParent; h; h = GetParent(h)) {
        if (++cLevels > kMaxLevels) {
            hWidest = hParent;
            break;
        }
        RECT rc;
        if (GetWindowRect(h, &rc) && rc.right - rc.left > cxWidest) {
            cxWidest = rc.right - rc.left;
            hWidest = h;
        }
    }

    RECT rcWindow;
    if (!GetWindowRect(hWnd, &rcWindow))
        return;
    RECT rcClient;
    // Without a widest window the work area is used; otherwise that window's client area is mapped
    // to screen coordinates.
    if (!hWidest || !GetClientRect(hWidest, &rcClient))
        WorkAreaNear(hWnd, &rcClient);
    else
        MapWindowPoints(hWidest, nullptr, reinterpret_cast<POINT*>(&rcClient), 2);
    const int cx = rcWindow.right - rcWindow.left, cy = rcWindow.bottom - rcWindow.top;
    // A 600-high client with a 200-high window puts the top at client top + 400 * 2 / 5 = 160.
    POINT pt = {rcClient.left + (rcClient.right - rcClient.left - cx) / 2,
                rcClient.top + (rcClient.bottom - rcClient.top - cy) * 2 / 5};
    KeepOnMonitor(hWidest ? hWidest : hWnd, cx, cy, &pt);
    // A child window is positioned in its parent's client coordinates, so the screen point is
    // mapped there.
    if (GetWindowLongW(hWnd, GWL_STYLE) & WS_CHILD)
        MapWindowPoints(nullptr, GetParent(hWnd), &pt, 1);
    // Only the position changes; size, z-order and activation stay as they are.
    SetWindowPos(hWnd, nullptr, pt.x, pt.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

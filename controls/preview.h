// The pictures the driver's pages draw themselves: the bitmap choices for
// layout, copies, resolution, duplex and printer pictures, the frames around
// owner-drawn buttons and separators, the page-setting and watermark
// previews, the border-line list items, and the placement of feature dialogs.
//
// Everything here takes plain values: the page's owner-draw handler
// (pages/page_draw.cpp) reads the settings and hands them over. Every
// renderer draws into the item's device context, creates its memory DCs and
// bitmaps per call and leaves no drawing object behind.
#pragma once

#include "core/types.h"

#ifdef _WIN32

// Transparent colours of the pictures: magenta for all but the About box's
// logo, which is keyed on light grey.
#define PICTURE_KEY RGB(255, 0, 255)
#define PICTURE_KEY_LOGO RGB(192, 192, 192)
// Visible pixels of a picture drawn in its inactive look.
#define PICTURE_INACTIVE RGB(64, 64, 64)
// Preview colours.
#define PREVIEW_SHADOW RGB(128, 128, 128)  // the paper's 2-pixel shadow, the watermark cross
#define PREVIEW_FIT_FRAME RGB(0, 0, 255)   // scaled page image and enlarged page outline
#define PREVIEW_SHADOW_WIDTH 2
#define BORDER_ITEM_DISABLED RGB(192, 192, 192)

// ---------------------------------------------------------------------------
// Bitmap choices. Each answers a bitmap id, or 0 when nothing is drawn.

// Layout picture from orientation (1 portrait, 2 landscape), scaling mode
// (0 off, 1 fit to paper, 2 free) with its percentage, and pages per sheet
// (N, or -T for a poster over T sheets).
WORD LayoutBitmapId(int iOrientation, int iScalingMode, int iScalePercent, int iMultiplePage);
// Copies picture: none for a single copy.
WORD CopiesBitmapId(int iCopies, int iCollate);
// Resolution sample from the print quality (dpi), the model code and toner save.
WORD ResolutionBitmapId(int iPrintQuality, int iModelCode, int iTonerSave);
// Duplex picture. Two pages per sheet print on a turned sheet, so the
// orientation swaps for them.
WORD DuplexBitmapId(int iOrientation, int iMultiplePage, WORD wDuplexFlags);
// Support page button picture; 0 for an id that is not a support button.
WORD SupportButtonBitmapId(int iControlId, BOOL bEnabled);
// Where a picture sits in its button: the panel icons (32 pixels) and the
// support icons (48 pixels) are centred, the others at the top-left corner.
POINT PictureOrigin(WORD wBitmapId, const RECT* prcItem);

// Frame styles around owner-drawn buttons and separators (system colours).
enum : BYTE {
    FRAME_NONE = 0,
    FRAME_TOP_LINE = 1,      // one shadow line along the top edge
    FRAME_ETCHED_LINE = 2,   // shadow line, highlight line below it
    FRAME_TRIPLE_LINE = 3,   // shadow, dark shadow and highlight rows
    FRAME_SUNKEN = 4,
    FRAME_RAISED = 5,
    FRAME_RAISED_FOCUS = 6,  // raised inside a dark outline
    FRAME_PRESSED_FOCUS = 7, // pressed inside a dark outline
    FRAME_PRESSED = 8,
};

// How an icon button looks for one drawing request: its frame and whether
// the icon moves one pixel right and down (pressed look).
struct ButtonLook {
    BYTE bFrameStyle;
    BOOL bMoved;
};
// Advanced page panel button; bCurrent: its panel is the one shown.
ButtonLook PanelButtonLook(UINT uItemAction, UINT uItemState, BOOL bCurrent);
// Support page tool button.
ButtonLook SupportButtonLook(UINT uItemAction, UINT uItemState);

// Printer picture kinds: Accessories page, Basic page, Destination panel.
enum : BYTE {
    PRINTER_PICTURE_ACCESSORIES = 0,
    PRINTER_PICTURE_BASIC = 1,
    PRINTER_PICTURE_DESTINATION = 2,
};
// Which library a layer of the printer picture comes from.
enum : BYTE {
    LAYER_FROM_MODEL = 0,  // the model library (the driver's copy stands in)
    LAYER_FROM_OWN = 1,    // the driver's own module only
};
#define PRINTER_OVERLAYS_MAX 3
// The printer picture: a base and the overlays drawn over it at the same
// origin. wAlternateId, when set, is tried before the base and the base is
// used when the model library lacks it.
struct PrinterLayers {
    WORD wAlternateId;
    WORD wBaseId;
    BYTE bBaseFrom;
    int cOverlays;
    WORD awOverlayIds[PRINTER_OVERLAYS_MAX];  // always from the model library
};
// bAlternateText: the resource module carries the text that marks the
// alternate picture of some models.
PrinterLayers PrinterPictureLayers(BYTE bKind, int iModelCode, BOOL bAlternateText, WORD wInstalledOptions,
                                   int iDefaultSource);

// ---------------------------------------------------------------------------
// Geometry.

// The paper box inside a frame (both in the same coordinates): the paper's
// long side gets 95 % of the frame's height when it stands upright on the
// screen, else of its width; the other side follows the paper's proportions;
// the box is centred. Width and length in any one unit; orientation 2 is
// landscape. FALSE (box untouched) when a size is not positive.
// *pbPortraitLike: the box came out taller than wide (height-bound).
BOOL PaperBox(const RECT* prcFrame, DWORD dwWidth, DWORD dwLength, int iOrientation, RECT* prcBox,
              BOOL* pbPortraitLike);

// Cosine and sine of an angle in tenths of a degree from tables at 5 degree
// steps with linear interpolation; above 180 degrees the values of the angle
// less 180 negated. Any angle is first brought into 0..3599.
void WatermarkCosSin(LONG lTenths, double* pdCos, double* pdSin);

// Where a text of cx x cy pixels starts (its top-left corner in the text's
// own turned frame) so that it turns about (xCentre, yCentre) by the angle,
// and the rectangle around the turned text.
void PlaceTurnedText(int xCentre, int yCentre, int cx, int cy, LONG lTenths, POINT* pptOrigin, RECT* prcBounds);

// ---------------------------------------------------------------------------
// Renderers.

// Draws the bitmap at its own size with the transparent colour left out;
// bNormal FALSE draws its visible pixels in PICTURE_INACTIVE.
BOOL DrawTransparentBitmap(HDC hdc, HBITMAP hBitmap, int x, int y, COLORREF crTransparent, BOOL bNormal);
// Turns the key-coloured pixels of the bitmap selected into hdcBitmap into
// COLOR_BTNFACE (hdc: the DC the bitmap is compatible with).
BOOL DrawGreyedBitmap(HDC hdc, HDC hdcBitmap, HBITMAP hBitmap, COLORREF crKey);
// One of the frame styles, drawn along the edges of the rectangle.
void DrawFrameStyle(HDC hdc, const RECT* prc, BYTE bStyle);

// A button picture: the transparent bitmap at its origin (moved one pixel
// right and down for the pressed look), then the frame.
void DrawButtonPicture(HDC hdc, const RECT* prcItem, HBITMAP hBitmap, WORD wBitmapId, ButtonLook look);

// What the page-setting preview draws: the page image and the job's scaling.
struct PageSettingPicture {
    HBITMAP hPageImage;   // portrait-like or landscape-like image for the page flags
    int iScalingMode;     // 0 off, 1 fit to paper, 2 free
    int iScalePercent;
    BYTE bPageFlags;      // bit 0 mirror, bit 1 reverse: choose the anchoring corner
};
// Page image id for the page flags on a portrait-like or landscape-like box.
WORD PageImageBitmapId(BOOL bPortraitLike, BYTE bPageFlags);
void DrawPageSettingPreview(HDC hdc, const RECT* prcItem, const PageSettingPicture* pPicture);

// What the watermark preview draws. prcWatermark receives where the
// watermark was drawn (the item's coordinates); left alone when none is.
struct WatermarkPicture {
    BOOL bShow;               // the job prints a watermark
    BOOL bBitmap;             // a bitmap rather than a text
    const char* pszText;      // 8-bit text, at most cchText bytes
    int cchText;
    const LOGFONTW* pFont;    // lfHeight in points, lfEscapement the angle
    DWORD lDarkness;          // percent of full black
    LONG lX;                  // -100..100 % of half the width, right positive
    LONG lY;                  // -100..100 % of half the height, up positive
    WORD wScale;              // bitmap scaling, percent
    HGLOBAL hDib;             // packed DIB of a bitmap watermark, or null
    BOOL bDragging;           // frame the last drawn rectangle
    DWORD dwPaperLength;      // micrometres
    int iOrientation;         // 2 landscape
    RECT* prcWatermark;
};
void DrawWatermarkPreview(HDC hdc, const RECT* prcItem, const WatermarkPicture* pPicture);

// Grey level of a watermark darkness (percent of full black).
BYTE WatermarkGrey(DWORD lDarkness);

// Checks a packed DIB for the watermark preview: header, colour table and
// pixels inside cbBlock. On success the offset of the pixels.
BOOL PackedDibPixels(const BITMAPINFOHEADER* pHeader, SIZE_T cbBlock, SIZE_T* pcbPixelsOffset);

// One item of the border-line list (owner-drawn combo box): the label text
// and, for the solid and dashed entries, a sample line.
void DrawBorderLineItem(const DRAWITEMSTRUCT* pDis, HMODULE hResModule);
// Dashes of the sample line: count, and the length of a dash and of a gap.
void BorderSampleDashes(int iItem, int cxRegion, int* pcDashes, int* pcxDash);

// Centres a feature dialog horizontally over the widest of its ancestors
// (the sheet), its top at 2/5 of the free height, kept on the sheet's
// monitor (a sheet may be on any monitor, not only the primary one).
void CentreOverSheet(HWND hWnd);
// The work area of the monitor nearest to the window.
void WorkAreaNear(HWND hWnd, RECT* prcWork);
// Moves the top-left corner of a window of cx by cy pixels so that the
// window lies inside the work area of the monitor nearest to hNear.
void KeepOnMonitor(HWND hNear, int cx, int cy, POINT* pPt);

#endif  // _WIN32

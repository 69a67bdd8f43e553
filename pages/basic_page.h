// The Basic page's own rules and the helpers its dialogs and the Advanced
// page link share: tray availability, the multiple-page entries, the
// clickable areas of the layout preview and of the printer picture, paper
// names. Private to pages/.
#pragma once

#ifdef _WIN32
#include "core/printer_context.h"

// Messages the page posts to itself from mouse input over its pictures;
// lParam holds the pointer's position in the picture's client pixels.
#define BASICM_LAYOUT_CLICK (WM_USER + 128)   // 1152
#define BASICM_LAYOUT_HOVER (WM_USER + 129)   // 1153
#define BASICM_PRINTER_CLICK (WM_USER + 130)  // 1154
#define BASICM_PRINTER_HOVER (WM_USER + 131)  // 1155

// An entry of the multiple-page list carries one 32-bit value: the pages on
// one sheet in bits 8-15 (0 for a poster), the sheets of a poster in bits
// 16-31, a scale of 100 (the "Normal" entry: the job's scale) in bits 0-7.
#define MPITEM_PAGES(v) ((int)(((DWORD)(v) >> 8) & 0xFF))
#define MPITEM_SHEETS(v) ((int)(((DWORD)(v) >> 16) & 0xFFFF))
#define MPITEM_NORMAL(scale) ((DWORD)(1u << 8) | ((DWORD)(scale) & 0xFFu))
#define MPITEM_NUP(n) (((DWORD)(n) << 8) + 0x10064u)
#define MPITEM_POSTER(t) (((DWORD)(t) << 16) + 100u)

// Posters spread one page over T = side x side sheets; the side for T, or 0
// for a sheet count the list has no entry for.
int PosterSide(int iSheets);

// Whether the source list offers the input slot at iPos (0-based position
// in the description's InputSlot feature): most models lack the third slot
// until the lower tray (bit 0 of wInstalledOptions) is installed.
BOOL IsSlotOffered(BYTE bModelCode, WORD wInstalledOptions, int iPos);

// The models whose printer picture shows a multipurpose tray.
BOOL HasMultipurposeTray(BYTE bModelCode);

// The model library's picture geometry as far as its bytes reach: the size
// only when both numbers are there and sensible, an area only when all its
// corners are there. Never reads past cbData.
struct PictureGeometry {
    BOOL bHasSize;
    int cx, cy;
    BOOL abArea[6];  // the area was read whole
    LONG alCorners[6][8];  // top-left, top-right, bottom-left, bottom-right (x, y)
};
void ReadPictureGeometry(const void* pData, DWORD cbData, PictureGeometry* pGeometry);

// Whether a point of the picture lies inside area i: below the top edge,
// above the bottom edge, right of the left edge and left of the right edge.
// An area that was not read, or whose corners are all 0, never matches.
BOOL PointInPictureArea(const PictureGeometry* pGeometry, int iArea, POINT pt);

// The bin a click at pt on the printer picture chooses (0: none). With
// bHover, only the areas that show the hand cursor count: the general rows
// for most models, the model's own row for model codes 1 and 2.
int PrinterPictureBin(const PictureGeometry* pGeometry, BYTE bModelCode, WORD wInstalledOptions, POINT pt,
                      BOOL bHover);

// The sheet the layout preview draws (portrait or landscape), in the
// preview's client pixels.
RECT LayoutLiveArea(const JobSettings* pJS);

// The long (two-line) name of a paper code: the user-defined name for 256
// when one is set, "undefined" for a code without a name. FALSE when not
// even that text could be loaded.
BOOL PaperLongName(const PrinterContext* pContext, int iPaperCode, wchar_t* pszOut, int cchOut);

// Loads a string of the resource module; FALSE (and an empty text) when the
// module lacks it.
BOOL LoadPageString(const PrinterContext* pContext, UINT uId, wchar_t* pszOut, int cchOut);

// The user-defined paper name as text (at most 16 characters).
void CustomNameText(const char16_t* pszName, wchar_t (&szText)[17]);

// The text of a paper list entry: "%s (%s)" with the user-defined name and
// "User Defined" for the user-defined entry once a name is set.
BOOL PaperEntryText(const PrinterContext* pContext, const DisplayEntry* pEntry, wchar_t* pszOut, int cchOut);

// Fills an output paper list (the fit-to-paper dialog's, the Page Setting
// panel's) from the Basic page's paper list: every paper but the scaled-only
// ones (model code 2 takes those too), the user-defined entry by its name;
// selects sOutputPaper, else the first entry. Builds the paper list when
// the Basic page has not.
void FillOutputPaperList(HWND hList, PrinterContext* pContext);

// The paper item list of the context: one entry per paper size the
// description offers (display string id and paper code; built-in sizes when
// it has no PageSize feature), kept in the PAGE_LIST_PAPER slot. Null
// without memory; *pcItems entries before the end mark.
const DisplayEntry* BuildPaperItems(PrinterContext* pContext, DWORD* pcItems);

// The "Fit to Paper Size Setting" dialog: the output paper for a document
// paper the printer only prints scaled. IDOK stores the choice in
// sOutputPaper; IDCANCEL changes nothing.
INT_PTR RunFitToPaperDialog(HWND hOwner, PrinterContext* pContext);
#endif  // _WIN32

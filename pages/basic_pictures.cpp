// The Basic page's clickable pictures: the layout preview chooses multiple
// pages, the printer picture the first page's source. Mouse input over a
// picture becomes a message the page posts to itself.
#include "pages/basic_page_parts.h"

#include "core/module.h"
#include "pages/page_controls.h"
#include "res/dialog_ids.h"
#include "res/resource.h"

namespace {

HCURSOR HandCursor(const PrinterContext* pContext)
{
    HCURSOR hCursor = LoadCursorW(pContext->hResModule, MAKEINTRESOURCEW(IDCUR_HAND));
    if (!hCursor && g_hModule)
        hCursor = LoadCursorW(g_hModule, MAKEINTRESOURCEW(IDCUR_HAND));
    return hCursor ? hCursor : LoadCursorW(nullptr, IDC_ARROW);
}

void HoverResult(HWND hDlg, const PrinterContext* pContext, BOOL bLive)
{
    if (bLive) {
        SetCursor(HandCursor(pContext));
        if (GetCapture() != hDlg)
            SetCapture(hDlg);
    } else if (GetCapture() == hDlg) {
        ReleaseCapture();
    }
}

// The layout preview is a shortcut to the multiple-page list while nothing
// scales the page and the family print processor makes the layout.
BOOL LayoutClickable(const PrinterContext* pContext)
{
    return pContext->jobSettings.priv.bScalingMode == SCALING_OFF && pContext->bOwnPrintProcessor &&
           pContext->bPermission;
}

BOOL InLayoutSheet(const PrinterContext* pContext, POINT pt)
{
    RECT rc = LayoutLiveArea(&pContext->jobSettings);
    return LayoutClickable(pContext) && PtInRect(&rc, pt);
}

// The printer picture chooses a source unless the paper is the
// user-defined size, which is fed from the automatic source.
BOOL PrinterClickable(const PrinterContext* pContext)
{
    const JobSettings* pJS = &pContext->jobSettings;
    return pContext->bPermission && pJS->dm.dmPaperSize != DMPAPER_USER &&
           !(pJS->priv.bScalingMode == SCALING_FIT && pJS->priv.sOutputPaper == DMPAPER_USER);
}

int PrinterBinAt(const PrinterContext* pContext, POINT pt, BOOL bHover)
{
    if (!PrinterClickable(pContext))
        return 0;
    PictureGeometry geometry;
    ReadPictureGeometry(pContext->sheet.pModelData, pContext->sheet.cbModelData, &geometry);
    const PrivateJobSettings* pPriv = &pContext->jobSettings.priv;
    return PrinterPictureBin(&geometry, pPriv->bModelCode, pPriv->wInstalledOptions, pt, bHover);
}

}  // namespace

// --- the clickable pictures ----------------------------------------------------

// Mouse input on the page: over one of the two pictures it becomes a
// message the page posts to itself, in the picture's own pixels.
void OnMouse(HWND hDlg, UINT uMsg, LPARAM lParam)
{
    POINT pt = {int(int16_t(LOWORD(lParam))), int(int16_t(HIWORD(lParam)))};
    static const struct {
        int id;
        UINT uClick, uHover;
    } s_pictures[] = {
        {IDC_BASIC_LAYOUT_PICTURE, BASICM_LAYOUT_CLICK, BASICM_LAYOUT_HOVER},
        {IDC_BASIC_PRINTER_PICTURE, BASICM_PRINTER_CLICK, BASICM_PRINTER_HOVER},
    };
    for (const auto& picture : s_pictures) {
        RECT rc = ItemRect(hDlg, picture.id);
        if (!PtInRect(&rc, pt))
            continue;
        POINT ptPicture = {pt.x - rc.left, pt.y - rc.top};
        PostMessageW(hDlg, uMsg == WM_LBUTTONDOWN ? picture.uClick : picture.uHover, 0,
                     MAKELPARAM(ptPicture.x, ptPicture.y));
        return;
    }
    if (uMsg == WM_MOUSEMOVE && GetCapture() == hDlg)
        ReleaseCapture();
}

void OnPictureMessage(HWND hDlg, PrinterContext* pContext, UINT uMsg, LPARAM lParam)
{
    POINT pt = {int(int16_t(LOWORD(lParam))), int(int16_t(HIWORD(lParam)))};
    switch (uMsg) {
    case BASICM_LAYOUT_HOVER:
        HoverResult(hDlg, pContext, InLayoutSheet(pContext, pt));
        break;
    case BASICM_LAYOUT_CLICK:
        if (InLayoutSheet(pContext, pt)) {
            int iEntry = pContext->jobSettings.priv.sMultiplePage == 1 ? 1 : 0;
            SendDlgItemMessageW(hDlg, IDC_BASIC_MULTIPAGE, CB_SETCURSEL, iEntry, 0);
            PostSelChange(hDlg, IDC_BASIC_MULTIPAGE);
            SetFocus(Item(hDlg, IDC_BASIC_MULTIPAGE));
        }
        break;
    case BASICM_PRINTER_HOVER:
        HoverResult(hDlg, pContext, PrinterBinAt(pContext, pt, TRUE) != 0);
        break;
    case BASICM_PRINTER_CLICK: {
        int iBin = PrinterBinAt(pContext, pt, FALSE);
        if (!iBin)
            break;
        ComboSelectData(Item(hDlg, IDC_BASIC_FIRST_PAGE), iBin);
        PostSelChange(hDlg, IDC_BASIC_FIRST_PAGE);
        SetFocus(Item(hDlg, IDC_BASIC_FIRST_PAGE));
        break;
    }
    default:
        break;
    }
}

// The TrueType Font group of the Device Options panel: how TrueType text
// is sent (as TrueType, as bit images, as graphics) and whether the
// printer's own fonts stand in for it.
#include "pages/device_option_groups.h"

#include "pages/basic_page.h"
#include "pages/page_controls.h"
#include "res/dialog_ids.h"
#include "res/resource.h"

namespace {

// "Download as TrueType" is offered unless the printer has no such choice.
BOOL TrueTypeDownloadOffered(const PrivateJobSettings* pPriv)
{
    return !(pPriv->wPrinterCaps & CAPS_NO_TT_CHOICE);
}

}  // namespace

BOOL TrueTypeChoiceAllowed(const PrivateJobSettings* pPriv)
{
    return !(pPriv->wPrinterCaps & CAPS_NO_TT_CHOICE) || (pPriv->wPrinterCaps & CAPS_COPIES_KNOWN);
}

void FillTrueTypeList(HWND hPage, PrinterContext* pContext)
{
    const PrivateJobSettings* pPriv = &pContext->jobSettings.priv;
    HWND hCombo = Item(hPage, IDC_TT_MODE);
    SendMessageW(hCombo, CB_RESETCONTENT, 0, 0);
    if (!TrueTypeChoiceAllowed(pPriv))
        return;
    const PrinterDescription* pDesc = pContext->pDescription;
    SetChecked(hPage, IDC_TT_PRINTER_FONTS, (pPriv->lPrivateFlags & PRIVF_DEVICE_TT_FONTS) && pDesc && pDesc->pFonts);
    BOOL bTrueType = TrueTypeDownloadOffered(pPriv);
    static const UINT s_auModes[] = {IDS_TT_DOWNLOAD_TRUETYPE, IDS_TT_DOWNLOAD_BITIMAGE, IDS_TT_PRINT_GRAPHICS};
    for (int i = bTrueType ? 0 : 1; i < 3; ++i) {
        wchar_t szText[128];
        LoadPageString(pContext, s_auModes[i], szText, 128);
        ComboAdd(hCombo, szText, i);
    }
    int iMode = (pPriv->lPrivateFlags & PRIVF_TT_DOWNLOAD) ? 0 : (pPriv->lPrivateFlags & PRIVF_TT_BITIMAGE) ? 1 : 2;
    int iEntry = !bTrueType && iMode > 0 ? iMode - 1 : iMode;
    SendMessageW(hCombo, CB_SETCURSEL, WPARAM(iEntry), 0);
}

void OnTrueTypeMode(HWND hPage, PrinterContext* pContext)
{
    PrivateJobSettings* pPriv = &pContext->jobSettings.priv;
    int iEntry = int(SendDlgItemMessageW(hPage, IDC_TT_MODE, CB_GETCURSEL, 0, 0));
    if (iEntry < 0)
        return;
    int iMode = TrueTypeDownloadOffered(pPriv) ? iEntry : iEntry + 1;
    pPriv->lPrivateFlags &= ~DWORD(PRIVF_TT_MODE_MASK);
    if (iMode == 0)
        pPriv->lPrivateFlags |= PRIVF_TT_DOWNLOAD;
    else if (iMode == 1)
        pPriv->lPrivateFlags |= PRIVF_TT_BITIMAGE;
    Changed(hPage);
}

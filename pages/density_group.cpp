// The Print Density group of the Device Options panel (listed as a
// regular function or as a service entry): the printer's own density, or
// a level from light to dark on the scroll bar.
#include "pages/device_option_groups.h"

#include "pages/page_controls.h"
#include "res/dialog_ids.h"

#include <cwchar>

namespace {

// The density scroll bar's range.
const int kDensityMin = -2;
const int kDensityMax = 2;

void ShowDensityText(HWND hPage, int iLevel, BOOL bSigned)
{
    wchar_t szText[8];
    _snwprintf(szText, 8, bSigned && iLevel > 0 ? L"+%d" : L"%d", iLevel);
    szText[7] = 0;
    SetDlgItemTextW(hPage, IDC_DENSITY_VALUE, szText);
}

int DensityLevel(const PrivateJobSettings* pPriv)
{
    int iLevel = int16_t(pPriv->wDensityLevel);
    return iLevel < kDensityMin ? kDensityMin : iLevel > kDensityMax ? kDensityMax : iLevel;
}

}  // namespace

void DensityGroupInit(HWND hPage, PrinterContext* pContext)
{
    const PrivateJobSettings* pPriv = &pContext->jobSettings.priv;
    SetChecked(hPage, IDC_DENSITY_PRINTER_DEFAULT, pPriv->lDensityPrinter == 1);
    HWND hScroll = Item(hPage, IDC_DENSITY_SCROLL);
    SetScrollRange(hScroll, SB_CTL, kDensityMin, kDensityMax, FALSE);
    SetScrollPos(hScroll, SB_CTL, DensityLevel(pPriv), TRUE);
    ShowDensityText(hPage, int16_t(pPriv->wDensityLevel), FALSE);
}

void OnDensityScroll(HWND hPage, PrinterContext* pContext, HWND hScroll, WPARAM wParam)
{
    PrivateJobSettings* pPriv = &pContext->jobSettings.priv;
    int iOld = DensityLevel(pPriv);
    int iPos = iOld;
    switch (LOWORD(wParam)) {
    case SB_LINELEFT:
    case SB_PAGELEFT:
        iPos = iOld - 1;
        break;
    case SB_LINERIGHT:
    case SB_PAGERIGHT:
        iPos = iOld + 1;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        iPos = int16_t(HIWORD(wParam));
        break;
    default:
        break;
    }
    iPos = iPos < kDensityMin ? kDensityMin : iPos > kDensityMax ? kDensityMax : iPos;
    if (iPos != int16_t(pPriv->wDensityLevel)) {
        pPriv->wDensityLevel = WORD(int16_t(iPos));
        SetScrollPos(hScroll, SB_CTL, iPos, TRUE);
        ShowDensityText(hPage, iPos, TRUE);
        Changed(hPage);
    }
    SetFocus(hScroll);
}

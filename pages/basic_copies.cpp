// The Basic page's number of copies (edit and spin control) and its
// collation check box.
#include "pages/basic_page_parts.h"

#include "controls/controls.h"
#include "core/build_config.h"
#include "pages/advanced_link.h"
#include "pages/page_controls.h"
#include "res/dialog_ids.h"
#include "res/resource.h"
#include "settings/job_settings.h"

namespace {

const int kCopiesMin = 1;
const int kCopiesMax = 999;

void SetCollateCheck(HWND hDlg, const PrinterContext* pContext)
{
    CheckDlgButton(hDlg, IDC_BASIC_COLLATE,
                   pContext->jobSettings.priv.bCollateCopy ? BST_CHECKED : BST_UNCHECKED);
}

// A number of copies typed or stepped: the edit, the spin and the pictures
// follow, and the Watermark panel (which offers its second-copy choice only
// for several copies).
void CopiesChanged(HWND hDlg, PrinterContext* pContext)
{
    ApplyRules(hDlg, pContext);
    Redraw(hDlg, IDC_BASIC_COPIES_PICTURE);
    AdvancedRefreshPanel(pContext, PANEL_WATERMARK);
    Changed(hDlg);
}

void CopiesError(HWND hDlg, PrinterContext* pContext)
{
    // The box is titled with the label's text, without its access key marks.
    wchar_t szTitle[64], szText[256];
    PlainItemText(hDlg, IDC_BASIC_COPIES_LABEL, szTitle, 64);
    LoadPageString(pContext, IDS_VALUE_OUT_OF_RANGE, szText, 256);
    ShowCopies(hDlg, pContext);
    MessageBoxW(hDlg, szText, szTitle, MB_OK | MB_ICONERROR);
    SetFocus(Item(hDlg, IDC_BASIC_COPIES));
}

}  // namespace

// Collation is the page's to offer unless copies beyond the printer's own
// need the family print processor (or the printer's copy unit).
BOOL CollateOffered(const PrinterContext* pContext)
{
    return !g_build.bDriverCopiesNeedProcessor || pContext->bOwnPrintProcessor ||
           (pContext->jobSettings.priv.bMcopMode & MCOP_PRINTER);
}

// --- copies and collation ----------------------------------------------------

void ShowCopies(HWND hDlg, PrinterContext* pContext)
{
    pContext->pages.basic.bSyncingCopies = TRUE;
    SetDlgItemInt(hDlg, IDC_BASIC_COPIES, UINT(pContext->jobSettings.dm.dmCopies), FALSE);
    SendMessageW(Item(hDlg, IDC_BASIC_COPIES_SPIN), SPM_SETPOS, WPARAM(pContext->jobSettings.dm.dmCopies), 0);
    pContext->pages.basic.bSyncingCopies = FALSE;
}

void InitCollation(HWND hDlg, PrinterContext* pContext)
{
    JobSettings* pJS = &pContext->jobSettings;
    BYTE& bRequest = pJS->priv.renderBlock.bCollateRequest;
    if (!CollateOffered(pContext)) {
        bRequest = 0;
        pJS->priv.bCollateCopy = 0;
        ShowWindow(Item(hDlg, IDC_BASIC_COLLATE), SW_HIDE);
        return;
    }
    // The application's collate member counts only where the record says so.
    if (pJS->priv.bCollateField)
        bRequest = pJS->dm.dmCollate == DMCOLLATE_TRUE ? 1 : 0;
    else
        pJS->dm.dmCollate = bRequest ? DMCOLLATE_TRUE : DMCOLLATE_FALSE;
    pJS->priv.bCollateCopy = bRequest;
    SetCollateCheck(hDlg, pContext);
}

void OnCopiesEdit(HWND hDlg, PrinterContext* pContext, WORD wNotify)
{
    if (pContext->pages.basic.bSyncingCopies)
        return;
    HWND hEdit = Item(hDlg, IDC_BASIC_COPIES);
    if (GetFocus() == hEdit && !SendMessageW(hEdit, EM_GETMODIFY, 0, 0)) {
        SendMessageW(hEdit, EM_SETSEL, 0, -1);
        return;
    }
    if (wNotify != EN_CHANGE)
        return;
    wchar_t szText[16];
    int cch = GetWindowTextW(hEdit, szText, 16);
    if (cch <= 0)
        return;  // an empty edit waits for the user's number
    int iValue = 0;
    BOOL bNumber = TRUE;
    for (int i = 0; i < cch; ++i) {
        if (szText[i] < L'0' || szText[i] > L'9' || iValue > kCopiesMax) {
            bNumber = FALSE;
            break;
        }
        iValue = iValue * 10 + (szText[i] - L'0');
    }
    if (!bNumber || iValue < kCopiesMin || iValue > kCopiesMax) {
        CopiesError(hDlg, pContext);
        return;
    }
    pContext->jobSettings.dm.dmCopies = int16_t(iValue);
    pContext->pages.basic.bSyncingCopies = TRUE;
    SendMessageW(Item(hDlg, IDC_BASIC_COPIES_SPIN), SPM_SETPOS, WPARAM(iValue), 0);
    pContext->pages.basic.bSyncingCopies = FALSE;
    CopiesChanged(hDlg, pContext);
}

void OnCopiesSpin(HWND hDlg, PrinterContext* pContext, WPARAM wParam, LPARAM lParam)
{
    if (pContext->pages.basic.bSyncingCopies)
        return;
    int iPos;
    if (LOWORD(wParam) == SPN_STEPUPPER || LOWORD(wParam) == SPN_STEPLOWER)
        iPos = int(int16_t(HIWORD(wParam)));
    else if (LOWORD(wParam) == SPN_POSCHANGED)
        iPos = int(lParam);
    else
        return;
    if (iPos < kCopiesMin)
        iPos = kCopiesMin;
    if (iPos > kCopiesMax)
        iPos = kCopiesMax;
    pContext->jobSettings.dm.dmCopies = int16_t(iPos);
    ShowCopies(hDlg, pContext);
    SetFocus(Item(hDlg, IDC_BASIC_COPIES));
    CopiesChanged(hDlg, pContext);
}

void OnCollate(HWND hDlg, PrinterContext* pContext)
{
    JobSettings* pJS = &pContext->jobSettings;
    BYTE bOn = IsDlgButtonChecked(hDlg, IDC_BASIC_COLLATE) == BST_CHECKED ? 1 : 0;
    pJS->priv.renderBlock.bCollateRequest = bOn;
    pJS->priv.bCollateCopy = bOn;
    pJS->dm.dmCollate = bOn ? DMCOLLATE_TRUE : DMCOLLATE_FALSE;
    // Without collation the printer no longer makes the copies; where copies
    // need the family print processor the confirmation derives that bit anew.
    if (!bOn && !g_build.bDriverCopiesNeedProcessor)
        pJS->priv.bMcopMode &= BYTE(~MCOP_DERIVED);
    Redraw(hDlg, IDC_BASIC_COPIES_PICTURE);
    AdvancedRefreshPanel(pContext, PANEL_WATERMARK);
    Changed(hDlg);
}

// The spin control is reached through its edit, not by tab; the focus frame
// it may already show goes with the next paint of the page around it.
void TakeSpinOffTabOrder(HWND hDlg)
{
    HWND hSpin = Item(hDlg, IDC_BASIC_COPIES_SPIN);
    LONG_PTR lStyle = GetWindowLongPtrW(hSpin, GWL_STYLE);
    if (!(lStyle & WS_TABSTOP))
        return;
    SetWindowLongPtrW(hSpin, GWL_STYLE, lStyle & ~LONG_PTR(WS_TABSTOP));
    RECT rc = ItemRect(hDlg, IDC_BASIC_COPIES_SPIN);
    InflateRect(&rc, 2, 2);
    InvalidateRect(hDlg, &rc, TRUE);
}

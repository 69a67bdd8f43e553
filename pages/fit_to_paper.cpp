// "Fit to Paper Size Setting": the paper a document of a size the printer
// prints only scaled (Ledger, A3, JIS B4) goes out on.
#include "pages/basic_page.h"
#include "pages/pages.h"

#include "res/dialog_ids.h"
#include "res/resource.h"

namespace {

// The scaled-only sizes are no output paper, except on model code 2, which
// takes them.
BOOL OffersOutputPaper(const PrinterContext* pContext, const DisplayEntry* pEntry)
{
    if (pContext->jobSettings.priv.bModelCode == 2)
        return TRUE;
    return pEntry->wStringId != IDS_PS_A3 && pEntry->wStringId != IDS_PS_LEDGER && pEntry->wStringId != IDS_PS_JIS_B4;
}

void FillOutputPapers(HWND hDlg, const PrinterContext* pContext)
{
    HWND hList = GetDlgItem(hDlg, IDC_FIT_PAPER);
    const DisplayEntry* pEntry = static_cast<const DisplayEntry*>(pContext->pages.apLists[PAGE_LIST_PAPER]);
    for (; pEntry && pEntry->wStringId != DISPLAY_LIST_END; ++pEntry) {
        wchar_t szText[128];
        if (!OffersOutputPaper(pContext, pEntry) || !PaperEntryText(pContext, pEntry, szText, 128))
            continue;
        LRESULT i = SendMessageW(hList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(szText));
        if (i >= 0)
            SendMessageW(hList, CB_SETITEMDATA, i, pEntry->sValue);
    }
    LRESULT cItems = SendMessageW(hList, CB_GETCOUNT, 0, 0);
    LRESULT iSelect = 0;
    for (LRESULT i = 0; i < cItems; ++i) {
        if (SendMessageW(hList, CB_GETITEMDATA, i, 0) == pContext->jobSettings.priv.sOutputPaper) {
            iSelect = i;
            break;
        }
    }
    SendMessageW(hList, CB_SETCURSEL, iSelect, 0);
}

INT_PTR CALLBACK FitToPaperProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    case WM_INITDIALOG: {
        PrinterContext* pContext = reinterpret_cast<PrinterContext*>(lParam);
        if (!IsValidContext(pContext)) {
            EndDialog(hDlg, IDCANCEL);
            return FALSE;
        }
        SetWindowLongPtrW(hDlg, DWLP_USER, lParam);
        FillOutputPapers(hDlg, pContext);
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            PrinterContext* pContext = WindowContext(hDlg);
            HWND hList = GetDlgItem(hDlg, IDC_FIT_PAPER);
            LRESULT i = SendMessageW(hList, CB_GETCURSEL, 0, 0);
            // Without an output paper there is nothing to fit to.
            if (!pContext || i == CB_ERR) {
                EndDialog(hDlg, IDCANCEL);
                return TRUE;
            }
            pContext->jobSettings.priv.sOutputPaper = int16_t(SendMessageW(hList, CB_GETITEMDATA, i, 0));
            EndDialog(hDlg, IDOK);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(hDlg, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

}  // namespace

INT_PTR RunFitToPaperDialog(HWND hOwner, PrinterContext* pContext)
{
    return DialogBoxParamW(pContext->hResModule, MAKEINTRESOURCEW(IDD_FIT_TO_PAPER), hOwner, FitToPaperProc,
                           reinterpret_cast<LPARAM>(pContext));
}

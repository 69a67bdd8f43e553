// "Fit to Paper Size Setting": the paper a document of a size the printer
// prints only scaled (Ledger, A3, JIS B4) goes out on.
#include "pages/basic_page.h"
#include "pages/page_controls.h"
#include "pages/pages.h"

#include "res/dialog_ids.h"
#include "res/resource.h"

namespace {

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
        FillOutputPaperList(GetDlgItem(hDlg, IDC_FIT_PAPER), pContext);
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

void FillOutputPaperList(HWND hList, PrinterContext* pContext)
{
    SendMessageW(hList, CB_RESETCONTENT, 0, 0);
    // A sheet opened on another page than the Basic one has no paper list yet.
    DWORD cPapers = 0;
    if (!pContext->pages.apLists[PAGE_LIST_PAPER])
        BuildPaperItems(pContext, &cPapers);
    const DisplayEntry* pEntry = static_cast<const DisplayEntry*>(pContext->pages.apLists[PAGE_LIST_PAPER]);
    for (; pEntry && pEntry->wStringId != DISPLAY_LIST_END; ++pEntry) {
        // The scaled-only sizes are no output paper, except on model code 2,
        // which takes them.
        if (pContext->jobSettings.priv.bModelCode != 2 &&
            (pEntry->wStringId == IDS_PS_A3 || pEntry->wStringId == IDS_PS_LEDGER || pEntry->wStringId == IDS_PS_JIS_B4))
            continue;
        wchar_t szText[128];
        if (PaperEntryText(pContext, pEntry, szText, 128))
            ComboAdd(hList, szText, pEntry->sValue);
    }
    ComboSelectData(hList, pContext->jobSettings.priv.sOutputPaper);
}

INT_PTR RunFitToPaperDialog(HWND hOwner, PrinterContext* pContext)
{
    return DialogBoxParamW(pContext->hResModule, MAKEINTRESOURCEW(IDD_FIT_TO_PAPER), hOwner, FitToPaperProc,
                           reinterpret_cast<LPARAM>(pContext));
}

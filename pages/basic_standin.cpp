// Stand-in for the Basic page and its display lists until basic_page.cpp
// joins drvpages: the page keeps its context, hides the template's own
// buttons, opens the About box and reports the sheet's OK.
#include "pages/pages.h"

#include "pages/about_box.h"
#include "res/resource.h"
#include "sheets/sheets.h"

#include <commctrl.h>
#include <prsht.h>

#include <initializer_list>

INT_PTR CALLBACK BasicPageProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == WM_INITDIALOG) {
        // The page record's lParam carries the context. If that context is invalid, nothing is
        // stored, and every later message returns FALSE.
        const PROPSHEETPAGEW* pRecord = reinterpret_cast<const PROPSHEETPAGEW*>(lParam);
        PrinterContext* pContext = pRecord ? reinterpret_cast<PrinterContext*>(pRecord->lParam) : nullptr;
        if (!IsValidContext(pContext))
            return TRUE;
        SetWindowLongPtrW(hDlg, DWLP_USER, reinterpret_cast<LONG_PTR>(pContext));
        pContext->pages.basic.hPage = hDlg;
        // The buttons are disabled as well as hidden, so keyboard navigation cannot reach them
        // either.
        for (int id : {IDOK, IDCANCEL, IDC_PAGE_HELP}) {
            ShowWindow(GetDlgItem(hDlg, id), SW_HIDE);
            EnableWindow(GetDlgItem(hDlg, id), FALSE);
        }
        return TRUE;
    }
    PrinterContext* pContext = reinterpret_cast<PrinterContext*>(GetWindowLongPtrW(hDlg, DWLP_USER));
    if (!IsValidContext(pContext))
        return FALSE;
    switch (uMsg) {
    case WM_DRAWITEM:
        return DrawPageItem(hDlg, reinterpret_cast<const DRAWITEMSTRUCT*>(lParam), pContext);
    case WM_COMMAND:
        if (LOWORD(wParam) == IDC_PAGE_ABOUT && HIWORD(wParam) == BN_CLICKED) {
            ShowAboutBox(GetParent(hDlg), pContext);
            return TRUE;
        }
        return FALSE;
    case WM_NOTIFY:
        // On apply, this page's OK result is reported through the sheet callback. PSNRET_NOERROR
        // is returned through DWLP_MSGRESULT, as a dialog procedure must do.
        if (reinterpret_cast<const NMHDR*>(lParam)->code == PSN_APPLY) {
            pContext->sheet.pfnComPropSheet(pContext->sheet.hComPropSheet, SHEET_FN_SET_RESULT,
                                            reinterpret_cast<LPARAM>(pContext->sheet.ahPages[SHEET_PAGE_BASIC]),
                                            SHEET_RESULT_OK);
            SetWindowLongPtrW(hDlg, DWLP_MSGRESULT, PSNRET_NOERROR);
            return TRUE;
        }
        return FALSE;
    case WM_DESTROY:
        // Clearing hPage stops the context from keeping the handle of a destroyed window.
        pContext->pages.basic.hPage = nullptr;
        return FALSE;
    default:
        return FALSE;
    }
}

void FreePageLists(PrinterContext* pContext)
{
    // Each slot is nulled after it is freed, so a repeat call frees nothing twice.
    for (void*& pList : pContext->pages.apLists) {
        if (pList)
            HeapFree(pContext->hHeap, 0, pList);
        pList = nullptr;
    }
}

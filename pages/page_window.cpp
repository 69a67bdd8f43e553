// The context every page and dialog window keeps in its user data.
#include "pages/pages.h"

#include <prsht.h>

// Reads the context from the lParam of the PROPSHEETPAGEW that the page gets at creation. It
// stores the context in DWLP_USER only when IsValidContext accepts it. Otherwise it returns null
// and leaves the user data untouched.
PrinterContext* AdoptPageContext(HWND hDlg, LPARAM lParamInit)
{
    const PROPSHEETPAGEW* pPage = reinterpret_cast<const PROPSHEETPAGEW*>(lParamInit);
    PrinterContext* pContext = pPage ? reinterpret_cast<PrinterContext*>(pPage->lParam) : nullptr;
    if (!IsValidContext(pContext))
        return nullptr;
    SetWindowLongPtrW(hDlg, DWLP_USER, reinterpret_cast<LONG_PTR>(pContext));
    return pContext;
}

// For a dialog, the init parameter is the context itself. A refused context ends the dialog with
// iRefused as its result.
PrinterContext* AdoptDialogContext(HWND hDlg, LPARAM lParamInit, INT_PTR iRefused)
{
    PrinterContext* pContext = reinterpret_cast<PrinterContext*>(lParamInit);
    if (!IsValidContext(pContext)) {
        EndDialog(hDlg, iRefused);
        return nullptr;
    }
    SetWindowLongPtrW(hDlg, DWLP_USER, lParamInit);
    return pContext;
}

// Later messages read the context back here. A stored value that fails IsValidContext gives null.
PrinterContext* WindowContext(HWND hWnd)
{
    PrinterContext* pContext = reinterpret_cast<PrinterContext*>(GetWindowLongPtrW(hWnd, DWLP_USER));
    return IsValidContext(pContext) ? pContext : nullptr;
}

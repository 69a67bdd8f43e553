// The driver pages: their dialog procedures, which the sheet hosts register,
// the one owner-draw handler every page and picture-showing dialog calls,
// and the release of the lists the pages keep in the context.
#pragma once

#ifdef _WIN32
#include "core/printer_context.h"

// Each page receives the context as its creation parameter (the lParam of
// its PROPSHEETPAGEW) and keeps it in the window's user data (DWLP_USER).
INT_PTR CALLBACK BasicPageProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK AdvancedPageProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK AccessoriesPageProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK SupportPageProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);

// WM_DRAWITEM of the pages and of the dialogs that show pictures: draws the
// item for its control id from the context's settings. TRUE when the item
// was one of the driver's pictures.
BOOL DrawPageItem(HWND hDlg, const DRAWITEMSTRUCT* pDis, PrinterContext* pContext);

// WM_INITDIALOG of a page: the context its PROPSHEETPAGEW carries, kept in
// the window's user data; null (and nothing kept) when it is not a sound one.
PrinterContext* AdoptPageContext(HWND hDlg, LPARAM lParamInit);
// The context a page or dialog window keeps, or null when it is not a
// sound one.
PrinterContext* WindowContext(HWND hWnd);
// WM_INITDIALOG of a modal dialog given the context as its parameter: the
// context, kept in the window's user data; null when it is not a sound one,
// and the dialog is then ended with iRefused.
PrinterContext* AdoptDialogContext(HWND hDlg, LPARAM lParamInit, INT_PTR iRefused);

// Frees the display lists the pages built (PageState::apLists); the sheet
// host calls it when the sheet goes.
void FreePageLists(PrinterContext* pContext);
#endif  // _WIN32

// The driver pages: their dialog procedures, which the sheet hosts register,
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

// The owner-draw handler (controls/owner_draw.h) and the context kept in a
// window (core/printer_context.h) serve the pages and the dialogs alike.
#include "controls/owner_draw.h"

// Frees the display lists the pages built (PageState::apLists); the sheet
// host calls it when the sheet goes.
void FreePageLists(PrinterContext* pContext);
#endif  // _WIN32

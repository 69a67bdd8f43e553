// "User Defined Size": the job's custom paper size, and the printer's list
// of named sizes ("CstPaper" printer data) kept while the dialog is open and
// written back only at OK. The dialog edits the job's unit, width, height
// and name in place; the caller keeps them and puts them back on Cancel.
#pragma once

#ifdef _WIN32
#include "core/printer_context.h"

// Printer data values of the dialog.
#define USER_SIZE_VALUE_LIST L"CstPaper"  // REG_SZ, the named sizes
#define USER_SIZE_VALUE_SAVE L"SAVE"      // REG_DWORD 1, written to find out whether the user may write

// Modal, owned by hOwner (the Basic page). IDOK or IDCANCEL.
int UserSizeDialog(HWND hOwner, PrinterContext* pContext);

// The dialog's procedure; the context comes as the creation parameter.
INT_PTR CALLBACK UserSizeDialogProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);
#endif  // _WIN32

// "Watermark Setting": one watermark definition edited with a live preview.
// The dialog edits the job settings' watermark record in place (the preview
// and the Advanced page see every change); OK writes the definition to the
// watermark store, Cancel puts the record back.
#pragma once

#ifdef _WIN32
#include "core/printer_context.h"

#define WM_HELP_CONTEXT_DIALOG 9232

// Modal, owned by hOwner (the Advanced page). The index of the saved
// definition in the panel's title list, or -1 on Cancel.
int WatermarkDialog(HWND hOwner, PrinterContext* pContext);

// The dialog's procedure; the context comes as the creation parameter.
INT_PTR CALLBACK WatermarkDialogProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);
#endif  // _WIN32

// The one owner-draw handler of the driver's windows: the pages and the
// feature dialogs that show pictures hand it their WM_DRAWITEM. It sits above
// the context, whose settings it reads, and below the pages and dialogs.
#pragma once

#ifdef _WIN32
#include "core/printer_context.h"

// Draws the item for its control id from the context's settings. TRUE when
// the item was one of the driver's pictures.
BOOL DrawPageItem(HWND hDlg, const DRAWITEMSTRUCT* pDis, PrinterContext* pContext);
#endif  // _WIN32

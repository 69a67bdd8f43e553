// The "Check Setting" dialog of the Support page: the current job settings
// as label and value lines in a read-only edit. Private to pages/.
#pragma once

#ifdef _WIN32
#include "core/printer_context.h"

// The dialog's text: one line per setting, "label<TAB>value<CR><LF>", a line
// that belongs to the one before it indented by five blanks. Characters
// written, terminator excluded; the text is cut to cchOut.
int BuildCheckSettingText(const PrinterContext* pContext, wchar_t* pszOut, int cchOut);

// Runs the dialog modally over the owner; IDOK or IDCANCEL, -1 when it
// cannot be shown.
INT_PTR RunCheckSettingDialog(HWND hOwner, PrinterContext* pContext);
#endif  // _WIN32

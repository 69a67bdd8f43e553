// The About box (dialog 143): driver name, version and date lines and the
// driver's component files with their versions. The version and date lines
// are also shown by the Support page.
#pragma once

#ifdef _WIN32
#include "core/printer_context.h"

// "<Version> <major>.<minor> for Windows 2000/XP" of the record's driver
// version (high byte, low byte as two digits).
void FormatVersionLine(const PrinterContext* pContext, wchar_t* pszOut, int cchOut);
// The build's date line with the month name of the resource module, or with
// "/" where that name is missing.
void FormatDateLine(wchar_t* pszOut, int cchOut);

// One line per component file that exists: its name, a tab and its product
// version (or, without version information, its last-write time); lines
// separated by CR LF. Characters written, terminator excluded.
int BuildComponentList(const PrinterContext* pContext, wchar_t* pszOut, int cchOut);

// Runs the About box modally; 1 for OK, 0 for Cancel, -1 when it cannot be shown.
INT_PTR ShowAboutBox(HWND hWndOwner, PrinterContext* pContext);
#endif  // _WIN32

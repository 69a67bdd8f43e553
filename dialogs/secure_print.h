// "Secure Print Password": the four-digit PIN with which the user releases
// a held job at the printer. The PIN travels in the job settings
// (sSecurePin), which is what carries it to the printer; it is shown only
// masked and written nowhere else.
#pragma once

#ifdef _WIN32
#include "core/printer_context.h"

// Modal over hOwner. IDOK after a valid PIN was stored in sSecurePin;
// IDCANCEL (nothing changed) otherwise, also when the dialog cannot be shown.
INT_PTR RunSecurePasswordDialog(HWND hOwner, PrinterContext* pContext);

// The PIN as the edits show it: four digits, or empty for none (-1 or any
// value outside 0-9999). pszOut holds at least 5 characters.
void FormatSecurePin(int16_t sPin, wchar_t* pszOut);
#endif  // _WIN32

// The "Date & Time" dialog: the date and time stamp the printer puts on
// every page (format, font, position, background). It edits the job
// settings directly; the caller keeps lStampFlags, stampFont, lStampColor
// and lStampBackColor and puts them back on Cancel.
#pragma once

#ifdef _WIN32
#include "core/printer_context.h"

// Runs the dialog modally over hOwner; IDOK or IDCANCEL (IDCANCEL also when
// the dialog cannot be shown).
INT_PTR RunStampDialog(HWND hOwner, PrinterContext* pContext);

// The printer renders the date itself: the day and month abbreviations in
// the user's language go into stampNames (unless the resource module brings
// its own format lists). Called whenever the Device Options panel fills its
// controls.
void PrepareStampNames(PrinterContext* pContext);
#endif  // _WIN32

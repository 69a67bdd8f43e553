// DrvDocumentEvent: around every print job, keeps the per-port pause history
// ("JIT" printer data) that gives the rendering side its sleep hint, and
// registers the job's macro in the macro list file of the remote setup tool.
#pragma once

#ifdef _WIN32
#include "core/types.h"

struct PrivateJobSettings;

// Source of the local time; tests replace it.
extern void(WINAPI* g_pfnDocEventLocalTime)(LPSYSTEMTIME pTime);

// Always DOCUMENTEVENT_SUCCESS: nothing here may stop a job from printing.
extern "C" int WINAPI DrvDocumentEvent(HANDLE hPrinter, HDC hdc, int iEsc, ULONG cbIn, PVOID pvIn, ULONG cbOut,
                                       PVOID pvOut);

// One job event on the printer's pause history: at the start (bAtEnd FALSE)
// or the end of a job; with a private part, its sleep hint and idle time are
// set. The read-modify-write of "JIT" holds a lock named after the printer.
void UpdateIdleHistory(HANDLE hPrinter, PrivateJobSettings* pPriv, BOOL bAtEnd);

// Bytes of a caller's private part that must be present for the members the
// document events read and write.
size_t DocumentEventPrivateBytes();

#endif  // _WIN32

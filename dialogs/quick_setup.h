// The exchange with the quick-print-setup monitor, a separate program that
// shows a few job settings of one printer in a small window. Driver and
// monitor share a profile file ("qvqikmon.ini"): when a context opens the
// driver takes the values the monitor stored, when the user confirms the
// document sheet it writes its own back, and both times it starts or tells
// the monitor. Also the item mask (which settings the monitor shows) and the
// "Setting" dialog that edits it.
//
// The file is written by another program, possibly by another user: every
// value read from it is range-checked before it reaches a record, and a
// damaged value changes nothing.
#pragma once

#ifdef _WIN32
#include "core/printer_context.h"

// Item mask bits, each with its item code (the key of its value).
#define QUICK_ITEM_SOURCE 0x001      // code 1: paper source
#define QUICK_ITEM_MEDIA 0x002       // code 2: media type
#define QUICK_ITEM_MULTIPAGE 0x100   // code 10: pages per sheet or poster
#define QUICK_ITEM_DUPLEX 0x200      // code 11: duplex setting
#define QUICK_ITEM_TONER_SAVE 0x400  // code 12: toner save
#define QUICK_ITEMS_ALL 0x703
// In the Setting dialog's mask word: the paper source item can be offered.
#define QUICK_SOURCE_OFFERED 0x10000

// A paper source value with bits above these was chosen in the monitor.
#define QUICK_SOURCE_BIN_MASK 0xFFF
#define QUICK_SOURCE_FALLBACK 7  // DMBIN_AUTO

// Context opening: the values the monitor stored, applied to the working
// record (a step of g_steps). What is null is read from the spooler.
void ApplyQuickSetup(HANDLE hPrinter, JobSettings* pJob, const PRINTER_INFO_2W* pInfo, const PrinterDescription* pDesc,
                     const wchar_t* pszDataFile);
// Document sheet confirmed: the finished record's values go to the file and
// the monitor is told (a step of g_steps).
void RecordQuickSetup(PrinterContext* pContext);

// The items the monitor shows (& QUICK_ITEMS_ALL); 0 when quick print setup
// is off.
DWORD ReadQuickSetupItems(HANDLE hPrinter, const JobSettings* pJob);
// Stores a changed item mask for the monitor and tells it.
void WriteQuickSetupItems(HANDLE hPrinter, const JobSettings* pJob, DWORD dwMask);

// Starts the monitor (or tells a running one) when quick print setup is on
// or a monitor window exists. FALSE when nothing was started.
BOOL StartQuickSetupMonitor(const PrivateJobSettings* pPriv);

// Whether the monitor may choose bin code iBin for this model and its
// installed options.
BOOL QuickSetupSourceAllowed(const PrivateJobSettings* pPriv, int iBin);

// The "Setting" dialog (template 108) over hOwner, on the mask word
// *pdwMask (item bits and QUICK_SOURCE_OFFERED). At least one item stays
// chosen. *pdwMask receives the items chosen (& QUICK_ITEMS_ALL) whichever
// button ends the dialog; the answer is 1 for OK and 0 for Cancel.
INT_PTR RunQuickSetupDialog(HWND hOwner, PrinterContext* pContext, DWORD* pdwMask);
#endif  // _WIN32

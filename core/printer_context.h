// The per-printer working context of one sheet or one call, and the shared
// description cache behind it.
//
// A context lives on a private heap: the context and everything hanging off
// it (strings, lists, item arrays) die with HeapDestroy. The description is
// the one cached block (counted in g_cCachedRefs under g_csModule) or a
// private block of its holder, freed when released.
#pragma once

#ifdef _WIN32
#include "core/types.h"
#include "dialogs/dialog_state.h"
#include "pages/page_state.h"
#include "ppd/description.h"
#include "settings/device_settings.h"
#include "settings/job_settings.h"
#include "sheets/sheet_state.h"

#include <winspool.h>

#define CONTEXT_PORT_CHARS 260

// Members every page and dialog reads come first; what the sheet hosts, the
// pages and the dialogs keep while a sheet is open lives in the records their
// own folders define (sheet, pages, dialogs).
struct PrinterContext {
    PrinterContext* pSelf;  // == this; see IsValidContext
    HWND hWndOwner;          // owner of dialogs and message boxes, set by the sheet host
    BOOL bPermission;        // the user may change settings
    HANDLE hPrinter;
    PrinterDescription* pDescription;  // from AcquireDescription
    HANDLE hHeap;                      // the context's own heap
    wchar_t* pHelpFile;  // null when no help file is known
    BOOL bOwnPrintProcessor;
    wchar_t* pDriverName;  // also the model name of the model table
    BOOL bStoredDefaultRewritten;  // the stored default was replaced at opening
    DeviceSettings deviceSettings;
    JobSettings jobSettings;
    HMODULE hResModule;
    WORD wShowSupportPortal;
    WORD wShowWebUpdate;
    wchar_t szPortName[CONTEXT_PORT_CHARS];
    SheetState sheet;      // sheets/sheet_state.h
    PageState pages;       // pages/page_state.h
    DialogState dialogs;   // dialogs/dialog_state.h
    PrinterContext* pSelfEnd;  // == this
};

// A pointer handed back by the platform (sheet callbacks, window user data)
// is used only when it points at a context whose first and last members
// point back to it.
BOOL IsValidContext(const PrinterContext* pContext);

// Opens a context for the printer; pCallerRecord is the caller's job
// settings record (null: none), read only as far as its own dmSize and
// dmDriverExtra declare. Null on failure, with nothing left allocated.
PrinterContext* OpenPrinterContext(HANDLE hPrinter, const void* pCallerRecord);
// Releases the description and destroys the heap (and with it the context).
void ClosePrinterContext(PrinterContext* pContext);

// The printer's description: the shared cached block when bUseCache is set
// and it was made from the same file, else a fresh load (which becomes the
// cached block when nobody holds the cached one). Null without driver
// information or when the description cannot be loaded.
PrinterDescription* AcquireDescription(HANDLE hPrinter, BOOL bUseCache);
void ReleaseDescription(PrinterDescription* pDesc);

// The driver's help file, or "pscript.hlp" in the driver directory, as a
// copy on hHeap; null when neither can be had.
wchar_t* GetHelpFilePath(HANDLE hPrinter, HANDLE hHeap);

// Bytes a caller's record declares (dmSize + dmDriverExtra), 0 for none.
// Only the size members are read.
size_t DeclaredRecordSize(const void* pRecord);

// The family's own print processor.
#define OWN_PRINT_PROCESSOR L"QVXPJ PRINT"

#endif  // _WIN32

// The per-printer working context of one sheet or one call, and the shared
// description cache behind it.
//
// A context lives on a private heap: the context and everything hanging off
// it (strings, lists, item arrays) die with HeapDestroy. The description is
// the one cached block (counted in g_cCachedRefs under g_csModule) or a
// private block of its holder, freed when released.
#pragma once

#ifdef _WIN32
#include "core/print_processor.h"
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

// The context a page or dialog keeps in its window's user data (DWLP_USER).
// WM_INITDIALOG of a page: the context its PROPSHEETPAGEW carries, kept in
// the window; null (and nothing kept) when it is not a sound one.
PrinterContext* AdoptPageContext(HWND hDlg, LPARAM lParamInit);
// WM_INITDIALOG of a modal dialog given the context as its parameter: the
// context, kept in the window; null when it is not a sound one, and the
// dialog is then ended with iRefused.
PrinterContext* AdoptDialogContext(HWND hDlg, LPARAM lParamInit, INT_PTR iRefused);
// The context a page or dialog window keeps, or null when it is not a
// sound one.
PrinterContext* WindowContext(HWND hWnd);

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

// The printer's level-2 information and what follows from it.
struct PrinterFacts {
    PRINTER_INFO_2W* pInfo;   // global block, null when it cannot be had
    BOOL bOwnPrintProcessor;  // JobsUseOwnPrintProcessor
};
// FALSE (and nothing to release) when the information cannot be had.
BOOL ReadPrinterFacts(HANDLE hPrinter, PrinterFacts* pFacts);
void ReleasePrinterFacts(PrinterFacts* pFacts);

// What an entry point without a window works on for one call: the printer's
// description, a job settings record of the model defaults with the caller's
// record merged in, and the printer facts. OpenJobRequest and
// CloseJobRequest bracket the call; every member is valid or null.
struct JobRequest {
    PrinterDescription* pDescription;  // null when it cannot be had
    BOOL bLoadedDescription;           // loaded for this request, not the shared one
    JobSettings* pJob;                 // global block, null without memory
    PrinterFacts facts;                // read only with JOBREQ_FACTS (else all zero)
    int iMerged;                       // MergeJobSettings' result; 1 without JOBREQ_MERGE
};

enum : DWORD {
    JOBREQ_FRESH_DESCRIPTION = 0x01,  // loaded straight from the data file, not the shared description
    JOBREQ_FACTS = 0x02,              // read the printer facts (the print processor answer)
    JOBREQ_MERGE = 0x04,              // merge the caller's record (null: none) into the defaults
    JOBREQ_DRIVER_MODEL = 0x08,       // the model is the printer's driver name, not pszModel
};

// Opens a request: the description (shared, or fresh with
// JOBREQ_FRESH_DESCRIPTION), the record block, the facts when asked, then
// the model defaults for pszModel (null: none) and the merge when asked.
// TRUE when description and record are there; on FALSE the request still
// says which is missing and must be closed all the same.
BOOL OpenJobRequest(JobRequest* pReq, HANDLE hPrinter, const wchar_t* pszModel, const void* pCallerRecord,
                    DWORD dwFlags);
void CloseJobRequest(JobRequest* pReq);

// Bytes a caller's record declares (dmSize + dmDriverExtra), 0 for none.
// Only the size members are read.
size_t DeclaredRecordSize(const void* pRecord);

#endif  // _WIN32

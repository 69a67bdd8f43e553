// "Macro Setting": whether a job is stored in the printer as a macro or has
// a stored macro inserted, with the macro number, name, storage place and
// the pages it goes on. The numbers offered come from the macro list file
// shared with the remote setup tool; on a parallel port, with the tool
// installed, the dialog first has the tool ask the printer for its numbers
// (a global atom the tool deletes when it is done) and waits for it.
//
// The dialog changes bMacroFlags at every click and may write bMacroOption
// while checking OK: the caller keeps lMacroId, bMacroFlags, bMacroOption
// and szMacroName and puts them back on Cancel.
#pragma once

#ifdef _WIN32
#include "core/printer_context.h"

#define MACRO_HELP_CONTEXT 9553
#define MACRO_WAIT_TIMER 13      // timer id of the wait for the remote setup tool
#define MACRO_WAIT_TICK_MS 500
#define MACRO_ID_MAX 32767
#define MACRO_PAGE_MIN 1
#define MACRO_PAGE_MAX 255

// Bits of bMacroFlags.
#define MACROF_STORAGE_DEVICE 0x01  // store on the storage device, not in printer memory
#define MACROF_SAVE 0x02            // save the job as a macro
#define MACROF_TOP_OF_PAGE 0x04     // insert at the top of the page, not at its end
#define MACROF_ONE_PAGE 0x10        // insert on page bMacroOption only, not on all pages
#define MACROF_INSERT 0x20          // insert a stored macro

// Runs the dialog modally over hOwner; IDOK or IDCANCEL (IDCANCEL also when
// the dialog cannot be shown).
INT_PTR RunMacroDialog(HWND hOwner, PrinterContext* pContext);

// The dialog's procedure; the context comes as the creation parameter.
INT_PTR CALLBACK MacroDialogProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);
#endif  // _WIN32

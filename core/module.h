// Module-wide values of the driver DLL and its entry point. They are set at
// process attach and cleared at process detach (core/module.cpp); between the
// two only the description cache changes, under g_csModule.
//
// What is module-wide in the whole library, and why. The Printers folder runs
// several sheets in one process, each on its own thread, so whatever belongs
// to one sheet, page or dialog lives with its window (user data, window
// properties) or in its context's state records (sheets/sheet_state.h,
// pages/page_state.h, dialogs/dialog_state.h). Only these stay module-wide:
// - the values below: the module handles, the one lock, the one shared
//   description and its holders (under the lock), the control classes'
//   atoms and the subclass procedures: a window class is process-wide;
// - g_apfnClassProcs (controls/subclass.cpp): the system classes' own
//   procedures, one per class, which every subclassed window of that class
//   passes its messages on to;
// - the keyword index of the description reader (ppd/keywords.cpp): built
//   once from constant tables, read-only afterwards;
// - the tables of platform functions g_spooler (core/spooler.cpp),
//   g_toolFolders (tools/tool_paths.cpp) and g_supportLaunch
//   (pages/support_launch.cpp): the platform's functions, replaced only by
//   test programs before any sheet opens;
// - the identity of the build (g_build) and the other constant tables.
// Timers are per window: the Advanced page's caption timer is set on the
// page, with the button it waits for in the page's state.
#pragma once

#ifdef _WIN32
#include "core/types.h"

struct PrinterDescription;

// Number of subclassable classes: "Button", "ComboBox", "Edit", "ListBox",
// "ScrollBar", then the spin control class of the build.
#define MODULE_SUBCLASS_COUNT 6

extern HMODULE g_hModule;     // the library's own module
extern HMODULE g_hResModule;  // resource library, or g_hModule when it could not be loaded
extern CRITICAL_SECTION g_csModule;  // guards the description cache and the upgrade sequence

// The one shared description and its number of holders (under g_csModule).
extern PrinterDescription* g_pCachedDescription;
extern WORD g_cCachedRefs;

// Class atoms; non-zero while the class is registered.
extern ATOM g_atomSpinClass;
extern ATOM g_atomCaptionClass;

// The subclass procedures of the subclassable classes, in the order above,
// as set at process attach. (The class procedures they pass messages on to
// are recorded by the controls, g_apfnClassProcs of controls/controls.h.)
extern WNDPROC g_apfnSubclassProcs[MODULE_SUBCLASS_COUNT];

// Name of subclassable class i (0 .. MODULE_SUBCLASS_COUNT - 1), or null.
const wchar_t* ModuleSubclassClassName(int iClass);

// Path of the resource library for a module path: the module's folder with
// pszLibrary appended, or pszLibrary alone when the path has no backslash
// after its first character. FALSE when the result does not fit cchOut.
BOOL BuildResourceLibraryPath(const wchar_t* pszModulePath, const wchar_t* pszLibrary, wchar_t* pszOut,
                              int cchOut);

// Process attach (1) sets the module-wide values, process detach (0) clears
// them; thread attach and detach do nothing. Always TRUE.
extern "C" BOOL WINAPI DllInitialize(HINSTANCE hModule, DWORD dwReason, LPVOID pReserved);

#endif  // _WIN32

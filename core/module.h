// Module-wide values of the driver DLL and its entry point. They are set at
// process attach and cleared at process detach (core/module.cpp); between the
// two only the description cache changes, under g_csModule.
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

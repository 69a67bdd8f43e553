// Storage of the module-wide values (declared in core/module.h). Kept apart
// from the entry point so that code reading them does not pull in the window
// classes.
#include "core/module.h"

HMODULE g_hModule;
HMODULE g_hResModule;
CRITICAL_SECTION g_csModule;
PrinterDescription* g_pCachedDescription;
WORD g_cCachedRefs;
ATOM g_atomSpinClass;
ATOM g_atomCaptionClass;
WNDPROC g_apfnSubclassProcs[MODULE_SUBCLASS_COUNT];

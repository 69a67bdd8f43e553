// The platform's common dialogs (comdlg32.dll) for the feature dialogs. The
// library is loaded from the system folder by its full path for one call
// and freed again, so the driver neither imports it nor picks up a
// comdlg32.dll from an application's folder.
#pragma once

#ifdef _WIN32
#include <windows.h>

// Calls the comdlg32 function pszExport (GetOpenFileNameW, ChooseFontW,
// ChooseColorW: one record pointer, a BOOL answer) with pRecord. FALSE when
// the library or the function is missing, as for Cancel.
BOOL RunCommonDialog(const char* pszExport, void* pRecord);
#endif  // _WIN32

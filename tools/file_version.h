// Product version text of a program or library, from its version resource.
#pragma once

#ifdef _WIN32
#include "core/types.h"

// The "ProductVersion" string of the first language-and-code-page pair listed
// under "\VarFileInfo\Translation". FALSE when the file has no version
// information, no translation or no such string; the text is cut to the buffer.
BOOL ReadProductVersion(const wchar_t* pszPath, wchar_t* pszVersion, UINT cchVersion);

#endif  // _WIN32

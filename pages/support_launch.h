// What the Support page starts: the maker's support site and the web-update
// program. The texts that go into an address or a command line come from
// printer names and resource libraries that others make, so each is kept
// inside its own parameter: command-line values are quoted the way the
// platform's parser reads them back, address values are percent-encoded.
// Private to pages/.
#pragma once

#ifdef _WIN32
#include "core/types.h"

// The one call that starts anything, a seam so that tests see what would be
// started instead of starting it. Starts out as the platform's ShellExecuteW.
struct SupportLaunchFunctions {
    HINSTANCE(WINAPI* pfnShellExecute)(HWND hWnd, const wchar_t* pszVerb, const wchar_t* pszFile,
                                       const wchar_t* pszParameters, const wchar_t* pszDirectory, INT nShow);
};
extern SupportLaunchFunctions g_supportLaunch;
extern const SupportLaunchFunctions g_supportLaunchPlatform;

// The web-update program, in the system directory.
#define WEB_UPDATE_PROGRAM L"qvwebup.exe"
// Working directory of what the page starts.
#define SUPPORT_WORKING_DIRECTORY L"C:\\"

// The web-update program's parameters:
//   -d "<driver name>" -a "<product key>" -v "<major>.<minor>" -l "<language>"
// each value one quoted command-line argument (see AppendCommandArgument),
// with the major and minor number the high and low byte of the driver
// version (minor as two digits). FALSE when they do not fit.
BOOL BuildWebUpdateParameters(const wchar_t* pszDriverName, const wchar_t* pszProductKey, WORD wDriverVersion,
                              const wchar_t* pszLanguage, wchar_t* pszOut, int cchOut);

// The support address: each "%s" of the build's pattern in turn takes the
// model key, then the language, percent-encoded (an address without "%s"
// stays as it is). FALSE when it does not fit.
BOOL BuildSupportAddress(const wchar_t* pszPattern, const wchar_t* pszModelKey, const wchar_t* pszLanguage,
                         wchar_t* pszOut, int cchOut);

// The web-update program's full path in double quotes. FALSE when the
// system directory cannot be had or the path does not fit.
BOOL WebUpdateProgramPath(wchar_t* pszOut, int cchOut);
#endif  // _WIN32

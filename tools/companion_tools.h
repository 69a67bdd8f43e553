// Companion programs beside the driver: the quick-print-setup monitor, the
// mailbox monitor, the remote setup tool, the status window program and the
// web-update service. Finds them, records their versions where they read them
// back, provides the per-user exchange folder, and answers the presence,
// version and port questions of the sheets and the print path. None of the
// programs is started here.
#pragma once

#ifdef _WIN32
#include "core/types.h"

// Values of the tools' registry key (under HKEY_CURRENT_USER, g_build.szVendorKey).
#define TOOL_KEY_PATH L"Path"              // exchange folder, 8-bit text, REG_BINARY
#define TOOL_QUICK_MONITOR L"QvQikmon"     // product version of QUICK_MONITOR_EXE
#define TOOL_MAILBOX_MONITOR L"KZ4100"     // product version of MAILBOX_MONITOR_EXE
#define TOOL_REMOTE_SETUP L"RbTool"        // product version of REMOTE_SETUP_EXE

#define QUICK_MONITOR_EXE L"QVQIKMON.EXE"   // in the driver directory
#define MAILBOX_MONITOR_EXE L"QVKZ4100.EXE" // in the driver directory
#define REMOTE_SETUP_EXE L"QVRBTOOL.EXE"    // in the system directory

#define QUICK_SETUP_INI L"qvqikmon.ini"
#define MAILBOX_USER_INI L"qvkz4101.ini"

// Shell folder lookups, a seam so that tests can take the application-data
// folder away. Starts out as the platform's SHGetFolderPathW.
struct ToolFolderFunctions {
    HRESULT(WINAPI* pfnGetFolderPath)(HWND hwnd, int csidl, HANDLE hToken, DWORD dwFlags, LPWSTR pszPath);
};
extern ToolFolderFunctions g_toolFolders;
extern const ToolFolderFunctions g_toolFoldersPlatform;

// Records the exchange folder in the registry key ("Path", creating the
// folders when it is new or has moved) and the product versions of the three
// programs that can be read. Run when a document or device sheet opens.
void SetUpCompanionTools();

// The exchange folder: the user's application-data folder followed by
// g_build.szVendorAppData. When that folder cannot be determined, the Windows
// directory stands in and the answer is FALSE.
BOOL ExchangeFolder(wchar_t* pszBuf, UINT cchBuf);

// The exchange folder, a backslash and "qvqikmon.ini" / "qvkz4101.ini", in
// double quotes when bQuoted. FALSE when the exchange folder cannot be
// determined or the path does not fit.
BOOL QuickSetupIniPath(wchar_t* pszBuf, UINT cchBuf, BOOL bQuoted);
BOOL MailboxIniPath(wchar_t* pszBuf, UINT cchBuf, BOOL bQuoted);

enum MacroListPlace {
    MACRO_LIST_NONE = 0,            // no usable file name (empty, or a path)
    MACRO_LIST_BARE_NAME = 1,       // the bare name: the Windows directory
    MACRO_LIST_EXCHANGE_FOLDER = 2, // in the exchange folder
};

// The macro list file named by the record's szOptionIni (a field of 16
// characters): in the exchange folder when it exists and the remote setup
// tool is at least version "1.10", else the bare name. A name that is empty
// or holds a path (a drive, a slash or a backslash) is refused: the record
// comes from applications, and the name must not steer the writes elsewhere.
MacroListPlace MacroListPath(wchar_t* pszBuf, UINT cchBuf, const char16_t* pszOptionIni);

// FALSE when the path begins with the system directory (compared without case
// over the system directory's length), else TRUE.
BOOL OutsideSystemDirectory(const wchar_t* pszPath);

// The tool's version (TOOL_QUICK_MONITOR, TOOL_MAILBOX_MONITOR,
// TOOL_REMOTE_SETUP) is at least pszMinimum ("major.minor"). Read from the
// registry key when it exists (a missing value answers FALSE), else from the
// program itself (quick-print monitor and remote setup tool only).
BOOL ToolVersionAtLeast(const wchar_t* pszTool, const wchar_t* pszMinimum);

// Presence tests; a file counts as present when it can be opened for reading.
BOOL StatusWindowInstalled();
BOOL RemoteToolInstalled();
// hModelLibrary supplies string 4232, the web-update product key.
BOOL WebUpdateAvailable(HMODULE hModelLibrary);

#define WEB_UPDATE_PRODUCT_STRING 4232

// The printer's level-2 information names the family's print processor.
BOOL UsesOwnPrintProcessor(HANDLE hPrinter);

// Whether the status window program watches the port, from its profile
// "fennila.ini". With a mode text beginning with "-" the answer is TRUE when
// the port is listed; for any other mode it is inverted. "FILE:" and "FILE"
// answer FALSE for every mode. pszKey (may be null) receives the key under
// which the port was found.
BOOL PortMonitoredByStatusWindow(const wchar_t* pszPort, const wchar_t* pszMode, wchar_t* pszKey,
                                 UINT cchKey);

// The driver directory: the printer driver directory of the local machine
// followed by "\3". FALSE when it cannot be determined or does not fit.
BOOL ToolDriverDirectory(wchar_t* pszBuf, UINT cchBuf);

#endif  // _WIN32

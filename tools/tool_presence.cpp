/*
 * Decides which companion programs are installed and new enough. ToolVersionAtLeast reads a
 * version text from the vendor registry key, or, when that key is absent, from the program file's
 * version resource, and compares it by the rules in tool_version. The other checks look for
 * registry keys and for readable files in the system, common-files and app-path folders, or read
 * the printer's print processor name.
 */
#include "tools/companion_tools.h"

#include <winspool.h>

#include <cwchar>

#include "core/build_config.h"
#include "core/print_processor.h"
#include "core/spooler_query.h"
#include "tools/file_version.h"
#include "tools/tool_internal.h"
#include "tools/tool_version.h"

namespace {

const wchar_t kStatusWindowAppPath[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Fennila.exe";
const wchar_t kStatusWindowExe[] = L"\\qvstswnd.exe";
const DWORD kMaxAppPathBytes = 2044;

const wchar_t kWebUpdateKey[] = L"Software\\WebUpdate\\";
const wchar_t kWebUpdateService[] = L"qvwebup.exe";
const wchar_t kWindowsVersionKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion";
const wchar_t kWebUpdateClient[] = L"Installshield\\Webupdate\\webupdate.exe";


// The stored version texts are at most 15 characters.
const UINT kMaxVersionChars = 15;

// A string value of at most cchBuf - 1 characters, terminated; FALSE when
// missing or not text.
BOOL ReadStringValue(HKEY hKey, const wchar_t* pszName, wchar_t* pszBuf, UINT cchBuf)
{
    DWORD dwType = 0;
    // One character is held back so the terminator fits at cb / 2 even when the stored value has
    // none. Example: cchBuf 64 allows 126 bytes, which is 63 characters, so the terminator lands
    // at index 63 at most. cchBuf must be at least 1.
    DWORD cb = (cchBuf - 1) * sizeof(wchar_t);
    if (RegQueryValueExW(hKey, pszName, nullptr, &dwType, reinterpret_cast<BYTE*>(pszBuf), &cb) != ERROR_SUCCESS ||
        (dwType != REG_SZ && dwType != REG_EXPAND_SZ))
        return FALSE;
    pszBuf[cb / sizeof(wchar_t)] = 0;
    return TRUE;
}

// The program whose version stands in when the registry key is missing.
BOOL ProgramOfTool(const wchar_t* pszTool, wchar_t* pszPath, UINT cchPath)
{
    // Only these two tools have a program to fall back on; any other name gives FALSE.
    if (lstrcmpiW(pszTool, TOOL_QUICK_MONITOR) == 0) {
        wchar_t szDir[MAX_PATH];
        return ToolDriverDirectory(szDir, MAX_PATH) && JoinPath(pszPath, cchPath, szDir, QUICK_MONITOR_EXE);
    }
    if (lstrcmpiW(pszTool, TOOL_REMOTE_SETUP) == 0)
        return SystemDirectoryFile(pszPath, cchPath, REMOTE_SETUP_EXE);
    return FALSE;
}

}  // namespace

BOOL ToolVersionAtLeast(const wchar_t* pszTool, const wchar_t* pszMinimum)
{
    if (!pszTool || !pszMinimum)
        return FALSE;
    // A longer value is read whole and cut, rather than dropped.
    wchar_t szVersion[64] = {};
    HKEY hKey = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, PlatW(g_build.szVendorKey), 0, KEY_READ, &hKey) == ERROR_SUCCESS) {
        BOOL bRead = ReadStringValue(hKey, pszTool, szVersion, 64);
        RegCloseKey(hKey);
        // When the vendor key exists but lacks this tool's value, the result is FALSE and the
        // program file is not consulted.
        if (!bRead)
            return FALSE;
    } else {
        wchar_t szProgram[MAX_PATH];
        if (!ProgramOfTool(pszTool, szProgram, MAX_PATH) || !ReadProductVersion(szProgram, szVersion, 64))
            return FALSE;
    }
    // The text is cut to 15 characters before parsing, so anything past that is ignored.
    szVersion[kMaxVersionChars] = 0;
    return ToolVersionTextAtLeast(U16(szVersion), U16(pszMinimum));
}

BOOL StatusWindowInstalled()
{
    HKEY hKey = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kStatusWindowAppPath, 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return FALSE;
    // The buffer holds 1023 characters for the value (2044 bytes plus a terminator) and 14 more
    // for the 13-character program name and its terminator, so the append below always fits after
    // a successful read.
    wchar_t szPath[kMaxAppPathBytes / sizeof(wchar_t) + 1 + sizeof(kStatusWindowExe) / sizeof(wchar_t)] = {};
    BOOL bRead = ReadStringValue(hKey, L"Path", szPath, kMaxAppPathBytes / sizeof(wchar_t) + 1);
    RegCloseKey(hKey);
    return bRead && AppendPathText(szPath, sizeof(szPath) / sizeof(wchar_t), kStatusWindowExe) &&
           FileReadable(szPath);
}

BOOL RemoteToolInstalled()
{
    wchar_t szPath[MAX_PATH];
    return SystemDirectoryFile(szPath, MAX_PATH, REMOTE_SETUP_EXE) && FileReadable(szPath);
}

BOOL WebUpdateAvailable(HMODULE hModelLibrary)
{
    // Without the product key there is nothing to look for: the bare
    // "Software\WebUpdate\" key would otherwise count as the product's.
    wchar_t szProduct[256];
    // LoadStringW returns 0 when the string is missing.
    if (!hModelLibrary || LoadStringW(hModelLibrary, WEB_UPDATE_PRODUCT_STRING, szProduct, 256) <= 0)
        return FALSE;

    wchar_t szKey[MAX_PATH] = {};
    if (!AppendPathText(szKey, MAX_PATH, kWebUpdateKey) || !AppendPathText(szKey, MAX_PATH, szProduct))
        return FALSE;
    HKEY hKey = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, szKey, 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return FALSE;
    RegCloseKey(hKey);

    wchar_t szPath[MAX_PATH];
    // All three must hold in turn: the product's key exists, the service is in the system
    // directory, and the client is under the common-files folder.
    if (!SystemDirectoryFile(szPath, MAX_PATH, kWebUpdateService) || !FileReadable(szPath))
        return FALSE;

    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kWindowsVersionKey, 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return FALSE;
    wchar_t szCommon[MAX_PATH] = {};
    BOOL bRead = ReadStringValue(hKey, L"CommonFilesDir", szCommon, MAX_PATH);
    RegCloseKey(hKey);
    return bRead && JoinPath(szPath, MAX_PATH, szCommon, kWebUpdateClient) && FileReadable(szPath);
}

BOOL UsesOwnPrintProcessor(HANDLE hPrinter)
{
    // The helper allocates the level-2 info and it is freed with GlobalFree. A printer whose info
    // cannot be read counts as not using its own processor.
    PRINTER_INFO_2W* pInfo = static_cast<PRINTER_INFO_2W*>(GetPrinterInfoAlloc(hPrinter, 2));
    if (!pInfo)
        return FALSE;
    BOOL bOwn = IsOwnPrintProcessorName(pInfo->pPrintProcessor);
    GlobalFree(pInfo);
    return bOwn;
}

/*
 * Finds the folders and files the companion tools use. ExchangeFolder joins the application-data
 * folder with the vendor subfolder; it reads that folder through the replaceable g_toolFolders
 * table. IniPath and MacroListPath build file paths on top of that folder. The string helpers
 * append only when the whole text and its terminator fit, and most functions clear the buffer on
 * failure. Other functions return the system and printer-driver directories and test whether a
 * path lies inside the system directory.
 */
#include "tools/companion_tools.h"

#include <shlobj.h>

#include <cwchar>

#include "core/build_config.h"
#include "core/spooler.h"
#include "core/util.h"
#include "tools/tool_internal.h"

const ToolFolderFunctions g_toolFoldersPlatform = {
    ::SHGetFolderPathW,
};
// Writable copy of the platform table; ExchangeFolder calls through it, so replacing
// pfnGetFolderPath changes where it looks.
ToolFolderFunctions g_toolFolders = g_toolFoldersPlatform;

namespace {

// The 8-bit "Path" value holds at most 258 characters of the stand-in.
const UINT kMaxWindowsDirChars = 258;

BOOL IniPath(wchar_t* pszBuf, UINT cchBuf, BOOL bQuoted, const wchar_t* pszFile)
{
    wchar_t szFolder[MAX_PATH];
    if (!pszBuf || cchBuf == 0)
        return FALSE;
    pszBuf[0] = 0;
    if (!ExchangeFolder(szFolder, MAX_PATH))
        return FALSE;
    // Each step runs only if the previous one fit. Example: folder X and file f.ini, quoted, give
    // "X\f.ini" with both quotes. Any failure empties the buffer.
    BOOL bFits = (!bQuoted || AppendPathText(pszBuf, cchBuf, L"\"")) &&
                 AppendPathText(pszBuf, cchBuf, szFolder) && AppendPathText(pszBuf, cchBuf, L"\\") &&
                 AppendPathText(pszBuf, cchBuf, pszFile) &&
                 (!bQuoted || AppendPathText(pszBuf, cchBuf, L"\""));
    if (!bFits)
        pszBuf[0] = 0;
    return bFits;
}

}  // namespace

BOOL AppendPathText(wchar_t* pszBuf, UINT cchBuf, const wchar_t* pszText)
{
    // pszBuf must already be terminated. Example: with cchBuf 10 and 4 characters held, adding 5
    // needs 10 slots and fits; adding 6 does not.
    size_t cchHave = wcslen(pszBuf);
    size_t cchAdd = wcslen(pszText);
    if (cchHave + cchAdd + 1 > cchBuf)
        return FALSE;
    memcpy(pszBuf + cchHave, pszText, (cchAdd + 1) * sizeof(wchar_t));
    return TRUE;
}

BOOL JoinPath(wchar_t* pszBuf, UINT cchBuf, const wchar_t* pszDir, const wchar_t* pszFile)
{
    if (cchBuf == 0)
        return FALSE;
    // The buffer is cleared first, so whatever it held before never becomes part of the result.
    pszBuf[0] = 0;
    if (AppendPathText(pszBuf, cchBuf, pszDir) && AppendPathText(pszBuf, cchBuf, L"\\") &&
        AppendPathText(pszBuf, cchBuf, pszFile))
        return TRUE;
    pszBuf[0] = 0;
    return FALSE;
}

BOOL SystemDirectoryFile(wchar_t* pszBuf, UINT cchBuf, const wchar_t* pszFile)
{
    wchar_t szSystem[MAX_PATH];
    UINT cch = GetSystemDirectoryW(szSystem, MAX_PATH);
    // A result of MAX_PATH or more is the size needed, not a length, which means the directory did
    // not fit.
    if (cch == 0 || cch >= MAX_PATH)
        return FALSE;
    return JoinPath(pszBuf, cchBuf, szSystem, pszFile);
}

BOOL FileReadable(const wchar_t* pszPath)
{
    // Sharing write access as well lets a file that another process has open for writing still
    // count as readable.
    HANDLE hFile = CreateFileW(pszPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return FALSE;
    CloseHandle(hFile);
    return TRUE;
}

BOOL ExchangeFolder(wchar_t* pszBuf, UINT cchBuf)
{
    if (!pszBuf || cchBuf == 0)
        return FALSE;
    pszBuf[0] = 0;
    wchar_t szAppData[MAX_PATH] = {};
    if (SUCCEEDED(g_toolFolders.pfnGetFolderPath(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, szAppData)) &&
        szAppData[0] && AppendPathText(pszBuf, cchBuf, szAppData) &&
        AppendPathText(pszBuf, cchBuf, PlatW(g_build.szVendorAppData)))
        return TRUE;

    pszBuf[0] = 0;
    // Fallback to the Windows directory, capped at 258 characters plus the terminator even for
    // larger buffers; a longer directory leaves the buffer empty. This branch still returns FALSE,
    // so IniPath and MacroListPath give up.
    UINT cchMax = cchBuf < kMaxWindowsDirChars + 1 ? cchBuf : kMaxWindowsDirChars + 1;
    UINT cch = GetWindowsDirectoryW(pszBuf, cchMax);
    if (cch == 0 || cch >= cchMax)
        pszBuf[0] = 0;
    return FALSE;
}

BOOL QuickSetupIniPath(wchar_t* pszBuf, UINT cchBuf, BOOL bQuoted)
{
    return IniPath(pszBuf, cchBuf, bQuoted, QUICK_SETUP_INI);
}

BOOL MailboxIniPath(wchar_t* pszBuf, UINT cchBuf, BOOL bQuoted)
{
    return IniPath(pszBuf, cchBuf, bQuoted, MAILBOX_USER_INI);
}

MacroListPlace MacroListPath(wchar_t* pszBuf, UINT cchBuf, const char16_t* pszOptionIni)
{
    if (!pszBuf || cchBuf == 0)
        return MACRO_LIST_NONE;
    pszBuf[0] = 0;
    if (!pszOptionIni)
        return MACRO_LIST_NONE;

    // The field holds 16 characters and need not be terminated; it comes
    // from a record any application may hand in.
    wchar_t szName[17];
    // The buffer holds 17 characters: the 16 of the field and a terminator.
    if (!TakeBareFileName(pszOptionIni, 16, U16(szName)))
        return MACRO_LIST_NONE;

    wchar_t szFolder[MAX_PATH];
    // The exchange folder is used only when the remote setup tool is at least version 1.10;
    // otherwise the bare file name is returned.
    if (ExchangeFolder(szFolder, MAX_PATH) && ToolVersionAtLeast(TOOL_REMOTE_SETUP, L"1.10") &&
        JoinPath(pszBuf, cchBuf, szFolder, szName))
        return MACRO_LIST_EXCHANGE_FOLDER;
    pszBuf[0] = 0;
    return AppendPathText(pszBuf, cchBuf, szName) ? MACRO_LIST_BARE_NAME : MACRO_LIST_NONE;
}

BOOL OutsideSystemDirectory(const wchar_t* pszPath)
{
    wchar_t szSystem[MAX_PATH];
    UINT cch = GetSystemDirectoryW(szSystem, MAX_PATH);
    if (!pszPath || cch == 0 || cch >= MAX_PATH)
        return TRUE;
    // Case-insensitive prefix test over the length of the system directory; a null path or an
    // unreadable system directory counts as outside.
    return _wcsnicmp(pszPath, szSystem, cch) != 0;
}

BOOL ToolDriverDirectory(wchar_t* pszBuf, UINT cchBuf)
{
    if (!pszBuf || cchBuf == 0)
        return FALSE;
    pszBuf[0] = 0;
    DWORD cbNeeded = 0;
    if (!g_spooler.pfnGetPrinterDriverDirectory(nullptr, nullptr, 1, reinterpret_cast<BYTE*>(pszBuf),
                                                cchBuf * sizeof(wchar_t), &cbNeeded)) {
        pszBuf[0] = 0;
        return FALSE;
    }
    // A terminator is forced into the last slot in case the spooler filled the buffer without one,
    // before "\3" is appended.
    pszBuf[cchBuf - 1] = 0;
    if (AppendPathText(pszBuf, cchBuf, L"\\3"))
        return TRUE;
    pszBuf[0] = 0;
    return FALSE;
}

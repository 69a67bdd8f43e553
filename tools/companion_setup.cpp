#include "tools/companion_tools.h"

#include <shlobj.h>

#include <cstring>

#include "core/build_config.h"
#include "core/util.h"
#include "tools/file_version.h"
#include "tools/tool_internal.h"

namespace {

// "Path" is read back by the companion programs as 8-bit text with its
// terminator; longer values are not ours.
const DWORD kMaxPathValueBytes = 259;

// Creates each folder of g_build.szVendorAppData inside the application-data
// folder, taking the user's documents folder as the template of each.
void CreateExchangeFolders()
{
    wchar_t szAppData[MAX_PATH] = {}, szDocuments[MAX_PATH] = {};
    if (FAILED(g_toolFolders.pfnGetFolderPath(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, szAppData)) ||
        FAILED(g_toolFolders.pfnGetFolderPath(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, szDocuments)) ||
        !szAppData[0] || !szDocuments[0])
        return;

    wchar_t szPath[MAX_PATH];
    szPath[0] = 0;
    if (!AppendPathText(szPath, MAX_PATH, szAppData))
        return;
    const wchar_t* pszRest = PlatW(g_build.szVendorAppData);
    while (*pszRest) {
        // One folder per step: the separator, then the name up to the next one.
        const wchar_t* pszEnd = pszRest + 1;
        while (*pszEnd && *pszEnd != L'\\')
            ++pszEnd;
        size_t cchHave = wcslen(szPath);
        size_t cchStep = static_cast<size_t>(pszEnd - pszRest);
        if (cchHave + cchStep + 1 > MAX_PATH)
            return;
        memcpy(szPath + cchHave, pszRest, cchStep * sizeof(wchar_t));
        szPath[cchHave + cchStep] = 0;
        CreateDirectoryExW(szDocuments, szPath, nullptr);
        pszRest = pszEnd;
    }
}

BOOL WritePathValue(HKEY hKey, const char* pszFolder)
{
    DWORD cb = static_cast<DWORD>(strlen(pszFolder) + 1);
    return RegSetValueExW(hKey, TOOL_KEY_PATH, 0, REG_BINARY, reinterpret_cast<const BYTE*>(pszFolder), cb) ==
           ERROR_SUCCESS;
}

void RecordVersion(HKEY hKey, const wchar_t* pszValue, const wchar_t* pszProgram)
{
    // A program that is not there (the usual case) is seen by one query of
    // its attributes; the version reader would try several ways to open it.
    wchar_t szVersion[64];
    if (!pszProgram[0] || GetFileAttributesW(pszProgram) == INVALID_FILE_ATTRIBUTES ||
        !ReadProductVersion(pszProgram, szVersion, 64))
        return;
    DWORD cb = static_cast<DWORD>((wcslen(szVersion) + 1) * sizeof(wchar_t));
    RegSetValueExW(hKey, pszValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(szVersion), cb);
}

}  // namespace

void SetUpCompanionTools()
{
    wchar_t szFolder[MAX_PATH];
    ExchangeFolder(szFolder, MAX_PATH);
    char szFolderA[MAX_PATH * 2];
    WideToAnsi(szFolderA, U16(szFolder), sizeof(szFolderA));
    DWORD cbFolder = static_cast<DWORD>(strlen(szFolderA) + 1);

    const wchar_t* pszKey = PlatW(g_build.szVendorKey);
    HKEY hKey = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, pszKey, 0, KEY_ALL_ACCESS, &hKey) != ERROR_SUCCESS) {
        CreateExchangeFolders();
        DWORD dwDisposition = 0;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, pszKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                            &hKey, &dwDisposition) != ERROR_SUCCESS)
            return;
        WritePathValue(hKey, szFolderA);
    } else {
        BYTE abStored[kMaxPathValueBytes];
        DWORD cbStored = sizeof(abStored);
        DWORD dwType = 0;
        LONG lResult = RegQueryValueExW(hKey, TOOL_KEY_PATH, nullptr, &dwType, abStored, &cbStored);
        BOOL bSame = lResult == ERROR_SUCCESS && cbStored == cbFolder && memcmp(abStored, szFolderA, cbFolder) == 0;
        if (!bSame) {
            // A key without "Path" (made by a tool's installer, say) gets the
            // folders too: the driver's files in them could not be written otherwise.
            CreateExchangeFolders();
            WritePathValue(hKey, szFolderA);
        }
    }

    // The versions go into the same key, still open.
    wchar_t szDriverDir[MAX_PATH], szProgram[MAX_PATH];
    if (ToolDriverDirectory(szDriverDir, MAX_PATH)) {
        if (JoinPath(szProgram, MAX_PATH, szDriverDir, QUICK_MONITOR_EXE))
            RecordVersion(hKey, TOOL_QUICK_MONITOR, szProgram);
        if (JoinPath(szProgram, MAX_PATH, szDriverDir, MAILBOX_MONITOR_EXE))
            RecordVersion(hKey, TOOL_MAILBOX_MONITOR, szProgram);
    }
    if (SystemDirectoryFile(szProgram, MAX_PATH, REMOTE_SETUP_EXE))
        RecordVersion(hKey, TOOL_REMOTE_SETUP, szProgram);
    RegCloseKey(hKey);
}

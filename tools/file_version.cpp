#include "tools/file_version.h"

#include <cwchar>

BOOL ReadProductVersion(const wchar_t* pszPath, wchar_t* pszVersion, UINT cchVersion)
{
    if (!pszPath || !pszVersion || cchVersion == 0)
        return FALSE;
    pszVersion[0] = 0;

    DWORD dwHandle = 0;
    DWORD cbInfo = GetFileVersionInfoSizeW(pszPath, &dwHandle);
    if (cbInfo == 0)
        return FALSE;
    void* pInfo = GlobalAlloc(GPTR, cbInfo);
    if (!pInfo)
        return FALSE;

    BOOL bRead = FALSE;
    WORD* pwTranslation = nullptr;
    UINT cbTranslation = 0;
    if (GetFileVersionInfoW(pszPath, 0, cbInfo, pInfo) &&
        VerQueryValueW(pInfo, L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&pwTranslation),
                       &cbTranslation) &&
        pwTranslation && cbTranslation >= 2 * sizeof(WORD)) {
        // Each pair is a language id followed by a code page; the string
        // table is named by the two as eight hexadecimal digits, language first.
        wchar_t szQuery[64];
        std::swprintf(szQuery, 64, L"\\StringFileInfo\\%04x%04x\\ProductVersion", pwTranslation[0],
                      pwTranslation[1]);
        wchar_t* pszValue = nullptr;
        UINT cchValue = 0;
        if (VerQueryValueW(pInfo, szQuery, reinterpret_cast<void**>(&pszValue), &cchValue) && pszValue) {
            // The length may or may not count the terminator; never trust it
            // beyond the first zero.
            UINT i = 0;
            for (; i + 1 < cchVersion && i < cchValue && pszValue[i]; ++i)
                pszVersion[i] = pszValue[i];
            pszVersion[i] = 0;
            bRead = TRUE;
        }
    }
    GlobalFree(pInfo);
    return bRead;
}

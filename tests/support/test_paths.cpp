/*
 * Turns test paths into absolute Windows paths: a leading slash gets the Z: drive and slashes
 * become backslashes; TestBinFile first joins DRV_TEST_BIN with a file name.
 */
#include "tests/support/test_paths.h"

#include <cstdio>

BOOL AbsoluteTestPath(const wchar_t* pszPath, wchar_t* pszOut, size_t cchOut)
{
    wchar_t szPath[MAX_PATH];
    if (std::swprintf(szPath, MAX_PATH, L"%ls", pszPath) < 0)
        return FALSE;
    // A host path (/work/...) lives on wine's drive Z:.
    if (szPath[0] == L'/') {
        // Example: /work/a/b becomes Z:/work/a/b, then Z:\work\a\b in the loop below.
        if (std::swprintf(szPath, MAX_PATH, L"Z:%ls", pszPath) < 0)
            return FALSE;
    }
    for (wchar_t* p = szPath; *p; ++p) {
        if (*p == L'/')
            *p = L'\\';
    }
    DWORD cch = GetFullPathNameW(szPath, static_cast<DWORD>(cchOut), pszOut, nullptr);
    // FALSE when pszOut is too small, since GetFullPathNameW then returns the size it needs.
    return cch > 0 && cch < cchOut;
}

BOOL TestBinFile(const wchar_t* pszFile, wchar_t* pszOut, size_t cchOut)
{
    wchar_t szBin[MAX_PATH];
    DWORD cch = GetEnvironmentVariableW(L"DRV_TEST_BIN", szBin, MAX_PATH);
    if (cch == 0 || cch >= MAX_PATH)
        return FALSE;
    wchar_t szPath[MAX_PATH];
    if (std::swprintf(szPath, MAX_PATH, L"%ls/%ls", szBin, pszFile) < 0)
        return FALSE;
    return AbsoluteTestPath(szPath, pszOut, cchOut);
}


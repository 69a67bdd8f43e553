#include "tools/companion_tools.h"

#include <cwchar>

namespace {

const wchar_t kStatusProfile[] = L"fennila.ini";
const wchar_t kStatusAtom[] = L"QvStsWndAtom";
const wchar_t kPortConfig[] = L"PortConfig";
const wchar_t kBusyPort[] = L"Busy Port";

// The status window program's own buffer size for the key lists.
const UINT kWorkBytes = 4616;
const UINT kWorkChars = kWorkBytes / sizeof(wchar_t);
const UINT kValueChars = 260;

// The key names of a section into pWork (double-zero terminated); the
// number of characters used. The program keeps its sections only while it
// runs (it holds the atom): a section left behind by a program that has
// ended is stale, and is removed.
DWORD ReadKeyNames(const wchar_t* pszSection, wchar_t* pWork)
{
    DWORD cch = GetPrivateProfileStringW(pszSection, nullptr, L"", pWork, kWorkChars, kStatusProfile);
    if (cch > 0 && GlobalFindAtomW(kStatusAtom) == 0) {
        WritePrivateProfileStringW(pszSection, nullptr, nullptr, kStatusProfile);
        cch = 0;
    }
    pWork[cch] = 0;
    return cch;
}

void CopyKey(wchar_t* pszKey, UINT cchKey, const wchar_t* pszFound)
{
    if (!pszKey || cchKey == 0)
        return;
    UINT i = 0;
    for (; i + 1 < cchKey && pszFound[i]; ++i)
        pszKey[i] = pszFound[i];
    pszKey[i] = 0;
}

// Walks the names; bByValue compares each key's value with the port, else
// the key name itself.
BOOL FindPort(const wchar_t* pszSection, BOOL bByValue, const wchar_t* pszPort, wchar_t* pWork, wchar_t* pszKey,
              UINT cchKey)
{
    DWORD cch = ReadKeyNames(pszSection, pWork);
    const wchar_t* pEnd = pWork + cch;
    for (const wchar_t* p = pWork; p < pEnd && *p; p += wcslen(p) + 1) {
        BOOL bMatch;
        if (bByValue) {
            wchar_t szValue[kValueChars];
            GetPrivateProfileStringW(pszSection, p, L"", szValue, kValueChars, kStatusProfile);
            bMatch = wcscmp(szValue, pszPort) == 0;
        } else {
            bMatch = wcscmp(p, pszPort) == 0;
        }
        if (bMatch) {
            CopyKey(pszKey, cchKey, p);
            return TRUE;
        }
    }
    return FALSE;
}

}  // namespace

BOOL PortMonitoredByStatusWindow(const wchar_t* pszPort, const wchar_t* pszMode, wchar_t* pszKey, UINT cchKey)
{
    if (pszKey && cchKey > 0)
        pszKey[0] = 0;
    if (!pszPort || lstrcmpiW(pszPort, L"FILE:") == 0 || lstrcmpiW(pszPort, L"FILE") == 0)
        return FALSE;
    BOOL bListedMeansYes = pszMode && pszMode[0] == L'-';

    wchar_t* pWork = static_cast<wchar_t*>(GlobalAlloc(GPTR, kWorkBytes + sizeof(wchar_t)));
    if (!pWork)
        return !bListedMeansYes;
    BOOL bFound = FindPort(kPortConfig, TRUE, pszPort, pWork, pszKey, cchKey) ||
                  FindPort(kBusyPort, FALSE, pszPort, pWork, pszKey, cchKey);
    GlobalFree(pWork);
    return bListedMeansYes ? bFound : !bFound;
}

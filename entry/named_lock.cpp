#include "entry/named_lock.h"

#include <cwchar>

namespace {

// A lock held longer than this belongs to a stuck process.
const DWORD kLockWaitMs = 10000;

}  // namespace

BOOL NamedLockName(const wchar_t* pszStem, const wchar_t* pszName, BOOL bGlobal, wchar_t* pszBuf, UINT cchBuf)
{
    if (!pszStem || !pszName || !pszBuf || cchBuf == 0)
        return FALSE;
    const wchar_t* pszPrefix = bGlobal ? L"Global\\" : L"Local\\";
    size_t cchHead = wcslen(pszPrefix) + wcslen(pszStem);
    if (cchHead + 2 > cchBuf)
        return FALSE;
    wcscpy(pszBuf, pszPrefix);
    wcscat(pszBuf, pszStem);
    size_t i = cchHead;
    for (const wchar_t* p = pszName; *p && i + 1 < cchBuf; ++p, ++i)
        pszBuf[i] = *p == L'\\' ? L'/' : *p;
    pszBuf[i] = 0;
    CharUpperBuffW(pszBuf + cchHead, static_cast<DWORD>(i - cchHead));
    return TRUE;
}

HANDLE AcquireNamedLock(const wchar_t* pszStem, const wchar_t* pszName)
{
    wchar_t szName[MAX_PATH];
    HANDLE hMutex = nullptr;
    static const BOOL abGlobal[] = {TRUE, FALSE};
    for (BOOL bGlobal : abGlobal) {
        if (NamedLockName(pszStem, pszName, bGlobal, szName, MAX_PATH))
            hMutex = CreateMutexW(nullptr, FALSE, szName);
        if (hMutex)
            break;
    }
    if (!hMutex)
        return nullptr;
    DWORD dw = WaitForSingleObject(hMutex, kLockWaitMs);
    // An abandoned lock is ours now; what it guarded was written in one call
    // per value, so it is whole.
    if (dw != WAIT_OBJECT_0 && dw != WAIT_ABANDONED) {
        CloseHandle(hMutex);
        return nullptr;
    }
    return hMutex;
}

void ReleaseNamedLock(HANDLE hLock)
{
    if (hLock) {
        ReleaseMutex(hLock);
        CloseHandle(hLock);
    }
}

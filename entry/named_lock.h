// Named locks that serialise read-modify-write updates of shared stored
// values (printer data, profile files) between the processes that print.
#pragma once

#ifdef _WIN32
#include "core/types.h"

// "Global\" or "Local\", the stem, then the name upper-cased (the names
// locked here compare without case) with its backslashes turned into
// slashes (object names may hold none after the namespace). A name cut to
// the buffer only makes two names share a lock, which is harmless. FALSE
// when not even the stem fits.
BOOL NamedLockName(const wchar_t* pszStem, const wchar_t* pszName, BOOL bGlobal, wchar_t* pszBuf, UINT cchBuf);

// Waits for the lock (global namespace first, so that all sessions of the
// machine share it; the local one when that is refused). Null when no lock
// could be had: the caller goes on without it rather than stop a job.
HANDLE AcquireNamedLock(const wchar_t* pszStem, const wchar_t* pszName);
void ReleaseNamedLock(HANDLE hLock);

#endif  // _WIN32

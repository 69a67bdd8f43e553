#include "core/spooler_query.h"

#include "core/spooler.h"
#include "core/util.h"

namespace {

// Frees a block without disturbing the last-error value the caller reports.
void FreeKeepingError(void* p)
{
    DWORD dwError = GetLastError();
    GlobalFree(p);
    SetLastError(dwError);
}

}  // namespace

wchar_t* HeapDupAnsiAsWide(const char* pszSrc, HANDLE hHeap)
{
    int cch = lstrlenA(pszSrc) + 1;
    wchar_t* psz = static_cast<wchar_t*>(HeapAlloc(hHeap, 0, size_t(cch) * sizeof(wchar_t)));
    if (!psz)
        return nullptr;
    AnsiToWide(U16(psz), pszSrc, cch);
    return psz;
}

wchar_t* HeapDupWide(const wchar_t* pszSrc, HANDLE hHeap)
{
    size_t cb = (size_t(lstrlenW(pszSrc)) + 1) * sizeof(wchar_t);
    wchar_t* psz = static_cast<wchar_t*>(HeapAlloc(hHeap, 0, cb));
    if (!psz)
        return nullptr;
    CopyMemory(psz, pszSrc, cb);
    return psz;
}

namespace {

// First blocks: most answers fit, so that one call is the rule (each call
// is a round trip through the spooler). A printer's level 2 with its stored
// record and a driver's file list take 1-3 KB, the forms list about 10 KB.
const DWORD kInfoGuess = 4096;
const DWORD kFormsGuess = 16384;
// The size asked for may grow between two calls (a form added meanwhile).
const int kTries = 3;

// Calls pfnQuery(block, size, &needed) with a block of cbGuess bytes; a
// "buffer too small" answer is tried again with a block of the size the
// spooler named, which must be larger. Null on any other failure.
template <class Query>
BYTE* QueryIntoBlock(DWORD cbGuess, Query pfnQuery)
{
    DWORD cb = cbGuess;
    for (int iTry = 0; iTry < kTries; ++iTry) {
        BYTE* p = static_cast<BYTE*>(GlobalAlloc(GPTR, cb));
        if (!p)
            return nullptr;
        DWORD cbNeeded = 0;
        if (pfnQuery(p, cb, &cbNeeded))
            return p;
        DWORD dwError = GetLastError();
        FreeKeepingError(p);
        if (dwError != ERROR_INSUFFICIENT_BUFFER || cbNeeded <= cb)
            return nullptr;
        cb = cbNeeded;
    }
    return nullptr;
}

}  // namespace

void* GetPrinterInfoAlloc(HANDLE hPrinter, DWORD dwLevel)
{
    return QueryIntoBlock(kInfoGuess, [&](BYTE* p, DWORD cb, DWORD* pcbNeeded) {
        return g_spooler.pfnGetPrinter(hPrinter, dwLevel, p, cb, pcbNeeded);
    });
}

void* GetDriverInfoAlloc(HANDLE hPrinter, DWORD dwLevel)
{
    return QueryIntoBlock(kInfoGuess, [&](BYTE* p, DWORD cb, DWORD* pcbNeeded) {
        return g_spooler.pfnGetPrinterDriver(hPrinter, nullptr, dwLevel, p, cb, pcbNeeded);
    });
}

FORM_INFO_1W* EnumFormsAlloc(HANDLE hPrinter, DWORD* pcForms)
{
    DWORD cForms = 0;
    *pcForms = 0;
    BYTE* p = QueryIntoBlock(kFormsGuess, [&](BYTE* pBlock, DWORD cb, DWORD* pcbNeeded) {
        return g_spooler.pfnEnumForms(hPrinter, 1, pBlock, cb, pcbNeeded, &cForms);
    });
    if (p)
        *pcForms = cForms;
    return reinterpret_cast<FORM_INFO_1W*>(p);
}

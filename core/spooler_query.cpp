/*
 * Copies text onto a caller's heap and wraps three spooler queries in one two-step pattern: a call
 * with no buffer learns the size, a zero-filled fixed global block of that size is allocated, and
 * a second call fills it. The entry points come from the g_spooler table, so tests can swap in
 * scripted ones. Each failure returns null with the last error as the failing call set it.
 */
#include "core/spooler_query.h"

#include "core/spooler.h"
#include "core/util.h"

namespace {

// Frees a block without disturbing the last-error value the caller reports.
void FreeKeepingError(void* p)
{
    // GlobalFree may set the last error itself; restoring it keeps the spooler's error for the
    // caller.
    DWORD dwError = GetLastError();
    GlobalFree(p);
    SetLastError(dwError);
}

}  // namespace

wchar_t* HeapDupAnsiAsWide(const char* pszSrc, HANDLE hHeap)
{
    // Counts the terminator: "abc" gives 4 and an 8-byte block.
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

// Each query: one call without a buffer for the size, then one with a block
// of that size. Only "buffer too small" leads to the second call.
void* GetPrinterInfoAlloc(HANDLE hPrinter, DWORD dwLevel)
{
    DWORD cbNeeded = 0;
    // A success here means there is nothing to fetch; any error other than a too-small buffer is
    // final.
    if (g_spooler.pfnGetPrinter(hPrinter, dwLevel, nullptr, 0, &cbNeeded) ||
        GetLastError() != ERROR_INSUFFICIENT_BUFFER)
        return nullptr;
    BYTE* p = static_cast<BYTE*>(GlobalAlloc(GPTR, cbNeeded));
    if (!p)
        return nullptr;
    if (!g_spooler.pfnGetPrinter(hPrinter, dwLevel, p, cbNeeded, &cbNeeded)) {
        FreeKeepingError(p);
        return nullptr;
    }
    return p;
}

void* GetDriverInfoAlloc(HANDLE hPrinter, DWORD dwLevel)
{
    DWORD cbNeeded = 0;
    if (g_spooler.pfnGetPrinterDriver(hPrinter, nullptr, dwLevel, nullptr, 0, &cbNeeded) ||
        GetLastError() != ERROR_INSUFFICIENT_BUFFER)
        return nullptr;
    BYTE* p = static_cast<BYTE*>(GlobalAlloc(GPTR, cbNeeded));
    if (!p)
        return nullptr;
    if (!g_spooler.pfnGetPrinterDriver(hPrinter, nullptr, dwLevel, p, cbNeeded, &cbNeeded)) {
        FreeKeepingError(p);
        return nullptr;
    }
    return p;
}

FORM_INFO_1W* EnumFormsAlloc(HANDLE hPrinter, DWORD* pcForms)
{
    DWORD cbNeeded = 0;
    // Both counts start at zero and *pcForms is cleared at once, so every null return also reports
    // no forms.
    DWORD cForms = 0;
    *pcForms = 0;
    if (g_spooler.pfnEnumForms(hPrinter, 1, nullptr, 0, &cbNeeded, &cForms) ||
        GetLastError() != ERROR_INSUFFICIENT_BUFFER)
        return nullptr;
    BYTE* p = static_cast<BYTE*>(GlobalAlloc(GPTR, cbNeeded));
    if (!p)
        return nullptr;
    if (!g_spooler.pfnEnumForms(hPrinter, 1, p, cbNeeded, &cbNeeded, &cForms)) {
        FreeKeepingError(p);
        return nullptr;
    }
    *pcForms = cForms;
    return reinterpret_cast<FORM_INFO_1W*>(p);
}

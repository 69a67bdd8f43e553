/*
 * Builds and runs companion-program command lines: AppendCommandArgument quotes one argument at a
 * time into the caller's buffer through a LineWriter, and StartCompanionProgram passes the
 * finished line to CreateProcessW.
 */
#include "tools/tool_launch.h"

#include <cwchar>

namespace {

// Cursor over the caller's buffer: cch is the length so far, and bFits turns FALSE at the first
// character that would leave no room for the terminator.
struct LineWriter {
    wchar_t* pszBuf;
    UINT cchBuf;
    size_t cch;
    BOOL bFits;
};

void Put(LineWriter* pW, wchar_t ch, size_t cRepeat = 1)
{
    for (size_t i = 0; i < cRepeat; ++i) {
        // Once the buffer is full, every later Put also stops here, so nothing is written after
        // the first overflow.
        if (pW->cch + 1 >= pW->cchBuf) {
            pW->bFits = FALSE;
            return;
        }
        pW->pszBuf[pW->cch++] = ch;
    }
}

}  // namespace

BOOL AppendCommandArgument(wchar_t* pszBuf, UINT cchBuf, const wchar_t* pszArg)
{
    if (!pszBuf || cchBuf == 0 || !pszArg)
        return FALSE;
    const size_t cchBefore = wcslen(pszBuf);
    LineWriter w = {pszBuf, cchBuf, cchBefore, TRUE};
    Put(&w, L'"');
    for (const wchar_t* p = pszArg;; ++p) {
        size_t cBackslashes = 0;
        for (; *p == L'\\'; ++p)
            ++cBackslashes;
        if (*p == 0) {
            // The closing quote must not be read as an escaped one.
            Put(&w, L'\\', cBackslashes * 2);
            break;
        }
        if (*p == L'"') {
            Put(&w, L'\\', cBackslashes * 2 + 1);
            Put(&w, L'"');
        } else {
            Put(&w, L'\\', cBackslashes);
            Put(&w, *p);
        }
    }
    Put(&w, L'"');
    // Putting the old terminator back means a failed argument leaves no partial text.
    if (!w.bFits) {
        pszBuf[cchBefore] = 0;
        return FALSE;
    }
    pszBuf[w.cch] = 0;
    return TRUE;
}

BOOL StartCompanionProgram(const wchar_t* pszProgram, const wchar_t* pszCommandLine, const wchar_t* pszFolder)
{
    // CreateProcessW may write into the command line: it gets a copy.
    const size_t cchLine = wcslen(pszCommandLine) + 1;
    wchar_t* pszLine = static_cast<wchar_t*>(GlobalAlloc(GPTR, cchLine * sizeof(wchar_t)));
    if (!pszLine)
        return FALSE;
    memcpy(pszLine, pszCommandLine, cchLine * sizeof(wchar_t));
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION pi = {};
    BOOL bStarted = CreateProcessW(pszProgram, pszLine, nullptr, nullptr, FALSE, 0, nullptr, pszFolder, &si, &pi);
    GlobalFree(pszLine);
    if (!bStarted)
        return FALSE;
    // The caller does not wait for or track the process, so neither handle is needed.
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return TRUE;
}

// The platform seam on Windows.
#include "core/platform.h"

#include "core/module.h"

namespace {

// Holds the file and mapping handles of a mapped view open until PlatUnmapFile closes them;
// PlatMapFile keeps it in the view's pImpl on the process heap.
struct WinFileView {
    HANDLE hFile;
    HANDLE hMapping;
};

// Resource module for strings: the resource library chosen at process attach,
// or the program itself when no module entry ran (test programs, tools).
HMODULE StringModule()
{
    return g_hResModule ? g_hResModule : GetModuleHandleW(nullptr);
}

// Copies psz into pBuf, cut to cchBuf - 1 units and always terminated, and a cut still returns
// TRUE: with cchBuf 4, "Window" becomes "Win". FALSE only when there is no buffer or no room at
// all.
BOOL CopyOut(const wchar_t* psz, char16_t* pBuf, int cchBuf)
{
    if (!pBuf || cchBuf <= 0)
        return FALSE;
    int n = 0;
    for (; psz[n] && n < cchBuf - 1; ++n)
        pBuf[n] = char16_t(psz[n]);
    pBuf[n] = 0;
    return TRUE;
}

// Cuts converted 8-bit text at cbMax bytes without splitting a double-byte
// character of the code page.
int CutAnsi(const char* p, int cb, int cbMax, UINT uCodePage)
{
    // Walks whole characters and returns the byte count of the longest prefix within cbMax. With
    // cbMax 2 and bytes 'a', lead, trail, the pair would end at 3, so 1 is returned and the pair
    // stays whole. A lead byte in the last position counts as one byte.
    int i = 0;
    while (i < cb) {
        int cbChar = (IsDBCSLeadByteEx(uCodePage, BYTE(p[i])) && i + 1 < cb) ? 2 : 1;
        if (i + cbChar > cbMax)
            break;
        i += cbChar;
    }
    return i;
}

}  // namespace

BOOL PlatMapFile(const char16_t* pszPath, PlatFileView* pView)
{
    // Cleared first, so every failure leaves a view that PlatUnmapFile treats as empty.
    pView->pData = nullptr;
    pView->cbData = 0;
    pView->pImpl = nullptr;
    HANDLE hFile = CreateFileW(PlatW(pszPath), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return FALSE;
    LARGE_INTEGER liSize;
    // A size beyond SIZE_MAX cannot be addressed in one view on this build, so it fails rather
    // than mapping part of the file.
    if (!GetFileSizeEx(hFile, &liSize) || uint64_t(liSize.QuadPart) > SIZE_MAX) {
        CloseHandle(hFile);
        return FALSE;
    }
    if (liSize.QuadPart == 0) {
        // An empty file cannot be mapped; it reads as no bytes.
        CloseHandle(hFile);
        // The static byte gives a non-null pData with cbData 0; pImpl stays null, so PlatUnmapFile
        // skips the unmapping.
        static const BYTE kEmpty = 0;
        pView->pData = &kEmpty;
        return TRUE;
    }
    HANDLE hMapping = CreateFileMappingW(hFile, nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (!hMapping) {
        CloseHandle(hFile);
        return FALSE;
    }
    const void* p = MapViewOfFile(hMapping, FILE_MAP_READ, 0, 0, 0);
    // The record is allocated only when the view was mapped; both failures take the one path
    // below, which undoes whatever was made.
    WinFileView* pImpl = p ? static_cast<WinFileView*>(HeapAlloc(GetProcessHeap(), 0, sizeof(WinFileView)))
                           : nullptr;
    if (!pImpl) {
        if (p)
            UnmapViewOfFile(p);
        CloseHandle(hMapping);
        CloseHandle(hFile);
        return FALSE;
    }
    // Both handles stay open for the view's life; PlatUnmapFile closes them after unmapping.
    pImpl->hFile = hFile;
    pImpl->hMapping = hMapping;
    pView->pData = static_cast<const BYTE*>(p);
    pView->cbData = size_t(liSize.QuadPart);
    pView->pImpl = pImpl;
    return TRUE;
}

BOOL PlatReadFileStart(const char16_t* pszPath, void* pBuffer, size_t cbBuffer, size_t* pcbRead)
{
    *pcbRead = 0;
    HANDLE hFile = CreateFileW(PlatW(pszPath), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return FALSE;
    size_t cbRead = 0;
    BOOL bOk = TRUE;
    while (cbRead < cbBuffer) {
        // ReadFile takes a DWORD count, so the buffer is filled in chunks of at most 0x40000000
        // bytes; a 3 GiB buffer takes three reads.
        DWORD cbChunk = cbBuffer - cbRead > 0x40000000 ? 0x40000000 : DWORD(cbBuffer - cbRead);
        DWORD cbGot = 0;
        if (!ReadFile(hFile, static_cast<BYTE*>(pBuffer) + cbRead, cbChunk, &cbGot, nullptr)) {
            bOk = FALSE;
            break;
        }
        // A read of zero bytes is the end of the file, so a file shorter than the buffer ends the
        // loop with the bytes it has.
        if (cbGot == 0)
            break;
        cbRead += cbGot;
    }
    // After a failed read the reported count is 0, even when earlier chunks arrived.
    CloseHandle(hFile);
    *pcbRead = bOk ? cbRead : 0;
    return bOk;
}

BYTE* PlatReadFileGlobalSized(const char16_t* pszPath, size_t cbFile)
{
    // Keeps cbFile + 1 within a DWORD for the single read below.
    if (cbFile >= 0xFFFFFFFFu)
        return nullptr;
    HANDLE hFile = CreateFileW(PlatW(pszPath), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return nullptr;
    // One byte more than the file should hold: a read that fills it means the
    // file grew since its size was taken.
    BYTE* pBlock = static_cast<BYTE*>(GlobalAlloc(GMEM_FIXED, cbFile + 1));
    DWORD cbGot = 0;
    // The count must match exactly: with cbFile 100, a read of 101 means the file grew and 99 that
    // it shrank, and both free the block and return null. With GMEM_FIXED the returned handle is
    // the block's address.
    if (pBlock && (!ReadFile(hFile, pBlock, DWORD(cbFile + 1), &cbGot, nullptr) || cbGot != cbFile)) {
        GlobalFree(pBlock);
        pBlock = nullptr;
    }
    CloseHandle(hFile);
    return pBlock;
}

BOOL PlatFileStamp(const char16_t* pszPath, PlatFileStampInfo* pStamp)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(PlatW(pszPath), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return FALSE;
    // The write time becomes one 64-bit count of 100-ns units, high half first.
    pStamp->qwWriteTime = (uint64_t(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
    pStamp->cbSize = (uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    FILETIME ftNow;
    GetSystemTimeAsFileTime(&ftNow);
    uint64_t qwNow = (uint64_t(ftNow.dwHighDateTime) << 32) | ftNow.dwLowDateTime;
    // Settled means written more than two seconds ago, 2 * 10000000 units of 100 ns; a file
    // written 1.5 s before the call is not settled yet.
    pStamp->bSettled = pStamp->qwWriteTime + 2 * 10000000ull < qwNow;  // 100 ns units
    return TRUE;
}

BOOL PlatSetFileWriteTime(const char16_t* pszPath, uint64_t qwWriteTime)
{
    // Opens only for attribute writes and shares read, write and delete, so the time can be set
    // while others hold the file open.
    HANDLE hFile = CreateFileW(PlatW(pszPath), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return FALSE;
    // FILETIME takes the low half first, splitting the value the same way PlatFileStamp joins it.
    FILETIME ft = {DWORD(qwWriteTime), DWORD(qwWriteTime >> 32)};
    BOOL bOk = SetFileTime(hFile, nullptr, nullptr, &ft);
    CloseHandle(hFile);
    return bOk;
}

void PlatUnmapFile(PlatFileView* pView)
{
    WinFileView* pImpl = static_cast<WinFileView*>(pView->pImpl);
    // A view without pImpl (a failed or empty file) owns nothing, so only its fields are cleared.
    if (pImpl) {
        UnmapViewOfFile(pView->pData);
        CloseHandle(pImpl->hMapping);
        CloseHandle(pImpl->hFile);
        HeapFree(GetProcessHeap(), 0, pImpl);
    }
    pView->pData = nullptr;
    pView->cbData = 0;
    pView->pImpl = nullptr;
}

BOOL PlatWriteFileReplace(const char16_t* pszPath, const void* pData, size_t cbData, const uint64_t* pqwWriteTime)
{
    // WriteFile takes a DWORD count, and the data goes out in one call.
    if (cbData > 0xFFFFFFFFu)
        return FALSE;
    // The temporary file lies beside the target (same volume, so the rename
    // is a replace, not a copy) and carries the process and thread ids, so
    // two writers never share one.
    const wchar_t* pszTarget = PlatW(pszPath);
    size_t cchTarget = lstrlenW(pszTarget);
    // The 32 extra characters hold the suffix: a dot, up to eight hex digits, a hyphen, up to
    // eight hex digits, ".tmp" and the terminator, 23 in all.
    size_t cchTemp = cchTarget + 32;
    wchar_t* pszTemp = static_cast<wchar_t*>(HeapAlloc(GetProcessHeap(), 0, cchTemp * sizeof(wchar_t)));
    if (!pszTemp)
        return FALSE;
    wsprintfW(pszTemp, L"%s.%lx-%lx.tmp", pszTarget, GetCurrentProcessId(), GetCurrentThreadId());

    BOOL bOk = FALSE;
    // Nobody else may open the temporary file while it is written, and CREATE_ALWAYS empties a
    // leftover one of the same name.
    HANDLE hFile = CreateFileW(pszTemp, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile != INVALID_HANDLE_VALUE) {
        DWORD cbWritten = 0;
        bOk = WriteFile(hFile, pData, DWORD(cbData), &cbWritten, nullptr) && cbWritten == cbData;
        if (bOk && pqwWriteTime) {
            FILETIME ft = {DWORD(*pqwWriteTime), DWORD(*pqwWriteTime >> 32)};
            // The time is set on the temporary file before the rename, so the target carries it as
            // soon as it appears.
            bOk = SetFileTime(hFile, nullptr, nullptr, &ft);
        }
        // A failed close also fails the write; the target is replaced only after the handle closes
        // without error.
        bOk = CloseHandle(hFile) && bOk;
        if (bOk)
            bOk = MoveFileExW(pszTemp, pszTarget, MOVEFILE_REPLACE_EXISTING);
        // Each failure after creation deletes the temporary file, leaving the target as it was.
        if (!bOk)
            DeleteFileW(pszTemp);
    }
    HeapFree(GetProcessHeap(), 0, pszTemp);
    return bOk;
}

void* PlatGlobalAlloc(size_t cb)
{
    // GPTR gives fixed, zero-filled memory whose pointer is also the handle PlatGlobalFree hands
    // back.
    return GlobalAlloc(GPTR, cb);
}

void PlatGlobalFree(void* p)
{
    // Null is accepted and ignored.
    if (p)
        GlobalFree(p);
}

int PlatAnsiToWide(char16_t* pDst, int cchDst, const char* pSrc, int cbSrc)
{
    if (cchDst <= 0 || cbSrc <= 0)
        return 0;
    // This first call only measures: cchNeeded is the number of UTF-16 units the whole source
    // converts to.
    int cchNeeded = MultiByteToWideChar(CP_ACP, 0, pSrc, cbSrc, nullptr, 0);
    if (cchNeeded <= 0)
        return 0;
    if (cchNeeded <= cchDst)
        return MultiByteToWideChar(CP_ACP, 0, pSrc, cbSrc, PlatW(pDst), cchDst);
    // Too long: the system call would fail instead of cutting, so convert
    // all of it aside and keep what fits.
    wchar_t* pTemp = static_cast<wchar_t*>(HeapAlloc(GetProcessHeap(), 0, size_t(cchNeeded) * sizeof(wchar_t)));
    if (!pTemp)
        return 0;
    int n = MultiByteToWideChar(CP_ACP, 0, pSrc, cbSrc, pTemp, cchNeeded);
    // The result is units written, unterminated. With cchDst 4 and a source of 6 units whose
    // fourth is a high surrogate, n becomes 4, then 3 below.
    if (n > cchDst)
        n = cchDst;
    // Never leave half of a surrogate pair at the end.
    if (n > 0 && n < cchNeeded && IS_HIGH_SURROGATE(pTemp[n - 1]))
        --n;
    for (int i = 0; i < n; ++i)
        pDst[i] = char16_t(pTemp[i]);
    HeapFree(GetProcessHeap(), 0, pTemp);
    return n;
}

int PlatWideToAnsi(char* pDst, int cbDst, const char16_t* pSrc, int cchSrc)
{
    if (cbDst <= 0 || cchSrc <= 0)
        return 0;
    // Measures the bytes the whole source needs in the ANSI code page.
    int cbNeeded = WideCharToMultiByte(CP_ACP, 0, PlatW(pSrc), cchSrc, nullptr, 0, nullptr, nullptr);
    if (cbNeeded <= 0)
        return 0;
    if (cbNeeded <= cbDst)
        return WideCharToMultiByte(CP_ACP, 0, PlatW(pSrc), cchSrc, pDst, cbDst, nullptr, nullptr);
    char* pTemp = static_cast<char*>(HeapAlloc(GetProcessHeap(), 0, size_t(cbNeeded)));
    if (!pTemp)
        return 0;
    int n = WideCharToMultiByte(CP_ACP, 0, PlatW(pSrc), cchSrc, pTemp, cbNeeded, nullptr, nullptr);
    // CutAnsi keeps only whole characters within cbDst, so a double-byte character is never split
    // at the end; GetACP names the same code page CP_ACP converted to.
    n = CutAnsi(pTemp, n, cbDst, GetACP());
    CopyMemory(pDst, pTemp, size_t(n));
    HeapFree(GetProcessHeap(), 0, pTemp);
    return n;
}

UINT PlatAnsiCodePage()
{
    return GetACP();
}

int PlatLoadString(UINT uId, char16_t* pBuf, int cchBuf)
{
    // LoadStringW with a zero-length buffer hands back a pointer to the resource instead of
    // copying, so such buffers are refused.
    if (!pBuf || cchBuf <= 0)
        return 0;
    int n = LoadStringW(StringModule(), uId, PlatW(pBuf), cchBuf);
    // A missing string gives 0 and an empty buffer; otherwise the count excludes the terminator.
    if (n <= 0) {
        pBuf[0] = 0;
        return 0;
    }
    return n;
}

BOOL PlatUserCountryCode(char16_t* pBuf, int cchBuf)
{
    if (!pBuf || cchBuf <= 0)
        return FALSE;
    // GetLocaleInfoW counts the terminator, so every success is above 0; a buffer too small fails.
    return GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_ICOUNTRY, PlatW(pBuf), cchBuf) > 0;
}

BOOL PlatForegroundTopClass(char16_t* pBuf, int cchBuf)
{
    HWND hWnd = GetForegroundWindow();
    if (!hWnd || !pBuf || cchBuf <= 0)
        return FALSE;
    // The root ancestor turns a focused child into its top-level window; if none is found, the
    // foreground window itself is used.
    HWND hTop = GetAncestor(hWnd, GA_ROOT);
    if (!hTop)
        hTop = hWnd;
    wchar_t szClass[256];
    // Class names are cut at 255 characters here, and CopyOut may cut them further to fit cchBuf.
    if (GetClassNameW(hTop, szClass, 256) <= 0)
        return FALSE;
    return CopyOut(szClass, pBuf, cchBuf);
}

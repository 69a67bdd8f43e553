/*
 * Loads a bitmap file the user names into a new movable global block holding a packed bitmap, and
 * reports a failed load with a message box. ReadBitmapFile opens the file and frees the caller's
 * earlier block; ReadOpenedFile checks the size against BMP_MAX_FILE_BYTES and reads the file
 * whole into a heap buffer in pieces; DecodeIntoBlock then measures and decodes that buffer into
 * the block. The caller's handle is set only after decoding succeeds, while the heap buffer and
 * the file handle are released whether the load succeeds or not. LoadBitmapFile adds the message
 * box on top of ReadBitmapFile.
 */
#include "dialogs/bitmap_file.h"

#include "core/printer_context.h"
#include "res/resource.h"

namespace {

// Largest piece asked of one ReadFile call.
const DWORD kReadPieceBytes = 32767;

// Reads exactly cb bytes; a short read is a failure.
BOOL ReadWhole(HANDLE hFile, BYTE* p, size_t cb)
{
    while (cb > 0) {
        const DWORD cbPiece = cb > kReadPieceBytes ? kReadPieceBytes : DWORD(cb);
        DWORD cbRead = 0;
        // A piece shorter than asked, end of file included, fails the whole read, so no part of
        // the buffer is left unset.
        if (!ReadFile(hFile, p, cbPiece, &cbRead, nullptr) || cbRead != cbPiece)
            return FALSE;
        p += cbPiece;
        cb -= cbPiece;
    }
    return TRUE;
}

// Decodes the file's bytes straight into a new movable block.
BOOL DecodeIntoBlock(const BYTE* pFile, size_t cbFile, HGLOBAL* phDib, DWORD* pcColors)
{
    size_t cbDib = 0;
    if (!MeasureBitmapFile(pFile, cbFile, &cbDib))
        return FALSE;
    // The block is sized from the measurement, but run-length data is checked only while decoding.
    // A file that measures fine can still fail below; the block is then freed and *phDib is not
    // touched.
    HGLOBAL hDib = GlobalAlloc(GMEM_MOVEABLE, cbDib);
    if (!hDib)
        return FALSE;
    BYTE* pDib = static_cast<BYTE*>(GlobalLock(hDib));
    const BOOL bOk = pDib && DecodeBitmapFile(pFile, cbFile, pDib, cbDib, pcColors);
    if (pDib)
        GlobalUnlock(hDib);
    if (!bOk) {
        GlobalFree(hDib);
        return FALSE;
    }
    *phDib = hDib;
    return TRUE;
}

BOOL ReadOpenedFile(HANDLE hFile, HGLOBAL* phDib, DWORD* pcColors)
{
    LARGE_INTEGER llSize;
    // Negative and oversized files are refused before anything is allocated; the cap also keeps
    // the size_t conversion and cbFile + 1 from overflowing.
    if (!GetFileSizeEx(hFile, &llSize) || llSize.QuadPart < 0 || llSize.QuadPart > BMP_MAX_FILE_BYTES)
        return FALSE;
    const size_t cbFile = size_t(llSize.QuadPart);
    // One byte more than the file, so that an empty file still gets a buffer.
    BYTE* pFile = static_cast<BYTE*>(HeapAlloc(GetProcessHeap(), 0, cbFile + 1));
    if (!pFile)
        return FALSE;
    const BOOL bOk = ReadWhole(hFile, pFile, cbFile) && DecodeIntoBlock(pFile, cbFile, phDib, pcColors);
    HeapFree(GetProcessHeap(), 0, pFile);
    return bOk;
}

void ShowLoadFailure(HWND hOwner, const PrinterContext* pContext)
{
    wchar_t szCaption[128] = L"";
    wchar_t szText[512] = L"";
    HMODULE hRes = pContext ? pContext->hResModule : nullptr;
    // Without a context or a resource module the strings stay empty, and the box shows no caption
    // or text.
    if (hRes) {
        LoadStringW(hRes, IDS_WM_BITMAP_TITLE, szCaption, 128);
        LoadStringW(hRes, IDS_WM_BITMAP_TEXT, szText, 512);
    }
    if (!hOwner && pContext)
        hOwner = pContext->hWndOwner;
    MessageBoxW(hOwner, szText, szCaption, MB_ICONERROR);
}

}  // namespace

BitmapLoadResult ReadBitmapFile(const char* pszPath, HGLOBAL* phDib, DWORD* pcColors)
{
    // Null arguments are reported as not opened, so the slot keeps its bitmap.
    if (!pszPath || !phDib || !pcColors)
        return BITMAP_NOT_OPENED;
    // No sharing: nobody may change the file while it is read.
    HANDLE hFile = CreateFileA(pszPath, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return BITMAP_NOT_OPENED;
    // The old block is freed before reading, so after BITMAP_NOT_READ the slot is null, not the
    // previous bitmap.
    if (*phDib) {
        GlobalFree(*phDib);
        *phDib = nullptr;
    }
    const BOOL bRead = ReadOpenedFile(hFile, phDib, pcColors);
    CloseHandle(hFile);
    return bRead ? BITMAP_LOADED : BITMAP_NOT_READ;
}

BOOL LoadBitmapFile(HWND hOwner, const char* pszPath, HGLOBAL* phDib, DWORD* pcColors, PrinterContext* pContext)
{
    if (ReadBitmapFile(pszPath, phDib, pcColors) == BITMAP_LOADED)
        return TRUE;
    ShowLoadFailure(hOwner, pContext);
    return FALSE;
}

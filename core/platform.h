// The few plain functions through which the portable code reaches the
// platform. core/platform_win.cpp implements them with Win32 calls;
// core/platform_posix.cpp implements them for the native build, where tests
// can set the values that come from the system (strings, locale, windows).
#pragma once

#include "core/types.h"

// A read-only view of a whole file.
struct PlatFileView {
    const BYTE* pData;
    size_t cbData;
    void* pImpl;
};

// Maps a file for reading (read sharing). FALSE when it cannot be opened or mapped.
BOOL PlatMapFile(const char16_t* pszPath, PlatFileView* pView);
void PlatUnmapFile(PlatFileView* pView);

// Reads the start of a file: up to cbBuffer bytes; *pcbRead is less than
// cbBuffer only when the file ends there. FALSE when it cannot be opened or read.
BOOL PlatReadFileStart(const char16_t* pszPath, void* pBuffer, size_t cbBuffer, size_t* pcbRead);

// Reads a whole file whose size is already known (from PlatFileStamp) into a
// new global block (PlatGlobalFree): one open and one read. Null when it
// cannot be opened or read, or its size is not cbFile.
BYTE* PlatReadFileGlobalSized(const char16_t* pszPath, size_t cbFile);

// A file's last-write time (the platform's units; only compared for
// equality) and size, asked by name without opening the file. bSettled: the
// time lies more than 2 seconds back, so any later change of the file gives
// it another time even where the file system keeps coarse times.
struct PlatFileStampInfo {
    uint64_t qwWriteTime;
    uint64_t cbSize;
    BOOL bSettled;
};
BOOL PlatFileStamp(const char16_t* pszPath, PlatFileStampInfo* pStamp);

// Gives an existing file a last-write time (a time of PlatFileStamp).
BOOL PlatSetFileWriteTime(const char16_t* pszPath, uint64_t qwWriteTime);

// Replaces a file's contents: writes a temporary file beside it, then renames
// it over the target, so readers never see a torn file. With qwWriteTime
// the new file gets that last-write time (a time of PlatFileStamp).
BOOL PlatWriteFileReplace(const char16_t* pszPath, const void* pData, size_t cbData,
                          const uint64_t* pqwWriteTime = nullptr);

// Global blocks: zero-filled, freed by the caller with PlatGlobalFree.
void* PlatGlobalAlloc(size_t cb);
void PlatGlobalFree(void* p);

// System ANSI code page conversions. Results are the characters (bytes)
// written, without terminator; the destination is not terminated here.
int PlatAnsiToWide(char16_t* pDst, int cchDst, const char* pSrc, int cbSrc);
int PlatWideToAnsi(char* pDst, int cbDst, const char16_t* pSrc, int cchSrc);
UINT PlatAnsiCodePage();

// String of the resource module by id: characters copied (terminated), 0 when absent.
int PlatLoadString(UINT uId, char16_t* pBuf, int cchBuf);

// The user default locale's country code (international dialling code) as text.
BOOL PlatUserCountryCode(char16_t* pBuf, int cchBuf);

// Class name of the top-level ancestor of the active window; FALSE when none.
BOOL PlatForegroundTopClass(char16_t* pBuf, int cchBuf);

#ifndef _WIN32
// Native test hooks: the values the Windows build would read from the system.
void PlatTestSetString(UINT uId, const char16_t* pszText);  // null removes it
void PlatTestClearStrings();
void PlatTestSetCountryCode(const char16_t* pszCode);      // null: cannot be read
void PlatTestSetForegroundClass(const char16_t* pszClass);  // null: no window
#endif

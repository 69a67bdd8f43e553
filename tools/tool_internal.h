// Helpers shared by the files of the companion tool integration.
#pragma once

#ifdef _WIN32
#include "core/types.h"

// Appends pszText to the text in pszBuf; FALSE (buffer unchanged) when the
// result would not fit cchBuf characters with its terminator.
BOOL AppendPathText(wchar_t* pszBuf, UINT cchBuf, const wchar_t* pszText);

// pszDir, a backslash and pszFile; FALSE when it does not fit.
BOOL JoinPath(wchar_t* pszBuf, UINT cchBuf, const wchar_t* pszDir, const wchar_t* pszFile);

// The system directory, a backslash and pszFile.
BOOL SystemDirectoryFile(wchar_t* pszBuf, UINT cchBuf, const wchar_t* pszFile);

// The file can be opened for reading.
BOOL FileReadable(const wchar_t* pszPath);

#endif  // _WIN32

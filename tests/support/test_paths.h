// Paths of the files a test program uses: the build's program folder
// (environment DRV_TEST_BIN) and host paths, as Windows paths under wine.
#pragma once

#include <windows.h>

#include <string>

// A file of the build's program folder as a Windows path; FALSE when the
// variable is not set.
BOOL TestBinFile(const wchar_t* pszFile, wchar_t* pszOut, size_t cchOut);
// A path of the host file system or a relative one, made absolute for wine.
BOOL AbsoluteTestPath(const wchar_t* pszPath, wchar_t* pszOut, size_t cchOut);

// The same as TestBinFile for callers that keep strings; the bare file name
// when the program folder is not known.
inline std::wstring TestBinPath(const std::wstring& file)
{
    wchar_t sz[MAX_PATH];
    return TestBinFile(file.c_str(), sz, MAX_PATH) ? std::wstring(sz) : file;
}

// Printers for tests that talk to the real spooler (wine's, in the build
// tree's prefix): installs a driver with a description file as its data
// file and adds a printer with a name no other test uses, so that "value
// absent" cases start from a fresh printer.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "tests/support/test_paths.h"

struct TestPrinterSetup {
    const wchar_t* pszDriverName;  // driver name, which is also the model name
    const wchar_t* pszDataFile;    // description file (a path the test can read)
    const wchar_t* pszNameStem;    // start of the printer name; null: "Test printer"
    const wchar_t* pszPort;        // null: "FILE:"
    BOOL bStandInDriver;           // install the stand-in UI even when the product DLL is built
};

struct TestPrinter {
    wchar_t szName[MAX_PATH];
    HANDLE hPrinter;  // opened with full access
};

// Adds (or replaces) the driver and adds a new printer. FALSE when any
// spooler step fails; *pPrinter then holds no printer.
BOOL InstallTestPrinter(const TestPrinterSetup* pSetup, TestPrinter* pPrinter);
// Closes the handle and deletes the printer.
void RemoveTestPrinter(TestPrinter* pPrinter);

// The system directory with a file name appended.
BOOL SystemDirFile(const wchar_t* pszFile, wchar_t* pszOut, size_t cchOut);
// The UI DLL the helper installs: the product when it is built and answers
// the spooler's calls, else the stand-in. Empty when neither exists.
BOOL TestDriverDll(BOOL bStandIn, wchar_t* pszOut, size_t cchOut);

// A text value of the printer's data (REG_SZ, up to 1023 characters);
// pszAbsent when the printer has no such value. *pdwType, when given,
// receives the stored type.
std::wstring PrinterDataText(HANDLE hPrinter, const wchar_t* pszValue, const wchar_t* pszAbsent,
                             DWORD* pdwType = nullptr);
// Stores pszText as the REG_SZ value pszValue of the printer's data.
void SetPrinterDataText(HANDLE hPrinter, const wchar_t* pszValue, const wchar_t* pszText);

// The lines a stand-in companion program appended to its UTF-16 log (it
// writes each command line with its folder on the next line); empty when
// there is no log yet.
std::vector<std::wstring> StandInLogLines(const std::wstring& path);
// Only the command lines of that log: every other line, from the first.
std::vector<std::wstring> StandInCommandLines(const std::wstring& path);

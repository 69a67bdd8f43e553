// Printers for tests that talk to the real spooler (wine's, in the build
// tree's prefix): installs a driver with a description file as its data
// file and adds a printer with a name no other test uses, so that "value
// absent" cases start from a fresh printer.
#pragma once

#include <windows.h>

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

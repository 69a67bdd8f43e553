// The property-sheet hosts: the document sheet the platform's Common
// Property Sheet UI shows for the printing preferences, and its window-less
// path. Entry points of entry/ that run the sheet include this header.
#pragma once

#ifdef _WIN32
#include "core/types.h"

#include <winspool.h>

// The document property header the platform passes without a sheet, and
// inside the sheet information as its initial parameter.
struct DocPropertyHeader {
    WORD cbSize;
    WORD wReserved;
    HANDLE hPrinter;
    wchar_t* pszPrinterName;
    DEVMODEW* pdmIn;
    DEVMODEW* pdmOut;
    DWORD cbOut;
    DWORD fMode;
};
#ifdef _WIN64
CHECK_OFFSET(DocPropertyHeader, hPrinter, 8);
CHECK_OFFSET(DocPropertyHeader, pszPrinterName, 16);
CHECK_OFFSET(DocPropertyHeader, pdmIn, 24);
CHECK_OFFSET(DocPropertyHeader, pdmOut, 32);
CHECK_OFFSET(DocPropertyHeader, cbOut, 40);
CHECK_OFFSET(DocPropertyHeader, fMode, 44);
CHECK_SIZE(DocPropertyHeader, 48);
#else
CHECK_OFFSET(DocPropertyHeader, hPrinter, 4);
CHECK_OFFSET(DocPropertyHeader, pszPrinterName, 8);
CHECK_OFFSET(DocPropertyHeader, pdmIn, 12);
CHECK_OFFSET(DocPropertyHeader, pdmOut, 16);
CHECK_OFFSET(DocPropertyHeader, cbOut, 20);
CHECK_OFFSET(DocPropertyHeader, fMode, 24);
CHECK_SIZE(DocPropertyHeader, 28);
#endif

extern "C" {
LONG WINAPI DrvDocumentPropertySheets(void* pSheetInfo, LPARAM lParam);
}

// The window-less document properties: the working record of a context
// opened for the header's printer (opened by name when the header has no
// handle), copied to the caller's output record as fMode asks. The bytes
// the caller's output needs (JS_TOTAL_SIZE) without an output record or
// mode, 1 when done, -1 on failure.
LONG CopyWorkingToCaller(DocPropertyHeader* pHeader);
#endif  // _WIN32

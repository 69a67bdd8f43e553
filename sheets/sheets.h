// The property-sheet hosts: the document sheet the platform's Common
// Property Sheet UI shows for the printing preferences, its window-less
// path, and the device sheet of the printer's own settings. Entry points of entry/ that run the sheet include this header.
#pragma once

#ifdef _WIN32
#include "core/types.h"
#include "sheets/sheet_state.h"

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

// The device property header: the initial parameter of the device sheet.
struct DevicePropertyHeader {
    WORD cbSize;
    WORD wFlags;  // DEVICE_HEADER_*
    HANDLE hPrinter;
    wchar_t* pszPrinterName;  // PrinterProperties gives the name it reads from the handle
};
#ifdef _WIN64
CHECK_OFFSET(DevicePropertyHeader, wFlags, 2);
CHECK_OFFSET(DevicePropertyHeader, hPrinter, 8);
CHECK_OFFSET(DevicePropertyHeader, pszPrinterName, 16);
CHECK_SIZE(DevicePropertyHeader, 24);
#else
CHECK_OFFSET(DevicePropertyHeader, wFlags, 2);
CHECK_OFFSET(DevicePropertyHeader, hPrinter, 4);
CHECK_OFFSET(DevicePropertyHeader, pszPrinterName, 8);
CHECK_SIZE(DevicePropertyHeader, 12);
#endif

// DevicePropertyHeader flags.
enum : WORD {
    DEVICE_HEADER_NOPERMISSION = 0x0001,  // the user may not change the printer
};

// A property page record as the device sheet hands it to the Common
// Property Sheet UI: the platform's page record through its header titles
// (48 bytes on x86, 88 on x64). The device sheet's pages set neither title.
struct SheetPageRecord {
    DWORD dwSize;
    DWORD dwFlags;  // PSP_*
    HINSTANCE hInstance;
    const wchar_t* pszTemplate;  // a template id (MAKEINTRESOURCEW)
    HICON hIcon;
    const wchar_t* pszTitle;
    INT_PTR(CALLBACK* pfnDlgProc)(HWND, UINT, WPARAM, LPARAM);
    LPARAM lParam;  // the page's context
    void* pfnCallback;
    UINT* pcRefParent;
    const wchar_t* pszHeaderTitle;
    const wchar_t* pszHeaderSubTitle;
};
#ifdef _WIN64
CHECK_OFFSET(SheetPageRecord, hInstance, 8);
CHECK_OFFSET(SheetPageRecord, pszTemplate, 16);
CHECK_OFFSET(SheetPageRecord, hIcon, 24);
CHECK_OFFSET(SheetPageRecord, pszTitle, 32);
CHECK_OFFSET(SheetPageRecord, pfnDlgProc, 40);
CHECK_OFFSET(SheetPageRecord, lParam, 48);
CHECK_OFFSET(SheetPageRecord, pfnCallback, 56);
CHECK_OFFSET(SheetPageRecord, pcRefParent, 64);
CHECK_OFFSET(SheetPageRecord, pszHeaderTitle, 72);
CHECK_OFFSET(SheetPageRecord, pszHeaderSubTitle, 80);
CHECK_SIZE(SheetPageRecord, 88);
#else
CHECK_OFFSET(SheetPageRecord, hInstance, 8);
CHECK_OFFSET(SheetPageRecord, pszTemplate, 12);
CHECK_OFFSET(SheetPageRecord, hIcon, 16);
CHECK_OFFSET(SheetPageRecord, pszTitle, 20);
CHECK_OFFSET(SheetPageRecord, pfnDlgProc, 24);
CHECK_OFFSET(SheetPageRecord, lParam, 28);
CHECK_OFFSET(SheetPageRecord, pfnCallback, 32);
CHECK_OFFSET(SheetPageRecord, pcRefParent, 36);
CHECK_OFFSET(SheetPageRecord, pszHeaderTitle, 40);
CHECK_OFFSET(SheetPageRecord, pszHeaderSubTitle, 44);
CHECK_SIZE(SheetPageRecord, 48);
#endif

// Modes of the document properties calls beyond DM_UPDATE, DM_COPY and
// DM_PROMPT (the platform's printer-driver UI values).
enum : DWORD {
    DM_MODE_ADVANCED = 0x10,      // the caller asks for the advanced settings
    DM_MODE_NOPERMISSION = 0x20,  // the user may not change the settings
    DM_MODE_USER_DEFAULT = 0x40,  // the sheet edits the per-user default
};

// The Common Property Sheet UI's side of the sheet callback: the sheet
// information handed to every call, the header the callback fills, the
// page insertion record and the result report. Members are pointer-sized,
// so each record has a 32-bit and a 64-bit layout.
struct SheetUiInfo {
    WORD cbSize;
    WORD wVersion;
    WORD wFlags;
    WORD wReason;  // SHEET_REASON_*
    HANDLE hComPropSheet;
    PFN_COMPROPSHEET pfnComPropSheet;
    LPARAM lParamInit;   // the caller's parameter: the document property header
    ULONG_PTR ulUserData;  // the callback's own value between calls: the context
    ULONG_PTR ulResult;    // what the caller of the sheet gets as its result
};

struct SheetInfoHeader {
    WORD cbSize;
    WORD wFlags;  // SHEET_HEADER_*
    const wchar_t* pszTitle;
    HWND hWndParent;
    HINSTANCE hInst;
    ULONG_PTR ulIconId;  // an icon id of hInst, or of the platform's set
};

struct InsertPageInfo {
    WORD cbSize;
    BYTE bType;  // SHEET_INSERT_PROPSHEETPAGE
    BYTE bMode;  // SHEET_INSERT_BY_INDEX
    ULONG_PTR ulData1;  // the page record
    ULONG_PTR ulData2;
    ULONG_PTR ulData3;
};

struct SetResultInfo {
    WORD cbSize;
    WORD wReserved;
    HANDLE hSetResult;  // the page the result is for
    LRESULT lResult;    // SHEET_RESULT_OK or SHEET_RESULT_CANCEL
};

#ifdef _WIN64
CHECK_OFFSET(SheetUiInfo, wReason, 6);
CHECK_OFFSET(SheetUiInfo, hComPropSheet, 8);
CHECK_OFFSET(SheetUiInfo, pfnComPropSheet, 16);
CHECK_OFFSET(SheetUiInfo, lParamInit, 24);
CHECK_OFFSET(SheetUiInfo, ulUserData, 32);
CHECK_OFFSET(SheetUiInfo, ulResult, 40);
CHECK_SIZE(SheetUiInfo, 48);
CHECK_OFFSET(SheetInfoHeader, pszTitle, 8);
CHECK_OFFSET(SheetInfoHeader, hWndParent, 16);
CHECK_OFFSET(SheetInfoHeader, hInst, 24);
CHECK_OFFSET(SheetInfoHeader, ulIconId, 32);
CHECK_SIZE(SheetInfoHeader, 40);
CHECK_OFFSET(InsertPageInfo, bType, 2);
CHECK_OFFSET(InsertPageInfo, bMode, 3);
CHECK_OFFSET(InsertPageInfo, ulData1, 8);
CHECK_OFFSET(InsertPageInfo, ulData2, 16);
CHECK_OFFSET(InsertPageInfo, ulData3, 24);
CHECK_SIZE(InsertPageInfo, 32);
CHECK_OFFSET(SetResultInfo, hSetResult, 8);
CHECK_OFFSET(SetResultInfo, lResult, 16);
CHECK_SIZE(SetResultInfo, 24);
#else
CHECK_OFFSET(SheetUiInfo, wReason, 6);
CHECK_OFFSET(SheetUiInfo, hComPropSheet, 8);
CHECK_OFFSET(SheetUiInfo, pfnComPropSheet, 12);
CHECK_OFFSET(SheetUiInfo, lParamInit, 16);
CHECK_OFFSET(SheetUiInfo, ulUserData, 20);
CHECK_OFFSET(SheetUiInfo, ulResult, 24);
CHECK_SIZE(SheetUiInfo, 28);
CHECK_OFFSET(SheetInfoHeader, pszTitle, 4);
CHECK_OFFSET(SheetInfoHeader, hWndParent, 8);
CHECK_OFFSET(SheetInfoHeader, hInst, 12);
CHECK_OFFSET(SheetInfoHeader, ulIconId, 16);
CHECK_SIZE(SheetInfoHeader, 20);
CHECK_OFFSET(InsertPageInfo, bType, 2);
CHECK_OFFSET(InsertPageInfo, bMode, 3);
CHECK_OFFSET(InsertPageInfo, ulData1, 4);
CHECK_OFFSET(InsertPageInfo, ulData2, 8);
CHECK_OFFSET(InsertPageInfo, ulData3, 12);
CHECK_SIZE(InsertPageInfo, 16);
CHECK_OFFSET(SetResultInfo, hSetResult, 4);
CHECK_OFFSET(SetResultInfo, lResult, 8);
CHECK_SIZE(SetResultInfo, 12);
#endif

// Reasons of the sheet callback.
enum : WORD {
    SHEET_REASON_INIT = 0,
    SHEET_REASON_GET_INFO_HEADER = 1,
    SHEET_REASON_DESTROY = 2,
    SHEET_REASON_SET_RESULT = 3,
};

// Functions of the Common Property Sheet UI callback (PFN_COMPROPSHEET).
enum : UINT {
    SHEET_FN_ADD_PROPSHEETPAGEW = 1,
    SHEET_FN_SET_RESULT = 9,
    SHEET_FN_INSERT_PSUIPAGEW = 17,
};

// InsertPageInfo: a page described by a PROPSHEETPAGEW, placed at an index.
#define SHEET_INSERT_PROPSHEETPAGE 3
#define SHEET_INSERT_BY_INDEX 4

// Header flags: no Apply button; the title is completed as a properties title.
enum : WORD {
    SHEET_HEADER_NOAPPLYNOW = 0x0002,
    SHEET_HEADER_PROPTITLE = 0x0004,
};

// The platform's printer icon of the sheet's title.
#define SHEET_ICON_PRINTER 64062

// Results a sheet reports.
#define SHEET_RESULT_CANCEL 0
#define SHEET_RESULT_OK 1

// The sheet callback. The platform's headers declare its pointer type
// without the calling convention; on x86 it is stdcall.
typedef LONG(CALLBACK* PFN_SHEET_CALLBACK)(SheetUiInfo* pInfo, LPARAM lParam);

extern "C" {
LONG CALLBACK DrvDocumentPropertySheets(SheetUiInfo* pInfo, LPARAM lParam);
LONG CALLBACK DrvDevicePropertySheets(SheetUiInfo* pInfo, LPARAM lParam);
BOOL WINAPI PrinterProperties(HWND hWnd, HANDLE hPrinter);
}

// The window-less document properties: the working record of a context
// opened for the header's printer (opened by name when the header has no
// handle), copied to the caller's output record as fMode asks. The bytes
// the caller's output needs (JS_TOTAL_SIZE) without an output record or
// mode, 1 when done, -1 on failure.
LONG CopyWorkingToCaller(DocPropertyHeader* pHeader);
#endif  // _WIN32

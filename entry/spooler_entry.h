// The spooler's entry points that show no window, and the services behind
// them: capability answers, the print-time check, record conversion, the
// no-window document properties, printer events and the driver upgrade.
#pragma once

#ifdef _WIN32
#include "core/types.h"
#include "ppd/description.h"
#include "settings/job_settings.h"

#include <winspool.h>

// The spooler's query block of DevQueryPrintEx.
struct DevQueryPrintInfo {
    WORD cbSize;
    WORD wLevel;
    HANDLE hPrinter;
    DEVMODEW* pDevMode;
    wchar_t* pszErrorStr;
    DWORD cchErrorStr;
    DWORD cchNeeded;
};
#ifdef _WIN64
CHECK_OFFSET(DevQueryPrintInfo, hPrinter, 8);
CHECK_OFFSET(DevQueryPrintInfo, pDevMode, 16);
CHECK_OFFSET(DevQueryPrintInfo, pszErrorStr, 24);
CHECK_OFFSET(DevQueryPrintInfo, cchErrorStr, 32);
CHECK_OFFSET(DevQueryPrintInfo, cchNeeded, 36);
CHECK_SIZE(DevQueryPrintInfo, 40);
#else
CHECK_OFFSET(DevQueryPrintInfo, hPrinter, 4);
CHECK_OFFSET(DevQueryPrintInfo, pDevMode, 8);
CHECK_OFFSET(DevQueryPrintInfo, pszErrorStr, 12);
CHECK_OFFSET(DevQueryPrintInfo, cchErrorStr, 16);
CHECK_OFFSET(DevQueryPrintInfo, cchNeeded, 20);
CHECK_SIZE(DevQueryPrintInfo, 24);
#endif

// The upgrade information of DrvUpgradePrinter level 1.
struct UpgradeInfo1 {
    wchar_t* pPrinterName;
    wchar_t* pOldDriverDirectory;
};

// Conversion modes of DrvConvertDevMode.
#define CONVERT_CURRENT 1
#define CONVERT_351 2
#define CONVERT_DRIVER_DEFAULT 4
// The old format of the conversion: public and private sizes, its versions.
#define OLD_PUBLIC_SIZE 188
#define OLD_PRIVATE_SIZE 112
#define OLD_DRIVER_VERSION 0x0350
#define OLD_SPEC_VERSION 0x0320

// Printer events the driver acts on.
#define EVENT_INITIALIZE 3
#define EVENT_CACHE_REFRESH 5

extern "C" {
DWORD WINAPI DrvDeviceCapabilities(HANDLE hPrinter, PWSTR pDeviceName, WORD wCapability, void* pOutput,
                                   DEVMODEW* pDevMode);
BOOL WINAPI DevQueryPrintEx(DevQueryPrintInfo* pInfo);
BOOL WINAPI DrvConvertDevMode(LPWSTR pPrinterName, DEVMODEW* pdmIn, DEVMODEW* pdmOut, LONG* pcbNeeded,
                              DWORD fMode);
LONG WINAPI DrvDocumentProperties(HWND hWnd, HANDLE hPrinter, PWSTR pDeviceName, DEVMODEW* pdmOutput,
                                  DEVMODEW* pdmInput, DWORD fMode);
LONG WINAPI DrvAdvancedDocumentProperties(HWND hWnd, HANDLE hPrinter, PWSTR pDeviceName, DEVMODEW* pdmOutput,
                                          DEVMODEW* pdmInput);
BOOL WINAPI DrvUpgradePrinter(DWORD dwLevel, BYTE* pDriverUpgradeInfo);
BOOL WINAPI DrvPrinterEvent(LPWSTR pPrinterName, INT iDriverEvent, DWORD dwFlags, LPARAM lParam);
}

// Writes a reason into a caller's text buffer. Directives: "%!" a string id
// of the library's own module (at most 255 characters), "%s" a wide text (an
// absent one gives a blank), "%c" a character, "%X" "%x" "%u" "%d" a 32-bit
// number; "%" before anything else gives that character. At most cchBuf - 1
// characters and a terminator are written (none without a buffer);
// *pcchNeeded receives the full length plus the terminator. Returns the
// characters written.
int FormatReason(HMODULE hModule, wchar_t* pszBuf, DWORD cchBuf, DWORD* pcchNeeded, const wchar_t* pszFormat, ...);

// The document properties calls: without a prompt the sheet host's
// window-less path (CopyWorkingToCaller), with one the document sheet.
LONG ShowDocumentProperties(HWND hWnd, HANDLE hPrinter, PWSTR pDeviceName, DEVMODEW* pdmOutput,
                            DEVMODEW* pdmInput, DWORD fMode);

// Printer set-up and upgrade steps.
BOOL InstallPrintProcessor(HANDLE hPrinter);
BOOL MigrateDeviceSettings(HANDLE hPrinter, const PrinterDescription* pDesc);
BOOL MigrateTrayTable(HANDLE hPrinter);
// Converts a tray table of the old layout (entries of three strings, ended
// by an empty string) into the current one; the result is a global block
// (*pcbOut bytes). Null when the old table does not end exactly at its last
// character or no memory can be had.
void* ConvertOldTrayTable(const BYTE* pOld, DWORD cbOld, DWORD* pcbOut);

// DC_COPIES for the printer caps of the record.
DWORD CopiesCapability(WORD wPrinterCaps, BOOL bOwnPrintProcessor);
#endif  // _WIN32

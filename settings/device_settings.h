// The per-printer device settings record and the store that keeps it, with
// the other per-printer values, in the spooler's printer data.
#pragma once

#include "core/types.h"

struct PrinterDescription;
struct JobSettings;
struct PrivateJobSettings;

#define DEVSET_MAX_OPTIONS 64

// Stored as the binary printer data "PrinterData"; read by other machines'
// device sheets and by the companion programs, so the layout is fixed.
struct DeviceSettings {
    WORD wDriverVersion;
    WORD wSize;
    DWORD dwFlags;        // DEVSET_FLAG_*
    DWORD dwFreeMem;      // bytes of printer memory available to jobs
    DWORD dwJobTimeout;
    DWORD dwWaitTimeout;
    WORD wStringSet;      // pages load texts by string id + 1000 x this
    BYTE bReserved[18];
    WORD wChecksum;       // description checksum the selections were made for
    WORD wOptionCount;    // installable features
    BYTE aOptions[DEVSET_MAX_OPTIONS];  // option positions, in wIndex order
};
CHECK_SIZE(DeviceSettings, 108);
CHECK_OFFSET(DeviceSettings, wDriverVersion, 0);
CHECK_OFFSET(DeviceSettings, wSize, 2);
CHECK_OFFSET(DeviceSettings, dwFlags, 4);
CHECK_OFFSET(DeviceSettings, dwFreeMem, 8);
CHECK_OFFSET(DeviceSettings, dwJobTimeout, 12);
CHECK_OFFSET(DeviceSettings, dwWaitTimeout, 16);
CHECK_OFFSET(DeviceSettings, wStringSet, 20);
CHECK_OFFSET(DeviceSettings, bReserved, 22);
CHECK_OFFSET(DeviceSettings, wChecksum, 40);
CHECK_OFFSET(DeviceSettings, wOptionCount, 42);
CHECK_OFFSET(DeviceSettings, aOptions, 44);

#define DEVSET_SIZE 108

enum : DWORD {
    DEVSET_FLAG_A4 = 0x01,            // the locale's default paper is A4
    DEVSET_FLAG_PRINTER_HT = 0x02,    // the printer does the halftoning
    DEVSET_FLAG_NOT_CP1252 = 0x04,    // the system ANSI code page is not 1252
};

// The least printer memory taken from "FreeMem", in bytes.
#define DEVSET_MIN_FREEMEM 102400u

// Makes the record a context works with out of a record read from printer
// data: at most what its size field says, what was read and 108 bytes; the
// rest stays zero. String set 0, the build's version, size 108.
void CopyDeviceSettings(DeviceSettings* pDst, const void* pRead, DWORD cbRead);

// Default-data file "Accessories" text: one number, or two separated by a
// comma. Digits count in base 10; an 'x' or 'X' restarts the number in base
// 16 (then 'a'-'f', lower case only, are digits); a '-' anywhere makes it
// negative; everything else is skipped.
LONG ParseAccessoryNumber(const char16_t* pch, size_t cch);
// Splits at the first comma; *pB is 0 without one.
void ParseAccessoriesText(const char16_t* psz, LONG* pA, LONG* pB);
// The "DEFACC" value: b in the high half, a in the low (b x 65536 + a).
inline DWORD DefaultAccessoriesValue(LONG a, LONG b)
{
    return static_cast<DWORD>(b) * 65536u + static_cast<DWORD>(a);
}

#ifdef _WIN32
// Printer data names.
#define PD_PRINTERDATA_SIZE L"PrinterDataSize"
#define PD_PRINTERDATA L"PrinterData"
#define PD_TRAYFORM_SIZE L"TrayFormSize"
#define PD_TRAYFORM_TABLE L"TrayFormTable"
#define PD_FREEMEM L"FreeMem"
#define PD_PRINTERHT L"PrinterHT"
#define PD_ACC L"ACC"
#define PD_RAM L"RAM"
#define PD_TRAY1 L"Tray1"
#define PD_TRAY2 L"Tray2"
#define PD_MPTRAY L"MPTray"
#define PD_UNDEFTRAY L"UNDEFTray"
#define PD_DEFACC L"DEFACC"
#define PD_DEFRAM L"DEFRAM"
#define PD_VHC L"VHC"
#define PD_WU L"WU"
#define PD_FORMS L"Forms?"

// Reads the DWORD size value, then that many bytes of the data value into a
// global block (PlatGlobalFree). Null when either read fails or the size is 0.
// *pcb receives the bytes the spooler delivered (never more than the size).
void* ReadBinaryValue(HANDLE hPrinter, const wchar_t* pszSizeName, const wchar_t* pszDataName, DWORD* pcb);
// Writes the size DWORD, then the data as binary; FALSE when either write fails.
BOOL WriteBinaryValue(HANDLE hPrinter, const wchar_t* pszSizeName, const wchar_t* pszDataName,
                      const void* pData, DWORD cb);
// One DWORD value; FALSE when it cannot be read (missing, other size).
BOOL ReadDwordValue(HANDLE hPrinter, const wchar_t* pszName, DWORD* pdw);
BOOL WriteDwordValue(HANDLE hPrinter, const wchar_t* pszName, DWORD dw);

// The printer's device settings: the stored "PrinterData" (selections
// rebuilt when the description's checksum changed) or defaults from the
// description and the printer data. A global block of at least 108 bytes,
// zero past what was stored; *pcbRead = the bytes of the block (the stored
// size, at least 108). Null only without memory.
void* ReadDeviceSettings(HANDLE hPrinter, const PrinterDescription* pDesc, DWORD* pcbRead);
// Writes "FreeMem" and "PrinterHT" from the record, the model's factory
// defaults (once a default-data file names them), then "PrinterData"; the
// result is that of the "PrinterData" write. pDesc is the printer's
// description, for the model defaults when the printer has no stored default
// record of this driver (null: the factory defaults then need that record).
BOOL WriteDeviceSettings(HANDLE hPrinter, const DeviceSettings* pSettings, DWORD cb,
                         const PrinterDescription* pDesc);

// Installed accessories, memory, tray papers and default source between
// printer data and the private job settings. Each value read is applied only
// when it can be read; write errors are ignored.
void ReadInstalledOptions(HANDLE hPrinter, PrivateJobSettings* pPriv);
void WriteInstalledOptions(HANDLE hPrinter, const PrivateJobSettings* pPriv);

// Adds the description's page sizes as printer forms once per printer
// ("Forms?" = 2 afterwards).
void AddDescriptionForms(HANDLE hPrinter, const PrinterDescription* pDesc);
// At a driver upgrade: deletes the description's sizes where an earlier
// driver stored them as user forms, and adds them again as printer forms.
void RefreshDescriptionForms(HANDLE hPrinter, const PrinterDescription* pDesc);
#endif

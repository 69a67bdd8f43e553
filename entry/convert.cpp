// DrvConvertDevMode: conversion between the current record, the old 188-byte
// format and the driver's defaults.
#include "core/printer_context.h"
#include "core/spooler.h"
#include "core/spooler_query.h"
#include "entry/spooler_entry.h"

#include <cstring>

namespace {

// The old record's full size: the public part plus the private part, the same two sizes stamped
// into dmSize and dmDriverExtra below.
const LONG kOldTotalSize = OLD_PUBLIC_SIZE + OLD_PRIVATE_SIZE;

// The output record's own declared size; only its size members are read,
// and only when the caller's buffer holds them.
size_t OutputDeclaredSize(const DEVMODEW* pdmOut, LONG cbBuffer)
{
    // The buffer must reach dmFields so the size members before it lie inside it; otherwise 0,
    // which ConvertCurrent treats as invalid.
    if (!pdmOut || cbBuffer < static_cast<LONG>(offsetof(JobSettingsPublic, dmFields)))
        return 0;
    return DeclaredRecordSize(pdmOut);
}

BOOL ConvertCurrent(DEVMODEW* pdmIn, DEVMODEW* pdmOut, LONG* pcbNeeded)
{
    // The copy targets the output's own declared size, which must fit in *pcbNeeded; an output
    // declaring 1000 bytes in an 800-byte buffer fails with an invalid parameter. On success
    // *pcbNeeded becomes that size.
    size_t cbNeeded = OutputDeclaredSize(pdmOut, *pcbNeeded);
    if (!pdmOut || cbNeeded == 0 || *pcbNeeded < static_cast<LONG>(cbNeeded) ||
        CopyJobSettings(pdmIn, DeclaredRecordSize(pdmIn), pdmOut, cbNeeded) <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *pcbNeeded = static_cast<LONG>(cbNeeded);
    return TRUE;
}

BOOL ConvertToOld(DEVMODEW* pdmIn, DEVMODEW* pdmOut, LONG* pcbNeeded)
{
    // A missing or short buffer is told the old total size with an insufficient-buffer error.
    if (!pdmOut || *pcbNeeded < kOldTotalSize) {
        *pcbNeeded = kOldTotalSize;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    // The output header is stamped with the old versions and sizes before the copy.
    pdmOut->dmSpecVersion = OLD_SPEC_VERSION;
    pdmOut->dmSize = OLD_PUBLIC_SIZE;
    pdmOut->dmDriverVersion = OLD_DRIVER_VERSION;
    pdmOut->dmDriverExtra = OLD_PRIVATE_SIZE;
    if (CopyJobSettings(pdmIn, DeclaredRecordSize(pdmIn), pdmOut, kOldTotalSize) <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *pcbNeeded = kOldTotalSize;
    return TRUE;
}

BOOL WriteDriverDefaults(LPWSTR pPrinterName, DEVMODEW* pdmOut, LONG* pcbNeeded)
{
    // *pcbNeeded is set to the full size before the printer is opened, so it holds that size even
    // when opening fails.
    if (!pdmOut || *pcbNeeded < static_cast<LONG>(JS_TOTAL_SIZE)) {
        *pcbNeeded = JS_TOTAL_SIZE;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    *pcbNeeded = JS_TOTAL_SIZE;
    HANDLE hPrinter = nullptr;
    if (!g_spooler.pfnOpenPrinter(pPrinterName, &hPrinter, nullptr))
        return FALSE;
    // The description straight from its file: the driver's files may just
    // have been replaced.
    JobRequest req;
    BOOL bDone = OpenJobRequest(&req, hPrinter, nullptr, nullptr, JOBREQ_FRESH_DESCRIPTION | JOBREQ_DRIVER_MODEL);
    if (bDone)
        std::memcpy(pdmOut, req.pJob, JS_TOTAL_SIZE);
    CloseJobRequest(&req);
    g_spooler.pfnClosePrinter(hPrinter);
    return bDone;
}

}  // namespace

extern "C" BOOL WINAPI DrvConvertDevMode(LPWSTR pPrinterName, DEVMODEW* pdmIn, DEVMODEW* pdmOut, LONG* pcbNeeded,
                                         DWORD fMode)
{
    // A null size pointer is rejected before any mode is looked at.
    if (!pcbNeeded) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    switch (fMode) {
    case CONVERT_CURRENT:
        return ConvertCurrent(pdmIn, pdmOut, pcbNeeded);
    case CONVERT_351:
        return ConvertToOld(pdmIn, pdmOut, pcbNeeded);
    case CONVERT_DRIVER_DEFAULT:
        return WriteDriverDefaults(pPrinterName, pdmOut, pcbNeeded);
    // An unknown mode fails without setting a last error.
    default:
        return FALSE;
    }
}

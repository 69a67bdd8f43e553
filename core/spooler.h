// The one seam between the driver and the print spooler: every spooler call
// of the product goes through this table, so tests can make a write or a
// query fail (or observe forms) where the platform's spooler will not.
#pragma once

#ifdef _WIN32
#include "core/types.h"
#include <winspool.h>

struct SpoolerFunctions {
    decltype(&::OpenPrinterW) pfnOpenPrinter;
    decltype(&::ClosePrinter) pfnClosePrinter;
    decltype(&::GetPrinterW) pfnGetPrinter;
    decltype(&::SetPrinterW) pfnSetPrinter;
    decltype(&::GetPrinterDriverW) pfnGetPrinterDriver;
    decltype(&::GetPrinterDriverDirectoryW) pfnGetPrinterDriverDirectory;
    decltype(&::GetPrinterDataW) pfnGetPrinterData;
    decltype(&::SetPrinterDataW) pfnSetPrinterData;
    decltype(&::EnumFormsW) pfnEnumForms;
    decltype(&::AddFormW) pfnAddForm;
    decltype(&::DeleteFormW) pfnDeleteForm;
    decltype(&::EnumPrintProcessorsW) pfnEnumPrintProcessors;
    decltype(&::AddPrintProcessorA) pfnAddPrintProcessorA;
};

// The live table; starts out as the platform's functions.
extern SpoolerFunctions g_spooler;
// The platform's functions, for tests that replace entries and restore them.
extern const SpoolerFunctions g_spoolerPlatform;
#endif

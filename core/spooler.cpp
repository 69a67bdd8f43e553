/*
 * Fills the spooler call table with the platform's functions, one of them 8-bit, and starts the
 * live table as a copy that tests may change.
 */
#include "core/spooler.h"

#ifdef _WIN32
const SpoolerFunctions g_spoolerPlatform = {
    ::OpenPrinterW,
    ::ClosePrinter,
    ::GetPrinterW,
    ::SetPrinterW,
    ::GetPrinterDriverW,
    ::GetPrinterDriverDirectoryW,
    ::GetPrinterDataW,
    ::SetPrinterDataW,
    ::EnumFormsW,
    ::AddFormW,
    ::DeleteFormW,
    ::EnumPrintProcessorsW,
    ::AddPrintProcessorA,
};

SpoolerFunctions g_spooler = g_spoolerPlatform;
#endif

// The no-op steps: what a program does where the feature behind a step is
// not part of it.
#include "core/context_steps.h"

void NoQuickPrintValues(HANDLE, JobSettings*, const PRINTER_INFO_2W*, const PrinterDescription*, const wchar_t*) {}

void NoWatermarkRefresh(PrinterContext*) {}

void NoStaleWatermarkClear(const wchar_t*) {}

void NoAccessoryDerivation(JobSettings*) {}

void NoQuickSetupRecord(PrinterContext*) {}

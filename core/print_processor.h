// The family's own print processor: its name, its file, and whether a
// printer's jobs go through it.
#pragma once

#ifdef _WIN32
#include "core/types.h"

#include <winspool.h>

// The print processor's name as the spooler knows it, and its file, in 8-bit
// text (the installation call takes them so) and as wide text.
#define OWN_PRINT_PROCESSOR_A "QVXPJ PRINT"
#define OWN_PRINT_PROCESSOR_FILE_A "QVXPP1.DLL"
#define OWN_PRINT_PROCESSOR L"" OWN_PRINT_PROCESSOR_A

// The name is the own print processor's, compared without case.
BOOL IsOwnPrintProcessorName(const wchar_t* pszName);

// Jobs of the printer of this level-2 information go through the own print
// processor: it is the printer's print processor and the printer does not
// print to a file port ("FILE:" or "FILE", without case), whose jobs never
// reach it. Every answer that depends on the print processor asks this.
BOOL JobsUseOwnPrintProcessor(const PRINTER_INFO_2W* pInfo);
#endif  // _WIN32

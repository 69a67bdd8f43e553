// Heap string copies and the allocate-and-query wrappers of the spooler's
// information calls. The wrappers return global blocks that the caller frees
// with GlobalFree (PlatGlobalFree); they return null on any failure and leave
// the spooler's last-error value as it was set.
#pragma once

#ifdef _WIN32
#include "core/types.h"
#include <winspool.h>

// Copies of text on a heap (HeapFree), null when the allocation fails.
wchar_t* HeapDupAnsiAsWide(const char* pszSrc, HANDLE hHeap);
wchar_t* HeapDupWide(const wchar_t* pszSrc, HANDLE hHeap);

// GetPrinterW at the level; e.g. PRINTER_INFO_2W for level 2.
void* GetPrinterInfoAlloc(HANDLE hPrinter, DWORD dwLevel);
// GetPrinterDriverW of the current environment at the level.
void* GetDriverInfoAlloc(HANDLE hPrinter, DWORD dwLevel);
// EnumFormsW at level 1; the number of FORM_INFO_1W records goes to *pcForms.
FORM_INFO_1W* EnumFormsAlloc(HANDLE hPrinter, DWORD* pcForms);

#endif  // _WIN32

/*
 * Decides from a printer's level-2 information whether its jobs reach the family's print
 * processor, matching both names and file ports without case.
 */
#include "core/print_processor.h"

namespace {

BOOL IsFilePort(const wchar_t* pszPort)
{
    return pszPort && (lstrcmpiW(pszPort, L"FILE:") == 0 || lstrcmpiW(pszPort, L"FILE") == 0);
}

}  // namespace

BOOL IsOwnPrintProcessorName(const wchar_t* pszName)
{
    return pszName && lstrcmpiW(pszName, OWN_PRINT_PROCESSOR) == 0;
}

BOOL JobsUseOwnPrintProcessor(const PRINTER_INFO_2W* pInfo)
{
    return pInfo && IsOwnPrintProcessorName(pInfo->pPrintProcessor) && !IsFilePort(pInfo->pPortName);
}

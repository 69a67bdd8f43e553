// The header both sheets give the property sheet host.
#include "sheets/sheet_host.h"

#include "core/module.h"
#include "sheets/sheets.h"

void FillSheetInfoHeader(SheetInfoHeader* pHeader, const wchar_t* pszPrinterName, PrinterContext* pContext)
{
    pHeader->wFlags = SHEET_HEADER_NOAPPLYNOW | SHEET_HEADER_PROPTITLE;
    pHeader->pszTitle = pszPrinterName;
    pHeader->hInst = g_hModule;
    pHeader->ulIconId = SHEET_ICON_PRINTER;
    pContext->hWndOwner = pHeader->hWndParent;
}

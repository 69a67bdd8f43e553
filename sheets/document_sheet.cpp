// The document property sheet host. The platform first calls it without
// sheet information, with the document property header alone: the working
// record of a context opened for the header's printer is copied to the
// caller. The sheet itself (its pages and option lists) joins this host;
// until it does, a call with sheet information fails.
#include "sheets/sheets.h"

#include "core/printer_context.h"
#include "core/spooler.h"
#include "settings/job_settings.h"

LONG CopyWorkingToCaller(DocPropertyHeader* pHeader)
{
    pHeader->cbOut = JS_TOTAL_SIZE;
    if (pHeader->fMode == 0 || !pHeader->pdmOut)
        return JS_TOTAL_SIZE;

    // The spooler asks for a new printer's default with no handle, only the
    // printer's name; the printer is then opened here for the call.
    HANDLE hPrinter = pHeader->hPrinter;
    HANDLE hOpened = nullptr;
    if (!hPrinter && pHeader->pszPrinterName) {
        if (!g_spooler.pfnOpenPrinter(pHeader->pszPrinterName, &hOpened, nullptr))
            return -1;
        hPrinter = hOpened;
    }
    LONG lResult = -1;
    PrinterContext* pContext = OpenPrinterContext(hPrinter, pHeader->pdmIn);
    if (pContext) {
        if (pHeader->fMode & (DM_UPDATE | DM_COPY))
            CopyToCaller(&pContext->jobSettings, pHeader->pdmIn, DeclaredRecordSize(pHeader->pdmIn),
                         pHeader->pdmOut, pHeader->cbOut);
        ClosePrinterContext(pContext);
        lResult = 1;
    }
    if (hOpened)
        g_spooler.pfnClosePrinter(hOpened);
    return lResult;
}

extern "C" LONG WINAPI DrvDocumentPropertySheets(void* pSheetInfo, LPARAM lParam)
{
    if (!pSheetInfo) {
        DocPropertyHeader* pHeader = reinterpret_cast<DocPropertyHeader*>(lParam);
        return pHeader ? CopyWorkingToCaller(pHeader) : -1;
    }
    return -1;
}

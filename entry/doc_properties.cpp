// The document properties calls. Without a prompt the working record of a
// context is copied to the caller; with one the property sheet runs through
// the Common Property Sheet UI, loaded by name.
#include "core/printer_context.h"
#include "core/spooler.h"
#include "entry/spooler_entry.h"

namespace {

// The advanced-page mode bit of the document properties calls (winddiui).
const DWORD kModeAdvanced = 0x10;

typedef LONG(CALLBACK* PFN_SHEET_CALLBACK)(void* pSheetInfo, LPARAM lParam);
typedef LONG(WINAPI* PFN_COMMON_SHEET)(HWND hWndOwner, PFN_SHEET_CALLBACK pfnSheet, LPARAM lParam, LONG* pResult);

}  // namespace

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

LONG ShowDocumentProperties(HWND hWnd, HANDLE hPrinter, PWSTR pDeviceName, DEVMODEW* pdmOutput, DEVMODEW* pdmInput,
                            DWORD fMode)
{
    DocPropertyHeader header = {};
    header.cbSize = sizeof(header);
    header.hPrinter = hPrinter;
    header.pszPrinterName = pDeviceName;
    header.pdmIn = pdmInput;
    header.pdmOut = pdmOutput;
    header.fMode = fMode;
    if (!(fMode & DM_PROMPT))
        return CopyWorkingToCaller(&header);

    HMODULE hLib = LoadLibraryW(L"compstui.dll");
    if (!hLib)
        return -1;
    LONG lResult = -1;
    PFN_COMMON_SHEET pfnSheet =
        reinterpret_cast<PFN_COMMON_SHEET>(reinterpret_cast<void*>(GetProcAddress(hLib, "CommonPropertySheetUIW")));
    if (pfnSheet) {
        LONG lSheetResult = -1;
        pfnSheet(hWnd, DrvDocumentPropertySheets, reinterpret_cast<LPARAM>(&header), &lSheetResult);
        lResult = lSheetResult;
    }
    FreeLibrary(hLib);
    return lResult;
}

extern "C" LONG WINAPI DrvDocumentProperties(HWND hWnd, HANDLE hPrinter, PWSTR pDeviceName, DEVMODEW* pdmOutput,
                                             DEVMODEW* pdmInput, DWORD fMode)
{
    if (fMode == 0 || !pdmOutput)
        return JS_TOTAL_SIZE;
    LONG lResult = ShowDocumentProperties(hWnd, hPrinter, pDeviceName, pdmOutput, pdmInput, fMode);
    if (lResult > 0)
        return IDOK;
    return lResult == 0 ? IDCANCEL : lResult;
}

extern "C" LONG WINAPI DrvAdvancedDocumentProperties(HWND hWnd, HANDLE hPrinter, PWSTR pDeviceName,
                                                     DEVMODEW* pdmOutput, DEVMODEW* pdmInput)
{
    if (!pdmOutput)
        return JS_TOTAL_SIZE;
    return ShowDocumentProperties(hWnd, hPrinter, pDeviceName, pdmOutput, pdmInput,
                                  DM_COPY | DM_PROMPT | kModeAdvanced) > 0
               ? 1
               : 0;
}

extern "C" LONG WINAPI DrvDocumentPropertySheets(void* pSheetInfo, LPARAM lParam)
{
    if (!pSheetInfo) {
        DocPropertyHeader* pHeader = reinterpret_cast<DocPropertyHeader*>(lParam);
        return pHeader ? CopyWorkingToCaller(pHeader) : -1;
    }
    // The document property sheet itself is hosted by the sheet module.
    return -1;
}

// The document properties calls. Without a prompt the working record of a
// context is copied to the caller (the sheet host's window-less path); with
// one the document sheet runs through the Common Property Sheet UI, loaded
// by name.
#include "entry/spooler_entry.h"
#include "sheets/sheets.h"

namespace {

// The advanced-page mode bit of the document properties calls (winddiui).
const DWORD kModeAdvanced = 0x10;

typedef LONG(CALLBACK* PFN_SHEET_CALLBACK)(void* pSheetInfo, LPARAM lParam);
typedef LONG(WINAPI* PFN_COMMON_SHEET)(HWND hWndOwner, PFN_SHEET_CALLBACK pfnSheet, LPARAM lParam, LONG* pResult);

}  // namespace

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

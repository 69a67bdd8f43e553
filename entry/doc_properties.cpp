// The document properties calls. Without a prompt the working record of a
// context is copied to the caller (the sheet host's window-less path); with
// one the document sheet runs through the Common Property Sheet UI, loaded
// by name.
#include "entry/spooler_entry.h"
#include "sheets/sheets.h"

namespace {

// CommonPropertySheetUIW: answers for the sheet as a whole (a sheet that
// ran, OK or Cancel alike, or an error below 0); the user's result is what
// the sheet stored in *pResult.
typedef LONG(WINAPI* PFN_COMMON_SHEET)(HWND hWndOwner, PFN_SHEET_CALLBACK pfnSheet, LPARAM lParam, DWORD* pResult);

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
    // The caller's output buffer holds the size DrvDocumentProperties gives
    // for mode 0.
    header.cbOut = pdmOutput ? JS_TOTAL_SIZE : 0;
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
        DWORD dwSheetResult = 0;
        // A sheet that could not be shown (no context, no pages) is a
        // failure, not the user's cancel.
        if (pfnSheet(hWnd, DrvDocumentPropertySheets, reinterpret_cast<LPARAM>(&header), &dwSheetResult) >= 0)
            lResult = static_cast<LONG>(dwSheetResult);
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
                                  DM_COPY | DM_PROMPT | DM_MODE_ADVANCED) > 0
               ? 1
               : 0;
}

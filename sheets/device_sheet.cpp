// The device property sheet host: the printer's own settings (installed
// options, tray papers, default source) on the Accessories page. The
// platform's Common Property Sheet UI calls DrvDevicePropertySheets; older
// paths call PrinterProperties, which runs the same sheet. Confirming writes
// the device values of the working record to the printer data.
#include "sheets/sheets.h"

#include "core/module.h"
#include "core/printer_context.h"
#include "core/spooler_query.h"
#include "pages/pages.h"
#include "res/resource.h"
#include "settings/device_settings.h"
#include "sheets/sheet_host.h"
#include "tools/companion_tools.h"

#include <commctrl.h>
#include <prsht.h>

#include <cstddef>

// The page record is the platform's, member for member.
static_assert(offsetof(SheetPageRecord, hInstance) == offsetof(PROPSHEETPAGEW, hInstance), "");
static_assert(offsetof(SheetPageRecord, pszTemplate) == offsetof(PROPSHEETPAGEW, pszTemplate), "");
static_assert(offsetof(SheetPageRecord, pszTitle) == offsetof(PROPSHEETPAGEW, pszTitle), "");
static_assert(offsetof(SheetPageRecord, pfnDlgProc) == offsetof(PROPSHEETPAGEW, pfnDlgProc), "");
static_assert(offsetof(SheetPageRecord, lParam) == offsetof(PROPSHEETPAGEW, lParam), "");
static_assert(offsetof(SheetPageRecord, pszHeaderSubTitle) == offsetof(PROPSHEETPAGEW, pszHeaderSubTitle), "");

namespace {

// A page title: at most 79 characters and the terminator.
const int kTitleChars = 80;
// Printer data written to find out whether the user may change the printer.
const wchar_t kPermissionProbe[] = L"Permission";

typedef LONG(WINAPI* PFN_COMMON_SHEET)(HWND hWndOwner, PFN_SHEET_CALLBACK pfnSheet, LPARAM lParam, DWORD* pResult);

// The Accessories page's title from the resource module, copied into the
// context's heap.
wchar_t* LoadTitle(PrinterContext* pContext, HMODULE hResModule)
{
    wchar_t szTitle[kTitleChars] = {};
    int cch = LoadStringW(hResModule, IDS_PAGE_ACCESSORIES, szTitle, kTitleChars);
    if (cch < 0)
        cch = 0;
    wchar_t* pszCopy = static_cast<wchar_t*>(HeapAlloc(pContext->hHeap, 0, size_t(cch + 1) * sizeof(wchar_t)));
    if (pszCopy)
        lstrcpynW(pszCopy, szTitle, cch + 1);
    return pszCopy;
}

// Adds the Accessories page; a page the platform refuses leaves the sheet
// without it.
void AddAccessoriesPage(PrinterContext* pContext)
{
    HMODULE hResModule = g_hResModule;
    SheetPageRecord page = {};
    page.dwSize = sizeof(page);
    page.dwFlags = PSP_USETITLE | PSP_HASHELP;
    page.hInstance = hResModule;
    page.pszTemplate = MAKEINTRESOURCEW(IDD_PAGE_ACCESSORIES);
    page.pszTitle = LoadTitle(pContext, hResModule);
    page.pfnDlgProc = AccessoriesPageProc;
    page.lParam = reinterpret_cast<LPARAM>(pContext);
    LONG_PTR lPage = pContext->sheet.pfnComPropSheet(pContext->sheet.hComPropSheet, SHEET_FN_ADD_PROPSHEETPAGEW,
                                                     reinterpret_cast<LPARAM>(&page), 0);
    pContext->sheet.ahPages[SHEET_PAGE_ACCESSORIES] = reinterpret_cast<HANDLE>(lPage);
    if (lPage)
        pContext->hResModule = hResModule;
}

LONG InitSheet(SheetUiInfo* pInfo, PrinterContext* pContext, const DevicePropertyHeader* pHeader)
{
    SheetState* pSheet = &pContext->sheet;
    pContext->bPermission = (pHeader->wFlags & DEVICE_HEADER_NOPERMISSION) ? FALSE : TRUE;
    pSheet->hComPropSheet = pInfo->hComPropSheet;
    pSheet->pfnComPropSheet = pInfo->pfnComPropSheet;
    pSheet->bStatusWindowInstalled = StatusWindowInstalled();
    pSheet->bRemoteToolInstalled = RemoteToolInstalled();
    if (!BuildOptionLists(pContext)) {
        // The platform's destroy call finds no context: release it here.
        ClosePrinterContext(pContext);
        return -1;
    }
    AddAccessoriesPage(pContext);
    pInfo->ulUserData = reinterpret_cast<ULONG_PTR>(pContext);
    pInfo->ulResult = SHEET_RESULT_CANCEL;
    LoadModelLibrary(pContext);
    return 1;
}

void DestroySheet(PrinterContext* pContext)
{
    FreePageLists(pContext);
    ReleaseModelLibrary(pContext);
    ClosePrinterContext(pContext);
}

}  // namespace

extern "C" LONG CALLBACK DrvDevicePropertySheets(SheetUiInfo* pInfo, LPARAM lParam)
{
    if (!pInfo)
        return -1;
    const DevicePropertyHeader* pHeader = reinterpret_cast<const DevicePropertyHeader*>(pInfo->lParamInit);
    if (!pHeader)
        return -1;

    PrinterContext* pContext = nullptr;
    if (pInfo->wReason == SHEET_REASON_INIT) {
        SetUpCompanionTools();
        pContext = OpenPrinterContext(pHeader->hPrinter, nullptr);
    } else {
        pContext = reinterpret_cast<PrinterContext*>(pInfo->ulUserData);
    }
    if (!pContext || !IsValidContext(pContext))
        return -1;

    switch (pInfo->wReason) {
    case SHEET_REASON_INIT:
        return InitSheet(pInfo, pContext, pHeader);
    case SHEET_REASON_GET_INFO_HEADER: {
        SheetInfoHeader* pTitle = reinterpret_cast<SheetInfoHeader*>(lParam);
        if (!pTitle)
            return -1;
        FillSheetInfoHeader(pTitle, pHeader->pszPrinterName, pContext);
        return 1;
    }
    case SHEET_REASON_SET_RESULT: {
        const SetResultInfo* pResult = reinterpret_cast<const SetResultInfo*>(lParam);
        if (!pResult)
            return -1;
        pInfo->ulResult = static_cast<ULONG_PTR>(pResult->lResult);
        // Only a user who may change the printer stores the device values.
        if (pResult->lResult == SHEET_RESULT_OK && !(pHeader->wFlags & DEVICE_HEADER_NOPERMISSION))
            WriteInstalledOptions(pContext->hPrinter, &pContext->jobSettings.priv);
        return 1;
    }
    case SHEET_REASON_DESTROY:
        DestroySheet(pContext);
        pInfo->ulUserData = 0;
        return 1;
    default:
        return -1;
    }
}

extern "C" BOOL WINAPI PrinterProperties(HWND hWnd, HANDLE hPrinter)
{
    DevicePropertyHeader header = {};
    header.cbSize = sizeof(header);
    header.hPrinter = hPrinter;
    // The write fails for a user without the right to change the printer.
    if (!WriteDwordValue(hPrinter, kPermissionProbe, 1))
        header.wFlags |= DEVICE_HEADER_NOPERMISSION;
    // The sheet is titled with the printer's name, which only the handle
    // knows here.
    PRINTER_INFO_2W* pInfo = static_cast<PRINTER_INFO_2W*>(GetPrinterInfoAlloc(hPrinter, 2));
    if (pInfo)
        header.pszPrinterName = pInfo->pPrinterName;

    BOOL bResult = FALSE;
    HMODULE hLib = LoadLibraryW(L"compstui.dll");
    if (hLib) {
        PFN_COMMON_SHEET pfnSheet = reinterpret_cast<PFN_COMMON_SHEET>(
            reinterpret_cast<void*>(GetProcAddress(hLib, "CommonPropertySheetUIW")));
        if (pfnSheet) {
            DWORD dwSheetResult = 0;
            if (pfnSheet(hWnd, DrvDevicePropertySheets, reinterpret_cast<LPARAM>(&header), &dwSheetResult) >= 0)
                bResult = dwSheetResult != 0;
        }
        FreeLibrary(hLib);
    }
    if (pInfo)
        GlobalFree(pInfo);
    return bResult;
}

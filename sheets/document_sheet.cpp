// The document property sheet host: the platform's Common Property Sheet
// UI calls DrvDocumentPropertySheets for the sheet's title, to add the
// driver's pages, with the user's result and when the sheet goes. Without
// sheet information the platform wants the working record alone, copied to
// the caller.
#include "sheets/sheets.h"

#include "core/context_steps.h"
#include "core/module.h"
#include "core/printer_context.h"
#include "core/spooler.h"
#include "core/util.h"
#include "pages/pages.h"
#include "res/resource.h"
#include "settings/device_settings.h"
#include "settings/job_description.h"
#include "settings/job_settings.h"
#include "settings/paper_metrics.h"
#include "settings/print_options.h"
#include "sheets/sheet_host.h"
#include "tools/companion_tools.h"

#include <commctrl.h>
#include <prsht.h>

namespace {

const int kTitleChars = 80;
// Models from this code on have no Support page.
const BYTE kFirstModelWithoutSupport = 176;

struct SheetPage {
    WORD wTemplate;
    WORD wTitle;
    DLGPROC pfnProc;
};

// The pages of the driver's sheets by slot; the Accessories page belongs to
// the device sheet.
const SheetPage kSheetPages[SHEET_PAGE_COUNT] = {
    {IDD_PAGE_BASIC, IDS_PAGE_BASIC, BasicPageProc},
    {IDD_PAGE_ADVANCED, IDS_PAGE_ADVANCED, AdvancedPageProc},
    {IDD_PAGE_ACCESSORIES, IDS_PAGE_ACCESSORIES, nullptr},
    {IDD_PAGE_SUPPORT, IDS_PAGE_SUPPORT, SupportPageProc},
};

BOOL ShowsPage(const PrinterContext* pContext, int iSlot)
{
    if (iSlot == SHEET_PAGE_ACCESSORIES)
        return FALSE;
    if (iSlot == SHEET_PAGE_SUPPORT)
        return pContext->jobSettings.priv.bModelCode < kFirstModelWithoutSupport;
    return TRUE;
}

// A page title of the resource module, copied into the context's heap.
wchar_t* LoadTitle(PrinterContext* pContext, UINT uId)
{
    wchar_t szTitle[kTitleChars] = {};
    int cch = LoadStringW(pContext->hResModule, uId, szTitle, kTitleChars);
    wchar_t* pszCopy = static_cast<wchar_t*>(HeapAlloc(pContext->hHeap, 0, size_t(cch + 1) * sizeof(wchar_t)));
    if (pszCopy)
        lstrcpynW(pszCopy, szTitle, cch + 1);
    return pszCopy;
}

// Inserts the sheet's pages in slot order; FALSE when one is refused.
BOOL InsertPages(PrinterContext* pContext)
{
    LPARAM iInserted = 0;
    for (int iSlot = 0; iSlot < SHEET_PAGE_COUNT; ++iSlot) {
        if (!ShowsPage(pContext, iSlot))
            continue;
        const SheetPage& page = kSheetPages[iSlot];
        PROPSHEETPAGEW psp = {};
        psp.dwSize = PROPSHEETPAGEW_V1_SIZE;
        psp.dwFlags = PSP_USETITLE | PSP_HASHELP;
        psp.hInstance = pContext->hResModule;
        psp.pszTemplate = MAKEINTRESOURCEW(page.wTemplate);
        psp.pszTitle = LoadTitle(pContext, page.wTitle);
        psp.pfnDlgProc = page.pfnProc;
        psp.lParam = reinterpret_cast<LPARAM>(pContext);

        InsertPageInfo insert = {};
        insert.cbSize = sizeof(insert);
        insert.bType = SHEET_INSERT_PROPSHEETPAGE;
        insert.bMode = SHEET_INSERT_BY_INDEX;
        insert.ulData1 = reinterpret_cast<ULONG_PTR>(&psp);
        LONG_PTR lPage = pContext->sheet.pfnComPropSheet(pContext->sheet.hComPropSheet, SHEET_FN_INSERT_PSUIPAGEW,
                                                         iInserted, reinterpret_cast<LPARAM>(&insert));
        if (!lPage)
            return FALSE;
        pContext->sheet.ahPages[iSlot] = reinterpret_cast<HANDLE>(lPage);
        ++iInserted;
    }
    return TRUE;
}

// A printer-data switch of the Support page: the low word of the value, 1
// when the printer has none.
WORD PrinterSwitch(HANDLE hPrinter, const wchar_t* pszName)
{
    DWORD dw = 0;
    return ReadDwordValue(hPrinter, pszName, &dw) ? LOWORD(dw) : 1;
}

LONG InitSheet(SheetUiInfo* pInfo, PrinterContext* pContext, const DocPropertyHeader* pHeader)
{
    SheetState* pSheet = &pContext->sheet;
    pSheet->hComPropSheet = pInfo->hComPropSheet;
    pSheet->pfnComPropSheet = pInfo->pfnComPropSheet;
    pContext->bPermission = (pHeader->fMode & DM_MODE_NOPERMISSION) ? FALSE : TRUE;
    pSheet->bUserDefault = (pHeader->fMode & DM_MODE_USER_DEFAULT) ? TRUE : FALSE;
    pSheet->bStatusWindowInstalled = StatusWindowInstalled();
    pSheet->bRemoteToolInstalled = RemoteToolInstalled();
    pContext->wShowSupportPortal = PrinterSwitch(pContext->hPrinter, PD_VHC);
    pContext->wShowWebUpdate = PrinterSwitch(pContext->hPrinter, PD_WU);
    // The pages load their templates and strings from the resource module.
    pContext->hResModule = g_hResModule;

    if (!InsertPages(pContext)) {
        ClosePrinterContext(pContext);
        return -1;
    }
    if (BuildOptionLists(pContext)) {
        pContext->jobSettings.priv.wScalePercent = static_cast<WORD>(pContext->jobSettings.dm.dmScale);
        SyncFeatureSelections(&pContext->jobSettings, pContext->jobSettings.dm.dmFields, pContext->pDescription);
    }
    pInfo->ulResult = SHEET_RESULT_CANCEL;
    pInfo->ulUserData = reinterpret_cast<ULONG_PTR>(pContext);
    LoadModelLibrary(pContext);
    pSheet->bWebUpdateAvailable = WebUpdateAvailable(pSheet->hModelModule);
    return 1;
}

// The paper's name, width and length in the record's public part: the
// custom size, or the description's size of the paper (kept as it was when
// the description does not know the paper). The name is the description's
// for the user-defined size too, as the record opened without a sheet has
// it, never the name of the paper the sheet opened with.
void UpdatePaperDimensions(PrinterContext* pContext)
{
    JobSettings* pJob = &pContext->jobSettings;
    PaperMetrics metrics = {};
    int iFound = GetPaperMetrics(pContext->hPrinter, pJob, &metrics, pContext->pDescription);
    if (pJob->dm.dmPaperSize == DMPAPER_USER) {
        pJob->dm.dmPaperWidth = static_cast<int16_t>(pJob->priv.wCustomWidth);
        pJob->dm.dmPaperLength = static_cast<int16_t>(pJob->priv.wCustomLength);
        return;
    }
    if (iFound != PAPERMETRICS_FOUND)
        return;
    pJob->dm.dmPaperWidth = static_cast<int16_t>(FixedPointsToMicrons(static_cast<DWORD>(metrics.fxWidth)) / 100);
    pJob->dm.dmPaperLength = static_cast<int16_t>(FixedPointsToMicrons(static_cast<DWORD>(metrics.fxHeight)) / 100);
}

// The user confirmed: the record is finished and handed to the caller.
void ConfirmSettings(PrinterContext* pContext, const DocPropertyHeader* pHeader)
{
    JobSettings* pJob = &pContext->jobSettings;
    UpdatePaperDimensions(pContext);
    // Several pages per sheet are scaled by the family's print processor;
    // without it the spooler's own N-up would scale a second time.
    if (!pContext->bOwnPrintProcessor && pJob->priv.sMultiplePage > 1 && pJob->dm.dmScale != 100)
        pJob->dm.dmScale = 100;
    // Duplex types 4 and 5 follow the printed sheet's lie, which the Basic
    // page (orientation, pages per sheet, Default) changes without the
    // Duplex panel's knowledge: the platform's member is taken from the
    // finished record, or a later merge would read the type from a stale one.
    if (pJob->dm.dmFields & DM_DUPLEX)
        pJob->dm.dmDuplex = DuplexModeOf(pJob);
    DeriveRenderSettings(pJob);
    // Each page applied reports the result, so this runs once per page;
    // the quick-setup step, which starts the monitor, runs once when the
    // sheet goes.
    pContext->sheet.bConfirmed = TRUE;
    CopyToCaller(pJob, pHeader->pdmIn, DeclaredRecordSize(pHeader->pdmIn), pHeader->pdmOut, pHeader->cbOut);
}

void DestroySheet(PrinterContext* pContext)
{
    // Only a sheet a person confirmed tells the quick-setup monitor.
    if (pContext->sheet.bConfirmed)
        g_steps.pfnRecordQuickSetup(pContext);
    FreePageLists(pContext);
    ReleaseModelLibrary(pContext);
    ClosePrinterContext(pContext);
}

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

extern "C" LONG CALLBACK DrvDocumentPropertySheets(SheetUiInfo* pInfo, LPARAM lParam)
{
    if (!pInfo) {
        DocPropertyHeader* pHeader = reinterpret_cast<DocPropertyHeader*>(lParam);
        return pHeader ? CopyWorkingToCaller(pHeader) : -1;
    }
    DocPropertyHeader* pHeader = reinterpret_cast<DocPropertyHeader*>(pInfo->lParamInit);
    if (!pHeader)
        return -1;

    PrinterContext* pContext = nullptr;
    if (pInfo->wReason == SHEET_REASON_INIT) {
        SetUpCompanionTools();
        pContext = OpenPrinterContext(pHeader->hPrinter, pHeader->pdmIn);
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
        if (pResult->lResult == SHEET_RESULT_OK && (pHeader->fMode & (DM_UPDATE | DM_COPY)))
            ConfirmSettings(pContext, pHeader);
        pInfo->ulResult = static_cast<ULONG_PTR>(pResult->lResult);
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

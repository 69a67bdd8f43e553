/*
 * Opens and closes per-printer contexts and per-call job requests, and counts the holders of the
 * one cached printer description. OpenPrinterContext builds everything on a private heap in a
 * fixed order: driver information, description, stored default, printer facts, then a job settings
 * record made from model defaults, the stored default and the caller's record, and last the device
 * settings. Each failure there goes through FailOpen, which gives back facts and description and
 * destroys the heap. g_csModule guards g_pCachedDescription and g_cCachedRefs in
 * AcquireDriverDescription and ReleaseDescription, so each acquire needs exactly one release.
 * OpenJobRequest and CloseJobRequest do the same work for windowless calls, using global blocks
 * instead.
 */
#include "core/printer_context.h"

#include "core/build_config.h"
#include "core/context_steps.h"
#include "core/module.h"
#include "core/spooler.h"
#include "core/spooler_query.h"
#include "core/util.h"
#include "settings/paper_metrics.h"
#include "settings/stored_default.h"

#include <cstring>
#include <prsht.h>

namespace {

// Starting size of the context's private heap; the zero maximum passed to HeapCreate lets it grow.
const DWORD kInitialHeapSize = 8192;
const DWORD kNameQueryChars = 257;

// Jobs that do not pass through the family's print processor cannot have the
// features it carries out.
void DropProcessorFeatures(JobSettings* pJob)
{
    RenderSettingsBlock* pBlock = &pJob->priv.renderBlock;
    std::memset(pBlock->szCompanion, 0, sizeof(pBlock->szCompanion));
    pBlock->wDuplex &= static_cast<WORD>(~DUPLEX_ON);
    pBlock->lPosterTiles = 0;
    pBlock->bForceCompanion = 0;
}

// Runs a Win32 name query into a local buffer, then copies the name into pDst bounded by cchField;
// on a failed query pDst keeps what it held.
void CopyQueriedName(BOOL(WINAPI* pfnQuery)(LPWSTR, LPDWORD), char16_t* pDst, size_t cchField)
{
    wchar_t szName[kNameQueryChars];
    DWORD cch = kNameQueryChars;
    if (pfnQuery(szName, &cch)) {
        // Terminates the last slot whatever the query wrote, before the bounded copy.
        szName[kNameQueryChars - 1] = 0;
        CopyWideBounded(pDst, U16(szName), cchField);
    }
}

BOOL WINAPI QueryComputerName(LPWSTR psz, LPDWORD pcch) { return GetComputerNameW(psz, pcch); }
BOOL WINAPI QueryUserName(LPWSTR psz, LPDWORD pcch) { return GetUserNameW(psz, pcch); }

// Fails the opening: gives back what was acquired so far.
PrinterContext* FailOpen(PrinterContext* pContext, PrinterFacts* pFacts)
{
    // Facts are passed only once ReadPrinterFacts has succeeded; the heap goes last, taking the
    // context and every copy made on it.
    if (pFacts)
        ReleasePrinterFacts(pFacts);
    if (pContext->pDescription)
        ReleaseDescription(pContext->pDescription);
    HeapDestroy(pContext->hHeap);
    return nullptr;
}

// The description of the driver's data file: the shared one when bUseCache
// is set and it was made from the same file, else a fresh load that becomes
// the shared one when nobody holds the shared one.
PrinterDescription* AcquireDriverDescription(const wchar_t* pszDataFile, BOOL bUseCache)
{
    PrinterDescription* pDesc = nullptr;
    EnterCriticalSection(&g_csModule);
    // Read under the lock, since another thread's load can replace the cached block.
    const char16_t* pszCachedFile =
        g_pCachedDescription ? BpdWStr(g_pCachedDescription, g_pCachedDescription->pFileName) : nullptr;
    // Same file, compared without case, adds one holder: two sheets on printers with one data file
    // share a block with a count of 2.
    if (bUseCache && pszCachedFile && lstrcmpiW(PlatW(pszCachedFile), pszDataFile) == 0) {
        ++g_cCachedRefs;
        pDesc = g_pCachedDescription;
    } else {
        pDesc = LoadDescription(U16(pszDataFile));
        // A fresh load becomes the cached block only when nobody holds the old one, which is freed
        // then, even with bUseCache FALSE; otherwise it stays private and ReleaseDescription frees
        // it.
        if (pDesc && g_cCachedRefs == 0) {
            if (g_pCachedDescription)
                FreeDescription(g_pCachedDescription);
            g_pCachedDescription = pDesc;
            g_cCachedRefs = 1;
        }
    }
    LeaveCriticalSection(&g_csModule);
    return pDesc;
}

// The help file the driver names, else "pscript.hlp" in the printer driver
// directory; a copy in hHeap, or null.
wchar_t* HelpFileOfDriver(const DRIVER_INFO_3W* pDriver, HANDLE hHeap)
{
    if (pDriver && pDriver->pHelpFile && pDriver->pHelpFile[0]) {
        if (wchar_t* pszCopy = HeapDupWide(pDriver->pHelpFile, hHeap))
            return pszCopy;
    }

    static const wchar_t kHelpName[] = L"\\pscript.hlp";  // 26 bytes with its terminator
    DWORD cbNeeded = 0;
    // The probe call without a buffer must fail with ERROR_INSUFFICIENT_BUFFER to yield a size; a
    // success or any other error gives no path.
    if (g_spooler.pfnGetPrinterDriverDirectory(nullptr, nullptr, 1, nullptr, 0, &cbNeeded) ||
        GetLastError() != ERROR_INSUFFICIENT_BUFFER)
        return nullptr;
    DWORD cbBuffer = cbNeeded + sizeof(kHelpName);
    // Zeroed, with room for the directory plus the 26 bytes of the name.
    wchar_t* pszPath = static_cast<wchar_t*>(HeapAlloc(hHeap, HEAP_ZERO_MEMORY, cbBuffer));
    if (!pszPath)
        return nullptr;
    // Passing cbNeeded rather than cbBuffer keeps the spooler out of the bytes held back for the
    // name.
    if (!g_spooler.pfnGetPrinterDriverDirectory(nullptr, nullptr, 1, reinterpret_cast<BYTE*>(pszPath), cbNeeded,
                                                &cbNeeded)) {
        HeapFree(hHeap, 0, pszPath);
        return nullptr;
    }
    // The directory is terminated within cbNeeded; the appended name fits the 26 bytes added.
    pszPath[cbNeeded / sizeof(wchar_t) - 1] = 0;
    lstrcatW(pszPath, kHelpName);
    return pszPath;
}

}  // namespace

BOOL IsValidContext(const PrinterContext* pContext)
{
    return pContext && pContext->pSelf == pContext && pContext->pSelfEnd == pContext;
}

PrinterContext* AdoptPageContext(HWND hDlg, LPARAM lParamInit)
{
    const PROPSHEETPAGEW* pPage = reinterpret_cast<const PROPSHEETPAGEW*>(lParamInit);
    PrinterContext* pContext = pPage ? reinterpret_cast<PrinterContext*>(pPage->lParam) : nullptr;
    if (!IsValidContext(pContext))
        return nullptr;
    // Only a sound context is kept, so WindowContext on this window later gives null rather than a
    // bad pointer.
    SetWindowLongPtrW(hDlg, DWLP_USER, reinterpret_cast<LONG_PTR>(pContext));
    return pContext;
}

PrinterContext* AdoptDialogContext(HWND hDlg, LPARAM lParamInit, INT_PTR iRefused)
{
    PrinterContext* pContext = reinterpret_cast<PrinterContext*>(lParamInit);
    if (!IsValidContext(pContext)) {
        // The dialog ends at once with iRefused, and nothing is kept in the window.
        EndDialog(hDlg, iRefused);
        return nullptr;
    }
    SetWindowLongPtrW(hDlg, DWLP_USER, lParamInit);
    return pContext;
}

PrinterContext* WindowContext(HWND hWnd)
{
    PrinterContext* pContext = reinterpret_cast<PrinterContext*>(GetWindowLongPtrW(hWnd, DWLP_USER));
    return IsValidContext(pContext) ? pContext : nullptr;
}

size_t DeclaredRecordSize(const void* pRecord)
{
    if (!pRecord)
        return 0;
    const JobSettingsPublic* pdm = static_cast<const JobSettingsPublic*>(pRecord);
    // Only the two size fields are read: dmSize 220 and dmDriverExtra 1000 give 1220 bytes.
    return size_t(pdm->dmSize) + pdm->dmDriverExtra;
}

PrinterDescription* AcquireDescription(HANDLE hPrinter, BOOL bUseCache)
{
    DRIVER_INFO_2W* pDriver = static_cast<DRIVER_INFO_2W*>(GetDriverInfoAlloc(hPrinter, 2));
    if (!pDriver)
        return nullptr;
    // The driver block only supplies the file name and is freed whether or not a description came
    // of it.
    PrinterDescription* pDesc = pDriver->pDataFile ? AcquireDriverDescription(pDriver->pDataFile, bUseCache) : nullptr;
    GlobalFree(pDriver);
    return pDesc;
}

void ReleaseDescription(PrinterDescription* pDesc)
{
    if (!pDesc)
        return;
    EnterCriticalSection(&g_csModule);
    // The cached block is never freed here: its count drops, never below zero, and it stays cached
    // for the next acquire of the same file.
    if (pDesc == g_pCachedDescription) {
        if (g_cCachedRefs > 0)
            --g_cCachedRefs;
        pDesc = nullptr;
    }
    LeaveCriticalSection(&g_csModule);
    // Private blocks are freed outside the lock.
    if (pDesc)
        FreeDescription(pDesc);
}

wchar_t* GetHelpFilePath(HANDLE hPrinter, HANDLE hHeap)
{
    DRIVER_INFO_3W* pDriver = static_cast<DRIVER_INFO_3W*>(GetDriverInfoAlloc(hPrinter, 3));
    wchar_t* pszPath = HelpFileOfDriver(pDriver, hHeap);
    if (pDriver)
        GlobalFree(pDriver);
    return pszPath;
}

PrinterContext* OpenPrinterContext(HANDLE hPrinter, const void* pCallerRecord)
{
    // Everything the context owns lives on this heap, so one HeapDestroy undoes it all.
    HANDLE hHeap = HeapCreate(0, kInitialHeapSize, 0);
    if (!hHeap)
        return nullptr;
    PrinterContext* pContext =
        static_cast<PrinterContext*>(HeapAlloc(hHeap, HEAP_ZERO_MEMORY, sizeof(PrinterContext)));
    if (!pContext) {
        HeapDestroy(hHeap);
        return nullptr;
    }
    // Both self pointers are set together, so IsValidContext accepts the context from here on.
    pContext->pSelf = pContext;
    pContext->pSelfEnd = pContext;
    pContext->hPrinter = hPrinter;
    pContext->hHeap = hHeap;
    pContext->hResModule = g_hResModule;

    // One driver query (level 3 holds level 2's data file) serves the
    // description and, further down, the help file and the quick-setup step.
    DRIVER_INFO_3W* pDriver = static_cast<DRIVER_INFO_3W*>(GetDriverInfoAlloc(hPrinter, 3));
    if (!pDriver)
        return FailOpen(pContext, nullptr);
    if (pDriver->pDataFile)
        pContext->pDescription = AcquireDriverDescription(pDriver->pDataFile, TRUE);
    if (!pContext->pDescription) {
        GlobalFree(pDriver);
        return FailOpen(pContext, nullptr);
    }
    const PrinterDescription* pDesc = pContext->pDescription;

    // Runs before ReadPrinterFacts, so pInfo->pDevMode below is read after any rewrite.
    pContext->bStoredDefaultRewritten = RefreshStoredDefault(hPrinter, pDesc);

    PrinterFacts facts;
    if (!ReadPrinterFacts(hPrinter, &facts)) {
        GlobalFree(pDriver);
        return FailOpen(pContext, nullptr);
    }
    const PRINTER_INFO_2W* pInfo = facts.pInfo;
    // A missing driver name becomes an empty string, so pDriverName is non-null in every open
    // context.
    pContext->pDriverName = HeapDupWide(pInfo->pDriverName ? pInfo->pDriverName : L"", hHeap);
    if (!pContext->pDriverName) {
        GlobalFree(pDriver);
        return FailOpen(pContext, &facts);
    }
    CopyWideBounded(U16(pContext->szPortName), U16(pInfo->pPortName ? pInfo->pPortName : L""), CONTEXT_PORT_CHARS);
    pContext->pHelpFile = HelpFileOfDriver(pDriver, hHeap);
    pContext->bOwnPrintProcessor = facts.bOwnPrintProcessor;

    JobSettings* pJob = &pContext->jobSettings;
    BuildDefaultJobSettings(pJob, U16(pContext->pDriverName), pDesc, UseA4ByLocale(), hPrinter,
                            pContext->bOwnPrintProcessor);

    // Only a stored default of this driver's format is trusted; without one
    // the caller's record is not used either.
    const DEVMODEW* pStored = pInfo->pDevMode;
    // Merges stack: the stored default over the model defaults, then the caller's record over
    // both. The caller's record is skipped when the stored default was just rewritten, and also
    // whenever the stored one is missing or of another driver version.
    if (pStored && pStored->dmDriverVersion == g_build.wDriverVersion) {
        MergeJobSettings(pJob, pStored, DeclaredRecordSize(pStored), pDesc, hPrinter, pContext->bOwnPrintProcessor);
        if (!pContext->bStoredDefaultRewritten && pCallerRecord)
            MergeJobSettings(pJob, pCallerRecord, DeclaredRecordSize(pCallerRecord), pDesc, hPrinter,
                             pContext->bOwnPrintProcessor);
    }

    ReadInstalledOptions(hPrinter, &pJob->priv);
    // This step reads pInfo and pDriver->pDataFile, so the driver block and the facts are released
    // only after it.
    g_steps.pfnApplyQuickPrintValues(hPrinter, pJob, pInfo, pDesc, pDriver->pDataFile);
    GlobalFree(pDriver);
    DeriveRenderSettings(pJob);

    // Runs after DeriveRenderSettings, so the record ends without the processor features whatever
    // derivation set.
    if (!pContext->bOwnPrintProcessor)
        DropProcessorFeatures(pJob);
    else if (pJob->priv.renderBlock.watermark.lWatermarkFlags & WM_ON)
        g_steps.pfnRefreshWatermarkForJob(pContext);

    ReleasePrinterFacts(&facts);

    PaperMetrics metrics;
    GetPaperMetrics(hPrinter, pJob, &metrics, pDesc);
    AddDescriptionForms(hPrinter, pDesc);

    // A name field is filled only when its query succeeds; 33 and 64 are the bounds handed to the
    // copy.
    CopyQueriedName(QueryComputerName, pJob->priv.szComputerName, 33);
    CopyQueriedName(QueryUserName, pJob->priv.renderBlock.szLogonUser, 64);

    DWORD cbRead = 0;
    void* pRead = ReadDeviceSettings(hPrinter, pDesc, &cbRead);
    // The facts are released already, so FailOpen gets null; it still releases the description and
    // destroys the heap.
    if (!pRead)
        return FailOpen(pContext, nullptr);
    CopyDeviceSettings(&pContext->deviceSettings, pRead, cbRead);
    GlobalFree(pRead);
    return pContext;
}

BOOL ReadPrinterFacts(HANDLE hPrinter, PrinterFacts* pFacts)
{
    pFacts->pInfo = static_cast<PRINTER_INFO_2W*>(GetPrinterInfoAlloc(hPrinter, 2));
    // A null pInfo yields FALSE here as well, so a failed read leaves nothing to release.
    pFacts->bOwnPrintProcessor = JobsUseOwnPrintProcessor(pFacts->pInfo);
    return pFacts->pInfo != nullptr;
}

void ReleasePrinterFacts(PrinterFacts* pFacts)
{
    if (pFacts->pInfo)
        GlobalFree(pFacts->pInfo);
    pFacts->pInfo = nullptr;
    pFacts->bOwnPrintProcessor = FALSE;
}

BOOL OpenJobRequest(JobRequest* pReq, HANDLE hPrinter, const wchar_t* pszModel, const void* pCallerRecord,
                    DWORD dwFlags)
{
    // Zeroed first, so every member is null on an early failure and CloseJobRequest can always
    // run.
    std::memset(pReq, 0, sizeof(*pReq));
    pReq->iMerged = 1;
    DRIVER_INFO_2W* pDriver = static_cast<DRIVER_INFO_2W*>(GetDriverInfoAlloc(hPrinter, 2));
    if (pDriver && pDriver->pDataFile) {
        // A fresh load stays the request's own and never replaces the shared one.
        if (dwFlags & JOBREQ_FRESH_DESCRIPTION) {
            // A fresh load bypasses the cache and its count, and CloseJobRequest frees it
            // directly.
            pReq->pDescription = LoadDescription(U16(pDriver->pDataFile));
            pReq->bLoadedDescription = TRUE;
        } else {
            pReq->pDescription = AcquireDriverDescription(pDriver->pDataFile, TRUE);
        }
    }
    pReq->pJob = static_cast<JobSettings*>(GlobalAlloc(GPTR, sizeof(JobSettings)));
    // A failure here is not fatal: the facts stay zero and bOwn is FALSE.
    if (dwFlags & JOBREQ_FACTS)
        ReadPrinterFacts(hPrinter, &pReq->facts);

    BOOL bReady = pReq->pDescription && pReq->pJob;
    if (bReady) {
        // With JOBREQ_DRIVER_MODEL the name comes from the driver block, which exists whenever
        // bReady holds, since the description needs it.
        const wchar_t* pszName = (dwFlags & JOBREQ_DRIVER_MODEL) ? pDriver->pName : pszModel;
        BOOL bOwn = pReq->facts.bOwnPrintProcessor;
        BuildDefaultJobSettings(pReq->pJob, pszName ? U16(pszName) : nullptr, pReq->pDescription, UseA4ByLocale(),
                                hPrinter, bOwn);
        // Without JOBREQ_MERGE, iMerged stays 1.
        if (dwFlags & JOBREQ_MERGE)
            pReq->iMerged = MergeJobSettings(pReq->pJob, pCallerRecord, DeclaredRecordSize(pCallerRecord),
                                             pReq->pDescription, hPrinter, bOwn);
    }
    if (pDriver)
        GlobalFree(pDriver);
    return bReady;
}

void CloseJobRequest(JobRequest* pReq)
{
    if (pReq->pJob)
        GlobalFree(pReq->pJob);
    if (pReq->pDescription) {
        // The description goes back the way it came: freed when loaded for this request, otherwise
        // one count off the shared block.
        if (pReq->bLoadedDescription)
            FreeDescription(pReq->pDescription);
        else
            ReleaseDescription(pReq->pDescription);
    }
    ReleasePrinterFacts(&pReq->facts);
    // Zeroing makes a second close do nothing.
    std::memset(pReq, 0, sizeof(*pReq));
}

void ClosePrinterContext(PrinterContext* pContext)
{
    if (!IsValidContext(pContext))
        return;
    // Released before HeapDestroy, because the context itself lives on that heap; pContext must
    // not be used after this call.
    ReleaseDescription(pContext->pDescription);
    HeapDestroy(pContext->hHeap);
}

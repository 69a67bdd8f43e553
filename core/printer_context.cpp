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

namespace {

const DWORD kInitialHeapSize = 8192;
const DWORD kNameQueryChars = 257;

BOOL IsFilePort(const wchar_t* pszPort)
{
    return lstrcmpiW(pszPort, L"FILE:") == 0 || lstrcmpiW(pszPort, L"FILE") == 0;
}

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

void CopyQueriedName(BOOL(WINAPI* pfnQuery)(LPWSTR, LPDWORD), char16_t* pDst, size_t cchField)
{
    wchar_t szName[kNameQueryChars];
    DWORD cch = kNameQueryChars;
    if (pfnQuery(szName, &cch)) {
        szName[kNameQueryChars - 1] = 0;
        CopyWideBounded(pDst, U16(szName), cchField);
    }
}

BOOL WINAPI QueryComputerName(LPWSTR psz, LPDWORD pcch) { return GetComputerNameW(psz, pcch); }
BOOL WINAPI QueryUserName(LPWSTR psz, LPDWORD pcch) { return GetUserNameW(psz, pcch); }

// Fails the opening: gives back what was acquired so far.
PrinterContext* FailOpen(PrinterContext* pContext, void* pInfo)
{
    if (pInfo)
        GlobalFree(pInfo);
    if (pContext->pDescription)
        ReleaseDescription(pContext->pDescription);
    HeapDestroy(pContext->hHeap);
    return nullptr;
}

}  // namespace

BOOL IsValidContext(const PrinterContext* pContext)
{
    return pContext && pContext->pSelf == pContext && pContext->pSelfEnd == pContext;
}

size_t DeclaredRecordSize(const void* pRecord)
{
    if (!pRecord)
        return 0;
    const JobSettingsPublic* pdm = static_cast<const JobSettingsPublic*>(pRecord);
    return size_t(pdm->dmSize) + pdm->dmDriverExtra;
}

PrinterDescription* AcquireDescription(HANDLE hPrinter, BOOL bUseCache)
{
    DRIVER_INFO_2W* pDriver = static_cast<DRIVER_INFO_2W*>(GetDriverInfoAlloc(hPrinter, 2));
    if (!pDriver)
        return nullptr;
    if (!pDriver->pDataFile) {
        GlobalFree(pDriver);
        return nullptr;
    }

    PrinterDescription* pDesc = nullptr;
    EnterCriticalSection(&g_csModule);
    const char16_t* pszCachedFile =
        g_pCachedDescription ? BpdWStr(g_pCachedDescription, g_pCachedDescription->pFileName) : nullptr;
    if (bUseCache && pszCachedFile && lstrcmpiW(PlatW(pszCachedFile), pDriver->pDataFile) == 0) {
        ++g_cCachedRefs;
        pDesc = g_pCachedDescription;
    } else {
        pDesc = LoadDescription(U16(pDriver->pDataFile));
        if (pDesc && g_cCachedRefs == 0) {
            if (g_pCachedDescription)
                FreeDescription(g_pCachedDescription);
            g_pCachedDescription = pDesc;
            g_cCachedRefs = 1;
        }
    }
    LeaveCriticalSection(&g_csModule);
    GlobalFree(pDriver);
    return pDesc;
}

void ReleaseDescription(PrinterDescription* pDesc)
{
    if (!pDesc)
        return;
    EnterCriticalSection(&g_csModule);
    if (pDesc == g_pCachedDescription) {
        if (g_cCachedRefs > 0)
            --g_cCachedRefs;
        pDesc = nullptr;
    }
    LeaveCriticalSection(&g_csModule);
    if (pDesc)
        FreeDescription(pDesc);
}

wchar_t* GetHelpFilePath(HANDLE hPrinter, HANDLE hHeap)
{
    DRIVER_INFO_3W* pDriver = static_cast<DRIVER_INFO_3W*>(GetDriverInfoAlloc(hPrinter, 3));
    if (pDriver) {
        wchar_t* pszCopy = nullptr;
        if (pDriver->pHelpFile && pDriver->pHelpFile[0])
            pszCopy = HeapDupWide(pDriver->pHelpFile, hHeap);
        GlobalFree(pDriver);
        if (pszCopy)
            return pszCopy;
    }

    static const wchar_t kHelpName[] = L"\\pscript.hlp";  // 26 bytes with its terminator
    DWORD cbNeeded = 0;
    if (g_spooler.pfnGetPrinterDriverDirectory(nullptr, nullptr, 1, nullptr, 0, &cbNeeded) ||
        GetLastError() != ERROR_INSUFFICIENT_BUFFER)
        return nullptr;
    DWORD cbBuffer = cbNeeded + sizeof(kHelpName);
    wchar_t* pszPath = static_cast<wchar_t*>(HeapAlloc(hHeap, HEAP_ZERO_MEMORY, cbBuffer));
    if (!pszPath)
        return nullptr;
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

PrinterContext* OpenPrinterContext(HANDLE hPrinter, const void* pCallerRecord)
{
    HANDLE hHeap = HeapCreate(0, kInitialHeapSize, 0);
    if (!hHeap)
        return nullptr;
    PrinterContext* pContext =
        static_cast<PrinterContext*>(HeapAlloc(hHeap, HEAP_ZERO_MEMORY, sizeof(PrinterContext)));
    if (!pContext) {
        HeapDestroy(hHeap);
        return nullptr;
    }
    pContext->pSelf = pContext;
    pContext->pSelfEnd = pContext;
    pContext->hPrinter = hPrinter;
    pContext->hHeap = hHeap;
    pContext->hResModule = g_hResModule;

    pContext->pDescription = AcquireDescription(hPrinter, TRUE);
    if (!pContext->pDescription)
        return FailOpen(pContext, nullptr);
    const PrinterDescription* pDesc = pContext->pDescription;

    pContext->bStoredDefaultRewritten = RefreshStoredDefault(hPrinter, pDesc);

    PRINTER_INFO_2W* pInfo = static_cast<PRINTER_INFO_2W*>(GetPrinterInfoAlloc(hPrinter, 2));
    if (!pInfo)
        return FailOpen(pContext, nullptr);
    pContext->pDriverName = HeapDupWide(pInfo->pDriverName ? pInfo->pDriverName : L"", hHeap);
    if (!pContext->pDriverName)
        return FailOpen(pContext, pInfo);
    CopyWideBounded(U16(pContext->szPortName), U16(pInfo->pPortName ? pInfo->pPortName : L""), CONTEXT_PORT_CHARS);
    pContext->pHelpFile = GetHelpFilePath(hPrinter, hHeap);

    pContext->bOwnPrintProcessor =
        pInfo->pPrintProcessor && lstrcmpiW(pInfo->pPrintProcessor, OWN_PRINT_PROCESSOR) == 0;
    if (IsFilePort(pContext->szPortName))
        pContext->bOwnPrintProcessor = FALSE;

    JobSettings* pJob = &pContext->jobSettings;
    BuildDefaultJobSettings(pJob, U16(pContext->pDriverName), pDesc, UseA4ByLocale(), hPrinter,
                            pContext->bOwnPrintProcessor);

    // Only a stored default of this driver's format is trusted; without one
    // the caller's record is not used either.
    const DEVMODEW* pStored = pInfo->pDevMode;
    if (pStored && pStored->dmDriverVersion == g_build.wDriverVersion) {
        MergeJobSettings(pJob, pStored, DeclaredRecordSize(pStored), pDesc, hPrinter, pContext->bOwnPrintProcessor);
        if (!pContext->bStoredDefaultRewritten && pCallerRecord)
            MergeJobSettings(pJob, pCallerRecord, DeclaredRecordSize(pCallerRecord), pDesc, hPrinter,
                             pContext->bOwnPrintProcessor);
    }

    ReadInstalledOptions(hPrinter, &pJob->priv);
    g_steps.pfnApplyQuickPrintValues(pJob, pInfo);
    DeriveRenderSettings(pJob);

    if (!pContext->bOwnPrintProcessor)
        DropProcessorFeatures(pJob);
    else if (pJob->priv.renderBlock.watermark.lWatermarkFlags & WM_ON)
        g_steps.pfnRefreshWatermarkForJob(pContext);

    GlobalFree(pInfo);

    PaperMetrics metrics;
    GetPaperMetrics(hPrinter, pJob, &metrics, pDesc);
    AddDescriptionForms(hPrinter, pDesc);

    CopyQueriedName(QueryComputerName, pJob->priv.szComputerName, 33);
    CopyQueriedName(QueryUserName, pJob->priv.renderBlock.szLogonUser, 64);

    DWORD cbRead = 0;
    void* pRead = ReadDeviceSettings(hPrinter, pDesc, &cbRead);
    if (!pRead)
        return FailOpen(pContext, nullptr);
    CopyDeviceSettings(&pContext->deviceSettings, pRead, cbRead);
    GlobalFree(pRead);
    return pContext;
}

void ClosePrinterContext(PrinterContext* pContext)
{
    if (!IsValidContext(pContext))
        return;
    ReleaseDescription(pContext->pDescription);
    HeapDestroy(pContext->hHeap);
}

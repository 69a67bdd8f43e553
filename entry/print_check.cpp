// DevQueryPrintEx: whether a job's record can print on the printer as it is
// set up, and if not, why (a reason text in the caller's buffer).
#include "core/module.h"
#include "core/platform.h"
#include "core/printer_context.h"
#include "core/spooler_query.h"
#include "entry/spooler_entry.h"
#include "ppd/lookups.h"
#include "res/resource.h"
#include "settings/device_settings.h"
#include "settings/job_description.h"
#include "settings/paper_metrics.h"
#include "settings/tray_form_table.h"

#include <cstdarg>
#include <cstdio>
#include <cwchar>

namespace {

const int kResourceStringChars = 256;  // 255 and a terminator
const int kTrayFormatChars = 64;       // 63 and a terminator

// Appends to the caller's buffer within its capacity and counts every
// character, written or not.
struct ReasonWriter {
    // Capacity in characters, terminator included.
    wchar_t* pszBuf;
    DWORD cchBuf;
    // Every character produced, so the caller learns the size it needs.
    DWORD cchTotal;
    // Characters stored; at most cchBuf - 1, which leaves the terminator's slot.
    DWORD cchWritten;
};

void Put(ReasonWriter* pW, wchar_t ch)
{
    // With a null buffer or zero capacity nothing is stored, yet every character is still counted;
    // with cchBuf 4 only the first three are stored.
    if (pW->pszBuf && pW->cchBuf > 0 && pW->cchWritten < pW->cchBuf - 1)
        pW->pszBuf[pW->cchWritten++] = ch;
    ++pW->cchTotal;
}

void PutText(ReasonWriter* pW, const wchar_t* psz)
{
    for (; *psz; ++psz)
        Put(pW, *psz);
}

void Refuse(DevQueryPrintInfo* pInfo, UINT uReason)
{
    // Each refusal formats from the start of the caller's buffer, replacing any earlier text.
    FormatReason(g_hModule, pInfo->pszErrorStr, pInfo->cchErrorStr, &pInfo->cchNeeded, L"%!", uReason);
}

void RefuseTray(DevQueryPrintInfo* pInfo, const char16_t* pszForm)
{
    wchar_t szFormat[kTrayFormatChars] = {};
    // Without the resource the reason is the form name alone; a second %s in a loaded format
    // receives the empty string.
    if (LoadStringW(g_hModule, IDS_REASON_TRAY_FORMAT, szFormat, kTrayFormatChars) <= 0)
        lstrcpyW(szFormat, L"%s");
    FormatReason(g_hModule, pInfo->pszErrorStr, pInfo->cchErrorStr, &pInfo->cchNeeded, szFormat, PlatW(pszForm),
                 L"");
}

BOOL PageSizeTakes(const PrinterDescription* pDesc, const PaperMetrics& metrics, BOOL bUserKind)
{
    // Only whether the description has paper for the form matters; the position found is not used.
    int iPos = -1;
    return FindPaperForForm(pDesc, metrics.pszName, bUserKind, &iPos);
}

// Some tray of the form-to-tray table holds the form; a missing table
// holds every form.
BOOL TrayHoldsForm(HANDLE hPrinter, const char16_t* pszForm)
{
    TrayFormTable table;
    if (!ReadTrayFormTable(hPrinter, &table))
        return TRUE;
    BOOL bFound = FALSE;
    const BYTE* pEntry = table.pEntries;
    for (;;) {
        TrayFormEntry entry;
        const BYTE* pNext = NextTrayFormEntry(pEntry, table.pEnd, &entry);
        // An entry that does not advance the pointer ends the walk.
        if (pNext == pEntry)
            break;
        // Form names compare without case; entries without a form are passed over.
        if (entry.pszForm && lstrcmpiW(PlatW(entry.pszForm), PlatW(pszForm)) == 0) {
            bFound = TRUE;
            break;
        }
        pEntry = pNext;
    }
    ReleaseTrayFormTable(&table);
    return bFound;
}

// The stored default's paper, or 0 when it cannot be read.
int16_t StoredPaperSize(HANDLE hPrinter)
{
    PRINTER_INFO_2W* pInfo = static_cast<PRINTER_INFO_2W*>(GetPrinterInfoAlloc(hPrinter, 2));
    if (!pInfo)
        return 0;
    // A printer without a stored default record yields 0, which skips the comparison in
    // CheckPaper.
    int16_t sPaper = pInfo->pDevMode ? pInfo->pDevMode->dmPaperSize : 0;
    GlobalFree(pInfo);
    return sPaper;
}

// The job record's own paper; the merged one when the record is too short
// to hold the member.
int16_t JobPaperSize(const DevQueryPrintInfo* pInfo, const JobSettings* pJob)
{
    // The caller's member counts only when its declared size covers all of dmPaperSize.
    if (DeclaredRecordSize(pInfo->pDevMode) >= offsetof(JobSettingsPublic, dmPaperSize) + sizeof(int16_t))
        return pInfo->pDevMode->dmPaperSize;
    return pJob->dm.dmPaperSize;
}

// Paper and source of the job. 0 when they fit, else the reason (the tray
// message is written here).
BOOL CheckPaper(DevQueryPrintInfo* pInfo, JobSettings* pJob, const PrinterDescription* pDesc)
{
    HANDLE hPrinter = pInfo->hPrinter;
    PaperMetrics metrics;
    // User sizes and known sizes each take their own path; any other result refuses, and only a
    // known size reaches the source checks.
    int iResult = GetPaperMetrics(hPrinter, pJob, &metrics, pDesc);
    if (iResult == PAPERMETRICS_USER) {
        if (PageSizeTakes(pDesc, metrics, TRUE))
            return TRUE;
        Refuse(pInfo, IDS_REASON_USER_SIZE);
        return FALSE;
    }
    if (iResult != PAPERMETRICS_FOUND) {
        Refuse(pInfo, IDS_REASON_PAPER_UNKNOWN);
        return FALSE;
    }

    BOOL bTrayTest = TRUE;
    if (pJob->dm.dmFields & DM_DEFAULTSOURCE) {
        int16_t sSource = pJob->dm.dmDefaultSource;
        // Manual feed needs only paper the description has; the tray table is not consulted.
        if (sSource == DMBIN_MANUAL || sSource == DMBIN_ENVMANUAL) {
            if (PageSizeTakes(pDesc, metrics, FALSE))
                return TRUE;
            Refuse(pInfo, IDS_REASON_MANUAL_FEED_SIZE);
            return FALSE;
        }
        // A named tray other than the form source must agree with the stored default's paper; an
        // unreadable default lets it pass.
        if (sSource != DMBIN_FORMSOURCE) {
            bTrayTest = FALSE;
            int16_t sStored = StoredPaperSize(hPrinter);
            if (sStored != 0 && JobPaperSize(pInfo, pJob) != sStored) {
                RefuseTray(pInfo, metrics.pszName);
                return FALSE;
            }
        }
    }
    // The form source, or no source field at all, leaves the decision to the form-to-tray table.
    if (bTrayTest && !TrayHoldsForm(hPrinter, metrics.pszName)) {
        RefuseTray(pInfo, metrics.pszName);
        return FALSE;
    }
    return TRUE;
}

BOOL CheckInstalledOptions(DevQueryPrintInfo* pInfo, JobSettings* pJob, const PrinterDescription* pDesc)
{
    DWORD cbRead = 0;
    void* pRead = ReadDeviceSettings(pInfo->hPrinter, pDesc, &cbRead);
    // Unreadable device settings constrain nothing, so the job passes.
    if (!pRead)
        return TRUE;
    DeviceSettings settings;
    CopyDeviceSettings(&settings, pRead, cbRead);
    GlobalFree(pRead);

    // Selections are brought in line with the public fields flagged in dmFields before they are
    // checked.
    SyncFeatureSelections(pJob, pJob->dm.dmFields, pDesc);
    DWORD cFeatures = pDesc->wDocFeatureCount;
    // Bounded by both the description's feature count and the selection array.
    for (DWORD i = 0; i < cFeatures && i < MAX_SELECTIONS; ++i) {
        BYTE bSel = pJob->priv.bFeatureSel[i];
        if (bSel == OPTION_NONE)
            continue;
        // Only the installed options refuse a job; a conflict between the
        // job's own selections is the application's business.
        if (CheckInstalledConstraints(pDesc, settings.aOptions, int(i), bSel)) {
            Refuse(pInfo, IDS_REASON_OPTION_CONFLICT);
            return FALSE;
        }
    }
    return TRUE;
}

}  // namespace

// Directives: %! loads a string resource, %s inserts a string (a null gives a space), %c a
// character, and %X, %x, %u, %d a 32-bit number; any other character after % is written as is, so
// %% gives %. Returns the characters stored, while *pcchNeeded counts every character plus the
// terminator: "Paper" into 4 characters stores "Pap", returns 3 and needs 6.
int FormatReason(HMODULE hModule, wchar_t* pszBuf, DWORD cchBuf, DWORD* pcchNeeded, const wchar_t* pszFormat, ...)
{
    ReasonWriter w = {pszBuf, cchBuf, 0, 0};
    va_list args;
    va_start(args, pszFormat);
    for (const wchar_t* p = pszFormat; p && *p; ++p) {
        if (*p != L'%') {
            Put(&w, *p);
            continue;
        }
        // A % ending the format is dropped.
        if (!p[1])
            break;
        wchar_t chDirective = *++p;
        switch (chDirective) {
        case L'!': {
            UINT uId = va_arg(args, UINT);
            wchar_t szText[kResourceStringChars] = {};
            LoadStringW(hModule, uId, szText, kResourceStringChars);
            PutText(&w, szText);
            break;
        }
        case L's': {
            const wchar_t* pszArg = va_arg(args, const wchar_t*);
            PutText(&w, pszArg ? pszArg : L" ");
            break;
        }
        case L'c':
            Put(&w, static_cast<wchar_t>(va_arg(args, int)));
            break;
        case L'X':
        case L'x':
        case L'u':
        case L'd': {
            DWORD dwValue = va_arg(args, DWORD);
            wchar_t szNumber[16];
            const wchar_t* pszSpec = chDirective == L'X' ? L"%lX"
                                     : chDirective == L'x' ? L"%lx"
                                     : chDirective == L'u' ? L"%lu"
                                                           : L"%ld";
            // %d reads the bits as signed, so 0xFFFFFFFF prints -1.
            if (chDirective == L'd')
                std::swprintf(szNumber, 16, pszSpec, static_cast<long>(static_cast<LONG>(dwValue)));
            else
                std::swprintf(szNumber, 16, pszSpec, static_cast<unsigned long>(dwValue));
            PutText(&w, szNumber);
            break;
        }
        default:
            Put(&w, chDirective);
            break;
        }
    }
    va_end(args);
    // cchWritten is at most cchBuf - 1, so the terminator always fits.
    if (pszBuf && cchBuf > 0)
        pszBuf[w.cchWritten] = 0;
    if (pcchNeeded)
        *pcchNeeded = w.cchTotal + 1;
    return static_cast<int>(w.cchWritten);
}

extern "C" BOOL WINAPI DevQueryPrintEx(DevQueryPrintInfo* pInfo)
{
    // Without a record there is nothing to check and the job passes.
    if (!pInfo || !pInfo->pDevMode)
        return TRUE;
    JobRequest req;
    OpenJobRequest(&req, pInfo->hPrinter, nullptr, pInfo->pDevMode, JOBREQ_MERGE);
    BOOL bPasses = FALSE;
    // Each failure to build the merged job refuses with its own reason; the paper check runs first
    // and a refusal there skips the options check, so only one reason is written.
    if (!req.pJob)
        Refuse(pInfo, IDS_REASON_MEMORY);
    else if (!req.pDescription)
        Refuse(pInfo, IDS_REASON_DESCRIPTION);
    else if (!req.iMerged)
        Refuse(pInfo, IDS_REASON_SETTINGS);
    else
        bPasses = CheckPaper(pInfo, req.pJob, req.pDescription) &&
                  CheckInstalledOptions(pInfo, req.pJob, req.pDescription);
    // Closed on every path, refusals included.
    CloseJobRequest(&req);
    return bPasses;
}

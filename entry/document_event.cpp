#include "entry/document_event.h"

#include <winspool.h>
#include <winddiui.h>

#include <cstring>
#include <cwchar>

#include "core/spooler.h"
#include "core/spooler_query.h"
#include "core/util.h"
#include "entry/idle_history.h"
#include "entry/macro_register.h"
#include "entry/named_lock.h"
#include "settings/job_settings.h"

void(WINAPI* g_pfnDocEventLocalTime)(LPSYSTEMTIME pTime) = ::GetLocalTime;

namespace {

const wchar_t kIdleValue[] = L"JIT";
const int kMaxNameBytes = 128;  // port and server names, 8-bit, with terminator
const wchar_t kIdleLockStem[] = L"PrinterIdleHistory ";

enum ReadResult { READ_FAILED, READ_MISSING, READ_DONE };

// Reads "JIT" into a global block (*ppData, *pcb).
ReadResult ReadIdleTable(HANDLE hPrinter, BYTE** ppData, DWORD* pcb)
{
    *ppData = nullptr;
    *pcb = 0;
    // The value may grow between the size query and the read (another
    // machine's application); a few attempts settle it.
    for (int iAttempt = 0; iAttempt < 3; ++iAttempt) {
        DWORD dwType = 0, cbNeeded = 0;
        DWORD dwErr = g_spooler.pfnGetPrinterData(hPrinter, const_cast<wchar_t*>(kIdleValue), &dwType, nullptr, 0,
                                                  &cbNeeded);
        if (dwErr == ERROR_FILE_NOT_FOUND)
            return READ_MISSING;
        if (dwErr == ERROR_SUCCESS && cbNeeded == 0)
            return READ_DONE;  // an empty value: a damaged table
        if (dwErr != ERROR_MORE_DATA && dwErr != ERROR_INSUFFICIENT_BUFFER && dwErr != ERROR_SUCCESS)
            return READ_FAILED;
        BYTE* pData = static_cast<BYTE*>(GlobalAlloc(GPTR, cbNeeded));
        if (!pData)
            return READ_FAILED;
        DWORD cbRead = 0;
        dwErr = g_spooler.pfnGetPrinterData(hPrinter, const_cast<wchar_t*>(kIdleValue), &dwType, pData, cbNeeded,
                                            &cbRead);
        if (dwErr == ERROR_SUCCESS) {
            *ppData = pData;
            *pcb = cbRead <= cbNeeded ? cbRead : cbNeeded;
            return READ_DONE;
        }
        GlobalFree(pData);
        if (dwErr != ERROR_MORE_DATA && dwErr != ERROR_INSUFFICIENT_BUFFER)
            return READ_FAILED;
    }
    return READ_FAILED;
}

// Writes "JIT" through a handle of its own with full access: the event's
// handle may lack the right. A write the user may not make is lost.
void WriteIdleTable(const wchar_t* pszPrinter, const BYTE* pData, DWORD cb)
{
    PRINTER_DEFAULTSW defaults = {const_cast<wchar_t*>(L"RAW"), nullptr, PRINTER_ALL_ACCESS};
    HANDLE hWrite = nullptr;
    if (!g_spooler.pfnOpenPrinter(const_cast<wchar_t*>(pszPrinter), &hWrite, &defaults))
        return;
    g_spooler.pfnSetPrinterData(hWrite, const_cast<wchar_t*>(kIdleValue), REG_BINARY, const_cast<BYTE*>(pData), cb);
    g_spooler.pfnClosePrinter(hWrite);
}

IdleTime LocalTimeNow()
{
    SYSTEMTIME st = {};
    g_pfnDocEventLocalTime(&st);
    IdleTime t;
    static_assert(sizeof(t) == sizeof(st), "IdleTime mirrors SYSTEMTIME");
    memcpy(&t, &st, sizeof(t));
    return t;
}

// The private part of a caller's record when it carries our signature and
// every member the events use; copied out, since the caller's record need
// not be aligned.
BOOL ReadPrivatePart(const DEVMODEW* pdm, PrivateJobSettings* pPriv, BYTE** ppCallerPriv)
{
    if (!pdm || pdm->dmSize < JS_MIN_HEADER || pdm->dmDriverExtra < DocumentEventPrivateBytes())
        return FALSE;
    BYTE* pCaller = const_cast<BYTE*>(reinterpret_cast<const BYTE*>(pdm)) + pdm->dmSize;
    memset(pPriv, 0, sizeof(*pPriv));
    memcpy(pPriv, pCaller, DocumentEventPrivateBytes());
    if (pPriv->dwSignature != JS_PRIVATE_SIGNATURE)
        return FALSE;
    *ppCallerPriv = pCaller;
    return TRUE;
}

void CreateDcPre(HANDLE hPrinter, ULONG cbIn, PVOID pvIn, ULONG cbOut, PVOID pvOut)
{
    if (!pvIn || cbIn < sizeof(DOCEVENT_CREATEDCPRE))
        return;
    DEVMODEW* pdm = static_cast<DOCEVENT_CREATEDCPRE*>(pvIn)->pdm;
    static_assert(sizeof(PrivateJobSettings) == JS_PRIVATE_SIZE, "");
    PrivateJobSettings priv;
    BYTE* pCallerPriv = nullptr;
    if (!ReadPrivatePart(pdm, &priv, &pCallerPriv))
        return;
    if (priv.sSleepMode == 0) {
        UpdateIdleHistory(hPrinter, &priv, FALSE);
        memcpy(pCallerPriv + offsetof(PrivateJobSettings, wSleepHint), &priv.wSleepHint, sizeof(priv.wSleepHint));
        memcpy(pCallerPriv + offsetof(PrivateJobSettings, lIdleSeconds), &priv.lIdleSeconds,
               sizeof(priv.lIdleSeconds));
        if (pvOut && cbOut >= sizeof(DEVMODEW*))
            *static_cast<DEVMODEW**>(pvOut) = pdm;
    }
    RegisterMacro(&priv);
}

}  // namespace

size_t DocumentEventPrivateBytes()
{
    return offsetof(PrivateJobSettings, szMacroName) + sizeof(PrivateJobSettings::szMacroName);
}

void UpdateIdleHistory(HANDLE hPrinter, PrivateJobSettings* pPriv, BOOL bAtEnd)
{
    PRINTER_INFO_2W* pInfo = static_cast<PRINTER_INFO_2W*>(GetPrinterInfoAlloc(hPrinter, 2));
    if (!pInfo)
        return;
    char szPort[kMaxNameBytes] = {}, szServer[kMaxNameBytes] = {};
    if (pInfo->pPortName)
        WideToAnsi(szPort, U16(pInfo->pPortName), kMaxNameBytes);
    if (pInfo->pServerName)
        WideToAnsi(szServer, U16(pInfo->pServerName), kMaxNameBytes);
    // A printer on another computer: its history is only read, for a record.
    if ((!pPriv && szServer[0]) || !pInfo->pPrinterName) {
        GlobalFree(pInfo);
        return;
    }

    HANDLE hLock = AcquireNamedLock(kIdleLockStem, pInfo->pPrinterName);
    BYTE* pOld = nullptr;
    DWORD cbOld = 0;
    ReadResult read = ReadIdleTable(hPrinter, &pOld, &cbOld);
    IdleOutcome outcome = {};
    if (read != READ_FAILED) {
        IdleJob job = {szPort, bAtEnd, pPriv != nullptr, LocalTimeNow()};
        BYTE* pNew = static_cast<BYTE*>(GlobalAlloc(GPTR, IdleTableRoom(cbOld)));
        if (pNew) {
            UpdateIdleTable(pOld, cbOld, read == READ_DONE, &job, pNew, &outcome);
            if (outcome.bWrite)
                WriteIdleTable(pInfo->pPrinterName, pNew, static_cast<DWORD>(outcome.cbTable));
            GlobalFree(pNew);
        }
    }
    if (pOld)
        GlobalFree(pOld);
    ReleaseNamedLock(hLock);

    if (pPriv) {
        // A history that cannot be read (or worked on) counts as none: the
        // caller's record must not carry another job's hint to the printer.
        if (outcome.bHint) {
            pPriv->wSleepHint = outcome.wHint;
            pPriv->lIdleSeconds = outcome.dwIdleSeconds;
        } else {
            pPriv->wSleepHint = SLEEP_HINT_FIRST_JOB;
            pPriv->lIdleSeconds = 0;
        }
        if (IsNetworkName(szPort) || IsNetworkName(szServer))
            pPriv->wSleepHint |= SLEEP_HINT_NETWORK;
        else
            pPriv->wSleepHint &= static_cast<WORD>(~SLEEP_HINT_NETWORK);
    }
    GlobalFree(pInfo);
}

extern "C" int WINAPI DrvDocumentEvent(HANDLE hPrinter, HDC hdc, int iEsc, ULONG cbIn, PVOID pvIn, ULONG cbOut,
                                       PVOID pvOut)
{
    // The high word carries flags (a spooled job); the event is the low word.
    switch (DOCUMENTEVENT_EVENT(iEsc)) {
    case DOCUMENTEVENT_CREATEDCPRE:
        CreateDcPre(hPrinter, cbIn, pvIn, cbOut, pvOut);
        break;
    case DOCUMENTEVENT_STARTDOC:
        UpdateIdleHistory(hPrinter, nullptr, FALSE);
        break;
    case DOCUMENTEVENT_ENDDOC:
        UpdateIdleHistory(hPrinter, nullptr, TRUE);
        break;
    default:
        break;
    }
    return DOCUMENTEVENT_SUCCESS;
}

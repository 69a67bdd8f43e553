// Printer set-up, client cache refresh and driver upgrade: the family's
// print processor is installed and selected, stored data is brought to the
// current layout and a few traces are left for the companion programs.
#include "core/build_config.h"
#include "core/context_steps.h"
#include "core/module.h"
#include "core/printer_context.h"
#include "core/spooler.h"
#include "core/spooler_query.h"
#include "core/util.h"
#include "entry/spooler_entry.h"
#include "res/resource.h"
#include "settings/device_settings.h"
#include "settings/tray_form_table.h"

#include <cstring>

namespace {

// A list that grows between the size query and the read is asked for again.
const int kProcessorListTries = 3;
// Buffer length, in characters and terminator included, for the spooler language code read from
// the resource module.
const int kLanguageChars = 16;
// Highest index k that LanguageSetOf tries, so eleven sets are compared, 0 through 10.
const int kMaxLanguageSets = 10;

// Signatures of the two spoolss exports that DrvPrinterEvent looks up by name at run time.
typedef HANDLE(WINAPI* PFN_REVERT_TO_SELF)();
typedef BOOL(WINAPI* PFN_IMPERSONATE_CLIENT)(HANDLE hToken);

// Opens the printer with PRINTER_ALL_ACCESS through the spooler table; the caller closes the
// handle with pfnClosePrinter.
BOOL OpenFullAccess(const wchar_t* pszName, HANDLE* phPrinter)
{
    PRINTER_DEFAULTSW access = {nullptr, nullptr, PRINTER_ALL_ACCESS};
    return g_spooler.pfnOpenPrinter(const_cast<wchar_t*>(pszName), phPrinter, &access);
}

// The language set whose name (string 40060 + 1000 x k) is the
// description's *DefaultLanguage; 0 when none is.
WORD LanguageSetOf(const PrinterDescription* pDesc)
{
    // A description without *DefaultLanguage maps to set 0.
    const char* pszLanguage = BpdStr(pDesc, pDesc->pDefaultLanguage);
    if (!pszLanguage)
        return 0;
    for (int k = 0; k <= kMaxLanguageSets; ++k) {
        wchar_t szName[64];
        // An id with no string is skipped, not treated as the end, so a gap does not hide later
        // sets. Example: if the name at IDS_DESCRIPTION_LANGUAGE + 2000 matches
        // case-insensitively, the result is 2; a match at k = 0 and no match at all both give 0.
        if (LoadStringW(g_hModule, IDS_DESCRIPTION_LANGUAGE + 1000 * k, szName, 64) <= 0)
            continue;
        char szAnsi[64];
        // The resource text is narrowed to ANSI so it can be compared with the description's
        // narrow string.
        WideToAnsi(szAnsi, U16(szName), sizeof(szAnsi));
        if (lstrcmpiA(szAnsi, pszLanguage) == 0)
            return static_cast<WORD>(k);
    }
    return 0;
}

// The print processor's language entry, in the section of the model's
// companion program.
void WriteLanguageEntry(HANDLE hPrinter)
{
    wchar_t szCode[kLanguageChars];
    // When the resource string is missing, code "1033" is written instead.
    if (LoadStringW(g_hResModule, IDS_SPOOLER_LANGUAGE, szCode, kLanguageChars) <= 0)
        lstrcpyW(szCode, L"1033");

    JobRequest req;
    if (OpenJobRequest(&req, hPrinter, nullptr, nullptr, JOBREQ_DRIVER_MODEL)) {
        const JobSettings* pJob = req.pJob;
        // Zero-filled with one spare character, so the copied name always ends in a terminator.
        wchar_t szSection[17] = {};
        // The section is the companion program's name up to its first dot, at most 16 characters:
        // "ABC.EXE" gives section "ABC". An empty name writes nothing.
        for (int i = 0; i < 16 && pJob->priv.szCompanionProgram[i] && pJob->priv.szCompanionProgram[i] != u'.'; ++i)
            szSection[i] = static_cast<wchar_t>(pJob->priv.szCompanionProgram[i]);
        if (szSection[0])
            WritePrivateProfileStringW(szSection, L"SplLang", szCode, L"QVPP2KA.INI");
    }
    CloseJobRequest(&req);
}

void DeleteProcessorKey()
{
    HKEY hKey = nullptr;
    // Without the parent key there is nothing to delete.
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\mervane", 0, KEY_ALL_ACCESS, &hKey) != ERROR_SUCCESS)
        return;
    RegDeleteKeyW(hKey, L"qsplproc");
    RegCloseKey(hKey);
}

// Where the quick-print monitor finds its help file: the driver directory's
// version subfolder.
void WriteHelpLocation()
{
    wchar_t szDir[MAX_PATH];
    DWORD cbNeeded = 0;
    // The size offered is three characters short of the buffer, which leaves room for the "\3"
    // suffix and a terminator.
    if (!g_spooler.pfnGetPrinterDriverDirectory(nullptr, nullptr, 1, reinterpret_cast<BYTE*>(szDir),
                                                sizeof(szDir) - 3 * sizeof(wchar_t), &cbNeeded))
        return;
    // Caps the path at MAX_PATH - 4 characters even if no terminator came back, so the two
    // appended characters and the terminator still fit.
    szDir[MAX_PATH - 4] = 0;
    lstrcatW(szDir, L"\\3");
    HKEY hKey = nullptr;
    DWORD dwDisposition = 0;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows\\Help", 0, const_cast<wchar_t*>(L"Folder"),
                        REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &hKey, &dwDisposition) != ERROR_SUCCESS)
        return;
    char szValueName[64];
    char szAnsiDir[MAX_PATH * 2];
    // The value name comes from the build configuration; both name and data are stored as ANSI,
    // and the data length counts the terminator.
    WideToAnsi(szValueName, g_build.szQuickMonitorHelp, sizeof(szValueName));
    WideToAnsi(szAnsiDir, U16(szDir), sizeof(szAnsiDir));
    RegSetValueExA(hKey, szValueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(szAnsiDir),
                   static_cast<DWORD>(lstrlenA(szAnsiDir) + 1));
    RegCloseKey(hKey);
}

// Returns a pointer into the same string: "\\server\Laser" gives "Laser", a name without a
// backslash comes back whole, and a trailing backslash gives an empty string.
const wchar_t* AfterLastBackslash(const wchar_t* psz)
{
    const wchar_t* pszName = psz;
    for (const wchar_t* p = psz; *p; ++p)
        if (*p == L'\\')
            pszName = p + 1;
    return pszName;
}

// The installed print processors at level 1, in a block of the size the
// spooler asks for; null when they cannot be listed.
BYTE* EnumProcessorsAlloc(DWORD* pcProcessors)
{
    *pcProcessors = 0;
    DWORD cbNeeded = 0;
    if (g_spooler.pfnEnumPrintProcessors(nullptr, nullptr, 1, nullptr, 0, &cbNeeded, pcProcessors)) {
        // Nothing to list; a block of its own keeps the caller's path single.
        *pcProcessors = 0;
        // The count is 0, so the zeroed entry is never read; GlobalFree releases it like a real
        // list.
        return static_cast<BYTE*>(GlobalAlloc(GPTR, sizeof(PRINTPROCESSOR_INFO_1W)));
    }
    // The size query fails, saying how much room the list takes.
    for (int iTry = 0; iTry < kProcessorListTries; ++iTry) {
        // A failed call that reports no size is a real error, not a buffer that is too small.
        if (cbNeeded == 0)
            return nullptr;
        DWORD cbList = cbNeeded;
        BYTE* pList = static_cast<BYTE*>(GlobalAlloc(GPTR, cbList));
        if (!pList)
            return nullptr;
        // A failed read updates cbNeeded to the list's new size, which the next try allocates;
        // after three failed tries the result is null.
        if (g_spooler.pfnEnumPrintProcessors(nullptr, nullptr, 1, pList, cbList, &cbNeeded, pcProcessors))
            return pList;
        *pcProcessors = 0;
        GlobalFree(pList);
    }
    return nullptr;
}

}  // namespace

BOOL InstallPrintProcessor(HANDLE hPrinter)
{
    DWORD cProcessors = 0;
    BYTE* pList = EnumProcessorsAlloc(&cProcessors);
    if (!pList)
        return FALSE;
    BOOL bInstalled = FALSE;
    const PRINTPROCESSOR_INFO_1W* pInfo = reinterpret_cast<const PRINTPROCESSOR_INFO_1W*>(pList);
    // Every entry is checked; any match counts as already installed, so AddPrintProcessor is
    // called only when none matches.
    for (DWORD i = 0; i < cProcessors; ++i)
        if (IsOwnPrintProcessorName(pInfo[i].pName))
            bInstalled = TRUE;
    GlobalFree(pList);
    if (!bInstalled && !g_spooler.pfnAddPrintProcessorA(nullptr, nullptr, const_cast<char*>(OWN_PRINT_PROCESSOR_FILE_A),
                                                        const_cast<char*>(OWN_PRINT_PROCESSOR_A)))
        return FALSE;

    // The level-2 information comes in a global block; only the processor name and the security
    // descriptor pointer are changed before it is written back.
    PRINTER_INFO_2W* pPrinter = static_cast<PRINTER_INFO_2W*>(GetPrinterInfoAlloc(hPrinter, 2));
    if (!pPrinter)
        return FALSE;
    pPrinter->pPrintProcessor = const_cast<wchar_t*>(OWN_PRINT_PROCESSOR);
    // The security descriptor is not being changed; passing it back could fail the call.
    pPrinter->pSecurityDescriptor = nullptr;
    // The family's processor becomes the printer's processor, and the result of SetPrinter is the
    // function's result.
    BOOL bSet = g_spooler.pfnSetPrinter(hPrinter, 2, reinterpret_cast<BYTE*>(pPrinter), 0);
    GlobalFree(pPrinter);
    return bSet;
}

BOOL MigrateDeviceSettings(HANDLE hPrinter, const PrinterDescription* pDesc)
{
    DWORD cbRead = 0;
    // cbRead may be shorter or longer than the current layout.
    DeviceSettings* pRead = static_cast<DeviceSettings*>(ReadDeviceSettings(hPrinter, pDesc, &cbRead));
    if (!pRead)
        return FALSE;
    DeviceSettings settings;
    std::memset(&settings, 0, sizeof(settings));
    // At most DEVSET_SIZE bytes are copied: a shorter record from an older layout leaves its
    // missing members zero, and a longer one is cut.
    std::memcpy(&settings, pRead, cbRead < DEVSET_SIZE ? cbRead : DEVSET_SIZE);
    GlobalFree(pRead);
    // Only an older record is raised to the build's version and size; a record of the same or a
    // newer version keeps its own values.
    if (settings.wDriverVersion < g_build.wDriverVersion) {
        settings.wDriverVersion = g_build.wDriverVersion;
        settings.wSize = DEVSET_SIZE;
    }
    // The language set is recomputed on every migration from the current description.
    settings.wStringSet = LanguageSetOf(pDesc);
    return WriteDeviceSettings(hPrinter, &settings, DEVSET_SIZE, pDesc);
}

void* ConvertOldTrayTable(const BYTE* pOld, DWORD cbOld, DWORD* pcbOut)
{
    *pcbOut = 0;
    // An odd trailing byte is dropped; an empty buffer cannot even hold the end marker.
    const DWORD cchOld = cbOld / sizeof(char16_t);
    if (cchOld == 0)
        return nullptr;
    const char16_t* psz = reinterpret_cast<const char16_t*>(pOld);
    // Walk: three strings per entry until an empty string where an entry starts.
    DWORD i = 0, cEntries = 0;
    for (;;) {
        // Running off the buffer before the empty string that ends the table rejects it.
        if (i >= cchOld)
            return nullptr;
        if (psz[i] == 0)
            break;
        for (int s = 0; s < 3; ++s) {
            while (i < cchOld && psz[i])
                ++i;
            if (i >= cchOld)
                return nullptr;
            ++i;
        }
        ++cEntries;
    }
    // The ending empty string must be the last character, so trailing data rejects the table.
    if (i != cchOld - 1)
        return nullptr;

    // Adds one WORD header and one WORD flag per entry. Example: an entry "A","B","C" plus the end
    // marker is 7 characters, 14 bytes; cbNew = 14 + 2 + 2 = 18, written as header 18, the six
    // characters, flag 0 and the final 0.
    DWORD cbNew = cbOld + 2 * cEntries + 2;
    // The header holds the size in a WORD, so a larger table cannot be described.
    if (cbNew > 0xFFFF)
        return nullptr;
    BYTE* pNew = static_cast<BYTE*>(GlobalAlloc(GPTR, cbNew));
    if (!pNew)
        return nullptr;
    WORD* pw = reinterpret_cast<WORD*>(pNew);
    *pw++ = static_cast<WORD>(cbNew);
    DWORD j = 0;
    // The copy follows the bounds the walk already checked; each string is copied with its
    // terminator.
    for (DWORD e = 0; e < cEntries; ++e) {
        for (int s = 0; s < 3; ++s) {
            do {
                *pw++ = psz[j];
            } while (psz[j++]);
        }
        *pw++ = 0;  // the entry's flag
    }
    *pw = 0;
    *pcbOut = cbNew;
    return pNew;
}

BOOL MigrateTrayTable(HANDLE hPrinter)
{
    DWORD cb = 0;
    BYTE* pTable = static_cast<BYTE*>(ReadBinaryValue(hPrinter, PD_TRAYFORM_SIZE, PD_TRAYFORM_TABLE, &cb));
    // A printer with no stored table has nothing to migrate, which counts as success.
    if (!pTable)
        return TRUE;
    // A table whose first WORD equals its byte size is taken as current and left as it is.
    if (cb >= sizeof(WORD) && *reinterpret_cast<const WORD*>(pTable) == cb) {
        GlobalFree(pTable);
        return TRUE;
    }
    DWORD cbNew = 0;
    void* pNew = ConvertOldTrayTable(pTable, cb, &cbNew);
    GlobalFree(pTable);
    // A table that cannot be converted fails the migration, and the stored value stays as it was.
    if (!pNew)
        return FALSE;
    BOOL bWritten = WriteTrayFormTable(hPrinter, pNew, cbNew);
    GlobalFree(pNew);
    return bWritten;
}

extern "C" BOOL WINAPI DrvUpgradePrinter(DWORD dwLevel, BYTE* pDriverUpgradeInfo)
{
    const UpgradeInfo1* pInfo = reinterpret_cast<const UpgradeInfo1*>(pDriverUpgradeInfo);
    HANDLE hPrinter = nullptr;
    // Only level 1 is handled; a missing name or a failed open also gives ERROR_INVALID_PARAMETER.
    if (dwLevel != 1 || !pInfo || !pInfo->pPrinterName || !OpenFullAccess(pInfo->pPrinterName, &hPrinter)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    BOOL bDone = FALSE;
    PrinterDescription* pDesc = AcquireDescription(hPrinter, FALSE);
    if (pDesc) {
        // Nobody reads the device settings or the tray table while they are rewritten.
        EnterCriticalSection(&g_csModule);
        // The forms are refreshed from the description before the settings and the tray table are
        // rewritten.
        RefreshDescriptionForms(hPrinter, pDesc);
        // The && stops early: the tray table is not touched when the settings migration fails, and
        // bDone is TRUE only when both steps succeed.
        bDone = MigrateDeviceSettings(hPrinter, pDesc) && MigrateTrayTable(hPrinter);
        LeaveCriticalSection(&g_csModule);
        ReleaseDescription(pDesc);
    }
    g_spooler.pfnClosePrinter(hPrinter);
    return bDone;
}

extern "C" BOOL WINAPI DrvPrinterEvent(LPWSTR pPrinterName, INT iDriverEvent, DWORD dwFlags, LPARAM lParam)
{
    // Any other event is accepted with no action.
    if (iDriverEvent != EVENT_INITIALIZE && iDriverEvent != EVENT_CACHE_REFRESH)
        return TRUE;
    if (!pPrinterName)
        return TRUE;

    HMODULE hSpoolss = nullptr;
    PFN_IMPERSONATE_CLIENT pfnImpersonate = nullptr;
    HANDLE hToken = nullptr;
    HANDLE hPrinter = nullptr;
    BOOL bOpened;
    // A cache refresh runs while impersonating the client. The thread reverts to the spooler's own
    // identity to open the printer with default access, and the returned token is used to
    // impersonate again at the end.
    if (iDriverEvent == EVENT_CACHE_REFRESH) {
        hSpoolss = LoadLibraryW(L"spoolss.dll");
        if (!hSpoolss)
            return FALSE;
        PFN_REVERT_TO_SELF pfnRevert = reinterpret_cast<PFN_REVERT_TO_SELF>(
            reinterpret_cast<void*>(GetProcAddress(hSpoolss, "RevertToPrinterSelf")));
        pfnImpersonate = reinterpret_cast<PFN_IMPERSONATE_CLIENT>(
            reinterpret_cast<void*>(GetProcAddress(hSpoolss, "ImpersonatePrinterClient")));
        if (!pfnRevert || !pfnImpersonate) {
            FreeLibrary(hSpoolss);
            return FALSE;
        }
        hToken = pfnRevert();
        bOpened = g_spooler.pfnOpenPrinter(pPrinterName, &hPrinter, nullptr);
    } else {
        // For initialization the printer is opened with full access under the caller's identity.
        bOpened = OpenFullAccess(pPrinterName, &hPrinter);
    }

    if (bOpened) {
        // The description file may just have been replaced: a fresh load.
        PrinterDescription* pDesc = AcquireDescription(hPrinter, FALSE);
        if (pDesc) {
            // Only initialization migrates the device settings; a cache refresh only loads the
            // description.
            if (iDriverEvent == EVENT_INITIALIZE)
                MigrateDeviceSettings(hPrinter, pDesc);
            ReleaseDescription(pDesc);
        }
        // These steps run for both events, and their return values are ignored, so one failing
        // step does not stop the others.
        InstallPrintProcessor(hPrinter);
        WriteLanguageEntry(hPrinter);
        DeleteProcessorKey();
        // Only the printer name after the last backslash is passed: "\\server\Laser" gives
        // "Laser".
        g_steps.pfnClearStaleWatermark(AfterLastBackslash(pPrinterName));
        WriteHelpLocation();
        g_spooler.pfnClosePrinter(hPrinter);
    }

    // Impersonation is restored before spoolss is freed, because pfnImpersonate belongs to that
    // module.
    if (hToken)
        pfnImpersonate(hToken);
    if (hSpoolss)
        FreeLibrary(hSpoolss);
    // Returns TRUE even when the printer could not be opened.
    return TRUE;
}

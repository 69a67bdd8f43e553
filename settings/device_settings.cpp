// Reading and writing the device settings record, with the model's factory
// defaults that are written alongside it.
#include "settings/device_settings.h"

#include "core/build_config.h"
#include "core/context_steps.h"
#include "core/platform.h"
#include "core/spooler.h"
#include "core/spooler_query.h"
#include "core/util.h"
#include "ppd/lookups.h"
#include "settings/job_settings.h"

#include <cstring>

namespace {

const wchar_t kDefaultSection[] = L"Default Setting";
// The "Accessories" text holds at most 127 characters.
const DWORD kAccessoriesChars = 128;

// Printer memory from the description's first VMOption option, in bytes.
DWORD DescriptionFreeMem(const PrinterDescription* pDesc)
{
    const UiFeature* pFeature = PredefinedFeature(pDesc, PREDEF_VMOPTION);
    const UiOption* pOption = FeatureOptions(pDesc, pFeature);
    if (!pOption || pFeature->cbOption < sizeof(VMOptionRec))
        return 0;
    return reinterpret_cast<const VMOptionRec*>(pOption)->dwVM;
}

void ResetSelections(DeviceSettings* pSettings, const PrinterDescription* pDesc)
{
    std::memset(pSettings->aOptions, 0, sizeof(pSettings->aOptions));
    pSettings->wChecksum = pDesc ? pDesc->wChecksum : 0;
    pSettings->wOptionCount = pDesc ? static_cast<WORD>(ResolveInstallableDefaults(pDesc, pSettings->aOptions)) : 0;
}

void BuildDefaultDeviceSettings(HANDLE hPrinter, const PrinterDescription* pDesc, DeviceSettings* pSettings)
{
    pSettings->wDriverVersion = g_build.wDriverVersion;
    pSettings->wSize = DEVSET_SIZE;
    if (pDesc) {
        pSettings->dwFreeMem = DescriptionFreeMem(pDesc);
        pSettings->dwJobTimeout = pDesc->dwJobTimeout;
        pSettings->dwWaitTimeout = pDesc->dwWaitTimeout;
    }
    ResetSelections(pSettings, pDesc);

    DWORD dwFreeKB = 0;
    if (ReadDwordValue(hPrinter, PD_FREEMEM, &dwFreeKB)) {
        // Kilobytes; a value too large for bytes stays at the largest.
        unsigned long long ullBytes = static_cast<unsigned long long>(dwFreeKB) * 1024u;
        DWORD dwBytes = ullBytes > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<DWORD>(ullBytes);
        pSettings->dwFreeMem = dwBytes < DEVSET_MIN_FREEMEM ? DEVSET_MIN_FREEMEM : dwBytes;
    }
    DWORD dwHalftone = 0;
    if (ReadDwordValue(hPrinter, PD_PRINTERHT, &dwHalftone) && dwHalftone != 0)
        pSettings->dwFlags |= DEVSET_FLAG_PRINTER_HT;
    if (UseA4ByLocale())
        pSettings->dwFlags |= DEVSET_FLAG_A4;
    if (PlatAnsiCodePage() != 1252)
        pSettings->dwFlags |= DEVSET_FLAG_NOT_CP1252;
}

}  // namespace

void* ReadDeviceSettings(HANDLE hPrinter, const PrinterDescription* pDesc, DWORD* pcbRead)
{
    *pcbRead = 0;
    DWORD cbStored = 0;
    BYTE* pStored = static_cast<BYTE*>(ReadBinaryValue(hPrinter, PD_PRINTERDATA_SIZE, PD_PRINTERDATA, &cbStored));
    if (pStored && cbStored < DEVSET_SIZE) {
        // A short record is worked on in a full-size block; its missing
        // bytes read as zero.
        BYTE* pFull = static_cast<BYTE*>(PlatGlobalAlloc(DEVSET_SIZE));
        if (pFull)
            std::memcpy(pFull, pStored, cbStored);
        PlatGlobalFree(pStored);
        pStored = pFull;
        if (!pStored)
            return nullptr;
    }
    if (pStored) {
        DeviceSettings* pSettings = reinterpret_cast<DeviceSettings*>(pStored);
        // The description file changed: its installable options are others.
        if (pDesc && pSettings->wChecksum != pDesc->wChecksum)
            ResetSelections(pSettings, pDesc);
        *pcbRead = cbStored < DEVSET_SIZE ? DEVSET_SIZE : cbStored;
        return pStored;
    }

    DeviceSettings* pSettings = static_cast<DeviceSettings*>(PlatGlobalAlloc(DEVSET_SIZE));
    if (!pSettings)
        return nullptr;
    BuildDefaultDeviceSettings(hPrinter, pDesc, pSettings);
    *pcbRead = DEVSET_SIZE;
    return pSettings;
}

namespace {

// The record the factory defaults are applied to: the printer's stored
// default when it is one of this driver's records, else the model defaults
// for the printer's driver name and description. FALSE when neither can be had.
BOOL FactoryDefaultsRecord(HANDLE hPrinter, const PrinterDescription* pDesc, JobSettings* pJS)
{
    PRINTER_INFO_2W* pInfo = static_cast<PRINTER_INFO_2W*>(GetPrinterInfoAlloc(hPrinter, 2));
    if (!pInfo)
        return FALSE;
    BOOL bDone = FALSE;
    const DEVMODEW* pdm = pInfo->pDevMode;
    if (pdm && pdm->dmSize == JS_PUBLIC_SIZE && pdm->dmDriverExtra > 0) {
        size_t cb = static_cast<size_t>(pdm->dmSize) + pdm->dmDriverExtra;
        std::memset(pJS, 0, sizeof(*pJS));
        std::memcpy(pJS, pdm, cb < sizeof(*pJS) ? cb : sizeof(*pJS));
        // Another driver's private part would name no file of ours.
        bDone = pJS->priv.dwSignature == JS_PRIVATE_SIGNATURE;
    }
    if (!bDone && pInfo->pDriverName && pDesc) {
        // Only the private part of the record is used, so the print-processor
        // flag (which changes public fields of build B) does not matter.
        BuildDefaultJobSettings(pJS, U16(pInfo->pDriverName), pDesc, UseA4ByLocale(), hPrinter, FALSE);
        bDone = TRUE;
    }
    PlatGlobalFree(pInfo);
    return bDone;
}

// Joins a folder and a file name into pszPath; TRUE when the result names an
// existing file.
BOOL ExistingFileIn(const wchar_t* pszDir, size_t cchDir, const char16_t* pszName, wchar_t* pszPath, size_t cchPath)
{
    size_t cchName = WideLength(pszName);
    if (cchDir == 0 || cchDir + 1 + cchName >= cchPath)
        return FALSE;
    std::memcpy(pszPath, pszDir, cchDir * sizeof(wchar_t));
    pszPath[cchDir] = L'\\';
    std::memcpy(pszPath + cchDir + 1, pszName, (cchName + 1) * sizeof(char16_t));
    DWORD dwAttr = GetFileAttributesW(pszPath);
    return dwAttr != INVALID_FILE_ATTRIBUTES && !(dwAttr & FILE_ATTRIBUTE_DIRECTORY);
}

// The model's default-data file: the driver's installed files (the folder of
// the printer's description file) hold it; older installations put it in the
// system directory. FALSE when the record names none or neither folder has it.
BOOL DefaultDataPath(HANDLE hPrinter, const PrivateJobSettings* pPriv, wchar_t* pszPath, size_t cchPath)
{
    // The name comes from a record any application may hand in: a bare file
    // name only, never a path that leads out of the folders below.
    char16_t szName[16];
    if (!TakeBareFileName(pPriv->szDefData, 15, szName))
        return FALSE;
    BOOL bFound = FALSE;
    if (DRIVER_INFO_2W* pDriver = static_cast<DRIVER_INFO_2W*>(GetDriverInfoAlloc(hPrinter, 2))) {
        if (pDriver->pDataFile) {
            const char16_t* pszData = U16(pDriver->pDataFile);
            size_t cchDir = size_t(FileNameOf(pszData) - pszData);
            // Without the backslash that ends the folder.
            if (cchDir > 0)
                bFound = ExistingFileIn(pDriver->pDataFile, cchDir - 1, szName, pszPath, cchPath);
        }
        PlatGlobalFree(pDriver);
    }
    if (bFound)
        return TRUE;
    wchar_t szDir[MAX_PATH];
    UINT cchDir = GetSystemDirectoryW(szDir, MAX_PATH);
    if (cchDir == 0 || cchDir >= MAX_PATH)
        return FALSE;
    return ExistingFileIn(szDir, cchDir, szName, pszPath, cchPath);
}

void WriteFactoryDefaults(HANDLE hPrinter, const PrinterDescription* pDesc)
{
    JobSettings* pJS = static_cast<JobSettings*>(PlatGlobalAlloc(sizeof(JobSettings)));
    if (!pJS)
        return;
    wchar_t szPath[MAX_PATH];
    if (FactoryDefaultsRecord(hPrinter, pDesc, pJS) && DefaultDataPath(hPrinter, &pJS->priv, szPath, MAX_PATH)) {
        wchar_t szAccessories[kAccessoriesChars];
        GetPrivateProfileStringW(kDefaultSection, L"Accessories", L"", szAccessories, kAccessoriesChars, szPath);
        // Without the key the installed options are left as they are.
        if (szAccessories[0]) {
            LONG a, b;
            ParseAccessoriesText(U16(szAccessories), &a, &b);
            if (WriteDwordValue(hPrinter, PD_DEFACC, DefaultAccessoriesValue(a, b))) {
                pJS->priv.wInstalledOptions = static_cast<WORD>(a);
                pJS->priv.wAccessoryOptions = static_cast<WORD>(b);
                g_steps.pfnDeriveAccessorySettings(pJS);
                WriteInstalledOptions(hPrinter, &pJS->priv);
            }
        }
        DWORD dwMemory = GetPrivateProfileIntW(kDefaultSection, L"PrinterMemory", 0, szPath);
        if (dwMemory != 0 && WriteDwordValue(hPrinter, PD_RAM, dwMemory))
            WriteDwordValue(hPrinter, PD_DEFRAM, dwMemory);
        DWORD dwPortal = GetPrivateProfileIntW(kDefaultSection, L"SupportPortal", 1, szPath);
        if (dwPortal != 1)
            WriteDwordValue(hPrinter, PD_VHC, dwPortal);
        DWORD dwWebUpdate = GetPrivateProfileIntW(kDefaultSection, L"WebUpdate", 1, szPath);
        if (dwWebUpdate != 1)
            WriteDwordValue(hPrinter, PD_WU, dwWebUpdate);
    }
    PlatGlobalFree(pJS);
}

}  // namespace

BOOL WriteDeviceSettings(HANDLE hPrinter, const DeviceSettings* pSettings, DWORD cb, const PrinterDescription* pDesc)
{
    if (!pSettings)
        return FALSE;
    // A shorter record carries only the members that fit.
    if (cb >= offsetof(DeviceSettings, dwFreeMem) + sizeof(DWORD))
        WriteDwordValue(hPrinter, PD_FREEMEM, pSettings->dwFreeMem >> 10);
    if (cb >= offsetof(DeviceSettings, dwFlags) + sizeof(DWORD)) {
        DWORD dwHalftone = (pSettings->dwFlags & DEVSET_FLAG_PRINTER_HT) ? 1 : 0;
        g_spooler.pfnSetPrinterData(hPrinter, const_cast<wchar_t*>(PD_PRINTERHT), REG_BINARY,
                                    reinterpret_cast<BYTE*>(&dwHalftone), sizeof(dwHalftone));
    }
    WriteFactoryDefaults(hPrinter, pDesc);
    return WriteBinaryValue(hPrinter, PD_PRINTERDATA_SIZE, PD_PRINTERDATA, pSettings, cb);
}

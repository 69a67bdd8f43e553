// The stored global default job settings record of a printer is replaced
// when another driver version wrote it: merging a record of a foreign layout
// would carry its values into every job.
#include "settings/stored_default.h"

#include "core/build_config.h"
#include "core/spooler.h"
#include "core/spooler_query.h"
#include "settings/job_settings.h"

#include <winspool.h>

namespace {

BOOL IsCurrentFormat(const DEVMODEW* pdm)
{
    return pdm->dmSpecVersion == JS_SPEC_VERSION && pdm->dmDriverVersion == g_build.wDriverVersion &&
           pdm->dmDriverExtra == JS_PRIVATE_SIZE;
}

}  // namespace

BOOL RefreshStoredDefault(HANDLE hPrinter, const PrinterDescription* pDesc)
{
    PRINTER_INFO_8W* pInfo8 = static_cast<PRINTER_INFO_8W*>(GetPrinterInfoAlloc(hPrinter, 8));
    if (!pInfo8)
        return FALSE;

    BOOL bReplaced = FALSE;
    const DEVMODEW* pStored = pInfo8->pDevMode;
    // The printer's names are needed only to replace an outdated record.
    PRINTER_INFO_2W* pInfo2 = nullptr;
    if (pStored && !IsCurrentFormat(pStored))
        pInfo2 = static_cast<PRINTER_INFO_2W*>(GetPrinterInfoAlloc(hPrinter, 2));
    if (pInfo2) {
        JobSettings* pDefaults = static_cast<JobSettings*>(GlobalAlloc(GPTR, sizeof(JobSettings)));
        // The handle the caller holds may lack the rights to change the
        // default, so the printer is opened again with full access.
        HANDLE hFull = nullptr;
        PRINTER_DEFAULTSW access = {nullptr, nullptr, PRINTER_ALL_ACCESS};
        if (pDefaults && pInfo2->pPrinterName &&
            g_spooler.pfnOpenPrinter(pInfo2->pPrinterName, &hFull, &access)) {
            BuildDefaultJobSettings(pDefaults, U16(pInfo2->pDriverName ? pInfo2->pDriverName : L""), pDesc,
                                    UseA4ByLocale(), hPrinter, FALSE);
            PRINTER_INFO_8W info8 = {reinterpret_cast<DEVMODEW*>(pDefaults)};
            bReplaced = g_spooler.pfnSetPrinter(hFull, 8, reinterpret_cast<BYTE*>(&info8), 0);
            g_spooler.pfnClosePrinter(hFull);
        }
        if (pDefaults)
            GlobalFree(pDefaults);
    }
    GlobalFree(pInfo8);
    if (pInfo2)
        GlobalFree(pInfo2);
    return bReplaced;
}

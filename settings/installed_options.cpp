// Installed accessories, memory and tray papers as printer data, written by
// the device sheet and read into every job settings record.
#include "settings/device_settings.h"

#include "settings/job_settings.h"
#include "settings/model_table.h"

namespace {

// Tray slots kept as printer data: trays 1 and 2, and the multipurpose tray
// or manual feed.
struct TrayValue {
    const wchar_t* pszName;
    int iSlot;
};
const TrayValue kTrayValues[] = {
    {PD_TRAY1, 0},
    {PD_TRAY2, 1},
    {PD_MPTRAY, 11},
};

}  // namespace

void ReadInstalledOptions(HANDLE hPrinter, PrivateJobSettings* pPriv)
{
    DWORD dw = 0;
    if (ReadDwordValue(hPrinter, PD_ACC, &dw)) {
        pPriv->wInstalledOptions = LOWORD(dw);
        pPriv->wAccessoryOptions = HIWORD(dw);
        pPriv->bMailboxCount = ModelMailboxCount(pPriv->bModelCode, dw);
    }
    if (ReadDwordValue(hPrinter, PD_RAM, &dw))
        pPriv->wMemoryMB = static_cast<WORD>(dw);
    if (pPriv->wInstalledOptions & INSTALLED_COPY_UNIT)
        pPriv->bMcopMode |= MCOP_PRINTER;
    else
        pPriv->bMcopMode &= ~MCOP_PRINTER;
    for (const TrayValue& tray : kTrayValues) {
        if (ReadDwordValue(hPrinter, tray.pszName, &dw))
            pPriv->trayMap[tray.iSlot].lPaperCode = static_cast<int32_t>(dw);
    }
    if (ReadDwordValue(hPrinter, PD_UNDEFTRAY, &dw))
        pPriv->lAccessoryCode = dw;
}

void WriteInstalledOptions(HANDLE hPrinter, const PrivateJobSettings* pPriv)
{
    WriteDwordValue(hPrinter, PD_ACC, MAKELONG(pPriv->wInstalledOptions, pPriv->wAccessoryOptions));
    WriteDwordValue(hPrinter, PD_RAM, pPriv->wMemoryMB);
    WriteDwordValue(hPrinter, PD_TRAY1, static_cast<DWORD>(pPriv->trayMap[0].lPaperCode));
    WriteDwordValue(hPrinter, PD_TRAY2, static_cast<DWORD>(pPriv->trayMap[1].lPaperCode));
    WriteDwordValue(hPrinter, PD_UNDEFTRAY, pPriv->lAccessoryCode);
    WriteDwordValue(hPrinter, PD_MPTRAY, static_cast<DWORD>(pPriv->trayMap[11].lPaperCode));
}

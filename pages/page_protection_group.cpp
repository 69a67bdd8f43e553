// The Page Protection group of the Device Options panel: the options the
// printer memory can hold at the job's resolution, and the memory shown.
#include "pages/device_option_groups.h"

#include "res/dialog_ids.h"

#include <cwchar>

namespace {

// Page protection: the memory (MB) an option value needs, by resolution.
struct ProtectNeed {
    long lValue;
    WORD wAt1200;
    WORD wAt600;
    WORD wOther;
};
const ProtectNeed kProtectNeeds[] = {{2, 20, 8, 4}, {3, 20, 8, 4}, {4, 24, 10, 6}};
const long kProtectAlways[] = {0, 1, 256};

// A page protection option is listed when the printer memory holds what
// its value needs at the job's resolution.
BOOL ProtectionFitsMemory(const PrinterContext* pContext, long lValue)
{
    for (long lAlways : kProtectAlways)
        if (lValue == lAlways)
            return TRUE;
    const JobSettings* pJS = &pContext->jobSettings;
    for (const ProtectNeed& need : kProtectNeeds) {
        if (need.lValue != lValue)
            continue;
        WORD wNeed = pJS->dm.dmPrintQuality == 1200 ? need.wAt1200
                     : pJS->dm.dmPrintQuality == 600 ? need.wAt600
                                                     : need.wOther;
        return pJS->priv.wMemoryMB >= wNeed;
    }
    return FALSE;
}

}  // namespace

void FillProtectionList(HWND hPage, PrinterContext* pContext)
{
    int16_t& sProtect = pContext->jobSettings.priv.sPageProtect;
    sProtect = int16_t(FillOptionCombo(hPage, pContext, IDC_PROTECT_LIST, PREDEF_PAGEPROTECT, sProtect,
                                       ProtectionFitsMemory));
    wchar_t szMemory[16];
    _snwprintf(szMemory, 16, L"%d", int(pContext->jobSettings.priv.wMemoryMB));
    szMemory[15] = 0;
    SetDlgItemTextW(hPage, IDC_PROTECT_MEMORY, szMemory);
}

// The tray-to-form table in printer data.
#include "settings/tray_form_table.h"

#include "core/platform.h"
#include "settings/device_settings.h"

#include <cstring>

BOOL ReadTrayFormTable(HANDLE hPrinter, TrayFormTable* pTable)
{
    std::memset(pTable, 0, sizeof(*pTable));
    DWORD cb = 0;
    BYTE* pBlock = static_cast<BYTE*>(ReadBinaryValue(hPrinter, PD_TRAYFORM_SIZE, PD_TRAYFORM_TABLE, &cb));
    if (!pBlock)
        return FALSE;
    // The header word must repeat the stored size; a table in another
    // layout (or a damaged one) is not used.
    WORD wHeader = 0;
    if (cb >= sizeof(WORD))
        std::memcpy(&wHeader, pBlock, sizeof(WORD));
    if (cb < sizeof(WORD) || wHeader != cb) {
        PlatGlobalFree(pBlock);
        return FALSE;
    }
    pTable->pBlock = pBlock;
    pTable->pEntries = pBlock + sizeof(WORD);
    pTable->pEnd = pBlock + cb;
    return TRUE;
}

void ReleaseTrayFormTable(TrayFormTable* pTable)
{
    if (pTable->pBlock)
        PlatGlobalFree(pTable->pBlock);
    std::memset(pTable, 0, sizeof(*pTable));
}

BOOL WriteTrayFormTable(HANDLE hPrinter, const void* pTable, DWORD cb)
{
    return WriteBinaryValue(hPrinter, PD_TRAYFORM_SIZE, PD_TRAYFORM_TABLE, pTable, cb);
}

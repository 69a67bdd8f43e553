/*
 * Copies a stored device settings record into a zeroed working record, bounded by the bytes read,
 * the record's size and its own size field, then stamps the driver's fields.
 */
#include "settings/device_settings.h"

#include "core/build_config.h"

#include <cstring>

void CopyDeviceSettings(DeviceSettings* pDst, const void* pRead, DWORD cbRead)
{
    std::memset(pDst, 0, sizeof(*pDst));
    if (pRead && cbRead > 0) {
        // The stored size field can claim more than the value holds.
        DWORD cb = cbRead < sizeof(*pDst) ? cbRead : static_cast<DWORD>(sizeof(*pDst));
        if (cbRead >= offsetof(DeviceSettings, wSize) + sizeof(WORD)) {
            WORD wSize;
            std::memcpy(&wSize, static_cast<const BYTE*>(pRead) + offsetof(DeviceSettings, wSize), sizeof(wSize));
            // Example: 200 bytes read and wSize 60 give 108, then 60.
            if (wSize < cb)
                cb = wSize;
        }
        std::memcpy(pDst, pRead, cb);
    }
    pDst->wStringSet = 0;
    pDst->wDriverVersion = g_build.wDriverVersion;
    pDst->wSize = DEVSET_SIZE;
}

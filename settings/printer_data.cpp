// Raw printer-data access of the device settings store. Everything goes
// through g_spooler; values written by other machines or programs are
// outside input, so sizes are taken from what the spooler delivered.
#include "settings/device_settings.h"

#include "core/platform.h"
#include "core/spooler.h"

BOOL ReadDwordValue(HANDLE hPrinter, const wchar_t* pszName, DWORD* pdw)
{
    DWORD dwType = 0;
    DWORD dwValue = 0;
    DWORD cbNeeded = 0;
    DWORD dwErr = g_spooler.pfnGetPrinterData(hPrinter, const_cast<wchar_t*>(pszName), &dwType,
                                              reinterpret_cast<BYTE*>(&dwValue), sizeof(dwValue), &cbNeeded);
    if (dwErr != ERROR_SUCCESS || cbNeeded != sizeof(dwValue))
        return FALSE;
    *pdw = dwValue;
    return TRUE;
}

BOOL WriteDwordValue(HANDLE hPrinter, const wchar_t* pszName, DWORD dw)
{
    return g_spooler.pfnSetPrinterData(hPrinter, const_cast<wchar_t*>(pszName), REG_DWORD,
                                       reinterpret_cast<BYTE*>(&dw), sizeof(dw)) == ERROR_SUCCESS;
}

void* ReadBinaryValue(HANDLE hPrinter, const wchar_t* pszSizeName, const wchar_t* pszDataName, DWORD* pcb)
{
    *pcb = 0;
    DWORD cbSize = 0;
    if (!ReadDwordValue(hPrinter, pszSizeName, &cbSize) || cbSize == 0)
        return nullptr;
    BYTE* pData = static_cast<BYTE*>(PlatGlobalAlloc(cbSize));
    if (!pData)
        return nullptr;
    DWORD dwType = 0;
    DWORD cbRead = 0;
    // A data value larger than its size value fails here (more data).
    DWORD dwErr = g_spooler.pfnGetPrinterData(hPrinter, const_cast<wchar_t*>(pszDataName), &dwType, pData,
                                              cbSize, &cbRead);
    if (dwErr != ERROR_SUCCESS || cbRead > cbSize) {
        PlatGlobalFree(pData);
        return nullptr;
    }
    *pcb = cbRead;
    return pData;
}

BOOL WriteBinaryValue(HANDLE hPrinter, const wchar_t* pszSizeName, const wchar_t* pszDataName,
                      const void* pData, DWORD cb)
{
    if (!WriteDwordValue(hPrinter, pszSizeName, cb))
        return FALSE;
    return g_spooler.pfnSetPrinterData(hPrinter, const_cast<wchar_t*>(pszDataName), REG_BINARY,
                                       static_cast<BYTE*>(const_cast<void*>(pData)), cb) == ERROR_SUCCESS;
}

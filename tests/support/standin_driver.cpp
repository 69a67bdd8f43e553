// A stand-in printer-driver UI for spooler tests: the spooler calls the
// driver's DrvDocumentPropertySheets while adding a printer (size query, then
// the default record), so any driver a test installs must answer that.
// It answers with a plain 220-byte DEVMODEW and shows no sheet.
#include <windows.h>

#include <cstring>
#include <cwchar>

namespace {

// The document-properties header the spooler passes without a sheet.
struct DocPropertyHeader {
    WORD cbSize;
    WORD wReserved;
    HANDLE hPrinter;
    LPWSTR pszPrinterName;
    DEVMODEW* pdmIn;
    DEVMODEW* pdmOut;
    DWORD cbOut;
    DWORD fMode;
};

}  // namespace

extern "C" __declspec(dllexport) LONG WINAPI DrvDocumentPropertySheets(void* pSheetInfo, LPARAM lParam)
{
    DocPropertyHeader* pHeader = reinterpret_cast<DocPropertyHeader*>(lParam);
    if (pSheetInfo || !pHeader)
        return -1;
    if (pHeader->fMode == 0 || !pHeader->pdmOut) {
        pHeader->cbOut = sizeof(DEVMODEW);
        return static_cast<LONG>(sizeof(DEVMODEW));
    }
    if (pHeader->cbOut < sizeof(DEVMODEW))
        return -1;
    DEVMODEW* pdm = pHeader->pdmOut;
    std::memset(pdm, 0, sizeof(*pdm));
    if (pHeader->pszPrinterName)
        std::wcsncpy(pdm->dmDeviceName, pHeader->pszPrinterName, CCHDEVICENAME - 1);
    pdm->dmSpecVersion = DM_SPECVERSION;
    pdm->dmSize = sizeof(DEVMODEW);
    pdm->dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES;
    pdm->dmOrientation = DMORIENT_PORTRAIT;
    pdm->dmPaperSize = DMPAPER_LETTER;
    pdm->dmCopies = 1;
    return IDOK;
}

extern "C" __declspec(dllexport) DWORD WINAPI DrvDeviceCapabilities(HANDLE, PWSTR, WORD, void*, DEVMODEW*)
{
    return GDI_ERROR;
}

/*
 * Installs a printer for tests through the spooler and removes it again. InstallTestPrinter picks
 * the UI DLL with TestDriverDll, copies it, the description file and any resource library into the
 * driver directory with StageDriverFile, adds the driver, then adds and opens a uniquely named
 * printer; RemoveTestPrinter deletes it. The rest read and write printer-data text and split a
 * UTF-16 log into lines.
 */
#include "tests/support/test_printer.h"

#include <winspool.h>

#include <cstdio>
#include <cwchar>

#include "core/build_config.h"

namespace {

const wchar_t kStandInDll[] = L"DRVSTAND.DLL";

// The spooler takes a driver's files from its driver directory and copies
// them into the version subfolder; put a file there under its own name.
BOOL StageDriverFile(const wchar_t* pszSource, wchar_t* pszStaged, size_t cchStaged)
{
    wchar_t szDir[MAX_PATH];
    DWORD cbNeeded = 0;
    if (!GetPrinterDriverDirectoryW(nullptr, nullptr, 1, reinterpret_cast<BYTE*>(szDir), sizeof(szDir), &cbNeeded))
        return FALSE;
    const wchar_t* pszName = wcsrchr(pszSource, L'\\');
    pszName = pszName ? pszName + 1 : pszSource;
    if (std::swprintf(pszStaged, cchStaged, L"%ls\\%ls", szDir, pszName) < 0)
        return FALSE;
    // FALSE as the last argument overwrites a copy staged by an earlier run.
    return CopyFileW(pszSource, pszStaged, FALSE);
}

BOOL FileExists(const wchar_t* pszPath)
{
    DWORD dwAttr = GetFileAttributesW(pszPath);
    return dwAttr != INVALID_FILE_ATTRIBUTES && !(dwAttr & FILE_ATTRIBUTE_DIRECTORY);
}

// The product is used only when it exports the call the spooler makes while
// adding a printer; loaded without running its entry code.
BOOL ExportsDocumentPropertySheets(const wchar_t* pszDll)
{
    HMODULE hModule = LoadLibraryExW(pszDll, nullptr, DONT_RESOLVE_DLL_REFERENCES);
    if (!hModule)
        return FALSE;
    BOOL bFound = GetProcAddress(hModule, "DrvDocumentPropertySheets") != nullptr;
    FreeLibrary(hModule);
    return bFound;
}

}  // namespace

BOOL SystemDirFile(const wchar_t* pszFile, wchar_t* pszOut, size_t cchOut)
{
    wchar_t szDir[MAX_PATH];
    UINT cch = GetSystemDirectoryW(szDir, MAX_PATH);
    if (cch == 0 || cch >= MAX_PATH)
        return FALSE;
    return std::swprintf(pszOut, cchOut, L"%ls\\%ls", szDir, pszFile) > 0;
}

BOOL TestDriverDll(BOOL bStandIn, wchar_t* pszOut, size_t cchOut)
{
    // The built product is tried first unless bStandIn is set; any of its checks failing falls
    // back to kStandInDll.
    if (!bStandIn && TestBinFile(PlatW(g_build.szOwnFileName), pszOut, cchOut) && FileExists(pszOut) &&
        ExportsDocumentPropertySheets(pszOut))
        return TRUE;
    return TestBinFile(kStandInDll, pszOut, cchOut) && FileExists(pszOut);
}

BOOL InstallTestPrinter(const TestPrinterSetup* pSetup, TestPrinter* pPrinter)
{
    // Shared by all calls in the process; the interlocked increment keeps names distinct even when
    // printers are installed from several threads.
    static LONG s_lCount = 0;
    ZeroMemory(pPrinter, sizeof(*pPrinter));

    wchar_t szSource[MAX_PATH], szDriver[MAX_PATH], szData[MAX_PATH];
    if (!TestDriverDll(pSetup->bStandInDriver, szSource, MAX_PATH) ||
        !StageDriverFile(szSource, szDriver, MAX_PATH))
        return FALSE;
    if (!AbsoluteTestPath(pSetup->pszDataFile, szSource, MAX_PATH) || !StageDriverFile(szSource, szData, MAX_PATH))
        return FALSE;
    // The resource library goes along when it is built; a double-zero list otherwise.
    wchar_t szDependent[MAX_PATH + 1] = {};
    // szDependent has MAX_PATH + 1 zeroed slots and the staged path is written into at most the
    // first MAX_PATH, so it always ends in two zeros as a multi-string list needs.
    if (TestBinFile(PlatW(g_build.szResourceLibrary), szSource, MAX_PATH) && FileExists(szSource))
        StageDriverFile(szSource, szDependent, MAX_PATH);

    DRIVER_INFO_3W driver;
    ZeroMemory(&driver, sizeof(driver));
    driver.cVersion = 3;
    driver.pName = const_cast<wchar_t*>(pSetup->pszDriverName);
    driver.pDriverPath = szDriver;
    driver.pConfigFile = szDriver;
    driver.pDataFile = szData;
    driver.pDependentFiles = szDependent;
    if (!AddPrinterDriverW(nullptr, 3, reinterpret_cast<BYTE*>(&driver)))
        return FALSE;

    LONG lCount = InterlockedIncrement(&s_lCount);
    // Example: no stem, process 1234, third install gives "Test printer 1234-3-" followed by the
    // tick count, which keeps names apart across runs that get the same process id.
    std::swprintf(pPrinter->szName, MAX_PATH, L"%ls %lu-%ld-%lu",
                  pSetup->pszNameStem ? pSetup->pszNameStem : L"Test printer", GetCurrentProcessId(), lCount,
                  GetTickCount());
    PRINTER_INFO_2W info;
    ZeroMemory(&info, sizeof(info));
    info.pPrinterName = pPrinter->szName;
    info.pPortName = const_cast<wchar_t*>(pSetup->pszPort ? pSetup->pszPort : L"FILE:");
    info.pDriverName = const_cast<wchar_t*>(pSetup->pszDriverName);
    info.pPrintProcessor = const_cast<wchar_t*>(L"winprint");
    info.pDatatype = const_cast<wchar_t*>(L"RAW");
    info.Attributes = PRINTER_ATTRIBUTE_LOCAL;
    HANDLE hAdded = AddPrinterW(nullptr, 2, reinterpret_cast<BYTE*>(&info));
    if (!hAdded) {
        // Cleared so RemoveTestPrinter on this record has nothing to delete.
        pPrinter->szName[0] = 0;
        return FALSE;
    }
    ClosePrinter(hAdded);
    PRINTER_DEFAULTSW defaults = {nullptr, nullptr, PRINTER_ALL_ACCESS};
    if (!OpenPrinterW(pPrinter->szName, &pPrinter->hPrinter, &defaults)) {
        // The printer was added but could not be opened; RemoveTestPrinter deletes it by handle
        // or, with none, by reopening it by name.
        RemoveTestPrinter(pPrinter);
        return FALSE;
    }
    return TRUE;
}

void RemoveTestPrinter(TestPrinter* pPrinter)
{
    if (pPrinter->hPrinter) {
        // Deleted while the handle is still open, since the delete needs it.
        DeletePrinter(pPrinter->hPrinter);
        ClosePrinter(pPrinter->hPrinter);
        pPrinter->hPrinter = nullptr;
    } else if (pPrinter->szName[0]) {
        HANDLE hPrinter = nullptr;
        PRINTER_DEFAULTSW defaults = {nullptr, nullptr, PRINTER_ALL_ACCESS};
        if (OpenPrinterW(pPrinter->szName, &hPrinter, &defaults)) {
            DeletePrinter(hPrinter);
            ClosePrinter(hPrinter);
        }
    }
    pPrinter->szName[0] = 0;
}

std::wstring PrinterDataText(HANDLE hPrinter, const wchar_t* pszValue, const wchar_t* pszAbsent, DWORD* pdwType)
{
    wchar_t sz[1024] = L"";
    DWORD dwType = 0, cb = 0;
    // One character less than the buffer is passed as its size, so the zeroed last character stays
    // a terminator; a longer value fails the call and gives pszAbsent.
    if (GetPrinterDataW(hPrinter, const_cast<wchar_t*>(pszValue), &dwType, reinterpret_cast<BYTE*>(sz),
                        sizeof(sz) - sizeof(wchar_t), &cb) != ERROR_SUCCESS)
        return pszAbsent;
    if (pdwType)
        *pdwType = dwType;
    return sz;
}

void SetPrinterDataText(HANDLE hPrinter, const wchar_t* pszValue, const wchar_t* pszText)
{
    // The size counts the terminating zero, in bytes: "ab" gives 6.
    SetPrinterDataW(hPrinter, const_cast<wchar_t*>(pszValue), REG_SZ,
                    reinterpret_cast<BYTE*>(const_cast<wchar_t*>(pszText)),
                    DWORD((wcslen(pszText) + 1) * sizeof(wchar_t)));
}

std::vector<std::wstring> StandInLogLines(const std::wstring& path)
{
    std::vector<std::wstring> lines;
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return lines;
    // The byte size halved gives the character count; an odd trailing byte is dropped.
    std::wstring text(GetFileSize(h, nullptr) / sizeof(wchar_t), L'\0');
    DWORD cb = 0;
    ReadFile(h, &text[0], DWORD(text.size() * sizeof(wchar_t)), &cb, nullptr);
    CloseHandle(h);
    size_t iStart = 0;
    // Only text followed by a newline becomes a line, so a partly written last line is left out; a
    // carriage return before the newline stays in the line.
    for (size_t i; (i = text.find(L'\n', iStart)) != std::wstring::npos; iStart = i + 1)
        lines.push_back(text.substr(iStart, i - iStart));
    return lines;
}

std::vector<std::wstring> StandInCommandLines(const std::wstring& path)
{
    std::vector<std::wstring> lines = StandInLogLines(path);
    std::vector<std::wstring> commands;
    // Indexes 0, 2, 4 ... are the command lines; the odd ones after them hold their folders.
    for (size_t i = 0; i < lines.size(); i += 2)
        commands.push_back(lines[i]);
    return commands;
}

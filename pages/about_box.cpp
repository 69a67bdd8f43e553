/*
 * Fills and runs the driver's About box. The dialog procedure takes the printer context from
 * WM_INITDIALOG and stores it in the window's user data. It then sets the title and driver name
 * from the job settings' device name, a version line from the driver version, a date line from the
 * build's date text, and a list of component files. That list draws on three folders: the driver
 * module's folder, the system directory and the print processor directory. It gains a
 * tab-separated line for each file that exists, giving the file's product version or else its
 * last-write time.
 */
#include "pages/about_box.h"

#include "core/build_config.h"
#include "core/module.h"
#include "core/spooler_query.h"
#include "pages/pages.h"
#include "res/resource.h"
#include "tools/file_version.h"

#include <cstdio>
#include <cwchar>

namespace {

const int kLineChars = 128;
const int kVersionChars = 64;
// Size of the component list buffer, which is allocated from the context's heap; lines past its
// end are cut off.
const int kComponentListChars = 8192;
// The logo of the About box, in pixels.
const int kPictureWidth = 280;
const int kPictureHeight = 60;
// The print processor's file, in the print processor directory.
const wchar_t kPrintProcessorFile[] = L"QVXPP1.DLL";
const wchar_t kQuickMonitorFile[] = L"QVQIKMON.EXE";
// Month names are strings 14007 (January) to 14018 (December).
const UINT kMonthStringBase = RCO_FIRST_MONTH_JAN - 1;
// The build's date line: the month's number in its first three characters,
// the line shown with a month name from its sixth character on.
const int kDateMonthChars = 3;
const int kDateLineStart = 5;

// Copies pszFormat into pszOut with its first "%s" replaced by pszValue.
void FillText(const wchar_t* pszFormat, const wchar_t* pszValue, wchar_t* pszOut, int cchOut)
{
    // Writes at most cchOut - 1 characters and always terminates, so cchOut must be at least 1.
    // Only the first %s is filled and later ones are copied as they stand. For example, "Built %s"
    // with "May" gives "Built May".
    int iOut = 0;
    BOOL bFilled = FALSE;
    for (const wchar_t* p = pszFormat; *p && iOut < cchOut - 1; ++p) {
        if (!bFilled && p[0] == L'%' && p[1] == L's') {
            for (const wchar_t* v = pszValue; *v && iOut < cchOut - 1; ++v)
                pszOut[iOut++] = *v;
            bFilled = TRUE;
            // Steps onto the 's'; the loop's own increment then moves past it.
            ++p;
            continue;
        }
        pszOut[iOut++] = *p;
    }
    pszOut[iOut] = 0;
}

// The file-name part of a path.
const wchar_t* FileNameOf(const wchar_t* pszPath)
{
    // Only a backslash separates folders here.
    const wchar_t* pszSlash = wcsrchr(pszPath, L'\\');
    return pszSlash ? pszSlash + 1 : pszPath;
}

// The folder of the driver's own module, with its backslash.
BOOL OwnFolder(wchar_t* pszOut, int cchOut)
{
    DWORD cch = GetModuleFileNameW(g_hModule, pszOut, static_cast<DWORD>(cchOut));
    // A result of cchOut or more means the path was cut off, so it is rejected rather than used.
    if (cch == 0 || cch >= static_cast<DWORD>(cchOut))
        return FALSE;
    wchar_t* pszSlash = wcsrchr(pszOut, L'\\');
    if (!pszSlash)
        return FALSE;
    // Cuts the path just after its last backslash, keeping that backslash, so a file name can be
    // appended directly.
    pszSlash[1] = 0;
    return TRUE;
}

BOOL SystemFolder(wchar_t* pszOut, int cchOut)
{
    UINT cch = GetSystemDirectoryW(pszOut, static_cast<UINT>(cchOut));
    // The + 2 leaves room for an added backslash and the terminator. If the buffer is too small,
    // the call returns the size it needs, which also fails this test.
    if (cch == 0 || cch + 2 > static_cast<UINT>(cchOut))
        return FALSE;
    if (pszOut[cch - 1] != L'\\')
        lstrcatW(pszOut, L"\\");
    return TRUE;
}

BOOL PrintProcessorFolder(wchar_t* pszOut, int cchOut)
{
    DWORD cbNeeded = 0;
    // The byte size holds back one character, so the backslash appended below still fits.
    if (!GetPrintProcessorDirectoryW(nullptr, nullptr, 1, reinterpret_cast<BYTE*>(pszOut),
                                     static_cast<DWORD>(cchOut - 1) * sizeof(wchar_t), &cbNeeded))
        return FALSE;
    int cch = lstrlenW(pszOut);
    if (cch == 0 || cch + 2 > cchOut)
        return FALSE;
    if (pszOut[cch - 1] != L'\\')
        lstrcatW(pszOut, L"\\");
    return TRUE;
}

// The version text of a file: its product version, else its last-write time.
BOOL FileVersionText(const wchar_t* pszPath, wchar_t* pszOut, int cchOut)
{
    // A missing file gives no line at all.
    if (GetFileAttributesW(pszPath) == INVALID_FILE_ATTRIBUTES)
        return FALSE;
    if (ReadProductVersion(pszPath, pszOut, static_cast<UINT>(cchOut)))
        return TRUE;
    WIN32_FILE_ATTRIBUTE_DATA data;
    FILETIME local;
    SYSTEMTIME st;
    if (!GetFileAttributesExW(pszPath, GetFileExInfoStandard, &data) ||
        !FileTimeToLocalFileTime(&data.ftLastWriteTime, &local) || !FileTimeToSystemTime(&local, &st))
        return FALSE;
    // Local last-write time, formatted month/day/year hour:minute:second.
    std::swprintf(pszOut, size_t(cchOut), L"%02u/%02u/%4u %02u:%02u:%02u", st.wMonth, st.wDay, st.wYear, st.wHour,
                  st.wMinute, st.wSecond);
    return TRUE;
}

// cchUsed counts the characters written so far. Append keeps it below cchOut so that the
// terminator always fits.
struct ComponentList {
    wchar_t* pszOut;
    int cchOut;
    int cchUsed;
};

void Append(ComponentList* pList, const wchar_t* pszText)
{
    // Text that does not fit is dropped silently, but the list stays terminated.
    for (; *pszText && pList->cchUsed < pList->cchOut - 1; ++pszText)
        pList->pszOut[pList->cchUsed++] = *pszText;
    pList->pszOut[pList->cchUsed] = 0;
}

// Adds the line of a file of the folder when the file exists. The name may
// have its last cchReplace characters replaced by pszNewEnd.
void AddComponent(ComponentList* pList, const wchar_t* pszFolder, const wchar_t* pszName, int cchReplace = 0,
                  const wchar_t* pszNewEnd = nullptr)
{
    // A null folder means its lookup failed, so every file in it is skipped.
    if (!pszFolder || !pszName || !*pszName)
        return;
    wchar_t szName[MAX_PATH];
    // Only the file-name part is kept, so a full path such as the driver's data file is looked up
    // in pszFolder instead.
    lstrcpynW(szName, FileNameOf(pszName), MAX_PATH);
    if (cchReplace) {
        int cchName = lstrlenW(szName);
        // Replacing the last 3 characters of NAME.PPD with INI gives NAME.INI; names shorter than
        // cchReplace are skipped.
        if (cchName < cchReplace || cchName - cchReplace + lstrlenW(pszNewEnd) >= MAX_PATH)
            return;
        lstrcpyW(szName + cchName - cchReplace, pszNewEnd);
    }
    wchar_t szPath[MAX_PATH];
    if (lstrlenW(pszFolder) + lstrlenW(szName) >= MAX_PATH)
        return;
    lstrcpyW(szPath, pszFolder);
    lstrcatW(szPath, szName);
    wchar_t szVersion[kVersionChars];
    if (!FileVersionText(szPath, szVersion, kVersionChars))
        return;
    // The separator goes before every line but the first, so the list has no trailing line break.
    if (pList->cchUsed > 0)
        Append(pList, L"\r\n");
    Append(pList, szName);
    Append(pList, L"\t");
    Append(pList, szVersion);
}

void CopyNamed(const char16_t* pszName, wchar_t* pszOut, int cchOut, const wchar_t* pszSuffix = L"")
{
    // The name is cut to fit cchOut, and the suffix is added only if all of it fits.
    lstrcpynW(pszOut, PlatW(pszName), cchOut);
    if (lstrlenW(pszOut) + lstrlenW(pszSuffix) < cchOut)
        lstrcatW(pszOut, pszSuffix);
}

// Centres the logo horizontally, and vertically between its own top and the
// top of the driver name.
void PlacePicture(HWND hDlg)
{
    HWND hPicture = GetDlgItem(hDlg, IDC_ABOUT_PICTURE);
    HWND hName = GetDlgItem(hDlg, IDC_ABOUT_DRIVER);
    if (!hPicture || !hName)
        return;
    RECT rcClient, rcPicture, rcName;
    GetClientRect(hDlg, &rcClient);
    GetWindowRect(hPicture, &rcPicture);
    GetWindowRect(hName, &rcName);
    // Converts both rectangles from screen to dialog client coordinates, matching rcClient.
    MapWindowPoints(nullptr, hDlg, reinterpret_cast<POINT*>(&rcPicture), 2);
    MapWindowPoints(nullptr, hDlg, reinterpret_cast<POINT*>(&rcName), 2);
    int x = (rcClient.right - kPictureWidth) / 2;
    int y = rcPicture.top + (rcName.top - rcPicture.top - kPictureHeight) / 2;
    // If the gap above the name is smaller than the logo, the logo stays at its own top rather
    // than moving up.
    if (y < rcPicture.top)
        y = rcPicture.top;
    SetWindowPos(hPicture, nullptr, x, y, kPictureWidth, kPictureHeight, SWP_NOZORDER | SWP_NOACTIVATE);
}

void InitAboutBox(HWND hDlg, PrinterContext* pContext)
{
    // 32 characters plus the terminator; longer device names are cut off.
    wchar_t szName[33] = {};
    lstrcpynW(szName, PlatW(pContext->jobSettings.dm.dmDeviceName), 33);
    SetWindowTextW(hDlg, szName);
    SetDlgItemTextW(hDlg, IDC_ABOUT_DRIVER, szName);
    wchar_t szLine[kLineChars];
    FormatVersionLine(pContext, szLine, kLineChars);
    SetDlgItemTextW(hDlg, IDC_ABOUT_VERSION, szLine);
    FormatDateLine(szLine, kLineChars);
    SetDlgItemTextW(hDlg, IDC_ABOUT_DATE, szLine);
    PlacePicture(hDlg);

    wchar_t* pszList = static_cast<wchar_t*>(
        HeapAlloc(pContext->hHeap, HEAP_ZERO_MEMORY, kComponentListChars * sizeof(wchar_t)));
    if (pszList) {
        BuildComponentList(pContext, pszList, kComponentListChars);
        SetDlgItemTextW(hDlg, IDC_ABOUT_COMPONENTS, pszList);
        // Freed right after use, since the control keeps its own copy of the text.
        HeapFree(pContext->hHeap, 0, pszList);
    }
}

INT_PTR CALLBACK AboutBoxProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == WM_INITDIALOG) {
        PrinterContext* pContext = reinterpret_cast<PrinterContext*>(lParam);
        if (!IsValidContext(pContext)) {
            EndDialog(hDlg, 0);
            return TRUE;
        }
        SetWindowLongPtrW(hDlg, DWLP_USER, lParam);
        InitAboutBox(hDlg, pContext);
        // The focus on OK: in the list it would select the whole text.
        SetFocus(GetDlgItem(hDlg, IDOK));
        // Returns FALSE because focus was set here; TRUE would let the dialog manager choose the
        // focus.
        return FALSE;
    }
    PrinterContext* pContext = WindowContext(hDlg);
    switch (uMsg) {
    case WM_DRAWITEM:
        if (!pContext)
            return FALSE;
        // WindowContext may give no context, for example for messages that arrive before
        // WM_INITDIALOG stores it.
        return DrawPageItem(hDlg, reinterpret_cast<const DRAWITEMSTRUCT*>(lParam), pContext);
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            // OK ends the dialog with 1; Cancel, which also covers Esc and closing, ends it with
            // 0.
            EndDialog(hDlg, LOWORD(wParam) == IDOK ? 1 : 0);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

}  // namespace

void FormatVersionLine(const PrinterContext* pContext, wchar_t* pszOut, int cchOut)
{
    wchar_t szVersion[kLineChars];
    // Falls back to the global resource module, and to the word Version if the string cannot be
    // loaded.
    if (!LoadStringW(pContext->hResModule ? pContext->hResModule : g_hResModule, IDS_VERSION, szVersion, kLineChars))
        lstrcpyW(szVersion, L"Version");
    WORD wDriver = pContext->jobSettings.dm.dmDriverVersion;
    // The high byte is the major version and the low byte the two-digit minor, so 0x0312 gives
    // 3.18.
    std::swprintf(pszOut, size_t(cchOut), L"%ls %u.%02u for Windows 2000/XP", szVersion, unsigned(HIBYTE(wDriver)),
                  unsigned(LOBYTE(wDriver)));
}

void FormatDateLine(wchar_t* pszOut, int cchOut)
{
    const wchar_t* pszFormat = PlatW(g_build.szDateLine);
    int iMonth = 0;
    // Only digits among the first three characters count; "12/" gives 12 and " 7-" gives 7.
    for (int i = 0; i < kDateMonthChars && pszFormat[i]; ++i)
        if (pszFormat[i] >= L'0' && pszFormat[i] <= L'9')
            iMonth = iMonth * 10 + (pszFormat[i] - L'0');
    wchar_t szMonth[kLineChars];
    // The month name is used only when the month is 1 to 12, the line goes past kDateLineStart and
    // the string loads; month 3 loads the third month string.
    if (iMonth >= 1 && iMonth <= 12 && lstrlenW(pszFormat) > kDateLineStart &&
        LoadStringW(g_hResModule, kMonthStringBase + UINT(iMonth), szMonth, kLineChars) > 0) {
        FillText(pszFormat + kDateLineStart, szMonth, pszOut, cchOut);
        return;
    }
    // Otherwise the whole line is shown, with its first %s replaced by a slash.
    FillText(pszFormat, L"/", pszOut, cchOut);
}

int BuildComponentList(const PrinterContext* pContext, wchar_t* pszOut, int cchOut)
{
    // Returns the number of characters written, or 0 when there is no buffer.
    if (!pszOut || cchOut <= 0)
        return 0;
    ComponentList list = {pszOut, cchOut, 0};
    pszOut[0] = 0;
    wchar_t szOwn[MAX_PATH], szSystem[MAX_PATH], szProcessor[MAX_PATH];
    const wchar_t* pszOwn = OwnFolder(szOwn, MAX_PATH) ? szOwn : nullptr;
    const wchar_t* pszSystem = SystemFolder(szSystem, MAX_PATH) ? szSystem : nullptr;
    const wchar_t* pszProcessor = PrintProcessorFolder(szProcessor, MAX_PATH) ? szProcessor : nullptr;

    // Level 2 driver information supplies the data file path; it is released with GlobalFree at
    // the end.
    DRIVER_INFO_2W* pDriver = static_cast<DRIVER_INFO_2W*>(GetDriverInfoAlloc(pContext->hPrinter, 2));
    const wchar_t* pszDataFile = pDriver ? pDriver->pDataFile : nullptr;
    wchar_t szName[MAX_PATH];
    AddComponent(&list, pszOwn, pszDataFile);
    CopyNamed(g_build.szConfigComponent, szName, MAX_PATH, L".DLL");
    AddComponent(&list, pszOwn, szName);
    AddComponent(&list, pszOwn, PlatW(g_build.szOwnFileName));
    AddComponent(&list, pszOwn, PlatW(g_build.szResourceLibrary));
    AddComponent(&list, pszOwn, pContext->pHelpFile);
    // The record's field need not end with a terminator.
    const char16_t* pszCompanion = pContext->jobSettings.priv.szCompanionProgram;
    const size_t cchCompanion = sizeof(pContext->jobSettings.priv.szCompanionProgram) / sizeof(char16_t);
    size_t iChar = 0;
    // Copies up to the terminator or the end of the field, whichever comes first, and then
    // terminates the copy.
    for (; iChar < cchCompanion && pszCompanion[iChar]; ++iChar)
        szName[iChar] = pszCompanion[iChar];
    szName[iChar] = 0;
    AddComponent(&list, pszSystem, szName);
    // The companion again, with its last four characters replaced by .DLL.
    AddComponent(&list, pszSystem, szName, 4, L".DLL");
    AddComponent(&list, pszProcessor, kPrintProcessorFile);
    // The data file's name with its last three characters replaced by INI.
    AddComponent(&list, pszOwn, pszDataFile, 3, L"INI");
    AddComponent(&list, pszOwn, PlatW(g_build.szWatermarkIni));
    AddComponent(&list, pszOwn, kQuickMonitorFile);
    AddComponent(&list, pszOwn, PlatW(g_build.szQuickMonitorHelp));
    if (pDriver)
        GlobalFree(pDriver);
    return list.cchUsed;
}

INT_PTR ShowAboutBox(HWND hWndOwner, PrinterContext* pContext)
{
    // Returns -1 without a dialog when the context is not valid.
    if (!IsValidContext(pContext))
        return -1;
    HMODULE hRes = pContext->hResModule ? pContext->hResModule : g_hResModule;
    // The context travels to WM_INITDIALOG as its lParam.
    return DialogBoxParamW(hRes, MAKEINTRESOURCEW(IDD_ABOUT), hWndOwner, AboutBoxProc,
                           reinterpret_cast<LPARAM>(pContext));
}

#include "devtools/drvhost/sheet_ui.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <vector>

#include "res/dialog_ids.h"
#include "settings/job_settings.h"
#include "tests/support/sheet_driver.h"

namespace {

typedef LONG(WINAPI* PFN_DOCPROPS)(HWND, HANDLE, PWSTR, DEVMODEW*, DEVMODEW*, DWORD);

const DWORD kWaitMs = 20000;
// Time a page gets to paint after it became current.
const DWORD kPaintMs = 300;

struct Member {
    const wchar_t* pszName;
    size_t cbOffset;
    size_t cbSize;
};

#define MEMBER_NAME(m) L## #m
#define PUBLIC_MEMBER(m) {MEMBER_NAME(m), offsetof(DEVMODEW, m), sizeof(DEVMODEW::m)}
const Member kPublicMembers[] = {
    PUBLIC_MEMBER(dmFields),        PUBLIC_MEMBER(dmOrientation), PUBLIC_MEMBER(dmPaperSize),
    PUBLIC_MEMBER(dmPaperLength),   PUBLIC_MEMBER(dmPaperWidth),  PUBLIC_MEMBER(dmScale),
    PUBLIC_MEMBER(dmCopies),        PUBLIC_MEMBER(dmDefaultSource), PUBLIC_MEMBER(dmPrintQuality),
    PUBLIC_MEMBER(dmColor),         PUBLIC_MEMBER(dmDuplex),      PUBLIC_MEMBER(dmYResolution),
    PUBLIC_MEMBER(dmTTOption),      PUBLIC_MEMBER(dmCollate),     PUBLIC_MEMBER(dmFormName),
    PUBLIC_MEMBER(dmLogPixels),     PUBLIC_MEMBER(dmNup),         PUBLIC_MEMBER(dmMediaType),
    PUBLIC_MEMBER(dmDitherType),
};
#undef PUBLIC_MEMBER
#undef MEMBER_NAME

long long ReadNumber(const BYTE* p, size_t cb)
{
    if (cb == 2) {
        short s;
        std::memcpy(&s, p, 2);
        return s;
    }
    DWORD dw = 0;
    std::memcpy(&dw, p, cb < 4 ? cb : 4);
    return dw;
}

// The members of the record that differ, one line each; the private part
// as ranges of changed bytes.
int PrintChanges(const std::vector<BYTE>& before, const std::vector<BYTE>& after)
{
    int cChanged = 0;
    for (const Member& m : kPublicMembers) {
        if (std::memcmp(&before[m.cbOffset], &after[m.cbOffset], m.cbSize) == 0)
            continue;
        ++cChanged;
        if (m.cbSize > 4)
            std::wprintf(L"  %-16ls \"%.32ls\" -> \"%.32ls\"\n", m.pszName,
                         reinterpret_cast<const wchar_t*>(&before[m.cbOffset]),
                         reinterpret_cast<const wchar_t*>(&after[m.cbOffset]));
        else
            std::wprintf(L"  %-16ls %lld -> %lld\n", m.pszName, ReadNumber(&before[m.cbOffset], m.cbSize),
                         ReadNumber(&after[m.cbOffset], m.cbSize));
    }
    size_t cbPublic = sizeof(DEVMODEW);
    for (size_t i = cbPublic; i < after.size();) {
        if (before[i] == after[i]) {
            ++i;
            continue;
        }
        size_t iEnd = i;
        while (iEnd < after.size() && before[iEnd] != after[iEnd])
            ++iEnd;
        ++cChanged;
        std::wprintf(L"  private bytes %zu-%zu changed\n", i - cbPublic, iEnd - 1 - cbPublic);
        i = iEnd;
    }
    if (cChanged == 0)
        std::wprintf(L"  nothing changed\n");
    return cChanged;
}

// A dialog of this process that is not the sheet: the box a page opened.
struct DialogSearch {
    HWND hSheet;
    HWND hFound;
};

BOOL CALLBACK FindOwnedDialog(HWND hWnd, LPARAM lParam)
{
    DialogSearch* pSearch = reinterpret_cast<DialogSearch*>(lParam);
    DWORD dwProcess = 0;
    GetWindowThreadProcessId(hWnd, &dwProcess);
    wchar_t szClass[16];
    if (dwProcess == GetCurrentProcessId() && hWnd != pSearch->hSheet && IsWindowVisible(hWnd) &&
        GetClassNameW(hWnd, szClass, 16) && std::wcscmp(szClass, L"#32770") == 0 &&
        GetWindow(hWnd, GW_OWNER) == pSearch->hSheet) {
        pSearch->hFound = hWnd;
        return FALSE;
    }
    return TRUE;
}

// A dialog owned by hOwner (the sheet, or a dialog a page opened).
HWND WaitForOwnedDialog(HWND hOwner)
{
    for (DWORD dwWaited = 0; dwWaited < kWaitMs; dwWaited += 50) {
        DialogSearch search = {hOwner, nullptr};
        EnumWindows(FindOwnedDialog, reinterpret_cast<LPARAM>(&search));
        if (search.hFound)
            return search.hFound;
        Sleep(50);
    }
    return nullptr;
}

struct ShotRun {
    std::wstring dir;
    int cSaved;
    int cFailed;
    BOOL bWatermark;  // the second sheet: only the watermark and date and time dialogs
    std::wstring configIni;  // the model's configuration INI (the job's szIniData), in the Windows directory
};

void Save(ShotRun* pRun, HWND hWnd, const std::wstring& name)
{
    std::wstring path = pRun->dir + L"\\" + name + L".png";
    if (SheetCaptureToPng(hWnd, path.c_str())) {
        ++pRun->cSaved;
        std::wprintf(L"Saved %ls\n", path.c_str());
    } else {
        ++pRun->cFailed;
        std::fwprintf(stderr, L"drvhost: could not save %ls\n", path.c_str());
    }
}

std::wstring FileNamePart(const wchar_t* pszTitle)
{
    std::wstring name;
    for (const wchar_t* p = pszTitle; *p; ++p) {
        if (*p == L'&')
            continue;
        name += (iswalnum(*p) ? static_cast<wchar_t>(towlower(*p)) : L'-');
    }
    return name;
}

// The Device Options panel once per function of its list, each showing its
// group: "<panel>-<function>" ("sheet-2-advanced-5-device-options-hrc").
// Nothing for another panel; the first function is chosen again after.
void SaveDeviceFunctions(ShotRun* pRun, HWND hSheet, HWND hPage, const std::wstring& panelName)
{
    HWND hList = GetDlgItem(hPage, IDC_DEV_LIST);
    if (!hList || !IsWindowVisible(hList))
        return;
    int cEntries = int(SendMessageW(hList, LB_GETCOUNT, 0, 0));
    int iFirst = int(SendMessageW(hList, LB_GETCURSEL, 0, 0));
    for (int iEntry = 0; iEntry < cEntries; ++iEntry) {
        wchar_t szText[64] = {};
        if (SendMessageW(hList, LB_GETTEXTLEN, WPARAM(iEntry), 0) >= 64 ||
            SendMessageW(hList, LB_GETTEXT, WPARAM(iEntry), reinterpret_cast<LPARAM>(szText)) == LB_ERR ||
            !SheetChooseListEntry(hList, iEntry)) {
            ++pRun->cFailed;
            std::fwprintf(stderr, L"drvhost: device function %d could not be chosen\n", iEntry + 1);
            continue;
        }
        Sleep(kPaintMs);
        Save(pRun, hSheet, panelName + L"-" + FileNamePart(szText));
    }
    if (iFirst >= 0)
        SheetChooseListEntry(hList, iFirst);
}

// The Advanced page once per panel, switched by its icon buttons:
// "<page>-<button>-<panel>" ("sheet-2-advanced-1-print-quality").
void SavePanels(ShotRun* pRun, HWND hSheet, const std::wstring& pageName)
{
    HWND hPage = SheetCurrentPage(hSheet);
    for (int i = 0; i <= IDC_ADV_PANEL_BUTTON_LAST - IDC_ADV_PANEL_BUTTON_FIRST; ++i) {
        HWND hButton = hPage ? GetDlgItem(hPage, IDC_ADV_PANEL_BUTTON_FIRST + i) : nullptr;
        if (!hButton || !IsWindowVisible(hButton))
            continue;
        // The button's caption is the panel's name and its access key ("&1").
        wchar_t szCaption[64] = {};
        GetWindowTextW(hButton, szCaption, 64);
        if (wchar_t* pKey = std::wcsrchr(szCaption, L'&'))
            *pKey = 0;
        const wchar_t* pszName = szCaption;
        while (*pszName == L' ')
            ++pszName;
        if (!SheetClickButton(hButton)) {
            ++pRun->cFailed;
            std::fwprintf(stderr, L"drvhost: panel button %d did not answer\n", i + 1);
            continue;
        }
        Sleep(kPaintMs);
        std::wstring panelName = pageName + L"-" + std::to_wstring(i + 1) + L"-" + FileNamePart(pszName);
        Save(pRun, hSheet, panelName);
        SaveDeviceFunctions(pRun, hSheet, hPage, panelName);
    }
    if (HWND hFirst = hPage ? GetDlgItem(hPage, IDC_ADV_PANEL_BUTTON_FIRST) : nullptr)
        SheetClickButton(hFirst);
}

// A small picture for the bitmap watermark: 48 x 24 pixels at 24 bits, a
// dark frame around a light diagonal band.
BOOL WriteSampleBitmap(std::wstring* pPath)
{
    const LONG cx = 48, cy = 24;
    const DWORD cbRow = (cx * 3 + 3) & ~3u;
    const DWORD cbPixels = cbRow * cy, cbOffset = 14 + 40;
    std::vector<BYTE> file(cbOffset + cbPixels, 0);
    auto put = [&](size_t at, DWORD dw, int cb) {
        for (int i = 0; i < cb; ++i)
            file[at + i] = BYTE(dw >> (8 * i));
    };
    file[0] = 'B';
    file[1] = 'M';
    put(2, DWORD(file.size()), 4);
    put(10, cbOffset, 4);
    put(14, 40, 4);
    put(18, DWORD(cx), 4);
    put(22, DWORD(cy), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    for (LONG y = 0; y < cy; ++y) {
        for (LONG x = 0; x < cx; ++x) {
            const bool bFrame = x < 2 || y < 2 || x >= cx - 2 || y >= cy - 2;
            const bool bBand = (x / 2 + y) % 12 < 4;
            const BYTE b = bFrame ? 0x20 : bBand ? 0x60 : 0xE0;
            BYTE* p = &file[cbOffset + y * cbRow + x * 3];
            p[0] = p[1] = p[2] = b;
        }
    }
    wchar_t szTemp[MAX_PATH];
    if (!GetTempPathW(MAX_PATH, szTemp))
        return FALSE;
    *pPath = std::wstring(szTemp) + L"drvhost-stamp.bmp";
    HANDLE h = CreateFileW(pPath->c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return FALSE;
    DWORD cbWritten = 0;
    const BOOL bOk = WriteFile(h, file.data(), DWORD(file.size()), &cbWritten, nullptr) && cbWritten == file.size();
    CloseHandle(h);
    return bOk;
}

BOOL CALLBACK FindFileNameEdit(HWND hWnd, LPARAM lParam)
{
    wchar_t szClass[16];
    if (IsWindowVisible(hWnd) && GetClassNameW(hWnd, szClass, 16) && _wcsicmp(szClass, L"Edit") == 0) {
        *reinterpret_cast<HWND*>(lParam) = hWnd;
        return FALSE;
    }
    return TRUE;
}

// Chooses the file in an open-file dialog as a user typing its path does.
BOOL ChooseFile(HWND hOpen, const std::wstring& path)
{
    HWND hEdit = nullptr;
    EnumChildWindows(hOpen, FindFileNameEdit, reinterpret_cast<LPARAM>(&hEdit));
    if (!hEdit)
        return FALSE;
    DWORD_PTR dw = 0;
    SendMessageTimeoutW(hEdit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()), SMTO_NORMAL, kWaitMs, &dw);
    PostMessageW(hOpen, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    return SheetWaitGone(hOpen, kWaitMs);
}

// The Advanced page's icon button whose caption names the panel.
HWND FindPanelButton(HWND hPage, const wchar_t* pszPanel)
{
    for (int id = IDC_ADV_PANEL_BUTTON_FIRST; id <= IDC_ADV_PANEL_BUTTON_LAST; ++id) {
        HWND hButton = GetDlgItem(hPage, id);
        wchar_t szText[64] = {};
        if (hButton && IsWindowVisible(hButton) && GetWindowTextW(hButton, szText, 64) && std::wcsstr(szText, pszPanel))
            return hButton;
    }
    return nullptr;
}

void ShotFailed(ShotRun* pRun, const wchar_t* pszWhat)
{
    ++pRun->cFailed;
    std::fwprintf(stderr, L"drvhost: %ls\n", pszWhat);
}

// The Watermark Setting dialog of a new watermark, as the Watermark panel's
// New button opens it: once with a text, once with a bitmap the host drew,
// chosen through the Browse button. Cancelled afterwards, so the
// watermark store is left as it was.
void WatermarkShots(ShotRun* pRun, HWND hSheet, int iAdvancedPage)
{
    SheetSelectPage(hSheet, iAdvancedPage);
    HWND hPage = SheetCurrentPage(hSheet);
    HWND hButton = hPage ? FindPanelButton(hPage, L"Watermark") : nullptr;
    if (!hButton || !SheetClickButton(hButton)) {
        ShotFailed(pRun, L"the Advanced page shows no Watermark panel");
        return;
    }
    Sleep(kPaintMs);
    HWND hUse = GetDlgItem(hPage, IDC_WMP_USE);
    if (hUse && SendMessageW(hUse, BM_GETCHECK, 0, 0) != BST_CHECKED)
        SheetClickButton(hUse);
    HWND hNew = GetDlgItem(hPage, IDC_WMP_NEW);
    if (!hNew || !IsWindowEnabled(hNew) || !PostMessageW(hNew, BM_CLICK, 0, 0)) {
        ShotFailed(pRun, L"the Watermark panel's New button is not available");
        return;
    }
    HWND hDlg = WaitForOwnedDialog(hSheet);
    if (!hDlg) {
        ShotFailed(pRun, L"the watermark dialog did not appear");
        return;
    }
    DWORD_PTR dw = 0;
    SendMessageTimeoutW(GetDlgItem(hDlg, IDC_WMD_TITLE), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Sample"),
                        SMTO_NORMAL, kWaitMs, &dw);
    SheetTypeText(GetDlgItem(hDlg, IDC_WMD_TEXT), L"CONFIDENTIAL");
    SheetTypeText(GetDlgItem(hDlg, IDC_WMD_ANGLE), L"30");
    Sleep(kPaintMs);
    Save(pRun, hDlg, L"watermark-text");

    std::wstring bitmap;
    SheetClickButton(GetDlgItem(hDlg, IDC_WMD_BITMAP_STYLE));
    if (WriteSampleBitmap(&bitmap) && PostMessageW(GetDlgItem(hDlg, IDC_WMD_BROWSE), BM_CLICK, 0, 0)) {
        HWND hOpen = WaitForOwnedDialog(hDlg);
        if (hOpen && ChooseFile(hOpen, bitmap)) {
            SheetTypeText(GetDlgItem(hDlg, IDC_WMD_SCALING), L"300");
            Sleep(kPaintMs);
            Save(pRun, hDlg, L"watermark-bitmap");
        } else {
            ShotFailed(pRun, L"the bitmap could not be chosen in the open-file dialog");
        }
    }
    // Cancel, and do not save the changed definition.
    PostMessageW(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    HWND hAsk = WaitForOwnedDialog(hDlg);
    if (hAsk)
        PostMessageW(hAsk, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED), 0);
    SheetWaitGone(hDlg, kWaitMs);
    if (!bitmap.empty())
        DeleteFileW(bitmap.c_str());
}

// The page whose tab reads pszTitle (without its access-key marker), -1
// when there is none.
int FindPage(HWND hSheet, const wchar_t* pszTitle)
{
    int cPages = SheetPageCount(hSheet);
    for (int i = 0; i < cPages; ++i) {
        wchar_t szTitle[64] = {};
        SheetPageTitle(hSheet, i, szTitle, 64);
        if (FileNamePart(szTitle) == FileNamePart(pszTitle))
            return i;
    }
    return -1;
}

// A feature dialog of the Device Options panel: the function chosen in the
// panel's list by its text, then the group's "Setting" button clicked.
void SaveDeviceFunctionDialog(ShotRun* pRun, HWND hSheet, const wchar_t* pszFunction, int idSetting, int idEnable,
                              const std::wstring& name)
{
    HWND hList = SheetFindControl(hSheet, IDC_DEV_LIST);
    LRESULT iEntry = hList ? SendMessageW(hList, LB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(pszFunction)) : LB_ERR;
    HWND hButton = SheetFindControl(hSheet, idSetting);
    if (iEntry == LB_ERR || !hButton || !SheetChooseListEntry(hList, int(iEntry))) {
        std::wprintf(L"Skipped %ls: the Device Options panel does not offer \"%ls\"\n", name.c_str(), pszFunction);
        return;
    }
    Sleep(kPaintMs);
    // A Setting button that waits for its function to be switched on (the
    // sheet is cancelled at the end, so the job keeps its own choice).
    if (!IsWindowEnabled(hButton) && idEnable) {
        if (HWND hEnable = SheetFindControl(hSheet, idEnable))
            SheetClickButton(hEnable);
        Sleep(kPaintMs);
    }
    if (!IsWindowEnabled(hButton) || !PostMessageW(hButton, BM_CLICK, 0, 0)) {
        std::wprintf(L"Skipped %ls: its Setting button is disabled\n", name.c_str());
        return;
    }
    HWND hDialog = WaitForOwnedDialog(hSheet);
    if (!hDialog) {
        ++pRun->cFailed;
        std::fwprintf(stderr, L"drvhost: the %ls dialog did not appear\n", name.c_str());
        return;
    }
    Sleep(kPaintMs);
    Save(pRun, hDialog, name);
    PostMessageW(hDialog, WM_COMMAND, IDCANCEL, 0);
    SheetWaitGone(hDialog, kWaitMs);
}

// The Advanced page with its Device Options panel shown; FALSE when the
// page has no such panel.
BOOL ShowDeviceOptionsPanel(HWND hSheet)
{
    int iAdvanced = FindPage(hSheet, L"Advanced");
    if (iAdvanced < 0 || !SheetSelectPage(hSheet, iAdvanced))
        return FALSE;
    for (int id = IDC_ADV_PANEL_BUTTON_FIRST; id <= IDC_ADV_PANEL_BUTTON_LAST; ++id) {
        HWND hButton = SheetFindControl(hSheet, id);
        if (!hButton || !IsWindowVisible(hButton))
            continue;
        // The panel of the button shows the device function list.
        SheetClickButton(hButton);
        Sleep(kPaintMs);
        HWND hList = SheetFindControl(hSheet, IDC_DEV_LIST);
        if (hList && IsWindowVisible(hList))
            return TRUE;
    }
    return FALSE;
}

// The secure print password dialog, as a click on the unchecked "Secure
// Print" check box opens it. The first-use help would come up with it on a
// machine that never showed it: the note that it was shown is set in the
// model's configuration INI for the click and put back afterwards.
void SaveSecurePasswordDialog(ShotRun* pRun, HWND hSheet)
{
    std::wstring ini;
    wchar_t szWindows[MAX_PATH];
    UINT cch = GetWindowsDirectoryW(szWindows, MAX_PATH);
    if (!pRun->configIni.empty() && cch && cch < MAX_PATH)
        ini = std::wstring(szWindows, cch) + L"\\" + pRun->configIni;
    wchar_t szKept[16] = L"";
    const DWORD cchKept = ini.empty() ? 0 : GetPrivateProfileStringW(L"SECURE", L"HELP", L"", szKept, 16, ini.c_str());
    if (!ini.empty())
        WritePrivateProfileStringW(L"SECURE", L"HELP", L"1", ini.c_str());
    HWND hCheck = SheetFindControl(hSheet, IDC_SEC_ENABLE);
    if (hCheck && IsDlgButtonChecked(GetParent(hCheck), IDC_SEC_ENABLE) == BST_CHECKED)
        std::wprintf(L"Skipped secure-password: secure print is already on\n");
    else
        SaveDeviceFunctionDialog(pRun, hSheet, L"Secure Print", IDC_SEC_ENABLE, 0, L"secure-password");
    if (!ini.empty())
        WritePrivateProfileStringW(L"SECURE", L"HELP", cchKept ? szKept : nullptr, ini.c_str());
}

// The macro dialog, the quick print setup Setting dialog and the secure
// print password dialog, opened from the Advanced page's Device Options
// panel as a user opens them.
void SaveDeviceOptionDialogs(ShotRun* pRun, HWND hSheet)
{
    if (!ShowDeviceOptionsPanel(hSheet)) {
        std::wprintf(L"Skipped the macro, quick setup and secure print dialogs: no Device Options panel\n");
        return;
    }
    SaveDeviceFunctionDialog(pRun, hSheet, L"Quick Print Setup", IDC_QPS_SETTING, IDC_QPS_ON, L"quick-setup");
    SaveDeviceFunctionDialog(pRun, hSheet, L"Macro", IDC_MACROG_SETTING, 0, L"macro");
    SaveSecurePasswordDialog(pRun, hSheet);
}

// The date and time dialog: the stamp is switched on ("Enable" needs the
// family's print processor) and its "Setting" clicked; the sheet is
// cancelled afterwards, so nothing is kept.
void SaveStampDialog(ShotRun* pRun, HWND hSheet)
{
    if (!ShowDeviceOptionsPanel(hSheet)) {
        std::wprintf(L"Skipped date-time: no Device Options panel\n");
        return;
    }
    SaveDeviceFunctionDialog(pRun, hSheet, L"Print Date & Time", IDC_STAMPG_SETTING, IDC_STAMPG_ENABLE, L"date-time");
}

DWORD WINAPI TakeShots(void* pv)
{
    ShotRun* pRun = static_cast<ShotRun*>(pv);
    HWND hSheet = SheetWaitForWindow(kWaitMs);
    if (!hSheet) {
        ++pRun->cFailed;
        std::fwprintf(stderr, L"drvhost: the sheet did not appear\n");
        return 0;
    }
    int cPages = SheetPageCount(hSheet);
    if (pRun->bWatermark) {
        for (int i = 0; i < cPages; ++i) {
            wchar_t szTitle[64] = {};
            if (SheetPageTitle(hSheet, i, szTitle, 64) && std::wcscmp(szTitle, L"Advanced") == 0)
                WatermarkShots(pRun, hSheet, i);
        }
        SaveStampDialog(pRun, hSheet);
        SheetPressCancel(hSheet);
        SheetWaitGone(hSheet, kWaitMs);
        return 0;
    }
    for (int i = 0; i < cPages; ++i) {
        wchar_t szTitle[64] = {};
        SheetPageTitle(hSheet, i, szTitle, 64);
        SheetSelectPage(hSheet, i);
        Sleep(kPaintMs);
        std::wstring name = L"sheet-" + std::to_wstring(i + 1) + L"-" + FileNamePart(szTitle);
        Save(pRun, hSheet, name);
        SavePanels(pRun, hSheet, name);
    }
    // The About box, as the Basic page's button opens it. The click is
    // posted: the box runs modally on the sheet's thread.
    SheetSelectPage(hSheet, 0);
    HWND hAboutButton = SheetFindControl(hSheet, IDC_PAGE_ABOUT);
    if (hAboutButton && PostMessageW(hAboutButton, BM_CLICK, 0, 0)) {
        HWND hAbout = WaitForOwnedDialog(hSheet);
        if (hAbout) {
            Sleep(kPaintMs);
            Save(pRun, hAbout, L"about");
            PostMessageW(hAbout, WM_COMMAND, IDOK, 0);
            SheetWaitGone(hAbout, kWaitMs);
        } else {
            ++pRun->cFailed;
            std::fwprintf(stderr, L"drvhost: the About box did not appear\n");
        }
    }
    SaveDeviceOptionDialogs(pRun, hSheet);
    SheetPressCancel(hSheet);
    SheetWaitGone(hSheet, kWaitMs);
    return 0;
}

// Saves the window a posted click opens (owned by the sheet), then closes it.
void SaveOwnedDialog(ShotRun* pRun, HWND hSheet, HWND hButton, WPARAM wClick, HWND hTarget, const std::wstring& name)
{
    if (!hButton || !PostMessageW(hTarget, WM_COMMAND, wClick, reinterpret_cast<LPARAM>(hButton))) {
        ++pRun->cFailed;
        std::fwprintf(stderr, L"drvhost: no button for %ls\n", name.c_str());
        return;
    }
    HWND hDialog = WaitForOwnedDialog(hSheet);
    if (!hDialog) {
        ++pRun->cFailed;
        std::fwprintf(stderr, L"drvhost: %ls did not appear\n", name.c_str());
        return;
    }
    Sleep(kPaintMs);
    Save(pRun, hDialog, name);
    PostMessageW(hDialog, WM_COMMAND, IDOK, 0);
    SheetWaitGone(hDialog, kWaitMs);
}

// The User Defined Size dialog the Basic page opens for the "User Defined"
// paper; closed with Cancel, so the printer's list of sizes stays as it was.
void SaveUserSizeDialog(ShotRun* pRun, HWND hSheet, HWND hPage)
{
    if (!SheetPostListEntry(GetDlgItem(hPage, IDC_BASIC_PAPER), SheetUserPaperEntry(hPage))) {
        ++pRun->cFailed;
        std::fwprintf(stderr, L"drvhost: the paper list has no user-defined size\n");
        return;
    }
    HWND hDialog = WaitForOwnedDialog(hSheet);
    if (!hDialog) {
        ++pRun->cFailed;
        std::fwprintf(stderr, L"drvhost: user-size did not appear\n");
        return;
    }
    Sleep(kPaintMs);
    Save(pRun, hDialog, L"user-size");
    PostMessageW(hDialog, WM_COMMAND, IDCANCEL, 0);
    SheetWaitGone(hDialog, kWaitMs);
}

// The device sheet: the Accessories page, then Cancel.
DWORD WINAPI TakeDeviceShots(void* pv)
{
    ShotRun* pRun = static_cast<ShotRun*>(pv);
    HWND hSheet = SheetWaitForWindow(kWaitMs);
    if (!hSheet) {
        ++pRun->cFailed;
        std::fwprintf(stderr, L"drvhost: the printer properties did not appear\n");
        return 0;
    }
    Sleep(kPaintMs);
    Save(pRun, hSheet, L"accessories");
    SheetPressCancel(hSheet);
    SheetWaitGone(hSheet, kWaitMs);
    return 0;
}

// The printing preferences: the Support page, its Check Setting dialog, the
// Destination panel, the About box and the User Defined Size dialog of the
// Basic page, then Cancel.
DWORD WINAPI TakeSupportShots(void* pv)
{
    ShotRun* pRun = static_cast<ShotRun*>(pv);
    HWND hSheet = SheetWaitForWindow(kWaitMs);
    if (!hSheet) {
        ++pRun->cFailed;
        std::fwprintf(stderr, L"drvhost: the printing preferences did not appear\n");
        return 0;
    }
    for (int i = 0; i < SheetPageCount(hSheet); ++i) {
        wchar_t szTitle[64] = {};
        SheetPageTitle(hSheet, i, szTitle, 64);
        if (std::wcscmp(szTitle, L"Support") != 0)
            continue;
        SheetSelectPage(hSheet, i);
        Sleep(kPaintMs);
        Save(pRun, hSheet, L"support");
        HWND hPage = SheetCurrentPage(hSheet);
        SaveOwnedDialog(pRun, hSheet, GetDlgItem(hPage, IDC_SUP_CHECK), MAKEWPARAM(IDC_SUP_CHECK, BN_CLICKED), hPage,
                        L"check-setting");
    }
    // The Advanced page's Destination panel (offered when the model's
    // options file lists it, as the sample printer's does).
    int iAdvanced = FindPage(hSheet, L"Advanced");
    if (iAdvanced >= 0 && SheetSelectPage(hSheet, iAdvanced)) {
        HWND hAdvanced = SheetCurrentPage(hSheet);
        HWND hButton = hAdvanced ? FindPanelButton(hAdvanced, L"Destination") : nullptr;
        if (hButton && SheetClickButton(hButton)) {
            Sleep(kPaintMs);
            Save(pRun, hSheet, L"destination");
        } else {
            std::wprintf(L"Skipped destination: the Advanced page offers no Destination panel\n");
        }
    }
    SheetSelectPage(hSheet, 0);
    HWND hPage = SheetCurrentPage(hSheet);
    SaveOwnedDialog(pRun, hSheet, GetDlgItem(hPage, IDC_PAGE_ABOUT), MAKEWPARAM(IDC_PAGE_ABOUT, BN_CLICKED), hPage,
                    L"about");
    SaveUserSizeDialog(pRun, hSheet, hPage);
    SheetPressCancel(hSheet);
    SheetWaitGone(hSheet, kWaitMs);
    return 0;
}

// The folder of the pictures: a host path (/tmp/...) is on wine's drive Z:.
BOOL ShotFolder(const wchar_t* pszShotDir, std::wstring* pDir)
{
    std::wstring given = pszShotDir;
    if (!given.empty() && given[0] == L'/')
        given = L"Z:" + given;
    for (wchar_t& c : given)
        if (c == L'/')
            c = L'\\';
    wchar_t szDir[MAX_PATH];
    if (!GetFullPathNameW(given.c_str(), MAX_PATH, szDir, nullptr)) {
        std::fwprintf(stderr, L"drvhost: bad folder \"%ls\"\n", pszShotDir);
        return FALSE;
    }
    CreateDirectoryW(szDir, nullptr);
    *pDir = szDir;
    return TRUE;
}

// The device values of the printer data, one line each.
void PrintDeviceValues(HANDLE hPrinter)
{
    static const wchar_t* const s_apszNames[] = {L"ACC", L"RAM", L"Tray1", L"Tray2", L"MPTray", L"UNDEFTray"};
    for (const wchar_t* pszName : s_apszNames) {
        DWORD dwType = 0, dw = 0, cb = 0;
        if (GetPrinterDataW(hPrinter, const_cast<wchar_t*>(pszName), &dwType, reinterpret_cast<BYTE*>(&dw),
                            sizeof(dw), &cb) == ERROR_SUCCESS && cb == sizeof(dw))
            std::wprintf(L"  %-10ls %ld\n", pszName, static_cast<long>(dw));
        else
            std::wprintf(L"  %-10ls (none)\n", pszName);
    }
}

// The family's print processor and a port other than a file: what the
// watermarks need (they are printed by that processor). The sample printer
// has neither, so the watermark dialog is taken from a second sheet while
// the printer has both for a moment; afterwards the printer is as before.
const wchar_t kOwnProcessor[] = L"QVXPJ PRINT";
const wchar_t kOwnProcessorFile[] = L"QVXPP1.DLL";
const wchar_t kPrinterPort[] = L"LPT1:";

BOOL SetProcessorAndPort(HANDLE hPrinter, const wchar_t* pszProcessor, const wchar_t* pszPort)
{
    DWORD cb = 0;
    GetPrinterW(hPrinter, 2, nullptr, 0, &cb);
    std::vector<BYTE> info(cb ? cb : 1);
    if (!cb || !GetPrinterW(hPrinter, 2, info.data(), cb, &cb))
        return FALSE;
    PRINTER_INFO_2W* pInfo = reinterpret_cast<PRINTER_INFO_2W*>(info.data());
    pInfo->pPrintProcessor = const_cast<wchar_t*>(pszProcessor);
    pInfo->pPortName = const_cast<wchar_t*>(pszPort);
    pInfo->pSecurityDescriptor = nullptr;
    return SetPrinterW(hPrinter, 2, info.data(), 0);
}

void WatermarkSheet(PFN_DOCPROPS pfnProps, HANDLE hPrinter, wchar_t* pszName, ShotRun* pRun, DEVMODEW* pdmIn,
                    DEVMODEW* pdmOut)
{
    DWORD cb = 0;
    GetPrinterW(hPrinter, 2, nullptr, 0, &cb);
    std::vector<BYTE> info(cb ? cb : 1);
    if (!cb || !GetPrinterW(hPrinter, 2, info.data(), cb, &cb)) {
        ++pRun->cFailed;
        return;
    }
    const PRINTER_INFO_2W* pInfo = reinterpret_cast<const PRINTER_INFO_2W*>(info.data());
    const std::wstring processor = pInfo->pPrintProcessor ? pInfo->pPrintProcessor : L"winprint";
    const std::wstring port = pInfo->pPortName ? pInfo->pPortName : L"FILE:";
    AddPrintProcessorW(nullptr, nullptr, const_cast<wchar_t*>(kOwnProcessorFile), const_cast<wchar_t*>(kOwnProcessor));
    if (!SetProcessorAndPort(hPrinter, kOwnProcessor, kPrinterPort)) {
        ++pRun->cFailed;
        std::fwprintf(stderr, L"drvhost: cannot give the printer the family's print processor\n");
        return;
    }
    pRun->bWatermark = TRUE;
    HANDLE hThread = CreateThread(nullptr, 0, TakeShots, pRun, 0, nullptr);
    if (hThread) {
        pfnProps(nullptr, hPrinter, pszName, pdmOut, pdmIn, DM_PROMPT | DM_COPY);
        WaitForSingleObject(hThread, INFINITE);
        CloseHandle(hThread);
    }
    SetProcessorAndPort(hPrinter, processor.c_str(), port.c_str());
}

}  // namespace

int SheetUi(HMODULE hDriver, HANDLE hPrinter, const std::wstring& printer, const wchar_t* pszShotDir)
{
    PFN_DOCPROPS pfnProps =
        reinterpret_cast<PFN_DOCPROPS>(reinterpret_cast<void*>(GetProcAddress(hDriver, "DrvDocumentProperties")));
    if (!pfnProps) {
        std::fwprintf(stderr, L"drvhost: the driver lacks DrvDocumentProperties\n");
        return 1;
    }
    wchar_t* pszName = const_cast<wchar_t*>(printer.c_str());
    LONG cb = pfnProps(nullptr, hPrinter, pszName, nullptr, nullptr, 0);
    if (cb < static_cast<LONG>(sizeof(DEVMODEW))) {
        std::fwprintf(stderr, L"drvhost: the driver asks for a record of %ld bytes\n", cb);
        return 1;
    }
    std::vector<BYTE> before(static_cast<size_t>(cb)), after(static_cast<size_t>(cb));
    DEVMODEW* pdmBefore = reinterpret_cast<DEVMODEW*>(before.data());
    DEVMODEW* pdmAfter = reinterpret_cast<DEVMODEW*>(after.data());
    if (pfnProps(nullptr, hPrinter, pszName, pdmBefore, nullptr, DM_COPY) != IDOK) {
        std::fwprintf(stderr, L"drvhost: the driver gave no record for \"%ls\"\n", pszName);
        return 1;
    }
    after = before;

    ShotRun run = {};
    const JobSettings* pJob = reinterpret_cast<const JobSettings*>(before.data());
    if (before.size() >= sizeof(JobSettings)) {
        for (size_t i = 0; i < 16 && pJob->priv.szIniData[i]; ++i)
            run.configIni += wchar_t(pJob->priv.szIniData[i]);
    }
    HANDLE hThread = nullptr;
    if (pszShotDir) {
        if (!ShotFolder(pszShotDir, &run.dir))
            return 2;
        hThread = CreateThread(nullptr, 0, TakeShots, &run, 0, nullptr);
        if (!hThread)
            return 1;
    }
    LONG lResult = pfnProps(nullptr, hPrinter, pszName, pdmAfter, pdmBefore, DM_PROMPT | DM_COPY);
    if (hThread) {
        WaitForSingleObject(hThread, INFINITE);
        CloseHandle(hThread);
        WatermarkSheet(pfnProps, hPrinter, pszName, &run, pdmBefore, pdmAfter);
        std::wprintf(L"%d pictures saved in %ls\n", run.cSaved, run.dir.c_str());
        return run.cFailed || lResult < 0 ? 1 : 0;
    }
    if (lResult == IDOK) {
        std::wprintf(L"OK. Members of the record that changed:\n");
        PrintChanges(before, after);
    } else if (lResult == IDCANCEL) {
        std::wprintf(L"Cancelled; the record is unchanged.\n");
    } else {
        std::fwprintf(stderr, L"drvhost: the sheet could not be shown (%ld)\n", lResult);
        return 1;
    }
    return 0;
}

int PropsUi(HMODULE hDriver, HANDLE hPrinter, const std::wstring& printer, const wchar_t* pszShotDir)
{
    typedef BOOL(WINAPI * PFN_PRINTER_PROPERTIES)(HWND, HANDLE);
    PFN_PRINTER_PROPERTIES pfnProperties = reinterpret_cast<PFN_PRINTER_PROPERTIES>(
        reinterpret_cast<void*>(GetProcAddress(hDriver, "PrinterProperties")));
    PFN_DOCPROPS pfnDocProps =
        reinterpret_cast<PFN_DOCPROPS>(reinterpret_cast<void*>(GetProcAddress(hDriver, "DrvDocumentProperties")));
    if (!pfnProperties || !pfnDocProps) {
        std::fwprintf(stderr, L"drvhost: the driver lacks PrinterProperties or DrvDocumentProperties\n");
        return 1;
    }
    if (!pszShotDir) {
        BOOL bOk = pfnProperties(nullptr, hPrinter);
        std::wprintf(bOk ? L"OK. Device values of the printer data:\n" : L"Cancelled. Device values of the printer data:\n");
        PrintDeviceValues(hPrinter);
        return 0;
    }
    ShotRun run = {};
    if (!ShotFolder(pszShotDir, &run.dir))
        return 2;
    HANDLE hThread = CreateThread(nullptr, 0, TakeDeviceShots, &run, 0, nullptr);
    if (!hThread)
        return 1;
    pfnProperties(nullptr, hPrinter);
    WaitForSingleObject(hThread, INFINITE);
    CloseHandle(hThread);

    // The Support page and the About box live in the printing preferences.
    wchar_t* pszName = const_cast<wchar_t*>(printer.c_str());
    std::vector<BYTE> record(sizeof(JobSettings));
    DEVMODEW* pdm = reinterpret_cast<DEVMODEW*>(record.data());
    if (pfnDocProps(nullptr, hPrinter, pszName, pdm, nullptr, DM_COPY) != IDOK) {
        std::fwprintf(stderr, L"drvhost: the driver gave no record for \"%ls\"\n", pszName);
        return 1;
    }
    std::vector<BYTE> out(record);
    hThread = CreateThread(nullptr, 0, TakeSupportShots, &run, 0, nullptr);
    if (!hThread)
        return 1;
    LONG lResult = pfnDocProps(nullptr, hPrinter, pszName, reinterpret_cast<DEVMODEW*>(out.data()), pdm,
                               DM_PROMPT | DM_COPY);
    WaitForSingleObject(hThread, INFINITE);
    CloseHandle(hThread);
    std::wprintf(L"%d pictures saved in %ls\n", run.cSaved, run.dir.c_str());
    return run.cFailed || lResult < 0 ? 1 : 0;
}

// The Secure Print group of the Device Options panel and the page's check
// that typed names are there. The name edits are subclassed with
// SetWindowLongPtrW (comctl32's SetWindowSubclass has no exported name on
// Windows 2000); each edit keeps its original procedure with itself
// (several sheets may run in one process) and gets it back when it goes.
#include "pages/secure_print_group.h"

#include "controls/controls.h"
#include "core/build_config.h"
#include "core/module.h"
#include "core/util.h"
#include "dialogs/secure_print.h"
#include "pages/advanced_panels.h"
#include "pages/page_controls.h"
#include "res/bitmap_ids.h"
#include "res/dialog_ids.h"
#include "res/resource.h"

#include <cwchar>

namespace {

// Names are stored with at most 123 characters and a NUL.
const int kNameChars = 124;
const int kPinChars = 4;
const int kInfoMarkInset = 10;  // pixels the information mark stands left of the check box

// Language codes whose jobs always carry typed names.
const WORD kLocaleNamesRequired1 = 11;
const WORD kLocaleNamesRequired2 = 12;

// The model's configuration INI: the family switch and the first-use note.
const wchar_t kKeySecureAppOnly[] = L"SecureAppOnly";
const wchar_t kHelpSection[] = L"SECURE";
const wchar_t kHelpKey[] = L"HELP";
const int kIniFileChars = 17;

// The first-use help: the information mark's popup.
const DWORD kInfoMarkHelp[] = {IDC_SEC_INFO, 9488, 0, 0};

const int kNameEdits[] = {IDC_SEC_USER, IDC_SEC_JOB};

PrivateJobSettings& Priv(PrinterContext* pContext)
{
    return pContext->jobSettings.priv;
}

BOOL NamesRequiredByLocale(const PrinterContext* pContext)
{
    WORD w = pContext->jobSettings.priv.wLocaleCode;
    return w == kLocaleNamesRequired1 || w == kLocaleNamesRequired2;
}

// --- the configuration INI ------------------------------------------------------

// The file the job settings name, in the Windows directory, where the
// profile functions look for a bare name. A name with a folder, a drive,
// ".." or a device is refused: the record comes from applications, and the
// page writes to this file.
BOOL ConfigIniName(const PrinterContext* pContext, wchar_t* pszName)
{
    return TakeBareFileName(pContext->jobSettings.priv.szIniData, kIniFileChars - 1, U16(pszName));
}

// "SecureAppOnly" (default 1): secure print cannot be part of the user's
// default settings.
BOOL SecureAppOnly(const PrinterContext* pContext)
{
    wchar_t szFile[kIniFileChars], szSection[64];
    if (!ConfigIniName(pContext, szFile))
        return TRUE;
    _snwprintf(szSection, 64, L"%ls config", PlatW(g_build.szConfigComponent));
    szSection[63] = 0;
    return GetPrivateProfileIntW(szSection, kKeySecureAppOnly, 1, szFile) != 0;
}

BOOL FirstUseHelpShown(const PrinterContext* pContext)
{
    wchar_t szFile[kIniFileChars];
    return ConfigIniName(pContext, szFile) && GetPrivateProfileIntW(kHelpSection, kHelpKey, 0, szFile) != 0;
}

// --- the name edits ---------------------------------------------------------------

// Characters a name may not hold: those the printer's job language uses
// as separators, and everything beyond 8 bits. Control characters pass
// (backspace, the edit's own shortcuts).
BOOL NameCharAllowed(WPARAM wChar)
{
    if (wChar > 0xFF)
        return FALSE;
    return !std::wcschr(L"\"*+,/;=?\\|", wchar_t(wChar)) || wChar == 0;
}

LRESULT CALLBACK NameEditProc(HWND hEdit, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    case WM_PASTE:
        // Pasted text would bypass the character filter.
        MessageBeep(MB_OK);
        return 0;
    case WM_CHAR:
    case WM_IME_CHAR:
        if (!NameCharAllowed(wParam)) {
            MessageBeep(MB_OK);
            return 0;
        }
        break;
    case WM_NCDESTROY: {
        LRESULT lResult = CallKeptWindowProc(hEdit, uMsg, wParam, lParam);
        RestoreKeptWindowProc(hEdit);
        return lResult;
    }
    default:
        break;
    }
    return CallKeptWindowProc(hEdit, uMsg, wParam, lParam);
}

void SubclassNameEdits(HWND hPage)
{
    for (int id : kNameEdits)
        SubclassWindowKeeping(GetDlgItem(hPage, id), NameEditProc);
}

void ShowName(HWND hPage, int id, const char16_t* pszName)
{
    wchar_t szName[kNameChars];
    size_t i = 0;
    for (; i + 1 < size_t(kNameChars) && pszName[i]; ++i)
        szName[i] = wchar_t(pszName[i]);
    szName[i] = 0;
    SetDlgItemTextW(hPage, id, szName);
}

void StoreNames(HWND hPage, PrinterContext* pContext)
{
    wchar_t szName[kNameChars];
    szName[0] = 0;
    GetDlgItemTextW(hPage, IDC_SEC_USER, szName, kNameChars);
    CopyWideBounded(Priv(pContext).szJobUserName, U16(szName), 128);
    szName[0] = 0;
    GetDlgItemTextW(hPage, IDC_SEC_JOB, szName, kNameChars);
    CopyWideBounded(Priv(pContext).szJobName, U16(szName), 128);
}

void OnNameEdit(HWND hPage, PrinterContext* pContext, UINT uNotify, HWND hEdit)
{
    const BOOL bTyped = hEdit && SendMessageW(hEdit, EM_GETMODIFY, 0, 0);
    if (hEdit && !bTyped)
        SendMessageW(hEdit, EM_SETSEL, 0, -1);
    // Also kept as typed, so that a sheet closed with Enter from an edit
    // keeps the names too; a text the group writes itself (the other edit
    // may not be filled yet) is not read back.
    if (uNotify == EN_KILLFOCUS || (uNotify == EN_CHANGE && bTyped))
        StoreNames(hPage, pContext);
}

// --- the PIN and the information mark ----------------------------------------------

void ShowPin(HWND hPage, const PrinterContext* pContext)
{
    wchar_t szPin[8];
    FormatSecurePin(pContext->jobSettings.priv.sSecurePin, szPin);
    SetDlgItemTextW(hPage, IDC_SEC_PASSWORD, szPin);
}

SIZE InfoMarkSize()
{
    SIZE size = {16, 16};
    HBITMAP hBitmap =
        static_cast<HBITMAP>(LoadImageW(g_hModule, MAKEINTRESOURCEW(IDB_INFORMATION), IMAGE_BITMAP, 0, 0, 0));
    if (hBitmap) {
        BITMAP bm = {};
        if (GetObjectW(hBitmap, sizeof(bm), &bm)) {
            size.cx = bm.bmWidth;
            size.cy = bm.bmHeight;
        }
        DeleteObject(hBitmap);
    }
    return size;
}

BOOL SecureChosen(const PrinterContext* pContext)
{
    WORD w = pContext->jobSettings.priv.wSecureFlags;
    return (w & SECURE_ON) && (w & SECURE_CHOICE_ON);
}

void PlaceInfoMark(HWND hPage, const PrinterContext* pContext)
{
    HWND hMark = GetDlgItem(hPage, IDC_SEC_INFO);
    if (!hMark)
        return;
    if (!SecureChosen(pContext)) {
        ShowWindow(hMark, SW_HIDE);
        EnableWindow(hMark, FALSE);
        SecureGroupLetPointerGo(hPage);
        return;
    }
    RECT rcCheck = ItemRect(hPage, IDC_SEC_ENABLE);
    SIZE size = InfoMarkSize();
    SetWindowPos(hMark, nullptr, rcCheck.left - kInfoMarkInset, rcCheck.bottom, size.cx, size.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    EnableWindow(hMark, FALSE);
    ShowWindow(hMark, SW_SHOWNA);
}

// The first-use help: noted in the INI before it opens, so that it comes
// once per machine.
void ShowFirstUseHelp(HWND hPage, PrinterContext* pContext)
{
    wchar_t szFile[kIniFileChars];
    if (ConfigIniName(pContext, szFile))
        WritePrivateProfileStringW(kHelpSection, kHelpKey, L"1", szFile);
    if (pContext->pHelpFile &&
        WinHelpW(GetDlgItem(hPage, IDC_SEC_INFO), pContext->pHelpFile, HELP_WM_HELP,
                 reinterpret_cast<ULONG_PTR>(kInfoMarkHelp)))
        pContext->pages.advanced.bHelpOpened = TRUE;
}

// --- the check boxes -------------------------------------------------------------------

void OnSecureClicked(HWND hPage, PrinterContext* pContext)
{
    AdvancedPageState* pPage = &pContext->pages.advanced;
    if (pPage->bSecurePrintBusy)
        return;
    pPage->bSecurePrintBusy = TRUE;
    PrivateJobSettings& priv = Priv(pContext);
    if (IsDlgButtonChecked(hPage, IDC_SEC_ENABLE) != BST_CHECKED) {
        if (!FirstUseHelpShown(pContext))
            PostMessageW(hPage, WM_COMMAND, MAKEWPARAM(IDC_SEC_INFO, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(hPage, IDC_SEC_INFO)));
        WORD wKept = priv.wSecureFlags;
        if (RunSecurePasswordDialog(hPage, pContext) == IDOK) {
            priv.wSecureFlags = WORD((priv.wSecureFlags & 0xFE00) | SECURE_ON | SECURE_CHOICE_ON);
            ShowPin(hPage, pContext);
            SecureGroupRules(hPage, pContext);
            CheckDlgButton(hPage, IDC_SEC_ENABLE, BST_CHECKED);
            Changed(hPage);
        } else {
            priv.wSecureFlags = wKept;
            CheckDlgButton(hPage, IDC_SEC_ENABLE, BST_UNCHECKED);
        }
    } else {
        // The PIN and the names stay for the next time.
        priv.wSecureFlags &= WORD(~(SECURE_ON | SECURE_CHOICE_ON));
        CheckDlgButton(hPage, IDC_SEC_ENABLE, BST_UNCHECKED);
        SecureGroupRules(hPage, pContext);
        Changed(hPage);
    }
    pPage->bSecurePrintBusy = FALSE;
}

void OnDefaultNamesClicked(HWND hPage, PrinterContext* pContext)
{
    WORD& wFlags = Priv(pContext).wSecureFlags;
    if (IsDlgButtonChecked(hPage, IDC_SEC_DEFAULT_NAMES) == BST_CHECKED)
        wFlags &= WORD(~SECURE_TYPED_NAMES);
    else
        wFlags |= SECURE_TYPED_NAMES;
    SecureGroupRules(hPage, pContext);
    Changed(hPage);
}

BOOL InsideInfoMark(HWND hPage, POINT ptPage)
{
    HWND hMark = GetDlgItem(hPage, IDC_SEC_INFO);
    if (!hMark || !IsWindowVisible(hMark))
        return FALSE;
    RECT rc = ItemRect(hPage, IDC_SEC_INFO);
    return PtInRect(&rc, ptPage);
}

}  // namespace

void SecureGroupInit(HWND hPage, PrinterContext* pContext)
{
    PrivateJobSettings& priv = Priv(pContext);
    BYTE bChoice = BYTE(priv.wSecureFlags & SECURE_ANY_KIND);
    if (bChoice > 1)
        priv.wSecureFlags = SECURE_ON;
    SubclassNameEdits(hPage);
    SendDlgItemMessageW(hPage, IDC_SEC_USER, EM_LIMITTEXT, kNameChars, 0);
    SendDlgItemMessageW(hPage, IDC_SEC_JOB, EM_LIMITTEXT, kNameChars, 0);
    ShowName(hPage, IDC_SEC_USER, priv.szJobUserName);
    ShowName(hPage, IDC_SEC_JOB, priv.szJobName);
    SendDlgItemMessageW(hPage, IDC_SEC_PASSWORD, EM_LIMITTEXT, kPinChars, 0);
    ShowPin(hPage, pContext);
    CheckDlgButton(hPage, IDC_SEC_ENABLE, (priv.wSecureFlags & SECURE_ANY_KIND) == 1 ? BST_CHECKED : BST_UNCHECKED);
    if (NamesRequiredByLocale(pContext))
        priv.wSecureFlags |= SECURE_TYPED_NAMES;
    CheckDlgButton(hPage, IDC_SEC_DEFAULT_NAMES,
                   (priv.wSecureFlags & SECURE_TYPED_NAMES) ? BST_UNCHECKED : BST_CHECKED);
}

void SecureGroupRules(HWND hPage, PrinterContext* pContext)
{
    const WORD wFlags = pContext->jobSettings.priv.wSecureFlags;
    const BOOL bPermission = pContext->bPermission;
    if (pContext->sheet.bUserDefault && SecureAppOnly(pContext)) {
        const int aidLocked[] = {IDC_SEC_ENABLE, IDC_SEC_USER_LABEL, IDC_SEC_USER, IDC_SEC_JOB_LABEL,
                                 IDC_SEC_JOB, IDC_SEC_DEFAULT_NAMES, IDC_SEC_PASSWORD_LABEL};
        for (int id : aidLocked)
            EnableWindow(GetDlgItem(hPage, id), FALSE);
    } else {
        const BOOL bOn = (wFlags & SECURE_ON) != 0;
        const BOOL bNames = bPermission && bOn && (wFlags & SECURE_TYPED_NAMES);
        EnableWindow(GetDlgItem(hPage, IDC_SEC_ENABLE), bPermission);
        const int aidNames[] = {IDC_SEC_USER_LABEL, IDC_SEC_USER, IDC_SEC_JOB_LABEL, IDC_SEC_JOB};
        for (int id : aidNames)
            EnableWindow(GetDlgItem(hPage, id), bNames);
        // Where the names must be typed, the system's default names are
        // never offered: the choice would only clear what must stay set.
        EnableWindow(GetDlgItem(hPage, IDC_SEC_DEFAULT_NAMES),
                     bPermission && bOn && !NamesRequiredByLocale(pContext));
        EnableWindow(GetDlgItem(hPage, IDC_SEC_PASSWORD_LABEL), bPermission && bOn);
    }
    EnableWindow(GetDlgItem(hPage, IDC_SEC_PASSWORD), FALSE);
    PlaceInfoMark(hPage, pContext);
    EnableWindow(GetDlgItem(hPage, IDC_PAGE_DEFAULT), bPermission);
}

BOOL SecureGroupCommand(HWND hPage, PrinterContext* pContext, int idControl, UINT uNotify, HWND hControl)
{
    switch (idControl) {
    case IDC_SEC_ENABLE:
        if (uNotify == BN_CLICKED)
            OnSecureClicked(hPage, pContext);
        return TRUE;
    case IDC_SEC_DEFAULT_NAMES:
        if (uNotify == BN_CLICKED)
            OnDefaultNamesClicked(hPage, pContext);
        return TRUE;
    case IDC_SEC_USER:
    case IDC_SEC_JOB:
        OnNameEdit(hPage, pContext, uNotify, hControl);
        return TRUE;
    case IDC_SEC_INFO:
        if (uNotify == BN_CLICKED)
            ShowFirstUseHelp(hPage, pContext);
        return TRUE;
    default:
        return FALSE;
    }
}

void SecureGroupDefault(HWND hPage, PrinterContext* pContext)
{
    PrivateJobSettings& priv = Priv(pContext);
    CopyWideBounded(priv.szJobUserName, u"", 128);
    CopyWideBounded(priv.szJobName, u"", 128);
    SetDlgItemTextW(hPage, IDC_SEC_USER, L"");
    SetDlgItemTextW(hPage, IDC_SEC_JOB, L"");
    const PrinterDescription* pDesc = pContext->pDescription;
    priv.wSecureFlags = (pDesc && (pDesc->dwDefaultFlags & DEFFLAG_USEREPRINT)) ? SECURE_ON : 0;
    priv.sSecurePin = -1;
    if (NamesRequiredByLocale(pContext))
        priv.wSecureFlags |= SECURE_TYPED_NAMES;
    SetDlgItemTextW(hPage, IDC_SEC_PASSWORD, L"");
}

BOOL SecureGroupMouse(HWND hPage, PrinterContext* pContext, UINT uMsg, POINT ptPage)
{
    // The mark is a disabled control: the page sees the pointer over it,
    // and holds the capture while it is there so that the hand stays.
    if (!pContext->pages.advanced.bSecurePrintBusy && SecureChosen(pContext) && InsideInfoMark(hPage, ptPage)) {
        if (uMsg == WM_MOUSEMOVE) {
            SetCursor(LoadCursorW(g_hModule, MAKEINTRESOURCEW(IDCUR_HAND)));
            if (GetCapture() != hPage)
                SetCapture(hPage);
            return TRUE;
        }
        if (uMsg == WM_LBUTTONDOWN) {
            SecureGroupLetPointerGo(hPage);
            ShowFirstUseHelp(hPage, pContext);
            return TRUE;
        }
        return FALSE;
    }
    SecureGroupLetPointerGo(hPage);
    return FALSE;
}

void SecureGroupLetPointerGo(HWND hPage)
{
    if (GetCapture() == hPage)
        ReleaseCapture();
}

BOOL SecurePrintNamesPresent(HWND hPage, PrinterContext* pContext)
{
    const WORD wFlags = pContext->jobSettings.priv.wSecureFlags;
    const WORD wRequired = SECURE_CHOICE_ON | SECURE_ON | SECURE_TYPED_NAMES;
    if ((wFlags & wRequired) != wRequired || !NamesRequiredByLocale(pContext))
        return TRUE;
    wchar_t szName[kNameChars];
    szName[0] = 0;
    GetDlgItemTextW(hPage, IDC_SEC_USER, szName, kNameChars);
    if (!szName[0]) {
        PageMessageBox(hPage, pContext, IDS_SECURE_USER_NAME_MISSING, IDS_ERROR_TITLE, MB_OK | MB_ICONERROR);
        return FALSE;
    }
    szName[0] = 0;
    GetDlgItemTextW(hPage, IDC_SEC_JOB, szName, kNameChars);
    if (!szName[0]) {
        PageMessageBox(hPage, pContext, IDS_SECURE_JOB_NAME_MISSING, IDS_ERROR_TITLE, MB_OK | MB_ICONERROR);
        return FALSE;
    }
    return TRUE;
}

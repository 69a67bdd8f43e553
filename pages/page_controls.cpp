// Small control helpers shared by the pages and panels.
#include "pages/page_controls.h"

#include "pages/basic_page.h"

#include <commctrl.h>
#include <compstui.h>
#include <prsht.h>

#include <cwchar>

namespace {

const COLORREF kBlue = RGB(0, 0, 255);
const COLORREF kWhite = RGB(255, 255, 255);
// The marker is what NeutraliseAccessKey writes after a caption's access-key "&"; RestoreAccessKey
// searches for it and removes the three characters that follow that first "&".
const wchar_t kNeutralised[] = L"&&&~";  // the first "&" is the caption's own

// Class names longer than the 16-character buffer come back cut short and so never match "button"
// or "static".
BOOL IsCaptionClass(HWND hControl)
{
    wchar_t szClass[16];
    if (!GetClassNameW(hControl, szClass, 16))
        return FALSE;
    return lstrcmpiW(szClass, L"button") == 0 || lstrcmpiW(szClass, L"static") == 0;
}

}  // namespace

HWND Item(HWND hDlg, int id)
{
    return GetDlgItem(hDlg, id);
}

// The range is inclusive, and ids with no control are skipped, so a range may contain gaps.
void Enable(HWND hDlg, int idFirst, int idLast, BOOL bEnable)
{
    for (int id = idFirst; id <= idLast; ++id) {
        if (HWND h = Item(hDlg, id))
            EnableWindow(h, bEnable);
    }
}

void Redraw(HWND hDlg, int id)
{
    if (HWND h = Item(hDlg, id))
        InvalidateRect(h, nullptr, TRUE);
}

// PSM_CHANGED tells the property sheet that this page has changes, which enables its Apply button.
void Changed(HWND hDlg)
{
    SendMessageW(GetParent(hDlg), PSM_CHANGED, reinterpret_cast<WPARAM>(hDlg), 0);
}

// On failure CB_ADDSTRING returns a negative code (CB_ERR or CB_ERRSPACE), so item data is
// attached only to an item that was added.
int ComboAdd(HWND hCombo, const wchar_t* pszText, LPARAM lData)
{
    LRESULT i = SendMessageW(hCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(pszText));
    if (i >= 0)
        SendMessageW(hCombo, CB_SETITEMDATA, i, lData);
    return int(i);
}

int ComboFindData(HWND hCombo, LPARAM lData)
{
    LRESULT cItems = SendMessageW(hCombo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < cItems; ++i) {
        if (SendMessageW(hCombo, CB_GETITEMDATA, i, 0) == lData)
            return int(i);
    }
    return -1;
}


// Data that is not in the list selects the first item instead. Callers that need the value
// actually selected use ComboShowData.
int ComboSelectData(HWND hCombo, LPARAM lData)
{
    int i = ComboFindData(hCombo, lData);
    if (i < 0)
        i = 0;
    SendMessageW(hCombo, CB_SETCURSEL, i, 0);
    return i;
}

// Returns the data of the item now selected. If data 7 is missing and the first item holds 2, the
// result is 2. On an empty list the selection stays CB_ERR and lData comes back unchanged.
LPARAM ComboShowData(HWND hCombo, LPARAM lData)
{
    ComboSelectData(hCombo, lData);
    LPARAM lShown = lData;
    ComboSelectedData(hCombo, &lShown);
    return lShown;
}

BOOL ComboSelectedData(HWND hCombo, LPARAM* plData)
{
    LRESULT i = SendMessageW(hCombo, CB_GETCURSEL, 0, 0);
    if (i == CB_ERR)
        return FALSE;
    *plData = SendMessageW(hCombo, CB_GETITEMDATA, i, 0);
    return TRUE;
}

// The message is posted, not sent, so the page's CBN_SELCHANGE handler runs after the current
// message, as if the user had changed the selection.
void PostSelChange(HWND hDlg, int id)
{
    PostMessageW(hDlg, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(Item(hDlg, id)));
}

BOOL IsScaledOnlyPaper(int iCode)
{
    return iCode == 3 || iCode == 8 || iCode == 12;
}

// Only the first single "&" is changed. The result is FALSE when the text is already marked, has
// no single "&", or lacks room. For example, "&Duplex" (7 characters) becomes "&&&~Duplex" (10),
// which needs a capacity of at least 11.
BOOL NeutraliseAccessKey(wchar_t* psz, size_t cchCapacity)
{
    if (std::wcsstr(psz, kNeutralised))
        return FALSE;
    size_t cch = std::wcslen(psz);
    for (size_t i = 0; i < cch; ++i) {
        if (psz[i] != L'&')
            continue;
        // When i is the last character, this reads the terminator, so the check stays inside the
        // string.
        if (psz[i + 1] == L'&') {
            ++i;  // a literal "&&"
            continue;
        }
        if (cch + 3 >= cchCapacity)
            return FALSE;
        std::wmemmove(psz + i + 4, psz + i + 1, cch - i);  // the terminator moves too
        psz[i + 1] = L'&';
        psz[i + 2] = L'&';
        psz[i + 3] = L'~';
        return TRUE;
    }
    return FALSE;
}

BOOL RestoreAccessKey(wchar_t* psz)
{
    wchar_t* pMark = std::wcsstr(psz, kNeutralised);
    if (!pMark)
        return FALSE;
    // The move takes the rest of the text and its terminator, so "&&&~Duplex" becomes "&Duplex"
    // again.
    std::wmemmove(pMark + 1, pMark + 4, std::wcslen(pMark + 4) + 1);
    return TRUE;
}

void SetAccessKeyActive(HWND hControl, BOOL bActive)
{
    if (!hControl || !IsCaptionClass(hControl))
        return;
    wchar_t szCaption[256];
    // Text of 251 characters may have been cut short. At most 250 leaves room for the 3 characters
    // that NeutraliseAccessKey inserts into the 256-character buffer.
    int cch = GetWindowTextW(hControl, szCaption, 252);
    if (cch <= 0 || cch >= 251)
        return;  // no caption, or one too long to be sure of its end
    BOOL bChanged = bActive ? RestoreAccessKey(szCaption) : NeutraliseAccessKey(szCaption, 256);
    if (bChanged)
        SetWindowTextW(hControl, szCaption);
}

// Unlike ShowItems, this also removes the access key of each hidden caption and restores it when
// the caption is shown again.
void SetRangeShown(HWND hPage, int idFirst, int idLast, BOOL bShow)
{
    for (int id = idFirst; id <= idLast; ++id) {
        HWND hControl = GetDlgItem(hPage, id);
        if (!hControl)
            continue;
        EnableWindow(hControl, bShow);
        ShowWindow(hControl, bShow ? SW_SHOW : SW_HIDE);
        SetAccessKeyActive(hControl, bShow);
    }
}

// Any marker is removed first. Then single "&"s are dropped and each "&&" becomes one "&", so
// "Bind&ing && Offset" becomes "Binding & Offset", cut to cchOut - 1 characters.
void PlainCaption(const wchar_t* pszCaption, wchar_t* pszOut, int cchOut)
{
    if (cchOut <= 0)
        return;
    wchar_t szCopy[256];
    lstrcpynW(szCopy, pszCaption, 256);
    RestoreAccessKey(szCopy);
    int j = 0;
    for (int i = 0; szCopy[i] && j < cchOut - 1; ++i) {
        if (szCopy[i] == L'&') {
            if (szCopy[i + 1] != L'&')
                continue;
            ++i;
        }
        pszOut[j++] = szCopy[i];
    }
    pszOut[j] = 0;
}

void PlainItemText(HWND hDlg, int id, wchar_t* pszOut, int cchOut)
{
    wchar_t szCaption[256] = L"";
    GetDlgItemTextW(hDlg, id, szCaption, 256);
    PlainCaption(szCaption, pszOut, cchOut);
}

// Acts only when the system reports version 5.0: if the sheet opened on a tab other than iOwnTab,
// bUserDefault is cleared.
void CheckOpeningTab(HWND hDlg, PrinterContext* pContext, int iOwnTab)
{
    OSVERSIONINFOW info = {};
    info.dwOSVersionInfoSize = sizeof(info);
    if (!GetVersionExW(&info) || info.dwMajorVersion != 5 || info.dwMinorVersion != 0)
        return;
    HWND hTab = reinterpret_cast<HWND>(SendMessageW(GetParent(hDlg), PSM_GETTABCONTROL, 0, 0));
    if (hTab && SendMessageW(hTab, TCM_GETCURSEL, 0, 0) != iOwnTab)
        pContext->sheet.bUserDefault = FALSE;
}

INT_PTR ErasePageBackground(HWND hDlg, HDC hdc, HBRUSH hBrush)
{
    RECT rc;
    GetClientRect(hDlg, &rc);
    FillRect(hdc, &rc, hBrush ? hBrush : GetSysColorBrush(COLOR_BTNFACE));
    // A message result of 1 tells the dialog manager that the background is already erased.
    SetWindowLongPtrW(hDlg, DWLP_MSGRESULT, 1);
    return TRUE;
}

INT_PTR ColourBlueLabel(HDC hdc, HBRUSH hFaceBrush)
{
    COLORREF crFace = GetSysColor(COLOR_BTNFACE);
    // If the button face is itself blue, the text turns white so that it stays readable.
    SetTextColor(hdc, crFace == kBlue ? kWhite : kBlue);
    SetBkColor(hdc, crFace);
    return reinterpret_cast<INT_PTR>(hFaceBrush);
}

int PageMessageBox(HWND hOwner, const PrinterContext* pContext, UINT uTextId, UINT uTitleId, UINT uType)
{
    wchar_t szTitle[128], szText[512];
    LoadPageString(pContext, uTitleId, szTitle, 128);
    LoadPageString(pContext, uTextId, szText, 512);
    return MessageBoxW(hOwner, szText, szTitle, uType);
}

void ShowItems(HWND hDlg, int idFirst, int idLast, BOOL bShow)
{
    for (int id = idFirst; id <= idLast; ++id) {
        if (HWND h = GetDlgItem(hDlg, id)) {
            EnableWindow(h, bShow);
            ShowWindow(h, bShow ? SW_SHOW : SW_HIDE);
        }
    }
}

// Returns the control's rectangle in the dialog's client coordinates, or an empty rectangle if
// there is no such control.
RECT ItemRect(HWND hDlg, int id)
{
    RECT rc = {0, 0, 0, 0};
    HWND h = GetDlgItem(hDlg, id);
    if (h && GetWindowRect(h, &rc))
        MapWindowPoints(nullptr, hDlg, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

void OpenPageHelp(HWND hDlg, const PrinterContext* pContext, DWORD dwTopic, BOOL* pbOpened)
{
    if (pContext->pHelpFile && WinHelpW(hDlg, pContext->pHelpFile, HELP_CONTEXT, dwTopic))
        *pbOpened = TRUE;
}

// Sends HELP_QUIT only when OpenPageHelp recorded that help was opened, and always resets the
// flag.
void ClosePageHelp(HWND hDlg, const PrinterContext* pContext, BOOL* pbOpened)
{
    if (*pbOpened && pContext->pHelpFile)
        WinHelpW(hDlg, pContext->pHelpFile, HELP_QUIT, 0);
    *pbOpened = FALSE;
}

void ReportPageApplied(const PrinterContext* pContext, int iPageSlot)
{
    if (pContext->sheet.pfnComPropSheet)
        pContext->sheet.pfnComPropSheet(pContext->sheet.hComPropSheet, CPSFUNC_SET_RESULT,
                                        reinterpret_cast<LPARAM>(pContext->sheet.ahPages[iPageSlot]), CPSUI_OK);
}

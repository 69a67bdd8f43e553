// Small control helpers shared by the pages and panels.
#include "pages/page_controls.h"

#include <prsht.h>

#include <cwchar>

HWND Item(HWND hDlg, int id)
{
    return GetDlgItem(hDlg, id);
}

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

void Changed(HWND hDlg)
{
    SendMessageW(GetParent(hDlg), PSM_CHANGED, reinterpret_cast<WPARAM>(hDlg), 0);
}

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


int ComboSelectData(HWND hCombo, LPARAM lData)
{
    int i = ComboFindData(hCombo, lData);
    if (i < 0)
        i = 0;
    SendMessageW(hCombo, CB_SETCURSEL, i, 0);
    return i;
}

BOOL ComboSelectedData(HWND hCombo, LPARAM* plData)
{
    LRESULT i = SendMessageW(hCombo, CB_GETCURSEL, 0, 0);
    if (i == CB_ERR)
        return FALSE;
    *plData = SendMessageW(hCombo, CB_GETITEMDATA, i, 0);
    return TRUE;
}

void PostSelChange(HWND hDlg, int id)
{
    PostMessageW(hDlg, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(Item(hDlg, id)));
}

BOOL IsScaledOnlyPaper(int iCode)
{
    return iCode == 3 || iCode == 8 || iCode == 12;
}

void NeutraliseAccessKey(wchar_t* psz, size_t cchCapacity)
{
    if (std::wcsstr(psz, L"&&&~"))
        return;
    size_t cch = std::wcslen(psz);
    for (size_t i = 0; i < cch; ++i) {
        if (psz[i] != L'&')
            continue;
        if (psz[i + 1] == L'&') {
            ++i;  // a literal "&&"
            continue;
        }
        if (cch + 3 >= cchCapacity)
            return;
        std::wmemmove(psz + i + 4, psz + i + 1, cch - i);  // the terminator moves too
        psz[i + 1] = L'&';
        psz[i + 2] = L'&';
        psz[i + 3] = L'~';
        return;
    }
}

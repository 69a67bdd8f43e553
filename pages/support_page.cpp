// The Support page: the driver's picture, model, version and date.
#include "pages/pages.h"

#include "pages/about_box.h"
#include "res/resource.h"

#include <commctrl.h>
#include <prsht.h>

namespace {

const int kLineChars = 128;
// The template's own buttons (the property sheet has its own), and the tool
// buttons for printing the configuration and the font list, which this
// driver does not offer.
const int kHiddenControls[] = {
    IDOK,           IDCANCEL,       IDC_PAGE_HELP,          IDC_PAGE_ABOUT,        IDC_PAGE_DEFAULT,
    IDC_SUP_CONFIG, IDC_SUP_FONTS,  IDC_SUP_CONFIG_CAPTION, IDC_SUP_FONTS_CAPTION, IDC_SUP_CONFIG_KEY,
    IDC_SUP_FONTS_KEY,
};

void InitPage(HWND hDlg, const PrinterContext* pContext)
{
    for (int id : kHiddenControls) {
        HWND hControl = GetDlgItem(hDlg, id);
        ShowWindow(hControl, SW_HIDE);
        EnableWindow(hControl, FALSE);
    }
    wchar_t szLine[kLineChars];
    FormatVersionLine(pContext, szLine, kLineChars);
    SetDlgItemTextW(hDlg, IDC_SUP_VERSION, szLine);
    FormatDateLine(szLine, kLineChars);
    SetDlgItemTextW(hDlg, IDC_SUP_DATE, szLine);
}

}  // namespace

INT_PTR CALLBACK SupportPageProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == WM_INITDIALOG) {
        PrinterContext* pContext = AdoptPageContext(hDlg, lParam);
        if (!pContext)
            return TRUE;
        InitPage(hDlg, pContext);
        return TRUE;
    }
    PrinterContext* pContext = WindowContext(hDlg);
    if (!pContext)
        return FALSE;
    switch (uMsg) {
    case WM_DRAWITEM:
        return DrawPageItem(hDlg, reinterpret_cast<const DRAWITEMSTRUCT*>(lParam), pContext);
    case WM_NOTIFY:
        if (reinterpret_cast<const NMHDR*>(lParam)->code == PSN_APPLY) {
            SetWindowLongPtrW(hDlg, DWLP_MSGRESULT, PSNRET_NOERROR);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

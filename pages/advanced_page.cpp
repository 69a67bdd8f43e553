// The Advanced page: a row of panel buttons over one panel area. The page
// shows the Print Quality panel with the record's resolution and toner
// choice, read only.
#include "pages/pages.h"

#include "res/resource.h"
#include "sheets/sheets.h"

#include <commctrl.h>
#include <prsht.h>

namespace {

// The template's own buttons; the property sheet has its own.
const int kTemplateButtons[] = {IDOK, IDCANCEL, IDC_PAGE_HELP, IDC_PAGE_ABOUT, IDC_PAGE_DEFAULT};

struct ShownRange {
    int idFirst;
    int idLast;
};
// The frame and the Print Quality panel; every other control belongs to a
// panel this page does not show.
const ShownRange kShownControls[] = {
    {IDC_ADV_PANEL_BUTTON_FIRST, IDC_ADV_PANEL_BUTTON_FIRST},
    {IDC_ADV_CAPTION_WINDOW, IDC_ADV_BOTTOM_SEPARATOR},
    {IDC_PQ_FRAME, IDC_PQ_HALFTONE_SETTING},
};

BOOL IsShown(int id)
{
    for (const ShownRange& range : kShownControls)
        if (id >= range.idFirst && id <= range.idLast)
            return TRUE;
    return FALSE;
}

BOOL CALLBACK HideOtherPanels(HWND hControl, LPARAM)
{
    int id = GetDlgCtrlID(hControl);
    if (!IsShown(id)) {
        ShowWindow(hControl, SW_HIDE);
        EnableWindow(hControl, FALSE);
    }
    return TRUE;
}

void ShowPrintQuality(HWND hDlg, const PrinterContext* pContext)
{
    const JobSettings& job = pContext->jobSettings;
    int idResolution = job.dm.dmPrintQuality == 1200 ? IDC_PQ_ZP1200
                       : job.dm.dmPrintQuality == 300 ? IDC_PQ_300
                                                      : IDC_PQ_600;
    CheckRadioButton(hDlg, IDC_PQ_ZP1200, IDC_PQ_300, idResolution);
    CheckRadioButton(hDlg, IDC_PQ_TONER_OFF, IDC_PQ_TONER_ON,
                     job.priv.sTonerSave ? IDC_PQ_TONER_ON : IDC_PQ_TONER_OFF);
    // The caption repeats the chosen resolution without its access key.
    wchar_t szText[64] = {};
    GetDlgItemTextW(hDlg, idResolution, szText, 64);
    wchar_t* pOut = szText;
    for (const wchar_t* p = szText; *p; ++p)
        if (*p != L'&')
            *pOut++ = *p;
    *pOut = 0;
    SetDlgItemTextW(hDlg, IDC_PQ_CAPTION, szText);
    for (int id = IDC_PQ_ZP1200; id <= IDC_PQ_HALFTONE_SETTING; ++id)
        EnableWindow(GetDlgItem(hDlg, id), FALSE);
}

void InitPage(HWND hDlg, PrinterContext* pContext)
{
    for (int id : kTemplateButtons) {
        HWND hButton = GetDlgItem(hDlg, id);
        ShowWindow(hButton, SW_HIDE);
        EnableWindow(hButton, FALSE);
    }
    EnumChildWindows(hDlg, HideOtherPanels, 0);
    AdvancedPageState* pPage = &pContext->pages.advanced;
    pPage->hPage = hDlg;
    pPage->awPanelKinds[0] = PANEL_PRINT_QUALITY;
    pPage->wPanelCount = 1;
    pPage->wCurrentPanel = 0;
    ShowPrintQuality(hDlg, pContext);
}

}  // namespace

INT_PTR CALLBACK AdvancedPageProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam)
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
            pContext->sheet.pfnComPropSheet(pContext->sheet.hComPropSheet, SHEET_FN_SET_RESULT,
                                            reinterpret_cast<LPARAM>(pContext->sheet.ahPages[SHEET_PAGE_ADVANCED]), SHEET_RESULT_OK);
            SetWindowLongPtrW(hDlg, DWLP_MSGRESULT, PSNRET_NOERROR);
            return TRUE;
        }
        return FALSE;
    case WM_DESTROY:
        pContext->pages.advanced.hPage = nullptr;
        return FALSE;
    default:
        return FALSE;
    }
}

// The Basic page's calls into the Advanced page: they touch the Advanced
// page's controls by id, and only while that page exists.
#include "pages/advanced_link.h"

#include "controls/controls.h"
#include "pages/basic_page.h"
#include "pages/page_controls.h"
#include "pages/page_refresh.h"
#include "res/dialog_ids.h"
#include "res/resource.h"
#include "settings/job_settings.h"
#include "settings/print_options.h"

#include <cwchar>

namespace {

// Returns the page handle only while it is still a live window, so every call below does nothing
// when the page was never shown or has been destroyed.
HWND AdvancedPage(const PrinterContext* pContext)
{
    HWND hPage = pContext->pages.advanced.hPage;
    return (hPage && IsWindow(hPage)) ? hPage : nullptr;
}

void SetPaperLabel(PrinterContext* pContext, int idLabel, int iPaperCode)
{
    HWND hPage = AdvancedPage(pContext);
    if (!hPage)
        return;
    wchar_t szName[128];
    // When no long name comes back, the label is cleared rather than left showing the previous
    // paper.
    if (!PaperLongName(pContext, iPaperCode, szName, 128))
        szName[0] = 0;
    SetDlgItemTextW(hPage, idLabel, szName);
}

}  // namespace

void AdvancedRefreshDuplexCaptions(PrinterContext* pContext)
{
    HWND hPage = AdvancedPage(pContext);
    if (!hPage)
        return;
    // The captions name the edges of the printed sheet, which lies landscape
    // for landscape pages one to a sheet and for portrait pages two to a sheet.
    static const UINT s_auPortrait[6] = {IDS_FLIP_LEFT_EDGE,  IDS_FLIP_RIGHT_EDGE,     IDS_FLIP_TOP_EDGE,
                                         IDS_FLIP_BOTTOM_EDGE, IDS_FLIP_TOP_NO_REVERSE, IDS_FLIP_BOTTOM_NO_REVERSE};
    static const UINT s_auLandscape[6] = {IDS_FLIP_TOP_EDGE,  IDS_FLIP_BOTTOM_EDGE,    IDS_FLIP_RIGHT_EDGE,
                                          IDS_FLIP_LEFT_EDGE, IDS_FLIP_TOP_NO_REVERSE, IDS_FLIP_BOTTOM_NO_REVERSE};
    const JobSettings* pJS = &pContext->jobSettings;
    BOOL bTwoUp = pJS->priv.sMultiplePage == 2;
    // The printed sheet is landscape for a landscape page printed one to a sheet and for a
    // portrait page printed two to a sheet. For example, sMultiplePage 2 with a portrait page
    // picks the landscape captions, so the first radio reads top edge.
    BOOL bLandscape = bTwoUp ? pJS->dm.dmOrientation == DMORIENT_PORTRAIT
                             : pJS->dm.dmOrientation == DMORIENT_LANDSCAPE;
    const UINT* puIds = bLandscape ? s_auLandscape : s_auPortrait;
    BOOL bShown = CurrentPanelKind(&pContext->pages) == PANEL_DUPLEX;
    for (int i = 0; i < 6; ++i) {
        wchar_t szCaption[96];
        // A caption that fails to load keeps whatever text the control already had.
        if (!LoadPageString(pContext, puIds[i], szCaption, 90))
            continue;
        // Access keys are neutralised only while another panel is shown, so hidden radios offer no
        // key.
        if (!bShown)
            NeutraliseAccessKey(szCaption, 96);
        SetDlgItemTextW(hPage, IDC_DUP_TYPE_FIRST + i, szCaption);
    }
}

void AdvancedCheckScaling(PrinterContext* pContext, int idRadio)
{
    if (HWND hPage = AdvancedPage(pContext))
        CheckRadioRange(hPage, IDC_PGS_SCALING_OFF, IDC_PGS_SCALING_FREE, idRadio);
}

void AdvancedSelectOutputPaper(PrinterContext* pContext)
{
    if (HWND hPage = AdvancedPage(pContext))
        ComboSelectData(GetDlgItem(hPage, IDC_PGS_OUTPUT_PAPER), pContext->jobSettings.priv.sOutputPaper);
}

void AdvancedSetOutputPaperLabel(PrinterContext* pContext)
{
    SetPaperLabel(pContext, IDC_PGS_OUTPUT_TEXT, pContext->jobSettings.priv.sOutputPaper);
}

void AdvancedSetDocumentSizeLabel(PrinterContext* pContext)
{
    SetPaperLabel(pContext, IDC_PGS_DOCUMENT_TEXT, pContext->jobSettings.dm.dmPaperSize);
}

void AdvancedRefreshPanel(PrinterContext* pContext, WORD wPanelKind)
{
    HWND hPage = AdvancedPage(pContext);
    // This sends only for the panel now shown; a request for a hidden panel is dropped, not
    // queued.
    if (hPage && CurrentPanelKind(&pContext->pages) == wPanelKind)
        SendMessageW(hPage, ADVM_REFRESH_PANEL, wPanelKind, 0);
}

void AdvancedPostCommand(PrinterContext* pContext, int idControl, WORD wNotify)
{
    HWND hPage = AdvancedPage(pContext);
    if (!hPage)
        return;
    // The command is posted, not sent, so it runs after the caller's handler returns. An id with
    // no control posts nothing.
    HWND hControl = GetDlgItem(hPage, idControl);
    if (hControl)
        PostMessageW(hPage, WM_COMMAND, MAKEWPARAM(idControl, wNotify), reinterpret_cast<LPARAM>(hControl));
}

void LeaveDuplexUnitForUserSize(PrinterContext* pContext)
{
    JobSettings* pJS = &pContext->jobSettings;
    PrivateJobSettings* pPriv = &pJS->priv;
    // The settings change even when the Advanced page is absent; only the control updates below
    // need the page.
    pPriv->wDuplexFlags &= WORD(~DUPLEX_UNIT);
    // Without the family print processor there is no manual duplex, so duplex is switched off
    // entirely.
    if (!pContext->bOwnPrintProcessor)
        pPriv->wDuplexFlags &= WORD(~DUPLEX_ON);
    pJS->dm.dmDuplex = DuplexModeOf(pJS);
    HWND hPage = AdvancedPage(pContext);
    if (!hPage)
        return;
    // The manual radio is checked only where manual duplex exists; otherwise only the Duplex
    // checkbox shows the change.
    if (pContext->bOwnPrintProcessor)
        CheckRadioRange(hPage, IDC_DUP_UNIT, IDC_DUP_MANUAL, IDC_DUP_MANUAL);
    CheckDlgButton(hPage, IDC_DUP_DUPLEX, (pPriv->wDuplexFlags & DUPLEX_ON) ? BST_CHECKED : BST_UNCHECKED);
    AdvancedRefreshPanel(pContext, PANEL_DUPLEX);
}

void AdvancedUserSizeChosen(PrinterContext* pContext)
{
    LeaveDuplexUnitForUserSize(pContext);
    HWND hPage = AdvancedPage(pContext);
    if (!hPage)
        return;
    HWND hList = GetDlgItem(hPage, IDC_DEST_LIST);
    if (hList) {
        // CB_SETCURSEL raises no CBN_SELCHANGE, so the change command is posted by hand to make
        // the Destination panel apply entry 0.
        SendMessageW(hList, CB_SETCURSEL, 0, 0);
        AdvancedPostCommand(pContext, IDC_DEST_LIST, CBN_SELCHANGE);
    }
}

void RequestOutputPaperRefresh(PrinterContext* pContext)
{
    // This only marks the request; nothing is rebuilt here, so it needs no Advanced page window.
    MarkPageRefresh(&pContext->jobSettings, REFRESH_REQ_OUTPUT_PAPER);
}

// The Basic page: paper, multiple pages and border line, orientation,
// copies and collation, media type and the paper sources of the first and
// the other pages, with the clickable layout preview and printer picture.
// It edits the context's working job settings; the sheet keeps or drops
// them on OK or Cancel.
#include "pages/pages.h"

#include "controls/controls.h"
#include "pages/about_box.h"
#include "pages/advanced_link.h"
#include "pages/basic_page_parts.h"
#include "pages/page_controls.h"
#include "ppd/lookups.h"
#include "res/dialog_ids.h"
#include "res/resource.h"
#include "settings/job_settings.h"

#include <commctrl.h>
#include <compstui.h>
#include <prsht.h>

namespace {

// Help contexts of the page's controls (id, context), ended by a zero pair.
const DWORD kHelpIds[] = {
    IDC_BASIC_PAPER_LABEL, 37120, IDC_BASIC_PAPER, 37120,
    IDC_BASIC_MULTIPAGE_LABEL, 4608, IDC_BASIC_MULTIPAGE, 4608,
    IDC_BASIC_BORDER_LABEL, 4608, IDC_BASIC_BORDER, 4608,
    IDC_BASIC_ORIENTATION_LABEL, 4864, IDC_BASIC_PORTRAIT, 4864, IDC_BASIC_LANDSCAPE, 4864,
    IDC_BASIC_COPIES_LABEL, 5120, IDC_BASIC_COPIES, 5120, IDC_BASIC_COPIES_SPIN, 5120, IDC_BASIC_COLLATE, 5120,
    IDC_BASIC_MEDIA_LABEL, 5376, IDC_BASIC_MEDIA, 5376,
    IDC_BASIC_SOURCE_LABEL, 5632, IDC_BASIC_FIRST_PAGE_LABEL, 5632, IDC_BASIC_FIRST_PAGE, 5632,
    IDC_BASIC_OTHER_PAGES_LABEL, 5632, IDC_BASIC_OTHER_PAGES, 5632,
    0, 0,
};
// Context that the sheet's Help button opens for the whole page through PSN_HELP; help for single
// controls goes through kHelpIds instead.
const DWORD kPageHelpContext = 4096;

// InitPage limits the copies edit to this many characters, so at most 999 can be typed.
const int kCopiesChars = 3;
// LayOutPage gives the copies picture this fixed size and keeps the position it has in the dialog
// template (SWP_NOMOVE).
const int kCopiesPictureWidth = 48;  // pixels
const int kCopiesPictureHeight = 32;

}  // namespace

// InitPage, OnDefault and every paper change store the result in lProcessorMode, so the mode
// follows whether the context uses its own print processor.
LONG ProcessorMode(const PrinterContext* pContext)
{
    // The family print processor takes the job in its own mode.
    return pContext->bOwnPrintProcessor ? 5 : 1;
}

// --- rules -------------------------------------------------------------------

// Which controls the user may change, from the settings; everything needs
// the permission to change settings.
void ApplyRules(HWND hDlg, const PrinterContext* pContext)
{
    const JobSettings* pJS = &pContext->jobSettings;
    BOOL bPermission = pContext->bPermission;
    // The paper list and its label depend only on the permission; each later call adds its own
    // condition to it.
    Enable(hDlg, IDC_BASIC_PAPER_LABEL, IDC_BASIC_PAPER, bPermission);
    // Multiple pages on a sheet need the family print processor; without it, InitPage also forces
    // the poster tiles to 1.
    Enable(hDlg, IDC_BASIC_MULTIPAGE_LABEL, IDC_BASIC_MULTIPAGE, bPermission && pContext->bOwnPrintProcessor);
    // The border line matters only when more than one page goes on a sheet: sMultiplePage 4
    // enables the list, 1 disables it.
    Enable(hDlg, IDC_BASIC_BORDER_LABEL, IDC_BASIC_BORDER, bPermission && pJS->priv.sMultiplePage > 1);
    // One call spans the orientation label through the copies spin control, so any control whose
    // id lies between them follows the same rule.
    Enable(hDlg, IDC_BASIC_ORIENTATION_LABEL, IDC_BASIC_COPIES_SPIN, bPermission);
    // A single copy has nothing to collate. With dmCopies 1 the box stays disabled even when
    // CollateOffered allows it.
    Enable(hDlg, IDC_BASIC_COLLATE, IDC_BASIC_COLLATE,
           bPermission && pJS->dm.dmCopies != 1 && CollateOffered(pContext));
    // The media list is gated only by the permission.
    Enable(hDlg, IDC_BASIC_MEDIA_LABEL, IDC_BASIC_MEDIA, bPermission);
    // A user-defined paper is fed by hand from the automatic source.
    Enable(hDlg, IDC_BASIC_SOURCE_LABEL, IDC_BASIC_OTHER_PAGES,
           bPermission && pJS->dm.dmPaperSize != DMPAPER_USER);
    // The Default button can reset the settings, so it also needs the permission.
    Enable(hDlg, IDC_PAGE_DEFAULT, IDC_PAGE_DEFAULT, bPermission);
}

namespace {

// --- layout of the page ------------------------------------------------------

void LayOutPage(HWND hDlg, PrinterContext* pContext)
{
    SetWindowPos(Item(hDlg, IDC_BASIC_COPIES_PICTURE), nullptr, 0, 0, kCopiesPictureWidth, kCopiesPictureHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    // The printer picture takes the model picture's size, centred in the
    // room left of the separator and between the layout preview and the
    // bottom line. Without the model's geometry it keeps the template's place.
    PictureGeometry geometry;
    ReadPictureGeometry(pContext->sheet.pModelData, pContext->sheet.cbModelData, &geometry);
    // Without a size from the model data, the printer picture keeps its template place and size.
    if (geometry.bHasSize) {
        RECT rcSeparator = ItemRect(hDlg, IDC_BASIC_SEPARATOR);
        RECT rcLayout = ItemRect(hDlg, IDC_BASIC_LAYOUT_PICTURE);
        RECT rcBottom = ItemRect(hDlg, IDC_BASIC_BOTTOM_SEPARATOR);
        // The picture is centred between client x 0 and the separator. For example, a separator
        // left of 300 and cx 200 give x 50.
        int x = (rcSeparator.left - geometry.cx) / 2;
        // The picture is centred vertically in the gap. For example, a layout bottom of 120, a
        // bottom-line top of 320 and cy 100 give y = 120 + (200 - 100) / 2 = 170.
        int y = rcLayout.bottom + (rcBottom.top - rcLayout.bottom - geometry.cy) / 2;
        SetWindowPos(Item(hDlg, IDC_BASIC_PRINTER_PICTURE), nullptr, x, y, geometry.cx, geometry.cy,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }

    // The sheet has its own OK, Cancel and Help; Default takes Help's place.
    RECT rcHelp = ItemRect(hDlg, IDC_PAGE_HELP);
    HWND hDefault = Item(hDlg, IDC_PAGE_DEFAULT);
    SetWindowPos(hDefault, nullptr, rcHelp.left, rcHelp.top, rcHelp.right - rcHelp.left, rcHelp.bottom - rcHelp.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // WS_GROUP starts a new group at Default, so arrow-key navigation in the controls before it
    // does not move onto it.
    SetWindowLongPtrW(hDefault, GWL_STYLE, GetWindowLongPtrW(hDefault, GWL_STYLE) | WS_GROUP);
    // These buttons are both hidden and disabled, so they cannot be reached by keyboard either.
    static const int s_aidHidden[] = {IDOK, IDCANCEL, IDC_PAGE_HELP};
    for (int id : s_aidHidden) {
        ShowWindow(Item(hDlg, id), SW_HIDE);
        EnableWindow(Item(hDlg, id), FALSE);
    }
}

void InitPage(HWND hDlg, PrinterContext* pContext)
{
    JobSettings* pJS = &pContext->jobSettings;
    PrivateJobSettings* pPriv = &pJS->priv;
    // OnDestroy clears both this handle and the brush, and deletes the brush.
    pContext->pages.basic.hPage = hDlg;
    // The brush paints the page background and the paper-name label's background.
    pContext->pages.basic.hFaceBrush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    CheckOpeningTab(hDlg, pContext, 0);  // the first tab

    // The paper list must be filled before the job's paper can be looked up in it.
    FillPaperList(hDlg, pContext);
    HWND hPaper = Item(hDlg, IDC_BASIC_PAPER);
    int iPaper = ComboFindData(hPaper, pJS->dm.dmPaperSize);
    LPARAM lCode = 0;
    if (iPaper < 0) {
        // A paper the list does not offer: the job takes the first one shown.
        SendMessageW(hPaper, CB_SETCURSEL, 0, 0);
        if (ComboSelectedData(hPaper, &lCode))
            pJS->dm.dmPaperSize = int16_t(lCode);
    } else {
        SendMessageW(hPaper, CB_SETCURSEL, iPaper, 0);
    }
    // The document paper takes whatever the list now shows, so it matches dmPaperSize even after
    // the fallback above.
    if (ComboSelectedData(hPaper, &lCode))
        pPriv->sDocumentPaper = int16_t(lCode);
    // A paper that is only printed scaled forces fit-to-paper mode here without asking; OnPaper
    // asks through the fit-to-paper dialog.
    if (pPriv->bScalingMode != SCALING_FIT && IsScaledOnlyPaper(pPriv->sDocumentPaper))
        pPriv->bScalingMode = SCALING_FIT;
    UpdateSummary(hDlg, pContext, pJS->dm.dmPaperSize);

    FillMediaList(hDlg, pContext);
    // Any orientation other than portrait checks the landscape button.
    CheckRadioRange(hDlg, IDC_BASIC_PORTRAIT, IDC_BASIC_LANDSCAPE,
                    pJS->dm.dmOrientation == DMORIENT_PORTRAIT ? IDC_BASIC_PORTRAIT : IDC_BASIC_LANDSCAPE);
    // The source lists depend on the job's paper, so they are filled only after the paper is
    // settled.
    FillSourceLists(hDlg, pContext);

    TakeSpinOffTabOrder(hDlg);
    SendDlgItemMessageW(hDlg, IDC_BASIC_COPIES, EM_LIMITTEXT, kCopiesChars, 0);
    // A copies value of 0 becomes 1 before ShowCopies and the collation state read it, so the edit
    // never shows 0.
    if (pJS->dm.dmCopies == 0)
        pJS->dm.dmCopies = 1;
    ShowCopies(hDlg, pContext);
    InitCollation(hDlg, pContext);

    // A scale outside 25 to 400 (for example 0 or 500) is reset to 100, and sScaleReset records
    // that the reset happened.
    if (pJS->dm.dmScale < 25 || pJS->dm.dmScale > 400) {
        pJS->dm.dmScale = 100;
        pPriv->sScaleReset = 1;
    }
    // Multiple pages and posters are made by the family print processor.
    if (!pContext->bOwnPrintProcessor)
        pPriv->renderBlock.lPosterTiles = 1;
    // The mode is stored only after the poster tiles are settled above.
    pPriv->lProcessorMode = ProcessorMode(pContext);
    FillMultiplePageList(hDlg, pContext);
    FillBorderList(hDlg, pContext);
    // A height of 0 means the entries cannot be measured, so the list keeps its template height
    // and drop size.
    int cyBorder = BorderItemHeight(hDlg);
    if (cyBorder > 0) {
        SendDlgItemMessageW(hDlg, IDC_BASIC_BORDER, CB_SETITEMHEIGHT, 0, cyBorder);
        SizeDropList(Item(hDlg, IDC_BASIC_BORDER), 4);
    }

    // The layout and the enable rules come last, once every value the rules read has been settled.
    LayOutPage(hDlg, pContext);
    ApplyRules(hDlg, pContext);
}

// --- commands ----------------------------------------------------------------

void OnOrientation(HWND hDlg, PrinterContext* pContext, int16_t sOrientation)
{
    JobSettings* pJS = &pContext->jobSettings;
    // Clicking the radio button that is already checked returns here, so it neither redraws nor
    // reports a change.
    if (pJS->dm.dmOrientation == sOrientation)
        return;
    pJS->dm.dmOrientation = sOrientation;
    // The duplex captions on the Advanced page depend on the orientation.
    AdvancedRefreshDuplexCaptions(pContext);
    Redraw(hDlg, IDC_BASIC_LAYOUT_PICTURE);
    Changed(hDlg);
}

void OnDefault(HWND hDlg, PrinterContext* pContext)
{
    JobSettings* pJS = &pContext->jobSettings;
    PrivateJobSettings* pPriv = &pJS->priv;
    HWND hPaper = Item(hDlg, IDC_BASIC_PAPER);
    // The default paper is A4 or Letter depending on the locale. If the list lacks it,
    // ComboFindData gives -1 and the first entry is chosen.
    int iPaper = ComboFindData(hPaper, UseA4ByLocale() ? DMPAPER_A4 : DMPAPER_LETTER);
    SendMessageW(hPaper, CB_SETCURSEL, iPaper < 0 ? 0 : iPaper, 0);
    LPARAM lCode = 0;
    // The job paper and the document paper both take the code the list shows.
    if (ComboSelectedData(hPaper, &lCode)) {
        pJS->dm.dmPaperSize = int16_t(lCode);
        pPriv->sDocumentPaper = int16_t(lCode);
    }
    UpdateSummary(hDlg, pContext, pJS->dm.dmPaperSize);

    pJS->dm.dmOrientation = DMORIENT_PORTRAIT;
    CheckRadioRange(hDlg, IDC_BASIC_PORTRAIT, IDC_BASIC_LANDSCAPE, IDC_BASIC_PORTRAIT);
    // Collation is cleared in all three places that hold it, and the check box is cleared to
    // match.
    pPriv->renderBlock.bCollateRequest = 0;
    pPriv->bCollateCopy = 0;
    pJS->dm.dmCollate = DMCOLLATE_FALSE;
    CheckDlgButton(hDlg, IDC_BASIC_COLLATE, BST_UNCHECKED);
    pJS->dm.dmCopies = 1;
    ShowCopies(hDlg, pContext);

    // The job keeps the media value the list ends up showing, which may differ from the
    // description's default.
    pPriv->sMediaType = int16_t(ComboShowData(Item(hDlg, IDC_BASIC_MEDIA), DefaultMediaValue(pContext->pDescription)));
    pPriv->lProcessorMode = ProcessorMode(pContext);
    // This matches InitPage's reset of an out-of-range scale: 100 percent, with sScaleReset set.
    pPriv->sScaleReset = 1;
    pJS->dm.dmScale = 100;
    pPriv->renderBlock.lPosterTiles = 1;
    pPriv->sMultiplePage = 1;
    SendDlgItemMessageW(hDlg, IDC_BASIC_MULTIPAGE, CB_SETCURSEL, 0, 0);
    // The border line is switched on, and the border list selects the entry whose data is 1 to
    // show it.
    pPriv->renderBlock.bBorderLine = 1;
    ComboSelectData(Item(hDlg, IDC_BASIC_BORDER), 1);

    // The description's default source, or the lists' first entry when they
    // lack it: the job holds what the lists show.
    int16_t sBin = int16_t(ComboShowData(Item(hDlg, IDC_BASIC_FIRST_PAGE), DefaultBinCode(pContext->pDescription)));
    // The other-pages list takes the same bin, so both sources are equal and bSourceDiffers is
    // cleared.
    ComboSelectData(Item(hDlg, IDC_BASIC_OTHER_PAGES), sBin);
    pJS->dm.dmDefaultSource = sBin;
    pPriv->sFirstPageSource = sBin;
    pPriv->sOtherPagesSource = sBin;
    pPriv->bSourceDiffers = 0;

    // The rules run again because copies, paper and multiple pages have all changed.
    ApplyRules(hDlg, pContext);
    Redraw(hDlg, IDC_BASIC_LAYOUT_PICTURE);
    Redraw(hDlg, IDC_BASIC_COPIES_PICTURE);
    Redraw(hDlg, IDC_BASIC_PRINTER_PICTURE);
    SetFocus(Item(hDlg, IDC_PAGE_DEFAULT));
    Changed(hDlg);
}

void OnCommand(HWND hDlg, PrinterContext* pContext, WORD wId, WORD wNotify)
{
    // List changes act only on CBN_SELCHANGE and buttons only on BN_CLICKED. The copies edit gets
    // every notification and filters them itself.
    switch (wId) {
    case IDC_BASIC_PAPER:
        if (wNotify == CBN_SELCHANGE)
            OnPaper(hDlg, pContext);
        break;
    case IDC_BASIC_MULTIPAGE:
        if (wNotify == CBN_SELCHANGE)
            OnMultiplePage(hDlg, pContext);
        break;
    case IDC_BASIC_BORDER:
        if (wNotify == CBN_SELCHANGE)
            OnBorderLine(hDlg, pContext);
        break;
    case IDC_BASIC_PORTRAIT:
    case IDC_BASIC_LANDSCAPE:
        if (wNotify == BN_CLICKED)
            OnOrientation(hDlg, pContext, wId == IDC_BASIC_PORTRAIT ? DMORIENT_PORTRAIT : DMORIENT_LANDSCAPE);
        break;
    case IDC_BASIC_COPIES:
        OnCopiesEdit(hDlg, pContext, wNotify);
        break;
    case IDC_BASIC_COLLATE:
        if (wNotify == BN_CLICKED)
            OnCollate(hDlg, pContext);
        break;
    case IDC_BASIC_MEDIA:
        if (wNotify == CBN_SELCHANGE)
            OnMedia(hDlg, pContext);
        break;
    case IDC_BASIC_FIRST_PAGE:
    case IDC_BASIC_OTHER_PAGES:
        if (wNotify == CBN_SELCHANGE)
            OnSource(hDlg, pContext, wId == IDC_BASIC_FIRST_PAGE);
        break;
    case IDC_PAGE_DEFAULT:
        if (wNotify == BN_CLICKED)
            OnDefault(hDlg, pContext);
        break;
    case IDC_PAGE_ABOUT:
        if (wNotify == BN_CLICKED)
            ShowAboutBox(GetParent(hDlg), pContext);
        break;
    default:
        break;
    }
}

// --- notifications and help ------------------------------------------------

void CloseHelp(HWND hDlg, PrinterContext* pContext)
{
    ClosePageHelp(hDlg, pContext, &pContext->pages.basic.bHelpOpened);
}

void OnSetActive(HWND hDlg, PrinterContext* pContext)
{
    PrivateJobSettings* pPriv = &pContext->jobSettings.priv;
    // Each refresh bit in bPageRefresh is cleared once it is handled, so the work runs once per
    // request and not on every activation.
    if (pPriv->bPageRefresh & PAGEREFRESH_SOURCES) {
        FillSourceLists(hDlg, pContext);
        ApplyRules(hDlg, pContext);
        // The complement is cast back to BYTE so that it fits the byte-sized field.
        pPriv->bPageRefresh &= BYTE(~PAGEREFRESH_SOURCES);
    }
    if (pPriv->bPageRefresh & PAGEREFRESH_SUMMARY) {
        // lCode starts as the job's paper, so the summary still shows that paper if the list has
        // no selection.
        LPARAM lCode = pContext->jobSettings.dm.dmPaperSize;
        ComboSelectedData(Item(hDlg, IDC_BASIC_PAPER), &lCode);
        UpdateSummary(hDlg, pContext, int(lCode));
        pPriv->bPageRefresh &= BYTE(~PAGEREFRESH_SUMMARY);
    }
}

INT_PTR OnNotify(HWND hDlg, PrinterContext* pContext, const NMHDR* pHdr)
{
    switch (pHdr->code) {
    case PSN_SETACTIVE:
        OnSetActive(hDlg, pContext);
        // A result of 0 accepts the activation.
        SetWindowLongPtrW(hDlg, DWLP_MSGRESULT, 0);
        return TRUE;
    case PSN_KILLACTIVE:
        CloseHelp(hDlg, pContext);
        // FALSE lets the page lose activation; there is nothing to validate first.
        SetWindowLongPtrW(hDlg, DWLP_MSGRESULT, FALSE);
        return TRUE;
    case PSN_APPLY:
        ReportPageApplied(pContext, SHEET_PAGE_BASIC);
        // The page itself saves nothing on apply: it reports the page and returns PSNRET_NOERROR.
        SetWindowLongPtrW(hDlg, DWLP_MSGRESULT, PSNRET_NOERROR);
        return TRUE;
    case PSN_HELP:
        // Help opened here is closed again by CloseHelp when the page loses activation or is
        // destroyed.
        OpenPageHelp(hDlg, pContext, kPageHelpContext, &pContext->pages.basic.bHelpOpened);
        return TRUE;
    default:
        return FALSE;
    }
}

void OnDestroy(HWND hDlg, PrinterContext* pContext)
{
    // The page may hold the mouse capture from its picture handling, so it releases the capture
    // before the window goes.
    if (GetCapture() == hDlg)
        ReleaseCapture();
    CloseHelp(hDlg, pContext);
    if (pContext->pages.basic.hFaceBrush)
        DeleteObject(pContext->pages.basic.hFaceBrush);
    // The brush and page handles are set to null, so WM_CTLCOLORSTATIC and later users see no
    // stale handles.
    pContext->pages.basic.hFaceBrush = nullptr;
    pContext->pages.basic.hPage = nullptr;
}

}  // namespace

INT_PTR CALLBACK BasicPageProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == WM_INITDIALOG) {
        // If no context can be taken from lParam, the page is left uninitialised, and every later
        // message other than WM_MEASUREITEM falls through at WindowContext.
        PrinterContext* pContext = AdoptPageContext(hDlg, lParam);
        if (!pContext)
            return FALSE;
        InitPage(hDlg, pContext);
        return TRUE;
    }
    if (uMsg == WM_MEASUREITEM) {
        // Sent while the controls are made, before the page has its context.
        MEASUREITEMSTRUCT* pMeasure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        // Only the border list is measured. A height of 0 or less returns FALSE and leaves the
        // default item height.
        int cy = pMeasure && pMeasure->CtlID == IDC_BASIC_BORDER ? BorderItemHeight(hDlg) : 0;
        if (cy <= 0)
            return FALSE;
        pMeasure->itemHeight = UINT(cy);
        return TRUE;
    }

    // Messages before initialisation or after the context is gone get default handling.
    PrinterContext* pContext = WindowContext(hDlg);
    if (!pContext)
        return FALSE;
    switch (uMsg) {
    case WM_ERASEBKGND:
        return ErasePageBackground(hDlg, reinterpret_cast<HDC>(wParam), pContext->pages.basic.hFaceBrush);
    case WM_CTLCOLORSTATIC:
        // The paper's name stands out.
        if (reinterpret_cast<HWND>(lParam) != Item(hDlg, IDC_BASIC_PAPER_TEXT) || !pContext->pages.basic.hFaceBrush)
            return FALSE;
        return ColourBlueLabel(reinterpret_cast<HDC>(wParam), pContext->pages.basic.hFaceBrush);
    case WM_DRAWITEM:
        return DrawPageItem(hDlg, reinterpret_cast<const DRAWITEMSTRUCT*>(lParam), pContext);
    case WM_NOTIFY:
        return OnNotify(hDlg, pContext, reinterpret_cast<const NMHDR*>(lParam));
    case WM_HELP: {
        const HELPINFO* pInfo = reinterpret_cast<const HELPINFO*>(lParam);
        // Control help opens only for window-type requests and only with a help file. TRUE is
        // returned either way, so the request is not passed on.
        if (pContext->pHelpFile && pInfo && pInfo->iContextType == HELPINFO_WINDOW)
            WinHelpW(static_cast<HWND>(pInfo->hItemHandle), pContext->pHelpFile, HELP_WM_HELP,
                     reinterpret_cast<ULONG_PTR>(kHelpIds));
        return TRUE;
    }
    case WM_CONTEXTMENU:
        if (pContext->pHelpFile)
            WinHelpW(reinterpret_cast<HWND>(wParam), pContext->pHelpFile, HELP_CONTEXTMENU,
                     reinterpret_cast<ULONG_PTR>(kHelpIds));
        return TRUE;
    case WM_COMMAND:
        OnCommand(hDlg, pContext, LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    case WM_VSCROLL:
        // Vertical scroll messages come from the copies spin control.
        OnCopiesSpin(hDlg, pContext, wParam, lParam);
        return TRUE;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
        // OnMouse takes no context; the BASICM_* messages it posts are handled below with the
        // context.
        OnMouse(hDlg, uMsg, lParam);
        return TRUE;
    case BASICM_LAYOUT_CLICK:
    case BASICM_LAYOUT_HOVER:
    case BASICM_PRINTER_CLICK:
    case BASICM_PRINTER_HOVER:
        OnPictureMessage(hDlg, pContext, uMsg, lParam);
        return TRUE;
    case WM_DESTROY:
        OnDestroy(hDlg, pContext);
        // FALSE leaves default processing of WM_DESTROY in place after the page's cleanup.
        return FALSE;
    default:
        return FALSE;
    }
}

// The Page Setting panel of the Advanced page: scaling (off, fit to an
// output paper, a free percentage), the output paper, mirror and reverse
// printing, with the document and output previews.
#include "pages/advanced_panels.h"

#include "controls/controls.h"
#include "pages/advanced_link.h"
#include "pages/basic_page.h"
#include "pages/page_controls.h"
#include "res/dialog_ids.h"
#include "res/resource.h"
#include "settings/job_settings.h"

#include <cwchar>
#include <cwctype>

namespace {

const int kPercentMin = 25;
const int kPercentMax = 400;
const int kPercentDigits = 3;

BOOL PercentInRange(long lValue)
{
    return lValue >= kPercentMin && lValue <= kPercentMax;
}

// The free percentage as typed: digits only (blanks around them allowed).
// FALSE for an empty or non-numeric text.
BOOL ReadPercent(HWND hPage, long* plValue)
{
    wchar_t szText[16];
    if (!GetDlgItemTextW(hPage, IDC_PGS_PERCENT, szText, 16))
        return FALSE;
    const wchar_t* p = szText;
    while (*p == L' ')
        ++p;
    long lValue = 0;
    int cDigits = 0;
    for (; *p >= L'0' && *p <= L'9'; ++p) {
        if (++cDigits > 6)
            return FALSE;
        lValue = lValue * 10 + (*p - L'0');
    }
    while (*p == L' ')
        ++p;
    if (!cDigits || *p)
        return FALSE;
    *plValue = lValue;
    return TRUE;
}

// Writes the stored percentage into the edit; the edit's own update
// notification is not taken for typing meanwhile.
void ShowPercent(HWND hPage, PrinterContext* pContext)
{
    PageSettingPanelState* pPanel = &pContext->pages.pageSetting;
    pPanel->bWritingPercent = TRUE;
    SetDlgItemInt(hPage, IDC_PGS_PERCENT, pContext->jobSettings.priv.wScalePercent, FALSE);
    pPanel->bWritingPercent = FALSE;
}

void StorePercent(PrinterContext* pContext, int iPercent)
{
    pContext->jobSettings.priv.wScalePercent = WORD(iPercent);
    pContext->jobSettings.dm.dmScale = int16_t(iPercent);
}

void SetPaperLabel(HWND hPage, const PrinterContext* pContext, int idLabel, int iPaperCode)
{
    wchar_t szName[128];
    if (!PaperLongName(pContext, iPaperCode, szName, 128))
        szName[0] = 0;
    SetDlgItemTextW(hPage, idLabel, szName);
}

void SetOutputLabel(HWND hPage, const PrinterContext* pContext)
{
    if (pContext->jobSettings.priv.bScalingMode == SCALING_FIT)
        SetPaperLabel(hPage, pContext, IDC_PGS_OUTPUT_TEXT, pContext->jobSettings.priv.sOutputPaper);
    else
        SetDlgItemTextW(hPage, IDC_PGS_OUTPUT_TEXT, L"");
}

int ScalingRadio(BYTE bScalingMode)
{
    if (bScalingMode & SCALING_FIT)
        return IDC_PGS_SCALING_FIT;
    if (bScalingMode & SCALING_FREE)
        return IDC_PGS_SCALING_FREE;
    return IDC_PGS_SCALING_OFF;
}

HWND BasicPage(const PrinterContext* pContext)
{
    HWND hBasic = pContext->pages.basic.hPage;
    return (hBasic && IsWindow(hBasic)) ? hBasic : nullptr;
}

// The Basic page shows the job's paper: select it there and let that page
// run its own paper change.
void BasicSelectPaper(const PrinterContext* pContext, int iPaperCode)
{
    if (HWND hBasic = BasicPage(pContext)) {
        ComboSelectData(Item(hBasic, IDC_BASIC_PAPER), iPaperCode);
        PostSelChange(hBasic, IDC_BASIC_PAPER);
    }
}

// Leaving fit-to-paper: a document paper the printer prints only scaled
// gives way to the output paper it was fitted to.
void DropScaledOnlyPaper(HWND hPage, PrinterContext* pContext)
{
    JobSettings* pJS = &pContext->jobSettings;
    if (!IsScaledOnlyPaper(pJS->dm.dmPaperSize))
        return;
    pJS->dm.dmPaperSize = pJS->priv.sOutputPaper;
    pJS->priv.sDocumentPaper = pJS->priv.sOutputPaper;
    SetPaperLabel(hPage, pContext, IDC_PGS_DOCUMENT_TEXT, pJS->priv.sDocumentPaper);
    BasicSelectPaper(pContext, pJS->dm.dmPaperSize);
}

// The document preview is square (its side its height), centred across the
// frame and between the document-size label and the output-paper label.
void PlaceDocumentPicture(HWND hPage)
{
    HWND hPicture = Item(hPage, IDC_PGS_DOCUMENT_PICTURE);
    if (!hPicture)
        return;
    RECT rcFrame = ItemRect(hPage, IDC_PGS_FRAME);
    RECT rcPicture = ItemRect(hPage, IDC_PGS_DOCUMENT_PICTURE);
    RECT rcAbove = ItemRect(hPage, IDC_PGS_DOCUMENT_TEXT);
    RECT rcBelow = ItemRect(hPage, IDC_PGS_OUTPUT_TEXT);
    int cSide = rcPicture.bottom - rcPicture.top;
    int x = rcFrame.left + ((rcFrame.right - rcFrame.left) - cSide) / 2;
    int y = rcAbove.bottom + ((rcBelow.top - rcAbove.bottom) - cSide) / 2;
    SetWindowPos(hPicture, nullptr, x, y, cSide, cSide, SWP_NOZORDER | SWP_NOACTIVATE);
}

void FillOutputPapers(HWND hPage, PrinterContext* pContext)
{
    FillOutputPaperList(Item(hPage, IDC_PGS_OUTPUT_PAPER), pContext);
}

void RedrawPreviews(HWND hPage)
{
    Redraw(hPage, IDC_PGS_DOCUMENT_PICTURE);
    Redraw(hPage, IDC_PGS_OUTPUT_PICTURE);
}

// --- the panel's table ------------------------------------------------------------

void Rules(HWND hPage, PrinterContext* pContext)
{
    // Hidden, the controls stay disabled; showing the panel applies the rules.
    if (CurrentPanelKind(&pContext->pages) != PANEL_PAGE_SETTING)
        return;
    BOOL bPermission = pContext->bPermission;
    BYTE bMode = pContext->jobSettings.priv.bScalingMode;
    Enable(hPage, IDC_PGS_FRAME, IDC_PGS_FRAME, FALSE);
    Enable(hPage, IDC_PGS_DOCUMENT_PICTURE, IDC_PGS_OUTPUT_PICTURE, FALSE);
    Enable(hPage, IDC_PGS_SEPARATOR, IDC_PGS_SEPARATOR, FALSE);
    Enable(hPage, IDC_PGS_SCALING_LABEL, IDC_PGS_SCALING_FREE, bPermission);
    Enable(hPage, IDC_PGS_MIRROR, IDC_PGS_MIRROR, bPermission);
    Enable(hPage, IDC_PGS_REVERSE, IDC_PGS_REVERSE, bPermission);
    Enable(hPage, IDC_PAGE_DEFAULT, IDC_PAGE_DEFAULT, bPermission);
    Enable(hPage, IDC_PGS_OUTPUT_LABEL, IDC_PGS_OUTPUT_PAPER, bPermission && (bMode & SCALING_FIT));
    Enable(hPage, IDC_PGS_PERCENT_LABEL, IDC_PGS_PERCENT_SPIN, bPermission && (bMode & SCALING_FREE));
}

// Everything the panel shows that follows the job settings, lists aside.
void ShowValues(HWND hPage, PrinterContext* pContext)
{
    const PrivateJobSettings* pPriv = &pContext->jobSettings.priv;
    CheckRadioRange(hPage, IDC_PGS_SCALING_OFF, IDC_PGS_SCALING_FREE, ScalingRadio(pPriv->bScalingMode));
    ComboSelectData(Item(hPage, IDC_PGS_OUTPUT_PAPER), pPriv->sOutputPaper);
    ShowPercent(hPage, pContext);
    SendDlgItemMessageW(hPage, IDC_PGS_PERCENT_SPIN, SPM_SETPOS, pPriv->wScalePercent, 0);
    CheckDlgButton(hPage, IDC_PGS_MIRROR, (pPriv->bPageFlags & PAGE_MIRROR) ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(hPage, IDC_PGS_REVERSE, (pPriv->bPageFlags & PAGE_REVERSE) ? BST_CHECKED : BST_UNCHECKED);
    SetPaperLabel(hPage, pContext, IDC_PGS_DOCUMENT_TEXT, pPriv->sDocumentPaper);
    SetOutputLabel(hPage, pContext);
    Rules(hPage, pContext);
}

void Init(HWND hPage, PrinterContext* pContext)
{
    PlaceDocumentPicture(hPage);
    FillOutputPapers(hPage, pContext);
    SendDlgItemMessageW(hPage, IDC_PGS_PERCENT, EM_LIMITTEXT, kPercentDigits, 0);
    ShowValues(hPage, pContext);
}

// The Basic page changed the job (or its user-defined paper name): the
// output paper list is rebuilt, since its user-defined entry carries that
// name.
void Refresh(HWND hPage, PrinterContext* pContext)
{
    FillOutputPapers(hPage, pContext);
    ShowValues(hPage, pContext);
    RedrawPreviews(hPage);
}

// Multiple pages print unscaled: scaling on asks to put them back to one
// page a sheet. FALSE when the user keeps them (scaling then stays off).
BOOL ConfirmSinglePages(HWND hPage, PrinterContext* pContext)
{
    PrivateJobSettings* pPriv = &pContext->jobSettings.priv;
    if (pPriv->sMultiplePage == 1)
        return TRUE;
    wchar_t szTitle[128], szText[512];
    LoadPageString(pContext, IDS_SCALING_SETTING_TITLE, szTitle, 128);
    LoadPageString(pContext, IDS_SCALING_SETTING_TEXT, szText, 512);
    if (MessageBoxW(hPage, szText, szTitle, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) {
        pPriv->bScalingMode = SCALING_OFF;
        CheckRadioRange(hPage, IDC_PGS_SCALING_OFF, IDC_PGS_SCALING_FREE, IDC_PGS_SCALING_OFF);
        Rules(hPage, pContext);
        return FALSE;
    }
    pPriv->sMultiplePage = 1;
    if (HWND hBasic = BasicPage(pContext)) {
        // "Normal" heads the Basic page's multiple-page list.
        SendDlgItemMessageW(hBasic, IDC_BASIC_MULTIPAGE, CB_SETCURSEL, 0, 0);
        PostSelChange(hBasic, IDC_BASIC_MULTIPAGE);
    }
    return TRUE;
}

// The job goes out fitted onto the user-defined size, which the duplex
// unit cannot take.
BOOL FitsToUserSize(const PrivateJobSettings* pPriv)
{
    return pPriv->bScalingMode == SCALING_FIT && pPriv->sOutputPaper == DMPAPER_USER;
}

void OnScaling(HWND hPage, PrinterContext* pContext, int idRadio)
{
    JobSettings* pJS = &pContext->jobSettings;
    PrivateJobSettings* pPriv = &pJS->priv;
    BYTE bOldMode = pPriv->bScalingMode;
    CheckRadioRange(hPage, IDC_PGS_SCALING_OFF, IDC_PGS_SCALING_FREE, idRadio);
    if (idRadio != IDC_PGS_SCALING_OFF && !ConfirmSinglePages(hPage, pContext))
        return;
    switch (idRadio) {
    case IDC_PGS_SCALING_FIT:
        pPriv->bScalingMode = SCALING_FIT;
        break;
    case IDC_PGS_SCALING_FREE:
        pPriv->bScalingMode = SCALING_FREE;
        break;
    default:
        pPriv->bScalingMode = SCALING_OFF;
        StorePercent(pContext, 100);
        ShowPercent(hPage, pContext);
        SendDlgItemMessageW(hPage, IDC_PGS_PERCENT_SPIN, SPM_SETPOS, 100, 0);
        break;
    }
    SetOutputLabel(hPage, pContext);
    pPriv->bPageRefresh |= PAGEREFRESH_SUMMARY;
    if (bOldMode == SCALING_FIT && pPriv->bScalingMode != SCALING_FIT)
        DropScaledOnlyPaper(hPage, pContext);
    if (FitsToUserSize(pPriv))
        LeaveDuplexUnitForUserSize(pContext);
    Rules(hPage, pContext);
    Changed(hPage);
    RedrawPreviews(hPage);
}

void OnOutputPaper(HWND hPage, PrinterContext* pContext)
{
    HWND hList = Item(hPage, IDC_PGS_OUTPUT_PAPER);
    LPARAM lCode = 0;
    if (!ComboSelectedData(hList, &lCode)) {
        SendMessageW(hList, CB_SETCURSEL, 0, 0);
        if (!ComboSelectedData(hList, &lCode))
            return;  // an empty list has no paper to take
    }
    PrivateJobSettings* pPriv = &pContext->jobSettings.priv;
    pPriv->sOutputPaper = int16_t(lCode);
    if (FitsToUserSize(pPriv))
        LeaveDuplexUnitForUserSize(pContext);
    SetPaperLabel(hPage, pContext, IDC_PGS_OUTPUT_TEXT, pPriv->sOutputPaper);
    pPriv->bPageRefresh |= PAGEREFRESH_SUMMARY;
    Changed(hPage);
    RedrawPreviews(hPage);
}

// The Basic page's scaling summary follows the percentage as it is typed.
void ShowBasicScaling(const PrinterContext* pContext)
{
    HWND hBasic = BasicPage(pContext);
    if (!hBasic || !(pContext->jobSettings.priv.bScalingMode & SCALING_FREE))
        return;
    wchar_t szLabel[100], szText[128];
    LoadPageString(pContext, IDS_SCALING, szLabel, 100);
    _snwprintf(szText, 128, L"%s %d %%", szLabel, int(pContext->jobSettings.priv.wScalePercent));
    szText[127] = 0;
    SetDlgItemTextW(hBasic, IDC_BASIC_SCALING_TEXT, szText);
}

void OnPercentEdit(HWND hPage, PrinterContext* pContext, UINT uNotify)
{
    if (pContext->pages.pageSetting.bWritingPercent)
        return;
    long lValue = 0;
    BOOL bNumber = ReadPercent(hPage, &lValue);
    if (uNotify == EN_UPDATE) {
        if (!bNumber) {
            MessageBeep(MB_ICONWARNING);
            ShowPercent(hPage, pContext);
            return;
        }
        // A number still being typed (2 on the way to 200) waits.
        if (!PercentInRange(lValue))
            return;
        StorePercent(pContext, int(lValue));
        SendDlgItemMessageW(hPage, IDC_PGS_PERCENT_SPIN, SPM_SETPOS, WPARAM(lValue), 0);
        ShowBasicScaling(pContext);
        Changed(hPage);
        Redraw(hPage, IDC_PGS_OUTPUT_PICTURE);
    } else if (uNotify == EN_KILLFOCUS) {
        if (!bNumber || !PercentInRange(lValue))
            ShowPercent(hPage, pContext);
    }
}

BOOL Command(HWND hPage, PrinterContext* pContext, int idControl, UINT uNotify, HWND)
{
    PrivateJobSettings* pPriv = &pContext->jobSettings.priv;
    switch (idControl) {
    case IDC_PGS_SCALING_OFF:
    case IDC_PGS_SCALING_FIT:
    case IDC_PGS_SCALING_FREE:
        if (uNotify == BN_CLICKED)
            OnScaling(hPage, pContext, idControl);
        return TRUE;
    case IDC_PGS_OUTPUT_PAPER:
        if (uNotify == CBN_SELCHANGE)
            OnOutputPaper(hPage, pContext);
        return TRUE;
    case IDC_PGS_PERCENT:
        OnPercentEdit(hPage, pContext, uNotify);
        return TRUE;
    case IDC_PGS_MIRROR:
    case IDC_PGS_REVERSE:
        if (uNotify == BN_CLICKED) {
            BYTE bFlag = idControl == IDC_PGS_MIRROR ? PAGE_MIRROR : PAGE_REVERSE;
            if (IsDlgButtonChecked(hPage, idControl) == BST_CHECKED)
                pPriv->bPageFlags |= bFlag;
            else
                pPriv->bPageFlags &= BYTE(~bFlag);
            Changed(hPage);
            Redraw(hPage, IDC_PGS_OUTPUT_PICTURE);
        }
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL Scroll(HWND hPage, PrinterContext* pContext, HWND hScroll, WPARAM wParam)
{
    // Only the steps name their spin control; a position-changed notice
    // (lParam the position) answers the panel's own SPM_SETPOS and is left.
    if (hScroll != Item(hPage, IDC_PGS_PERCENT_SPIN))
        return FALSE;
    if (LOWORD(wParam) != SPN_STEPUPPER && LOWORD(wParam) != SPN_STEPLOWER)
        return TRUE;
    // The spin's range keeps its position inside 25-400; the clamp guards
    // against a position set by someone else.
    int iPos = int(int16_t(HIWORD(wParam)));
    if (iPos < kPercentMin)
        iPos = kPercentMin;
    if (iPos > kPercentMax)
        iPos = kPercentMax;
    StorePercent(pContext, iPos);
    ShowPercent(hPage, pContext);
    ShowBasicScaling(pContext);
    SetFocus(Item(hPage, IDC_PGS_PERCENT));
    Changed(hPage);
    Redraw(hPage, IDC_PGS_OUTPUT_PICTURE);
    return TRUE;
}

void Default(HWND hPage, PrinterContext* pContext)
{
    JobSettings* pJS = &pContext->jobSettings;
    PrivateJobSettings* pPriv = &pJS->priv;
    int16_t sPaper = UseA4ByLocale() ? int16_t(DMPAPER_A4) : int16_t(DMPAPER_LETTER);
    pPriv->sOutputPaper = sPaper;
    if (pPriv->bScalingMode == SCALING_FIT && IsScaledOnlyPaper(pJS->dm.dmPaperSize)) {
        pJS->dm.dmPaperSize = sPaper;
        BasicSelectPaper(pContext, sPaper);
    }
    // The document paper is always the job's paper.
    pPriv->sDocumentPaper = pJS->dm.dmPaperSize;
    pPriv->bScalingMode = SCALING_OFF;
    StorePercent(pContext, 100);
    pPriv->bPageRefresh |= PAGEREFRESH_SUMMARY;
    pPriv->bPageFlags &= BYTE(~(PAGE_MIRROR | PAGE_REVERSE));
    Init(hPage, pContext);
    RedrawPreviews(hPage);
}

}  // namespace

const AdvancedPanelFns g_pageSettingPanel = {Init,  Refresh, Rules, Command, Default, Scroll, NoPanelInit, NoPanelMouse};

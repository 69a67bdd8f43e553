// The Duplex panel of the Advanced page: duplex on or off, by the duplex
// unit or by hand (manual duplex, done by the family print processor), the
// binding edge, and the binding offset in millimetres or inches.
#include "pages/advanced_panels.h"

#include "controls/controls.h"
#include "pages/advanced_link.h"
#include "pages/basic_page.h"
#include "pages/page_controls.h"
#include "res/dialog_ids.h"
#include "res/resource.h"
#include "settings/print_options.h"

namespace {

// The duplex picture, centred in its frame (pixels).
const int kPictureWidth = 130;
const int kPictureHeight = 139;
const int kOffsetChars = 15;

BOOL IsOn(const PrinterContext* pContext)
{
    return (pContext->jobSettings.priv.wDuplexFlags & DUPLEX_ON) != 0;
}

// The duplex unit can print this job: the model has one or it is
// installed, and the paper is not the user-defined size (which the unit
// cannot take, neither as the job's paper nor as its fit-to-paper output).
BOOL UnitAvailable(const PrinterContext* pContext)
{
    const JobSettings* pJS = &pContext->jobSettings;
    const PrivateJobSettings* pPriv = &pJS->priv;
    if (!IsDuplexUnitModel(pPriv) && !(pPriv->wInstalledOptions & INSTALLED_DUPLEX_UNIT))
        return FALSE;
    return pJS->dm.dmPaperSize != DMPAPER_USER &&
           !(pPriv->bScalingMode == SCALING_FIT && pPriv->sOutputPaper == DMPAPER_USER);
}

BOOL InInches(const PrinterContext* pContext)
{
    return (pContext->jobSettings.priv.bBindingFlags & BINDING_IN_INCHES) != 0;
}

void Rules(HWND hPage, PrinterContext* pContext)
{
    if (CurrentPanelKind(&pContext->pages) != PANEL_DUPLEX)
        return;
    const PrivateJobSettings* pPriv = &pContext->jobSettings.priv;
    BOOL bPermission = pContext->bPermission;
    BOOL bOwn = pContext->bOwnPrintProcessor;
    BOOL bUnit = UnitAvailable(pContext);
    BOOL bOn = IsOn(pContext);
    BOOL bModelUnit = IsDuplexUnitModel(pPriv);
    static const int s_aidDecorations[] = {IDC_DUP_FRAME, IDC_DUP_PICTURE, IDC_DUP_SEPARATOR1, IDC_DUP_SEPARATOR2};
    for (int id : s_aidDecorations)
        Enable(hPage, id, id, FALSE);
    Enable(hPage, IDC_DUP_DUPLEX, IDC_DUP_DUPLEX, bPermission && (bOwn || bUnit));
    if (bModelUnit) {
        Enable(hPage, IDC_DUP_UNIT, IDC_DUP_UNIT,
               bPermission && bOn && bUnit && !(pPriv->bPageRefresh & PAGEREFRESH_MANUAL_FEED));
        Enable(hPage, IDC_DUP_MANUAL, IDC_DUP_MANUAL, bPermission && bOn && bOwn);
    } else {
        ShowItems(hPage, IDC_DUP_UNIT, IDC_DUP_SEPARATOR1, FALSE);
    }
    Enable(hPage, IDC_DUP_TYPE_LABEL, IDC_DUP_TYPE_LAST, bPermission && bOn);
    Enable(hPage, IDC_DUP_BINDING, IDC_DUP_BINDING, bPermission && bOn);
    Enable(hPage, IDC_DUP_OFFSET, IDC_DUP_RANGE_CLOSE,
           bPermission && bOn && (pPriv->bBindingFlags & BINDING_OFFSET_ON));
    Enable(hPage, IDC_PAGE_DEFAULT, IDC_PAGE_DEFAULT, bPermission && (bOwn || bUnit));
}

// Writes the offset edit (without its change counting as typing) and the
// range texts in the current unit.
void ShowOffset(HWND hPage, PrinterContext* pContext)
{
    BOOL bInches = InInches(pContext);
    char16_t szText[16];
    if (!FormatBindingOffset(pContext->jobSettings.priv.sBindingOffset, bInches, szText, 16))
        szText[0] = 0;
    pContext->pages.advanced.bSyncingOffset = TRUE;
    SetDlgItemTextW(hPage, IDC_DUP_OFFSET, PlatW(szText));
    pContext->pages.advanced.bSyncingOffset = FALSE;
    FormatBindingOffset(0, bInches, szText, 16);
    SetDlgItemTextW(hPage, IDC_DUP_RANGE_MIN, PlatW(szText));
    FormatBindingOffset(BINDING_OFFSET_MAX_TENTHS, bInches, szText, 16);
    SetDlgItemTextW(hPage, IDC_DUP_RANGE_MAX, PlatW(szText));
}

// The edit's value in the unit's steps; FALSE for a text that is no number
// or out of range.
BOOL ReadOffset(HWND hPage, BOOL bInches, int* piSteps)
{
    wchar_t szText[kOffsetChars + 1] = L"";
    GetDlgItemTextW(hPage, IDC_DUP_OFFSET, szText, kOffsetChars + 1);
    return ParseBindingOffset(U16(szText), kOffsetChars + 1, bInches, piSteps) &&
           BindingOffsetInRange(*piSteps, bInches);
}

void OffsetError(HWND hPage, const PrinterContext* pContext)
{
    // The box is titled with the check box's text, without its access key.
    wchar_t szTitle[64], szText[256];
    PlainItemText(hPage, IDC_DUP_BINDING, szTitle, 64);
    LoadPageString(pContext, IDS_VALUE_OUT_OF_RANGE, szText, 256);
    MessageBoxW(hPage, szText, szTitle, MB_OK | MB_ICONERROR);
}

// Stores a valid offset; an invalid one is refused with the box and the
// stored value is shown again. FALSE when refused.
BOOL TakeOffset(HWND hPage, PrinterContext* pContext)
{
    BOOL bInches = InInches(pContext);
    int iSteps = 0;
    int16_t& sStored = pContext->jobSettings.priv.sBindingOffset;
    if (!ReadOffset(hPage, bInches, &iSteps)) {
        OffsetError(hPage, pContext);
        ShowOffset(hPage, pContext);
        return FALSE;
    }
    sStored = BindingOffsetToStore(iSteps, bInches, sStored);
    return TRUE;
}

void CentrePicture(HWND hPage)
{
    RECT rcFrame = ItemRect(hPage, IDC_DUP_FRAME);
    int x = rcFrame.left + (rcFrame.right - rcFrame.left - kPictureWidth) / 2;
    int y = rcFrame.top + (rcFrame.bottom - rcFrame.top - kPictureHeight) / 2;
    SetWindowPos(GetDlgItem(hPage, IDC_DUP_PICTURE), nullptr, x, y, kPictureWidth, kPictureHeight,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// Without a duplex unit the model offers manual duplex only: the unit's
// radios go, "Duple&x" reads "Ma&nual Duplex", and the duplex type and
// binding offset move up into the room left (once per page).
void LayOutForModel(HWND hPage, PrinterContext* pContext)
{
    AdvancedPageState* pPage = &pContext->pages.advanced;
    if (pPage->bDuplexLaidOut || IsDuplexUnitModel(&pContext->jobSettings.priv))
        return;
    pPage->bDuplexLaidOut = TRUE;
    wchar_t szManual[64];
    GetDlgItemTextW(hPage, IDC_DUP_MANUAL, szManual, 64);
    RestoreAccessKey(szManual);
    SetDlgItemTextW(hPage, IDC_DUP_DUPLEX, szManual);
    ShowItems(hPage, IDC_DUP_UNIT, IDC_DUP_SEPARATOR1, FALSE);
    int dy = ItemRect(hPage, IDC_DUP_FRAME).bottom - ItemRect(hPage, IDC_DUP_SEPARATOR2).bottom;
    for (int id = IDC_DUP_TYPE_LABEL; id <= IDC_DUP_RANGE_CLOSE; ++id) {
        HWND hControl = GetDlgItem(hPage, id);
        if (!hControl)
            continue;
        RECT rc = ItemRect(hPage, id);
        SetWindowPos(hControl, nullptr, rc.left, rc.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// Reads the duplex choices of the record into the controls, repairing what
// the printer cannot do.
void ShowValues(HWND hPage, PrinterContext* pContext)
{
    JobSettings* pJS = &pContext->jobSettings;
    PrivateJobSettings* pPriv = &pJS->priv;
    BOOL bOwn = pContext->bOwnPrintProcessor;
    BOOL bUnit = UnitAvailable(pContext);
    if (!bOwn && !bUnit)
        pPriv->wDuplexFlags &= WORD(~DUPLEX_ON);
    CheckDlgButton(hPage, IDC_DUP_DUPLEX, IsOn(pContext) ? BST_CHECKED : BST_UNCHECKED);
    // Manual duplex needs the family print processor.
    if (!bUnit)
        pPriv->wDuplexFlags &= WORD(~DUPLEX_UNIT);
    else if (!bOwn)
        pPriv->wDuplexFlags |= DUPLEX_UNIT;
    CheckRadioRange(hPage, IDC_DUP_UNIT, IDC_DUP_MANUAL,
                    (pPriv->wDuplexFlags & DUPLEX_UNIT) ? IDC_DUP_UNIT : IDC_DUP_MANUAL);
    int iType = pPriv->wDuplexFlags & DUPLEX_BINDING_MASK;
    for (int id = IDC_DUP_TYPE_FIRST; id <= IDC_DUP_TYPE_LAST; ++id)
        CheckDlgButton(hPage, id, id == IDC_DUP_TYPE_FIRST + iType ? BST_CHECKED : BST_UNCHECKED);
    pJS->dm.dmDuplex = DuplexModeOf(pJS);
    AdvancedRefreshDuplexCaptions(pContext);
    CheckDlgButton(hPage, IDC_DUP_BINDING, (pPriv->bBindingFlags & BINDING_OFFSET_ON) ? BST_CHECKED : BST_UNCHECKED);
    CheckRadioRange(hPage, IDC_DUP_MM, IDC_DUP_INCH, InInches(pContext) ? IDC_DUP_INCH : IDC_DUP_MM);
    // A stored offset beyond the range (or below it) starts again at 0.
    if (pPriv->sBindingOffset > BINDING_OFFSET_MAX_TENTHS || pPriv->sBindingOffset < 0)
        pPriv->sBindingOffset = 0;
    ShowOffset(hPage, pContext);
    Rules(hPage, pContext);
}

void Init(HWND hPage, PrinterContext* pContext)
{
    SendDlgItemMessageW(hPage, IDC_DUP_OFFSET, EM_LIMITTEXT, kOffsetChars, 0);
    LayOutForModel(hPage, pContext);
    CentrePicture(hPage);
    ShowValues(hPage, pContext);
}

void DuplexChanged(HWND hPage, PrinterContext* pContext)
{
    pContext->jobSettings.dm.dmDuplex = DuplexModeOf(&pContext->jobSettings);
    Rules(hPage, pContext);
    Redraw(hPage, IDC_DUP_PICTURE);
    Changed(hPage);
}

// The duplex unit and ZP 1200 exclude each other: OK goes to 600 dpi.
BOOL ConfirmUnitOverZp1200(HWND hPage, PrinterContext* pContext)
{
    if (PageMessageBox(hPage, pContext, IDS_DUPLEX_ZP1200_TEXT, IDS_DUPLEX_SETTING_TITLE,
                       MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return FALSE;
    CheckRadioRange(hPage, IDC_PQ_ZP1200, IDC_PQ_300, IDC_PQ_600);
    wchar_t szText[64];
    PlainItemText(hPage, IDC_PQ_600, szText, 64);
    SetDlgItemTextW(hPage, IDC_PQ_CAPTION, szText);
    pContext->jobSettings.dm.dmPrintQuality = 600;
    return TRUE;
}

void OnDuplex(HWND hPage, PrinterContext* pContext)
{
    JobSettings* pJS = &pContext->jobSettings;
    WORD& wFlags = pJS->priv.wDuplexFlags;
    BOOL bChecked = IsDlgButtonChecked(hPage, IDC_DUP_DUPLEX) == BST_CHECKED;
    if (bChecked && pJS->dm.dmPrintQuality == 1200 && (wFlags & DUPLEX_UNIT) &&
        !ConfirmUnitOverZp1200(hPage, pContext)) {
        // Duplex stays off. Manual duplex is chosen instead only where the
        // family print processor can do it; without it the unit stays
        // chosen, so that ticking Duplex again asks again.
        CheckDlgButton(hPage, IDC_DUP_DUPLEX, BST_UNCHECKED);
        if (pContext->bOwnPrintProcessor)
            wFlags &= WORD(~DUPLEX_UNIT);
        CheckRadioRange(hPage, IDC_DUP_UNIT, IDC_DUP_MANUAL, (wFlags & DUPLEX_UNIT) ? IDC_DUP_UNIT : IDC_DUP_MANUAL);
        Rules(hPage, pContext);
        return;
    }
    wFlags = bChecked ? WORD(wFlags | DUPLEX_ON) : WORD(wFlags & ~DUPLEX_ON);
    AdvancedManualFeedRequest(hPage, pContext);
    DuplexChanged(hPage, pContext);
}

void OnUnit(HWND hPage, PrinterContext* pContext)
{
    JobSettings* pJS = &pContext->jobSettings;
    if (pJS->dm.dmPrintQuality == 1200 && IsOn(pContext) && !ConfirmUnitOverZp1200(hPage, pContext)) {
        CheckRadioRange(hPage, IDC_DUP_UNIT, IDC_DUP_MANUAL,
                        (pJS->priv.wDuplexFlags & DUPLEX_UNIT) ? IDC_DUP_UNIT : IDC_DUP_MANUAL);
        return;
    }
    pJS->priv.wDuplexFlags |= DUPLEX_UNIT;
    Changed(hPage);
}

void OnOffsetEdit(HWND hPage, PrinterContext* pContext)
{
    if (pContext->pages.advanced.bSyncingOffset)
        return;
    // An empty edit, or one holding only the sign, waits for the user's
    // number; Apply refuses it.
    wchar_t szText[kOffsetChars + 1] = L"";
    GetDlgItemTextW(hPage, IDC_DUP_OFFSET, szText, kOffsetChars + 1);
    const wchar_t* p = szText;
    while (*p == L' ')
        ++p;
    if (!*p || (p[0] == L'-' && !p[1]))
        return;
    pContext->pages.advanced.bSyncingOffset = TRUE;
    TakeOffset(hPage, pContext);
    pContext->pages.advanced.bSyncingOffset = FALSE;
    Changed(hPage);
}

// A unit change takes the typed value along, converted; an invalid value
// keeps the old unit.
void OnUnitRadio(HWND hPage, PrinterContext* pContext, BOOL bToInches)
{
    BYTE& bFlags = pContext->jobSettings.priv.bBindingFlags;
    BOOL bInches = InInches(pContext);
    if (bToInches == bInches)
        return;
    int iSteps = 0;
    if (!ReadOffset(hPage, bInches, &iSteps)) {
        OffsetError(hPage, pContext);
        CheckRadioRange(hPage, IDC_DUP_MM, IDC_DUP_INCH, bInches ? IDC_DUP_INCH : IDC_DUP_MM);
        return;
    }
    int16_t& sStored = pContext->jobSettings.priv.sBindingOffset;
    sStored = BindingOffsetToStore(iSteps, bInches, sStored);
    bFlags = bToInches ? BYTE(bFlags | BINDING_IN_INCHES) : BYTE(bFlags & ~BINDING_IN_INCHES);
    CheckRadioRange(hPage, IDC_DUP_MM, IDC_DUP_INCH, bToInches ? IDC_DUP_INCH : IDC_DUP_MM);
    ShowOffset(hPage, pContext);
    Changed(hPage);
}

BOOL Command(HWND hPage, PrinterContext* pContext, int idControl, UINT uNotify, HWND)
{
    if (idControl < IDC_DUP_FRAME || idControl > IDC_DUP_RANGE_CLOSE)
        return FALSE;
    if (idControl == IDC_DUP_OFFSET) {
        if (uNotify == EN_CHANGE)
            OnOffsetEdit(hPage, pContext);
        return TRUE;
    }
    if (uNotify != BN_CLICKED)
        return TRUE;
    PrivateJobSettings* pPriv = &pContext->jobSettings.priv;
    switch (idControl) {
    case IDC_DUP_DUPLEX:
        OnDuplex(hPage, pContext);
        break;
    case IDC_DUP_UNIT:
        OnUnit(hPage, pContext);
        break;
    case IDC_DUP_MANUAL:
        pPriv->wDuplexFlags &= WORD(~DUPLEX_UNIT);
        Changed(hPage);
        break;
    case IDC_DUP_BINDING:
        if (IsDlgButtonChecked(hPage, IDC_DUP_BINDING) == BST_CHECKED)
            pPriv->bBindingFlags |= BINDING_OFFSET_ON;
        else
            pPriv->bBindingFlags &= BYTE(~BINDING_OFFSET_ON);
        Rules(hPage, pContext);
        Changed(hPage);
        break;
    case IDC_DUP_MM:
    case IDC_DUP_INCH:
        OnUnitRadio(hPage, pContext, idControl == IDC_DUP_INCH);
        break;
    default:
        if (idControl >= IDC_DUP_TYPE_FIRST && idControl <= IDC_DUP_TYPE_LAST) {
            pPriv->wDuplexFlags =
                WORD((pPriv->wDuplexFlags & ~DUPLEX_BINDING_MASK) | (idControl - IDC_DUP_TYPE_FIRST));
            DuplexChanged(hPage, pContext);
        }
        break;
    }
    return TRUE;
}

void Default(HWND hPage, PrinterContext* pContext)
{
    PrivateJobSettings* pPriv = &pContext->jobSettings.priv;
    // Bits 10-15 are not the panel's.
    WORD wFlags = WORD(pPriv->wDuplexFlags & 0xFC00);
    if ((pPriv->wInstalledOptions & INSTALLED_DUPLEX_UNIT) || IsDuplexUnitModel(pPriv))
        wFlags |= DUPLEX_UNIT;
    pPriv->wDuplexFlags = wFlags;
    pPriv->bBindingFlags &= BYTE(~BINDING_OFFSET_ON);
    pPriv->sBindingOffset = 0;
    ShowValues(hPage, pContext);
    Redraw(hPage, IDC_DUP_PICTURE);
}

}  // namespace

void ApplyBindingOffset(HWND hPage, PrinterContext* pContext)
{
    if (pContext->jobSettings.priv.bBindingFlags & BINDING_OFFSET_ON)
        TakeOffset(hPage, pContext);
}

const AdvancedPanelFns g_duplexPanel = {Init, ShowValues, Rules, Command, Default, NoPanelScroll, NoPanelInit,
                                           NoPanelMouse};

// The "Check Setting" dialog: what the job will print with, read from the
// context's working job settings.
#include "pages/check_setting.h"

#include "controls/preview.h"
#include "pages/basic_page.h"
#include "pages/page_text.h"
#include "ppd/lookups.h"
#include "res/dialog_ids.h"
#include "res/resource.h"
#include "settings/job_settings.h"

namespace {

// Size in wide characters, terminator included, of each buffer that holds a single label, value or
// format string.
const int kTextChars = 128;
// Size in wide characters of the whole dialog text allocated in WM_INITDIALOG; Put stops at one
// less than this, so a longer text is cut, never overrun.
const int kDialogTextChars = 4096;
// Dialog units of the tab stop between labels and values.
const int kValueTabStop = 120;
// Indent of a line that belongs to the one before it.
const wchar_t kSecondLevelIndent[] = L"     ";

// Models whose job names a first-page and an other-pages source.
struct CodeRange {
    BYTE bFirst;
    BYTE bLast;
};
// Bounds are inclusive on both ends (NamesSources uses >= and <=): model code 84 matches {83, 84},
// 85 matches no range, and 100 matches {96, 107}.
const CodeRange kSourceModels[] = {{64, 71}, {83, 84}, {88, 90}, {96, 107}, {224, 255}};

// Source names by bin code.
struct SourceName {
    int16_t sBin;
    WORD wStringId;
};
// Searched by SourceNameId before the tower and tray-id ranges, so a bin code listed here always
// takes this table's string.
const SourceName kSourceNames[] = {
    {DMBIN_AUTO, IDS_SOURCE_AUTO_SELECT}, {DMBIN_UPPER, IDS_SOURCE_TRAY1}, {DMBIN_LOWER, IDS_SOURCE_TRAY2},
    {BIN_TRAY3, IDS_SOURCE_TRAY3},        {BIN_TRAY4, IDS_SOURCE_TRAY4},   {BIN_MPTRAY, IDS_SOURCE_MP_TRAY},
    {DMBIN_MANUAL, IDS_OPT_MANUAL},
};
// Count of consecutive bin codes from BIN_TOWER1 that SourceNameId maps onto consecutive string
// ids from IDS_SOURCE_TOWER1: BIN_TOWER1 + 2 gives IDS_SOURCE_TOWER1 + 2, while BIN_TOWER1 + 7 is
// out of range.
const int kTowerSources = 7;
// The same rule for BIN_TRAYID1 and IDS_SOURCE_TRAY_ID1, covering four codes.
const int kTrayIdSources = 4;

// Posters by the (negative) number of sheets: the side of the square.
struct PosterSide {
    int16_t sMultiplePage;
    int iSide;
};
// A job value of -9 gives side 3, so the poster format is filled with {3, 3}; a negative value not
// listed here falls back to side 1 in PutMultiplePage.
const PosterSide kPosterSides[] = {{-25, 5}, {-16, 4}, {-9, 3}, {-4, 2}};

// ResolutionNameId maps 1200 and 300 to their own labels; every other value, including zero, gets
// the 600 label.
const int kResolutionFine = 1200;
const int kResolutionLow = 300;

// Appends text into a caller's buffer: iUsed counts characters written and stays below cch, and
// the buffer is terminated after every Put, so it is a valid string at any point.
struct TextBuilder {
    const PrinterContext* pContext;
    wchar_t* psz;
    int cch;
    int iUsed;
};

// Copies until the source ends or only the terminator's slot is left; the rest is dropped. With
// cch 5 and iUsed 3, "abc" writes only 'a', leaving iUsed 4. Needs cch of at least 1, which
// BuildCheckSettingText checks.
void Put(TextBuilder* pText, const wchar_t* psz)
{
    for (; *psz && pText->iUsed < pText->cch - 1; ++psz)
        pText->psz[pText->iUsed++] = *psz;
    pText->psz[pText->iUsed] = 0;
}

// A string of the resource module, cleaned for the list.
void CleanString(const PrinterContext* pContext, UINT uId, wchar_t* pszOut, int cchOut)
{
    // An id of 0 skips loading, and a failed load also yields an empty string; either way the
    // result still passes through CleanLabelText.
    if (!uId || !LoadPageString(pContext, uId, pszOut, cchOut))
        pszOut[0] = 0;
    CleanLabelText(pszOut);
}

// "label<TAB>": a first-level label, or one indented under the line before.
void PutLabel(TextBuilder* pText, UINT uLabel)
{
    wchar_t sz[kTextChars];
    CleanString(pText->pContext, uLabel, sz, kTextChars);
    Put(pText, sz);
    Put(pText, L"\t");
}

// "value<CR><LF>", and the indent when a second-level line follows.
void PutValue(TextBuilder* pText, const wchar_t* pszValue, BOOL bSecondLevelFollows = FALSE)
{
    Put(pText, pszValue);
    Put(pText, L"\r\n");
    if (bSecondLevelFollows)
        Put(pText, kSecondLevelIndent);
}

// The value is a resource string, cleaned as labels are.
void PutStringValue(TextBuilder* pText, UINT uValue, BOOL bSecondLevelFollows = FALSE)
{
    wchar_t sz[kTextChars];
    CleanString(pText->pContext, uValue, sz, kTextChars);
    PutValue(pText, sz, bSecondLevelFollows);
}

// A value from a format of the string table filled with numbers.
void PutNumbersValue(TextBuilder* pText, UINT uFormat, const int* pNumbers, int cNumbers,
                     BOOL bSecondLevelFollows = FALSE)
{
    wchar_t szFormat[kTextChars], sz[kTextChars];
    // A format that fails to load becomes empty rather than staying uninitialised before it
    // reaches FormatNumbersText.
    if (!LoadPageString(pText->pContext, uFormat, szFormat, kTextChars))
        szFormat[0] = 0;
    FormatNumbersText(szFormat, pNumbers, cNumbers, sz, kTextChars);
    CleanLabelText(sz);
    PutValue(pText, sz, bSecondLevelFollows);
}

// The long name of a paper code ("undefined" for a code without one).
void PutPaperValue(TextBuilder* pText, int iPaperCode)
{
    // PaperCodeStringId gives 0 for a code without a name, which selects IDS_UNDEFINED.
    UINT uId = PaperCodeStringId(iPaperCode);
    PutStringValue(pText, uId ? uId : IDS_UNDEFINED);
}

// Free and fit scaling are tested first, so they win over sMultiplePage; each prints the N-up
// format with 1 and then an indented second line. Otherwise a value of zero or more is an N-up
// count and a negative one a poster.
void PutMultiplePage(TextBuilder* pText, const PrivateJobSettings* pPriv)
{
    PutLabel(pText, IDS_CHECK_MULTIPLE_PAGE);
    const int iOne = 1;
    if (pPriv->bScalingMode == SCALING_FREE) {
        // TRUE makes PutValue add the indent, so the scaling line that follows shows as belonging
        // to this one.
        PutNumbersValue(pText, IDS_MULTIPAGE_NUP_FORMAT, &iOne, 1, TRUE);
        PutLabel(pText, IDS_SCALING);
        const int iPercent = pPriv->wScalePercent;
        PutNumbersValue(pText, IDS_CHECK_PERCENT_FORMAT, &iPercent, 1);
    } else if (pPriv->bScalingMode == SCALING_FIT) {
        PutNumbersValue(pText, IDS_MULTIPAGE_NUP_FORMAT, &iOne, 1, TRUE);
        PutLabel(pText, IDS_CHECK_FIT_TO_PAPER);
        PutPaperValue(pText, pPriv->sOutputPaper);
    } else if (pPriv->sMultiplePage >= 0) {
        const int iPages = pPriv->sMultiplePage;
        PutNumbersValue(pText, IDS_MULTIPAGE_NUP_FORMAT, &iPages, 1);
    } else {
        // Stays 1 when the negative value is not in kPosterSides.
        int iSide = 1;
        for (const PosterSide& poster : kPosterSides)
            if (poster.sMultiplePage == pPriv->sMultiplePage)
                iSide = poster.iSide;
        // A poster is square, so the side fills both numbers of the format.
        const int aSides[2] = {iSide, iSide};
        PutNumbersValue(pText, IDS_MULTIPAGE_POSTER_FORMAT, aSides, 2);
    }
}

// The media type's name: the option of the job's value, else the
// description's default option, else "Plain Paper".
UINT MediaNameId(const PrinterContext* pContext)
{
    const PrinterDescription* pDesc = pContext->pDescription;
    // With no description or no media type feature, the name is always Plain Paper.
    const UiFeature* pMedia = pDesc ? PredefinedFeature(pDesc, PREDEF_MEDIATYPE) : nullptr;
    if (!pMedia)
        return IDS_MEDIA_PLAIN;
    // Options are chained through pNext, which BpdOption resolves. An option matches when its
    // invocation begins with an integer equal to sMediaType; a match without a display string does
    // not stop the search, so later options are still tried.
    for (const UiOption* pOption = FeatureOptions(pDesc, pMedia); pOption; pOption = BpdOption(pDesc, pOption->pNext)) {
        const char* pszValue = BpdStr(pDesc, pOption->pInvocation);
        const char* pszKeyword = BpdStr(pDesc, pOption->pKeyword);
        long lValue = 0;
        if (pszValue && pszKeyword && ParseLeadingInt(pszValue, &lValue) &&
            lValue == pContext->jobSettings.priv.sMediaType)
            if (UINT uId = OptionDisplayStringId(pszKeyword))
                return uId;
    }
    // No option matched: the feature's default option is named instead, and Plain Paper is used
    // when it also has no display string.
    const UiOption* pDefault = OptionAt(pDesc, pMedia, int(pMedia->uDefault));
    const char* pszKeyword = pDefault ? BpdStr(pDesc, pDefault->pKeyword) : nullptr;
    UINT uId = pszKeyword ? OptionDisplayStringId(pszKeyword) : 0;
    return uId ? uId : IDS_MEDIA_PLAIN;
}

BOOL NamesSources(BYTE bModelCode)
{
    for (const CodeRange& r : kSourceModels)
        if (bModelCode >= r.bFirst && bModelCode <= r.bLast)
            return TRUE;
    return FALSE;
}

// Tried in order: automatic on the other pages, then the table, the tower range and the tray-id
// range; 0 is returned for any other bin, and CleanString turns 0 into an empty value.
UINT SourceNameId(int iBin, BOOL bOtherPages)
{
    // Only for the other pages; on the first page DMBIN_AUTO reaches the table and reads as
    // automatic selection.
    if (iBin == DMBIN_AUTO && bOtherPages)
        return IDS_SOURCE_SAME_AS_FIRST;
    for (const SourceName& name : kSourceNames)
        if (name.sBin == iBin)
            return name.wStringId;
    if (iBin >= BIN_TOWER1 && iBin < BIN_TOWER1 + kTowerSources)
        return UINT(IDS_SOURCE_TOWER1 + (iBin - BIN_TOWER1));
    if (iBin >= BIN_TRAYID1 && iBin < BIN_TRAYID1 + kTrayIdSources)
        return UINT(IDS_SOURCE_TRAY_ID1 + (iBin - BIN_TRAYID1));
    return 0;
}

UINT ResolutionNameId(int iQuality)
{
    if (iQuality == kResolutionFine)
        return IDS_CHECK_RES_1200;
    return iQuality == kResolutionLow ? IDS_CHECK_RES_300 : IDS_CHECK_RES_600;
}

// --- the dialog ------------------------------------------------------------------

// Centred over the owner's top-level window, its top at two fifths of the
// free height, kept on the owner's monitor.
void PlaceDialog(HWND hDlg)
{
    HWND hOwner = GetWindow(hDlg, GW_OWNER);
    HWND hTop = hOwner ? GetAncestor(hOwner, GA_ROOT) : nullptr;
    RECT rcTop, rcDlg;
    // Without an owner or its window rectangles, the dialog keeps the position its template gives
    // it.
    if (!hTop || !GetWindowRect(hTop, &rcTop) || !GetWindowRect(hDlg, &rcDlg))
        return;
    int cx = rcDlg.right - rcDlg.left, cy = rcDlg.bottom - rcDlg.top;
    // A 1000-wide owner at left 100 and a 400-wide dialog give x = 100 + 300 = 400; an 800-high
    // owner at top 50 and a 300-high dialog give y = 50 + 500 * 2 / 5 = 250.
    int x = rcTop.left + (rcTop.right - rcTop.left - cx) / 2;
    int y = rcTop.top + (rcTop.bottom - rcTop.top - cy) * 2 / 5;
    POINT pt = {x, y};
    KeepOnMonitor(hTop, cx, cy, &pt);
    SetWindowPos(hDlg, nullptr, pt.x, pt.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// WM_INITDIALOG's lParam is the context that RunCheckSettingDialog passes to DialogBoxParamW.
INT_PTR CALLBACK CheckSettingProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    case WM_INITDIALOG: {
        const PrinterContext* pContext = reinterpret_cast<const PrinterContext*>(lParam);
        PlaceDialog(hDlg);
        wchar_t szCaption[kTextChars];
        GetWindowTextW(hDlg, szCaption, kTextChars);
        // The template's caption passes through the same cleaning as the labels and values.
        CleanLabelText(szCaption);
        SetWindowTextW(hDlg, szCaption);
        HWND hEdit = GetDlgItem(hDlg, IDC_CHECK_TEXT);
        // A limit of 0 raises the edit's limit to its maximum, so the default limit cannot cut a
        // long text.
        SendMessageW(hEdit, EM_LIMITTEXT, 0, 0);
        int iTabStop = kValueTabStop;
        // One tab stop, in dialog units, so every value starts in the same column.
        SendMessageW(hEdit, EM_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&iTabStop));
        wchar_t* pszText = static_cast<wchar_t*>(
            pContext ? HeapAlloc(pContext->hHeap, 0, kDialogTextChars * sizeof(wchar_t)) : nullptr);
        if (!pszText) {
            EndDialog(hDlg, IDCANCEL);
            return TRUE;
        }
        BuildCheckSettingText(pContext, pszText, kDialogTextChars);
        SetWindowTextW(hEdit, pszText);
        // The edit keeps its own copy of the text once SetWindowTextW returns, so the buffer is
        // freed at once.
        HeapFree(pContext->hHeap, 0, pszText);
        // The focus on OK: in the edit the whole text would be selected.
        SetFocus(GetDlgItem(hDlg, IDOK));
        // FALSE because focus was set explicitly; TRUE would let the system give focus to the
        // first control.
        return FALSE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            EndDialog(hDlg, LOWORD(wParam));
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

}  // namespace

// Returns 0 without writing when there is no buffer or it has no room. Lines come in a fixed
// order, paper through quick print setup, and the paper source lines appear only for models in
// kSourceModels.
int BuildCheckSettingText(const PrinterContext* pContext, wchar_t* pszOut, int cchOut)
{
    if (!pszOut || cchOut <= 0)
        return 0;
    pszOut[0] = 0;
    TextBuilder text = {pContext, pszOut, cchOut, 0};
    // Reads the context's working job settings; nothing here writes to them.
    const JobSettings* pJS = &pContext->jobSettings;
    const PrivateJobSettings* pPriv = &pJS->priv;

    PutLabel(&text, IDS_CHECK_PAPER_SIZE);
    PutPaperValue(&text, pJS->dm.dmPaperSize);
    PutMultiplePage(&text, pPriv);
    PutLabel(&text, IDS_CHECK_ORIENTATION);
    PutStringValue(&text, pJS->dm.dmOrientation == DMORIENT_LANDSCAPE ? IDS_CHECK_LANDSCAPE : IDS_CHECK_PORTRAIT);
    PutLabel(&text, IDS_CHECK_COPIES);
    const int iCopies = pJS->dm.dmCopies;
    PutNumbersValue(&text, IDS_CHECK_NUMBER_FORMAT, &iCopies, 1);
    PutLabel(&text, IDS_CHECK_COLLATE);
    PutStringValue(&text, pJS->dm.dmCollate == DMCOLLATE_TRUE ? IDS_CHECK_ON : IDS_CHECK_OFF);
    PutLabel(&text, IDS_CHECK_MEDIA_TYPE);
    PutStringValue(&text, MediaNameId(pContext));
    if (NamesSources(pPriv->bModelCode)) {
        PutLabel(&text, IDS_CHECK_PAPER_SOURCE);
        // An empty value ends the Paper Source line and starts the indent, so the first-page and
        // other-pages lines both sit under it.
        PutValue(&text, L"", TRUE);
        PutLabel(&text, IDS_CHECK_FIRST_PAGE);
        PutStringValue(&text, SourceNameId(pPriv->sFirstPageSource, FALSE), TRUE);
        PutLabel(&text, IDS_CHECK_OTHER_PAGES);
        PutStringValue(&text, SourceNameId(pPriv->sOtherPagesSource, TRUE));
    }
    PutLabel(&text, IDS_CHECK_RESOLUTION);
    PutStringValue(&text, ResolutionNameId(pJS->dm.dmPrintQuality));
    PutLabel(&text, IDS_CHECK_TONER_SAVE);
    PutStringValue(&text, pPriv->sTonerSave ? IDS_CHECK_ON : IDS_CHECK_OFF);
    PutLabel(&text, IDS_FUNC_QUICK_PRINT_SETUP);
    PutStringValue(&text, pPriv->bQuickPrintSetup ? IDS_CHECK_ON : IDS_CHECK_OFF);
    // At most cchOut - 1, because Put always keeps room for the terminator.
    return text.iUsed;
}

INT_PTR RunCheckSettingDialog(HWND hOwner, PrinterContext* pContext)
{
    // -1 for an invalid context without creating a window. DialogBoxParamW itself also returns -1
    // when the dialog cannot be created; otherwise it returns the id passed to EndDialog.
    if (!IsValidContext(pContext))
        return -1;
    return DialogBoxParamW(pContext->hResModule, MAKEINTRESOURCEW(IDD_CHECK_SETTING), hOwner, CheckSettingProc,
                           reinterpret_cast<LPARAM>(pContext));
}

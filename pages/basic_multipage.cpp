// The Basic page's multiple-page list (pages on one sheet, posters over
// several sheets) and the border line drawn around each page.
#include "pages/basic_page_parts.h"

#include "core/util.h"
#include "pages/advanced_link.h"
#include "pages/page_controls.h"
#include "ppd/lookups.h"
#include "res/dialog_ids.h"
#include "res/resource.h"
#include "settings/job_settings.h"

#include <cwchar>

namespace {

// Border lines: the entries in list order and the value each stores.
const DisplayEntry kBorderLines[] = {{IDS_BORDER_SOLID, 1}, {IDS_BORDER_DASHED, 2}, {IDS_BORDER_NONE, 0}};
// The highest border-line value stored; a larger stored value is treated as invalid by both the
// fill and the selection handler below.
const BYTE kBorderLineMax = 2;

// The multiple-page values: the sheet host's list, or the description's
// MultiplePage options (each keyword read as a number) when the host has
// none. The first value is the single-page option.
DWORD MultiplePageValues(const PrinterContext* pContext, LONG* plValues, DWORD cMax)
{
    // Host values are copied as they are, at most cMax of them, and the description is then not
    // read at all.
    const SheetOptionLists* pLists = &pContext->sheet.lists;
    DWORD n = 0;
    if (pLists->pMultiplePageValues && pLists->lMultiplePageCount > 0) {
        for (LONG i = 0; i < pLists->lMultiplePageCount && n < cMax; ++i)
            plValues[n++] = pLists->pMultiplePageValues[i];
        return n;
    }
    const PrinterDescription* pDesc = pContext->pDescription;
    const UiFeature* pFeature = pDesc ? PredefinedFeature(pDesc, PREDEF_MULTIPLEPAGE) : nullptr;
    // Options with no keyword are skipped, while a keyword with no leading number still adds a
    // value of 0, so the count can differ from the number of options.
    for (const UiOption* pOption = FeatureOptions(pDesc, pFeature); pOption && n < cMax;
         pOption = BpdOption(pDesc, pOption->pNext)) {
        long lValue = 0;
        const char* pszKeyword = BpdStr(pDesc, pOption->pKeyword);
        if (!pszKeyword)
            continue;
        if (!ParseLeadingInt(pszKeyword, &lValue))
            lValue = 0;
        plValues[n++] = lValue;
    }
    return n;
}

// dwItem holds either a page count or, with pages 0, a poster sheet count; a poster of 4 sheets
// stores lPosterTiles -4 and sMultiplePage -4, so a negative sMultiplePage marks a poster.
void StoreMultiplePage(JobSettings* pJS, DWORD dwItem)
{
    int iPages = MPITEM_PAGES(dwItem);
    if (iPages) {
        pJS->priv.renderBlock.lPosterTiles = 1;
        pJS->priv.sMultiplePage = int16_t(iPages);
    } else {
        int iSheets = MPITEM_SHEETS(dwItem);
        pJS->priv.renderBlock.lPosterTiles = -iSheets;
        pJS->priv.sMultiplePage = int16_t(-iSheets);
        pJS->dm.dmScale = 100;  // a poster is never scaled
    }
}

}  // namespace

// --- multiple pages and border line ----------------------------------------

// Sizes a drop list for cRows rows below its selection field.
void SizeDropList(HWND hCombo, int cRows)
{
    RECT rc;
    if (!GetWindowRect(hCombo, &rc))
        return;
    LRESULT lItem = SendMessageW(hCombo, CB_GETITEMHEIGHT, 0, 0);
    LRESULT lField = SendMessageW(hCombo, CB_GETITEMHEIGHT, WPARAM(-1), 0);
    if (lItem <= 0 || lField <= 0)
        return;
    // Height covers cRows entries plus one pixel each, the selection field and a border pixel; 8
    // rows of 16-pixel entries under a 20-pixel field give 8*17+20+1 = 157. The width is kept from
    // the window rectangle.
    int cy = cRows * int(lItem + 1) + int(lField) + 1;
    SetWindowPos(hCombo, nullptr, 0, 0, rc.right - rc.left, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void FillMultiplePageList(HWND hDlg, PrinterContext* pContext)
{
    HWND hList = Item(hDlg, IDC_BASIC_MULTIPAGE);
    SendMessageW(hList, CB_RESETCONTENT, 0, 0);
    JobSettings* pJS = &pContext->jobSettings;
    BOOL bOwn = pContext->bOwnPrintProcessor;

    wchar_t szText[128];
    if (LoadPageString(pContext, IDS_MULTIPAGE_NORMAL, szText, 128))
        ComboAdd(hList, szText, MPITEM_NORMAL(pJS->dm.dmScale));

    LONG alValues[64];
    DWORD cValues = MultiplePageValues(pContext, alValues, 64);
    wchar_t szNup[100], szPoster[100];
    BOOL bNup = LoadPageString(pContext, IDS_MULTIPAGE_NUP_FORMAT, szNup, 100);
    BOOL bPoster = LoadPageString(pContext, IDS_MULTIPAGE_POSTER_FORMAT, szPoster, 100);
    int cPositive = 1;  // the single-page option
    int cOther = 0;
    // Index 0 is skipped because the normal entry added above already stands for the single-page
    // option; positive values become N-up entries and the rest become poster entries.
    for (DWORD i = 1; i < cValues; ++i) {
        LONG lValue = alValues[i];
        if (lValue > 0) {
            // Counted before the skip checks, so the row count follows the values read rather than
            // the entries actually added.
            ++cPositive;
            if (lValue > 0xFF || !bNup)
                continue;  // more pages than the entry's value holds
            const int iPages = int(lValue);
            FormatResourceText(U16(szNup), &iPages, 1, nullptr, 0, U16(szText), 128);
            ComboAdd(hList, szText, MPITEM_NUP(lValue));
        } else {
            ++cOther;
            // Posters are printed by the family print processor only; a
            // sheet count that is not a square of 2-6 has no entry.
            int iSide = PosterSide(int(-lValue));
            if (!bOwn || !iSide || !bPoster)
                continue;
            const int aiSides[2] = {iSide, iSide};
            FormatResourceText(U16(szPoster), aiSides, 2, nullptr, 0, U16(szText), 128);
            ComboAdd(hList, szText, MPITEM_POSTER(-lValue));
        }
    }
    // Poster values add rows only with the family print processor, since only then can they have
    // entries; the 4 extra rows come on top of those values.
    SizeDropList(hList, cPositive + (bOwn ? cOther : 0) + 4);

    // Without the family print processor no poster entry exists, so a stored poster falls back to
    // one page per sheet.
    if (!bOwn && pJS->priv.sMultiplePage <= 0) {
        pJS->priv.sMultiplePage = 1;
        pJS->priv.renderBlock.lPosterTiles = 1;
    }
    int iSelect = 0;
    LRESULT cItems = SendMessageW(hList, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < cItems; ++i) {
        DWORD dwItem = DWORD(SendMessageW(hList, CB_GETITEMDATA, i, 0));
        // A page layout matches on its page count; a poster matches on its sheet count, and only
        // entries with 0 pages qualify. When nothing matches, index 0 is selected.
        if ((pJS->priv.sMultiplePage > 0 && MPITEM_PAGES(dwItem) == pJS->priv.sMultiplePage) ||
            (pJS->priv.sMultiplePage <= 0 && pJS->priv.renderBlock.lPosterTiles < 0 &&
             MPITEM_SHEETS(dwItem) == -pJS->priv.renderBlock.lPosterTiles && MPITEM_PAGES(dwItem) == 0)) {
            iSelect = int(i);
            break;
        }
    }
    SendMessageW(hList, CB_SETCURSEL, iSelect, 0);
}

void FillBorderList(HWND hDlg, PrinterContext* pContext)
{
    HWND hList = Item(hDlg, IDC_BASIC_BORDER);
    SendMessageW(hList, CB_RESETCONTENT, 0, 0);
    for (const DisplayEntry& entry : kBorderLines) {
        wchar_t szText[64];
        if (LoadPageString(pContext, entry.wStringId, szText, 64))
            ComboAdd(hList, szText, entry.sValue);
    }
    BYTE& bBorder = pContext->jobSettings.priv.renderBlock.bBorderLine;
    // An out-of-range stored value is reset to 1 before selecting, so the list never shows an
    // empty selection for it.
    if (bBorder > kBorderLineMax)
        bBorder = 1;
    ComboSelectData(hList, bBorder);
    // Four rows for the three entries.
    SizeDropList(hList, 4);
}

// The border-line entries are as tall as the multiple-page list's field.
int BorderItemHeight(HWND hDlg)
{
    RECT rc;
    HWND hList = Item(hDlg, IDC_BASIC_MULTIPAGE);
    if (!hList || !GetWindowRect(hList, &rc))
        return 0;
    // The multiple-page list's window height less 6 pixels; a 26-pixel window gives 20, and a
    // window 6 pixels tall or less gives 0.
    int cy = rc.bottom - rc.top - 6;
    return cy > 0 ? cy : 0;
}

void OnMultiplePage(HWND hDlg, PrinterContext* pContext)
{
    JobSettings* pJS = &pContext->jobSettings;
    PrivateJobSettings* pPriv = &pJS->priv;
    HWND hList = Item(hDlg, IDC_BASIC_MULTIPAGE);
    int iEntry = int(SendMessageW(hList, CB_GETCURSEL, 0, 0));
    // With no selection, the first entry is selected and stored.
    if (iEntry < 0) {
        iEntry = 0;
        SendMessageW(hList, CB_SETCURSEL, 0, 0);
    }
    // Choosing anything but the first entry while scaling is on needs the user's consent; Cancel
    // puts the list back on the first entry and changes no setting.
    if (pPriv->bScalingMode != SCALING_OFF && iEntry != 0) {
        wchar_t szTitle[128], szText[512];
        LoadPageString(pContext, IDS_MULTIPAGE_SETTING_TITLE, szTitle, 128);
        LoadPageString(pContext, IDS_MULTIPAGE_SETTING_TEXT, szText, 512);
        if (MessageBoxW(hDlg, szText, szTitle, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) {
            SendMessageW(hList, CB_SETCURSEL, 0, 0);
            return;
        }
        // Multiple pages print unscaled: a paper printed only fit to another
        // gives way to that other paper.
        if (pPriv->bScalingMode == SCALING_FIT && IsScaledOnlyPaper(pPriv->sDocumentPaper)) {
            pJS->dm.dmPaperSize = pPriv->sOutputPaper;
            pPriv->sDocumentPaper = pPriv->sOutputPaper;
            SelectJobPaper(hDlg, pContext);
            PostSelChange(hDlg, IDC_BASIC_PAPER);
        }
        // Scaling is switched off both here and on the Advanced page, whose Scaling Off button
        // receives a posted click so that its handler runs as well.
        pPriv->bScalingMode = SCALING_OFF;
        pPriv->wScalePercent = 100;
        pJS->dm.dmScale = 100;
        SetDlgItemTextW(hDlg, IDC_BASIC_SCALING_TEXT, L"");
        SetDlgItemTextW(hDlg, IDC_BASIC_OUTPUT_TEXT, L"");
        AdvancedSetDocumentSizeLabel(pContext);
        AdvancedCheckScaling(pContext, IDC_PGS_SCALING_OFF);
        AdvancedPostCommand(pContext, IDC_PGS_SCALING_OFF, BN_CLICKED);
    }
    // The stored value comes from the chosen entry's item data, not from its index.
    StoreMultiplePage(pJS, DWORD(SendMessageW(hList, CB_GETITEMDATA, iEntry, 0)));
    ApplyRules(hDlg, pContext);
    AdvancedRefreshDuplexCaptions(pContext);
    Redraw(hDlg, IDC_BASIC_LAYOUT_PICTURE);
    Changed(hDlg);
}

void OnBorderLine(HWND hDlg, PrinterContext* pContext)
{
    HWND hList = Item(hDlg, IDC_BASIC_BORDER);
    LPARAM lValue = 0;
    // An unreadable or out-of-range value selects the first entry and takes its value, with 1 used
    // if that entry's value cannot be read either.
    if (!ComboSelectedData(hList, &lValue) || lValue < 0 || lValue > kBorderLineMax) {
        SendMessageW(hList, CB_SETCURSEL, 0, 0);
        lValue = 1;
        ComboSelectedData(hList, &lValue);
    }
    pContext->jobSettings.priv.renderBlock.bBorderLine = BYTE(lValue);
    Redraw(hDlg, IDC_BASIC_LAYOUT_PICTURE);
    Changed(hDlg);
}

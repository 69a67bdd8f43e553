// The Basic page's paper list and the summary texts beside it (the paper's
// long name, the scaling and the output paper), the choice of a paper with
// the dialogs it may open, and the display lists the page's lists are built
// on (kept in the context's list slots).
#include "pages/pages.h"

#include "dialogs/user_size_dialog.h"
#include "pages/advanced_link.h"
#include "pages/basic_page_parts.h"
#include "pages/page_controls.h"
#include "ppd/lookups.h"
#include "res/dialog_ids.h"
#include "res/resource.h"
#include "settings/job_settings.h"

#include <cstring>
#include <cwchar>

namespace {

// Lists used when the description lacks the feature.
const DisplayEntry kBuiltinPapers[] = {
    {IDS_PAPER_A4, DMPAPER_A4},         {IDS_PAPER_LETTER, DMPAPER_LETTER}, {IDS_PAPER_LEGAL, 5},
    {IDS_PAPER_EXECUTIVE, 7},           {IDS_PAPER_A5, 11},                 {IDS_PAPER_B5, 13},
    {IDS_PAPER_C5, 28},                 {IDS_PAPER_COM10, 20},              {IDS_PAPER_DL, 27},
    {IDS_PAPER_MONARCH, 37},            {IDS_PAPER_USER, DMPAPER_USER},
};

// The paper code of a PageSize option: the number the Paper option of the
// same keyword carries, else the code of the keyword.
int16_t PaperCodeOfPageSize(const PrinterDescription* pDesc, const UiFeature* pPaper, const char* pszKeyword)
{
    if (pPaper) {
        const UiOption* pOption =
            reinterpret_cast<const UiOption*>(FindByKeyword(pDesc, pPaper->pOptions, pszKeyword));
        long lCode = 0;
        if (pOption && OptionNumber(pDesc, pOption->pInvocation, &lCode))
            return int16_t(lCode);
    }
    return int16_t(PaperCodeOfKeyword(pszKeyword));
}

// The user-defined name in the summary label: cut one character at a time
// until it fits; a name cut to more than 8 characters ends in "...".
void SetFittedName(HWND hLabel, const char16_t* pszName)
{
    wchar_t szText[17];
    CustomNameText(pszName, szText);
    int cch = lstrlenW(szText);
    RECT rc;
    HDC hdc = GetDC(hLabel);
    if (hdc && GetClientRect(hLabel, &rc)) {
        HFONT hFont = reinterpret_cast<HFONT>(SendMessageW(hLabel, WM_GETFONT, 0, 0));
        HGDIOBJ hOld = hFont ? SelectObject(hdc, hFont) : nullptr;
        BOOL bCut = FALSE;
        SIZE size;
        while (cch > 0 && GetTextExtentPoint32W(hdc, szText, cch, &size) && size.cx > rc.right - rc.left) {
            szText[--cch] = 0;
            bCut = TRUE;
        }
        if (bCut && cch > 8) {
            for (int i = cch - 3; i < cch; ++i)
                szText[i] = L'.';
        }
        if (hOld)
            SelectObject(hdc, hOld);
    }
    if (hdc)
        ReleaseDC(hLabel, hdc);
    SetWindowTextW(hLabel, szText);
}

void AfterPaperChange(HWND hDlg, PrinterContext* pContext)
{
    pContext->jobSettings.priv.lProcessorMode = ProcessorMode(pContext);
    AdvancedSetDocumentSizeLabel(pContext);
    FillSourceLists(hDlg, pContext);
    ApplyRules(hDlg, pContext);
    Redraw(hDlg, IDC_BASIC_LAYOUT_PICTURE);
    Changed(hDlg);
}

}  // namespace

// A fresh display list in a slot: the old block goes, the new one has room
// for cEntries and the end mark. Null without memory (the slot is then empty).
DisplayEntry* NewDisplayList(PrinterContext* pContext, int iSlot, DWORD cEntries)
{
    void*& pSlot = pContext->pages.apLists[iSlot];
    if (pSlot)
        HeapFree(pContext->hHeap, 0, pSlot);
    pSlot = HeapAlloc(pContext->hHeap, HEAP_ZERO_MEMORY, (cEntries + 1) * sizeof(DisplayEntry));
    DisplayEntry* pList = static_cast<DisplayEntry*>(pSlot);
    if (pList)
        pList[0].wStringId = DISPLAY_LIST_END;
    return pList;
}

BOOL OptionNumber(const PrinterDescription* pDesc, BpdRef ref, long* plValue)
{
    const char* psz = BpdStr(pDesc, ref);
    return psz && ParseLeadingInt(psz, plValue) && *plValue >= -32768 && *plValue <= 32767;
}

// --- paper ------------------------------------------------------------------

void FillPaperList(HWND hDlg, PrinterContext* pContext)
{
    HWND hList = Item(hDlg, IDC_BASIC_PAPER);
    SendMessageW(hList, CB_RESETCONTENT, 0, 0);
    pContext->pages.basic.iUserDefinedEntry = -1;

    DWORD n = 0;
    const DisplayEntry* pList = BuildPaperItems(pContext, &n);
    if (!pList)
        return;
    for (DWORD i = 0; i < n; ++i) {
        wchar_t szText[128];
        if (!PaperEntryText(pContext, &pList[i], szText, 128))
            continue;  // a name the resource module lacks: the entry is not shown
        int iEntry = ComboAdd(hList, szText, pList[i].sValue);
        if (iEntry >= 0 && pContext->pages.basic.iUserDefinedEntry < 0 &&
            (pList[i].wStringId == IDS_PS_USER || pList[i].sValue == DMPAPER_USER))
            pContext->pages.basic.iUserDefinedEntry = iEntry;
    }
    SendMessageW(hList, CB_SETCURSEL, 0, 0);
}

void UpdateSummary(HWND hDlg, PrinterContext* pContext, int iPaperCode)
{
    const PrivateJobSettings* pPriv = &pContext->jobSettings.priv;
    wchar_t szText[128];
    if (iPaperCode == DMPAPER_USER && pPriv->szCustomName[0]) {
        SetFittedName(Item(hDlg, IDC_BASIC_PAPER_TEXT), pPriv->szCustomName);
    } else {
        PaperLongName(pContext, iPaperCode, szText, 128);
        SetDlgItemTextW(hDlg, IDC_BASIC_PAPER_TEXT, szText);
    }

    wchar_t szScaling[128] = L"";
    wchar_t szOutput[128] = L"";
    if (pPriv->bScalingMode & SCALING_FIT) {
        LoadPageString(pContext, IDS_FIT_TO, szScaling, 128);
        PaperLongName(pContext, pPriv->sOutputPaper, szOutput, 128);
    } else if (pPriv->bScalingMode & SCALING_FREE) {
        wchar_t szLabel[100];
        LoadPageString(pContext, IDS_SCALING, szLabel, 100);
        _snwprintf(szScaling, 128, L"%s %d %%", szLabel, int(pPriv->wScalePercent));
        szScaling[127] = 0;
    }
    SetDlgItemTextW(hDlg, IDC_BASIC_SCALING_TEXT, szScaling);
    SetDlgItemTextW(hDlg, IDC_BASIC_OUTPUT_TEXT, szOutput);
}

void SelectJobPaper(HWND hDlg, const PrinterContext* pContext)
{
    ComboSelectData(Item(hDlg, IDC_BASIC_PAPER), pContext->jobSettings.dm.dmPaperSize);
}

void OnPaper(HWND hDlg, PrinterContext* pContext)
{
    JobSettings* pJS = &pContext->jobSettings;
    PrivateJobSettings* pPriv = &pJS->priv;
    HWND hPaper = Item(hDlg, IDC_BASIC_PAPER);
    LPARAM lCode = 0;
    if (!ComboSelectedData(hPaper, &lCode))
        return;
    int16_t sCode = int16_t(lCode);
    int iEntry = int(SendMessageW(hPaper, CB_GETCURSEL, 0, 0));

    // Ledger, A3 and JIS B4 go out fit to another paper; the user picks it.
    if (pPriv->bScalingMode != SCALING_FIT && IsScaledOnlyPaper(sCode)) {
        if (RunFitToPaperDialog(hDlg, pContext) != IDOK) {
            SelectJobPaper(hDlg, pContext);
            return;
        }
        if (pPriv->sMultiplePage != 1) {
            SendDlgItemMessageW(hDlg, IDC_BASIC_MULTIPAGE, CB_SETCURSEL, 0, 0);
            PostSelChange(hDlg, IDC_BASIC_MULTIPAGE);
        }
        pPriv->bScalingMode = SCALING_FIT;
        if (pPriv->sOutputPaper == DMPAPER_USER)
            LeaveDuplexUnitForUserSize(pContext);
        AdvancedSelectOutputPaper(pContext);
        AdvancedCheckScaling(pContext, IDC_PGS_SCALING_FIT);
        if (CurrentPanelKind(&pContext->pages) == PANEL_PAGE_SETTING) {
            AdvancedRefreshPanel(pContext, PANEL_PAGE_SETTING);
            AdvancedSetOutputPaperLabel(pContext);
        }
    }

    UpdateSummary(hDlg, pContext, sCode);
    if (sCode != pJS->dm.dmPaperSize)
        pPriv->lProcessorMode = ProcessorMode(pContext);
    pJS->dm.dmPaperSize = sCode;
    pPriv->sDocumentPaper = sCode;

    if (iEntry >= 0 && iEntry == pContext->pages.basic.iUserDefinedEntry) {
        // The dialog edits the job's size in place; Cancel puts it back. Its
        // name may have changed the entry's text.
        const WORD wUnit = pPriv->wCustomUnit, wWidth = pPriv->wCustomWidth, wLength = pPriv->wCustomLength;
        char16_t szName[sizeof(pPriv->szCustomName) / sizeof(char16_t)];
        memcpy(szName, pPriv->szCustomName, sizeof(szName));
        if (UserSizeDialog(hDlg, pContext) != IDOK) {
            pPriv->wCustomUnit = wUnit;
            pPriv->wCustomWidth = wWidth;
            pPriv->wCustomLength = wLength;
            memcpy(pPriv->szCustomName, szName, sizeof(szName));
        }
        FillPaperList(hDlg, pContext);
        SelectJobPaper(hDlg, pContext);
        UpdateSummary(hDlg, pContext, sCode);
        SetFocus(hDlg);
        // A user-defined size goes to the standard tray, and the duplex unit
        // cannot take it.
        pPriv->sDestination = DEST_STANDARD_TRAY;
        AdvancedUserSizeChosen(pContext);
        RequestOutputPaperRefresh(pContext);
    } else {
        AdvancedRefreshPanel(pContext, PANEL_DESTINATION);
    }
    AfterPaperChange(hDlg, pContext);
}

const DisplayEntry* BuildPaperItems(PrinterContext* pContext, DWORD* pcItems)
{
    *pcItems = 0;
    const PrinterDescription* pDesc = pContext->pDescription;
    const UiFeature* pPageSize = pDesc ? PredefinedFeature(pDesc, PREDEF_PAGESIZE) : nullptr;
    const UiFeature* pPaper = pDesc ? PredefinedFeature(pDesc, PREDEF_PAPER) : nullptr;
    DWORD cOptions = pPageSize ? OptionCount(pDesc, pPageSize) : 0;
    DWORD cEntries = cOptions ? cOptions : DWORD(sizeof(kBuiltinPapers) / sizeof(kBuiltinPapers[0]));
    DisplayEntry* pList = NewDisplayList(pContext, PAGE_LIST_PAPER, cEntries);
    if (!pList)
        return nullptr;
    DWORD n = 0;
    if (cOptions) {
        for (const UiOption* pOption = FeatureOptions(pDesc, pPageSize); pOption && n < cEntries;
             pOption = BpdOption(pDesc, pOption->pNext)) {
            const char* pszKeyword = BpdStr(pDesc, pOption->pKeyword);
            if (!pszKeyword)
                continue;
            pList[n].wStringId = WORD(PageSizeDisplayStringId(pszKeyword));
            pList[n].sValue = PaperCodeOfPageSize(pDesc, pPaper, pszKeyword);
            ++n;
        }
    } else {
        for (; n < cEntries; ++n)
            pList[n] = kBuiltinPapers[n];
    }
    pList[n].wStringId = DISPLAY_LIST_END;
    *pcItems = n;
    return pList;
}

void FreePageLists(PrinterContext* pContext)
{
    if (!IsValidContext(pContext))
        return;
    for (void*& pList : pContext->pages.apLists) {
        if (pList)
            HeapFree(pContext->hHeap, 0, pList);
        pList = nullptr;
    }
}

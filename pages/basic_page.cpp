// The Basic page: paper, multiple pages and border line, orientation,
// copies and collation, media type and the paper sources of the first and
// the other pages, with the clickable layout preview and printer picture.
// It edits the context's working job settings; the sheet keeps or drops
// them on OK or Cancel.
#include "pages/pages.h"

#include "core/build_config.h"
#include "controls/controls.h"
#include "core/module.h"
#include "dialogs/user_size_dialog.h"
#include "pages/about_box.h"
#include "pages/advanced_link.h"
#include "pages/basic_page.h"
#include "pages/page_controls.h"
#include "ppd/lookups.h"
#include "res/dialog_ids.h"
#include "res/resource.h"
#include "settings/job_settings.h"

#include <commctrl.h>
#include <compstui.h>
#include <prsht.h>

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
const DisplayEntry kBuiltinMedia[] = {{IDS_BUILTIN_MEDIA_PLAIN, 1}, {IDS_BUILTIN_MEDIA_THICK, 2}};
const DisplayEntry kBuiltinTrays[] = {{IDS_BUILTIN_SOURCE_UPPER, DMBIN_UPPER},
                                      {IDS_BUILTIN_SOURCE_LOWER, DMBIN_LOWER},
                                      {IDS_BUILTIN_SOURCE_TRAY2, DMBIN_LOWER},
                                      {IDS_BUILTIN_SOURCE_CASSETTE, DMBIN_LOWER},
                                      {IDS_BUILTIN_SOURCE_TRAY2, DMBIN_LOWER}};

// Border lines: the entries in list order and the value each stores.
const DisplayEntry kBorderLines[] = {{IDS_BORDER_SOLID, 1}, {IDS_BORDER_DASHED, 2}, {IDS_BORDER_NONE, 0}};
const BYTE kBorderLineMax = 2;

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
const DWORD kPageHelpContext = 4096;

const int kCopiesMin = 1;
const int kCopiesMax = 999;
const int kCopiesChars = 3;
const int kCopiesPictureWidth = 48;  // pixels
const int kCopiesPictureHeight = 32;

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

LONG ProcessorMode(const PrinterContext* pContext)
{
    // The family print processor takes the job in its own mode.
    return pContext->bOwnPrintProcessor ? 5 : 1;
}

// Collation is the page's to offer unless copies beyond the printer's own
// need the family print processor (or the printer's copy unit).
BOOL CollateOffered(const PrinterContext* pContext)
{
    return !g_build.bDriverCopiesNeedProcessor || pContext->bOwnPrintProcessor ||
           (pContext->jobSettings.priv.bMcopMode & MCOP_PRINTER);
}

// --- rules -------------------------------------------------------------------

// Which controls the user may change, from the settings; everything needs
// the permission to change settings.
void ApplyRules(HWND hDlg, const PrinterContext* pContext)
{
    const JobSettings* pJS = &pContext->jobSettings;
    BOOL bPermission = pContext->bPermission;
    Enable(hDlg, IDC_BASIC_PAPER_LABEL, IDC_BASIC_PAPER, bPermission);
    Enable(hDlg, IDC_BASIC_MULTIPAGE_LABEL, IDC_BASIC_MULTIPAGE, bPermission && pContext->bOwnPrintProcessor);
    Enable(hDlg, IDC_BASIC_BORDER_LABEL, IDC_BASIC_BORDER, bPermission && pJS->priv.sMultiplePage > 1);
    Enable(hDlg, IDC_BASIC_ORIENTATION_LABEL, IDC_BASIC_COPIES_SPIN, bPermission);
    Enable(hDlg, IDC_BASIC_COLLATE, IDC_BASIC_COLLATE,
           bPermission && pJS->dm.dmCopies != 1 && CollateOffered(pContext));
    Enable(hDlg, IDC_BASIC_MEDIA_LABEL, IDC_BASIC_MEDIA, bPermission);
    // A user-defined paper is fed by hand from the automatic source.
    Enable(hDlg, IDC_BASIC_SOURCE_LABEL, IDC_BASIC_OTHER_PAGES,
           bPermission && pJS->dm.dmPaperSize != DMPAPER_USER);
    Enable(hDlg, IDC_PAGE_DEFAULT, IDC_PAGE_DEFAULT, bPermission);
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

// --- media and sources ---------------------------------------------------------

void FillMediaList(HWND hDlg, PrinterContext* pContext)
{
    HWND hList = Item(hDlg, IDC_BASIC_MEDIA);
    SendMessageW(hList, CB_RESETCONTENT, 0, 0);
    const PrinterDescription* pDesc = pContext->pDescription;
    const UiFeature* pMedia = pDesc ? PredefinedFeature(pDesc, PREDEF_MEDIATYPE) : nullptr;
    DWORD cOptions = pMedia ? OptionCount(pDesc, pMedia) : 0;
    DWORD cEntries = cOptions ? cOptions : DWORD(sizeof(kBuiltinMedia) / sizeof(kBuiltinMedia[0]));
    DisplayEntry* pList = NewDisplayList(pContext, PAGE_LIST_MEDIA, cEntries);
    if (!pList)
        return;
    DWORD n = 0;
    if (cOptions) {
        for (const UiOption* pOption = FeatureOptions(pDesc, pMedia); pOption && n < cEntries;
             pOption = BpdOption(pDesc, pOption->pNext)) {
            const char* pszKeyword = BpdStr(pDesc, pOption->pKeyword);
            long lValue = 0;
            OptionNumber(pDesc, pOption->pInvocation, &lValue);
            pList[n].wStringId = WORD(pszKeyword ? OptionDisplayStringId(pszKeyword) : 0);
            pList[n].sValue = int16_t(lValue);
            ++n;
        }
    } else {
        for (; n < cEntries; ++n)
            pList[n] = kBuiltinMedia[n];
    }
    pList[n].wStringId = DISPLAY_LIST_END;
    for (DWORD i = 0; i < n; ++i) {
        wchar_t szText[128];
        if (LoadPageString(pContext, pList[i].wStringId, szText, 128))
            ComboAdd(hList, szText, pList[i].sValue);
    }
    int16_t& sMedia = pContext->jobSettings.priv.sMediaType;
    sMedia = int16_t(ComboShowData(hList, sMedia));
}

// The description's default media value (0 without a MediaType feature).
int16_t DefaultMediaValue(const PrinterDescription* pDesc)
{
    const UiFeature* pMedia = pDesc ? PredefinedFeature(pDesc, PREDEF_MEDIATYPE) : nullptr;
    const UiOption* pOption = pMedia ? OptionAt(pDesc, pMedia, int(pMedia->uDefault)) : nullptr;
    long lValue = 0;
    if (pOption && OptionNumber(pDesc, pOption->pInvocation, &lValue))
        return int16_t(lValue);
    return 0;
}

void UpdateSourceDiffers(PrivateJobSettings* pPriv, int16_t sFirst);

void FillSourceLists(HWND hDlg, PrinterContext* pContext)
{
    HWND hFirst = Item(hDlg, IDC_BASIC_FIRST_PAGE);
    HWND hOther = Item(hDlg, IDC_BASIC_OTHER_PAGES);
    SendMessageW(hFirst, CB_RESETCONTENT, 0, 0);
    SendMessageW(hOther, CB_RESETCONTENT, 0, 0);

    JobSettings* pJS = &pContext->jobSettings;
    const PrinterDescription* pDesc = pContext->pDescription;
    const UiFeature* pSlots = pDesc ? PredefinedFeature(pDesc, PREDEF_INPUTSLOT) : nullptr;
    DWORD cOptions = pSlots ? OptionCount(pDesc, pSlots) : 0;
    DWORD cEntries = cOptions ? cOptions : DWORD(sizeof(kBuiltinTrays) / sizeof(kBuiltinTrays[0]));
    DisplayEntry* pList = NewDisplayList(pContext, PAGE_LIST_TRAY, cEntries);
    if (pList) {
        DWORD n = 0;
        if (cOptions) {
            int iPos = 0;
            for (const UiOption* pOption = FeatureOptions(pDesc, pSlots); pOption && n < cEntries;
                 pOption = BpdOption(pDesc, pOption->pNext), ++iPos) {
                const char* pszKeyword = BpdStr(pDesc, pOption->pKeyword);
                if (!pszKeyword || !IsSlotOffered(pJS->priv.bModelCode, pJS->priv.wInstalledOptions, iPos))
                    continue;
                pList[n].wStringId = WORD(OptionDisplayStringId(pszKeyword));
                pList[n].sValue = BinCodeOfSlot(pszKeyword);
                ++n;
            }
        } else {
            for (; n < cEntries; ++n)
                pList[n] = kBuiltinTrays[n];
        }
        pList[n].wStringId = DISPLAY_LIST_END;
        for (DWORD i = 0; i < n; ++i) {
            wchar_t szText[128];
            if (LoadPageString(pContext, pList[i].wStringId, szText, 128))
                ComboAdd(hFirst, szText, pList[i].sValue);
            // The other pages follow the first page's source when they take
            // the automatic one.
            UINT uOther = pList[i].wStringId == IDS_SOURCE_AUTO_SELECT ? IDS_SOURCE_SAME_AS_FIRST : pList[i].wStringId;
            if (LoadPageString(pContext, uOther, szText, 128))
                ComboAdd(hOther, szText, pList[i].sValue);
        }
    }

    if (pJS->dm.dmPaperSize == DMPAPER_USER) {
        SendMessageW(hFirst, CB_SETCURSEL, 0, 0);
        SendMessageW(hOther, CB_SETCURSEL, 0, 0);
        pJS->dm.dmDefaultSource = DMBIN_AUTO;
        pJS->priv.sFirstPageSource = DMBIN_AUTO;
        pJS->priv.sOtherPagesSource = DMBIN_AUTO;
        pJS->priv.bSourceDiffers = 0;
    } else {
        // A source the list does not offer (a tray taken away, a record of
        // another printer) becomes the entry shown.
        int16_t sFirst = int16_t(ComboShowData(hFirst, pJS->dm.dmDefaultSource));
        int16_t sOther = int16_t(ComboShowData(hOther, pJS->priv.sOtherPagesSource));
        if (sFirst != pJS->dm.dmDefaultSource || sOther != pJS->priv.sOtherPagesSource) {
            pJS->dm.dmDefaultSource = sFirst;
            pJS->priv.sFirstPageSource = sFirst;
            pJS->priv.sOtherPagesSource = sOther;
            UpdateSourceDiffers(&pJS->priv, sFirst);
        }
    }
    ApplyRules(hDlg, pContext);
    Redraw(hDlg, IDC_BASIC_PRINTER_PICTURE);
}

void UpdateSourceDiffers(PrivateJobSettings* pPriv, int16_t sFirst)
{
    pPriv->bSourceDiffers =
        (pPriv->sOtherPagesSource == DMBIN_AUTO || pPriv->sOtherPagesSource == sFirst) ? 0 : 1;
}

// Multipurpose tray or manual feed on model code 2 sends the output to the
// standard tray; the Advanced page then forces manual duplex.
void UpdateManualFeedRequest(PrivateJobSettings* pPriv, int iBin, BOOL bSetDestination)
{
    if ((iBin == BIN_MPTRAY || iBin == DMBIN_MANUAL) && pPriv->bModelCode == 2) {
        if (bSetDestination)
            pPriv->sDestination = DEST_STANDARD_TRAY;
        pPriv->bPageRefresh |= PAGEREFRESH_MANUAL_FEED;
    } else {
        pPriv->bPageRefresh &= BYTE(~PAGEREFRESH_MANUAL_FEED);
    }
}

// --- multiple pages and border line ----------------------------------------

// The multiple-page values: the sheet host's list, or the description's
// MultiplePage options (each keyword read as a number) when the host has
// none. The first value is the single-page option.
DWORD MultiplePageValues(const PrinterContext* pContext, LONG* plValues, DWORD cMax)
{
    const SheetOptionLists* pLists = &pContext->sheet.lists;
    DWORD n = 0;
    if (pLists->pMultiplePageValues && pLists->lMultiplePageCount > 0) {
        for (LONG i = 0; i < pLists->lMultiplePageCount && n < cMax; ++i)
            plValues[n++] = pLists->pMultiplePageValues[i];
        return n;
    }
    const PrinterDescription* pDesc = pContext->pDescription;
    const UiFeature* pFeature = pDesc ? PredefinedFeature(pDesc, PREDEF_MULTIPLEPAGE) : nullptr;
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
    int cy = cRows * int(lItem + 1) + int(lField) + 1;
    SetWindowPos(hCombo, nullptr, 0, 0, rc.right - rc.left, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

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
    for (DWORD i = 1; i < cValues; ++i) {
        LONG lValue = alValues[i];
        if (lValue > 0) {
            ++cPositive;
            if (lValue > 0xFF || !bNup)
                continue;  // more pages than the entry's value holds
            _snwprintf(szText, 128, szNup, int(lValue));
            szText[127] = 0;
            ComboAdd(hList, szText, MPITEM_NUP(lValue));
        } else {
            ++cOther;
            // Posters are printed by the family print processor only; a
            // sheet count that is not a square of 2-6 has no entry.
            int iSide = PosterSide(int(-lValue));
            if (!bOwn || !iSide || !bPoster)
                continue;
            _snwprintf(szText, 128, szPoster, iSide, iSide);
            szText[127] = 0;
            ComboAdd(hList, szText, MPITEM_POSTER(-lValue));
        }
    }
    SizeDropList(hList, cPositive + (bOwn ? cOther : 0) + 4);

    if (!bOwn && pJS->priv.sMultiplePage <= 0) {
        pJS->priv.sMultiplePage = 1;
        pJS->priv.renderBlock.lPosterTiles = 1;
    }
    int iSelect = 0;
    LRESULT cItems = SendMessageW(hList, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < cItems; ++i) {
        DWORD dwItem = DWORD(SendMessageW(hList, CB_GETITEMDATA, i, 0));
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
    if (bBorder > kBorderLineMax)
        bBorder = 1;
    ComboSelectData(hList, bBorder);
    SizeDropList(hList, 4);
}

// The border-line entries are as tall as the multiple-page list's field.
int BorderItemHeight(HWND hDlg)
{
    RECT rc;
    HWND hList = Item(hDlg, IDC_BASIC_MULTIPAGE);
    if (!hList || !GetWindowRect(hList, &rc))
        return 0;
    int cy = rc.bottom - rc.top - 6;
    return cy > 0 ? cy : 0;
}

// --- copies and collation ----------------------------------------------------

void ShowCopies(HWND hDlg, PrinterContext* pContext)
{
    pContext->pages.basic.bSyncingCopies = TRUE;
    SetDlgItemInt(hDlg, IDC_BASIC_COPIES, UINT(pContext->jobSettings.dm.dmCopies), FALSE);
    SendMessageW(Item(hDlg, IDC_BASIC_COPIES_SPIN), SPM_SETPOS, WPARAM(pContext->jobSettings.dm.dmCopies), 0);
    pContext->pages.basic.bSyncingCopies = FALSE;
}

void SetCollateCheck(HWND hDlg, const PrinterContext* pContext)
{
    CheckDlgButton(hDlg, IDC_BASIC_COLLATE,
                   pContext->jobSettings.priv.bCollateCopy ? BST_CHECKED : BST_UNCHECKED);
}

void InitCollation(HWND hDlg, PrinterContext* pContext)
{
    JobSettings* pJS = &pContext->jobSettings;
    BYTE& bRequest = pJS->priv.renderBlock.bCollateRequest;
    if (!CollateOffered(pContext)) {
        bRequest = 0;
        pJS->priv.bCollateCopy = 0;
        ShowWindow(Item(hDlg, IDC_BASIC_COLLATE), SW_HIDE);
        return;
    }
    // The application's collate member counts only where the record says so.
    if (pJS->priv.bCollateField)
        bRequest = pJS->dm.dmCollate == DMCOLLATE_TRUE ? 1 : 0;
    else
        pJS->dm.dmCollate = bRequest ? DMCOLLATE_TRUE : DMCOLLATE_FALSE;
    pJS->priv.bCollateCopy = bRequest;
    SetCollateCheck(hDlg, pContext);
}

// A number of copies typed or stepped: the edit, the spin and the pictures
// follow, and the Watermark panel (which offers its second-copy choice only
// for several copies).
void CopiesChanged(HWND hDlg, PrinterContext* pContext)
{
    ApplyRules(hDlg, pContext);
    Redraw(hDlg, IDC_BASIC_COPIES_PICTURE);
    AdvancedRefreshPanel(pContext, PANEL_WATERMARK);
    Changed(hDlg);
}

void CopiesError(HWND hDlg, PrinterContext* pContext)
{
    // The box is titled with the label's text, without its access key marks.
    wchar_t szTitle[64], szText[256];
    PlainItemText(hDlg, IDC_BASIC_COPIES_LABEL, szTitle, 64);
    LoadPageString(pContext, IDS_VALUE_OUT_OF_RANGE, szText, 256);
    ShowCopies(hDlg, pContext);
    MessageBoxW(hDlg, szText, szTitle, MB_OK | MB_ICONERROR);
    SetFocus(Item(hDlg, IDC_BASIC_COPIES));
}

void OnCopiesEdit(HWND hDlg, PrinterContext* pContext, WORD wNotify)
{
    if (pContext->pages.basic.bSyncingCopies)
        return;
    HWND hEdit = Item(hDlg, IDC_BASIC_COPIES);
    if (GetFocus() == hEdit && !SendMessageW(hEdit, EM_GETMODIFY, 0, 0)) {
        SendMessageW(hEdit, EM_SETSEL, 0, -1);
        return;
    }
    if (wNotify != EN_CHANGE)
        return;
    wchar_t szText[16];
    int cch = GetWindowTextW(hEdit, szText, 16);
    if (cch <= 0)
        return;  // an empty edit waits for the user's number
    int iValue = 0;
    BOOL bNumber = TRUE;
    for (int i = 0; i < cch; ++i) {
        if (szText[i] < L'0' || szText[i] > L'9' || iValue > kCopiesMax) {
            bNumber = FALSE;
            break;
        }
        iValue = iValue * 10 + (szText[i] - L'0');
    }
    if (!bNumber || iValue < kCopiesMin || iValue > kCopiesMax) {
        CopiesError(hDlg, pContext);
        return;
    }
    pContext->jobSettings.dm.dmCopies = int16_t(iValue);
    pContext->pages.basic.bSyncingCopies = TRUE;
    SendMessageW(Item(hDlg, IDC_BASIC_COPIES_SPIN), SPM_SETPOS, WPARAM(iValue), 0);
    pContext->pages.basic.bSyncingCopies = FALSE;
    CopiesChanged(hDlg, pContext);
}

void OnCopiesSpin(HWND hDlg, PrinterContext* pContext, WPARAM wParam, LPARAM lParam)
{
    if (pContext->pages.basic.bSyncingCopies)
        return;
    int iPos;
    if (LOWORD(wParam) == SPN_STEPUPPER || LOWORD(wParam) == SPN_STEPLOWER)
        iPos = int(int16_t(HIWORD(wParam)));
    else if (LOWORD(wParam) == SPN_POSCHANGED)
        iPos = int(lParam);
    else
        return;
    if (iPos < kCopiesMin)
        iPos = kCopiesMin;
    if (iPos > kCopiesMax)
        iPos = kCopiesMax;
    pContext->jobSettings.dm.dmCopies = int16_t(iPos);
    ShowCopies(hDlg, pContext);
    SetFocus(Item(hDlg, IDC_BASIC_COPIES));
    CopiesChanged(hDlg, pContext);
}

void OnCollate(HWND hDlg, PrinterContext* pContext)
{
    JobSettings* pJS = &pContext->jobSettings;
    BYTE bOn = IsDlgButtonChecked(hDlg, IDC_BASIC_COLLATE) == BST_CHECKED ? 1 : 0;
    pJS->priv.renderBlock.bCollateRequest = bOn;
    pJS->priv.bCollateCopy = bOn;
    pJS->dm.dmCollate = bOn ? DMCOLLATE_TRUE : DMCOLLATE_FALSE;
    // Without collation the printer no longer makes the copies; where copies
    // need the family print processor the confirmation derives that bit anew.
    if (!bOn && !g_build.bDriverCopiesNeedProcessor)
        pJS->priv.bMcopMode &= BYTE(~MCOP_DERIVED);
    Redraw(hDlg, IDC_BASIC_COPIES_PICTURE);
    AdvancedRefreshPanel(pContext, PANEL_WATERMARK);
    Changed(hDlg);
}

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
    if (geometry.bHasSize) {
        RECT rcSeparator = ItemRect(hDlg, IDC_BASIC_SEPARATOR);
        RECT rcLayout = ItemRect(hDlg, IDC_BASIC_LAYOUT_PICTURE);
        RECT rcBottom = ItemRect(hDlg, IDC_BASIC_BOTTOM_SEPARATOR);
        int x = (rcSeparator.left - geometry.cx) / 2;
        int y = rcLayout.bottom + (rcBottom.top - rcLayout.bottom - geometry.cy) / 2;
        SetWindowPos(Item(hDlg, IDC_BASIC_PRINTER_PICTURE), nullptr, x, y, geometry.cx, geometry.cy,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }

    // The sheet has its own OK, Cancel and Help; Default takes Help's place.
    RECT rcHelp = ItemRect(hDlg, IDC_PAGE_HELP);
    HWND hDefault = Item(hDlg, IDC_PAGE_DEFAULT);
    SetWindowPos(hDefault, nullptr, rcHelp.left, rcHelp.top, rcHelp.right - rcHelp.left, rcHelp.bottom - rcHelp.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowLongPtrW(hDefault, GWL_STYLE, GetWindowLongPtrW(hDefault, GWL_STYLE) | WS_GROUP);
    static const int s_aidHidden[] = {IDOK, IDCANCEL, IDC_PAGE_HELP};
    for (int id : s_aidHidden) {
        ShowWindow(Item(hDlg, id), SW_HIDE);
        EnableWindow(Item(hDlg, id), FALSE);
    }
}

// The spin control is reached through its edit, not by tab; the focus frame
// it may already show goes with the next paint of the page around it.
void TakeSpinOffTabOrder(HWND hDlg)
{
    HWND hSpin = Item(hDlg, IDC_BASIC_COPIES_SPIN);
    LONG_PTR lStyle = GetWindowLongPtrW(hSpin, GWL_STYLE);
    if (!(lStyle & WS_TABSTOP))
        return;
    SetWindowLongPtrW(hSpin, GWL_STYLE, lStyle & ~LONG_PTR(WS_TABSTOP));
    RECT rc = ItemRect(hDlg, IDC_BASIC_COPIES_SPIN);
    InflateRect(&rc, 2, 2);
    InvalidateRect(hDlg, &rc, TRUE);
}

void InitPage(HWND hDlg, PrinterContext* pContext)
{
    JobSettings* pJS = &pContext->jobSettings;
    PrivateJobSettings* pPriv = &pJS->priv;
    pContext->pages.basic.hPage = hDlg;
    pContext->pages.basic.hFaceBrush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    CheckOpeningTab(hDlg, pContext, 0);  // the first tab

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
    if (ComboSelectedData(hPaper, &lCode))
        pPriv->sDocumentPaper = int16_t(lCode);
    if (pPriv->bScalingMode != SCALING_FIT && IsScaledOnlyPaper(pPriv->sDocumentPaper))
        pPriv->bScalingMode = SCALING_FIT;
    UpdateSummary(hDlg, pContext, pJS->dm.dmPaperSize);

    FillMediaList(hDlg, pContext);
    CheckRadioButton(hDlg, IDC_BASIC_PORTRAIT, IDC_BASIC_LANDSCAPE,
                     pJS->dm.dmOrientation == DMORIENT_PORTRAIT ? IDC_BASIC_PORTRAIT : IDC_BASIC_LANDSCAPE);
    FillSourceLists(hDlg, pContext);

    TakeSpinOffTabOrder(hDlg);
    SendDlgItemMessageW(hDlg, IDC_BASIC_COPIES, EM_LIMITTEXT, kCopiesChars, 0);
    if (pJS->dm.dmCopies == 0)
        pJS->dm.dmCopies = 1;
    ShowCopies(hDlg, pContext);
    InitCollation(hDlg, pContext);

    if (pJS->dm.dmScale < 25 || pJS->dm.dmScale > 400) {
        pJS->dm.dmScale = 100;
        pPriv->sScaleReset = 1;
    }
    // Multiple pages and posters are made by the family print processor.
    if (!pContext->bOwnPrintProcessor)
        pPriv->renderBlock.lPosterTiles = 1;
    pPriv->lProcessorMode = ProcessorMode(pContext);
    FillMultiplePageList(hDlg, pContext);
    FillBorderList(hDlg, pContext);
    int cyBorder = BorderItemHeight(hDlg);
    if (cyBorder > 0) {
        SendDlgItemMessageW(hDlg, IDC_BASIC_BORDER, CB_SETITEMHEIGHT, 0, cyBorder);
        SizeDropList(Item(hDlg, IDC_BASIC_BORDER), 4);
    }

    LayOutPage(hDlg, pContext);
    ApplyRules(hDlg, pContext);
}

// --- commands ----------------------------------------------------------------

void AfterPaperChange(HWND hDlg, PrinterContext* pContext)
{
    pContext->jobSettings.priv.lProcessorMode = ProcessorMode(pContext);
    AdvancedSetDocumentSizeLabel(pContext);
    FillSourceLists(hDlg, pContext);
    Redraw(hDlg, IDC_BASIC_LAYOUT_PICTURE);
    Changed(hDlg);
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

void OnMultiplePage(HWND hDlg, PrinterContext* pContext)
{
    JobSettings* pJS = &pContext->jobSettings;
    PrivateJobSettings* pPriv = &pJS->priv;
    HWND hList = Item(hDlg, IDC_BASIC_MULTIPAGE);
    int iEntry = int(SendMessageW(hList, CB_GETCURSEL, 0, 0));
    if (iEntry < 0) {
        iEntry = 0;
        SendMessageW(hList, CB_SETCURSEL, 0, 0);
    }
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
        pPriv->bScalingMode = SCALING_OFF;
        pPriv->wScalePercent = 100;
        pJS->dm.dmScale = 100;
        SetDlgItemTextW(hDlg, IDC_BASIC_SCALING_TEXT, L"");
        SetDlgItemTextW(hDlg, IDC_BASIC_OUTPUT_TEXT, L"");
        AdvancedSetDocumentSizeLabel(pContext);
        AdvancedCheckScaling(pContext, IDC_PGS_SCALING_OFF);
        AdvancedPostCommand(pContext, IDC_PGS_SCALING_OFF, BN_CLICKED);
    }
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
    if (!ComboSelectedData(hList, &lValue) || lValue < 0 || lValue > kBorderLineMax) {
        SendMessageW(hList, CB_SETCURSEL, 0, 0);
        lValue = 1;
        ComboSelectedData(hList, &lValue);
    }
    pContext->jobSettings.priv.renderBlock.bBorderLine = BYTE(lValue);
    Redraw(hDlg, IDC_BASIC_LAYOUT_PICTURE);
    Changed(hDlg);
}

void OnOrientation(HWND hDlg, PrinterContext* pContext, int16_t sOrientation)
{
    JobSettings* pJS = &pContext->jobSettings;
    if (pJS->dm.dmOrientation == sOrientation)
        return;
    pJS->dm.dmOrientation = sOrientation;
    AdvancedRefreshDuplexCaptions(pContext);
    Redraw(hDlg, IDC_BASIC_LAYOUT_PICTURE);
    Changed(hDlg);
}

void OnMedia(HWND hDlg, PrinterContext* pContext)
{
    LPARAM lValue = 0;
    if (!ComboSelectedData(Item(hDlg, IDC_BASIC_MEDIA), &lValue))
        return;
    pContext->jobSettings.priv.sMediaType = int16_t(lValue);
    Changed(hDlg);
}

void OnSource(HWND hDlg, PrinterContext* pContext, BOOL bFirstPage)
{
    JobSettings* pJS = &pContext->jobSettings;
    LPARAM lBin = 0;
    if (!ComboSelectedData(Item(hDlg, bFirstPage ? IDC_BASIC_FIRST_PAGE : IDC_BASIC_OTHER_PAGES), &lBin))
        return;
    int16_t sBin = int16_t(lBin);
    if (bFirstPage) {
        pJS->dm.dmDefaultSource = sBin;
        pJS->priv.sFirstPageSource = sBin;
    } else {
        pJS->priv.sOtherPagesSource = sBin;
    }
    UpdateSourceDiffers(&pJS->priv, pJS->priv.sFirstPageSource);
    UpdateManualFeedRequest(&pJS->priv, sBin, bFirstPage);
    if (bFirstPage)
        Redraw(hDlg, IDC_BASIC_PRINTER_PICTURE);
    Changed(hDlg);
}

void OnDefault(HWND hDlg, PrinterContext* pContext)
{
    JobSettings* pJS = &pContext->jobSettings;
    PrivateJobSettings* pPriv = &pJS->priv;
    HWND hPaper = Item(hDlg, IDC_BASIC_PAPER);
    int iPaper = ComboFindData(hPaper, UseA4ByLocale() ? DMPAPER_A4 : DMPAPER_LETTER);
    SendMessageW(hPaper, CB_SETCURSEL, iPaper < 0 ? 0 : iPaper, 0);
    LPARAM lCode = 0;
    if (ComboSelectedData(hPaper, &lCode)) {
        pJS->dm.dmPaperSize = int16_t(lCode);
        pPriv->sDocumentPaper = int16_t(lCode);
    }
    UpdateSummary(hDlg, pContext, pJS->dm.dmPaperSize);

    pJS->dm.dmOrientation = DMORIENT_PORTRAIT;
    CheckRadioButton(hDlg, IDC_BASIC_PORTRAIT, IDC_BASIC_LANDSCAPE, IDC_BASIC_PORTRAIT);
    pPriv->renderBlock.bCollateRequest = 0;
    pPriv->bCollateCopy = 0;
    pJS->dm.dmCollate = DMCOLLATE_FALSE;
    CheckDlgButton(hDlg, IDC_BASIC_COLLATE, BST_UNCHECKED);
    pJS->dm.dmCopies = 1;
    ShowCopies(hDlg, pContext);

    pPriv->sMediaType = int16_t(ComboShowData(Item(hDlg, IDC_BASIC_MEDIA), DefaultMediaValue(pContext->pDescription)));
    pPriv->lProcessorMode = ProcessorMode(pContext);
    pPriv->sScaleReset = 1;
    pJS->dm.dmScale = 100;
    pPriv->renderBlock.lPosterTiles = 1;
    pPriv->sMultiplePage = 1;
    SendDlgItemMessageW(hDlg, IDC_BASIC_MULTIPAGE, CB_SETCURSEL, 0, 0);
    pPriv->renderBlock.bBorderLine = 1;
    ComboSelectData(Item(hDlg, IDC_BASIC_BORDER), 1);

    // The description's default source, or the lists' first entry when they
    // lack it: the job holds what the lists show.
    int16_t sBin = int16_t(ComboShowData(Item(hDlg, IDC_BASIC_FIRST_PAGE), DefaultBinCode(pContext->pDescription)));
    ComboSelectData(Item(hDlg, IDC_BASIC_OTHER_PAGES), sBin);
    pJS->dm.dmDefaultSource = sBin;
    pPriv->sFirstPageSource = sBin;
    pPriv->sOtherPagesSource = sBin;
    pPriv->bSourceDiffers = 0;

    ApplyRules(hDlg, pContext);
    Redraw(hDlg, IDC_BASIC_LAYOUT_PICTURE);
    Redraw(hDlg, IDC_BASIC_COPIES_PICTURE);
    Redraw(hDlg, IDC_BASIC_PRINTER_PICTURE);
    SetFocus(Item(hDlg, IDC_PAGE_DEFAULT));
    Changed(hDlg);
}

void OnCommand(HWND hDlg, PrinterContext* pContext, WORD wId, WORD wNotify)
{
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
    if (pPriv->bPageRefresh & PAGEREFRESH_SOURCES) {
        FillSourceLists(hDlg, pContext);
        pPriv->bPageRefresh &= BYTE(~PAGEREFRESH_SOURCES);
        Redraw(hDlg, IDC_BASIC_PRINTER_PICTURE);
    }
    if (pPriv->bPageRefresh & PAGEREFRESH_SUMMARY) {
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
        SetWindowLongPtrW(hDlg, DWLP_MSGRESULT, 0);
        return TRUE;
    case PSN_KILLACTIVE:
        CloseHelp(hDlg, pContext);
        SetWindowLongPtrW(hDlg, DWLP_MSGRESULT, FALSE);
        return TRUE;
    case PSN_APPLY:
        ReportPageApplied(pContext, SHEET_PAGE_BASIC);
        SetWindowLongPtrW(hDlg, DWLP_MSGRESULT, PSNRET_NOERROR);
        return TRUE;
    case PSN_HELP:
        OpenPageHelp(hDlg, pContext, kPageHelpContext, &pContext->pages.basic.bHelpOpened);
        return TRUE;
    default:
        return FALSE;
    }
}

// --- the clickable pictures ----------------------------------------------------

HCURSOR HandCursor(const PrinterContext* pContext)
{
    HCURSOR hCursor = LoadCursorW(pContext->hResModule, MAKEINTRESOURCEW(IDCUR_HAND));
    if (!hCursor && g_hModule)
        hCursor = LoadCursorW(g_hModule, MAKEINTRESOURCEW(IDCUR_HAND));
    return hCursor ? hCursor : LoadCursorW(nullptr, IDC_ARROW);
}

void HoverResult(HWND hDlg, const PrinterContext* pContext, BOOL bLive)
{
    if (bLive) {
        SetCursor(HandCursor(pContext));
        if (GetCapture() != hDlg)
            SetCapture(hDlg);
    } else if (GetCapture() == hDlg) {
        ReleaseCapture();
    }
}

// The layout preview is a shortcut to the multiple-page list while nothing
// scales the page and the family print processor makes the layout.
BOOL LayoutClickable(const PrinterContext* pContext)
{
    return pContext->jobSettings.priv.bScalingMode == SCALING_OFF && pContext->bOwnPrintProcessor &&
           pContext->bPermission;
}

BOOL InLayoutSheet(const PrinterContext* pContext, POINT pt)
{
    RECT rc = LayoutLiveArea(&pContext->jobSettings);
    return LayoutClickable(pContext) && PtInRect(&rc, pt);
}

// The printer picture chooses a source unless the paper is the
// user-defined size, which is fed from the automatic source.
BOOL PrinterClickable(const PrinterContext* pContext)
{
    const JobSettings* pJS = &pContext->jobSettings;
    return pContext->bPermission && pJS->dm.dmPaperSize != DMPAPER_USER &&
           !(pJS->priv.bScalingMode == SCALING_FIT && pJS->priv.sOutputPaper == DMPAPER_USER);
}

int PrinterBinAt(const PrinterContext* pContext, POINT pt, BOOL bHover)
{
    if (!PrinterClickable(pContext))
        return 0;
    PictureGeometry geometry;
    ReadPictureGeometry(pContext->sheet.pModelData, pContext->sheet.cbModelData, &geometry);
    const PrivateJobSettings* pPriv = &pContext->jobSettings.priv;
    return PrinterPictureBin(&geometry, pPriv->bModelCode, pPriv->wInstalledOptions, pt, bHover);
}

// Mouse input on the page: over one of the two pictures it becomes a
// message the page posts to itself, in the picture's own pixels.
void OnMouse(HWND hDlg, UINT uMsg, LPARAM lParam)
{
    POINT pt = {int(int16_t(LOWORD(lParam))), int(int16_t(HIWORD(lParam)))};
    static const struct {
        int id;
        UINT uClick, uHover;
    } s_pictures[] = {
        {IDC_BASIC_LAYOUT_PICTURE, BASICM_LAYOUT_CLICK, BASICM_LAYOUT_HOVER},
        {IDC_BASIC_PRINTER_PICTURE, BASICM_PRINTER_CLICK, BASICM_PRINTER_HOVER},
    };
    for (const auto& picture : s_pictures) {
        RECT rc = ItemRect(hDlg, picture.id);
        if (!PtInRect(&rc, pt))
            continue;
        POINT ptPicture = {pt.x - rc.left, pt.y - rc.top};
        PostMessageW(hDlg, uMsg == WM_LBUTTONDOWN ? picture.uClick : picture.uHover, 0,
                     MAKELPARAM(ptPicture.x, ptPicture.y));
        return;
    }
    if (uMsg == WM_MOUSEMOVE && GetCapture() == hDlg)
        ReleaseCapture();
}

void OnPictureMessage(HWND hDlg, PrinterContext* pContext, UINT uMsg, LPARAM lParam)
{
    POINT pt = {int(int16_t(LOWORD(lParam))), int(int16_t(HIWORD(lParam)))};
    switch (uMsg) {
    case BASICM_LAYOUT_HOVER:
        HoverResult(hDlg, pContext, InLayoutSheet(pContext, pt));
        break;
    case BASICM_LAYOUT_CLICK:
        if (InLayoutSheet(pContext, pt)) {
            int iEntry = pContext->jobSettings.priv.sMultiplePage == 1 ? 1 : 0;
            SendDlgItemMessageW(hDlg, IDC_BASIC_MULTIPAGE, CB_SETCURSEL, iEntry, 0);
            PostSelChange(hDlg, IDC_BASIC_MULTIPAGE);
            SetFocus(Item(hDlg, IDC_BASIC_MULTIPAGE));
        }
        break;
    case BASICM_PRINTER_HOVER:
        HoverResult(hDlg, pContext, PrinterBinAt(pContext, pt, TRUE) != 0);
        break;
    case BASICM_PRINTER_CLICK: {
        int iBin = PrinterBinAt(pContext, pt, FALSE);
        if (!iBin)
            break;
        ComboSelectData(Item(hDlg, IDC_BASIC_FIRST_PAGE), iBin);
        PostSelChange(hDlg, IDC_BASIC_FIRST_PAGE);
        SetFocus(Item(hDlg, IDC_BASIC_FIRST_PAGE));
        break;
    }
    default:
        break;
    }
}

void OnDestroy(HWND hDlg, PrinterContext* pContext)
{
    if (GetCapture() == hDlg)
        ReleaseCapture();
    CloseHelp(hDlg, pContext);
    if (pContext->pages.basic.hFaceBrush)
        DeleteObject(pContext->pages.basic.hFaceBrush);
    pContext->pages.basic.hFaceBrush = nullptr;
    pContext->pages.basic.hPage = nullptr;
}

}  // namespace

INT_PTR CALLBACK BasicPageProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == WM_INITDIALOG) {
        PrinterContext* pContext = AdoptPageContext(hDlg, lParam);
        if (!pContext)
            return FALSE;
        InitPage(hDlg, pContext);
        return TRUE;
    }
    if (uMsg == WM_MEASUREITEM) {
        // Sent while the controls are made, before the page has its context.
        MEASUREITEMSTRUCT* pMeasure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        int cy = pMeasure && pMeasure->CtlID == IDC_BASIC_BORDER ? BorderItemHeight(hDlg) : 0;
        if (cy <= 0)
            return FALSE;
        pMeasure->itemHeight = UINT(cy);
        return TRUE;
    }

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
        OnCopiesSpin(hDlg, pContext, wParam, lParam);
        return TRUE;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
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
        return FALSE;
    default:
        return FALSE;
    }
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

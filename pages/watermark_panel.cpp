// The Watermark panel of the Advanced page. The definitions live in the
// watermark store (dialogs/watermark_store.h), which the panel reads and
// writes at once, not at Apply; the record's switches (use, background,
// outline, pages) are the job settings'.
#include "pages/watermark_panel.h"

#include "core/util.h"
#include "dialogs/watermark_dialog.h"
#include "dialogs/watermark_rules.h"
#include "dialogs/watermark_store.h"
#include "pages/advanced_panels.h"
#include "res/dialog_ids.h"
#include "res/resource.h"

#include <prsht.h>

#include <cwchar>
#include <initializer_list>

namespace {

// "Print Watermark" entries and the lWatermarkPages value each stores.
struct PagesChoice {
    UINT uStringId;
    DWORD dwValue;
};
// The entries' order is the combo order: PagesEntry returns these same indexes 0-3, and the Pages
// command reads kPagesChoices at the selected index.
const PagesChoice kPagesChoices[] = {
    {IDS_WMPAGES_ALL, 0},
    {IDS_WMPAGES_FIRST_ONLY, 1},
    {IDS_WMPAGES_FROM_SECOND, 4},
    {IDS_WMPAGES_CUSTOM, 16},
};
// The bits the table's values set (1, 4 and 16). PagesEntry tests them in this order, so a value
// with several bits set shows the first one found.
const DWORD kPagesFirstOnly = 0x01;
const DWORD kPagesFromSecondPage = 0x04;
const DWORD kPagesCustom = 0x10;

// Page numbers of the custom assignment; -1 stands for all other pages.
const int kMaxPage = 99;
// Used both as the list items' data and in place of a page number wherever "Other pages" is meant;
// PageKey turns it into WM_KEY_OTHER_PAGES.
const int kOtherPages = -1;
// The assignments list shows "page<TAB>title"; the titles start at this stop.
const int kAssignmentTabStop = 60;  // dialog units
// Buffer size for store keys and values such as "99", "-1" or the "Other" key.
const int kNumberChars = 16;


struct ControlRange {
    int idFirst;
    int idLast;
};

// Covers every id from idFirst to idLast inclusive, so the ranges used in WatermarkRules need
// consecutive control ids. Ids with no control are skipped.
void EnableRange(HWND hPanel, int idFirst, int idLast, BOOL bEnable)
{
    for (int id = idFirst; id <= idLast; ++id) {
        HWND h = GetDlgItem(hPanel, id);
        if (h)
            EnableWindow(h, bEnable);
    }
}

void Enable(HWND hPanel, int id, BOOL bEnable)
{
    EnableRange(hPanel, id, id, bEnable);
}

// The panel's switches write straight into the job settings' render block; there is no separate
// copy to apply later.
WatermarkRecord& Record(PrinterContext* pContext)
{
    return pContext->jobSettings.priv.renderBlock.watermark;
}

// LB_ERR and CB_ERR are negative, so a failed count reads as 0.
int Count(HWND hPanel, int id, UINT uMessage)
{
    LRESULT c = SendDlgItemMessageW(hPanel, id, uMessage, 0, 0);
    return c > 0 ? int(c) : 0;
}

void RedrawPreview(HWND hPanel)
{
    InvalidateRect(GetDlgItem(hPanel, IDC_WMP_PREVIEW), nullptr, TRUE);
}

// PSM_CHANGED tells the sheet that the panel has changes.
void MarkChanged(HWND hPanel)
{
    HWND hSheet = GetParent(hPanel);
    if (hSheet)
        SendMessageW(hSheet, PSM_CHANGED, reinterpret_cast<WPARAM>(hPanel), 0);
}

// With bCollateField set, collating is dmCollate == 1; otherwise it is the render block's request.
// Either way one copy never collates: dmCopies 3 with dmCollate 1 gives TRUE, while dmCopies 1
// gives FALSE.
BOOL Collates(const JobSettings& job)
{
    const BOOL bCollate = job.priv.bCollateField ? job.dm.dmCollate == 1 : job.priv.renderBlock.bCollateRequest != 0;
    return job.dm.dmCopies > 1 && bCollate;
}

// "Other pages" as the resource module words it.
void OtherPagesText(const PrinterContext* pContext, wchar_t* pszText, int cchText)
{
    // Starts empty so a failed load leaves "". OnAddAssignment checks the first character so that
    // empty page text cannot match it.
    pszText[0] = 0;
    LoadStringW(pContext->hResModule, IDS_OTHER_PAGES, pszText, cchText);
}

// The text without its "&" markers ("&&" stays one "&").
void RemoveAccessMarks(wchar_t* psz)
{
    // Compacts in place: "Pa&ge" becomes "Page", "A && B" becomes "A & B", and a trailing "&" is
    // dropped, since its next character is the terminator.
    wchar_t* pOut = psz;
    for (const wchar_t* p = psz; *p; ++p) {
        if (*p == L'&') {
            if (p[1] != L'&')
                continue;
            ++p;
        }
        *pOut++ = *p;
    }
    *pOut = 0;
}

// Returns 0 ("all pages") when none of the three bits is set. The second-copy bit is not looked at
// here.
int PagesEntry(DWORD dwPages)
{
    if (dwPages & kPagesFirstOnly)
        return 1;
    if (dwPages & kPagesFromSecondPage)
        return 2;
    if (dwPages & kPagesCustom)
        return 3;
    return 0;
}

// Paper 284 square (side = its height), centred in frame 282 below label 283.
void PlacePaperFrame(HWND hPanel)
{
    // Window rectangles come in screen coordinates. The frame and label are mapped into the panel,
    // while the paper rectangle is used only for its height. Nothing moves if any of the three
    // controls is missing.
    HWND hFrame = GetDlgItem(hPanel, IDC_WMP_FRAME), hLabel = GetDlgItem(hPanel, IDC_WMP_PAPER_TEXT);
    HWND hPaper = GetDlgItem(hPanel, IDC_WMP_PAPER_FRAME);
    RECT rcFrame, rcLabel, rcPaper;
    if (!GetWindowRect(hFrame, &rcFrame) || !GetWindowRect(hLabel, &rcLabel) || !GetWindowRect(hPaper, &rcPaper))
        return;
    MapWindowPoints(nullptr, hPanel, reinterpret_cast<POINT*>(&rcFrame), 2);
    MapWindowPoints(nullptr, hPanel, reinterpret_cast<POINT*>(&rcLabel), 2);
    // Example: frame left 10, right 110, bottom 130, label bottom 30, paper height 40 gives x = 10
    // + (100 - 40) / 2 = 40, y = 30 + (100 - 40) / 2 = 80, and a 40 x 40 square.
    const int cSide = rcPaper.bottom - rcPaper.top;
    const int x = rcFrame.left + ((rcFrame.right - rcFrame.left) - cSide) / 2;
    const int y = rcLabel.bottom + ((rcFrame.bottom - rcLabel.bottom) - cSide) / 2;
    MoveWindow(hPaper, x, y, cSide, cSide, TRUE);
}

// Each entry carries its lWatermarkPages value as item data. The resource strings' access marks
// are removed because combo entries do not show them.
void FillPagesChoices(HWND hPanel, const PrinterContext* pContext)
{
    SendDlgItemMessageW(hPanel, IDC_WMP_PAGES, CB_RESETCONTENT, 0, 0);
    for (const PagesChoice& choice : kPagesChoices) {
        wchar_t sz[128] = L"";
        LoadStringW(pContext->hResModule, choice.uStringId, sz, 128);
        RemoveAccessMarks(sz);
        LRESULT i = SendDlgItemMessageW(hPanel, IDC_WMP_PAGES, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(sz));
        if (i >= 0)
            SendDlgItemMessageW(hPanel, IDC_WMP_PAGES, CB_SETITEMDATA, i, choice.dwValue);
    }
}

// Shows the record as it stands. The Pages selection comes from PagesEntry, and the second-copy
// box from its own bit, which is independent of the choice.
void ShowSwitches(HWND hPanel, const PrinterContext* pContext)
{
    const WatermarkRecord& record = pContext->jobSettings.priv.renderBlock.watermark;
    CheckDlgButton(hPanel, IDC_WMP_USE, (record.lWatermarkFlags & WM_ON) ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(hPanel, IDC_WMP_BACKGROUND, record.lWatermarkRop == WM_ROP_BACKGROUND ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(hPanel, IDC_WMP_OUTLINE, record.bWatermarkOutline ? BST_CHECKED : BST_UNCHECKED);
    SendDlgItemMessageW(hPanel, IDC_WMP_PAGES, CB_SETCURSEL, PagesEntry(record.lWatermarkPages), 0);
    CheckDlgButton(hPanel, IDC_WMP_SECOND_COPY,
                   (record.lWatermarkPages & WM_PAGES_FROM_SECOND_COPY) ? BST_CHECKED : BST_UNCHECKED);
}

// ---------------------------------------------------------------------------
// Custom page assignments (list 303): keys of this printer's store section.

struct StoreSection {
    wchar_t szIni[MAX_PATH];
    wchar_t szSection[WM_PATH_CHARS];
};

// Fails only when the store's file path cannot be had. The section name is taken from the printer
// context.
BOOL OpenStoreSection(const PrinterContext* pContext, StoreSection* pStore)
{
    if (!WatermarkStorePath(pStore->szIni, MAX_PATH))
        return FALSE;
    WatermarkPrinterSection(pContext, pStore->szSection, WM_PATH_CHARS);
    return TRUE;
}

// The page a key names: 1-99, or kOtherPages for "Other"; FALSE for any
// other key ("Current" and whatever else a damaged store holds).
BOOL KeyPage(const wchar_t* pszKey, int* piPage)
{
    // "Other" is matched without regard to case.
    if (lstrcmpiW(pszKey, WM_KEY_OTHER_PAGES) == 0) {
        *piPage = kOtherPages;
        return TRUE;
    }
    LONG lPage;
    // Only 1-99 pass, so "0", "100" and "Current" are all rejected. This also keeps the page
    // usable as an index into BuildAssignments' abPages.
    if (!ParseWatermarkNumber(U16(pszKey), &lPage) || lPage < 1 || lPage > kMaxPage)
        return FALSE;
    *piPage = int(lPage);
    return TRUE;
}

// The reverse of KeyPage: 7 gives "7" and kOtherPages gives the "Other" key.
void PageKey(int iPage, wchar_t* pszKey)
{
    if (iPage == kOtherPages)
        lstrcpynW(pszKey, WM_KEY_OTHER_PAGES, kNumberChars);
    else
        swprintf(pszKey, kNumberChars, L"%d", iPage);
}

void AddAssignment(HWND hPanel, const PrinterContext* pContext, const StoreSection& store, int iPage,
                   const wchar_t* pszOther)
{
    wchar_t szKey[kNumberChars], szValue[kNumberChars] = L"";
    PageKey(iPage, szKey);
    // A missing key leaves the value "", which fails to parse and so falls to "None".
    GetPrivateProfileStringW(store.szSection, szKey, L"", szValue, kNumberChars, store.szIni);
    // The titles' last entry is "None"; a missing or unusable index means it.
    const int cTitles = Count(hPanel, IDC_WMP_TITLE, CB_GETCOUNT);
    LONG lIndex;
    // With four titles (three definitions plus "None"), a stored "1" picks title 1. A stored "-1"
    // or "3" fails the range and picks 3, "None". With no titles at all, lIndex becomes -1 and the
    // title stays empty.
    if (!ParseWatermarkNumber(U16(szValue), &lIndex) || lIndex < 0 || lIndex >= cTitles - 1)
        lIndex = cTitles - 1;
    wchar_t szTitle[WM_PATH_CHARS] = L"";
    // The length check keeps the copied text within szTitle.
    if (lIndex >= 0 && SendDlgItemMessageW(hPanel, IDC_WMP_TITLE, CB_GETLBTEXTLEN, lIndex, 0) < WM_PATH_CHARS)
        SendDlgItemMessageW(hPanel, IDC_WMP_TITLE, CB_GETLBTEXT, lIndex, reinterpret_cast<LPARAM>(szTitle));
    wchar_t szEntry[2 * WM_PATH_CHARS];
    if (iPage == kOtherPages)
        swprintf(szEntry, 2 * WM_PATH_CHARS, L"%ls\t%ls", pszOther, szTitle);
    else
        swprintf(szEntry, 2 * WM_PATH_CHARS, L"%d\t%ls", iPage, szTitle);
    // The page, not the text, is stored as item data, so selection and deletion never parse the
    // entry.
    LRESULT i = SendDlgItemMessageW(hPanel, IDC_WMP_ASSIGNMENTS, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(szEntry));
    if (i >= 0)
        SendDlgItemMessageW(hPanel, IDC_WMP_ASSIGNMENTS, LB_SETITEMDATA, i, LPARAM(iPage));
}

// The list in page order with "Other pages" last; a page the section names
// twice is listed once.
void BuildAssignments(HWND hPanel, const PrinterContext* pContext)
{
    // The list is cleared first, so an unreadable or empty section leaves it empty.
    SendDlgItemMessageW(hPanel, IDC_WMP_ASSIGNMENTS, LB_RESETCONTENT, 0, 0);
    StoreSection store;
    if (!OpenStoreSection(pContext, &store))
        return;
    wchar_t szKeys[WM_SECTION_CHARS * 4];
    // With a null key name the call returns every key in the section, each ending in a zero, with
    // one more zero after the last.
    DWORD cch = GetPrivateProfileStringW(store.szSection, nullptr, L"", szKeys, WM_SECTION_CHARS * 4, store.szIni);
    if (cch == 0)
        return;
    // Forces two closing zeros at the buffer's end, so a truncated key list still stops the loop
    // below.
    szKeys[WM_SECTION_CHARS * 4 - 2] = szKeys[WM_SECTION_CHARS * 4 - 1] = 0;
    // Marks pages seen rather than listing them in file order. This both drops duplicates and
    // sorts: keys "12", "3", "3" list as 3, then 12.
    BOOL abPages[kMaxPage + 1] = {};
    BOOL bOther = FALSE;
    for (const wchar_t* pKey = szKeys; *pKey; pKey += lstrlenW(pKey) + 1) {
        int iPage;
        if (!KeyPage(pKey, &iPage))
            continue;
        if (iPage == kOtherPages)
            bOther = TRUE;
        else
            abPages[iPage] = TRUE;
    }
    wchar_t szOther[64];
    OtherPagesText(pContext, szOther, 64);
    for (int iPage = 1; iPage <= kMaxPage; ++iPage)
        if (abPages[iPage])
            AddAssignment(hPanel, pContext, store, iPage, szOther);
    if (bOther)
        AddAssignment(hPanel, pContext, store, kOtherPages, szOther);
}

// Item data gives the page. The title is the entry text after the tab, found by an exact match in
// the titles combo; if it is not found, the combo is left with no selection.
void OnAssignmentChosen(HWND hPanel, PrinterContext* pContext)
{
    LRESULT lSel = SendDlgItemMessageW(hPanel, IDC_WMP_ASSIGNMENTS, LB_GETCURSEL, 0, 0);
    if (lSel < 0)
        return;
    const int iPage = int(SendDlgItemMessageW(hPanel, IDC_WMP_ASSIGNMENTS, LB_GETITEMDATA, lSel, 0));
    wchar_t szPage[64];
    if (iPage == kOtherPages)
        OtherPagesText(pContext, szPage, 64);
    else
        swprintf(szPage, 64, L"%d", iPage);
    WatermarkPanelState& panel = pContext->pages.watermark;
    // Raised around the text change so that OnPageTyped ignores the edit notifications it may
    // cause.
    panel.bWritingPage = TRUE;
    SetDlgItemTextW(hPanel, IDC_WMP_PAGE, szPage);
    panel.bWritingPage = FALSE;
    wchar_t szEntry[2 * WM_PATH_CHARS] = L"";
    if (SendDlgItemMessageW(hPanel, IDC_WMP_ASSIGNMENTS, LB_GETTEXTLEN, lSel, 0) < 2 * WM_PATH_CHARS)
        SendDlgItemMessageW(hPanel, IDC_WMP_ASSIGNMENTS, LB_GETTEXT, lSel, reinterpret_cast<LPARAM>(szEntry));
    const wchar_t* pTab = wcschr(szEntry, L'\t');
    LRESULT iTitle = pTab ? SendDlgItemMessageW(hPanel, IDC_WMP_TITLE, CB_FINDSTRINGEXACT, WPARAM(-1),
                                                reinterpret_cast<LPARAM>(pTab + 1))
                          : CB_ERR;
    SendDlgItemMessageW(hPanel, IDC_WMP_TITLE, CB_SETCURSEL, iTitle == CB_ERR ? WPARAM(-1) : WPARAM(iTitle), 0);
}

void SelectAssignment(HWND hPanel, int iPage)
{
    const int c = Count(hPanel, IDC_WMP_ASSIGNMENTS, LB_GETCOUNT);
    for (int i = 0; i < c; ++i) {
        if (int(SendDlgItemMessageW(hPanel, IDC_WMP_ASSIGNMENTS, LB_GETITEMDATA, i, 0)) == iPage) {
            SendDlgItemMessageW(hPanel, IDC_WMP_ASSIGNMENTS, LB_SETCURSEL, i, 0);
            return;
        }
    }
}

// The page text must equal "Other pages" exactly or parse as 1-99, and a title must be selected;
// otherwise nothing is written. An existing key for the same page is overwritten.
void OnAddAssignment(HWND hPanel, const PrinterContext* pContext)
{
    wchar_t szPage[64] = L"", szOther[64];
    GetDlgItemTextW(hPanel, IDC_WMP_PAGE, szPage, 64);
    OtherPagesText(pContext, szOther, 64);
    int iPage;
    LONG lPage;
    if (szOther[0] && lstrcmpW(szPage, szOther) == 0)
        iPage = kOtherPages;
    else if (ParseWatermarkNumber(U16(szPage), &lPage) && lPage >= 1 && lPage <= kMaxPage)
        iPage = int(lPage);
    else
        return;
    LRESULT lTitle = SendDlgItemMessageW(hPanel, IDC_WMP_TITLE, CB_GETCURSEL, 0, 0);
    if (lTitle < 0)
        return;
    // The last title ("None") is stored as -1.
    const int cTitles = Count(hPanel, IDC_WMP_TITLE, CB_GETCOUNT);
    // With four titles, index 3 ("None") is written as "-1" and index 1 as "1". AddAssignment
    // reads either one back the same way.
    const int iValue = lTitle == cTitles - 1 ? -1 : int(lTitle);
    StoreSection store;
    if (!OpenStoreSection(pContext, &store))
        return;
    wchar_t szKey[kNumberChars], szValue[kNumberChars];
    PageKey(iPage, szKey);
    swprintf(szValue, kNumberChars, L"%d", iValue);
    // Written to the store at once. The list is then rebuilt from the store and the same page is
    // selected again.
    WritePrivateProfileStringW(store.szSection, szKey, szValue, store.szIni);
    BuildAssignments(hPanel, pContext);
    SelectAssignment(hPanel, iPage);
}

void OnDeleteAssignment(HWND hPanel, const PrinterContext* pContext)
{
    LRESULT lSel = SendDlgItemMessageW(hPanel, IDC_WMP_ASSIGNMENTS, LB_GETCURSEL, 0, 0);
    StoreSection store;
    if (lSel < 0 || !OpenStoreSection(pContext, &store))
        return;
    wchar_t szKey[kNumberChars];
    PageKey(int(SendDlgItemMessageW(hPanel, IDC_WMP_ASSIGNMENTS, LB_GETITEMDATA, lSel, 0)), szKey);
    // A null value removes the key from the section.
    WritePrivateProfileStringW(store.szSection, szKey, nullptr, store.szIni);
    BuildAssignments(hPanel, pContext);
}

// Typing in the page combo: a page number 1-99 or "Other pages".
void OnPageTyped(HWND hPanel, PrinterContext* pContext, UINT uNotify)
{
    WatermarkPanelState& panel = pContext->pages.watermark;
    // Returns early while this panel itself is setting the text, which also covers the
    // SetDlgItemTextW calls below.
    if (panel.bWritingPage)
        return;
    wchar_t szPage[64] = L"", szOther[64];
    GetDlgItemTextW(hPanel, IDC_WMP_PAGE, szPage, 64);
    OtherPagesText(pContext, szOther, 64);
    LONG lPage = 0;
    const BOOL bNumber = ParseWatermarkNumber(U16(szPage), &lPage);
    panel.bWritingPage = TRUE;
    // While editing, any text other than "Other pages" that is non-empty and not a positive number
    // is cleared; "0" and "abc" both empty the box. Any other text marks the sheet changed.
    if (uNotify == CBN_EDITUPDATE && lstrcmpW(szPage, szOther) != 0) {
        if (szPage[0] && (!bNumber || lPage == 0))
            SetDlgItemTextW(hPanel, IDC_WMP_PAGE, L"");
        else
            MarkChanged(hPanel);
    }
    // On any notification, a number above 99 becomes "99" with the caret after both digits: typing
    // "150" leaves "99".
    if (bNumber && lPage > kMaxPage) {
        SetDlgItemTextW(hPanel, IDC_WMP_PAGE, L"99");
        SendDlgItemMessageW(hPanel, IDC_WMP_PAGE, CB_SETEDITSEL, 0, MAKELPARAM(2, 2));
    }
    panel.bWritingPage = FALSE;
}

// ---------------------------------------------------------------------------
// Commands

void OnUseWatermark(HWND hPanel, PrinterContext* pContext)
{
    WatermarkRecord& record = Record(pContext);
    // Toggles the flag rather than reading the box, then sets the box from the record so the two
    // agree.
    record.lWatermarkFlags ^= WM_ON;
    CheckDlgButton(hPanel, IDC_WMP_USE, (record.lWatermarkFlags & WM_ON) ? BST_CHECKED : BST_UNCHECKED);
    UpdateWatermarkPanelControls(hPanel, pContext);
    RedrawPreview(hPanel);
}

void OnDefinitionChosen(HWND hPanel, PrinterContext* pContext)
{
    LRESULT lSel = SendDlgItemMessageW(hPanel, IDC_WMP_LIST, LB_GETCURSEL, 0, 0);
    StoreSection store;
    if (lSel < 0 || !OpenStoreSection(pContext, &store))
        return;
    // The list index becomes the work state's index and is written to the store's "Current" key
    // right away, before the definition is loaded.
    pContext->dialogs.watermark.wWatermarkIndex = WORD(lSel);
    wchar_t szIndex[kNumberChars];
    swprintf(szIndex, kNumberChars, L"%d", int(lSel));
    WritePrivateProfileStringW(store.szSection, WM_KEY_CURRENT, szIndex, store.szIni);
    LoadWatermarkDefinition(hPanel, pContext, FALSE);
    RedrawPreview(hPanel);
    UpdateWatermarkPanelControls(hPanel, pContext);
}

void RunDialog(HWND hPanel, PrinterContext* pContext, BOOL bNew)
{
    WatermarkWorkState& work = pContext->dialogs.watermark;
    LRESULT lPrevious = SendDlgItemMessageW(hPanel, IDC_WMP_LIST, LB_GETCURSEL, 0, 0);
    // A new definition starts from a reset record that keeps only the background setting, plus the
    // default face, the index WATERMARK_INDEX_NEW and no bitmap.
    if (bNew) {
        WatermarkRecord& record = Record(pContext);
        // "In background" stays as its check box shows it: the new
        // watermark's values are the definition's, not the panel's switches.
        const DWORD dwRop = record.lWatermarkRop;
        ResetWatermarkRecord(&record);
        record.lWatermarkRop = dwRop;
        wchar_t szFace[LF_FACESIZE];
        DefaultWatermarkFace(pContext, szFace, LF_FACESIZE);
        CopyWideBounded(record.watermarkFont.lfFaceName, U16(szFace), LF_FACESIZE);
        work.bWatermarkAutoCenter = FALSE;
        ReleaseWatermarkWorkState(pContext);
        work.wWatermarkIndex = WATERMARK_INDEX_NEW;
        work.bWatermarkBitmap = FALSE;
    } else if (lPrevious >= 0) {
        work.wWatermarkIndex = WORD(lPrevious);
    }
    const int iResult = WatermarkDialog(hPanel, pContext);
    // On a negative result the work state is released and the definition reloaded, and the earlier
    // selection and index are put back. Otherwise the list selects the index the dialog returned.
    if (iResult < 0) {
        ReleaseWatermarkWorkState(pContext);
        LoadWatermarkDefinition(hPanel, pContext, FALSE);
        if (lPrevious >= 0) {
            SendDlgItemMessageW(hPanel, IDC_WMP_LIST, LB_SETCURSEL, lPrevious, 0);
            work.wWatermarkIndex = WORD(lPrevious);
        }
    } else {
        SendDlgItemMessageW(hPanel, IDC_WMP_LIST, LB_SETCURSEL, iResult, 0);
    }
    UpdateWatermarkPanelControls(hPanel, pContext);
    RedrawPreview(hPanel);
    InvalidateRect(hPanel, nullptr, TRUE);
}

// ---------------------------------------------------------------------------
// The panel's table

void WatermarkRules(HWND hPanel, PrinterContext* pContext)
{
    // Shorthand: a is the permission, p is the own print processor, w is the record's WM_ON flag.
    // Most controls need all three.
    const BOOL a = pContext->bPermission, p = pContext->bOwnPrintProcessor;
    const BOOL w = (Record(pContext).lWatermarkFlags & WM_ON) != 0;
    const BOOL bOn = a && p && w;
    const BOOL bListed = Count(hPanel, IDC_WMP_LIST, LB_GETCOUNT) > 0;
    // The preview and its frames are always disabled; they are display only.
    for (int id : {IDC_WMP_FRAME, IDC_WMP_PAPER_FRAME, IDC_WMP_PREVIEW, IDC_WMP_SEPARATOR})
        Enable(hPanel, id, FALSE);
    Enable(hPanel, IDC_WMP_USE, a && p);
    EnableRange(hPanel, IDC_WMP_SELECT_LABEL, IDC_WMP_DELETE, bOn && bListed);
    for (int id : {IDC_WMP_NEW, IDC_WMP_BACKGROUND, IDC_WMP_PAGES_GROUP, IDC_WMP_PAGES})
        Enable(hPanel, id, bOn);
    // The outline box is off for bitmap watermarks even while watermarks are on.
    Enable(hPanel, IDC_WMP_OUTLINE, bOn && !pContext->dialogs.watermark.bWatermarkBitmap);
    // The second-copy box needs watermarks on and a collating job of more than one copy.
    Enable(hPanel, IDC_WMP_SECOND_COPY, bOn && Collates(pContext->jobSettings));
    EnableRange(hPanel, IDC_WMP_CUSTOM_LABEL, IDC_WMP_TITLE,
                bOn && (Record(pContext).lWatermarkPages & kPagesCustom) != 0);
    // The Default button is the page's; it follows this panel only while
    // the panel is shown.
    if (CurrentPanelKind(&pContext->pages) == PANEL_WATERMARK && pContext->pages.advanced.hPage == hPanel)
        Enable(hPanel, IDC_PAGE_DEFAULT, a && p);
}

void WatermarkPanelInit(HWND hPanel, PrinterContext* pContext)
{
    PlacePaperFrame(hPanel);
    InitWatermarkPanel(hPanel, pContext);
    FillPagesChoices(hPanel, pContext);
    ShowSwitches(hPanel, pContext);
    SendDlgItemMessageW(hPanel, IDC_WMP_PAGE, CB_RESETCONTENT, 0, 0);
    wchar_t szOther[64];
    OtherPagesText(pContext, szOther, 64);
    SendDlgItemMessageW(hPanel, IDC_WMP_PAGE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(szOther));
    const int aiTabStops[] = {kAssignmentTabStop};
    SendDlgItemMessageW(hPanel, IDC_WMP_ASSIGNMENTS, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(aiTabStops));
    BuildAssignments(hPanel, pContext);
    WatermarkRules(hPanel, pContext);
}

void WatermarkPanelRefresh(HWND hPanel, PrinterContext* pContext)
{
    ShowSwitches(hPanel, pContext);
    WatermarkRules(hPanel, pContext);
    RedrawPreview(hPanel);
}

BOOL WatermarkPanelCommand(HWND hPanel, PrinterContext* pContext, int idControl, UINT uNotify, HWND)
{
    // Commands outside the panel's consecutive id range go back to the caller as unhandled. Any id
    // inside the range counts as handled, even when no case acts on it.
    if (idControl < IDC_WMP_FRAME || idControl > IDC_WMP_SECOND_COPY)
        return FALSE;
    WatermarkRecord& record = Record(pContext);
    switch (idControl) {
    case IDC_WMP_USE:
        if (uNotify == BN_CLICKED)
            OnUseWatermark(hPanel, pContext);
        break;
    case IDC_WMP_BACKGROUND:
        // The record's ROP follows the box: checked is background, unchecked is foreground.
        if (uNotify == BN_CLICKED)
            record.lWatermarkRop =
                IsDlgButtonChecked(hPanel, IDC_WMP_BACKGROUND) == BST_CHECKED ? WM_ROP_BACKGROUND : WM_ROP_FOREGROUND;
        break;
    case IDC_WMP_OUTLINE:
        if (uNotify == BN_CLICKED)
            record.bWatermarkOutline = IsDlgButtonChecked(hPanel, IDC_WMP_OUTLINE) == BST_CHECKED ? 1 : 0;
        break;
    case IDC_WMP_LIST:
        if (uNotify == LBN_SELCHANGE)
            OnDefinitionChosen(hPanel, pContext);
        break;
    case IDC_WMP_EDIT:
    case IDC_WMP_NEW:
        if (uNotify == BN_CLICKED)
            RunDialog(hPanel, pContext, idControl == IDC_WMP_NEW);
        break;
    case IDC_WMP_DELETE:
        // The record and lists are updated only when the delete succeeds; the assignment list is
        // rebuilt too, since its titles come from the titles combo.
        if (uNotify == BN_CLICKED && DeleteWatermarkDefinition(hPanel, pContext)) {
            // The store has changed the lists, the record and the work state.
            UpdateWatermarkPanelControls(hPanel, pContext);
            RedrawPreview(hPanel);
            BuildAssignments(hPanel, pContext);
        }
        break;
    case IDC_WMP_PAGES:
        if (uNotify == CBN_SELCHANGE) {
            LRESULT i = SendDlgItemMessageW(hPanel, IDC_WMP_PAGES, CB_GETCURSEL, 0, 0);
            // The chosen value replaces the pages field but keeps the second-copy bit. The rules
            // then run again so the custom-assignment controls follow the new choice.
            if (i >= 0 && i < LRESULT(sizeof(kPagesChoices) / sizeof(kPagesChoices[0])))
                record.lWatermarkPages = kPagesChoices[i].dwValue | (record.lWatermarkPages & WM_PAGES_FROM_SECOND_COPY);
            WatermarkRules(hPanel, pContext);
        }
        break;
    case IDC_WMP_SECOND_COPY:
        if (uNotify == BN_CLICKED) {
            if (IsDlgButtonChecked(hPanel, IDC_WMP_SECOND_COPY) == BST_CHECKED)
                record.lWatermarkPages |= WM_PAGES_FROM_SECOND_COPY;
            else
                record.lWatermarkPages &= ~WM_PAGES_FROM_SECOND_COPY;
        }
        break;
    case IDC_WMP_ASSIGNMENTS:
        if (uNotify == LBN_SELCHANGE)
            OnAssignmentChosen(hPanel, pContext);
        break;
    case IDC_WMP_ASSIGN_ADD:
        if (uNotify == BN_CLICKED)
            OnAddAssignment(hPanel, pContext);
        break;
    case IDC_WMP_ASSIGN_DELETE:
        if (uNotify == BN_CLICKED)
            OnDeleteAssignment(hPanel, pContext);
        break;
    case IDC_WMP_PAGE:
        OnPageTyped(hPanel, pContext, uNotify);
        break;
    default:
        break;
    }
    return TRUE;
}

// Only the record's switches are reset, with background as the ROP. The store's definitions and
// assignments are left as they are; the full init then shows them again.
void WatermarkPanelDefault(HWND hPanel, PrinterContext* pContext)
{
    WatermarkRecord& record = Record(pContext);
    record.lWatermarkFlags = 0;
    record.lWatermarkPages = 0;
    record.bWatermarkOutline = 0;
    record.lWatermarkRop = WM_ROP_BACKGROUND;
    // The order matters: InitWatermarkPanel fills the titles that BuildAssignments reads, and
    // FillPagesChoices runs before ShowSwitches selects an entry in that combo.
    WatermarkPanelInit(hPanel, pContext);
    RedrawPreview(hPanel);
}

void WatermarkPanelDestroy(HWND, PrinterContext* pContext)
{
    // Clearing hWatermarkPanel leaves the work state without a panel handle once this panel is
    // gone.
    ReleaseWatermarkWorkState(pContext);
    pContext->dialogs.watermark.hWatermarkPanel = nullptr;
}

}  // namespace

void InitWatermarkPanel(HWND hPanel, PrinterContext* pContext)
{
    WatermarkWorkState& work = pContext->dialogs.watermark;
    // Any earlier work state is released before this panel is recorded as the current one.
    ReleaseWatermarkWorkState(pContext);
    work.hWatermarkPanel = hPanel;
    const WatermarkRecord& record = Record(pContext);
    CheckDlgButton(hPanel, IDC_WMP_USE, (record.lWatermarkFlags & WM_ON) ? BST_CHECKED : BST_UNCHECKED);
    SendDlgItemMessageW(hPanel, IDC_WMP_LIST, LB_RESETCONTENT, 0, 0);
    SendDlgItemMessageW(hPanel, IDC_WMP_TITLE, CB_RESETCONTENT, 0, 0);
    // With TRUE the call fills the definition list and titles. If it fails, "None" is still added,
    // since AddAssignment and OnAddAssignment treat the last title as "None".
    if (!LoadWatermarkDefinition(hPanel, pContext, TRUE)) {
        // No definition: the custom-page titles still end with "None".
        wchar_t szNone[64] = L"";
        LoadStringW(pContext->hResModule, IDS_WATERMARK_TITLE_NONE, szNone, 64);
        SendDlgItemMessageW(hPanel, IDC_WMP_TITLE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(szNone));
    }
    CheckDlgButton(hPanel, IDC_WMP_BACKGROUND, record.lWatermarkRop == WM_ROP_BACKGROUND ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(hPanel, IDC_WMP_OUTLINE, record.bWatermarkOutline ? BST_CHECKED : BST_UNCHECKED);
    UpdateWatermarkPanelControls(hPanel, pContext);
}

void UpdateWatermarkPanelControls(HWND hPanel, PrinterContext* pContext)
{
    // Every enable state of the panel comes from its one rules function,
    // gated by the permission and the print processor.
    WatermarkRules(hPanel, pContext);
}

// Scrolling and mouse input go to the shared no-op handlers, and the rules function serves as the
// panel's update entry.
const AdvancedPanelFns g_watermarkPanel = {
    WatermarkPanelInit,    WatermarkPanelRefresh, WatermarkRules,       WatermarkPanelCommand,
    WatermarkPanelDefault, NoPanelScroll,         WatermarkPanelDestroy, NoPanelMouse,
};

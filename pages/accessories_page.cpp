// The Accessories page of the printer's device sheet: installed options,
// the paper each tray holds and the default source. It edits the private
// job settings of the context; the sheet host writes them to the printer
// data when the user confirms. The only value the page writes itself is the
// probe that tells whether the user may change the printer.
#include "pages/pages.h"

#include "core/build_config.h"
#include "core/module.h"
#include "core/util.h"
#include "pages/accessory_rules.h"
#include "pages/basic_page.h"
#include "pages/page_controls.h"
#include "pages/page_text.h"
#include "pages/page_refresh.h"
#include "res/dialog_ids.h"
#include "res/resource.h"
#include "settings/device_settings.h"
#include "settings/job_settings.h"
#include "sheets/sheet_state.h"

#include <commctrl.h>
#include <compstui.h>
#include <prsht.h>

namespace {

// Printer data written when the page opens: succeeds only for a user who
// may change the printer.
const wchar_t kSaveProbe[] = L"SAVE";

// Help context that the sheet's Help button opens through OpenPageHelp when the page receives
// PSN_HELP.
const DWORD kPageHelpContext = 0x3000;
// Help contexts of the page's controls (id, context), ended by a zero pair.
const DWORD kHelpIds[] = {
    IDC_ACC_AVAILABLE_LABEL, 0x3100, IDC_ACC_AVAILABLE, 0x3100, IDC_ACC_ADD, 0x3100, IDC_ACC_REMOVE, 0x3100,
    IDC_ACC_INSTALLED_LABEL, 0x3100, IDC_ACC_INSTALLED, 0x3100,
    IDC_ACC_SOURCE_LABEL, 0xB200, IDC_ACC_SOURCE_HEADER, 0xB200, IDC_ACC_PAPER_HEADER, 0xB200,
    IDC_ACC_TRAY_ID_HEADER, 0xB200, IDC_ACC_SOURCES, 0xB200,
    IDC_ACC_PAPER_LABEL, 0xB201, IDC_ACC_PAPER, 0xB201, IDC_ACC_DEFAULT_SOURCE_LABEL, 0xB201,
    IDC_ACC_DEFAULT_SOURCE, 0xB201, IDC_ACC_UPDATE, 0xB201,
    IDC_ACC_MEMORY, 0x3100, IDC_ACC_MEMORY_SPIN, 0x3100, IDC_ACC_MEMORY_LABEL, 0x3100, IDC_ACC_AUTO_DETECT, 0x3100,
    605, 0x3300,
    0, 0,
};

// Automatic detection and the memory edit stay in the template but the
// page offers neither.
const int kUnofferedControls[] = {IDC_ACC_AUTO_DETECT,  IDC_ACC_MEMORY_LABEL, IDC_ACC_GROUP,
                                  IDC_ACC_MEMORY,       IDC_ACC_MEMORY_SPIN,  IDC_ACC_MEMORY_UNIT};
// The template's own dialog buttons: the sheet has its own.
const int kSheetButtons[] = {IDOK, IDCANCEL, IDC_PAGE_HELP, IDC_PAGE_ABOUT};
// What the user edits; all of it is disabled for a user who may not change
// the printer.
const int kEditingControls[] = {IDC_ACC_SOURCES, IDC_ACC_PAPER, IDC_ACC_DEFAULT_SOURCE, IDC_ACC_UPDATE,
                                IDC_PAGE_DEFAULT};

// Tab stops of the source list when the resource module has none (dialog units).
const int kDefaultTabStops[] = {68, 140};
// Capacity of the tab-stop array. A resource that lists more stops than this has the extra ones
// ignored.
const int kMaxTabStops = 8;
// The paper list's entry for a slot's paper is looked for among this many.
const int kPaperSearchEntries = 33;

// Sections of the option-name file searched for an option's name, in order.
const wchar_t* const kOptionNameSections[] = {L"INTRAY", L"OUTTRAY", L"DX", L"STORAGE"};
// Size in characters of the buffer that receives a whole section's key list. A longer list is cut
// off and loses its last keys.
const DWORD kKeyListChars = 4096;
// Text shown when neither the option-name file, nor the entry's string, nor the entry's name gives
// anything.
const wchar_t kNoName[] = L"???";
// Size of every single text buffer on the page. A source row uses three of these so it can hold
// all three of its columns.
const int kTextChars = 128;
// The model data file's key of the supported tower feeders (bit 0 = option bit 4).
const wchar_t kTowerSupportKey[] = L"TfSupport";
// The model code that has tower feeders. Only for this model is the tower support read, the tray
// ID column filled and its header shown.
const BYTE kModelTowers = 1;
// String resource given to the bit 0 entries of both lists.
const WORD kOptionNameStringTray2 = IDS_SOURCE_TRAY2;

// --- small helpers -------------------------------------------------------------

int ListCount(HWND hDlg, int id)
{
    // Item count of a list box.
    return int(SendDlgItemMessageW(hDlg, id, LB_GETCOUNT, 0, 0));
}

// LB_GETCURSEL returns -1 when nothing is selected, so callers test the result for being below
// zero.
int ListSelection(HWND hDlg, int id)
{
    return int(SendDlgItemMessageW(hDlg, id, LB_GETCURSEL, 0, 0));
}

// The item data set here is read back later with LB_GETITEMDATA: the option bit for the option
// lists, the slot index for the source list. A failed add returns a negative value, and then no
// data is attached.
void ListAdd(HWND hList, const wchar_t* pszText, LPARAM lData)
{
    LRESULT i = SendMessageW(hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(pszText));
    if (i >= 0)
        SendMessageW(hList, LB_SETITEMDATA, WPARAM(i), lData);
}

// On failure the buffer is emptied, so callers can append or show the result without checking it.
void LoadText(const PrinterContext* pContext, UINT uId, wchar_t* pszOut, int cchOut)
{
    if (!LoadPageString(pContext, uId, pszOut, cchOut))
        pszOut[0] = 0;
}

// Requires pszOut to be terminated and shorter than cchOut. The appended text is cut so that the
// whole buffer, terminator included, stays within cchOut. For example, with cchOut 10 and "abc"
// already present, at most 6 characters are added.
void Append(wchar_t* pszOut, int cchOut, const wchar_t* pszText)
{
    int cch = lstrlenW(pszOut);
    lstrcpynW(pszOut + cch, pszText, cchOut - cch);
}

// A model file named by a 16-character field of the record, in the Windows
// directory. The record may come from any application: only a bare file
// name is taken, never one that leads elsewhere.
BOOL ModelIniPath(const char16_t* pszField, size_t cchField, wchar_t* pszPath, UINT cchPath)
{
    // Sixteen field characters plus the terminator.
    wchar_t szName[17];
    // At most 16 characters of the field are offered, even when the caller's field is longer.
    if (!TakeBareFileName(pszField, cchField < 16 ? cchField : 16, U16(szName)))
        return FALSE;
    const size_t cch = size_t(lstrlenW(szName));
    // Returns 0 on failure, or the size it needs when pszPath is too small. The check below
    // catches both cases.
    UINT cchDir = GetWindowsDirectoryW(pszPath, cchPath);
    // The 1 reserves the backslash, and ">=" keeps room for the terminator. For example, a
    // directory of 10 characters and a name of 12 need 23 of the 260 characters.
    if (cchDir == 0 || cchDir + 1 + cch >= cchPath)
        return FALSE;
    // A root directory already ends in a backslash, so none is added.
    if (pszPath[cchDir - 1] != L'\\')
        lstrcatW(pszPath, L"\\");
    lstrcatW(pszPath, szName);
    return TRUE;
}

// --- option names --------------------------------------------------------------

// The built-in option table: bit 0, the optional lower tray, is the only
// named option.
void BuildOptionEntries(PrinterContext* pContext)
{
    // The table holds ACC_OPTION_BITS entries for the available list, followed by as many for the
    // installed list. It is allocated once on the context heap and reused when the page opens
    // again.
    AccessoriesPageState* pState = &pContext->pages.accessories;
    if (!pState->pOptions)
        pState->pOptions = static_cast<AccessoryOptionEntry*>(
            HeapAlloc(pContext->hHeap, HEAP_ZERO_MEMORY, ACC_OPTION_ENTRIES * sizeof(AccessoryOptionEntry)));
    AccessoryOptionEntry* pEntries = pState->pOptions;
    if (!pEntries)
        return;
    // Zeroed on every build, so no name or string survives from an earlier build.
    ZeroMemory(pEntries, ACC_OPTION_ENTRIES * sizeof(AccessoryOptionEntry));
    AccessoryOptionEntry& available = pEntries[0];
    AccessoryOptionEntry& installed = pEntries[ACC_OPTION_BITS];
    // In build B both entries show only the tray string. Otherwise the available entry shows the
    // fixed name, and the installed entry shows the same name followed by the string in
    // parentheses.
    if (IsBuildB()) {
        available.wStringId = kOptionNameStringTray2;
        installed.wStringId = kOptionNameStringTray2;
    } else {
        // The trailing blank asks for the tray's name in parentheses.
        lstrcpyW(available.szName, L"VL-N7QPF");
        lstrcpyW(installed.szName, L"VL-N7QPF ");
        installed.wStringId = kOptionNameStringTray2;
    }
}

// Called on PSN_RESET. Setting the pointer to null makes the next BuildOptionEntries allocate
// again and keeps the block from being freed twice.
void FreeOptionEntries(PrinterContext* pContext)
{
    AccessoriesPageState* pState = &pContext->pages.accessories;
    if (pState->pOptions)
        HeapFree(pContext->hHeap, 0, pState->pOptions);
    pState->pOptions = nullptr;
}

// The name the model's option-name file gives the bit: the key, up to its
// first "_", whose value is "0x" and the bit as four lower-case hex digits.
BOOL OptionNameFromFile(const PrinterContext* pContext, int iBit, wchar_t* pszOut, int cchOut)
{
    const PrivateJobSettings* pPriv = &pContext->jobSettings.priv;
    wchar_t szPath[MAX_PATH];
    // The option-name file is named by the record's szCopyIni field. Without a usable name, the
    // caller falls back to the entry table.
    if (!ModelIniPath(pPriv->szCopyIni, sizeof(pPriv->szCopyIni) / sizeof(char16_t), szPath, MAX_PATH))
        return FALSE;
    wchar_t szWanted[8];
    // For iBit 3 this gives "0x0008". Eight characters are enough for any bit up to 15: "0x", four
    // digits and the terminator.
    wsprintfW(szWanted, L"0x%04x", 1u << iBit);
    wchar_t* pszKeys = static_cast<wchar_t*>(HeapAlloc(pContext->hHeap, 0, kKeyListChars * sizeof(wchar_t)));
    if (!pszKeys)
        return FALSE;
    BOOL bFound = FALSE;
    for (const wchar_t* pszSection : kOptionNameSections) {
        // With a null key the call returns every key of the section as strings separated by nulls,
        // ending in an empty string. A missing section or file returns 0 and is skipped.
        DWORD cch = GetPrivateProfileStringW(pszSection, nullptr, L"", pszKeys, kKeyListChars, szPath);
        if (cch == 0)
            continue;
        // Two forced terminators make sure the walk below ends even when the list was cut off
        // mid-key.
        pszKeys[kKeyListChars - 1] = 0;
        pszKeys[kKeyListChars - 2] = 0;
        // Each step moves past a key and its terminator. The walk stops at the empty string that
        // ends the list, or once a match is found.
        for (const wchar_t* pszKey = pszKeys; *pszKey && !bFound; pszKey += lstrlenW(pszKey) + 1) {
            wchar_t szValue[16];
            // A value longer than 15 characters is cut off, so it never matches.
            GetPrivateProfileStringW(pszSection, pszKey, L"", szValue, 16, szPath);
            if (lstrcmpW(szValue, szWanted) != 0)
                continue;
            // The name is copied up to the key's first underscore or until the buffer is full. For
            // example, key "ABC_1" with value "0x0001" gives "ABC" for bit 0.
            int i = 0;
            for (; pszKey[i] && pszKey[i] != L'_' && i < cchOut - 1; ++i)
                pszOut[i] = pszKey[i];
            pszOut[i] = 0;
            bFound = TRUE;
        }
        // The sections are searched in their listed order, and the first match wins.
        if (bFound)
            break;
    }
    HeapFree(pContext->hHeap, 0, pszKeys);
    return bFound;
}

// The text of an option entry in a list: the option-name file's name, else
// the entry's string (after the name, in parentheses, when the name ends in
// a blank), else the name, else "???".
void OptionText(const PrinterContext* pContext, int iBit, BOOL bInstalled, wchar_t* pszOut, int cchOut)
{
    // A name from the option-name file takes precedence over the built-in table.
    if (OptionNameFromFile(pContext, iBit, pszOut, cchOut))
        return;
    const AccessoryOptionEntry* pEntries = pContext->pages.accessories.pOptions;
    // Installed entries sit ACC_OPTION_BITS places after the available ones.
    const AccessoryOptionEntry* pEntry = pEntries ? &pEntries[iBit + (bInstalled ? ACC_OPTION_BITS : 0)] : nullptr;
    wchar_t szString[kTextChars] = L"";
    // The string is used only if it loads and is not empty.
    if (pEntry && pEntry->wStringId && LoadPageString(pContext, pEntry->wStringId, szString, kTextChars) &&
        szString[0]) {
        int cchName = lstrlenW(pEntry->szName);
        pszOut[0] = 0;
        // A name such as "X " with the string "Tray 2" becomes "X (Tray 2)". A name without a
        // trailing blank is ignored here and only the string is shown.
        if (cchName > 0 && pEntry->szName[cchName - 1] == L' ') {
            Append(pszOut, cchOut, pEntry->szName);
            Append(pszOut, cchOut, L"(");
            Append(pszOut, cchOut, szString);
            Append(pszOut, cchOut, L")");
        } else {
            lstrcpynW(pszOut, szString, cchOut);
        }
        return;
    }
    // Reached when there is no table, no string ID, or the string is missing or empty.
    lstrcpynW(pszOut, pEntry && pEntry->szName[0] ? pEntry->szName : kNoName, cchOut);
}

// --- lists -------------------------------------------------------------------

void FillOptionLists(HWND hDlg, const PrinterContext* pContext)
{
    const PrivateJobSettings* pPriv = &pContext->jobSettings.priv;
    HWND hAvailable = Item(hDlg, IDC_ACC_AVAILABLE), hInstalled = Item(hDlg, IDC_ACC_INSTALLED);
    SendMessageW(hAvailable, LB_RESETCONTENT, 0, 0);
    SendMessageW(hInstalled, LB_RESETCONTENT, 0, 0);
    // Each bit goes into at most one list. A set bit goes to Installed; a clear bit goes to
    // Available only if AccessoryOffered allows it for the model and the current mask.
    for (int iBit = 0; iBit < ACC_OPTION_BITS; ++iBit) {
        wchar_t szText[kTextChars];
        if (pPriv->wInstalledOptions & (1u << iBit)) {
            OptionText(pContext, iBit, TRUE, szText, kTextChars);
            ListAdd(hInstalled, szText, iBit);
        } else if (AccessoryOffered(pPriv->bModelCode, pPriv->wInstalledOptions, iBit)) {
            OptionText(pContext, iBit, FALSE, szText, kTextChars);
            ListAdd(hAvailable, szText, iBit);
        }
    }
    // Row 0 is selected in both lists. An empty list keeps no selection, and ApplyRules then
    // disables its button.
    SendMessageW(hAvailable, LB_SETCURSEL, 0, 0);
    SendMessageW(hInstalled, LB_SETCURSEL, 0, 0);
}

// The source list's tab stops: RCDATA of the resource module (a count, then
// the stops), or the built-in two.
void SetSourceTabStops(HWND hDlg, const PrinterContext* pContext)
{
    int aStops[kMaxTabStops];
    int cStops = 0;
    HRSRC hInfo = FindResourceW(pContext->hResModule, MAKEINTRESOURCEW(IDR_SOURCE_TABSTOPS), RT_RCDATA);
    HGLOBAL hData = hInfo ? LoadResource(pContext->hResModule, hInfo) : nullptr;
    const WORD* pWords = hData ? static_cast<const WORD*>(LockResource(hData)) : nullptr;
    // Size of the resource in words, not in bytes.
    DWORD cWords = pWords ? SizeofResource(pContext->hResModule, hInfo) / sizeof(WORD) : 0;
    if (cWords > 0) {
        // A count larger than the resource holds reads only what is there.
        DWORD cWanted = pWords[0];
        // A count of 0, or a resource holding only the count, yields no stops and falls back to
        // the two built-in ones.
        for (DWORD i = 1; i <= cWanted && i < cWords && cStops < kMaxTabStops; ++i)
            aStops[cStops++] = pWords[i];
    }
    if (cStops == 0)
        for (int iStop : kDefaultTabStops)
            aStops[cStops++] = iStop;
    // The stops are in dialog units and separate the name, paper and tray ID columns that
    // FillSourceList joins with tabs.
    SendDlgItemMessageW(hDlg, IDC_ACC_SOURCES, LB_SETTABSTOPS, WPARAM(cStops), reinterpret_cast<LPARAM>(aStops));
}

// The resource text is the name. When the row has a non-zero number, FormatNumberText puts that
// number into the text.
void SourceName(const PrinterContext* pContext, const AccessorySource& row, wchar_t* pszOut, int cchOut)
{
    wchar_t szFormat[kTextChars];
    LoadText(pContext, row.uNameId, szFormat, kTextChars);
    if (row.iNumber)
        FormatNumberText(szFormat, row.iNumber, pszOut, cchOut);
    else
        lstrcpynW(pszOut, szFormat, cchOut);
}

// The tray ID column: only model code 1 identifies its trays.
void TrayIdText(const PrinterContext* pContext, int32_t lTrayId, wchar_t* pszOut, int cchOut)
{
    // Four blanks are the default, so models without tray IDs, and IDs outside 0 to 9, show blanks
    // in the column.
    lstrcpynW(pszOut, L"    ", cchOut);
    if (pContext->jobSettings.priv.bModelCode != kModelTowers)
        return;
    // TRAY_UNDEFINED shows the "unknown" text. An ID from 0 to 9 shows as its single digit, so 3
    // becomes "3".
    if (lTrayId == TRAY_UNDEFINED)
        LoadText(pContext, IDS_TRAY_ID_UNKNOWN, pszOut, cchOut);
    else if (lTrayId >= 0 && lTrayId <= 9 && cchOut > 1) {
        pszOut[0] = wchar_t(L'0' + lTrayId);
        pszOut[1] = 0;
    }
}

void FillSourceList(HWND hDlg, const PrinterContext* pContext, int iSelect)
{
    const PrivateJobSettings* pPriv = &pContext->jobSettings.priv;
    HWND hList = Item(hDlg, IDC_ACC_SOURCES);
    SendMessageW(hList, LB_RESETCONTENT, 0, 0);
    // ListAccessorySources decides which slots appear as rows and in what order.
    AccessorySource rows[TRAY_SLOTS];
    int cRows = ListAccessorySources(pPriv, rows);
    for (int i = 0; i < cRows; ++i) {
        const TrayMapEntry& slot = pPriv->trayMap[rows[i].iSlot];
        // Each row is "name<TAB>paper<TAB>tray ID". Append cuts the row off if it would overflow.
        wchar_t szRow[3 * kTextChars] = L"", szPart[kTextChars];
        SourceName(pContext, rows[i], szPart, kTextChars);
        Append(szRow, 3 * kTextChars, szPart);
        Append(szRow, 3 * kTextChars, L"\t");
        szPart[0] = 0;
        // A paper code with no string ID leaves the paper column empty.
        if (UINT uPaper = TrayPaperStringId(slot.lPaperCode, pPriv->bModelCode))
            LoadText(pContext, uPaper, szPart, kTextChars);
        Append(szRow, 3 * kTextChars, szPart);
        Append(szRow, 3 * kTextChars, L"\t");
        TrayIdText(pContext, slot.lTrayId, szPart, kTextChars);
        Append(szRow, 3 * kTextChars, szPart);
        // The row's item data is its slot index, which SelectedSlot reads back.
        ListAdd(hList, szRow, rows[i].iSlot);
    }
    // An iSelect outside the list leaves no row selected, and SelectedSlot then returns -1.
    SendMessageW(hList, LB_SETCURSEL, WPARAM(iSelect), 0);
}

void FillDefaultSourceList(HWND hDlg, const PrinterContext* pContext)
{
    const PrivateJobSettings* pPriv = &pContext->jobSettings.priv;
    HWND hCombo = Item(hDlg, IDC_ACC_DEFAULT_SOURCE);
    SendMessageW(hCombo, CB_RESETCONTENT, 0, 0);
    wchar_t szText[kTextChars];
    // The automatic entry always comes first and carries DMBIN_AUTO. Each source follows with its
    // bin code as item data.
    LoadText(pContext, IDS_SOURCE_AUTO_SELECT_DEFAULT, szText, kTextChars);
    ComboAdd(hCombo, szText, DMBIN_AUTO);
    AccessorySource rows[TRAY_SLOTS];
    int cRows = ListAccessorySources(pPriv, rows);
    for (int i = 0; i < cRows; ++i) {
        SourceName(pContext, rows[i], szText, kTextChars);
        ComboAdd(hCombo, szText, rows[i].sBinCode);
    }
    // DefaultSourceEntry turns the stored lAccessoryCode into the index of the entry to select.
    SendMessageW(hCombo, CB_SETCURSEL, WPARAM(DefaultSourceEntry(rows, cRows, pPriv->lAccessoryCode)), 0);
}

// The slot of the selected source row, -1 for none.
int SelectedSlot(HWND hDlg)
{
    int iRow = ListSelection(hDlg, IDC_ACC_SOURCES);
    if (iRow < 0)
        return -1;
    // This is the slot index that FillSourceList attached to the row.
    return int(SendDlgItemMessageW(hDlg, IDC_ACC_SOURCES, LB_GETITEMDATA, WPARAM(iRow), 0));
}

// The paper size list for a slot (all sizes it feeds, then "undefined"),
// with the slot's paper selected.
void FillPaperList(HWND hDlg, PrinterContext* pContext, int iSlot)
{
    const PrivateJobSettings* pPriv = &pContext->jobSettings.priv;
    HWND hCombo = Item(hDlg, IDC_ACC_PAPER);
    SendMessageW(hCombo, CB_RESETCONTENT, 0, 0);
    // The paper list ends with a DISPLAY_LIST_END entry. If there is no list at all, only
    // "undefined" is offered.
    const DisplayEntry* pItems = static_cast<const DisplayEntry*>(pContext->pages.apLists[PAGE_LIST_PAPER]);
    for (const DisplayEntry* p = pItems; p && p->wStringId != DISPLAY_LIST_END; ++p) {
        // Sizes are filtered per slot only when a slot is selected. With no slot, every size is
        // offered.
        if (iSlot >= 0 && PaperExcludedForSlot(pPriv->bModelCode, iSlot, p->wStringId))
            continue;
        wchar_t szText[kTextChars];
        // Entries whose text cannot be made are left out.
        if (PaperEntryText(pContext, p, szText, kTextChars))
            ComboAdd(hCombo, szText, p->sValue);
    }
    wchar_t szUndefined[kTextChars];
    LoadText(pContext, IDS_UNDEFINED, szUndefined, kTextChars);
    // "Undefined" is always the last entry and carries TRAY_UNDEFINED.
    ComboAdd(hCombo, szUndefined, TRAY_UNDEFINED);

    // If the slot's paper is not found, the first entry is selected.
    int iSelect = 0;
    if (iSlot >= 0 && iSlot < TRAY_SLOTS) {
        int cEntries = int(SendMessageW(hCombo, CB_GETCOUNT, 0, 0));
        // Only the first kPaperSearchEntries entries are compared with the slot's paper.
        for (int i = 0; i < cEntries && i < kPaperSearchEntries; ++i) {
            // Only the low 16 bits of the item data count, and they are sign-extended. This way a
            // negative code compares equal to the slot's 32-bit code.
            if (int32_t(int16_t(SendMessageW(hCombo, CB_GETITEMDATA, WPARAM(i), 0))) ==
                pPriv->trayMap[iSlot].lPaperCode) {
                iSelect = i;
                break;
            }
        }
    }
    SendMessageW(hCombo, CB_SETCURSEL, WPARAM(iSelect), 0);
}

// --- rules ----------------------------------------------------------------------

BOOL Editable(const PrinterContext* pContext)
{
    // Editing needs both the platform's permission and a successful save probe when the page
    // opened.
    return pContext->bPermission && pContext->pages.accessories.bSaveAllowed;
}

// Which controls the user may use, from the lists and the permission.
void ApplyRules(HWND hDlg, const PrinterContext* pContext)
{
    // These controls are hidden and disabled each time, not only when the page opens.
    for (int id : kUnofferedControls) {
        if (HWND h = Item(hDlg, id)) {
            ShowWindow(h, SW_HIDE);
            EnableWindow(h, FALSE);
        }
    }
    const BOOL bEdit = Editable(pContext);
    // A list is usable only when it has items. Add and Remove need a selection in their own list.
    EnableWindow(Item(hDlg, IDC_ACC_AVAILABLE), bEdit && ListCount(hDlg, IDC_ACC_AVAILABLE) > 0);
    EnableWindow(Item(hDlg, IDC_ACC_INSTALLED), bEdit && ListCount(hDlg, IDC_ACC_INSTALLED) > 0);
    EnableWindow(Item(hDlg, IDC_ACC_ADD), bEdit && ListSelection(hDlg, IDC_ACC_AVAILABLE) >= 0);
    EnableWindow(Item(hDlg, IDC_ACC_REMOVE), bEdit && ListSelection(hDlg, IDC_ACC_INSTALLED) >= 0);
    // The tray and default controls follow only the permission, whatever the lists hold.
    for (int id : kEditingControls)
        EnableWindow(Item(hDlg, id), bEdit);
}

void ShowMemory(HWND hDlg, const PrinterContext* pContext)
{
    // The memory edit is hidden, but it is kept up to date with the settings.
    SetDlgItemInt(hDlg, IDC_ACC_MEMORY, pContext->jobSettings.priv.wMemoryMB, FALSE);
}

// Everything the installed options decide, after they changed: both option
// lists, tray presence, the source lists from row 0, the refresh requests
// for the other pages and the picture.
void AfterOptionsChanged(HWND hDlg, PrinterContext* pContext, BYTE bRequests)
{
    // The focus is captured before the refills and ApplyRules, which can disable the control that
    // has it.
    HWND hFocus = GetFocus();
    FillOptionLists(hDlg, pContext);
    // Tray presence is applied before the source lists are filled, because those rows are built
    // from the same private settings.
    ApplyTrayPresence(&pContext->jobSettings.priv);
    // Sources restart at row 0, so the paper list is then filled for that row's slot.
    FillSourceList(hDlg, pContext, 0);
    FillDefaultSourceList(hDlg, pContext);
    FillPaperList(hDlg, pContext, SelectedSlot(hDlg));
    MarkPageRefresh(&pContext->jobSettings, bRequests);
    // Rules come after the refills because they read the new list counts and selections.
    ApplyRules(hDlg, pContext);
    // The focus leaves a list that became empty, and its button, for the
    // other button.
    if (ListCount(hDlg, IDC_ACC_AVAILABLE) == 0 &&
        (hFocus == Item(hDlg, IDC_ACC_AVAILABLE) || hFocus == Item(hDlg, IDC_ACC_ADD)))
        SendMessageW(hDlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(hDlg, IDC_ACC_REMOVE)), TRUE);
    else if (ListCount(hDlg, IDC_ACC_INSTALLED) == 0 &&
             (hFocus == Item(hDlg, IDC_ACC_INSTALLED) || hFocus == Item(hDlg, IDC_ACC_REMOVE)))
        SendMessageW(hDlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(hDlg, IDC_ACC_ADD)), TRUE);
    // The picture is redrawn to show the changed options, and the edit is reported through
    // Changed.
    Redraw(hDlg, IDC_ACC_PICTURE);
    Changed(hDlg);
}

// --- opening ------------------------------------------------------------------

// The picture is centred in its frame at the size the model library gives.
void CentrePicture(HWND hDlg, const PrinterContext* pContext)
{
    HWND hFrame = Item(hDlg, IDC_ACC_PICTURE_FRAME), hPicture = Item(hDlg, IDC_ACC_PICTURE);
    if (!hFrame || !hPicture)
        return;
    RECT rcFrame, rcPicture;
    // Both rectangles are in screen coordinates. Only the frame is mapped into the dialog, since
    // only its position is needed.
    GetWindowRect(hFrame, &rcFrame);
    GetWindowRect(hPicture, &rcPicture);
    MapWindowPoints(nullptr, hDlg, reinterpret_cast<POINT*>(&rcFrame), 2);
    int cx = rcPicture.right - rcPicture.left, cy = rcPicture.bottom - rcPicture.top;
    // The geometry size is used only if it is positive and fits inside the frame. Otherwise the
    // picture keeps its template size.
    if (const ModelPictureGeometry* pGeometry = ModelGeometry(&pContext->sheet)) {
        if (pGeometry->lWidth > 0 && pGeometry->lHeight > 0 && pGeometry->lWidth <= rcFrame.right - rcFrame.left &&
            pGeometry->lHeight <= rcFrame.bottom - rcFrame.top) {
            cx = pGeometry->lWidth;
            cy = pGeometry->lHeight;
        }
    }
    // A frame 200 by 150 at (10, 20) with a 120 by 90 picture gives (50, 50).
    int x = rcFrame.left + (rcFrame.right - rcFrame.left - cx) / 2;
    int y = rcFrame.top + (rcFrame.bottom - rcFrame.top - cy) / 2;
    SetWindowPos(hPicture, nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The sheet has its own OK, Cancel and Help; Default takes About's place
// and starts a group.
void ArrangeSheetButtons(HWND hDlg)
{
    RECT rcAbout = {};
    HWND hAbout = Item(hDlg, IDC_PAGE_ABOUT);
    // About's rectangle is taken in screen coordinates before the buttons are hidden. If About is
    // missing, Default stays where it is.
    BOOL bPlace = hAbout && GetWindowRect(hAbout, &rcAbout);
    for (int id : kSheetButtons) {
        if (HWND h = Item(hDlg, id)) {
            ShowWindow(h, SW_HIDE);
            EnableWindow(h, FALSE);
        }
    }
    HWND hDefault = Item(hDlg, IDC_PAGE_DEFAULT);
    if (!hDefault)
        return;
    if (bPlace) {
        // Converts About's rectangle into the dialog's client coordinates, which SetWindowPos
        // expects for a child.
        MapWindowPoints(nullptr, hDlg, reinterpret_cast<POINT*>(&rcAbout), 2);
        SetWindowPos(hDefault, nullptr, rcAbout.left, rcAbout.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // WS_GROUP makes Default begin a new control group for keyboard navigation.
    SetWindowLongPtrW(hDefault, GWL_STYLE, GetWindowLongPtrW(hDefault, GWL_STYLE) | WS_GROUP);
}

// The tower feeders the model's data file says the printer supports.
WORD TowerSupport(const PrinterContext* pContext)
{
    const PrivateJobSettings* pPriv = &pContext->jobSettings.priv;
    wchar_t szPath[MAX_PATH];
    // The data file is named by the szIniData field. Without a usable file the support is 0.
    if (!ModelIniPath(pPriv->szIniData, sizeof(pPriv->szIniData) / sizeof(char16_t), szPath, MAX_PATH))
        return 0;
    wchar_t szSection[64];
    // The component name is capped at 55 characters, so that " config" and the terminator still
    // fit in 64.
    lstrcpynW(szSection, PlatW(g_build.szConfigComponent), 56);
    lstrcatW(szSection, L" config");
    // A missing key reads as 0. The value is cut to 16 bits.
    return WORD(GetPrivateProfileIntW(szSection, kTowerSupportKey, 0, szPath));
}

void InitPage(HWND hDlg, PrinterContext* pContext)
{
    JobSettings* pJS = &pContext->jobSettings;
    PrivateJobSettings* pPriv = &pJS->priv;
    AccessoriesPageState* pState = &pContext->pages.accessories;
    // The page window is kept in the shared state until WM_DESTROY clears it.
    pState->hPage = hDlg;
    CentrePicture(hDlg, pContext);
    // Tower support is applied to the job settings before the installed mask and the lists are
    // built from them.
    if (pPriv->bModelCode == kModelTowers)
        ApplyTowerSupport(pJS, TowerSupport(pContext));

    BuildOptionEntries(pContext);
    // The stored mask is adjusted for the model before either option list is filled.
    pPriv->wInstalledOptions = OpeningInstalledMask(pPriv->bModelCode, pPriv->wInstalledOptions);
    FillOptionLists(hDlg, pContext);
    // Tab stops are set before any row is added.
    SetSourceTabStops(hDlg, pContext);
    FillSourceList(hDlg, pContext, 0);
    FillDefaultSourceList(hDlg, pContext);
    DWORD cPapers = 0;
    // Called before the paper list is filled.
    BuildPaperItems(pContext, &cPapers);
    FillPaperList(hDlg, pContext, SelectedSlot(hDlg));

    ShowMemory(hDlg, pContext);
    ArrangeSheetButtons(hDlg);
    // For other models the tray ID column stays blank, so its header is hidden as well.
    if (pPriv->bModelCode != kModelTowers) {
        ShowWindow(Item(hDlg, IDC_ACC_TRAY_ID_HEADER), SW_HIDE);
        EnableWindow(Item(hDlg, IDC_ACC_TRAY_ID_HEADER), FALSE);
    }
    // A user the platform declared without the right is not put to the
    // test: the probe would itself be a write.
    pState->bSaveAllowed = pContext->bPermission && WriteDwordValue(pContext->hPrinter, kSaveProbe, 1);
    // Rules run last, after bSaveAllowed is known.
    ApplyRules(hDlg, pContext);
}

// --- commands -------------------------------------------------------------------

void OnAddRemove(HWND hDlg, PrinterContext* pContext, BOOL bAdd)
{
    // A double-click or click while editing is not allowed changes nothing.
    if (!Editable(pContext))
        return;
    const int idList = bAdd ? IDC_ACC_AVAILABLE : IDC_ACC_INSTALLED;
    HWND hList = Item(hDlg, idList);
    // The item acted on is the caret row. The selection only has to exist.
    LRESULT iCaret = SendMessageW(hList, LB_GETCARETINDEX, 0, 0);
    if (iCaret < 0 || ListSelection(hDlg, idList) < 0)
        return;
    LRESULT iBit = SendMessageW(hList, LB_GETITEMDATA, WPARAM(iCaret), 0);
    // Item data outside the option bits is ignored.
    if (iBit < 0 || iBit >= ACC_OPTION_BITS)
        return;
    WORD& wInstalled = pContext->jobSettings.priv.wInstalledOptions;
    // For example, adding bit 0 turns a mask of 0x0000 into 0x0001. Removing it clears the bit
    // again.
    if (bAdd)
        wInstalled = WORD(wInstalled | (1u << iBit));
    else
        wInstalled = WORD(wInstalled & ~(1u << iBit));
    // Asks the other pages to refresh their sources, duplex and destination.
    AfterOptionsChanged(hDlg, pContext, REFRESH_REQ_SOURCES | REFRESH_REQ_DUPLEX | REFRESH_REQ_DESTINATION);
}

void OnUpdate(HWND hDlg, PrinterContext* pContext)
{
    int iRow = ListSelection(hDlg, IDC_ACC_SOURCES);
    int iSlot = SelectedSlot(hDlg);
    HWND hPaper = Item(hDlg, IDC_ACC_PAPER);
    LRESULT iPaper = SendMessageW(hPaper, CB_GETCURSEL, 0, 0);
    // An update needs permission, a selected row with a valid slot, and a selected paper.
    if (!Editable(pContext) || iRow < 0 || iSlot < 0 || iSlot >= TRAY_SLOTS || iPaper < 0)
        return;
    // The item data is sign-extended from 16 bits, so the "undefined" entry stores TRAY_UNDEFINED.
    pContext->jobSettings.priv.trayMap[iSlot].lPaperCode =
        int32_t(int16_t(SendMessageW(hPaper, CB_GETITEMDATA, WPARAM(iPaper), 0)));
    // The selected row is kept, and the paper list is rebuilt for the same slot.
    FillSourceList(hDlg, pContext, iRow);
    FillPaperList(hDlg, pContext, iSlot);
    Changed(hDlg);
}

void OnDefault(HWND hDlg, PrinterContext* pContext)
{
    if (!Editable(pContext))
        return;
    PrivateJobSettings* pPriv = &pContext->jobSettings.priv;
    DWORD dw = 0;
    // The low word of PD_DEFACC holds the installed options and the high word the accessory
    // options. For example, 0x00020001 gives 0x0001 and 0x0002. Without the value, both become 0.
    if (ReadDwordValue(pContext->hPrinter, PD_DEFACC, &dw)) {
        pPriv->wInstalledOptions = LOWORD(dw);
        pPriv->wAccessoryOptions = HIWORD(dw);
    } else {
        pPriv->wInstalledOptions = 0;
        pPriv->wAccessoryOptions = 0;
    }
    DefaultAccessoryTrays(pPriv);
    // With the lower tray installed by default, slot 1 is reset to "undefined" paper and an absent
    // tray after the tray defaults are applied.
    if (pPriv->wInstalledOptions & INSTALLED_LOWER_TRAY) {
        pPriv->trayMap[1].lPaperCode = TRAY_UNDEFINED;
        pPriv->trayMap[1].lTrayId = TRAY_ABSENT;
    }
    FillOptionLists(hDlg, pContext);
    FillSourceList(hDlg, pContext, 0);
    FillDefaultSourceList(hDlg, pContext);
    FillPaperList(hDlg, pContext, SelectedSlot(hDlg));
    // Memory is reset from the low word of PD_DEFRAM, or otherwise from the model's default.
    pPriv->wMemoryMB = ReadDwordValue(pContext->hPrinter, PD_DEFRAM, &dw) ? LOWORD(dw)
                                                                          : DefaultMemoryMB(pPriv->bModelCode);
    ShowMemory(hDlg, pContext);
    // Unlike adding or removing an option, a reset also asks the other pages to refresh memory.
    MarkPageRefresh(&pContext->jobSettings,
                    REFRESH_REQ_SOURCES | REFRESH_REQ_DUPLEX | REFRESH_REQ_MEMORY | REFRESH_REQ_DESTINATION);
    ApplyRules(hDlg, pContext);
    Redraw(hDlg, IDC_ACC_PICTURE);
    Changed(hDlg);
}

// The source list's caret row becomes its selection (a row the keyboard
// reached without choosing it).
void TakeCaretRow(HWND hDlg, PrinterContext* pContext)
{
    HWND hList = Item(hDlg, IDC_ACC_SOURCES);
    LRESULT iCaret = SendMessageW(hList, LB_GETCARETINDEX, 0, 0);
    // Nothing happens when there is no caret or the caret row is already selected.
    if (iCaret < 0 || iCaret == SendMessageW(hList, LB_GETCURSEL, 0, 0))
        return;
    // LB_SETCURSEL sends no LBN_SELCHANGE, so the paper list is refilled here directly.
    SendMessageW(hList, LB_SETCURSEL, WPARAM(iCaret), 0);
    FillPaperList(hDlg, pContext, SelectedSlot(hDlg));
}

void OnSourceList(HWND hDlg, PrinterContext* pContext, WORD wNotify)
{
    switch (wNotify) {
    case LBN_SELCHANGE:
        FillPaperList(hDlg, pContext, SelectedSlot(hDlg));
        break;
    case LBN_SETFOCUS:
        TakeCaretRow(hDlg, pContext);
        break;
    // When the focus moves to Update or to the paper combo (or a child of it), the caret row
    // becomes the selection. Update then acts on the row the user was on.
    case LBN_KILLFOCUS: {
        HWND hFocus = GetFocus();
        HWND hPaper = Item(hDlg, IDC_ACC_PAPER);
        if (hFocus && (hFocus == Item(hDlg, IDC_ACC_UPDATE) || hFocus == hPaper || IsChild(hPaper, hFocus)))
            TakeCaretRow(hDlg, pContext);
        break;
    }
    default:
        break;
    }
}

void OnCommand(HWND hDlg, PrinterContext* pContext, int id, WORD wNotify)
{
    switch (id) {
    case IDC_ACC_ADD:
    case IDC_ACC_REMOVE:
        if (wNotify == BN_CLICKED)
            OnAddRemove(hDlg, pContext, id == IDC_ACC_ADD);
        break;
    case IDC_ACC_AVAILABLE:
    case IDC_ACC_INSTALLED:
        // A double-click on Available adds the option and one on Installed removes it.
        if (wNotify == LBN_DBLCLK)
            OnAddRemove(hDlg, pContext, id == IDC_ACC_AVAILABLE);
        else if (wNotify == LBN_SELCHANGE)
            ApplyRules(hDlg, pContext);
        break;
    case IDC_ACC_SOURCES:
        OnSourceList(hDlg, pContext, wNotify);
        break;
    case IDC_ACC_UPDATE:
        if (wNotify == BN_CLICKED)
            OnUpdate(hDlg, pContext);
        break;
    case IDC_ACC_DEFAULT_SOURCE:
        // The default source is stored as the entry's sign-extended 16-bit bin code. No other page
        // state is rebuilt.
        if (wNotify == CBN_SELCHANGE && Editable(pContext)) {
            HWND hCombo = Item(hDlg, IDC_ACC_DEFAULT_SOURCE);
            LRESULT i = SendMessageW(hCombo, CB_GETCURSEL, 0, 0);
            if (i >= 0) {
                pContext->jobSettings.priv.lAccessoryCode =
                    DWORD(int32_t(int16_t(SendMessageW(hCombo, CB_GETITEMDATA, WPARAM(i), 0))));
                Changed(hDlg);
            }
        }
        break;
    case IDC_PAGE_DEFAULT:
        if (wNotify == BN_CLICKED)
            OnDefault(hDlg, pContext);
        break;
    default:
        break;
    }
}

// --- notifications ---------------------------------------------------------------

void CloseHelp(HWND hDlg, PrinterContext* pContext)
{
    ClosePageHelp(hDlg, pContext, &pContext->pages.accessories.bHelpOpened);
}

INT_PTR OnNotify(HWND hDlg, PrinterContext* pContext, const NMHDR* pHdr)
{
    switch (pHdr->code) {
    case PSN_SETACTIVE:
        // A result of 0 accepts the activation.
        SetWindowLongPtrW(hDlg, DWLP_MSGRESULT, 0);
        return TRUE;
    case PSN_KILLACTIVE:
        CloseHelp(hDlg, pContext);
        // Help is closed, and FALSE lets the sheet leave the page.
        SetWindowLongPtrW(hDlg, DWLP_MSGRESULT, FALSE);
        return TRUE;
    case PSN_APPLY:
        // The settings themselves are written by the sheet host. Here the page only reports that
        // it was applied.
        ReportPageApplied(pContext, SHEET_PAGE_ACCESSORIES);
        SetWindowLongPtrW(hDlg, DWLP_MSGRESULT, PSNRET_NOERROR);
        return TRUE;
    case PSN_RESET:
        // Cancel frees the option table. No message result is set.
        FreeOptionEntries(pContext);
        return TRUE;
    case PSN_HELP:
        // bHelpOpened records the open help so that CloseHelp can close it later.
        OpenPageHelp(hDlg, pContext, kPageHelpContext, &pContext->pages.accessories.bHelpOpened);
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace

INT_PTR CALLBACK AccessoriesPageProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == WM_INITDIALOG) {
        // AdoptPageContext binds the context passed in lParam to the window. If it fails, the page
        // is left without initialisation. TRUE lets the dialog manager set the focus.
        PrinterContext* pContext = AdoptPageContext(hDlg, lParam);
        if (pContext)
            InitPage(hDlg, pContext);
        return TRUE;
    }
    PrinterContext* pContext = WindowContext(hDlg);
    // Messages for a window without a context are left to default handling.
    if (!pContext)
        return FALSE;
    switch (uMsg) {
    case WM_DRAWITEM:
        return DrawPageItem(hDlg, reinterpret_cast<const DRAWITEMSTRUCT*>(lParam), pContext);
    case WM_NOTIFY:
        return OnNotify(hDlg, pContext, reinterpret_cast<const NMHDR*>(lParam));
    case WM_COMMAND:
        OnCommand(hDlg, pContext, LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    case WM_HELP: {
        const HELPINFO* pInfo = reinterpret_cast<const HELPINFO*>(lParam);
        // Only help for a control window is answered. kHelpIds maps each control to its help
        // context.
        if (pContext->pHelpFile && pInfo && pInfo->iContextType == HELPINFO_WINDOW)
            WinHelpW(static_cast<HWND>(pInfo->hItemHandle), pContext->pHelpFile, HELP_WM_HELP,
                     reinterpret_cast<ULONG_PTR>(kHelpIds));
        return TRUE;
    }
    case WM_CONTEXTMENU:
        // wParam is the window that was right-clicked.
        if (pContext->pHelpFile)
            WinHelpW(reinterpret_cast<HWND>(wParam), pContext->pHelpFile, HELP_CONTEXTMENU,
                     reinterpret_cast<ULONG_PTR>(kHelpIds));
        return TRUE;
    case WM_DESTROY:
        CloseHelp(hDlg, pContext);
        // The stored page window is cleared, so nothing in the shared state refers to the
        // destroyed window.
        pContext->pages.accessories.hPage = nullptr;
        return FALSE;
    default:
        return FALSE;
    }
}

// The Destination panel of the Advanced page: where a job goes on a printer
// with a mailbox unit or a finisher (standard tray, stacker, sorter,
// finisher, one tray, a mailbox user's tray), the reserved mailboxes, and
// the named user settings that keep these choices.
#include "pages/advanced_panels.h"

#include "core/util.h"
#include "dialogs/mailbox_rules.h"
#include "dialogs/mailbox_settings.h"
#include "pages/basic_page.h"
#include "pages/page_controls.h"
#include "res/dialog_ids.h"
#include "res/resource.h"
#include "settings/job_settings.h"

#include <cwchar>

namespace {

// Size in wide characters of the buffers used for list entries and format strings.
const int kTextChars = 128;

// A destination entry's item data: the sDestination it stands for in the
// low word, its kind (DEST_ENTRY_*) in the high word.
LPARAM DestinationData(const DestinationEntry& entry)
{
    // The value is cast to WORD and DataValue casts it back through int16_t, so a negative sValue
    // survives: -3 is stored as 0xFFFD and read back as -3.
    return LPARAM(MAKELONG(WORD(entry.sValue), entry.bKind));
}
int16_t DataValue(LPARAM lData)
{
    return int16_t(LOWORD(lData));
}
BYTE DataKind(LPARAM lData)
{
    return BYTE(HIWORD(lData));
}

BOOL FinisherInstalled(const PrinterContext* pContext)
{
    return (pContext->jobSettings.priv.wInstalledOptions & INSTALLED_FINISHER) != 0;
}

// A destination other than the standard tray needs a paper of the
// description and no hand feed forced by the Basic page.
BOOL PaperAllowsDestination(const PrinterContext* pContext)
{
    // Checked in order: a user-defined paper, fit scaling onto a user-defined output paper, then
    // the manual-feed bit of bPageRefresh; only Rules uses the result, to enable the destination
    // list.
    const JobSettings* pJS = &pContext->jobSettings;
    if (pJS->dm.dmPaperSize == DMPAPER_USER)
        return FALSE;
    if (pJS->priv.bScalingMode == SCALING_FIT && pJS->priv.sOutputPaper == DMPAPER_USER)
        return FALSE;
    return (pJS->priv.bPageRefresh & PAGEREFRESH_MANUAL_FEED) == 0;
}

// The resource's format with the number filled in; nothing else the format
// asks for is read.
void Format(const PrinterContext* pContext, UINT uId, int iNumber, wchar_t* pszOut, int cch)
{
    wchar_t szFormat[kTextChars];
    if (!LoadPageString(pContext, uId, szFormat, kTextChars))
        std::wcscpy(szFormat, L"%d");
    FormatResourceText(U16(szFormat), &iNumber, 1, nullptr, 0, U16(pszOut), size_t(cch));
}

void EntryText(const PrinterContext* pContext, const DestinationEntry& entry, wchar_t* pszText, int cch)
{
    // Emptied first, so an entry whose string fails to load reads as empty.
    pszText[0] = 0;
    switch (entry.bKind) {
    case DEST_ENTRY_STANDARD:
        LoadPageString(pContext, IDS_DEST_STANDARD_TRAY, pszText, cch);
        break;
    case DEST_ENTRY_FINISHER:
        LoadPageString(pContext, IDS_DEST_FINISHER, pszText, cch);
        break;
    case DEST_ENTRY_STACKER:
        Format(pContext, IDS_DEST_STACKER, entry.iNumber, pszText, cch);
        break;
    case DEST_ENTRY_SORTER:
        Format(pContext, IDS_DEST_SORTER, entry.iNumber, pszText, cch);
        break;
    case DEST_ENTRY_USER: {
        wchar_t szSuffix[kTextChars];
        Format(pContext, IDS_DEST_USER_TRAY_SUFFIX, entry.iNumber, szSuffix, kTextChars);
        // A user's tray reads as the user's name followed by the suffix format filled with the
        // tray number.
        _snwprintf(pszText, cch, L"%s%s", pContext->dialogs.mailbox.pUsers[entry.iUser].szName, szSuffix);
        // _snwprintf leaves the buffer unterminated when it truncates, so the last slot is
        // terminated explicitly.
        pszText[cch - 1] = 0;
        break;
    }
    default: {
        Format(pContext, IDS_DEST_KZ_TRAY, entry.iNumber, pszText, cch);
        if (entry.bMailbox) {
            wchar_t szMark[kTextChars];
            LoadPageString(pContext, IDS_DEST_MAILBOX_SUFFIX, szMark, kTextChars);
            size_t cchText = std::wcslen(pszText);
            // The mark is appended into the room left after the tray text; lstrcpynW's count
            // includes the terminator, so the result always fits cch.
            lstrcpynW(pszText + cchText, szMark, int(cch - cchText));
        }
        break;
    }
    }
}

// The destination entries of the job's unit, on the context's heap (freed
// by the caller); null without memory.
DestinationEntry* BuildEntries(PrinterContext* pContext, int* pcEntries)
{
    // Two blocks from the context's heap: the entries, which are returned, and a scratch array of
    // each user's tray. When either allocation fails, both are freed, null is returned and
    // *pcEntries is left as it was.
    const PrivateJobSettings* pPriv = &pContext->jobSettings.priv;
    const MailboxState* pState = &pContext->dialogs.mailbox;
    HANDLE hHeap = pContext->hHeap;
    DestinationEntry* pEntries =
        static_cast<DestinationEntry*>(HeapAlloc(hHeap, 0, sizeof(DestinationEntry) * DESTINATION_ENTRIES_MAX));
    int16_t* pTrays = static_cast<int16_t*>(HeapAlloc(hHeap, 0, sizeof(int16_t) * MAILBOX_USERS_MAX));
    if (!pEntries || !pTrays) {
        if (pEntries)
            HeapFree(hHeap, 0, pEntries);
        if (pTrays)
            HeapFree(hHeap, 0, pTrays);
        return nullptr;
    }
    // With no user list, DestinationEntries gets zero users.
    int cUsers = pState->pUsers ? pState->cUsers : 0;
    for (int i = 0; i < cUsers; ++i)
        pTrays[i] = pState->pUsers[i].sTray;
    *pcEntries = DestinationEntries(pPriv->bMailboxCount, pPriv->sMailbox, FinisherInstalled(pContext), pTrays, cUsers,
                                    pEntries);
    // Only the tray array is freed here; the caller frees the entries on pContext->hHeap.
    HeapFree(hHeap, 0, pTrays);
    return pEntries;
}

void FillMailboxCountList(HWND hPage, PrinterContext* pContext)
{
    PrivateJobSettings* pPriv = &pContext->jobSettings.priv;
    // The clamp and the normalised mailbox are written back into the job settings, so the lists
    // and Rules see the corrected values.
    if (pPriv->bMailboxCount > MAILBOX_TRAYS_MAX)
        pPriv->bMailboxCount = MAILBOX_TRAYS_MAX;
    pPriv->sMailbox = NormaliseMailbox(pPriv->bMailboxCount, pPriv->sMailbox);
    HWND hList = Item(hPage, IDC_DEST_MAILBOX);
    SendMessageW(hList, CB_RESETCONTENT, 0, 0);
    MailboxCountEntry aEntries[MAILBOX_TRAYS_MAX + 1];
    int cEntries = MailboxCountEntries(pPriv->bMailboxCount, aEntries);
    for (int i = 0; i < cEntries; ++i) {
        wchar_t szText[kTextChars];
        // A shown count of 0 uses the "none" string, 1 the singular format and anything else the
        // plural one; each item's data is the sValue that Command stores in sMailbox.
        if (aEntries[i].iShown == 0)
            LoadPageString(pContext, IDS_MAILBOX_NONE, szText, kTextChars);
        else
            Format(pContext, aEntries[i].iShown == 1 ? IDS_MAILBOX_COUNT_ONE : IDS_MAILBOX_COUNT_PLURAL,
                   aEntries[i].iShown, szText, kTextChars);
        ComboAdd(hList, szText, aEntries[i].sValue);
    }
    SendMessageW(hList, CB_SETCURSEL, MailboxCountSelection(pPriv->bMailboxCount, pPriv->sMailbox), 0);
}

// Fills the destination list and selects the job's destination: through
// the remembered user when that user is listed, else its own entry.
void FillDestinationList(HWND hPage, PrinterContext* pContext)
{
    HWND hList = Item(hPage, IDC_DEST_LIST);
    SendMessageW(hList, CB_RESETCONTENT, 0, 0);
    int cEntries = 0;
    DestinationEntry* pEntries = BuildEntries(pContext, &cEntries);
    if (!pEntries)
        return;
    const MailboxState* pState = &pContext->dialogs.mailbox;
    // iListedUser counts among user entries only, not list positions; DestinationSelection gets it
    // as that ordinal.
    int iListedUser = -1, cListedUsers = 0;
    for (int i = 0; i < cEntries; ++i) {
        wchar_t szText[kTextChars];
        EntryText(pContext, pEntries[i], szText, kTextChars);
        ComboAdd(hList, szText, DestinationData(pEntries[i]));
        if (pEntries[i].bKind != DEST_ENTRY_USER)
            continue;
        // The first user entry whose name equals the remembered one, ignoring case, and whose
        // value is the job's destination. An empty remembered name never matches, so selection
        // then rests on sDestination alone.
        if (iListedUser < 0 && pState->szDestinationUser[0] &&
            lstrcmpiW(pState->pUsers[pEntries[i].iUser].szName, pState->szDestinationUser) == 0 &&
            pEntries[i].sValue == pContext->jobSettings.priv.sDestination)
            iListedUser = cListedUsers;
        ++cListedUsers;
    }
    int iSelect = DestinationSelection(pEntries, cEntries, pContext->jobSettings.priv.sDestination, iListedUser);
    // The entries are freed here because only the index is needed from this point.
    HeapFree(pContext->hHeap, 0, pEntries);
    if (iSelect < 0) {
        // A destination the unit no longer has: the standard tray.
        iSelect = 0;
        pContext->jobSettings.priv.sDestination = DEST_STANDARD_TRAY;
    }
    SendMessageW(hList, CB_SETCURSEL, iSelect, 0);
}

// Refills the destination list keeping the chosen entry by its text (or by
// the text before its tray suffix); tells the panel when the choice moved.
void RefreshDestinationList(HWND hPage, PrinterContext* pContext)
{
    HWND hList = Item(hPage, IDC_DEST_LIST);
    wchar_t szOld[kTextChars] = L"";
    LRESULT iOld = SendMessageW(hList, CB_GETCURSEL, 0, 0);
    LPARAM lOldData = iOld >= 0 ? SendMessageW(hList, CB_GETITEMDATA, iOld, 0) : 0;
    // Text that would not fit szOld is never read, so szOld stays empty and the refill selects the
    // first entry.
    if (iOld >= 0 && SendMessageW(hList, CB_GETLBTEXTLEN, iOld, 0) < kTextChars)
        SendMessageW(hList, CB_GETLBTEXT, iOld, reinterpret_cast<LPARAM>(szOld));
    FillDestinationList(hPage, pContext);
    // CB_FINDSTRING from -1 searches the whole list for the first entry that begins with the text,
    // ignoring case.
    LRESULT iNew = szOld[0] ? SendMessageW(hList, CB_FINDSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(szOld)) : CB_ERR;
    if (iNew == CB_ERR && szOld[0]) {
        // When the full text is gone, a retry uses the part before the last '(' with trailing
        // blanks trimmed: "name (3)" is searched as "name". Text that is only blanks before '(' is
        // not searched.
        wchar_t* pParen = std::wcsrchr(szOld, L'(');
        if (pParen) {
            *pParen = 0;
            size_t cch = std::wcslen(szOld);
            while (cch && szOld[cch - 1] == L' ')
                szOld[--cch] = 0;
            if (cch)
                iNew = SendMessageW(hList, CB_FINDSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(szOld));
        }
    }
    // Nothing matched: the first entry, the standard tray when FillDestinationList did not fail.
    if (iNew == CB_ERR)
        iNew = 0;
    SendMessageW(hList, CB_SETCURSEL, iNew, 0);
    // PostSelChange is called only when the selected index or its item data differs from before
    // the refill.
    if (SendMessageW(hList, CB_GETITEMDATA, iNew, 0) != lOldData || iNew != iOld)
        PostSelChange(hPage, IDC_DEST_LIST);
}

void Rules(HWND hPage, PrinterContext* pContext)
{
    // Hidden, the controls stay disabled; showing the panel applies the rules.
    if (CurrentPanelKind(&pContext->pages) != PANEL_DESTINATION)
        return;
    const PrivateJobSettings* pPriv = &pContext->jobSettings.priv;
    // Each single-letter local is one input to the rules below: a the permission, n the mailbox
    // count, d the destination, f the finisher, q the paper check.
    BOOL a = pContext->bPermission;
    int n = pPriv->bMailboxCount;
    int d = pPriv->sDestination;
    BOOL f = FinisherInstalled(pContext);
    BOOL q = PaperAllowsDestination(pContext);
    // The frame, picture and separators stay disabled in every state.
    Enable(hPage, IDC_DEST_FRAME, IDC_DEST_PICTURE, FALSE);
    Enable(hPage, IDC_DEST_SEPARATOR1, IDC_DEST_SEPARATOR1, FALSE);
    Enable(hPage, IDC_DEST_SEPARATOR2, IDC_DEST_SEPARATOR2, FALSE);
    // The destination list needs permission, an allowed paper and either a finisher or at least
    // one mailbox tray.
    Enable(hPage, IDC_DEST_LABEL, IDC_DEST_LIST, a && q && (f || n > 0));
    // Full-tray handling applies only when the destination is a mailbox tray from 1 to n: with n =
    // 4, d = 5 leaves it disabled.
    Enable(hPage, IDC_DEST_FULL, IDC_DEST_FULL, a && d > 0 && d <= n);
    Enable(hPage, IDC_DEST_STAPLE, IDC_DEST_JOB_OFFSET, a && d == DEST_FINISHER);
    // For model code 1 the staple and job offset boxes are hidden after being enabled or disabled;
    // nothing in this file shows them again.
    if (pPriv->bModelCode == 1) {
        ShowWindow(Item(hPage, IDC_DEST_STAPLE), SW_HIDE);
        ShowWindow(Item(hPage, IDC_DEST_JOB_OFFSET), SW_HIDE);
    }
    Enable(hPage, IDC_DEST_MAILBOX_LABEL, IDC_DEST_MAILBOX, a && n > 0);
    Enable(hPage, IDC_DEST_EDIT_USERS, IDC_DEST_EDIT_USERS, a && n > 0 && pPriv->sMailbox > 0);
    Enable(hPage, IDC_DEST_SETTING_LABEL, IDC_DEST_SAVE_AS, a && n > 0);
    // Delete needs a saved setting chosen, because index 0 is the printer's own setting.
    Enable(hPage, IDC_DEST_DELETE, IDC_DEST_DELETE, a && n > 0 && pContext->dialogs.mailbox.iSetting != 0);
    // Mailbox monitoring is disabled while the job forces manual feed.
    Enable(hPage, IDC_DEST_MONITOR, IDC_DEST_MONITOR, a && n > 0 && (pPriv->bPageRefresh & PAGEREFRESH_MANUAL_FEED) == 0);
    Enable(hPage, IDC_PAGE_DEFAULT, IDC_PAGE_DEFAULT, a);
}

void ShowChecks(HWND hPage, const PrinterContext* pContext)
{
    const PrivateJobSettings* pPriv = &pContext->jobSettings.priv;
    // Any nonzero value shows as checked.
    CheckDlgButton(hPage, IDC_DEST_FULL, pPriv->sFullTrayAction ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(hPage, IDC_DEST_STAPLE, pPriv->bStaple ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(hPage, IDC_DEST_JOB_OFFSET, pPriv->bJobOffset ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(hPage, IDC_DEST_MONITOR, pPriv->lMailboxMonitor ? BST_CHECKED : BST_UNCHECKED);
}

// Lists follow the job's values; the chosen user setting stays.
void Refresh(HWND hPage, PrinterContext* pContext)
{
    // Order matters: the mailbox list clamps bMailboxCount and normalises sMailbox before
    // BuildEntries reads them, and Rules runs last because FillDestinationList may reset
    // sDestination to the standard tray.
    FillMailboxCountList(hPage, pContext);
    FillDestinationList(hPage, pContext);
    ShowChecks(hPage, pContext);
    Rules(hPage, pContext);
    Redraw(hPage, IDC_DEST_PICTURE);
}

// Passed to AddSettingName through ReadMailboxSettingNames' void pointer: the list to fill, and
// whether the names read belong to the administrators.
struct SettingListFill {
    HWND hList;
    BOOL bAdmin;
};

void AddSettingName(const wchar_t* pszName, void* pv)
{
    const SettingListFill* pFill = static_cast<const SettingListFill*>(pv);
    wchar_t szEntry[MAILBOX_SETTING_TEXT_CHARS];
    // Administrators' names get MAILBOX_ADMIN_MARK appended, so a user's setting of the same name
    // stays a separate entry.
    _snwprintf(szEntry, MAILBOX_SETTING_TEXT_CHARS, pFill->bAdmin ? L"%s" MAILBOX_ADMIN_MARK : L"%s", pszName);
    szEntry[MAILBOX_SETTING_TEXT_CHARS - 1] = 0;
    // A text already listed (CB_FINDSTRINGEXACT ignores case) is not added again.
    if (SendMessageW(pFill->hList, CB_FINDSTRINGEXACT, 0, reinterpret_cast<LPARAM>(szEntry)) == CB_ERR)
        SendMessageW(pFill->hList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(szEntry));
}

// "Save As Administrators" is offered to whoever may administer the printer.
BOOL MayAdministerPrinter(const PrinterContext* pContext)
{
    wchar_t szPrinter[kTextChars];
    MailboxPrinterName(pContext, szPrinter, kTextChars);
    // Only whether the printer opens with administer access matters; the handle is closed at once.
    PRINTER_DEFAULTSW defaults = {nullptr, nullptr, PRINTER_ACCESS_ADMINISTER};
    HANDLE hAdmin = nullptr;
    if (!szPrinter[0] || !OpenPrinterW(szPrinter, &hAdmin, &defaults))
        return FALSE;
    ClosePrinter(hAdmin);
    return TRUE;
}

// The setting list: the printer's own setting first (shown by the printer's
// name), then the administrators' and this user's saved settings. The job
// keeps its values; the users and the destination user of the printer's own
// setting are read so that the destination list can name them.
void Init(HWND hPage, PrinterContext* pContext)
{
    MailboxState* pState = &pContext->dialogs.mailbox;
    // Replaces all the flags, so a save flag left by an earlier Save As is cleared on each Init.
    pState->bAdminFlags = MayAdministerPrinter(pContext) ? MAILBOX_ADMIN_SHOW : 0;
    HWND hSettings = Item(hPage, IDC_DEST_SETTING);
    SendMessageW(hSettings, CB_RESETCONTENT, 0, 0);
    wchar_t szPrinter[kTextChars];
    MailboxPrinterName(pContext, szPrinter, kTextChars);
    // Index 0 is always the printer's own setting; OnDelete and Rules rely on this.
    SendMessageW(hSettings, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(szPrinter));
    SettingListFill adminFill = {hSettings, TRUE};
    ReadMailboxSettingNames(TRUE, AddSettingName, &adminFill);
    SettingListFill userFill = {hSettings, FALSE};
    ReadMailboxSettingNames(FALSE, AddSettingName, &userFill);
    SendMessageW(hSettings, CB_SETCURSEL, 0, 0);
    pState->iSetting = 0;
    // FALSE here, where LoadChosenSetting passes TRUE, so the job keeps its values as this
    // function's comment states.
    ReadMailboxSetting(pContext, 0, szPrinter, FALSE);
    Refresh(hPage, pContext);
}

// FALSE with an empty pszEntry when nothing is selected or the text would not fit
// MAILBOX_SETTING_TEXT_CHARS; *piEntry is set only on success.
BOOL SelectedSetting(HWND hPage, int* piEntry, wchar_t* pszEntry)
{
    HWND hSettings = Item(hPage, IDC_DEST_SETTING);
    LRESULT i = SendMessageW(hSettings, CB_GETCURSEL, 0, 0);
    pszEntry[0] = 0;
    if (i == CB_ERR || SendMessageW(hSettings, CB_GETLBTEXTLEN, i, 0) >= MAILBOX_SETTING_TEXT_CHARS)
        return FALSE;
    SendMessageW(hSettings, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(pszEntry));
    *piEntry = int(i);
    return TRUE;
}

void LoadChosenSetting(HWND hPage, PrinterContext* pContext)
{
    int iEntry = 0;
    wchar_t szEntry[MAILBOX_SETTING_TEXT_CHARS];
    if (!SelectedSetting(hPage, &iEntry, szEntry))
        return;
    pContext->dialogs.mailbox.iSetting = iEntry;
    // Reads the chosen setting with TRUE, then Refresh rebuilds the lists and the rules from what
    // it loaded.
    ReadMailboxSetting(pContext, iEntry, szEntry, TRUE);
    Refresh(hPage, pContext);
}

void OnDestination(HWND hPage, PrinterContext* pContext)
{
    HWND hList = Item(hPage, IDC_DEST_LIST);
    LRESULT i = SendMessageW(hList, CB_GETCURSEL, 0, 0);
    if (i == CB_ERR)
        return;
    LPARAM lData = SendMessageW(hList, CB_GETITEMDATA, i, 0);
    // The low word of the item data becomes the job's destination.
    pContext->jobSettings.priv.sDestination = DataValue(lData);
    MailboxState* pState = &pContext->dialogs.mailbox;
    // Cleared for every choice, so only a user entry names a destination user.
    pState->szDestinationUser[0] = 0;
    if (DataKind(lData) == DEST_ENTRY_USER) {
        // The name as the user list holds it: a name may itself contain
        // " (", so it is not cut from the entry's text.
        int cEntries = 0;
        DestinationEntry* pEntries = BuildEntries(pContext, &cEntries);
        if (pEntries) {
            // List positions match entry positions because FillDestinationList adds one item per
            // entry in BuildEntries' order; the kind check guards against the two drifting apart.
            if (i < cEntries && pEntries[i].bKind == DEST_ENTRY_USER && pState->pUsers)
                lstrcpynW(pState->szDestinationUser, pState->pUsers[pEntries[i].iUser].szName,
                          MAILBOX_DEST_USER_CHARS + 1);
            HeapFree(pContext->hHeap, 0, pEntries);
        }
    }
    Rules(hPage, pContext);
    Redraw(hPage, IDC_DEST_PICTURE);
}

void OnEditUsers(HWND hPage, PrinterContext* pContext)
{
    PrivateJobSettings* pPriv = &pContext->jobSettings.priv;
    // The count and mailbox are saved before the dialog and restored after it, whether or not it
    // returns IDOK; the destination list is refreshed only on IDOK.
    BYTE bCount = pPriv->bMailboxCount;
    int16_t sMailbox = pPriv->sMailbox;
    if (RunMailboxUsersDialog(hPage, pContext) == IDOK)
        RefreshDestinationList(hPage, pContext);
    pPriv->bMailboxCount = bCount;
    pPriv->sMailbox = sMailbox;
}

void OnSaveAs(HWND hPage, PrinterContext* pContext)
{
    MailboxState* pState = &pContext->dialogs.mailbox;
    BYTE bFlags = pState->bAdminFlags;
    // Shift offers the administrators' choice, set, to whoever holds it down.
    if (!(bFlags & MAILBOX_ADMIN_SHOW) && (GetKeyState(VK_SHIFT) & 0x8000))
        bFlags |= MAILBOX_ADMIN_SHOW | MAILBOX_ADMIN_SAVE;
    HWND hSettings = Item(hPage, IDC_DEST_SETTING);
    if (RunMailboxSaveAsDialog(hPage, pContext, hSettings, &bFlags) == IDOK) {
        // Only the save bit returns to the state, after OK or not; a show bit added through Shift
        // is not kept.
        pState->bAdminFlags = BYTE((pState->bAdminFlags & ~MAILBOX_ADMIN_SAVE) | (bFlags & MAILBOX_ADMIN_SAVE));
        int iEntry = 0;
        wchar_t szEntry[MAILBOX_SETTING_TEXT_CHARS];
        // On OK, the setting now selected in the list is written and becomes the chosen one.
        if (SelectedSetting(hPage, &iEntry, szEntry)) {
            WriteMailboxSetting(pContext, iEntry, szEntry);
            pState->iSetting = iEntry;
        }
    } else {
        pState->bAdminFlags = BYTE((pState->bAdminFlags & ~MAILBOX_ADMIN_SAVE) | (bFlags & MAILBOX_ADMIN_SAVE));
    }
    Rules(hPage, pContext);
}

void OnDelete(HWND hPage, PrinterContext* pContext)
{
    int iEntry = 0;
    wchar_t szEntry[MAILBOX_SETTING_TEXT_CHARS];
    // Index 0, the printer's own setting, is never deleted.
    if (!SelectedSetting(hPage, &iEntry, szEntry) || iEntry == 0)
        return;
    HWND hSettings = Item(hPage, IDC_DEST_SETTING);
    int cItems = int(SendMessageW(hSettings, CB_GETCOUNT, 0, 0));
    int cKept = 0;
    wchar_t(*pKept)[MAILBOX_SETTING_TEXT_CHARS] = static_cast<wchar_t(*)[MAILBOX_SETTING_TEXT_CHARS]>(
        HeapAlloc(pContext->hHeap, 0, sizeof(wchar_t[MAILBOX_SETTING_TEXT_CHARS]) * (cItems > 0 ? cItems : 1)));
    const wchar_t** apszKept =
        static_cast<const wchar_t**>(HeapAlloc(pContext->hHeap, 0, sizeof(wchar_t*) * (cItems > 0 ? cItems : 1)));
    if (pKept && apszKept) {
        // Starts at 1 to leave out the printer's own entry; the deleted entry and any text too
        // long for a slot are skipped too.
        for (int i = 1; i < cItems; ++i) {
            if (i == iEntry || SendMessageW(hSettings, CB_GETLBTEXTLEN, i, 0) >= MAILBOX_SETTING_TEXT_CHARS)
                continue;
            SendMessageW(hSettings, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(pKept[cKept]));
            apszKept[cKept] = pKept[cKept];
            ++cKept;
        }
        RemoveMailboxSetting(pContext, szEntry, apszKept, cKept);
    }
    if (pKept)
        HeapFree(pContext->hHeap, 0, pKept);
    if (apszKept)
        HeapFree(pContext->hHeap, 0, apszKept);
    // The list entry is removed and the printer's own setting is loaded again, whether or not the
    // texts could be collected.
    SendMessageW(hSettings, CB_DELETESTRING, iEntry, 0);
    SendMessageW(hSettings, CB_SETCURSEL, 0, 0);
    LoadChosenSetting(hPage, pContext);
    Rules(hPage, pContext);
}

// TRUE for every control of this panel, even when its notification is ignored; FALSE only for
// controls that belong elsewhere.
BOOL Command(HWND hPage, PrinterContext* pContext, int idControl, UINT uNotify, HWND)
{
    PrivateJobSettings* pPriv = &pContext->jobSettings.priv;
    BOOL bChecked = FALSE;
    switch (idControl) {
    case IDC_DEST_LIST:
        if (uNotify != CBN_SELCHANGE)
            return TRUE;
        OnDestination(hPage, pContext);
        break;
    case IDC_DEST_FULL:
    case IDC_DEST_MONITOR:
    case IDC_DEST_STAPLE:
    case IDC_DEST_JOB_OFFSET:
        if (uNotify != BN_CLICKED)
            return TRUE;
        // Read after the click, so the box already shows its new state.
        bChecked = IsDlgButtonChecked(hPage, idControl) == BST_CHECKED;
        if (idControl == IDC_DEST_FULL) {
            pPriv->sFullTrayAction = bChecked ? 1 : 0;
        } else if (idControl == IDC_DEST_MONITOR) {
            pPriv->lMailboxMonitor = bChecked ? 1 : 0;
        } else if (idControl == IDC_DEST_STAPLE) {
            // Stapling and job offset exclude each other.
            pPriv->bStaple = bChecked ? 1 : 0;
            if (bChecked) {
                CheckDlgButton(hPage, IDC_DEST_JOB_OFFSET, BST_UNCHECKED);
                pPriv->bJobOffset = 0;
            }
        } else {
            pPriv->bJobOffset = bChecked ? 1 : 0;
            if (bChecked) {
                CheckDlgButton(hPage, IDC_DEST_STAPLE, BST_UNCHECKED);
                pPriv->bStaple = 0;
            }
        }
        break;
    case IDC_DEST_MAILBOX: {
        if (uNotify != CBN_SELCHANGE)
            return TRUE;
        LPARAM lValue = 0;
        // With no selection, nothing changes and Changed is not called.
        if (!ComboSelectedData(Item(hPage, IDC_DEST_MAILBOX), &lValue))
            return TRUE;
        pPriv->sMailbox = int16_t(lValue);
        // The mailbox choice changes which entries exist, so the destination list is rebuilt,
        // keeping the old choice by its text when it can.
        RefreshDestinationList(hPage, pContext);
        Rules(hPage, pContext);
        Redraw(hPage, IDC_DEST_PICTURE);
        break;
    }
    case IDC_DEST_EDIT_USERS:
        if (uNotify != BN_CLICKED)
            return TRUE;
        OnEditUsers(hPage, pContext);
        break;
    case IDC_DEST_SETTING:
        if (uNotify != CBN_SELCHANGE)
            return TRUE;
        LoadChosenSetting(hPage, pContext);
        Rules(hPage, pContext);
        break;
    case IDC_DEST_SAVE_AS:
        if (uNotify != BN_CLICKED)
            return TRUE;
        OnSaveAs(hPage, pContext);
        break;
    case IDC_DEST_DELETE:
        if (uNotify != BN_CLICKED)
            return TRUE;
        OnDelete(hPage, pContext);
        break;
    default:
        return FALSE;
    }
    // Reached only after an action ran; ignored notifications returned earlier.
    Changed(hPage);
    return TRUE;
}

}  // namespace

// Init, Refresh, Rules and Command are this file's functions; the other four slots take the shared
// NoPanel* functions.
const AdvancedPanelFns g_destinationPanel = {Init,        Refresh,       Rules,       Command,
                                             NoPanelInit, NoPanelScroll, NoPanelInit, NoPanelMouse};

// Mailbox user settings and their dialogs (see mailbox_settings.h). The INI
// files are shared with the mailbox monitor and, for the administrators'
// file, with every user of the machine: every value read back is bounded
// and range-checked before it reaches the job settings.
#include "dialogs/mailbox_settings.h"

#include "core/util.h"
#include "dialogs/mailbox_rules.h"
#include "core/printer_context.h"
#include "res/dialog_ids.h"
#include "res/resource.h"
#include "tools/companion_tools.h"

#include <cstring>
#include <cwchar>

// The casts between wchar_t and char16_t buffers further down depend on these buffer sizes
// matching the rules' constants.
static_assert(sizeof(MailboxUser::szName) / sizeof(wchar_t) == MAILBOX_USER_NAME_CHARS + 1, "user name room");
static_assert(sizeof(MailboxState::szDestinationUser) / sizeof(wchar_t) == MAILBOX_DEST_USER_CHARS + 1,
              "destination user room");

namespace {

const wchar_t kAdminIni[] = L"qvkz4100.ini";
const wchar_t kAdminList[] = L"Primary:";
const wchar_t kUserList[] = L"Secondary:";
// Section of the printer's own setting in the user's file, formatted with the printer name.
const wchar_t kPrinterSection[] = L"Mailbox,%s";
const wchar_t kMonitorVersion[] = L"1.18";  // first mailbox monitor reading the exchange folder
// Longer values are truncated by the profile API when read.
const int kValueChars = 128;
const int kSectionChars = 128;

// --- INI values ----------------------------------------------------------------

BOOL ReadText(const wchar_t* pszFile, const wchar_t* pszSection, const wchar_t* pszKey, wchar_t* pszOut, DWORD cch)
{
    pszOut[0] = 0;
    GetPrivateProfileStringW(pszSection, pszKey, L"", pszOut, cch, pszFile);
    // A key that is present but empty reads the same as a missing one, so it ends the list loops
    // below.
    return pszOut[0] != 0;
}

// A decimal number of at most nine digits with an optional "-"; anything
// else (or nothing) gives lDefault.
long ReadNumber(const wchar_t* pszFile, const wchar_t* pszSection, const wchar_t* pszKey, long lDefault)
{
    // Room for a sign, nine digits and padding spaces.
    wchar_t szText[24];
    if (!ReadText(pszFile, pszSection, pszKey, szText, 24))
        return lDefault;
    const wchar_t* p = szText;
    while (*p == L' ')
        ++p;
    BOOL bNegative = *p == L'-';
    if (bNegative)
        ++p;
    long lValue = 0;
    int cDigits = 0;
    for (; *p >= L'0' && *p <= L'9'; ++p) {
        // Capping at nine digits keeps the value below 10^9, within a 32-bit long. For example, "
        // -12 " gives -12, while "1 2" and "" give lDefault.
        if (++cDigits > 9)
            return lDefault;
        lValue = lValue * 10 + (*p - L'0');
    }
    while (*p == L' ')
        ++p;
    if (!cDigits || *p)
        return lDefault;
    return bNegative ? -lValue : lValue;
}

void WriteNumber(const wchar_t* pszFile, const wchar_t* pszSection, const wchar_t* pszKey, long lValue)
{
    wchar_t szText[24];
    _snwprintf(szText, 24, L"%ld", lValue);
    // _snwprintf leaves the buffer unterminated when the output fills it, so the last character is
    // forced to zero.
    szText[23] = 0;
    WritePrivateProfileStringW(pszSection, pszKey, szText, pszFile);
}

void RemoveKey(const wchar_t* pszFile, const wchar_t* pszSection, const wchar_t* pszKey)
{
    // A null value makes the profile API delete the key.
    WritePrivateProfileStringW(pszSection, pszKey, nullptr, pszFile);
}

BOOL EndsWithMark(const wchar_t* pszEntry)
{
    size_t cch = std::wcslen(pszEntry);
    size_t cchMark = std::wcslen(MAILBOX_ADMIN_MARK);
    // The entry must be longer than the mark, so an entry made only of the mark does not count as
    // marked.
    return cch > cchMark && std::wcscmp(pszEntry + cch - cchMark, MAILBOX_ADMIN_MARK) == 0;
}

// The setting's name: the entry without its administrators' mark.
void SettingName(const wchar_t* pszEntry, wchar_t* pszName, size_t cchName)
{
    size_t cch = std::wcslen(pszEntry);
    if (EndsWithMark(pszEntry))
        cch -= std::wcslen(MAILBOX_ADMIN_MARK);
    // Names longer than the buffer are cut to cchName - 1 characters.
    if (cch >= cchName)
        cch = cchName - 1;
    std::wmemcpy(pszName, pszEntry, cch);
    pszName[cch] = 0;
}

// Where a setting lives: its file and section, and the key of the
// destination chosen with it in the printer's section of the user's file.
struct SettingPlace {
    // szFile and szSection hold the setting's values. szUserFile and szPrinter always point to the
    // user's own file and the printer's section there, where destinations are kept. bOk is FALSE
    // when a needed path could not be built.
    wchar_t szFile[MAX_PATH];
    wchar_t szSection[kSectionChars];
    wchar_t szDestinationKey[kSectionChars];
    wchar_t szUserFile[MAX_PATH];
    wchar_t szPrinter[kSectionChars];
    BOOL bAdmin;
    BOOL bOk;
};

// Entry 0 is the printer's own setting: section "Mailbox,<printer>" in the user's file, keyed by
// the printer name. Any other entry uses its name as the section. Marked entries live in the
// administrators' file.
SettingPlace PlaceOf(const PrinterContext* pContext, int iEntry, const wchar_t* pszEntry)
{
    SettingPlace place = {};
    MailboxPrinterName(pContext, place.szPrinter, kSectionChars);
    if (!UserMailboxIniPath(place.szUserFile, MAX_PATH))
        return place;
    place.bAdmin = iEntry != 0 && EndsWithMark(pszEntry);
    if (iEntry == 0) {
        _snwprintf(place.szSection, kSectionChars, kPrinterSection, place.szPrinter);
        place.szSection[kSectionChars - 1] = 0;
        lstrcpynW(place.szDestinationKey, place.szPrinter, kSectionChars);
        lstrcpynW(place.szFile, place.szUserFile, MAX_PATH);
        place.bOk = TRUE;
        return place;
    }
    SettingName(pszEntry, place.szSection, kSectionChars);
    // The copy stops at kSectionChars - 2 characters, which leaves room for the ";" and terminator
    // added below. The ";" keeps an administrators' setting from sharing a destination key with a
    // user setting of the same name.
    lstrcpynW(place.szDestinationKey, place.szSection, kSectionChars - 1);
    if (place.bAdmin) {
        // An administrators' setting keeps its own destination key.
        size_t cch = std::wcslen(place.szDestinationKey);
        place.szDestinationKey[cch] = L';';
        place.szDestinationKey[cch + 1] = 0;
        place.bOk = AdminMailboxIniPath(place.szFile, MAX_PATH);
    } else {
        lstrcpynW(place.szFile, place.szUserFile, MAX_PATH);
        place.bOk = TRUE;
    }
    return place;
}

// The user block is allocated zeroed on first use, with room for MAILBOX_USERS_MAX users, and kept
// in MailboxState afterwards. A failed allocation returns null and is tried again on the next
// call.
MailboxUser* UserBlock(PrinterContext* pContext)
{
    MailboxState* pState = &pContext->dialogs.mailbox;
    if (!pState->pUsers)
        pState->pUsers = static_cast<MailboxUser*>(
            HeapAlloc(pContext->hHeap, HEAP_ZERO_MEMORY, sizeof(MailboxUser) * MAILBOX_USERS_MAX));
    return pState->pUsers;
}

void ReadUsers(PrinterContext* pContext, const wchar_t* pszFile, const wchar_t* pszSection)
{
    MailboxState* pState = &pContext->dialogs.mailbox;
    // The count is reset even when no block can be had, so callers see an empty list.
    pState->cUsers = 0;
    MailboxUser* pUsers = UserBlock(pContext);
    if (!pUsers)
        return;
    for (int i = 0; i < MAILBOX_USERS_MAX; ++i) {
        wchar_t szKey[16], szValue[kValueChars];
        _snwprintf(szKey, 16, L"user%d", i);
        szKey[15] = 0;
        if (!ReadText(pszFile, pszSection, szKey, szValue, kValueChars))
            break;
        char16_t szName[MAILBOX_USER_NAME_CHARS + 1];
        int16_t sTray = 0;
        // A damaged entry is skipped; the ones after it still count.
        if (!ParseMailboxUser(reinterpret_cast<const char16_t*>(szValue), szName, &sTray))
            continue;
        // cUsers never exceeds i + 1, so it stays within the block's MAILBOX_USERS_MAX users.
        MailboxUser* pUser = &pUsers[pState->cUsers++];
        std::memcpy(pUser->szName, szName, sizeof(szName));
        pUser->sTray = sTray;
    }
}

void WriteUsers(const PrinterContext* pContext, const wchar_t* pszFile, const wchar_t* pszSection)
{
    // The old "user%d" keys are removed up to the first gap. The current users are then written as
    // a compact run from user0.
    for (int i = 0; i < MAILBOX_USERS_MAX; ++i) {
        wchar_t szKey[16], szValue[kValueChars];
        _snwprintf(szKey, 16, L"user%d", i);
        szKey[15] = 0;
        if (!ReadText(pszFile, pszSection, szKey, szValue, kValueChars))
            break;
        RemoveKey(pszFile, pszSection, szKey);
    }
    const MailboxState* pState = &pContext->dialogs.mailbox;
    for (int i = 0; pState->pUsers && i < pState->cUsers; ++i) {
        wchar_t szKey[16], szValue[kValueChars];
        _snwprintf(szKey, 16, L"user%d", i);
        szKey[15] = 0;
        // Written in the same "name;tray" form that ParseMailboxUser reads back.
        _snwprintf(szValue, kValueChars, L"%s;%d", pState->pUsers[i].szName, int(pState->pUsers[i].sTray));
        szValue[kValueChars - 1] = 0;
        WritePrivateProfileStringW(pszSection, szKey, szValue, pszFile);
    }
}

void WriteDestination(const PrinterContext* pContext, const SettingPlace& place)
{
    const MailboxState* pState = &pContext->dialogs.mailbox;
    // Destinations always go to the user's own file, under the printer's section, even for
    // administrators' settings. Each user therefore keeps their own choice.
    WriteNumber(place.szUserFile, place.szPrinter, place.szDestinationKey, pContext->jobSettings.priv.sDestination);
    wchar_t szUserKey[kSectionChars + 1];
    // The "<key>_" key holds the user through whom the destination was chosen. It is removed when
    // there is none, so a stale user is not read back.
    _snwprintf(szUserKey, kSectionChars + 1, L"%s_", place.szDestinationKey);
    szUserKey[kSectionChars] = 0;
    if (pState->szDestinationUser[0])
        WritePrivateProfileStringW(place.szPrinter, szUserKey, pState->szDestinationUser, place.szUserFile);
    else
        RemoveKey(place.szUserFile, place.szPrinter, szUserKey);
}

// The list key a setting's name goes under: the first "Define%d" that is
// free or already holds the name; -1 when the list is full.
int ListKeyFor(const wchar_t* pszFile, const wchar_t* pszList, const wchar_t* pszName)
{
    for (int i = 0; i < MAILBOX_USERS_MAX; ++i) {
        wchar_t szKey[16], szValue[kValueChars];
        _snwprintf(szKey, 16, L"Define%d", i);
        szKey[15] = 0;
        // The name comparison ignores case. A name that differs only in case therefore reuses its
        // existing key, and otherwise the first free key is taken.
        if (!ReadText(pszFile, pszList, szKey, szValue, kValueChars) || lstrcmpiW(szValue, pszName) == 0)
            return i;
    }
    return -1;
}

void WriteListName(const wchar_t* pszFile, const wchar_t* pszList, const wchar_t* pszName)
{
    int iKey = ListKeyFor(pszFile, pszList, pszName);
    // With a full list the name is left out of the list without notice.
    if (iKey < 0)
        return;
    wchar_t szKey[16];
    _snwprintf(szKey, 16, L"Define%d", iKey);
    szKey[15] = 0;
    WritePrivateProfileStringW(pszList, szKey, pszName, pszFile);
}

BOOL FinisherInstalled(const PrinterContext* pContext)
{
    return (pContext->jobSettings.priv.wInstalledOptions & INSTALLED_FINISHER) != 0;
}

}  // namespace

BOOL AdminMailboxIniPath(wchar_t* pszPath, UINT cchPath)
{
    wchar_t szDir[MAX_PATH];
    if (!ToolDriverDirectory(szDir, MAX_PATH))
        return FALSE;
    int cch = _snwprintf(pszPath, cchPath, L"%s\\%s", szDir, kAdminIni);
    // A negative or full-length result means the path was cut, so the call fails rather than
    // handing back a partial path.
    return cch > 0 && UINT(cch) < cchPath;
}

BOOL UserMailboxIniPath(wchar_t* pszPath, UINT cchPath)
{
    wchar_t szFolder[MAX_PATH];
    // The exchange folder is used only when the monitor is recent enough and the folder exists as
    // a directory. Otherwise the file falls back to the Windows directory.
    if (ToolVersionAtLeast(TOOL_MAILBOX_MONITOR, kMonitorVersion) && ExchangeFolder(szFolder, MAX_PATH)) {
        DWORD dwAttributes = GetFileAttributesW(szFolder);
        if (dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY))
            return MailboxIniPath(pszPath, cchPath, FALSE);
    }
    // The bare name of the profile calls: the Windows directory, said whole.
    wchar_t szWindows[MAX_PATH];
    UINT cchWindows = GetWindowsDirectoryW(szWindows, MAX_PATH);
    // GetWindowsDirectoryW returns the needed size when the buffer is too small, so a result of
    // MAX_PATH or more means no path was fetched.
    if (!cchWindows || cchWindows >= MAX_PATH)
        return FALSE;
    int cch = _snwprintf(pszPath, cchPath, L"%s\\%s", szWindows, MAILBOX_USER_INI);
    return cch > 0 && UINT(cch) < cchPath;
}

void MailboxPrinterName(const PrinterContext* pContext, wchar_t* pszName, UINT cchName)
{
    pszName[0] = 0;
    PrinterFacts facts = {};
    if (ReadPrinterFacts(pContext->hPrinter, &facts)) {
        if (facts.pInfo && facts.pInfo->pPrinterName)
            lstrcpynW(pszName, facts.pInfo->pPrinterName, int(cchName));
        ReleasePrinterFacts(&facts);
    }
    // The fallback copies at most 32 characters of the job's device name and always terminates
    // within cchName.
    if (!pszName[0]) {
        const char16_t* pszDevice = pContext->jobSettings.dm.dmDeviceName;
        UINT i = 0;
        for (; i + 1 < cchName && i < 32 && pszDevice[i]; ++i)
            pszName[i] = wchar_t(pszDevice[i]);
        pszName[i] = 0;
    }
}

void ReadMailboxSettingNames(BOOL bAdmin, void (*pfnName)(const wchar_t* pszName, void* pv), void* pv)
{
    wchar_t szFile[MAX_PATH];
    if (!(bAdmin ? AdminMailboxIniPath(szFile, MAX_PATH) : UserMailboxIniPath(szFile, MAX_PATH)))
        return;
    const wchar_t* pszList = bAdmin ? kAdminList : kUserList;
    // An entry that fails the name rules is skipped without ending the loop. Only a missing key
    // stops it. Names reach pfnName trimmed.
    for (int i = 0; i < MAILBOX_USERS_MAX; ++i) {
        wchar_t szKey[16], szValue[kValueChars];
        _snwprintf(szKey, 16, L"Define%d", i);
        szKey[15] = 0;
        if (!ReadText(szFile, pszList, szKey, szValue, kValueChars))
            break;
        char16_t szName[MAILBOX_SETTING_NAME_LIMIT + 1];
        if (CheckMailboxName(reinterpret_cast<const char16_t*>(szValue), MAILBOX_SETTING_NAME_LIMIT, szName) ==
            MAILBOX_NAME_OK)
            pfnName(reinterpret_cast<const wchar_t*>(szName), pv);
    }
}

void ReadMailboxSetting(PrinterContext* pContext, int iEntry, const wchar_t* pszEntry, BOOL bJobValues)
{
    SettingPlace place = PlaceOf(pContext, iEntry, pszEntry);
    if (!place.bOk)
        return;
    PrivateJobSettings* pPriv = &pContext->jobSettings.priv;
    if (bJobValues) {
        // The tray count is read first, because the mailbox and destination values are bounded by
        // it. The destination comes from the user's file, under the printer's section.
        pPriv->bMailboxCount = MailboxCountFromFile(ReadNumber(place.szFile, place.szSection, L"KZ4100", 0));
        pPriv->sMailbox = MailboxFromFile(ReadNumber(place.szFile, place.szSection, L"Protect", 0), pPriv->bMailboxCount);
        pPriv->sDestination = DestinationFromFile(
            ReadNumber(place.szUserFile, place.szPrinter, place.szDestinationKey, 0), pPriv->bMailboxCount);
        pPriv->sFullTrayAction = FullTrayActionFromFile(ReadNumber(place.szFile, place.szSection, L"AvoidFull", 1));
    }
    // Users and the remembered destination user are refreshed even when bJobValues is FALSE.
    ReadUsers(pContext, place.szFile, place.szSection);
    wchar_t szUserKey[kSectionChars + 1];
    _snwprintf(szUserKey, kSectionChars + 1, L"%s_", place.szDestinationKey);
    szUserKey[kSectionChars] = 0;
    MailboxState* pState = &pContext->dialogs.mailbox;
    wchar_t szUser[kValueChars];
    // A missing key leaves szUser empty, which clears szDestinationUser.
    ReadText(place.szUserFile, place.szPrinter, szUserKey, szUser, kValueChars);
    lstrcpynW(pState->szDestinationUser, szUser, MAILBOX_DEST_USER_CHARS + 1);
}

void WriteMailboxSetting(PrinterContext* pContext, int iEntry, const wchar_t* pszEntry)
{
    SettingPlace place = PlaceOf(pContext, iEntry, pszEntry);
    if (!place.bOk)
        return;
    // MAILBOX_ADMIN_SAVE is the check box state stored by the last "Save As".
    BOOL bAdminFiles = (pContext->dialogs.mailbox.bAdminFlags & MAILBOX_ADMIN_SAVE) != 0;
    wchar_t szPrinterSection[kSectionChars];
    _snwprintf(szPrinterSection, kSectionChars, kPrinterSection, place.szPrinter);
    szPrinterSection[kSectionChars - 1] = 0;
    // The printer's own setting clears PreDef. Any other setting records itself as PreDef, with
    // ";0" added for an administrators' setting.
    if (iEntry == 0) {
        RemoveKey(place.szUserFile, szPrinterSection, L"PreDef");
    } else if (place.bAdmin) {
        // Without the flag, the administrators' values stay untouched and only this user's
        // destination is stored.
        if (!bAdminFiles) {
            // Only an administrator writes the administrators' file.
            WriteDestination(pContext, place);
            return;
        }
        WriteListName(place.szFile, kAdminList, place.szSection);
        wchar_t szPreDef[kSectionChars + 4];
        _snwprintf(szPreDef, kSectionChars + 4, L"%s;0", place.szSection);
        szPreDef[kSectionChars + 3] = 0;
        WritePrivateProfileStringW(szPrinterSection, L"PreDef", szPreDef, place.szUserFile);
    } else {
        WriteListName(place.szUserFile, kUserList, place.szSection);
        WritePrivateProfileStringW(szPrinterSection, L"PreDef", place.szSection, place.szUserFile);
    }
    const PrivateJobSettings* pPriv = &pContext->jobSettings.priv;
    // These keys are the ones ReadMailboxSetting reads back.
    WriteNumber(place.szFile, place.szSection, L"KZ4100", pPriv->bMailboxCount);
    WriteNumber(place.szFile, place.szSection, L"Protect", pPriv->sMailbox);
    WriteNumber(place.szFile, place.szSection, L"AvoidFull", pPriv->sFullTrayAction);
    if (FinisherInstalled(pContext))
        WritePrivateProfileStringW(place.szSection, L"Finisher", L"1", place.szFile);
    else
        RemoveKey(place.szFile, place.szSection, L"Finisher");
    WriteUsers(pContext, place.szFile, place.szSection);
    WriteDestination(pContext, place);
}

// The setting's section is deleted. Its list is then rebuilt from apszKept as Define0, Define1 and
// so on, with no gaps, holding only entries of the same kind as pszEntry.
void RemoveMailboxSetting(PrinterContext* pContext, const wchar_t* pszEntry, const wchar_t* const* apszKept,
                          int cKept)
{
    // The entry's own mark names its file, as for reading and writing it: the
    // check box of the last "Save As" says nothing about this entry.
    BOOL bAdminFiles = EndsWithMark(pszEntry);
    wchar_t szFile[MAX_PATH];
    if (!(bAdminFiles ? AdminMailboxIniPath(szFile, MAX_PATH) : UserMailboxIniPath(szFile, MAX_PATH)))
        return;
    const wchar_t* pszList = bAdminFiles ? kAdminList : kUserList;
    wchar_t szSection[kSectionChars];
    SettingName(pszEntry, szSection, kSectionChars);
    WritePrivateProfileStringW(szSection, nullptr, nullptr, szFile);
    WritePrivateProfileStringW(pszList, nullptr, nullptr, szFile);
    int iKey = 0;
    for (int i = 0; i < cKept && iKey < MAILBOX_USERS_MAX; ++i) {
        // The administrators' list holds the marked entries, the user's the others.
        if (EndsWithMark(apszKept[i]) != bAdminFiles)
            continue;
        wchar_t szName[kSectionChars], szKey[16];
        SettingName(apszKept[i], szName, kSectionChars);
        _snwprintf(szKey, 16, L"Define%d", iKey++);
        szKey[15] = 0;
        WritePrivateProfileStringW(pszList, szKey, szName, szFile);
    }
    wchar_t szPrinter[kSectionChars], szPrinterSection[kSectionChars];
    MailboxPrinterName(pContext, szPrinter, kSectionChars);
    _snwprintf(szPrinterSection, kSectionChars, kPrinterSection, szPrinter);
    szPrinterSection[kSectionChars - 1] = 0;
    RemoveKey(szFile, szPrinterSection, L"PreDef");
}

BOOL ValidateMailboxName(HWND hOwner, const PrinterContext* pContext, wchar_t* pszName, int cchLimit)
{
    char16_t szTrimmed[MAILBOX_SETTING_NAME_LIMIT + 1];
    // The cap keeps the trimmed name within szTrimmed.
    if (cchLimit > MAILBOX_SETTING_NAME_LIMIT)
        cchLimit = MAILBOX_SETTING_NAME_LIMIT;
    if (CheckMailboxName(reinterpret_cast<const char16_t*>(pszName), cchLimit, szTrimmed) == MAILBOX_NAME_OK) {
        // The trimmed name is never longer than the input, so it fits back into pszName.
        lstrcpyW(pszName, reinterpret_cast<const wchar_t*>(szTrimmed));
        return TRUE;
    }
    // The same message is shown for every failure code. It joins the rule, formatted with
    // cchLimit, to the two resource texts on forbidden characters and periods.
    wchar_t szRule[256] = L"", szCharacters[128] = L"", szPeriods[128] = L"", szFormat[256] = L"";
    LoadStringW(pContext->hResModule, IDS_USER_NAME_RULE, szFormat, 256);
    LoadStringW(pContext->hResModule, IDS_USER_NAME_CHARACTERS, szCharacters, 128);
    LoadStringW(pContext->hResModule, IDS_USER_NAME_PERIODS, szPeriods, 128);
    FormatResourceText(U16(szFormat), &cchLimit, 1, nullptr, 0, U16(szRule), 256);
    wchar_t szText[520];
    _snwprintf(szText, 520, L"%s%s%s", szRule, szCharacters, szPeriods);
    szText[519] = 0;
    MessageBoxW(hOwner, szText, nullptr, MB_OK | MB_ICONERROR);
    return FALSE;
}

// --- "User Setting" --------------------------------------------------------------

namespace {

struct UsersDialog {
    PrinterContext* pContext;
};

void TrayText(const PrinterContext* pContext, int iTray, wchar_t* pszText, int cch)
{
    wchar_t szFormat[64] = L"KZ Tray%2d";
    LoadStringW(pContext->hResModule, IDS_DEST_KZ_TRAY, szFormat, 64);
    // The tray number is the one argument of the format.
    FormatResourceText(U16(szFormat), &iTray, 1, nullptr, 0, U16(pszText), size_t(cch));
}

// Tab stop 12 dialog units, or as wide as the widest name; the list
// scrolls sideways as far as the widest entry needs.
void SizeUserColumns(HWND hDlg)
{
    HWND hList = GetDlgItem(hDlg, IDC_MBU_USERS);
    HDC hdc = GetDC(hList);
    if (!hdc)
        return;
    HGDIOBJ hOldFont = SelectObject(hdc, reinterpret_cast<HFONT>(SendMessageW(hList, WM_GETFONT, 0, 0)));
    int cxName = 0, cxTray = 0;
    int cItems = int(SendMessageW(hList, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < cItems; ++i) {
        wchar_t szText[kValueChars];
        // Items too long for the buffer are left out of the measurement.
        if (SendMessageW(hList, LB_GETTEXTLEN, i, 0) >= kValueChars)
            continue;
        SendMessageW(hList, LB_GETTEXT, i, reinterpret_cast<LPARAM>(szText));
        wchar_t* pTab = std::wcschr(szText, L'\t');
        int cchName = pTab ? int(pTab - szText) : lstrlenW(szText);
        SIZE size = {};
        GetTextExtentPoint32W(hdc, szText, cchName, &size);
        if (size.cx > cxName)
            cxName = size.cx;
        if (pTab && GetTextExtentPoint32W(hdc, pTab + 1, lstrlenW(pTab + 1), &size) && size.cx > cxTray)
            cxTray = size.cx;
    }
    SelectObject(hdc, hOldFont);
    ReleaseDC(hList, hdc);
    RECT rcUnits = {0, 0, 4, 8};
    MapDialogRect(hDlg, &rcUnits);  // pixels of 4 horizontal dialog units
    int cxPer4 = rcUnits.right > 0 ? rcUnits.right : 4;
    int iTab = 12;
    // This rounds the name width up to dialog units and adds 4 units of gap. For example, with 6
    // pixels per 4 units and a 50-pixel name, (200 + 5) / 6 + 4 = 38 units, which replaces the
    // minimum of 12.
    int iNameUnits = (cxName * 4 + cxPer4 - 1) / cxPer4 + 4;
    if (iNameUnits > iTab)
        iTab = iNameUnits;
    SendMessageW(hList, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&iTab));
    int cxTab = iTab * cxPer4 / 4;
    // The extent is the tab stop in pixels plus the widest tray text plus an 8-pixel margin. For
    // example, 38 units gives 57 pixels.
    SendMessageW(hList, LB_SETHORIZONTALEXTENT, cxTab + cxTray + 8, 0);
}

void FillUsersDialog(HWND hDlg, PrinterContext* pContext)
{
    const PrivateJobSettings* pPriv = &pContext->jobSettings.priv;
    // Add waits for text in the name box, and Delete waits for a selected user.
    EnableWindow(GetDlgItem(hDlg, IDC_MBU_ADD), FALSE);
    EnableWindow(GetDlgItem(hDlg, IDC_MBU_DELETE), FALSE);
    SendDlgItemMessageW(hDlg, IDC_MBU_NAME, EM_LIMITTEXT, MAILBOX_USER_NAME_LIMIT, 0);
    HWND hTrays = GetDlgItem(hDlg, IDC_MBU_TRAY);
    // With mailboxes, only reserved trays can be given. Without them, every tray is listed.
    int iFirst = pPriv->sMailbox > 0 ? pPriv->sMailbox : 1;
    for (int t = iFirst; t <= pPriv->bMailboxCount && t <= MAILBOX_TRAYS_MAX; ++t) {
        wchar_t szText[64];
        TrayText(pContext, t, szText, 64);
        LRESULT i = SendMessageW(hTrays, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(szText));
        // The item data carries the tray number, so the combo's order does not matter when reading
        // it back.
        if (i >= 0)
            SendMessageW(hTrays, CB_SETITEMDATA, i, t);
    }
    SendMessageW(hTrays, CB_SETCURSEL, 0, 0);
    HWND hUsers = GetDlgItem(hDlg, IDC_MBU_USERS);
    const MailboxState* pState = &pContext->dialogs.mailbox;
    for (int i = 0; pState->pUsers && i < pState->cUsers; ++i) {
        wchar_t szTray[64], szText[kValueChars];
        TrayText(pContext, pState->pUsers[i].sTray, szTray, 64);
        _snwprintf(szText, kValueChars, L"%s\t%s", pState->pUsers[i].szName, szTray);
        szText[kValueChars - 1] = 0;
        LRESULT iItem = SendMessageW(hUsers, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(szText));
        if (iItem >= 0)
            SendMessageW(hUsers, LB_SETITEMDATA, iItem, pState->pUsers[i].sTray);
    }
    SizeUserColumns(hDlg);
}

void AddUser(HWND hDlg, PrinterContext* pContext)
{
    wchar_t szName[MAILBOX_SETTING_NAME_LIMIT + 1] = L"";
    // The buffer is larger than the box's typing limit. ValidateMailboxName enforces
    // MAILBOX_USER_NAME_LIMIT on whatever is read.
    GetDlgItemTextW(hDlg, IDC_MBU_NAME, szName, MAILBOX_SETTING_NAME_LIMIT + 1);
    if (!ValidateMailboxName(hDlg, pContext, szName, MAILBOX_USER_NAME_LIMIT))
        return;
    HWND hTrays = GetDlgItem(hDlg, IDC_MBU_TRAY);
    LRESULT iTray = SendMessageW(hTrays, CB_GETCURSEL, 0, 0);
    if (iTray == CB_ERR)
        return;  // no reserved tray to give
    int16_t sTray = int16_t(SendMessageW(hTrays, CB_GETITEMDATA, iTray, 0));
    wchar_t szTray[64], szText[kValueChars];
    TrayText(pContext, sTray, szTray, 64);
    _snwprintf(szText, kValueChars, L"%s\t%s", szName, szTray);
    szText[kValueChars - 1] = 0;
    HWND hUsers = GetDlgItem(hDlg, IDC_MBU_USERS);
    // A user listed already keeps the place and gets the new tray.
    size_t cchName = std::wcslen(szName);
    int cItems = int(SendMessageW(hUsers, LB_GETCOUNT, 0, 0));
    int iAt = -1;
    for (int i = 0; i < cItems && iAt < 0; ++i) {
        wchar_t szItem[kValueChars];
        if (SendMessageW(hUsers, LB_GETTEXTLEN, i, 0) >= kValueChars)
            continue;
        SendMessageW(hUsers, LB_GETTEXT, i, reinterpret_cast<LPARAM>(szItem));
        // The tab must follow the name directly, so "ann" does not match "anna<tab>...". The
        // comparison is case-sensitive.
        if (std::wcsncmp(szItem, szName, cchName) == 0 && szItem[cchName] == L'\t')
            iAt = i;
    }
    if (iAt >= 0) {
        SendMessageW(hUsers, LB_DELETESTRING, iAt, 0);
        iAt = int(SendMessageW(hUsers, LB_INSERTSTRING, iAt, reinterpret_cast<LPARAM>(szText)));
    } else if (cItems < MAILBOX_USERS_MAX) {
        iAt = int(SendMessageW(hUsers, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(szText)));
    }
    if (iAt >= 0)
        SendMessageW(hUsers, LB_SETITEMDATA, iAt, sTray);
    SetDlgItemTextW(hDlg, IDC_MBU_NAME, L"");
    EnableWindow(GetDlgItem(hDlg, IDC_MBU_ADD), FALSE);
    SizeUserColumns(hDlg);
}

void TakeUsers(HWND hDlg, PrinterContext* pContext)
{
    MailboxState* pState = &pContext->dialogs.mailbox;
    MailboxUser* pUsers = UserBlock(pContext);
    // The whole user list is rebuilt from the dialog's list box, so deletions there take effect.
    pState->cUsers = 0;
    if (!pUsers)
        return;
    HWND hUsers = GetDlgItem(hDlg, IDC_MBU_USERS);
    int cItems = int(SendMessageW(hUsers, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < cItems && pState->cUsers < MAILBOX_USERS_MAX; ++i) {
        wchar_t szItem[kValueChars];
        if (SendMessageW(hUsers, LB_GETTEXTLEN, i, 0) >= kValueChars)
            continue;
        SendMessageW(hUsers, LB_GETTEXT, i, reinterpret_cast<LPARAM>(szItem));
        MailboxUser* pUser = &pUsers[pState->cUsers++];
        wchar_t* pTab = std::wcschr(szItem, L'\t');
        if (pTab)
            *pTab = 0;
        lstrcpynW(pUser->szName, szItem, MAILBOX_USER_NAME_CHARS + 1);
        LRESULT lTray = SendMessageW(hUsers, LB_GETITEMDATA, i, 0);
        // The tray falls back to 1 when an item has no tab or its item data is outside
        // 1..MAILBOX_TRAYS_MAX.
        pUser->sTray = (pTab && lTray >= 1 && lTray <= MAILBOX_TRAYS_MAX) ? int16_t(lTray) : int16_t(1);
    }
}

INT_PTR CALLBACK UsersDialogProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == WM_INITDIALOG) {
        PrinterContext* pContext = AdoptDialogContext(hDlg, lParam, IDCANCEL);
        if (!pContext)
            return FALSE;
        FillUsersDialog(hDlg, pContext);
        return TRUE;
    }
    if (uMsg != WM_COMMAND)
        return FALSE;
    PrinterContext* pContext = WindowContext(hDlg);
    if (!pContext)
        return FALSE;
    switch (LOWORD(wParam)) {
    case IDC_MBU_NAME:
        if (HIWORD(wParam) == EN_CHANGE)
            EnableWindow(GetDlgItem(hDlg, IDC_MBU_ADD), GetWindowTextLengthW(GetDlgItem(hDlg, IDC_MBU_NAME)) > 0);
        return TRUE;
    case IDC_MBU_USERS:
        if (HIWORD(wParam) == LBN_SELCHANGE)
            EnableWindow(GetDlgItem(hDlg, IDC_MBU_DELETE),
                         SendDlgItemMessageW(hDlg, IDC_MBU_USERS, LB_GETCURSEL, 0, 0) != LB_ERR);
        return TRUE;
    case IDC_MBU_ADD:
        AddUser(hDlg, pContext);
        return TRUE;
    case IDC_MBU_DELETE: {
        LRESULT i = SendDlgItemMessageW(hDlg, IDC_MBU_USERS, LB_GETCURSEL, 0, 0);
        if (i != LB_ERR)
            SendDlgItemMessageW(hDlg, IDC_MBU_USERS, LB_DELETESTRING, i, 0);
        EnableWindow(GetDlgItem(hDlg, IDC_MBU_DELETE), FALSE);
        return TRUE;
    }
    // Only OK copies the list back. Cancel leaves the users as they were before the dialog.
    case IDOK:
        TakeUsers(hDlg, pContext);
        EndDialog(hDlg, IDOK);
        return TRUE;
    case IDCANCEL:
        EndDialog(hDlg, IDCANCEL);
        return TRUE;
    default:
        return FALSE;
    }
}

// --- "Save As" --------------------------------------------------------------------

struct SaveAsDialog {
    // hSettingList is the caller's combo box of setting entries. pbFlags points to the caller's
    // administrators' flags, which this dialog updates.
    PrinterContext* pContext;
    HWND hSettingList;
    BYTE* pbFlags;
};

void AddName(const wchar_t* pszName, void* pv)
{
    // pv is the name combo box handed in by FillSaveAsNames.
    SendMessageW(static_cast<HWND>(pv), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(pszName));
}

void FillSaveAsNames(HWND hDlg, const SaveAsDialog* pDialog)
{
    HWND hNames = GetDlgItem(hDlg, IDC_MBS_NAME);
    SendMessageW(hNames, CB_RESETCONTENT, 0, 0);
    BOOL bAdmin = IsDlgButtonChecked(hDlg, IDC_MBS_ADMIN) == BST_CHECKED;
    // For user settings, the first entry of the caller's list is offered before the saved names.
    // An entry too long for the buffer is offered as an empty string.
    if (!bAdmin) {
        wchar_t szFirst[MAILBOX_SETTING_TEXT_CHARS] = L"";
        if (SendMessageW(pDialog->hSettingList, CB_GETLBTEXTLEN, 0, 0) < MAILBOX_SETTING_TEXT_CHARS)
            SendMessageW(pDialog->hSettingList, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(szFirst));
        SendMessageW(hNames, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(szFirst));
    }
    // The names are refilled whenever the check box changes, so they always match the file it
    // selects.
    ReadMailboxSettingNames(bAdmin, AddName, hNames);
    SendMessageW(hNames, CB_SETCURSEL, 0, 0);
}

void SaveAsOk(HWND hDlg, SaveAsDialog* pDialog)
{
    wchar_t szName[MAILBOX_SETTING_TEXT_CHARS] = L"";
    GetDlgItemTextW(hDlg, IDC_MBS_NAME, szName, MAILBOX_SETTING_TEXT_CHARS);
    if (!ValidateMailboxName(hDlg, pDialog->pContext, szName, MAILBOX_SETTING_NAME_LIMIT))
        return;
    BOOL bAdmin = IsDlgButtonChecked(hDlg, IDC_MBS_ADMIN) == BST_CHECKED;
    HWND hNames = GetDlgItem(hDlg, IDC_MBS_NAME);
    HWND hList = pDialog->hSettingList;
    LRESULT iEntry = -1;
    // CB_FINDSTRINGEXACT ignores case. A name differing only in case therefore selects the
    // existing entry instead of adding a new one.
    if (SendMessageW(hNames, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(szName)) == CB_ERR) {
        wchar_t szEntry[MAILBOX_SETTING_TEXT_CHARS];
        // A new name is added to both combo boxes, with the administrators' mark when the box is
        // checked.
        _snwprintf(szEntry, MAILBOX_SETTING_TEXT_CHARS, bAdmin ? L"%s" MAILBOX_ADMIN_MARK : L"%s", szName);
        szEntry[MAILBOX_SETTING_TEXT_CHARS - 1] = 0;
        SendMessageW(hNames, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(szEntry));
        iEntry = SendMessageW(hList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(szEntry));
    } else {
        wchar_t szEntry[MAILBOX_SETTING_TEXT_CHARS];
        _snwprintf(szEntry, MAILBOX_SETTING_TEXT_CHARS, bAdmin ? L"%s" MAILBOX_ADMIN_MARK : L"%s", szName);
        szEntry[MAILBOX_SETTING_TEXT_CHARS - 1] = 0;
        // The marked or unmarked form is tried first, then the bare name.
        iEntry = SendMessageW(hList, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(szEntry));
        if (iEntry == CB_ERR)
            iEntry = SendMessageW(hList, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(szName));
    }
    // Only the caller's list selection changes here. Nothing is written to the files.
    SendMessageW(hList, CB_SETCURSEL, iEntry >= 0 ? iEntry : 0, 0);
    EndDialog(hDlg, IDOK);
}

INT_PTR CALLBACK SaveAsDialogProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == WM_INITDIALOG) {
        SaveAsDialog* pDialog = reinterpret_cast<SaveAsDialog*>(lParam);
        SetWindowLongPtrW(hDlg, DWLP_USER, lParam);
        SendDlgItemMessageW(hDlg, IDC_MBS_NAME, CB_LIMITTEXT, MAILBOX_SETTING_NAME_LIMIT, 0);
        // The administrators' box is shown and enabled only with MAILBOX_ADMIN_SHOW. Its check
        // state starts from MAILBOX_ADMIN_SAVE.
        BOOL bShow = (*pDialog->pbFlags & MAILBOX_ADMIN_SHOW) != 0;
        ShowWindow(GetDlgItem(hDlg, IDC_MBS_ADMIN), bShow ? SW_SHOW : SW_HIDE);
        EnableWindow(GetDlgItem(hDlg, IDC_MBS_ADMIN), bShow);
        CheckDlgButton(hDlg, IDC_MBS_ADMIN, (*pDialog->pbFlags & MAILBOX_ADMIN_SAVE) ? BST_CHECKED : BST_UNCHECKED);
        FillSaveAsNames(hDlg, pDialog);
        return TRUE;
    }
    if (uMsg != WM_COMMAND)
        return FALSE;
    SaveAsDialog* pDialog = reinterpret_cast<SaveAsDialog*>(GetWindowLongPtrW(hDlg, DWLP_USER));
    if (!pDialog)
        return FALSE;
    switch (LOWORD(wParam)) {
    case IDC_MBS_ADMIN:
        if (HIWORD(wParam) == BN_CLICKED)
            FillSaveAsNames(hDlg, pDialog);
        return TRUE;
    case IDOK:
    case IDCANCEL: {
        BOOL bAdmin = IsDlgButtonChecked(hDlg, IDC_MBS_ADMIN) == BST_CHECKED;
        *pDialog->pbFlags = BYTE((*pDialog->pbFlags & ~MAILBOX_ADMIN_SAVE) | (bAdmin ? MAILBOX_ADMIN_SAVE : 0));
        if (LOWORD(wParam) == IDOK)
            SaveAsOk(hDlg, pDialog);
        else
            EndDialog(hDlg, IDCANCEL);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

}  // namespace

INT_PTR RunMailboxUsersDialog(HWND hOwner, PrinterContext* pContext)
{
    return DialogBoxParamW(pContext->hResModule, MAKEINTRESOURCEW(IDD_MAILBOX_USERS), hOwner, UsersDialogProc,
                           reinterpret_cast<LPARAM>(pContext));
}

INT_PTR RunMailboxSaveAsDialog(HWND hOwner, PrinterContext* pContext, HWND hSettingList, BYTE* pbFlags)
{
    // The dialog data lives on this stack frame, which is enough because the dialog box is modal
    // and returns only after it closes.
    SaveAsDialog dialog = {pContext, hSettingList, pbFlags};
    return DialogBoxParamW(pContext->hResModule, MAKEINTRESOURCEW(IDD_MAILBOX_SAVE_AS), hOwner, SaveAsDialogProc,
                           reinterpret_cast<LPARAM>(&dialog));
}

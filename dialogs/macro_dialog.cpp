#include "dialogs/macro_dialog.h"

#include <cstring>
#include <initializer_list>
#include <cwchar>

#include "controls/controls.h"
#include "controls/preview.h"
#include "core/build_config.h"
#include "core/spooler_query.h"
#include "core/util.h"
#include "entry/macro_list.h"
#include "controls/owner_draw.h"
#include "res/dialog_ids.h"
#include "res/resource.h"
#include "tools/companion_tools.h"
#include "tools/tool_launch.h"

namespace {

const wchar_t kModelSection[] = L"Model";
const wchar_t kMacroSection[] = L"MACROS";
const wchar_t kMacroConfigSection[] = L"MACROCONFIG";
const wchar_t kKeyModelName[] = L"Name";
const wchar_t kKeyMacResult[] = L"MacResult";
const wchar_t kKeyCheckModelName[] = L"RbCheckModelName";

const int kIdTextChars = 5;     // 536: "32767"
const int kNameTextChars = 16;  // 544
const int kPageTextChars = 3;   // 543
const UINT kListKeyChars = 256;    // one "IDLIST%d" value, as the tool writes it
const UINT kKeyNamesChars = 1536;  // the working buffer of 3072 bytes
const UINT kNameValueChars = 60;   // one stored name, at most 59 characters
const size_t kEditedNameChars = 21;  // what editing 544 keeps
const size_t kChosenNameChars = 19;  // what OK takes from a listed name
const size_t kMaxListKeys = 1000;
// Build B hands the tool an 8-bit command line of at most this many bytes
// with its terminator.
const int kAnsiLineBytes = 388;
const LPARAM kUndefinedName = -1;

// Appends pszText; FALSE (text unchanged) when it does not fit.
BOOL Append(wchar_t* pszBuf, UINT cchBuf, const wchar_t* pszText)
{
    const size_t cchHave = wcslen(pszBuf), cchAdd = wcslen(pszText);
    if (cchHave + cchAdd + 1 > cchBuf)
        return FALSE;
    memcpy(pszBuf + cchHave, pszText, (cchAdd + 1) * sizeof(wchar_t));
    return TRUE;
}
// Notification code of the posted command 536 that picks the name of the
// selected number.
const WORD kSyncName = 0xFFFF;

MacroDialogState& State(PrinterContext* pContext) { return pContext->dialogs.macro; }
PrivateJobSettings& Priv(PrinterContext* pContext) { return pContext->jobSettings.priv; }

void ShowError(HWND hDlg, const PrinterContext* pContext, UINT uTextId)
{
    wchar_t szText[256] = L"";
    LoadStringW(pContext->hResModule, uTextId, szText, 256);
    MessageBoxW(hDlg, szText, nullptr, MB_OK | MB_ICONERROR);
}

BOOL AskWarning(HWND hDlg, const PrinterContext* pContext, UINT uTextId)
{
    wchar_t szText[256] = L"", szCaption[64] = L"";
    LoadStringW(pContext->hResModule, uTextId, szText, 256);
    LoadStringW(pContext->hResModule, IDS_WARNING_TITLE, szCaption, 64);
    return MessageBoxW(hDlg, szText, szCaption, MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

// A signed decimal number with optional blanks around it; FALSE for any
// other text (empty, letters, a number beyond 32 bits).
BOOL ReadSignedNumber(const wchar_t* psz, LONG* plValue)
{
    while (*psz == L' ')
        ++psz;
    BOOL bNegative = *psz == L'-';
    if (*psz == L'-' || *psz == L'+')
        ++psz;
    if (*psz < L'0' || *psz > L'9')
        return FALSE;
    LONGLONG llValue = 0;
    for (; *psz >= L'0' && *psz <= L'9'; ++psz) {
        llValue = llValue * 10 + (*psz - L'0');
        if (llValue > 0x7FFFFFFF)
            return FALSE;
    }
    while (*psz == L' ')
        ++psz;
    if (*psz)
        return FALSE;
    *plValue = static_cast<LONG>(bNegative ? -llValue : llValue);
    return TRUE;
}

BOOL ReadControlNumber(HWND hDlg, int id, LONG* plValue)
{
    wchar_t sz[32] = L"";
    GetDlgItemTextW(hDlg, id, sz, 32);
    return ReadSignedNumber(sz, plValue);
}

// ---------------------------------------------------------------------------
// Buttons and their rules

void EnableMacroDialog(HWND hDlg, BOOL bEnable)
{
    static const int kIds[] = {IDOK,
                               IDCANCEL,
                               IDC_MACRO_ID,
                               IDC_MACRO_NAME,
                               IDC_MACRO_SAVE,
                               IDC_MACRO_TO_MEMORY,
                               IDC_MACRO_TO_STORAGE,
                               IDC_MACRO_INSERT,
                               IDC_MACRO_ALL_PAGES,
                               IDC_MACRO_ONE_PAGE,
                               IDC_MACRO_TOP,
                               IDC_MACRO_END};
    for (int id : kIds)
        EnableWindow(GetDlgItem(hDlg, id), bEnable);
}

void UpdateMacroControls(HWND hDlg, const PrivateJobSettings& priv)
{
    const BYTE b = priv.bMacroFlags;
    const BOOL bSave = (b & MACROF_SAVE) != 0;
    const BOOL bInsert = (b & MACROF_INSERT) != 0;
    for (int id : {IDC_MACRO_TO_MEMORY, IDC_MACRO_TO_STORAGE})
        EnableWindow(GetDlgItem(hDlg, id), bSave);
    for (int id : {IDC_MACRO_ALL_PAGES, IDC_MACRO_ONE_PAGE, IDC_MACRO_TOP, IDC_MACRO_END})
        EnableWindow(GetDlgItem(hDlg, id), bInsert);
    EnableWindow(GetDlgItem(hDlg, IDC_MACRO_PAGE), bInsert && (b & MACROF_ONE_PAGE));
}

void CheckIf(HWND hDlg, int id, BOOL bChecked)
{
    CheckDlgButton(hDlg, id, bChecked ? BST_CHECKED : BST_UNCHECKED);
}

// A click of a control applied to bMacroFlags (id -1: none), then the
// buttons and the enabling refreshed from the flags. Saving and inserting
// exclude each other; a record that has both is read as saving.
void SetMacroFlag(HWND hDlg, PrivateJobSettings& priv, int id, BOOL bChecked)
{
    BYTE& b = priv.bMacroFlags;
    switch (id) {
    case IDC_MACRO_SAVE:
        b = bChecked ? BYTE((b | MACROF_SAVE) & ~MACROF_INSERT) : BYTE(b & ~MACROF_SAVE);
        break;
    case IDC_MACRO_TO_MEMORY:
        b &= BYTE(~MACROF_STORAGE_DEVICE);
        break;
    case IDC_MACRO_TO_STORAGE:
        b |= MACROF_STORAGE_DEVICE;
        break;
    case IDC_MACRO_INSERT:
        b = bChecked ? BYTE((b | MACROF_INSERT) & ~MACROF_SAVE) : BYTE(b & ~MACROF_INSERT);
        break;
    case IDC_MACRO_ALL_PAGES:
        b &= BYTE(~MACROF_ONE_PAGE);
        break;
    case IDC_MACRO_ONE_PAGE:
        b |= MACROF_ONE_PAGE;
        SendDlgItemMessageW(hDlg, IDC_MACRO_PAGE, EM_SETSEL, 0, -1);
        break;
    case IDC_MACRO_TOP:
        b |= MACROF_TOP_OF_PAGE;
        break;
    case IDC_MACRO_END:
        b &= BYTE(~MACROF_TOP_OF_PAGE);
        break;
    default:
        break;
    }
    if (b & MACROF_SAVE)
        b &= BYTE(~MACROF_INSERT);
    CheckIf(hDlg, IDC_MACRO_SAVE, (b & MACROF_SAVE) != 0);
    CheckIf(hDlg, IDC_MACRO_INSERT, (b & MACROF_INSERT) != 0);
    CheckIf(hDlg, IDC_MACRO_TO_MEMORY, !(b & MACROF_STORAGE_DEVICE));
    CheckIf(hDlg, IDC_MACRO_TO_STORAGE, (b & MACROF_STORAGE_DEVICE) != 0);
    CheckIf(hDlg, IDC_MACRO_ALL_PAGES, !(b & MACROF_ONE_PAGE));
    CheckIf(hDlg, IDC_MACRO_ONE_PAGE, (b & MACROF_ONE_PAGE) != 0);
    CheckIf(hDlg, IDC_MACRO_END, !(b & MACROF_TOP_OF_PAGE));
    CheckIf(hDlg, IDC_MACRO_TOP, (b & MACROF_TOP_OF_PAGE) != 0);
    UpdateMacroControls(hDlg, priv);
}

// ---------------------------------------------------------------------------
// The two combo boxes

int FindMacroId(HWND hDlg, LPARAM lId)
{
    const int c = int(SendDlgItemMessageW(hDlg, IDC_MACRO_ID, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < c; ++i)
        if (SendDlgItemMessageW(hDlg, IDC_MACRO_ID, CB_GETITEMDATA, i, 0) == lId)
            return i;
    return -1;
}

// Selects the first name of the number (the "undefined" entry excluded), or
// "undefined" when the number has none.
void SelectNameOf(HWND hDlg, LPARAM lId)
{
    const int c = int(SendDlgItemMessageW(hDlg, IDC_MACRO_NAME, CB_GETCOUNT, 0, 0));
    int iUndefined = -1, iFound = -1;
    for (int i = 0; i < c && iFound < 0; ++i) {
        LPARAM lData = SendDlgItemMessageW(hDlg, IDC_MACRO_NAME, CB_GETITEMDATA, i, 0);
        if (lData == kUndefinedName)
            iUndefined = i;
        else if (lId >= 0 && lData == lId)
            iFound = i;
    }
    SendDlgItemMessageW(hDlg, IDC_MACRO_NAME, CB_SETCURSEL, iFound >= 0 ? iFound : iUndefined, 0);
}

BOOL UndefinedNameSelected(HWND hDlg)
{
    int i = int(SendDlgItemMessageW(hDlg, IDC_MACRO_NAME, CB_GETCURSEL, 0, 0));
    return i < 0 || SendDlgItemMessageW(hDlg, IDC_MACRO_NAME, CB_GETITEMDATA, i, 0) == kUndefinedName;
}

void AddEntry(HWND hDlg, int id, const wchar_t* pszText, LPARAM lData)
{
    LRESULT i = SendDlgItemMessageW(hDlg, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(pszText));
    if (i >= 0)
        SendDlgItemMessageW(hDlg, id, CB_SETITEMDATA, WPARAM(i), lData);
}

// The number a key of "MACROCONFIG" names, after an optional "B" (a name
// kept for a number the list no longer holds). FALSE for a key that names
// no number: such keys belong to someone else and are left alone.
BOOL KeyNumber(const wchar_t* pszKey, BOOL* pbHidden, DWORD* pdwId)
{
    *pbHidden = pszKey[0] == L'B';
    const wchar_t* p = pszKey + (*pbHidden ? 1 : 0);
    if (*p < L'0' || *p > L'9')
        return FALSE;
    DWORD dw = 0;
    for (; *p >= L'0' && *p <= L'9'; ++p) {
        if (dw > 0x7FFFFFF)
            return FALSE;
        dw = dw * 10 + DWORD(*p - L'0');
    }
    if (*p)
        return FALSE;
    *pdwId = dw;
    return TRUE;
}

// The macro numbers of "MACROS" into 536 (pszFile null: no file).
void LoadMacroNumbers(HWND hDlg, PrinterContext* pContext, const wchar_t* pszFile, MacroIdList* pList)
{
    MacroDialogState& state = State(pContext);
    const BOOL bFromPrinter = pszFile && GetPrivateProfileIntW(kModelSection, kKeyMacResult, 0, pszFile) != 0;
    for (size_t iKey = 0; pszFile && iKey < kMaxListKeys && !pList->bCut; ++iKey) {
        wchar_t szKey[16], szText[kListKeyChars];
        std::swprintf(szKey, 16, L"IDLIST%u", unsigned(iKey));
        if (GetPrivateProfileStringW(kMacroSection, szKey, L"", szText, kListKeyChars, pszFile) == 0)
            break;
        ParseMacroIdText(U16(szText), pList);
    }
    const LPARAM lCurrent = LPARAM(Priv(pContext).lMacroId);
    int iSelect = 0;
    BOOL bSelected = FALSE;
    for (size_t i = 0; i < pList->cIds; ++i) {
        if (bFromPrinter)
            state.bMacroListState |= MACRO_LIST_FROM_PRINTER;
        wchar_t szNumber[16];
        std::swprintf(szNumber, 16, L"%lu", static_cast<unsigned long>(pList->adwIds[i]));
        AddEntry(hDlg, IDC_MACRO_ID, szNumber, LPARAM(pList->adwIds[i]));
        if (!bSelected && LPARAM(pList->adwIds[i]) == lCurrent) {
            iSelect = int(i);
            bSelected = TRUE;
        }
    }
    if (pList->cIds == 0)
        AddEntry(hDlg, IDC_MACRO_ID, L"0", 0);
    SendDlgItemMessageW(hDlg, IDC_MACRO_ID, CB_SETCURSEL, iSelect, 0);
}

// The names of "MACROCONFIG" into 544. With the "keep" bit, the name of a
// number the list no longer holds survives one reading hidden under its "B"
// key and comes back when the number is listed again; without it, it goes.
void LoadMacroNames(HWND hDlg, PrinterContext* pContext, const wchar_t* pszFile, wchar_t* pszKeys)
{
    MacroDialogState& state = State(pContext);
    const BOOL bKeep = (Priv(pContext).wSpecialBits & SPECIAL_KEEP_MACRO) != 0;
    DWORD cch = GetPrivateProfileStringW(kMacroConfigSection, nullptr, L"", pszKeys, kKeyNamesChars, pszFile);
    // The key names are read once, so keys written during the pass are not
    // visited in it.
    for (const wchar_t* pszKey = pszKeys; pszKey < pszKeys + cch && *pszKey; pszKey += wcslen(pszKey) + 1) {
        wchar_t szValue[kNameValueChars];
        if (GetPrivateProfileStringW(kMacroConfigSection, pszKey, L"", szValue, kNameValueChars, pszFile) == 0)
            continue;
        BOOL bHidden = FALSE;
        DWORD dwId = 0;
        if (!KeyNumber(pszKey, &bHidden, &dwId))
            continue;
        const BOOL bListed = FindMacroId(hDlg, LPARAM(dwId)) >= 0;
        wchar_t szOther[16];
        if (bListed) {
            state.bMacroListState |= MACRO_LIST_NAMED;
            AddEntry(hDlg, IDC_MACRO_NAME, szValue, LPARAM(dwId));
            if (bKeep && bHidden) {
                std::swprintf(szOther, 16, L"%lu", static_cast<unsigned long>(dwId));
                WritePrivateProfileStringW(kMacroConfigSection, szOther, szValue, pszFile);
                WritePrivateProfileStringW(kMacroConfigSection, pszKey, nullptr, pszFile);
            }
        } else if (bKeep && !bHidden) {
            std::swprintf(szOther, 16, L"B%lu", static_cast<unsigned long>(dwId));
            WritePrivateProfileStringW(kMacroConfigSection, szOther, szValue, pszFile);
            WritePrivateProfileStringW(kMacroConfigSection, pszKey, nullptr, pszFile);
        } else {
            WritePrivateProfileStringW(kMacroConfigSection, pszKey, nullptr, pszFile);
        }
    }
}

// Fills 536 and 544 from the macro list file. A missing or unreadable file
// leaves "0" alone in 536 and "undefined" alone in 544.
void LoadMacroList(HWND hDlg, PrinterContext* pContext)
{
    wchar_t szFile[MAX_PATH];
    const BOOL bFile = MacroListPath(szFile, MAX_PATH, Priv(pContext).szOptionIni) != MACRO_LIST_NONE;
    wchar_t* pszKeys = static_cast<wchar_t*>(HeapAlloc(pContext->hHeap, 0, kKeyNamesChars * sizeof(wchar_t)));
    MacroIdList* pList = static_cast<MacroIdList*>(HeapAlloc(pContext->hHeap, HEAP_ZERO_MEMORY, sizeof(MacroIdList)));
    if (pszKeys && pList) {
        State(pContext).bMacroListState = 0;
        SendDlgItemMessageW(hDlg, IDC_MACRO_ID, CB_RESETCONTENT, 0, 0);
        SendDlgItemMessageW(hDlg, IDC_MACRO_NAME, CB_RESETCONTENT, 0, 0);
        LoadMacroNumbers(hDlg, pContext, bFile ? szFile : nullptr, pList);
        if (bFile)
            LoadMacroNames(hDlg, pContext, szFile, pszKeys);
        wchar_t szUndefined[64] = L"";
        LoadStringW(pContext->hResModule, IDS_UNDEFINED, szUndefined, 64);
        AddEntry(hDlg, IDC_MACRO_NAME, szUndefined, kUndefinedName);
        SendDlgItemMessageW(hDlg, IDC_MACRO_NAME, CB_SETCURSEL,
                            SendDlgItemMessageW(hDlg, IDC_MACRO_NAME, CB_GETCOUNT, 0, 0) - 1, 0);
        PostMessageW(hDlg, WM_COMMAND, MAKEWPARAM(IDC_MACRO_ID, kSyncName), 0);
    }
    if (pszKeys)
        HeapFree(pContext->hHeap, 0, pszKeys);
    if (pList)
        HeapFree(pContext->hHeap, 0, pList);
}

// ---------------------------------------------------------------------------
// The remote setup tool

void EndToolWait(HWND hDlg, PrinterContext* pContext)
{
    MacroDialogState& state = State(pContext);
    KillTimer(hDlg, MACRO_WAIT_TIMER);
    state.wToolWaitState = TOOL_WAIT_IDLE;
    LoadMacroList(hDlg, pContext);
    EnableMacroDialog(hDlg, TRUE);
    SetMacroFlag(hDlg, Priv(pContext), -1, FALSE);
}

// The printer's name as the spooler knows it, else the record's device name.
void PrinterName(const PrinterContext* pContext, wchar_t* pszName, size_t cchName)
{
    pszName[0] = 0;
    PRINTER_INFO_2W* pInfo = static_cast<PRINTER_INFO_2W*>(GetPrinterInfoAlloc(pContext->hPrinter, 2));
    if (pInfo && pInfo->pPrinterName)
        CopyWideBounded(U16(pszName), U16(pInfo->pPrinterName), cchName);
    if (pInfo)
        GlobalFree(pInfo);
    if (!pszName[0]) {
        const size_t cchDevice = sizeof(pContext->jobSettings.dm.dmDeviceName) / sizeof(char16_t);
        size_t cch = 0;
        for (; cch < cchDevice && cch + 1 < cchName && pContext->jobSettings.dm.dmDeviceName[cch]; ++cch)
            pszName[cch] = wchar_t(pContext->jobSettings.dm.dmDeviceName[cch]);
        pszName[cch] = 0;
    }
}

// "Name" and "MacResult" of section "Model", which the tool reads and
// overwrites.
void WriteModelSection(const PrinterContext* pContext, const wchar_t* pszFile)
{
    const PrivateJobSettings& priv = pContext->jobSettings.priv;
    wchar_t szSection[64] = L"", szIniData[17] = L"";
    std::swprintf(szSection, 64, L"%ls config", PlatW(g_build.szConfigComponent));
    // The record names the model's data file: a bare name (the Windows
    // directory) or none, which reads as the switch's default.
    const BOOL bIniData = TakeBareFileName(priv.szIniData, 16, U16(szIniData));
    wchar_t szName[128] = L"Unknown";
    if ((!bIniData || GetPrivateProfileIntW(szSection, kKeyCheckModelName, 1, szIniData) != 0) &&
        pContext->pDescription) {
        const char* pszNick = BpdStr(pContext->pDescription, pContext->pDescription->pNickName);
        if (pszNick)
            AnsiToWide(U16(szName), pszNick, 128);
    }
    WritePrivateProfileStringW(kModelSection, kKeyModelName, szName, pszFile);
    WritePrivateProfileStringW(kModelSection, kKeyMacResult, L"0", pszFile);
}

// The tool's command line: its name, "MACRO", the atom's number, the list
// file and the printer's name. The two texts are quoted arguments, so no
// name can add or change an argument. Build A leads with the program's full
// path; build B with its bare name, as 8-bit text of the ANSI code page:
// a line that does not fit or holds a character that code page cannot
// carry exactly (a best-fit mapping could turn a look-alike into a quote)
// is refused.
BOOL BuildToolCommandLine(const wchar_t* pszProgram, ATOM atom, const wchar_t* pszFile, const wchar_t* pszPrinter,
                          wchar_t* pszLine, UINT cchLine)
{
    pszLine[0] = 0;
    wchar_t szMiddle[32];
    std::swprintf(szMiddle, 32, L" MACRO %ld ", static_cast<long>(atom));
    BOOL bBuilt = (g_build.bMacroToolAnsiLine ? Append(pszLine, cchLine, REMOTE_SETUP_EXE)
                                              : AppendCommandArgument(pszLine, cchLine, pszProgram)) &&
                  Append(pszLine, cchLine, szMiddle) && AppendCommandArgument(pszLine, cchLine, pszFile) &&
                  Append(pszLine, cchLine, L" ") && AppendCommandArgument(pszLine, cchLine, pszPrinter);
    if (bBuilt && g_build.bMacroToolAnsiLine) {
        char szAnsi[kAnsiLineBytes];
        BOOL bDefaultUsed = FALSE;
        bBuilt = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, pszLine, -1, szAnsi, kAnsiLineBytes, nullptr,
                                     &bDefaultUsed) > 0 &&
                 !bDefaultUsed;
    }
    return bBuilt;
}

// Command 547: adds the atom the tool deletes when it is done, prepares the
// list file and starts the tool. FALSE when the wait has been ended at once
// (no atom, or a command line that cannot be given to the tool).
BOOL StartMacroQuery(HWND hDlg, PrinterContext* pContext)
{
    const PrivateJobSettings& priv = Priv(pContext);
    wchar_t szAtom[17] = L"";
    for (size_t i = 0; i < 16 && priv.szToolAtom[i]; ++i)
        szAtom[i] = wchar_t(priv.szToolAtom[i]);
    const ATOM atom = szAtom[0] ? GlobalAddAtomW(szAtom) : 0;
    if (!atom) {
        EndToolWait(hDlg, pContext);
        return FALSE;
    }

    wchar_t szPrinter[MAX_PATH], szFile[MAX_PATH], szProgram[MAX_PATH], szSystem[MAX_PATH];
    wchar_t szLine[3 * MAX_PATH + 64];
    PrinterName(pContext, szPrinter, MAX_PATH);
    const UINT cchSystem = GetSystemDirectoryW(szSystem, MAX_PATH);
    szProgram[0] = 0;
    const BOOL bReady = MacroListPath(szFile, MAX_PATH, priv.szOptionIni) != MACRO_LIST_NONE && cchSystem > 0 &&
                        cchSystem < MAX_PATH && Append(szProgram, MAX_PATH, szSystem) &&
                        (szSystem[cchSystem - 1] == L'\\' || Append(szProgram, MAX_PATH, L"\\")) &&
                        Append(szProgram, MAX_PATH, REMOTE_SETUP_EXE) &&
                        BuildToolCommandLine(szProgram, atom, szFile, szPrinter, szLine, ARRAYSIZE(szLine));
    if (!bReady) {
        GlobalDeleteAtom(atom);
        EndToolWait(hDlg, pContext);
        return FALSE;
    }
    WriteModelSection(pContext, szFile);
    // A tool that does not start leaves the atom, and the wait ends at the
    // tick limit as for a tool that never answers.
    StartCompanionProgram(szProgram, szLine, g_build.bMacroToolAnsiLine ? nullptr : szSystem);
    return TRUE;
}

void OnTimer(HWND hDlg, PrinterContext* pContext)
{
    MacroDialogState& state = State(pContext);
    if (state.wToolWaitState != TOOL_WAIT_QUERY)
        return;
    ++state.wToolWaitTicks;
    if (state.wToolWaitTicks == 1) {
        PostMessageW(hDlg, WM_COMMAND, MAKEWPARAM(IDC_MACRO_QUERY, 0), 0);
        return;
    }
    wchar_t szAtom[17] = L"";
    for (size_t i = 0; i < 16 && Priv(pContext).szToolAtom[i]; ++i)
        szAtom[i] = wchar_t(Priv(pContext).szToolAtom[i]);
    const ATOM atom = szAtom[0] ? GlobalFindAtomW(szAtom) : 0;
    if (atom && state.wToolWaitTicks <= g_build.wMacroWaitTicks)
        return;
    if (atom)
        GlobalDeleteAtom(atom);
    EndToolWait(hDlg, pContext);
}

// ---------------------------------------------------------------------------
// Opening and closing

void OnInit(HWND hDlg, PrinterContext* pContext)
{
    MacroDialogState& state = State(pContext);
    PrivateJobSettings& priv = Priv(pContext);
    const wchar_t* pszPort = pContext->szPortName;
    const BOOL bQuery = pszPort[0] == L'L' && pszPort[1] == L'P' && pszPort[2] == L'T' &&
                        pContext->sheet.bRemoteToolInstalled;

    SendDlgItemMessageW(hDlg, IDC_MACRO_ID, CB_LIMITTEXT, kIdTextChars, 0);
    SendDlgItemMessageW(hDlg, IDC_MACRO_NAME, CB_LIMITTEXT, kNameTextChars, 0);
    SendDlgItemMessageW(hDlg, IDC_MACRO_PAGE, EM_LIMITTEXT, kPageTextChars, 0);
    SetDlgItemInt(hDlg, IDC_MACRO_PAGE, priv.bMacroOption, FALSE);
    SetMacroFlag(hDlg, priv, -1, FALSE);
    CentreOverSheet(hDlg);
    state.wToolWaitState = TOOL_WAIT_IDLE;
    if (bQuery) {
        EnableMacroDialog(hDlg, FALSE);
        state.wToolWaitState = TOOL_WAIT_QUERY;
        state.wToolWaitTicks = 0;
        SetTimer(hDlg, MACRO_WAIT_TIMER, MACRO_WAIT_TICK_MS, nullptr);
    } else {
        UpdateMacroControls(hDlg, priv);
        KillTimer(hDlg, MACRO_WAIT_TIMER);
        LoadMacroList(hDlg, pContext);
        SetMacroFlag(hDlg, priv, -1, FALSE);
    }
}

void Close(HWND hDlg, PrinterContext* pContext, INT_PTR iResult)
{
    if (State(pContext).bHelpOpened && pContext->pHelpFile)
        WinHelpW(hDlg, pContext->pHelpFile, HELP_QUIT, 0);
    KillTimer(hDlg, MACRO_WAIT_TIMER);
    EndDialog(hDlg, iResult);
}

// The checks of OK; FALSE keeps the dialog open.
BOOL CheckAndTake(HWND hDlg, PrinterContext* pContext)
{
    PrivateJobSettings& priv = Priv(pContext);
    const BYTE bFlags = priv.bMacroFlags;
    if (!(bFlags & (MACROF_SAVE | MACROF_INSERT)))
        return TRUE;
    LONG lId = 0;
    if (!ReadControlNumber(hDlg, IDC_MACRO_ID, &lId) || lId < 0 || lId > MACRO_ID_MAX) {
        ShowError(hDlg, pContext, IDS_VALUE_OUT_OF_RANGE);
        return FALSE;
    }
    const BOOL bListed = FindMacroId(hDlg, lId) >= 0;
    const BYTE bListState = State(pContext).bMacroListState;
    if (bFlags & MACROF_SAVE) {
        if (bListed && !AskWarning(hDlg, pContext, IDS_MACRO_ID_EXISTS))
            return FALSE;
        if (!bListed && bListState == 0 && !AskWarning(hDlg, pContext, IDS_MACRO_REPLACE_NOTE))
            return FALSE;
    }
    if (bFlags & MACROF_INSERT) {
        if (!bListed) {
            if (bListState & MACRO_LIST_FROM_PRINTER) {
                ShowError(hDlg, pContext, IDS_MACRO_ID_NOT_IN_PRINTER);
                return FALSE;
            }
            ShowError(hDlg, pContext, IDS_MACRO_NO_IDS);
        }
        if (bFlags & MACROF_ONE_PAGE) {
            LONG lPage = 0;
            if (!ReadControlNumber(hDlg, IDC_MACRO_PAGE, &lPage) || lPage < MACRO_PAGE_MIN || lPage > MACRO_PAGE_MAX) {
                ShowError(hDlg, pContext, IDS_MACRO_PAGE_RANGE);
                return FALSE;
            }
            priv.bMacroOption = BYTE(lPage);
        }
    }
    priv.lMacroId = DWORD(lId);
    if (!UndefinedNameSelected(hDlg)) {
        wchar_t szName[kChosenNameChars + 1] = L"";
        GetDlgItemTextW(hDlg, IDC_MACRO_NAME, szName, int(kChosenNameChars + 1));
        CopyWideBounded(priv.szMacroName, U16(szName), ARRAYSIZE(priv.szMacroName));
    }
    return TRUE;
}

void OnIdCommand(HWND hDlg, PrinterContext* pContext, WORD wNotify)
{
    if (wNotify == CBN_SELCHANGE || wNotify == kSyncName) {
        int i = int(SendDlgItemMessageW(hDlg, IDC_MACRO_ID, CB_GETCURSEL, 0, 0));
        SelectNameOf(hDlg, i >= 0 ? SendDlgItemMessageW(hDlg, IDC_MACRO_ID, CB_GETITEMDATA, i, 0) : kUndefinedName);
    } else if (wNotify == CBN_EDITUPDATE) {
        LONG lId = -1;
        SelectNameOf(hDlg, ReadControlNumber(hDlg, IDC_MACRO_ID, &lId) && lId >= 0 ? lId : kUndefinedName);
    }
}

void OnNameCommand(HWND hDlg, PrinterContext* pContext, WORD wNotify)
{
    PrivateJobSettings& priv = Priv(pContext);
    if (wNotify == CBN_SELCHANGE) {
        priv.szMacroName[0] = 0;
        if (UndefinedNameSelected(hDlg)) {
            // A number that has a name keeps it.
            PostMessageW(hDlg, WM_COMMAND, MAKEWPARAM(IDC_MACRO_ID, kSyncName), 0);
            return;
        }
        int i = int(SendDlgItemMessageW(hDlg, IDC_MACRO_NAME, CB_GETCURSEL, 0, 0));
        int iId = FindMacroId(hDlg, SendDlgItemMessageW(hDlg, IDC_MACRO_NAME, CB_GETITEMDATA, i, 0));
        if (iId >= 0)
            SendDlgItemMessageW(hDlg, IDC_MACRO_ID, CB_SETCURSEL, iId, 0);
    } else if (wNotify == CBN_EDITUPDATE) {
        wchar_t szName[kEditedNameChars + 1] = L"";
        GetDlgItemTextW(hDlg, IDC_MACRO_NAME, szName, int(kEditedNameChars + 1));
        CopyWideBounded(priv.szMacroName, U16(szName), ARRAYSIZE(priv.szMacroName));
    }
}

void OnPageCommand(HWND hDlg, WORD wNotify)
{
    HWND hEdit = GetDlgItem(hDlg, IDC_MACRO_PAGE);
    if (GetFocus() != hEdit)
        return;
    if (wNotify == EN_UPDATE)
        CheckRadioRange(hDlg, IDC_MACRO_ALL_PAGES, IDC_MACRO_ONE_PAGE, IDC_MACRO_ONE_PAGE);
    else if (!SendMessageW(hEdit, EM_GETMODIFY, 0, 0))
        SendMessageW(hEdit, EM_SETSEL, 0, -1);
}

BOOL OnCommand(HWND hDlg, PrinterContext* pContext, WORD wId, WORD wNotify)
{
    switch (wId) {
    case IDC_MACRO_ID:
        OnIdCommand(hDlg, pContext, wNotify);
        return TRUE;
    case IDC_MACRO_NAME:
        OnNameCommand(hDlg, pContext, wNotify);
        return TRUE;
    case IDC_MACRO_PAGE:
        OnPageCommand(hDlg, wNotify);
        return TRUE;
    case IDC_MACRO_SAVE:
    case IDC_MACRO_TO_MEMORY:
    case IDC_MACRO_TO_STORAGE:
    case IDC_MACRO_INSERT:
    case IDC_MACRO_ALL_PAGES:
    case IDC_MACRO_ONE_PAGE:
    case IDC_MACRO_TOP:
    case IDC_MACRO_END:
        SetMacroFlag(hDlg, Priv(pContext), wId, IsDlgButtonChecked(hDlg, wId) == BST_CHECKED);
        return TRUE;
    case IDC_MACRO_QUERY:
        StartMacroQuery(hDlg, pContext);
        return TRUE;
    case IDOK:
        if (State(pContext).wToolWaitState == TOOL_WAIT_IDLE && CheckAndTake(hDlg, pContext))
            Close(hDlg, pContext, IDOK);
        return TRUE;
    case IDCANCEL:
        // While the tool is asked, the dialog cannot be left (Escape included).
        if (State(pContext).wToolWaitState == TOOL_WAIT_IDLE)
            Close(hDlg, pContext, IDCANCEL);
        return TRUE;
    case IDHELP:
        State(pContext).bHelpOpened =
            pContext->pHelpFile && WinHelpW(hDlg, pContext->pHelpFile, HELP_CONTEXT, MACRO_HELP_CONTEXT);
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace

INT_PTR CALLBACK MacroDialogProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == WM_INITDIALOG) {
        PrinterContext* pContext = AdoptDialogContext(hDlg, lParam, IDCANCEL);
        if (!pContext)
            return FALSE;
        OnInit(hDlg, pContext);
        return TRUE;
    }
    PrinterContext* pContext = WindowContext(hDlg);
    if (!pContext)
        return FALSE;
    switch (uMsg) {
    case WM_COMMAND:
        return OnCommand(hDlg, pContext, LOWORD(wParam), HIWORD(wParam));
    case WM_TIMER:
        if (wParam == MACRO_WAIT_TIMER)
            OnTimer(hDlg, pContext);
        return TRUE;
    case WM_DRAWITEM:
        return DrawPageItem(hDlg, reinterpret_cast<const DRAWITEMSTRUCT*>(lParam), pContext);
    default:
        return FALSE;
    }
}

INT_PTR RunMacroDialog(HWND hOwner, PrinterContext* pContext)
{
    if (!IsValidContext(pContext))
        return IDCANCEL;
    INT_PTR iResult = DialogBoxParamW(pContext->hResModule, MAKEINTRESOURCEW(IDD_MACRO), hOwner, MacroDialogProc,
                                      reinterpret_cast<LPARAM>(pContext));
    return iResult == IDOK ? IDOK : IDCANCEL;
}

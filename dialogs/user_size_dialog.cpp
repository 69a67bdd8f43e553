// The "User Defined Size" dialog (template 144). Sizes are kept in tenths of
// a millimetre; the edits show them in the unit the user chose (tenths of a
// millimetre or hundredths of an inch). The working list and flags live with
// the dialog's window: sheets of several printers may each have the dialog
// open at once on their own threads.
#include "dialogs/user_size_dialog.h"

#include "controls/controls.h"
#include "controls/preview.h"
#include "core/spooler.h"
#include "core/spooler_query.h"
#include "core/util.h"
#include "dialogs/custom_paper_list.h"
#include "core/printer_context.h"
#include "settings/print_options.h"
#include "res/dialog_ids.h"
#include "res/resource.h"

#include <cstring>
#include <cwchar>

namespace {

// Limits in hundredths of an inch: the millimetre limits times 100 / 254,
// rounded. Numbers are written and read as the binding offset's are.
const LONG kWidthMinInch = 275;
const LONG kWidthMaxInch = 850;
const LONG kHeightMinInch = 457;
const LONG kHeightMaxInch = 1400;

const int kNumberChars = 16;
const int kNameReadChars = 33;  // characters of the combo's text read
// The longest text the list can make: 16 records of a 16-character name,
// a unit and two saturated numbers with their separators.
const size_t kListTextChars = CUSTOM_PAPERS_MAX * (CUSTOM_PAPER_NAME_CHARS + 1 + 1 + 1 + 8 + 1 + 8 + 1) + 1;
// A value longer than the bytes read is fetched whole only up to here.
const DWORD kListValueMaxBytes = 0x10000;

struct HelpText {
    int idControl;
    UINT uString;
};
const HelpText kHelpTexts[] = {
    {IDOK, IDS_HINT_OK},
    {IDCANCEL, IDS_HINT_CANCEL},
    {IDC_USZ_NAME_LABEL, IDS_HINT_SIZE_NAME},
    {IDC_USZ_NAME_GROUP, IDS_HINT_SIZE_NAME},
    {IDC_USZ_NAME, IDS_HINT_SIZE_NAME},
    {IDC_USZ_UNIT_GROUP, IDS_HINT_UNIT},
    {IDC_USZ_MM, IDS_HINT_UNIT_MM},
    {IDC_USZ_INCH, IDS_HINT_UNIT_INCH},
    {IDC_USZ_WIDTH, IDS_HINT_WIDTH},
    {IDC_USZ_HEIGHT, IDS_HINT_HEIGHT},
    {IDC_USZ_SAVE, IDS_HINT_SAVE_SIZE},
    {IDC_USZ_DELETE, IDS_HINT_DELETE_SIZE},
};

// What one open dialog keeps, from its opening to its end: a block of its
// own, named by a property of its window.
struct UserSizeState {
    CustomPaperList list;  // the working copy of the printer's list
    BOOL bSaveAllowed;     // the "SAVE" test write succeeded
    WORD wShownUnit;       // CUSTOM_UNIT_* of the edits and range texts
    HWND hPointed;         // control whose help text is shown
};
const wchar_t kStateProperty[] = L"DrvUserSizeState";

UserSizeState* StateOf(HWND hDlg)
{
    return static_cast<UserSizeState*>(GetPropW(hDlg, kStateProperty));
}

PrivateJobSettings& Priv(PrinterContext* pContext)
{
    return pContext->jobSettings.priv;
}

// ---------------------------------------------------------------------------
// Numbers

// Hundredths of an inch as tenths of a millimetre; the inch limits are the
// millimetre limits exactly, so a size typed at a limit stays at it.
LONG InchToMm(LONG lHundredths)
{
    switch (lHundredths) {
    case kWidthMinInch: return CUSTOM_WIDTH_MIN;
    case kWidthMaxInch: return CUSTOM_WIDTH_MAX;
    case kHeightMinInch: return CUSTOM_HEIGHT_MIN;
    case kHeightMaxInch: return CUSTOM_HEIGHT_MAX;
    default: return BindingHundredthsToTenths(int(lHundredths));
    }
}

// A value of the edit in the shown unit as tenths of a millimetre. Inches
// show the stored tenths rounded to hundredths: a value shown and left as
// it was keeps the stored tenths, as the binding offset does, instead of
// coming back up to 0.1 mm off.
LONG ShownToTenths(LONG lShown, WORD wUnit, WORD wStored, BOOL bHeight)
{
    if (wUnit != CUSTOM_UNIT_INCH)
        return lShown;
    const LONG lMin = bHeight ? CUSTOM_HEIGHT_MIN : CUSTOM_WIDTH_MIN;
    const LONG lMax = bHeight ? CUSTOM_HEIGHT_MAX : CUSTOM_WIDTH_MAX;
    if (wStored >= lMin && wStored <= lMax && BindingTenthsToHundredths(wStored) == lShown)
        return wStored;
    return InchToMm(lShown);
}

// Tenths of a millimetre written in the unit, as the binding offset is.
void SetNumber(HWND hDlg, int id, LONG lTenths, WORD wUnit)
{
    char16_t sz[kNumberChars] = u"";
    FormatBindingOffset(int(lTenths), wUnit == CUSTOM_UNIT_INCH, sz, kNumberChars);
    SetDlgItemTextW(hDlg, id, PlatW(sz));
}

void Limits(WORD wUnit, BOOL bHeight, LONG* plMin, LONG* plMax)
{
    if (wUnit == CUSTOM_UNIT_INCH) {
        *plMin = bHeight ? kHeightMinInch : kWidthMinInch;
        *plMax = bHeight ? kHeightMaxInch : kWidthMaxInch;
    } else {
        *plMin = bHeight ? CUSTOM_HEIGHT_MIN : CUSTOM_WIDTH_MIN;
        *plMax = bHeight ? CUSTOM_HEIGHT_MAX : CUSTOM_WIDTH_MAX;
    }
}

// The edit's value in the unit, when it is a number inside the limits.
BOOL ReadEdit(HWND hDlg, BOOL bHeight, WORD wUnit, LONG* plValue)
{
    wchar_t sz[kNumberChars * 2] = L"";
    GetDlgItemTextW(hDlg, bHeight ? IDC_USZ_HEIGHT : IDC_USZ_WIDTH, sz, kNumberChars * 2);
    LONG lMin, lMax;
    Limits(wUnit, bHeight, &lMin, &lMax);
    int iValue = 0;
    if (!ParseBindingOffset(U16(sz), kNumberChars * 2, wUnit == CUSTOM_UNIT_INCH, &iValue) || iValue < lMin ||
        iValue > lMax)
        return FALSE;
    const LONG lValue = iValue;
    *plValue = lValue;
    return TRUE;
}

// A box of the dialog's own title; FALSE, so that callers can refuse with it.
BOOL ShowError(HWND hDlg, const PrinterContext* pContext, UINT uText)
{
    wchar_t szText[256] = L"", szTitle[128] = L"";
    LoadStringW(pContext->hResModule, uText, szText, 256);
    LoadStringW(pContext->hResModule, IDS_USER_SIZE_TITLE, szTitle, 128);
    MessageBoxW(hDlg, szText, szTitle, MB_OK | MB_ICONERROR);
    return FALSE;
}

BOOL ReportInvalid(HWND hDlg, PrinterContext* pContext, BOOL bHeight)
{
    ShowError(hDlg, pContext, bHeight ? IDS_USER_SIZE_HEIGHT_RANGE : IDS_USER_SIZE_WIDTH_RANGE);
    SetFocus(GetDlgItem(hDlg, bHeight ? IDC_USZ_HEIGHT : IDC_USZ_WIDTH));
    return FALSE;
}

// Width, then height, in the shown unit; the first invalid one is reported.
BOOL ValidateEdits(HWND hDlg, PrinterContext* pContext, const UserSizeState* pState, LONG* plWidth, LONG* plHeight)
{
    if (!ReadEdit(hDlg, FALSE, pState->wShownUnit, plWidth))
        return ReportInvalid(hDlg, pContext, FALSE);
    if (!ReadEdit(hDlg, TRUE, pState->wShownUnit, plHeight))
        return ReportInvalid(hDlg, pContext, TRUE);
    return TRUE;
}

// Both edits, read in the unit wUnit, into the job's width and height.
void TakeSize(PrinterContext* pContext, WORD wUnit, LONG lWidth, LONG lHeight)
{
    PrivateJobSettings& priv = Priv(pContext);
    priv.wCustomWidth = WORD(ShownToTenths(lWidth, wUnit, priv.wCustomWidth, FALSE));
    priv.wCustomLength = WORD(ShownToTenths(lHeight, wUnit, priv.wCustomLength, TRUE));
}

// Validated edits into the job's width and height, tenths of a millimetre.
BOOL StoreSize(HWND hDlg, PrinterContext* pContext, const UserSizeState* pState)
{
    LONG lWidth, lHeight;
    if (!ValidateEdits(hDlg, pContext, pState, &lWidth, &lHeight))
        return FALSE;
    TakeSize(pContext, pState->wShownUnit, lWidth, lHeight);
    return TRUE;
}

// ---------------------------------------------------------------------------
// Controls

// Unit radios, range texts and both edits from the job's fields.
void ShowSize(HWND hDlg, PrinterContext* pContext, UserSizeState* pState)
{
    const WORD wUnit = Priv(pContext).wCustomUnit == CUSTOM_UNIT_INCH ? CUSTOM_UNIT_INCH : CUSTOM_UNIT_MM;
    pState->wShownUnit = wUnit;
    CheckDlgButton(hDlg, IDC_USZ_MM, wUnit == CUSTOM_UNIT_MM ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(hDlg, IDC_USZ_INCH, wUnit == CUSTOM_UNIT_INCH ? BST_CHECKED : BST_UNCHECKED);
    // The limits in tenths of a millimetre show as the inch limits too.
    SetNumber(hDlg, IDC_USZ_WIDTH_MIN, CUSTOM_WIDTH_MIN, wUnit);
    SetNumber(hDlg, IDC_USZ_WIDTH_MAX, CUSTOM_WIDTH_MAX, wUnit);
    SetNumber(hDlg, IDC_USZ_HEIGHT_MIN, CUSTOM_HEIGHT_MIN, wUnit);
    SetNumber(hDlg, IDC_USZ_HEIGHT_MAX, CUSTOM_HEIGHT_MAX, wUnit);
    SetNumber(hDlg, IDC_USZ_WIDTH, Priv(pContext).wCustomWidth, wUnit);
    SetNumber(hDlg, IDC_USZ_HEIGHT, Priv(pContext).wCustomLength, wUnit);
}

void EnableListButtons(HWND hDlg, BOOL bSave, BOOL bDelete)
{
    EnableWindow(GetDlgItem(hDlg, IDC_USZ_SAVE), bSave);
    EnableWindow(GetDlgItem(hDlg, IDC_USZ_DELETE), bDelete);
}

// The records newest first, the job's name selected, then the selection
// reported as the combo would.
void FillCombo(HWND hDlg, PrinterContext* pContext, const UserSizeState* pState)
{
    HWND hCombo = GetDlgItem(hDlg, IDC_USZ_NAME);
    SendMessageW(hCombo, CB_RESETCONTENT, 0, 0);
    const CustomPaperList* pList = &pState->list;
    for (DWORD i = pList->cPapers; i-- > 0;)
        SendMessageW(hCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(PlatW(pList->aPapers[i].szName)));
    const int iPaper = Priv(pContext).szCustomName[0] ? FindCustomPaper(pList, Priv(pContext).szCustomName) : -1;
    SendMessageW(hCombo, CB_SETCURSEL, iPaper >= 0 ? WPARAM(pList->cPapers - 1 - DWORD(iPaper)) : WPARAM(-1), 0);
    PostMessageW(hDlg, WM_COMMAND, MAKEWPARAM(IDC_USZ_NAME, CBN_SELCHANGE), reinterpret_cast<LPARAM>(hCombo));
}

// The record at iPaper into the job's fields; without one (-1) the job's own
// size is kept inside the limits.
void LoadRecord(PrinterContext* pContext, const UserSizeState* pState, int iPaper)
{
    PrivateJobSettings& priv = Priv(pContext);
    DWORD dwWidth = priv.wCustomWidth, dwHeight = priv.wCustomLength;
    if (iPaper >= 0 && DWORD(iPaper) < pState->list.cPapers) {
        const CustomPaper& paper = pState->list.aPapers[iPaper];
        priv.wCustomUnit = paper.dwUnit ? CUSTOM_UNIT_INCH : CUSTOM_UNIT_MM;
        dwWidth = paper.dwWidth;
        dwHeight = paper.dwHeight;
    }
    // A record comes from printer data anyone with the right may have
    // written: its size is repaired as the job's own would be.
    RepairCustomSize(&dwWidth, &dwHeight);
    priv.wCustomWidth = WORD(dwWidth);
    priv.wCustomLength = WORD(dwHeight);
}

// The combo's text, at most a name's length kept.
void ComboName(HWND hDlg, char16_t* pszName)
{
    wchar_t sz[kNameReadChars + 1] = L"";
    GetDlgItemTextW(hDlg, IDC_USZ_NAME, sz, kNameReadChars + 1);
    CopyWideBounded(pszName, U16(sz), CUSTOM_PAPER_NAME_CHARS + 1);
}

// The record of the selected entry (the combo lists the newest first); -1
// when none is selected. By position, not by name: a list another program
// wrote may hold a name twice or an empty one, and each entry still is its
// own record.
int SelectedRecord(HWND hDlg, const UserSizeState* pState)
{
    const LRESULT i = SendDlgItemMessageW(hDlg, IDC_USZ_NAME, CB_GETCURSEL, 0, 0);
    if (i < 0 || DWORD(i) >= pState->list.cPapers)
        return -1;
    return int(pState->list.cPapers - 1 - DWORD(i));
}

// A name the printer data can carry: its separators would split the record.
BOOL NameFitsList(const char16_t* pszName)
{
    for (const char16_t* p = pszName; *p; ++p)
        if (*p == u',' || *p == u';')
            return FALSE;
    return TRUE;
}

void ShowHelp(HWND hDlg, PrinterContext* pContext, UserSizeState* pState, HWND hControl)
{
    if (hControl == pState->hPointed)
        return;
    pState->hPointed = hControl;
    const int id = GetDlgCtrlID(hControl);
    wchar_t sz[CAPTION_TEXT_CHARS] = L" ";
    for (const HelpText& h : kHelpTexts)
        if (h.idControl == id && !LoadStringW(pContext->hResModule, h.uString, sz, CAPTION_TEXT_CHARS))
            wcscpy(sz, L" ");
    SetDlgItemTextW(hDlg, IDC_USZ_HELP_BAR, sz);
}

// ---------------------------------------------------------------------------
// Printer data

// Reads "CstPaper" through the context's handle; an absent value is an
// empty list. FALSE only when the read buffer cannot be had.
BOOL ReadList(PrinterContext* pContext, CustomPaperList* pList, BOOL* pbRead)
{
    pList->cPapers = 0;
    *pbRead = FALSE;
    BYTE* pb = static_cast<BYTE*>(GlobalAlloc(GPTR, CUSTOM_PAPERS_READ_BYTES));
    if (!pb)
        return FALSE;
    DWORD dwType = 0, cbNeeded = 0;
    DWORD dwError = g_spooler.pfnGetPrinterData(pContext->hPrinter, const_cast<wchar_t*>(USER_SIZE_VALUE_LIST), &dwType,
                                                pb, CUSTOM_PAPERS_READ_BYTES, &cbNeeded);
    DWORD cbRead = cbNeeded;
    if (dwError == ERROR_MORE_DATA && cbNeeded <= kListValueMaxBytes) {
        // Only the first bytes count, but the spooler hands out a value
        // whole or not at all: a longer one is fetched and cut.
        BYTE* pbWhole = static_cast<BYTE*>(GlobalAlloc(GPTR, cbNeeded));
        if (pbWhole) {
            dwError = g_spooler.pfnGetPrinterData(pContext->hPrinter, const_cast<wchar_t*>(USER_SIZE_VALUE_LIST),
                                                  &dwType, pbWhole, cbNeeded, &cbRead);
            if (dwError == ERROR_SUCCESS)
                memcpy(pb, pbWhole, CUSTOM_PAPERS_READ_BYTES);
            GlobalFree(pbWhole);
        }
    }
    if (dwError == ERROR_SUCCESS) {
        if (cbRead > CUSTOM_PAPERS_READ_BYTES)
            cbRead = CUSTOM_PAPERS_READ_BYTES;
        char16_t ach[CUSTOM_PAPERS_READ_BYTES / 2];
        memcpy(ach, pb, sizeof(ach));
        ParseCustomPapers(ach, cbRead / 2, pList);
        *pbRead = TRUE;
    }
    GlobalFree(pb);
    return TRUE;
}

// Sets a value through the printer opened by its name with full access;
// TRUE when SetPrinterDataW returned 0.
BOOL WriteValue(PrinterContext* pContext, const wchar_t* pszValue, DWORD dwType, const void* pData, DWORD cbData)
{
    PRINTER_INFO_2W* pInfo2 = static_cast<PRINTER_INFO_2W*>(GetPrinterInfoAlloc(pContext->hPrinter, 2));
    if (!pInfo2)
        return FALSE;
    BOOL bWritten = FALSE;
    HANDLE hFull = nullptr;
    PRINTER_DEFAULTSW access = {const_cast<wchar_t*>(L"RAW"), nullptr, PRINTER_ALL_ACCESS};
    if (pInfo2->pPrinterName && g_spooler.pfnOpenPrinter(pInfo2->pPrinterName, &hFull, &access)) {
        bWritten = g_spooler.pfnSetPrinterData(hFull, const_cast<wchar_t*>(pszValue), dwType,
                                               static_cast<BYTE*>(const_cast<void*>(pData)), cbData) == ERROR_SUCCESS;
        g_spooler.pfnClosePrinter(hFull);
    }
    GlobalFree(pInfo2);
    return bWritten;
}

BOOL WriteList(PrinterContext* pContext, const CustomPaperList* pList)
{
    char16_t ach[kListTextChars];
    const size_t cch = FormatCustomPapers(pList, ach, kListTextChars);
    if (!cch && pList->cPapers)
        return FALSE;
    return WriteValue(pContext, USER_SIZE_VALUE_LIST, REG_SZ, ach, DWORD((cch + 1) * sizeof(char16_t)));
}

// ---------------------------------------------------------------------------
// Commands

BOOL OnInit(HWND hDlg, PrinterContext* pContext)
{
    UserSizeState* pState = static_cast<UserSizeState*>(GlobalAlloc(GPTR, sizeof(UserSizeState)));
    if (!pState)
        return FALSE;
    if (!SetPropW(hDlg, kStateProperty, pState)) {
        GlobalFree(pState);
        return FALSE;
    }
    CentreOverSheet(hDlg);
    SendDlgItemMessageW(hDlg, IDC_USZ_NAME, CB_LIMITTEXT, CUSTOM_PAPER_NAME_CHARS, 0);
    BOOL bRead = FALSE;
    if (!ReadList(pContext, &pState->list, &bRead))
        return FALSE;
    if (bRead) {
        FillCombo(hDlg, pContext, pState);
        const int iPaper = SelectedRecord(hDlg, pState);
        if (iPaper >= 0)
            LoadRecord(pContext, pState, iPaper);
    }
    ShowSize(hDlg, pContext, pState);
    const DWORD dwOne = 1;
    pState->bSaveAllowed = WriteValue(pContext, USER_SIZE_VALUE_SAVE, REG_DWORD, &dwOne, sizeof(dwOne));
    const BOOL bShowsName = SendDlgItemMessageW(hDlg, IDC_USZ_NAME, CB_GETCURSEL, 0, 0) >= 0;
    const BOOL bButtons = pState->list.cPapers && bShowsName && pContext->bPermission && pState->bSaveAllowed;
    EnableListButtons(hDlg, bButtons, bButtons);
    SetDlgItemTextW(hDlg, IDC_USZ_HELP_BAR, L"");
    SubclassChildControls(hDlg);
    return TRUE;
}

void OnNameSelected(HWND hDlg, PrinterContext* pContext, UserSizeState* pState)
{
    const int iPaper = SelectedRecord(hDlg, pState);
    if (iPaper < 0)
        return;
    LoadRecord(pContext, pState, iPaper);
    ShowSize(hDlg, pContext, pState);
    if (pContext->bPermission)
        EnableListButtons(hDlg, pState->bSaveAllowed, pState->bSaveAllowed);
}

void OnNameEdited(HWND hDlg, PrinterContext* pContext, const UserSizeState* pState)
{
    const BOOL bText = GetWindowTextLengthW(GetDlgItem(hDlg, IDC_USZ_NAME)) > 0;
    EnableListButtons(hDlg, bText && pContext->bPermission && pState->bSaveAllowed, FALSE);
}

void OnUnit(HWND hDlg, PrinterContext* pContext, UserSizeState* pState, WORD wUnit)
{
    const WORD wOld = pState->wShownUnit;
    if (wUnit == wOld)
        return;
    LONG lWidth, lHeight;
    const BOOL bWidth = ReadEdit(hDlg, FALSE, wOld, &lWidth);
    const BOOL bHeight = ReadEdit(hDlg, TRUE, wOld, &lHeight);
    if (!bWidth || !bHeight) {
        const int idOld = wOld == CUSTOM_UNIT_INCH ? IDC_USZ_INCH : IDC_USZ_MM;
        CheckDlgButton(hDlg, IDC_USZ_MM, wOld == CUSTOM_UNIT_MM ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(hDlg, IDC_USZ_INCH, wOld == CUSTOM_UNIT_INCH ? BST_CHECKED : BST_UNCHECKED);
        SetFocus(GetDlgItem(hDlg, idOld));
        ReportInvalid(hDlg, pContext, bWidth);
        return;
    }
    TakeSize(pContext, wOld, lWidth, lHeight);
    Priv(pContext).wCustomUnit = wUnit;
    ShowSize(hDlg, pContext, pState);
}

void OnSave(HWND hDlg, PrinterContext* pContext, UserSizeState* pState)
{
    CustomPaper paper = {};
    ComboName(hDlg, paper.szName);
    // Refused before anything is taken, so that what was typed stays.
    if (!NameFitsList(paper.szName)) {
        ShowError(hDlg, pContext, IDS_USER_SIZE_NAME_SEPARATORS);
        SetFocus(GetDlgItem(hDlg, IDC_USZ_NAME));
        return;
    }
    CustomPaperList* pList = &pState->list;
    const int iPaper = paper.szName[0] ? FindCustomPaper(pList, paper.szName) : -1;
    if (paper.szName[0] && iPaper < 0 && pList->cPapers >= CUSTOM_PAPERS_MAX) {
        ShowError(hDlg, pContext, IDS_USER_SIZE_LIST_FULL);
        SetFocus(GetDlgItem(hDlg, IDC_USZ_NAME));
        return;
    }
    if (!StoreSize(hDlg, pContext, pState) || !paper.szName[0])
        return;
    paper.dwUnit = pState->wShownUnit == CUSTOM_UNIT_INCH ? 1 : 0;
    paper.dwWidth = Priv(pContext).wCustomWidth;
    paper.dwHeight = Priv(pContext).wCustomLength;
    if (iPaper >= 0)
        pList->aPapers[iPaper] = paper;
    else
        pList->aPapers[pList->cPapers++] = paper;
    // The refilled combo selects the job's name: the saved size becomes it,
    // so the posted selection shows what was just saved.
    CopyWideBounded(Priv(pContext).szCustomName, paper.szName, CUSTOM_PAPER_NAME_CHARS + 1);
    FillCombo(hDlg, pContext, pState);
    SetFocus(GetDlgItem(hDlg, IDOK));
}

void OnDelete(HWND hDlg, PrinterContext* pContext, UserSizeState* pState)
{
    CustomPaperList* pList = &pState->list;
    const int iPaper = SelectedRecord(hDlg, pState);
    if (iPaper >= 0) {
        memmove(&pList->aPapers[iPaper], &pList->aPapers[iPaper + 1],
                (pList->cPapers - DWORD(iPaper) - 1) * sizeof(CustomPaper));
        --pList->cPapers;
        if (FindCustomPaper(pList, Priv(pContext).szCustomName) < 0)
            Priv(pContext).szCustomName[0] = 0;
    }
    FillCombo(hDlg, pContext, pState);
    if (!pList->cPapers)
        EnableListButtons(hDlg, FALSE, FALSE);
    SetFocus(GetDlgItem(hDlg, IDOK));
}

void OnOk(HWND hDlg, PrinterContext* pContext, UserSizeState* pState)
{
    if (!StoreSize(hDlg, pContext, pState))
        return;
    PrivateJobSettings& priv = Priv(pContext);
    priv.wCustomUnit = pState->wShownUnit;
    ComboName(hDlg, priv.szCustomName);
    if (FindCustomPaper(&pState->list, priv.szCustomName) < 0)
        CopyWideBounded(priv.szCustomName, u"", CUSTOM_PAPER_NAME_CHARS + 1);
    // Without the right to change the printer's data the list is not kept;
    // the job's size is, so a failed write is not reported.
    WriteList(pContext, &pState->list);
    EndDialog(hDlg, IDOK);
}

BOOL OnCommand(HWND hDlg, PrinterContext* pContext, UserSizeState* pState, WPARAM wParam, LPARAM lParam)
{
    if (wParam == CMD_CONTROLPOINTED) {
        HWND hControl = reinterpret_cast<HWND>(lParam);
        if (hControl && IsChild(hDlg, hControl))
            ShowHelp(hDlg, pContext, pState, GetParent(hControl) == hDlg ? hControl : GetParent(hControl));
        return TRUE;
    }
    const int id = LOWORD(wParam);
    const UINT uNotify = HIWORD(wParam);
    switch (id) {
    case IDC_USZ_NAME:
        if (uNotify == CBN_SELCHANGE)
            OnNameSelected(hDlg, pContext, pState);
        else if (uNotify == CBN_EDITCHANGE)
            OnNameEdited(hDlg, pContext, pState);
        return TRUE;
    case IDC_USZ_MM:
    case IDC_USZ_INCH:
        if (uNotify == BN_CLICKED)
            OnUnit(hDlg, pContext, pState, id == IDC_USZ_INCH ? CUSTOM_UNIT_INCH : CUSTOM_UNIT_MM);
        return TRUE;
    case IDC_USZ_SAVE:
        OnSave(hDlg, pContext, pState);
        return TRUE;
    case IDC_USZ_DELETE:
        OnDelete(hDlg, pContext, pState);
        return TRUE;
    case IDOK:
        OnOk(hDlg, pContext, pState);
        return TRUE;
    case IDCANCEL:
        EndDialog(hDlg, IDCANCEL);
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace

INT_PTR CALLBACK UserSizeDialogProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == WM_INITDIALOG) {
        PrinterContext* pContext = AdoptDialogContext(hDlg, lParam, IDCANCEL);
        if (!pContext)
            return FALSE;
        if (!OnInit(hDlg, pContext))
            EndDialog(hDlg, IDCANCEL);
        return TRUE;
    }
    if (uMsg == WM_DESTROY) {
        // The working list goes with the window, however the dialog ended.
        if (UserSizeState* pState = static_cast<UserSizeState*>(RemovePropW(hDlg, kStateProperty)))
            GlobalFree(pState);
        return FALSE;
    }
    PrinterContext* pContext = WindowContext(hDlg);
    UserSizeState* pState = StateOf(hDlg);
    if (!pContext || !pState)
        return FALSE;
    switch (uMsg) {
    case WM_COMMAND:
        return OnCommand(hDlg, pContext, pState, wParam, lParam);
    case WM_CLOSE:
        EndDialog(hDlg, IDCANCEL);
        return TRUE;
    default:
        return FALSE;
    }
}

int UserSizeDialog(HWND hOwner, PrinterContext* pContext)
{
    if (!IsValidContext(pContext))
        return IDCANCEL;
    const INT_PTR iResult = DialogBoxParamW(pContext->hResModule, MAKEINTRESOURCEW(IDD_USER_SIZE), hOwner,
                                            UserSizeDialogProc, reinterpret_cast<LPARAM>(pContext));
    return iResult == IDOK ? IDOK : IDCANCEL;
}

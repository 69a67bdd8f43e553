// The "User Defined Size" dialog (template 144). Sizes are kept in tenths of
// a millimetre; the edits show them in the unit the user chose (tenths of a
// millimetre or hundredths of an inch). One modal dialog is open at a time,
// so its working list and flags are module-wide.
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

struct UserSizeState {
    CustomPaperList* pList;  // working copy, from the dialog's opening to its end
    BOOL bSaveAllowed;       // the "SAVE" test write succeeded
    WORD wShownUnit;         // CUSTOM_UNIT_* of the edits and range texts
    HWND hPointed;           // control whose help text is shown
};
UserSizeState g_state;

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

BOOL ReportInvalid(HWND hDlg, PrinterContext* pContext, BOOL bHeight)
{
    wchar_t szText[256] = L"", szTitle[128] = L"";
    LoadStringW(pContext->hResModule, bHeight ? IDS_USER_SIZE_HEIGHT_RANGE : IDS_USER_SIZE_WIDTH_RANGE, szText, 256);
    LoadStringW(pContext->hResModule, IDS_USER_SIZE_TITLE, szTitle, 128);
    MessageBoxW(hDlg, szText, szTitle, MB_OK | MB_ICONERROR);
    SetFocus(GetDlgItem(hDlg, bHeight ? IDC_USZ_HEIGHT : IDC_USZ_WIDTH));
    return FALSE;
}

// Width, then height, in the shown unit; the first invalid one is reported.
BOOL ValidateEdits(HWND hDlg, PrinterContext* pContext, LONG* plWidth, LONG* plHeight)
{
    if (!ReadEdit(hDlg, FALSE, g_state.wShownUnit, plWidth))
        return ReportInvalid(hDlg, pContext, FALSE);
    if (!ReadEdit(hDlg, TRUE, g_state.wShownUnit, plHeight))
        return ReportInvalid(hDlg, pContext, TRUE);
    return TRUE;
}

// Validated edits into the job's width and height, tenths of a millimetre.
BOOL StoreSize(HWND hDlg, PrinterContext* pContext)
{
    LONG lWidth, lHeight;
    if (!ValidateEdits(hDlg, pContext, &lWidth, &lHeight))
        return FALSE;
    if (g_state.wShownUnit == CUSTOM_UNIT_INCH) {
        lWidth = InchToMm(lWidth);
        lHeight = InchToMm(lHeight);
    }
    Priv(pContext).wCustomWidth = WORD(lWidth);
    Priv(pContext).wCustomLength = WORD(lHeight);
    return TRUE;
}

// ---------------------------------------------------------------------------
// Controls

// Unit radios, range texts and both edits from the job's fields.
void ShowSize(HWND hDlg, PrinterContext* pContext)
{
    const WORD wUnit = Priv(pContext).wCustomUnit == CUSTOM_UNIT_INCH ? CUSTOM_UNIT_INCH : CUSTOM_UNIT_MM;
    g_state.wShownUnit = wUnit;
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
void FillCombo(HWND hDlg, PrinterContext* pContext)
{
    HWND hCombo = GetDlgItem(hDlg, IDC_USZ_NAME);
    SendMessageW(hCombo, CB_RESETCONTENT, 0, 0);
    const CustomPaperList* pList = g_state.pList;
    for (DWORD i = pList->cPapers; i-- > 0;)
        SendMessageW(hCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(PlatW(pList->aPapers[i].szName)));
    const int iPaper = Priv(pContext).szCustomName[0] ? FindCustomPaper(pList, Priv(pContext).szCustomName) : -1;
    SendMessageW(hCombo, CB_SETCURSEL, iPaper >= 0 ? WPARAM(pList->cPapers - 1 - DWORD(iPaper)) : WPARAM(-1), 0);
    PostMessageW(hDlg, WM_COMMAND, MAKEWPARAM(IDC_USZ_NAME, CBN_SELCHANGE), reinterpret_cast<LPARAM>(hCombo));
}

// The record named pszName into the job's fields; without one the job's own
// size is kept inside the limits.
void LoadRecord(PrinterContext* pContext, const char16_t* pszName)
{
    PrivateJobSettings& priv = Priv(pContext);
    DWORD dwWidth = priv.wCustomWidth, dwHeight = priv.wCustomLength;
    const int iPaper = FindCustomPaper(g_state.pList, pszName);
    if (iPaper >= 0) {
        const CustomPaper& paper = g_state.pList->aPapers[iPaper];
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

// The selected entry's text; empty when none is selected.
void SelectedName(HWND hDlg, char16_t* pszName)
{
    pszName[0] = 0;
    HWND hCombo = GetDlgItem(hDlg, IDC_USZ_NAME);
    const LRESULT i = SendMessageW(hCombo, CB_GETCURSEL, 0, 0);
    if (i < 0 || SendMessageW(hCombo, CB_GETLBTEXTLEN, WPARAM(i), 0) > kNameReadChars)
        return;
    wchar_t sz[kNameReadChars + 1] = L"";
    SendMessageW(hCombo, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(sz));
    CopyWideBounded(pszName, U16(sz), CUSTOM_PAPER_NAME_CHARS + 1);
}

void ShowHelp(HWND hDlg, PrinterContext* pContext, HWND hControl)
{
    if (hControl == g_state.hPointed)
        return;
    g_state.hPointed = hControl;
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

BOOL WriteList(PrinterContext* pContext)
{
    char16_t ach[kListTextChars];
    const size_t cch = FormatCustomPapers(g_state.pList, ach, kListTextChars);
    if (!cch && g_state.pList->cPapers)
        return FALSE;
    return WriteValue(pContext, USER_SIZE_VALUE_LIST, REG_SZ, ach, DWORD((cch + 1) * sizeof(char16_t)));
}

void FreeList()
{
    if (g_state.pList)
        GlobalFree(g_state.pList);
    g_state.pList = nullptr;
}

// ---------------------------------------------------------------------------
// Commands

BOOL OnInit(HWND hDlg, PrinterContext* pContext)
{
    g_state.pList = static_cast<CustomPaperList*>(GlobalAlloc(GPTR, sizeof(CustomPaperList)));
    g_state.hPointed = nullptr;
    if (!g_state.pList)
        return FALSE;
    CentreOverSheet(hDlg);
    SendDlgItemMessageW(hDlg, IDC_USZ_NAME, CB_LIMITTEXT, CUSTOM_PAPER_NAME_CHARS, 0);
    BOOL bRead = FALSE;
    if (!ReadList(pContext, g_state.pList, &bRead))
        return FALSE;
    if (bRead) {
        FillCombo(hDlg, pContext);
        char16_t szName[CUSTOM_PAPER_NAME_CHARS + 1];
        SelectedName(hDlg, szName);
        if (szName[0])
            LoadRecord(pContext, szName);
    }
    ShowSize(hDlg, pContext);
    const DWORD dwOne = 1;
    g_state.bSaveAllowed = WriteValue(pContext, USER_SIZE_VALUE_SAVE, REG_DWORD, &dwOne, sizeof(dwOne));
    const BOOL bShowsName = SendDlgItemMessageW(hDlg, IDC_USZ_NAME, CB_GETCURSEL, 0, 0) >= 0;
    const BOOL bButtons = g_state.pList->cPapers && bShowsName && pContext->bPermission && g_state.bSaveAllowed;
    EnableListButtons(hDlg, bButtons, bButtons);
    SetDlgItemTextW(hDlg, IDC_USZ_HELP_BAR, L"");
    SubclassChildControls(hDlg);
    return TRUE;
}

void OnNameSelected(HWND hDlg, PrinterContext* pContext)
{
    char16_t szName[CUSTOM_PAPER_NAME_CHARS + 1];
    SelectedName(hDlg, szName);
    if (!szName[0])
        return;
    LoadRecord(pContext, szName);
    ShowSize(hDlg, pContext);
    if (pContext->bPermission)
        EnableListButtons(hDlg, g_state.bSaveAllowed, g_state.bSaveAllowed);
}

void OnNameEdited(HWND hDlg, PrinterContext* pContext)
{
    const BOOL bText = GetWindowTextLengthW(GetDlgItem(hDlg, IDC_USZ_NAME)) > 0;
    EnableListButtons(hDlg, bText && pContext->bPermission && g_state.bSaveAllowed, FALSE);
}

void OnUnit(HWND hDlg, PrinterContext* pContext, WORD wUnit)
{
    const WORD wOld = g_state.wShownUnit;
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
    if (wOld == CUSTOM_UNIT_INCH) {
        lWidth = InchToMm(lWidth);
        lHeight = InchToMm(lHeight);
    }
    Priv(pContext).wCustomWidth = WORD(lWidth);
    Priv(pContext).wCustomLength = WORD(lHeight);
    Priv(pContext).wCustomUnit = wUnit;
    ShowSize(hDlg, pContext);
}

void OnSave(HWND hDlg, PrinterContext* pContext)
{
    if (!StoreSize(hDlg, pContext))
        return;
    CustomPaper paper = {};
    ComboName(hDlg, paper.szName);
    if (!paper.szName[0])
        return;
    paper.dwUnit = g_state.wShownUnit == CUSTOM_UNIT_INCH ? 1 : 0;
    paper.dwWidth = Priv(pContext).wCustomWidth;
    paper.dwHeight = Priv(pContext).wCustomLength;
    CustomPaperList* pList = g_state.pList;
    const int iPaper = FindCustomPaper(pList, paper.szName);
    if (iPaper >= 0)
        pList->aPapers[iPaper] = paper;
    else if (pList->cPapers < CUSTOM_PAPERS_MAX)
        pList->aPapers[pList->cPapers++] = paper;
    // The refilled combo selects the job's name: the saved size becomes it,
    // so the posted selection shows what was just saved.
    if (iPaper >= 0 || FindCustomPaper(pList, paper.szName) >= 0)
        CopyWideBounded(Priv(pContext).szCustomName, paper.szName, CUSTOM_PAPER_NAME_CHARS + 1);
    FillCombo(hDlg, pContext);
    SetFocus(GetDlgItem(hDlg, IDOK));
}

void OnDelete(HWND hDlg, PrinterContext* pContext)
{
    char16_t szName[CUSTOM_PAPER_NAME_CHARS + 1];
    SelectedName(hDlg, szName);
    CustomPaperList* pList = g_state.pList;
    const int iPaper = szName[0] ? FindCustomPaper(pList, szName) : -1;
    if (iPaper >= 0) {
        memmove(&pList->aPapers[iPaper], &pList->aPapers[iPaper + 1],
                (pList->cPapers - DWORD(iPaper) - 1) * sizeof(CustomPaper));
        --pList->cPapers;
        if (FindCustomPaper(pList, Priv(pContext).szCustomName) < 0)
            Priv(pContext).szCustomName[0] = 0;
    }
    FillCombo(hDlg, pContext);
    if (!pList->cPapers)
        EnableListButtons(hDlg, FALSE, FALSE);
    SetFocus(GetDlgItem(hDlg, IDOK));
}

void OnOk(HWND hDlg, PrinterContext* pContext)
{
    if (!StoreSize(hDlg, pContext))
        return;
    PrivateJobSettings& priv = Priv(pContext);
    priv.wCustomUnit = g_state.wShownUnit;
    ComboName(hDlg, priv.szCustomName);
    if (FindCustomPaper(g_state.pList, priv.szCustomName) < 0)
        CopyWideBounded(priv.szCustomName, u"", CUSTOM_PAPER_NAME_CHARS + 1);
    // Without the right to change the printer's data the list is not kept;
    // the job's size is, so a failed write is not reported.
    WriteList(pContext);
    FreeList();
    EndDialog(hDlg, IDOK);
}

void OnCancel(HWND hDlg)
{
    FreeList();
    EndDialog(hDlg, IDCANCEL);
}

BOOL OnCommand(HWND hDlg, PrinterContext* pContext, WPARAM wParam, LPARAM lParam)
{
    if (wParam == CMD_CONTROLPOINTED) {
        HWND hControl = reinterpret_cast<HWND>(lParam);
        if (hControl && IsChild(hDlg, hControl))
            ShowHelp(hDlg, pContext, GetParent(hControl) == hDlg ? hControl : GetParent(hControl));
        return TRUE;
    }
    const int id = LOWORD(wParam);
    const UINT uNotify = HIWORD(wParam);
    switch (id) {
    case IDC_USZ_NAME:
        if (uNotify == CBN_SELCHANGE)
            OnNameSelected(hDlg, pContext);
        else if (uNotify == CBN_EDITCHANGE)
            OnNameEdited(hDlg, pContext);
        return TRUE;
    case IDC_USZ_MM:
    case IDC_USZ_INCH:
        if (uNotify == BN_CLICKED)
            OnUnit(hDlg, pContext, id == IDC_USZ_INCH ? CUSTOM_UNIT_INCH : CUSTOM_UNIT_MM);
        return TRUE;
    case IDC_USZ_SAVE:
        OnSave(hDlg, pContext);
        return TRUE;
    case IDC_USZ_DELETE:
        OnDelete(hDlg, pContext);
        return TRUE;
    case IDOK:
        OnOk(hDlg, pContext);
        return TRUE;
    case IDCANCEL:
        OnCancel(hDlg);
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
            OnCancel(hDlg);
        return TRUE;
    }
    PrinterContext* pContext = WindowContext(hDlg);
    if (!pContext)
        return FALSE;
    switch (uMsg) {
    case WM_COMMAND:
        return OnCommand(hDlg, pContext, wParam, lParam);
    case WM_CLOSE:
        OnCancel(hDlg);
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

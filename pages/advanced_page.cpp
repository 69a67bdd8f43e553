// The Advanced page: a frame that holds six panels on one dialog and
// switches between them with a row of owner-drawn icon buttons. All panels'
// controls live in the one template and are shown or hidden by control-id
// ranges; each panel brings its table of functions (advanced_panels.h).
// The frame owns the icon buttons and their caption window, the panel
// list, the device function table, the notifications, help and the Default
// button.
#include "pages/pages.h"

#include "controls/controls.h"
#include "core/util.h"
#include "pages/advanced_link.h"
#include "pages/advanced_panels.h"
#include "pages/basic_page.h"
#include "pages/page_controls.h"
#include "pages/secure_print_group.h"
#include "res/dialog_ids.h"
#include "res/model_library.h"
#include "res/resource.h"
#include "settings/job_settings.h"

#include <commctrl.h>
#include <compstui.h>
#include <prsht.h>

#include <cstring>
#include <cwchar>

namespace {

// The panels by kind (PANEL_*).
const AdvancedPanelFns* const kPanels[] = {&g_printQualityPanel, &g_duplexPanel,         &g_watermarkPanel,
                                           &g_pageSettingPanel,  &g_deviceOptionsPanel, &g_destinationPanel};
const WORD kPanelKinds = 6;

struct IdRange {
    int idFirst;
    int idLast;
};

// Every panel's controls, hidden before one panel is shown.
const IdRange kAllPanelRanges[] = {
    {IDC_PQ_FRAME, 252},           {IDC_DUP_FRAME, 281},      {IDC_WMP_FRAME, IDC_WMP_SECOND_COPY},
    {IDC_PGS_FRAME, IDC_PGS_REVERSE}, {IDC_DEV_LIST_LABEL, IDC_DENSITY_SCROLL}, {IDC_MPDEF_GROUP, IDC_MPDEF_ENABLE},
    {IDC_TRAYSEP_GROUP, IDC_TRAYSEP_ENABLE}, {IDC_DEST_FRAME, 429},
};
// What each panel kind shows; the Device Options panel shows its selected
// function's group itself.
const IdRange kShownRanges[] = {
    {IDC_PQ_FRAME, 252},  {IDC_DUP_FRAME, 281},       {IDC_WMP_FRAME, IDC_WMP_SECOND_COPY},
    {IDC_PGS_FRAME, IDC_PGS_REVERSE}, {IDC_DEV_LIST_LABEL, IDC_DEV_LIST}, {IDC_DEST_FRAME, 429},
};

// Help: the page's context per panel kind, and the icon buttons' contexts.
const DWORD kPanelHelp[] = {8704, 8960, 9216, 8448, 9472, 9728};
const DWORD kButtonHelp[] = {41472, 41728, 41984, 41216, 42240, 42496};
struct HelpRange {
    WORD wFirst;
    WORD wLast;
    DWORD dwContext;
};
const HelpRange kHelpRanges[] = {
    {IDC_PQ_FRAME, IDC_PQ_PICTURE, 8704},
    {IDC_PQ_RESOLUTION_LABEL, IDC_PQ_300, 8720},
    {IDC_PQ_TONER_LABEL, IDC_PQ_TONER_ON, 8736},
    {IDC_PQ_HALFTONE_LABEL, IDC_PQ_HALFTONE_LABEL, 8752},
    {IDC_PQ_PRINTER_HALFTONE, IDC_PQ_HALFTONE_SETTING, 8752},
    {IDC_PQ_IMPROVE_GRAY, IDC_PQ_IMPROVE_GRAY, 8768},
    {IDC_DUP_FRAME, IDC_DUP_RANGE_CLOSE, 8960},
    {IDC_WMP_FRAME, IDC_WMP_SECOND_COPY, 9216},
    {IDC_PGS_FRAME, IDC_PGS_DOCUMENT_TEXT, 8448},
    {IDC_PGS_SCALING_LABEL, IDC_PGS_PERCENT_SPIN, 8464},
    {IDC_PGS_MIRROR, IDC_PGS_MIRROR, 8480},
    {IDC_PGS_REVERSE, IDC_PGS_REVERSE, 8480},
    {IDC_DEV_LIST_LABEL, IDC_DENSITY_SCROLL, 9472},
    {IDC_MPDEF_GROUP, IDC_MPDEF_ENABLE, 9472},
    {IDC_TRAYSEP_GROUP, IDC_TRAYSEP_ENABLE, 9472},
    {IDC_DEST_FRAME, 429, 9728},
};
const size_t kHelpTableMax = 2 * 512 + 2;

// The panel list of the options INI.
const wchar_t kPanelSection[] = L"ICONDLG";
const int kPanelListMax = 6;

// The built-in device function table; without the model library's list
// only its first 10 codes are offered.
const WORD kBuiltinFunctions[DEVICE_FUNCTIONS_MAX] = {0, 1, 2, 3, 4, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
const WORD kBuiltinFunctionCount = 10;

// The caption window under the icon buttons: shown after the pointer rests
// 300 ms on a button, 5 pixels below it, the text framed with 2 pixels
// inside.
const UINT_PTR kCaptionTimer = 77;
const UINT kCaptionDelayMs = 300;
const int kCaptionGap = 5;
const int kCaptionPadding = 4;

// bMacroFlags: the job asks to save a macro.
const BYTE kMacroSave = 0x02;

// Module-wide (one Advanced page per process): the window procedures the
// icon buttons and the caption window had before the page subclassed them,
// and the button (1-6) the caption is for.

const AdvancedPanelFns* PanelOfKind(int iKind)
{
    return iKind >= 0 && iKind < int(kPanelKinds) ? kPanels[iKind] : nullptr;
}

const AdvancedPanelFns* CurrentPanel(const PrinterContext* pContext)
{
    return PanelOfKind(CurrentPanelKind(&pContext->pages));
}

// --- options INI and the model library --------------------------------------

// The options INI: subfolder "3" of the printer driver directory, the file
// named by the job settings. A name that is not a bare file name (a path,
// a drive, "..", a device) is refused: it would read something else.
BOOL OptionsIniPath(const PrinterContext* pContext, wchar_t* pszOut, DWORD cchOut)
{
    char16_t szName[17];
    if (!TakeBareFileName(pContext->jobSettings.priv.szDefData, 16, szName))
        return FALSE;
    const size_t cch = WideLength(szName);
    DWORD cbNeeded = 0;
    if (!GetPrinterDriverDirectoryW(nullptr, nullptr, 1, reinterpret_cast<BYTE*>(pszOut), cchOut * sizeof(wchar_t),
                                    &cbNeeded))
        return FALSE;
    size_t cchDir = std::wcslen(pszOut);
    if (cchDir + 3 + cch + 1 > cchOut)
        return FALSE;
    std::wcscpy(pszOut + cchDir, L"\\3\\");
    std::wcscpy(pszOut + cchDir + 3, PlatW(szName));
    return TRUE;
}

// "ICONDLG": NUM buttons (1-6), each key "0" ... NUM-1 a panel kind 0-5.
// Anything else leaves the panel list as it is.
BOOL ReadPanelList(const wchar_t* pszIni, AdvancedPageState* pPage)
{
    int cPanels = int(GetPrivateProfileIntW(kPanelSection, L"NUM", UINT(-1), pszIni));
    if (cPanels < 1 || cPanels > kPanelListMax)
        return FALSE;
    WORD awKinds[kPanelListMax];
    for (int i = 0; i < cPanels; ++i) {
        wchar_t szKey[4];
        _snwprintf(szKey, 4, L"%d", i);
        int iKind = int(GetPrivateProfileIntW(kPanelSection, szKey, UINT(-1), pszIni));
        if (iKind < 0 || iKind >= int(kPanelKinds))
            return FALSE;
        awKinds[i] = WORD(iKind);
    }
    for (int i = 0; i < cPanels; ++i)
        pPage->awPanelKinds[i] = awKinds[i];
    pPage->wPanelCount = WORD(cPanels);
    return TRUE;
}

// The device function table: built in, replaced by the model library's
// list (a count, then the codes; at most 15 are taken, never more than the
// resource holds), then by the options INI.
void ReadDeviceFunctions(PrinterContext* pContext, const wchar_t* pszIni)
{
    AdvancedPageState* pPage = &pContext->pages.advanced;
    std::memset(pPage->awDeviceFunctions, 0, sizeof(pPage->awDeviceFunctions));
    std::memcpy(pPage->awDeviceFunctions, kBuiltinFunctions, sizeof(kBuiltinFunctions));
    pPage->wDeviceFunctionCount = kBuiltinFunctionCount;
    pPage->wSelectedFunction = 0;

    HMODULE hModel = pContext->sheet.hModelModule;
    HRSRC hInfo = hModel ? FindResourceW(hModel, MAKEINTRESOURCEW(IDR_MODEL_DEVICE_FUNCTIONS), RT_RCDATA) : nullptr;
    HGLOBAL hData = hInfo ? LoadResource(hModel, hInfo) : nullptr;
    const BYTE* pData = hData ? static_cast<const BYTE*>(LockResource(hData)) : nullptr;
    DWORD cbData = hInfo ? SizeofResource(hModel, hInfo) : 0;
    if (pData && cbData >= sizeof(WORD)) {
        WORD wCount;
        std::memcpy(&wCount, pData, sizeof(WORD));
        DWORD cAvailable = (cbData - sizeof(WORD)) / sizeof(WORD);
        DWORD cTaken = wCount;
        if (cTaken > MODEL_FUNCTIONS_MAX)
            cTaken = MODEL_FUNCTIONS_MAX;
        if (cTaken > cAvailable)
            cTaken = cAvailable;
        std::memcpy(pPage->awDeviceFunctions, pData + sizeof(WORD), cTaken * sizeof(WORD));
        pPage->wDeviceFunctionCount = WORD(cTaken);
    }
    if (pszIni)
        ApplyDeviceFunctionIni(pContext, pszIni);
}

// --- the panel switch ----------------------------------------------------------

void SetRangeShown(HWND hPage, const IdRange& range, BOOL bShow)
{
    ::SetRangeShown(hPage, range.idFirst, range.idLast, bShow);
}

void HideAndDisable(HWND hPage, int idFirst, int idLast)
{
    SetRangeShown(hPage, {idFirst, idLast}, FALSE);
}

void ShowCurrentPanel(HWND hPage, PrinterContext* pContext)
{
    SecureGroupLetPointerGo(hPage);
    for (const IdRange& range : kAllPanelRanges)
        SetRangeShown(hPage, range, FALSE);
    int iKind = CurrentPanelKind(&pContext->pages);
    const AdvancedPanelFns* pPanel = PanelOfKind(iKind);
    if (!pPanel)
        return;
    SetRangeShown(hPage, kShownRanges[iKind], TRUE);
    const PrivateJobSettings* pPriv = &pContext->jobSettings.priv;
    if (iKind == PANEL_PRINT_QUALITY && pPriv->bModelCode == 2)
        HideAndDisable(hPage, IDC_PQ_ZP1200, IDC_PQ_ZP1200);
    if (iKind == PANEL_DUPLEX && !IsDuplexUnitModel(pPriv))
        HideAndDisable(hPage, IDC_DUP_UNIT, IDC_DUP_SEPARATOR1);
    // The panel's rules refine what the permission allows.
    EnableWindow(GetDlgItem(hPage, IDC_PAGE_DEFAULT), pContext->bPermission);
    pPanel->pfnRules(hPage, pContext);
}

void HideCaptionWindow(HWND hPage)
{
    KillTimer(hPage, kCaptionTimer);
    HWND hCaption = GetDlgItem(hPage, IDC_ADV_CAPTION_WINDOW);
    if (hCaption && IsWindowVisible(hCaption))
        ShowWindow(hCaption, SW_HIDE);
}

void SwitchPanel(HWND hPage, PrinterContext* pContext, int iButton)
{
    AdvancedPageState* pPage = &pContext->pages.advanced;
    if (iButton == pPage->wCurrentPanel || iButton < 0 || iButton >= pPage->wPanelCount)
        return;
    if (!SecurePrintNamesPresent(hPage, pContext))
        return;
    int iOld = pPage->wCurrentPanel;
    pPage->wCurrentPanel = WORD(iButton);
    HideCaptionWindow(hPage);
    ShowCurrentPanel(hPage, pContext);
    Redraw(hPage, IDC_ADV_PANEL_BUTTON_FIRST + iOld);
    Redraw(hPage, IDC_ADV_PANEL_BUTTON_FIRST + iButton);
}

// --- icon buttons and their caption window -----------------------------------------

LRESULT CALLBACK PanelButtonProc(HWND hButton, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    int i = GetDlgCtrlID(hButton) - IDC_ADV_PANEL_BUTTON_FIRST;
    if (uMsg == WM_MOUSEMOVE && i >= 0 && i <= IDC_ADV_PANEL_BUTTON_LAST - IDC_ADV_PANEL_BUTTON_FIRST) {
        // Resting on a button (re)starts the wait for its caption.
        HWND hPage = GetParent(hButton);
        if (PrinterContext* pContext = WindowContext(hPage)) {
            pContext->pages.advanced.wCaptionButton = WORD(i + 1);
            SetTimer(hPage, kCaptionTimer, kCaptionDelayMs, nullptr);
        }
    }
    return CallKeptWindowProc(hButton, uMsg, wParam, lParam);
}

// The caption window paints itself like a tooltip: its text (with the
// button's access key underlined) in the tooltip colours and the default
// GUI font, framed in black.
LRESULT CALLBACK CaptionWindowProc(HWND hCaption, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == WM_ERASEBKGND)
        return 1;
    if (uMsg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hCaption, &ps);
        if (hdc) {
            RECT rc;
            GetClientRect(hCaption, &rc);
            FillRect(hdc, &rc, GetSysColorBrush(COLOR_INFOBK));
            wchar_t szText[128] = L"";
            GetWindowTextW(hCaption, szText, 128);
            HGDIOBJ hOldFont = SelectObject(hdc, GetStockObject(DEFAULT_GUI_FONT));
            int iOldMode = SetBkMode(hdc, TRANSPARENT);
            COLORREF crOld = SetTextColor(hdc, GetSysColor(COLOR_INFOTEXT));
            RECT rcText = rc;
            InflateRect(&rcText, -kCaptionPadding / 2, -kCaptionPadding / 2);
            DrawTextW(hdc, szText, -1, &rcText, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
            SetTextColor(hdc, crOld);
            SetBkMode(hdc, iOldMode);
            SelectObject(hdc, hOldFont);
            FrameRect(hdc, &rc, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        }
        EndPaint(hCaption, &ps);
        return 0;
    }
    return CallKeptWindowProc(hCaption, uMsg, wParam, lParam);
}

void ShowCaptionWindow(HWND hPage, PrinterContext* pContext)
{
    KillTimer(hPage, kCaptionTimer);
    const AdvancedPageState* pPage = &pContext->pages.advanced;
    int iButton = pPage->wCaptionButton;
    HWND hCaption = GetDlgItem(hPage, IDC_ADV_CAPTION_WINDOW);
    if (!hCaption || iButton < 1 || iButton > pPage->wPanelCount)
        return;
    wchar_t szName[64], szText[96];
    LoadPageString(pContext, IDS_PANEL_FIRST + pPage->awPanelKinds[iButton - 1], szName, 64);
    _snwprintf(szText, 96, L"%s (&%d) ", szName, iButton);
    szText[95] = 0;
    SetWindowTextW(hCaption, szText);

    SIZE size = {0, 0};
    if (HDC hdc = GetDC(hCaption)) {
        HGDIOBJ hOldFont = SelectObject(hdc, GetStockObject(DEFAULT_GUI_FONT));
        RECT rcText = {0, 0, 0, 0};
        DrawTextW(hdc, szText, -1, &rcText, DT_LEFT | DT_SINGLELINE | DT_CALCRECT);
        size.cx = rcText.right;
        size.cy = rcText.bottom;
        SelectObject(hdc, hOldFont);
        ReleaseDC(hCaption, hdc);
    }
    RECT rcButton = ItemRect(hPage, IDC_ADV_PANEL_BUTTON_FIRST + iButton - 1);
    SetWindowPos(hCaption, HWND_TOP, rcButton.left, rcButton.bottom + kCaptionGap, size.cx + kCaptionPadding,
                 size.cy + kCaptionPadding, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    InvalidateRect(hCaption, nullptr, TRUE);
}

void SubclassControls(HWND hPage)
{
    for (int id = IDC_ADV_PANEL_BUTTON_FIRST; id <= IDC_ADV_PANEL_BUTTON_LAST; ++id)
        SubclassWindowKeeping(GetDlgItem(hPage, id), PanelButtonProc);
    SubclassWindowKeeping(GetDlgItem(hPage, IDC_ADV_CAPTION_WINDOW), CaptionWindowProc);
}

void RestoreSubclassedControls(HWND hPage, PrinterContext* pContext)
{
    for (int id = IDC_ADV_PANEL_BUTTON_FIRST; id <= IDC_ADV_PANEL_BUTTON_LAST; ++id)
        RestoreKeptWindowProc(GetDlgItem(hPage, id));
    RestoreKeptWindowProc(GetDlgItem(hPage, IDC_ADV_CAPTION_WINDOW));
    if (pContext)
        pContext->pages.advanced.wCaptionButton = 0;
}

// The icon buttons are square, show the panel's name followed by their
// template caption ("&1" ... "&6", so that Alt+digit picks a panel), and
// only as many as the page has panels are shown.
void SetUpPanelButtons(HWND hPage, PrinterContext* pContext)
{
    const AdvancedPageState* pPage = &pContext->pages.advanced;
    for (int i = 0; i <= IDC_ADV_PANEL_BUTTON_LAST - IDC_ADV_PANEL_BUTTON_FIRST; ++i) {
        int id = IDC_ADV_PANEL_BUTTON_FIRST + i;
        HWND hButton = GetDlgItem(hPage, id);
        if (!hButton)
            continue;
        RECT rc = ItemRect(hPage, id);
        int cy = rc.bottom - rc.top;
        SetWindowPos(hButton, nullptr, 0, 0, cy, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        EnableWindow(hButton, FALSE);
        ShowWindow(hButton, SW_HIDE);
        if (i >= pPage->wPanelCount)
            continue;
        wchar_t szName[64], szTemplate[16], szCaption[96];
        LoadPageString(pContext, IDS_PANEL_FIRST + pPage->awPanelKinds[i], szName, 64);
        GetWindowTextW(hButton, szTemplate, 16);
        _snwprintf(szCaption, 96, L"%s%s", szName, szTemplate);
        szCaption[95] = 0;
        SetWindowTextW(hButton, szCaption);
        EnableWindow(hButton, TRUE);
        ShowWindow(hButton, SW_SHOW);
    }
}

// The sheet has its own OK, Cancel and Help; Default takes About's place.
void LayOutSheetButtons(HWND hPage)
{
    RECT rcAbout = ItemRect(hPage, IDC_PAGE_ABOUT);
    HWND hDefault = GetDlgItem(hPage, IDC_PAGE_DEFAULT);
    SetWindowPos(hDefault, nullptr, rcAbout.left, rcAbout.top, rcAbout.right - rcAbout.left,
                 rcAbout.bottom - rcAbout.top, SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowLongPtrW(hDefault, GWL_STYLE, GetWindowLongPtrW(hDefault, GWL_STYLE) | WS_GROUP);
    static const int s_aidHidden[] = {IDOK, IDCANCEL, IDC_PAGE_HELP, IDC_PAGE_ABOUT};
    for (int id : s_aidHidden)
        HideAndDisable(hPage, id, id);
}

// --- initialisation ----------------------------------------------------------------

void InitPage(HWND hPage, PrinterContext* pContext)
{
    AdvancedPageState* pPage = &pContext->pages.advanced;
    pPage->hPage = hPage;
    pPage->wCurrentPanel = 0;
    pPage->bSecurePrintBusy = FALSE;
    CheckOpeningTab(hPage, pContext, 1);  // the second tab

    for (WORD i = 0; i < PANEL_TABLE_SIZE; ++i)
        pPage->awPanelKinds[i] = i;
    // Destination is offered only through the options INI.
    pPage->wPanelCount = 5;
    wchar_t szIni[MAX_PATH];
    BOOL bIni = OptionsIniPath(pContext, szIni, MAX_PATH);
    ReadDeviceFunctions(pContext, bIni ? szIni : nullptr);

    for (const AdvancedPanelFns* pPanel : kPanels)
        pPanel->pfnInit(hPage, pContext);
    AdvancedManualFeedRequest(hPage, pContext);

    LayOutSheetButtons(hPage);
    pPage->hFaceBrush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    if (bIni)
        ReadPanelList(szIni, pPage);
    SetUpPanelButtons(hPage, pContext);
    SubclassControls(hPage);
    ShowCurrentPanel(hPage, pContext);
}

// --- notifications, help and commands ---------------------------------------------

void CloseHelp(HWND hPage, PrinterContext* pContext)
{
    ClosePageHelp(hPage, pContext, &pContext->pages.advanced.bHelpOpened);
}

void OnSetActive(HWND hPage, PrinterContext* pContext)
{
    PrivateJobSettings* pPriv = &pContext->jobSettings.priv;
    if (pPriv->bPageRefresh & PAGEREFRESH_MEMORY) {
        wchar_t szMemory[16];
        _snwprintf(szMemory, 16, L"%d", int(pPriv->wMemoryMB));
        szMemory[15] = 0;
        SetDlgItemTextW(hPage, IDC_PROTECT_MEMORY, szMemory);
        pPriv->bPageRefresh &= BYTE(~PAGEREFRESH_MEMORY);
    }
    if (pPriv->bPageRefresh & PAGEREFRESH_DUPLEX) {
        pPriv->bPageRefresh &= BYTE(~PAGEREFRESH_DUPLEX);
        g_duplexPanel.pfnInit(hPage, pContext);
    }
    if (pPriv->bPageRefresh & PAGEREFRESH_OUTPUT_PAPER) {
        pPriv->bPageRefresh &= BYTE(~PAGEREFRESH_OUTPUT_PAPER);
        g_pageSettingPanel.pfnRefresh(hPage, pContext);
    }
    if (pPriv->bPageRefresh & PAGEREFRESH_DESTINATION) {
        // The mailbox unit was taken away: its lists are rebuilt.
        pPriv->bPageRefresh &= BYTE(~PAGEREFRESH_DESTINATION);
        g_destinationPanel.pfnRefresh(hPage, pContext);
    }
    AdvancedManualFeedRequest(hPage, pContext);
    Redraw(hPage, IDC_DUP_PICTURE);
}

LONG_PTR OnApply(HWND hPage, PrinterContext* pContext)
{
    if (!SecurePrintNamesPresent(hPage, pContext))
        return PSNRET_INVALID;
    ApplyBindingOffset(hPage, pContext);
    ApplySleepMinutes(hPage, pContext);
    PrivateJobSettings* pPriv = &pContext->jobSettings.priv;
    if (!(pPriv->bBindingFlags & BINDING_OFFSET_ON))
        pPriv->sBindingOffset = 0;
    pPriv->renderBlock.wDuplex = pPriv->wDuplexFlags;
    if (pPriv->bMacroFlags & kMacroSave)
        SaveMacroAtApply(pContext);
    ReportPageApplied(pContext, SHEET_PAGE_ADVANCED);
    return PSNRET_NOERROR;
}

INT_PTR OnNotify(HWND hPage, PrinterContext* pContext, const NMHDR* pHdr)
{
    LONG_PTR lResult = 0;
    switch (pHdr->code) {
    case PSN_SETACTIVE:
        OnSetActive(hPage, pContext);
        break;
    case PSN_KILLACTIVE:
        // The page stays while secure print lacks a name.
        lResult = SecurePrintNamesPresent(hPage, pContext) ? FALSE : TRUE;
        SecureGroupLetPointerGo(hPage);
        HideCaptionWindow(hPage);
        CloseHelp(hPage, pContext);
        break;
    case PSN_APPLY:
        lResult = OnApply(hPage, pContext);
        break;
    case PSN_RESET:
        CloseHelp(hPage, pContext);
        break;
    case PSN_HELP: {
        int iKind = CurrentPanelKind(&pContext->pages);
        if (iKind >= 0 && iKind < int(kPanelKinds))
            OpenPageHelp(hPage, pContext, kPanelHelp[iKind], &pContext->pages.advanced.bHelpOpened);
        break;
    }
    default:
        return FALSE;
    }
    SetWindowLongPtrW(hPage, DWLP_MSGRESULT, lResult);
    return TRUE;
}

// The page's control-to-context pairs, ended by a zero pair.
void BuildHelpTable(DWORD* pTable, size_t cMax)
{
    size_t n = 0;
    for (int i = 0; i <= IDC_ADV_PANEL_BUTTON_LAST - IDC_ADV_PANEL_BUTTON_FIRST && n + 4 <= cMax; ++i) {
        pTable[n++] = DWORD(IDC_ADV_PANEL_BUTTON_FIRST + i);
        pTable[n++] = kButtonHelp[i];
    }
    for (const HelpRange& range : kHelpRanges) {
        for (DWORD id = range.wFirst; id <= range.wLast && n + 4 <= cMax; ++id) {
            pTable[n++] = id;
            pTable[n++] = range.dwContext;
        }
    }
    pTable[n++] = 0;
    pTable[n] = 0;
}

void OnHelp(PrinterContext* pContext, const HELPINFO* pInfo)
{
    if (!pContext->pHelpFile || !pInfo || pInfo->iContextType != HELPINFO_WINDOW)
        return;
    DWORD adwTable[kHelpTableMax] = {};
    BuildHelpTable(adwTable, kHelpTableMax);
    WinHelpW(static_cast<HWND>(pInfo->hItemHandle), pContext->pHelpFile, HELP_WM_HELP,
             reinterpret_cast<ULONG_PTR>(adwTable));
}

// On an icon button the help follows the panel it shows.
void OnContextMenu(PrinterContext* pContext, HWND hControl)
{
    if (!pContext->pHelpFile || !hControl)
        return;
    DWORD adwTable[kHelpTableMax] = {};
    int id = GetDlgCtrlID(hControl);
    int iButton = id - IDC_ADV_PANEL_BUTTON_FIRST;
    if (iButton >= 0 && iButton < pContext->pages.advanced.wPanelCount) {
        WORD wKind = pContext->pages.advanced.awPanelKinds[iButton];
        adwTable[0] = DWORD(id);
        adwTable[1] = wKind < kPanelKinds ? kButtonHelp[wKind] : kButtonHelp[0];
        adwTable[2] = adwTable[3] = 0;
    } else {
        BuildHelpTable(adwTable, kHelpTableMax);
    }
    WinHelpW(hControl, pContext->pHelpFile, HELP_CONTEXTMENU, reinterpret_cast<ULONG_PTR>(adwTable));
}

void OnDefault(HWND hPage, PrinterContext* pContext)
{
    if (const AdvancedPanelFns* pPanel = CurrentPanel(pContext))
        pPanel->pfnDefault(hPage, pContext);
    Changed(hPage);
}

void OnCommand(HWND hPage, PrinterContext* pContext, int id, UINT uNotify, HWND hControl)
{
    if (id >= IDC_ADV_PANEL_BUTTON_FIRST && id <= IDC_ADV_PANEL_BUTTON_LAST) {
        if (uNotify == BN_CLICKED)
            SwitchPanel(hPage, pContext, id - IDC_ADV_PANEL_BUTTON_FIRST);
        return;
    }
    if (id == IDC_PAGE_DEFAULT) {
        if (uNotify == BN_CLICKED)
            OnDefault(hPage, pContext);
        return;
    }
    // A command may come for a panel that is not shown (the Basic page
    // posts some): every panel is asked until one takes it.
    for (const AdvancedPanelFns* pPanel : kPanels) {
        if (pPanel->pfnCommand(hPage, pContext, id, uNotify, hControl))
            return;
    }
}

void OnScroll(HWND hPage, PrinterContext* pContext, HWND hScroll, WPARAM wParam)
{
    for (const AdvancedPanelFns* pPanel : kPanels) {
        if (pPanel->pfnScroll(hPage, pContext, hScroll, wParam))
            return;
    }
}

void OnDestroy(HWND hPage, PrinterContext* pContext)
{
    SecureGroupLetPointerGo(hPage);
    HideCaptionWindow(hPage);
    for (const AdvancedPanelFns* pPanel : kPanels)
        pPanel->pfnDestroy(hPage, pContext);
    RestoreSubclassedControls(hPage, pContext);
    CloseHelp(hPage, pContext);
    AdvancedPageState* pPage = &pContext->pages.advanced;
    if (pPage->hFaceBrush)
        DeleteObject(pPage->hFaceBrush);
    pPage->hFaceBrush = nullptr;
    pPage->hPage = nullptr;
}

// The pointer on the page takes the icon caption away; the shown panel may
// want the input over its pictures.
void OnMouse(HWND hPage, PrinterContext* pContext, UINT uMsg, LPARAM lParam)
{
    if (uMsg == WM_MOUSEMOVE)
        HideCaptionWindow(hPage);
    POINT pt = {int(int16_t(LOWORD(lParam))), int(int16_t(HIWORD(lParam)))};
    const AdvancedPanelFns* pPanel = CurrentPanel(pContext);
    if (!pPanel || !pPanel->pfnMouse(hPage, pContext, uMsg, pt))
        SecureGroupLetPointerGo(hPage);
}

BOOL IsBlueLabel(HWND hPage, HWND hControl)
{
    static const int s_aidBlue[] = {IDC_PQ_CAPTION, IDC_WMP_PAPER_TEXT, IDC_PGS_DOCUMENT_TEXT};
    for (int id : s_aidBlue)
        if (hControl == GetDlgItem(hPage, id))
            return TRUE;
    return FALSE;
}

}  // namespace

void AdvancedManualFeedRequest(HWND hPage, PrinterContext* pContext)
{
    PrivateJobSettings* pPriv = &pContext->jobSettings.priv;
    if (pPriv->bPageRefresh & PAGEREFRESH_MANUAL_FEED) {
        pPriv->sDestination = DEST_STANDARD_TRAY;
        if (pPriv->wDuplexFlags & DUPLEX_ON) {
            pPriv->wDuplexFlags &= WORD(~DUPLEX_UNIT);
            CheckRadioRange(hPage, IDC_DUP_UNIT, IDC_DUP_MANUAL, IDC_DUP_MANUAL);
        }
    }
    g_destinationPanel.pfnRefresh(hPage, pContext);
    g_duplexPanel.pfnRules(hPage, pContext);
}

INT_PTR CALLBACK AdvancedPageProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == WM_INITDIALOG) {
        PrinterContext* pContext = AdoptPageContext(hDlg, lParam);
        if (!pContext)
            return TRUE;
        InitPage(hDlg, pContext);
        return TRUE;
    }
    PrinterContext* pContext = WindowContext(hDlg);
    if (!pContext)
        return FALSE;
    switch (uMsg) {
    case WM_ERASEBKGND:
        return ErasePageBackground(hDlg, reinterpret_cast<HDC>(wParam), pContext->pages.advanced.hFaceBrush);
    case WM_CTLCOLORSTATIC:
        if (!IsBlueLabel(hDlg, reinterpret_cast<HWND>(lParam)) || !pContext->pages.advanced.hFaceBrush)
            return FALSE;
        return ColourBlueLabel(reinterpret_cast<HDC>(wParam), pContext->pages.advanced.hFaceBrush);
    case WM_DRAWITEM:
        return DrawPageItem(hDlg, reinterpret_cast<const DRAWITEMSTRUCT*>(lParam), pContext);
    case WM_NOTIFY:
        return OnNotify(hDlg, pContext, reinterpret_cast<const NMHDR*>(lParam));
    case WM_HELP:
        OnHelp(pContext, reinterpret_cast<const HELPINFO*>(lParam));
        return TRUE;
    case WM_CONTEXTMENU:
        OnContextMenu(pContext, reinterpret_cast<HWND>(wParam));
        return TRUE;
    case WM_COMMAND:
        OnCommand(hDlg, pContext, LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
        return TRUE;
    case WM_HSCROLL:
    case WM_VSCROLL:
        OnScroll(hDlg, pContext, reinterpret_cast<HWND>(lParam), wParam);
        return TRUE;
    case WM_TIMER:
        if (wParam != kCaptionTimer)
            return FALSE;
        ShowCaptionWindow(hDlg, pContext);
        return TRUE;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        OnMouse(hDlg, pContext, uMsg, lParam);
        return TRUE;
    case ADVM_REFRESH_PANEL:
        if (int(wParam) == CurrentPanelKind(&pContext->pages)) {
            if (const AdvancedPanelFns* pPanel = PanelOfKind(int(wParam)))
                pPanel->pfnRefresh(hDlg, pContext);
        }
        return TRUE;
    case WM_DESTROY:
        OnDestroy(hDlg, pContext);
        return FALSE;
    default:
        return FALSE;
    }
}

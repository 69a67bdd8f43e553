// The Support page: the driver's picture, the model, the version and date
// lines, the "Check Setting" list of the job's settings, and, where the
// build's template has them, the maker's support site and the web-update
// program. The page changes no setting.
#include "pages/pages.h"

#include "core/build_config.h"
#include "core/module.h"
#include "pages/about_box.h"
#include "pages/basic_page.h"
#include "pages/check_setting.h"
#include "pages/page_controls.h"
#include "pages/support_launch.h"
#include "res/dialog_ids.h"
#include "res/model_library.h"
#include "res/resource.h"
#include "tools/companion_tools.h"

#include <commctrl.h>
#include <compstui.h>
#include <prsht.h>

namespace {

const int kLineChars = 128;
const int kAddressChars = 1024;
const int kParameterChars = 1024;
const DWORD kPageHelpContext = 0x4000;
const DWORD kButtonHelpContext = 0xC000;
// Help contexts of the page's controls (id, context), ended by a zero pair.
const DWORD kHelpIds[] = {
    IDC_SUP_SITE,       kButtonHelpContext, IDC_SUP_SITE_CAPTION,       kButtonHelpContext,
    IDC_SUP_CONFIG,     kButtonHelpContext, IDC_SUP_CONFIG_CAPTION,     kButtonHelpContext,
    IDC_SUP_FONTS,      kButtonHelpContext, IDC_SUP_FONTS_CAPTION,      kButtonHelpContext,
    IDC_SUP_CHECK,      kButtonHelpContext, IDC_SUP_CHECK_CAPTION,      kButtonHelpContext,
    IDC_SUP_WEB_UPDATE, kButtonHelpContext, IDC_SUP_WEB_UPDATE_CAPTION, kButtonHelpContext,
    0, 0,
};

// The template's own dialog buttons: the sheet has its own.
const int kSheetButtons[] = {IDOK, IDCANCEL, IDC_PAGE_HELP, IDC_PAGE_ABOUT, IDC_PAGE_DEFAULT};
// The tool buttons for printing the configuration and the font list, which
// the page does not offer.
const int kUnofferedControls[] = {IDC_SUP_CONFIG,     IDC_SUP_CONFIG_CAPTION, IDC_SUP_FONTS,
                                  IDC_SUP_FONTS_CAPTION, IDC_SUP_CONFIG_KEY, IDC_SUP_FONTS_KEY};
// The support site's controls, which follow the support-link switch.
const int kSiteControls[] = {IDC_SUP_SITE,        IDC_SUP_SITE_CAPTION, IDC_SUP_DESCRIPTION_FRAME,
                             IDC_SUP_DESCRIPTION, IDC_SUP_SEPARATOR,    IDC_SUP_SITE_KEY};
const int kWebUpdateControls[] = {IDC_SUP_WEB_UPDATE, IDC_SUP_WEB_UPDATE_KEY, IDC_SUP_WEB_UPDATE_CAPTION};

// Each owner-drawn tool button and the caption whose text it takes; the
// hidden button that carries the same access key. The dialog manager passes
// over hidden controls, so the caption, which shows the key, presses the
// button in its stead (KeyCaptionProc).
struct ToolButton {
    int idButton;
    int idCaption;
    int idKey;
};
const ToolButton kToolButtons[] = {
    {IDC_SUP_SITE, IDC_SUP_SITE_CAPTION, IDC_SUP_SITE_KEY},
    {IDC_SUP_CONFIG, IDC_SUP_CONFIG_CAPTION, IDC_SUP_CONFIG_KEY},
    {IDC_SUP_FONTS, IDC_SUP_FONTS_CAPTION, IDC_SUP_FONTS_KEY},
    {IDC_SUP_CHECK, IDC_SUP_CHECK_CAPTION, IDC_SUP_CHECK_KEY},
    {IDC_SUP_WEB_UPDATE, IDC_SUP_WEB_UPDATE_CAPTION, IDC_SUP_WEB_UPDATE_KEY},
};

// Values of the support-link and web-update switches.
const WORD kSwitchShown = 1;
const WORD kSwitchHidden = 2;

// The driver picture, in pixels.
const int kPictureWidth = 193;
const int kPictureHeight = 94;

// Model names by model code; other codes keep the template's text.
struct ModelName {
    BYTE bModelCode;
    const wchar_t* pszName;
};
const ModelName kModelNames[] = {
    {96, L"PJT-5500"},  {97, L"PJT-5510D"}, {98, L"XPJ-5260"},  {99, L"XPJ-5560D"},
    {100, L"PJT-5510J"}, {101, L"VL-N700K"}, {102, L"XPJ-5230"}, {103, L"XPJ-5220J"},
    {104, L"PJT-5540"}, {105, L"PJT-5545D"}, {106, L"XPJ-5270"}, {107, L"XPJ-5580D"},
};
const BYTE kModelWithBuildName = 101;
const wchar_t kBuildBModelName[] = L"XPJ-5560J";

// The model label's font: bold "MS Sans Serif", 8 points, ANSI characters.
const wchar_t kLabelFace[] = L"MS Sans Serif";
const int kLabelPoints = 8;
// Windows 2000 opens the sheet on the tab of the per-user default only when
// this page is the one shown.
const int kSupportTab = 2;

RECT ControlRect(HWND hDlg, int id)
{
    RECT rc = {};
    if (HWND h = Item(hDlg, id)) {
        GetWindowRect(h, &rc);
        MapWindowPoints(nullptr, hDlg, reinterpret_cast<POINT*>(&rc), 2);
    }
    return rc;
}

void MoveControl(HWND hDlg, int id, int x, int y, int cx, int cy)
{
    if (HWND h = Item(hDlg, id))
        SetWindowPos(h, nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

void HideControl(HWND hDlg, int id)
{
    if (HWND h = Item(hDlg, id)) {
        ShowWindow(h, SW_HIDE);
        EnableWindow(h, FALSE);
    }
}

// A switch value: 1 shown and enabled (when bAvailable), 2 hidden, anything
// else shown but disabled.
template <size_t N>
void FollowSwitch(HWND hDlg, const int (&ids)[N], WORD wSwitch, BOOL bAvailable)
{
    for (int id : ids) {
        HWND h = Item(hDlg, id);
        if (!h)
            continue;
        if (wSwitch == kSwitchHidden) {
            HideControl(hDlg, id);
            continue;
        }
        EnableWindow(h, wSwitch == kSwitchShown && bAvailable);
    }
}

// The caption's own procedure, kept with the caption while it is subclassed.
const wchar_t kCaptionProcProperty[] = L"DrvKeyCaptionProc";

// A caption's access key would only move the focus on, as a label's does.
// Answering as a button makes the dialog manager click it; the click is the
// hidden key button's command.
LRESULT CALLBACK KeyCaptionProc(HWND hCaption, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    WNDPROC pfnOwn = reinterpret_cast<WNDPROC>(GetPropW(hCaption, kCaptionProcProperty));
    switch (uMsg) {
    case WM_GETDLGCODE:
        return DLGC_BUTTON;
    case BM_CLICK: {
        const int idCaption = GetDlgCtrlID(hCaption);
        HWND hPage = GetParent(hCaption);
        for (const ToolButton& button : kToolButtons)
            if (button.idCaption == idCaption)
                PostMessageW(hPage, WM_COMMAND, MAKEWPARAM(button.idKey, BN_CLICKED),
                             reinterpret_cast<LPARAM>(GetDlgItem(hPage, button.idKey)));
        return 0;
    }
    case WM_NCDESTROY:
        RemovePropW(hCaption, kCaptionProcProperty);
        if (pfnOwn)
            SetWindowLongPtrW(hCaption, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pfnOwn));
        break;
    default:
        break;
    }
    return pfnOwn ? CallWindowProcW(pfnOwn, hCaption, uMsg, wParam, lParam)
                  : DefWindowProcW(hCaption, uMsg, wParam, lParam);
}

void SubclassKeyCaptions(HWND hDlg)
{
    for (const ToolButton& button : kToolButtons) {
        HWND hCaption = Item(hDlg, button.idCaption);
        if (!hCaption || !Item(hDlg, button.idKey) || GetPropW(hCaption, kCaptionProcProperty))
            continue;
        LONG_PTR lOwn = GetWindowLongPtrW(hCaption, GWLP_WNDPROC);
        if (lOwn && SetPropW(hCaption, kCaptionProcProperty, reinterpret_cast<HANDLE>(lOwn)))
            SetWindowLongPtrW(hCaption, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(KeyCaptionProc));
    }
}

const wchar_t* ModelNameOf(BYTE bModelCode)
{
    if (bModelCode == kModelWithBuildName && IsBuildB())
        return kBuildBModelName;
    for (const ModelName& model : kModelNames)
        if (model.bModelCode == bModelCode)
            return model.pszName;
    return nullptr;
}

void CheckOpeningTab(HWND hDlg, PrinterContext* pContext)
{
    OSVERSIONINFOW info = {};
    info.dwOSVersionInfoSize = sizeof(info);
    if (!GetVersionExW(&info) || info.dwMajorVersion != 5 || info.dwMinorVersion != 0)
        return;
    HWND hTab = reinterpret_cast<HWND>(SendMessageW(GetParent(hDlg), PSM_GETTABCONTROL, 0, 0));
    if (hTab && SendMessageW(hTab, TCM_GETCURSEL, 0, 0) != kSupportTab)
        pContext->sheet.bUserDefault = FALSE;
}

// The owner-drawn tool buttons carry their caption's text, without its
// access-key marker, as their own.
void NameToolButtons(HWND hDlg)
{
    for (const ToolButton& button : kToolButtons) {
        HWND hButton = Item(hDlg, button.idButton);
        if (!hButton)
            continue;
        wchar_t sz[kLineChars] = L"";
        GetDlgItemTextW(hDlg, button.idCaption, sz, kLineChars);
        int iOut = 0;
        for (int i = 0; sz[i]; ++i) {
            if (sz[i] == L'&' && sz[i + 1] != L'&')
                continue;
            if (sz[i] == L'&')
                ++i;
            sz[iOut++] = sz[i];
        }
        sz[iOut] = 0;
        SetWindowTextW(hButton, sz);
    }
}

void LayOutPage(HWND hDlg)
{
    // The picture centred in the driver group at its own height, the model
    // name centred in its lower half.
    RECT rcGroup = ControlRect(hDlg, IDC_SUP_GROUP);
    RECT rcPicture = ControlRect(hDlg, IDC_SUP_PICTURE);
    int xPicture = rcGroup.left + (rcGroup.right - rcGroup.left - kPictureWidth) / 2;
    MoveControl(hDlg, IDC_SUP_PICTURE, xPicture, rcPicture.top, kPictureWidth, kPictureHeight);
    RECT rcModel = ControlRect(hDlg, IDC_SUP_MODEL);
    int cxModel = rcModel.right - rcModel.left, cyModel = rcModel.bottom - rcModel.top;
    MoveControl(hDlg, IDC_SUP_MODEL, xPicture + (kPictureWidth - cxModel) / 2,
                rcPicture.top + kPictureHeight / 2 + (kPictureHeight / 2 - cyModel) / 2, cxModel, cyModel);

    // Square tool buttons.
    for (const ToolButton& button : kToolButtons) {
        if (!Item(hDlg, button.idButton))
            continue;
        RECT rc = ControlRect(hDlg, button.idButton);
        int cy = rc.bottom - rc.top;
        MoveControl(hDlg, button.idButton, rc.left, rc.top, cy, cy);
    }

    // Check Setting takes the support site's place where the template has
    // one, else the middle of the space right of the driver group.
    RECT rcCheck = ControlRect(hDlg, IDC_SUP_CHECK);
    RECT rcCaption = ControlRect(hDlg, IDC_SUP_CHECK_CAPTION);
    RECT rcKey = ControlRect(hDlg, IDC_SUP_CHECK_KEY);
    int cxCheck = rcCheck.right - rcCheck.left, cyCheck = rcCheck.bottom - rcCheck.top;
    int cxCaption = rcCaption.right - rcCaption.left, cyCaption = rcCaption.bottom - rcCaption.top;
    int cxKey = rcKey.right - rcKey.left, cyKey = rcKey.bottom - rcKey.top;
    if (Item(hDlg, IDC_SUP_SITE)) {
        RECT rcSite = ControlRect(hDlg, IDC_SUP_SITE);
        RECT rcSiteCaption = ControlRect(hDlg, IDC_SUP_SITE_CAPTION);
        MoveControl(hDlg, IDC_SUP_CHECK, rcSite.left, rcSite.top, cxCheck, cyCheck);
        MoveControl(hDlg, IDC_SUP_CHECK_CAPTION, rcSiteCaption.left, rcSiteCaption.top,
                    rcSiteCaption.right - rcSiteCaption.left, cyCaption);
        MoveControl(hDlg, IDC_SUP_CHECK_KEY, rcSiteCaption.left, rcKey.top - rcCaption.top + rcSiteCaption.top, cxKey,
                    cyKey);
    } else {
        RECT rcClient;
        GetClientRect(hDlg, &rcClient);
        int xMiddle = (rcGroup.right + rcClient.right) / 2;
        MoveControl(hDlg, IDC_SUP_CHECK, xMiddle - cxCheck / 2, rcCheck.top, cxCheck, cyCheck);
        MoveControl(hDlg, IDC_SUP_CHECK_CAPTION, xMiddle - cxCaption / 2, rcCaption.top, cxCaption, cyCaption);
        MoveControl(hDlg, IDC_SUP_CHECK_KEY, xMiddle - cxKey / 2, rcKey.top, cxKey, cyKey);
    }
}

void SetModelLabelFont(HWND hDlg, PrinterContext* pContext)
{
    LOGFONTW lf = {};
    HDC hdc = GetDC(hDlg);
    lf.lfHeight = -MulDiv(kLabelPoints, hdc ? GetDeviceCaps(hdc, LOGPIXELSY) : 96, 72);
    if (hdc)
        ReleaseDC(hDlg, hdc);
    lf.lfWeight = FW_BOLD;
    lf.lfCharSet = ANSI_CHARSET;
    lstrcpynW(lf.lfFaceName, kLabelFace, LF_FACESIZE);
    pContext->pages.support.hLabelFont = CreateFontIndirectW(&lf);
    if (pContext->pages.support.hLabelFont)
        SendDlgItemMessageW(hDlg, IDC_SUP_MODEL, WM_SETFONT,
                            reinterpret_cast<WPARAM>(pContext->pages.support.hLabelFont), FALSE);
}

void InitPage(HWND hDlg, PrinterContext* pContext)
{
    pContext->pages.support.hPage = hDlg;
    CheckOpeningTab(hDlg, pContext);
    for (int id : kSheetButtons)
        HideControl(hDlg, id);
    NameToolButtons(hDlg);
    FollowSwitch(hDlg, kWebUpdateControls, pContext->wShowWebUpdate, pContext->sheet.bWebUpdateAvailable);
    if (pContext->wShowSupportPortal != kSwitchShown)
        FollowSwitch(hDlg, kSiteControls, pContext->wShowSupportPortal, TRUE);
    LayOutPage(hDlg);

    wchar_t szText[2 * kLineChars] = L"", szMore[kLineChars] = L"";
    GetDlgItemTextW(hDlg, IDC_SUP_DESCRIPTION_TEXT1, szText, kLineChars);
    GetDlgItemTextW(hDlg, IDC_SUP_DESCRIPTION_TEXT2, szMore, kLineChars);
    lstrcatW(szText, szMore);
    SetDlgItemTextW(hDlg, IDC_SUP_DESCRIPTION, szText);

    wchar_t szLine[kLineChars];
    FormatVersionLine(pContext, szLine, kLineChars);
    SetDlgItemTextW(hDlg, IDC_SUP_VERSION, szLine);
    FormatDateLine(szLine, kLineChars);
    SetDlgItemTextW(hDlg, IDC_SUP_DATE, szLine);

    for (int id : kUnofferedControls)
        HideControl(hDlg, id);
    SubclassKeyCaptions(hDlg);
    SetModelLabelFont(hDlg, pContext);
    if (const wchar_t* pszModel = ModelNameOf(pContext->jobSettings.priv.bModelCode))
        SetDlgItemTextW(hDlg, IDC_SUP_MODEL, pszModel);
}

// --- commands ------------------------------------------------------------------

// The maker's support site: only when the language and the model key are
// both known.
void OpenSupportSite(HWND hDlg, const PrinterContext* pContext)
{
    wchar_t szLanguage[kLineChars], szModelKey[kLineChars];
    if (!LoadPageString(pContext, IDS_SUPPORT_LANGUAGE, szLanguage, kLineChars) || !pContext->sheet.hModelModule ||
        LoadStringW(pContext->sheet.hModelModule, IDS_MODEL_SUPPORT_KEY, szModelKey, kLineChars) <= 0)
        return;
    wchar_t szAddress[kAddressChars];
    if (!BuildSupportAddress(PlatW(g_build.szSupportLink), szModelKey, szLanguage, szAddress, kAddressChars))
        return;
    g_supportLaunch.pfnShellExecute(hDlg, L"open", szAddress, nullptr, SUPPORT_WORKING_DIRECTORY, SW_SHOWNORMAL);
}

void StartWebUpdate(HWND hDlg, const PrinterContext* pContext)
{
    wchar_t szProgram[MAX_PATH + 2], szProductKey[kLineChars] = L"", szLanguage[kLineChars] = L"";
    if (!WebUpdateProgramPath(szProgram, MAX_PATH + 2))
        return;
    if (pContext->sheet.hModelModule)
        LoadStringW(pContext->sheet.hModelModule, WEB_UPDATE_PRODUCT_STRING, szProductKey, kLineChars);
    LoadPageString(pContext, IDS_WEB_UPDATE_LANGUAGE, szLanguage, kLineChars);
    wchar_t szParameters[kParameterChars];
    if (!BuildWebUpdateParameters(pContext->pDriverName, szProductKey, pContext->jobSettings.dm.dmDriverVersion,
                                  szLanguage, szParameters, kParameterChars))
        return;
    g_supportLaunch.pfnShellExecute(hDlg, L"open", szProgram, szParameters, SUPPORT_WORKING_DIRECTORY,
                                    SW_SHOWNORMAL);
}

void OnCheckSetting(HWND hDlg, PrinterContext* pContext)
{
    RunCheckSettingDialog(hDlg, pContext);
    Redraw(hDlg, IDC_SUP_PICTURE);
    Redraw(hDlg, IDC_SUP_MODEL);
}

void OnCommand(HWND hDlg, PrinterContext* pContext, int id, WORD wNotify)
{
    for (const ToolButton& button : kToolButtons) {
        if (id != button.idKey)
            continue;
        // The hidden key button hands its access key to its tool button.
        HWND hButton = Item(hDlg, button.idButton);
        if (hButton && IsWindowEnabled(hButton)) {
            SetFocus(hButton);
            PostMessageW(hDlg, WM_COMMAND, MAKEWPARAM(button.idButton, BN_CLICKED),
                         reinterpret_cast<LPARAM>(hButton));
        }
        return;
    }
    if (wNotify != BN_CLICKED)
        return;
    switch (id) {
    case IDC_SUP_SITE:
        OpenSupportSite(hDlg, pContext);
        break;
    case IDC_SUP_CHECK:
        OnCheckSetting(hDlg, pContext);
        break;
    case IDC_SUP_WEB_UPDATE:
        StartWebUpdate(hDlg, pContext);
        break;
    default:
        break;
    }
}

void CloseHelp(HWND hDlg, PrinterContext* pContext)
{
    ClosePageHelp(hDlg, pContext, &pContext->pages.support.bHelpOpened);
}

INT_PTR OnNotify(HWND hDlg, PrinterContext* pContext, const NMHDR* pHdr)
{
    switch (pHdr->code) {
    case PSN_KILLACTIVE:
        CloseHelp(hDlg, pContext);
        SetWindowLongPtrW(hDlg, DWLP_MSGRESULT, FALSE);
        return TRUE;
    case PSN_APPLY:
        SetWindowLongPtrW(hDlg, DWLP_MSGRESULT, PSNRET_NOERROR);
        return TRUE;
    case PSN_HELP:
        OpenPageHelp(hDlg, pContext, kPageHelpContext, &pContext->pages.support.bHelpOpened);
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace

INT_PTR CALLBACK SupportPageProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == WM_INITDIALOG) {
        PrinterContext* pContext = AdoptPageContext(hDlg, lParam);
        if (pContext)
            InitPage(hDlg, pContext);
        return TRUE;
    }
    PrinterContext* pContext = WindowContext(hDlg);
    if (!pContext)
        return FALSE;
    switch (uMsg) {
    case WM_DRAWITEM: {
        BOOL bDrawn = DrawPageItem(hDlg, reinterpret_cast<const DRAWITEMSTRUCT*>(lParam), pContext);
        // The model name is painted over the picture after every button.
        if (HWND hModel = Item(hDlg, IDC_SUP_MODEL))
            RedrawWindow(hModel, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        return bDrawn;
    }
    case WM_CTLCOLORSTATIC:
        if (reinterpret_cast<HWND>(lParam) != Item(hDlg, IDC_SUP_MODEL))
            return FALSE;
        SetBkColor(reinterpret_cast<HDC>(wParam), RGB(255, 255, 255));
        SetTextColor(reinterpret_cast<HDC>(wParam), RGB(0, 0, 0));
        return reinterpret_cast<INT_PTR>(GetStockObject(WHITE_BRUSH));
    case WM_NOTIFY:
        return OnNotify(hDlg, pContext, reinterpret_cast<const NMHDR*>(lParam));
    case WM_COMMAND:
        OnCommand(hDlg, pContext, LOWORD(wParam), HIWORD(wParam));
        return TRUE;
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
    case WM_DESTROY:
        CloseHelp(hDlg, pContext);
        if (pContext->pages.support.hLabelFont) {
            SendDlgItemMessageW(hDlg, IDC_SUP_MODEL, WM_SETFONT, 0, FALSE);
            DeleteObject(pContext->pages.support.hLabelFont);
            pContext->pages.support.hLabelFont = nullptr;
        }
        pContext->pages.support.hPage = nullptr;
        return FALSE;
    default:
        return FALSE;
    }
}

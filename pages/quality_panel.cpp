// The Print Quality panel of the Advanced page: resolution (ZP 1200, 600
// and 300 dpi), toner save, improved gray printing and the halftone the
// job uses, with the system halftone's adjustment dialog.
#include "pages/advanced_panels.h"

#include "controls/controls.h"
#include "pages/basic_page.h"
#include "pages/page_controls.h"
#include "res/dialog_ids.h"
#include "res/resource.h"
#include "settings/job_description.h"
#include "settings/print_options.h"

#include <cstddef>
#include <cstring>

namespace {

// The resolution sample, centred in the frame below the caption (pixels).
const int kPictureWidth = 128;
const int kPictureHeight = 115;

// The halftone adjustment gets the printer's resolution in both directions.
const DWORD kHalftoneDpi = 1200;

// The halftone UI's adjustment record (DEVHTADJDATA): flags, resolution,
// the default halftone description and the one being adjusted.
struct HalftoneAdjustRec {
    DWORD dwDeviceFlags;
    DWORD dwDeviceXDPI;
    DWORD dwDeviceYDPI;
    DevHtInfoRec* pDefaultInfo;
    DevHtInfoRec* pAdjustedInfo;
};
// These asserts pin the record's layout to DEVHTADJDATA on both builds. The two pointers follow
// three DWORDs, at offset 12 on 32-bit and at 16 on 64-bit after alignment padding. A reordered or
// resized field then fails the build instead of the call misreading the record.
static_assert(offsetof(HalftoneAdjustRec, dwDeviceYDPI) == 8, "DEVHTADJDATA.DeviceYDPI");
static_assert(offsetof(HalftoneAdjustRec, pDefaultInfo) == (sizeof(void*) == 8 ? 16 : 12), "DEVHTADJDATA.pDefHTInfo");
static_assert(offsetof(HalftoneAdjustRec, pAdjustedInfo) == (sizeof(void*) == 8 ? 24 : 16), "DEVHTADJDATA.pAdjHTInfo");
static_assert(sizeof(HalftoneAdjustRec) == (sizeof(void*) == 8 ? 32 : 20), "DEVHTADJDATA");

// GetProcAddress's result is cast to this type. The function takes an ANSI device name and the
// adjustment record, and OnHalftoneSetting treats a result of 1 or more as accepted.
typedef LONG(APIENTRY* PFN_HTUI_DEVICE_COLOR_ADJUSTMENT)(char* pszDeviceName, HalftoneAdjustRec* pAdjust);

BOOL IsModelCode2(const PrinterContext* pContext)
{
    return pContext->jobSettings.priv.bModelCode == 2;
}

int ResolutionRadio(int iDpi)
{
    // 1200 and 300 map to their own radios, and every other value maps to 600, so a stored 0 or
    // 720 shows as 600.
    return iDpi == 1200 ? IDC_PQ_ZP1200 : iDpi == 300 ? IDC_PQ_300 : IDC_PQ_600;
}

// Caption 233 repeats the chosen resolution's text without access key marks.
void ShowResolutionCaption(HWND hPage, int idRadio)
{
    wchar_t szText[64];
    PlainItemText(hPage, idRadio, szText, 64);
    SetDlgItemTextW(hPage, IDC_PQ_CAPTION, szText);
}

// This does nothing unless Print Quality is the current panel. Calls from ShowValues or a command
// then leave the controls alone while another panel is shown.
void Rules(HWND hPage, PrinterContext* pContext)
{
    if (CurrentPanelKind(&pContext->pages) != PANEL_PRINT_QUALITY)
        return;
    const JobSettings* pJS = &pContext->jobSettings;
    BOOL bPermission = pContext->bPermission;
    // The frame, picture and separators are disabled whatever the permission. Only the choices
    // follow bPermission.
    static const int s_aidDecorations[] = {IDC_PQ_FRAME, IDC_PQ_PICTURE, IDC_PQ_SEPARATOR1, IDC_PQ_SEPARATOR2};
    for (int id : s_aidDecorations)
        Enable(hPage, id, id, FALSE);
    static const int s_aidChoices[] = {IDC_PQ_RESOLUTION_LABEL, IDC_PQ_600,         IDC_PQ_300,
                                       IDC_PQ_HALFTONE_LABEL,   IDC_PQ_IMPROVE_GRAY, IDC_PQ_PRINTER_HALFTONE,
                                       IDC_PQ_SYSTEM_HALFTONE,  IDC_PAGE_DEFAULT};
    for (int id : s_aidChoices)
        Enable(hPage, id, id, bPermission);
    // Model code 2 never offers ZP 1200.
    Enable(hPage, IDC_PQ_ZP1200, IDC_PQ_ZP1200, bPermission && !IsModelCode2(pContext));
    // ZP 1200 prints without toner save.
    Enable(hPage, IDC_PQ_TONER_LABEL, IDC_PQ_TONER_ON,
           bPermission && (IsModelCode2(pContext) || pJS->dm.dmPrintQuality != 1200));
    // The setting button works only with the system halftone (wHalftoneSet 1), which is the one
    // the adjustment dialog edits.
    Enable(hPage, IDC_PQ_HALFTONE_SETTING, IDC_PQ_HALFTONE_SETTING, bPermission && pJS->priv.wHalftoneSet == 1);
}

// Model code 2 at the first initialisation: ZP 1200 goes, and the two other
// resolutions move up by half a row.
void LayOutForModel2(HWND hPage, PrinterContext* pContext)
{
    AdvancedPageState* pPage = &pContext->pages.advanced;
    // bQualityLaidOut makes the move happen once per page state. Without it, a second Init would
    // shift the radios up by dy again.
    if (pPage->bQualityLaidOut || !IsModelCode2(pContext))
        return;
    pPage->bQualityLaidOut = TRUE;
    HWND hZp = GetDlgItem(hPage, IDC_PQ_ZP1200);
    ShowWindow(hZp, SW_HIDE);
    EnableWindow(hZp, FALSE);
    RECT rcZp = ItemRect(hPage, IDC_PQ_ZP1200);
    RECT rc600 = ItemRect(hPage, IDC_PQ_600);
    // dy is half the spacing between the ZP 1200 row and the 600 row. With tops at 20 and 36, dy
    // is 8: 600 moves to 28 and 300 moves up by the same 8.
    int dy = (rc600.top - rcZp.top) / 2;
    static const int s_aidMoved[] = {IDC_PQ_600, IDC_PQ_300};
    for (int id : s_aidMoved) {
        RECT rc = ItemRect(hPage, id);
        SetWindowPos(GetDlgItem(hPage, id), nullptr, rc.left, rc.top - dy, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CentrePicture(HWND hPage)
{
    RECT rcFrame = ItemRect(hPage, IDC_PQ_FRAME);
    RECT rcCaption = ItemRect(hPage, IDC_PQ_CAPTION);
    // With a frame from 10 to 210, x = 10 + (200 - 128) / 2 = 46. y centres the 115-pixel height
    // between the caption's bottom and the frame's bottom.
    int x = rcFrame.left + (rcFrame.right - rcFrame.left - kPictureWidth) / 2;
    int y = rcCaption.bottom + (rcFrame.bottom - rcCaption.bottom - kPictureHeight) / 2;
    SetWindowPos(GetDlgItem(hPage, IDC_PQ_PICTURE), nullptr, x, y, kPictureWidth, kPictureHeight,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// This puts the job settings into the controls and then reapplies the rules. The only setting it
// writes is 1200 becoming 600 for model code 2.
void ShowValues(HWND hPage, PrinterContext* pContext)
{
    JobSettings* pJS = &pContext->jobSettings;
    // A resolution the model does not offer is shown, and kept, as 600 dpi.
    if (IsModelCode2(pContext) && pJS->dm.dmPrintQuality == 1200)
        pJS->dm.dmPrintQuality = 600;
    CheckDlgButton(hPage, IDC_PQ_IMPROVE_GRAY,
                   (pJS->priv.bGrayText & GRAYTEXT_IMPROVE) ? BST_CHECKED : BST_UNCHECKED);
    int idResolution = ResolutionRadio(pJS->dm.dmPrintQuality);
    CheckRadioRange(hPage, IDC_PQ_ZP1200, IDC_PQ_300, idResolution);
    CheckRadioRange(hPage, IDC_PQ_TONER_OFF, IDC_PQ_TONER_ON, pJS->priv.sTonerSave ? IDC_PQ_TONER_ON : IDC_PQ_TONER_OFF);
    ShowResolutionCaption(hPage, idResolution);
    CheckRadioRange(hPage, IDC_PQ_PRINTER_HALFTONE, IDC_PQ_SYSTEM_HALFTONE,
                    pJS->priv.wHalftoneSet == 1 ? IDC_PQ_SYSTEM_HALFTONE : IDC_PQ_PRINTER_HALFTONE);
    Rules(hPage, pContext);
}

void Init(HWND hPage, PrinterContext* pContext)
{
    // The picture is placed first. For model code 2, the radios are moved before any values are
    // checked or shown.
    CentrePicture(hPage);
    LayOutForModel2(hPage, pContext);
    ShowValues(hPage, pContext);
}

// Toner save's enabling depends on 1200, so Rules runs again after the stored resolution changes.
// The sample is redrawn for the new value.
void ResolutionChanged(HWND hPage, PrinterContext* pContext, int iDpi)
{
    pContext->jobSettings.dm.dmPrintQuality = int16_t(iDpi);
    ShowResolutionCaption(hPage, ResolutionRadio(iDpi));
    Rules(hPage, pContext);
    Redraw(hPage, IDC_PQ_PICTURE);
    Changed(hPage);
}

// ZP 1200 and the duplex unit exclude each other: the user chooses between
// them, and OK turns duplex off (manual duplex stays chosen where the
// family print processor can do it; without it the unit stays chosen, as
// the Duplex panel would choose it again).
void OnZp1200(HWND hPage, PrinterContext* pContext)
{
    JobSettings* pJS = &pContext->jobSettings;
    // Clicking ZP 1200 again while it is already chosen asks nothing and changes nothing.
    if (pJS->dm.dmPrintQuality == 1200)
        return;
    WORD& wFlags = pJS->priv.wDuplexFlags;
    // The question comes only when duplex is on and uses the unit. Manual duplex alone does not
    // conflict.
    if ((wFlags & (DUPLEX_ON | DUPLEX_UNIT)) == (DUPLEX_ON | DUPLEX_UNIT)) {
        if (PageMessageBox(hPage, pContext, IDS_ZP1200_DUPLEX_TEXT, IDS_ZP1200_SETTING_TITLE,
                           MB_OKCANCEL | MB_ICONQUESTION) != IDOK) {
            // On cancel, the check goes back to the radio of the stored resolution (300, or 600
            // for any other value), and the resolution stays as it was.
            CheckRadioRange(hPage, IDC_PQ_ZP1200, IDC_PQ_300, pJS->dm.dmPrintQuality == 300 ? IDC_PQ_300 : IDC_PQ_600);
            return;
        }
        wFlags &= WORD(~DUPLEX_ON);
        if (pContext->bOwnPrintProcessor)
            wFlags &= WORD(~DUPLEX_UNIT);
        CheckDlgButton(hPage, IDC_DUP_DUPLEX, BST_UNCHECKED);
        CheckRadioRange(hPage, IDC_DUP_UNIT, IDC_DUP_MANUAL, (wFlags & DUPLEX_UNIT) ? IDC_DUP_UNIT : IDC_DUP_MANUAL);
        // The duplex controls are updated through hPage. dmDuplex is then derived again from the
        // new flags, so the devmode field agrees with the private flags.
        pJS->dm.dmDuplex = DuplexModeOf(pJS);
    }
    ResolutionChanged(hPage, pContext, 1200);
}

void OnHalftoneSetting(HWND hPage, PrinterContext* pContext)
{
    // The halftone UI is a system library: loaded by its full path, never
    // by a bare name. Without it the adjustment counts as cancelled.
    wchar_t szPath[MAX_PATH];
    UINT cch = GetSystemDirectoryW(szPath, MAX_PATH);
    static const wchar_t s_szLibrary[] = L"\\htui.dll";
    // cch excludes the NUL, but the library name's length counts its own NUL. A 250-character
    // directory plus the 10 of that name therefore fits exactly in 260. A too-small buffer makes
    // GetSystemDirectoryW return more than MAX_PATH, which this check also refuses.
    if (!cch || cch + sizeof(s_szLibrary) / sizeof(wchar_t) > MAX_PATH)
        return;
    lstrcpyW(szPath + cch, s_szLibrary);
    HMODULE hHtui = LoadLibraryW(szPath);
    if (!hHtui)
        return;
    PFN_HTUI_DEVICE_COLOR_ADJUSTMENT pfnAdjust = reinterpret_cast<PFN_HTUI_DEVICE_COLOR_ADJUSTMENT>(
        reinterpret_cast<void*>(GetProcAddress(hHtui, "HTUI_DeviceColorAdjustment")));
    if (pfnAdjust) {
        JobSettings* pJS = &pContext->jobSettings;
        char szDevice[64] = {};
        // At most 32 characters of dmDeviceName are converted. The zeroed buffer and the final NUL
        // keep the name terminated even when it fills all 32.
        WideCharToMultiByte(CP_ACP, 0, PlatW(pJS->dm.dmDeviceName), 32, szDevice, sizeof(szDevice) - 1, nullptr,
                            nullptr);
        szDevice[sizeof(szDevice) - 1] = 0;
        // The dialog edits a copy, with the description's defaults passed alongside. The copy
        // replaces the stored halftone only when the call returns 1 or more, so a cancel leaves
        // the settings as they were.
        DevHtInfoRec defaults, working = pJS->priv.devHalftone;
        DefaultHalftone(&defaults);
        HalftoneAdjustRec adjust = {0, kHalftoneDpi, kHalftoneDpi, &defaults, &working};
        if (pfnAdjust(szDevice, &adjust) >= 1) {
            pJS->priv.devHalftone = working;
            Changed(hPage);
        }
    }
    // Nothing from the library is kept after the call, so it is freed whether or not the function
    // was found.
    FreeLibrary(hHtui);
}

BOOL Command(HWND hPage, PrinterContext* pContext, int idControl, UINT uNotify, HWND)
{
    // Every id from IDC_PQ_FRAME to IDC_PQ_HALFTONE_SETTING is claimed. Notifications other than
    // BN_CLICKED are still reported as handled, and only ids outside the range return FALSE.
    if (idControl < IDC_PQ_FRAME || idControl > IDC_PQ_HALFTONE_SETTING)
        return FALSE;
    if (uNotify != BN_CLICKED)
        return TRUE;
    PrivateJobSettings* pPriv = &pContext->jobSettings.priv;
    switch (idControl) {
    case IDC_PQ_ZP1200:
        OnZp1200(hPage, pContext);
        break;
    case IDC_PQ_600:
    case IDC_PQ_300:
        ResolutionChanged(hPage, pContext, idControl == IDC_PQ_600 ? 600 : 300);
        break;
    case IDC_PQ_TONER_OFF:
    case IDC_PQ_TONER_ON:
        pPriv->sTonerSave = idControl == IDC_PQ_TONER_ON ? 1 : 0;
        Redraw(hPage, IDC_PQ_PICTURE);
        Changed(hPage);
        break;
    case IDC_PQ_IMPROVE_GRAY:
        if (IsDlgButtonChecked(hPage, IDC_PQ_IMPROVE_GRAY) == BST_CHECKED)
            pPriv->bGrayText |= GRAYTEXT_IMPROVE;
        else
            pPriv->bGrayText &= BYTE(~GRAYTEXT_IMPROVE);
        Changed(hPage);
        break;
    case IDC_PQ_PRINTER_HALFTONE:
    case IDC_PQ_SYSTEM_HALFTONE:
        // The system radio's state is read rather than the clicked id, so either click stores 1
        // only when the system radio is checked. Rules then enables or disables the setting
        // button.
        pPriv->wHalftoneSet = IsDlgButtonChecked(hPage, IDC_PQ_SYSTEM_HALFTONE) == BST_CHECKED ? 1 : 0;
        Rules(hPage, pContext);
        Changed(hPage);
        break;
    case IDC_PQ_HALFTONE_SETTING:
        OnHalftoneSetting(hPage, pContext);
        break;
    default:
        break;
    }
    return TRUE;
}

// Restores the description's resolution and toner save. Gray text follows DEFFLAG_GRAYTEXT and is
// cleared when there is no description, and the printer halftone is chosen. devHalftone itself is
// not reset.
void Default(HWND hPage, PrinterContext* pContext)
{
    JobSettings* pJS = &pContext->jobSettings;
    const PrinterDescription* pDesc = pContext->pDescription;
    pJS->dm.dmPrintQuality = DescDefaultResolution(pDesc);
    pJS->priv.sTonerSave = DescDefaultOptionValue(pDesc, PREDEF_TONERSAVEMODE);
    if (pDesc && (pDesc->dwDefaultFlags & DEFFLAG_GRAYTEXT))
        pJS->priv.bGrayText |= GRAYTEXT_IMPROVE;
    else
        pJS->priv.bGrayText &= BYTE(~GRAYTEXT_IMPROVE);
    pJS->priv.wHalftoneSet = 0;
    ShowValues(hPage, pContext);
    Redraw(hPage, IDC_PQ_PICTURE);
}

}  // namespace

// The table's order binds these functions to the slots that AdvancedPanelFns declares. This panel
// takes the No* entries for scrolling, the extra init and the mouse.
const AdvancedPanelFns g_printQualityPanel = {Init, ShowValues, Rules, Command, Default, NoPanelScroll, NoPanelInit,
                                           NoPanelMouse};

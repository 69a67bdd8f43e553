// The Device Options panel of the Advanced page: list 313 names the
// printer's device functions and, to its right, the group of controls of
// the selected function is shown. All groups share one place in the
// template; one is visible at a time. Which functions are listed comes
// from the frame's device function table, and the service entries from
// the job's bAdvancedFlags (switched by a hidden gesture).
// Groups with code of their own live in files of their own
// (device_option_groups.h, secure_print_group.h).
#include "pages/advanced_panels.h"

#include "controls/controls.h"
#include "core/build_config.h"
#include "dialogs/quick_setup.h"
#include "dialogs/stamp_dialog.h"
#include "pages/basic_page.h"
#include "pages/device_option_groups.h"
#include "pages/page_controls.h"
#include "pages/secure_print_group.h"
#include "ppd/lookups.h"
#include "res/dialog_ids.h"
#include "res/resource.h"
#include "settings/job_description.h"
#include "tools/companion_tools.h"

#include <cstring>
#include <cwchar>

namespace {

// Service function codes, offered only through bAdvancedFlags.
enum : WORD {
    FUNC_SECURE_PRINT = 0,
    FUNC_QUICK_PRINT_SETUP = 1,
    FUNC_SLEEP_TIME = 2,
    FUNC_STATUS_MONITOR = 3,
    FUNC_MACRO = 4,
    FUNC_PAGE_PROTECTION = 7,
    FUNC_DATE_TIME = 8,
    FUNC_DENSITY = 9,
    FUNC_HRC = 10,
    FUNC_TRUETYPE_MODE = 11,
    FUNC_SERVICE_DENSITY = 255,
    FUNC_COLLATE_FIELD = 256,
    FUNC_BANDING = 257,
    FUNC_SPECIAL = 258,
    FUNC_TRANSFER_VOLTAGE = 259,
    FUNC_MP_DEFAULT = 260,
    FUNC_TRAY_SEPARATE = 261,
};

struct IdRange {
    int idFirst;
    int idLast;
};

// One device function: its list text (a string id, or a text built into
// the module, which service texts are: they are not translated) and the
// control ranges of its group.
struct DeviceFunction {
    WORD wCode;
    UINT uTextId;            // 0: pszText, or the group box's caption
    const wchar_t* pszText;  // null: uTextId
    IdRange aRanges[2];      // a second range of {0, -1} is empty
};

const DeviceFunction kFunctions[] = {
    {FUNC_SECURE_PRINT, IDS_FUNC_SECURE_PRINT, nullptr, {{IDC_SEC_GROUP, IDC_SEC_PASSWORD}, {IDC_SEC_INFO, IDC_SEC_INFO}}},
    {FUNC_QUICK_PRINT_SETUP, IDS_FUNC_QUICK_PRINT_SETUP, nullptr, {{IDC_QPS_GROUP, IDC_QPS_SETTING}, {0, -1}}},
    {FUNC_SLEEP_TIME, IDS_FUNC_SLEEP_TIME, nullptr, {{IDC_SLEEP_GROUP, IDC_SLEEP_UNIT}, {0, -1}}},
    {FUNC_STATUS_MONITOR, IDS_FUNC_STATUS_MONITOR, nullptr, {{IDC_STATUS_GROUP, IDC_STATUS_OFF}, {0, -1}}},
    {FUNC_MACRO, IDS_FUNC_MACRO, nullptr, {{IDC_MACROG_GROUP, IDC_MACROG_SETTING}, {0, -1}}},
    // The memory label and edit (317, 318) stay hidden.
    {FUNC_PAGE_PROTECTION, IDS_FUNC_PAGE_PROTECTION, nullptr, {{IDC_PROTECT_GROUP, IDC_PROTECT_LIST}, {0, -1}}},
    {FUNC_DATE_TIME, IDS_FUNC_DATE_TIME, nullptr, {{IDC_STAMPG_GROUP, IDC_STAMPG_SETTING}, {0, -1}}},
    {FUNC_DENSITY, IDS_FUNC_DENSITY, nullptr, {{IDC_DENSITY_GROUP, IDC_DENSITY_SCROLL}, {0, -1}}},
    {FUNC_HRC, IDS_FUNC_HRC, nullptr, {{IDC_HRC_GROUP, IDC_HRC_LIST}, {0, -1}}},
    {FUNC_TRUETYPE_MODE, 0, nullptr, {{IDC_TT_GROUP, IDC_TT_PRINTER_FONTS}, {0, -1}}},
    {FUNC_SERVICE_DENSITY, IDS_FUNC_DENSITY, nullptr, {{IDC_DENSITY_GROUP, IDC_DENSITY_SCROLL}, {0, -1}}},
    {FUNC_COLLATE_FIELD, 0, L"Collate Field", {{IDC_CFIELD_GROUP, IDC_CFIELD_ENABLE}, {0, -1}}},
    {FUNC_BANDING, 0, L"Banding info", {{IDC_BAND_GROUP, IDC_BAND_LIST}, {0, -1}}},
    {FUNC_SPECIAL, 0, L"Special", {{IDC_SPECIAL_GROUP, IDC_SPECIAL_PITCH}, {0, -1}}},
    {FUNC_TRANSFER_VOLTAGE, 0, L"Transfer Voltage", {{IDC_VOLT_GROUP, IDC_VOLT_LAST}, {0, -1}}},
    {FUNC_MP_DEFAULT, IDS_FUNC_MP_DEFAULT, nullptr, {{IDC_MPDEF_GROUP, IDC_MPDEF_ENABLE}, {0, -1}}},
    {FUNC_TRAY_SEPARATE, IDS_FUNC_TRAY_SEPARATE, nullptr, {{IDC_TRAYSEP_GROUP, IDC_TRAYSEP_ENABLE}, {0, -1}}},
};

const DeviceFunction* FunctionOf(WORD wCode)
{
    for (const DeviceFunction& f : kFunctions)
        if (f.wCode == wCode)
            return &f;
    return nullptr;
}

// The service entries and the bAdvancedFlags bit that offers each, in the
// order they are appended to the list. The density entry comes first: it
// has the smallest code, and an entry the gesture adds later goes before
// the first larger code.
struct ServiceEntry {
    BYTE bFlag;
    WORD wCode;
};
const ServiceEntry kServiceEntries[] = {
    {ADVANCED_DENSITY, FUNC_SERVICE_DENSITY},      {ADVANCED_MPTRAY_DEFAULT, FUNC_MP_DEFAULT},
    {ADVANCED_TRAY_SEPARATE, FUNC_TRAY_SEPARATE},  {ADVANCED_COLLATE_BANDING, FUNC_COLLATE_FIELD},
    {ADVANCED_COLLATE_BANDING, FUNC_BANDING},      {ADVANCED_COLLATE_BANDING, FUNC_SPECIAL},
    {ADVANCED_TRANSFER_VOLTAGE, FUNC_TRANSFER_VOLTAGE},
};

// Every group's controls, hidden before one group is shown.
const IdRange kAllGroups = {IDC_PROTECT_GROUP, IDC_DENSITY_SCROLL};

// Banding values offered: build A lists these values, build B the
// positions 0-3 with these texts.
const WORD kBandingA[] = {0, 1, 2, 4};
const WORD kBandingB[] = {0, 1, 2, 3};

// Model codes whose quick print setup does not offer the paper source.
struct CodeRange {
    BYTE bFirst;
    BYTE bLast;
};
const CodeRange kNoSourceModels[] = {{72, 82}, {85, 87}, {192, 223}};
// The Setting dialog's word beside the item bits: the monitor's fixed
// items, and the paper source item when the model offers it.
const DWORD kQuickSetupFixedItems = 0x7020000;

// The hidden service gesture's letters and the bAdvancedFlags bits they
// toggle with Ctrl+Alt.
struct GestureKey {
    int iKey;
    BYTE bFlag;
};
const GestureKey kGestureKeys[] = {{'K', ADVANCED_DENSITY}, {'M', ADVANCED_MPTRAY_DEFAULT}, {'N', ADVANCED_TRAY_SEPARATE}};

// --- small helpers ---------------------------------------------------------------

BOOL PanelShown(const PrinterContext* pContext)
{
    return CurrentPanelKind(&pContext->pages) == PANEL_DEVICE_OPTIONS;
}

// The code of the selected entry; 0xFFFF when the list is empty.
WORD SelectedCode(const PrinterContext* pContext)
{
    const AdvancedPageState* pPage = &pContext->pages.advanced;
    if (pPage->wSelectedFunction >= pPage->wDeviceEntryCount || pPage->wSelectedFunction >= DEVICE_FUNCTION_SLOTS)
        return 0xFFFF;
    return pPage->awDeviceFunctions[pPage->wSelectedFunction];
}

BOOL IsChecked(HWND hPage, int id)
{
    return IsDlgButtonChecked(hPage, id) == BST_CHECKED;
}

// --- lists ---------------------------------------------------------------------------

// The text of a function's list entry; FALSE for a code that is never
// listed.
BOOL FunctionText(HWND hPage, const PrinterContext* pContext, WORD wCode, wchar_t* pszOut, int cchOut)
{
    pszOut[0] = 0;
    const DeviceFunction* pFunction = FunctionOf(wCode);
    if (!pFunction)
        return FALSE;
    if (pFunction->pszText) {
        lstrcpynW(pszOut, pFunction->pszText, cchOut);
        return TRUE;
    }
    if (!pFunction->uTextId) {
        PlainItemText(hPage, IDC_TT_GROUP, pszOut, cchOut);
        return TRUE;
    }
    return LoadPageString(pContext, pFunction->uTextId, pszOut, cchOut);
}

// Inserts a function's entry at iPos (-1: at the end); the index, or -1
// when the code is never listed or there is no room.
int InsertEntry(HWND hPage, PrinterContext* pContext, WORD wCode, int iPos)
{
    AdvancedPageState* pPage = PageOf(pContext);
    if (pPage->wDeviceEntryCount >= DEVICE_FUNCTION_SLOTS)
        return -1;
    wchar_t szText[128];
    if (!FunctionText(hPage, pContext, wCode, szText, 128))
        return -1;
    HWND hList = Item(hPage, IDC_DEV_LIST);
    int iIndex = int(SendMessageW(hList, LB_INSERTSTRING, WPARAM(iPos), reinterpret_cast<LPARAM>(szText)));
    if (iIndex < 0)
        return -1;
    SendMessageW(hList, LB_SETITEMDATA, WPARAM(iIndex), LPARAM(wCode));
    WORD* pw = pPage->awDeviceFunctions;
    std::memmove(pw + iIndex + 1, pw + iIndex, (pPage->wDeviceEntryCount - iIndex) * sizeof(WORD));
    pw[iIndex] = wCode;
    ++pPage->wDeviceEntryCount;
    return iIndex;
}

void RemoveEntry(HWND hPage, PrinterContext* pContext, int iIndex)
{
    AdvancedPageState* pPage = PageOf(pContext);
    SendDlgItemMessageW(hPage, IDC_DEV_LIST, LB_DELETESTRING, WPARAM(iIndex), 0);
    WORD* pw = pPage->awDeviceFunctions;
    std::memmove(pw + iIndex, pw + iIndex + 1, (pPage->wDeviceEntryCount - iIndex - 1) * sizeof(WORD));
    --pPage->wDeviceEntryCount;
    pw[pPage->wDeviceEntryCount] = 0;
}

int FindEntry(const AdvancedPageState* pPage, WORD wCode)
{
    for (int i = 0; i < pPage->wDeviceEntryCount; ++i)
        if (pPage->awDeviceFunctions[i] == wCode)
            return i;
    return -1;
}

// The list, once per page: the table's codes that have a text, then the
// service entries the job asks for. From then on the table holds the code
// of each list entry at its position.
void BuildFunctionList(HWND hPage, PrinterContext* pContext)
{
    AdvancedPageState* pPage = PageOf(pContext);
    WORD awTable[DEVICE_FUNCTION_SLOTS];
    WORD cTable = pPage->wDeviceFunctionCount < DEVICE_FUNCTIONS_MAX ? pPage->wDeviceFunctionCount
                                                                     : WORD(DEVICE_FUNCTIONS_MAX);
    std::memcpy(awTable, pPage->awDeviceFunctions, sizeof(awTable));
    std::memset(pPage->awDeviceFunctions, 0, sizeof(pPage->awDeviceFunctions));
    pPage->wDeviceEntryCount = 0;
    SendDlgItemMessageW(hPage, IDC_DEV_LIST, LB_RESETCONTENT, 0, 0);
    for (WORD i = 0; i < cTable; ++i)
        InsertEntry(hPage, pContext, awTable[i], -1);
    BYTE bFlags = pContext->jobSettings.priv.bAdvancedFlags;
    for (const ServiceEntry& entry : kServiceEntries)
        if (bFlags & entry.bFlag)
            InsertEntry(hPage, pContext, entry.wCode, -1);
    if (pPage->wSelectedFunction >= pPage->wDeviceEntryCount)
        pPage->wSelectedFunction = 0;
    SendDlgItemMessageW(hPage, IDC_DEV_LIST, LB_SETCURSEL, pPage->wSelectedFunction, 0);
    pPage->bDeviceListBuilt = TRUE;
}

void FillBandingList(HWND hPage, PrinterContext* pContext)
{
    HWND hCombo = Item(hPage, IDC_BAND_LIST);
    SendMessageW(hCombo, CB_RESETCONTENT, 0, 0);
    const WORD* pwValues = IsBuildB() ? kBandingB : kBandingA;
    for (int i = 0; i < 4; ++i) {
        wchar_t szText[8];
        _snwprintf(szText, 8, L"%u", unsigned(pwValues[i]));
        szText[7] = 0;
        ComboAdd(hCombo, szText, pwValues[i]);
    }
    WORD& wBanding = pContext->jobSettings.priv.wBanding;
    // Build B keeps the entry's position, build A its value; one the list
    // lacks becomes the first entry, as shown.
    if (IsBuildB()) {
        if (wBanding >= 4)
            wBanding = 0;
        SendMessageW(hCombo, CB_SETCURSEL, wBanding, 0);
    } else {
        wBanding = WORD(ComboShowData(hCombo, wBanding));
    }
}

}  // namespace

// --- shared with the groups' files ------------------------------------------------

AdvancedPageState* PageOf(PrinterContext* pContext)
{
    return &pContext->pages.advanced;
}

void SetChecked(HWND hPage, int id, BOOL bChecked)
{
    CheckDlgButton(hPage, id, bChecked ? BST_CHECKED : BST_UNCHECKED);
}


// Entries of a description feature: the option's display name, its value
// the option's number. bKeep decides per value; selects lSelected, else
// the first entry, and returns the value of the entry shown.
long FillOptionCombo(HWND hPage, PrinterContext* pContext, int idCombo, WORD wPredefined, long lSelected,
                     BOOL (*pfnKeep)(const PrinterContext*, long))
{
    HWND hCombo = Item(hPage, idCombo);
    SendMessageW(hCombo, CB_RESETCONTENT, 0, 0);
    const PrinterDescription* pDesc = pContext->pDescription;
    const UiFeature* pFeature = pDesc ? PredefinedFeature(pDesc, wPredefined) : nullptr;
    for (const UiOption* pOption = FeatureOptions(pDesc, pFeature); pOption;
         pOption = BpdOption(pDesc, pOption->pNext)) {
        const char* pszKeyword = BpdStr(pDesc, pOption->pKeyword);
        const char* pszValue = BpdStr(pDesc, pOption->pInvocation);
        long lValue = 0;
        if (!pszKeyword || !pszValue || !ParseLeadingInt(pszValue, &lValue) || lValue < -32768 || lValue > 32767)
            continue;
        if (pfnKeep && !pfnKeep(pContext, lValue))
            continue;
        wchar_t szText[128];
        if (!LoadPageString(pContext, OptionDisplayStringId(pszKeyword), szText, 128))
            MultiByteToWideChar(CP_ACP, 0, pszKeyword, -1, szText, 128);
        szText[127] = 0;
        ComboAdd(hCombo, szText, lValue);
    }
    return long(ComboShowData(hCombo, lSelected));
}

// --- rules and showing a group -------------------------------------------------------------

// Enable states of the selected group's controls; every one needs the
// permission.
void GroupRules(HWND hPage, PrinterContext* pContext)
{
    if (!PanelShown(pContext))
        return;
    const PrivateJobSettings* pPriv = &pContext->jobSettings.priv;
    BOOL bPermission = pContext->bPermission;
    switch (SelectedCode(pContext)) {
    case FUNC_SECURE_PRINT:
        SecureGroupRules(hPage, pContext);
        break;
    case FUNC_QUICK_PRINT_SETUP:
        Enable(hPage, IDC_QPS_ON, IDC_QPS_OFF, bPermission);
        Enable(hPage, IDC_QPS_SETTING, IDC_QPS_SETTING, bPermission && pPriv->bQuickPrintSetup == 1);
        break;
    case FUNC_SLEEP_TIME: {
        BOOL bManual = pPriv->sSleepMode == 3;
        Enable(hPage, IDC_SLEEP_AUTO, IDC_SLEEP_PRINTER_DEFAULT, bPermission);
        // A hidden "Off" stays disabled.
        Enable(hPage, IDC_SLEEP_OFF, IDC_SLEEP_OFF, bPermission && SleepOffOffered(pPriv));
        Enable(hPage, IDC_SLEEP_MANUAL, IDC_SLEEP_MANUAL, bPermission);
        Enable(hPage, IDC_SLEEP_MINUTES, IDC_SLEEP_UNIT, bPermission && bManual);
        break;
    }
    case FUNC_STATUS_MONITOR:
        Enable(hPage, IDC_STATUS_ON, IDC_STATUS_OFF, bPermission && pContext->sheet.bStatusWindowInstalled);
        break;
    case FUNC_MACRO:
        Enable(hPage, IDC_MACROG_SETTING, IDC_MACROG_SETTING, bPermission);
        break;
    case FUNC_PAGE_PROTECTION:
        Enable(hPage, IDC_PROTECT_LABEL, IDC_PROTECT_LIST, bPermission);
        Enable(hPage, IDC_PROTECT_MEMORY, IDC_PROTECT_MEMORY, bPermission);
        break;
    case FUNC_DATE_TIME:
        Enable(hPage, IDC_STAMPG_ENABLE, IDC_STAMPG_ENABLE, bPermission && pContext->bOwnPrintProcessor);
        Enable(hPage, IDC_STAMPG_SETTING, IDC_STAMPG_SETTING, bPermission && (pPriv->lStampFlags & STAMP_ON));
        break;
    case FUNC_DENSITY:
    case FUNC_SERVICE_DENSITY: {
        BOOL bLevel = bPermission && pPriv->lDensityPrinter == 0;
        Enable(hPage, IDC_DENSITY_PRINTER_DEFAULT, IDC_DENSITY_PRINTER_DEFAULT, bPermission);
        Enable(hPage, IDC_DENSITY_LIGHT, IDC_DENSITY_DARK, bLevel);
        Enable(hPage, IDC_DENSITY_VALUE, IDC_DENSITY_SCROLL, bLevel);
        break;
    }
    case FUNC_HRC:
        Enable(hPage, IDC_HRC_LIST, IDC_HRC_LIST, bPermission);
        break;
    case FUNC_TRANSFER_VOLTAGE:
        Enable(hPage, IDC_VOLT_FIRST, IDC_VOLT_LAST, bPermission);
        break;
    case FUNC_TRUETYPE_MODE:
        Enable(hPage, IDC_TT_MODE_LABEL, IDC_TT_PRINTER_FONTS, bPermission && TrueTypeChoiceAllowed(pPriv));
        break;
    case FUNC_COLLATE_FIELD:
        Enable(hPage, IDC_CFIELD_ENABLE, IDC_CFIELD_ENABLE, bPermission);
        break;
    case FUNC_BANDING:
        Enable(hPage, IDC_BAND_LIST, IDC_BAND_LIST, bPermission);
        break;
    case FUNC_SPECIAL:
        Enable(hPage, IDC_SPECIAL_FIRST + 1, IDC_SPECIAL_FIRST + 2, bPermission);
        Enable(hPage, IDC_SPECIAL_PITCH, IDC_SPECIAL_PITCH, bPermission && pPriv->wLocaleCode == 11);
        break;
    case FUNC_MP_DEFAULT:
        Enable(hPage, IDC_MPDEF_ENABLE, IDC_MPDEF_ENABLE, bPermission);
        break;
    case FUNC_TRAY_SEPARATE:
        Enable(hPage, IDC_TRAYSEP_ENABLE, IDC_TRAYSEP_ENABLE, bPermission);
        break;
    default:  // transfer voltage: its radios follow the template
        break;
    }
}

namespace {

// The group of the selected function: every group hidden, then its
// ranges shown, and its rules applied.
void ShowSelectedGroup(HWND hPage, PrinterContext* pContext)
{
    if (!PanelShown(pContext))
        return;
    WORD wCode = SelectedCode(pContext);
    SecureGroupLetPointerGo(hPage);
    SetRangeShown(hPage, kAllGroups.idFirst, kAllGroups.idLast, FALSE);
    if (wCode != FUNC_MP_DEFAULT)
        SetRangeShown(hPage, IDC_MPDEF_GROUP, IDC_MPDEF_ENABLE, FALSE);
    if (wCode != FUNC_TRAY_SEPARATE)
        SetRangeShown(hPage, IDC_TRAYSEP_GROUP, IDC_TRAYSEP_ENABLE, FALSE);
    const DeviceFunction* pFunction = FunctionOf(wCode);
    if (!pFunction)
        return;
    // The memory may have changed on the Accessories page and the
    // resolution on the Print Quality panel since the list was filled.
    if (wCode == FUNC_PAGE_PROTECTION)
        FillProtectionList(hPage, pContext);
    for (const IdRange& range : pFunction->aRanges)
        SetRangeShown(hPage, range.idFirst, range.idLast, TRUE);
    const PrivateJobSettings* pPriv = &pContext->jobSettings.priv;
    if (wCode == FUNC_SLEEP_TIME && !SleepOffOffered(pPriv))
        SetRangeShown(hPage, IDC_SLEEP_OFF, IDC_SLEEP_OFF, FALSE);
    if (wCode == FUNC_SPECIAL) {
        SetRangeShown(hPage, IDC_SPECIAL_FIRST, IDC_SPECIAL_FIRST, FALSE);
        if (pPriv->wLocaleCode != 11)
            SetRangeShown(hPage, IDC_SPECIAL_PITCH, IDC_SPECIAL_PITCH, FALSE);
    }
    GroupRules(hPage, pContext);
}

// --- initialisation ----------------------------------------------------------------------

void ShowValues(HWND hPage, PrinterContext* pContext)
{
    PrivateJobSettings* pPriv = &pContext->jobSettings.priv;

    SecureGroupInit(hPage, pContext);

    CheckRadioRange(hPage, IDC_QPS_ON, IDC_QPS_OFF, pPriv->bQuickPrintSetup == 1 ? IDC_QPS_ON : IDC_QPS_OFF);

    SleepGroupInit(hPage, pContext);

    // A port the status window serves shows the monitor on; the job then
    // says so too, so that OK returns what the user saw.
    if (pContext->szPortName[0] && PortMonitoredByStatusWindow(pContext->szPortName, L"-", nullptr, 0))
        pPriv->lStatusMonitor = 3;
    CheckRadioRange(hPage, IDC_STATUS_ON, IDC_STATUS_OFF, pPriv->lStatusMonitor ? IDC_STATUS_ON : IDC_STATUS_OFF);

    ShowMacroTexts(hPage, pContext);
    FillProtectionList(hPage, pContext);

    PrepareStampNames(pContext);
    SetChecked(hPage, IDC_STAMPG_ENABLE, (pPriv->lStampFlags & STAMP_ON) != 0);

    pPriv->sHrc = int16_t(FillOptionCombo(hPage, pContext, IDC_HRC_LIST, PREDEF_HRC, pPriv->sHrc, nullptr));
    FillTrueTypeList(hPage, pContext);

    DensityGroupInit(hPage, pContext);

    SetChecked(hPage, IDC_CFIELD_ENABLE, pPriv->bCollateField == 1);
    FillBandingList(hPage, pContext);
    for (int i = 0; i <= IDC_SPECIAL_PITCH - IDC_SPECIAL_FIRST; ++i)
        SetChecked(hPage, IDC_SPECIAL_FIRST + i, (pPriv->wSpecialBits >> i) & 1);
    if (pPriv->bDensity <= IDC_VOLT_LAST - IDC_VOLT_FIRST)
        CheckRadioRange(hPage, IDC_VOLT_FIRST, IDC_VOLT_LAST, IDC_VOLT_FIRST + pPriv->bDensity);
    SetChecked(hPage, IDC_MPDEF_ENABLE, (pPriv->wSpecialBits & SPECIAL_MPTRAY_DEFAULT) != 0);
    SetChecked(hPage, IDC_TRAYSEP_ENABLE, (pPriv->wSpecialBits & SPECIAL_TRAY_SEPARATE) != 0);
}

void Init(HWND hPage, PrinterContext* pContext)
{
    if (!PageOf(pContext)->bDeviceListBuilt)
        BuildFunctionList(hPage, pContext);
    ShowValues(hPage, pContext);
    ShowSelectedGroup(hPage, pContext);
}

// The page goes: a page made again on the same context builds its own list.
void Destroy(HWND, PrinterContext* pContext)
{
    PageOf(pContext)->bDeviceListBuilt = FALSE;
}

void Refresh(HWND hPage, PrinterContext* pContext)
{
    ShowValues(hPage, pContext);
    ShowSelectedGroup(hPage, pContext);
}

// --- commands ------------------------------------------------------------------------------

void OnFunctionSelected(HWND hPage, PrinterContext* pContext)
{
    AdvancedPageState* pPage = PageOf(pContext);
    int iIndex = int(SendDlgItemMessageW(hPage, IDC_DEV_LIST, LB_GETCURSEL, 0, 0));
    if (iIndex < 0 || iIndex >= pPage->wDeviceEntryCount || iIndex == pPage->wSelectedFunction)
        return;
    pPage->wSelectedFunction = WORD(iIndex);
    ShowSelectedGroup(hPage, pContext);
}

// The quick print setup items: the Setting dialog is offered the stored
// mask (models without the paper source item lose it) and a changed mask
// is stored for the monitor.
void OnQuickSetupSetting(HWND hPage, PrinterContext* pContext)
{
    const JobSettings* pJS = &pContext->jobSettings;
    DWORD dwStored = ReadQuickSetupItems(pContext->hPrinter, pJS);
    if (!dwStored)
        return;
    BYTE bModel = pJS->priv.bModelCode;
    BOOL bNoSource = FALSE;
    for (const CodeRange& range : kNoSourceModels)
        bNoSource = bNoSource || (bModel >= range.bFirst && bModel <= range.bLast);
    DWORD dwMask = bNoSource ? ((dwStored & ~DWORD(QUICK_ITEM_SOURCE)) | kQuickSetupFixedItems)
                             : (dwStored | kQuickSetupFixedItems | QUICK_SOURCE_OFFERED);
    if (RunQuickSetupDialog(hPage, pContext, &dwMask) && dwMask != dwStored)
        WriteQuickSetupItems(pContext->hPrinter, pJS, dwMask);
}

// Runs the date and time dialog on the stamp fields; Cancel puts them back.
void OnStampSetting(HWND hPage, PrinterContext* pContext)
{
    PrivateJobSettings* pPriv = &pContext->jobSettings.priv;
    DWORD lFlags = pPriv->lStampFlags, lColor = pPriv->lStampColor, lBack = pPriv->lStampBackColor;
    LogFontRec font = pPriv->stampFont;
    if (RunStampDialog(hPage, pContext) == IDOK) {
        if (lFlags != pPriv->lStampFlags || lColor != pPriv->lStampColor || lBack != pPriv->lStampBackColor ||
            std::memcmp(&font, &pPriv->stampFont, sizeof(font)))
            Changed(hPage);
    } else {
        pPriv->lStampFlags = lFlags;
        pPriv->lStampColor = lColor;
        pPriv->lStampBackColor = lBack;
        pPriv->stampFont = font;
    }
    SetChecked(hPage, IDC_STAMPG_ENABLE, (pPriv->lStampFlags & STAMP_ON) != 0);
    GroupRules(hPage, pContext);
}

void SetFlagWord(WORD* pw, WORD wBit, BOOL bOn)
{
    *pw = bOn ? WORD(*pw | wBit) : WORD(*pw & ~wBit);
}

BOOL ButtonCommand(HWND hPage, PrinterContext* pContext, int id)
{
    PrivateJobSettings* pPriv = &pContext->jobSettings.priv;
    switch (id) {
    case IDC_QPS_ON:
    case IDC_QPS_OFF:
        pPriv->bQuickPrintSetup = id == IDC_QPS_ON ? 1 : 0;
        break;
    case IDC_QPS_SETTING:
        OnQuickSetupSetting(hPage, pContext);
        return TRUE;
    case IDC_SLEEP_AUTO:
    case IDC_SLEEP_PRINTER_DEFAULT:
    case IDC_SLEEP_OFF:
    case IDC_SLEEP_MANUAL:
        pPriv->sSleepMode = int16_t(id - IDC_SLEEP_AUTO);
        break;
    case IDC_STATUS_ON:
    case IDC_STATUS_OFF:
        pPriv->lStatusMonitor = id == IDC_STATUS_ON ? 3 : 0;
        break;
    case IDC_MACROG_SETTING:
        OnMacroSetting(hPage, pContext);
        return TRUE;
    case IDC_STAMPG_ENABLE:
        pPriv->lStampFlags = IsChecked(hPage, id) ? (pPriv->lStampFlags | STAMP_ON) : (pPriv->lStampFlags & ~STAMP_ON);
        break;
    case IDC_STAMPG_SETTING:
        OnStampSetting(hPage, pContext);
        return TRUE;
    case IDC_CFIELD_ENABLE:
        pPriv->bCollateField = IsChecked(hPage, id) ? 1 : 0;
        break;
    case IDC_TT_PRINTER_FONTS:
        pPriv->lPrivateFlags = IsChecked(hPage, id) ? (pPriv->lPrivateFlags | PRIVF_DEVICE_TT_FONTS)
                                                    : (pPriv->lPrivateFlags & ~PRIVF_DEVICE_TT_FONTS);
        break;
    case IDC_DENSITY_PRINTER_DEFAULT:
        pPriv->lDensityPrinter = IsChecked(hPage, id) ? 1 : 0;
        break;
    case IDC_MPDEF_ENABLE:
        SetFlagWord(&pPriv->wSpecialBits, SPECIAL_MPTRAY_DEFAULT, IsChecked(hPage, id));
        break;
    case IDC_TRAYSEP_ENABLE:
        SetFlagWord(&pPriv->wSpecialBits, SPECIAL_TRAY_SEPARATE, IsChecked(hPage, id));
        break;
    default:
        if (id >= IDC_SPECIAL_FIRST && id <= IDC_SPECIAL_PITCH) {
            SetFlagWord(&pPriv->wSpecialBits, WORD(1u << (id - IDC_SPECIAL_FIRST)), IsChecked(hPage, id));
        } else if (id >= IDC_VOLT_FIRST && id <= IDC_VOLT_LAST) {
            if (!pContext->bPermission)
                return TRUE;
            pPriv->bDensity = BYTE(id - IDC_VOLT_FIRST);
        } else {
            return FALSE;
        }
        break;
    }
    GroupRules(hPage, pContext);
    Changed(hPage);
    return TRUE;
}

BOOL IsSecureGroupControl(int id)
{
    return (id >= IDC_SEC_GROUP && id <= IDC_SEC_PASSWORD) || id == IDC_SEC_INFO;
}

BOOL Command(HWND hPage, PrinterContext* pContext, int idControl, UINT uNotify, HWND hControl)
{
    BOOL bOurs = (idControl >= IDC_DEV_LIST_LABEL && idControl <= IDC_DENSITY_SCROLL) ||
                 (idControl >= IDC_MPDEF_GROUP && idControl <= IDC_MPDEF_ENABLE) ||
                 (idControl >= IDC_TRAYSEP_GROUP && idControl <= IDC_TRAYSEP_ENABLE);
    if (!bOurs)
        return FALSE;
    if (IsSecureGroupControl(idControl)) {
        SecureGroupCommand(hPage, pContext, idControl, uNotify, hControl);
        return TRUE;
    }
    PrivateJobSettings* pPriv = &pContext->jobSettings.priv;
    LPARAM lData = 0;
    switch (idControl) {
    case IDC_DEV_LIST:
        if (uNotify == LBN_SELCHANGE)
            OnFunctionSelected(hPage, pContext);
        return TRUE;
    case IDC_SLEEP_MINUTES:
        OnSleepMinutes(hPage, pContext, uNotify);
        return TRUE;
    case IDC_PROTECT_LIST:
        if (uNotify == CBN_SELCHANGE && ComboSelectedData(Item(hPage, idControl), &lData)) {
            pPriv->sPageProtect = int16_t(lData);
            Changed(hPage);
        }
        return TRUE;
    case IDC_HRC_LIST:
        if (uNotify == CBN_SELCHANGE && ComboSelectedData(Item(hPage, idControl), &lData)) {
            pPriv->sHrc = int16_t(lData);
            GroupRules(hPage, pContext);
            Changed(hPage);
        }
        return TRUE;
    case IDC_BAND_LIST:
        if (uNotify == CBN_SELCHANGE) {
            int iEntry = int(SendDlgItemMessageW(hPage, idControl, CB_GETCURSEL, 0, 0));
            if (iEntry >= 0 && ComboSelectedData(Item(hPage, idControl), &lData)) {
                pPriv->wBanding = IsBuildB() ? WORD(iEntry) : WORD(lData);
                Changed(hPage);
            }
        }
        return TRUE;
    case IDC_TT_MODE:
        if (uNotify == CBN_SELCHANGE)
            OnTrueTypeMode(hPage, pContext);
        return TRUE;
    default:
        break;
    }
    if (uNotify == BN_CLICKED)
        ButtonCommand(hPage, pContext, idControl);
    return TRUE;
}

// --- scrolling -------------------------------------------------------------------------------

BOOL Scroll(HWND hPage, PrinterContext* pContext, HWND hScroll, WPARAM wParam)
{
    if (hScroll && hScroll == GetDlgItem(hPage, IDC_SLEEP_SPIN)) {
        OnSleepSpin(hPage, pContext, wParam);
        return TRUE;
    }
    if (hScroll && hScroll == GetDlgItem(hPage, IDC_DENSITY_SCROLL)) {
        OnDensityScroll(hPage, pContext, hScroll, wParam);
        return TRUE;
    }
    return FALSE;
}

// --- the hidden service gesture ------------------------------------------------------------------

BOOL KeyDown(int iKey)
{
    return GetKeyState(iKey) < 0;
}

// The list follows bAdvancedFlags: a service entry whose bit is set and
// that is missing goes before the first entry with a larger code; one
// whose bit is clear goes. When the selected entry goes, the first entry
// is selected as if the user had chosen it.
void SyncServiceEntries(HWND hPage, PrinterContext* pContext)
{
    AdvancedPageState* pPage = PageOf(pContext);
    HWND hList = Item(hPage, IDC_DEV_LIST);
    BYTE bFlags = pContext->jobSettings.priv.bAdvancedFlags;
    WORD wSelected = SelectedCode(pContext);
    for (const ServiceEntry& entry : kServiceEntries) {
        if (bFlags & entry.bFlag) {
            if (FindEntry(pPage, entry.wCode) >= 0)
                continue;
            int iPos = 0;
            while (iPos < pPage->wDeviceEntryCount && pPage->awDeviceFunctions[iPos] <= entry.wCode)
                ++iPos;
            InsertEntry(hPage, pContext, entry.wCode, iPos);
        } else {
            for (int i; (i = FindEntry(pPage, entry.wCode)) >= 0;)
                RemoveEntry(hPage, pContext, i);
        }
    }
    int iSelected = FindEntry(pPage, wSelected);
    if (iSelected >= 0) {
        SendMessageW(hList, LB_SETCURSEL, WPARAM(iSelected), 0);
        pPage->wSelectedFunction = WORD(iSelected);
        return;
    }
    SendMessageW(hList, LB_SETCURSEL, 0, 0);
    // Unlike any entry, so the posted selection shows entry 0's group.
    pPage->wSelectedFunction = 0xFFFF;
    PostSelChange(hPage, IDC_DEV_LIST);
}

// A left double click inside the common group area with keys held.
BOOL ServiceGesture(HWND hPage, PrinterContext* pContext, POINT pt)
{
    // The service entries and "Off" change the job: not without permission.
    RECT rcArea = ItemRect(hPage, IDC_SEC_GROUP);
    if (!pContext->bPermission || !PtInRect(&rcArea, pt))
        return FALSE;
    PrivateJobSettings* pPriv = &pContext->jobSettings.priv;
    BYTE bToggle = 0;
    if (KeyDown(VK_SHIFT)) {
        bToggle = ADVANCED_COLLATE_BANDING;
    } else if (KeyDown(VK_CONTROL) && KeyDown(VK_MENU)) {
        if (KeyDown('J')) {
            if (SelectedCode(pContext) == FUNC_SLEEP_TIME)
                ToggleSleepOff(hPage, pContext);
            return TRUE;
        }
        for (const GestureKey& key : kGestureKeys)
            if (KeyDown(key.iKey))
                bToggle |= key.bFlag;
    }
    if (!bToggle)
        return FALSE;
    pPriv->bAdvancedFlags ^= bToggle;
    SyncServiceEntries(hPage, pContext);
    Changed(hPage);
    return TRUE;
}

BOOL Mouse(HWND hPage, PrinterContext* pContext, UINT uMsg, POINT ptPage)
{
    if (SelectedCode(pContext) == FUNC_SECURE_PRINT && SecureGroupMouse(hPage, pContext, uMsg, ptPage))
        return TRUE;
    SecureGroupLetPointerGo(hPage);
    if (uMsg == WM_LBUTTONDBLCLK)
        return ServiceGesture(hPage, pContext, ptPage);
    return FALSE;
}

// --- Default ---------------------------------------------------------------------------------------

void Default(HWND hPage, PrinterContext* pContext)
{
    SecureGroupDefault(hPage, pContext);
    const PrinterDescription* pDesc = pContext->pDescription;
    DWORD dwDefaults = pDesc ? pDesc->dwDefaultFlags : 0;
    PrivateJobSettings* pPriv = &pContext->jobSettings.priv;
    AdvancedPageState* pPage = PageOf(pContext);
    ReadSleepLimits(pDesc, pPage);
    pPriv->bQuickPrintSetup = (dwDefaults & DEFFLAG_QUICKPRINTSETUP) ? 1 : 0;
    pPriv->sSleepTime = pPage->sSleepDefault;
    pPriv->sSleepMode = 1;
    pPriv->lStatusMonitor =
        (dwDefaults & DEFFLAG_STATUSMONITOR) && pContext->sheet.bStatusWindowInstalled ? 3 : 0;
    pPriv->bMacroFlags = 0;
    pPriv->lMacroId = 0;
    pPriv->bMacroOption = 1;
    std::memset(pPriv->szMacroName, 0, sizeof(pPriv->szMacroName));
    pPriv->sPageProtect = DescDefaultOptionValue(pDesc, PREDEF_PAGEPROTECT);
    pPriv->lStampFlags &= ~STAMP_ON;
    pPriv->wDensityLevel = 0;
    pPriv->lDensityPrinter = 1;
    pPriv->sHrc = DescDefaultOptionValue(pDesc, PREDEF_HRC);
    pPriv->lPrivateFlags &= ~DWORD(PRIVF_DEVICE_TT_FONTS | PRIVF_TT_MODE_MASK);
    ShowValues(hPage, pContext);
    ShowSelectedGroup(hPage, pContext);
}

}  // namespace

const AdvancedPanelFns g_deviceOptionsPanel = {Init,    Refresh, ShowSelectedGroup, Command,
                                               Default, Scroll,  Destroy,           Mouse};

// "DEVICEDLG": NUM functions (1-9), each key "0" ... NUM-1 a function code.
// A missing key (read as -1) or a number that is no code leaves the table
// as the model library gave it.
void ApplyDeviceFunctionIni(PrinterContext* pContext, const wchar_t* pszIniPath)
{
    static const wchar_t s_szSection[] = L"DEVICEDLG";
    const int kIniFunctionsMax = 9;
    int cFunctions = int(GetPrivateProfileIntW(s_szSection, L"NUM", UINT(-1), pszIniPath));
    if (cFunctions < 1 || cFunctions > kIniFunctionsMax)
        return;
    WORD awCodes[kIniFunctionsMax];
    for (int i = 0; i < cFunctions; ++i) {
        wchar_t szKey[4];
        _snwprintf(szKey, 4, L"%d", i);
        szKey[3] = 0;
        int iCode = int(GetPrivateProfileIntW(s_szSection, szKey, UINT(-1), pszIniPath));
        if (iCode < 0 || iCode > 0xFFFF)
            return;
        awCodes[i] = WORD(iCode);
    }
    AdvancedPageState* pPage = &pContext->pages.advanced;
    std::memset(pPage->awDeviceFunctions, 0, sizeof(pPage->awDeviceFunctions));
    std::memcpy(pPage->awDeviceFunctions, awCodes, size_t(cFunctions) * sizeof(WORD));
    pPage->wDeviceFunctionCount = WORD(cFunctions);
}

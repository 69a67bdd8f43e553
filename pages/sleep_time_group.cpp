// The Sleep Time group of the Device Options panel: the mode radios
// (Auto, Printer Default, Off, Manual) and the minutes edit with its spin
// control, within the limits the description gives. "Off" is offered by
// a service bit (and always on model code 2) and is switched by the
// panel's hidden gesture.
#include "pages/device_option_groups.h"

#include "controls/controls.h"
#include "pages/advanced_panels.h"
#include "pages/page_controls.h"
#include "ppd/lookups.h"
#include "res/dialog_ids.h"
#include "res/resource.h"

#include <cstring>

namespace {

// Sleep minutes when the description's limits cannot be read at all.
const int16_t kSleepFallback = 1;
// A sleep-time entry this long or longer is not read.
const size_t kSleepListMax = 29;

void MoveItemTo(HWND hPage, int id, int x, int y)
{
    SetWindowPos(GetDlgItem(hPage, id), nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int SleepDigits(int iMax)
{
    if (iMax < 10)
        return 1;
    if (iMax < 100)
        return 2;
    if (iMax >= 1000 && iMax <= 9999)
        return 4;
    return 3;
}

// While "Off" is hidden, "Auto" and "Printer Default" move down one row
// each so that the choices close up above "Manual".
void LayOutSleepRadios(HWND hPage, PrinterContext* pContext)
{
    AdvancedPageState* pPage = PageOf(pContext);
    BOOL bOff = SleepOffOffered(&pContext->jobSettings.priv);
    RECT rcAuto = ItemRect(hPage, IDC_SLEEP_AUTO);
    RECT rcDefault = ItemRect(hPage, IDC_SLEEP_PRINTER_DEFAULT);
    if (!bOff && !pPage->bSleepRadiosMoved) {
        RECT rcOff = ItemRect(hPage, IDC_SLEEP_OFF);
        MoveItemTo(hPage, IDC_SLEEP_AUTO, rcDefault.left, rcDefault.top);
        MoveItemTo(hPage, IDC_SLEEP_PRINTER_DEFAULT, rcOff.left, rcOff.top);
        pPage->bSleepRadiosMoved = TRUE;
    } else if (bOff && pPage->bSleepRadiosMoved) {
        int dyRow = rcDefault.top - rcAuto.top;
        MoveItemTo(hPage, IDC_SLEEP_PRINTER_DEFAULT, rcAuto.left, rcAuto.top);
        MoveItemTo(hPage, IDC_SLEEP_AUTO, rcAuto.left, rcAuto.top - dyRow);
        pPage->bSleepRadiosMoved = FALSE;
    }
}

void ShowSleepMinutes(HWND hPage, PrinterContext* pContext)
{
    SetDlgItemInt(hPage, IDC_SLEEP_MINUTES, UINT(int(pContext->jobSettings.priv.sSleepTime)), TRUE);
}

// The minutes in the edit: digits only; FALSE for an empty or other text.
BOOL ReadSleepMinutes(HWND hEdit, long* plValue)
{
    wchar_t szText[16] = L"";
    GetWindowTextW(hEdit, szText, 16);
    long lValue = 0;
    int cDigits = 0;
    for (const wchar_t* p = szText; *p >= L'0' && *p <= L'9' && cDigits < 6; ++p, ++cDigits)
        lValue = lValue * 10 + (*p - L'0');
    *plValue = lValue;
    return cDigits > 0 && !szText[cDigits];
}

void StoreSleepMinutes(HWND hPage, PrinterContext* pContext, long lValue)
{
    pContext->jobSettings.priv.sSleepTime = int16_t(lValue);
    SendDlgItemMessageW(hPage, IDC_SLEEP_SPIN, SPM_SETPOS, WPARAM(lValue), 0);
    Changed(hPage);
}

// The typed minutes once the field is left or the page applied: a number
// is clamped into the range (and written back), anything else is refused
// with the box and the stored value shown again.
void CheckSleepMinutes(HWND hPage, PrinterContext* pContext, BOOL bRefocus)
{
    HWND hEdit = Item(hPage, IDC_SLEEP_MINUTES);
    if (!hEdit || !SendMessageW(hEdit, EM_GETMODIFY, 0, 0))
        return;
    const AdvancedPageState* pPage = PageOf(pContext);
    long lValue = 0;
    if (!ReadSleepMinutes(hEdit, &lValue)) {
        ShowSleepMinutes(hPage, pContext);
        PageMessageBox(hPage, pContext, IDS_VALUE_OUT_OF_RANGE, IDS_ERROR_TITLE, MB_OK | MB_ICONERROR);
        if (bRefocus)
            SetFocus(hEdit);
        return;
    }
    long lClamped = lValue < pPage->sSleepMin ? pPage->sSleepMin : lValue > pPage->sSleepMax ? pPage->sSleepMax
                                                                                             : lValue;
    StoreSleepMinutes(hPage, pContext, lClamped);
    ShowSleepMinutes(hPage, pContext);
}

}  // namespace

// The description's sleep-time entry: minimum, maximum, default, separated
// by commas or blanks. A value beyond the end of the list reads as the
// last one; a single value, an entry of 30 characters or more, or none at
// all reads as 1 for all three. Damaged numbers are repaired: each is kept
// within 0..9999, and the maximum is at least the minimum.
void ReadSleepLimits(const PrinterDescription* pDesc, AdvancedPageState* pPage)
{
    const char* pszList = pDesc ? BpdStr(pDesc, pDesc->pSleepMode) : nullptr;
    long alValues[3] = {kSleepFallback, kSleepFallback, kSleepFallback};
    if (pszList && std::strlen(pszList) <= kSleepListMax) {
        long alRead[3];
        int cRead = 0;
        for (const char* p = pszList; *p && cRead < 3;) {
            while (*p == ',' || *p == ' ' || *p == '\t')
                ++p;
            if (!*p)
                break;
            long lValue = kSleepFallback;
            if (!ParseLeadingInt(p, &lValue))
                lValue = kSleepFallback;
            alRead[cRead++] = lValue;
            while (*p && *p != ',' && *p != ' ' && *p != '\t')
                ++p;
        }
        if (cRead >= 2) {
            for (int i = 0; i < 3; ++i)
                alValues[i] = alRead[i < cRead ? i : cRead - 1];
        }
    }
    for (long& lValue : alValues)
        lValue = lValue < 0 ? 0 : lValue > 9999 ? 9999 : lValue;
    if (alValues[1] < alValues[0])
        alValues[1] = alValues[0];
    pPage->sSleepMin = int16_t(alValues[0]);
    pPage->sSleepMax = int16_t(alValues[1]);
    pPage->sSleepDefault = int16_t(alValues[2]);
}

// "Off" is offered when the service bit allows it, and always on model 2.
BOOL SleepOffOffered(const PrivateJobSettings* pPriv)
{
    return (pPriv->wSpecialBits & SPECIAL_SLEEP_OFF) || pPriv->bModelCode == 2;
}

void SleepGroupInit(HWND hPage, PrinterContext* pContext)
{
    AdvancedPageState* pPage = PageOf(pContext);
    PrivateJobSettings* pPriv = &pContext->jobSettings.priv;
    ReadSleepLimits(pContext->pDescription, pPage);
    SendDlgItemMessageW(hPage, IDC_SLEEP_SPIN, SPM_SETRANGE, 0, MAKELPARAM(pPage->sSleepMin, pPage->sSleepMax));
    SendDlgItemMessageW(hPage, IDC_SLEEP_MINUTES, EM_LIMITTEXT, WPARAM(SleepDigits(pPage->sSleepMax)), 0);
    SendDlgItemMessageW(hPage, IDC_SLEEP_SPIN, SPM_SETPOS, WPARAM(pPriv->sSleepTime), 0);
    ShowSleepMinutes(hPage, pContext);
    if (pPriv->sSleepMode >= 0 && pPriv->sSleepMode <= 3)
        CheckRadioRange(hPage, IDC_SLEEP_AUTO, IDC_SLEEP_MANUAL, IDC_SLEEP_AUTO + pPriv->sSleepMode);
    LayOutSleepRadios(hPage, pContext);
}

// While the user types, a number within the range is taken at once; any
// other text (an empty field, "1" on the way to "15" below a minimum of 5)
// waits until the field is left.
void OnSleepMinutes(HWND hPage, PrinterContext* pContext, UINT uNotify)
{
    if (uNotify == EN_KILLFOCUS) {
        CheckSleepMinutes(hPage, pContext, FALSE);
        return;
    }
    if (uNotify != EN_CHANGE)
        return;
    HWND hEdit = Item(hPage, IDC_SLEEP_MINUTES);
    // Text the panel wrote itself, or the edit getting the focus.
    if (!SendMessageW(hEdit, EM_GETMODIFY, 0, 0)) {
        if (GetFocus() == hEdit)
            SendMessageW(hEdit, EM_SETSEL, 0, -1);
        return;
    }
    const AdvancedPageState* pPage = PageOf(pContext);
    long lValue = 0;
    if (ReadSleepMinutes(hEdit, &lValue) && lValue >= pPage->sSleepMin && lValue <= pPage->sSleepMax)
        StoreSleepMinutes(hPage, pContext, lValue);
}

void OnSleepSpin(HWND hPage, PrinterContext* pContext, WPARAM wParam)
{
    // Only the steps name their spin control; a position-changed notice
    // answers the panel's own SPM_SETPOS.
    if (LOWORD(wParam) != SPN_STEPUPPER && LOWORD(wParam) != SPN_STEPLOWER)
        return;
    const AdvancedPageState* pPage = PageOf(pContext);
    int iPos = int16_t(HIWORD(wParam));
    iPos = iPos < pPage->sSleepMin ? pPage->sSleepMin : iPos > pPage->sSleepMax ? pPage->sSleepMax : iPos;
    PrivateJobSettings* pPriv = &pContext->jobSettings.priv;
    if (iPos == pPriv->sSleepTime)
        return;
    pPriv->sSleepTime = int16_t(iPos);
    ShowSleepMinutes(hPage, pContext);
    SetFocus(Item(hPage, IDC_SLEEP_MINUTES));
    Changed(hPage);
}

// Ctrl+Alt+J on the sleep group: "Off" is offered or withdrawn.
void ToggleSleepOff(HWND hPage, PrinterContext* pContext)
{
    PrivateJobSettings* pPriv = &pContext->jobSettings.priv;
    pPriv->wSpecialBits ^= SPECIAL_SLEEP_OFF;
    LayOutSleepRadios(hPage, pContext);
    BOOL bOff = SleepOffOffered(pPriv);
    SetRangeShown(hPage, IDC_SLEEP_OFF, IDC_SLEEP_OFF, bOff);
    if (!bOff && pPriv->sSleepMode == 2) {
        pPriv->sSleepMode = 1;
        CheckRadioRange(hPage, IDC_SLEEP_AUTO, IDC_SLEEP_MANUAL, IDC_SLEEP_PRINTER_DEFAULT);
    }
    SetChecked(hPage, IDC_SPECIAL_FIRST, (pPriv->wSpecialBits & SPECIAL_SLEEP_OFF) != 0);
    GroupRules(hPage, pContext);
    Changed(hPage);
}

void ApplySleepMinutes(HWND hPage, PrinterContext* pContext)
{
    CheckSleepMinutes(hPage, pContext, FALSE);
}

// The spin control: two arrow halves beside an edit box. It keeps a 16-bit
// range and position and reports every step to its associate window as a
// scroll message; holding a half down repeats the step from window timers.
#include "controls/control_common.h"

#include <windowsx.h>

namespace {

// Bits of SpinState.wState.
const WORD SPST_DISABLED = 0x0001;
const WORD SPST_HIDDEN   = 0x0002;
const WORD SPST_OUTSIDE  = 0x0004;  // the mouse left the pressed half
const WORD SPST_UPPER    = 0x0008;  // upper/left half pressed
const WORD SPST_LOWER    = 0x0010;  // lower/right half pressed
// At most one of the two half bits is set at a time: OnButtonDown clears both before setting one,
// and EndPress tells the halves apart by comparing the pressed bits with SPST_UPPER.
const WORD SPST_PRESSED  = SPST_UPPER | SPST_LOWER;

// Auto-repeat: the first repeat after 400 ms, then every 50 ms.
const UINT_PTR ID_DELAY_TIMER = 500;
const UINT DELAY_MS = 400;
// The delay timer fires once and OnTimer replaces it with this repeat timer. WM_TIMER messages
// with any other id go on to DefWindowProcW.
const UINT_PTR ID_REPEAT_TIMER = 501;
const UINT REPEAT_MS = 50;

// One block per window. It is created in WM_NCCREATE, found again through SpinOf and freed in
// WM_NCDESTROY. The range and position are signed 16-bit values, even though SPM_SETRANGE takes
// them as unsigned words.
struct SpinState {
    HWND hAssociate;
    DWORD dwStyle;
    SHORT sMinimum;
    SHORT sMaximum;
    SHORT sPosition;
    WORD wState;
    COLORREF acrColors[COLORSLOT_COUNT];
};
#ifndef _WIN64
CHECK_SIZE(SpinState, 36);
#endif

// Null for messages that arrive before WM_NCCREATE has made the state or after WM_NCDESTROY has
// freed it; the window procedure hands those to DefWindowProcW.
SpinState* SpinOf(HWND hWnd)
{
    return (SpinState*)ControlState(hWnd);
}

bool IsVertical(const SpinState* pSpin)
{
    return (pSpin->dwStyle & SPS_VERTICAL) != 0;
}

UINT ScrollMessage(const SpinState* pSpin)
{
    return IsVertical(pSpin) ? WM_VSCROLL : WM_HSCROLL;
}

void NotifyPosition(const SpinState* pSpin)
{
    // This report has a different layout from Step's: the low word of wParam is SPN_POSCHANGED and
    // lParam carries the position, sign-extended, rather than the control's handle.
    SendMessageW(pSpin->hAssociate, ScrollMessage(pSpin), SPN_POSCHANGED, (LPARAM)pSpin->sPosition);
}

// The rectangle in which the mouse counts as inside a pressed half: the
// client rectangle cut at the middle; the upper/left half ends one pixel past
// the middle, matching the press test (y <= height / 2).
RECT HitRect(HWND hWnd, const SpinState* pSpin, bool bUpper)
{
    // Example: a client height of 20 gives a middle of 10. The upper rectangle then reaches y = 10
    // (PtInRect leaves out the bottom edge), while the lower one starts at 10, so row 10 lies in
    // both halves.
    RECT rc;
    GetClientRect(hWnd, &rc);
    if (IsVertical(pSpin)) {
        int yMiddle = rc.bottom / 2;
        if (bUpper)
            rc.bottom = yMiddle + 1;
        else
            rc.top = yMiddle;
    } else {
        int xMiddle = rc.right / 2;
        if (bUpper)
            rc.right = xMiddle + 1;
        else
            rc.left = xMiddle;
    }
    return rc;
}

// The area one half paints: inside the outline, beside the middle line.
RECT FaceRect(HWND hWnd, const SpinState* pSpin, bool bUpper)
{
    // Example: a height of 20 becomes rows 1..18 after the inset, and the middle is (19 + 1) / 2 =
    // 10. The upper face is rows 1..9 and the lower face rows 11..18, which leaves row 10 for the
    // middle line that PaintSpin draws at rc.bottom / 2.
    RECT rc;
    GetClientRect(hWnd, &rc);
    InflateRect(&rc, -1, -1);
    if (IsVertical(pSpin)) {
        int yMiddle = (rc.bottom + 1) / 2;
        if (bUpper)
            rc.bottom = yMiddle;
        else
            rc.top = yMiddle + 1;
    } else {
        int xMiddle = (rc.right + 1) / 2;
        if (bUpper)
            rc.right = xMiddle;
        else
            rc.left = xMiddle + 1;
    }
    return rc;
}

void RepaintHalf(HWND hWnd, const SpinState* pSpin, bool bUpper)
{
    // The invalidated area is the whole half, not just its face. UpdateWindow paints it at once,
    // so the new look shows before the synchronous scroll message that Step sends next.
    RECT rc = HitRect(hWnd, pSpin, bUpper);
    InvalidateRect(hWnd, &rc, FALSE);
    UpdateWindow(hWnd);
}

// One step of the half: the lower/right half counts up, the upper/left half
// down, SPS_INVERT swaps them. At the limit the position stays; the step is
// still reported unless SPS_QUIETLIMIT is set.
void Step(HWND hWnd, SpinState* pSpin, bool bUpper)
{
    bool bUp = !bUpper;
    if (pSpin->dwStyle & SPS_INVERT)
        bUp = !bUp;
    // Example: with a range of 0..9 and position 9, the lower half is at its limit. The position
    // stays at 9, and SPN_STEPLOWER is still sent with 9 unless SPS_QUIETLIMIT is set.
    bool bAtLimit = bUp ? pSpin->sPosition >= pSpin->sMaximum : pSpin->sPosition <= pSpin->sMinimum;
    if (bAtLimit) {
        if (pSpin->dwStyle & SPS_QUIETLIMIT)
            return;
    } else {
        pSpin->sPosition = (SHORT)(pSpin->sPosition + (bUp ? 1 : -1));
    }
    // The high word carries the new position and lParam is the spin window, so the associate can
    // tell which spin sent the step.
    WPARAM wParam = MAKEWPARAM(bUpper ? SPN_STEPUPPER : SPN_STEPLOWER, (WORD)pSpin->sPosition);
    SendMessageW(pSpin->hAssociate, ScrollMessage(pSpin), wParam, (LPARAM)hWnd);
}

void StopTimers(HWND hWnd)
{
    KillTimer(hWnd, ID_DELAY_TIMER);
    KillTimer(hWnd, ID_REPEAT_TIMER);
}

// Ends a press: timers, capture and the pressed look.
void EndPress(HWND hWnd, SpinState* pSpin, bool bRepaint)
{
    StopTimers(hWnd);
    // The pressed bits are read before they are cleared, so the right half can still be repainted.
    // They are also cleared before ReleaseCapture: the WM_CAPTURECHANGED that follows then finds
    // nothing pressed and does not end the press a second time.
    WORD wPressed = pSpin->wState & SPST_PRESSED;
    pSpin->wState &= (WORD)~(SPST_PRESSED | SPST_OUTSIDE);
    if (GetCapture() == hWnd)
        ReleaseCapture();
    if (bRepaint && wPressed)
        RepaintHalf(hWnd, pSpin, wPressed == SPST_UPPER);
}

void OnButtonDown(HWND hWnd, SpinState* pSpin, LPARAM lParam)
{
    RECT rc;
    GetClientRect(hWnd, &rc);
    // The same split as HitRect: the middle row or column belongs to the upper/left half.
    bool bUpper = IsVertical(pSpin) ? GET_Y_LPARAM(lParam) <= rc.bottom / 2
                                    : GET_X_LPARAM(lParam) <= rc.right / 2;
    // The disabled and hidden bits are kept; any earlier press state is replaced.
    pSpin->wState = (WORD)((pSpin->wState & ~(SPST_PRESSED | SPST_OUTSIDE)) |
                           (bUpper ? SPST_UPPER : SPST_LOWER));
    RepaintHalf(hWnd, pSpin, bUpper);
    // The first step happens on the press itself. The capture then routes moves and the button
    // release to this control even outside it, and the delay timer starts the auto-repeat. A
    // double click counts as one more press.
    Step(hWnd, pSpin, bUpper);
    SetCapture(hWnd);
    SetTimer(hWnd, ID_DELAY_TIMER, DELAY_MS, nullptr);
}

void OnMouseMove(HWND hWnd, SpinState* pSpin, LPARAM lParam)
{
    if (!(pSpin->wState & SPST_PRESSED))
        return;
    bool bUpper = (pSpin->wState & SPST_UPPER) != 0;
    RECT rc = HitRect(hWnd, pSpin, bUpper);
    POINT pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // Leaving the half only pauses stepping, because the timers keep running. Coming back in
    // resumes the repeat without a new delay.
    WORD wOutside = PtInRect(&rc, pt) ? 0 : SPST_OUTSIDE;
    if (wOutside != (pSpin->wState & SPST_OUTSIDE)) {
        pSpin->wState = (WORD)((pSpin->wState & ~SPST_OUTSIDE) | wOutside);
        // The half is repainted only when the inside/outside state changes, not on every move.
        RepaintHalf(hWnd, pSpin, bUpper);
    }
}

void OnTimer(HWND hWnd, SpinState* pSpin, UINT_PTR idTimer)
{
    // Both timers step: the delay timer gives the first repeat after 400 ms, and the repeat timer
    // gives every step after that.
    if (idTimer == ID_DELAY_TIMER) {
        KillTimer(hWnd, ID_DELAY_TIMER);
        SetTimer(hWnd, ID_REPEAT_TIMER, REPEAT_MS, nullptr);
    }
    WORD wState = pSpin->wState;
    if ((wState & SPST_PRESSED) && !(wState & SPST_OUTSIDE))
        Step(hWnd, pSpin, (wState & SPST_UPPER) != 0);
}

LRESULT OnCreate(HWND hWnd, SpinState* pSpin, const CREATESTRUCTW* pcs)
{
    // The parent at creation becomes the associate, which receives every scroll message and
    // notification.
    pSpin->hAssociate = pcs->hwndParent;
    DWORD dwStyle = (DWORD)pcs->style;
    // When both direction styles are given, vertical wins.
    if (dwStyle & SPS_VERTICAL)
        dwStyle &= ~(DWORD)SPS_HORIZONTAL;
    pSpin->dwStyle = dwStyle;
    if (dwStyle & SPS_TEXTRANGE) {
        ReadRangeText(hWnd, &pSpin->sMinimum, &pSpin->sMaximum, &pSpin->sPosition);
    } else {
        // Without SPS_TEXTRANGE the range is 0..9 and the position starts at 5.
        pSpin->sMinimum = 0;
        pSpin->sMaximum = 9;
        pSpin->sPosition = 5;
    }
    // A control created disabled never gets WM_ENABLE; it must still look
    // disabled.
    pSpin->wState = (dwStyle & WS_DISABLED) ? SPST_DISABLED : 0;
    // The colour slots start from their defaults; SPM_SETCOLOR can change them later.
    ResetColorSlots(pSpin->acrColors);
    return 0;
}

LRESULT SetRange(HWND hWnd, SpinState* pSpin, LPARAM lParam)
{
    WORD wMinimum = LOWORD(lParam);
    WORD wMaximum = HIWORD(lParam);
    // The halves are compared as unsigned words. A minimum of -1 (0xFFFF) is therefore refused
    // against any maximum, and equal bounds are refused too. A refused range returns -1 and leaves
    // the state untouched.
    if (wMinimum >= wMaximum)
        return -1;
    LPARAM lNotify = MAKELPARAM(LOWORD((UINT_PTR)hWnd), SPN_RANGECHANGED);
    // The notification goes out before the range changes, so an SPM_GETRANGE sent back while it is
    // handled still returns the old range.
    SendMessageW(pSpin->hAssociate, WM_COMMAND, (WPARAM)GetDlgCtrlID(hWnd), lNotify);
    DWORD dwOld = MAKELONG(pSpin->sMinimum, pSpin->sMaximum);
    pSpin->sMinimum = (SHORT)wMinimum;
    pSpin->sMaximum = (SHORT)wMaximum;
    // Only a position strictly inside the new range is kept.
    if (!(pSpin->sMinimum < pSpin->sPosition && pSpin->sPosition < pSpin->sMaximum)) {
        // Example: a new range of 0..10 with position 10 (or 0) moves the position to 5. The sum
        // is computed as int, so it cannot overflow 16 bits.
        pSpin->sPosition = (SHORT)((pSpin->sMinimum + pSpin->sMaximum) >> 1);
        NotifyPosition(pSpin);
    }
    // The old range is packed the way SPM_GETRANGE packs it: minimum in the low word, maximum in
    // the high word.
    return (LRESULT)dwOld;
}

LRESULT SetPosition(SpinState* pSpin, WPARAM wParam)
{
    // The whole argument is compared, so a value that only fits the range
    // after truncation to 16 bits is refused.
    INT_PTR nPosition = (INT_PTR)wParam;
    if (nPosition < pSpin->sMinimum || nPosition > pSpin->sMaximum)
        return -1;
    SHORT sOld = pSpin->sPosition;
    // Unlike SetRange, a position on either bound is accepted here, and the associate is told even
    // when the value has not changed.
    pSpin->sPosition = (SHORT)nPosition;
    NotifyPosition(pSpin);
    return (LRESULT)sOld;
}

LRESULT SetStyleBit(SpinState* pSpin, DWORD dwBit, WPARAM bSet)
{
    // Returns 1 or 0 for the old setting; the matching GET messages return the masked style bit
    // itself, which is nonzero when it is set.
    LRESULT lWasSet = (pSpin->dwStyle & dwBit) ? 1 : 0;
    if (bSet)
        pSpin->dwStyle |= dwBit;
    else
        pSpin->dwStyle &= ~dwBit;
    return lWasSet;
}

LRESULT OnSpinMessage(HWND hWnd, SpinState* pSpin, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    case SPM_GETASSOCIATE:  return (LRESULT)pSpin->hAssociate;
    case SPM_SETRANGE:      return SetRange(hWnd, pSpin, lParam);
    case SPM_GETRANGE:      return (LRESULT)(DWORD)MAKELONG(pSpin->sMinimum, pSpin->sMaximum);
    case SPM_SETPOS:        return SetPosition(pSpin, wParam);
    case SPM_GETPOS:        return (LRESULT)pSpin->sPosition;
    case SPM_SETQUIETLIMIT: return SetStyleBit(pSpin, SPS_QUIETLIMIT, wParam);
    case SPM_GETQUIETLIMIT: return (LRESULT)(pSpin->dwStyle & SPS_QUIETLIMIT);
    case SPM_SETINVERT:     return SetStyleBit(pSpin, SPS_INVERT, wParam);
    case SPM_GETINVERT:     return (LRESULT)(pSpin->dwStyle & SPS_INVERT);
    case SPM_SETCOLOR:      return SetColorSlot(hWnd, pSpin->acrColors, wParam, lParam);
    case SPM_GETCOLOR:      return GetColorSlot(pSpin->acrColors, wParam);
    // Any other message from WM_USER up gets 0 and never reaches DefWindowProcW.
    default:                return 0;
    }
}

// A small filled triangle, 7 pixels across and 4 deep, centred at (x, y),
// pointing up, down, left or right.
void DrawArrow(HDC hdc, int x, int y, bool bVertical, bool bUpper)
{
    POINT apt[3];
    if (bVertical) {
        // The vertical triangle covers rows y-2..y+1 and columns x-3..x+3. The horizontal one is
        // the same shape turned, pointing left for the upper half.
        int yTip = bUpper ? y - 2 : y + 1;
        int yBase = bUpper ? y + 1 : y - 2;
        apt[0] = {x, yTip};
        apt[1] = {x - 3, yBase};
        apt[2] = {x + 3, yBase};
    } else {
        int xTip = bUpper ? x - 2 : x + 1;
        int xBase = bUpper ? x + 1 : x - 2;
        apt[0] = {xTip, y};
        apt[1] = {xBase, y - 3};
        apt[2] = {xBase, y + 3};
    }
    Polygon(hdc, apt, 3);
}

void PaintHalf(HWND hWnd, const SpinState* pSpin, HDC hdc, const SlotPens* pPens, bool bUpper)
{
    RECT rc = FaceRect(hWnd, pSpin, bUpper);
    // A control too small to have a face for this half paints only its frame and middle line.
    if (rc.right <= rc.left || rc.bottom <= rc.top)
        return;
    WORD wMine = bUpper ? SPST_UPPER : SPST_LOWER;
    bool bPressed = (pSpin->wState & wMine) && !(pSpin->wState & SPST_OUTSIDE);
    // Pressed: shadow on the left and top edges only, for a sunken look. Raised: highlight on the
    // left and top, with a two-pixel shadow on the right and bottom.
    if (bPressed) {
        SelectObject(hdc, pPens->ahPen[COLORSLOT_SHADOW]);
        DrawLine(hdc, rc.left, rc.bottom - 1, rc.left, rc.top);
        DrawLine(hdc, rc.left, rc.top, rc.right, rc.top);
    } else {
        SelectObject(hdc, pPens->ahPen[COLORSLOT_HIGHLIGHT]);
        DrawLine(hdc, rc.left, rc.bottom - 1, rc.left, rc.top);
        DrawLine(hdc, rc.left, rc.top, rc.right - 1, rc.top);
        SelectObject(hdc, pPens->ahPen[COLORSLOT_SHADOW]);
        for (int i = 1; i <= 2; i++) {
            DrawLine(hdc, rc.right - i, rc.top + i - 1, rc.right - i, rc.bottom);
            DrawLine(hdc, rc.left + i - 1, rc.bottom - i, rc.right, rc.bottom - i);
        }
    }

    int x = (rc.left + rc.right) / 2;
    int y = (rc.top + rc.bottom) / 2;
    if (bPressed) {
        x++;
        y++;
    }
    bool bVertical = IsVertical(pSpin);
    if (pSpin->wState & SPST_DISABLED) {
        // Etched: a highlight outline one pixel down and right under a shadow outline.
        SelectObject(hdc, GetStockObject(NULL_BRUSH));
        SelectObject(hdc, pPens->ahPen[COLORSLOT_HIGHLIGHT]);
        DrawArrow(hdc, x + 1, y + 1, bVertical, bUpper);
        SelectObject(hdc, pPens->ahPen[COLORSLOT_SHADOW]);
        DrawArrow(hdc, x, y, bVertical, bUpper);
    } else {
        SelectObject(hdc, pPens->ahPen[COLORSLOT_DARK]);
        SelectObject(hdc, pPens->ahBrush[COLORSLOT_DARK]);
        DrawArrow(hdc, x, y, bVertical, bUpper);
    }
}

void PaintSpin(HWND hWnd, const SpinState* pSpin, HDC hdc)
{
    SlotPens pens = {};
    // The pens and brushes are made from the current colour slots on every paint. If they cannot
    // be made, nothing is painted.
    if (!CreateSlotPens(pSpin->acrColors, &pens))
        return;
    RECT rc;
    GetClientRect(hWnd, &rc);
    // RestoreDC puts the DC's original objects back before DeleteSlotPens, so no pen or brush is
    // deleted while it is still selected.
    int iSaved = SaveDC(hdc);

    SelectObject(hdc, pens.ahPen[COLORSLOT_FRAME]);
    SelectObject(hdc, pens.ahBrush[COLORSLOT_FACE]);
    // The rectangle fills the face and draws the outline, so WM_ERASEBKGND does not need to erase.
    Rectangle(hdc, 0, 0, rc.right, rc.bottom);
    if (IsVertical(pSpin))
        DrawLine(hdc, 0, rc.bottom / 2, rc.right, rc.bottom / 2);
    else
        DrawLine(hdc, rc.right / 2, 0, rc.right / 2, rc.bottom);

    PaintHalf(hWnd, pSpin, hdc, &pens, true);
    PaintHalf(hWnd, pSpin, hdc, &pens, false);

    RestoreDC(hdc, iSaved);
    DeleteSlotPens(&pens);
}

}  // namespace

LRESULT CALLBACK SpinControlProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == WM_NCCREATE) {
        // The state exists before DefWindowProcW handles WM_NCCREATE. If that call fails, the
        // state is freed and window creation fails.
        if (!CreateControlState(hWnd, sizeof(SpinState)))
            return FALSE;
        if (!DefWindowProcW(hWnd, uMsg, wParam, lParam)) {
            DestroyControlState(hWnd);
            return FALSE;
        }
        return TRUE;
    }
    SpinState* pSpin = SpinOf(hWnd);
    if (!pSpin)
        return DefWindowProcW(hWnd, uMsg, wParam, lParam);
    // Every message from WM_USER up is treated as a control message.
    if (uMsg >= WM_USER)
        return OnSpinMessage(hWnd, pSpin, uMsg, wParam, lParam);

    switch (uMsg) {
    case WM_CREATE:
        return OnCreate(hWnd, pSpin, (const CREATESTRUCTW*)lParam);
    case WM_NCDESTROY:
        // The timers are stopped before the state is freed; the break then lets DefWindowProcW
        // finish the destruction without touching pSpin again.
        StopTimers(hWnd);
        DestroyControlState(hWnd);
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        OnButtonDown(hWnd, pSpin, lParam);
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(hWnd, pSpin, lParam);
        return 0;
    case WM_LBUTTONUP:
        EndPress(hWnd, pSpin, true);
        return 0;
    case WM_CANCELMODE:
        EndPress(hWnd, pSpin, false);
        return 0;
    case WM_CAPTURECHANGED:
        // Losing the capture to another window ends the press, so the
        // auto-repeat cannot run on without the button held.
        if ((HWND)lParam != hWnd && (pSpin->wState & SPST_PRESSED))
            EndPress(hWnd, pSpin, true);
        return 0;
    case WM_TIMER:
        if (wParam != ID_DELAY_TIMER && wParam != ID_REPEAT_TIMER)
            break;
        OnTimer(hWnd, pSpin, wParam);
        return 0;
    case WM_ENABLE:
        if (wParam)
            pSpin->wState &= (WORD)~SPST_DISABLED;
        else
            pSpin->wState |= SPST_DISABLED;
        // The control is repainted at once, so the arrows switch between the etched and the filled
        // look.
        InvalidateRect(hWnd, nullptr, FALSE);
        UpdateWindow(hWnd);
        return 0;
    case WM_SHOWWINDOW:
        if (wParam)
            pSpin->wState &= (WORD)~SPST_HIDDEN;
        else
            pSpin->wState |= SPST_HIDDEN;
        // The hidden bit is only recorded here; DefWindowProcW still handles the message.
        break;
    case WM_ERASEBKGND:
        // Painting covers the whole control.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hWnd, &ps);
        if (hdc) {
            PaintSpin(hWnd, pSpin, hdc);
            EndPaint(hWnd, &ps);
        }
        return 0;
    }
    case WM_PRINTCLIENT:
        // Paints into the DC the caller supplies, without BeginPaint.
        PaintSpin(hWnd, pSpin, (HDC)wParam);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hWnd, uMsg, wParam, lParam);
}

/*
 * Shared machinery of the custom control classes. It keeps a zeroed state block per window, whose
 * handle sits in the window extra data: CreateControlState stores it at WM_NCCREATE, ControlState
 * reads it back, and DestroyControlState frees it at WM_NCDESTROY. Colour slots hold a COLORREF or
 * -1, and SlotColor resolves -1 to a default; CreateSlotPens turns the five resolved colours into
 * pens and brushes for one paint, which DeleteSlotPens frees. The "minimum,maximum,position"
 * creation text is parsed here too, and both classes are registered with the same attributes.
 */
#include "controls/control_common.h"

#include "core/build_config.h"

// LPTR asks for fixed, zeroed memory, so the returned HLOCAL can be used directly as the pointer
// to the block.
HLOCAL (WINAPI* g_pfnAllocControlState)(UINT uFlags, SIZE_T cbBytes) = LocalAlloc;

void* CreateControlState(HWND hWnd, size_t cbState)
{
    HLOCAL hState = g_pfnAllocControlState(LPTR, cbState);
    if (!hState)
        return nullptr;
    // Offset 0 is the single pointer-wide slot that CONTROL_WND_EXTRA reserves.
    SetWindowLongPtrW(hWnd, 0, (LONG_PTR)hState);
    return hState;
}

void* ControlState(HWND hWnd)
{
    return (void*)GetWindowLongPtrW(hWnd, 0);
}

void DestroyControlState(HWND hWnd)
{
    HLOCAL hState = (HLOCAL)GetWindowLongPtrW(hWnd, 0);
    if (hState) {
        // The slot is cleared before the free, so later messages see no state instead of freed
        // memory.
        SetWindowLongPtrW(hWnd, 0, 0);
        LocalFree(hState);
    }
}

// The highlight default is fixed white rather than a system colour. Slot 4, and any other index,
// falls back to COLOR_WINDOWFRAME; iSlot is not range-checked.
COLORREF SlotColor(const COLORREF* pacrSlots, int iSlot)
{
    if (pacrSlots[iSlot] != COLORSLOT_DEFAULT)
        return pacrSlots[iSlot];
    switch (iSlot) {
    case COLORSLOT_FACE:      return GetSysColor(COLOR_BTNFACE);
    case COLORSLOT_DARK:      return GetSysColor(COLOR_BTNTEXT);
    case COLORSLOT_SHADOW:    return GetSysColor(COLOR_BTNSHADOW);
    case COLORSLOT_HIGHLIGHT: return RGB(255, 255, 255);
    default:                  return GetSysColor(COLOR_WINDOWFRAME);
    }
}

void ResetColorSlots(COLORREF* pacrSlots)
{
    for (int i = 0; i < COLORSLOT_COUNT; i++)
        pacrSlots[i] = COLORSLOT_DEFAULT;
}

// A slot number of COLORSLOT_COUNT or more changes nothing and returns 0.
LRESULT SetColorSlot(HWND hWnd, COLORREF* pacrSlots, WPARAM wSlot, LPARAM lColor)
{
    if (wSlot >= COLORSLOT_COUNT)
        return 0;
    COLORREF crOld = pacrSlots[wSlot];
    pacrSlots[wSlot] = (COLORREF)lColor;
    InvalidateRect(hWnd, nullptr, TRUE);
    UpdateWindow(hWnd);
    // Going through LONG keeps a stored -1 as -1 in a 64-bit LRESULT, instead of 0xFFFFFFFF.
    return (LRESULT)(LONG)crOld;
}

LRESULT GetColorSlot(const COLORREF* pacrSlots, WPARAM wSlot)
{
    if (wSlot >= COLORSLOT_COUNT)
        return 0;
    return (LRESULT)(LONG)pacrSlots[wSlot];
}

namespace {

// One unsigned decimal number with optional leading blanks; values beyond
// 16 bits keep their low 16 bits, as a 16-bit field would.
const WCHAR* ParseNumber(const WCHAR* pch, WORD* pwValue)
{
    // Needs at least one digit. "70000" wraps to 70000 - 65536 = 4464.
    while (*pch == L' ' || *pch == L'\t')
        pch++;
    if (*pch < L'0' || *pch > L'9')
        return nullptr;
    WORD wValue = 0;
    for (; *pch >= L'0' && *pch <= L'9'; pch++)
        wValue = (WORD)(wValue * 10 + (*pch - L'0'));
    *pwValue = wValue;
    return pch;
}

}  // namespace

BOOL ParseRangeText(const WCHAR* pszText, SHORT* psMinimum, SHORT* psMaximum, SHORT* psPosition)
{
    WORD awValue[3];
    const WCHAR* pch = pszText;
    // A null text fails at once and gives the defaults.
    BOOL bParsed = pch != nullptr;
    for (int i = 0; bParsed && i < 3; i++) {
        // Each later number must follow a comma, with blanks allowed before it. Anything after the
        // third number is ignored.
        if (i > 0) {
            while (*pch == L' ' || *pch == L'\t')
                pch++;
            if (*pch != L',') {
                bParsed = FALSE;
                break;
            }
            pch++;
        }
        pch = ParseNumber(pch, &awValue[i]);
        bParsed = pch != nullptr;
    }
    if (!bParsed) {
        *psMinimum = 0;
        *psMaximum = 9;
        *psPosition = 5;
        return FALSE;
    }
    *psMinimum = (SHORT)awValue[0];
    *psMaximum = (SHORT)awValue[1];
    *psPosition = (SHORT)awValue[2];
    // "2,8,20" gives position (2 + 8) >> 1 = 5.
    if (*psPosition < *psMinimum || *psPosition > *psMaximum)
        *psPosition = (SHORT)((*psMinimum + *psMaximum) >> 1);
    return TRUE;
}

void ReadRangeText(HWND hWnd, SHORT* psMinimum, SHORT* psMaximum, SHORT* psPosition)
{
    WCHAR szText[64];
    // Longer texts are cut to 63 characters; an empty or unreadable text parses as empty and gives
    // 0, 9, 5.
    if (GetWindowTextW(hWnd, szText, 64) <= 0)
        szText[0] = 0;
    ParseRangeText(szText, psMinimum, psMaximum, psPosition);
}

BOOL CreateSlotPens(const COLORREF* pacrSlots, SlotPens* pPens)
{
    BOOL bOk = TRUE;
    for (int i = 0; i < COLORSLOT_COUNT; i++) {
        pPens->acr[i] = SlotColor(pacrSlots, i);
        pPens->ahPen[i] = CreatePen(PS_SOLID, 1, pPens->acr[i]);
        pPens->ahBrush[i] = CreateSolidBrush(pPens->acr[i]);
        if (!pPens->ahPen[i] || !pPens->ahBrush[i])
            bOk = FALSE;
    }
    // If any pen or brush cannot be created, every one already made is freed and none is handed
    // back.
    if (!bOk)
        DeleteSlotPens(pPens);
    return bOk;
}

void DeleteSlotPens(SlotPens* pPens)
{
    for (int i = 0; i < COLORSLOT_COUNT; i++) {
        if (pPens->ahPen[i])
            DeleteObject(pPens->ahPen[i]);
        if (pPens->ahBrush[i])
            DeleteObject(pPens->ahBrush[i]);
        // Nulling the handles makes a second DeleteSlotPens call harmless.
        pPens->ahPen[i] = nullptr;
        pPens->ahBrush[i] = nullptr;
    }
}

void DrawLine(HDC hdc, int x1, int y1, int x2, int y2)
{
    MoveToEx(hdc, x1, y1, nullptr);
    LineTo(hdc, x2, y2);
}

namespace {

ATOM RegisterControlClass(HINSTANCE hInstance, const char16_t* szClass, WNDPROC pfnWndProc)
{
    WNDCLASSW wc = {};
    wc.style = CONTROL_CLASS_STYLE;
    wc.lpfnWndProc = pfnWndProc;
    wc.cbWndExtra = CONTROL_WND_EXTRA;
    wc.hInstance = hInstance;
    wc.hCursor = LoadCursorW(nullptr, (LPCWSTR)IDC_ARROW);
    // The system-colour convention: colour index + 1 as the background brush.
    wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    wc.lpszClassName = PlatW(szClass);
    return RegisterClassW(&wc);
}

}  // namespace

ATOM RegisterSpinControlClass(HINSTANCE hInstance)
{
    return RegisterControlClass(hInstance, g_build.szSpinClass, SpinControlProc);
}

ATOM RegisterCaptionControlClass(HINSTANCE hInstance)
{
    return RegisterControlClass(hInstance, g_build.szCaptionClass, CaptionControlProc);
}

// The caption control: a panel with a sunken or raised frame and a
// word-wrapped text that its owner sets at run time (a help bar).
#include "controls/control_common.h"

namespace {

// State block of one caption window, allocated zeroed at WM_NCCREATE and reached through
// ControlState. hAssociate is the parent at creation, sBorderWidth the first number of the
// creation text, and szText the text given by WM_SETTEXT.
struct CaptionState {
    HWND hAssociate;
    DWORD dwStyle;
    SHORT sBorderWidth;
    SHORT sUnused1;  // second and third numbers of the window text: kept, not used
    SHORT sUnused2;
    WORD wState;
    COLORREF acrColors[COLORSLOT_COUNT];
    WCHAR szText[CAPTION_TEXT_CHARS];
};
#ifndef _WIN64
// On 32-bit builds the layout must total 548 bytes: 4 + 4 for the handle and style, 3 × 2 for the
// numbers, 2 for wState, 5 × 4 for the colours and 256 × 2 for the text.
CHECK_SIZE(CaptionState, 548);
#endif

// Text margins inside the text panel's frame.
const int TEXT_MARGIN_X = 5;
const int TEXT_MARGIN_TOP = 3;
const int TEXT_MARGIN_BOTTOM = 2;

// DefWindowProcW already stored the creation text at WM_NCCREATE, so ReadRangeText can read it
// here. A text "3,0,0" gives a three-pixel border, and a text that is not three numbers gives 0.
LRESULT OnCreate(HWND hWnd, CaptionState* pCaption, const CREATESTRUCTW* pcs)
{
    pCaption->hAssociate = pcs->hwndParent;
    DWORD dwStyle = (DWORD)pcs->style;
    // With both frame styles given, raised wins and the sunken bit is not kept.
    if (dwStyle & CPS_RAISED)
        dwStyle &= ~(DWORD)CPS_SUNKEN;
    pCaption->dwStyle = dwStyle;
    ReadRangeText(hWnd, &pCaption->sBorderWidth, &pCaption->sUnused1, &pCaption->sUnused2);
    pCaption->wState = 0;
    // Until SPM_SETCOLOR changes a slot, painting uses each slot's default colour.
    ResetColorSlots(pCaption->acrColors);
    return 0;
}

// Copies at most CAPTION_TEXT_CHARS - 1 = 255 characters and drops the rest; a null text empties
// the caption. Because TRUE is returned without calling DefWindowProcW, the window text keeps the
// creation numbers.
LRESULT OnSetText(HWND hWnd, CaptionState* pCaption, const WCHAR* pszText)
{
    int cch = 0;
    if (pszText) {
        while (cch < CAPTION_TEXT_CHARS - 1 && pszText[cch])
            cch++;
        CopyMemory(pCaption->szText, pszText, cch * sizeof(WCHAR));
    }
    // cch is at most 255 here, so the terminator always lands inside szText.
    pCaption->szText[cch] = 0;
    // The caption is repainted at once rather than at the next idle paint.
    InvalidateRect(hWnd, nullptr, TRUE);
    UpdateWindow(hWnd);
    return TRUE;
}

// Two lines deep, shadow on the top and left, highlight on the bottom and right.
void DrawSunkenFrame(HDC hdc, const SlotPens* pPens, RECT* prc)
{
    // Draws at most two rings, each one pixel further in, and stops early once the rectangle is
    // too small for another ring.
    for (int i = 0; i < 2 && prc->right - prc->left > 1 && prc->bottom - prc->top > 1; i++) {
        SelectObject(hdc, pPens->ahPen[COLORSLOT_SHADOW]);
        DrawLine(hdc, prc->left, prc->bottom - 1, prc->left, prc->top);
        DrawLine(hdc, prc->left, prc->top, prc->right, prc->top);
        SelectObject(hdc, pPens->ahPen[COLORSLOT_HIGHLIGHT]);
        DrawLine(hdc, prc->left + 1, prc->bottom - 1, prc->right, prc->bottom - 1);
        DrawLine(hdc, prc->right - 1, prc->bottom - 1, prc->right - 1, prc->top);
        InflateRect(prc, -1, -1);
    }
}

// Fills the client area, then insets it by the border width (a negative width counts as 0) and
// draws the sunken frame. The text is placed inside, and prc is left shrunk so the outline falls
// inside the frame.
void PaintTextPanel(HDC hdc, const CaptionState* pCaption, const SlotPens* pPens, RECT* prc)
{
    FillRect(hdc, prc, pPens->ahBrush[COLORSLOT_FACE]);
    int nBorder = pCaption->sBorderWidth > 0 ? pCaption->sBorderWidth : 0;
    InflateRect(prc, -nBorder, -nBorder);
    // Copied before DrawSunkenFrame shrinks prc, so the margins are measured from the frame's
    // outer edge. The left edge is 5 pixels in, which leaves 3 pixels clear of the 2-pixel frame.
    RECT rcText = *prc;
    DrawSunkenFrame(hdc, pPens, prc);
    if (!pCaption->szText[0])
        return;
    rcText.left += TEXT_MARGIN_X;
    rcText.right -= TEXT_MARGIN_X;
    rcText.top += TEXT_MARGIN_TOP;
    rcText.bottom -= TEXT_MARGIN_BOTTOM;
    // Margins larger than the panel leave no room, so no text is drawn.
    if (rcText.right <= rcText.left || rcText.bottom <= rcText.top)
        return;
    SetTextColor(hdc, pPens->acr[COLORSLOT_FRAME]);
    SetBkColor(hdc, pPens->acr[COLORSLOT_FACE]);
    SetBkMode(hdc, OPAQUE);
    // DT_NOPREFIX shows an ampersand as itself instead of underlining the next letter.
    DrawTextW(hdc, pCaption->szText, -1, &rcText, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
}

// The border width's number of nested rectangles; raised: dark on the right
// and bottom, highlight on the left and top; otherwise the other way round.
void PaintBorder(HDC hdc, const CaptionState* pCaption, const SlotPens* pPens, RECT* prc)
{
    // With CPS_FILL, the face is painted first and the rings start one pixel in.
    if (pCaption->dwStyle & CPS_FILL) {
        FillRect(hdc, prc, pPens->ahBrush[COLORSLOT_FACE]);
        InflateRect(prc, -1, -1);
    }
    bool bRaised = (pCaption->dwStyle & CPS_RAISED) != 0;
    HPEN hpenLight = pPens->ahPen[bRaised ? COLORSLOT_HIGHLIGHT : COLORSLOT_DARK];
    HPEN hpenDark = pPens->ahPen[bRaised ? COLORSLOT_DARK : COLORSLOT_HIGHLIGHT];
    // A zero or negative sBorderWidth draws no rings.
    for (int i = 0; i < pCaption->sBorderWidth; i++) {
        if (prc->right - prc->left < 2 || prc->bottom - prc->top < 2)
            break;
        SelectObject(hdc, hpenLight);
        DrawLine(hdc, prc->left, prc->bottom - 1, prc->left, prc->top);
        DrawLine(hdc, prc->left, prc->top, prc->right, prc->top);
        SelectObject(hdc, hpenDark);
        DrawLine(hdc, prc->left + 1, prc->bottom - 1, prc->right, prc->bottom - 1);
        DrawLine(hdc, prc->right - 1, prc->bottom - 1, prc->right - 1, prc->top);
        InflateRect(prc, -1, -1);
    }
}

// Pens and brushes are made for this paint only; if any cannot be made, nothing is painted.
void PaintCaption(HWND hWnd, const CaptionState* pCaption, HDC hdc)
{
    SlotPens pens = {};
    if (!CreateSlotPens(pCaption->acrColors, &pens))
        return;
    int iSaved = SaveDC(hdc);
    SelectObject(hdc, GetStockObject(DEFAULT_GUI_FONT));

    RECT rc;
    GetClientRect(hWnd, &rc);
    if (pCaption->dwStyle & CPS_TEXTPANEL)
        PaintTextPanel(hdc, pCaption, &pens, &rc);
    else
        PaintBorder(hdc, pCaption, &pens, &rc);
    // The outline goes around the rectangle left over after the panel or border, that is, inside
    // them.
    if ((pCaption->dwStyle & CPS_OUTLINE) && rc.right > rc.left && rc.bottom > rc.top)
        FrameRect(hdc, &rc, pens.ahBrush[COLORSLOT_FRAME]);

    // The DC is restored before the pens are deleted, so no pen being deleted is still selected
    // into it.
    RestoreDC(hdc, iSaved);
    DeleteSlotPens(&pens);
}

}  // namespace

// State is allocated at WM_NCCREATE, before any other handler runs. If DefWindowProcW then fails,
// the block is freed and the window is not created. With no state (before creation or after
// WM_NCDESTROY), messages go straight to DefWindowProcW.
LRESULT CALLBACK CaptionControlProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == WM_NCCREATE) {
        if (!CreateControlState(hWnd, sizeof(CaptionState)))
            return FALSE;
        if (!DefWindowProcW(hWnd, uMsg, wParam, lParam)) {
            DestroyControlState(hWnd);
            return FALSE;
        }
        return TRUE;
    }
    CaptionState* pCaption = (CaptionState*)ControlState(hWnd);
    if (!pCaption)
        return DefWindowProcW(hWnd, uMsg, wParam, lParam);

    switch (uMsg) {
    case WM_CREATE:
        return OnCreate(hWnd, pCaption, (const CREATESTRUCTW*)lParam);
    case WM_NCDESTROY:
        // Frees the block, then falls through so DefWindowProcW still sees the message.
        DestroyControlState(hWnd);
        break;
    case WM_SETTEXT:
        // The text lives in the state only; the window text keeps the
        // creation numbers.
        return OnSetText(hWnd, pCaption, (const WCHAR*)lParam);
    case SPM_SETCOLOR:
        return SetColorSlot(hWnd, pCaption->acrColors, wParam, lParam);
    case SPM_GETCOLOR:
        return GetColorSlot(pCaption->acrColors, wParam);
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hWnd, &ps);
        if (hdc) {
            PaintCaption(hWnd, pCaption, hdc);
            EndPaint(hWnd, &ps);
        }
        return 0;
    }
    // Paints into the DC given in wParam, without BeginPaint, so no update region is validated.
    case WM_PRINTCLIENT:
        PaintCaption(hWnd, pCaption, (HDC)wParam);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hWnd, uMsg, wParam, lParam);
}

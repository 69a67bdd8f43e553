// Pieces shared by the spin and caption control classes: the state block kept
// behind the window extra data, colour slots and the creation text.
#pragma once

#include "controls/controls.h"

// Allocator of the state blocks (LocalAlloc); a seam for the tests, which
// make it fail to check that the window creation fails with it.
extern HLOCAL (WINAPI* g_pfnAllocControlState)(UINT uFlags, SIZE_T cbBytes);

// Allocates the zeroed state block at WM_NCCREATE and stores its handle in
// the window extra data; null when the allocation fails.
void* CreateControlState(HWND hWnd, size_t cbState);
// The state block, or null before WM_NCCREATE and after WM_NCDESTROY.
void* ControlState(HWND hWnd);
// Frees the state block (WM_NCDESTROY) and clears the extra data.
void DestroyControlState(HWND hWnd);

// Colour of a slot: its stored value, or the slot's default for -1.
COLORREF SlotColor(const COLORREF* pacrSlots, int iSlot);
void ResetColorSlots(COLORREF* pacrSlots);
// SPM_SETCOLOR: stores the colour, repaints at once, returns the old value.
LRESULT SetColorSlot(HWND hWnd, COLORREF* pacrSlots, WPARAM wSlot, LPARAM lColor);
LRESULT GetColorSlot(const COLORREF* pacrSlots, WPARAM wSlot);

// Reads "minimum,maximum,position" from the window text. A text that does
// not hold three numbers gives 0, 9, 5; a position outside the range becomes
// the middle of the range.
void ReadRangeText(HWND hWnd, SHORT* psMinimum, SHORT* psMaximum, SHORT* psPosition);
// The same rule over a given text; exposed for the tests.
BOOL ParseRangeText(const WCHAR* pszText, SHORT* psMinimum, SHORT* psMaximum, SHORT* psPosition);

// The pens and brushes of the five colour slots for one paint pass.
struct SlotPens {
    HPEN ahPen[COLORSLOT_COUNT];
    HBRUSH ahBrush[COLORSLOT_COUNT];
    COLORREF acr[COLORSLOT_COUNT];
};
BOOL CreateSlotPens(const COLORREF* pacrSlots, SlotPens* pPens);
void DeleteSlotPens(SlotPens* pPens);

// One-pixel line from (x1, y1) up to, not including, (x2, y2).
void DrawLine(HDC hdc, int x1, int y1, int x2, int y2);

// The no-ops a panel's function table uses for events it ignores.
#include "pages/advanced_panels.h"

void NoPanelInit(HWND, PrinterContext*) {}
BOOL NoPanelCommand(HWND, PrinterContext*, int, UINT, HWND) { return FALSE; }
BOOL NoPanelScroll(HWND, PrinterContext*, HWND, WPARAM) { return FALSE; }
BOOL NoPanelMouse(HWND, PrinterContext*, UINT, POINT) { return FALSE; }

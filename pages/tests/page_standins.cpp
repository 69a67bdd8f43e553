// Stand-ins for the pages' pieces that other work brings (the pictures'
// owner draw and the About box), so that the page's tests link on their own.
#include "pages/pages.h"

BOOL DrawPageItem(HWND, const DRAWITEMSTRUCT*, PrinterContext*)
{
    return FALSE;
}

void ShowAboutBox(HWND, PrinterContext*) {}

// Stand-in for the owner-drawn pictures until page_draw.cpp joins
// drvpages: nothing is drawn.
#include "pages/pages.h"

BOOL DrawPageItem(HWND, const DRAWITEMSTRUCT*, PrinterContext*)
{
    return FALSE;
}

// Groups of the Device Options panel that are not built yet: their
// controls stay hidden behind the panel's group switch and nothing they
// would edit changes. Each moves to its own file when it is built.
#include "dialogs/stamp_dialog.h"
#include "pages/advanced_panels.h"
#include "pages/secure_print_group.h"

void SecureGroupInit(HWND, PrinterContext*) {}
void SecureGroupRules(HWND, PrinterContext*) {}
BOOL SecureGroupCommand(HWND, PrinterContext*, int, UINT, HWND)
{
    return FALSE;
}
void SecureGroupDefault(HWND, PrinterContext*) {}
BOOL SecureGroupMouse(HWND, PrinterContext*, UINT, POINT)
{
    return FALSE;
}

INT_PTR RunStampDialog(HWND, PrinterContext*)
{
    return IDCANCEL;
}
void PrepareStampNames(PrinterContext*) {}

// The Secure Print group of the Device Options panel: the check box 364, the
// information mark 380, the user and job name edits 368 and 371, "Use
// System Default Name" 369 and the masked PIN 374. The panel owns the list
// and which group is shown; it hands the group these events while the group
// is the one shown (init, Default and the names check also when it is not).
#pragma once

#ifdef _WIN32
#include "core/printer_context.h"

// Values into the group's controls (part of the panel's initialisation).
void SecureGroupInit(HWND hPage, PrinterContext* pContext);
// Enable and show states of the group's controls.
void SecureGroupRules(HWND hPage, PrinterContext* pContext);
// WM_COMMAND of one of the group's controls: TRUE when it was the group's.
BOOL SecureGroupCommand(HWND hPage, PrinterContext* pContext, int idControl, UINT uNotify, HWND hControl);
// The panel's Default: names, PIN and flags reset and shown.
void SecureGroupDefault(HWND hPage, PrinterContext* pContext);
// Mouse over the page while the group is shown (the information mark is a
// disabled control): TRUE when the group took it.
BOOL SecureGroupMouse(HWND hPage, PrinterContext* pContext, UINT uMsg, POINT ptPage);
// The page holds the pointer only while it rests on the information mark:
// it lets it go whenever the group is hidden, another panel or group is
// shown, or the page is left.
void SecureGroupLetPointerGo(HWND hPage);
#endif  // _WIN32

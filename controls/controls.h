// Custom control classes of the driver's dialog templates: the spin control,
// the caption panel, and the subclass procedures that tell a dialog which
// control the user is pointing at. Windows builds only.
#pragma once

#include "core/types.h"

#ifdef _WIN32

// Spin control window styles.
#define SPS_VERTICAL    0x0001
#define SPS_HORIZONTAL  0x0002  // cleared when SPS_VERTICAL is also given
#define SPS_QUIETLIMIT  0x0004  // no step notification when a step hits the limit
#define SPS_TEXTRANGE   0x0008  // window text "minimum,maximum,position"
#define SPS_INVERT      0x0010  // upper/left half steps up instead of down

// Spin control messages.
#define SPM_GETASSOCIATE   (WM_USER + 2)
#define SPM_SETRANGE       (WM_USER + 3)   // lParam: MAKELPARAM(minimum, maximum)
#define SPM_GETRANGE       (WM_USER + 4)
#define SPM_SETPOS         (WM_USER + 5)   // wParam: position
#define SPM_GETPOS         (WM_USER + 6)
#define SPM_SETQUIETLIMIT  (WM_USER + 7)
#define SPM_GETQUIETLIMIT  (WM_USER + 8)
#define SPM_SETINVERT      (WM_USER + 9)
#define SPM_GETINVERT      (WM_USER + 10)
#define SPM_SETCOLOR       (WM_USER + 11)  // wParam: slot, lParam: COLORREF or -1
#define SPM_GETCOLOR       (WM_USER + 12)  // wParam: slot

// Notifications to the associate window.
// Range changed: WM_COMMAND, wParam = control id,
// lParam = MAKELPARAM(LOWORD(control window), SPN_RANGECHANGED).
#define SPN_RANGECHANGED   3
// Position set: WM_VSCROLL (vertical) or WM_HSCROLL, wParam = SPN_POSCHANGED,
// lParam = the new position.
#define SPN_POSCHANGED     5
// Step: the same scroll message, wParam = MAKEWPARAM(code, position),
// lParam = control window; code by the half that was pressed.
#define SPN_STEPUPPER      0   // upper or left half
#define SPN_STEPLOWER      1   // lower or right half

// Caption control window styles.
#define CPS_RAISED     0x0001
#define CPS_SUNKEN     0x0002  // cleared when CPS_RAISED is also given
#define CPS_OUTLINE    0x0004
#define CPS_TEXTPANEL  0x0008
#define CPS_FILL       0x0010

// Colour slots of both classes (SPM_SETCOLOR / SPM_GETCOLOR; the caption
// control answers the same two messages). -1 selects the default colour.
#define COLORSLOT_FACE       0  // COLOR_BTNFACE
#define COLORSLOT_DARK       1  // COLOR_BTNTEXT: arrows, dark border lines
#define COLORSLOT_SHADOW     2  // COLOR_BTNSHADOW
#define COLORSLOT_HIGHLIGHT  3  // white
#define COLORSLOT_FRAME      4  // COLOR_WINDOWFRAME: outline, caption text
#define COLORSLOT_COUNT      5
#define COLORSLOT_DEFAULT    ((COLORREF)-1)

// Caption control text capacity, terminator included.
#define CAPTION_TEXT_CHARS   256

// Subclass notification: WM_COMMAND to the control's parent with
// wParam = CMD_CONTROLPOINTED and lParam = the control, whenever the control
// gets the focus or is hit-tested by the mouse.
#define CMD_CONTROLPOINTED   91

// Class registration values shared by the module entry and the tests.
#define CONTROL_CLASS_STYLE  (CS_GLOBALCLASS | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW)
// The window extra data holds the state block's handle; one pointer wide so
// that it also fits on 64-bit Windows (4 bytes on 32-bit Windows).
#define CONTROL_WND_EXTRA    ((int)sizeof(LONG_PTR))

// Number and order of the subclassable classes: "Button", "ComboBox",
// "Edit", "ListBox", "ScrollBar", then the spin class.
#define SUBCLASS_COUNT       6

LRESULT CALLBACK SpinControlProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK CaptionControlProc(HWND, UINT, WPARAM, LPARAM);

// The subclass procedures, in the order of the subclassable classes.
extern const WNDPROC g_apfnSubclassTable[6];

// Window procedures of the subclassable classes, in the same order, as
// RecordClassProcedures found them; null for a class that was not
// registered. The subclass procedures pass every message on to these.
extern WNDPROC g_apfnClassProcs[SUBCLASS_COUNT];
// Records the class procedures; the module entry calls it at process attach,
// after registering the spin class.
void RecordClassProcedures();

// Registers the spin / caption class under g_build's name with the driver's
// class attributes; returns the atom, 0 on failure.
ATOM RegisterSpinControlClass(HINSTANCE hInstance);
ATOM RegisterCaptionControlClass(HINSTANCE hInstance);

// The class names of the subclassable classes, in table order.
const char16_t* SubclassClassName(int iClass);

// Checks the button idCheck of a dialog and clears the others from idFirst
// to idLast, as CheckRadioButton does. Only the ids of the range are looked
// up: the platform's function may walk every child window of the dialog,
// and of each child, and a page holds hundreds.
void CheckRadioRange(HWND hDlg, int idFirst, int idLast, int idCheck);

// Gives every child window of hDlg whose class is subclassable the matching
// subclass procedure. The class window procedures must have been recorded
// (RecordClassProcedures). Returns the number of windows subclassed.
int SubclassChildControls(HWND hDlg);

// One window given a procedure of its own (a page's edit or button) keeps
// the procedure it had in a property of that window, so that every window,
// of every sheet open in the process, passes its messages on to its own.
// SubclassWindowKeeping: FALSE when the window already has one kept (nothing
// changes) or the property cannot be set. CallKeptWindowProc: the kept
// procedure, or DefWindowProcW when there is none. RestoreKeptWindowProc puts
// the kept procedure back and forgets it (call it at WM_NCDESTROY at the
// latest).
BOOL SubclassWindowKeeping(HWND hWnd, WNDPROC pfnNew);
LRESULT CallKeptWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
void RestoreKeptWindowProc(HWND hWnd);

#endif  // _WIN32

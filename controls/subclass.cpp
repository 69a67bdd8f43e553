// Subclass procedures that tell a dialog which control the user is pointing
// at: the control's parent gets command CMD_CONTROLPOINTED whenever the
// control gets the focus or is hit-tested by the mouse.
#include "controls/controls.h"

#include "core/build_config.h"

// Class window procedures recorded per SubclassIndex slot. A null entry makes PassOn fall back to
// DefWindowProcW and makes SubclassOneChild leave controls of that class alone.
// RecordClassProcedures fills the array; the test suite fills it with its own loop.
WNDPROC g_apfnClassProcs[SUBCLASS_COUNT];

namespace {

// This slot order is shared by g_apfnClassProcs, g_apfnSubclassTable, s_aszSystemClasses and
// SubclassClassName. SC_SPIN comes last, so its value is also the number of system class names.
enum SubclassIndex { SC_BUTTON, SC_COMBOBOX, SC_EDIT, SC_LISTBOX, SC_SCROLLBAR, SC_SPIN };

// Tells the parent about focus gain and hit-tests before the control's class procedure sees the
// message, then returns that procedure's result unchanged. The hit-test test relies on the result
// being the same as calling the class procedure directly.
LRESULT PassOn(int iClass, HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // SendMessageW is synchronous, so the parent's WM_COMMAND handling ends before the control
    // processes the focus or hit-test message.
    if (uMsg == WM_SETFOCUS || uMsg == WM_NCHITTEST)
        SendMessageW(GetParent(hWnd), WM_COMMAND, CMD_CONTROLPOINTED, (LPARAM)hWnd);
    // The class-wide procedure is used here, not a per-window saved one, so every subclassed
    // window of a class forwards to the same recorded procedure.
    WNDPROC pfnClass = g_apfnClassProcs[iClass];
    if (!pfnClass)
        return DefWindowProcW(hWnd, uMsg, wParam, lParam);
    return CallWindowProcW(pfnClass, hWnd, uMsg, wParam, lParam);
}

// A WNDPROC carries no slot index, so each class gets a one-line wrapper that binds its
// SubclassIndex before calling PassOn.
LRESULT CALLBACK ButtonSubclassProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return PassOn(SC_BUTTON, hWnd, uMsg, wParam, lParam);
}

LRESULT CALLBACK ComboBoxSubclassProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return PassOn(SC_COMBOBOX, hWnd, uMsg, wParam, lParam);
}

LRESULT CALLBACK EditSubclassProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return PassOn(SC_EDIT, hWnd, uMsg, wParam, lParam);
}

LRESULT CALLBACK ListBoxSubclassProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return PassOn(SC_LISTBOX, hWnd, uMsg, wParam, lParam);
}

LRESULT CALLBACK ScrollBarSubclassProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return PassOn(SC_SCROLLBAR, hWnd, uMsg, wParam, lParam);
}

LRESULT CALLBACK SpinSubclassProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return PassOn(SC_SPIN, hWnd, uMsg, wParam, lParam);
}

// Only the five system classes are listed. The spin class name comes from g_build at run time
// through SubclassClassName.
const char16_t* const s_aszSystemClasses[SC_SPIN] = {
    u"Button", u"ComboBox", u"Edit", u"ListBox", u"ScrollBar",
};

// Class names are read up to 49 characters.
const int CLASS_NAME_CHARS = 50;

// Callback for EnumChildWindows; lParam points to the caller's int counter. It returns TRUE in
// every case, so enumeration never stops early, and EnumChildWindows also visits children of
// children.
BOOL CALLBACK SubclassOneChild(HWND hChild, LPARAM lParam)
{
    WCHAR szClass[CLASS_NAME_CHARS];
    // If the class name cannot be read, the window is skipped and enumeration goes on.
    if (GetClassNameW(hChild, szClass, CLASS_NAME_CHARS) <= 0)
        return TRUE;
    // The first slot whose name matches case-insensitively decides; the break ends the search
    // after a match, whether or not the window was subclassed.
    for (int i = 0; i < SUBCLASS_COUNT; i++) {
        if (lstrcmpiW(szClass, PlatW(SubclassClassName(i))) != 0)
            continue;
        // Without the recorded class procedure the control could not work
        // any more; leave it alone.
        if (g_apfnClassProcs[i]) {
            // The window's previous procedure is not saved per window; PassOn later forwards to
            // the class procedure in g_apfnClassProcs instead.
            SetWindowLongPtrW(hChild, GWLP_WNDPROC, (LONG_PTR)g_apfnSubclassTable[i]);
            (*(int*)lParam)++;
        }
        break;
    }
    return TRUE;
}

}  // namespace

// Indexed by SubclassIndex, parallel to g_apfnClassProcs; SubclassOneChild installs entry i for a
// child whose class matches name i.
const WNDPROC g_apfnSubclassTable[6] = {
    ButtonSubclassProc, ComboBoxSubclassProc, EditSubclassProc,
    ListBoxSubclassProc, ScrollBarSubclassProc, SpinSubclassProc,
};

const char16_t* SubclassClassName(int iClass)
{
    if (iClass < 0 || iClass >= SUBCLASS_COUNT)
        return nullptr;
    // Example: SubclassClassName(2) gives u"Edit" from the table, while SubclassClassName(5) gives
    // the build's spin class name.
    return iClass == SC_SPIN ? g_build.szSpinClass : s_aszSystemClasses[iClass];
}

void RecordClassProcedures()
{
    for (int i = 0; i < SUBCLASS_COUNT; ++i) {
        WNDCLASSW wc;
        // A class that GetClassInfoW cannot find records null, so SubclassOneChild will not touch
        // controls of that class.
        g_apfnClassProcs[i] = GetClassInfoW(nullptr, PlatW(SubclassClassName(i)), &wc) ? wc.lpfnWndProc : nullptr;
    }
}

// Returns the number of windows actually subclassed. If RecordClassProcedures has not run, every
// slot is null and the result is 0.
int SubclassChildControls(HWND hDlg)
{
    int cSubclassed = 0;
    EnumChildWindows(hDlg, SubclassOneChild, (LPARAM)&cSubclassed);
    return cSubclassed;
}

namespace {
// Window property under which SubclassWindowKeeping stores the procedure it replaced, one per
// window.
const wchar_t kKeptProcProperty[] = L"DrvKeptWindowProc";
}  // namespace

// Keeps the replaced procedure per window in a property, so it works for any window procedure. It
// refuses null arguments and a window that already carries the property, so a second call cannot
// overwrite the kept procedure.
BOOL SubclassWindowKeeping(HWND hWnd, WNDPROC pfnNew)
{
    if (!hWnd || !pfnNew || GetPropW(hWnd, kKeptProcProperty))
        return FALSE;
    WNDPROC pfnOld = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hWnd, GWLP_WNDPROC));
    // The property is set before the procedure is swapped, so the new procedure can reach the old
    // one through CallKeptWindowProc from its first message.
    if (!pfnOld || !SetPropW(hWnd, kKeptProcProperty, reinterpret_cast<HANDLE>(pfnOld)))
        return FALSE;
    SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pfnNew));
    return TRUE;
}

// Forwards to the procedure kept by SubclassWindowKeeping; a window without the property gets
// DefWindowProcW.
LRESULT CallKeptWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    WNDPROC pfnOld = reinterpret_cast<WNDPROC>(GetPropW(hWnd, kKeptProcProperty));
    if (!pfnOld)
        return DefWindowProcW(hWnd, uMsg, wParam, lParam);
    return CallWindowProcW(pfnOld, hWnd, uMsg, wParam, lParam);
}

void RestoreKeptWindowProc(HWND hWnd)
{
    // RemovePropW both removes the property and returns its handle, so SubclassWindowKeeping can
    // be used on the window again. Without the property nothing changes.
    WNDPROC pfnOld = reinterpret_cast<WNDPROC>(RemovePropW(hWnd, kKeptProcProperty));
    if (pfnOld)
        SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pfnOld));
}

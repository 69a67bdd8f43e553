#include "controls/controls.h"

LRESULT CALLBACK SpinControlProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(hWnd, uMsg, wParam, lParam);
}

ATOM RegisterSpinControlClass(HINSTANCE hInstance) { return 0; }

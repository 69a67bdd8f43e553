#include "controls/controls.h"

LRESULT CALLBACK CaptionControlProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(hWnd, uMsg, wParam, lParam);
}

ATOM RegisterCaptionControlClass(HINSTANCE hInstance) { return 0; }

#include "controls/controls.h"

namespace {
LRESULT CALLBACK SubclassProcStub(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(hWnd, uMsg, wParam, lParam);
}
}  // namespace

const WNDPROC g_apfnSubclassTable[6] = {
    SubclassProcStub, SubclassProcStub, SubclassProcStub,
    SubclassProcStub, SubclassProcStub, SubclassProcStub,
};

const char16_t* SubclassClassName(int iClass) { return nullptr; }

int SubclassChildControls(HWND hDlg) { return 0; }

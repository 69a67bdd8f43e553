// Small helpers over a dialog's controls.
#include "controls/controls.h"

void CheckRadioRange(HWND hDlg, int idFirst, int idLast, int idCheck)
{
    for (int id = idFirst; id <= idLast; ++id)
        SendDlgItemMessageW(hDlg, id, BM_SETCHECK, id == idCheck ? BST_CHECKED : BST_UNCHECKED, 0);
}

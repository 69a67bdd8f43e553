// Small control helpers every page and panel uses: by control id on a dialog,
// combo boxes by their item data, the sheet's "changed" message. Private to
// pages/.
#pragma once

#ifdef _WIN32
#include "core/types.h"

HWND Item(HWND hDlg, int id);
// Enables or disables every control with an id from idFirst to idLast.
void Enable(HWND hDlg, int idFirst, int idLast, BOOL bEnable);
// Repaints one control (its background too).
void Redraw(HWND hDlg, int id);
// Tells the property sheet that the page holds a change (PSM_CHANGED).
void Changed(HWND hDlg);

// Adds an entry carrying lData; its index, or a negative CB_ERR/CB_ERRSPACE.
int ComboAdd(HWND hCombo, const wchar_t* pszText, LPARAM lData);
// The index of the first entry carrying lData, or -1.
int ComboFindData(HWND hCombo, LPARAM lData);
// Selects the entry carrying lData, else the first; the index selected.
int ComboSelectData(HWND hCombo, LPARAM lData);
// The item data of the selected entry; FALSE when nothing is selected.
BOOL ComboSelectedData(HWND hCombo, LPARAM* plData);
// Posts CBN_SELCHANGE of combo id to the dialog, as the combo would.
void PostSelChange(HWND hDlg, int id);

// Paper codes the printer prints only scaled onto another paper: Ledger,
// A3, JIS B4.
BOOL IsScaledOnlyPaper(int iCode);
// A hidden control's access key must not fire: "&&~" goes after the
// caption's first single "&", which turns the key letter into a literal one.
// A caption that already holds "&&&~" is left as it is; a caption with no
// room left in cchCapacity too.
void NeutraliseAccessKey(wchar_t* psz, size_t cchCapacity);
#endif  // _WIN32

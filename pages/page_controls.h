// Small control helpers every page and panel uses: by control id on a dialog,
// combo boxes by their item data, the sheet's "changed" message. Private to
// pages/.
#pragma once

#ifdef _WIN32
#include "core/printer_context.h"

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
// Selects the entry carrying lData, else the first, and returns the data of
// the entry shown (lData when the list is empty): a value the list does not
// offer is replaced by what the user sees, so that OK returns what is shown.
LPARAM ComboShowData(HWND hCombo, LPARAM lData);
// Posts CBN_SELCHANGE of combo id to the dialog, as the combo would.
void PostSelChange(HWND hDlg, int id);

// Paper codes the printer prints only scaled onto another paper: Ledger,
// A3, JIS B4.
BOOL IsScaledOnlyPaper(int iCode);
// A hidden control's access key must not fire: "&&~" goes after the
// caption's first single "&", which turns the key letter into a literal one.
// A caption that already holds "&&&~" is left as it is; a caption with no
// room left in cchCapacity too. FALSE when nothing was inserted.
BOOL NeutraliseAccessKey(wchar_t* psz, size_t cchCapacity);
// Takes the inserted "&&~" out again. FALSE when there was none.
BOOL RestoreAccessKey(wchar_t* psz);
// Neutralises or restores the access key of a "button" or "static"
// control's caption; controls of other classes are left alone.
void SetAccessKeyActive(HWND hControl, BOOL bActive);
// Shows (enabled, access keys active) or hides (disabled, access keys
// neutralised) the controls idFirst..idLast.
void SetRangeShown(HWND hPage, int idFirst, int idLast, BOOL bShow);
// The caption as plain text: the inserted "&&~" and the "&" markers taken
// out ("&&" reads as one "&").
void PlainCaption(const wchar_t* pszCaption, wchar_t* pszOut, int cchOut);
// A control's caption as plain text.
void PlainItemText(HWND hDlg, int id, wchar_t* pszOut, int cchOut);

// Shows (enabled) or hides (disabled) every control from idFirst to idLast.
void ShowItems(HWND hDlg, int idFirst, int idLast, BOOL bShow);
// A control's rectangle in the dialog's client coordinates; empty when the
// control does not exist.
RECT ItemRect(HWND hDlg, int id);

// WM_ERASEBKGND of a page: the whole client area in the face brush (the
// system's when hBrush is null); the result for the dialog procedure.
INT_PTR ErasePageBackground(HWND hDlg, HDC hdc, HBRUSH hBrush);
// WM_CTLCOLORSTATIC of a label that stands out: blue text, or white on a
// blue button face; the result for the dialog procedure.
INT_PTR ColourBlueLabel(HDC hdc, HBRUSH hFaceBrush);

// On Windows 2000 a sheet opened on another tab than the page's own
// (0-based iOwnTab) edits the printer's default, not the user's.
void CheckOpeningTab(HWND hDlg, PrinterContext* pContext, int iOwnTab);

// A message box with a title and a text from the string table; the button
// pressed.
int PageMessageBox(HWND hOwner, const PrinterContext* pContext, UINT uTextId, UINT uTitleId, UINT uType);

// The page's help (its Help button): WinHelp at the topic; *pbOpened
// remembers that this page opened it, so that leaving the page closes it.
void OpenPageHelp(HWND hDlg, const PrinterContext* pContext, DWORD dwTopic, BOOL* pbOpened);
void ClosePageHelp(HWND hDlg, const PrinterContext* pContext, BOOL* pbOpened);
// Apply of a page: the sheet is told that the page's work is done
// (CPSFUNC_SET_RESULT with CPSUI_OK for the page's handle, iPageSlot one of
// SHEET_PAGE_*).
void ReportPageApplied(const PrinterContext* pContext, int iPageSlot);
#endif  // _WIN32

// Drives a property sheet of this process the way a user would, from a
// thread other than the sheet's (the sheet's own thread sits in the modal
// loop of PropertySheetW): find the sheet, switch pages, find controls by
// id, click, choose list entries, type, press OK or Cancel, and capture a
// window as a PNG picture. Shared by the sheet tests and the driver host.
#pragma once

#include <windows.h>

#include <string>

// Waits up to dwTimeoutMs for a visible property sheet window of this
// process; null when none appears.
HWND SheetWaitForWindow(DWORD dwTimeoutMs);
// Waits up to dwTimeoutMs for the window to go away.
BOOL SheetWaitGone(HWND hSheet, DWORD dwTimeoutMs);

// Number of pages (tabs) of the sheet; -1 when it does not answer.
int SheetPageCount(HWND hSheet);
// The tab text of a page into pszText (cchText units); FALSE for no page.
BOOL SheetPageTitle(HWND hSheet, int iPage, wchar_t* pszText, int cchText);
// Makes a page the current one, as a click on its tab does.
BOOL SheetSelectPage(HWND hSheet, int iPage);
// The current page's dialog window.
HWND SheetCurrentPage(HWND hSheet);
// A control of the current page by its id, else one of the sheet frame
// (OK, Cancel, Apply).
HWND SheetFindControl(HWND hSheet, int idControl);

// A click on a push button, check box or radio button.
BOOL SheetClickButton(HWND hControl);
// Selects an entry of a combo box or list box and tells the parent as the
// control does for a user's choice.
BOOL SheetChooseListEntry(HWND hControl, int iEntry);
// Replaces an edit's text by typing pszText into it, character by character.
BOOL SheetTypeText(HWND hEdit, const wchar_t* pszText);
// The sheet's OK or Cancel button (the sheet closes afterwards).
BOOL SheetPressOk(HWND hSheet);
BOOL SheetPressCancel(HWND hSheet);

// Waits up to dwTimeoutMs for a visible top-level window of this process
// with that title (a message box or a dialog a page opens).
HWND SheetWaitForBox(const wchar_t* pszTitle, DWORD dwTimeoutMs);
// The text of a message box (its static text control) into pszText.
BOOL SheetBoxText(HWND hBox, wchar_t* pszText, int cchText);
// Presses a button of a box (IDOK, IDCANCEL ...) and waits for it to go.
void SheetAnswerBox(HWND hBox, int idButton, DWORD dwTimeoutMs);
// Lets a window's thread handle what was posted to it.
void SheetSettle(HWND hWnd);

// Captures a window as it shows on the screen into a PNG file.
BOOL SheetCaptureToPng(HWND hWnd, const wchar_t* pszPath);

// The text of a message box; empty when it has none.
std::wstring SheetBoxText(HWND hBox);

// Selects an entry of a combo box as SheetChooseListEntry does but posts
// the notification and comes back at once: for a choice whose handler
// opens a modal box. FALSE for an entry out of range (-1 included).
BOOL SheetPostListEntry(HWND hControl, int iEntry);
// The Basic page's "User Defined" paper entry, found by its paper code
// wherever the list puts it; -1 when the list has none.
int SheetUserPaperEntry(HWND hPage);
// SheetWaitForBox for a box that may share its title with the window that
// opened it (hExcept, which is passed over).
HWND SheetWaitForOtherBox(const wchar_t* pszTitle, HWND hExcept, DWORD dwTimeoutMs);

/*
 * Shows a caller's page in a property sheet on this thread while DriveSheet, on a second thread,
 * waits for the sheet, runs the script on the current page and closes the sheet with OK or Cancel.
 * The ScriptRun record and the empty template live in SheetRunPage's frame until the thread is
 * joined.
 */
#include "tests/support/sheet_script.h"

#include <vector>

#include "tests/support/sheet_driver.h"

namespace {

struct ScriptRun {
    const std::function<void(HWND hSheet, HWND hPage)>* pScript;
    bool bPressOk;
    DWORD dwTimeoutMs;
};

DWORD WINAPI DriveSheet(void* pv)
{
    ScriptRun* pRun = static_cast<ScriptRun*>(pv);
    HWND hSheet = SheetWaitForWindow(pRun->dwTimeoutMs);
    if (!hSheet)
        return 1;
    HWND hPage = SheetCurrentPage(hSheet);
    (*pRun->pScript)(hSheet, hPage);
    // The script may have closed the sheet itself; then no button is pressed.
    if (IsWindow(hSheet)) {
        if (pRun->bPressOk)
            SheetPressOk(hSheet);
        else
            SheetPressCancel(hSheet);
    }
    return 0;
}

// A page with nothing on it: no menu, default class, no title.
std::vector<WORD> EmptyPageTemplate()
{
    // The three extra words are the menu, class and title entries after the header, so leaving
    // them zero gives no menu, the default class and an empty title.
    std::vector<WORD> words(sizeof(DLGTEMPLATE) / sizeof(WORD) + 3, 0);
    DLGTEMPLATE* pTemplate = reinterpret_cast<DLGTEMPLATE*>(words.data());
    pTemplate->style = WS_CHILD | DS_CONTROL;
    pTemplate->cx = 100;
    pTemplate->cy = 50;
    return words;
}

INT_PTR CALLBACK EmptyPageProc(HWND, UINT uMsg, WPARAM, LPARAM)
{
    return uMsg == WM_INITDIALOG;
}

}  // namespace

BOOL SheetRunPage(const PROPSHEETPAGEW& page, const wchar_t* pszCaption, bool bTwoPages, bool bPressOk,
                  const std::function<void(HWND hSheet, HWND hPage)>& script, DWORD dwTimeoutMs)
{
    PROPSHEETPAGEW pages[2] = {page, {}};
    std::vector<WORD> empty = EmptyPageTemplate();
    pages[1].dwSize = sizeof(PROPSHEETPAGEW);
    pages[1].dwFlags = PSP_DLGINDIRECT;
    pages[1].pResource = reinterpret_cast<LPCDLGTEMPLATEW>(empty.data());
    pages[1].pfnDlgProc = EmptyPageProc;
    PROPSHEETHEADERW header = {};
    header.dwSize = sizeof(header);
    header.dwFlags = PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW;
    header.pszCaption = pszCaption;
    header.nPages = bTwoPages ? 2 : 1;
    header.ppsp = pages;
    ScriptRun run = {&script, bPressOk, dwTimeoutMs};
    HANDLE hThread = CreateThread(nullptr, 0, DriveSheet, &run, 0, nullptr);
    if (!hThread)
        return FALSE;
    PropertySheetW(&header);
    WaitForSingleObject(hThread, INFINITE);
    // A worker that found no sheet exits with 1, and a failed GetExitCodeThread leaves the 1 in
    // place, so both give FALSE.
    DWORD dwExit = 1;
    GetExitCodeThread(hThread, &dwExit);
    CloseHandle(hThread);
    return dwExit == 0;
}

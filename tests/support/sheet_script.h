// Runs one driver page in a plain property sheet of this thread while a
// second thread works it like a user: the page tests' harness.
#pragma once

#include <windows.h>
#include <prsht.h>

#include <functional>

// Shows the page (and, with bTwoPages, an empty second page the first can
// be left for) and runs the script from a second thread against the sheet
// and the page; then presses OK (bPressOk) or Cancel. FALSE when no sheet
// appeared within dwTimeoutMs.
BOOL SheetRunPage(const PROPSHEETPAGEW& page, const wchar_t* pszCaption, bool bTwoPages, bool bPressOk,
                  const std::function<void(HWND hSheet, HWND hPage)>& script, DWORD dwTimeoutMs);

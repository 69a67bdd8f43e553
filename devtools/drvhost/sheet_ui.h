// drvhost ui and props: the printing preferences of a printer, opened
// through the driver's DrvDocumentProperties as an application opens them,
// and its printer properties.
#pragma once

#include <windows.h>

#include <string>

// Without pszShotDir: shows the sheet to the person at the display and,
// after OK, prints the members of the record that changed. With it: opens
// the sheet, saves each page and the About box as PNG files in that folder
// and cancels. 0 when done, 1 on failures.
int SheetUi(HMODULE hDriver, HANDLE hPrinter, const std::wstring& printer, const wchar_t* pszShotDir);

// drvhost props: the printer properties through the driver's
// PrinterProperties. Without pszShotDir: shows the sheet and prints the
// device values of the printer data afterwards. With it: saves the
// Accessories page, then, from the printing preferences, the Support page,
// its Check Setting dialog and the About box, cancelling both sheets.
int PropsUi(HMODULE hDriver, HANDLE hPrinter, const std::wstring& printer, const wchar_t* pszShotDir);

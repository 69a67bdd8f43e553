// The Basic page's files among themselves: the dialog procedure
// (basic_page.cpp) and the parts it calls, the paper list
// (basic_paper.cpp), the media and source lists (basic_sources.cpp), the
// multiple-page and border lists (basic_multipage.cpp), copies and
// collation (basic_copies.cpp) and the clickable pictures
// (basic_pictures.cpp). Each takes the page's window and its context and
// keeps its state there. Private to the Basic page.
#pragma once

#ifdef _WIN32
#include "pages/basic_page.h"

// basic_page.cpp
// The print processor mode the job takes.
LONG ProcessorMode(const PrinterContext* pContext);
// Enable states of the page's controls, from the settings.
void ApplyRules(HWND hDlg, const PrinterContext* pContext);

// basic_paper.cpp
// A fresh display list of cEntries in the context's list slot iSlot.
DisplayEntry* NewDisplayList(PrinterContext* pContext, int iSlot, DWORD cEntries);
// A description string read as a 16-bit number.
BOOL OptionNumber(const PrinterDescription* pDesc, BpdRef ref, long* plValue);
void FillPaperList(HWND hDlg, PrinterContext* pContext);
// The paper's name, the scaling and the output paper below the paper list.
void UpdateSummary(HWND hDlg, PrinterContext* pContext, int iPaperCode);
// The paper list shows the job's paper.
void SelectJobPaper(HWND hDlg, const PrinterContext* pContext);
// CBN_SELCHANGE of the paper list.
void OnPaper(HWND hDlg, PrinterContext* pContext);

// basic_sources.cpp
void FillMediaList(HWND hDlg, PrinterContext* pContext);
int16_t DefaultMediaValue(const PrinterDescription* pDesc);
// Both source lists, for the model's trays and the job's paper (the caller
// applies the page's rules afterwards).
void FillSourceLists(HWND hDlg, PrinterContext* pContext);
// CBN_SELCHANGE of the media list, of a source list.
void OnMedia(HWND hDlg, PrinterContext* pContext);
void OnSource(HWND hDlg, PrinterContext* pContext, BOOL bFirstPage);

// basic_multipage.cpp
void FillMultiplePageList(HWND hDlg, PrinterContext* pContext);
void FillBorderList(HWND hDlg, PrinterContext* pContext);
// The height of the border list's entries; 0 while it cannot be measured.
int BorderItemHeight(HWND hDlg);
void SizeDropList(HWND hCombo, int cRows);
// CBN_SELCHANGE of the multiple-page list, of the border list.
void OnMultiplePage(HWND hDlg, PrinterContext* pContext);
void OnBorderLine(HWND hDlg, PrinterContext* pContext);

// basic_copies.cpp
// Whether the collation check box is offered.
BOOL CollateOffered(const PrinterContext* pContext);
// The job's copies into the edit and the spin control.
void ShowCopies(HWND hDlg, PrinterContext* pContext);
void InitCollation(HWND hDlg, PrinterContext* pContext);
// Notifications of the copies edit, the spin control and the check box.
void OnCopiesEdit(HWND hDlg, PrinterContext* pContext, WORD wNotify);
void OnCopiesSpin(HWND hDlg, PrinterContext* pContext, WPARAM wParam, LPARAM lParam);
void OnCollate(HWND hDlg, PrinterContext* pContext);
void TakeSpinOffTabOrder(HWND hDlg);

// basic_pictures.cpp
// WM_MOUSEMOVE and WM_LBUTTONDOWN of the page.
void OnMouse(HWND hDlg, UINT uMsg, LPARAM lParam);
// The BASICM_* messages the page posted to itself.
void OnPictureMessage(HWND hDlg, PrinterContext* pContext, UINT uMsg, LPARAM lParam);
#endif  // _WIN32

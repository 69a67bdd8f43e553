// The watermark store: named watermark definitions in an INI file of the
// Windows directory shared by every printer of the machine (a list section
// of titles, one section per title, one section per printer naming its
// current definition and its page assignments), and the shared store of the
// driver directory that carries definitions for all users.
//
// The definition chosen for a printer is copied into the job settings'
// watermark record and the context's WatermarkWorkState; the Advanced page's
// watermark panel and the watermark dialog call the operations below, and
// the panel refreshes its own controls from what they return.
#pragma once

#ifdef _WIN32
#include "core/printer_context.h"

#define WM_LIST_SECTION L":qvwatermark:"
#define WM_KEY_CURRENT L"Current"
#define WM_KEY_OTHER_PAGES L"Other"
#define WM_PATH_CHARS 260         // path blocks of the work state, and INI values read
#define WM_TEXT_BYTES 32          // 31 bytes of 8-bit text and the terminator
#define WM_SECTION_CHARS 1024     // a title's section copied between the stores
#define WM_MAX_DEFINITIONS 999    // list entries walked; a longer list is read as cut there
#define WM_ROP_FOREGROUND 0x00CC0020u  // SRCCOPY

// "<Windows directory>\QVWMARK.INI". FALSE when the path does not fit.
BOOL WatermarkStorePath(wchar_t* pszPath, UINT cchPath);
// "<printer driver directory>\3\<build's shared store name>".
BOOL SharedWatermarkStorePath(wchar_t* pszPath, UINT cchPath);
// This printer's section: its level-2 printer name, or the job settings'
// device name when the spooler does not answer.
void WatermarkPrinterSection(const PrinterContext* pContext, wchar_t* pszSection, UINT cchSection);

// Entry n of the list section of an INI file (empty when absent); the
// number of entries before the first empty one.
void ReadWatermarkTitle(const wchar_t* pszIni, int iEntry, wchar_t* pszTitle, UINT cchTitle);
int CountWatermarkTitles(const wchar_t* pszIni);

// Reads the definition the printer's "Current" names into the record and
// the work state (text, font, darkness, offsets, scale, bitmap). With
// bFillLists the panel's title list (289) and the custom-page title combo
// (309) are rebuilt and the current title selected. hWnd is the panel or
// the dialog asking, or null for a job being opened (no bitmap is decoded
// then and no box shown). FALSE when the store holds no definition.
BOOL LoadWatermarkDefinition(HWND hWnd, PrinterContext* pContext, BOOL bFillLists);
// Whether a title may name a definition: not empty, not the list section's
// name and not the printer's section's (a definition there would share the
// section holding "Current" and the page assignments).
BOOL IsUsableWatermarkTitle(const PrinterContext* pContext, const wchar_t* pszTitle);
// The dialog's OK: writes the definition shown in the watermark dialog under
// the title and makes it the printer's current one.
void SaveWatermarkDefinition(HWND hDlg, PrinterContext* pContext, const wchar_t* pszTitle);
// The panel's "Delete" (Shift held: the whole store after a question): the
// store, the record, the work state and the panel's two title lists. TRUE
// when something was deleted; the panel then refreshes its controls.
BOOL DeleteWatermarkDefinition(HWND hPanel, PrinterContext* pContext);
// Copies the shared store's definitions into the store at pszStorePath.
void MergeSharedWatermarks(const wchar_t* pszStorePath);
// Context opening: the job carries the printer's current definition.
void RefreshWatermarkForJob(PrinterContext* pContext);
// Makes sure the private temporary copy of a bitmap watermark exists.
void EnsureWatermarkBitmapCopy(PrinterContext* pContext, BOOL bForce);
// The values of a new watermark.
void ResetWatermarkRecord(WatermarkRecord* pRecord);
// Frees the bitmap, path and temporary path blocks of the work state.
void ReleaseWatermarkWorkState(PrinterContext* pContext);
// Printer events: the store forgets the printer's "Current" when it holds
// no definition at all.
void ClearStaleWatermark(const wchar_t* pszPrinterName);

// Deletes a temporary bitmap copy named by the store, but only a file the
// driver could have made itself: resolved, directly inside this user's
// temporary folder, its name starting with "qv". TRUE when it was deleted.
BOOL DeleteWatermarkTempCopy(const wchar_t* pszPath);
// Whether the path names such a file (the same test, nothing deleted).
BOOL IsWatermarkTempCopy(const wchar_t* pszPath);

// Text of a path block of the work state (empty for none).
void ReadWatermarkPathBlock(HGLOBAL hBlock, wchar_t* pszPath, UINT cchPath);
// A new movable block of WM_PATH_CHARS units holding the text; null without memory.
HGLOBAL NewWatermarkPathBlock(const wchar_t* pszPath);

// The face of a new definition, or of one stored without a face: string
// 65280 of the resource module when it exists, else the Japanese Gothic
// face for locale code 11, else "Arial".
void DefaultWatermarkFace(const PrinterContext* pContext, wchar_t* pszFace, UINT cchFace);
#endif  // _WIN32

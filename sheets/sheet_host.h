// What the document sheet host (and the device sheet host after it) does
// apart from the callback's reasons: the option lists the pages show and
// the per-model library beside the description file.
#pragma once

#ifdef _WIN32
#include "core/printer_context.h"

// Fills the context's option lists (sheet.lists) from the description, each
// array a block on the context's heap; the "ACC" printer data, when present,
// first replaces the working record's installed options. FALSE when the
// spooler's forms cannot be read, there is no paper or no memory (the
// lists built so far stay, to die with the heap).
BOOL BuildOptionLists(PrinterContext* pContext);

// The model library's path for a description file: the file's folder and
// the build's library name with the model code as two upper-case hex
// digits. FALSE when the description path has no folder (a bare name would
// let the loader's search pick any library of that name) or the result does
// not fit.
BOOL ModelLibraryPath(const wchar_t* pszDescriptionFile, BYTE bModelCode, wchar_t* pszOut, int cchOut);

// Loads the model library (the driver's own module stands in when it cannot
// be loaded) and finds its picture geometry resource: sets hModelModule,
// pModelData and cbModelData of the context's sheet state.
void LoadModelLibrary(PrinterContext* pContext);
// Frees the model library unless the driver's own module stood in for it.
void ReleaseModelLibrary(PrinterContext* pContext);

struct SheetInfoHeader;
// The sheet's header, the same for both sheets: the printer's name as
// "<name> Properties", the driver's printer icon, no Apply button. The
// pages' message boxes and dialogs belong to the caller's window, which
// the context keeps.
void FillSheetInfoHeader(SheetInfoHeader* pHeader, const wchar_t* pszPrinterName, PrinterContext* pContext);
#endif  // _WIN32

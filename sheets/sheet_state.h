// What the property-sheet hosts keep in the printer context while a sheet is
// open: the Common Property Sheet UI's callback and handle, the pages added
// to the sheet and the model library chosen when the sheet opened.
//
// Plain data only. The context (core/printer_context.h) embeds this record as
// its member `sheet`, so it lives on the context's heap and dies with it; a
// pointer member points into that heap or at something the sheet host frees
// itself before the context closes (the model library). This header includes
// nothing above settings/: the context includes it.
#pragma once

#ifdef _WIN32
#include "core/types.h"

#define SHEET_PAGE_COUNT 4

// The Common Property Sheet UI callback the sheet host receives.
typedef LONG_PTR(CALLBACK* PFN_COMPROPSHEET)(HANDLE hComPropSheet, UINT uFunction, LPARAM lParam1,
                                             LPARAM lParam2);

#define OPTION_PAPER_NAME_CHARS 64
#define OPTION_BIN_NAME_CHARS 24

// Value lists the sheet host prepares for the pages when the sheet opens
// (BuildOptionLists); every array is a block on the context's heap. A count
// of 0 leaves its array null.
struct SheetOptionLists {
    LONG lPaperCount;
    wchar_t (*pPaperNames)[OPTION_PAPER_NAME_CHARS];  // short names, as the capabilities report them
    WORD* pPaperCodes;
    LONG lBinCount;
    wchar_t (*pBinNames)[OPTION_BIN_NAME_CHARS];
    LONG lResolutionCount;
    LONG* pResolutions;  // x, y pairs: 2 x lResolutionCount values
    // Per option of the feature, its keyword read as a number (0 when it
    // has none); options without a keyword are left out.
    LONG lMultiplePageCount;
    LONG* pMultiplePageValues;  // N pages per sheet, or -T for a poster over T sheets
    LONG lTonerSaveCount;
    LONG* pTonerSaveValues;
    LONG lMediaCount;
    LONG* pMediaValues;
    LONG lPageProtectCount;
    LONG* pPageProtectValues;
    LONG lHrcCount;
    LONG* pHrcValues;
    LONG lGraphicsModeCount;
    LONG* pGraphicsModeValues;
};

struct SheetState {
    PFN_COMPROPSHEET pfnComPropSheet;
    HANDLE hComPropSheet;
    BOOL bWarningDismissed;  // the per-item warning loop was dismissed for this sheet
    BOOL bUserDefault;       // the sheet edits the per-user default
    HANDLE ahPages[SHEET_PAGE_COUNT];  // the pages added to the sheet
    HMODULE hModelModule;    // the model library, freed by the host when the sheet closes
    const void* pModelData;  // its geometry data resource (RCDATA 13500), null without one
    SheetOptionLists lists;  // BuildOptionLists
};
#endif  // _WIN32

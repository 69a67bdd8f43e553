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
#include "res/model_library.h"
#include "settings/option_lists.h"

#define SHEET_PAGE_COUNT 4
// Slots of SheetState::ahPages: the sheets' page table.
enum {
    SHEET_PAGE_BASIC = 0,
    SHEET_PAGE_ADVANCED = 1,
    SHEET_PAGE_ACCESSORIES = 2,  // device sheet only
    SHEET_PAGE_SUPPORT = 3,
};

// The Common Property Sheet UI callback the sheet host receives.
typedef LONG_PTR(CALLBACK* PFN_COMPROPSHEET)(HANDLE hComPropSheet, UINT uFunction, LPARAM lParam1,
                                             LPARAM lParam2);

#define OPTION_PAPER_NAME_CHARS PAPER_NAME_CHARS
#define OPTION_BIN_NAME_CHARS BIN_NAME_CHARS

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
    // Per option of the feature, its value read as a number (0 when it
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
    HMODULE hModelModule;    // the model library, freed by the host when the sheet closes; the
                             // driver's own module when the library could not be loaded
    const void* pModelData;  // its geometry data resource (RCDATA 13500), null without one
    DWORD cbModelData;       // bytes of pModelData: a reader checks its record fits before reading
    BOOL bStatusWindowInstalled;  // companion tools found when the sheet opened
    BOOL bRemoteToolInstalled;
    BOOL bWebUpdateAvailable;
    BOOL bConfirmed;         // the user confirmed the document sheet: its quick-setup step runs when it goes
    SheetOptionLists lists;  // BuildOptionLists
};

// The model library's printer picture geometry; null without the resource
// or when it is too short for the record (a library of someone else's making).
inline const ModelPictureGeometry* ModelGeometry(const SheetState* pSheet)
{
    if (!pSheet->pModelData || pSheet->cbModelData < sizeof(ModelPictureGeometry))
        return nullptr;
    return static_cast<const ModelPictureGeometry*>(pSheet->pModelData);
}
#endif  // _WIN32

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

struct SheetState {
    PFN_COMPROPSHEET pfnComPropSheet;
    HANDLE hComPropSheet;
    BOOL bWarningDismissed;  // the per-item warning loop was dismissed for this sheet
    BOOL bUserDefault;       // the sheet edits the per-user default
    HANDLE ahPages[SHEET_PAGE_COUNT];  // the pages added to the sheet
    HMODULE hModelModule;    // the model library, freed by the host when the sheet closes
    const void* pModelData;  // its geometry data resource
};
#endif  // _WIN32

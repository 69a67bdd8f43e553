// Identity values of a family build. Exactly one record is linked into each
// product: build A (core/build_a.cpp) or build B (core/build_b.cpp). Every
// other module takes build values from g_build, never from a literal.
#pragma once

#include "core/types.h"

struct ModelRow;  // settings/model_table.h

struct FamilyBuildConfig {
    char cBuild;                          // 'A' or 'B'
    const char16_t* szSpinClass;          // spin control class
    const char16_t* szCaptionClass;       // caption control class
    const char16_t* szPictureClass;       // picture control of the instruction templates
    const char16_t* szResourceLibrary;    // resource library loaded at process attach
    const char* szModelLibraryPattern;    // formatted with the model code (two upper-case hex digits)
    const char16_t* szConfigComponent;    // configuration component; + " config" is the INI section
    const char16_t* szOwnFileName;        // this library's own file name
    const char16_t* szQuickMonitorHelp;   // quick-print monitor help file
    const char16_t* szWatermarkIni;       // watermark store INI of the driver directory
    const char16_t* szVendorKey;          // registry key under HKCU and HKLM
    const char16_t* szVendorAppData;      // application-data folder
    WORD wDriverVersion;                  // dmDriverVersion of every job settings record
    const char16_t* szDateLine;           // About and Support boxes, one %s for the month
    const char16_t* szSupportLink;        // Support page link
    // Behaviours that differ between the builds.
    BOOL bNoBandingKeyword;               // "NoBanding" is in the keyword table
    WORD wKeywordCount;                   // rows of the description keyword table
    WORD wMaxExtentLength;                // DC_MAXEXTENT length, tenths of a millimetre
    WORD wUserSwapLimit;                  // user-size swap limit of the merge, tenths of a millimetre
    BOOL bMacroToolAnsiLine;              // remote setup tool: 8-bit command line led by its bare name, no folder
    WORD wMacroWaitTicks;                 // timer ticks the macro dialog waits
    const char16_t* szPrefixedCompanionPattern;  // companion program of "RGT" models, one %d
    BOOL bPrefixedNamesFromFile;          // "RGT" models take file names from the description file
    BOOL bDriverCopiesNeedProcessor;      // copies and collation beyond the printer's need the own print processor
    BYTE bCollateFieldDefault;            // bCollateField of a default record
    BOOL bBandingOff;                     // wBanding is 0 whatever the description says
    // Model table (settings/model_table.cpp): rows compared in order, then the fallback.
    const ModelRow* pModelRows;
    WORD cModelRows;
    const ModelRow* pFallbackModel;
};

extern const FamilyBuildConfig g_build;

inline bool IsBuildB() { return g_build.cBuild == 'B'; }

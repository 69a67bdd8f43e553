// The compact printer description: one contiguous block whose layout is also
// the BPD cache file format. References are 32-bit offsets from the block
// start, in memory as in the file, so the block is byte-identical on x86 and
// x64. A loaded block has been checked: every non-zero reference points inside
// the block with room for its record, and every string ends inside it.
#pragma once

#include "core/platform.h"
#include "core/types.h"

typedef uint32_t BpdRef;  // offset from the block start; 0 = none

enum : WORD {
    PREDEF_PAGESIZE = 0,
    PREDEF_INPUTSLOT = 1,
    PREDEF_MANUALFEED = 2,
    PREDEF_DUPLEX = 3,
    PREDEF_COLLATE = 4,
    PREDEF_RESOLUTION = 5,
    PREDEF_VMOPTION = 6,
    PREDEF_MEDIATYPE = 7,
    PREDEF_MULTIPLEPAGE = 8,
    PREDEF_TONERSAVEMODE = 9,
    PREDEF_PAGEPROTECT = 10,
    PREDEF_HRC = 11,
    PREDEF_GRAPHICSMODE = 12,
    PREDEF_PAPER = 13,
    PREDEF_TTMODE = 14,
    PREDEF_SAVEMACRO = 15,
    PREDEF_BIASVOLT = 16,
    PREDEF_COUNT = 17,
    PREDEF_GENERIC = 17,
};

enum : WORD { UITYPE_BOOLEAN = 0, UITYPE_PICKONE = 1, UITYPE_PICKMANY = 2 };

struct CustomParam {
    DWORD dwOrder;
    DWORD dwType;  // 0 int, 1 real, 2 points
    FixedPoint fxMin;
    FixedPoint fxMax;
};

struct PrinterDescription {
    DWORD cbSize;
    BpdRef pFileName;  // UTF-16
    BpdRef pNickName;
    WORD wVersion;
    WORD wChecksum;
    WORD wProtocols;
    WORD wLandscapeOrientation;
    WORD wTTRasterizer;
    WORD wLanguageEncoding;
    DWORD dwFreeVM;
    DWORD dwLanguageLevel;
    BpdRef pPassword;
    BpdRef pExitServer;
    DWORD dwJobTimeout;
    DWORD dwWaitTimeout;
    DWORD bColorDevice;
    DWORD bPrintPSError;
    DWORD bCustomPageSize;
    DWORD bHWMargins;
    FixedPoint hwMargins[4];  // left, bottom, right, top
    BpdRef pCustomPageSizeCode;
    CustomParam customParams[5];  // Width, Height, WidthOffset, HeightOffset, Orientation
    FixedPoint fxMaxMediaWidth;
    FixedPoint fxMaxMediaHeight;
    WORD wExtensions;
    WORD wResolutionKeyword;
    FixedPoint fxScreenAngle;
    FixedPoint fxScreenFreq;
    BpdRef pJclBegin;
    BpdRef pJclEnd;
    BpdRef pJclToPs;
    FixedPoint fxFileVersion;
    DWORD dwPrinterCaps;
    DWORD dwReserved;
    BpdRef pSleepMode;
    DWORD bMacroSetting;
    DWORD bDefaultFontSetting;
    DWORD bCompMode1028;
    DWORD bShowBiasVolt;
    DWORD bAddUmpd;
    DWORD dwDefaultFlags;
    BpdRef pDefaultLanguage;
    WORD wPrintRateA4;
    WORD wPrintRateLetter;
    WORD wDocFeatureCount;
    WORD wPrinterFeatureCount;
    BpdRef pFeatures;
    BpdRef apPredefined[PREDEF_COUNT];
    BpdRef pFonts;
    BpdRef pOrderDeps;
    BpdRef pConstraints;
};

CHECK_SIZE(PrinterDescription, 332);
CHECK_OFFSET(PrinterDescription, pFileName, 4);
CHECK_OFFSET(PrinterDescription, pNickName, 8);
CHECK_OFFSET(PrinterDescription, wVersion, 12);
CHECK_OFFSET(PrinterDescription, wChecksum, 14);
CHECK_OFFSET(PrinterDescription, wProtocols, 16);
CHECK_OFFSET(PrinterDescription, wLandscapeOrientation, 18);
CHECK_OFFSET(PrinterDescription, wTTRasterizer, 20);
CHECK_OFFSET(PrinterDescription, wLanguageEncoding, 22);
CHECK_OFFSET(PrinterDescription, dwFreeVM, 24);
CHECK_OFFSET(PrinterDescription, dwLanguageLevel, 28);
CHECK_OFFSET(PrinterDescription, pPassword, 32);
CHECK_OFFSET(PrinterDescription, pExitServer, 36);
CHECK_OFFSET(PrinterDescription, dwJobTimeout, 40);
CHECK_OFFSET(PrinterDescription, dwWaitTimeout, 44);
CHECK_OFFSET(PrinterDescription, bColorDevice, 48);
CHECK_OFFSET(PrinterDescription, bPrintPSError, 52);
CHECK_OFFSET(PrinterDescription, bCustomPageSize, 56);
CHECK_OFFSET(PrinterDescription, bHWMargins, 60);
CHECK_OFFSET(PrinterDescription, hwMargins, 64);
CHECK_OFFSET(PrinterDescription, pCustomPageSizeCode, 80);
CHECK_OFFSET(PrinterDescription, customParams, 84);
CHECK_OFFSET(PrinterDescription, fxMaxMediaWidth, 164);
CHECK_OFFSET(PrinterDescription, fxMaxMediaHeight, 168);
CHECK_OFFSET(PrinterDescription, wExtensions, 172);
CHECK_OFFSET(PrinterDescription, wResolutionKeyword, 174);
CHECK_OFFSET(PrinterDescription, fxScreenAngle, 176);
CHECK_OFFSET(PrinterDescription, fxScreenFreq, 180);
CHECK_OFFSET(PrinterDescription, pJclBegin, 184);
CHECK_OFFSET(PrinterDescription, pJclEnd, 188);
CHECK_OFFSET(PrinterDescription, pJclToPs, 192);
CHECK_OFFSET(PrinterDescription, fxFileVersion, 196);
CHECK_OFFSET(PrinterDescription, dwPrinterCaps, 200);
CHECK_OFFSET(PrinterDescription, dwReserved, 204);
CHECK_OFFSET(PrinterDescription, pSleepMode, 208);
CHECK_OFFSET(PrinterDescription, bMacroSetting, 212);
CHECK_OFFSET(PrinterDescription, bDefaultFontSetting, 216);
CHECK_OFFSET(PrinterDescription, bCompMode1028, 220);
CHECK_OFFSET(PrinterDescription, bShowBiasVolt, 224);
CHECK_OFFSET(PrinterDescription, bAddUmpd, 228);
CHECK_OFFSET(PrinterDescription, dwDefaultFlags, 232);
CHECK_OFFSET(PrinterDescription, pDefaultLanguage, 236);
CHECK_OFFSET(PrinterDescription, wPrintRateA4, 240);
CHECK_OFFSET(PrinterDescription, wPrintRateLetter, 242);
CHECK_OFFSET(PrinterDescription, wDocFeatureCount, 244);
CHECK_OFFSET(PrinterDescription, wPrinterFeatureCount, 246);
CHECK_OFFSET(PrinterDescription, pFeatures, 248);
CHECK_OFFSET(PrinterDescription, apPredefined, 252);
CHECK_OFFSET(PrinterDescription, pFonts, 320);
CHECK_OFFSET(PrinterDescription, pOrderDeps, 324);
CHECK_OFFSET(PrinterDescription, pConstraints, 328);

// Bits of dwDefaultFlags.
enum : DWORD {
    DEFFLAG_QUICKPRINTSETUP = 0x01,
    DEFFLAG_MXMONITOR = 0x02,
    DEFFLAG_STATUSMONITOR = 0x04,
    DEFFLAG_GRAYTEXT = 0x08,
    DEFFLAG_USEREPRINT = 0x10,
    DEFFLAG_USEPRINTERFONTS = 0x20,
    DEFFLAG_NOBANDING = 0x40,
};

// The head shared by features and options: lists are pNext chains.
struct BpdListItem {
    BpdRef pNext;
    BpdRef pKeyword;
    DWORD cchKeyword;
};

struct UiFeature {
    BpdRef pNext;
    BpdRef pKeyword;
    DWORD cchKeyword;
    BpdRef pTranslation;
    DWORD uDefault;  // default option position; Resolution: default dpi
    DWORD cbOption;
    WORD wPredefined;  // 0-16, 17 generic
    WORD wFlags;       // bit 0/1 RequiresPageRegion All True/False, bit 2 JCLOpenUI
    WORD wUiType;
    WORD wIndex;  // position within its group
    DWORD bInstallable;
    BpdRef pOptions;
};
CHECK_SIZE(UiFeature, 40);
CHECK_OFFSET(UiFeature, pTranslation, 12);
CHECK_OFFSET(UiFeature, uDefault, 16);
CHECK_OFFSET(UiFeature, cbOption, 20);
CHECK_OFFSET(UiFeature, wPredefined, 24);
CHECK_OFFSET(UiFeature, wFlags, 26);
CHECK_OFFSET(UiFeature, wUiType, 28);
CHECK_OFFSET(UiFeature, wIndex, 30);
CHECK_OFFSET(UiFeature, bInstallable, 32);
CHECK_OFFSET(UiFeature, pOptions, 36);

struct UiOption {
    BpdRef pNext;
    BpdRef pKeyword;
    DWORD cchKeyword;
    BpdRef pTranslation;
    BpdRef pInvocation;
};
CHECK_SIZE(UiOption, 20);
CHECK_OFFSET(UiOption, pTranslation, 12);
CHECK_OFFSET(UiOption, pInvocation, 16);

// PageSize and Paper options (84 bytes; Paper options use the head only).
struct PageSizeOption {
    UiOption head;
    BpdRef pInvocationL;
    BpdRef pPageRegion;
    FixedPoint fxWidth;
    FixedPoint fxHeight;
    FixedPoint imageableArea[6];   // left, bottom, right, top, two further values
    FixedPoint imageableAreaL[6];
};
CHECK_SIZE(PageSizeOption, 84);
CHECK_OFFSET(PageSizeOption, pInvocationL, 20);
CHECK_OFFSET(PageSizeOption, pPageRegion, 24);
CHECK_OFFSET(PageSizeOption, fxWidth, 28);
CHECK_OFFSET(PageSizeOption, fxHeight, 32);
CHECK_OFFSET(PageSizeOption, imageableArea, 36);
CHECK_OFFSET(PageSizeOption, imageableAreaL, 60);

struct InputSlotOption {
    UiOption head;
    DWORD bRequiresPageRegion;
};
CHECK_SIZE(InputSlotOption, 24);

struct VMOptionRec {
    UiOption head;
    DWORD dwVM;  // bytes
};
CHECK_SIZE(VMOptionRec, 24);

struct ResolutionOption {
    UiOption head;
    BpdRef pJclResolution;
    BpdRef pSetResolution;
    FixedPoint fxScreenAngle;
    FixedPoint fxScreenFreq;
};
CHECK_SIZE(ResolutionOption, 36);
CHECK_OFFSET(ResolutionOption, pJclResolution, 20);
CHECK_OFFSET(ResolutionOption, pSetResolution, 24);
CHECK_OFFSET(ResolutionOption, fxScreenAngle, 28);
CHECK_OFFSET(ResolutionOption, fxScreenFreq, 32);

struct FontEntry {
    BpdRef pNext;
    BpdRef pName;
    DWORD cchName;
    BpdRef pValue;
    WORD wReserved1;
    WORD wReserved2;
    WORD wFontNumber;  // 1-80
    WORD wPad;
};
CHECK_SIZE(FontEntry, 24);
CHECK_OFFSET(FontEntry, pValue, 12);
CHECK_OFFSET(FontEntry, wFontNumber, 20);

struct BpdArrayHead {
    WORD wCount;
    WORD cbEntry;
};
CHECK_SIZE(BpdArrayHead, 4);

struct OrderDependencyEntry {
    int16_t sFeature;  // -1 when unresolved
    int16_t sOption;   // 255 = the whole feature
    FixedPoint fxOrder;
    WORD wSection;
    WORD wPad;
};
CHECK_SIZE(OrderDependencyEntry, 12);

struct ConstraintEntry {
    int16_t sFeature1;  // -1 when any part is unresolved
    int16_t sOption1;   // 255 = any option
    int16_t sFeature2;
    int16_t sOption2;
};
CHECK_SIZE(ConstraintEntry, 8);

#define BPD_VERSION 3
#define BPD_HEADER_SIZE 332
#define BPD_WORKING_HEADER_SIZE 348
#define OPTION_NONE 255

// Reference accessors for a checked block.
template <class T>
inline const T* BpdAt(const PrinterDescription* pDesc, BpdRef ref)
{
    return ref ? reinterpret_cast<const T*>(reinterpret_cast<const BYTE*>(pDesc) + ref) : nullptr;
}
inline const char* BpdStr(const PrinterDescription* pDesc, BpdRef ref)
{
    return BpdAt<char>(pDesc, ref);
}
inline const char16_t* BpdWStr(const PrinterDescription* pDesc, BpdRef ref)
{
    return BpdAt<char16_t>(pDesc, ref);
}
inline const UiFeature* BpdFeature(const PrinterDescription* pDesc, BpdRef ref)
{
    return BpdAt<UiFeature>(pDesc, ref);
}
inline const UiOption* BpdOption(const PrinterDescription* pDesc, BpdRef ref)
{
    return BpdAt<UiOption>(pDesc, ref);
}
inline const UiFeature* PredefinedFeature(const PrinterDescription* pDesc, WORD wIndex)
{
    return wIndex < PREDEF_COUNT ? BpdFeature(pDesc, pDesc->apPredefined[wIndex]) : nullptr;
}
// The description's feature stamp: job settings made for another stamp get
// their feature selections rebuilt.
inline WORD DescriptionStamp(const PrinterDescription* pDesc)
{
    return pDesc->wChecksum;
}

// Why a description file gave no description (for the developer tools; the
// driver itself only sees null).
enum DescriptionFailureKind : DWORD {
    DESCFAIL_NONE = 0,
    DESCFAIL_UNREADABLE,    // the file cannot be opened or mapped (an empty file cannot be mapped)
    DESCFAIL_NO_STATEMENT,  // the reader recognised no statement in it: not a description
    DESCFAIL_STATEMENT,     // a statement failed: a keyword, option or translation over 40 characters, or no memory
    DESCFAIL_MEMORY,        // no memory for the description block
    DESCFAIL_COUNT_LIMIT,   // a count beyond what the block's fields hold: pszCount, dwCount, dwLimit
    DESCFAIL_BLOCK_SIZE,    // the block would be larger than its 31-bit offsets reach
};
struct DescriptionFailure {
    DWORD dwKind;
    const char* pszCount;  // DESCFAIL_COUNT_LIMIT: what was counted ("constraints", ...)
    DWORD dwCount;
    DWORD dwLimit;
};

// Loading (ppd/cache.cpp): from the BPD cache file when it is fresh and sound,
// else by parsing the description file and rewriting the cache file. The
// block is a global block (PlatGlobalFree / FreeDescription).
PrinterDescription* LoadDescription(const char16_t* pszPath);
inline void FreeDescription(PrinterDescription* pDesc)
{
    PlatGlobalFree(pDesc);
}
// Loads and says where the block came from (developer tools, tests).
// pFailure (may be null) says why when the answer is null.
PrinterDescription* LoadDescriptionEx(const char16_t* pszPath, BOOL* pbFromCache,
                                      DescriptionFailure* pFailure = nullptr);
// Parses and compacts the description file without touching the cache file.
PrinterDescription* BuildDescriptionFromFile(const char16_t* pszPath, DescriptionFailure* pFailure = nullptr);
// Checks a cache image (the bytes of a BPD file) and returns a copy in a new
// global block when every reference, string and list in it is sound; null otherwise.
PrinterDescription* DescriptionFromCacheImage(const BYTE* pData, size_t cbData);
// The cache file name of a description file path (extension replaced by "BPD").
BOOL CacheFileName(const char16_t* pszPath, char16_t* pszOut, size_t cchOut);

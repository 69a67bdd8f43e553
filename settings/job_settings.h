// The job settings record: the platform's DEVMODEW (public part) followed by
// the driver's private part, whose last 1032 bytes are the render block read
// by the rendering side and the family's print processor at print time.
//
// The layout is a stored format: records written by one copy of the driver
// are read by another and by the rendering side, so every member sits at a
// fixed offset, checked below, identical on x86 and x64. All integers are
// little-endian; paper lengths are tenths of a millimetre.
#pragma once

#include "core/types.h"
#include "ppd/description.h"
#include "settings/model_table.h"

// Field flags, paper, bin and value codes of the platform record. The Windows
// build takes them from the platform headers.
#ifndef _WIN32
enum : DWORD {
    DM_ORIENTATION = 0x00000001,
    DM_PAPERSIZE = 0x00000002,
    DM_PAPERLENGTH = 0x00000004,
    DM_PAPERWIDTH = 0x00000008,
    DM_SCALE = 0x00000010,
    DM_COPIES = 0x00000100,
    DM_DEFAULTSOURCE = 0x00000200,
    DM_PRINTQUALITY = 0x00000400,
    DM_COLOR = 0x00000800,
    DM_DUPLEX = 0x00001000,
    DM_YRESOLUTION = 0x00002000,
    DM_TTOPTION = 0x00004000,
    DM_COLLATE = 0x00008000,
    DM_FORMNAME = 0x00010000,
};
enum : int16_t {
    DMORIENT_PORTRAIT = 1,
    DMORIENT_LANDSCAPE = 2,
    DMPAPER_LETTER = 1,
    DMPAPER_A4 = 9,
    DMPAPER_USER = 256,
    DMBIN_UPPER = 1,
    DMBIN_LOWER = 2,
    DMBIN_MANUAL = 4,
    DMBIN_AUTO = 7,
    DMCOLOR_MONOCHROME = 1,
    DMCOLOR_COLOR = 2,
    DMDUP_SIMPLEX = 1,
    DMDUP_VERTICAL = 2,
    DMDUP_HORIZONTAL = 3,
    DMTT_BITMAP = 1,
    DMCOLLATE_FALSE = 0,
    DMCOLLATE_TRUE = 1,
};
#endif

// The family's bin codes above the platform's.
enum : int16_t {
    BIN_TRAY3 = 256,
    BIN_TRAY4 = 257,
    BIN_MPTRAY = 258,
    BIN_TRAYID1 = 259,  // .. 262
    BIN_TOWER1 = 263,   // .. 269
};

#define JS_PUBLIC_SIZE 220
#define JS_PRIVATE_SIZE 2628
#define JS_RENDER_SIZE 1032
#define JS_TOTAL_SIZE 2848
#define JS_PRIVATE_SIGNATURE 0x56495250u  // "PRIV"
#define JS_END_SIGNATURE 0x43534F45u      // "EOSC"
#define JS_SPEC_VERSION 0x0401
#define JS_MIN_HEADER 72  // bytes a record needs to state its own sizes

// Portable equivalents of the platform records embedded in the job settings.
struct LogFontRec {  // LOGFONTW
    int32_t lfHeight;
    int32_t lfWidth;
    int32_t lfEscapement;
    int32_t lfOrientation;
    int32_t lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    char16_t lfFaceName[32];
};
CHECK_SIZE(LogFontRec, 92);
CHECK_OFFSET(LogFontRec, lfItalic, 20);
CHECK_OFFSET(LogFontRec, lfCharSet, 23);
CHECK_OFFSET(LogFontRec, lfFaceName, 28);

struct ColorAdjustmentRec {  // COLORADJUSTMENT
    WORD caSize;
    WORD caFlags;
    WORD caIlluminantIndex;
    WORD caRedGamma;
    WORD caGreenGamma;
    WORD caBlueGamma;
    WORD caReferenceBlack;
    WORD caReferenceWhite;
    int16_t caContrast;
    int16_t caBrightness;
    int16_t caColorfulness;
    int16_t caRedGreenTint;
};
CHECK_SIZE(ColorAdjustmentRec, 24);
CHECK_OFFSET(ColorAdjustmentRec, caReferenceWhite, 14);
CHECK_OFFSET(ColorAdjustmentRec, caRedGreenTint, 22);

// Halftone records; values are fixed-point decimals times 10000.
struct CieChromaRec {  // CIECHROMA
    int32_t x;
    int32_t y;
    int32_t Y;
};
CHECK_SIZE(CieChromaRec, 12);

struct ColorInfoRec {  // COLORINFO
    CieChromaRec Red;
    CieChromaRec Green;
    CieChromaRec Blue;
    CieChromaRec Cyan;
    CieChromaRec Magenta;
    CieChromaRec Yellow;
    CieChromaRec AlignmentWhite;
    int32_t RedGamma;
    int32_t GreenGamma;
    int32_t BlueGamma;
    int32_t MagentaInCyanDye;
    int32_t YellowInCyanDye;
    int32_t CyanInMagentaDye;
    int32_t YellowInMagentaDye;
    int32_t CyanInYellowDye;
    int32_t MagentaInYellowDye;
};
CHECK_SIZE(ColorInfoRec, 120);
CHECK_OFFSET(ColorInfoRec, AlignmentWhite, 72);
CHECK_OFFSET(ColorInfoRec, RedGamma, 84);
CHECK_OFFSET(ColorInfoRec, MagentaInCyanDye, 96);
CHECK_OFFSET(ColorInfoRec, MagentaInYellowDye, 116);

struct DevHtInfoRec {  // DEVHTINFO
    DWORD HTFlags;
    DWORD HTPatternSize;
    DWORD DevPelsDPI;
    ColorInfoRec ColorInfo;
};
CHECK_SIZE(DevHtInfoRec, 132);
CHECK_OFFSET(DevHtInfoRec, ColorInfo, 12);

// The public part: the platform's DEVMODEW (version 0x0401).
struct JobSettingsPublic {
    char16_t dmDeviceName[32];
    WORD dmSpecVersion;
    WORD dmDriverVersion;
    WORD dmSize;
    WORD dmDriverExtra;
    DWORD dmFields;
    int16_t dmOrientation;
    int16_t dmPaperSize;
    int16_t dmPaperLength;
    int16_t dmPaperWidth;
    int16_t dmScale;
    int16_t dmCopies;
    int16_t dmDefaultSource;
    int16_t dmPrintQuality;
    int16_t dmColor;
    int16_t dmDuplex;
    int16_t dmYResolution;
    int16_t dmTTOption;
    int16_t dmCollate;
    char16_t dmFormName[32];
    WORD dmLogPixels;
    DWORD dmBitsPerPel;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
    DWORD dmNup;  // dmDisplayFlags
    DWORD dmDisplayFrequency;
    DWORD dmICMMethod;
    DWORD dmICMIntent;
    DWORD dmMediaType;
    DWORD dmDitherType;
    DWORD dmReserved1;
    DWORD dmReserved2;
    DWORD dmPanningWidth;
    DWORD dmPanningHeight;
};
CHECK_SIZE(JobSettingsPublic, JS_PUBLIC_SIZE);
CHECK_OFFSET(JobSettingsPublic, dmSpecVersion, 64);
CHECK_OFFSET(JobSettingsPublic, dmDriverVersion, 66);
CHECK_OFFSET(JobSettingsPublic, dmSize, 68);
CHECK_OFFSET(JobSettingsPublic, dmDriverExtra, 70);
CHECK_OFFSET(JobSettingsPublic, dmFields, 72);
CHECK_OFFSET(JobSettingsPublic, dmOrientation, 76);
CHECK_OFFSET(JobSettingsPublic, dmPaperSize, 78);
CHECK_OFFSET(JobSettingsPublic, dmPaperLength, 80);
CHECK_OFFSET(JobSettingsPublic, dmPaperWidth, 82);
CHECK_OFFSET(JobSettingsPublic, dmScale, 84);
CHECK_OFFSET(JobSettingsPublic, dmCopies, 86);
CHECK_OFFSET(JobSettingsPublic, dmDefaultSource, 88);
CHECK_OFFSET(JobSettingsPublic, dmPrintQuality, 90);
CHECK_OFFSET(JobSettingsPublic, dmColor, 92);
CHECK_OFFSET(JobSettingsPublic, dmDuplex, 94);
CHECK_OFFSET(JobSettingsPublic, dmYResolution, 96);
CHECK_OFFSET(JobSettingsPublic, dmTTOption, 98);
CHECK_OFFSET(JobSettingsPublic, dmCollate, 100);
CHECK_OFFSET(JobSettingsPublic, dmFormName, 102);
CHECK_OFFSET(JobSettingsPublic, dmLogPixels, 166);
CHECK_OFFSET(JobSettingsPublic, dmBitsPerPel, 168);
CHECK_OFFSET(JobSettingsPublic, dmPelsWidth, 172);
CHECK_OFFSET(JobSettingsPublic, dmPelsHeight, 176);
CHECK_OFFSET(JobSettingsPublic, dmNup, 180);
CHECK_OFFSET(JobSettingsPublic, dmDisplayFrequency, 184);
CHECK_OFFSET(JobSettingsPublic, dmICMMethod, 188);
CHECK_OFFSET(JobSettingsPublic, dmICMIntent, 192);
CHECK_OFFSET(JobSettingsPublic, dmMediaType, 196);
CHECK_OFFSET(JobSettingsPublic, dmDitherType, 200);
CHECK_OFFSET(JobSettingsPublic, dmReserved1, 204);
CHECK_OFFSET(JobSettingsPublic, dmReserved2, 208);
CHECK_OFFSET(JobSettingsPublic, dmPanningWidth, 212);
CHECK_OFFSET(JobSettingsPublic, dmPanningHeight, 216);

// Watermark settings inside the render block (edited and stored by the
// watermark dialog and the Advanced page).
struct WatermarkRecord {
    DWORD lWatermarkFlags;  // WM_ON
    char szWatermarkText[44];
    LogFontRec watermarkFont;
    DWORD lWatermarkDarkness;  // percent
    int32_t lWatermarkX;       // -100..100
    int32_t lWatermarkY;
    DWORD lWatermarkRop;  // SRCAND in the background, else SRCCOPY
    BYTE bReserved156;
    BYTE bWatermarkOutline;
    WORD wWatermarkScale;  // percent
    DWORD lWatermarkPages;  // pages choice, WM_PAGES_FROM_SECOND_COPY
};
CHECK_SIZE(WatermarkRecord, 164);
CHECK_OFFSET(WatermarkRecord, szWatermarkText, 4);
CHECK_OFFSET(WatermarkRecord, watermarkFont, 48);
CHECK_OFFSET(WatermarkRecord, lWatermarkDarkness, 140);
CHECK_OFFSET(WatermarkRecord, lWatermarkX, 144);
CHECK_OFFSET(WatermarkRecord, lWatermarkY, 148);
CHECK_OFFSET(WatermarkRecord, lWatermarkRop, 152);
CHECK_OFFSET(WatermarkRecord, bWatermarkOutline, 157);
CHECK_OFFSET(WatermarkRecord, wWatermarkScale, 158);
CHECK_OFFSET(WatermarkRecord, lWatermarkPages, 160);

// Bits of lWatermarkFlags.
#define WM_ON 0x1u
// Bits of lWatermarkPages (its low values choose the pages: 0 all, 1 the
// first only, 4 from the second page, 16 custom).
#define WM_PAGES_FROM_SECOND_COPY 0x2u  // collated copies only
#define WM_ROP_BACKGROUND 0x008800C6u

// The block the rendering side reads at print time. Members marked fixed are
// read by the rendering side only and written with their constant values.
struct RenderSettingsBlock {
    char16_t szCompanion[32];  // companion program when the job needs it
    WORD wBlockVersion;
    WORD wBlockSize;
    WORD wDuplex;
    int16_t sRenderBindingOffset;
    int32_t lPosterTiles;
    BYTE bReserved76[2];
    BYTE bCollateRequest;
    BYTE bDriverCopies;
    WORD wFixed80;   // fixed 1
    int16_t sFixed82;  // fixed -1
    BYTE bReserved84[3];
    BYTE bForceCompanion;
    WORD wFixed88;  // fixed 270
    WORD wReserved90;
    WatermarkRecord watermark;
    BYTE bBorderLine;
    BYTE bSourceFlags;  // SOURCE_*
    BYTE bReserved258[66];
    DWORD lRenderStampFlags;
    LogFontRec renderStampFont;
    DWORD lRenderStampColor;
    DWORD lRenderStampBackColor;
    DWORD dwFixed428;  // fixed 1
    BYTE stampNames[114];
    BYTE bReserved546[14];
    BYTE bStaplePosition;
    BYTE bReserved561;
    BYTE bRenderJobOffset;
    BYTE bReserved563[5];
    int16_t sSortTray;
    int16_t sSortTray2;
    BYTE bSortFlags;  // SORT_MAILBOX
    BYTE bSortCount;
    BYTE bSortOn;
    BYTE bReserved575;
    DWORD lRotateFlag;
    DWORD lRotateAngle;
    int16_t sFitDocumentPaper;
    int16_t sFitOutputPaper;
    DWORD lRenderScale;
    DWORD dwReserved592;
    DWORD lRenderOptions;  // wInstalledOptions and RENDEROPT_*
    char16_t szLogonUser[64];
    BYTE bReserved728[256];
    int16_t sRenderSource;
    WORD wReserved986;
    BYTE bFromListedApp;  // LISTED_APP
    BYTE bReserved989[3];
    DWORD dwReserved992;
    DWORD dwReserved996;
    DWORD dwFixed1000;  // fixed 1
    char szLangDll[16];
    BYTE bReserved1020[8];
    DWORD dwEndSignature;  // "EOSC"
};
CHECK_SIZE(RenderSettingsBlock, JS_RENDER_SIZE);
CHECK_OFFSET(RenderSettingsBlock, wBlockVersion, 64);
CHECK_OFFSET(RenderSettingsBlock, wBlockSize, 66);
CHECK_OFFSET(RenderSettingsBlock, wDuplex, 68);
CHECK_OFFSET(RenderSettingsBlock, sRenderBindingOffset, 70);
CHECK_OFFSET(RenderSettingsBlock, lPosterTiles, 72);
CHECK_OFFSET(RenderSettingsBlock, bCollateRequest, 78);
CHECK_OFFSET(RenderSettingsBlock, bDriverCopies, 79);
CHECK_OFFSET(RenderSettingsBlock, wFixed80, 80);
CHECK_OFFSET(RenderSettingsBlock, sFixed82, 82);
CHECK_OFFSET(RenderSettingsBlock, bForceCompanion, 87);
CHECK_OFFSET(RenderSettingsBlock, wFixed88, 88);
CHECK_OFFSET(RenderSettingsBlock, watermark, 92);
CHECK_OFFSET(RenderSettingsBlock, bBorderLine, 256);
CHECK_OFFSET(RenderSettingsBlock, bSourceFlags, 257);
CHECK_OFFSET(RenderSettingsBlock, lRenderStampFlags, 324);
CHECK_OFFSET(RenderSettingsBlock, renderStampFont, 328);
CHECK_OFFSET(RenderSettingsBlock, lRenderStampColor, 420);
CHECK_OFFSET(RenderSettingsBlock, lRenderStampBackColor, 424);
CHECK_OFFSET(RenderSettingsBlock, dwFixed428, 428);
CHECK_OFFSET(RenderSettingsBlock, stampNames, 432);
CHECK_OFFSET(RenderSettingsBlock, bStaplePosition, 560);
CHECK_OFFSET(RenderSettingsBlock, bRenderJobOffset, 562);
CHECK_OFFSET(RenderSettingsBlock, sSortTray, 568);
CHECK_OFFSET(RenderSettingsBlock, sSortTray2, 570);
CHECK_OFFSET(RenderSettingsBlock, bSortFlags, 572);
CHECK_OFFSET(RenderSettingsBlock, bSortCount, 573);
CHECK_OFFSET(RenderSettingsBlock, bSortOn, 574);
CHECK_OFFSET(RenderSettingsBlock, lRotateFlag, 576);
CHECK_OFFSET(RenderSettingsBlock, lRotateAngle, 580);
CHECK_OFFSET(RenderSettingsBlock, sFitDocumentPaper, 584);
CHECK_OFFSET(RenderSettingsBlock, sFitOutputPaper, 586);
CHECK_OFFSET(RenderSettingsBlock, lRenderScale, 588);
CHECK_OFFSET(RenderSettingsBlock, lRenderOptions, 596);
CHECK_OFFSET(RenderSettingsBlock, szLogonUser, 600);
CHECK_OFFSET(RenderSettingsBlock, sRenderSource, 984);
CHECK_OFFSET(RenderSettingsBlock, bFromListedApp, 988);
CHECK_OFFSET(RenderSettingsBlock, dwFixed1000, 1000);
CHECK_OFFSET(RenderSettingsBlock, szLangDll, 1004);
CHECK_OFFSET(RenderSettingsBlock, dwEndSignature, 1028);

// Absolute positions of the watermark members named by the record's layout.
static_assert(offsetof(RenderSettingsBlock, watermark) + offsetof(WatermarkRecord, watermarkFont) == 140, "");
static_assert(offsetof(RenderSettingsBlock, watermark) + offsetof(WatermarkRecord, lWatermarkPages) == 252, "");

struct TrayMapEntry {
    int32_t lPaperCode;  // -1 paper not set, -2 tray absent
    int32_t lTrayId;
};
CHECK_SIZE(TrayMapEntry, 8);
#define TRAY_SLOTS 12

struct PrivateJobSettings {
    WORD wRenderBlockOffset;  // record offset of renderBlock
    WORD wReserved2;
    DWORD dwSignature;  // "PRIV"
    DWORD lPrivateFlags;  // PRIVF_*
    BYTE bReserved12[80];
    ColorAdjustmentRec colorAdjust;
    WORD wDescStamp;
    WORD wFeatureSelCount;
    BYTE bFeatureSel[64];
    int16_t sSleepTime;
    int16_t sSleepMode;
    int16_t sMultiplePage;  // N pages per sheet, or -T for a poster over T sheets
    int16_t sTonerSave;
    int16_t sMediaType;
    int16_t sHrc;
    int16_t sPageProtect;
    WORD wReserved198;
    WORD wCapsBit5;
    WORD wPrinterCaps;
    WORD wGraphicsRes;
    WORD wReserved206;
    int16_t sGraphicsMode;
    BYTE bReserved210[6];
    DWORD lMacroId;
    int32_t bCollateField;
    BYTE bMacroFlags;
    BYTE bMacroOption;
    BYTE bShowDensity;
    BYTE bDensity;
    BYTE bReserved228;
    BYTE bDensityDefault;
    WORD wScalePercent;
    WORD wCustomUnit;  // CUSTOM_UNIT_*
    WORD wCustomWidth;
    WORD wCustomLength;
    char16_t szCustomName[17];
    DWORD lStampFlags;  // STAMP_ON and the stamp's own bits
    LogFontRec stampFont;
    DWORD lStampColor;
    DWORD lStampBackColor;
    WORD wDuplexFlags;  // DUPLEX_*
    BYTE bBindingFlags;  // BINDING_*
    BYTE bQuickPrintSetup;
    BYTE bMailboxCount;
    BYTE bReserved381;
    WORD wLocaleCode;
    WORD wCompMode1028;
    int16_t sMailbox;
    int16_t sFullTrayAction;
    int16_t sDestination;  // DEST_*, or one mailbox tray
    WORD wBanding;
    WORD wReserved394;
    DWORD lMailboxMonitor;
    BYTE bReserved400[25];
    BYTE bUserSetting;
    BYTE bReserved426;
    BYTE bStaple;
    BYTE bPageFlags;  // PAGE_*
    BYTE bSourceDiffers;
    BYTE bScalingMode;  // SCALING_*
    BYTE bPageRefresh;
    int16_t sFirstPageSource;
    int16_t sOtherPagesSource;
    WORD wInstalledOptions;  // bit i: option i installed; INSTALLED_*
    WORD wAccessoryOptions;
    WORD wMemoryMB;
    WORD wSpecialBits;  // SPECIAL_*
    int16_t sScaleReset;
    WORD wReserved446;
    int32_t lProcessorMode;
    WORD wSecureFlags;  // SECURE_*
    int16_t sSecurePin;
    char16_t szJobUserName[128];
    char16_t szJobName[128];
    char16_t szComputerName[33];
    BYTE bMcopMode;  // MCOP_*
    BYTE bReserved1035;
    WORD wMcopCopies;
    WORD wReserved1038;
    TrayMapEntry trayMap[TRAY_SLOTS];
    BYTE bModelCode;
    BYTE bModelFlags;  // MODELF_*
    int16_t sDocumentPaper;
    int16_t sOutputPaper;
    WORD wReserved1142;
    DWORD lStatusMonitor;
    BYTE bReserved1148[4];
    WORD wSleepHint;
    int16_t sBindingOffset;
    DWORD lIdleSeconds;
    BYTE bJobOffset;
    BYTE bCollateCopy;
    BYTE bGrayText;  // GRAYTEXT_IMPROVE
    BYTE bAdvancedFlags;  // ADVANCED_*
    DWORD lAccessoryCode;
    DWORD lDensityPrinter;
    WORD wDensityLevel;
    char szLanguage[16];
    char16_t szCompanionProgram[16];
    char16_t szToolAtom[16];
    char16_t szOptionIni[16];
    char16_t szCopyIni[16];
    char16_t szIniData[16];
    char16_t szDefData[16];
    WORD wHalftoneSet;
    DevHtInfoRec devHalftone;
    char16_t szMacroName[40];
    RenderSettingsBlock renderBlock;
};
CHECK_SIZE(PrivateJobSettings, JS_PRIVATE_SIZE);
CHECK_OFFSET(PrivateJobSettings, dwSignature, 4);
CHECK_OFFSET(PrivateJobSettings, lPrivateFlags, 8);
CHECK_OFFSET(PrivateJobSettings, colorAdjust, 92);
CHECK_OFFSET(PrivateJobSettings, wDescStamp, 116);
CHECK_OFFSET(PrivateJobSettings, wFeatureSelCount, 118);
CHECK_OFFSET(PrivateJobSettings, bFeatureSel, 120);
CHECK_OFFSET(PrivateJobSettings, sSleepTime, 184);
CHECK_OFFSET(PrivateJobSettings, sSleepMode, 186);
CHECK_OFFSET(PrivateJobSettings, sMultiplePage, 188);
CHECK_OFFSET(PrivateJobSettings, sTonerSave, 190);
CHECK_OFFSET(PrivateJobSettings, sMediaType, 192);
CHECK_OFFSET(PrivateJobSettings, sHrc, 194);
CHECK_OFFSET(PrivateJobSettings, sPageProtect, 196);
CHECK_OFFSET(PrivateJobSettings, wCapsBit5, 200);
CHECK_OFFSET(PrivateJobSettings, wPrinterCaps, 202);
CHECK_OFFSET(PrivateJobSettings, wGraphicsRes, 204);
CHECK_OFFSET(PrivateJobSettings, sGraphicsMode, 208);
CHECK_OFFSET(PrivateJobSettings, lMacroId, 216);
CHECK_OFFSET(PrivateJobSettings, bCollateField, 220);
CHECK_OFFSET(PrivateJobSettings, bMacroFlags, 224);
CHECK_OFFSET(PrivateJobSettings, bMacroOption, 225);
CHECK_OFFSET(PrivateJobSettings, bShowDensity, 226);
CHECK_OFFSET(PrivateJobSettings, bDensity, 227);
CHECK_OFFSET(PrivateJobSettings, bDensityDefault, 229);
CHECK_OFFSET(PrivateJobSettings, wScalePercent, 230);
CHECK_OFFSET(PrivateJobSettings, wCustomUnit, 232);
CHECK_OFFSET(PrivateJobSettings, wCustomWidth, 234);
CHECK_OFFSET(PrivateJobSettings, wCustomLength, 236);
CHECK_OFFSET(PrivateJobSettings, szCustomName, 238);
CHECK_OFFSET(PrivateJobSettings, lStampFlags, 272);
CHECK_OFFSET(PrivateJobSettings, stampFont, 276);
CHECK_OFFSET(PrivateJobSettings, lStampColor, 368);
CHECK_OFFSET(PrivateJobSettings, lStampBackColor, 372);
CHECK_OFFSET(PrivateJobSettings, wDuplexFlags, 376);
CHECK_OFFSET(PrivateJobSettings, bBindingFlags, 378);
CHECK_OFFSET(PrivateJobSettings, bQuickPrintSetup, 379);
CHECK_OFFSET(PrivateJobSettings, bMailboxCount, 380);
CHECK_OFFSET(PrivateJobSettings, wLocaleCode, 382);
CHECK_OFFSET(PrivateJobSettings, wCompMode1028, 384);
CHECK_OFFSET(PrivateJobSettings, sMailbox, 386);
CHECK_OFFSET(PrivateJobSettings, sFullTrayAction, 388);
CHECK_OFFSET(PrivateJobSettings, sDestination, 390);
CHECK_OFFSET(PrivateJobSettings, wBanding, 392);
CHECK_OFFSET(PrivateJobSettings, lMailboxMonitor, 396);
CHECK_OFFSET(PrivateJobSettings, bUserSetting, 425);
CHECK_OFFSET(PrivateJobSettings, bStaple, 427);
CHECK_OFFSET(PrivateJobSettings, bPageFlags, 428);
CHECK_OFFSET(PrivateJobSettings, bSourceDiffers, 429);
CHECK_OFFSET(PrivateJobSettings, bScalingMode, 430);
CHECK_OFFSET(PrivateJobSettings, bPageRefresh, 431);
CHECK_OFFSET(PrivateJobSettings, sFirstPageSource, 432);
CHECK_OFFSET(PrivateJobSettings, sOtherPagesSource, 434);
CHECK_OFFSET(PrivateJobSettings, wInstalledOptions, 436);
CHECK_OFFSET(PrivateJobSettings, wAccessoryOptions, 438);
CHECK_OFFSET(PrivateJobSettings, wMemoryMB, 440);
CHECK_OFFSET(PrivateJobSettings, wSpecialBits, 442);
CHECK_OFFSET(PrivateJobSettings, sScaleReset, 444);
CHECK_OFFSET(PrivateJobSettings, lProcessorMode, 448);
CHECK_OFFSET(PrivateJobSettings, wSecureFlags, 452);
CHECK_OFFSET(PrivateJobSettings, sSecurePin, 454);
CHECK_OFFSET(PrivateJobSettings, szJobUserName, 456);
CHECK_OFFSET(PrivateJobSettings, szJobName, 712);
CHECK_OFFSET(PrivateJobSettings, szComputerName, 968);
CHECK_OFFSET(PrivateJobSettings, bMcopMode, 1034);
CHECK_OFFSET(PrivateJobSettings, wMcopCopies, 1036);
CHECK_OFFSET(PrivateJobSettings, trayMap, 1040);
CHECK_OFFSET(PrivateJobSettings, bModelCode, 1136);
CHECK_OFFSET(PrivateJobSettings, bModelFlags, 1137);
CHECK_OFFSET(PrivateJobSettings, sDocumentPaper, 1138);
CHECK_OFFSET(PrivateJobSettings, sOutputPaper, 1140);
CHECK_OFFSET(PrivateJobSettings, lStatusMonitor, 1144);
CHECK_OFFSET(PrivateJobSettings, wSleepHint, 1152);
CHECK_OFFSET(PrivateJobSettings, sBindingOffset, 1154);
CHECK_OFFSET(PrivateJobSettings, lIdleSeconds, 1156);
CHECK_OFFSET(PrivateJobSettings, bJobOffset, 1160);
CHECK_OFFSET(PrivateJobSettings, bCollateCopy, 1161);
CHECK_OFFSET(PrivateJobSettings, bGrayText, 1162);
CHECK_OFFSET(PrivateJobSettings, bAdvancedFlags, 1163);
CHECK_OFFSET(PrivateJobSettings, lAccessoryCode, 1164);
CHECK_OFFSET(PrivateJobSettings, lDensityPrinter, 1168);
CHECK_OFFSET(PrivateJobSettings, wDensityLevel, 1172);
CHECK_OFFSET(PrivateJobSettings, szLanguage, 1174);
CHECK_OFFSET(PrivateJobSettings, szCompanionProgram, 1190);
CHECK_OFFSET(PrivateJobSettings, szToolAtom, 1222);
CHECK_OFFSET(PrivateJobSettings, szOptionIni, 1254);
CHECK_OFFSET(PrivateJobSettings, szCopyIni, 1286);
CHECK_OFFSET(PrivateJobSettings, szIniData, 1318);
CHECK_OFFSET(PrivateJobSettings, szDefData, 1350);
CHECK_OFFSET(PrivateJobSettings, wHalftoneSet, 1382);
CHECK_OFFSET(PrivateJobSettings, devHalftone, 1384);
CHECK_OFFSET(PrivateJobSettings, szMacroName, 1516);
CHECK_OFFSET(PrivateJobSettings, renderBlock, 1596);

struct JobSettings {
    JobSettingsPublic dm;
    PrivateJobSettings priv;
};
CHECK_SIZE(JobSettings, JS_TOTAL_SIZE);
CHECK_OFFSET(JobSettings, priv, JS_PUBLIC_SIZE);
static_assert(JS_PUBLIC_SIZE + offsetof(PrivateJobSettings, renderBlock) == 1816,
              "the render block sits at record offset 1816");

#ifdef _WIN32
// The portable declarations must match the platform's records member for member.
#define JS_CHECK_PLATFORM(ours, theirs, member) \
    static_assert(offsetof(ours, member) == offsetof(theirs, member), #theirs "." #member)
CHECK_SIZE(DEVMODEW, JS_PUBLIC_SIZE);
JS_CHECK_PLATFORM(JobSettingsPublic, DEVMODEW, dmDeviceName);
JS_CHECK_PLATFORM(JobSettingsPublic, DEVMODEW, dmSpecVersion);
JS_CHECK_PLATFORM(JobSettingsPublic, DEVMODEW, dmDriverVersion);
JS_CHECK_PLATFORM(JobSettingsPublic, DEVMODEW, dmSize);
JS_CHECK_PLATFORM(JobSettingsPublic, DEVMODEW, dmDriverExtra);
JS_CHECK_PLATFORM(JobSettingsPublic, DEVMODEW, dmFields);
JS_CHECK_PLATFORM(JobSettingsPublic, DEVMODEW, dmOrientation);
JS_CHECK_PLATFORM(JobSettingsPublic, DEVMODEW, dmPaperSize);
JS_CHECK_PLATFORM(JobSettingsPublic, DEVMODEW, dmPaperLength);
JS_CHECK_PLATFORM(JobSettingsPublic, DEVMODEW, dmPaperWidth);
JS_CHECK_PLATFORM(JobSettingsPublic, DEVMODEW, dmScale);
JS_CHECK_PLATFORM(JobSettingsPublic, DEVMODEW, dmCopies);
JS_CHECK_PLATFORM(JobSettingsPublic, DEVMODEW, dmDefaultSource);
JS_CHECK_PLATFORM(JobSettingsPublic, DEVMODEW, dmPrintQuality);
JS_CHECK_PLATFORM(JobSettingsPublic, DEVMODEW, dmColor);
JS_CHECK_PLATFORM(JobSettingsPublic, DEVMODEW, dmDuplex);
JS_CHECK_PLATFORM(JobSettingsPublic, DEVMODEW, dmYResolution);
JS_CHECK_PLATFORM(JobSettingsPublic, DEVMODEW, dmTTOption);
JS_CHECK_PLATFORM(JobSettingsPublic, DEVMODEW, dmCollate);
JS_CHECK_PLATFORM(JobSettingsPublic, DEVMODEW, dmFormName);
JS_CHECK_PLATFORM(JobSettingsPublic, DEVMODEW, dmLogPixels);
JS_CHECK_PLATFORM(JobSettingsPublic, DEVMODEW, dmBitsPerPel);
JS_CHECK_PLATFORM(JobSettingsPublic, DEVMODEW, dmPelsWidth);
JS_CHECK_PLATFORM(JobSettingsPublic, DEVMODEW, dmPelsHeight);
JS_CHECK_PLATFORM(JobSettingsPublic, DEVMODEW, dmNup);
JS_CHECK_PLATFORM(JobSettingsPublic, DEVMODEW, dmDisplayFrequency);
JS_CHECK_PLATFORM(JobSettingsPublic, DEVMODEW, dmICMMethod);
JS_CHECK_PLATFORM(JobSettingsPublic, DEVMODEW, dmICMIntent);
JS_CHECK_PLATFORM(JobSettingsPublic, DEVMODEW, dmMediaType);
JS_CHECK_PLATFORM(JobSettingsPublic, DEVMODEW, dmDitherType);
JS_CHECK_PLATFORM(JobSettingsPublic, DEVMODEW, dmReserved1);
JS_CHECK_PLATFORM(JobSettingsPublic, DEVMODEW, dmReserved2);
JS_CHECK_PLATFORM(JobSettingsPublic, DEVMODEW, dmPanningWidth);
JS_CHECK_PLATFORM(JobSettingsPublic, DEVMODEW, dmPanningHeight);
CHECK_SIZE(LOGFONTW, sizeof(LogFontRec));
JS_CHECK_PLATFORM(LogFontRec, LOGFONTW, lfHeight);
JS_CHECK_PLATFORM(LogFontRec, LOGFONTW, lfWeight);
JS_CHECK_PLATFORM(LogFontRec, LOGFONTW, lfItalic);
JS_CHECK_PLATFORM(LogFontRec, LOGFONTW, lfCharSet);
JS_CHECK_PLATFORM(LogFontRec, LOGFONTW, lfPitchAndFamily);
JS_CHECK_PLATFORM(LogFontRec, LOGFONTW, lfFaceName);
CHECK_SIZE(COLORADJUSTMENT, sizeof(ColorAdjustmentRec));
JS_CHECK_PLATFORM(ColorAdjustmentRec, COLORADJUSTMENT, caIlluminantIndex);
JS_CHECK_PLATFORM(ColorAdjustmentRec, COLORADJUSTMENT, caReferenceWhite);
JS_CHECK_PLATFORM(ColorAdjustmentRec, COLORADJUSTMENT, caRedGreenTint);
// DEVHTINFO and COLORINFO are declared only by the kernel-mode display
// headers, which the user-mode toolchain cannot include; their sizes are
// checked above against the documented 132 and 120 bytes.
#undef JS_CHECK_PLATFORM
#endif

// ---------------------------------------------------------------------------
// Operations. Records from callers are untrusted byte buffers: every function
// that reads one takes the number of bytes the caller holds and never reads
// or writes past it, whatever dmSize and dmDriverExtra claim.

// Bits of the job feature mask.
enum : DWORD {
    JOBF_COPIES = 0x00000001,
    JOBF_COLLATE = 0x00000002,
    JOBF_MAILBOX_MCOP = 0x00000080,
    JOBF_DRIVER_COPIES = 0x00010000,
    JOBF_DRIVER_COLLATE = 0x00020000,
    JOBF_NUP = 0x00040000,
    JOBF_POSTER = 0x00080000,
    JOBF_WATERMARK = 0x00100000,
    JOBF_STAMP = 0x00200000,
    JOBF_DRIVER_DUPLEX = 0x00400000,
    JOBF_MAILBOX_SORT = 0x00800000,
    JOBF_FORCE_COMPANION = 0x80000000,
};

// Bits of wPrinterCaps (*PrinterCaps) that the job settings rules read.
#define CAPS_COPIES_99 0x0002      // with CAPS_COPIES_KNOWN: at most 99 copies
#define CAPS_DUPLEX 0x0800
#define CAPS_SOURCE_FLAG 0x1000    // passed to the render block's source flags
#define CAPS_NO_TT_CHOICE 0x4000   // without CAPS_COPIES_KNOWN
#define CAPS_COPIES_KNOWN 0x8000

// Bits of wDuplexFlags (and of the render block's wDuplex, its copy).
#define DUPLEX_ON 0x0100
#define DUPLEX_UNIT 0x0200          // printed by the duplex unit, not by manual duplex
#define DUPLEX_BINDING_MASK 0x00FF  // binding type 0..5

// Bits of lPrivateFlags, read by the rendering side. Bits a merged record
// brings stay as they come; the library sets no others.
#define PRIVF_LANGUAGE_LEVEL2 0x00000040u   // *LanguageLevel is above 1
#define PRIVF_DEVICE_TT_FONTS 0x00000080u   // use the printer's TrueType fonts
#define PRIVF_LANDSCAPE_MINUS90 0x00000200u // landscape turned the other way
#define PRIVF_DEFAULT 0x00002000u           // set in every default record
#define PRIVF_TT_MODE_MASK 0x00018000u      // TrueType mode
#define PRIVF_TT_DOWNLOAD 0x00008000u       // TrueType mode 0: download as TrueType
#define PRIVF_TT_BITIMAGE 0x00010000u       // TrueType mode 1: download as bit image (neither bit: print as graphics)

// Bits of wSpecialBits.
#define SPECIAL_SLEEP_OFF 0x0001        // sleep may be switched off
#define SPECIAL_KEEP_MACRO 0x0002       // keep the macro item
#define SPECIAL_SYSTEM_NAME 0x0004      // jobs carry the system default name
#define SPECIAL_VARIABLE_PITCH 0x0008   // default variable-pitch font
#define SPECIAL_TRAY_SEPARATE 0x0200    // tray separate mode (duplex print first paper)
#define SPECIAL_MPTRAY_DEFAULT 0x8000   // multipurpose-tray default (set by default)

// Bits of bModelFlags: what is still to be taken from the remote setup
// tool's result. All three are set in a default record.
#define MODELF_TRAYS_PENDING 0x01
#define MODELF_OPTIONS_PENDING 0x02
#define MODELF_MEMORY_PENDING 0x04
#define MODELF_ALL_PENDING (MODELF_TRAYS_PENDING | MODELF_OPTIONS_PENDING | MODELF_MEMORY_PENDING)

// lStampFlags: the date and time stamp.
#define STAMP_POSITION_MASK 0x00000003u  // 0 left, 1 centre, 2 right
#define STAMP_BOTTOM 0x00000004u         // else at the top
#define STAMP_OPAQUE 0x00000008u         // background in lStampBackColor, else transparent
#define STAMP_CUSTOM_LISTS 0x00000040u   // stampNames holds the date and time codes, not the names
#define STAMP_ON 0x00000080u
#define STAMP_TIME_SHIFT 8
#define STAMP_TIME_MASK 0x00001F00u      // time format code
#define STAMP_DATE_SHIFT 13
#define STAMP_DATE_MASK 0x0000E000u      // date format code
#define STAMP_DEFAULT_FLAGS 6u           // right, bottom, transparent, date and time code 0

// wSecureFlags: secure print.
#define SECURE_ON 0x0100
#define SECURE_KIND_MASK 0x0007  // 1 and 2 are the kinds that hold the job
#define SECURE_HOLD_BITS 0x0003  // build B's test of a holding kind: either bit
#define SECURE_ANY_KIND 0x00FF   // any kind at all
#define SECURE_CHOICE_ON 0x0001  // the kind the Secure Print check box chooses
#define SECURE_TYPED_NAMES 0x0200  // the user and job names are typed, not the system's
#define SECURE_PIN_MAX 9999        // sSecurePin 0..9999, -1 for none

// bMcopMode: copies made by the printer from one transmitted copy.
#define MCOP_PRINTER 0x01  // a copy unit is installed (bits 8-10 of wInstalledOptions)
#define MCOP_DERIVED 0x80  // the derivation handed this job's copies to the printer

// Bits of wInstalledOptions the record's rules read.
#define INSTALLED_LOWER_TRAY 0x0001   // the optional lower tray
#define INSTALLED_TRAY_OPTION 0x0008  // the tray option of the model-2 source rule
#define INSTALLED_FINISHER 0x0060     // either finisher option
#define INSTALLED_COPY_UNIT 0x0700    // any of the copy-unit options

// bPageFlags.
#define PAGE_MIRROR 0x01
#define PAGE_REVERSE 0x02  // turned by 180 degrees

// bBindingFlags.
#define BINDING_IN_INCHES 0x01
#define BINDING_OFFSET_ON 0x02

// bGrayText.
#define GRAYTEXT_IMPROVE 0x01

// bAdvancedFlags: service items shown on the Device Options panel.
#define ADVANCED_COLLATE_BANDING 0x01  // collate field, banding and special
#define ADVANCED_TRANSFER_VOLTAGE 0x02
#define ADVANCED_DENSITY 0x04
#define ADVANCED_MPTRAY_DEFAULT 0x08
#define ADVANCED_TRAY_SEPARATE 0x10

// Values of wCustomUnit and bScalingMode.
#define CUSTOM_UNIT_MM 0
#define CUSTOM_UNIT_INCH 1
#define SCALING_OFF 0
#define SCALING_FIT 1   // fit to paper size
#define SCALING_FREE 2

// Values of sDestination other than one mailbox tray (1..bMailboxCount).
#define DEST_STANDARD_TRAY 0
#define DEST_STACKER (-1)
#define DEST_SORTER (-2)  // collated copies distributed over the mailbox trays
#define DEST_FINISHER (-3)

// Bits of the render block's bSourceFlags.
#define SOURCE_CAPS_FLAG 0x01  // wPrinterCaps has CAPS_SOURCE_FLAG
#define SOURCE_HAND_FED 0x40   // the job's paper comes by hand

// The render block's bSortFlags, bFromListedApp and lRenderOptions.
#define SORT_MAILBOX 0x01            // collated copies over the mailbox trays
#define LISTED_APP 0x01              // the foreground application is the listed one
#define RENDEROPT_LOWER_TRAY 0x08u   // added for the models with a built-in lower tray
#define RENDEROPT_STANDARD_TRAY 0x80000000u  // output to the standard tray (sDestination 0)

// Fills the record with the model-aware defaults. pDesc may be null (a
// description without any feature). bOwnPrintProcessor: the printer uses the
// driver's own print processor (used by build B only). hPrinter is not used.
void BuildDefaultJobSettings(JobSettings* pJS, const char16_t* pszDriverName, const PrinterDescription* pDesc,
                             BOOL bA4, void* hPrinter, BOOL bOwnPrintProcessor);

// The user's locale prefers A4 (TRUE) or Letter (FALSE).
BOOL UseA4ByLocale();

// Merges a caller's record of cbCaller bytes (null: none) into the working
// record. 0 when the version of either record cannot be determined or no
// temporary could be had (the working record is then unchanged), 1 otherwise.
int MergeJobSettings(JobSettings* pJS, const void* pCaller, size_t cbCaller, const PrinterDescription* pDesc,
                     void* hPrinter, BOOL bOwnPrintProcessor);

// Recomputes the derived members of the private part and the render block.
void DeriveRenderSettings(JobSettings* pJS);
DWORD JobFeatureMask(const JobSettings* pJS);

// 0x0320, 0x0400, 0x0401 by dmSize, else dmSpecVersion; 0 for no record or a
// buffer too small to state its sizes.
WORD SpecVersionOf(const void* pRecord, size_t cbRecord);

// Copies as much of the source as the target has room for; bytes copied, or
// -1 when either version is 0.
int CopyJobSettings(const void* pSrc, size_t cbSrc, void* pDst, size_t cbDst);

// Writes the working record into the caller's output buffer (cbOut bytes),
// never larger than the caller's input record (pIn null: none).
BOOL CopyToCaller(const JobSettings* pJS, const void* pIn, size_t cbIn, void* pOut, size_t cbOut);

int16_t DefaultBinCode(const PrinterDescription* pDesc);  // 7 without a default input slot
int16_t BinCodeOfSlot(const char* pszKeyword);            // 1 for an unknown keyword
BOOL IsDuplexUnitModel(const PrivateJobSettings* pPriv);
BOOL IsDuplexUnitModelCode(BYTE bModelCode);

// The top-level ancestor of the active window has the class "FLWApp" (or the
// given class), compared without case.
BOOL IsListedForegroundApp();
BOOL IsForegroundAppClass(const char16_t* pszClass);

// Landscape without 2-up, or portrait with 2-up: the sheet lies landscape
// (duplex binding and staple position follow it).
inline BOOL IsEffectivelyLandscape(const JobSettings* pJS)
{
    BOOL bTwoUp = pJS->priv.sMultiplePage == 2;
    return (pJS->dm.dmOrientation == DMORIENT_LANDSCAPE && !bTwoUp) ||
           (pJS->dm.dmOrientation == DMORIENT_PORTRAIT && bTwoUp);
}

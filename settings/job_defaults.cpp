// Model-aware defaults of a new job settings record and the locale rule.
#include <cstring>

#include "core/build_config.h"
#include "core/platform.h"
#include "core/util.h"
#include "ppd/lookups.h"
#include "settings/job_description.h"
#include "settings/print_options.h"
#include "settings/job_settings_internal.h"
#include "settings/model_table.h"

namespace {

// String ids of the resource module.
const UINT kIdsStampFace = 65280;
const UINT kIdsLanguage = 4227;
const UINT kIdsLocaleCode = 391;

// These are the fields the public part starts with. DefaultPublicPart later drops DM_COLLATE or
// DM_COPIES depending on the build, and adds DM_COLOR, DM_DUPLEX or DM_COLLATE from the
// description. DefaultLanguageAndQuality may drop DM_PRINTQUALITY.
const DWORD kFieldsA = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_SCALE | DM_COPIES |
                       DM_DEFAULTSOURCE | DM_PRINTQUALITY | DM_TTOPTION | DM_COLLATE | DM_FORMNAME;
static_assert(kFieldsA == 0x0001C71F, "default fields");

// *LandscapeOrientation "Minus90": landscape turned the other way.
const WORD kLandscapeMinus90 = 2;

// Maps an InputSlot keyword to the bin code stored in dmDefaultSource. Several keywords share a
// code; for example, Cassette, Tray and Tray1 all give DMBIN_UPPER.
struct SlotCode {
    const char* pszKeyword;
    int16_t sBin;
};
const SlotCode kSlotCodes[] = {
    {"AutoSelect", DMBIN_AUTO}, {"Upper", DMBIN_UPPER},    {"Lower", DMBIN_LOWER},    {"Cassette", DMBIN_UPPER},
    {"Tray", DMBIN_UPPER},      {"Tray1", DMBIN_UPPER},    {"Tray2", DMBIN_LOWER},    {"Tray3", BIN_TRAY3},
    {"Tray4", BIN_TRAY4},       {"Dual", DMBIN_AUTO},      {"MPTray", BIN_MPTRAY},    {"ManualFeed", DMBIN_MANUAL},
    {"Tower1", 263},            {"Tower2", 264},           {"Tower3", 265},           {"Tower4", 266},
    {"Tower5", 267},            {"Tower6", 268},           {"Tower7", 269},           {"TrayID1", 259},
    {"TrayID2", 260},           {"TrayID3", 261},          {"TrayID4", 262},
};

// Third element of the *SleepMode list ("5, 15, 30, ..."); 1 when the list is
// missing, too short or 30 characters or longer.
int16_t SleepTimeOf(const char* pszList)
{
    // Lists of 30 or more characters are not parsed at all. Example: "5, 15, 30, 60" skips "5" and
    // "15" along with their separators, then parses "30" and gives 30. A third element that does
    // not start with a number gives 0, and the value is cut to int16_t.
    if (!pszList || strlen(pszList) >= 30)
        return 1;
    const char* p = pszList;
    for (int iElement = 0;; ++iElement) {
        while (*p == ',' || *p == ' ' || *p == '\t')
            ++p;
        if (!*p)
            return 1;
        if (iElement == 2) {
            long lValue = 0;
            return ParseLeadingInt(p, &lValue) ? int16_t(lValue) : 0;
        }
        while (*p && *p != ',' && *p != ' ' && *p != '\t')
            ++p;
    }
}

long WideNumber(const char16_t* psz)
{
    // Skips leading spaces and one sign, then reads decimal digits up to the first other
    // character, so u"  -42x" gives -42. Reading stops once the value passes 100000000, which
    // keeps the next lValue * 10 + 9 within a 32-bit long.
    while (*psz == u' ')
        ++psz;
    long lSign = 1;
    if (*psz == u'-' || *psz == u'+')
        lSign = *psz++ == u'-' ? -1 : 1;
    long lValue = 0;
    for (; *psz >= u'0' && *psz <= u'9'; ++psz) {
        lValue = lValue * 10 + (*psz - u'0');
        if (lValue > 100000000)
            break;
    }
    return lSign * lValue;
}

void DefaultColorAdjust(ColorAdjustmentRec* pCa)
{
    memset(pCa, 0, sizeof(*pCa));
    pCa->caSize = sizeof(ColorAdjustmentRec);
    pCa->caRedGamma = pCa->caGreenGamma = pCa->caBlueGamma = 10000;
    pCa->caReferenceWhite = 10000;
}

void DefaultStampFont(LogFontRec* pFont)
{
    memset(pFont, 0, sizeof(*pFont));
    pFont->lfHeight = -11;
    pFont->lfCharSet = 1;
    char16_t szFace[32];
    // The face name comes from the resource string when it loads, and falls back to Arial
    // otherwise. Either way the copy is bounded to 32 characters.
    if (PlatLoadString(kIdsStampFace, szFace, 32) > 0)
        CopyWideBounded(pFont->lfFaceName, szFace, 32);
    else
        CopyWideBounded(pFont->lfFaceName, u"Arial", 32);
}

void DefaultTrayMap(TrayMapEntry* pMap)
{
    // Writes entries 0 to 11, so the array must hold at least 12. Entries 0 and 11 differ from the
    // ten in between.
    pMap[0] = {-1, -1};
    for (int i = 1; i <= 10; ++i)
        pMap[i] = {-2, -2};
    pMap[11] = {-1, -2};
}

void DefaultRenderBlock(JobSettings* pJS)
{
    // Fills the render block from private members set earlier. It must therefore run after
    // ApplyModelRow, which supplies the companion program and the model code read by
    // RenderSourceOf, and after DefaultStampAndTrays, which supplies the stamp.
    // DeriveRenderSettings later rewrites most of these members from the user's choices.
    PrivateJobSettings* pPriv = &pJS->priv;
    RenderSettingsBlock* pRb = &pPriv->renderBlock;
    CopyWideBounded(pRb->szCompanion, pPriv->szCompanionProgram, 32);
    pRb->wBlockVersion = 6;
    pRb->wBlockSize = JS_RENDER_SIZE;
    // Build B keeps a poster in lPosterTiles itself; only N-up is taken from sMultiplePage.
    pRb->lPosterTiles = IsBuildB() ? (pPriv->sMultiplePage >= 2 ? pPriv->sMultiplePage : 1)
                                   : PosterTilesOf(pPriv->sMultiplePage, 1);
    pRb->watermark.lWatermarkRop = WM_ROP_BACKGROUND;
    pRb->watermark.wWatermarkScale = 100;
    pRb->bBorderLine = 1;
    // The hand-fed bit is always set here, together with the caps bit when the caps carry
    // CAPS_SOURCE_FLAG. DeriveSourceFlags later recomputes only the hand-fed bit.
    pRb->bSourceFlags = BYTE(SOURCE_HAND_FED | ((pPriv->wPrinterCaps & CAPS_SOURCE_FLAG) ? SOURCE_CAPS_FLAG : 0));
    pRb->lRenderStampFlags = pPriv->lStampFlags;
    pRb->renderStampFont = pPriv->stampFont;
    pRb->lRenderStampColor = pPriv->lStampColor;
    pRb->lRenderStampBackColor = pPriv->lStampBackColor;
    pRb->sFitDocumentPaper = -1;
    pRb->sFitOutputPaper = -1;
    pRb->lRenderScale = pPriv->wScalePercent;
    pRb->lRenderOptions = RenderOptionsOf(pPriv);
    pRb->sRenderSource = RenderSourceOf(pJS);
    WriteRenderConstants(pJS);
}

}  // namespace

void DefaultHalftone(DevHtInfoRec* pHt)
{
    memset(pHt, 0, sizeof(*pHt));
    pHt->HTFlags = 2;
    pHt->HTPatternSize = 7;
    ColorInfoRec* pCi = &pHt->ColorInfo;
    pCi->Red = {6380, 3350, 0};
    pCi->Green = {2345, 6075, 0};
    pCi->Blue = {1410, 932, 0};
    pCi->Cyan = {2000, 2450, 0};
    pCi->Magenta = {5210, 2100, 0};
    pCi->Yellow = {4750, 5100, 0};
    pCi->AlignmentWhite = {3127, 3290, 0};
    pCi->RedGamma = pCi->GreenGamma = pCi->BlueGamma = 12500;
    pCi->MagentaInCyanDye = 585;
    pCi->YellowInCyanDye = 120;
    pCi->MagentaInYellowDye = 10000;
}

int16_t BinCodeOfSlot(const char* pszKeyword)
{
    // Linear, case-sensitive search in which the first match wins. A null keyword, or one not in
    // the table, gives DMBIN_UPPER rather than DMBIN_AUTO.
    if (pszKeyword) {
        for (const SlotCode& slot : kSlotCodes)
            if (strcmp(slot.pszKeyword, pszKeyword) == 0)
                return slot.sBin;
    }
    return DMBIN_UPPER;
}

int16_t DefaultBinCode(const PrinterDescription* pDesc)
{
    // The result is DMBIN_AUTO when there is no description, no InputSlot feature, or no option at
    // the default index. An existing option's keyword goes through BinCodeOfSlot, so an unknown
    // keyword gives DMBIN_UPPER.
    const UiFeature* pSlots = pDesc ? PredefinedFeature(pDesc, PREDEF_INPUTSLOT) : nullptr;
    const UiOption* pOpt = pSlots ? OptionAt(pDesc, pSlots, int(pSlots->uDefault)) : nullptr;
    return pOpt ? BinCodeOfSlot(BpdStr(pDesc, pOpt->pKeyword)) : int16_t(DMBIN_AUTO);
}

BOOL IsDuplexUnitModelCode(BYTE bModelCode)
{
    return ModelHas(bModelCode, MODELT_DUPLEX_UNIT);
}

// Reads bModelCode, so the result only means something after ApplyModelRow has stored the model
// code.
BOOL IsDuplexUnitModel(const PrivateJobSettings* pPriv)
{
    return IsDuplexUnitModelCode(pPriv->bModelCode);
}

BOOL UseA4ByLocale()
{
    char16_t szCode[16] = {};
    if (!PlatUserCountryCode(szCode, 16))
        return FALSE;
    // The country code is read as a decimal number. Codes 1 and 2, 50 to 59 except 55, and 500 to
    // 599 keep Letter; any other parsed code gives A4. For example, "52" gives Letter, while "55"
    // and "49" give A4. When the platform call fails, the result is FALSE, meaning Letter.
    long n = WideNumber(szCode);
    BOOL bLetter = n == 1 || n == 2 || (n >= 50 && n <= 59 && n != 55) || (n >= 500 && n <= 599);
    return !bLetter;
}

namespace {

// The public part: versions, sizes, fields, the locale's paper and the
// description's defaults.
void DefaultPublicPart(JobSettings* pJS, const char16_t* pszDriverName, const PrinterDescription* pDesc, BOOL bA4,
                       BOOL bOwnPrintProcessor)
{
    JobSettingsPublic* pDm = &pJS->dm;
    CopyWideBounded(pDm->dmDeviceName, pszDriverName ? pszDriverName : u"", 32);
    // Only the low 16 bits of the description's caps are used. Without a description, no cap bit
    // is set.
    WORD wCaps = pDesc ? WORD(pDesc->dwPrinterCaps) : 0;
    pDm->dmSpecVersion = JS_SPEC_VERSION;
    pDm->dmDriverVersion = g_build.wDriverVersion;
    pDm->dmSize = JS_PUBLIC_SIZE;
    pDm->dmDriverExtra = JS_PRIVATE_SIZE;
    pDm->dmFields = kFieldsA;
    // With this build flag, DM_COLLATE is kept only when the driver has its own print processor.
    // DM_COPIES is dropped when the caps lack CAPS_COPIES_KNOWN and there is no own processor.
    // DescHasCollateTrue further down can still add DM_COLLATE back.
    if (g_build.bDriverCopiesNeedProcessor) {
        // Collation and copies by the driver need its own print processor.
        pDm->dmFields &= ~DWORD(DM_COLLATE);
        if (bOwnPrintProcessor)
            pDm->dmFields |= DM_COLLATE;
        if (!(wCaps & CAPS_COPIES_KNOWN) && !bOwnPrintProcessor)
            pDm->dmFields &= ~DWORD(DM_COPIES);
    }
    pDm->dmOrientation = DMORIENT_PORTRAIT;
    pDm->dmDuplex = DMDUP_SIMPLEX;
    pDm->dmTTOption = DMTT_BITMAP;
    pDm->dmColor = DMCOLOR_MONOCHROME;
    pDm->dmCollate = DMCOLLATE_FALSE;
    pDm->dmDefaultSource = DefaultBinCode(pDesc);
    // Paper width and length are in tenths of a millimetre, as in DEVMODE. So 2100 by 2970 is 210
    // by 297 mm, and 2159 by 2794 is 215.9 by 279.4 mm.
    if (bA4) {
        pDm->dmPaperSize = DMPAPER_A4;
        pDm->dmPaperWidth = 2100;
        pDm->dmPaperLength = 2970;
        CopyWideBounded(pDm->dmFormName, u"A4", 32);
    } else {
        pDm->dmPaperSize = DMPAPER_LETTER;
        pDm->dmPaperWidth = 2159;
        pDm->dmPaperLength = 2794;
        CopyWideBounded(pDm->dmFormName, u"Letter", 32);
    }
    pDm->dmScale = 100;
    pDm->dmCopies = 1;
    // The print quality and the y resolution both get the default dpi, which is 300 without a
    // description. DefaultLanguageAndQuality reads the quality back to set wGraphicsRes.
    pDm->dmPrintQuality = pDm->dmYResolution = DescDefaultResolution(pDesc);
    if (pDesc && pDesc->bColorDevice) {
        pDm->dmFields |= DM_COLOR;
        pDm->dmColor = DMCOLOR_COLOR;
    }
    if (DescHasDuplex(pDesc) || (wCaps & CAPS_DUPLEX))
        pDm->dmFields |= DM_DUPLEX;
    if (DescHasCollateTrue(pDesc))
        pDm->dmFields |= DM_COLLATE;
}

// The private part's values that come from the description and the build.
void DefaultPrivatePart(JobSettings* pJS, const PrinterDescription* pDesc, BOOL bA4)
{
    const JobSettingsPublic* pDm = &pJS->dm;
    PrivateJobSettings* pPriv = &pJS->priv;
    // Runs after DefaultPublicPart because it reads dmScale and dmDefaultSource. Its flag members
    // are OR'ed into a record that BuildDefaultJobSettings has already zeroed.
    WORD wCaps = pDesc ? WORD(pDesc->dwPrinterCaps) : 0;
    pPriv->dwSignature = JS_PRIVATE_SIGNATURE;
    pPriv->wPrinterCaps = wCaps;
    pPriv->wCapsBit5 = (wCaps >> 5) & 1;
    if (pDesc && pDesc->wLandscapeOrientation == kLandscapeMinus90)
        pPriv->lPrivateFlags |= PRIVF_LANDSCAPE_MINUS90;
    if (pDesc && pDesc->dwLanguageLevel > 1)
        pPriv->lPrivateFlags |= PRIVF_LANGUAGE_LEVEL2;
    pPriv->lPrivateFlags |= PRIVF_DEFAULT;
    DefaultColorAdjust(&pPriv->colorAdjust);
    pPriv->wDescStamp = pDesc ? DescriptionStamp(pDesc) : 0;
    ResetFeatureSelections(pPriv, pDesc);
    // The sleep time is the third element of the description's *SleepMode list. wSleepHint further
    // down keeps a copy of it.
    pPriv->sSleepTime = SleepTimeOf(pDesc ? BpdStr(pDesc, pDesc->pSleepMode) : nullptr);
    pPriv->sSleepMode = 1;
    pPriv->sMultiplePage = DescDefaultOptionValue(pDesc, PREDEF_MULTIPLEPAGE);
    pPriv->sTonerSave = DescDefaultOptionValue(pDesc, PREDEF_TONERSAVEMODE);
    pPriv->sMediaType = DescDefaultOptionValue(pDesc, PREDEF_MEDIATYPE);
    pPriv->sHrc = DescDefaultOptionValue(pDesc, PREDEF_HRC);
    pPriv->sPageProtect = DescDefaultOptionValue(pDesc, PREDEF_PAGEPROTECT);
    pPriv->sGraphicsMode = DescDefaultOptionValue(pDesc, PREDEF_GRAPHICSMODE);
    pPriv->bCollateField = g_build.bCollateFieldDefault;
    pPriv->bMacroOption = 1;
    pPriv->bShowDensity = (pDesc && pDesc->bShowBiasVolt) ? 1 : 0;
    // The density is read from the BiasVolt default only when the description shows it; otherwise
    // both the density and its default stay 0.
    pPriv->bDensity = pPriv->bShowDensity ? BYTE(DescDefaultOptionValue(pDesc, PREDEF_BIASVOLT)) : 0;
    pPriv->bDensityDefault = pPriv->bDensity;
    pPriv->wScalePercent = WORD(pDm->dmScale);
    pPriv->wCustomUnit = bA4 ? CUSTOM_UNIT_MM : CUSTOM_UNIT_INCH;
    pPriv->bBindingFlags = bA4 ? 0 : BINDING_IN_INCHES;
    pPriv->wCustomWidth = 699;
    pPriv->wCustomLength = 1160;
    // Without a description, only the quick print setup flag counts as set. The mailbox monitor
    // and gray text are then off, and banding depends on the build flag alone.
    DWORD dwFlags = pDesc ? pDesc->dwDefaultFlags : DEFFLAG_QUICKPRINTSETUP;
    pPriv->bQuickPrintSetup = (dwFlags & DEFFLAG_QUICKPRINTSETUP) ? 1 : 0;
    pPriv->lMailboxMonitor = (dwFlags & DEFFLAG_MXMONITOR) ? 1 : 0;
    pPriv->bGrayText = (dwFlags & DEFFLAG_GRAYTEXT) ? GRAYTEXT_IMPROVE : 0;
    pPriv->wBanding = (g_build.bBandingOff || (dwFlags & DEFFLAG_NOBANDING)) ? 0 : 1;
    pPriv->wCompMode1028 = (pDesc && pDesc->bCompMode1028) ? 1 : 0;
    pPriv->sFirstPageSource = pPriv->sOtherPagesSource = pDm->dmDefaultSource;
    pPriv->wMemoryMB = 32;
    pPriv->wSpecialBits = SPECIAL_MPTRAY_DEFAULT;
    pPriv->lAccessoryCode = DMBIN_AUTO;
    pPriv->sFullTrayAction = 1;
    pPriv->sSecurePin = -1;
    pPriv->wSleepHint = WORD(pPriv->sSleepTime);
    pPriv->sScaleReset = 1;
    pPriv->lProcessorMode = 1;
    pPriv->lDensityPrinter = 1;
}

// The model row of the description's nickname: code, file and program names.
void ApplyModelRow(JobSettings* pJS, const PrinterDescription* pDesc)
{
    // The profile is chosen from the nickname and the file name, both of which are null without a
    // description. Each of its six names is copied, bounded to 16 characters. The duplex-unit test
    // and the two papers need the model code and dmPaperSize, so this runs after DefaultPublicPart
    // and stores bModelCode before testing it.
    PrivateJobSettings* pPriv = &pJS->priv;
    ModelProfile profile;
    SelectModelProfile(pDesc ? BpdStr(pDesc, pDesc->pNickName) : nullptr,
                       pDesc ? BpdWStr(pDesc, pDesc->pFileName) : nullptr, &profile);
    pPriv->bModelCode = profile.bModelCode;
    CopyWideBounded(pPriv->szCompanionProgram, profile.szCompanionProgram, 16);
    CopyWideBounded(pPriv->szToolAtom, profile.szToolAtom, 16);
    CopyWideBounded(pPriv->szOptionIni, profile.szOptionIni, 16);
    CopyWideBounded(pPriv->szCopyIni, profile.szCopyIni, 16);
    CopyWideBounded(pPriv->szIniData, profile.szIniData, 16);
    CopyWideBounded(pPriv->szDefData, profile.szDefData, 16);
    pPriv->wDuplexFlags = IsDuplexUnitModel(pPriv) ? DUPLEX_UNIT : 0;
    pPriv->bModelFlags |= MODELF_ALL_PENDING;
    pPriv->sDocumentPaper = pPriv->sOutputPaper = pJS->dm.dmPaperSize;
}

// The stamp's defaults and the tray map.
void DefaultStampAndTrays(PrivateJobSettings* pPriv)
{
    pPriv->lStampFlags = STAMP_DEFAULT_FLAGS;
    DefaultStampFont(&pPriv->stampFont);
    pPriv->lStampColor = 0;
    pPriv->lStampBackColor = 0xFFFFFF;
    DefaultTrayMap(pPriv->trayMap);
}

// The texts of the resource module, the resolution rules and the halftone.
void DefaultLanguageAndQuality(JobSettings* pJS, const PrinterDescription* pDesc)
{
    JobSettingsPublic* pDm = &pJS->dm;
    PrivateJobSettings* pPriv = &pJS->priv;
    char16_t szText[64];
    if (PlatLoadString(kIdsLanguage, szText, 64) > 0)
        WideToAnsi(pPriv->szLanguage, szText, sizeof(pPriv->szLanguage));
    pPriv->wLocaleCode = PlatLoadString(kIdsLocaleCode, szText, 64) > 0 ? WORD(WideNumber(szText)) : 0;

    // A description that offers 1200 dpi loses DM_PRINTQUALITY from the fields. wGraphicsRes is
    // 600 only when the default quality is exactly 1200.
    if (DescOffersResolution(pDesc, 1200))
        pDm->dmFields &= ~DWORD(DM_PRINTQUALITY);
    pPriv->wGraphicsRes = pDm->dmPrintQuality == 1200 ? 600 : 0;

    pPriv->wHalftoneSet = 0;
    DefaultHalftone(&pPriv->devHalftone);
}

}  // namespace

void BuildDefaultJobSettings(JobSettings* pJS, const char16_t* pszDriverName, const PrinterDescription* pDesc,
                             BOOL bA4, void* hPrinter, BOOL bOwnPrintProcessor)
{
    // Zeroing first leaves every member the helpers do not set at 0, and gives them clean members
    // to OR flags into. The order matters. The public part gives scale, source and paper to the
    // private part and the model row. The model row gives the model code and companion program to
    // the render block. The stamp must exist before DefaultRenderBlock copies it.
    memset(pJS, 0, sizeof(*pJS));
    DefaultPublicPart(pJS, pszDriverName, pDesc, bA4, bOwnPrintProcessor);
    DefaultPrivatePart(pJS, pDesc, bA4);
    ApplyModelRow(pJS, pDesc);
    pJS->priv.wRenderBlockOffset = RenderBlockOffsetOf(pJS);
    DefaultStampAndTrays(&pJS->priv);
    DefaultRenderBlock(pJS);
    DefaultLanguageAndQuality(pJS, pDesc);
}

// Defaults of a new record (build A) and the locale rule.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/build_config.h"
#include "core/platform.h"
#include "ppd/lookups.h"
#include "settings/job_settings.h"
#include "settings_fixtures.h"

namespace {

// Wraps a terminated char16_t string so that EXPECT_EQ compares contents rather than pointers.
std::u16string Text(const char16_t* psz)
{
    return std::u16string(psz);
}

class JobDefaults : public ::testing::Test {
protected:
    // Platform test values are reset before each test, so strings or country codes set by another
    // test do not leak in.
    void SetUp() override { ResetPlatformValues(); }
};

TEST_F(JobDefaults, PublicPartFromFullDescription)
{
    // The fixture must load, or every value below would be meaningless.
    ASSERT_NE(Fixture("full.ppd"), nullptr);
    JobSettings js = DefaultsFor("full.ppd");
    EXPECT_EQ(Text(js.dm.dmDeviceName), u"Test Printer");
    // 0x0401 and 220 are the platform's DM_SPECVERSION and the size of DEVMODEW; the private part
    // follows in dmDriverExtra bytes.
    EXPECT_EQ(js.dm.dmSpecVersion, 0x0401);
    EXPECT_EQ(js.dm.dmDriverVersion, g_build.wDriverVersion);
    EXPECT_EQ(js.dm.dmSize, 220);
    EXPECT_EQ(js.dm.dmDriverExtra, 2628);
    // Duplex feature adds DM_DUPLEX; 1200 dpi on offer removes DM_PRINTQUALITY.
    EXPECT_EQ(js.dm.dmFields, (0x0001C71Fu | DM_DUPLEX) & ~DWORD(DM_PRINTQUALITY));
    EXPECT_EQ(js.dm.dmOrientation, 1);
    EXPECT_EQ(js.dm.dmPaperSize, 1);
    // Letter in tenths of a millimetre: 8.5 * 254 = 2159 and 11 * 254 = 2794.
    EXPECT_EQ(js.dm.dmPaperWidth, 2159);
    EXPECT_EQ(js.dm.dmPaperLength, 2794);
    EXPECT_EQ(Text(js.dm.dmFormName), u"Letter");
    EXPECT_EQ(js.dm.dmScale, 100);
    EXPECT_EQ(js.dm.dmCopies, 1);
    EXPECT_EQ(js.dm.dmDefaultSource, 2);  // DefaultInputSlot Tray2
    EXPECT_EQ(js.dm.dmPrintQuality, 600);
    EXPECT_EQ(js.dm.dmYResolution, 600);
    EXPECT_EQ(js.dm.dmColor, 1);
    EXPECT_EQ(js.dm.dmDuplex, 1);
    EXPECT_EQ(js.dm.dmTTOption, 1);
    EXPECT_EQ(js.dm.dmCollate, 0);
}

TEST_F(JobDefaults, PrivatePartFromFullDescription)
{
    JobSettings js = DefaultsFor("full.ppd");
    const PrivateJobSettings& p = js.priv;
    // The numbers agree with the render block closing the record: 1816 + 1032 (its wBlockSize
    // below) = 2848 = 220 + 2628.
    EXPECT_EQ(p.wRenderBlockOffset, 1816);
    EXPECT_EQ(memcmp(&p.dwSignature, "PRIV", 4), 0);
    EXPECT_EQ(p.lPrivateFlags, 0x2000u | 0x200u | 0x40u);  // Minus90, level 2
    EXPECT_EQ(p.colorAdjust.caSize, 24);
    EXPECT_EQ(p.colorAdjust.caRedGamma, 10000);
    EXPECT_EQ(p.colorAdjust.caReferenceWhite, 10000);
    EXPECT_EQ(p.wDescStamp, DescriptionStamp(Fixture("full.ppd")));
    EXPECT_EQ(p.sSleepTime, 30);
    EXPECT_EQ(p.wSleepHint, 30);
    EXPECT_EQ(p.sSleepMode, 1);
    EXPECT_EQ(p.sMultiplePage, 1);
    EXPECT_EQ(p.sTonerSave, 3);
    EXPECT_EQ(p.sMediaType, 5);
    EXPECT_EQ(p.sHrc, 2);
    EXPECT_EQ(p.sPageProtect, 1);
    EXPECT_EQ(p.sGraphicsMode, 7);
    EXPECT_EQ(p.wPrinterCaps, 0x1000);
    EXPECT_EQ(p.wCapsBit5, 0);
    EXPECT_EQ(p.wGraphicsRes, 0);
    EXPECT_EQ(p.bCollateField, 1);
    EXPECT_EQ(p.bMacroOption, 1);
    EXPECT_EQ(p.bShowDensity, 1);
    EXPECT_EQ(p.bDensity, 3);
    EXPECT_EQ(p.bDensityDefault, 3);
    EXPECT_EQ(p.wScalePercent, 100);
    EXPECT_EQ(p.wCustomUnit, 1);
    EXPECT_EQ(p.bBindingFlags, 1);
    EXPECT_EQ(p.wCustomWidth, 699);
    EXPECT_EQ(p.wCustomLength, 1160);
    EXPECT_EQ(p.lStampFlags, 6u);
    EXPECT_EQ(p.stampFont.lfHeight, -11);
    EXPECT_EQ(p.stampFont.lfCharSet, 1);
    EXPECT_EQ(Text(p.stampFont.lfFaceName), u"Arial");
    EXPECT_EQ(p.lStampBackColor, 0xFFFFFFu);
    EXPECT_EQ(p.wDuplexFlags, 0);  // code 106 has no duplex unit
    EXPECT_EQ(p.bQuickPrintSetup, 0);
    EXPECT_EQ(p.lMailboxMonitor, 1u);
    EXPECT_EQ(p.bGrayText, 1);
    EXPECT_EQ(p.wCompMode1028, 1);
    EXPECT_EQ(p.wBanding, 1);
    EXPECT_EQ(p.sFullTrayAction, 1);
    EXPECT_EQ(p.sFirstPageSource, 2);
    EXPECT_EQ(p.sOtherPagesSource, 2);
    EXPECT_EQ(p.wMemoryMB, 32);
    EXPECT_EQ(p.wSpecialBits, 0x8000);
    EXPECT_EQ(p.sScaleReset, 1);
    EXPECT_EQ(p.lProcessorMode, 1);
    EXPECT_EQ(p.sSecurePin, -1);
    EXPECT_EQ(p.bModelCode, 106);
    EXPECT_EQ(p.bModelFlags, 0x07);
    EXPECT_EQ(p.sDocumentPaper, 1);
    EXPECT_EQ(p.sOutputPaper, 1);
    EXPECT_EQ(p.lAccessoryCode, 7u);
    EXPECT_EQ(p.lDensityPrinter, 1u);
    EXPECT_EQ(Text(p.szCompanionProgram), u"QVS1XJ4A.EXE");
    EXPECT_EQ(Text(p.szToolAtom), u"QVRBATOM_5270");
    EXPECT_EQ(Text(p.szDefData), u"VD5270.dat");
    // The tray map starts and ends with a -1 paper code around ten entries of -2; entry 11 keeps
    // -2 as its tray.
    EXPECT_EQ(p.trayMap[0].lPaperCode, -1);
    EXPECT_EQ(p.trayMap[0].lTrayId, -1);
    for (int i = 1; i <= 10; ++i) {
        EXPECT_EQ(p.trayMap[i].lPaperCode, -2) << i;
        EXPECT_EQ(p.trayMap[i].lTrayId, -2) << i;
    }
    EXPECT_EQ(p.trayMap[11].lPaperCode, -1);
    EXPECT_EQ(p.trayMap[11].lTrayId, -2);
    EXPECT_EQ(p.devHalftone.HTFlags, 2u);
    EXPECT_EQ(p.devHalftone.HTPatternSize, 7u);
    EXPECT_EQ(p.devHalftone.ColorInfo.Red.x, 6380);
    EXPECT_EQ(p.devHalftone.ColorInfo.AlignmentWhite.y, 3290);
    EXPECT_EQ(p.devHalftone.ColorInfo.BlueGamma, 12500);
    EXPECT_EQ(p.devHalftone.ColorInfo.MagentaInCyanDye, 585);
    EXPECT_EQ(p.devHalftone.ColorInfo.YellowInCyanDye, 120);
    EXPECT_EQ(p.devHalftone.ColorInfo.MagentaInYellowDye, 10000);
}

TEST_F(JobDefaults, RenderBlockDefaults)
{
    JobSettings js = DefaultsFor("full.ppd");
    const RenderSettingsBlock& rb = js.priv.renderBlock;
    EXPECT_EQ(Text(rb.szCompanion), u"QVS1XJ4A.EXE");
    EXPECT_EQ(rb.wBlockVersion, 6);
    EXPECT_EQ(rb.wBlockSize, 1032);
    EXPECT_EQ(rb.lPosterTiles, 1);
    EXPECT_EQ(rb.wFixed80, 1);
    EXPECT_EQ(rb.sFixed82, -1);
    EXPECT_EQ(rb.wFixed88, 270);
    EXPECT_EQ(rb.watermark.lWatermarkRop, 0x008800C6u);
    EXPECT_EQ(rb.watermark.wWatermarkScale, 100);
    EXPECT_EQ(rb.bBorderLine, 1);
    EXPECT_EQ(rb.bSourceFlags, 0x41);  // caps 0x1000
    EXPECT_EQ(rb.lRenderStampFlags, 6u);
    // The render block's stamp font is a byte-for-byte copy of the private stampFont.
    EXPECT_EQ(memcmp(&rb.renderStampFont, &js.priv.stampFont, sizeof(LogFontRec)), 0);
    EXPECT_EQ(rb.lRenderStampBackColor, 0xFFFFFFu);
    EXPECT_EQ(rb.dwFixed428, 1u);
    EXPECT_EQ(rb.sFitDocumentPaper, -1);
    EXPECT_EQ(rb.sFitOutputPaper, -1);
    EXPECT_EQ(rb.lRenderScale, 100u);
    EXPECT_EQ(rb.dwFixed1000, 1u);
    EXPECT_STREQ(rb.szLangDll, "VLN7L03A.DLL");
    EXPECT_EQ(memcmp(&rb.dwEndSignature, "EOSC", 4), 0);
}

TEST_F(JobDefaults, FeatureSelectionsFollowDescriptionDefaults)
{
    const PrinterDescription* pDesc = Fixture("full.ppd");
    JobSettings js = DefaultsFor("full.ppd");
    struct {
        const char* pszFeature;
        int iSel;
    } const aExpected[] = {
        {"PageSize", 0}, {"InputSlot", 1},     {"Resolution", 1},  {"Duplex", 0},
        {"Collate", 1},  {"MultiplePage", 0},  {"TonerSaveMode", 1}, {"MediaType", 1},
        {"HRC", 1},      {"PageProtect", 0},   {"GraphicsMode", 0}, {"BiasVolt", 2},
        {"PageSizeL", 255},  // a default without options
    };
    // Selections are indexed by the feature's position in the description's feature list. Both
    // counts are checked, so every document feature has an expected value.
    ASSERT_EQ(js.priv.wFeatureSelCount, pDesc->wDocFeatureCount);
    ASSERT_EQ(js.priv.wFeatureSelCount, sizeof(aExpected) / sizeof(aExpected[0]));
    for (const auto& e : aExpected) {
        int iPos = -1;
        ASSERT_NE(FindByKeywordPos(pDesc, pDesc->pFeatures, e.pszFeature, &iPos), nullptr) << e.pszFeature;
        EXPECT_EQ(js.priv.bFeatureSel[iPos], e.iSel) << e.pszFeature;
    }
}

TEST_F(JobDefaults, DescriptionWithoutFeaturesUsesFallbacks)
{
    JobSettings js = DefaultsFor("minimal.ppd");
    EXPECT_EQ(js.dm.dmFields, 0x0001C71Fu);
    // 7 is the bin code of AutoSelect, and the 258 below is that of MPTray, both as the BinCodes
    // test lists them.
    EXPECT_EQ(js.dm.dmDefaultSource, 7);
    EXPECT_EQ(js.dm.dmPrintQuality, 300);
    EXPECT_EQ(js.priv.sSleepTime, 1);
    EXPECT_EQ(js.priv.sMultiplePage, 0);
    EXPECT_EQ(js.priv.sMediaType, 0);
    EXPECT_EQ(js.priv.bShowDensity, 0);
    EXPECT_EQ(js.priv.bDensity, 0);
    EXPECT_EQ(js.priv.wFeatureSelCount, 0);
    // With no features, only 0x2000 is left of the full description's private flags.
    EXPECT_EQ(js.priv.lPrivateFlags, 0x2000u);
    EXPECT_EQ(js.priv.bQuickPrintSetup, 1);  // description default
    // Code 97 has a duplex unit; its automatic source is the multipurpose tray.
    EXPECT_EQ(js.priv.bModelCode, 97);
    EXPECT_EQ(js.priv.wDuplexFlags, 0x0200);
    EXPECT_EQ(js.priv.renderBlock.sRenderSource, 258);
}

TEST_F(JobDefaults, CapsAndResolutionRules)
{
    JobSettings js = DefaultsFor("copies99.ppd");
    EXPECT_EQ(js.priv.wPrinterCaps, 0x8002);
    // copies99.ppd prints at 1200 dpi while graphics use 600, and DM_PRINTQUALITY is dropped, as
    // with full.ppd's 1200 dpi offer.
    EXPECT_EQ(js.dm.dmPrintQuality, 1200);
    EXPECT_EQ(js.priv.wGraphicsRes, 600);
    EXPECT_FALSE(js.dm.dmFields & DM_PRINTQUALITY);
    EXPECT_EQ(js.priv.wBanding, 0);   // NoBanding
    EXPECT_EQ(js.priv.sSleepTime, 1);  // only two sleep values

    JobSettings jsCaps = DefaultsFor("duplexcaps.ppd");
    EXPECT_TRUE(jsCaps.dm.dmFields & DM_DUPLEX);  // caps 0x0800 without a Duplex feature
    // duplexcaps.ppd gives the same value, 2, to the multiple-page setting and to the poster
    // tiles.
    EXPECT_EQ(jsCaps.priv.sMultiplePage, 2);
    EXPECT_EQ(jsCaps.priv.renderBlock.lPosterTiles, 2);
}

TEST_F(JobDefaults, A4Paper)
{
    // The second argument of DefaultsFor asks for A4 paper. With it, the custom unit and binding
    // flags turn to 0 and the document paper follows dmPaperSize 9.
    JobSettings js = DefaultsFor("full.ppd", TRUE);
    EXPECT_EQ(js.dm.dmPaperSize, 9);
    EXPECT_EQ(js.dm.dmPaperWidth, 2100);
    EXPECT_EQ(js.dm.dmPaperLength, 2970);
    EXPECT_EQ(Text(js.dm.dmFormName), u"A4");
    EXPECT_EQ(js.priv.wCustomUnit, 0);
    EXPECT_EQ(js.priv.bBindingFlags, 0);
    EXPECT_EQ(js.priv.sDocumentPaper, 9);
}

TEST_F(JobDefaults, NoDescriptionAtAll)
{
    JobSettings js = DefaultsFor(nullptr);
    EXPECT_EQ(js.dm.dmPrintQuality, 300);
    EXPECT_EQ(js.dm.dmDefaultSource, 7);
    // With no description at all, the model falls back to code 96 rather than minimal.ppd's 97,
    // while source and quality take the same fallbacks.
    EXPECT_EQ(js.priv.bModelCode, 96);
}

TEST_F(JobDefaults, LongDriverNameIsCut)
{
    JobSettings js;
    BuildDefaultJobSettings(&js, u"A printer driver name that is far longer than thirty-one characters", nullptr,
                            FALSE, nullptr, TRUE);
    // A driver name longer than the field is cut to its first 31 characters.
    EXPECT_EQ(Text(js.dm.dmDeviceName).size(), 31u);
}

#ifndef _WIN32
TEST_F(JobDefaults, StringsOfTheResourceModule)
{
    // Off Windows, the resource strings come from the platform test hook. The face name feeds both
    // stamp fonts, and the other two strings give the language and the locale code; with no
    // strings, these are empty and 0.
    PlatTestSetString(65280, u"MS UI Gothic");
    PlatTestSetString(4227, u"ENGLISH");
    PlatTestSetString(391, u"11");
    JobSettings js = DefaultsFor("full.ppd");
    EXPECT_EQ(Text(js.priv.stampFont.lfFaceName), u"MS UI Gothic");
    EXPECT_EQ(Text(js.priv.renderBlock.renderStampFont.lfFaceName), u"MS UI Gothic");
    EXPECT_STREQ(js.priv.szLanguage, "ENGLISH");
    EXPECT_EQ(js.priv.wLocaleCode, 11);

    PlatTestClearStrings();
    js = DefaultsFor("full.ppd");
    EXPECT_STREQ(js.priv.szLanguage, "");
    EXPECT_EQ(js.priv.wLocaleCode, 0);
}

TEST_F(JobDefaults, LocaleRule)
{
    struct {
        const char16_t* pszCode;
        bool bA4;
    } const aCases[] = {
        {u"55", true},  {u"52", false}, {u"1", false},   {u"44", true},  {u"2", false},
        {u"50", false}, {u"59", false}, {u"500", false}, {u"599", false}, {u"600", true},
        {u"0", true},   {u"-1", true},  {u"81", true},   {u"", true},
    };
    // Each case sets the country code the rule reads. 55, between the Letter codes 50 and 59,
    // gives A4, and so does 600, just past 599. Empty, 0 and negative codes give A4, while an
    // unreadable code gives Letter.
    for (const auto& c : aCases) {
        PlatTestSetCountryCode(c.pszCode);
        EXPECT_EQ(UseA4ByLocale() != FALSE, c.bA4) << std::string(c.pszCode, c.pszCode + Text(c.pszCode).size());
    }
    PlatTestSetCountryCode(nullptr);  // cannot be read
    EXPECT_FALSE(UseA4ByLocale());
}
#endif

// Keywords match case-sensitively: "tray2" falls to 1 like an unknown keyword, while "Tray2" is 2.
// Tower and TrayID numbers step the codes up from 263 and 259.
TEST(BinCodes, SlotKeywords)
{
    struct {
        const char* pszKeyword;
        int iBin;
    } const aCases[] = {
        {"AutoSelect", 7}, {"Upper", 1},    {"Lower", 2},    {"Cassette", 1},   {"Tray", 1},     {"Tray1", 1},
        {"Tray2", 2},      {"Tray3", 256},  {"Tray4", 257},  {"Dual", 7},       {"MPTray", 258}, {"ManualFeed", 4},
        {"Tower1", 263},   {"Tower7", 269}, {"TrayID1", 259}, {"TrayID4", 262}, {"tray2", 1},    {"Unknown", 1},
    };
    for (const auto& c : aCases)
        EXPECT_EQ(BinCodeOfSlot(c.pszKeyword), c.iBin) << c.pszKeyword;
}

TEST(BinCodes, DuplexUnitModels)
{
    // All 256 model codes are checked, so any code added to or dropped from the duplex-unit set
    // fails here. 97 of minimal.ppd is in the set and 106 of full.ppd is not, which matches their
    // wDuplexFlags defaults.
    for (int i = 0; i < 256; ++i) {
        bool bExpected = i == 97 || i == 99 || i == 100 || i == 101 || i == 105 || i == 107 || (i >= 176 && i <= 191);
        EXPECT_EQ(IsDuplexUnitModelCode(BYTE(i)) != FALSE, bExpected) << i;
    }
}

}  // namespace

// Build B's rules: defaults, merge limits, its own derivation, its model table.
#include <gtest/gtest.h>

#include <string>

#include "core/build_config.h"
#include "core/platform.h"
#include "settings/job_settings.h"
#include "settings/model_table.h"
#include "settings_fixtures.h"

namespace {

std::u16string S(const char16_t* psz)
{
    return psz;
}

// Every test of this fixture fails at once unless the program is build B. Each starts from reset
// platform test values, so nothing set by an earlier test carries over.
class BuildB : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(IsBuildB());
        ResetPlatformValues();
    }
};

TEST_F(BuildB, Defaults)
{
    // The third argument of DefaultsFor is the own-print-processor flag, as the merge cases below
    // pass it.
    JobSettings js = DefaultsFor("full.ppd");  // Collate True, own print processor
    EXPECT_EQ(js.dm.dmDriverVersion, 329);
    EXPECT_TRUE(js.dm.dmFields & DM_COLLATE);
    EXPECT_EQ(js.priv.bCollateField, 0);
    EXPECT_EQ(js.priv.wBanding, 0);
    EXPECT_STREQ(js.priv.renderBlock.szLangDll, "RGLMV04A.DLL");

    // No Collate feature, not the own print processor, caps without 0x8000.
    js = DefaultsFor("minimal.ppd", FALSE, FALSE);
    EXPECT_FALSE(js.dm.dmFields & DM_COLLATE);
    EXPECT_FALSE(js.dm.dmFields & DM_COPIES);
    // 0x0001471F is the full-description mask 0x0001C71F less DM_COLLATE (0x8000); DM_COPIES is
    // taken off as well.
    EXPECT_EQ(js.dm.dmFields, 0x0001471Fu & ~DWORD(DM_COPIES));

    js = DefaultsFor("minimal.ppd", FALSE, TRUE);
    EXPECT_TRUE(js.dm.dmFields & DM_COLLATE);
    EXPECT_TRUE(js.dm.dmFields & DM_COPIES);

    // The 0x8000 caps bit keeps DM_COPIES even without the own print processor.
    js = DefaultsFor("copies99.ppd", FALSE, FALSE);  // caps 0x8002
    EXPECT_TRUE(js.dm.dmFields & DM_COPIES);
}

TEST_F(BuildB, CopiesNeedTheOwnPrintProcessorWithoutKnownLimit)
{
    struct {
        const char* pszFixture;
        BOOL bOwn;
        int16_t sIn;
        int16_t sOut;
    } const aCases[] = {
        {"full.ppd", TRUE, 500, 500},  {"full.ppd", FALSE, 500, 1},   {"full.ppd", FALSE, 2, 1},
        {"copies99.ppd", FALSE, 99, 99}, {"copies99.ppd", TRUE, 100, 1},
    };
    // full.ppd has no known copy limit, so its copies survive only with the own print processor.
    // copies99.ppd keeps up to 99 either way and drops 100 to 1 even with it.
    for (const auto& c : aCases) {
        JobSettings caller = DefaultsFor(c.pszFixture);
        caller.dm.dmFields |= DM_COPIES;
        caller.dm.dmCopies = c.sIn;
        JobSettings w = DefaultsFor(c.pszFixture, FALSE, c.bOwn);
        // A result of 1 is the successful merge here; the last argument repeats the
        // own-print-processor flag the working record was built with.
        ASSERT_EQ(MergeJobSettings(&w, &caller, sizeof(caller), Fixture(c.pszFixture), nullptr, c.bOwn), 1);
        EXPECT_EQ(w.dm.dmCopies, c.sOut) << c.pszFixture << " " << c.bOwn << " " << c.sIn;
    }
}

TEST_F(BuildB, UserSizeSwapUpTo16Inches)
{
    JobSettings caller = DefaultsFor("full.ppd");
    // A user size wider than it is long, 3600 by 2000 tenths (inside 16 inches, or 4064 tenths),
    // is stored as 2000 by 3600 with landscape orientation 2.
    caller.dm.dmFields |= DM_PAPERSIZE | DM_PAPERWIDTH | DM_PAPERLENGTH;
    caller.dm.dmPaperSize = 256;
    caller.dm.dmPaperWidth = 3600;
    caller.dm.dmPaperLength = 2000;
    JobSettings w = DefaultsFor("full.ppd");
    ASSERT_EQ(MergeJobSettings(&w, &caller, sizeof(caller), Fixture("full.ppd"), nullptr, TRUE), 1);
    EXPECT_EQ(w.dm.dmPaperWidth, 2000);
    EXPECT_EQ(w.dm.dmPaperLength, 3600);
    EXPECT_EQ(w.dm.dmOrientation, 2);
}

TEST_F(BuildB, DerivationCollectsOneCondition)
{
    struct Case {
        const char* pszName;
        const char* pszFixture;
        void (*pfnSet)(JobSettings*);
        bool bCompanion;
        BYTE bDriverCopies;
        int32_t lPosterTiles;
    };
    // Each case sets one condition on fresh defaults. The companion name being non-empty,
    // bDriverCopies and the poster tile count are what derivation chose.
    const Case aCases[] = {
        {"nothing", "copies99.ppd", [](JobSettings*) {}, false, 0, 1},
        {"n-up", "copies99.ppd", [](JobSettings* p) { p->priv.sMultiplePage = 4; }, true, 0, 4},
        {"poster kept", "copies99.ppd", [](JobSettings* p) { p->priv.renderBlock.lPosterTiles = -3; }, true, 0, -3},
        {"copies with a known limit", "copies99.ppd", [](JobSettings* p) { p->dm.dmCopies = 3; }, false, 0, 1},
        {"copies without a known limit", "full.ppd", [](JobSettings* p) { p->dm.dmCopies = 3; }, true, 1, 1},
        {"collate field", "copies99.ppd",
         [](JobSettings* p) {
             p->priv.bCollateField = 1;
             p->dm.dmCollate = 1;
         },
         true, 1, 1},
        {"driver collate request", "copies99.ppd", [](JobSettings* p) { p->priv.renderBlock.bCollateRequest = 1; },
         true, 1, 1},
        {"stamp", "copies99.ppd", [](JobSettings* p) { p->priv.lStampFlags |= 0x80; }, true, 0, 1},
        {"secure print names", "copies99.ppd", [](JobSettings* p) { p->priv.wSecureFlags = 0x0104; }, true, 0, 1},
        {"secure print with the system name", "copies99.ppd",
         [](JobSettings* p) {
             // Adding wSpecialBits 0x0004 to the same secure flags removes the companion that the
             // previous case got.
             p->priv.wSecureFlags = 0x0104;
             p->priv.wSpecialBits |= 0x0004;
         },
         false, 0, 1},
        {"secure kind clears driver copies", "copies99.ppd",
         [](JobSettings* p) {
             // With secure flags 0x0101, a collate request no longer yields driver copies, unlike
             // the plain request case above.
             p->priv.wSecureFlags = 0x0101;
             p->priv.renderBlock.bCollateRequest = 1;
         },
         true, 0, 1},
    };
    for (const Case& c : aCases) {
        JobSettings js = DefaultsFor(c.pszFixture);
        c.pfnSet(&js);
        DeriveRenderSettings(&js);
        EXPECT_EQ(!S(js.priv.renderBlock.szCompanion).empty(), c.bCompanion) << c.pszName;
        EXPECT_EQ(js.priv.renderBlock.bDriverCopies, c.bDriverCopies) << c.pszName;
        EXPECT_EQ(js.priv.renderBlock.lPosterTiles, c.lPosterTiles) << c.pszName;
    }
}

TEST_F(BuildB, DuplexUnitAndUserSize)
{
    JobSettings js = DefaultsFor("copies99.ppd");  // code 97: duplex unit
    js.priv.wDuplexFlags = DUPLEX_UNIT | DUPLEX_ON | 1;
    DeriveRenderSettings(&js);
    // With the duplex unit, derivation passes only binding type 1 to the render block and starts
    // no companion. A user-defined paper size instead keeps DUPLEX_ON in wDuplex and names the
    // companion program.
    EXPECT_EQ(js.priv.renderBlock.wDuplex, 1);
    EXPECT_EQ(S(js.priv.renderBlock.szCompanion), u"");

    js.dm.dmPaperSize = 256;
    DeriveRenderSettings(&js);
    EXPECT_EQ(js.priv.renderBlock.wDuplex, DUPLEX_ON | 1);
    EXPECT_EQ(S(js.priv.renderBlock.szCompanion), u"QVS2XJ3A.EXE");

    js.priv.wDuplexFlags = DUPLEX_UNIT;
    // Duplex flags without DUPLEX_ON force dmDuplex back to 1, whatever it held.
    js.dm.dmDuplex = 3;
    DeriveRenderSettings(&js);
    EXPECT_EQ(js.dm.dmDuplex, 1);
}

TEST_F(BuildB, PrinterCopiesForCollatedJobs)
{
    JobSettings js = DefaultsFor("copies99.ppd");
    js.dm.dmCopies = 4;
    js.priv.bMcopMode = 0x01;
    js.priv.renderBlock.bCollateRequest = 1;
    DeriveRenderSettings(&js);
    // A collated multi-copy job gets the 0x80 bit on bMcopMode and the copy count in wMcopCopies,
    // so the driver makes no copies itself.
    EXPECT_EQ(js.priv.bMcopMode, 0x81);
    EXPECT_EQ(js.priv.wMcopCopies, 4);
    EXPECT_EQ(js.priv.renderBlock.bDriverCopies, 0);

    // Setting lWatermarkPages to 2 takes the 0x80 bit away again.
    js.priv.renderBlock.watermark.lWatermarkPages = 2;
    DeriveRenderSettings(&js);
    EXPECT_EQ(js.priv.bMcopMode, 0x01);
}

#ifndef _WIN32
// Runs only off Windows, where the foreground window class is set through the platform test hook.
// The two class names give opposite results for driver copies and for bit 0 of bFromListedApp.
TEST_F(BuildB, WordProcessorInFrontMakesDriverCopies)
{
    PlatTestSetForegroundClass(u"OpusApp");
    JobSettings js = DefaultsFor("full.ppd");  // caps without 0x8000
    DeriveRenderSettings(&js);
    EXPECT_EQ(js.priv.renderBlock.bDriverCopies, 1);
    EXPECT_EQ(js.priv.renderBlock.bFromListedApp & 1, 0);

    PlatTestSetForegroundClass(u"FLWApp");
    DeriveRenderSettings(&js);
    EXPECT_EQ(js.priv.renderBlock.bDriverCopies, 0);
    EXPECT_EQ(js.priv.renderBlock.bFromListedApp & 1, 1);
}
#endif

TEST_F(BuildB, ModelTable)
{
    struct {
        const char* pszNick;
        int iCode;
        const char16_t* pszCompanion;
        const char16_t* pszAtom;
    } const aCases[] = {
        {"Mervane XPJ-5560J", 101, u"QVS2XJ3A.EXE", u"QVRBATOM_5560J"},
        {"TARSEN VL-N700K", 107, u"QVS2XJ4A.EXE", u"QVRBATOM_5580D"},
        {"Mervane XPJ-5270", 106, u"QVS1XJ4A.EXE", u"QVRBATOM_5270"},
    };
    // Each nickname alone, with no description path, selects its model code, companion program and
    // tool atom.
    for (const auto& c : aCases) {
        ModelProfile profile;
        SelectModelProfile(c.pszNick, nullptr, &profile);
        EXPECT_EQ(profile.bModelCode, c.iCode) << c.pszNick;
        EXPECT_EQ(S(profile.szCompanionProgram), c.pszCompanion) << c.pszNick;
        EXPECT_EQ(S(profile.szToolAtom), c.pszAtom) << c.pszNick;
    }
    // The fallback model has a duplex unit.
    EXPECT_EQ(DefaultsFor(nullptr).priv.wDuplexFlags, DUPLEX_UNIT);
}

TEST_F(BuildB, PrefixedModelsNameFilesAfterTheDescription)
{
    struct {
        const char16_t* pszPath;
        const char16_t* pszOption;
        const char16_t* pszCopy;
        const char16_t* pszData;
        const char16_t* pszDefaults;
    } const aCases[] = {
        {u"C:\\drivers\\3\\RGT42C0.PPD", u"ROT42C0.INI", u"RCT42C0.INI", u"RIT42C0.DAT", u"RDT42C0.DAT"},
        {u"rgt42.v2.ppd", u"rOt42.INI", u"rCt42.INI", u"rIt42.DAT", u"rDt42.DAT"},
        {u"RGTLONGERNAME1234.PPD", u"ROTLONGERNAME12", u"RCTLONGERNAME12", u"RITLONGERNAME12", u"RDTLONGERNAME12"},
        {u"RGT42C0", u"ROT42C0.INI", u"RCT42C0.INI", u"RIT42C0.DAT", u"RDT42C0.DAT"},
    };
    for (const auto& c : aCases) {
        ModelProfile profile;
        SelectModelProfile("RGT 42C0", c.pszPath, &profile);
        // A narrow copy of the path for failure messages; each char16_t becomes one char, which is
        // enough for these ASCII paths.
        std::string name(c.pszPath, c.pszPath + S(c.pszPath).size());
        EXPECT_EQ(profile.bModelCode, 0xC0) << name;
        EXPECT_EQ(S(profile.szCompanionProgram), u"VMS42MV4A.EXE") << name;
        EXPECT_EQ(S(profile.szToolAtom), u"QVRBATOM_RGTC0") << name;
        EXPECT_EQ(S(profile.szOptionIni), c.pszOption) << name;
        EXPECT_EQ(S(profile.szCopyIni), c.pszCopy) << name;
        EXPECT_EQ(S(profile.szIniData), c.pszData) << name;
        EXPECT_EQ(S(profile.szDefData), c.pszDefaults) << name;
    }
}

}  // namespace

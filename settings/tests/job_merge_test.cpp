// Merging callers' records (build A), copying between record sizes.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "settings/job_settings.h"
#include "settings_fixtures.h"

namespace {

class JobMerge : public ::testing::Test {
protected:
    void SetUp() override { ResetPlatformValues(); }

    // Merges a whole record made from the caller's settings into fresh defaults.
    JobSettings Merge(const char* pszFixture, const JobSettings& caller)
    {
        // The working record starts as the fixture's defaults, so members the merge leaves alone
        // keep those defaults.
        JobSettings w = DefaultsFor(pszFixture);
        // Passes the whole caller record with its full sizeof size, and every call also expects a
        // result of 1, so a rejected merge fails the calling test as well.
        EXPECT_EQ(MergeJobSettings(&w, &caller, sizeof(caller), Fixture(pszFixture), nullptr, TRUE), 1);
        return w;
    }
};

TEST_F(JobMerge, PublicValuesAreRepairedNotRejected)
{
    struct {
        const char* pszName;
        DWORD dwField;
        // A pointer to member lets one table cover several int16_t fields of the public part.
        int16_t JobSettingsPublic::*pMember;
        int16_t sIn;
        int16_t sOut;
    } const aCases[] = {
        {"copies 0", DM_COPIES, &JobSettingsPublic::dmCopies, 0, 1},
        {"copies 1000", DM_COPIES, &JobSettingsPublic::dmCopies, 1000, 1},
        {"copies 999", DM_COPIES, &JobSettingsPublic::dmCopies, 999, 999},
        {"copies -3", DM_COPIES, &JobSettingsPublic::dmCopies, -3, 1},
        {"scale 0", DM_SCALE, &JobSettingsPublic::dmScale, 0, 100},
        {"scale 1001", DM_SCALE, &JobSettingsPublic::dmScale, 1001, 100},
        {"scale 1000", DM_SCALE, &JobSettingsPublic::dmScale, 1000, 1000},
        {"scale 1", DM_SCALE, &JobSettingsPublic::dmScale, 1, 1},
        {"orientation 2", DM_ORIENTATION, &JobSettingsPublic::dmOrientation, 2, 2},
        {"orientation 3", DM_ORIENTATION, &JobSettingsPublic::dmOrientation, 3, 1},
        {"orientation 0", DM_ORIENTATION, &JobSettingsPublic::dmOrientation, 0, 1},
        {"colour on a monochrome device", DM_COLOR, &JobSettingsPublic::dmColor, 2, 1},
        {"duplex 3", DM_DUPLEX, &JobSettingsPublic::dmDuplex, 3, 3},
        {"duplex 7", DM_DUPLEX, &JobSettingsPublic::dmDuplex, 7, 1},
        {"collate 1", DM_COLLATE, &JobSettingsPublic::dmCollate, 1, 1},
        {"collate 5", DM_COLLATE, &JobSettingsPublic::dmCollate, 5, 0},
        {"source as is", DM_DEFAULTSOURCE, &JobSettingsPublic::dmDefaultSource, 261, 261},
        {"paper as is", DM_PAPERSIZE, &JobSettingsPublic::dmPaperSize, 70, 70},
    };
    // Out-of-range values are repaired, not rejected: copies 0, 1000 and -3 become 1 while 999
    // stays; scale 0 and 1001 become 100 while 1 and 1000 stay; orientation 3 and 0 become 1;
    // duplex 7 becomes 1; collate 5 becomes 0.
    for (const auto& c : aCases) {
        JobSettings caller = DefaultsFor("full.ppd");
        // DM_COPIES is always kept in dmFields, because CopiesWithoutTheFlagBecomeZero shows that
        // without it the merge sets dmCopies to 0.
        caller.dm.dmFields = c.dwField | DM_COPIES;
        caller.dm.*c.pMember = c.sIn;
        JobSettings w = Merge("full.ppd", caller);
        EXPECT_EQ(w.dm.*c.pMember, c.sOut) << c.pszName;
        // The field's dmFields bit is expected to survive even when its value was repaired.
        EXPECT_TRUE(w.dm.dmFields & c.dwField) << c.pszName;
    }
}

TEST_F(JobMerge, CopiesWithoutTheFlagBecomeZero)
{
    JobSettings caller = DefaultsFor("full.ppd");
    caller.dm.dmFields &= ~DWORD(DM_COPIES);
    caller.dm.dmCopies = 5;
    // The caller's 5 is discarded because DM_COPIES is missing, and 0 is expected.
    EXPECT_EQ(Merge("full.ppd", caller).dm.dmCopies, 0);
}

TEST_F(JobMerge, CopiesLimitOf99)
{
    for (int16_t sCopies : {int16_t(99), int16_t(100)}) {
        JobSettings caller = DefaultsFor("copies99.ppd");
        caller.dm.dmCopies = sCopies;
        // Under copies99.ppd, 99 is kept and 100 becomes 1, whereas full.ppd accepts up to 999.
        EXPECT_EQ(Merge("copies99.ppd", caller).dm.dmCopies, sCopies == 99 ? 99 : 1) << sCopies;
    }
}

TEST_F(JobMerge, DuplexNeedsAFeatureOrTheCapsBit)
{
    struct {
        const char* pszFixture;
        int16_t sOut;
        bool bFlag;
    } const aCases[] = {
        {"minimal.ppd", 1, false},    // no Duplex feature, caps lack 0x0800
        {"duplexcaps.ppd", 2, true},  // caps 0x0800
        {"full.ppd", 2, true},        // Duplex feature
    };
    for (const auto& c : aCases) {
        JobSettings caller = DefaultsFor(c.pszFixture);
        caller.dm.dmFields |= DM_DUPLEX;
        caller.dm.dmDuplex = 2;
        // A duplex request of 2 is kept only for the two fixtures that support duplex; otherwise
        // it becomes 1 and DM_DUPLEX is removed from dmFields.
        JobSettings w = Merge(c.pszFixture, caller);
        EXPECT_EQ(w.dm.dmDuplex, c.sOut) << c.pszFixture;
        EXPECT_EQ((w.dm.dmFields & DM_DUPLEX) != 0, c.bFlag) << c.pszFixture;
    }
}

TEST_F(JobMerge, PrintQualityOnlyWhenOffered)
{
    struct {
        const char* pszFixture;
        int16_t sIn;
        int16_t sOut;
    } const aCases[] = {
        {"full.ppd", 1200, 1200}, {"full.ppd", 300, 300}, {"full.ppd", 450, 600},
        {"full.ppd", -4, 600},    {"minimal.ppd", 1200, 300},
    };
    for (const auto& c : aCases) {
        JobSettings caller = DefaultsFor(c.pszFixture);
        caller.dm.dmPrintQuality = c.sIn;
        // full.ppd keeps 1200 and 300 but turns 450 and -4 into 600; minimal.ppd turns 1200 into
        // 300.
        EXPECT_EQ(Merge(c.pszFixture, caller).dm.dmPrintQuality, c.sOut) << c.pszFixture << " " << c.sIn;
    }
}

TEST_F(JobMerge, CollateFieldOffDropsTheFlag)
{
    JobSettings caller = DefaultsFor("full.ppd");
    caller.priv.bCollateField = 0;
    caller.dm.dmCollate = 1;
    // The caller's bCollateField 0 is kept, and DM_COLLATE is removed from dmFields although
    // dmCollate is 1.
    JobSettings w = Merge("full.ppd", caller);
    EXPECT_FALSE(w.dm.dmFields & DM_COLLATE);
    EXPECT_EQ(w.priv.bCollateField, 0);
}

TEST_F(JobMerge, UserSizeGivenWiderThanLongIsTurned)
{
    struct {
        int16_t sWidth;
        int16_t sLength;
        int16_t sOutWidth;
        int16_t sOutLength;
        int16_t sOrientation;
    } const aCases[] = {
        {2500, 2000, 2000, 2500, 2},
        {3600, 2000, 3600, 2000, 1},  // wider than 14 inches
        {3556, 2000, 2000, 3556, 2},
        {2100, 2000, 2100, 2000, 1},  // not wider than Letter
        {2500, 2200, 2500, 2200, 1},  // longer side above Letter width
    };
    // Custom size 256 given wider than long is swapped into portrait dimensions with orientation
    // 2, as in 2500 by 2000 becoming 2000 by 2500; 3556 sits exactly at the upper limit and is
    // still turned, and the commented rows stay unturned.
    for (const auto& c : aCases) {
        JobSettings caller = DefaultsFor("full.ppd");
        caller.dm.dmFields |= DM_PAPERSIZE | DM_PAPERWIDTH | DM_PAPERLENGTH;
        caller.dm.dmPaperSize = 256;
        caller.dm.dmPaperWidth = c.sWidth;
        caller.dm.dmPaperLength = c.sLength;
        JobSettings w = Merge("full.ppd", caller);
        EXPECT_EQ(w.dm.dmPaperWidth, c.sOutWidth) << c.sWidth;
        EXPECT_EQ(w.dm.dmPaperLength, c.sOutLength) << c.sWidth;
        EXPECT_EQ(w.dm.dmOrientation, c.sOrientation) << c.sWidth;
        // The private custom dimensions are expected to mirror the public ones after any swap.
        EXPECT_EQ(w.priv.wCustomWidth, WORD(c.sOutWidth)) << c.sWidth;
        EXPECT_EQ(w.priv.wCustomLength, WORD(c.sOutLength)) << c.sWidth;
    }
}

TEST_F(JobMerge, PaperDimensionsOnlyForUserSize)
{
    JobSettings caller = DefaultsFor("full.ppd");
    caller.dm.dmPaperSize = 9;
    caller.dm.dmPaperWidth = 1234;
    JobSettings w = Merge("full.ppd", caller);
    EXPECT_EQ(w.dm.dmPaperSize, 9);
    // Paper 9 is not a user size, so the caller's width of 1234 is ignored and 2159 is expected
    // instead.
    EXPECT_EQ(w.dm.dmPaperWidth, 2159);
}

TEST_F(JobMerge, DuplexBindingType)
{
    struct {
        int iType;
        int16_t sDuplex;
        int16_t sOrientation;
        int16_t sMultiplePage;
        int iOutType;
        bool bOn;
    } const aCases[] = {
        {3, 2, 1, 1, 0, true},  // bottom edge, long-edge duplex
        {2, 2, 1, 1, 0, true},
        {1, 3, 1, 1, 2, true},  // right edge, short-edge duplex
        {0, 3, 1, 1, 2, true},
        {5, 3, 1, 1, 2, true},  // portrait, one page per sheet
        {5, 3, 1, 2, 5, true},  // 2-up lies landscape
        {4, 2, 2, 1, 0, true},  // landscape
        {4, 2, 1, 1, 4, true},
        {4, 3, 2, 2, 2, true},  // landscape with 2-up is portrait
        {1, 2, 1, 1, 1, true},
        {2, 1, 1, 1, 2, false},  // simplex clears the duplex-on bit
    };
    for (const auto& c : aCases) {
        JobSettings caller = DefaultsFor("full.ppd");
        caller.dm.dmFields |= DM_DUPLEX | DM_ORIENTATION;
        caller.dm.dmDuplex = c.sDuplex;
        caller.dm.dmOrientation = c.sOrientation;
        caller.priv.sMultiplePage = c.sMultiplePage;
        // DUPLEX_ON is given only when dmDuplex is 1 (simplex), the opposite of what dmDuplex asks
        // for, so the expected bOn shows the merge deriving DUPLEX_ON from dmDuplex instead of
        // keeping the caller's bit.
        caller.priv.wDuplexFlags = WORD(c.iType | (c.sDuplex == 1 ? DUPLEX_ON : 0));
        JobSettings w = Merge("full.ppd", caller);
        // Only the low byte is compared; it holds the binding type that the merge rewrites from
        // duplex mode, orientation and sMultiplePage, as in type 5 short-edge staying 2 one-up but
        // becoming 5 two-up.
        EXPECT_EQ(w.priv.wDuplexFlags & 0xFF, c.iOutType) << c.iType << "/" << c.sDuplex;
        EXPECT_EQ((w.priv.wDuplexFlags & DUPLEX_ON) != 0, c.bOn) << c.iType << "/" << c.sDuplex;
    }
}

TEST_F(JobMerge, ChangedDescriptionResetsSelections)
{
    JobSettings defaults = DefaultsFor("full.ppd");
    JobSettings caller = defaults;
    caller.priv.bFeatureSel[0] = 2;
    // XOR with a nonzero constant always changes the stamp, whatever the default value is, so the
    // selection is expected to fall back to the default.
    caller.priv.wDescStamp ^= 0x5A5A;
    EXPECT_EQ(Merge("full.ppd", caller).priv.bFeatureSel[0], defaults.priv.bFeatureSel[0]);

    caller.priv.wDescStamp = defaults.priv.wDescStamp;  // same description: the choice stays
    EXPECT_EQ(Merge("full.ppd", caller).priv.bFeatureSel[0], 2);
}

TEST_F(JobMerge, SelectionsNamingNoOptionAreRepaired)
{
    JobSettings defaults = DefaultsFor("full.ppd");
    WORD cSel = defaults.priv.wFeatureSelCount;
    // Row 0 given 3 is out of range and reverts to the default, 255 in row 1 is accepted, and 0 in
    // the last row becomes 255.
    JobSettings caller = defaults;
    caller.priv.bFeatureSel[0] = 3;          // PageSize has three options
    caller.priv.bFeatureSel[1] = 255;        // no selection is allowed
    caller.priv.bFeatureSel[cSel - 1] = 0;   // a feature without options takes 255
    JobSettings w = Merge("full.ppd", caller);
    EXPECT_EQ(w.priv.bFeatureSel[0], defaults.priv.bFeatureSel[0]);
    EXPECT_EQ(w.priv.bFeatureSel[1], 255);
    EXPECT_EQ(w.priv.bFeatureSel[cSel - 1], 255);

    caller = defaults;
    // A selection count that differs from the fixture's is expected to be replaced and to discard
    // the caller's selections, so index 2 returns to its default.
    caller.priv.wFeatureSelCount = 64;
    caller.priv.bFeatureSel[2] = 0;
    w = Merge("full.ppd", caller);
    EXPECT_EQ(w.priv.wFeatureSelCount, cSel);
    EXPECT_EQ(w.priv.bFeatureSel[2], defaults.priv.bFeatureSel[2]);
}

TEST_F(JobMerge, ForeignPrivatePartKeepsDefaults)
{
    JobSettings defaults = DefaultsFor("full.ppd");
    JobSettings caller = defaults;
    // A signature other than "PRIV" makes the merge ignore the whole private part, so
    // sMultiplePage and the signature come out as the defaults.
    memcpy(&caller.priv.dwSignature, "XDRV", 4);
    caller.priv.sMultiplePage = 4;
    // The caller's bCollateField 0 is ignored along with the rest of its private part, which is
    // why DM_COLLATE survives here unlike in CollateFieldOffDropsTheFlag.
    caller.priv.bCollateField = 0;       // another driver's bytes
    caller.priv.wPrinterCaps = 0x8002;
    caller.priv.wCustomWidth = 1;
    caller.priv.wCustomLength = 1;
    caller.dm.dmCopies = 500;
    caller.dm.dmCollate = 1;
    // An application's own paper size and a duplex request.
    caller.dm.dmFields |= DM_PAPERSIZE | DM_PAPERWIDTH | DM_PAPERLENGTH | DM_DUPLEX;
    caller.dm.dmPaperSize = 256;
    caller.dm.dmPaperWidth = 1500;
    caller.dm.dmPaperLength = 2500;
    caller.dm.dmDuplex = 2;
    // Public members are still merged: 500 copies are within range, the custom size lands in the
    // working wCustomWidth and wCustomLength instead of the caller's 1 and 1, and duplex 2 sets
    // DUPLEX_ON.
    JobSettings w = Merge("full.ppd", caller);
    EXPECT_EQ(w.priv.sMultiplePage, defaults.priv.sMultiplePage);
    EXPECT_EQ(memcmp(&w.priv.dwSignature, "PRIV", 4), 0);
    // The public members still merge, judged by the working record's rules.
    EXPECT_EQ(w.dm.dmCopies, 500);
    EXPECT_EQ(w.dm.dmCollate, 1);
    EXPECT_TRUE(w.dm.dmFields & DM_COLLATE);
    EXPECT_EQ(w.priv.wCustomWidth, 1500);
    EXPECT_EQ(w.priv.wCustomLength, 2500);
    EXPECT_EQ(w.dm.dmDuplex, 2);
    EXPECT_TRUE(w.priv.wDuplexFlags & DUPLEX_ON);
}

TEST_F(JobMerge, OlderPublicPartContributesOnlyItsBytes)
{
    JobSettings caller = DefaultsFor("full.ppd");
    caller.dm.dmCopies = 3;
    caller.dm.dmICMMethod = 0x12345678;  // beyond 188 bytes
    caller.priv.sMultiplePage = 4;
    // A 188-byte public part is expected to report spec version 0x0320, and its private part
    // follows those 188 bytes.
    std::vector<BYTE> rec = CallerRecord(caller, 188, JS_PRIVATE_SIZE);
    ASSERT_EQ(SpecVersionOf(rec.data(), rec.size()), 0x0320);

    JobSettings w = DefaultsFor("full.ppd");
    JobSettings t = w;
    // The result counts the bytes taken from the source: 188 public bytes plus JS_PRIVATE_SIZE.
    EXPECT_EQ(CopyJobSettings(rec.data(), rec.size(), &t, sizeof(t)), 188 + JS_PRIVATE_SIZE);
    // dmICMMethod lies beyond the source's 188 bytes, so the caller's 0x12345678 does not arrive.
    EXPECT_EQ(t.dm.dmICMMethod, 0u);
    // The destination keeps its own dmSize of 220 and spec version 0x0401 rather than the
    // source's.
    EXPECT_EQ(t.dm.dmSize, 220);
    EXPECT_EQ(t.dm.dmSpecVersion, 0x0401);

    ASSERT_EQ(MergeJobSettings(&w, rec.data(), rec.size(), Fixture("full.ppd"), nullptr, TRUE), 1);
    EXPECT_EQ(w.dm.dmCopies, 3);
    EXPECT_EQ(w.priv.sMultiplePage, 4);  // its private part starts at 188
}

TEST_F(JobMerge, ShorterPrivatePartKeepsTheRest)
{
    JobSettings caller = DefaultsFor("full.ppd");
    caller.priv.sMultiplePage = 4;
    caller.priv.wCustomWidth = 1500;  // offset 234: beyond 200 bytes
    // A 200-byte private part: sMultiplePage lies inside it and arrives, while wCustomWidth does
    // not and comes out as 699.
    std::vector<BYTE> rec = CallerRecord(caller, 220, 200);
    JobSettings w = DefaultsFor("full.ppd");
    ASSERT_EQ(MergeJobSettings(&w, rec.data(), rec.size(), Fixture("full.ppd"), nullptr, TRUE), 1);
    EXPECT_EQ(w.priv.sMultiplePage, 4);
    EXPECT_EQ(w.priv.wCustomWidth, 699);
    EXPECT_EQ(memcmp(&w.priv.renderBlock.dwEndSignature, "EOSC", 4), 0);
}

TEST_F(JobMerge, UndeterminedVersionFailsAndKeepsTheRecord)
{
    JobSettings caller = DefaultsFor("full.ppd");
    caller.dm.dmSpecVersion = 0;
    caller.dm.dmCopies = 7;
    std::vector<BYTE> rec = CallerRecord(caller, 100, 0);
    JobSettings w = DefaultsFor("full.ppd");
    JobSettings before = w;
    // A zero spec version with a 100-byte public part gives result 0 and leaves the working record
    // byte for byte unchanged.
    EXPECT_EQ(MergeJobSettings(&w, rec.data(), rec.size(), Fixture("full.ppd"), nullptr, TRUE), 0);
    EXPECT_EQ(memcmp(&w, &before, sizeof(w)), 0);

    // An absent record (null, size 0) counts as success and also changes nothing.
    EXPECT_EQ(MergeJobSettings(&w, nullptr, 0, Fixture("full.ppd"), nullptr, TRUE), 1);
    EXPECT_EQ(memcmp(&w, &before, sizeof(w)), 0);
}

TEST_F(JobMerge, CallerBuffersOfAnySize)
{
    // Each record lives in a buffer of exactly its stated size (or less), so a
    // read past it shows up under the sanitizers.
    JobSettings caller = DefaultsFor("full.ppd");
    caller.dm.dmCopies = 2;
    struct {
        WORD wSize;
        WORD wExtra;
        size_t cbHeld;  // bytes the caller actually holds
        int iResult;
    } const aCases[] = {
        {220, 2628, 0, 1},       // no bytes: absent
        {220, 2628, 10, 0},      // too small to state its sizes
        {220, 2628, 72, 1},      // sizes only
        {220, 2628, 221, 1},     // one private byte
        {220, 65535, 2848, 1},   // claims far more than it holds
        {65535, 65535, 300, 1},  // public part claimed beyond the buffer
        {221, 3, 224, 1},        // odd sizes
        {3000, 100, 3100, 1},    // public part larger than the platform's
        {220, 4000, 4220, 1},    // private part larger than ours
        {188, 0, 188, 1},
    };
    for (const auto& c : aCases) {
        // The full record is padded with 0xEE to the stated sizes plus 16 bytes, the two size
        // fields are patched, and then only cbHeld bytes are copied into held.
        std::vector<BYTE> full = CallerRecord(caller, 220, JS_PRIVATE_SIZE);
        full.resize(size_t(c.wSize) + c.wExtra + 16, 0xEE);
        memcpy(full.data() + offsetof(JobSettingsPublic, dmSize), &c.wSize, 2);
        memcpy(full.data() + offsetof(JobSettingsPublic, dmDriverExtra), &c.wExtra, 2);
        std::vector<BYTE> held(full.begin(), full.begin() + long(c.cbHeld));
        JobSettings w = DefaultsFor("full.ppd");
        // An empty buffer is passed as nullptr, so the zero-byte row is treated as an absent
        // record.
        EXPECT_EQ(MergeJobSettings(&w, held.empty() ? nullptr : held.data(), held.size(), Fixture("full.ppd"),
                                   nullptr, TRUE),
                  c.iResult)
            << c.wSize << "+" << c.wExtra << " in " << c.cbHeld;
        // Whatever the result, the working record's sizes, render block offset and both signatures
        // are expected to stay as the defaults set them.
        EXPECT_EQ(w.dm.dmSize, 220);
        EXPECT_EQ(w.dm.dmDriverExtra, 2628);
        EXPECT_EQ(w.priv.wRenderBlockOffset, 1816);
        EXPECT_EQ(memcmp(&w.priv.dwSignature, "PRIV", 4), 0);
        EXPECT_EQ(memcmp(&w.priv.renderBlock.dwEndSignature, "EOSC", 4), 0);
    }
}

TEST_F(JobMerge, DamagedPrivatePartIsRepaired)
{
    JobSettings caller = DefaultsFor("full.ppd");
    caller.priv.wRenderBlockOffset = 9999;
    caller.priv.renderBlock.wBlockSize = 7;
    caller.priv.renderBlock.dwEndSignature = 0;
    // The strings are filled with no terminator, and the later checks expect the merge to write
    // one at index 127 and 31.
    memset(caller.priv.szJobName, 'x', sizeof(caller.priv.szJobName));
    memset(caller.priv.renderBlock.szLangDll, 'y', sizeof(caller.priv.renderBlock.szLangDll));
    memset(caller.dm.dmFormName, 'z', sizeof(caller.dm.dmFormName));
    caller.dm.dmFields |= DM_FORMNAME;
    // The merge restores offset 1816, block size 1032 and the end signature, and replaces
    // szLangDll with a fixed name rather than truncating the filler.
    JobSettings w = Merge("full.ppd", caller);
    EXPECT_EQ(w.priv.wRenderBlockOffset, 1816);
    EXPECT_EQ(w.priv.renderBlock.wBlockSize, 1032);
    EXPECT_EQ(memcmp(&w.priv.renderBlock.dwEndSignature, "EOSC", 4), 0);
    EXPECT_STREQ(w.priv.renderBlock.szLangDll, "VLN7L03A.DLL");
    EXPECT_EQ(w.priv.szJobName[127], 0);
    EXPECT_EQ(w.dm.dmFormName[31], 0);
}

TEST(JobCopy, VersionsAndCounts)
{
    JobSettings src = DefaultsFor(nullptr);
    JobSettings dst = DefaultsFor(nullptr);
    EXPECT_EQ(SpecVersionOf(nullptr, 0), 0);
    // 71 bytes are expected to be too few to read a version, so 0 comes back.
    EXPECT_EQ(SpecVersionOf(&src, 71), 0);
    EXPECT_EQ(SpecVersionOf(&src, sizeof(src)), 0x0401);

    std::vector<BYTE> rec = CallerRecord(src, 212, 100);
    // A 212-byte public part is expected to read as version 0x0400, between 188 bytes (0x0320) and
    // the full record (0x0401).
    EXPECT_EQ(SpecVersionOf(rec.data(), rec.size()), 0x0400);
    // The result 312 is the 212 public bytes plus the 100 private bytes.
    EXPECT_EQ(CopyJobSettings(rec.data(), rec.size(), &dst, sizeof(dst)), 312);

    rec = CallerRecord(src, 100, 0);
    memset(rec.data() + offsetof(JobSettingsPublic, dmSpecVersion), 0, 2);
    // With its spec version zeroed, the record is refused with -1 both as source and as
    // destination.
    EXPECT_EQ(CopyJobSettings(rec.data(), rec.size(), &dst, sizeof(dst)), -1);
    EXPECT_EQ(CopyJobSettings(&dst, sizeof(dst), rec.data(), rec.size()), -1);
}

TEST(JobCopy, ToCallerNeverLargerThanItsRecord)
{
    JobSettings w = DefaultsFor(nullptr);
    w.dm.dmCopies = 4;
    w.priv.sMultiplePage = 2;

    // The caller's record has a short private part: the output gets that size.
    JobSettings in = DefaultsFor(nullptr);
    in.dm.dmDriverVersion = 3;
    std::vector<BYTE> inRec = CallerRecord(in, 220, 200);
    std::vector<BYTE> out(inRec.size(), 0);
    // A 200-byte private part limits the output to 220 plus 200 bytes; dmDriverVersion 3 comes
    // from the caller's record, while copies and sMultiplePage come from the working record.
    ASSERT_TRUE(CopyToCaller(&w, inRec.data(), inRec.size(), out.data(), out.size()));
    JobSettingsPublic dmOut;
    memcpy(&dmOut, out.data(), sizeof(dmOut));
    EXPECT_EQ(dmOut.dmSize, 220);
    EXPECT_EQ(dmOut.dmDriverExtra, 200);
    EXPECT_EQ(dmOut.dmDriverVersion, 3);
    EXPECT_EQ(dmOut.dmCopies, 4);
    PrivateJobSettings privOut;
    // The private part starts right after the 220-byte public part.
    memcpy(&privOut, out.data() + 220, 200);
    EXPECT_EQ(privOut.sMultiplePage, 2);

    // A larger caller's record gets the working record's sizes.
    inRec = CallerRecord(in, 220, 4000);
    out.assign(inRec.size(), 0);
    ASSERT_TRUE(CopyToCaller(&w, inRec.data(), inRec.size(), out.data(), out.size()));
    memcpy(&dmOut, out.data(), sizeof(dmOut));
    // A private part of 4000 is larger than the working record's, so the output takes the working
    // record's 2628 and its driver version.
    EXPECT_EQ(dmOut.dmDriverExtra, 2628);
    EXPECT_EQ(dmOut.dmDriverVersion, w.dm.dmDriverVersion);

    // An output buffer smaller than the record the caller stated.
    out.assign(1000, 0xCC);
    ASSERT_TRUE(CopyToCaller(&w, inRec.data(), inRec.size(), out.data(), 900));
    memcpy(&dmOut, out.data(), sizeof(dmOut));
    // 680 is the 900-byte output size minus the 220-byte public part.
    EXPECT_EQ(dmOut.dmDriverExtra, 680);
    // The 0xCC sentinel at index 900 shows nothing was written past the stated output size.
    EXPECT_EQ(out[900], 0xCC);

    // Without an input record the whole working record is written.
    out.assign(sizeof(JobSettings), 0);
    ASSERT_TRUE(CopyToCaller(&w, nullptr, 0, out.data(), out.size()));
    EXPECT_EQ(memcmp(out.data(), &w, sizeof(w)), 0);
    // Without an input record the output must hold the whole working record, so one byte less
    // fails.
    EXPECT_FALSE(CopyToCaller(&w, nullptr, 0, out.data(), sizeof(JobSettings) - 1));

    // An input record too small to state its sizes.
    inRec = CallerRecord(in, 220, 0);
    WORD wTiny = 40;
    memcpy(inRec.data() + offsetof(JobSettingsPublic, dmSize), &wTiny, 2);
    out.assign(100, 0);
    // A stated dmSize of 40 is too small for the size fields, so the copy is refused.
    EXPECT_FALSE(CopyToCaller(&w, inRec.data(), inRec.size(), out.data(), out.size()));
}

}  // namespace

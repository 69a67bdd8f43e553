// Derivation of the render block (build A).
#include <gtest/gtest.h>

#include <string>

#include "core/platform.h"
#include "settings/job_settings.h"
#include "settings_fixtures.h"

namespace {

std::u16string Companion(const JobSettings& js)
{
    return js.priv.renderBlock.szCompanion;
}

class JobDerive : public ::testing::Test {
protected:
    void SetUp() override { ResetPlatformValues(); }
};

// Two separate records from full.ppd defaults: a positive sMultiplePage of 4 is expected to give
// exactly JOBF_NUP, four poster tiles and a companion name, while three copies alone give exactly
// JOBF_COPIES, an empty companion and a tile count of 1.
TEST_F(JobDerive, NupFillsTheCompanionButCopiesDoNot)
{
    JobSettings js = DefaultsFor("full.ppd");
    js.priv.sMultiplePage = 4;
    DeriveRenderSettings(&js);
    EXPECT_EQ(JobFeatureMask(&js), DWORD(JOBF_NUP));
    EXPECT_EQ(js.priv.renderBlock.lPosterTiles, 4);
    EXPECT_EQ(Companion(js), u"QVS1XJ4A.EXE");

    // Reassigning from DefaultsFor drops the n-up value and everything the first derivation wrote,
    // so the copies case starts from a clean record.
    js = DefaultsFor("full.ppd");
    js.dm.dmCopies = 3;
    DeriveRenderSettings(&js);
    EXPECT_EQ(JobFeatureMask(&js), DWORD(JOBF_COPIES));
    EXPECT_EQ(Companion(js), u"");
    EXPECT_EQ(js.priv.renderBlock.lPosterTiles, 1);
}

// Each row starts from fresh full.ppd defaults, applies one setter and expects an exact mask, so
// any bit the defaults produced by themselves would already fail the "nothing" row.
TEST_F(JobDerive, FeatureMaskTable)
{
    // pszName labels a failing row in the output, pfnSet changes the record, and dwMask is the
    // exact mask expected from JobFeatureMask.
    struct Case {
        const char* pszName;
        void (*pfnSet)(JobSettings*);
        DWORD dwMask;
    };
    const Case aCases[] = {
        {"nothing", [](JobSettings*) {}, 0},
        {"copies", [](JobSettings* p) { p->dm.dmCopies = 2; }, JOBF_COPIES},
        {"collate", [](JobSettings* p) { p->dm.dmCollate = 1; }, JOBF_COLLATE},
        {"driver collate request",
         [](JobSettings* p) {
             // With bCollateField cleared, a collate request already stored in the render block is
             // still expected to give JOBF_COLLATE, although dmCollate stays at its default.
             p->priv.bCollateField = 0;
             p->priv.renderBlock.bCollateRequest = 1;
         },
         JOBF_COLLATE},
        {"poster", [](JobSettings* p) { p->priv.sMultiplePage = -4; }, JOBF_POSTER},
        {"watermark", [](JobSettings* p) { p->priv.renderBlock.watermark.lWatermarkFlags = 1; }, JOBF_WATERMARK},
        {"stamp", [](JobSettings* p) { p->priv.lStampFlags |= 0x80; }, JOBF_STAMP},
        {"driver duplex", [](JobSettings* p) { p->priv.wDuplexFlags = DUPLEX_ON; }, JOBF_DRIVER_DUPLEX},
        {"secure print drops copies and collation",
         [](JobSettings* p) {
             // Copies and collation are both requested so that the expected mask of 0 shows
             // wSecureFlags 0x0101 removing both bits, not just one of them.
             p->dm.dmCopies = 2;
             p->dm.dmCollate = 1;
             p->priv.wSecureFlags = 0x0101;
         },
         0},
        {"secure kind 3 is no secure kind",
         [](JobSettings* p) {
             // Differs from the row above only in the low byte of wSecureFlags (3 instead of 1),
             // and here the copies bit is expected to stay.
             p->dm.dmCopies = 2;
             p->priv.wSecureFlags = 0x0103;
         },
         JOBF_COPIES},
        {"watermark from the second copy",
         [](JobSettings* p) {
             // With lWatermarkPages set to 2, the same copies and collation are expected to appear
             // as JOBF_DRIVER_COPIES and JOBF_DRIVER_COLLATE instead of JOBF_COPIES and
             // JOBF_COLLATE.
             p->dm.dmCopies = 2;
             p->dm.dmCollate = 1;
             p->priv.renderBlock.watermark.lWatermarkFlags = 1;
             p->priv.renderBlock.watermark.lWatermarkPages = 2;
         },
         JOBF_WATERMARK | JOBF_DRIVER_COPIES | JOBF_DRIVER_COLLATE},
        {"mailbox sorter",
         [](JobSettings* p) {
             // A mailbox count together with sDestination -2 adds JOBF_MAILBOX_SORT next to the
             // collate bit.
             p->dm.dmCollate = 1;
             p->priv.bMailboxCount = 4;
             p->priv.sDestination = -2;
         },
         JOBF_COLLATE | JOBF_MAILBOX_SORT},
        {"mailbox with printer copies",
         [](JobSettings* p) {
             // The same mailbox setup plus bMcopMode 1: JOBF_MAILBOX_MCOP is expected in place of
             // JOBF_MAILBOX_SORT.
             p->dm.dmCollate = 1;
             p->priv.bMailboxCount = 4;
             p->priv.sDestination = -2;
             p->priv.bMcopMode = 1;
         },
         JOBF_COLLATE | JOBF_MAILBOX_MCOP},
    };
    // Each row gets its own record, so the setters never pile up across rows.
    for (const Case& c : aCases) {
        JobSettings js = DefaultsFor("full.ppd");
        c.pfnSet(&js);
        EXPECT_EQ(JobFeatureMask(&js), c.dwMask) << c.pszName;
    }
}

TEST_F(JobDerive, DuplexByDriverOrUnit)
{
    // minimal.ppd is a duplex-unit model (code 97).
    JobSettings js = DefaultsFor("minimal.ppd");
    // The low value 2 sits next to DUPLEX_UNIT and DUPLEX_ON; once the driver handles duplex, the
    // whole combined value is expected to be copied into renderBlock.wDuplex.
    js.priv.wDuplexFlags = DUPLEX_UNIT | DUPLEX_ON | 2;
    js.dm.dmDuplex = 2;
    // With a standard paper size the duplex stays with the device: no driver duplex bit, wDuplex 0
    // and dmDuplex left at 2.
    DeriveRenderSettings(&js);
    EXPECT_FALSE(JobFeatureMask(&js) & JOBF_DRIVER_DUPLEX);
    EXPECT_EQ(js.priv.renderBlock.wDuplex, 0);
    EXPECT_EQ(js.dm.dmDuplex, 2);

    // Only the paper size changes between the two derivations, so switching to 256 alone moves
    // duplex to the driver and selects a different companion name.
    js.dm.dmPaperSize = 256;
    DeriveRenderSettings(&js);
    EXPECT_TRUE(JobFeatureMask(&js) & JOBF_DRIVER_DUPLEX);
    EXPECT_EQ(js.priv.renderBlock.wDuplex, js.priv.wDuplexFlags);
    EXPECT_EQ(Companion(js), u"QVS2XJ3A.EXE");

    // With DUPLEX_ON cleared, derivation is expected to rewrite dmDuplex from 2 back to 1.
    js.priv.wDuplexFlags = DUPLEX_UNIT;  // duplex off
    DeriveRenderSettings(&js);
    EXPECT_EQ(js.dm.dmDuplex, 1);
}

TEST_F(JobDerive, DriverCopiesAndPrinterCopies)
{
    JobSettings js = DefaultsFor("full.ppd");
    js.dm.dmCopies = 3;
    js.dm.dmCollate = 1;
    js.priv.renderBlock.watermark.lWatermarkFlags = 1;
    js.priv.renderBlock.watermark.lWatermarkPages = 2;
    // The watermark limited to pages from 2 on pushes copying into the driver: bDriverCopies and
    // bCollateRequest are both expected to be 1.
    DeriveRenderSettings(&js);
    EXPECT_EQ(js.priv.renderBlock.bDriverCopies, 1);
    EXPECT_EQ(js.priv.renderBlock.bCollateRequest, 1);

    js = DefaultsFor("full.ppd");
    js.dm.dmCopies = 3;
    js.dm.dmCollate = 1;
    js.priv.bMcopMode = 0x01;
    // With bMcopMode 0x01 and collated copies, 0x80 is expected on top (0x81), the copy count 3
    // moves into wMcopCopies and bDriverCopies stays 0.
    DeriveRenderSettings(&js);
    EXPECT_EQ(js.priv.bMcopMode, 0x81);
    EXPECT_EQ(js.priv.wMcopCopies, 3);
    EXPECT_EQ(js.priv.renderBlock.bDriverCopies, 0);

    // Deriving the same record again with collation off is expected to remove 0x80, so that bit is
    // recomputed on every pass rather than kept from the previous one.
    js.dm.dmCollate = 0;
    DeriveRenderSettings(&js);
    EXPECT_EQ(js.priv.bMcopMode, 0x01);
}

TEST_F(JobDerive, CollateRequestWithoutCollateFieldSurvives)
{
    JobSettings js = DefaultsFor("full.ppd");
    js.priv.bCollateField = 0;
    js.priv.renderBlock.bCollateRequest = 1;
    js.dm.dmCopies = 3;
    js.priv.bMcopMode = 0x01;
    // Two passes over one record: the second reads the render block the first wrote, so the checks
    // show that the stored request, the 0x81 mode and JOBF_COLLATE stay stable when derivation is
    // repeated.
    for (int i = 0; i < 2; ++i) {
        DeriveRenderSettings(&js);
        EXPECT_EQ(js.priv.renderBlock.bCollateRequest, 1) << i;
        EXPECT_EQ(js.priv.bMcopMode, 0x81) << i;
        EXPECT_TRUE(JobFeatureMask(&js) & JOBF_COLLATE) << i;
    }

    // With the collate field the request follows dmCollate.
    js.priv.bCollateField = 1;
    // Once bCollateField is 1, dmCollate 0 is expected to override the request stored earlier.
    js.dm.dmCollate = 0;
    DeriveRenderSettings(&js);
    EXPECT_EQ(js.priv.renderBlock.bCollateRequest, 0);
}

TEST_F(JobDerive, HandFedSourceFlag)
{
    struct {
        BYTE bModel;
        int16_t sSource;
        int16_t sPaper;
        WORD wOptions;
        int16_t sDestination;
        bool bFlag;
    } const aCases[] = {
        {106, 258, 1, 0, 0, true},  {106, 4, 1, 0, 0, true},   {106, 7, 1, 0, 0, false},
        {106, 1, 1, 0, 0, false},   {97, 7, 1, 0, 0, true},    {97, 258, 1, 0, 0, true},
        {97, 2, 1, 0, 0, false},    {2, 1, 256, 0, 0, true},   {2, 1, 256, 8, 0, false},
        {2, 7, 1, 8, 0, false},     {2, 7, 1, 8, -1, true},    {2, 7, 1, 0, 0, true},
        {2, 258, 1, 0, 0, false},   {2, 1, 1, 0, 0, true},
    };
    // Traced rows: model 106 sets bit 0x40 for sources 258 and 4 but not for 7 or 1; model 97 sets
    // it for 7 and 258 but not 2; model 2 with paper 256 sets it only when wInstalledOptions is 0,
    // and source 7 with option 8 sets it only when sDestination is -1.
    for (const auto& c : aCases) {
        JobSettings js = DefaultsFor("full.ppd");
        js.priv.bModelCode = c.bModel;
        js.dm.dmDefaultSource = c.sSource;
        js.dm.dmPaperSize = c.sPaper;
        js.priv.wInstalledOptions = c.wOptions;
        js.priv.sDestination = c.sDestination;
        DeriveRenderSettings(&js);
        // The failure message prints every input of the row, since several rows differ in a single
        // value.
        EXPECT_EQ((js.priv.renderBlock.bSourceFlags & 0x40) != 0, c.bFlag)
            << int(c.bModel) << " " << c.sSource << " " << c.sPaper << " " << c.wOptions << " " << c.sDestination;
        // Checked in every row, so no combination of these inputs may clear bit 0x01.
        EXPECT_EQ(js.priv.renderBlock.bSourceFlags & 0x01, 0x01);  // caps 0x1000 kept
    }
}

TEST_F(JobDerive, RenderSourceAndOptions)
{
    struct {
        BYTE bModel;
        int16_t sSource;
        int16_t sDestination;
        int16_t sRenderSource;
        DWORD dwOptions;
    } const aCases[] = {
        {0, 7, 0, 258, 0x80000008u},  {1, 7, 0, 1, 0x80000008u},   {97, 7, -1, 258, 0},
        {106, 7, 0, 1, 0x80000000u},  {106, 2, 3, 2, 0},
    };
    // Traced rows: models 0 and 1 with source 7 both get lRenderOptions 0x80000008 but render
    // sources 258 and 1; model 97 with destination -1 gets 258 and no options; model 106 gets
    // 0x80000000 with source 7 and nothing with source 2 and destination 3.
    for (const auto& c : aCases) {
        JobSettings js = DefaultsFor("full.ppd");
        js.priv.bModelCode = c.bModel;
        js.dm.dmDefaultSource = c.sSource;
        js.priv.sDestination = c.sDestination;
        DeriveRenderSettings(&js);
        EXPECT_EQ(js.priv.renderBlock.sRenderSource, c.sRenderSource) << int(c.bModel);
        EXPECT_EQ(js.priv.renderBlock.lRenderOptions, c.dwOptions) << int(c.bModel);
    }
}

TEST_F(JobDerive, StaplePosition)
{
    struct {
        BYTE bStaple;
        int16_t sPaper;
        int16_t sOrientation;
        int16_t sMultiplePage;
        BYTE bPosition;
    } const aCases[] = {
        {0, 1, 1, 1, 0}, {1, 1, 2, 1, 1}, {1, 9, 1, 1, 1}, {1, 34, 1, 1, 1}, {1, 7, 1, 1, 1},
        {1, 5, 1, 1, 2}, {1, 5, 2, 1, 3}, {1, 5, 1, 2, 3}, {1, 5, 2, 2, 2},
    };
    // Staple 0 gives position 0; landscape, or paper 9, 34 or 7 in portrait, gives 1; paper 5
    // gives 2 in portrait and 3 in landscape, and with sMultiplePage 2 these two swap.
    for (const auto& c : aCases) {
        JobSettings js = DefaultsFor("full.ppd");
        js.priv.bStaple = c.bStaple;
        // bJobOffset is set in every row so each pass also checks that it reaches
        // bRenderJobOffset.
        js.priv.bJobOffset = 1;
        js.dm.dmPaperSize = c.sPaper;
        js.dm.dmOrientation = c.sOrientation;
        js.priv.sMultiplePage = c.sMultiplePage;
        DeriveRenderSettings(&js);
        EXPECT_EQ(js.priv.renderBlock.bStaplePosition, c.bPosition) << c.sPaper << "/" << c.sOrientation;
        EXPECT_EQ(js.priv.renderBlock.bRenderJobOffset, 1);
    }
}

TEST_F(JobDerive, MailboxSorter)
{
    JobSettings js = DefaultsFor("full.ppd");
    js.priv.bMailboxCount = 5;
    js.priv.sDestination = -2;
    js.priv.bCollateCopy = 1;
    js.priv.renderBlock.sSortTray2 = 9;
    // Five mailboxes with destination -2 and bCollateCopy 1 are expected to give sort tray -1,
    // sort flag bit 1, sorting on, a count of 5, and the preset sSortTray2 of 9 left as it was.
    DeriveRenderSettings(&js);
    EXPECT_EQ(js.priv.renderBlock.sSortTray, -1);
    EXPECT_EQ(js.priv.renderBlock.bSortFlags & 1, 1);
    EXPECT_EQ(js.priv.renderBlock.bSortOn, 1);
    EXPECT_EQ(js.priv.renderBlock.bSortCount, 5);
    EXPECT_EQ(js.priv.renderBlock.sSortTray2, 9);

    // With sMailbox 3 the count is expected to drop from 5 to 2, which matches 5 minus 3.
    js.priv.sMailbox = 3;
    DeriveRenderSettings(&js);
    EXPECT_EQ(js.priv.renderBlock.bSortCount, 2);

    // Leaving destination -2 turns sorting off and also zeroes sSortTray2, which the earlier pass
    // had kept at 9.
    js.priv.sDestination = 0;
    DeriveRenderSettings(&js);
    EXPECT_EQ(js.priv.renderBlock.sSortTray, 0);
    EXPECT_EQ(js.priv.renderBlock.sSortTray2, 0);
    EXPECT_EQ(js.priv.renderBlock.bSortOn, 0);
    EXPECT_EQ(js.priv.renderBlock.bSortFlags & 1, 0);
}

TEST_F(JobDerive, CopiedAndScaledMembers)
{
    JobSettings js = DefaultsFor("full.ppd");
    js.priv.bScalingMode = 1;
    js.priv.sDocumentPaper = 9;
    js.priv.sOutputPaper = 1;
    js.priv.wScalePercent = 150;
    js.priv.bPageFlags = 0x02;
    js.priv.lStampFlags = 0x86;
    js.priv.lStampColor = 0x123456;
    js.priv.bBindingFlags = 0x02;
    js.priv.sBindingOffset = 12;
    // Scaling mode 1 copies both papers and the 150 scale; page flags 0x02 give rotate flag 1 and
    // angle 180; stamp flags and colour are copied; binding flags 0x02 keep the offset 12.
    DeriveRenderSettings(&js);
    // The reference is taken after deriving and points into js, so it reads exactly what this
    // derivation wrote.
    const RenderSettingsBlock& rb = js.priv.renderBlock;
    EXPECT_EQ(rb.sFitDocumentPaper, 9);
    EXPECT_EQ(rb.sFitOutputPaper, 1);
    EXPECT_EQ(rb.lRenderScale, 150u);
    EXPECT_EQ(rb.lRotateFlag, 1u);
    EXPECT_EQ(rb.lRotateAngle, 180u);
    EXPECT_EQ(rb.lRenderStampFlags, 0x86u);
    EXPECT_EQ(rb.lRenderStampColor, 0x123456u);
    EXPECT_EQ(rb.sRenderBindingOffset, 12);

    // Mode 2 is expected to set sFitDocumentPaper to -1, page flags 0x01 give angle 0, and binding
    // flags 0x01 give an offset of 0.
    js.priv.bScalingMode = 2;
    js.priv.bPageFlags = 0x01;
    js.priv.bBindingFlags = 0x01;
    DeriveRenderSettings(&js);
    EXPECT_EQ(js.priv.renderBlock.sFitDocumentPaper, -1);
    EXPECT_EQ(js.priv.renderBlock.lRotateAngle, 0u);
    EXPECT_EQ(js.priv.renderBlock.sRenderBindingOffset, 0);
}

TEST_F(JobDerive, ForcedCompanion)
{
    JobSettings js = DefaultsFor("full.ppd");
    // Forcing alone, with default settings, is expected to yield the same companion name as the
    // n-up case.
    js.priv.renderBlock.bForceCompanion = 1;
    DeriveRenderSettings(&js);
    EXPECT_EQ(Companion(js), u"QVS1XJ4A.EXE");
    // Clearing the force and deriving again is expected to empty the name, so it is recomputed on
    // every pass and never carried over.
    js.priv.renderBlock.bForceCompanion = 0;
    DeriveRenderSettings(&js);
    EXPECT_EQ(Companion(js), u"");
}

#ifndef _WIN32
// Compiled only off Windows, where PlatTestSetForegroundClass sets the foreground class that
// derivation reads.
TEST_F(JobDerive, ListedForegroundApplication)
{
    JobSettings js = DefaultsFor("full.ppd");
    // 0x10 is preset so the expectations show derivation setting and clearing only bit 0x01 while
    // keeping 0x10.
    js.priv.renderBlock.bFromListedApp = 0x10;
    PlatTestSetForegroundClass(u"flwAPP");
    DeriveRenderSettings(&js);
    EXPECT_EQ(js.priv.renderBlock.bFromListedApp, 0x11);
    PlatTestSetForegroundClass(u"FLWApp2");
    DeriveRenderSettings(&js);
    EXPECT_EQ(js.priv.renderBlock.bFromListedApp, 0x10);
    // With no foreground class set, IsListedForegroundApp is expected to report false.
    PlatTestSetForegroundClass(nullptr);
    EXPECT_FALSE(IsListedForegroundApp());
}
#endif

}  // namespace

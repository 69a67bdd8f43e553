// Paper metrics of a record.
#include <gtest/gtest.h>

#include <string>

#include "settings/paper_metrics.h"
#include "settings_fixtures.h"

namespace {

// Paper size 256 selects the user-defined size. Its custom width and length are in tenths of a
// millimetre, and the metrics come back as points times 256: 2159 tenths is 215.9 mm, or 612
// points, so fxWidth is 156672.
TEST(PaperMetrics, UserDefinedSize)
{
    JobSettings js = DefaultsFor("paper.ppd");
    js.dm.dmPaperSize = 256;
    js.priv.wCustomWidth = 2159;   // 850 hundredths of an inch, 612 points
    js.priv.wCustomLength = 2794;  // 1100, 792 points
    PaperMetrics pm;
    EXPECT_EQ(GetPaperMetrics(nullptr, &js, &pm, Fixture("paper.ppd")), PAPERMETRICS_USER);
    EXPECT_EQ(pm.dwKind, DWORD(PAPERKIND_USER));
    EXPECT_EQ(pm.fxWidth, 612 * 256);
    EXPECT_EQ(pm.fxHeight, 792 * 256);
    EXPECT_EQ(pm.fxImageable[0], 0);
    // The imageable box covers the whole sheet: index 1 holds the full height and index 3 holds
    // zero.
    EXPECT_EQ(pm.fxImageable[1], 792 * 256);
    EXPECT_EQ(pm.fxImageable[2], 612 * 256);
    EXPECT_EQ(pm.fxImageable[3], 0);
    EXPECT_EQ(pm.pszName, pm.szName);
    EXPECT_EQ(std::u16string(pm.szName), u"UserSize");
    // The user size name is written back into the record's form name as well.
    EXPECT_EQ(std::u16string(js.dm.dmFormName), u"UserSize");
}

TEST(PaperMetrics, PaperCodesFromThePaperFeature)
{
    JobSettings js = DefaultsFor("paper.ppd", TRUE);
    PaperMetrics pm;
    // With bA4 TRUE the defaults pick A4, found through the fixture's Paper feature. Its 595.3 by
    // 841.9 point size becomes fixed point within one unit of rounding.
    EXPECT_EQ(GetPaperMetrics(nullptr, &js, &pm, Fixture("paper.ppd")), PAPERMETRICS_FOUND);
    EXPECT_EQ(pm.dwKind, DWORD(PAPERKIND_DESCRIPTION));
    EXPECT_EQ(std::u16string(pm.szName), u"A4");
    EXPECT_NEAR(pm.fxWidth, int(595.3 * 256), 1);
    EXPECT_NEAR(pm.fxHeight, int(841.9 * 256), 1);

    js.dm.dmPaperSize = 5;  // Legal: no such paper
    EXPECT_EQ(GetPaperMetrics(nullptr, &js, &pm, Fixture("paper.ppd")), PAPERMETRICS_NOT_FOUND);

    js.dm.dmPaperSize = 9;
    // With DM_PAPERSIZE cleared from dmFields the lookup still fails. Even on failure, pszName
    // points at the structure's own name buffer.
    js.dm.dmFields &= ~DWORD(DM_PAPERSIZE);
    EXPECT_EQ(GetPaperMetrics(nullptr, &js, &pm, Fixture("paper.ppd")), PAPERMETRICS_NOT_FOUND);
    EXPECT_EQ(pm.pszName, pm.szName);
}

TEST(PaperMetrics, PaperCodesFromPageSizeKeywords)
{
    JobSettings js = DefaultsFor("full.ppd");
    // With the form name cleared the paper code alone finds Letter, and the found name is copied
    // back into dmFormName.
    js.dm.dmFormName[0] = 0;
    PaperMetrics pm;
    EXPECT_EQ(GetPaperMetrics(nullptr, &js, &pm, Fixture("full.ppd")), PAPERMETRICS_FOUND);
    EXPECT_EQ(std::u16string(pm.szName), u"Letter");
    EXPECT_EQ(std::u16string(js.dm.dmFormName), u"Letter");
    EXPECT_EQ(pm.fxWidth, 612 * 256);
    EXPECT_EQ(pm.fxHeight, 792 * 256);

    // A user-defined size without a Paper feature keeps the record's name.
    js.dm.dmPaperSize = 256;
    EXPECT_EQ(GetPaperMetrics(nullptr, &js, &pm, Fixture("full.ppd")), PAPERMETRICS_USER);
    // This fixture has no Paper feature, so the user size gets no name of its own, and szName
    // stays empty.
    EXPECT_EQ(std::u16string(pm.szName), u"");
}

}  // namespace

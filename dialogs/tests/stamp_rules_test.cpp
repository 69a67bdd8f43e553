// The date and time stamp's values: darkness and background grey both
// ways, the sample's text grey, the format codes inside the flags and the
// slots of stampNames.
#include <gtest/gtest.h>

#include <cstring>

#include "dialogs/stamp_rules.h"
#include "settings/job_settings.h"

namespace {

TEST(StampRules, DarknessAndBackgroundColour)
{
    struct Case {
        int iDarkness;
        DWORD lColor;
    } const aCases[] = {
        {0, 0xFFFFFF}, {50, 0x808080}, {100, 0x000000}, {1, 0xFDFDFD}, {99, 0x030303},
    };
    for (const Case& c : aCases) {
        EXPECT_EQ(c.lColor, StampBackColorOfDarkness(c.iDarkness)) << "darkness " << c.iDarkness;
        EXPECT_EQ(c.iDarkness, StampDarknessOfColor(c.lColor)) << std::hex << "colour 0x" << c.lColor;
    }
    // Every darkness the dialog can store reads back as itself.
    for (int d = 0; d <= STAMP_DARKNESS_MAX; ++d)
        EXPECT_EQ(d, StampDarknessOfColor(StampBackColorOfDarkness(d))) << "darkness " << d;
    // Out of range: clamped.
    EXPECT_EQ(0xFFFFFFu, StampBackColorOfDarkness(-5));
    EXPECT_EQ(0u, StampBackColorOfDarkness(250));
}

TEST(StampRules, ColoursOfSomeoneElsesRecordReadAsADarknessInRange)
{
    // A record written elsewhere may hold any colour; what is shown stays 0-100.
    const DWORD aColors[] = {0x0000FF, 0x00FF00, 0xFF0000, 0x010101, 0x020000, 0xFEFEFE, 0xFF000000u};
    for (DWORD lColor : aColors) {
        int d = StampDarknessOfColor(lColor);
        EXPECT_GE(d, 0) << std::hex << lColor;
        EXPECT_LE(d, 100) << std::hex << lColor;
    }
}

TEST(StampRules, TextGreyWeighsGreenMost)
{
    EXPECT_EQ(0, StampTextGrey(0x000000));
    EXPECT_EQ(255, StampTextGrey(0xFFFFFF));
    EXPECT_EQ(5 * 255 / 16, StampTextGrey(0x0000FF));   // red
    EXPECT_EQ(9 * 255 / 16, StampTextGrey(0x00FF00));   // green
    EXPECT_EQ(2 * 255 / 16, StampTextGrey(0xFF0000));   // blue
}

TEST(StampRules, FormatCodesSitInTheirBits)
{
    DWORD lFlags = STAMP_ON | STAMP_OPAQUE | 2;
    lFlags = StampWithDateCode(lFlags, STAMP_DATE_NONE);
    lFlags = StampWithTimeCode(lFlags, 17);
    EXPECT_EQ(STAMP_ON | STAMP_OPAQUE | 2 | (7u << 13) | (17u << 8), lFlags);
    EXPECT_EQ(7u, StampDateCode(lFlags));
    EXPECT_EQ(17u, StampTimeCode(lFlags));
    lFlags = StampWithDateCode(lFlags, 4);
    EXPECT_EQ(4u, StampDateCode(lFlags));
    EXPECT_EQ(17u, StampTimeCode(lFlags)) << "changing the date kept the time";
    EXPECT_EQ(STAMP_ON | STAMP_OPAQUE | 2u, lFlags & 0xFFu) << "and the other bits";
}

TEST(StampRules, NamesFillTheirSlotsAndCodesTheFirstEightBytes)
{
    BYTE abNames[114];
    std::memset(abNames, 0xCC, sizeof(abNames));
    StampSetName(abNames, 0, "Sun");
    StampSetName(abNames, 18, "Dezember");  // longer than a slot holds
    StampSetName(abNames, 19, "Out");       // no such slot: nothing written
    EXPECT_EQ(0, std::memcmp(abNames, "Sun\0\0\0", 6));
    EXPECT_EQ(0, std::memcmp(abNames + 108, "Dezem\0", 6));
    EXPECT_EQ(0xCC, abNames[6]) << "the next slot is untouched";

    DWORD lFlags = StampWithTimeCode(StampWithDateCode(0, 5), 30);
    StampSetCodes(abNames, lFlags);
    const BYTE abExpected[8] = {5, 0, 0, 0, 30, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(abNames, abExpected, 8));
}

}  // namespace

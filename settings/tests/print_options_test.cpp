// Duplex mode and binding offset numbers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "settings/print_options.h"

namespace {

// Returns the formatted offset, or "(none)" when FormatBindingOffset reports failure, so a failing
// call shows up as a text mismatch.
std::u16string Format(int iTenths, BOOL bInches)
{
    char16_t sz[16];
    if (!FormatBindingOffset(iTenths, bInches, sz, 16))
        return u"(none)";
    return sz;
}

// In these cases the high byte of wDuplexFlags switches duplex on (0x01 and 0x03 both do, 0x00
// does not), and the low byte chooses a type. Types 0 and 1 give DMDUP_VERTICAL, and 2 and 3 give
// DMDUP_HORIZONTAL. Types 4 and 5 depend on the orientation and the pages per sheet. Any type
// above 5 prints simplex.
TEST(DuplexBinding, DuplexModeFollowsTypeAndSheetLie)
{
    struct Case {
        WORD wFlags;
        int16_t sOrientation;
        int16_t sMultiplePage;
        int16_t sExpected;
    } cases[] = {
        {0x0000, DMORIENT_PORTRAIT, 1, DMDUP_SIMPLEX},  // duplex off
        {0x0003, DMORIENT_PORTRAIT, 1, DMDUP_SIMPLEX},
        {0x0100, DMORIENT_PORTRAIT, 1, DMDUP_VERTICAL},
        {0x0101, DMORIENT_LANDSCAPE, 1, DMDUP_VERTICAL},
        {0x0102, DMORIENT_PORTRAIT, 1, DMDUP_HORIZONTAL},
        {0x0303, DMORIENT_LANDSCAPE, 2, DMDUP_HORIZONTAL},
        // Types 4 and 5: long edge on a portrait sheet, short on a landscape one;
        // two pages per sheet turn the sheet.
        {0x0104, DMORIENT_PORTRAIT, 1, DMDUP_VERTICAL},
        {0x0105, DMORIENT_LANDSCAPE, 1, DMDUP_HORIZONTAL},
        {0x0104, DMORIENT_PORTRAIT, 2, DMDUP_HORIZONTAL},
        {0x0305, DMORIENT_LANDSCAPE, 2, DMDUP_VERTICAL},
        {0x0104, DMORIENT_LANDSCAPE, 4, DMDUP_HORIZONTAL},
        {0x0106, DMORIENT_PORTRAIT, 1, DMDUP_SIMPLEX},  // no such type
        {0x01FF, DMORIENT_PORTRAIT, 1, DMDUP_SIMPLEX},
    };
    for (const Case& c : cases) {
        JobSettings js;
        // The record is zeroed so that only the three fields set below can influence the result.
        std::memset(&js, 0, sizeof(js));
        js.priv.wDuplexFlags = c.wFlags;
        js.dm.dmOrientation = c.sOrientation;
        js.priv.sMultiplePage = c.sMultiplePage;
        EXPECT_EQ(c.sExpected, DuplexModeOf(&js))
            << "flags " << c.wFlags << " orientation " << c.sOrientation << " pages " << c.sMultiplePage;
    }
}

// Offsets are held in tenths of a millimetre. In millimetres they show with one decimal. In inches
// they show with two decimals, cut to one when the second is zero: 2032 tenths is 8.00 in and
// shows as "8.0", 699 tenths is 2.752 in and shows as "2.75", and 25 tenths is about 0.098 in,
// which rounds to "0.1".
TEST(DuplexBinding, OffsetIsShownInTheUnitsPrecision)
{
    EXPECT_EQ(u"203.2", Format(2032, FALSE));
    EXPECT_EQ(u"8.0", Format(2032, TRUE));
    EXPECT_EQ(u"2.75", Format(699, TRUE));
    EXPECT_EQ(u"69.9", Format(699, FALSE));
    EXPECT_EQ(u"0.0", Format(0, FALSE));
    EXPECT_EQ(u"0.0", Format(0, TRUE));
    EXPECT_EQ(u"1.0", Format(254, TRUE));
    EXPECT_EQ(u"0.1", Format(25, TRUE));  // ten hundredths: one decimal
    EXPECT_EQ(u"0.04", Format(10, TRUE));
    EXPECT_EQ(u"-1.5", Format(-15, FALSE));
    EXPECT_EQ(u"-0.06", Format(-15, TRUE));
    // 32767, the largest 16-bit signed value, still formats in full.
    EXPECT_EQ(u"3276.7", Format(32767, FALSE));
    char16_t szSmall[4];
    EXPECT_FALSE(FormatBindingOffset(2032, FALSE, szSmall, 4));  // "203.2" needs 6
    // "0.0" and its terminator fill the four characters exactly.
    EXPECT_TRUE(FormatBindingOffset(0, FALSE, szSmall, 4));
}

// ParseBindingOffset returns the value in the unit's steps: tenths for millimetres and hundredths
// for inches. Digits finer than one step are dropped, so "1.25" mm gives 12 and "0.125" in gives
// 12. Leading blanks are skipped. A trailing blank, a comma, a plus sign, a second point or no
// digit at all makes the text invalid.
TEST(DuplexBinding, TypedOffsetsParseInTheUnitsSteps)
{
    struct Case {
        const char16_t* psz;
        BOOL bInches;
        BOOL bValid;
        int iSteps;
    } cases[] = {
        {u"203.2", FALSE, TRUE, 2032},
        {u"203.3", FALSE, TRUE, 2033},  // parses; the range refuses it
        {u"  12", FALSE, TRUE, 120},
        {u"12.", FALSE, TRUE, 120},
        {u"1.25", FALSE, TRUE, 12},     // a second decimal is ignored
        {u"-3.5", FALSE, TRUE, -35},
        {u".5", FALSE, TRUE, 5},
        {u"2.75", TRUE, TRUE, 275},
        {u"2.7", TRUE, TRUE, 270},
        {u"8", TRUE, TRUE, 800},
        {u"0.125", TRUE, TRUE, 12},
        {u"", FALSE, FALSE, 0},
        {u"   ", FALSE, FALSE, 0},
        {u"-", FALSE, FALSE, 0},
        {u".", TRUE, FALSE, 0},
        {u"12 ", FALSE, FALSE, 0},
        {u"1,5", FALSE, FALSE, 0},
        {u"1.2.3", FALSE, FALSE, 0},
        {u"+1", FALSE, FALSE, 0},
        {u"abc", TRUE, FALSE, 0},
        {u"99999999999999999999", FALSE, FALSE, 0},
    };
    for (const Case& c : cases) {
        // A sentinel, so a case that claims success without writing a value would not match by
        // accident.
        int iSteps = -12345;
        std::u16string text(c.psz);
        // The length passed counts the terminator as well.
        BOOL bValid = ParseBindingOffset(c.psz, text.size() + 1, c.bInches, &iSteps);
        EXPECT_EQ(c.bValid, bValid) << std::string(text.begin(), text.end());
        if (c.bValid && bValid) {
            EXPECT_EQ(c.iSteps, iSteps) << std::string(text.begin(), text.end());
        }
    }
    // The text ends at the buffer's end even without a terminator.
    const char16_t szUnterminated[3] = {u'4', u'.', u'5'};
    int iSteps = 0;
    // Parsing stops at the three characters given: 4.5 mm, or 45 tenths.
    EXPECT_TRUE(ParseBindingOffset(szUnterminated, 3, FALSE, &iSteps));
    EXPECT_EQ(45, iSteps);
}

TEST(DuplexBinding, RangeAndUnitChanges)
{
    // The accepted range is 0 to 2032 tenths of a millimetre or 0 to 800 hundredths of an inch,
    // both 8 inches.
    EXPECT_TRUE(BindingOffsetInRange(2032, FALSE));
    EXPECT_FALSE(BindingOffsetInRange(2033, FALSE));
    EXPECT_FALSE(BindingOffsetInRange(-1, FALSE));
    EXPECT_TRUE(BindingOffsetInRange(800, TRUE));
    EXPECT_FALSE(BindingOffsetInRange(801, TRUE));
    // Both conversions round to the nearest step. 699 tenths is 2.752 in, so 275 hundredths. Going
    // back, 275 hundredths is 698.5 tenths, which rounds up to 699.
    EXPECT_EQ(800, BindingTenthsToHundredths(2032));
    EXPECT_EQ(275, BindingTenthsToHundredths(699));
    EXPECT_EQ(699, BindingHundredthsToTenths(275));  // 698.5 rounds up
    EXPECT_EQ(2032, BindingHundredthsToTenths(800));
    // 70.0 mm shows as 2.76 in; storing that shown value keeps 700, a new
    // value is converted.
    EXPECT_EQ(276, BindingTenthsToHundredths(700));
    // BindingOffsetToStore keeps the stored tenths when the inch value equals what those tenths
    // would display (700 shows as 276). Otherwise it converts: 276 hundredths is 701.04 tenths,
    // stored as 701. Millimetre input is stored exactly as given.
    EXPECT_EQ(700, BindingOffsetToStore(276, TRUE, 700));
    EXPECT_EQ(701, BindingOffsetToStore(276, TRUE, 0));
    EXPECT_EQ(1234, BindingOffsetToStore(1234, FALSE, 700));
}

}  // namespace

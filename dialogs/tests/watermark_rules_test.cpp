// The value rules of watermark definitions: the repairs of values read from
// a store, the dialog's angle rule, typed numbers, and which paths count as
// the driver's own temporary bitmap copies.
#include <gtest/gtest.h>

#include "dialogs/watermark_rules.h"

namespace {

// Each rule returns a stored value unchanged when it is in range and a fixed repair otherwise:
// size 1..400 else 72, style 0..3 else 0, darkness up to 100 else 0, offset -100..100 else 0,
// scale 25..999 else 100.
TEST(WatermarkRules, StoredValuesOutOfRangeTakeTheirRepairs)
{
    // Holding the rule as a function pointer lets one loop check all five rules.
    struct Case {
        LONG (*pfnRule)(LONG);
        LONG lStored;
        LONG lExpected;
        const char* pszWhat;
    } const aCases[] = {
        {StoredWatermarkSize, 1, 1, "size at its minimum"},
        {StoredWatermarkSize, 400, 400, "size at its maximum"},
        {StoredWatermarkSize, 0, 72, "size 0"},
        {StoredWatermarkSize, 500, 72, "size 500"},
        {StoredWatermarkSize, -24, 72, "negative size"},
        {StoredWatermarkStyle, 3, 3, "bold italic"},
        {StoredWatermarkStyle, 4, 0, "style 4"},
        {StoredWatermarkStyle, -1, 0, "style -1"},
        {StoredWatermarkDarkness, 100, 100, "full black"},
        {StoredWatermarkDarkness, 101, 0, "darkness 101"},
        {StoredWatermarkOffset, -100, -100, "offset at the left edge"},
        {StoredWatermarkOffset, 101, 0, "offset 101"},
        {StoredWatermarkOffset, -101, 0, "offset -101"},
        {StoredWatermarkScale, 25, 25, "scale at its minimum"},
        {StoredWatermarkScale, 999, 999, "scale at its maximum"},
        {StoredWatermarkScale, 24, 100, "scale 24"},
        {StoredWatermarkScale, 1000, 100, "scale 1000"},
    };
    // The description streamed on failure names the failing row.
    for (const Case& c : aCases)
        EXPECT_EQ(c.lExpected, c.pfnRule(c.lStored)) << c.pszWhat;
}

// Angles are brought into [0, 360). For example, 1000000 = 2777*360 + 280 gives 280, and -1000000
// + 2778*360 = 80 gives 80.
TEST(WatermarkRules, AnglesComeIntoOneTurn)
{
    const LONG aPairs[][2] = {{-90, 270}, {450, 90}, {360, 0}, {0, 0}, {-720, 0}, {1000000, 280}, {-1000000, 80}};
    for (const auto& pair : aPairs)
        EXPECT_EQ(pair[1], NormaliseWatermarkAngle(pair[0])) << "angle " << pair[0];
}

// Accepted forms are surrounding spaces, a sign, and a trailing degree sign such as the angle edit
// shows. A value too large is clamped to 1000000. An empty text, a lone sign, trailing letters, an
// inner space or a lone degree sign are rejected.
TEST(WatermarkRules, TypedNumbers)
{
    struct Case {
        const char16_t* pszText;
        BOOL bNumber;
        LONG lValue;
    } const aCases[] = {
        {u"500", TRUE, 500},
        {u"-90", TRUE, -90},
        {u" +7 ", TRUE, 7},
        {u"45 \u00B0", TRUE, 45},  // the angle edit's own text
        {u"99999999999", TRUE, 1000000},
        {u"", FALSE, 0},
        {u"-", FALSE, 0},
        {u"12a", FALSE, 0},
        {u"1 2", FALSE, 0},
        {u"\u00B0", FALSE, 0},
    };
    for (const Case& c : aCases) {
        // The sentinel shows that a rejected text leaves the output value untouched.
        LONG lValue = -12345;
        EXPECT_EQ(c.bNumber, ParseWatermarkNumber(c.pszText, &lValue));
        EXPECT_EQ(c.bNumber ? c.lValue : -12345, lValue);
    }
    // Null text with a null output must simply be rejected.
    EXPECT_FALSE(ParseWatermarkNumber(nullptr, nullptr));
}

// Only a file directly inside the folder (the folder given with or without a trailing backslash),
// with the driver's prefix and no stream suffix, counts. Subfolders, a sibling folder whose name
// begins with the folder's name, the folder itself and an empty folder do not.
TEST(WatermarkRules, OnlyTheDriversOwnTemporaryCopies)
{
    const char16_t kTemp[] = u"C:\\USERS\\ANNA\\TEMP\\";
    struct Case {
        const char16_t* pszPath;
        const char16_t* pszFolder;
        BOOL bOwn;
    } const aCases[] = {
        {u"C:\\USERS\\ANNA\\TEMP\\QV1A2.TMP", kTemp, TRUE},
        {u"C:\\USERS\\ANNA\\TEMP\\QV1A2.TMP", u"C:\\USERS\\ANNA\\TEMP", TRUE},
        {u"C:\\USERS\\ANNA\\TEMP\\AB1A2.TMP", kTemp, FALSE},          // not our prefix
        {u"C:\\USERS\\ANNA\\TEMP\\SUB\\QV1.TMP", kTemp, FALSE},       // below the folder
        {u"C:\\USERS\\ANNA\\TEMPORARY\\QV1.TMP", u"C:\\USERS\\ANNA\\TEMP", FALSE},
        {u"C:\\WINDOWS\\QVWMARK.INI", kTemp, FALSE},
        {u"C:\\USERS\\ANNA\\TEMP\\QV1.TMP:STREAM", kTemp, FALSE},
        {u"C:\\USERS\\ANNA\\TEMP\\", kTemp, FALSE},
        {u"C:\\USERS\\ANNA\\", kTemp, FALSE},
        {u"C:\\USERS\\ANNA\\TEMP\\QV1.TMP", u"", FALSE},
    };
    for (const Case& c : aCases)
        EXPECT_EQ(c.bOwn, IsPrivateTempCopyPath(c.pszPath, c.pszFolder)) << "case " << (&c - aCases);
}

}  // namespace

#include "tools/tool_version.h"

#include <gtest/gtest.h>

namespace {

struct VersionCase {
    const char16_t* pszActual;
    const char16_t* pszMinimum;
    BOOL bExpected;
};

TEST(ToolVersion, ComparesMajorThenMinorAsNumbers)
{
    const VersionCase aCases[] = {
        {u"1.9", u"1.10", FALSE},    // minor 9 is below 10, not "9" above "1"
        {u"1.10", u"1.10", TRUE},
        {u"1.11", u"1.10", TRUE},
        {u"2.0", u"1.10", TRUE},
        {u"0.99", u"1.10", FALSE},
        {u"3.1", u"3.1", TRUE},
        {u"3.0.9.9", u"3.1", FALSE},
        {u"1.10.0.3", u"1.10", TRUE},  // only the first two numbers count
        {u"2", u"1.10", TRUE},         // without "." the minor is 0
        {u"1", u"1.10", FALSE},
        {u"1", u"1", TRUE},
        {u"", u"1.10", FALSE},
        {u"abc", u"0.0", TRUE},
        {u"1a.5x", u"1.5", TRUE},      // leading digits of each part
        {u"v2.0", u"1.0", FALSE},      // no leading digit: major 0
        {u"1, 10, 0, 3", u"1.10", FALSE},
        {u"99999999999.0", u"4294967295.0", TRUE},  // saturates, no wrap
    };
    for (const VersionCase& c : aCases) {
        EXPECT_EQ(c.bExpected, ToolVersionTextAtLeast(c.pszActual, c.pszMinimum))
            << "actual index " << (&c - aCases);
    }
}

TEST(ToolVersion, ParsesMajorAndMinor)
{
    DWORD dwMajor = 7, dwMinor = 7;
    ParseToolVersion(u"12.034.5", &dwMajor, &dwMinor);
    EXPECT_EQ(12u, dwMajor);
    EXPECT_EQ(34u, dwMinor);
    ParseToolVersion(nullptr, &dwMajor, &dwMinor);
    EXPECT_EQ(0u, dwMajor);
    EXPECT_EQ(0u, dwMinor);
}

}  // namespace

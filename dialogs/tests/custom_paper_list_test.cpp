// The "CstPaper" text of the named user-defined paper sizes: reading what
// others wrote, bounded; writing it back.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/custom_paper_list.h"

namespace {

// The length is passed along, so NULs inside the text are read as characters rather than as its
// end; the "NULs skipped" case relies on this.
CustomPaperList Parse(const std::u16string& text)
{
    CustomPaperList list;
    ParseCustomPapers(text.data(), text.size(), &list);
    return list;
}

// The count returned is taken as the text's length; 1024 units is enough for every list these
// tests format.
std::u16string Format(const CustomPaperList& list)
{
    char16_t sz[1024];
    size_t cch = FormatCustomPapers(&list, sz, 1024);
    return std::u16string(sz, cch);
}

TEST(CustomPaperList, ReadsRecords)
{
    // Each record is name, unit, width and height, closed by a semicolon. Writing the list back
    // gives the same text.
    CustomPaperList list = Parse(u"A,1,2159,3556;B,0,699,1160;");
    ASSERT_EQ(2u, list.cPapers);
    EXPECT_EQ(std::u16string(u"A"), list.aPapers[0].szName);
    EXPECT_EQ(1u, list.aPapers[0].dwUnit);
    EXPECT_EQ(2159u, list.aPapers[0].dwWidth);
    EXPECT_EQ(3556u, list.aPapers[0].dwHeight);
    EXPECT_EQ(0u, list.aPapers[1].dwUnit);
    EXPECT_EQ(1160u, list.aPapers[1].dwHeight);
    EXPECT_EQ(u"A,1,2159,3556;B,0,699,1160;", Format(list));
}

TEST(CustomPaperList, DamagedTextStaysInBounds)
{
    // cPapers is the number of records kept, and written is what formatting them gives. A nonzero
    // unit comes back as 1, and an oversized number is capped at 8 nines.
    struct Case {
        const char* pszWhat;
        std::u16string text;
        DWORD cPapers;
        std::u16string written;
    } const cases[] = {
        {"unfinished record", u"X,0,1,2;Y,1,3", 1, u"X,0,1,2;"},
        {"leading comma, empty name", u",0,800,1200;", 1, u",0,800,1200;"},
        {"long name cut to 16", u"ABCDEFGHIJKLMNOPQRS,1,850,1400;", 1, u"ABCDEFGHIJKLMNOP,1,850,1400;"},
        {"any unit is inches", u"U,7,1,1;", 1, u"U,1,1,1;"},
        {"non-digits skipped", u"N,0,1a2b,3 4;", 1, u"N,0,12,34;"},
        {"NULs skipped", std::u16string(u"Z,0,1\0\0" u"2,3;", 11), 1, u"Z,0,12,3;"},
        {"fields beyond the height ignored", u"F,0,1,2,99,98;", 1, u"F,0,1,2;"},
        {"huge numbers saturate", u"H,0,99999999999999,1;", 1, u"H,0,99999999,1;"},
        {"empty", u"", 0, u""},
    };
    for (const Case& c : cases) {
        CustomPaperList list = Parse(c.text);
        EXPECT_EQ(c.cPapers, list.cPapers) << c.pszWhat;
        EXPECT_EQ(c.written, Format(list)) << c.pszWhat;
    }
    std::u16string many;
    // Twenty records named Pa to Pt; only the first 16 are kept.
    for (int i = 0; i < 20; ++i)
        many += u"P" + std::u16string(1, char16_t(u'a' + i)) + u",0,1000,1500;";
    EXPECT_EQ(16u, Parse(many).cPapers);
}

TEST(CustomPaperList, FindRepairAndShortBuffers)
{
    // The name search is case-sensitive and matches whole names only. With "Card" at 0 and 2 it
    // returns the later one, 2.
    CustomPaperList list = Parse(u"Card,0,1000,1500;card,1,800,1200;Card,1,900,1300;");
    EXPECT_EQ(2, FindCustomPaper(&list, u"Card"));  // the last record of the name
    EXPECT_EQ(1, FindCustomPaper(&list, u"card"));
    EXPECT_EQ(-1, FindCustomPaper(&list, u"Car"));
    EXPECT_EQ(-1, FindCustomPaper(&list, u"Cards"));

    struct Size {
        DWORD w, h, wExpected, hExpected;
    } const sizes[] = {{698, 1159, 699, 1160}, {699, 1160, 699, 1160}, {2159, 3556, 2159, 3556},
                       {2160, 3557, 699, 1160}};
    for (const Size& s : sizes) {
        DWORD w = s.w, h = s.h;
        RepairCustomSize(&w, &h);
        EXPECT_EQ(s.wExpected, w);
        EXPECT_EQ(s.hExpected, h);
    }

    // Eight units cannot hold even "Card,0,1000,1500;". Formatting returns 0 and leaves an empty
    // string instead of a cut record.
    char16_t sz[8];
    EXPECT_EQ(0u, FormatCustomPapers(&list, sz, 8));
    EXPECT_EQ(u'\0', sz[0]);
}

}  // namespace

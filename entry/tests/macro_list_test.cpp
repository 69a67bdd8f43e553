/*
 * Tests MacroIdList, the array of macro numbers kept in the list file. ParseMacroIdText reads
 * comma-separated decimal numbers until the first other character and sets bCut when the list is
 * full. AddMacroId puts a number into ascending order and refuses duplicates and a full list.
 * MacroKeyCount and FormatMacroKey split the list into texts of ten numbers per key.
 */
#include "entry/macro_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Copies the first cIds numbers, so the tests compare only the part in use.
std::vector<DWORD> Ids(const MacroIdList& list)
{
    return std::vector<DWORD>(list.adwIds, list.adwIds + list.cIds);
}

// Formats key iKey into a buffer of MACRO_KEY_TEXT_CHARS and returns it as text; a key past the
// last gives an empty string.
std::u16string Key(const MacroIdList& list, size_t iKey)
{
    char16_t sz[MACRO_KEY_TEXT_CHARS];
    FormatMacroKey(&list, iKey, sz);
    return sz;
}

TEST(MacroList, NumberSevenGoesBetweenThreeAndTwelve)
{
    // Static and zeroed by the initialiser, so the list starts empty.
    static MacroIdList list = {};
    ParseMacroIdText(u"3,12", &list);
    ASSERT_TRUE(AddMacroId(&list, 7));
    EXPECT_EQ(1u, MacroKeyCount(&list));
    EXPECT_EQ(u"3,7,12", Key(list, 0));
    EXPECT_FALSE(AddMacroId(&list, 12)) << "listed already";
    EXPECT_EQ(u"3,7,12", Key(list, 0));
}

TEST(MacroList, TextEndsAtTheFirstOtherCharacter)
{
    struct Case {
        const char16_t* pszText;
        std::vector<DWORD> expected;
    } aCases[] = {
        {u"1,2,3", {1, 2, 3}},
        {u"1,,2,", {1, 2}},
        {u",5", {5}},
        {u"4 ,5", {4}},  // a blank ends the text
        {u"4;5", {4}},
        {u"x1", {}},
        {u"", {}},
        {u"007", {7}},
        {u"99999999999", {0xFFFFFFFFu}},
    };
    for (const Case& c : aCases) {
        static MacroIdList list;
        // The static list is reset for each row, so no numbers carry over from the previous text.
        list = MacroIdList();
        ParseMacroIdText(c.pszText, &list);
        // The row's UTF-16 text is narrowed char by char for the failure message, which is enough
        // for these ASCII rows.
        EXPECT_EQ(c.expected, Ids(list)) << std::string(c.pszText, c.pszText + std::char_traits<char16_t>::length(c.pszText));
        EXPECT_FALSE(list.bCut);
    }
}

TEST(MacroList, TenNumbersPerKeyInAscendingOrder)
{
    static MacroIdList list = {};
    // Numbers are added from 2500 down to 100, yet the keys come out ascending, so AddMacroId
    // sorts on insertion; 25 numbers make three keys of 10, 10 and 5.
    for (DWORD dw = 25; dw >= 1; --dw)
        AddMacroId(&list, dw * 100);
    ASSERT_EQ(25u, list.cIds);
    EXPECT_EQ(3u, MacroKeyCount(&list));
    EXPECT_EQ(u"100,200,300,400,500,600,700,800,900,1000", Key(list, 0));
    EXPECT_EQ(u"2100,2200,2300,2400,2500", Key(list, 2));
    EXPECT_EQ(u"", Key(list, 3));

    // The largest DWORD still fits in the key's text, and it sorts after 2500 within the last key.
    AddMacroId(&list, 4294967295u);
    EXPECT_EQ(u"2100,2200,2300,2400,2500,4294967295", Key(list, 2));
}

TEST(MacroList, AFullListIsMarkedCutAndTakesNoMore)
{
    static MacroIdList list = {};
    std::u16string s;
    // One more number than the list can hold; each repeat of "1," is stored, so the last one finds
    // the list full.
    for (int i = 0; i < MACRO_LIST_MAX_IDS + 1; ++i)
        s += u"1,";
    ParseMacroIdText(s.c_str(), &list);
    EXPECT_EQ(static_cast<size_t>(MACRO_LIST_MAX_IDS), list.cIds);
    EXPECT_TRUE(list.bCut);
    EXPECT_FALSE(AddMacroId(&list, 5));
}

}  // namespace

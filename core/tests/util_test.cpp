// Shared helpers; runs natively and under Wine (the conversions then go
// through the system's code page functions).
#include "core/util.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace {

struct FormatCase {
    const char* pszFormat;
    uint32_t dwArg;
    const char* pszExpected;
};

// %x and %X give upper-case hex with at least two digits (5 gives 05, 0x01000000 gives 1000000);
// %b gives true for any nonzero value; %c uses the low byte (0x141 gives A); %d and %l read the
// value as signed, %u as unsigned.
const FormatCase kFormatCases[] = {
    {"%x", 0, "00"},
    {"%x", 5, "05"},
    {"%X", 0x1234, "1234"},
    {"%x", 0xABC, "ABC"},
    {"%x", 0xFFFFFFFF, "FFFFFFFF"},
    {"%x", 0x01000000, "1000000"},
    {"%b", 0, "false"},
    {"%b", 7, "true"},
    {"%c", 0x141, "A"},
    {"%d", 0xFFFFFFF6, "-10"},
    {"%l", 0x80000000, "-2147483648"},
    {"%d", 0, "0"},
    {"%u", 0xFFFFFFF6, "4294967286"},
    {"%f", 0x00000180, "1.5"},
    {"%f", 0x00018000, "384"},  // 24.8: 384 points, not 1.5
    {"%f", 0xFFFFFF00, "-1"},
    {"%f", 0x00000080, "0.5"},
    {"%f", 0x00000001, "0.004"},
    {"%f", 0x000000FF, "0.996"},
    {"%f", 0xFFFFFF80, "-0.5"},
    {"%f", 0x00000240, "2.25"},
    {"%f", 0x0000001A, "0.102"},
    {"%f", 0x80000000, "-8388608"},
    {"%f", 0, "0"},
    {"[%x]", 0x1F, "[1F]"},
};

// %f reads a signed 24.8 fixed-point value: 0x180 is 384/256 = 1.5 and 0xFFFFFF00 is -256/256 =
// -1. Fractions come out rounded to three decimals with trailing zeros dropped: 0x1A is 26/256 =
// 0.1016, written 0.102, and 0x01 is 0.0039, written 0.004.
TEST(FormatPsText, EachConversion)
{
    for (const FormatCase& c : kFormatCases) {
        char sz[64];
        // Filled with Z so a missing terminator would show in the string compare.
        memset(sz, 'Z', sizeof(sz));
        int n = FormatPsText(sz, c.pszFormat, c.dwArg);
        EXPECT_STREQ(c.pszExpected, sz) << "format " << c.pszFormat << " arg " << c.dwArg;
        // The return value is the length written, terminator not counted.
        EXPECT_EQ(int(strlen(c.pszExpected)), n) << c.pszFormat;
    }
}

TEST(FormatPsText, LiteralCharactersConsumeNoArgument)
{
    char sz[64];
    // %% writes one percent and takes no argument, so %d still gets 5.
    EXPECT_EQ(6, FormatPsText(sz, "100%% %d", 5));
    EXPECT_STREQ("100% 5", sz);
    // An unknown conversion is written as it is and the next one still gets
    // the first argument.
    FormatPsText(sz, "%z%d", 42);
    EXPECT_STREQ("z42", sz);
}

TEST(FormatPsText, PercentAtEndWritesNothing)
{
    char sz[16];
    memset(sz, 'Z', sizeof(sz));
    // A lone % at the end writes nothing; the Z fill shows the terminator still follows ab.
    EXPECT_EQ(2, FormatPsText(sz, "ab%"));
    EXPECT_STREQ("ab", sz);
}

TEST(FormatPsText, StringsAndSeveralArguments)
{
    char sz[128];
    // Arguments are taken in order by conversion: text, number, text, the 24.8 value 0x100 (1),
    // character.
    int n = FormatPsText(sz, "@PJL SET %s=%d %s %f%c", "COPIES", 3, "x", 0x00000100, 'Q');
    EXPECT_STREQ("@PJL SET COPIES=3 x 1Q", sz);
    EXPECT_EQ(int(strlen(sz)), n);
    // A null text writes nothing between the brackets.
    FormatPsText(sz, "<%s>", static_cast<const char*>(nullptr));
    EXPECT_STREQ("<>", sz);
}

TEST(AnsiToWide, CutsAtCapacityWithTerminator)
{
    const char* pszSrc = "0123456789012345678901234567890123456789";  // 40 characters
    char16_t wsz[48];
    for (char16_t& c : wsz)
        c = u'#';
    // Capacity 32 copies 31 characters and puts the terminator at index 31; the return is the
    // destination pointer.
    EXPECT_EQ(wsz, AnsiToWide(wsz, pszSrc, 32));
    EXPECT_EQ(std::u16string(u"0123456789012345678901234567890"), std::u16string(wsz));
    EXPECT_EQ(0, wsz[31]);
    EXPECT_EQ(u'#', wsz[32]);  // nothing written past the capacity
}

TEST(AnsiToWide, ShortTextAndSourceLengthCapacity)
{
    char16_t wsz[16];
    for (char16_t& c : wsz)
        c = u'#';
    AnsiToWide(wsz, "abc", 16);
    EXPECT_EQ(std::u16string(u"abc"), std::u16string(wsz));
    // Zero or negative capacity copies the whole source: hello and its terminator fill indices 0
    // to 5 and index 6 keeps its #.
    for (int cch : {0, -5}) {
        for (char16_t& c : wsz)
            c = u'#';
        AnsiToWide(wsz, "hello", cch);
        EXPECT_EQ(std::u16string(u"hello"), std::u16string(wsz)) << cch;
        EXPECT_EQ(u'#', wsz[6]) << cch;
    }
    AnsiToWide(wsz, "", 1);
    EXPECT_EQ(0, wsz[0]);
    // Capacity 1 keeps only the terminator.
    AnsiToWide(wsz, "xyz", 1);
    EXPECT_EQ(0, wsz[0]);
}

TEST(AnsiToWide, HighCharactersOfTheAnsiCodePage)
{
    // Code page 1252 (a fresh prefix and the native stand-in): 0x80 is the
    // euro sign, 0xE9 is e acute.
    char16_t wsz[8];
    AnsiToWide(wsz, "\x80\xE9", 8);
    EXPECT_EQ(char16_t(0x20AC), wsz[0]);
    EXPECT_EQ(char16_t(0xE9), wsz[1]);
    EXPECT_EQ(0, wsz[2]);
}

TEST(WideToAnsi, CutsAtCapacityWithTerminator)
{
    char sz[16];
    memset(sz, '#', sizeof(sz));
    // Capacity 5 gives four characters and a terminator; capacity 0 copies the whole text,
    // stopping after its terminator at index 3.
    EXPECT_EQ(sz, WideToAnsi(sz, u"abcdefghij", 5));
    EXPECT_STREQ("abcd", sz);
    EXPECT_EQ('#', sz[5]);
    memset(sz, '#', sizeof(sz));
    WideToAnsi(sz, u"abc", 0);
    EXPECT_STREQ("abc", sz);
    EXPECT_EQ('#', sz[4]);
    WideToAnsi(sz, u"\u20ACx", 16);
    // The euro sign converts back to byte 0x80 of the ANSI code page.
    EXPECT_STREQ("\x80x", sz);
}

TEST(CopyWideBounded, CopiesTerminatesAndZeroFills)
{
    char16_t wsz[8];
    for (char16_t& c : wsz)
        c = u'#';
    // Copies ab and zero-fills the rest of the 6-unit capacity; index 6 lies outside it and keeps
    // its #.
    CopyWideBounded(wsz, u"ab", 6);
    EXPECT_EQ(std::u16string(u"ab"), std::u16string(wsz));
    for (int i = 2; i < 6; ++i)
        EXPECT_EQ(0, wsz[i]) << i;
    EXPECT_EQ(u'#', wsz[6]);

    CopyWideBounded(wsz, u"abcdefghijk", 4);
    // Capacity 4 keeps three characters and the terminator.
    EXPECT_EQ(std::u16string(u"abc"), std::u16string(wsz));

    for (char16_t& c : wsz)
        c = u'#';
    CopyWideBounded(wsz, u"abc", 0);
    // Capacity 0 writes nothing at all.
    EXPECT_EQ(u'#', wsz[0]);
}

struct UnitCase {
    int32_t lIn;
    int32_t lOut;
};

// One inch is 25400 microns and 72 points, and 72 × 256 = 18432 in 24.8 form. Values scale by
// 18432 / 25400: 2 microns give 1.45 and 210000 give 152390.55, both cut toward zero.
TEST(UnitConversion, MicronsToFixedPointsTruncatesTowardZero)
{
    const UnitCase kCases[] = {
        {25400, 18432},      // one inch = 72 points
        {0, 0},
        {1, 0},
        {2, 1},              // 1.45 truncated
        {-2, -1},            // toward zero, not down
        {210000, 152390},    // A4 width
        {297000, 215523},    // A4 height
        {-25400, -18432},
        {215900, 156672},    // Letter width
    };
    for (const UnitCase& c : kCases)
        EXPECT_EQ(c.lOut, MicronsToFixedPoints(c.lIn)) << c.lIn;
}

TEST(UnitConversion, FixedPointsToMicrons)
{
    const UnitCase kCases[] = {
        {18432, 25400},
        {0, 0},
        {1, 1},
        {152390, 209999},    // not an exact round trip: single precision
        {215523, 296998},
    };
    for (const UnitCase& c : kCases)
        EXPECT_EQ(DWORD(c.lOut), FixedPointsToMicrons(DWORD(c.lIn))) << c.lIn;
    // Taken as unsigned: a negative length is a huge one, not a crash.
    EXPECT_EQ(1623661056u, FixedPointsToMicrons(0xFFFFFF00u));
}

// Returns a pointer into the given text after its last backslash: the same pointer for a bare
// name, and the empty tail for a path ending in a backslash.
TEST(FileNameOf, PartAfterLastBackslash)
{
    const char16_t* psz = u"C:\\windows\\system32\\spool\\VLN7U03A.DLL";
    EXPECT_EQ(std::u16string(u"VLN7U03A.DLL"), std::u16string(FileNameOf(psz)));
    const char16_t* pszBare = u"VLN7U03A.DLL";
    EXPECT_EQ(pszBare, FileNameOf(pszBare));
    const char16_t* pszDir = u"C:\\dir\\";
    EXPECT_EQ(std::u16string(u""), std::u16string(FileNameOf(pszDir)));
}

TEST(IsBareFileName, OnlyAFileOfTheFolderItIsJoinedTo)
{
    // Accepted: spaces, dots, a leading dot, and device-like names that are not reserved (COM10,
    // LPT0, NULL). Refused: empty, any slash, backslash or colon, . and .., a double dot,
    // wildcards, quote, pipe, angle brackets, control characters, and CON, PRN, AUX, NUL, COM1 to
    // COM9 and LPT1 to LPT9 in any case, with or without extension, also NUL followed by a space.
    struct Case {
        const char16_t* pszName;
        bool bBare;
    } const kCases[] = {
        {u"VLN700KD.DAT", true}, {u"opt_5510.ini", true}, {u"a b.ini", true}, {u"CONFIG.INI", true},
        {u"COM10", true}, {u"LPT0.txt", true}, {u"NULL.DAT", true}, {u".hidden", true}, {u"a.b.c", true},
        {u"", false}, {u"sub\\a.ini", false}, {u"sub/a.ini", false}, {u"C:a.ini", false},
        {u"\\\\server\\share\\a.ini", false}, {u"a.ini:stream", false}, {u"..", false}, {u".", false},
        {u"..\\a.ini", false}, {u"a..ini", false}, {u" . ", false}, {u"a?.ini", false}, {u"*.ini", false},
        {u"a\"b", false}, {u"a|b", false}, {u"a<b>", false}, {u"tab\tname", false},
        {u"CON", false}, {u"con", false}, {u"PRN.ini", false}, {u"aux.dat", false}, {u"Nul", false},
        {u"NUL .ini", false}, {u"COM1", false}, {u"com9.ini", false}, {u"LPT1", false}, {u"lpt5.DAT", false},
    };
    for (const Case& c : kCases) {
        // Narrow copy of the name only for the failure message; the names used are all ASCII.
        std::string name(c.pszName, c.pszName + std::char_traits<char16_t>::length(c.pszName));
        EXPECT_EQ(c.bBare, bool(IsBareFileName(c.pszName))) << name;
    }
    // A null name is refused.
    EXPECT_FALSE(IsBareFileName(nullptr));
}

TEST(TakeBareFileName, ReadsAnUnterminatedFieldAndEmptiesARefusedName)
{
    const char16_t aField[4] = {u'A', u'B', u'.', u'X'};  // no terminator
    char16_t sz[5] = u"????";
    // Reads exactly 4 units with no terminator needed and writes them with one, so the destination
    // needs count + 1 units.
    EXPECT_TRUE(TakeBareFileName(aField, 4, sz));
    EXPECT_EQ(std::u16string(u"AB.X"), std::u16string(sz));
    const char16_t aPath[4] = {u'a', u'\\', u'b', 0};
    EXPECT_FALSE(TakeBareFileName(aPath, 4, sz));
    // A refused name leaves the destination empty, not holding its old text.
    EXPECT_EQ(std::u16string(), std::u16string(sz));
    const char16_t aDevice[4] = {u'n', u'u', u'l', 0};
    // A device name within the field is refused as well.
    EXPECT_FALSE(TakeBareFileName(aDevice, 4, sz));
}

}  // namespace

// Formats from a resource library: only the values given are filled in,
// whatever else the format asks for.
TEST(FormatResourceText, FillsOnlyTheNumbersAndTextsGiven)
{
    // Numbers and texts are separate lists: a %d takes the next number, a %s the next text, each
    // only up to the count given.
    const int aiNumbers[] = {7, -3};
    const char16_t* const apszTexts[] = {u"Logo"};
    // Widths apply: %2d of 7 gives a space and 7, %3d of -3 gives a space and -3. Conversions of
    // neither kind (%n, %p, %x, %ls, %S) stay as written, as do ones past the counts, and a
    // trailing lone % is kept.
    struct Case {
        const char16_t* pszFormat;
        int cNumbers;
        int cTexts;
        const char16_t* pszExpected;
    } const aCases[] = {
        {u"KZ Tray%2d", 1, 0, u"KZ Tray 7"},
        {u"%d Mailboxes", 1, 0, u"7 Mailboxes"},
        {u"Up to %d and %3d", 2, 0, u"Up to 7 and  -3"},
        {u"%d%%", 1, 0, u"7%"},
        {u"Delete %s ?", 0, 1, u"Delete Logo ?"},
        {u"%s: %d", 1, 1, u"Logo: 7"},
        {u"%d %d %d", 2, 0, u"7 -3 %d"},            // a number beyond those given
        {u"%s %s", 0, 1, u"Logo %s"},               // a text beyond those given
        {u"%n %p %x %ls %S", 2, 1, u"%n %p %x %ls %S"},  // never read
        {u"%s", 1, 0, u"%s"},                        // a number is not a text
        {u"100%", 1, 0, u"100%"},
    };
    for (const Case& c : aCases) {
        char16_t sz[32];
        // Output capacity is 32 units, terminator included.
        FormatResourceText(c.pszFormat, aiNumbers, c.cNumbers, apszTexts, c.cTexts, sz, 32);
        EXPECT_EQ(std::u16string(c.pszExpected), std::u16string(sz)) << int(&c - aCases);
    }
    char16_t szShort[5];
    // Capacity 5 cuts KZ Tray 7 to four characters and the terminator.
    FormatResourceText(u"KZ Tray%2d", aiNumbers, 1, nullptr, 0, szShort, 5);
    EXPECT_EQ(std::u16string(u"KZ T"), std::u16string(szShort)) << "cut with its terminator";
}

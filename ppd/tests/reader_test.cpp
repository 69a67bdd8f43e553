// The description file reader: lexer, dispatcher, value parsers, checksum.
#include "ppd_test_util.h"

#include "core/build_config.h"

namespace {

// One lexed statement. The entry for PARSE_EOF or PARSE_FAILED has empty strings and kind 0.
struct LexResult {
    int iCode;
    std::string keyword, option, translation, value;
    int iKind;
};

// Calls LexStatement over raw bytes bounded by pEnd, not by a terminator. Every result is
// recorded, skipped ones included, until PARSE_EOF or PARSE_FAILED, which is appended as the last
// entry. The result therefore never comes back empty.
std::vector<LexResult> LexAll(const std::string& text)
{
    std::vector<LexResult> v;
    Statement st;
    EXPECT_TRUE(InitStatement(&st));
    DescriptionLexer lex = {};
    lex.p = reinterpret_cast<const BYTE*>(text.data());
    lex.pEnd = lex.p + text.size();
    for (;;) {
        int iCode = LexStatement(&lex, &st);
        if (iCode == PARSE_EOF || iCode == PARSE_FAILED) {
            v.push_back({iCode, "", "", "", "", 0});
            break;
        }
        // The same Statement is reused by each call, so its fields are copied at once. The value
        // is copied by cchValue.
        v.push_back({iCode, st.szKeyword, st.szOption, st.szTranslation, std::string(st.pValue, st.cchValue),
                     st.iValueKind});
    }
    FreeStatement(&st);
    return v;
}

// The cases pin these rules: an OpenUI option keeps its star ("*Foo"); an unquoted value stops at
// '/' ("abc/def" gives "abc"); leading blanks after the colon are dropped but trailing ones kept,
// minus the CR; a quoted value keeps its inner line breaks; text after the closing quote is
// ignored. A skipped statement still reports the keyword and option it had read.
TEST(Lexer, SplitsStatementsIntoTheirParts)
{
    struct Case {
        const char* pszText;
        LexResult expected;
    } aCases[] = {
        {"*OpenUI *Foo/Foo Text: PickOne\n", {PARSE_OK, "OpenUI", "*Foo", "Foo Text", "PickOne", VALUE_UNQUOTED}},
        {"*NickName: \"A B\"\n", {PARSE_OK, "NickName", "", "", "A B", VALUE_QUOTED}},
        {"*PageSize A4/A4 paper: \"x\ny\r\nz\"\n", {PARSE_OK, "PageSize", "A4", "A4 paper", "x\ny\r\nz", VALUE_QUOTED}},
        {"*Foo: ^Bar\n", {PARSE_OK, "Foo", "", "", "^Bar", VALUE_SYMBOL}},
        {"*End\n", {PARSE_OK, "End", "", "", "", VALUE_NONE}},
        {"*Foo: abc/def\n", {PARSE_OK, "Foo", "", "", "abc", VALUE_UNQUOTED}},
        {"*Foo:\t  value  \r\n", {PARSE_OK, "Foo", "", "", "value  ", VALUE_UNQUOTED}},
        {"*Foo:\n", {PARSE_OK, "Foo", "", "", "", VALUE_UNQUOTED}},
        {"*Foo: \"q\" trailing junk\n", {PARSE_OK, "Foo", "", "", "q", VALUE_QUOTED}},
        // Translations carry code page characters.
        {"*Foo Bar/Gr\xF6\xDF" "e: \"v\"\n", {PARSE_OK, "Foo", "Bar", "Gr\xF6\xDF" "e", "v", VALUE_QUOTED}},
        // Malformed statements are skipped.
        {"* Foo: x\n", {PARSE_SKIPPED, "", "", "", "", VALUE_NONE}},
        {"*Foo Bar Baz: x\n", {PARSE_SKIPPED, "Foo", "Bar", "", "", VALUE_NONE}},
        {"*Foo Bar/: x\n", {PARSE_SKIPPED, "Foo", "Bar", "", "", VALUE_NONE}},
        {"*Foo Bar\n", {PARSE_SKIPPED, "Foo", "Bar", "", "", VALUE_NONE}},
    };
    for (const Case& c : aCases) {
        std::vector<LexResult> v = LexAll(c.pszText);
        ASSERT_GE(v.size(), 1u) << c.pszText;
        const LexResult& r = v[0];
        EXPECT_EQ(r.iCode, c.expected.iCode) << c.pszText;
        EXPECT_EQ(r.keyword, c.expected.keyword) << c.pszText;
        EXPECT_EQ(r.option, c.expected.option) << c.pszText;
        EXPECT_EQ(r.translation, c.expected.translation) << c.pszText;
        // For skipped statements only the name parts are compared.
        if (c.expected.iCode == PARSE_OK) {
            EXPECT_EQ(r.value, c.expected.value) << c.pszText;
            EXPECT_EQ(r.iKind, c.expected.iKind) << c.pszText;
        }
    }
}

TEST(Lexer, SkipsCommentsAndLinesNotStartingWithAStar)
{
    // The comment, the indented line, the plain text and the blank CRLF line give no entries. Only
    // *Real does, followed by EOF.
    std::vector<LexResult> v = LexAll("*% comment: \"x\"\n  *Indented: x\nplain text\n\r\n*Real: y\n");
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].keyword, "Real");
    EXPECT_EQ(v[0].value, "y");
    EXPECT_EQ(v[1].iCode, PARSE_EOF);
}

TEST(Lexer, DropsAStatementCutOffByTheEndOfFile)
{
    // None of these ends in a newline, so even the complete-looking quoted value yields only EOF.
    for (const char* psz : {"*Foo: x", "*Foo: \"open", "*Foo: \"closed\"", "*Foo Bar/Baz", "*Foo"}) {
        std::vector<LexResult> v = LexAll(psz);
        ASSERT_EQ(v.size(), 1u) << psz;
        EXPECT_EQ(v[0].iCode, PARSE_EOF) << psz;
    }
}

TEST(Lexer, FieldLengthLimits)
{
    // Keywords and options may hold 40 characters. At 41 the lexer returns PARSE_FAILED, which
    // ends lexing, instead of skipping the statement.
    std::string k40(40, 'K'), k41(41, 'K');
    EXPECT_EQ(LexAll("*" + k40 + ": x\n")[0].iCode, PARSE_OK);
    EXPECT_EQ(LexAll("*" + k41 + ": x\n")[0].iCode, PARSE_FAILED);
    EXPECT_EQ(LexAll("*Foo " + k40 + ": x\n")[0].iCode, PARSE_OK);
    EXPECT_EQ(LexAll("*Foo " + k41 + ": x\n")[0].iCode, PARSE_FAILED);
    // A long translation skips its statement only, value and all.
    std::string t255(255, 't'), t256(256, 't');
    std::vector<LexResult> v = LexAll("*Foo Bar/" + t255 + ": x\n");
    EXPECT_EQ(v[0].iCode, PARSE_OK);
    EXPECT_EQ(v[0].translation, t255);
    // At 256 translation characters the statement is skipped, and its quoted value is consumed
    // with it. That value spans "*Inner: b", so the entries are SKIPPED, Next and EOF.
    v = LexAll("*Foo Bar/" + t256 + ": \"a\n*Inner: b\n\"\n*Next: y\n");
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0].iCode, PARSE_SKIPPED);
    EXPECT_EQ(v[1].keyword, "Next");
}

TEST(Lexer, LongValuesGrowTheBuffer)
{
    // 100000 bytes, as both a quoted and an unquoted value.
    std::string big(100000, 'v');
    std::vector<LexResult> v = LexAll("*Foo: \"" + big + "\"\n*Bar: " + big + "\n");
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0].value, big);
    EXPECT_EQ(v[1].value, big);
}

// Values are in 1/256 units, rounded to nearest: 1.05 * 256 = 268.8 gives 0x10D. Half a unit is
// 0.001953125, so 0.001953 rounds to 0 and 0.00196 rounds to 1. Negatives clamp to 0 and overflow
// to 0x7FFFFFFF. A skipped value leaves fx at its -1 sentinel.
TEST(ValueParsers, Fixed)
{
    struct Case {
        const char* psz;
        int iCode;
        FixedPoint fx;
    } aCases[] = {
        {"1.05", PARSE_OK, 0x10D},     {"45.0", PARSE_OK, 0x2D00}, {"612", PARSE_OK, 612 * 256},
        {"-3.5", PARSE_OK, 0},         {".5", PARSE_OK, 128},      {"7.", PARSE_OK, 7 * 256},
        {"0.001953", PARSE_OK, 0},     {"0.00196", PARSE_OK, 1},   {"1.999999", PARSE_OK, 512},
        {"1.0000099", PARSE_OK, 256},  {"  2", PARSE_OK, 512},     {"abc", PARSE_SKIPPED, -1},
        {"-", PARSE_SKIPPED, -1},      {".", PARSE_SKIPPED, -1},   {"", PARSE_SKIPPED, -1},
        {"99999999999", PARSE_OK, 0x7FFFFFFF},
    };
    for (const Case& c : aCases) {
        const char* p = c.psz;
        FixedPoint fx = -1;
        EXPECT_EQ(ParseFixed(&p, &fx), c.iCode) << c.psz;
        EXPECT_EQ(fx, c.fx) << c.psz;
    }
}

// ParseInteger stops at the first non-digit ("300dpi" gives 300). It clamps -2 to 0 and 2^32 to
// 0x7FFFFFFF, and leaves dw at 7 when no digit starts the text. ParseBoolean is case-sensitive and
// needs a word end ("True extra" passes, "TrueX" fails), and it writes 0 on failure.
TEST(ValueParsers, IntegerBooleanAndToken)
{
    struct IntCase {
        const char* psz;
        int iCode;
        DWORD dw;
    } aInts[] = {{"300dpi", PARSE_OK, 300}, {"-2", PARSE_OK, 0}, {"x1", PARSE_SKIPPED, 7}, {"4294967296", PARSE_OK, 0x7FFFFFFF}};
    for (const IntCase& c : aInts) {
        const char* p = c.psz;
        DWORD dw = 7;
        EXPECT_EQ(ParseInteger(&p, &dw), c.iCode) << c.psz;
        EXPECT_EQ(dw, c.dw) << c.psz;
    }
    struct BoolCase {
        const char* psz;
        int iCode;
        DWORD dw;
    } aBools[] = {{"True", PARSE_OK, 1}, {"True extra", PARSE_OK, 1}, {"False", PARSE_OK, 0},
                  {"TrueX", PARSE_SKIPPED, 0}, {"true", PARSE_SKIPPED, 0}};
    for (const BoolCase& c : aBools) {
        DWORD dw = 7;
        EXPECT_EQ(ParseBoolean(c.psz, &dw), c.iCode) << c.psz;
        EXPECT_EQ(dw, c.dw) << c.psz;
    }
    // ParseToken skips leading blanks and copies at most size - 1 characters: "abc" from "abcdef"
    // into 4 bytes. The rest of the cut token is dropped, so the next call gives "gh", and the
    // call after that returns 0 at the end.
    const char* p = "  abcdef  gh";
    char sz[4];
    EXPECT_EQ(ParseToken(&p, sz, sizeof(sz)), 3u);
    EXPECT_STREQ(sz, "abc");
    EXPECT_EQ(ParseToken(&p, sz, sizeof(sz)), 2u);
    EXPECT_STREQ(sz, "gh");
    EXPECT_EQ(ParseToken(&p, sz, sizeof(sz)), 0u);
}

TEST(ValueParsers, StringStoreFirstWinsAndDecodesHex)
{
    // Only a WorkingDescription is needed here, to own the stored strings.
    WorkingPtr pWd = ParseText("*PPD-Adobe: \"4.3\"\n");
    ASSERT_TRUE(pWd);
    // With bHex set, <hh> pairs decode and other text stays as it is. A bad digit, a blank inside
    // the brackets, an odd digit count or a missing '>' skips the value and leaves the field null.
    struct Case {
        const char* psz;
        BOOL bHex;
        int iCode;
        const char* pszStored;
    } aCases[] = {
        {"<1B>%-12345X<0a>", TRUE, PARSE_OK, "\x1B%-12345X\n"},
        {"<1B>%-12345X<0a>", FALSE, PARSE_OK, "<1B>%-12345X<0a>"},
        {"<414243>", TRUE, PARSE_OK, "ABC"},
        {"<>", TRUE, PARSE_OK, ""},
        {"<1G>", TRUE, PARSE_SKIPPED, nullptr},
        {"<1B 45>", TRUE, PARSE_SKIPPED, nullptr},
        {"<1>", TRUE, PARSE_SKIPPED, nullptr},
        {"<1B", TRUE, PARSE_SKIPPED, nullptr},
    };
    for (const Case& c : aCases) {
        const char* pField = nullptr;
        EXPECT_EQ(StoreString(pWd.get(), &pField, c.psz, strlen(c.psz), c.bHex), c.iCode) << c.psz;
        if (c.pszStored) {
            ASSERT_NE(pField, nullptr);
            EXPECT_STREQ(pField, c.pszStored);
            // The field is set only while null, so a later store still returns PARSE_OK but keeps
            // the first value.
            EXPECT_EQ(StoreString(pWd.get(), &pField, "later", 5, FALSE), PARSE_OK);
            EXPECT_STREQ(pField, c.pszStored) << "first value wins";
        } else {
            EXPECT_EQ(pField, nullptr) << c.psz;
        }
    }
}

TEST(Checksum, IsCrc16XmodemOfTheWholeFile)
{
    const char* psz = "123456789";
    // 0x31C3 is the CRC-16/XMODEM check value of "123456789".
    EXPECT_EQ(DescriptionCrc(reinterpret_cast<const BYTE*>(psz), 9), 0x31C3);
    // Both fast forms agree with the bitwise definition at every length and
    // alignment around their block sizes.
    std::string text = ReadFile("fixtures/layout.ppd");
    ASSERT_GT(text.size(), size_t(1100));
    // Lengths 0 to 300, 1000 and size - 3, each from start offsets 0 to 2. The - 3 keeps iStart +
    // cb inside the text.
    std::vector<size_t> lengths = {1000, text.size() - 3};
    for (size_t cb = 0; cb <= 300; ++cb)
        lengths.push_back(cb);
    for (size_t iStart = 0; iStart < 3; ++iStart)
        for (size_t cb : lengths) {
            const BYTE* p = reinterpret_cast<const BYTE*>(text.data()) + iStart;
            WORD crc = 0;
            // Bitwise reference: polynomial 0x1021, initial value 0, most significant bit first,
            // no final XOR.
            for (size_t i = 0; i < cb; ++i) {
                crc ^= WORD(p[i] << 8);
                for (int bit = 0; bit < 8; ++bit)
                    crc = (crc & 0x8000) ? WORD((crc << 1) ^ 0x1021) : WORD(crc << 1);
            }
            ASSERT_EQ(DescriptionCrc(p, cb), crc) << iStart << " " << cb;
            ASSERT_EQ(DescriptionCrcTables(p, cb), crc) << iStart << " " << cb;
        }
    WorkingPtr pWd = ParseText(text);
    ASSERT_TRUE(pWd);
    // The header checksum covers every byte of the file.
    EXPECT_EQ(pWd->hdr.wChecksum, DescriptionCrc(reinterpret_cast<const BYTE*>(text.data()), text.size()));
}

TEST(KeywordTable, EveryRowIsFoundByItsOwnKeyword)
{
    DWORD cRows = 0;
    // Each row must be found at its own index through its hash. A miss returns cRows, one past the
    // last row. A prefix or a lowercase spelling misses.
    const KeywordEntry* pTable = KeywordTable(&cRows);
    EXPECT_EQ(cRows, g_build.wKeywordCount);
    bool bHasNoBanding = false;
    for (DWORD i = 0; i < cRows; ++i) {
        const char* psz = pTable[i].pszKeyword;
        EXPECT_EQ(FindKeywordRow(psz, DWORD(strlen(psz)), KeywordHash(psz, strlen(psz))), i) << psz;
        bHasNoBanding |= strcmp(psz, "NoBanding") == 0;
    }
    EXPECT_EQ(bHasNoBanding, bool(g_build.bNoBandingKeyword));
    EXPECT_EQ(FindKeywordRow("PageSiz", 7, KeywordHash("PageSiz", 7)), cRows);
    EXPECT_EQ(FindKeywordRow("pagesize", 8, KeywordHash("pagesize", 8)), cRows) << "case matters";
}

// Whole statements through the dispatcher.
TEST(Dispatcher, EdgeCases)
{
    // Each case parses its text and checks one field through a captureless lambda. The first
    // handled statement of a keyword wins, but a skipped one ("x" is no integer) leaves the
    // keyword open. ColorDevice takes only an unquoted value. Query keywords and misplaced or
    // missing options change nothing.
    struct Case {
        const char* pszName;
        const char* pszText;
        bool (*pfnCheck)(const WorkingDescription*);
    } aCases[] = {
        {"second NickName ignored", "*NickName: \"One\"\n*NickName: \"Two\"\n",
         [](const WorkingDescription* p) { return strcmp(p->pNickName, "One") == 0; }},
        {"second LanguageLevel ignored after a handled one", "*LanguageLevel: \"2\"\n*LanguageLevel: \"3\"\n",
         [](const WorkingDescription* p) { return p->hdr.dwLanguageLevel == 2; }},
        {"a skipped statement leaves the keyword open", "*LanguageLevel: \"x\"\n*LanguageLevel: \"3\"\n",
         [](const WorkingDescription* p) { return p->hdr.dwLanguageLevel == 3; }},
        {"quoted ColorDevice skipped", "*ColorDevice: \"True\"\n",
         [](const WorkingDescription* p) { return p->hdr.bColorDevice == 0; }},
        {"unquoted ColorDevice handled", "*ColorDevice: True\n",
         [](const WorkingDescription* p) { return p->hdr.bColorDevice == 1; }},
        {"LanguageLevel -2 stores 0", "*LanguageLevel: \"-2\"\n",
         [](const WorkingDescription* p) { return p->hdr.dwLanguageLevel == 0; }},
        {"FileVersion 1.05", "*FileVersion: \"1.05\"\n",
         [](const WorkingDescription* p) { return p->hdr.fxFileVersion == 0x10D; }},
        {"query keywords ignored", "*?Resolution: \"save\"\n",
         [](const WorkingDescription* p) { return p->pFeatures == nullptr; }},
        {"option on a keyword without one skipped", "*NickName Foo: \"X\"\n",
         [](const WorkingDescription* p) { return p->pNickName == nullptr; }},
        {"missing option skipped", "*PageSize: \"X\"\n",
         [](const WorkingDescription* p) { return p->pFeatures == nullptr; }},
        {"second OpenGroup handled", "*OpenGroup: InstallableOptions\n*CloseGroup: InstallableOptions\n"
                                     "*OpenGroup: InstallableOptions\n*OpenUI *Opt1: Boolean\n",
         [](const WorkingDescription* p) { return p->pFeatures && p->pFeatures->bInstallable == 1; }},
        {"header defaults", "*PPD-Adobe: \"4.3\"\n",
         [](const WorkingDescription* p) {
             // Defaults when no statement sets them: language level 1, wait timeout 240, screen
             // angle 45.0 (0x2D00 = 45 * 256) and frequency 60.0 (0x3C00 = 60 * 256).
             return p->hdr.dwLanguageLevel == 1 && p->hdr.dwWaitTimeout == 240 && p->hdr.fxScreenAngle == 0x2D00 &&
                    p->hdr.fxScreenFreq == 0x3C00 && p->hdr.bDefaultFontSetting == 1 &&
                    p->hdr.dwDefaultFlags == DEFFLAG_QUICKPRINTSETUP && p->hdr.wVersion == 3;
         }},
        {"default flags set and clear", "*DefaultQuickPrintSetup: False\n*GrayText: True\n*DefaultMXMonitor: Maybe\n",
         [](const WorkingDescription* p) { return p->hdr.dwDefaultFlags == DEFFLAG_GRAYTEXT; }},
        {"print rates", "*PrintRateA4: \"28\"\n*PrintRateLetter: 30\n",
         [](const WorkingDescription* p) { return p->hdr.wPrintRateA4 == 28 && p->hdr.wPrintRateLetter == 30; }},
    };
    for (const Case& c : aCases) {
        WorkingPtr pWd = ParseText(c.pszText);
        ASSERT_TRUE(pWd) << c.pszName;
        EXPECT_TRUE(c.pfnCheck(pWd.get())) << c.pszName;
    }
}

TEST(Dispatcher, NoBandingFollowsTheBuild)
{
    // The flag is set only when the build's keyword table includes NoBanding.
    WorkingPtr pWd = ParseText("*NoBanding: True\n");
    ASSERT_TRUE(pWd);
    EXPECT_EQ((pWd->hdr.dwDefaultFlags & DEFFLAG_NOBANDING) != 0, bool(g_build.bNoBandingKeyword));
}

TEST(Parse, FailsOnlyOnOverLongKeywords)
{
    std::string k41(41, 'K');
    // Only an over-long keyword or option fails the whole parse. A 300-character translation just
    // skips its own statement.
    EXPECT_FALSE(ParseText("*NickName: \"x\"\n*" + k41 + ": x\n"));
    EXPECT_FALSE(ParseText("*PageSize " + k41 + ": \"x\"\n"));
    EXPECT_TRUE(ParseText("*PageSize A4/" + std::string(300, 'T') + ": \"x\"\n*NickName: \"ok\"\n"));
    // The explicit length of 17 keeps the leading NUL inside the string.
    EXPECT_TRUE(ParseText(std::string("\0\x01\xff*\n**\n*:\n*%\n\"\"\"", 17)));
    WorkingPtr pWd = ParseText("*PPD-Adobe: \"4.3\"\n*NickName: \"last\"");
    ASSERT_TRUE(pWd);
    EXPECT_EQ(pWd->pNickName, nullptr) << "a statement cut off by the end of file is dropped";
}

TEST(Parse, TextWithoutAnyStatementIsNoDescription)
{
    std::string random(4096, '\0');
    std::mt19937 rng(7);
    for (char& c : random)
        c = char(rng() & 0xFF);
    struct Case {
        const char* pszName;
        std::string text;
        DWORD dwKind;
    } const aCases[] = {
        {"random bytes", random, DESCFAIL_NO_STATEMENT},
        {"a run of NULs", std::string(4096, '\0'), DESCFAIL_NO_STATEMENT},
        {"a lone star", "*", DESCFAIL_NO_STATEMENT},
        {"comments only", "*% a comment\n*%another\n", DESCFAIL_NO_STATEMENT},
        {"its only statement cut off", "*NickName: \"last\"", DESCFAIL_NO_STATEMENT},
        {"nothing", "", DESCFAIL_NO_STATEMENT},
        {"one statement of no known keyword", "*Foo: bar\n", DESCFAIL_NONE},
        {"one statement without a value", "*PPD-Adobe\n", DESCFAIL_NONE},
    };
    for (const Case& c : aCases) {
        // The failure starts as DESCFAIL_MEMORY, so each check shows that the parser overwrites
        // it, with DESCFAIL_NONE on success. The fixed seed 7 makes the random bytes the same on
        // every run.
        DescriptionFailure failure = {DESCFAIL_MEMORY, nullptr, 0, 0};
        WorkingPtr pWd(ParseDescriptionMemory(reinterpret_cast<const BYTE*>(c.text.data()), c.text.size(),
                                              u"C:\\DRIVERS\\TEST.PPD", &failure));
        EXPECT_EQ(c.dwKind == DESCFAIL_NONE, pWd != nullptr) << c.pszName;
        EXPECT_EQ(c.dwKind, failure.dwKind) << c.pszName;
    }
    // A failing statement is told apart from a missing one.
    DescriptionFailure failure = {};
    std::string text = "*" + std::string(41, 'K') + ": x\n";
    // An over-long keyword reports DESCFAIL_STATEMENT, not DESCFAIL_NO_STATEMENT.
    EXPECT_FALSE(WorkingPtr(ParseDescriptionMemory(reinterpret_cast<const BYTE*>(text.data()), text.size(),
                                                   u"C:\\DRIVERS\\TEST.PPD", &failure)));
    EXPECT_EQ(DWORD(DESCFAIL_STATEMENT), failure.dwKind);
}

TEST(Parse, SeenMarksBelongToEachParse)
{
    // A keyword handled in one parse is still open in the next.
    WorkingPtr p1 = ParseText("*NickName: \"One\"\n");
    // If the marks for handled keywords outlived a parse, this second NickName would be ignored as
    // a repeat.
    WorkingPtr p2 = ParseText("*NickName: \"Two\"\n");
    ASSERT_TRUE(p1 && p2);
    EXPECT_STREQ(p2->pNickName, "Two");
}

}  // namespace

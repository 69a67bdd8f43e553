// The pieces of bpdtool: JSON text of descriptions and the diagnosis of
// refused description files.
#include <gtest/gtest.h>

#include <string>

#include "devtools/bpd_json.h"
#include "devtools/ppd_scan.h"

namespace {

TEST(BpdJson, StringsAreEscaped)
{
    struct Case {
        const char* pszIn;
        const char* pszOut;
    };
    const Case aCases[] = {
        {"Letter", "\"Letter\""},
        {"say \"hi\"\\", "\"say \\\"hi\\\"\\\\\""},
        {"a\nb\rc\td", "\"a\\nb\\rc\\td\""},
        {"\x1b%-12345X\x7f", "\"\\u001b%-12345X\\u007f\""},
        // 8-bit bytes are Latin-1 characters, never raw bytes in the output.
        {"Gr\xf6\xdf" "e \x80", "\"Gr\\u00f6\\u00dfe \\u0080\""},
        {"", "\"\""},
    };
    for (const Case& c : aCases) {
        std::string out;
        AppendJsonString8(c.pszIn, &out);
        EXPECT_EQ(out, c.pszOut) << c.pszIn;
    }
    std::string out;
    // A null string gives the JSON literal null, unlike the empty string, which gives two quotes.
    AppendJsonString8(nullptr, &out);
    EXPECT_EQ(out, "null");
}

TEST(BpdJson, WideStringsBecomeUtf8)
{
    std::string out;
    // U+00E9 takes two UTF-8 bytes, U+4E2D three, and the surrogate pair for U+1F600 four; quote
    // and backslashes are escaped as in the 8-bit case.
    AppendJsonString16(u"C:\\drv\\\u00e9\u4e2d\U0001F600\"", &out);
    EXPECT_EQ(out, "\"C:\\\\drv\\\\\xc3\xa9\xe4\xb8\xad\xf0\x9f\x98\x80\\\"\"");
    out.clear();
    // 0xD800 followed by 'b' is a high surrogate with no low surrogate after it.
    const char16_t szLone[] = {u'a', 0xD800, u'b', 0};
    AppendJsonString16(szLone, &out);
    EXPECT_EQ(out, "\"a\xef\xbf\xbd" "b\"");  // a lone surrogate becomes U+FFFD
}

TEST(BpdJson, FixedPointIsExactDecimal)
{
    struct Case {
        FixedPoint fx;
        const char* psz;
    };
    // FixedPoint holds 8 fraction bits, with 256 standing for 1. 269 is 256 + 13, and 13/256 =
    // 0.05078125. 2903 is 11·256 + 87, and 87/256 = 0.33984375. -384 gives -1.5. INT32_MAX is
    // 8388607·256 + 255, so its fraction prints as .99609375. The digits stop at the last non-zero
    // one.
    const Case aCases[] = {
        {0, "0"},
        {612 * 256, "612"},
        {269, "1.05078125"},
        {128, "0.5"},
        {2903, "11.33984375"},
        {-384, "-1.5"},
        {INT32_MIN, "-8388608"},
        {INT32_MAX, "8388607.99609375"},
    };
    for (const Case& c : aCases) {
        std::string out;
        AppendJsonFixed(c.fx, &out);
        EXPECT_EQ(out, c.psz) << c.fx;
    }
}

TEST(OverlongField, NamesTheStatementTheReaderRefuses)
{
    // 40 characters is the longest keyword taken and 41 the shortest refused.
    const std::string k40(40, 'K'), k41(41, 'K');
    struct Case {
        std::string text;
        bool bFound;
        DWORD dwLine;
        const char* pszField;
    };
    const Case aCases[] = {
        {"*" + k40 + ": x\n", false, 0, nullptr},
        {"*PPD-Adobe: \"4.3\"\n*" + k41 + ": x\n", true, 2, "main keyword"},
        {"*% " + k41 + "\n*PageSize " + k40 + ": \"\"\n", false, 0, nullptr},
        {"*PageSize " + k41 + "/Big: \"\"\n", true, 1, "option keyword"},
        // A long translation only skips its statement.
        {"*PageSize A4/" + std::string(300, 'T') + ": \"\"\n", false, 0, nullptr},
        // Inside a quoted value a line is no statement.
        {"*JCLBegin: \"x\n*" + k41 + "\n\"\n*End\n", false, 0, nullptr},
        {"*JCLBegin: \"x\r\n\"\r\n*Foo: 1\r\n*" + k41 + ": y\r\n", true, 4, "main keyword"},
        // 8-bit translations are read through to their value.
        {"*PageSize A4/Gr\xf6\xdf" "e A4: \"x\n*" + k41 + "\n\"\n", false, 0, nullptr},
        // Lines that do not start a statement.
        {" *" + k41 + ": x\n" + k41 + "\n", false, 0, nullptr},
        // A statement at the end of the file without a line end is still lexed.
        {"*" + k41, true, 1, "main keyword"},
        {"", false, 0, nullptr},
    };
    for (const Case& c : aCases) {
        OverlongField field = {};
        BOOL bFound = FindOverlongField(reinterpret_cast<const BYTE*>(c.text.data()), c.text.size(), &field);
        EXPECT_EQ(bool(bFound), c.bFound) << c.text;
        // Line and field are compared only when a field was both expected and found, since an
        // unfound one leaves them zero.
        if (bFound && c.bFound) {
            EXPECT_EQ(field.dwLine, c.dwLine) << c.text;
            EXPECT_STREQ(field.pszField, c.pszField) << c.text;
        }
    }
}

TEST(DescriptionFailureText, SaysTheCauseOfEachRefusal)
{
    const std::string k41(41, 'K');
    const std::string longField = "*PPD-Adobe: \"4.3\"\n*" + k41 + ": x\n";
    struct Case {
        DescriptionFailure failure;
        std::string text;
        bool bRead;
        const char* pszExpected;
    };
    // The kind decides the text: "*" alone gives the no-statement text. A DESCFAIL_STATEMENT file
    // with no over-long field, such as "*A: b\n", gives the out-of-memory text.
    const Case aCases[] = {
        {{DESCFAIL_UNREADABLE, nullptr, 0, 0}, "", false, "cannot open or read the file"},
        {{DESCFAIL_UNREADABLE, nullptr, 0, 0}, "", true, "the file is empty (0 bytes)"},
        {{DESCFAIL_NO_STATEMENT, nullptr, 0, 0}, "*", true, "no statement recognised: not a description file"},
        {{DESCFAIL_STATEMENT, nullptr, 0, 0}, longField, true,
         "line 2: main keyword of 41 characters (the reader takes at most 40)"},
        {{DESCFAIL_STATEMENT, nullptr, 0, 0}, "*A: b\n", true, "out of memory while reading a statement"},
        {{DESCFAIL_COUNT_LIMIT, "constraints", 65536, 65535}, "", true,
         "65536 constraints, more than the 65535 a description block holds"},
    };
    for (const Case& c : aCases) {
        // bRead false passes a null text, the case of a file that could not be opened.
        std::string text = DescriptionFailureText(c.failure, c.bRead ? reinterpret_cast<const BYTE*>(c.text.data())
                                                                     : nullptr,
                                                  c.text.size());
        EXPECT_EQ(c.pszExpected, text);
    }
}

}  // namespace

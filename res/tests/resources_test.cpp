// Resources of the built driver and resource library of one family build,
// loaded as data files from the build's output directory (DRV_TEST_BIN).
// The file names and the expected version come from the build record the
// test is linked with, so a library built with the other build's resources
// (FAMILY_B missing or misplaced) fails here.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/test_paths.h"

#include "core/build_config.h"
#include "res/resource.h"

namespace {

// Which of the two built modules must hold a string: kBoth entries are checked in the driver and
// in the resource library, while kLibraryOnly entries are skipped when the fixture's parameter is
// the driver.
enum Carrier {
    kBoth,        // the driver's own table, and therefore the resource library's
    kLibraryOnly  // only the resource library
};

// One expected string-table entry, whose loaded text must match pszText exactly, quotes, line
// feeds, "&" accelerators and "%%" included.
struct StringCase {
    UINT uId;
    const wchar_t* pszText;
    Carrier carrier;
};

// Representative texts: fixed wording, texts with quotes, line feeds
// and format directives, the first and last of numbered ranges, and the
// strings whose presence switches behaviour.
const StringCase kStrings[] = {
    {IDS_LOCALE_CODE, L"0", kBoth},
    {IDS_LANGUAGE_NAME, L"ENGLISH", kBoth},
    {IDS_SPOOLER_LANGUAGE, L"1033", kBoth},
    {IDS_QUICK_SETUP_LANGUAGE, L"ENG", kBoth},
    {IDS_WEB_UPDATE_LANGUAGE, L"0x409", kBoth},
    {IDS_SUPPORT_LANGUAGE, L"en", kBoth},
    {IDS_VERSION, L"Version", kBoth},
    {IDS_PAGE_BASIC, L"Basic", kBoth},
    {IDS_PAGE_ACCESSORIES, L"Accessories", kBoth},
    {IDS_PANEL_PRINT_QUALITY, L" Print Quality", kBoth},
    {IDS_PANEL_DESTINATION, L" Destination", kBoth},
    {IDS_MEDIA_PLAIN, L"Plain Paper", kBoth},
    {IDS_MEDIA_ENV_THIN, L"Env. Thin", kBoth},
    {IDS_OPT_MANUAL, L"Manual", kBoth},
    {IDS_SOURCE_TRAY_FORMAT, L"Tray%2d", kBoth},
    {IDS_SOURCE_TOWER_FORMAT, L"TowerFeed%2d", kBoth},
    {IDS_SOURCE_TOWER1, L"TowerFeed 1", kBoth},
    {IDS_SOURCE_TOWER7, L"TowerFeed 7", kBoth},
    {IDS_SOURCE_TRAY_ID4, L"Tray ID 4", kBoth},
    {IDS_SOURCE_SAME_AS_FIRST, L"Same as First page", kBoth},
    {IDS_SOURCE_AUTO_SELECT_DEFAULT, L"Auto Select", kBoth},
    {IDS_PS_USER, L"User Defined", kBoth},
    {IDS_PS_DL_LONG_EDGE, L"DL Long Edge", kBoth},
    {IDS_PAPER_A4, L"A4\n210 x 297 mm", kBoth},
    {IDS_PAPER_LETTER, L"Letter\n8.5 x 11 in", kBoth},
    {IDS_PAPER_USER, L"User Defined...", kBoth},
    {IDS_MULTIPAGE_POSTER_FORMAT, L"1 in %dx%d pages", kBoth},
    {IDS_CHECK_PERCENT_FORMAT, L"%d%%", kBoth},
    {IDS_MULTIPAGE_SETTING_TEXT,
     L"Multipage and Scaling settings cannot be select at the same time.\n"
     L"Scaling setting will be set to Off.\nDo you want to continue?",
     kBoth},
    {IDS_ZP1200_DUPLEX_TEXT,
     L"\"ZP1200\" and \"Use Duplex Unit\" settings cannot be select at the same time.\n"
     L"\"Duplex\" settings will be reset to off.\nDo you want to continue?",
     kBoth},
    {IDS_FLIP_BOTTOM_NO_REVERSE, L"Flip on Bottom Edge (No Rever&se)", kBoth},
    {IDS_FUNC_DATE_TIME, L"Print Date & Time", kBoth},
    {IDS_STAMP_DATE_FIRST, L"Mon,16 Apr 2001", kBoth},
    {IDS_STAMP_TIME_NONE, L"None", kBoth},
    {IDS_DAY_SUN, L"Sun", kBoth},
    {IDS_MONTH_DEC, L"Dec", kBoth},
    {IDS_USER_NAME_RULE,
     L"User Names can contain up to %d upper or lower case characters except for the following:\n",
     kBoth},
    {IDS_USER_NAME_CHARACTERS, L"\"  /  [  ]  ;  |  =  ,  +  *  ?  <  > \n", kBoth},
    {IDS_WM_BITMAP_TEXT, L"Make sure that:\n- File not found or the file format is invalid.", kBoth},
    {IDS_WM_DRAFT, L"DRAFT", kBoth},
    {IDS_MACRO_NO_IDS, L"Printer does not have any Macro IDs!.\nThis function cannot work!.", kBoth},
    {IDS_WARNING_TITLE, L"Warning", kBoth},
    {IDS_HINT_UNIT, L"Select the unit of measure for the paper size.", kBoth},
    {IDS_MANUAL_DUPLEX, L"Manual Duple&x", kBoth},
    {IDS_OPT_MULTIPAGE_2IN1, L"2 in 1", kLibraryOnly},
    {IDS_OPT_GRAPHICS_HPGL2, L"HP-GL/2", kLibraryOnly},
    {IDS_STAMP_FONT_FACE, L"Arial", kLibraryOnly},
};

// Every id the resource library is expected to hold beyond the driver's own
// table; none of them may be in the driver, where they would switch the
// stamp to custom lists or change the default font face.
const UINT kLibraryOnlyIds[] = {
    IDS_OPT_MULTIPAGE_NORMAL, IDS_OPT_MULTIPAGE_2IN1, IDS_OPT_MULTIPAGE_4IN1,
    IDS_OPT_TONER_SAVE_25, IDS_OPT_TONER_SAVE_50, IDS_OPT_GRAPHICS_RASTER,
    IDS_OPT_GRAPHICS_HPGL2, IDS_STAMP_FONT_FACE, IDS_SECURE_USER_NAME_MISSING,
    IDS_SECURE_JOB_NAME_MISSING, IDS_STAMP_CUSTOM_DATE_FIRST, IDS_STAMP_CUSTOM_TIME_FIRST,
};

// Paper codes' long names: the short name before the line feed.
struct PaperCase {
    UINT uId;
    const wchar_t* pszName;
};

// Each id must load as exactly two lines whose first line equals pszName, as in kStrings where the
// A4 entry reads "A4\n210 x 297 mm"; only the first line is fixed here, and the size line just has
// to be non-empty.
const PaperCase kPapers[] = {
    {IDS_PAPER_LETTER, L"Letter"},
    {IDS_PAPER_LEGAL, L"Legal"},
    {IDS_PAPER_EXECUTIVE, L"Executive"},
    {IDS_PAPER_A4, L"A4"},
    {IDS_PAPER_B5, L"B5"},
    {IDS_PAPER_A5, L"A5"},
    {IDS_PAPER_MONARCH, L"Monarch"},
    {IDS_PAPER_COM10, L"Com-10"},
    {IDS_PAPER_DL, L"DL"},
    {IDS_PAPER_C5, L"C5"},
    {IDS_PAPER_ORGANIZER_J, L"Organizer J"},
    {IDS_PAPER_ORGANIZER_M, L"Organizer M"},
    {IDS_PAPER_3X5, L"3 x 5"},
    {IDS_PAPER_A4_LONG, L"A4 Long"},
    {IDS_PAPER_LETTER_SHORT_EDGE, L"Letter Short Edge"},
    {IDS_PAPER_A4_SHORT_EDGE, L"A4 Short Edge"},
    {IDS_PAPER_EXECUTIVE_SHORT_EDGE, L"Executive Short Edge"},
    {IDS_PAPER_B5_SHORT_EDGE, L"B5 Short Edge"},
    {IDS_PAPER_B6, L"B6"},
    {IDS_PAPER_A3, L"A3"},
    {IDS_PAPER_LEDGER, L"Ledger"},
    {IDS_PAPER_JIS_B4, L"JIS B4"},
    {IDS_PAPER_JIS_B5, L"JIS B5"},
    {IDS_PAPER_A6, L"A6"},
    {IDS_PAPER_POSTCARD, L"Post Card"},
    {IDS_PAPER_ENVELOPE_4, L"Envelope #4"},
    {IDS_PAPER_ENVELOPE_MAX, L"Envelope MAX"},
    {IDS_PAPER_FOLIO, L"Folio"},
    {IDS_PAPER_DL_LONG_EDGE, L"DL Long Edge"},
};

// A named resource of type "RC_OFFSET" and the single WORD it must hold, which is the first string
// id of a date or time text range.
struct OffsetCase {
    const wchar_t* pszName;
    WORD wFirstId;
};

// Looked up by name in both modules; the ids they hold are checked as loadable strings only in the
// resource library.
const OffsetCase kOffsets[] = {
    {L"L_IDR_WEEK_SUN", 14000},
    {L"L_IDR_MONTH_JAN", 14007},
    {L"L_IDS_WEEKNEW_SUN", 3923},
    {L"L_IDS_AM1", 3988},
    {L"L_IDS_AM2", 3997},
    {L"L_IDS_DATEFMTNEW1", 4500},
    {L"L_IDS_DATETIME_TIMENEW1", 13951},
};

// LoadStringW copies at most 1023 characters plus a terminator and returns the count, or 0 for an
// absent id, so a missing string comes back empty and compares equal to an empty expected text;
// longer texts are cut at 1023.
std::wstring LoadText(HMODULE hModule, UINT uId) {
    wchar_t sz[1024];
    int cch = LoadStringW(hModule, uId, sz, 1024);
    return std::wstring(sz, cch > 0 ? cch : 0);
}

// A two-character buffer is enough because only a non-zero return matters; an id whose text is
// empty reports false just like an absent one.
bool HasString(HMODULE hModule, UINT uId) {
    wchar_t sz[2];
    return LoadStringW(hModule, uId, sz, 2) > 0;
}

// Counts the directives a printf-style format takes, "%%" excluded.
int CountDirectives(const std::wstring& text, wchar_t chType, int* pcOther) {
    // Each '%' consumes the character after it, so "%%" is skipped as a pair; only that next
    // character is classified, so "Tray%2d" with chType 's' yields 0 with *pcOther 1, because '2'
    // counts as another directive.
    int cType = 0;
    *pcOther = 0;
    // The i + 1 bound keeps text[i + 1] in range, leaves a trailing lone '%' uncounted and makes
    // empty text return 0.
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != L'%') continue;
        wchar_t ch = text[i + 1];
        ++i;
        if (ch == L'%') continue;
        if (ch == chType) ++cType; else ++*pcOther;
    }
    return cType;
}

// High byte is the major number and low byte the two-digit minor, so a wDriverVersion of 0x0105
// gives "1.05"; the largest case "255.255" fits the 16-character buffer.
std::wstring ExpectedVersionText() {
    wchar_t sz[16];
    swprintf(sz, 16, L"%u.%02u", g_build.wDriverVersion >> 8, g_build.wDriverVersion & 0xFF);
    return sz;
}

// One built library of this family build.
struct LibraryCase {
    // Shown by PrintTo in failure output and used as the test-name suffix by the instantiation
    // below.
    const char* pszLabel;
    bool bResourceLibrary;
};

// Without this overload gtest would print the parameter as raw bytes in failure messages.
void PrintTo(const LibraryCase& c, std::ostream* pOut) { *pOut << c.pszLabel; }

// Each test runs once per kLibraries entry: SetUp resolves the built file from the build record
// and maps it, the tests read resources through m_hModule and the version block through m_path,
// and TearDown releases the module.
class BuiltLibrary : public ::testing::TestWithParam<LibraryCase> {
protected:
    void SetUp() override {
        m_szFile = GetParam().bResourceLibrary ? g_build.szResourceLibrary : g_build.szOwnFileName;
        m_path = TestBinPath(PlatW(m_szFile));
        // Checking existence first reports a missing build output separately from a load failure;
        // the path is narrowed character by character for the message, which is readable only for
        // ASCII paths.
        ASSERT_NE(GetFileAttributesW(m_path.c_str()), INVALID_FILE_ATTRIBUTES)
            << "missing: " << std::string(m_path.begin(), m_path.end());
        // LOAD_LIBRARY_AS_DATAFILE maps the image for resource access without running its entry
        // point or resolving imports, so the driver can be inspected without its dependencies.
        m_hModule = LoadLibraryExW(m_path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        // A fatal failure in SetUp skips the test body, but TearDown still runs.
        ASSERT_NE(m_hModule, nullptr) << "cannot load as data file, error " << GetLastError();
    }
    void TearDown() override {
        // The null check matters when SetUp failed before or during loading.
        if (m_hModule) FreeLibrary(m_hModule);
    }
    bool IsLibrary() const { return GetParam().bResourceLibrary; }

    // Kept beyond SetUp because the version test compares OriginalFilename against it.
    const char16_t* m_szFile = nullptr;
    std::wstring m_path;
    HMODULE m_hModule = nullptr;
};

TEST_P(BuiltLibrary, CarriesTheTableStrings) {
    for (const StringCase& c : kStrings) {
        if (c.carrier == kLibraryOnly && !IsLibrary()) continue;
        EXPECT_EQ(LoadText(m_hModule, c.uId), std::wstring(c.pszText)) << "string " << c.uId;
    }
}

// Equality with IsLibrary makes this two-sided: the library must hold every id, and the driver
// must hold none.
TEST_P(BuiltLibrary, LibraryOnlyStringsStayOutOfTheDriver) {
    for (UINT uId : kLibraryOnlyIds) {
        EXPECT_EQ(HasString(m_hModule, uId), IsLibrary()) << "string " << uId;
    }
}

TEST_P(BuiltLibrary, PaperLongNamesHaveNameAndSizeLines) {
    for (const PaperCase& c : kPapers) {
        std::wstring text = LoadText(m_hModule, c.uId);
        size_t iBreak = text.find(L'\n');
        // ASSERT stops the whole test at the first paper without a line feed, so later papers go
        // unchecked in that run.
        ASSERT_NE(iBreak, std::wstring::npos) << "string " << c.uId << " has no second line";
        EXPECT_EQ(text.substr(0, iBreak), std::wstring(c.pszName)) << "string " << c.uId;
        // A second line feed anywhere after the first one fails, so the text has exactly two
        // lines.
        EXPECT_EQ(text.find(L'\n', iBreak + 1), std::wstring::npos) << "string " << c.uId;
        EXPECT_GT(text.size(), iBreak + 1) << "string " << c.uId << " has an empty size line";
    }
}

// The loop relies on the reason ids forming one contiguous range; every id in it must load
// non-empty, at most 255 characters long, with no directive other than "%s".
TEST_P(BuiltLibrary, PrintCheckReasonsAreSentencesAndTrayReasonIsItsFormat) {
    for (UINT uId = IDS_REASON_SETTINGS; uId <= IDS_REASON_USER_SIZE; ++uId) {
        std::wstring text = LoadText(m_hModule, uId);
        ASSERT_FALSE(text.empty()) << "reason " << uId;
        EXPECT_LE(text.size(), 255u) << "reason " << uId;
        int cOther = 0;
        int cText = CountDirectives(text, L's', &cOther);
        // Any non-s directive, such as "%d" or a width like "%5s", counts as other and fails here.
        EXPECT_EQ(cOther, 0) << "reason " << uId;
        // The tray reason is the format itself: form name, then an empty text.
        EXPECT_EQ(cText, uId == IDS_REASON_TRAY_FORMAT ? 2 : 0) << "reason " << uId;
    }
    // The print check reads at most 63 characters of the tray format.
    EXPECT_LE(LoadText(m_hModule, IDS_REASON_TRAY_FORMAT).size(), 63u);
}

// Assumes the day ids run on directly into the month ids, so one loop covers both; each name must
// be 1 to 4 characters.
TEST_P(BuiltLibrary, DayAndMonthNamesFitTheirSlots) {
    // The settings keep each name in a 6-byte slot; the panel reads 4 characters.
    for (UINT uId = IDS_DAY_SUN; uId <= IDS_MONTH_DEC; ++uId) {
        std::wstring text = LoadText(m_hModule, uId);
        EXPECT_GE(text.size(), 1u) << "string " << uId;
        EXPECT_LE(text.size(), 4u) << "string " << uId;
    }
}

// Each list is scanned from its first id until an id is missing; the resource library must hold
// between 1 and cMax entries, and the driver none.
TEST_P(BuiltLibrary, CustomStampListsOnlyInTheLibraryAndWithinLimits) {
    struct List {
        UINT uFirst;
        UINT cMax;
    };
    const List kLists[] = {
        {IDS_STAMP_CUSTOM_DATE_FIRST, IDS_STAMP_CUSTOM_DATE_MAX},
        {IDS_STAMP_CUSTOM_TIME_FIRST, IDS_STAMP_CUSTOM_TIME_MAX},
    };
    for (const List& list : kLists) {
        UINT cEntries = 0;
        // Letting cEntries reach cMax before the test lets the scan read one entry past the limit,
        // so an oversized list shows up as cMax + 1 instead of stopping silently at cMax.
        while (cEntries <= list.cMax && HasString(m_hModule, list.uFirst + cEntries)) {
            std::wstring text = LoadText(m_hModule, list.uFirst + cEntries);
            // find returns npos for a text without a line feed, which passes; the check fails only
            // when the text starts with a line feed, leaving nothing before it.
            EXPECT_GT(text.find(L'\n'), 0u) << "string " << list.uFirst + cEntries << " shows nothing";
            ++cEntries;
        }
        if (IsLibrary()) {
            EXPECT_GE(cEntries, 1u) << "list at " << list.uFirst;
            // One more entry would be read past the list's last code.
            EXPECT_LE(cEntries, list.cMax) << "list at " << list.uFirst;
        } else {
            EXPECT_EQ(cEntries, 0u) << "list at " << list.uFirst;
        }
    }
}

TEST_P(BuiltLibrary, SourceListTabStops) {
    // Type 10 is RT_RCDATA; the data is a count word followed by that many WORD tab stops, so two
    // stops make a 6-byte resource.
    HRSRC hInfo = FindResourceW(m_hModule, MAKEINTRESOURCEW(IDR_SOURCE_TABSTOPS), MAKEINTRESOURCEW(10));
    ASSERT_NE(hInfo, nullptr);
    DWORD cb = SizeofResource(m_hModule, hInfo);
    const WORD* pw = static_cast<const WORD*>(LockResource(LoadResource(m_hModule, hInfo)));
    ASSERT_NE(pw, nullptr);
    // Makes pw[0] readable before it is used in the size comparison.
    ASSERT_GE(cb, 2u);
    // Matching the size to the count also proves pw[1] and pw[2] lie inside the resource before
    // they are read.
    ASSERT_EQ(cb, (1u + pw[0]) * 2u) << "count word and stops disagree";
    ASSERT_EQ(pw[0], 2u);
    EXPECT_EQ(pw[1], 68u);
    EXPECT_EQ(pw[2], 140u);
}

TEST_P(BuiltLibrary, DateTimeOffsetResources) {
    for (const OffsetCase& c : kOffsets) {
        HRSRC hInfo = FindResourceW(m_hModule, c.pszName, L"RC_OFFSET");
        ASSERT_NE(hInfo, nullptr) << std::string(c.pszName, c.pszName + wcslen(c.pszName));
        // Each offset resource must be exactly one WORD, so *pw below reads nothing beyond it.
        ASSERT_EQ(SizeofResource(m_hModule, hInfo), 2u);
        const WORD* pw = static_cast<const WORD*>(LockResource(LoadResource(m_hModule, hInfo)));
        ASSERT_NE(pw, nullptr);
        EXPECT_EQ(*pw, c.wFirstId);
    }
    // Every offset names an existing first text in the resource library.
    if (IsLibrary()) {
        for (const OffsetCase& c : kOffsets) EXPECT_TRUE(HasString(m_hModule, c.wFirstId)) << "string " << c.wFirstId;
    }
    // The header's names are the ones the resources carry.
    EXPECT_NE(FindResourceW(m_hModule, PlatW(RC_OFFSET_MONTH_JAN), PlatW(RC_OFFSET_TYPE_NAME)), nullptr);
}

TEST_P(BuiltLibrary, FontMetricRecords) {
    // Each record starts with a fixed 24-byte header of 12 WORDs, whose second WORD is the
    // record's own id, followed by a zero-terminated name.
    const DWORD cbFixed = 12 * sizeof(WORD);
    // The records must form one contiguous id range with no gaps.
    for (WORD wId = IDR_FONT_METRICS_FIRST; wId <= IDR_FONT_METRICS_LAST; ++wId) {
        HRSRC hInfo = FindResourceW(m_hModule, MAKEINTRESOURCEW(wId), MAKEINTRESOURCEW(RT_FONT_METRICS));
        ASSERT_NE(hInfo, nullptr) << "record " << wId;
        DWORD cb = SizeofResource(m_hModule, hInfo);
        const BYTE* pb = static_cast<const BYTE*>(LockResource(LoadResource(m_hModule, hInfo)));
        ASSERT_NE(pb, nullptr);
        // At least two bytes past the header leaves room for a name character and its terminator.
        ASSERT_GT(cb, cbFixed + 1) << "record " << wId;
        const WORD* pw = reinterpret_cast<const WORD*>(pb);
        EXPECT_EQ(pw[1], wId) << "font number of record " << wId;
        // The name ends inside the record.
        EXPECT_NE(std::memchr(pb + cbFixed, 0, cb - cbFixed), nullptr) << "record " << wId;
    }
    // Finding no record after the last id shows the range is closed at IDR_FONT_METRICS_LAST.
    EXPECT_EQ(FindResourceW(m_hModule, MAKEINTRESOURCEW(IDR_FONT_METRICS_LAST + 1), MAKEINTRESOURCEW(RT_FONT_METRICS)),
              nullptr);
}

TEST_P(BuiltLibrary, VersionResourceNamesThisBuildAndFile) {
    DWORD dwHandle = 0;
    // The version block is read from the file path, not from the mapped module.
    DWORD cb = GetFileVersionInfoSizeW(m_path.c_str(), &dwHandle);
    ASSERT_GT(cb, 0u);
    std::vector<BYTE> block(cb);
    ASSERT_TRUE(GetFileVersionInfoW(m_path.c_str(), 0, cb, block.data()));

    VS_FIXEDFILEINFO* pFixed = nullptr;
    UINT cbFixed = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&pFixed), &cbFixed));
    // The major number goes in the high word and the minor in the low word, so 0x0105 becomes
    // 0x00010005; << binds tighter than |.
    DWORD dwExpectedMS = static_cast<DWORD>(g_build.wDriverVersion >> 8) << 16 | (g_build.wDriverVersion & 0xFF);
    EXPECT_EQ(pFixed->dwFileVersionMS, dwExpectedMS);
    EXPECT_EQ(pFixed->dwProductVersionMS, dwExpectedMS);
    EXPECT_EQ(pFixed->dwFileType, static_cast<DWORD>(VFT_DLL));

    // Read the strings the way the About box does: the first translation
    // pair, formatted as one hexadecimal number.
    WORD* pwTranslation = nullptr;
    UINT cbTranslation = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation",
                               reinterpret_cast<void**>(&pwTranslation), &cbTranslation));
    ASSERT_GE(cbTranslation, 4u);
    // Language in the high word and code page in the low word, so 0x0409 with 0x04b0 becomes the
    // key "040904b0" through "%08x".
    DWORD dwPair = static_cast<DWORD>(pwTranslation[0]) << 16 | pwTranslation[1];
    // Returning "<missing>" instead of failing lets every absent key show up in its own assertion
    // message.
    auto query = [&](const wchar_t* pszKey) {
        wchar_t szPath[128];
        swprintf(szPath, 128, L"\\StringFileInfo\\%08x\\%ls", dwPair, pszKey);
        wchar_t* pszValue = nullptr;
        UINT cch = 0;
        if (!VerQueryValueW(block.data(), szPath, reinterpret_cast<void**>(&pszValue), &cch) || !pszValue) {
            return std::wstring(L"<missing>");
        }
        return std::wstring(pszValue);
    };
    EXPECT_EQ(query(L"ProductVersion"), ExpectedVersionText());
    EXPECT_EQ(query(L"FileVersion"), ExpectedVersionText());
    EXPECT_EQ(query(L"OriginalFilename"), std::wstring(PlatW(m_szFile)));
    // The expected company name depends only on which family the build record belongs to.
    EXPECT_EQ(query(L"CompanyName"), std::wstring(IsBuildB() ? L"Mervane Corporation" : L"Tarsen Corporation"));
    EXPECT_NE(query(L"ProductName"), L"<missing>");
    EXPECT_NE(query(L"FileDescription"), L"<missing>");
}

// Two instances per test; the labels become the name suffix, for example
// Build/BuiltLibrary.CarriesTheTableStrings/Driver.
const LibraryCase kLibraries[] = {
    {"Driver", false},
    {"ResourceLibrary", true},
};

INSTANTIATE_TEST_SUITE_P(Build, BuiltLibrary, ::testing::ValuesIn(kLibraries),
                         [](const ::testing::TestParamInfo<LibraryCase>& info) {
                             return std::string(info.param.pszLabel);
                         });

}  // namespace

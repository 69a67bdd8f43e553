// The sample description files of data/: each parses, belongs to its build's
// model table, and is consistent (defaults that exist, imageable areas inside
// the papers, paper codes that match the page sizes, resolved constraints and
// order dependencies, defaults that break no constraint).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/build_config.h"
#include "ppd/lookups.h"
#include "settings/model_table.h"

namespace {

// There is one sample per build letter. pszPath for the parser and pszPath8 for fopen name the
// same file. bModelCode is the code its model row must carry, and dwMaxDpi a resolution the
// description must offer.
struct SampleFile {
    char cBuild;
    const char16_t* pszPath;
    const char* pszPath8;
    const char* pszNickName;
    BYTE bModelCode;
    DWORD dwMaxDpi;
};

// Tests run in the devtools source folder.
const SampleFile g_aSamples[] = {
    {'A', u"../data/VLN700K.PPD", "../data/VLN700K.PPD", "TARSEN VL-N700K", 101, 1200},
    {'B', u"../data/XPJ5560J.PPD", "../data/XPJ5560J.PPD", "Mervane XPJ-5560J", 101, 600},
};

// A build letter with no sample falls back to the first one.
const SampleFile& Sample()
{
    for (const SampleFile& s : g_aSamples)
        if (s.cBuild == g_build.cBuild)
            return s;
    return g_aSamples[0];
}

// Reads in binary mode, so CR bytes stay. A file that cannot be opened gives an empty string.
std::string ReadText(const char* pszPath)
{
    std::string text;
    if (FILE* pf = fopen(pszPath, "rb")) {
        char buf[4096];
        size_t cb;
        while ((cb = fread(buf, 1, sizeof buf, pf)) > 0)
            text.append(buf, cb);
        fclose(pf);
    }
    return text;
}

// "*Main Option...: value" lines of the file (value without quotes, first line only).
struct Line {
    std::string main, option, value;
};
// Keeps lines that start with an asterisk but not *%, and that hold a colon. The head before the
// first colon splits at its first blank into main and option, and the option drops any
// /translation. The value loses leading blanks and quotes, and trailing quotes, blanks and CR. For
// example, *ImageableArea A4/A4: "12 12 583 830" gives ImageableArea, A4 and 12 12 583 830.
std::vector<Line> Statements(const std::string& text)
{
    std::vector<Line> out;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(pos, end - pos);
        // pos moves past the LF; a last line without one ends the loop through end = size.
        pos = end + 1;
        if (line.size() < 2 || line[0] != '*' || line[1] == '%')
            continue;
        size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        // The head leaves out the asterisk and the colon; a head with no blank gets an empty
        // option.
        std::string head = line.substr(1, colon - 1);
        Line l;
        size_t blank = head.find(' ');
        l.main = head.substr(0, blank);
        if (blank != std::string::npos) {
            l.option = head.substr(blank + 1);
            l.option = l.option.substr(0, l.option.find('/'));
        }
        l.value = line.substr(colon + 1);
        while (!l.value.empty() && (l.value[0] == ' ' || l.value[0] == '"'))
            l.value.erase(0, 1);
        while (!l.value.empty() && (l.value.back() == '"' || l.value.back() == ' ' || l.value.back() == '\r'))
            l.value.pop_back();
        out.push_back(l);
    }
    return out;
}

// The file is parsed and read once per suite and shared by every test. SetUp stops each test early
// when the parse gave no description.
class SampleDescription : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_pDesc = BuildDescriptionFromFile(Sample().pszPath);
        s_text = ReadText(Sample().pszPath8);
    }
    static void TearDownTestSuite()
    {
        if (s_pDesc)
            FreeDescription(s_pDesc);
        s_pDesc = nullptr;
    }
    void SetUp() override { ASSERT_NE(s_pDesc, nullptr) << "cannot parse " << Sample().pszPath8; }

    // Returns null when no feature has the keyword; tests use this to skip a feature or to insist
    // it is absent.
    static const UiFeature* Feature(const char* pszKeyword)
    {
        return reinterpret_cast<const UiFeature*>(FindByKeyword(s_pDesc, s_pDesc->pFeatures, pszKeyword));
    }
    // Collects option keywords in list order, following pNext until BpdOption gives null.
    static std::vector<std::string> OptionKeywords(const UiFeature* pFeature)
    {
        std::vector<std::string> out;
        for (const UiOption* p = FeatureOptions(s_pDesc, pFeature); p; p = BpdOption(s_pDesc, p->pNext))
            out.push_back(BpdStr(s_pDesc, p->pKeyword));
        return out;
    }

    static PrinterDescription* s_pDesc;
    static std::string s_text;
};
PrinterDescription* SampleDescription::s_pDesc = nullptr;
std::string SampleDescription::s_text;

// Model row nicknames are UTF-16 and the sample's are bytes, so each byte is widened as unsigned
// char before comparing. The loop does not stop at a match, so the last matching row is the one
// checked.
TEST_F(SampleDescription, NickNameSelectsTheModelRowOfThisBuild)
{
    const SampleFile& sample = Sample();
    EXPECT_STREQ(BpdStr(s_pDesc, s_pDesc->pNickName), sample.pszNickName);
    const ModelRow* pRow = nullptr;
    for (WORD i = 0; i < g_build.cModelRows; ++i) {
        std::u16string nick = g_build.pModelRows[i].szNickName;
        if (nick.size() == strlen(sample.pszNickName) &&
            std::equal(nick.begin(), nick.end(), sample.pszNickName,
                       [](char16_t a, char b) { return a == char16_t(static_cast<unsigned char>(b)); }))
            pRow = &g_build.pModelRows[i];
    }
    ASSERT_NE(pRow, nullptr) << sample.pszNickName << " is not in build " << g_build.cBuild << "'s model table";
    // In the last check below, the +2 steps over the LF and asterisk, so it holds only when the
    // first FileVersion in the text is the keyword of that statement.
    EXPECT_EQ(pRow->bModelCode, sample.bModelCode);
    // A zero FileVersion would make every load parse again.
    EXPECT_GT(s_pDesc->fxFileVersion, 0);
    // The cache freshness test reads the quoted text after the first
    // "FileVersion" of the file, so no comment may name it earlier.
    EXPECT_EQ(s_text.find("FileVersion"), s_text.find("\n*FileVersion: \"") + 2);
}

TEST_F(SampleDescription, EveryDefaultNamesAnOption)
{
    // Default statements of features the description has (family switches
    // such as DefaultQuickPrintSetup name no feature and are skipped).
    int cChecked = 0;
    for (const Line& l : Statements(s_text)) {
        // Only Default statements without an option keyword are checked. substr(7) drops the word
        // Default, so DefaultPageSize names the PageSize feature.
        if (l.main.compare(0, 7, "Default") != 0 || !l.option.empty())
            continue;
        std::string name = l.main.substr(7);
        // The JCLResolution default is checked against the Resolution feature's options.
        if (name == "JCLResolution")
            name = "Resolution";
        const UiFeature* pFeature = Feature(name.c_str());
        if (!pFeature)
            continue;
        std::vector<std::string> options = OptionKeywords(pFeature);
        EXPECT_NE(std::find(options.begin(), options.end(), l.value), options.end())
            << "*" << l.main << ": " << l.value << " names no option";
        ++cChecked;
    }
    // At least 10 defaults must be checked, so a parse that lost most features cannot pass by
    // skipping them.
    EXPECT_GE(cChecked, 10);
}

TEST_F(SampleDescription, PagesHaveTheirGeometryAndPaperCode)
{
    const UiFeature* pSizes = PredefinedFeature(s_pDesc, PREDEF_PAGESIZE);
    const UiFeature* pPapers = PredefinedFeature(s_pDesc, PREDEF_PAPER);
    ASSERT_NE(pSizes, nullptr);
    ASSERT_NE(pPapers, nullptr);
    // Sizes and papers are walked in step, the n-th Paper option paired with the n-th size, so
    // their counts must match.
    ASSERT_EQ(OptionCount(s_pDesc, pSizes), OptionCount(s_pDesc, pPapers));
    const UiOption* pPaper = FeatureOptions(s_pDesc, pPapers);
    for (const UiOption* p = FeatureOptions(s_pDesc, pSizes); p && pPaper;
         p = BpdOption(s_pDesc, p->pNext), pPaper = BpdOption(s_pDesc, pPaper->pNext)) {
        const PageSizeOption* pSize = reinterpret_cast<const PageSizeOption*>(p);
        const char* pszKeyword = BpdStr(s_pDesc, p->pKeyword);
        SCOPED_TRACE(pszKeyword);
        // Pages look sizes up by name, so the keyword must be the name.
        EXPECT_EQ(p->pTranslation, 0u);
        EXPECT_NE(p->pInvocation, 0u);
        EXPECT_NE(pSize->pPageRegion, 0u);
        EXPECT_GT(pSize->fxWidth, 0);
        EXPECT_GT(pSize->fxHeight, 0);
        // The four area numbers are two lower bounds and two upper ones: a[0] and a[2] lie within
        // the width, a[1] and a[3] within the height.
        const FixedPoint* a = pSize->imageableArea;
        EXPECT_GE(a[0], 0);
        EXPECT_GE(a[1], 0);
        EXPECT_LT(a[0], a[2]);
        EXPECT_LT(a[1], a[3]);
        EXPECT_LE(a[2], pSize->fxWidth);
        EXPECT_LE(a[3], pSize->fxHeight);
        // The Paper option at the same place carries the paper code of the size.
        EXPECT_STREQ(BpdStr(s_pDesc, pPaper->pKeyword), pszKeyword);
        // The Paper option's invocation must begin with the number that PaperCodeOfKeyword gives
        // for the size's keyword.
        long lCode = 0;
        ASSERT_TRUE(ParseLeadingInt(BpdStr(s_pDesc, pPaper->pInvocation), &lCode));
        EXPECT_EQ(lCode, long(PaperCodeOfKeyword(pszKeyword)));
    }
    // The file's numbers were not clamped at compaction.
    int cAreas = 0;
    // Each ImageableArea statement is looked up by its option keyword. Stored values have 256 per
    // unit, so dividing by 256 must give the file's number within 0.005. That exceeds the largest
    // rounding error, half of 1/256, about 0.002.
    for (const Line& l : Statements(s_text)) {
        if (l.main != "ImageableArea")
            continue;
        int pos = -1;
        const PageSizeOption* pSize = reinterpret_cast<const PageSizeOption*>(
            FindByKeywordPos(s_pDesc, pSizes->pOptions, l.option.c_str(), &pos));
        ASSERT_NE(pSize, nullptr) << l.option;
        double v[4] = {};
        ASSERT_EQ(sscanf(l.value.c_str(), "%lf %lf %lf %lf", &v[0], &v[1], &v[2], &v[3]), 4);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(pSize->imageableArea[i] / 256.0, v[i], 0.005) << l.option << " edge " << i;
        ++cAreas;
    }
    // One statement per size is expected, so a size without one, or a repeated statement alone,
    // changes the count.
    EXPECT_EQ(DWORD(cAreas), OptionCount(s_pDesc, pSizes));
}

TEST_F(SampleDescription, DocumentFeaturesOfTheFamily)
{
    struct Expect {
        WORD wPredefined;
        std::vector<std::string> options;
    };
    // Duplex and Collate must list exactly these options, in this order, and must not be
    // installable.
    const Expect aExpect[] = {
        {PREDEF_DUPLEX, {"None", "DuplexNoTumble", "DuplexTumble"}},
        {PREDEF_COLLATE, {"True", "False"}},
    };
    for (const Expect& e : aExpect) {
        const UiFeature* pFeature = PredefinedFeature(s_pDesc, e.wPredefined);
        ASSERT_NE(pFeature, nullptr) << e.wPredefined;
        EXPECT_EQ(OptionKeywords(pFeature), e.options);
        EXPECT_FALSE(pFeature->bInstallable);
    }
    for (WORD w : {PREDEF_MEDIATYPE, PREDEF_MULTIPLEPAGE, PREDEF_TONERSAVEMODE, PREDEF_PAGEPROTECT, PREDEF_HRC,
                   PREDEF_TTMODE}) {
        const UiFeature* pFeature = PredefinedFeature(s_pDesc, w);
        ASSERT_NE(pFeature, nullptr) << w;
        // Every option of a family feature carries its number.
        for (const UiOption* p = FeatureOptions(s_pDesc, pFeature); p; p = BpdOption(s_pDesc, p->pNext)) {
            // ParseLeadingInt must find a number at the start of each invocation; -1 is only a
            // starting value.
            long l = -1;
            EXPECT_TRUE(ParseLeadingInt(BpdStr(s_pDesc, p->pInvocation), &l)) << BpdStr(s_pDesc, p->pKeyword);
        }
    }
    // Each resolution has its set-resolution and job-language codes.
    const UiFeature* pRes = PredefinedFeature(s_pDesc, PREDEF_RESOLUTION);
    ASSERT_NE(pRes, nullptr);
    // For Resolution, uDefault holds the default dots per inch, here 600, not an option position.
    EXPECT_EQ(pRes->uDefault, 600u);
    EXPECT_NE(FindResolutionOption(s_pDesc, Sample().dwMaxDpi), nullptr);
    for (const UiOption* p = FeatureOptions(s_pDesc, pRes); p; p = BpdOption(s_pDesc, p->pNext)) {
        const ResolutionOption* pr = reinterpret_cast<const ResolutionOption*>(p);
        EXPECT_NE(pr->pSetResolution, 0u) << BpdStr(s_pDesc, p->pKeyword);
        EXPECT_NE(pr->pJclResolution, 0u) << BpdStr(s_pDesc, p->pKeyword);
    }
    EXPECT_NE(s_pDesc->pSleepMode, 0u);
    EXPECT_NE(s_pDesc->pJclBegin, 0u);
    EXPECT_NE(s_pDesc->dwPrinterCaps & 0x0800u, 0u);
}

TEST_F(SampleDescription, InstallableOptionsComeLastAndVmOptionHasMemory)
{
    // Features form one list with document features first, so the feature at position iPos is
    // installable exactly when iPos is at least wDocFeatureCount.
    ASSERT_GE(s_pDesc->wPrinterFeatureCount, 3);
    int iPos = 0;
    for (const UiFeature* p = BpdFeature(s_pDesc, s_pDesc->pFeatures); p; p = BpdFeature(s_pDesc, p->pNext), ++iPos)
        EXPECT_EQ(bool(p->bInstallable), iPos >= s_pDesc->wDocFeatureCount) << BpdStr(s_pDesc, p->pKeyword);
    const UiFeature* pVm = PredefinedFeature(s_pDesc, PREDEF_VMOPTION);
    ASSERT_NE(pVm, nullptr);
    EXPECT_TRUE(pVm->bInstallable);
    EXPECT_EQ(Feature("InstalledMemory"), nullptr) << "a DefaultInstalledMemory line makes an empty feature";
    // Each VM option must give more than 1024 × 1024 = 1048576 in dwVM.
    for (const UiOption* p = FeatureOptions(s_pDesc, pVm); p; p = BpdOption(s_pDesc, p->pNext))
        EXPECT_GT(reinterpret_cast<const VMOptionRec*>(p)->dwVM, 1024u * 1024u) << BpdStr(s_pDesc, p->pKeyword);
}

TEST_F(SampleDescription, ConstraintsAndOrderDependenciesResolve)
{
    // Each array is a BpdArrayHead followed directly by wCount entries, reached as pHead + 1.
    const BpdArrayHead* pHead = BpdAt<BpdArrayHead>(s_pDesc, s_pDesc->pConstraints);
    ASSERT_NE(pHead, nullptr);
    // The lower bounds, 10 constraints here and 5 order dependencies below, stop a parse that
    // dropped them from passing with an empty array.
    EXPECT_GE(pHead->wCount, 10);
    const ConstraintEntry* pc = reinterpret_cast<const ConstraintEntry*>(pHead + 1);
    for (WORD i = 0; i < pHead->wCount; ++i)
        EXPECT_NE(pc[i].sFeature1, -1) << "constraint " << i << " names a feature or option that does not exist";
    pHead = BpdAt<BpdArrayHead>(s_pDesc, s_pDesc->pOrderDeps);
    ASSERT_NE(pHead, nullptr);
    EXPECT_GE(pHead->wCount, 5);
    const OrderDependencyEntry* po = reinterpret_cast<const OrderDependencyEntry*>(pHead + 1);
    for (WORD i = 0; i < pHead->wCount; ++i)
        EXPECT_NE(po[i].sFeature, -1) << "order dependency " << i;
}

TEST_F(SampleDescription, DefaultsBreakNoConstraint)
{
    // The installable defaults start as 64 OPTION_NONE entries, and the call must report one
    // default per installable feature.
    BYTE abInstallable[64];
    memset(abInstallable, OPTION_NONE, sizeof abInstallable);
    DWORD cInstallable = ResolveInstallableDefaults(s_pDesc, abInstallable);
    ASSERT_EQ(cInstallable, s_pDesc->wPrinterFeatureCount);
    // The resolution must not have moved any installable default.
    int k = 0;
    // Entry k pairs with the k-th installable feature, counting from position wDocFeatureCount,
    // whose uDefault it must equal.
    for (const UiFeature* p = FeatureAt(s_pDesc, s_pDesc->wDocFeatureCount); p; p = BpdFeature(s_pDesc, p->pNext), ++k)
        EXPECT_EQ(abInstallable[k], BYTE(p->uDefault)) << BpdStr(s_pDesc, p->pKeyword);

    std::vector<BYTE> doc(s_pDesc->wDocFeatureCount, OPTION_NONE);
    int i = 0;
    for (const UiFeature* p = BpdFeature(s_pDesc, s_pDesc->pFeatures); i < s_pDesc->wDocFeatureCount;
         p = BpdFeature(s_pDesc, p->pNext), ++i) {
        // Resolution's uDefault is a dpi number, so it becomes a position through its keyword: 600
        // looks up "600dpi". A missing keyword leaves OPTION_NONE.
        if (p->wPredefined == PREDEF_RESOLUTION) {
            int iPos = -1;
            // 16 bytes hold any unsigned number followed by dpi and the terminator: at most 13
            // characters plus one.
            char sz[16];
            snprintf(sz, sizeof sz, "%udpi", unsigned(p->uDefault));
            FindByKeywordPos(s_pDesc, p->pOptions, sz, &iPos);
            doc[i] = iPos < 0 ? OPTION_NONE : BYTE(iPos);
        } else if (OptionCount(s_pDesc, p)) {
            doc[i] = BYTE(p->uDefault);
        }
    }
    // Each document default in turn is checked against the whole set of installable and document
    // defaults; the test requires 0 from CheckConstraints for each.
    for (i = 0; i < s_pDesc->wDocFeatureCount; ++i)
        EXPECT_EQ(CheckConstraints(s_pDesc, abInstallable, doc.data(), i, doc[i]), 0u)
            << BpdStr(s_pDesc, FeatureAt(s_pDesc, i)->pKeyword) << " default conflicts";
}

TEST_F(SampleDescription, ResidentFontsAreKnown)
{
    int cFontLines = 0;
    for (const Line& l : Statements(s_text))
        cFontLines += l.main == "Font";
    int cFonts = 0;
    // The font list ends when BpdAt gives null, and each font number must lie from 1 to 80.
    for (const FontEntry* p = BpdAt<FontEntry>(s_pDesc, s_pDesc->pFonts); p; p = BpdAt<FontEntry>(s_pDesc, p->pNext)) {
        EXPECT_GE(p->wFontNumber, 1);
        EXPECT_LE(p->wFontNumber, 80);
        ++cFonts;
    }
    // Every Font line names a resident font of the family.
    EXPECT_EQ(cFonts, cFontLines);
}

}  // namespace

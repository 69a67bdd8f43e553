// Keyword handlers and compaction, seen through the compact block.
#include "ppd_test_util.h"
#include "tests/support/test_threads.h"

namespace {

// These are the byte count and hash recorded from the cache image of fixtures/layout.ppd, built
// with the file name used in BlockBytesAreTheSameInEveryBuild.
#define LAYOUT_SIZE 9940u
#define LAYOUT_FNV 6115478938386133325ull

// An InstalledMemory OpenUI block is stored as the predefined VMOption feature: keyword VMOption,
// the InstalledMemory translation, installable, with 24-byte option records whose dwVM comes from
// each invocation. DefaultInstalledMemory does not move VMOption's default. A generic
// InstalledMemory feature with no options is also present.
TEST(Handlers, InstalledMemoryOpensVMOptionAndItsDefaultMakesAFeatureOfItsOwn)
{
    DescPtr p = BuildText(
        "*OpenUI *InstalledMemory/Memory: PickOne\n"
        "*DefaultInstalledMemory: 32MB\n"
        "*InstalledMemory 16MB/16 MB: \"16384\"\n"
        "*InstalledMemory 32MB/32 MB: \"x, y, 32\"\n"
        "*InstalledMemory 64MB/64 MB: \"x 64\"\n"
        "*CloseUI: *InstalledMemory\n"
        "*VMOption 16MB: \"6291456\"\n");
    ASSERT_TRUE(p);
    const UiFeature* pVm = PredefinedFeature(p.get(), PREDEF_VMOPTION);
    ASSERT_TRUE(pVm);
    EXPECT_EQ(Str(p.get(), pVm->pKeyword), "VMOption");
    EXPECT_EQ(Str(p.get(), pVm->pTranslation), "Memory");
    EXPECT_EQ(pVm->uDefault, 0u) << "VMOption's default stays its first option";
    EXPECT_EQ(pVm->bInstallable, 1u);
    EXPECT_EQ(pVm->cbOption, 24u);
    // VMOptionRec holds the common option fields in head and adds dwVM, matching the 24-byte
    // cbOption.
    const VMOptionRec* p16 = reinterpret_cast<const VMOptionRec*>(Option(p.get(), pVm, "16MB"));
    const VMOptionRec* p32 = reinterpret_cast<const VMOptionRec*>(Option(p.get(), pVm, "32MB"));
    const VMOptionRec* p64 = reinterpret_cast<const VMOptionRec*>(Option(p.get(), pVm, "64MB"));
    ASSERT_TRUE(p16 && p32 && p64);
    // InstalledMemory numbers are multiplied by 1024. A later VMOption statement stores its value
    // unscaled and replaces the value for 16MB.
    EXPECT_EQ(p16->dwVM, 6291456u) << "VMOption after InstalledMemory";
    // The number is read from the field after the last separator, while the invocation itself is
    // kept whole.
    EXPECT_EQ(p32->dwVM, 32u * 1024) << "third field with two separators";
    EXPECT_EQ(p64->dwVM, 64u * 1024) << "second field with one separator";
    EXPECT_EQ(Str(p.get(), p32->head.pInvocation), "x, y, 32");

    const UiFeature* pMem = Feature(p.get(), "InstalledMemory");
    ASSERT_TRUE(pMem);
    EXPECT_EQ(pMem->wPredefined, PREDEF_GENERIC);
    EXPECT_EQ(pMem->pOptions, 0u);
}

// An OpenUI naming Duplex sets no translation. The options and default still arrive from their own
// statements.
TEST(Handlers, OpenUIOfAReaderKeywordChangesNothing)
{
    DescPtr p = BuildText(
        "*OpenUI *Duplex/Two-Sided: PickOne\n"
        "*DefaultDuplex: DuplexNoTumble\n"
        "*Duplex None/Off: \"a\"\n"
        "*Duplex DuplexNoTumble/Long Edge: \"b\"\n"
        "*CloseUI: *Duplex\n");
    ASSERT_TRUE(p);
    const UiFeature* pDuplex = PredefinedFeature(p.get(), PREDEF_DUPLEX);
    ASSERT_TRUE(pDuplex);
    EXPECT_EQ(pDuplex->pTranslation, 0u) << "the OpenUI statement was a no-op";
    EXPECT_EQ(OptionCount(p.get(), pDuplex), 2u);
    // DefaultDuplex DuplexNoTumble selects index 1, and Duplex options use 20-byte records.
    EXPECT_EQ(pDuplex->uDefault, 1u);
    EXPECT_EQ(pDuplex->cbOption, 20u);
    EXPECT_STREQ(GetDuplexOptionCode(p.get(), "DuplexNoTumble"), "b");
}

// Features between OpenGroup and CloseGroup InstallableOptions become installable, but PageSize
// stays a document feature. Document features are listed first in text order, then installable
// ones, and each kind numbers its own wIndex from 0. The InstalledMemory statement adds VMOption
// as the second installable feature.
TEST(Handlers, InstallableGroup)
{
    DescPtr p = BuildText(
        "*OpenUI *Early/Early: Boolean\n*Early True: \"\"\n*CloseUI: *Early\n"
        "*OpenGroup: InstallableOptions/Options Installed\n"
        "*OpenUI *Option1/Lower Tray: Boolean\n*Option1 False: \"\"\n*Option1 True: \"\"\n*CloseUI: *Option1\n"
        "*OpenUI *PageSize/Page Size: PickOne\n*PageSize A4: \"a4\"\n*CloseUI: *PageSize\n"
        "*CloseGroup: InstallableOptions\n"
        "*OpenUI *Late/Late: PickMany\n*Late X: \"\"\n*CloseUI: *Late\n"
        "*InstalledMemory 8MB: \"8192\"\n");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->wDocFeatureCount, 3u);
    EXPECT_EQ(p->wPrinterFeatureCount, 2u);
    struct Expect {
        const char* pszKeyword;
        DWORD bInstallable;
        WORD wIndex;
        WORD wUiType;
    } aExpected[] = {
        {"Early", 0, 0, UITYPE_BOOLEAN},  {"PageSize", 0, 1, UITYPE_PICKONE}, {"Late", 0, 2, UITYPE_PICKMANY},
        {"Option1", 1, 0, UITYPE_BOOLEAN}, {"VMOption", 1, 1, UITYPE_PICKONE},
    };
    // FeatureAt walks that combined order; index 5 is past the last feature.
    int i = 0;
    for (const Expect& e : aExpected) {
        const UiFeature* pF = FeatureAt(p.get(), i++);
        ASSERT_TRUE(pF) << e.pszKeyword;
        EXPECT_EQ(Str(p.get(), pF->pKeyword), e.pszKeyword);
        EXPECT_EQ(pF->bInstallable, e.bInstallable) << e.pszKeyword;
        EXPECT_EQ(pF->wIndex, e.wIndex) << e.pszKeyword;
        EXPECT_EQ(pF->wUiType, e.wUiType) << e.pszKeyword;
    }
    EXPECT_EQ(FeatureAt(p.get(), 5), nullptr);
}

// Page geometry numbers are stored as fixed point with 256 units per point, so 20.5 becomes
// 20*256+128. Each statement attaches to the PageSize option with the same keyword, and
// ImageableArea edges are kept within the paper size.
TEST(Handlers, PageGeometry)
{
    DescPtr p = BuildText(
        "*PageSize A4/A4: \"a4\"\n"
        "*PaperDimension A4/A4: \"595 842\"\n"
        "*ImageableArea A4/A4: \"10 20.5 585 832 7\"\n"
        "*ImageableAreaL A4/A4: \"1 2 3 4 5 6\"\n"
        "*PageSize Wide: \"w\"\n"
        "*PaperDimension Wide: \"100 200\"\n"
        "*ImageableArea Wide: \"10 10 150 250\"\n"
        "*PageSize Flat: \"f\"\n"
        "*PaperDimension Flat: \"100 0\"\n"
        "*ImageableArea Flat: \"10 10 90 90\"\n"
        "*PageSize Odd: \"o\"\n"
        "*PaperDimension Odd: \"100 200\"\n"
        "*ImageableArea Odd: \"50 10 40 190\"\n"
        "*ImageableArea Short: \"1 2 3\"\n"
        "*PageRegion A4: \"region\"\n*PageSizeL A4: \"second\"\n");
    ASSERT_TRUE(p);
    const UiFeature* pPs = PredefinedFeature(p.get(), PREDEF_PAGESIZE);
    // This finds a PageSize option by keyword and views it as the larger PageSizeOption record.
    auto Opt = [&](const char* psz) { return reinterpret_cast<const PageSizeOption*>(Option(p.get(), pPs, psz)); };
    const PageSizeOption* pA4 = Opt("A4");
    ASSERT_TRUE(pA4);
    EXPECT_EQ(pA4->fxWidth, 595 * 256);
    EXPECT_EQ(pA4->fxHeight, 842 * 256);
    // The fifth number, 7, is dropped and the last two slots stay 0, while the L variant keeps all
    // six numbers.
    FixedPoint aA4[6] = {10 * 256, 20 * 256 + 128, 585 * 256, 832 * 256, 0, 0};
    EXPECT_EQ(0, memcmp(pA4->imageableArea, aA4, sizeof(aA4))) << "five numbers: fifth and sixth are 0";
    FixedPoint aA4L[6] = {256, 512, 768, 1024, 1280, 1536};
    EXPECT_EQ(0, memcmp(pA4->imageableAreaL, aA4L, sizeof(aA4L)));
    EXPECT_EQ(Str(p.get(), pA4->pPageRegion), "region");
    EXPECT_EQ(Str(p.get(), pA4->pInvocationL), "second");

    const PageSizeOption* pWide = Opt("Wide");
    // For Wide, right 150 and top 250 are cut to the 100 by 200 paper.
    EXPECT_EQ(pWide->imageableArea[2], 100 * 256) << "right edge limited to the width";
    EXPECT_EQ(pWide->imageableArea[3], 200 * 256) << "top edge limited to the height";
    const PageSizeOption* pFlat = Opt("Flat");
    // A zero height makes both dimensions 0.
    EXPECT_EQ(pFlat->fxWidth, 0);
    EXPECT_EQ(pFlat->fxHeight, 0);
    const PageSizeOption* pOdd = Opt("Odd");
    // Odd has left 50 beyond right 40. The expected values clear left and bottom to 0, keep right,
    // and raise top from 190 to the height, 200.
    EXPECT_EQ(pOdd->imageableArea[0], 0);
    EXPECT_EQ(pOdd->imageableArea[1], 0);
    EXPECT_EQ(pOdd->imageableArea[2], 40 * 256) << "right keeps its value";
    EXPECT_EQ(pOdd->imageableArea[3], 200 * 256) << "top becomes the height";
    const PageSizeOption* pShort = Opt("Short");
    // Short has three numbers and no PageSize statement, yet the option exists with a zero area.
    ASSERT_TRUE(pShort) << "the option is made before the numbers are read";
    EXPECT_EQ(pShort->imageableArea[2], 0);
}

// Header keywords set block fields. Extensions and Protocols words become bits, accumulated across
// statements, with unknown words ignored. LanguageVersion is used only without LanguageEncoding,
// and decimal margins become fixed point.
TEST(Handlers, HeaderValues)
{
    DescPtr p = BuildText(
        "*Extensions: CMYK FileSystem\n"
        "*LanguageEncoding: ISOLatin1\n*LanguageVersion: Japanese\n*LanguageVersion: English\n"
        "*Protocols: BCP Unknown\n*Protocols: PJL TBCP\n"
        "*TTRasterizer: Type42\n*LandscapeOrientation: Minus90\n"
        "*HWMargins: 18 19.5 20 21\n"
        "*CustomPageSize True: \"custom code\"\n"
        "*ParamCustomPageSize Width: 1 points 1 612\n"
        "*ParamCustomPageSize Height: 9 points 1 792\n"
        "*ParamCustomPageSize Orientation: 5 int 0 3\n"
        "*MaxMediaWidth: \"612\"\n"
        "*FreeVM: \"1000\"\n"
        "*JCLBegin: \"<1B>%-12345X\"\n"
        "*SleepMode Time/Sleep: \"1,240,15\"\n"
        "*Font Courier: Standard \"(002.004S)\" Standard ROM\n"
        "*Font NoSuchFont: Standard \"(1)\" Standard ROM\n"
        "*Font Courier: Other\n"
        "*Font Times-Bold: Standard \"(1)\" Standard ROM\n");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->wExtensions, 2 | 8);
    EXPECT_EQ(p->bColorDevice, 1u);
    EXPECT_EQ(p->wLanguageEncoding, 1u) << "LanguageVersion only when no encoding";
    EXPECT_EQ(p->wProtocols, 2 | 1 | 4);
    EXPECT_EQ(p->wTTRasterizer, 2u);
    EXPECT_EQ(p->wLandscapeOrientation, 2u);
    EXPECT_EQ(p->bHWMargins, 1u);
    EXPECT_EQ(p->hwMargins[1], 19 * 256 + 128);
    EXPECT_EQ(p->bCustomPageSize, 1u) << "one maximum media size is set";
    EXPECT_EQ(Str(p.get(), p->pCustomPageSizeCode), "custom code");
    // Each custom size parameter has its own slot: Width 0, Height 1, Orientation 4. Width has
    // order 1 and type points (2), with its maximum in fixed point.
    EXPECT_EQ(p->customParams[0].dwOrder, 1u);
    EXPECT_EQ(p->customParams[0].dwType, 2u);
    EXPECT_EQ(p->customParams[0].fxMax, 612 * 256);
    EXPECT_EQ(p->customParams[1].dwOrder, 0u) << "order 9 is out of range";
    EXPECT_EQ(p->customParams[4].dwOrder, 5u);
    EXPECT_EQ(p->dwFreeVM, 102400u) << "raised to the minimum";
    // Hex bytes between angle brackets in JCLBegin are decoded.
    EXPECT_EQ(Str(p.get(), p->pJclBegin), "\x1B%-12345X");
    EXPECT_EQ(Str(p.get(), p->pSleepMode), "1,240,15");

    std::vector<std::pair<std::string, WORD>> fonts;
    // Fonts form a linked list through pNext, ending when BpdAt yields null for the reference.
    for (const FontEntry* pF = BpdAt<FontEntry>(p.get(), p->pFonts); pF; pF = BpdAt<FontEntry>(p.get(), pF->pNext))
        fonts.push_back({Str(p.get(), pF->pName) + "=" + Str(p.get(), pF->pValue), pF->wFontNumber});
    ASSERT_EQ(fonts.size(), 2u) << "unknown and repeated fonts add nothing";
    // The font name and value are kept as written, and wFontNumber is the resident font number, 1
    // for Courier.
    EXPECT_EQ(fonts[0].first, "Courier=Standard \"(002.004S)\" Standard ROM");
    EXPECT_EQ(fonts[0].second, 1);
    EXPECT_EQ(fonts[1].first, "Times-Bold=Standard \"(1)\" Standard ROM");
    EXPECT_EQ(fonts[1].second, ResidentFontNumber("Times-Bold"));
}

TEST(Handlers, CustomPageSizeClearedWithoutMaximumSizes)
{
    // With no maximum media size given, the CustomPageSize flag is cleared.
    DescPtr p = BuildText("*CustomPageSize True: \"c\"\n");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->bCustomPageSize, 0u);
}

TEST(Handlers, ResidentFontTableHasEightyDistinctNames)
{
    // ResidentFontName and ResidentFontNumber are inverse over 1..RESIDENT_FONT_COUNT. Name 0 and
    // name 81 are null, and a number lookup by a name with other case returns 0.
    for (WORD w = 1; w <= RESIDENT_FONT_COUNT; ++w) {
        const char* psz = ResidentFontName(w);
        ASSERT_TRUE(psz) << w;
        EXPECT_EQ(ResidentFontNumber(psz), w) << psz;
    }
    EXPECT_EQ(ResidentFontName(0), nullptr);
    EXPECT_EQ(ResidentFontName(81), nullptr);
    EXPECT_EQ(ResidentFontNumber("courier"), 0) << "case matters";
}

// The default resolution comes from DefaultResolution or DefaultJCLResolution, else from the
// Resolution option's dpi. It falls back to 300 when the option keyword has no leading number or
// gives 0.
TEST(Handlers, ResolutionOptionsAndDefault)
{
    struct Case {
        const char* pszText;
        DWORD dwDefault;
    } aCases[] = {
        {"*Resolution 600dpi: \"r\"\n*DefaultResolution: 1200dpi\n", 1200},
        {"*Resolution 600dpi: \"r\"\n", 600},
        {"*Resolution x600: \"r\"\n", 300},
        {"*Resolution 0dpi: \"r\"\n", 300},
        {"*DefaultJCLResolution: 400dpi\n*JCLResolution 600dpi: \"<1B>E\"\n", 400},
    };
    for (const Case& c : aCases) {
        DescPtr p = BuildText(c.pszText);
        ASSERT_TRUE(p) << c.pszText;
        EXPECT_EQ(GetDefaultResolution(p.get()), c.dwDefault) << c.pszText;
    }
    // SetResolution, JCLResolution, ResScreenAngle and ResScreenFreq attach to the Resolution
    // option with the same dpi, and create it when absent, as 600dpi shows. JCLResolution values
    // are hex-decoded, and screen values become fixed point.
    DescPtr p = BuildText(
        "*Resolution 300dpi: \"a\"\n*SetResolution 300dpi: \"set\"\n*JCLResolution 600dpi: \"<41>\"\n"
        "*ResScreenAngle 600dpi: \"30.5\"\n*ResScreenFreq 600dpi: \"85\"\n");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->wResolutionKeyword, 1u) << "JCLResolution was handled last";
    const ResolutionOption* p600 = FindResolutionOption(p.get(), 600);
    ASSERT_TRUE(p600);
    EXPECT_EQ(Str(p.get(), p600->pJclResolution), "A");
    EXPECT_EQ(p600->fxScreenAngle, 30 * 256 + 128);
    EXPECT_EQ(p600->fxScreenFreq, 85 * 256);
    EXPECT_EQ(Str(p.get(), FindResolutionOption(p.get(), 300)->pSetResolution), "set");
    EXPECT_EQ(FindResolutionOption(p.get(), 1200), nullptr);
}

TEST(Handlers, RequiresPageRegion)
{
    // Each input slot starts requiring a page region. A named slot or All turns it off, and a
    // later statement overrides an earlier one.
    struct Case {
        const char* pszText;
        DWORD bUpper, bLower;
    } aCases[] = {
        {"*InputSlot Upper: \"u\"\n*InputSlot Lower: \"l\"\n*RequiresPageRegion Lower: False\n", 1, 0},
        {"*InputSlot Upper: \"u\"\n*InputSlot Lower: \"l\"\n*RequiresPageRegion All: False\n", 0, 0},
        {"*InputSlot Upper: \"u\"\n*InputSlot Lower: \"l\"\n*RequiresPageRegion All: False\n"
         "*RequiresPageRegion All: True\n",
         1, 1},
    };
    for (const Case& c : aCases) {
        DescPtr p = BuildText(c.pszText);
        ASSERT_TRUE(p);
        const UiFeature* pSlot = PredefinedFeature(p.get(), PREDEF_INPUTSLOT);
        auto Opt = [&](const char* psz) {
            return reinterpret_cast<const InputSlotOption*>(Option(p.get(), pSlot, psz));
        };
        EXPECT_EQ(Opt("Upper")->bRequiresPageRegion, c.bUpper) << c.pszText;
        EXPECT_EQ(Opt("Lower")->bRequiresPageRegion, c.bLower) << c.pszText;
    }
}

TEST(Handlers, GenericFeaturesAndJobLanguageFeatures)
{
    // JCLOpenUI makes a feature flagged with bit 4 whose invocations get hex decoding, and
    // statements after JCLCloseUI are ignored. For a plain OpenUI only translations are
    // hex-decoded, a bad escape stays as written, and trailing blanks after the CloseUI keyword
    // are accepted.
    DescPtr p = BuildText(
        "*JCLOpenUI *JCLEcono/Economode: Boolean\n"
        "*DefaultJCLEcono: True\n"
        "*JCLEcono True/On: \"<1B>ON\"\n"
        "*JCLEcono False/Off: \"OFF\"\n"
        "*JCLCloseUI: *JCLEcono\n"
        "*JCLEcono Late: \"after close: ignored\"\n"
        "*OpenUI *Stapler/<53>tapler: PickOne\n"
        "*Stapler On/<4F>n: \"<1B>plain\"\n"
        "*Stapler Bad/<zz>: \"x\"\n"
        "*CloseUI: *Stapler   \n");
    ASSERT_TRUE(p);
    const UiFeature* pJcl = Feature(p.get(), "JCLEcono");
    ASSERT_TRUE(pJcl);
    EXPECT_EQ(pJcl->wFlags & 4, 4);
    // DefaultJCLEcono True picks index 0 because True is the first option listed.
    EXPECT_EQ(pJcl->uDefault, 0u);
    EXPECT_EQ(OptionCount(p.get(), pJcl), 2u);
    EXPECT_EQ(Str(p.get(), OptionAt(p.get(), pJcl, 0)->pInvocation), "\x1BON") << "hex in job-language features";
    const UiFeature* pStapler = Feature(p.get(), "Stapler");
    ASSERT_TRUE(pStapler);
    EXPECT_EQ(Str(p.get(), pStapler->pTranslation), "Stapler");
    EXPECT_EQ(pStapler->wFlags & 4, 0);
    EXPECT_EQ(Str(p.get(), OptionAt(p.get(), pStapler, 0)->pTranslation), "On");
    EXPECT_EQ(Str(p.get(), OptionAt(p.get(), pStapler, 0)->pInvocation), "<1B>plain");
    EXPECT_EQ(Str(p.get(), OptionAt(p.get(), pStapler, 1)->pTranslation), "<zz>") << "bad hex kept as written";
}

// Constraint words are found the same way whatever the value's length and
// wherever the statement stands in the file.
TEST(Compaction, ConstraintWordsDoNotDependOnValueLengthOrPosition)
{
    // Each value is padded with blanks to 63, 64, 65 and 90 characters and placed either last in
    // the text or first with 100 blank lines after it. An option of 255 means the constraint names
    // no option. A NUL ends the value, so only the words before it decide the entry.
    const std::string features =
        "*OpenUI *PageSize: PickOne\n*PageSize A4: \"a\"\n*PageSize Letter: \"l\"\n*CloseUI: *PageSize\n"
        "*OpenUI *Duplex: PickOne\n*Duplex None: \"n\"\n*Duplex DuplexTumble: \"t\"\n*CloseUI: *Duplex\n";
    struct Case {
        std::string value;
        std::vector<int> expected;  // feature1, option1, feature2, option2; empty: no entry
    } aCases[] = {
        {"*PageSize Letter *Duplex", {0, 1, 1, 255}},
        {" \t*PageSize\tLetter  *Duplex   DuplexTumble", {0, 1, 1, 1}},
        {"*Duplex *PageSize A4 more words here", {1, 255, 0, 0}},
        {std::string("*PageSize Let\0ter *Duplex", 25), {}},
        {std::string("*Duplex None *PageSize\0 A4", 27), {1, 0, 0, 255}},
    };
    for (const Case& c : aCases) {
        // Lengths shorter than the value itself are skipped.
        for (size_t cchValue : {c.value.size(), size_t(63), size_t(64), size_t(65), size_t(90)}) {
            if (cchValue < c.value.size())
                continue;
            std::string line = "*UIConstraints: " + c.value + std::string(cchValue - c.value.size(), ' ') + "\n";
            for (bool bLast : {false, true}) {
                std::string text = bLast ? features + line : line + features + std::string(100, '\n');
                DescPtr p = BuildText(text);
                ASSERT_TRUE(p);
                const BpdArrayHead* pCons = BpdAt<BpdArrayHead>(p.get(), p->pConstraints);
                ASSERT_TRUE(pCons);
                std::vector<int> got;
                if (pCons->wCount) {
                    // Entries follow the BpdArrayHead directly, and only the first entry is
                    // compared.
                    const ConstraintEntry* pC = reinterpret_cast<const ConstraintEntry*>(pCons + 1);
                    got = {pC->sFeature1, pC->sOption1, pC->sFeature2, pC->sOption2};
                }
                EXPECT_EQ(got, c.expected) << "value length " << cchValue << (bLast ? " at the end" : "");
            }
        }
    }
}

// Constraint statements in every form the reader meets: only plain values
// become entries.
TEST(Compaction, ConstraintStatementsOfEveryForm)
{
    // Only a plain statement value yields an entry. Quoted, empty, symbol-reference and
    // unterminated lines give none, and text after a slash is dropped. CRLF line ends, a blank
    // before the colon and an OpenUI naming UIConstraints change nothing.
    const std::string features =
        "*OpenUI *PageSize: PickOne\n*PageSize A4: \"a\"\n*PageSize Letter: \"l\"\n*CloseUI: *PageSize\n"
        "*OpenUI *Duplex: PickOne\n*Duplex None: \"n\"\n*Duplex DuplexTumble: \"t\"\n*CloseUI: *Duplex\n";
    struct Case {
        const char* pszName;
        std::string text;  // after the features
        int cEntries;
    } aCases[] = {
        {"plain", "*UIConstraints: *PageSize A4 *Duplex\n", 1},
        {"CR LF and blank lines", "\r\n\r\n*UIConstraints:\t*PageSize A4 *Duplex\r\n", 1},
        {"quoted", "*UIConstraints: \"*PageSize A4 *Duplex\"\n", 0},
        {"empty", "*UIConstraints:   \n*UIConstraints:\n", 0},
        {"symbol", "*UIConstraints: ^Constraints\n", 0},
        {"translation part", "*UIConstraints: *PageSize A4 *Duplex/junk *More\n", 1},
        {"blank before the colon", "*UIConstraints : *PageSize A4 *Duplex\n", 1},
        {"no line end", "*UIConstraints: *PageSize A4 *Duplex", 0},
        {"OpenUI of the keyword itself (opens nothing)",
         "*OpenUI *UIConstraints: PickOne\n*UIConstraints: *PageSize A4 *Duplex\n*UIConstraints On: \"x\"\n"
         "*CloseUI: *UIConstraints\n*UIConstraints: *Duplex *PageSize\n",
         2},
    };
    for (const Case& c : aCases) {
        DescPtr p = BuildText(features + c.text);
        ASSERT_TRUE(p) << c.pszName;
        const BpdArrayHead* pCons = BpdAt<BpdArrayHead>(p.get(), p->pConstraints);
        ASSERT_TRUE(pCons) << c.pszName;
        EXPECT_EQ(pCons->wCount, c.cEntries) << c.pszName;
        EXPECT_EQ(p->wDocFeatureCount, 2u) << c.pszName;
    }
}

TEST(Compaction, OrderDependenciesAndConstraintsBecomeArrays)
{
    // Order dependencies keep a fixed-point order, a section number and resolved indices: -1 for
    // an unknown feature or option, 255 for no option. An unreadable order drops the statement. A
    // constraint needs two feature names, so "*PageSize" alone gives no entry.
    DescPtr p = BuildText(
        "*OpenUI *PageSize: PickOne\n*PageSize A4: \"a\"\n*PageSize Letter: \"l\"\n*CloseUI: *PageSize\n"
        "*OpenUI *Duplex: PickOne\n*Duplex None: \"n\"\n*Duplex DuplexTumble: \"t\"\n*CloseUI: *Duplex\n"
        "*OrderDependency: 10 AnySetup *PageSize\n"
        "*OrderDependency: 20.5 DocumentSetup *Duplex DuplexTumble\n"
        "*OrderDependency: 30 Nowhere *Missing\n"
        "*OrderDependency: 40 PageSetup *Duplex Missing\n"
        "*OrderDependency: bad PageSetup *Duplex\n"
        "*UIConstraints: *PageSize Letter *Duplex\n"
        "*UIConstraints: *Duplex *PageSize A4\n"
        "*UIConstraints: *Duplex DuplexTumble *Missing\n"
        "*UIConstraints: *Duplex Missing *PageSize\n"
        "*UIConstraints: *PageSize\n");
    ASSERT_TRUE(p);
    const BpdArrayHead* pDeps = BpdAt<BpdArrayHead>(p.get(), p->pOrderDeps);
    ASSERT_TRUE(pDeps);
    ASSERT_EQ(pDeps->wCount, 4u);
    // Each order dependency entry takes 12 bytes, and each constraint entry 8.
    EXPECT_EQ(pDeps->cbEntry, 12u);
    const OrderDependencyEntry* pD = reinterpret_cast<const OrderDependencyEntry*>(pDeps + 1);
    OrderDependencyEntry aDeps[4] = {{0, 255, 10 * 256, 32, 0},
                                     {1, 1, 20 * 256 + 128, 4, 0},
                                     {-1, 255, 30 * 256, 32, 0},
                                     {-1, 255, 40 * 256, 8, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(pD[i].sFeature, aDeps[i].sFeature) << i;
        EXPECT_EQ(pD[i].sOption, aDeps[i].sOption) << i;
        EXPECT_EQ(pD[i].fxOrder, aDeps[i].fxOrder) << i;
        EXPECT_EQ(pD[i].wSection, aDeps[i].wSection) << i;
    }
    const BpdArrayHead* pCons = BpdAt<BpdArrayHead>(p.get(), p->pConstraints);
    ASSERT_TRUE(pCons);
    ASSERT_EQ(pCons->wCount, 4u);
    EXPECT_EQ(pCons->cbEntry, 8u);
    const ConstraintEntry* pC = reinterpret_cast<const ConstraintEntry*>(pCons + 1);
    ConstraintEntry aCons[4] = {{0, 1, 1, 255}, {1, 255, 0, 0}, {-1, 1, -1, 255}, {-1, 255, 0, 255}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(pC[i].sFeature1, aCons[i].sFeature1) << i;
        EXPECT_EQ(pC[i].sOption1, aCons[i].sOption1) << i;
        EXPECT_EQ(pC[i].sFeature2, aCons[i].sFeature2) << i;
        EXPECT_EQ(pC[i].sOption2, aCons[i].sOption2) << i;
    }
    // The constraint area is reserved at 12 bytes an entry; the rest is zero.
    const BYTE* pTail = reinterpret_cast<const BYTE*>(pC + 4);
    for (int i = 0; i < 4 * 4; ++i)
        EXPECT_EQ(pTail[i], 0) << i;
}

TEST(Compaction, CountsBeyondTheBlockFieldsAreRefusedByName)
{
    // CompactDescription refuses more than 65535 constraints or order dependencies, or more than
    // 32767 features. It then fills DescriptionFailure with the count's name, value and limit. At
    // exactly the limit it succeeds and reports DESCFAIL_NONE.
    struct Case {
        const char* pszCount;
        std::string statement;  // one entry of the count
        DWORD dwCount;
        DWORD dwLimit;
    } const aCases[] = {
        {"constraints", "*UIConstraints: *PageSize A4 *Duplex\n", 65536, 65535},
        {"order dependencies", "*OrderDependency: 10 AnySetup *PageSize\n", 65536, 65535},
        {"features", "", 32768, 32767},
    };
    for (const Case& c : aCases) {
        for (DWORD dwCount : {c.dwLimit, c.dwCount}) {
            // This builds the limit, then one more, copies of the statement after a header line.
            std::string text = "*PPD-Adobe: \"4.3\"\n";
            for (DWORD i = 0; i < dwCount; ++i)
                text += c.statement.empty()
                            ? "*OpenUI *F" + std::to_string(i) + ": PickOne\n*F" + std::to_string(i) +
                                  " A: \"a\"\n*CloseUI: *F" + std::to_string(i) + "\n"
                            : c.statement;
            // ParseText gives the working description, and compaction is called separately so the
            // failure record can be inspected.
            WorkingPtr pWd = ParseText(text);
            ASSERT_TRUE(pWd) << c.pszCount;
            DescriptionFailure failure = {};
            DescPtr pDesc(CompactDescription(pWd.get(), &failure));
            if (dwCount <= c.dwLimit) {
                EXPECT_TRUE(pDesc) << c.pszCount << " " << dwCount;
                EXPECT_EQ(DWORD(DESCFAIL_NONE), failure.dwKind);
                continue;
            }
            EXPECT_FALSE(pDesc) << c.pszCount << " " << dwCount;
            EXPECT_EQ(DWORD(DESCFAIL_COUNT_LIMIT), failure.dwKind) << c.pszCount;
            EXPECT_STREQ(c.pszCount, failure.pszCount);
            EXPECT_EQ(c.dwCount, failure.dwCount);
            EXPECT_EQ(c.dwLimit, failure.dwLimit);
        }
    }
}

TEST(Compaction, LayoutFollowsTheCacheFileOrder)
{
    // The fixture's block starts its file name right after a 332-byte header and is a multiple of
    // 4 long. Its references ascend in the order named: strings, arrays, then each feature's
    // keyword followed by its 4-byte-aligned options.
    std::string text = ReadFile("fixtures/layout.ppd");
    ASSERT_FALSE(text.empty());
    DescPtr p = BuildText(text);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->wVersion, 3u);
    EXPECT_EQ(p->pFileName, 332u) << "the file name comes straight after the header";
    EXPECT_EQ(p->cbSize % 4, 0u);
    // Items in file order: strings, arrays, features with their options, fonts.
    EXPECT_LT(p->pFileName, p->pNickName);
    EXPECT_LT(p->pNickName, p->pOrderDeps);
    EXPECT_LT(p->pOrderDeps, p->pConstraints);
    EXPECT_LT(p->pConstraints, p->pFeatures);
    BpdRef refLast = p->pFeatures;
    for (const UiFeature* pF = BpdFeature(p.get(), p->pFeatures); pF; pF = BpdFeature(p.get(), pF->pNext)) {
        EXPECT_LT(refLast, pF->pKeyword);
        for (const UiOption* pO = FeatureOptions(p.get(), pF); pO; pO = BpdOption(p.get(), pO->pNext)) {
            // An option's reference is its byte offset from the start of the block.
            BpdRef ref = BpdRef(reinterpret_cast<const BYTE*>(pO) - reinterpret_cast<const BYTE*>(p.get()));
            EXPECT_EQ(ref % 4, 0u);
            EXPECT_LT(refLast, ref);
            refLast = ref;
        }
    }
    // A compacted block always passes the cache image check.
    std::vector<BYTE> image = CacheImage(p.get());
    // The image from CacheImage is read back and must match the block byte for byte.
    DescPtr pCopy(DescriptionFromCacheImage(image.data(), image.size()));
    ASSERT_TRUE(pCopy);
    EXPECT_EQ(0, memcmp(pCopy.get(), p.get(), p->cbSize)) << "predefined features are rebuilt the same";
}

// The same text gives the same block bytes in every build (x86, x64, native):
// the cache file written by one is read by the other.
TEST(Compaction, BlockBytesAreTheSameInEveryBuild)
{
    std::string text = ReadFile("fixtures/layout.ppd");
    ASSERT_FALSE(text.empty());
    // With a fixed file name, the image depends only on the fixture text and this name.
    DescPtr p = BuildText(text, u"C:\\DRIVERS\\LAYOUT.PPD");
    ASSERT_TRUE(p);
    std::vector<BYTE> image = CacheImage(p.get());
    EXPECT_EQ(image.size(), LAYOUT_SIZE);
    // This is a 64-bit FNV-1a hash: each byte is XORed in, then the value is multiplied by the
    // prime.
    uint64_t h = 1469598103934665603ull;
    for (BYTE b : image)
        h = (h ^ b) * 1099511628211ull;
    // Recorded from the fixture; a change means the cache file format changed.
    EXPECT_EQ(h, LAYOUT_FNV);
}

// Parses need no lock: seen marks belong to each parse and the keyword
// index is built once, whichever thread comes first.
TEST(Compaction, ParsesRunConcurrently)
{
    // Four threads each build the fixture 25 times and compare every image with one built
    // beforehand. Each thread writes only its own abSame slot.
    std::string text = ReadFile("fixtures/layout.ppd");
    ASSERT_FALSE(text.empty());
    DescPtr pRef = BuildText(text);
    ASSERT_TRUE(pRef);
    std::vector<BYTE> ref = CacheImage(pRef.get());
    bool abSame[4] = {false, false, false, false};
    ASSERT_TRUE(RunOnThreads(4, [&](int t) {
        bool bSame = true;
        for (int i = 0; i < 25; ++i) {
            DescPtr p = BuildText(text);
            // Once a build fails or differs, later iterations still build but skip the comparison.
            bSame = bSame && p && CacheImage(p.get()) == ref;
        }
        abSame[t] = bSame;
    }));
    for (bool b : abSame)
        EXPECT_TRUE(b);
}

}  // namespace

// Queries over a compact description.
#include "ppd_test_util.h"

namespace {

// Document features: 0 Stapler (None, On), 1 Booklet (False, True), 2 Duplex
// (None, DuplexTumble). Installable: 3 Option1 (False, True), 4 Option2 (A, B, C).
const char kConstrained[] =
    "*OpenUI *Stapler: PickOne\n*Stapler None: \"\"\n*Stapler On: \"\"\n*CloseUI: *Stapler\n"
    "*OpenUI *Booklet: Boolean\n*Booklet False: \"\"\n*Booklet True: \"\"\n*CloseUI: *Booklet\n"
    "*Duplex None: \"\"\n*Duplex DuplexTumble: \"\"\n"
    "*OpenGroup: InstallableOptions\n"
    "*OpenUI *Option1: Boolean\n*DefaultOption1: True\n*Option1 False: \"\"\n*Option1 True: \"\"\n"
    "*CloseUI: *Option1\n"
    "*OpenUI *Option2: PickOne\n*DefaultOption2: C\n*Option2 A: \"\"\n*Option2 B: \"\"\n*Option2 C: \"\"\n"
    "*CloseUI: *Option2\n"
    "*CloseGroup: InstallableOptions\n"
    "*UIConstraints: *Stapler *Duplex\n"
    "*UIConstraints: *Booklet *Stapler On\n"
    "*UIConstraints: *Missing *Duplex\n"
    "*UIConstraints: *Option1 False *Duplex DuplexTumble\n";

// IsConstrained(block, f1, o1, f2, o2) checks whether a constraint entry pairs option o1 of
// feature f1 with option o2 of feature f2, in that order. A constraint written without an option,
// such as "*Stapler *Duplex", matches every option of that feature except an off one (None or
// False). It matches only in the direction it was written.
TEST(Constraints, AnyOptionDoesNotFireWhileTheSelectionIsOff)
{
    DescPtr p = BuildText(kConstrained);
    ASSERT_TRUE(p);
    // Duplex has no OpenUI but still counts as the third document feature. That fixes the
    // numbering used below: Stapler 0, Booklet 1, Duplex 2, then installable Option1 3 and Option2
    // 4.
    ASSERT_EQ(p->wDocFeatureCount, 3u);
    // Each case gives a feature/option pair in the constraint's first position, a pair in its
    // second, and whether IsConstrained must return TRUE.
    struct Case {
        int f1, o1, f2, o2;
        BOOL bExpected;
    } aCases[] = {
        {0, 1, 2, 1, TRUE},    // Stapler On against any Duplex that is on
        {0, 0, 2, 1, FALSE},   // Stapler None is off
        {0, 1, 2, 0, FALSE},   // Duplex None is off
        {2, 1, 0, 1, FALSE},   // the test is directional
        {1, 1, 0, 1, TRUE},    // Booklet True
        {1, 0, 0, 1, FALSE},   // Booklet False is off
        {1, 1, 0, 0, FALSE},   // named option only
        {3, 0, 2, 1, TRUE},    // installable Option1 False
        {3, 1, 2, 1, FALSE},
        {0, 7, 2, 1, TRUE},    // an option that does not exist is not off
        {-1, 0, 2, 1, FALSE},  // unresolved entries never match
    };
    // The streamed quadruple labels any failing expectation with its case.
    for (const Case& c : aCases)
        EXPECT_EQ(IsConstrained(p.get(), c.f1, c.o1, c.f2, c.o2), c.bExpected)
            << c.f1 << "/" << c.o1 << " -> " << c.f2 << "/" << c.o2;
    // IsOptionOff reports Booklet False (option 0) as off and True as not. An option index past
    // the end (9) or an unresolved feature (-1) is never off, which is why the {0, 7, ...} case
    // above still fires.
    EXPECT_TRUE(IsOptionOff(p.get(), 1, 0));
    EXPECT_FALSE(IsOptionOff(p.get(), 1, 1));
    EXPECT_FALSE(IsOptionOff(p.get(), 1, 9));
    EXPECT_FALSE(IsOptionOff(p.get(), -1, 0));
}

// CheckConstraints tests a candidate option of one document feature against the current selections
// in aInst and aDoc. On a hit it returns the conflicting option in the low byte and its feature
// number in the next byte, ORed with CONFLICT_DOCUMENT or CONFLICT_INSTALLABLE. With no hit it
// returns 0.
TEST(Constraints, CheckConstraintsReportsTheConflictingSelection)
{
    DescPtr p = BuildText(kConstrained);
    ASSERT_TRUE(p);
    // This selects Option1 True and Option2 C, and the remaining slots are zero; neither selection
    // appears in a constraint with Duplex DuplexTumble.
    BYTE aInst[MAX_SELECTIONS] = {1, 2};
    BYTE aDoc[MAX_SELECTIONS];
    // Every document feature starts unselected, so only the slots set below can conflict.
    memset(aDoc, OPTION_NONE, sizeof(aDoc));
    // Testing Duplex DuplexTumble now meets "*Stapler *Duplex". The result names Stapler (feature
    // 0) option 1 with the document flag.
    aDoc[0] = 1;  // Stapler On
    // Duplex DuplexTumble against the document selections.
    EXPECT_EQ(CheckConstraints(p.get(), aInst, aDoc, 2, 1), 0x00001u | (0u << 8) | CONFLICT_DOCUMENT);
    EXPECT_EQ(CheckConstraints(p.get(), aInst, aDoc, 2, OPTION_NONE), 0u) << "no selection, no conflict";
    // Stapler None is an off option, so the any-option constraint no longer fires.
    aDoc[0] = 0;
    EXPECT_EQ(CheckConstraints(p.get(), aInst, aDoc, 2, 1), 0u);
    // Option1 False meets the installable constraint. Its feature is reported as 3, the combined
    // number (installable index 0 after three document features), not as its aInst index.
    aInst[0] = 0;  // Option1 False
    EXPECT_EQ(CheckConstraints(p.get(), aInst, aDoc, 2, 1), 0u | (3u << 8) | CONFLICT_INSTALLABLE);
}

// ResolveInstallableDefaults writes a selection for each installable feature into aSel, moving a
// feature off an option that a constraint ties to another feature's selection. It returns the
// installable feature count, 4 here, and writes no slot past it.
TEST(Constraints, InstallableDefaultsMoveOutOfConflicts)
{
    // Option1's default True conflicts with Option2 C: Option1 moves to False.
    // Option3 has a single option that conflicts with Option4's default B, so
    // Option4 moves to its first option that does not conflict (A).
    DescPtr p = BuildText(
        "*OpenGroup: InstallableOptions\n"
        "*OpenUI *Option1: Boolean\n*DefaultOption1: True\n*Option1 False: \"\"\n*Option1 True: \"\"\n"
        "*CloseUI: *Option1\n"
        "*OpenUI *Option2: PickOne\n*DefaultOption2: C\n*Option2 A: \"\"\n*Option2 B: \"\"\n*Option2 C: \"\"\n"
        "*CloseUI: *Option2\n"
        "*OpenUI *Option3: PickOne\n*Option3 Only: \"\"\n*CloseUI: *Option3\n"
        "*OpenUI *Option4: PickOne\n*DefaultOption4: B\n*Option4 A: \"\"\n*Option4 B: \"\"\n*CloseUI: *Option4\n"
        "*CloseGroup: InstallableOptions\n"
        "*UIConstraints: *Option2 C *Option1 True\n"
        "*UIConstraints: *Option4 B *Option3 Only\n");
    ASSERT_TRUE(p);
    BYTE aSel[MAX_SELECTIONS];
    // The 0xEE fill shows which slots the call writes; aSel[4] must keep it.
    memset(aSel, 0xEE, sizeof(aSel));
    EXPECT_EQ(ResolveInstallableDefaults(p.get(), aSel), 4u);
    EXPECT_EQ(aSel[0], 0) << "Option1 moved to False";
    EXPECT_EQ(aSel[1], 2) << "Option2 keeps C";
    // With a single option, Option3 cannot move, so the conflict is settled by changing Option4
    // from B to A, its first option free of conflict.
    EXPECT_EQ(aSel[2], 0) << "Option3 has nowhere to go";
    EXPECT_EQ(aSel[3], 0) << "Option4 moved instead";
    EXPECT_EQ(aSel[4], 0xEE);
}

// The 70 features exceed MAX_SELECTIONS, so a constraint whose first feature is F66 has no
// selection slot to read and must be passed over. The later F2 entry is still found.
TEST(Constraints, SelectionsBeyondTheArraysAreNotRead)
{
    // 70 document features; the constraint comes from feature 66, beyond the
    // 64 selections a job settings record keeps.
    std::string text;
    // Each feature F0..F69 has one option, On, at index 0.
    for (int i = 0; i < 70; ++i)
        text += "*OpenUI *F" + std::to_string(i) + ": PickOne\n*F" + std::to_string(i) + " On: \"\"\n*CloseUI: *F" +
                std::to_string(i) + "\n";
    text += "*UIConstraints: *F66 On *F1 On\n*UIConstraints: *F2 On *F1 On\n";
    DescPtr p = BuildText(text);
    ASSERT_TRUE(p);
    ASSERT_EQ(p->wDocFeatureCount, 70u);
    // The vector is sized to exactly MAX_SELECTIONS and filled with 0, so every document feature
    // that has a slot is selected On.
    std::vector<BYTE> aDoc(MAX_SELECTIONS, 0);
    BYTE aInst[MAX_SELECTIONS] = {};
    // For candidate F1 On, the F66 entry comes first in the list but is skipped. The F2 entry
    // reports feature 2, option 0.
    EXPECT_EQ(CheckConstraints(p.get(), aInst, aDoc.data(), 1, 0), 0u | (2u << 8) | CONFLICT_DOCUMENT);
    // With F2 unselected nothing conflicts, which confirms the F66 entry never counts.
    aDoc[2] = OPTION_NONE;
    EXPECT_EQ(CheckConstraints(p.get(), aInst, aDoc.data(), 1, 0), 0u);
}

TEST(Lookups, ListsAndNames)
{
    // Letter carries the translation "A4" and A4 carries "A4 Paper", so keyword and translation
    // names overlap.
    DescPtr p = BuildText(
        "*PageSize Letter/A4: \"first\"\n*PageSize A4/A4 Paper: \"second\"\n*PageSize Legal: \"third\"\n"
        "*Collate True: \"on\"\n*Collate False: \"off\"\n");
    ASSERT_TRUE(p);
    const UiFeature* pPs = PredefinedFeature(p.get(), PREDEF_PAGESIZE);
    // iPos starts at a junk value to show the lookup writes it: the match position, or -1 on a
    // miss.
    int iPos = 9;
    // FindOptionByName compares an option's translation when it has one and its keyword otherwise,
    // so the first option, Letter, answers to "A4".
    const UiOption* pOpt = FindOptionByName(p.get(), FeatureOptions(p.get(), pPs), "A4", &iPos);
    ASSERT_TRUE(pOpt);
    EXPECT_EQ(iPos, 0) << "an earlier translation match wins over a later keyword";
    EXPECT_EQ(FindOptionByName(p.get(), FeatureOptions(p.get(), pPs), "Letter", &iPos), nullptr)
        << "a translation hides the keyword";
    EXPECT_EQ(iPos, -1);
    // Legal has no translation, so its keyword is matched.
    EXPECT_TRUE(FindOptionByName(p.get(), FeatureOptions(p.get(), pPs), "Legal", &iPos));
    EXPECT_EQ(iPos, 2);

    // CountItems and NthItem walk the option list by reference; an index equal to the count gives
    // null.
    EXPECT_EQ(CountItems(p.get(), pPs->pOptions), 3u);
    EXPECT_EQ(NthItem(p.get(), pPs->pOptions, 3), nullptr);
    // FindByKeywordPos matches the keyword exactly and ignores translations. A prefix such as
    // "Lega" misses and sets -1.
    EXPECT_EQ(FindByKeywordPos(p.get(), pPs->pOptions, "Legal", &iPos), NthItem(p.get(), pPs->pOptions, 2));
    EXPECT_EQ(iPos, 2);
    EXPECT_EQ(FindByKeywordPos(p.get(), pPs->pOptions, "Lega", &iPos), nullptr);
    EXPECT_EQ(iPos, -1);
    // A null feature yields a zero count and no option list.
    EXPECT_EQ(OptionCount(p.get(), nullptr), 0u);
    EXPECT_EQ(FeatureOptions(p.get(), nullptr), nullptr);

    const UiFeature* pCollate = PredefinedFeature(p.get(), PREDEF_COLLATE);
    // GetBooleanOptionCode returns the invocation string of the True or False option.
    EXPECT_STREQ(GetBooleanOptionCode(p.get(), pCollate, TRUE), "on");
    EXPECT_STREQ(GetBooleanOptionCode(p.get(), pCollate, FALSE), "off");
    EXPECT_EQ(GetBooleanOptionCode(p.get(), nullptr, TRUE), nullptr);
    // Lookups of absent features give null, and the default resolution falls back to 300.
    EXPECT_EQ(GetDuplexOptionCode(p.get(), "None"), nullptr) << "no Duplex feature";
    EXPECT_EQ(GetDefaultResolution(p.get()), 300u) << "no Resolution feature";
    EXPECT_EQ(FindResolutionOption(p.get(), 300), nullptr);

    const UiFeature* pF;
    const UiOption* pO;
    // GetFeatureOption takes a feature number and an option index; feature 0 here is PageSize.
    EXPECT_TRUE(GetFeatureOption(p.get(), 0, 2, &pF, &pO));
    EXPECT_EQ(pF, pPs);
    // On failure both outputs are set to null, including for OPTION_NONE.
    EXPECT_FALSE(GetFeatureOption(p.get(), 0, OPTION_NONE, &pF, &pO));
    EXPECT_EQ(pF, nullptr);
    EXPECT_EQ(pO, nullptr);
    // Option 3 is past PageSize's three options, and feature 5 does not exist.
    EXPECT_FALSE(GetFeatureOption(p.get(), 0, 3, &pF, &pO));
    EXPECT_FALSE(GetFeatureOption(p.get(), 5, 0, &pF, &pO));

    int iForm = 7;
    // FindPaperForForm matches a form name against PageSize display names. "A4 Paper" is A4's
    // translation, at position 1, and a miss sets -1.
    EXPECT_TRUE(FindPaperForForm(p.get(), u"A4 Paper", FALSE, &iForm));
    EXPECT_EQ(iForm, 1);
    EXPECT_FALSE(FindPaperForForm(p.get(), u"Tabloid", FALSE, &iForm));
    EXPECT_EQ(iForm, -1);
    // A null position pointer is accepted when the user kind flag is FALSE.
    EXPECT_TRUE(FindPaperForForm(p.get(), u"Legal", FALSE, nullptr));
    EXPECT_FALSE(FindPaperForForm(p.get(), u"Legal", TRUE, nullptr)) << "user kind without a position";
    EXPECT_TRUE(FindPaperForForm(p.get(), u"Legal", TRUE, &iForm));
}

// Each keyword maps to an option display string ID and a page size string ID. 0 means none, and
// matching is case-sensitive, as "regular" shows.
TEST(DisplayNames, Tables)
{
    struct OptionCase {
        const char* psz;
        UINT uOption, uPageSize;
    } aOptions[] = {
        {"Regular", 392, 0}, {"Tray1", 3048, 0},     {"Tower7", 3060, 0},   {"TrayID4", 3907, 0},
        {"A4", 1113, 553},   {"Letter", 0, 550},     {"DLYOKO", 0, 4233},   {"Oficio", 0, 4221},
        {"regular", 0, 0},   {"ManualFeed", 1088, 0}, {"Dual", 3062, 0},   {"", 0, 0},
    };
    for (const OptionCase& c : aOptions) {
        EXPECT_EQ(OptionDisplayStringId(c.psz), c.uOption) << c.psz;
        EXPECT_EQ(PageSizeDisplayStringId(c.psz), c.uPageSize) << c.psz;
    }
    struct PaperCase {
        int iCode;
        UINT uId;
        const char* pszName;
    } aPapers[] = {
        {1, 1094, "Letter"}, {9, 1097, "A4"}, {1058, 1145, "B5 Short Edge"}, {263, 4234, "DL yoko"},
        {256, 1108, "User Defined"}, {43, 4201, "Post Card"}, {2, 0, ""},
    };
    for (const PaperCase& c : aPapers) {
        EXPECT_EQ(PaperCodeStringId(c.iCode), c.uId) << c.iCode;
        // The buffer is prefilled so that the empty expected name shows the call clears it when
        // the code is unknown.
        char sz[32] = "junk";
        EXPECT_EQ(PaperCodeName(c.iCode, sz, sizeof(sz)), c.uId != 0) << c.iCode;
        EXPECT_STREQ(sz, c.pszName);
    }
    // A 4-byte buffer takes three characters and the terminator, and the truncated copy still
    // counts as success.
    char szSmall[4];
    EXPECT_TRUE(PaperCodeName(1058, szSmall, sizeof(szSmall)));
    EXPECT_STREQ(szSmall, "B5 ");
    // PaperCodeOfKeyword is case-sensitive. For keywords it does not know it returns 1, the code
    // listed above for Letter.
    struct CodeCase {
        const char* psz;
        WORD wCode;
    } aCodes[] = {{"A4", 9}, {"C4", 30}, {"User", 256}, {"JL3", 73}, {"3x5", 261}, {"Tabloid", 1}, {"a4", 1}};
    for (const CodeCase& c : aCodes)
        EXPECT_EQ(PaperCodeOfKeyword(c.psz), c.wCode) << c.psz;

    // Each newline, the trailing one included, becomes a space in place.
    char16_t sz[] = u"A4\n210 x 297 mm\n";
    NewlinesToSpaces(sz);
    EXPECT_TRUE(std::u16string(sz) == u"A4 210 x 297 mm ");
    // Only 3 and 2 have names of their own; every other value gives "None".
    EXPECT_STREQ(DuplexOptionName(3), "DuplexTumble");
    EXPECT_STREQ(DuplexOptionName(2), "DuplexNoTumble");
    EXPECT_STREQ(DuplexOptionName(1), "None");
    EXPECT_STREQ(DuplexOptionName(7), "None");
}

// ParseLeadingInt reads an optional minus sign and digits from the start of the string and ignores
// what follows. It fails without a digit. The expected values show failures leaving l at 0 and
// overflow clamped to 0x7FFFFFFF.
TEST(Lookups, ParseLeadingInt)
{
    struct Case {
        const char* psz;
        BOOL bOk;
        long l;
    } aCases[] = {{"600dpi", TRUE, 600}, {"-12x", TRUE, -12}, {"x600", FALSE, 0}, {"", FALSE, 0},
                  {"99999999999", TRUE, 0x7FFFFFFF}, {"-", FALSE, 0}};
    for (const Case& c : aCases) {
        long l = 0;
        EXPECT_EQ(ParseLeadingInt(c.psz, &l), c.bOk) << c.psz;
        EXPECT_EQ(l, c.l) << c.psz;
    }
}

}  // namespace

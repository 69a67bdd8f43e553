// Model profiles of build A.
#include <gtest/gtest.h>

#include <string>

#include "settings/model_table.h"

namespace {

// Turns a UTF-16 literal or a profile's fixed character array into a std::u16string, so EXPECT_EQ
// compares the text and not two pointers.
std::u16string S(const char16_t* psz)
{
    return psz;
}

// The table cases show how rows are matched. A nick that differs only in letter case picks the
// same row (code 106). A trailing blank makes it another name, which gets the profile of code 96,
// the same one an empty or null nick gets.
TEST(ModelTable, RowsIgnoreCaseButNotBlanks)
{
    // One case per nick: the nick passed to SelectModelProfile, then the model code, companion
    // program and default-data file name it must produce.
    struct {
        const char* pszNick;
        int iCode;
        const char16_t* pszCompanion;
        const char16_t* pszDefData;
    } const aCases[] = {
        {"Mervane XPJ-5270", 106, u"QVS1XJ4A.EXE", u"VD5270.dat"},
        {"mervane xpj-5270", 106, u"QVS1XJ4A.EXE", u"VD5270.dat"},
        {"Mervane XPJ-5270 ", 96, u"QVS1XJ3A.EXE", u"P5500def.dat"},
        {"TARSEN VL-N700K", 101, u"VLS7SP3A.EXE", u"VLN700KD.DAT"},
        {"Mervane PJT-5545D", 105, u"QVS2XJ4A.EXE", u"VD5510D.dat"},  // shares code 97's files
        {"Mervane PJT-5510D", 97, u"QVS2XJ3A.EXE", u"P5510def.dat"},
        {"", 96, u"QVS1XJ3A.EXE", u"P5500def.dat"},
        {nullptr, 96, u"QVS1XJ3A.EXE", u"P5500def.dat"},
    };
    for (const auto& c : aCases) {
        ModelProfile profile;
        // The second argument is null in every case, so only the nick decides the row.
        SelectModelProfile(c.pszNick, nullptr, &profile);
        // A null char pointer cannot be streamed into the failure message, so such a case is
        // labelled "(null)" instead.
        const char* pszName = c.pszNick ? c.pszNick : "(null)";
        EXPECT_EQ(profile.bModelCode, c.iCode) << pszName;
        EXPECT_EQ(S(profile.szCompanionProgram), c.pszCompanion) << pszName;
        EXPECT_EQ(S(profile.szDefData), c.pszDefData) << pszName;
    }
}

// One row checked across all seven fields it fills. Code 104 brings atom, option ini, copy ini,
// ini data and default data names that all carry 5540, while its companion program is the same one
// the code 106 row uses.
TEST(ModelTable, EveryNameOfARow)
{
    ModelProfile profile;
    SelectModelProfile("Mervane PJT-5540", nullptr, &profile);
    EXPECT_EQ(profile.bModelCode, 104);
    EXPECT_EQ(S(profile.szCompanionProgram), u"QVS1XJ4A.EXE");
    EXPECT_EQ(S(profile.szToolAtom), u"QVRBATOM_5540");
    EXPECT_EQ(S(profile.szOptionIni), u"VO5540.ini");
    EXPECT_EQ(S(profile.szCopyIni), u"VC5540.ini");
    EXPECT_EQ(S(profile.szIniData), u"VI5540.dat");
    EXPECT_EQ(S(profile.szDefData), u"VD5540.dat");
}

// Nicks with the exact prefix "RGT" are read rather than looked up. In these cases the last two
// characters give the code as hexadecimal (42C0 gives 0xC0, and AB3F and 773f both give 0x3F), and
// the atom, option ini and default-data names carry that code as two upper-case hex digits. The
// companion program carries the first pair as a decimal number (42, 77, 1, 5), and AB gives 0.
TEST(ModelTable, PrefixedModels)
{
    struct {
        const char* pszNick;
        int iCode;
        const char16_t* pszCompanion;
        const char16_t* pszAtom;
        const char16_t* pszOptionIni;
        const char16_t* pszDefData;
    } const aCases[] = {
        {"RGT 42C0 Laser", 0xC0, u"RGS42MV3A.EXE", u"QVRBATOM_RGTC0", u"OPTRGTC0.INI", u"RGTC0def.dat"},
        {"RGT AB3F", 63, u"RGS0MV3A.EXE", u"QVRBATOM_RGT3F", u"OPTRGT3F.INI", u"RGT3Fdef.dat"},
        {"RGT 773f", 63, u"RGS77MV3A.EXE", u"QVRBATOM_RGT3F", u"OPTRGT3F.INI", u"RGT3Fdef.dat"},
        {"RGT 01G0", 0, u"RGS1MV3A.EXE", u"QVRBATOM_RGT00", u"OPTRGT00.INI", u"RGT00def.dat"},  // 256
        {"RGT 050A", 0x0A, u"RGS5MV3A.EXE", u"QVRBATOM_RGT0A", u"OPTRGT0A.INI", u"RGT0Adef.dat"},
        {"RGT-5", 0x59, u"RGS5MV3A.EXE", u"QVRBATOM_RGT59", u"OPTRGT59.INI", u"RGT59def.dat"},  // short: zeros
    };
    for (const auto& c : aCases) {
        ModelProfile profile;
        SelectModelProfile(c.pszNick, nullptr, &profile);
        EXPECT_EQ(profile.bModelCode, c.iCode) << c.pszNick;
        EXPECT_EQ(S(profile.szCompanionProgram), c.pszCompanion) << c.pszNick;
        EXPECT_EQ(S(profile.szToolAtom), c.pszAtom) << c.pszNick;
        EXPECT_EQ(S(profile.szOptionIni), c.pszOptionIni) << c.pszNick;
        EXPECT_EQ(S(profile.szDefData), c.pszDefData) << c.pszNick;
    }
    ModelProfile profile;
    // The case-sensitive mismatch sends "rgt" to the ordinary table, where it falls back to code
    // 96, the same default an unknown nick gets.
    SelectModelProfile("rgt 42C0", nullptr, &profile);  // the prefix is compared exactly
    EXPECT_EQ(profile.bModelCode, 96);
}

// Every model code against the rules the traits stand for, written out here
// once more as the models' own lists.
TEST(ModelTraits, EveryCodeHasTheTraitsOfItsModel)
{
    // Walks all 256 byte values, so each trait query is checked for every code and not only for
    // the models named in the tables above.
    for (int i = 0; i < 256; ++i) {
        BYTE b = BYTE(i);
        // Codes 192 to 223 form a whole block with the every-slot trait, just as 176 to 191 do for
        // the duplex unit below.
        bool bEverySlot = i == 3 || i == 4 || i == 9 || i == 13 || i == 14 || (i >= 72 && i <= 82) ||
                          (i >= 85 && i <= 87) || (i >= 192 && i <= 223);
        bool bDuplexUnit = i == 97 || i == 99 || i == 100 || i == 101 || i == 105 || i == 107 || (i >= 176 && i <= 191);
        EXPECT_EQ(bEverySlot, ModelHas(b, MODELT_EVERY_SLOT) != FALSE) << i;
        EXPECT_EQ(bDuplexUnit, ModelHas(b, MODELT_DUPLEX_UNIT) != FALSE) << i;
        // The fallback print rate is 16 only for codes 96 to 99, and 18 for every other code.
        EXPECT_EQ((i >= 96 && i <= 99) ? 16 : 18, ModelFallbackPrintRate(b)) << i;
        EXPECT_EQ(i == 0 || i == 1, ModelHas(b, MODELT_BUILTIN_LOWER_TRAY) != FALSE) << i;
        EXPECT_EQ(i == 0, ModelHas(b, MODELT_AUTO_TO_MPTRAY) != FALSE) << i;
        // The mask joins two trait bits, and code 2 is the only code for which ModelHas answers
        // nonzero with this mask.
        EXPECT_EQ(i == 2, ModelHas(b, MODELT_STAPLER | MODELT_OPTION_SOURCE_RULE) != FALSE) << i;
    }
}

// ModelMailboxCount works from the model code and the accessory bits. For code 1, bit 0x2000 gives
// 5, 0x4000 alone gives 10, and both bits together give 5 again. Code 2 gets 4 from 0x10 but
// nothing from 0x2000. Codes 0 and 101 get none even with all three bits set.
TEST(ModelTraits, MailboxTraysByModelAndAccessories)
{
    struct Case {
        BYTE bModel;
        DWORD dwAcc;
        BYTE bTrays;
    } const aCases[] = {
        {1, 0x2000, 5}, {1, 0x6000, 5}, {1, 0x4000, 10}, {1, 0x10, 0}, {2, 0x10, 4},
        {2, 0x2000, 0}, {0, 0x6010, 0}, {101, 0x6010, 0},
    };
    for (const Case& c : aCases)
        EXPECT_EQ(c.bTrays, ModelMailboxCount(c.bModel, c.dwAcc)) << int(c.bModel) << " " << c.dwAcc;
}

}  // namespace

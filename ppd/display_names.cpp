// Display names of description keywords and paper codes: string-table ids
// that the pages show instead of raw keywords.
#include <cstring>

#include "ppd/lookups.h"

namespace {

struct KeywordId {
    const char* pszKeyword;
    UINT uId;
};

// Several keywords share one id: Upper, Cassette, Tray and Tray1 all give 3048, and AutoSelect and
// Dual both give 3062. The comparison is case-sensitive, so "OFF" and "Off" are separate rows with
// different ids. "A4" has a different id here than in the page-size table, so the caller chooses
// the id by choosing which function to call.
const KeywordId g_aOptionNames[] = {
    {"Regular", 392},     {"Thin", 2010},       {"Thick", 393},      {"Thicker", 2000},   {"Bond", 2020},
    {"Transparency", 394}, {"Envelopes", 3985}, {"Env-thick", 3986}, {"Env-thin", 3987}, {"Normal", 40062},
    {"2in1", 40063},      {"4in1", 40064},      {"25Save", 40068},   {"50Save", 40069},   {"Auto", 1110},
    {"OFF", 1109},        {"LTR", 1111},        {"A4", 1113},        {"LGL", 1112},       {"Default", 348},
    {"Light", 349},       {"Medium", 350},      {"Dark", 351},       {"Off", 352},        {"On", 353},
    {"Raster", 40108},    {"HPGL2", 40109},     {"AutoSelect", 3062}, {"Upper", 3048},    {"Lower", 3049},
    {"Cassette", 3048},   {"Tray", 3048},       {"Tray1", 3048},     {"Tray2", 3049},     {"Tray3", 3050},
    {"Tray4", 3051},      {"Dual", 3062},       {"MPTray", 3052},    {"ManualFeed", 1088}, {"Tower1", 3054},
    {"Tower2", 3055},     {"Tower3", 3056},     {"Tower4", 3057},    {"Tower5", 3058},    {"Tower6", 3059},
    {"Tower7", 3060},     {"TrayID1", 3904},    {"TrayID2", 3905},   {"TrayID3", 3906},   {"TrayID4", 3907},
};
// This assert must be updated whenever a row is added or removed, so a change in size is always
// deliberate.
static_assert(sizeof(g_aOptionNames) / sizeof(g_aOptionNames[0]) == 50, "50 option keywords");

// Page-size keywords are looked up apart from option keywords, so the same keyword can map to a
// page-size id here and an option id above.
const KeywordId g_aPageSizeNames[] = {
    {"A4", 553},           {"A5", 554},          {"B5", 555},           {"Com10", 556},
    {"DL", 557},           {"C5", 558},          {"Monarch", 559},      {"OrganizerJ", 560},
    {"OrganizerK", 561},   {"OrganizerL", 562},  {"OrganizerM", 563},   {"3x5", 564},
    {"A4Long", 565},       {"User", 566},        {"Oficio", 4221},      {"LetterShortEdge", 567},
    {"LetterLongEdge", 568}, {"A4ShortEdge", 569}, {"A4LongEdge", 570}, {"ExecutiveShortEdge", 571},
    {"ExecutiveLongEdge", 572}, {"A6", 2012},    {"B6", 573},           {"A3", 574},
    {"Ledger", 575},       {"B5ShortEdge", 576}, {"B5LongEdge", 577},   {"JISB4", 578},
    {"Letter", 550},       {"Legal", 551},       {"Executive", 552},    {"JISB5", 4204},
    {"Postcard", 4205},    {"JE4", 4206},        {"JL3", 4207},         {"DLYOKO", 4233},
};
static_assert(sizeof(g_aPageSizeNames) / sizeof(g_aPageSizeNames[0]) == 36, "36 page-size keywords");

// Gives each paper code an English name, used by PaperCodeName, and a string-table id, used by
// PaperCodeStringId.
struct PaperCodeRow {
    WORD wCode;
    const char* pszName;
    UINT uId;
};

// The table is searched from the top and the first matching code wins. Each short-edge code is its
// base code plus 1024: Letter 1 gives 1025, A4 9 gives 1033, Executive 7 gives 1031, and B5 34
// gives 1058.
const PaperCodeRow g_aPaperCodes[] = {
    {1, "Letter", 1094},
    {9, "A4", 1097},
    {7, "Executive", 1096},
    {34, "B5", 1098},
    {1025, "Letter Short Edge", 1136},
    {1033, "A4 Short Edge", 1138},
    {1031, "Executive Short Edge", 1140},
    {1058, "B5 Short Edge", 1145},
    {11, "A5", 1099},
    {20, "Com-10", 1101},
    {27, "DL", 1102},
    {28, "C5", 1103},
    {37, "Monarch", 1100},
    {257, "Organizer J", 1104},
    {258, "Organizer K", 1105},
    {259, "Organizer L", 1106},
    {260, "Organizer M", 1107},
    {261, "3 x 5", 1134},
    {262, "A4 Long", 1135},
    {256, "User Defined", 1108},
    {14, "Oficio", 4220},
    {70, "A6", 2011},
    {35, "B6", 1142},
    {8, "A3", 1143},
    {3, "Ledger", 1144},
    {12, "JIS B4", 1147},
    {5, "Legal", 1095},
    {13, "JIS B5", 1148},
    {43, "Post Card", 4201},
    {91, "Envelope #4", 4202},
    {73, "Envelope MAX", 4203},
    {263, "DL yoko", 4234},
};
static_assert(sizeof(g_aPaperCodes) / sizeof(g_aPaperCodes[0]) == 32, "32 paper codes");

struct KeywordCode {
    const char* pszKeyword;
    WORD wCode;
};

// Paper codes of page-size keywords (when the description has no Paper feature).
const KeywordCode g_aPageSizeCodes[] = {
    {"A4", 9},          {"Letter", 1},      {"Legal", 5},       {"Executive", 7},   {"A5", 11},
    {"B5", 34},         {"JISB5", 13},      {"B6", 35},         {"Com10", 20},      {"Monarch", 37},
    {"DL", 27},         {"C5", 28},         {"C4", 30},         {"User", 256},      {"OrganizerJ", 257},
    {"OrganizerK", 258}, {"OrganizerL", 259}, {"OrganizerM", 260}, {"A6", 70},      {"A4Long", 262},
    {"3x5", 261},       {"Postcard", 43},   {"JE4", 91},        {"JL3", 73},
};

// Searches the table in order and returns the id of the first exact match. A null keyword or one
// with no row gives 0, so callers must treat 0 as "no display name".
template <size_t N>
UINT LookUp(const KeywordId (&aTable)[N], const char* pszKeyword)
{
    if (!pszKeyword)
        return 0;
    for (const KeywordId& row : aTable)
        if (strcmp(row.pszKeyword, pszKeyword) == 0)
            return row.uId;
    return 0;
}

// The WORD code is promoted to int for the comparison, so a negative or too-large iCode matches no
// row and gives null.
const PaperCodeRow* PaperRow(int iCode)
{
    for (const PaperCodeRow& row : g_aPaperCodes)
        if (row.wCode == iCode)
            return &row;
    return nullptr;
}

}  // namespace

UINT OptionDisplayStringId(const char* pszKeyword)
{
    return LookUp(g_aOptionNames, pszKeyword);
}

UINT PageSizeDisplayStringId(const char* pszKeyword)
{
    return LookUp(g_aPageSizeNames, pszKeyword);
}

// Returns 0 for a code with no row. Codes from g_aPageSizeCodes can reach this case: C4 gives 30,
// and 30 has no row here.
UINT PaperCodeStringId(int iPaperCode)
{
    const PaperCodeRow* pRow = PaperRow(iPaperCode);
    return pRow ? pRow->uId : 0;
}

// When the buffer is usable, it is emptied first, so an unknown code still leaves an empty string.
// A name that does not fit is cut to cbOut - 1 characters and TRUE is still returned. For example,
// code 1025 with cbOut 8 writes "Letter " (seven characters plus the terminator).
BOOL PaperCodeName(int iPaperCode, char* pszOut, int cbOut)
{
    if (!pszOut || cbOut <= 0)
        return FALSE;
    pszOut[0] = 0;
    const PaperCodeRow* pRow = PaperRow(iPaperCode);
    if (!pRow)
        return FALSE;
    size_t cch = strlen(pRow->pszName);
    if (cch >= size_t(cbOut))
        cch = size_t(cbOut) - 1;
    memcpy(pszOut, pRow->pszName, cch);
    pszOut[cch] = 0;
    return TRUE;
}

// A null keyword or one with no row gives 1, which is Letter's code in g_aPaperCodes.
WORD PaperCodeOfKeyword(const char* pszKeyword)
{
    if (pszKeyword)
        for (const KeywordCode& row : g_aPageSizeCodes)
            if (strcmp(row.pszKeyword, pszKeyword) == 0)
                return row.wCode;
    return 1;
}

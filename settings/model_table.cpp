// Model table: the description's *NickName selects the model code and the
// names of the model's companion files (rows in settings/model_rows.cpp).
#include "settings/model_table.h"

#include <cstring>

#include "core/build_config.h"
#include "core/util.h"

namespace {

// Long enough for every row; a longer nickname matches no row.
const int kNickChars = 128;

char16_t FoldAscii(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? char16_t(c + (u'a' - u'A')) : c;
}

BOOL EqualNoCase(const char16_t* psz1, const char16_t* psz2)
{
    for (;; ++psz1, ++psz2) {
        if (FoldAscii(*psz1) != FoldAscii(*psz2))
            return FALSE;
        if (!*psz1)
            return TRUE;
    }
}

// One hex digit of a prefixed nickname; a character that is no digit counts
// as its value minus 55, as 'A' does.
int HexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return int(c) - 55;
}

// Two characters read as a decimal number (optional sign); 0 without digits.
int DecimalOfPair(const char16_t* p)
{
    int iSign = 1;
    int i = 0;
    if (p[0] == u'-' || p[0] == u'+') {
        iSign = p[0] == u'-' ? -1 : 1;
        i = 1;
    }
    int iValue = 0;
    for (; i < 2 && p[i] >= u'0' && p[i] <= u'9'; ++i)
        iValue = iValue * 10 + (p[i] - u'0');
    return iSign * iValue;
}

void NarrowAscii(char* pDst, const char16_t* pszSrc, size_t cbDst)
{
    size_t i = 0;
    for (; i + 1 < cbDst && pszSrc[i]; ++i)
        pDst[i] = char(pszSrc[i] < 0x80 ? pszSrc[i] : '?');
    pDst[i] = 0;
}

// Formats one name with the module's formatter (one 32-bit argument) into a
// 16-character field, cut to 15 characters and a terminator.
void FormatName(char16_t* pszField, const char* pszFormat, int32_t lArg)
{
    char szText[64];
    FormatPsText(szText, pszFormat, lArg);
    AnsiToWide(pszField, szText, 16);
}

void CopyField(char16_t* pszField, const char16_t* pszName)
{
    CopyWideBounded(pszField, pszName ? pszName : u"", 16);
}

void CopyRow(const ModelRow* pRow, ModelProfile* pProfile)
{
    pProfile->bModelCode = pRow->bModelCode;
    CopyField(pProfile->szCompanionProgram, pRow->szCompanionProgram);
    CopyField(pProfile->szToolAtom, pRow->szToolAtom);
    CopyField(pProfile->szOptionIni, pRow->szOptionIni);
    CopyField(pProfile->szCopyIni, pRow->szCopyIni);
    CopyField(pProfile->szIniData, pRow->szIniData);
    CopyField(pProfile->szDefData, pRow->szDefData);
}

// Build B's prefixed models name their files after the description file:
// "RGT42C0.PPD" gives "ROT42C0.INI", "RCT42C0.INI", "RIT42C0.DAT", "RDT42C0.DAT".
void NamesFromDescriptionFile(const char16_t* pszDescFile, ModelProfile* pProfile)
{
    char16_t szBase[kNickChars] = {};
    CopyWideBounded(szBase, pszDescFile ? FileNameOf(pszDescFile) : u"", kNickChars - 4);
    size_t cchStem = 0;
    while (szBase[cchStem] && szBase[cchStem] != u'.')
        ++cchStem;
    // The stem keeps its dot; a name without one gets it added.
    szBase[cchStem] = u'.';
    szBase[cchStem + 1] = 0;
    ++cchStem;

    char16_t szName[kNickChars];
    struct {
        char16_t cSecond;
        const char16_t* pszExt;
        char16_t* pszField;
    } const aNames[] = {
        {u'O', u"INI", pProfile->szOptionIni},
        {u'C', u"INI", pProfile->szCopyIni},
        {u'I', u"DAT", pProfile->szIniData},
        {u'D', u"DAT", pProfile->szDefData},
    };
    for (const auto& n : aNames) {
        memcpy(szName, szBase, cchStem * sizeof(char16_t));
        memcpy(szName + cchStem, n.pszExt, 4 * sizeof(char16_t));
        if (cchStem >= 2)
            szName[1] = n.cSecond;
        CopyWideBounded(n.pszField, szName, 16);
    }
}

void SelectPrefixedProfile(const char16_t* pszNick, const char16_t* pszDescFile, ModelProfile* pProfile)
{
    // Positions 5 to 8 (from 1): two decimal digits of the companion program,
    // two hex digits of the model code. The buffer is zero-filled, so a short
    // nickname reads zeros, never past its end.
    int iCode = HexValue(pszNick[6]) * 16 + HexValue(pszNick[7]);
    BYTE bCode = BYTE(iCode);
    pProfile->bModelCode = bCode;

    char szPattern[32];
    NarrowAscii(szPattern, g_build.szPrefixedCompanionPattern, sizeof(szPattern));
    FormatName(pProfile->szCompanionProgram, szPattern, DecimalOfPair(pszNick + 4));
    FormatName(pProfile->szToolAtom, "QVRBATOM_RGT%X", bCode);
    if (g_build.bPrefixedNamesFromFile) {
        NamesFromDescriptionFile(pszDescFile, pProfile);
    } else {
        FormatName(pProfile->szOptionIni, "OPTRGT%X.INI", bCode);
        FormatName(pProfile->szCopyIni, "COPRGT%X.INI", bCode);
        FormatName(pProfile->szIniData, "RGT%Xini.dat", bCode);
        FormatName(pProfile->szDefData, "RGT%Xdef.dat", bCode);
    }
}

}  // namespace

void SelectModelProfile(const char* pszNickName, const char16_t* pszDescFile, ModelProfile* pProfile)
{
    memset(pProfile, 0, sizeof(*pProfile));
    char16_t szNick[kNickChars + 8] = {};
    BOOL bTooLong = FALSE;
    if (pszNickName) {
        AnsiToWide(szNick, pszNickName, kNickChars);
        bTooLong = strlen(pszNickName) >= size_t(kNickChars) - 1;
    }

    if (szNick[0] == u'R' && szNick[1] == u'G' && szNick[2] == u'T') {
        SelectPrefixedProfile(szNick, pszDescFile, pProfile);
        return;
    }
    if (!bTooLong) {
        for (WORD i = 0; i < g_build.cModelRows; ++i) {
            const ModelRow* pRow = &g_build.pModelRows[i];
            if (EqualNoCase(szNick, pRow->szNickName)) {
                CopyRow(pRow, pProfile);
                return;
            }
        }
    }
    CopyRow(g_build.pFallbackModel, pProfile);
}

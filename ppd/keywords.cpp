// The keyword table, its hash index and the keyword handlers.
#include <cstring>

#include "core/build_config.h"
#include "ppd/scan.h"
#include "ppd/working.h"

namespace {

// Each name maps to one bit (1, 2, 4, 8), so TokenBits can OR several protocol names into one
// mask; for example "PJL TBCP" gives 1 | 4 = 5.
const NameValue g_aProtocols[] = {{"PJL", 1}, {"BCP", 2}, {"TBCP", 4}, {"SIC", 8}};
const NameValue g_aEncodings[] = {
    {"ISOLatin1", 1}, {"JIS83-RKSJ", 2}, {"MaxStandard", 3}, {"WindowsANSI", 4}, {"None", 0}};
// Many languages share value 1, and "Chinese" and "Russian" map to 0, which HandleLanguageVersion
// treats as not yet set.
const NameValue g_aLanguages[] = {
    {"English", 1}, {"Danish", 1},    {"Dutch", 1},   {"Finnish", 1}, {"French", 1},   {"German", 1},
    {"Italian", 1}, {"Norwegian", 1}, {"Portuguese", 1}, {"Spanish", 1}, {"Swedish", 1}, {"Chinese", 0},
    {"Japanese", 2}, {"Russian", 0}};
const NameValue g_aRasterizers[] = {{"None", 0}, {"Accept68k", 1}, {"Type42", 2}, {"TrueImage", 3}};
const NameValue g_aOrientations[] = {{"Any", 0}, {"Plus90", 1}, {"Minus90", 2}};
const NameValue g_aExtensions[] = {{"DPS", 1}, {"CMYK", 2}, {"Composite", 4}, {"FileSystem", 8}};
// Bit values of the OrderDependency sections; HandleOrderDependency falls back to 32, the
// "AnySetup" value, when the section word is not in this table.
const NameValue g_aSections[] = {{"ExitServer", 1}, {"Prolog", 2},    {"DocumentSetup", 4},
                                 {"PageSetup", 8},  {"JCLSetup", 16}, {"AnySetup", 32}};
const NameValue g_aUiTypes[] = {{"PickOne", UITYPE_PICKONE}, {"PickMany", UITYPE_PICKMANY}, {"Boolean", UITYPE_BOOLEAN}};
// The value of each parameter name indexes hdr.customParams in HandleParamCustomPageSize, so these
// five values must stay below that array's size.
const NameValue g_aCustomParams[] = {
    {"Width", 0}, {"Height", 1}, {"WidthOffset", 2}, {"HeightOffset", 3}, {"Orientation", 4}};
const NameValue g_aCustomTypes[] = {{"int", 0}, {"real", 1}, {"points", 2}};

// Element count of a true array only; a pointer argument would give a wrong count, so callers pass
// the tables above directly.
#define COUNT_OF(a) (sizeof(a) / sizeof((a)[0]))

// ---- Ignored and header values ----

int HandleIgnore(WorkingDescription*, const Statement*)
{
    // Shared by keywords such as "Include", "End" and "JCLRes", which are recognised but store
    // nothing.
    return PARSE_OK;
}

// The pointer-to-member parameter selects which DWORD of the header a row writes, so one body
// serves every integer keyword; the field keeps its old value when parsing fails, and the parse
// result goes back to the caller.
template <DWORD PrinterDescription::*Field>
int HandleInteger(WorkingDescription* pWd, const Statement* pSt)
{
    const char* p = pSt->pValue;
    DWORD dw;
    int iResult = ParseInteger(&p, &dw);
    if (iResult == PARSE_OK)
        pWd->hdr.*Field = dw;
    return iResult;
}

// Same as HandleInteger but the parsed DWORD is truncated to WORD; for example 70000 is stored as
// 70000 - 65536 = 4464.
template <WORD PrinterDescription::*Field>
int HandleWordInteger(WorkingDescription* pWd, const Statement* pSt)
{
    const char* p = pSt->pValue;
    DWORD dw;
    int iResult = ParseInteger(&p, &dw);
    if (iResult == PARSE_OK)
        pWd->hdr.*Field = WORD(dw);
    return iResult;
}

// Fixed-point counterpart of HandleInteger: the field changes only when ParseFixed succeeds.
template <FixedPoint PrinterDescription::*Field>
int HandleFixed(WorkingDescription* pWd, const Statement* pSt)
{
    const char* p = pSt->pValue;
    FixedPoint fx;
    int iResult = ParseFixed(&p, &fx);
    if (iResult == PARSE_OK)
        pWd->hdr.*Field = fx;
    return iResult;
}

// A boolean that is neither True nor False stores 0; the statement still counts.
template <DWORD PrinterDescription::*Field>
int HandleBoolean(WorkingDescription* pWd, const Statement* pSt)
{
    DWORD dw;
    ParseBoolean(pSt->pValue, &dw);
    pWd->hdr.*Field = dw;
    return PARSE_OK;
}

// Sets or clears one bit of hdr.dwDefaultFlags, so a later statement for the same keyword
// overrides an earlier one; a value that does not parse clears the bit, as for HandleBoolean.
template <DWORD dwBit>
int HandleDefaultFlag(WorkingDescription* pWd, const Statement* pSt)
{
    DWORD dw;
    ParseBoolean(pSt->pValue, &dw);
    if (dw)
        pWd->hdr.dwDefaultFlags |= dwBit;
    else
        pWd->hdr.dwDefaultFlags &= ~dwBit;
    return PARSE_OK;
}

// Stores the raw statement text, not the parsed value, into a string field of the working
// description; bHex is handed to StoreString and is TRUE for the NickName and JCL rows of the
// table.
template <const char* WorkingDescription::*Field, BOOL bHex>
int HandleText(WorkingDescription* pWd, const Statement* pSt)
{
    return StoreString(pWd, &(pWd->*Field), pSt->pText, pSt->cchValue, bHex);
}

// An unknown name leaves the field untouched and still returns PARSE_OK, so an unrecognised value
// never counts as an error.
template <WORD PrinterDescription::*Field, const NameValue* pTable, size_t cRows>
int HandleName(WorkingDescription* pWd, const Statement* pSt)
{
    WORD w;
    if (ParseName(pSt->pValue, pTable, cRows, &w))
        pWd->hdr.*Field = w;
    return PARSE_OK;
}

// LanguageVersion only fills in the encoding when no nonzero LanguageEncoding value has been
// stored, whatever order the two statements come in.
int HandleLanguageVersion(WorkingDescription* pWd, const Statement* pSt)
{
    WORD w;
    // For example "Japanese" stores 2 unless the encoding is already nonzero; "English" stores 1;
    // "Russian" stores 0, which leaves the field open for a later statement.
    if (pWd->hdr.wLanguageEncoding == 0 && ParseName(pSt->pValue, g_aLanguages, COUNT_OF(g_aLanguages), &w))
        pWd->hdr.wLanguageEncoding = w;
    return PARSE_OK;
}

// Blank-separated names whose bits are OR-ed together.
WORD TokenBits(const char* p, const NameValue* pTable, size_t cRows, bool* pbCmyk)
{
    // Bits of every recognised token are ORed in, and unknown tokens add nothing.
    WORD wBits = 0;
    // ParseToken is given this buffer's size, so a token must fit in 40 bytes including its
    // terminator.
    char szToken[40];
    while (ParseToken(&p, szToken, sizeof(szToken))) {
        WORD w;
        if (ParseName(szToken, pTable, cRows, &w))
            wBits |= w;
        // The CMYK check is on the token text itself, separate from the bit table, so it works
        // whichever table is passed.
        if (pbCmyk && strcmp(szToken, "CMYK") == 0)
            *pbCmyk = true;
    }
    return wBits;
}

int HandleProtocols(WorkingDescription* pWd, const Statement* pSt)
{
    // ORed into the stored mask, so repeated Protocols statements (the row allows repeats)
    // accumulate instead of replacing each other.
    pWd->hdr.wProtocols |= TokenBits(pSt->pValue, g_aProtocols, COUNT_OF(g_aProtocols), nullptr);
    return PARSE_OK;
}

int HandleExtensions(WorkingDescription* pWd, const Statement* pSt)
{
    bool bCmyk = false;
    // A "CMYK" extension also marks the device as colour, on top of setting the CMYK extension
    // bit.
    pWd->hdr.wExtensions |= TokenBits(pSt->pValue, g_aExtensions, COUNT_OF(g_aExtensions), &bCmyk);
    if (bCmyk)
        pWd->hdr.bColorDevice = 1;
    return PARSE_OK;
}

// All four margins or nothing: the header changes only after every number has parsed, so a short
// value leaves any earlier margins and the flag as they were.
int HandleHWMargins(WorkingDescription* pWd, const Statement* pSt)
{
    const char* p = pSt->pValue;
    FixedPoint afx[4];
    for (FixedPoint& fx : afx)
        if (ParseFixed(&p, &fx) != PARSE_OK)
            return PARSE_SKIPPED;
    memcpy(pWd->hdr.hwMargins, afx, sizeof(afx));
    pWd->hdr.bHWMargins = 1;
    return PARSE_OK;
}

// Only the "True" option is kept; any other option name returns PARSE_OK without storing anything.
int HandleCustomPageSize(WorkingDescription* pWd, const Statement* pSt)
{
    if (strcmp(pSt->szOption, "True") != 0)
        return PARSE_OK;
    pWd->hdr.bCustomPageSize = 1;
    return StoreString(pWd, &pWd->pCustomPageSizeCode, pSt->pText, pSt->cchValue, FALSE);
}

// Unknown parameter names and unknown value types are ignored with PARSE_OK, while a malformed
// order or range is reported as PARSE_SKIPPED.
int HandleParamCustomPageSize(WorkingDescription* pWd, const Statement* pSt)
{
    WORD wParam, wType;
    if (!ParseName(pSt->szOption, g_aCustomParams, COUNT_OF(g_aCustomParams), &wParam))
        return PARSE_OK;
    const char* p = pSt->pValue;
    DWORD dwOrder;
    // The order must lie in 1..5, one place for each of the five custom parameters.
    if (ParseInteger(&p, &dwOrder) != PARSE_OK || dwOrder < 1 || dwOrder > 5)
        return PARSE_SKIPPED;
    char szType[16];
    if (!ParseToken(&p, szType, sizeof(szType)))
        return PARSE_SKIPPED;
    if (!ParseName(szType, g_aCustomTypes, COUNT_OF(g_aCustomTypes), &wType))
        return PARSE_OK;
    FixedPoint fxMin, fxMax;
    if (ParseFixed(&p, &fxMin) != PARSE_OK || ParseFixed(&p, &fxMax) != PARSE_OK)
        return PARSE_SKIPPED;
    // wParam comes from g_aCustomParams and so lies in 0..4; a later statement for the same
    // parameter overwrites the earlier one.
    CustomParam& cp = pWd->hdr.customParams[wParam];
    cp.dwOrder = dwOrder;
    cp.dwType = wType;
    cp.fxMin = fxMin;
    cp.fxMax = fxMax;
    return PARSE_OK;
}

// ---- Options of predefined features ----

template <WORD wIndex>
int HandleInvocation(WorkingDescription* pWd, const Statement* pSt)
{
    // The option is looked up or created under the predefined feature given by the template
    // argument, using the statement's option name; a null result means allocation failed.
    WOption* pOpt = FindOrCreateOption(pWd, pSt, wIndex);
    if (!pOpt)
        return PARSE_FAILED;
    return StoreString(pWd, &pOpt->pInvocation, pSt->pText, pSt->cchValue, FALSE);
}

// The pointer-to-member picks which PageSize string is written (PageRegion or PageSizeL code), so
// several keywords fill the same option record.
template <const char* WOption::*Field>
int HandlePageSizeCode(WorkingDescription* pWd, const Statement* pSt)
{
    WOption* pOpt = FindOrCreateOption(pWd, pSt, PREDEF_PAGESIZE);
    if (!pOpt)
        return PARSE_FAILED;
    return StoreString(pWd, &(pOpt->*Field), pSt->pText, pSt->cchValue, FALSE);
}

// Every input slot option starts out requiring a page region; a RequiresPageRegion statement for
// that slot changes this only if it comes after the InputSlot statement, since this line
// overwrites the flag.
int HandleInputSlot(WorkingDescription* pWd, const Statement* pSt)
{
    WOption* pOpt = FindOrCreateOption(pWd, pSt, PREDEF_INPUTSLOT);
    if (!pOpt)
        return PARSE_FAILED;
    pOpt->bRequiresPageRegion = 1;
    return StoreString(pWd, &pOpt->pInvocation, pSt->pText, pSt->cchValue, FALSE);
}

// Two cases by option: "All" sets a flag on the whole InputSlot feature, and any other option name
// sets the flag of that one slot option.
int HandleRequiresPageRegion(WorkingDescription* pWd, const Statement* pSt)
{
    DWORD dw;
    int iBool = ParseBoolean(pSt->pValue, &dw);
    // For "All" a value that does not parse is skipped entirely, whereas for a single slot the
    // option still receives the parsed value and the parse result is returned.
    if (strcmp(pSt->szOption, "All") == 0) {
        if (iBool != PARSE_OK)
            return PARSE_SKIPPED;
        WFeature* pFeature = FindOrCreateFeature(pWd, PREDEF_INPUTSLOT, nullptr, 0);
        if (!pFeature)
            return PARSE_FAILED;
        // True and false set different bits, so both can end up set when the file contains both
        // statements.
        pFeature->wFlags |= dw ? 0x0001 : 0x0002;
        return PARSE_OK;
    }
    WOption* pOpt = FindOrCreateOption(pWd, pSt, PREDEF_INPUTSLOT);
    if (!pOpt)
        return PARSE_FAILED;
    pOpt->bRequiresPageRegion = dw;
    return iBool;
}

// wKeywordKind records which of Resolution (0), JCLResolution (1) or SetResolution (2) last stored
// a string successfully; the last successful statement in the file decides the value.
template <const char* WOption::*Field, WORD wKeywordKind, BOOL bHex>
int HandleResolutionCode(WorkingDescription* pWd, const Statement* pSt)
{
    WOption* pOpt = FindOrCreateOption(pWd, pSt, PREDEF_RESOLUTION);
    if (!pOpt)
        return PARSE_FAILED;
    int iResult = StoreString(pWd, &(pOpt->*Field), pSt->pText, pSt->cchValue, bHex);
    if (iResult == PARSE_OK)
        pWd->hdr.wResolutionKeyword = wKeywordKind;
    return iResult;
}

// Stores a per-resolution screen angle or frequency into the option named by the statement; the
// field is left unchanged when the number does not parse.
template <FixedPoint WOption::*Field>
int HandleResolutionFixed(WorkingDescription* pWd, const Statement* pSt)
{
    WOption* pOpt = FindOrCreateOption(pWd, pSt, PREDEF_RESOLUTION);
    if (!pOpt)
        return PARSE_FAILED;
    const char* p = pSt->pValue;
    FixedPoint fx;
    int iResult = ParseFixed(&p, &fx);
    if (iResult == PARSE_OK)
        pOpt->*Field = fx;
    return iResult;
}

// Width and height are stored together only when both parse; one number alone leaves the option
// untouched.
int HandlePaperDimension(WorkingDescription* pWd, const Statement* pSt)
{
    WOption* pOpt = FindOrCreateOption(pWd, pSt, PREDEF_PAGESIZE);
    if (!pOpt)
        return PARSE_FAILED;
    const char* p = pSt->pValue;
    FixedPoint fxWidth, fxHeight;
    if (ParseFixed(&p, &fxWidth) != PARSE_OK || ParseFixed(&p, &fxHeight) != PARSE_OK)
        return PARSE_SKIPPED;
    pOpt->fxWidth = fxWidth;
    pOpt->fxHeight = fxHeight;
    return PARSE_OK;
}

// Four to six numbers; with fewer than six the fifth and sixth are 0.
template <FixedPoint (WOption::*Field)[6]>
int HandleImageableArea(WorkingDescription* pWd, const Statement* pSt)
{
    WOption* pOpt = FindOrCreateOption(pWd, pSt, PREDEF_PAGESIZE);
    if (!pOpt)
        return PARSE_FAILED;
    const char* p = pSt->pValue;
    FixedPoint afx[6] = {};
    int n = 0;
    // Reads at most six numbers and stops at the first that does not parse.
    while (n < 6 && ParseFixed(&p, &afx[n]) == PARSE_OK)
        ++n;
    if (n < 4)
        return PARSE_SKIPPED;
    // With exactly five numbers the fifth parsed value is discarded here, so a stored area has
    // either four or six meaningful entries.
    if (n < 6)
        afx[4] = afx[5] = 0;
    memcpy(pOpt->*Field, afx, sizeof(afx));
    return PARSE_OK;
}

// Stores the number in the option's dwVM as is, with no kilobyte scaling, unlike
// HandleInstalledMemory.
int HandleVMOption(WorkingDescription* pWd, const Statement* pSt)
{
    WOption* pOpt = FindOrCreateOption(pWd, pSt, PREDEF_VMOPTION);
    if (!pOpt)
        return PARSE_FAILED;
    const char* p = pSt->pValue;
    DWORD dw;
    int iResult = ParseInteger(&p, &dw);
    if (iResult == PARSE_OK)
        pOpt->dwVM = dw;
    return iResult;
}

inline bool IsMemorySeparator(char c)
{
    return c == ' ' || c == ',';
}

// The option's invocation gets the raw value first; dwVM is then derived from the same text by
// counting its fields.
int HandleInstalledMemory(WorkingDescription* pWd, const Statement* pSt)
{
    WOption* pOpt = FindOrCreateOption(pWd, pSt, PREDEF_VMOPTION);
    if (!pOpt)
        return PARSE_FAILED;
    int iResult = StoreString(pWd, &pOpt->pInvocation, pSt->pValue, pSt->cchValue, FALSE);
    if (iResult != PARSE_OK)
        return iResult;
    // Fields are separated by runs of blanks and commas.
    const char* pszValue = pSt->pValue;
    // Counts the last separator of each run, so "a, b" has one separator: ',' is followed by ' '
    // and is skipped, ' ' is followed by 'b' and is counted.
    int cSeparators = 0;
    for (const char* p = pszValue; *p; ++p)
        if (IsMemorySeparator(*p) && !IsMemorySeparator(p[1]))
            ++cSeparators;
    // With no separators the whole value is a single number stored unscaled; for example "8"
    // stores 8.
    if (cSeparators == 0) {
        const char* p = pszValue;
        DWORD dw;
        iResult = ParseInteger(&p, &dw);
        if (iResult == PARSE_OK)
            pOpt->dwVM = dw;
        return iResult;
    }
    // A value of 30 characters or more is not parsed and stores the fixed value 1024.
    if (strlen(pszValue) >= 30) {
        pOpt->dwVM = 1024;
        return PARSE_OK;
    }
    // Amount in kilobytes in the third field (the second when there are only two).
    int iField = cSeparators == 1 ? 1 : 2;
    // Skips any leading separators, then iField fields with their trailing separators, leaving p
    // at the start of the chosen field.
    const char* p = pszValue;
    while (IsMemorySeparator(*p))
        ++p;
    for (int i = 0; i < iField && *p; ++i) {
        while (*p && !IsMemorySeparator(*p))
            ++p;
        while (IsMemorySeparator(*p))
            ++p;
    }
    DWORD dw = 0;
    // The result is not checked: dw stays 0 when the field is not a number, and that 0 is stored.
    ParseInteger(&p, &dw);
    // Kilobytes become bytes, clamped so the product stays within 0x7FFFFFFF; for example "x y
    // 2048" stores 2048 * 1024 = 2097152, while 3000000 exceeds 2097151 and stores 0x7FFFFFFF.
    pOpt->dwVM = dw > 0x7FFFFFFF / 1024 ? 0x7FFFFFFF : dw * 1024;
    return PARSE_OK;
}

// ---- Defaults and generic options ----

int StoreDefault(WorkingDescription* pWd, const char* pszFeature, size_t cch, WORD wIndex, const Statement* pSt)
{
    // Finds or creates the feature by index or by name and stores the statement's value as its
    // default text; a second default for the same feature goes through StoreString again.
    WFeature* pFeature = FindOrCreateFeature(pWd, wIndex, pszFeature, cch);
    if (!pFeature)
        return PARSE_FAILED;
    return StoreString(pWd, &pFeature->pDefault, pSt->pValue, pSt->cchValue, FALSE);
}

// The JCL resolution default is attached to the predefined resolution feature by index, with no
// feature name.
int HandleDefaultJclResolution(WorkingDescription* pWd, const Statement* pSt)
{
    return StoreDefault(pWd, nullptr, 0, PREDEF_RESOLUTION, pSt);
}

// ---- Feature structure ----

int HandleOpenUI(WorkingDescription* pWd, const Statement* pSt)
{
    // Any previously open feature is forgotten first, so even a skipped or failed OpenUI leaves no
    // feature open.
    pWd->pOpenFeature = nullptr;
    const char* pszName = pSt->szOption;
    size_t cch = pSt->cchOption;
    // The option holds the feature keyword, possibly with a leading '*', which is dropped so the
    // name matches the table and later CloseUI and generic-option statements.
    if (*pszName == '*') {
        ++pszName;
        --cch;
    }
    if (cch == 0)
        return PARSE_SKIPPED;
    WORD wIndex = PREDEF_GENERIC;
    DWORD cRows;
    const KeywordEntry* pTable = KeywordTable(&cRows);
    // A name not in the table stays PREDEF_GENERIC; a table name takes the predefined index packed
    // into the low bits of its flags.
    DWORD iRow = FindKeywordRow(pszName, DWORD(cch), KeywordHash(pszName, cch));
    if (iRow < cRows) {
        // A keyword of the reader's own (Duplex, Collate, ...) is not opened here.
        wIndex = WORD(pTable[iRow].dwFlags & KWF_PREDEF_MASK);
        if (wIndex >= PREDEF_COUNT)
            return PARSE_OK;
    }
    WFeature* pFeature = FindOrCreateFeature(pWd, wIndex, pszName, cch);
    if (!pFeature)
        return PARSE_FAILED;
    WORD wType = UITYPE_PICKONE;
    // The UI type defaults to PickOne when the value is not one of the three names.
    ParseName(pSt->pValue, g_aUiTypes, COUNT_OF(g_aUiTypes), &wType);
    pFeature->wUiType = wType;
    if (StoreFeatureTranslation(pWd, pFeature, pSt) == PARSE_FAILED)
        return PARSE_FAILED;
    // Only features whose predefined index is at or above PREDEF_COUNT become the open feature
    // that HandleGenericOption and HandleCloseUI compare against.
    if (pFeature->wPredefined >= PREDEF_COUNT) {
        // A feature opened by JCLOpenUI gets the 0x0004 flag, which HandleGenericOption turns into
        // hex handling of its option strings.
        if (strncmp(pSt->szKeyword, "JCL", 3) == 0)
            pFeature->wFlags |= 0x0004;
        pWd->pOpenFeature = pFeature;
    }
    return PARSE_OK;
}

// Closes the open feature only when the value names it exactly: "*StapleMode" or "StapleMode  "
// closes an open "StapleMode", while "*StapleModeX" is skipped because 'X' follows the name.
int HandleCloseUI(WorkingDescription* pWd, const Statement* pSt)
{
    const char* p = pSt->pValue;
    size_t cch = pSt->cchValue;
    // Trailing blanks and tabs are trimmed so they do not count in the length comparison below.
    while (cch && (p[cch - 1] == ' ' || p[cch - 1] == '\t'))
        --cch;
    if (cch && *p == '*') {
        ++p;
        --cch;
    }
    if (cch == 0)
        return PARSE_SKIPPED;
    WFeature* pOpen = pWd->pOpenFeature;
    // The value must start with the open keyword; the next check ensures the keyword is not just a
    // prefix of a longer word.
    if (!pOpen || cch < pOpen->cchKeyword || memcmp(p, pOpen->pKeyword, pOpen->cchKeyword) != 0)
        return PARSE_SKIPPED;
    char cNext = cch == pOpen->cchKeyword ? 0 : p[pOpen->cchKeyword];
    if (cNext != 0 && cNext != ' ' && cNext != '\t')
        return PARSE_SKIPPED;
    pWd->pOpenFeature = nullptr;
    return PARSE_OK;
}

// Only the "InstallableOptions" group is tracked; other group names are accepted and ignored.
template <BOOL bOpen>
int HandleGroup(WorkingDescription* pWd, const Statement* pSt)
{
    if (!MatchWord(pSt->pValue, "InstallableOptions"))
        return PARSE_OK;
    // Opening it while already open, or closing it while not open, is skipped and leaves the state
    // unchanged.
    if (pWd->bInInstallable == bOpen)
        return PARSE_SKIPPED;
    pWd->bInInstallable = bOpen;
    return PARSE_OK;
}

// Characters that end a word of a value: blank, tab and the terminator.
struct WordEnds {
    // Indexed by byte value, so a word scan costs one lookup per byte without comparing against
    // each end character.
    bool a[256];
};
// Built at compile time; only byte 0, blank and tab are set.
constexpr WordEnds MakeWordEnds()
{
    WordEnds w{};
    w.a[0] = w.a[size_t(' ')] = w.a[size_t('\t')] = true;
    return w;
}
// Zero ends a word too, which is why callers of NextWord must pass text that carries a terminator.
constexpr WordEnds g_wordEnds = MakeWordEnds();

// The key (hash, head, tail) of a name's text (p, cch); b8 when eight bytes
// from p may be read.
void SetNameKey(NameRef* pName, const char* p, size_t cch, bool b8)
{
    // Copies only the key fields; the text pointer and length of pName are kept as the caller set
    // them.
    NameRef key = NameOf(p, cch, b8);
    pName->dwHash = key.dwHash;
    pName->qwHead = key.qwHead;
    pName->qwTail = key.qwTail;
}

// Blank-separated words of a terminated value (an arena copy). The hash of a
// word leaves out a leading '*', which is not part of a feature keyword.
bool NextWord(const char** pp, NameRef* pWord)
{
    // Bytes are read as unsigned so that values above 127 index g_wordEnds within range.
    const BYTE* p = reinterpret_cast<const BYTE*>(*pp);
    while (*p == ' ' || *p == '\t')
        ++p;
    const BYTE* pStart = p;
    // Stops at blank, tab or the terminator, so the scan never runs past the end of a terminated
    // copy.
    while (!g_wordEnds.a[*p])
        ++p;
    *pp = reinterpret_cast<const char*>(p);
    pWord->p = reinterpret_cast<const char*>(pStart);
    pWord->cch = DWORD(p - pStart);
    // bool converts to 0 or 1 and shifts the hashed text past the star while p and cch still
    // include it; DropStar or KeyAsOption later decide what the caller keeps.
    bool bStar = pWord->cch && *pStart == '*';
    SetNameKey(pWord, pWord->p + bStar, pWord->cch - bStar, false);
    // At the end of the text the word is empty and false is returned, but pWord has still been
    // overwritten.
    return pWord->cch != 0;
}

// A feature keyword: the leading '*' is not part of the name (nor of the hash).
inline void DropStar(NameRef* pWord)
{
    // Changes only the text; the key was already computed without the star by NextWord or SetWord.
    if (pWord->cch && *pWord->p == '*') {
        ++pWord->p;
        --pWord->cch;
    }
}

// An option word as a name: its key takes in every character.
inline void KeyAsOption(NameRef* pWord)
{
    // A word without a star already has a key covering all of it, so only a starred word is
    // rehashed.
    if (pWord->cch && *pWord->p == '*')
        SetNameKey(pWord, pWord->p, pWord->cch, false);
}

// Null text and zero length and key mark an absent section, feature or option.
const NameRef kNoName = {nullptr, 0, 0, 0, 0};

// The value is an order number followed by section, feature and optional option words; each parsed
// dependency is appended to the end of the list, keeping file order.
int HandleOrderDependency(WorkingDescription* pWd, const Statement* pSt)
{
    const char* p = pSt->pValue;
    FixedPoint fxOrder;
    if (ParseFixed(&p, &fxOrder) != PARSE_OK)
        return PARSE_SKIPPED;
    // The rest after the number is copied into the arena so the NameRefs keep pointing at storage
    // owned by the working description and NextWord can stop at the copy's terminator.
    size_t cchRest = pSt->cchValue - size_t(p - pSt->pValue);
    const char* pCopy = ArenaStrDup(&pWd->arena, p, cchRest);
    if (!pCopy)
        return PARSE_FAILED;
    NameRef section = kNoName, feature = kNoName, option = kNoName;
    p = pCopy;
    NextWord(&p, &section);
    NextWord(&p, &feature);
    // A missing option would otherwise keep an empty word pointing at the end of the copy;
    // resetting it makes it compare as kNoName.
    if (!NextWord(&p, &option))
        option = kNoName;
    DropStar(&feature);
    KeyAsOption(&option);
    // The section and option may be absent, but a dependency with no feature is skipped.
    if (feature.cch == 0)
        return PARSE_SKIPPED;

    WOrderDep* pDep = static_cast<WOrderDep*>(ArenaAlloc(&pWd->arena, sizeof(WOrderDep)));
    if (!pDep)
        return PARSE_FAILED;
    pDep->fxOrder = fxOrder;
    char szSection[KEYWORD_CAPACITY + 1];
    // The section word is truncated to KEYWORD_CAPACITY characters so it fits the stack buffer
    // with its terminator.
    size_t cchSection = section.cch < KEYWORD_CAPACITY ? section.cch : KEYWORD_CAPACITY;
    memcpy(szSection, section.p ? section.p : "", cchSection);
    szSection[cchSection] = 0;
    // An unknown or missing section gets 32, the same value as "AnySetup" in g_aSections.
    WORD wSection = 32;
    ParseName(szSection, g_aSections, COUNT_OF(g_aSections), &wSection);
    pDep->wSection = wSection;
    pDep->feature = feature;
    pDep->option = option;
    // Tail append through pLastOrderDep keeps file order without walking the list.
    if (pWd->pLastOrderDep)
        pWd->pLastOrderDep->pNext = pDep;
    else
        pWd->pOrderDeps = pDep;
    pWd->pLastOrderDep = pDep;
    ++pWd->cOrderDeps;
    return PARSE_OK;
}

// A word of a value as a name: the key leaves out a leading '*'.
inline void SetWord(NameRef* pWord, const char* pStart, size_t cch, const char* pLimit)
{
    // Like NextWord's key: the hash skips a leading star but p and cch keep it.
    bool bStar = cch && *pStart == '*';
    // NameOf may read eight bytes only when at least eight remain before pLimit, so the flag is
    // derived from the distance to pLimit.
    const char* pName = pStart + bStar;
    *pWord = NameOf(pName, cch - bStar, pLimit - pName >= 8);
    pWord->p = pStart;  // the key leaves the star out; DropStar drops it from the text
    pWord->cch = DWORD(cch);
}

// The words of a value in the text end at a blank, a tab, a zero byte (which
// ends the value) or the end of the value. The text is readable up to pLimit
// (at or after pEnd).
bool NextWordIn(const char** pp, const char* pEnd, const char* pLimit, NameRef* pWord)
{
    // Works on the statement text in place, bounded by pEnd, rather than on a terminated copy.
    const char* p = *pp;
    while (p < pEnd && (*p == ' ' || *p == '\t'))
        ++p;
    const char* pStart = p;
#ifdef SCAN_SSE2
    // Each 16-byte load needs 16 readable bytes before pLimit; shorter tails fall through to the
    // byte loop below.
    while (p < pEnd && pLimit - p >= 16) {
        __m128i x = Load16(p);
        unsigned m = Match16(x, ' ') | Match16(x, '\t') | Match16(x, 0);
        if (m) {
            // The lowest set bit of the combined mask is the offset of the first blank, tab or
            // zero byte in the block.
            p += __builtin_ctz(m);
            goto found;
        }
        p += 16;
    }
#endif
    // The byte loop also ends at pEnd, which the block loop can overrun.
    while (p < pEnd && !g_wordEnds.a[BYTE(*p)])
        ++p;
#ifdef SCAN_SSE2
found:
#endif
    // A block may have stepped past pEnd or found an end byte beyond it, so the word is cut back
    // to the value.
    if (p > pEnd)
        p = pEnd;
    SetWord(pWord, pStart, size_t(p - pStart), pLimit);
    // Moving to pEnd makes the next call return an empty word, so text after a zero byte never
    // produces words.
    if (p < pEnd && *p == 0)
        p = pEnd;  // nothing after a zero byte counts
    *pp = p;
    return pWord->cch != 0;
}

// The first four words of a value of up to 64 bytes, as NextWordIn finds
// them, from one mask of its blanks; -1 when the value is longer or the text
// ends too close behind it.
int FirstWordsShort(const char* p, size_t cchValue, const char* pLimit, NameRef aWords[4])
{
#ifdef SCAN_SSE2
    // All four 16-byte loads must lie before pLimit, and the value must fit in one 64-bit mask.
    if (cchValue > 64 || pLimit - p < 64)
        return -1;
    // Bit i of each mask describes byte i of the value.
    uint64_t qwBlank = 0, qwZero = 0;
    for (int k = 0; k < 4; ++k) {
        __m128i x = Load16(p + 16 * k);
        qwBlank |= uint64_t(Match16(x, ' ') | Match16(x, '\t')) << (16 * k);
        qwZero |= uint64_t(Match16(x, 0)) << (16 * k);
    }
    size_t cch = cchValue;
    // For example a zero at byte 10 of a 20-byte value shortens it to 10, the same cut NextWordIn
    // makes.
    if (qwZero && size_t(__builtin_ctzll(qwZero)) < cch)
        cch = size_t(__builtin_ctzll(qwZero));  // a zero byte ends the value
    // Word bytes are the non-blank bytes within the value; the 64 case is separate because
    // shifting 1 by 64 is undefined.
    uint64_t qwWord = ~qwBlank & (cch == 64 ? ~uint64_t(0) : (uint64_t(1) << cch) - 1);
    int cWords = 0;
    // Runs of set bits are words; for "ab  cd" qwWord is 0b110011, giving "ab" at 0 and "cd" at 4,
    // both of length 2.
    while (qwWord && cWords < 4) {
        size_t iStart = size_t(__builtin_ctzll(qwWord));
        // Shifting the word bits down to the run start and inverting makes the run length the
        // count of trailing zeros; with 0b110011 and start 0 the inverted value ends in 00, so the
        // length is 2.
        uint64_t qwAfter = ~(qwWord >> iStart);
        size_t cchWord = qwAfter ? size_t(__builtin_ctzll(qwAfter)) : 64 - iStart;
        SetWord(&aWords[cWords++], p + iStart, cchWord, pLimit);
        // Clears bits below the end of this run; the guard avoids a shift by 64.
        qwWord = iStart + cchWord >= 64 ? 0 : qwWord & (~uint64_t(0) << (iStart + cchWord));
    }
    return cWords;
#else
    (void)p;
    (void)cchValue;
    (void)pLimit;
    (void)aWords;
    // Without SSE2 support callers always take the word-by-word path.
    return -1;
#endif
}

// First feature, an optional first option (a word not starting with '*'),
// the second feature (required) and an optional second option. The names
// point into the description text, which outlives the working description's
// use of them.
int HandleUIConstraints(WorkingDescription* pWd, const Statement* pSt)
{
    const char* p = pSt->pText;
    const char* pEnd = p + pSt->cchValue;
    NameRef aWords[4];
    // The mask-based path handles values up to 64 bytes; otherwise the words are found one by one,
    // with the same results.
    int cWords = FirstWordsShort(p, pSt->cchValue, pSt->pTextEnd, aWords);
    if (cWords < 0) {
        cWords = 0;
        while (cWords < 4 && NextWordIn(&p, pEnd, pSt->pTextEnd, &aWords[cWords]))
            ++cWords;
    }
    if (cWords == 0)
        return PARSE_SKIPPED;
    // Words: feature1 [option1] feature2 [option2].
    NameRef* pFeature1 = &aWords[0];
    NameRef* pOption1 = nullptr;
    int i = 1;
    // A second word without a star is the first option; for "*Duplex None *InputSlot Manual" the
    // words become feature Duplex, option None, feature InputSlot, option Manual, and "*A *B"
    // gives two features and no options.
    if (i < cWords && aWords[i].p[0] != '*')
        pOption1 = &aWords[i++];
    // A single feature with no second feature is skipped.
    if (i >= cWords)
        return PARSE_SKIPPED;
    NameRef* pFeature2 = &aWords[i++];
    NameRef* pOption2 = i < cWords ? &aWords[i] : nullptr;
    DropStar(pFeature1);
    DropStar(pFeature2);
    if (pFeature1->cch == 0 || pFeature2->cch == 0)
        return PARSE_SKIPPED;
    // The first option never starts with '*', so only the second option may need its key
    // recomputed to include the star.
    if (pOption2)
        KeyAsOption(pOption2);

    // Every field is assigned below, so raw, uninitialised arena memory is enough here.
    WConstraint* pC = static_cast<WConstraint*>(ArenaAllocRaw(&pWd->arena, sizeof(WConstraint)));
    if (!pC)
        return PARSE_FAILED;
    pC->pNext = nullptr;
    pC->feature1 = *pFeature1;
    pC->option1 = pOption1 ? *pOption1 : kNoName;
    pC->feature2 = *pFeature2;
    pC->option2 = pOption2 ? *pOption2 : kNoName;
    // Tail append keeps the constraints in file order.
    if (pWd->pLastConstraint)
        pWd->pLastConstraint->pNext = pC;
    else
        pWd->pConstraints = pC;
    pWd->pLastConstraint = pC;
    ++pWd->cConstraints;
    return PARSE_OK;
}

int HandleFont(WorkingDescription* pWd, const Statement* pSt)
{
    // Font names with no resident font number are ignored without error.
    WORD wNumber = ResidentFontNumber(pSt->szOption);
    if (!wNumber)
        return PARSE_OK;
    // Only the first statement for a given font number is kept; later duplicates return PARSE_OK
    // and store nothing.
    for (WFont* p = pWd->pFonts; p; p = p->pNext)
        if (p->wFontNumber == wNumber)
            return PARSE_OK;
    WFont* pFont = static_cast<WFont*>(ArenaAlloc(&pWd->arena, sizeof(WFont)));
    if (!pFont)
        return PARSE_FAILED;
    // Name and value are copied into the arena; if either copy fails the record is never linked
    // into the list.
    pFont->pName = ArenaStrDup(&pWd->arena, pSt->szOption, pSt->cchOption);
    pFont->cchName = pSt->cchOption;
    pFont->pValue = ArenaStrDup(&pWd->arena, pSt->pText, pSt->cchValue);
    pFont->wFontNumber = wNumber;
    if (!pFont->pName || !pFont->pValue)
        return PARSE_FAILED;
    if (pWd->pLastFont)
        pWd->pLastFont->pNext = pFont;
    else
        pWd->pFonts = pFont;
    pWd->pLastFont = pFont;
    ++pWd->cFonts;
    return PARSE_OK;
}

// ---- The table ----

constexpr DWORD Row(DWORD dwPredef, DWORD dwForm, bool bOption, bool bRepeat)
{
    // Packs one row's flags: the predefined index in the low bits, the form above KWF_FORM_SHIFT,
    // and the option and repeat bits.
    return dwPredef | (dwForm << KWF_FORM_SHIFT) | (bOption ? KWF_OPTION : 0) | (bRepeat ? KWF_REPEAT : 0);
}

// Short aliases keep the table rows on one line each.
const DWORD G = PREDEF_GENERIC;
const DWORD Q = FORM_QUOTED, QU = FORM_QUOTED_OR_UNQUOTED, U = FORM_UNQUOTED, ANY = FORM_ANY;
typedef WorkingDescription WD;
typedef PrinterDescription PD;

// Row order matters: BuildIndex keeps rows in this order and cuts the list at the build's keyword
// count, so rows near the end are the first to be dropped.
const KeywordEntry g_aAllKeywords[100] = {
    {"Include", HandleIgnore, Row(G, QU, false, true)},
    {"ColorDevice", HandleBoolean<&PD::bColorDevice>, Row(G, U, false, false)},
    {"Protocols", HandleProtocols, Row(G, U, false, true)},
    {"NickName", HandleText<&WD::pNickName, TRUE>, Row(G, QU, false, false) | KWF_IN_PLACE},
    {"LanguageLevel", HandleInteger<&PD::dwLanguageLevel>, Row(G, QU, false, false)},
    {"LanguageEncoding", HandleName<&PD::wLanguageEncoding, g_aEncodings, COUNT_OF(g_aEncodings)>,
     Row(G, U, false, false)},
    {"LanguageVersion", HandleLanguageVersion, Row(G, U, false, false)},
    {"TTRasterizer", HandleName<&PD::wTTRasterizer, g_aRasterizers, COUNT_OF(g_aRasterizers)>,
     Row(G, U, false, false)},
    {"ExitServer", HandleText<&WD::pExitServer, FALSE>, Row(G, Q, false, false) | KWF_IN_PLACE},
    {"Password", HandleText<&WD::pPassword, FALSE>, Row(G, Q, false, false) | KWF_IN_PLACE},
    {"SuggestedJobTimeout", HandleInteger<&PD::dwJobTimeout>, Row(G, QU, false, false)},
    {"SuggestedWaitTimeout", HandleInteger<&PD::dwWaitTimeout>, Row(G, QU, false, false)},
    {"PrintPSError", HandleBoolean<&PD::bPrintPSError>, Row(G, U, false, false)},
    {"JCLBegin", HandleText<&WD::pJclBegin, TRUE>, Row(G, QU, false, false) | KWF_IN_PLACE},
    {"JCLToPSInterpreter", HandleText<&WD::pJclToPs, TRUE>, Row(G, QU, false, false) | KWF_IN_PLACE},
    {"JCLEnd", HandleText<&WD::pJclEnd, TRUE>, Row(G, QU, false, false) | KWF_IN_PLACE},
    {"LandscapeOrientation", HandleName<&PD::wLandscapeOrientation, g_aOrientations, COUNT_OF(g_aOrientations)>,
     Row(G, U, false, false)},
    {"Font", HandleFont, Row(G, QU, true, false) | KWF_IN_PLACE},
    {"CustomPageSize", HandleCustomPageSize, Row(G, Q, true, false) | KWF_IN_PLACE},
    {"ParamCustomPageSize", HandleParamCustomPageSize, Row(G, U, true, false)},
    {"MaxMediaWidth", HandleFixed<&PD::fxMaxMediaWidth>, Row(G, QU, false, false)},
    {"MaxMediaHeight", HandleFixed<&PD::fxMaxMediaHeight>, Row(G, QU, false, false)},
    {"HWMargins", HandleHWMargins, Row(G, U, false, false)},
    {"PageSize", HandleInvocation<PREDEF_PAGESIZE>, Row(PREDEF_PAGESIZE, Q, true, false) | KWF_IN_PLACE},
    {"DefaultPageSize", HandleDefault, Row(G, U, false, false)},
    {"PageRegion", HandlePageSizeCode<&WOption::pPageRegion>, Row(PREDEF_PAGESIZE, Q, true, false) | KWF_IN_PLACE},
    {"ImageableArea", HandleImageableArea<&WOption::imageableArea>, Row(PREDEF_PAGESIZE, Q, true, false)},
    {"PaperDimension", HandlePaperDimension, Row(PREDEF_PAGESIZE, Q, true, false)},
    {"InputSlot", HandleInputSlot, Row(PREDEF_INPUTSLOT, Q, true, false) | KWF_IN_PLACE},
    {"DefaultInputSlot", HandleDefault, Row(G, U, false, false)},
    {"RequiresPageRegion", HandleRequiresPageRegion, Row(PREDEF_INPUTSLOT, U, true, false)},
    {"Collate", HandleGenericOption, Row(G, Q, true, false) | KWF_IN_PLACE},
    {"DefaultCollate", HandleDefault, Row(G, U, false, false)},
    {"Duplex", HandleGenericOption, Row(G, Q, true, false) | KWF_IN_PLACE},
    {"DefaultDuplex", HandleDefault, Row(G, U, false, false)},
    {"ManualFeed", HandleGenericOption, Row(G, Q, true, false) | KWF_IN_PLACE},
    {"DefaultManualFeed", HandleDefault, Row(G, U, false, false)},
    {"Resolution", HandleResolutionCode<&WOption::pInvocation, 0, FALSE>, Row(PREDEF_RESOLUTION, Q, true, false) | KWF_IN_PLACE},
    {"JCLResolution", HandleResolutionCode<&WOption::pJclResolution, 1, TRUE>,
     Row(PREDEF_RESOLUTION, QU, true, false) | KWF_IN_PLACE},
    {"DefaultResolution", HandleDefault, Row(G, U, false, false)},
    {"DefaultJCLResolution", HandleDefaultJclResolution, Row(G, U, false, false)},
    {"SetResolution", HandleResolutionCode<&WOption::pSetResolution, 2, FALSE>,
     Row(PREDEF_RESOLUTION, Q, true, false) | KWF_IN_PLACE},
    {"ScreenAngle", HandleFixed<&PD::fxScreenAngle>, Row(G, QU, false, false)},
    {"ScreenFreq", HandleFixed<&PD::fxScreenFreq>, Row(G, QU, false, false)},
    {"ResScreenAngle", HandleResolutionFixed<&WOption::fxScreenAngle>, Row(PREDEF_RESOLUTION, QU, true, false)},
    {"ResScreenFreq", HandleResolutionFixed<&WOption::fxScreenFreq>, Row(PREDEF_RESOLUTION, QU, true, false)},
    {"FreeVM", HandleInteger<&PD::dwFreeVM>, Row(G, QU, false, false)},
    {"InstalledMemory", HandleInstalledMemory, Row(PREDEF_VMOPTION, Q, true, false)},
    {"DefaultInstalledMemory", HandleDefault, Row(G, U, false, false)},
    {"VMOption", HandleVMOption, Row(PREDEF_VMOPTION, QU, true, false)},
    {"OpenGroup", HandleGroup<TRUE>, Row(G, U, false, true)},
    {"CloseGroup", HandleGroup<FALSE>, Row(G, U, false, true)},
    {"OpenUI", HandleOpenUI, Row(G, U, true, false)},
    {"CloseUI", HandleCloseUI, Row(G, U, false, true)},
    {"JCLOpenUI", HandleOpenUI, Row(G, U, true, false)},
    {"JCLCloseUI", HandleCloseUI, Row(G, U, false, true)},
    {"OrderDependency", HandleOrderDependency, Row(G, U, false, true)},
    {"UIConstraints", HandleUIConstraints, Row(G, U, false, true) | KWF_IN_PLACE},
    {"Extensions", HandleExtensions, Row(G, U, false, true)},
    {"End", HandleIgnore, Row(G, ANY, false, true)},
    {"JCLRes", HandleIgnore, Row(G, QU, true, false)},
    {"PrinterCaps", HandleInteger<&PD::dwPrinterCaps>, Row(G, QU, false, false)},
    {"SleepMode", HandleText<&WD::pSleepMode, FALSE>, Row(G, QU, true, false) | KWF_IN_PLACE},
    {"MediaType", HandleInvocation<PREDEF_MEDIATYPE>, Row(PREDEF_MEDIATYPE, Q, true, false) | KWF_IN_PLACE},
    {"MultiplePage", HandleInvocation<PREDEF_MULTIPLEPAGE>, Row(PREDEF_MULTIPLEPAGE, Q, true, false) | KWF_IN_PLACE},
    {"TonerSaveMode", HandleInvocation<PREDEF_TONERSAVEMODE>, Row(PREDEF_TONERSAVEMODE, Q, true, false) | KWF_IN_PLACE},
    {"PageProtect", HandleInvocation<PREDEF_PAGEPROTECT>, Row(PREDEF_PAGEPROTECT, Q, true, false) | KWF_IN_PLACE},
    {"HRC", HandleInvocation<PREDEF_HRC>, Row(PREDEF_HRC, Q, true, false) | KWF_IN_PLACE},
    {"DefaultMediaType", HandleDefault, Row(G, U, false, false)},
    {"DefaultMultiplePage", HandleDefault, Row(G, U, false, false)},
    {"DefaultTonerSaveMode", HandleDefault, Row(G, U, false, false)},
    {"DefaultPageProtect", HandleDefault, Row(G, U, false, false)},
    {"DefaultHRC", HandleDefault, Row(G, U, false, false)},
    {"PageSizeL", HandlePageSizeCode<&WOption::pInvocationL>, Row(PREDEF_PAGESIZE, Q, true, false) | KWF_IN_PLACE},
    {"DefaultPageSizeL", HandleDefault, Row(G, U, false, false)},
    {"ImageableAreaL", HandleImageableArea<&WOption::imageableAreaL>, Row(PREDEF_PAGESIZE, Q, true, false)},
    {"FileVersion", HandleFixed<&PD::fxFileVersion>, Row(G, QU, false, false)},
    {"GraphicsMode", HandleInvocation<PREDEF_GRAPHICSMODE>, Row(PREDEF_GRAPHICSMODE, Q, true, false) | KWF_IN_PLACE},
    {"DefaultGraphicsMode", HandleDefault, Row(G, U, false, false)},
    {"MacroSetting", HandleBoolean<&PD::bMacroSetting>, Row(G, U, false, false)},
    {"DefaultFontSetting", HandleBoolean<&PD::bDefaultFontSetting>, Row(G, U, false, false)},
    {"Paper", HandleInvocation<PREDEF_PAPER>, Row(PREDEF_PAPER, Q, true, false) | KWF_IN_PLACE},
    {"TTMODE", HandleInvocation<PREDEF_TTMODE>, Row(PREDEF_TTMODE, Q, true, false) | KWF_IN_PLACE},
    {"DefaultTTMODE", HandleDefault, Row(G, U, false, false)},
    {"CompMode1028", HandleBoolean<&PD::bCompMode1028>, Row(G, U, false, false)},
    {"SaveMacro", HandleInvocation<PREDEF_SAVEMACRO>, Row(PREDEF_SAVEMACRO, Q, true, false) | KWF_IN_PLACE},
    {"ShowBiasVolt", HandleBoolean<&PD::bShowBiasVolt>, Row(G, U, false, false)},
    {"DefaultBiasVolt", HandleDefault, Row(G, U, false, false)},
    {"BiasVolt", HandleInvocation<PREDEF_BIASVOLT>, Row(PREDEF_BIASVOLT, Q, true, false) | KWF_IN_PLACE},
    {"AddUMPD", HandleBoolean<&PD::bAddUmpd>, Row(G, U, false, false)},
    {"DefaultQuickPrintSetup", HandleDefaultFlag<DEFFLAG_QUICKPRINTSETUP>, Row(G, U, false, false)},
    {"DefaultLanguage", HandleText<&WD::pDefaultLanguage, FALSE>, Row(G, U, false, false) | KWF_IN_PLACE},
    {"GrayText", HandleDefaultFlag<DEFFLAG_GRAYTEXT>, Row(G, U, false, false)},
    {"DefaultMXMonitor", HandleDefaultFlag<DEFFLAG_MXMONITOR>, Row(G, U, false, false)},
    {"DefaultStatusMonitor", HandleDefaultFlag<DEFFLAG_STATUSMONITOR>, Row(G, U, false, false)},
    {"DefaultUseReprint", HandleDefaultFlag<DEFFLAG_USEREPRINT>, Row(G, U, false, false)},
    {"DefaultUsePrinterFonts", HandleDefaultFlag<DEFFLAG_USEPRINTERFONTS>, Row(G, U, false, false)},
    {"NoBanding", HandleDefaultFlag<DEFFLAG_NOBANDING>, Row(G, U, false, false)},
    {"PrintRateA4", HandleWordInteger<&PD::wPrintRateA4>, Row(G, QU, false, false)},
    {"PrintRateLetter", HandleWordInteger<&PD::wPrintRateLetter>, Row(G, QU, false, false)},
};

// A filtered copy of the table plus a Bloom-style bit filter and an open-addressed hash table over
// the rows.
struct KeywordIndex {
    KeywordEntry aRows[100];
    DWORD cRows;
    // One bit a keyword hash falls on: most keywords of a description file are
    // not in the table, and a clear bit says so without probing the buckets.
    uint64_t aqwFilter[64];
    // dwHash and cch let a probe reject most rows before comparing text; iRow equal to cRows marks
    // an empty bucket.
    struct Bucket {
        DWORD dwHash;
        DWORD iRow;
        DWORD cch;
    } aBuckets[127];
};

// Zero-initialised as a global, so the filter starts clear before BuildIndex sets its bits.
KeywordIndex g_index;

inline DWORD FilterBit(DWORD dwHash)
{
    // Folds the high bits into 12 bits for the 4096-bit filter; for example hash 0x12345 gives
    // 0x12345 ^ 0x12 = 0x12357, and & 4095 gives 0x357 = 855, that is word 13, bit 23.
    return (dwHash ^ (dwHash >> 12) ^ (dwHash >> 24)) & 4095;
}

const KeywordIndex* BuildIndex()
{
    // The build fixes the table: builds without the "NoBanding" keyword drop its row.
    DWORD n = 0;
    // Rows are copied into g_index so the build can omit some rows while keeping the rest in table
    // order.
    for (const KeywordEntry& row : g_aAllKeywords) {
        if (!g_build.bNoBandingKeyword && strcmp(row.pszKeyword, "NoBanding") == 0)
            continue;
        g_index.aRows[n++] = row;
    }
    // At most 100 rows remain, fewer than the 127 buckets, so every insertion below finds an empty
    // bucket.
    if (n > g_build.wKeywordCount)
        n = g_build.wKeywordCount;
    g_index.cRows = n;
    // All buckets are marked empty with iRow = n before any row is inserted.
    for (auto& b : g_index.aBuckets) {
        b.dwHash = 0;
        b.iRow = n;
    }
    for (DWORD i = 0; i < n; ++i) {
        const char* psz = g_index.aRows[i].pszKeyword;
        DWORD dwHash = KeywordHash(psz, strlen(psz));
        DWORD iBucket = dwHash % 127;
        // Linear probing: a hash of 300 starts at bucket 300 % 127 = 46 and moves to 47, 48, ...
        // until it finds a free bucket.
        while (g_index.aBuckets[iBucket].iRow != n)
            iBucket = (iBucket + 1) % 127;
        g_index.aBuckets[iBucket].dwHash = dwHash;
        g_index.aBuckets[iBucket].iRow = i;
        g_index.aBuckets[iBucket].cch = DWORD(strlen(psz));
        // The filter bit is set for every inserted row, so a clear bit in FindKeywordRow proves
        // the keyword is absent.
        DWORD iBit = FilterBit(dwHash);
        g_index.aqwFilter[iBit >> 6] |= uint64_t(1) << (iBit & 63);
    }
    return &g_index;
}

// Built once per process; the initialisation of a local static is thread-safe.
const KeywordIndex& Index()
{
    // BuildIndex runs on the first call only; every later call returns the same index.
    static const KeywordIndex* s_pIndex = BuildIndex();
    return *s_pIndex;
}

}  // namespace

// Returns the filtered rows; a row number from FindKeywordRow indexes this array, and *pcRows is
// the not-found value.
const KeywordEntry* KeywordTable(DWORD* pcRows)
{
    const KeywordIndex& idx = Index();
    *pcRows = idx.cRows;
    return idx.aRows;
}

// The caller supplies dwHash, which must be KeywordHash of the same text, as BuildIndex computed
// it; the result is a row number or cRows when the keyword is absent.
DWORD FindKeywordRow(const char* pszKeyword, DWORD cchKeyword, DWORD dwHash)
{
    const KeywordIndex& idx = Index();
    // A clear filter bit answers "not found" without touching any bucket.
    DWORD iBit = FilterBit(dwHash);
    if (!(idx.aqwFilter[iBit >> 6] & (uint64_t(1) << (iBit & 63))))
        return idx.cRows;
    DWORD iBucket = dwHash % 127;
    // Probing follows the same sequence as insertion and stops at the first empty bucket; the
    // 127-probe cap bounds the loop.
    for (DWORD cProbes = 0; cProbes < 127; ++cProbes) {
        const KeywordIndex::Bucket& b = idx.aBuckets[iBucket];
        if (b.iRow == idx.cRows)
            break;
        // The length check comes before memcmp, so a table name is never compared past its
        // terminator and a prefix cannot match a longer name.
        if (b.dwHash == dwHash && b.cch == cchKeyword &&
            memcmp(idx.aRows[b.iRow].pszKeyword, pszKeyword, cchKeyword) == 0)
            return b.iRow;
        iBucket = (iBucket + 1) % 127;
    }
    return idx.cRows;
}

// Used for Collate, Duplex, ManualFeed and similar rows: the option's invocation is stored under
// the feature named by the statement keyword.
int HandleGenericOption(WorkingDescription* pWd, const Statement* pSt)
{
    // A statement without an option name has nothing to store under and is skipped.
    if (!pSt->cchOption)
        return PARSE_SKIPPED;
    WFeature* pOpen = pWd->pOpenFeature;
    WFeature* pFeature;
    // The open feature from OpenUI is reused when its keyword matches, which keeps the JCL flag it
    // may carry; otherwise the feature is found or created as generic by name.
    if (pOpen && pOpen->cchKeyword == pSt->cchKeyword && memcmp(pOpen->pKeyword, pSt->szKeyword, pSt->cchKeyword) == 0)
        pFeature = pOpen;
    else
        pFeature = FindOrCreateFeature(pWd, PREDEF_GENERIC, pSt->szKeyword, pSt->cchKeyword);
    WOption* pOpt = pFeature ? FindOrCreateOptionOf(pWd, pFeature, pSt) : nullptr;
    if (!pOpt)
        return PARSE_FAILED;
    // Flag 0x0004 is set only by HandleOpenUI for JCLOpenUI features and selects hex handling in
    // StoreString.
    BOOL bHex = (pFeature->wFlags & 0x0004) != 0;
    return StoreString(pWd, &pOpt->pInvocation, pSt->pText, pSt->cchValue, bHex);
}

// Skips the 7 characters of "Default", so "DefaultDuplex" names the feature "Duplex" with length
// 13 - 7 = 6; only keywords that start with "Default" may use this handler.
int HandleDefault(WorkingDescription* pWd, const Statement* pSt)
{
    // The feature is named by the keyword after "Default".
    return StoreDefault(pWd, pSt->szKeyword + 7, pSt->cchKeyword - 7, PREDEF_GENERIC, pSt);
}

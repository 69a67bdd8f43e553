// Value parsers shared by the keyword handlers. Numbers are read by hand:
// the description's numbers do not follow the user's locale.
#include <cstring>

#include "ppd/working.h"

namespace {

inline bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}
inline bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
// Returns 0 to 15 for a hex digit of either case and -1 for anything else, so a caller can reject
// a bad pair with one sign test.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Values beyond the 32-bit range saturate rather than wrap.
const uint64_t kMaxMagnitude = 0x7FFFFFFF;

}  // namespace

BOOL MatchWord(const char* psz, const char* pszWord)
{
    size_t n = strlen(pszWord);
    // strncmp fails first when psz is shorter than the word, so psz[n] is read only after n
    // matching bytes; the blank-or-end test stops "True" from matching "Trueish".
    return strncmp(psz, pszWord, n) == 0 && (psz[n] == 0 || IsBlank(psz[n]));
}

int ParseInteger(const char** ppsz, DWORD* pdwValue)
{
    const char* p = *ppsz;
    while (IsBlank(*p))
        ++p;
    bool bNegative = false;
    if (*p == '-') {
        bNegative = true;
        ++p;
    }
    // A lone "-" or a missing digit leaves both *ppsz and *pdwValue untouched.
    if (!IsDigit(*p))
        return PARSE_SKIPPED;
    uint64_t v = 0;
    while (IsDigit(*p)) {
        v = v * 10 + uint64_t(*p - '0');
        // Pinning v at kMaxMagnitude + 1 after every digit keeps v * 10 from overflowing however
        // many digits follow; "99999999999" ends as 0x7FFFFFFF.
        if (v > kMaxMagnitude)
            v = kMaxMagnitude + 1;
        ++p;
    }
    // A leading minus still consumes the number but stores 0.
    if (v > kMaxMagnitude)
        v = kMaxMagnitude;
    *pdwValue = bNegative ? 0 : DWORD(v);
    *ppsz = p;
    return PARSE_OK;
}

int ParseFixed(const char** ppsz, FixedPoint* pfx)
{
    const char* p = *ppsz;
    while (IsBlank(*p))
        ++p;
    bool bNegative = false;
    if (*p == '-') {
        bNegative = true;
        ++p;
    }
    bool bDigits = false;
    uint64_t iInt = 0;
    while (IsDigit(*p)) {
        bDigits = true;
        iInt = iInt * 10 + uint64_t(*p - '0');
        if (iInt > kMaxMagnitude)
            iInt = kMaxMagnitude + 1;
        ++p;
    }
    uint64_t iFrac = 0, iScale = 1;
    // Fraction digits past the fifth are still consumed so that *ppsz lands after the whole
    // number.
    if (*p == '.') {
        ++p;
        int cDigits = 0;
        while (IsDigit(*p)) {
            bDigits = true;
            // Only the first five fraction digits count.
            if (cDigits < 5) {
                iFrac = iFrac * 10 + uint64_t(*p - '0');
                iScale *= 10;
                ++cDigits;
            }
            ++p;
        }
    }
    // "5." and ".5" are accepted; "." or "-" alone is skipped.
    if (!bDigits)
        return PARSE_SKIPPED;
    // The result carries eight fraction bits, with the fraction rounded to the nearest 1/256;
    // "1.5" gives 256 + (1280 + 5) / 10 = 384.
    uint64_t v = iInt * 256 + (iFrac * 256 + iScale / 2) / iScale;
    if (v > kMaxMagnitude)
        v = kMaxMagnitude;
    *pfx = bNegative ? 0 : FixedPoint(v);
    *ppsz = p;
    return PARSE_OK;
}

int ParseBoolean(const char* psz, DWORD* pdwValue)
{
    if (MatchWord(psz, "True")) {
        *pdwValue = 1;
        return PARSE_OK;
    }
    *pdwValue = 0;
    // *pdwValue is 0 even when neither word matches.
    return MatchWord(psz, "False") ? PARSE_OK : PARSE_SKIPPED;
}

BOOL ParseName(const char* psz, const NameValue* pTable, size_t cRows, WORD* pwValue)
{
    // The first row whose name matches as a whole word wins.
    for (size_t i = 0; i < cRows; ++i)
        if (MatchWord(psz, pTable[i].pszName)) {
            *pwValue = pTable[i].wValue;
            return TRUE;
        }
    return FALSE;
}

size_t ParseToken(const char** ppsz, char* pszToken, size_t cbToken)
{
    const char* p = *ppsz;
    while (IsBlank(*p))
        ++p;
    size_t n = 0;
    while (*p && !IsBlank(*p)) {
        // n + 1 < cbToken keeps a byte for the terminator; the characters beyond it are passed
        // over, not kept, and a cbToken of 0 writes nothing.
        if (n + 1 < cbToken)
            pszToken[n++] = *p;
        ++p;
    }
    if (cbToken)
        pszToken[n] = 0;
    *ppsz = p;
    return n;
}

int StoreString(WorkingDescription* pWd, const char** ppField, const char* psz, size_t cch, BOOL bHex)
{
    // A field that is already set keeps its first value, and the statement still counts as done.
    if (*ppField)
        return PARSE_OK;
    if (!bHex || !memchr(psz, '<', cch)) {
        char* p = ArenaStrDup(&pWd->arena, psz, cch);
        if (!p)
            return PARSE_FAILED;
        *ppField = p;
        return PARSE_OK;
    }
    // Hex groups only shrink the text.
    char* pOut = static_cast<char*>(ArenaAllocRaw(&pWd->arena, cch + 1));
    if (!pOut)
        return PARSE_FAILED;
    size_t n = 0;
    for (size_t i = 0; i < cch; ++i) {
        if (psz[i] != '<') {
            pOut[n++] = psz[i];
            continue;
        }
        // Each step consumes one digit pair, so "<4142>" yields two bytes, 0x41 then 0x42; an odd
        // digit count meets '>' as a low digit and is skipped.
        for (++i;; i += 2) {
            // On a skip the arena bytes stay allocated and the field stays unset.
            if (i >= cch)
                return PARSE_SKIPPED;  // group without its '>'
            if (psz[i] == '>')
                break;
            int hi = HexValue(psz[i]);
            int lo = i + 1 < cch ? HexValue(psz[i + 1]) : -1;
            if (hi < 0 || lo < 0)
                return PARSE_SKIPPED;
            pOut[n++] = char((hi << 4) | lo);
        }
    }
    pOut[n] = 0;
    *ppField = pOut;
    return PARSE_OK;
}

// Description file reader: the lexer, the dispatcher and the statement loop.
#include <array>
#include <cstdlib>
#include <cstring>

#include "ppd/scan.h"
#include "ppd/working.h"

namespace {

// Character classes; one byte may carry several.
enum : BYTE {
    CC_TEXT = 0x01,         // printable, space, tab, CR, LF
    CC_KEYWORD = 0x02,      // printable except ':'
    CC_OPTION = 0x04,       // printable except ':' and '/'
    CC_TRANSLATION = 0x08,  // printable except ':', space, tab, and 0x80-0xFF
    CC_BLANK = 0x10,
    CC_LINEEND = 0x20,
    CC_HEX = 0x40,   // A-F, a-f
    CC_DIGIT = 0x80,
};

constexpr std::array<BYTE, 256> MakeClasses()
{
    std::array<BYTE, 256> a{};
    for (int c = 0; c < 256; ++c) {
        BYTE b = 0;
        bool bPrintable = c >= 0x21 && c <= 0x7E;
        if (bPrintable || c == ' ' || c == '\t' || c == '\r' || c == '\n')
            b |= CC_TEXT;
        if (bPrintable && c != ':')
            b |= CC_KEYWORD;
        if (bPrintable && c != ':' && c != '/')
            b |= CC_OPTION;
        // Translations are display text: code page characters above 0x7F
        // appear in real files and belong to the text.
        if ((bPrintable && c != ':') || c == ' ' || c == '\t' || c >= 0x80)
            b |= CC_TRANSLATION;
        if (c == ' ' || c == '\t')
            b |= CC_BLANK;
        if (c == '\r' || c == '\n')
            b |= CC_LINEEND;
        if ((c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'))
            b |= CC_HEX;
        if (c >= '0' && c <= '9')
            b |= CC_DIGIT;
        a[size_t(c)] = b;
    }
    return a;
}

constexpr std::array<BYTE, 256> g_aCharClass = MakeClasses();

// Ends of an unquoted value: a line end or '/'.
constexpr std::array<bool, 256> MakeValueEnds()
{
    std::array<bool, 256> a{};
    a[size_t('\r')] = a[size_t('\n')] = a[size_t('/')] = true;
    return a;
}
constexpr std::array<bool, 256> g_abValueEnd = MakeValueEnds();

inline bool Is(BYTE c, BYTE cls)
{
    return (g_aCharClass[c] & cls) != 0;
}

// Grows the value buffer so it holds cchNeed characters and a terminator.
bool EnsureValueRoom(Statement* pSt, size_t cchNeed)
{
    if (cchNeed < pSt->cbValue)
        return true;
    size_t cbNew = pSt->cbValue ? pSt->cbValue : 1024;
    while (cbNew <= cchNeed)
        cbNew *= 2;  // geometric: long values stay linear to collect
    char* pNew = static_cast<char*>(PlatGlobalAlloc(cbNew));
    if (!pNew)
        return false;
    if (pSt->pValue) {
        memcpy(pNew, pSt->pValue, pSt->cchValue);
        PlatGlobalFree(pSt->pValue);
    }
    pSt->pValue = pNew;
    pSt->cbValue = cbNew;
    return true;
}

// Whether a statement can reach a handler: the dispatcher ignores query
// keywords and keywords outside the table. Without a description (the lexer
// on its own) every statement is read in full.
bool StatementWanted(DescriptionLexer* pLex, Statement* pSt, bool bSameAsLast, bool* pbInPlace)
{
    const WorkingDescription* pWd = pLex->pWd;
    pSt->iRow = ROW_NOT_LOOKED_UP;
    *pbInPlace = false;
    if (!pWd)
        return true;
    if (!pLex->pTable)
        pLex->pTable = KeywordTable(&pLex->cRows);
    if (pSt->szKeyword[0] == '?')
        return false;
    if (const WFeature* pOpen = pWd->pOpenFeature) {
        if (pSt->cchKeyword == pOpen->cchKeyword && memcmp(pSt->szKeyword, pOpen->pKeyword, pSt->cchKeyword) == 0) {
            *pbInPlace = true;  // an option of the open feature
            return true;
        }
        if (pSt->cchKeyword == pOpen->cchKeyword + 7 && memcmp(pSt->szKeyword, "Default", 7) == 0 &&
            memcmp(pSt->szKeyword + 7, pOpen->pKeyword, pOpen->cchKeyword) == 0)
            return true;
    }
    if (bSameAsLast) {
        pSt->iRow = pLex->iRowLast;
    } else {
        pSt->iRow = FindKeywordRow(pSt->szKeyword, pSt->cchKeyword, pSt->dwHash);
        memcpy(pLex->szLast, pSt->szKeyword, pSt->cchKeyword + 1);
        pLex->cchLast = pSt->cchKeyword;
        pLex->dwHashLast = pSt->dwHash;
        pLex->iRowLast = pSt->iRow;
    }
    if (pSt->iRow >= pLex->cRows)
        return false;
    const KeywordEntry& row = pLex->pTable[pSt->iRow];
    *pbInPlace = (row.dwFlags & KWF_IN_PLACE) != 0;
    return row.pfnHandler != nullptr;
}

// Up to the first line end or '/', sixteen or eight bytes at a time.
inline const BYTE* SkipValueText(const BYTE* q, const BYTE* pEnd)
{
#ifdef SCAN_SSE2
    while (pEnd - q >= 16) {
        __m128i x = Load16(q);
        unsigned m = Match16(x, '\r') | Match16(x, '\n') | Match16(x, '/');
        if (m)
            return q + __builtin_ctz(m);
        q += 16;
    }
#endif
    while (pEnd - q >= 8) {
        uint64_t x = Load8(q);
        uint64_t m = MatchMask(x, Repeat8('\r')) | MatchMask(x, Repeat8('\n')) | MatchMask(x, Repeat8('/'));
        if (m) {
#ifdef SCAN_FIRST_MARK
            return q + FirstMarked(m);
#else
            break;
#endif
        }
        q += 8;
    }
    while (q < pEnd && !g_abValueEnd[*q])
        ++q;
    return q;
}

// The end of a main or option keyword (characters of class cls) starting at
// pStart: PARSE_FAILED one character past the capacity, PARSE_EOF when the
// text ends inside it, else PARSE_OK with *pq at the character after it.
inline int ScanName(const BYTE* pStart, const BYTE* pEnd, BYTE cls, const BYTE** pq)
{
    const BYTE* pLimit = pEnd - pStart > KEYWORD_CAPACITY + 1 ? pStart + KEYWORD_CAPACITY + 1 : pEnd;
    const BYTE* q = pStart;
    while (q < pLimit && Is(*q, cls))
        ++q;
    *pq = q;
    if (size_t(q - pStart) > KEYWORD_CAPACITY)
        return PARSE_FAILED;
    return q == pEnd ? PARSE_EOF : PARSE_OK;
}

// Copies a keyword of n <= KEYWORD_CAPACITY bytes and terminates it: one
// fixed-size copy when the text has the bytes, which the compiler does inline.
inline void CopyName(char (&szTo)[KEYWORD_CAPACITY + 1], const BYTE* pFrom, size_t n, const BYTE* pEnd)
{
    if (size_t(pEnd - pFrom) >= KEYWORD_CAPACITY)
        memcpy(szTo, pFrom, KEYWORD_CAPACITY);
    else
        memcpy(szTo, pFrom, n);
    szTo[n] = 0;
}

// The first line end at or after p, or null.
inline const BYTE* FindLineEnd(const BYTE* p, const BYTE* pEnd)
{
#ifdef SCAN_SSE2
    // Lines are short: sixteen bytes at a time for the first line end.
    while (pEnd - p >= 16) {
        __m128i x = Load16(p);
        unsigned m = Match16(x, '\r') | Match16(x, '\n');
        if (m)
            return p + __builtin_ctz(m);
        p += 16;
    }
#endif
    const BYTE* pLf = static_cast<const BYTE*>(memchr(p, '\n', size_t(pEnd - p)));
    const BYTE* pLimit = pLf ? pLf : pEnd;
    const BYTE* pCr = static_cast<const BYTE*>(memchr(p, '\r', size_t(pLimit - p)));
    return pCr ? pCr : pLf;
}

// What the lexer's steps share: the next byte to read, the end of the text
// and the character read last. The character that ends a field has been read
// (consumed) when the next step looks at it, as a reader with a one-character
// read would leave it.
struct LexCursor {
    const BYTE* p;
    const BYTE* pEnd;
    BYTE c;
};

// A step's result when the statement goes on; every other result is the
// statement's (PARSE_*), with the cursor where the lexer stops.
const int kGoOn = -1;

// Reads one character; false at the end of the text.
inline bool Read(LexCursor* pCur)
{
    if (pCur->p == pCur->pEnd)
        return false;
    pCur->c = *pCur->p++;
    return true;
}

// Reads on to the end of the line (the line end is read too); false, with
// the cursor at the end, when the text ends first.
inline bool SkipLine(LexCursor* pCur)
{
    if (Is(pCur->c, CC_LINEEND))
        return true;
    const BYTE* pLineEnd = FindLineEnd(pCur->p, pCur->pEnd);
    if (!pLineEnd) {
        pCur->p = pCur->pEnd;
        return false;
    }
    pCur->p = pLineEnd + 1;
    return true;
}

// Reads blanks; false at the end of the text.
inline bool SkipBlanks(LexCursor* pCur)
{
    while (Is(pCur->c, CC_BLANK))
        if (!Read(pCur))
            return false;
    return true;
}

void ResetStatement(Statement* pSt, const BYTE* pEnd)
{
    pSt->cchKeyword = 0;
    pSt->dwHash = 0;
    pSt->cchOption = 0;
    pSt->cchTranslation = 0;
    pSt->cchValue = 0;
    pSt->iValueKind = VALUE_NONE;
    pSt->szKeyword[0] = 0;
    pSt->szOption[0] = 0;
    pSt->szTranslation[0] = 0;
    pSt->pValue[0] = 0;
    pSt->pText = "";
    pSt->pTextEnd = reinterpret_cast<const char*>(pEnd);
    pSt->iRow = ROW_NOT_LOOKED_UP;
}

// 1. The start of a statement: '*' and a character that is not '%'; comments
// and other lines are skipped. False at the end of the text.
inline bool FindStatementStart(LexCursor* pCur)
{
    for (;;) {
        if (!Read(pCur))
            return false;
        if (Is(pCur->c, CC_LINEEND))
            continue;
        if (pCur->c == '*') {
            if (!Read(pCur))
                return false;
            if (pCur->c != '%')
                return true;
        }
        if (!SkipLine(pCur))
            return false;
    }
}

// The main keyword: find its end, then copy and hash it. The keyword of the
// last lookup is tried first (*pbSameAsLast tells whether it was that one).
inline int LexMainKeyword(const DescriptionLexer* pLex, Statement* pSt, LexCursor* pCur, bool* pbSameAsLast)
{
    const BYTE* const pEnd = pCur->pEnd;
    const BYTE* pStart = pCur->p - 1;
    const BYTE* q = pStart;
    DWORD cchLast = pLex->cchLast;
    *pbSameAsLast = false;
    if (cchLast && size_t(pEnd - pStart) > cchLast && !Is(pStart[cchLast], CC_KEYWORD) &&
        SameBytes(pStart, pLex->szLast, cchLast)) {
        *pbSameAsLast = true;
        memcpy(pSt->szKeyword, pLex->szLast, sizeof(pSt->szKeyword));
        pSt->cchKeyword = cchLast;
        pSt->dwHash = pLex->dwHashLast;
        q = pStart + cchLast;
    } else {
        int iScan = ScanName(pStart, pEnd, CC_KEYWORD, &q);
        if (iScan == PARSE_FAILED)
            return PARSE_FAILED;
        if (iScan == PARSE_EOF) {
            pCur->p = pEnd;
            return PARSE_EOF;
        }
        DWORD n = DWORD(q - pStart);
        CopyName(pSt->szKeyword, pStart, n, pEnd);
        pSt->cchKeyword = n;
        pSt->dwHash = KeywordHash(pSt->szKeyword, n);
    }
    pCur->c = *q;
    pCur->p = q + 1;
    return pSt->cchKeyword == 0 ? PARSE_SKIPPED : kGoOn;
}

// The translation after '/': read in full, only its capacity is kept.
inline int LexTranslation(Statement* pSt, LexCursor* pCur, bool* pbTooLong)
{
    const BYTE* const pEnd = pCur->pEnd;
    if (!Read(pCur))
        return PARSE_EOF;
    const BYTE* pText = pCur->p - 1;
    const BYTE* r = pText;
    while (r < pEnd && Is(*r, CC_TRANSLATION))
        ++r;
    if (r == pEnd) {
        pCur->p = pEnd;
        return PARSE_EOF;
    }
    size_t cch = size_t(r - pText);
    *pbTooLong = cch > TRANSLATION_CAPACITY;
    DWORD t = DWORD(*pbTooLong ? TRANSLATION_CAPACITY : cch);
    memcpy(pSt->szTranslation, pText, t);
    pSt->szTranslation[t] = 0;
    pSt->cchTranslation = t;
    pCur->c = *r;
    pCur->p = r + 1;
    return t == 0 ? PARSE_SKIPPED : kGoOn;
}

// 3. The option keyword (from the character read on), blanks, and the
// translation when a '/' follows; then ':' must come.
inline int LexOption(Statement* pSt, LexCursor* pCur, bool* pbTranslationTooLong)
{
    const BYTE* const pEnd = pCur->pEnd;
    // The option runs from the character read on; one past the capacity fails.
    const BYTE* pStart = pCur->p - 1;
    const BYTE* q;
    int iScan = ScanName(pStart, pEnd, CC_OPTION, &q);
    if (iScan == PARSE_FAILED)
        return PARSE_FAILED;
    if (iScan == PARSE_EOF) {
        pCur->p = pEnd;
        return PARSE_EOF;
    }
    DWORD n = DWORD(q - pStart);
    CopyName(pSt->szOption, pStart, n, pEnd);
    pSt->cchOption = n;
    pCur->c = *q;
    pCur->p = q + 1;
    if (n == 0)
        return PARSE_SKIPPED;
    if (!SkipBlanks(pCur))
        return PARSE_EOF;
    if (pCur->c == '/') {
        int iResult = LexTranslation(pSt, pCur, pbTranslationTooLong);
        if (iResult != kGoOn)
            return iResult;
    }
    return pCur->c == ':' ? kGoOn : PARSE_SKIPPED;
}

// Keeps cch bytes of value text: a copy when bCopy, the length when bCollect.
inline bool KeepValue(Statement* pSt, const BYTE* pText, size_t cch, bool bCopy, bool bCollect)
{
    pSt->pText = reinterpret_cast<const char*>(pText);
    if (bCopy) {
        if (!EnsureValueRoom(pSt, cch))
            return false;
        memcpy(pSt->pValue, pText, cch);
        pSt->pValue[cch] = 0;
    }
    if (bCollect)
        pSt->cchValue = cch;
    return true;
}

// 4. The value, quoted or up to a line end or '/', and the rest of its line.
// Statements no handler will see are only read past; rows whose handler reads
// the text in place get no copy.
inline int LexValue(DescriptionLexer* pLex, Statement* pSt, LexCursor* pCur, bool bSameAsLast)
{
    const BYTE* const pEnd = pCur->pEnd;
    bool bInPlace;
    bool bCollect = StatementWanted(pLex, pSt, bSameAsLast, &bInPlace);
    bool bCopy = bCollect && !bInPlace;
    if (!Read(pCur) || !SkipBlanks(pCur))
        return PARSE_EOF;
    if (pCur->c == '"') {
        pSt->iValueKind = VALUE_QUOTED;
        const BYTE* p = pCur->p;
        const BYTE* pQuote = static_cast<const BYTE*>(memchr(p, '"', size_t(pEnd - p)));
        if (!pQuote) {
            pCur->p = pEnd;
            return PARSE_EOF;
        }
        if (!KeepValue(pSt, p, size_t(pQuote - p), bCopy, bCollect))
            return PARSE_FAILED;
        pCur->p = pQuote + 1;
        pCur->c = '"';
    } else {
        pSt->iValueKind = VALUE_UNQUOTED;
        const BYTE* pStart = pCur->p - 1;
        const BYTE* q = SkipValueText(pStart, pEnd);
        const BYTE* pLineEnd = q < pEnd && *q != '/' ? q : (q < pEnd ? FindLineEnd(q, pEnd) : nullptr);
        if (!pLineEnd) {
            pCur->p = pEnd;
            return PARSE_EOF;
        }
        size_t cch = size_t(q - pStart);
        if (!KeepValue(pSt, pStart, cch, bCopy, bCollect))
            return PARSE_FAILED;
        if (bCollect && cch && *pStart == '^')
            pSt->iValueKind = VALUE_SYMBOL;
        // The line end is read; the rest of the line after a '/' is skipped.
        pCur->p = pLineEnd + 1;
        pCur->c = *pLineEnd;
    }
    return SkipLine(pCur) ? kGoOn : PARSE_EOF;
}

// The statement's fields in order; the cursor ends where the lexer stops.
inline int LexFields(DescriptionLexer* pLex, Statement* pSt, LexCursor* pCur)
{
    if (!FindStatementStart(pCur))
        return PARSE_EOF;
    bool bSameAsLast;
    int iResult = LexMainKeyword(pLex, pSt, pCur, &bSameAsLast);
    if (iResult != kGoOn)
        return iResult;

    // 2. Blanks; a line end completes a statement without a value.
    if (!SkipBlanks(pCur))
        return PARSE_EOF;
    if (Is(pCur->c, CC_LINEEND))
        return PARSE_OK;

    bool bTranslationTooLong = false;
    if (pCur->c != ':') {
        iResult = LexOption(pSt, pCur, &bTranslationTooLong);
        if (iResult != kGoOn)
            return iResult;
    }
    iResult = LexValue(pLex, pSt, pCur, bSameAsLast);
    if (iResult != kGoOn)
        return iResult;
    return bTranslationTooLong ? PARSE_SKIPPED : PARSE_OK;
}

}  // namespace

int LexStatement(DescriptionLexer* pLex, Statement* pSt)
{
    ResetStatement(pSt, pLex->pEnd);
    LexCursor cur = {pLex->p, pLex->pEnd, 0};
    int iResult = LexFields(pLex, pSt, &cur);
    pLex->p = cur.p;
    return iResult;
}

BOOL InitStatement(Statement* pSt)
{
    memset(pSt, 0, sizeof(*pSt));
    return EnsureValueRoom(pSt, 1023);
}

void FreeStatement(Statement* pSt)
{
    PlatGlobalFree(pSt->pValue);
    pSt->pValue = nullptr;
    pSt->cbValue = 0;
}

namespace {

bool FormAccepts(DWORD dwForm, const Statement* pSt)
{
    switch (dwForm) {
    case FORM_ANY:
        return true;
    case FORM_QUOTED:
        return pSt->iValueKind == VALUE_QUOTED;
    case FORM_QUOTED_OR_UNQUOTED:
        return pSt->iValueKind == VALUE_QUOTED || pSt->iValueKind == VALUE_UNQUOTED;
    case FORM_UNQUOTED:
        return pSt->iValueKind == VALUE_UNQUOTED && pSt->cchValue != 0;
    default:
        return false;
    }
}

struct ParseState {
    Statement st;
    // Seen marks belong to the parse, so parses may run at the same time.
    BYTE abSeen[128];
};

int Dispatch(WorkingDescription* pWd, ParseState* pPs, DescriptionLexer* pLex)
{
    const Statement* pSt = &pPs->st;
    if (pSt->szKeyword[0] == '?')
        return PARSE_OK;

    if (WFeature* pOpen = pWd->pOpenFeature) {
        if (pSt->cchKeyword == pOpen->cchKeyword && memcmp(pSt->szKeyword, pOpen->pKeyword, pSt->cchKeyword) == 0)
            return HandleGenericOption(pWd, pSt);
        if (pSt->cchKeyword == pOpen->cchKeyword + 7 && memcmp(pSt->szKeyword, "Default", 7) == 0 &&
            memcmp(pSt->szKeyword + 7, pOpen->pKeyword, pOpen->cchKeyword) == 0)
            return HandleDefault(pWd, pSt);
    }

    if (!pLex->pTable)
        pLex->pTable = KeywordTable(&pLex->cRows);
    const KeywordEntry* pTable = pLex->pTable;
    DWORD cRows = pLex->cRows;
    DWORD iRow = pSt->iRow;
    if (iRow == ROW_NOT_LOOKED_UP)
        iRow = FindKeywordRow(pSt->szKeyword, pSt->cchKeyword, pSt->dwHash);
    if (iRow >= cRows || !pTable[iRow].pfnHandler)
        return PARSE_OK;
    const KeywordEntry& row = pTable[iRow];

    bool bWantsOption = (row.dwFlags & KWF_OPTION) != 0;
    if (bWantsOption != (pSt->cchOption != 0))
        return PARSE_SKIPPED;
    if (!FormAccepts((row.dwFlags & KWF_FORM_MASK) >> KWF_FORM_SHIFT, pSt))
        return PARSE_SKIPPED;
    if (pPs->abSeen[iRow] && !(row.dwFlags & (KWF_OPTION | KWF_REPEAT)))
        return PARSE_OK;

    int iResult = row.pfnHandler(pWd, pSt);
    if (iResult == PARSE_OK)
        pPs->abSeen[iRow] = 1;
    return iResult;
}

// Constraint statements are half of the statements of many description
// files. A statement that starts with exactly "*UIConstraints:" and has a
// plain value is read and handled here in one step, with the outcome the
// lexer and the dispatcher would give it; anything else (a quoted, empty or
// symbol value, a constraint feature left open, the end of the text) goes the
// general way. False when the statement was not taken.
bool ReadConstraintStatement(DescriptionLexer* pLex, WorkingDescription* pWd, ParseState* pPs, int* piResult)
{
    static const char kStart[] = "*UIConstraints:";
    const size_t cchStart = sizeof(kStart) - 1;
    const BYTE* p = pLex->p;
    const BYTE* const pEnd = pLex->pEnd;
    while (p < pEnd && (*p == '\n' || *p == '\r'))
        ++p;
    if (size_t(pEnd - p) <= cchStart || !SameBytes(p, kStart, cchStart))
        return false;
    if (!pLex->pTable)
        pLex->pTable = KeywordTable(&pLex->cRows);
    if (pLex->iConstraintRow == 0) {
        DWORD iRow = FindKeywordRow(kStart + 1, DWORD(cchStart - 2), KeywordHash(kStart + 1, cchStart - 2));
        bool bUsable = iRow < pLex->cRows && pLex->pTable[iRow].pfnHandler &&
                       (pLex->pTable[iRow].dwFlags & (KWF_IN_PLACE | KWF_REPEAT | KWF_OPTION)) ==
                           (KWF_IN_PLACE | KWF_REPEAT);
        pLex->iConstraintRow = bUsable ? iRow + 1 : ROW_NOT_LOOKED_UP;
    }
    if (pLex->iConstraintRow == ROW_NOT_LOOKED_UP)
        return false;
    if (const WFeature* pOpen = pWd->pOpenFeature)
        if (pOpen->cchKeyword == cchStart - 2 && memcmp(pOpen->pKeyword, kStart + 1, cchStart - 2) == 0)
            return false;  // its options (OpenUI does not open table keywords today)
    const BYTE* pStart = p + cchStart;
    while (pStart < pEnd && (*pStart == ' ' || *pStart == '\t'))
        ++pStart;
    if (pStart == pEnd || *pStart == '"' || *pStart == '^')
        return false;
    const BYTE* q = SkipValueText(pStart, pEnd);
    if (q == pStart || q == pEnd)
        return false;
    const BYTE* pLineEnd = *q != '/' ? q : FindLineEnd(q, pEnd);
    if (!pLineEnd)
        return false;

    Statement* pSt = &pPs->st;
    DWORD iRow = pLex->iConstraintRow - 1;
    memcpy(pSt->szKeyword, kStart + 1, cchStart - 2);
    pSt->szKeyword[cchStart - 2] = 0;
    pSt->cchKeyword = DWORD(cchStart - 2);
    pSt->cchOption = 0;
    pSt->szOption[0] = 0;
    pSt->cchTranslation = 0;
    pSt->szTranslation[0] = 0;
    pSt->pValue[0] = 0;
    pSt->pText = reinterpret_cast<const char*>(pStart);
    pSt->pTextEnd = reinterpret_cast<const char*>(pEnd);
    pSt->cchValue = size_t(q - pStart);
    pSt->iValueKind = VALUE_UNQUOTED;
    pSt->iRow = iRow;
    pLex->p = pLineEnd + 1;
    *piResult = pLex->pTable[iRow].pfnHandler(pWd, pSt);
    if (*piResult == PARSE_OK)
        pPs->abSeen[iRow] = 1;
    return true;
}

void ApplyHeaderDefaults(WorkingDescription* pWd)
{
    PrinterDescription& h = pWd->hdr;
    h.wVersion = BPD_VERSION;
    h.dwLanguageLevel = 1;
    h.dwWaitTimeout = 240;
    h.fxScreenAngle = 45 * FX_ONE;
    h.fxScreenFreq = 60 * FX_ONE;
    h.bDefaultFontSetting = 1;
    h.dwDefaultFlags = DEFFLAG_QUICKPRINTSETUP;
}

}  // namespace

void* ArenaAllocChunk(ParseArena* pArena, size_t cb)
{
    // Chunks are large so that a parse makes few allocations; a large request
    // gets a chunk of its own behind the head so the head keeps its room.
    const size_t kChunk = 64 * 1024 - sizeof(ArenaChunk) - 64;
    if (cb < 8)
        return nullptr;  // wrapped around in the rounding: no such allocation
    ArenaChunk* pHead = pArena->pChunks;
    size_t cbCapacity = cb > kChunk ? cb : kChunk;
    if (cbCapacity > SIZE_MAX - sizeof(ArenaChunk))
        return nullptr;
    ArenaChunk* pChunk = static_cast<ArenaChunk*>(malloc(sizeof(ArenaChunk) + cbCapacity));
    if (!pChunk)
        return nullptr;
    pChunk->cbCapacity = cbCapacity;
    pChunk->pFree = reinterpret_cast<BYTE*>(pChunk + 1) + cb;
    pChunk->cbLeft = cbCapacity - cb;
    if (pHead && cb > kChunk / 4) {
        pChunk->pNext = pHead->pNext;
        pHead->pNext = pChunk;
    } else {
        pChunk->pNext = pHead;
        pArena->pChunks = pChunk;
    }
    return pChunk + 1;
}

void* ArenaAlloc(ParseArena* pArena, size_t cb)
{
    void* p = ArenaAllocRaw(pArena, cb);
    if (p)
        memset(p, 0, cb);
    return p;
}

char* ArenaStrDup(ParseArena* pArena, const char* psz, size_t cch)
{
    char* p = static_cast<char*>(ArenaAllocRaw(pArena, cch + 1));
    if (p) {
        memcpy(p, psz, cch);
        p[cch] = 0;
    }
    return p;
}

void ArenaFree(ParseArena* pArena)
{
    ArenaChunk* p = pArena->pChunks;
    while (p) {
        ArenaChunk* pNext = p->pNext;
        free(p);
        p = pNext;
    }
    pArena->pChunks = nullptr;
}

void FreeWorkingDescription(WorkingDescription* pWd)
{
    if (!pWd)
        return;
    // The working description lives in its own arena.
    PlatFileView source = pWd->source;
    ParseArena arena = pWd->arena;
    ArenaFree(&arena);
    if (source.pData)
        PlatUnmapFile(&source);
}

namespace {

void SetFailure(DescriptionFailure* pFailure, DWORD dwKind)
{
    if (pFailure) {
        *pFailure = DescriptionFailure{};
        pFailure->dwKind = dwKind;
    }
}

// Parses text that stays valid until the result is freed. Null on failure.
WorkingDescription* ParseText(const BYTE* pData, size_t cbData, const char16_t* pszPath, ParseArena arena,
                              DescriptionFailure* pFailure)
{
    SetFailure(pFailure, DESCFAIL_MEMORY);
    WorkingDescription* pWd = static_cast<WorkingDescription*>(ArenaAlloc(&arena, sizeof(WorkingDescription)));
    if (!pWd) {
        ArenaFree(&arena);
        return nullptr;
    }
    size_t cchPath = 0;
    while (pszPath && pszPath[cchPath])
        ++cchPath;
    char16_t* pPath = static_cast<char16_t*>(ArenaAlloc(&arena, (cchPath + 1) * sizeof(char16_t)));
    if (!pPath) {
        ArenaFree(&arena);
        return nullptr;
    }
    if (cchPath)
        memcpy(pPath, pszPath, cchPath * sizeof(char16_t));
    pWd->arena = arena;
    pWd->pFileName = pPath;
    ApplyHeaderDefaults(pWd);

    ParseState* pPs = static_cast<ParseState*>(PlatGlobalAlloc(sizeof(ParseState)));
    if (!pPs || !InitStatement(&pPs->st)) {
        if (pPs)
            PlatGlobalFree(pPs);
        FreeWorkingDescription(pWd);
        return nullptr;
    }

    DescriptionLexer lex = {};
    lex.p = pData;
    lex.pEnd = pData + cbData;
    lex.pWd = pWd;
    int iResult;
    // Statements read whole, known to the table or not: random bytes, a run
    // of NULs or a lone '*' hold none and are no description at all.
    bool bStatementSeen = false;
    do {
        if (ReadConstraintStatement(&lex, pWd, pPs, &iResult)) {
            bStatementSeen = true;
            continue;
        }
        iResult = LexStatement(&lex, &pPs->st);
        if (iResult == PARSE_OK) {
            bStatementSeen = true;
            iResult = Dispatch(pWd, pPs, &lex);
        }
    } while (iResult == PARSE_OK || iResult == PARSE_SKIPPED);

    FreeStatement(&pPs->st);
    PlatGlobalFree(pPs);
    if (iResult != PARSE_EOF || !bStatementSeen) {
        SetFailure(pFailure, iResult != PARSE_EOF ? DESCFAIL_STATEMENT : DESCFAIL_NO_STATEMENT);
        FreeWorkingDescription(pWd);
        return nullptr;
    }
    SetFailure(pFailure, DESCFAIL_NONE);
    // A parse that reaches the end of the file has read every byte once.
    pWd->hdr.wChecksum = DescriptionCrc(pData, cbData);
    return pWd;
}

}  // namespace

WorkingDescription* ParseDescriptionMemory(const BYTE* pData, size_t cbData, const char16_t* pszPath,
                                           DescriptionFailure* pFailure)
{
    // The caller's text may go before the working description does.
    ParseArena arena = {nullptr};
    BYTE* pCopy = static_cast<BYTE*>(ArenaAllocRaw(&arena, cbData));
    if (!pCopy) {
        ArenaFree(&arena);
        SetFailure(pFailure, DESCFAIL_MEMORY);
        return nullptr;
    }
    if (cbData)
        memcpy(pCopy, pData, cbData);
    return ParseText(pCopy, cbData, pszPath, arena, pFailure);
}

WorkingDescription* ParseDescriptionFile(const char16_t* pszPath, DescriptionFailure* pFailure)
{
    SetFailure(pFailure, DESCFAIL_UNREADABLE);
    PlatFileView view;
    if (!PlatMapFile(pszPath, &view))
        return nullptr;
    // An empty file cannot be mapped: it is no description, not an empty one
    // (a driver without papers or trays, and a cache rewritten at every load).
    if (view.cbData == 0) {
        PlatUnmapFile(&view);
        return nullptr;
    }
    WorkingDescription* pWd = ParseText(view.pData, view.cbData, pszPath, ParseArena{nullptr}, pFailure);
    if (!pWd) {
        PlatUnmapFile(&view);
        return nullptr;
    }
    pWd->source = view;
    return pWd;
}

// The working description: what the keyword handlers build while one
// description file is read, before it is compacted into the cacheable block.
// Internal to ppd/; everything here lives in the parse arena and dies with it.
#pragma once

#include "ppd/description.h"
#include "ppd/scan.h"

// Parse result codes shared by the lexer, the dispatcher and the handlers.
enum : int {
    PARSE_OK = 0,       // statement done
    PARSE_EOF = 1,      // end of file
    PARSE_SKIPPED = 3,  // statement malformed or not applicable; parsing goes on
    PARSE_FAILED = 4,   // out of memory or an over-long keyword; the parse fails
};

#define KEYWORD_CAPACITY 40       // main and option keywords
#define TRANSLATION_CAPACITY 255  // translation strings

// Parse-time allocator: large chunks, freed in one sweep.
struct ArenaChunk {
    size_t cbCapacity;
    size_t cbLeft;
    BYTE* pFree;
    ArenaChunk* pNext;
};
struct ParseArena {
    ArenaChunk* pChunks;  // newest first
};

// Zeroed memory from the arena; null when out of memory.
void* ArenaAlloc(ParseArena* pArena, size_t cb);
void* ArenaAllocChunk(ParseArena* pArena, size_t cb);  // a new chunk: the head has no room
// Not zeroed; sizes are rounded up to 8, so every allocation has 8 readable bytes.
inline void* ArenaAllocRaw(ParseArena* pArena, size_t cb)
{
    cb = cb ? (cb + 7) & ~size_t(7) : 8;
    ArenaChunk* pHead = pArena->pChunks;
    if (cb >= 8 && pHead && pHead->cbLeft >= cb) {
        BYTE* p = pHead->pFree;
        pHead->pFree += cb;
        pHead->cbLeft -= cb;
        return p;
    }
    return ArenaAllocChunk(pArena, cb);
}
char* ArenaStrDup(ParseArena* pArena, const char* psz, size_t cch);
void ArenaFree(ParseArena* pArena);

// One option of any feature kind; compaction writes the fields the feature's
// option record size has room for.
struct WOption {
    WOption* pNext;
    const char* pKeyword;
    DWORD cchKeyword;
    const char* pTranslation;
    const char* pInvocation;
    // PageSize / Paper
    const char* pInvocationL;
    const char* pPageRegion;
    FixedPoint fxWidth;
    FixedPoint fxHeight;
    FixedPoint imageableArea[6];
    FixedPoint imageableAreaL[6];
    // InputSlot
    DWORD bRequiresPageRegion;
    // VMOption
    DWORD dwVM;
    // Resolution
    const char* pJclResolution;
    const char* pSetResolution;
    FixedPoint fxScreenAngle;
    FixedPoint fxScreenFreq;
};

struct WFeature {
    WFeature* pNext;
    const char* pKeyword;
    DWORD cchKeyword;
    const char* pTranslation;
    const char* pDefault;  // default option keyword
    DWORD cbOption;
    WORD wPredefined;
    WORD wFlags;
    WORD wUiType;
    WORD wIndex;
    DWORD bInstallable;
    WOption* pOptions;
    WOption* pLastOption;
    WOption* pCursor;  // option found or made last
    DWORD cOptions;
    DWORD iPos;  // position in the block's feature list, set at compaction
};

struct WFont {
    WFont* pNext;
    const char* pName;
    DWORD cchName;
    const char* pValue;
    WORD wFontNumber;
};

// A name that order dependencies and constraints refer to, resolved through
// the name index at compaction. p null: no name.
struct NameRef {
    const char* p;  // not terminated
    DWORD cch;
    DWORD dwHash;     // NameHashFrom(qwHead, qwTail, cch)
    uint64_t qwHead;  // NameHead(p, cch)
    uint64_t qwTail;  // NameTail(p, cch)
};
// The name of cch bytes at p; b8 when eight bytes from p may be read.
inline NameRef NameOf(const char* p, size_t cch, bool b8)
{
    NameRef n;
    n.p = p;
    n.cch = DWORD(cch);
    n.qwHead = b8 ? NameHead8(p, cch) : NameHead(p, cch);
    n.qwTail = NameTail(p, cch);
    n.dwHash = NameHashFrom(n.qwHead, n.qwTail, cch);
    return n;
}

struct WOrderDep {
    WOrderDep* pNext;
    FixedPoint fxOrder;
    WORD wSection;
    NameRef feature;
    NameRef option;  // none: the whole feature
};

struct WConstraint {
    WConstraint* pNext;
    NameRef feature1;
    NameRef option1;  // none: any option
    NameRef feature2;
    NameRef option2;
};

// Features by keyword and options by feature and keyword, for the handlers
// and for resolving the names of constraints and order dependencies.
struct WNameSlot {
    const void* pOwner;  // null for features, else the option's feature
    const char* pKeyword;  // null: empty slot
    DWORD cchKeyword;
    DWORD dwHash;     // as in NameRef
    uint64_t qwHead;
    uint64_t qwTail;
    void* pItem;
    DWORD iPos;  // the item's position (features: set at compaction)
};
struct WNameIndex {
    WNameSlot* aSlots;
    size_t mask;
    size_t cUsed;
};

struct WorkingDescription {
    PrinterDescription hdr;  // the number fields; references are filled at compaction
    const char16_t* pFileName;
    const char* pNickName;
    const char* pPassword;
    const char* pExitServer;
    const char* pCustomPageSizeCode;
    const char* pJclBegin;
    const char* pJclToPs;
    const char* pJclEnd;
    const char* pSleepMode;
    const char* pDefaultLanguage;

    WFeature* pFeatures;
    WFeature* pLastFeature;
    DWORD cFeatures;
    WFeature* apPredefined[PREDEF_COUNT];
    WFont* pFonts;
    WFont* pLastFont;
    DWORD cFonts;
    WOrderDep* pOrderDeps;
    WOrderDep* pLastOrderDep;
    DWORD cOrderDeps;
    WConstraint* pConstraints;
    WConstraint* pLastConstraint;
    DWORD cConstraints;

    WNameIndex names;
    ParseArena arena;
    // The file view of the description text, kept open because constraint
    // names point into the text (text given in memory is copied into the arena).
    PlatFileView source;
    WFeature* pOpenFeature;  // generic feature between OpenUI and CloseUI
    BOOL bInInstallable;     // inside the "InstallableOptions" group
};

// One statement of the description file, refilled by the lexer.
enum : int { VALUE_NONE = 0, VALUE_QUOTED = 2, VALUE_SYMBOL = 3, VALUE_UNQUOTED = 4 };

struct Statement {
    char szKeyword[KEYWORD_CAPACITY + 1];
    DWORD cchKeyword;
    DWORD dwHash;
    char szOption[KEYWORD_CAPACITY + 1];
    DWORD cchOption;
    char szTranslation[TRANSLATION_CAPACITY + 1];
    DWORD cchTranslation;
    char* pValue;  // terminated; empty for rows that read the text in place
    const char* pText;  // the value where it stands in the description text
    const char* pTextEnd;  // the end of the description text (readable up to here)
    size_t cchValue;
    size_t cbValue;  // buffer capacity
    int iValueKind;
    DWORD iRow;  // keyword table row found while lexing, or ROW_NOT_LOOKED_UP
};
#define ROW_NOT_LOOKED_UP 0xFFFFFFFFu

// The lexer over description text: reads one statement and returns a result code.
struct DescriptionLexer {
    const BYTE* p;
    const BYTE* pEnd;
    const WorkingDescription* pWd;  // null: every value is collected
    // The last keyword looked up in the table and its row: runs of one
    // keyword (constraints, fonts) skip the scan and the lookup.
    char szLast[KEYWORD_CAPACITY + 1];
    DWORD cchLast;  // 0: none
    DWORD dwHashLast;
    DWORD iRowLast;
    const struct KeywordEntry* pTable;  // this build's table, fetched on first use
    DWORD cRows;
    DWORD iConstraintRow;  // the constraint row + 1; 0 not looked up, ROW_NOT_LOOKED_UP unusable
};
BOOL InitStatement(Statement* pSt);  // FALSE when out of memory
void FreeStatement(Statement* pSt);
int LexStatement(DescriptionLexer* pLex, Statement* pSt);

// Keyword table rows.
typedef int (*KeywordHandler)(WorkingDescription* pWd, const Statement* pSt);
struct KeywordEntry {
    const char* pszKeyword;
    KeywordHandler pfnHandler;
    DWORD dwFlags;
};

#define KWF_PREDEF_MASK 0x0000FFFFu
#define KWF_FORM_SHIFT 16
#define KWF_FORM_MASK 0x00070000u
#define KWF_OPTION 0x00080000u
#define KWF_REPEAT 0x00100000u
#define KWF_IN_PLACE 0x00200000u  // the handler reads the value in the text (pText, cchValue)

enum : DWORD { FORM_ANY = 0, FORM_QUOTED = 1, FORM_QUOTED_OR_UNQUOTED = 2, FORM_UNQUOTED = 4 };

// The table of this build (100 rows; 99 in builds without "NoBanding").
const KeywordEntry* KeywordTable(DWORD* pcRows);
// Row number of a keyword, or the row count when absent. Builds the index
// on first use (thread-safe).
DWORD FindKeywordRow(const char* pszKeyword, DWORD cchKeyword, DWORD dwHash);
constexpr DWORD KeywordHash(const char* psz, size_t cch)
{
    DWORD h = 0;
    for (size_t i = 0; i < cch; ++i)
        h = (h << 1) ^ BYTE(psz[i]);
    return h;
}

// Handlers the dispatcher calls for the open generic feature.
int HandleGenericOption(WorkingDescription* pWd, const Statement* pSt);
int HandleDefault(WorkingDescription* pWd, const Statement* pSt);

// Predefined features: keyword, option record size, default UI type.
struct PredefinedFeatureRow {
    const char* pszKeyword;
    DWORD cbOption;
    WORD wUiType;
};
extern const PredefinedFeatureRow g_aPredefinedFeatures[PREDEF_COUNT];
// Index of a predefined feature keyword, or PREDEF_GENERIC.
WORD PredefinedIndexOf(const char* pszKeyword, size_t cch);

// Resident fonts: number 1-80 of a font name, 0 when not resident.
WORD ResidentFontNumber(const char* pszName);
const char* ResidentFontName(WORD wNumber);
#define RESIDENT_FONT_COUNT 80

// Shared value parsers (return PARSE_OK or PARSE_SKIPPED).
int ParseInteger(const char** ppsz, DWORD* pdwValue);
int ParseFixed(const char** ppsz, FixedPoint* pfx);
int ParseBoolean(const char* psz, DWORD* pdwValue);
struct NameValue {
    const char* pszName;
    WORD wValue;
};
BOOL ParseName(const char* psz, const NameValue* pTable, size_t cRows, WORD* pwValue);
// Skips blanks and copies the next non-blank run (at most cbToken - 1 kept,
// the rest skipped). Returns the length kept; 0 at the end of the text.
size_t ParseToken(const char** ppsz, char* pszToken, size_t cbToken);
// Stores an arena copy into *ppField unless it is already set (first wins).
// bHex decodes <..> groups of hex digit pairs.
int StoreString(WorkingDescription* pWd, const char** ppField, const char* psz, size_t cch, BOOL bHex);
// True when psz begins with pszWord followed by the end of text or a blank.
BOOL MatchWord(const char* psz, const char* pszWord);

WFeature* FindOrCreateFeature(WorkingDescription* pWd, WORD wIndex, const char* pszKeyword, size_t cch);
// The slot of the feature or option named so (an option: pOwner is its
// feature), or null.
inline WNameSlot* FindNamedSlot(const WorkingDescription* pWd, const void* pOwner, const NameRef& name);
inline void* FindNamed(const WorkingDescription* pWd, const void* pOwner, const NameRef& name)
{
    WNameSlot* pSlot = FindNamedSlot(pWd, pOwner, name);
    return pSlot ? pSlot->pItem : nullptr;
}
// Null when out of memory (or the statement has no option keyword).
WOption* FindOrCreateOption(WorkingDescription* pWd, const Statement* pSt, WORD wIndex);
WOption* FindOrCreateOptionOf(WorkingDescription* pWd, WFeature* pFeature, const Statement* pSt);
// Stores the statement's translation (hex groups decoded) when the feature has none.
int StoreFeatureTranslation(WorkingDescription* pWd, WFeature* pFeature, const Statement* pSt);

// Parses description text (pszPath is recorded as the description's file
// name). Null on failure. The caller compacts and then frees the result.
// The text is copied; a file's view is kept until the result is freed.
// Text in which no statement is recognised fails. pFailure (may be null)
// says why a parse failed.
WorkingDescription* ParseDescriptionMemory(const BYTE* pData, size_t cbData, const char16_t* pszPath,
                                           DescriptionFailure* pFailure = nullptr);
WorkingDescription* ParseDescriptionFile(const char16_t* pszPath, DescriptionFailure* pFailure = nullptr);
void FreeWorkingDescription(WorkingDescription* pWd);

// CRC-16/XMODEM of the description text.
WORD DescriptionCrc(const BYTE* pData, size_t cbData);
WORD DescriptionCrcTables(const BYTE* pData, size_t cbData);  // the table form alone

// Compacts into a global block (references as offsets, apPredefined clear,
// as the cache file holds it). Null on failure. Does not free pWd.
PrinterDescription* CompactDescription(WorkingDescription* pWd, DescriptionFailure* pFailure = nullptr);
// Fills apPredefined from the feature list of a checked block.
void LinkPredefined(PrinterDescription* pDesc);

// Checks a cache image already in a global block of its own (ppd/validate.cpp)
// and makes it the description in place; the block is freed when it is not sound.
PrinterDescription* DescriptionFromOwnedCacheBlock(BYTE* pBlock, size_t cbBlock);

// ---- Name index lookups (inline: constraints resolve thousands of names) ----

inline size_t NameSlotOf(const WNameIndex& idx, const void* pOwner, DWORD dwHash)
{
    uint32_t h = dwHash ^ (uint32_t(uintptr_t(pOwner) >> 4) * 0x9E3779B1u);
    h ^= h >> 15;
    return size_t(h) & idx.mask;
}

inline WNameSlot* FindNamedSlot(const WorkingDescription* pWd, const void* pOwner, const NameRef& name)
{
    const WNameIndex& idx = pWd->names;
    if (!idx.aSlots)
        return nullptr;
    for (size_t i = NameSlotOf(idx, pOwner, name.dwHash);; i = (i + 1) & idx.mask) {
        WNameSlot& s = idx.aSlots[i];
        if (!s.pKeyword)
            return nullptr;
        if (s.dwHash == name.dwHash && s.qwHead == name.qwHead && s.qwTail == name.qwTail && s.pOwner == pOwner &&
            s.cchKeyword == name.cch && SameMiddle(s.pKeyword, name.p, name.cch))
            return &s;
    }
}

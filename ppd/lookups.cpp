// Read-only queries over a compact description. A block is checked when it is
// made or loaded, so list walks end and every reference lands inside it.
#include "ppd/lookups.h"

#include <cstring>

namespace {

// The list walks below stop when this returns null.
const BpdListItem* Item(const PrinterDescription* pDesc, BpdRef ref)
{
    return BpdAt<BpdListItem>(pDesc, ref);
}

// Lengths are compared first, so memcmp runs only on equal lengths and never reads past either
// keyword, and a keyword that is only a prefix of psz does not match.
bool KeywordIs(const PrinterDescription* pDesc, const BpdListItem* pItem, const char* psz, size_t cch)
{
    return pItem->cchKeyword == cch && memcmp(BpdStr(pDesc, pItem->pKeyword), psz, cch) == 0;
}

DWORD DocCount(const PrinterDescription* pDesc)
{
    return pDesc->wDocFeatureCount;
}

// Selections live in fixed arrays of this many bytes.
DWORD SelectionCount(DWORD c)
{
    // Clamps a feature count to MAX_SELECTIONS; for example, 70 installable features give 64, so
    // the loops below never index past a selection array.
    return c < MAX_SELECTIONS ? c : MAX_SELECTIONS;
}

// A found conflict: the blocking feature's position in the full feature list, its selected option,
// and the selection array it came from.
struct Conflict {
    int iFeature;  // position
    int iOption;
    DWORD dwKind;  // CONFLICT_INSTALLABLE or CONFLICT_DOCUMENT; 0 for none
};

DWORD PackConflict(const Conflict& c)
{
    // A dwKind of 0 packs to 0 whatever the other fields hold, so 0 always means no conflict.
    if (!c.dwKind)
        return 0;
    // Only the low 8 bits of the option and the position survive; for example, document feature 5
    // with option 3 packs to 0x20503.
    return DWORD(c.iOption & 0xFF) | (DWORD(c.iFeature & 0xFF) << 8) | c.dwKind;
}

// A document selection against the installed options only.
Conflict FindInstalledConflict(const PrinterDescription* pDesc, const BYTE* pInstallable, int iFeature, int iOption)
{
    // Here iFeature is already a full-list position; installable feature k sits at position cDoc +
    // k, and the first constraint found wins.
    int cDoc = int(DocCount(pDesc));
    int cInst = int(SelectionCount(pDesc->wPrinterFeatureCount));
    for (int k = 0; k < cInst; ++k)
        if (IsConstrained(pDesc, cDoc + k, pInstallable[k], iFeature, iOption))
            return Conflict{cDoc + k, pInstallable[k], CONFLICT_INSTALLABLE};
    return Conflict{0, 0, 0};
}

Conflict FindConflict(const PrinterDescription* pDesc, const BYTE* pInstallable, const BYTE* pDocument,
                      int iFeature, int iOption)
{
    Conflict none = {0, 0, 0};
    int cDoc = int(DocCount(pDesc));
    int cInst = int(SelectionCount(pDesc->wPrinterFeatureCount));
    // Without document selections, iFeature is an installable index: the feature itself is
    // skipped, and both sides are mapped to full-list positions, so with 10 document features
    // installable 2 is checked as position 12.
    if (!pDocument) {
        for (int k = 0; k < cInst; ++k) {
            if (k == iFeature)
                continue;
            if (IsConstrained(pDesc, cDoc + k, pInstallable[k], cDoc + iFeature, iOption))
                return Conflict{cDoc + k, pInstallable[k], CONFLICT_INSTALLABLE};
        }
        return none;
    }
    // A document feature with no option selected cannot conflict.
    if (iOption == OPTION_NONE)
        return none;
    int cSel = int(SelectionCount(DWORD(cDoc)));
    for (int i = 0; i < cSel; ++i) {
        // Unselected document features are skipped; document conflicts are reported before
        // installed ones, because the installed check runs only after this loop.
        if (i == iFeature || pDocument[i] == OPTION_NONE)
            continue;
        if (IsConstrained(pDesc, i, pDocument[i], iFeature, iOption))
            return Conflict{i, pDocument[i], CONFLICT_DOCUMENT};
    }
    return FindInstalledConflict(pDesc, pInstallable, iFeature, iOption);
}

}  // namespace

// Counts by walking the whole chain, one step per item.
DWORD CountItems(const PrinterDescription* pDesc, BpdRef refFirst)
{
    DWORD n = 0;
    for (const BpdListItem* p = Item(pDesc, refFirst); p; p = Item(pDesc, p->pNext))
        ++n;
    return n;
}

// n counts from 0: an n of 0 gives the head, and an n past the end gives null.
const BpdListItem* NthItem(const PrinterDescription* pDesc, BpdRef refFirst, DWORD n)
{
    const BpdListItem* p = Item(pDesc, refFirst);
    for (; p && n; --n)
        p = Item(pDesc, p->pNext);
    return p;
}

const BpdListItem* FindByKeyword(const PrinterDescription* pDesc, BpdRef refFirst, const char* pszKeyword)
{
    int iPos;
    return FindByKeywordPos(pDesc, refFirst, pszKeyword, &iPos);
}

const BpdListItem* FindByKeywordPos(const PrinterDescription* pDesc, BpdRef refFirst, const char* pszKeyword,
                                    int* pPos)
{
    *pPos = -1;
    // *pPos is set to -1 before any check, so a null keyword or a miss leaves -1; pPos itself must
    // not be null.
    if (!pszKeyword)
        return nullptr;
    size_t cch = strlen(pszKeyword);
    int i = 0;
    // i advances together with p, so it holds the 0-based position of the match.
    for (const BpdListItem* p = Item(pDesc, refFirst); p; p = Item(pDesc, p->pNext), ++i)
        if (KeywordIs(pDesc, p, pszKeyword, cch)) {
            *pPos = i;
            return p;
        }
    return nullptr;
}

// pfn sees each item in list order with pData passed through unchanged; the walk stops at the
// first TRUE.
const BpdListItem* FindFirst(const PrinterDescription* pDesc, BpdRef refFirst, ItemPredicate pfn, const void* pData)
{
    for (const BpdListItem* p = Item(pDesc, refFirst); p; p = Item(pDesc, p->pNext))
        if (pfn(pDesc, p, pData))
            return p;
    return nullptr;
}

DWORD OptionCount(const PrinterDescription* pDesc, const UiFeature* pFeature)
{
    return pFeature ? CountItems(pDesc, pFeature->pOptions) : 0;
}

const UiOption* FeatureOptions(const PrinterDescription* pDesc, const UiFeature* pFeature)
{
    return pFeature ? BpdOption(pDesc, pFeature->pOptions) : nullptr;
}

const UiFeature* FeatureAt(const PrinterDescription* pDesc, int iPos)
{
    // Negative positions are refused before the DWORD conversion, which would turn -1 into a huge
    // count.
    if (iPos < 0)
        return nullptr;
    return reinterpret_cast<const UiFeature*>(NthItem(pDesc, pDesc->pFeatures, DWORD(iPos)));
}

const UiOption* OptionAt(const PrinterDescription* pDesc, const UiFeature* pFeature, int iPos)
{
    // A null feature or a negative position gives null.
    if (!pFeature || iPos < 0)
        return nullptr;
    return reinterpret_cast<const UiOption*>(NthItem(pDesc, pFeature->pOptions, DWORD(iPos)));
}

const UiOption* FindOptionByName(const PrinterDescription* pDesc, const UiOption* pFirst, const char* pszName,
                                 int* pPos)
{
    if (pPos)
        *pPos = -1;
    if (!pszName)
        return nullptr;
    int i = 0;
    // A null pFirst returns null with *pPos still -1.
    for (const UiOption* p = pFirst; p; p = BpdOption(pDesc, p->pNext), ++i) {
        // The translation takes the keyword's place, so an option that has a translation is not
        // found by its keyword.
        const char* pszText = p->pTranslation ? BpdStr(pDesc, p->pTranslation) : BpdStr(pDesc, p->pKeyword);
        if (strcmp(pszText, pszName) == 0) {
            if (pPos)
                *pPos = i;
            return p;
        }
    }
    return nullptr;
}

BOOL ParseLeadingInt(const char* psz, long* pValue)
{
    if (!psz)
        return FALSE;
    // A leading '-' must be followed directly by a digit: "-12abc" gives -12 and TRUE, while "-x"
    // and "+5" give FALSE and leave *pValue unchanged.
    bool bNegative = *psz == '-';
    if (bNegative)
        ++psz;
    if (*psz < '0' || *psz > '9')
        return FALSE;
    int64_t v = 0;
    for (; *psz >= '0' && *psz <= '9'; ++psz)
        if (v <= 0x7FFFFFFF)
            v = v * 10 + (*psz - '0');
    if (v > 0x7FFFFFFF)
        v = 0x7FFFFFFF;  // saturates rather than wraps
    *pValue = long(bNegative ? -v : v);
    return TRUE;
}

DWORD GetDefaultResolution(const PrinterDescription* pDesc)
{
    const UiFeature* pF = PredefinedFeature(pDesc, PREDEF_RESOLUTION);
    return pF ? pF->uDefault : 300;
}

const ResolutionOption* FindResolutionOption(const PrinterDescription* pDesc, DWORD dwDpi)
{
    const UiFeature* pF = PredefinedFeature(pDesc, PREDEF_RESOLUTION);
    for (const UiOption* p = FeatureOptions(pDesc, pF); p; p = BpdOption(pDesc, p->pNext)) {
        long l;
        // The keyword's leading number is compared with dwDpi, so "600dpi" matches 600; keywords
        // with no leading digits or with a negative number never match.
        if (ParseLeadingInt(BpdStr(pDesc, p->pKeyword), &l) && l >= 0 && DWORD(l) == dwDpi)
            return reinterpret_cast<const ResolutionOption*>(p);
    }
    return nullptr;
}

const char* GetBooleanOptionCode(const PrinterDescription* pDesc, const UiFeature* pFeature, BOOL bOn)
{
    if (!pFeature)
        return nullptr;
    // Only options whose keyword is exactly "True" or "False" are found.
    const BpdListItem* p = FindByKeyword(pDesc, pFeature->pOptions, bOn ? "True" : "False");
    return p ? BpdStr(pDesc, reinterpret_cast<const UiOption*>(p)->pInvocation) : nullptr;
}

const char* GetDuplexOptionCode(const PrinterDescription* pDesc, const char* pszOption)
{
    const UiFeature* pF = PredefinedFeature(pDesc, PREDEF_DUPLEX);
    if (!pF)
        return nullptr;
    // A null pszOption gives null through FindByKeyword.
    const BpdListItem* p = FindByKeyword(pDesc, pF->pOptions, pszOption);
    return p ? BpdStr(pDesc, reinterpret_cast<const UiOption*>(p)->pInvocation) : nullptr;
}

const char* DuplexOptionName(int iDuplex)
{
    if (iDuplex == 3)
        return "DuplexTumble";
    if (iDuplex == 2)
        return "DuplexNoTumble";
    return "None";
}

BOOL GetFeatureOption(const PrinterDescription* pDesc, int iFeature, int iOption, const UiFeature** ppFeature,
                      const UiOption** ppOption)
{
    const UiFeature* pF = nullptr;
    const UiOption* pO = nullptr;
    // A feature of -1 or an option of OPTION_NONE selects nothing; when the option is not found
    // the feature is cleared too, so the two outputs are both null or both set.
    if (iFeature != -1 && iOption != OPTION_NONE) {
        pF = FeatureAt(pDesc, iFeature);
        pO = OptionAt(pDesc, pF, iOption);
        if (!pO)
            pF = nullptr;
    }
    if (ppFeature)
        *ppFeature = pF;
    if (ppOption)
        *ppOption = pO;
    return pO != nullptr;
}

BOOL IsOptionOff(const PrinterDescription* pDesc, int iFeature, int iOption)
{
    const UiOption* pO;
    // An option that cannot be resolved counts as not off.
    if (!GetFeatureOption(pDesc, iFeature, iOption, nullptr, &pO))
        return FALSE;
    const char* psz = BpdStr(pDesc, pO->pKeyword);
    // Off means the keyword is exactly "None" or "False".
    return strcmp(psz, "None") == 0 || strcmp(psz, "False") == 0;
}

BOOL IsConstrained(const PrinterDescription* pDesc, int f1, int o1, int f2, int o2)
{
    // Without a constraint array nothing is constrained.
    const BpdArrayHead* pHead = BpdAt<BpdArrayHead>(pDesc, pDesc->pConstraints);
    if (!pHead)
        return FALSE;
    // The entries follow the array head directly.
    const ConstraintEntry* pEntry = reinterpret_cast<const ConstraintEntry*>(pHead + 1);
    for (WORD i = 0; i < pHead->wCount; ++i, ++pEntry) {
        // Entries are directional: one applies only when its first feature is f1 and its second is
        // f2, and entries with -1 as the first feature are skipped.
        if (pEntry->sFeature1 == -1 || pEntry->sFeature1 != f1 || pEntry->sFeature2 != f2)
            continue;
        // OPTION_NONE in an entry stands for any option of that feature that is not off, that is,
        // any selection whose keyword is neither "None" nor "False".
        bool bFirst = pEntry->sOption1 == o1 || (pEntry->sOption1 == OPTION_NONE && !IsOptionOff(pDesc, f1, o1));
        if (!bFirst)
            continue;
        bool bSecond = pEntry->sOption2 == o2 || (pEntry->sOption2 == OPTION_NONE && !IsOptionOff(pDesc, f2, o2));
        if (bSecond)
            return TRUE;
    }
    return FALSE;
}

DWORD CheckConstraints(const PrinterDescription* pDesc, const BYTE* pInstallable, const BYTE* pDocument, int iFeature,
                       int iOption)
{
    // Without installable selections there is nothing to check.
    if (!pInstallable)
        return 0;
    return PackConflict(FindConflict(pDesc, pInstallable, pDocument, iFeature, iOption));
}

DWORD CheckInstalledConstraints(const PrinterDescription* pDesc, const BYTE* pInstallable, int iFeature, int iOption)
{
    if (!pInstallable || iOption == OPTION_NONE)
        return 0;
    return PackConflict(FindInstalledConflict(pDesc, pInstallable, iFeature, iOption));
}

DWORD ResolveInstallableDefaults(const PrinterDescription* pDesc, BYTE* pOut)
{
    DWORD cDoc = DocCount(pDesc);
    DWORD cInst = SelectionCount(pDesc->wPrinterFeatureCount);
    // First pass: each installable feature's default, truncated to a byte, becomes its starting
    // selection; at most 64 entries are written.
    const UiFeature* pF = FeatureAt(pDesc, int(cDoc));
    for (DWORD k = 0; k < cInst && pF; ++k, pF = BpdFeature(pDesc, pF->pNext))
        pOut[k] = BYTE(pF->uDefault);

    pF = FeatureAt(pDesc, int(cDoc));
    // Second pass: each selection is checked against the others as they stand at that moment, so
    // an earlier move can change later checks.
    for (DWORD k = 0; k < cInst && pF; ++k, pF = BpdFeature(pDesc, pF->pNext)) {
        Conflict c = FindConflict(pDesc, pOut, nullptr, int(k), pOut[k]);
        if (!c.dwKind)
            continue;
        // The first option of this feature that conflicts with nothing.
        DWORD cOptions = OptionCount(pDesc, pF);
        bool bMoved = false;
        // j stays below OPTION_NONE, so a stored selection never takes that value.
        for (DWORD j = 0; j < cOptions && j < OPTION_NONE; ++j)
            if (!FindConflict(pDesc, pOut, nullptr, int(k), int(j)).dwKind) {
                pOut[k] = BYTE(j);
                bMoved = true;
                break;
            }
        if (bMoved)
            continue;
        // None is free: move the feature it conflicts with instead.
        int iOther = c.iFeature - int(cDoc);
        // c.iFeature is a full-list position, and the other selection is written only when that
        // feature is installable; with 10 document features, a conflict at position 12 moves
        // installable 2.
        const UiFeature* pOther = FeatureAt(pDesc, c.iFeature);
        DWORD cOther = OptionCount(pDesc, pOther);
        for (DWORD j = 0; j < cOther && j < OPTION_NONE; ++j)
            if (!IsConstrained(pDesc, c.iFeature, int(j), int(cDoc + k), pOut[k])) {
                if (iOther >= 0 && DWORD(iOther) < cInst)
                    pOut[iOther] = BYTE(j);
                break;
            }
    }
    // Returns the full installable count, which may exceed the 64 entries written.
    return pDesc->wPrinterFeatureCount;
}

BOOL FindPaperForForm(const PrinterDescription* pDesc, const char16_t* pszFormName, BOOL bUserKind, int* pPos)
{
    if (pPos)
        *pPos = -1;
    // A user form asked without pPos is refused before the name is read.
    if (bUserKind && !pPos)
        return FALSE;
    if (!pszFormName)
        return FALSE;
    int cch = 0;
    // At most 31 UTF-16 units are converted, so the name fits szName with its terminator; longer
    // names are cut and then compared in that shortened form.
    while (pszFormName[cch] && cch < 31)
        ++cch;
    char szName[32];
    int n = PlatWideToAnsi(szName, 31, pszFormName, cch);
    // A negative conversion result leaves an empty name.
    szName[n < 0 ? 0 : n] = 0;
    int iPos = -1;
    // A missing PageSize feature gives null options and therefore no match.
    const UiOption* pOpt =
        FindOptionByName(pDesc, FeatureOptions(pDesc, PredefinedFeature(pDesc, PREDEF_PAGESIZE)), szName, &iPos);
    if (pPos)
        *pPos = iPos;
    return pOpt != nullptr;
}

void NewlinesToSpaces(char16_t* psz)
{
    // Replaces characters in place; a null string is allowed.
    for (; psz && *psz; ++psz)
        if (*psz == u'\n')
            *psz = u' ';
}

// The working description's features and options, and the predefined features.
#include <cstring>

#include "ppd/scan.h"
#include "ppd/working.h"

// One row per predefined feature, giving its keyword, the size of its option record and its UI
// type; FindOrCreateFeature reads row wIndex, so the order must follow the PREDEF_ values.
const PredefinedFeatureRow g_aPredefinedFeatures[PREDEF_COUNT] = {
    {"PageSize", sizeof(PageSizeOption), UITYPE_PICKONE},
    {"InputSlot", sizeof(InputSlotOption), UITYPE_PICKONE},
    {"ManualFeed", sizeof(UiOption), UITYPE_BOOLEAN},
    {"Duplex", sizeof(UiOption), UITYPE_PICKONE},
    {"Collate", sizeof(UiOption), UITYPE_BOOLEAN},
    {"Resolution", sizeof(ResolutionOption), UITYPE_PICKONE},
    {"VMOption", sizeof(VMOptionRec), UITYPE_PICKONE},
    {"MediaType", sizeof(UiOption), UITYPE_PICKONE},
    {"MultiplePage", sizeof(UiOption), UITYPE_PICKONE},
    {"TonerSaveMode", sizeof(UiOption), UITYPE_PICKONE},
    {"PageProtect", sizeof(UiOption), UITYPE_PICKONE},
    {"HRC", sizeof(UiOption), UITYPE_PICKONE},
    {"GraphicsMode", sizeof(UiOption), UITYPE_PICKONE},
    {"Paper", sizeof(PageSizeOption), UITYPE_PICKONE},
    {"TTMODE", sizeof(UiOption), UITYPE_PICKONE},
    {"SaveMacro", sizeof(UiOption), UITYPE_PICKONE},
    {"BiasVolt", sizeof(UiOption), UITYPE_PICKONE},
};

namespace {

// Keyword lengths of the predefined features.
struct PredefinedLengths {
    // a[i] is strlen of row i's keyword, computed once so that lookups can compare lengths before
    // bytes.
    size_t a[PREDEF_COUNT];
};

PredefinedLengths MakePredefinedLengths()
{
    PredefinedLengths x{};
    for (WORD i = 0; i < PREDEF_COUNT; ++i)
        x.a[i] = strlen(g_aPredefinedFeatures[i].pszKeyword);
    return x;
}

const PredefinedLengths g_predefinedLengths = MakePredefinedLengths();

bool InsertNamed(WNameIndex* pIdx, const WNameSlot& slot)
{
    // Linear probing from the hashed slot; mask is the slot count minus one, and because AddNamed
    // keeps the table at most half full an empty slot is always reached. Duplicates are not
    // checked.
    size_t i = NameSlotOf(*pIdx, slot.pOwner, slot.dwHash);
    while (pIdx->aSlots[i].pKeyword)
        i = (i + 1) & pIdx->mask;
    pIdx->aSlots[i] = slot;
    ++pIdx->cUsed;
    return true;
}

// Adds a name that is not in the index yet; the table stays at most half full.
bool AddNamed(WorkingDescription* pWd, const void* pOwner, const char* pKeyword, DWORD cch, void* pItem, DWORD iPos)
{
    WNameIndex& idx = pWd->names;
    // The table grows when one more entry would pass half full: at 256 slots, adding the 129th
    // entry gives (128+1)*2 = 258 > 256, so it doubles to 512.
    if (!idx.aSlots || (idx.cUsed + 1) * 2 > idx.mask + 1) {
        size_t cSlots = idx.aSlots ? (idx.mask + 1) * 2 : 256;
        WNameSlot* aNew = static_cast<WNameSlot*>(ArenaAlloc(&pWd->arena, cSlots * sizeof(WNameSlot)));
        if (!aNew)
            return false;
        WNameIndex grown = {aNew, cSlots - 1, 0};
        // Every live slot is inserted again, because slot positions depend on the mask.
        for (size_t i = 0; idx.aSlots && i <= idx.mask; ++i)
            if (idx.aSlots[i].pKeyword)
                InsertNamed(&grown, idx.aSlots[i]);
        idx = grown;  // the old table stays in the arena
    }
    NameRef name = NameOf(pKeyword, cch, true);  // arena text: 8 bytes readable
    // pOwner is null for features and the owning feature for options, so one keyword can be held
    // by a feature and by options of several features.
    return InsertNamed(&idx, WNameSlot{pOwner, pKeyword, cch, name.dwHash, name.qwHead, name.qwTail, pItem, iPos});
}

}  // namespace

WORD PredefinedIndexOf(const char* pszKeyword, size_t cch)
{
    // Needs an exact match of length and bytes; any other keyword gives PREDEF_GENERIC.
    for (WORD i = 0; i < PREDEF_COUNT; ++i)
        if (g_predefinedLengths.a[i] == cch && memcmp(g_aPredefinedFeatures[i].pszKeyword, pszKeyword, cch) == 0)
            return i;
    return PREDEF_GENERIC;
}

WFeature* FindOrCreateFeature(WorkingDescription* pWd, WORD wIndex, const char* pszKeyword, size_t cch)
{
    // An index at or past PREDEF_COUNT lets the keyword decide, so a keyword naming a predefined
    // feature still gets that feature's row.
    if (wIndex >= PREDEF_COUNT)
        wIndex = PredefinedIndexOf(pszKeyword, cch);
    DWORD cbOption = sizeof(UiOption);
    WORD wUiType = UITYPE_PICKONE;
    if (wIndex < PREDEF_COUNT) {
        // A predefined feature is made once and then returned from apPredefined; its keyword,
        // option size and UI type come from the table, not from the caller.
        if (pWd->apPredefined[wIndex])
            return pWd->apPredefined[wIndex];
        const PredefinedFeatureRow& row = g_aPredefinedFeatures[wIndex];
        pszKeyword = row.pszKeyword;
        cch = g_predefinedLengths.a[wIndex];
        cbOption = row.cbOption;
        wUiType = row.wUiType;
    }
    // Features are looked up with a null owner, the same owner they are added with below.
    if (void* pFound = FindNamed(pWd, nullptr, NameOf(pszKeyword, cch, false)))
        return static_cast<WFeature*>(pFound);

    WFeature* pNew = static_cast<WFeature*>(ArenaAlloc(&pWd->arena, sizeof(WFeature)));
    char* pKeyword = pNew ? ArenaStrDup(&pWd->arena, pszKeyword, cch) : nullptr;
    // The name is indexed before the feature is linked; on failure nothing is linked and the
    // allocations stay in the arena.
    if (!pKeyword || !AddNamed(pWd, nullptr, pKeyword, DWORD(cch), pNew, 0))
        return nullptr;
    pNew->pKeyword = pKeyword;
    pNew->cchKeyword = DWORD(cch);
    pNew->wPredefined = wIndex;
    pNew->cbOption = cbOption;
    pNew->wUiType = wUiType;
    if (wIndex < PREDEF_COUNT) {
        // Among predefined features only VMOption is installable; every other feature takes
        // pWd->bInInstallable as it stands when the feature is made.
        pNew->bInstallable = wIndex == PREDEF_VMOPTION;
        pWd->apPredefined[wIndex] = pNew;
    } else {
        pNew->bInstallable = pWd->bInInstallable ? 1 : 0;
    }
    // Features are appended, so list order is creation order, and pLastFeature avoids walking the
    // list.
    if (pWd->pLastFeature)
        pWd->pLastFeature->pNext = pNew;
    else
        pWd->pFeatures = pNew;
    pWd->pLastFeature = pNew;
    ++pWd->cFeatures;
    return pNew;
}

namespace {

// A translation that is not valid hex text is kept as it stands rather than lost.
int StoreTranslation(WorkingDescription* pWd, const char** ppField, const Statement* pSt)
{
    // Only the first translation is kept: a statement without one, or a field that already holds
    // one, changes nothing.
    if (!pSt->cchTranslation || *ppField)
        return PARSE_OK;
    int iResult = StoreString(pWd, ppField, pSt->szTranslation, pSt->cchTranslation, TRUE);
    if (iResult == PARSE_SKIPPED)
        iResult = StoreString(pWd, ppField, pSt->szTranslation, pSt->cchTranslation, FALSE);
    return iResult;
}

}  // namespace

int StoreFeatureTranslation(WorkingDescription* pWd, WFeature* pFeature, const Statement* pSt)
{
    return StoreTranslation(pWd, &pFeature->pTranslation, pSt);
}

WOption* FindOrCreateOption(WorkingDescription* pWd, const Statement* pSt, WORD wIndex)
{
    // A statement without an option keyword returns null before any feature is created.
    if (!pSt->cchOption)
        return nullptr;
    WFeature* pFeature = FindOrCreateFeature(pWd, wIndex, pSt->szKeyword, pSt->cchKeyword);
    if (!pFeature)
        return nullptr;
    return FindOrCreateOptionOf(pWd, pFeature, pSt);
}

WOption* FindOrCreateOptionOf(WorkingDescription* pWd, WFeature* pFeature, const Statement* pSt)
{
    if (!pSt->cchOption)
        return nullptr;
    // Statements about the options of a feature usually come in the options
    // order: the option found or made last is tried before the index.
    WOption* pFound = pFeature->pCursor;
    // The cursor counts as a hit only with equal length and bytes; otherwise the index is searched
    // with this feature as owner.
    if (!pFound || pFound->cchKeyword != pSt->cchOption || !SameBytes(pFound->pKeyword, pSt->szOption, pSt->cchOption)) {
        // The option keyword is in a buffer of 41 bytes: 8 bytes readable.
        pFound = static_cast<WOption*>(FindNamed(pWd, pFeature, NameOf(pSt->szOption, pSt->cchOption, true)));
    }
    if (pFound) {
        pFeature->pCursor = pFound;
        // An existing option can still gain a translation from a later statement.
        if (StoreTranslation(pWd, &pFound->pTranslation, pSt) == PARSE_FAILED)
            return nullptr;
        return pFound;
    }

    WOption* pNew = static_cast<WOption*>(ArenaAlloc(&pWd->arena, sizeof(WOption)));
    char* pKeyword = pNew ? ArenaStrDup(&pWd->arena, pSt->szOption, pSt->cchOption) : nullptr;
    if (!pKeyword || StoreTranslation(pWd, &pNew->pTranslation, pSt) == PARSE_FAILED ||
        !AddNamed(pWd, pFeature, pKeyword, pSt->cchOption, pNew, pFeature->cOptions))
        return nullptr;
    pNew->pKeyword = pKeyword;
    pNew->cchKeyword = pSt->cchOption;
    if (pFeature->pLastOption)
        pFeature->pLastOption->pNext = pNew;
    else
        pFeature->pOptions = pNew;
    pFeature->pLastOption = pNew;
    // Pointing the cursor at the new option lets the next statement about it skip the index.
    pFeature->pCursor = pNew;
    ++pFeature->cOptions;
    return pNew;
}

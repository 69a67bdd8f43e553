// The working description's features and options, and the predefined features.
#include <cstring>

#include "ppd/working.h"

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

WORD PredefinedIndexOf(const char* pszKeyword, size_t cch)
{
    for (WORD i = 0; i < PREDEF_COUNT; ++i) {
        const char* pszRow = g_aPredefinedFeatures[i].pszKeyword;
        if (strlen(pszRow) == cch && memcmp(pszRow, pszKeyword, cch) == 0)
            return i;
    }
    return PREDEF_GENERIC;
}

WFeature* FindOrCreateFeature(WorkingDescription* pWd, WORD wIndex, const char* pszKeyword, size_t cch)
{
    if (wIndex >= PREDEF_COUNT)
        wIndex = PredefinedIndexOf(pszKeyword, cch);
    DWORD cbOption = sizeof(UiOption);
    WORD wUiType = UITYPE_PICKONE;
    if (wIndex < PREDEF_COUNT) {
        if (pWd->apPredefined[wIndex])
            return pWd->apPredefined[wIndex];
        const PredefinedFeatureRow& row = g_aPredefinedFeatures[wIndex];
        pszKeyword = row.pszKeyword;
        cch = strlen(row.pszKeyword);
        cbOption = row.cbOption;
        wUiType = row.wUiType;
    }
    for (WFeature* p = pWd->pFeatures; p; p = p->pNext)
        if (p->cchKeyword == cch && memcmp(p->pKeyword, pszKeyword, cch) == 0)
            return p;

    WFeature* pNew = static_cast<WFeature*>(ArenaAlloc(&pWd->arena, sizeof(WFeature)));
    char* pKeyword = pNew ? ArenaStrDup(&pWd->arena, pszKeyword, cch) : nullptr;
    if (!pKeyword)
        return nullptr;
    pNew->pKeyword = pKeyword;
    pNew->cchKeyword = DWORD(cch);
    pNew->wPredefined = wIndex;
    pNew->cbOption = cbOption;
    pNew->wUiType = wUiType;
    if (wIndex < PREDEF_COUNT) {
        pNew->bInstallable = wIndex == PREDEF_VMOPTION;
        pWd->apPredefined[wIndex] = pNew;
    } else {
        pNew->bInstallable = pWd->bInInstallable ? 1 : 0;
    }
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
    // order: search on from the option found last, wrapping around. Keywords
    // are unique within a feature, so where the search starts does not matter.
    WOption* pFound = nullptr;
    WOption* pStart = pFeature->pCursor ? pFeature->pCursor : pFeature->pOptions;
    for (WOption* p = pStart; p && !pFound; p = p->pNext)
        if (p->cchKeyword == pSt->cchOption && memcmp(p->pKeyword, pSt->szOption, pSt->cchOption) == 0)
            pFound = p;
    for (WOption* p = pFeature->pOptions; p != pStart && !pFound; p = p->pNext)
        if (p->cchKeyword == pSt->cchOption && memcmp(p->pKeyword, pSt->szOption, pSt->cchOption) == 0)
            pFound = p;
    if (pFound) {
        pFeature->pCursor = pFound;
        if (StoreTranslation(pWd, &pFound->pTranslation, pSt) == PARSE_FAILED)
            return nullptr;
        return pFound;
    }

    WOption* pNew = static_cast<WOption*>(ArenaAlloc(&pWd->arena, sizeof(WOption)));
    char* pKeyword = pNew ? ArenaStrDup(&pWd->arena, pSt->szOption, pSt->cchOption) : nullptr;
    if (!pKeyword || StoreTranslation(pWd, &pNew->pTranslation, pSt) == PARSE_FAILED)
        return nullptr;
    pNew->pKeyword = pKeyword;
    pNew->cchKeyword = pSt->cchOption;
    if (pFeature->pLastOption)
        pFeature->pLastOption->pNext = pNew;
    else
        pFeature->pOptions = pNew;
    pFeature->pLastOption = pNew;
    pFeature->pCursor = pNew;
    ++pFeature->cOptions;
    return pNew;
}

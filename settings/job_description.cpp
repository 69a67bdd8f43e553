/*
 * Reads the printer description on behalf of the job settings: the defaults of its predefined
 * features, and one selection byte per document feature that holds the chosen option's position.
 * Features are walked along their pNext chain in description order. ResetFeatureSelections fills
 * the bytes from each feature's default. RepairFeatureSelections keeps the valid bytes, replaces
 * invalid ones, and rebuilds all of them when the feature count has changed. A null description
 * counts as one with no features.
 */
#include "settings/job_description.h"

#include <cstring>

#include "ppd/lookups.h"

namespace {

const int kMaxSelections = 64;

const UiFeature* Predefined(const PrinterDescription* pDesc, WORD wIndex)
{
    return pDesc ? PredefinedFeature(pDesc, wIndex) : nullptr;
}

long NumberOf(const char* psz)
{
    long lValue = 0;
    // A null string, or one that does not start with a number, gives 0.
    if (!psz || !ParseLeadingInt(psz, &lValue))
        return 0;
    return lValue;
}

// The default option's position; for Resolution, uDefault holds dpi instead.
BYTE DefaultSelection(const PrinterDescription* pDesc, const UiFeature* pFeature)
{
    DWORD cOptions = OptionCount(pDesc, pFeature);
    if (cOptions == 0)
        return OPTION_NONE;
    DWORD dwPos = pFeature->uDefault;
    // For Resolution, the position is found by matching the leading number of each keyword against
    // uDefault. For example, uDefault 600 with the keywords "300dpi" and "600dpi" gives position
    // 1. When nothing matches, the position stays 0.
    if (pFeature->wPredefined == PREDEF_RESOLUTION) {
        dwPos = 0;
        DWORD i = 0;
        for (const UiOption* pOpt = FeatureOptions(pDesc, pFeature); pOpt;
             pOpt = BpdOption(pDesc, pOpt->pNext), ++i) {
            if (NumberOf(BpdStr(pDesc, pOpt->pKeyword)) == long(pFeature->uDefault)) {
                dwPos = i;
                break;
            }
        }
    }
    // A position that is past the option count or reaches OPTION_NONE falls back to the first
    // option.
    if (dwPos >= cOptions || dwPos >= OPTION_NONE)
        dwPos = 0;
    return BYTE(dwPos);
}

WORD SelectionCount(const PrinterDescription* pDesc)
{
    if (!pDesc)
        return 0;
    WORD c = 0;
    // The count is the smaller of wDocFeatureCount and 64. It is shorter still when the feature
    // chain ends early.
    WORD cMax = pDesc->wDocFeatureCount < kMaxSelections ? pDesc->wDocFeatureCount : kMaxSelections;
    for (const UiFeature* pFeature = BpdFeature(pDesc, pDesc->pFeatures); pFeature && c < cMax;
         pFeature = BpdFeature(pDesc, pFeature->pNext))
        ++c;
    return c;
}

}  // namespace

BOOL DescHasDuplex(const PrinterDescription* pDesc)
{
    return OptionCount(pDesc, Predefined(pDesc, PREDEF_DUPLEX)) > 0;
}

BOOL DescHasCollateTrue(const PrinterDescription* pDesc)
{
    const UiFeature* pCollate = Predefined(pDesc, PREDEF_COLLATE);
    return pCollate && FindByKeyword(pDesc, pCollate->pOptions, "True") != nullptr;
}

int16_t DescDefaultResolution(const PrinterDescription* pDesc)
{
    return pDesc ? int16_t(GetDefaultResolution(pDesc)) : 300;
}

BOOL DescOffersResolution(const PrinterDescription* pDesc, int iDpi)
{
    return pDesc && iDpi > 0 && FindResolutionOption(pDesc, DWORD(iDpi)) != nullptr;
}

int16_t DescDefaultOptionValue(const PrinterDescription* pDesc, WORD wPredefined)
{
    const UiFeature* pFeature = Predefined(pDesc, wPredefined);
    if (!pFeature)
        return 0;
    const UiOption* pOpt = OptionAt(pDesc, pFeature, int(pFeature->uDefault));
    return pOpt ? int16_t(NumberOf(BpdStr(pDesc, pOpt->pInvocation))) : 0;
}

void ResetFeatureSelections(PrivateJobSettings* pPriv, const PrinterDescription* pDesc)
{
    memset(pPriv->bFeatureSel, 0, sizeof(pPriv->bFeatureSel));
    WORD cSel = SelectionCount(pDesc);
    WORD i = 0;
    for (const UiFeature* pFeature = pDesc ? BpdFeature(pDesc, pDesc->pFeatures) : nullptr; pFeature && i < cSel;
         pFeature = BpdFeature(pDesc, pFeature->pNext), ++i)
        pPriv->bFeatureSel[i] = DefaultSelection(pDesc, pFeature);
    pPriv->wFeatureSelCount = cSel;
}

void RepairFeatureSelections(PrivateJobSettings* pPriv, const PrinterDescription* pDesc)
{
    WORD cSel = SelectionCount(pDesc);
    if (pPriv->wFeatureSelCount != cSel) {
        ResetFeatureSelections(pPriv, pDesc);
        return;
    }
    WORD i = 0;
    for (const UiFeature* pFeature = pDesc ? BpdFeature(pDesc, pDesc->pFeatures) : nullptr; pFeature && i < cSel;
         pFeature = BpdFeature(pDesc, pFeature->pNext), ++i) {
        DWORD cOptions = OptionCount(pDesc, pFeature);
        BYTE bSel = pPriv->bFeatureSel[i];
        // A feature without options must hold OPTION_NONE. A feature with options accepts either
        // OPTION_NONE or a position below its option count.
        BOOL bValid = cOptions == 0 ? bSel == OPTION_NONE : (bSel == OPTION_NONE || bSel < cOptions);
        if (!bValid)
            pPriv->bFeatureSel[i] = DefaultSelection(pDesc, pFeature);
    }
}

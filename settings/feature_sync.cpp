// Feature selections of a job settings record follow its public members.
#include "ppd/lookups.h"
#include "settings/job_description.h"
#include "settings/option_lists.h"

namespace {

// Position of a predefined feature in the full feature list, or -1.
int FeaturePosition(const PrinterDescription* pDesc, const UiFeature* pFeature)
{
    // Counts every feature from the list head along pNext, so the result is the full-list index
    // that Select uses into bFeatureSel; a null pFeature never matches and gives -1.
    int iPos = 0;
    for (const UiFeature* p = FeatureAt(pDesc, 0); p; p = BpdFeature(pDesc, p->pNext), ++iPos)
        if (p == pFeature)
            return iPos;
    return -1;
}

void Select(JobSettings* pJob, const PrinterDescription* pDesc, WORD wPredefined, int iOption)
{
    int iPos = FeaturePosition(pDesc, PredefinedFeature(pDesc, wPredefined));
    // A feature at MAX_SELECTIONS or beyond keeps its selection; a negative or too large option,
    // such as -1 from a failed lookup, is stored as OPTION_NONE.
    if (iPos >= 0 && iPos < MAX_SELECTIONS)
        pJob->priv.bFeatureSel[iPos] = static_cast<BYTE>(iOption < 0 || iOption >= OPTION_NONE ? OPTION_NONE : iOption);
}

int OptionPosition(const PrinterDescription* pDesc, WORD wPredefined, const char* pszKeyword)
{
    int iPos = -1;
    const UiFeature* pFeature = PredefinedFeature(pDesc, wPredefined);
    // pFeature is dereferenced unchecked: each caller first tests that the predefined feature
    // exists.
    if (!FindByKeywordPos(pDesc, pFeature->pOptions, pszKeyword, &iPos))
        return -1;
    return iPos;
}

// Among the options whose keyword is a number of dots, the position of the
// one equal to the quality.
int ResolutionPosition(const PrinterDescription* pDesc, int iQuality)
{
    int cNumeric = 0;
    for (const UiOption* p = FeatureOptions(pDesc, PredefinedFeature(pDesc, PREDEF_RESOLUTION)); p;
         p = BpdOption(pDesc, p->pNext)) {
        long lDpi = 0;
        if (!NumericResolution(pDesc, p, &lDpi))
            continue;
        // The count skips options NumericResolution rejects: with options at 300, one rejected,
        // then 600, quality 600 gives 1.
        if (lDpi == iQuality)
            return cNumeric;
        ++cNumeric;
    }
    return -1;
}

}  // namespace

void SyncFeatureSelections(JobSettings* pJob, DWORD dwMask, const PrinterDescription* pDesc)
{
    if (!pJob || !pDesc)
        return;
    const JobSettingsPublic& dm = pJob->dm;
    // Each member is synced only when its mask bit is set and the description has the feature.
    if ((dwMask & DM_COLLATE) && PredefinedFeature(pDesc, PREDEF_COLLATE))
        Select(pJob, pDesc, PREDEF_COLLATE,
               OptionPosition(pDesc, PREDEF_COLLATE, dm.dmCollate == DMCOLLATE_TRUE ? "True" : "False"));
    if ((dwMask & DM_DUPLEX) && PredefinedFeature(pDesc, PREDEF_DUPLEX)) {
        // Any duplex value other than horizontal or vertical, simplex included, selects "None".
        const char* pszOption = dm.dmDuplex == DMDUP_HORIZONTAL ? "DuplexTumble"
                                : dm.dmDuplex == DMDUP_VERTICAL ? "DuplexNoTumble"
                                                                : "None";
        Select(pJob, pDesc, PREDEF_DUPLEX, OptionPosition(pDesc, PREDEF_DUPLEX, pszOption));
    }
    if ((dwMask & DM_PRINTQUALITY) && PredefinedFeature(pDesc, PREDEF_RESOLUTION))
        Select(pJob, pDesc, PREDEF_RESOLUTION, ResolutionPosition(pDesc, dm.dmPrintQuality));
    if ((dwMask & DM_FORMNAME) && PredefinedFeature(pDesc, PREDEF_PAGESIZE)) {
        // Zero-filled with room for 33 units, so a full 32-unit form name is still terminated.
        char16_t szForm[33] = {};
        for (int i = 0; i < 32; ++i)
            szForm[i] = dm.dmFormName[i];
        int iPos = -1;
        FindPaperForForm(pDesc, szForm, FALSE, &iPos);
        Select(pJob, pDesc, PREDEF_PAGESIZE, iPos);
    }
    // Sources from 256 up select their low byte, so 258 selects option 2; a lower source gives -1,
    // stored as OPTION_NONE.
    if ((dwMask & DM_DEFAULTSOURCE) && PredefinedFeature(pDesc, PREDEF_INPUTSLOT))
        Select(pJob, pDesc, PREDEF_INPUTSLOT, dm.dmDefaultSource >= 256 ? (dm.dmDefaultSource & 0xFF) : -1);
}

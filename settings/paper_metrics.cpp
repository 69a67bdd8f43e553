// Paper size and name of a job settings record, from the description.
#include "settings/paper_metrics.h"

#include <cstring>

#include "core/util.h"
#include "ppd/lookups.h"

namespace {

// Size of the szName array in PaperMetrics; it bounds both the conversion into szName and the copy
// into the record's dmFormName.
const int kNameChars = 32;

// Tenths of a millimetre to FixedPoint points, through hundredths of an inch
// (integer steps, as the stored sizes were computed).
FixedPoint PaperUnitsToFixed(WORD wTenthsMm)
{
    // Each division truncates. 2100 tenths (the A4 width) gives 2100 * 100 / 254 = 826 hundredths,
    // then 826 * 72 / 100 = 594 whole points, so the result never carries a fraction of a point.
    DWORD dwHundredthsInch = DWORD(wTenthsMm) * 100 / 254;
    DWORD dwPoints = dwHundredthsInch * 72 / 100;
    return FixedPoint(dwPoints * FX_ONE);
}

// Returns the leading integer of a description string, or -1 when the string is missing or does
// not start with one.
long NumberOf(const PrinterDescription* pDesc, BpdRef ref)
{
    long lValue = 0;
    const char* psz = BpdStr(pDesc, ref);
    if (!psz || !ParseLeadingInt(psz, &lValue))
        return -1;
    return lValue;
}

// The option's keyword becomes the paper's name and the record's form name.
void SetName(PaperMetrics* pMetrics, JobSettings* pJS, const PrinterDescription* pDesc, const UiOption* pOpt)
{
    const char* pszKeyword = BpdStr(pDesc, pOpt->pKeyword);
    AnsiToWide(pMetrics->szName, pszKeyword ? pszKeyword : "", kNameChars);
    CopyWideBounded(pJS->dm.dmFormName, pMetrics->szName, kNameChars);
}

}  // namespace

int GetPaperMetrics(void* hPrinter, JobSettings* pJS, PaperMetrics* pMetrics, const PrinterDescription* pDesc)
{
    // Cleared first so that every early return leaves a zero size and an empty name, with pszName
    // already aiming at szName.
    memset(pMetrics, 0, sizeof(*pMetrics));
    pMetrics->pszName = pMetrics->szName;
    if (!(pJS->dm.dmFields & DM_PAPERSIZE))
        return PAPERMETRICS_NOT_FOUND;

    const UiFeature* pPaper = pDesc ? PredefinedFeature(pDesc, PREDEF_PAPER) : nullptr;
    const UiFeature* pPageSize = pDesc ? PredefinedFeature(pDesc, PREDEF_PAGESIZE) : nullptr;

    // The user-defined size takes its dimensions from the record's custom width and length, and
    // its imageable area is the whole sheet. Its name comes from the first Paper option whose
    // value reads 256, and stays empty when no option does.
    if (pJS->dm.dmPaperSize == DMPAPER_USER) {
        pMetrics->dwKind = PAPERKIND_USER;
        pMetrics->fxWidth = PaperUnitsToFixed(pJS->priv.wCustomWidth);
        pMetrics->fxHeight = PaperUnitsToFixed(pJS->priv.wCustomLength);
        pMetrics->fxImageable[0] = 0;
        pMetrics->fxImageable[1] = pMetrics->fxHeight;
        pMetrics->fxImageable[2] = pMetrics->fxWidth;
        pMetrics->fxImageable[3] = 0;
        for (const UiOption* pOpt = FeatureOptions(pDesc, pPaper); pOpt; pOpt = BpdOption(pDesc, pOpt->pNext)) {
            if (NumberOf(pDesc, pOpt->pInvocation) == DMPAPER_USER) {
                SetName(pMetrics, pJS, pDesc, pOpt);
                break;
            }
        }
        return PAPERMETRICS_USER;
    }

    const UiFeature* pWalk = pPaper ? pPaper : pPageSize;
    for (const UiOption* pOpt = FeatureOptions(pDesc, pWalk); pOpt; pOpt = BpdOption(pDesc, pOpt->pNext)) {
        const char* pszKeyword = BpdStr(pDesc, pOpt->pKeyword);
        // With a Paper feature the option's value is compared with dmPaperSize; with only
        // PageSize, the paper code of the keyword is compared instead. The first match wins.
        long lCode = pPaper ? NumberOf(pDesc, pOpt->pInvocation) : PaperCodeOfKeyword(pszKeyword ? pszKeyword : "");
        if (lCode != pJS->dm.dmPaperSize)
            continue;
        SetName(pMetrics, pJS, pDesc, pOpt);
        pMetrics->dwKind = PAPERKIND_DESCRIPTION;
        int iPos = -1;
        const UiOption* pSize =
            pszKeyword ? FindOptionByName(pDesc, FeatureOptions(pDesc, pPageSize), pszKeyword, &iPos) : nullptr;
        // Width and height come from the PageSize option with the same keyword, read only when
        // that feature's option records are large enough to be PageSizeOption. Otherwise they stay
        // 0 and the result is still PAPERMETRICS_FOUND.
        if (pSize && pPageSize->cbOption >= sizeof(PageSizeOption)) {
            const PageSizeOption* pPage = reinterpret_cast<const PageSizeOption*>(pSize);
            pMetrics->fxWidth = pPage->fxWidth;
            pMetrics->fxHeight = pPage->fxHeight;
        }
        return PAPERMETRICS_FOUND;
    }
    return PAPERMETRICS_NOT_FOUND;
}

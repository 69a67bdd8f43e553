/*
 * Answers list queries from the printer description: paper codes, sizes and names, input bins,
 * resolutions and the values of one predefined feature. Each function walks a feature's options
 * from FeatureOptions along BpdOption(pNext) until null. A null output pointer makes it return
 * only the count, so callers can size a buffer first and then fill it. The three paper lists take
 * their options from one listed feature, so their entries line up by index.
 */
#include "settings/option_lists.h"

#include "core/platform.h"
#include "core/util.h"
#include "ppd/lookups.h"
#include "settings/job_description.h"
#include "settings/model_table.h"

#include <cstring>

namespace {

// The third input slot is the optional lower tray unit.
const DWORD kLowerTraySlot = 2;

// Prefers the Paper feature and falls back to PageSize when the description has no Paper feature.
const UiFeature* ListedPaperFeature(const PrinterDescription* pDesc)
{
    const UiFeature* pPaper = PredefinedFeature(pDesc, PREDEF_PAPER);
    return pPaper ? pPaper : PredefinedFeature(pDesc, PREDEF_PAGESIZE);
}

// False when the option has no invocation string or the string has no leading integer.
BOOL OptionValue(const PrinterDescription* pDesc, const UiOption* pOption, long* pValue)
{
    const char* pszValue = BpdStr(pDesc, pOption->pInvocation);
    return pszValue && ParseLeadingInt(pszValue, pValue);
}

// Converts through microns, dropping the remainder: 210000 microns gives 2100.
LONG TenthsOfMillimetre(FixedPoint fx)
{
    return static_cast<LONG>(FixedPointsToMicrons(static_cast<DWORD>(fx)) / 100);
}

// Zero-fills the whole slot first, so an id of 0 leaves an empty name.
void LoadNameSlot(UINT uId, char16_t* pSlot, int cchSlot)
{
    std::memset(pSlot, 0, size_t(cchSlot) * sizeof(char16_t));
    if (uId)
        PlatLoadString(uId, pSlot, cchSlot);
}

}  // namespace

// A code is read from the invocation only when a Paper feature exists. Otherwise, or when the
// invocation does not parse, the code comes from the keyword.
DWORD ListPaperCodes(const PrinterDescription* pDesc, WORD* pCodes)
{
    const UiFeature* pPaper = PredefinedFeature(pDesc, PREDEF_PAPER);
    const UiFeature* pListed = ListedPaperFeature(pDesc);
    DWORD cEntries = OptionCount(pDesc, pListed);
    if (!pCodes)
        return cEntries;
    const UiOption* pOption = FeatureOptions(pDesc, pListed);
    // Stops at the counted entries or at the end of the chain, whichever comes first; entries
    // beyond a short chain are left unwritten.
    for (DWORD i = 0; i < cEntries && pOption; ++i, pOption = BpdOption(pDesc, pOption->pNext)) {
        long lValue = 0;
        pCodes[i] = (pPaper && OptionValue(pDesc, pOption, &lValue))
                        ? static_cast<WORD>(lValue)
                        : PaperCodeOfKeyword(BpdStr(pDesc, pOption->pKeyword));
    }
    return cEntries;
}

// Writes a width and length pair per entry at index 2i, in tenths of a millimetre. The custom
// entry copies the record's custom dimensions without conversion.
DWORD ListPaperSizes(const PrinterDescription* pDesc, const PrivateJobSettings* pPriv, LONG* pSizes)
{
    const UiFeature* pListed = ListedPaperFeature(pDesc);
    DWORD cEntries = OptionCount(pDesc, pListed);
    if (!pSizes)
        return cEntries;
    const UiOption* pOption = FeatureOptions(pDesc, pListed);
    const UiOption* pSize = FeatureOptions(pDesc, PredefinedFeature(pDesc, PREDEF_PAGESIZE));
    for (DWORD i = 0; i < cEntries && pOption; ++i, pOption = BpdOption(pDesc, pOption->pNext)) {
        long lValue = 0;
        LONG* pPair = pSizes + size_t(i) * 2;
        // When no value parses, the entry takes the page-size branch; without page-size options it
        // is zeroed.
        if (OptionValue(pDesc, pOption, &lValue) && lValue == DMPAPER_USER) {
            pPair[0] = pPriv->wCustomWidth;
            pPair[1] = pPriv->wCustomLength;
        } else if (pSize) {
            const PageSizeOption* pPage = reinterpret_cast<const PageSizeOption*>(pSize);
            pPair[0] = TenthsOfMillimetre(pPage->fxWidth);
            pPair[1] = TenthsOfMillimetre(pPage->fxHeight);
        } else {
            pPair[0] = pPair[1] = 0;
        }
        // Advances even past the custom entry, so the page-size options stay in step with the
        // listed ones by position.
        if (pSize)
            pSize = BpdOption(pDesc, pSize->pNext);
    }
    return cEntries;
}

DWORD ListPaperNames(const PrinterDescription* pDesc, char16_t* pNames)
{
    const UiFeature* pListed = ListedPaperFeature(pDesc);
    DWORD cEntries = OptionCount(pDesc, pListed);
    if (!pNames)
        return cEntries;
    const UiOption* pOption = FeatureOptions(pDesc, pListed);
    for (DWORD i = 0; i < cEntries && pOption; ++i, pOption = BpdOption(pDesc, pOption->pNext))
        LoadNameSlot(PageSizeDisplayStringId(BpdStr(pDesc, pOption->pKeyword)), pNames + size_t(i) * PAPER_NAME_CHARS,
                     PAPER_NAME_CHARS);
    return cEntries;
}

// Both arrays are optional and are filled at the same compacted index. The count is returned
// either way.
DWORD ListBins(const PrinterDescription* pDesc, WORD wInstalledOptions, BYTE bModelCode, WORD* pCodes,
               char16_t* pNames)
{
    BOOL bEverySlot = ModelHas(bModelCode, MODELT_EVERY_SLOT);
    DWORD cListed = 0;
    DWORD iSlot = 0;
    for (const UiOption* pOption = FeatureOptions(pDesc, PredefinedFeature(pDesc, PREDEF_INPUTSLOT)); pOption;
         pOption = BpdOption(pDesc, pOption->pNext), ++iSlot) {
        // Skipping still advances iSlot. With slots 0 to 3 and no lower tray, slots 0, 1 and 3
        // land at indices 0, 1 and 2, and the count is 3.
        if (iSlot == kLowerTraySlot && !(wInstalledOptions & INSTALLED_LOWER_TRAY) && !bEverySlot)
            continue;
        const char* pszKeyword = BpdStr(pDesc, pOption->pKeyword);
        if (pCodes)
            pCodes[cListed] = static_cast<WORD>(BinCodeOfSlot(pszKeyword));
        if (pNames)
            LoadNameSlot(OptionDisplayStringId(pszKeyword), pNames + size_t(cListed) * BIN_NAME_CHARS, BIN_NAME_CHARS);
        ++cListed;
    }
    return cListed;
}

// Drops a keyword that has no leading integer or whose integer is 0 or negative.
BOOL NumericResolution(const PrinterDescription* pDesc, const UiOption* pOption, long* plDpi)
{
    const char* pszKeyword = BpdStr(pDesc, pOption->pKeyword);
    return pszKeyword && ParseLeadingInt(pszKeyword, plDpi) && *plDpi > 0;
}

// Each resolution is written as an equal x and y pair.
DWORD ListResolutions(const PrinterDescription* pDesc, LONG* pPairs)
{
    DWORD cPairs = 0;
    for (const UiOption* pOption = FeatureOptions(pDesc, PredefinedFeature(pDesc, PREDEF_RESOLUTION)); pOption;
         pOption = BpdOption(pDesc, pOption->pNext)) {
        long lDpi = 0;
        if (!NumericResolution(pDesc, pOption, &lDpi))
            continue;
        if (pPairs) {
            pPairs[cPairs * 2] = static_cast<LONG>(lDpi);
            pPairs[cPairs * 2 + 1] = static_cast<LONG>(lDpi);
        }
        ++cPairs;
    }
    // Keeps the count at one or more: with no numeric keyword, the description's default
    // resolution is reported as a single pair.
    if (cPairs == 0) {
        if (pPairs)
            pPairs[0] = pPairs[1] = DescDefaultResolution(pDesc);
        cPairs = 1;
    }
    return cPairs;
}

DWORD ListOptionValues(const PrinterDescription* pDesc, WORD wPredefined, LONG* pValues)
{
    DWORD cValues = 0;
    for (const UiOption* pOption = FeatureOptions(pDesc, PredefinedFeature(pDesc, wPredefined)); pOption;
         pOption = BpdOption(pDesc, pOption->pNext)) {
        // Options without a keyword are neither written nor counted. A keyword whose invocation
        // does not parse is still counted, with the value 0.
        if (!BpdStr(pDesc, pOption->pKeyword))
            continue;
        long lValue = 0;
        if (pValues)
            pValues[cValues] = OptionValue(pDesc, pOption, &lValue) ? static_cast<LONG>(lValue) : 0;
        ++cValues;
    }
    return cValues;
}

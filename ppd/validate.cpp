// Checks a BPD cache image before anything trusts it: every reference points
// inside the block with room for its record, every string ends inside it, the
// counts agree with the lists, and every list walks forward to its end.
#include <cstring>

#include "ppd/working.h"

namespace {

struct Checker {
    const BYTE* pData;
    DWORD cb;
    // A block whose last byte is zero terminates every string inside it
    // (the cache file layout always ends so).
    bool bEndsInZero;
};

// A record reference: zero, or 4-aligned with room for cbRecord bytes.
bool RecordOk(const Checker& c, BpdRef ref, uint64_t cbRecord)
{
    return ref == 0 || (ref % 4 == 0 && ref >= BPD_HEADER_SIZE && uint64_t(ref) + cbRecord <= c.cb);
}

// An 8-bit string reference: zero, or a terminator inside the block. Gives the length.
bool StringOk(const Checker& c, BpdRef ref, size_t* pcch = nullptr)
{
    if (ref == 0)
        return true;
    if (ref < BPD_HEADER_SIZE || ref >= c.cb)
        return false;
    const BYTE* p = c.pData + ref;
    if (c.bEndsInZero) {
        if (pcch)
            *pcch = strlen(reinterpret_cast<const char*>(p));
        return true;
    }
    const BYTE* pZero = static_cast<const BYTE*>(memchr(p, 0, c.cb - ref));
    if (!pZero)
        return false;
    if (pcch)
        *pcch = size_t(pZero - p);
    return true;
}

bool WideStringOk(const Checker& c, BpdRef ref)
{
    if (ref == 0)
        return true;
    if (ref % 2 || ref < BPD_HEADER_SIZE || ref >= c.cb)
        return false;
    for (DWORD off = ref; off + 1 < c.cb; off += 2)
        if (c.pData[off] == 0 && c.pData[off + 1] == 0)
            return true;
    return false;
}

// Keyword and its recorded length agree, so length-first comparisons stay inside.
bool KeywordOk(const Checker& c, BpdRef ref, DWORD cch)
{
    size_t cchReal = 0;
    return ref != 0 && StringOk(c, ref, &cchReal) && cchReal == cch;
}

bool ArrayOk(const Checker& c, BpdRef ref, WORD cbEntry)
{
    if (ref == 0)
        return true;
    if (!RecordOk(c, ref, sizeof(BpdArrayHead)))
        return false;
    BpdArrayHead head;
    memcpy(&head, c.pData + ref, sizeof(head));
    return head.cbEntry == cbEntry && RecordOk(c, ref, sizeof(head) + uint64_t(head.wCount) * cbEntry);
}

bool OptionOk(const Checker& c, const UiFeature& f, BpdRef ref)
{
    const UiOption* pOpt = reinterpret_cast<const UiOption*>(c.pData + ref);
    if (!KeywordOk(c, pOpt->pKeyword, pOpt->cchKeyword) || !StringOk(c, pOpt->pTranslation) ||
        !StringOk(c, pOpt->pInvocation))
        return false;
    if (f.wPredefined == PREDEF_PAGESIZE || f.wPredefined == PREDEF_PAPER) {
        const PageSizeOption* p = reinterpret_cast<const PageSizeOption*>(pOpt);
        return StringOk(c, p->pInvocationL) && StringOk(c, p->pPageRegion);
    }
    if (f.wPredefined == PREDEF_RESOLUTION) {
        const ResolutionOption* p = reinterpret_cast<const ResolutionOption*>(pOpt);
        return StringOk(c, p->pJclResolution) && StringOk(c, p->pSetResolution);
    }
    return true;
}

// Option records of one feature lie after it and before the next feature,
// each after the one before, as the cache file lays them out.
bool FeatureOk(const Checker& c, BpdRef refFeature, const UiFeature& f)
{
    if (f.wPredefined > PREDEF_GENERIC || !KeywordOk(c, f.pKeyword, f.cchKeyword) || !StringOk(c, f.pTranslation))
        return false;
    DWORD cbWanted = f.wPredefined < PREDEF_COUNT ? 0 : DWORD(sizeof(UiOption));
    if (f.wPredefined < PREDEF_COUNT)
        cbWanted = g_aPredefinedFeatures[f.wPredefined].cbOption;
    if (f.cbOption != cbWanted)
        return false;
    BpdRef refLimit = f.pNext ? f.pNext : c.cb;
    BpdRef refPrev = refFeature;
    for (BpdRef ref = f.pOptions; ref; ref = reinterpret_cast<const UiOption*>(c.pData + ref)->pNext) {
        if (ref <= refPrev || !RecordOk(c, ref, f.cbOption) || ref + f.cbOption > refLimit)
            return false;
        if (!OptionOk(c, f, ref))
            return false;
        refPrev = ref;
    }
    return true;
}

bool FeaturesOk(const Checker& c, const PrinterDescription& h)
{
    DWORD cDoc = h.wDocFeatureCount, cTotal = DWORD(h.wDocFeatureCount) + h.wPrinterFeatureCount;
    DWORD i = 0;
    BpdRef refPrev = 0;
    for (BpdRef ref = h.pFeatures; ref; ++i) {
        if (ref <= refPrev || !RecordOk(c, ref, sizeof(UiFeature)) || i >= cTotal)
            return false;
        const UiFeature* pF = reinterpret_cast<const UiFeature*>(c.pData + ref);
        bool bInstallable = i >= cDoc;
        if ((pF->bInstallable != 0) != bInstallable || pF->wIndex != (bInstallable ? i - cDoc : i))
            return false;
        if (!FeatureOk(c, ref, *pF))
            return false;
        refPrev = ref;
        ref = pF->pNext;
    }
    return i == cTotal;
}

bool FontsOk(const Checker& c, const PrinterDescription& h)
{
    BpdRef refPrev = 0;
    for (BpdRef ref = h.pFonts; ref;) {
        if (ref <= refPrev || !RecordOk(c, ref, sizeof(FontEntry)))
            return false;
        const FontEntry* pFont = reinterpret_cast<const FontEntry*>(c.pData + ref);
        if (!KeywordOk(c, pFont->pName, pFont->cchName) || !StringOk(c, pFont->pValue))
            return false;
        refPrev = ref;
        ref = pFont->pNext;
    }
    return true;
}

bool BlockOk(const BYTE* pData, size_t cbData)
{
    if (cbData < BPD_HEADER_SIZE || cbData > 0x7FFFFFFF)
        return false;
    // The data may sit anywhere; the header is read from a copy.
    PrinterDescription h;
    memcpy(&h, pData, sizeof(h));
    if (h.cbSize != cbData || h.wVersion != BPD_VERSION)
        return false;
    Checker c = {pData, h.cbSize, pData[h.cbSize - 1] == 0};
    const BpdRef aStrings[] = {h.pNickName, h.pPassword, h.pExitServer, h.pCustomPageSizeCode, h.pJclBegin,
                               h.pJclToPs,  h.pJclEnd,   h.pSleepMode,  h.pDefaultLanguage};
    for (BpdRef ref : aStrings)
        if (!StringOk(c, ref))
            return false;
    return WideStringOk(c, h.pFileName) && ArrayOk(c, h.pOrderDeps, sizeof(OrderDependencyEntry)) &&
           ArrayOk(c, h.pConstraints, sizeof(ConstraintEntry)) && FeaturesOk(c, h) && FontsOk(c, h);
}

}  // namespace

PrinterDescription* DescriptionFromOwnedCacheBlock(BYTE* pBlock, size_t cbBlock)
{
    if (!pBlock)
        return nullptr;
    if (!BlockOk(pBlock, cbBlock)) {
        PlatGlobalFree(pBlock);
        return nullptr;
    }
    PrinterDescription* pDesc = reinterpret_cast<PrinterDescription*>(pBlock);
    LinkPredefined(pDesc);
    return pDesc;
}

PrinterDescription* DescriptionFromCacheImage(const BYTE* pData, size_t cbData)
{
    if (!pData || cbData < BPD_HEADER_SIZE || cbData > 0x7FFFFFFF)
        return nullptr;
    DWORD cbSize;
    memcpy(&cbSize, pData, sizeof(cbSize));
    if (cbSize != cbData)
        return nullptr;
    // Records are read in place during the check; work on an aligned copy.
    BYTE* pBlock = static_cast<BYTE*>(PlatGlobalAlloc(cbData));
    if (!pBlock)
        return nullptr;
    memcpy(pBlock, pData, cbData);
    return DescriptionFromOwnedCacheBlock(pBlock, cbData);
}

// Compaction of a working description into the one block that is also the
// BPD cache file: a sizing pass and a copy pass over the same layout walk.
#include <cstring>

#include "ppd/working.h"

namespace {

// Counts and positions are stored in 16-bit fields; a description beyond
// them cannot be represented and fails to compact.
const DWORD kMaxEntries = 0xFFFF;
const DWORD kMaxFeatures = 0x7FFF;  // positions are signed 16-bit
const uint64_t kMaxBlock = 0x7FFFFFFF;

struct Emitter {
    BYTE* pBlock;   // null in the sizing pass
    uint64_t cb;    // bytes laid out so far
    // Lengths of the strings in the order the walk puts them: measured in the
    // sizing pass, used again in the copy pass (both walks are the same).
    size_t* pLengths;  // null: measure in both passes
    size_t cLengths;
    size_t iLength;
};

inline uint64_t Pad4(uint64_t cb)
{
    return (cb + 3) & ~uint64_t(3);
}

// Reserves cb bytes (padded to 4) and returns their offset.
BpdRef Reserve(Emitter* pE, uint64_t cb)
{
    BpdRef off = BpdRef(pE->cb);
    pE->cb += Pad4(cb);
    if (pE->cb > kMaxBlock)
        pE->cb = kMaxBlock + 1;  // sticks; the sizing pass fails on it
    return off;
}

template <class T>
T* At(Emitter* pE, BpdRef off)
{
    return pE->pBlock ? reinterpret_cast<T*>(pE->pBlock + off) : nullptr;
}

BpdRef PutString(Emitter* pE, const char* psz)
{
    if (!psz)
        return 0;
    size_t cch;
    size_t i = pE->iLength++;
    if (i < pE->cLengths && pE->pBlock) {
        cch = pE->pLengths[i];
    } else {
        cch = strlen(psz);
        if (i < pE->cLengths)
            pE->pLengths[i] = cch;
    }
    BpdRef off = Reserve(pE, cch + 1);
    if (pE->pBlock && pE->cb <= kMaxBlock)
        memcpy(pE->pBlock + off, psz, cch);
    return off;
}

BpdRef PutWideString(Emitter* pE, const char16_t* psz)
{
    size_t cch = 0;
    while (psz && psz[cch])
        ++cch;
    BpdRef off = Reserve(pE, (cch + 1) * sizeof(char16_t));
    if (pE->pBlock && pE->cb <= kMaxBlock && cch)
        memcpy(pE->pBlock + off, psz, cch * sizeof(char16_t));
    return off;
}

// The rules that make a PageSize option's geometry consistent.
void FixGeometry(WOption* pOpt)
{
    if (pOpt->fxWidth == 0 || pOpt->fxHeight == 0)
        pOpt->fxWidth = pOpt->fxHeight = 0;
    FixedPoint* aAreas[2] = {pOpt->imageableArea, pOpt->imageableAreaL};
    for (FixedPoint* a : aAreas) {
        // left, bottom, right, top
        if (a[2] > pOpt->fxWidth)
            a[2] = pOpt->fxWidth;
        if (a[3] > pOpt->fxHeight)
            a[3] = pOpt->fxHeight;
        if (a[0] >= a[2] || a[1] >= a[3]) {
            a[0] = 0;
            a[1] = 0;
            a[3] = pOpt->fxHeight;
        }
    }
}

int OptionPosition(const WFeature* pFeature, const char* pszKeyword)
{
    size_t cch = strlen(pszKeyword);
    int i = 0;
    for (const WOption* p = pFeature->pOptions; p; p = p->pNext, ++i)
        if (p->cchKeyword == cch && memcmp(p->pKeyword, pszKeyword, cch) == 0)
            return i;
    return -1;
}

// Feature and option position of one side of an entry; false when unresolved.
// Option positions at or above 255 would read as "any option" and count as
// unresolved.
bool Resolve(const WorkingDescription* pWd, const NameRef& feature, const NameRef& option, int16_t* psFeature,
             int16_t* psOption)
{
    const WNameSlot* pFeature = FindNamedSlot(pWd, nullptr, feature);
    *psFeature = int16_t(pFeature ? int(pFeature->iPos) : -1);
    *psOption = OPTION_NONE;
    if (!pFeature)
        return false;
    if (!option.p)
        return true;
    const WNameSlot* pOption = FindNamedSlot(pWd, pFeature->pItem, option);
    if (!pOption || pOption->iPos >= OPTION_NONE)
        return false;
    *psOption = int16_t(pOption->iPos);
    return true;
}

DWORD DefaultOf(const WFeature* pFeature)
{
    if (pFeature->wPredefined == PREDEF_RESOLUTION) {
        const char* psz = pFeature->pDefault;
        if (!psz && pFeature->pOptions)
            psz = pFeature->pOptions->pKeyword;
        DWORD dw = 0;
        if (!psz || ParseInteger(&psz, &dw) != PARSE_OK || dw == 0)
            return 300;
        return dw;
    }
    if (!pFeature->pDefault)
        return 0;
    int iPos = OptionPosition(pFeature, pFeature->pDefault);
    return iPos < 0 ? 0 : DWORD(iPos);
}

void EmitOption(Emitter* pE, const WFeature* pFeature, const WOption* pOpt, BpdRef* pRefOut)
{
    BpdRef off = Reserve(pE, pFeature->cbOption);
    *pRefOut = off;
    BpdRef refKeyword = PutString(pE, pOpt->pKeyword);
    BpdRef refTranslation = PutString(pE, pOpt->pTranslation);
    BpdRef refInvocation = PutString(pE, pOpt->pInvocation);
    BpdRef refA = 0, refB = 0;
    if (pFeature->wPredefined == PREDEF_PAGESIZE) {
        refA = PutString(pE, pOpt->pInvocationL);
        refB = PutString(pE, pOpt->pPageRegion);
    } else if (pFeature->wPredefined == PREDEF_RESOLUTION) {
        refA = PutString(pE, pOpt->pJclResolution);
        refB = PutString(pE, pOpt->pSetResolution);
    }
    UiOption* pHead = At<UiOption>(pE, off);
    if (!pHead)
        return;
    pHead->pKeyword = refKeyword;
    pHead->cchKeyword = pOpt->cchKeyword;
    pHead->pTranslation = refTranslation;
    pHead->pInvocation = refInvocation;
    switch (pFeature->wPredefined) {
    case PREDEF_PAGESIZE: {
        PageSizeOption* p = reinterpret_cast<PageSizeOption*>(pHead);
        p->pInvocationL = refA;
        p->pPageRegion = refB;
        p->fxWidth = pOpt->fxWidth;
        p->fxHeight = pOpt->fxHeight;
        memcpy(p->imageableArea, pOpt->imageableArea, sizeof(p->imageableArea));
        memcpy(p->imageableAreaL, pOpt->imageableAreaL, sizeof(p->imageableAreaL));
        break;
    }
    case PREDEF_INPUTSLOT:
        reinterpret_cast<InputSlotOption*>(pHead)->bRequiresPageRegion = pOpt->bRequiresPageRegion;
        break;
    case PREDEF_VMOPTION:
        reinterpret_cast<VMOptionRec*>(pHead)->dwVM = pOpt->dwVM;
        break;
    case PREDEF_RESOLUTION: {
        ResolutionOption* p = reinterpret_cast<ResolutionOption*>(pHead);
        p->pJclResolution = refA;
        p->pSetResolution = refB;
        p->fxScreenAngle = pOpt->fxScreenAngle;
        p->fxScreenFreq = pOpt->fxScreenFreq;
        break;
    }
    default:
        break;
    }
}

// The header's 8-bit strings, in the order the walk lays them out.
struct HeaderString {
    const char* WorkingDescription::*pszSource;
    BpdRef PrinterDescription::*pRef;
};
const HeaderString kHeaderStrings[] = {
    {&WorkingDescription::pNickName, &PrinterDescription::pNickName},
    {&WorkingDescription::pPassword, &PrinterDescription::pPassword},
    {&WorkingDescription::pExitServer, &PrinterDescription::pExitServer},
    {&WorkingDescription::pCustomPageSizeCode, &PrinterDescription::pCustomPageSizeCode},
    {&WorkingDescription::pJclBegin, &PrinterDescription::pJclBegin},
    {&WorkingDescription::pJclToPs, &PrinterDescription::pJclToPs},
    {&WorkingDescription::pJclEnd, &PrinterDescription::pJclEnd},
    {&WorkingDescription::pSleepMode, &PrinterDescription::pSleepMode},
    {&WorkingDescription::pDefaultLanguage, &PrinterDescription::pDefaultLanguage},
};

// The header, its file name and its strings (pHdr null in the sizing pass).
PrinterDescription* LayHeader(Emitter* pE, const WorkingDescription* pWd)
{
    PrinterDescription* pHdr = At<PrinterDescription>(pE, Reserve(pE, BPD_HEADER_SIZE));
    if (pHdr)
        memcpy(pHdr, &pWd->hdr, BPD_HEADER_SIZE);
    BpdRef refFileName = PutWideString(pE, pWd->pFileName);
    if (pHdr)
        pHdr->pFileName = refFileName;
    for (const HeaderString& s : kHeaderStrings) {
        BpdRef ref = PutString(pE, pWd->*s.pszSource);
        if (pHdr)
            pHdr->*s.pRef = ref;
    }
    return pHdr;
}

// The order dependencies and the constraints, resolved to feature and
// option positions; an entry that names no feature or option gets feature -1.
void LayDependencies(Emitter* pE, const WorkingDescription* pWd, PrinterDescription* pHdr)
{
    BpdRef refOrderDeps = Reserve(pE, sizeof(BpdArrayHead) + uint64_t(pWd->cOrderDeps) * sizeof(OrderDependencyEntry));
    // The constraint area is sized at 12 bytes an entry; the rest stays zero.
    BpdRef refConstraints = Reserve(pE, sizeof(BpdArrayHead) + uint64_t(pWd->cConstraints) * 12);
    if (!pHdr)
        return;
    pHdr->pOrderDeps = refOrderDeps;
    pHdr->pConstraints = refConstraints;
    BpdArrayHead* pHead = At<BpdArrayHead>(pE, refOrderDeps);
    pHead->wCount = WORD(pWd->cOrderDeps);
    pHead->cbEntry = sizeof(OrderDependencyEntry);
    OrderDependencyEntry* pEntry = reinterpret_cast<OrderDependencyEntry*>(pHead + 1);
    for (const WOrderDep* p = pWd->pOrderDeps; p; p = p->pNext, ++pEntry) {
        if (!Resolve(pWd, p->feature, p->option, &pEntry->sFeature, &pEntry->sOption))
            pEntry->sFeature = -1;
        pEntry->fxOrder = p->fxOrder;
        pEntry->wSection = p->wSection;
    }
    pHead = At<BpdArrayHead>(pE, refConstraints);
    pHead->wCount = WORD(pWd->cConstraints);
    pHead->cbEntry = sizeof(ConstraintEntry);
    ConstraintEntry* pC = reinterpret_cast<ConstraintEntry*>(pHead + 1);
    for (const WConstraint* p = pWd->pConstraints; p; p = p->pNext, ++pC) {
        bool b1 = Resolve(pWd, p->feature1, p->option1, &pC->sFeature1, &pC->sOption1);
        bool b2 = Resolve(pWd, p->feature2, p->option2, &pC->sFeature2, &pC->sOption2);
        if (!b1 || !b2)
            pC->sFeature1 = -1;
    }
}

// One feature with its options; page sizes get their geometry fixed in the
// sizing pass. Returns the feature's offset.
BpdRef LayFeature(Emitter* pE, WFeature* pF)
{
    BpdRef refFeature = Reserve(pE, sizeof(UiFeature));
    BpdRef refKeyword = PutString(pE, pF->pKeyword);
    BpdRef refTranslation = PutString(pE, pF->pTranslation);
    UiFeature* pOut = At<UiFeature>(pE, refFeature);
    BpdRef* pOptLink = pOut ? &pOut->pOptions : nullptr;
    for (WOption* pO = pF->pOptions; pO; pO = pO->pNext) {
        if (!pE->pBlock && pF->wPredefined == PREDEF_PAGESIZE)
            FixGeometry(pO);
        BpdRef refOption;
        EmitOption(pE, pF, pO, &refOption);
        if (pOptLink) {
            *pOptLink = refOption;
            pOptLink = &At<UiOption>(pE, refOption)->pNext;
        }
    }
    if (!pOut)
        return refFeature;
    pOut->pKeyword = refKeyword;
    pOut->cchKeyword = pF->cchKeyword;
    pOut->pTranslation = refTranslation;
    pOut->uDefault = DefaultOf(pF);
    pOut->cbOption = pF->cbOption;
    pOut->wPredefined = pF->wPredefined;
    pOut->wFlags = pF->wFlags;
    pOut->wUiType = pF->wUiType;
    pOut->wIndex = pF->wIndex;
    pOut->bInstallable = pF->bInstallable;
    return refFeature;
}

void LayFonts(Emitter* pE, const WorkingDescription* pWd, PrinterDescription* pHdr)
{
    BpdRef* pRefLink = pHdr ? &pHdr->pFonts : nullptr;
    for (const WFont* pFont = pWd->pFonts; pFont; pFont = pFont->pNext) {
        BpdRef refFont = Reserve(pE, sizeof(FontEntry));
        BpdRef refName = PutString(pE, pFont->pName);
        BpdRef refValue = PutString(pE, pFont->pValue);
        if (FontEntry* pOut = At<FontEntry>(pE, refFont)) {
            *pRefLink = refFont;
            pRefLink = &pOut->pNext;
            pOut->pName = refName;
            pOut->cchName = pFont->cchName;
            pOut->pValue = refValue;
            pOut->wFontNumber = pFont->wFontNumber;
        }
    }
}

// One walk over the cache file layout; with pE->pBlock set it also copies.
// The sizing and the copy pass must lay out the same strings in the same
// order (the copy pass reuses the sizing pass's lengths).
void Lay(Emitter* pE, WorkingDescription* pWd)
{
    PrinterDescription* pHdr = LayHeader(pE, pWd);
    LayDependencies(pE, pWd, pHdr);

    BpdRef* pRefLink = pHdr ? &pHdr->pFeatures : nullptr;
    for (WFeature* pF = pWd->pFeatures; pF; pF = pF->pNext) {
        BpdRef refFeature = LayFeature(pE, pF);
        if (pRefLink) {
            *pRefLink = refFeature;
            pRefLink = &At<UiFeature>(pE, refFeature)->pNext;
        }
    }

    LayFonts(pE, pWd, pHdr);

    if (!pHdr)
        return;
    pHdr->cbSize = DWORD(pE->cb);
    pHdr->wVersion = BPD_VERSION;
    memset(pHdr->apPredefined, 0, sizeof(pHdr->apPredefined));
}

// Document features first, then installable ones, each group in the order
// the features were first met.
bool Reorder(WorkingDescription* pWd)
{
    WFeature* pDoc = nullptr;
    WFeature** ppDocTail = &pDoc;
    WFeature* pInst = nullptr;
    WFeature** ppInstTail = &pInst;
    DWORD cDoc = 0, cInst = 0;
    for (WFeature* p = pWd->pFeatures; p;) {
        WFeature* pNext = p->pNext;
        p->pNext = nullptr;
        if (p->bInstallable) {
            p->wIndex = WORD(cInst++);
            *ppInstTail = p;
            ppInstTail = &p->pNext;
        } else {
            p->wIndex = WORD(cDoc++);
            *ppDocTail = p;
            ppDocTail = &p->pNext;
        }
        p = pNext;
    }
    *ppDocTail = pInst;
    pWd->pFeatures = pDoc;
    // The name index gives the positions to constraints and order dependencies.
    DWORD iPos = 0;
    for (WFeature* p = pDoc; p; p = p->pNext) {
        p->iPos = iPos++;
        if (WNameSlot* pSlot = FindNamedSlot(pWd, nullptr, NameOf(p->pKeyword, p->cchKeyword, true)))
            pSlot->iPos = p->iPos;
    }
    pWd->hdr.wDocFeatureCount = WORD(cDoc);
    pWd->hdr.wPrinterFeatureCount = WORD(cInst);
    return cDoc + cInst <= kMaxFeatures;
}

}  // namespace

PrinterDescription* CompactDescription(WorkingDescription* pWd, DescriptionFailure* pFailure)
{
    if (pFailure)
        *pFailure = DescriptionFailure{DESCFAIL_MEMORY, nullptr, 0, 0};
    const struct {
        const char* pszCount;
        DWORD dwCount;
        DWORD dwLimit;
    } aCounts[] = {
        {"order dependencies", pWd->cOrderDeps, kMaxEntries},
        {"constraints", pWd->cConstraints, kMaxEntries},
        {"features", pWd->cFeatures, kMaxFeatures},
    };
    for (const auto& count : aCounts)
        if (count.dwCount > count.dwLimit) {
            if (pFailure)
                *pFailure = DescriptionFailure{DESCFAIL_COUNT_LIMIT, count.pszCount, count.dwCount, count.dwLimit};
            return nullptr;
        }

    // RequiresPageRegion All True/False overrides every input slot (True wins).
    if (WFeature* pSlot = pWd->apPredefined[PREDEF_INPUTSLOT]) {
        if (pSlot->wFlags & 0x0003) {
            DWORD b = (pSlot->wFlags & 0x0001) ? 1 : 0;
            for (WOption* p = pSlot->pOptions; p; p = p->pNext)
                p->bRequiresPageRegion = b;
        }
    }
    if (!Reorder(pWd)) {
        if (pFailure)
            *pFailure = DescriptionFailure{DESCFAIL_COUNT_LIMIT, "features", pWd->cFeatures, kMaxFeatures};
        return nullptr;
    }
    if (pWd->hdr.dwFreeVM < 102400)
        pWd->hdr.dwFreeVM = 102400;
    if (pWd->hdr.fxMaxMediaWidth == 0 && pWd->hdr.fxMaxMediaHeight == 0)
        pWd->hdr.bCustomPageSize = 0;

    // The header strings, two a feature or font and at most five an option.
    size_t cStrings = sizeof(kHeaderStrings) / sizeof(kHeaderStrings[0]) + 2 * size_t(pWd->cFeatures) +
                      2 * size_t(pWd->cFonts);
    for (const WFeature* pF = pWd->pFeatures; pF; pF = pF->pNext)
        cStrings += 5 * size_t(pF->cOptions);
    size_t* pLengths = static_cast<size_t*>(ArenaAllocRaw(&pWd->arena, cStrings * sizeof(size_t)));
    Emitter sizing = {nullptr, 0, pLengths, pLengths ? cStrings : 0, 0};
    Lay(&sizing, pWd);
    if (sizing.cb > kMaxBlock) {
        if (pFailure)
            pFailure->dwKind = DESCFAIL_BLOCK_SIZE;
        return nullptr;
    }
    BYTE* pBlock = static_cast<BYTE*>(PlatGlobalAlloc(size_t(sizing.cb)));
    if (!pBlock)
        return nullptr;
    Emitter copy = {pBlock, 0, pLengths, sizing.cLengths, 0};
    Lay(&copy, pWd);
    if (pFailure)
        pFailure->dwKind = DESCFAIL_NONE;
    return reinterpret_cast<PrinterDescription*>(pBlock);
}

void LinkPredefined(PrinterDescription* pDesc)
{
    memset(pDesc->apPredefined, 0, sizeof(pDesc->apPredefined));
    for (BpdRef ref = pDesc->pFeatures; ref;) {
        const UiFeature* pF = BpdFeature(pDesc, ref);
        if (pF->wPredefined < PREDEF_COUNT)
            pDesc->apPredefined[pF->wPredefined] = ref;
        ref = pF->pNext;
    }
}

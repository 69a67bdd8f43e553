// Walks a compact description through every lookup, reading every string,
// list and array it holds; the sanitizers report any read outside the block.
#pragma once

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "ppd/lookups.h"

// Gives the length of the string a reference names, or zero for a null reference. Because strlen
// reads every byte up to the terminator, a string with no terminator inside the block shows up as
// a read past its end.
inline size_t TouchString(const PrinterDescription* pDesc, BpdRef ref)
{
    return ref ? strlen(BpdStr(pDesc, ref)) : 0;
}

// Every byte it reads is added into one counter. Its own checks abort in two cases: when the
// feature list's length is not the document feature count plus the printer feature count, or when
// a feature's keyword is not found again by the keyword lookup.
inline void WalkDescription(const PrinterDescription* pDesc)
{
    // Volatile so the compiler keeps the string and byte reads, whose only use is this sum.
    volatile size_t cch = 0;
    const BpdRef aStrings[] = {pDesc->pNickName, pDesc->pPassword, pDesc->pExitServer, pDesc->pCustomPageSizeCode,
                               pDesc->pJclBegin, pDesc->pJclToPs,  pDesc->pJclEnd,     pDesc->pSleepMode,
                               pDesc->pDefaultLanguage};
    for (BpdRef ref : aStrings)
        cch = cch + TouchString(pDesc, ref);
    for (const char16_t* p = BpdWStr(pDesc, pDesc->pFileName); p && *p; ++p)
        cch = cch + 1;
    // The font list is followed through pNext references until BpdAt gives null.
    for (const FontEntry* pF = BpdAt<FontEntry>(pDesc, pDesc->pFonts); pF; pF = BpdAt<FontEntry>(pDesc, pF->pNext))
        cch = cch + TouchString(pDesc, pF->pName) + TouchString(pDesc, pF->pValue);
    // Both arrays start with the same head, followed by wCount entries of cbEntry bytes each.
    // Every byte is read, so 3 entries of 8 bytes read the 24 bytes after the head.
    for (BpdRef refArray : {pDesc->pOrderDeps, pDesc->pConstraints})
        if (const BpdArrayHead* pHead = BpdAt<BpdArrayHead>(pDesc, refArray)) {
            const BYTE* pEntry = reinterpret_cast<const BYTE*>(pHead + 1);
            for (WORD i = 0; i < pHead->wCount; ++i)
                for (WORD b = 0; b < pHead->cbEntry; ++b)
                    cch = cch + pEntry[i * pHead->cbEntry + b];
        }

    DWORD cFeatures = CountItems(pDesc, pDesc->pFeatures);
    // Each listed feature is a document or a printer feature, so 5 document and 2 printer features
    // must give a list of 7.
    if (cFeatures != DWORD(pDesc->wDocFeatureCount) + pDesc->wPrinterFeatureCount)
        abort();
    BYTE aInstallable[MAX_SELECTIONS];
    ResolveInstallableDefaults(pDesc, aInstallable);
    BYTE aDocument[MAX_SELECTIONS];
    memset(aDocument, 0, sizeof(aDocument));
    int iFeature = 0;
    // iFeature is the feature's position in the list. It serves as the feature index for
    // IsOptionOff, IsConstrained and GetFeatureOption.
    for (const UiFeature* pF = FeatureAt(pDesc, 0); pF; pF = BpdFeature(pDesc, pF->pNext), ++iFeature) {
        const char* pszKeyword = BpdStr(pDesc, pF->pKeyword);
        int iPos;
        if (FindByKeywordPos(pDesc, pDesc->pFeatures, pszKeyword, &iPos) == nullptr)
            abort();
        cch = cch + TouchString(pDesc, pF->pTranslation);
        GetBooleanOptionCode(pDesc, pF, TRUE);
        int iOption = 0;
        for (const UiOption* pO = FeatureOptions(pDesc, pF); pO; pO = BpdOption(pDesc, pO->pNext), ++iOption) {
            const char* pszOption = BpdStr(pDesc, pO->pKeyword);
            cch = cch + TouchString(pDesc, pO->pTranslation) + TouchString(pDesc, pO->pInvocation);
            // Page size, paper and resolution options are read through their larger types, so
            // their extra strings are walked as well.
            if (pF->wPredefined == PREDEF_PAGESIZE || pF->wPredefined == PREDEF_PAPER) {
                const PageSizeOption* p = reinterpret_cast<const PageSizeOption*>(pO);
                cch = cch + TouchString(pDesc, p->pInvocationL) + TouchString(pDesc, p->pPageRegion);
            } else if (pF->wPredefined == PREDEF_RESOLUTION) {
                const ResolutionOption* p = reinterpret_cast<const ResolutionOption*>(pO);
                cch = cch + TouchString(pDesc, p->pJclResolution) + TouchString(pDesc, p->pSetResolution);
            }
            FindOptionByName(pDesc, FeatureOptions(pDesc, pF), pszOption, &iPos);
            OptionDisplayStringId(pszOption);
            PageSizeDisplayStringId(pszOption);
            PaperCodeOfKeyword(pszOption);
            IsOptionOff(pDesc, iFeature, iOption);
            // Constraint lookups run only for the first 8 features and options. This bounds the
            // IsConstrained calls to 8 per option and 512 in all.
            if (iFeature < 8 && iOption < 8) {
                for (int f2 = 0; f2 < 8; ++f2)
                    IsConstrained(pDesc, iFeature, iOption, f2, iOption);
                // Installable features are checked against the installable defaults alone. Other
                // features are also checked against document selections that are all cleared to
                // zero.
                if (pF->bInstallable)
                    CheckConstraints(pDesc, aInstallable, nullptr, pF->wIndex, iOption);
                else
                    CheckConstraints(pDesc, aInstallable, aDocument, pF->wIndex, iOption);
            }
        }
        const UiFeature* pFound;
        const UiOption* pOpt;
        // The low byte of uDefault is used as the default option's index.
        GetFeatureOption(pDesc, iFeature, int(pF->uDefault & 0xFF), &pFound, &pOpt);
    }
    // Lookups that take no feature, each run once with fixed arguments.
    GetDefaultResolution(pDesc);
    FindResolutionOption(pDesc, 600);
    GetDuplexOptionCode(pDesc, "DuplexTumble");
    int iPos;
    FindPaperForForm(pDesc, u"A4", FALSE, &iPos);
    FindPaperForForm(pDesc, u"Letter", TRUE, nullptr);
    (void)cch;
}

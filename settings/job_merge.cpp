// Merging a caller's job settings record into the working record, and copying
// between records of different sizes. A caller's record is an untrusted byte
// buffer: its dmSize and dmDriverExtra are claims, bounded here by the number
// of bytes the caller holds.
#include <cstdlib>
#include <cstring>

#include "core/build_config.h"
#include "settings/job_description.h"
#include "settings/job_settings.h"
#include "settings/job_settings_internal.h"

namespace {

const size_t kOffSpecVersion = offsetof(JobSettingsPublic, dmSpecVersion);
const size_t kOffDriverVersion = offsetof(JobSettingsPublic, dmDriverVersion);
const size_t kOffSize = offsetof(JobSettingsPublic, dmSize);
const size_t kOffDriverExtra = offsetof(JobSettingsPublic, dmDriverExtra);
static_assert(kOffDriverExtra + 2 == JS_MIN_HEADER, "a record states its sizes in its first 72 bytes");

// Public sizes of the platform record's versions.
const WORD kSize0320 = 188;
const WORD kSize0400 = 212;

const int kCopiesMax = 999;
const int kCopiesMaxLimited = 99;
const WORD kPaperLetterWidth = 2159;  // tenths of a millimetre

WORD ReadWord(const void* pRecord, size_t off)
{
    WORD w;
    memcpy(&w, static_cast<const BYTE*>(pRecord) + off, sizeof(w));
    return w;
}

void WriteWord(void* pRecord, size_t off, WORD w)
{
    memcpy(static_cast<BYTE*>(pRecord) + off, &w, sizeof(w));
}

size_t Min(size_t a, size_t b)
{
    return a < b ? a : b;
}

template <size_t N>
void Terminate(char16_t (&sz)[N])
{
    sz[N - 1] = 0;
}
template <size_t N>
void Terminate(char (&sz)[N])
{
    sz[N - 1] = 0;
}

// Text members of a merged private part must end inside their fields.
void TerminateTexts(PrivateJobSettings* pPriv)
{
    Terminate(pPriv->szCustomName);
    Terminate(pPriv->stampFont.lfFaceName);
    Terminate(pPriv->szJobUserName);
    Terminate(pPriv->szJobName);
    Terminate(pPriv->szComputerName);
    Terminate(pPriv->szLanguage);
    Terminate(pPriv->szCompanionProgram);
    Terminate(pPriv->szToolAtom);
    Terminate(pPriv->szOptionIni);
    Terminate(pPriv->szCopyIni);
    Terminate(pPriv->szIniData);
    Terminate(pPriv->szDefData);
    Terminate(pPriv->szMacroName);
    RenderSettingsBlock* pRb = &pPriv->renderBlock;
    Terminate(pRb->szCompanion);
    Terminate(pRb->watermark.szWatermarkText);
    Terminate(pRb->watermark.watermarkFont.lfFaceName);
    Terminate(pRb->renderStampFont.lfFaceName);
    Terminate(pRb->szLogonUser);
}

int CopiesLimit(WORD wCaps, BOOL bOwnPrintProcessor)
{
    if (wCaps & CAPS_COPIES_KNOWN)
        return (wCaps & CAPS_COPIES_99) ? kCopiesMaxLimited : kCopiesMax;
    // Where the driver's copies need the own print processor, none are made without it.
    if (g_build.bDriverCopiesNeedProcessor)
        return bOwnPrintProcessor ? kCopiesMax : 0;
    return kCopiesMax;
}

// Public members, each only when the merged record flags it; the value is
// checked and the flag then also set in the working record.
void MergePublic(JobSettings* pW, const JobSettings* pT, const PrivateJobSettings* pRules,
                 const PrinterDescription* pDesc, BOOL bOwnPrintProcessor)
{
    JobSettingsPublic* pDm = &pW->dm;
    const JobSettingsPublic* pIn = &pT->dm;
    DWORD dwIn = pIn->dmFields;

    if (dwIn & DM_DEFAULTSOURCE) {
        pDm->dmDefaultSource = pIn->dmDefaultSource;
        pDm->dmFields |= DM_DEFAULTSOURCE;
    }
    if (dwIn & DM_ORIENTATION) {
        BOOL bValid = pIn->dmOrientation == DMORIENT_PORTRAIT || pIn->dmOrientation == DMORIENT_LANDSCAPE;
        pDm->dmOrientation = bValid ? pIn->dmOrientation : int16_t(DMORIENT_PORTRAIT);
        pDm->dmFields |= DM_ORIENTATION;
    }
    DWORD dwDims = dwIn & (DM_PAPERLENGTH | DM_PAPERWIDTH);
    if (dwDims) {
        BOOL bPositive = ((dwIn & DM_PAPERLENGTH) && pIn->dmPaperLength > 0) ||
                         ((dwIn & DM_PAPERWIDTH) && pIn->dmPaperWidth > 0);
        if (pIn->dmPaperSize == DMPAPER_USER && bPositive) {
            if (dwIn & DM_PAPERLENGTH)
                pDm->dmPaperLength = pIn->dmPaperLength;
            if (dwIn & DM_PAPERWIDTH)
                pDm->dmPaperWidth = pIn->dmPaperWidth;
        }
        pDm->dmFields |= dwDims;
    }
    if (dwIn & DM_PAPERSIZE) {
        pDm->dmPaperSize = pIn->dmPaperSize;
        pDm->dmFields |= DM_PAPERSIZE;
    }
    if (dwIn & DM_FORMNAME) {
        memcpy(pDm->dmFormName, pIn->dmFormName, sizeof(pDm->dmFormName));
        Terminate(pDm->dmFormName);
        pDm->dmFields |= DM_FORMNAME;
    }
    if (dwIn & DM_SCALE) {
        pDm->dmScale = (pIn->dmScale >= 1 && pIn->dmScale <= 1000) ? pIn->dmScale : 100;
        pDm->dmFields |= DM_SCALE;
    }
    if (dwIn & DM_COPIES) {
        int iLimit = CopiesLimit(pRules->wPrinterCaps, bOwnPrintProcessor);
        pDm->dmCopies = (pIn->dmCopies >= 1 && pIn->dmCopies <= iLimit) ? pIn->dmCopies : 1;
        pDm->dmFields |= DM_COPIES;
    } else {
        pDm->dmCopies = 0;
    }
    if (dwIn & DM_PRINTQUALITY)
        pDm->dmFields |= DM_PRINTQUALITY;
    pDm->dmPrintQuality = DescDefaultResolution(pDesc);
    if (pIn->dmPrintQuality > 0 && DescOffersResolution(pDesc, pIn->dmPrintQuality))
        pDm->dmPrintQuality = pIn->dmPrintQuality;
    if (dwIn & DM_YRESOLUTION)
        pDm->dmFields |= DM_YRESOLUTION;
    if (dwIn & DM_COLOR) {
        BOOL bColor = pIn->dmColor == DMCOLOR_COLOR && pDesc && pDesc->bColorDevice;
        pDm->dmColor = bColor ? DMCOLOR_COLOR : DMCOLOR_MONOCHROME;
        pDm->dmFields |= DM_COLOR;
    }
    if (dwIn & DM_DUPLEX) {
        if ((pRules->wPrinterCaps & CAPS_DUPLEX) || DescHasDuplex(pDesc)) {
            BOOL bValid = pIn->dmDuplex >= DMDUP_SIMPLEX && pIn->dmDuplex <= DMDUP_HORIZONTAL;
            pDm->dmDuplex = bValid ? pIn->dmDuplex : int16_t(DMDUP_SIMPLEX);
            pDm->dmFields |= DM_DUPLEX;
        } else {
            pDm->dmDuplex = DMDUP_SIMPLEX;
        }
    }
    if (dwIn & DM_COLLATE) {
        if (pRules->bCollateField == 0) {
            pDm->dmFields &= ~DWORD(DM_COLLATE);
        } else {
            BOOL bValid = pIn->dmCollate == DMCOLLATE_FALSE || pIn->dmCollate == DMCOLLATE_TRUE;
            pDm->dmCollate = bValid ? pIn->dmCollate : int16_t(DMCOLLATE_FALSE);
            pDm->dmFields |= DM_COLLATE;
        }
    }
}

// A user-defined sheet given wider than long (up to the build's width limit)
// is stored turned: long side as length, landscape.
void MergeUserSize(JobSettings* pW)
{
    JobSettingsPublic* pDm = &pW->dm;
    PrivateJobSettings* pPriv = &pW->priv;
    if (pDm->dmPaperSize != DMPAPER_USER)
        return;
    BOOL bLength = (pDm->dmFields & DM_PAPERLENGTH) != 0;
    BOOL bWidth = (pDm->dmFields & DM_PAPERWIDTH) != 0;
    if (bLength && bWidth) {
        int16_t sLength = pDm->dmPaperLength;
        int16_t sWidth = pDm->dmPaperWidth;
        if (sLength < sWidth && sWidth > kPaperLetterWidth && sWidth <= int(g_build.wUserSwapLimit) &&
            sLength <= kPaperLetterWidth) {
            pDm->dmPaperLength = sWidth;
            pDm->dmPaperWidth = sLength;
            pDm->dmOrientation = DMORIENT_LANDSCAPE;
        }
    }
    if (bLength)
        pPriv->wCustomLength = WORD(pDm->dmPaperLength);
    if (bWidth)
        pPriv->wCustomWidth = WORD(pDm->dmPaperWidth);
}

// The binding type follows the duplex direction and the page's lie:
// 0 left, 1 right, 2 top, 3 bottom, 4 top and 5 bottom without reversal.
void MergeDuplexType(JobSettings* pW)
{
    JobSettingsPublic* pDm = &pW->dm;
    PrivateJobSettings* pPriv = &pW->priv;
    if (!(pDm->dmFields & DM_DUPLEX))
        return;
    if (pDm->dmDuplex != DMDUP_VERTICAL && pDm->dmDuplex != DMDUP_HORIZONTAL) {
        pPriv->wDuplexFlags &= WORD(~DUPLEX_ON);
        return;
    }
    pPriv->wDuplexFlags |= DUPLEX_ON;
    WORD t = pPriv->wDuplexFlags & DUPLEX_BINDING_MASK;
    BOOL bLandscape = IsEffectivelyLandscape(pW);
    if (pDm->dmDuplex == DMDUP_VERTICAL) {
        if (t == 2 || t == 3 || ((t == 4 || t == 5) && bLandscape))
            t = 0;
    } else {
        if (t == 0 || t == 1 || ((t == 4 || t == 5) && !bLandscape))
            t = 2;
    }
    pPriv->wDuplexFlags = WORD((pPriv->wDuplexFlags & ~DUPLEX_BINDING_MASK) | t);
}

}  // namespace

WORD SpecVersionOf(const void* pRecord, size_t cbRecord)
{
    if (!pRecord || cbRecord < JS_MIN_HEADER)
        return 0;
    switch (ReadWord(pRecord, kOffSize)) {
    case kSize0320:
        return 0x0320;
    case kSize0400:
        return 0x0400;
    case JS_PUBLIC_SIZE:
        return JS_SPEC_VERSION;
    default:
        return ReadWord(pRecord, kOffSpecVersion);
    }
}

int CopyJobSettings(const void* pSrc, size_t cbSrc, void* pDst, size_t cbDst)
{
    WORD wSrcVersion = SpecVersionOf(pSrc, cbSrc);
    WORD wDstVersion = SpecVersionOf(pDst, cbDst);
    if (!wSrcVersion || !wDstVersion)
        return -1;
    WORD wDstSize = ReadWord(pDst, kOffSize);
    WORD wDstExtra = ReadWord(pDst, kOffDriverExtra);
    WORD wDstDriverVersion = ReadWord(pDst, kOffDriverVersion);
    // The private part would overwrite the target's own sizes.
    if (wDstSize < JS_MIN_HEADER)
        return -1;
    WORD wSrcSize = ReadWord(pSrc, kOffSize);
    WORD wSrcExtra = ReadWord(pSrc, kOffDriverExtra);

    size_t cbPublic = Min(Min(wDstSize, wSrcSize), Min(cbSrc, cbDst));
    memmove(pDst, pSrc, cbPublic);
    WriteWord(pDst, kOffDriverVersion, wDstDriverVersion);
    WriteWord(pDst, kOffSize, wDstSize);
    WriteWord(pDst, kOffDriverExtra, wDstExtra);
    WriteWord(pDst, kOffSpecVersion, wDstVersion);

    size_t cbSrcRoom = cbSrc > wSrcSize ? cbSrc - wSrcSize : 0;
    size_t cbDstRoom = cbDst > wDstSize ? cbDst - wDstSize : 0;
    size_t cbPrivate = Min(Min(wDstExtra, wSrcExtra), Min(cbSrcRoom, cbDstRoom));
    memmove(static_cast<BYTE*>(pDst) + wDstSize, static_cast<const BYTE*>(pSrc) + wSrcSize, cbPrivate);
    return int(cbPublic + cbPrivate);
}

BOOL CopyToCaller(const JobSettings* pJS, const void* pIn, size_t cbIn, void* pOut, size_t cbOut)
{
    size_t cbWhole = size_t(pJS->dm.dmSize) + pJS->dm.dmDriverExtra;
    if (!pOut)
        return FALSE;
    if (!pIn || cbIn < JS_MIN_HEADER) {
        if (cbOut < cbWhole || cbWhole > sizeof(JobSettings))
            return FALSE;
        memmove(pOut, pJS, cbWhole);
        return TRUE;
    }
    if (cbOut < JS_MIN_HEADER)
        return FALSE;

    WORD wInSize = ReadWord(pIn, kOffSize);
    WORD wInExtra = ReadWord(pIn, kOffDriverExtra);
    WORD wInSpec = ReadWord(pIn, kOffSpecVersion);
    WORD wInDriver = ReadWord(pIn, kOffDriverVersion);
    // A record too small to hold its own sizes has no layout to write into.
    if (wInSize < JS_MIN_HEADER)
        return FALSE;

    WORD wOutSize = pJS->dm.dmSize;
    WORD wOutSpec = pJS->dm.dmSpecVersion;
    if (wInSize < pJS->dm.dmSize) {
        wOutSize = wInSize;
        wOutSpec = wInSpec;
    }
    WORD wOutExtra = pJS->dm.dmDriverExtra;
    WORD wOutDriver = pJS->dm.dmDriverVersion;
    if (wInExtra < pJS->dm.dmDriverExtra) {
        wOutExtra = wInExtra;
        wOutDriver = wInDriver;
    }
    // Never write past the caller's buffer: the private part is shortened to fit.
    if (wOutSize > cbOut)
        return FALSE;
    if (size_t(wOutSize) + wOutExtra > cbOut)
        wOutExtra = WORD(cbOut - wOutSize);

    WriteWord(pOut, kOffSpecVersion, wOutSpec);
    WriteWord(pOut, kOffSize, wOutSize);
    WriteWord(pOut, kOffDriverVersion, wOutDriver);
    WriteWord(pOut, kOffDriverExtra, wOutExtra);
    return CopyJobSettings(pJS, sizeof(JobSettings), pOut, cbOut) >= 1;
}

int MergeJobSettings(JobSettings* pJS, const void* pCaller, size_t cbCaller, const PrinterDescription* pDesc,
                     void* hPrinter, BOOL bOwnPrintProcessor)
{
    if (!pCaller || cbCaller == 0)
        return 1;
    if (!SpecVersionOf(pJS, sizeof(JobSettings)) || !SpecVersionOf(pCaller, cbCaller))
        return 0;

    JobSettings* pT = static_cast<JobSettings*>(malloc(sizeof(JobSettings)));
    if (!pT)
        return 0;
    *pT = *pJS;
    if (CopyJobSettings(pCaller, cbCaller, pT, sizeof(JobSettings)) < 0) {
        free(pT);
        return 0;
    }

    // The copies limit and the collate switch come from the caller's private
    // part only when it is ours; another driver's bytes mean nothing here.
    BOOL bOurs = pT->priv.dwSignature == JS_PRIVATE_SIGNATURE;
    MergePublic(pJS, pT, bOurs ? &pT->priv : &pJS->priv, pDesc, bOwnPrintProcessor);

    if (bOurs) {
        pJS->priv = pT->priv;
        // Members whose value is fixed by the layout are restored, whatever
        // an older or damaged record held.
        pJS->priv.wRenderBlockOffset = RenderBlockOffsetOf(pJS);
        WriteRenderConstants(pJS);
        TerminateTexts(&pJS->priv);

        // Selections made for another description file are meaningless here.
        WORD wStamp = pDesc ? DescriptionStamp(pDesc) : 0;
        if (pJS->priv.wDescStamp != wStamp) {
            pJS->priv.wDescStamp = wStamp;
            ResetFeatureSelections(&pJS->priv, pDesc);
        } else {
            RepairFeatureSelections(&pJS->priv, pDesc);
        }
    }
    // The user-defined size and the duplex request are public members: they
    // reach the private part whoever made the caller's record.
    MergeUserSize(pJS);
    MergeDuplexType(pJS);
    free(pT);
    DeriveRenderSettings(pJS);
    return 1;
}

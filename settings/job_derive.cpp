// Derivation of the render block from the user-visible settings. The
// rendering side and the print processor act on the derived members only.
#include <cstring>

#include "core/build_config.h"
#include "core/platform.h"
#include "core/util.h"
#include "settings/job_settings.h"
#include "settings/job_settings_internal.h"
#include "settings/model_table.h"

namespace {

const char16_t kListedAppClass[] = u"FLWApp";
// Build B: a word processor that sends its copies one by one.
const char16_t kCopiesAppClass[] = u"OpusApp";
// Job features carried out on the driver's side: the companion program is
// named in the render block when the job has any of them.
const DWORD kDriverSideFeatures = 0xFFFF0000u;

BOOL IsHandFed(int16_t sSource)
{
    return sSource == BIN_MPTRAY || sSource == DMBIN_MANUAL;
}

BOOL WatermarkFromSecondCopy(const RenderSettingsBlock* pRb)
{
    return (pRb->watermark.lWatermarkPages & WM_PAGES_FROM_SECOND_COPY) != 0;
}

// Step 2: the hand-fed source flag the print processor uses for the paper path.
void DeriveSourceFlags(JobSettings* pJS)
{
    // The rules depend on the model. With MODELT_OPTION_SOURCE_RULE: user-sized paper sets the bit
    // unless the tray option is installed; auto source sets it unless the tray option is installed
    // and the destination is the standard tray; any other source sets it only when that source is
    // not hand-fed. Duplex-unit models set it for auto or hand-fed sources, and all other models
    // only for hand-fed ones. Only SOURCE_HAND_FED changes.
    const PrivateJobSettings* pPriv = &pJS->priv;
    int16_t sSource = pJS->dm.dmDefaultSource;
    BOOL bSet;
    if (ModelHas(pPriv->bModelCode, MODELT_OPTION_SOURCE_RULE)) {
        BOOL bLowerTray = (pPriv->wInstalledOptions & INSTALLED_TRAY_OPTION) != 0;
        if (pJS->dm.dmPaperSize == DMPAPER_USER)
            bSet = !bLowerTray;
        else if (sSource == DMBIN_AUTO)
            bSet = !(bLowerTray && pPriv->sDestination == DEST_STANDARD_TRAY);
        else
            bSet = !IsHandFed(sSource);
    } else if (IsDuplexUnitModel(pPriv)) {
        bSet = sSource == DMBIN_AUTO || IsHandFed(sSource);
    } else {
        bSet = IsHandFed(sSource);
    }
    BYTE& bFlags = pJS->priv.renderBlock.bSourceFlags;
    bFlags = BYTE(bSet ? (bFlags | SOURCE_HAND_FED) : (bFlags & ~SOURCE_HAND_FED));
}

BYTE StaplePositionOf(const JobSettings* pJS)
{
    // Without stapling, the position is 0. The four listed paper sizes always give 1; any other
    // size gives 3 when effectively landscape and 2 otherwise.
    if (!pJS->priv.bStaple)
        return 0;
    switch (pJS->dm.dmPaperSize) {
    case 1:
    case 7:
    case 9:
    case 34:
        return 1;
    default:
        return IsEffectivelyLandscape(pJS) ? 3 : 2;
    }
}

// Step 7: collated copies distributed over the mailbox trays (sorter).
void DeriveMailboxSort(JobSettings* pJS)
{
    PrivateJobSettings* pPriv = &pJS->priv;
    RenderSettingsBlock* pRb = &pPriv->renderBlock;
    // With printer-side multiple copies, the sort members are left as they were rather than
    // cleared.
    if (pPriv->bMcopMode & MCOP_PRINTER)
        return;
    if (pPriv->bMailboxCount && pPriv->sDestination == DEST_SORTER && pPriv->sMailbox != 1 && pPriv->bCollateCopy) {
        pRb->sSortTray = -1;
        pRb->bSortFlags |= SORT_MAILBOX;
        pRb->bSortOn = 1;
        // sMailbox 0 uses every mailbox. Any value above 1 uses sMailbox - 1 trays, so 4 gives 3.
        pRb->bSortCount = pPriv->sMailbox == 0 ? pPriv->bMailboxCount : BYTE(pPriv->sMailbox - 1);
    } else {
        pRb->sSortTray = 0;
        pRb->sSortTray2 = 0;
        pRb->bSortCount = 0;
        pRb->bSortOn = 0;
        pRb->bSortFlags &= BYTE(~SORT_MAILBOX);
    }
}

// Steps 2 to 8 and 10, shared by both builds.
void DeriveCommon(JobSettings* pJS)
{
    PrivateJobSettings* pPriv = &pJS->priv;
    RenderSettingsBlock* pRb = &pPriv->renderBlock;

    // The source flags, source and options are recomputed on every derivation, so changes to the
    // source, the installed options or the destination reach the render block.
    DeriveSourceFlags(pJS);
    pRb->sRenderSource = RenderSourceOf(pJS);
    pRb->lRenderOptions = RenderOptionsOf(pPriv);

    if (pPriv->bScalingMode == SCALING_FIT) {
        pRb->sFitDocumentPaper = pPriv->sDocumentPaper;
        pRb->sFitOutputPaper = pPriv->sOutputPaper;
    } else {
        pRb->sFitDocumentPaper = -1;
        pRb->sFitOutputPaper = -1;
    }
    pRb->lRenderScale = pPriv->wScalePercent;
    BOOL bReverse = (pPriv->bPageFlags & PAGE_REVERSE) != 0;
    pRb->lRotateFlag = bReverse ? 1 : 0;
    pRb->lRotateAngle = bReverse ? 180 : 0;

    pRb->bStaplePosition = StaplePositionOf(pJS);
    pRb->bRenderJobOffset = pPriv->bJobOffset;

    DeriveMailboxSort(pJS);

    // The stamp is copied again here, so stamp edits made after the defaults reach the render
    // block.
    pRb->lRenderStampFlags = pPriv->lStampFlags;
    pRb->renderStampFont = pPriv->stampFont;
    pRb->lRenderStampColor = pPriv->lStampColor;
    pRb->lRenderStampBackColor = pPriv->lStampBackColor;

    pRb->sRenderBindingOffset = (pPriv->bBindingFlags & BINDING_OFFSET_ON) ? pPriv->sBindingOffset : 0;
}

void SetListedAppBit(RenderSettingsBlock* pRb)
{
    // The bit follows whichever window is in front at derivation time, so deriving the same
    // settings twice can give different results.
    if (IsListedForegroundApp())
        pRb->bFromListedApp |= LISTED_APP;
    else
        pRb->bFromListedApp &= BYTE(~LISTED_APP);
}

void SetCompanion(JobSettings* pJS, BOOL bNeeded)
{
    RenderSettingsBlock* pRb = &pJS->priv.renderBlock;
    if (bNeeded)
        CopyWideBounded(pRb->szCompanion, pJS->priv.szCompanionProgram, 32);
    else
        memset(pRb->szCompanion, 0, sizeof(pRb->szCompanion));
}

void DeriveBuildA(JobSettings* pJS)
{
    PrivateJobSettings* pPriv = &pJS->priv;
    RenderSettingsBlock* pRb = &pPriv->renderBlock;
    // The mask is taken before DeriveCommon runs and before this function changes bCollateRequest,
    // so it reflects the request as the user left it.
    DWORD dwMask = JobFeatureMask(pJS);

    DeriveCommon(pJS);

    if (dwMask & JOBF_DRIVER_DUPLEX) {
        pRb->wDuplex = pPriv->wDuplexFlags;
    } else {
        pRb->wDuplex = 0;
        // When the driver does not duplex, the render duplex is cleared. The public duplex is
        // reset to simplex only when DUPLEX_ON is off.
        if (!(pPriv->wDuplexFlags & DUPLEX_ON))
            pJS->dm.dmDuplex = DMDUP_SIMPLEX;
    }
    pRb->lPosterTiles = (dwMask & (JOBF_NUP | JOBF_POSTER)) ? pPriv->sMultiplePage : 1;
    pRb->bDriverCopies = (dwMask & JOBF_DRIVER_COPIES) ? 1 : 0;
    // Without the collate field, bCollateRequest is the user's own choice
    // (the Basic page's check box), not a derived value: clearing it here would
    // lose collation at the next derivation.
    if (dwMask & JOBF_DRIVER_COLLATE)
        pRb->bCollateRequest = 1;
    else if (pPriv->bCollateField)
        pRb->bCollateRequest = 0;
    // Printer-side multiple copies take over collated copies: the driver stops making copies, and
    // wMcopCopies keeps the copy count. Otherwise MCOP_DERIVED is cleared, so a mark from an
    // earlier derivation does not remain.
    if ((pPriv->bMcopMode & MCOP_PRINTER) && (dwMask & JOBF_COLLATE)) {
        pPriv->bMcopMode |= MCOP_DERIVED;
        pRb->bDriverCopies = 0;
        pPriv->wMcopCopies = WORD(pJS->dm.dmCopies);
    } else {
        pPriv->bMcopMode &= BYTE(~MCOP_DERIVED);
    }
    SetListedAppBit(pRb);
    if (pRb->bForceCompanion)
        dwMask |= JOBF_FORCE_COMPANION;
    // Any bit in the upper 16 bits of the mask, or the force flag, names the companion program.
    SetCompanion(pJS, (dwMask & kDriverSideFeatures) != 0);
}

// Build B collects one condition, "the job needs the companion program".
void DeriveBuildB(JobSettings* pJS)
{
    JobSettingsPublic* pDm = &pJS->dm;
    PrivateJobSettings* pPriv = &pJS->priv;
    RenderSettingsBlock* pRb = &pPriv->renderBlock;
    BOOL bNeeded = FALSE;

    // Here a secure job needs SECURE_ON plus any hold bit, which differs from JobFeatureMask's
    // test for kind 1 or 2. A secure job starts with the render duplex cleared and ends without
    // driver copies.
    BOOL bSecure = (pPriv->wSecureFlags & SECURE_ON) && (pPriv->wSecureFlags & SECURE_HOLD_BITS);

    pRb->wDuplex = bSecure ? 0 : pPriv->wDuplexFlags;
    if (pPriv->wDuplexFlags & DUPLEX_ON) {
        // With DUPLEX_UNIT, ON and UNIT are cleared from the render copy. Only user-sized paper
        // puts ON back and asks for the companion. Without the unit, duplex always asks for it.
        if (pPriv->wDuplexFlags & DUPLEX_UNIT) {
            pRb->wDuplex &= WORD(~(DUPLEX_ON | DUPLEX_UNIT));
            if (pDm->dmPaperSize == DMPAPER_USER) {
                pRb->wDuplex |= DUPLEX_ON;
                bNeeded = TRUE;
            }
        } else {
            bNeeded = TRUE;
        }
    } else {
        pDm->dmDuplex = DMDUP_SIMPLEX;
    }

    // A negative tile count is kept and needs the companion. An N-up of 2 or more replaces the
    // count. The count drops back to 1 only when nothing so far needs the companion. For example,
    // sMultiplePage 4 gives 4 tiles.
    if (pRb->lPosterTiles < 0)
        bNeeded = TRUE;
    if (pPriv->sMultiplePage >= 2) {
        pRb->lPosterTiles = pPriv->sMultiplePage;
        bNeeded = TRUE;
    }
    if (!bNeeded)
        pRb->lPosterTiles = 1;

    // With the collate field, dmCollate sets both the request and driver copies. Without it, the
    // user's bCollateRequest is left alone and only switches driver copies on or off.
    if (pPriv->bCollateField) {
        BOOL bCollate = pDm->dmCollate == DMCOLLATE_TRUE;
        pRb->bCollateRequest = pRb->bDriverCopies = bCollate ? 1 : 0;
        bNeeded = bNeeded || bCollate;
    } else if (pRb->bCollateRequest) {
        pRb->bDriverCopies = 1;
        bNeeded = TRUE;
    } else {
        pRb->bDriverCopies = 0;
    }

    // When the printer's copy support is unknown, the driver makes the copies if more than one is
    // asked for or if the foreground application's class matches kCopiesAppClass.
    if (!(pPriv->wPrinterCaps & CAPS_COPIES_KNOWN)) {
        if (pDm->dmCopies > 1 || IsForegroundAppClass(kCopiesAppClass)) {
            pRb->bDriverCopies = 1;
            bNeeded = TRUE;
        }
    }

    DeriveCommon(pJS);
    SetListedAppBit(pRb);

    if (pRb->bForceCompanion || (pRb->watermark.lWatermarkFlags & WM_ON) || (pPriv->lStampFlags & STAMP_ON) ||
        ((pPriv->wSecureFlags & SECURE_ON) && (pPriv->wSecureFlags & SECURE_ANY_KIND) &&
         !(pPriv->wSpecialBits & SPECIAL_SYSTEM_NAME)))
        bNeeded = TRUE;
    SetCompanion(pJS, bNeeded);

    // Copies move to the printer only when collation is requested and the watermark does not start
    // from the second copy. JobFeatureMask also turns that watermark case into driver copies.
    if ((pPriv->bMcopMode & MCOP_PRINTER) && pRb->bCollateRequest && !WatermarkFromSecondCopy(pRb)) {
        pPriv->bMcopMode |= MCOP_DERIVED;
        pRb->bDriverCopies = 0;
        pPriv->wMcopCopies = WORD(pDm->dmCopies);
    } else {
        pPriv->bMcopMode &= BYTE(~MCOP_DERIVED);
    }
    // Secure jobs are checked last so that they override the multiple-copy decision above.
    if (bSecure) {
        pPriv->bMcopMode &= BYTE(~MCOP_DERIVED);
        pRb->bDriverCopies = 0;
    }
}

}  // namespace

DWORD RenderOptionsOf(const PrivateJobSettings* pPriv)
{
    DWORD dwOptions = pPriv->wInstalledOptions;
    if (ModelHas(pPriv->bModelCode, MODELT_BUILTIN_LOWER_TRAY))
        dwOptions |= RENDEROPT_LOWER_TRAY;
    if (pPriv->sDestination == DEST_STANDARD_TRAY)
        dwOptions |= RENDEROPT_STANDARD_TRAY;
    return dwOptions;
}

int16_t RenderSourceOf(const JobSettings* pJS)
{
    int16_t sSource = pJS->dm.dmDefaultSource;
    // An explicit source passes through unchanged. Auto becomes the MP tray for models that
    // ModelHas matches against the auto-to-MP-tray and duplex-unit bits, and the upper bin
    // otherwise.
    if (sSource != DMBIN_AUTO)
        return sSource;
    BOOL bToMpTray = ModelHas(pJS->priv.bModelCode, MODELT_AUTO_TO_MPTRAY | MODELT_DUPLEX_UNIT);
    return bToMpTray ? int16_t(BIN_MPTRAY) : int16_t(DMBIN_UPPER);
}

void WriteRenderConstants(JobSettings* pJS)
{
    RenderSettingsBlock* pRb = &pJS->priv.renderBlock;
    pRb->wBlockVersion = 6;
    pRb->wBlockSize = JS_RENDER_SIZE;
    pRb->wFixed80 = 1;
    pRb->sFixed82 = -1;
    pRb->wFixed88 = 270;
    pRb->dwFixed428 = 1;
    pRb->dwFixed1000 = 1;
    memset(pRb->szLangDll, 0, sizeof(pRb->szLangDll));
    WideToAnsi(pRb->szLangDll, g_build.szResourceLibrary, sizeof(pRb->szLangDll));
    pRb->dwEndSignature = JS_END_SIGNATURE;
}

BOOL IsForegroundAppClass(const char16_t* pszClass)
{
    // The buffer is zeroed and has room for 64 characters plus the terminator. When the platform
    // call fails, the answer is FALSE.
    char16_t szTop[65] = {};
    if (!PlatForegroundTopClass(szTop, 65))
        return FALSE;
    for (size_t i = 0;; ++i) {
        char16_t c1 = szTop[i];
        char16_t c2 = pszClass[i];
        // Only ASCII letters are folded to lower case. TRUE needs both strings to end at the same
        // point, so "opusapp" matches "OpusApp" but a longer class does not.
        if (c1 >= u'A' && c1 <= u'Z')
            c1 = char16_t(c1 + 32);
        if (c2 >= u'A' && c2 <= u'Z')
            c2 = char16_t(c2 + 32);
        if (c1 != c2)
            return FALSE;
        if (!c1)
            return TRUE;
    }
}

BOOL IsListedForegroundApp()
{
    return IsForegroundAppClass(kListedAppClass);
}

DWORD JobFeatureMask(const JobSettings* pJS)
{
    const JobSettingsPublic* pDm = &pJS->dm;
    const PrivateJobSettings* pPriv = &pJS->priv;
    const RenderSettingsBlock* pRb = &pPriv->renderBlock;
    WORD wKind = pPriv->wSecureFlags & SECURE_KIND_MASK;
    BOOL bSecure = (pPriv->wSecureFlags & SECURE_ON) && (wKind == 1 || wKind == 2);

    DWORD dwMask = 0;
    if (pDm->dmCopies > 1 && !bSecure)
        dwMask |= JOBF_COPIES;
    BOOL bCollate = pPriv->bCollateField ? pDm->dmCollate == DMCOLLATE_TRUE : pRb->bCollateRequest != 0;
    if (bCollate && !bSecure)
        dwMask |= JOBF_COLLATE;
    // sMultiplePage 1 sets neither bit; 2 or more counts as N-up, and below 1 as a poster.
    if (pPriv->sMultiplePage >= 2)
        dwMask |= JOBF_NUP;
    if (pPriv->sMultiplePage < 1)
        dwMask |= JOBF_POSTER;
    if (pRb->watermark.lWatermarkFlags & WM_ON)
        dwMask |= JOBF_WATERMARK;
    if (pPriv->lStampFlags & STAMP_ON)
        dwMask |= JOBF_STAMP;
    WORD wDuplex = pPriv->wDuplexFlags & (DUPLEX_ON | DUPLEX_UNIT);
    if (wDuplex == DUPLEX_ON || (wDuplex == (DUPLEX_ON | DUPLEX_UNIT) && pDm->dmPaperSize == DMPAPER_USER))
        dwMask |= JOBF_DRIVER_DUPLEX;
    if (pPriv->bMailboxCount && pPriv->sDestination == DEST_SORTER && pPriv->sMailbox != 1 && (dwMask & JOBF_COLLATE))
        dwMask |= (pPriv->bMcopMode & MCOP_PRINTER) ? JOBF_MAILBOX_MCOP : JOBF_MAILBOX_SORT;
    // A watermark that starts from the second copy moves copies and collation to the driver. For
    // example, 3 collated copies with such a watermark give JOBF_DRIVER_COPIES |
    // JOBF_DRIVER_COLLATE instead of JOBF_COPIES | JOBF_COLLATE.
    if ((dwMask & JOBF_WATERMARK) && WatermarkFromSecondCopy(pRb) && !bSecure) {
        dwMask &= ~DWORD(JOBF_COPIES | JOBF_COLLATE);
        dwMask |= JOBF_DRIVER_COPIES | JOBF_DRIVER_COLLATE;
    }
    return dwMask;
}

void DeriveRenderSettings(JobSettings* pJS)
{
    if (IsBuildB())
        DeriveBuildB(pJS);
    else
        DeriveBuildA(pJS);
}

// The cross-page refresh requests and the device store's accessory step.
#include "pages/page_refresh.h"

#include "pages/accessory_rules.h"
#include "pages/page_state.h"

namespace {

// The models whose destination follows the installed mailboxes and finisher.
const BYTE kFirstDestinationModel = 1;
const BYTE kLastDestinationModel = 2;

// Mask bits that only raise a request bit of their own.
struct PlainRequest {
    BYTE bMask;
    BYTE bRequest;
};
const PlainRequest kPlainRequests[] = {
    {REFRESH_REQ_DUPLEX, PAGEREFRESH_DUPLEX},
    {REFRESH_REQ_MEMORY, PAGEREFRESH_MEMORY},
    {REFRESH_REQ_SUMMARY, PAGEREFRESH_SUMMARY},
    {REFRESH_REQ_OUTPUT_PAPER, PAGEREFRESH_OUTPUT_PAPER},
};

}  // namespace

void MarkPageRefresh(JobSettings* pJS, BYTE bMask)
{
    PrivateJobSettings* pPriv = &pJS->priv;
    if (pPriv->wInstalledOptions & INSTALLED_COPY_UNIT)
        pPriv->bMcopMode |= MCOP_PRINTER;
    else
        pPriv->bMcopMode &= BYTE(~MCOP_PRINTER);

    if (bMask & REFRESH_REQ_SOURCES) {
        // The trays may have changed under the chosen sources.
        pPriv->sOtherPagesSource = DMBIN_AUTO;
        pJS->dm.dmDefaultSource = DMBIN_AUTO;
        pPriv->bPageRefresh |= PAGEREFRESH_SOURCES;
    }
    for (const PlainRequest& request : kPlainRequests)
        if (bMask & request.bMask)
            pPriv->bPageRefresh |= request.bRequest;
    if (bMask & REFRESH_REQ_DESTINATION) {
        pPriv->bMailboxCount = 0;
        pPriv->sMailbox = 0;
        // A job for the finisher keeps it while a finisher is installed.
        BOOL bKeepsFinisher =
            pPriv->sDestination == DEST_FINISHER && (pPriv->wInstalledOptions & ACC_FINISHER_BITS) != 0;
        if (pPriv->bModelCode >= kFirstDestinationModel && pPriv->bModelCode <= kLastDestinationModel &&
            !bKeepsFinisher)
            pPriv->sDestination = DEST_STANDARD_TRAY;
        pPriv->bPageRefresh |= PAGEREFRESH_DESTINATION;
    }
}

void DeriveAccessorySettings(JobSettings* pJS)
{
    ApplyTrayPresence(&pJS->priv);
    MarkPageRefresh(pJS, 0);
}

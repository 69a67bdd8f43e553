// The Basic page's media type list and its two paper source lists (the
// first page's and the other pages'), with the trays the model offers.
#include "pages/basic_page_parts.h"

#include "pages/page_controls.h"
#include "ppd/lookups.h"
#include "res/dialog_ids.h"
#include "res/resource.h"
#include "settings/job_settings.h"

namespace {

// Lists used when the description lacks the feature.
const DisplayEntry kBuiltinMedia[] = {{IDS_BUILTIN_MEDIA_PLAIN, 1}, {IDS_BUILTIN_MEDIA_THICK, 2}};
const DisplayEntry kBuiltinTrays[] = {{IDS_BUILTIN_SOURCE_UPPER, DMBIN_UPPER},
                                      {IDS_BUILTIN_SOURCE_LOWER, DMBIN_LOWER},
                                      {IDS_BUILTIN_SOURCE_TRAY2, DMBIN_LOWER},
                                      {IDS_BUILTIN_SOURCE_CASSETTE, DMBIN_LOWER},
                                      {IDS_BUILTIN_SOURCE_TRAY2, DMBIN_LOWER}};

// The flag is 0 when the other pages take the automatic source or the same bin as the first page,
// and 1 otherwise. For example, a first page of DMBIN_UPPER with other pages on DMBIN_LOWER gives
// 1, and other pages on DMBIN_AUTO give 0.
void UpdateSourceDiffers(PrivateJobSettings* pPriv, int16_t sFirst)
{
    pPriv->bSourceDiffers =
        (pPriv->sOtherPagesSource == DMBIN_AUTO || pPriv->sOtherPagesSource == sFirst) ? 0 : 1;
}

// Multipurpose tray or manual feed on model code 2 sends the output to the
// standard tray; the Advanced page then forces manual duplex.
void UpdateManualFeedRequest(PrivateJobSettings* pPriv, int iBin, BOOL bSetDestination)
{
    // Only model code 2 with the multipurpose tray or manual feed sets the refresh bit. Any other
    // bin or model clears it, so moving away from manual feed withdraws the request. OnSource
    // passes bFirstPage here, so only a first-page choice rewrites the destination.
    if ((iBin == BIN_MPTRAY || iBin == DMBIN_MANUAL) && pPriv->bModelCode == 2) {
        if (bSetDestination)
            pPriv->sDestination = DEST_STANDARD_TRAY;
        pPriv->bPageRefresh |= PAGEREFRESH_MANUAL_FEED;
    } else {
        pPriv->bPageRefresh &= BYTE(~PAGEREFRESH_MANUAL_FEED);
    }
}

}  // namespace

// --- media and sources ---------------------------------------------------------

void FillMediaList(HWND hDlg, PrinterContext* pContext)
{
    HWND hList = Item(hDlg, IDC_BASIC_MEDIA);
    SendMessageW(hList, CB_RESETCONTENT, 0, 0);
    const PrinterDescription* pDesc = pContext->pDescription;
    const UiFeature* pMedia = pDesc ? PredefinedFeature(pDesc, PREDEF_MEDIATYPE) : nullptr;
    DWORD cOptions = pMedia ? OptionCount(pDesc, pMedia) : 0;
    // The description's MediaType options decide the count. Without the feature, the two built-in
    // entries are used.
    DWORD cEntries = cOptions ? cOptions : DWORD(sizeof(kBuiltinMedia) / sizeof(kBuiltinMedia[0]));
    DisplayEntry* pList = NewDisplayList(pContext, PAGE_LIST_MEDIA, cEntries);
    if (!pList)
        return;
    DWORD n = 0;
    if (cOptions) {
        // The loop stops at cEntries even if the option chain runs longer. An option without a
        // keyword gets string id 0, which LoadPageString rejects, so it stays in pList but gets no
        // combo entry.
        for (const UiOption* pOption = FeatureOptions(pDesc, pMedia); pOption && n < cEntries;
             pOption = BpdOption(pDesc, pOption->pNext)) {
            const char* pszKeyword = BpdStr(pDesc, pOption->pKeyword);
            // The value starts at 0 in case OptionNumber finds no number in the invocation.
            long lValue = 0;
            OptionNumber(pDesc, pOption->pInvocation, &lValue);
            pList[n].wStringId = WORD(pszKeyword ? OptionDisplayStringId(pszKeyword) : 0);
            pList[n].sValue = int16_t(lValue);
            ++n;
        }
    } else {
        for (; n < cEntries; ++n)
            pList[n] = kBuiltinMedia[n];
    }
    // The terminator lets later readers of the stored list find its end without a count.
    pList[n].wStringId = DISPLAY_LIST_END;
    for (DWORD i = 0; i < n; ++i) {
        wchar_t szText[128];
        if (LoadPageString(pContext, pList[i].wStringId, szText, 128))
            ComboAdd(hList, szText, pList[i].sValue);
    }
    // ComboShowData returns the data of the entry it shows. Writing that back keeps the setting
    // equal to what the list displays.
    int16_t& sMedia = pContext->jobSettings.priv.sMediaType;
    sMedia = int16_t(ComboShowData(hList, sMedia));
}

// The description's default media value (0 without a MediaType feature).
int16_t DefaultMediaValue(const PrinterDescription* pDesc)
{
    const UiFeature* pMedia = pDesc ? PredefinedFeature(pDesc, PREDEF_MEDIATYPE) : nullptr;
    // The feature's uDefault index chooses the option. A missing feature, option or number gives
    // 0.
    const UiOption* pOption = pMedia ? OptionAt(pDesc, pMedia, int(pMedia->uDefault)) : nullptr;
    long lValue = 0;
    if (pOption && OptionNumber(pDesc, pOption->pInvocation, &lValue))
        return int16_t(lValue);
    return 0;
}

void FillSourceLists(HWND hDlg, PrinterContext* pContext)
{
    HWND hFirst = Item(hDlg, IDC_BASIC_FIRST_PAGE);
    HWND hOther = Item(hDlg, IDC_BASIC_OTHER_PAGES);
    SendMessageW(hFirst, CB_RESETCONTENT, 0, 0);
    SendMessageW(hOther, CB_RESETCONTENT, 0, 0);

    JobSettings* pJS = &pContext->jobSettings;
    const PrinterDescription* pDesc = pContext->pDescription;
    const UiFeature* pSlots = pDesc ? PredefinedFeature(pDesc, PREDEF_INPUTSLOT) : nullptr;
    DWORD cOptions = pSlots ? OptionCount(pDesc, pSlots) : 0;
    DWORD cEntries = cOptions ? cOptions : DWORD(sizeof(kBuiltinTrays) / sizeof(kBuiltinTrays[0]));
    DisplayEntry* pList = NewDisplayList(pContext, PAGE_LIST_TRAY, cEntries);
    if (pList) {
        DWORD n = 0;
        if (cOptions) {
            // iPos counts every option in the chain, skipped ones included, because the loop
            // increment still runs after continue. On a model outside IsSlotOffered's list,
            // position 2 is dropped without INSTALLED_LOWER_TRAY, and later entries then land at n
            // below iPos.
            int iPos = 0;
            for (const UiOption* pOption = FeatureOptions(pDesc, pSlots); pOption && n < cEntries;
                 pOption = BpdOption(pDesc, pOption->pNext), ++iPos) {
                const char* pszKeyword = BpdStr(pDesc, pOption->pKeyword);
                if (!pszKeyword || !IsSlotOffered(pJS->priv.bModelCode, pJS->priv.wInstalledOptions, iPos))
                    continue;
                pList[n].wStringId = WORD(OptionDisplayStringId(pszKeyword));
                // The bin code stored as item data is what selection, ComboShowData and the
                // printer picture's click all compare against.
                pList[n].sValue = BinCodeOfSlot(pszKeyword);
                ++n;
            }
        } else {
            for (; n < cEntries; ++n)
                pList[n] = kBuiltinTrays[n];
        }
        pList[n].wStringId = DISPLAY_LIST_END;
        for (DWORD i = 0; i < n; ++i) {
            wchar_t szText[128];
            if (LoadPageString(pContext, pList[i].wStringId, szText, 128))
                ComboAdd(hFirst, szText, pList[i].sValue);
            // The other pages follow the first page's source when they take
            // the automatic one.
            UINT uOther = pList[i].wStringId == IDS_SOURCE_AUTO_SELECT ? IDS_SOURCE_SAME_AS_FIRST : pList[i].wStringId;
            // Both lists carry the same bin values; only the label of the automatic entry differs.
            if (LoadPageString(pContext, uOther, szText, 128))
                ComboAdd(hOther, szText, pList[i].sValue);
        }
    }

    // This matches the printer picture, which is not clickable for the user-defined size. Both
    // lists show their first entry, and every source field is reset to automatic.
    if (pJS->dm.dmPaperSize == DMPAPER_USER) {
        SendMessageW(hFirst, CB_SETCURSEL, 0, 0);
        SendMessageW(hOther, CB_SETCURSEL, 0, 0);
        pJS->dm.dmDefaultSource = DMBIN_AUTO;
        pJS->priv.sFirstPageSource = DMBIN_AUTO;
        pJS->priv.sOtherPagesSource = DMBIN_AUTO;
        pJS->priv.bSourceDiffers = 0;
    } else {
        // A source the list does not offer (a tray taken away, a record of
        // another printer) becomes the entry shown.
        int16_t sFirst = int16_t(ComboShowData(hFirst, pJS->dm.dmDefaultSource));
        int16_t sOther = int16_t(ComboShowData(hOther, pJS->priv.sOtherPagesSource));
        // Settings are written only when a stored source had to be replaced. dmDefaultSource and
        // sFirstPageSource are kept equal here.
        if (sFirst != pJS->dm.dmDefaultSource || sOther != pJS->priv.sOtherPagesSource) {
            pJS->dm.dmDefaultSource = sFirst;
            pJS->priv.sFirstPageSource = sFirst;
            pJS->priv.sOtherPagesSource = sOther;
            UpdateSourceDiffers(&pJS->priv, sFirst);
        }
    }
    // The picture is redrawn so that it follows the first page's source.
    Redraw(hDlg, IDC_BASIC_PRINTER_PICTURE);
}

void OnMedia(HWND hDlg, PrinterContext* pContext)
{
    LPARAM lValue = 0;
    // With no selection in the list, the setting stays as it was.
    if (!ComboSelectedData(Item(hDlg, IDC_BASIC_MEDIA), &lValue))
        return;
    pContext->jobSettings.priv.sMediaType = int16_t(lValue);
    Changed(hDlg);
}

void OnSource(HWND hDlg, PrinterContext* pContext, BOOL bFirstPage)
{
    JobSettings* pJS = &pContext->jobSettings;
    LPARAM lBin = 0;
    if (!ComboSelectedData(Item(hDlg, bFirstPage ? IDC_BASIC_FIRST_PAGE : IDC_BASIC_OTHER_PAGES), &lBin))
        return;
    int16_t sBin = int16_t(lBin);
    // The first page's source lives both in the DEVMODE and in the private settings. The other
    // pages' source lives only in the private settings.
    if (bFirstPage) {
        pJS->dm.dmDefaultSource = sBin;
        pJS->priv.sFirstPageSource = sBin;
    } else {
        pJS->priv.sOtherPagesSource = sBin;
    }
    // The flag is recomputed against the first page's source whichever list changed.
    UpdateSourceDiffers(&pJS->priv, pJS->priv.sFirstPageSource);
    UpdateManualFeedRequest(&pJS->priv, sBin, bFirstPage);
    // Only the first page's source is shown in the printer picture.
    if (bFirstPage)
        Redraw(hDlg, IDC_BASIC_PRINTER_PICTURE);
    Changed(hDlg);
}

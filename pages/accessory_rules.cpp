// The Accessories page's rules over the private job settings.
#include "pages/accessory_rules.h"

#include "core/build_config.h"
#include "res/resource.h"

namespace {

struct CodeRange {
    BYTE bFirst;
    BYTE bLast;
};

// Models on which build B never offers the optional lower tray.
const CodeRange kNoLowerTrayB[] = {{3, 4}, {9, 9}, {13, 14}, {72, 82}, {85, 87}, {192, 223}, {240, 240}};

template <size_t N>
BOOL InRanges(const CodeRange (&ranges)[N], BYTE bCode)
{
    for (const CodeRange& r : ranges)
        if (bCode >= r.bFirst && bCode <= r.bLast)
            return TRUE;
    return FALSE;
}

// The models with their own tray rules.
const BYTE kModelTowers = 1;  // trays 2-4 and tower feeders
const BYTE kModelTwoTrays = 2;  // trays 3 and 4 and a multipurpose tray option

// Tower feeders by the lowest of the tower bits (4, 5, 6, 7).
const int kTowerFeeders[4] = {3, 4, 5, 7};

// Paper names of the source list by paper code; model code 2 names some
// papers by their feed edge.
struct TrayPaperName {
    int32_t lCode;
    WORD wStringId;
    WORD wModel2StringId;  // 0: the same as wStringId
};
const TrayPaperName kTrayPaperNames[] = {
    {DMPAPER_USER, IDS_PAPER_USER, 0},
    {2048, IDS_PAPER_GROUP_A4_LETTER, 0},
    {2049, IDS_PAPER_GROUP_B5_EXECUTIVE, 0},
    {2050, IDS_PAPER_GROUP_ENVELOPE, 0},
    {TRAY_UNDEFINED, IDS_UNDEFINED, 0},
    {1, IDS_PS_LETTER, IDS_PS_LETTER_LONG_EDGE},
    {3, IDS_PS_LEDGER, 0},
    {5, IDS_PS_LEGAL, 0},
    {7, IDS_PS_EXECUTIVE, IDS_PS_EXECUTIVE_LONG_EDGE},
    {8, IDS_PS_A3, 0},
    {9, IDS_PS_A4, IDS_PS_A4_LONG_EDGE},
    {11, IDS_PS_A5, 0},
    {12, IDS_PS_JIS_B4, 0},
    {13, IDS_PS_JIS_B5, 0},
    {14, IDS_PS_FOLIO, 0},
    {20, IDS_PS_COM10, 0},
    {27, IDS_PS_DL, 0},
    {28, IDS_PS_C5, 0},
    {30, IDS_PS_C4, 0},
    {34, IDS_PS_B5, IDS_PS_B5_LONG_EDGE},
    {35, IDS_PS_B6, 0},
    {37, IDS_PS_MONARCH, 0},
    {43, IDS_PS_POSTCARD, 0},
    {70, IDS_PS_A6, 0},
    {73, IDS_PS_ENVELOPE_MAX, 0},
    {91, IDS_PS_ENVELOPE_4, 0},
    {257, IDS_PS_ORGANIZER_J, 0},
    {258, IDS_PS_ORGANIZER_K, 0},
    {259, IDS_PS_ORGANIZER_L, 0},
    {260, IDS_PS_ORGANIZER_M, 0},
    {261, IDS_PS_3X5, 0},
    {262, IDS_PS_A4_LONG, 0},
    {263, IDS_PS_DL_LONG_EDGE, 0},
    {1025, IDS_PS_LETTER_SHORT_EDGE, 0},
    {1031, IDS_PS_EXECUTIVE_SHORT_EDGE, 0},
    {1033, IDS_PS_A4_SHORT_EDGE, 0},
    {1058, IDS_PS_B5_SHORT_EDGE, 0},
};

// Sizes no tray of the family feeds (printed only scaled onto another paper).
const WORD kNeverFed[] = {IDS_PS_A3, IDS_PS_LEDGER, IDS_PS_JIS_B4};
// Tray 1 of most models feeds no envelope, organizer, index card, A4 Long
// or user-defined size (the display ids from Com-10 to User Defined), nor
// these envelopes.
const WORD kNotFromTray1[] = {IDS_PS_ENVELOPE_4, IDS_PS_ENVELOPE_MAX, IDS_PS_DL_LONG_EDGE};
// Tray 2 feeds none of those, nor B6, A6 and postcards.
const WORD kNotFromTray2[] = {IDS_PS_B6, IDS_PS_A6, IDS_PS_POSTCARD, IDS_PS_ENVELOPE_4, IDS_PS_ENVELOPE_MAX,
                              IDS_PS_DL_LONG_EDGE};

template <size_t N>
BOOL InList(const WORD (&ids)[N], WORD wId)
{
    for (WORD w : ids)
        if (w == wId)
            return TRUE;
    return FALSE;
}

// Memory adjustments of the models whose base memory is not 32 MB.
struct MemoryAdjustment {
    BYTE bModelCode;
    int8_t cMegabytes;
};
const MemoryAdjustment kMemoryAdjustments[] = {{3, -2}, {4, -2}, {72, -2}, {74, -2}, {76, -2}, {82, -2},
                                               {9, -12}, {10, -8}, {16, 16}};
const WORD kBaseMemoryMB = 32;

void SetSlot(PrivateJobSettings* pPriv, int iSlot, BOOL bPresent)
{
    TrayMapEntry& entry = pPriv->trayMap[iSlot];
    if (!bPresent) {
        entry.lPaperCode = TRAY_ABSENT;
        entry.lTrayId = TRAY_ABSENT;
    } else if (entry.lPaperCode == TRAY_ABSENT) {
        entry.lPaperCode = TRAY_UNDEFINED;
        entry.lTrayId = TRAY_ABSENT;
    }
}

// Tower slots 4 to 3 + cFeeders present, the others absent.
void SetTowerFeeders(PrivateJobSettings* pPriv, int cFeeders)
{
    for (int i = 0; i < TRAY_SLOT_TOWER_COUNT; ++i)
        SetSlot(pPriv, TRAY_SLOT_FIRST_TOWER + i, i < cFeeders);
}

// Tower feeders of the first tower bit set (model code 1), 0 for none.
int TowerFeedersOf(WORD wTowerBits)
{
    for (int i = 0; i < 4; ++i)
        if (wTowerBits & (0x10 << i))
            return kTowerFeeders[i];
    return 0;
}

}  // namespace

void DefaultAccessoryTrays(PrivateJobSettings* pPriv)
{
    for (int i = 0; i < TRAY_SLOTS; ++i) {
        pPriv->trayMap[i].lPaperCode = TRAY_ABSENT;
        pPriv->trayMap[i].lTrayId = TRAY_ABSENT;
    }
    pPriv->trayMap[TRAY_SLOT_FIRST_TRAY].lPaperCode = TRAY_UNDEFINED;
    pPriv->trayMap[TRAY_SLOT_FIRST_TRAY].lTrayId = TRAY_UNDEFINED;
    pPriv->trayMap[TRAY_SLOT_LAST].lPaperCode = TRAY_UNDEFINED;
    pPriv->lAccessoryCode = DMBIN_AUTO;
}

BOOL AccessoryOffered(BYTE bModelCode, WORD wInstalled, int iBit)
{
    if (iBit < 0 || iBit >= ACC_OPTION_BITS)
        return FALSE;
    const WORD wBit = WORD(1u << iBit);
    if (wBit != ACC_OFFERED_BIT || (wInstalled & wBit))
        return FALSE;
    if (bModelCode == kModelTowers && (wInstalled & ACC_TOWER_BITS))
        return FALSE;
    if (bModelCode == kModelTwoTrays && (wInstalled & ACC_TRAY_BITS))
        return FALSE;
    if (IsBuildB() && InRanges(kNoLowerTrayB, bModelCode))
        return FALSE;
    return TRUE;
}

WORD OpeningInstalledMask(BYTE bModelCode, WORD wInstalled)
{
    // Every installed option stays: the mask is also what the Destination
    // choices of later jobs and the other tools read, and an option the page
    // does not offer still shows in the Installed list and can be removed.
    if (bModelCode == kModelTowers) {
        // Trays are stacked from the first one down: n trays are bits 0 to n-1.
        int cTrays = (wInstalled & 1) + ((wInstalled >> 1) & 1) + ((wInstalled >> 2) & 1);
        wInstalled = WORD((wInstalled & ~ACC_TRAY_BITS) | ((1u << cTrays) - 1));
    }
    return wInstalled;
}

void ApplyTrayPresence(PrivateJobSettings* pPriv)
{
    const WORD w = pPriv->wInstalledOptions;
    switch (pPriv->bModelCode) {
    case kModelTowers:
        for (int i = 0; i < 3; ++i)
            SetSlot(pPriv, 1 + i, (w >> i) & 1);
        SetTowerFeeders(pPriv, TowerFeedersOf(w & ACC_TOWER_BITS));
        break;
    case kModelTwoTrays: {
        // The lowest tray bit decides: the middle option brings two trays.
        BOOL bTray3 = (w & ACC_TRAY_BITS) != 0;
        BOOL bTray4 = (w & 0x1) == 0 && (w & 0x2) != 0;
        SetSlot(pPriv, 2, bTray3);
        SetSlot(pPriv, 3, bTray4);
        SetSlot(pPriv, TRAY_SLOT_LAST, (w & INSTALLED_TRAY_OPTION) != 0);
        break;
    }
    default:
        SetSlot(pPriv, 1, (w & INSTALLED_LOWER_TRAY) != 0);
        break;
    }
}

void ApplyTowerSupport(JobSettings* pJS, WORD wTfSupport)
{
    PrivateJobSettings* pPriv = &pJS->priv;
    const WORD wTowers = WORD(pPriv->wInstalledOptions & ACC_TOWER_BITS & (wTfSupport << 4));
    int cFeeders = 0;
    for (int i = 0; i < 4; ++i)
        if (wTowers == WORD(0x10 << i))
            cFeeders = kTowerFeeders[i];
    SetTowerFeeders(pPriv, cFeeders);
    const int iFirstMissing = BIN_TOWER1 + cFeeders;
    if (pPriv->sFirstPageSource >= iFirstMissing) {
        pPriv->sFirstPageSource = DMBIN_AUTO;
        pJS->dm.dmDefaultSource = DMBIN_AUTO;
    }
    if (pPriv->sOtherPagesSource >= iFirstMissing)
        pPriv->sOtherPagesSource = DMBIN_AUTO;
}

int ListAccessorySources(const PrivateJobSettings* pPriv, AccessorySource* pRows)
{
    // The first three trays listed are the platform's upper, lower and
    // middle bins; a fourth is the family's tray code.
    static const int16_t s_asTrayBins[TRAY_SLOT_TRAY_COUNT] = {DMBIN_UPPER, DMBIN_LOWER, 3, BIN_TRAY3};
    int cRows = 0, cTrays = 0, cTowers = 0;
    for (int iSlot = 0; iSlot < TRAY_SLOTS; ++iSlot) {
        if (!SlotPresent(pPriv, iSlot))
            continue;
        AccessorySource& row = pRows[cRows++];
        row.iSlot = iSlot;
        if (iSlot < TRAY_SLOT_FIRST_TOWER) {
            row.uNameId = IDS_SOURCE_TRAY_FORMAT;
            row.iNumber = iSlot + 1;
            row.sBinCode = s_asTrayBins[cTrays++];
        } else if (iSlot < TRAY_SLOT_LAST) {
            row.uNameId = IDS_SOURCE_TOWER_FORMAT;
            row.iNumber = iSlot - TRAY_SLOT_FIRST_TOWER + 1;
            row.sBinCode = int16_t(BIN_TOWER1 + cTowers++);
        } else if (IsDuplexUnitModel(pPriv)) {
            row.uNameId = IDS_SOURCE_MP_TRAY;
            row.iNumber = 0;
            row.sBinCode = BIN_MPTRAY;
        } else {
            row.uNameId = IDS_OPT_MANUAL;
            row.iNumber = 0;
            row.sBinCode = DMBIN_MANUAL;
        }
    }
    return cRows;
}

int DefaultSourceEntry(const AccessorySource* pRows, int cRows, DWORD lAccessoryCode)
{
    if (lAccessoryCode == DWORD(DMBIN_AUTO) || lAccessoryCode == 0)
        return 0;
    for (int i = 0; i < cRows; ++i)
        if (DWORD(int32_t(pRows[i].sBinCode)) == lAccessoryCode)
            return i + 1;
    return cRows;
}

UINT TrayPaperStringId(int32_t lPaperCode, BYTE bModelCode)
{
    for (const TrayPaperName& name : kTrayPaperNames) {
        if (name.lCode != lPaperCode)
            continue;
        return bModelCode == kModelTwoTrays && name.wModel2StringId ? name.wModel2StringId : name.wStringId;
    }
    return 0;
}

BOOL PaperExcludedForSlot(BYTE bModelCode, int iSlot, WORD wStringId)
{
    if (bModelCode == kModelTwoTrays)
        return FALSE;
    if (InList(kNeverFed, wStringId))
        return TRUE;
    if (bModelCode == kModelTowers || iSlot > 1)
        return FALSE;
    // Envelopes, organizers, index cards, A4 Long and the user-defined size.
    if (wStringId >= IDS_PS_COM10 && wStringId <= IDS_PS_USER)
        return TRUE;
    return iSlot == 0 ? InList(kNotFromTray1, wStringId) : InList(kNotFromTray2, wStringId);
}

WORD DefaultMemoryMB(BYTE bModelCode)
{
    for (const MemoryAdjustment& adj : kMemoryAdjustments)
        if (adj.bModelCode == bModelCode)
            return WORD(kBaseMemoryMB + adj.cMegabytes);
    return kBaseMemoryMB;
}

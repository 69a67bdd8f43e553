// The Accessories page's rules over the private job settings, apart from
// its window: which options a model offers and keeps, which tray slots the
// installed options make present, the bin codes and names of the source
// lists, and which papers a tray takes. Private to pages/; the page
// (accessories_page.cpp) and the device store's derivation step use them.
#pragma once

#ifdef _WIN32
#include "core/types.h"
#include "settings/job_settings.h"

// Option bits the page handles: one per bit of wInstalledOptions.
#define ACC_OPTION_BITS 16
// The one option bit the page ever offers: the optional lower paper tray.
#define ACC_OFFERED_BIT 0x0001
// Option bits of the tower feeders of model code 1 (bit 4: 3 feeders, bit 5:
// 4, bit 6: 5, bit 7: 7).
#define ACC_TOWER_BITS 0x00F0
// Option bits of the trays 2-4 of model code 1.
#define ACC_TRAY_BITS 0x0007
// Option bits of a finisher: with one of them installed, a job bound for the
// finisher keeps its destination when the accessories change.
#define ACC_FINISHER_BITS 0x0060

// Tray slots of trayMap.
enum {
    TRAY_SLOT_FIRST_TRAY = 0,   // trays 1-4: slots 0-3
    TRAY_SLOT_TRAY_COUNT = 4,
    TRAY_SLOT_FIRST_TOWER = 4,  // tower feeders 1-7: slots 4-10
    TRAY_SLOT_TOWER_COUNT = 7,
    TRAY_SLOT_LAST = 11,        // the multipurpose tray or the manual feed
};
// Paper and tray ID values of a slot.
#define TRAY_ABSENT (-2)       // paper: the tray is not there; tray ID: none
#define TRAY_UNDEFINED (-1)    // paper: there, paper not set; tray ID: not identified

inline BOOL SlotPresent(const PrivateJobSettings* pPriv, int iSlot)
{
    return pPriv->trayMap[iSlot].lPaperCode != TRAY_ABSENT;
}

// The tray map of a fresh printer (also what "Default" restores): tray 1 and
// the last slot there, paper not set; everything else absent.
void DefaultAccessoryTrays(PrivateJobSettings* pPriv);

// Whether the Available list offers the bit for the model with this
// installed mask (only the lower tray is ever offered, and not beside the
// options it cannot go with).
BOOL AccessoryOffered(BYTE bModelCode, WORD wInstalled, int iBit);
// The installed mask as the page keeps it when it opens: every bit, with
// model code 1's trays made a run from bit 0.
WORD OpeningInstalledMask(BYTE bModelCode, WORD wInstalled);

// Tray presence after the installed options changed: slots that become
// present get paper "not set" and no tray ID, slots that stay keep their
// values, slots that go are absent.
void ApplyTrayPresence(PrivateJobSettings* pPriv);

// Model code 1 at opening: the tower feeders the installed and supported
// (wTfSupport, bit 0 = option bit 4) tower bits give; sources on a feeder
// that is not there become automatic.
void ApplyTowerSupport(JobSettings* pJS, WORD wTfSupport);

// One row of the source lists: a present slot with its display name and
// the bin code the default-source list stores for it.
struct AccessorySource {
    int iSlot;
    UINT uNameId;    // IDS_SOURCE_TRAY_FORMAT, IDS_SOURCE_TOWER_FORMAT, IDS_SOURCE_MP_TRAY or IDS_OPT_MANUAL
    int iNumber;     // the number the format takes (1-4, 1-7), 0 for a name without one
    int16_t sBinCode;
};
// The present slots in slot order; returns the number of rows (at most
// TRAY_SLOTS).
int ListAccessorySources(const PrivateJobSettings* pPriv, AccessorySource* pRows);

// The default-source list's entry for lAccessoryCode: 0 for automatic (7 or
// 0), the entry whose code matches, or the last entry when none does.
// Entry 0 is automatic selection; entries 1..cRows the rows.
int DefaultSourceEntry(const AccessorySource* pRows, int cRows, DWORD lAccessoryCode);

// The string of a tray's paper in the source list; 0 for a code without
// one (shown empty).
UINT TrayPaperStringId(int32_t lPaperCode, BYTE bModelCode);

// Whether the paper list of the slot leaves out the paper entry with this
// display string id (the sizes a tray cannot feed).
BOOL PaperExcludedForSlot(BYTE bModelCode, int iSlot, WORD wStringId);

// Printer memory in megabytes when no factory default is stored: 32 MB
// plus the model's adjustment.
WORD DefaultMemoryMB(BYTE bModelCode);

#endif  // _WIN32

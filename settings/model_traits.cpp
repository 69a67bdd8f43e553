// The model traits table: what each model code means for the record's rules,
// the capability answers and the pages, in one place beside the model rows.
#include "settings/model_table.h"

namespace {

const ModelTraitsRow kTraits[] = {
    {0, 0, MODELT_BUILTIN_LOWER_TRAY | MODELT_AUTO_TO_MPTRAY},
    {1, 1, MODELT_BUILTIN_LOWER_TRAY | MODELT_MAILBOX_5_10},
    {2, 2, MODELT_STAPLER | MODELT_OPTION_SOURCE_RULE | MODELT_MAILBOX_4},
    {3, 4, MODELT_EVERY_SLOT},
    {9, 9, MODELT_EVERY_SLOT},
    {13, 14, MODELT_EVERY_SLOT},
    {72, 82, MODELT_EVERY_SLOT},
    {85, 87, MODELT_EVERY_SLOT},
    {96, 99, MODELT_RATE_16},
    {97, 97, MODELT_DUPLEX_UNIT},
    {99, 101, MODELT_DUPLEX_UNIT},
    {105, 105, MODELT_DUPLEX_UNIT},
    {107, 107, MODELT_DUPLEX_UNIT},
    {176, 191, MODELT_DUPLEX_UNIT},
    {192, 223, MODELT_EVERY_SLOT},
};

// Accessory bits of the mailbox units.
const DWORD kAccMailbox5 = 0x2000;
const DWORD kAccMailbox10 = 0x4000;
const DWORD kAccMailbox4 = 0x10;

}  // namespace

WORD ModelTraitsOf(BYTE bModelCode)
{
    WORD wTraits = 0;
    for (const ModelTraitsRow& row : kTraits)
        if (bModelCode >= row.bFirstCode && bModelCode <= row.bLastCode)
            wTraits |= row.wTraits;
    return wTraits;
}

WORD ModelFallbackPrintRate(BYTE bModelCode)
{
    return ModelHas(bModelCode, MODELT_RATE_16) ? 16 : 18;
}

BYTE ModelMailboxCount(BYTE bModelCode, DWORD dwAccessories)
{
    WORD wTraits = ModelTraitsOf(bModelCode);
    if (wTraits & MODELT_MAILBOX_5_10) {
        if (dwAccessories & kAccMailbox5)
            return 5;
        return (dwAccessories & kAccMailbox10) ? 10 : 0;
    }
    if (wTraits & MODELT_MAILBOX_4)
        return (dwAccessories & kAccMailbox4) ? 4 : 0;
    return 0;
}

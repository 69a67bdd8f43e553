// Model table: the *NickName of the description selects a model profile.
#pragma once

#include "core/types.h"

struct ModelRow {
    const char16_t* szNickName;
    BYTE bModelCode;
    const char16_t* szCompanionProgram;
    const char16_t* szToolAtom;
    const char16_t* szOptionIni;
    const char16_t* szCopyIni;
    const char16_t* szIniData;
    const char16_t* szDefData;
};

// One selected profile; every name fits a 16-character field of the record.
struct ModelProfile {
    BYTE bModelCode;
    char16_t szCompanionProgram[16];
    char16_t szToolAtom[16];
    char16_t szOptionIni[16];
    char16_t szCopyIni[16];
    char16_t szIniData[16];
    char16_t szDefData[16];
};

// Selects the profile of a description's *NickName (8-bit): "RGT" models
// derive code and names from the nickname (build B: file names from the
// description file's name, pszDescFile, UTF-16 path or null); other nicknames
// are compared with the rows of g_build without case, the fallback row when
// none matches.
void SelectModelProfile(const char* pszNickName, const char16_t* pszDescFile, ModelProfile* pProfile);

// What a model code says about the printer beyond the names of its row. The
// rules of the record, the capability answers and the pages ask these
// instead of testing model codes themselves.
enum : WORD {
    MODELT_DUPLEX_UNIT = 0x0001,      // prints both sides with its duplex unit
    MODELT_EVERY_SLOT = 0x0002,       // every input slot is listed, whatever the installed options
    MODELT_RATE_16 = 0x0004,          // 16 pages a minute where the description gives no rate (else 18)
    MODELT_BUILTIN_LOWER_TRAY = 0x0008,  // the render options always carry the lower tray
    MODELT_AUTO_TO_MPTRAY = 0x0010,   // automatic selection feeds from the multipurpose tray
    MODELT_STAPLER = 0x0020,          // staples (DC_STAPLE)
    MODELT_OPTION_SOURCE_RULE = 0x0040,  // hand-fed source flag follows the tray option (INSTALLED_TRAY_OPTION)
    MODELT_MAILBOX_5_10 = 0x0080,     // mailbox unit of 5 or 10 trays (accessory bits 0x2000, 0x4000)
    MODELT_MAILBOX_4 = 0x0100,        // mailbox unit of 4 trays (accessory bit 0x10)
};

// One range of model codes and the traits they have; a code has the traits
// of every range that holds it.
struct ModelTraitsRow {
    BYTE bFirstCode;
    BYTE bLastCode;
    WORD wTraits;  // MODELT_*
};

// The traits of a model code (0 for a code no range holds).
WORD ModelTraitsOf(BYTE bModelCode);
inline BOOL ModelHas(BYTE bModelCode, WORD wTrait)
{
    return (ModelTraitsOf(bModelCode) & wTrait) != 0;
}
// The model's print rate in pages a minute when the description gives none.
WORD ModelFallbackPrintRate(BYTE bModelCode);
// Mailbox trays of the model's mailbox unit for the installed accessories
// ("ACC": wInstalledOptions low, wAccessoryOptions high); 0 without one.
BYTE ModelMailboxCount(BYTE bModelCode, DWORD dwAccessories);

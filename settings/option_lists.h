// The value lists that the capability answers and the document sheet both
// take from a printer's description: papers, bins and resolutions in the
// order the description lists them, and the numbers the options of the
// numeric features stand for. Each list function fills its arrays (null:
// count only) and returns the number of entries.
#pragma once

#include "ppd/description.h"
#include "settings/job_settings.h"

#define PAPER_NAME_CHARS 64  // one short paper name, terminator included
#define BIN_NAME_CHARS 24    // one bin name, terminator included

// Papers: the options of the Paper feature when the description has one,
// else those of PageSize. Codes are the option's value read as a number
// (Paper feature) or the paper code of its keyword; sizes are width and
// length pairs in tenths of a millimetre of the PageSize option at the same
// position, the user-defined size (value 256) giving the record's custom
// size; names are the keyword's short paper name, empty without one.
DWORD ListPaperCodes(const PrinterDescription* pDesc, WORD* pCodes);
DWORD ListPaperSizes(const PrinterDescription* pDesc, const PrivateJobSettings* pPriv, LONG* pSizes);
DWORD ListPaperNames(const PrinterDescription* pDesc, char16_t* pNames);

// Input slots. The third slot is the optional lower tray: listed only when
// wInstalledOptions has it, or for models that list every slot. Codes are
// bin codes, names the slot keyword's display name in BIN_NAME_CHARS slots.
DWORD ListBins(const PrinterDescription* pDesc, WORD wInstalledOptions, BYTE bModelCode, WORD* pCodes,
               char16_t* pNames);

// The dots of a Resolution option whose keyword reads as a number above 0;
// FALSE for any other option (such as a named mode).
BOOL NumericResolution(const PrinterDescription* pDesc, const UiOption* pOption, long* plDpi);

// Resolution pairs (x, y; two values per entry) of the options whose keyword
// reads as a number of dots above 0; one pair of the default resolution
// when there is none.
DWORD ListResolutions(const PrinterDescription* pDesc, LONG* pPairs);

// Per option of a predefined feature, its value read as a number (0 when it
// has none); options without a keyword are left out. 0 without the feature.
DWORD ListOptionValues(const PrinterDescription* pDesc, WORD wPredefined, LONG* pValues);

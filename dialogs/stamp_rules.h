// The values of the date and time stamp: the background grey that stands
// for a darkness and the darkness read back from a stored colour, the grey
// the sample shows for the text colour, the format codes inside
// lStampFlags, and the day and month abbreviations (or the custom format
// codes) the printer reads from stampNames.
//
// Portable: no platform call, so the arithmetic is tested natively.
#pragma once

#include "core/types.h"

#define STAMP_DARKNESS_MAX 100  // percent of full black

// The "None" codes of both the standard and the custom lists.
#define STAMP_DATE_NONE 7
#define STAMP_TIME_NONE 31
// Custom lists hold at most this many entries before their "None".
#define STAMP_DATE_CUSTOM_MAX 7
#define STAMP_TIME_CUSTOM_MAX 31

// The standard lists: one code per entry, in list order.
#define STAMP_STANDARD_ENTRIES 5
extern const BYTE g_abStampDateCodes[STAMP_STANDARD_ENTRIES];
extern const BYTE g_abStampTimeCodes[STAMP_STANDARD_ENTRIES];

// stampNames: 7 day names (Sunday first), then 12 month names, each an
// 8-bit text of at most 4 characters ending with a NUL in its 6-byte slot.
#define STAMP_NAME_SLOTS 19
#define STAMP_NAME_SLOT_BYTES 6
#define STAMP_NAME_CHARS 4
#define STAMP_FIRST_MONTH_SLOT 7
// The English abbreviations, for names the resource module lacks.
extern const char* const g_apszStampNames[STAMP_NAME_SLOTS];

// The background colour (grey in red, green and blue) of a darkness; a
// darkness outside 0-100 is clamped.
DWORD StampBackColorOfDarkness(int iDarkness);
// The darkness a stored background colour stands for (0-100); white is 0.
int StampDarknessOfColor(DWORD lColor);
// The grey the sample draws a text colour in: (5 red + 9 green + 2 blue) / 16.
BYTE StampTextGrey(DWORD lColor);

// Format codes inside lStampFlags.
DWORD StampDateCode(DWORD lFlags);
DWORD StampTimeCode(DWORD lFlags);
DWORD StampWithDateCode(DWORD lFlags, DWORD dwCode);
DWORD StampWithTimeCode(DWORD lFlags, DWORD dwCode);

// Writes one name into its slot: at most STAMP_NAME_SLOT_BYTES - 1 bytes of
// pszName (the caller cuts multi-byte text at a character boundary), the
// rest of the slot zero. A slot outside 0-18 is ignored.
void StampSetName(BYTE* pNames, int iSlot, const char* pszName);
// With custom lists the first 8 bytes hold the date code and the time code
// of lFlags as little-endian 32-bit integers.
void StampSetCodes(BYTE* pNames, DWORD lFlags);

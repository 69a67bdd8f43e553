// The date and time stamp's values; see stamp_rules.h.
#include "dialogs/stamp_rules.h"

#include "settings/job_settings.h"

#include <cstring>

const BYTE g_abStampDateCodes[STAMP_STANDARD_ENTRIES] = {0, 1, 4, 5, STAMP_DATE_NONE};
const BYTE g_abStampTimeCodes[STAMP_STANDARD_ENTRIES] = {0, 1, 16, 17, STAMP_TIME_NONE};

const char* const g_apszStampNames[STAMP_NAME_SLOTS] = {
    "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat",
    "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec",
};

namespace {

BYTE Red(DWORD lColor)
{
    return BYTE(lColor & 0xFF);
}
BYTE Green(DWORD lColor)
{
    return BYTE((lColor >> 8) & 0xFF);
}
BYTE Blue(DWORD lColor)
{
    return BYTE((lColor >> 16) & 0xFF);
}

// The grey level of a darkness, as the printer's own tools compute it: the
// darkness scaled to 0-255, kept to 8 bits, inverted.
BYTE GreyOfDarkness(int iDarkness)
{
    return BYTE((BYTE(iDarkness * 255 / 100)) ^ 0xFF);
}

void PutLong(BYTE* p, DWORD dw)
{
    p[0] = BYTE(dw);
    p[1] = BYTE(dw >> 8);
    p[2] = BYTE(dw >> 16);
    p[3] = BYTE(dw >> 24);
}

}  // namespace

DWORD StampBackColorOfDarkness(int iDarkness)
{
    if (iDarkness < 0)
        iDarkness = 0;
    if (iDarkness > STAMP_DARKNESS_MAX)
        iDarkness = STAMP_DARKNESS_MAX;
    DWORD g = GreyOfDarkness(iDarkness);
    return g | (g << 8) | (g << 16);
}

int StampDarknessOfColor(DWORD lColor)
{
    // The colour's luminance as a percentage, then corrected by one where
    // the grey of that percentage falls beside the luminance, so that every
    // darkness stored reads back as itself.
    int iLuminance = StampTextGrey(lColor);
    int iPercent = iLuminance * 100 / 255;
    int iGrey = GreyOfDarkness(100 - iPercent);
    int iDarkness = 100 - iPercent;
    if (iGrey < iLuminance)
        iDarkness = 99 - iPercent;
    else if (iGrey > iLuminance)
        iDarkness = 101 - iPercent;
    if (iDarkness < 0)
        iDarkness = 0;
    if (iDarkness > STAMP_DARKNESS_MAX)
        iDarkness = STAMP_DARKNESS_MAX;
    return iDarkness;
}

BYTE StampTextGrey(DWORD lColor)
{
    return BYTE((5 * Red(lColor) + 9 * Green(lColor) + 2 * Blue(lColor)) / 16);
}

DWORD StampDateCode(DWORD lFlags)
{
    return (lFlags & STAMP_DATE_MASK) >> STAMP_DATE_SHIFT;
}

DWORD StampTimeCode(DWORD lFlags)
{
    return (lFlags & STAMP_TIME_MASK) >> STAMP_TIME_SHIFT;
}

DWORD StampWithDateCode(DWORD lFlags, DWORD dwCode)
{
    return (lFlags & ~STAMP_DATE_MASK) | ((dwCode << STAMP_DATE_SHIFT) & STAMP_DATE_MASK);
}

DWORD StampWithTimeCode(DWORD lFlags, DWORD dwCode)
{
    return (lFlags & ~STAMP_TIME_MASK) | ((dwCode << STAMP_TIME_SHIFT) & STAMP_TIME_MASK);
}

void StampSetName(BYTE* pNames, int iSlot, const char* pszName)
{
    if (iSlot < 0 || iSlot >= STAMP_NAME_SLOTS)
        return;
    BYTE* pSlot = pNames + iSlot * STAMP_NAME_SLOT_BYTES;
    std::memset(pSlot, 0, STAMP_NAME_SLOT_BYTES);
    for (int i = 0; i < STAMP_NAME_SLOT_BYTES - 1 && pszName && pszName[i]; ++i)
        pSlot[i] = BYTE(pszName[i]);
}

void StampSetCodes(BYTE* pNames, DWORD lFlags)
{
    PutLong(pNames, StampDateCode(lFlags));
    PutLong(pNames + 4, StampTimeCode(lFlags));
}

/*
 * Turns the default-data file's "Accessories" text into two signed numbers split at the first
 * comma, digits read one UTF-16 unit at a time.
 */
#include "settings/device_settings.h"

LONG ParseAccessoryNumber(const char16_t* pch, size_t cch)
{
    // Unsigned arithmetic: an over-long number wraps instead of overflowing.
    DWORD dwValue = 0;
    DWORD dwBase = 10;
    BOOL bNegative = FALSE;
    for (size_t i = 0; i < cch; ++i) {
        char16_t c = pch[i];
        if (c >= u'0' && c <= u'9') {
            // Example "0x1f": '0' gives 0, 'x' resets to 0 in base 16, '1' gives 1, 'f' gives 31;
            // an upper-case 'F' would be skipped.
            dwValue = dwValue * dwBase + static_cast<DWORD>(c - u'0');
        } else if (dwBase == 16 && c >= u'a' && c <= u'f') {
            dwValue = dwValue * 16u + static_cast<DWORD>(c - u'a' + 10);
        } else if (c == u'x' || c == u'X') {
            dwValue = 0;
            dwBase = 16;
        } else if (c == u'-') {
            bNegative = TRUE;
        }
    }
    if (bNegative)
        dwValue = 0u - dwValue;
    return static_cast<LONG>(dwValue);
}

void ParseAccessoriesText(const char16_t* psz, LONG* pA, LONG* pB)
{
    *pA = 0;
    *pB = 0;
    if (!psz)
        return;
    size_t cch = 0;
    while (psz[cch])
        ++cch;
    size_t iComma = 0;
    while (iComma < cch && psz[iComma] != u',')
        ++iComma;
    *pA = ParseAccessoryNumber(psz, iComma);
    if (iComma < cch)
        *pB = ParseAccessoryNumber(psz + iComma + 1, cch - iComma - 1);
}

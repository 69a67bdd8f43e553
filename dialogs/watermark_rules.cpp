/*
 * Holds the watermark value rules with no platform calls: stored values out of range get a fixed
 * repair value, angles wrap into one turn, and typed numbers are read strictly. Temporary-copy
 * paths are tested with an exact prefix match on texts the caller has already resolved and
 * upper-cased.
 */
#include "dialogs/watermark_rules.h"

namespace {

// Digits stop adding once the value reaches this cap, so the value peaks at 10,000,009, which fits
// a LONG before the clamp below.
const LONG kNumberCap = 1000000;
const char16_t kDegreeSign = 0x00B0;

BOOL InRange(LONG lValue, LONG lMin, LONG lMax)
{
    return lValue >= lMin && lValue <= lMax;
}

BOOL IsBlank(char16_t c)
{
    return c == u' ' || c == u'\t';
}

}  // namespace

LONG StoredWatermarkSize(LONG lValue)
{
    return InRange(lValue, WM_STORED_SIZE_MIN, WM_STORED_SIZE_MAX) ? lValue : WM_STORED_SIZE_REPAIR;
}

LONG StoredWatermarkStyle(LONG lValue)
{
    return InRange(lValue, 0, WM_STYLE_MAX) ? lValue : 0;
}

LONG StoredWatermarkDarkness(LONG lValue)
{
    return InRange(lValue, 0, WM_DARKNESS_MAX) ? lValue : 0;
}

LONG StoredWatermarkOffset(LONG lValue)
{
    return InRange(lValue, -WM_OFFSET_LIMIT, WM_OFFSET_LIMIT) ? lValue : 0;
}

LONG StoredWatermarkScale(LONG lValue)
{
    return InRange(lValue, WM_SCALE_MIN, WM_SCALE_MAX) ? lValue : WM_SCALE_REPAIR;
}

LONG NormaliseWatermarkAngle(LONG lDegrees)
{
    // C++ % keeps the dividend's sign, so the second modulo is needed: -90 % 360 = -90, +360 =
    // 270, % 360 = 270.
    return ((lDegrees % WM_DEGREES) + WM_DEGREES) % WM_DEGREES;
}

LONG ClampWatermarkValue(LONG lValue, LONG lMin, LONG lMax)
{
    return lValue < lMin ? lMin : lValue > lMax ? lMax : lValue;
}

BOOL ParseWatermarkNumber(const char16_t* pszText, LONG* plValue)
{
    if (!pszText)
        return FALSE;
    const char16_t* p = pszText;
    while (IsBlank(*p))
        ++p;
    BOOL bNegative = FALSE;
    if (*p == u'-' || *p == u'+')
        bNegative = *p++ == u'-';
    if (*p < u'0' || *p > u'9')
        return FALSE;
    LONG lValue = 0;
    for (; *p >= u'0' && *p <= u'9'; ++p) {
        if (lValue < kNumberCap)
            lValue = lValue * 10 + LONG(*p - u'0');
    }
    while (IsBlank(*p))
        ++p;
    // Only trailing blanks before the degree sign are skipped: "45 °" parses, "45° " does not.
    if (*p == kDegreeSign)
        ++p;
    if (*p)
        return FALSE;
    if (lValue > kNumberCap)
        lValue = kNumberCap;
    *plValue = bNegative ? -lValue : lValue;
    return TRUE;
}

BOOL IsPrivateTempCopyPath(const char16_t* pszUpperFull, const char16_t* pszUpperFolder)
{
    if (!pszUpperFull || !pszUpperFolder || !*pszUpperFolder)
        return FALSE;
    const char16_t* pFull = pszUpperFull;
    const char16_t* pFolder = pszUpperFolder;
    while (*pFolder && *pFolder == *pFull) {
        ++pFolder;
        ++pFull;
    }
    if (*pFolder)
        return FALSE;
    // The folder ends at a backslash: its own, or the next one of the path.
    if (pFolder[-1] != u'\\') {
        if (*pFull != u'\\')
            return FALSE;
        ++pFull;
    }
    // The caller upper-cases both texts, so the "qv" prefix is compared as upper case.
    if (pFull[0] != u'Q' || pFull[1] != u'V')
        return FALSE;
    for (const char16_t* p = pFull; *p; ++p) {
        if (*p == u'\\' || *p == u'/' || *p == u':')
            return FALSE;
    }
    return TRUE;
}

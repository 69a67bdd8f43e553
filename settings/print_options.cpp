// Duplex mode and binding offset numbers.
#include "settings/print_options.h"

namespace {

// n * iMul / iDiv, rounded half away from zero.
int ScaleRounded(int n, int iMul, int iDiv)
{
    // The product is formed in 64 bits, then half the divisor is added to its magnitude. For
    // example, 5 tenths * 100 = 500, and (500 + 127) / 254 = 2; -5 gives -2.
    long long ll = static_cast<long long>(n) * iMul;
    long long llHalf = iDiv / 2;
    return static_cast<int>(ll >= 0 ? (ll + llHalf) / iDiv : -((-ll + llHalf) / iDiv));
}

// Writes the decimal digits of a non-negative number; the count written, 0
// when they do not fit.
size_t WriteDigits(unsigned uValue, char16_t* psz, size_t cch)
{
    // Digits are collected lowest first in szTmp, whose 12 places hold any unsigned value, then
    // copied in reverse; no terminator is written.
    char16_t szTmp[12];
    size_t n = 0;
    do {
        szTmp[n++] = char16_t(u'0' + uValue % 10);
        uValue /= 10;
    } while (uValue && n < 12);
    if (n > cch)
        return 0;
    for (size_t i = 0; i < n; ++i)
        psz[i] = szTmp[n - 1 - i];
    return n;
}

}  // namespace

int16_t DuplexModeOf(const JobSettings* pJS)
{
    WORD wFlags = pJS->priv.wDuplexFlags;
    if (!(wFlags & DUPLEX_ON))
        return DMDUP_SIMPLEX;
    switch (wFlags & DUPLEX_BINDING_MASK) {
    case 0:
    case 1:
        return DMDUP_VERTICAL;
    case 2:
    case 3:
        return DMDUP_HORIZONTAL;
    case 4:
    case 5:
        return IsEffectivelyLandscape(pJS) ? DMDUP_HORIZONTAL : DMDUP_VERTICAL;
    default:
        return DMDUP_SIMPLEX;
    }
}

int BindingTenthsToHundredths(int iTenths)
{
    return ScaleRounded(iTenths, 100, 254);
}

int BindingHundredthsToTenths(int iHundredths)
{
    return ScaleRounded(iHundredths, 254, 100);
}

BOOL FormatBindingOffset(int iTenths, BOOL bInches, char16_t* psz, size_t cch)
{
    // Inches are shown from rounded hundredths. 2032 tenths gives 800, whose last digit is 0, so
    // it becomes 80 at scale 10 and prints as "8.0". 70 tenths gives 28 and prints as "0.28".
    int iSteps = bInches ? BindingTenthsToHundredths(iTenths) : iTenths;
    unsigned uMagnitude = iSteps < 0 ? 0u - unsigned(iSteps) : unsigned(iSteps);
    // Inches show one decimal when the hundredths digit is 0.
    unsigned uScale = 10;
    if (bInches) {
        if (uMagnitude % 10 == 0)
            uMagnitude /= 10;
        else
            uScale = 100;
    }
    size_t n = 0;
    if (iSteps < 0) {
        if (cch < 1)
            return FALSE;
        psz[n++] = u'-';
    }
    size_t cchWhole = WriteDigits(uMagnitude / uScale, psz + n, cch - n);
    if (!cchWhole)
        return FALSE;
    n += cchWhole;
    size_t cchFraction = uScale == 100 ? 2 : 1;
    // After the sign and the whole digits, there must be room for the point, the fraction digits
    // and the terminator.
    if (n + 1 + cchFraction + 1 > cch)
        return FALSE;
    psz[n++] = u'.';
    unsigned uFraction = uMagnitude % uScale;
    if (cchFraction == 2)
        psz[n++] = char16_t(u'0' + uFraction / 10);
    psz[n++] = char16_t(u'0' + uFraction % 10);
    psz[n] = 0;
    return TRUE;
}

BOOL ParseBindingOffset(const char16_t* psz, size_t cchMax, BOOL bInches, int* piSteps)
{
    if (!psz)
        return FALSE;
    size_t i = 0;
    while (i < cchMax && psz[i] == u' ')
        ++i;
    BOOL bNegative = FALSE;
    if (i < cchMax && psz[i] == u'-') {
        bNegative = TRUE;
        ++i;
    }
    // Far more digits than any offset has are refused before they overflow.
    const long long kLimit = 100000000;
    long long llWhole = 0;
    int cDigits = 0;
    for (; i < cchMax && psz[i] >= u'0' && psz[i] <= u'9'; ++i, ++cDigits) {
        llWhole = llWhole * 10 + (psz[i] - u'0');
        if (llWhole > kLimit)
            return FALSE;
    }
    const int cFractionDigits = bInches ? 2 : 1;
    int iFraction = 0;
    int cTaken = 0;
    if (i < cchMax && psz[i] == u'.') {
        // Fraction digits count toward cDigits, so ".5" is accepted. Digits beyond the unit's
        // precision are read but dropped: "2.755" in inches takes 75.
        for (++i; i < cchMax && psz[i] >= u'0' && psz[i] <= u'9'; ++i, ++cDigits) {
            if (cTaken < cFractionDigits) {
                iFraction = iFraction * 10 + (psz[i] - u'0');
                ++cTaken;
            }
        }
    }
    // Parsing may end at cchMax or at a terminator; any other character stops it and fails.
    if ((i < cchMax && psz[i] != 0) || !cDigits)
        return FALSE;
    // Missing fraction digits count as 0.
    for (; cTaken < cFractionDigits; ++cTaken)
        iFraction *= 10;
    // "2.5" in inches pads its fraction to 50 and gives 2 * 100 + 50 = 250 hundredths.
    long long llSteps = llWhole * (bInches ? 100 : 10) + iFraction;
    *piSteps = static_cast<int>(bNegative ? -llSteps : llSteps);
    return TRUE;
}

BOOL BindingOffsetInRange(int iSteps, BOOL bInches)
{
    // Negative values pass ParseBindingOffset and are refused only here.
    return iSteps >= 0 && iSteps <= (bInches ? BINDING_OFFSET_MAX_HUNDREDTHS : BINDING_OFFSET_MAX_TENTHS);
}

int16_t BindingOffsetToStore(int iSteps, BOOL bInches, int16_t sStored)
{
    if (!bInches)
        return int16_t(iSteps);
    // Stored 70 tenths shows as 28 hundredths, but converting 28 back gives (7112 + 50) / 100 =
    // 71. Without this check, a round trip through inches would move the offset by a tenth.
    if (BindingTenthsToHundredths(sStored) == iSteps)
        return sStored;
    return int16_t(BindingHundredthsToTenths(iSteps));
}

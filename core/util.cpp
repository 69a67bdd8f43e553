/*
 * Supplies the shared helpers: text conversion and bounded copies, the micrometre/point scale,
 * file-name checks and two formatters. The Append helpers in the unnamed namespace each write at a
 * char pointer and return the position after what they wrote. That lets FormatPsTextV chain them
 * and take its length from the final pointer; none of them checks room or writes a terminator.
 * IsBareFileName runs its character checks first and asks IsDeviceName last, and TakeBareFileName
 * wraps it for fields that may lack a terminator. FormatResourceText, unlike FormatPsTextV, counts
 * every character against the output size and reads only as many values as it is given.
 */
#include "core/util.h"

#include <cstring>

#include "core/platform.h"

namespace {

// 72 points per inch, 256 units per point, 25400 micrometres per inch. The
// products are rounded to single precision on purpose: sizes stored in job
// settings and BPD files were computed that way, and x87 code must not keep
// extra bits.
const float kMicronsToFixedPoints = 0.72566926f;
const float kFixedPointsToMicrons = 1.3780382f;

// Storing into the volatile float forces rounding to single precision before the caller truncates
// the result.
float SingleProduct(float a, float b)
{
    volatile float f = a * b;
    return f;
}

// Copies without the terminator and returns the end, so the next piece continues there.
char* AppendText(char* p, const char* psz)
{
    while (*psz)
        *p++ = *psz++;
    return p;
}

// Digits come out lowest first into szDigits and are written back reversed. Ten places hold the
// largest 32-bit value, 4294967295, and the do-while still writes "0" for zero.
char* AppendUnsigned(char* p, uint32_t dw)
{
    char szDigits[10];
    int n = 0;
    do {
        szDigits[n++] = char('0' + dw % 10);
        dw /= 10;
    } while (dw);
    while (n)
        *p++ = szDigits[--n];
    return p;
}

// Leading zero nibbles are skipped but the scan stops at shift 4, so at least two digits are
// written: 0x5 gives "05" and 0x1A3 gives "1A3".
char* AppendHex(char* p, uint32_t dw)
{
    static const char kHex[] = "0123456789ABCDEF";
    int iShift = 28;
    while (iShift > 4 && ((dw >> iShift) & 0xF) == 0)
        iShift -= 4;
    for (; iShift >= 0; iShift -= 4)
        *p++ = kHex[(dw >> iShift) & 0xF];
    return p;
}

// FixedPoint as decimal: up to three places, rounded, trailing zeros dropped.
char* AppendFixed(char* p, int32_t fx)
{
    uint32_t dw = uint32_t(fx);
    // Negating in unsigned arithmetic keeps the most negative value well defined.
    if (fx < 0) {
        *p++ = '-';
        dw = 0u - dw;
    }
    p = AppendUnsigned(p, dw >> 8);
    uint32_t dwFraction = dw & 0xFF;
    if (dwFraction) {
        // Scales the 1/256 fraction to hundred-thousandths and rounds to thousandths. For fx 384
        // (1.5) the fraction is 128: 128*100000>>8 = 50000, and (50000+50)/100 = 500, which prints
        // as "1.5". Fraction 1 gives 390, then 4, so "0.004". The largest fraction, 255, gives
        // 996, so rounding never carries into the integer part.
        uint32_t dwThousandths = (((dwFraction * 100000u) >> 8) + 50u) / 100u;
        char szDigits[3] = {char('0' + dwThousandths / 100), char('0' + dwThousandths / 10 % 10),
                            char('0' + dwThousandths % 10)};
        int n = 3;
        // Trailing zeros are dropped; at least one digit stays because every nonzero fraction
        // rounds to 4 thousandths or more.
        while (n > 0 && szDigits[n - 1] == '0')
            --n;
        *p++ = '.';
        for (int i = 0; i < n; ++i)
            *p++ = szDigits[i];
    }
    return p;
}

}  // namespace

size_t WideLength(const char16_t* psz)
{
    size_t n = 0;
    while (psz[n])
        ++n;
    return n;
}

char16_t* AnsiToWide(char16_t* pDst, const char* pszSrc, int cchCapacity)
{
    int cbSrc = int(strlen(pszSrc));
    // With no capacity given, the destination must hold the whole source and its terminator.
    if (cchCapacity <= 0)
        cchCapacity = cbSrc + 1;
    // The source's own terminator is converted too, so a short text ends there.
    PlatAnsiToWide(pDst, cchCapacity, pszSrc, cbSrc + 1);
    // Writing the last slot keeps the text terminated even when the conversion filled the buffer
    // and was cut.
    pDst[cchCapacity - 1] = 0;
    return pDst;
}

char* WideToAnsi(char* pDst, const char16_t* pszSrc, int cbCapacity)
{
    int cchSrc = int(WideLength(pszSrc));
    if (cbCapacity <= 0)
        cbCapacity = cchSrc + 1;
    // Converting cchSrc + 1 characters carries the terminator across, as in AnsiToWide.
    PlatWideToAnsi(pDst, cbCapacity, pszSrc, cchSrc + 1);
    pDst[cbCapacity - 1] = 0;
    return pDst;
}

void CopyWideBounded(char16_t* pDst, const char16_t* pszSrc, size_t cchCapacity)
{
    if (cchCapacity == 0)
        return;
    size_t i = 0;
    // Stops one short of the capacity so a terminator always fits; the second loop zero-fills the
    // rest. For example, capacity 5 and "ab" gives a, b and three zeros.
    for (; i + 1 < cchCapacity && pszSrc[i]; ++i)
        pDst[i] = pszSrc[i];
    for (; i < cchCapacity; ++i)
        pDst[i] = 0;
}

FixedPoint MicronsToFixedPoints(LONG lMicrons)
{
    // The float-to-integer conversion truncates toward zero: 1000 micrometres gives 725.67, so
    // 725, about 2.83 points.
    return FixedPoint(SingleProduct(float(lMicrons), kMicronsToFixedPoints));
}

DWORD FixedPointsToMicrons(DWORD dwFixedPoints)
{
    // Through 64 bits: a value past 32 bits wraps instead of being undefined.
    return DWORD(uint64_t(SingleProduct(float(dwFixedPoints), kFixedPointsToMicrons)));
}

const char16_t* FileNameOf(const char16_t* pszPath)
{
    const char16_t* pszName = pszPath;
    // Only a backslash separates, so a forward slash or a drive colon stays part of the returned
    // name.
    for (const char16_t* p = pszPath; *p; ++p)
        if (*p == u'\\')
            pszName = p + 1;
    return pszName;
}

namespace {

char16_t UpperAscii(char16_t ch)
{
    return ch >= u'a' && ch <= u'z' ? char16_t(ch - u'a' + u'A') : ch;
}

// The system opens these as devices whatever folder or extension is given.
BOOL IsDeviceName(const char16_t* pszName)
{
    // The part before the first dot, blanks at its end dropped.
    size_t cch = 0;
    // The stem ends at the first dot, so "nul.tar.gz" is checked as "nul", and "com1 .txt" as
    // "com1" once the blanks are dropped.
    while (pszName[cch] && pszName[cch] != u'.')
        ++cch;
    while (cch > 0 && pszName[cch - 1] == u' ')
        --cch;
    // sz holds up to four upper-cased characters and a zero; a stem shorter than three or longer
    // than four matches no device.
    char16_t sz[5] = {};
    if (cch < 3 || cch > 4)
        return FALSE;
    for (size_t i = 0; i < cch; ++i)
        sz[i] = UpperAscii(pszName[i]);
    static const char16_t* const kDevices[] = {u"CON", u"PRN", u"AUX", u"NUL"};
    if (cch == 3) {
        for (const char16_t* pszDevice : kDevices)
            if (sz[0] == pszDevice[0] && sz[1] == pszDevice[1] && sz[2] == pszDevice[2])
                return TRUE;
        return FALSE;
    }
    // A four-character stem matches only COM or LPT followed by a digit from 1 to 9.
    const BOOL bPort = (sz[0] == u'C' && sz[1] == u'O' && sz[2] == u'M') || (sz[0] == u'L' && sz[1] == u'P' && sz[2] == u'T');
    return bPort && sz[3] >= u'1' && sz[3] <= u'9';
}

}  // namespace

BOOL IsBareFileName(const char16_t* pszName)
{
    if (!pszName || !pszName[0])
        return FALSE;
    // A name made only of dots and blanks, such as "." or " . ", is refused after the loop.
    BOOL bDotsOnly = TRUE;
    for (const char16_t* p = pszName; *p; ++p) {
        const char16_t ch = *p;
        if (ch < 0x20 || ch == u'\\' || ch == u'/' || ch == u':' || ch == u'<' || ch == u'>' || ch == u'"' ||
            ch == u'|' || ch == u'?' || ch == u'*')
            return FALSE;
        // Two dots in a row are refused anywhere in the name, so "a..b" fails as well as "..".
        if (ch == u'.' && p[1] == u'.')
            return FALSE;
        if (ch != u'.' && ch != u' ')
            bDotsOnly = FALSE;
    }
    // The device check runs last, on a name already free of separators and reserved characters.
    return !bDotsOnly && !IsDeviceName(pszName);
}

BOOL TakeBareFileName(const char16_t* pszField, size_t cchField, char16_t* pszOut)
{
    size_t cch = 0;
    // Copying stops at cchField, at a zero, or at once for a null field, so the field need not be
    // terminated.
    for (; pszField && cch < cchField && pszField[cch]; ++cch)
        pszOut[cch] = pszField[cch];
    pszOut[cch] = 0;
    if (IsBareFileName(pszOut))
        return TRUE;
    // A refused name leaves an empty string behind, so callers never see it.
    pszOut[0] = 0;
    return FALSE;
}

int FormatPsTextV(char* pDst, const char* pszFormat, va_list args)
{
    char* p = pDst;
    for (const char* f = pszFormat; *f; ++f) {
        if (*f != '%') {
            *p++ = *f;
            continue;
        }
        // The character after % is taken at once; a % at the very end stops the loop with no
        // output.
        char c = *++f;
        if (!c)
            break;
        switch (c) {
        case 'x':
        case 'X':
            p = AppendHex(p, va_arg(args, uint32_t));
            break;
        case 'b':
            p = AppendText(p, va_arg(args, uint32_t) ? "true" : "false");
            break;
        case 'c':
            *p++ = char(va_arg(args, uint32_t) & 0xFF);
            break;
        case 'd':
        case 'l': {
            // The magnitude is formed in unsigned arithmetic, so -2147483648 prints correctly.
            int32_t l = va_arg(args, int32_t);
            if (l < 0)
                *p++ = '-';
            p = AppendUnsigned(p, l < 0 ? 0u - uint32_t(l) : uint32_t(l));
            break;
        }
        case 'u':
            p = AppendUnsigned(p, va_arg(args, uint32_t));
            break;
        case 's': {
            // A null string writes nothing rather than faulting.
            const char* psz = va_arg(args, const char*);
            if (psz)
                p = AppendText(p, psz);
            break;
        }
        case 'f':
            p = AppendFixed(p, va_arg(args, int32_t));
            break;
        default:
            *p++ = c;
            break;
        }
    }
    *p = 0;
    // The terminator is written but not counted.
    return int(p - pDst);
}

int FormatPsText(char* pDst, const char* pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    int n = FormatPsTextV(pDst, pszFormat, args);
    va_end(args);
    return n;
}

void FormatResourceText(const char16_t* pszFormat, const int* pNumbers, int cNumbers, const char16_t* const* ppszTexts,
                        int cTexts, char16_t* pszOut, size_t cchOut)
{
    if (!pszOut || cchOut == 0)
        return;
    size_t iOut = 0;
    // put drops characters once only the terminator's slot is left, so iOut never passes cchOut -
    // 1 and the final write stays in bounds.
    auto put = [&](char16_t ch) {
        if (iOut + 1 < cchOut)
            pszOut[iOut++] = ch;
    };
    int iNumber = 0, iText = 0;
    for (const char16_t* p = pszFormat ? pszFormat : u""; *p; ++p) {
        if (p[0] != u'%') {
            put(*p);
            continue;
        }
        if (p[1] == u'%') {
            put(u'%');
            ++p;
            continue;
        }
        // A "%s" with no text left falls through: q then points at 's', not 'd', so the % is
        // copied and the 's' follows on the next pass.
        if (p[1] == u's' && iText < cTexts) {
            for (const char16_t* t = ppszTexts[iText] ? ppszTexts[iText] : u""; *t; ++t)
                put(*t);
            ++iText;
            ++p;
            continue;
        }
        const char16_t* q = p + 1;
        int iWidth = 0;
        while (*q >= u'0' && *q <= u'9' && iWidth < 100)
            iWidth = iWidth * 10 + (*q++ - u'0');
        // Any character but d after the digits, or no number left, copies only the % and moves on
        // one, so "%5x" comes out as written.
        if (*q != u'd' || iNumber >= cNumbers) {
            put(*p);
            continue;
        }
        const int iValue = pNumbers[iNumber++];
        char16_t szDigits[16];
        int cDigits = 0;
        uint32_t uValue = iValue < 0 ? 0u - uint32_t(iValue) : uint32_t(iValue);
        do {
            szDigits[cDigits++] = char16_t(u'0' + uValue % 10);
            uValue /= 10;
        } while (uValue && cDigits < 15);
        // The width counts the sign: "%5d" with -42 writes two blanks and then "-42".
        for (int i = cDigits + (iValue < 0 ? 1 : 0); i < iWidth; ++i)
            put(u' ');
        if (iValue < 0)
            put(u'-');
        while (cDigits > 0)
            put(szDigits[--cDigits]);
        // p is left on the 'd', and the loop's ++p steps past it.
        p = q;
    }
    pszOut[iOut] = 0;
}

// Small shared helpers: 8-bit/UTF-16 conversion with a forced terminator,
// bounded copies, micrometre/point conversion and the formatter for the 8-bit
// PostScript and job-language text. Portable; the platform is reached through
// core/platform.h only. The spooler query helpers are in core/spooler_query.h.
#pragma once

#include <cstdarg>

#include "core/types.h"

// Converts 8-bit text of the system ANSI code page to UTF-16. A capacity of
// 0 or less means the source length plus one. The last character of the
// capacity is always set to 0, so over-long text is cut. Returns pDst.
char16_t* AnsiToWide(char16_t* pDst, const char* pszSrc, int cchCapacity);

// The reverse; the capacity is in bytes, with the same rules.
char* WideToAnsi(char* pDst, const char16_t* pszSrc, int cbCapacity);

// Copies at most cchCapacity - 1 characters and a terminator, then fills the
// rest of the destination with zeros up to the capacity. Capacity 0 does
// nothing.
void CopyWideBounded(char16_t* pDst, const char16_t* pszSrc, size_t cchCapacity);

// Length of a UTF-16 text in characters.
size_t WideLength(const char16_t* psz);

// Micrometres to FixedPoint points and back, truncated toward zero. Both use
// single-precision factors, as the stored values were computed with them.
FixedPoint MicronsToFixedPoints(LONG lMicrons);
DWORD FixedPointsToMicrons(DWORD dwFixedPoints);

// The character after the last backslash of a path, or the path itself.
const char16_t* FileNameOf(const char16_t* pszPath);

// A file name that comes from a job settings record or from printer data,
// which any application or user with the right may have written: TRUE when
// it names a file of the folder it is joined to and nothing else. Refused
// are an empty name, a folder, drive or stream (backslash, "/", ":", so no UNC
// path either), "..", a name of dots only, characters no file name holds
// (control characters and < > " | ? *), and the device names CON, PRN, AUX,
// NUL, COM1-COM9 and LPT1-LPT9, alone or with an extension ("nul.ini").
BOOL IsBareFileName(const char16_t* pszName);

// Copies a name field of at most cchField characters (it need not be
// terminated) into pszOut, which holds cchField + 1; TRUE when the name is
// a bare file name as above. pszOut is emptied when it is not.
BOOL TakeBareFileName(const char16_t* pszField, size_t cchField, char16_t* pszOut);

// printf-like formatter for 8-bit text. Every argument is 32 bits wide except
// the pointer of %s:
//   %x %X  upper-case hex, at least two digits     %b  "true" / "false"
//   %c     low byte as a character                 %d %l  signed decimal
//   %u     unsigned decimal                        %s  8-bit string
//   %f     FixedPoint: integer part, then up to three decimals without
//          trailing zeros ("1.5", "-1", "0.004")
// Any other character after % is written as it is, consuming no argument
// ("%%" gives "%"); a % at the very end writes nothing. The destination must
// be large enough; it is terminated. Returns the bytes written before the
// terminator.
int FormatPsText(char* pDst, const char* pszFormat, ...);
int FormatPsTextV(char* pDst, const char* pszFormat, va_list args);

// Fills a format taken from a resource library, which others may make, so
// that nothing but the values given is ever read: "%d" or "%<width>d" takes
// the next number, "%s" the next text, "%%" is one "%"; any other "%" (and a
// "%d" or "%s" beyond the values given) stays as it is. The result is cut to
// cchOut characters with its terminator.
void FormatResourceText(const char16_t* pszFormat, const int* pNumbers, int cNumbers, const char16_t* const* ppszTexts,
                        int cTexts, char16_t* pszOut, size_t cchOut);

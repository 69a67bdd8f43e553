// Texts the pages make from resource strings: numbers filled into formats
// and labels cleaned of their access keys. Formats come from resource
// libraries that others may make, so only numbers are ever filled in.
// Private to pages/.
#pragma once

#ifdef _WIN32
#include "core/types.h"

// Fills the numbers into the format in order: "%d" or "%<width>d" takes the
// next number, "%%" is one "%", any other "%" (and a "%d" beyond the
// numbers) stays as it is. The text is cut to cchOut.
void FormatNumbersText(const wchar_t* pszFormat, const int* pNumbers, int cNumbers, wchar_t* pszOut, int cchOut);
inline void FormatNumberText(const wchar_t* pszFormat, int iNumber, wchar_t* pszOut, int cchOut)
{
    FormatNumbersText(pszFormat, &iNumber, 1, pszOut, cchOut);
}

// A label as a list shows it: a trailing access-key suffix "(&X)" goes,
// line breaks become blanks, "&" markers go ("&&" stays as one "&").
void CleanLabelText(wchar_t* psz);
#endif  // _WIN32

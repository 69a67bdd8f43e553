// Version texts of the companion programs, compared as "major.minor".
// Portable: the comparison is pure so that both builds and the native tests
// share it.
#pragma once

#include "core/types.h"

// Major and minor number of a version text: the leading decimal digits before
// and after the first "."; a text without "." has minor 0, a part without
// digits counts 0. Numbers too large for 32 bits saturate.
void ParseToolVersion(const char16_t* pszVersion, DWORD* pdwMajor, DWORD* pdwMinor);

// TRUE when pszActual is at least pszMinimum: a greater major, or an equal or
// greater major together with an equal or greater minor ("1.9" is below
// "1.10", "2.0" is not).
BOOL ToolVersionTextAtLeast(const char16_t* pszActual, const char16_t* pszMinimum);

/*
 * Parses "major.minor" from UTF-16 version text and compares two such texts numerically, so "1.9"
 * is below "1.10".
 */
#include "tools/tool_version.h"

namespace {

// Leading decimal digits of psz; moves psz past them.
DWORD ReadDecimal(const char16_t*& psz)
{
    DWORD dwValue = 0;
    for (; *psz >= u'0' && *psz <= u'9'; ++psz) {
        DWORD dwDigit = static_cast<DWORD>(*psz - u'0');
        // If value * 10 + digit would exceed 0xFFFFFFFF, the value stays at the maximum; for
        // example, 99999999999 ends as 4294967295.
        if (dwValue > (0xFFFFFFFFu - dwDigit) / 10)
            dwValue = 0xFFFFFFFFu;
        else
            dwValue = dwValue * 10 + dwDigit;
    }
    return dwValue;
}

}  // namespace

void ParseToolVersion(const char16_t* pszVersion, DWORD* pdwMajor, DWORD* pdwMinor)
{
    *pdwMajor = 0;
    *pdwMinor = 0;
    if (!pszVersion)
        return;
    const char16_t* psz = pszVersion;
    *pdwMajor = ReadDecimal(psz);
    // Anything between the major digits and the first "." is skipped, so "1, 10" has minor 0.
    while (*psz && *psz != u'.')
        ++psz;
    if (*psz == u'.') {
        ++psz;
        *pdwMinor = ReadDecimal(psz);
    }
}

BOOL ToolVersionTextAtLeast(const char16_t* pszActual, const char16_t* pszMinimum)
{
    DWORD dwMajor, dwMinor, dwMinMajor, dwMinMinor;
    ParseToolVersion(pszActual, &dwMajor, &dwMinor);
    ParseToolVersion(pszMinimum, &dwMinMajor, &dwMinMinor);
    if (dwMajor > dwMinMajor)
        return TRUE;
    // Equal majors are decided by the minors; a smaller major fails whatever the minor.
    return dwMajor >= dwMinMajor && dwMinor >= dwMinMinor;
}

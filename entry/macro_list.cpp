/*
 * Parses, extends and formats the ascending list of macro numbers kept as comma-separated decimal
 * texts, ten numbers per key; all work happens in one MacroIdList of at most 1000 numbers.
 */
#include "entry/macro_list.h"

#include <algorithm>

void ParseMacroIdText(const char16_t* pszText, MacroIdList* pList)
{
    const char16_t* p = pszText;
    while (*p) {
        if (*p == u',') {
            ++p;
            continue;
        }
        if (*p < u'0' || *p > u'9')
            break;
        DWORD dwValue = 0;
        for (; *p >= u'0' && *p <= u'9'; ++p) {
            DWORD dwDigit = static_cast<DWORD>(*p - u'0');
            // Saturation check: 429496729 followed by the digit 6 would exceed 32 bits, so the
            // value becomes 4294967295.
            dwValue = dwValue > (0xFFFFFFFFu - dwDigit) / 10 ? 0xFFFFFFFFu : dwValue * 10 + dwDigit;
        }
        // bCut is set only once a further number has actually been parsed.
        if (pList->cIds >= MACRO_LIST_MAX_IDS) {
            pList->bCut = TRUE;
            return;
        }
        pList->adwIds[pList->cIds++] = dwValue;
    }
}

BOOL AddMacroId(MacroIdList* pList, DWORD dwId)
{
    DWORD* pEnd = pList->adwIds + pList->cIds;
    if (std::find(pList->adwIds, pEnd, dwId) != pEnd || pList->cIds >= MACRO_LIST_MAX_IDS)
        return FALSE;
    pList->adwIds[pList->cIds++] = dwId;
    std::sort(pList->adwIds, pList->adwIds + pList->cIds);
    return TRUE;
}

size_t MacroKeyCount(const MacroIdList* pList)
{
    // Rounds up: 11 numbers need 2 keys, an empty list needs 0.
    return (pList->cIds + MACRO_IDS_PER_KEY - 1) / MACRO_IDS_PER_KEY;
}

void FormatMacroKey(const MacroIdList* pList, size_t iKey, char16_t* pszBuf)
{
    char16_t* p = pszBuf;
    size_t iFirst = iKey * MACRO_IDS_PER_KEY;
    for (size_t i = iFirst; i < pList->cIds && i < iFirst + MACRO_IDS_PER_KEY; ++i) {
        if (i > iFirst)
            *p++ = u',';
        char16_t szDigits[10];
        int cDigits = 0;
        DWORD dw = pList->adwIds[i];
        // Digits come out last first and are copied back reversed; the do-while writes 0 as "0".
        do {
            szDigits[cDigits++] = static_cast<char16_t>(u'0' + dw % 10);
            dw /= 10;
        } while (dw);
        while (cDigits > 0)
            *p++ = szDigits[--cDigits];
    }
    *p = 0;
}

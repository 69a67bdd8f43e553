#include "settings/tray_form_table.h"

#include <cstring>

namespace {

// Length in bytes of the zero-terminated UTF-16 string at p, terminator
// included; 0 when no terminator lies before pEnd.
size_t TerminatedBytes(const BYTE* p, const BYTE* pEnd)
{
    for (const BYTE* q = p; pEnd - q >= 2; q += 2) {
        if (q[0] == 0 && q[1] == 0)
            return static_cast<size_t>(q - p) + 2;
    }
    return 0;
}

}  // namespace

const BYTE* NextTrayFormEntry(const BYTE* pEntry, const BYTE* pEnd, TrayFormEntry* pOut)
{
    std::memset(pOut, 0, sizeof(*pOut));
    if (!pEntry || pEntry >= pEnd)
        return pEntry;
    const BYTE* apNames[3];
    const BYTE* p = pEntry;
    for (int i = 0; i < 3; ++i) {
        size_t cb = TerminatedBytes(p, pEnd);
        // An empty first string is the end mark.
        if (cb == 0 || (i == 0 && cb == 2))
            return pEntry;
        apNames[i] = p;
        p += cb;
    }
    if (pEnd - p < 2)
        return pEntry;
    WORD wFlag;
    std::memcpy(&wFlag, p, sizeof(wFlag));
    pOut->pszTray = reinterpret_cast<const char16_t*>(apNames[0]);
    pOut->pszForm = reinterpret_cast<const char16_t*>(apNames[1]);
    pOut->pszThird = reinterpret_cast<const char16_t*>(apNames[2]);
    pOut->wFlag = wFlag;
    return p + 2;
}

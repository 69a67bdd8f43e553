// Numbers filled into resource formats, labels cleaned of access keys.
#include "pages/page_text.h"

#include "core/util.h"

namespace {

// Characters of an access-key suffix: "(", "&", the key, ")".
const int kKeySuffixChars = 4;

}  // namespace

void FormatNumbersText(const wchar_t* pszFormat, const int* pNumbers, int cNumbers, wchar_t* pszOut, int cchOut)
{
    if (!pszOut || cchOut <= 0)
        return;
    FormatResourceText(U16(pszFormat), pNumbers, cNumbers, nullptr, 0, U16(pszOut), size_t(cchOut));
}

void CleanLabelText(wchar_t* psz)
{
    if (!psz)
        return;
    int cch = lstrlenW(psz);
    if (cch >= kKeySuffixChars && psz[cch - 4] == L'(' && psz[cch - 3] == L'&' && psz[cch - 1] == L')')
        psz[cch - kKeySuffixChars] = 0;
    int iOut = 0;
    for (int i = 0; psz[i]; ++i) {
        wchar_t ch = psz[i];
        if (ch == L'\r' || ch == L'\n') {
            psz[iOut++] = L' ';
        } else if (ch == L'&') {
            // "&&" is a literal "&"; a single one marks the access key.
            if (psz[i + 1] == L'&') {
                psz[iOut++] = L'&';
                ++i;
            }
        } else {
            psz[iOut++] = ch;
        }
    }
    psz[iOut] = 0;
}

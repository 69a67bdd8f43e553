// Numbers filled into resource formats, labels cleaned of access keys.
#include "pages/page_text.h"

namespace {

// Characters of an access-key suffix: "(", "&", the key, ")".
const int kKeySuffixChars = 4;

}  // namespace

void FormatNumbersText(const wchar_t* pszFormat, const int* pNumbers, int cNumbers, wchar_t* pszOut, int cchOut)
{
    if (!pszOut || cchOut <= 0)
        return;
    int iOut = 0;
    auto put = [&](wchar_t ch) {
        if (iOut < cchOut - 1)
            pszOut[iOut++] = ch;
    };
    int iNext = 0;
    for (const wchar_t* p = pszFormat ? pszFormat : L""; *p; ++p) {
        if (p[0] == L'%' && p[1] == L'%') {
            put(L'%');
            ++p;
            continue;
        }
        if (p[0] == L'%' && iNext < cNumbers) {
            const wchar_t* q = p + 1;
            int iWidth = 0;
            while (*q >= L'0' && *q <= L'9' && iWidth < 100)
                iWidth = iWidth * 10 + (*q++ - L'0');
            if (*q == L'd') {
                const int iNumber = pNumbers[iNext++];
                wchar_t szDigits[16];
                int cDigits = 0;
                unsigned uValue = iNumber < 0 ? 0u - unsigned(iNumber) : unsigned(iNumber);
                do {
                    szDigits[cDigits++] = wchar_t(L'0' + uValue % 10);
                    uValue /= 10;
                } while (uValue && cDigits < 15);
                for (int i = cDigits + (iNumber < 0 ? 1 : 0); i < iWidth; ++i)
                    put(L' ');
                if (iNumber < 0)
                    put(L'-');
                while (cDigits > 0)
                    put(szDigits[--cDigits]);
                p = q;
                continue;
            }
        }
        put(*p);
    }
    pszOut[iOut] = 0;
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

// Addresses and command lines of what the Support page starts.
#include "pages/support_launch.h"

#include <shellapi.h>

SupportLaunchFunctions g_supportLaunch = {ShellExecuteW};
const SupportLaunchFunctions g_supportLaunchPlatform = {ShellExecuteW};

namespace {

// Appends characters one by one; FALSE once the buffer is full.
struct TextBuffer {
    wchar_t* psz;
    int cch;
    int iUsed;
    BOOL bFits;
};

void Put(TextBuffer* pOut, wchar_t ch)
{
    if (pOut->iUsed >= pOut->cch - 1) {
        pOut->bFits = FALSE;
        return;
    }
    pOut->psz[pOut->iUsed++] = ch;
    pOut->psz[pOut->iUsed] = 0;
}

void PutText(TextBuffer* pOut, const wchar_t* psz)
{
    for (; psz && *psz; ++psz)
        Put(pOut, *psz);
}

void PutBackslashes(TextBuffer* pOut, int c)
{
    for (int i = 0; i < c; ++i)
        Put(pOut, L'\\');
}

void PutQuoted(TextBuffer* pOut, const wchar_t* pszArg)
{
    Put(pOut, L'"');
    int cBackslashes = 0;
    for (const wchar_t* p = pszArg ? pszArg : L""; *p; ++p) {
        if (*p == L'\\') {
            ++cBackslashes;
            continue;
        }
        if (*p == L'"') {
            // Each backslash before a quote is doubled, and the quote escaped.
            PutBackslashes(pOut, 2 * cBackslashes + 1);
        } else {
            PutBackslashes(pOut, cBackslashes);
        }
        cBackslashes = 0;
        Put(pOut, *p);
    }
    // Backslashes before the closing quote would escape it.
    PutBackslashes(pOut, 2 * cBackslashes);
    Put(pOut, L'"');
}

// Unreserved characters of an address stay; everything else goes as the
// percent-encoded bytes of its UTF-8 form.
void PutEncoded(TextBuffer* pOut, const wchar_t* pszValue)
{
    static const wchar_t s_szHex[] = L"0123456789ABCDEF";
    for (const wchar_t* p = pszValue ? pszValue : L""; *p; ++p) {
        wchar_t ch = *p;
        if ((ch >= L'A' && ch <= L'Z') || (ch >= L'a' && ch <= L'z') || (ch >= L'0' && ch <= L'9') || ch == L'-' ||
            ch == L'.' || ch == L'_' || ch == L'~') {
            Put(pOut, ch);
            continue;
        }
        char szUtf8[8];
        int cb = WideCharToMultiByte(CP_UTF8, 0, p, 1, szUtf8, sizeof(szUtf8), nullptr, nullptr);
        for (int i = 0; i < cb; ++i) {
            unsigned char b = static_cast<unsigned char>(szUtf8[i]);
            Put(pOut, L'%');
            Put(pOut, s_szHex[b >> 4]);
            Put(pOut, s_szHex[b & 15]);
        }
    }
}

}  // namespace

BOOL AppendQuotedArgument(wchar_t* pszOut, int cchOut, const wchar_t* pszArg)
{
    if (!pszOut || cchOut <= 0)
        return FALSE;
    int iStart = lstrlenW(pszOut);
    TextBuffer out = {pszOut, cchOut, iStart, TRUE};
    PutQuoted(&out, pszArg);
    if (!out.bFits)
        pszOut[iStart] = 0;
    return out.bFits;
}

BOOL BuildWebUpdateParameters(const wchar_t* pszDriverName, const wchar_t* pszProductKey, WORD wDriverVersion,
                              const wchar_t* pszLanguage, wchar_t* pszOut, int cchOut)
{
    if (!pszOut || cchOut <= 0)
        return FALSE;
    pszOut[0] = 0;
    wchar_t szVersion[16];
    wsprintfW(szVersion, L"%u.%02u", unsigned(HIBYTE(wDriverVersion)), unsigned(LOBYTE(wDriverVersion)));
    TextBuffer out = {pszOut, cchOut, 0, TRUE};
    PutText(&out, L"-d ");
    PutQuoted(&out, pszDriverName);
    PutText(&out, L" -a ");
    PutQuoted(&out, pszProductKey);
    PutText(&out, L" -v ");
    PutQuoted(&out, szVersion);
    PutText(&out, L" -l ");
    PutQuoted(&out, pszLanguage);
    return out.bFits;
}

BOOL BuildSupportAddress(const wchar_t* pszPattern, const wchar_t* pszModelKey, const wchar_t* pszLanguage,
                         wchar_t* pszOut, int cchOut)
{
    if (!pszOut || cchOut <= 0 || !pszPattern)
        return FALSE;
    pszOut[0] = 0;
    const wchar_t* apszValues[2] = {pszModelKey, pszLanguage};
    int iValue = 0;
    TextBuffer out = {pszOut, cchOut, 0, TRUE};
    for (const wchar_t* p = pszPattern; *p; ++p) {
        if (p[0] == L'%' && p[1] == L's' && iValue < 2) {
            PutEncoded(&out, apszValues[iValue++]);
            ++p;
            continue;
        }
        Put(&out, *p);
    }
    return out.bFits;
}

BOOL WebUpdateProgramPath(wchar_t* pszOut, int cchOut)
{
    if (!pszOut || cchOut <= 2)
        return FALSE;
    wchar_t szDir[MAX_PATH];
    UINT cch = GetSystemDirectoryW(szDir, MAX_PATH);
    if (cch == 0 || cch >= MAX_PATH)
        return FALSE;
    pszOut[0] = 0;
    TextBuffer out = {pszOut, cchOut, 0, TRUE};
    Put(&out, L'"');
    PutText(&out, szDir);
    if (szDir[cch - 1] != L'\\')
        Put(&out, L'\\');
    PutText(&out, WEB_UPDATE_PROGRAM);
    Put(&out, L'"');
    return out.bFits;
}

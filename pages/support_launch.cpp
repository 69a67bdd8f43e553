// Addresses and command lines of what the Support page starts.
#include "pages/support_launch.h"

#include <shellapi.h>

#include <cwchar>

#include "tools/tool_launch.h"

// The page calls through g_supportLaunch, which tests may replace; the const copy keeps the
// platform's ShellExecuteW.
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
    // One slot is kept for the terminator: with cch 4 at most three characters go in. Once full,
    // bFits stays FALSE and every later character is dropped.
    if (pOut->iUsed >= pOut->cch - 1) {
        pOut->bFits = FALSE;
        return;
    }
    pOut->psz[pOut->iUsed++] = ch;
    pOut->psz[pOut->iUsed] = 0;
}

// Appends plain text; FALSE (nothing appended) when it does not fit.
BOOL AppendPlain(wchar_t* pszOut, int cchOut, const wchar_t* pszText)
{
    int iUsed = lstrlenW(pszOut), cchText = lstrlenW(pszText);
    // The terminator also needs a slot, so with cchOut 8, five characters used plus three more is
    // refused.
    if (iUsed + cchText >= cchOut)
        return FALSE;
    std::wcscpy(pszOut + iUsed, pszText);
    return TRUE;
}

// Unreserved characters of an address stay; everything else goes as the
// percent-encoded bytes of its UTF-8 form.
void PutEncoded(TextBuffer* pOut, const wchar_t* pszValue)
{
    static const wchar_t s_szHex[] = L"0123456789ABCDEF";
    // A null value encodes as nothing.
    for (const wchar_t* p = pszValue ? pszValue : L""; *p; ++p) {
        wchar_t ch = *p;
        if ((ch >= L'A' && ch <= L'Z') || (ch >= L'a' && ch <= L'z') || (ch >= L'0' && ch <= L'9') || ch == L'-' ||
            ch == L'.' || ch == L'_' || ch == L'~') {
            Put(pOut, ch);
            continue;
        }
        char szUtf8[8];
        // Each character is converted on its own, for example a space becomes the byte 0x20 and
        // goes out as "%20", while "é" becomes two bytes and goes out as "%C3%A9".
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

BOOL BuildWebUpdateParameters(const wchar_t* pszDriverName, const wchar_t* pszProductKey, WORD wDriverVersion,
                              const wchar_t* pszLanguage, wchar_t* pszOut, int cchOut)
{
    if (!pszOut || cchOut <= 0)
        return FALSE;
    pszOut[0] = 0;
    wchar_t szVersion[16];
    // The high byte is the major and the low byte the minor number: 0x0312 gives "3.18".
    wsprintfW(szVersion, L"%u.%02u", unsigned(HIBYTE(wDriverVersion)), unsigned(LOBYTE(wDriverVersion)));
    const struct {
        const wchar_t* pszSwitch;
        const wchar_t* pszValue;
    } aArgs[] = {{L"-d ", pszDriverName}, {L" -a ", pszProductKey}, {L" -v ", szVersion}, {L" -l ", pszLanguage}};
    // The first switch or value that does not fit stops the build, leaving the text built so far
    // in pszOut.
    for (const auto& arg : aArgs)
        if (!AppendPlain(pszOut, cchOut, arg.pszSwitch) ||
            !AppendCommandArgument(pszOut, UINT(cchOut), arg.pszValue ? arg.pszValue : L""))
            return FALSE;
    return TRUE;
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
        // Only the first two "%s" are filled, so a third stays as literal text. A "%" before any
        // other character is copied as it is.
        if (p[0] == L'%' && p[1] == L's' && iValue < 2) {
            PutEncoded(&out, apszValues[iValue++]);
            // Steps over the "s" as well; the loop's ++p steps past the "%".
            ++p;
            continue;
        }
        Put(&out, *p);
    }
    // FALSE when anything was dropped; pszOut then still holds the text cut short.
    return out.bFits;
}

BOOL WebUpdateProgramPath(wchar_t* pszOut, int cchOut)
{
    // The two quotes alone need two characters plus the terminator.
    if (!pszOut || cchOut <= 2)
        return FALSE;
    wchar_t szDir[MAX_PATH];
    UINT cch = GetSystemDirectoryW(szDir, MAX_PATH);
    if (cch == 0 || cch >= MAX_PATH)
        return FALSE;
    pszOut[0] = 0;
    // A backslash is added only when the directory does not already end in one.
    const wchar_t* pszSeparator = szDir[cch - 1] == L'\\' ? L"" : L"\\";
    if (AppendPlain(pszOut, cchOut, L"\"") && AppendPlain(pszOut, cchOut, szDir) &&
        AppendPlain(pszOut, cchOut, pszSeparator) && AppendPlain(pszOut, cchOut, WEB_UPDATE_PROGRAM) &&
        AppendPlain(pszOut, cchOut, L"\""))
        return TRUE;
    // A path that did not fit is not left behind half built.
    pszOut[0] = 0;
    return FALSE;
}

#include <algorithm>
#include <cwchar>

#include "entry/macro_list.h"
#include "entry/macro_register.h"
#include "entry/named_lock.h"
#include "settings/job_settings.h"
#include "tools/companion_tools.h"

namespace {

const wchar_t kMacroSection[] = L"MACROS";
const wchar_t kMacroConfigSection[] = L"MACROCONFIG";
const UINT kKeyTextChars = 256;   // a key's text as the remote setup tool writes it
const size_t kMaxKeys = 1000;     // keys read at most, whatever they hold
const wchar_t kMacroLockStem[] = L"MacroList ";

void KeyName(size_t iKey, wchar_t* pszKey)
{
    std::swprintf(pszKey, 16, L"IDLIST%u", static_cast<unsigned>(iKey));
}

// Reads the keys IDLIST0, IDLIST1, ... up to the first missing or empty one.
// Returns the number of keys read.
size_t ReadMacroIds(const wchar_t* pszFile, MacroIdList* pList)
{
    size_t iKey = 0;
    for (; iKey < kMaxKeys && !pList->bCut; ++iKey) {
        wchar_t szKey[16], szText[kKeyTextChars];
        KeyName(iKey, szKey);
        DWORD cch = GetPrivateProfileStringW(kMacroSection, szKey, L"", szText, kKeyTextChars, pszFile);
        if (cch == 0)
            break;
        // A text that filled the buffer may go on in the file.
        if (cch >= kKeyTextChars - 1)
            pList->bCut = TRUE;
        ParseMacroIdText(U16(szText), pList);
    }
    if (iKey == kMaxKeys)
        pList->bCut = TRUE;
    return iKey;
}

// FALSE when a key of the list could not be written.
BOOL WriteMacroIds(const wchar_t* pszFile, const MacroIdList* pList, size_t cKeysBefore)
{
    BOOL bWritten = TRUE;
    size_t cKeys = MacroKeyCount(pList);
    for (size_t iKey = 0; iKey < cKeys; ++iKey) {
        wchar_t szKey[16];
        char16_t szText[MACRO_KEY_TEXT_CHARS];
        KeyName(iKey, szKey);
        FormatMacroKey(pList, iKey, szText);
        if (!WritePrivateProfileStringW(kMacroSection, szKey, PlatW(szText), pszFile))
            bWritten = FALSE;
    }
    // Keys that held fewer than ten numbers leave keys behind that would
    // list their numbers twice.
    for (size_t iKey = cKeys; iKey < cKeysBefore; ++iKey) {
        wchar_t szKey[16];
        KeyName(iKey, szKey);
        WritePrivateProfileStringW(kMacroSection, szKey, nullptr, pszFile);
    }
    return bWritten;
}

}  // namespace

void RegisterMacro(const PrivateJobSettings* pPriv)
{
    wchar_t szFile[MAX_PATH];
    if (MacroListPath(szFile, MAX_PATH, pPriv->szOptionIni) == MACRO_LIST_NONE)
        return;
    // A user without a profile of their own (the system account) has its
    // application data inside the system directory; no list is kept there.
    if (!OutsideSystemDirectory(szFile))
        return;

    MacroIdList* pList = static_cast<MacroIdList*>(GlobalAlloc(GPTR, sizeof(MacroIdList)));
    if (!pList)
        return;
    // Two applications printing at once must not drop each other's number.
    HANDLE hLock = AcquireNamedLock(kMacroLockStem, szFile);
    DWORD dwId = pPriv->lMacroId & 0xFFFF;
    size_t cKeys = ReadMacroIds(szFile, pList);
    const DWORD* pEnd = pList->adwIds + pList->cIds;
    BOOL bListed = std::find(static_cast<const DWORD*>(pList->adwIds), pEnd, dwId) != pEnd;
    if (!bListed && !pList->bCut && AddMacroId(pList, dwId))
        bListed = WriteMacroIds(szFile, pList, cKeys);
    ReleaseNamedLock(hLock);
    GlobalFree(pList);
    // The remote setup tool finds a macro's text through the list: a number
    // the list could not take (a list too long to rewrite, a failed write)
    // gets no text either, so the two never disagree.
    if (!bListed)
        return;

    // The name ends at the field's end or at a control character: a line
    // break would start new keys or sections in the file.
    wchar_t szName[41];
    size_t cch = 0;
    for (; cch < 40 && pPriv->szMacroName[cch] >= 0x20; ++cch)
        szName[cch] = static_cast<wchar_t>(pPriv->szMacroName[cch]);
    szName[cch] = 0;
    wchar_t szKey[16];
    std::swprintf(szKey, 16, L"%lu", static_cast<unsigned long>(pPriv->lMacroId));
    WritePrivateProfileStringW(kMacroConfigSection, szKey, szName, szFile);
    if (pPriv->wSpecialBits & SPECIAL_KEEP_MACRO) {
        std::swprintf(szKey, 16, L"B%lu", static_cast<unsigned long>(pPriv->lMacroId));
        WritePrivateProfileStringW(kMacroConfigSection, szKey, nullptr, szFile);
    }
}

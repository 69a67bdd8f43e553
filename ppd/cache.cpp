// Loading a description: from the BPD cache file beside the description file
// when it is fresh and sound, otherwise by parsing and rewriting the cache.
#include <cstring>

#include "ppd/working.h"

namespace {

// The cache file must be longer than the working header to be considered.
const size_t kMinCacheFile = BPD_WORKING_HEADER_SIZE + 1;

size_t WideLen(const char16_t* psz)
{
    size_t n = 0;
    while (psz[n])
        ++n;
    return n;
}

// The file-name part of a path: after the last separator.
const char16_t* FilePart(const char16_t* psz, size_t cch, size_t* pcchPart)
{
    size_t iStart = 0;
    for (size_t i = 0; i < cch; ++i)
        if (psz[i] == u'\\' || psz[i] == u'/')
            iStart = i + 1;
    *pcchPart = cch - iStart;
    return psz + iStart;
}

char16_t FoldCase(char16_t c)
{
    return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c;
}

bool SameFileName(const char16_t* pszA, size_t cchA, const char16_t* pszB, size_t cchB)
{
    size_t cchPartA, cchPartB;
    const char16_t* pA = FilePart(pszA, cchA, &cchPartA);
    const char16_t* pB = FilePart(pszB, cchB, &cchPartB);
    if (cchPartA != cchPartB)
        return false;
    for (size_t i = 0; i < cchPartA; ++i)
        if (FoldCase(pA[i]) != FoldCase(pB[i]))
            return false;
    return true;
}

// The version the description file declares: the text between the first two
// double quotes after the first "FileVersion". Only the start of the file is read.
bool DeclaredVersion(const BYTE* pData, size_t cbData, FixedPoint* pfx)
{
    static const char kKey[] = "FileVersion";
    const size_t cchKey = sizeof(kKey) - 1;
    const BYTE* p = pData;
    const BYTE* pEnd = pData + cbData;
    const BYTE* pFound = nullptr;
    while (pEnd - p >= ptrdiff_t(cchKey)) {
        const BYTE* pF = static_cast<const BYTE*>(memchr(p, 'F', size_t(pEnd - p) - cchKey + 1));
        if (!pF)
            break;
        if (memcmp(pF, kKey, cchKey) == 0) {
            pFound = pF + cchKey;
            break;
        }
        p = pF + 1;
    }
    if (!pFound)
        return false;
    const BYTE* pOpen = static_cast<const BYTE*>(memchr(pFound, '"', size_t(pEnd - pFound)));
    if (!pOpen)
        return false;
    const BYTE* pClose = static_cast<const BYTE*>(memchr(pOpen + 1, '"', size_t(pEnd - pOpen - 1)));
    if (!pClose)
        return false;
    char szText[64];
    size_t cch = size_t(pClose - pOpen - 1);
    if (cch >= sizeof(szText))
        cch = sizeof(szText) - 1;  // a version is short; the parser stops at the first non-digit anyway
    memcpy(szText, pOpen + 1, cch);
    szText[cch] = 0;
    const char* psz = szText;
    return ParseFixed(&psz, pfx) == PARSE_OK;
}

// The declared version of a description file. Files declare it near their
// start, so the start is read first; the first "FileVersion" with both its
// quotes inside the start gives the same answer as the whole file.
bool FileDeclaredVersion(const char16_t* pszPath, FixedPoint* pfx)
{
    BYTE abStart[4096];
    size_t cbStart = 0;
    if (!PlatReadFileStart(pszPath, abStart, sizeof(abStart), &cbStart))
        return false;
    bool bFound = DeclaredVersion(abStart, cbStart, pfx);
    if (bFound || cbStart < sizeof(abStart))
        return bFound;  // found in the start, or the start is the whole file
    PlatFileView desc;
    if (!PlatMapFile(pszPath, &desc))
        return false;
    bFound = DeclaredVersion(desc.pData, desc.cbData, pfx);
    PlatUnmapFile(&desc);
    return bFound;
}

// The cache file's block when it is fresh and sound; null otherwise. A
// cache file that carries its description's last-write time was written
// from this very description (see LoadDescriptionEx), so the description's
// version need not be read again: the load is two queries by name, one open
// and one read straight into the block that is handed out, checked there.
// Any other cache file is fresh when its version is the one the description
// declares.
PrinterDescription* TryCache(const char16_t* pszCache, const char16_t* pszPath)
{
    PlatFileStampInfo stampDesc, stampCache;
    if (!PlatFileStamp(pszPath, &stampDesc) || !PlatFileStamp(pszCache, &stampCache) ||
        stampCache.cbSize < kMinCacheFile || stampCache.cbSize > 0x7FFFFFFF)
        return nullptr;
    BOOL bStamped = stampDesc.bSettled && stampCache.qwWriteTime == stampDesc.qwWriteTime;
    FixedPoint fxVersion = 0;
    if (!bStamped && (!FileDeclaredVersion(pszPath, &fxVersion) || fxVersion == 0))
        return nullptr;
    size_t cbCache = size_t(stampCache.cbSize);
    BYTE* pBlock = PlatReadFileGlobalSized(pszCache, cbCache);
    if (!pBlock)
        return nullptr;
    PrinterDescription h;
    memcpy(&h, pBlock, sizeof(h));
    BOOL bFresh = h.cbSize == cbCache && (bStamped ? h.fxFileVersion != 0 : h.fxFileVersion == fxVersion);
    if (!bFresh) {
        PlatGlobalFree(pBlock);
        return nullptr;
    }
    PrinterDescription* pDesc = DescriptionFromOwnedCacheBlock(pBlock, cbCache);
    // A sound cache file the version test accepted (written before the
    // description had settled, or by a driver that did not give times) takes
    // the description's time now, so later loads need not read the version.
    if (pDesc && !bStamped && stampDesc.bSettled)
        PlatSetFileWriteTime(pszCache, stampDesc.qwWriteTime);
    return pDesc;
}

}  // namespace

BOOL CacheFileName(const char16_t* pszPath, char16_t* pszOut, size_t cchOut)
{
    if (!pszPath || !pszOut || cchOut == 0)
        return FALSE;
    size_t cch = WideLen(pszPath);
    size_t cchBase = cch;
    for (size_t i = cch; i > 0; --i)
        if (pszPath[i - 1] == u'.') {
            cchBase = i - 1;
            break;
        }
    // The last '.' anywhere in the path counts, directories included.
    if (cchBase + 4 + 1 > cchOut) {
        pszOut[0] = 0;
        return FALSE;
    }
    memcpy(pszOut, pszPath, cchBase * sizeof(char16_t));
    memcpy(pszOut + cchBase, u".BPD", 5 * sizeof(char16_t));
    return TRUE;
}

PrinterDescription* BuildDescriptionFromFile(const char16_t* pszPath, DescriptionFailure* pFailure)
{
    WorkingDescription* pWd = ParseDescriptionFile(pszPath, pFailure);
    if (!pWd)
        return nullptr;
    PrinterDescription* pDesc = CompactDescription(pWd, pFailure);
    FreeWorkingDescription(pWd);
    if (pDesc)
        LinkPredefined(pDesc);
    return pDesc;
}

PrinterDescription* LoadDescriptionEx(const char16_t* pszPath, BOOL* pbFromCache, DescriptionFailure* pFailure)
{
    if (pbFromCache)
        *pbFromCache = FALSE;
    if (pFailure)
        *pFailure = DescriptionFailure{DESCFAIL_UNREADABLE, nullptr, 0, 0};
    if (!pszPath)
        return nullptr;
    size_t cchPath = WideLen(pszPath);
    char16_t szCache[1024];
    BOOL bHaveCacheName = CacheFileName(pszPath, szCache, sizeof(szCache) / sizeof(szCache[0]));

    if (PrinterDescription* pDesc = bHaveCacheName ? TryCache(szCache, pszPath) : nullptr) {
        const char16_t* pszName = BpdWStr(pDesc, pDesc->pFileName);
        if (pszName && SameFileName(pszName, WideLen(pszName), pszPath, cchPath)) {
            if (pbFromCache)
                *pbFromCache = TRUE;
            return pDesc;
        }
        FreeDescription(pDesc);
    }

    // Taken before the parse: a change of the description from here on gives
    // it another time than the one the cache file will carry.
    PlatFileStampInfo stampDesc;
    BOOL bHaveStamp = PlatFileStamp(pszPath, &stampDesc) && stampDesc.bSettled;
    WorkingDescription* pWd = ParseDescriptionFile(pszPath, pFailure);
    if (!pWd)
        return nullptr;
    PrinterDescription* pDesc = CompactDescription(pWd, pFailure);
    FreeWorkingDescription(pWd);
    if (!pDesc)
        return nullptr;
    // A cache that cannot be written only means the next load parses again.
    // It carries the description's time only where the version test would
    // accept it (a description without a usable version is parsed every time).
    if (bHaveCacheName) {
        FixedPoint fxDeclared = 0;
        BOOL bStamp = bHaveStamp && pDesc->fxFileVersion != 0 && FileDeclaredVersion(pszPath, &fxDeclared) &&
                      fxDeclared == pDesc->fxFileVersion;
        PlatWriteFileReplace(szCache, pDesc, pDesc->cbSize, bStamp ? &stampDesc.qwWriteTime : nullptr);
    }
    LinkPredefined(pDesc);
    return pDesc;
}

PrinterDescription* LoadDescription(const char16_t* pszPath)
{
    return LoadDescriptionEx(pszPath, nullptr);
}

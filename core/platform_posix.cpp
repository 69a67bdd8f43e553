// Native stand-ins for the platform functions (Linux builds, tests, fuzzing).
#include "core/platform.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <ctime>
#include <unistd.h>

namespace {

// UTF-16 path to the UTF-8 path of the native file system.
std::string NativePath(const char16_t* psz)
{
    // A null or empty path gives an empty string; each UTF-16 unit or surrogate pair becomes one
    // to four UTF-8 bytes.
    std::string s;
    for (; psz && *psz; ++psz) {
        uint32_t c = *psz;
        // A high surrogate followed by a low one is combined: D83D DE00 gives 0x10000 + (0x3D <<
        // 10) + 0x200 = 0x1F600.
        if (c >= 0xD800 && c <= 0xDBFF && psz[1] >= 0xDC00 && psz[1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (psz[1] - 0xDC00);
            ++psz;
        }
        if (c < 0x80) {
            s += char(c);
        } else if (c < 0x800) {
            // E.g. 0xE9: 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
            s += char(0xC0 | (c >> 6));
            s += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            s += char(0xE0 | (c >> 12));
            s += char(0x80 | ((c >> 6) & 0x3F));
            s += char(0x80 | (c & 0x3F));
        } else {
            s += char(0xF0 | (c >> 18));
            s += char(0x80 | ((c >> 12) & 0x3F));
            s += char(0x80 | ((c >> 6) & 0x3F));
            s += char(0x80 | (c & 0x3F));
        }
    }
    return s;
}

// Code page 1252, bytes 0x80-0x9F; the rest maps to the same code point.
const char16_t k1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Values the platform functions below report: initially no strings, country code "1" and no active
// window, all read and written under the mutex.
struct TestValues {
    std::mutex mtx;
    std::map<UINT, std::u16string> strings;
    bool bHaveCountry = true;
    std::u16string country = u"1";
    bool bHaveForeground = false;
    std::u16string foreground;
};

TestValues& Values()
{
    // Built on first call, so its use does not depend on the order in which files' statics are
    // initialised.
    static TestValues v;
    return v;
}

int CopyOut(const std::u16string& s, char16_t* pBuf, int cchBuf)
{
    if (!pBuf || cchBuf <= 0)
        return 0;
    // A six-character string into cchBuf 4 gives three characters plus the terminator and returns
    // 3.
    int n = int(s.size()) < cchBuf - 1 ? int(s.size()) : cchBuf - 1;
    memcpy(pBuf, s.data(), size_t(n) * sizeof(char16_t));
    pBuf[n] = 0;
    return n;
}

// Files up to this size are read into a buffer instead of being mapped
// (cheaper than faulting in and tearing down a mapping); pImpl then points
// at the marker.
const off_t kReadLimit = 1024 * 1024;
// Only its address matters: a view whose pImpl holds it owns a malloc buffer, which is freed
// instead of unmapped.
char g_readMarker;

// Reads up to cb bytes: fewer only at the end of the file. -1 on a read error.
ssize_t ReadUpTo(int fd, BYTE* pBuf, size_t cb)
{
    size_t cbRead = 0;
    // An interrupted read is retried, a zero read means end of file, and any other error fails the
    // call.
    while (cbRead < cb) {
        ssize_t n = read(fd, pBuf + cbRead, cb - cbRead);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        cbRead += size_t(n);
    }
    return ssize_t(cbRead);
}

// Opens a regular file for reading; -1 when it cannot be opened or is no
// regular file.
int OpenRegularFile(const char16_t* pszPath, struct stat* pSt)
{
    int fd = open(NativePath(pszPath).c_str(), O_RDONLY);
    if (fd < 0)
        return -1;
    // Checking the open descriptor, not the name, ensures the checked file is the one read;
    // directories and devices are refused.
    if (fstat(fd, pSt) != 0 || !S_ISREG(pSt->st_mode)) {
        close(fd);
        return -1;
    }
    return fd;
}

BOOL ReadWholeFile(int fd, size_t cbFile, PlatFileView* pView)
{
    BYTE* pBuf = static_cast<BYTE*>(malloc(cbFile));
    // The size comes from fstat; fewer bytes fail, while bytes added since are left unread.
    if (!pBuf || ReadUpTo(fd, pBuf, cbFile) != ssize_t(cbFile)) {  // the file shrank under us
        free(pBuf);
        return FALSE;
    }
    pView->pData = pBuf;
    pView->cbData = cbFile;
    pView->pImpl = &g_readMarker;
    return TRUE;
}

}  // namespace

BOOL PlatMapFile(const char16_t* pszPath, PlatFileView* pView)
{
    // Emptied first, so a failed call leaves a view that PlatUnmapFile treats as nothing to
    // release.
    pView->pData = nullptr;
    pView->cbData = 0;
    pView->pImpl = nullptr;
    struct stat st;
    int fd = OpenRegularFile(pszPath, &st);
    if (fd < 0)
        return FALSE;
    // An empty file gets a non-null pointer to a static byte, cbData 0 and null pImpl, since mmap
    // refuses length 0.
    if (st.st_size == 0) {
        close(fd);
        static const BYTE kEmpty = 0;
        pView->pData = &kEmpty;
        return TRUE;
    }
    if (st.st_size <= kReadLimit) {
        BOOL bRead = ReadWholeFile(fd, size_t(st.st_size), pView);
        close(fd);
        return bRead;
    }
    void* p = mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    // A mapping outlives its closed descriptor; pImpl keeps its address for munmap.
    close(fd);
    if (p == MAP_FAILED)
        return FALSE;
    pView->pData = static_cast<const BYTE*>(p);
    pView->cbData = size_t(st.st_size);
    pView->pImpl = p;
    return TRUE;
}

BOOL PlatReadFileStart(const char16_t* pszPath, void* pBuffer, size_t cbBuffer, size_t* pcbRead)
{
    *pcbRead = 0;
    struct stat st;
    int fd = OpenRegularFile(pszPath, &st);
    if (fd < 0)
        return FALSE;
    ssize_t cbRead = ReadUpTo(fd, static_cast<BYTE*>(pBuffer), cbBuffer);
    close(fd);
    if (cbRead < 0)
        return FALSE;
    *pcbRead = size_t(cbRead);
    return TRUE;
}

BYTE* PlatReadFileGlobalSized(const char16_t* pszPath, size_t cbFile)
{
    struct stat st;
    int fd = OpenRegularFile(pszPath, &st);
    if (fd < 0)
        return nullptr;
    // With cbFile 10, a 10-byte file reads 10 and succeeds; a 9- or 11-byte file reads 9 or 11 and
    // fails.
    BYTE* pBlock = static_cast<BYTE*>(malloc(cbFile + 1));
    // One byte more than the file should hold: filling it means the file grew.
    if (pBlock && ReadUpTo(fd, pBlock, cbFile + 1) != ssize_t(cbFile)) {
        free(pBlock);
        pBlock = nullptr;
    }
    close(fd);
    return pBlock;
}

BOOL PlatFileStamp(const char16_t* pszPath, PlatFileStampInfo* pStamp)
{
    struct stat st;
    if (stat(NativePath(pszPath).c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return FALSE;
    // Nanoseconds since the epoch; seconds and nanoseconds both feed the equality test.
    pStamp->qwWriteTime = uint64_t(st.st_mtim.tv_sec) * 1000000000u + uint64_t(st.st_mtim.tv_nsec);
    pStamp->cbSize = uint64_t(st.st_size);
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    uint64_t qwNow = uint64_t(now.tv_sec) * 1000000000u + uint64_t(now.tv_nsec);
    // Written at 100.0 s: with now at 101.5 s it is not settled, at 102.1 s it is.
    pStamp->bSettled = pStamp->qwWriteTime + 2000000000ull < qwNow;
    return TRUE;
}

BOOL PlatSetFileWriteTime(const char16_t* pszPath, uint64_t qwWriteTime)
{
    struct timespec aTimes[2];
    // UTIME_OMIT keeps the access time; only the modification time is set, following a symbolic
    // link.
    aTimes[0].tv_sec = 0;
    aTimes[0].tv_nsec = UTIME_OMIT;
    aTimes[1].tv_sec = time_t(qwWriteTime / 1000000000u);
    aTimes[1].tv_nsec = long(qwWriteTime % 1000000000u);
    return utimensat(AT_FDCWD, NativePath(pszPath).c_str(), aTimes, 0) == 0;
}

void PlatUnmapFile(PlatFileView* pView)
{
    // The marker means a read buffer to free, any other pImpl a mapping of cbData bytes, null
    // nothing; the reset makes a second call do nothing.
    if (pView->pImpl == &g_readMarker)
        free(const_cast<BYTE*>(pView->pData));
    else if (pView->pImpl)
        munmap(pView->pImpl, pView->cbData);
    pView->pData = nullptr;
    pView->cbData = 0;
    pView->pImpl = nullptr;
}

BOOL PlatWriteFileReplace(const char16_t* pszPath, const void* pData, size_t cbData, const uint64_t* pqwWriteTime)
{
    std::string path = NativePath(pszPath);
    // Beside the target, so the rename replaces it in one step without a torn file; the process id
    // keeps two processes' temporary files apart.
    std::string tmp = path + ".tmp" + std::to_string(getpid());
    int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return FALSE;
    const BYTE* p = static_cast<const BYTE*>(pData);
    size_t left = cbData;
    // Short writes resume where they stopped; a failed or zero write removes the temporary file,
    // leaving the target untouched.
    while (left) {
        ssize_t n = write(fd, p, left);
        if (n <= 0) {
            close(fd);
            unlink(tmp.c_str());
            return FALSE;
        }
        p += n;
        left -= size_t(n);
    }
    // Set on the temporary file before the rename, which keeps the modification time, so the
    // target ends up with it.
    if (pqwWriteTime) {
        struct timespec aTimes[2];
        aTimes[0].tv_sec = 0;
        aTimes[0].tv_nsec = UTIME_OMIT;
        aTimes[1].tv_sec = time_t(*pqwWriteTime / 1000000000u);
        aTimes[1].tv_nsec = long(*pqwWriteTime % 1000000000u);
        if (futimens(fd, aTimes) != 0) {
            close(fd);
            unlink(tmp.c_str());
            return FALSE;
        }
    }
    // close can report a deferred write error, so its failure also removes the temporary file.
    if (close(fd) != 0 || rename(tmp.c_str(), path.c_str()) != 0) {
        unlink(tmp.c_str());
        return FALSE;
    }
    return TRUE;
}

void* PlatGlobalAlloc(size_t cb)
{
    // Size 0 is asked as 1, so a successful call still returns a non-null pointer for
    // PlatGlobalFree.
    return calloc(1, cb ? cb : 1);
}

void PlatGlobalFree(void* p)
{
    free(p);
}

int PlatAnsiToWide(char16_t* pDst, int cchDst, const char* pSrc, int cbSrc)
{
    int n = 0;
    // Stops at the smaller of cchDst and cbSrc with no terminator; a zero byte becomes a zero
    // unit, 0x80 becomes U+20AC, 0xE9 stays U+00E9.
    for (; n < cchDst && n < cbSrc; ++n) {
        BYTE b = BYTE(pSrc[n]);
        pDst[n] = (b >= 0x80 && b < 0xA0) ? k1252High[b - 0x80] : char16_t(b);
    }
    return n;
}

int PlatWideToAnsi(char* pDst, int cbDst, const char16_t* pSrc, int cchSrc)
{
    int n = 0;
    for (; n < cbDst && n < cchSrc; ++n) {
        char16_t c = pSrc[n];
        BYTE b = '?';
        // U+2014 is found at table index 23 and becomes 0x97; U+0080, or anything above U+00FF not
        // in the table, becomes '?'.
        if (c < 0x80 || (c >= 0xA0 && c < 0x100)) {
            b = BYTE(c);
        } else {
            for (int i = 0; i < 32; ++i)
                if (k1252High[i] == c)
                    b = BYTE(0x80 + i);
        }
        pDst[n] = char(b);
    }
    return n;
}

UINT PlatAnsiCodePage()
{
    return 1252;
}

int PlatLoadString(UINT uId, char16_t* pBuf, int cchBuf)
{
    TestValues& v = Values();
    std::lock_guard<std::mutex> lock(v.mtx);
    auto it = v.strings.find(uId);
    // 0 both when the id has no string and when its string is empty.
    if (it == v.strings.end())
        return 0;
    return CopyOut(it->second, pBuf, cchBuf);
}

BOOL PlatUserCountryCode(char16_t* pBuf, int cchBuf)
{
    TestValues& v = Values();
    std::lock_guard<std::mutex> lock(v.mtx);
    if (!v.bHaveCountry)
        return FALSE;
    // TRUE whenever a code is set, even when cchBuf is 0 and nothing is written.
    CopyOut(v.country, pBuf, cchBuf);
    return TRUE;
}

BOOL PlatForegroundTopClass(char16_t* pBuf, int cchBuf)
{
    TestValues& v = Values();
    std::lock_guard<std::mutex> lock(v.mtx);
    if (!v.bHaveForeground)
        return FALSE;
    CopyOut(v.foreground, pBuf, cchBuf);
    return TRUE;
}

void PlatTestSetString(UINT uId, const char16_t* pszText)
{
    TestValues& v = Values();
    std::lock_guard<std::mutex> lock(v.mtx);
    if (pszText)
        v.strings[uId] = pszText;
    else
        v.strings.erase(uId);
}

void PlatTestClearStrings()
{
    TestValues& v = Values();
    std::lock_guard<std::mutex> lock(v.mtx);
    v.strings.clear();
}

void PlatTestSetCountryCode(const char16_t* pszCode)
{
    TestValues& v = Values();
    std::lock_guard<std::mutex> lock(v.mtx);
    v.bHaveCountry = pszCode != nullptr;
    v.country = pszCode ? pszCode : u"";
}

void PlatTestSetForegroundClass(const char16_t* pszClass)
{
    TestValues& v = Values();
    std::lock_guard<std::mutex> lock(v.mtx);
    v.bHaveForeground = pszClass != nullptr;
    v.foreground = pszClass ? pszClass : u"";
}

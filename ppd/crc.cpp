// Checksum of the description text: CRC-16/XMODEM (polynomial 0x1021, start
// 0, no final xor, most significant bit first).
//
// Two forms with the same result: tables sixteen bytes per step, and on x86
// processors with carry-less multiplication, folding 64 bytes per step down to
// one 16-byte remainder whose checksum the tables finish.
#include <cstring>

#include "ppd/working.h"

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define CRC_FOLDING 1
#include <immintrin.h>
#endif

namespace {

// Table k: the checksum of a byte followed by k zero bytes.
struct CrcTables {
    WORD a[16][256];
};

constexpr CrcTables MakeCrcTables()
{
    CrcTables t{};
    for (int i = 0; i < 256; ++i) {
        WORD crc = WORD(i << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? WORD((crc << 1) ^ 0x1021) : WORD(crc << 1);
        t.a[0][i] = crc;
    }
    for (int k = 1; k < 16; ++k)
        for (int i = 0; i < 256; ++i) {
            WORD prev = t.a[k - 1][i];
            t.a[k][i] = WORD((prev << 8) ^ t.a[0][prev >> 8]);
        }
    return t;
}

constexpr CrcTables g_crc = MakeCrcTables();

WORD CrcTablesFrom(WORD crc, const BYTE* p, size_t cb)
{
    const BYTE* pEnd = p + cb;
    const auto& t = g_crc.a;
    while (pEnd - p >= 16) {
        crc = WORD(t[15][p[0] ^ (crc >> 8)] ^ t[14][p[1] ^ (crc & 0xFF)] ^ t[13][p[2]] ^ t[12][p[3]] ^
                   t[11][p[4]] ^ t[10][p[5]] ^ t[9][p[6]] ^ t[8][p[7]] ^ t[7][p[8]] ^ t[6][p[9]] ^ t[5][p[10]] ^
                   t[4][p[11]] ^ t[3][p[12]] ^ t[2][p[13]] ^ t[1][p[14]] ^ t[0][p[15]]);
        p += 16;
    }
    for (; p < pEnd; ++p)
        crc = WORD((crc << 8) ^ t[0][(crc >> 8) ^ *p]);
    return crc;
}

#ifdef CRC_FOLDING

// x^n modulo the polynomial x^16 + x^12 + x^5 + 1.
constexpr uint64_t XPowMod(int n)
{
    uint32_t r = 1;
    for (int i = 0; i < n; ++i) {
        r <<= 1;
        if (r & 0x10000)
            r ^= 0x11021;
    }
    return r;
}

// A 128-bit remainder A (high half H, low half L) moved n bits on:
// A x^n = H x^(n+64) + L x^n, each product below 80 bits.
__attribute__((target("pclmul,ssse3"))) inline __m128i Fold(__m128i a, __m128i k)
{
    return _mm_xor_si128(_mm_clmulepi64_si128(a, k, 0x00), _mm_clmulepi64_si128(a, k, 0x11));
}

// The text in 16-byte lanes, first byte most significant.
__attribute__((target("pclmul,ssse3"))) inline __m128i LoadLane(const BYTE* p, __m128i reverse)
{
    return _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), reverse);
}

// At least 64 bytes.
__attribute__((target("pclmul,ssse3"))) WORD CrcFolding(const BYTE* p, size_t cb)
{
    const __m128i reverse = _mm_set_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const __m128i k512 = _mm_set_epi64x(int64_t(XPowMod(512 + 64)), int64_t(XPowMod(512)));
    const __m128i k128 = _mm_set_epi64x(int64_t(XPowMod(128 + 64)), int64_t(XPowMod(128)));
    const BYTE* pEnd = p + cb;
    __m128i a0 = LoadLane(p, reverse), a1 = LoadLane(p + 16, reverse);
    __m128i a2 = LoadLane(p + 32, reverse), a3 = LoadLane(p + 48, reverse);
    p += 64;
    while (pEnd - p >= 64) {
        a0 = _mm_xor_si128(Fold(a0, k512), LoadLane(p, reverse));
        a1 = _mm_xor_si128(Fold(a1, k512), LoadLane(p + 16, reverse));
        a2 = _mm_xor_si128(Fold(a2, k512), LoadLane(p + 32, reverse));
        a3 = _mm_xor_si128(Fold(a3, k512), LoadLane(p + 48, reverse));
        p += 64;
    }
    __m128i a = _mm_xor_si128(Fold(a0, k128), a1);
    a = _mm_xor_si128(Fold(a, k128), a2);
    a = _mm_xor_si128(Fold(a, k128), a3);
    while (pEnd - p >= 16) {
        a = _mm_xor_si128(Fold(a, k128), LoadLane(p, reverse));
        p += 16;
    }
    // The remainder has the checksum of the text read so far.
    BYTE abRest[16];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(abRest), _mm_shuffle_epi8(a, reverse));
    WORD crc = CrcTablesFrom(0, abRest, sizeof(abRest));
    return CrcTablesFrom(crc, p, size_t(pEnd - p));
}

bool CanFold()
{
    static const bool s_bCan = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("ssse3");
    }();
    return s_bCan;
}

#endif

}  // namespace

WORD DescriptionCrcTables(const BYTE* pData, size_t cbData)
{
    return CrcTablesFrom(0, pData, cbData);
}

WORD DescriptionCrc(const BYTE* pData, size_t cbData)
{
#ifdef CRC_FOLDING
    if (cbData >= 256 && CanFold())
        return CrcFolding(pData, cbData);
#endif
    return CrcTablesFrom(0, pData, cbData);
}

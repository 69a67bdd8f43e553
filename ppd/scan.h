// Eight bytes at a time: helpers of the lexer and the value word splitter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// DRV_NO_SIMD builds the portable scans only (the paths of targets without
// SSE2, such as the i686 build), so they can be tested on any machine.
#if defined(__SSE2__) && !defined(DRV_NO_SIMD)
#include <emmintrin.h>
#define SCAN_SSE2 1
#endif

// Repeats a byte over the eight bytes of a word.
constexpr uint64_t Repeat8(unsigned char b)
{
    return 0x0101010101010101ull * b;
}

inline uint64_t Load8(const void* p)
{
    uint64_t x;
    memcpy(&x, p, 8);
    return x;
}

// High bit of each byte of x equal to the repeated byte of pattern. The mark
// of the first such byte is exact; marks after it may be false (borrows).
inline uint64_t MatchMask(uint64_t x, uint64_t pattern)
{
    uint64_t v = x ^ pattern;
    return (v - 0x0101010101010101ull) & ~v & 0x8080808080808080ull;
}

// Equal bytes; names and keywords are short.
inline bool SameBytes(const void* pa, const void* pb, size_t cb)
{
    const unsigned char* a = static_cast<const unsigned char*>(pa);
    const unsigned char* b = static_cast<const unsigned char*>(pb);
    if (cb >= 8) {
        for (size_t i = 0; i + 8 < cb; i += 8)
            if (Load8(a + i) != Load8(b + i))
                return false;
        return Load8(a + cb - 8) == Load8(b + cb - 8);
    }
    for (size_t i = 0; i < cb; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// The first eight bytes of a name (fewer for a short name, the rest zero),
// first byte lowest: with the length it identifies names of up to 8 bytes.
inline uint64_t NameHead(const char* p, size_t cch)
{
    if (cch >= 8)
        return Load8(p);
    uint64_t a = 0;
    for (size_t i = 0; i < cch; ++i)
        a |= uint64_t(static_cast<unsigned char>(p[i])) << (8 * i);
    return a;
}

// The same where eight bytes from p may be read whatever cch is.
inline uint64_t NameHead8(const char* p, size_t cch)
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    if (cch < 8)
        return Load8(p) & ((uint64_t(1) << (8 * cch)) - 1);
#endif
    return NameHead(p, cch);
}

// The last eight bytes of a name longer than eight bytes, else 0: with the
// head and the length it identifies names of up to 16 bytes.
inline uint64_t NameTail(const char* p, size_t cch)
{
    return cch > 8 ? Load8(p + cch - 8) : 0;
}

inline uint32_t NameHashFrom(uint64_t qwHead, uint64_t qwTail, size_t cch)
{
    uint64_t h = (qwHead * 0x9E3779B97F4A7C15ull) ^ (qwTail * 0xC2B2AE3D27D4EB4Full) ^ cch;
    return uint32_t(h ^ (h >> 32));
}

// Whether two names with equal lengths, heads and tails are equal.
inline bool SameMiddle(const char* a, const char* b, size_t cch)
{
    return cch <= 16 || SameBytes(a + 8, b + 8, cch - 16);
}

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
#define SCAN_FIRST_MARK 1
// Position of the first marked byte of a non-zero mask from MatchMask.
inline size_t FirstMarked(uint64_t m)
{
    return size_t(__builtin_ctzll(m)) >> 3;
}
#endif

#ifdef SCAN_SSE2
inline __m128i Load16(const void* p)
{
    return _mm_loadu_si128(static_cast<const __m128i*>(p));
}

// Bit i set where byte i of x equals c.
inline unsigned Match16(__m128i x, char c)
{
    return unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(x, _mm_set1_epi8(c))));
}
#endif

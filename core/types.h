// Basic types shared by the portable code (description reader, model, cache,
// lookups, job settings logic) and the Windows-only code.
//
// On Windows the platform headers supply the integer types; elsewhere they are
// declared here with the same sizes. Text that crosses the system's edge is
// UTF-16 and is held as char16_t in portable code (two bytes everywhere, the
// same layout as the platform's WCHAR).
#pragma once

#include <cstddef>
#include <cstdint>

#ifdef _WIN32
#  ifndef WIN32_LEAN_AND_MEAN
#    define WIN32_LEAN_AND_MEAN
#  endif
#  include <windows.h>
#else
typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef uint32_t UINT;
typedef int16_t SHORT;
typedef int32_t BOOL;
#  ifndef TRUE
#    define TRUE 1
#    define FALSE 0
#  endif
#endif

typedef char16_t WCHAR16;

// Signed 24.8 fixed point; description lengths are PostScript points.
typedef int32_t FixedPoint;

#define FX_ONE 256

// Turns a portable UTF-16 pointer into the platform's wide-text pointer.
#ifdef _WIN32
inline wchar_t* PlatW(char16_t* p) { return reinterpret_cast<wchar_t*>(p); }
inline const wchar_t* PlatW(const char16_t* p) { return reinterpret_cast<const wchar_t*>(p); }
inline char16_t* U16(wchar_t* p) { return reinterpret_cast<char16_t*>(p); }
inline const char16_t* U16(const wchar_t* p) { return reinterpret_cast<const char16_t*>(p); }
#endif

// Layout checks for records that cross the system's edge.
#define CHECK_OFFSET(rec, member, off) \
    static_assert(offsetof(rec, member) == (off), #rec "." #member " must be at offset " #off)
#define CHECK_SIZE(rec, size) static_assert(sizeof(rec) == (size), #rec " must be " #size " bytes")

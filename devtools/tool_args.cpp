// Command-line arguments of the developer tools (see tool_args.h).
#include "devtools/tool_args.h"

#include "core/types.h"

#ifdef _WIN32
#include <shellapi.h>
#endif

// On Windows argc and argv are not read; the arguments are split from the wide command line
// instead. Elsewhere each argv element is converted as UTF-8. Either way index 0, the program
// name, is skipped.
std::vector<std::u16string> ToolArguments(int argc, char** argv)
{
    std::vector<std::u16string> args;
#ifdef _WIN32
    (void)argc;
    (void)argv;
    int cArgs = 0;
    wchar_t** ppsz = CommandLineToArgvW(GetCommandLineW(), &cArgs);
    // If the platform cannot split the command line, the result is an empty list, the same as no
    // arguments.
    if (!ppsz)
        return args;
    for (int i = 1; i < cArgs; ++i)
        args.push_back(U16(ppsz[i]));
    // The array is freed only after every string has been copied into args.
    LocalFree(ppsz);
#else
    for (int i = 1; i < argc; ++i)
        args.push_back(ToolUtf16(argv[i]));
#endif
    return args;
}

std::u16string ToolUtf16(const std::string& text)
{
    std::u16string s;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text.c_str());
    // Conversion stops at the first NUL byte, so anything after an embedded NUL is dropped.
    // Example: "é" is C3 A9; the lead C3 falls in C0–DF, keeps 0x03 and expects one continuation,
    // giving (0x03 << 6) | 0x29 = 0xE9.
    while (*p) {
        uint32_t c = *p++;
        int cont = 0;
        if (c >= 0xF0 && c < 0xF8) {
            c &= 0x07;
            cont = 3;
        } else if (c >= 0xE0 && c < 0xF0) {
            c &= 0x0F;
            cont = 2;
        } else if (c >= 0xC0 && c < 0xE0) {
            c &= 0x1F;
            cont = 1;
        } else if (c >= 0x80) {
            c = 0xFFFD;  // stray continuation byte or invalid lead byte
        }
        // A byte is taken as a continuation only when its top bits are 10, and NUL never is. A
        // cut-short sequence leaves the next byte for the following round, so C3 41 yields U+FFFD
        // and then 'A'.
        for (; cont > 0 && (*p & 0xC0) == 0x80; --cont)
            c = (c << 6) | (*p++ & 0x3F);
        if (cont > 0)
            c = 0xFFFD;
        // Values from 0x10000 up become a surrogate pair: U+1F600 minus 0x10000 is 0xF600, giving
        // 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
        if (c >= 0x10000) {
            c -= 0x10000;
            s += char16_t(0xD800 + (c >> 10));
            s += char16_t(0xDC00 + (c & 0x3FF));
        } else {
            s += char16_t(c);
        }
    }
    return s;
}

std::string ToolUtf8(const std::u16string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        uint32_t c = s[i];
        // Only a high surrogate directly followed by a low one is joined; a lone surrogate falls
        // through and is written as a three-byte sequence of its own value.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        }
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

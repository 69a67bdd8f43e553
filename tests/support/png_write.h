// A small PNG writer for screenshots of dialogs and pages: 8-bit RGB, no
// filtering, the image data in stored (uncompressed) deflate blocks. Only
// the standard library; no Windows types.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Encodes width x height pixels given as rows of 0x00RRGGBB values, top row
// first, into a complete PNG file.
std::vector<uint8_t> EncodePngRgb(const uint32_t* pPixels, uint32_t cx, uint32_t cy);

// Writes the encoded image to a file (path in UTF-8 on POSIX, in the ANSI
// code page on Windows); false when the file cannot be written.
bool WritePngRgb(const std::string& path, const uint32_t* pPixels, uint32_t cx, uint32_t cy);

// The checksums the format uses, exposed for the tests.
uint32_t PngCrc32(const uint8_t* pb, size_t cb, uint32_t crc = 0);
uint32_t PngAdler32(const uint8_t* pb, size_t cb);

// A minimal PNG writer for test pictures (window captures): 8-bit RGB,
// no filtering, the image data in stored (uncompressed) deflate blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// CRC-32 of the PNG chunks (the zlib polynomial), continuing from dwCrc
// (0 to start).
uint32_t PngCrc32(uint32_t dwCrc, const uint8_t* pData, size_t cbData);
// Adler-32 of the zlib stream, continuing from dwAdler (1 to start).
uint32_t PngAdler32(uint32_t dwAdler, const uint8_t* pData, size_t cbData);

// Encodes a picture of lWidth x lHeight pixels given as rows of 32-bit
// blue-green-red-unused pixels (a top-down 32-bit DIB), lStride bytes apart.
// False for an empty or oversized picture.
bool PngEncodeBgrx(const uint8_t* pPixels, uint32_t lWidth, uint32_t lHeight, size_t lStride,
                   std::vector<uint8_t>* pOut);

// A picture read back from a file of this writer's form (IHDR, IDAT of
// stored blocks with unfiltered rows, IEND), for tests of captures.
struct PngPicture {
    uint32_t lWidth;
    uint32_t lHeight;
    int cBlocks;              // stored deflate blocks of the image data
    std::vector<uint8_t> rgb;  // lHeight rows of lWidth red-green-blue pixels
};
// Checks every length, CRC, the zlib header and the Adler-32 on the way;
// answers an empty text when the file holds, else what is wrong with it.
std::string PngReadStored(const std::vector<uint8_t>& png, PngPicture* pPicture);

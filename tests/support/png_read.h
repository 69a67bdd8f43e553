// Reads back a PNG file of the form png_write.h produces (IHDR, IDAT of
// stored deflate blocks with unfiltered RGB rows, IEND), so tests can look
// at the pixels of a capture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PngPicture {
    uint32_t lWidth;
    uint32_t lHeight;
    int cBlocks;               // stored deflate blocks of the image data
    std::vector<uint8_t> rgb;  // lHeight rows of lWidth red-green-blue pixels
};

// Checks every length, CRC, the zlib header and the Adler-32 on the way;
// answers an empty text when the file holds, else what is wrong with it.
std::string PngReadStored(const std::vector<uint8_t>& png, PngPicture* pPicture);

// Builds small BMP files for the reader's tests: a picture given as one
// pixel value per entry, rows bottom-up, packed at the file's depth.
#pragma once

#include "dialogs/bitmap_file.h"

#include <cstring>
#include <vector>

struct TestPicture {
    LONG lWidth;
    LONG lHeight;
    std::vector<BYTE> values;  // lWidth x lHeight, bottom row first
};

inline void PutLe(std::vector<BYTE>* p, size_t at, DWORD dw, int cb)
{
    for (int i = 0; i < cb; ++i)
        (*p)[at + i] = BYTE(dw >> (8 * i));
}

// Plain rows at wBits (1, 4, 8: the value is the palette index, masked to the
// depth; 24: the value is spread over blue, green and red).
inline std::vector<BYTE> PackRows(const TestPicture& pic, WORD wBits)
{
    const size_t cbRow = (size_t(wBits) * pic.lWidth + 31) / 32 * 4;
    std::vector<BYTE> rows(cbRow * pic.lHeight, 0);
    for (LONG y = 0; y < pic.lHeight; ++y) {
        BYTE* pRow = rows.data() + y * cbRow;
        for (LONG x = 0; x < pic.lWidth; ++x) {
            const BYTE v = pic.values[size_t(y) * pic.lWidth + x];
            if (wBits == 24) {
                pRow[3 * x] = v;
                pRow[3 * x + 1] = BYTE(v + 1);
                pRow[3 * x + 2] = BYTE(v + 2);
            } else {
                const int cPerByte = 8 / wBits;
                const int iShift = 8 - wBits * (1 + x % cPerByte);
                pRow[x / cPerByte] |= BYTE((v & ((1 << wBits) - 1)) << iShift);
            }
        }
    }
    return rows;
}

// A whole file: headers, cColors palette entries (entry i = i, 2i, 3i), cbGap
// bytes between the palette and the pixels (bfOffBits then points past it).
inline std::vector<BYTE> MakeBmp(LONG lWidth, LONG lHeight, WORD wBits, DWORD dwCompression, DWORD cColors,
                                 const std::vector<BYTE>& pixels, DWORD cbGap = 0)
{
    const size_t cbHead = BMP_FILE_HEADER_BYTES + BMP_INFO_HEADER_BYTES + 4 * cColors;
    std::vector<BYTE> file(cbHead + cbGap + pixels.size(), 0);
    file[0] = 'B';
    file[1] = 'M';
    PutLe(&file, 2, DWORD(file.size()), 4);
    PutLe(&file, 10, DWORD(cbHead + cbGap), 4);
    const size_t h = BMP_FILE_HEADER_BYTES;
    PutLe(&file, h + 0, BMP_INFO_HEADER_BYTES, 4);
    PutLe(&file, h + 4, DWORD(lWidth), 4);
    PutLe(&file, h + 8, DWORD(lHeight), 4);
    PutLe(&file, h + 12, 1, 2);
    PutLe(&file, h + 14, wBits, 2);
    PutLe(&file, h + 16, dwCompression, 4);
    PutLe(&file, h + 20, dwCompression ? DWORD(pixels.size()) : 0, 4);
    PutLe(&file, h + 32, 0, 4);
    for (DWORD i = 0; i < cColors; ++i) {
        file[h + 40 + 4 * i] = BYTE(i);
        file[h + 40 + 4 * i + 1] = BYTE(2 * i);
        file[h + 40 + 4 * i + 2] = BYTE(3 * i);
    }
    if (!pixels.empty())
        std::memcpy(file.data() + cbHead + cbGap, pixels.data(), pixels.size());
    return file;
}

// Offsets of info-header fields in the file.
#define BMP_AT(field) (BMP_FILE_HEADER_BYTES + offsetof(BmpInfoHeader, field))

// The same picture of 5 x 3 pixels, uncompressed and run-length encoded.
// RLE8: a run, a literal, a delta over two pixels.
inline TestPicture RlePicture8()
{
    return {5, 3, {7, 7, 7, 7, 7, /**/ 1, 2, 3, 9, 9, /**/ 0, 0, 4, 4, 0}};
}
inline std::vector<BYTE> RleStream8()
{
    return {5, 7, 0, 0,                       // row 0: five 7s, line end
            0, 3, 1, 2, 3, 0, 2, 9, 0, 0,     // row 1: literal 1 2 3 (padded), two 9s, line end
            0, 2, 2, 0, 2, 4, 0, 1};          // row 2: right by 2, two 4s, end of bitmap
}
// RLE4: a run alternating nibbles, an odd literal, a run one pixel past the
// width (that pixel is dropped), a line end onto the row past the last.
inline TestPicture RlePicture4()
{
    return {5, 3, {1, 2, 1, 2, 1, /**/ 3, 4, 5, 6, 7, /**/ 0, 0, 15, 15, 15}};
}
inline std::vector<BYTE> RleStream4()
{
    return {5, 0x12, 0, 0,                    // row 0
            0, 5, 0x34, 0x56, 0x70, 0, 0, 0,  // row 1: literal of 5 pixels in 3 bytes, padded to 4
            0, 2, 2, 0, 4, 0xFF, 0, 0,        // row 2: right by 2, four pixels from x 2 (the 4th dropped)
            0, 1};
}

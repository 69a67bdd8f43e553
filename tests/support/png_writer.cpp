/*
 * Encodes rows of 32-bit blue-green-red-unused pixels into a PNG of stored deflate blocks, and
 * reads such a file back for tests, with CRC-32 and Adler-32 that can continue earlier results.
 * PngEncodeBgrx reorders each row to RGB behind a filter byte, splits the rows into stored blocks
 * inside a zlib stream closed by its Adler-32, and frames header, data and end as chunks through
 * PutChunk. PngReadStored walks the same layout in reverse and answers the first check that fails.
 * Both use the same signature bytes and the CRC table filled on the first call.
 */
#include "tests/support/png_writer.h"

#include <algorithm>

namespace {

// The largest stored deflate block.
const size_t kStoredBlockMax = 65535;

uint32_t GetBe32(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

const uint8_t s_abSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

void PutBe32(std::vector<uint8_t>* pOut, uint32_t dw)
{
    pOut->push_back(static_cast<uint8_t>(dw >> 24));
    pOut->push_back(static_cast<uint8_t>(dw >> 16));
    pOut->push_back(static_cast<uint8_t>(dw >> 8));
    pOut->push_back(static_cast<uint8_t>(dw));
}

// A chunk: length, type, data, CRC over type and data.
void PutChunk(std::vector<uint8_t>* pOut, const char* pszType, const std::vector<uint8_t>& data)
{
    PutBe32(pOut, static_cast<uint32_t>(data.size()));
    size_t iType = pOut->size();
    pOut->insert(pOut->end(), pszType, pszType + 4);
    pOut->insert(pOut->end(), data.begin(), data.end());
    // 4 + data.size() spans the type and the data, the bytes the CRC covers; the length field
    // before them counts the data alone.
    PutBe32(pOut, PngCrc32(0, pOut->data() + iType, 4 + data.size()));
}

}  // namespace

uint32_t PngCrc32(uint32_t dwCrc, const uint8_t* pData, size_t cbData)
{
    static uint32_t s_adwTable[256];
    static bool s_bTable = false;
    if (!s_bTable) {
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            s_adwTable[n] = c;
        }
        s_bTable = true;
    }
    // XOR with all ones undoes the final inversion of an earlier result, so PngCrc32(PngCrc32(0,
    // p, 4), p + 4, 5) equals the CRC of all nine bytes.
    uint32_t c = dwCrc ^ 0xFFFFFFFFu;
    for (size_t i = 0; i < cbData; ++i)
        c = s_adwTable[(c ^ pData[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

uint32_t PngAdler32(uint32_t dwAdler, const uint8_t* pData, size_t cbData)
{
    const uint32_t kMod = 65521;
    // The running value carries a in its low 16 bits and b in its high 16; starting from 1 gives a
    // = 1, b = 0, and no data returns dwAdler unchanged.
    uint32_t a = dwAdler & 0xFFFF;
    uint32_t b = dwAdler >> 16;
    for (size_t i = 0; i < cbData; ++i) {
        a = (a + pData[i]) % kMod;
        b = (b + a) % kMod;
    }
    return (b << 16) | a;
}

// Each row is read as 4 x lWidth bytes, rows lStride bytes apart, so the caller's buffer must span
// lHeight - 1 strides plus one such row, with lStride at least 4 x lWidth.
bool PngEncodeBgrx(const uint8_t* pPixels, uint32_t lWidth, uint32_t lHeight, size_t lStride,
                   std::vector<uint8_t>* pOut)
{
    // Keeps every size below 2^31 (the format's limit for lengths).
    if (!pPixels || lWidth == 0 || lHeight == 0 || lWidth > 16384 || lHeight > 16384)
        return false;

    // Rows of filter type 0 (none) followed by the row's RGB bytes.
    std::vector<uint8_t> raw;
    // At the largest size the scanlines take 16384 x (1 + 3 x 16384) = 805,322,752 bytes.
    raw.reserve(static_cast<size_t>(lHeight) * (1 + 3 * static_cast<size_t>(lWidth)));
    for (uint32_t y = 0; y < lHeight; ++y) {
        const uint8_t* pRow = pPixels + y * lStride;
        raw.push_back(0);
        for (uint32_t x = 0; x < lWidth; ++x) {
            // Bytes 2, 1 and 0 of each source pixel are red, green and blue; byte 3 is dropped.
            raw.push_back(pRow[4 * x + 2]);
            raw.push_back(pRow[4 * x + 1]);
            raw.push_back(pRow[4 * x]);
        }
    }

    // zlib stream: header (deflate, 32 KB window, no dictionary; a multiple
    // of 31), stored blocks, Adler-32 of the raw data.
    std::vector<uint8_t> zlib = {0x78, 0x01};
    size_t iPos = 0;
    do {
        // The last block takes whatever is left, at least 4 bytes, since a picture is never empty
        // here.
        size_t cb = raw.size() - iPos < kStoredBlockMax ? raw.size() - iPos : kStoredBlockMax;
        bool bLast = iPos + cb == raw.size();
        zlib.push_back(bLast ? 1 : 0);
        zlib.push_back(static_cast<uint8_t>(cb));
        zlib.push_back(static_cast<uint8_t>(cb >> 8));
        zlib.push_back(static_cast<uint8_t>(~cb));
        zlib.push_back(static_cast<uint8_t>(~cb >> 8));
        zlib.insert(zlib.end(), raw.begin() + iPos, raw.begin() + iPos + cb);
        iPos += cb;
    } while (iPos < raw.size());
    PutBe32(&zlib, PngAdler32(1, raw.data(), raw.size()));

    std::vector<uint8_t> header;
    PutBe32(&header, lWidth);
    PutBe32(&header, lHeight);
    header.push_back(8);  // bits per sample
    header.push_back(2);  // colour type: RGB
    header.push_back(0);  // compression: deflate
    header.push_back(0);  // filter method 0
    header.push_back(0);  // no interlace

    // assign replaces any earlier contents of *pOut, so a reused vector holds only this file.
    pOut->assign(s_abSignature, s_abSignature + 8);
    PutChunk(pOut, "IHDR", header);
    PutChunk(pOut, "IDAT", zlib);
    PutChunk(pOut, "IEND", std::vector<uint8_t>());
    return true;
}

std::string PngReadStored(const std::vector<uint8_t>& png, PngPicture* pPicture)
{
    *pPicture = PngPicture();
    if (png.size() < 8 || !std::equal(s_abSignature, s_abSignature + 8, png.begin()))
        return "signature";
    std::vector<uint8_t> zlib;
    std::string order;
    size_t i = 8;
    while (i + 12 <= png.size()) {
        uint32_t cb = GetBe32(&png[i]);
        if (cb > png.size() - i - 12)
            return "chunk past the end";
        std::string type(reinterpret_cast<const char*>(&png[i + 4]), 4);
        if (PngCrc32(0, &png[i + 4], 4 + cb) != GetBe32(&png[i + 8 + cb]))
            return "CRC of " + type;
        const uint8_t* pData = &png[i + 8];
        if (type == "IHDR") {
            if (cb != 13 || pData[8] != 8 || pData[9] != 2 || pData[10] || pData[11] || pData[12])
                return "IHDR content";
            pPicture->lWidth = GetBe32(pData);
            pPicture->lHeight = GetBe32(pData + 4);
        } else if (type == "IDAT") {
            zlib.insert(zlib.end(), pData, pData + cb);
        }
        order += type + " ";
        i += 12 + cb;
    }
    // The walk must end on the last byte and see IHDR, IDAT and IEND once each in that order, so a
    // file split over two IDAT chunks is refused.
    if (i != png.size() || order != "IHDR IDAT IEND ")
        return "chunks: " + order;
    if (zlib.size() < 6 || (zlib[0] & 0x0F) != 8 || ((zlib[0] << 8) | zlib[1]) % 31 != 0)
        return "zlib header";

    std::vector<uint8_t> raw;
    size_t j = 2;
    bool bFinal = false;
    while (!bFinal) {
        if (j + 5 > zlib.size() || (zlib[j] & 0x06) != 0)
            return "not a stored block";
        bFinal = zlib[j] & 1;
        size_t cb = zlib[j + 1] | (zlib[j + 2] << 8);
        size_t cbNot = zlib[j + 3] | (zlib[j + 4] << 8);
        if ((cb ^ 0xFFFF) != cbNot || cb > zlib.size() - j - 5)
            return "stored block length";
        raw.insert(raw.end(), zlib.begin() + j + 5, zlib.begin() + j + 5 + cb);
        j += 5 + cb;
        ++pPicture->cBlocks;
    }
    if (j + 4 != zlib.size() || GetBe32(&zlib[j]) != PngAdler32(1, raw.data(), raw.size()))
        return "Adler-32";

    size_t cbRow = 1 + 3 * static_cast<size_t>(pPicture->lWidth);
    // With the width and height from IHDR, a 1 x 1 picture must unpack to exactly 4 bytes: its
    // filter byte and one RGB triple.
    if (raw.size() != cbRow * pPicture->lHeight)
        return "image data size";
    for (uint32_t y = 0; y < pPicture->lHeight; ++y) {
        if (raw[y * cbRow] != 0)
            return "row filter";
        pPicture->rgb.insert(pPicture->rgb.end(), raw.begin() + y * cbRow + 1, raw.begin() + (y + 1) * cbRow);
    }
    return std::string();
}

/*
 * Parses a PNG of the stored form the writer produces and recovers its RGB rows, answering a short
 * reason at the first check that fails or an empty text when all hold. It works in three passes:
 * the chunks (lengths, CRCs, order), then the IDAT bytes as a zlib stream of stored deflate
 * blocks, then the scanlines. Only this one fixed layout is accepted; a compressed block, a
 * filtered row or another colour type is reported, never decoded.
 */
#include "tests/support/png_read.h"

#include "tests/support/png_write.h"

namespace {

// Reads a big-endian 32-bit value, the byte order of every PNG length and checksum.
uint32_t GetBe32(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

}  // namespace

std::string PngReadStored(const std::vector<uint8_t>& png, PngPicture* pPicture)
{
    *pPicture = PngPicture();
    static const uint8_t s_abSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (png.size() < 8 || std::vector<uint8_t>(png.begin(), png.begin() + 8) !=
                              std::vector<uint8_t>(s_abSignature, s_abSignature + 8))
        return "signature";
    std::vector<uint8_t> zlib;
    std::string order;
    size_t i = 8;
    while (i + 12 <= png.size()) {
        uint32_t cb = GetBe32(&png[i]);
        // Written as a subtraction so a length near 2^32 cannot wrap the sum; the loop condition
        // keeps png.size() - i at 12 or more.
        if (cb > png.size() - i - 12)
            return "chunk past the end";
        std::string type(reinterpret_cast<const char*>(&png[i + 4]), 4);
        if (PngCrc32(&png[i + 4], 4 + cb) != GetBe32(&png[i + 8 + cb]))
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
    // Exactly one IHDR, one IDAT and one IEND in that order: a file with two IDAT chunks builds
    // "IHDR IDAT IDAT IEND " and is refused.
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
    if (j + 4 != zlib.size() || GetBe32(&zlib[j]) != PngAdler32(raw.data(), raw.size()))
        return "Adler-32";

    // Each row is its filter byte and 3 bytes per pixel, so a 3 x 2 picture must unpack to 2 x 10
    // = 20 bytes.
    size_t cbRow = 1 + 3 * static_cast<size_t>(pPicture->lWidth);
    if (raw.size() != cbRow * pPicture->lHeight)
        return "image data size";
    for (uint32_t y = 0; y < pPicture->lHeight; ++y) {
        if (raw[y * cbRow] != 0)
            return "row filter";
        pPicture->rgb.insert(pPicture->rgb.end(), raw.begin() + y * cbRow + 1, raw.begin() + (y + 1) * cbRow);
    }
    return std::string();
}

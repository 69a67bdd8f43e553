/*
 * Builds a complete PNG in memory from 0x00RRGGBB pixels, or writes it to a file, together with
 * the CRC-32 and Adler-32 the format needs. EncodePngRgb lays out unfiltered scanlines, wraps them
 * in a zlib stream of stored blocks closed by its Adler-32, then frames header, data and end as
 * chunks through PutChunk, which appends each chunk's CRC. The CRC table is filled on the first
 * call to PngCrc32 and kept for later ones.
 */
#include "tests/support/png_write.h"

#include <cstdio>

namespace {

void PutBigEndian32(std::vector<uint8_t>* pOut, uint32_t dw) {
    pOut->push_back(static_cast<uint8_t>(dw >> 24));
    pOut->push_back(static_cast<uint8_t>(dw >> 16));
    pOut->push_back(static_cast<uint8_t>(dw >> 8));
    pOut->push_back(static_cast<uint8_t>(dw));
}

// One chunk: length, type, data, CRC of type and data.
void PutChunk(std::vector<uint8_t>* pOut, const char* pszType, const std::vector<uint8_t>& data) {
    // The length counts only the data; the CRC covers the type as well, so it starts at iType and
    // spans 4 + data.size() bytes.
    PutBigEndian32(pOut, static_cast<uint32_t>(data.size()));
    size_t iType = pOut->size();
    pOut->insert(pOut->end(), pszType, pszType + 4);
    pOut->insert(pOut->end(), data.begin(), data.end());
    PutBigEndian32(pOut, PngCrc32(pOut->data() + iType, pOut->size() - iType));
}

}  // namespace

uint32_t PngCrc32(const uint8_t* pb, size_t cb, uint32_t crc) {
    static uint32_t s_table[256];
    static bool s_bTable = false;
    if (!s_bTable) {
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            // Fills one entry per byte value for the reflected polynomial, so the main loop needs
            // a single lookup per input byte.
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            s_table[n] = c;
        }
        s_bTable = true;
    }
    // Inverting before and after lets crc continue an earlier result: passing a previous return
    // value picks up where that run stopped.
    crc = ~crc;
    for (size_t i = 0; i < cb; ++i) crc = s_table[(crc ^ pb[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

uint32_t PngAdler32(const uint8_t* pb, size_t cb) {
    const uint32_t kMod = 65521;
    uint32_t a = 1, b = 0;
    for (size_t i = 0; i < cb; ++i) {
        a = (a + pb[i]) % kMod;
        b = (b + a) % kMod;
    }
    return (b << 16) | a;
}

std::vector<uint8_t> EncodePngRgb(const uint32_t* pPixels, uint32_t cx, uint32_t cy) {
    // Scanlines: filter type 0, then R, G, B per pixel.
    std::vector<uint8_t> raw;
    raw.reserve(static_cast<size_t>(cy) * (1 + 3 * static_cast<size_t>(cx)));
    for (uint32_t y = 0; y < cy; ++y) {
        raw.push_back(0);
        for (uint32_t x = 0; x < cx; ++x) {
            uint32_t rgb = pPixels[static_cast<size_t>(y) * cx + x];
            raw.push_back(static_cast<uint8_t>(rgb >> 16));
            raw.push_back(static_cast<uint8_t>(rgb >> 8));
            raw.push_back(static_cast<uint8_t>(rgb));
        }
    }

    // zlib stream: header (deflate, 32 KB window, no preset dictionary,
    // check bits), stored blocks of at most 65535 bytes, Adler-32.
    std::vector<uint8_t> zlib = {0x78, 0x01};
    size_t iPos = 0;
    do {
        size_t cb = raw.size() - iPos;
        // Stored blocks hold at most 65535 bytes: 72,120 bytes of scanlines go out as 65535 and
        // then 6585.
        if (cb > 65535) cb = 65535;
        bool bLast = iPos + cb == raw.size();
        // The do loop runs once even with no data, so a 0 x 0 picture still gets one final block
        // of length 0 with complement 0xFFFF.
        zlib.push_back(bLast ? 1 : 0);
        zlib.push_back(static_cast<uint8_t>(cb));
        zlib.push_back(static_cast<uint8_t>(cb >> 8));
        zlib.push_back(static_cast<uint8_t>(~cb));
        zlib.push_back(static_cast<uint8_t>(~cb >> 8));
        zlib.insert(zlib.end(), raw.begin() + iPos, raw.begin() + iPos + cb);
        iPos += cb;
    } while (iPos < raw.size());
    PutBigEndian32(&zlib, PngAdler32(raw.data(), raw.size()));

    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    PutBigEndian32(&header, cx);
    PutBigEndian32(&header, cy);
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter set choice, no interlace
    PutChunk(&out, "IHDR", header);
    PutChunk(&out, "IDAT", zlib);
    PutChunk(&out, "IEND", {});
    return out;
}

bool WritePngRgb(const std::string& path, const uint32_t* pPixels, uint32_t cx, uint32_t cy) {
    std::vector<uint8_t> png = EncodePngRgb(pPixels, cx, cy);
    FILE* pFile = std::fopen(path.c_str(), "wb");
    if (!pFile) return false;
    bool bOk = std::fwrite(png.data(), 1, png.size(), pFile) == png.size();
    // fclose is evaluated before bOk is tested, so the file is closed even after a short write.
    return std::fclose(pFile) == 0 && bOk;
}

// The screenshot PNG writer: its checksums against published check values,
// and its files read back chunk by chunk, with the stored deflate blocks
// reassembled into the scanlines that went in.
#include "tests/support/png_write.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Reads a big-endian 32-bit field of the file.
uint32_t BigEndian32(const uint8_t* pb) {
    return (uint32_t(pb[0]) << 24) | (uint32_t(pb[1]) << 16) | (uint32_t(pb[2]) << 8) | pb[3];
}

// One chunk as read back: its four-letter type and its data, without length or CRC.
struct Chunk {
    std::string type;
    std::vector<uint8_t> data;
};

// Splits a PNG file into its chunks, checking each CRC.
bool ReadChunks(const std::vector<uint8_t>& png, std::vector<Chunk>* pChunks, std::string* pWhy) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (png.size() < 8 || std::memcmp(png.data(), kSignature, 8) != 0) {
        *pWhy = "no PNG signature";
        return false;
    }
    size_t i = 8;
    while (i + 12 <= png.size()) {
        uint32_t cb = BigEndian32(&png[i]);
        // A length running past the end stops the walk; the i != png.size() test below then
        // reports it.
        if (i + 12 + cb > png.size()) break;
        Chunk chunk;
        chunk.type.assign(reinterpret_cast<const char*>(&png[i + 4]), 4);
        chunk.data.assign(png.begin() + i + 8, png.begin() + i + 8 + cb);
        if (PngCrc32(&png[i + 4], 4 + cb) != BigEndian32(&png[i + 8 + cb])) {
            *pWhy = "bad CRC in chunk " + chunk.type;
            return false;
        }
        pChunks->push_back(chunk);
        i += 12 + cb;
    }
    if (i != png.size()) {
        *pWhy = "trailing or truncated bytes";
        return false;
    }
    return true;
}

// Reassembles a zlib stream made of stored blocks, checking lengths,
// their complements and the Adler-32 at the end.
bool Unstore(const std::vector<uint8_t>& zlib, std::vector<uint8_t>* pRaw, int* pcBlocks, std::string* pWhy) {
    // Needs at least the two header bytes and the four of the Adler-32; the header must name
    // deflate in the low nibble of its first byte and, read as a 16-bit number, be a multiple of
    // 31, as 0x7801 = 31 x 991 is.
    if (zlib.size() < 6 || ((zlib[0] << 8) | zlib[1]) % 31 != 0 || (zlib[0] & 0x0F) != 8) {
        *pWhy = "bad zlib header";
        return false;
    }
    size_t i = 2;
    bool bLast = false;
    *pcBlocks = 0;
    while (!bLast) {
        // Bits 1 and 2 of a block's first byte are its type and only type 0, stored, is accepted;
        // bit 0 marks the last block and ends the loop.
        if (i + 5 > zlib.size() || (zlib[i] & 0x06) != 0) {
            *pWhy = "not a stored block";
            return false;
        }
        bLast = zlib[i] & 1;
        uint16_t cb = static_cast<uint16_t>(zlib[i + 1] | (zlib[i + 2] << 8));
        uint16_t cbNot = static_cast<uint16_t>(zlib[i + 3] | (zlib[i + 4] << 8));
        // The length and its complement must agree in 16 bits: a length of 6585 (0x19B9) comes
        // with 0xE646.
        if (static_cast<uint16_t>(~cb) != cbNot || i + 5 + cb > zlib.size()) {
            *pWhy = "bad stored length";
            return false;
        }
        pRaw->insert(pRaw->end(), zlib.begin() + i + 5, zlib.begin() + i + 5 + cb);
        i += 5 + cb;
        ++*pcBlocks;
    }
    // The Adler-32 must be the stream's last four bytes, so anything left after the final block
    // fails here too.
    if (i + 4 != zlib.size() || BigEndian32(&zlib[i]) != PngAdler32(pRaw->data(), pRaw->size())) {
        *pWhy = "bad Adler-32";
        return false;
    }
    return true;
}

TEST(PngWrite, ChecksumsMatchTheirCheckValues) {
    const char* pszDigits = "123456789";
    EXPECT_EQ(PngCrc32(reinterpret_cast<const uint8_t*>(pszDigits), 9), 0xCBF43926u);
    const char* pszWord = "Wikipedia";
    EXPECT_EQ(PngAdler32(reinterpret_cast<const uint8_t*>(pszWord), 9), 0x11E60398u);
    // With no input the checksum keeps its start value, a = 1 and b = 0.
    EXPECT_EQ(PngAdler32(nullptr, 0), 1u);
}

// Small and large images: the large one needs more than one stored block
// (at most 65535 bytes each).
TEST(PngWrite, FilesReadBackToThePixelsWrittenIn) {
    struct Case {
        uint32_t cx, cy;
        int cBlocks;
    };
    // A 3 x 2 picture makes 2 x 10 = 20 bytes of scanlines, one block; 200 x 120 makes 120 x 601 =
    // 72,120 bytes, more than one block's 65535, so two.
    for (const Case& c : {Case{3, 2, 1}, Case{200, 120, 2}}) {
        std::vector<uint32_t> pixels(c.cx * c.cy);
        // Spreads the index by a fixed multiplier and masks it to 24 bits, so the top byte, which
        // the writer drops, is zero.
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFF;
        std::vector<Chunk> chunks;
        std::string why;
        ASSERT_TRUE(ReadChunks(EncodePngRgb(pixels.data(), c.cx, c.cy), &chunks, &why)) << why;
        ASSERT_EQ(chunks.size(), 3u);
        EXPECT_EQ(chunks[0].type, "IHDR");
        EXPECT_EQ(chunks[1].type, "IDAT");
        EXPECT_EQ(chunks[2].type, "IEND");
        ASSERT_EQ(chunks[0].data.size(), 13u);
        EXPECT_EQ(BigEndian32(&chunks[0].data[0]), c.cx);
        EXPECT_EQ(BigEndian32(&chunks[0].data[4]), c.cy);
        EXPECT_EQ(chunks[0].data[8], 8);  // bits per sample
        EXPECT_EQ(chunks[0].data[9], 2);  // RGB
        std::vector<uint8_t> raw;
        int cBlocks = 0;
        ASSERT_TRUE(Unstore(chunks[1].data, &raw, &cBlocks, &why)) << why;
        EXPECT_EQ(cBlocks, c.cBlocks) << c.cx << " x " << c.cy;
        std::vector<uint8_t> expected;
        for (uint32_t y = 0; y < c.cy; ++y) {
            expected.push_back(0);  // no filter
            for (uint32_t x = 0; x < c.cx; ++x) {
                uint32_t rgb = pixels[y * c.cx + x];
                expected.insert(expected.end(), {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)});
            }
        }
        // Compares the reassembled scanlines, filter bytes included, with rows rebuilt from the
        // input pixels.
        EXPECT_EQ(raw, expected) << c.cx << " x " << c.cy;
    }
}

}  // namespace

// The PNG writer: checksums against their published check values, and
// pictures read back through the format's own structure (chunks, CRCs,
// zlib header, stored blocks, Adler-32) to the pixels written.
#include "tests/support/png_writer.h"

#include <gtest/gtest.h>

namespace {

TEST(PngWriter, ChecksumsMatchTheirCheckValues)
{
    const uint8_t* pDigits = reinterpret_cast<const uint8_t*>("123456789");
    EXPECT_EQ(0xCBF43926u, PngCrc32(0, pDigits, 9));
    // Continuing a checksum over a second piece gives the whole's.
    EXPECT_EQ(0xCBF43926u, PngCrc32(PngCrc32(0, pDigits, 4), pDigits + 4, 5));
    EXPECT_EQ(0x11E60398u, PngAdler32(1, reinterpret_cast<const uint8_t*>("Wikipedia"), 9));
    EXPECT_EQ(1u, PngAdler32(1, pDigits, 0));
}

TEST(PngWriter, PicturesReadBackToTheirPixels)
{
    struct Case {
        uint32_t lWidth, lHeight;
        size_t lPadding;  // bytes after each row of the source
        int cBlocks;      // stored blocks expected (65535 bytes each at most)
    };
    const Case aCases[] = {
        {1, 1, 0, 1},
        {3, 2, 4, 1},
        {200, 120, 0, 2},  // 120 rows of 601 bytes: 72,120 bytes
        {5, 4369, 8, 2},   // 4369 rows of 16 bytes: 69,904 bytes
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(testing::Message() << c.lWidth << "x" << c.lHeight);
        size_t lStride = c.lWidth * 4 + c.lPadding;
        std::vector<uint8_t> pixels(lStride * c.lHeight);
        for (size_t k = 0; k < pixels.size(); ++k)
            pixels[k] = static_cast<uint8_t>(k * 7 + k / 251);
        std::vector<uint8_t> png;
        ASSERT_TRUE(PngEncodeBgrx(pixels.data(), c.lWidth, c.lHeight, lStride, &png));

        PngPicture picture;
        ASSERT_EQ("", PngReadStored(png, &picture));
        EXPECT_EQ(c.lWidth, picture.lWidth);
        EXPECT_EQ(c.lHeight, picture.lHeight);
        EXPECT_EQ(c.cBlocks, picture.cBlocks);
        ASSERT_EQ(c.lHeight * 3 * size_t(c.lWidth), picture.rgb.size());
        for (uint32_t y = 0; y < c.lHeight; ++y) {
            for (uint32_t x = 0; x < c.lWidth; ++x) {
                const uint8_t* pSource = &pixels[y * lStride + 4 * x];
                const uint8_t* pGot = &picture.rgb[(y * size_t(c.lWidth) + x) * 3];
                // Red, green, blue from blue-green-red-unused.
                ASSERT_EQ(pSource[2], pGot[0]) << x << "," << y;
                ASSERT_EQ(pSource[1], pGot[1]) << x << "," << y;
                ASSERT_EQ(pSource[0], pGot[2]) << x << "," << y;
            }
        }
        // A damaged byte anywhere is caught by a checksum or a length.
        for (size_t iByte : {size_t(12), size_t(40), png.size() / 2, png.size() - 9}) {
            std::vector<uint8_t> damaged = png;
            damaged[iByte] ^= 0x20;
            EXPECT_NE("", PngReadStored(damaged, &picture)) << "byte " << iByte;
        }
    }
}

TEST(PngWriter, RefusesEmptyAndOversizedPictures)
{
    uint8_t abPixel[4] = {};
    std::vector<uint8_t> png;
    EXPECT_FALSE(PngEncodeBgrx(abPixel, 0, 1, 4, &png));
    EXPECT_FALSE(PngEncodeBgrx(abPixel, 1, 0, 4, &png));
    EXPECT_FALSE(PngEncodeBgrx(nullptr, 1, 1, 4, &png));
    EXPECT_FALSE(PngEncodeBgrx(abPixel, 16385, 1, 4, &png));
}

}  // namespace

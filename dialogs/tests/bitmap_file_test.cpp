// The BMP reader: each depth decodes to the expected packed bitmap, the
// run-length files to the same pixels as their uncompressed twins, and
// damaged or hostile files are refused without touching memory they do not own.
#include "dialogs/bitmap_file.h"
#include "dialogs/tests/bmp_builder.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Five pixels by three rows, bottom row first. Values above 1 or 15 exercise the masking to the
// depth in PackRows. The width of 5 leaves padding at every depth: rows are 4 bytes at 1 and 4
// bits, 8 bytes at 8 bits (5 used) and 16 bytes at 24 bits (15 used).
const TestPicture kPicture = {5, 3, {1, 0, 1, 1, 0, /**/ 0, 1, 2, 3, 15, /**/ 255, 128, 7, 0, 1}};

// cColors starts at 0xDEADBEEF so a test can tell whether a refused decode wrote the colour count
// at all.
struct Decoded {
    BOOL bOk;
    std::vector<BYTE> dib;
    DWORD cColors;
};

// Measures, then decodes into a block of exactly the measured size (ASan
// catches a write past it); a refusal leaves the block empty.
Decoded Decode(const std::vector<BYTE>& file)
{
    Decoded d{FALSE, {}, 0xDEADBEEF};
    size_t cbDib = 0;
    if (!MeasureBitmapFile(file.data(), file.size(), &cbDib))
        return d;
    d.dib.resize(cbDib);
    d.bOk = DecodeBitmapFile(file.data(), file.size(), d.dib.data(), d.dib.size(), &d.cColors);
    if (!d.bOk)
        d.dib.clear();
    return d;
}

// Reads a little-endian 32-bit field at byte offset at. The packed bitmap begins with the info
// header, so offsetof(BmpInfoHeader, field) addresses its fields directly.
DWORD DibField(const std::vector<BYTE>& dib, size_t at)
{
    return DWORD(dib[at]) | DWORD(dib[at + 1]) << 8 | DWORD(dib[at + 2]) << 16 | DWORD(dib[at + 3]) << 24;
}

TEST(BitmapFile, EachDepthGivesHeaderPaletteAndRows)
{
    // Each depth with the palette size the decoder should report: 2 to the depth for the indexed
    // depths, 0 at 24 bits, where the file carries no palette.
    const struct {
        WORD wBits;
        DWORD cColors;
    } kDepths[] = {{1, 2}, {4, 16}, {8, 256}, {24, 0}};
    for (const auto& c : kDepths) {
        SCOPED_TRACE(c.wBits);
        const std::vector<BYTE> rows = PackRows(kPicture, c.wBits);
        // No gap is passed, so the pixels follow the palette directly. That is why the whole file
        // minus its file header must equal the decoded bitmap byte for byte.
        const std::vector<BYTE> file = MakeBmp(5, 3, c.wBits, BMP_COMPRESSION_RGB, c.cColors, rows);
        const Decoded d = Decode(file);
        ASSERT_TRUE(d.bOk);
        EXPECT_EQ(d.cColors, c.cColors);
        // The packed bitmap is the file without its 14-byte file header.
        EXPECT_EQ(d.dib, std::vector<BYTE>(file.begin() + BMP_FILE_HEADER_BYTES, file.end()));
    }
    // 1 bit, checked by hand: 1 0 1 1 0 -> 10110000.
    EXPECT_EQ(PackRows(kPicture, 1)[0], 0xB0);
}

TEST(BitmapFile, GapBeforePixelsIsDroppedAndUsedColoursCount)
{
    const std::vector<BYTE> rows = PackRows(kPicture, 8);
    // The file has 20 palette entries and 6 spare bytes before the pixels. bfOffBits points past
    // them, and the decoder must leave the gap out: 40 + 80 + 24 = 144 bytes.
    std::vector<BYTE> file = MakeBmp(5, 3, 8, BMP_COMPRESSION_RGB, 20, rows, 6);
    // MakeBmp always writes biClrUsed as 0, which the test above shows is read as the depth's full
    // table (256 at 8 bits). Setting 20 makes the decoder take only the entries actually written.
    PutLe(&file, BMP_AT(biClrUsed), 20, 4);
    const Decoded d = Decode(file);
    ASSERT_TRUE(d.bOk);
    EXPECT_EQ(d.cColors, 20u);
    ASSERT_EQ(d.dib.size(), BMP_INFO_HEADER_BYTES + 4 * 20 + rows.size());
    // 80 is the 20 palette entries of 4 bytes each. The rows must start right after them, with the
    // 6-byte gap gone.
    EXPECT_TRUE(std::equal(rows.begin(), rows.end(), d.dib.begin() + BMP_INFO_HEADER_BYTES + 80));
}

TEST(BitmapFile, RunLengthFilesDecodeToTheirUncompressedTwins)
{
    const struct {
        const char* pszName;
        TestPicture picture;
        std::vector<BYTE> stream;
        WORD wBits;
        DWORD dwCompression;
    } kCases[] = {
        {"RLE8", RlePicture8(), RleStream8(), 8, BMP_COMPRESSION_RLE8},
        {"RLE4", RlePicture4(), RleStream4(), 4, BMP_COMPRESSION_RLE4},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pszName);
        // Full palettes (256 or 16 entries) keep both files' headers the same length, so the pixel
        // areas start at the same offset.
        const DWORD cColors = 1u << c.wBits;
        const Decoded plain = Decode(MakeBmp(5, 3, c.wBits, BMP_COMPRESSION_RGB, cColors, PackRows(c.picture, c.wBits)));
        const Decoded rle = Decode(MakeBmp(5, 3, c.wBits, c.dwCompression, cColors, c.stream));
        ASSERT_TRUE(plain.bOk);
        ASSERT_TRUE(rle.bOk);
        EXPECT_EQ(rle.cColors, cColors);
        // The decoded bitmap is always plain: the runs are expanded and the compression field
        // reads RGB, whatever the file said.
        EXPECT_EQ(DibField(rle.dib, offsetof(BmpInfoHeader, biCompression)), DWORD(BMP_COMPRESSION_RGB));
        // Only the pixels after header and palette are compared. Header fields such as
        // biSizeImage, which MakeBmp fills only for compressed files, are left out of the
        // comparison.
        const size_t cbHead = BMP_INFO_HEADER_BYTES + 4 * cColors;
        ASSERT_EQ(rle.dib.size(), plain.dib.size());
        EXPECT_EQ(std::vector<BYTE>(rle.dib.begin() + cbHead, rle.dib.end()),
                  std::vector<BYTE>(plain.dib.begin() + cbHead, plain.dib.end()));
    }
}

// A file the reader must refuse: a valid file and one change to it, or (no
// change) a run-length stream that is bad by itself.
struct Hostile {
    const char* pszName;
    // Builds the starting file. The change is null when that file is already meant to be refused.
    std::vector<BYTE> (*pfnBase)();
    std::function<void(std::vector<BYTE>*)> change;
};

// The base for most header cases: 256 palette entries and 24 bytes of pixels, 8 bytes per row.
std::vector<BYTE> Plain8()
{
    return MakeBmp(5, 3, 8, BMP_COMPRESSION_RGB, 256, PackRows(kPicture, 8));
}
std::vector<BYTE> Plain1Wide()
{
    // 33 pixels at 1 bit take 8 bytes a row, not the 4 whole bytes of 33 / 8.
    TestPicture pic{33, 2, std::vector<BYTE>(66, 1)};
    // Two rows of 8 bytes, 16 in all. Cutting 8 leaves exactly what a reader counting 33 / 8 = 4
    // whole bytes per row would expect, so that reader would wrongly accept the file.
    return MakeBmp(33, 2, 1, BMP_COMPRESSION_RGB, 2, PackRows(pic, 1));
}
std::vector<BYTE> Rle8()
{
    return MakeBmp(5, 3, 8, BMP_COMPRESSION_RLE8, 256, RleStream8());
}
// A 5 x 3 8-bit file with the stream as given; MakeBmp records the stream's length in biSizeImage.
std::vector<BYTE> Rle8With(std::vector<BYTE> stream)
{
    return MakeBmp(5, 3, 8, BMP_COMPRESSION_RLE8, 256, stream);
}
std::vector<BYTE> Rle4With(std::vector<BYTE> stream)
{
    return MakeBmp(5, 3, 4, BMP_COMPRESSION_RLE4, 16, stream);
}

// Both setters write little-endian values in place; the offset must already lie inside the file.
void Set32(std::vector<BYTE>* p, size_t at, DWORD dw)
{
    PutLe(p, at, dw, 4);
}
void Set16(std::vector<BYTE>* p, size_t at, WORD w)
{
    PutLe(p, at, w, 2);
}
// Drops cbCut bytes from the end; cbCut must not exceed the file's size.
void Truncate(std::vector<BYTE>* p, size_t cbCut)
{
    p->resize(p->size() - cbCut);
}
TEST(BitmapFile, HostileFilesAreRefused)
{
    // Offset 10 is bfOffBits, where MakeBmp writes the pixel offset. 14 + 39 is one byte short of
    // the 40-byte info header. 14 + 40 + 1000 stops 24 bytes into the 1024-byte palette. 14 + 40 +
    // 4 * 255 points at the last palette entry. In the run-length streams, a pair opening with 0
    // and then 2 is a move right and up, and four line ends go one row past the row after the
    // last, which RleStream4 shows is still allowed.
    const Hostile kCases[] = {
        {"not BM", Plain8, [](std::vector<BYTE>* p) { (*p)[1] = 'A'; }},
        {"file header only", Plain8, [](std::vector<BYTE>* p) { p->resize(14); }},
        {"info header cut", Plain8, [](std::vector<BYTE>* p) { p->resize(14 + 39); }},
        {"core header size", Plain8, [](std::vector<BYTE>* p) { Set32(p, BMP_AT(biSize), 12); }},
        {"larger header size", Plain8, [](std::vector<BYTE>* p) { Set32(p, BMP_AT(biSize), 108); }},
        {"16 bits", Plain8, [](std::vector<BYTE>* p) { Set16(p, BMP_AT(biBitCount), 16); }},
        {"0 bits", Plain8, [](std::vector<BYTE>* p) { Set16(p, BMP_AT(biBitCount), 0); }},
        {"bit fields", Plain8, [](std::vector<BYTE>* p) { Set32(p, BMP_AT(biCompression), 3); }},
        {"RLE4 at 8 bits", Rle8, [](std::vector<BYTE>* p) { Set32(p, BMP_AT(biCompression), 2); }},
        {"zero width", Plain8, [](std::vector<BYTE>* p) { Set32(p, BMP_AT(biWidth), 0); }},
        {"negative width", Plain8, [](std::vector<BYTE>* p) { Set32(p, BMP_AT(biWidth), DWORD(-5)); }},
        {"zero height", Plain8, [](std::vector<BYTE>* p) { Set32(p, BMP_AT(biHeight), 0); }},
        {"negative height", Plain8, [](std::vector<BYTE>* p) { Set32(p, BMP_AT(biHeight), DWORD(-3)); }},
        {"huge dimensions", Plain8,
         [](std::vector<BYTE>* p) {
             // At 24 bits one row of 0x7FFFFFFF pixels takes (24 * 0x7FFFFFFF + 31) / 32 * 4 = 6
             // 442 450 944 bytes. That is already more than 32 bits can hold, before multiplying
             // by the height.
             Set32(p, BMP_AT(biWidth), 0x7FFFFFFF);
             Set32(p, BMP_AT(biHeight), 0x7FFFFFFF);
             Set16(p, BMP_AT(biBitCount), 24);
             Set32(p, BMP_AT(biClrUsed), 1);
         }},
        {"RLE declaring 900 MB", Rle8,
         [](std::vector<BYTE>* p) {
             // The 22-byte stream now declares 30000 rows of 30000 bytes, 900 000 000 bytes of
             // decoded pixels.
             Set32(p, BMP_AT(biWidth), 30000);
             Set32(p, BMP_AT(biHeight), 30000);
         }},
        {"colours used huge", Plain8, [](std::vector<BYTE>* p) { Set32(p, BMP_AT(biClrUsed), 0xFFFFFFFF); }},
        {"257 colours", Plain8, [](std::vector<BYTE>* p) { Set32(p, BMP_AT(biClrUsed), 257); }},
        // More entries than the depth can index: drawing sizes the table by
        // the depth and would take the rest of it for pixels.
        // (The bases carry the longer table as a gap before the pixels.)
        {"1 bit with 256 colours", [] { return MakeBmp(5, 3, 1, BMP_COMPRESSION_RGB, 256, PackRows(kPicture, 1)); },
         [](std::vector<BYTE>* p) { Set32(p, BMP_AT(biClrUsed), 256); }},
        {"4 bits with 17 colours", [] { return MakeBmp(5, 3, 4, BMP_COMPRESSION_RGB, 17, PackRows(kPicture, 4)); },
         [](std::vector<BYTE>* p) { Set32(p, BMP_AT(biClrUsed), 17); }},
        {"RLE4 with 17 colours", [] { return MakeBmp(5, 3, 4, BMP_COMPRESSION_RLE4, 17, RleStream4()); },
         [](std::vector<BYTE>* p) { Set32(p, BMP_AT(biClrUsed), 17); }},
        {"palette cut", Plain8, [](std::vector<BYTE>* p) { p->resize(14 + 40 + 1000); }},
        {"pixels inside the palette", Plain8, [](std::vector<BYTE>* p) { Set32(p, 10, 14 + 40 + 4 * 255); }},
        {"pixels before the header", Plain8, [](std::vector<BYTE>* p) { Set32(p, 10, 2); }},
        {"pixels past the end", Plain8, [](std::vector<BYTE>* p) { Set32(p, 10, DWORD(p->size() + 1)); }},
        {"last row cut", Plain8, [](std::vector<BYTE>* p) { Truncate(p, 1); }},
        {"1-bit rows of 33 pixels cut to whole bytes", Plain1Wide, [](std::vector<BYTE>* p) { Truncate(p, 8); }},
        {"RLE size past the file", Rle8, [](std::vector<BYTE>* p) { Set32(p, BMP_AT(biSizeImage), 1000); }},
        {"RLE8 run past the row", [] { return Rle8With({6, 1, 0, 1}); }, nullptr},
        {"RLE8 run after a delta past the row", [] { return Rle8With({0, 2, 3, 0, 3, 1, 0, 1}); }, nullptr},
        {"RLE8 literal past the row", [] { return Rle8With({1, 1, 0, 5, 1, 2, 3, 4, 5, 0, 0, 1}); }, nullptr},
        {"RLE8 delta past the row", [] { return Rle8With({0, 2, 6, 0, 0, 1}); }, nullptr},
        {"RLE8 delta past the last row", [] { return Rle8With({0, 2, 0, 4, 0, 1}); }, nullptr},
        {"RLE8 line end past the last row", [] { return Rle8With({0, 0, 0, 0, 0, 0, 0, 0, 0, 1}); }, nullptr},
        {"RLE8 pixels in the row past the last", [] { return Rle8With({0, 2, 0, 3, 1, 9, 0, 1}); }, nullptr},
        {"RLE8 literal in the row past the last", [] { return Rle8With({0, 2, 0, 3, 0, 3, 1, 2, 3, 0, 0, 1}); },
         nullptr},
        {"RLE8 literal cut", [] { return Rle8With({0, 4, 1, 2}); }, nullptr},
        {"RLE8 literal padding cut", [] { return Rle8With({0, 3, 1, 2, 3}); }, nullptr},
        {"RLE8 delta cut", [] { return Rle8With({5, 7, 0, 2, 1}); }, nullptr},
        {"RLE8 no end mark", [] { return Rle8With({5, 7, 0, 0}); }, nullptr},
        {"RLE8 empty", [] { return Rle8With({}); }, nullptr},
        {"RLE8 cut mid-pair", Rle8, [](std::vector<BYTE>* p) {
             // Cutting the last byte leaves the end mark's 0 without its partner. biSizeImage 0
             // keeps the old length, now one byte past the file, from causing the refusal, as it
             // does in "RLE size past the file".
             Truncate(p, 1);
             Set32(p, BMP_AT(biSizeImage), 0);
         }},
        {"RLE4 run two past the row", [] { return Rle4With({7, 0x12, 0, 1}); }, nullptr},
        {"RLE4 literal two past the row", [] { return Rle4With({0, 7, 0x12, 0x34, 0x56, 0x70, 0, 1}); }, nullptr},
        {"RLE4 delta two past the row", [] { return Rle4With({0, 2, 7, 0, 0, 1}); }, nullptr},
        {"RLE4 literal cut", [] { return Rle4With({0, 5, 0x12, 0x34}); }, nullptr},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pszName);
        std::vector<BYTE> file = c.pfnBase();
        if (c.change) {
            // The unchanged base must decode, so each refusal can be traced to its one change.
            ASSERT_TRUE(Decode(file).bOk) << "the base of this case must be valid";
            c.change(&file);
        }
        const Decoded d = Decode(file);
        EXPECT_FALSE(d.bOk);
        EXPECT_TRUE(d.dib.empty());
        // A refusal writes no colour count. When MeasureBitmapFile already refuses,
        // DecodeBitmapFile is never called, so this check only tests anything for files that pass
        // the measuring.
        EXPECT_EQ(d.cColors, 0xDEADBEEFu);
    }
}

}  // namespace

#include "dialogs/bitmap_file.h"

#include <cstring>

namespace {

DWORD ReadLe32(const BYTE* p)
{
    return DWORD(p[0]) | (DWORD(p[1]) << 8) | (DWORD(p[2]) << 16) | (DWORD(p[3]) << 24);
}

WORD ReadLe16(const BYTE* p)
{
    return WORD(p[0] | (p[1] << 8));
}

void WriteLe32(BYTE* p, DWORD dw)
{
    p[0] = BYTE(dw);
    p[1] = BYTE(dw >> 8);
    p[2] = BYTE(dw >> 16);
    p[3] = BYTE(dw >> 24);
}

// Fields of the info header used here, read from its stored bytes (the
// record's own layout may differ in byte order from the file's).
struct BmpFields {
    DWORD dwSize;
    int64_t llWidth;
    int64_t llHeight;
    WORD wBitCount;
    DWORD dwCompression;
    DWORD dwSizeImage;
    DWORD dwClrUsed;
};

BmpFields ReadFields(const BYTE* pInfo)
{
    BmpFields f;
    f.dwSize = ReadLe32(pInfo + offsetof(BmpInfoHeader, biSize));
    f.llWidth = int32_t(ReadLe32(pInfo + offsetof(BmpInfoHeader, biWidth)));
    f.llHeight = int32_t(ReadLe32(pInfo + offsetof(BmpInfoHeader, biHeight)));
    f.wBitCount = ReadLe16(pInfo + offsetof(BmpInfoHeader, biBitCount));
    f.dwCompression = ReadLe32(pInfo + offsetof(BmpInfoHeader, biCompression));
    f.dwSizeImage = ReadLe32(pInfo + offsetof(BmpInfoHeader, biSizeImage));
    f.dwClrUsed = ReadLe32(pInfo + offsetof(BmpInfoHeader, biClrUsed));
    return f;
}

// Depth and compression pairs read: plain rows of any depth, RLE8 only at
// 8 bits, RLE4 only at 4 (the run-length schemes are defined for no other).
BOOL IsReadableFormat(WORD wBitCount, DWORD dwCompression)
{
    switch (dwCompression) {
    case BMP_COMPRESSION_RGB:
        return wBitCount == 1 || wBitCount == 4 || wBitCount == 8 || wBitCount == 24;
    case BMP_COMPRESSION_RLE8:
        return wBitCount == 8;
    case BMP_COMPRESSION_RLE4:
        return wBitCount == 4;
    default:
        return FALSE;
    }
}

// Bytes of one stored row: whole 32-bit units.
uint64_t RowBytes(WORD wBitCount, int64_t llWidth)
{
    return (uint64_t(wBitCount) * uint64_t(llWidth) + 31) / 32 * 4;
}

// Stores pixel x of a 4-bit row: even x in the high nibble, odd x in the low.
void PutNibble(BYTE* pRow, uint64_t x, BYTE bValue)
{
    BYTE* p = pRow + x / 2;
    if (x & 1)
        *p = BYTE((*p & 0xF0) | (bValue & 0x0F));
    else
        *p = BYTE((*p & 0x0F) | (bValue << 4));
}

// Decodes RLE8 (bFourBit false) or RLE4 data into cRows rows of cbRow bytes.
// Runs and deltas may not pass the row's width (RLE4: one pixel more, the
// encoders pad odd runs, and that pixel is dropped); line ends and deltas may
// reach row cRows, where nothing may then be stored; the data must carry the
// end-of-bitmap mark.
BOOL DecodeRunLength(const BYTE* pData, size_t cbData, BOOL bFourBit, uint64_t cWidth, uint64_t cRows,
                     uint64_t cbRow, BYTE* pPixels)
{
    const uint64_t cMaxX = bFourBit ? cWidth + 1 : cWidth;
    const BYTE* p = pData;
    const BYTE* const pEnd = pData + cbData;
    uint64_t x = 0, y = 0;
    while (pEnd - p >= 2) {
        const BYTE bCount = p[0];
        const BYTE bValue = p[1];
        p += 2;
        if (bCount > 0) {
            if (y >= cRows || x + bCount > cMaxX)
                return FALSE;
            BYTE* pRow = pPixels + y * cbRow;
            for (BYTE i = 0; i < bCount; ++i, ++x) {
                if (x >= cWidth)
                    continue;
                if (bFourBit)
                    PutNibble(pRow, x, (i & 1) ? BYTE(bValue & 0x0F) : BYTE(bValue >> 4));
                else
                    pRow[x] = bValue;
            }
            continue;
        }
        switch (bValue) {
        case BMP_RLE_LINE_END:
            if (y + 1 > cRows)
                return FALSE;
            x = 0;
            ++y;
            break;
        case BMP_RLE_BITMAP_END:
            return TRUE;
        case BMP_RLE_DELTA: {
            if (pEnd - p < 2)
                return FALSE;
            const uint64_t dx = p[0], dy = p[1];
            p += 2;
            if (x + dx > cMaxX || y + dy > cRows)
                return FALSE;
            x += dx;
            y += dy;
            break;
        }
        default: {
            // Literal run of bValue pixels, its bytes padded to an even count.
            const uint64_t cbLiteral = bFourBit ? (uint64_t(bValue) + 1) / 2 : bValue;
            const uint64_t cbPadded = (cbLiteral + 1) & ~uint64_t(1);
            if (uint64_t(pEnd - p) < cbPadded || y >= cRows || x + bValue > cMaxX)
                return FALSE;
            BYTE* pRow = pPixels + y * cbRow;
            for (BYTE i = 0; i < bValue; ++i, ++x) {
                if (x >= cWidth)
                    continue;
                if (bFourBit)
                    PutNibble(pRow, x, (i & 1) ? BYTE(p[i / 2] & 0x0F) : BYTE(p[i / 2] >> 4));
                else
                    pRow[x] = p[i];
            }
            p += cbPadded;
            break;
        }
        }
    }
    return FALSE;  // the data ended before the end-of-bitmap mark
}

// Where the parts of an accepted file are and what its packed bitmap takes.
struct BmpLayout {
    const BYTE* pBody;    // behind the file header: info header, colour table
    uint64_t cbHead;      // info header and colour table
    const BYTE* pPixels;  // stored pixels, plain or run-length
    uint64_t cbPixels;
    uint64_t cbRow;       // one decoded row
    uint64_t cRows;
    uint64_t cWidth;
    DWORD dwCompression;
    DWORD cColors;
    uint64_t cbDib;       // the packed bitmap
};

BOOL ReadLayout(const BYTE* pFile, size_t cbFile, BmpLayout* pLayout)
{
    if (!pFile || cbFile < BMP_FILE_HEADER_BYTES || cbFile > BMP_MAX_FILE_BYTES)
        return FALSE;
    if (ReadLe16(pFile) != BMP_SIGNATURE)
        return FALSE;
    const int64_t llOffBits = ReadLe32(pFile + 10);

    // Everything behind the file header: info header, colour table, pixels.
    const BYTE* pBody = pFile + BMP_FILE_HEADER_BYTES;
    const uint64_t cbBody = cbFile - BMP_FILE_HEADER_BYTES;
    if (cbBody < BMP_INFO_HEADER_BYTES)
        return FALSE;
    const BmpFields f = ReadFields(pBody);
    // Other header sizes put the colour table elsewhere, and the packed block
    // promises a 40-byte header.
    if (f.dwSize != BMP_INFO_HEADER_BYTES)
        return FALSE;
    if (!IsReadableFormat(f.wBitCount, f.dwCompression))
        return FALSE;
    // Top-down (negative height) and empty pictures are refused: the previews
    // and the printing code take rows bottom-up.
    if (f.llWidth <= 0 || f.llHeight <= 0)
        return FALSE;

    uint64_t cColors = f.dwClrUsed;
    if (cColors == 0)
        cColors = f.wBitCount == 24 ? 0 : (uint64_t(1) << f.wBitCount);
    // A depth of 8 bits or less indexes at most 2^depth entries; a longer
    // table would be read as pixels by whoever sizes it from the depth (the
    // platform's drawing among them). 24-bit pixels index nothing: a table
    // there is only a hint and is kept.
    if (cColors > BMP_MAX_COLORS || (f.wBitCount <= 8 && cColors > (uint64_t(1) << f.wBitCount)))
        return FALSE;
    const uint64_t cbHead = BMP_INFO_HEADER_BYTES + 4 * cColors;
    if (cbBody < cbHead)
        return FALSE;

    // Where the pixels start behind the file header; 0 means right behind
    // the colour table. bfOffBits below 14 lands at a negative offset.
    const int64_t llPixelOffset = llOffBits - BMP_FILE_HEADER_BYTES;
    uint64_t cbPixelOffset = cbHead;
    if (llPixelOffset != 0) {
        if (llPixelOffset < int64_t(cbHead))
            return FALSE;
        cbPixelOffset = uint64_t(llPixelOffset);
    }
    if (cbBody < cbPixelOffset)
        return FALSE;

    const uint64_t cbRow = RowBytes(f.wBitCount, f.llWidth);
    const uint64_t cRows = uint64_t(f.llHeight);
    // Checked by division first: a row of 2^31 pixels at 24 bits times 2^31
    // rows does not fit in 64 bits.
    if (cbRow > BMP_MAX_PIXEL_BYTES || cRows > BMP_MAX_PIXEL_BYTES / cbRow)
        return FALSE;
    const uint64_t cbImage = cbRow * cRows;
    const uint64_t cbPixels = cbBody - cbPixelOffset;

    if (f.dwCompression == BMP_COMPRESSION_RGB) {
        // Every row must be present in the file: the drawing code reads them all.
        if (cbPixels < cbImage)
            return FALSE;
        pLayout->cbDib = cbHead + cbPixels;
    } else {
        // The declared compressed size must lie inside the file.
        if (cbBody < uint64_t(f.dwSizeImage) + cbHead)
            return FALSE;
        pLayout->cbDib = cbHead + cbImage;
    }
    pLayout->pBody = pBody;
    pLayout->cbHead = cbHead;
    pLayout->pPixels = pBody + cbPixelOffset;
    pLayout->cbPixels = cbPixels;
    pLayout->cbRow = cbRow;
    pLayout->cRows = cRows;
    pLayout->cWidth = uint64_t(f.llWidth);
    pLayout->dwCompression = f.dwCompression;
    pLayout->cColors = DWORD(cColors);
    return TRUE;
}

}  // namespace

BOOL MeasureBitmapFile(const BYTE* pFile, size_t cbFile, size_t* pcbDib)
{
    BmpLayout layout;
    if (!ReadLayout(pFile, cbFile, &layout))
        return FALSE;
    *pcbDib = size_t(layout.cbDib);
    return TRUE;
}

BOOL DecodeBitmapFile(const BYTE* pFile, size_t cbFile, BYTE* pDib, size_t cbDib, DWORD* pcColors)
{
    BmpLayout layout;
    if (!pDib || !ReadLayout(pFile, cbFile, &layout) || cbDib < layout.cbDib)
        return FALSE;
    std::memcpy(pDib, layout.pBody, size_t(layout.cbHead));
    BYTE* pDibPixels = pDib + layout.cbHead;
    if (layout.dwCompression == BMP_COMPRESSION_RGB) {
        if (layout.cbPixels)
            std::memcpy(pDibPixels, layout.pPixels, size_t(layout.cbPixels));
    } else {
        WriteLe32(pDib + offsetof(BmpInfoHeader, biCompression), BMP_COMPRESSION_RGB);
        std::memset(pDibPixels, 0, size_t(layout.cbRow * layout.cRows));
        if (!DecodeRunLength(layout.pPixels, size_t(layout.cbPixels), layout.dwCompression == BMP_COMPRESSION_RLE4,
                             layout.cWidth, layout.cRows, layout.cbRow, pDibPixels))
            return FALSE;
    }
    *pcColors = layout.cColors;
    return TRUE;
}

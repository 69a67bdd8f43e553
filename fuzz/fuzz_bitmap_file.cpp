// Arbitrary bytes as a watermark BMP file. What is accepted must be a packed
// bitmap holding its header, its colour table and every row its header
// declares, since the drawing code reads all of them.
#include "dialogs/bitmap_file.h"

#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t cbData)
{
    size_t cbDib = 0;
    if (!MeasureBitmapFile(pData, cbData, &cbDib))
        return 0;
    // Exactly the measured size: a write past it is a finding.
    std::vector<BYTE> dib(cbDib);
    DWORD cColors = 0;
    if (!DecodeBitmapFile(pData, cbData, dib.data(), dib.size(), &cColors))
        return 0;
    if (dib.size() < BMP_INFO_HEADER_BYTES)
        abort();
    BmpInfoHeader info;
    std::memcpy(&info, dib.data(), sizeof(info));
    const uint64_t cbRow = (uint64_t(info.biBitCount) * uint64_t(info.biWidth) + 31) / 32 * 4;
    const uint64_t cbNeeded = BMP_INFO_HEADER_BYTES + 4ull * cColors + cbRow * uint64_t(info.biHeight);
    if (info.biSize != BMP_INFO_HEADER_BYTES || info.biWidth <= 0 || info.biHeight <= 0 ||
        info.biCompression != BMP_COMPRESSION_RGB || cColors > BMP_MAX_COLORS || dib.size() < cbNeeded)
        abort();
    return 0;
}

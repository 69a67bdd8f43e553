// Pictures, cursor and icon of the built driver and resource library of one
// family build, and the pictures and data of its sample model library (named
// as the sheet looks for it), read as data files
// from the build's output directory (DRV_TEST_BIN). Sizes come from each
// bitmap's BITMAPINFOHEADER; no window is needed.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/test_paths.h"

#include "core/build_config.h"
#include "res/model_library.h"
#include "res/resource.h"
#include "settings/model_table.h"

namespace {

const COLORREF kMagenta = RGB(255, 0, 255);
const COLORREF kLightGrey = RGB(192, 192, 192);
const COLORREF kNoKey = 0xFFFFFFFF;  // fills its whole rectangle

enum Carrier {
    kOwn,          // driver and resource library
    kOwnAndModel,  // both, and the model library (whose copy is drawn)
    kModelOnly     // only the model library
};

struct PictureRange {
    WORD wFirst;
    WORD wLast;
    LONG cx;
    LONG cy;
    COLORREF key;
    Carrier carrier;
};

// Every picture id the pages draw, with its size and transparent key.
const PictureRange kPictures[] = {
    {IDB_PANEL_PRINT_QUALITY, IDB_PANEL_DESTINATION, 32, 32, kMagenta, kOwn},
    {IDB_REDUCED_FIRST, IDB_FULL_PAGE_LANDSCAPE, 78, 78, kMagenta, kOwn},
    {IDB_ENLARGED_FIRST, IDB_ENLARGED_FIRST + 11, 78, 78, kMagenta, kOwn},
    {IDB_PAGES_PORTRAIT_FIRST, IDB_POSTER_LANDSCAPE_FIRST + 3, 78, 78, kMagenta, kOwn},
    {IDB_COPIES_COLLATED, IDB_COPIES_UNCOLLATED, 48, 32, kMagenta, kOwn},
    {IDB_PAGE_IMAGE_LANDSCAPE_FIRST, IDB_PAGE_IMAGE_LANDSCAPE_FIRST + 3, 84, 60, kNoKey, kOwn},
    {IDB_PAGE_IMAGE_PORTRAIT_FIRST, IDB_PAGE_IMAGE_PORTRAIT_FIRST + 3, 60, 84, kNoKey, kOwn},
    {IDB_RESOLUTION_FINE, IDB_RESOLUTION_300_TONER_SAVE, 128, 115, kMagenta, kOwn},
    {IDB_SIMPLEX_PORTRAIT, IDB_DUPLEX_LANDSCAPE_FIRST + 5, 130, 139, kMagenta, kOwn},
    {IDB_LOGO_SUPPORT, IDB_LOGO_SUPPORT, 193, 94, kMagenta, kOwn},
    {IDB_LOGO_ABOUT, IDB_LOGO_ABOUT, 280, 60, kLightGrey, kOwn},
    {IDB_SUPPORT_SITE, IDB_SUPPORT_SITE_DISABLED, 48, 48, kMagenta, kOwn},
    {IDB_PRINTER, IDB_PRINTER_LOWER_TRAY, 112, 96, kMagenta, kOwnAndModel},
    {IDB_PRINTER_TRAY1_MARK, IDB_PRINTER_LOWER_TRAY_MARK, 112, 96, kMagenta, kOwnAndModel},
    {IDB_PRINTER_MANUAL_MARK, IDB_PRINTER_MANUAL_MARK, 112, 96, kMagenta, kOwnAndModel},
    {IDB_PRINTER_ALTERNATE, IDB_PRINTER_ALTERNATE, 112, 96, kMagenta, kModelOnly},
    {IDB_INFORMATION, IDB_INFORMATION, 16, 16, kMagenta, kOwn},
    {IDB_GREY_SQUARE, IDB_GREY_SQUARE, 78, 78, kNoKey, kOwn},
    {IDB_SHEET_PORTRAIT, IDB_SHEET_PORTRAIT, 78, 78, kMagenta, kOwn},
    {IDB_SHEET_LANDSCAPE, IDB_SHEET_LANDSCAPE, 78, 78, kMagenta, kOwn},
};

// The sample model of each family build (the bundled description's *NickName).
const char* SampleNickName() { return IsBuildB() ? "Mervane XPJ-5560J" : "TARSEN VL-N700K"; }

// Function codes the Device Options panel knows.
const std::set<WORD> kFunctionCodes = {0, 1, 2, 3, 4, 7, 8, 9, 10, 11};

std::wstring ModelLibraryName() {
    ModelProfile profile = {};
    SelectModelProfile(SampleNickName(), nullptr, &profile);
    char sz[32];
    std::snprintf(sz, sizeof(sz), g_build.szModelLibraryPattern, profile.bModelCode);
    return std::wstring(sz, sz + std::strlen(sz));
}

struct Resource {
    const BYTE* pb = nullptr;
    DWORD cb = 0;
};

Resource Find(HMODULE hModule, WORD wId, LPCWSTR pszType) {
    Resource r;
    HRSRC hInfo = FindResourceW(hModule, MAKEINTRESOURCEW(wId), pszType);
    if (!hInfo) return r;
    r.cb = SizeofResource(hModule, hInfo);
    r.pb = static_cast<const BYTE*>(LockResource(LoadResource(hModule, hInfo)));
    return r;
}

// A packed DIB of 8 or 24 bits per pixel, read with every offset checked.
struct Dib {
    bool bValid = false;
    LONG cx = 0;
    LONG cy = 0;
    WORD wBits = 0;
    const BYTE* pPalette = nullptr;
    DWORD cColours = 0;
    const BYTE* pPixels = nullptr;
    bool bBottomUp = true;

    COLORREF Pixel(LONG x, LONG y) const {
        DWORD stride = ((static_cast<DWORD>(cx) * wBits + 31) / 32) * 4;
        const BYTE* pRow = pPixels + stride * static_cast<DWORD>(bBottomUp ? cy - 1 - y : y);
        if (wBits == 8) {
            const BYTE* pQuad = pPalette + 4 * pRow[x];
            return RGB(pQuad[2], pQuad[1], pQuad[0]);
        }
        const BYTE* p = pRow + 3 * x;
        return RGB(p[2], p[1], p[0]);
    }
};

Dib ReadDib(const Resource& r) {
    Dib dib;
    if (!r.pb || r.cb < sizeof(BITMAPINFOHEADER)) return dib;
    BITMAPINFOHEADER bih;
    std::memcpy(&bih, r.pb, sizeof(bih));
    if (bih.biSize < sizeof(bih) || bih.biSize > r.cb || bih.biCompression != BI_RGB) return dib;
    if (bih.biBitCount != 8 && bih.biBitCount != 24) return dib;
    if (bih.biWidth <= 0 || bih.biHeight == 0 || bih.biWidth > 4096 || bih.biHeight > 4096 ||
        bih.biHeight < -4096)
        return dib;
    dib.cx = bih.biWidth;
    dib.cy = bih.biHeight < 0 ? -bih.biHeight : bih.biHeight;
    dib.bBottomUp = bih.biHeight > 0;
    dib.wBits = bih.biBitCount;
    dib.cColours = bih.biBitCount == 8 ? (bih.biClrUsed ? bih.biClrUsed : 256) : 0;
    if (dib.cColours > 256) return dib;
    DWORD offPixels = bih.biSize + 4 * dib.cColours;
    DWORD stride = ((static_cast<DWORD>(dib.cx) * dib.wBits + 31) / 32) * 4;
    if (offPixels > r.cb || (r.cb - offPixels) / stride < static_cast<DWORD>(dib.cy)) return dib;
    dib.pPalette = r.pb + bih.biSize;
    dib.pPixels = r.pb + offPixels;
    if (dib.wBits == 8) {
        for (LONG y = 0; y < dib.cy; ++y) {
            const BYTE* pRow = dib.pPixels + stride * static_cast<DWORD>(y);
            for (LONG x = 0; x < dib.cx; ++x) {
                if (pRow[x] >= dib.cColours) return dib;
            }
        }
    }
    dib.bValid = true;
    return dib;
}

bool UsesColour(const Dib& dib, COLORREF colour) {
    for (LONG y = 0; y < dib.cy; ++y)
        for (LONG x = 0; x < dib.cx; ++x)
            if (dib.Pixel(x, y) == colour) return true;
    return false;
}

// One built library, loaded as a data file.
struct Library {
    std::wstring name;
    HMODULE hModule = nullptr;

    explicit Library(const std::wstring& file) : name(file) {
        hModule = LoadLibraryExW(TestBinPath(file).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    }
    ~Library() {
        if (hModule) FreeLibrary(hModule);
    }
    std::string Label() const { return std::string(name.begin(), name.end()); }
};

std::wstring Wide(const char16_t* psz) { return std::wstring(PlatW(psz)); }

void CheckPictures(const Library& lib, bool bModelLibrary) {
    ASSERT_NE(lib.hModule, nullptr) << lib.Label() << ": cannot load, error " << GetLastError();
    for (const PictureRange& range : kPictures) {
        bool bCarried = bModelLibrary ? range.carrier != kOwn : range.carrier != kModelOnly;
        for (WORD wId = range.wFirst; wId <= range.wLast; ++wId) {
            Resource r = Find(lib.hModule, wId, RT_BITMAP);
            if (!bCarried) {
                EXPECT_EQ(r.pb, nullptr) << lib.Label() << " carries bitmap " << wId;
                continue;
            }
            Dib dib = ReadDib(r);
            ASSERT_TRUE(dib.bValid) << lib.Label() << ": bitmap " << wId << " missing or unreadable";
            EXPECT_EQ(dib.cx, range.cx) << lib.Label() << ": width of bitmap " << wId;
            EXPECT_EQ(dib.cy, range.cy) << lib.Label() << ": height of bitmap " << wId;
            if (range.key != kNoKey) {
                EXPECT_TRUE(UsesColour(dib, range.key)) << lib.Label() << ": bitmap " << wId << " has no key colour";
            } else {
                EXPECT_FALSE(UsesColour(dib, kMagenta)) << lib.Label() << ": bitmap " << wId << " has holes";
            }
        }
    }
}

TEST(BuiltPictures, DriverAndResourceLibraryCarryEveryPicture) {
    for (const char16_t* psz : {g_build.szOwnFileName, g_build.szResourceLibrary}) {
        Library lib(Wide(psz));
        CheckPictures(lib, false);
        // The model's own pictures never come from the driver's files.
        if (lib.hModule) {
            EXPECT_EQ(Find(lib.hModule, 13157, RT_BITMAP).pb, nullptr) << lib.Label();
        }
    }
}

TEST(BuiltPictures, HandCursorAndSheetIcon) {
    for (const char16_t* psz : {g_build.szOwnFileName, g_build.szResourceLibrary}) {
        Library lib(Wide(psz));
        ASSERT_NE(lib.hModule, nullptr) << lib.Label();

        // Cursor group: header {reserved, type 2, count}, then 14-byte entries
        // whose last word names the RT_CURSOR image (hot spot, then a DIB of
        // twice the height: colour and mask).
        Resource group = Find(lib.hModule, IDCUR_HAND, RT_GROUP_CURSOR);
        ASSERT_GE(group.cb, 6u + 14u) << lib.Label();
        const WORD* pw = reinterpret_cast<const WORD*>(group.pb);
        EXPECT_EQ(pw[1], 2u);
        ASSERT_EQ(pw[2], 1u);
        WORD wImage;
        std::memcpy(&wImage, group.pb + 6 + 12, sizeof(wImage));
        Resource image = Find(lib.hModule, wImage, RT_CURSOR);
        ASSERT_GE(image.cb, 4u + sizeof(BITMAPINFOHEADER)) << lib.Label();
        WORD wHotX, wHotY;
        std::memcpy(&wHotX, image.pb, 2);
        std::memcpy(&wHotY, image.pb + 2, 2);
        BITMAPINFOHEADER bih;
        std::memcpy(&bih, image.pb + 4, sizeof(bih));
        EXPECT_EQ(bih.biWidth, 32);
        EXPECT_EQ(bih.biHeight, 64);
        EXPECT_LT(wHotX, 32u);
        EXPECT_LT(wHotY, 32u);

        // Icon group: 16 x 16 and 32 x 32 images.
        Resource icons = Find(lib.hModule, IDI_DRIVER, RT_GROUP_ICON);
        ASSERT_GE(icons.cb, 6u) << lib.Label();
        pw = reinterpret_cast<const WORD*>(icons.pb);
        EXPECT_EQ(pw[1], 1u);
        ASSERT_EQ(icons.cb, 6u + 14u * pw[2]) << lib.Label();
        std::set<int> sizes;
        for (WORD i = 0; i < pw[2]; ++i) {
            const BYTE* pEntry = icons.pb + 6 + 14 * i;
            EXPECT_EQ(pEntry[0], pEntry[1]) << "icon image " << i << " is not square";
            sizes.insert(pEntry[0]);
            WORD wIcon;
            std::memcpy(&wIcon, pEntry + 12, sizeof(wIcon));
            EXPECT_NE(Find(lib.hModule, wIcon, RT_ICON).pb, nullptr) << "icon image " << wIcon;
        }
        EXPECT_EQ(sizes, (std::set<int>{16, 32})) << lib.Label();
    }
}

// A point is inside an area when it lies on or below the line through the
// top corners, on or above the bottom line, right of the left line and left
// of the right line (the Basic page's rule; points on a line count).
bool Inside(const ModelArea& a, LONG x, LONG y) {
    auto side = [](const ModelPoint& p, const ModelPoint& q, LONG x, LONG y) {
        return static_cast<long long>(q.lX - p.lX) * (y - p.lY) - static_cast<long long>(q.lY - p.lY) * (x - p.lX);
    };
    return side(a.topLeft, a.topRight, x, y) >= 0 && side(a.bottomLeft, a.bottomRight, x, y) <= 0 &&
           side(a.topLeft, a.bottomLeft, x, y) <= 0 && side(a.topRight, a.bottomRight, x, y) >= 0;
}

bool IsZero(const ModelArea& a) {
    const ModelPoint* p = &a.topLeft;
    for (int i = 0; i < 4; ++i)
        if (p[i].lX || p[i].lY) return false;
    return true;
}

TEST(ModelLibrary, NamedAsTheDriverLooksForIt) {
    // The sheet formats the build's pattern with the model code of the
    // bundled description; the library must carry that exact name.
    std::wstring name = ModelLibraryName();
    EXPECT_EQ(name, IsBuildB() ? L"R65MV04A.DLL" : L"VLN7653A.DLL");
    Library lib(name);
    ASSERT_NE(lib.hModule, nullptr) << lib.Label() << ": cannot load, error " << GetLastError();
    CheckPictures(lib, true);
    for (UINT uId : {IDS_MODEL_SUPPORT_KEY, IDS_MODEL_WEB_UPDATE_KEY}) {
        wchar_t sz[64];
        EXPECT_GT(LoadStringW(lib.hModule, uId, sz, 64), 0) << "string " << uId;
    }
}

TEST(ModelLibrary, PictureGeometryMatchesThePrinterPicture) {
    Library lib(ModelLibraryName());
    ASSERT_NE(lib.hModule, nullptr) << lib.Label();
    Resource r = Find(lib.hModule, IDR_MODEL_PICTURE_GEOMETRY, RT_RCDATA);
    ASSERT_EQ(r.cb, sizeof(ModelPictureGeometry));
    ModelPictureGeometry geometry;
    std::memcpy(&geometry, r.pb, sizeof(geometry));
    Dib printer = ReadDib(Find(lib.hModule, IDB_PRINTER, RT_BITMAP));
    ASSERT_TRUE(printer.bValid);
    EXPECT_EQ(geometry.lWidth, printer.cx);
    EXPECT_EQ(geometry.lHeight, printer.cy);

    // Each used area is where its highlight is drawn: the highlight's pixels
    // all lie inside the area, and so does the area's centre.
    struct AreaCase {
        int iArea;
        WORD wMark;
    };
    const AreaCase kAreas[] = {
        {MODEL_AREA_TRAY1, IDB_PRINTER_TRAY1_MARK},
        {MODEL_AREA_LOWER_TRAY, IDB_PRINTER_LOWER_TRAY_MARK},
        {MODEL_AREA_MULTIPURPOSE, IDB_PRINTER_MANUAL_MARK},
    };
    std::set<int> used;
    for (const AreaCase& c : kAreas) {
        const ModelArea& area = geometry.areas[c.iArea];
        used.insert(c.iArea);
        Dib mark = ReadDib(Find(lib.hModule, c.wMark, RT_BITMAP));
        ASSERT_TRUE(mark.bValid) << "bitmap " << c.wMark;
        LONG cInside = 0;
        for (LONG y = 0; y < mark.cy; ++y) {
            for (LONG x = 0; x < mark.cx; ++x) {
                if (mark.Pixel(x, y) == kMagenta) continue;
                EXPECT_TRUE(Inside(area, x, y)) << "area " << c.iArea << ": pixel " << x << "," << y
                                                << " of bitmap " << c.wMark << " lies outside";
                ++cInside;
            }
        }
        EXPECT_GT(cInside, 0) << "bitmap " << c.wMark << " is empty";
        LONG xMid = (area.topLeft.lX + area.topRight.lX + area.bottomLeft.lX + area.bottomRight.lX) / 4;
        LONG yMid = (area.topLeft.lY + area.topRight.lY + area.bottomLeft.lY + area.bottomRight.lY) / 4;
        EXPECT_TRUE(Inside(area, xMid, yMid)) << "area " << c.iArea << " is not a quadrilateral in corner order";
        EXPECT_NE(mark.Pixel(xMid, yMid), kMagenta) << "area " << c.iArea;
    }
    // Areas of trays this model lacks never match.
    for (int i = 0; i < MODEL_AREA_COUNT; ++i) {
        if (!used.count(i)) {
            EXPECT_TRUE(IsZero(geometry.areas[i])) << "area " << i;
        }
    }
}

TEST(ModelLibrary, DeviceFunctionList) {
    Library lib(ModelLibraryName());
    ASSERT_NE(lib.hModule, nullptr) << lib.Label();
    Resource r = Find(lib.hModule, IDR_MODEL_DEVICE_FUNCTIONS, RT_RCDATA);
    ASSERT_GE(r.cb, 2u);
    WORD wCount;
    std::memcpy(&wCount, r.pb, 2);
    ASSERT_GE(wCount, 1u);
    ASSERT_LE(wCount, MODEL_FUNCTIONS_MAX);
    ASSERT_EQ(r.cb, 2u + 2u * wCount) << "count word and codes disagree";
    std::set<WORD> seen;
    for (WORD i = 0; i < wCount; ++i) {
        WORD wCode;
        std::memcpy(&wCode, r.pb + 2 + 2 * i, 2);
        EXPECT_TRUE(kFunctionCodes.count(wCode)) << "unknown function code " << wCode;
        EXPECT_TRUE(seen.insert(wCode).second) << "function code " << wCode << " listed twice";
    }
}

}  // namespace

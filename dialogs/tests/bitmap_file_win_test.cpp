// The file half of the BMP reader under Windows: what happens to the earlier
// bitmap in the slot when the file opens, does not open or is damaged.
// (The message box of LoadBitmapFile is left out: it needs someone to close it.)
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "dialogs/bitmap_file.h"
#include "dialogs/tests/bmp_builder.h"

namespace {

std::string TempPath(const char* pszName)
{
    char szDir[MAX_PATH];
    GetTempPathA(MAX_PATH, szDir);
    return std::string(szDir) + pszName;
}

BOOL WriteFileBytes(const std::string& path, const std::vector<BYTE>& bytes)
{
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return FALSE;
    DWORD cb = 0;
    const BOOL bOk = WriteFile(h, bytes.data(), DWORD(bytes.size()), &cb, nullptr) && cb == bytes.size();
    CloseHandle(h);
    return bOk;
}

// A block standing for the bitmap loaded earlier.
HGLOBAL EarlierBlock()
{
    return GlobalAlloc(GMEM_MOVEABLE, 16);
}

// 200 x 100 at 24 bits: 60 000 bytes of pixels, read in several pieces.
std::vector<BYTE> LargeValidFile()
{
    TestPicture pic{200, 100, std::vector<BYTE>(200 * 100)};
    for (size_t i = 0; i < pic.values.size(); ++i)
        pic.values[i] = BYTE(i * 7);
    return MakeBmp(200, 100, 24, BMP_COMPRESSION_RGB, 0, PackRows(pic, 24));
}

TEST(BitmapFileWin, ReadsAFileOfSeveralPiecesIntoANewBlock)
{
    const std::string path = TempPath("bmp_valid.bmp");
    const std::vector<BYTE> file = LargeValidFile();
    ASSERT_TRUE(WriteFileBytes(path, file));
    HGLOBAL hDib = EarlierBlock();
    DWORD cColors = 99;
    ASSERT_EQ(ReadBitmapFile(path.c_str(), &hDib, &cColors), BITMAP_LOADED);
    ASSERT_NE(hDib, nullptr);
    EXPECT_EQ(cColors, 0u);
    ASSERT_EQ(GlobalSize(hDib), file.size() - BMP_FILE_HEADER_BYTES);
    const BYTE* p = static_cast<const BYTE*>(GlobalLock(hDib));
    EXPECT_EQ(0, memcmp(p, file.data() + BMP_FILE_HEADER_BYTES, file.size() - BMP_FILE_HEADER_BYTES));
    GlobalUnlock(hDib);
    GlobalFree(hDib);
    DeleteFileA(path.c_str());
}

TEST(BitmapFileWin, AFileThatDoesNotOpenLeavesTheEarlierBitmap)
{
    const std::string path = TempPath("bmp_locked.bmp");
    ASSERT_TRUE(WriteFileBytes(path, LargeValidFile()));
    // Held open by someone else: the reader asks for no sharing, so it cannot open it.
    HANDLE hHolder = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(hHolder, INVALID_HANDLE_VALUE);
    const std::string missing = TempPath("bmp_no_such_file.bmp");
    for (const std::string& p : {path, missing}) {
        SCOPED_TRACE(p);
        HGLOBAL hEarlier = EarlierBlock();
        HGLOBAL hDib = hEarlier;
        DWORD cColors = 99;
        EXPECT_EQ(ReadBitmapFile(p.c_str(), &hDib, &cColors), BITMAP_NOT_OPENED);
        EXPECT_EQ(hDib, hEarlier);
        EXPECT_EQ(GlobalSize(hDib), 16u);
        EXPECT_EQ(cColors, 99u);
        GlobalFree(hDib);
    }
    CloseHandle(hHolder);
    DeleteFileA(path.c_str());
}

TEST(BitmapFileWin, ADamagedOrOversizedFileEmptiesTheSlot)
{
    std::vector<BYTE> damaged = LargeValidFile();
    damaged.resize(damaged.size() - 1);
    const std::string path = TempPath("bmp_damaged.bmp");
    ASSERT_TRUE(WriteFileBytes(path, damaged));
    const std::string big = TempPath("bmp_big.bmp");
    {
        // Above the size cap: refused before it is read.
        HANDLE h = CreateFileA(big.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        SetFilePointer(h, LONG(BMP_MAX_FILE_BYTES + 1), nullptr, FILE_BEGIN);
        SetEndOfFile(h);
        CloseHandle(h);
    }
    for (const std::string& p : {path, big}) {
        SCOPED_TRACE(p);
        HGLOBAL hDib = EarlierBlock();
        DWORD cColors = 99;
        EXPECT_EQ(ReadBitmapFile(p.c_str(), &hDib, &cColors), BITMAP_NOT_READ);
        EXPECT_EQ(hDib, nullptr);
        EXPECT_EQ(cColors, 99u);
        DeleteFileA(p.c_str());
    }
}

}  // namespace

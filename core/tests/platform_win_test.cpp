// The Windows side of the platform seam.
#include "core/platform.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "core/module.h"

namespace {

// Name in the temp folder unique to this process with the given suffix, e.g. drvplat1234.bin.
std::wstring TempFile(const wchar_t* pszName)
{
    wchar_t sz[MAX_PATH];
    GetTempPathW(MAX_PATH, sz);
    return std::wstring(sz) + L"drvplat" + std::to_wstring(GetCurrentProcessId()) + pszName;
}

TEST(PlatFiles, ReplaceThenMapWhileAnotherReaderHoldsIt)
{
    std::wstring path = TempFile(L".bin");
    const char16_t* psz = U16(path.c_str());
    // 13 is the length of "first version" without terminator.
    ASSERT_TRUE(PlatWriteFileReplace(psz, "first version", 13));
    PlatFileView view1;
    ASSERT_TRUE(PlatMapFile(psz, &view1));
    ASSERT_EQ(13u, view1.cbData);
    EXPECT_EQ(0, memcmp(view1.pData, "first version", 13));

    // A second reader shares the file.
    PlatFileView view2;
    ASSERT_TRUE(PlatMapFile(psz, &view2));
    // Unmapping clears the view's pointer while view1 stays valid.
    PlatUnmapFile(&view2);
    EXPECT_EQ(nullptr, view2.pData);

    // Released before the second replace, whose new 6 bytes must then be all a fresh map shows.
    PlatUnmapFile(&view1);
    ASSERT_TRUE(PlatWriteFileReplace(psz, "second", 6));
    ASSERT_TRUE(PlatMapFile(psz, &view1));
    ASSERT_EQ(6u, view1.cbData);
    EXPECT_EQ(0, memcmp(view1.pData, "second", 6));
    PlatUnmapFile(&view1);

    // No temporary file is left beside the target.
    WIN32_FIND_DATAW fd;
    HANDLE hFind = FindFirstFileW((path + L".*.tmp").c_str(), &fd);
    EXPECT_EQ(INVALID_HANDLE_VALUE, hFind) << "left over: " << (hFind != INVALID_HANDLE_VALUE ? fd.cFileName : L"");
    if (hFind != INVALID_HANDLE_VALUE)
        FindClose(hFind);
    DeleteFileW(path.c_str());
}

TEST(PlatFiles, EmptyMissingAndUnwritable)
{
    std::wstring path = TempFile(L".empty");
    // A zero-byte write creates an empty file, and mapping it succeeds with cbData 0.
    ASSERT_TRUE(PlatWriteFileReplace(U16(path.c_str()), "", 0));
    PlatFileView view;
    ASSERT_TRUE(PlatMapFile(U16(path.c_str()), &view));
    EXPECT_EQ(0u, view.cbData);
    PlatUnmapFile(&view);
    DeleteFileW(path.c_str());

    EXPECT_FALSE(PlatMapFile(U16(TempFile(L".missing").c_str()), &view));
    // A failed map leaves pData null.
    EXPECT_EQ(nullptr, view.pData);
    // The target lies in a folder that does not exist: the replace must fail and not create it.
    std::wstring noDir = TempFile(L"-nodir\\x.bin");
    EXPECT_FALSE(PlatWriteFileReplace(U16(noDir.c_str()), "x", 1));
}

TEST(PlatFiles, StampThenReadOfTheStampedSizeAndAStampedReplace)
{
    std::wstring path = TempFile(L".whole");
    const char16_t* psz = U16(path.c_str());
    ASSERT_TRUE(PlatWriteFileReplace(psz, "0123456789", 10));
    PlatFileStampInfo stamp = {};
    ASSERT_TRUE(PlatFileStamp(psz, &stamp));
    EXPECT_EQ(10u, stamp.cbSize);
    EXPECT_FALSE(stamp.bSettled) << "written just now";
    struct Case {
        size_t cbAsked;
        bool bRead;
    } aCases[] = {{10, true}, {9, false}, {11, false}, {0, false}};
    // Only an asked size equal to the file's size reads: 10 succeeds, while 9, 11 and 0 return
    // null.
    for (const Case& c : aCases) {
        BYTE* p = PlatReadFileGlobalSized(psz, c.cbAsked);
        EXPECT_EQ(c.bRead, p != nullptr) << c.cbAsked;
        if (p) {
            EXPECT_EQ(0, memcmp(p, "0123456789", 10));
        }
        // Also reached with null when the read was refused.
        PlatGlobalFree(p);
    }

    // A replacement that carries an older time: the time is the one given.
    uint64_t qwOld = stamp.qwWriteTime - 3600ull * 10000000ull;
    // The stamp shifted back by 3600 × 10,000,000 units must be written as given and then count as
    // settled.
    ASSERT_TRUE(PlatWriteFileReplace(psz, "abc", 3, &qwOld));
    ASSERT_TRUE(PlatFileStamp(psz, &stamp));
    EXPECT_EQ(qwOld, stamp.qwWriteTime);
    EXPECT_EQ(3u, stamp.cbSize);
    EXPECT_TRUE(stamp.bSettled);

    DeleteFileW(path.c_str());
    EXPECT_FALSE(PlatFileStamp(psz, &stamp));
    EXPECT_EQ(nullptr, PlatReadFileGlobalSized(psz, 3));
    wchar_t szTemp[MAX_PATH];
    GetTempPathW(MAX_PATH, szTemp);
    EXPECT_FALSE(PlatFileStamp(U16(szTemp), &stamp)) << "a folder is no file";
}

TEST(PlatGlobal, ZeroFilledBlocks)
{
    BYTE* p = static_cast<BYTE*>(PlatGlobalAlloc(100));
    ASSERT_NE(nullptr, p);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(0, p[i]);
    // The block is exactly the size asked for.
    EXPECT_EQ(100u, GlobalSize(p));
    PlatGlobalFree(p);
    // Freeing null must be accepted.
    PlatGlobalFree(nullptr);
}

TEST(PlatConversion, CutsWithoutFailing)
{
    // The system calls refuse a short buffer; the seam cuts instead.
    char16_t wsz[4] = {u'#', u'#', u'#', u'#'};
    // Capacity 3 takes three characters and writes no terminator: the fourth unit keeps its #.
    EXPECT_EQ(3, PlatAnsiToWide(wsz, 3, "abcdef", 6));
    EXPECT_EQ(u'c', wsz[2]);
    EXPECT_EQ(u'#', wsz[3]);
    char sz[4] = {'#', '#', '#', '#'};
    // Same for the narrow side: two bytes written, the third untouched.
    EXPECT_EQ(2, PlatWideToAnsi(sz, 2, u"xyz", 3));
    EXPECT_EQ('y', sz[1]);
    EXPECT_EQ('#', sz[2]);
    // The seam's code page is the process ANSI code page.
    EXPECT_EQ(GetACP(), PlatAnsiCodePage());
}

TEST(PlatSystemValues, CountryCodeAndForeground)
{
    char16_t sz[16];
    ASSERT_TRUE(PlatUserCountryCode(sz, 16));
    wchar_t szExpected[16];
    GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_ICOUNTRY, szExpected, 16);
    // The country code text must equal LOCALE_ICOUNTRY of the user default locale.
    EXPECT_STREQ(szExpected, PlatW(sz));
    // The class of whatever top-level window is in front (under a bare X
    // server that is the desktop, "#32769").
    char16_t szClass[64];
    HWND hFront = GetForegroundWindow();
    // With no foreground window the seam reports failure.
    if (!hFront) {
        EXPECT_FALSE(PlatForegroundTopClass(szClass, 64));
        return;
    }
    wchar_t szDirect[64];
    // Class of the root ancestor, the top-level window holding the foreground one.
    ASSERT_GT(GetClassNameW(GetAncestor(hFront, GA_ROOT), szDirect, 64), 0);
    ASSERT_TRUE(PlatForegroundTopClass(szClass, 64));
    EXPECT_STREQ(szDirect, PlatW(szClass));
}

TEST(PlatSystemValues, ForegroundIsOurWindowOnceInFront)
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"DrvPlatFrontTest";
    ASSERT_NE(0, RegisterClassW(&wc));
    HWND hWnd = CreateWindowW(L"DrvPlatFrontTest", L"front", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100,
                              nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(nullptr, hWnd);
    SetForegroundWindow(hWnd);
    // SetForegroundWindow can be refused, so the test skips rather than fails.
    if (GetForegroundWindow() != hWnd) {
        DestroyWindow(hWnd);
        GTEST_SKIP() << "no display to bring a window to the front";
    }
    char16_t szClass[64];
    ASSERT_TRUE(PlatForegroundTopClass(szClass, 64));
    EXPECT_STREQ(L"DrvPlatFrontTest", PlatW(szClass));
    // A short buffer gets the start of the name, terminated.
    ASSERT_TRUE(PlatForegroundTopClass(szClass, 5));
    // Capacity 5 gives four characters and the terminator.
    EXPECT_STREQ(L"DrvP", PlatW(szClass));
    DestroyWindow(hWnd);
}

TEST(PlatStrings, WithoutModuleEntryTheProgramIsTheResourceModule)
{
    // No DllInitialize runs in this program, so no resource module is set and string loads go to
    // the program itself.
    ASSERT_EQ(nullptr, g_hResModule);
    char16_t sz[8];
    // The test program carries no string table.
    EXPECT_EQ(0, PlatLoadString(1, sz, 8));
    // A failed load still leaves an empty string.
    EXPECT_EQ(0, sz[0]);
}

}  // namespace

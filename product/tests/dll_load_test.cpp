// The built driver DLL and resource library of one family build, loaded the
// way the spooler loads them: from a folder of their own, with and without
// the resource library beside the driver.
#include <string>

#include <gtest/gtest.h>

#include "core/build_config.h"

namespace {

// Directory of the built binaries: DRV_TEST_BIN when it is set and fits in MAX_PATH, otherwise the
// test executable's own folder, with every slash turned into a backslash.
std::wstring BinDir()
{
    wchar_t sz[MAX_PATH];
    DWORD cch = GetEnvironmentVariableW(L"DRV_TEST_BIN", sz, MAX_PATH);
    std::wstring s;
    // GetEnvironmentVariableW returns 0 when the variable is unset, and the needed size (at least
    // MAX_PATH) when it does not fit; both cases fall back to the executable's folder.
    if (cch && cch < MAX_PATH) {
        s = sz;
    } else {
        GetModuleFileNameW(nullptr, sz, MAX_PATH);
        s = sz;
        s = s.substr(0, s.find_last_of(L"\\/"));
    }
    for (wchar_t& c : s)
        if (c == L'/')
            c = L'\\';
    return s;
}

// Relies on wchar_t being 16 bits, as on Windows, so g_build's char16_t names pass to the wide API
// as they are.
const wchar_t* W(const char16_t* psz)
{
    return reinterpret_cast<const wchar_t*>(psz);
}

bool IsLoaded(const std::wstring& path)
{
    HMODULE h = nullptr;
    // The full path matches only the copy in the test folder. The unchanged-refcount flag keeps
    // the check itself from holding the module loaded.
    return GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, path.c_str(), &h) && h;
}

BOOL CALLBACK FirstBlock(HMODULE, LPCWSTR, LPWSTR pszName, LONG_PTR lParam)
{
    // String-table blocks have integer names. Stopping at the first one leaves its name in the
    // UINT behind lParam.
    if (!IS_INTRESOURCE(pszName))
        return TRUE;
    *reinterpret_cast<UINT*>(lParam) = UINT(reinterpret_cast<ULONG_PTR>(pszName));
    return FALSE;
}

// Some string of the module's string table is loadable.
bool LoadsAString(HMODULE h)
{
    UINT uBlock = 0;
    EnumResourceNamesW(h, MAKEINTRESOURCEW(6) /* RT_STRING */, FirstBlock, reinterpret_cast<LONG_PTR>(&uBlock));
    for (UINT i = 0; uBlock && i < 16; ++i) {
        wchar_t sz[256];
        // Block n holds ids (n-1)*16 to (n-1)*16+15, so block 5 covers 64-79. With no block found,
        // uBlock stays 0 and the loop never runs.
        if (LoadStringW(h, (uBlock - 1) * 16 + i, sz, 256) > 0)
            return true;
    }
    return false;
}

class DriverDll : public ::testing::Test {
protected:
    void SetUp() override
    {
        wchar_t szTemp[MAX_PATH];
        GetTempPathW(MAX_PATH, szTemp);
        // Process id plus a counter gives each test its own folder, so copies never meet across
        // tests or parallel runs.
        m_dir = std::wstring(szTemp) + L"drvdll" + std::to_wstring(GetCurrentProcessId()) + L"_" +
                std::to_wstring(++s_nCounter);
        ASSERT_TRUE(CreateDirectoryW(m_dir.c_str(), nullptr));
        m_driver = m_dir + L"\\" + W(g_build.szOwnFileName);
        m_resLib = m_dir + L"\\" + W(g_build.szResourceLibrary);
        ASSERT_TRUE(CopyFileW((BinDir() + L"\\" + W(g_build.szOwnFileName)).c_str(), m_driver.c_str(), FALSE))
            << "build the driver DLL first";
    }

    void TearDown() override
    {
        // Frees only what an aborted LoadAndCheck left loaded; LoadAndCheck clears the handle
        // after its own FreeLibrary.
        if (m_hDriver)
            FreeLibrary(m_hDriver);
        DeleteFileW(m_driver.c_str());
        DeleteFileW(m_resLib.c_str());
        RemoveDirectoryW(m_dir.c_str());
    }

    void PutResourceLibraryBeside()
    {
        ASSERT_TRUE(CopyFileW((BinDir() + L"\\" + W(g_build.szResourceLibrary)).c_str(), m_resLib.c_str(), FALSE));
    }

    void LoadAndCheck(bool bResLibExpected)
    {
        m_hDriver = LoadLibraryW(m_driver.c_str());
        ASSERT_NE(nullptr, m_hDriver) << GetLastError();
        EXPECT_NE(nullptr, GetProcAddress(m_hDriver, "DllInitialize"));
        // Checks whether the driver pulled in the resource library from its own folder.
        EXPECT_EQ(bResLibExpected, IsLoaded(m_resLib));
        EXPECT_TRUE(LoadsAString(m_hDriver));
        for (const char16_t* psz : {g_build.szSpinClass, g_build.szCaptionClass}) {
            WNDCLASSW wc = {};
            EXPECT_TRUE(GetClassInfoW(m_hDriver, W(psz), &wc));
            EXPECT_EQ(m_hDriver, wc.hInstance);
        }

        // Once the last reference is dropped, the driver, its resource library and both class
        // names must all be gone.
        ASSERT_TRUE(FreeLibrary(m_hDriver));
        m_hDriver = nullptr;
        EXPECT_FALSE(IsLoaded(m_driver));
        EXPECT_FALSE(IsLoaded(m_resLib));
        for (const char16_t* psz : {g_build.szSpinClass, g_build.szCaptionClass}) {
            WNDCLASSW wc;
            EXPECT_FALSE(GetClassInfoW(nullptr, W(psz), &wc));
        }
    }

    static int s_nCounter;
    std::wstring m_dir, m_driver, m_resLib;
    HMODULE m_hDriver = nullptr;
};
int DriverDll::s_nCounter;

TEST_F(DriverDll, LoadsItsResourceLibraryAndReleasesEverythingOnUnload)
{
    PutResourceLibraryBeside();
    LoadAndCheck(true);
}

TEST_F(DriverDll, LoadsWithoutItsResourceLibrary)
{
    LoadAndCheck(false);
}

TEST_F(DriverDll, ResourceLibraryLoadsAsModuleAndAsDataFile)
{
    PutResourceLibraryBeside();
    HMODULE h = LoadLibraryW(m_resLib.c_str());
    ASSERT_NE(nullptr, h) << GetLastError();
    EXPECT_TRUE(LoadsAString(h));
    FreeLibrary(h);
    // As a data file the module is mapped without running its entry point, yet its string table
    // still loads.
    h = LoadLibraryExW(m_resLib.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(nullptr, h) << GetLastError();
    EXPECT_TRUE(LoadsAString(h));
    FreeLibrary(h);
}

}  // namespace

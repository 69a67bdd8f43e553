// Process attach and detach, run in the test program against a module of its
// own: a copy of the build's resource library loaded from a fresh folder
// stands in for the driver DLL, with or without the resource library beside
// it.
#include "core/module.h"

#include <string>

#include <gtest/gtest.h>

#include "controls/controls.h"
#include "core/build_config.h"
#include "core/platform.h"

namespace {

// Folder holding the built binaries: DRV_TEST_BIN when it is set and fits in MAX_PATH, else the
// test program's own folder.
std::wstring BinDir()
{
    wchar_t sz[MAX_PATH];
    DWORD cch = GetEnvironmentVariableW(L"DRV_TEST_BIN", sz, MAX_PATH);
    // A zero result means the variable is unset; a result of MAX_PATH or more is the size it would
    // need, so the buffer holds nothing usable.
    if (cch && cch < MAX_PATH)
        return sz;
    // Beside the test program otherwise.
    GetModuleFileNameW(nullptr, sz, MAX_PATH);
    std::wstring s = sz;
    // Cuts at the last slash or backslash, dropping the program's file name.
    return s.substr(0, s.find_last_of(L"\\/"));
}

// Lets a DRV_TEST_BIN value written with forward slashes still give a backslash path.
std::wstring ToWin(std::wstring s)
{
    for (wchar_t& c : s)
        if (c == L'/')
            c = L'\\';
    return s;
}

std::wstring ModulePath(HMODULE h)
{
    wchar_t sz[MAX_PATH];
    DWORD cch = GetModuleFileNameW(h, sz, MAX_PATH);
    // Uses the returned length so the string carries no leftover buffer contents.
    return std::wstring(sz, cch);
}

// First string of a module's string table: its id and text.
struct FirstString {
    UINT uId = 0;
    std::wstring text;
};

// Enumeration callback: skips string-named blocks, stores the first numeric block id through
// lParam and returns FALSE to stop the enumeration there.
BOOL CALLBACK FirstBlock(HMODULE, LPCWSTR, LPWSTR pszName, LONG_PTR lParam)
{
    if (!IS_INTRESOURCE(pszName))
        return TRUE;
    *reinterpret_cast<UINT*>(lParam) = UINT(reinterpret_cast<ULONG_PTR>(pszName));
    return FALSE;
}

FirstString FindFirstString(HMODULE h)
{
    FirstString fs;
    UINT uBlock = 0;
    EnumResourceNamesW(h, MAKEINTRESOURCEW(6) /* RT_STRING */, FirstBlock, reinterpret_cast<LONG_PTR>(&uBlock));
    for (UINT i = 0; uBlock && i < 16; ++i) {
        wchar_t sz[512];
        // String table block n holds ids (n - 1) * 16 to (n - 1) * 16 + 15, so block 3 covers ids
        // 32 to 47. The first id that loads non-empty is taken; a uBlock of 0 (no string table)
        // leaves fs with uId 0.
        UINT uId = (uBlock - 1) * 16 + i;
        int n = LoadStringW(h, uId, sz, 512);
        if (n > 0) {
            fs.uId = uId;
            fs.text.assign(sz, size_t(n));
            break;
        }
    }
    return fs;
}

// Each test gets a fresh folder holding a copy of the resource library named OWNMOD.DLL, which the
// tests load and attach as the driver module. m_bAttached tells TearDown whether a detach is still
// owed.
class ModuleAttach : public ::testing::Test {
protected:
    void SetUp() override
    {
        wchar_t szTemp[MAX_PATH];
        GetTempPathW(MAX_PATH, szTemp);
        // Process id plus a per-process counter keeps folders apart between tests and runs, e.g.
        // drvmod1234_3 for the third test of process 1234.
        m_dir = std::wstring(szTemp) + L"drvmod" + std::to_wstring(GetCurrentProcessId()) + L"_" +
                std::to_wstring(++s_nCounter);
        ASSERT_TRUE(CreateDirectoryW(m_dir.c_str(), nullptr));
        m_resLib = ToWin(BinDir() + L"\\" + PlatW(g_build.szResourceLibrary));
        ASSERT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(m_resLib.c_str())) << "build the resource library first";
        m_own = m_dir + L"\\OWNMOD.DLL";
        // FALSE lets the copy overwrite a file left behind by an earlier run.
        ASSERT_TRUE(CopyFileW(m_resLib.c_str(), m_own.c_str(), FALSE));
    }

    void TearDown() override
    {
        // Detaches before FreeLibrary so the module's classes and resource library are released
        // while the module is still loaded.
        if (m_bAttached)
            DllInitialize(m_hOwn, DLL_PROCESS_DETACH, nullptr);
        if (m_hOwn)
            FreeLibrary(m_hOwn);
        DeleteFileW(m_own.c_str());
        // The resource library copy exists only when a test put it beside the module; deleting a
        // missing file just fails.
        DeleteFileW((m_dir + L"\\" + PlatW(g_build.szResourceLibrary)).c_str());
        RemoveDirectoryW(m_dir.c_str());
    }

    void PutResourceLibraryBeside()
    {
        ASSERT_TRUE(CopyFileW(m_resLib.c_str(), (m_dir + L"\\" + PlatW(g_build.szResourceLibrary)).c_str(), FALSE));
    }

    void Attach()
    {
        m_hOwn = LoadLibraryW(m_own.c_str());
        ASSERT_NE(nullptr, m_hOwn);
        // m_bAttached is set even when the attach reports failure, so TearDown still detaches.
        EXPECT_TRUE(DllInitialize(m_hOwn, DLL_PROCESS_ATTACH, nullptr));
        m_bAttached = true;
    }

    void Detach()
    {
        EXPECT_TRUE(DllInitialize(m_hOwn, DLL_PROCESS_DETACH, nullptr));
        m_bAttached = false;
    }

    // Shared by all tests of the process, so each SetUp gets a new folder name.
    static int s_nCounter;
    std::wstring m_dir, m_resLib, m_own;
    HMODULE m_hOwn = nullptr;
    bool m_bAttached = false;
};
int ModuleAttach::s_nCounter;

TEST_F(ModuleAttach, LoadsTheResourceLibraryBesideTheModuleAndFreesItAtDetach)
{
    PutResourceLibraryBeside();
    Attach();
    // The attached handle becomes g_hModule, and with the library beside it g_hResModule is a
    // separate module.
    EXPECT_EQ(m_hOwn, g_hModule);
    ASSERT_NE(nullptr, g_hResModule);
    EXPECT_NE(m_hOwn, g_hResModule);
    std::wstring expected = m_dir + L"\\" + PlatW(g_build.szResourceLibrary);
    // Compared without case against the copy in the test folder, so the library was found beside
    // the module and not in the build folder.
    EXPECT_EQ(0, lstrcmpiW(expected.c_str(), ModulePath(g_hResModule).c_str()));

    FirstString fs = FindFirstString(g_hResModule);
    ASSERT_NE(0u, fs.uId);
    char16_t sz[512];
    // PlatLoadString must read from g_hResModule: same length and text as LoadStringW gave for
    // that id on that module.
    EXPECT_EQ(int(fs.text.size()), PlatLoadString(fs.uId, sz, 512));
    EXPECT_EQ(fs.text, std::wstring(PlatW(sz)));

    // Kept only for the failure message, since detach clears g_hResModule.
    HMODULE hRes = g_hResModule;
    Detach();
    EXPECT_EQ(nullptr, g_hResModule);
    // Our reference was the only one: the library is gone from the process.
    HMODULE hStill = nullptr;
    // UNCHANGED_REFCOUNT looks the module up without adding a reference, so the check itself keeps
    // nothing loaded.
    EXPECT_FALSE(GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, expected.c_str(), &hStill))
        << "resource library " << hRes << " still loaded";
}

TEST_F(ModuleAttach, WithoutTheResourceLibraryResourcesComeFromTheModule)
{
    Attach();
    // With no library beside it, resources fall back to the attached module; as a copy of the
    // resource library it still has a string table.
    EXPECT_EQ(m_hOwn, g_hResModule);
    FirstString fs = FindFirstString(m_hOwn);
    ASSERT_NE(0u, fs.uId);
    char16_t sz[512];
    EXPECT_EQ(int(fs.text.size()), PlatLoadString(fs.uId, sz, 512));
    EXPECT_EQ(fs.text, std::wstring(PlatW(sz)));
    Detach();
    // The own module is not freed by the detach; the loader owns it.
    EXPECT_EQ(m_hOwn, GetModuleHandleW(m_own.c_str()));
}

TEST_F(ModuleAttach, RegistersBothClassesAndRecordsTheClassProcedures)
{
    Attach();
    const char16_t* const apszClasses[] = {g_build.szSpinClass, g_build.szCaptionClass};
    const WNDPROC apfnProcs[] = {SpinControlProc, CaptionControlProc};
    EXPECT_NE(0, g_atomSpinClass);
    EXPECT_NE(0, g_atomCaptionClass);
    for (int i = 0; i < 2; ++i) {
        WNDCLASSW wc = {};
        ASSERT_TRUE(GetClassInfoW(m_hOwn, PlatW(apszClasses[i]), &wc)) << i;
        EXPECT_EQ(apfnProcs[i], wc.lpfnWndProc) << i;
        // The brush is the system colour index plus one, the form a class background takes for a
        // system colour.
        EXPECT_EQ(UINT(CS_GLOBALCLASS | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW), wc.style) << i;
        EXPECT_EQ(0, wc.cbClsExtra) << i;
        EXPECT_EQ(CONTROL_WND_EXTRA, wc.cbWndExtra) << i;
        EXPECT_EQ(reinterpret_cast<HBRUSH>(INT_PTR(COLOR_BTNFACE + 1)), wc.hbrBackground) << i;
        EXPECT_EQ(LoadCursorW(nullptr, IDC_ARROW), wc.hCursor) << i;
        EXPECT_EQ(nullptr, wc.hIcon) << i;
        // A global class: found without naming the instance.
        EXPECT_TRUE(GetClassInfoW(nullptr, PlatW(apszClasses[i]), &wc)) << i;
    }

    // Expected order of the subclassed classes; the module's own spin class comes last.
    const wchar_t* const apszSubclass[] = {L"Button", L"ComboBox", L"Edit", L"ListBox", L"ScrollBar",
                                           PlatW(g_build.szSpinClass)};
    for (int i = 0; i < MODULE_SUBCLASS_COUNT; ++i) {
        EXPECT_EQ(0, lstrcmpW(apszSubclass[i], ModuleSubclassClassName(i))) << i;
        WNDCLASSW wc = {};
        ASSERT_TRUE(GetClassInfoW(nullptr, apszSubclass[i], &wc)) << i;
        // The recorded class procedure must be the one the global class has now, and the subclass
        // table and recorded subclass procedures must agree entry by entry.
        EXPECT_EQ(wc.lpfnWndProc, g_apfnClassProcs[i]) << i;
        EXPECT_NE(nullptr, g_apfnClassProcs[i]) << i;
        EXPECT_EQ(g_apfnSubclassTable[i], g_apfnSubclassProcs[i]) << i;
    }
    EXPECT_EQ(SpinControlProc, g_apfnClassProcs[MODULE_SUBCLASS_COUNT - 1]);
    // One past the last index yields null.
    EXPECT_EQ(nullptr, ModuleSubclassClassName(MODULE_SUBCLASS_COUNT));

    Detach();
    for (const char16_t* psz : apszClasses) {
        WNDCLASSW wc;
        // After detach neither lookup finds the classes: they are unregistered, not just hidden
        // from the instance.
        EXPECT_FALSE(GetClassInfoW(m_hOwn, PlatW(psz), &wc));
        EXPECT_FALSE(GetClassInfoW(nullptr, PlatW(psz), &wc));
    }
    EXPECT_EQ(0, g_atomSpinClass);
    EXPECT_EQ(0, g_atomCaptionClass);

    // A new attach registers them again.
    EXPECT_TRUE(DllInitialize(m_hOwn, DLL_PROCESS_ATTACH, nullptr));
    // Set so TearDown detaches this second attach.
    m_bAttached = true;
    EXPECT_NE(0, g_atomSpinClass);
    EXPECT_NE(0, g_atomCaptionClass);
}

TEST_F(ModuleAttach, DetachFreesTheCachedDescriptionOnce)
{
    Attach();
    EXPECT_EQ(nullptr, g_pCachedDescription);
    EXPECT_EQ(0, g_cCachedRefs);
    void* pBlock = PlatGlobalAlloc(256);
    ASSERT_NE(nullptr, pBlock);
    EnterCriticalSection(&g_csModule);
    g_pCachedDescription = static_cast<PrinterDescription*>(pBlock);
    g_cCachedRefs = 3;  // still held: detach frees it regardless
    LeaveCriticalSection(&g_csModule);

    Detach();
    EXPECT_EQ(nullptr, g_pCachedDescription);
    EXPECT_EQ(0, g_cCachedRefs);
    // A failed HeapValidate on the process heap is taken as proof that detach freed the block.
    EXPECT_FALSE(HeapValidate(GetProcessHeap(), 0, pBlock)) << "description block not freed";

    // The next block may well take the freed one's place; a second detach
    // with an empty cache must leave it alone.
    void* pOther = PlatGlobalAlloc(256);
    ASSERT_NE(nullptr, pOther);
    EXPECT_TRUE(DllInitialize(m_hOwn, DLL_PROCESS_ATTACH, nullptr));
    EXPECT_EQ(nullptr, g_pCachedDescription);
    EXPECT_TRUE(DllInitialize(m_hOwn, DLL_PROCESS_DETACH, nullptr));
    // Still valid: the second detach freed nothing through a stale pointer.
    EXPECT_TRUE(HeapValidate(GetProcessHeap(), 0, pOther));
    PlatGlobalFree(pOther);
}

// A stray detach with a null module must return TRUE; thread attach and detach must leave the
// resource module and class registration as they were.
TEST_F(ModuleAttach, ThreadNotificationsAndStrayDetachDoNothing)
{
    // A detach without an attach touches no uninitialised lock.
    EXPECT_TRUE(DllInitialize(nullptr, DLL_PROCESS_DETACH, nullptr));
    Attach();
    HMODULE hRes = g_hResModule;
    EXPECT_TRUE(DllInitialize(m_hOwn, DLL_THREAD_ATTACH, nullptr));
    EXPECT_TRUE(DllInitialize(m_hOwn, DLL_THREAD_DETACH, nullptr));
    EXPECT_EQ(hRes, g_hResModule);
    EXPECT_NE(0, g_atomSpinClass);
}

// cchOut is the output capacity in characters, terminator included.
struct PathCase {
    const wchar_t* pszModule;
    const wchar_t* pszExpected;  // null: does not fit
    int cchOut;
};

TEST(ResourceLibraryPath, FolderOfTheModuleOrBareName)
{
    // The result is the module's folder with the library name appended, or the bare name when no
    // folder precedes the file name. With capacity 16, C:\a\RESLIB.DLL is 15 characters plus
    // terminator and fits; C:\ab\RESLIB.DLL needs 17 and is refused.
    const PathCase kCases[] = {
        {L"C:\\WINDOWS\\system32\\spool\\DRIVERS\\W32X86\\3\\DRIVER.DLL",
         L"C:\\WINDOWS\\system32\\spool\\DRIVERS\\W32X86\\3\\RESLIB.DLL", MAX_PATH},
        {L"DRIVER.DLL", L"RESLIB.DLL", MAX_PATH},      // no backslash: bare name
        {L"\\DRIVER.DLL", L"RESLIB.DLL", MAX_PATH},    // backslash only at the start
        {L"C:\\", L"C:\\RESLIB.DLL", MAX_PATH},
        {L"\\\\server\\share\\D.DLL", L"\\\\server\\share\\RESLIB.DLL", MAX_PATH},
        {L"C:\\a\\D.DLL", L"C:\\a\\RESLIB.DLL", 16},   // exactly fits with terminator
        {L"C:\\ab\\D.DLL", nullptr, 16},               // one too many
        {L"", L"RESLIB.DLL", MAX_PATH},
    };
    for (const PathCase& c : kCases) {
        wchar_t sz[MAX_PATH];
        BOOL bOk = BuildResourceLibraryPath(c.pszModule, L"RESLIB.DLL", sz, c.cchOut);
        // A refused build must return FALSE; the buffer is not checked then.
        if (!c.pszExpected) {
            EXPECT_FALSE(bOk) << c.pszModule;
            continue;
        }
        ASSERT_TRUE(bOk) << c.pszModule;
        EXPECT_STREQ(c.pszExpected, sz) << c.pszModule;
    }
}

TEST(ResourceLibraryPath, MeasuresAtMostAFullPathBuffer)
{
    // A path text without terminator within MAX_PATH characters: only the
    // first MAX_PATH are looked at.
    std::wstring s(MAX_PATH + 20, L'x');
    // One backslash lies inside the first MAX_PATH characters, the other outside them.
    s[5] = L'\\';
    s[MAX_PATH + 10] = L'\\';
    wchar_t sz[MAX_PATH];
    ASSERT_TRUE(BuildResourceLibraryPath(s.c_str(), L"R.DLL", sz, MAX_PATH));
    // Only the backslash at index 5 is seen, so the folder is the first six characters.
    EXPECT_STREQ(L"xxxxx\\R.DLL", sz);
}

}  // namespace

/*
 * Tests the companion-tool helpers against the real per-user vendor registry key, the user's
 * application-data folder, the system directory and a private temporary driver directory. The
 * CompanionTools fixture routes the spooler's driver-directory lookup to FakeDriverDirectory, so
 * every tool sees a per-process temp folder with a "3" subfolder. Afterwards it restores the
 * spooler and folder-function tables and deletes the key. Test programs with known version
 * resources are built beside the executable as tools_stub_*.exe, copied to where the tools search,
 * and deleted in TearDown. StatusWindowPort rewrites fennila.ini in the Windows directory and
 * controls the status program's global atom itself.
 */
#include "tools/companion_tools.h"

#include <gtest/gtest.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "core/build_config.h"
#include "core/spooler.h"
#include "tools/file_version.h"

namespace {

// Directory of the running test executable: the module path up to its last backslash, where the
// tools_stub_*.exe programs are found.
std::wstring ProgramDir()
{
    wchar_t sz[MAX_PATH];
    DWORD cch = GetModuleFileNameW(nullptr, sz, MAX_PATH);
    std::wstring s(sz, cch);
    return s.substr(0, s.find_last_of(L'\\'));
}

// A stand-in program of the build (tools_stub_*.exe).
std::wstring Stub(const wchar_t* pszName)
{
    // For example Stub(L"1_10") gives <program dir>\tools_stub_1_10.exe, whose product version the
    // FileVersion test expects to read as "1.10".
    return ProgramDir() + L"\\tools_stub_" + pszName + L".exe";
}

std::wstring SystemDir()
{
    wchar_t sz[MAX_PATH];
    UINT cch = GetSystemDirectoryW(sz, MAX_PATH);
    // Built from the returned length, so the string carries no trailing zero and compares directly
    // with results.
    return std::wstring(sz, cch);
}

std::wstring WindowsDir()
{
    wchar_t sz[MAX_PATH];
    UINT cch = GetWindowsDirectoryW(sz, MAX_PATH);
    return std::wstring(sz, cch);
}

std::wstring AppDataDir()
{
    wchar_t sz[MAX_PATH] = {};
    // Calls the platform function directly rather than g_toolFolders, so expected paths stay
    // available after a test has swapped in NoAppData.
    SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, sz);
    return sz;
}

// "Path" is stored as 8-bit text, so expected values are converted to the ANSI code page before
// comparing raw bytes.
std::string Ansi(const std::wstring& s)
{
    char sz[MAX_PATH * 2] = {};
    WideCharToMultiByte(CP_ACP, 0, s.c_str(), -1, sz, sizeof(sz), nullptr, nullptr);
    return sz;
}

// The driver directory the tools see: a private temporary folder.
std::wstring g_sDriverRoot;

// Keeps GetPrinterDriverDirectoryW's contract: it always reports the needed bytes, terminator
// included, and fails with ERROR_INSUFFICIENT_BUFFER when the buffer is short. For example a
// 40-character root needs 82 bytes. Server, environment and level are ignored.
BOOL WINAPI FakeDriverDirectory(LPWSTR, LPWSTR, DWORD, LPBYTE pBuf, DWORD cbBuf, LPDWORD pcbNeeded)
{
    DWORD cb = static_cast<DWORD>((g_sDriverRoot.size() + 1) * sizeof(wchar_t));
    *pcbNeeded = cb;
    if (cbBuf < cb) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    memcpy(pBuf, g_sDriverRoot.c_str(), cb);
    return TRUE;
}

// Fails only the application-data lookup. Masking with 0xFF drops flag bits such as
// CSIDL_FLAG_CREATE that a caller may OR into csidl. Every other folder goes to the real function.
HRESULT WINAPI NoAppData(HWND hwnd, int csidl, HANDLE hToken, DWORD dwFlags, LPWSTR pszPath)
{
    if ((csidl & 0xFF) == CSIDL_APPDATA)
        return E_FAIL;
    return SHGetFolderPathW(hwnd, csidl, hToken, dwFlags, pszPath);
}

HKEY OpenToolKey()
{
    HKEY hKey = nullptr;
    // Leaves hKey null when the key does not exist, which ToolValue and PathValue report as "<no
    // key>".
    RegOpenKeyExW(HKEY_CURRENT_USER, PlatW(g_build.szVendorKey), 0, KEY_ALL_ACCESS, &hKey);
    return hKey;
}

HKEY CreateToolKey()
{
    HKEY hKey = nullptr;
    // Opens the key when it exists, creates it otherwise.
    RegCreateKeyExW(HKEY_CURRENT_USER, PlatW(g_build.szVendorKey), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hKey,
                    nullptr);
    return hKey;
}

void SetToolValue(const wchar_t* pszName, const wchar_t* pszText)
{
    HKEY hKey = CreateToolKey();
    // A failed ASSERT_TRUE returns only from this helper; the calling test carries on and reports
    // the failure.
    ASSERT_TRUE(hKey);
    // The byte count includes the terminating zero.
    RegSetValueExW(hKey, pszName, 0, REG_SZ, reinterpret_cast<const BYTE*>(pszText),
                   static_cast<DWORD>((wcslen(pszText) + 1) * sizeof(wchar_t)));
    RegCloseKey(hKey);
}

// Text of a value of the tool key; "<missing>" when absent.
std::wstring ToolValue(const wchar_t* pszName)
{
    HKEY hKey = OpenToolKey();
    // "<no key>" tells an absent key apart from an absent value, which answers "<missing>".
    if (!hKey)
        return L"<no key>";
    wchar_t sz[256] = {};
    // Leaves one character free so the zero-filled buffer stays terminated even when the stored
    // data lacks a zero.
    DWORD cb = sizeof(sz) - sizeof(wchar_t);
    LONG l = RegQueryValueExW(hKey, pszName, nullptr, nullptr, reinterpret_cast<BYTE*>(sz), &cb);
    RegCloseKey(hKey);
    return l == ERROR_SUCCESS ? std::wstring(sz) : L"<missing>";
}

// The raw bytes and type of "Path".
std::string PathValue(DWORD* pdwType)
{
    HKEY hKey = OpenToolKey();
    if (!hKey)
        return "<no key>";
    char ab[600] = {};
    DWORD cb = sizeof(ab);
    // Reads raw bytes and the type, so tests can check REG_BINARY and the exact 8-bit text with
    // its trailing zero.
    LONG l = RegQueryValueExW(hKey, L"Path", nullptr, pdwType, reinterpret_cast<BYTE*>(ab), &cb);
    RegCloseKey(hKey);
    return l == ERROR_SUCCESS ? std::string(ab, cb) : "<missing>";
}

BOOL IsDirectory(const std::wstring& s)
{
    DWORD dw = GetFileAttributesW(s.c_str());
    // TRUE only for an existing directory; a missing path or a plain file answers FALSE.
    return dw != INVALID_FILE_ATTRIBUTES && (dw & FILE_ATTRIBUTE_DIRECTORY);
}

// The first folder of the vendor's application-data path ("\Tarsen").
std::wstring VendorTopFolder()
{
    // The search starts at index 1 to skip the leading backslash. For example "\A\B" gives the
    // application-data folder plus "\A"; without a second backslash the whole tail is kept.
    std::wstring sRest = PlatW(g_build.szVendorAppData);
    return AppDataDir() + sRest.substr(0, sRest.find(L'\\', 1));
}

class CompanionTools : public ::testing::Test {
protected:
    std::vector<std::wstring> m_placed;

    void SetUp() override
    {
        // Each test starts without the key, so version questions fall back to the programs unless
        // a test writes values.
        RegDeleteKeyW(HKEY_CURRENT_USER, PlatW(g_build.szVendorKey));
        wchar_t szTemp[MAX_PATH];
        GetTempPathW(MAX_PATH, szTemp);
        // The process id keeps the folder private to this run. The "3" subfolder is what
        // ToolDriverDirectory appends to the spooler's answer.
        g_sDriverRoot = std::wstring(szTemp) + L"tools-driver-" + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(g_sDriverRoot.c_str(), nullptr);
        CreateDirectoryW((g_sDriverRoot + L"\\3").c_str(), nullptr);
        // Every driver-directory lookup by the tools now lands in the temp folder, so no copy
        // reaches the real spooler folder.
        g_spooler.pfnGetPrinterDriverDirectory = FakeDriverDirectory;
        // Only empty folders are removed, so a test that fails to make them still starts clean.
        RemoveExchangeFolders();
    }

    void TearDown() override
    {
        // Copies are deleted first, because RemoveDirectoryW removes only empty directories.
        for (const std::wstring& s : m_placed)
            DeleteFileW(s.c_str());
        RemoveDirectoryW((g_sDriverRoot + L"\\3").c_str());
        RemoveDirectoryW(g_sDriverRoot.c_str());
        // Restores both seams so the next test sees platform behaviour.
        g_spooler = g_spoolerPlatform;
        g_toolFolders = g_toolFoldersPlatform;
        RegDeleteKeyW(HKEY_CURRENT_USER, PlatW(g_build.szVendorKey));
    }

    void RemoveExchangeFolders()
    {
        // The inner folder goes before the vendor's top folder, since only empty folders can be
        // removed.
        RemoveDirectoryW((AppDataDir() + PlatW(g_build.szVendorAppData)).c_str());
        RemoveDirectoryW(VendorTopFolder().c_str());
    }

    // Copies a stand-in program to a place the tools look at.
    void Place(const std::wstring& sStub, const std::wstring& sTarget)
    {
        // FALSE lets the copy overwrite, so placing a second program under the same name replaces
        // the first, as the version-recording test relies on.
        ASSERT_TRUE(CopyFileW(sStub.c_str(), sTarget.c_str(), FALSE))
            << "copy to " << std::string(sTarget.begin(), sTarget.end()) << " error " << GetLastError();
        // Remembered for deletion in TearDown.
        m_placed.push_back(sTarget);
    }
    void PlaceInSystemDir(const wchar_t* pszStub, const wchar_t* pszName)
    {
        // Writes into the real system directory, which needs write access there.
        Place(Stub(pszStub), SystemDir() + L"\\" + pszName);
    }
    void PlaceInDriverDir(const wchar_t* pszStub, const wchar_t* pszName)
    {
        Place(Stub(pszStub), g_sDriverRoot + L"\\3\\" + pszName);
    }
};

// two_languages lists two translations, and "2.5" is the first one's ProductVersion. A 3-character
// buffer keeps two characters and the zero, so "1.10" becomes "1.". "plain" has no version
// resource.
TEST(FileVersion, ReadsProductVersionOfTheFirstListedTranslation)
{
    wchar_t sz[32];
    ASSERT_TRUE(ReadProductVersion(Stub(L"two_languages").c_str(), sz, 32));
    EXPECT_STREQ(L"2.5", sz);
    ASSERT_TRUE(ReadProductVersion(Stub(L"1_10").c_str(), sz, 32));
    EXPECT_STREQ(L"1.10", sz);
    ASSERT_TRUE(ReadProductVersion(Stub(L"1_10").c_str(), sz, 3));
    EXPECT_STREQ(L"1.", sz) << "cut to the buffer";
    EXPECT_FALSE(ReadProductVersion(Stub(L"plain").c_str(), sz, 32));
    EXPECT_FALSE(ReadProductVersion(L"C:\\no\\such\\program.exe", sz, 32));
}

TEST_F(CompanionTools, DriverDirectoryIsTheSpoolerDirectoryWithVersionFolder)
{
    // Puts the platform spooler back so the result is compared with the real driver directory plus
    // "\3". A 4-character buffer cannot hold that.
    g_spooler = g_spoolerPlatform;
    wchar_t szSpooler[MAX_PATH];
    DWORD cb = 0;
    ASSERT_TRUE(GetPrinterDriverDirectoryW(nullptr, nullptr, 1, reinterpret_cast<BYTE*>(szSpooler),
                                           sizeof(szSpooler), &cb));
    wchar_t sz[MAX_PATH];
    ASSERT_TRUE(ToolDriverDirectory(sz, MAX_PATH));
    EXPECT_EQ(std::wstring(szSpooler) + L"\\3", sz);
    EXPECT_FALSE(ToolDriverDirectory(sz, 4));
}

TEST_F(CompanionTools, ExchangeFolderIsInTheUsersApplicationData)
{
    wchar_t sz[MAX_PATH];
    ASSERT_TRUE(ExchangeFolder(sz, MAX_PATH));
    EXPECT_EQ(AppDataDir() + PlatW(g_build.szVendorAppData), sz);

    // Without application data the Windows directory is written and the answer is FALSE.
    g_toolFolders.pfnGetFolderPath = NoAppData;
    EXPECT_FALSE(ExchangeFolder(sz, MAX_PATH));
    EXPECT_EQ(WindowsDir(), sz);
}

struct PathCase {
    const char* pszName;
    BOOL bKey;              // the key exists before
    const char* pszStored;  // "Path" before (null: missing)
    BOOL bFoldersMade;      // the folders are created
};

TEST_F(CompanionTools, SetUpWritesPathWhenNewMissingOrMoved)
{
    const std::string sCurrent = Ansi(AppDataDir() + PlatW(g_build.szVendorAppData));
    const PathCase aCases[] = {
        {"no key yet", FALSE, nullptr, TRUE},
        {"key without Path", TRUE, nullptr, TRUE},
        {"folder moved", TRUE, "C:\\old place", TRUE},
        {"current folder with a longer tail", TRUE, (sCurrent + "x").c_str(), TRUE},
        {"unchanged", TRUE, sCurrent.c_str(), FALSE},
    };
    for (const PathCase& c : aCases) {
        // Key and folders are removed per case, so bFoldersMade reflects only this call.
        RegDeleteKeyW(HKEY_CURRENT_USER, PlatW(g_build.szVendorKey));
        RemoveExchangeFolders();
        if (c.bKey) {
            HKEY hKey = CreateToolKey();
            if (c.pszStored)
                RegSetValueExW(hKey, L"Path", 0, REG_BINARY, reinterpret_cast<const BYTE*>(c.pszStored),
                               static_cast<DWORD>(strlen(c.pszStored) + 1));
            RegCloseKey(hKey);
        }

        SetUpCompanionTools();

        DWORD dwType = 0;
        std::string sStored = PathValue(&dwType);
        // Every case ends with the current folder stored; only the unchanged case leaves the
        // folders uncreated.
        EXPECT_EQ(sCurrent + '\0', sStored) << c.pszName;
        EXPECT_EQ(static_cast<DWORD>(REG_BINARY), dwType) << c.pszName;
        EXPECT_EQ(c.bFoldersMade, IsDirectory(AppDataDir() + PlatW(g_build.szVendorAppData))) << c.pszName;
    }
}

TEST_F(CompanionTools, SetUpRecordsTheVersionsItCanRead)
{
    // The quick monitor is looked up in the driver directory and the remote setup tool in the
    // system directory.
    PlaceInDriverDir(L"3_1", QUICK_MONITOR_EXE);
    PlaceInSystemDir(L"1_10", REMOTE_SETUP_EXE);
    SetToolValue(TOOL_MAILBOX_MONITOR, L"0.5");  // its program is absent

    SetUpCompanionTools();
    EXPECT_EQ(L"3.1", ToolValue(TOOL_QUICK_MONITOR));
    EXPECT_EQ(L"1.10", ToolValue(TOOL_REMOTE_SETUP));
    EXPECT_EQ(L"0.5", ToolValue(TOOL_MAILBOX_MONITOR)) << "a missing program leaves its value";

    // A program without version information leaves the value as it was too.
    PlaceInDriverDir(L"plain", MAILBOX_MONITOR_EXE);
    // Replacing 3.1 with 2.0 shows a readable version is written even when it is lower.
    PlaceInDriverDir(L"2_0", QUICK_MONITOR_EXE);
    SetUpCompanionTools();
    EXPECT_EQ(L"0.5", ToolValue(TOOL_MAILBOX_MONITOR));
    EXPECT_EQ(L"2.0", ToolValue(TOOL_QUICK_MONITOR));
}

TEST_F(CompanionTools, WithoutApplicationDataPathHoldsWindowsDirectoryAndMacroListIsBare)
{
    // Set before SetUpCompanionTools so it records the Windows directory.
    g_toolFolders.pfnGetFolderPath = NoAppData;
    PlaceInSystemDir(L"2_0", REMOTE_SETUP_EXE);
    SetUpCompanionTools();

    DWORD dwType = 0;
    EXPECT_EQ(Ansi(WindowsDir()) + '\0', PathValue(&dwType));
    EXPECT_FALSE(IsDirectory(VendorTopFolder())) << "no folder is made without application data";
    // TRUE because set-up recorded "2.0" read from the placed program into the key.
    EXPECT_TRUE(ToolVersionAtLeast(TOOL_REMOTE_SETUP, L"1.10"));

    wchar_t sz[MAX_PATH];
    // The name stays bare despite a new enough tool, because the exchange folder cannot be
    // determined.
    EXPECT_EQ(MACRO_LIST_BARE_NAME, MacroListPath(sz, MAX_PATH, u"qvopt.ini"));
    EXPECT_STREQ(L"qvopt.ini", sz);
    // Both ini paths fail for the same reason, quoted or not.
    EXPECT_FALSE(QuickSetupIniPath(sz, MAX_PATH, FALSE));
    EXPECT_FALSE(MailboxIniPath(sz, MAX_PATH, TRUE));
}

struct VersionCase {
    const wchar_t* pszStored;  // null: value missing
    const wchar_t* pszMinimum;
    BOOL bExpected;
};

TEST_F(CompanionTools, VersionFromTheRegistryValue)
{
    // Minors compare as numbers: 9 is below 10, so "1.9" fails "1.10". A missing minor ("3") does
    // not reach "3.1".
    const VersionCase aCases[] = {
        {L"1.9", L"1.10", FALSE},
        {L"1.10", L"1.10", TRUE},
        {L"2.0", L"1.10", TRUE},
        {L"3", L"3.1", FALSE},
        {nullptr, L"0.0", FALSE},
        // Only 15 characters count: the minor "10" is cut to "1".
        {L"1.0000000000000010", L"1.2", FALSE},
    };
    // A program on disk does not count while the key exists.
    PlaceInSystemDir(L"2_0", REMOTE_SETUP_EXE);
    for (const VersionCase& c : aCases) {
        RegDeleteKeyW(HKEY_CURRENT_USER, PlatW(g_build.szVendorKey));
        // An empty key exists, so a missing value answers FALSE instead of falling back to the
        // program.
        RegCloseKey(CreateToolKey());
        if (c.pszStored)
            SetToolValue(TOOL_REMOTE_SETUP, c.pszStored);
        EXPECT_EQ(c.bExpected, ToolVersionAtLeast(TOOL_REMOTE_SETUP, c.pszMinimum))
            << (c.pszStored ? std::string(c.pszStored, c.pszStored + wcslen(c.pszStored)) : "missing");
    }
}

TEST_F(CompanionTools, VersionFromTheProgramWhenTheKeyIsMissing)
{
    // Here the key is absent, so versions come from the placed programs.
    EXPECT_FALSE(ToolVersionAtLeast(TOOL_REMOTE_SETUP, L"0.0")) << "no program";
    PlaceInSystemDir(L"1_9", REMOTE_SETUP_EXE);
    EXPECT_FALSE(ToolVersionAtLeast(TOOL_REMOTE_SETUP, L"1.10"));
    EXPECT_TRUE(ToolVersionAtLeast(TOOL_REMOTE_SETUP, L"1.9"));
    PlaceInSystemDir(L"2_0", REMOTE_SETUP_EXE);
    EXPECT_TRUE(ToolVersionAtLeast(TOOL_REMOTE_SETUP, L"1.10"));

    PlaceInDriverDir(L"3_1", QUICK_MONITOR_EXE);
    EXPECT_TRUE(ToolVersionAtLeast(TOOL_QUICK_MONITOR, L"3.1"));
    // The mailbox monitor's version is known from the registry only.
    PlaceInDriverDir(L"3_1", MAILBOX_MONITOR_EXE);
    EXPECT_FALSE(ToolVersionAtLeast(TOOL_MAILBOX_MONITOR, L"0.0"));
    // An unknown tool name answers FALSE.
    EXPECT_FALSE(ToolVersionAtLeast(L"Unknown", L"0.0"));
    EXPECT_EQ(L"<no key>", ToolValue(TOOL_REMOTE_SETUP)) << "asking creates nothing";
}

struct MacroPathCase {
    const wchar_t* pszRemoteTool;  // stored version; null: value missing
    const char16_t* pszName;
    MacroListPlace expected;
};

TEST_F(CompanionTools, MacroListPathFollowsTheRemoteToolVersion)
{
    const std::wstring sFolder = AppDataDir() + PlatW(g_build.szVendorAppData);
    // All 16 characters are used, showing the field is read up to its length and need not end in
    // zero.
    const char16_t szFull[16] = {u'a', u'b', u'c', u'd', u'e', u'f', u'g', u'h',
                                 u'i', u'j', u'k', u'l', u'.', u'i', u'n', u'i'};  // no terminator
    const MacroPathCase aCases[] = {
        {L"1.10", u"qvopt.ini", MACRO_LIST_EXCHANGE_FOLDER},
        {L"1.9", u"qvopt.ini", MACRO_LIST_BARE_NAME},
        {nullptr, u"qvopt.ini", MACRO_LIST_BARE_NAME},
        {L"2.0", szFull, MACRO_LIST_EXCHANGE_FOLDER},
        {L"2.0", u"", MACRO_LIST_NONE},
        {L"2.0", u"..\\win.ini", MACRO_LIST_NONE},
        {L"1.0", u"C:boot.ini", MACRO_LIST_NONE},
        {L"1.0", u"sub/x.ini", MACRO_LIST_NONE},
    };
    for (const MacroPathCase& c : aCases) {
        RegDeleteKeyW(HKEY_CURRENT_USER, PlatW(g_build.szVendorKey));
        RegCloseKey(CreateToolKey());
        if (c.pszRemoteTool)
            SetToolValue(TOOL_REMOTE_SETUP, c.pszRemoteTool);
        wchar_t sz[MAX_PATH];
        MacroListPlace place = MacroListPath(sz, MAX_PATH, c.pszName);
        // The case index is printed on failure.
        EXPECT_EQ(c.expected, place) << static_cast<int>(&c - aCases);
        std::wstring sName;
        // The expected name is rebuilt the same way: at most 16 characters, stopping at a zero.
        for (size_t i = 0; i < 16 && c.pszName[i]; ++i)
            sName += static_cast<wchar_t>(c.pszName[i]);
        // A refused name leaves the buffer empty.
        if (place == MACRO_LIST_EXCHANGE_FOLDER)
            EXPECT_EQ(sFolder + L"\\" + sName, sz);
        else if (place == MACRO_LIST_BARE_NAME)
            EXPECT_EQ(sName, sz);
        else
            EXPECT_STREQ(L"", sz);
    }
}

TEST_F(CompanionTools, IniPathsInTheExchangeFolderQuotedOnRequest)
{
    const std::wstring sFolder = AppDataDir() + PlatW(g_build.szVendorAppData);
    wchar_t sz[MAX_PATH];
    ASSERT_TRUE(QuickSetupIniPath(sz, MAX_PATH, FALSE));
    EXPECT_EQ(sFolder + L"\\qvqikmon.ini", sz);
    ASSERT_TRUE(QuickSetupIniPath(sz, MAX_PATH, TRUE));
    EXPECT_EQ(L"\"" + sFolder + L"\\qvqikmon.ini\"", sz);
    ASSERT_TRUE(MailboxIniPath(sz, MAX_PATH, FALSE));
    EXPECT_EQ(sFolder + L"\\qvkz4101.ini", sz);
    // Folder length plus 5 cannot hold "\qvkz4101.ini" (13 characters) and its zero.
    EXPECT_FALSE(MailboxIniPath(sz, static_cast<UINT>(sFolder.size() + 5), FALSE)) << "does not fit";
}

TEST(SystemDirectory, PathsBelowItAreInside)
{
    const std::wstring sSystem = SystemDir();
    std::wstring sUpper = sSystem;
    // The upper-case copy shows the prefix test ignores case.
    CharUpperBuffW(&sUpper[0], static_cast<DWORD>(sUpper.size()));
    EXPECT_FALSE(OutsideSystemDirectory((sSystem + L"\\config\\systemprofile\\x.ini").c_str()));
    EXPECT_FALSE(OutsideSystemDirectory((sUpper + L"\\X.INI").c_str())) << "compared without case";
    // The Windows directory is shorter than the system directory below it, so it counts as
    // outside, as does a relative name.
    EXPECT_TRUE(OutsideSystemDirectory((WindowsDir() + L"\\x.ini").c_str()));
    EXPECT_TRUE(OutsideSystemDirectory(L"qvopt.ini"));
}

// Adds cleanup of the machine-wide keys and client folders the presence tests create; writing
// under HKEY_LOCAL_MACHINE needs administrator rights.
class CompanionPresence : public CompanionTools {
protected:
    void TearDown() override
    {
        RegDeleteKeyW(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Fennila.exe");
        RegDeleteKeyW(HKEY_LOCAL_MACHINE, L"Software\\WebUpdate\\DriverTestProduct");
        CompanionTools::TearDown();
        if (!m_sWebClientDir.empty()) {
            RemoveDirectoryW(m_sWebClientDir.c_str());
            // The parent is removed only if nothing else left it non-empty.
            RemoveDirectoryW(m_sWebClientDir.substr(0, m_sWebClientDir.find_last_of(L'\\')).c_str());
        }
    }
    std::wstring m_sWebClientDir;
};

TEST_F(CompanionPresence, StatusWindowThroughItsApplicationPath)
{
    EXPECT_FALSE(StatusWindowInstalled()) << "no application path";

    HKEY hKey = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_LOCAL_MACHINE,
                                             L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Fennila.exe",
                                             0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hKey, nullptr));
    const std::wstring sDir = g_sDriverRoot + L"\\3";
    // The application path's "Path" value names the folder where qvstswnd.exe must be readable.
    RegSetValueExW(hKey, L"Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(sDir.c_str()),
                   static_cast<DWORD>((sDir.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(hKey);
    EXPECT_FALSE(StatusWindowInstalled()) << "program missing";
    PlaceInDriverDir(L"plain", L"qvstswnd.exe");
    EXPECT_TRUE(StatusWindowInstalled());
}

TEST_F(CompanionPresence, RemoteToolInTheSystemDirectory)
{
    EXPECT_FALSE(RemoteToolInstalled());
    PlaceInSystemDir(L"plain", REMOTE_SETUP_EXE);
    EXPECT_TRUE(RemoteToolInstalled());
}

TEST_F(CompanionPresence, WebUpdateNeedsKeyServiceAndClient)
{
    HMODULE hModel = GetModuleHandleW(nullptr);  // carries string 4232
    HKEY hKey = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows\\CurrentVersion", 0,
                                           KEY_READ, &hKey));
    wchar_t szCommon[MAX_PATH] = {};
    DWORD cb = sizeof(szCommon) - sizeof(wchar_t);
    ASSERT_EQ(ERROR_SUCCESS,
              RegQueryValueExW(hKey, L"CommonFilesDir", nullptr, nullptr, reinterpret_cast<BYTE*>(szCommon), &cb));
    RegCloseKey(hKey);
    // The web-update client is looked for under the machine's common files folder, read from the
    // registry.
    const std::wstring sInstallShield = std::wstring(szCommon) + L"\\Installshield";
    m_sWebClientDir = sInstallShield + L"\\Webupdate";

    // Each case sets up part of the key, service and client; only all three together answer TRUE.
    struct Piece {
        const char* pszName;
        BOOL bKey, bService, bClient;
        BOOL bExpected;
    } aCases[] = {
        {"nothing", FALSE, FALSE, FALSE, FALSE},
        {"key only", TRUE, FALSE, FALSE, FALSE},
        {"no client", TRUE, TRUE, FALSE, FALSE},
        {"no service", TRUE, FALSE, TRUE, FALSE},
        {"no key", FALSE, TRUE, TRUE, FALSE},
        {"all three", TRUE, TRUE, TRUE, TRUE},
    };
    for (const Piece& c : aCases) {
        RegDeleteKeyW(HKEY_LOCAL_MACHINE, L"Software\\WebUpdate\\DriverTestProduct");
        // Copies from the previous case are deleted, so each case sees only its own pieces.
        for (const std::wstring& s : m_placed)
            DeleteFileW(s.c_str());
        m_placed.clear();
        if (c.bKey) {
            ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"Software\\WebUpdate\\DriverTestProduct",
                                                     0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hKey, nullptr));
            RegCloseKey(hKey);
        }
        if (c.bService)
            PlaceInSystemDir(L"plain", L"qvwebup.exe");
        if (c.bClient) {
            CreateDirectoryW(sInstallShield.c_str(), nullptr);
            CreateDirectoryW(m_sWebClientDir.c_str(), nullptr);
            Place(Stub(L"plain"), m_sWebClientDir + L"\\webupdate.exe");
        }
        EXPECT_EQ(c.bExpected, WebUpdateAvailable(hModel)) << c.pszName;
    }
    // A model library without the product key: nothing to look for.
    EXPECT_FALSE(WebUpdateAvailable(GetModuleHandleW(L"kernel32.dll")));
    EXPECT_FALSE(WebUpdateAvailable(nullptr));
}

// "fennila.ini" of the status window program, in the Windows directory.
class StatusWindowPort : public ::testing::Test {
protected:
    // Non-zero while this test holds the status program's atom, which marks the program as
    // running.
    ATOM m_atom = 0;

    void SetUp() override
    {
        DeleteFileW((WindowsDir() + L"\\fennila.ini").c_str());
        WritePrivateProfileStringW(L"PortConfig", L"Mon1", L"LPT1:", L"fennila.ini");
        WritePrivateProfileStringW(L"PortConfig", L"Mon2", L"\\\\srv\\queue", L"fennila.ini");
        WritePrivateProfileStringW(L"Busy Port", L"COM2:", L"1", L"fennila.ini");
        WritePrivateProfileStringW(L"Other", L"Keep", L"1", L"fennila.ini");
        // All-null arguments flush the cached profile, so the file is on disk before the tests
        // read it.
        WritePrivateProfileStringW(nullptr, nullptr, nullptr, L"fennila.ini");
    }
    void TearDown() override
    {
        if (m_atom)
            GlobalDeleteAtom(m_atom);
        // Flushed again before the file is deleted.
        WritePrivateProfileStringW(nullptr, nullptr, nullptr, L"fennila.ini");
        DeleteFileW((WindowsDir() + L"\\fennila.ini").c_str());
    }
    // Characters of key names in the section; 0 means the section is empty or gone.
    static DWORD KeysOf(const wchar_t* pszSection)
    {
        wchar_t sz[512];
        return GetPrivateProfileStringW(pszSection, nullptr, L"", sz, 512, L"fennila.ini");
    }
};

struct PortCase {
    const wchar_t* pszPort;
    const wchar_t* pszMode;
    BOOL bExpected;
    const wchar_t* pszKey;
};

TEST_F(StatusWindowPort, PortFoundByValueOrBusyKeyWhileTheProgramRuns)
{
    // With the atom present the sections count as live and are kept.
    m_atom = GlobalAddAtomW(L"QvStsWndAtom");
    ASSERT_NE(0, m_atom);
    // Values compare exactly, so "lpt1:" misses. PortConfig is searched by value and Busy Port by
    // key name. A non-"-" mode inverts the answer but still reports where the port was found. FILE
    // ports answer FALSE in any case.
    const PortCase aCases[] = {
        {L"LPT1:", L"-", TRUE, L"Mon1"},
        {L"\\\\srv\\queue", L"-", TRUE, L"Mon2"},
        {L"lpt1:", L"-", FALSE, L""},  // values compare exactly
        {L"Mon1", L"-", FALSE, L""},   // PortConfig is searched by value, not key
        {L"COM2:", L"-", TRUE, L"COM2:"},
        {L"COM3:", L"-", FALSE, L""},
        {L"LPT1:", L"1", FALSE, L"Mon1"},  // other modes invert the answer
        {L"COM3:", L"", TRUE, L""},
        {L"COM3:", nullptr, TRUE, L""},
        {L"FILE:", L"-", FALSE, L""},
        {L"FILE:", L"1", FALSE, L""},
        {L"file", L"1", FALSE, L""},
    };
    for (const PortCase& c : aCases) {
        // Prefilled text shows the key buffer is cleared when nothing is found.
        wchar_t szKey[32] = L"garbage";
        EXPECT_EQ(c.bExpected, PortMonitoredByStatusWindow(c.pszPort, c.pszMode, szKey, 32))
            << std::string(c.pszPort, c.pszPort + wcslen(c.pszPort)) << " mode "
            << (c.pszMode ? std::string(c.pszMode, c.pszMode + wcslen(c.pszMode)) : "null");
        EXPECT_STREQ(c.pszKey, szKey);
    }
    EXPECT_NE(0u, KeysOf(L"PortConfig")) << "kept while the program runs";
    wchar_t szShort[3];
    // A 3-character buffer keeps "Mo" of "Mon1".
    EXPECT_TRUE(PortMonitoredByStatusWindow(L"LPT1:", L"-", szShort, 3));
    EXPECT_STREQ(L"Mo", szShort);
    // A null key buffer is accepted.
    EXPECT_TRUE(PortMonitoredByStatusWindow(L"LPT1:", L"-", nullptr, 0));
}

TEST_F(StatusWindowPort, StaleSectionsAreClearedWhenTheProgramIsNotRunning)
{
    ASSERT_EQ(0, GlobalFindAtomW(L"QvStsWndAtom"));
    wchar_t szKey[32];
    // Without the atom both sections are deleted and the port counts as unlisted, so "-" answers
    // FALSE and mode "1" answers TRUE. Other sections stay untouched.
    EXPECT_FALSE(PortMonitoredByStatusWindow(L"LPT1:", L"-", szKey, 32));
    EXPECT_EQ(0u, KeysOf(L"PortConfig"));
    EXPECT_EQ(0u, KeysOf(L"Busy Port"));
    EXPECT_NE(0u, KeysOf(L"Other")) << "other sections stay";
    EXPECT_TRUE(PortMonitoredByStatusWindow(L"COM2:", L"1", szKey, 32));
}

}  // namespace

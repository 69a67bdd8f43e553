// Macro registration of the document event: the macro list file shared with
// the remote setup tool.
#include <gtest/gtest.h>
#include <shlobj.h>
#include <winddiui.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/build_config.h"
#include "entry/document_event.h"
#include "entry/macro_list.h"
#include "settings/job_settings.h"
#include "tests/support/test_threads.h"
#include "tools/companion_tools.h"

namespace {

// The per-user application data folder from the shell; on failure the zeroed buffer gives an empty
// string.
std::wstring AppDataDir()
{
    wchar_t sz[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, sz);
    return sz;
}

// Uses the returned length, so the string holds no trailing zeros.
std::wstring WindowsDir()
{
    wchar_t sz[MAX_PATH];
    UINT cch = GetWindowsDirectoryW(sz, MAX_PATH);
    return std::wstring(sz, cch);
}

std::wstring SystemDir()
{
    wchar_t sz[MAX_PATH];
    UINT cch = GetSystemDirectoryW(sz, MAX_PATH);
    return std::wstring(sz, cch);
}

// Creates the vendor key in HKEY_CURRENT_USER when needed and stores the remote setup tool's
// version there; the byte size includes the terminator. With "1.10" the list goes to the exchange
// folder and with "1.9" to the Windows directory, so 1.10 is taken as the newer version.
void SetRemoteToolVersion(const wchar_t* pszVersion)
{
    HKEY hKey = nullptr;
    RegCreateKeyExW(HKEY_CURRENT_USER, PlatW(g_build.szVendorKey), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hKey,
                    nullptr);
    RegSetValueExW(hKey, TOOL_REMOTE_SETUP, 0, REG_SZ, reinterpret_cast<const BYTE*>(pszVersion),
                   static_cast<DWORD>((wcslen(pszVersion) + 1) * sizeof(wchar_t)));
    RegCloseKey(hKey);
}

// Returns "<missing>" as the default, so the tests can tell an absent key from an empty one;
// values are read up to 511 characters.
std::wstring Profile(const std::wstring& sFile, const wchar_t* pszSection, const wchar_t* pszKey)
{
    wchar_t sz[512];
    GetPrivateProfileStringW(pszSection, pszKey, L"<missing>", sz, 512, sFile.c_str());
    return sz;
}

// The macro list file "qvtest.ini" in the exchange folder (remote setup tool 1.10).
class MacroRegistration : public ::testing::Test {
protected:
    // The job settings record given to the event as its DEVMODE.
    JobSettings m_js;
    // The list file's path in the exchange folder, where the event writes while the tool version
    // is 1.10.
    std::wstring m_sFile;

    // Deleting the vendor key first ensures no tool version from an earlier test is left behind
    // before 1.10 is written.
    void SetUp() override
    {
        RegDeleteKeyW(HKEY_CURRENT_USER, PlatW(g_build.szVendorKey));
        SetUpCompanionTools();
        SetRemoteToolVersion(L"1.10");
        m_sFile = AppDataDir() + PlatW(g_build.szVendorAppData) + L"\\qvtest.ini";
        DeleteFileW(m_sFile.c_str());

        // The record is zeroed and then given this driver's sizes and signature, the list file
        // name, the macro number and the macro name; every other option stays 0.
        memset(&m_js, 0, sizeof(m_js));
        m_js.dm.dmSize = JS_PUBLIC_SIZE;
        m_js.dm.dmDriverExtra = JS_PRIVATE_SIZE;
        m_js.priv.dwSignature = JS_PRIVATE_SIGNATURE;
        m_js.priv.sSleepMode = 1;  // no pause history: no printer needed
        // sizeof of the literal includes its terminator, so the name is copied as a terminated
        // string.
        memcpy(m_js.priv.szOptionIni, u"qvtest.ini", sizeof(u"qvtest.ini"));
        m_js.priv.lMacroId = 7;
        memcpy(m_js.priv.szMacroName, u"Letterhead", sizeof(u"Letterhead"));
    }
    // Removes the file from both places it may have gone, restores the folder lookup that one test
    // replaces, and deletes the vendor key again.
    void TearDown() override
    {
        DeleteFileW(m_sFile.c_str());
        DeleteFileW((WindowsDir() + L"\\qvtest.ini").c_str());
        g_toolFolders = g_toolFoldersPlatform;
        RegDeleteKeyW(HKEY_CURRENT_USER, PlatW(g_build.szVendorKey));
    }
    // Writes one key straight to the list file, as another writer would.
    void Write(const wchar_t* pszSection, const wchar_t* pszKey, const wchar_t* pszValue)
    {
        WritePrivateProfileStringW(pszSection, pszKey, pszValue, m_sFile.c_str());
    }
    // Sends the create-DC-pre event with the record as the DEVMODE and expects success; every
    // registration in these tests happens inside this call.
    void Fire()
    {
        // The two names are null and FALSE asks for a device context rather than an information
        // context.
        DOCEVENT_CREATEDCPRE in = {nullptr, nullptr, reinterpret_cast<DEVMODEW*>(&m_js), FALSE};
        DEVMODEW* pOut = nullptr;
        EXPECT_EQ(DOCUMENTEVENT_SUCCESS, DrvDocumentEvent(nullptr, nullptr, DOCUMENTEVENT_CREATEDCPRE, sizeof(in),
                                                          &in, sizeof(pOut), &pOut));
        // A write with all-null arguments flushes the system's cached copy of the profile file, so
        // the reads that follow see what is on disk.
        WritePrivateProfileStringW(nullptr, nullptr, nullptr, m_sFile.c_str());
    }
    std::wstring Get(const wchar_t* pszSection, const wchar_t* pszKey)
    {
        return Profile(m_sFile, pszSection, pszKey);
    }
};

// The list "3,12" gains 7 in its place and the name goes to key "7" of MACROCONFIG. Once 7 is
// listed, the key is left exactly as it stands, trailing text included, while the name is still
// rewritten.
TEST_F(MacroRegistration, NumberSevenJoinsThreeAndTwelveAndItsNameIsStored)
{
    Write(L"MACROS", L"IDLIST0", L"3,12");
    Fire();
    EXPECT_EQ(L"3,7,12", Get(L"MACROS", L"IDLIST0"));
    EXPECT_EQ(L"Letterhead", Get(L"MACROCONFIG", L"7"));

    // Listed already: the list stays as it is, the name is refreshed.
    Write(L"MACROS", L"IDLIST0", L"3,7,12 trailing");
    memcpy(m_js.priv.szMacroName, u"Invoice", sizeof(u"Invoice"));
    Fire();
    EXPECT_EQ(L"3,7,12 trailing", Get(L"MACROS", L"IDLIST0"));
    EXPECT_EQ(L"Invoice", Get(L"MACROCONFIG", L"7"));
}

TEST_F(MacroRegistration, FirstMacroOfAnEmptyFile)
{
    m_js.priv.lMacroId = 0x10005;  // only the low 16 bits are a macro number
    Fire();
    EXPECT_EQ(L"5", Get(L"MACROS", L"IDLIST0"));
    EXPECT_EQ(L"<missing>", Get(L"MACROS", L"IDLIST1"));
}

// Three one-number keys are read as one list and rewritten as a single key, and the emptied keys
// are deleted; the read stops at the first absent key, so IDLIST4 after the gap is not part of the
// list and stays. In the second part ten numbers plus 7 make eleven: ten fill IDLIST0 and 11 moves
// to IDLIST1.
TEST_F(MacroRegistration, TenNumbersPerKeyAndNoKeyLeftBehind)
{
    // Short keys, as another writer may leave them: 3 / 12 / 40.
    Write(L"MACROS", L"IDLIST0", L"3");
    Write(L"MACROS", L"IDLIST1", L"12");
    Write(L"MACROS", L"IDLIST2", L"40");
    Write(L"MACROS", L"IDLIST4", L"99");  // after a gap: not part of the list
    Fire();
    EXPECT_EQ(L"3,7,12,40", Get(L"MACROS", L"IDLIST0"));
    EXPECT_EQ(L"<missing>", Get(L"MACROS", L"IDLIST1")) << "12 would be listed twice";
    EXPECT_EQ(L"<missing>", Get(L"MACROS", L"IDLIST2"));
    EXPECT_EQ(L"99", Get(L"MACROS", L"IDLIST4"));

    Write(L"MACROS", L"IDLIST0", L"1,2,3,4,5,6,8,9,10,11");
    Fire();
    EXPECT_EQ(L"1,2,3,4,5,6,7,8,9,10", Get(L"MACROS", L"IDLIST0"));
    EXPECT_EQ(L"11", Get(L"MACROS", L"IDLIST1"));
}

// When the list cannot take 7, the keys keep their text and no name is written. A first key of 300
// characters is longer than the reader reads; when 7 comes before the cut it counts as listed
// already, so only the name is written. The "full list" row has one key of ten plus 99 keys of ten
// each.
TEST_F(MacroRegistration, ANumberTheListCannotTakeGetsNoText)
{
    std::wstring sLong;  // longer than a key is read: the list is not rewritten
    for (int i = 0; i < 150; ++i)
        sLong += L"1,";
    struct Case {
        const char* pszName;
        std::wstring sFirstKey;
        int cFullKeys;  // keys of ten numbers each after the first
        bool bText;
    } const aCases[] = {
        {"a key longer than the reader's buffer", sLong, 0, false},
        {"the same, with 7 read before the cut", L"7," + sLong, 0, true},
        {"a full list", L"1000,1001,1002,1003,1004,1005,1006,1007,1008,1009", 99, false},
    };
    for (const Case& c : aCases) {
        // Each row starts from a missing file.
        DeleteFileW(m_sFile.c_str());
        Write(L"MACROS", L"IDLIST0", c.sFirstKey.c_str());
        for (int iKey = 1; iKey <= c.cFullKeys; ++iKey) {
            std::wstring sKey;
            for (int i = 0; i < 10; ++i)
                sKey += (i ? L"," : L"") + std::to_wstring(1000 + 10 * iKey + i);
            Write(L"MACROS", (L"IDLIST" + std::to_wstring(iKey)).c_str(), sKey.c_str());
        }
        Fire();
        EXPECT_EQ(c.sFirstKey, Get(L"MACROS", L"IDLIST0")) << c.pszName;
        EXPECT_EQ(c.bText ? L"Letterhead" : L"<missing>", Get(L"MACROCONFIG", L"7")) << c.pszName;
    }
}

// The name under "B7" survives an event while bit 1 of wSpecialBits is clear; with 0x0002 set, the
// event deletes that key.
TEST_F(MacroRegistration, KeepBitRemovesTheSetAsideName)
{
    Write(L"MACROCONFIG", L"B7", L"Old letterhead");
    Fire();
    EXPECT_EQ(L"Old letterhead", Get(L"MACROCONFIG", L"B7")) << "bit 1 clear: kept";
    m_js.priv.wSpecialBits = 0x0002;
    Fire();
    EXPECT_EQ(L"<missing>", Get(L"MACROCONFIG", L"B7"));
}

// A line break ends the name, so the injected section and list text are never written and IDLIST0
// holds only 7. Then every character of the name field is filled with no terminator, and the
// stored name stops at the field's 40 characters.
TEST_F(MacroRegistration, NameIsCutAtALineBreakAndAtTheFieldsEnd)
{
    memcpy(m_js.priv.szMacroName, u"Evil\r\n[MACROS]\r\nIDLIST0=1", sizeof(u"Evil\r\n[MACROS]\r\nIDLIST0=1"));
    Fire();
    EXPECT_EQ(L"Evil", Get(L"MACROCONFIG", L"7"));
    EXPECT_EQ(L"7", Get(L"MACROS", L"IDLIST0"));

    for (char16_t& ch : m_js.priv.szMacroName)
        ch = u'n';  // 40 characters, no terminator
    Fire();
    EXPECT_EQ(std::wstring(40, L'n'), Get(L"MACROCONFIG", L"7"));
}

// With the older tool version nothing goes to the exchange folder; the list file is written under
// its bare name in the Windows directory.
TEST_F(MacroRegistration, OlderRemoteToolUsesTheBareNameInTheWindowsDirectory)
{
    SetRemoteToolVersion(L"1.9");
    Fire();
    EXPECT_EQ(L"<missing>", Get(L"MACROS", L"IDLIST0"));
    EXPECT_EQ(L"7", Profile(WindowsDir() + L"\\qvtest.ini", L"MACROS", L"IDLIST0"));
}

// Four threads each register twelve numbers, 100·(t+1) + i, e.g. 100 to 111 for thread 0 and 400
// to 411 for thread 3, each on its own copy of the record. All 48 must be in the file afterwards,
// so concurrent read-modify-write cycles of the file may not lose one.
TEST_F(MacroRegistration, ApplicationsPrintingAtOnceLoseNoNumber)
{
    const int cThreads = 4;
    const int cMacros = 12;
    ASSERT_TRUE(RunOnThreads(cThreads, [this](int t) {
        JobSettings js = m_js;
        DOCEVENT_CREATEDCPRE in = {nullptr, nullptr, reinterpret_cast<DEVMODEW*>(&js), FALSE};
        for (int i = 0; i < cMacros; ++i) {
            js.priv.lMacroId = static_cast<DWORD>(100 * (t + 1) + i);
            // No output buffer is asked for here.
            DrvDocumentEvent(nullptr, nullptr, DOCUMENTEVENT_CREATEDCPRE, sizeof(in), &in, 0, nullptr);
        }
    }));
    // Flushes the cached profile file before the keys are read back.
    WritePrivateProfileStringW(nullptr, nullptr, nullptr, m_sFile.c_str());

    static MacroIdList list;
    list = MacroIdList();
    // Reads IDLIST0 onwards until the first absent key and merges every key into one list.
    for (int iKey = 0;; ++iKey) {
        std::wstring s = Get(L"MACROS", (L"IDLIST" + std::to_wstring(iKey)).c_str());
        if (s == L"<missing>")
            break;
        ParseMacroIdText(reinterpret_cast<const char16_t*>(s.c_str()), &list);
    }
    EXPECT_EQ(static_cast<size_t>(cThreads * cMacros), list.cIds);
    for (int t = 0; t < cThreads; ++t)
        for (int i = 0; i < cMacros; ++i)
            EXPECT_NE(list.adwIds + list.cIds, std::find(list.adwIds, list.adwIds + list.cIds,
                                                         static_cast<DWORD>(100 * (t + 1) + i)))
                << 100 * (t + 1) + i;
}

// Stands in for the folder lookup: the application data folder is placed under the system
// directory, and other folders get the system directory itself. Only the low byte of csidl is
// compared, so flag bits in the high bits do not change the answer; the path is copied without a
// length check.
HRESULT WINAPI AppDataInSystemDir(HWND, int csidl, HANDLE, DWORD, LPWSTR pszPath)
{
    std::wstring s = SystemDir() + ((csidl & 0xFF) == CSIDL_APPDATA ? L"\\config\\systemprofile\\AppData" : L"");
    wcscpy(pszPath, s.c_str());
    return S_OK;
}

// The path is still chosen in the exchange folder, and the folder is created, so only the rule
// against writing inside the system directory keeps the file from being created.
TEST_F(MacroRegistration, NothingIsWrittenInsideTheSystemDirectory)
{
    g_toolFolders.pfnGetFolderPath = AppDataInSystemDir;
    wchar_t szPath[MAX_PATH];
    ASSERT_EQ(MACRO_LIST_EXCHANGE_FOLDER, MacroListPath(szPath, MAX_PATH, u"qvtest.ini"));
    // Make the folder, so that only the rule keeps the file away.
    std::wstring sDir = szPath;
    sDir = sDir.substr(0, sDir.find_last_of(L'\\'));
    SHCreateDirectoryExW(nullptr, sDir.c_str(), nullptr);
    Fire();
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(szPath));
}

// An option name that climbs out of the folder with ".." writes no name at the place it points to.
TEST_F(MacroRegistration, OptionNameThatIsAPathWritesNothing)
{
    memcpy(m_js.priv.szOptionIni, u"..\\win.ini", sizeof(u"..\\win.ini"));
    Fire();
    EXPECT_EQ(L"<missing>", Profile(AppDataDir() + PlatW(g_build.szVendorAppData) + L"\\..\\win.ini",
                                    L"MACROCONFIG", L"7"));
}

}  // namespace

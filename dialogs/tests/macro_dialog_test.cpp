// The Macro Setting dialog under wine, shown for real (Xvfb) and worked from
// a second thread like a user, against a test printer on a parallel port.
// A program of our own (fake_companion.exe) stands in for the remote setup
// tool in the prefix's system directory: it records the command line it got
// and answers the query, or never answers.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/build_config.h"
#include "core/module.h"
#include "core/printer_context.h"
#include "core/util.h"
#include "dialogs/macro_dialog.h"
#include "res/dialog_ids.h"
#include "tests/support/module_in_process.h"
#include "tests/support/sheet_driver.h"
#include "tests/support/sheet_fixture.h"
#include "tools/companion_tools.h"
#include "tools/tool_launch.h"

namespace {

const wchar_t kDescriptionFile[] = L"../../data/VLN700K.PPD";
// Blanks, a quote and a leading dash: none of them may add or change an
// argument of the tool's command line.
const wchar_t kHostileStem[] = L"-Macro \"Q\" B";
const wchar_t kAtom[] = L"DrvMacroTestAtom";
const wchar_t kListName[] = L"MACTEST.INI";
const DWORD kWaitMs = 5000;

std::wstring SystemDir()
{
    wchar_t sz[MAX_PATH];
    UINT cch = GetSystemDirectoryW(sz, MAX_PATH);
    return std::wstring(sz, cch);
}
std::wstring WindowsFile(const wchar_t* pszName)
{
    wchar_t sz[MAX_PATH];
    UINT cch = GetWindowsDirectoryW(sz, MAX_PATH);
    return std::wstring(sz, cch) + L"\\" + pszName;
}
std::wstring TempFile(const wchar_t* pszName)
{
    wchar_t sz[MAX_PATH];
    GetTempPathW(MAX_PATH, sz);
    return std::wstring(sz) + pszName;
}
std::wstring Ini(const std::wstring& path, const wchar_t* pszSection, const wchar_t* pszKey)
{
    wchar_t sz[512] = L"";
    GetPrivateProfileStringW(pszSection, pszKey, L"", sz, 512, path.c_str());
    return sz;
}
void WriteIni(const std::wstring& path, const wchar_t* pszSection, const wchar_t* pszKey, const wchar_t* pszValue)
{
    WritePrivateProfileStringW(pszSection, pszKey, pszValue, path.c_str());
}

std::vector<std::wstring> Arguments(const std::wstring& line)
{
    int c = 0;
    wchar_t** pp = CommandLineToArgvW(line.c_str(), &c);
    std::vector<std::wstring> args(pp, pp + (pp ? c : 0));
    if (pp)
        LocalFree(pp);
    return args;
}
std::wstring Quoted(const std::wstring& s)
{
    wchar_t sz[1024] = L"";
    AppendCommandArgument(sz, 1024, s.c_str());
    return sz;
}

void PostClick(HWND hWnd, int id)
{
    PostMessageW(hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(hWnd, id)));
}
BOOL Enabled(HWND hDlg, int id) { return IsWindowEnabled(GetDlgItem(hDlg, id)); }
BOOL Checked(HWND hDlg, int id)
{
    DWORD_PTR dw = 0;
    SendMessageTimeoutW(GetDlgItem(hDlg, id), BM_GETCHECK, 0, 0, SMTO_NORMAL, kWaitMs, &dw);
    return dw == BST_CHECKED;
}
std::vector<std::wstring> ComboEntries(HWND hDlg, int id)
{
    std::vector<std::wstring> entries;
    DWORD_PTR c = 0;
    SendMessageTimeoutW(GetDlgItem(hDlg, id), CB_GETCOUNT, 0, 0, SMTO_NORMAL, kWaitMs, &c);
    for (int i = 0; i < int(c); ++i) {
        wchar_t sz[64] = L"";
        DWORD_PTR dw = 0;
        SendMessageTimeoutW(GetDlgItem(hDlg, id), CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(sz), SMTO_NORMAL, kWaitMs,
                            &dw);
        entries.push_back(sz);
    }
    return entries;
}
std::wstring Text(HWND hDlg, int id)
{
    wchar_t sz[64] = L"";
    DWORD_PTR dw = 0;
    SendMessageTimeoutW(GetDlgItem(hDlg, id), WM_GETTEXT, 64, reinterpret_cast<LPARAM>(sz), SMTO_NORMAL, kWaitMs, &dw);
    return sz;
}
// Types into the edit of a drop-down combo box.
void TypeIntoCombo(HWND hDlg, int id, const wchar_t* psz)
{
    SheetTypeText(FindWindowExW(GetDlgItem(hDlg, id), nullptr, L"Edit", nullptr), psz);
}
// Waits until the dialog's OK button is enabled again (the wait is over).
BOOL WaitEnabled(HWND hDlg, DWORD dwWaitMs)
{
    for (DWORD dw = 0; dw < dwWaitMs; dw += 50) {
        if (Enabled(hDlg, IDOK))
            return TRUE;
        Sleep(50);
    }
    return FALSE;
}

class MacroDialogTest : public SheetFixture {
protected:
    static void SetUpTestSuite() { InstallSuitePrinter(kDescriptionFile, kHostileStem, L"LPT1:"); }

    void SetUp() override
    {
        // No tool key: the tool's version comes from the program, which has
        // none, so the list file is used by its bare name.
        RegDeleteKeyW(HKEY_CURRENT_USER, PlatW(g_build.szVendorKey));
        DeleteFileW(ListPath().c_str());
        DeleteFileW(LogPath().c_str());
        while (ATOM atom = GlobalFindAtomW(kAtom))
            GlobalDeleteAtom(atom);
        ASSERT_NO_FATAL_FAILURE(SheetFixture::SetUp());
        PrivateJobSettings& priv = Priv();
        std::copy(kAtom, kAtom + wcslen(kAtom) + 1, priv.szToolAtom);
        std::copy(kListName, kListName + wcslen(kListName) + 1, priv.szOptionIni);
        priv.lMacroId = 0;
        priv.bMacroFlags = 0;
        priv.bMacroOption = 1;
        priv.szMacroName[0] = 0;
        SetEnvironmentVariableW(L"FAKE_COMPANION_LOG", LogPath().c_str());
    }
    void TearDown() override
    {
        SheetFixture::TearDown();
        if (!m_placed.empty())
            DeleteFileW(m_placed.c_str());
        DeleteFileW(ListPath().c_str());
        DeleteFileW(LogPath().c_str());
        SetEnvironmentVariableW(L"FAKE_TOOL_MODE", nullptr);
        SetEnvironmentVariableW(L"FAKE_TOOL_IDLIST", nullptr);
        SetEnvironmentVariableW(L"FAKE_COMPANION_LOG", nullptr);
    }

    static std::wstring ListPath() { return WindowsFile(kListName); }
    static std::wstring LogPath() { return TempFile(L"macro-tool.log"); }

    // The stand-in program as the remote setup tool, answering or not.
    void PlaceTool(const wchar_t* pszMode, const wchar_t* pszIdList)
    {
        m_placed = SystemDir() + L"\\" + REMOTE_SETUP_EXE;
        ASSERT_TRUE(CopyFileW(TestBinPath(L"fake_companion.exe").c_str(), m_placed.c_str(), FALSE));
        SetEnvironmentVariableW(L"FAKE_TOOL_MODE", pszMode);
        SetEnvironmentVariableW(L"FAKE_TOOL_IDLIST", pszIdList);
        m_pContext->sheet.bRemoteToolInstalled = TRUE;
    }

    // Runs the dialog on this thread while the script plays the user; a
    // dialog the script leaves open is cancelled.
    INT_PTR RunWithUser(const std::function<void(HWND)>& user)
    {
        return SheetRunModal(L"Macro Setting", [&] { return RunMacroDialog(nullptr, m_pContext); }, user, IDCANCEL);
    }

    std::wstring m_placed;
};

}  // namespace

TEST(MacroCommandLine, QuotedArgumentsReadBackAsGiven)
{
    const wchar_t* aArgs[] = {L"plain", L"two words", L"-dash", L"a \"quote\"", L"ends\\", L"\\\\server\\queue",
                              L"back\\\"slash", L""};
    for (const wchar_t* pszArg : aArgs) {
        std::wstring line = L"prog.exe " + Quoted(pszArg) + L" next";
        std::vector<std::wstring> args = Arguments(line);
        ASSERT_EQ(3u, args.size()) << "line " << std::string(line.begin(), line.end());
        EXPECT_EQ(std::wstring(pszArg), args[1]);
        EXPECT_EQ(L"next", args[2]);
    }
    wchar_t szSmall[6] = L"ab";
    EXPECT_FALSE(AppendCommandArgument(szSmall, 6, L"cde"));
    EXPECT_STREQ(L"ab", szSmall) << "a line that does not fit stays as it was";
}

// Build A: the tool started by its full path in the system directory with
// the parameters and that folder; it answers, and its list is the printer's.
TEST_F(MacroDialogTest, QueryAnsweredListsThePrintersNumbers)
{
    if (IsBuildB())
        GTEST_SKIP() << "build A's start";
    PlaceTool(L"answer", L"3,7,12");
    BOOL bDisabledWhileWaiting = FALSE;
    std::vector<std::wstring> ids;
    std::wstring errorText;
    BOOL bStayed = FALSE;
    INT_PTR iResult = RunWithUser([&](HWND hDlg) {
        bDisabledWhileWaiting = !Enabled(hDlg, IDOK) && !Enabled(hDlg, IDCANCEL) && !Enabled(hDlg, IDC_MACRO_ID);
        ASSERT_TRUE(WaitEnabled(hDlg, 20000));
        ids = ComboEntries(hDlg, IDC_MACRO_ID);
        SheetClickButton(GetDlgItem(hDlg, IDC_MACRO_INSERT));
        // A number the printer does not have is refused.
        TypeIntoCombo(hDlg, IDC_MACRO_ID, L"5");
        PostClick(hDlg, IDOK);
        HWND hError = SheetWaitForBox(L"Error", kWaitMs);
        errorText = hError ? SheetBoxText(hError) : L"<none>";
        if (hError)
            SheetAnswerBox(hError, IDOK, kWaitMs);
        bStayed = IsWindow(hDlg);
        SheetChooseListEntry(GetDlgItem(hDlg, IDC_MACRO_ID), 1);
        SheetAnswerBox(hDlg, IDOK, kWaitMs);
    });
    EXPECT_TRUE(bDisabledWhileWaiting);
    EXPECT_EQ((std::vector<std::wstring>{L"3", L"7", L"12"}), ids);
    EXPECT_EQ(L"Printer does not have the specified Macro ID.\nSelect the Macro ID from the list box.", errorText);
    EXPECT_TRUE(bStayed);
    EXPECT_EQ(IDOK, iResult);
    EXPECT_EQ(7u, Priv().lMacroId);
    EXPECT_EQ(MACROF_INSERT, Priv().bMacroFlags & (MACROF_INSERT | MACROF_SAVE));

    std::vector<std::wstring> log = StandInLogLines(LogPath());
    ASSERT_EQ(2u, log.size());
    std::vector<std::wstring> args = Arguments(log[0]);
    ASSERT_EQ(5u, args.size());
    const std::wstring program = SystemDir() + L"\\QVRBTOOL.EXE";
    EXPECT_EQ(Quoted(program) + L" MACRO " + args[2] + L" \"MACTEST.INI\" " + Quoted(s_printer.szName), log[0]);
    EXPECT_EQ(L"MACRO", args[1]);
    EXPECT_NE(0ul, wcstoul(args[2].c_str(), nullptr, 10)) << "the atom's number";
    EXPECT_EQ(std::wstring(s_printer.szName), args[4]) << "the printer's name is one argument, as it is";
    EXPECT_EQ(SystemDir(), log[1]) << "started in the system directory";
    EXPECT_EQ(L"TARSEN VL-N700K", Ini(ListPath(), L"Model", L"Name"));
    EXPECT_EQ(0, GlobalFindAtomW(kAtom));
}

// The record names the model's data file, which the query reads a switch
// from: by its bare name only (the Windows directory). A record naming a
// file elsewhere is not followed, and the switch keeps its default.
TEST_F(MacroDialogTest, TheModelDataFileIsReadByItsBareNameOnly)
{
    if (IsBuildB())
        GTEST_SKIP() << "build A's start";
    const std::wstring section = std::wstring(PlatW(g_build.szConfigComponent)) + L" config";
    const std::wstring inWindows = WindowsFile(L"MCHK.INI"), outside = L"C:\\MCHK.INI";
    for (const std::wstring& file : {inWindows, outside})
        WriteIni(file, section.c_str(), L"RbCheckModelName", L"0");
    struct Case {
        const char16_t* pszIniData;
        const wchar_t* pszName;  // "Name" of the list file's "Model" section
    } const kCases[] = {
        {u"MCHK.INI", L"Unknown"},
        {u"C:\\MCHK.INI", L"TARSEN VL-N700K"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.pszIniData, c.pszIniData + std::char_traits<char16_t>::length(c.pszIniData)));
        DeleteFileW(ListPath().c_str());
        PlaceTool(L"answer", L"3");
        CopyWideBounded(Priv().szIniData, c.pszIniData, 16);
        RunWithUser([&](HWND hDlg) {
            EXPECT_TRUE(WaitEnabled(hDlg, 20000));
            PostClick(hDlg, IDCANCEL);
        });
        EXPECT_EQ(c.pszName, Ini(ListPath(), L"Model", L"Name"));
    }
    for (const std::wstring& file : {inWindows, outside})
        DeleteFileW(file.c_str());
}

// Build B: the tool's 8-bit command line led by its bare name, started in
// no folder of its own; a tool that never answers costs 4 ticks, and the
// dialog then deletes the atom and reads the file as it is.
TEST_F(MacroDialogTest, ToolThatNeverAnswersEndsAtTheTickLimit)
{
    if (!IsBuildB())
        GTEST_SKIP() << "build B's start (build A waits 15 seconds)";
    PlaceTool(L"silent", L"");
    BOOL bWaited = FALSE;
    std::vector<std::wstring> ids, names;
    const DWORD dwStart = GetTickCount();
    DWORD dwWaited = 0;
    INT_PTR iResult = RunWithUser([&](HWND hDlg) {
        bWaited = !Enabled(hDlg, IDOK);
        // Escape does not leave the dialog while it waits.
        PostClick(hDlg, IDCANCEL);
        ASSERT_TRUE(WaitEnabled(hDlg, 10000));
        dwWaited = GetTickCount() - dwStart;
        ids = ComboEntries(hDlg, IDC_MACRO_ID);
        names = ComboEntries(hDlg, IDC_MACRO_NAME);
    });
    EXPECT_TRUE(bWaited);
    EXPECT_GE(dwWaited, 2000u);
    EXPECT_EQ(IDCANCEL, iResult);
    EXPECT_EQ(0, GlobalFindAtomW(kAtom)) << "the dialog deletes the atom the tool left";
    EXPECT_EQ((std::vector<std::wstring>{L"0"}), ids);
    EXPECT_EQ((std::vector<std::wstring>{L"undefined"}), names);

    std::vector<std::wstring> log = StandInLogLines(LogPath());
    ASSERT_EQ(2u, log.size());
    std::vector<std::wstring> args = Arguments(log[0]);
    ASSERT_EQ(5u, args.size());
    EXPECT_EQ(L"QVRBTOOL.EXE MACRO " + args[2] + L" \"MACTEST.INI\" " + Quoted(s_printer.szName), log[0]);
    EXPECT_EQ(std::wstring(s_printer.szName), args[4]);
    wchar_t szHere[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, szHere);
    EXPECT_EQ(std::wstring(szHere), log[1]) << "no folder of its own";
}

// Not on a parallel port: no query, the lists come straight from the file.
TEST_F(MacroDialogTest, ListsFromTheFileWithoutQuery)
{
    struct ListCase {
        const wchar_t* pszIdList;  // null: no "MACROS" section
        std::vector<std::wstring> ids;
    };
    const ListCase aCases[] = {
        {L"3,7,12", {L"3", L"7", L"12"}},
        {L"3, 7", {L"3"}},
        {nullptr, {L"0"}},
    };
    wcscpy(m_pContext->szPortName, L"USB001");
    for (const ListCase& c : aCases) {
        DeleteFileW(ListPath().c_str());
        if (c.pszIdList)
            WriteIni(ListPath(), L"MACROS", L"IDLIST0", c.pszIdList);
        std::vector<std::wstring> ids;
        BOOL bEnabled = FALSE;
        RunWithUser([&](HWND hDlg) {
            bEnabled = Enabled(hDlg, IDOK);
            ids = ComboEntries(hDlg, IDC_MACRO_ID);
        });
        EXPECT_TRUE(bEnabled);
        EXPECT_EQ(c.ids, ids) << (c.pszIdList ? std::string(c.pszIdList, c.pszIdList + wcslen(c.pszIdList)) : "none");
    }
    EXPECT_TRUE(StandInLogLines(LogPath()).empty()) << "no tool started";
}

// With the "keep" bit, a name whose number left the list hides under its
// "B" key for one reading and comes back when the number is listed again.
TEST_F(MacroDialogTest, NameOfAnUnlistedNumberSurvivesOneReading)
{
    wcscpy(m_pContext->szPortName, L"USB001");
    Priv().wSpecialBits |= SPECIAL_KEEP_MACRO;
    Priv().lMacroId = 3;
    WriteIni(ListPath(), L"MACROS", L"IDLIST0", L"3");
    WriteIni(ListPath(), L"MACROCONFIG", L"3", L"Three");
    WriteIni(ListPath(), L"MACROCONFIG", L"12", L"Twelve");
    WriteIni(ListPath(), L"MACROCONFIG", L"Letters", L"Someone else's");
    std::vector<std::wstring> names;
    std::wstring shown;
    auto open = [&] {
        RunWithUser([&](HWND hDlg) {
            Sleep(100);  // the posted name selection
            names = ComboEntries(hDlg, IDC_MACRO_NAME);
            shown = Text(hDlg, IDC_MACRO_NAME);
        });
    };
    open();
    EXPECT_EQ((std::vector<std::wstring>{L"Three", L"undefined"}), names);
    EXPECT_EQ(L"Three", shown) << "the selected number's name";
    EXPECT_EQ(L"", Ini(ListPath(), L"MACROCONFIG", L"12"));
    EXPECT_EQ(L"Twelve", Ini(ListPath(), L"MACROCONFIG", L"B12"));
    EXPECT_EQ(L"Someone else's", Ini(ListPath(), L"MACROCONFIG", L"Letters")) << "a key naming no number stays";

    WriteIni(ListPath(), L"MACROS", L"IDLIST0", L"3,12");
    open();
    EXPECT_EQ((std::vector<std::wstring>{L"Three", L"Twelve", L"undefined"}), names);
    EXPECT_EQ(L"Twelve", Ini(ListPath(), L"MACROCONFIG", L"12"));
    EXPECT_EQ(L"", Ini(ListPath(), L"MACROCONFIG", L"B12"));

    WriteIni(ListPath(), L"MACROCONFIG", L"12", nullptr);
    WriteIni(ListPath(), L"MACROCONFIG", L"B12", L"Twelve");
    WriteIni(ListPath(), L"MACROS", L"IDLIST0", L"3");
    open();
    EXPECT_EQ(L"", Ini(ListPath(), L"MACROCONFIG", L"B12")) << "still missing at the next reading: gone";

    Priv().wSpecialBits &= ~SPECIAL_KEEP_MACRO;
    WriteIni(ListPath(), L"MACROCONFIG", L"12", L"Twelve");
    open();
    EXPECT_EQ(L"", Ini(ListPath(), L"MACROCONFIG", L"12")) << "without the bit it goes at once";
    EXPECT_EQ(L"", Ini(ListPath(), L"MACROCONFIG", L"B12"));
}

// The checks of OK, from a file listing 3 that did not come from the
// printer.
TEST_F(MacroDialogTest, OkChecksNumberPageAndQuestions)
{
    struct OkCase {
        const char* pszName;
        int idMode;           // IDC_MACRO_SAVE or IDC_MACRO_INSERT
        const wchar_t* pszId;
        const wchar_t* pszPage;  // null: all pages
        const wchar_t* pszBox;   // title of the box OK shows, null: none
        const wchar_t* pszText;
        int idAnswer;
        BOOL bCloses;
        DWORD dwId;
        BYTE bPage;
    };
    const wchar_t* kRange = L"Specify a value within the stated range.";
    const wchar_t* kPage = L"Specify a page number from 1 to 255.";
    const OkCase aCases[] = {
        {"above the range", IDC_MACRO_SAVE, L"32768", nullptr, L"Error", kRange, IDOK, FALSE, 0, 1},
        {"not a number", IDC_MACRO_SAVE, L"x1", nullptr, L"Error", kRange, IDOK, FALSE, 0, 1},
        {"listed, replacing declined", IDC_MACRO_SAVE, L"3", nullptr, L"Warning",
         L"Specified Macro ID already exists.\nDo you want to replace the existing Macro?", IDCANCEL, FALSE, 0, 1},
        {"unlisted, note taken", IDC_MACRO_SAVE, L"32767", nullptr, L"Warning",
         L"If the same Macro ID already exists, it will be replaced with a new Macro.", IDOK, TRUE, 32767, 1},
        {"page 0", IDC_MACRO_INSERT, L"3", L"0", L"Error", kPage, IDOK, FALSE, 0, 1},
        {"page 256", IDC_MACRO_INSERT, L"3", L"256", L"Error", kPage, IDOK, FALSE, 0, 1},
        {"page 255", IDC_MACRO_INSERT, L"3", L"255", nullptr, nullptr, 0, TRUE, 3, 255},
        {"unlisted without the printer's list", IDC_MACRO_INSERT, L"0", nullptr, L"Error",
         L"Printer does not have any Macro IDs!.\nThis function cannot work!.", IDOK, TRUE, 0, 1},
    };
    wcscpy(m_pContext->szPortName, L"USB001");
    WriteIni(ListPath(), L"MACROS", L"IDLIST0", L"3");
    for (const OkCase& c : aCases) {
        Priv().lMacroId = 0;
        Priv().bMacroFlags = 0;
        Priv().bMacroOption = 1;
        std::wstring text;
        BOOL bOpen = FALSE;
        INT_PTR iResult = RunWithUser([&](HWND hDlg) {
            SheetClickButton(GetDlgItem(hDlg, c.idMode));
            if (c.pszPage) {
                SheetClickButton(GetDlgItem(hDlg, IDC_MACRO_ONE_PAGE));
                SheetTypeText(GetDlgItem(hDlg, IDC_MACRO_PAGE), c.pszPage);
            }
            TypeIntoCombo(hDlg, IDC_MACRO_ID, c.pszId);
            PostClick(hDlg, IDOK);
            if (c.pszBox) {
                HWND hBox = SheetWaitForBox(c.pszBox, kWaitMs);
                text = hBox ? SheetBoxText(hBox) : L"<none>";
                if (hBox)
                    SheetAnswerBox(hBox, c.idAnswer, kWaitMs);
            }
            SheetWaitGone(hDlg, c.bCloses ? kWaitMs : 300);
            bOpen = IsWindow(hDlg);
        });
        SCOPED_TRACE(c.pszName);
        if (c.pszText) {
            EXPECT_EQ(std::wstring(c.pszText), text);
        }
        EXPECT_EQ(!c.bCloses, bOpen);
        EXPECT_EQ(c.bCloses ? IDOK : IDCANCEL, iResult);
        if (c.bCloses) {
            EXPECT_EQ(c.dwId, Priv().lMacroId);
            EXPECT_EQ(c.bPage, Priv().bMacroOption);
        }
    }
}

// Saving and inserting exclude each other, and the enabling follows.
TEST_F(MacroDialogTest, SavingAndInsertingExcludeEachOther)
{
    wcscpy(m_pContext->szPortName, L"USB001");
    Priv().bMacroFlags = MACROF_SAVE | MACROF_INSERT;  // read as saving alone
    BOOL bSaveFirst = FALSE, bInsertFirst = FALSE;
    BOOL bInsertAfter = FALSE, bSaveAfter = FALSE, bAllPages = FALSE, bTop = FALSE, bMemory = FALSE, bPage = FALSE;
    RunWithUser([&](HWND hDlg) {
        bSaveFirst = Checked(hDlg, IDC_MACRO_SAVE);
        bInsertFirst = Checked(hDlg, IDC_MACRO_INSERT);
        SheetClickButton(GetDlgItem(hDlg, IDC_MACRO_INSERT));
        SheetClickButton(GetDlgItem(hDlg, IDC_MACRO_SAVE));
        bInsertAfter = Checked(hDlg, IDC_MACRO_INSERT);
        bSaveAfter = Checked(hDlg, IDC_MACRO_SAVE);
        bAllPages = Enabled(hDlg, IDC_MACRO_ALL_PAGES) || Enabled(hDlg, IDC_MACRO_ONE_PAGE);
        bTop = Enabled(hDlg, IDC_MACRO_TOP) || Enabled(hDlg, IDC_MACRO_END);
        bPage = Enabled(hDlg, IDC_MACRO_PAGE);
        bMemory = Enabled(hDlg, IDC_MACRO_TO_MEMORY) && Enabled(hDlg, IDC_MACRO_TO_STORAGE);
    });
    EXPECT_TRUE(bSaveFirst);
    EXPECT_FALSE(bInsertFirst);
    EXPECT_FALSE(bInsertAfter);
    EXPECT_TRUE(bSaveAfter);
    EXPECT_FALSE(bAllPages);
    EXPECT_FALSE(bTop);
    EXPECT_FALSE(bPage);
    EXPECT_TRUE(bMemory);
    EXPECT_EQ(MACROF_SAVE, Priv().bMacroFlags & (MACROF_SAVE | MACROF_INSERT));
}

// The quick-print-setup exchange under wine: the exchange file written as
// the monitor (another program, maybe another user) could write it, read
// into the record of a test printer's context; the record's values written
// back; the monitor started from the driver directory, where a program of
// our own (fake_companion.exe) stands in for it and records its command
// line; and the Setting dialog, shown for real (Xvfb) and clicked like a
// user.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/build_config.h"
#include "core/module.h"
#include "core/printer_context.h"
#include "core/spooler_query.h"
#include "dialogs/quick_setup.h"
#include "res/dialog_ids.h"
#include "tests/support/module_in_process.h"
#include "tests/support/sheet_driver.h"
#include "tests/support/sheet_fixture.h"
#include "tools/companion_tools.h"
#include "tools/tool_launch.h"

namespace {

// Model description the suite printer is installed from; the path is relative, so it resolves
// against the directory the tests are run from.
const wchar_t kDescriptionFile[] = L"../../data/VLN700K.PPD";
// Upper bound for LoggedLines, which polls every 50 ms, so at most 100 polls before it gives up.
const DWORD kWaitMs = 5000;

// The exchange file lives in the Windows directory; the count GetWindowsDirectoryW returns sets
// how much of the buffer is copied.
std::wstring WindowsFile(const wchar_t* pszName)
{
    wchar_t sz[MAX_PATH];
    UINT cch = GetWindowsDirectoryW(sz, MAX_PATH);
    return std::wstring(sz, cch) + L"\\" + pszName;
}
// GetTempPathW returns the folder with a trailing backslash, so the name is appended with no
// separator.
std::wstring TempFile(const wchar_t* pszName)
{
    wchar_t sz[MAX_PATH];
    GetTempPathW(MAX_PATH, sz);
    return std::wstring(sz) + pszName;
}
std::wstring DriverDir()
{
    wchar_t sz[MAX_PATH];
    // An empty string when the driver directory cannot be found, which would turn MonitorPath into
    // a bare name after a backslash.
    return ToolDriverDirectory(sz, MAX_PATH) ? sz : L"";
}
// A missing key reads as an empty string; several checks rely on that to show a key was never
// written (the media key, New).
std::wstring Ini(const std::wstring& path, const std::wstring& section, const wchar_t* pszKey)
{
    wchar_t sz[512] = L"";
    GetPrivateProfileStringW(section.c_str(), pszKey, L"", sz, 512, path.c_str());
    return sz;
}
// A null pszValue deletes the key, which the mask test uses to clear New before writing again.
void WriteIni(const std::wstring& path, const std::wstring& section, const wchar_t* pszKey, const wchar_t* pszValue)
{
    WritePrivateProfileStringW(section.c_str(), pszKey, pszValue, path.c_str());
}
// The expected form of a path on a logged command line, built with AppendCommandArgument itself so
// the test and the launcher quote the same way.
std::wstring Quoted(const std::wstring& s)
{
    wchar_t sz[1024] = L"";
    AppendCommandArgument(sz, 1024, s.c_str());
    return sz;
}
// The command lines the stand-in program logged (every other line is its
// folder), after waiting for cExpected of them.
std::vector<std::wstring> LoggedLines(const std::wstring& path, size_t cExpected)
{
    std::vector<std::wstring> lines;
    // With cExpected of 0 the first poll already satisfies the loop, so a caller checking that
    // nothing started must wait beforehand itself.
    for (DWORD dw = 0; dw < kWaitMs; dw += 50) {
        lines = StandInCommandLines(path);
        if (lines.size() >= cExpected)
            break;
        Sleep(50);
    }
    return lines;
}

class QuickSetupTest : public SheetFixture {
protected:
    // Runs once for the whole suite; every test in the fixture shares the printer in s_printer.
    static void SetUpTestSuite() { InstallSuitePrinter(kDescriptionFile, L"Quick printer"); }

    void SetUp() override
    {
        // No tool key and a monitor without a version: the file by bare name.
        RegDeleteKeyW(HKEY_CURRENT_USER, PlatW(g_build.szVendorKey));
        // Each test starts with no exchange file and no log, so stored values and logged lines
        // come only from that test.
        DeleteFileW(File().c_str());
        DeleteFileW(LogPath().c_str());
        // Stops here if the base setup failed, before s_printer.hPrinter is used.
        ASSERT_NO_FATAL_FAILURE(SheetFixture::SetUp());
        // Level-2 printer information, released with GlobalFree in TearDown.
        m_pInfo = static_cast<PRINTER_INFO_2W*>(GetPrinterInfoAlloc(s_printer.hPrinter, 2));
        ASSERT_NE(nullptr, m_pInfo);
        SetEnvironmentVariableW(L"FAKE_COMPANION_LOG", LogPath().c_str());
    }
    void TearDown() override
    {
        // The printer information is freed before the base TearDown runs, while the allocation is
        // still ours to release.
        if (m_pInfo)
            GlobalFree(m_pInfo);
        m_pInfo = nullptr;
        SheetFixture::TearDown();
        // Empty when the test never called PlaceMonitor.
        if (!m_placed.empty())
            DeleteFileW(m_placed.c_str());
        DeleteFileW(File().c_str());
        DeleteFileW(LogPath().c_str());
        RegDeleteKeyW(HKEY_CURRENT_USER, PlatW(g_build.szVendorKey));
        SetEnvironmentVariableW(L"FAKE_COMPANION_LOG", nullptr);
    }

    // The exchange file keeps one section per printer, named after it.
    std::wstring Section() const { return s_printer.szName; }
    static std::wstring File() { return WindowsFile(QUICK_SETUP_INI); }
    static std::wstring LogPath() { return TempFile(L"quick-monitor.log"); }
    static std::wstring MonitorPath() { return DriverDir() + L"\\" + QUICK_MONITOR_EXE; }
    void PlaceMonitor()
    {
        // Recorded before the copy, so TearDown tries the deletion even if the copy fails; FALSE
        // lets the copy overwrite a file already there.
        m_placed = MonitorPath();
        ASSERT_TRUE(CopyFileW(TestBinPath(L"fake_companion.exe").c_str(), m_placed.c_str(), FALSE));
    }

    PRINTER_INFO_2W* m_pInfo = nullptr;
    std::wstring m_placed;
};

}  // namespace

// Values the monitor stored reach the record only when the record can hold
// them; a damaged value changes nothing.
TEST_F(QuickSetupTest, ApplyTakesOnlyValuesInRange)
{
    struct ApplyCase {
        const char* pszName;
        const wchar_t* pszPages;
        const wchar_t* pszToner;
        const wchar_t* pszMedia;
        const wchar_t* pszDuplex;
        const wchar_t* pszSource;
        WORD wInstalled;
        BOOL bTaken;
        int16_t sSource;
    };
    // 4098 is 0x1002: with the lower tray installed it gives source 2, without it 7; 258 is 0x102
    // and is expected to give DUPLEX_ON | 2. The last two rows hold one bad value per key, out of
    // range, not a number or beyond 32 bits.
    const ApplyCase aCases[] = {
        {"valid values", L"4", L"1", L"3", L"258", L"4098", INSTALLED_LOWER_TRAY, TRUE, 2},
        {"source without its tray", L"4", L"1", L"3", L"258", L"0x1002", 0, TRUE, 7},
        {"not offered or damaged", L"3", L"on", L"99999", L"0x1FF", L"-5", INSTALLED_LOWER_TRAY, FALSE, 0},
        {"beyond 32 bits", L"99999999999", L"0x", L"", L"1e3", L"4 2", INSTALLED_LOWER_TRAY, FALSE, 0},
    };
    for (const ApplyCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        // Deleted for each case so no value of an earlier row is left in the file.
        DeleteFileW(File().c_str());
        // The QVQIKMON section's Printer key names this printer, as the monitor writes it.
        WriteIni(File(), L"QVQIKMON", L"Printer", s_printer.szName);
        WriteIni(File(), Section(), L"Bits", L"0x703");
        WriteIni(File(), Section(), L"10", c.pszPages);
        WriteIni(File(), Section(), L"12", c.pszToner);
        WriteIni(File(), Section(), L"2", c.pszMedia);
        WriteIni(File(), Section(), L"11", c.pszDuplex);
        WriteIni(File(), Section(), L"1", c.pszSource);
        JobSettings job = Job();
        job.priv.bQuickPrintSetup = 1;
        job.priv.wInstalledOptions = c.wInstalled;
        job.priv.wDuplexFlags = 0;
        job.dm.dmScale = 100;
        // Kept for the byte-wise comparison when no value should be taken.
        const JobSettings before = job;
        ApplyQuickSetup(s_printer.hPrinter, &job, m_pInfo, nullptr, nullptr);
        if (c.bTaken) {
            EXPECT_EQ(4, job.priv.sMultiplePage);
            EXPECT_EQ(1, job.priv.renderBlock.lPosterTiles) << "4 pages with the copies limit known";
            EXPECT_EQ(1, job.priv.sTonerSave);
            EXPECT_EQ(3, job.priv.sMediaType);
            EXPECT_EQ(DUPLEX_ON | 2, job.priv.wDuplexFlags);
            EXPECT_EQ(DMDUP_HORIZONTAL, job.dm.dmDuplex);
            EXPECT_EQ(c.sSource, job.dm.dmDefaultSource);
            EXPECT_EQ(c.sSource, job.priv.sFirstPageSource);
        } else {
            // memcmp over the whole record catches any field the failed values touched.
            EXPECT_EQ(0, memcmp(&before, &job, sizeof(job))) << "the record is unchanged";
        }
    }
}

TEST_F(QuickSetupTest, NothingBeforeTheMonitorStoredAnything)
{
    // The monitor is in place, so an empty log shows it was not started, not that it was missing.
    PlaceMonitor();
    WriteIni(File(), Section(), L"Bits", L"0x703");
    // Only item values are stored; the QVQIKMON section naming this printer is absent.
    WriteIni(File(), Section(), L"12", L"1");
    JobSettings job = Job();
    job.priv.bQuickPrintSetup = 1;
    job.priv.sTonerSave = 0;
    ApplyQuickSetup(s_printer.hPrinter, &job, m_pInfo, nullptr, nullptr);
    EXPECT_EQ(0, job.priv.sTonerSave);
    // Gives a wrongly started monitor time to write its line, since LoggedLines with 0 returns at
    // once.
    Sleep(300);
    EXPECT_TRUE(LoggedLines(LogPath(), 0).empty()) << "the monitor is not started";
}

// Confirming writes the record's values, the printer served, its model
// file, language and print processor keys, and starts the monitor by its
// full path in the driver directory.
TEST_F(QuickSetupTest, RecordWritesTheValuesAndStartsTheMonitor)
{
    PlaceMonitor();
    // The exchange file names another printer and an older item list, both expected to be
    // replaced.
    WriteIni(File(), L"QVQIKMON", L"Printer", L"Another printer");
    WriteIni(File(), Section(), L"Set", L"10,11,12,1");
    WriteIni(File(), Section(), L"Bits", L"0x701");
    WriteIni(File(), Section(), L"12", L"1");
    WriteIni(File(), Section(), L"1", L"0x1001");
    Job().priv.bQuickPrintSetup = 1;
    Job().priv.sMultiplePage = 2;
    Job().priv.sTonerSave = 0;
    Job().priv.wDuplexFlags = DUPLEX_ON | 1;
    Job().dm.dmDefaultSource = 4;
    RecordQuickSetup(m_pContext);

    EXPECT_EQ(Section(), Ini(File(), L"QVQIKMON", L"Printer"));
    EXPECT_EQ(L"VLN700K.INI", Ini(File(), Section(), L"Model"));
    EXPECT_EQ(L"ENG", Ini(File(), Section(), L"Lang"));
    EXPECT_EQ(L"10L1", Ini(File(), Section(), L"10C")) << "the printer does not use the family's print processor";
    EXPECT_EQ(L"1", Ini(File(), Section(), L"Proc"));
    EXPECT_EQ(L"1", Ini(File(), Section(), L"New"));
    EXPECT_EQ(L"2", Ini(File(), Section(), L"10"));
    // DUPLEX_ON | 1 is written as 257, that is 0x101.
    EXPECT_EQ(L"257", Ini(File(), Section(), L"11"));
    EXPECT_EQ(L"0", Ini(File(), Section(), L"12"));
    // Source 4 is written as 0x1004, in decimal.
    EXPECT_EQ(std::to_wstring(0x1004), Ini(File(), Section(), L"1")) << "the chosen source keeps its marker";
    EXPECT_EQ(L"", Ini(File(), Section(), L"2")) << "not an item of the mask";

    // Exactly one start: the monitor by its quoted full path with argument 1.
    std::vector<std::wstring> lines = LoggedLines(LogPath(), 1);
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ(Quoted(MonitorPath()) + L" 1", lines[0]);
}

// A running monitor is told even when quick print setup is off, with 0;
// a monitor of version 3.1 gets the exchange file's path, quoted.
TEST_F(QuickSetupTest, MonitorArguments)
{
    PlaceMonitor();
    // A window of class QVQIKMON stands for a monitor that is already running.
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"QVQIKMON";
    RegisterClassW(&wc);
    HWND hMonitor = CreateWindowW(L"QVQIKMON", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(nullptr, hMonitor);
    // Quick print setup is off, but the running monitor is still told, with argument 0.
    Job().priv.bQuickPrintSetup = 0;
    EXPECT_TRUE(StartQuickSetupMonitor(&Job().priv));
    // The stand-in runs on its own; let it log before the next one starts.
    ASSERT_EQ(1u, LoggedLines(LogPath(), 1).size());
    DestroyWindow(hMonitor);
    EXPECT_FALSE(StartQuickSetupMonitor(&Job().priv)) << "off and no monitor: nothing started";

    HKEY hKey = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, PlatW(g_build.szVendorKey), 0, nullptr, 0,
                                             KEY_ALL_ACCESS, nullptr, &hKey, nullptr));
    // 8 bytes are the three characters of "3.1" and the terminator.
    RegSetValueExW(hKey, TOOL_QUICK_MONITOR, 0, REG_SZ, reinterpret_cast<const BYTE*>(L"3.1"), 8);
    RegCloseKey(hKey);
    Job().priv.bQuickPrintSetup = 1;
    EXPECT_TRUE(StartQuickSetupMonitor(&Job().priv));

    wchar_t szExchange[MAX_PATH];
    ASSERT_TRUE(QuickSetupIniPath(szExchange, MAX_PATH, FALSE));
    // The first line is from the start with quick print setup off, the second from the version 3.1
    // start.
    std::vector<std::wstring> lines = LoggedLines(LogPath(), 2);
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ(Quoted(MonitorPath()) + L" 0", lines[0]);
    EXPECT_EQ(Quoted(MonitorPath()) + L" 1 " + Quoted(szExchange), lines[1]);
}

TEST_F(QuickSetupTest, ItemMaskReadAndWritten)
{
    Job().priv.bQuickPrintSetup = 1;
    // With no Bits key, every item counts as selected.
    EXPECT_EQ(DWORD(QUICK_ITEMS_ALL), ReadQuickSetupItems(s_printer.hPrinter, &Job())) << "no Bits";
    // The mask is stored twice, as the Set list of item keys and as Bits in hexadecimal, and New
    // marks the change.
    WriteQuickSetupItems(s_printer.hPrinter, &Job(), 0x302);
    EXPECT_EQ(L"10,11,2", Ini(File(), Section(), L"Set"));
    EXPECT_EQ(L"0x302", Ini(File(), Section(), L"Bits"));
    EXPECT_EQ(L"1", Ini(File(), Section(), L"New"));
    EXPECT_EQ(0x302u, ReadQuickSetupItems(s_printer.hPrinter, &Job()));
    // New is cleared so the next write shows whether an unchanged mask sets it again.
    WriteIni(File(), Section(), L"New", nullptr);
    WriteQuickSetupItems(s_printer.hPrinter, &Job(), 0x302);
    EXPECT_EQ(L"", Ini(File(), Section(), L"New")) << "the same list again is no change";
    // Bits outside the items are dropped when read, leaving all item bits.
    WriteIni(File(), Section(), L"Bits", L"0xFFFFF");
    EXPECT_EQ(DWORD(QUICK_ITEMS_ALL), ReadQuickSetupItems(s_printer.hPrinter, &Job())) << "only the item bits";
    Job().priv.bQuickPrintSetup = 0;
    EXPECT_EQ(0u, ReadQuickSetupItems(s_printer.hPrinter, &Job()));
}

TEST(QuickSetupSource, AllowedByModelAndOptions)
{
    struct SourceCase {
        BYTE bModelCode;
        WORD wInstalled;
        int iBin;
        BOOL bAllowed;
    };
    const SourceCase aCases[] = {
        {0, 0, 1, TRUE},      {0, 0, 258, TRUE},    {0, 0, 2, FALSE},    {0, 1, 2, TRUE},
        {0, 1, 256, FALSE},   {1, 2, 256, TRUE},    {1, 0, 256, FALSE},  {1, 4, 257, TRUE},
        {2, 0, 2, TRUE},      {2, 8, 258, TRUE},    {2, 4, 256, TRUE},   {2, 2, 257, TRUE},
        {2, 0, 7, FALSE},
    };
    for (const SourceCase& c : aCases) {
        PrivateJobSettings priv = {};
        priv.bModelCode = c.bModelCode;
        priv.wInstalledOptions = c.wInstalled;
        EXPECT_EQ(c.bAllowed, QuickSetupSourceAllowed(&priv, c.iBin))
            << "model " << int(c.bModelCode) << " options " << c.wInstalled << " bin " << c.iBin;
    }
}

// The last ticked box cannot be cleared; without the source item its box is
// hidden and the media type box takes its place.
TEST_F(QuickSetupTest, SettingDialogKeepsOneItem)
{
    DWORD dwMask = QUICK_ITEM_MULTIPAGE;
    BOOL bStillTicked = FALSE, bSourceShown = TRUE;
    RECT rcSource = {}, rcMedia = {};
    // Runs while the dialog is shown: clicking the only ticked box must leave it ticked; once
    // media is ticked, the multipage box can be cleared.
    auto user = [&](HWND hDlg) {
        GetWindowRect(GetDlgItem(hDlg, IDC_QSD_SOURCE), &rcSource);
        GetWindowRect(GetDlgItem(hDlg, IDC_QSD_MEDIA), &rcMedia);
        bSourceShown = IsWindowVisible(GetDlgItem(hDlg, IDC_QSD_SOURCE));
        SheetClickButton(GetDlgItem(hDlg, IDC_QSD_MULTIPAGE));
        bStillTicked = SendDlgItemMessageW(hDlg, IDC_QSD_MULTIPAGE, BM_GETCHECK, 0, 0) == BST_CHECKED;
        SheetClickButton(GetDlgItem(hDlg, IDC_QSD_MEDIA));
        SheetClickButton(GetDlgItem(hDlg, IDC_QSD_MULTIPAGE));
    };
    INT_PTR iResult =
        SheetRunModal(L"Setting", [&] { return RunQuickSetupDialog(nullptr, m_pContext, &dwMask); }, user, IDOK);
    EXPECT_TRUE(bStillTicked);
    EXPECT_FALSE(bSourceShown);
    EXPECT_EQ(rcSource.top, rcMedia.top) << "media type in the source box's place";
    // 1 is the value of IDOK, so the dialog closed through its OK button.
    EXPECT_EQ(1, iResult);
    // Only the media item is left after the clicks.
    EXPECT_EQ(DWORD(QUICK_ITEM_MEDIA), dwMask);
}

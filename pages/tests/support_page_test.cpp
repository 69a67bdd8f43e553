// The Support page: the web-update command line and the support address
// with names that try to leave their parameter, the Check Setting text of a
// job, and the page itself in the printing preferences of a test printer
// whose driver name holds a double quote, driven from a second thread.
#include <gtest/gtest.h>

#include <windows.h>
#include <shellapi.h>
#include <prsht.h>
#include <winspool.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/build_config.h"
#include "core/module.h"
#include "core/printer_context.h"
#include "pages/check_setting.h"
#include "pages/page_text.h"
#include "pages/support_launch.h"
#include "res/dialog_ids.h"
#include "res/resource.h"
#include "settings/job_settings.h"
#include "sheets/sheets.h"
#include "tests/support/module_in_process.h"
#include "tests/support/sheet_driver.h"
#include "tests/support/test_printer.h"

namespace {

const DWORD kWaitMs = 20000;

// The arguments the platform's parser reads out of a parameter text.
std::vector<std::wstring> ParsedArguments(const wchar_t* pszParameters)
{
    // The parser takes the first word as the program's name.
    std::wstring line = std::wstring(L"prog ") + pszParameters;
    int cArgs = 0;
    LPWSTR* ppszArgs = CommandLineToArgvW(line.c_str(), &cArgs);
    std::vector<std::wstring> args;
    for (int i = 1; ppszArgs && i < cArgs; ++i)
        args.push_back(ppszArgs[i]);
    if (ppszArgs)
        LocalFree(ppszArgs);
    return args;
}

TEST(SupportLaunch, DriverNameStaysInsideItsParameter)
{
    const wchar_t* const kNames[] = {
        L"TARSEN VL-N700K",
        L"Evil\" -x \"C:\\bad.exe",  // a quote that would end the parameter
        L"Ends in a backslash\\",    // would escape the closing quote
        L"Two \\\\\" and more",      // backslashes before a quote
        L"",
    };
    for (const wchar_t* pszName : kNames) {
        wchar_t sz[512];
        ASSERT_TRUE(BuildWebUpdateParameters(pszName, L"VL-N700K", 10, L"0x409", sz, 512)) << pszName;
        EXPECT_EQ((std::vector<std::wstring>{L"-d", pszName, L"-a", L"VL-N700K", L"-v", L"0.10", L"-l", L"0x409"}),
                  ParsedArguments(sz))
            << sz;
    }
    wchar_t szShort[16];
    EXPECT_FALSE(BuildWebUpdateParameters(L"TARSEN VL-N700K", L"K", 10, L"0x409", szShort, 16));

    wchar_t szPath[MAX_PATH + 2];
    ASSERT_TRUE(WebUpdateProgramPath(szPath, MAX_PATH + 2));
    std::wstring path(szPath);
    EXPECT_EQ(L'"', path.front());
    EXPECT_EQ(L"\\qvwebup.exe\"", path.substr(path.size() - 13));
}

TEST(SupportLaunch, SupportAddressKeepsValuesInTheirQueryFields)
{
    wchar_t sz[256];
    ASSERT_TRUE(BuildSupportAddress(L"https://x.example/d?MDL=%s&LNG=%s&SRC=DRIVER", L"VLN700K", L"en", sz, 256));
    EXPECT_STREQ(L"https://x.example/d?MDL=VLN700K&LNG=en&SRC=DRIVER", sz);
    ASSERT_TRUE(BuildSupportAddress(L"https://x.example/d?MDL=%s&LNG=%s", L"a&SRC=x#y z", L"\x00e9", sz, 256));
    EXPECT_STREQ(L"https://x.example/d?MDL=a%26SRC%3Dx%23y%20z&LNG=%C3%A9", sz);
    // An address without fields stays as it is.
    ASSERT_TRUE(BuildSupportAddress(L"https://x.example/support/", L"K", L"en", sz, 256));
    EXPECT_STREQ(L"https://x.example/support/", sz);
}

TEST(PageText, NumbersAndLabels)
{
    const int aSides[2] = {2, 3};
    wchar_t sz[64];
    FormatNumbersText(L"1 in %dx%d pages", aSides, 2, sz, 64);
    EXPECT_STREQ(L"1 in 2x3 pages", sz);
    FormatNumbersText(L"%d %d %d", aSides, 2, sz, 64);
    EXPECT_STREQ(L"2 3 %d", sz);
    struct Case {
        const wchar_t* pszIn;
        const wchar_t* pszOut;
    } const cases[] = {
        {L"Multiple Pa&ge", L"Multiple Page"}, {L"Copies(&C)", L"Copies"}, {L"A && B", L"A & B"},
        {L"Line\r\nbreak", L"Line  break"},    {L"(&", L"("},
    };
    for (const Case& c : cases) {
        lstrcpynW(sz, c.pszIn, 64);
        CleanLabelText(sz);
        EXPECT_STREQ(c.pszOut, sz) << c.pszIn;
    }
}

// A context of the test's own, with the resource library's strings.
class CheckSettingText : public testing::Test {
protected:
    void SetUp() override
    {
        m_hStrings = LoadLibraryExW(TestBinPath(PlatW(g_build.szResourceLibrary)).c_str(), nullptr,
                                    LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(nullptr, m_hStrings);
        m_block.assign(sizeof(PrinterContext), 0);
        m_pContext = reinterpret_cast<PrinterContext*>(m_block.data());
        m_pContext->hResModule = m_hStrings;
        JobSettings& js = m_pContext->jobSettings;
        js.dm.dmPaperSize = DMPAPER_A4;
        js.dm.dmOrientation = DMORIENT_PORTRAIT;
        js.dm.dmCopies = 1;
        js.dm.dmPrintQuality = 600;
        js.priv.sMultiplePage = 1;
        js.priv.bModelCode = 101;
        js.priv.sFirstPageSource = DMBIN_AUTO;
        js.priv.sOtherPagesSource = DMBIN_AUTO;
    }
    void TearDown() override { FreeLibrary(m_hStrings); }

    std::wstring Text()
    {
        wchar_t sz[4096];
        BuildCheckSettingText(m_pContext, sz, 4096);
        return sz;
    }

    HMODULE m_hStrings = nullptr;
    std::vector<BYTE> m_block;
    PrinterContext* m_pContext = nullptr;
};

TEST_F(CheckSettingText, OneLinePerSettingWithIndentedSecondLevels)
{
    // The long paper name's line break becomes a blank.
    EXPECT_EQ(L"Paper Size\tA4 210 x 297 mm\r\n"
              L"Multiple Page\t1 in 1\r\n"
              L"Orientation\tPortrait\r\n"
              L"Copies\t1\r\n"
              L"Collate\tOff\r\n"
              L"Media Type\tPlain Paper\r\n"
              L"Paper Source\t\r\n"
              L"     First Page\tAuto Select\r\n"
              L"     Other Pages\tSame as First page\r\n"
              L"Resolution\t600 dpi\r\n"
              L"Toner Save Mode\tOff\r\n"
              L"Quick Print Setup\tOff\r\n",
              Text());
}

TEST_F(CheckSettingText, LayoutsSourcesAndModels)
{
    PrivateJobSettings& priv = m_pContext->jobSettings.priv;
    struct Case {
        const char* pszName;
        int16_t sMultiplePage;
        BYTE bScalingMode;
        WORD wScalePercent;
        int16_t sFirstSource, sOtherSource;
        BYTE bModelCode;
        const wchar_t* pszExpected;  // a part of the text
        BOOL bPresent;
    } const cases[] = {
        {"2x2 poster", -4, SCALING_OFF, 100, 7, 7, 101, L"Multiple Page\t1 in 2x2 pages\r\nOrientation", TRUE},
        {"unknown poster", -7, SCALING_OFF, 100, 7, 7, 101, L"Multiple Page\t1 in 1x1 pages\r\n", TRUE},
        {"4-up", 4, SCALING_OFF, 100, 7, 7, 101, L"Multiple Page\t4 in 1\r\n", TRUE},
        {"free scaling", 4, SCALING_FREE, 80, 7, 7, 101, L"Multiple Page\t1 in 1\r\n     Scaling\t80%\r\n", TRUE},
        {"fit to paper", 4, SCALING_FIT, 100, 7, 7, 101,
         L"Multiple Page\t1 in 1\r\n     Fit to Paper Size\tLetter", TRUE},
        {"trays", 1, SCALING_OFF, 100, 2, 266, 101,
         L"     First Page\tTray2\r\n     Other Pages\tTowerFeed 4\r\n", TRUE},
        {"no sources named", 1, SCALING_OFF, 100, 7, 7, 176, L"Paper Source", FALSE},
    };
    for (const Case& c : cases) {
        priv.sMultiplePage = c.sMultiplePage;
        priv.bScalingMode = c.bScalingMode;
        priv.wScalePercent = c.wScalePercent;
        priv.sOutputPaper = DMPAPER_LETTER;
        priv.sFirstPageSource = c.sFirstSource;
        priv.sOtherPagesSource = c.sOtherSource;
        priv.bModelCode = c.bModelCode;
        std::wstring text = Text();
        EXPECT_EQ(c.bPresent, text.find(c.pszExpected) != std::wstring::npos) << c.pszName << ":\n" << text;
    }
}

// --- the page in a sheet -----------------------------------------------------------

// What the page would have started.
struct Started {
    std::wstring verb, file, parameters, directory;
    int cCalls;
};
Started g_started;

HINSTANCE WINAPI CaptureStart(HWND, const wchar_t* pszVerb, const wchar_t* pszFile, const wchar_t* pszParameters,
                              const wchar_t* pszDirectory, INT)
{
    ++g_started.cCalls;
    g_started.verb = pszVerb ? pszVerb : L"";
    g_started.file = pszFile ? pszFile : L"";
    g_started.parameters = pszParameters ? pszParameters : L"";
    g_started.directory = pszDirectory ? pszDirectory : L"";
    return reinterpret_cast<HINSTANCE>(INT_PTR(33));
}

HWND WaitForBox(const wchar_t* pszTitle)
{
    return SheetWaitForBox(pszTitle, kWaitMs);
}

std::wstring TextOf(HWND hWnd)
{
    wchar_t sz[4096] = L"";
    GetWindowTextW(hWnd, sz, 4096);
    return sz;
}

struct SupportSeen {
    BOOL bSheet;
    std::wstring model, version, date, checkSetting;
    BOOL bCheckSettingClosed;
};

DWORD WINAPI WorkSupportPage(void* pv)
{
    SupportSeen* pSeen = static_cast<SupportSeen*>(pv);
    HWND hSheet = SheetWaitForWindow(kWaitMs);
    if (!hSheet)
        return 0;
    pSeen->bSheet = TRUE;
    int iSupport = -1;
    for (int i = 0; i < SheetPageCount(hSheet); ++i) {
        wchar_t sz[64] = {};
        SheetPageTitle(hSheet, i, sz, 64);
        if (lstrcmpW(sz, L"Support") == 0)
            iSupport = i;
    }
    if (iSupport >= 0 && SheetSelectPage(hSheet, iSupport)) {
        HWND hPage = SheetCurrentPage(hSheet);
        pSeen->model = TextOf(GetDlgItem(hPage, IDC_SUP_MODEL));
        pSeen->version = TextOf(GetDlgItem(hPage, IDC_SUP_VERSION));
        pSeen->date = TextOf(GetDlgItem(hPage, IDC_SUP_DATE));
        PostMessageW(hPage, WM_COMMAND, MAKEWPARAM(IDC_SUP_CHECK, BN_CLICKED), 0);
        if (HWND hBox = WaitForBox(L"Check Setting")) {
            pSeen->checkSetting = TextOf(GetDlgItem(hBox, IDC_CHECK_TEXT));
            PostMessageW(hBox, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            pSeen->bCheckSettingClosed = SheetWaitGone(hBox, kWaitMs);
        }
        // The web-update command as the button (build B's template) sends it.
        DWORD_PTR dw = 0;
        SendMessageTimeoutW(hPage, WM_COMMAND, MAKEWPARAM(IDC_SUP_WEB_UPDATE, BN_CLICKED), 0, SMTO_NORMAL, kWaitMs,
                            &dw);
    }
    SheetPressCancel(hSheet);
    SheetWaitGone(hSheet, kWaitMs);
    return 0;
}

typedef LONG(WINAPI* PFN_COMMON_SHEET)(HWND, PFN_SHEET_CALLBACK, LPARAM, DWORD*);

// Opens the printing preferences of the header's printer through the
// property sheet host beside the tests while pfnWorker works them from a
// second thread; the companion programs' starts are captured meanwhile.
void RunPreferences(DocPropertyHeader* pHeader, LPTHREAD_START_ROUTINE pfnWorker, void* pSeen)
{
    HMODULE hHost = LoadLibraryW(TestBinPath(L"compstui.dll").c_str());
    PFN_COMMON_SHEET pfnSheet = hHost ? reinterpret_cast<PFN_COMMON_SHEET>(reinterpret_cast<void*>(
                                            GetProcAddress(hHost, "CommonPropertySheetUIW")))
                                      : nullptr;
    if (!pfnSheet) {
        ADD_FAILURE() << "the property sheet host is missing";
        if (hHost)
            FreeLibrary(hHost);
        return;
    }
    g_started = {};
    g_supportLaunch.pfnShellExecute = CaptureStart;
    HANDLE hThread = CreateThread(nullptr, 0, pfnWorker, pSeen, 0, nullptr);
    DWORD dwResult = 0;
    EXPECT_GE(pfnSheet(nullptr, DrvDocumentPropertySheets, reinterpret_cast<LPARAM>(pHeader), &dwResult), 0);
    WaitForSingleObject(hThread, kWaitMs);
    CloseHandle(hThread);
    g_supportLaunch = g_supportLaunchPlatform;
    FreeLibrary(hHost);
}

// The printing preferences of a printer whose driver (and model) name holds
// a double quote: the page shows the model, version and date, Check Setting
// lists the job's values, and the web-update program would get the name
// whole, inside its parameter, started by its full path in quotes.
TEST(SupportPage, InThePrintingPreferences)
{
    const wchar_t kHostileName[] = L"TARSEN \"VL-N700K\" -x \"C:\\evil.exe\\";
    TestPrinterSetup setup = {kHostileName, L"../../data/VLN700K.PPD", L"Support page test", nullptr, FALSE};
    TestPrinter printer;
    ASSERT_TRUE(InstallTestPrinter(&setup, &printer));

    // The job: three copies in landscape.
    std::vector<BYTE> record(JS_TOTAL_SIZE, 0);
    DocPropertyHeader header = {};
    header.cbSize = sizeof(header);
    header.hPrinter = printer.hPrinter;
    header.pszPrinterName = printer.szName;
    header.pdmOut = reinterpret_cast<DEVMODEW*>(record.data());
    header.cbOut = JS_TOTAL_SIZE;
    header.fMode = DM_COPY;
    ASSERT_EQ(1, DrvDocumentPropertySheets(nullptr, reinterpret_cast<LPARAM>(&header)));
    JobSettings* pJob = reinterpret_cast<JobSettings*>(record.data());
    pJob->dm.dmCopies = 3;
    pJob->dm.dmOrientation = DMORIENT_LANDSCAPE;

    std::vector<BYTE> out(JS_TOTAL_SIZE, 0);
    header.pdmIn = reinterpret_cast<DEVMODEW*>(record.data());
    header.pdmOut = reinterpret_cast<DEVMODEW*>(out.data());
    header.fMode = DM_PROMPT | DM_COPY;
    SupportSeen seen = {};
    RunPreferences(&header, WorkSupportPage, &seen);
    RemoveTestPrinter(&printer);

    ASSERT_TRUE(seen.bSheet);
    EXPECT_EQ(IsBuildB() ? L"XPJ-5560J" : L"VL-N700K", seen.model);
    EXPECT_EQ(IsBuildB() ? L"Version 1.73 for Windows 2000/XP" : L"Version 0.10 for Windows 2000/XP", seen.version);
    EXPECT_EQ(IsBuildB() ? L"30 Jan 2004" : L"21 Jun 2004", seen.date);
    EXPECT_NE(std::wstring::npos, seen.checkSetting.find(L"Copies\t3\r\n")) << seen.checkSetting;
    EXPECT_NE(std::wstring::npos, seen.checkSetting.find(L"Orientation\tLandscape\r\n")) << seen.checkSetting;
    EXPECT_TRUE(seen.bCheckSettingClosed);

    ASSERT_EQ(1, g_started.cCalls);
    EXPECT_EQ(L"open", g_started.verb);
    EXPECT_EQ(L"C:\\", g_started.directory);
    wchar_t szSystem[MAX_PATH];
    GetSystemDirectoryW(szSystem, MAX_PATH);
    EXPECT_EQ(L"\"" + std::wstring(szSystem) + L"\\qvwebup.exe\"", g_started.file);
    std::vector<std::wstring> args = ParsedArguments(g_started.parameters.c_str());
    ASSERT_EQ(8u, args.size()) << g_started.parameters;
    EXPECT_EQ(L"-d", args[0]);
    EXPECT_EQ(kHostileName, args[1]);
    EXPECT_EQ(L"-a", args[2]);
    EXPECT_EQ(L"-l", args[6]);
    EXPECT_EQ(L"0x409", args[7]);
}

// --- access keys -------------------------------------------------------------------

// The window that has the keyboard focus on the sheet's thread.
HWND FocusOf(HWND hSheet)
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    return GetGUIThreadInfo(GetWindowThreadProcessId(hSheet, nullptr), &info) ? info.hwndFocus : nullptr;
}

// An access key as the keyboard gives it, through the sheet's message loop:
// Alt with the letter, to the tabs, where a click on the page's tab left
// the focus.
void PressAccessKey(HWND hSheet, wchar_t chKey)
{
    HWND hTabs = reinterpret_cast<HWND>(SendMessageW(hSheet, PSM_GETTABCONTROL, 0, 0));
    PostMessageW(hTabs, WM_SYSCHAR, chKey, LPARAM(1) << 29);
    SheetSettle(hSheet);
}

struct AccessKeysSeen {
    BOOL bCheckSettingOpened;  // Alt+C opened the Check Setting dialog
    int idSiteFocus;           // build B: the control Alt+S left the focus on
};

DWORD WINAPI WorkAccessKeys(void* pv)
{
    AccessKeysSeen* pSeen = static_cast<AccessKeysSeen*>(pv);
    HWND hSheet = SheetWaitForWindow(kWaitMs);
    if (!hSheet)
        return 0;
    for (int i = 0; i < SheetPageCount(hSheet); ++i) {
        wchar_t sz[64] = {};
        SheetPageTitle(hSheet, i, sz, 64);
        if (lstrcmpW(sz, L"Support") == 0)
            SheetSelectPage(hSheet, i);
    }
    if (IsBuildB()) {
        PressAccessKey(hSheet, L's');
        pSeen->idSiteFocus = GetDlgCtrlID(FocusOf(hSheet));
    }
    PressAccessKey(hSheet, L'c');
    if (HWND hBox = SheetWaitForBox(L"Check Setting", 3000)) {
        pSeen->bCheckSettingOpened = TRUE;
        PostMessageW(hBox, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        SheetWaitGone(hBox, kWaitMs);
    }
    SheetPressCancel(hSheet);
    SheetWaitGone(hSheet, kWaitMs);
    return 0;
}

// The tool buttons' access keys press their buttons: Alt+C opens Check
// Setting, and build B's Alt+S goes to the support site, not to Web Update.
TEST(SupportPage, AccessKeysPressTheirButtons)
{
    TestPrinterSetup setup = {L"TARSEN VL-N700K", L"../../data/VLN700K.PPD", L"Support keys test", nullptr, FALSE};
    TestPrinter printer;
    ASSERT_TRUE(InstallTestPrinter(&setup, &printer));
    std::vector<BYTE> out(JS_TOTAL_SIZE, 0);
    DocPropertyHeader header = {};
    header.cbSize = sizeof(header);
    header.hPrinter = printer.hPrinter;
    header.pszPrinterName = printer.szName;
    header.pdmOut = reinterpret_cast<DEVMODEW*>(out.data());
    header.cbOut = JS_TOTAL_SIZE;
    header.fMode = DM_PROMPT | DM_COPY;
    AccessKeysSeen seen = {};
    RunPreferences(&header, WorkAccessKeys, &seen);
    RemoveTestPrinter(&printer);

    EXPECT_TRUE(seen.bCheckSettingOpened);
    if (IsBuildB()) {
        EXPECT_EQ(IDC_SUP_SITE, seen.idSiteFocus);
        EXPECT_EQ(std::wstring::npos, g_started.file.find(L"qvwebup.exe")) << g_started.file;
    }
}

}  // namespace

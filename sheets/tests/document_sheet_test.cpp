// The printing preferences as applications open them: DrvDocumentProperties
// of the driver DLL with a prompt, the sheet hosted by the property sheet
// host beside this program, worked from a second thread like a user (the
// sheet's own thread sits in its modal loop).
#include <windows.h>
#include <winspool.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/build_config.h"
#include "core/module.h"
#include "pages/about_box.h"
#include "res/dialog_ids.h"
#include "ppd/description.h"
#include "ppd/lookups.h"
#include "settings/job_settings.h"
#include "sheets/sheet_host.h"
#include "tests/support/sheet_driver.h"
#include "tests/support/test_printer.h"
#include "tools/companion_tools.h"

namespace {

typedef LONG(WINAPI* PFN_DOCPROPS)(HWND, HANDLE, PWSTR, DEVMODEW*, DEVMODEW*, DWORD);

const DWORD kWaitMs = 20000;
const wchar_t kSampleDescription[] = L"../../data/VLN700K.PPD";
const char kSampleNickName[] = "*NickName: \"TARSEN VL-N700K\"";

// Variants of the sample description: the model comes from the nickname.
struct Variant {
    const wchar_t* pszFile;  // the installed description's name; also the driver's name
    const char* pszNickName;
    BOOL bZp1200;            // Resolution options 300dpi, ZP1200 and 600dpi, in this order
};
const Variant kSample = {L"VLNT65.PPD", "TARSEN VL-N700K", FALSE};  // code 0x65, whose library is built
const Variant kBelowLimit = {L"VLNTAF.PPD", "RGT401AF", FALSE};     // prefixed nicknames carry the code: 0xAF
const Variant kAtLimit = {L"VLNTB0.PPD", "RGT401B0", FALSE};        // 0xB0 = 176
const Variant kNoLibrary = {L"VLNT61.PPD", "Mervane PJT-5510D", FALSE};  // code 0x61, no library
const Variant kShortData = {L"VLNT62.PPD", "Mervane XPJ-5260", FALSE};   // code 0x62, short geometry
const Variant kZp1200 = {L"VLNZP12.PPD", "TARSEN VL-N700K", TRUE};
const wchar_t kOwnPrintProcessor[] = L"QVXPJ PRINT";

enum Close { kPressOk, kPressCancel };

struct UserSide {
    Close close;
    BOOL bSheet;
    std::vector<std::wstring> tabs;
    // What the user does on the Basic page before closing; none when empty.
    std::function<void(HWND hSheet, HWND hBasicPage)> work;
};

DWORD WINAPI WorkSheet(void* pv)
{
    UserSide* pUser = static_cast<UserSide*>(pv);
    HWND hSheet = SheetWaitForWindow(kWaitMs);
    if (!hSheet)
        return 0;
    pUser->bSheet = TRUE;
    int cPages = SheetPageCount(hSheet);
    for (int i = 0; i < cPages; ++i) {
        wchar_t sz[64] = {};
        SheetPageTitle(hSheet, i, sz, 64);
        pUser->tabs.push_back(sz);
    }
    // Every page shown once, as a user looking through them.
    for (int i = cPages - 1; i >= 0; --i)
        SheetSelectPage(hSheet, i);
    if (pUser->work)
        pUser->work(hSheet, SheetCurrentPage(hSheet));
    if (pUser->close == kPressOk)
        SheetPressOk(hSheet);
    else
        SheetPressCancel(hSheet);
    SheetWaitGone(hSheet, kWaitMs);
    return 0;
}

// The folder beside the installed description files, where the sheet
// looks for the model libraries.
std::wstring DriverFilesFolder()
{
    wchar_t szDir[MAX_PATH];
    DWORD cb = 0;
    if (!GetPrinterDriverDirectoryW(nullptr, nullptr, 1, reinterpret_cast<BYTE*>(szDir), sizeof(szDir), &cb))
        return L"";
    return std::wstring(szDir) + L"\\3";
}

class DocumentSheet : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        wchar_t szDll[MAX_PATH];
        if (TestDriverDll(FALSE, szDll, MAX_PATH))
            s_hDriver = LoadLibraryW(szDll);
        if (s_hDriver)
            s_pfnProps = reinterpret_cast<PFN_DOCPROPS>(
                reinterpret_cast<void*>(GetProcAddress(s_hDriver, "DrvDocumentProperties")));
    }

    static void TearDownTestSuite()
    {
        if (s_hDriver)
            FreeLibrary(s_hDriver);
        s_hDriver = nullptr;
    }

    void SetUp() override
    {
        ASSERT_NE(nullptr, s_pfnProps) << "the driver DLL beside the tests does not load";
    }

    void TearDown() override
    {
        for (TestPrinter& printer : m_printers)
            RemoveTestPrinter(&printer);
    }

    // Writes the variant of the sample description into the temporary folder.
    static std::wstring WriteVariant(const Variant& variant)
    {
        wchar_t szSample[MAX_PATH], szTemp[MAX_PATH];
        if (!AbsoluteTestPath(kSampleDescription, szSample, MAX_PATH) || !GetTempPathW(MAX_PATH, szTemp))
            return L"";
        HANDLE hFile = CreateFileW(szSample, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (hFile == INVALID_HANDLE_VALUE)
            return L"";
        std::string text(GetFileSize(hFile, nullptr), '\0');
        DWORD cbRead = 0;
        ReadFile(hFile, &text[0], static_cast<DWORD>(text.size()), &cbRead, nullptr);
        CloseHandle(hFile);
        auto replace = [&text](const std::string& from, const std::string& to) {
            size_t pos = text.find(from);
            if (pos != std::string::npos)
                text.replace(pos, from.size(), to);
        };
        replace(kSampleNickName, std::string("*NickName: \"") + variant.pszNickName + "\"");
        if (variant.bZp1200) {
            replace("*Resolution 1200dpi/1200 dpi: \"<</HWResolution[1200 1200]>>setpagedevice\"\r\n", "");
            replace("*Resolution 600dpi/600 dpi:",
                    "*Resolution ZP1200/ZP 1200: \"<</HWResolution[600 600]>>setpagedevice\"\r\n"
                    "*Resolution 600dpi/600 dpi:");
        }
        std::wstring path = std::wstring(szTemp) + variant.pszFile;
        hFile = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (hFile == INVALID_HANDLE_VALUE)
            return L"";
        DWORD cbWritten = 0;
        WriteFile(hFile, text.data(), static_cast<DWORD>(text.size()), &cbWritten, nullptr);
        CloseHandle(hFile);
        return cbWritten == text.size() ? path : L"";
    }

    // A printer of the variant's model; the model libraries go beside the
    // description (the sample's, and one with a short geometry resource
    // under the code of kShortData).
    HANDLE Install(const Variant& variant)
    {
        std::wstring description = WriteVariant(variant);
        std::wstring driver(variant.pszFile);
        TestPrinterSetup setup = {driver.c_str(), description.c_str(), L"Sheet test", nullptr, FALSE};
        TestPrinter printer;
        if (!InstallTestPrinter(&setup, &printer))
            return nullptr;
        m_printers.push_back(printer);
        std::wstring folder = DriverFilesFolder();
        wchar_t szSource[MAX_PATH];
        if (TestBinFile(L"VLN7653A.DLL", szSource, MAX_PATH))
            CopyFileW(szSource, (folder + L"\\VLN7653A.DLL").c_str(), FALSE);
        if (TestBinFile(L"SHORTMDL.DLL", szSource, MAX_PATH))
            CopyFileW(szSource, (folder + L"\\VLN7623A.DLL").c_str(), FALSE);
        return printer.hPrinter;
    }

    const wchar_t* NameOf(HANDLE hPrinter)
    {
        for (TestPrinter& printer : m_printers)
            if (printer.hPrinter == hPrinter)
                return printer.szName;
        return L"";
    }

    // The working record without a prompt: what the sheet starts from.
    std::vector<BYTE> WorkingRecord(HANDLE hPrinter)
    {
        std::vector<BYTE> record(JS_TOTAL_SIZE, 0);
        LONG lResult = s_pfnProps(nullptr, hPrinter, const_cast<wchar_t*>(NameOf(hPrinter)),
                                  reinterpret_cast<DEVMODEW*>(record.data()), nullptr, DM_COPY);
        EXPECT_EQ(IDOK, lResult);
        return record;
    }

    // Opens the sheet with the record as input; the user side closes it.
    LONG RunSheet(HANDLE hPrinter, const std::vector<BYTE>* pInput, std::vector<BYTE>* pOutput, UserSide* pUser)
    {
        HANDLE hThread = CreateThread(nullptr, 0, WorkSheet, pUser, 0, nullptr);
        EXPECT_NE(nullptr, hThread);
        LONG lResult = s_pfnProps(nullptr, hPrinter, const_cast<wchar_t*>(NameOf(hPrinter)),
                                  reinterpret_cast<DEVMODEW*>(pOutput->data()),
                                  pInput ? reinterpret_cast<DEVMODEW*>(const_cast<BYTE*>(pInput->data())) : nullptr,
                                  DM_PROMPT | DM_COPY);
        if (hThread) {
            WaitForSingleObject(hThread, kWaitMs);
            CloseHandle(hThread);
        }
        return lResult;
    }

    static JobSettings* Job(std::vector<BYTE>& record) { return reinterpret_cast<JobSettings*>(record.data()); }

    static HMODULE s_hDriver;
    static PFN_DOCPROPS s_pfnProps;
    std::vector<TestPrinter> m_printers;
};

HMODULE DocumentSheet::s_hDriver = nullptr;
PFN_DOCPROPS DocumentSheet::s_pfnProps = nullptr;

TEST_F(DocumentSheet, SizeQueryNeedsNoPrinter)
{
    EXPECT_EQ(JS_TOTAL_SIZE, s_pfnProps(nullptr, nullptr, nullptr, nullptr, nullptr, 0));
    std::vector<BYTE> out(JS_TOTAL_SIZE, 0xA5);
    EXPECT_EQ(JS_TOTAL_SIZE, s_pfnProps(nullptr, nullptr, nullptr, reinterpret_cast<DEVMODEW*>(out.data()), nullptr, 0));
    EXPECT_EQ(std::vector<BYTE>(JS_TOTAL_SIZE, 0xA5), out);
    // A prompt for a printer that cannot be opened is a failure, not a cancel.
    EXPECT_EQ(-1, s_pfnProps(nullptr, nullptr, nullptr, reinterpret_cast<DEVMODEW*>(out.data()), nullptr,
                             DM_PROMPT | DM_COPY));
    EXPECT_EQ(std::vector<BYTE>(JS_TOTAL_SIZE, 0xA5), out);
}

TEST_F(DocumentSheet, OkReturnsTheRecordCancelLeavesTheOutputAlone)
{
    HANDLE hPrinter = Install(kSample);
    ASSERT_NE(nullptr, hPrinter);
    std::vector<BYTE> input = WorkingRecord(hPrinter);
    Job(input)->dm.dmCopies = 3;

    std::vector<BYTE> out(JS_TOTAL_SIZE, 0xA5);
    UserSide cancel = {kPressCancel, FALSE, {}, nullptr};
    EXPECT_EQ(IDCANCEL, RunSheet(hPrinter, &input, &out, &cancel));
    EXPECT_TRUE(cancel.bSheet);
    EXPECT_EQ(std::vector<BYTE>(JS_TOTAL_SIZE, 0xA5), out);

    UserSide ok = {kPressOk, FALSE, {}, nullptr};
    EXPECT_EQ(IDOK, RunSheet(hPrinter, &input, &out, &ok));
    const JobSettings* pOut = Job(out);
    EXPECT_EQ(220, pOut->dm.dmSize);
    EXPECT_EQ(JS_TOTAL_SIZE - 220, pOut->dm.dmDriverExtra);
    EXPECT_EQ(g_build.wDriverVersion, pOut->dm.dmDriverVersion);
    EXPECT_EQ(3, pOut->dm.dmCopies);
    // The paper's size is filled in for the chosen paper (Letter or A4).
    EXPECT_TRUE((pOut->dm.dmPaperWidth == 2159 && pOut->dm.dmPaperLength == 2794) ||
                (pOut->dm.dmPaperWidth == 2100 && pOut->dm.dmPaperLength == 2970))
        << pOut->dm.dmPaperWidth << " x " << pOut->dm.dmPaperLength;
}

// Pages by model code: the Support page only below 176. Model libraries
// missing or with a geometry resource too short for its record change
// nothing the caller sees.
TEST_F(DocumentSheet, PagesAndModelLibraries)
{
    const std::vector<std::wstring> kThree = {L"Basic", L"Advanced", L"Support"};
    const std::vector<std::wstring> kTwo = {L"Basic", L"Advanced"};
    struct Case {
        const Variant* pVariant;
        std::vector<std::wstring> tabs;
    } const cases[] = {
        {&kSample, kThree}, {&kBelowLimit, kThree}, {&kAtLimit, kTwo}, {&kNoLibrary, kThree}, {&kShortData, kThree},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pVariant->pszNickName);
        HANDLE hPrinter = Install(*c.pVariant);
        ASSERT_NE(nullptr, hPrinter);
        std::vector<BYTE> out(JS_TOTAL_SIZE, 0);
        UserSide user = {kPressOk, FALSE, {}, nullptr};
        EXPECT_EQ(IDOK, RunSheet(hPrinter, nullptr, &out, &user));
        EXPECT_EQ(c.tabs, user.tabs);
        EXPECT_EQ(220, Job(out)->dm.dmSize);
    }
}

// Several pages per sheet keep their scale only where the family's print
// processor does the N-up.
TEST_F(DocumentSheet, NupScaleFollowsThePrintProcessor)
{
    AddPrintProcessorW(nullptr, nullptr, const_cast<wchar_t*>(L"QVXPP1.DLL"), const_cast<wchar_t*>(kOwnPrintProcessor));
    struct Case {
        BOOL bOwnProcessor;
        short sExpectedScale;
    } const cases[] = {{FALSE, 100}, {TRUE, 80}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bOwnProcessor ? "own print processor" : "winprint");
        HANDLE hPrinter = Install(kSample);
        ASSERT_NE(nullptr, hPrinter);
        if (c.bOwnProcessor) {
            DWORD cb = 0;
            GetPrinterW(hPrinter, 2, nullptr, 0, &cb);
            std::vector<BYTE> info(cb);
            ASSERT_TRUE(GetPrinterW(hPrinter, 2, info.data(), cb, &cb));
            PRINTER_INFO_2W* pInfo = reinterpret_cast<PRINTER_INFO_2W*>(info.data());
            pInfo->pPrintProcessor = const_cast<wchar_t*>(kOwnPrintProcessor);
            pInfo->pPortName = const_cast<wchar_t*>(L"LPT1:");
            ASSERT_TRUE(SetPrinterW(hPrinter, 2, info.data(), 0));
        }
        std::vector<BYTE> input = WorkingRecord(hPrinter);
        Job(input)->priv.sMultiplePage = 2;
        Job(input)->dm.dmScale = 80;
        Job(input)->dm.dmFields |= DM_SCALE;
        std::vector<BYTE> out(JS_TOTAL_SIZE, 0);
        UserSide user = {kPressOk, FALSE, {}, nullptr};
        ASSERT_EQ(IDOK, RunSheet(hPrinter, &input, &out, &user));
        EXPECT_EQ(2, Job(out)->priv.sMultiplePage);
        EXPECT_EQ(c.sExpectedScale, Job(out)->dm.dmScale);
    }
}

// Duplex types 4 and 5 bind by the printed sheet's lie: the record returned
// carries the platform's duplex member of the sheet's lie at OK, whichever
// page changed the lie (the Advanced page was built before the change).
TEST_F(DocumentSheet, DuplexNoReverseFollowsTheLieAtOk)
{
    HANDLE hPrinter = Install(kSample);
    ASSERT_NE(nullptr, hPrinter);
    struct Case {
        const char* pszName;
        int16_t sOrientation;
        int idClick;  // on the Basic page
        int16_t sExpected;
    } const cases[] = {
        {"portrait turned landscape", DMORIENT_PORTRAIT, IDC_BASIC_LANDSCAPE, DMDUP_HORIZONTAL},
        {"landscape back to portrait by Default", DMORIENT_LANDSCAPE, IDC_PAGE_DEFAULT, DMDUP_VERTICAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        std::vector<BYTE> input = WorkingRecord(hPrinter);
        JobSettings* pIn = Job(input);
        pIn->dm.dmOrientation = c.sOrientation;
        pIn->dm.dmDuplex = c.sOrientation == DMORIENT_LANDSCAPE ? DMDUP_HORIZONTAL : DMDUP_VERTICAL;
        pIn->dm.dmFields |= DM_DUPLEX | DM_ORIENTATION;
        pIn->priv.wDuplexFlags = DUPLEX_ON | DUPLEX_UNIT | 4;
        std::vector<BYTE> out(JS_TOTAL_SIZE, 0);
        const int idClick = c.idClick;
        UserSide user = {kPressOk, FALSE, {}, [idClick](HWND, HWND hPage) {
                             ASSERT_TRUE(SheetClickButton(GetDlgItem(hPage, idClick)));
                             SheetSettle(hPage);
                         }};
        ASSERT_EQ(IDOK, RunSheet(hPrinter, &input, &out, &user));
        EXPECT_EQ(4, Job(out)->priv.wDuplexFlags & DUPLEX_BINDING_MASK);
        EXPECT_EQ(c.sExpected, Job(out)->dm.dmDuplex);
    }
}

// The command lines the stand-in monitor logged (it writes each with its
// folder on the next line), after waiting up to dwWaitMs for more.
std::vector<std::wstring> MonitorStarts(const std::wstring& path, DWORD dwWaitMs, size_t cWanted)
{
    for (DWORD dw = 0;; dw += 50) {
        std::vector<std::wstring> lines = StandInCommandLines(path);
        if (lines.size() > cWanted || dw >= dwWaitMs)
            return lines;
        Sleep(50);
    }
}

// The quick-setup monitor is started, and its exchange file brought up to
// date, only for a sheet a person confirmed, and once for one OK however
// many pages were applied; never by a call without a window, which the
// spooler makes from its own process.
TEST_F(DocumentSheet, QuickSetupMonitorOnlyForAConfirmedSheet)
{
    HANDLE hPrinter = Install(kSample);
    ASSERT_NE(nullptr, hPrinter);
    std::vector<BYTE> input = WorkingRecord(hPrinter);
    Job(input)->priv.bQuickPrintSetup = 1;

    // No tools' key and a monitor without a version: the exchange file by
    // bare name in the Windows directory.
    RegDeleteKeyW(HKEY_CURRENT_USER, PlatW(g_build.szVendorKey));
    wchar_t szDir[MAX_PATH], szTemp[MAX_PATH], szFake[MAX_PATH];
    ASSERT_TRUE(ToolDriverDirectory(szDir, MAX_PATH));
    ASSERT_TRUE(TestBinFile(L"fake_companion.exe", szFake, MAX_PATH));
    const std::wstring monitor = std::wstring(szDir) + L"\\" + QUICK_MONITOR_EXE;
    ASSERT_TRUE(CopyFileW(szFake, monitor.c_str(), FALSE));
    GetWindowsDirectoryW(szDir, MAX_PATH);
    const std::wstring exchange = std::wstring(szDir) + L"\\" + QUICK_SETUP_INI;
    GetTempPathW(MAX_PATH, szTemp);
    const std::wstring log = std::wstring(szTemp) + L"sheet-quick-monitor.log";
    DeleteFileW(log.c_str());
    DeleteFileW(exchange.c_str());
    SetEnvironmentVariableW(L"FAKE_COMPANION_LOG", log.c_str());
    const wchar_t* pszName = NameOf(hPrinter);
    WritePrivateProfileStringW(L"QVQIKMON", L"Printer", L"Another printer", exchange.c_str());
    WritePrivateProfileStringW(pszName, L"Set", L"10,11,12,1,2", exchange.c_str());
    WritePrivateProfileStringW(pszName, L"Bits", L"0x703", exchange.c_str());
    auto served = [&exchange]() {
        wchar_t sz[256] = L"";
        GetPrivateProfileStringW(L"QVQIKMON", L"Printer", L"", sz, 256, exchange.c_str());
        return std::wstring(sz);
    };

    std::vector<BYTE> out(JS_TOTAL_SIZE, 0);
    EXPECT_EQ(IDOK, s_pfnProps(nullptr, hPrinter, const_cast<wchar_t*>(pszName), reinterpret_cast<DEVMODEW*>(out.data()),
                               reinterpret_cast<DEVMODEW*>(input.data()), DM_COPY));
    EXPECT_EQ(0u, MonitorStarts(log, 500, 0).size()) << "started without a window";
    EXPECT_EQ(L"Another printer", served()) << "the exchange file was rewritten without a window";

    UserSide cancel = {kPressCancel, FALSE, {}, nullptr};
    EXPECT_EQ(IDCANCEL, RunSheet(hPrinter, &input, &out, &cancel));
    EXPECT_EQ(0u, MonitorStarts(log, 500, 0).size()) << "started by a cancelled sheet";

    // Every page is shown, so every page reports at OK.
    UserSide ok = {kPressOk, FALSE, {}, nullptr};
    EXPECT_EQ(IDOK, RunSheet(hPrinter, &input, &out, &ok));
    EXPECT_EQ(1u, MonitorStarts(log, 2000, 1).size()) << "one OK, one start";
    EXPECT_EQ(pszName, served());

    SetEnvironmentVariableW(L"FAKE_COMPANION_LOG", nullptr);
    DeleteFileW(monitor.c_str());
    DeleteFileW(exchange.c_str());
    DeleteFileW(log.c_str());
    RegDeleteKeyW(HKEY_CURRENT_USER, PlatW(g_build.szVendorKey));
}

// The resolution selection counts only the options whose keyword is a
// number: 600 dpi after 300dpi and ZP1200 is selection 1.
TEST_F(DocumentSheet, ResolutionSelectionCountsNumericOptions)
{
    HANDLE hPrinter = Install(kZp1200);
    ASSERT_NE(nullptr, hPrinter);
    std::vector<BYTE> input = WorkingRecord(hPrinter);
    Job(input)->dm.dmPrintQuality = 600;
    Job(input)->dm.dmFields |= DM_PRINTQUALITY;
    std::vector<BYTE> out(JS_TOTAL_SIZE, 0);
    UserSide user = {kPressOk, FALSE, {}, nullptr};
    ASSERT_EQ(IDOK, RunSheet(hPrinter, &input, &out, &user));
    EXPECT_EQ(600, Job(out)->dm.dmPrintQuality);

    // The installed copy: its cache file goes beside it, not into the sources.
    std::wstring installed = DriverFilesFolder() + L"\\" + kZp1200.pszFile;
    PrinterDescription* pDesc = LoadDescription(U16(installed.c_str()));
    ASSERT_NE(nullptr, pDesc);
    const UiFeature* pResolution = PredefinedFeature(pDesc, PREDEF_RESOLUTION);
    int iPos = 0;
    while (FeatureAt(pDesc, iPos) && FeatureAt(pDesc, iPos) != pResolution)
        ++iPos;
    ASSERT_NE(nullptr, FeatureAt(pDesc, iPos));
    EXPECT_EQ(1, Job(out)->priv.bFeatureSel[iPos]);
    FreeDescription(pDesc);
}

// The Basic page's paper list: chooses the user-defined entry (posted: the
// page opens the "User Defined Size" dialog from the selection change) and
// returns the dialog.
HWND ChooseUserDefinedPaper(HWND hPage)
{
    const int iUser = SheetUserPaperEntry(hPage);
    EXPECT_GE(iUser, 0) << "no user-defined paper entry";
    if (iUser < 0 || !SheetPostListEntry(GetDlgItem(hPage, IDC_BASIC_PAPER), iUser))
        return nullptr;
    return SheetWaitForBox(L"User Defined Size", kWaitMs);
}

// Opens the dialog from the paper list and lets work act on it; a dialog
// still open afterwards (a failed step) is cancelled so the sheet can close.
void WorkUserSizeDialog(HWND hPage, const std::function<void(HWND hDlg)>& work)
{
    HWND hDlg = ChooseUserDefinedPaper(hPage);
    ASSERT_NE(nullptr, hDlg);
    work(hDlg);
    if (IsWindow(hDlg))
        SheetAnswerBox(hDlg, IDCANCEL, kWaitMs);
    SheetSettle(hPage);
}

std::wstring CstPaperValue(HANDLE hPrinter)
{
    return PrinterDataText(hPrinter, L"CstPaper", L"(none)");
}

// A size defined and named in the dialog, kept with OK, travels in the
// returned record; the paper lists of the device capabilities report it for
// the user-defined entry when asked with that record. Deleting the name
// later empties the printer's list and the record's name.
TEST_F(DocumentSheet, UserDefinedSizeReachesTheRecordAndThePaperLists)
{
    typedef DWORD(WINAPI * PFN_CAPS)(HANDLE, PWSTR, WORD, void*, DEVMODEW*);
    PFN_CAPS pfnCaps = reinterpret_cast<PFN_CAPS>(
        reinterpret_cast<void*>(GetProcAddress(s_hDriver, "DrvDeviceCapabilities")));
    ASSERT_NE(nullptr, pfnCaps);
    HANDLE hPrinter = Install(kSample);
    ASSERT_NE(nullptr, hPrinter);
    ASSERT_EQ(ERROR_SUCCESS, SetPrinterDataW(hPrinter, const_cast<wchar_t*>(L"CstPaper"), REG_SZ,
                                             reinterpret_cast<BYTE*>(const_cast<wchar_t*>(L"")), sizeof(wchar_t)));
    std::vector<BYTE> input = WorkingRecord(hPrinter);
    Job(input)->dm.dmPaperSize = DMPAPER_LETTER;
    Job(input)->priv.wCustomUnit = CUSTOM_UNIT_MM;

    std::vector<BYTE> out(JS_TOTAL_SIZE, 0);
    UserSide define = {kPressOk, FALSE, {}, [](HWND, HWND hPage) {
                           WorkUserSizeDialog(hPage, [](HWND hDlg) {
                               HWND hName = GetWindow(GetDlgItem(hDlg, IDC_USZ_NAME), GW_CHILD);
                               ASSERT_TRUE(SheetTypeText(hName, L"Card"));
                               ASSERT_TRUE(SheetTypeText(GetDlgItem(hDlg, IDC_USZ_WIDTH), L"100"));
                               ASSERT_TRUE(SheetTypeText(GetDlgItem(hDlg, IDC_USZ_HEIGHT), L"150"));
                               ASSERT_TRUE(SheetClickButton(GetDlgItem(hDlg, IDC_USZ_SAVE)));
                               SheetAnswerBox(hDlg, IDOK, kWaitMs);
                           });
                       }};
    ASSERT_EQ(IDOK, RunSheet(hPrinter, &input, &out, &define));
    EXPECT_EQ(L"Card,0,1000,1500;", CstPaperValue(hPrinter));
    JobSettings* pOut = Job(out);
    EXPECT_EQ(DMPAPER_USER, pOut->dm.dmPaperSize);
    EXPECT_EQ(1000, pOut->priv.wCustomWidth);
    EXPECT_EQ(1500, pOut->priv.wCustomLength);
    EXPECT_EQ(std::u16string(u"Card"), std::u16string(pOut->priv.szCustomName));
    // The form name is the user-defined size's, as the record read without
    // a sheet names it, not the paper the sheet opened with.
    std::vector<BYTE> windowless = WorkingRecord(hPrinter);
    Job(windowless)->dm.dmPaperSize = DMPAPER_USER;
    std::vector<BYTE> named(JS_TOTAL_SIZE, 0);
    ASSERT_EQ(IDOK, s_pfnProps(nullptr, hPrinter, const_cast<wchar_t*>(NameOf(hPrinter)),
                               reinterpret_cast<DEVMODEW*>(named.data()), reinterpret_cast<DEVMODEW*>(windowless.data()),
                               DM_COPY));
    EXPECT_NE(std::u16string(u"Letter"), std::u16string(Job(named)->dm.dmFormName));
    EXPECT_EQ(std::u16string(Job(named)->dm.dmFormName), std::u16string(pOut->dm.dmFormName));

    DEVMODEW* pRecord = reinterpret_cast<DEVMODEW*>(out.data());
    DWORD cPapers = pfnCaps(hPrinter, nullptr, DC_PAPERS, nullptr, pRecord);
    ASSERT_GT(cPapers, 0u);
    ASSERT_LT(cPapers, 100u);
    std::vector<WORD> codes(cPapers);
    std::vector<POINT> sizes(cPapers);
    ASSERT_EQ(cPapers, pfnCaps(hPrinter, nullptr, DC_PAPERS, codes.data(), pRecord));
    ASSERT_EQ(cPapers, pfnCaps(hPrinter, nullptr, DC_PAPERSIZE, sizes.data(), pRecord));
    size_t iUser = 0;
    while (iUser < codes.size() && codes[iUser] != DMPAPER_USER)
        ++iUser;
    ASSERT_LT(iUser, codes.size()) << "the paper list has no user-defined entry";
    EXPECT_EQ(1000, sizes[iUser].x);
    EXPECT_EQ(1500, sizes[iUser].y);
    // Without the record the entry reports the defaults' size, not this one.
    ASSERT_EQ(cPapers, pfnCaps(hPrinter, nullptr, DC_PAPERSIZE, sizes.data(), nullptr));
    EXPECT_FALSE(sizes[iUser].x == 1000 && sizes[iUser].y == 1500);

    // Chosen again from another paper: the dialog opens on the saved name;
    // deleted and confirmed, the printer's list is empty and the job keeps
    // its size without a name.
    std::vector<BYTE> again = out;
    Job(again)->dm.dmPaperSize = DMPAPER_LETTER;
    UserSide remove = {kPressOk, FALSE, {}, [](HWND, HWND hPage) {
                           WorkUserSizeDialog(hPage, [](HWND hDlg) {
                               wchar_t szName[32] = L"";
                               GetDlgItemTextW(hDlg, IDC_USZ_NAME, szName, 32);
                               EXPECT_STREQ(L"Card", szName);
                               ASSERT_TRUE(SheetClickButton(GetDlgItem(hDlg, IDC_USZ_DELETE)));
                               SheetSettle(hDlg);
                               SheetAnswerBox(hDlg, IDOK, kWaitMs);
                           });
                       }};
    ASSERT_EQ(IDOK, RunSheet(hPrinter, &again, &out, &remove));
    EXPECT_EQ(L"", CstPaperValue(hPrinter));
    EXPECT_EQ(DMPAPER_USER, Job(out)->dm.dmPaperSize);
    EXPECT_EQ(std::u16string(), std::u16string(Job(out)->priv.szCustomName));
    EXPECT_EQ(1000, Job(out)->priv.wCustomWidth);
}

TEST(ModelLibraryPath, FolderOfTheDescription)
{
    wchar_t sz[MAX_PATH];
    ASSERT_TRUE(ModelLibraryPath(L"C:\\drivers\\3\\VLN700K.PPD", 0x65, sz, MAX_PATH));
    wchar_t szExpected[MAX_PATH];
    char szName[32];
    wsprintfA(szName, g_build.szModelLibraryPattern, 0x65);
    wsprintfW(szExpected, L"C:\\drivers\\3\\%hs", szName);
    EXPECT_STREQ(szExpected, sz);
    // No folder to look in: never a bare name for the loader's search.
    EXPECT_FALSE(ModelLibraryPath(L"VLN700K.PPD", 0x65, sz, MAX_PATH));
    EXPECT_FALSE(ModelLibraryPath(L"\\VLN700K.PPD", 0x65, sz, MAX_PATH));
    EXPECT_FALSE(ModelLibraryPath(L"C:\\drivers\\3\\VLN700K.PPD", 0x65, sz, 12));
}

// The version and date lines of the About box and the Support page: the
// driver version's bytes as major and minor, the month named from the
// resource library's strings, or "/" where the string is missing.
TEST(AboutBox, VersionAndDateLines)
{
    HMODULE hStrings = LoadLibraryExW(TestBinPath(PlatW(g_build.szResourceLibrary)).c_str(), nullptr,
                                      LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(nullptr, hStrings);
    std::vector<BYTE> block(sizeof(PrinterContext), 0);
    PrinterContext* pContext = reinterpret_cast<PrinterContext*>(block.data());
    pContext->hResModule = hStrings;
    wchar_t szLine[128];
    struct Case {
        WORD wDriverVersion;
        const wchar_t* pszExpected;
    } const versions[] = {{10, L"Version 0.10 for Windows 2000/XP"}, {0x149, L"Version 1.73 for Windows 2000/XP"}};
    for (const Case& c : versions) {
        pContext->jobSettings.dm.dmDriverVersion = c.wDriverVersion;
        FormatVersionLine(pContext, szLine, 128);
        EXPECT_STREQ(c.pszExpected, szLine);
    }

    HMODULE hSaved = g_hResModule;
    g_hResModule = hStrings;
    FormatDateLine(szLine, 128);
    EXPECT_STREQ(IsBuildB() ? L"30 Jan 2004" : L"21 Jun 2004", szLine);
    // A module without the month names.
    g_hResModule = GetModuleHandleW(nullptr);
    FormatDateLine(szLine, 128);
    EXPECT_STREQ(IsBuildB() ? L"01 / 30 / 2004" : L"06 / 21 / 2004", szLine);
    g_hResModule = hSaved;
    FreeLibrary(hStrings);
}

}  // namespace

// The watermark store as the driver DLL's entry points use it: a job of a
// printer of the family's print processor carries the definition the store
// names for that printer (the context opening's refresh), and setting a
// printer up again forgets its "Current" when the store holds nothing.
#include <windows.h>
#include <winspool.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dialogs/tests/bmp_builder.h"
#include "res/dialog_ids.h"
#include "settings/job_settings.h"
#include "tests/support/sheet_driver.h"
#include "tests/support/test_printer.h"

namespace {

// Signature under which the driver's DrvDocumentProperties export is called directly, bypassing
// the spooler: owner window, printer handle, printer name, output record, input record and mode
// flags.
typedef LONG(WINAPI* PFN_DOCPROPS)(HWND, HANDLE, PWSTR, DEVMODEW*, DEVMODEW*, DWORD);
// Signature of the driver's DrvPrinterEvent export: printer name, event code, flags and an event
// parameter.
typedef BOOL(WINAPI* PFN_EVENT)(LPWSTR, INT, DWORD, LPARAM);

// Relative path, so it resolves against the test process's current directory.
const wchar_t kDescriptionFile[] = L"../../data/VLN700K.PPD";
const wchar_t kModelName[] = L"TARSEN VL-N700K";
// Registered as a print processor in SetUp and then assigned to the test printer, so jobs go
// through the processor that prints watermarks.
const wchar_t kOwnProcessor[] = L"QVXPJ PRINT";
// Event code handed to DrvPrinterEvent to set the printer up again.
const int kPrinterEventInitialize = 3;

// The store lives in the Windows directory, so it is one file for every printer. The fixture
// deletes it in SetUp and TearDown so each test starts with no store.
std::wstring StorePath()
{
    wchar_t sz[MAX_PATH];
    GetWindowsDirectoryW(sz, MAX_PATH);
    return std::wstring(sz) + L"\\QVWMARK.INI";
}

// A missing file, section or key all come back as an empty string because the default is empty, so
// the test compares with L"" to mean absent.
std::wstring Ini(const std::wstring& section, const wchar_t* pszKey)
{
    wchar_t sz[256] = L"";
    GetPrivateProfileStringW(section.c_str(), pszKey, L"", sz, 256, StorePath().c_str());
    return sz;
}

// Loads the driver DLL into the test process, installs a printer that uses the family's print
// processor, and removes the store before and after each test.
class WatermarkJobTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        wchar_t szDll[MAX_PATH];
        ASSERT_TRUE(TestDriverDll(FALSE, szDll, MAX_PATH));
        m_hDriver = LoadLibraryW(szDll);
        ASSERT_NE(nullptr, m_hDriver);
        // The cast goes through void* because GetProcAddress returns a generic FARPROC, and a
        // direct cast between function pointer types draws compiler warnings.
        m_pfnProps = reinterpret_cast<PFN_DOCPROPS>(
            reinterpret_cast<void*>(GetProcAddress(m_hDriver, "DrvDocumentProperties")));
        m_pfnEvent =
            reinterpret_cast<PFN_EVENT>(reinterpret_cast<void*>(GetProcAddress(m_hDriver, "DrvPrinterEvent")));
        // Both exports are required; an ASSERT failing in SetUp stops the test before its body
        // runs.
        ASSERT_TRUE(m_pfnProps && m_pfnEvent);
        // A printer whose jobs go through the family's print processor to a
        // port (watermarks are printed by that processor).
        TestPrinterSetup setup = {kModelName, kDescriptionFile, L"Watermark job printer", L"LPT1:", FALSE};
        ASSERT_TRUE(InstallTestPrinter(&setup, &m_printer));
        // The return value is not checked, so a processor that is already registered does not stop
        // SetUp. Only the assignment below is asserted.
        AddPrintProcessorW(nullptr, nullptr, const_cast<wchar_t*>(L"QVXPP1.DLL"),
                           const_cast<wchar_t*>(kOwnProcessor));
        DWORD cb = 0;
        // Two-call pattern: the first call with no buffer only reports the size in cb, and the
        // second fills the buffer. The strings in PRINTER_INFO_2W point into that same buffer, so
        // it must stay alive until SetPrinterW.
        GetPrinterW(m_printer.hPrinter, 2, nullptr, 0, &cb);
        std::vector<BYTE> info(cb);
        ASSERT_TRUE(GetPrinterW(m_printer.hPrinter, 2, info.data(), cb, &cb));
        PRINTER_INFO_2W* pInfo = reinterpret_cast<PRINTER_INFO_2W*>(info.data());
        pInfo->pPrintProcessor = const_cast<wchar_t*>(kOwnProcessor);
        // A null descriptor makes level 2 of SetPrinterW leave the printer's security as it is.
        pInfo->pSecurityDescriptor = nullptr;
        ASSERT_TRUE(SetPrinterW(m_printer.hPrinter, 2, info.data(), 0));
        // The store is deleted after the printer is set up, so the test body starts with no store
        // file.
        DeleteFileW(StorePath().c_str());
    }
    void TearDown() override
    {
        RemoveTestPrinter(&m_printer);
        if (m_hDriver)
            FreeLibrary(m_hDriver);
        // Deleted again so one test's store never reaches the next test.
        DeleteFileW(StorePath().c_str());
    }

    // Makes the printer's stored default print a watermark.
    void StoreDefaultWithWatermark(const char* pszText)
    {
        // Starts from the record the driver itself produces, so the private part has a layout the
        // driver accepts. Only the watermark switch and text are changed, and the record is then
        // stored as the printer's default through level 2.
        std::vector<BYTE> record = Record();
        // Record() returns an empty vector when the size query fails, so this check keeps the cast
        // below inside the buffer.
        ASSERT_GE(record.size(), sizeof(JobSettings));
        WatermarkRecord& wm = reinterpret_cast<JobSettings*>(record.data())->priv.renderBlock.watermark;
        wm.lWatermarkFlags = WM_ON;
        std::strcpy(wm.szWatermarkText, pszText);
        DWORD cbInfo = 0;
        GetPrinterW(m_printer.hPrinter, 2, nullptr, 0, &cbInfo);
        std::vector<BYTE> info(cbInfo);
        ASSERT_TRUE(GetPrinterW(m_printer.hPrinter, 2, info.data(), cbInfo, &cbInfo));
        PRINTER_INFO_2W* pInfo = reinterpret_cast<PRINTER_INFO_2W*>(info.data());
        // The printer's default record is pointed at the local buffer, which stays alive until
        // SetPrinterW returns.
        pInfo->pDevMode = reinterpret_cast<DEVMODEW*>(record.data());
        pInfo->pSecurityDescriptor = nullptr;
        ASSERT_TRUE(SetPrinterW(m_printer.hPrinter, 2, info.data(), 0));
    }

    // The driver's record for the printer as DM_COPY gives it.
    std::vector<BYTE> Record()
    {
        // With mode 0 and no buffers the driver returns the size of its whole record, the public
        // part plus the private part. A negative result means failure.
        LONG cb = m_pfnProps(nullptr, m_printer.hPrinter, m_printer.szName, nullptr, nullptr, 0);
        // A failed size query becomes an empty vector rather than a huge allocation from a
        // negative count.
        std::vector<BYTE> record(cb > 0 ? size_t(cb) : 0);
        if (cb >= LONG(sizeof(JobSettings))) {
            // DM_COPY with no input record makes the driver write the printer's current record. In
            // the job test, this is where the driver's context is opened and the store's
            // definition is applied.
            EXPECT_EQ(IDOK, m_pfnProps(nullptr, m_printer.hPrinter, m_printer.szName,
                                       reinterpret_cast<DEVMODEW*>(record.data()), nullptr, DM_COPY));
        }
        return record;
    }

    // Loaded library; TearDown frees it only when SetUp got this far.
    HMODULE m_hDriver = nullptr;
    PFN_DOCPROPS m_pfnProps = nullptr;
    PFN_EVENT m_pfnEvent = nullptr;
    TestPrinter m_printer = {};
};

}  // namespace

TEST_F(WatermarkJobTest, JobCarriesTheStoresDefinitionAndSetUpForgetsAStaleCurrent)
{
    // The printer's stored default prints a watermark whose text is stale.
    StoreDefaultWithWatermark("stale");
    // The store's per-printer section is keyed by the printer's name here.
    const std::wstring section = m_printer.szName;
    // The list section numbers the titles from 0. Current=1 then selects "Secret", whose values
    // sit in the section of that title.
    WritePrivateProfileStringW(L":qvwatermark:", L"0", L"DRAFT", StorePath().c_str());
    WritePrivateProfileStringW(L":qvwatermark:", L"1", L"Secret", StorePath().c_str());
    WritePrivateProfileStringW(section.c_str(), L"Current", L"1", StorePath().c_str());
    WritePrivateProfileStringW(L"Secret", L"Strings", L"SECRET", StorePath().c_str());
    WritePrivateProfileStringW(L"Secret", L"Size", L"90", StorePath().c_str());

    // Asking for the record goes through the driver's refresh. The stale text must give way to the
    // definition's Strings, and its Size of 90 becomes the font height, while the switch stays on
    // as stored in the default.
    std::vector<BYTE> job = Record();
    ASSERT_GE(job.size(), sizeof(JobSettings));
    const WatermarkRecord& got = reinterpret_cast<const JobSettings*>(job.data())->priv.renderBlock.watermark;
    EXPECT_EQ(WM_ON, got.lWatermarkFlags);
    EXPECT_STREQ("SECRET", got.szWatermarkText);
    EXPECT_EQ(90, got.watermarkFont.lfHeight);

    // Set up again with definitions stored: "Current" stays.
    EXPECT_TRUE(m_pfnEvent(m_printer.szName, kPrinterEventInitialize, 0, 0));
    EXPECT_EQ(L"1", Ini(section, L"Current"));
    // With none stored, it goes.
    WritePrivateProfileStringW(L":qvwatermark:", nullptr, nullptr, StorePath().c_str());
    EXPECT_TRUE(m_pfnEvent(m_printer.szName, kPrinterEventInitialize, 0, 0));
    EXPECT_EQ(L"", Ini(section, L"Current"));
}

namespace {

// Long wait because the sheet opens through the driver's full DrvDocumentProperties path.
const DWORD kWaitMs = 20000;
// Every pixel of the bitmap written by the test has this grey, so exact matches in the preview
// show that the bitmap was drawn.
const BYTE kStampGrey = 0x20;

// Results of the user's thread. It writes them, and the test reads them only after
// WaitForSingleObject has joined that thread.
struct SheetUser {
    BOOL bSheet;
    BOOL bPanel;
    std::wstring selected;  // the panel's chosen definition
    int cStampPixels;       // pixels of the stamp's grey in the preview
};

// Reads the control's client area one GetPixel call at a time and counts exact matches; a count of
// 0 means none of that colour was drawn.
int CountGrey(HWND hControl, BYTE bGrey)
{
    RECT rc;
    GetClientRect(hControl, &rc);
    HDC hdc = GetDC(hControl);
    int c = 0;
    for (int y = 0; y < rc.bottom; ++y)
        for (int x = 0; x < rc.right; ++x)
            if (GetPixel(hdc, x, y) == RGB(bGrey, bGrey, bGrey))
                ++c;
    ReleaseDC(hControl, hdc);
    return c;
}

DWORD WINAPI WorkWatermarkPanel(void* pv)
{
    SheetUser* pUser = static_cast<SheetUser*>(pv);
    // If no sheet appears, bSheet stays FALSE and the test's first assertion reports it.
    HWND hSheet = SheetWaitForWindow(kWaitMs);
    if (!hSheet)
        return 0;
    pUser->bSheet = TRUE;
    // Page 1 is taken as the Advanced page, where the panel buttons sit.
    SheetSelectPage(hSheet, 1);
    HWND hPage = SheetCurrentPage(hSheet);
    // Scans every panel button in the id range and clicks each visible one whose caption contains
    // "Watermark"; bPanel keeps the result of the last such click.
    for (int id = IDC_ADV_PANEL_BUTTON_FIRST; id <= IDC_ADV_PANEL_BUTTON_LAST; ++id) {
        wchar_t sz[64] = {};
        HWND hButton = GetDlgItem(hPage, id);
        if (IsWindowVisible(hButton) && GetWindowTextW(hButton, sz, 64) && wcsstr(sz, L"Watermark"))
            pUser->bPanel = SheetClickButton(hButton);
    }
    // Gives the panel time to fill its list and paint its preview before they are read.
    Sleep(300);
    HWND hList = GetDlgItem(hPage, IDC_WMP_LIST);
    wchar_t szTitle[64] = L"";
    // LB_GETCURSEL returns LB_ERR (-1) when nothing is selected, and the title is then left empty.
    LRESULT lSel = SendMessageW(hList, LB_GETCURSEL, 0, 0);
    if (lSel >= 0)
        SendMessageW(hList, LB_GETTEXT, lSel, reinterpret_cast<LPARAM>(szTitle));
    pUser->selected = szTitle;
    pUser->cStampPixels = CountGrey(GetDlgItem(hPage, IDC_WMP_PREVIEW), kStampGrey);
    // Printed over the page, from the second page on.
    SheetClickButton(GetDlgItem(hPage, IDC_WMP_BACKGROUND));
    SheetChooseListEntry(GetDlgItem(hPage, IDC_WMP_PAGES), 2);
    // OK makes the modal DrvDocumentProperties call on the test thread return IDOK and write its
    // output record.
    SheetPressOk(hSheet);
    SheetWaitGone(hSheet, kWaitMs);
    return 0;
}

}  // namespace

TEST_F(WatermarkJobTest, PreferencesShowTheStoredBitmapAndReturnThePanelsChoices)
{
    wchar_t szTemp[MAX_PATH];
    GetTempPathW(MAX_PATH, szTemp);
    const std::wstring bitmap = std::wstring(szTemp) + L"wmsheet.bmp";
    // 64 by 32 pixels at 24 bits: each row is 64*3 = 192 bytes, already a multiple of 4, so 32
    // rows need exactly 6144 bytes of the grey with no row padding.
    const std::vector<BYTE> bytes = MakeBmp(64, 32, 24, 0, 0, std::vector<BYTE>(32 * 64 * 3, kStampGrey));
    HANDLE hFile = CreateFileW(bitmap.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, hFile);
    DWORD cb = 0;
    WriteFile(hFile, bytes.data(), DWORD(bytes.size()), &cb, nullptr);
    CloseHandle(hFile);
    // A single stored definition that is a bitmap: it names a file and a Scale of 400, and has no
    // Strings.
    WritePrivateProfileStringW(L":qvwatermark:", L"0", L"Stamp", StorePath().c_str());
    WritePrivateProfileStringW(L"Stamp", L"File", bitmap.c_str(), StorePath().c_str());
    WritePrivateProfileStringW(L"Stamp", L"Scale", L"400", StorePath().c_str());
    // The switch is on but the text is empty, so only the stored bitmap can give the preview its
    // grey.
    StoreDefaultWithWatermark("");

    // The output buffer has the same size as the input, because the driver writes a whole record
    // into it.
    std::vector<BYTE> in = Record(), out(in.size());
    ASSERT_GE(in.size(), sizeof(JobSettings));
    SheetUser user = {};
    // The worker plays the user. DM_PROMPT runs the property sheet modally on this thread, so the
    // call below returns only once the sheet is closed.
    HANDLE hThread = CreateThread(nullptr, 0, WorkWatermarkPanel, &user, 0, nullptr);
    ASSERT_NE(nullptr, hThread);
    const LONG lResult = m_pfnProps(nullptr, m_printer.hPrinter, m_printer.szName,
                                    reinterpret_cast<DEVMODEW*>(out.data()), reinterpret_cast<DEVMODEW*>(in.data()),
                                    DM_PROMPT | DM_COPY | DM_IN_BUFFER);
    // INFINITE is enough because every wait inside the worker is bounded by kWaitMs.
    WaitForSingleObject(hThread, INFINITE);
    CloseHandle(hThread);
    ASSERT_TRUE(user.bSheet) << "no sheet appeared";
    ASSERT_TRUE(user.bPanel) << "the Advanced page shows no Watermark panel";
    EXPECT_EQ(IDOK, lResult);
    EXPECT_EQ(L"Stamp", user.selected);
    EXPECT_GT(user.cStampPixels, 0) << "the preview shows the stored bitmap";
    const WatermarkRecord& got = reinterpret_cast<const JobSettings*>(out.data())->priv.renderBlock.watermark;
    EXPECT_EQ(WM_ON, got.lWatermarkFlags);
    EXPECT_EQ(0x00CC0020u, got.lWatermarkRop) << "printed over the page";
    EXPECT_EQ(4u, got.lWatermarkPages) << "from the second page";
    // The scale comes from the store's Scale key; the empty text matches a bitmap definition
    // without Strings.
    EXPECT_EQ(400, got.wWatermarkScale);
    EXPECT_STREQ("", got.szWatermarkText);
    DeleteFileW(bitmap.c_str());
}

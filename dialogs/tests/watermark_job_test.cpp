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

#include "settings/job_settings.h"
#include "tests/support/test_printer.h"

namespace {

typedef LONG(WINAPI* PFN_DOCPROPS)(HWND, HANDLE, PWSTR, DEVMODEW*, DEVMODEW*, DWORD);
typedef BOOL(WINAPI* PFN_EVENT)(LPWSTR, INT, DWORD, LPARAM);

const wchar_t kDescriptionFile[] = L"../../data/VLN700K.PPD";
const wchar_t kModelName[] = L"TARSEN VL-N700K";
const wchar_t kOwnProcessor[] = L"QVXPJ PRINT";
const int kPrinterEventInitialize = 3;

std::wstring StorePath()
{
    wchar_t sz[MAX_PATH];
    GetWindowsDirectoryW(sz, MAX_PATH);
    return std::wstring(sz) + L"\\QVWMARK.INI";
}

std::wstring Ini(const std::wstring& section, const wchar_t* pszKey)
{
    wchar_t sz[256] = L"";
    GetPrivateProfileStringW(section.c_str(), pszKey, L"", sz, 256, StorePath().c_str());
    return sz;
}

class WatermarkJobTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        wchar_t szDll[MAX_PATH];
        ASSERT_TRUE(TestDriverDll(FALSE, szDll, MAX_PATH));
        m_hDriver = LoadLibraryW(szDll);
        ASSERT_NE(nullptr, m_hDriver);
        m_pfnProps = reinterpret_cast<PFN_DOCPROPS>(
            reinterpret_cast<void*>(GetProcAddress(m_hDriver, "DrvDocumentProperties")));
        m_pfnEvent =
            reinterpret_cast<PFN_EVENT>(reinterpret_cast<void*>(GetProcAddress(m_hDriver, "DrvPrinterEvent")));
        ASSERT_TRUE(m_pfnProps && m_pfnEvent);
        // A printer whose jobs go through the family's print processor to a
        // port (watermarks are printed by that processor).
        TestPrinterSetup setup = {kModelName, kDescriptionFile, L"Watermark job printer", L"LPT1:", FALSE};
        ASSERT_TRUE(InstallTestPrinter(&setup, &m_printer));
        AddPrintProcessorW(nullptr, nullptr, const_cast<wchar_t*>(L"QVXPP1.DLL"),
                           const_cast<wchar_t*>(kOwnProcessor));
        DWORD cb = 0;
        GetPrinterW(m_printer.hPrinter, 2, nullptr, 0, &cb);
        std::vector<BYTE> info(cb);
        ASSERT_TRUE(GetPrinterW(m_printer.hPrinter, 2, info.data(), cb, &cb));
        PRINTER_INFO_2W* pInfo = reinterpret_cast<PRINTER_INFO_2W*>(info.data());
        pInfo->pPrintProcessor = const_cast<wchar_t*>(kOwnProcessor);
        pInfo->pSecurityDescriptor = nullptr;
        ASSERT_TRUE(SetPrinterW(m_printer.hPrinter, 2, info.data(), 0));
        DeleteFileW(StorePath().c_str());
    }
    void TearDown() override
    {
        RemoveTestPrinter(&m_printer);
        if (m_hDriver)
            FreeLibrary(m_hDriver);
        DeleteFileW(StorePath().c_str());
    }

    // The driver's record for the printer as DM_COPY gives it.
    std::vector<BYTE> Record()
    {
        LONG cb = m_pfnProps(nullptr, m_printer.hPrinter, m_printer.szName, nullptr, nullptr, 0);
        std::vector<BYTE> record(cb > 0 ? size_t(cb) : 0);
        if (cb >= LONG(sizeof(JobSettings))) {
            EXPECT_EQ(IDOK, m_pfnProps(nullptr, m_printer.hPrinter, m_printer.szName,
                                       reinterpret_cast<DEVMODEW*>(record.data()), nullptr, DM_COPY));
        }
        return record;
    }

    HMODULE m_hDriver = nullptr;
    PFN_DOCPROPS m_pfnProps = nullptr;
    PFN_EVENT m_pfnEvent = nullptr;
    TestPrinter m_printer = {};
};

}  // namespace

TEST_F(WatermarkJobTest, JobCarriesTheStoresDefinitionAndSetUpForgetsAStaleCurrent)
{
    // The printer's stored default prints a watermark whose text is stale.
    std::vector<BYTE> record = Record();
    ASSERT_GE(record.size(), sizeof(JobSettings));
    JobSettings* pJob = reinterpret_cast<JobSettings*>(record.data());
    WatermarkRecord& wm = pJob->priv.renderBlock.watermark;
    wm.lWatermarkFlags = WM_ON;
    std::strcpy(wm.szWatermarkText, "stale");
    DWORD cbInfo = 0;
    GetPrinterW(m_printer.hPrinter, 2, nullptr, 0, &cbInfo);
    std::vector<BYTE> info(cbInfo);
    ASSERT_TRUE(GetPrinterW(m_printer.hPrinter, 2, info.data(), cbInfo, &cbInfo));
    PRINTER_INFO_2W* pInfo = reinterpret_cast<PRINTER_INFO_2W*>(info.data());
    pInfo->pDevMode = reinterpret_cast<DEVMODEW*>(record.data());
    pInfo->pSecurityDescriptor = nullptr;
    ASSERT_TRUE(SetPrinterW(m_printer.hPrinter, 2, info.data(), 0));

    const std::wstring section = m_printer.szName;
    WritePrivateProfileStringW(L":qvwatermark:", L"0", L"DRAFT", StorePath().c_str());
    WritePrivateProfileStringW(L":qvwatermark:", L"1", L"Secret", StorePath().c_str());
    WritePrivateProfileStringW(section.c_str(), L"Current", L"1", StorePath().c_str());
    WritePrivateProfileStringW(L"Secret", L"Strings", L"SECRET", StorePath().c_str());
    WritePrivateProfileStringW(L"Secret", L"Size", L"90", StorePath().c_str());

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

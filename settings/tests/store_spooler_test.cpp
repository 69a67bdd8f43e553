// The device settings store against wine's spooler: values written and read
// back through real printer data, and, through the g_spooler seam, the calls
// wine does not carry out (forms) or that cannot be made to fail otherwise.
#include <gtest/gtest.h>

#include <windows.h>
#include <winspool.h>

#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "core/build_config.h"
#include "core/context_steps.h"
#include "core/module.h"
#include "core/spooler.h"
#include "core/util.h"
#include "ppd/description.h"
#include "ppd/lookups.h"
#include "settings/device_settings.h"
#include "settings/job_settings.h"
#include "settings/tray_form_table.h"
#include "tests/support/test_printer.h"

namespace {

// The driver name the test printer is installed with. It is also passed to
// BuildDefaultJobSettings, which chooses the model's default-data file from it.
const wchar_t kModelName[] = L"TARSEN VL-N700K";
const char16_t kDescriptionPath[] = u"../../data/VLN700K.PPD";
// The same description file as kDescriptionPath, in wide characters, for the printer's data file.
const wchar_t kDescriptionFile[] = L"../../data/VLN700K.PPD";
// A description with a page size that lacks dimensions; only its "Sized" page size becomes a form.
const char16_t kNoDimensionPath[] = u"data/NODIM.PPD";

// ---------------------------------------------------------------------------
// Spooler stand-ins installed in g_spooler by single tests.

std::vector<std::wstring> g_failingValues;  // SetPrinterData fails for these names

DWORD WINAPI SetPrinterDataFailing(HANDLE hPrinter, LPWSTR pszName, DWORD dwType, LPBYTE pData, DWORD cb)
{
    for (const std::wstring& name : g_failingValues) {
        if (name == pszName)
            return ERROR_ACCESS_DENIED;
    }
    return g_spoolerPlatform.pfnSetPrinterData(hPrinter, pszName, dwType, pData, cb);
}

// One recorded AddForm call. The name is copied into a std::wstring so it outlives the caller's
// buffer.
struct FormCall {
    std::wstring name;
    DWORD dwFlags;
    SIZEL size;
    RECTL area;
};
std::vector<FormCall> g_addedForms;
std::vector<std::wstring> g_deletedForms;

// Records level-1 forms instead of adding them; any other level fails.
BOOL WINAPI AddFormRecording(HANDLE, DWORD dwLevel, LPBYTE pForm)
{
    if (dwLevel != 1)
        return FALSE;
    const FORM_INFO_1W* pInfo = reinterpret_cast<const FORM_INFO_1W*>(pForm);
    g_addedForms.push_back({pInfo->pName, pInfo->Flags, pInfo->Size, pInfo->ImageableArea});
    return TRUE;
}

// Records each deleted name and always reports success.
BOOL WINAPI DeleteFormRecording(HANDLE, LPWSTR pszName)
{
    g_deletedForms.push_back(pszName);
    return TRUE;
}

// The printer's form list as EnumFormsW reports it (size query, then fill).
struct ScriptedForm {
    const wchar_t* pszName;
    DWORD dwFlags;
};
std::vector<ScriptedForm> g_scriptedForms;

// Follows the usual two-call pattern. A call with no buffer, or one too small, sets *pcbNeeded and
// fails with ERROR_INSUFFICIENT_BUFFER. A call with room lays out the FORM_INFO_1W array first and
// packs the names after it in the same buffer; every form reports a size of 100000 by 100000.
BOOL WINAPI EnumFormsScripted(HANDLE, DWORD dwLevel, LPBYTE pBuf, DWORD cbBuf, LPDWORD pcbNeeded,
                              LPDWORD pcReturned)
{
    if (dwLevel != 1)
        return FALSE;
    // The size needed is one structure per form plus each name with its terminator.
    DWORD cbNeeded = static_cast<DWORD>(g_scriptedForms.size() * sizeof(FORM_INFO_1W));
    for (const ScriptedForm& form : g_scriptedForms)
        cbNeeded += static_cast<DWORD>((wcslen(form.pszName) + 1) * sizeof(wchar_t));
    *pcbNeeded = cbNeeded;
    *pcReturned = 0;
    if (!pBuf || cbBuf < cbNeeded) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    FORM_INFO_1W* pForms = reinterpret_cast<FORM_INFO_1W*>(pBuf);
    wchar_t* pszText = reinterpret_cast<wchar_t*>(pForms + g_scriptedForms.size());
    for (size_t i = 0; i < g_scriptedForms.size(); ++i) {
        std::memset(&pForms[i], 0, sizeof(pForms[i]));
        pForms[i].Flags = g_scriptedForms[i].dwFlags;
        pForms[i].pName = pszText;
        pForms[i].Size.cx = 100000;
        pForms[i].Size.cy = 100000;
        size_t cch = wcslen(g_scriptedForms[i].pszName) + 1;
        std::memcpy(pszText, g_scriptedForms[i].pszName, cch * sizeof(wchar_t));
        pszText += cch;
    }
    *pcReturned = static_cast<DWORD>(g_scriptedForms.size());
    return TRUE;
}

// Counts calls of the store's accessory step, which g_steps at the end of this file installs.
int g_cDeriveCalls = 0;
void DeriveAccessoriesCounting(JobSettings*)
{
    ++g_cDeriveCalls;
}

// ---------------------------------------------------------------------------

BOOL GetDword(HANDLE hPrinter, const wchar_t* pszName, DWORD* pdw)
{
    // *pdw is zeroed first, so a failed read leaves 0. The result is true only on ERROR_SUCCESS,
    // and the value's type is not checked.
    DWORD dwType = 0, cbNeeded = 0;
    *pdw = 0;
    return GetPrinterDataW(hPrinter, const_cast<wchar_t*>(pszName), &dwType, reinterpret_cast<BYTE*>(pdw),
                           sizeof(*pdw), &cbNeeded) == ERROR_SUCCESS;
}

void SetDword(HANDLE hPrinter, const wchar_t* pszName, DWORD dw)
{
    // An ASSERT inside a helper returns only from the helper. The test goes on running but is
    // marked failed.
    ASSERT_EQ(static_cast<DWORD>(ERROR_SUCCESS),
              SetPrinterDataW(hPrinter, const_cast<wchar_t*>(pszName), REG_DWORD, reinterpret_cast<BYTE*>(&dw),
                              sizeof(dw)));
}

void SetBinary(HANDLE hPrinter, const wchar_t* pszName, const void* pData, DWORD cb)
{
    ASSERT_EQ(static_cast<DWORD>(ERROR_SUCCESS),
              SetPrinterDataW(hPrinter, const_cast<wchar_t*>(pszName), REG_BINARY,
                              static_cast<BYTE*>(const_cast<void*>(pData)), cb));
}

// The form names the store gives the description's page sizes.
std::wstring FormNameOf(const PrinterDescription* pDesc, const UiOption* pOption)
{
    // The translation is preferred. The keyword is used when the translation is missing or empty.
    const char* psz = BpdStr(pDesc, pOption->pTranslation);
    if (!psz || !*psz)
        psz = BpdStr(pDesc, pOption->pKeyword);
    char16_t sz[32];
    AnsiToWide(sz, psz, 32);
    return std::wstring(PlatW(sz));
}

class StoreSpoolerTest : public ::testing::Test {
protected:
    // gtest calls this inherited function again for each derived fixture's suite. The static flag
    // initialises the module lock only once, while the description is parsed anew for each suite
    // and freed in TearDownTestSuite.
    static void SetUpTestSuite()
    {
        // The description cache the factory defaults use is guarded by the
        // module lock, which process attach would set up.
        static BOOL s_bLockReady = FALSE;
        if (!s_bLockReady) {
            InitializeCriticalSection(&g_csModule);
            s_bLockReady = TRUE;
        }
        s_pDesc = BuildDescriptionFromFile(kDescriptionPath);
    }
    static void TearDownTestSuite()
    {
        if (s_pDesc)
            FreeDescription(s_pDesc);
        s_pDesc = nullptr;
    }

    void SetUp() override
    {
        // A missing description fails every test in the suite instead of crashing on a null
        // pointer.
        ASSERT_NE(nullptr, s_pDesc) << "sample description did not load";
        TestPrinterSetup setup = {};
        setup.pszDriverName = kModelName;
        setup.pszDataFile = kDescriptionFile;
        setup.pszNameStem = L"Store";
        // Each test gets a freshly installed printer, so printer data written by one test never
        // reaches another.
        ASSERT_TRUE(InstallTestPrinter(&setup, &m_printer)) << "printer not installed, error " << GetLastError();
        g_failingValues.clear();
        g_addedForms.clear();
        g_deletedForms.clear();
        g_scriptedForms.clear();
        g_cDeriveCalls = 0;
    }

    void TearDown() override
    {
        g_spooler = g_spoolerPlatform;
        RemoveTestPrinter(&m_printer);
    }

    HANDLE Printer() const { return m_printer.hPrinter; }

    // A copy of the description whose checksum differs (a replaced file).
    std::vector<BYTE> DescriptionWithOtherChecksum() const
    {
        // Copies cbSize bytes of the description. Flipping bits of wChecksum with the nonzero mask
        // 0x5A5A always changes its value.
        std::vector<BYTE> copy(reinterpret_cast<const BYTE*>(s_pDesc),
                               reinterpret_cast<const BYTE*>(s_pDesc) + s_pDesc->cbSize);
        reinterpret_cast<PrinterDescription*>(copy.data())->wChecksum ^= 0x5A5A;
        return copy;
    }

    // Reads the stored block, copies the record's bytes out and frees the block with GlobalFree.
    // If no block comes back, the 0xEE fill stays, so later comparisons fail visibly.
    DeviceSettings ReadSettings(const PrinterDescription* pDesc, DWORD* pcbRead = nullptr)
    {
        DWORD cbRead = 0;
        void* pBlock = ReadDeviceSettings(Printer(), pDesc, &cbRead);
        DeviceSettings settings;
        std::memset(&settings, 0xEE, sizeof(settings));
        EXPECT_NE(nullptr, pBlock);
        EXPECT_GE(cbRead, static_cast<DWORD>(DEVSET_SIZE));
        if (pBlock) {
            std::memcpy(&settings, pBlock, sizeof(settings));
            GlobalFree(pBlock);
        }
        if (pcbRead)
            *pcbRead = cbRead;
        return settings;
    }

    static PrinterDescription* s_pDesc;
    TestPrinter m_printer = {};
};

PrinterDescription* StoreSpoolerTest::s_pDesc = nullptr;

// ---------------------------------------------------------------------------
// Device settings record

TEST_F(StoreSpoolerTest, DeviceSettingsWrittenAreReadBack)
{
    // Zero-initialised, so padding and unused option slots match in the memcmp below.
    DeviceSettings written = {};
    written.wDriverVersion = 10;
    written.wSize = DEVSET_SIZE;
    written.dwFlags = DEVSET_FLAG_PRINTER_HT | DEVSET_FLAG_A4;
    written.dwFreeMem = 3u << 20;
    written.dwJobTimeout = 17;
    written.dwWaitTimeout = 240;
    written.wChecksum = s_pDesc->wChecksum;
    written.wOptionCount = 3;
    written.aOptions[0] = 1;
    written.aOptions[1] = 1;
    written.aOptions[2] = 3;
    // Besides the record itself, the write stores separate values derived from it, checked below.
    ASSERT_TRUE(WriteDeviceSettings(Printer(), &written, sizeof(written), s_pDesc));

    DeviceSettings read = ReadSettings(s_pDesc);
    EXPECT_EQ(0, std::memcmp(&written, &read, sizeof(read)));
    DWORD dw = 0;
    ASSERT_TRUE(GetDword(Printer(), PD_FREEMEM, &dw));
    // FreeMem is stored in kilobytes: 3 MB is 3072.
    EXPECT_EQ(3u << 10, dw);  // kilobytes
    ASSERT_TRUE(GetDword(Printer(), PD_PRINTERHT, &dw));
    EXPECT_EQ(1u, dw);
    ASSERT_TRUE(GetDword(Printer(), PD_PRINTERDATA_SIZE, &dw));
    EXPECT_EQ(static_cast<DWORD>(DEVSET_SIZE), dw);
}

TEST_F(StoreSpoolerTest, DefaultsComeFromTheDescriptionAndTheLocale)
{
    // With nothing stored, the read builds defaults: this build's version, the description's
    // timeouts and checksum, the installable options' default selections, and flags from the
    // locale and code page.
    DeviceSettings read = ReadSettings(s_pDesc);
    BYTE aExpected[DEVSET_MAX_OPTIONS] = {};
    DWORD cOptions = ResolveInstallableDefaults(s_pDesc, aExpected);

    EXPECT_EQ(g_build.wDriverVersion, read.wDriverVersion);
    EXPECT_EQ(DEVSET_SIZE, read.wSize);
    EXPECT_EQ(s_pDesc->dwJobTimeout, read.dwJobTimeout);
    EXPECT_EQ(s_pDesc->dwWaitTimeout, read.dwWaitTimeout);
    EXPECT_EQ(s_pDesc->wChecksum, read.wChecksum);
    EXPECT_EQ(cOptions, read.wOptionCount);
    EXPECT_EQ(0, std::memcmp(aExpected, read.aOptions, sizeof(aExpected)));
    // The first memory option of the sample description.
    EXPECT_EQ(6291456u, read.dwFreeMem);
    DWORD dwFlags = 0;
    if (UseA4ByLocale())
        dwFlags |= DEVSET_FLAG_A4;
    // The flag is set when the ANSI code page is anything other than 1252.
    if (GetACP() != 1252)
        dwFlags |= DEVSET_FLAG_NOT_CP1252;
    EXPECT_EQ(dwFlags, read.dwFlags);
    EXPECT_EQ(0, read.wStringSet);
}

// The stored FreeMem is in kilobytes and is read as bytes with a floor of 100 KB. 0, 64 and 100
// all give 102400, 101 gives 103424, and 0x7FFFFFFF, whose product does not fit in 32 bits, reads
// as 0xFFFFFFFF.
TEST_F(StoreSpoolerTest, FreeMemIsKilobytesWithAFloor)
{
    struct Case {
        DWORD dwKB;
        DWORD dwExpected;
    };
    const Case kCases[] = {
        {64, 102400}, {0, 102400}, {100, 102400}, {101, 103424}, {4096, 4194304}, {0x7FFFFFFF, 0xFFFFFFFF},
    };
    for (const Case& c : kCases) {
        SetDword(Printer(), PD_FREEMEM, c.dwKB);
        EXPECT_EQ(c.dwExpected, ReadSettings(s_pDesc).dwFreeMem) << "FreeMem " << c.dwKB;
    }
}

TEST_F(StoreSpoolerTest, PrinterHalftoningSetsItsFlag)
{
    const DWORD kOff = 0, kOn = 1;
    // The value is stored as REG_BINARY here, and its four bytes still set or clear the flag.
    SetBinary(Printer(), PD_PRINTERHT, &kOff, sizeof(kOff));
    EXPECT_EQ(0u, ReadSettings(s_pDesc).dwFlags & DEVSET_FLAG_PRINTER_HT);
    SetBinary(Printer(), PD_PRINTERHT, &kOn, sizeof(kOn));
    EXPECT_EQ(DEVSET_FLAG_PRINTER_HT, ReadSettings(s_pDesc).dwFlags & DEVSET_FLAG_PRINTER_HT);
}

// A stored checksum that differs from the description's makes the read replace the stored option
// selections with the description's defaults and take on the new checksum, while the rest of the
// record stays.
TEST_F(StoreSpoolerTest, AnotherDescriptionChecksumResetsTheSelections)
{
    DeviceSettings written = ReadSettings(s_pDesc);
    written.dwFreeMem = 777;
    written.wOptionCount = 3;
    written.aOptions[0] = 1;
    written.aOptions[1] = 1;
    written.aOptions[2] = 3;
    ASSERT_TRUE(WriteDeviceSettings(Printer(), &written, sizeof(written), s_pDesc));

    // Same description: the stored selections stand.
    DeviceSettings same = ReadSettings(s_pDesc);
    EXPECT_EQ(3, same.aOptions[2]);

    std::vector<BYTE> other = DescriptionWithOtherChecksum();
    const PrinterDescription* pOther = reinterpret_cast<const PrinterDescription*>(other.data());
    DeviceSettings reset = ReadSettings(pOther);
    BYTE aExpected[DEVSET_MAX_OPTIONS] = {};
    DWORD cOptions = ResolveInstallableDefaults(pOther, aExpected);
    EXPECT_EQ(pOther->wChecksum, reset.wChecksum);
    EXPECT_EQ(cOptions, reset.wOptionCount);
    EXPECT_EQ(0, std::memcmp(aExpected, reset.aOptions, sizeof(aExpected)));
    EXPECT_EQ(777u, reset.dwFreeMem);  // the rest of the record stays
}

// The stored data is used only when its length is at most the size value: 108 bytes with a size
// value of 200 is used, while 50 or 0 is rejected. Stored records shorter than DEVSET_SIZE are
// padded up to it.
TEST_F(StoreSpoolerTest, StoredRecordsOfAnySizeAreReadWithinWhatWasStored)
{
    struct Case {
        DWORD cbData;        // bytes stored as "PrinterData"
        DWORD cbSizeValue;   // "PrinterDataSize"
        BOOL bStoredUsed;    // FALSE: defaults
    };
    const Case kCases[] = {
        {108, 108, TRUE}, {40, 40, TRUE}, {300, 300, TRUE},
        {108, 200, TRUE},   // size value larger than the data: what was stored
        {108, 50, FALSE},   // data larger than its size value: not read
        {108, 0, FALSE},
    };
    for (const Case& c : kCases) {
        std::vector<BYTE> data(c.cbData, 0x11);
        // The record's own size field always matches the length stored.
        DeviceSettings* pHead = reinterpret_cast<DeviceSettings*>(data.data());
        pHead->wSize = static_cast<WORD>(c.cbData);
        // Only records of at least 44 bytes carry the description's checksum. The 40-byte record
        // stops short of it, so its selections are rebuilt.
        if (c.cbData >= 44)
            pHead->wChecksum = s_pDesc->wChecksum;
        SetDword(Printer(), PD_PRINTERDATA_SIZE, c.cbSizeValue);
        SetBinary(Printer(), PD_PRINTERDATA, data.data(), c.cbData);

        DWORD cbRead = 0;
        void* pBlock = ReadDeviceSettings(Printer(), s_pDesc, &cbRead);
        ASSERT_NE(nullptr, pBlock);
        const BYTE* p = static_cast<const BYTE*>(pBlock);
        if (c.bStoredUsed) {
            EXPECT_EQ(c.cbData < DEVSET_SIZE ? static_cast<DWORD>(DEVSET_SIZE) : c.cbData, cbRead) << "data " << c.cbData;
            // Byte 8 lies inside every stored record here, so the 0x11 pattern shows the stored
            // data was used.
            EXPECT_EQ(0x11, p[8]) << "data " << c.cbData;
            // Past the stored bytes a short record reads as zero (its
            // selections were rebuilt: another checksum at offset 40).
            if (c.cbData == 40) {
                EXPECT_EQ(s_pDesc->wChecksum, reinterpret_cast<const DeviceSettings*>(p)->wChecksum);
            }
        } else {
            // Rejected data gives a record of defaults, recognisable by the description's wait
            // timeout.
            EXPECT_EQ(static_cast<DWORD>(DEVSET_SIZE), cbRead) << "size value " << c.cbSizeValue;
            EXPECT_EQ(s_pDesc->dwWaitTimeout, reinterpret_cast<const DeviceSettings*>(p)->dwWaitTimeout);
        }
        DeviceSettings settings;
        // Copying whatever the read returned always yields a record of the current size.
        CopyDeviceSettings(&settings, pBlock, cbRead);
        EXPECT_EQ(DEVSET_SIZE, settings.wSize);
        GlobalFree(pBlock);
    }
}

// Failed writes of the FreeMem and halftoning values leave the result true. A failed write of the
// record itself, or of its size value, makes it false.
TEST_F(StoreSpoolerTest, OnlyTheFinalPrinterDataWriteDecidesTheResult)
{
    DeviceSettings settings = ReadSettings(s_pDesc);
    // Installed through g_spooler; TearDown puts the real function back.
    g_spooler.pfnSetPrinterData = SetPrinterDataFailing;

    g_failingValues = {PD_FREEMEM, PD_PRINTERHT};
    EXPECT_TRUE(WriteDeviceSettings(Printer(), &settings, sizeof(settings), s_pDesc));

    g_failingValues = {PD_PRINTERDATA};
    EXPECT_FALSE(WriteDeviceSettings(Printer(), &settings, sizeof(settings), s_pDesc));
    g_failingValues = {PD_PRINTERDATA_SIZE};
    EXPECT_FALSE(WriteDeviceSettings(Printer(), &settings, sizeof(settings), s_pDesc));
}

// ---------------------------------------------------------------------------
// Installed options

class InstalledOptionsTest : public StoreSpoolerTest {
protected:
    void SetUp() override
    {
        StoreSpoolerTest::SetUp();
        // Each test starts from a defaults record for the sample model, built after the printer is
        // installed: Letter, not the driver's own print processor.
        BuildDefaultJobSettings(&m_js, U16(kModelName), s_pDesc, FALSE, nullptr, FALSE);
    }
    JobSettings m_js;
};

TEST_F(InstalledOptionsTest, WrittenOptionsAreReadBack)
{
    m_js.priv.wInstalledOptions = 0x0101;
    m_js.priv.wAccessoryOptions = 0x0002;
    m_js.priv.wMemoryMB = 64;
    // A -1 paper code is stored and read back like any other value.
    m_js.priv.trayMap[0].lPaperCode = 9;
    m_js.priv.trayMap[1].lPaperCode = -1;
    m_js.priv.trayMap[11].lPaperCode = 5;
    m_js.priv.lAccessoryCode = 2;
    WriteInstalledOptions(Printer(), &m_js.priv);

    DWORD dw = 0;
    ASSERT_TRUE(GetDword(Printer(), PD_ACC, &dw));
    // The ACC value carries wInstalledOptions in its low word and 2 in its high word.
    EXPECT_EQ(0x00020101u, dw);

    JobSettings fresh;
    BuildDefaultJobSettings(&fresh, U16(kModelName), s_pDesc, FALSE, nullptr, FALSE);
    ReadInstalledOptions(Printer(), &fresh.priv);
    EXPECT_EQ(0x0101, fresh.priv.wInstalledOptions);
    EXPECT_EQ(0x0002, fresh.priv.wAccessoryOptions);
    EXPECT_EQ(64, fresh.priv.wMemoryMB);
    EXPECT_EQ(9, fresh.priv.trayMap[0].lPaperCode);
    EXPECT_EQ(-1, fresh.priv.trayMap[1].lPaperCode);
    EXPECT_EQ(5, fresh.priv.trayMap[11].lPaperCode);
    EXPECT_EQ(2u, fresh.priv.lAccessoryCode);
    EXPECT_EQ(0x01, fresh.priv.bMcopMode & 0x01);  // 0x0100 is a copy-unit option
}

// With nothing stored, the read changes only the copy-unit bit 0x01 of bMcopMode, cleared because
// no options are present. The 0x80 bit and every other byte stay as they were.
TEST_F(InstalledOptionsTest, AbsentValuesLeaveTheRecordAlone)
{
    JobSettings before = m_js;
    m_js.priv.bMcopMode = 0x81;  // the copy-unit bit follows the (absent) options
    ReadInstalledOptions(Printer(), &m_js.priv);
    EXPECT_EQ(0x80, m_js.priv.bMcopMode);
    m_js.priv.bMcopMode = before.priv.bMcopMode;
    EXPECT_EQ(0, std::memcmp(&before, &m_js, sizeof(before)));
}

// The mailbox count is recomputed on each read from the record's model code and the stored ACC
// value, so the preset 99 is always overwritten.
TEST_F(InstalledOptionsTest, MailboxTraysFollowModelAndAccessories)
{
    struct Case {
        BYTE bModelCode;
        DWORD dwAcc;
        BYTE bMailboxes;
    };
    const Case kCases[] = {
        {1, 0x2000, 5}, {1, 0x4000, 10}, {1, 0x6000, 5}, {1, 0x0010, 0},
        {2, 0x0010, 4}, {2, 0x2000, 0}, {101, 0x2010, 0},
    };
    for (const Case& c : kCases) {
        SetDword(Printer(), PD_ACC, c.dwAcc);
        m_js.priv.bModelCode = c.bModelCode;
        // 99 is not an expected count in any case, so the check fails if the read leaves the field
        // alone.
        m_js.priv.bMailboxCount = 99;
        ReadInstalledOptions(Printer(), &m_js.priv);
        EXPECT_EQ(c.bMailboxes, m_js.priv.bMailboxCount) << "model " << int(c.bModelCode) << " ACC " << c.dwAcc;
    }
}

// ---------------------------------------------------------------------------
// Factory defaults from the model's default-data file

class FactoryDefaultsTest : public StoreSpoolerTest {
protected:
    void TearDown() override
    {
        // Deletes any default-data file the test wrote before the base TearDown restores the
        // spooler and removes the printer.
        if (m_szIniPath[0])
            DeleteFileW(m_szIniPath);
        StoreSpoolerTest::TearDown();
    }

    // Writes the default-data file into the system directory, or into the
    // folder of the driver's installed files (that of its description file).
    void WriteDefaultData(const wchar_t* pszName, const char* pszSection, bool bDriverFolder = false)
    {
        if (bDriverFolder) {
            // The driver's folder is taken from DRIVER_INFO_2W's pDataFile by cutting after the
            // last backslash. The 4096-byte buffer has to be large enough, or the ASSERT fails.
            std::vector<BYTE> info(4096);
            DWORD cbNeeded = 0;
            ASSERT_TRUE(GetPrinterDriverW(Printer(), nullptr, 2, info.data(), DWORD(info.size()), &cbNeeded));
            std::wstring path = reinterpret_cast<DRIVER_INFO_2W*>(info.data())->pDataFile;
            path = path.substr(0, path.rfind(L'\\') + 1) + pszName;
            ASSERT_LT(path.size(), size_t(MAX_PATH));
            // The path is recorded before the file is created, so TearDown can delete it even if a
            // later step fails.
            wcscpy(m_szIniPath, path.c_str());
        } else {
            ASSERT_TRUE(SystemDirFile(pszName, m_szIniPath, MAX_PATH));
        }
        // CREATE_ALWAYS replaces a file left behind by an earlier run.
        HANDLE hFile = CreateFileW(m_szIniPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, hFile);
        DWORD cbWritten = 0;
        // The section is written as single-byte text with no terminator.
        WriteFile(hFile, pszSection, static_cast<DWORD>(strlen(pszSection)), &cbWritten, nullptr);
        CloseHandle(hFile);
    }

    // Stores a job settings record as the printer's default.
    void StoreDefault(const void* pRecord)
    {
        // The only member of PRINTER_INFO_8W is the DEVMODEW pointer, and level 8 sets the
        // printer's global default record.
        PRINTER_INFO_8W info = {static_cast<DEVMODEW*>(const_cast<void*>(pRecord))};
        ASSERT_TRUE(SetPrinterW(Printer(), 8, reinterpret_cast<BYTE*>(&info), 0)) << GetLastError();
    }

    // A default record of ours naming a default-data file of this test only.
    void StoreOwnDefault(const wchar_t* pszDefData)
    {
        JobSettings js;
        BuildDefaultJobSettings(&js, U16(kModelName), s_pDesc, FALSE, nullptr, FALSE);
        // The private part of the record names the default-data file, copied to at most 16
        // characters.
        CopyWideBounded(js.priv.szDefData, U16(pszDefData), 16);
        StoreDefault(&js);
    }

    wchar_t m_szIniPath[MAX_PATH] = {};
};

TEST_F(FactoryDefaultsTest, DefaultDataFileGivesAccessoriesMemoryAndSwitches)
{
    wchar_t szName[16];
    // The name includes the process id modulo 100000. At most two letters, five digits, ".DAT" and
    // a terminator make 12 characters, within the 16 allowed.
    swprintf(szName, 16, L"ST%lu.DAT", GetCurrentProcessId() % 100000);
    WriteDefaultData(szName,
                     "[Default Setting]\r\nAccessories=0x10,2\r\nPrinterMemory=64\r\n"
                     "SupportPortal=0\r\nWebUpdate=2\r\n");
    StoreOwnDefault(szName);

    DeviceSettings settings = ReadSettings(s_pDesc);
    // Writing the settings is the step that reads the default-data file and stores the factory
    // values. "0x10,2" becomes 0x00020010 through the accessories rule, PrinterMemory 64 becomes
    // both memory values, and the two switches and the tray values are written as well.
    ASSERT_TRUE(WriteDeviceSettings(Printer(), &settings, sizeof(settings), s_pDesc));

    struct Expected {
        const wchar_t* pszName;
        DWORD dw;
    };
    const Expected kValues[] = {
        {PD_DEFACC, 0x00020010}, {PD_ACC, 0x00020010}, {PD_RAM, 64}, {PD_DEFRAM, 64}, {PD_VHC, 0}, {PD_WU, 2},
        {PD_TRAY1, static_cast<DWORD>(-1)}, {PD_UNDEFTRAY, 7},
    };
    for (const Expected& e : kValues) {
        DWORD dw = 0xDEAD;
        EXPECT_TRUE(GetDword(Printer(), e.pszName, &dw)) << "missing " << std::string(e.pszName, e.pszName + wcslen(e.pszName));
        EXPECT_EQ(e.dw, dw) << std::string(e.pszName, e.pszName + wcslen(e.pszName));
    }
    // The accessory step ran exactly once during the write.
    EXPECT_EQ(1, g_cDeriveCalls);
}

TEST_F(FactoryDefaultsTest, TheDriverFolderHoldsTheDefaultDataFile)
{
    wchar_t szName[16];
    swprintf(szName, 16, L"SD%lu.DAT", GetCurrentProcessId() % 100000);
    WriteDefaultData(szName, "[Default Setting]\r\nAccessories=5\r\nPrinterMemory=48\r\n", true);
    StoreOwnDefault(szName);

    DeviceSettings settings = ReadSettings(s_pDesc);
    ASSERT_TRUE(WriteDeviceSettings(Printer(), &settings, sizeof(settings), s_pDesc));
    DWORD dw = 0;
    EXPECT_TRUE(GetDword(Printer(), PD_DEFACC, &dw));
    EXPECT_EQ(5u, dw);
    EXPECT_TRUE(GetDword(Printer(), PD_DEFRAM, &dw));
    EXPECT_EQ(48u, dw);
}

// Names containing a backslash or a forward slash are refused as default-data names even though
// the file exists under the system directory, so no factory values are written.
TEST_F(FactoryDefaultsTest, ANameWithAPathIsNoDefaultDataFile)
{
    // A file that a name with a folder in it would reach from the system directory.
    wchar_t szDir[MAX_PATH];
    ASSERT_TRUE(SystemDirFile(L"DDSUB", szDir, MAX_PATH));
    CreateDirectoryW(szDir, nullptr);
    WriteDefaultData(L"DDSUB\\F.DAT", "[Default Setting]\r\nAccessories=3\r\nPrinterMemory=64\r\n");
    for (const wchar_t* pszName : {L"DDSUB\\F.DAT", L"DDSUB/F.DAT"}) {
        StoreOwnDefault(pszName);
        DeviceSettings settings = ReadSettings(s_pDesc);
        ASSERT_TRUE(WriteDeviceSettings(Printer(), &settings, sizeof(settings), s_pDesc));
        DWORD dw;
        EXPECT_FALSE(GetDword(Printer(), PD_DEFACC, &dw));
        EXPECT_FALSE(GetDword(Printer(), PD_RAM, &dw));
    }
    // Cleaned up here because RemoveDirectoryW needs an empty directory. Clearing m_szIniPath
    // keeps TearDown from deleting the file a second time.
    DeleteFileW(m_szIniPath);
    m_szIniPath[0] = 0;
    RemoveDirectoryW(szDir);
}

// A file that sets only the two switches, both to 1, writes none of these values, not even the
// switches themselves.
TEST_F(FactoryDefaultsTest, DefaultsThatSayNothingWriteNothing)
{
    wchar_t szName[16];
    swprintf(szName, 16, L"SN%lu.DAT", GetCurrentProcessId() % 100000);
    WriteDefaultData(szName, "[Default Setting]\r\nSupportPortal=1\r\nWebUpdate=1\r\n");
    StoreOwnDefault(szName);

    DeviceSettings settings = ReadSettings(s_pDesc);
    ASSERT_TRUE(WriteDeviceSettings(Printer(), &settings, sizeof(settings), s_pDesc));
    const wchar_t* const kAbsent[] = {PD_DEFACC, PD_ACC, PD_RAM, PD_DEFRAM, PD_VHC, PD_WU};
    for (const wchar_t* pszName : kAbsent) {
        DWORD dw;
        EXPECT_FALSE(GetDword(Printer(), pszName, &dw)) << std::string(pszName, pszName + wcslen(pszName));
    }
}

// With no file, the record is still written and the write succeeds.
TEST_F(FactoryDefaultsTest, WithoutTheFileNothingButTheRecordIsWritten)
{
    StoreOwnDefault(L"NOSUCH.DAT");
    DeviceSettings settings = ReadSettings(s_pDesc);
    ASSERT_TRUE(WriteDeviceSettings(Printer(), &settings, sizeof(settings), s_pDesc));
    DWORD dw;
    EXPECT_FALSE(GetDword(Printer(), PD_DEFACC, &dw));
    EXPECT_FALSE(GetDword(Printer(), PD_ACC, &dw));
}

// When writing the default accessories value fails, the current accessories value is not written
// either, while the write as a whole still reports success.
TEST_F(FactoryDefaultsTest, AFailingDefaultAccessoriesWriteStoresNoOptions)
{
    wchar_t szName[16];
    swprintf(szName, 16, L"SF%lu.DAT", GetCurrentProcessId() % 100000);
    WriteDefaultData(szName, "[Default Setting]\r\nAccessories=3\r\n");
    StoreOwnDefault(szName);
    g_spooler.pfnSetPrinterData = SetPrinterDataFailing;
    g_failingValues = {PD_DEFACC};

    DeviceSettings settings = ReadSettings(s_pDesc);
    EXPECT_TRUE(WriteDeviceSettings(Printer(), &settings, sizeof(settings), s_pDesc));
    DWORD dw;
    EXPECT_FALSE(GetDword(Printer(), PD_ACC, &dw));
}

TEST_F(FactoryDefaultsTest, AForeignStoredDefaultFallsBackToTheModelDefaults)
{
    // A default record without our private part names no default-data
    // file; the model's own file (from the model table) is used instead.
    // The model is one no other test writes files for: the sample model's
    // file is also the options file the driver host installs beside the
    // driver files, and the Advanced sheet's test writes it there, where it
    // is found before the system directory's.
    PrinterDescription* pDesc = BuildDescriptionFromFile(kNoDimensionPath);
    ASSERT_NE(nullptr, pDesc);
    JobSettings model;
    BuildDefaultJobSettings(&model, U16(kModelName), pDesc, FALSE, nullptr, FALSE);
    ASSERT_NE(0, model.priv.szDefData[0]);
    // The model's own file must exist by name and differ from the sample model's file, which other
    // tests write.
    ASSERT_NE(std::u16string(u"VLN700KD.DAT"), std::u16string(model.priv.szDefData));
    WriteDefaultData(PlatW(model.priv.szDefData), "[Default Setting]\r\nAccessories=1\r\n");
    DEVMODEW dm = {};
    std::memcpy(&dm, &model.dm, sizeof(dm));
    // dmDriverExtra of 0 drops the private part, so the stored default carries no file name; only
    // the public DEVMODEW is copied.
    dm.dmDriverExtra = 0;
    StoreDefault(&dm);

    DeviceSettings settings = ReadSettings(pDesc);
    EXPECT_TRUE(WriteDeviceSettings(Printer(), &settings, sizeof(settings), pDesc));
    // The description is freed only after the write, which still reads it.
    FreeDescription(pDesc);
    DWORD dw = 0;
    EXPECT_TRUE(GetDword(Printer(), PD_DEFACC, &dw));
    EXPECT_EQ(1u, dw);
}

// ---------------------------------------------------------------------------
// Forms

// A printer added with the product as its driver has had a context opened
// (the spooler asks the driver for a default record), which adds the forms;
// "Forms?" = 0 counts as "not yet added".
TEST_F(StoreSpoolerTest, DescriptionSizesBecomePrinterFormsOnce)
{
    SetDword(Printer(), PD_FORMS, 0);
    g_spooler.pfnAddForm = AddFormRecording;
    AddDescriptionForms(Printer(), s_pDesc);

    const UiFeature* pPageSize = PredefinedFeature(s_pDesc, PREDEF_PAGESIZE);
    ASSERT_NE(nullptr, pPageSize);
    std::vector<FormCall> expected;
    // The expected list walks the PageSize options in order. Each size is converted from
    // fixed-point points to microns, and the imageable area covers the whole sheet.
    for (const UiOption* pOption = FeatureOptions(s_pDesc, pPageSize); pOption;
         pOption = BpdOption(s_pDesc, pOption->pNext)) {
        const PageSizeOption* pPage = reinterpret_cast<const PageSizeOption*>(pOption);
        LONG cx = static_cast<LONG>(FixedPointsToMicrons(static_cast<DWORD>(pPage->fxWidth)));
        LONG cy = static_cast<LONG>(FixedPointsToMicrons(static_cast<DWORD>(pPage->fxHeight)));
        expected.push_back({FormNameOf(s_pDesc, pOption), FORM_PRINTER, {cx, cy}, {0, 0, cx, cy}});
    }
    ASSERT_EQ(expected.size(), g_addedForms.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const FormCall& got = g_addedForms[i];
        EXPECT_EQ(expected[i].name, got.name);
        EXPECT_EQ(static_cast<DWORD>(FORM_PRINTER), got.dwFlags);
        EXPECT_EQ(expected[i].size.cx, got.size.cx);
        EXPECT_EQ(expected[i].size.cy, got.size.cy);
        EXPECT_EQ(0, got.area.left);
        EXPECT_EQ(0, got.area.top);
        EXPECT_EQ(got.size.cx, got.area.right);
        EXPECT_EQ(got.size.cy, got.area.bottom);
    }
    // Letter is 612 x 792 points.
    EXPECT_EQ(L"Letter", g_addedForms[0].name);
    // 8.5 by 11 inches is 215900 by 279400 microns. The tolerance absorbs rounding of the
    // fixed-point size.
    EXPECT_NEAR(215900, g_addedForms[0].size.cx, 5);
    EXPECT_NEAR(279400, g_addedForms[0].size.cy, 5);

    DWORD dw = 0;
    ASSERT_TRUE(GetDword(Printer(), PD_FORMS, &dw));
    // Adding the forms sets the marker to 2, so a second call adds nothing.
    EXPECT_EQ(2u, dw);
    g_addedForms.clear();
    AddDescriptionForms(Printer(), s_pDesc);
    EXPECT_TRUE(g_addedForms.empty());
}

TEST_F(StoreSpoolerTest, FormsMarkerAlreadySetAddsNothing)
{
    SetDword(Printer(), PD_FORMS, 2);
    g_spooler.pfnAddForm = AddFormRecording;
    AddDescriptionForms(Printer(), s_pDesc);
    EXPECT_TRUE(g_addedForms.empty());
}

TEST_F(StoreSpoolerTest, APageSizeWithoutDimensionNeverBecomesAForm)
{
    PrinterDescription* pDesc = BuildDescriptionFromFile(kNoDimensionPath);
    ASSERT_NE(nullptr, pDesc);
    SetDword(Printer(), PD_FORMS, 0);
    g_spooler.pfnAddForm = AddFormRecording;
    AddDescriptionForms(Printer(), pDesc);
    // Freed before the checks, since the recorded names are copies.
    FreeDescription(pDesc);
    ASSERT_EQ(1u, g_addedForms.size());
    EXPECT_EQ(L"Sized", g_addedForms[0].name);
}

// With the marker at 2, the refresh deletes user forms named like a description size and then adds
// the description forms again. Here that means both Letter user forms go, while "My own" (a user
// form with no match), built-in A4 and printer-form Legal stay. The marker stays 2.
TEST_F(StoreSpoolerTest, UpgradeMovesUserFormsOfTheDescriptionToPrinterForms)
{
    SetDword(Printer(), PD_FORMS, 2);
    g_scriptedForms = {{L"Letter", FORM_USER}, {L"A4", FORM_BUILTIN}, {L"My own", FORM_USER},
                       {L"Legal", FORM_PRINTER}, {L"Letter", FORM_USER}};
    g_spooler.pfnEnumForms = EnumFormsScripted;
    g_spooler.pfnDeleteForm = DeleteFormRecording;
    g_spooler.pfnAddForm = AddFormRecording;
    RefreshDescriptionForms(Printer(), s_pDesc);

    // Only user forms named like a description size go.
    ASSERT_EQ(2u, g_deletedForms.size());
    EXPECT_EQ(L"Letter", g_deletedForms[0]);
    EXPECT_EQ(L"Letter", g_deletedForms[1]);
    EXPECT_FALSE(g_addedForms.empty());
    DWORD dw = 0;
    ASSERT_TRUE(GetDword(Printer(), PD_FORMS, &dw));
    EXPECT_EQ(2u, dw);
}

// When no user form shares a name with a description size, nothing is deleted and nothing is
// added.
TEST_F(StoreSpoolerTest, UpgradeLeavesPrintersWithoutOldUserFormsAlone)
{
    struct Case {
        const char* pszWhat;
        std::vector<ScriptedForm> forms;
    };
    const Case kCases[] = {
        {"no user forms", {{L"Letter", FORM_PRINTER}, {L"A4", FORM_BUILTIN}}},
        {"user forms of other names", {{L"My own", FORM_USER}, {L"Letter", FORM_BUILTIN}}},
    };
    for (const Case& c : kCases) {
        SetDword(Printer(), PD_FORMS, 2);
        g_scriptedForms = c.forms;
        g_deletedForms.clear();
        g_addedForms.clear();
        g_spooler.pfnEnumForms = EnumFormsScripted;
        g_spooler.pfnDeleteForm = DeleteFormRecording;
        g_spooler.pfnAddForm = AddFormRecording;
        RefreshDescriptionForms(Printer(), s_pDesc);
        EXPECT_TRUE(g_deletedForms.empty()) << c.pszWhat;
        EXPECT_TRUE(g_addedForms.empty()) << c.pszWhat;
    }
}

TEST_F(StoreSpoolerTest, UpgradeAddsTheFormsOfAPrinterThatNeverHadThem)
{
    SetDword(Printer(), PD_FORMS, 0);
    g_scriptedForms = {{L"Letter", FORM_BUILTIN}};
    g_spooler.pfnEnumForms = EnumFormsScripted;
    g_spooler.pfnAddForm = AddFormRecording;
    RefreshDescriptionForms(Printer(), s_pDesc);
    EXPECT_FALSE(g_addedForms.empty());
    DWORD dw = 0;
    ASSERT_TRUE(GetDword(Printer(), PD_FORMS, &dw));
    EXPECT_EQ(2u, dw);
}

// ---------------------------------------------------------------------------
// Tray-to-form table

std::vector<BYTE> TrayTable(std::initializer_list<const wchar_t*> names, WORD wHeader)
{
    // Builds a stored table: a two-byte header, then wide names with terminators, a flag word
    // after each third name numbering the entries from 1, and a zero word as the end mark. The
    // header holds the total byte count unless wHeader overrides it. For Tray1, A4 and an empty
    // name that is 2 + 12 + 6 + 2 + 2 + 2 = 26 bytes.
    std::vector<BYTE> bytes(2);
    int i = 0;
    for (const wchar_t* psz : names) {
        const BYTE* p = reinterpret_cast<const BYTE*>(psz);
        bytes.insert(bytes.end(), p, p + (wcslen(psz) + 1) * sizeof(wchar_t));
        if (++i % 3 == 0)
            bytes.insert(bytes.end(), {static_cast<BYTE>(i / 3), 0});
    }
    bytes.insert(bytes.end(), {0, 0});
    WORD w = wHeader ? wHeader : static_cast<WORD>(bytes.size());
    std::memcpy(bytes.data(), &w, sizeof(w));
    return bytes;
}

TEST_F(StoreSpoolerTest, TrayFormTableRoundTrip)
{
    std::vector<BYTE> table = TrayTable({L"Tray1", L"A4", L"", L"Tray2", L"Letter", L""}, 0);
    ASSERT_TRUE(WriteTrayFormTable(Printer(), table.data(), static_cast<DWORD>(table.size())));
    TrayFormTable read;
    ASSERT_TRUE(ReadTrayFormTable(Printer(), &read));
    TrayFormEntry entry;
    // The walk starts at pEntries and stops at read.pEnd, the same walker the portable tests use.
    const BYTE* p = NextTrayFormEntry(read.pEntries, read.pEnd, &entry);
    EXPECT_EQ(std::wstring(L"Tray1"), PlatW(entry.pszTray));
    EXPECT_EQ(std::wstring(L"A4"), PlatW(entry.pszForm));
    EXPECT_EQ(1, entry.wFlag);
    p = NextTrayFormEntry(p, read.pEnd, &entry);
    EXPECT_EQ(std::wstring(L"Letter"), PlatW(entry.pszForm));
    EXPECT_EQ(2, entry.wFlag);
    // At the end mark the walker returns the same position.
    EXPECT_EQ(p, NextTrayFormEntry(p, read.pEnd, &entry));
    ReleaseTrayFormTable(&read);
}

// The read refuses a table whose header does not equal the byte count stored, whether larger or
// smaller.
TEST_F(StoreSpoolerTest, TrayFormTableWithAWrongHeaderIsIgnored)
{
    struct Case {
        const char* pszWhat;
        WORD wHeader;  // 0: the true size
        BOOL bAccepted;
    };
    const Case kCases[] = {
        {"header too large", 200, FALSE},
        {"header too small", 4, FALSE},
        {"first character of an old-layout table", 0x0054, FALSE},
        {"sound", 0, TRUE},
    };
    for (const Case& c : kCases) {
        std::vector<BYTE> table = TrayTable({L"Tray1", L"A4", L""}, c.wHeader);
        ASSERT_TRUE(WriteTrayFormTable(Printer(), table.data(), static_cast<DWORD>(table.size())));
        TrayFormTable read;
        EXPECT_EQ(c.bAccepted, ReadTrayFormTable(Printer(), &read)) << c.pszWhat;
        // Release is called after a refused read as well.
        ReleaseTrayFormTable(&read);
    }
}

TEST_F(StoreSpoolerTest, TrayFormTableThatLiesAboutItsEntriesIsWalkedWithinItsBytes)
{
    // Header and size agree, but the last name runs into the end of the data.
    std::vector<BYTE> table = TrayTable({L"Tray1", L"A4", L""}, 0);
    // Dropping the last two bytes removes the zero end word.
    table.resize(table.size() - 2);  // no end mark
    const wchar_t kTail[] = L"Tr";
    // Appends two characters with no terminator, four bytes.
    table.insert(table.end(), reinterpret_cast<const BYTE*>(kTail), reinterpret_cast<const BYTE*>(kTail) + 4);
    WORD w = static_cast<WORD>(table.size());
    // The header is rewritten to the new length, so the read accepts the table.
    std::memcpy(table.data(), &w, sizeof(w));
    ASSERT_TRUE(WriteTrayFormTable(Printer(), table.data(), static_cast<DWORD>(table.size())));

    TrayFormTable read;
    ASSERT_TRUE(ReadTrayFormTable(Printer(), &read));
    int cEntries = 0;
    TrayFormEntry entry;
    for (const BYTE* p = read.pEntries;;) {
        const BYTE* pNext = NextTrayFormEntry(p, read.pEnd, &entry);
        if (pNext == p)
            break;
        ++cEntries;
        p = pNext;
    }
    // Only the one whole entry counts; the cut-off name ends the walk.
    EXPECT_EQ(1, cEntries);
    ReleaseTrayFormTable(&read);
}

}  // namespace

// This program's steps: the store's accessory step is counted.
const ContextSteps g_steps = {
    NoQuickPrintValues,
    NoWatermarkRefresh,
    NoStaleWatermarkClear,
    DeriveAccessoriesCounting,
    NoQuickSetupRecord,
};

// Document events against wine's spooler: the pause history in the printer
// data "JIT" of a real printer, the sleep hint in the job's record, and the
// macro list file.
#include "entry/document_event.h"

#include <gtest/gtest.h>
#include <shlobj.h>
#include <winddiui.h>
#include <winspool.h>

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "core/build_config.h"
#include "core/spooler.h"
#include "entry/idle_history.h"
#include "entry/named_lock.h"
#include "settings/job_settings.h"
#include "tests/support/test_printer.h"
#include "tests/support/test_threads.h"
#include "tools/companion_tools.h"

namespace {

// The model and description file for every printer the fixture installs; the path is relative to
// the working directory.
const wchar_t kModelName[] = L"TARSEN VL-N700K";
const wchar_t kDescriptionFile[] = L"../../data/VLN700K.PPD";

// The clock of the events: seconds after a fixed local time.
std::atomic<LONGLONG> g_llClockSeconds{0};

// Stands in for GetLocalTime in the document events. It adds g_llClockSeconds to a fixed 08:00:00
// base through a FILETIME, which counts 100 ns ticks, hence the factor of 10 000 000. Example: 300
// seconds gives 08:05:00 on the same day.
void WINAPI TestLocalTime(LPSYSTEMTIME pTime)
{
    SYSTEMTIME stBase = {2024, 5, 3, 1, 8, 0, 0, 0};  // 1 May 2024 08:00:00
    FILETIME ft;
    SystemTimeToFileTime(&stBase, &ft);
    ULARGE_INTEGER u;
    u.LowPart = ft.dwLowDateTime;
    u.HighPart = ft.dwHighDateTime;
    u.QuadPart += static_cast<ULONGLONG>(g_llClockSeconds.load()) * 10000000ull;
    ft.dwLowDateTime = u.LowPart;
    ft.dwHighDateTime = u.HighPart;
    FileTimeToSystemTime(&ft, pTime);
}

void SetClock(LONGLONG llSeconds)
{
    g_llClockSeconds = llSeconds;
}

// A job settings record as the driver's defaults leave the members used here.
struct Record {
    JobSettings js;

    // A zeroed record with the current sizes and the driver's signature, so the events accept it.
    // Sleep mode 0 is the mode these tests expect the event to act on, and hint 5 makes any change
    // visible.
    Record()
    {
        memset(&js, 0, sizeof(js));
        js.dm.dmSize = JS_PUBLIC_SIZE;
        js.dm.dmDriverExtra = JS_PRIVATE_SIZE;
        js.dm.dmSpecVersion = JS_SPEC_VERSION;
        js.priv.dwSignature = JS_PRIVATE_SIGNATURE;
        js.priv.sSleepMode = 0;
        js.priv.wSleepHint = 5;
        // TearDown deletes this option file from the Windows directory.
        memcpy(js.priv.szOptionIni, u"qvtest.ini", sizeof(u"qvtest.ini"));
        js.priv.lMacroId = 7;
        memcpy(js.priv.szMacroName, u"Letterhead", sizeof(u"Letterhead"));
    }
    // The events take the record as a DEVMODEW, and js starts with its public part dm.
    DEVMODEW* Dm() { return reinterpret_cast<DEVMODEW*>(&js); }
};

// Runs DOCUMENTEVENT_CREATEDCPRE with the record; the output pointer the
// event hands back (null when none).
DEVMODEW* CreateDc(HANDLE hPrinter, DEVMODEW* pdm)
{
    DOCEVENT_CREATEDCPRE in = {const_cast<wchar_t*>(L"driver"), const_cast<wchar_t*>(L"device"), pdm, FALSE};
    DEVMODEW* pOut = nullptr;
    // Every call is expected to report success, whether or not the record was accepted.
    EXPECT_EQ(DOCUMENTEVENT_SUCCESS, DrvDocumentEvent(hPrinter, nullptr, DOCUMENTEVENT_CREATEDCPRE, sizeof(in), &in,
                                                      sizeof(pOut), &pOut));
    return pOut;
}

void StartDoc(HANDLE hPrinter)
{
    EXPECT_EQ(DOCUMENTEVENT_SUCCESS, DrvDocumentEvent(hPrinter, nullptr, DOCUMENTEVENT_STARTDOC, 0, nullptr, 0, nullptr));
}

void EndDoc(HANDLE hPrinter)
{
    EXPECT_EQ(DOCUMENTEVENT_SUCCESS, DrvDocumentEvent(hPrinter, nullptr, DOCUMENTEVENT_ENDDOC, 0, nullptr, 0, nullptr));
}

// The stored "JIT" bytes; empty when the value is missing.
std::vector<BYTE> ReadJit(HANDLE hPrinter, BOOL* pbExists = nullptr)
{
    DWORD dwType = 0, cb = 0;
    // A 64 KiB buffer holds any table these tests write; a value that does not fit reads as
    // missing.
    std::vector<BYTE> v(64 * 1024);
    DWORD dwErr = GetPrinterDataW(hPrinter, const_cast<wchar_t*>(L"JIT"), &dwType, v.data(),
                                  static_cast<DWORD>(v.size()), &cb);
    if (pbExists)
        *pbExists = dwErr == ERROR_SUCCESS;
    // pbExists tells a missing value from an empty one, which both give an empty vector.
    v.resize(dwErr == ERROR_SUCCESS ? cb : 0);
    return v;
}

void WriteJit(HANDLE hPrinter, const std::vector<BYTE>& v)
{
    ASSERT_EQ(static_cast<DWORD>(ERROR_SUCCESS),
              SetPrinterDataW(hPrinter, const_cast<wchar_t*>(L"JIT"), REG_BINARY, const_cast<BYTE*>(v.data()),
                              static_cast<DWORD>(v.size())));
}

// The entry of a port in a table; FALSE when not found.
BOOL FindEntry(const std::vector<BYTE>& v, const char* pszPort, IdleEntry* pEntry)
{
    // The table header starts with the entry count in its first 4 bytes.
    if (v.size() < IDLE_TABLE_HEADER)
        return FALSE;
    DWORD c;
    memcpy(&c, v.data(), 4);
    // Stops at the stored count or at the first entry that would run past the data, so a damaged
    // count such as 500 cannot read beyond the buffer.
    for (DWORD i = 0; i < c && IDLE_TABLE_HEADER + (i + 1) * sizeof(IdleEntry) <= v.size(); ++i) {
        memcpy(pEntry, v.data() + IDLE_TABLE_HEADER + i * sizeof(IdleEntry), sizeof(IdleEntry));
        // Port names are compared without regard to case.
        if (_stricmp(pEntry->szPort, pszPort) == 0)
            return TRUE;
    }
    return FALSE;
}

// Builds a one-entry table for pszPort with the given pauses, the last job ending llEndSeconds
// after the base time.
std::vector<BYTE> TableWith(const char* pszPort, const std::vector<DWORD>& history, LONGLONG llEndSeconds)
{
    IdleEntry e = {};
    strncpy(e.szPort, pszPort, sizeof(e.szPort) - 1);
    SYSTEMTIME st;
    // Borrows the clock to turn the seconds into the same local time the events see, then restores
    // it.
    LONGLONG llSave = g_llClockSeconds;
    SetClock(llEndSeconds);
    TestLocalTime(&st);
    SetClock(llSave);
    memcpy(&e.stLastEnd, &st, sizeof(st));
    e.cHistory = static_cast<DWORD>(history.size());
    for (size_t i = 0; i < history.size(); ++i)
        e.adwHistory[i] = history[i];
    std::vector<BYTE> v(IDLE_TABLE_HEADER + sizeof(e));
    DWORD c = 1;
    memcpy(v.data(), &c, 4);
    memcpy(v.data() + IDLE_TABLE_HEADER, &e, sizeof(e));
    return v;
}

class DocumentEvent : public ::testing::Test {
protected:
    TestPrinter m_printer = {};

    void Install(const wchar_t* pszPort)
    {
        TestPrinterSetup setup = {};
        setup.pszDriverName = kModelName;
        setup.pszDataFile = kDescriptionFile;
        setup.pszNameStem = L"DocEvent";
        setup.pszPort = pszPort;
        ASSERT_TRUE(InstallTestPrinter(&setup, &m_printer)) << "printer not installed, error " << GetLastError();
    }
    void SetUp() override
    {
        // From here on the events read the test clock, which starts at 0 for each test.
        g_pfnDocEventLocalTime = TestLocalTime;
        SetClock(0);
        // Macro registration needs a file name it may write: none here.
        RegDeleteKeyW(HKEY_CURRENT_USER, PlatW(g_build.szVendorKey));
    }
    // Restores the clock hook and the whole spooler table, because tests replace its members.
    void TearDown() override
    {
        RemoveTestPrinter(&m_printer);
        g_pfnDocEventLocalTime = ::GetLocalTime;
        g_spooler = g_spoolerPlatform;
        wchar_t szWin[MAX_PATH];
        GetWindowsDirectoryW(szWin, MAX_PATH);
        DeleteFileW((std::wstring(szWin) + L"\\qvtest.ini").c_str());
    }
};

TEST_F(DocumentEvent, FirstJobEverGivesHint99AndLeavesOneEntryAtEnd)
{
    Install(L"LPT1:");
    HANDLE h = m_printer.hPrinter;
    Record rec;
    // An accepted record is handed back as the output.
    EXPECT_EQ(rec.Dm(), CreateDc(h, rec.Dm())) << "the same record is handed back";
    // With no stored history the hint is 99 and the idle time is 0.
    EXPECT_EQ(99, rec.js.priv.wSleepHint);
    EXPECT_EQ(0u, rec.js.priv.lIdleSeconds);
    StartDoc(h);
    BOOL bExists = TRUE;
    ReadJit(h, &bExists);
    EXPECT_FALSE(bExists) << "nothing is written before the first job ends";

    // The job ends 300 seconds after the base, at 08:05.
    SetClock(300);
    EndDoc(h);
    std::vector<BYTE> v = ReadJit(h, &bExists);
    ASSERT_TRUE(bExists);
    // 140 bytes are the header plus one entry.
    ASSERT_EQ(140u, v.size());
    IdleEntry e;
    ASSERT_TRUE(FindEntry(v, "LPT1:", &e));
    // The first job has no earlier end, so no pause is recorded.
    EXPECT_EQ(0u, e.cHistory);
    EXPECT_EQ(8, e.stLastEnd.wHour);
    EXPECT_EQ(5, e.stLastEnd.wMinute);
}

TEST_F(DocumentEvent, PauseAfterTenShortOnesGivesHint96AndJoinsTheHistory)
{
    Install(L"LPT1:");
    HANDLE h = m_printer.hPrinter;
    // Ten pauses of 120 seconds, the last job having ended at 0.
    WriteJit(h, TableWith("LPT1:", std::vector<DWORD>(10, 120), 0));

    // 1800 seconds later the idle time is 1800, and the hint drops to 96.
    SetClock(1800);
    Record rec;
    CreateDc(h, rec.Dm());
    EXPECT_EQ(96, rec.js.priv.wSleepHint);
    EXPECT_EQ(1800u, rec.js.priv.lIdleSeconds);

    StartDoc(h);
    SetClock(1860);
    EndDoc(h);
    IdleEntry e;
    ASSERT_TRUE(FindEntry(ReadJit(h), "LPT1:", &e));
    ASSERT_EQ(11u, e.cHistory);
    // The pause measured when the DC was created is appended as the eleventh; the end at 1860
    // seconds gives minute 31.
    EXPECT_EQ(1800u, e.adwHistory[10]);
    EXPECT_EQ(0u, e.dwPendingPause);
    EXPECT_EQ(31, e.stLastEnd.wMinute);
}

TEST_F(DocumentEvent, NetworkPortSetsBit15AndALocalOneClearsIt)
{
    struct Case {
        const wchar_t* pszPort;
        WORD wBefore, wExpected;
    } aCases[] = {
        {L"\\\\server\\queue", 5, 0x8000 | 99},
        {L"LPT1:", 0x8000 | 5, 99},
    };
    for (const Case& c : aCases) {
        Install(c.pszPort);
        Record rec;
        rec.js.priv.wSleepHint = c.wBefore;
        CreateDc(m_printer.hPrinter, rec.Dm());
        EXPECT_EQ(c.wExpected, rec.js.priv.wSleepHint);
        // Each case installs its own printer and removes it before the next one.
        RemoveTestPrinter(&m_printer);
    }
}

TEST_F(DocumentEvent, RecordsThatAreNotOursOrNotIntelligentSleepAreLeftAlone)
{
    Install(L"LPT1:");
    HANDLE h = m_printer.hPrinter;

    Record other;
    other.js.priv.sSleepMode = 3;  // manual sleep time
    // Manual sleep mode: no output record, and the hint is untouched.
    EXPECT_EQ(nullptr, CreateDc(h, other.Dm()));
    EXPECT_EQ(5, other.js.priv.wSleepHint);

    Record foreign;
    foreign.js.priv.dwSignature = 0x12345678;
    EXPECT_EQ(nullptr, CreateDc(h, foreign.Dm()));
    EXPECT_EQ(5, foreign.js.priv.wSleepHint);

    // A private part too short to hold the members: never touched, however
    // the bytes that follow look.
    std::vector<BYTE> shortRec(JS_PUBLIC_SIZE + 8, 0);
    DEVMODEW* pShort = reinterpret_cast<DEVMODEW*>(shortRec.data());
    pShort->dmSize = JS_PUBLIC_SIZE;
    pShort->dmDriverExtra = 8;
    DWORD dwSig = JS_PRIVATE_SIGNATURE;
    memcpy(shortRec.data() + JS_PUBLIC_SIZE + 4, &dwSig, 4);
    EXPECT_EQ(nullptr, CreateDc(h, pShort));

    // A request without a record and one without any input both still report success.
    DOCEVENT_CREATEDCPRE in = {nullptr, nullptr, nullptr, FALSE};
    EXPECT_EQ(DOCUMENTEVENT_SUCCESS,
              DrvDocumentEvent(h, nullptr, DOCUMENTEVENT_CREATEDCPRE, sizeof(in), &in, 0, nullptr));
    EXPECT_EQ(DOCUMENTEVENT_SUCCESS, DrvDocumentEvent(h, nullptr, DOCUMENTEVENT_CREATEDCPRE, 0, nullptr, 0, nullptr));
    // Events without an action, and a spooled job's end.
    for (int iEvent : {2, 3, 4, 6, 7, 9, 10, 11, 12, 13, 14, 99})
        EXPECT_EQ(DOCUMENTEVENT_SUCCESS, DrvDocumentEvent(h, nullptr, iEvent, 0, nullptr, 0, nullptr));
    BOOL bExists = TRUE;
    ReadJit(h, &bExists);
    // None of these events writes the history.
    EXPECT_FALSE(bExists);
    // The end of a spooled job does write it.
    EXPECT_EQ(DOCUMENTEVENT_SUCCESS,
              DrvDocumentEvent(h, nullptr, DOCUMENTEVENT_ENDDOC | DOCUMENTEVENT_SPOOLED, 0, nullptr, 0, nullptr));
    ReadJit(h, &bExists);
    EXPECT_TRUE(bExists);
}

TEST_F(DocumentEvent, DamagedStoredTableIsReplacedAtTheEndOfAJob)
{
    Install(L"LPT1:");
    HANDLE h = m_printer.hPrinter;
    std::vector<BYTE> damaged = TableWith("COM1:", {}, 0);
    // The count claims 500 entries where there is room for one.
    DWORD cHuge = 500;
    memcpy(damaged.data(), &cHuge, 4);
    WriteJit(h, damaged);

    Record rec;
    CreateDc(h, rec.Dm());
    // The damaged table is read as no history.
    EXPECT_EQ(99, rec.js.priv.wSleepHint);
    EndDoc(h);
    std::vector<BYTE> v = ReadJit(h);
    // It is rewritten with the single LPT1 entry, and the COM1 entry is dropped.
    ASSERT_EQ(140u, v.size());
    IdleEntry e;
    EXPECT_TRUE(FindEntry(v, "LPT1:", &e));
}

// The pause history of several applications printing at once. Each thread
// prints to a port of its own (the level-2 information is changed per
// thread), so every thread's entry must hold exactly the pauses of its own
// jobs: an update made from a stale read would drop another thread's.
thread_local const wchar_t* t_pszPort = nullptr;

// Replaces the level-2 port name with the calling thread's port after the platform call; on the
// main thread t_pszPort is null, so nothing changes.
BOOL WINAPI PortPerThread(HANDLE hPrinter, DWORD dwLevel, LPBYTE pBuf, DWORD cbBuf, LPDWORD pcbNeeded)
{
    BOOL bOk = g_spoolerPlatform.pfnGetPrinter(hPrinter, dwLevel, pBuf, cbBuf, pcbNeeded);
    if (bOk && dwLevel == 2 && pBuf && t_pszPort)
        reinterpret_cast<PRINTER_INFO_2W*>(pBuf)->pPortName = const_cast<wchar_t*>(t_pszPort);
    return bOk;
}

TEST_F(DocumentEvent, ConcurrentJobsLoseNoPause)
{
    Install(L"LPT1:");
    g_spooler.pfnGetPrinter = PortPerThread;
    const int cThreads = 4;
    const int cJobs = 15;  // 14 pauses each: below the history's limit of 20
    static const wchar_t* const apszPorts[cThreads] = {L"TP0:", L"TP1:", L"TP2:", L"TP3:"};
    // A failed open adds 1000, which keeps it apart from lost pauses.
    std::atomic<int> cLost{0};
    // Copied before the threads start, so no thread reads the fixture.
    const std::wstring sName = m_printer.szName;

    ASSERT_TRUE(RunOnThreads(cThreads, [&](int t) {
        t_pszPort = apszPorts[t];
        char szPort[8];
        // FindEntry compares narrow port names.
        WideCharToMultiByte(CP_ACP, 0, apszPorts[t], -1, szPort, 8, nullptr, nullptr);
        HANDLE h = nullptr;
        PRINTER_DEFAULTSW defaults = {nullptr, nullptr, PRINTER_ACCESS_USE};
        if (!OpenPrinterW(const_cast<wchar_t*>(sName.c_str()), &h, &defaults)) {
            cLost += 1000;
            return;
        }
        for (int i = 0; i < cJobs; ++i) {
            // The clock is shared, so other threads also move it, and each pause is at least 7
            // seconds.
            g_llClockSeconds += 7;  // every pause is at least a few seconds
            DrvDocumentEvent(h, nullptr, DOCUMENTEVENT_STARTDOC, 0, nullptr, 0, nullptr);
            g_llClockSeconds += 3;
            DrvDocumentEvent(h, nullptr, DOCUMENTEVENT_ENDDOC, 0, nullptr, 0, nullptr);
            // Right after its own job, the thread's entry holds a pause
            // per job after the first; fewer means an update was lost.
            IdleEntry e;
            // After its job i a thread's entry holds i pauses.
            if (!FindEntry(ReadJit(h), szPort, &e) || e.cHistory != static_cast<DWORD>(i))
                ++cLost;
        }
        ClosePrinter(h);
    }));
    EXPECT_EQ(0, cLost.load());

    // The hook is removed before the final read, so the table is seen as stored.
    g_spooler = g_spoolerPlatform;
    std::vector<BYTE> v = ReadJit(m_printer.hPrinter);
    // There is exactly one entry per thread port and none for LPT1, where no job ran.
    EXPECT_EQ(IDLE_TABLE_HEADER + cThreads * sizeof(IdleEntry), v.size());
    for (int t = 0; t < cThreads; ++t) {
        char szPort[8];
        WideCharToMultiByte(CP_ACP, 0, apszPorts[t], -1, szPort, 8, nullptr, nullptr);
        IdleEntry e;
        ASSERT_TRUE(FindEntry(v, szPort, &e)) << szPort;
        EXPECT_EQ(static_cast<DWORD>(cJobs - 1), e.cHistory) << szPort;
    }
}

// A server name in the level-2 information makes the printer look like another computer's.
BOOL WINAPI OnAnotherComputer(HANDLE hPrinter, DWORD dwLevel, LPBYTE pBuf, DWORD cbBuf, LPDWORD pcbNeeded)
{
    BOOL bOk = g_spoolerPlatform.pfnGetPrinter(hPrinter, dwLevel, pBuf, cbBuf, pcbNeeded);
    if (bOk && dwLevel == 2 && pBuf)
        reinterpret_cast<PRINTER_INFO_2W*>(pBuf)->pServerName = const_cast<wchar_t*>(L"\\\\other");
    return bOk;
}

TEST_F(DocumentEvent, PrinterOnAnotherComputerIsReadOnly)
{
    Install(L"LPT1:");
    HANDLE h = m_printer.hPrinter;
    // The table is stored before the hook goes in.
    WriteJit(h, TableWith("LPT1:", {}, 0));
    g_spooler.pfnGetPrinter = OnAnotherComputer;

    SetClock(3000);
    StartDoc(h);
    EndDoc(h);
    IdleEntry e;
    ASSERT_TRUE(FindEntry(ReadJit(h), "LPT1:", &e));
    // stLastEnd keeps minute 0 from the stored table.
    EXPECT_EQ(0, e.stLastEnd.wMinute) << "nothing written for a printer of another computer";

    Record rec;
    CreateDc(h, rec.Dm());
    // Creating a DC still reads the history: 3000 seconds since the end at 0.
    EXPECT_EQ(3000u, rec.js.priv.lIdleSeconds);
    EXPECT_EQ(0x8000, rec.js.priv.wSleepHint & 0x8000) << "a server name makes it a network printer";
}

// Stubs that refuse every printer data write and read.
DWORD WINAPI RefusedWrite(HANDLE, LPWSTR, DWORD, LPBYTE, DWORD)
{
    return ERROR_ACCESS_DENIED;
}

DWORD WINAPI RefusedRead(HANDLE, LPWSTR, LPDWORD, LPBYTE, DWORD, LPDWORD)
{
    return ERROR_ACCESS_DENIED;
}

TEST_F(DocumentEvent, HistoryThatCannotBeReadCountsAsNone)
{
    struct Case {
        const wchar_t* pszPort;
        WORD wExpected;
    } aCases[] = {
        {L"LPT1:", 99},
        {L"\\\\server\\queue", 0x8000 | 99},
    };
    for (const Case& c : aCases) {
        Install(c.pszPort);
        WriteJit(m_printer.hPrinter, TableWith("LPT1:", {120}, 0));
        g_spooler.pfnGetPrinterData = RefusedRead;
        SetClock(1800);
        Record rec;
        // The record carries another job's values, which must be reset.
        rec.js.priv.wSleepHint = 0x8000 | 5;  // another job's values
        rec.js.priv.lIdleSeconds = 4321;
        CreateDc(m_printer.hPrinter, rec.Dm());
        // The local port clears bit 15 and the UNC port keeps it, both with hint 99 and idle time
        // 0.
        EXPECT_EQ(c.wExpected, rec.js.priv.wSleepHint);
        EXPECT_EQ(0u, rec.js.priv.lIdleSeconds);
        g_spooler = g_spoolerPlatform;
        RemoveTestPrinter(&m_printer);
    }
}

TEST_F(DocumentEvent, WriteTheUserMayNotMakeIsLostQuietly)
{
    Install(L"LPT1:");
    HANDLE h = m_printer.hPrinter;
    g_spooler.pfnSetPrinterData = RefusedWrite;
    // The job end still reports success.
    EndDoc(h);
    BOOL bExists = TRUE;
    ReadJit(h, &bExists);
    EXPECT_FALSE(bExists);
    Record rec;
    CreateDc(h, rec.Dm());
    // Since nothing was stored, the next DC sees no history.
    EXPECT_EQ(99, rec.js.priv.wSleepHint);
}

TEST(NamedLock, NameIsFreeOfBackslashesAndOfCase)
{
    wchar_t sz[MAX_PATH];
    ASSERT_TRUE(NamedLockName(L"Stem ", L"\\\\Server\\Laser 1", TRUE, sz, MAX_PATH));
    std::wstring s = sz;
    // TRUE gives the "Global\" namespace prefix.
    EXPECT_EQ(0u, s.find(L"Global\\Stem "));
    // No backslash at index 7 or later, which is after "Global\".
    EXPECT_EQ(std::wstring::npos, s.find(L'\\', 7));
    // Only the namespace prefix may hold a backslash: the name must make a lock.
    HANDLE hMutex = CreateMutexW(nullptr, FALSE, sz);
    EXPECT_NE(nullptr, hMutex) << "error " << GetLastError();
    if (hMutex)
        CloseHandle(hMutex);
    wchar_t szOther[MAX_PATH];
    ASSERT_TRUE(NamedLockName(L"Stem ", L"\\\\SERVER\\laser 1", TRUE, szOther, MAX_PATH));
    // Names that differ only in case give the same lock name.
    EXPECT_STREQ(sz, szOther);
    ASSERT_TRUE(NamedLockName(L"Stem ", L"Laser", FALSE, sz, MAX_PATH));
    EXPECT_EQ(0u, std::wstring(sz).find(L"Local\\"));
    EXPECT_TRUE(NamedLockName(L"Stem ", std::wstring(1000, L'x').c_str(), TRUE, sz, MAX_PATH));
    // A long name is cut to MAX_PATH - 1 characters, and the call still succeeds.
    EXPECT_EQ(static_cast<size_t>(MAX_PATH - 1), wcslen(sz));
    // A buffer of 5 characters is too small, so the call fails.
    EXPECT_FALSE(NamedLockName(L"Stem ", L"x", TRUE, sz, 5));

    // A path full of backslashes still yields a lock.
    HANDLE hLock = AcquireNamedLock(L"Stem ", L"C:\\a\\b.ini");
    EXPECT_NE(nullptr, hLock);
    ReleaseNamedLock(hLock);
}

}  // namespace

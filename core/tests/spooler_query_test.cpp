// The allocate-and-query wrappers against a scripted spooler, and the heap
// string copies.
#include "core/spooler_query.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "core/spooler.h"

namespace {

// One scripted answer per call: result, last error, size reported.
struct Answer {
    BOOL bResult;
    DWORD dwError;
    DWORD cbNeeded;
};

// Per-case state the fakes read and write: two scripted answers, how many calls arrived and, per
// call, whether a buffer came and its size.
struct Script {
    Answer aAnswers[2];
    int cCalls;
    DWORD cbBufferSeen[2];
    bool bBufferSeen[2];
};
Script g_script;

const wchar_t kPayload[] = L"Payload";

// Shared body of the three fakes: answers call i from the script, refuses any third call, and
// writes kPayload only for a success with a buffer that fits it. The last error is set after the
// copy, so the caller reads the scripted one.
BOOL Reply(LPBYTE pBuf, DWORD cbBuf, LPDWORD pcbNeeded)
{
    int i = g_script.cCalls++;
    if (i >= 2)
        return FALSE;
    g_script.bBufferSeen[i] = pBuf != nullptr;
    g_script.cbBufferSeen[i] = cbBuf;
    const Answer& a = g_script.aAnswers[i];
    *pcbNeeded = a.cbNeeded;
    if (a.bResult && pBuf && cbBuf >= sizeof(kPayload))
        memcpy(pBuf, kPayload, sizeof(kPayload));
    SetLastError(a.dwError);
    return a.bResult;
}

BOOL WINAPI FakeGetPrinter(HANDLE, DWORD, LPBYTE pBuf, DWORD cbBuf, LPDWORD pcbNeeded)
{
    return Reply(pBuf, cbBuf, pcbNeeded);
}

BOOL WINAPI FakeGetPrinterDriver(HANDLE, LPWSTR pEnv, DWORD, LPBYTE pBuf, DWORD cbBuf, LPDWORD pcbNeeded)
{
    EXPECT_EQ(nullptr, pEnv);  // current environment
    return Reply(pBuf, cbBuf, pcbNeeded);
}

BOOL WINAPI FakeEnumForms(HANDLE, DWORD dwLevel, LPBYTE pBuf, DWORD cbBuf, LPDWORD pcbNeeded, LPDWORD pcReturned)
{
    // Every call also reports three forms, so a count of 3 at the caller shows it passed the count
    // on and 0 shows it did not.
    EXPECT_EQ(1u, dwLevel);
    *pcReturned = 3;
    return Reply(pBuf, cbBuf, pcbNeeded);
}

enum Query { QUERY_PRINTER, QUERY_DRIVER, QUERY_FORMS };

// The dummy handle only reaches the fakes, which ignore it.
void* RunQuery(Query q, DWORD* pcForms)
{
    switch (q) {
    case QUERY_PRINTER:
        return GetPrinterInfoAlloc(reinterpret_cast<HANDLE>(1), 2);
    case QUERY_DRIVER:
        return GetDriverInfoAlloc(reinterpret_cast<HANDLE>(1), 3);
    default:
        return EnumFormsAlloc(reinterpret_cast<HANDLE>(1), pcForms);
    }
}

struct QueryCase {
    const char* pszName;
    Answer aAnswers[2];
    int cCallsExpected;
    bool bBlockExpected;
    DWORD dwErrorExpected;
};

// Each case gives both answers, the calls expected, whether a block comes back and the last error
// then; in the success case the first call asks for 64 bytes.
const QueryCase kCases[] = {
    {"two calls", {{FALSE, ERROR_INSUFFICIENT_BUFFER, 64}, {TRUE, 0, 64}}, 2, true, 0},
    // Only "buffer too small" leads to the second call.
    {"first call fails otherwise", {{FALSE, ERROR_INVALID_HANDLE, 0}, {TRUE, 0, 0}}, 1, false,
     ERROR_INVALID_HANDLE},
    {"first call succeeds", {{TRUE, 0, 0}, {TRUE, 0, 0}}, 1, false, 0},
    // The block is freed and the spooler's error kept.
    {"second call fails", {{FALSE, ERROR_INSUFFICIENT_BUFFER, 64}, {FALSE, ERROR_ACCESS_DENIED, 64}}, 2, false,
     ERROR_ACCESS_DENIED},
};

class SpoolerQuery : public ::testing::TestWithParam<Query> {
protected:
    void SetUp() override
    {
        g_spooler.pfnGetPrinter = FakeGetPrinter;
        g_spooler.pfnGetPrinterDriver = FakeGetPrinterDriver;
        g_spooler.pfnEnumForms = FakeEnumForms;
    }
    // Restores the real entry points so later tests, the live one included, use the spooler.
    void TearDown() override { g_spooler = g_spoolerPlatform; }
};

TEST_P(SpoolerQuery, AsksForTheSizeThenFillsAGlobalBlock)
{
    for (const QueryCase& c : kCases) {
        g_script = Script{};
        g_script.aAnswers[0] = c.aAnswers[0];
        g_script.aAnswers[1] = c.aAnswers[1];
        // 99 is a marker: a failing forms query must reset it to 0.
        DWORD cForms = 99;
        void* p = RunQuery(GetParam(), &cForms);
        EXPECT_EQ(c.cCallsExpected, g_script.cCalls) << c.pszName;
        // The size query must never pass a buffer.
        EXPECT_FALSE(g_script.bBufferSeen[0]) << c.pszName;
        if (!c.bBlockExpected) {
            EXPECT_EQ(nullptr, p) << c.pszName;
            EXPECT_EQ(c.dwErrorExpected, GetLastError()) << c.pszName;
            if (GetParam() == QUERY_FORMS) {
                EXPECT_EQ(0u, cForms) << c.pszName;
            }
            continue;
        }
        ASSERT_NE(nullptr, p) << c.pszName;
        EXPECT_TRUE(g_script.bBufferSeen[1]) << c.pszName;
        EXPECT_EQ(64u, g_script.cbBufferSeen[1]) << c.pszName;
        // The block is exactly the size the first call reported.
        EXPECT_EQ(64u, GlobalSize(p)) << c.pszName;
        EXPECT_STREQ(kPayload, static_cast<wchar_t*>(p)) << c.pszName;
        if (GetParam() == QUERY_FORMS) {
            EXPECT_EQ(3u, cForms) << c.pszName;
        }
        // GlobalFree returns null on success, confirming the pointer is a global block.
        EXPECT_EQ(nullptr, GlobalFree(p));
    }
}

// Runs the case table once per wrapper.
INSTANTIATE_TEST_SUITE_P(EachQuery, SpoolerQuery, ::testing::Values(QUERY_PRINTER, QUERY_DRIVER, QUERY_FORMS));

TEST(HeapCopies, WideAndAnsiAsWide)
{
    // A private heap, so HeapSize reports each block's size and HeapDestroy frees them all.
    HANDLE hHeap = HeapCreate(0, 4096, 0);
    ASSERT_NE(nullptr, hHeap);
    wchar_t* psz = HeapDupWide(L"Generic Laser", hHeap);
    ASSERT_NE(nullptr, psz);
    EXPECT_STREQ(L"Generic Laser", psz);
    // Block size is the text with its terminator: 14 wide characters.
    EXPECT_EQ(sizeof(L"Generic Laser"), HeapSize(hHeap, 0, psz));

    wchar_t* pszEmpty = HeapDupWide(L"", hHeap);
    ASSERT_NE(nullptr, pszEmpty);
    EXPECT_EQ(0, pszEmpty[0]);

    wchar_t* pszConv = HeapDupAnsiAsWide("Caf\xE9 \x80", hHeap);  // code page 1252 in a fresh prefix
    ASSERT_NE(nullptr, pszConv);
    EXPECT_STREQ(L"Caf\u00E9 \u20AC", pszConv);
    // Six characters plus terminator: one wide character per ANSI byte here.
    EXPECT_EQ(7 * sizeof(wchar_t), HeapSize(hHeap, 0, pszConv));
    HeapDestroy(hHeap);
}

TEST(SpoolerQueryLive, UnknownPrinterGivesNull)
{
    // The real spooler with a handle it never gave out.
    DWORD cForms = 5;
    // The real spooler refuses a null handle, so each wrapper returns null.
    EXPECT_EQ(nullptr, GetPrinterInfoAlloc(nullptr, 2));
    EXPECT_EQ(nullptr, GetDriverInfoAlloc(nullptr, 3));
    EXPECT_EQ(nullptr, EnumFormsAlloc(nullptr, &cForms));
    // Cleared to 0 even though the query failed.
    EXPECT_EQ(0u, cForms);
}

}  // namespace

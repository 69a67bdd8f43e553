/*
 * Tests the pause-history logic of the document event. ComputeSleepHint turns the current pause
 * and the stored pauses into a hint number, IdleSecondsBetween measures whole seconds between two
 * stored times, and IsNetworkName recognises port names that begin with two slashes of one kind.
 * UpdateIdleTable reads a per-port byte table and fills an IdleOutcome that says whether a new
 * table must be written, plus the hint and pause to report. The Table helper keeps those bytes in
 * memory and feeds each written table back in, so successive Apply calls act out the order end,
 * document start, device-context start, end across jobs. The tests show the table as a 4-byte
 * entry count followed by 136-byte IdleEntry records, so one entry makes 140 bytes.
 */
#include "entry/idle_history.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Builds a stored time from the given parts; every other field, wMilliseconds included, is zeroed
// by the empty initialiser, so only the arguments affect a difference.
IdleTime At(WORD wYear, WORD wMonth, WORD wDay, WORD wHour, WORD wMinute, WORD wSecond)
{
    IdleTime t = {};
    t.wYear = wYear;
    t.wMonth = wMonth;
    t.wDay = wDay;
    t.wHour = wHour;
    t.wMinute = wMinute;
    t.wSecond = wSecond;
    return t;
}

// One hint row: the current pause in seconds, the stored pauses and the hint expected for them.
struct HintCase {
    const char* pszName;
    DWORD dwPause;
    std::vector<DWORD> history;  // oldest first
    WORD wExpected;
};

TEST(SleepHint, FollowsThePauseHistoryRules)
{
    // Worked row: (1800 + 10 × 120) s over 11 pauses is 3000 / 660, 4 whole minutes on average,
    // and 100 − 4 gives the expected 96.
    const std::vector<DWORD> tenShort(10, 120);
    // The expected formulas read as 100 minus the mean pause in whole minutes over the current
    // pause and the history, e.g. (1800 + 4 × 5940) / 300 = 85 gives 15; in the one-hour row the
    // 7200 s current pause enters the sum as 5940, giving 100 − 9540 / 120 = 21. Other rows check
    // the fixed answers: 99 below ten minutes, 90 for exactly 600 s with no history (600 / 60 =
    // 10), and 99 as the ceiling when twenty zero pauses would make the mean 0.
    const HintCase aCases[] = {
        {"first pause, short", 0, {}, 99},
        {"below ten minutes", 599, {7000, 7000}, 99},
        {"30 min after ten 2-min pauses", 1800, tenShort, 96},
        {"2 h, empty history", 7200, {}, 5},
        {"2 h, newest pause 90 min", 7200, {120, 5400}, 1},
        {"2 h, newest pause exactly one hour", 7200, {3600}, 100 - (5940 + 3600) / 120},
        {"30 min after five pauses of 99 min", 1800, {5940, 5940, 5940, 5940, 5940}, 1},
        {"30 min after four pauses of 99 min", 1800, {5940, 5940, 5940, 5940},
         100 - (1800 + 4 * 5940) / 300},
        // A busy pause (a minute or less) takes back one long-pause vote.
        {"busy pause cancels a long one", 1800, {5940, 5940, 5940, 5940, 30, 5940},
         100 - (1800 + 5 * 5940 + 30) / 420},
        // The current pause of 99 minutes or more is the first vote.
        {"long pause itself votes", 6000, {5940, 5940, 5940, 5940, 120}, 1},
        {"exactly ten minutes", 600, {}, 90},
        {"never above 99", 600, std::vector<DWORD>(20, 0), 99},
    };
    for (const HintCase& c : aCases) {
        // An empty vector may yield a null data pointer with a count of 0, so ComputeSleepHint
        // must accept a null history when the count is 0; a later test passes nullptr, 0 on
        // purpose.
        WORD w = ComputeSleepHint(c.dwPause, c.history.data(), static_cast<DWORD>(c.history.size()));
        // The row name is streamed into the failure message so a failing row names itself.
        EXPECT_EQ(c.wExpected, w) << c.pszName;
    }
}

// The history count passed in is trusted only up to IDLE_HISTORY_MAX; a count of 1000 must give
// the same hint as a count of 20 over the same twenty pauses.
TEST(SleepHint, DamagedHistoryCountReadsAtMostTwentyPauses)
{
    // Exactly IDLE_HISTORY_MAX slots, so any read beyond them would leave this array.
    DWORD adw[IDLE_HISTORY_MAX];
    for (DWORD& dw : adw)
        dw = 120;
    // A damaged count of 1000 must not read beyond the 20 stored pauses.
    EXPECT_EQ(ComputeSleepHint(1800, adw, IDLE_HISTORY_MAX), ComputeSleepHint(1800, adw, 1000));
}

// The rows cover a year boundary (23:59:59 to 00:00:01 is 2 s), February of a leap year
// (2024-02-28 to 03-01 is two days) and of a common year (one day), a clock that went backwards,
// and invalid stored dates, all of which give 0.
TEST(IdleSeconds, CountsWholeSecondsAcrossDaysAndYears)
{
    struct Case {
        IdleTime a, b;
        DWORD dwExpected;
    } aCases[] = {
        {At(2024, 5, 1, 10, 0, 0), At(2024, 5, 1, 10, 30, 0), 1800},
        {At(2023, 12, 31, 23, 59, 59), At(2024, 1, 1, 0, 0, 1), 2},
        {At(2024, 2, 28, 12, 0, 0), At(2024, 3, 1, 12, 0, 0), 2 * 86400},  // leap day
        {At(2023, 2, 28, 12, 0, 0), At(2023, 3, 1, 12, 0, 0), 86400},
        // The clock went back (end of summer time): no negative pause.
        {At(2024, 10, 27, 2, 30, 0), At(2024, 10, 27, 2, 10, 0), 0},
        // A damaged stored time gives no pause rather than a huge one.
        {At(2024, 13, 1, 0, 0, 0), At(2024, 5, 1, 0, 0, 0), 0},
        {At(0, 0, 0, 0, 0, 0), At(2024, 5, 1, 0, 0, 0), 0},
        {At(2023, 2, 29, 0, 0, 0), At(2024, 5, 1, 0, 0, 0), 0},
    };
    // The start date goes into the failure message, since several rows share their end time.
    for (const Case& c : aCases)
        EXPECT_EQ(c.dwExpected, IdleSecondsBetween(&c.a, &c.b))
            << c.a.wYear << "-" << c.a.wMonth << "-" << c.a.wDay;

    // 10:00:00.900 to 10:00:01.100 is 0.2 s; comparing only the second fields would give 1, so the
    // expected 0 shows that milliseconds take part and the result is rounded down to whole
    // seconds.
    IdleTime a = At(2024, 5, 1, 10, 0, 0), b = At(2024, 5, 1, 10, 0, 1);
    a.wMilliseconds = 900;
    b.wMilliseconds = 100;
    EXPECT_EQ(0u, IdleSecondsBetween(&a, &b)) << "0.2 s is no whole second";
}

// Only a doubled slash or a doubled backslash counts; one backslash, a mixed pair, a device name,
// the empty string and a null pointer are all refused.
TEST(NetworkName, TwoSlashesOrTwoBackslashes)
{
    EXPECT_TRUE(IsNetworkName("\\\\server\\queue"));
    EXPECT_TRUE(IsNetworkName("//server/queue"));
    EXPECT_FALSE(IsNetworkName("\\server"));
    EXPECT_FALSE(IsNetworkName("/\\server"));
    EXPECT_FALSE(IsNetworkName("LPT1:"));
    EXPECT_FALSE(IsNetworkName(""));
    EXPECT_FALSE(IsNetworkName(nullptr));
}

// A "JIT" table kept in memory, run through the update as the event does.
struct Table {
    // The stored table value; empty both before the first write and when a damaged test stores an
    // empty value.
    std::vector<BYTE> bytes;
    // Whether a stored value exists at all; it tells "no value" apart from "an empty value", and
    // turns TRUE after the first write.
    BOOL bExists = FALSE;

    // Runs one update the way the event does. The output buffer is sized from the current table by
    // IdleTableRoom, so an appended entry fits, and the stored bytes change only when the outcome
    // asks for a write, taking exactly the first cbTable bytes.
    IdleOutcome Apply(const char* pszPort, BOOL bAtEnd, BOOL bWithRecord, const IdleTime& now)
    {
        IdleJob job = {pszPort, bAtEnd, bWithRecord, now};
        std::vector<BYTE> out(IdleTableRoom(bytes.size()));
        IdleOutcome o;
        // With an empty table bytes.data() may be null with a size of 0; UpdateIdleTable is
        // expected to cope with that pair.
        UpdateIdleTable(bytes.data(), bytes.size(), bExists, &job, out.data(), &o);
        if (o.bWrite) {
            // The reported table size must fit in the room that was given, or the assign below
            // would read past the buffer.
            EXPECT_LE(o.cbTable, out.size());
            bytes.assign(out.begin(), out.begin() + o.cbTable);
            bExists = TRUE;
        }
        return o;
    }
    // Reads the 4-byte entry count from the start of the table; memcpy avoids any alignment
    // assumption. Callers use it only after a write, when at least the header is present.
    DWORD Count() const
    {
        DWORD dw;
        memcpy(&dw, bytes.data(), 4);
        return dw;
    }
    // Copies entry i out of the table at IDLE_TABLE_HEADER + i × sizeof(IdleEntry); the caller
    // must know that i is below the number of entries present.
    IdleEntry Entry(DWORD i) const
    {
        IdleEntry e;
        memcpy(&e, bytes.data() + IDLE_TABLE_HEADER + i * sizeof(IdleEntry), sizeof(e));
        return e;
    }
};

// With no table, a device-context start reports the first-pause hint 99 and a pause of 0 without
// writing, and a document start writes nothing either; only the end of the job creates the entry.
TEST(IdleTable, FirstJobEverGivesHint99AndWritesOneEntryAtEnd)
{
    Table t;
    IdleOutcome o = t.Apply("LPT1:", FALSE, TRUE, At(2024, 5, 1, 9, 0, 0));
    EXPECT_FALSE(o.bWrite);
    EXPECT_TRUE(o.bHint);
    EXPECT_EQ(99, o.wHint);
    EXPECT_EQ(0u, o.dwIdleSeconds);

    o = t.Apply("LPT1:", FALSE, FALSE, At(2024, 5, 1, 9, 0, 0));
    EXPECT_FALSE(o.bWrite) << "a start without an entry writes nothing";

    o = t.Apply("LPT1:", TRUE, FALSE, At(2024, 5, 1, 9, 5, 0));
    ASSERT_TRUE(o.bWrite);
    // 4 header bytes + one 136-byte entry = 140.
    ASSERT_EQ(140u, t.bytes.size());
    EXPECT_EQ(1u, t.Count());
    IdleEntry e = t.Entry(0);
    EXPECT_STREQ("LPT1:", e.szPort);
    // The first end stores no pending pause and no history, only the end time, here 9:05.
    EXPECT_EQ(0u, e.dwPendingPause);
    EXPECT_EQ(0u, e.cHistory);
    EXPECT_EQ(5, e.stLastEnd.wMinute);
}

// Traces one job: the end at 9:00 creates the entry, the document start at 9:30 stores 1800 s
// (9:30 − 9:00) as pending, the device-context start only reads it, and the end at 9:31 moves it
// into the history and clears it.
TEST(IdleTable, StartRecordsThePauseAndEndAppendsIt)
{
    Table t;
    t.Apply("LPT1:", TRUE, FALSE, At(2024, 5, 1, 9, 0, 0));

    // The document start stores the pause as pending.
    IdleOutcome o = t.Apply("lpt1:", FALSE, FALSE, At(2024, 5, 1, 9, 30, 0));
    ASSERT_TRUE(o.bWrite) << "ports compare without regard to case";
    EXPECT_EQ(1800u, t.Entry(0).dwPendingPause);
    EXPECT_EQ(0u, t.Entry(0).cHistory);

    // The device context's start reads it for the record without writing.
    o = t.Apply("LPT1:", FALSE, TRUE, At(2024, 5, 1, 9, 30, 0));
    EXPECT_FALSE(o.bWrite);
    EXPECT_EQ(1800u, o.dwIdleSeconds);
    // The hint is computed with an empty history: the pending pause counts as the current pause
    // and is not yet one of the stored pauses.
    EXPECT_EQ(ComputeSleepHint(1800, nullptr, 0), o.wHint);

    o = t.Apply("LPT1:", TRUE, FALSE, At(2024, 5, 1, 9, 31, 0));
    ASSERT_TRUE(o.bWrite);
    IdleEntry e = t.Entry(0);
    EXPECT_EQ(0u, e.dwPendingPause);
    ASSERT_EQ(1u, e.cHistory);
    EXPECT_EQ(1800u, e.adwHistory[0]);
    // The end time becomes 9:31, so the next pause is measured from the end of this job, not from
    // its start.
    EXPECT_EQ(31, e.stLastEnd.wMinute);
}

TEST(IdleTable, TwentyFirstPausePushesOutTheOldest)
{
    Table t;
    IdleTime now = At(2024, 5, 1, 0, 0, 0);
    t.Apply("LPT1:", TRUE, FALSE, now);
    // Each round starts at i:00:00 and ends at i:00:i. Pause 1 runs from the end at 0:00:00 to
    // 1:00:00, 3600 s; pause 2 from 1:00:01 to 2:00:00, 3599 s; pause 21 is 3580 s. Hours stay at
    // 21 or below, so every time is valid.
    for (WORD i = 1; i <= 21; ++i) {
        now.wHour = static_cast<WORD>(i);  // one hour minus the i seconds below
        now.wSecond = 0;
        t.Apply("LPT1:", FALSE, FALSE, now);
        now.wSecond = static_cast<WORD>(i);
        t.Apply("LPT1:", TRUE, FALSE, now);
    }
    IdleEntry e = t.Entry(0);
    // Twenty-one pauses were made and the history stays at twenty: the oldest is shifted out and
    // the others keep their order, oldest first.
    ASSERT_EQ(20u, e.cHistory);
    // Pause k ran from second k-1 of one hour to the full next hour.
    EXPECT_EQ(3600u - 1, e.adwHistory[0]) << "pause 1 (3600 s) was dropped";
    EXPECT_EQ(3600u - 20, e.adwHistory[19]);
}

// A second end with no start between them adds no pause to the history, but still moves the end
// time from 9:00 to 10:00, so the next pause is measured from the later end.
TEST(IdleTable, EndWithoutPendingPauseStillMovesTheEndTime)
{
    Table t;
    t.Apply("LPT1:", TRUE, FALSE, At(2024, 5, 1, 9, 0, 0));
    IdleOutcome o = t.Apply("LPT1:", TRUE, FALSE, At(2024, 5, 1, 10, 0, 0));
    ASSERT_TRUE(o.bWrite);
    EXPECT_EQ(10, t.Entry(0).stLastEnd.wHour);
    EXPECT_EQ(0u, t.Entry(0).cHistory);
}

// A second port gets its own entry after the first; its name is stored cut to 31 characters, and
// lookups compare only that stored part.
TEST(IdleTable, SecondPortIsAppendedAndPortsStayApart)
{
    Table t;
    t.Apply("LPT1:", TRUE, FALSE, At(2024, 5, 1, 9, 0, 0));
    t.Apply("\\\\server\\queue-with-a-rather-long-name", TRUE, FALSE, At(2024, 5, 1, 9, 10, 0));
    ASSERT_EQ(2u, t.Count());
    // 4 header bytes + 2 × 136.
    ASSERT_EQ(4u + 2 * 136, t.bytes.size());
    EXPECT_STREQ("\\\\server\\queue-with-a-rather-lo", t.Entry(1).szPort);

    // A name that differs only after the 31st character is the same entry.
    IdleOutcome o = t.Apply("\\\\server\\queue-with-a-rather-long-NAME2", FALSE, TRUE,
                            At(2024, 5, 1, 9, 20, 0));
    // No document start stored a pending pause here, so the device-context start reports now minus
    // the entry's last end: 9:20 − 9:10 = 600 s for the second port and 9:20 − 9:00 = 1200 s for
    // the first.
    EXPECT_EQ(600u, o.dwIdleSeconds);
    o = t.Apply("LPT1:", FALSE, TRUE, At(2024, 5, 1, 9, 20, 0));
    EXPECT_EQ(1200u, o.dwIdleSeconds);
}

// A named table value for the damaged-table rows.
struct DamagedCase {
    const char* pszName;
    std::vector<BYTE> bytes;
};

// Builds a table whose header claims cStored entries while the bytes hold cReal; the first entry
// has the given port, the others "COM9:", and each last end is 8:00.
std::vector<BYTE> TableOf(DWORD cStored, DWORD cReal, const char* pszPortOfFirst)
{
    std::vector<BYTE> v(IDLE_TABLE_HEADER + cReal * sizeof(IdleEntry));
    memcpy(v.data(), &cStored, 4);
    for (DWORD i = 0; i < cReal; ++i) {
        IdleEntry e = {};
        snprintf(e.szPort, sizeof(e.szPort), "%s", i == 0 ? pszPortOfFirst : "COM9:");
        e.stLastEnd = At(2024, 5, 1, 8, 0, 0);
        memcpy(v.data() + IDLE_TABLE_HEADER + i * sizeof(IdleEntry), &e, sizeof(e));
    }
    return v;
}

// Each damaged form is treated as if no table existed: the first-pause hint 99 with no write, then
// the end replaces the whole value with a fresh one-entry table of 140 bytes.
TEST(IdleTable, DamagedTableIsReplacedByOneEntryAtEnd)
{
    // Two whole entries less their final byte, so the second entry is cut short.
    std::vector<BYTE> cut = TableOf(2, 2, "COM1:");
    cut.resize(cut.size() - 1);
    const DamagedCase aCases[] = {
        {"shorter than its count", TableOf(5, 2, "COM1:")},
        {"count of four billion", TableOf(0xFFFFFFFF, 1, "COM1:")},
        {"last entry cut short", cut},
        {"shorter than the header", {1, 0}},
        {"empty value", {}},
    };
    for (const DamagedCase& c : aCases) {
        Table t;
        t.bytes = c.bytes;
        // Marked as existing, so the "empty value" row is a stored empty value and not a missing
        // one.
        t.bExists = TRUE;
        IdleOutcome o = t.Apply("LPT1:", FALSE, TRUE, At(2024, 5, 1, 9, 0, 0));
        EXPECT_EQ(99, o.wHint) << c.pszName;
        EXPECT_FALSE(o.bWrite) << c.pszName;
        o = t.Apply("LPT1:", TRUE, FALSE, At(2024, 5, 1, 9, 0, 0));
        ASSERT_TRUE(o.bWrite) << c.pszName;
        EXPECT_EQ(140u, t.bytes.size()) << c.pszName;
        EXPECT_EQ(1u, t.Count()) << c.pszName;
        EXPECT_STREQ("LPT1:", t.Entry(0).szPort) << c.pszName;
    }
}

// LPT1: is the first of the two entries actually present, so it is found although the count claims
// 7; its pause is 9:00 − 8:00 = 3600 s.
TEST(IdleTable, PortFoundInsideADamagedTableIsUpdatedInPlace)
{
    Table t;
    t.bytes = TableOf(7, 2, "LPT1:");  // count says 7, bytes hold 2
    t.bExists = TRUE;
    IdleOutcome o = t.Apply("LPT1:", FALSE, TRUE, At(2024, 5, 1, 9, 0, 0));
    EXPECT_EQ(3600u, o.dwIdleSeconds);
    o = t.Apply("LPT1:", TRUE, FALSE, At(2024, 5, 1, 9, 1, 0));
    ASSERT_TRUE(o.bWrite);
    // The rewrite keeps both entries present in the bytes (276 bytes), so the damaged count does
    // not cause the other port's entry to be dropped.
    EXPECT_EQ(4u + 2 * 136, t.bytes.size()) << "nothing of the other entry is lost";
    EXPECT_STREQ("COM9:", t.Entry(1).szPort);
}

// A history count of 0x7FFFFFFF is cut to the 20 slots before the pending 42 s is appended; it
// lands in the last slot and the entry keeps its 136 bytes.
TEST(IdleTable, DamagedHistoryCountIsRepairedNotOverrun)
{
    Table t;
    t.bytes = TableOf(1, 1, "LPT1:");
    t.bExists = TRUE;
    IdleEntry e = t.Entry(0);
    e.cHistory = 0x7FFFFFFF;
    e.dwPendingPause = 42;
    memcpy(t.bytes.data() + IDLE_TABLE_HEADER, &e, sizeof(e));

    t.Apply("LPT1:", TRUE, FALSE, At(2024, 5, 1, 9, 0, 0));
    e = t.Entry(0);
    EXPECT_EQ(20u, e.cHistory);
    EXPECT_EQ(42u, e.adwHistory[19]);
    EXPECT_EQ(4u + 136, t.bytes.size());
}

}  // namespace

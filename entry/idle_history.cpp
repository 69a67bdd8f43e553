/*
 * Keeps a table of pauses between print jobs for each printer port and turns it into a sleep hint,
 * working only on the bytes handed in and out. UpdateIdleTable finds the port's entry by its
 * case-folded, 31-character name. At a job's start without a record it stores the pause since the
 * last end as pending. At the end it stamps the end time and moves the pending pause into a
 * history of at most 20. A start with a record writes nothing and gets ComputeSleepHint's answer
 * for the pause so far, which IdleSecondsBetween measures from civil day numbers.
 */
#include "entry/idle_history.h"

#include <cstring>

namespace {

// Pauses of 99 minutes or more count as "the printer went to sleep".
const DWORD kLongPause = 5940;
// kHour and kShortPause decide the early returns of ComputeSleepHint; a history pause at or under
// kBusyPause counts against deep sleep.
const DWORD kHour = 3600;
const DWORD kShortPause = 600;
const DWORD kBusyPause = 60;

BOOL IsLeapYear(DWORD dwYear)
{
    return (dwYear % 4 == 0 && dwYear % 100 != 0) || dwYear % 400 == 0;
}

BOOL IsValidTime(const IdleTime* p)
{
    static const BYTE abDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // wDayOfWeek is not checked, since nothing here reads it; the other ranges keep DaysOf and
    // MillisecondsOf on real dates.
    if (p->wYear < 1601 || p->wYear > 30827 || p->wMonth < 1 || p->wMonth > 12)
        return FALSE;
    DWORD dwDays = abDays[p->wMonth - 1];
    if (p->wMonth == 2 && IsLeapYear(p->wYear))
        dwDays = 29;
    return p->wDay >= 1 && p->wDay <= dwDays && p->wHour < 24 && p->wMinute < 60 &&
           p->wSecond < 60 && p->wMilliseconds < 1000;
}

// Day number of a valid civil date (days since 1 March of year 0).
int64_t DaysOf(const IdleTime* p)
{
    int64_t y = p->wYear;
    int64_t m = p->wMonth;
    // January and February count as months 13 and 14 of the year before, so a leap day ends its
    // year: 29 Feb 2000 gives day 730484 and 1 Mar 2000 gives 730485.
    y -= m <= 2;
    int64_t era = y / 400;
    int64_t yoe = y - era * 400;
    int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + p->wDay - 1;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe;
}

int64_t MillisecondsOf(const IdleTime* p)
{
    // 64-bit milliseconds since the day count's origin; only the difference of two results is
    // used.
    return ((DaysOf(p) * 24 + p->wHour) * 60 + p->wMinute) * 60000 + p->wSecond * 1000 +
           p->wMilliseconds;
}

char FoldAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Compares a stored (possibly unterminated) port field with a cut port name.
BOOL SamePort(const char* pStored, const char* pszKey)
{
    for (size_t i = 0; i < IDLE_PORT_BYTES; ++i) {
        // The stored field's last byte reads as a terminator, so a full 32-byte field compares as
        // its first 31 characters, the same cut the key has.
        char a = i + 1 < IDLE_PORT_BYTES ? pStored[i] : '\0';
        // Only ASCII letters fold; other bytes must match exactly.
        if (FoldAscii(a) != FoldAscii(pszKey[i]))
            return FALSE;
        if (a == '\0')
            return TRUE;
    }
    return TRUE;
}

DWORD ReadDword(const BYTE* p)
{
    DWORD dw;
    // memcpy lets the table's bytes be read at any alignment.
    memcpy(&dw, p, sizeof(dw));
    return dw;
}

void WriteDword(BYTE* p, DWORD dw)
{
    memcpy(p, &dw, sizeof(dw));
}

void NewEntry(IdleEntry* pEntry, const char* pszKey, const IdleTime* pNow)
{
    memset(pEntry, 0, sizeof(*pEntry));
    memcpy(pEntry->szPort, pszKey, IDLE_PORT_BYTES);
    pEntry->stLastEnd = *pNow;
}

void AppendPause(IdleEntry* pEntry, DWORD dwPause)
{
    // A full history drops its oldest pause: with 20 stored, entries 1 to 19 move down and the new
    // pause takes slot 19.
    if (pEntry->cHistory >= IDLE_HISTORY_MAX) {
        memmove(&pEntry->adwHistory[0], &pEntry->adwHistory[1],
                (IDLE_HISTORY_MAX - 1) * sizeof(DWORD));
        pEntry->adwHistory[IDLE_HISTORY_MAX - 1] = dwPause;
        pEntry->cHistory = IDLE_HISTORY_MAX;
    } else {
        pEntry->adwHistory[pEntry->cHistory++] = dwPause;
    }
}

}  // namespace

WORD ComputeSleepHint(DWORD dwPause, const DWORD* pdwHistory, DWORD cHistory)
{
    if (cHistory > IDLE_HISTORY_MAX)
        cHistory = IDLE_HISTORY_MAX;
    // A pause over an hour gives 1 after another pause over an hour and 5 with no history; a pause
    // under ten minutes always gives 99. Other pauses go to the vote below.
    if (dwPause > kHour) {
        if (cHistory == 0)
            return 5;
        if (pdwHistory[cHistory - 1] > kHour)
            return 1;
    } else if (dwPause < kShortPause) {
        return 99;
    }

    // Long pauses vote for deep sleep, very short ones against it.
    int cLong = dwPause >= kLongPause ? 1 : 0;
    // Each pause adds at most kLongPause to the sum, so the average is at most 99 minutes and the
    // hint at least 1.
    DWORD dwSum = dwPause < kLongPause ? dwPause : kLongPause;
    // Walked newest first; a fifth long pause, counting the current one, returns 1 at once, while
    // busy pauses lower cLong, which may go negative.
    for (DWORD i = cHistory; i-- > 0;) {
        DWORD dw = pdwHistory[i];
        if (dw < kLongPause) {
            dwSum += dw;
            if (dw <= kBusyPause)
                --cLong;
        } else {
            if (++cLong >= 5)
                return 1;
            dwSum += kLongPause;
        }
    }
    // 100 minus the average pause in minutes: a pause of 1200 after a history of 300 then 7000
    // sums 1200 + 300 + 5940 = 7440, and 100 - 7440/180 gives 59.
    DWORD dwHint = 100 - dwSum / (60 * (cHistory + 1));
    // An average under one minute gives 100, which is held at 99.
    return static_cast<WORD>(dwHint > 99 ? 99 : dwHint);
}

DWORD IdleSecondsBetween(const IdleTime* pEarlier, const IdleTime* pLater)
{
    if (!IsValidTime(pEarlier) || !IsValidTime(pLater))
        return 0;
    // From 10:00:00.900 to 10:00:01.100 is 200 ms, which yields 0 seconds.
    int64_t ms = MillisecondsOf(pLater) - MillisecondsOf(pEarlier);
    if (ms <= 0)
        return 0;
    int64_t s = ms / 1000;
    return s > 0xFFFFFFFF ? 0xFFFFFFFFu : static_cast<DWORD>(s);
}

BOOL IsNetworkName(const char* pszName)
{
    if (!pszName)
        return FALSE;
    return (pszName[0] == '\\' && pszName[1] == '\\') || (pszName[0] == '/' && pszName[1] == '/');
}

size_t IdleTableRoom(size_t cbOld)
{
    // Room for the old table, or at least a header, plus one appended entry: an old table of 0
    // bytes needs 140.
    return (cbOld > IDLE_TABLE_HEADER ? cbOld : IDLE_TABLE_HEADER) + sizeof(IdleEntry);
}

void UpdateIdleTable(const BYTE* pOld, size_t cbOld, BOOL bExists, const IdleJob* pJob,
                     BYTE* pNew, IdleOutcome* pOutcome)
{
    // A zeroed outcome means no write and no hint unless a branch below sets them.
    memset(pOutcome, 0, sizeof(*pOutcome));

    // Entries are stored and compared in their cut form.
    char szKey[IDLE_PORT_BYTES] = {};
    // szKey's last byte stays zero, so a longer port name is cut to 31 characters.
    if (pJob->pszPort)
        strncpy(szKey, pJob->pszPort, IDLE_PORT_BYTES - 1);

    // Walk the entries, never past the count nor the bytes read.
    BOOL bFound = FALSE;
    BOOL bComplete = FALSE;
    size_t offEntry = 0;
    DWORD cEntries = 0;
    if (bExists && cbOld >= IDLE_TABLE_HEADER) {
        cEntries = ReadDword(pOld);
        DWORD i = 0;
        size_t off = IDLE_TABLE_HEADER;
        // off never passes cbOld, so the unsigned difference cannot wrap; a table cut short stops
        // the walk before its count.
        for (; i < cEntries && cbOld - off >= sizeof(IdleEntry); ++i, off += sizeof(IdleEntry)) {
            if (SamePort(reinterpret_cast<const char*>(pOld + off), szKey)) {
                bFound = TRUE;
                offEntry = off;
                break;
            }
        }
        // TRUE only when the walk ended on the stored count; a count of 0 gives TRUE.
        bComplete = i == cEntries;
    }

    if (pJob->bAtEnd) {
        IdleEntry entry;
        if (bFound) {
            memcpy(pNew, pOld, cbOld);
            memcpy(&entry, pOld + offEntry, sizeof(entry));
            // The stored count may exceed the array; it is clamped before AppendPause indexes by
            // it.
            if (entry.cHistory > IDLE_HISTORY_MAX)
                entry.cHistory = IDLE_HISTORY_MAX;
            // The end time is written even without a pending pause: otherwise
            // the next pause would be measured from an older job's end.
            entry.stLastEnd = pJob->stNow;
            if (entry.dwPendingPause != 0) {
                AppendPause(&entry, entry.dwPendingPause);
                entry.dwPendingPause = 0;
            }
            memcpy(pNew + offEntry, &entry, sizeof(entry));
            pOutcome->cbTable = cbOld;
        } else if (bExists && bComplete) {
            // Bytes past the counted entries are dropped and the new entry follows: with 2
            // entries, 276 bytes are kept and 412 written.
            size_t cbKept = IDLE_TABLE_HEADER + static_cast<size_t>(cEntries) * sizeof(IdleEntry);
            memcpy(pNew, pOld, cbKept);
            WriteDword(pNew, cEntries + 1);
            NewEntry(&entry, szKey, &pJob->stNow);
            memcpy(pNew + cbKept, &entry, sizeof(entry));
            pOutcome->cbTable = cbKept + sizeof(entry);
        } else {
            // Missing or malformed: a table of this port's entry alone.
            WriteDword(pNew, 1);
            NewEntry(&entry, szKey, &pJob->stNow);
            memcpy(pNew + IDLE_TABLE_HEADER, &entry, sizeof(entry));
            pOutcome->cbTable = IDLE_TABLE_HEADER + sizeof(entry);
        }
        pOutcome->bWrite = TRUE;
        return;
    }

    // A start never creates an entry; only the end of a job does.
    if (!bFound) {
        if (pJob->bWithRecord) {
            pOutcome->bHint = TRUE;
            pOutcome->wHint = SLEEP_HINT_FIRST_JOB;
            pOutcome->dwIdleSeconds = 0;
        }
        return;
    }

    IdleEntry entry;
    memcpy(&entry, pOld + offEntry, sizeof(entry));
    if (entry.cHistory > IDLE_HISTORY_MAX)
        entry.cHistory = IDLE_HISTORY_MAX;
    // Pause since the previous job's end; 0 when that time is unusable or not earlier than now.
    DWORD dwPause = IdleSecondsBetween(&entry.stLastEnd, &pJob->stNow);
    // With a record only the hint is computed; the table is not written.
    if (pJob->bWithRecord) {
        pOutcome->bHint = TRUE;
        pOutcome->dwIdleSeconds = dwPause;
        pOutcome->wHint = ComputeSleepHint(dwPause, entry.adwHistory, entry.cHistory);
        return;
    }
    // Without a record the pause waits in the entry until the job's end moves it into the history.
    entry.dwPendingPause = dwPause;
    memcpy(pNew, pOld, cbOld);
    memcpy(pNew + offEntry, &entry, sizeof(entry));
    pOutcome->cbTable = cbOld;
    pOutcome->bWrite = TRUE;
}

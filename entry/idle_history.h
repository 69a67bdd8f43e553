// Pause history between print jobs, kept per printer port in the printer data
// value "JIT", and the sleep hint computed from it. Portable and pure: the
// document event reads and writes the value and the clock; everything in
// between happens here over the bytes read.
#pragma once

#include "core/types.h"

// Same layout as the platform's SYSTEMTIME (local time).
struct IdleTime {
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};
CHECK_SIZE(IdleTime, 16);

#define IDLE_PORT_BYTES 32
#define IDLE_HISTORY_MAX 20
#define IDLE_TABLE_HEADER 4   // u32 number of entries, then the entries

// One port's entry; the stored format of the value "JIT".
struct IdleEntry {
    char szPort[IDLE_PORT_BYTES];       // 8-bit, cut to 31 characters
    DWORD dwPendingPause;               // seconds; 0 when none is pending
    IdleTime stLastEnd;                 // local time the last job ended
    DWORD cHistory;                     // 0 to 20
    DWORD adwHistory[IDLE_HISTORY_MAX]; // seconds, oldest first
};
CHECK_OFFSET(IdleEntry, szPort, 0);
CHECK_OFFSET(IdleEntry, dwPendingPause, 32);
CHECK_OFFSET(IdleEntry, stLastEnd, 36);
CHECK_OFFSET(IdleEntry, cHistory, 52);
CHECK_OFFSET(IdleEntry, adwHistory, 56);
CHECK_SIZE(IdleEntry, 136);

// Sleep hint 1..99 for a pause (seconds) after a history of pauses (oldest
// first, newest last). The network bit is not part of it.
WORD ComputeSleepHint(DWORD dwPause, const DWORD* pdwHistory, DWORD cHistory);

#define SLEEP_HINT_FIRST_JOB 99
#define SLEEP_HINT_NETWORK 0x8000

// Whole seconds from pEarlier to pLater; 0 when either time is not a valid
// date and time or pLater is not after pEarlier (the clock was set back, or
// the local time fell back at the end of summer time).
DWORD IdleSecondsBetween(const IdleTime* pEarlier, const IdleTime* pLater);

// TRUE for a name that begins with two slashes or two backslashes.
BOOL IsNetworkName(const char* pszName);

// One update of the table, at the start or the end of a job.
struct IdleJob {
    const char* pszPort;   // 8-bit port name of the printer (cut to 31 here)
    BOOL bAtEnd;           // FALSE: the job starts
    BOOL bWithRecord;      // a job settings record wants the hint
    IdleTime stNow;        // local time now
};

struct IdleOutcome {
    BOOL bWrite;           // write the new table (cbTable bytes) back
    size_t cbTable;
    BOOL bHint;            // wHint and dwIdleSeconds are meant for the record
    WORD wHint;
    DWORD dwIdleSeconds;
};

// Bytes the new table may need for a stored table of cbOld bytes.
size_t IdleTableRoom(size_t cbOld);

// Applies one job event to the stored table (pOld, cbOld; bExists FALSE when
// the value is missing) and builds the table to write back in pNew, which
// must hold IdleTableRoom(cbOld) bytes. Entries are walked only as far as
// both the stored count and the bytes read allow; a table that ends before
// its count is replaced by a table of this port's entry alone when the port
// is not found in it.
void UpdateIdleTable(const BYTE* pOld, size_t cbOld, BOOL bExists, const IdleJob* pJob,
                     BYTE* pNew, IdleOutcome* pOutcome);

// The mailbox unit's list and name rules (see mailbox_rules.h).
#include "dialogs/mailbox_rules.h"

#include "settings/job_settings.h"

namespace {

// A small unit (four trays or fewer) reserves all its trays or none.
const int kSmallUnitTrays = 4;

// Characters a user or setting name may not hold: the mailbox monitor
// separates its values with them (the list the error message shows).
BOOL IsForbidden(char16_t ch)
{
    // The scan stops at this array's own terminating zero. Characters below 0x20 are rejected
    // before the scan, so tabs, newlines and other control characters never get into a name.
    static const char16_t s_aForbidden[] = u"\"*+,/;<=>?[]|";
    if (ch < 0x20)
        return TRUE;  // a tab would split the user dialog's "name<tab>tray" entries
    for (const char16_t* p = s_aForbidden; *p; ++p)
        if (*p == ch)
            return TRUE;
    return FALSE;
}

// Only space and tab count as blanks. CheckMailboxName trims exactly these two characters from
// both ends of a name.
BOOL IsBlank(char16_t ch)
{
    return ch == u' ' || ch == u'\t';
}

}  // namespace

// For example, bCount 3 with sMailbox 2 gives 1, and bCount 8 with sMailbox 5 keeps 5. bCount 0
// gives 0 whatever sMailbox holds. A value above bCount is not clamped here.
int16_t NormaliseMailbox(BYTE bCount, int16_t sMailbox)
{
    if (bCount == 0)
        return 0;
    if (sMailbox != 0 && bCount <= kSmallUnitTrays)
        return 1;
    return sMailbox;
}

int MailboxCountEntries(BYTE bCount, MailboxCountEntry* aEntries)
{
    if (bCount > MAILBOX_TRAYS_MAX)
        bCount = MAILBOX_TRAYS_MAX;
    int cEntries = 0;
    aEntries[cEntries++] = {0, 0};
    // A small unit gets one entry after "None", shown as bCount with value 1, meaning all trays. A
    // larger unit gets entries 1 to bCount. So entry index i always holds shown number i.
    int iFirst = bCount <= kSmallUnitTrays ? bCount : 1;
    if (bCount == 0)
        return cEntries;
    for (int i = iFirst; i <= bCount; ++i) {
        // Shown number i means the last i trays are reserved. For example, with bCount 8 and i 3
        // the value is 6, which reserves trays 6, 7 and 8.
        int16_t sValue = bCount > kSmallUnitTrays ? int16_t(bCount - i + 1) : int16_t(1);
        aEntries[cEntries++] = {i, sValue};
    }
    return cEntries;
}

int MailboxCountSelection(BYTE bCount, int16_t sMailbox)
{
    if (sMailbox == 0 || bCount == 0)
        return 0;
    if (bCount <= kSmallUnitTrays)
        return 1;
    // This inverts the mapping of MailboxCountEntries. For example, bCount 8 with sMailbox 6 gives
    // entry 3. A value outside 1..bCount falls back to entry 0, "None".
    int iEntry = bCount - sMailbox + 1;
    return (iEntry >= 1 && iEntry <= bCount) ? iEntry : 0;
}

int DestinationEntries(BYTE bCount, int16_t sMailbox, BOOL bFinisher, const int16_t* pasTrays, int cUsers,
                       DestinationEntry* aEntries)
{
    if (bCount > MAILBOX_TRAYS_MAX)
        bCount = MAILBOX_TRAYS_MAX;
    if (cUsers > MAILBOX_USERS_MAX)
        cUsers = MAILBOX_USERS_MAX;
    int cEntries = 0;
    // The standard entry always comes first and the finisher entry only when one is installed.
    // Fixed entries carry iUser -1.
    aEntries[cEntries++] = {DEST_ENTRY_STANDARD, FALSE, 0, -1, DEST_STANDARD_TRAY};
    if (bFinisher)
        aEntries[cEntries++] = {DEST_ENTRY_FINISHER, FALSE, 0, -1, DEST_FINISHER};
    if (bCount == 0)
        return cEntries;
    // Stacker and sorter need an unreserved tray, so sMailbox 1 leaves them out. iLast is the last
    // unreserved tray: sMailbox 0 gives bCount, and sMailbox 6 gives 5.
    if (sMailbox != 1) {
        int iLast = sMailbox == 0 ? bCount : sMailbox - 1;
        aEntries[cEntries++] = {DEST_ENTRY_STACKER, FALSE, iLast, -1, DEST_STACKER};
        aEntries[cEntries++] = {DEST_ENTRY_SORTER, FALSE, iLast, -1, DEST_SORTER};
    }
    if (sMailbox != 0) {
        for (int i = 0; i < cUsers; ++i) {
            int16_t sTray = pasTrays[i];
            // Users whose tray is not reserved are left out. This means a user entry's position
            // need not match its iUser. For example, with sMailbox 6 and bCount 8, a user on tray
            // 3 is skipped.
            if (sTray >= sMailbox && sTray <= bCount)
                aEntries[cEntries++] = {DEST_ENTRY_USER, FALSE, sTray, i, sTray};
        }
    }
    // Every tray gets an entry, and bMailbox marks the ones from sMailbox upward. Together with at
    // most four fixed entries and the clamped user count, this fits DESTINATION_ENTRIES_MAX.
    for (int t = 1; t <= bCount; ++t) {
        BOOL bReserved = sMailbox > 0 && t >= sMailbox;
        aEntries[cEntries++] = {DEST_ENTRY_TRAY, bReserved, t, -1, int16_t(t)};
    }
    return cEntries;
}

int DestinationSelection(const DestinationEntry* aEntries, int cEntries, int16_t sDestination, int iListedUser)
{
    if (sDestination > 0 && iListedUser >= 0) {
        int iSeen = 0;
        for (int i = 0; i < cEntries; ++i) {
            if (aEntries[i].bKind != DEST_ENTRY_USER)
                continue;
            // iListedUser counts only user entries, so 1 selects the second user entry shown. If
            // it is past the last one, the search falls through to matching by value.
            if (iSeen++ == iListedUser)
                return i;
        }
    }
    for (int i = 0; i < cEntries; ++i) {
        if (aEntries[i].sValue != sDestination)
            continue;
        // A positive value without a user is the tray entry, not a user's.
        if (sDestination > 0 && aEntries[i].bKind != DEST_ENTRY_TRAY)
            continue;
        return i;
    }
    return -1;
}

BYTE MailboxCountFromFile(long lValue)
{
    return (lValue >= 0 && lValue <= MAILBOX_TRAYS_MAX) ? BYTE(lValue) : BYTE(0);
}

int16_t MailboxFromFile(long lValue, BYTE bCount)
{
    return (lValue >= 0 && lValue <= bCount) ? int16_t(lValue) : int16_t(0);
}

int16_t FullTrayActionFromFile(long lValue)
{
    // Any nonzero value reads as 1.
    return lValue == 0 ? int16_t(0) : int16_t(1);
}

int16_t DestinationFromFile(long lValue, BYTE bCount)
{
    // Values below DEST_FINISHER or above the unit's tray count fall back to the standard tray.
    return (lValue >= DEST_FINISHER && lValue <= bCount) ? int16_t(lValue) : int16_t(DEST_STANDARD_TRAY);
}

BOOL ParseMailboxUser(const char16_t* pszValue, char16_t* pszName, int16_t* psTray)
{
    int cch = 0;
    const char16_t* p = pszValue;
    // The whole name is scanned up to the ";", but only the first MAILBOX_USER_NAME_CHARS
    // characters are kept. pszName therefore needs room for one more character, the terminator.
    for (; *p && *p != u';'; ++p) {
        if (cch < MAILBOX_USER_NAME_CHARS)
            pszName[cch++] = *p;
    }
    pszName[cch] = 0;
    // pszName has already been written, even when the value is rejected here.
    if (*p != u';' || cch == 0)
        return FALSE;
    ++p;
    long lTray = 0;
    int cDigits = 0;
    // At most four digits are read. A fifth digit or any other trailing character leaves *p
    // nonzero and fails below. For example, "ann;03" gives 3, while "ann;11", "ann;3x" and "ann;"
    // fail.
    for (; *p >= u'0' && *p <= u'9' && cDigits < 4; ++p, ++cDigits)
        lTray = lTray * 10 + (*p - u'0');
    if (!cDigits || *p || lTray < 1 || lTray > MAILBOX_TRAYS_MAX)
        return FALSE;
    *psTray = int16_t(lTray);
    return TRUE;
}

BYTE CheckMailboxName(const char16_t* pszName, int cchLimit, char16_t* pszOut)
{
    // pszOut stays empty on every failure.
    pszOut[0] = 0;
    const char16_t* pFirst = pszName;
    while (IsBlank(*pFirst))
        ++pFirst;
    const char16_t* pEnd = pFirst;
    while (*pEnd)
        ++pEnd;
    while (pEnd > pFirst && IsBlank(pEnd[-1]))
        --pEnd;
    if (pEnd == pFirst)
        return MAILBOX_NAME_EMPTY;
    // The limit applies after trimming. For example, "  abc  " passes a limit of 3.
    if (pEnd - pFirst > cchLimit)
        return MAILBOX_NAME_TOO_LONG;
    BOOL bOnlyPeriods = TRUE;
    for (const char16_t* p = pFirst; p < pEnd; ++p) {
        if (IsForbidden(*p))
            return MAILBOX_NAME_BAD_CHARACTER;
        // Interior spaces count with periods, so ". ." is rejected. An interior tab never gets
        // this far, because IsForbidden rejects it.
        if (*p != u'.' && *p != u' ')
            bOnlyPeriods = FALSE;
    }
    if (bOnlyPeriods)
        return MAILBOX_NAME_ONLY_PERIODS;
    int cch = 0;
    for (const char16_t* p = pFirst; p < pEnd; ++p)
        pszOut[cch++] = *p;
    pszOut[cch] = 0;
    return MAILBOX_NAME_OK;
}

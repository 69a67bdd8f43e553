// The rules of the mailbox unit's output choices that need no window: which
// entries the mailbox-count and destination lists hold, which entry shows a
// destination, the names users may give, and how values read back from the
// user-setting files are bounded. Portable (native tests).
//
// A mailbox unit has up to ten trays; the trays from sMailbox to the last are
// reserved as personal mailboxes (sMailbox 0: none).
#pragma once

#include "core/types.h"

#define MAILBOX_TRAYS_MAX 10
#define MAILBOX_USERS_MAX 1000     // "user%d" and "Define%d" keys read at most
#define MAILBOX_USER_NAME_CHARS 32  // a mailbox user's name, terminator not counted
#define MAILBOX_DEST_USER_CHARS 31  // the destination user remembered with a setting
#define MAILBOX_USER_NAME_LIMIT 25  // what the "User Setting" dialog accepts
#define MAILBOX_SETTING_NAME_LIMIT 80

// One entry of the mailbox-count list: the number shown and the value of
// sMailbox it stands for. The first entry is "None" (number 0, value 0).
struct MailboxCountEntry {
    int iShown;    // 0 for "None"
    int16_t sValue;
};
// The entries for a unit of bCount trays, into aEntries (room for
// MAILBOX_TRAYS_MAX + 1); the number of entries.
int MailboxCountEntries(BYTE bCount, MailboxCountEntry* aEntries);
// sMailbox made consistent with the unit: 0 without trays, 1 for a small
// unit (4 trays or fewer) with any mailboxes.
int16_t NormaliseMailbox(BYTE bCount, int16_t sMailbox);
// The mailbox-count entry that shows sMailbox.
int MailboxCountSelection(BYTE bCount, int16_t sMailbox);

// Entries of the destination list, in order: the fixed ones, then one per
// mailbox user whose tray is reserved, then one per tray.
enum : BYTE {
    DEST_ENTRY_STANDARD = 0,
    DEST_ENTRY_FINISHER = 1,
    DEST_ENTRY_STACKER = 2,   // iNumber: the last tray stacked
    DEST_ENTRY_SORTER = 3,    // iNumber: the last tray sorted
    DEST_ENTRY_USER = 4,      // iUser: the index in the user list; iNumber: the tray
    DEST_ENTRY_TRAY = 5,      // iNumber: the tray; bMailbox: the tray is reserved
};
struct DestinationEntry {
    BYTE bKind;
    BOOL bMailbox;
    int iNumber;
    int iUser;
    int16_t sValue;  // the sDestination it stands for
};
#define DESTINATION_ENTRIES_MAX (4 + MAILBOX_USERS_MAX + MAILBOX_TRAYS_MAX)
// The destination list for the unit; pasTrays the users' trays (cUsers of
// them). Fills aEntries (room for DESTINATION_ENTRIES_MAX); the count.
int DestinationEntries(BYTE bCount, int16_t sMailbox, BOOL bFinisher, const int16_t* pasTrays, int cUsers,
                       DestinationEntry* aEntries);
// The entry that shows sDestination: for a tray chosen through a user, the
// user's place among the listed user entries (iListedUser, -1 when none is
// remembered); otherwise the entry of that value. -1 when the list has none.
int DestinationSelection(const DestinationEntry* aEntries, int cEntries, int16_t sDestination, int iListedUser);

// Values read back from a user-setting file, written by the mailbox monitor
// or another user: out of range, the default.
BYTE MailboxCountFromFile(long lValue);                 // 0..10, else 0
int16_t MailboxFromFile(long lValue, BYTE bCount);      // 0..bCount, else 0
int16_t FullTrayActionFromFile(long lValue);            // 0 or 1, else 1
int16_t DestinationFromFile(long lValue, BYTE bCount);  // -3..bCount, else 0

// A "user%d" value "name;tray": the name before the first ";" (cut at
// MAILBOX_USER_NAME_CHARS), the tray after it. FALSE for a value without a
// name or without a tray number from 1 to MAILBOX_TRAYS_MAX.
BOOL ParseMailboxUser(const char16_t* pszValue, char16_t* pszName, int16_t* psTray);

enum : BYTE {
    MAILBOX_NAME_OK = 0,
    MAILBOX_NAME_EMPTY = 1,
    MAILBOX_NAME_TOO_LONG = 2,
    MAILBOX_NAME_BAD_CHARACTER = 3,
    MAILBOX_NAME_ONLY_PERIODS = 4,  // only blanks and periods
};
// Checks a user or setting name against cchLimit and writes it without its
// leading and trailing blanks and tabs into pszOut (room for cchLimit + 1).
BYTE CheckMailboxName(const char16_t* pszName, int cchLimit, char16_t* pszOut);

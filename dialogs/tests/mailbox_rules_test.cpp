// The mailbox unit's lists and names: what the mailbox-count and destination
// lists hold for units of different sizes, which entry shows a destination,
// the names refused, and values from a damaged user-setting file.
#include "dialogs/mailbox_rules.h"
#include "settings/job_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<MailboxCountEntry> CountEntries(BYTE bCount)
{
    std::vector<MailboxCountEntry> entries(MAILBOX_TRAYS_MAX + 1);
    entries.resize(MailboxCountEntries(bCount, entries.data()));
    return entries;
}

std::vector<DestinationEntry> Destinations(BYTE bCount, int16_t sMailbox, BOOL bFinisher,
                                           const std::vector<int16_t>& trays)
{
    std::vector<DestinationEntry> entries(DESTINATION_ENTRIES_MAX);
    entries.resize(DestinationEntries(bCount, sMailbox, bFinisher, trays.data(), int(trays.size()), entries.data()));
    return entries;
}

std::vector<int> Values(const std::vector<DestinationEntry>& entries)
{
    std::vector<int> values;
    for (const DestinationEntry& e : entries)
        values.push_back(e.sValue);
    return values;
}

TEST(MailboxLists, CountListByUnitSize)
{
    // Ten trays: "None", then 1..10 mailboxes, each reserving the last trays.
    std::vector<MailboxCountEntry> ten = CountEntries(10);
    ASSERT_EQ(11u, ten.size());
    EXPECT_EQ(0, ten[0].iShown);
    EXPECT_EQ(0, ten[0].sValue);
    EXPECT_EQ(1, ten[1].iShown);
    EXPECT_EQ(10, ten[1].sValue);
    EXPECT_EQ(3, ten[3].iShown);
    EXPECT_EQ(8, ten[3].sValue);
    EXPECT_EQ(1, ten[10].sValue);
    EXPECT_EQ(3, MailboxCountSelection(10, 8));

    // Four trays: all or none.
    std::vector<MailboxCountEntry> four = CountEntries(4);
    ASSERT_EQ(2u, four.size());
    EXPECT_EQ(4, four[1].iShown);
    EXPECT_EQ(1, four[1].sValue);
    EXPECT_EQ(1, NormaliseMailbox(4, 3));
    EXPECT_EQ(1, MailboxCountSelection(4, 1));

    // No unit: only "None", and no mailbox kept.
    EXPECT_EQ(1u, CountEntries(0).size());
    EXPECT_EQ(0, NormaliseMailbox(0, 5));
    // A count beyond the unit's trays never lists more than ten.
    EXPECT_EQ(11u, CountEntries(200).size());
}

TEST(MailboxLists, DestinationListAndSelection)
{
    // Ten trays, trays 8-10 reserved, users on trays 9, 3 (not reserved) and 8.
    std::vector<DestinationEntry> list = Destinations(10, 8, FALSE, {9, 3, 8});
    std::vector<int> expected = {0, -1, -2, 9, 8, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_EQ(expected, Values(list));
    EXPECT_EQ(7, list[1].iNumber);  // stacker up to tray 7
    EXPECT_EQ(DEST_ENTRY_USER, list[3].bKind);
    EXPECT_EQ(0, list[3].iUser);
    EXPECT_EQ(2, list[4].iUser);
    EXPECT_FALSE(list[11].bMailbox);  // tray 7
    EXPECT_TRUE(list[12].bMailbox);   // tray 8

    // The second listed user, a tray without a user, the sorter, a value the
    // list does not hold.
    EXPECT_EQ(4, DestinationSelection(list.data(), int(list.size()), 8, 1));
    EXPECT_EQ(12, DestinationSelection(list.data(), int(list.size()), 8, -1));
    EXPECT_EQ(2, DestinationSelection(list.data(), int(list.size()), DEST_SORTER, -1));
    EXPECT_EQ(-1, DestinationSelection(list.data(), int(list.size()), DEST_FINISHER, -1));

    // Four trays all reserved: no stacker or sorter; a finisher comes second.
    std::vector<int> small = {0, -3, 1, 2, 3, 4};
    EXPECT_EQ(small, Values(Destinations(4, 1, TRUE, {})));
    // No mailboxes: stacker and sorter over every tray.
    std::vector<DestinationEntry> open = Destinations(3, 0, FALSE, {1});
    EXPECT_EQ((std::vector<int>{0, -1, -2, 1, 2, 3}), Values(open));
    EXPECT_EQ(3, open[1].iNumber);
}

TEST(MailboxNames, AcceptedAndRefused)
{
    struct Case {
        const char16_t* pszName;
        int cchLimit;
        BYTE bExpected;
        const char16_t* pszKept;
    };
    const Case kCases[] = {
        {u"  Sales\t", 25, MAILBOX_NAME_OK, u"Sales"},
        {u"J. Smith", 25, MAILBOX_NAME_OK, u"J. Smith"},
        {u"", 25, MAILBOX_NAME_EMPTY, u""},
        {u" \t ", 25, MAILBOX_NAME_EMPTY, u""},
        {u". . .", 25, MAILBOX_NAME_ONLY_PERIODS, u""},
        {u"a;b", 25, MAILBOX_NAME_BAD_CHARACTER, u""},
        {u"x\"y", 80, MAILBOX_NAME_BAD_CHARACTER, u""},
        {u"[team]", 80, MAILBOX_NAME_BAD_CHARACTER, u""},
        {u"in\tside", 80, MAILBOX_NAME_BAD_CHARACTER, u""},
        {u"abcdefghijklmnopqrstuvwxyz", 25, MAILBOX_NAME_TOO_LONG, u""},
        {u"abcdefghijklmnopqrstuvwxy", 25, MAILBOX_NAME_OK, u"abcdefghijklmnopqrstuvwxy"},
    };
    for (const Case& c : kCases) {
        char16_t szOut[81];
        EXPECT_EQ(c.bExpected, CheckMailboxName(c.pszName, c.cchLimit, szOut))
            << std::u16string(c.pszName).size();
        EXPECT_EQ(std::u16string(c.pszKept), std::u16string(szOut));
    }
}

TEST(MailboxFiles, ValuesFromAnotherWriterAreBounded)
{
    EXPECT_EQ(10, MailboxCountFromFile(10));
    EXPECT_EQ(0, MailboxCountFromFile(11));
    EXPECT_EQ(0, MailboxCountFromFile(-1));
    EXPECT_EQ(8, MailboxFromFile(8, 10));
    EXPECT_EQ(0, MailboxFromFile(11, 10));
    EXPECT_EQ(1, FullTrayActionFromFile(7));
    EXPECT_EQ(0, FullTrayActionFromFile(0));
    EXPECT_EQ(-3, DestinationFromFile(-3, 0));
    EXPECT_EQ(0, DestinationFromFile(-4, 10));
    EXPECT_EQ(0, DestinationFromFile(5, 4));

    struct UserCase {
        const char16_t* pszValue;
        BOOL bOk;
        const char16_t* pszName;
        int16_t sTray;
    };
    const UserCase kUsers[] = {
        {u"Anna;9", TRUE, u"Anna", 9},
        {u"Anna;09", TRUE, u"Anna", 9},
        {u";3", FALSE, u"", 0},
        {u"Anna", FALSE, u"Anna", 0},
        {u"Anna;0", FALSE, u"Anna", 0},
        {u"Anna;11", FALSE, u"Anna", 0},
        {u"Anna;3x", FALSE, u"Anna", 0},
        {u"Anna;99999999999", FALSE, u"Anna", 0},
        {u"0123456789012345678901234567890123456789;2", TRUE, u"01234567890123456789012345678901", 2},
    };
    for (const UserCase& c : kUsers) {
        char16_t szName[MAILBOX_USER_NAME_CHARS + 1];
        int16_t sTray = 0;
        EXPECT_EQ(c.bOk, ParseMailboxUser(c.pszValue, szName, &sTray)) << std::u16string(c.pszValue).size();
        if (c.bOk) {
            EXPECT_EQ(std::u16string(c.pszName), std::u16string(szName));
            EXPECT_EQ(c.sTray, sTray);
        }
    }
}

}  // namespace

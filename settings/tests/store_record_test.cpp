// The portable parts of the device settings store: the record copy rule, the
// default-data file's number rule and the tray-to-form table walker.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/build_config.h"
#include "settings/device_settings.h"
#include "settings/tray_form_table.h"

namespace {

// Fills the buffer with the repeating pattern 0x40 to 0x7F, so each copied byte can be told apart.
// It then writes wSize into bytes 2 and 3, the record's size field, when the buffer is long enough
// to hold it.
std::vector<BYTE> StoredRecord(size_t cb, WORD wSize)
{
    std::vector<BYTE> bytes(cb);
    for (size_t i = 0; i < cb; ++i)
        bytes[i] = static_cast<BYTE>(0x40 + i % 64);
    if (cb >= 4)
        std::memcpy(&bytes[2], &wSize, sizeof(wSize));
    return bytes;
}

struct CopyCase {
    size_t cbRead;
    WORD wSize;
    size_t cbExpected;  // bytes taken over from the stored record
};

// The bytes copied are the smallest of the bytes read, the size field and the record size, which
// these cases take as 108. Read 300 with a size field of 300 copies 108, read 300 with 60 copies
// 60, and read 50 with 0xFFFF copies 50.
TEST(CopyDeviceSettings, TakesTheSmallestOfSizeFieldReadAndRecord)
{
    const CopyCase kCases[] = {
        {108, 108, 108}, {96, 108, 96}, {108, 96, 96}, {300, 300, 108},
        {300, 60, 60},   {50, 0xFFFF, 50}, {3, 0, 3},
    };
    for (const CopyCase& c : kCases) {
        std::vector<BYTE> stored = StoredRecord(c.cbRead, c.wSize);
        DeviceSettings settings;
        // The 0xCC fill reveals any byte the copy leaves alone: every byte past the copied ones
        // must come out zero.
        std::memset(&settings, 0xCC, sizeof(settings));
        CopyDeviceSettings(&settings, stored.data(), static_cast<DWORD>(c.cbRead));
        const BYTE* p = reinterpret_cast<const BYTE*>(&settings);
        // The check starts at byte 4 because the version and size fields are overwritten with this
        // build's values, which are checked below. wStringSet is skipped because it is always
        // cleared.
        for (size_t i = 4; i < sizeof(settings); ++i) {
            if (i == offsetof(DeviceSettings, wStringSet) || i == offsetof(DeviceSettings, wStringSet) + 1)
                continue;
            BYTE bExpected = i < c.cbExpected ? stored[i] : 0;
            ASSERT_EQ(bExpected, p[i]) << "byte " << i << " read " << c.cbRead << " size field " << c.wSize;
        }
        EXPECT_EQ(g_build.wDriverVersion, settings.wDriverVersion);
        EXPECT_EQ(DEVSET_SIZE, settings.wSize);
        EXPECT_EQ(0, settings.wStringSet);
    }
}

TEST(CopyDeviceSettings, NothingReadGivesAnEmptyCurrentRecord)
{
    DeviceSettings settings;
    std::memset(&settings, 0xCC, sizeof(settings));
    // A null source with zero length still produces a valid record of the current size with
    // everything else zero.
    CopyDeviceSettings(&settings, nullptr, 0);
    EXPECT_EQ(g_build.wDriverVersion, settings.wDriverVersion);
    EXPECT_EQ(DEVSET_SIZE, settings.wSize);
    EXPECT_EQ(0u, settings.dwFlags);
    EXPECT_EQ(0, settings.wOptionCount);
}

struct AccessoriesCase {
    const char16_t* pszText;
    LONG a;
    LONG b;
};

// ParseAccessoriesText reads two numbers split at the first comma. Decimal digits accumulate, and
// an "x" or "X" switches to base 16 and drops what came before. Only lower-case a to f count as
// hex digits. A '-' anywhere negates the number, and every other character is skipped.
TEST(AccessoriesText, FollowsTheNumberRule)
{
    const AccessoriesCase kCases[] = {
        {u"0x10,2", 16, 2},
        {u"0x10, 2", 16, 2},
        {u"5", 5, 0},
        {u"", 0, 0},
        {u"-3", -3, 0},
        {u"3-", -3, 0},       // a '-' anywhere
        {u"0X1f", 31, 0},
        {u"0xAB", 0, 0},      // upper-case letters are not hex digits
        {u"1a2", 12, 0},      // nor are letters before the switch to base 16
        {u"12x34", 0x34, 0},  // the switch drops what came before
        {u"x", 0, 0},
        {u"1,0x8000", 1, 0x8000},
        {u"0x10,2,3", 16, 23},  // a second comma is just another character
        {u" 7 mb ,  - 1", 7, -1},
    };
    for (const AccessoriesCase& c : kCases) {
        // Both outputs are preset to 99, so an empty text has to write zeros to both.
        LONG a = 99, b = 99;
        ParseAccessoriesText(c.pszText, &a, &b);
        EXPECT_EQ(c.a, a) << "text index " << (&c - kCases);
        EXPECT_EQ(c.b, b) << "text index " << (&c - kCases);
    }
}

// DefaultAccessoriesValue adds b shifted left by 16 to a rather than masking a. So a = -1 borrows
// from the high half: with b = 0 it gives 0xFFFFFFFF, and with b = 2 it gives 0x0001FFFF.
TEST(AccessoriesText, DefaultAccessoriesPutsTheSecondNumberHigh)
{
    LONG a, b;
    ParseAccessoriesText(u"0x10,2", &a, &b);
    EXPECT_EQ(0x00020010u, DefaultAccessoriesValue(a, b));
    EXPECT_EQ(0xFFFFFFFFu, DefaultAccessoriesValue(-1, 0));
    EXPECT_EQ(0x0001FFFFu, DefaultAccessoriesValue(-1, 2));
}

// Overlong numbers wrap with no error. The hex value 0xffffffffffff keeps only its low 32 bits,
// all ones, which is -1. A null text gives zero for both numbers.
TEST(AccessoriesText, OverlongNumbersWrapInsteadOfFailing)
{
    LONG a, b;
    ParseAccessoriesText(u"99999999999999999999,0xffffffffffff", &a, &b);
    EXPECT_EQ(-1, b);
    ParseAccessoriesText(nullptr, &a, &b);
    EXPECT_EQ(0, a);
    EXPECT_EQ(0, b);
}

// Table bytes from UTF-16 pieces: strings get their terminator, numbers are words.
struct TablePiece {
    const char16_t* psz;  // null: the word below
    WORD w;
};

// Builds little-endian bytes: each character becomes a two-byte word, low byte first, and each
// string is followed by a zero word.
std::vector<BYTE> TableBytes(std::initializer_list<TablePiece> pieces)
{
    std::vector<BYTE> bytes;
    auto addWord = [&bytes](WORD w) {
        bytes.push_back(static_cast<BYTE>(w & 0xFF));
        bytes.push_back(static_cast<BYTE>(w >> 8));
    };
    for (const TablePiece& piece : pieces) {
        if (piece.psz) {
            for (const char16_t* p = piece.psz; *p; ++p)
                addWord(*p);
            addWord(0);
        } else {
            addWord(piece.w);
        }
    }
    return bytes;
}

// Maps a null pointer to "(null)", so a missing name still compares as text.
std::u16string Str(const char16_t* psz)
{
    return psz ? std::u16string(psz) : std::u16string(u"(null)");
}

// An entry is three terminated names followed by a flag word, and a lone empty name is the end
// mark. The walker returns the position past the entry it read. At the end mark it returns the
// same position with pszTray null, which here is two bytes before the end of the data.
TEST(TrayFormTable, WalksEntriesUpToTheEndMark)
{
    std::vector<BYTE> bytes = TableBytes({{u"Tray1", 0}, {u"A4", 0}, {u"", 0}, {nullptr, 1},
                                          {u"MP Tray", 0}, {u"Letter", 0}, {u"", 0}, {nullptr, 0},
                                          {u"", 0}});
    const BYTE* pEnd = bytes.data() + bytes.size();
    TrayFormEntry entry;
    const BYTE* p = NextTrayFormEntry(bytes.data(), pEnd, &entry);
    EXPECT_EQ(u"Tray1", Str(entry.pszTray));
    EXPECT_EQ(u"A4", Str(entry.pszForm));
    EXPECT_EQ(u"", Str(entry.pszThird));
    EXPECT_EQ(1, entry.wFlag);
    const BYTE* q = NextTrayFormEntry(p, pEnd, &entry);
    EXPECT_EQ(u"MP Tray", Str(entry.pszTray));
    EXPECT_EQ(u"Letter", Str(entry.pszForm));
    EXPECT_EQ(0, entry.wFlag);
    // The end mark: same position, nothing.
    EXPECT_EQ(q, NextTrayFormEntry(q, pEnd, &entry));
    EXPECT_EQ(nullptr, entry.pszTray);
    EXPECT_EQ(pEnd - 2, q);
}

// Whenever the bytes left cannot hold a whole entry, the walker gives the same answer as at the
// end mark: it returns its input position with pszTray null. A caller's loop therefore stops
// without reading past pEnd.
TEST(TrayFormTable, StopsWhereTheDataCannotHoldAWholeEntry)
{
    struct Case {
        const char* pszWhat;
        std::vector<BYTE> bytes;
        size_t cEntries;
    };
    std::vector<BYTE> unterminated = TableBytes({{u"Tray1", 0}, {u"A4", 0}, {u"", 0}, {nullptr, 1}});
    unterminated.insert(unterminated.end(), {'T', 0, 'r', 0, 'a', 0});  // a name running into the end
    std::vector<BYTE> oddTail = TableBytes({{u"Tray1", 0}, {u"A4", 0}});
    oddTail.push_back(0);  // half a character
    const Case kCases[] = {
        {"no end mark", TableBytes({{u"Tray1", 0}, {u"A4", 0}, {u"", 0}, {nullptr, 1}}), 1},
        {"name without terminator", unterminated, 1},
        {"flag cut off", TableBytes({{u"Tray1", 0}, {u"A4", 0}, {u"", 0}}), 0},
        {"third name missing", TableBytes({{u"Tray1", 0}, {u"A4", 0}}), 0},
        {"half a character", oddTail, 0},
        {"empty", {}, 0},
        {"one byte", {0x41}, 0},
    };
    for (const Case& c : kCases) {
        // A copy of exactly the bytes, so a read past them is a real overrun.
        std::vector<BYTE> exact(c.bytes);
        const BYTE* pEnd = exact.data() + exact.size();
        const BYTE* p = exact.data();
        size_t cEntries = 0;
        TrayFormEntry entry;
        for (;;) {
            const BYTE* pNext = NextTrayFormEntry(p, pEnd, &entry);
            if (pNext == p)
                break;
            // Each step must stay within the data.
            ASSERT_LE(pNext, pEnd) << c.pszWhat;
            ++cEntries;
            p = pNext;
        }
        EXPECT_EQ(c.cEntries, cEntries) << c.pszWhat;
        // Every stop leaves pszTray null, whichever way the walk ended.
        EXPECT_EQ(nullptr, entry.pszTray) << c.pszWhat;
    }
}

}  // namespace

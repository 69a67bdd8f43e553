// The Accessories page's rules apart from its window: tray presence by
// model, the options offered and kept, the bin codes of the source lists,
// the papers a tray takes, and the refresh requests other pages act on.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/build_config.h"
#include "pages/accessory_rules.h"
#include "pages/page_refresh.h"
#include "pages/page_state.h"
#include "pages/page_text.h"
#include "res/resource.h"

namespace {

JobSettings FreshJob(BYTE bModelCode, WORD wInstalled)
{
    JobSettings js;
    std::memset(&js, 0, sizeof(js));
    js.priv.bModelCode = bModelCode;
    js.priv.wInstalledOptions = wInstalled;
    DefaultAccessoryTrays(&js.priv);
    return js;
}

// Present slots as a string of slot numbers, "0 1 11".
std::string PresentSlots(const PrivateJobSettings& priv)
{
    std::string s;
    for (int i = 0; i < TRAY_SLOTS; ++i)
        if (SlotPresent(&priv, i))
            s += (s.empty() ? "" : " ") + std::to_string(i);
    return s;
}

TEST(AccessoryRules, TrayPresenceByModel)
{
    struct Case {
        BYTE bModel;
        WORD wInstalled;
        const char* pszPresent;
    } const cases[] = {
        {101, 0x0000, "0 11"},          {101, 0x0001, "0 1 11"},
        {1, 0x0003, "0 1 2 11"},        {1, 0x0010, "0 4 5 6 11"},
        {1, 0x00C0, "0 4 5 6 7 8 11"},  // the first tower bit decides: 5 feeders
        {1, 0x0080, "0 4 5 6 7 8 9 10 11"},
        {2, 0x0001, "0 2"},             {2, 0x0002, "0 2 3"},
        {2, 0x0006, "0 2 3"},           {2, 0x0008, "0 11"},
    };
    for (const Case& c : cases) {
        JobSettings js = FreshJob(c.bModel, c.wInstalled);
        ApplyTrayPresence(&js.priv);
        EXPECT_EQ(c.pszPresent, PresentSlots(js.priv)) << int(c.bModel) << " " << c.wInstalled;
    }
}

TEST(AccessoryRules, PresentSlotsKeepTheirPaperNewOnesAreUndefined)
{
    JobSettings js = FreshJob(101, 1);
    js.priv.trayMap[0].lPaperCode = 9;
    ApplyTrayPresence(&js.priv);
    EXPECT_EQ(9, js.priv.trayMap[0].lPaperCode);
    EXPECT_EQ(TRAY_UNDEFINED, js.priv.trayMap[1].lPaperCode);
    EXPECT_EQ(TRAY_ABSENT, js.priv.trayMap[1].lTrayId);
    js.priv.trayMap[1].lPaperCode = 11;
    js.priv.wInstalledOptions = 0;
    ApplyTrayPresence(&js.priv);
    EXPECT_EQ(TRAY_ABSENT, js.priv.trayMap[1].lPaperCode);
}

TEST(AccessoryRules, OfferedAndKeptOptions)
{
    // Only the lower tray, and not beside the options it cannot go with.
    EXPECT_TRUE(AccessoryOffered(101, 0, 0));
    EXPECT_FALSE(AccessoryOffered(101, 1, 0));
    EXPECT_FALSE(AccessoryOffered(101, 0, 4));
    EXPECT_FALSE(AccessoryOffered(1, 0x10, 0));
    EXPECT_FALSE(AccessoryOffered(2, 0x04, 0));
    EXPECT_EQ(!IsBuildB(), AccessoryOffered(9, 0, 0));
    EXPECT_EQ(!IsBuildB(), AccessoryOffered(75, 0, 0));

    // Opening keeps every installed option (finisher, mailboxes, copy unit,
    // options of models without the lower tray); only model code 1's trays
    // are stacked from the first one down.
    EXPECT_EQ(0x1701, OpeningInstalledMask(101, 0x1701));
    EXPECT_EQ(0x0060, OpeningInstalledMask(101, 0x0060));
    EXPECT_EQ(0x0001, OpeningInstalledMask(75, 0x0001));
    EXPECT_EQ(0x00A1, OpeningInstalledMask(1, 0x00A4));  // one tray of model 1 is tray 2
    EXPECT_EQ(0x0003, OpeningInstalledMask(1, 0x0006));
}

TEST(AccessoryRules, SourceRowsAndDefaultSourceEntry)
{
    JobSettings js = FreshJob(1, 0x0007);
    ApplyTrayPresence(&js.priv);
    js.priv.wInstalledOptions = 0x0017;
    ApplyTrayPresence(&js.priv);
    AccessorySource rows[TRAY_SLOTS];
    int cRows = ListAccessorySources(&js.priv, rows);
    std::vector<int> bins;
    for (int i = 0; i < cRows; ++i)
        bins.push_back(rows[i].sBinCode);
    // Trays 1-4, three tower feeders, and the manual feed of a model without duplex unit.
    EXPECT_EQ((std::vector<int>{1, 2, 3, 256, 263, 264, 265, 4}), bins);

    EXPECT_EQ(0, DefaultSourceEntry(rows, cRows, 7));
    EXPECT_EQ(0, DefaultSourceEntry(rows, cRows, 0));
    EXPECT_EQ(5, DefaultSourceEntry(rows, cRows, 263));
    // A source that is no longer there shows the last entry.
    EXPECT_EQ(cRows, DefaultSourceEntry(rows, cRows, 269));

    JobSettings duplex = FreshJob(101, 0);
    cRows = ListAccessorySources(&duplex.priv, rows);
    ASSERT_EQ(2, cRows);
    EXPECT_EQ(BIN_MPTRAY, rows[1].sBinCode);
    EXPECT_EQ(UINT(IDS_SOURCE_MP_TRAY), rows[1].uNameId);
}

TEST(AccessoryRules, PapersATrayTakes)
{
    struct Case {
        BYTE bModel;
        int iSlot;
        WORD wString;
        BOOL bExcluded;
    } const cases[] = {
        {101, 0, IDS_PS_A4, FALSE},     {101, 0, IDS_PS_COM10, TRUE},   {101, 0, IDS_PS_USER, TRUE},
        {101, 0, IDS_PS_B6, FALSE},     {101, 1, IDS_PS_B6, TRUE},      {101, 1, IDS_PS_POSTCARD, TRUE},
        {101, 11, IDS_PS_USER, FALSE},  {101, 11, IDS_PS_A3, TRUE},     {1, 0, IDS_PS_COM10, FALSE},
        {1, 0, IDS_PS_LEDGER, TRUE},    {2, 0, IDS_PS_A3, FALSE},       {101, 0, IDS_PS_DL_LONG_EDGE, TRUE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.bExcluded, PaperExcludedForSlot(c.bModel, c.iSlot, c.wString))
            << int(c.bModel) << " slot " << c.iSlot << " string " << c.wString;
    EXPECT_EQ(UINT(IDS_PS_A4), TrayPaperStringId(9, 101));
    EXPECT_EQ(UINT(IDS_PS_A4_LONG_EDGE), TrayPaperStringId(9, 2));
    EXPECT_EQ(UINT(IDS_PAPER_USER), TrayPaperStringId(256, 101));
    EXPECT_EQ(UINT(IDS_UNDEFINED), TrayPaperStringId(-1, 101));
    EXPECT_EQ(0u, TrayPaperStringId(4242, 101));
    EXPECT_EQ(32, DefaultMemoryMB(101));
    EXPECT_EQ(20, DefaultMemoryMB(9));
    EXPECT_EQ(48, DefaultMemoryMB(16));
}

// Formats come from a resource library: only one number is ever filled in.
TEST(AccessoryRules, FormatNumberTextTakesOnlyANumber)
{
    struct Case {
        const wchar_t* pszFormat;
        int iNumber;
        const wchar_t* pszExpected;
    } const cases[] = {
        {L"Tray%2d", 2, L"Tray 2"}, {L"TowerFeed%2d", 7, L"TowerFeed 7"}, {L"%d%%", 12, L"12%"},
        {L"%s %n %d", 3, L"%s %n 3"}, {L"%d %d", 1, L"1 %d"},             {L"100%", 5, L"100%"},
    };
    for (const Case& c : cases) {
        wchar_t sz[32];
        FormatNumberText(c.pszFormat, c.iNumber, sz, 32);
        EXPECT_STREQ(c.pszExpected, sz) << c.pszFormat;
    }
    wchar_t szShort[4];
    FormatNumberText(L"Tray%2d", 1, szShort, 4);
    EXPECT_STREQ(L"Tra", szShort);
}

TEST(PageRefresh, MarkingFunctionByMaskBit)
{
    struct Case {
        BYTE bModel;
        BYTE bMask;
        int16_t sDestination;
        WORD wInstalled;
        BYTE bExpectedRequests;
        int16_t sExpectedDestination;
    } const cases[] = {
        {101, REFRESH_REQ_SOURCES, 0, 0, PAGEREFRESH_SOURCES, 0},
        {101, REFRESH_REQ_DUPLEX | REFRESH_REQ_MEMORY, 0, 0, PAGEREFRESH_DUPLEX | PAGEREFRESH_MEMORY, 0},
        {101, REFRESH_REQ_SUMMARY | REFRESH_REQ_OUTPUT_PAPER, 0, 0, PAGEREFRESH_SUMMARY | PAGEREFRESH_OUTPUT_PAPER, 0},
        // The destination is reset only on the models with mailboxes, and a
        // finisher job keeps its finisher.
        {101, REFRESH_REQ_DESTINATION, 3, 0, PAGEREFRESH_DESTINATION, 3},
        {1, REFRESH_REQ_DESTINATION, 3, 0, PAGEREFRESH_DESTINATION, 0},
        {2, REFRESH_REQ_DESTINATION, DEST_FINISHER, 0x0020, PAGEREFRESH_DESTINATION, DEST_FINISHER},
        {2, REFRESH_REQ_DESTINATION, DEST_FINISHER, 0x0001, PAGEREFRESH_DESTINATION, 0},
    };
    for (const Case& c : cases) {
        JobSettings js = FreshJob(c.bModel, c.wInstalled);
        js.priv.sDestination = c.sDestination;
        js.priv.bMailboxCount = 5;
        js.priv.sMailbox = 2;
        js.priv.sOtherPagesSource = 2;
        js.dm.dmDefaultSource = 2;
        MarkPageRefresh(&js, c.bMask);
        SCOPED_TRACE(testing::Message() << "model " << int(c.bModel) << " mask " << int(c.bMask));
        EXPECT_EQ(c.bExpectedRequests, js.priv.bPageRefresh);
        EXPECT_EQ(c.sExpectedDestination, js.priv.sDestination);
        BOOL bSources = (c.bMask & REFRESH_REQ_SOURCES) != 0;
        EXPECT_EQ(bSources ? DMBIN_AUTO : 2, js.priv.sOtherPagesSource);
        EXPECT_EQ(bSources ? DMBIN_AUTO : 2, js.dm.dmDefaultSource);
        BOOL bDestination = (c.bMask & REFRESH_REQ_DESTINATION) != 0;
        EXPECT_EQ(bDestination ? 0 : 5, js.priv.bMailboxCount);
    }
    // Whatever the mask, the copy unit follows the installed options.
    JobSettings js = FreshJob(101, 0x0200);
    MarkPageRefresh(&js, 0);
    EXPECT_EQ(MCOP_PRINTER, js.priv.bMcopMode & MCOP_PRINTER);
    js.priv.wInstalledOptions = 0;
    MarkPageRefresh(&js, 0);
    EXPECT_EQ(0, js.priv.bMcopMode & MCOP_PRINTER);
}

}  // namespace

// The Advanced page's frame with its Print Quality, Duplex, Page Setting and
// Destination panels in a real property sheet under Xvfb, driven like a
// user would, and the job settings checked after OK.
#include "pages/tests/advanced_page_fixture.h"

// ---------------------------------------------------------------------------
// The frame

TEST_F(AdvancedPageTest, IconButtonsSwitchPanelsByControlRange)
{
    // One step clicks the panel button at offset iButton from kButton1, then checks two groups of
    // controls: those that must be visible, enabled and free of the access-key marker, and those
    // that must be hidden and disabled. The steps run in order, so each panel is checked right
    // after leaving the previous one, and the last step returns to the first panel.
    struct Step {
        int iButton;
        // Every id here must pass all three checks in the loop below: shown, enabled and not
        // neutralised.
        std::vector<int> shown;    // visible and enabled
        // Hidden controls are checked only for visibility and enabled state; whether their access
        // key is neutralised is tested separately for a few of them after the loop.
        std::vector<int> hidden;   // hidden and disabled
    } steps[] = {
        {0, {IDC_PQ_ZP1200, IDC_PQ_600, IDC_PQ_TONER_OFF, IDC_PQ_IMPROVE_GRAY},
         {IDC_DUP_DUPLEX, IDC_DUP_TYPE_FIRST, IDC_WMP_USE, IDC_PGS_SCALING_OFF, IDC_DEV_LIST, IDC_DEST_LIST}},
        {1, {IDC_DUP_DUPLEX, IDC_DUP_MANUAL},
         {IDC_PQ_ZP1200, IDC_PQ_CAPTION, IDC_WMP_USE, IDC_DEV_LIST, IDC_SEC_ENABLE}},
        {2, {IDC_WMP_USE}, {IDC_DUP_DUPLEX, IDC_PGS_SCALING_OFF}},
        {3, {IDC_PGS_SCALING_OFF, IDC_PGS_MIRROR}, {IDC_WMP_USE, IDC_DEV_LIST}},
        {4, {IDC_DEV_LIST_LABEL, IDC_DEV_LIST}, {IDC_PGS_SCALING_OFF, IDC_DEST_LIST}},
        {0, {IDC_PQ_600}, {IDC_DEV_LIST}},
    };
    // Duplex starts on, so the Duplex panel's controls open in their duplex-on state.
    Priv().wDuplexFlags = DUPLEX_ON;
    // Run shows the page in a real sheet and runs this lambda on a second thread; afterwards it
    // presses OK, because bPressOk defaults to true.
    Run([&](HWND, HWND hPage) {
        // Five panels without the options INI; the sheet's own buttons stand
        // in for the page's, Default in About's place.
        for (int i = 0; i < 5; ++i)
            EXPECT_TRUE(Shown(hPage, kButton1 + i)) << i;
        // A sixth button exists in the control range, but it stays hidden while only the five
        // default panels are listed.
        EXPECT_FALSE(Shown(hPage, kButton1 + 5));
        // A button's caption is the panel name followed by "&" and its one-based position, so the
        // first button takes access key 1 and the fifth takes 5.
        EXPECT_EQ(ResString(IDS_PANEL_PRINT_QUALITY) + L"&1", Text(hPage, kButton1));
        EXPECT_EQ(ResString(IDS_PANEL_DEVICE_OPTIONS) + L"&5", Text(hPage, kButton1 + 4));
        // The icon buttons must be square: width equals height.
        RECT rcButton = Rect(hPage, kButton1);
        EXPECT_EQ(rcButton.right - rcButton.left, rcButton.bottom - rcButton.top);
        // The page's own OK, Cancel, Help and About buttons are hidden because the property sheet
        // supplies its own.
        for (int id : {IDOK, IDCANCEL, IDC_PAGE_HELP, IDC_PAGE_ABOUT})
            EXPECT_FALSE(Shown(hPage, id)) << id;
        // Default is moved into the rectangle About occupied.
        RECT rcDefault = Rect(hPage, IDC_PAGE_DEFAULT), rcAbout = Rect(hPage, IDC_PAGE_ABOUT);
        EXPECT_TRUE(EqualRect(&rcDefault, &rcAbout));
        // About's text carries the "&&&~" marker that Neutralised looks for, so its access key no
        // longer fires while it is hidden.
        EXPECT_TRUE(Neutralised(hPage, IDC_PAGE_ABOUT));

        // The steps share one sheet, so each step starts from the panel the previous step left
        // shown.
        for (const Step& step : steps) {
            SCOPED_TRACE(step.iButton);
            Click(hPage, kButton1 + step.iButton);
            // wCurrentPanel holds the index of the button last clicked, not the kind of its panel.
            EXPECT_EQ(step.iButton, m_pContext->pages.advanced.wCurrentPanel);
            for (int id : step.shown) {
                EXPECT_TRUE(Shown(hPage, id)) << id;
                EXPECT_TRUE(Enabled(hPage, id)) << id;
                // Shown controls must keep their own access keys: the marker is only in the text
                // of hidden ones.
                EXPECT_FALSE(Neutralised(hPage, id)) << id;
            }
            for (int id : step.hidden) {
                EXPECT_FALSE(Shown(hPage, id)) << id;
                EXPECT_FALSE(Enabled(hPage, id)) << id;
            }
        }
        // Access keys of hidden buttons and labels are neutralised, only theirs.
        EXPECT_EQ(L"Duple&&&~x", Text(hPage, IDC_DUP_DUPLEX));
        // The last step leaves the Print Quality panel shown, so the duplex type buttons and the
        // device list label are hidden and must carry the marker.
        EXPECT_TRUE(Neutralised(hPage, IDC_DUP_TYPE_FIRST));
        // ZP 1200 is on the panel now shown, so its original "&P" key is back in its text.
        EXPECT_EQ(L"Z&P 1200", Text(hPage, IDC_PQ_ZP1200));
        EXPECT_TRUE(Neutralised(hPage, IDC_DEV_LIST_LABEL));
    });
    // OK reports the result exactly once, through FakeComPropSheet's CPSFUNC_SET_RESULT branch,
    // with the page handle the fixture put in ahPages.
    EXPECT_EQ(1, g_result.cCalls);
    EXPECT_EQ(reinterpret_cast<LPARAM>(kAdvancedPageHandle), g_result.lPage);
    EXPECT_EQ(CPSUI_OK, g_result.lResult);
}

// Every malformed INI in the cases falls back to the five default panels {0,1,2,3,4}: a missing
// key, a kind above 5, NUM above six buttons, a wrong section, or a path in the name.
TEST_F(AdvancedPageTest, PanelListComesFromTheOptionsIni)
{
    // The folder is the printer driver directory with "\3" appended, where the page looks up the
    // INI named in szDefData.
    const std::wstring folder = DriverFilesFolder();
    ASSERT_FALSE(folder.empty());
    // Each case gives the UTF-16 name stored in szDefData, the raw INI text written to disk, and
    // the panel kinds the buttons must show in order.
    struct Case {
        const char* pszName;
        const char16_t* pszFileName;  // szDefData
        const char* pszText;          // the file written under folder\3 (or its parent for "..")
        bool bInParent;
        std::vector<WORD> kinds;      // the buttons' panels
    } cases[] = {
        {"NUM 3 without key 2", u"ADVT1.INI", "[ICONDLG]\r\nNUM=3\r\n0=1\r\n1=0\r\n", false, {0, 1, 2, 3, 4}},
        {"six panels", u"ADVT2.INI", "[ICONDLG]\r\nNUM=6\r\n0=5\r\n1=4\r\n2=3\r\n3=2\r\n4=1\r\n5=0\r\n", false,
         {5, 4, 3, 2, 1, 0}},
        {"two panels", u"ADVT3.INI", "[ICONDLG]\r\nNUM=2\r\n0=1\r\n1=0\r\n", false, {1, 0}},
        {"a kind beyond the panels", u"ADVT4.INI", "[ICONDLG]\r\nNUM=2\r\n0=1\r\n1=6\r\n", false, {0, 1, 2, 3, 4}},
        {"NUM 7", u"ADVT5.INI", "[ICONDLG]\r\nNUM=7\r\n0=0\r\n1=0\r\n2=0\r\n3=0\r\n4=0\r\n5=0\r\n6=0\r\n", false,
         {0, 1, 2, 3, 4}},
        {"no section", u"ADVT6.INI", "[OTHER]\r\nNUM=2\r\n0=1\r\n1=0\r\n", false, {0, 1, 2, 3, 4}},
        // The name is a file name only: a path is not followed.
        {"a path as the name", u"..\\ADVT7.INI", "[ICONDLG]\r\nNUM=2\r\n0=1\r\n1=0\r\n", true, {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        // Reopen tears the context down and sets it up again, so each case starts from the
        // fixture's defaults with an empty szDefData.
        Reopen();
        // The char16_t name is widened one element at a time to build a wchar_t path.
        std::u16string name(c.pszFileName);
        std::wstring file(name.begin(), name.end());
        // For the parent case, substr(3) drops the leading "..\", so "..\ADVT7.INI" is written as
        // folder\..\ADVT7.INI; that file exists, yet the page must still show the defaults.
        std::wstring path = c.bInParent ? folder + L"\\..\\" + file.substr(3) : folder + L"\\" + file;
        // CREATE_ALWAYS overwrites any file left over from an earlier run.
        HANDLE hFile = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, hFile);
        DWORD cb = 0;
        // The text is written as plain bytes with no byte order mark, the way a hand-made INI
        // would be.
        WriteFile(hFile, c.pszText, DWORD(std::strlen(c.pszText)), &cb, nullptr);
        CloseHandle(hFile);
        // The copy includes the terminator: "ADVT1.INI" is 9 units plus 1, so 10 char16_t, or 20
        // bytes.
        std::memcpy(Priv().szDefData, c.pszFileName, (name.size() + 1) * sizeof(char16_t));

        Run([&](HWND, HWND hPage) {
            const AdvancedPageState& adv = m_pContext->pages.advanced;
            // ASSERT stops the script here, so a wrong count cannot index past the expected kinds
            // below.
            ASSERT_EQ(c.kinds.size(), size_t(adv.wPanelCount));
            // All six button slots are checked, so any slot beyond the panel count must be hidden.
            for (size_t i = 0; i < 6; ++i) {
                EXPECT_EQ(i < c.kinds.size(), bool(Shown(hPage, kButton1 + int(i)))) << i;
                if (i < c.kinds.size()) {
                    EXPECT_EQ(c.kinds[i], adv.awPanelKinds[i]) << i;
                    // The caption comes from IDS_PANEL_FIRST offset by the kind: in the six-panel
                    // case the first button has kind 5 and reads that panel's name with "&1".
                    EXPECT_EQ(ResString(IDS_PANEL_FIRST + c.kinds[i]) + L"&" + std::to_wstring(i + 1),
                              Text(hPage, kButton1 + int(i)));
                }
            }
            // The first button's panel is the one shown.
            EXPECT_EQ(int(c.kinds[0]), CurrentPanelKind(&m_pContext->pages));
        });
        // Deleting the file keeps it from reaching later cases or tests that look in the same
        // folder.
        DeleteFileW(path.c_str());
    }
}

// Hovering over a panel button shows a caption window below it, and moving onto the page removes
// it.
TEST_F(AdvancedPageTest, CaptionWindowNamesThePanelUnderThePointer)
{
    Run([&](HWND, HWND hPage) {
        // In the default order the second button is the Duplex panel.
        HWND hButton = GetDlgItem(hPage, kButton1 + 1);
        // The move is posted at client point (3,3), inside the button.
        PostMessageW(hButton, WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
        // The caption window is polled every 50 ms, up to kWaitMs, because it need not be visible
        // yet when the posted move has been handled.
        for (DWORD dwWaited = 0; dwWaited < kWaitMs && !Shown(hPage, IDC_ADV_CAPTION_WINDOW); dwWaited += 50)
            Sleep(50);
        SheetSettle(hPage);
        ASSERT_TRUE(Shown(hPage, IDC_ADV_CAPTION_WINDOW));
        // The caption shows the panel name with the button's number in parentheses, " (&2) ",
        // including both spaces.
        EXPECT_EQ(ResString(IDS_PANEL_DUPLEX) + L" (&2) ", Text(hPage, IDC_ADV_CAPTION_WINDOW));
        RECT rcCaption = Rect(hPage, IDC_ADV_CAPTION_WINDOW), rcButton = Rect(hPage, kButton1 + 1);
        // The window is left-aligned with the button and starts 5 pixels below the button's bottom
        // edge.
        EXPECT_EQ(rcButton.left, rcCaption.left);
        EXPECT_EQ(rcButton.bottom + 5, rcCaption.top);
        EXPECT_GT(rcCaption.right - rcCaption.left, 20);
        // The pointer on the page itself takes it away.
        PostMessageW(hPage, WM_MOUSEMOVE, 0, MAKELPARAM(300, 300));
        SheetSettle(hPage);
        EXPECT_FALSE(Shown(hPage, IDC_ADV_CAPTION_WINDOW));
    });
}

// Refresh requests left in bPageRefresh by other pages are acted on when the page becomes active
// again; a request the page does not handle stays set.
TEST_F(AdvancedPageTest, SetActiveActsOnTheRefreshRequests)
{
    // Unit duplex with type 1 in the low bits, which lets the later change to type 3 show up.
    Priv().wDuplexFlags = DUPLEX_ON | DUPLEX_UNIT | 1;
    Priv().wMemoryMB = 96;
    Priv().bMailboxCount = 6;
    Run(
        [&](HWND hSheet, HWND hPage) {
            // The mailbox combo holds one entry more than bMailboxCount: 6 mailboxes give 7
            // entries.
            EXPECT_EQ(7, SendDlgItemMessageW(hPage, IDC_DEST_MAILBOX, CB_GETCOUNT, 0, 0));
            // Switching to the empty second page, which bTwoPages provides, makes the Advanced
            // page inactive, so the changes below happen while it is away.
            ASSERT_TRUE(SheetSelectPage(hSheet, 1));
            SheetSettle(hSheet);
            // Set while the page is away, as the Accessories and Basic pages do.
            Priv().bPageRefresh =
                PAGEREFRESH_MEMORY | PAGEREFRESH_DUPLEX | PAGEREFRESH_MANUAL_FEED | PAGEREFRESH_DESTINATION;
            // With no mailboxes left, the destination request must rebuild the combo down to one
            // entry.
            Priv().bMailboxCount = 0;
            Priv().sDestination = 2;
            Priv().wDuplexFlags = DUPLEX_ON | DUPLEX_UNIT | 3;
            // Coming back to the page is what triggers the refresh handling.
            ASSERT_TRUE(SheetSelectPage(hSheet, 0));
            SheetSettle(hSheet);
            // The memory request rewrites the protect-memory field from wMemoryMB.
            EXPECT_EQ(L"96", Text(hPage, IDC_PROTECT_MEMORY));
            // The memory, duplex and destination requests are cleared; the manual-feed request is
            // still set afterwards.
            EXPECT_EQ(PAGEREFRESH_MANUAL_FEED, Priv().bPageRefresh);
            // Zero mailboxes leave only the single extra entry.
            EXPECT_EQ(1, SendDlgItemMessageW(hPage, IDC_DEST_MAILBOX, CB_GETCOUNT, 0, 0)) << "the unit was taken away";
            // The duplex request rereads the type from the low bits of wDuplexFlags, now 3.
            EXPECT_TRUE(Checked(hPage, IDC_DUP_TYPE_FIRST + 3));
            // The manual-feed request: standard tray and manual duplex.
            EXPECT_EQ(DEST_STANDARD_TRAY, Priv().sDestination);
            // DUPLEX_UNIT is removed while DUPLEX_ON and type 3 stay, which is manual duplex.
            EXPECT_EQ(DUPLEX_ON | 3, Priv().wDuplexFlags);
            EXPECT_TRUE(Checked(hPage, IDC_DUP_MANUAL));
            // On the Duplex panel, the unit choice is disabled and manual duplex can still be
            // chosen.
            Click(hPage, kButton1 + 1);
            EXPECT_FALSE(Enabled(hPage, IDC_DUP_UNIT));
            EXPECT_TRUE(Enabled(hPage, IDC_DUP_MANUAL));
        },
        true, true);
}

// An ADVM_REFRESH_PANEL message rereads a panel from the job only when it names the panel
// currently shown.
TEST_F(AdvancedPageTest, RefreshRequestOfTheBasicPageRereadsTheShownPanel)
{
    Run([&](HWND, HWND hPage) {
        // The resolution is changed behind the page's back, so only a reread can show it.
        Job().dm.dmPrintQuality = 300;
        DWORD_PTR dw = 0;
        // SendMessageTimeout limits the wait to kWaitMs, so a page that stops answering cannot
        // block the script thread for good.
        SendMessageTimeoutW(hPage, ADVM_REFRESH_PANEL, PANEL_DUPLEX, 0, SMTO_NORMAL, kWaitMs, &dw);
        EXPECT_TRUE(Checked(hPage, IDC_PQ_600)) << "a panel not shown is left alone";
        // Naming the shown Print Quality panel rereads it: the 300 radio button and the caption
        // follow the new value.
        SendMessageTimeoutW(hPage, ADVM_REFRESH_PANEL, PANEL_PRINT_QUALITY, 0, SMTO_NORMAL, kWaitMs, &dw);
        EXPECT_TRUE(Checked(hPage, IDC_PQ_300));
        EXPECT_EQ(L"300 dpi", Text(hPage, IDC_PQ_CAPTION));
    });
}

// ---------------------------------------------------------------------------
// Print Quality

TEST_F(AdvancedPageTest, PrintQualityEditsTheRecordAndOkReportsIt)
{
    // Toner save, gray text and system halftone all start off, so every click below is a visible
    // change.
    Priv().sTonerSave = 0;
    Priv().bGrayText = 0;
    Priv().wHalftoneSet = 0;
    Run([&](HWND, HWND hPage) {
        EXPECT_EQ(L"600 dpi", Text(hPage, IDC_PQ_CAPTION));
        // The halftone settings button stays disabled until system halftone is chosen.
        EXPECT_FALSE(Enabled(hPage, IDC_PQ_HALFTONE_SETTING));
        Click(hPage, IDC_PQ_300);
        EXPECT_EQ(L"300 dpi", Text(hPage, IDC_PQ_CAPTION));
        Click(hPage, IDC_PQ_TONER_ON);
        Click(hPage, IDC_PQ_IMPROVE_GRAY);
        Click(hPage, IDC_PQ_SYSTEM_HALFTONE);
        EXPECT_TRUE(Enabled(hPage, IDC_PQ_HALFTONE_SETTING));
        // ZP 1200 prints without toner save.
        Click(hPage, IDC_PQ_ZP1200);
        EXPECT_EQ(L"ZP 1200", Text(hPage, IDC_PQ_CAPTION));
        EXPECT_FALSE(Enabled(hPage, IDC_PQ_TONER_ON));
        Click(hPage, IDC_PQ_300);
        EXPECT_TRUE(Enabled(hPage, IDC_PQ_TONER_ON));
    });
    // After OK, the values in effect at the end are stored: 300 dpi, and the toner save chosen
    // before the ZP 1200 step, which outlasted it.
    EXPECT_EQ(300, Job().dm.dmPrintQuality);
    EXPECT_EQ(1, Priv().sTonerSave);
    EXPECT_EQ(GRAYTEXT_IMPROVE, Priv().bGrayText);
    // A wHalftoneSet of 1 stands for the system halftone choice.
    EXPECT_EQ(1, Priv().wHalftoneSet);
    EXPECT_EQ(1, g_result.cCalls);
}

TEST_F(AdvancedPageTest, HalftoneSettingWithoutTheHalftoneUiChangesNothing)
{
    // Wine has no htui.dll: the adjustment counts as cancelled.
    Priv().wHalftoneSet = 1;
    // The gamma field gets an odd marker value, so any write to the record shows up in the byte
    // comparison.
    Priv().devHalftone.ColorInfo.RedGamma = 11111;
    // The whole record is copied before the run so that it can be compared byte for byte
    // afterwards.
    const DevHtInfoRec before = Priv().devHalftone;
    Run([&](HWND, HWND hPage) {
        ASSERT_TRUE(Enabled(hPage, IDC_PQ_HALFTONE_SETTING));
        Click(hPage, IDC_PQ_HALFTONE_SETTING);
    });
    // memcmp covers every field, including padding, of the halftone record.
    EXPECT_EQ(0, std::memcmp(&before, &Priv().devHalftone, sizeof(before)));
}

// Model 2 never offers ZP 1200: a stored 1200 is shown as 600, and OK stores 600.
TEST_F(AdvancedPageTest, ModelCode2NeverOffersZp1200)
{
    // The 600 button's position is first taken with the default model, to compare the layout
    // against.
    RECT rc600Template = {};
    Run([&](HWND, HWND hPage) { rc600Template = Rect(hPage, IDC_PQ_600); });
    Reopen();
    Priv().bModelCode = 2;
    // 1200 is stored even though this model cannot print it.
    Job().dm.dmPrintQuality = 1200;
    Run([&](HWND, HWND hPage) {
        EXPECT_FALSE(Shown(hPage, IDC_PQ_ZP1200));
        EXPECT_FALSE(Enabled(hPage, IDC_PQ_ZP1200));
        EXPECT_TRUE(Checked(hPage, IDC_PQ_600));
        EXPECT_EQ(L"600 dpi", Text(hPage, IDC_PQ_CAPTION));
        // Once ZP 1200 is hidden, the 600 button moves up into the space it left.
        EXPECT_LT(Rect(hPage, IDC_PQ_600).top, rc600Template.top);
        // Toner save is offered whatever the resolution; switching panels
        // back keeps ZP 1200 away.
        EXPECT_TRUE(Enabled(hPage, IDC_PQ_TONER_ON));
        // Leaving the panel and returning must not bring ZP 1200 back.
        Click(hPage, kButton1 + 1);
        Click(hPage, kButton1);
        EXPECT_FALSE(Shown(hPage, IDC_PQ_ZP1200));
    });
    // The 1200 that was stored is not written back after OK.
    EXPECT_EQ(600, Job().dm.dmPrintQuality);
}

// Choosing ZP 1200 and using the duplex unit each ask a question; OK gives up the other choice,
// and Cancel leaves things as they were.
TEST_F(AdvancedPageTest, Zp1200AndTheDuplexUnitExcludeEachOther)
{
    const std::wstring kZpTitle = ResString(IDS_ZP1200_SETTING_TITLE);
    const std::wstring kDuplexTitle = ResString(IDS_DUPLEX_SETTING_TITLE);
    // Every scenario runs twice, first answered with Cancel and then with OK, each from a reopened
    // context.
    for (int idAnswer : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(idAnswer == IDOK ? "OK" : "Cancel");
        // From the Print Quality panel.
        Reopen();
        Priv().wDuplexFlags = DUPLEX_ON | DUPLEX_UNIT | 2;
        Run([&](HWND, HWND hPage) {
            // The click is posted because its handler opens a modal box; a sent click would hold
            // the script thread until the box closed, and Answer could never reply.
            PostClick(hPage, IDC_PQ_ZP1200);
            ASSERT_TRUE(Answer(kZpTitle, IDS_ZP1200_DUPLEX_TEXT, idAnswer));
            SheetSettle(hPage);
            // After OK, ZP 1200 is checked and duplex is switched off with the manual choice
            // selected; after Cancel, 600 and unit duplex stay.
            EXPECT_EQ(idAnswer == IDOK, bool(Checked(hPage, IDC_PQ_ZP1200)));
            EXPECT_EQ(idAnswer != IDOK, bool(Checked(hPage, IDC_PQ_600)));
            EXPECT_EQ(idAnswer != IDOK, bool(Checked(hPage, IDC_DUP_DUPLEX)));
            EXPECT_EQ(idAnswer == IDOK, bool(Checked(hPage, IDC_DUP_MANUAL)));
        });
        EXPECT_EQ(idAnswer == IDOK ? 1200 : 600, Job().dm.dmPrintQuality);
        // After OK, only the type bits, 2, remain in the flags, and dmDuplex becomes simplex;
        // after Cancel the flags start and end as DUPLEX_ON | DUPLEX_UNIT | 2.
        EXPECT_EQ(idAnswer == IDOK ? 2 : (DUPLEX_ON | DUPLEX_UNIT | 2), Priv().wDuplexFlags);
        EXPECT_EQ(idAnswer == IDOK ? DMDUP_SIMPLEX : DMDUP_HORIZONTAL, Job().dm.dmDuplex);

        // From the Duplex panel: "Duple&x" with the unit chosen at ZP 1200.
        Reopen();
        // Here the unit is chosen but duplex is off while the job is at 1200, so ticking Duplex
        // raises the conflict.
        Job().dm.dmPrintQuality = 1200;
        Priv().wDuplexFlags = DUPLEX_UNIT;
        Run([&](HWND, HWND hPage) {
            Click(hPage, kButton1 + 1);
            PostClick(hPage, IDC_DUP_DUPLEX);
            ASSERT_TRUE(Answer(kDuplexTitle, IDS_DUPLEX_ZP1200_TEXT, idAnswer));
            SheetSettle(hPage);
            EXPECT_EQ(idAnswer == IDOK, bool(Checked(hPage, IDC_DUP_DUPLEX)));
            EXPECT_EQ(idAnswer == IDOK, bool(Checked(hPage, IDC_DUP_UNIT)));
            // After OK, the resolution drops to 600 and the caption follows it at once.
            EXPECT_EQ(idAnswer == IDOK, bool(Checked(hPage, IDC_PQ_600)));
            if (idAnswer == IDOK) {
                EXPECT_EQ(L"600 dpi", Text(hPage, IDC_PQ_CAPTION));
            }
        });
        EXPECT_EQ(idAnswer == IDOK ? 600 : 1200, Job().dm.dmPrintQuality);
        // After OK the flags are DUPLEX_ON | DUPLEX_UNIT with type 0; after Cancel they end at 0,
        // without the DUPLEX_UNIT bit they started with.
        EXPECT_EQ(idAnswer == IDOK ? (DUPLEX_ON | DUPLEX_UNIT) : 0, Priv().wDuplexFlags);

        // "Us&e Duplex Unit" while manual duplex prints at ZP 1200.
        Reopen();
        Job().dm.dmPrintQuality = 1200;
        // Manual duplex at 1200: DUPLEX_ON is set without the unit.
        Priv().wDuplexFlags = DUPLEX_ON;
        Run([&](HWND, HWND hPage) {
            Click(hPage, kButton1 + 1);
            PostClick(hPage, IDC_DUP_UNIT);
            ASSERT_TRUE(Answer(kDuplexTitle, IDS_DUPLEX_ZP1200_TEXT, idAnswer));
            SheetSettle(hPage);
            EXPECT_EQ(idAnswer == IDOK, bool(Checked(hPage, IDC_DUP_UNIT)));
            // After OK, the unit replaces manual duplex; after Cancel, manual stays checked.
            EXPECT_EQ(idAnswer != IDOK, bool(Checked(hPage, IDC_DUP_MANUAL)));
        });
        EXPECT_EQ(idAnswer == IDOK ? 600 : 1200, Job().dm.dmPrintQuality);
        EXPECT_EQ(idAnswer == IDOK ? (DUPLEX_ON | DUPLEX_UNIT) : DUPLEX_ON, Priv().wDuplexFlags);
    }
}

// Default on the Print Quality panel loads the description file's defaults into the controls, and
// OK stores them.
TEST_F(AdvancedPageTest, PrintQualityDefaultTakesTheDescriptionsDefaults)
{
    Job().dm.dmPrintQuality = 300;
    Priv().sTonerSave = 1;
    Priv().bGrayText = 0;
    Priv().wHalftoneSet = 1;
    Run([&](HWND, HWND hPage) {
        // The Default button acts on the panel currently shown, which here is Print Quality.
        Click(hPage, IDC_PAGE_DEFAULT);
        EXPECT_TRUE(Checked(hPage, IDC_PQ_600));
        EXPECT_TRUE(Checked(hPage, IDC_PQ_TONER_OFF));
        EXPECT_TRUE(Checked(hPage, IDC_PQ_IMPROVE_GRAY));
        EXPECT_TRUE(Checked(hPage, IDC_PQ_PRINTER_HALFTONE));
    });
    // The fixture: 600 dpi, toner save off, improved gray printing on.
    EXPECT_EQ(600, Job().dm.dmPrintQuality);
    // The values after OK match the fixture file's defaults, with printer halftone as wHalftoneSet
    // 0.
    EXPECT_EQ(0, Priv().sTonerSave);
    EXPECT_EQ(GRAYTEXT_IMPROVE, Priv().bGrayText);
    EXPECT_EQ(0, Priv().wHalftoneSet);
}

// ---------------------------------------------------------------------------
// Duplex

TEST_F(AdvancedPageTest, DuplexNeedsTheUnitOrTheFamilyPrintProcessor)
{
    // Each case starts from DUPLEX_ON | DUPLEX_UNIT | 1 and a horizontal dmDuplex, then gives the
    // model, installed options, print processor and paper, and the duplex state expected after OK.
    struct Case {
        const char* pszName;
        BYTE bModelCode;
        WORD wInstalled;
        BOOL bOwn;
        int16_t sPaper;
        BOOL bDuplexEnabled;
        WORD wFlagsAfter;  // from DUPLEX_ON | DUPLEX_UNIT | 1
        int16_t sDmDuplex;
    } cases[] = {
        {"no unit, other print processor", kPlainModel, 0, FALSE, DMPAPER_LETTER, FALSE, 1, DMDUP_SIMPLEX},
        {"no unit, family print processor", kPlainModel, 0, TRUE, DMPAPER_LETTER, TRUE, DUPLEX_ON | 1,
         DMDUP_VERTICAL},
        {"installed unit, other print processor", kPlainModel, INSTALLED_DUPLEX_UNIT, FALSE, DMPAPER_LETTER, TRUE,
         DUPLEX_ON | DUPLEX_UNIT | 1, DMDUP_VERTICAL},
        {"unit model, user-defined paper", kUnitModel, 0, TRUE, DMPAPER_USER, TRUE, DUPLEX_ON | 1, DMDUP_VERTICAL},
        {"unit model, user-defined paper, other print processor", kUnitModel, 0, FALSE, DMPAPER_USER, FALSE, 1,
         DMDUP_SIMPLEX},
    };
    // In the cases, duplex stays possible with an installed unit, or with the family print
    // processor as manual duplex; user-defined paper on the unit model leaves only the manual
    // route.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        Reopen();
        Priv().bModelCode = c.bModelCode;
        Priv().wInstalledOptions = c.wInstalled;
        // bOwnPrintProcessor selects between the family print processor and another one.
        m_pContext->bOwnPrintProcessor = c.bOwn;
        Job().dm.dmPaperSize = c.sPaper;
        Priv().wDuplexFlags = DUPLEX_ON | DUPLEX_UNIT | 1;
        // Starting horizontal makes any change of dmDuplex on Apply visible.
        Job().dm.dmDuplex = DMDUP_HORIZONTAL;
        Run([&](HWND, HWND hPage) {
            Click(hPage, kButton1 + 1);
            EXPECT_EQ(c.bDuplexEnabled, Enabled(hPage, IDC_DUP_DUPLEX));
            // The panel's Default button is enabled exactly when Duplex is.
            EXPECT_EQ(c.bDuplexEnabled, Enabled(hPage, IDC_PAGE_DEFAULT));
            BOOL bUnitModel = c.bModelCode == kUnitModel;
            // The unit and manual radio buttons appear only on kUnitModel.
            EXPECT_EQ(bUnitModel, Shown(hPage, IDC_DUP_UNIT));
            EXPECT_EQ(bUnitModel, Shown(hPage, IDC_DUP_MANUAL));
            if (!bUnitModel) {
                // Without those radio buttons, the single Duplex box is captioned as manual
                // duplex.
                EXPECT_EQ(L"Ma&nual Duplex", Text(hPage, IDC_DUP_DUPLEX));
            }
        });
        // When duplex cannot be used, both DUPLEX_ON and DUPLEX_UNIT are cleared and only type 1
        // remains; with the manual route only DUPLEX_UNIT goes.
        EXPECT_EQ(c.wFlagsAfter, Priv().wDuplexFlags);
        EXPECT_EQ(c.sDmDuplex, Job().dm.dmDuplex);
    }
}

// Without the family print processor there is no manual duplex: where ZP
// 1200 and the duplex unit exclude each other, duplex goes off and the unit
// stays chosen, so that ticking "Duplex" again asks again.
TEST_F(AdvancedPageTest, WithoutTheFamilyProcessorZp1200TurnsDuplexOff)
{
    // Without the family print processor there is no manual fallback for the conflict below.
    m_pContext->bOwnPrintProcessor = FALSE;
    Priv().wDuplexFlags = DUPLEX_ON | DUPLEX_UNIT | 2;
    Run([&](HWND, HWND hPage) {
        PostClick(hPage, IDC_PQ_ZP1200);
        ASSERT_TRUE(Answer(ResString(IDS_ZP1200_SETTING_TITLE), IDS_ZP1200_DUPLEX_TEXT, IDOK));
        SheetSettle(hPage);
        // OK on the ZP 1200 question clears only DUPLEX_ON: the unit and type 2 stay.
        EXPECT_EQ(DUPLEX_UNIT | 2, Priv().wDuplexFlags);
        Click(hPage, kButton1 + 1);
        EXPECT_FALSE(Checked(hPage, IDC_DUP_DUPLEX));
        EXPECT_TRUE(Checked(hPage, IDC_DUP_UNIT));
        EXPECT_FALSE(Checked(hPage, IDC_DUP_MANUAL));
        // Duplex is off but the unit is still chosen, so ticking Duplex asks the question again;
        // Cancel keeps it off.
        PostClick(hPage, IDC_DUP_DUPLEX);
        ASSERT_TRUE(Answer(ResString(IDS_DUPLEX_SETTING_TITLE), IDS_DUPLEX_ZP1200_TEXT, IDCANCEL));
        SheetSettle(hPage);
        EXPECT_FALSE(Checked(hPage, IDC_DUP_DUPLEX));
        EXPECT_TRUE(Checked(hPage, IDC_DUP_UNIT));
    });
    // The outcome after OK is 1200 dpi, the flags from the first answer, and simplex.
    EXPECT_EQ(1200, Job().dm.dmPrintQuality);
    EXPECT_EQ(DUPLEX_UNIT | 2, Priv().wDuplexFlags);
    EXPECT_EQ(DMDUP_SIMPLEX, Job().dm.dmDuplex);
}

// Fit to paper onto the user-defined size takes duplex off the unit, as
// choosing that size as the job's paper does: manual duplex with the family
// print processor, duplex off without it; the Duplex panel shows it.
TEST_F(AdvancedPageTest, FitOntoTheUserSizeLeavesTheDuplexUnit)
{
    // In the default panel order a button's offset equals its panel kind, so PANEL_PAGE_SETTING
    // also serves as a button offset.
    const int kPageSetting = kButton1 + PANEL_PAGE_SETTING;
    for (BOOL bOwn : {TRUE, FALSE}) {
        SCOPED_TRACE(bOwn ? "family print processor" : "other print processor");
        Reopen();
        m_pContext->bOwnPrintProcessor = bOwn;
        // Output paper and job paper are both A4, with unit duplex type 1 on.
        Job().dm.dmPaperSize = DMPAPER_A4;
        Priv().sOutputPaper = DMPAPER_A4;
        Priv().wDuplexFlags = DUPLEX_ON | DUPLEX_UNIT | 1;
        Run([&](HWND, HWND hPage) {
            Click(hPage, kPageSetting);
            Click(hPage, IDC_PGS_SCALING_FIT);
            HWND hList = GetDlgItem(hPage, IDC_PGS_OUTPUT_PAPER);
            // The list is searched from its last entry backwards for the one whose item data is
            // DMPAPER_USER.
            int iUser = int(SendMessageW(hList, CB_GETCOUNT, 0, 0)) - 1;
            while (iUser >= 0 && SendMessageW(hList, CB_GETITEMDATA, iUser, 0) != DMPAPER_USER)
                --iUser;
            ASSERT_GE(iUser, 0) << "no user-defined output paper";
            // SheetChooseListEntry selects the entry the way a user would, so the page gets the
            // selection-change notification.
            ASSERT_TRUE(SheetChooseListEntry(hList, iUser));
            SheetSettle(hPage);
            EXPECT_EQ(DMPAPER_USER, Priv().sOutputPaper);
            Click(hPage, kButton1 + PANEL_DUPLEX);
            // With the family processor, duplex stays checked as manual duplex; without it, duplex
            // is unchecked and disabled. The unit is disabled in both cases.
            EXPECT_EQ(bOwn, Checked(hPage, IDC_DUP_DUPLEX));
            EXPECT_EQ(bOwn, Enabled(hPage, IDC_DUP_DUPLEX));
            EXPECT_EQ(bOwn, Checked(hPage, IDC_DUP_MANUAL));
            EXPECT_FALSE(Enabled(hPage, IDC_DUP_UNIT));
        });
        // The flags keep type 1 either way; only the family processor keeps DUPLEX_ON.
        EXPECT_EQ(bOwn ? (DUPLEX_ON | 1) : 1, Priv().wDuplexFlags);
        EXPECT_EQ(bOwn ? DMDUP_VERTICAL : DMDUP_SIMPLEX, Job().dm.dmDuplex);
    }
}

// The first type button's caption and the dmDuplex stored for a type both depend on how the
// printed sheet lies, meaning the orientation and the pages per sheet.
TEST_F(AdvancedPageTest, DuplexTypesFollowTheLieOfThePrintedSheet)
{
    // Each case gives the orientation, the pages per sheet, the type button to click (offset from
    // IDC_DUP_TYPE_FIRST, also the low bits of the flags), the expected dmDuplex, and the first
    // type button's caption.
    struct Case {
        int16_t sOrientation;
        int16_t sMultiplePage;
        int iType;
        int16_t sDmDuplex;
        UINT uFirstCaption;  // of 263
    } cases[] = {
        {DMORIENT_PORTRAIT, 1, 0, DMDUP_VERTICAL, IDS_FLIP_LEFT_EDGE},
        {DMORIENT_PORTRAIT, 1, 2, DMDUP_HORIZONTAL, IDS_FLIP_LEFT_EDGE},
        {DMORIENT_PORTRAIT, 1, 4, DMDUP_VERTICAL, IDS_FLIP_LEFT_EDGE},
        {DMORIENT_LANDSCAPE, 1, 4, DMDUP_HORIZONTAL, IDS_FLIP_TOP_EDGE},
        {DMORIENT_PORTRAIT, 2, 5, DMDUP_HORIZONTAL, IDS_FLIP_TOP_EDGE},
        {DMORIENT_LANDSCAPE, 2, 5, DMDUP_VERTICAL, IDS_FLIP_LEFT_EDGE},
    };
    // Going by the cases, two pages per sheet turns the sheet: portrait 2-up gives the top-edge
    // caption that landscape 1-up gives, and landscape 2-up gives the left-edge one.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "orientation " << c.sOrientation << ", " << c.sMultiplePage
                                          << " up, type " << c.iType);
        Reopen();
        Job().dm.dmOrientation = c.sOrientation;
        Priv().sMultiplePage = c.sMultiplePage;
        // The run starts at type 1, or at type 0 when type 1 is the case's target, so the click
        // always changes the type.
        Priv().wDuplexFlags = DUPLEX_ON | DUPLEX_UNIT | (c.iType == 1 ? 0 : 1);
        Run([&](HWND, HWND hPage) {
            Click(hPage, kButton1 + 1);
            EXPECT_EQ(ResString(c.uFirstCaption), Text(hPage, IDC_DUP_TYPE_FIRST));
            // The fifth type button's caption is the same for every lie of the sheet.
            EXPECT_EQ(ResString(IDS_FLIP_TOP_NO_REVERSE), Text(hPage, IDC_DUP_TYPE_FIRST + 4));
            Click(hPage, IDC_DUP_TYPE_FIRST + c.iType);
        });
        EXPECT_EQ(DUPLEX_ON | DUPLEX_UNIT | c.iType, Priv().wDuplexFlags);
        EXPECT_EQ(c.sDmDuplex, Job().dm.dmDuplex);
        // Apply also copies the final flags into renderBlock.wDuplex.
        EXPECT_EQ(Priv().wDuplexFlags, Priv().renderBlock.wDuplex) << "Apply copies the flags into the render block";
    }
}

// The binding offset is kept in tenths of a millimetre and shown in millimetres or inches; values
// are range-checked as they are typed.
TEST_F(AdvancedPageTest, BindingOffsetIsCheckedInItsUnit)
{
    const std::wstring kTitle = L"Binding Offset";
    // Unit duplex with binding offset on, so the offset edit is enabled.
    Priv().wDuplexFlags = DUPLEX_ON | DUPLEX_UNIT;
    Priv().bBindingFlags = BINDING_OFFSET_ON;
    Priv().sBindingOffset = 0;
    Run([&](HWND, HWND hPage) {
        Click(hPage, kButton1 + 1);
        // The range shown is 0.0 to 203.2 mm, which is 0 to 2032 tenths.
        EXPECT_EQ(L"0.0", Text(hPage, IDC_DUP_RANGE_MIN));
        EXPECT_EQ(L"203.2", Text(hPage, IDC_DUP_RANGE_MAX));
        HWND hEdit = GetDlgItem(hPage, IDC_DUP_OFFSET);
        ASSERT_TRUE(Enabled(hPage, IDC_DUP_OFFSET));
        // The text is typed with posted messages because an out-of-range character opens a box
        // while typing.
        PostTyping(hEdit, L"203.3");
        ASSERT_TRUE(Answer(kTitle, IDS_VALUE_OUT_OF_RANGE, IDOK));
        SheetSettle(hPage);
        // "203.3" is checked character by character: "203." was the last text within range, giving
        // 2030 tenths, and the field is rewritten as "203.0" once the box is answered.
        EXPECT_EQ(2030, Priv().sBindingOffset) << "the last valid text typed";
        EXPECT_EQ(L"203.0", Text(hPage, IDC_DUP_OFFSET));
        ASSERT_TRUE(SheetTypeText(hEdit, L"203.2"));
        // "203.2" is exactly the top of the range, 2032 tenths.
        EXPECT_EQ(2032, Priv().sBindingOffset);
        // Switching to inches converts the shown value: 2032 tenths is 203.2 mm, which is 8.0
        // inches, and the range's upper bound follows.
        Click(hPage, IDC_DUP_INCH);
        EXPECT_EQ(L"8.0", Text(hPage, IDC_DUP_OFFSET));
        EXPECT_EQ(L"8.0", Text(hPage, IDC_DUP_RANGE_MAX));
        // An invalid text keeps the unit.
        ASSERT_TRUE(SheetTypeText(hEdit, L""));
        // With empty text, the unit switch raises the range box, and inches stay selected.
        PostClick(hPage, IDC_DUP_MM);
        ASSERT_TRUE(Answer(kTitle, IDS_VALUE_OUT_OF_RANGE, IDOK));
        SheetSettle(hPage);
        EXPECT_TRUE(Checked(hPage, IDC_DUP_INCH));
        EXPECT_FALSE(Checked(hPage, IDC_DUP_MM));
        // 2.75 inches is 69.85 mm, or 698.5 tenths, which is stored as 699.
        ASSERT_TRUE(SheetTypeText(hEdit, L"2.75"));
    });
    EXPECT_EQ(699, Priv().sBindingOffset);
    EXPECT_EQ(BINDING_OFFSET_ON | BINDING_IN_INCHES, Priv().bBindingFlags);

    // Stored values: shown in inches; beyond the range they start at 0; with
    // binding offset off Apply stores 0.
    struct Case {
        // Each case gives the stored flags and value, the text shown at opening, and the value
        // left after OK.
        BYTE bFlags;
        int16_t sStored;
        const wchar_t* pszShown;
        int16_t sAfterOk;
    } cases[] = {
        {BINDING_OFFSET_ON | BINDING_IN_INCHES, 699, L"2.75", 699},
        {BINDING_OFFSET_ON | BINDING_IN_INCHES, 700, L"2.76", 700},
        {BINDING_OFFSET_ON, 2033, L"0.0", 0},
        {BINDING_OFFSET_ON, -5, L"0.0", 0},
        {0, 500, L"50.0", 0},
    };
    // Going by the cases, 699 tenths show as 2.75 inches and 700 as 2.76; 2033 and -5, which are
    // outside 0 to 2032, show as 0.0 and store 0; with binding offset off, 500 shows as 50.0 mm
    // but OK stores 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sStored);
        Reopen();
        // Duplex is on with no unit, which is enough for the binding controls to reflect the
        // stored flags.
        Priv().wDuplexFlags = DUPLEX_ON;
        Priv().bBindingFlags = c.bFlags;
        Priv().sBindingOffset = c.sStored;
        Run([&](HWND, HWND hPage) {
            EXPECT_EQ(c.pszShown, Text(hPage, IDC_DUP_OFFSET));
            EXPECT_EQ(bool(c.bFlags & BINDING_OFFSET_ON), bool(Checked(hPage, IDC_DUP_BINDING)));
        });
        EXPECT_EQ(c.sAfterOk, Priv().sBindingOffset);
    }
}

// Default on the Duplex panel resets the page's own duplex and binding bits but keeps the 0xFC00
// bits of wDuplexFlags that the panel does not own.
TEST_F(AdvancedPageTest, DuplexDefaultKeepsOnlyTheForeignBits)
{
    Priv().wDuplexFlags = 0xFC00 | DUPLEX_ON | 3;
    Priv().bBindingFlags = BINDING_OFFSET_ON | BINDING_IN_INCHES;
    Priv().sBindingOffset = 300;
    Run([&](HWND, HWND hPage) {
        Click(hPage, kButton1 + 1);
        // Default acts on the panel shown, so the Duplex panel is brought up first.
        Click(hPage, IDC_PAGE_DEFAULT);
        EXPECT_FALSE(Checked(hPage, IDC_DUP_DUPLEX));
        EXPECT_TRUE(Checked(hPage, IDC_DUP_TYPE_FIRST));
        // Type 0 is selected but disabled, because duplex is off.
        EXPECT_FALSE(Enabled(hPage, IDC_DUP_TYPE_FIRST));
        EXPECT_FALSE(Checked(hPage, IDC_DUP_BINDING));
    });
    // Besides the kept 0xFC00, the default on this model is the unit with duplex off and type 0.
    EXPECT_EQ(0xFC00 | DUPLEX_UNIT, Priv().wDuplexFlags);
    // The binding unit survives the default; only the on bit and the value are cleared.
    EXPECT_EQ(BINDING_IN_INCHES, Priv().bBindingFlags);
    EXPECT_EQ(0, Priv().sBindingOffset);
    EXPECT_EQ(DMDUP_SIMPLEX, Job().dm.dmDuplex);
}

// With bPermission off, every Print Quality and Duplex control is disabled, Default included, but
// the panel buttons still switch panels.
TEST_F(AdvancedPageTest, WithoutPermissionNothingCanBeChanged)
{
    m_pContext->bPermission = FALSE;
    Priv().wDuplexFlags = DUPLEX_ON | DUPLEX_UNIT;
    Priv().bBindingFlags = BINDING_OFFSET_ON;
    Run([&](HWND, HWND hPage) {
        // The whole id range from frame to halftone button is walked, skipping ids with no
        // control; the caption is excluded from the check.
        for (int id = IDC_PQ_FRAME; id <= IDC_PQ_HALFTONE_SETTING; ++id)
            if (GetDlgItem(hPage, id) && id != IDC_PQ_CAPTION) {
                EXPECT_FALSE(Enabled(hPage, id)) << id;
            }
        EXPECT_FALSE(Enabled(hPage, IDC_PAGE_DEFAULT));
        // The Duplex panel is still reachable; only its contents are locked.
        Click(hPage, kButton1 + 1);
        for (int id = IDC_DUP_FRAME; id <= IDC_DUP_RANGE_CLOSE; ++id)
            if (GetDlgItem(hPage, id)) {
                EXPECT_FALSE(Enabled(hPage, id)) << id;
            }
        EXPECT_FALSE(Enabled(hPage, IDC_PAGE_DEFAULT));
    });
}

// ---------------------------------------------------------------------------
// Page Setting

const int kPageSettingButton = kButton1 + PANEL_PAGE_SETTING;

// Types over the whole text of an edit, as a user who selects it first: the
// percentage edit refuses to be emptied on the way.
void TypeOver(HWND hEdit, const wchar_t* pszText)
{
    // SendMessageTimeout makes each message finish before the next one, unlike the posted typing
    // of PostTyping.
    DWORD_PTR dw = 0;
    // Selecting everything first means the first character replaces the whole text, so the edit is
    // never emptied along the way.
    SendMessageTimeoutW(hEdit, EM_SETSEL, 0, -1, SMTO_NORMAL, kWaitMs, &dw);
    for (const wchar_t* p = pszText; *p; ++p)
        SendMessageTimeoutW(hEdit, WM_CHAR, *p, 1, SMTO_NORMAL, kWaitMs, &dw);
}

// Leaving Fit to paper turns the output paper into the job's paper; A3 can be printed only when
// fitted, so the job switches to the A4 output paper.
TEST_F(AdvancedPageTest, LeavingFitToPaperGivesAScaledOnlyPaperWay)
{
    Job().dm.dmPaperSize = 8;  // A3: printed only fitted to another paper
    Priv().sDocumentPaper = 8;
    Priv().sOutputPaper = DMPAPER_A4;
    // Fit mode with A3 as the document and A4 as the output paper.
    Priv().bScalingMode = SCALING_FIT;
    Run([&](HWND, HWND hPage) {
        Click(hPage, kPageSettingButton);
        EXPECT_TRUE(Checked(hPage, IDC_PGS_SCALING_FIT));
        // In fit mode, the output list is enabled, the percentage is disabled, and the output text
        // is filled in.
        EXPECT_TRUE(Enabled(hPage, IDC_PGS_OUTPUT_PAPER));
        EXPECT_FALSE(Enabled(hPage, IDC_PGS_PERCENT));
        EXPECT_FALSE(Text(hPage, IDC_PGS_OUTPUT_TEXT).empty());
        // The scaled-only sizes are no output paper.
        HWND hList = GetDlgItem(hPage, IDC_PGS_OUTPUT_PAPER);
        // The list must hold several entries, and none of them may carry paper code 8, 3 or 12.
        int cItems = int(SendMessageW(hList, CB_GETCOUNT, 0, 0));
        EXPECT_GT(cItems, 3);
        for (int i = 0; i < cItems; ++i) {
            LRESULT lCode = SendMessageW(hList, CB_GETITEMDATA, i, 0);
            EXPECT_TRUE(lCode != 8 && lCode != 3 && lCode != 12) << lCode;
        }
        // With scaling off, the job paper, the document paper and the output paper all become A4,
        // the percentage goes back to 100, and the output text is cleared.
        Click(hPage, IDC_PGS_SCALING_OFF);
        EXPECT_EQ(SCALING_OFF, Priv().bScalingMode);
        EXPECT_EQ(DMPAPER_A4, Job().dm.dmPaperSize);
        EXPECT_EQ(DMPAPER_A4, Priv().sDocumentPaper);
        EXPECT_EQ(100, Priv().wScalePercent);
        EXPECT_EQ(L"100", Text(hPage, IDC_PGS_PERCENT));
        EXPECT_TRUE(Text(hPage, IDC_PGS_OUTPUT_TEXT).empty());
        // The change of paper raises a summary refresh request for another page to act on.
        EXPECT_TRUE(Priv().bPageRefresh & PAGEREFRESH_SUMMARY);
        EXPECT_FALSE(Enabled(hPage, IDC_PGS_OUTPUT_PAPER));
    });
    EXPECT_EQ(DMPAPER_A4, Job().dm.dmPaperSize);
}

// Turning on any scaling mode while several pages go on one sheet asks first; OK resets the pages
// per sheet to 1.
TEST_F(AdvancedPageTest, ScalingWithSeveralPagesPerSheetAsksFirst)
{
    Priv().sMultiplePage = 2;
    Priv().bScalingMode = SCALING_OFF;
    const std::wstring title = ResString(IDS_SCALING_SETTING_TITLE);
    Run([&](HWND, HWND hPage) {
        Click(hPage, kPageSettingButton);
        PostClick(hPage, IDC_PGS_SCALING_FIT);
        // After Cancel, scaling stays off, two pages per sheet stay, and the radio buttons show
        // it.
        ASSERT_TRUE(Answer(title, IDS_SCALING_SETTING_TEXT, IDCANCEL));
        SheetSettle(hPage);
        EXPECT_EQ(SCALING_OFF, Priv().bScalingMode);
        EXPECT_EQ(2, Priv().sMultiplePage);
        EXPECT_TRUE(Checked(hPage, IDC_PGS_SCALING_OFF));
        EXPECT_FALSE(Checked(hPage, IDC_PGS_SCALING_FIT));

        // The free-percentage mode asks the same question; OK switches to it and enables the edit.
        PostClick(hPage, IDC_PGS_SCALING_FREE);
        ASSERT_TRUE(Answer(title, IDS_SCALING_SETTING_TEXT, IDOK));
        SheetSettle(hPage);
        EXPECT_EQ(SCALING_FREE, Priv().bScalingMode);
        EXPECT_EQ(1, Priv().sMultiplePage);
        EXPECT_TRUE(Enabled(hPage, IDC_PGS_PERCENT));
    });
}

// Out-of-range text stays in the percentage edit but is never stored; leaving the edit puts the
// stored value back.
TEST_F(AdvancedPageTest, FreePercentageTakesOnlyNumbersInItsRange)
{
    Priv().bScalingMode = SCALING_FREE;
    Priv().wScalePercent = 100;
    Job().dm.dmScale = 100;
    Run([&](HWND, HWND hPage) {
        Click(hPage, kPageSettingButton);
        HWND hEdit = GetDlgItem(hPage, IDC_PGS_PERCENT);
        // WM_NEXTDLGCTL with lParam TRUE moves focus to the edit whose handle is in wParam.
        PostMessageW(hPage, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(hEdit), TRUE);
        SheetSettle(hPage);
        // "2" and then "4" are typed; 24 is below the range, so wScalePercent keeps 100 while the
        // edit shows "24".
        TypeOver(hEdit, L"24");
        SheetSettle(hPage);
        EXPECT_EQ(100, Priv().wScalePercent) << "24 is below the range";
        EXPECT_EQ(L"24", Text(hPage, IDC_PGS_PERCENT));
        // Leaving the edit puts the stored percentage back.
        PostMessageW(hPage, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(hPage, IDC_PGS_MIRROR)), TRUE);
        // Moving focus to Mirror makes the edit lose focus, which restores "100".
        SheetSettle(hPage);
        EXPECT_EQ(L"100", Text(hPage, IDC_PGS_PERCENT));

        // An in-range value is stored at once in both wScalePercent and dmScale.
        TypeOver(hEdit, L"150");
        SheetSettle(hPage);
        EXPECT_EQ(150, Priv().wScalePercent);
        EXPECT_EQ(150, Job().dm.dmScale);
        // A step of the spin control carries its new position.
        HWND hSpin = GetDlgItem(hPage, IDC_PGS_PERCENT_SPIN);
        DWORD_PTR dw = 0;
        // The position the scroll message carries, 151, is taken as the new percentage.
        SendMessageTimeoutW(hPage, WM_VSCROLL, MAKEWPARAM(SPN_STEPUPPER, 151), reinterpret_cast<LPARAM>(hSpin),
                            SMTO_NORMAL, kWaitMs, &dw);
        SheetSettle(hPage);
        EXPECT_EQ(151, Priv().wScalePercent);
        EXPECT_EQ(L"151", Text(hPage, IDC_PGS_PERCENT));
    });
    // After OK, dmScale keeps the last spin position.
    EXPECT_EQ(151, Job().dm.dmScale);
}

// Mirror and Reverse toggle their bits in bPageFlags; the panel's Default clears them and resets
// the scaling.
TEST_F(AdvancedPageTest, MirrorReverseAndThePageSettingDefault)
{
    Priv().bPageFlags = 0;
    Priv().bScalingMode = SCALING_FREE;
    Priv().wScalePercent = 200;
    Run([&](HWND, HWND hPage) {
        Click(hPage, kPageSettingButton);
        Click(hPage, IDC_PGS_MIRROR);
        Click(hPage, IDC_PGS_REVERSE);
        // Both bits are set after the two clicks; clicking Mirror again clears only its own bit.
        EXPECT_EQ(PAGE_MIRROR | PAGE_REVERSE, Priv().bPageFlags);
        Click(hPage, IDC_PGS_MIRROR);
        EXPECT_EQ(PAGE_REVERSE, Priv().bPageFlags);
        Click(hPage, IDC_PAGE_DEFAULT);
        EXPECT_EQ(0, Priv().bPageFlags);
        EXPECT_EQ(SCALING_OFF, Priv().bScalingMode);
        EXPECT_EQ(100, Priv().wScalePercent);
        // The default output paper is A4 or Letter, depending on the locale.
        EXPECT_EQ(UseA4ByLocale() ? DMPAPER_A4 : DMPAPER_LETTER, Priv().sOutputPaper);
        EXPECT_EQ(Job().dm.dmPaperSize, Priv().sDocumentPaper) << "the document paper is the job's paper";
        EXPECT_TRUE(Checked(hPage, IDC_PGS_SCALING_OFF));
        EXPECT_FALSE(Checked(hPage, IDC_PGS_REVERSE));
    });
}

// ---------------------------------------------------------------------------
// Destination

namespace {

// Offers the Destination panel through the options INI (it is not one of the
// five panels shown without it) as the first button.
std::wstring OfferDestinationPanel(PrivateJobSettings& priv)
{
    // The INI lists two panels, kind 5 (Destination) first and kind 0 second, so the page opens on
    // Destination.
    static const char16_t kName[] = u"ADVDEST.INI";
    std::wstring path = DriverFilesFolder() + L"\\ADVDEST.INI";
    const char kText[] = "[ICONDLG]\r\nNUM=2\r\n0=5\r\n1=0\r\n";
    HANDLE hFile = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    // szDefData is set whether or not the file could be created.
    if (hFile != INVALID_HANDLE_VALUE) {
        DWORD cb = 0;
        WriteFile(hFile, kText, DWORD(sizeof(kText) - 1), &cb, nullptr);
        CloseHandle(hFile);
    }
    // sizeof includes the terminator: 11 characters plus 1 make 12 char16_t, or 24 bytes.
    std::memcpy(priv.szDefData, kName, sizeof(kName));
    // The path is returned so that the test can delete the file when it ends.
    return path;
}

std::wstring UserMailboxFile()
{
    wchar_t szWindows[MAX_PATH];
    GetWindowsDirectoryW(szWindows, MAX_PATH);
    // The users' mailbox file is kept in the Windows folder.
    return std::wstring(szWindows) + L"\\qvkz4101.ini";
}

std::vector<std::wstring> ComboTexts(HWND hPage, int id)
{
    std::vector<std::wstring> texts;
    HWND hList = GetDlgItem(hPage, id);
    int cItems = int(SendMessageW(hList, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < cItems; ++i) {
        wchar_t sz[256] = L"";
        // Entries of 256 characters or more are left empty instead of being read into the
        // 256-character buffer.
        if (SendMessageW(hList, CB_GETLBTEXTLEN, i, 0) < 256)
            SendMessageW(hList, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(sz));
        texts.push_back(sz);
    }
    return texts;
}

std::wstring IniValue(const std::wstring& file, const wchar_t* pszSection, const wchar_t* pszKey)
{
    wchar_t sz[256] = L"";
    // A missing key or section reads as an empty string, which the deletion checks rely on.
    GetPrivateProfileStringW(pszSection, pszKey, L"", sz, 256, file.c_str());
    return sz;
}

}  // namespace

// Entries in the user file have the form "name;tray". Only users whose tray is a mailbox are
// listed: Ben's tray 3 is below the first mailbox, and "Broken" has no tray at all.
TEST_F(AdvancedPageTest, DestinationListNamesTraysMailboxesAndUsers)
{
    // Done before Run, so szDefData names the INI when the page opens.
    std::wstring options = OfferDestinationPanel(Priv());
    std::wstring users = UserMailboxFile();
    // A stale user file from an earlier run would add entries to the list.
    DeleteFileW(users.c_str());
    // User entries live in the section "Mailbox," followed by the printer name.
    std::wstring section = std::wstring(L"Mailbox,") + s_printer.szName;
    // A name may itself hold " (": the tray suffix is not part of it.
    WritePrivateProfileStringW(section.c_str(), L"user0", L"Anna (Sales);9", users.c_str());
    WritePrivateProfileStringW(section.c_str(), L"user1", L"Ben;3", users.c_str());  // tray 3 is no mailbox
    WritePrivateProfileStringW(section.c_str(), L"user2", L"Broken", users.c_str());
    WritePrivateProfileStringW(section.c_str(), L"user3", L"Cleo;8", users.c_str());
    Priv().bMailboxCount = 10;
    // With 10 trays and mailboxes starting at tray 8, trays 8, 9 and 10 count as mailboxes.
    Priv().sMailbox = 8;
    Priv().sDestination = DEST_STANDARD_TRAY;
    Priv().wInstalledOptions = INSTALLED_FINISHER & 0x0020;
    Priv().bStaple = 0;
    Priv().bJobOffset = 0;
    Run([&](HWND, HWND hPage) {
        ASSERT_EQ(PANEL_DESTINATION, CurrentPanelKind(&m_pContext->pages));
        EXPECT_TRUE(Shown(hPage, IDC_DEST_LIST));
        // The mailbox combo has bMailboxCount plus one entries: 10 + 1 = 11.
        EXPECT_EQ(11u, ComboTexts(hPage, IDC_DEST_MAILBOX).size());
        EXPECT_EQ(3, SendDlgItemMessageW(hPage, IDC_DEST_MAILBOX, CB_GETCURSEL, 0, 0));
        std::vector<std::wstring> list = ComboTexts(hPage, IDC_DEST_LIST);
        // Standard, finisher, stacker and sorter up to tray 7, Anna and Cleo,
        // trays 1-10.
        ASSERT_EQ(16u, list.size());
        EXPECT_EQ(ResString(IDS_DEST_STANDARD_TRAY), list[0]);
        EXPECT_EQ(ResString(IDS_DEST_FINISHER), list[1]);
        EXPECT_NE(std::wstring::npos, list[2].find(L" 7"));
        // The name is kept whole, including its own "(Sales)", and the tray suffix follows after "
        // (".
        EXPECT_EQ(0u, list[4].find(L"Anna (Sales) ("));
        EXPECT_EQ(0u, list[5].find(L"Cleo ("));
        EXPECT_EQ(std::wstring::npos, list[12].find(ResString(IDS_DEST_MAILBOX_SUFFIX))) << "tray 7";
        EXPECT_NE(std::wstring::npos, list[13].find(ResString(IDS_DEST_MAILBOX_SUFFIX))) << "tray 8";
        // Staple is disabled while the destination is the standard tray.
        EXPECT_FALSE(Enabled(hPage, IDC_DEST_STAPLE));

        // The finisher: staple and job offset, never both.
        ASSERT_TRUE(SheetChooseListEntry(GetDlgItem(hPage, IDC_DEST_LIST), 1));
        // Entry 1, the finisher, sets sDestination to DEST_FINISHER and enables staple.
        SheetSettle(hPage);
        EXPECT_EQ(DEST_FINISHER, Priv().sDestination);
        EXPECT_TRUE(Enabled(hPage, IDC_DEST_STAPLE));
        Click(hPage, IDC_DEST_STAPLE);
        Click(hPage, IDC_DEST_JOB_OFFSET);
        // Checking job offset clears staple, so only job offset is left set.
        EXPECT_EQ(0, Priv().bStaple);
        EXPECT_EQ(1, Priv().bJobOffset);
        EXPECT_FALSE(Checked(hPage, IDC_DEST_STAPLE));

        // A user's tray, remembered by the user's name.
        ASSERT_TRUE(SheetChooseListEntry(GetDlgItem(hPage, IDC_DEST_LIST), 4));
        SheetSettle(hPage);
        // Choosing Anna's entry stores her tray, 9, as the destination and remembers her name in
        // the mailbox dialog state.
        EXPECT_EQ(9, Priv().sDestination);
        EXPECT_STREQ(L"Anna (Sales)", m_pContext->dialogs.mailbox.szDestinationUser);
        EXPECT_TRUE(Enabled(hPage, IDC_DEST_FULL));
    });
    EXPECT_EQ(9, Priv().sDestination);
    DeleteFileW(options.c_str());
    DeleteFileW(users.c_str());
}

// Save As writes a named setting to the user file; choosing an entry reads it back; Delete removes
// every key it wrote.
TEST_F(AdvancedPageTest, UserSettingsAreSavedNamedAndDeleted)
{
    std::wstring options = OfferDestinationPanel(Priv());
    std::wstring users = UserMailboxFile();
    DeleteFileW(users.c_str());
    Priv().bMailboxCount = 6;
    Priv().sMailbox = 5;
    Priv().sDestination = 2;
    Priv().sFullTrayAction = 0;
    const std::wstring printer = s_printer.szName;
    Run([&](HWND, HWND hPage) {
        // With no saved settings, the list holds only the printer's own entry, which cannot be
        // deleted.
        EXPECT_EQ(std::vector<std::wstring>{printer}, ComboTexts(hPage, IDC_DEST_SETTING));
        EXPECT_FALSE(Enabled(hPage, IDC_DEST_DELETE));

        // A refused name keeps the dialog open with the three-part message.
        PostClick(hPage, IDC_DEST_SAVE_AS);
        // The click is posted because Save As is a modal dialog that the script has to fill in.
        HWND hDialog = SheetWaitForBox(L"Save As", kWaitMs);
        ASSERT_NE(nullptr, hDialog);
        DWORD_PTR dw = 0;
        // The text is set directly in the name edit; the ";" in "a;b" makes the page refuse the
        // name.
        SendMessageTimeoutW(GetDlgItem(hDialog, IDC_MBS_NAME), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"a;b"),
                            SMTO_NORMAL, kWaitMs, &dw);
        PostMessageW(hDialog, WM_COMMAND, IDOK, 0);
        // The refusal comes in a box titled "Error"; its text must contain the message loaded from
        // IDS_USER_NAME_PERIODS.
        HWND hError = SheetWaitForBox(L"Error", kWaitMs);
        ASSERT_NE(nullptr, hError);
        wchar_t szText[512];
        SheetBoxText(hError, szText, 512);
        EXPECT_NE(std::wstring::npos, std::wstring(szText).find(ResString(IDS_USER_NAME_PERIODS)));
        SheetAnswerBox(hError, IDOK, kWaitMs);
        // After the refusal, the Save As dialog is still open for another try.
        ASSERT_TRUE(IsWindow(hDialog));

        // Leading and trailing spaces are trimmed: "  Night shift " is saved as "Night shift".
        SendMessageTimeoutW(GetDlgItem(hDialog, IDC_MBS_NAME), WM_SETTEXT, 0,
                            reinterpret_cast<LPARAM>(L"  Night shift "), SMTO_NORMAL, kWaitMs, &dw);
        PostMessageW(hDialog, WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(SheetWaitGone(hDialog, kWaitMs));
        SheetSettle(hPage);
        // The new entry is added after the printer's own, selected, and can be deleted.
        EXPECT_EQ((std::vector<std::wstring>{printer, L"Night shift"}), ComboTexts(hPage, IDC_DEST_SETTING));
        EXPECT_EQ(1, SendDlgItemMessageW(hPage, IDC_DEST_SETTING, CB_GETCURSEL, 0, 0));
        EXPECT_TRUE(Enabled(hPage, IDC_DEST_DELETE));
        // Where the values go: the name under Secondary:, the mailbox count (6), the first mailbox
        // (5) and the full-tray action (0) in a section named after the setting, the destination
        // (2) under the printer's section, and the chosen setting under PreDef.
        EXPECT_EQ(L"Night shift", IniValue(users, L"Secondary:", L"Define0"));
        EXPECT_EQ(L"6", IniValue(users, L"Night shift", L"KZ4100"));
        EXPECT_EQ(L"5", IniValue(users, L"Night shift", L"Protect"));
        EXPECT_EQ(L"0", IniValue(users, L"Night shift", L"AvoidFull"));
        EXPECT_EQ(L"2", IniValue(users, printer.c_str(), L"Night shift"));
        EXPECT_EQ(L"Night shift", IniValue(users, (L"Mailbox," + printer).c_str(), L"PreDef"));

        // Choosing the printer's own setting reads it back: nothing stored for it.
        Priv().sDestination = 4;
        // The printer's own entry sets the mailbox count to 0 and the destination to the standard
        // tray, overwriting the 4 set just before.
        ASSERT_TRUE(SheetChooseListEntry(GetDlgItem(hPage, IDC_DEST_SETTING), 0));
        SheetSettle(hPage);
        EXPECT_EQ(0, Priv().bMailboxCount);
        EXPECT_EQ(DEST_STANDARD_TRAY, Priv().sDestination);
        // And the saved one brings its values back.
        ASSERT_TRUE(SheetChooseListEntry(GetDlgItem(hPage, IDC_DEST_SETTING), 1));
        // The saved entry restores 6 mailboxes, first mailbox 5 and destination 2 from the file.
        SheetSettle(hPage);
        EXPECT_EQ(6, Priv().bMailboxCount);
        EXPECT_EQ(5, Priv().sMailbox);
        EXPECT_EQ(2, Priv().sDestination);

        // Delete removes the entry and clears the keys under Secondary:, the setting's own section
        // and PreDef.
        Click(hPage, IDC_DEST_DELETE);
        EXPECT_EQ(std::vector<std::wstring>{printer}, ComboTexts(hPage, IDC_DEST_SETTING));
        EXPECT_EQ(L"", IniValue(users, L"Secondary:", L"Define0"));
        EXPECT_EQ(L"", IniValue(users, L"Night shift", L"KZ4100"));
        EXPECT_EQ(L"", IniValue(users, (L"Mailbox," + printer).c_str(), L"PreDef"));
    });
    // Both files are removed so that later tests start without them.
    DeleteFileW(options.c_str());
    DeleteFileW(users.c_str());
}

// The administrators' setting and the user's of one name: Delete takes the
// file the chosen entry names, whatever the last "Save As" check box said.
TEST_F(AdvancedPageTest, DeletingAUserSettingTakesTheFileItsEntryNames)
{
    // The same name, "Night", is saved in two files with different counts, so the count read back
    // shows which file an entry uses.
    std::wstring options = OfferDestinationPanel(Priv());
    // The administrators' file sits in the driver files folder; the user's file is in the Windows
    // folder.
    std::wstring users = UserMailboxFile(), admin = DriverFilesFolder() + L"\\qvkz4100.ini";
    DeleteFileW(users.c_str());
    DeleteFileW(admin.c_str());
    // The administrators' file lists "Night" under Primary: with 6 mailboxes; the user's file
    // lists it under Secondary: with 4.
    WritePrivateProfileStringW(L"Primary:", L"Define0", L"Night", admin.c_str());
    WritePrivateProfileStringW(L"Night", L"KZ4100", L"6", admin.c_str());
    WritePrivateProfileStringW(L"Secondary:", L"Define0", L"Night", users.c_str());
    WritePrivateProfileStringW(L"Night", L"KZ4100", L"4", users.c_str());
    Priv().bMailboxCount = 6;
    Run([&](HWND, HWND hPage) {
        HWND hSettings = GetDlgItem(hPage, IDC_DEST_SETTING);
        // The administrators' entry is listed as the name followed by " *"; a start of -1 searches
        // the whole list.
        LRESULT iAdmin = SendMessageW(hSettings, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(L"Night *"));
        ASSERT_NE(CB_ERR, iAdmin);
        ASSERT_TRUE(SheetChooseListEntry(hSettings, int(iAdmin)));
        SheetSettle(hPage);
        // The count of 6 shows that the values came from the administrators' file.
        EXPECT_EQ(6, Priv().bMailboxCount) << "read from the administrators' file";
        Click(hPage, IDC_DEST_DELETE);
        std::vector<std::wstring> left = ComboTexts(hPage, IDC_DEST_SETTING);
        // After the deletion, the printer's own entry and the user's "Night" are left.
        EXPECT_EQ(2u, left.size());
        EXPECT_EQ(L"Night", left.back());
    });
    // Only the administrators' keys are cleared; the user's section and count are still there.
    EXPECT_EQ(L"", IniValue(admin, L"Primary:", L"Define0"));
    EXPECT_EQ(L"", IniValue(admin, L"Night", L"KZ4100"));
    EXPECT_EQ(L"Night", IniValue(users, L"Secondary:", L"Define0")) << "the user's own setting stays";
    EXPECT_EQ(L"4", IniValue(users, L"Night", L"KZ4100"));
    // The options INI, the user file and the administrators' file are all removed at the end.
    DeleteFileW(options.c_str());
    DeleteFileW(users.c_str());
    DeleteFileW(admin.c_str());
}

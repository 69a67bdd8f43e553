// The Device Options panel of the Advanced page in a real property sheet
// under Xvfb, driven like a user would: the function list and its groups,
// the values each group edits, the hidden service gesture and Default.
#include "pages/tests/advanced_page_fixture.h"

#include "core/build_config.h"
#include "dialogs/macro_dialog.h"
#include "tools/companion_tools.h"

namespace {

// The panel switch button for Device Options is kButton1 offset by the panel's index. Clicking
// kButton1 itself leaves this panel, which the tests use to check what survives a panel switch.
const int kDeviceButton = kButton1 + PANEL_DEVICE_OPTIONS;

// The service entries' built-in texts.
const wchar_t kCollateText[] = L"Collate Field";
const wchar_t kBandingText[] = L"Banding info";
const wchar_t kSpecialText[] = L"Special";
const wchar_t kVoltageText[] = L"Transfer Voltage";

// Reads every entry text of a list box or combo box, in display order. The window class, compared
// case-insensitively with the combo box class, picks CB_ or LB_ messages. Any other class is read
// as a list box.
std::vector<std::wstring> ListTexts(HWND hPage, int id)
{
    HWND hList = GetDlgItem(hPage, id);
    wchar_t szClass[32] = L"";
    GetClassNameW(hList, szClass, 32);
    BOOL bCombo = lstrcmpiW(szClass, WC_COMBOBOXW) == 0;
    std::vector<std::wstring> texts;
    // The count comes from the control, so the result holds exactly as many texts as the control
    // has entries. A control with no entries gives an empty vector.
    int cEntries = int(SendMessageW(hList, bCombo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0));
    for (int i = 0; i < cEntries; ++i) {
        wchar_t sz[128] = L"";
        SendMessageW(hList, bCombo ? CB_GETLBTEXT : LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(sz));
        texts.push_back(sz);
    }
    return texts;
}

// Returns the item data of each combo entry in order. This is the value an entry stands for, not
// its text, so tests can compare stored values even when the texts differ.
std::vector<LPARAM> ComboValues(HWND hPage, int id)
{
    HWND hCombo = GetDlgItem(hPage, id);
    std::vector<LPARAM> values;
    int cEntries = int(SendMessageW(hCombo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < cEntries; ++i)
        values.push_back(SendMessageW(hCombo, CB_GETITEMDATA, WPARAM(i), 0));
    return values;
}

// Chooses the list entry of a function code; FALSE when it is not listed.
BOOL ChooseFunction(HWND hPage, WORD wCode)
{
    // Looks the entry up by its item data, the function code, not by position. The lookup
    // therefore keeps working when service entries are appended or an options file reorders the
    // list. Only the first entry with the code is chosen.
    HWND hList = GetDlgItem(hPage, IDC_DEV_LIST);
    int cEntries = int(SendMessageW(hList, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < cEntries; ++i) {
        if (SendMessageW(hList, LB_GETITEMDATA, WPARAM(i), 0) == LPARAM(wCode)) {
            // The page is settled before returning, so on success the caller already sees the
            // group the page showed for the new selection.
            BOOL bOk = SheetChooseListEntry(hList, i);
            SheetSettle(hPage);
            return bOk;
        }
    }
    return FALSE;
}

// Chooses an entry by position and records a non-fatal failure naming the control and index when
// that fails. It then settles so the page's handling of the selection has run before the next
// check.
void ChooseEntry(HWND hPage, int id, int iEntry)
{
    EXPECT_TRUE(SheetChooseListEntry(GetDlgItem(hPage, id), iEntry)) << id << " entry " << iEntry;
    SheetSettle(hPage);
}

void SendToPage(HWND hPage, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    DWORD_PTR dw = 0;
    SendMessageTimeoutW(hPage, uMsg, wParam, lParam, SMTO_NORMAL, kWaitMs, &dw);
    SheetSettle(hPage);
}

// A left double click on the page at pt with the keys held: the test
// thread shares the page thread's input, so the key state it sets is the
// one the page reads.
void DoubleClickWithKeys(HWND hPage, const std::vector<int>& keys, POINT pt)
{
    // Thread that owns the page; the attach is undone at the end so later steps get their own key
    // state again.
    DWORD idPage = GetWindowThreadProcessId(hPage, nullptr);
    AttachThreadInput(GetCurrentThreadId(), idPage, TRUE);
    // In a keyboard state array the high bit 0x80 marks a key as down. Every key not listed stays
    // up, so {VK_SHIFT} means Shift alone, with no Ctrl or Alt.
    BYTE abKeys[256] = {};
    for (int iKey : keys)
        abKeys[iKey] = 0x80;
    SetKeyboardState(abKeys);
    // The message carries no MK_ flags in wParam, so the page has to read the held keys from the
    // keyboard state set just before. The point is in the page's client coordinates.
    SendToPage(hPage, WM_LBUTTONDBLCLK, 0, MAKELPARAM(pt.x, pt.y));
    // The keys are released before detaching, so a held Ctrl or Shift cannot leak into the
    // following clicks of the same test.
    BYTE abNone[256] = {};
    SetKeyboardState(abNone);
    AttachThreadInput(GetCurrentThreadId(), idPage, FALSE);
    SheetSettle(hPage);
}

// Returns the centre of the rectangle Rect gives for the Secure Print group box; for example left
// 10, top 20, right 110, bottom 80 gives (60, 50). The gesture tests take it once and also use it
// while the Sleep or Status group is shown, so they rely on the groups sharing that area.
POINT GroupAreaPoint(HWND hPage)
{
    RECT rc = Rect(hPage, IDC_SEC_GROUP);
    return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

// Types over the whole text of an edit, as a user who selects it first.
void TypeOver(HWND hEdit, const wchar_t* pszText)
{
    DWORD_PTR dw = 0;
    // Selecting 0 to -1 selects all the text, so the first typed character replaces the old
    // contents, as a user's would.
    SendMessageTimeoutW(hEdit, EM_SETSEL, 0, -1, SMTO_NORMAL, kWaitMs, &dw);
    // Each character goes as its own WM_CHAR, so the page reacts after every keystroke; the Sleep
    // test depends on seeing "3" and then "30" on the way to "300". An empty string sends nothing
    // and leaves the old text in place.
    for (const wchar_t* p = pszText; *p; ++p)
        SendMessageTimeoutW(hEdit, WM_CHAR, *p, 1, SMTO_NORMAL, kWaitMs, &dw);
}

// Fixture that puts the job into a known state after the base setup, so every test starts from the
// same list and values.
class DeviceOptionsTest : public AdvancedPageTest {
protected:
    void SetUp() override
    {
        AdvancedPageTest::SetUp();
        // If the base setup failed fatally there is no job to change, so nothing more is done.
        if (HasFatalFailure())
            return;
        // No service entries, so the function list holds just the built-in ten until a test sets
        // flags or uses the gesture.
        Priv().bAdvancedFlags = 0;
        // This is the baseline the gesture and permission tests compare wSpecialBits against; only
        // the MP tray default bit is set.
        Priv().wSpecialBits = SPECIAL_MPTRAY_DEFAULT;
        Priv().wLocaleCode = 0;
        // The memory size that Page Protection reads. The first test expects the hidden memory
        // field to show "32" from this.
        Priv().wMemoryMB = 32;
        // The Default test's expected status monitor value is stated for the case with the status
        // window installed.
        m_pContext->sheet.bStatusWindowInstalled = TRUE;
    }
};

}  // namespace

// ---------------------------------------------------------------------------
// The list and its groups

TEST_F(DeviceOptionsTest, EveryFunctionShowsItsOwnGroupOnly)
{
    // Every service entry asked for: they follow the built-in ten.
    Priv().bAdvancedFlags = ADVANCED_COLLATE_BANDING | ADVANCED_TRANSFER_VOLTAGE | ADVANCED_DENSITY |
                            ADVANCED_MPTRAY_DEFAULT | ADVANCED_TRAY_SEPARATE;
    // Locale code 11 is set here; under it the table expects code 11's entry to read the literal
    // "TrueType Mode".
    Priv().wLocaleCode = 11;
    // One list entry: its function code, its expected text, and the controls that must be shown,
    // enabled and not neutralised. shown[0] is always the group's own box. The table's order is
    // the expected list order, so service entries come as 255, 260, 261, 256-259 rather than by
    // code.
    struct Group {
        WORD wCode;
        std::wstring text;
        std::vector<int> shown;  // visible and enabled
    } groups[] = {
        {0, ResString(IDS_FUNC_SECURE_PRINT), {IDC_SEC_GROUP}},
        {1, ResString(IDS_FUNC_QUICK_PRINT_SETUP), {IDC_QPS_GROUP, IDC_QPS_ON, IDC_QPS_OFF}},
        {2, ResString(IDS_FUNC_SLEEP_TIME), {IDC_SLEEP_GROUP, IDC_SLEEP_AUTO, IDC_SLEEP_MANUAL}},
        {3, ResString(IDS_FUNC_STATUS_MONITOR), {IDC_STATUS_GROUP, IDC_STATUS_ON, IDC_STATUS_OFF}},
        {4, ResString(IDS_FUNC_MACRO), {IDC_MACROG_GROUP, IDC_MACROG_SETTING}},
        {7, ResString(IDS_FUNC_PAGE_PROTECTION), {IDC_PROTECT_GROUP, IDC_PROTECT_LIST}},
        {8, ResString(IDS_FUNC_DATE_TIME), {IDC_STAMPG_GROUP, IDC_STAMPG_ENABLE}},
        {9, ResString(IDS_FUNC_DENSITY), {IDC_DENSITY_GROUP, IDC_DENSITY_PRINTER_DEFAULT}},
        {10, ResString(IDS_FUNC_HRC), {IDC_HRC_GROUP, IDC_HRC_LIST}},
        {11, L"TrueType Mode", {IDC_TT_GROUP, IDC_TT_MODE, IDC_TT_PRINTER_FONTS}},
        {255, ResString(IDS_FUNC_DENSITY), {IDC_DENSITY_GROUP, IDC_DENSITY_PRINTER_DEFAULT}},
        {260, ResString(IDS_FUNC_MP_DEFAULT), {IDC_MPDEF_GROUP, IDC_MPDEF_ENABLE}},
        {261, ResString(IDS_FUNC_TRAY_SEPARATE), {IDC_TRAYSEP_GROUP, IDC_TRAYSEP_ENABLE}},
        {256, kCollateText, {IDC_CFIELD_GROUP, IDC_CFIELD_ENABLE}},
        {257, kBandingText, {IDC_BAND_GROUP, IDC_BAND_LIST}},
        {258, kSpecialText, {IDC_SPECIAL_GROUP, IDC_SPECIAL_FIRST + 1, IDC_SPECIAL_PITCH}},
        {259, kVoltageText, {IDC_VOLT_GROUP, IDC_VOLT_FIRST, IDC_VOLT_LAST}},
    };
    // Every group box. For each chosen function all but its own must be hidden, which catches a
    // group that stays up after another is chosen.
    const int aidGroupBoxes[] = {IDC_SEC_GROUP,     IDC_QPS_GROUP,   IDC_SLEEP_GROUP, IDC_STATUS_GROUP,
                                 IDC_MACROG_GROUP,  IDC_PROTECT_GROUP, IDC_STAMPG_GROUP, IDC_DENSITY_GROUP,
                                 IDC_HRC_GROUP,     IDC_TT_GROUP,    IDC_MPDEF_GROUP, IDC_TRAYSEP_GROUP,
                                 IDC_CFIELD_GROUP,  IDC_BAND_GROUP,  IDC_SPECIAL_GROUP, IDC_VOLT_GROUP};
    Run([&](HWND, HWND hPage) {
        Click(hPage, kDeviceButton);
        std::vector<std::wstring> expected;
        for (const Group& group : groups)
            expected.push_back(group.text);
        // The whole list is compared in one go: ten built-in texts followed by the seven service
        // texts in table order.
        EXPECT_EQ(expected, ListTexts(hPage, IDC_DEV_LIST));
        for (const Group& group : groups) {
            SCOPED_TRACE(group.wCode);
            // If a code is missing, the assert ends the lambda, since the checks after it would
            // only report noise.
            ASSERT_TRUE(ChooseFunction(hPage, group.wCode));
            for (int id : group.shown) {
                EXPECT_TRUE(Shown(hPage, id)) << id;
                EXPECT_TRUE(Enabled(hPage, id)) << id;
                EXPECT_FALSE(Neutralised(hPage, id)) << id;
            }
            for (int idBox : aidGroupBoxes)
                if (idBox != group.shown[0]) {
                    EXPECT_FALSE(Shown(hPage, idBox)) << idBox;
                }
            EXPECT_TRUE(Shown(hPage, IDC_DEV_LIST));
        }
        // Special never shows its first bit; the memory of Page Protection
        // stays hidden.
        EXPECT_FALSE(Shown(hPage, IDC_SPECIAL_FIRST));
        // Page Protection is chosen again because its memory field is not among the controls the
        // table checks.
        ChooseFunction(hPage, 7);
        EXPECT_FALSE(Shown(hPage, IDC_PROTECT_MEMORY));
        // The hidden field still holds "32", the wMemoryMB set in SetUp.
        EXPECT_EQ(L"32", Text(hPage, IDC_PROTECT_MEMORY));
        // The group stays chosen across panel switches.
        Click(hPage, kButton1);
        EXPECT_FALSE(Shown(hPage, IDC_PROTECT_GROUP));
        Click(hPage, kDeviceButton);
        EXPECT_TRUE(Shown(hPage, IDC_PROTECT_LIST));
    });
}

TEST_F(DeviceOptionsTest, OptionsIniReplacesTheFunctionList)
{
    // The options file is written into the driver files folder, so the test needs that folder to
    // exist.
    const std::wstring folder = DriverFilesFolder();
    ASSERT_FALSE(folder.empty());
    // An empty texts vector marks a file that should be ignored, leaving the built-in ten.
    struct Case {
        const char* pszName;
        const char* pszText;
        std::vector<std::wstring> texts;
    } cases[] = {
        {"page protection and HRC", "[DEVICEDLG]\r\nNUM=2\r\n0=7\r\n1=10\r\n",
         {ResString(IDS_FUNC_PAGE_PROTECTION), ResString(IDS_FUNC_HRC)}},
        {"codes without a text are left out", "[DEVICEDLG]\r\nNUM=3\r\n0=5\r\n1=3\r\n2=16\r\n",
         {ResString(IDS_FUNC_STATUS_MONITOR)}},
        {"NUM 3 without key 2", "[DEVICEDLG]\r\nNUM=3\r\n0=7\r\n1=10\r\n", {}},
        {"NUM 10", "[DEVICEDLG]\r\nNUM=10\r\n0=7\r\n1=7\r\n2=7\r\n3=7\r\n4=7\r\n5=7\r\n6=7\r\n7=7\r\n8=7\r\n9=7\r\n",
         {}},
    };
    // The same file is written for every case. CREATE_ALWAYS truncates what the previous case
    // left.
    const std::wstring path = folder + L"\\DEVT1.INI";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        // Reopen gives each case a fresh job and page, so the list is built from this case's file
        // only.
        Reopen();
        HANDLE hFile = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, hFile);
        DWORD cb = 0;
        // The INI text is written as single-byte characters with CRLF line ends, one key per code
        // from 0 to NUM-1.
        WriteFile(hFile, c.pszText, DWORD(std::strlen(c.pszText)), &cb, nullptr);
        CloseHandle(hFile);
        // The name is copied as UTF-16 including its terminator, since sizeof of the literal
        // counts the trailing zero.
        std::memcpy(Priv().szDefData, u"DEVT1.INI", sizeof(u"DEVT1.INI"));
        Run([&](HWND, HWND hPage) {
            Click(hPage, kDeviceButton);
            std::vector<std::wstring> texts = ListTexts(hPage, IDC_DEV_LIST);
            // Cases three and four, with a missing key and with NUM=10, both expect the file to be
            // dropped as a whole, not partly used.
            if (c.texts.empty()) {
                // Ignored: the built-in ten.
                EXPECT_EQ(10u, texts.size());
            } else {
                // Case two shows the filtering: codes 5, 3 and 16 are listed, and only 3, Status
                // Monitor, has a text, so that one entry remains.
                EXPECT_EQ(c.texts, texts);
            }
        });
    }
    // The file is removed so later tests see no options file under that name.
    DeleteFileW(path.c_str());
}

// ---------------------------------------------------------------------------
// Groups and their values

TEST_F(DeviceOptionsTest, PageProtectionOffersWhatTheMemoryHolds)
{
    // The job starts at 1200 dpi with 8 MB and a stored protection of 3. In the first step that
    // value is not offered: the list is {0, 1}, so entry 0 is selected and the job becomes 0.
    Priv().wMemoryMB = 8;
    Job().dm.dmPrintQuality = 1200;
    Priv().sPageProtect = 3;
    // Each step gives an optional resolution to choose on the first panel, a memory size, the
    // expected item data of the list and the selected value. From step two on, 0 is offered and
    // stays selected.
    struct Step {
        int idResolution;  // chosen on the Print Quality panel first, 0: none
        WORD wMemory;
        std::vector<LPARAM> values;
        LPARAM lSelected;
    } steps[] = {
        // The job's value is not offered: the first entry, which the job
        // then holds (what is shown is what OK returns).
        {0, 8, {0, 1}, 0},
        {IDC_PQ_600, 8, {0, 1, 2, 3}, 0},
        {IDC_PQ_300, 6, {0, 1, 2, 3, 4}, 0},
        {IDC_PQ_300, 5, {0, 1, 2, 3}, 0},
        {IDC_PQ_ZP1200, 24, {0, 1, 2, 3, 4}, 0},
    };
    Run([&](HWND, HWND hPage) {
        for (const Step& step : steps) {
            SCOPED_TRACE(step.wMemory);
            if (step.idResolution) {
                // The resolution radios live on the panel behind kButton1, so the test leaves
                // Device Options to click one.
                Click(hPage, kButton1);
                Click(hPage, step.idResolution);
            }
            // The Accessories page sets the memory and asks for a refresh.
            Priv().wMemoryMB = step.wMemory;
            // Returning to the panel is what makes the page rebuild the protection list from the
            // new memory and resolution.
            Click(hPage, kDeviceButton);
            ASSERT_TRUE(ChooseFunction(hPage, 7));
            EXPECT_EQ(step.values, ComboValues(hPage, IDC_PROTECT_LIST));
            // Reads the item data of the current selection, so the check is on the stored value,
            // not on the index.
            LPARAM lSelected = SendDlgItemMessageW(hPage, IDC_PROTECT_LIST, CB_GETITEMDATA,
                                                   SendDlgItemMessageW(hPage, IDC_PROTECT_LIST, CB_GETCURSEL, 0, 0), 0);
            EXPECT_EQ(step.lSelected, lSelected);
            // What is shown is also what the job holds, step by step.
            EXPECT_EQ(step.lSelected, Priv().sPageProtect);
        }
        // Page Protection is the sixth entry, index 5, after codes 0, 1, 2, 3 and 4.
        EXPECT_EQ(ResString(IDS_FUNC_PAGE_PROTECTION), ListTexts(hPage, IDC_DEV_LIST)[5]);
        // Choosing an entry stores its value.
        ChooseEntry(hPage, IDC_PROTECT_LIST, 4);
        EXPECT_EQ(4, Priv().sPageProtect);
    });
    // The chosen value is still in the job after the sheet has closed.
    EXPECT_EQ(4, Priv().sPageProtect);
}

TEST_F(DeviceOptionsTest, SleepMinutesStayInTheDescriptionsRange)
{
    // The description allows 1 to 240 minutes, default 15.
    Priv().sSleepMode = 1;
    // The mode is 1 and the time is the described default of 15; mode 3 is the manual one later in
    // the test.
    Priv().sSleepTime = 15;
    Run([&](HWND, HWND hPage) {
        Click(hPage, kDeviceButton);
        ASSERT_TRUE(ChooseFunction(hPage, 2));
        HWND hEdit = GetDlgItem(hPage, IDC_SLEEP_MINUTES);
        EXPECT_EQ(L"15", Text(hPage, IDC_SLEEP_MINUTES));
        // EM_GETLIMITTEXT reports the character limit the page set on the edit.
        EXPECT_EQ(3, SendMessageW(hEdit, EM_GETLIMITTEXT, 0, 0)) << "240 has three digits";
        // "Off" is withdrawn: the two choices above it close up.
        EXPECT_FALSE(Shown(hPage, IDC_SLEEP_OFF));
        RECT rcAuto = Rect(hPage, IDC_SLEEP_AUTO), rcManual = Rect(hPage, IDC_SLEEP_MANUAL);
        RECT rcDefault = Rect(hPage, IDC_SLEEP_PRINTER_DEFAULT);
        // Printer Default must sit midway between Auto and Manual, within one pixel, once Off is
        // withdrawn.
        EXPECT_NEAR(rcDefault.top - rcAuto.top, rcManual.top - rcDefault.top, 1) << "rows in dialog units";
        EXPECT_FALSE(Enabled(hPage, IDC_SLEEP_MINUTES)) << "only for the manual time";

        Click(hPage, IDC_SLEEP_MANUAL);
        EXPECT_EQ(3, Priv().sSleepMode);
        EXPECT_TRUE(Enabled(hPage, IDC_SLEEP_MINUTES));
        EXPECT_TRUE(Enabled(hPage, IDC_SLEEP_SPIN));
        auto focus = [hPage](int id) {
            PostMessageW(hPage, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(hPage, id)), TRUE);
            SheetSettle(hPage);
        };
        // A number in the range is taken as typed; anything else is checked
        // when the field is left: a number clamped into the range, an
        // empty field refused with a box and the stored value shown.
        struct Typed {
            // The text typed, the stored time right after typing, the stored time after leaving
            // the field, and the text shown then. Tracing "300": "3" stores 3, "30" stores 30,
            // "300" is out of range so 30 stays, and leaving clamps it to 240.
            const wchar_t* pszText;
            int16_t sWhileTyping, sAfterLeaving;
            const wchar_t* pszShownAfter;
        } const typed[] = {
            {L"42", 42, 42, L"42"},
            {L"300", 30, 240, L"240"},  // "3" and "30" are in the range
            {L"0", 240, 1, L"1"},
            {L"", 1, 1, L"1"},
        };
        for (const Typed& t : typed) {
            SCOPED_TRACE(testing::Message() << "typed \"" << std::string(t.pszText, t.pszText + wcslen(t.pszText))
                                            << "\"");
            focus(IDC_SLEEP_MINUTES);
            // TypeOver sends nothing for an empty string, so the empty case uses PostTyping to
            // clear the field.
            if (t.pszText[0])
                TypeOver(hEdit, t.pszText);
            else
                PostTyping(hEdit, L"");
            SheetSettle(hPage);
            // In the "0" case the stored value is still 240, left over from the clamp of the case
            // before.
            EXPECT_EQ(t.sWhileTyping, Priv().sSleepTime);
            EXPECT_EQ(std::wstring(t.pszText), Text(hPage, IDC_SLEEP_MINUTES)) << "no box, no rewrite while typing";
            // Focus is moved by posting, not sending: for the empty field the page raises a
            // message box, and a send would block until that box closed.
            PostMessageW(hPage, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(hPage, IDC_DEV_LIST)), TRUE);
            if (!t.pszText[0]) {
                // The box must be answered before settling; until it is, the page's thread is
                // inside the modal box.
                EXPECT_TRUE(Answer(ResString(IDS_ERROR_TITLE), IDS_VALUE_OUT_OF_RANGE, IDOK));
            }
            SheetSettle(hPage);
            EXPECT_EQ(t.sAfterLeaving, Priv().sSleepTime);
            EXPECT_EQ(std::wstring(t.pszShownAfter), Text(hPage, IDC_SLEEP_MINUTES));
        }
        // Typing directly into the edit, without focus, still stores 42 because the value is in
        // range.
        TypeOver(hEdit, L"42");
        SheetSettle(hPage);
        EXPECT_EQ(42, Priv().sSleepTime);

        // A spin step carries the new position.
        SendToPage(hPage, WM_VSCROLL, MAKEWPARAM(SPN_STEPUPPER, 43),
                   reinterpret_cast<LPARAM>(GetDlgItem(hPage, IDC_SLEEP_SPIN)));
        EXPECT_EQ(43, Priv().sSleepTime);
        EXPECT_EQ(L"43", Text(hPage, IDC_SLEEP_MINUTES));
        // Auto sets mode 0 and disables the minutes field again.
        Click(hPage, IDC_SLEEP_AUTO);
        EXPECT_EQ(0, Priv().sSleepMode);
        EXPECT_FALSE(Enabled(hPage, IDC_SLEEP_MINUTES));

        // Typed and confirmed with OK while the field still has the focus:
        // Apply checks it.
        Click(hPage, IDC_SLEEP_MANUAL);
        focus(IDC_SLEEP_MINUTES);
        // Each prefix is taken while it is in range: "9", then "99"; "999" leaves 99 stored.
        TypeOver(hEdit, L"999");
        SheetSettle(hPage);
        EXPECT_EQ(99, Priv().sSleepTime);
    });
    // The sheet closes with the field still focused and holding "999", and the job ends at 240,
    // the same clamp as leaving the field.
    EXPECT_EQ(240, Priv().sSleepTime);
    EXPECT_EQ(3, Priv().sSleepMode);
}

TEST_F(DeviceOptionsTest, DensityScrollBarStepsWithinItsRange)
{
    // lDensityPrinter 0 is not the printer default, so the scroll bar starts enabled at level 2.
    Priv().lDensityPrinter = 0;
    Priv().wDensityLevel = 2;
    Priv().bAdvancedFlags = ADVANCED_DENSITY;
    Run([&](HWND, HWND hPage) {
        Click(hPage, kDeviceButton);
        ASSERT_TRUE(ChooseFunction(hPage, 255));
        HWND hScroll = GetDlgItem(hPage, IDC_DENSITY_SCROLL);
        EXPECT_EQ(L"2", Text(hPage, IDC_DENSITY_VALUE));
        EXPECT_EQ(2, GetScrollPos(hScroll, SB_CTL));
        EXPECT_TRUE(Enabled(hPage, IDC_DENSITY_SCROLL));
        // Each step is a scroll code with a thumb position used only by SB_THUMBPOSITION, the
        // expected level and the expected text. From +2, a page right stays at +2, and from -2 a
        // page left stays at -2. Positive levels show a plus sign and 0 shows without one.
        struct Step {
            WORD wCode;
            int iThumb;
            int iLevel;
            const wchar_t* pszText;
        } steps[] = {
            {SB_LINELEFT, 0, 1, L"+1"},      {SB_LINERIGHT, 0, 2, L"+2"},   {SB_PAGERIGHT, 0, 2, L"+2"},
            {SB_THUMBPOSITION, -2, -2, L"-2"}, {SB_PAGELEFT, 0, -2, L"-2"}, {SB_THUMBPOSITION, 0, 0, L"0"},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.pszText);
            // The thumb position goes through int16_t to WORD, so -2 travels as 0xFFFE in the high
            // word.
            SendToPage(hPage, WM_HSCROLL, MAKEWPARAM(step.wCode, WORD(int16_t(step.iThumb))),
                       reinterpret_cast<LPARAM>(hScroll));
            // wDensityLevel is unsigned, so it is read back through int16_t to compare -2.
            EXPECT_EQ(step.iLevel, int16_t(Priv().wDensityLevel));
            EXPECT_EQ(step.iLevel, GetScrollPos(hScroll, SB_CTL));
            EXPECT_EQ(step.pszText, Text(hPage, IDC_DENSITY_VALUE));
        }
        Click(hPage, IDC_DENSITY_PRINTER_DEFAULT);
        // Printer Default stores 1 and disables the scroll bar.
        EXPECT_EQ(1u, Priv().lDensityPrinter);
        EXPECT_FALSE(Enabled(hPage, IDC_DENSITY_SCROLL));
    });
}

TEST_F(DeviceOptionsTest, GroupsStoreWhatTheUserChooses)
{
    // These flags give the entries 256 to 261. Density's service entry 255 is not asked for, but
    // the built-in code 9 is still there.
    Priv().bAdvancedFlags = ADVANCED_COLLATE_BANDING | ADVANCED_TRANSFER_VOLTAGE | ADVANCED_MPTRAY_DEFAULT |
                            ADVANCED_TRAY_SEPARATE;
    Priv().bQuickPrintSetup = 0;
    Priv().lStatusMonitor = 0;
    Priv().sHrc = 0;
    // With both TrueType bits cleared, the mode combo starts on its third entry.
    Priv().lPrivateFlags &= ~DWORD(PRIVF_TT_MODE_MASK | PRIVF_DEVICE_TT_FONTS);
    Priv().bCollateField = 0;
    Priv().bDensity = 0;
    Priv().lStampFlags = 0;
    // Every click inside the lambda is checked only after the sheet closes, through the job values
    // below.
    Run([&](HWND, HWND hPage) {
        Click(hPage, kDeviceButton);
        ChooseFunction(hPage, 1);
        EXPECT_FALSE(Enabled(hPage, IDC_QPS_SETTING)) << "quick print setup is off";
        Click(hPage, IDC_QPS_ON);
        EXPECT_TRUE(Enabled(hPage, IDC_QPS_SETTING));
        ChooseFunction(hPage, 3);
        Click(hPage, IDC_STATUS_ON);
        ChooseFunction(hPage, 8);
        EXPECT_FALSE(Enabled(hPage, IDC_STAMPG_SETTING));
        Click(hPage, IDC_STAMPG_ENABLE);
        EXPECT_TRUE(Enabled(hPage, IDC_STAMPG_SETTING));
        ChooseFunction(hPage, 10);
        // The HRC list offers the values 0 to 4, and index 3 stores 3.
        EXPECT_EQ((std::vector<LPARAM>{0, 1, 2, 3, 4}), ComboValues(hPage, IDC_HRC_LIST));
        ChooseEntry(hPage, IDC_HRC_LIST, 3);
        ChooseFunction(hPage, 11);
        EXPECT_EQ((std::vector<std::wstring>{ResString(IDS_TT_DOWNLOAD_TRUETYPE), ResString(IDS_TT_DOWNLOAD_BITIMAGE),
                                             ResString(IDS_TT_PRINT_GRAPHICS)}),
                  ListTexts(hPage, IDC_TT_MODE));
        EXPECT_EQ(2, SendDlgItemMessageW(hPage, IDC_TT_MODE, CB_GETCURSEL, 0, 0)) << "print as graphics";
        ChooseEntry(hPage, IDC_TT_MODE, 1);
        Click(hPage, IDC_TT_PRINTER_FONTS);
        ChooseFunction(hPage, 256);
        Click(hPage, IDC_CFIELD_ENABLE);
        ChooseFunction(hPage, 258);
        Click(hPage, IDC_SPECIAL_FIRST + 2);
        ChooseFunction(hPage, 259);
        Click(hPage, IDC_VOLT_FIRST + 3);
        ChooseFunction(hPage, 260);
        // The MP default box starts checked because SetUp set SPECIAL_MPTRAY_DEFAULT; clicking it
        // clears that bit.
        EXPECT_TRUE(Checked(hPage, IDC_MPDEF_ENABLE));
        Click(hPage, IDC_MPDEF_ENABLE);
        ChooseFunction(hPage, 261);
        Click(hPage, IDC_TRAYSEP_ENABLE);
    });
    const PrivateJobSettings& priv = Priv();
    EXPECT_EQ(1, priv.bQuickPrintSetup);
    // The Status Monitor On radio stores 3.
    EXPECT_EQ(3u, priv.lStatusMonitor);
    EXPECT_EQ(STAMP_ON, priv.lStampFlags & STAMP_ON);
    EXPECT_EQ(3, priv.sHrc);
    EXPECT_EQ(PRIVF_TT_BITIMAGE | PRIVF_DEVICE_TT_FONTS,
              priv.lPrivateFlags & (PRIVF_TT_MODE_MASK | PRIVF_DEVICE_TT_FONTS));
    EXPECT_EQ(1, priv.bCollateField);
    // Traced: the baseline bit MP tray default is cleared by its box, the Special group's third
    // box adds the system name bit, and tray separate adds its bit.
    EXPECT_EQ(SPECIAL_SYSTEM_NAME | SPECIAL_TRAY_SEPARATE, priv.wSpecialBits);
    // The transfer voltage group's fourth radio stores 3 in bDensity.
    EXPECT_EQ(3, priv.bDensity);
}

// Build A lists the banding values 0, 1, 2, 4; build B the positions 0-3.
TEST_F(DeviceOptionsTest, BandingListFollowsTheBuild)
{
    Priv().bAdvancedFlags = ADVANCED_COLLATE_BANDING;
    // A stored 3 exists in build B's list but not in build A's.
    Priv().wBanding = 3;
    const bool bBuildB = IsBuildB();
    Run([&](HWND, HWND hPage) {
        Click(hPage, kDeviceButton);
        ASSERT_TRUE(ChooseFunction(hPage, 257));
        EXPECT_EQ(bBuildB ? (std::vector<std::wstring>{L"0", L"1", L"2", L"3"})
                          : (std::vector<std::wstring>{L"0", L"1", L"2", L"4"}),
                  ListTexts(hPage, IDC_BAND_LIST));
        // 3 is build B's fourth entry; build A has no such value.
        EXPECT_EQ(bBuildB ? 3 : 0, SendDlgItemMessageW(hPage, IDC_BAND_LIST, CB_GETCURSEL, 0, 0));
        // Index 3 stores 3 in build B and 4 in build A, the item value at that index.
        ChooseEntry(hPage, IDC_BAND_LIST, 3);
        EXPECT_EQ(bBuildB ? 3 : 4, Priv().wBanding);
        // Index 1 stands for 1 in both builds, so the final check needs no build branch.
        ChooseEntry(hPage, IDC_BAND_LIST, 1);
    });
    EXPECT_EQ(1, Priv().wBanding);
}

TEST_F(DeviceOptionsTest, MacroTextsDescribeTheJobsMacro)
{
    // The flags, option and name put into the job, and the expected texts of the five macro
    // controls in the order read below.
    struct Case {
        BYTE bFlags;
        BYTE bOption;
        const char16_t* pszName;
        std::vector<std::wstring> texts;  // 336, 338, 339, 340, 341
    } cases[] = {
        {0, 1, u"Kept", {L"---", L"---", L"", L"", L""}},
        {MACROF_SAVE, 1, u"Letterhead", {L"12", L"Letterhead", ResString(IDS_MACRO_SAVE), L"", L""}},
        {MACROF_INSERT | MACROF_ONE_PAGE | MACROF_TOP_OF_PAGE, 3, u"",
         {L"12", ResString(IDS_UNDEFINED), ResString(IDS_MACRO_INSERT), ResString(IDS_MACRO_PAGE) + L"\t3",
          ResString(IDS_MACRO_ADD_TOP)}},
        {MACROF_INSERT, 1, u"Form",
         {L"12", L"Form", ResString(IDS_MACRO_INSERT), ResString(IDS_MACRO_ALL_PAGES), ResString(IDS_MACRO_ADD_END)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.bFlags));
        // Each case reopens so the texts are built from this case's job alone.
        Reopen();
        Priv().bMacroFlags = c.bFlags;
        Priv().bMacroOption = c.bOption;
        Priv().lMacroId = 12;
        // The buffer is zeroed first because the copy below leaves out the terminator.
        std::memset(Priv().szMacroName, 0, sizeof(Priv().szMacroName));
        // The length is counted in char16_t units, so it is doubled to get bytes.
        std::memcpy(Priv().szMacroName, c.pszName, std::char_traits<char16_t>::length(c.pszName) * 2);
        Run([&](HWND, HWND hPage) {
            Click(hPage, kDeviceButton);
            ChooseFunction(hPage, 4);
            EXPECT_EQ(ResString(IDS_MACRO_ID_LABEL), Text(hPage, IDC_MACROG_ID_LABEL));
            std::vector<std::wstring> texts;
            for (int id : {IDC_MACROG_ID, IDC_MACROG_NAME, IDC_MACROG_LINE1, IDC_MACROG_LINE2, IDC_MACROG_LINE3})
                texts.push_back(Text(hPage, id));
            EXPECT_EQ(c.texts, texts);
        });
    }
}

TEST_F(DeviceOptionsTest, MacroSettingCancelledKeepsTheJobsMacro)
{
    Priv().bMacroFlags = MACROF_INSERT;
    Priv().bMacroOption = 1;
    Priv().lMacroId = 12;
    std::memcpy(Priv().szMacroName, u"Form", sizeof(u"Form"));
    Run([&](HWND, HWND hPage) {
        Click(hPage, kDeviceButton);
        ChooseFunction(hPage, 4);
        // Posted, because Setting opens a modal dialog and a send would not return until it
        // closed.
        PostClick(hPage, IDC_MACROG_SETTING);
        HWND hDialog = SheetWaitForBox(L"Macro Setting", kWaitMs);
        ASSERT_NE(nullptr, hDialog);
        SheetSettle(hDialog);
        // The dialog edits the job as the user clicks.
        ASSERT_TRUE(SheetClickButton(GetDlgItem(hDialog, IDC_MACRO_SAVE)));
        SheetSettle(hDialog);
        // The Save bit is already in the job while the dialog is open.
        EXPECT_EQ(MACROF_SAVE, Priv().bMacroFlags & MACROF_SAVE);
        SheetAnswerBox(hDialog, IDCANCEL, kWaitMs);
        SheetSettle(hPage);
        // Cancel puts back the flags the job had before the dialog opened, and the page's first
        // line shows Insert again.
        EXPECT_EQ(MACROF_INSERT, Priv().bMacroFlags);
        EXPECT_EQ(ResString(IDS_MACRO_INSERT), Text(hPage, IDC_MACROG_LINE1));
        GUITHREADINFO info = {};
        info.cbSize = sizeof(info);
        // GetGUIThreadInfo on the page's thread reports which window holds the keyboard focus
        // there.
        GetGUIThreadInfo(GetWindowThreadProcessId(hPage, nullptr), &info);
        EXPECT_EQ(GetDlgItem(hPage, IDC_MACROG_SETTING), info.hwndFocus) << "the focus returns to Setting";
    });
    EXPECT_EQ(MACROF_INSERT, Priv().bMacroFlags);
    EXPECT_EQ(12u, Priv().lMacroId);
    EXPECT_EQ(u'F', Priv().szMacroName[0]);
}

TEST_F(DeviceOptionsTest, ApplyEntersASavedMacroInTheMacroList)
{
    // The macro list file is derived from this option file name; the test needs a path, not
    // MACRO_LIST_NONE.
    std::memcpy(Priv().szOptionIni, u"DEVMAC.INI", sizeof(u"DEVMAC.INI"));
    wchar_t szList[MAX_PATH];
    ASSERT_NE(MACRO_LIST_NONE, MacroListPath(szList, MAX_PATH, Priv().szOptionIni));
    // The list is deleted first, so a key found later can only have been written by this test.
    DeleteFileW(szList);
    struct Case {
        BYTE bFlags;
        DWORD lId;
        bool bListed;
    } cases[] = {{MACROF_INSERT, 41, false}, {MACROF_SAVE, 42, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lId);
        Priv().bMacroFlags = c.bFlags;
        Priv().lMacroId = c.lId;
        std::memcpy(Priv().szMacroName, u"Letterhead", sizeof(u"Letterhead"));
        // The body does nothing: opening and closing the sheet is what should write the entry.
        Run([&](HWND, HWND) {});
        wchar_t szKey[8], szName[64] = L"";
        // The key is the macro id in decimal.
        _snwprintf(szKey, 8, L"%lu", static_cast<unsigned long>(c.lId));
        // An absent key reads as the empty default, which is what the Insert case expects.
        GetPrivateProfileStringW(L"MACROCONFIG", szKey, L"", szName, 64, szList);
        EXPECT_EQ(c.bListed ? L"Letterhead" : L"", std::wstring(szName));
    }
    DeleteFileW(szList);
}

// ---------------------------------------------------------------------------
// The hidden service gesture

TEST_F(DeviceOptionsTest, ServiceGestureOffersSleepOffOnTheSleepGroupOnly)
{
    Priv().sSleepMode = 1;
    Run([&](HWND, HWND hPage) {
        Click(hPage, kDeviceButton);
        // The point is taken while Secure Print is shown and reused on the other groups.
        POINT pt = GroupAreaPoint(hPage);
        // On the Status group the gesture changes neither the special bits nor the service flags.
        ChooseFunction(hPage, 3);
        DoubleClickWithKeys(hPage, {VK_CONTROL, VK_MENU, 'J'}, pt);
        EXPECT_EQ(SPECIAL_MPTRAY_DEFAULT, Priv().wSpecialBits) << "another group: nothing";
        EXPECT_EQ(0, Priv().bAdvancedFlags);

        ChooseFunction(hPage, 2);
        // These positions are the closed-up layout with Off hidden; they are compared after Off
        // returns and after it goes again.
        RECT rcAutoMoved = Rect(hPage, IDC_SLEEP_AUTO), rcDefaultMoved = Rect(hPage, IDC_SLEEP_PRINTER_DEFAULT);
        // (2, 2) lies outside the group area, so the same keys do nothing there.
        DoubleClickWithKeys(hPage, {VK_CONTROL, VK_MENU, 'J'}, {2, 2});
        EXPECT_EQ(SPECIAL_MPTRAY_DEFAULT, Priv().wSpecialBits) << "outside the group area: nothing";
        DoubleClickWithKeys(hPage, {VK_CONTROL, VK_MENU, 'J'}, pt);
        EXPECT_EQ(SPECIAL_MPTRAY_DEFAULT | SPECIAL_SLEEP_OFF, Priv().wSpecialBits);
        EXPECT_TRUE(Shown(hPage, IDC_SLEEP_OFF));
        EXPECT_TRUE(Enabled(hPage, IDC_SLEEP_OFF));
        // Back in the template's places: Auto a row up, Printer Default in Auto's.
        RECT rcAuto = Rect(hPage, IDC_SLEEP_AUTO), rcDefault = Rect(hPage, IDC_SLEEP_PRINTER_DEFAULT);
        RECT rcOff = Rect(hPage, IDC_SLEEP_OFF);
        // Once Off is back, Printer Default moves to where Auto was and Off to where Printer
        // Default was, with Auto above both.
        EXPECT_EQ(rcAutoMoved.top, rcDefault.top);
        EXPECT_EQ(rcDefaultMoved.top, rcOff.top);
        EXPECT_LT(rcAuto.top, rcDefault.top);
        Click(hPage, IDC_SLEEP_OFF);
        // The Off radio stores mode 2.
        EXPECT_EQ(2, Priv().sSleepMode);

        // The same gesture again toggles the bit off. Because Off was selected, the mode falls
        // back to 1, Printer Default is checked, and the closed-up layout returns.
        DoubleClickWithKeys(hPage, {VK_CONTROL, VK_MENU, 'J'}, pt);
        EXPECT_EQ(SPECIAL_MPTRAY_DEFAULT, Priv().wSpecialBits);
        EXPECT_FALSE(Shown(hPage, IDC_SLEEP_OFF));
        EXPECT_EQ(1, Priv().sSleepMode) << "Off is gone: the printer's default";
        EXPECT_TRUE(Checked(hPage, IDC_SLEEP_PRINTER_DEFAULT));
        EXPECT_EQ(rcAutoMoved.top, Rect(hPage, IDC_SLEEP_AUTO).top);
        EXPECT_EQ(rcDefaultMoved.top, Rect(hPage, IDC_SLEEP_PRINTER_DEFAULT).top);
    });
    EXPECT_EQ(1, Priv().sSleepMode);
}

TEST_F(DeviceOptionsTest, ServiceGestureAddsAndRemovesServiceEntries)
{
    const std::wstring density = ResString(IDS_FUNC_DENSITY);
    Run([&](HWND, HWND hPage) {
        Click(hPage, kDeviceButton);
        POINT pt = GroupAreaPoint(hPage);
        const std::vector<std::wstring> builtin = ListTexts(hPage, IDC_DEV_LIST);
        // The ten built-in entries are captured once; each step expects them unchanged, followed
        // by the service entries.
        ASSERT_EQ(10u, builtin.size());
        // Keys held for the double click, the service flags expected afterwards, and the entries
        // expected after the built-in ten. Ctrl+Alt+N toggles tray separate, Shift toggles the
        // three collate, banding and special entries, Ctrl+Alt+K toggles density, and Ctrl+Alt+M
        // toggles MP default.
        struct Step {
            std::vector<int> keys;
            BYTE bFlags;  // bAdvancedFlags afterwards
            std::vector<std::wstring> appended;  // after the built-in ten
        } steps[] = {
            {{VK_CONTROL, VK_MENU, 'N'}, ADVANCED_TRAY_SEPARATE, {ResString(IDS_FUNC_TRAY_SEPARATE)}},
            {{VK_SHIFT},
             ADVANCED_TRAY_SEPARATE | ADVANCED_COLLATE_BANDING,
             {kCollateText, kBandingText, kSpecialText, ResString(IDS_FUNC_TRAY_SEPARATE)}},
            {{VK_CONTROL, VK_MENU, 'K'},
             ADVANCED_TRAY_SEPARATE | ADVANCED_COLLATE_BANDING | ADVANCED_DENSITY,
             {density, kCollateText, kBandingText, kSpecialText, ResString(IDS_FUNC_TRAY_SEPARATE)}},
            {{VK_CONTROL, VK_MENU, 'M'},
             ADVANCED_TRAY_SEPARATE | ADVANCED_COLLATE_BANDING | ADVANCED_DENSITY | ADVANCED_MPTRAY_DEFAULT,
             {density, kCollateText, kBandingText, kSpecialText, ResString(IDS_FUNC_MP_DEFAULT),
              ResString(IDS_FUNC_TRAY_SEPARATE)}},
            {{VK_CONTROL, VK_MENU, 'N'},
             ADVANCED_COLLATE_BANDING | ADVANCED_DENSITY | ADVANCED_MPTRAY_DEFAULT,
             {density, kCollateText, kBandingText, kSpecialText, ResString(IDS_FUNC_MP_DEFAULT)}},
            // Ctrl and Alt alone, or a letter without them, do nothing.
            {{VK_CONTROL, VK_MENU},
             ADVANCED_COLLATE_BANDING | ADVANCED_DENSITY | ADVANCED_MPTRAY_DEFAULT,
             {density, kCollateText, kBandingText, kSpecialText, ResString(IDS_FUNC_MP_DEFAULT)}},
            {{'K'},
             ADVANCED_COLLATE_BANDING | ADVANCED_DENSITY | ADVANCED_MPTRAY_DEFAULT,
             {density, kCollateText, kBandingText, kSpecialText, ResString(IDS_FUNC_MP_DEFAULT)}},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(int(step.bFlags));
            DoubleClickWithKeys(hPage, step.keys, pt);
            EXPECT_EQ(step.bFlags, Priv().bAdvancedFlags);
            std::vector<std::wstring> expected = builtin;
            // The appended order is fixed, not the order of adding: density was added third, yet
            // it comes first.
            expected.insert(expected.end(), step.appended.begin(), step.appended.end());
            EXPECT_EQ(expected, ListTexts(hPage, IDC_DEV_LIST));
        }
        // The selected entry stays selected when an entry goes before it.
        ASSERT_TRUE(ChooseFunction(hPage, 260));
        // Removing density, which sits before MP default, must not move the selection off code
        // 260.
        DoubleClickWithKeys(hPage, {VK_CONTROL, VK_MENU, 'K'}, pt);
        EXPECT_TRUE(Shown(hPage, IDC_MPDEF_ENABLE));
        // The page's own record of the selected function still maps to code 260.
        EXPECT_EQ(260, m_pContext->pages.advanced.awDeviceFunctions[m_pContext->pages.advanced.wSelectedFunction]);
        // Removing the selected entry shows the first entry's group.
        ASSERT_TRUE(ChooseFunction(hPage, 257));
        // Shift removes collate, banding and special while banding is chosen. The selection goes
        // to index 0, Secure Print's group shows, and ten plus MP default leaves eleven entries.
        DoubleClickWithKeys(hPage, {VK_SHIFT}, pt);
        EXPECT_EQ(0, SendDlgItemMessageW(hPage, IDC_DEV_LIST, LB_GETCURSEL, 0, 0));
        EXPECT_FALSE(Shown(hPage, IDC_BAND_GROUP));
        EXPECT_TRUE(Shown(hPage, IDC_SEC_GROUP));
        EXPECT_EQ(11u, ListTexts(hPage, IDC_DEV_LIST).size());
    });
    // Traced: collate, density and MP default before 658, then K removes density and Shift removes
    // collate, leaving only MP default.
    EXPECT_EQ(ADVANCED_MPTRAY_DEFAULT, Priv().bAdvancedFlags);
}

// ---------------------------------------------------------------------------
// Default and permission

TEST_F(DeviceOptionsTest, DefaultResetsTheDeviceFunctionsButNotTheServiceOnes)
{
    Priv().bQuickPrintSetup = 0;
    Priv().sSleepTime = 99;
    Priv().sSleepMode = 3;
    Priv().lStatusMonitor = 0;
    Priv().bMacroFlags = MACROF_SAVE;
    Priv().lMacroId = 7;
    Priv().bMacroOption = 9;
    Priv().szMacroName[0] = u'X';
    Priv().sPageProtect = 4;
    Priv().lStampFlags = STAMP_ON | STAMP_DEFAULT_FLAGS;
    // -2 is stored in the unsigned level field as its 16-bit pattern.
    Priv().wDensityLevel = WORD(-2);
    Priv().lDensityPrinter = 0;
    Priv().sHrc = 4;
    Priv().lPrivateFlags |= PRIVF_DEVICE_TT_FONTS | PRIVF_TT_DOWNLOAD;
    Priv().bDensity = 2;
    Priv().wBanding = 2;
    Priv().bCollateField = 0;
    Priv().wSpecialBits = SPECIAL_KEEP_MACRO;
    Run([&](HWND, HWND hPage) {
        Click(hPage, kDeviceButton);
        ChooseFunction(hPage, 2);
        // Default is pressed while the Sleep group is shown; the group stays up and shows the
        // reset values at once.
        Click(hPage, IDC_PAGE_DEFAULT);
        EXPECT_EQ(L"15", Text(hPage, IDC_SLEEP_MINUTES));
        EXPECT_TRUE(Checked(hPage, IDC_SLEEP_PRINTER_DEFAULT));
        EXPECT_FALSE(Enabled(hPage, IDC_SLEEP_MINUTES));
        EXPECT_TRUE(Shown(hPage, IDC_SLEEP_GROUP)) << "the group stays";
        ChooseFunction(hPage, 4);
        // The macro group shows "---" for the id, the same text as a job with no macro flags.
        EXPECT_EQ(L"---", Text(hPage, IDC_MACROG_ID));
    });
    const PrivateJobSettings& priv = Priv();
    EXPECT_EQ(1, priv.bQuickPrintSetup);
    EXPECT_EQ(15, priv.sSleepTime);
    EXPECT_EQ(1, priv.sSleepMode);
    EXPECT_EQ(3u, priv.lStatusMonitor) << "described on and the status window installed";
    EXPECT_EQ(0, priv.bMacroFlags);
    EXPECT_EQ(0u, priv.lMacroId);
    // Default sets the macro option to 1, not 0.
    EXPECT_EQ(1, priv.bMacroOption);
    EXPECT_EQ(0, priv.szMacroName[0]);
    EXPECT_EQ(1, priv.sPageProtect) << "Auto";
    EXPECT_EQ(STAMP_DEFAULT_FLAGS, priv.lStampFlags);
    EXPECT_EQ(0, priv.wDensityLevel);
    EXPECT_EQ(1u, priv.lDensityPrinter);
    EXPECT_EQ(2, priv.sHrc) << "Medium";
    EXPECT_EQ(0u, priv.lPrivateFlags & (PRIVF_DEVICE_TT_FONTS | PRIVF_TT_MODE_MASK));
    // The service settings keep their values.
    EXPECT_EQ(2, priv.bDensity);
    EXPECT_EQ(2, priv.wBanding);
    EXPECT_EQ(0, priv.bCollateField);
    EXPECT_EQ(SPECIAL_KEEP_MACRO, priv.wSpecialBits);
}

TEST_F(DeviceOptionsTest, WithoutPermissionOnlyTheListCanBeUsed)
{
    // Without permission only the list is enabled. All the service entries are present so that
    // every group can be checked.
    m_pContext->bPermission = FALSE;
    const BYTE bServiceFlags = ADVANCED_COLLATE_BANDING | ADVANCED_DENSITY | ADVANCED_MPTRAY_DEFAULT |
                               ADVANCED_TRAY_SEPARATE | ADVANCED_TRANSFER_VOLTAGE;
    Priv().bAdvancedFlags = bServiceFlags;
    Priv().bDensity = 1;
    Priv().bQuickPrintSetup = 1;
    Priv().sSleepMode = 3;
    Priv().lDensityPrinter = 0;
    Priv().lStampFlags = STAMP_ON;
    // Only the shown controls are checked for each code, since each group shows just its own
    // subset of this array.
    const int aidControls[] = {IDC_QPS_ON,         IDC_QPS_SETTING,     IDC_SLEEP_AUTO,     IDC_SLEEP_MINUTES,
                               IDC_STATUS_ON,      IDC_MACROG_SETTING,  IDC_PROTECT_LIST,   IDC_STAMPG_ENABLE,
                               IDC_STAMPG_SETTING, IDC_DENSITY_SCROLL,  IDC_HRC_LIST,       IDC_TT_MODE,
                               IDC_CFIELD_ENABLE,  IDC_BAND_LIST,       IDC_SPECIAL_FIRST + 1, IDC_MPDEF_ENABLE,
                               IDC_TRAYSEP_ENABLE, IDC_VOLT_FIRST,     IDC_VOLT_LAST};
    const WORD awCodes[] = {1, 2, 3, 4, 7, 8, 9, 255, 10, 11, 256, 257, 258, 259, 260, 261};
    Run([&](HWND, HWND hPage) {
        Click(hPage, kDeviceButton);
        EXPECT_TRUE(Enabled(hPage, IDC_DEV_LIST));
        EXPECT_FALSE(Enabled(hPage, IDC_PAGE_DEFAULT));
        for (WORD wCode : awCodes) {
            ASSERT_TRUE(ChooseFunction(hPage, wCode)) << wCode;
            for (int id : aidControls)
                if (Shown(hPage, id)) {
                    EXPECT_FALSE(Enabled(hPage, id)) << "code " << wCode << " control " << id;
                }
        }
        // Nor does a click that reaches a radio anyway, or the service gesture.
        SendToPage(hPage, WM_COMMAND, MAKEWPARAM(IDC_VOLT_LAST, BN_CLICKED),
                   reinterpret_cast<LPARAM>(GetDlgItem(hPage, IDC_VOLT_LAST)));
        ASSERT_TRUE(ChooseFunction(hPage, 2));
        // The J gesture on the Sleep group and the Shift gesture must both be refused, so the
        // special bits and service flags keep their starting values.
        DoubleClickWithKeys(hPage, {VK_CONTROL, VK_MENU, 'J'}, GroupAreaPoint(hPage));
        DoubleClickWithKeys(hPage, {VK_SHIFT}, GroupAreaPoint(hPage));
    });
    // bDensity still 1 shows the direct voltage click was ignored.
    EXPECT_EQ(1, Priv().bDensity);
    EXPECT_EQ(bServiceFlags, Priv().bAdvancedFlags);
    EXPECT_EQ(SPECIAL_MPTRAY_DEFAULT, Priv().wSpecialBits);
}

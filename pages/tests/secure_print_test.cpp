// The Secure Print group of the Device Options panel on the Advanced page in
// a real property sheet under Xvfb: the family switch "SecureAppOnly", the
// language codes that insist on typed names, the filtering of the name
// edits, the names check when the page is left, and Default. The group's
// functions are called as the panel calls them, with its controls shown.
#include "pages/tests/advanced_page_fixture.h"

#include "core/build_config.h"
#include "core/util.h"
#include "pages/page_controls.h"
#include "pages/secure_print_group.h"

namespace {

// Name of the INI file the page reads. SetUp copies it into the private data's szIniData, and
// IniPath places it in the Windows directory, so the page and these tests touch the same file.
const char16_t kIniName[] = u"SECTEST.INI";

// GetWindowsDirectoryW returns the number of characters it wrote, and only that many are taken
// from the buffer before the backslash and file name are appended.
std::wstring IniPath()
{
    wchar_t sz[MAX_PATH];
    UINT cch = GetWindowsDirectoryW(sz, MAX_PATH);
    return std::wstring(sz, cch) + L"\\" + PlatW(kIniName);
}
// Builds the section that holds the SecureAppOnly key: the build's config component followed by "
// config". The first test writes the key here for each case.
std::wstring ConfigSection()
{
    return std::wstring(PlatW(g_build.szConfigComponent)) + L" config";
}

// The group's controls that ShowGroup makes visible between Init and Rules. IDC_SEC_INFO is not
// listed, so whether the mark shows is left to the group's own functions, as the first test
// checks.
const int kGroupControls[] = {IDC_SEC_GROUP,       IDC_SEC_ENABLE, IDC_SEC_USER_LABEL, IDC_SEC_USER,
                              IDC_SEC_DEFAULT_NAMES, IDC_SEC_JOB_LABEL, IDC_SEC_JOB,   IDC_SEC_PASSWORD_LABEL,
                              IDC_SEC_PASSWORD};

// Every test starts from a freshly deleted INI that holds only the help note, with language code
// 0, flags 0 and PIN -1. TearDown deletes the file again after the base teardown has run.
class SecurePrintTest : public AdvancedPageTest {
protected:
    void SetUp() override
    {
        AdvancedPageTest::SetUp();
        // Deleting first keeps a SecureAppOnly or HELP value left by an earlier run from changing
        // this test's outcome.
        DeleteFileW(IniPath().c_str());
        // The copy is bounded at 16 characters; "SECTEST.INI" is 11 characters plus its
        // terminator, so it fits.
        CopyWideBounded(Priv().szIniData, kIniName, 16);
        // The first-use help was shown on this machine: no help popup.
        WritePrivateProfileStringW(L"SECURE", L"HELP", L"1", IniPath().c_str());
        Priv().wLocaleCode = 0;
        Priv().wSecureFlags = 0;
        // -1 is the value DefaultClearsNamesAndPin expects once Default has run, so the tests
        // start with no PIN set.
        Priv().sSecurePin = -1;
    }
    void TearDown() override
    {
        AdvancedPageTest::TearDown();
        DeleteFileW(IniPath().c_str());
    }

    // The group as the Device Options panel shows it for function 0.
    void ShowGroup(HWND hPage)
    {
        // Calls run in the panel's order: Init, then showing the controls, then Rules. SheetSettle
        // lets the posted messages run before the caller reads any control state.
        SecureGroupInit(hPage, m_pContext);
        for (int id : kGroupControls)
            ShowWindow(GetDlgItem(hPage, id), SW_SHOW);
        SecureGroupRules(hPage, m_pContext);
        SheetSettle(hPage);
    }
    // Writes the names straight into the private data, each bounded at 128 characters, before the
    // page is opened.
    void SetNames(const char16_t* pszUser, const char16_t* pszJob)
    {
        CopyWideBounded(Priv().szJobUserName, pszUser, 128);
        CopyWideBounded(Priv().szJobName, pszJob, 128);
    }
};

// With SecureAppOnly absent or "1", a user-default sheet disables the whole group. With "0" the
// group behaves as on a normal sheet. Without permission everything is disabled, even when
// SecureAppOnly is "0".
TEST_F(SecurePrintTest, SecureAppOnlyKeepsSecurePrintOutOfTheUserDefault)
{
    struct Case {
        // Passing a null value to WritePrivateProfileStringW deletes the key, so these rows
        // exercise the absent case.
        const wchar_t* pszSecureAppOnly;  // null: absent (reads 1)
        BOOL bUserDefault;
        BOOL bPermission;
        // Rows 4 to 6 trace how the flags drive the names: 0x0301 enables the names and the
        // default-names box, 0x0101 enables only the default-names box, and 0x0000 enables
        // neither. The check box stays enabled in all three.
        WORD wFlags;
        BOOL bCheckBox, bNames, bDefaultNames;  // 364; 367, 368, 370, 371; 369 and 373
    } const aCases[] = {
        {nullptr, TRUE, TRUE, 0x0301, FALSE, FALSE, FALSE},
        {L"1", TRUE, TRUE, 0x0301, FALSE, FALSE, FALSE},
        {L"0", TRUE, TRUE, 0x0301, TRUE, TRUE, TRUE},
        {nullptr, FALSE, TRUE, 0x0301, TRUE, TRUE, TRUE},
        {nullptr, FALSE, TRUE, 0x0101, TRUE, FALSE, TRUE},
        {nullptr, FALSE, TRUE, 0x0000, TRUE, FALSE, FALSE},
        {L"0", FALSE, FALSE, 0x0301, FALSE, FALSE, FALSE},
    };
    for (const Case& c : aCases) {
        // Labels each failure with its case, because the same EXPECTs run once per row.
        SCOPED_TRACE(testing::Message() << "SecureAppOnly " << (c.pszSecureAppOnly ? "set" : "absent")
                                        << ", user default " << c.bUserDefault << ", permission "
                                        << c.bPermission << ", flags 0x" << std::hex << c.wFlags);
        WritePrivateProfileStringW(ConfigSection().c_str(), L"SecureAppOnly", c.pszSecureAppOnly,
                                   IniPath().c_str());
        m_pContext->sheet.bUserDefault = c.bUserDefault;
        m_pContext->bPermission = c.bPermission;
        Priv().wSecureFlags = c.wFlags;
        Run([&](HWND, HWND hPage) {
            ShowGroup(hPage);
            EXPECT_EQ(c.bCheckBox, Enabled(hPage, IDC_SEC_ENABLE));
            for (int id : {IDC_SEC_USER_LABEL, IDC_SEC_USER, IDC_SEC_JOB_LABEL, IDC_SEC_JOB})
                EXPECT_EQ(c.bNames, Enabled(hPage, id)) << id;
            EXPECT_EQ(c.bDefaultNames, Enabled(hPage, IDC_SEC_DEFAULT_NAMES));
            EXPECT_EQ(c.bDefaultNames, Enabled(hPage, IDC_SEC_PASSWORD_LABEL));
            EXPECT_FALSE(Enabled(hPage, IDC_SEC_PASSWORD)) << "the PIN is only shown";
            // The page's own Default button follows permission alone, whatever the flags or
            // SecureAppOnly say.
            EXPECT_EQ(c.bPermission, Enabled(hPage, IDC_PAGE_DEFAULT));
            // The information mark, under the check box, while secure print is chosen.
            BOOL bChosen = (c.wFlags & 0x0101) == 0x0101;
            // bChosen needs both 0x0100 and 0x0001. So 0x0301 and 0x0101 show the mark, and 0x0000
            // hides it. The mark is never enabled.
            EXPECT_EQ(bChosen, Shown(hPage, IDC_SEC_INFO));
            EXPECT_FALSE(Enabled(hPage, IDC_SEC_INFO));
            if (bChosen) {
                // Expected layout: the mark starts 10 pixels left of the check box's left edge,
                // its top sits on the box's bottom, and it is 16 pixels wide.
                RECT rcMark = Rect(hPage, IDC_SEC_INFO), rcCheck = Rect(hPage, IDC_SEC_ENABLE);
                EXPECT_EQ(rcCheck.left - 10, rcMark.left);
                EXPECT_EQ(rcCheck.bottom, rcMark.top);
                EXPECT_EQ(16, rcMark.right - rcMark.left) << "the bitmap's size";
            }
        });
        // Puts the context back to a plain sheet with permission, for the next row and for
        // TearDown.
        m_pContext->sheet.bUserDefault = FALSE;
        m_pContext->bPermission = TRUE;
    }
}

// Codes 11 and 12 force the 0x0200 bit on (0x0101 becomes 0x0301, 0x0100 becomes 0x0300) and leave
// default-names unchecked and disabled. Code 1 keeps typed names but still offers the switch. Code
// 0 keeps 0x0101 with the system's names checked.
TEST_F(SecurePrintTest, LanguageCodesElevenAndTwelveAlwaysTypeTheNames)
{
    struct Case {
        WORD wLocale;
        WORD wFlags;
        // The flags after ShowGroup. In the last row 0x0105 becomes 0x0100: the low byte 5 is
        // cleared to 0, so the box ends unchecked.
        WORD wAfter;
        BOOL bDefaultNamesChecked;
        BOOL bDefaultNamesOffered;  // enabled: the user may switch to the system's names
    } const aCases[] = {
        {11, 0x0101, 0x0301, FALSE, FALSE}, {12, 0x0100, 0x0300, FALSE, FALSE}, {0, 0x0101, 0x0101, TRUE, TRUE},
        {1, 0x0301, 0x0301, FALSE, TRUE},   {0, 0x0105, 0x0100, TRUE, TRUE},  // a kind the check box cannot show
    };
    for (const Case& c : aCases) {
        Priv().wLocaleCode = c.wLocale;
        Priv().wSecureFlags = c.wFlags;
        SetNames(u"user", u"job");
        // The states are read inside Run and compared after it, so each EXPECT runs once the page
        // is gone.
        BOOL bChecked = FALSE, bSecureChecked = FALSE, bOffered = FALSE;
        Run([&](HWND, HWND hPage) {
            ShowGroup(hPage);
            bChecked = Checked(hPage, IDC_SEC_DEFAULT_NAMES);
            bSecureChecked = Checked(hPage, IDC_SEC_ENABLE);
            bOffered = Enabled(hPage, IDC_SEC_DEFAULT_NAMES);
        });
        EXPECT_EQ(c.wAfter, Priv().wSecureFlags) << "locale " << c.wLocale << " flags 0x" << std::hex << c.wFlags;
        EXPECT_EQ(c.bDefaultNamesChecked, bChecked) << "locale " << c.wLocale;
        EXPECT_EQ(c.bDefaultNamesOffered, bOffered) << "locale " << c.wLocale;
        // The check box is checked exactly when the low byte of the resulting flags is 1. For
        // example, 0x0300 gives an unchecked box.
        EXPECT_EQ((c.wAfter & 0xFF) == 1, bSecureChecked) << "locale " << c.wLocale;
    }
}

TEST_F(SecurePrintTest, NameEditsRefusePastesAndSeparators)
{
    // 0x0301 enables both name edits (see the first test), so they accept input at all.
    Priv().wSecureFlags = 0x0301;
    std::wstring user, job, pin;
    Run([&](HWND, HWND hPage) {
        ShowGroup(hPage);
        HWND hUser = GetDlgItem(hPage, IDC_SEC_USER), hJob = GetDlgItem(hPage, IDC_SEC_JOB);
        // Typed: the separators, the quote and anything beyond 8 bits are
        // refused; "[", "<", accented Latin-1 letters pass.
        PostTyping(hUser, L"a;b|c[d<e\x00E9\x0100\"*+,/=?\\f");
        SheetSettle(hPage);
        // Pasted, by message and by Ctrl+V: nothing arrives.
        ASSERT_TRUE(OpenClipboard(hPage));
        EmptyClipboard();
        // 16 wide characters leave room for "PASTED" and its terminator.
        HGLOBAL hText = GlobalAlloc(GMEM_MOVEABLE, 16 * sizeof(wchar_t));
        lstrcpyW(static_cast<wchar_t*>(GlobalLock(hText)), L"PASTED");
        GlobalUnlock(hText);
        SetClipboardData(CF_UNICODETEXT, hText);
        CloseClipboard();
        PostTyping(hJob, L"job");
        PostMessageW(hJob, WM_PASTE, 0, 0);
        // Character 0x16 is how Ctrl+V arrives as WM_CHAR, a second route to paste that the filter
        // must also refuse.
        PostMessageW(hJob, WM_CHAR, 0x16, 1);  // Ctrl+V
        PostMessageW(hUser, WM_PASTE, 0, 0);
        SheetSettle(hPage);
        user = Text(hPage, IDC_SEC_USER);
        job = Text(hPage, IDC_SEC_JOB);
        // An edit of the page that is not filtered takes the same paste.
        PostMessageW(GetDlgItem(hPage, IDC_SEC_PASSWORD), WM_PASTE, 0, 0);
        SheetSettle(hPage);
        // The PIN edit has no filter, so it takes the paste. It holds "PAST" only because that
        // edit accepts 4 characters.
        pin = Text(hPage, IDC_SEC_PASSWORD);
    });
    EXPECT_EQ(L"abc[d<e\x00E9" L"f", user);
    EXPECT_EQ(L"job", job);
    EXPECT_EQ(L"PAST", pin) << "the clipboard held the text (the PIN edit takes 4 characters)";
}

TEST_F(SecurePrintTest, TypedNamesMustBeThereBeforeThePageIsLeft)
{
    struct Case {
        WORD wLocale;
        WORD wFlags;
        const char16_t* pszUser;
        const char16_t* pszJob;
        UINT uMessage;  // 0: the panel switches
    } const aCases[] = {
        {11, 0x0301, u"", u"", IDS_SECURE_USER_NAME_MISSING},
        {12, 0x0301, u"", u"job", IDS_SECURE_USER_NAME_MISSING},
        {11, 0x0301, u"user", u"", IDS_SECURE_JOB_NAME_MISSING},
        {11, 0x0301, u"user", u"job", 0},
        {0, 0x0301, u"", u"", 0},      // other languages take the names as they are
        {11, 0x0300, u"", u"", 0},     // secure print not chosen
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(testing::Message() << "locale " << c.wLocale << " flags 0x" << std::hex << c.wFlags);
        Priv().wLocaleCode = c.wLocale;
        Priv().wSecureFlags = c.wFlags;
        SetNames(c.pszUser, c.pszJob);
        // 99 matches neither expected value (0 or 1), so a Run that never reaches the read fails.
        WORD wPanelAfter = 99;
        Run([&](HWND hSheet, HWND hPage) {
            ShowGroup(hPage);
            // Clicks the second panel button. When nothing is missing, the page switches and
            // wCurrentPanel becomes 1.
            PostClick(hPage, kButton1 + 1);
            if (c.uMessage) {
                // The error box must come with this title and string. OK dismisses it, and the
                // panel has to stay put.
                Answer(ResString(IDS_ERROR_TITLE), c.uMessage, IDOK);
                SheetSettle(hPage);
                wPanelAfter = m_pContext->pages.advanced.wCurrentPanel;
                // Applying is refused the same way; then the names are typed.
                SheetPressOk(hSheet);
                Answer(ResString(IDS_ERROR_TITLE), c.uMessage, IDOK);
                // Both names are typed afterwards, giving the state the fourth row shows can be
                // left.
                SheetTypeText(GetDlgItem(hPage, IDC_SEC_USER), L"user");
                SheetTypeText(GetDlgItem(hPage, IDC_SEC_JOB), L"job");
            } else {
                SheetSettle(hPage);
                wPanelAfter = m_pContext->pages.advanced.wCurrentPanel;
            }
        });
        // Refused rows stay on panel 0; every other row reaches panel 1.
        EXPECT_EQ(c.uMessage ? 0 : 1, wPanelAfter) << "the panel stays while a name is missing";
    }
}

TEST_F(SecurePrintTest, DefaultClearsNamesAndPin)
{
    struct Case {
        WORD wLocale;
        BOOL bDescriptionDefault;  // the description's secure print default
        // Flags after Default. Codes 11 and 12 give 0x0200. DEFFLAG_USEREPRINT in the description
        // gives 0x0100, so code 12 with it gives 0x0300. The low byte is always 0, so the box is
        // unchecked.
        WORD wFlags;
    } const aCases[] = {
        {0, FALSE, 0x0000}, {0, TRUE, 0x0100}, {11, FALSE, 0x0200}, {12, TRUE, 0x0300},
    };
    // The description is shared by the tests. Only its DEFFLAG_USEREPRINT bit changes per row, and
    // the original flags are restored after the loop.
    PrinterDescription* pDesc = m_pContext->pDescription;
    ASSERT_NE(nullptr, pDesc);
    const DWORD dwKeptFlags = pDesc->dwDefaultFlags;
    for (const Case& c : aCases) {
        Priv().wLocaleCode = c.wLocale;
        // Each row starts checked, with a PIN and both names, so every value that Default clears
        // is visibly changed.
        Priv().wSecureFlags = 0x0101;
        Priv().sSecurePin = 1234;
        SetNames(u"user", u"job");
        // Sets or clears only DEFFLAG_USEREPRINT and keeps the description's other bits as they
        // were found.
        pDesc->dwDefaultFlags = c.bDescriptionDefault ? (dwKeptFlags | DEFFLAG_USEREPRINT)
                                                      : (dwKeptFlags & ~DWORD(DEFFLAG_USEREPRINT));
        std::wstring user, job, pin;
        Run([&](HWND, HWND hPage) {
            ShowGroup(hPage);
            SecureGroupDefault(hPage, m_pContext);
            user = Text(hPage, IDC_SEC_USER);
            job = Text(hPage, IDC_SEC_JOB);
            pin = Text(hPage, IDC_SEC_PASSWORD);
        });
        EXPECT_EQ(c.wFlags, Priv().wSecureFlags) << "locale " << c.wLocale << " default " << c.bDescriptionDefault;
        EXPECT_EQ(-1, Priv().sSecurePin);
        EXPECT_EQ(0, Priv().szJobUserName[0]);
        EXPECT_EQ(0, Priv().szJobName[0]);
        EXPECT_EQ(L"", user);
        EXPECT_EQ(L"", job);
        EXPECT_EQ(L"", pin);
    }
    pDesc->dwDefaultFlags = dwKeptFlags;
}

// --- through the Device Options panel -------------------------------------------

// The Device Options panel with the Secure Print group (the list's first
// function) shown, as a user gets there.
void ShowSecureThroughPanel(HWND hPage)
{
    // Selects the Device Options panel through its button, as a user would.
    Click(hPage, kButton1 + PANEL_DEVICE_OPTIONS);
    HWND hList = GetDlgItem(hPage, IDC_DEV_LIST);
    // Item data 0 on the first entry identifies Secure Print. The assert stops the test if the
    // list's order differs.
    ASSERT_EQ(0, SendMessageW(hList, LB_GETITEMDATA, 0, 0)) << "secure print is the first function";
    ASSERT_TRUE(SheetChooseListEntry(hList, 0));
    SheetSettle(hPage);
    // The group's check box must be visible before any test acts on it.
    ASSERT_TRUE(Shown(hPage, IDC_SEC_ENABLE));
}

// Types the PIN into the password dialog the page opened and presses OK.
void AnswerPassword(const wchar_t* pszPin, int idButton)
{
    // Waits up to kWaitMs for a window with this title.
    HWND hDlg = SheetWaitForBox(L"Secure Print Password", kWaitMs);
    ASSERT_NE(nullptr, hDlg) << "no password dialog";
    SheetSettle(hDlg);
    SheetTypeText(GetDlgItem(hDlg, IDC_PWD_EDIT), pszPin);
    // The button press is posted, and the helper then waits until the dialog window is gone, so
    // callers read the page only after the dialog has closed.
    PostMessageW(hDlg, WM_COMMAND, MAKEWPARAM(idButton, BN_CLICKED), 0);
    SheetWaitGone(hDlg, kWaitMs);
}

// Reads SECURE/HELP from the test INI. It returns an empty string when the key is absent, because
// the default is "".
std::wstring HelpNote()
{
    wchar_t sz[16] = L"";
    GetPrivateProfileStringW(L"SECURE", L"HELP", L"", sz, 16, IniPath().c_str());
    return sz;
}

TEST_F(SecurePrintTest, CheckBoxAsksForThePinAndUncheckingKeepsIt)
{
    Priv().wSecureFlags = 0x8200;  // typed names; a bit of someone else's above them
    Priv().sSecurePin = -1;
    SetNames(u"user", u"job");
    // Every result starts opposite to what is expected, so a Run that stops early fails.
    BOOL bCheckedAfterCancel = TRUE, bCheckedAfterOk = FALSE, bMarkShown = FALSE, bCheckedAfterUncheck = TRUE;
    WORD wAfterCancel = 0, wAfterOk = 0, wAfterUncheck = 0;
    std::wstring pinShown, pinAfterUncheck;
    Run([&](HWND, HWND hPage) {
        ShowSecureThroughPanel(hPage);
        // Posted rather than clicked directly, so the test can go on to answer the password dialog
        // the click opens.
        PostClick(hPage, IDC_SEC_ENABLE);
        AnswerPassword(L"1234", IDCANCEL);
        SheetSettle(hPage);
        bCheckedAfterCancel = Checked(hPage, IDC_SEC_ENABLE);
        wAfterCancel = Priv().wSecureFlags;

        PostClick(hPage, IDC_SEC_ENABLE);
        // Typing "0042" stores PIN 42 (checked at the end), yet the page shows it as "0042".
        AnswerPassword(L"0042", IDOK);
        SheetSettle(hPage);
        bCheckedAfterOk = Checked(hPage, IDC_SEC_ENABLE);
        wAfterOk = Priv().wSecureFlags;
        pinShown = Text(hPage, IDC_SEC_PASSWORD);
        bMarkShown = Shown(hPage, IDC_SEC_INFO);

        // Unchecking opens no dialog, so a plain click is enough here.
        Click(hPage, IDC_SEC_ENABLE);
        bCheckedAfterUncheck = Checked(hPage, IDC_SEC_ENABLE);
        wAfterUncheck = Priv().wSecureFlags;
        pinAfterUncheck = Text(hPage, IDC_SEC_PASSWORD);
    });
    EXPECT_FALSE(bCheckedAfterCancel);
    EXPECT_EQ(0x8200, wAfterCancel) << "Cancel keeps the flags";
    EXPECT_TRUE(bCheckedAfterOk);
    EXPECT_EQ(0x8301, wAfterOk) << "on, bits 9-15 kept";
    EXPECT_EQ(L"0042", pinShown);
    EXPECT_TRUE(bMarkShown);
    EXPECT_FALSE(bCheckedAfterUncheck);
    EXPECT_EQ(0x8200, wAfterUncheck);
    EXPECT_EQ(L"0042", pinAfterUncheck);
    // Unchecking only clears the low byte (0x8301 becomes 0x8200). The PIN and the names stay in
    // the private data.
    EXPECT_EQ(42, Priv().sSecurePin) << "unchecking keeps the PIN";
    EXPECT_EQ(std::u16string(u"user"), std::u16string(Priv().szJobUserName)) << "and the names";
    EXPECT_EQ(std::u16string(u"job"), std::u16string(Priv().szJobName));
}

TEST_F(SecurePrintTest, TypedNamesAndTheDefaultNamesChoiceReachTheJob)
{
    Priv().wSecureFlags = 0x0301;
    Priv().sSecurePin = 7;
    BOOL bNamesAfterDefault = TRUE;
    WORD wAfterDefaultNames = 0;
    Run([&](HWND, HWND hPage) {
        ShowSecureThroughPanel(hPage);
        // The brackets in "Report[1]" pass the name filter, so the job name reaches the private
        // data whole.
        SheetTypeText(GetDlgItem(hPage, IDC_SEC_USER), L"Ann");
        SheetTypeText(GetDlgItem(hPage, IDC_SEC_JOB), L"Report[1]");
        SheetSettle(hPage);
        // The first click switches to the system's names (0x0301 becomes 0x0101) and disables the
        // name edits. The second click brings back 0x0301, and the typed names are kept.
        Click(hPage, IDC_SEC_DEFAULT_NAMES);
        wAfterDefaultNames = Priv().wSecureFlags;
        bNamesAfterDefault = Enabled(hPage, IDC_SEC_USER);
        Click(hPage, IDC_SEC_DEFAULT_NAMES);
    });
    EXPECT_EQ(std::u16string(u"Ann"), std::u16string(Priv().szJobUserName));
    EXPECT_EQ(std::u16string(u"Report[1]"), std::u16string(Priv().szJobName));
    EXPECT_EQ(0x0101, wAfterDefaultNames) << "the system's names";
    EXPECT_FALSE(bNamesAfterDefault);
    EXPECT_EQ(0x0301, Priv().wSecureFlags) << "typed names again";
}

// The page holds the pointer while it rests on the information mark, and
// lets it go as soon as the mark is hidden under it: another function
// chosen from the keyboard, another panel shown, or the page left.
TEST_F(SecurePrintTest, PointerIsLetGoWhenTheMarkIsHidden)
{
    struct Case {
        const char* pszName;
        std::function<void(HWND hPage)> hide;
    } const cases[] = {
        {"next function by the arrow key",
         [](HWND hPage) {
             // A Down key posted to the list selects the next function, which hides the group and
             // its mark. The key-up lParam carries the previous-state and transition bits that
             // Windows sets on a release, with a repeat count of 1.
             HWND hList = GetDlgItem(hPage, IDC_DEV_LIST);
             PostMessageW(hList, WM_KEYDOWN, VK_DOWN, 1);
             PostMessageW(hList, WM_KEYUP, VK_DOWN, 0xC0000001);
         }},
        {"another panel", [](HWND hPage) { PostClick(hPage, kButton1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        Reopen();
        Priv().wSecureFlags = 0x0101;
        // hAfter starts non-null so that a missing read cannot pass as a released capture.
        HWND hHeld = nullptr, hAfter = reinterpret_cast<HWND>(1);
        Run([&](HWND, HWND hPage) {
            ShowSecureThroughPanel(hPage);
            RECT rcMark = Rect(hPage, IDC_SEC_INFO);
            ASSERT_FALSE(IsRectEmpty(&rcMark));
            GUITHREADINFO info = {};
            info.cbSize = sizeof(info);
            const DWORD dwThread = GetWindowThreadProcessId(hPage, nullptr);
            // A mouse move is sent at the mark's centre, and the page is expected to take capture
            // in response.
            SendMessageW(hPage, WM_MOUSEMOVE, 0,
                         MAKELPARAM((rcMark.left + rcMark.right) / 2, (rcMark.top + rcMark.bottom) / 2));
            GetGUIThreadInfo(dwThread, &info);
            hHeld = info.hwndCapture;
            // Focus goes to the list first, where a keyboard user's focus would be before choosing
            // another function.
            SetFocus(GetDlgItem(hPage, IDC_DEV_LIST));
            c.hide(hPage);
            SheetSettle(hPage);
            // The capture is read again after the hide step and its queued messages have run.
            GetGUIThreadInfo(dwThread, &info);
            hAfter = info.hwndCapture;
        });
        EXPECT_NE(nullptr, hHeld);
        EXPECT_EQ(nullptr, hAfter);
    }
}

// Each name edit keeps its own filter: the edits of a second Advanced page
// in the same process still filter (and take text) after the first page
// closed.
TEST_F(SecurePrintTest, NameEditsOfASecondPageOutliveTheFirst)
{
    // A second context on the same printer, set up by hand with its own page, alongside the
    // fixture's.
    PrinterContext* pSecond = OpenPrinterContext(s_printer.hPrinter, nullptr);
    ASSERT_NE(nullptr, pSecond);
    pSecond->bPermission = TRUE;
    pSecond->sheet.pfnComPropSheet = FakeComPropSheet;
    pSecond->jobSettings.priv.bModelCode = kUnitModel;
    pSecond->jobSettings.priv.szDefData[0] = 0;
    PROPSHEETPAGEW page = {};
    page.dwSize = sizeof(page);
    page.lParam = reinterpret_cast<LPARAM>(pSecond);
    // The page's template is a child dialog: a window of this thread holds it.
    HWND hHolder = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 600, 500, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, hHolder);
    // The PROPSHEETPAGEW is passed as the dialog's init parameter, the same way a property sheet
    // hands its page to the page procedure.
    HWND hSecond = CreateDialogParamW(g_hResModule, MAKEINTRESOURCEW(IDD_PAGE_ADVANCED), hHolder, AdvancedPageProc,
                                      reinterpret_cast<LPARAM>(&page));
    ASSERT_NE(nullptr, hSecond);

    // The fixture's page opens, shows the group and closes inside Run. After that only the second
    // page is left.
    Run([&](HWND, HWND hPage) { ShowGroup(hPage); });

    HWND hUser = GetDlgItem(hSecond, IDC_SEC_USER);
    // Characters are sent one at a time. The filter drops '*', leaving "ab".
    for (const wchar_t* p = L"a*b"; *p; ++p)
        SendMessageW(hUser, WM_CHAR, *p, 1);
    EXPECT_EQ(L"ab", Text(hSecond, IDC_SEC_USER));
    DestroyWindow(hSecond);
    DestroyWindow(hHolder);
    // Destroying the page window must clear hPage in its context before the lists and context are
    // freed.
    EXPECT_EQ(nullptr, pSecond->pages.advanced.hPage);
    FreePageLists(pSecond);
    ClosePrinterContext(pSecond);
}

TEST_F(SecurePrintTest, FirstUseHelpComesOnceThroughTheCheckBoxOrTheMark)
{
    // No help file: the note is written, no help program is started.
    m_pContext->pHelpFile = nullptr;
    // A null value deletes the HELP key, so help counts as not yet shown.
    WritePrivateProfileStringW(L"SECURE", L"HELP", nullptr, IniPath().c_str());
    std::wstring noteAfterCheck;
    Run([&](HWND, HWND hPage) {
        ShowSecureThroughPanel(hPage);
        PostClick(hPage, IDC_SEC_ENABLE);
        AnswerPassword(L"1111", IDOK);
        SheetSettle(hPage);
        // The note is read while the sheet is still open, right after the check box was confirmed
        // with a PIN.
        noteAfterCheck = HelpNote();
    });
    EXPECT_EQ(L"1", noteAfterCheck);

    // Over the mark the page holds the pointer (hand cursor); a click on it
    // opens the help; elsewhere the pointer is let go.
    m_pContext->pHelpFile = nullptr;
    // The key is deleted again so the second half starts as though help was never shown.
    WritePrivateProfileStringW(L"SECURE", L"HELP", nullptr, IniPath().c_str());
    Priv().wSecureFlags = 0x0101;
    HWND hCaptureOver = nullptr, hCaptureAway = reinterpret_cast<HWND>(1);
    std::wstring noteAfterMove, noteAfterClick;
    Run([&](HWND, HWND hPage) {
        ShowSecureThroughPanel(hPage);
        RECT rcMark = Rect(hPage, IDC_SEC_INFO);
        ASSERT_FALSE(IsRectEmpty(&rcMark));
        const LPARAM lOver = MAKELPARAM((rcMark.left + rcMark.right) / 2, (rcMark.top + rcMark.bottom) / 2);
        // A point 40 pixels beyond the mark's bottom-right corner, outside it.
        const LPARAM lAway = MAKELPARAM(rcMark.right + 40, rcMark.bottom + 40);
        GUITHREADINFO info = {};
        info.cbSize = sizeof(info);
        const DWORD dwThread = GetWindowThreadProcessId(hPage, nullptr);
        SendMessageW(hPage, WM_MOUSEMOVE, 0, lOver);
        GetGUIThreadInfo(dwThread, &info);
        hCaptureOver = info.hwndCapture;
        noteAfterMove = HelpNote();
        SendMessageW(hPage, WM_MOUSEMOVE, 0, lAway);
        GetGUIThreadInfo(dwThread, &info);
        hCaptureAway = info.hwndCapture;
        SendMessageW(hPage, WM_LBUTTONDOWN, MK_LBUTTON, lOver);
        SheetSettle(hPage);
        noteAfterClick = HelpNote();
        // Capture is held by the page window itself, not by one of its children.
        EXPECT_EQ(hPage, hCaptureOver);
    });
    EXPECT_NE(nullptr, hCaptureOver);
    EXPECT_EQ(nullptr, hCaptureAway);
    // Moving over the mark writes no note. Only the click on it writes "1".
    EXPECT_EQ(L"", noteAfterMove);
    EXPECT_EQ(L"1", noteAfterClick);
}

}  // namespace

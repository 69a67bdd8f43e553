// The "Date & Time" and "Secure Print Password" dialogs in real windows
// under Xvfb, against a test printer's context: each dialog runs modal on
// the test's thread while a second thread works it as a user would; the
// job settings are checked afterwards.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "controls/controls.h"
#include "core/module.h"
#include "core/printer_context.h"
#include "dialogs/secure_print.h"
#include "dialogs/stamp_dialog.h"
#include "dialogs/stamp_rules.h"
#include "res/dialog_ids.h"
#include "res/resource.h"
#include "settings/job_settings.h"
#include "tests/support/module_in_process.h"
#include "tests/support/sheet_driver.h"
#include "tests/support/sheet_fixture.h"

namespace {

// Relative path of the printer description that SetUpTestSuite installs once for every test in
// this suite.
const wchar_t kDescriptionFile[] = L"../../data/VLN700K.PPD";
const wchar_t kStampTitle[] = L"Date & Time";
const wchar_t kPasswordTitle[] = L"Secure Print Password";
// Upper bound for waiting on a dialog to close or an error box to appear; the wait helpers are
// given it so a hung dialog fails the test instead of blocking it.
const DWORD kWaitMs = 5000;

// The buffer starts empty, so a missing control or a failed read yields an empty string rather
// than garbage; longer texts are cut to 255 characters.
std::wstring Text(HWND hDlg, int id)
{
    wchar_t sz[256] = L"";
    GetDlgItemTextW(hDlg, id, sz, 256);
    return sz;
}
// Reads from g_hResModule, not from the context's hResModule, so expected texts come from the same
// module even after UseDriverStrings has pointed the dialog at another one.
std::wstring ResString(UINT uId)
{
    wchar_t sz[512] = L"";
    LoadStringW(g_hResModule, uId, sz, 512);
    return sz;
}
BOOL Enabled(HWND hDlg, int id)
{
    return IsWindowEnabled(GetDlgItem(hDlg, id));
}
void Click(HWND hDlg, int id)
{
    // A failed ASSERT only returns from this helper; the script goes on, and the test is still
    // marked failed.
    ASSERT_TRUE(SheetClickButton(GetDlgItem(hDlg, id))) << "control " << id;
    SheetSettle(hDlg);
}
void Choose(HWND hDlg, int id, int iEntry)
{
    ASSERT_TRUE(SheetChooseListEntry(GetDlgItem(hDlg, id), iEntry)) << "control " << id << " entry " << iEntry;
    SheetSettle(hDlg);
}
int Entries(HWND hDlg, int id)
{
    // CB_GETCOUNT gives CB_ERR (-1) when the control is missing or fails, which no test expects as
    // a count.
    return int(SendDlgItemMessageW(hDlg, id, CB_GETCOUNT, 0, 0));
}
std::wstring SelectedText(HWND hDlg, int id)
{
    wchar_t sz[128] = L"";
    // With no selection CB_GETCURSEL returns CB_ERR, which is negative, so the text is skipped and
    // the empty buffer is returned.
    LRESULT l = SendDlgItemMessageW(hDlg, id, CB_GETCURSEL, 0, 0);
    if (l >= 0)
        SendDlgItemMessageW(hDlg, id, CB_GETLBTEXT, WPARAM(l), reinterpret_cast<LPARAM>(sz));
    return sz;
}

// Pixels of a control as shown that are not white.
int InkedPixels(HWND hControl)
{
    // Only the client area is captured, so the sample's frame and border never count as ink.
    RECT rc;
    GetClientRect(hControl, &rc);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = rc.right;
    // A negative height gives a top-down DIB; the count does not depend on row order, but the
    // 32-bit layout lets each pixel be read as one DWORD.
    bi.bmiHeader.biHeight = -rc.bottom;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* pBits = nullptr;
    HDC hdc = GetDC(hControl);
    HDC hMem = CreateCompatibleDC(hdc);
    HBITMAP hBitmap = CreateDIBSection(hdc, &bi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    HGDIOBJ hOld = SelectObject(hMem, hBitmap);
    // Copies what is on screen now, so the dialog must have painted (the script runs after
    // SheetSettle) or the count would reflect a stale image.
    BitBlt(hMem, 0, 0, rc.right, rc.bottom, hdc, 0, 0, SRCCOPY);
    // Makes sure GDI has finished writing the section's bits before they are read through pBits.
    GdiFlush();
    int cInked = 0;
    const DWORD* pPixels = static_cast<const DWORD*>(pBits);
    // If CreateDIBSection failed, pPixels is null and the result is 0. For a 120 by 20 client
    // area, 2400 pixels are scanned.
    for (LONG i = 0; pPixels && i < rc.right * rc.bottom; ++i)
        if ((pPixels[i] & 0xFFFFFF) != 0xFFFFFF)
            ++cInked;
    // The old bitmap is selected back before the DIB is deleted, since a bitmap still selected
    // into a DC cannot be freed.
    SelectObject(hMem, hOld);
    DeleteObject(hBitmap);
    DeleteDC(hMem);
    ReleaseDC(hControl, hdc);
    return cInked;
}

class FeatureDialogTest : public SheetFixture {
protected:
    // The printer is installed once for the whole suite; each test's SetUp gives a fresh
    // m_pContext for it.
    static void SetUpTestSuite() { InstallSuitePrinter(kDescriptionFile, L"Stamp and secure printer"); }

    void TearDown() override
    {
        // The base teardown runs before the library is freed, so the driver module stays loaded
        // while the context that uses it is released.
        SheetFixture::TearDown();
        if (m_hDriverStrings)
            FreeLibrary(m_hDriverStrings);
        // Reset so the next TearDown, whether a test's own TearDown/SetUp cycle or the final one
        // from gtest, does not free the same module twice.
        m_hDriverStrings = nullptr;
    }

    // Runs the dialog while the script works it, once it has painted; the
    // dialog's result.
    INT_PTR Run(INT_PTR (*pfnRun)(HWND, PrinterContext*), const wchar_t* pszTitle,
                const std::function<void(HWND)>& script, int idClose = IDOK)
    {
        // The dialog gets no owner window and the fixture's context; the result returned is
        // whatever the dialog ended with, or idClose when the script leaves it open.
        return SheetRunModal(
            pszTitle, [&] { return pfnRun(nullptr, m_pContext); },
            [&](HWND hDlg) {
                SheetSettle(hDlg);
                script(hDlg);
            },
            idClose);
    }
    // Passing IDCANCEL as idClose lets a test read the controls without the dialog storing
    // anything.
    INT_PTR RunStamp(const std::function<void(HWND)>& script, int idClose = IDOK)
    {
        return Run(RunStampDialog, kStampTitle, script, idClose);
    }
    INT_PTR RunPassword(const std::function<void(HWND)>& script, int idClose = IDOK)
    {
        return Run(RunSecurePasswordDialog, kPasswordTitle, script, idClose);
    }

    // The driver's own module as a resource module: its string table has
    // the standard lists and the day and month names but not the custom
    // lists (string 3990).
    void UseDriverStrings()
    {
        // LOAD_LIBRARY_AS_DATAFILE maps the module for its resources only; none of its code runs.
        m_hDriverStrings = LoadLibraryExW(TestBinPath(L"VLN7U03A.DLL").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(nullptr, m_hDriverStrings);
        // Set only after the ASSERT, so a failed load never leaves a null resource module in the
        // context.
        m_pContext->hResModule = m_hDriverStrings;
    }

    HMODULE m_hDriverStrings = nullptr;
};

// --- Date & Time ------------------------------------------------------------------

TEST_F(FeatureDialogTest, StampSampleShowsWhatTheFormatsPrint)
{
    UseDriverStrings();
    Priv().lStampFlags = STAMP_DEFAULT_FLAGS | STAMP_ON;
    // Starting at -1 makes every check below fail if the script never reached a measurement.
    int cDateAndTime = -1, cNone = -1, cTimeOnly = -1;
    RunStamp([&](HWND hDlg) {
        HWND hSample = GetDlgItem(hDlg, IDC_STAMP_SAMPLE);
        cDateAndTime = InkedPixels(hSample);
        // The last date entry is "None" (the flags end with STAMP_DATE_NONE), leaving only the
        // time in the sample.
        Choose(hDlg, IDC_STAMP_DATE, Entries(hDlg, IDC_STAMP_DATE) - 1);
        cTimeOnly = InkedPixels(hSample);
        // With both lists at their last entry the sample must be entirely white, which checks that
        // "None" draws no text at all.
        Choose(hDlg, IDC_STAMP_TIME, Entries(hDlg, IDC_STAMP_TIME) - 1);
        cNone = InkedPixels(hSample);
    });
    EXPECT_GT(cDateAndTime, 0) << "\"Date & Time\" drawn";
    EXPECT_GT(cTimeOnly, 0) << "\"Time\" drawn";
    EXPECT_LT(cTimeOnly, cDateAndTime);
    EXPECT_EQ(0, cNone) << "None and None leave the sample empty";
    EXPECT_EQ(DWORD(STAMP_DATE_NONE), StampDateCode(Priv().lStampFlags));
    EXPECT_EQ(DWORD(STAMP_TIME_NONE), StampTimeCode(Priv().lStampFlags));
}

TEST_F(FeatureDialogTest, StampStandardListsStoreTheirCodes)
{
    UseDriverStrings();
    struct Case {
        int idList;
        int iEntry;
        DWORD dwDate;
        DWORD dwTime;
    } const aCases[] = {
        {IDC_STAMP_DATE, 2, 4, 0}, {IDC_STAMP_DATE, 3, 5, 0},  {IDC_STAMP_DATE, 4, 7, 0},
        {IDC_STAMP_TIME, 2, 0, 16}, {IDC_STAMP_TIME, 3, 0, 17}, {IDC_STAMP_TIME, 4, 0, 31},
    };
    for (const Case& c : aCases) {
        Priv().lStampFlags = STAMP_DEFAULT_FLAGS;
        int cEntries = 0;
        RunStamp([&](HWND hDlg) {
            cEntries = Entries(hDlg, c.idList);
            Choose(hDlg, c.idList, c.iEntry);
        });
        EXPECT_EQ(5, cEntries);
        EXPECT_EQ(c.dwDate, StampDateCode(Priv().lStampFlags)) << "list " << c.idList << " entry " << c.iEntry;
        EXPECT_EQ(c.dwTime, StampTimeCode(Priv().lStampFlags)) << "list " << c.idList << " entry " << c.iEntry;
    }
    // A stored code shows its entry again; an unknown one the first.
    std::wstring dateShown, timeShown;
    // Date code 5 matches entry 3 of the date list; time code 9 matches no entry of the standard
    // list, so the first entry is shown.
    Priv().lStampFlags = StampWithTimeCode(StampWithDateCode(0, 5), 9);
    RunStamp([&](HWND hDlg) {
        dateShown = SelectedText(hDlg, IDC_STAMP_DATE);
        timeShown = SelectedText(hDlg, IDC_STAMP_TIME);
    });
    // The sample dates and times are fixed texts, so entries compare equal across runs.
    EXPECT_EQ(L"4/16/2001", dateShown);
    EXPECT_EQ(L"19:49:43", timeShown);
}

TEST_F(FeatureDialogTest, StampCustomListsComeFromTheResourceModule)
{
    // The resource library brings string 3990: its own lists, up to the
    // line feed, then "None"; the codes also go into the names block.
    Priv().lStampFlags = STAMP_DEFAULT_FLAGS;
    // Filling with 0xCC shows afterwards exactly which bytes the dialog wrote.
    std::memset(Priv().renderBlock.stampNames, 0xCC, sizeof(Priv().renderBlock.stampNames));
    int cDates = 0, cTimes = 0;
    std::wstring firstDate, lastDate;
    RunStamp([&](HWND hDlg) {
        cDates = Entries(hDlg, IDC_STAMP_DATE);
        cTimes = Entries(hDlg, IDC_STAMP_TIME);
        firstDate = SelectedText(hDlg, IDC_STAMP_DATE);
        Choose(hDlg, IDC_STAMP_DATE, cDates - 1);
        lastDate = SelectedText(hDlg, IDC_STAMP_DATE);
        // In the custom lists the entry index is the stored code: entry 2 stores date code 2 and
        // entry 5 stores time code 5.
        Choose(hDlg, IDC_STAMP_DATE, 2);
        Choose(hDlg, IDC_STAMP_TIME, 5);
    });
    EXPECT_EQ(7, cDates) << "six custom dates and None";
    EXPECT_EQ(7, cTimes) << "six custom times and None";
    EXPECT_EQ(L"Mon,16 Apr 2001", firstDate);
    EXPECT_EQ(ResString(IDS_STAMP_DATE_NONE), lastDate);
    EXPECT_EQ(2u, StampDateCode(Priv().lStampFlags));
    EXPECT_EQ(5u, StampTimeCode(Priv().lStampFlags));
    EXPECT_TRUE(Priv().lStampFlags & STAMP_CUSTOM_LISTS);
    // The first eight bytes of the block hold the date code and then the time code as 32-bit
    // little-endian values, as StampSetCodes writes them.
    const BYTE abCodes[8] = {2, 0, 0, 0, 5, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(abCodes, Priv().renderBlock.stampNames, 8));

    // Cancel puts the names block back (the panel restores the flags).
    BYTE abBefore[114];
    // The snapshot is taken after the OK run, so the Cancel run has to leave this exact state in
    // place.
    std::memcpy(abBefore, Priv().renderBlock.stampNames, sizeof(abBefore));
    RunStamp([&](HWND hDlg) { Choose(hDlg, IDC_STAMP_DATE, 0); }, IDCANCEL);
    EXPECT_EQ(0, std::memcmp(abBefore, Priv().renderBlock.stampNames, sizeof(abBefore)));
}

TEST_F(FeatureDialogTest, StampDarknessAndBackgroundGrey)
{
    // The darkness shown for a stored colour.
    struct Shown {
        DWORD lColor;
        const wchar_t* pszShown;
    } const aShown[] = {{0xFFFFFF, L"0"}, {0x808080, L"50"}, {0x000000, L"100"}};
    // Each run ends with Cancel, and every case sets its own colour first, so no case depends on
    // the one before it.
    for (const Shown& c : aShown) {
        Priv().lStampFlags = STAMP_DEFAULT_FLAGS | STAMP_OPAQUE;
        Priv().lStampBackColor = c.lColor;
        std::wstring shown;
        LRESULT lSpin = -1;
        RunStamp([&](HWND hDlg) {
            shown = Text(hDlg, IDC_STAMP_DARKNESS);
            // SPM_GETPOS reads the spin's own position, which confirms it was synchronised with
            // the edit and did not just keep a stale value.
            lSpin = SendDlgItemMessageW(hDlg, IDC_STAMP_DARKNESS_SPIN, SPM_GETPOS, 0, 0);
        }, IDCANCEL);
        EXPECT_EQ(c.pszShown, shown) << std::hex << "colour 0x" << c.lColor;
        EXPECT_EQ(_wtoi(c.pszShown), lSpin) << "the spin follows the edit";
    }

    // Typed: 50 stores the grey 0x808080; 150 is clamped to 100 (black).
    struct Typed {
        const wchar_t* pszTyped;
        DWORD lColor;
        const wchar_t* pszShown;
    } const aTyped[] = {{L"50", 0x808080, L"50"}, {L"150", 0x000000, L"100"}, {L"0", 0xFFFFFF, L"0"}};
    for (const Typed& c : aTyped) {
        Priv().lStampFlags = STAMP_DEFAULT_FLAGS | STAMP_OPAQUE;
        // 0x123456 is not the grey of any darkness, so a matching colour afterwards proves the
        // typed value was stored.
        Priv().lStampBackColor = 0x123456;
        std::wstring shown;
        RunStamp([&](HWND hDlg) {
            SheetTypeText(GetDlgItem(hDlg, IDC_STAMP_DARKNESS), c.pszTyped);
            SheetSettle(hDlg);
            shown = Text(hDlg, IDC_STAMP_DARKNESS);
        });
        // The message carries the typed text's length, because a std::wstring cannot be streamed
        // into gtest's narrow message.
        EXPECT_EQ(c.lColor, Priv().lStampBackColor) << "typed " << std::wstring(c.pszTyped).size();
        EXPECT_EQ(c.pszShown, shown);
    }

    // A spin step moves the darkness by one.
    Priv().lStampFlags = STAMP_DEFAULT_FLAGS | STAMP_OPAQUE;
    Priv().lStampBackColor = 0x808080;
    std::wstring afterStep;
    RunStamp([&](HWND hDlg) {
        HWND hSpin = GetDlgItem(hDlg, IDC_STAMP_DARKNESS_SPIN);
        RECT rc;
        GetClientRect(hSpin, &rc);
        // The upper half raises the darkness.
        LPARAM lUpper = MAKELPARAM(rc.right / 2, 2);
        // SendMessage is synchronous, so the step has been handled before SheetSettle returns.
        // From 50 it gives 51, stored as StampBackColorOfDarkness(51).
        SendMessageW(hSpin, WM_LBUTTONDOWN, MK_LBUTTON, lUpper);
        SendMessageW(hSpin, WM_LBUTTONUP, 0, lUpper);
        SheetSettle(hDlg);
        afterStep = Text(hDlg, IDC_STAMP_DARKNESS);
    });
    EXPECT_EQ(L"51", afterStep);
    EXPECT_EQ(StampBackColorOfDarkness(51), Priv().lStampBackColor);
}

TEST_F(FeatureDialogTest, StampTransparentDisablesTheDarkness)
{
    Priv().lStampFlags = STAMP_DEFAULT_FLAGS | STAMP_OPAQUE;
    BOOL bOpaqueEdit = FALSE, bOpaqueSpin = FALSE, bClearEdit = TRUE, bClearSpin = TRUE, bAgain = FALSE;
    RunStamp([&](HWND hDlg) {
        bOpaqueEdit = Enabled(hDlg, IDC_STAMP_DARKNESS);
        bOpaqueSpin = Enabled(hDlg, IDC_STAMP_DARKNESS_SPIN);
        Click(hDlg, IDC_STAMP_TRANSPARENT);
        bClearEdit = Enabled(hDlg, IDC_STAMP_DARKNESS);
        bClearSpin = Enabled(hDlg, IDC_STAMP_DARKNESS_SPIN);
        Click(hDlg, IDC_STAMP_OPAQUE);
        // After switching back and forth, the position clicks must not re-enable the darkness
        // controls while transparent is selected.
        Click(hDlg, IDC_STAMP_TRANSPARENT);
        Click(hDlg, IDC_STAMP_CENTER);
        Click(hDlg, IDC_STAMP_TOP);
        bAgain = Enabled(hDlg, IDC_STAMP_DARKNESS);
    });
    EXPECT_TRUE(bOpaqueEdit);
    EXPECT_TRUE(bOpaqueSpin);
    EXPECT_FALSE(bClearEdit);
    EXPECT_FALSE(bClearSpin);
    EXPECT_FALSE(bAgain);
    // Only the position bits, STAMP_BOTTOM and STAMP_OPAQUE are compared: top means STAMP_BOTTOM
    // is clear, and transparent means STAMP_OPAQUE is clear.
    EXPECT_EQ(1u, Priv().lStampFlags & (STAMP_POSITION_MASK | STAMP_BOTTOM | STAMP_OPAQUE)) << "centre, top, clear";
}

TEST_F(FeatureDialogTest, StampDefaultSwitchesTheStampOn)
{
    struct Case {
        bool bDriverStrings;
        DWORD lExpectedFlags;
    } const aCases[] = {
        {true, STAMP_DEFAULT_FLAGS | STAMP_ON},
        {false, STAMP_DEFAULT_FLAGS | STAMP_ON | STAMP_CUSTOM_LISTS},
    };
    for (const Case& c : aCases) {
        // Each case needs a fresh context; TearDown also frees a driver module loaded by the
        // previous case.
        TearDown();
        SetUp();
        if (c.bDriverStrings)
            UseDriverStrings();
        // Every field differs from its default, so each expectation below proves Default overwrote
        // that field.
        Priv().lStampFlags = STAMP_OPAQUE | 1 | StampWithDateCode(0, 4);
        Priv().lStampColor = 0x0000FF;
        Priv().lStampBackColor = 0x404040;
        Priv().stampFont.lfHeight = -30;
        Priv().stampFont.lfWeight = 700;
        std::wstring darkness;
        BOOL bRight = FALSE, bBottom = FALSE, bTransparent = FALSE;
        RunStamp([&](HWND hDlg) {
            Click(hDlg, IDC_STAMP_DEFAULT);
            darkness = Text(hDlg, IDC_STAMP_DARKNESS);
            bRight = IsDlgButtonChecked(hDlg, IDC_STAMP_RIGHT);
            bBottom = IsDlgButtonChecked(hDlg, IDC_STAMP_BOTTOM);
            bTransparent = IsDlgButtonChecked(hDlg, IDC_STAMP_TRANSPARENT);
        });
        EXPECT_EQ(c.lExpectedFlags, Priv().lStampFlags) << "driver strings " << c.bDriverStrings;
        EXPECT_EQ(0u, Priv().lStampColor);
        EXPECT_EQ(0xFFFFFFu, Priv().lStampBackColor);
        EXPECT_EQ(-11, Priv().stampFont.lfHeight);
        EXPECT_EQ(0, Priv().stampFont.lfWeight);
        EXPECT_EQ(1, Priv().stampFont.lfCharSet);
        // lfFaceName is compared as a char16_t string, so the comparison stops at its terminator.
        EXPECT_EQ(std::u16string(u"Arial"), std::u16string(Priv().stampFont.lfFaceName));
        EXPECT_EQ(L"0", darkness);
        EXPECT_TRUE(bRight && bBottom && bTransparent);
    }
}

TEST_F(FeatureDialogTest, StampNamesWithoutTheCustomLists)
{
    // With the driver's strings and with a module that has no strings at
    // all (the English names built in), the names go into the block.
    for (int iModule = 0; iModule < 2; ++iModule) {
        TearDown();
        SetUp();
        if (iModule == 0)
            UseDriverStrings();
        else
            m_pContext->hResModule = GetModuleHandleW(nullptr);
        Priv().lStampFlags = STAMP_DEFAULT_FLAGS | STAMP_CUSTOM_LISTS;
        std::memset(Priv().renderBlock.stampNames, 0xCC, sizeof(Priv().renderBlock.stampNames));
        PrepareStampNames(m_pContext);
        const BYTE* pNames = Priv().renderBlock.stampNames;
        const char* const apszExpected[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Jan", "Feb", "Mar",
                                            "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        // Nineteen slots of six bytes fill the block's 114 bytes; the last slot starts at byte
        // 108.
        for (int i = 0; i < 19; ++i) {
            // Seven bytes, so the copied slot is always terminated for EXPECT_STREQ even if its
            // sixth byte is not zero.
            char szSlot[7] = {};
            std::memcpy(szSlot, pNames + 6 * i, 6);
            EXPECT_STREQ(apszExpected[i], szSlot) << "slot " << i << " module " << iModule;
            EXPECT_EQ(0, pNames[6 * i + 5]) << "slot " << i << " ends with a NUL";
        }
        EXPECT_FALSE(Priv().lStampFlags & STAMP_CUSTOM_LISTS) << "the block holds names";
    }
    // With the custom lists the block is the dialog's: nothing changes.
    TearDown();
    SetUp();
    Priv().lStampFlags = STAMP_DEFAULT_FLAGS;
    std::memset(Priv().renderBlock.stampNames, 0xCC, sizeof(Priv().renderBlock.stampNames));
    PrepareStampNames(m_pContext);
    // The first and last bytes still holding 0xCC show the block was left untouched at both ends.
    EXPECT_EQ(0xCC, Priv().renderBlock.stampNames[0]);
    EXPECT_EQ(0xCC, Priv().renderBlock.stampNames[113]);
    EXPECT_EQ(STAMP_DEFAULT_FLAGS, Priv().lStampFlags);
}

// --- Secure Print Password ----------------------------------------------------------

TEST_F(FeatureDialogTest, PasswordMustBeFourDigits)
{
    struct Case {
        const wchar_t* pszTyped;
        bool bAccepted;
        int16_t sStored;
    } const aCases[] = {
        {L"12a4", false, 0}, {L"123", false, 0}, {L"", false, 0}, {L"0042", true, 42},
        {L"9999", true, 9999}, {L"0000", true, 0},
    };
    for (const Case& c : aCases) {
        // -1 is not a four-digit value, so any store, including "0000" storing 0, shows up as a
        // change.
        Priv().sSecurePin = -1;
        std::wstring boxText, afterBox;
        BOOL bOpenAfterBox = FALSE;
        INT_PTR iResult = RunPassword([&](HWND hDlg) {
            SheetTypeText(GetDlgItem(hDlg, IDC_PWD_EDIT), c.pszTyped);
            // Posted, not sent: the OK handler may open a modal error box, and a sent message
            // would block this thread until that box closed.
            PostMessageW(hDlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            if (c.bAccepted) {
                // An accepted PIN closes the dialog itself, so the script waits for it to go
                // instead of leaving idClose to close it.
                SheetWaitGone(hDlg, kWaitMs);
                return;
            }
            HWND hBox = SheetWaitForBox(ResString(IDS_PASSWORD_ERROR_TITLE).c_str(), kWaitMs);
            ASSERT_NE(nullptr, hBox) << "no error box";
            boxText = SheetBoxText(hBox);
            SheetAnswerBox(hBox, IDOK, kWaitMs);
            SheetSettle(hDlg);
            bOpenAfterBox = IsWindowVisible(hDlg);
            afterBox = Text(hDlg, IDC_PWD_EDIT);
        }, IDCANCEL);
        std::wstring typed = c.pszTyped;
        if (c.bAccepted) {
            // The wide-to-narrow copy is element by element, which is enough for these ASCII test
            // inputs.
            EXPECT_EQ(IDOK, iResult) << std::string(typed.begin(), typed.end());
            EXPECT_EQ(c.sStored, Priv().sSecurePin);
        } else {
            EXPECT_EQ(ResString(IDS_PASSWORD_ERROR_TEXT), boxText);
            EXPECT_TRUE(bOpenAfterBox) << "the dialog stays";
            EXPECT_EQ(L"", afterBox) << "the edit is cleared";
            EXPECT_EQ(IDCANCEL, iResult);
            EXPECT_EQ(-1, Priv().sSecurePin) << "nothing stored for " << std::string(typed.begin(), typed.end());
        }
    }
}

TEST_F(FeatureDialogTest, PasswordIsShownMaskedAsFourDigits)
{
    struct Case {
        int16_t sPin;
        const wchar_t* pszShown;
    } const aCases[] = {{42, L"0042"}, {-1, L""}, {12345, L""}, {7, L"0007"}};
    for (const Case& c : aCases) {
        Priv().sSecurePin = c.sPin;
        std::wstring shown;
        LONG_PTR lStyle = 0;
        WPARAM wMask = 0;
        INT_PTR iResult = RunPassword([&](HWND hDlg) {
            HWND hEdit = GetDlgItem(hDlg, IDC_PWD_EDIT);
            shown = Text(hDlg, IDC_PWD_EDIT);
            lStyle = GetWindowLongPtrW(hEdit, GWL_STYLE);
            // A nonzero mask character means typed digits are hidden, in addition to the
            // ES_PASSWORD style being set.
            wMask = WPARAM(SendMessageW(hEdit, EM_GETPASSWORDCHAR, 0, 0));
        }, IDCANCEL);
        EXPECT_EQ(c.pszShown, shown) << "PIN " << c.sPin;
        EXPECT_TRUE(lStyle & ES_PASSWORD);
        EXPECT_NE(0u, wMask) << "typed digits are masked";
        EXPECT_EQ(IDCANCEL, iResult);
        EXPECT_EQ(c.sPin, Priv().sSecurePin) << "Cancel changes nothing";
    }
}

}  // namespace

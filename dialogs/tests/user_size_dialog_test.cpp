// The "User Defined Size" dialog in a real window under Xvfb, against a test
// printer of wine's spooler: the dialog runs modal on the test's thread and a
// second thread drives it as a user would; the job fields and the printer's
// "CstPaper" value are checked afterwards.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "core/module.h"
#include "core/printer_context.h"
#include "dialogs/user_size_dialog.h"
#include "res/dialog_ids.h"
#include "res/resource.h"
#include "settings/job_settings.h"
#include "tests/support/module_in_process.h"
#include "tests/support/sheet_driver.h"
#include "tests/support/sheet_fixture.h"

namespace {

const wchar_t kDescriptionFile[] = L"../../data/VLN700K.PPD";
// The dialog's title, which its error boxes share.
const wchar_t kTitle[] = L"User Defined Size";
const DWORD kWaitMs = 5000;

// A button press whose handler may open a box: posted.
void Press(HWND hDlg, int id)
{
    PostMessageW(hDlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(hDlg, id)));
}

std::wstring Text(HWND hWnd, int id)
{
    wchar_t sz[256] = L"";
    GetDlgItemTextW(hWnd, id, sz, 256);
    return sz;
}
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
HWND NameEdit(HWND hDlg)
{
    return GetWindow(GetDlgItem(hDlg, IDC_USZ_NAME), GW_CHILD);
}

// The error box the dialog shows now: its text; the box is closed.
std::wstring TakeBox(HWND hDlg)
{
    HWND hBox = SheetWaitForOtherBox(kTitle, hDlg, kWaitMs);
    if (!hBox)
        return L"(no box)";
    std::wstring text = SheetBoxText(hBox);
    SheetAnswerBox(hBox, IDOK, kWaitMs);
    return text;
}
// No second box came up.
bool NoBox(HWND hDlg)
{
    SheetSettle(hDlg);
    return SheetWaitForOtherBox(kTitle, hDlg, 200) == nullptr;
}

class UserSizeDialogTest : public SheetFixture {
protected:
    static void SetUpTestSuite() { InstallSuitePrinter(kDescriptionFile, L"User size printer"); }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(SheetFixture::SetUp());
        Priv().wCustomUnit = CUSTOM_UNIT_MM;
        Priv().wCustomWidth = 2100;
        Priv().wCustomLength = 2970;
        std::memset(Priv().szCustomName, 0, sizeof(Priv().szCustomName));
    }

    // Runs the dialog while the script works it; one the script leaves
    // open is closed with idClose.
    int Run(const std::function<void(HWND)>& script, int idClose = IDOK)
    {
        return int(SheetRunModal(kTitle, [&] { return INT_PTR(UserSizeDialog(nullptr, m_pContext)); }, script,
                                 idClose));
    }

    // The printer's "CstPaper" value; "(absent)" when there is none.
    static std::wstring StoredList()
    {
        DWORD dwType = REG_SZ;
        std::wstring list = PrinterDataText(s_printer.hPrinter, L"CstPaper", L"(absent)", &dwType);
        EXPECT_EQ(DWORD(REG_SZ), dwType);
        return list;
    }
    static void StoreList(const wchar_t* psz) { SetPrinterDataText(s_printer.hPrinter, L"CstPaper", psz); }
};

}  // namespace

// A size defined, saved under a name and kept with OK: the job carries it,
// the printer's list has it; opened again the name is selected and shown,
// and a Cancel after deleting it keeps the stored list.
TEST_F(UserSizeDialogTest, SavedSizeReachesTheJobAndThePrinterAtOk)
{
    StoreList(L"");
    int iResult = Run([&](HWND hDlg) {
        EXPECT_EQ(L"215.9", Text(hDlg, IDC_USZ_WIDTH_MAX));
        EXPECT_EQ(L"116.0", Text(hDlg, IDC_USZ_HEIGHT_MIN));
        EXPECT_EQ(L"210.0", Text(hDlg, IDC_USZ_WIDTH));
        EXPECT_EQ(L"297.0", Text(hDlg, IDC_USZ_HEIGHT));
        EXPECT_FALSE(Enabled(hDlg, IDC_USZ_SAVE));
        EXPECT_FALSE(Enabled(hDlg, IDC_USZ_DELETE));
        ASSERT_TRUE(SheetTypeText(NameEdit(hDlg), L"Card"));
        EXPECT_TRUE(Enabled(hDlg, IDC_USZ_SAVE));
        EXPECT_FALSE(Enabled(hDlg, IDC_USZ_DELETE));
        ASSERT_TRUE(SheetTypeText(GetDlgItem(hDlg, IDC_USZ_WIDTH), L"100"));
        ASSERT_TRUE(SheetTypeText(GetDlgItem(hDlg, IDC_USZ_HEIGHT), L" 150.0"));
        Press(hDlg, IDC_USZ_SAVE);
        EXPECT_TRUE(NoBox(hDlg));
        EXPECT_EQ(1, int(SendDlgItemMessageW(hDlg, IDC_USZ_NAME, CB_GETCOUNT, 0, 0)));
        EXPECT_EQ(0, int(SendDlgItemMessageW(hDlg, IDC_USZ_NAME, CB_GETCURSEL, 0, 0)));
        EXPECT_EQ(L"100.0", Text(hDlg, IDC_USZ_WIDTH));
        // Nothing reaches the printer before OK.
        EXPECT_EQ(L"", StoredList());
    });
    EXPECT_EQ(IDOK, iResult);
    EXPECT_EQ(L"Card,0,1000,1500;", StoredList());
    EXPECT_EQ(1000, Priv().wCustomWidth);
    EXPECT_EQ(1500, Priv().wCustomLength);
    EXPECT_EQ(CUSTOM_UNIT_MM, Priv().wCustomUnit);
    EXPECT_EQ(std::u16string(u"Card"), std::u16string(Priv().szCustomName));

    // Another size in the job: opening loads the named record over it.
    Priv().wCustomWidth = 2000;
    iResult = Run(
        [&](HWND hDlg) {
            EXPECT_EQ(L"100.0", Text(hDlg, IDC_USZ_WIDTH));
            EXPECT_TRUE(Enabled(hDlg, IDC_USZ_DELETE));
            Press(hDlg, IDC_USZ_DELETE);
            SheetSettle(hDlg);
            EXPECT_EQ(0, int(SendDlgItemMessageW(hDlg, IDC_USZ_NAME, CB_GETCOUNT, 0, 0)));
            EXPECT_FALSE(Enabled(hDlg, IDC_USZ_SAVE));
            EXPECT_FALSE(Enabled(hDlg, IDC_USZ_DELETE));
        },
        IDCANCEL);
    EXPECT_EQ(IDCANCEL, iResult);
    EXPECT_EQ(L"Card,0,1000,1500;", StoredList());

    // Deleted and kept with OK (the job's name put back as the Basic page
    // does after Cancel); a name typed but never saved is not the job's.
    std::memcpy(Priv().szCustomName, u"Card", sizeof(u"Card"));
    iResult = Run([&](HWND hDlg) {
        Press(hDlg, IDC_USZ_DELETE);
        SheetSettle(hDlg);
        ASSERT_TRUE(SheetTypeText(NameEdit(hDlg), L"Unsaved"));
    });
    EXPECT_EQ(IDOK, iResult);
    EXPECT_EQ(L"", StoredList());
    EXPECT_EQ(std::u16string(), std::u16string(Priv().szCustomName));
    EXPECT_EQ(1000, Priv().wCustomWidth);
}

// Values outside the limits or not numbers are refused with the message of
// the edit, in the unit shown; a unit switch converts, an exact inch limit
// landing on the exact millimetre limit.
TEST_F(UserSizeDialogTest, ValidatesInTheShownUnitAndConvertsOnUnitSwitch)
{
    StoreList(L"A,1,2159,3556;B,0,699,1160;");
    const std::wstring kWidthText = ResString(IDS_USER_SIZE_WIDTH_RANGE);
    const std::wstring kHeightText = ResString(IDS_USER_SIZE_HEIGHT_RANGE);
    ASSERT_FALSE(kWidthText.empty());
    int iResult = Run([&](HWND hDlg) {
        // Newest first, nothing selected: the job's name is empty.
        ASSERT_EQ(2, int(SendDlgItemMessageW(hDlg, IDC_USZ_NAME, CB_GETCOUNT, 0, 0)));
        EXPECT_EQ(-1, int(SendDlgItemMessageW(hDlg, IDC_USZ_NAME, CB_GETCURSEL, 0, 0)));
        struct Case {
            const wchar_t* pszWidth;
            const wchar_t* pszHeight;
            const std::wstring* pMessage;  // null: accepted
        };
        const Case kCases[] = {
            {L"216.0", L"297", &kWidthText}, {L"69.8", L"297", &kWidthText}, {L"abc", L"297", &kWidthText},
            {L"", L"297", &kWidthText},      {L"1e2", L"297", &kWidthText},  {L"215.9", L"355.7", &kHeightText},
            {L"215.9", L"-116", &kHeightText},
        };
        for (const Case& c : kCases) {
            SCOPED_TRACE(std::wstring(c.pszWidth) + L" x " + c.pszHeight);
            ASSERT_TRUE(SheetTypeText(GetDlgItem(hDlg, IDC_USZ_WIDTH), c.pszWidth));
            ASSERT_TRUE(SheetTypeText(GetDlgItem(hDlg, IDC_USZ_HEIGHT), c.pszHeight));
            Press(hDlg, IDOK);
            EXPECT_EQ(*c.pMessage, TakeBox(hDlg));
            ASSERT_TRUE(IsWindow(hDlg));
        }
        // An invalid value keeps the unit.
        ASSERT_TRUE(SheetTypeText(GetDlgItem(hDlg, IDC_USZ_WIDTH), L"216"));
        ASSERT_TRUE(SheetTypeText(GetDlgItem(hDlg, IDC_USZ_HEIGHT), L"150.0"));
        Press(hDlg, IDC_USZ_INCH);
        EXPECT_EQ(kWidthText, TakeBox(hDlg));
        EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(hDlg, IDC_USZ_MM));
        EXPECT_EQ(BST_UNCHECKED, IsDlgButtonChecked(hDlg, IDC_USZ_INCH));
        EXPECT_EQ(L"216", Text(hDlg, IDC_USZ_WIDTH));

        ASSERT_TRUE(SheetTypeText(GetDlgItem(hDlg, IDC_USZ_WIDTH), L"215.9"));
        Press(hDlg, IDC_USZ_INCH);
        EXPECT_TRUE(NoBox(hDlg));
        EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(hDlg, IDC_USZ_INCH));
        EXPECT_EQ(L"2.75", Text(hDlg, IDC_USZ_WIDTH_MIN));
        EXPECT_EQ(L"14.0", Text(hDlg, IDC_USZ_HEIGHT_MAX));
        EXPECT_EQ(L"8.5", Text(hDlg, IDC_USZ_WIDTH));
        EXPECT_EQ(L"5.91", Text(hDlg, IDC_USZ_HEIGHT));
        // The inch limits land on the millimetre limits exactly (2.75 inches
        // is 69.85 mm, 4.57 inches 116.08 mm).
        ASSERT_TRUE(SheetTypeText(GetDlgItem(hDlg, IDC_USZ_WIDTH), L"2.75"));
        ASSERT_TRUE(SheetTypeText(GetDlgItem(hDlg, IDC_USZ_HEIGHT), L"4.57"));
        Press(hDlg, IDC_USZ_MM);
        EXPECT_TRUE(NoBox(hDlg));
        EXPECT_EQ(L"69.9", Text(hDlg, IDC_USZ_WIDTH));
        EXPECT_EQ(L"116.0", Text(hDlg, IDC_USZ_HEIGHT));
        Press(hDlg, IDC_USZ_INCH);
        EXPECT_TRUE(NoBox(hDlg));
        EXPECT_EQ(L"4.57", Text(hDlg, IDC_USZ_HEIGHT));
        // Limits are now inches: 8.51 is refused, 8.50 back in millimetres
        // is the limit itself.
        ASSERT_TRUE(SheetTypeText(GetDlgItem(hDlg, IDC_USZ_WIDTH), L"8.51"));
        Press(hDlg, IDC_USZ_SAVE);
        EXPECT_EQ(kWidthText, TakeBox(hDlg));
        ASSERT_TRUE(SheetTypeText(GetDlgItem(hDlg, IDC_USZ_WIDTH), L"8.50"));
        Press(hDlg, IDC_USZ_MM);
        EXPECT_TRUE(NoBox(hDlg));
        EXPECT_EQ(L"215.9", Text(hDlg, IDC_USZ_WIDTH));
        EXPECT_EQ(L"116.0", Text(hDlg, IDC_USZ_HEIGHT));

        // Choosing "A" loads it: inches, the largest size.
        ASSERT_TRUE(SheetChooseListEntry(GetDlgItem(hDlg, IDC_USZ_NAME), 1));
        SheetSettle(hDlg);
        EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(hDlg, IDC_USZ_INCH));
        EXPECT_EQ(L"8.5", Text(hDlg, IDC_USZ_WIDTH));
        EXPECT_EQ(L"14.0", Text(hDlg, IDC_USZ_HEIGHT));
        EXPECT_TRUE(Enabled(hDlg, IDC_USZ_DELETE));
    });
    EXPECT_EQ(IDOK, iResult);
    EXPECT_EQ(std::u16string(u"A"), std::u16string(Priv().szCustomName));
    EXPECT_EQ(CUSTOM_UNIT_INCH, Priv().wCustomUnit);
    EXPECT_EQ(2159, Priv().wCustomWidth);
    EXPECT_EQ(3556, Priv().wCustomLength);
    EXPECT_EQ(L"A,1,2159,3556;B,0,699,1160;", StoredList());
}

// With 16 sizes stored a new name cannot be saved: the dialog says so and
// what was typed stays (the job's own saved size is not loaded over it).
TEST_F(UserSizeDialogTest, SaveOnAFullListSaysSoAndKeepsWhatWasTyped)
{
    std::wstring full;
    for (int i = 0; i < 16; ++i)
        full += L"S" + std::to_wstring(i) + L",0,1000,1500;";
    StoreList(full.c_str());
    std::memcpy(Priv().szCustomName, u"S3", sizeof(u"S3"));
    const std::wstring kFull = ResString(IDS_USER_SIZE_LIST_FULL);
    ASSERT_FALSE(kFull.empty());
    int iResult = Run([&](HWND hDlg) {
        ASSERT_TRUE(SheetTypeText(NameEdit(hDlg), L"New"));
        ASSERT_TRUE(SheetTypeText(GetDlgItem(hDlg, IDC_USZ_WIDTH), L"120.5"));
        ASSERT_TRUE(SheetTypeText(GetDlgItem(hDlg, IDC_USZ_HEIGHT), L"180"));
        Press(hDlg, IDC_USZ_SAVE);
        EXPECT_EQ(kFull, TakeBox(hDlg));
        SheetSettle(hDlg);
        EXPECT_EQ(L"120.5", Text(hDlg, IDC_USZ_WIDTH));
        EXPECT_EQ(L"180", Text(hDlg, IDC_USZ_HEIGHT));
        EXPECT_EQ(L"New", Text(hDlg, IDC_USZ_NAME));
        // A name of the list is still replaced.
        ASSERT_TRUE(SheetTypeText(NameEdit(hDlg), L"S0"));
        Press(hDlg, IDC_USZ_SAVE);
        EXPECT_TRUE(NoBox(hDlg));
    });
    EXPECT_EQ(IDOK, iResult);
    EXPECT_EQ(1205, Priv().wCustomWidth);
    EXPECT_EQ(1800, Priv().wCustomLength);
    EXPECT_EQ(std::u16string(u"S0"), std::u16string(Priv().szCustomName));
    EXPECT_EQ(L"S0,0,1205,1800;" + full.substr(full.find(L';') + 1), StoredList());
}

// Inches show the stored tenths rounded to hundredths: left as shown, a
// size keeps its tenths through OK, Save and a unit switch.
TEST_F(UserSizeDialogTest, ASizeShownInInchesAndLeftKeepsItsTenths)
{
    StoreList(L"");
    Priv().wCustomUnit = CUSTOM_UNIT_INCH;  // 210.0 x 297.0 mm: 8.27 x 11.69 inches
    int iResult = Run([&](HWND hDlg) {
        EXPECT_EQ(L"8.27", Text(hDlg, IDC_USZ_WIDTH));
        EXPECT_EQ(L"11.69", Text(hDlg, IDC_USZ_HEIGHT));
        Press(hDlg, IDC_USZ_MM);
        EXPECT_TRUE(NoBox(hDlg));
        EXPECT_EQ(L"210.0", Text(hDlg, IDC_USZ_WIDTH));
        EXPECT_EQ(L"297.0", Text(hDlg, IDC_USZ_HEIGHT));
        Press(hDlg, IDC_USZ_INCH);
        EXPECT_TRUE(NoBox(hDlg));
        ASSERT_TRUE(SheetTypeText(NameEdit(hDlg), L"A4"));
        Press(hDlg, IDC_USZ_SAVE);
        EXPECT_TRUE(NoBox(hDlg));
    });
    EXPECT_EQ(IDOK, iResult);
    EXPECT_EQ(L"A4,1,2100,2970;", StoredList());
    EXPECT_EQ(2100, Priv().wCustomWidth);
    EXPECT_EQ(2970, Priv().wCustomLength);

    // A changed inch value is converted as typed.
    iResult = Run([&](HWND hDlg) {
        ASSERT_TRUE(SheetTypeText(GetDlgItem(hDlg, IDC_USZ_WIDTH), L"8.28"));
    });
    EXPECT_EQ(IDOK, iResult);
    EXPECT_EQ(2103, Priv().wCustomWidth);
    EXPECT_EQ(2970, Priv().wCustomLength);
}

// "," and ";" would split the stored record: a name holding one is refused
// with a message and nothing is saved. An entry of an empty name (written
// by another program) can still be deleted.
TEST_F(UserSizeDialogTest, NamesWithSeparatorsAreRefusedAndAnyEntryCanBeDeleted)
{
    StoreList(L",0,1000,1500;Card,0,1100,1600;");
    const std::wstring kRefused = ResString(IDS_USER_SIZE_NAME_SEPARATORS);
    ASSERT_FALSE(kRefused.empty());
    int iResult = Run([&](HWND hDlg) {
        for (const wchar_t* pszName : {L"a,b", L";;", L",", L"x;"}) {
            SCOPED_TRACE(pszName);
            ASSERT_TRUE(SheetTypeText(NameEdit(hDlg), pszName));
            Press(hDlg, IDC_USZ_SAVE);
            EXPECT_EQ(kRefused, TakeBox(hDlg));
            EXPECT_EQ(pszName, Text(hDlg, IDC_USZ_NAME));
            EXPECT_EQ(2, int(SendDlgItemMessageW(hDlg, IDC_USZ_NAME, CB_GETCOUNT, 0, 0)));
        }
        // Newest first: the empty name is the second entry.
        ASSERT_TRUE(SheetChooseListEntry(GetDlgItem(hDlg, IDC_USZ_NAME), 1));
        SheetSettle(hDlg);
        EXPECT_EQ(L"100.0", Text(hDlg, IDC_USZ_WIDTH));
        ASSERT_TRUE(Enabled(hDlg, IDC_USZ_DELETE));
        Press(hDlg, IDC_USZ_DELETE);
        SheetSettle(hDlg);
        EXPECT_EQ(1, int(SendDlgItemMessageW(hDlg, IDC_USZ_NAME, CB_GETCOUNT, 0, 0)));
    });
    EXPECT_EQ(IDOK, iResult);
    EXPECT_EQ(L"Card,0,1100,1600;", StoredList());
}

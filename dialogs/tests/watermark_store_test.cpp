// The watermark store and the watermark dialog under wine: store files of
// the test prefix written as another user or program could write them, read
// back into a context of a test printer; the dialog shown for real (Xvfb)
// and worked from a second thread like a user. The Advanced page is stood
// in for by a hidden dialog of its template that hands its commands to the
// Watermark panel's table.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/build_config.h"
#include "core/module.h"
#include "core/printer_context.h"
#include "dialogs/bitmap_file.h"
#include "dialogs/tests/bmp_builder.h"
#include "dialogs/watermark_dialog.h"
#include "dialogs/watermark_store.h"
#include "pages/advanced_panels.h"
#include "pages/pages.h"
#include "res/dialog_ids.h"
#include "res/resource.h"
#include "tests/support/module_in_process.h"
#include "tests/support/sheet_driver.h"
#include "tests/support/sheet_fixture.h"

namespace {

const wchar_t kDescriptionFile[] = L"../../data/VLN700K.PPD";
// Bound for every wait on a box, dialog or timed message in this file.
const DWORD kWaitMs = 5000;

// Resolves the per-user store through the driver's own function; the result is empty when the
// driver cannot name a path.
std::wstring StorePath()
{
    wchar_t sz[MAX_PATH];
    return WatermarkStorePath(sz, MAX_PATH) ? sz : L"";
}
// The shared store. Tests write it as another user would, and the driver merges it into the
// per-user store or writes it in printer-defaults mode.
std::wstring SharedPath()
{
    wchar_t sz[MAX_PATH];
    return SharedWatermarkStorePath(sz, MAX_PATH) ? sz : L"";
}
// GetTempPathW ends the path with a backslash, so file names are appended directly.
std::wstring TempFolder()
{
    wchar_t sz[MAX_PATH];
    GetTempPathW(MAX_PATH, sz);
    return sz;
}

// A file with these 8-bit contents (an INI file as a person writes one).
void WriteText(const std::wstring& path, const std::string& text)
{
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    // An ASSERT in a void helper returns only from the helper; the calling test carries on.
    ASSERT_NE(INVALID_HANDLE_VALUE, h) << "cannot write the test file";
    DWORD cb = 0;
    WriteFile(h, text.data(), DWORD(text.size()), &cb, nullptr);
    CloseHandle(h);
}
// Going through std::string keeps binary content, zero bytes included, at its full length.
void WriteBytes(const std::wstring& path, const std::vector<BYTE>& bytes)
{
    WriteText(path, std::string(bytes.begin(), bytes.end()));
}
BOOL Exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}
std::wstring Ini(const std::wstring& path, const std::wstring& section, const wchar_t* pszKey)
{
    wchar_t sz[512] = L"";
    GetPrivateProfileStringW(section.c_str(), pszKey, L"", sz, 512, path.c_str());
    return sz;
}
// Keeps only the low byte of each character. The section names the tests write into 8-bit store
// text are plain ASCII.
std::string Narrow(const std::wstring& w)
{
    std::string s;
    for (wchar_t c : w)
        s += char(c);
    return s;
}

// ---------------------------------------------------------------------------
// The Advanced page stood in for: its template, the Watermark panel's table.

INT_PTR CALLBACK StandInPageProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == WM_INITDIALOG) {
        SetWindowLongPtrW(hDlg, DWLP_USER, lParam);
        return TRUE;
    }
    PrinterContext* pContext = WindowContext(hDlg);
    if (!pContext)
        return FALSE;
    if (uMsg == WM_COMMAND)
        return g_watermarkPanel.pfnCommand(hDlg, pContext, LOWORD(wParam), HIWORD(wParam),
                                           reinterpret_cast<HWND>(lParam));
    if (uMsg == WM_DRAWITEM)
        return DrawPageItem(hDlg, reinterpret_cast<const DRAWITEMSTRUCT*>(lParam), pContext);
    return FALSE;
}

// Timed send, so a dialog that is busy on the other thread cannot hold the script for longer than
// kWaitMs. On a timeout the text stays empty.
std::wstring Text(HWND hWnd, int id)
{
    wchar_t sz[512] = L"";
    DWORD_PTR dw = 0;
    SendMessageTimeoutW(GetDlgItem(hWnd, id), WM_GETTEXT, 512, reinterpret_cast<LPARAM>(sz), SMTO_NORMAL, kWaitMs,
                        &dw);
    return sz;
}
// Sets the whole text at once through a timed send, unlike SheetTypeText, which types it.
void SetText(HWND hWnd, int id, const wchar_t* psz)
{
    DWORD_PTR dw = 0;
    SendMessageTimeoutW(GetDlgItem(hWnd, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(psz), SMTO_NORMAL, kWaitMs, &dw);
}
// A click whose handler may open a modal box: posted.
void PostClick(HWND hWnd, int id)
{
    PostMessageW(hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(hWnd, id)));
}

// The user's side of one run: a script on a second thread while the test's
// own thread sits in the modal loop of a dialog or box.
struct UserScript {
    std::function<void()> script;
};
DWORD WINAPI RunUser(void* pv)
{
    static_cast<UserScript*>(pv)->script();
    return 0;
}

class WatermarkStoreTest : public SheetFixture {
protected:
    // One printer is installed for the whole suite; each test opens its own context on it through
    // SheetFixture.
    static void SetUpTestSuite() { InstallSuitePrinter(kDescriptionFile, L"Watermark printer"); }

    void SetUp() override
    {
        // Both stores go before the fixture opens its context, so nothing the context reads on
        // opening comes from an earlier test.
        DeleteFileW(StorePath().c_str());
        DeleteFileW(SharedPath().c_str());
        ASSERT_NO_FATAL_FAILURE(SheetFixture::SetUp());
        // Without the family's print processor the panel disables every control (see the rules
        // test), so it is forced on here.
        m_pContext->bOwnPrintProcessor = TRUE;
        // The store is applied only while the switch is on (see the refresh test), so each test
        // starts with it on.
        Record().lWatermarkFlags = WM_ON;
        wchar_t szSection[WM_PATH_CHARS];
        // The driver names the printer's section, and the tests write that exact name into the
        // store text.
        WatermarkPrinterSection(m_pContext, szSection, WM_PATH_CHARS);
        m_section = szSection;
    }
    void TearDown() override
    {
        // The panel's destroy handler runs before its window goes, then the holder is destroyed;
        // the handles are reset so nothing is destroyed twice.
        if (m_hPanel)
            g_watermarkPanel.pfnDestroy(m_hPanel, m_pContext);
        if (m_hHolder)
            DestroyWindow(m_hHolder);
        m_hPanel = m_hHolder = nullptr;
        SheetFixture::TearDown();
        DeleteFileW(StorePath().c_str());
        DeleteFileW(SharedPath().c_str());
    }

    // References into the fixture's context, so writing through them changes what the driver sees.
    WatermarkRecord& Record() { return m_pContext->jobSettings.priv.renderBlock.watermark; }
    // The dialog and panel work state, which holds the loaded picture, the index and the drag
    // state.
    WatermarkWorkState& Work() { return m_pContext->dialogs.watermark; }

    // A store of three definitions (the second a bitmap) with this printer
    // current on iCurrent, plus extra lines.
    void WriteStore(int iCurrent, const std::string& extra = "")
    {
        // Titles DRAFT, Logo and COPY take indices 0..2, so for example WriteStore(1) makes Logo
        // current. Logo has no Strings and an empty File until a test sets one.
        std::string text = "[:qvwatermark:]\r\n0=DRAFT\r\n1=Logo\r\n2=COPY\r\n";
        // The printer's section carries "Current"; extra text is appended after all sections.
        text += "[" + Narrow(m_section) + "]\r\nCurrent=" + std::to_string(iCurrent) + "\r\n";
        // DRAFT's values are what the load test reads back: Size 60 as the height, Style 3 as bold
        // italic, Angle 45 as escapement 450, Color 40 as darkness, and offsets 10 and -20.
        text += "[DRAFT]\r\nStrings=Draft\r\nFont=Arial\r\nSize=60\r\nStyle=3\r\nColor=40\r\nAngle=45\r\n"
                "AutoCenter=0\r\nx=10\r\ny=-20\r\nScale=100\r\nFile=\r\n";
        text += "[COPY]\r\nStrings=Copy\r\nFont=Arial\r\nSize=48\r\nStyle=0\r\nColor=20\r\nAngle=0\r\n"
                "AutoCenter=1\r\nx=0\r\ny=0\r\nScale=100\r\nFile=\r\n";
        text += "[Logo]\r\nStrings=\r\nFont=Arial\r\nSize=24\r\nStyle=0\r\nColor=0\r\nAngle=0\r\n"
                "AutoCenter=0\r\nx=0\r\ny=0\r\nScale=150\r\nFile=\r\n";
        WriteText(StorePath(), text + extra);
    }

    // The stand-in Advanced page with the Watermark panel initialised.
    void OpenPanel()
    {
        // A hidden popup that owns the page, so the page has a root window of its own and boxes it
        // opens have an owner.
        m_hHolder = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        m_hPanel = CreateDialogParamW(g_hResModule, MAKEINTRESOURCEW(IDD_PAGE_ADVANCED), m_hHolder, StandInPageProc,
                                      reinterpret_cast<LPARAM>(m_pContext));
        ASSERT_NE(nullptr, m_hPanel);
        // The page shows the Watermark panel: its pictures are drawn.
        AdvancedPageState& adv = m_pContext->pages.advanced;
        adv.hPage = m_hPanel;
        adv.awPanelKinds[0] = PANEL_WATERMARK;
        adv.wPanelCount = 1;
        adv.wCurrentPanel = 0;
        g_watermarkPanel.pfnInit(m_hPanel, m_pContext);
    }
    std::vector<std::wstring> PanelTitles()
    {
        std::vector<std::wstring> titles;
        // Reads the list's titles in their shown order.
        const int c = int(SendDlgItemMessageW(m_hPanel, IDC_WMP_LIST, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < c; ++i) {
            wchar_t sz[256] = L"";
            SendDlgItemMessageW(m_hPanel, IDC_WMP_LIST, LB_GETTEXT, i, reinterpret_cast<LPARAM>(sz));
            titles.push_back(sz);
        }
        return titles;
    }

    // Runs the command on this thread (it may open the dialog or a box)
    // while the script plays the user.
    void WithUser(const std::function<void()>& command, const std::function<void()>& user)
    {
        // The script thread starts first, because the command may enter a modal loop and return
        // only once the script has answered.
        UserScript script = {user};
        HANDLE hThread = CreateThread(nullptr, 0, RunUser, &script, 0, nullptr);
        ASSERT_NE(nullptr, hThread);
        command();
        // Whatever the script left open must not keep this thread waiting.
        while (MsgWaitForMultipleObjects(1, &hThread, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
        CloseHandle(hThread);
    }
    // The panel's command, run as the page runs it.
    void PanelCommand(int id, UINT uNotify = BN_CLICKED)
    {
        // Calls the table's handler directly with the control's handle, as StandInPageProc does
        // for WM_COMMAND; a button click is the default notification.
        g_watermarkPanel.pfnCommand(m_hPanel, m_pContext, id, uNotify, GetDlgItem(m_hPanel, id));
    }

    std::wstring m_section;
    HWND m_hHolder = nullptr;
    HWND m_hPanel = nullptr;
};

}  // namespace

// ---------------------------------------------------------------------------
// Reading definitions

TEST_F(WatermarkStoreTest, LoadTakesTheCurrentDefinitionOrFallsBack)
{
    struct Case {
        const char* pszWhat;
        // Describes one case: -1 means the printer's section has no "Current" key.
        int iCurrent;          // -1: no "Current" key
        bool bStore;
        BOOL bLoaded;
        const char* pszText;
        const wchar_t* pszCurrentAfter;
    } const aCases[] = {
        {"empty store: the job keeps its own text", -1, false, FALSE, "stale", L"0"},
        {"current definition", 2, true, TRUE, "Copy", L"2"},
        {"no Current key: the first", -1, true, TRUE, "Draft", L"0"},
        {"Current past the list: the first", 7, true, TRUE, "Draft", L"0"},
    };
    for (const Case& c : aCases) {
        DeleteFileW(StorePath().c_str());
        // Without a "Current" key the store is still written with 0, and that key is then deleted
        // below; a null value deletes one key.
        if (c.bStore)
            WriteStore(c.iCurrent < 0 ? 0 : c.iCurrent);
        if (c.iCurrent < 0)
            WritePrivateProfileStringW(m_section.c_str(), WM_KEY_CURRENT, nullptr, StorePath().c_str());
        // The marker shows whether the load replaced the record's text.
        std::strcpy(Record().szWatermarkText, "stale");
        EXPECT_EQ(c.bLoaded, LoadWatermarkDefinition(nullptr, m_pContext, FALSE)) << c.pszWhat;
        EXPECT_STREQ(c.pszText, Record().szWatermarkText) << c.pszWhat;
        // "Current" reads 0 afterwards in every case that has no valid index, the empty store
        // included.
        EXPECT_EQ(c.pszCurrentAfter, Ini(StorePath(), m_section, WM_KEY_CURRENT)) << c.pszWhat;
    }
    // The first definition's values, read as stored.
    const LogFontRec& font = Record().watermarkFont;
    EXPECT_EQ(60, font.lfHeight);
    EXPECT_EQ(1, font.lfItalic);
    EXPECT_EQ(700, font.lfWeight);
    EXPECT_EQ(450, font.lfEscapement);
    EXPECT_EQ(1, font.lfCharSet);
    EXPECT_EQ(40u, Record().lWatermarkDarkness);
    EXPECT_EQ(10, Record().lWatermarkX);
    EXPECT_EQ(-20, Record().lWatermarkY);
}

TEST_F(WatermarkStoreTest, DamagedValuesReadAsDefaults)
{
    std::string longText(300, 'W');
    // Every value is out of range: 300 characters of text, an empty font, size 500, style 9, color
    // 150, a huge negative angle, offsets 300 and -101, scale 5, and a Current that is no number.
    WriteText(StorePath(), "[:qvwatermark:]\r\n0=Broken\r\n[" + Narrow(m_section) +
                               "]\r\nCurrent=zero\r\n[Broken]\r\nStrings=" + longText +
                               "\r\nFont=\r\nSize=500\r\nStyle=9\r\nColor=150\r\nAngle=-99999999999\r\n"
                               "x=300\r\ny=-101\r\nScale=5\r\nAutoCenter=x\r\n");
    ASSERT_TRUE(LoadWatermarkDefinition(nullptr, m_pContext, FALSE));
    // Only the first 31 characters are kept from the 300 stored.
    EXPECT_EQ(std::string(31, 'W'), Record().szWatermarkText) << "31 bytes of text";
    const LogFontRec& font = Record().watermarkFont;
    // Each value takes the repair the rules test lists: size 72, style 0 (not italic, weight 400),
    // darkness 0, offsets 0 and scale 100.
    EXPECT_EQ(72, font.lfHeight);
    EXPECT_EQ(0, font.lfItalic);
    EXPECT_EQ(400, font.lfWeight);
    EXPECT_EQ(0u, Record().lWatermarkDarkness);
    // Only the range is checked for the repaired angle: any value must end in [0, 3600) tenths.
    EXPECT_TRUE(font.lfEscapement >= 0 && font.lfEscapement < 3600) << font.lfEscapement;
    EXPECT_EQ(0, Record().lWatermarkX);
    EXPECT_EQ(0, Record().lWatermarkY);
    EXPECT_EQ(100, Record().wWatermarkScale);
    // No File key means the definition is a text, not a bitmap.
    EXPECT_FALSE(Work().bWatermarkBitmap);
    EXPECT_NE(0, font.lfFaceName[0]) << "a face even without one stored";
    EXPECT_EQ(L"0", Ini(StorePath(), m_section, WM_KEY_CURRENT)) << "an index that is no number is repaired";
}

TEST_F(WatermarkStoreTest, RefreshForJobCarriesTheStoreAndCopiesTheBitmap)
{
    const std::wstring bitmap = TempFolder() + L"wmlogo.bmp";
    // 4 by 2 pixels at 24 bits: each row is 12 bytes, already a multiple of 4, so the pixels take
    // 24 bytes.
    WriteBytes(bitmap, MakeBmp(4, 2, 24, 0, 0, std::vector<BYTE>(2 * 12, 0x80)));
    // Someone else's store names a file outside the temporary folder as
    // the copy: it is never overwritten, a copy of the driver's is made.
    const std::wstring victim = TempFolder() + L"..\\wmvictim.txt";
    WriteText(victim, "keep me");
    WriteStore(1);
    WritePrivateProfileStringW(L"Logo", L"File", bitmap.c_str(), StorePath().c_str());
    WritePrivateProfileStringW(L"Logo", L"TmpFile", victim.c_str(), StorePath().c_str());

    // The refresh loads Logo (Current=1) into the record, then frees the picture and path it
    // loaded for the job.
    RefreshWatermarkForJob(m_pContext);
    EXPECT_EQ(150, Record().wWatermarkScale);
    EXPECT_EQ(nullptr, Work().hWatermarkDib);
    EXPECT_EQ(nullptr, Work().hWatermarkPath) << "the work state is released";
    // The store's "TmpFile" now names a fresh copy made by the driver instead of the file named
    // before.
    const std::wstring copy = Ini(StorePath(), L"Logo", L"TmpFile");
    EXPECT_NE(victim, copy);
    EXPECT_TRUE(IsWatermarkTempCopy(copy.c_str())) << Narrow(copy);
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    ASSERT_TRUE(GetFileAttributesExW(copy.c_str(), GetFileExInfoStandard, &data));
    // The copy has the same size as the source bitmap.
    EXPECT_EQ(MakeBmp(4, 2, 24, 0, 0, std::vector<BYTE>(24, 0x80)).size(), data.nFileSizeLow);
    HANDLE h = CreateFileW(victim.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    char sz[16] = {};
    DWORD cb = 0;
    // The buffer was zeroed and at most 15 bytes are read, so it stays a terminated string.
    ReadFile(h, sz, 15, &cb, nullptr);
    CloseHandle(h);
    EXPECT_STREQ("keep me", sz);

    // Without the watermark switched on the job keeps its own record.
    Record().lWatermarkFlags = 0;
    std::strcpy(Record().szWatermarkText, "own");
    RefreshWatermarkForJob(m_pContext);
    EXPECT_STREQ("own", Record().szWatermarkText);
    DeleteFileW(copy.c_str());
    DeleteFileW(victim.c_str());
    DeleteFileW(bitmap.c_str());
}

TEST_F(WatermarkStoreTest, RefreshForJobRecordsACopyOnlyOnceItHoldsTheBitmap)
{
    // The bitmap cannot be copied yet: no copy is recorded (an empty one
    // would look present and never be made again).
    const std::wstring bitmap = TempFolder() + L"wmlater.bmp";
    // The bitmap is made sure not to exist, so the first refresh cannot copy it.
    DeleteFileW(bitmap.c_str());
    WriteStore(1);
    WritePrivateProfileStringW(L"Logo", L"File", bitmap.c_str(), StorePath().c_str());
    RefreshWatermarkForJob(m_pContext);
    // No "TmpFile" is written while no copy could be made.
    EXPECT_EQ(L"", Ini(StorePath(), L"Logo", L"TmpFile"));

    // Once it can, the next job records a copy that holds it.
    const std::vector<BYTE> bytes = MakeBmp(4, 2, 24, 0, 0, std::vector<BYTE>(24, 0x80));
    WriteBytes(bitmap, bytes);
    RefreshWatermarkForJob(m_pContext);
    const std::wstring copy = Ini(StorePath(), L"Logo", L"TmpFile");
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    ASSERT_TRUE(GetFileAttributesExW(copy.c_str(), GetFileExInfoStandard, &data)) << Narrow(copy);
    EXPECT_EQ(bytes.size(), data.nFileSizeLow);

    // A copy left empty by an earlier failure is made again.
    WriteText(copy, "");
    RefreshWatermarkForJob(m_pContext);
    ASSERT_TRUE(GetFileAttributesExW(copy.c_str(), GetFileExInfoStandard, &data));
    EXPECT_EQ(bytes.size(), data.nFileSizeLow);
    DeleteFileW(copy.c_str());
    DeleteFileW(bitmap.c_str());
}

TEST_F(WatermarkStoreTest, MergeAndStaleCurrent)
{
    // The shared store has "copy" in lower case, matching the per-user COPY, and "Secret", which
    // the per-user store lacks.
    WriteText(SharedPath(), "[:qvwatermark:]\r\n0=copy\r\n1=Secret\r\n[copy]\r\nStrings=Shared copy\r\n"
                            "[Secret]\r\nStrings=Top secret\r\nSize=90\r\n");
    WriteStore(0);
    // Merge result: "copy" keeps COPY's index 2 and its letter case but takes the shared values,
    // and "Secret" is appended at 3. The profile functions ignore case in section names, so [copy]
    // and [COPY] are one section.
    MergeSharedWatermarks(StorePath().c_str());
    // A known title (any letter case) keeps its place; a new one is appended.
    EXPECT_EQ(L"COPY", Ini(StorePath(), WM_LIST_SECTION, L"2"));
    EXPECT_EQ(L"Secret", Ini(StorePath(), WM_LIST_SECTION, L"3"));
    EXPECT_EQ(L"", Ini(StorePath(), WM_LIST_SECTION, L"4"));
    EXPECT_EQ(L"Shared copy", Ini(StorePath(), L"COPY", L"Strings"));
    EXPECT_EQ(L"90", Ini(StorePath(), L"Secret", L"Size"));

    // The printer events forget "Current" only when nothing is stored.
    ClearStaleWatermark(m_section.c_str());
    EXPECT_EQ(L"0", Ini(StorePath(), m_section, WM_KEY_CURRENT));
    // Deleting the list section leaves no titles, so the next call removes "Current".
    WritePrivateProfileStringW(WM_LIST_SECTION, nullptr, nullptr, StorePath().c_str());
    ClearStaleWatermark(m_section.c_str());
    EXPECT_EQ(L"", Ini(StorePath(), m_section, WM_KEY_CURRENT));
}

// ---------------------------------------------------------------------------
// Deleting definitions

TEST_F(WatermarkStoreTest, DeleteRenumbersAndTheLastLeavesNothing)
{
    WriteStore(1);
    OpenPanel();
    ASSERT_EQ((std::vector<std::wstring>{L"DRAFT", L"Logo", L"COPY"}), PanelTitles());
    // WriteStore(1) makes Logo current, so the panel opens with it selected.
    EXPECT_EQ(1, int(SendDlgItemMessageW(m_hPanel, IDC_WMP_LIST, LB_GETCURSEL, 0, 0)));
    std::wstring question;
    WithUser([&] { PanelCommand(IDC_WMP_DELETE); },
             [&] {
                 HWND hBox = SheetWaitForBox(L"Delete Watermark", kWaitMs);
                 question = SheetBoxText(hBox);
                 SheetAnswerBox(hBox, IDYES, kWaitMs);
             });
    // The box names the selected title. After "Yes" the later titles move up one number, Logo's
    // section goes, and the printer falls back to index 0 with DRAFT loaded.
    EXPECT_EQ(L"Delete Logo ?", question);
    EXPECT_EQ((std::vector<std::wstring>{L"DRAFT", L"COPY"}), PanelTitles());
    EXPECT_EQ(L"DRAFT", Ini(StorePath(), WM_LIST_SECTION, L"0"));
    EXPECT_EQ(L"COPY", Ini(StorePath(), WM_LIST_SECTION, L"1"));
    EXPECT_EQ(L"", Ini(StorePath(), WM_LIST_SECTION, L"2"));
    EXPECT_EQ(L"", Ini(StorePath(), L"Logo", L"Scale")) << "its section goes";
    EXPECT_EQ(L"0", Ini(StorePath(), m_section, WM_KEY_CURRENT));
    EXPECT_STREQ("Draft", Record().szWatermarkText) << "the first definition is loaded";

    // "No" keeps everything.
    WithUser([&] { PanelCommand(IDC_WMP_DELETE); },
             [&] { SheetAnswerBox(SheetWaitForBox(L"Delete Watermark", kWaitMs), IDNO, kWaitMs); });
    EXPECT_EQ(2u, PanelTitles().size());

    // The two definitions left are deleted one by one, each confirmed with "Yes".
    for (int i = 0; i < 2; ++i)
        WithUser([&] { PanelCommand(IDC_WMP_DELETE); },
                 [&] { SheetAnswerBox(SheetWaitForBox(L"Delete Watermark", kWaitMs), IDYES, kWaitMs); });
    EXPECT_TRUE(PanelTitles().empty());
    EXPECT_EQ(L"", Ini(StorePath(), WM_LIST_SECTION, L"0"));
    EXPECT_EQ(L"0", Ini(StorePath(), m_section, WM_KEY_CURRENT));
    // With nothing stored the record's text is empty, and only "New" stays enabled.
    EXPECT_STREQ("", Record().szWatermarkText);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(m_hPanel, IDC_WMP_EDIT)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(m_hPanel, IDC_WMP_DELETE)));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(m_hPanel, IDC_WMP_NEW)));
}

TEST_F(WatermarkStoreTest, ShiftDeleteRemovesTheStoreButNotTheSharedOne)
{
    WriteStore(0);
    WriteText(SharedPath(), "[:qvwatermark:]\r\n0=Shared\r\n[Shared]\r\nStrings=Shared\r\n");
    OpenPanel();
    BYTE abKeys[256];
    GetKeyboardState(abKeys);
    // The shift state is set for this thread's keyboard, and the command runs on this thread, so
    // the handler sees Shift held and offers to delete all.
    abKeys[VK_SHIFT] = 0x80;
    SetKeyboardState(abKeys);
    std::wstring question;
    WithUser([&] { PanelCommand(IDC_WMP_DELETE); },
             [&] {
                 HWND hBox = SheetWaitForBox(L"Delete Watermark", kWaitMs);
                 question = SheetBoxText(hBox);
                 SheetAnswerBox(hBox, IDYES, kWaitMs);
             });
    // Shift is released so later code on this thread does not see it held.
    abKeys[VK_SHIFT] = 0;
    SetKeyboardState(abKeys);
    EXPECT_EQ(L"Delete All ?", question);
    // Delete All removes the per-user store file but leaves the shared store in place.
    EXPECT_FALSE(Exists(StorePath()));
    EXPECT_TRUE(Exists(SharedPath()));
    EXPECT_TRUE(PanelTitles().empty());
    EXPECT_EQ(1, int(SendDlgItemMessageW(m_hPanel, IDC_WMP_TITLE, CB_GETCOUNT, 0, 0)))
        << "the custom-page titles keep only \"None\"";
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(m_hPanel, IDC_WMP_EDIT)));
}

TEST_F(WatermarkStoreTest, DeletingKeepsFilesTheDriverDidNotMake)
{
    const std::wstring temp = TempFolder();
    struct Case {
        const char* pszWhat;
        std::wstring file;     // the file the definition's "TmpFile" names
        // "escaping with .." stores a path through a subfolder and two ".." steps that leads to
        // the same file as the previous case.
        std::wstring written;  // as written in the store (null: the file's path)
        bool bDeleted;
    } const aCases[] = {
        {"the driver's copy", temp + L"qvA1.tmp", L"", true},
        {"outside the temporary folder", temp + L"..\\qvA2.tmp", L"", false},
        {"escaping with ..", temp + L"..\\qvA3.tmp", temp + L"sub\\..\\..\\qvA3.tmp", false},
        {"not the driver's name", temp + L"report.doc", L"", false},
        {"below the temporary folder", temp + L"qvsub\\qvA4.tmp", L"", false},
    };
    // The subfolder exists so the last case's file can be written inside it.
    CreateDirectoryW((temp + L"qvsub").c_str(), nullptr);
    for (const Case& c : aCases) {
        // Each file is written first, so whether it still exists afterwards shows whether the
        // delete removed it.
        WriteText(c.file, "someone's file");
        // WriteStore(0) makes DRAFT current and selected, so the delete takes DRAFT together with
        // its "TmpFile".
        WriteStore(0);
        WritePrivateProfileStringW(L"DRAFT", L"TmpFile", (c.written.empty() ? c.file : c.written).c_str(),
                                   StorePath().c_str());
        OpenPanel();
        WithUser([&] { PanelCommand(IDC_WMP_DELETE); },
                 [&] { SheetAnswerBox(SheetWaitForBox(L"Delete Watermark", kWaitMs), IDYES, kWaitMs); });
        // Only the case that is the driver's own copy, directly in the temporary folder with its
        // name, is removed.
        EXPECT_EQ(c.bDeleted, !Exists(c.file)) << c.pszWhat;
        EXPECT_EQ(L"", Ini(StorePath(), L"DRAFT", L"TmpFile")) << c.pszWhat << ": the value goes with its section";
        DeleteFileW(c.file.c_str());
        // Each round tears the panel down, so the next OpenPanel starts fresh and TearDown does
        // not destroy it twice.
        g_watermarkPanel.pfnDestroy(m_hPanel, m_pContext);
        DestroyWindow(m_hHolder);
        m_hPanel = m_hHolder = nullptr;
    }
    RemoveDirectoryW((temp + L"qvsub").c_str());
}

// ---------------------------------------------------------------------------
// The dialog

TEST_F(WatermarkStoreTest, NewDefinitionThroughTheDialog)
{
    WriteStore(0);
    OpenPanel();
    std::wstring sizeShown;
    LONG lHeightWhileOpen = 0, lEscapementWhileOpen = 0;
    WithUser([&] { PanelCommand(IDC_WMP_NEW); },
             [&] {
                 HWND hDlg = SheetWaitForBox(L"Watermark Setting", kWaitMs);
                 // An ASSERT inside the lambda returns from the lambda only.
                 ASSERT_NE(nullptr, hDlg);
                 // OK without a title: the message, the dialog stays.
                 PostClick(hDlg, IDOK);
                 HWND hError = SheetWaitForBox(L"Error", kWaitMs);
                 EXPECT_NE(nullptr, hError);
                 EXPECT_EQ(L"Please enter the correct Watermark title.", SheetBoxText(hError));
                 SheetAnswerBox(hError, IDOK, kWaitMs);
                 EXPECT_TRUE(IsWindow(hDlg));

                 SetText(hDlg, IDC_WMD_TITLE, L"Internal");
                 SheetTypeText(GetDlgItem(hDlg, IDC_WMD_TEXT), L"Internal use");
                 // Typing 500 into the size leaves the edit showing 500, but the record holds 255
                 // while the dialog is open, and 255 is stored. Typing -90 as the angle gives
                 // escapement 2700 and a stored angle of 270.
                 SheetTypeText(GetDlgItem(hDlg, IDC_WMD_SIZE), L"500");
                 SheetTypeText(GetDlgItem(hDlg, IDC_WMD_ANGLE), L"-90");
                 SheetTypeText(GetDlgItem(hDlg, IDC_WMD_DARKNESS), L"35");
                 sizeShown = Text(hDlg, IDC_WMD_SIZE);
                 // Read while the dialog is still open: the dialog writes typed values into the
                 // record as they are entered.
                 lHeightWhileOpen = Record().watermarkFont.lfHeight;
                 lEscapementWhileOpen = Record().watermarkFont.lfEscapement;
                 SheetClickButton(GetDlgItem(hDlg, IDOK));
                 SheetWaitGone(hDlg, kWaitMs);
             });
    EXPECT_EQ(L"500", sizeShown) << "the edit keeps what was typed";
    EXPECT_EQ(255, lHeightWhileOpen);
    EXPECT_EQ(2700, lEscapementWhileOpen);
    // The new title takes the first free number, 3, and becomes the printer's current one, so the
    // list shows four titles with index 3 selected.
    EXPECT_EQ(L"Internal", Ini(StorePath(), WM_LIST_SECTION, L"3"));
    EXPECT_EQ(L"3", Ini(StorePath(), m_section, WM_KEY_CURRENT));
    EXPECT_EQ(L"Internal use", Ini(StorePath(), L"Internal", L"Strings"));
    EXPECT_EQ(L"255", Ini(StorePath(), L"Internal", L"Size"));
    EXPECT_EQ(L"270", Ini(StorePath(), L"Internal", L"Angle"));
    EXPECT_EQ(L"35", Ini(StorePath(), L"Internal", L"Color"));
    EXPECT_EQ(L"", Ini(StorePath(), L"Internal", L"File"));
    EXPECT_EQ(4u, PanelTitles().size());
    EXPECT_EQ(3, int(SendDlgItemMessageW(m_hPanel, IDC_WMP_LIST, LB_GETCURSEL, 0, 0)));
    EXPECT_STREQ("Internal use", Record().szWatermarkText);
}

TEST_F(WatermarkStoreTest, NewTitleThatExistsOverwritesInPlace)
{
    WriteStore(0);
    OpenPanel();
    WithUser([&] { PanelCommand(IDC_WMP_NEW); },
             [&] {
                 HWND hDlg = SheetWaitForBox(L"Watermark Setting", kWaitMs);
                 ASSERT_NE(nullptr, hDlg);
                 // "copy" matches COPY regardless of case, so the definition is overwritten at
                 // index 2 under its stored spelling and no fourth title is added.
                 SetText(hDlg, IDC_WMD_TITLE, L"copy");
                 SheetTypeText(GetDlgItem(hDlg, IDC_WMD_TEXT), L"New copy");
                 SheetClickButton(GetDlgItem(hDlg, IDOK));
                 SheetWaitGone(hDlg, kWaitMs);
             });
    EXPECT_EQ(L"COPY", Ini(StorePath(), WM_LIST_SECTION, L"2")) << "place and letter case kept";
    EXPECT_EQ(L"", Ini(StorePath(), WM_LIST_SECTION, L"3"));
    EXPECT_EQ(L"New copy", Ini(StorePath(), L"COPY", L"Strings"));
    EXPECT_EQ(L"2", Ini(StorePath(), m_section, WM_KEY_CURRENT));
    EXPECT_EQ(3u, PanelTitles().size());
}

TEST_F(WatermarkStoreTest, CancelPutsTheRecordBack)
{
    WriteStore(0);
    OpenPanel();
    // A snapshot of the whole record before the edit.
    const WatermarkRecord before = Record();
    WithUser([&] { PanelCommand(IDC_WMP_EDIT); },
             [&] {
                 HWND hDlg = SheetWaitForBox(L"Watermark Setting", kWaitMs);
                 ASSERT_NE(nullptr, hDlg);
                 EXPECT_EQ(L"DRAFT", Text(hDlg, IDC_WMD_TITLE));
                 EXPECT_EQ(L"Draft", Text(hDlg, IDC_WMD_TEXT));
                 SheetTypeText(GetDlgItem(hDlg, IDC_WMD_TEXT), L"Changed");
                 SheetTypeText(GetDlgItem(hDlg, IDC_WMD_X), L"-50");
                 // Posted, because Cancel after changes opens the "Save Watermark" box; answering
                 // No must restore every byte of the record.
                 PostClick(hDlg, IDCANCEL);
                 HWND hAsk = SheetWaitForBox(L"Save Watermark", kWaitMs);
                 EXPECT_NE(nullptr, hAsk);
                 SheetAnswerBox(hAsk, IDNO, kWaitMs);
                 SheetWaitGone(hDlg, kWaitMs);
             });
    EXPECT_EQ(0, std::memcmp(&before, &Record(), sizeof(WatermarkRecord)));
    EXPECT_EQ(L"Draft", Ini(StorePath(), L"DRAFT", L"Strings")) << "Cancel writes nothing";
    EXPECT_EQ(L"0", Ini(StorePath(), m_section, WM_KEY_CURRENT));
}

TEST_F(WatermarkStoreTest, BitmapDefinitionRoundTrip)
{
    const std::wstring bitmap = TempFolder() + L"wmstamp.bmp";
    // 8 by 4 pixels at 24 bits: each row is 24 bytes, so the pixels take 96 bytes.
    WriteBytes(bitmap, MakeBmp(8, 4, 24, 0, 0, std::vector<BYTE>(4 * 24, 0x20)));
    WriteStore(0);
    WriteText(SharedPath(), "[:qvwatermark:]\r\n0=Alpha\r\n[Alpha]\r\nStrings=A\r\n");
    m_pContext->sheet.bUserDefault = TRUE;  // printer defaults: the shared store follows
    OpenPanel();
    WithUser([&] { PanelCommand(IDC_WMP_NEW); },
             [&] {
                 HWND hDlg = SheetWaitForBox(L"Watermark Setting", kWaitMs);
                 ASSERT_NE(nullptr, hDlg);
                 SetText(hDlg, IDC_WMD_TITLE, L"Stamp");
                 SheetClickButton(GetDlgItem(hDlg, IDC_WMD_BITMAP_STYLE));
                 // Choosing the bitmap style enables the file field and disables the text.
                 EXPECT_TRUE(IsWindowEnabled(GetDlgItem(hDlg, IDC_WMD_FILE)));
                 EXPECT_FALSE(IsWindowEnabled(GetDlgItem(hDlg, IDC_WMD_TEXT)));
                 // A file that is no bitmap: the loader's message, the dialog stays.
                 SetText(hDlg, IDC_WMD_FILE, StorePath().c_str());
                 PostClick(hDlg, IDOK);
                 HWND hFailure = SheetWaitForBox(L"Cannot load Bitmap file", kWaitMs);
                 EXPECT_NE(nullptr, hFailure);
                 EXPECT_EQ(hDlg, GetWindow(hFailure, GW_OWNER)) << "above the dialog, not behind it";
                 SheetAnswerBox(hFailure, IDOK, kWaitMs);
                 EXPECT_TRUE(IsWindow(hDlg));
                 SetText(hDlg, IDC_WMD_FILE, bitmap.c_str());
                 SheetTypeText(GetDlgItem(hDlg, IDC_WMD_SCALING), L"200");
                 SheetClickButton(GetDlgItem(hDlg, IDOK));
                 SheetWaitGone(hDlg, kWaitMs);
             });
    EXPECT_EQ(bitmap, Ini(StorePath(), L"Stamp", L"File"));
    EXPECT_EQ(L"", Ini(StorePath(), L"Stamp", L"Strings"));
    EXPECT_EQ(L"200", Ini(StorePath(), L"Stamp", L"Scale"));
    const std::wstring copy = Ini(StorePath(), L"Stamp", L"TmpFile");
    EXPECT_TRUE(IsWatermarkTempCopy(copy.c_str())) << Narrow(copy);
    EXPECT_TRUE(Exists(copy));
    // Printer defaults: the shared store got it at its first free number.
    EXPECT_EQ(L"Stamp", Ini(SharedPath(), WM_LIST_SECTION, L"1"));
    EXPECT_EQ(bitmap, Ini(SharedPath(), L"Stamp", L"File"));

    // Read again as the panel does when it opens: the bitmap is loaded.
    g_watermarkPanel.pfnDestroy(m_hPanel, m_pContext);
    g_watermarkPanel.pfnInit(m_hPanel, m_pContext);
    EXPECT_TRUE(Work().bWatermarkBitmap);
    EXPECT_NE(nullptr, Work().hWatermarkDib);
    EXPECT_EQ(200, Record().wWatermarkScale);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(m_hPanel, IDC_WMP_OUTLINE))) << "no outline for a picture";

    // Deleting it in printer-defaults mode takes it out of the shared list
    // too; the later entries move up.
    WritePrivateProfileStringW(WM_LIST_SECTION, L"2", L"Beta", SharedPath().c_str());
    WithUser([&] { PanelCommand(IDC_WMP_DELETE); },
             [&] { SheetAnswerBox(SheetWaitForBox(L"Delete Watermark", kWaitMs), IDYES, kWaitMs); });
    EXPECT_EQ(L"Alpha", Ini(SharedPath(), WM_LIST_SECTION, L"0"));
    EXPECT_EQ(L"Beta", Ini(SharedPath(), WM_LIST_SECTION, L"1"));
    EXPECT_EQ(L"", Ini(SharedPath(), WM_LIST_SECTION, L"2"));
    EXPECT_EQ(L"", Ini(SharedPath(), L"Stamp", L"File"));
    EXPECT_FALSE(Exists(copy)) << "the driver's own copy goes with it";
    DeleteFileW(bitmap.c_str());
}

// ---------------------------------------------------------------------------
// The Watermark panel

TEST_F(WatermarkStoreTest, PanelRulesFollowPermissionProcessorAndSwitch)
{
    WriteStore(1);
    OpenPanel();
    struct Case {
        // Inputs are permission, the print processor and the switch; outputs are the enabled
        // states expected for the controls.
        BOOL bPermission, bOwnProcessor, bOn;
        BOOL bUse, bList, bNew, bOutline;
    } const aCases[] = {
        {TRUE, TRUE, TRUE, TRUE, TRUE, TRUE, TRUE},
        {TRUE, TRUE, FALSE, TRUE, FALSE, FALSE, FALSE},
        {TRUE, FALSE, TRUE, FALSE, FALSE, FALSE, FALSE},  // without the family's print processor
        {FALSE, TRUE, TRUE, FALSE, FALSE, FALSE, FALSE},
    };
    for (const Case& c : aCases) {
        m_pContext->bPermission = c.bPermission;
        m_pContext->bOwnPrintProcessor = c.bOwnProcessor;
        Record().lWatermarkFlags = c.bOn ? WM_ON : 0;
        // The rules handler recomputes enabled states from the context and record alone.
        g_watermarkPanel.pfnRules(m_hPanel, m_pContext);
        const int iCase = int(&c - aCases);
        EXPECT_EQ(c.bUse, IsWindowEnabled(GetDlgItem(m_hPanel, IDC_WMP_USE))) << iCase;
        EXPECT_EQ(c.bList, IsWindowEnabled(GetDlgItem(m_hPanel, IDC_WMP_LIST))) << iCase;
        EXPECT_EQ(c.bList, IsWindowEnabled(GetDlgItem(m_hPanel, IDC_WMP_EDIT))) << iCase;
        EXPECT_EQ(c.bNew, IsWindowEnabled(GetDlgItem(m_hPanel, IDC_WMP_NEW))) << iCase;
        EXPECT_EQ(c.bNew, IsWindowEnabled(GetDlgItem(m_hPanel, IDC_WMP_PAGES))) << iCase;
        EXPECT_EQ(c.bOutline, IsWindowEnabled(GetDlgItem(m_hPanel, IDC_WMP_OUTLINE))) << iCase;
        // The preview and the custom assignment button stay disabled in every case here, because
        // the pages choice is not custom.
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(m_hPanel, IDC_WMP_PREVIEW))) << iCase;
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(m_hPanel, IDC_WMP_ASSIGN_ADD))) << iCase << ": not custom";
    }

    // "Use Watermark" toggles the record's switch; the second copy needs
    // collated copies.
    m_pContext->bPermission = m_pContext->bOwnPrintProcessor = TRUE;
    Record().lWatermarkFlags = 0;
    // "Use Watermark" flips the record's switch and the check box follows it.
    PanelCommand(IDC_WMP_USE);
    EXPECT_EQ(WM_ON, Record().lWatermarkFlags);
    EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(m_hPanel, IDC_WMP_USE));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(m_hPanel, IDC_WMP_SECOND_COPY))) << "one copy";
    // Three collated copies are what enable the second-copy choice; with one copy it stays
    // disabled.
    m_pContext->jobSettings.dm.dmCopies = 3;
    m_pContext->jobSettings.priv.bCollateField = 1;
    m_pContext->jobSettings.dm.dmCollate = 1;
    g_watermarkPanel.pfnRules(m_hPanel, m_pContext);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(m_hPanel, IDC_WMP_SECOND_COPY)));

    // Background and outline switches.
    CheckDlgButton(m_hPanel, IDC_WMP_BACKGROUND, BST_UNCHECKED);
    PanelCommand(IDC_WMP_BACKGROUND);
    EXPECT_EQ(WM_ROP_FOREGROUND, Record().lWatermarkRop);
    CheckDlgButton(m_hPanel, IDC_WMP_OUTLINE, BST_CHECKED);
    PanelCommand(IDC_WMP_OUTLINE);
    EXPECT_EQ(1, Record().bWatermarkOutline);

    // Default: everything off, background printing.
    g_watermarkPanel.pfnDefault(m_hPanel, m_pContext);
    EXPECT_EQ(0u, Record().lWatermarkFlags);
    EXPECT_EQ(0u, Record().lWatermarkPages);
    EXPECT_EQ(0, Record().bWatermarkOutline);
    EXPECT_EQ(WM_ROP_BACKGROUND, Record().lWatermarkRop);
    EXPECT_EQ(BST_UNCHECKED, IsDlgButtonChecked(m_hPanel, IDC_WMP_USE));
}

TEST_F(WatermarkStoreTest, PanelListChoiceBecomesTheCurrentDefinition)
{
    WriteStore(0);
    OpenPanel();
    EXPECT_STREQ("Draft", Record().szWatermarkText);
    // LB_SETCURSEL sends no notification, so the selection change is handed to the panel by hand.
    SendDlgItemMessageW(m_hPanel, IDC_WMP_LIST, LB_SETCURSEL, 2, 0);
    PanelCommand(IDC_WMP_LIST, LBN_SELCHANGE);
    EXPECT_EQ(L"2", Ini(StorePath(), m_section, WM_KEY_CURRENT));
    EXPECT_STREQ("Copy", Record().szWatermarkText);
    // COPY has AutoCenter=1, and the work state's index follows the selection.
    EXPECT_TRUE(Work().bWatermarkAutoCenter);
    EXPECT_EQ(2, Work().wWatermarkIndex);
    // The custom-page titles: every definition, then "None".
    EXPECT_EQ(4, int(SendDlgItemMessageW(m_hPanel, IDC_WMP_TITLE, CB_GETCOUNT, 0, 0)));
    EXPECT_EQ(L"None", [&] {
        wchar_t sz[64] = L"";
        SendDlgItemMessageW(m_hPanel, IDC_WMP_TITLE, CB_GETLBTEXT, 3, reinterpret_cast<LPARAM>(sz));
        return std::wstring(sz);
    }());
}

TEST_F(WatermarkStoreTest, PanelCustomPageAssignments)
{
    // A section with keys another program wrote: junk keys are skipped, a
    // value that is no title index shows "None".
    WriteStore(0, "[" + Narrow(m_section) + "]\r\n");
    WritePrivateProfileStringW(m_section.c_str(), L"7", L"xyz", StorePath().c_str());
    WritePrivateProfileStringW(m_section.c_str(), L"abc", L"1", StorePath().c_str());
    WritePrivateProfileStringW(m_section.c_str(), L"150", L"1", StorePath().c_str());
    OpenPanel();
    auto entries = [&] {
        std::vector<std::wstring> all;
        const int c = int(SendDlgItemMessageW(m_hPanel, IDC_WMP_ASSIGNMENTS, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < c; ++i) {
            wchar_t sz[256] = L"";
            SendDlgItemMessageW(m_hPanel, IDC_WMP_ASSIGNMENTS, LB_GETTEXT, i, reinterpret_cast<LPARAM>(sz));
            all.push_back(sz);
        }
        return all;
    };
    EXPECT_EQ((std::vector<std::wstring>{L"7\tNone"}), entries());

    // "Custom" opens the assignment controls and keeps the second-copy bit.
    Record().lWatermarkPages = WM_PAGES_FROM_SECOND_COPY;
    // Entry 3 of the pages list is Custom.
    SendDlgItemMessageW(m_hPanel, IDC_WMP_PAGES, CB_SETCURSEL, 3, 0);
    PanelCommand(IDC_WMP_PAGES, CBN_SELCHANGE);
    EXPECT_EQ(16u | WM_PAGES_FROM_SECOND_COPY, Record().lWatermarkPages);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(m_hPanel, IDC_WMP_ASSIGN_ADD)));

    struct Add {
        const wchar_t* pszPage;
        int iTitle;
    } const aAdds[] = {{L"12", 1}, {L"3", 0}, {L"Other pages", 3}, {L"Other pages", 2}};
    for (const Add& add : aAdds) {
        SetDlgItemTextW(m_hPanel, IDC_WMP_PAGE, add.pszPage);
        SendDlgItemMessageW(m_hPanel, IDC_WMP_TITLE, CB_SETCURSEL, add.iTitle, 0);
        PanelCommand(IDC_WMP_ASSIGN_ADD);
    }
    // Numbered pages are listed in numeric order before "Other pages", and the last added entry is
    // selected.
    EXPECT_EQ((std::vector<std::wstring>{L"3\tDRAFT", L"7\tNone", L"12\tLogo", L"Other pages\tCOPY"}), entries());
    EXPECT_EQ(3, int(SendDlgItemMessageW(m_hPanel, IDC_WMP_ASSIGNMENTS, LB_GETCURSEL, 0, 0))) << "the one added";
    // Each assignment is stored in the printer's section as page key and title index.
    EXPECT_EQ(L"0", Ini(StorePath(), m_section, L"3"));
    EXPECT_EQ(L"1", Ini(StorePath(), m_section, L"12"));
    EXPECT_EQ(L"2", Ini(StorePath(), m_section, WM_KEY_OTHER_PAGES));

    // Choosing an entry shows its page and title; Delete removes its key.
    SendDlgItemMessageW(m_hPanel, IDC_WMP_ASSIGNMENTS, LB_SETCURSEL, 2, 0);
    PanelCommand(IDC_WMP_ASSIGNMENTS, LBN_SELCHANGE);
    EXPECT_EQ(L"12", Text(m_hPanel, IDC_WMP_PAGE));
    EXPECT_EQ(1, int(SendDlgItemMessageW(m_hPanel, IDC_WMP_TITLE, CB_GETCURSEL, 0, 0)));
    PanelCommand(IDC_WMP_ASSIGN_DELETE);
    EXPECT_EQ(L"", Ini(StorePath(), m_section, L"12"));
    EXPECT_EQ(3u, entries().size());

    // Typing a page: not a number or 0 is cleared, above 99 becomes 99.
    struct Typed {
        const wchar_t* pszTyped;
        const wchar_t* pszShown;
    } const aTyped[] = {{L"abc", L""}, {L"0", L""}, {L"150", L"99"}, {L"42", L"42"}};
    // The page control is a combo box, so typing goes to its Edit child.
    HWND hEdit = FindWindowExW(GetDlgItem(m_hPanel, IDC_WMP_PAGE), nullptr, L"Edit", nullptr);
    ASSERT_NE(nullptr, hEdit);
    for (const Typed& t : aTyped) {
        std::wstring shown;
        // The command is empty: this thread only pumps, so the panel it owns handles the keys the
        // script types.
        WithUser([] {},
                 [&] {
                     SheetTypeText(hEdit, t.pszTyped);
                     shown = Text(m_hPanel, IDC_WMP_PAGE);
                 });
        EXPECT_EQ(t.pszShown, shown) << Narrow(t.pszTyped);
    }
}

// ---------------------------------------------------------------------------
// The dialog: dragging the watermark, switching a bitmap to a text

namespace {

// A point of the preview overlay in the dialog's client pixels.
LPARAM OverlayPoint(HWND hDlg, POINT ptOverlay)
{
    // Maps from the preview control's client coordinates to the dialog's, because the mouse
    // messages go to the dialog itself.
    MapWindowPoints(GetDlgItem(hDlg, IDC_WMD_PREVIEW), hDlg, &ptOverlay, 1);
    return MAKELPARAM(ptOverlay.x, ptOverlay.y);
}

void Mouse(HWND hDlg, UINT uMsg, LPARAM lPoint)
{
    DWORD_PTR dw = 0;
    // MK_LBUTTON marks the button as held on press and move; a release carries no button.
    SendMessageTimeoutW(hDlg, uMsg, uMsg == WM_LBUTTONUP ? 0 : MK_LBUTTON, lPoint, SMTO_NORMAL, kWaitMs, &dw);
}

// Lets the dialog paint what it invalidated.
void Painted(HWND hDlg)
{
    // Each timed WM_NULL returns only after the dialog's thread has handled it; three rounds with
    // pauses give queued painting a chance to run.
    DWORD_PTR dw = 0;
    for (int i = 0; i < 3; ++i) {
        Sleep(50);
        SendMessageTimeoutW(hDlg, WM_NULL, 0, 0, SMTO_NORMAL, kWaitMs, &dw);
    }
}

}  // namespace

TEST_F(WatermarkStoreTest, DraggingTheWatermark)
{
    WriteStore(0);
    OpenPanel();
    struct Seen {
        BOOL bDraggedOutside;
        BOOL bCentredAfterPress;
        LONG lX, lY;            // after the first move
        LONG lFrozenX, lFrozenY;  // after a move beyond the range
        std::wstring x, y;
        BOOL bDraggingAfterRelease;
    } seen = {};
    WithUser([&] { PanelCommand(IDC_WMP_EDIT); },
             [&] {
                 HWND hDlg = SheetWaitForBox(L"Watermark Setting", kWaitMs);
                 ASSERT_NE(nullptr, hDlg);
                 // Centring on: both offsets 0, then the press switches it off.
                 SheetClickButton(GetDlgItem(hDlg, IDC_WMD_CENTERED));
                 // Centring is clicked first so both offsets start at 0, and the dialog is painted
                 // so the watermark's drawn rectangle is current.
                 Painted(hDlg);
                 const RECT rc = Work().rcWatermark;
                 const POINT ptMiddle = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
                 // (1,1) lies beside the watermark, so this press must not start a drag.
                 Mouse(hDlg, WM_LBUTTONDOWN, OverlayPoint(hDlg, {1, 1}));
                 seen.bDraggedOutside = Work().bWatermarkDragging;
                 Mouse(hDlg, WM_LBUTTONDOWN, OverlayPoint(hDlg, ptMiddle));
                 seen.bCentredAfterPress = IsDlgButtonChecked(hDlg, IDC_WMD_CENTERED) == BST_CHECKED;
                 // Moving right 5 and up 3 pixels gives offsets 5 and 3 in this preview; y grows
                 // upward.
                 Mouse(hDlg, WM_MOUSEMOVE, OverlayPoint(hDlg, {ptMiddle.x + 5, ptMiddle.y - 3}));
                 seen.lX = Record().lWatermarkX;
                 seen.lY = Record().lWatermarkY;
                 // A move of 150 pixels puts x beyond its range, so the whole move is ignored and
                 // y does not change either.
                 Mouse(hDlg, WM_MOUSEMOVE, OverlayPoint(hDlg, {ptMiddle.x + 150, ptMiddle.y - 10}));
                 seen.lFrozenX = Record().lWatermarkX;
                 seen.lFrozenY = Record().lWatermarkY;
                 Mouse(hDlg, WM_LBUTTONUP, OverlayPoint(hDlg, ptMiddle));
                 seen.bDraggingAfterRelease = Work().bWatermarkDragging;
                 seen.x = Text(hDlg, IDC_WMD_X);
                 seen.y = Text(hDlg, IDC_WMD_Y);
                 PostClick(hDlg, IDCANCEL);
                 // No answers the save question, so the stored offset 10 is put back.
                 SheetAnswerBox(SheetWaitForBox(L"Save Watermark", kWaitMs), IDNO, kWaitMs);
                 SheetWaitGone(hDlg, kWaitMs);
             });
    EXPECT_FALSE(seen.bDraggedOutside) << "a press beside the watermark starts no drag";
    EXPECT_FALSE(seen.bCentredAfterPress);
    EXPECT_EQ(5, seen.lX);
    EXPECT_EQ(3, seen.lY) << "moving up raises y";
    EXPECT_EQ(5, seen.lFrozenX) << "x beyond the range: this move changes nothing";
    EXPECT_EQ(3, seen.lFrozenY);
    EXPECT_EQ(L"5", seen.x);
    EXPECT_EQ(L"3", seen.y);
    EXPECT_FALSE(seen.bDraggingAfterRelease);
    EXPECT_EQ(10, Record().lWatermarkX) << "Cancel puts the stored offsets back";
}

TEST_F(WatermarkStoreTest, BitmapDefinitionTurnedIntoText)
{
    const std::wstring bitmap = TempFolder() + L"wmturn.bmp";
    // 2 by 2 pixels at 24 bits: each row of 6 bytes is padded to 8, so the pixels take 16 bytes.
    WriteBytes(bitmap, MakeBmp(2, 2, 24, 0, 0, std::vector<BYTE>(16, 0x40)));
    WriteStore(1);
    WritePrivateProfileStringW(L"Logo", L"File", bitmap.c_str(), StorePath().c_str());
    OpenPanel();
    ASSERT_TRUE(Work().bWatermarkBitmap);
    WithUser([&] { PanelCommand(IDC_WMP_EDIT); },
             [&] {
                 HWND hDlg = SheetWaitForBox(L"Watermark Setting", kWaitMs);
                 ASSERT_NE(nullptr, hDlg);
                 EXPECT_EQ(bitmap, Text(hDlg, IDC_WMD_FILE));
                 SheetClickButton(GetDlgItem(hDlg, IDC_WMD_TEXT_STYLE));
                 SheetTypeText(GetDlgItem(hDlg, IDC_WMD_TEXT), L"Now a text");
                 SheetClickButton(GetDlgItem(hDlg, IDOK));
                 SheetWaitGone(hDlg, kWaitMs);
             });
    // Switching to text clears the stored File and writes Strings, and the loaded picture is
    // released.
    EXPECT_EQ(L"", Ini(StorePath(), L"Logo", L"File"));
    EXPECT_EQ(L"Now a text", Ini(StorePath(), L"Logo", L"Strings"));
    EXPECT_FALSE(Work().bWatermarkBitmap);
    EXPECT_EQ(nullptr, Work().hWatermarkDib);
    EXPECT_STREQ("Now a text", Record().szWatermarkText);
    DeleteFileW(bitmap.c_str());
}

TEST_F(WatermarkStoreTest, BitmapSavedUnderAnotherTitleTakesItsOwnCopy)
{
    const std::wstring logo = TempFolder() + L"wmlogoA.bmp", other = TempFolder() + L"wmlogoB.bmp";
    const std::vector<BYTE> logoBytes = MakeBmp(4, 2, 24, 0, 0, std::vector<BYTE>(24, 0x10));
    const std::vector<BYTE> otherBytes = MakeBmp(8, 4, 24, 0, 0, std::vector<BYTE>(96, 0x20));
    WriteBytes(logo, logoBytes);
    WriteBytes(other, otherBytes);
    WriteStore(1);
    WritePrivateProfileStringW(L"Logo", L"File", logo.c_str(), StorePath().c_str());
    // This refresh makes Logo's copy before the dialog opens.
    RefreshWatermarkForJob(m_pContext);  // Logo's copy is made
    const std::wstring logoCopy = Ini(StorePath(), L"Logo", L"TmpFile");
    ASSERT_TRUE(IsWatermarkTempCopy(logoCopy.c_str())) << Narrow(logoCopy);
    OpenPanel();
    WithUser([&] { PanelCommand(IDC_WMP_EDIT); },
             [&] {
                 HWND hDlg = SheetWaitForBox(L"Watermark Setting", kWaitMs);
                 ASSERT_NE(nullptr, hDlg);
                 // Changing the title while editing Logo saves a definition under the new title
                 // with its own copy, and Logo and its copy stay as they were.
                 SetText(hDlg, IDC_WMD_TITLE, L"Second logo");
                 SetText(hDlg, IDC_WMD_FILE, other.c_str());
                 SheetClickButton(GetDlgItem(hDlg, IDOK));
                 SheetWaitGone(hDlg, kWaitMs);
             });
    const std::wstring otherCopy = Ini(StorePath(), L"Second logo", L"TmpFile");
    EXPECT_TRUE(IsWatermarkTempCopy(otherCopy.c_str())) << Narrow(otherCopy);
    EXPECT_NE(logoCopy, otherCopy) << "two titles never name one copy";
    EXPECT_EQ(logoCopy, Ini(StorePath(), L"Logo", L"TmpFile"));
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    ASSERT_TRUE(GetFileAttributesExW(logoCopy.c_str(), GetFileExInfoStandard, &data));
    EXPECT_EQ(logoBytes.size(), data.nFileSizeLow) << "Logo's copy still holds Logo";
    ASSERT_TRUE(GetFileAttributesExW(otherCopy.c_str(), GetFileExInfoStandard, &data));
    EXPECT_EQ(otherBytes.size(), data.nFileSizeLow);
    for (const std::wstring& f : {logoCopy, otherCopy, logo, other})
        DeleteFileW(f.c_str());
}

TEST_F(WatermarkStoreTest, ADefinitionWhoseBitmapDoesNotOpenShowsNoPicture)
{
    const std::wstring logo = TempFolder() + L"wmshown.bmp";
    WriteBytes(logo, MakeBmp(4, 2, 24, 0, 0, std::vector<BYTE>(24, 0x10)));
    WriteStore(1);
    WritePrivateProfileStringW(L"Logo", L"File", logo.c_str(), StorePath().c_str());
    // A fourth title whose file does not exist.
    WritePrivateProfileStringW(WM_LIST_SECTION, L"3", L"Gone", StorePath().c_str());
    WritePrivateProfileStringW(L"Gone", L"File", (TempFolder() + L"wmnosuchfile.bmp").c_str(), StorePath().c_str());
    OpenPanel();
    ASSERT_NE(nullptr, Work().hWatermarkDib) << "Logo's picture";
    HWND hOwner = nullptr;
    WithUser(
        [&] {
            // The selection change is the command because its handler opens a modal box, which
            // must run on this thread.
            SendDlgItemMessageW(m_hPanel, IDC_WMP_LIST, LB_SETCURSEL, 3, 0);
            PanelCommand(IDC_WMP_LIST, LBN_SELCHANGE);
        },
        [&] {
            HWND hBox = SheetWaitForBox(L"Cannot load Bitmap file", kWaitMs);
            hOwner = hBox ? GetWindow(hBox, GW_OWNER) : nullptr;
            SheetAnswerBox(hBox, IDOK, kWaitMs);
        });
    // The box belongs to the panel's root window.
    EXPECT_EQ(GetAncestor(m_hPanel, GA_ROOT), hOwner) << "the panel's window, not the application's";
    // The definition still counts as a bitmap, but the previous definition's picture is gone and
    // nothing is shown.
    EXPECT_TRUE(Work().bWatermarkBitmap);
    EXPECT_EQ(nullptr, Work().hWatermarkDib) << "not the previous definition's picture";
    DeleteFileW(logo.c_str());
}

TEST_F(WatermarkStoreTest, NewKeepsTheBackgroundSwitchAndCancelKeepsTheCurrentDefinition)
{
    WriteStore(0);
    OpenPanel();
    CheckDlgButton(m_hPanel, IDC_WMP_BACKGROUND, BST_UNCHECKED);
    PanelCommand(IDC_WMP_BACKGROUND);
    ASSERT_EQ(WM_ROP_FOREGROUND, Record().lWatermarkRop);

    // "New", then an existing title chosen in the dialog, then Cancel: the
    // printer and the job stay on the definition current before.
    WithUser([&] { PanelCommand(IDC_WMP_NEW); },
             [&] {
                 HWND hDlg = SheetWaitForBox(L"Watermark Setting", kWaitMs);
                 ASSERT_NE(nullptr, hDlg);
                 EXPECT_EQ(WM_ROP_FOREGROUND, Record().lWatermarkRop) << "the check box shows it off";
                 HWND hTitle = GetDlgItem(hDlg, IDC_WMD_TITLE);
                 DWORD_PTR dw = 0;
                 // CB_SETCURSEL sends no CBN_SELCHANGE, so the notification is sent by hand.
                 SendMessageTimeoutW(hTitle, CB_SETCURSEL, 2, 0, SMTO_NORMAL, kWaitMs, &dw);
                 SendMessageTimeoutW(hDlg, WM_COMMAND, MAKEWPARAM(IDC_WMD_TITLE, CBN_SELCHANGE),
                                     reinterpret_cast<LPARAM>(hTitle), SMTO_NORMAL, kWaitMs, &dw);
                 // Choosing an existing title in the dialog loads it into the record at once;
                 // Cancel then returns the printer and the job to DRAFT.
                 EXPECT_STREQ("Copy", Record().szWatermarkText);
                 PostClick(hDlg, IDCANCEL);
                 SheetAnswerBox(SheetWaitForBox(L"Save Watermark", kWaitMs), IDNO, kWaitMs);
                 SheetWaitGone(hDlg, kWaitMs);
             });
    EXPECT_EQ(L"0", Ini(StorePath(), m_section, WM_KEY_CURRENT));
    EXPECT_STREQ("Draft", Record().szWatermarkText);
    EXPECT_EQ(0, int(SendDlgItemMessageW(m_hPanel, IDC_WMP_LIST, LB_GETCURSEL, 0, 0)));
    EXPECT_EQ(0, Work().wWatermarkIndex);

    // A new definition confirmed: still printed as the panel shows.
    WithUser([&] { PanelCommand(IDC_WMP_NEW); },
             [&] {
                 HWND hDlg = SheetWaitForBox(L"Watermark Setting", kWaitMs);
                 ASSERT_NE(nullptr, hDlg);
                 SetText(hDlg, IDC_WMD_TITLE, L"Fresh");
                 SheetTypeText(GetDlgItem(hDlg, IDC_WMD_TEXT), L"Fresh");
                 SheetClickButton(GetDlgItem(hDlg, IDOK));
                 SheetWaitGone(hDlg, kWaitMs);
             });
    EXPECT_EQ(L"Fresh", Ini(StorePath(), WM_LIST_SECTION, L"3"));
    EXPECT_EQ(WM_ROP_FOREGROUND, Record().lWatermarkRop);
    EXPECT_EQ(BST_UNCHECKED, IsDlgButtonChecked(m_hPanel, IDC_WMP_BACKGROUND));
}

TEST_F(WatermarkStoreTest, ThePrintersSectionIsNoTitle)
{
    WriteStore(0);
    // A page assignment in the printer's section, which deleting a title of the same name must
    // keep.
    WritePrivateProfileStringW(m_section.c_str(), L"3", L"1", StorePath().c_str());  // a page assignment
    OpenPanel();
    std::wstring error;
    WithUser([&] { PanelCommand(IDC_WMP_NEW); },
             [&] {
                 HWND hDlg = SheetWaitForBox(L"Watermark Setting", kWaitMs);
                 ASSERT_NE(nullptr, hDlg);
                 // A title equal to the printer's section name is refused with the title error,
                 // and nothing is written.
                 SetText(hDlg, IDC_WMD_TITLE, m_section.c_str());
                 SheetTypeText(GetDlgItem(hDlg, IDC_WMD_TEXT), L"Mine");
                 PostClick(hDlg, IDOK);
                 HWND hError = SheetWaitForBox(L"Error", kWaitMs);
                 error = hError ? SheetBoxText(hError) : L"";
                 SheetAnswerBox(hError, IDOK, kWaitMs);
                 EXPECT_TRUE(IsWindow(hDlg));
                 PostClick(hDlg, IDCANCEL);
                 SheetAnswerBox(SheetWaitForBox(L"Save Watermark", kWaitMs), IDNO, kWaitMs);
                 SheetWaitGone(hDlg, kWaitMs);
             });
    EXPECT_EQ(L"Please enter the correct Watermark title.", error);
    EXPECT_EQ(L"", Ini(StorePath(), WM_LIST_SECTION, L"3"));
    EXPECT_EQ(L"", Ini(StorePath(), m_section, L"Strings"));

    // Listed as a title by someone else: deleting that entry keeps the
    // printer's section and its page assignments.
    WritePrivateProfileStringW(WM_LIST_SECTION, L"3", m_section.c_str(), StorePath().c_str());
    g_watermarkPanel.pfnInit(m_hPanel, m_pContext);
    ASSERT_EQ(4u, PanelTitles().size());
    SendDlgItemMessageW(m_hPanel, IDC_WMP_LIST, LB_SETCURSEL, 3, 0);
    WithUser([&] { PanelCommand(IDC_WMP_DELETE); },
             [&] { SheetAnswerBox(SheetWaitForBox(L"Delete Watermark", kWaitMs), IDYES, kWaitMs); });
    // Deleting that entry removes it from the list but keeps the printer's section with its page
    // assignment and its Current.
    EXPECT_EQ(3u, PanelTitles().size());
    EXPECT_EQ(L"1", Ini(StorePath(), m_section, L"3"));
    EXPECT_EQ(L"0", Ini(StorePath(), m_section, WM_KEY_CURRENT));
}

namespace {

// The watermark dialog of a second sheet, on a thread of its own.
struct DialogOnThread {
    PrinterContext* pContext;
    int iResult;
};
DWORD WINAPI RunDialogOnThread(void* pv)
{
    DialogOnThread* p = static_cast<DialogOnThread*>(pv);
    p->iResult = WatermarkDialog(nullptr, p->pContext);
    return 0;
}

}  // namespace

// Two sheets' dialogs open at once on two threads: each Cancel puts back
// its own sheet's record.
TEST_F(WatermarkStoreTest, TwoDialogsOpenAtOnceEachRestoreTheirOwnRecord)
{
    // A second context on the suite's printer, standing for a second sheet; it is closed at the
    // end.
    PrinterContext* pOther = OpenPrinterContext(s_printer.hPrinter, nullptr);
    ASSERT_NE(nullptr, pOther);
    for (PrinterContext* p : {m_pContext, pOther}) {
        p->bPermission = TRUE;
        // Both contexts are put into the same state, with the new-definition index and the switch
        // on, and then given different text and x so a swapped restore would show.
        p->dialogs.watermark.wWatermarkIndex = WATERMARK_INDEX_NEW;
        p->jobSettings.priv.renderBlock.watermark.lWatermarkFlags = WM_ON;
    }
    std::strcpy(Record().szWatermarkText, "First");
    Record().lWatermarkX = 11;
    std::strcpy(pOther->jobSettings.priv.renderBlock.watermark.szWatermarkText, "Second");
    pOther->jobSettings.priv.renderBlock.watermark.lWatermarkX = -22;

    DialogOnThread other = {pOther, 0};
    int iFirst = 0, cQuestions = 0;
    HANDLE hOtherThread = nullptr;
    WithUser([&] { iFirst = WatermarkDialog(nullptr, m_pContext); },
             [&] {
                 HWND hFirst = SheetWaitForBox(L"Watermark Setting", kWaitMs);
                 ASSERT_NE(nullptr, hFirst);
                 hOtherThread = CreateThread(nullptr, 0, RunDialogOnThread, &other, 0, nullptr);
                 HWND hSecond = nullptr;
                 // Polls for up to 100 rounds of 50 ms, 5 seconds in all, for a visible dialog of
                 // the same caption other than the first.
                 for (int i = 0; i < 100 && !hSecond; ++i) {
                     Sleep(50);
                     for (HWND h = FindWindowW(nullptr, L"Watermark Setting"); h;
                          h = FindWindowExW(nullptr, h, nullptr, L"Watermark Setting"))
                         if (h != hFirst && IsWindowVisible(h))  // shown once it is set up
                             hSecond = h;
                 }
                 ASSERT_NE(nullptr, hSecond);
                 // Crossed: the first opened is cancelled first. Neither
                 // record was changed, so neither asks to save.
                 for (HWND hDlg : {hFirst, hSecond}) {
                     PostClick(hDlg, IDCANCEL);
                     // A short wait, because no box is expected; each missing box costs one
                     // second.
                     HWND hAsk = SheetWaitForBox(L"Save Watermark", 1000);
                     if (hAsk) {
                         ++cQuestions;
                         SheetAnswerBox(hAsk, IDNO, kWaitMs);
                     }
                     SheetWaitGone(hDlg, kWaitMs);
                 }
             });
    EXPECT_EQ(0, cQuestions);
    if (hOtherThread) {
        // The second dialog's thread is joined before its result and record are read.
        WaitForSingleObject(hOtherThread, kWaitMs);
        CloseHandle(hOtherThread);
    }
    // Both dialogs return -1 when cancelled, and each context gets back its own text and x.
    EXPECT_EQ(-1, iFirst);
    EXPECT_EQ(-1, other.iResult);
    EXPECT_STREQ("First", Record().szWatermarkText);
    EXPECT_EQ(11, Record().lWatermarkX);
    EXPECT_STREQ("Second", pOther->jobSettings.priv.renderBlock.watermark.szWatermarkText);
    EXPECT_EQ(-22, pOther->jobSettings.priv.renderBlock.watermark.lWatermarkX);
    ClosePrinterContext(pOther);
}

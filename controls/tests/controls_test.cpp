// The spin control, the caption control and the subclass procedures in real
// windows (needs a display). The program plays the module entry: it registers
// both classes and records the class window procedures itself.
#include "controls/controls.h"
#include "controls/control_common.h"

#include "core/build_config.h"

#include <gtest/gtest.h>
#include <windowsx.h>

#include <string>
#include <vector>

namespace {

// Item ids for the dialog template. IDC_NEW is given to controls created by NewSpin and
// NewCaption, so their notifications carry 200.
const int IDC_SPIN = 100;
const int IDC_EDIT = 101;
const int IDC_BUTTON = 102;
const int IDC_COMBO = 103;
const int IDC_LIST = 104;
const int IDC_SCROLL = 105;
const int IDC_LABEL = 106;
const int IDC_HSPIN = 107;
const int IDC_CAPTION = 504;
const int IDC_NEW = 200;

// Distinct colours for the slots, so pixels tell which slot drew them.
const COLORREF kSlotColors[COLORSLOT_COUNT] = {
    RGB(192, 192, 160),  // face
    RGB(0, 0, 128),      // dark
    RGB(128, 0, 0),      // shadow
    RGB(0, 255, 0),      // highlight
    RGB(255, 0, 255),    // frame
};
// Render prefills its bitmap with this colour; a pixel that still has it was not painted by the
// control.
const COLORREF kSentinel = RGB(1, 2, 3);
const int SENTINEL = -1;  // probe expectation: untouched pixel

// One message as seen by RecordingDlgProc.
struct Note {
    UINT uMsg;
    WPARAM wParam;
    LPARAM lParam;
};
// Shared by all tests. SetUp and TearDown clear it, and tests clear it again just before the
// action they check, so notes from creation or SPM_SETPOS do not count.
std::vector<Note> g_notes;

ATOM g_atomSpin;
ATOM g_atomCaption;

// Records every WM_COMMAND, WM_VSCROLL and WM_HSCROLL from the controls. Returning TRUE for
// WM_INITDIALOG lets the dialog manager set the default focus.
INT_PTR CALLBACK RecordingDlgProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_COMMAND:
    case WM_VSCROLL:
    case WM_HSCROLL:
        g_notes.push_back({uMsg, wParam, lParam});
        return TRUE;
    default:
        return FALSE;
    }
}

// In-memory dialog template.
struct TemplateWriter {
    std::vector<WORD> aw;
    void Word(WORD w) { aw.push_back(w); }
    // Low word first, the little-endian layout of a DWORD in the template.
    void Dword(DWORD dw) { Word(LOWORD(dw)); Word(HIWORD(dw)); }
    // Writes a string as WORDs with a terminating zero. Class names and texts are always written
    // as strings, never in ordinal form.
    void Text(const char16_t* psz)
    {
        for (; *psz; psz++)
            Word((WORD)*psz);
        Word(0);
    }
    // An even WORD count is a 4-byte offset from the start, the DWORD alignment each item template
    // needs; the vector's buffer from operator new is aligned at least that far.
    void Align() { if (aw.size() % 2) Word(0); }
    // Writes one DLGITEMTEMPLATE: the style with WS_CHILD and WS_VISIBLE added, extended style 0,
    // position and size in dialog units, a 16-bit id, class and text strings, then a zero
    // creation-data size.
    void Item(DWORD dwStyle, short x, short y, short cx, short cy, WORD wId, const char16_t* pszClass,
              const char16_t* pszText)
    {
        Align();
        Dword(dwStyle | WS_CHILD | WS_VISIBLE);
        Dword(0);
        Word(x); Word(y); Word(cx); Word(cy);
        Word(wId);
        Text(pszClass);
        Text(pszText);
        Word(0);
    }
};

std::vector<WORD> BuildTemplate()
{
    TemplateWriter t;
    // A child of the suite's host window: destroying a top-level window costs
    // about 2 s under Wine's X11 driver, a child nothing.
    t.Dword(WS_CHILD | WS_VISIBLE);
    t.Dword(0);
    // Item count; it must equal the nine Item calls below, or the dialog manager reads past the
    // items or misses some.
    t.Word(9);
    // Position and size in dialog units.
    t.Word(0); t.Word(0); t.Word(240); t.Word(120);
    t.Word(0);  // menu
    t.Word(0);  // class
    // Dialog title. Without DS_SETFONT no font fields follow, so items start right after this
    // string.
    t.Text(u"Controls");
    // Template spin with text "minimum,maximum,position"; several tests rely on its range 0..200
    // and position 100.
    t.Item(0x19, 10, 10, 12, 24, IDC_SPIN, g_build.szSpinClass, u"0,200,100");
    t.Item(SPS_HORIZONTAL | SPS_TEXTRANGE, 30, 10, 24, 12, IDC_HSPIN, g_build.szSpinClass, u"1,99,1");
    t.Item(WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 60, 10, 40, 12, IDC_EDIT, u"Edit", u"");
    t.Item(BS_PUSHBUTTON | WS_TABSTOP, 110, 10, 40, 14, IDC_BUTTON, u"Button", u"Push");
    t.Item(CBS_DROPDOWNLIST | WS_VSCROLL, 160, 10, 50, 60, IDC_COMBO, u"ComboBox", u"");
    t.Item(LBS_NOTIFY | WS_BORDER, 10, 40, 50, 30, IDC_LIST, u"ListBox", u"");
    t.Item(SBS_HORZ, 70, 40, 80, 10, IDC_SCROLL, u"ScrollBar", u"");
    t.Item(SS_LEFT, 160, 40, 40, 10, IDC_LABEL, u"Static", u"label");
    // The caption control, which, like the Static label, SubclassChildControls must leave alone.
    t.Item(0x9, 10, 80, 200, 30, IDC_CAPTION, g_build.szCaptionClass, u"2,11,12");
    return t.aw;
}

// Dispatches messages until fnDone() holds or msLimit has passed.
template <class F>
bool PumpUntil(F fnDone, DWORD msLimit)
{
    // Tick differences are taken in unsigned arithmetic, so a counter wrap between readings still
    // gives the right elapsed time.
    DWORD dwStart = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        // The condition is checked after each drain of the queue, so it is seen as soon as pending
        // messages have made it true.
        if (fnDone())
            return true;
        DWORD dwElapsed = GetTickCount() - dwStart;
        if (dwElapsed >= msLimit)
            return false;
        // Sleeps until new input or a posted message arrives or the remaining time ends; WM_TIMER
        // wakes it too. The result is ignored because both the condition and the time are checked
        // again.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, msLimit - dwElapsed, QS_ALLINPUT);
    }
}

void Pump(DWORD ms)
{
    PumpUntil([] { return false; }, ms);
}

// Step notifications sent by one spin control (lParam is the control).
std::vector<Note> StepsOf(HWND hSpin)
{
    std::vector<Note> aSteps;
    // SPN_POSCHANGED notifications carry the position in lParam, not the control handle, so this
    // filter keeps only the mouse-step notifications.
    for (const Note& n : g_notes)
        if ((n.uMsg == WM_VSCROLL || n.uMsg == WM_HSCROLL) && n.lParam == (LPARAM)hSpin)
            aSteps.push_back(n);
    return aSteps;
}

size_t CountSteps(HWND hSpin)
{
    return StepsOf(hSpin).size();
}

SIZE ClientSize(HWND hWnd)
{
    RECT rc;
    GetClientRect(hWnd, &rc);
    // The client rectangle's origin is always (0,0), so right and bottom are the width and height.
    return {rc.right, rc.bottom};
}

// The control's client area rendered through WM_PRINTCLIENT into a 32-bit
// bitmap prefilled with the sentinel colour.
struct Snapshot {
    int cx = 0;
    int cy = 0;
    std::vector<DWORD> aPixels;
    // Negative coordinates count from the far edge: At(-1,-1) is the bottom-right pixel. It
    // converts DIB order (blue in the low byte) to COLORREF, e.g. 0x00C0C0A0 becomes
    // RGB(192,192,160).
    COLORREF At(int x, int y) const
    {
        if (x < 0) x += cx;
        if (y < 0) y += cy;
        // No bounds check; callers keep coordinates inside cx by cy.
        DWORD dw = aPixels[(size_t)y * cx + x];
        return RGB((dw >> 16) & 0xFF, (dw >> 8) & 0xFF, dw & 0xFF);
    }
};

Snapshot Render(HWND hWnd)
{
    Snapshot snap;
    SIZE size = ClientSize(hWnd);
    snap.cx = size.cx;
    snap.cy = size.cy;
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = size.cx;
    // A negative height gives a top-down DIB, so row 0 is the top row, as At expects.
    bi.bmiHeader.biHeight = -size.cy;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* pBits = nullptr;
    HDC hdc = CreateCompatibleDC(nullptr);
    HBITMAP hbm = CreateDIBSection(hdc, &bi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    // On failure the snapshot keeps cx and cy but holds no pixels.
    if (!hbm) {
        DeleteDC(hdc);
        return snap;
    }
    HGDIOBJ hOld = SelectObject(hdc, hbm);
    DWORD* pdw = (DWORD*)pBits;
    // The sentinel rebuilt in DIB byte order, red in bits 16 to 23, so At turns it back into
    // kSentinel.
    DWORD dwSentinel = (GetRValue(kSentinel) << 16) | (GetGValue(kSentinel) << 8) | GetBValue(kSentinel);
    for (int i = 0; i < size.cx * size.cy; i++)
        pdw[i] = dwSentinel;
    // Only the client area is requested; whatever the control does not paint keeps the sentinel.
    SendMessageW(hWnd, WM_PRINTCLIENT, (WPARAM)hdc, PRF_CLIENT);
    // Flushes batched GDI drawing so the DIB bits are complete before they are copied.
    GdiFlush();
    snap.aPixels.assign(pdw, pdw + size.cx * size.cy);
    SelectObject(hdc, hOld);
    DeleteObject(hbm);
    DeleteDC(hdc);
    return snap;
}

void SetSlotColors(HWND hWnd)
{
    // Every slot gets its distinct colour from kSlotColors, the slot index in wParam and the
    // colour in lParam.
    for (int i = 0; i < COLORSLOT_COUNT; i++)
        SendMessageW(hWnd, SPM_SETCOLOR, i, (LPARAM)kSlotColors[i]);
}

COLORREF Expected(int iSlot)
{
    // Turns a Probe's slot into the expected colour; SENTINEL means the pixel must be untouched.
    return iSlot == SENTINEL ? kSentinel : kSlotColors[iSlot];
}

// Bounding box of the pixels of one colour inside a rectangle, and the
// widths of its first and last rows.
struct Blob {
    int cPixels = 0;
    // Starts inverted so the first match sets every side; right and bottom are exclusive.
    RECT rcBox = {INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    int cxFirstRow = 0;
    int cxLastRow = 0;
};

// Only rcArea is scanned. An arrow pointing up has a narrower first row than last row, which is
// how the paint test tells direction.
Blob FindBlob(const Snapshot& snap, COLORREF cr, RECT rcArea)
{
    Blob blob;
    for (int y = rcArea.top; y < rcArea.bottom; y++)
        for (int x = rcArea.left; x < rcArea.right; x++)
            if (snap.At(x, y) == cr) {
                blob.cPixels++;
                blob.rcBox.left = std::min<LONG>(blob.rcBox.left, x);
                blob.rcBox.top = std::min<LONG>(blob.rcBox.top, y);
                blob.rcBox.right = std::max<LONG>(blob.rcBox.right, x + 1);
                blob.rcBox.bottom = std::max<LONG>(blob.rcBox.bottom, y + 1);
            }
    // Row widths are counted only when something was found, since rcBox otherwise still holds
    // INT_MAX and INT_MIN.
    if (blob.cPixels) {
        for (int x = rcArea.left; x < rcArea.right; x++) {
            blob.cxFirstRow += snap.At(x, blob.rcBox.top) == cr;
            blob.cxLastRow += snap.At(x, blob.rcBox.bottom - 1) == cr;
        }
    }
    return blob;
}

class ControlsTest : public ::testing::Test {
protected:
    // Runs once for the whole suite: it registers both classes, records the class procedures, and
    // creates a topmost popup host that every test's dialog is a child of.
    static void SetUpTestSuite()
    {
        HINSTANCE hInstance = GetModuleHandleW(nullptr);
        g_atomSpin = RegisterSpinControlClass(hInstance);
        g_atomCaption = RegisterCaptionControlClass(hInstance);
        // Unlike RecordClassProcedures, a failed lookup leaves the slot as it was instead of
        // writing null.
        for (int i = 0; i < SUBCLASS_COUNT; i++) {
            WNDCLASSW wc = {};
            if (GetClassInfoW(nullptr, PlatW(SubclassClassName(i)), &wc))
                g_apfnClassProcs[i] = wc.lpfnWndProc;
        }
        WNDCLASSW wcHost = {};
        wcHost.lpfnWndProc = DefWindowProcW;
        wcHost.hInstance = hInstance;
        wcHost.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
        wcHost.lpszClassName = L"ControlsTestHost";
        RegisterClassW(&wcHost);
        // Topmost, visible and at the screen origin, so real input from SetCursorPos and SendInput
        // lands on the dialog's controls.
        s_hHost = CreateWindowExW(WS_EX_TOPMOST, L"ControlsTestHost", L"controls", WS_POPUP | WS_VISIBLE, 0, 0,
                                  640, 480, nullptr, nullptr, hInstance, nullptr);
        SetForegroundWindow(s_hHost);
        Pump(50);
    }

    static void TearDownTestSuite()
    {
        if (s_hHost)
            DestroyWindow(s_hHost);
        s_hHost = nullptr;
    }

    // Each test gets a fresh dialog from the template as a child of the host. The asserts stop the
    // test if registration or host creation failed.
    void SetUp() override
    {
        ASSERT_NE(0, g_atomSpin);
        ASSERT_NE(0, g_atomCaption);
        ASSERT_NE(nullptr, s_hHost);
        std::vector<WORD> aTemplate = BuildTemplate();
        m_hDlg = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), (LPCDLGTEMPLATEW)aTemplate.data(),
                                            s_hHost, RecordingDlgProc, 0);
        ASSERT_NE(nullptr, m_hDlg) << "dialog creation failed, error " << GetLastError();
        // Lets creation-time messages settle before the notes are cleared.
        Pump(20);
        g_notes.clear();
    }

    void TearDown() override
    {
        // A test may end while the spin still captures the mouse; capture is released before the
        // dialog is destroyed.
        if (GetCapture())
            ReleaseCapture();
        if (m_hDlg)
            DestroyWindow(m_hDlg);
        Pump(10);
        g_notes.clear();
    }

    HWND Item(int id) { return GetDlgItem(m_hDlg, id); }

    // Created at (300,10) in pixels with id IDC_NEW and the dialog as parent, so RecordingDlgProc
    // gets its notifications. The default 16 by 40 size is the one the click and paint coordinates
    // assume.
    HWND NewSpin(DWORD dwStyle, const wchar_t* pszText, int cx = 16, int cy = 40)
    {
        return CreateWindowExW(0, PlatW(g_build.szSpinClass), pszText, WS_CHILD | WS_VISIBLE | dwStyle, 300, 10,
                               cx, cy, m_hDlg, (HMENU)(INT_PTR)IDC_NEW, GetModuleHandleW(nullptr), nullptr);
    }

    HWND NewCaption(DWORD dwStyle, const wchar_t* pszText, int cx = 200, int cy = 40)
    {
        return CreateWindowExW(0, PlatW(g_build.szCaptionClass), pszText, WS_CHILD | WS_VISIBLE | dwStyle, 10,
                               200, cx, cy, m_hDlg, (HMENU)(INT_PTR)IDC_NEW, GetModuleHandleW(nullptr), nullptr);
    }

    static HWND s_hHost;
    HWND m_hDlg = nullptr;
};

HWND ControlsTest::s_hHost;

LRESULT Send(HWND hWnd, UINT uMsg, WPARAM wParam = 0, LPARAM lParam = 0)
{
    return SendMessageW(hWnd, uMsg, wParam, lParam);
}

// Down then up at the same client point, sent directly, so no hit-testing or input queue is
// involved.
void Click(HWND hWnd, int x, int y, UINT uDown = WM_LBUTTONDOWN)
{
    Send(hWnd, uDown, MK_LBUTTON, MAKELPARAM(x, y));
    Send(hWnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

// ---------------------------------------------------------------------------
// Registration and creation

TEST_F(ControlsTest, ClassesCarryTheDriverAttributes)
{
    // Both classes must be registered under the program's instance with this class style, at least
    // 4 bytes of window extra, the button-face background, the arrow cursor and no icon.
    for (const char16_t* pszClass : {g_build.szSpinClass, g_build.szCaptionClass}) {
        WNDCLASSEXW wc = {};
        wc.cbSize = sizeof(wc);
        ASSERT_TRUE(GetClassInfoExW(GetModuleHandleW(nullptr), PlatW(pszClass), &wc));
        EXPECT_EQ(0x400Bu, wc.style);
        EXPECT_EQ(0, wc.cbClsExtra);
        EXPECT_GE(wc.cbWndExtra, 4);
        EXPECT_EQ((HBRUSH)(COLOR_BTNFACE + 1), wc.hbrBackground);
        EXPECT_EQ(LoadCursorW(nullptr, (LPCWSTR)IDC_ARROW), wc.hCursor);
        EXPECT_EQ(nullptr, wc.hIcon);
    }
}

TEST_F(ControlsTest, TemplateControlsTakeTheirRangeFromTheWindowText)
{
    HWND hSpin = Item(IDC_SPIN);
    ASSERT_NE(nullptr, hSpin);
    // The range comes back packed as MAKELONG(minimum, maximum).
    EXPECT_EQ(MAKELONG(0, 200), Send(hSpin, SPM_GETRANGE));
    EXPECT_EQ(100, Send(hSpin, SPM_GETPOS));
    EXPECT_EQ((LRESULT)m_hDlg, Send(hSpin, SPM_GETASSOCIATE));
    EXPECT_EQ(SPS_INVERT, Send(hSpin, SPM_GETINVERT));
    EXPECT_EQ(0, Send(hSpin, SPM_GETQUIETLIMIT));
    for (int i = 0; i < COLORSLOT_COUNT; i++)
        EXPECT_EQ(-1, Send(hSpin, SPM_GETCOLOR, i)) << "slot " << i;
    EXPECT_EQ(MAKELONG(1, 99), Send(Item(IDC_HSPIN), SPM_GETRANGE));
    EXPECT_NE(nullptr, Item(IDC_CAPTION));
}

struct RangeTextCase {
    const wchar_t* pszText;
    DWORD dwStyle;
    SHORT sMinimum, sMaximum, sPosition;
};

// Texts that do not parse give the range 0..9 at 5. A position outside a valid range moves to the
// middle, rounded down: (10+20)/2 = 15 and (10+21)/2 = 15.
TEST_F(ControlsTest, CreationTextGivesRangeOrTheFallback)
{
    const RangeTextCase aCases[] = {
        {L"0,360,0", 0x19, 0, 360, 0},
        {L"8,255,24", 0x19, 8, 255, 24},
        {L"25,400,100", 0x19, 25, 400, 100},
        {L"1,128,1", 0x19, 1, 128, 1},
        {L"1,99,99", 0x19, 1, 99, 99},
        {L"10,20,30", 0x19, 10, 20, 15},   // position above the range: middle
        {L"10,21,5", 0x19, 10, 21, 15},    // below: middle, rounded down
        {L"", 0x19, 0, 9, 5},
        {L"abc", 0x19, 0, 9, 5},
        {L"1,2", 0x19, 0, 9, 5},
        {L"1,,3", 0x19, 0, 9, 5},
        {L"-1,5,3", 0x19, 0, 9, 5},        // unsigned numbers only
        {L"0,200,100", SPS_VERTICAL, 0, 9, 5},  // without SPS_TEXTRANGE the text is not read
    };
    for (const RangeTextCase& c : aCases) {
        HWND hSpin = NewSpin(c.dwStyle, c.pszText);
        ASSERT_NE(nullptr, hSpin) << "text \"" << std::wstring(c.pszText).size() << "\"";
        LRESULT lRange = Send(hSpin, SPM_GETRANGE);
        // The packed range halves are read as SHORT.
        EXPECT_EQ(c.sMinimum, (SHORT)LOWORD(lRange)) << "text index " << (&c - aCases);
        EXPECT_EQ(c.sMaximum, (SHORT)HIWORD(lRange)) << "text index " << (&c - aCases);
        EXPECT_EQ(c.sPosition, Send(hSpin, SPM_GETPOS)) << "text index " << (&c - aCases);
        DestroyWindow(hSpin);
    }
    // Creating spins sends nothing to the parent.
    EXPECT_TRUE(g_notes.empty());
}

// Allocator that always fails, installed through g_pfnAllocControlState so that control state
// allocation fails during creation.
HLOCAL WINAPI FailingAlloc(UINT, SIZE_T)
{
    return nullptr;
}

TEST_F(ControlsTest, StateAllocationFailureRefusesTheWindow)
{
    g_pfnAllocControlState = FailingAlloc;
    HWND hSpin = NewSpin(0x19, L"0,10,5");
    HWND hCaption = NewCaption(0x9, L"2,11,12");
    // Restored before any expectation can end the test early, so later tests allocate normally.
    g_pfnAllocControlState = LocalAlloc;
    EXPECT_EQ(nullptr, hSpin);
    EXPECT_EQ(nullptr, hCaption);
    EXPECT_TRUE(g_notes.empty());

    // Creation works again once the allocator is restored.
    hSpin = NewSpin(0x19, L"0,10,5");
    EXPECT_NE(nullptr, hSpin);
    DestroyWindow(hSpin);
}

// ---------------------------------------------------------------------------
// Range and position messages

struct SetRangeCase {
    const char* pszName;
    SHORT sPositionBefore;
    WORD wMinimum, wMaximum;
    bool bAccepted;
    SHORT sPositionAfter;
    // When true, a second notification reports the position moved to the middle of the new range.
    bool bRecentred;
};

// Starts from 0..200 at 100. An accepted range returns the old packed range. The position is kept
// only strictly inside the new range, otherwise it moves to the middle: (50+150)/2 = 100 and
// (50+151)/2 = 100.
TEST_F(ControlsTest, SetRangeKeepsOnlyAPositionStrictlyInside)
{
    const SetRangeCase aCases[] = {
        {"inside kept", 100, 50, 150, true, 100, false},
        {"equal to the new minimum", 50, 50, 150, true, 100, true},
        {"equal to the new maximum", 150, 50, 150, true, 100, true},
        {"below the new range", 10, 50, 151, true, 100, true},
        {"above the new range", 190, 50, 150, true, 100, true},
        {"minimum equal to maximum", 100, 7, 7, false, 100, false},
        {"minimum above maximum", 100, 9, 3, false, 100, false},
        {"negative minimum compares unsigned", 100, (WORD)-100, 100, false, 100, false},
    };
    for (const SetRangeCase& c : aCases) {
        HWND hSpin = NewSpin(0x19, L"0,200,100");
        ASSERT_NE(nullptr, hSpin);
        // SPM_SETPOS returns the previous position, 100.
        ASSERT_EQ(100, Send(hSpin, SPM_SETPOS, (WPARAM)(INT_PTR)c.sPositionBefore)) << c.pszName;
        g_notes.clear();

        LRESULT lResult = Send(hSpin, SPM_SETRANGE, 0, MAKELPARAM(c.wMinimum, c.wMaximum));

        if (!c.bAccepted) {
            EXPECT_EQ(-1, lResult) << c.pszName;
            EXPECT_EQ(MAKELONG(0, 200), Send(hSpin, SPM_GETRANGE)) << c.pszName;
            EXPECT_TRUE(g_notes.empty()) << c.pszName;
        } else {
            EXPECT_EQ(MAKELONG(0, 200), lResult) << c.pszName;
            EXPECT_EQ(MAKELONG(c.wMinimum, c.wMaximum), Send(hSpin, SPM_GETRANGE)) << c.pszName;
            // The range notification always comes first; recentring adds a second one.
            ASSERT_EQ(c.bRecentred ? 2u : 1u, g_notes.size()) << c.pszName;
            EXPECT_EQ((UINT)WM_COMMAND, g_notes[0].uMsg) << c.pszName;
            EXPECT_EQ((WPARAM)IDC_NEW, g_notes[0].wParam) << c.pszName;
            // wParam carries the control id, and lParam packs the low word of the handle with
            // SPN_RANGECHANGED in the high word.
            EXPECT_EQ(MAKELPARAM(LOWORD((UINT_PTR)hSpin), SPN_RANGECHANGED), g_notes[0].lParam) << c.pszName;
            if (c.bRecentred) {
                EXPECT_EQ((UINT)WM_VSCROLL, g_notes[1].uMsg) << c.pszName;
                EXPECT_EQ((WPARAM)SPN_POSCHANGED, g_notes[1].wParam) << c.pszName;
                // The recentring notification puts SPN_POSCHANGED in wParam and the new position,
                // not the handle, in lParam.
                EXPECT_EQ((LPARAM)c.sPositionAfter, g_notes[1].lParam) << c.pszName;
            }
        }
        EXPECT_EQ(c.sPositionAfter, Send(hSpin, SPM_GETPOS)) << c.pszName;
        DestroyWindow(hSpin);
    }
}

// 0 and 200 are both accepted limits. Accepted calls return the previous position and notify once;
// rejected calls return -1, keep the position and notify nothing.
TEST_F(ControlsTest, SetPositionAcceptsTheInclusiveRangeOnly)
{
    struct {
        INT_PTR nPosition;
        bool bAccepted;
    } const aCases[] = {
        {0, true}, {200, true}, {57, true}, {-1, false}, {201, false},
        {65536 + 50, false},  // fits the range only when cut to 16 bits
    };
    HWND hSpin = Item(IDC_SPIN);
    for (const auto& c : aCases) {
        SHORT sBefore = (SHORT)Send(hSpin, SPM_GETPOS);
        g_notes.clear();
        LRESULT lResult = Send(hSpin, SPM_SETPOS, (WPARAM)c.nPosition);
        if (c.bAccepted) {
            EXPECT_EQ(sBefore, lResult) << c.nPosition;
            EXPECT_EQ(c.nPosition, Send(hSpin, SPM_GETPOS));
            ASSERT_EQ(1u, g_notes.size()) << c.nPosition;
            EXPECT_EQ((UINT)WM_VSCROLL, g_notes[0].uMsg);
            EXPECT_EQ((WPARAM)SPN_POSCHANGED, g_notes[0].wParam);
            EXPECT_EQ((LPARAM)c.nPosition, g_notes[0].lParam);
        } else {
            EXPECT_EQ(-1, lResult) << c.nPosition;
            EXPECT_EQ(sBefore, Send(hSpin, SPM_GETPOS)) << c.nPosition;
            EXPECT_TRUE(g_notes.empty()) << c.nPosition;
        }
    }
}

// The vertical bit wins when both are set, and a spin with neither bit notifies with WM_HSCROLL.
TEST_F(ControlsTest, NotificationMessageFollowsTheOrientation)
{
    struct {
        DWORD dwStyle;
        UINT uExpected;
    } const aCases[] = {
        {SPS_VERTICAL | SPS_TEXTRANGE, WM_VSCROLL},
        {SPS_HORIZONTAL | SPS_TEXTRANGE, WM_HSCROLL},
        {SPS_VERTICAL | SPS_HORIZONTAL | SPS_TEXTRANGE, WM_VSCROLL},  // horizontal bit dropped
        {SPS_TEXTRANGE, WM_HSCROLL},
    };
    for (const auto& c : aCases) {
        HWND hSpin = NewSpin(c.dwStyle, L"0,10,5");
        g_notes.clear();
        Send(hSpin, SPM_SETPOS, 3);
        ASSERT_EQ(1u, g_notes.size()) << std::hex << c.dwStyle;
        EXPECT_EQ(c.uExpected, g_notes[0].uMsg) << std::hex << c.dwStyle;
        DestroyWindow(hSpin);
    }
}

// SET messages return the previous state as 0 or 1, while GET messages return the style bit
// itself. Any nonzero wParam, such as 7, sets the flag.
TEST_F(ControlsTest, StyleFlagMessagesReportThePreviousState)
{
    HWND hSpin = Item(IDC_SPIN);  // 0x19: inverted, not quiet
    EXPECT_EQ(1, Send(hSpin, SPM_SETINVERT, 0));
    EXPECT_EQ(0, Send(hSpin, SPM_GETINVERT));
    EXPECT_EQ(0, Send(hSpin, SPM_SETINVERT, 0));
    EXPECT_EQ(0, Send(hSpin, SPM_SETINVERT, 7));
    EXPECT_EQ(SPS_INVERT, Send(hSpin, SPM_GETINVERT));

    EXPECT_EQ(0, Send(hSpin, SPM_SETQUIETLIMIT, 1));
    EXPECT_EQ(SPS_QUIETLIMIT, Send(hSpin, SPM_GETQUIETLIMIT));
    EXPECT_EQ(1, Send(hSpin, SPM_SETQUIETLIMIT, 1));
    EXPECT_EQ(1, Send(hSpin, SPM_SETQUIETLIMIT, 0));
    EXPECT_EQ(0, Send(hSpin, SPM_GETQUIETLIMIT));
}

// For both classes SPM_SETCOLOR returns the previous colour, -1 meaning unset, and setting -1
// clears the slot. An out-of-range slot, COLORSLOT_COUNT or -1, returns 0 and changes nothing.
TEST_F(ControlsTest, ColourSlotsAndUnknownMessages)
{
    for (HWND hWnd : {Item(IDC_SPIN), Item(IDC_CAPTION)}) {
        EXPECT_EQ(-1, Send(hWnd, SPM_SETCOLOR, COLORSLOT_SHADOW, RGB(1, 2, 3)));
        EXPECT_EQ((LRESULT)RGB(1, 2, 3), Send(hWnd, SPM_GETCOLOR, COLORSLOT_SHADOW));
        EXPECT_EQ((LRESULT)RGB(1, 2, 3), Send(hWnd, SPM_SETCOLOR, COLORSLOT_SHADOW, -1));
        EXPECT_EQ(-1, Send(hWnd, SPM_GETCOLOR, COLORSLOT_SHADOW));
        EXPECT_EQ(0, Send(hWnd, SPM_SETCOLOR, COLORSLOT_COUNT, RGB(9, 9, 9)));
        EXPECT_EQ(0, Send(hWnd, SPM_GETCOLOR, COLORSLOT_COUNT));
        EXPECT_EQ(0, Send(hWnd, SPM_GETCOLOR, (WPARAM)-1));
    }
    HWND hSpin = Item(IDC_SPIN);
    // Unknown messages in the WM_USER range return 0 and leave the position at 100.
    for (UINT uMsg : {(UINT)WM_USER, (UINT)WM_USER + 1, (UINT)WM_USER + 13, (UINT)WM_USER + 0x100})
        EXPECT_EQ(0, Send(hSpin, uMsg, 1, 1)) << uMsg - WM_USER;
    EXPECT_EQ(100, Send(hSpin, SPM_GETPOS));
}

// ---------------------------------------------------------------------------
// Mouse stepping

struct ClickCase {
    const char* pszName;
    DWORD dwStyle;
    SHORT sStart;
    int x, y;        // client point of a 16 x 40 (vertical) or 40 x 16 control
    UINT uDown;
    WORD wCode;      // expected step code
    SHORT sExpected;
    bool bNotified;
};

// On a 16 by 40 control rows 0 to 20 are the upper half, so y=20 is upper and y=21 lower. Plain
// style: upper lowers and lower raises; SPS_INVERT swaps this. wParam packs the step code with the
// new position. At a limit the step is still reported with the unchanged position, unless
// SPS_QUIETLIMIT is set.
TEST_F(ControlsTest, ClickStepsByHalfAndStyle)
{
    const DWORD V = SPS_VERTICAL | SPS_TEXTRANGE;
    const DWORD H = SPS_HORIZONTAL | SPS_TEXTRANGE;
    const ClickCase aCases[] = {
        {"inverted upper raises", V | SPS_INVERT, 5, 8, 5, WM_LBUTTONDOWN, SPN_STEPUPPER, 6, true},
        {"inverted lower lowers", V | SPS_INVERT, 5, 8, 35, WM_LBUTTONDOWN, SPN_STEPLOWER, 4, true},
        {"plain upper lowers", V, 5, 8, 5, WM_LBUTTONDOWN, SPN_STEPUPPER, 4, true},
        {"plain lower raises", V, 5, 8, 35, WM_LBUTTONDOWN, SPN_STEPLOWER, 6, true},
        {"middle row belongs to the upper half", V, 5, 8, 20, WM_LBUTTONDOWN, SPN_STEPUPPER, 4, true},
        {"row below the middle is the lower half", V, 5, 8, 21, WM_LBUTTONDOWN, SPN_STEPLOWER, 6, true},
        {"double click steps too", V, 5, 8, 35, WM_LBUTTONDBLCLK, SPN_STEPLOWER, 6, true},
        {"at the maximum the step is still reported", V | SPS_INVERT, 10, 8, 5, WM_LBUTTONDOWN, SPN_STEPUPPER,
         10, true},
        {"at the minimum the step is still reported", V | SPS_INVERT, 0, 8, 35, WM_LBUTTONDOWN, SPN_STEPLOWER,
         0, true},
        {"quiet limit at the maximum", V | SPS_INVERT | SPS_QUIETLIMIT, 10, 8, 5, WM_LBUTTONDOWN, 0, 10, false},
        {"quiet limit at the minimum", V | SPS_QUIETLIMIT, 0, 8, 5, WM_LBUTTONDOWN, 0, 0, false},
        {"quiet limit below the maximum", V | SPS_INVERT | SPS_QUIETLIMIT, 9, 8, 5, WM_LBUTTONDOWN,
         SPN_STEPUPPER, 10, true},
        {"left half lowers", H, 5, 5, 8, WM_LBUTTONDOWN, SPN_STEPUPPER, 4, true},
        {"right half raises", H, 5, 35, 8, WM_LBUTTONDOWN, SPN_STEPLOWER, 6, true},
        {"middle column belongs to the left half", H, 5, 20, 8, WM_LBUTTONDOWN, SPN_STEPUPPER, 4, true},
        {"inverted left raises", H | SPS_INVERT, 5, 5, 8, WM_LBUTTONDOWN, SPN_STEPUPPER, 6, true},
    };
    for (const ClickCase& c : aCases) {
        bool bVertical = (c.dwStyle & SPS_VERTICAL) != 0;
        // The size must match the coordinates in the cases: 16 by 40 for vertical, 40 by 16 for
        // horizontal.
        HWND hSpin = bVertical ? NewSpin(c.dwStyle, L"0,10,5", 16, 40) : NewSpin(c.dwStyle, L"0,10,5", 40, 16);
        ASSERT_NE(nullptr, hSpin);
        Send(hSpin, SPM_SETPOS, c.sStart);
        g_notes.clear();

        Send(hSpin, c.uDown, MK_LBUTTON, MAKELPARAM(c.x, c.y));
        // The spin holds the capture from button down until button up.
        EXPECT_EQ(hSpin, GetCapture()) << c.pszName;
        Send(hSpin, WM_LBUTTONUP, 0, MAKELPARAM(c.x, c.y));
        EXPECT_NE(hSpin, GetCapture()) << c.pszName;

        EXPECT_EQ(c.sExpected, Send(hSpin, SPM_GETPOS)) << c.pszName;
        if (c.bNotified) {
            ASSERT_EQ(1u, g_notes.size()) << c.pszName;
            EXPECT_EQ(bVertical ? (UINT)WM_VSCROLL : (UINT)WM_HSCROLL, g_notes[0].uMsg) << c.pszName;
            EXPECT_EQ(MAKEWPARAM(c.wCode, (WORD)c.sExpected), g_notes[0].wParam) << c.pszName;
            EXPECT_EQ((LPARAM)hSpin, g_notes[0].lParam) << c.pszName;
        } else {
            EXPECT_TRUE(g_notes.empty()) << c.pszName;
        }
        DestroyWindow(hSpin);
    }
}

// Injects a real button event at the current cursor position, with no movement.
void SendMouse(DWORD dwFlags)
{
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = dwFlags;
    SendInput(1, &in, sizeof(in));
}

// Real input goes through the system's hit-testing and the message queue. The cursor sits three
// quarters down the template spin, in its lower half, which lowers 100 to 99.
TEST_F(ControlsTest, RealMouseClickStepsOnce)
{
    HWND hSpin = Item(IDC_SPIN);  // 0x19: the lower half lowers
    RECT rc;
    GetWindowRect(hSpin, &rc);
    SetCursorPos((rc.left + rc.right) / 2, rc.bottom - (rc.bottom - rc.top) / 4);
    Pump(20);
    g_notes.clear();

    SendMouse(MOUSEEVENTF_LEFTDOWN);
    EXPECT_TRUE(PumpUntil([&] { return GetCapture() == hSpin; }, 2000));
    SendMouse(MOUSEEVENTF_LEFTUP);
    EXPECT_TRUE(PumpUntil([&] { return GetCapture() != hSpin; }, 2000));

    ASSERT_EQ(1u, CountSteps(hSpin));
    EXPECT_EQ(MAKEWPARAM(SPN_STEPLOWER, 99), StepsOf(hSpin)[0].wParam);
    EXPECT_EQ(99, Send(hSpin, SPM_GETPOS));
}

// The first step happens synchronously on button down. No repeat comes before 300 ms; the first
// repeat comes at least 350 ms after the press, allowing for timer slack, and four more within
// 1200 ms. After button up nothing more arrives, and the position is 100 plus the steps.
TEST_F(ControlsTest, HoldingAHalfRepeatsAfterTheDelay)
{
    HWND hSpin = Item(IDC_SPIN);  // 0x19: the upper half raises
    SIZE size = ClientSize(hSpin);
    DWORD dwPress = GetTickCount();
    Send(hSpin, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(size.cx / 2, size.cy / 4));
    EXPECT_EQ(1u, CountSteps(hSpin));
    EXPECT_EQ(101, Send(hSpin, SPM_GETPOS));

    Pump(300);
    EXPECT_EQ(1u, CountSteps(hSpin)) << "repeated before the 400 ms delay";

    ASSERT_TRUE(PumpUntil([&] { return CountSteps(hSpin) >= 2; }, 3000));
    DWORD dwFirstRepeat = GetTickCount();
    EXPECT_GE(dwFirstRepeat - dwPress, 350u);

    ASSERT_TRUE(PumpUntil([&] { return CountSteps(hSpin) >= 6; }, 3000));
    EXPECT_LT(GetTickCount() - dwFirstRepeat, 1200u) << "four repeats should take about 200 ms";

    Send(hSpin, WM_LBUTTONUP, 0, MAKELPARAM(size.cx / 2, size.cy / 4));
    size_t cSteps = CountSteps(hSpin);
    Pump(200);
    EXPECT_EQ(cSteps, CountSteps(hSpin)) << "repeated after the button was released";
    EXPECT_EQ(100 + (LRESULT)cSteps, Send(hSpin, SPM_GETPOS));
    for (const Note& n : StepsOf(hSpin))
        EXPECT_EQ(SPN_STEPUPPER, LOWORD(n.wParam));
}

// From 199 the first step reaches 200; each repeat after that keeps reporting 200 with the step
// code, since SPS_QUIETLIMIT is not set.
TEST_F(ControlsTest, RepeatAtTheMaximumKeepsReportingTheSamePosition)
{
    HWND hSpin = Item(IDC_SPIN);
    Send(hSpin, SPM_SETPOS, 199);
    g_notes.clear();
    SIZE size = ClientSize(hSpin);
    Send(hSpin, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(size.cx / 2, size.cy / 4));
    ASSERT_TRUE(PumpUntil([&] { return CountSteps(hSpin) >= 4; }, 3000));
    Send(hSpin, WM_LBUTTONUP, 0, MAKELPARAM(size.cx / 2, size.cy / 4));
    for (const Note& n : StepsOf(hSpin))
        EXPECT_EQ(MAKEWPARAM(SPN_STEPUPPER, 200), n.wParam);
    EXPECT_EQ(200, Send(hSpin, SPM_GETPOS));
}

// Moving into the other half keeps the capture but stops the repeat; 700 ms is well past the 400
// ms delay, so any running repeat would have added a step.
TEST_F(ControlsTest, DraggingOutOfThePressedHalfPausesTheRepeat)
{
    HWND hSpin = Item(IDC_SPIN);
    SIZE size = ClientSize(hSpin);
    int x = size.cx / 2;
    Send(hSpin, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 2));
    ASSERT_EQ(1u, CountSteps(hSpin));

    // Into the other half: still captured, no repetition.
    Send(hSpin, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, size.cy - 2));
    Pump(700);
    EXPECT_EQ(1u, CountSteps(hSpin));
    EXPECT_EQ(hSpin, GetCapture());

    // Back into the row just past the middle, still the upper half's area.
    Send(hSpin, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, size.cy / 2));
    // At least two steps beyond the first show that repetition started again.
    EXPECT_TRUE(PumpUntil([&] { return CountSteps(hSpin) >= 3; }, 3000)) << "repetition did not resume";

    Send(hSpin, WM_LBUTTONUP, 0, MAKELPARAM(x, size.cy / 2));
    EXPECT_NE(hSpin, GetCapture());
}

// 600 ms is longer than the repeat delay, so a repeat still running would add a step. In the
// second part, SetCapture on the dialog takes the capture away from the spin, which must end its
// press.
TEST_F(ControlsTest, CancelModeAndLostCaptureEndThePress)
{
    HWND hSpin = Item(IDC_SPIN);
    SIZE size = ClientSize(hSpin);

    Send(hSpin, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(size.cx / 2, 2));
    Send(hSpin, WM_CANCELMODE);
    EXPECT_NE(hSpin, GetCapture());
    Pump(600);
    EXPECT_EQ(1u, CountSteps(hSpin)) << "cancel mode left the repeat running";

    g_notes.clear();
    Send(hSpin, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(size.cx / 2, 2));
    SetCapture(m_hDlg);
    Pump(600);
    EXPECT_EQ(1u, CountSteps(hSpin)) << "losing the capture left the repeat running";
    ReleaseCapture();
}

// ---------------------------------------------------------------------------
// Painting

TEST_F(ControlsTest, SpinPaintsRaisedPressedAndDisabledLooks)
{
    // On a 16 by 40 spin the frame colour marks the corners and the middle line at y=20; raised
    // halves have highlight at top and left and two pixels of shadow at right and bottom; each
    // arrow is a dark-slot triangle 7 wide and 4 tall.
    HWND hSpin = NewSpin(0x19, L"0,10,5", 16, 40);
    ASSERT_NE(nullptr, hSpin);
    SetSlotColors(hSpin);
    // Search areas inside each half, clear of the borders.
    const RECT rcUpper = {2, 2, 13, 18};
    const RECT rcLower = {2, 22, 13, 38};
    const COLORREF crDark = kSlotColors[COLORSLOT_DARK];

    Snapshot raised = Render(hSpin);
    ASSERT_EQ(16, raised.cx);
    EXPECT_EQ(kSlotColors[COLORSLOT_FRAME], raised.At(0, 0));
    EXPECT_EQ(kSlotColors[COLORSLOT_FRAME], raised.At(-1, -1));
    EXPECT_EQ(kSlotColors[COLORSLOT_FRAME], raised.At(8, 20)) << "middle line";
    EXPECT_EQ(kSlotColors[COLORSLOT_HIGHLIGHT], raised.At(1, 6));
    EXPECT_EQ(kSlotColors[COLORSLOT_HIGHLIGHT], raised.At(6, 1));
    EXPECT_EQ(kSlotColors[COLORSLOT_SHADOW], raised.At(14, 6));
    EXPECT_EQ(kSlotColors[COLORSLOT_SHADOW], raised.At(13, 6));
    EXPECT_EQ(kSlotColors[COLORSLOT_SHADOW], raised.At(6, 19));
    EXPECT_EQ(kSlotColors[COLORSLOT_SHADOW], raised.At(6, 18));
    EXPECT_EQ(kSlotColors[COLORSLOT_HIGHLIGHT], raised.At(6, 21));
    EXPECT_EQ(kSlotColors[COLORSLOT_FACE], raised.At(3, 3));
    Blob upArrow = FindBlob(raised, crDark, rcUpper);
    Blob downArrow = FindBlob(raised, crDark, rcLower);
    ASSERT_GT(upArrow.cPixels, 0);
    ASSERT_GT(downArrow.cPixels, 0);
    EXPECT_EQ(7, upArrow.rcBox.right - upArrow.rcBox.left);
    EXPECT_EQ(4, upArrow.rcBox.bottom - upArrow.rcBox.top);
    EXPECT_LT(upArrow.cxFirstRow, upArrow.cxLastRow) << "upper arrow points up";
    EXPECT_GT(downArrow.cxFirstRow, downArrow.cxLastRow) << "lower arrow points down";

    // Pressed, the upper half has shadow at top and left, face at right and bottom, and its arrow
    // moved one pixel right and down.
    Send(hSpin, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(8, 5));
    Snapshot pressed = Render(hSpin);
    EXPECT_EQ(kSlotColors[COLORSLOT_SHADOW], pressed.At(1, 6));
    EXPECT_EQ(kSlotColors[COLORSLOT_SHADOW], pressed.At(6, 1));
    EXPECT_EQ(kSlotColors[COLORSLOT_FACE], pressed.At(14, 6)) << "no shadow on the right when pressed";
    EXPECT_EQ(kSlotColors[COLORSLOT_FACE], pressed.At(6, 19));
    Blob pressedArrow = FindBlob(pressed, crDark, rcUpper);
    EXPECT_EQ(upArrow.rcBox.left + 1, pressedArrow.rcBox.left);
    EXPECT_EQ(upArrow.rcBox.top + 1, pressedArrow.rcBox.top);
    EXPECT_EQ(kSlotColors[COLORSLOT_HIGHLIGHT], pressed.At(6, 21)) << "the other half stays raised";

    // Outside the pressed half it looks raised again.
    Send(hSpin, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(8, 35));
    Snapshot outside = Render(hSpin);
    EXPECT_EQ(kSlotColors[COLORSLOT_HIGHLIGHT], outside.At(1, 6));
    EXPECT_EQ(upArrow.rcBox.left, FindBlob(outside, crDark, rcUpper).rcBox.left);
    Send(hSpin, WM_LBUTTONUP, 0, MAKELPARAM(8, 35));

    // Disabled arrows are drawn with the shadow and highlight slots instead of the dark slot.
    EnableWindow(hSpin, FALSE);
    Snapshot disabled = Render(hSpin);
    EXPECT_EQ(0, FindBlob(disabled, crDark, {0, 0, 16, 40}).cPixels) << "disabled arrows are not filled";
    RECT rcInner = {2, 2, 12, 17};
    EXPECT_GT(FindBlob(disabled, kSlotColors[COLORSLOT_SHADOW], rcInner).cPixels, 0);
    EXPECT_GT(FindBlob(disabled, kSlotColors[COLORSLOT_HIGHLIGHT], rcInner).cPixels, 0);

    EnableWindow(hSpin, TRUE);
    EXPECT_EQ(upArrow.cPixels, FindBlob(Render(hSpin), crDark, rcUpper).cPixels);
    DestroyWindow(hSpin);

    // Created disabled: never gets WM_ENABLE, still looks disabled.
    hSpin = NewSpin(0x19 | WS_DISABLED, L"0,10,5", 16, 40);
    SetSlotColors(hSpin);
    EXPECT_EQ(0, FindBlob(Render(hSpin), crDark, {0, 0, 16, 40}).cPixels);
    DestroyWindow(hSpin);
}

struct Probe {
    int x, y;  // negative: from the right or bottom edge
    int iSlot; // or SENTINEL
};

struct CaptionBorderCase {
    const char* pszName;
    DWORD dwStyle;
    const wchar_t* pszText;
    std::vector<Probe> aProbes;
};

// Each caption is 60 by 30. The probes show the first number of the text as the border thickness:
// with "2,0,0" pixels 0 and 1 are border and pixel 2 is untouched. Sunken gives dark at top-left
// and highlight at bottom-right, raised the reverse. The text panel insets its border by two face
// pixels and draws shadow at top-left even with CPS_RAISED.
TEST_F(ControlsTest, CaptionBordersFollowTheStyle)
{
    const int F = COLORSLOT_FACE, D = COLORSLOT_DARK, S = COLORSLOT_SHADOW, L = COLORSLOT_HIGHLIGHT,
              O = COLORSLOT_FRAME, X = SENTINEL;
    const CaptionBorderCase aCases[] = {
        {"sunken", 0, L"2,0,0", {{0, 0, D}, {1, 1, D}, {-1, -1, L}, {-2, -2, L}, {2, 2, X}, {-3, -3, X}}},
        {"raised", CPS_RAISED, L"2,0,0", {{0, 0, L}, {1, 1, L}, {-1, -1, D}, {-2, -2, D}, {2, 2, X}}},
        {"raised wins over sunken", CPS_RAISED | CPS_SUNKEN, L"1,0,0", {{0, 0, L}, {-1, -1, D}}},
        {"fill moves in by one", CPS_RAISED | CPS_FILL, L"2,0,0",
         {{0, 0, F}, {-1, -1, F}, {1, 1, L}, {2, 2, L}, {-2, -2, D}, {-3, -3, D}, {3, 3, F}}},
        {"outline inside the border", CPS_RAISED | CPS_OUTLINE, L"1,0,0",
         {{0, 0, L}, {1, 1, O}, {-2, -2, O}, {2, 2, X}}},
        {"text without numbers gives no border", CPS_RAISED, L"help", {{0, 0, X}, {-1, -1, X}}},
        {"text panel", CPS_TEXTPANEL | CPS_RAISED, L"2,11,12",
         {{0, 0, F}, {1, 1, F}, {2, 2, S}, {3, 3, S}, {-3, -3, L}, {-4, -4, L}, {4, 4, F}, {-1, -1, F}}},
        {"text panel with outline", CPS_TEXTPANEL | CPS_OUTLINE, L"2,0,0",
         {{2, 2, S}, {4, 4, O}, {-5, -5, O}, {5, 5, F}}},
    };
    for (const CaptionBorderCase& c : aCases) {
        HWND hCaption = NewCaption(c.dwStyle, c.pszText, 60, 30);
        ASSERT_NE(nullptr, hCaption) << c.pszName;
        SetSlotColors(hCaption);
        Snapshot snap = Render(hCaption);
        for (const Probe& p : c.aProbes)
            EXPECT_EQ(Expected(p.iSlot), snap.At(p.x, p.y)) << c.pszName << " at " << p.x << "," << p.y;
        DestroyWindow(hCaption);
    }
}

TEST_F(ControlsTest, CaptionTextWrapsInsideTheFrame)
{
    // A 160 by 80 text panel with a two-pixel border; rcInner is the area inside the border. Text
    // is drawn in the frame slot's colour.
    HWND hCaption = NewCaption(CPS_TEXTPANEL | CPS_RAISED, L"2,11,12", 160, 80);
    ASSERT_NE(nullptr, hCaption);
    SetSlotColors(hCaption);
    const COLORREF crText = kSlotColors[COLORSLOT_FRAME];
    const RECT rcInner = {4, 4, 156, 76};

    // Empty text: only the frame.
    Snapshot empty = Render(hCaption);
    // With no text, every inner pixel is face: 152 times 72.
    EXPECT_EQ((int)((rcInner.right - rcInner.left) * (rcInner.bottom - rcInner.top)),
              FindBlob(empty, kSlotColors[COLORSLOT_FACE], rcInner).cPixels);

    // The line height of DEFAULT_GUI_FONT tells whether the drawn text used one line or more.
    HDC hdc = GetDC(hCaption);
    HGDIOBJ hOld = SelectObject(hdc, GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICW tm;
    GetTextMetricsW(hdc, &tm);
    SelectObject(hdc, hOld);
    ReleaseDC(hCaption, hdc);
    const int yText = 2 + 3;  // border width, then the top margin

    EXPECT_TRUE(Send(hCaption, WM_SETTEXT, 0, (LPARAM)L"Short"));
    Blob shortText = FindBlob(Render(hCaption), crText, rcInner);
    ASSERT_GT(shortText.cPixels, 0);
    EXPECT_LE(shortText.rcBox.bottom, yText + tm.tmHeight) << "one line";
    // Text starts at least the border width plus a 5-pixel margin from the left edge.
    EXPECT_GE(shortText.rcBox.left, 2 + 5);

    Send(hCaption, WM_SETTEXT, 0,
         (LPARAM)L"Click here and enter your custom size name. The width and height follow.");
    Blob longText = FindBlob(Render(hCaption), crText, rcInner);
    EXPECT_GT(longText.rcBox.bottom, yText + tm.tmHeight) << "long text wraps onto a second line";
    EXPECT_LE(longText.rcBox.right, 160 - 2 - 5) << "text stays inside the right margin";

    // The window text keeps the creation numbers.
    WCHAR szWindowText[32];
    GetWindowTextW(hCaption, szWindowText, 32);
    EXPECT_STREQ(L"2,11,12", szWindowText);

    // Over-long text is cut, not overrun.
    std::wstring sLong(1000, L'x');
    // 1000 characters are accepted and still draw something.
    EXPECT_TRUE(Send(hCaption, WM_SETTEXT, 0, (LPARAM)sLong.c_str()));
    EXPECT_GT(FindBlob(Render(hCaption), crText, rcInner).cPixels, 0);

    Send(hCaption, WM_SETTEXT, 0, (LPARAM)L"");
    EXPECT_EQ(0, FindBlob(Render(hCaption), crText, rcInner).cPixels);
    // A null text pointer draws no text, the same as an empty string.
    Send(hCaption, WM_SETTEXT, 0, 0);
    EXPECT_EQ(0, FindBlob(Render(hCaption), crText, rcInner).cPixels);
    DestroyWindow(hCaption);
}

// ---------------------------------------------------------------------------
// Subclassing

TEST_F(ControlsTest, SubclassedControlsReportHitTestAndFocus)
{
    // Every slot needs its recorded class procedure. Seven controls get subclassed: both spins
    // plus the edit, button, combo box, list box and scroll bar. aiClass gives each one's
    // SubclassIndex slot.
    for (int i = 0; i < SUBCLASS_COUNT; i++)
        ASSERT_NE(nullptr, g_apfnClassProcs[i]) << "class " << i;
    EXPECT_EQ(7, SubclassChildControls(m_hDlg));

    const int aidSubclassed[] = {IDC_SPIN, IDC_HSPIN, IDC_EDIT, IDC_BUTTON, IDC_COMBO, IDC_LIST, IDC_SCROLL};
    const int aiClass[] = {5, 5, 2, 0, 1, 3, 4};
    for (size_t k = 0; k < sizeof(aidSubclassed) / sizeof(aidSubclassed[0]); k++) {
        HWND hCtl = Item(aidSubclassed[k]);
        RECT rc;
        GetWindowRect(hCtl, &rc);
        LPARAM lPoint = MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
        // Calling the class procedure directly skips PassOn, so it gives the reference result with
        // no notification; the notes are cleared only after this call.
        LRESULT lDirect = CallWindowProcW(g_apfnClassProcs[aiClass[k]], hCtl, WM_NCHITTEST, 0, lPoint);
        g_notes.clear();
        LRESULT lHit = Send(hCtl, WM_NCHITTEST, 0, lPoint);
        EXPECT_EQ(lDirect, lHit) << "control " << aidSubclassed[k];
        ASSERT_EQ(1u, g_notes.size()) << "control " << aidSubclassed[k];
        EXPECT_EQ((UINT)WM_COMMAND, g_notes[0].uMsg);
        EXPECT_EQ((WPARAM)CMD_CONTROLPOINTED, g_notes[0].wParam);
        EXPECT_EQ((LPARAM)hCtl, g_notes[0].lParam);
    }

    // Neither the static nor the caption control is subclassed.
    for (int id : {IDC_LABEL, IDC_CAPTION}) {
        g_notes.clear();
        // The point does not matter; only whether any notification arrives.
        Send(Item(id), WM_NCHITTEST, 0, 0);
        EXPECT_TRUE(g_notes.empty()) << "control " << id;
    }

    // Focus.
    HWND hEdit = Item(IDC_EDIT);
    // Focus moves elsewhere first, so the SetFocus on the edit really changes focus. Other notes,
    // such as the edit's own notifications, may arrive too, so the list is searched for the one
    // wanted.
    SetFocus(Item(IDC_BUTTON));
    g_notes.clear();
    SetFocus(hEdit);
    bool bReported = false;
    for (const Note& n : g_notes)
        bReported |= n.uMsg == WM_COMMAND && n.wParam == CMD_CONTROLPOINTED && n.lParam == (LPARAM)hEdit;
    EXPECT_TRUE(bReported);

    // The controls still work through their class procedures.
    SetWindowTextW(hEdit, L"123");
    WCHAR sz[8];
    GetWindowTextW(hEdit, sz, 8);
    EXPECT_STREQ(L"123", sz);
    EXPECT_EQ(0, Send(Item(IDC_LIST), LB_ADDSTRING, 0, (LPARAM)L"one"));
    EXPECT_EQ(1, Send(Item(IDC_LIST), LB_GETCOUNT));
    EXPECT_EQ(100, Send(Item(IDC_SPIN), SPM_GETPOS));
    g_notes.clear();
    // y=2 is in the template spin's upper half, which raises 100 to 101; this shows the spin still
    // steps after subclassing.
    Click(Item(IDC_SPIN), ClientSize(Item(IDC_SPIN)).cx / 2, 2);
    EXPECT_EQ(101, Send(Item(IDC_SPIN), SPM_GETPOS));
    EXPECT_EQ(1u, CountSteps(Item(IDC_SPIN)));
}

TEST_F(ControlsTest, PointingWithTheRealMouseReportsTheControl)
{
    ASSERT_GT(SubclassChildControls(m_hDlg), 0);
    HWND hButton = Item(IDC_BUTTON);
    RECT rc;
    GetWindowRect(hButton, &rc);
    g_notes.clear();
    // Moving the real cursor over the button makes the system hit-test it through the queue;
    // PumpUntil gives that up to 2 s to reach the dialog.
    SetCursorPos((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    auto fnReported = [&] {
        for (const Note& n : g_notes)
            if (n.wParam == CMD_CONTROLPOINTED && n.lParam == (LPARAM)hButton)
                return true;
        return false;
    };
    EXPECT_TRUE(PumpUntil(fnReported, 2000));
}

}  // namespace

/*
 * Drives a property sheet running on another thread of this test process as a user would: finding
 * it and its message boxes among the top-level windows, reading and picking pages, clicking,
 * choosing list entries, typing, pressing OK or Cancel, and capturing a window to a PNG. Steps
 * that must finish go through Ask, a send with a timeout, so a hung sheet yields FALSE instead of
 * stopping the test; steps that may open a modal window or close the sheet are posted, and the
 * Wait functions poll every kPollMs until a window appears or goes.
 */
#include "tests/support/sheet_driver.h"

#include <commctrl.h>
#include <prsht.h>

#include <cwchar>
#include <vector>

#include "res/dialog_ids.h"
#include "tests/support/png_write.h"

namespace {

// Answers from the sheet's thread; a sheet that does not answer in this
// time is treated as gone.
const UINT kAnswerMs = 5000;
const DWORD kPollMs = 20;

// SMTO_ABORTIFHUNG gives up at once on a thread that seems hung; *plResult is written only when an
// answer came.
BOOL Ask(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* plResult)
{
    DWORD_PTR dwResult = 0;
    if (!SendMessageTimeoutW(hWnd, uMsg, wParam, lParam, SMTO_ABORTIFHUNG, kAnswerMs, &dwResult))
        return FALSE;
    if (plResult)
        *plResult = static_cast<LRESULT>(dwResult);
    return TRUE;
}

BOOL IsClass(HWND hWnd, const wchar_t* pszClass)
{
    wchar_t sz[64];
    return GetClassNameW(hWnd, sz, 64) > 0 && _wcsicmp(sz, pszClass) == 0;
}

HWND TabControl(HWND hSheet)
{
    return FindWindowExW(hSheet, nullptr, WC_TABCONTROLW, nullptr);
}

// A top-level dialog window of this process that holds a tab control.
BOOL CALLBACK FindSheet(HWND hWnd, LPARAM lParam)
{
    DWORD dwProcess = 0;
    GetWindowThreadProcessId(hWnd, &dwProcess);
    // Returning FALSE stops EnumWindows at the first match, so with several sheets open the first
    // in enumeration order is taken.
    if (dwProcess == GetCurrentProcessId() && IsWindowVisible(hWnd) && IsClass(hWnd, L"#32770") && TabControl(hWnd)) {
        *reinterpret_cast<HWND*>(lParam) = hWnd;
        return FALSE;
    }
    return TRUE;
}

struct BoxSearch {
    const wchar_t* pszTitle;
    HWND hFound;
};

BOOL CALLBACK FindBox(HWND hWnd, LPARAM lParam)
{
    BoxSearch* pSearch = reinterpret_cast<BoxSearch*>(lParam);
    DWORD dwProcess = 0;
    GetWindowThreadProcessId(hWnd, &dwProcess);
    wchar_t szTitle[128];
    // Titles are compared in full and with case; a title of 128 characters or more is read cut
    // short and cannot match.
    if (dwProcess == GetCurrentProcessId() && IsWindowVisible(hWnd) && GetWindowTextW(hWnd, szTitle, 128) &&
        lstrcmpW(szTitle, pSearch->pszTitle) == 0) {
        pSearch->hFound = hWnd;
        return FALSE;
    }
    return TRUE;
}

BOOL PressButton(HWND hSheet, int iButton)
{
    // Posted, not sent: the call returns before the sheet acts, and the sheet may be destroyed
    // afterwards, which SheetWaitGone can await.
    return IsWindow(hSheet) && PostMessageW(hSheet, PSM_PRESSBUTTON, iButton, 0);
}

}  // namespace

HWND SheetWaitForWindow(DWORD dwTimeoutMs)
{
    DWORD dwStart = GetTickCount();
    for (;;) {
        HWND hSheet = nullptr;
        EnumWindows(FindSheet, reinterpret_cast<LPARAM>(&hSheet));
        // A page is current once the sheet has finished creating itself.
        if (hSheet && SheetCurrentPage(hSheet))
            return hSheet;
        // Unsigned subtraction stays right across the wrap of the tick count; the windows are
        // searched once before the first timeout test.
        if (GetTickCount() - dwStart >= dwTimeoutMs)
            return nullptr;
        Sleep(kPollMs);
    }
}

BOOL SheetWaitGone(HWND hSheet, DWORD dwTimeoutMs)
{
    DWORD dwStart = GetTickCount();
    while (IsWindow(hSheet)) {
        if (GetTickCount() - dwStart >= dwTimeoutMs)
            return FALSE;
        Sleep(kPollMs);
    }
    return TRUE;
}

int SheetPageCount(HWND hSheet)
{
    LRESULT lCount = 0;
    HWND hTab = TabControl(hSheet);
    // -1 when there is no tab control or it does not answer, so 0 means a tab control with no
    // pages.
    return hTab && Ask(hTab, TCM_GETITEMCOUNT, 0, 0, &lCount) ? static_cast<int>(lCount) : -1;
}

BOOL SheetPageTitle(HWND hSheet, int iPage, wchar_t* pszText, int cchText)
{
    HWND hTab = TabControl(hSheet);
    if (!hTab || cchText <= 0)
        return FALSE;
    // The tab control copies into a buffer of the caller's process, which
    // is this one: the sheet's thread may write into it directly.
    TCITEMW item = {};
    item.mask = TCIF_TEXT;
    item.pszText = pszText;
    item.cchTextMax = cchText;
    pszText[0] = L'\0';
    LRESULT lOk = 0;
    // TRUE only when the tab control answered and reported success; after a failure the buffer
    // holds an empty text.
    return Ask(hTab, TCM_GETITEMW, iPage, reinterpret_cast<LPARAM>(&item), &lOk) && lOk;
}

BOOL SheetSelectPage(HWND hSheet, int iPage)
{
    LRESULT lOk = 0;
    return Ask(hSheet, PSM_SETCURSEL, iPage, 0, &lOk) && lOk;
}

HWND SheetCurrentPage(HWND hSheet)
{
    LRESULT lPage = 0;
    return Ask(hSheet, PSM_GETCURRENTPAGEHWND, 0, 0, &lPage) ? reinterpret_cast<HWND>(lPage) : nullptr;
}

HWND SheetFindControl(HWND hSheet, int idControl)
{
    HWND hPage = SheetCurrentPage(hSheet);
    HWND hControl = hPage ? GetDlgItem(hPage, idControl) : nullptr;
    // The current page is looked at first, then the sheet's own children such as its buttons; an
    // id present on both resolves to the page's control.
    return hControl ? hControl : GetDlgItem(hSheet, idControl);
}

BOOL SheetClickButton(HWND hControl)
{
    // A disabled button is refused; otherwise the send waits for the click's handler, so a handler
    // busy longer than kAnswerMs gives FALSE.
    return hControl && IsWindowEnabled(hControl) && Ask(hControl, BM_CLICK, 0, 0, nullptr);
}

BOOL SheetChooseListEntry(HWND hControl, int iEntry)
{
    UINT uSet, uNotify;
    if (IsClass(hControl, WC_COMBOBOXW)) {
        uSet = CB_SETCURSEL;
        uNotify = CBN_SELCHANGE;
    } else if (IsClass(hControl, WC_LISTBOXW)) {
        uSet = LB_SETCURSEL;
        uNotify = LBN_SELCHANGE;
    } else {
        return FALSE;
    }
    LRESULT lSel = 0;
    // Both answer the index, or -1 (CB_ERR, LB_ERR) for an entry out of range.
    if (!Ask(hControl, uSet, iEntry, 0, &lSel) || lSel != iEntry)
        return FALSE;
    // Setting the selection in code brings no selection-change notice, so the parent is sent the
    // one a user's choice would bring.
    WPARAM wParam = MAKEWPARAM(GetDlgCtrlID(hControl), uNotify);
    return Ask(GetParent(hControl), WM_COMMAND, wParam, reinterpret_cast<LPARAM>(hControl), nullptr);
}

BOOL SheetTypeText(HWND hEdit, const wchar_t* pszText)
{
    if (!hEdit || !Ask(hEdit, EM_SETSEL, 0, -1, nullptr))
        return FALSE;
    // A backspace clears the selection, so an empty text empties the edit.
    if (!Ask(hEdit, WM_CHAR, VK_BACK, 1, nullptr))
        return FALSE;
    // Each character goes as its own WM_CHAR with a repeat count of 1, so the edit handles it as
    // if typed.
    for (const wchar_t* p = pszText; *p; ++p) {
        if (!Ask(hEdit, WM_CHAR, *p, 1, nullptr))
            return FALSE;
    }
    return TRUE;
}

BOOL SheetPressOk(HWND hSheet)
{
    return PressButton(hSheet, PSBTN_OK);
}

BOOL SheetPressCancel(HWND hSheet)
{
    return PressButton(hSheet, PSBTN_CANCEL);
}

HWND SheetWaitForBox(const wchar_t* pszTitle, DWORD dwTimeoutMs)
{
    BoxSearch search = {pszTitle, nullptr};
    // With a timeout of 0 the loop never runs and nullptr comes back; otherwise the windows are
    // searched at least once.
    for (DWORD dwStart = GetTickCount(); !search.hFound && GetTickCount() - dwStart < dwTimeoutMs;) {
        EnumWindows(FindBox, reinterpret_cast<LPARAM>(&search));
        if (!search.hFound)
            Sleep(kPollMs);
    }
    return search.hFound;
}

BOOL SheetBoxText(HWND hBox, wchar_t* pszText, int cchText)
{
    if (cchText <= 0)
        return FALSE;
    pszText[0] = 0;
    // The message box's text is its static control 0xFFFF.
    return GetDlgItemTextW(hBox, 0xFFFF, pszText, cchText) > 0;
}

void SheetAnswerBox(HWND hBox, int idButton, DWORD dwTimeoutMs)
{
    // Posted so the box's own loop handles the click; the call then waits up to dwTimeoutMs for
    // the box to be gone and returns either way.
    PostMessageW(hBox, WM_COMMAND, MAKEWPARAM(idButton, BN_CLICKED), 0);
    SheetWaitGone(hBox, dwTimeoutMs);
}

void SheetSettle(HWND hWnd)
{
    // Each WM_NULL is answered only once the window's thread is back at its messages, so three
    // rounds with 30 ms pauses let queued work run.
    for (int i = 0; i < 3; ++i) {
        Sleep(30);
        Ask(hWnd, WM_NULL, 0, 0, nullptr);
    }
}

BOOL SheetCaptureToPng(HWND hWnd, const wchar_t* pszPath)
{
    RECT rc;
    if (!GetWindowRect(hWnd, &rc) || rc.right <= rc.left || rc.bottom <= rc.top)
        return FALSE;
    // Everything painted and on the screen before it is read back.
    RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Ask(hWnd, WM_NULL, 0, 0, nullptr);
    GdiFlush();
    Sleep(100);

    int cx = rc.right - rc.left;
    int cy = rc.bottom - rc.top;
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = cx;
    bmi.bmiHeader.biHeight = -cy;  // top-down rows
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;

    BOOL bOk = FALSE;
    std::vector<uint8_t> png;
    // Pixels are copied from the screen, so whatever covers the window's rectangle is captured as
    // well.
    HDC hdcScreen = GetDC(nullptr);
    if (hdcScreen) {
        HDC hdcMem = CreateCompatibleDC(hdcScreen);
        void* pBits = nullptr;
        // At 32 bits per pixel each row is 4 x cx bytes, already a multiple of 4, so rows lie back
        // to back as EncodePngRgb expects.
        HBITMAP hbm = CreateDIBSection(hdcScreen, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
        if (hdcMem && hbm) {
            HGDIOBJ hOld = SelectObject(hdcMem, hbm);
            if (BitBlt(hdcMem, 0, 0, cx, cy, hdcScreen, rc.left, rc.top, SRCCOPY)) {
                GdiFlush();
                // 32-bit DIB pixels read as 0x00RRGGBB.
                png = EncodePngRgb(static_cast<const uint32_t*>(pBits), cx, cy);
                bOk = TRUE;
            }
            SelectObject(hdcMem, hOld);
        }
        if (hbm)
            DeleteObject(hbm);
        if (hdcMem)
            DeleteDC(hdcMem);
        ReleaseDC(nullptr, hdcScreen);
    }
    if (!bOk)
        return FALSE;

    HANDLE hFile = CreateFileW(pszPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return FALSE;
    DWORD cbWritten = 0;
    bOk = WriteFile(hFile, png.data(), static_cast<DWORD>(png.size()), &cbWritten, nullptr) && cbWritten == png.size();
    if (!CloseHandle(hFile))
        bOk = FALSE;
    // A file left by a failed or short write is removed, so only complete pictures remain.
    if (!bOk)
        DeleteFileW(pszPath);
    return bOk;
}

std::wstring SheetBoxText(HWND hBox)
{
    wchar_t sz[512] = L"";
    SheetBoxText(hBox, sz, 512);
    return sz;
}

BOOL SheetPostListEntry(HWND hControl, int iEntry)
{
    LRESULT lSel = 0;
    // A negative entry is refused, since -1 would match CB_ERR; the notice is posted, so the call
    // returns while the page's handler may still run, for example while it shows a message box.
    if (!hControl || iEntry < 0 || !Ask(hControl, CB_SETCURSEL, iEntry, 0, &lSel) || lSel != iEntry)
        return FALSE;
    return PostMessageW(GetParent(hControl), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hControl), CBN_SELCHANGE),
                        reinterpret_cast<LPARAM>(hControl));
}

int SheetUserPaperEntry(HWND hPage)
{
    HWND hList = GetDlgItem(hPage, IDC_BASIC_PAPER);
    LRESULT lCount = 0;
    if (!hList || !Ask(hList, CB_GETCOUNT, 0, 0, &lCount))
        return -1;
    for (int i = 0; i < int(lCount); ++i) {
        LRESULT lData = 0;
        // Found by item data, not position, so the order of the paper entries does not matter; -1
        // when no entry carries DMPAPER_USER.
        if (Ask(hList, CB_GETITEMDATA, i, 0, &lData) && lData == DMPAPER_USER)
            return i;
    }
    return -1;
}

HWND SheetWaitForOtherBox(const wchar_t* pszTitle, HWND hExcept, DWORD dwTimeoutMs)
{
    // Sleep sits in the increment, so the windows are searched once before any wait or timeout
    // test, even with a timeout of 0.
    for (DWORD dwStart = GetTickCount();; Sleep(kPollMs)) {
        for (HWND h = FindWindowExW(nullptr, nullptr, nullptr, pszTitle); h;
             h = FindWindowExW(nullptr, h, nullptr, pszTitle)) {
            DWORD dwProcess = 0;
            GetWindowThreadProcessId(h, &dwProcess);
            // hExcept lets a caller skip a box it already holds, such as one answered and still
            // closing.
            if (h != hExcept && dwProcess == GetCurrentProcessId() && IsWindowVisible(h))
                return h;
        }
        if (GetTickCount() - dwStart >= dwTimeoutMs)
            return nullptr;
    }
}

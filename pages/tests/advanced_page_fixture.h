// The harness of the Advanced page's tests: a context opened for the
// suite's test printer (tests/support/sheet_fixture.h), the page shown in a real property sheet under Xvfb and driven
// from a second thread like a user would, and small readers of its
// controls (inline: a test file uses those it needs). Each test program
// includes it from one file only (it registers the module environment).
#pragma once

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <compstui.h>
#include <prsht.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "controls/controls.h"
#include "core/module.h"
#include "core/printer_context.h"
#include "pages/advanced_link.h"
#include "pages/pages.h"
#include "res/dialog_ids.h"
#include "res/resource.h"
#include "settings/job_settings.h"
#include "settings/print_options.h"
#include "tests/support/module_in_process.h"
#include "tests/support/sheet_driver.h"
#include "tests/support/sheet_fixture.h"
#include "tests/support/sheet_script.h"

namespace {

const wchar_t kDescriptionFile[] = L"fixtures/BASICPG.PPD";
const DWORD kWaitMs = 5000;
const BYTE kUnitModel = 101;  // has a duplex unit
const BYTE kPlainModel = 0;   // has none

struct ResultLog {
    int cCalls;
    LPARAM lPage;
    LPARAM lResult;
};
ResultLog g_result;

LONG_PTR CALLBACK FakeComPropSheet(HANDLE, UINT uFunction, LPARAM lParam1, LPARAM lParam2)
{
    if (uFunction == CPSFUNC_SET_RESULT) {
        ++g_result.cCalls;
        g_result.lPage = lParam1;
        g_result.lResult = lParam2;
    }
    return 1;
}
HANDLE const kAdvancedPageHandle = reinterpret_cast<HANDLE>(0x5151);

// --- reading the page ---------------------------------------------------------

inline std::wstring Text(HWND hPage, int id)
{
    wchar_t sz[256] = L"";
    GetDlgItemTextW(hPage, id, sz, 256);
    return sz;
}
inline std::wstring ResString(UINT uId)
{
    wchar_t sz[512] = L"";
    LoadStringW(g_hResModule, uId, sz, 512);
    return sz;
}
inline BOOL Shown(HWND hPage, int id)
{
    return IsWindowVisible(GetDlgItem(hPage, id));
}
inline BOOL Enabled(HWND hPage, int id)
{
    return IsWindowEnabled(GetDlgItem(hPage, id));
}
inline BOOL Checked(HWND hPage, int id)
{
    return IsDlgButtonChecked(hPage, id) == BST_CHECKED;
}
inline RECT Rect(HWND hPage, int id)
{
    RECT rc = {};
    GetWindowRect(GetDlgItem(hPage, id), &rc);
    MapWindowPoints(nullptr, hPage, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}
inline BOOL Neutralised(HWND hPage, int id)
{
    return Text(hPage, id).find(L"&&&~") != std::wstring::npos;
}

// --- acting on it ----------------------------------------------------------------

inline void Click(HWND hPage, int id)
{
    ASSERT_TRUE(SheetClickButton(GetDlgItem(hPage, id))) << "control " << id;
    SheetSettle(hPage);
}

// A click whose handler opens a box: posted, so the caller can answer it.
inline void PostClick(HWND hPage, int id)
{
    HWND hControl = GetDlgItem(hPage, id);
    PostMessageW(hControl, BM_CLICK, 0, 0);
}

inline void PostTyping(HWND hEdit, const wchar_t* pszText)
{
    PostMessageW(hEdit, EM_SETSEL, 0, -1);
    PostMessageW(hEdit, WM_CHAR, VK_BACK, 1);
    for (const wchar_t* p = pszText; *p; ++p)
        PostMessageW(hEdit, WM_CHAR, *p, 1);
}

// Waits for the box, checks its text and answers it; FALSE when none came.
inline BOOL Answer(const std::wstring& title, UINT uTextId, int idButton)
{
    HWND hBox = SheetWaitForBox(title.c_str(), kWaitMs);
    EXPECT_NE(nullptr, hBox) << "no box titled " << std::string(title.begin(), title.end());
    if (!hBox)
        return FALSE;
    EXPECT_EQ(ResString(uTextId), SheetBoxText(hBox));
    SheetAnswerBox(hBox, idButton, kWaitMs);
    return TRUE;
}

inline std::wstring DriverFilesFolder()
{
    wchar_t szDir[MAX_PATH];
    DWORD cb = 0;
    if (!GetPrinterDriverDirectoryW(nullptr, nullptr, 1, reinterpret_cast<BYTE*>(szDir), sizeof(szDir), &cb))
        return L"";
    return std::wstring(szDir) + L"\\3";
}

class AdvancedPageTest : public SheetFixture {
protected:
    static void SetUpTestSuite() { InstallSuitePrinter(kDescriptionFile, L"Advanced page printer"); }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(SheetFixture::SetUp());
        m_pContext->bOwnPrintProcessor = TRUE;
        m_pContext->sheet.pfnComPropSheet = FakeComPropSheet;
        m_pContext->sheet.ahPages[SHEET_PAGE_ADVANCED] = kAdvancedPageHandle;
        Priv().bModelCode = kUnitModel;
        Priv().szDefData[0] = 0;  // no options INI unless a test writes one
        Priv().bPageRefresh = 0;
        Job().dm.dmPrintQuality = 600;
        Job().dm.dmOrientation = DMORIENT_PORTRAIT;
        Priv().sMultiplePage = 1;
        g_result = {};
    }
    void TearDown() override
    {
        if (m_pContext)
            FreePageLists(m_pContext);
        SheetFixture::TearDown();
    }
    void Reopen()
    {
        TearDown();
        SetUp();
    }

    // Shows the page (and an empty second page with bTwoPages) and runs the
    // script against it; the sheet is closed with OK (or Cancel).
    void Run(const std::function<void(HWND hSheet, HWND hPage)>& script, bool bPressOk = true,
             bool bTwoPages = false)
    {
        PROPSHEETPAGEW page = {};
        page.dwSize = sizeof(PROPSHEETPAGEW);
        page.hInstance = g_hResModule;
        page.pszTemplate = MAKEINTRESOURCEW(IDD_PAGE_ADVANCED);
        page.pfnDlgProc = AdvancedPageProc;
        page.lParam = reinterpret_cast<LPARAM>(m_pContext);
        EXPECT_TRUE(SheetRunPage(page, L"Advanced page test", bTwoPages, bPressOk, script, kWaitMs))
            << "no sheet appeared";
        EXPECT_EQ(nullptr, m_pContext->pages.advanced.hPage) << "the page forgot itself when it went";
    }
};

const int kButton1 = IDC_ADV_PANEL_BUTTON_FIRST;

}  // namespace

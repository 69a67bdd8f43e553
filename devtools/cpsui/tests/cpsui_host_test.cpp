// The property sheet host through its entry point, loaded by name as a
// printer driver's caller loads it. A fake driver's sheet callback adds its
// pages with every insertion call the host takes and reports results from
// its pages' apply notifications; a second thread works the real sheet
// window like a user (the sheet's thread sits in its modal loop).
#include <windows.h>
#include <commctrl.h>
#include <prsht.h>
#include <compstui.h>

#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "devtools/cpsui/tests/pages.h"
#include "tests/support/png_read.h"
#include "tests/support/sheet_driver.h"

namespace {

// The platform's sheet callback is CALLBACK (mingw-w64's PFNPROPSHEETUI
// leaves the convention out).
typedef LONG(CALLBACK* PFN_SHEET_UI)(PROPSHEETUI_INFO*, LPARAM);
typedef LONG(WINAPI* PFN_COMMON_SHEET)(HWND, PFN_SHEET_UI, LPARAM, LPDWORD);

const DWORD kWaitMs = 15000;
// The sheet frame's Apply button (comctl32).
const int kApplyButtonId = 0x3021;
// Not a reason: a page's apply notification, logged beside the reasons.
const WORD kApplyEvent = 0x100;

// The fake driver's pages in the order it adds them, and the order the
// sheet shows them in (Delta goes before Beta).
enum FakePageIndex { kAlpha, kBeta, kGamma, kDelta, kPageCount };
const wchar_t* const kPageTitles[kPageCount] = {L"Alpha", L"Beta", L"Gamma", L"Delta"};
const wchar_t* const kShownOrder[kPageCount] = {L"Alpha", L"Delta", L"Beta", L"Gamma"};

struct Event {
    WORD wReason;
    LPARAM lParam;
    LRESULT lResult;     // SET_RESULT: the result handed in
    HANDLE hSetResult;   // SET_RESULT: the page it came for
};

struct FakeDriver;

struct FakePage {
    FakeDriver* pDriver;
    int iPage;
    BOOL bFromRecord;  // described by a page record: PSPINFO follows it
};

struct FakeDriver {
    // Set by the test.
    BOOL bFailInit;
    WORD wHeaderFlags;
    const wchar_t* pszTitle;

    // What the host did.
    std::vector<Event> events;
    HANDLE hComPropSheet;
    PFNCOMPROPSHEET pfnComPropSheet;
    FakePage aPages[kPageCount];
    HANDLE ahPages[kPageCount];
    LONG_PTR lShortInsert;        // insertion record one byte short
    LONG_PTR lMissingTemplate;    // page of a template that does not exist
    LONG_PTR lUnknownPageResult;  // SET_RESULT for a handle of no page
    LONG_PTR alSetResultAnswer[kPageCount];
    BOOL abPspInfoOk[kPageCount];
    HWND hHeaderParent;
    ULONG_PTR ulUserDataAtDestroy;
    int cPresses;
    int iChosen;
    wchar_t szTyped[32];
};

HINSTANCE Self()
{
    return GetModuleHandleW(nullptr);
}

INT_PTR CALLBACK FakePageProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == WM_INITDIALOG) {
        const PROPSHEETPAGEW* pRecord = reinterpret_cast<const PROPSHEETPAGEW*>(lParam);
        FakePage* pPage = reinterpret_cast<FakePage*>(pRecord->lParam);
        SetWindowLongPtrW(hDlg, DWLP_USER, reinterpret_cast<LONG_PTR>(pPage));
        FakeDriver* p = pPage->pDriver;
        if (pPage->bFromRecord) {
            const PSPINFO* pInfo = PPSPINFO_FROM_WM_INITDIALOG_LPARAM(lParam);
            p->abPspInfoOk[pPage->iPage] = pInfo->cbSize == sizeof(PSPINFO) &&
                                           pInfo->hComPropSheet == p->hComPropSheet &&
                                           pInfo->hCPSUIPage == p->ahPages[pPage->iPage] &&
                                           pInfo->pfnComPropSheet == p->pfnComPropSheet;
        }
        HWND hChoice = GetDlgItem(hDlg, IDC_CHOICE);
        for (const wchar_t* psz : {L"One", L"Two", L"Three"})
            SendMessageW(hChoice, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(psz));
        return TRUE;
    }
    FakePage* pPage = reinterpret_cast<FakePage*>(GetWindowLongPtrW(hDlg, DWLP_USER));
    if (!pPage)
        return FALSE;
    FakeDriver* p = pPage->pDriver;
    if (uMsg == WM_COMMAND) {
        if (LOWORD(wParam) == IDC_PRESS && HIWORD(wParam) == BN_CLICKED)
            ++p->cPresses;
        else if (LOWORD(wParam) == IDC_CHOICE && HIWORD(wParam) == CBN_SELCHANGE)
            p->iChosen = static_cast<int>(SendDlgItemMessageW(hDlg, IDC_CHOICE, CB_GETCURSEL, 0, 0));
        else if (LOWORD(wParam) == IDC_TEXT && HIWORD(wParam) == EN_CHANGE)
            GetDlgItemTextW(hDlg, IDC_TEXT, p->szTyped, 32);
        return TRUE;
    }
    if (uMsg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == PSN_APPLY) {
        // A driver page reports its result to the host when the sheet applies.
        p->events.push_back({static_cast<WORD>(kApplyEvent + pPage->iPage), 0, 0, nullptr});
        p->alSetResultAnswer[pPage->iPage] = p->pfnComPropSheet(
            p->hComPropSheet, CPSFUNC_SET_RESULT, reinterpret_cast<LPARAM>(p->ahPages[pPage->iPage]), CPSUI_OK);
        SetWindowLongPtrW(hDlg, DWLP_MSGRESULT, PSNRET_NOERROR);
        return TRUE;
    }
    return FALSE;
}

PROPSHEETPAGEW PageRecord(FakeDriver* p, int iPage, int idTemplate)
{
    p->aPages[iPage] = {p, iPage, TRUE};
    PROPSHEETPAGEW psp = {};
    psp.dwSize = sizeof(psp);
    psp.dwFlags = PSP_USETITLE;
    psp.hInstance = Self();
    psp.pszTemplate = MAKEINTRESOURCEW(idTemplate);
    psp.pszTitle = kPageTitles[iPage];
    psp.pfnDlgProc = FakePageProc;
    psp.lParam = reinterpret_cast<LPARAM>(&p->aPages[iPage]);
    return psp;
}

HPROPSHEETPAGE OwnPage(FakeDriver* p, int iPage)
{
    PROPSHEETPAGEW psp = PageRecord(p, iPage, IDD_PAGE_PLAIN);
    p->aPages[iPage].bFromRecord = FALSE;
    return CreatePropertySheetPageW(&psp);
}

// Adds the pages with every call the host takes, and three that it must refuse.
void AddPages(FakeDriver* p, PROPSHEETUI_INFO* pInfo)
{
    PFNCOMPROPSHEET pfn = pInfo->pfnComPropSheet;
    HANDLE h = pInfo->hComPropSheet;

    PROPSHEETPAGEW alpha = PageRecord(p, kAlpha, IDD_PAGE_CONTROLS);
    INSERTPSUIPAGE_INFO insert = {};
    insert.cbSize = sizeof(insert);
    insert.Type = PSUIPAGEINSERT_PROPSHEETPAGE;
    insert.Mode = INSPSUIPAGE_MODE_INDEX;
    insert.dwData1 = reinterpret_cast<ULONG_PTR>(&alpha);
    p->ahPages[kAlpha] = reinterpret_cast<HANDLE>(pfn(h, CPSFUNC_INSERT_PSUIPAGEW, 0, reinterpret_cast<LPARAM>(&insert)));

    // A template already in memory.
    PROPSHEETPAGEW beta = PageRecord(p, kBeta, IDD_PAGE_PLAIN);
    HRSRC hRes = FindResourceW(Self(), MAKEINTRESOURCEW(IDD_PAGE_PLAIN), MAKEINTRESOURCEW(5));
    beta.dwFlags |= PSP_DLGINDIRECT;
    beta.pResource = static_cast<LPCDLGTEMPLATEW>(LockResource(LoadResource(Self(), hRes)));
    p->ahPages[kBeta] = reinterpret_cast<HANDLE>(pfn(h, CPSFUNC_ADD_PROPSHEETPAGEW, reinterpret_cast<LPARAM>(&beta), 0));

    p->ahPages[kGamma] =
        reinterpret_cast<HANDLE>(pfn(h, CPSFUNC_ADD_HPROPSHEETPAGE, reinterpret_cast<LPARAM>(OwnPage(p, kGamma)), 0));

    INSERTPSUIPAGE_INFO before = {};
    before.cbSize = sizeof(before);
    before.Type = PSUIPAGEINSERT_HPROPSHEETPAGE;
    before.Mode = INSPSUIPAGE_MODE_BEFORE;
    before.dwData1 = reinterpret_cast<ULONG_PTR>(OwnPage(p, kDelta));
    p->ahPages[kDelta] = reinterpret_cast<HANDLE>(
        pfn(h, CPSFUNC_INSERT_PSUIPAGEW, reinterpret_cast<LPARAM>(p->ahPages[kBeta]), reinterpret_cast<LPARAM>(&before)));

    insert.cbSize = sizeof(insert) - 1;
    p->lShortInsert = pfn(h, CPSFUNC_INSERT_PSUIPAGEW, 0, reinterpret_cast<LPARAM>(&insert));
    PROPSHEETPAGEW missing = PageRecord(p, kAlpha, 999);
    p->lMissingTemplate = pfn(h, CPSFUNC_ADD_PROPSHEETPAGEW, reinterpret_cast<LPARAM>(&missing), 0);
    p->aPages[kAlpha].bFromRecord = TRUE;
    p->lUnknownPageResult = pfn(h, CPSFUNC_SET_RESULT, reinterpret_cast<LPARAM>(&insert), CPSUI_OK);
}

LONG CALLBACK FakeDriverSheets(PROPSHEETUI_INFO* pInfo, LPARAM lParam)
{
    FakeDriver* p = reinterpret_cast<FakeDriver*>(pInfo->lParamInit);
    Event event = {pInfo->Reason, lParam, 0, nullptr};
    LONG lAnswer = 1;
    switch (pInfo->Reason) {
    case PROPSHEETUI_REASON_INIT:
        p->hComPropSheet = pInfo->hComPropSheet;
        p->pfnComPropSheet = pInfo->pfnComPropSheet;
        AddPages(p, pInfo);
        if (p->bFailInit)
            lAnswer = -1;
        else
            pInfo->UserData = reinterpret_cast<ULONG_PTR>(p);
        break;
    case PROPSHEETUI_REASON_GET_INFO_HEADER: {
        PROPSHEETUI_INFO_HEADER* pHeader = reinterpret_cast<PROPSHEETUI_INFO_HEADER*>(lParam);
        p->hHeaderParent = pHeader->hWndParent;
        pHeader->Flags = p->wHeaderFlags;
        pHeader->pTitle = const_cast<wchar_t*>(p->pszTitle);
        pHeader->hInst = Self();
        pHeader->IconID = IDI_CPSUI_PRINTER;
        break;
    }
    case PROPSHEETUI_REASON_SET_RESULT: {
        const SETRESULT_INFO* pSet = reinterpret_cast<const SETRESULT_INFO*>(lParam);
        event.lResult = pSet->Result;
        event.hSetResult = pSet->hSetResult;
        pInfo->Result = pSet->Result;
        break;
    }
    case PROPSHEETUI_REASON_DESTROY:
        p->ulUserDataAtDestroy = pInfo->UserData;
        break;
    default:
        lAnswer = -1;
        break;
    }
    p->events.push_back(event);
    return lAnswer;
}

// What the user's side saw of the sheet.
struct Seen {
    BOOL bSheet;
    wchar_t szTitle[128];
    int cPages;
    std::wstring tabs;  // tab texts joined by "|"
    BOOL bApplyShown;
    BOOL bWorked;       // the controls of the first page answered
    BOOL bSelectedLast; // the last page could be made current
    std::wstring capture;  // file of the window's picture, when asked for
};

enum Close { kPressOk, kPressCancel };

struct Drive {
    Close close;
    BOOL bWork;  // press, choose and type on the first page, visit the last
    BOOL bCapture;
    Seen seen;
};

DWORD WINAPI DriveSheet(void* pv)
{
    Drive* pDrive = static_cast<Drive*>(pv);
    Seen* pSeen = &pDrive->seen;
    HWND hSheet = SheetWaitForWindow(kWaitMs);
    if (!hSheet)
        return 0;
    pSeen->bSheet = TRUE;
    GetWindowTextW(hSheet, pSeen->szTitle, 128);
    pSeen->cPages = SheetPageCount(hSheet);
    for (int i = 0; i < pSeen->cPages; ++i) {
        wchar_t sz[64];
        SheetPageTitle(hSheet, i, sz, 64);
        pSeen->tabs += (i ? L"|" : L"") + std::wstring(sz);
    }
    HWND hApply = GetDlgItem(hSheet, kApplyButtonId);
    pSeen->bApplyShown = hApply && IsWindowVisible(hApply);
    if (pDrive->bWork) {
        pSeen->bWorked = SheetClickButton(SheetFindControl(hSheet, IDC_PRESS)) &&
                         SheetChooseListEntry(SheetFindControl(hSheet, IDC_CHOICE), 2) &&
                         SheetTypeText(SheetFindControl(hSheet, IDC_TEXT), L"42");
        pSeen->bSelectedLast = SheetSelectPage(hSheet, pSeen->cPages - 1) &&
                               SheetFindControl(hSheet, IDC_NOTE) != nullptr;
    }
    if (pDrive->bCapture) {
        wchar_t szDir[MAX_PATH];
        GetTempPathW(MAX_PATH, szDir);
        pSeen->capture = std::wstring(szDir) + L"cpsui_host_sheet_" + std::to_wstring(GetCurrentProcessId()) + L".png";
        if (!SheetCaptureToPng(hSheet, pSeen->capture.c_str()))
            pSeen->capture.clear();
    }
    if (pDrive->close == kPressOk)
        SheetPressOk(hSheet);
    else
        SheetPressCancel(hSheet);
    SheetWaitGone(hSheet, kWaitMs);
    return 0;
}

struct Outcome {
    LONG lReturn;
    DWORD dwResult;
};

class CpsuiHost : public testing::Test {
protected:
    void SetUp() override
    {
        m_hLib = LoadLibraryW(L"compstui.dll");
        ASSERT_NE(nullptr, m_hLib);
        wchar_t szLib[MAX_PATH], szExe[MAX_PATH];
        GetModuleFileNameW(m_hLib, szLib, MAX_PATH);
        GetModuleFileNameW(nullptr, szExe, MAX_PATH);
        *wcsrchr(szLib, L'\\') = L'\0';
        *wcsrchr(szExe, L'\\') = L'\0';
        // Wine's own library would take the calls without hosting them.
        ASSERT_EQ(0, _wcsicmp(szExe, szLib)) << "compstui.dll came from " << testing::PrintToString(szLib)
                                             << "; run with WINEDLLOVERRIDES=compstui=n,b";
        m_pfnSheet = reinterpret_cast<PFN_COMMON_SHEET>(
            reinterpret_cast<void*>(GetProcAddress(m_hLib, "CommonPropertySheetUIW")));
        ASSERT_NE(nullptr, m_pfnSheet);
        m_hOwner = CreateWindowExW(0, L"STATIC", L"owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, Self(), nullptr);
        ASSERT_NE(nullptr, m_hOwner);
    }

    void TearDown() override
    {
        if (m_hOwner)
            DestroyWindow(m_hOwner);
        if (m_hLib)
            FreeLibrary(m_hLib);
    }

    // Runs the fake driver's sheet as a driver's caller does, the user's
    // side on a thread of its own.
    Outcome Run(FakeDriver* p, Drive* pDrive)
    {
        Outcome outcome = {0, 0xDEADBEEF};
        HANDLE hThread = pDrive ? CreateThread(nullptr, 0, DriveSheet, pDrive, 0, nullptr) : nullptr;
        outcome.lReturn = m_pfnSheet(m_hOwner, FakeDriverSheets, reinterpret_cast<LPARAM>(p), &outcome.dwResult);
        if (hThread) {
            WaitForSingleObject(hThread, kWaitMs);
            CloseHandle(hThread);
        }
        return outcome;
    }

    HMODULE m_hLib = nullptr;
    PFN_COMMON_SHEET m_pfnSheet = nullptr;
    HWND m_hOwner = nullptr;
};

FakeDriver NewDriver()
{
    FakeDriver driver = {};
    driver.wHeaderFlags = PSUIHDRF_PROPTITLE | PSUIHDRF_NOAPPLYNOW;
    driver.pszTitle = L"Fake Printer";
    driver.iChosen = -1;
    return driver;
}

std::wstring Reasons(const FakeDriver& driver)
{
    std::wstring s;
    for (const Event& e : driver.events) {
        if (!s.empty())
            s += L" ";
        switch (e.wReason) {
        case PROPSHEETUI_REASON_INIT: s += L"init"; break;
        case PROPSHEETUI_REASON_GET_INFO_HEADER: s += L"header"; break;
        case PROPSHEETUI_REASON_SET_RESULT: s += e.lResult == CPSUI_OK ? L"result-ok" : L"result-other"; break;
        case PROPSHEETUI_REASON_DESTROY: s += e.lParam ? L"destroy-closed" : L"destroy"; break;
        default: s += L"apply-" + std::wstring(kPageTitles[e.wReason - kApplyEvent]); break;
        }
    }
    return s;
}

TEST_F(CpsuiHost, OkAppliesEveryShownPageAndReportsTheResultBeforeDestroy)
{
    FakeDriver driver = NewDriver();
    Drive drive = {kPressOk, TRUE, TRUE, {}};
    Outcome outcome = Run(&driver, &drive);
    ASSERT_TRUE(drive.seen.bSheet) << "no sheet window appeared";

    EXPECT_EQ(CPSUI_OK, outcome.lReturn);
    EXPECT_EQ(DWORD(CPSUI_OK), outcome.dwResult);
    // Pages apply in the sheet's order, each reporting through the host at
    // once; only the pages the user visited exist to apply.
    EXPECT_EQ(L"init header apply-Alpha result-ok apply-Gamma result-ok destroy-closed", Reasons(driver));
    for (const Event& e : driver.events) {
        if (e.wReason == PROPSHEETUI_REASON_SET_RESULT) {
            EXPECT_TRUE(e.hSetResult == driver.ahPages[kAlpha] || e.hSetResult == driver.ahPages[kGamma]);
        }
    }
    EXPECT_EQ(1, driver.alSetResultAnswer[kAlpha]) << "callbacks called";
    EXPECT_EQ(1, driver.alSetResultAnswer[kGamma]);

    // Every page call the host takes gave a handle; the refused ones none.
    for (int i = 0; i < kPageCount; ++i)
        EXPECT_NE(nullptr, driver.ahPages[i]) << kPageTitles[i];
    EXPECT_EQ(0, driver.lShortInsert);
    EXPECT_EQ(0, driver.lMissingTemplate);
    EXPECT_EQ(-1, driver.lUnknownPageResult);
    EXPECT_TRUE(driver.abPspInfoOk[kAlpha]) << "PSPINFO behind the record at WM_INITDIALOG";

    // The header's defaults and the user data survive between calls.
    EXPECT_EQ(m_hOwner, driver.hHeaderParent);
    EXPECT_EQ(reinterpret_cast<ULONG_PTR>(&driver), driver.ulUserDataAtDestroy);

    EXPECT_STREQ(L"Fake Printer Properties", drive.seen.szTitle);
    ASSERT_EQ(kPageCount, drive.seen.cPages);
    EXPECT_EQ(std::wstring(kShownOrder[0]) + L"|" + kShownOrder[1] + L"|" + kShownOrder[2] + L"|" + kShownOrder[3],
              drive.seen.tabs);
    EXPECT_FALSE(drive.seen.bApplyShown);

    // The user's work reached the driver's page.
    EXPECT_TRUE(drive.seen.bWorked);
    EXPECT_TRUE(drive.seen.bSelectedLast);
    EXPECT_EQ(1, driver.cPresses);
    EXPECT_EQ(2, driver.iChosen);
    EXPECT_STREQ(L"42", driver.szTyped);

    // The window's picture: the size of the window, and not one colour.
    ASSERT_FALSE(drive.seen.capture.empty()) << "no capture";
    HANDLE hFile = CreateFileW(drive.seen.capture.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, hFile);
    std::vector<uint8_t> png(GetFileSize(hFile, nullptr));
    DWORD cbRead = 0;
    ReadFile(hFile, png.data(), static_cast<DWORD>(png.size()), &cbRead, nullptr);
    CloseHandle(hFile);
    DeleteFileW(drive.seen.capture.c_str());
    PngPicture picture;
    ASSERT_EQ("", PngReadStored(png, &picture));
    EXPECT_GT(picture.lWidth, 200u);
    EXPECT_GT(picture.lHeight, 200u);
    std::vector<uint32_t> colours;
    for (size_t i = 0; i + 2 < picture.rgb.size() && colours.size() < 4; i += 3) {
        uint32_t c = (picture.rgb[i] << 16) | (picture.rgb[i + 1] << 8) | picture.rgb[i + 2];
        if (std::find(colours.begin(), colours.end(), c) == colours.end())
            colours.push_back(c);
    }
    EXPECT_GE(colours.size(), 4u) << "the capture is blank";
}

TEST_F(CpsuiHost, CancelReportsNoResult)
{
    FakeDriver driver = NewDriver();
    Drive drive = {kPressCancel, FALSE, FALSE, {}};
    Outcome outcome = Run(&driver, &drive);
    ASSERT_TRUE(drive.seen.bSheet) << "no sheet window appeared";
    // The function answers OK for a sheet that ran; the result says Cancel.
    EXPECT_EQ(CPSUI_OK, outcome.lReturn);
    EXPECT_EQ(DWORD(CPSUI_CANCEL), outcome.dwResult);
    EXPECT_EQ(L"init header destroy-closed", Reasons(driver));
}

TEST_F(CpsuiHost, FailedInitShowsNoWindow)
{
    FakeDriver driver = NewDriver();
    driver.bFailInit = TRUE;
    Outcome outcome = Run(&driver, nullptr);
    EXPECT_EQ(ERR_CPSUI_GETLASTERROR, outcome.lReturn);
    EXPECT_EQ(DWORD(CPSUI_CANCEL), outcome.dwResult);
    // The pages added before the failure were released with the sheet.
    EXPECT_EQ(L"init destroy", Reasons(driver));
    EXPECT_EQ(nullptr, SheetWaitForWindow(0));
}

TEST_F(CpsuiHost, HeaderTitleAndFlagsReachTheWindow)
{
    struct Case {
        WORD wFlags;
        const wchar_t* pszTitle;
        const wchar_t* pszShown;
        BOOL bApplyShown;
    };
    const Case aCases[] = {
        {PSUIHDRF_PROPTITLE | PSUIHDRF_NOAPPLYNOW, L"Fake Printer", L"Fake Printer Properties", FALSE},
        {0, L"Fake Printer", L"Fake Printer", TRUE},
        {PSUIHDRF_DEFTITLE | PSUIHDRF_PROPTITLE, L"Fake Printer", L"Fake Printer Default Properties", TRUE},
        {PSUIHDRF_EXACT_PTITLE | PSUIHDRF_DEFTITLE | PSUIHDRF_PROPTITLE, L"Fake Printer", L"Fake Printer", TRUE},
        {PSUIHDRF_PROPTITLE, MAKEINTRESOURCEW(IDS_SHEET_TITLE), L"Sheet From A String Id Properties", TRUE},
        {PSUIHDRF_NOAPPLYNOW, nullptr, L"Options", FALSE},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(testing::PrintToString(c.pszShown));
        FakeDriver driver = NewDriver();
        driver.wHeaderFlags = c.wFlags;
        driver.pszTitle = c.pszTitle;
        Drive drive = {kPressCancel, FALSE, FALSE, {}};
        Run(&driver, &drive);
        ASSERT_TRUE(drive.seen.bSheet);
        EXPECT_STREQ(c.pszShown, drive.seen.szTitle);
        EXPECT_EQ(c.bApplyShown, drive.seen.bApplyShown);
    }
}

}  // namespace

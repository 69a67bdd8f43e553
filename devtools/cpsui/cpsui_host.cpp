// A property sheet host that speaks the Common Property Sheet protocol, built
// as compstui.dll for development and tests: Wine's own library only takes
// ready-made page handles and never reports a result. The driver loads it by
// name exactly as it loads the platform's library on Windows.
//
// One call of CommonPropertySheetUIW is one sheet: the caller's callback is
// asked to initialise (it adds pages through the ComPropSheet function), then
// for the header (title, icon, flags), the pages are shown with
// PropertySheetW, and the callback is told to destroy. Results reach the
// callback when a page reports one with CPSFUNC_SET_RESULT (pages do that
// from their apply notification); the last Result the callback stored in its
// sheet information is the caller's result variable.
#include <windows.h>
#include <commctrl.h>
#include <prsht.h>
// The header declares the entry points with its PFNPROPSHEETUI, which lacks
// the callback convention (below); the declarations are kept out of the way
// and the entry points defined with the platform's type.
#define CommonPropertySheetUIA CommonPropertySheetUIA_AsDeclared
#define CommonPropertySheetUIW CommonPropertySheetUIW_AsDeclared
#include <compstui.h>
#undef CommonPropertySheetUIA
#undef CommonPropertySheetUIW

#include <cstddef>
#include <cstring>

namespace {

// The sheet callback. The platform's callbacks are CALLBACK (stdcall on
// x86); mingw-w64's PFNPROPSHEETUI leaves the convention out, which would
// call a driver's callback the wrong way in the 32-bit build.
typedef LONG(CALLBACK* PFN_SHEET_UI)(PROPSHEETUI_INFO* pInfo, LPARAM lParam);

// comctl32 accepts at most this many pages in one sheet.
const int kMaxPages = 100;
// Sheets open at once in the process (a page may open a sheet of its own).
const int kMaxSheets = 8;
const int kTitleChars = 256;

const wchar_t kPropPage[] = L"CpsuiHostPage";
const wchar_t kPropUserData[] = L"CpsuiHostUserData";

// The host's own title words (its string table on Windows).
const wchar_t kTitleOptions[] = L"Options";
const wchar_t kTitleDefault[] = L" Default";
const wchar_t kTitleProperties[] = L" Properties";

// One page of a sheet. Pages described by a page record are created with
// the host's dialog procedure in front of the caller's: the caller's
// procedure then receives at WM_INITDIALOG a copy of its own record
// followed by the page's PSPINFO, as the protocol promises.
struct HostPage {
    HPROPSHEETPAGE hPage;
    DLGPROC pfnCallerProc;  // null for pages the caller created itself
    BYTE* pCallerRecord;    // the caller's record (its own size), then PSPINFO
};

struct HostSheet {
    PFN_SHEET_UI pfnCallback;
    PROPSHEETUI_INFO info;
    HostPage* apPages[kMaxPages];  // in display order
    int cPages;
    BOOL bShown;  // the pages were handed to PropertySheetW, which owns them since
};

CRITICAL_SECTION g_csSheets;
HostSheet* g_apSheets[kMaxSheets];

LONG_PTR CALLBACK ComPropSheet(HANDLE hComPropSheet, UINT uFunction, LPARAM lParam1, LPARAM lParam2);

void* Alloc(size_t cb)
{
    return HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, cb);
}

void Free(void* p)
{
    if (p)
        HeapFree(GetProcessHeap(), 0, p);
}

BOOL RegisterSheet(HostSheet* pSheet)
{
    BOOL bDone = FALSE;
    EnterCriticalSection(&g_csSheets);
    for (int i = 0; i < kMaxSheets && !bDone; ++i) {
        if (!g_apSheets[i]) {
            g_apSheets[i] = pSheet;
            bDone = TRUE;
        }
    }
    LeaveCriticalSection(&g_csSheets);
    return bDone;
}

void UnregisterSheet(HostSheet* pSheet)
{
    EnterCriticalSection(&g_csSheets);
    for (int i = 0; i < kMaxSheets; ++i) {
        if (g_apSheets[i] == pSheet)
            g_apSheets[i] = nullptr;
    }
    LeaveCriticalSection(&g_csSheets);
}

// A sheet handle from a caller: only the handles of live sheets count.
HostSheet* SheetFromHandle(HANDLE hComPropSheet)
{
    HostSheet* pFound = nullptr;
    EnterCriticalSection(&g_csSheets);
    for (int i = 0; i < kMaxSheets; ++i) {
        if (g_apSheets[i] && g_apSheets[i] == hComPropSheet)
            pFound = g_apSheets[i];
    }
    LeaveCriticalSection(&g_csSheets);
    return pFound;
}

int PageIndex(const HostSheet* pSheet, HANDLE hPage)
{
    for (int i = 0; i < pSheet->cPages; ++i) {
        if (pSheet->apPages[i] == hPage)
            return i;
    }
    return -1;
}

void FreePage(HostPage* pPage)
{
    Free(pPage->pCallerRecord);
    Free(pPage);
}

// Sits in front of the caller's dialog procedure of a page made from a page
// record; hands the caller its own record with the PSPINFO behind it.
INT_PTR CALLBACK HostPageProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    HostPage* pPage;
    if (uMsg == WM_INITDIALOG) {
        const PROPSHEETPAGEW* pShown = reinterpret_cast<const PROPSHEETPAGEW*>(lParam);
        pPage = reinterpret_cast<HostPage*>(pShown->lParam);
        SetPropW(hDlg, kPropPage, pPage);
        lParam = reinterpret_cast<LPARAM>(pPage->pCallerRecord);
    } else {
        pPage = static_cast<HostPage*>(GetPropW(hDlg, kPropPage));
    }
    if (!pPage)
        return FALSE;
    INT_PTR lResult = pPage->pfnCallerProc(hDlg, uMsg, wParam, lParam);
    if (uMsg == WM_NCDESTROY) {
        RemovePropW(hDlg, kPropPage);
        RemovePropW(hDlg, kPropUserData);
    }
    return lResult;
}

// A page from the caller's page record (any size from the first version's
// on; members beyond the platform's record are kept in the copy).
HostPage* PageFromRecord(HostSheet* pSheet, const PROPSHEETPAGEW* pRecord)
{
    if (!pRecord || pRecord->dwSize < PROPSHEETPAGEW_V1_SIZE || !pRecord->pfnDlgProc)
        return nullptr;
    // A template by name or number must exist where the page will load it:
    // the failure then shows at insertion rather than as a missing page.
    if (!(pRecord->dwFlags & PSP_DLGINDIRECT) &&
        !FindResourceW(pRecord->hInstance, pRecord->pszTemplate, MAKEINTRESOURCEW(5)))
        return nullptr;
    if (pRecord->dwFlags & PSP_DLGINDIRECT && !pRecord->pResource)
        return nullptr;

    HostPage* pPage = static_cast<HostPage*>(Alloc(sizeof(HostPage)));
    if (!pPage)
        return nullptr;
    pPage->pCallerRecord = static_cast<BYTE*>(Alloc(pRecord->dwSize + sizeof(PSPINFO)));
    if (!pPage->pCallerRecord) {
        Free(pPage);
        return nullptr;
    }
    memcpy(pPage->pCallerRecord, pRecord, pRecord->dwSize);
    PSPINFO* pInfo = reinterpret_cast<PSPINFO*>(pPage->pCallerRecord + pRecord->dwSize);
    pInfo->cbSize = sizeof(PSPINFO);
    pInfo->hComPropSheet = pSheet;
    pInfo->hCPSUIPage = pPage;
    pInfo->pfnComPropSheet = ComPropSheet;
    pPage->pfnCallerProc = pRecord->pfnDlgProc;

    PROPSHEETPAGEW shown = {};
    memcpy(&shown, pRecord, pRecord->dwSize < sizeof(shown) ? pRecord->dwSize : sizeof(shown));
    shown.dwSize = sizeof(shown);
    shown.pfnDlgProc = HostPageProc;
    shown.lParam = reinterpret_cast<LPARAM>(pPage);
    pPage->hPage = CreatePropertySheetPageW(&shown);
    if (!pPage->hPage) {
        FreePage(pPage);
        return nullptr;
    }
    return pPage;
}

HostPage* PageFromHandle(HPROPSHEETPAGE hPropPage)
{
    if (!hPropPage)
        return nullptr;
    HostPage* pPage = static_cast<HostPage*>(Alloc(sizeof(HostPage)));
    if (pPage)
        pPage->hPage = hPropPage;
    return pPage;
}

// Puts a made page at a position of the sheet's order; frees it when the
// sheet is full or is already shown (pages join a sheet before it shows).
HANDLE PlacePage(HostSheet* pSheet, HostPage* pPage, int iAt, BOOL bOwnsPropPage)
{
    if (!pPage)
        return nullptr;
    if (pSheet->cPages >= kMaxPages || pSheet->bShown) {
        if (bOwnsPropPage)
            DestroyPropertySheetPage(pPage->hPage);
        FreePage(pPage);
        return nullptr;
    }
    if (iAt < 0 || iAt > pSheet->cPages)
        iAt = pSheet->cPages;
    memmove(&pSheet->apPages[iAt + 1], &pSheet->apPages[iAt], (pSheet->cPages - iAt) * sizeof(HostPage*));
    pSheet->apPages[iAt] = pPage;
    ++pSheet->cPages;
    return pPage;
}

// The position an insertion asks for; -2 when it names no valid place.
int InsertPosition(const HostSheet* pSheet, BYTE bMode, LPARAM lParam1)
{
    switch (bMode) {
    case INSPSUIPAGE_MODE_BEFORE:
    case INSPSUIPAGE_MODE_AFTER: {
        int i = PageIndex(pSheet, reinterpret_cast<HANDLE>(lParam1));
        if (i < 0)
            return -2;
        return bMode == INSPSUIPAGE_MODE_BEFORE ? i : i + 1;
    }
    case INSPSUIPAGE_MODE_FIRST_CHILD:
        return 0;
    case INSPSUIPAGE_MODE_LAST_CHILD:
        return pSheet->cPages;
    case INSPSUIPAGE_MODE_INDEX:
        // A zero-based index among the sheet's pages; past the end appends.
        return static_cast<ULONG_PTR>(lParam1) >= static_cast<ULONG_PTR>(pSheet->cPages)
                   ? pSheet->cPages
                   : static_cast<int>(lParam1);
    default:
        return -2;
    }
}

HANDLE InsertPage(HostSheet* pSheet, LPARAM lParam1, const INSERTPSUIPAGE_INFO* pInsert)
{
    // The record's own size: pointer-sized members make it 32 bytes on x64.
    if (!pInsert || pInsert->cbSize < sizeof(INSERTPSUIPAGE_INFO))
        return nullptr;
    int iAt = InsertPosition(pSheet, pInsert->Mode, lParam1);
    if (iAt == -2)
        return nullptr;
    switch (pInsert->Type) {
    case PSUIPAGEINSERT_PROPSHEETPAGE:
        return PlacePage(pSheet, PageFromRecord(pSheet, reinterpret_cast<const PROPSHEETPAGEW*>(pInsert->dwData1)),
                         iAt, TRUE);
    case PSUIPAGEINSERT_HPROPSHEETPAGE:
        return PlacePage(pSheet, PageFromHandle(reinterpret_cast<HPROPSHEETPAGE>(pInsert->dwData1)), iAt, FALSE);
    default:
        // Option-tree pages, nested callbacks and groups are not hosted here.
        return nullptr;
    }
}

LONG CallSheet(HostSheet* pSheet, WORD wReason, LPARAM lParam)
{
    pSheet->info.Reason = wReason;
    return pSheet->pfnCallback(&pSheet->info, lParam);
}

// Hands a page's result to the callback that added the page (the host's
// pages all belong to the sheet's one callback); answers how many callbacks
// were called, or -1 for a handle of no page of this sheet.
LONG_PTR SetResult(HostSheet* pSheet, LPARAM lParam1, LPARAM lParam2)
{
    HANDLE hFor = lParam1 ? reinterpret_cast<HANDLE>(lParam1) : static_cast<HANDLE>(pSheet);
    if (hFor != pSheet && PageIndex(pSheet, hFor) < 0)
        return -1;
    SETRESULT_INFO result = {};
    result.cbSize = sizeof(result);
    result.hSetResult = hFor;
    result.Result = lParam2;
    CallSheet(pSheet, PROPSHEETUI_REASON_SET_RESULT, reinterpret_cast<LPARAM>(&result));
    return 1;
}

LONG_PTR CALLBACK ComPropSheet(HANDLE hComPropSheet, UINT uFunction, LPARAM lParam1, LPARAM lParam2)
{
    HostSheet* pSheet = SheetFromHandle(hComPropSheet);
    if (!pSheet)
        return uFunction == CPSFUNC_SET_RESULT ? -1 : 0;
    switch (uFunction) {
    case CPSFUNC_ADD_HPROPSHEETPAGE:
        return reinterpret_cast<LONG_PTR>(
            PlacePage(pSheet, PageFromHandle(reinterpret_cast<HPROPSHEETPAGE>(lParam1)), -1, FALSE));
    case CPSFUNC_ADD_PROPSHEETPAGEW:
        return reinterpret_cast<LONG_PTR>(
            PlacePage(pSheet, PageFromRecord(pSheet, reinterpret_cast<const PROPSHEETPAGEW*>(lParam1)), -1, TRUE));
    case CPSFUNC_INSERT_PSUIPAGEW:
        return reinterpret_cast<LONG_PTR>(
            InsertPage(pSheet, lParam1, reinterpret_cast<const INSERTPSUIPAGE_INFO*>(lParam2)));
    case CPSFUNC_GET_PAGECOUNT:
        return pSheet->cPages;
    case CPSFUNC_SET_RESULT:
        return SetResult(pSheet, lParam1, lParam2);
    default:
        return 0;
    }
}

// The title bar text: the header's title (a string or a string id of the
// header's instance), then "Default" and "Properties" as its flags ask.
void BuildTitle(const PROPSHEETUI_INFO_HEADER* pHeader, wchar_t* pszTitle)
{
    pszTitle[0] = L'\0';
    if (pHeader->pTitle && IS_INTRESOURCE(pHeader->pTitle))
        LoadStringW(pHeader->hInst, LOWORD(reinterpret_cast<ULONG_PTR>(pHeader->pTitle)), pszTitle, kTitleChars);
    else if (pHeader->pTitle)
        lstrcpynW(pszTitle, pHeader->pTitle, kTitleChars);
    else
        lstrcpynW(pszTitle, kTitleOptions, kTitleChars);
    if (pHeader->Flags & PSUIHDRF_EXACT_PTITLE)
        return;
    int cch = lstrlenW(pszTitle);
    if (pHeader->Flags & PSUIHDRF_DEFTITLE) {
        lstrcpynW(pszTitle + cch, kTitleDefault, kTitleChars - cch);
        cch = lstrlenW(pszTitle);
    }
    if (pHeader->Flags & PSUIHDRF_PROPTITLE)
        lstrcpynW(pszTitle + cch, kTitleProperties, kTitleChars - cch);
}

// Shows the pages; the answer is the function's return for a shown sheet.
LONG ShowSheet(HostSheet* pSheet, const PROPSHEETUI_INFO_HEADER* pHeader)
{
    HPROPSHEETPAGE ahPages[kMaxPages];
    for (int i = 0; i < pSheet->cPages; ++i)
        ahPages[i] = pSheet->apPages[i]->hPage;
    wchar_t szTitle[kTitleChars];
    BuildTitle(pHeader, szTitle);

    PROPSHEETHEADERW psh = {};
    psh.dwSize = sizeof(psh);
    psh.hwndParent = pHeader->hWndParent;
    psh.hInstance = pHeader->hInst;
    psh.pszCaption = szTitle;
    psh.nPages = pSheet->cPages;
    psh.phpage = ahPages;
    if (pHeader->Flags & PSUIHDRF_NOAPPLYNOW)
        psh.dwFlags |= PSH_NOAPPLYNOW;
    if (pHeader->Flags & PSUIHDRF_USEHICON) {
        psh.dwFlags |= PSH_USEHICON;
        psh.hIcon = pHeader->hIcon;
    } else if (pHeader->IconID && (pHeader->IconID < IDI_CPSUI_ICONID_FIRST || pHeader->IconID > IDI_CPSUI_ICONID_LAST)) {
        // The common icons (the platform library's own pictures) are not
        // carried by this host; such a sheet shows no icon.
        psh.dwFlags |= PSH_USEICONID;
        psh.pszIcon = MAKEINTRESOURCEW(pHeader->IconID);
    }
    pSheet->bShown = TRUE;
    INT_PTR lShown = PropertySheetW(&psh);
    if (lShown < 0)
        return ERR_CPSUI_GETLASTERROR;
    if (lShown == ID_PSREBOOTSYSTEM)
        return CPSUI_REBOOTSYSTEM;
    if (lShown == ID_PSRESTARTWINDOWS)
        return CPSUI_RESTARTWINDOWS;
    return CPSUI_OK;
}

LONG RunSheet(HostSheet* pSheet, HWND hWndOwner, LPARAM lParam)
{
    if (CallSheet(pSheet, PROPSHEETUI_REASON_INIT, lParam) <= 0)
        return ERR_CPSUI_GETLASTERROR;
    PROPSHEETUI_INFO_HEADER header = {};
    header.cbSize = sizeof(header);
    header.hWndParent = hWndOwner;
    if (CallSheet(pSheet, PROPSHEETUI_REASON_GET_INFO_HEADER, reinterpret_cast<LPARAM>(&header)) <= 0)
        return ERR_CPSUI_GETLASTERROR;
    if (pSheet->cPages == 0)
        return ERR_CPSUI_NO_PROPSHEETPAGE;
    return ShowSheet(pSheet, &header);
}

}  // namespace

extern "C" LONG WINAPI CommonPropertySheetUIW(HWND hWndOwner, PFN_SHEET_UI pfnPropSheetUI, LPARAM lParam,
                                              LPDWORD pResult)
{
    if (!pfnPropSheetUI) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return ERR_CPSUI_GETLASTERROR;
    }
    HostSheet* pSheet = static_cast<HostSheet*>(Alloc(sizeof(HostSheet)));
    if (!pSheet)
        return ERR_CPSUI_ALLOCMEM_FAILED;
    pSheet->pfnCallback = pfnPropSheetUI;
    pSheet->info.cbSize = sizeof(pSheet->info);
    pSheet->info.Version = PROPSHEETUI_INFO_VERSION;
    pSheet->info.Flags = PSUIINFO_UNICODE;
    pSheet->info.hComPropSheet = pSheet;
    pSheet->info.pfnComPropSheet = ComPropSheet;
    pSheet->info.lParamInit = lParam;
    if (!RegisterSheet(pSheet)) {
        Free(pSheet);
        return ERR_CPSUI_INTERNAL_ERROR;
    }

    LONG lReturn = RunSheet(pSheet, hWndOwner, lParam);
    // Destroy comes in every case; its parameter says whether the user
    // closed a shown sheet.
    CallSheet(pSheet, PROPSHEETUI_REASON_DESTROY, pSheet->bShown && lReturn >= 0 ? 1 : 0);
    if (pResult)
        *pResult = static_cast<DWORD>(pSheet->info.Result);

    UnregisterSheet(pSheet);
    for (int i = 0; i < pSheet->cPages; ++i) {
        // Pages never shown still belong to the host (or to the caller that
        // made them and handed them over).
        if (!pSheet->bShown)
            DestroyPropertySheetPage(pSheet->apPages[i]->hPage);
        FreePage(pSheet->apPages[i]);
    }
    Free(pSheet);
    return lReturn;
}

extern "C" LONG WINAPI CommonPropertySheetUIA(HWND hWndOwner, PFN_SHEET_UI pfnPropSheetUI, LPARAM lParam,
                                              LPDWORD pResult)
{
    // The driver is a Unicode caller; the ANSI entry is not hosted.
    return ERR_CPSUI_FUNCTION_NOT_IMPLEMENTED;
}

extern "C" ULONG_PTR WINAPI GetCPSUIUserData(HWND hDlg)
{
    return reinterpret_cast<ULONG_PTR>(GetPropW(hDlg, kPropUserData));
}

extern "C" BOOL WINAPI SetCPSUIUserData(HWND hDlg, ULONG_PTR UserData)
{
    return IsWindow(hDlg) && SetPropW(hDlg, kPropUserData, reinterpret_cast<HANDLE>(UserData));
}

extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID pReserved)
{
    if (dwReason == DLL_PROCESS_ATTACH) {
        DisableThreadLibraryCalls(hInstance);
        InitializeCriticalSection(&g_csSheets);
    } else if (dwReason == DLL_PROCESS_DETACH && !pReserved) {
        DeleteCriticalSection(&g_csSheets);
    }
    return TRUE;
}

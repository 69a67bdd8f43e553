// drvhost templates --screenshots DIR [--build A|B]: every dialog template
// of the resource library, created with the driver's control classes (the
// driver DLL is loaded for them) and saved as DIR/<id>-<name>.png, so that a
// person can look at each page and dialog. The Advanced page is saved once
// per panel and per Device Options group. Owner-drawn controls are drawn as
// dotted outlines with their id, since the pictures belong to the pages'
// code; the family's picture control is a grey stand-in.
//
// The pixels come from the screen (run it under Xvfb); the resolution is
// the display's: a wine prefix whose LogPixels is 120 gives the 120-dpi
// layout.
#include "devtools/drvhost/templates.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "res/dialog_ids.h"
#include "tests/support/dialog_layers.h"
#include "tests/support/png_write.h"

namespace {

// One row per --build value: the driver DLL is loaded so that its control classes exist, the
// resource library is loaded only as data for its dialog templates, and the picture class name is
// registered with the grey window procedure below.
struct BuildFiles {
    const wchar_t* pszBuild;
    const wchar_t* pszDriver;
    const wchar_t* pszResourceLibrary;
    const wchar_t* pszPictureClass;
};

// TemplateScreenshots takes the row whose pszBuild equals the --build argument exactly; when no
// row matches, it returns 2.
const BuildFiles kBuilds[] = {
    {L"A", L"VLN7U03A.DLL", L"VLN7L03A.DLL", L"VLN7UD_2"},
    {L"B", L"RGUMV04A.DLL", L"RGLMV04A.DLL", L"RGT4AUD_2"},
};

struct TemplateName {
    WORD wId;
    const char* pszName;
};

// Gives the file-name suffix for each template id; an id that is not listed here is saved with the
// suffix "dialog" (see NameOf).
const TemplateName kNames[] = {
    {IDD_MDUPLEX_TRAY1, "manual-duplex-tray1"},
    {IDD_MDUPLEX_TRAY2, "manual-duplex-tray2"},
    {IDD_MDUPLEX_TRAY3, "manual-duplex-tray3"},
    {IDD_MDUPLEX_TRAY4, "manual-duplex-tray4"},
    {IDD_MDUPLEX_MP_TRAY, "manual-duplex-mp-tray"},
    {IDD_MDUPLEX_MANUAL, "manual-duplex-manual-feed"},
    {IDD_MDUPLEX_SHORT_EDGE, "manual-duplex-short-edge"},
    {IDD_WATERMARK, "watermark-setting"},
    {IDD_QUICK_SETUP, "quick-print-setup"},
    {IDD_MACRO, "macro-setting"},
    {IDD_MDUPLEX_WAIT, "manual-duplex-wait"},
    {IDD_MDUPLEX_SECOND_SIDE, "manual-duplex-second-side"},
    {IDD_MDUPLEX_DONE, "manual-duplex-done"},
    {IDD_MAILBOX_USERS, "mailbox-users"},
    {IDD_MAILBOX_SAVE_AS, "mailbox-save-as"},
    {IDD_SECURE_PASSWORD, "secure-print-password"},
    {IDD_DATE_TIME, "date-time"},
    {IDD_FIT_TO_PAPER, "fit-to-paper"},
    {IDD_CHECK_SETTING, "check-setting"},
    {IDD_ABOUT, "about"},
    {IDD_USER_SIZE, "user-defined-size"},
    {IDD_PAGE_BASIC, "basic"},
    {IDD_PAGE_ADVANCED, "advanced"},
    {IDD_PAGE_ACCESSORIES, "accessories"},
    {IDD_PAGE_SUPPORT, "support"},
};

const char* NameOf(WORD wId) {
    for (const TemplateName& name : kNames)
        if (name.wId == wId) return name.pszName;
    return "dialog";
}

// Owner-drawn controls: a dotted outline and the control id.
void DrawPlaceholder(const DRAWITEMSTRUCT* pDraw) {
    // rcItem is copied so that the outline and text rectangles can be derived from it without
    // touching the caller's structure.
    HDC hdc = pDraw->hDC;
    RECT rc = pDraw->rcItem;
    // Items of owner-drawn combo boxes get only a background: the highlight colour when selected,
    // the window colour otherwise, with no outline or id.
    if (pDraw->CtlType == ODT_COMBOBOX) {
        bool bSelected = (pDraw->itemState & ODS_SELECTED) != 0;
        FillRect(hdc, &rc, GetSysColorBrush(bSelected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
        return;
    }
    FillRect(hdc, &rc, GetSysColorBrush(COLOR_BTNFACE));
    // A fresh pen is created for each item and deleted only after the old pen is selected back, so
    // the DC never holds a deleted object.
    HPEN hPen = CreatePen(PS_DOT, 1, RGB(128, 128, 128));
    HGDIOBJ hOldPen = SelectObject(hdc, hPen);
    // NULL_BRUSH makes Rectangle draw only the dotted outline and keep the button-face fill
    // underneath.
    HGDIOBJ hOldBrush = SelectObject(hdc, GetStockObject(NULL_BRUSH));
    Rectangle(hdc, rc.left, rc.top, rc.right, rc.bottom);
    SelectObject(hdc, hOldBrush);
    SelectObject(hdc, hOldPen);
    DeleteObject(hPen);
    // The id is written only into controls at least 20 pixels wide and 12 high; smaller ones keep
    // the bare outline.
    if (rc.bottom - rc.top >= 12 && rc.right - rc.left >= 20) {
        wchar_t sz[16];
        // Sixteen wide characters hold any 32-bit unsigned decimal, which has at most ten digits,
        // plus the terminator.
        std::swprintf(sz, 16, L"%u", pDraw->CtlID);
        HGDIOBJ hOldFont = SelectObject(hdc, GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(hdc, TRANSPARENT);
        SetTextColor(hdc, RGB(128, 128, 128));
        RECT rcText = {rc.left + 2, rc.top + 1, rc.right - 2, rc.bottom - 1};
        DrawTextW(hdc, sz, -1, &rcText, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
        SelectObject(hdc, hOldFont);
    }
}

// Every template is created with this procedure, so none of the pages' own code runs. It answers
// only the owner-draw messages; FALSE for everything else leaves the dialog manager's default
// handling.
INT_PTR CALLBACK ShotDialogProc(HWND, UINT uMsg, WPARAM, LPARAM lParam) {
    switch (uMsg) {
    case WM_DRAWITEM:
        DrawPlaceholder(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_MEASUREITEM:
        // Every owner-drawn item is measured at 14 pixels high, whatever it holds.
        reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = 14;
        return TRUE;
    default:
        return FALSE;
    }
}

// Registered under the build's picture class name, so each control of that class in a template
// becomes a button-shadow box with "picture" centred in it.
LRESULT CALLBACK PictureStandInProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    if (uMsg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        RECT rc;
        GetClientRect(hwnd, &rc);
        FillRect(hdc, &rc, GetSysColorBrush(COLOR_BTNSHADOW));
        HGDIOBJ hOldFont = SelectObject(hdc, GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(hdc, TRANSPARENT);
        DrawTextW(hdc, L"picture", -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        SelectObject(hdc, hOldFont);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcW(hwnd, uMsg, wParam, lParam);
}

// Dispatches pending messages in five rounds with 40 ms pauses, about 200 ms in all, so that
// queued paint messages are handled before the screen is read.
void PumpMessages() {
    for (int iRound = 0; iRound < 5; ++iRound) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(40);
    }
}

// CREATE_ALWAYS truncates an existing file. Success needs the whole vector written by the single
// WriteFile call.
bool WriteFileBytes(const std::wstring& path, const std::vector<uint8_t>& bytes) {
    HANDLE hFile = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE) return false;
    DWORD cbWritten = 0;
    BOOL bOk = WriteFile(hFile, bytes.data(), static_cast<DWORD>(bytes.size()), &cbWritten, nullptr);
    CloseHandle(hFile);
    return bOk && cbWritten == bytes.size();
}

// Copies the window's client area from the screen into a PNG file (the
// caption bar of a popup is the window manager's, and Xvfb has none).
bool SaveWindow(HWND hwnd, const std::wstring& path) {
    // Forces a synchronous repaint of the window, its frame and every child first, because the
    // pixels are copied from the screen rather than rendered off screen.
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpMessages();
    RECT rc;
    GetClientRect(hwnd, &rc);
    // The two corners of the client rectangle are mapped as two POINTs into screen coordinates,
    // which is where BitBlt reads from the screen DC.
    MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&rc), 2);
    int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
    // An empty client area yields no file and is counted as a failure by the caller.
    if (cx <= 0 || cy <= 0) return false;
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = cx;
    bmi.bmiHeader.biHeight = -cy;  // top row first
    bmi.bmiHeader.biPlanes = 1;
    // At 32 bits per pixel each pixel is one uint32_t and the rows are packed with no padding,
    // which matches the pixel pointer and sizes handed to EncodePngRgb.
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    void* pBits = nullptr;
    HDC hdcScreen = GetDC(nullptr);
    HDC hdcMemory = CreateCompatibleDC(hdcScreen);
    HBITMAP hBitmap = CreateDIBSection(hdcScreen, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    bool bOk = false;
    if (hdcMemory && hBitmap) {
        HGDIOBJ hOld = SelectObject(hdcMemory, hBitmap);
        bOk = BitBlt(hdcMemory, 0, 0, cx, cy, hdcScreen, rc.left, rc.top, SRCCOPY) != 0;
        // GdiFlush ensures the batched BitBlt has finished writing into the DIB section before its
        // bits are read.
        GdiFlush();
        SelectObject(hdcMemory, hOld);
        if (bOk) {
            const uint32_t* pPixels = static_cast<const uint32_t*>(pBits);
            bOk = WriteFileBytes(path, EncodePngRgb(pPixels, static_cast<uint32_t>(cx), static_cast<uint32_t>(cy)));
        }
    }
    // This cleanup runs on every path after GetDC, including when the DC or the bitmap could not
    // be created.
    if (hBitmap) DeleteObject(hBitmap);
    if (hdcMemory) DeleteDC(hdcMemory);
    ReleaseDC(nullptr, hdcScreen);
    return bOk;
}

// Holds the windows of one template. The destructor runs at the end of each loop iteration, also
// on the failure continue, where a page's frame may exist without a dialog.
struct Shot {
    HWND hFrame = nullptr;   // the window whose pixels are saved
    HWND hDialog = nullptr;

    ~Shot() {
        if (hDialog) DestroyWindow(hDialog);
        // For a popup, hFrame equals hDialog; the comparison keeps the same window from being
        // destroyed twice.
        if (hFrame && hFrame != hDialog) DestroyWindow(hFrame);
    }
};

// Creates a template visibly at the screen's top-left corner; a page goes
// into a plain frame window of its own size.
bool CreateShown(const DLGTEMPLATE* pTemplate, bool bPage, Shot* pShot) {
    HINSTANCE hInstance = GetModuleHandleW(nullptr);
    if (bPage) {
        // A page template has WS_CHILD and needs a parent, so a 100x100 Static popup is made first
        // and resized to the page once the page exists.
        pShot->hFrame = CreateWindowExW(0, L"Static", L"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                                        hInstance, nullptr);
        pShot->hDialog = CreateDialogIndirectParamW(hInstance, pTemplate, pShot->hFrame, ShotDialogProc, 0);
        if (!pShot->hDialog) return false;
        RECT rc;
        GetWindowRect(pShot->hDialog, &rc);
        // The frame takes the dialog's outer size at the screen origin and the page moves to the
        // frame's client origin, so saving the frame's client area captures exactly the page.
        SetWindowPos(pShot->hFrame, HWND_TOP, 0, 0, rc.right - rc.left, rc.bottom - rc.top, SWP_SHOWWINDOW);
        SetWindowPos(pShot->hDialog, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
    } else {
        // A popup template is created without an owner and moved to the screen's top-left corner,
        // at the top of the Z order, so that nothing covers it when the screen is copied.
        pShot->hDialog = CreateDialogIndirectParamW(hInstance, pTemplate, nullptr, ShotDialogProc, 0);
        if (!pShot->hDialog) return false;
        pShot->hFrame = pShot->hDialog;
        SetWindowPos(pShot->hDialog, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    }
    return true;
}

// Shows the controls of one layer (and its parent) and of no other layer;
// controls outside every layer keep the template's visibility.
void ShowLayer(HWND hDialog, WORD wTemplate, const char* pszLayer, const std::vector<HWND>& visible) {
    // pszParent is null when the layer has no parent; only controls of the layer itself are shown
    // then.
    const char* pszParent = DialogLayerParent(wTemplate, pszLayer);
    // Only children that were visible in the template are touched, so controls the template hides
    // stay hidden for every layer.
    for (HWND hChild : visible) {
        const char* pszOf = DialogLayerOf(wTemplate, static_cast<unsigned short>(GetDlgCtrlID(hChild)));
        if (!pszOf) continue;
        bool bShow = std::strcmp(pszOf, pszLayer) == 0 || (pszParent && std::strcmp(pszOf, pszParent) == 0);
        // SW_SHOWNA shows a control without activating it.
        ShowWindow(hChild, bShow ? SW_SHOWNA : SW_HIDE);
    }
}

// True when some range of this template names pszLayer as its parent. Such a layer is never saved
// on its own; ShowLayer shows it together with each of its children.
bool IsParentLayer(WORD wTemplate, const char* pszLayer) {
    for (size_t i = 0; i < g_cDialogLayerRanges; ++i) {
        const DialogLayerRange& range = g_dialogLayerRanges[i];
        if (range.wTemplate == wTemplate && range.pszParent && std::strcmp(range.pszParent, pszLayer) == 0)
            return true;
    }
    return false;
}

// Each char becomes one wchar_t without decoding, which is faithful for ASCII text such as the
// names in kNames.
std::wstring Widen(const std::string& text) {
    return std::wstring(text.begin(), text.end());
}

}  // namespace

// Returns 2 for an unknown build, 1 when a DLL cannot be loaded or any template fails, and 0
// otherwise.
int TemplateScreenshots(const std::wstring& dir, const std::wstring& build, const std::wstring& programDir) {
    const BuildFiles* pFiles = nullptr;
    for (const BuildFiles& files : kBuilds)
        if (build == files.pszBuild) pFiles = &files;
    if (!pFiles) {
        std::fwprintf(stderr, L"drvhost: --build takes A or B\n");
        return 2;
    }
    // The result is ignored: an existing folder is fine, and any other failure shows up later as
    // failed writes.
    CreateDirectoryW(dir.c_str(), nullptr);

    // The driver registers its control classes when it is loaded.
    std::wstring driverPath = programDir + L"\\" + pFiles->pszDriver;
    HMODULE hDriver = LoadLibraryW(driverPath.c_str());
    if (!hDriver) {
        std::fwprintf(stderr, L"drvhost: cannot load %ls (%lu)\n", driverPath.c_str(), GetLastError());
        return 1;
    }
    std::wstring libraryPath = programDir + L"\\" + pFiles->pszResourceLibrary;
    // As a data file, the library's resources can be found and locked while none of its code runs.
    HMODULE hLibrary = LoadLibraryExW(libraryPath.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!hLibrary) {
        std::fwprintf(stderr, L"drvhost: cannot load %ls (%lu)\n", libraryPath.c_str(), GetLastError());
        FreeLibrary(hDriver);
        return 1;
    }
    WNDCLASSW wc = {};
    // CS_GLOBALCLASS makes the class application-global, so dialog creation finds it under the
    // executable's instance.
    wc.style = CS_GLOBALCLASS;
    wc.lpfnWndProc = PictureStandInProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = pFiles->pszPictureClass;
    RegisterClassW(&wc);

    int cSaved = 0, cFailed = 0;
    // Ids 100 through 148 are probed. An id without an RT_DIALOG resource is skipped and counts
    // neither as saved nor as failed.
    for (WORD wId = 100; wId <= 148; ++wId) {
        HRSRC hInfo = FindResourceW(hLibrary, MAKEINTRESOURCEW(wId), reinterpret_cast<LPCWSTR>(RT_DIALOG));
        if (!hInfo) continue;
        const BYTE* pb = static_cast<const BYTE*>(LockResource(LoadResource(hLibrary, hInfo)));
        DWORD dwStyle = 0;
        std::memcpy(&dwStyle, pb + 12, sizeof(dwStyle));  // DLGTEMPLATEEX: version, signature, help id, ex style
        // A WS_CHILD style marks a property page, which CreateShown puts into a frame; any other
        // template is shown as a popup.
        bool bPage = (dwStyle & WS_CHILD) != 0;
        Shot shot;
        if (!CreateShown(reinterpret_cast<const DLGTEMPLATE*>(pb), bPage, &shot)) {
            std::fwprintf(stderr, L"drvhost: template %u cannot be created (%lu)\n", wId, GetLastError());
            ++cFailed;
            continue;
        }
        // For example, an id of 120 that is not in kNames gives DIR\120-dialog.png, and with
        // layers each file becomes DIR\120-dialog-<layer>.png.
        std::wstring base = dir + L"\\" + std::to_wstring(wId) + L"-" + Widen(NameOf(wId));
        std::vector<std::string> layers;
        // Collects this template's leaf layers in table order, once each, even when a layer spans
        // several ranges.
        for (size_t i = 0; i < g_cDialogLayerRanges; ++i) {
            const DialogLayerRange& range = g_dialogLayerRanges[i];
            if (range.wTemplate != wId || IsParentLayer(wId, range.pszLayer)) continue;
            bool bSeen = false;
            for (const std::string& layer : layers) bSeen = bSeen || layer == range.pszLayer;
            if (!bSeen) layers.push_back(range.pszLayer);
        }
        std::vector<std::wstring> paths;
        // A template with no layers gets a single picture of the whole window.
        if (layers.empty()) {
            paths.push_back(base + L".png");
            if (SaveWindow(shot.hFrame, paths.back())) ++cSaved; else ++cFailed;
        } else {
            std::vector<HWND> visible;
            // The visible children are gathered once, before any ShowLayer call, so hiding
            // controls for one layer does not drop them from the set the later layers show.
            for (HWND hChild = GetWindow(shot.hDialog, GW_CHILD); hChild; hChild = GetWindow(hChild, GW_HWNDNEXT))
                if (GetWindowLongW(hChild, GWL_STYLE) & WS_VISIBLE) visible.push_back(hChild);
            for (const std::string& layer : layers) {
                ShowLayer(shot.hDialog, wId, layer.c_str(), visible);
                paths.push_back(base + L"-" + Widen(layer) + L".png");
                if (SaveWindow(shot.hFrame, paths.back())) ++cSaved; else ++cFailed;
            }
        }
        // The paths are printed after all of the template's pictures are taken, including those
        // that failed to save.
        for (const std::wstring& path : paths) std::wprintf(L"%ls\n", path.c_str());
    }
    // By now every template window has been destroyed by its Shot, so the class can be
    // unregistered before the DLLs are freed.
    UnregisterClassW(pFiles->pszPictureClass, GetModuleHandleW(nullptr));
    FreeLibrary(hLibrary);
    FreeLibrary(hDriver);
    std::fwprintf(stderr, L"drvhost: %d screenshots saved, %d failed\n", cSaved, cFailed);
    return cFailed ? 1 : 0;
}

// The watermark store and the work state behind the watermark panel and
// dialog. The INI files are written by other users and other programs, so
// every value read back is bounded and range-checked, and a file the store
// names is deleted or overwritten only when the driver could have made it.
#include "dialogs/watermark_store.h"

#include "core/build_config.h"
#include "core/spooler.h"
#include "core/spooler_query.h"
#include "core/util.h"
#include "dialogs/bitmap_file.h"
#include "dialogs/watermark_rules.h"
#include "res/dialog_ids.h"
#include "res/resource.h"

#include <cwchar>

namespace {

const wchar_t kStoreFile[] = L"QVWMARK.INI";
const wchar_t kTempPrefix[] = L"qv";
const wchar_t kDefaultFace[] = L"Arial";
// "ＭＳ ゴシック": the Gothic face of Japanese systems.
const wchar_t kJapaneseGothic[] = L"\xFF2D\xFF33 \x30B4\x30B7\x30C3\x30AF";
const WORD kLocaleJapanese = 11;
const BYTE kDefaultCharSet = 1;  // DEFAULT_CHARSET
const LONG kWeightRegular = 400;
const LONG kWeightBold = 700;
const int kNumberChars = 16;

// Keys of a title's section.
const wchar_t kKeyText[] = L"Strings";
const wchar_t kKeyFont[] = L"Font";
const wchar_t kKeySize[] = L"Size";
const wchar_t kKeyStyle[] = L"Style";
const wchar_t kKeyColor[] = L"Color";
const wchar_t kKeyAngle[] = L"Angle";
const wchar_t kKeyAutoCenter[] = L"AutoCenter";
const wchar_t kKeyX[] = L"x";
const wchar_t kKeyY[] = L"y";
const wchar_t kKeyScale[] = L"Scale";
const wchar_t kKeyFile[] = L"File";
const wchar_t kKeyTmpFile[] = L"TmpFile";

// Defaults of the keys of a title's section.
const LONG kDefaultSize = 24;
const LONG kDefaultScale = 100;

void ReadIni(const wchar_t* pszIni, const wchar_t* pszSection, const wchar_t* pszKey, wchar_t* pszValue,
             UINT cchValue)
{
    pszValue[0] = 0;
    GetPrivateProfileStringW(pszSection, pszKey, L"", pszValue, cchValue, pszIni);
    pszValue[cchValue - 1] = 0;
}

// A number of the store; a missing value or one that is not a number gives
// the default.
LONG ReadIniNumber(const wchar_t* pszIni, const wchar_t* pszSection, const wchar_t* pszKey, LONG lDefault)
{
    wchar_t szValue[kNumberChars];
    ReadIni(pszIni, pszSection, pszKey, szValue, kNumberChars);
    LONG lValue;
    return ParseWatermarkNumber(U16(szValue), &lValue) ? lValue : lDefault;
}

void WriteIni(const wchar_t* pszIni, const wchar_t* pszSection, const wchar_t* pszKey, const wchar_t* pszValue)
{
    WritePrivateProfileStringW(pszSection, pszKey, pszValue, pszIni);
}

void WriteIniNumber(const wchar_t* pszIni, const wchar_t* pszSection, const wchar_t* pszKey, LONG lValue)
{
    wchar_t szValue[kNumberChars];
    swprintf(szValue, kNumberChars, L"%ld", long(lValue));
    WriteIni(pszIni, pszSection, pszKey, szValue);
}

void NumberKey(int iEntry, wchar_t* pszKey)
{
    swprintf(pszKey, kNumberChars, L"%d", iEntry);
}

// A title is a section name of its own; the list section's name is not one,
// nor is the name of the printer's section (pszPrinterSection, when known),
// which holds its current definition and page assignments.
BOOL IsUsableTitle(const wchar_t* pszTitle, const wchar_t* pszPrinterSection = nullptr)
{
    return pszTitle[0] && lstrcmpiW(pszTitle, WM_LIST_SECTION) != 0 &&
           !(pszPrinterSection && lstrcmpiW(pszTitle, pszPrinterSection) == 0);
}

BOOL HasSection(const wchar_t* pszIni, const wchar_t* pszSection)
{
    wchar_t szProbe[4];
    return GetPrivateProfileSectionW(pszSection, szProbe, 4, pszIni) > 0;
}

void CopySection(const wchar_t* pszFrom, const wchar_t* pszTo, const wchar_t* pszSection)
{
    wchar_t szLines[WM_SECTION_CHARS];
    DWORD cch = GetPrivateProfileSectionW(pszSection, szLines, WM_SECTION_CHARS, pszFrom);
    if (cch == 0)
        return;
    // A section longer than the buffer comes back cut, ended by two
    // terminators; the last line may be cut, which the store tolerates as
    // any damaged value.
    szLines[WM_SECTION_CHARS - 2] = 0;
    szLines[WM_SECTION_CHARS - 1] = 0;
    WritePrivateProfileSectionW(pszSection, szLines, pszTo);
}

// Panel list 289 and custom-page title combo 309 of the Advanced page.
int ListCount(HWND hPanel)
{
    LRESULT c = hPanel ? SendDlgItemMessageW(hPanel, IDC_WMP_LIST, LB_GETCOUNT, 0, 0) : 0;
    return c > 0 ? int(c) : 0;
}

void ListText(HWND hPanel, int iEntry, wchar_t* pszText, UINT cchText)
{
    pszText[0] = 0;
    LRESULT cch = SendDlgItemMessageW(hPanel, IDC_WMP_LIST, LB_GETTEXTLEN, iEntry, 0);
    if (cch >= 0 && UINT(cch) < cchText)
        SendDlgItemMessageW(hPanel, IDC_WMP_LIST, LB_GETTEXT, iEntry, reinterpret_cast<LPARAM>(pszText));
}

int FindListTitle(HWND hPanel, const wchar_t* pszTitle)
{
    wchar_t szEntry[WM_PATH_CHARS];
    for (int i = 0, c = ListCount(hPanel); i < c; ++i) {
        ListText(hPanel, i, szEntry, WM_PATH_CHARS);
        if (lstrcmpiW(szEntry, pszTitle) == 0)
            return i;
    }
    return -1;
}

int FindStoreTitle(const wchar_t* pszIni, const wchar_t* pszTitle)
{
    wchar_t szEntry[WM_PATH_CHARS];
    for (int i = 0; i < WM_MAX_DEFINITIONS; ++i) {
        ReadWatermarkTitle(pszIni, i, szEntry, WM_PATH_CHARS);
        if (!szEntry[0])
            return -1;
        if (lstrcmpiW(szEntry, pszTitle) == 0)
            return i;
    }
    return -1;
}

// The 8-bit text of the record from UTF-16, at most 31 bytes.
void SetRecordText(WatermarkRecord* pRecord, const wchar_t* pszText)
{
    char szText[WM_TEXT_BYTES] = {};
    WideToAnsi(szText, U16(pszText), WM_TEXT_BYTES);
    memset(pRecord->szWatermarkText, 0, sizeof(pRecord->szWatermarkText));
    memcpy(pRecord->szWatermarkText, szText, WM_TEXT_BYTES);
}

void SetRecordFace(WatermarkRecord* pRecord, const wchar_t* pszFace)
{
    CopyWideBounded(pRecord->watermarkFont.lfFaceName, U16(pszFace), LF_FACESIZE);
}

void ReplaceBlock(HGLOBAL* phBlock, HGLOBAL hNew)
{
    if (*phBlock)
        GlobalFree(*phBlock);
    *phBlock = hNew;
}

void WriteBlock(HGLOBAL hBlock, const wchar_t* pszPath)
{
    wchar_t* p = hBlock ? static_cast<wchar_t*>(GlobalLock(hBlock)) : nullptr;
    if (!p)
        return;
    CopyWideBounded(U16(p), U16(pszPath), WM_PATH_CHARS);
    GlobalUnlock(hBlock);
}

// The user's temporary folder, resolved and upper-cased.
BOOL UpperTempFolder(wchar_t* pszFolder, UINT cchFolder)
{
    wchar_t szTemp[MAX_PATH + 1];
    DWORD cch = GetTempPathW(MAX_PATH + 1, szTemp);
    if (cch == 0 || cch > MAX_PATH)
        return FALSE;
    cch = GetFullPathNameW(szTemp, cchFolder, pszFolder, nullptr);
    if (cch == 0 || cch >= cchFolder)
        return FALSE;
    CharUpperBuffW(pszFolder, cch);
    return TRUE;
}

// A new file of the user's temporary folder for a bitmap copy.
BOOL NewTempCopyName(wchar_t* pszPath)
{
    wchar_t szTemp[MAX_PATH + 1];
    DWORD cch = GetTempPathW(MAX_PATH + 1, szTemp);
    if (cch == 0 || cch > MAX_PATH)
        return FALSE;
    return GetTempFileNameW(szTemp, kTempPrefix, 0, pszPath) != 0;
}

// The bitmap file copied over the temporary copy; TRUE when it was.
BOOL CopyBitmapFile(const wchar_t* pszBitmap, const wchar_t* pszCopy)
{
    if (!CopyFileW(pszBitmap, pszCopy, FALSE))
        return FALSE;
    SetFileAttributesW(pszCopy, FILE_ATTRIBUTE_NORMAL);
    return TRUE;
}

BOOL CanOpenForReading(const wchar_t* pszPath)
{
    HANDLE h = CreateFileW(pszPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return FALSE;
    CloseHandle(h);
    return TRUE;
}

// A temporary copy that holds something: an empty file (left by a copy that
// failed) counts as missing, so that it is made again.
BOOL CopyIsPresent(const wchar_t* pszPath)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    return GetFileAttributesExW(pszPath, GetFileExInfoStandard, &data) &&
           !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && (data.nFileSizeLow || data.nFileSizeHigh) &&
           CanOpenForReading(pszPath);
}

void ApplyStyle(WatermarkRecord* pRecord, LONG lStyle)
{
    pRecord->watermarkFont.lfItalic = (lStyle & WM_STYLE_ITALIC) ? 1 : 0;
    pRecord->watermarkFont.lfWeight = (lStyle & WM_STYLE_BOLD) ? kWeightBold : kWeightRegular;
}

// "None", the last entry of the custom-page titles.
void AddNoneTitle(HWND hPanel, const PrinterContext* pContext)
{
    wchar_t szNone[64] = L"";
    LoadStringW(pContext->hResModule, IDS_WATERMARK_TITLE_NONE, szNone, 64);
    SendDlgItemMessageW(hPanel, IDC_WMP_TITLE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(szNone));
}

// The panel's lists rebuilt from the store; the title's entry (the last one
// equal to it) selected and made current.
void FillPanelLists(HWND hPanel, PrinterContext* pContext, const wchar_t* pszIni, const wchar_t* pszTitle)
{
    SendDlgItemMessageW(hPanel, IDC_WMP_LIST, LB_RESETCONTENT, 0, 0);
    SendDlgItemMessageW(hPanel, IDC_WMP_TITLE, CB_RESETCONTENT, 0, 0);
    int iSelected = 0;
    wchar_t szEntry[WM_PATH_CHARS];
    for (int i = 0; i < WM_MAX_DEFINITIONS; ++i) {
        ReadWatermarkTitle(pszIni, i, szEntry, WM_PATH_CHARS);
        if (!szEntry[0])
            break;
        SendDlgItemMessageW(hPanel, IDC_WMP_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(szEntry));
        SendDlgItemMessageW(hPanel, IDC_WMP_TITLE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(szEntry));
        if (lstrcmpiW(szEntry, pszTitle) == 0)
            iSelected = i;
    }
    SendDlgItemMessageW(hPanel, IDC_WMP_LIST, LB_SETCURSEL, iSelected, 0);
    pContext->dialogs.watermark.wWatermarkIndex = WORD(iSelected);
    AddNoneTitle(hPanel, pContext);
}

// Both lists without titles: the custom-page titles hold only "None".
void ResetPanelLists(HWND hPanel, const PrinterContext* pContext)
{
    SendDlgItemMessageW(hPanel, IDC_WMP_LIST, LB_RESETCONTENT, 0, 0);
    SendDlgItemMessageW(hPanel, IDC_WMP_TITLE, CB_RESETCONTENT, 0, 0);
    AddNoneTitle(hPanel, pContext);
}

// The title's keys applied to the record and the work state.
void ApplyDefinition(HWND hWnd, PrinterContext* pContext, const wchar_t* pszIni, const wchar_t* pszTitle)
{
    WatermarkRecord& record = pContext->jobSettings.priv.renderBlock.watermark;
    WatermarkWorkState& work = pContext->dialogs.watermark;
    wchar_t szValue[WM_PATH_CHARS];

    ReadIni(pszIni, pszTitle, kKeyText, szValue, WM_PATH_CHARS);
    SetRecordText(&record, szValue);

    ReadIni(pszIni, pszTitle, kKeyFont, szValue, LF_FACESIZE);
    if (!szValue[0])
        DefaultWatermarkFace(pContext, szValue, LF_FACESIZE);
    SetRecordFace(&record, szValue);

    record.watermarkFont.lfHeight = StoredWatermarkSize(ReadIniNumber(pszIni, pszTitle, kKeySize, kDefaultSize));
    ApplyStyle(&record, StoredWatermarkStyle(ReadIniNumber(pszIni, pszTitle, kKeyStyle, 0)));
    record.lWatermarkDarkness = DWORD(StoredWatermarkDarkness(ReadIniNumber(pszIni, pszTitle, kKeyColor, 0)));
    // Angles are kept within one turn, so that tenths of a degree never overflow.
    record.watermarkFont.lfEscapement = NormaliseWatermarkAngle(ReadIniNumber(pszIni, pszTitle, kKeyAngle, 0)) * 10;
    work.bWatermarkAutoCenter = ReadIniNumber(pszIni, pszTitle, kKeyAutoCenter, 0) != 0;
    record.lWatermarkX = StoredWatermarkOffset(ReadIniNumber(pszIni, pszTitle, kKeyX, 0));
    record.lWatermarkY = StoredWatermarkOffset(ReadIniNumber(pszIni, pszTitle, kKeyY, 0));
    record.wWatermarkScale = WORD(StoredWatermarkScale(ReadIniNumber(pszIni, pszTitle, kKeyScale, kDefaultScale)));

    ReadIni(pszIni, pszTitle, kKeyFile, szValue, WM_PATH_CHARS);
    if (!szValue[0]) {
        work.bWatermarkBitmap = FALSE;
        ReleaseWatermarkWorkState(pContext);
        return;
    }
    work.bWatermarkBitmap = TRUE;
    ReplaceBlock(&work.hWatermarkPath, NewWatermarkPathBlock(szValue));
    // The earlier definition's picture goes first: a file that does not open
    // leaves the slot as it was, and this definition would show that picture.
    ReplaceBlock(&work.hWatermarkDib, nullptr);
    // A job being opened only needs the paths: its bitmap is read at print
    // time, and a window-less call shows no box.
    if (hWnd) {
        char szAnsi[WM_PATH_CHARS];
        WideToAnsi(szAnsi, U16(szValue), WM_PATH_CHARS);
        LoadBitmapFile(hWnd, szAnsi, &work.hWatermarkDib, &work.lWatermarkColors, pContext);
    }
    ReadIni(pszIni, pszTitle, kKeyTmpFile, szValue, WM_PATH_CHARS);
    ReplaceBlock(&work.hWatermarkTmpPath, NewWatermarkPathBlock(szValue));
}

// Brings the temporary copy named in pszCopy up to the bitmap file; an
// empty name, or a copy the driver did not make (someone else's store may
// name any file, and it is never overwritten), gets a new file. TRUE with
// the copy's path when it now holds the bitmap. A new file that could not be
// filled is removed again and pszCopy emptied: recorded, an empty copy would
// look present and never be made again.
BOOL RefreshTempCopy(const wchar_t* pszBitmap, wchar_t* pszCopy)
{
    if (pszCopy[0] && !IsWatermarkTempCopy(pszCopy))
        pszCopy[0] = 0;
    const BOOL bNew = !pszCopy[0];
    if (bNew && !NewTempCopyName(pszCopy)) {
        pszCopy[0] = 0;
        return FALSE;
    }
    if (CopyBitmapFile(pszBitmap, pszCopy))
        return TRUE;
    if (bNew) {
        DeleteWatermarkTempCopy(pszCopy);
        pszCopy[0] = 0;
    }
    return FALSE;
}

// Rewrites the list section of an INI file from titles; entry n = title n.
void WriteTitleList(const wchar_t* pszIni, const wchar_t (*pTitles)[WM_PATH_CHARS], int cTitles)
{
    WritePrivateProfileStringW(WM_LIST_SECTION, nullptr, nullptr, pszIni);
    wchar_t szKey[kNumberChars];
    for (int i = 0; i < cTitles; ++i) {
        NumberKey(i, szKey);
        WriteIni(pszIni, WM_LIST_SECTION, szKey, pTitles[i]);
    }
}

// The shared store's list without the title (any letter case), renumbered
// from 0, and the title's section removed there.
void RemoveSharedTitle(const wchar_t* pszTitle)
{
    wchar_t szShared[MAX_PATH];
    if (!SharedWatermarkStorePath(szShared, MAX_PATH))
        return;
    typedef wchar_t Title[WM_PATH_CHARS];
    Title* pTitles = static_cast<Title*>(HeapAlloc(GetProcessHeap(), 0, sizeof(Title) * WM_MAX_DEFINITIONS));
    if (!pTitles)
        return;
    int cKept = 0;
    for (int i = 0; i < WM_MAX_DEFINITIONS; ++i) {
        ReadWatermarkTitle(szShared, i, pTitles[cKept], WM_PATH_CHARS);
        if (!pTitles[cKept][0])
            break;
        if (lstrcmpiW(pTitles[cKept], pszTitle) != 0)
            ++cKept;
    }
    WriteTitleList(szShared, pTitles, cKept);
    HeapFree(GetProcessHeap(), 0, pTitles);
    WritePrivateProfileStringW(pszTitle, nullptr, nullptr, szShared);
}

// The title's section of the store copied into the shared store, the title
// appended to the shared list when the shared store does not know it.
void PublishToShared(const wchar_t* pszStore, const wchar_t* pszTitle)
{
    wchar_t szShared[MAX_PATH];
    if (!SharedWatermarkStorePath(szShared, MAX_PATH))
        return;
    if (!HasSection(szShared, pszTitle)) {
        wchar_t szKey[kNumberChars];
        NumberKey(CountWatermarkTitles(szShared), szKey);
        WriteIni(szShared, WM_LIST_SECTION, szKey, pszTitle);
    }
    CopySection(pszStore, szShared, pszTitle);
}

BOOL AskYesNo(HWND hOwner, PrinterContext* pContext, const wchar_t* pszText, UINT uCaptionId)
{
    wchar_t szCaption[128] = L"";
    LoadStringW(pContext->hResModule, uCaptionId, szCaption, 128);
    return MessageBoxW(hOwner, pszText, szCaption, MB_ICONQUESTION | MB_YESNO) == IDYES;
}

// What is left when the last definition is gone: no text, no bitmap, no
// title in either list of the panel.
void ClearToNoDefinition(HWND hPanel, PrinterContext* pContext)
{
    pContext->jobSettings.priv.renderBlock.watermark.szWatermarkText[0] = 0;
    pContext->dialogs.watermark.bWatermarkBitmap = FALSE;
    ReleaseWatermarkWorkState(pContext);
    ResetPanelLists(hPanel, pContext);
}

}  // namespace

// ---------------------------------------------------------------------------
// Paths and sections

BOOL WatermarkStorePath(wchar_t* pszPath, UINT cchPath)
{
    wchar_t szWindows[MAX_PATH];
    UINT cch = GetWindowsDirectoryW(szWindows, MAX_PATH);
    if (cch == 0 || cch >= MAX_PATH)
        return FALSE;
    int c = swprintf(pszPath, cchPath, L"%ls\\%ls", szWindows, kStoreFile);
    return c > 0 && UINT(c) < cchPath;
}

BOOL SharedWatermarkStorePath(wchar_t* pszPath, UINT cchPath)
{
    wchar_t szDriverDir[MAX_PATH] = L"";
    DWORD cbNeeded = 0;
    if (!g_spooler.pfnGetPrinterDriverDirectory(nullptr, nullptr, 1, reinterpret_cast<BYTE*>(szDriverDir),
                                                sizeof(szDriverDir), &cbNeeded))
        return FALSE;
    szDriverDir[MAX_PATH - 1] = 0;
    int c = swprintf(pszPath, cchPath, L"%ls\\3\\%ls", szDriverDir, PlatW(g_build.szWatermarkIni));
    return c > 0 && UINT(c) < cchPath;
}

void WatermarkPrinterSection(const PrinterContext* pContext, wchar_t* pszSection, UINT cchSection)
{
    pszSection[0] = 0;
    PRINTER_INFO_2W* pInfo =
        pContext->hPrinter ? static_cast<PRINTER_INFO_2W*>(GetPrinterInfoAlloc(pContext->hPrinter, 2)) : nullptr;
    if (pInfo && pInfo->pPrinterName)
        CopyWideBounded(U16(pszSection), U16(pInfo->pPrinterName), cchSection);
    if (pInfo)
        GlobalFree(pInfo);
    if (!pszSection[0]) {
        const char16_t* pDevice = pContext->jobSettings.dm.dmDeviceName;
        size_t cch = 0;
        while (cch < 32 && pDevice[cch])
            ++cch;
        wchar_t szDevice[33] = {};
        memcpy(szDevice, pDevice, cch * sizeof(wchar_t));
        CopyWideBounded(U16(pszSection), U16(szDevice), cchSection);
    }
}

void ReadWatermarkTitle(const wchar_t* pszIni, int iEntry, wchar_t* pszTitle, UINT cchTitle)
{
    wchar_t szKey[kNumberChars];
    NumberKey(iEntry, szKey);
    ReadIni(pszIni, WM_LIST_SECTION, szKey, pszTitle, cchTitle);
}

int CountWatermarkTitles(const wchar_t* pszIni)
{
    wchar_t szEntry[WM_PATH_CHARS];
    int c = 0;
    while (c < WM_MAX_DEFINITIONS) {
        ReadWatermarkTitle(pszIni, c, szEntry, WM_PATH_CHARS);
        if (!szEntry[0])
            break;
        ++c;
    }
    return c;
}

// ---------------------------------------------------------------------------
// Work state

void ReadWatermarkPathBlock(HGLOBAL hBlock, wchar_t* pszPath, UINT cchPath)
{
    pszPath[0] = 0;
    const wchar_t* p = hBlock ? static_cast<const wchar_t*>(GlobalLock(hBlock)) : nullptr;
    if (!p)
        return;
    UINT cchBlock = UINT(GlobalSize(hBlock) / sizeof(wchar_t));
    UINT cchMax = cchBlock < cchPath ? cchBlock : cchPath;
    UINT i = 0;
    for (; i + 1 < cchMax && p[i]; ++i)
        pszPath[i] = p[i];
    pszPath[i] = 0;
    GlobalUnlock(hBlock);
}

HGLOBAL NewWatermarkPathBlock(const wchar_t* pszPath)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, WM_PATH_CHARS * sizeof(wchar_t));
    WriteBlock(h, pszPath);
    return h;
}

void ReleaseWatermarkWorkState(PrinterContext* pContext)
{
    WatermarkWorkState& work = pContext->dialogs.watermark;
    ReplaceBlock(&work.hWatermarkDib, nullptr);
    ReplaceBlock(&work.hWatermarkPath, nullptr);
    ReplaceBlock(&work.hWatermarkTmpPath, nullptr);
}

void ResetWatermarkRecord(WatermarkRecord* pRecord)
{
    memset(pRecord->szWatermarkText, 0, sizeof(pRecord->szWatermarkText));
    SetRecordFace(pRecord, kDefaultFace);
    pRecord->watermarkFont.lfCharSet = kDefaultCharSet;
    pRecord->watermarkFont.lfHeight = WM_STORED_SIZE_REPAIR;
    pRecord->watermarkFont.lfItalic = 0;
    pRecord->watermarkFont.lfWeight = kWeightRegular;
    pRecord->lWatermarkDarkness = 20;
    pRecord->watermarkFont.lfEscapement = 0;
    pRecord->lWatermarkX = 0;
    pRecord->lWatermarkY = 0;
    pRecord->wWatermarkScale = WORD(kDefaultScale);
    pRecord->lWatermarkRop = WM_ROP_BACKGROUND;
}

void DefaultWatermarkFace(const PrinterContext* pContext, wchar_t* pszFace, UINT cchFace)
{
    wchar_t szFace[LF_FACESIZE] = L"";
    if (pContext->hResModule && LoadStringW(pContext->hResModule, IDS_STAMP_FONT_FACE, szFace, LF_FACESIZE) > 0)
        CopyWideBounded(U16(pszFace), U16(szFace), cchFace);
    else if (pContext->jobSettings.priv.wLocaleCode == kLocaleJapanese)
        CopyWideBounded(U16(pszFace), U16(kJapaneseGothic), cchFace);
    else
        CopyWideBounded(U16(pszFace), U16(kDefaultFace), cchFace);
}

// ---------------------------------------------------------------------------
// Temporary copies

BOOL IsWatermarkTempCopy(const wchar_t* pszPath)
{
    if (!pszPath || !pszPath[0])
        return FALSE;
    wchar_t szFolder[MAX_PATH + 1], szFull[MAX_PATH + 1];
    if (!UpperTempFolder(szFolder, MAX_PATH + 1))
        return FALSE;
    DWORD cch = GetFullPathNameW(pszPath, MAX_PATH + 1, szFull, nullptr);
    if (cch == 0 || cch > MAX_PATH)
        return FALSE;
    CharUpperBuffW(szFull, cch);
    return IsPrivateTempCopyPath(U16(szFull), U16(szFolder));
}

BOOL DeleteWatermarkTempCopy(const wchar_t* pszPath)
{
    return IsWatermarkTempCopy(pszPath) && DeleteFileW(pszPath);
}

// ---------------------------------------------------------------------------
// Operations

BOOL IsUsableWatermarkTitle(const PrinterContext* pContext, const wchar_t* pszTitle)
{
    wchar_t szSection[WM_PATH_CHARS];
    WatermarkPrinterSection(pContext, szSection, WM_PATH_CHARS);
    return IsUsableTitle(pszTitle, szSection);
}

BOOL LoadWatermarkDefinition(HWND hWnd, PrinterContext* pContext, BOOL bFillLists)
{
    wchar_t szIni[MAX_PATH];
    if (!WatermarkStorePath(szIni, MAX_PATH))
        return FALSE;
    if (bFillLists && pContext->sheet.bUserDefault)
        MergeSharedWatermarks(szIni);

    wchar_t szSection[WM_PATH_CHARS];
    WatermarkPrinterSection(pContext, szSection, WM_PATH_CHARS);
    wchar_t szCurrent[kNumberChars];
    ReadIni(szIni, szSection, WM_KEY_CURRENT, szCurrent, kNumberChars);
    LONG lCurrent = 0;
    if (!ParseWatermarkNumber(U16(szCurrent), &lCurrent) || lCurrent < 0 || lCurrent >= WM_MAX_DEFINITIONS) {
        // Missing or not an index: the first definition.
        lCurrent = 0;
        WriteIniNumber(szIni, szSection, WM_KEY_CURRENT, 0);
    }

    wchar_t szTitle[WM_PATH_CHARS];
    ReadWatermarkTitle(szIni, int(lCurrent), szTitle, WM_PATH_CHARS);
    if (!szTitle[0]) {
        if (lCurrent == 0)
            return FALSE;
        WriteIniNumber(szIni, szSection, WM_KEY_CURRENT, 0);
        ReadWatermarkTitle(szIni, 0, szTitle, WM_PATH_CHARS);
        if (!szTitle[0])
            return FALSE;
    }

    // Only a definition found replaces the record's text: a job whose
    // printer has none keeps the watermark it carries.
    WatermarkRecord& record = pContext->jobSettings.priv.renderBlock.watermark;
    record.szWatermarkText[0] = 0;
    record.watermarkFont.lfCharSet = kDefaultCharSet;
    if (bFillLists && hWnd)
        FillPanelLists(hWnd, pContext, szIni, szTitle);
    if (IsUsableTitle(szTitle, szSection))
        ApplyDefinition(hWnd, pContext, szIni, szTitle);
    return TRUE;
}

void SaveWatermarkDefinition(HWND hDlg, PrinterContext* pContext, const wchar_t* pszTitle)
{
    WatermarkRecord& record = pContext->jobSettings.priv.renderBlock.watermark;
    WatermarkWorkState& work = pContext->dialogs.watermark;
    wchar_t szIni[MAX_PATH], szSection[WM_PATH_CHARS];
    if (!WatermarkStorePath(szIni, MAX_PATH))
        return;
    WatermarkPrinterSection(pContext, szSection, WM_PATH_CHARS);
    if (!IsUsableTitle(pszTitle, szSection))
        return;

    // The title's place: in the panel's list when there is a panel (the
    // dialog's OK has put a new title there), else in the store's list.
    HWND hPanel = work.hWatermarkPanel;
    int iIndex;
    BOOL bLast;
    if (hPanel && IsWindow(hPanel)) {
        iIndex = FindListTitle(hPanel, pszTitle);
        bLast = iIndex >= 0 && iIndex == ListCount(hPanel) - 1;
    } else {
        iIndex = FindStoreTitle(szIni, pszTitle);
        if (iIndex < 0)
            iIndex = CountWatermarkTitles(szIni);
        bLast = iIndex == CountWatermarkTitles(szIni);
    }
    if (iIndex < 0 || iIndex >= WM_MAX_DEFINITIONS)
        return;
    WriteIniNumber(szIni, szSection, WM_KEY_CURRENT, iIndex);
    if (bLast) {
        wchar_t szKey[kNumberChars];
        NumberKey(iIndex, szKey);
        WriteIni(szIni, WM_LIST_SECTION, szKey, pszTitle);
    }

    const BOOL bBitmap = IsDlgButtonChecked(hDlg, IDC_WMD_BITMAP_STYLE) == BST_CHECKED;
    wchar_t szValue[WM_PATH_CHARS] = L"";
    if (!bBitmap)
        GetDlgItemTextW(hDlg, IDC_WMD_TEXT, szValue, WM_PATH_CHARS);
    WriteIni(szIni, pszTitle, kKeyText, szValue);
    szValue[0] = 0;
    GetDlgItemTextW(hDlg, IDC_WMD_FONT, szValue, WM_PATH_CHARS);
    WriteIni(szIni, pszTitle, kKeyFont, szValue);
    WriteIniNumber(szIni, pszTitle, kKeySize, record.watermarkFont.lfHeight);
    LRESULT iStyle = SendDlgItemMessageW(hDlg, IDC_WMD_STYLE, CB_GETCURSEL, 0, 0);
    WriteIniNumber(szIni, pszTitle, kKeyStyle, iStyle < 0 ? 0 : LONG(iStyle));
    WriteIniNumber(szIni, pszTitle, kKeyColor, LONG(record.lWatermarkDarkness));
    WriteIniNumber(szIni, pszTitle, kKeyAngle, record.watermarkFont.lfEscapement / 10);
    WriteIniNumber(szIni, pszTitle, kKeyAutoCenter, work.bWatermarkAutoCenter ? 1 : 0);
    WriteIniNumber(szIni, pszTitle, kKeyX, record.lWatermarkX);
    WriteIniNumber(szIni, pszTitle, kKeyY, record.lWatermarkY);
    WriteIniNumber(szIni, pszTitle, kKeyScale, record.wWatermarkScale);

    if (bBitmap) {
        wchar_t szFile[WM_PATH_CHARS] = L"";
        GetDlgItemTextW(hDlg, IDC_WMD_FILE, szFile, WM_PATH_CHARS);
        memset(record.szWatermarkText, 0, sizeof(record.szWatermarkText));
        // The title's own copy, the one its section names: the work state's
        // is the copy of the definition the dialog opened on, which another
        // title would then share. Recorded only once it holds the bitmap.
        wchar_t szCopy[WM_PATH_CHARS];
        ReadIni(szIni, pszTitle, kKeyTmpFile, szCopy, WM_PATH_CHARS);
        if (RefreshTempCopy(szFile, szCopy))
            WriteIni(szIni, pszTitle, kKeyTmpFile, szCopy);
        ReplaceBlock(&work.hWatermarkTmpPath, NewWatermarkPathBlock(szCopy));
        WriteIni(szIni, pszTitle, kKeyFile, szFile);
    } else {
        GetDlgItemTextW(hDlg, IDC_WMD_TEXT, szValue, WM_PATH_CHARS);
        SetRecordText(&record, szValue);
        ReleaseWatermarkWorkState(pContext);
        WriteIni(szIni, pszTitle, kKeyFile, L"");
    }

    if (pContext->sheet.bUserDefault)
        PublishToShared(szIni, pszTitle);
}

BOOL DeleteWatermarkDefinition(HWND hPanel, PrinterContext* pContext)
{
    wchar_t szIni[MAX_PATH];
    if (!WatermarkStorePath(szIni, MAX_PATH))
        return FALSE;
    wchar_t szSection[WM_PATH_CHARS];
    WatermarkPrinterSection(pContext, szSection, WM_PATH_CHARS);

    if (GetKeyState(VK_SHIFT) < 0) {
        if (!AskYesNo(hPanel, pContext, L"Delete All ?", IDS_WM_DELETE_TITLE))
            return FALSE;
        DeleteFileW(szIni);
        ClearToNoDefinition(hPanel, pContext);
        return TRUE;
    }

    LRESULT lSel = SendDlgItemMessageW(hPanel, IDC_WMP_LIST, LB_GETCURSEL, 0, 0);
    if (lSel < 0)
        return FALSE;
    const int iSel = int(lSel);
    wchar_t szEntry[WM_PATH_CHARS], szFormat[128] = L"", szQuestion[WM_PATH_CHARS + 128];
    ListText(hPanel, iSel, szEntry, WM_PATH_CHARS);
    LoadStringW(pContext->hResModule, IDS_WM_DELETE_FORMAT, szFormat, 128);
    // The resource text carries one "%s" for the title; nothing else it
    // might ask for is read.
    const char16_t* apszTitle[] = {U16(szEntry)};
    FormatResourceText(U16(szFormat[0] ? szFormat : L"%s"), nullptr, 0, apszTitle, 1, U16(szQuestion),
                       WM_PATH_CHARS + 128);
    if (!AskYesNo(hPanel, pContext, szQuestion, IDS_WM_DELETE_TITLE))
        return FALSE;

    wchar_t szTitle[WM_PATH_CHARS], szCopy[WM_PATH_CHARS];
    ReadWatermarkTitle(szIni, iSel, szTitle, WM_PATH_CHARS);
    if (szTitle[0]) {
        // The copy named by the store is deleted only when it is the
        // driver's own; anything else the value names stays.
        ReadIni(szIni, szTitle, kKeyTmpFile, szCopy, WM_PATH_CHARS);
        if (szCopy[0])
            DeleteWatermarkTempCopy(szCopy);
    }
    WritePrivateProfileStringW(WM_LIST_SECTION, nullptr, nullptr, szIni);
    // A title that names the printer's section (listed by someone else)
    // leaves that section and its page assignments alone.
    if (IsUsableTitle(szTitle, szSection))
        WritePrivateProfileStringW(szTitle, nullptr, nullptr, szIni);
    if (pContext->sheet.bUserDefault && IsUsableTitle(szTitle))
        RemoveSharedTitle(szTitle);

    SendDlgItemMessageW(hPanel, IDC_WMP_LIST, LB_DELETESTRING, iSel, 0);
    SendDlgItemMessageW(hPanel, IDC_WMP_TITLE, CB_DELETESTRING, iSel, 0);
    wchar_t szKey[kNumberChars];
    const int cLeft = ListCount(hPanel);
    for (int i = 0; i < cLeft; ++i) {
        ListText(hPanel, i, szEntry, WM_PATH_CHARS);
        NumberKey(i, szKey);
        WriteIni(szIni, WM_LIST_SECTION, szKey, szEntry);
    }

    WriteIniNumber(szIni, szSection, WM_KEY_CURRENT, 0);
    if (cLeft > 0) {
        SendDlgItemMessageW(hPanel, IDC_WMP_LIST, LB_SETCURSEL, 0, 0);
        pContext->dialogs.watermark.wWatermarkIndex = 0;
        LoadWatermarkDefinition(hPanel, pContext, FALSE);
        return TRUE;
    }
    ClearToNoDefinition(hPanel, pContext);
    return TRUE;
}

void MergeSharedWatermarks(const wchar_t* pszStorePath)
{
    wchar_t szShared[MAX_PATH];
    if (!SharedWatermarkStorePath(szShared, MAX_PATH) || !CanOpenForReading(szShared))
        return;
    int cStore = CountWatermarkTitles(pszStorePath);
    wchar_t szTitle[WM_PATH_CHARS], szKey[kNumberChars];
    for (int i = 0; i < WM_MAX_DEFINITIONS; ++i) {
        ReadWatermarkTitle(szShared, i, szTitle, WM_PATH_CHARS);
        if (!szTitle[0])
            break;
        if (!IsUsableTitle(szTitle))
            continue;
        if (!HasSection(pszStorePath, szTitle)) {
            if (cStore >= WM_MAX_DEFINITIONS)
                break;
            NumberKey(cStore++, szKey);
            WriteIni(pszStorePath, WM_LIST_SECTION, szKey, szTitle);
        }
        CopySection(szShared, pszStorePath, szTitle);
    }
}

void RefreshWatermarkForJob(PrinterContext* pContext)
{
    if (!(pContext->jobSettings.priv.renderBlock.watermark.lWatermarkFlags & WM_ON))
        return;
    LoadWatermarkDefinition(nullptr, pContext, FALSE);
    EnsureWatermarkBitmapCopy(pContext, FALSE);
    ReleaseWatermarkWorkState(pContext);
}

void EnsureWatermarkBitmapCopy(PrinterContext* pContext, BOOL bForce)
{
    WatermarkWorkState& work = pContext->dialogs.watermark;
    if (!(pContext->jobSettings.priv.renderBlock.watermark.lWatermarkFlags & WM_ON) || !work.bWatermarkBitmap ||
        !work.hWatermarkTmpPath || !work.hWatermarkPath)
        return;
    wchar_t szBitmap[WM_PATH_CHARS], szCopy[WM_PATH_CHARS];
    ReadWatermarkPathBlock(work.hWatermarkPath, szBitmap, WM_PATH_CHARS);
    ReadWatermarkPathBlock(work.hWatermarkTmpPath, szCopy, WM_PATH_CHARS);
    if (szCopy[0] && IsWatermarkTempCopy(szCopy)) {
        if (bForce || !CopyIsPresent(szCopy))
            RefreshTempCopy(szBitmap, szCopy);
        return;
    }
    if (!RefreshTempCopy(szBitmap, szCopy))
        return;
    WriteBlock(work.hWatermarkTmpPath, szCopy);

    // The new copy is recorded with the printer's current definition.
    wchar_t szIni[MAX_PATH], szSection[WM_PATH_CHARS], szCurrent[kNumberChars], szTitle[WM_PATH_CHARS];
    if (!WatermarkStorePath(szIni, MAX_PATH))
        return;
    WatermarkPrinterSection(pContext, szSection, WM_PATH_CHARS);
    ReadIni(szIni, szSection, WM_KEY_CURRENT, szCurrent, kNumberChars);
    LONG lCurrent;
    if (!ParseWatermarkNumber(U16(szCurrent), &lCurrent) || lCurrent < 0 || lCurrent >= WM_MAX_DEFINITIONS)
        return;
    ReadWatermarkTitle(szIni, int(lCurrent), szTitle, WM_PATH_CHARS);
    if (IsUsableTitle(szTitle, szSection))
        WriteIni(szIni, szTitle, kKeyTmpFile, szCopy);
}

void ClearStaleWatermark(const wchar_t* pszPrinterName)
{
    wchar_t szIni[MAX_PATH], szFirst[WM_PATH_CHARS];
    if (!pszPrinterName || !pszPrinterName[0] || !WatermarkStorePath(szIni, MAX_PATH))
        return;
    ReadWatermarkTitle(szIni, 0, szFirst, WM_PATH_CHARS);
    if (!szFirst[0])
        WritePrivateProfileStringW(pszPrinterName, WM_KEY_CURRENT, nullptr, szIni);
}

// The "Date & Time" dialog (template 119) and the stamp names the printer
// renders the date with. The lists carry their format codes as item data;
// the darkness edit and its spin write each other, so a module-wide flag
// (one modal dialog at a time) keeps the edit's own change handling out
// while the dialog rewrites it.
#include "dialogs/stamp_dialog.h"

#include "controls/controls.h"
#include "controls/preview.h"
#include "dialogs/common_dialogs.h"
#include "dialogs/stamp_rules.h"
#include "controls/owner_draw.h"
#include "res/dialog_ids.h"
#include "res/resource.h"

#include <commdlg.h>
#include <cstring>
#include <cwchar>

// OnFont, OnDefault and DrawSample copy the stamp font to and from a LOGFONTW with memcpy by its
// full size, so the two layouts must match.
static_assert(sizeof(LOGFONTW) == sizeof(LogFontRec), "stampFont is a LOGFONTW");

namespace {

const int kListTextChars = 128;
const int kDarknessDigits = 3;
// The CF_LIMITSIZE range handed to the font dialog, so sizes outside 4-12 points cannot be picked
// there.
const int kFontSizeMin = 4;  // points offered by the font dialog
const int kFontSizeMax = 12;
// A negative LOGFONT height asks for a character height of 11 logical units; OnDefault stores it.
const LONG kDefaultFontHeight = -11;
const BYTE kDefaultCharSet = 1;  // DEFAULT_CHARSET
const wchar_t kDefaultFace[] = L"Arial";

PrivateJobSettings& Priv(PrinterContext* pContext)
{
    return pContext->jobSettings.priv;
}

BYTE* StampNames(PrinterContext* pContext)
{
    return pContext->jobSettings.priv.renderBlock.stampNames;
}

// The resource module brings its own format lists when it has the first
// custom date string.
BOOL HasCustomLists(const PrinterContext* pContext)
{
    wchar_t sz[4];
    // Only whether the string exists matters, so a four-character buffer is enough; LoadStringW
    // gives 0 when the module lacks the string.
    return LoadStringW(pContext->hResModule, IDS_STAMP_CUSTOM_DATE_FIRST, sz, 4) > 0;
}

// --- format lists -------------------------------------------------------------

struct FormatList {
    int idList;
    UINT uStandardFirst;  // the five standard entries' strings
    // Item data of the five standard entries, in the same order as their strings.
    const BYTE* pbStandardCodes;
    UINT uCustomFirst;
    // The most custom strings tried; loading stops at the first one missing.
    int cCustomMax;
    // Code stored for no date or no time, used as the item data of the entry added after the
    // custom ones.
    DWORD dwNoneCode;
    UINT uNoneString;
};
const FormatList kDateList = {IDC_STAMP_DATE,      IDS_STAMP_DATE_FIRST, g_abStampDateCodes,
                              IDS_STAMP_CUSTOM_DATE_FIRST, IDS_STAMP_CUSTOM_DATE_MAX, STAMP_DATE_NONE,
                              IDS_STAMP_DATE_NONE};
const FormatList kTimeList = {IDC_STAMP_TIME,      IDS_STAMP_TIME_FIRST, g_abStampTimeCodes,
                              IDS_STAMP_CUSTOM_TIME_FIRST, IDS_STAMP_CUSTOM_TIME_MAX, STAMP_TIME_NONE,
                              IDS_STAMP_TIME_NONE};

int AddEntry(HWND hList, const wchar_t* pszText, DWORD dwCode)
{
    // CB_ADDSTRING gives the new index, or a negative error value; item data is attached only to
    // an entry that was added, and the negative value is passed back.
    LRESULT l = SendMessageW(hList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(pszText));
    if (l >= 0)
        SendMessageW(hList, CB_SETITEMDATA, WPARAM(l), LPARAM(dwCode));
    return int(l);
}

int FillFormatList(HWND hDlg, const PrinterContext* pContext, const FormatList& list, DWORD dwStored,
                   BOOL bCustom)
{
    HWND hList = GetDlgItem(hDlg, list.idList);
    SendMessageW(hList, CB_RESETCONTENT, 0, 0);
    wchar_t szText[kListTextChars];
    int iSelect = 0;
    // In the standard lists, the entry whose code equals the stored one is selected; with no match
    // the first entry stays selected.
    if (!bCustom) {
        for (int i = 0; i < STAMP_STANDARD_ENTRIES; ++i) {
            szText[0] = 0;
            LoadStringW(pContext->hResModule, list.uStandardFirst + i, szText, kListTextChars);
            AddEntry(hList, szText, list.pbStandardCodes[i]);
            if (list.pbStandardCodes[i] == dwStored)
                iSelect = i;
        }
    } else {
        // The custom strings hold the text shown, a line feed and the layout
        // the printer renders; the list shows the first line.
        int cCustom = 0;
        for (; cCustom < list.cCustomMax; ++cCustom) {
            if (LoadStringW(pContext->hResModule, list.uCustomFirst + cCustom, szText, kListTextChars) <= 0)
                break;
            if (wchar_t* pLineFeed = std::wcschr(szText, L'\n'))
                *pLineFeed = 0;
            // In the custom lists, each entry's item data is its own index: 0 for the first
            // string, 1 for the second, and so on.
            AddEntry(hList, szText, DWORD(cCustom));
        }
        szText[0] = 0;
        LoadStringW(pContext->hResModule, list.uNoneString, szText, kListTextChars);
        int iNone = AddEntry(hList, szText, list.dwNoneCode);
        // For example, with three custom strings loaded, a stored 1 selects the second entry; a
        // stored 5 is neither the none code nor below 3, so the first entry is selected.
        if (dwStored == list.dwNoneCode)
            iSelect = iNone;
        else if (dwStored < DWORD(cCustom))
            iSelect = int(dwStored);
    }
    SendMessageW(hList, CB_SETCURSEL, WPARAM(iSelect), 0);
    return iSelect;
}

BOOL SelectedCode(HWND hDlg, int idList, DWORD* pdwCode)
{
    LRESULT lSel = SendDlgItemMessageW(hDlg, idList, CB_GETCURSEL, 0, 0);
    // With no selection, the caller's flags are left as they were.
    if (lSel < 0)
        return FALSE;
    *pdwCode = DWORD(SendDlgItemMessageW(hDlg, idList, CB_GETITEMDATA, WPARAM(lSel), 0));
    return TRUE;
}

// --- the darkness -------------------------------------------------------------

void WriteDarkness(HWND hDlg, PrinterContext* pContext, int iDarkness)
{
    // SetDlgItemInt sends EN_CHANGE before it returns. With the flag set, OnDarknessEdit ignores
    // that notice, so the written value is not read back and the spin is not moved again.
    pContext->dialogs.bWritingStampDarkness = TRUE;
    SetDlgItemInt(hDlg, IDC_STAMP_DARKNESS, UINT(iDarkness), FALSE);
    pContext->dialogs.bWritingStampDarkness = FALSE;
}

void EnableDarkness(HWND hDlg, const PrinterContext* pContext)
{
    // The darkness is the grey of an opaque background, so the edit and spin can be used only
    // while the opaque button is chosen.
    BOOL bOpaque = (pContext->jobSettings.priv.lStampFlags & STAMP_OPAQUE) != 0;
    EnableWindow(GetDlgItem(hDlg, IDC_STAMP_DARKNESS), bOpaque);
    EnableWindow(GetDlgItem(hDlg, IDC_STAMP_DARKNESS_SPIN), bOpaque);
}

void RedrawSample(HWND hDlg)
{
    // The sample is owner-drawn; invalidating it leads to a WM_DRAWITEM, which DrawSample answers
    // from the current record.
    InvalidateRect(GetDlgItem(hDlg, IDC_STAMP_SAMPLE), nullptr, TRUE);
}

// A darkness of the edit: digits only (a paste may bring anything else),
// FALSE for none.
BOOL ReadDarkness(HWND hDlg, int* piDarkness)
{
    wchar_t szText[16] = L"";
    GetDlgItemTextW(hDlg, IDC_STAMP_DARKNESS, szText, 16);
    if (!szText[0])
        return FALSE;
    int iValue = 0;
    for (const wchar_t* p = szText; *p; ++p) {
        if (*p < L'0' || *p > L'9')
            return FALSE;
        // Once the value passes the maximum it stops growing, so a long run of digits cannot
        // overflow. The result stays above the maximum, and the caller clamps it.
        if (iValue <= STAMP_DARKNESS_MAX)
            iValue = iValue * 10 + (*p - L'0');
    }
    *piDarkness = iValue;
    return TRUE;
}

void OnDarknessEdit(HWND hDlg, PrinterContext* pContext, UINT uNotify, HWND hEdit)
{
    // Every notice from the edit arrives here; only a change or a gain of focus is handled, and
    // neither while WriteDarkness is rewriting the text.
    if (pContext->dialogs.bWritingStampDarkness || (uNotify != EN_CHANGE && uNotify != EN_SETFOCUS))
        return;
    // Until the user types, the modify flag is clear, so entering the edit selects the whole
    // number and typing replaces it.
    if (!SendMessageW(hEdit, EM_GETMODIFY, 0, 0) && GetFocus() == hEdit) {
        SendMessageW(hEdit, EM_SETSEL, 0, -1);
        return;
    }
    if (uNotify != EN_CHANGE)
        return;
    int iDarkness = 0;
    // An empty or non-digit edit stores nothing; the record keeps its last darkness.
    if (!ReadDarkness(hDlg, &iDarkness))
        return;
    int iClamped = iDarkness > STAMP_DARKNESS_MAX ? STAMP_DARKNESS_MAX : iDarkness;
    Priv(pContext).lStampBackColor = StampBackColorOfDarkness(iClamped);
    SendDlgItemMessageW(hDlg, IDC_STAMP_DARKNESS_SPIN, SPM_SETPOS, WPARAM(iClamped), 0);
    // The edit shows what is stored.
    if (iClamped != iDarkness) {
        WriteDarkness(hDlg, pContext, iClamped);
        SendMessageW(hEdit, EM_SETSEL, 0, -1);
    }
    RedrawSample(hDlg);
}

void OnSpin(HWND hDlg, PrinterContext* pContext, WPARAM wParam, HWND hSpin)
{
    // Only the steps name the spin; a position notice answers the dialog's
    // own SPM_SETPOS.
    if (hSpin != GetDlgItem(hDlg, IDC_STAMP_DARKNESS_SPIN))
        return;
    // Only arrow steps change the darkness; other scroll codes are ignored.
    if (LOWORD(wParam) != SPN_STEPUPPER && LOWORD(wParam) != SPN_STEPLOWER)
        return;
    // The position arrives in the high word and is read as signed 16 bits, so a step below zero
    // comes in negative and is clamped to 0.
    int iDarkness = int(int16_t(HIWORD(wParam)));
    if (iDarkness < 0)
        iDarkness = 0;
    if (iDarkness > STAMP_DARKNESS_MAX)
        iDarkness = STAMP_DARKNESS_MAX;
    Priv(pContext).lStampBackColor = StampBackColorOfDarkness(iDarkness);
    WriteDarkness(hDlg, pContext, iDarkness);
    HWND hEdit = GetDlgItem(hDlg, IDC_STAMP_DARKNESS);
    // Focus and a full selection go to the edit, so the user can type over the value the arrows
    // set.
    SetFocus(hEdit);
    SendMessageW(hEdit, EM_SETSEL, 0, -1);
    RedrawSample(hDlg);
}

// --- controls from the settings -------------------------------------------------

void FillControls(HWND hDlg, PrinterContext* pContext)
{
    const PrivateJobSettings& priv = Priv(pContext);
    DWORD lFlags = priv.lStampFlags;
    DWORD dwPosition = lFlags & STAMP_POSITION_MASK;
    // Position code 1 shows centre and 2 shows right; 0 and any other value show left.
    CheckRadioRange(hDlg, IDC_STAMP_LEFT, IDC_STAMP_RIGHT,
                    dwPosition == 1 ? IDC_STAMP_CENTER : dwPosition == 2 ? IDC_STAMP_RIGHT : IDC_STAMP_LEFT);
    CheckRadioRange(hDlg, IDC_STAMP_TOP, IDC_STAMP_BOTTOM, (lFlags & STAMP_BOTTOM) ? IDC_STAMP_BOTTOM : IDC_STAMP_TOP);
    CheckRadioRange(hDlg, IDC_STAMP_OPAQUE, IDC_STAMP_TRANSPARENT,
                    (lFlags & STAMP_OPAQUE) ? IDC_STAMP_OPAQUE : IDC_STAMP_TRANSPARENT);
    BOOL bCustom = HasCustomLists(pContext);
    FillFormatList(hDlg, pContext, kDateList, StampDateCode(lFlags), bCustom);
    FillFormatList(hDlg, pContext, kTimeList, StampTimeCode(lFlags), bCustom);
    // The edit's change handling takes the darkness from here on: it
    // stores the grey and moves the spin.
    SetDlgItemInt(hDlg, IDC_STAMP_DARKNESS, UINT(StampDarknessOfColor(priv.lStampBackColor)), FALSE);
    EnableDarkness(hDlg, pContext);
}

void OnInit(HWND hDlg, PrinterContext* pContext)
{
    // The flag lives in the context. It is cleared before the controls are filled, so a value left
    // set cannot keep the edit silent in this dialog.
    pContext->dialogs.bWritingStampDarkness = FALSE;
    CentreOverSheet(hDlg);
    // Three digits is the edit's limit; a paste can still bring other characters, which
    // ReadDarkness refuses.
    SendDlgItemMessageW(hDlg, IDC_STAMP_DARKNESS, EM_LIMITTEXT, kDarknessDigits, 0);
    FillControls(hDlg, pContext);
}

// --- commands -------------------------------------------------------------------

void OnFormatChosen(HWND hDlg, PrinterContext* pContext, BOOL bDate)
{
    DWORD dwCode = 0;
    if (!SelectedCode(hDlg, bDate ? IDC_STAMP_DATE : IDC_STAMP_TIME, &dwCode))
        return;
    DWORD& lFlags = Priv(pContext).lStampFlags;
    // Only the code bits of the date or time part change; the other stamp flags stay as they were.
    lFlags = bDate ? StampWithDateCode(lFlags, dwCode) : StampWithTimeCode(lFlags, dwCode);
    // With the module's own lists the printer reads the codes from the
    // names block; the flag says so, so that it never reads them as names.
    if (HasCustomLists(pContext)) {
        lFlags |= STAMP_CUSTOM_LISTS;
        // Each time a format is chosen, the codes are written into the names block from the new
        // flags; RunStampDialog puts the block back if the dialog ends without OK.
        StampSetCodes(StampNames(pContext), lFlags);
    }
    RedrawSample(hDlg);
}

void OnFont(HWND hDlg, PrinterContext* pContext)
{
    PrivateJobSettings& priv = Priv(pContext);
    LOGFONTW lf;
    // The font dialog works on a copy, so Cancel there leaves the stored font and colour
    // untouched.
    std::memcpy(&lf, &priv.stampFont, sizeof(lf));
    CHOOSEFONTW cf = {};
    cf.lStructSize = sizeof(cf);
    cf.hwndOwner = hDlg;
    cf.lpLogFont = &lf;
    cf.rgbColors = priv.lStampColor;
    cf.Flags = CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT | CF_LIMITSIZE;
    cf.nSizeMin = kFontSizeMin;
    cf.nSizeMax = kFontSizeMax;
    if (RunCommonDialog("ChooseFontW", &cf)) {
        // The face name is cut at the array's end before the copy back, so the stored font always
        // has a terminated face.
        lf.lfFaceName[LF_FACESIZE - 1] = 0;
        std::memcpy(&priv.stampFont, &lf, sizeof(lf));
        priv.lStampColor = cf.rgbColors;
    }
    // Focus returns to the font button and the sample is redrawn whether or not a font was chosen.
    SetFocus(GetDlgItem(hDlg, IDC_STAMP_FONT));
    RedrawSample(hDlg);
}

void OnDefault(HWND hDlg, PrinterContext* pContext)
{
    PrivateJobSettings& priv = Priv(pContext);
    DWORD lFlags = STAMP_DEFAULT_FLAGS | STAMP_ON;
    std::memset(&priv.stampFont, 0, sizeof(priv.stampFont));
    priv.stampFont.lfHeight = kDefaultFontHeight;
    priv.stampFont.lfCharSet = kDefaultCharSet;
    wchar_t szFace[LF_FACESIZE] = L"";
    // The face comes from the resource module, or Arial when the module has none; copying the
    // whole array stores the terminator and the zeros after it.
    if (LoadStringW(pContext->hResModule, IDS_STAMP_FONT_FACE, szFace, LF_FACESIZE) <= 0)
        lstrcpynW(szFace, kDefaultFace, LF_FACESIZE);
    std::memcpy(priv.stampFont.lfFaceName, szFace, sizeof(szFace));
    priv.lStampColor = 0;
    // Darkness 0 gives the default background grey.
    priv.lStampBackColor = StampBackColorOfDarkness(0);
    if (HasCustomLists(pContext)) {
        lFlags |= STAMP_CUSTOM_LISTS;
        StampSetCodes(StampNames(pContext), lFlags);
    }
    priv.lStampFlags = lFlags;
    // FillControls sets the darkness edit without the writing flag, so the grey is stored again
    // through the edit's change handling.
    FillControls(hDlg, pContext);
    RedrawSample(hDlg);
}

BOOL OnCommand(HWND hDlg, PrinterContext* pContext, int id, UINT uNotify, HWND hControl)
{
    DWORD& lFlags = Priv(pContext).lStampFlags;
    switch (id) {
    case IDOK:
    case IDCANCEL:
        EndDialog(hDlg, id);
        return TRUE;
    case IDC_STAMP_DATE:
    case IDC_STAMP_TIME:
        if (uNotify == CBN_SELCHANGE)
            OnFormatChosen(hDlg, pContext, id == IDC_STAMP_DATE);
        return TRUE;
    case IDC_STAMP_LEFT:
    case IDC_STAMP_CENTER:
    case IDC_STAMP_RIGHT:
        if (uNotify == BN_CLICKED) {
            // The button's offset from IDC_STAMP_LEFT is the position code: 0 left, 1 centre, 2
            // right. These are the values FillControls and DrawSample read.
            lFlags = (lFlags & ~STAMP_POSITION_MASK) | DWORD(id - IDC_STAMP_LEFT);
            RedrawSample(hDlg);
        }
        return TRUE;
    case IDC_STAMP_TOP:
    case IDC_STAMP_BOTTOM:
        if (uNotify == BN_CLICKED) {
            lFlags = id == IDC_STAMP_BOTTOM ? (lFlags | STAMP_BOTTOM) : (lFlags & ~STAMP_BOTTOM);
            RedrawSample(hDlg);
        }
        return TRUE;
    case IDC_STAMP_OPAQUE:
    case IDC_STAMP_TRANSPARENT:
        if (uNotify == BN_CLICKED) {
            lFlags = id == IDC_STAMP_OPAQUE ? (lFlags | STAMP_OPAQUE) : (lFlags & ~STAMP_OPAQUE);
            // Switching between opaque and transparent enables or disables the darkness controls
            // along with it.
            EnableDarkness(hDlg, pContext);
            RedrawSample(hDlg);
        }
        return TRUE;
    case IDC_STAMP_DARKNESS:
        OnDarknessEdit(hDlg, pContext, uNotify, hControl);
        return TRUE;
    case IDC_STAMP_FONT:
        if (uNotify == BN_CLICKED)
            OnFont(hDlg, pContext);
        return TRUE;
    case IDC_STAMP_DEFAULT:
        if (uNotify == BN_CLICKED)
            OnDefault(hDlg, pContext);
        return TRUE;
    default:
        // Returning FALSE for other ids leaves them to the dialog manager.
        return FALSE;
    }
}

// --- the sample -----------------------------------------------------------------

// "Date", "Time", "Date & Time" or nothing, as the formats chosen print.
void SampleText(const PrinterContext* pContext, wchar_t* pszText, int cchText)
{
    DWORD lFlags = pContext->jobSettings.priv.lStampFlags;
    wchar_t szPart[64];
    pszText[0] = 0;
    // Each part is added only when its code is not the none code, so with neither part chosen the
    // text stays empty.
    if (StampDateCode(lFlags) != STAMP_DATE_NONE) {
        szPart[0] = 0;
        LoadStringW(pContext->hResModule, IDS_STAMP_SAMPLE_DATE, szPart, 64);
        lstrcpynW(pszText, szPart, cchText);
    }
    if (StampTimeCode(lFlags) != STAMP_TIME_NONE) {
        szPart[0] = 0;
        LoadStringW(pContext->hResModule, IDS_STAMP_SAMPLE_TIME, szPart, 64);
        size_t cch = std::wcslen(pszText);
        // "&&" draws as one "&".
        _snwprintf(pszText + cch, size_t(cchText) - cch, L"%ls%ls", cch ? L" && " : L"", szPart);
        // _snwprintf leaves no terminator when the text fills the space, so the last character is
        // set to zero.
        pszText[cchText - 1] = 0;
    }
}

void DrawSample(const DRAWITEMSTRUCT* pDis, const PrinterContext* pContext)
{
    // Only a full repaint draws; focus or selection changes leave the sample as it is.
    if (!(pDis->itemAction & ODA_DRAWENTIRE))
        return;
    const PrivateJobSettings& priv = pContext->jobSettings.priv;
    HDC hdc = pDis->hDC;
    RECT rc = pDis->rcItem;
    FillRect(hdc, &rc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    wchar_t szText[160];
    SampleText(pContext, szText, 160);
    // With no date or time chosen, only the white box shows.
    if (!szText[0])
        return;

    LOGFONTW lf;
    std::memcpy(&lf, &priv.stampFont, sizeof(lf));
    lf.lfFaceName[LF_FACESIZE - 1] = 0;
    HFONT hFont = CreateFontIndirectW(&lf);
    // If the font cannot be created, the DC's current font draws the text and nothing is selected
    // back afterwards.
    HGDIOBJ hOldFont = hFont ? SelectObject(hdc, hFont) : nullptr;
    DWORD lFlags = priv.lStampFlags;
    int iOldMode = SetBkMode(hdc, (lFlags & STAMP_OPAQUE) ? OPAQUE : TRANSPARENT);
    // A transparent stamp is drawn over white, the same colour the box was filled with.
    COLORREF crOldBack = SetBkColor(hdc, (lFlags & STAMP_OPAQUE) ? priv.lStampBackColor : RGB(255, 255, 255));
    BYTE bGrey = StampTextGrey(priv.lStampColor);
    // The text colour is reduced to a grey level, as StampTextGrey gives it for the chosen colour.
    COLORREF crOldText = SetTextColor(hdc, RGB(bGrey, bGrey, bGrey));
    DWORD dwPosition = lFlags & STAMP_POSITION_MASK;
    UINT uFormat = DT_SINGLELINE | (dwPosition == 1 ? DT_CENTER : dwPosition == 2 ? DT_RIGHT : DT_LEFT) |
                   ((lFlags & STAMP_BOTTOM) ? DT_BOTTOM : DT_TOP);
    DrawTextW(hdc, szText, -1, &rc, uFormat);
    SetTextColor(hdc, crOldText);
    SetBkColor(hdc, crOldBack);
    SetBkMode(hdc, iOldMode);
    // The old font is selected back before the new one is deleted, since a font still selected
    // into a DC should not be deleted.
    if (hOldFont)
        SelectObject(hdc, hOldFont);
    if (hFont)
        DeleteObject(hFont);
}

INT_PTR CALLBACK StampDialogProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == WM_INITDIALOG) {
        PrinterContext* pContext = AdoptDialogContext(hDlg, lParam, IDCANCEL);
        if (!pContext)
            return FALSE;
        OnInit(hDlg, pContext);
        return TRUE;
    }
    PrinterContext* pContext = WindowContext(hDlg);
    if (!pContext)
        return FALSE;
    switch (uMsg) {
    case WM_COMMAND:
        return OnCommand(hDlg, pContext, LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
    case WM_VSCROLL:
        // The spin reports through WM_VSCROLL; OnSpin checks that the message came from the
        // darkness spin.
        OnSpin(hDlg, pContext, wParam, reinterpret_cast<HWND>(lParam));
        return TRUE;
    case WM_DRAWITEM: {
        const DRAWITEMSTRUCT* pDis = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (pDis->CtlID == IDC_STAMP_SAMPLE)
            DrawSample(pDis, pContext);
        else
            DrawPageItem(hDlg, pDis, pContext);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

// One name of the resource module as 8-bit text of at most 5 bytes, cut
// before a character it cannot hold whole; FALSE without the string.
BOOL LoadStampName(HMODULE hResModule, UINT uId, char* pszOut, int cbOut)
{
    wchar_t szName[STAMP_NAME_CHARS + 1];
    if (LoadStringW(hResModule, uId, szName, STAMP_NAME_CHARS + 1) <= 0)
        return FALSE;
    // Four bytes per character leaves ample room for the ANSI form of the name plus its
    // terminator.
    char szAnsi[4 * (STAMP_NAME_CHARS + 1)];
    int cb = WideCharToMultiByte(CP_ACP, 0, szName, -1, szAnsi, int(sizeof(szAnsi)), nullptr, nullptr);
    if (cb <= 0)
        return FALSE;
    int cbKept = 0;
    while (szAnsi[cbKept]) {
        // A lead byte with a following byte counts as one two-byte character; a lead byte at the
        // end of the text counts alone.
        int cbChar = IsDBCSLeadByteEx(CP_ACP, BYTE(szAnsi[cbKept])) && szAnsi[cbKept + 1] ? 2 : 1;
        // Whole characters are kept while they fit in cbOut - 1 bytes. For example, with cbOut 6,
        // "ab" followed by a two-byte character makes 4 bytes; another two-byte character would
        // need 6 and is dropped.
        if (cbKept + cbChar > cbOut - 1)
            break;
        cbKept += cbChar;
    }
    std::memcpy(pszOut, szAnsi, size_t(cbKept));
    pszOut[cbKept] = 0;
    return TRUE;
}

}  // namespace

INT_PTR RunStampDialog(HWND hOwner, PrinterContext* pContext)
{
    if (!IsValidContext(pContext))
        return IDCANCEL;
    // The caller puts the stamp's fields back on Cancel; the names block
    // the custom lists write their codes into is put back here.
    BYTE abNames[sizeof(pContext->jobSettings.priv.renderBlock.stampNames)];
    std::memcpy(abNames, StampNames(pContext), sizeof(abNames));
    INT_PTR iResult = DialogBoxParamW(pContext->hResModule, MAKEINTRESOURCEW(IDD_DATE_TIME), hOwner, StampDialogProc,
                                      reinterpret_cast<LPARAM>(pContext));
    // Cancel, the close box and a failure to show the dialog all restore the block and give
    // IDCANCEL.
    if (iResult != IDOK) {
        std::memcpy(StampNames(pContext), abNames, sizeof(abNames));
        return IDCANCEL;
    }
    return IDOK;
}

void PrepareStampNames(PrinterContext* pContext)
{
    if (!IsValidContext(pContext))
        return;
    // With the module's own lists the block holds the codes the dialog
    // chose, not names.
    if (HasCustomLists(pContext))
        return;
    PrivateJobSettings& priv = Priv(pContext);
    BYTE* pNames = StampNames(pContext);
    for (int i = 0; i < STAMP_NAME_SLOTS; ++i) {
        char szName[STAMP_NAME_SLOT_BYTES];
        // Each slot takes its name from the strings starting at IDS_DAY_SUN. When the module lacks
        // that string or it cannot be converted, the slot takes the built-in name at the same
        // index.
        if (LoadStampName(pContext->hResModule, IDS_DAY_SUN + UINT(i), szName, STAMP_NAME_SLOT_BYTES))
            StampSetName(pNames, i, szName);
        else
            StampSetName(pNames, i, g_apszStampNames[i]);
    }
    // The block holds names now: a record whose flags said otherwise (made
    // where the module had its own lists) would have the printer read them
    // as codes.
    priv.lStampFlags &= ~STAMP_CUSTOM_LISTS;
}

// The watermark dialog (template 107). It edits the context's watermark
// record in place and keeps a copy of the record, of the work state's
// scalars and of the printer's current definition from its opening, which
// Cancel puts back. Sheets of several printers may each have one open on
// their own threads, so the saved copies and the drag state are the
// dialog's own, kept with its window.
#include "dialogs/watermark_dialog.h"

#include "controls/controls.h"
#include "controls/preview.h"
#include "core/util.h"
#include "dialogs/bitmap_file.h"
#include "dialogs/common_dialogs.h"
#include "dialogs/watermark_fonts.h"
#include "dialogs/watermark_rules.h"
#include "dialogs/watermark_store.h"
#include "controls/owner_draw.h"
#include "ppd/lookups.h"
#include "res/dialog_ids.h"
#include "res/resource.h"

#include <commdlg.h>
#include <cstring>
#include <cwchar>
#include <initializer_list>

namespace {

// Edit limits in characters.
const int kTextChars = 31;
// Character limits OnInit applies with EM_LIMITTEXT: three for size, darkness and scaling, four
// for the offsets, five for the angle. kNumberChars sizes every buffer that formats or reads those
// edits.
const int kNumberEditChars = 3;
const int kOffsetEditChars = 4;
const int kAngleEditChars = 5;
const int kNumberChars = 16;
// GetOpenFileNameW flags: OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST.
const DWORD kOpenFlags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
// The assertion ties kOpenFlags to the value it must equal, so changing the flag set means
// changing both.
static_assert(kOpenFlags == 0x1804, "flags of the bitmap's open-file dialog");
// Filter pairs for the open-file dialog: a display name, then a pattern, each null-terminated,
// with the literal's own terminator ending the list.
const wchar_t kBitmapFilter[] = L"BMP\0*.bmp\0";
// The angle edit shows the number followed by a suffix. OnNumberEdit reads that text back through
// ParseWatermarkNumber, so the suffix passes through that parser too.
const wchar_t kAngleFormat[] = L"%ld \x00B0";

// Controls that follow the style: enabled for a text watermark, disabled for
// a bitmap one; the bitmap controls the other way round.
const int kTextControls[] = {IDC_WMD_TEXT,     IDC_WMD_FONT,          IDC_WMD_STYLE,
                             IDC_WMD_SIZE,     IDC_WMD_SIZE_SPIN,     IDC_WMD_DARKNESS,
                             IDC_WMD_DARKNESS_SPIN, IDC_WMD_ANGLE,    IDC_WMD_ANGLE_SPIN};
// Enabled only for a bitmap watermark.
const int kBitmapControls[] = {IDC_WMD_FILE, IDC_WMD_BROWSE, IDC_WMD_SCALING, IDC_WMD_SCALING_SPIN};
// Disabled while auto-centre holds the watermark in the middle.
const int kOffsetControls[] = {IDC_WMD_X, IDC_WMD_X_SPIN, IDC_WMD_Y, IDC_WMD_Y_SPIN};

// One number edit and its spin: the range the value is clamped into.
enum NumberField : BYTE { FIELD_SIZE, FIELD_DARKNESS, FIELD_SCALE, FIELD_X, FIELD_Y, FIELD_ANGLE };
// Ties an edit to its spin and to the record field both of them drive. lMin and lMax bound the
// spin position; a typed value goes through ApplyNumber.
struct NumberControl {
    int idEdit;
    int idSpin;
    // One of NumberField; ApplyNumber switches on it.
    BYTE bField;
    LONG lMin;  // spin range
    LONG lMax;
};
// For FIELD_X and FIELD_Y the range is in spin positions shifted by WM_OFFSET_LIMIT, because
// offsets can be negative. Position 0 is offset -WM_OFFSET_LIMIT. OnSpin clamps angle positions
// into their row too, but ApplyNumber normalises angles instead of clamping them.
const NumberControl kNumberControls[] = {
    {IDC_WMD_SIZE, IDC_WMD_SIZE_SPIN, FIELD_SIZE, WM_EDIT_SIZE_MIN, WM_EDIT_SIZE_MAX},
    {IDC_WMD_DARKNESS, IDC_WMD_DARKNESS_SPIN, FIELD_DARKNESS, 0, WM_DARKNESS_MAX},
    {IDC_WMD_SCALING, IDC_WMD_SCALING_SPIN, FIELD_SCALE, WM_SCALE_MIN, WM_SCALE_MAX},
    {IDC_WMD_X, IDC_WMD_X_SPIN, FIELD_X, 0, WM_OFFSET_SPIN_MAX},
    {IDC_WMD_Y, IDC_WMD_Y_SPIN, FIELD_Y, 0, WM_OFFSET_SPIN_MAX},
    {IDC_WMD_ANGLE, IDC_WMD_ANGLE_SPIN, FIELD_ANGLE, 0, WM_DEGREES},
};

// What the open dialog keeps: the record, scalars and printer's "Current"
// Cancel restores, the drag in progress, and whether it is writing its own
// controls. On the context's heap, named by the window's user data from
// WM_INITDIALOG to WM_NCDESTROY.
struct WatermarkDialogState {
    // Copied in OnInit after FillControls, so an auto-centred record is saved with its offsets
    // already zeroed. Cancel writes it back, and DiffersFromSaved compares the live record against
    // it.
    WatermarkRecord savedRecord;
    // Work-state scalars that Cancel restores alongside the record.
    WORD wSavedIndex;
    BOOL bSavedBitmap;
    BOOL bSavedAutoCenter;
    RECT rcSaved;
    BOOL bSavedCurrent;  // the printer's section named a current definition
    // Value of the Current key read by ReadPrinterCurrent; it counts only when bSavedCurrent is
    // TRUE.
    wchar_t szSavedCurrent[kNumberChars];
    BOOL bFilling;      // the dialog sets its own edits: their change notices are not the user's
    // Set only when WinHelp accepted the IDHELP request, so CloseHelp sends HELP_QUIT only in that
    // case.
    BOOL bHelpOpened;
    POINT ptPress;      // dialog client pixels
    // Offsets at the press, taken from the edits. OnDrag adds the total mouse movement to these,
    // not to the running record values.
    LONG lStartX;
    LONG lStartY;
    // The cursor that the cross replaced at the press; EndDrag puts it back. Null when no drag has
    // changed it.
    HCURSOR hPrevCursor;
};

// Null until WM_INITDIALOG stores the state and after WM_NCDESTROY clears it. The procedure checks
// for it before dispatching, and every helper below relies on it being set.
WatermarkDialogState* StateOf(HWND hDlg)
{
    return reinterpret_cast<WatermarkDialogState*>(GetWindowLongPtrW(hDlg, GWLP_USERDATA));
}

// The job's watermark record, which every control of the dialog edits in place.
WatermarkRecord& Record(PrinterContext* pContext)
{
    return pContext->jobSettings.priv.renderBlock.watermark;
}

// Matches a row by edit id or by spin id; a zero argument takes no part in the match. OnCommand
// passes (id, 0) and OnSpin passes (0, id).
const NumberControl* FindNumberControl(int idEdit, int idSpin)
{
    for (const NumberControl& c : kNumberControls)
        if ((idEdit && c.idEdit == idEdit) || (idSpin && c.idSpin == idSpin))
            return &c;
    return nullptr;
}

void SetSpin(HWND hDlg, int idSpin, LONG lPosition)
{
    SendDlgItemMessageW(hDlg, idSpin, SPM_SETPOS, WPARAM(lPosition), 0);
}

// Edits the dialog writes itself; their change notices are ignored.
void SetOwnText(HWND hDlg, int id, const wchar_t* pszText)
{
    WatermarkDialogState* pState = StateOf(hDlg);
    // The previous flag is restored rather than cleared. A call made while FillControls holds the
    // flag therefore does not end that suppression early.
    const BOOL bWas = pState->bFilling;
    pState->bFilling = TRUE;
    SetDlgItemTextW(hDlg, id, pszText);
    pState->bFilling = bWas;
}

void SetOwnNumber(HWND hDlg, int id, LONG lValue, const wchar_t* pszFormat = L"%ld")
{
    wchar_t sz[kNumberChars];
    // swprintf truncates to the buffer. The long cast matches the %ld that every format passed
    // here uses.
    swprintf(sz, kNumberChars, pszFormat, long(lValue));
    SetOwnText(hDlg, id, sz);
}

void RedrawPreview(HWND hDlg)
{
    // Invalidates the preview without erasing its background.
    InvalidateRect(GetDlgItem(hDlg, IDC_WMD_PREVIEW), nullptr, FALSE);
}

void EnableControls(HWND hDlg, const int* pIds, size_t cIds, BOOL bEnable)
{
    for (size_t i = 0; i < cIds; ++i)
        EnableWindow(GetDlgItem(hDlg, pIds[i]), bEnable);
}

// The text controls follow the style radio, the bitmap controls do the opposite, and the offset
// controls are off while auto-centre is on.
void ApplyEnableStates(HWND hDlg, const PrinterContext* pContext)
{
    const WatermarkWorkState& work = pContext->dialogs.watermark;
    const BOOL bBitmap = work.bWatermarkBitmap;
    EnableControls(hDlg, kTextControls, sizeof(kTextControls) / sizeof(kTextControls[0]), !bBitmap);
    EnableControls(hDlg, kBitmapControls, sizeof(kBitmapControls) / sizeof(kBitmapControls[0]), bBitmap);
    EnableControls(hDlg, kOffsetControls, sizeof(kOffsetControls) / sizeof(kOffsetControls[0]),
                   !work.bWatermarkAutoCenter);
}

// ---------------------------------------------------------------------------
// Filling

void FillTitles(HWND hDlg, const PrinterContext* pContext)
{
    // The combo is cleared first so that a refill after a title change adds no duplicates. Without
    // a live panel it stays empty.
    SendDlgItemMessageW(hDlg, IDC_WMD_TITLE, CB_RESETCONTENT, 0, 0);
    HWND hPanel = pContext->dialogs.watermark.hWatermarkPanel;
    if (!hPanel || !IsWindow(hPanel))
        return;
    const LRESULT c = SendDlgItemMessageW(hPanel, IDC_WMP_LIST, LB_GETCOUNT, 0, 0);
    wchar_t szTitle[WM_PATH_CHARS];
    for (LRESULT i = 0; i < c; ++i) {
        // An entry whose length is an error or would not fit the buffer is left out of the combo.
        LRESULT cch = SendDlgItemMessageW(hPanel, IDC_WMP_LIST, LB_GETTEXTLEN, i, 0);
        if (cch < 0 || cch >= WM_PATH_CHARS)
            continue;
        SendDlgItemMessageW(hPanel, IDC_WMP_LIST, LB_GETTEXT, i, reinterpret_cast<LPARAM>(szTitle));
        SendDlgItemMessageW(hDlg, IDC_WMD_TITLE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(szTitle));
    }
}

void FillStyles(HWND hDlg, const PrinterContext* pContext)
{
    const WatermarkRecord& record = pContext->jobSettings.priv.renderBlock.watermark;
    SendDlgItemMessageW(hDlg, IDC_WMD_STYLE, CB_RESETCONTENT, 0, 0);
    // Loads the style names in resource order, so the combo index, read as bits, carries
    // WM_STYLE_ITALIC and WM_STYLE_BOLD. OnCommand decodes the selection the same way.
    for (UINT uId = IDS_WM_STYLE_REGULAR; uId <= IDS_WM_STYLE_BOLD_ITALIC; ++uId) {
        wchar_t sz[64] = L"";
        LoadStringW(pContext->hResModule, uId, sz, 64);
        SendDlgItemMessageW(hDlg, IDC_WMD_STYLE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(sz));
    }
    // 700 is the LOGFONT bold weight; any other weight shows as not bold.
    int iStyle = (record.watermarkFont.lfItalic ? WM_STYLE_ITALIC : 0) |
                 (record.watermarkFont.lfWeight == 700 ? WM_STYLE_BOLD : 0);
    SendDlgItemMessageW(hDlg, IDC_WMD_STYLE, CB_SETCURSEL, iStyle, 0);
}

void FillControls(HWND hDlg, PrinterContext* pContext)
{
    WatermarkRecord& record = Record(pContext);
    WatermarkWorkState& work = pContext->dialogs.watermark;
    WatermarkDialogState* pState = StateOf(hDlg);
    // Suppresses change notices for every edit set below, including those set with plain
    // SetDlgItemTextW.
    pState->bFilling = TRUE;
    FillWatermarkFonts(hDlg, IDC_WMD_FONT);
    FillTitles(hDlg, pContext);
    CheckRadioRange(hDlg, IDC_WMD_TEXT_STYLE, IDC_WMD_BITMAP_STYLE,
                    work.bWatermarkBitmap ? IDC_WMD_BITMAP_STYLE : IDC_WMD_TEXT_STYLE);
    // At most WM_TEXT_BYTES - 1 bytes are copied, so the zeroed buffer stays terminated even when
    // the record's text fills its field.
    char szText[WM_TEXT_BYTES] = {};
    memcpy(szText, record.szWatermarkText, WM_TEXT_BYTES - 1);
    wchar_t szWide[WM_TEXT_BYTES + 1] = L"";
    AnsiToWide(U16(szWide), szText, WM_TEXT_BYTES + 1);
    SetDlgItemTextW(hDlg, IDC_WMD_TEXT, szWide);
    SelectWatermarkFace(hDlg, IDC_WMD_FONT, &Record(pContext).watermarkFont);
    FillStyles(hDlg, pContext);

    // The spins follow the edits without clamping the record: a stored size
    // the spin cannot show stays as it is until the user changes it.
    SetOwnNumber(hDlg, IDC_WMD_SIZE, record.watermarkFont.lfHeight);
    SetSpin(hDlg, IDC_WMD_SIZE_SPIN,
            ClampWatermarkValue(record.watermarkFont.lfHeight, WM_EDIT_SIZE_MIN, WM_EDIT_SIZE_MAX));
    // Only the low byte of the stored darkness is shown and compared.
    SetOwnNumber(hDlg, IDC_WMD_DARKNESS, LONG(record.lWatermarkDarkness & 0xFF));
    SetSpin(hDlg, IDC_WMD_DARKNESS_SPIN, ClampWatermarkValue(LONG(record.lWatermarkDarkness & 0xFF), 0, 100));
    // lfEscapement holds tenths of a degree, so 450 shows as 45. The edit shows the stored angle
    // and the spin shows its normalised form.
    const LONG lAngle = record.watermarkFont.lfEscapement / 10;
    SetOwnNumber(hDlg, IDC_WMD_ANGLE, lAngle, kAngleFormat);
    SetSpin(hDlg, IDC_WMD_ANGLE_SPIN, NormaliseWatermarkAngle(lAngle));

    // Auto-centre clears the stored offsets in the record itself, before the edits and the saved
    // copy are made from it.
    if (work.bWatermarkAutoCenter) {
        record.lWatermarkX = 0;
        record.lWatermarkY = 0;
    }
    CheckDlgButton(hDlg, IDC_WMD_CENTERED, work.bWatermarkAutoCenter ? BST_CHECKED : BST_UNCHECKED);
    SetOwnNumber(hDlg, IDC_WMD_X, record.lWatermarkX);
    SetOwnNumber(hDlg, IDC_WMD_Y, record.lWatermarkY);
    // Spin positions are offsets shifted by WM_OFFSET_LIMIT. An offset of 0 sits at position
    // WM_OFFSET_LIMIT, so a negative offset still has a non-negative position.
    SetSpin(hDlg, IDC_WMD_X_SPIN, ClampWatermarkValue(record.lWatermarkX + WM_OFFSET_LIMIT, 0, WM_OFFSET_SPIN_MAX));
    SetSpin(hDlg, IDC_WMD_Y_SPIN, ClampWatermarkValue(record.lWatermarkY + WM_OFFSET_LIMIT, 0, WM_OFFSET_SPIN_MAX));
    SetOwnNumber(hDlg, IDC_WMD_SCALING, record.wWatermarkScale);
    SetSpin(hDlg, IDC_WMD_SCALING_SPIN, ClampWatermarkValue(record.wWatermarkScale, WM_SCALE_MIN, WM_SCALE_MAX));

    wchar_t szPath[WM_PATH_CHARS];
    // The bitmap path comes from the work state's global block, not from the record.
    ReadWatermarkPathBlock(work.hWatermarkPath, szPath, WM_PATH_CHARS);
    SetDlgItemTextW(hDlg, IDC_WMD_FILE, szPath);
    ShowWindow(GetDlgItem(hDlg, IDC_WMD_PREVIEW), SW_SHOW);
    ApplyEnableStates(hDlg, pContext);
    // From here on, change notices count as the user's.
    pState->bFilling = FALSE;
}

// Label 283 names the job's paper; the paper control becomes a square
// centred in the group below the label, the overlay centred in it.
void PlacePreview(HWND hDlg, const PrinterContext* pContext)
{
    wchar_t szName[128] = L"";
    UINT uId = PaperCodeStringId(pContext->jobSettings.dm.dmPaperSize);
    if (!uId || !LoadStringW(pContext->hResModule, uId, szName, 128))
        LoadStringW(pContext->hResModule, IDS_UNDEFINED, szName, 128);
    SetDlgItemTextW(hDlg, IDC_WMD_PAPER_TEXT, szName);

    HWND hGroup = GetDlgItem(hDlg, IDC_WMD_PREVIEW_GROUP), hLabel = GetDlgItem(hDlg, IDC_WMD_PAPER_TEXT);
    HWND hPaper = GetDlgItem(hDlg, IDC_WMD_PAPER_FRAME), hOverlay = GetDlgItem(hDlg, IDC_WMD_PREVIEW);
    RECT rcGroup, rcLabel, rcPaper, rcOverlay;
    if (!GetWindowRect(hGroup, &rcGroup) || !GetWindowRect(hLabel, &rcLabel) || !GetWindowRect(hPaper, &rcPaper) ||
        !GetWindowRect(hOverlay, &rcOverlay))
        return;
    // Screen rectangles are mapped into the dialog's client coordinates, the space MoveWindow uses
    // for a child.
    MapWindowPoints(nullptr, hDlg, reinterpret_cast<POINT*>(&rcGroup), 2);
    MapWindowPoints(nullptr, hDlg, reinterpret_cast<POINT*>(&rcLabel), 2);
    MapWindowPoints(nullptr, hDlg, reinterpret_cast<POINT*>(&rcPaper), 2);
    MapWindowPoints(nullptr, hDlg, reinterpret_cast<POINT*>(&rcOverlay), 2);
    // The paper's height minus the overlay's height is the margin kept around the overlay. A
    // 100-pixel paper with a 90-pixel overlay gives an inset of 10, so the overlay goes 5 pixels
    // in on each side at 90 by 90.
    const int cxInset = (rcPaper.bottom - rcPaper.top) - (rcOverlay.bottom - rcOverlay.top);
    // The paper frame's height becomes both sides of the square; its width is dropped.
    const int cSide = rcPaper.bottom - rcPaper.top;
    // Centred across the group, and vertically in the part of the group below the label. A
    // 300-wide group with a side of 100 puts the paper 100 pixels in from the group's left edge.
    const int xPaper = rcGroup.left + ((rcGroup.right - rcGroup.left) - cSide) / 2;
    const int yPaper = rcLabel.bottom + ((rcGroup.bottom - rcLabel.bottom) - cSide) / 2;
    MoveWindow(hPaper, xPaper, yPaper, cSide, cSide, TRUE);
    const int cOverlay = cSide - cxInset;
    // If the paper is not taller than the overlay, the overlay stays where the template put it.
    if (cOverlay > 0)
        MoveWindow(hOverlay, xPaper + cxInset / 2, yPaper + cxInset / 2, cOverlay, cOverlay, TRUE);
}

// The printer's "Current" as the store holds it; FALSE when it names none.
BOOL ReadPrinterCurrent(const PrinterContext* pContext, wchar_t* pszCurrent, UINT cchCurrent)
{
    // The result is emptied first, so a missing store path also leaves an empty string.
    pszCurrent[0] = 0;
    wchar_t szIni[MAX_PATH], szSection[WM_PATH_CHARS];
    if (!WatermarkStorePath(szIni, MAX_PATH))
        return FALSE;
    WatermarkPrinterSection(pContext, szSection, WM_PATH_CHARS);
    GetPrivateProfileStringW(szSection, WM_KEY_CURRENT, L"", pszCurrent, cchCurrent, szIni);
    // Forces termination whatever the profile call wrote.
    pszCurrent[cchCurrent - 1] = 0;
    return pszCurrent[0] != 0;
}

void OnInit(HWND hDlg, PrinterContext* pContext)
{
    WatermarkWorkState& work = pContext->dialogs.watermark;
    // Only the scaling spin gets its range here.
    SendDlgItemMessageW(hDlg, IDC_WMD_SCALING_SPIN, SPM_SETRANGE, 0, MAKELPARAM(WM_SCALE_MIN, WM_SCALE_MAX));
    FillControls(hDlg, pContext);
    // A drag left flagged in the shared work state would otherwise make the first mouse move act
    // as a drag.
    work.bWatermarkDragging = FALSE;
    // A new watermark leaves the title combo with no selection.
    if (work.wWatermarkIndex != WATERMARK_INDEX_NEW)
        SendDlgItemMessageW(hDlg, IDC_WMD_TITLE, CB_SETCURSEL, work.wWatermarkIndex, 0);
    WatermarkDialogState* pState = StateOf(hDlg);
    // The copies are taken after FillControls and the title selection, so they hold the dialog's
    // first view.
    pState->savedRecord = Record(pContext);
    pState->wSavedIndex = work.wWatermarkIndex;
    pState->bSavedBitmap = work.bWatermarkBitmap;
    pState->bSavedAutoCenter = work.bWatermarkAutoCenter;
    pState->rcSaved = work.rcWatermark;
    pState->bHelpOpened = FALSE;
    pState->hPrevCursor = nullptr;
    // Choosing a title in the dialog makes it the printer's current one at
    // once; Cancel puts back the one current now, also for a new watermark.
    pState->bSavedCurrent = ReadPrinterCurrent(pContext, pState->szSavedCurrent, kNumberChars);

    // Limits restrict typing only; they do not cut text already set.
    SendDlgItemMessageW(hDlg, IDC_WMD_TITLE, CB_LIMITTEXT, WM_PATH_CHARS - 1, 0);
    SendDlgItemMessageW(hDlg, IDC_WMD_TEXT, EM_LIMITTEXT, kTextChars, 0);
    for (int id : {IDC_WMD_SIZE, IDC_WMD_DARKNESS, IDC_WMD_SCALING})
        SendDlgItemMessageW(hDlg, id, EM_LIMITTEXT, kNumberEditChars, 0);
    for (int id : {IDC_WMD_X, IDC_WMD_Y})
        SendDlgItemMessageW(hDlg, id, EM_LIMITTEXT, kOffsetEditChars, 0);
    SendDlgItemMessageW(hDlg, IDC_WMD_ANGLE, EM_LIMITTEXT, kAngleEditChars, 0);
    SendDlgItemMessageW(hDlg, IDC_WMD_FILE, EM_LIMITTEXT, WM_PATH_CHARS - 1, 0);
    PlacePreview(hDlg, pContext);
    CentreOverSheet(hDlg);
}

// ---------------------------------------------------------------------------
// Values

// The field's value from a number the user gave; the spin shows the clamped
// spin position. Returns the value the matching edit shows after a spin.
LONG ApplyNumber(HWND hDlg, PrinterContext* pContext, const NumberControl& c, LONG lValue)
{
    // Size, darkness and scaling are clamped into the row's range before they are stored, and the
    // spin then moves to the stored value.
    WatermarkRecord& record = Record(pContext);
    LONG lShown = lValue;
    switch (c.bField) {
    case FIELD_SIZE:
        lShown = ClampWatermarkValue(lValue, c.lMin, c.lMax);
        record.watermarkFont.lfHeight = lShown;
        break;
    case FIELD_DARKNESS:
        lShown = ClampWatermarkValue(lValue, c.lMin, c.lMax);
        record.lWatermarkDarkness = DWORD(lShown);
        break;
    case FIELD_SCALE:
        lShown = ClampWatermarkValue(lValue, c.lMin, c.lMax);
        record.wWatermarkScale = WORD(lShown);
        break;
    case FIELD_X:
    case FIELD_Y: {
        // Offsets are clamped as spin positions and then shifted back. A typed -5 becomes position
        // WM_OFFSET_LIMIT - 5, and if that is in range the record gets -5.
        const LONG lPosition = ClampWatermarkValue(lValue + WM_OFFSET_LIMIT, c.lMin, c.lMax);
        lShown = lPosition - WM_OFFSET_LIMIT;
        (c.bField == FIELD_X ? record.lWatermarkX : record.lWatermarkY) = lShown;
        // The spin takes the shifted position, so this case returns before the common SetSpin
        // below.
        SetSpin(hDlg, c.idSpin, lPosition);
        return lShown;
    }
    case FIELD_ANGLE:
        // The angle is normalised rather than clamped, and the record stores tenths: 30 becomes
        // 300.
        lShown = NormaliseWatermarkAngle(lValue);
        record.watermarkFont.lfEscapement = lShown * 10;
        break;
    default:
        break;
    }
    // For the other fields the spin position equals the stored value.
    SetSpin(hDlg, c.idSpin, lShown);
    return lShown;
}

void OnNumberEdit(HWND hDlg, PrinterContext* pContext, const NumberControl& c)
{
    // Notices caused by the dialog's own writes change nothing.
    if (StateOf(hDlg)->bFilling)
        return;
    HWND hEdit = GetDlgItem(hDlg, c.idEdit);
    // Focus arriving in an untouched edit selects its text for overtyping.
    if (GetFocus() == hEdit && !SendMessageW(hEdit, EM_GETMODIFY, 0, 0)) {
        SendMessageW(hEdit, EM_SETSEL, 0, -1);
        return;
    }
    wchar_t szText[kNumberChars] = L"";
    GetWindowTextW(hEdit, szText, kNumberChars);
    LONG lValue;
    // Text that does not parse, such as an empty edit, leaves the record and the spin as they
    // were.
    if (!ParseWatermarkNumber(U16(szText), &lValue))
        return;
    // The edit keeps what was typed even when the value was clamped.
    ApplyNumber(hDlg, pContext, c, lValue);
    RedrawPreview(hDlg);
}

void OnSpin(HWND hDlg, PrinterContext* pContext, HWND hSpin, WPARAM wParam)
{
    // Only step notices act; any other code is ignored.
    const WORD wCode = LOWORD(wParam);
    if (wCode != SPN_STEPUPPER && wCode != SPN_STEPLOWER)
        return;
    const NumberControl* pControl = FindNumberControl(0, GetDlgCtrlID(hSpin));
    if (!pControl)
        return;
    // The new position arrives as a signed 16-bit value in the high word.
    LONG lPosition = LONG(SHORT(HIWORD(wParam)));
    // A size position of 0 is dropped rather than clamped up to the minimum.
    if (pControl->bField == FIELD_SIZE && lPosition == 0)
        return;
    lPosition = ClampWatermarkValue(lPosition, pControl->lMin, pControl->lMax);
    LONG lValue = lPosition;
    // Offset spins carry shifted positions, and the value passed on is the offset itself: position
    // WM_OFFSET_LIMIT + 3 becomes 3.
    if (pControl->bField == FIELD_X || pControl->bField == FIELD_Y)
        lValue = lPosition - WM_OFFSET_LIMIT;
    const LONG lShown = ApplyNumber(hDlg, pContext, *pControl, lValue);
    // Unlike typing, a spin step rewrites the edit with the value actually stored, using the angle
    // format where it applies.
    SetOwnNumber(hDlg, pControl->idEdit, lShown, pControl->bField == FIELD_ANGLE ? kAngleFormat : L"%ld");
    SetFocus(GetDlgItem(hDlg, pControl->idEdit));
    RedrawPreview(hDlg);
}

void SetAutoCenter(HWND hDlg, PrinterContext* pContext, BOOL bOn)
{
    WatermarkWorkState& work = pContext->dialogs.watermark;
    work.bWatermarkAutoCenter = bOn;
    CheckDlgButton(hDlg, IDC_WMD_CENTERED, bOn ? BST_CHECKED : BST_UNCHECKED);
    // Turning auto-centre on zeroes both offsets in the record, the edits and the spins; the spins
    // go to WM_OFFSET_LIMIT, which is offset 0. Turning it off keeps the offsets and only enables
    // their controls.
    if (bOn) {
        Record(pContext).lWatermarkX = 0;
        Record(pContext).lWatermarkY = 0;
        SetOwnText(hDlg, IDC_WMD_X, L"0");
        SetOwnText(hDlg, IDC_WMD_Y, L"0");
        SetSpin(hDlg, IDC_WMD_X_SPIN, WM_OFFSET_LIMIT);
        SetSpin(hDlg, IDC_WMD_Y_SPIN, WM_OFFSET_LIMIT);
    }
    ApplyEnableStates(hDlg, pContext);
    RedrawPreview(hDlg);
}

void OnStyle(HWND hDlg, PrinterContext* pContext, BOOL bBitmap)
{
    WatermarkWorkState& work = pContext->dialogs.watermark;
    // Switching to bitmap reloads the file named by the path block, but only when a bitmap is
    // already held. LoadBitmapFile takes the path in ANSI.
    if (bBitmap && work.hWatermarkDib) {
        wchar_t szPath[WM_PATH_CHARS];
        char szAnsi[WM_PATH_CHARS];
        ReadWatermarkPathBlock(work.hWatermarkPath, szPath, WM_PATH_CHARS);
        WideToAnsi(szAnsi, U16(szPath), WM_PATH_CHARS);
        LoadBitmapFile(hDlg, szAnsi, &work.hWatermarkDib, &work.lWatermarkColors, pContext);
    }
    // The style flag is set whether or not the reload succeeded.
    work.bWatermarkBitmap = bBitmap;
    ApplyEnableStates(hDlg, pContext);
    RedrawPreview(hDlg);
}

void OnTitleChosen(HWND hDlg, PrinterContext* pContext)
{
    LRESULT lSel = SendDlgItemMessageW(hDlg, IDC_WMD_TITLE, CB_GETCURSEL, 0, 0);
    // No selection, or an index at or past WM_MAX_DEFINITIONS, is ignored.
    if (lSel < 0 || lSel >= WM_MAX_DEFINITIONS)
        return;
    wchar_t szIni[MAX_PATH], szSection[WM_PATH_CHARS], szIndex[kNumberChars];
    // The choice becomes the printer's Current entry at once; OnCancel writes the earlier one
    // back.
    if (WatermarkStorePath(szIni, MAX_PATH)) {
        WatermarkPrinterSection(pContext, szSection, WM_PATH_CHARS);
        swprintf(szIndex, kNumberChars, L"%d", int(lSel));
        WritePrivateProfileStringW(szSection, WM_KEY_CURRENT, szIndex, szIni);
    }
    // The work state is released and the chosen definition loaded and shown. FillControls rebuilds
    // the title combo, so the selection is set again afterwards.
    pContext->dialogs.watermark.wWatermarkIndex = WORD(lSel);
    ReleaseWatermarkWorkState(pContext);
    LoadWatermarkDefinition(hDlg, pContext, FALSE);
    FillControls(hDlg, pContext);
    SendDlgItemMessageW(hDlg, IDC_WMD_TITLE, CB_SETCURSEL, lSel, 0);
    RedrawPreview(hDlg);
}

// The open-file dialog; a missing library or function counts as Cancel.
BOOL RunOpenFileDialog(HWND hDlg, wchar_t* pszFile)
{
    OPENFILENAMEW ofn = {};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = hDlg;
    // No template flag is set, so the standard open dialog is shown and the instance is not used
    // for a template.
    ofn.hInstance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(hDlg, GWLP_HINSTANCE));
    ofn.lpstrFilter = kBitmapFilter;
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = pszFile;
    // The caller's buffer must hold WM_PATH_CHARS characters.
    ofn.nMaxFile = WM_PATH_CHARS;
    ofn.Flags = kOpenFlags;
    return RunCommonDialog("GetOpenFileNameW", &ofn);
}

void OnBrowse(HWND hDlg, PrinterContext* pContext)
{
    WatermarkWorkState& work = pContext->dialogs.watermark;
    // The old path block is freed and replaced by a fresh empty one, and the open-file dialog
    // writes the chosen path into it in place. If the block cannot be made or locked, nothing else
    // happens.
    if (work.hWatermarkPath)
        GlobalFree(work.hWatermarkPath);
    work.hWatermarkPath = NewWatermarkPathBlock(L"");
    wchar_t* pszFile = work.hWatermarkPath ? static_cast<wchar_t*>(GlobalLock(work.hWatermarkPath)) : nullptr;
    if (!pszFile)
        return;
    BOOL bChosen = RunOpenFileDialog(hDlg, pszFile);
    wchar_t szPath[WM_PATH_CHARS];
    // The path is copied out before unlocking, so the block is unlocked on every return below.
    CopyWideBounded(U16(szPath), U16(pszFile), WM_PATH_CHARS);
    GlobalUnlock(work.hWatermarkPath);
    // A cancelled dialog or an empty path leaves the file edit and the bitmap unchanged.
    if (!bChosen || !szPath[0])
        return;
    char szAnsi[WM_PATH_CHARS];
    WideToAnsi(szAnsi, U16(szPath), WM_PATH_CHARS);
    // The file edit shows the new path only when the bitmap loaded.
    if (LoadBitmapFile(hDlg, szAnsi, &work.hWatermarkDib, &work.lWatermarkColors, pContext))
        SetDlgItemTextW(hDlg, IDC_WMD_FILE, szPath);
    RedrawPreview(hDlg);
}

// ---------------------------------------------------------------------------
// Dragging the watermark in the preview

BOOL InsideDrawnWatermark(HWND hDlg, const PrinterContext* pContext, POINT ptDialog)
{
    HWND hOverlay = GetDlgItem(hDlg, IDC_WMD_PREVIEW);
    POINT pt = ptDialog;
    // The press point goes from dialog coordinates to overlay client coordinates, the space
    // rcWatermark is tested in. A point outside the overlay is refused first.
    MapWindowPoints(hDlg, hOverlay, &pt, 1);
    RECT rcClient;
    GetClientRect(hOverlay, &rcClient);
    if (!PtInRect(&rcClient, pt))
        return FALSE;
    const RECT& r = pContext->dialogs.watermark.rcWatermark;
    // The corners are ordered first, so a rectangle stored right-to-left or bottom-to-top still
    // tests correctly. The right and bottom edges are excluded.
    const LONG lLeft = r.left < r.right ? r.left : r.right, lRight = r.left < r.right ? r.right : r.left;
    const LONG lTop = r.top < r.bottom ? r.top : r.bottom, lBottom = r.top < r.bottom ? r.bottom : r.top;
    return pt.x >= lLeft && pt.x < lRight && pt.y >= lTop && pt.y < lBottom;
}

// Returns the number an edit shows, or lFallback when its text does not parse.
LONG EditNumber(HWND hDlg, int id, LONG lFallback)
{
    wchar_t sz[kNumberChars] = L"";
    GetDlgItemTextW(hDlg, id, sz, kNumberChars);
    LONG l;
    return ParseWatermarkNumber(U16(sz), &l) ? l : lFallback;
}

void OnPress(HWND hDlg, PrinterContext* pContext, POINT pt)
{
    WatermarkWorkState& work = pContext->dialogs.watermark;
    // A press starts a drag only while WM_ON is set in the record's flags and the point falls on
    // the drawn watermark.
    if (!(Record(pContext).lWatermarkFlags & WM_ON) || !InsideDrawnWatermark(hDlg, pContext, pt))
        return;
    // Dragging needs free offsets, so auto-centre is switched off and the offset controls are
    // enabled.
    if (work.bWatermarkAutoCenter) {
        work.bWatermarkAutoCenter = FALSE;
        CheckDlgButton(hDlg, IDC_WMD_CENTERED, BST_UNCHECKED);
        ApplyEnableStates(hDlg, pContext);
    }
    WatermarkDialogState* pState = StateOf(hDlg);
    work.bWatermarkDragging = TRUE;
    pState->hPrevCursor = SetCursor(LoadCursorW(nullptr, IDC_CROSS));
    // Capture keeps the mouse moves and the release coming to the dialog after the pointer leaves
    // it.
    SetCapture(hDlg);
    pState->ptPress = pt;
    // The start values come from the edits, which can differ from the record after a typed value
    // was clamped. The record value is used when an edit does not parse.
    pState->lStartX = EditNumber(hDlg, IDC_WMD_X, Record(pContext).lWatermarkX);
    pState->lStartY = EditNumber(hDlg, IDC_WMD_Y, Record(pContext).lWatermarkY);
    RedrawPreview(hDlg);
}

void OnDrag(HWND hDlg, PrinterContext* pContext, POINT pt)
{
    if (!pContext->dialogs.watermark.bWatermarkDragging)
        return;
    WatermarkRecord& record = Record(pContext);
    const WatermarkDialogState* pState = StateOf(hDlg);
    // One offset unit per pixel; a move that takes x out of range moves
    // nothing, one that takes only y out of range moves x alone.
    const LONG lNewX = pState->lStartX + (pt.x - pState->ptPress.x);
    // Pressed at x 100 with a start of 20, a pointer at x 130 gives 50, which is stored only if it
    // lies within plus or minus WM_OFFSET_LIMIT.
    if (lNewX < -WM_OFFSET_LIMIT || lNewX > WM_OFFSET_LIMIT)
        return;
    record.lWatermarkX = lNewX;
    SetOwnNumber(hDlg, IDC_WMD_X, lNewX);
    SetSpin(hDlg, IDC_WMD_X_SPIN, lNewX + WM_OFFSET_LIMIT);
    // Y grows as the pointer moves up: pressed at y 50 with a start of 0, moving to y 40 gives 10.
    const LONG lNewY = pState->lStartY + (pState->ptPress.y - pt.y);
    if (lNewY >= -WM_OFFSET_LIMIT && lNewY <= WM_OFFSET_LIMIT) {
        record.lWatermarkY = lNewY;
        SetOwnNumber(hDlg, IDC_WMD_Y, lNewY);
        SetSpin(hDlg, IDC_WMD_Y_SPIN, lNewY + WM_OFFSET_LIMIT);
    }
    RedrawPreview(hDlg);
}

void EndDrag(HWND hDlg, PrinterContext* pContext)
{
    WatermarkWorkState& work = pContext->dialogs.watermark;
    if (!work.bWatermarkDragging)
        return;
    // The flag is cleared before ReleaseCapture. The WM_CAPTURECHANGED that follows calls EndDrag
    // again, and that call returns at once.
    work.bWatermarkDragging = FALSE;
    WatermarkDialogState* pState = StateOf(hDlg);
    if (pState->hPrevCursor)
        SetCursor(pState->hPrevCursor);
    pState->hPrevCursor = nullptr;
    // Capture is released only if the dialog still holds it, since a capture change may already
    // have taken it away.
    if (GetCapture() == hDlg)
        ReleaseCapture();
    RedrawPreview(hDlg);
}

// ---------------------------------------------------------------------------
// Closing

BOOL DiffersFromSaved(const WatermarkRecord& now, const WatermarkRecord& saved)
{
    // Text and face names go into buffers one element longer than their fields, so each is
    // terminated even when its field is full.
    char szNow[WM_TEXT_BYTES + 1] = {}, szSaved[WM_TEXT_BYTES + 1] = {};
    memcpy(szNow, now.szWatermarkText, WM_TEXT_BYTES);
    memcpy(szSaved, saved.szWatermarkText, WM_TEXT_BYTES);
    wchar_t szFaceNow[LF_FACESIZE + 1] = {}, szFaceSaved[LF_FACESIZE + 1] = {};
    memcpy(szFaceNow, now.watermarkFont.lfFaceName, sizeof(now.watermarkFont.lfFaceName));
    memcpy(szFaceSaved, saved.watermarkFont.lfFaceName, sizeof(saved.watermarkFont.lfFaceName));
    // Text and face compare without regard to case. The bitmap choice, path, flags and centring
    // flag are not compared, so changing only those raises no prompt on Cancel.
    return lstrcmpiA(szNow, szSaved) != 0 || now.lWatermarkX != saved.lWatermarkX ||
           now.lWatermarkY != saved.lWatermarkY || now.wWatermarkScale != saved.wWatermarkScale ||
           now.lWatermarkDarkness != saved.lWatermarkDarkness ||
           now.watermarkFont.lfHeight != saved.watermarkFont.lfHeight ||
           now.watermarkFont.lfEscapement != saved.watermarkFont.lfEscapement ||
           now.watermarkFont.lfItalic != saved.watermarkFont.lfItalic ||
           now.watermarkFont.lfWeight != saved.watermarkFont.lfWeight || lstrcmpiW(szFaceNow, szFaceSaved) != 0;
}

void CloseHelp(HWND hDlg, const PrinterContext* pContext)
{
    WatermarkDialogState* pState = StateOf(hDlg);
    // HELP_QUIT is sent only when this dialog opened help.
    if (pState->bHelpOpened && pContext->pHelpFile)
        WinHelpW(hDlg, pContext->pHelpFile, HELP_QUIT, 0);
    pState->bHelpOpened = FALSE;
}

void ShowMessage(HWND hDlg, const PrinterContext* pContext, UINT uTextId)
{
    wchar_t szText[256] = L"";
    LoadStringW(pContext->hResModule, uTextId, szText, 256);
    // A null caption gives the system's default error caption.
    MessageBoxW(hDlg, szText, nullptr, MB_ICONERROR);
}

// The title's place in the panel's list; a new title is appended to the
// dialog's combo, the list and the custom-page title combo (ahead of its
// final "None"). Without a panel, its place in the store's list.
int PlaceTitle(HWND hDlg, PrinterContext* pContext, wchar_t* pszTitle)
{
    WatermarkWorkState& work = pContext->dialogs.watermark;
    HWND hPanel = work.hWatermarkPanel;
    // Without a live panel, the title is looked up case-insensitively in the store's list. A match
    // takes the stored spelling and its index; otherwise the result is the count, one past the
    // last entry. A missing store path gives -1.
    if (!hPanel || !IsWindow(hPanel)) {
        wchar_t szIni[MAX_PATH], szEntry[WM_PATH_CHARS];
        if (!WatermarkStorePath(szIni, MAX_PATH))
            return -1;
        const int cTitles = CountWatermarkTitles(szIni);
        for (int i = 0; i < cTitles; ++i) {
            ReadWatermarkTitle(szIni, i, szEntry, WM_PATH_CHARS);
            if (lstrcmpiW(szEntry, pszTitle) == 0) {
                CopyWideBounded(U16(pszTitle), U16(szEntry), WM_PATH_CHARS);
                return i;
            }
        }
        return cTitles;
    }
    // A start of -1 searches the whole list. The match ignores case, so the listed spelling is
    // copied back over the typed title.
    LRESULT lFound = SendDlgItemMessageW(hPanel, IDC_WMP_LIST, LB_FINDSTRINGEXACT, WPARAM(-1),
                                         reinterpret_cast<LPARAM>(pszTitle));
    if (lFound != LB_ERR) {
        wchar_t szEntry[WM_PATH_CHARS] = L"";
        if (SendDlgItemMessageW(hPanel, IDC_WMP_LIST, LB_GETTEXTLEN, lFound, 0) < WM_PATH_CHARS &&
            SendDlgItemMessageW(hPanel, IDC_WMP_LIST, LB_GETTEXT, lFound, reinterpret_cast<LPARAM>(szEntry)) > 0)
            CopyWideBounded(U16(pszTitle), U16(szEntry), WM_PATH_CHARS);
        return int(lFound);
    }
    // A new title's index is the combo's count before the add, and wWatermarkIndex is set to it.
    const int iResult = int(SendDlgItemMessageW(hDlg, IDC_WMD_TITLE, CB_GETCOUNT, 0, 0));
    SendDlgItemMessageW(hDlg, IDC_WMD_TITLE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(pszTitle));
    // The position the panel list gives the title decides where it goes in the custom-page combo.
    LRESULT lAt = SendDlgItemMessageW(hPanel, IDC_WMP_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(pszTitle));
    if (lAt >= 0)
        SendDlgItemMessageW(hPanel, IDC_WMP_TITLE, CB_INSERTSTRING, lAt, reinterpret_cast<LPARAM>(pszTitle));
    work.wWatermarkIndex = WORD(iResult);
    return iResult;
}

void OnOk(HWND hDlg, PrinterContext* pContext)
{
    WatermarkWorkState& work = pContext->dialogs.watermark;
    wchar_t szTitle[WM_PATH_CHARS] = L"";
    // Checks run in order: a usable title, then, for a bitmap watermark, a file that loads. Any
    // failure keeps the dialog open.
    GetDlgItemTextW(hDlg, IDC_WMD_TITLE, szTitle, WM_PATH_CHARS);
    if (!IsUsableWatermarkTitle(pContext, szTitle)) {
        ShowMessage(hDlg, pContext, IDS_WM_TITLE_MISSING);
        return;
    }
    if (IsDlgButtonChecked(hDlg, IDC_WMD_BITMAP_STYLE) == BST_CHECKED) {
        wchar_t szFile[WM_PATH_CHARS] = L"";
        GetDlgItemTextW(hDlg, IDC_WMD_FILE, szFile, WM_PATH_CHARS);
        char szAnsi[WM_PATH_CHARS];
        WideToAnsi(szAnsi, U16(szFile), WM_PATH_CHARS);
        if (!LoadBitmapFile(hDlg, szAnsi, &work.hWatermarkDib, &work.lWatermarkColors, pContext)) {
            SetFocus(GetDlgItem(hDlg, IDC_WMD_FILE));
            return;
        }
        // The path block is replaced by the typed path only after the bitmap has loaded.
        if (work.hWatermarkPath)
            GlobalFree(work.hWatermarkPath);
        work.hWatermarkPath = NewWatermarkPathBlock(szFile);
    }
    const int iResult = PlaceTitle(hDlg, pContext, szTitle);
    // A -1 place keeps the dialog open with nothing saved.
    if (iResult < 0)
        return;
    work.wWatermarkIndex = WORD(iResult);
    SaveWatermarkDefinition(hDlg, pContext, szTitle);
    CloseHelp(hDlg, pContext);
    // The dialog's result is the title's index, which is 0 or more here; WatermarkDialog passes it
    // to its caller.
    EndDialog(hDlg, iResult);
}

void OnCancel(HWND hDlg, PrinterContext* pContext)
{
    WatermarkWorkState& work = pContext->dialogs.watermark;
    const WatermarkDialogState* pState = StateOf(hDlg);
    // Any drag in progress ends first, so capture and cursor are back before a message box
    // appears.
    EndDrag(hDlg, pContext);
    // Only record changes raise the prompt. Yes runs OnOk, and if OnOk fails its checks the dialog
    // stays open with the edits kept.
    if (DiffersFromSaved(Record(pContext), pState->savedRecord)) {
        wchar_t szText[256] = L"", szCaption[128] = L"";
        LoadStringW(pContext->hResModule, IDS_WM_NOT_SAVED, szText, 256);
        LoadStringW(pContext->hResModule, IDS_WM_SAVE_TITLE, szCaption, 128);
        if (MessageBoxW(hDlg, szText, szCaption, MB_ICONQUESTION | MB_YESNO) == IDYES) {
            OnOk(hDlg, pContext);
            return;
        }
    }
    work.wWatermarkIndex = pState->wSavedIndex;
    work.bWatermarkBitmap = pState->bSavedBitmap;
    work.bWatermarkAutoCenter = pState->bSavedAutoCenter;
    work.rcWatermark = pState->rcSaved;
    // The printer's current definition as it was when the dialog opened (a
    // title chosen here has replaced it), so that the panel reloads that one.
    wchar_t szIni[MAX_PATH], szSection[WM_PATH_CHARS];
    if (WatermarkStorePath(szIni, MAX_PATH)) {
        WatermarkPrinterSection(pContext, szSection, WM_PATH_CHARS);
        // A null value deletes the Current key when none was set at opening.
        WritePrivateProfileStringW(szSection, WM_KEY_CURRENT, pState->bSavedCurrent ? pState->szSavedCurrent : nullptr,
                                   szIni);
    }
    Record(pContext) = pState->savedRecord;
    // The panel reloads the definition (its blocks included) after Cancel.
    ReleaseWatermarkWorkState(pContext);
    CloseHelp(hDlg, pContext);
    // -1 tells the caller nothing was saved; WatermarkDialog returns it unchanged.
    EndDialog(hDlg, -1);
}

BOOL OnCommand(HWND hDlg, PrinterContext* pContext, int id, UINT uNotify)
{
    // Every EN_CHANGE is claimed here. Number edits go to OnNumberEdit, the text edit updates the
    // record, and all others are swallowed.
    if (uNotify == EN_CHANGE) {
        const NumberControl* pControl = FindNumberControl(id, 0);
        if (pControl) {
            OnNumberEdit(hDlg, pContext, *pControl);
            return TRUE;
        }
        if (id == IDC_WMD_TEXT && !StateOf(hDlg)->bFilling) {
            // The record's text field is cleared, and then the ANSI form of the edit's text is
            // copied over it.
            wchar_t szText[kTextChars + 2] = L"";
            GetDlgItemTextW(hDlg, IDC_WMD_TEXT, szText, kTextChars + 1);
            char szAnsi[WM_TEXT_BYTES] = {};
            WideToAnsi(szAnsi, U16(szText), WM_TEXT_BYTES);
            memset(Record(pContext).szWatermarkText, 0, sizeof(Record(pContext).szWatermarkText));
            memcpy(Record(pContext).szWatermarkText, szAnsi, WM_TEXT_BYTES);
            RedrawPreview(hDlg);
        }
        return TRUE;
    }
    switch (id) {
    case IDC_WMD_FONT:
        if (uNotify == CBN_SELCHANGE) {
            wchar_t szFace[WM_PATH_CHARS] = L"";
            // With no selection, or a name too long for the buffer, an empty face name is stored.
            LRESULT i = SendDlgItemMessageW(hDlg, IDC_WMD_FONT, CB_GETCURSEL, 0, 0);
            if (i >= 0 && SendDlgItemMessageW(hDlg, IDC_WMD_FONT, CB_GETLBTEXTLEN, i, 0) < WM_PATH_CHARS)
                SendDlgItemMessageW(hDlg, IDC_WMD_FONT, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(szFace));
            CopyWideBounded(Record(pContext).watermarkFont.lfFaceName, U16(szFace), LF_FACESIZE);
            RedrawPreview(hDlg);
        }
        return TRUE;
    case IDC_WMD_STYLE:
        if (uNotify == CBN_SELCHANGE) {
            LRESULT i = SendDlgItemMessageW(hDlg, IDC_WMD_STYLE, CB_GETCURSEL, 0, 0);
            if (i >= 0) {
                // The selection index is read as bits, the inverse of FillStyles: bold gives
                // weight 700, otherwise 400.
                Record(pContext).watermarkFont.lfItalic = (i & WM_STYLE_ITALIC) ? 1 : 0;
                Record(pContext).watermarkFont.lfWeight = (i & WM_STYLE_BOLD) ? 700 : 400;
            }
            RedrawPreview(hDlg);
        }
        return TRUE;
    case IDC_WMD_TEXT_STYLE:
    case IDC_WMD_BITMAP_STYLE:
        if (uNotify == BN_CLICKED)
            OnStyle(hDlg, pContext, id == IDC_WMD_BITMAP_STYLE);
        return TRUE;
    case IDC_WMD_CENTERED:
        if (uNotify == BN_CLICKED)
            SetAutoCenter(hDlg, pContext, IsDlgButtonChecked(hDlg, IDC_WMD_CENTERED) == BST_CHECKED);
        return TRUE;
    case IDC_WMD_TITLE:
        if (uNotify == CBN_SELCHANGE)
            OnTitleChosen(hDlg, pContext);
        return TRUE;
    case IDC_WMD_BROWSE:
        OnBrowse(hDlg, pContext);
        return TRUE;
    case IDOK:
        OnOk(hDlg, pContext);
        return TRUE;
    case IDCANCEL:
        OnCancel(hDlg, pContext);
        return TRUE;
    case IDHELP:
        // bHelpOpened is set only when WinHelp accepted the request.
        if (pContext->pHelpFile &&
            WinHelpW(hDlg, pContext->pHelpFile, HELP_CONTEXT, WM_HELP_CONTEXT_DIALOG))
            StateOf(hDlg)->bHelpOpened = TRUE;
        return TRUE;
    default:
        // Unhandled commands return FALSE so that default dialog processing applies.
        return FALSE;
    }
}

POINT PointOf(LPARAM lParam)
{
    // Mouse coordinates are signed 16-bit values. The SHORT casts keep points left of or above the
    // dialog negative while capture reports them.
    POINT pt = {LONG(SHORT(LOWORD(lParam))), LONG(SHORT(HIWORD(lParam)))};
    return pt;
}

}  // namespace

INT_PTR CALLBACK WatermarkDialogProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // WM_INITDIALOG carries the context as its parameter. The state is allocated zeroed, so every
    // flag starts FALSE and every handle null, and it is stored before OnInit because OnInit needs
    // it.
    if (uMsg == WM_INITDIALOG) {
        PrinterContext* pContext = AdoptDialogContext(hDlg, lParam, -1);
        if (!pContext)
            return FALSE;
        void* pState = HeapAlloc(pContext->hHeap, HEAP_ZERO_MEMORY, sizeof(WatermarkDialogState));
        if (!pState) {
            // Without state, the dialog ends at once with -1, the same result as Cancel.
            EndDialog(hDlg, -1);
            return FALSE;
        }
        SetWindowLongPtrW(hDlg, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(pState));
        OnInit(hDlg, pContext);
        return TRUE;
    }
    PrinterContext* pContext = WindowContext(hDlg);
    // Messages before WM_INITDIALOG or after WM_NCDESTROY find no state and get default handling.
    if (!pContext || !StateOf(hDlg))
        return FALSE;
    switch (uMsg) {
    case WM_NCDESTROY:
        // The state is freed on the window's last message, and the pointer is cleared so any later
        // message finds no state.
        HeapFree(pContext->hHeap, 0, StateOf(hDlg));
        SetWindowLongPtrW(hDlg, GWLP_USERDATA, 0);
        return FALSE;
    case WM_DRAWITEM:
        return DrawPageItem(hDlg, reinterpret_cast<const DRAWITEMSTRUCT*>(lParam), pContext);
    case WM_COMMAND:
        return OnCommand(hDlg, pContext, LOWORD(wParam), HIWORD(wParam));
    case WM_VSCROLL:
    case WM_HSCROLL:
        // Scroll notices act only when they come from a child of this dialog, which is how the
        // spins report.
        if (lParam && IsWindow(reinterpret_cast<HWND>(lParam)) &&
            GetParent(reinterpret_cast<HWND>(lParam)) == hDlg)
            OnSpin(hDlg, pContext, reinterpret_cast<HWND>(lParam), wParam);
        return TRUE;
    case WM_LBUTTONDOWN:
        OnPress(hDlg, pContext, PointOf(lParam));
        return TRUE;
    case WM_MOUSEMOVE:
        OnDrag(hDlg, pContext, PointOf(lParam));
        return TRUE;
    case WM_LBUTTONUP:
        EndDrag(hDlg, pContext);
        return TRUE;
    case WM_CAPTURECHANGED:
        // Losing capture to any other window ends the drag; lParam names the window gaining
        // capture.
        if (reinterpret_cast<HWND>(lParam) != hDlg)
            EndDrag(hDlg, pContext);
        return TRUE;
    default:
        return FALSE;
    }
}

int WatermarkDialog(HWND hOwner, PrinterContext* pContext)
{
    // An invalid context gives -1 without showing anything.
    if (!IsValidContext(pContext))
        return -1;
    HMODULE hRes = pContext->hResModule;
    INT_PTR iResult = DialogBoxParamW(hRes, MAKEINTRESOURCEW(IDD_WATERMARK), hOwner, WatermarkDialogProc,
                                      reinterpret_cast<LPARAM>(pContext));
    // DialogBoxParamW returns -1 when the box cannot be made, and Cancel ends with -1 too, so any
    // negative result becomes -1. OK gives the title's index.
    return iResult >= 0 ? int(iResult) : -1;
}

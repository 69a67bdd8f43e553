// WM_DRAWITEM of the driver's pages and of the dialogs that show pictures:
// picks what a control shows from the context's settings and hands it to the
// renderers of controls/preview. It changes nothing in the settings; the one
// thing it moves is the inner box of the two paper previews.
#include "controls/owner_draw.h"

#include "controls/preview.h"
#include "core/module.h"
#include "ppd/lookups.h"
#include "res/bitmap_ids.h"
#include "res/dialog_ids.h"
#include "res/resource.h"
#include "settings/paper_metrics.h"
#include "core/util.h"

namespace {

// What a control shows.
enum ItemDrawing : BYTE {
    ITEM_FRAME,           // a frame style, then optionally redraws of the labels over it
    ITEM_LAYOUT,          // layout picture
    ITEM_COPIES,          // copies and collation picture
    ITEM_PRINTER,         // printer picture of a kind
    ITEM_PANEL_BUTTON,    // Advanced page icon button
    ITEM_PAGE_SETTING,    // paper box and page-setting preview
    ITEM_RESOLUTION,      // resolution sample
    ITEM_DUPLEX,          // duplex picture
    ITEM_WATERMARK,       // paper box and watermark preview
    ITEM_BITMAP,          // a fixed picture of the driver
    ITEM_SUPPORT_BUTTON,  // Support page tool button
    ITEM_ABOUT_LOGO,      // About box logo for the family's own models
};

const signed char ANY_PANEL = -1;

struct ItemRule {
    WORD wFirstId;
    WORD wLastId;
    signed char cPanel;  // drawn only while the Advanced page shows this panel kind
    BYTE bDrawing;       // ItemDrawing
    BYTE bArgument;      // frame style or printer picture kind
    WORD wBitmapId;      // ITEM_BITMAP
    WORD awRedrawIds[2]; // controls drawn over the frame, redrawn after it (0: none)
};

const ItemRule kItemRules[] = {
    {IDC_BASIC_LAYOUT_PICTURE, IDC_BASIC_LAYOUT_PICTURE, ANY_PANEL, ITEM_LAYOUT, 0, 0, {0, 0}},
    {IDC_BASIC_COPIES_PICTURE, IDC_BASIC_COPIES_PICTURE, ANY_PANEL, ITEM_COPIES, 0, 0, {0, 0}},
    {IDC_BASIC_PRINTER_PICTURE, IDC_BASIC_PRINTER_PICTURE, ANY_PANEL, ITEM_PRINTER, PRINTER_PICTURE_BASIC, 0, {0, 0}},
    {184, 184, ANY_PANEL, ITEM_FRAME, FRAME_ETCHED_LINE, 0, {0, 0}},
    {190, 190, ANY_PANEL, ITEM_FRAME, FRAME_TRIPLE_LINE, 0, {0, 0}},
    {191, 196, ANY_PANEL, ITEM_PANEL_BUTTON, 0, 0, {0, 0}},
    {198, 198, ANY_PANEL, ITEM_FRAME, FRAME_ETCHED_LINE, 0, {0, 0}},
    {199, 199, ANY_PANEL, ITEM_FRAME, FRAME_TRIPLE_LINE, 0, {0, 0}},
    {200, 200, PANEL_PAGE_SETTING, ITEM_FRAME, FRAME_SUNKEN, 0, {205, 204}},
    {202, 203, PANEL_PAGE_SETTING, ITEM_PAGE_SETTING, 0, 0, {0, 0}},
    {216, 216, PANEL_PAGE_SETTING, ITEM_FRAME, FRAME_ETCHED_LINE, 0, {0, 0}},
    {229, 229, PANEL_PRINT_QUALITY, ITEM_FRAME, FRAME_SUNKEN, 0, {233, 0}},
    {234, 234, ANY_PANEL, ITEM_RESOLUTION, 0, 0, {0, 0}},
    {240, 240, PANEL_PRINT_QUALITY, ITEM_FRAME, FRAME_ETCHED_LINE, 0, {0, 0}},
    {244, 244, PANEL_PRINT_QUALITY, ITEM_FRAME, FRAME_ETCHED_LINE, 0, {0, 0}},
    {253, 253, PANEL_DUPLEX, ITEM_FRAME, FRAME_SUNKEN, 0, {0, 0}},
    {257, 257, PANEL_DUPLEX, ITEM_DUPLEX, 0, 0, {0, 0}},
    {261, 261, PANEL_DUPLEX, ITEM_FRAME, FRAME_TOP_LINE, 0, {0, 0}},
    {269, 269, PANEL_DUPLEX, ITEM_FRAME, FRAME_ETCHED_LINE, 0, {0, 0}},
    {282, 282, PANEL_WATERMARK, ITEM_FRAME, FRAME_SUNKEN, 0, {0, 0}},
    {284, 285, PANEL_WATERMARK, ITEM_WATERMARK, 0, 0, {0, 0}},
    {299, 299, PANEL_WATERMARK, ITEM_FRAME, FRAME_ETCHED_LINE, 0, {0, 0}},
    {380, 380, ANY_PANEL, ITEM_BITMAP, 0, IDB_INFORMATION, {0, 0}},
    {407, 407, PANEL_DESTINATION, ITEM_FRAME, FRAME_SUNKEN, 0, {0, 0}},
    {408, 408, PANEL_DESTINATION, ITEM_PRINTER, PRINTER_PICTURE_DESTINATION, 0, {0, 0}},
    {414, 414, PANEL_DESTINATION, ITEM_FRAME, FRAME_ETCHED_LINE, 0, {0, 0}},
    {418, 418, PANEL_DESTINATION, ITEM_FRAME, FRAME_ETCHED_LINE, 0, {0, 0}},
    {430, 430, ANY_PANEL, ITEM_FRAME, FRAME_SUNKEN, 0, {0, 0}},
    {431, 431, ANY_PANEL, ITEM_PRINTER, PRINTER_PICTURE_ACCESSORIES, 0, {0, 0}},
    {432, 433, ANY_PANEL, ITEM_FRAME, FRAME_ETCHED_LINE, 0, {0, 0}},
    {434, 434, ANY_PANEL, ITEM_FRAME, FRAME_TRIPLE_LINE, 0, {0, 0}},
    {470, 470, ANY_PANEL, ITEM_BITMAP, 0, IDB_LOGO_SUPPORT, {0, 0}},
    {471, 474, ANY_PANEL, ITEM_SUPPORT_BUTTON, 0, 0, {0, 0}},
    {475, 475, ANY_PANEL, ITEM_FRAME, FRAME_ETCHED_LINE, 0, {0, 0}},
    {480, 480, ANY_PANEL, ITEM_FRAME, FRAME_SUNKEN, 0, {481, 0}},
    {530, 530, ANY_PANEL, ITEM_ABOUT_LOGO, 0, 0, {0, 0}},
    // Of the controls 476-559 only the macro dialog's separator is drawn.
    {546, 546, ANY_PANEL, ITEM_FRAME, FRAME_ETCHED_LINE, 0, {0, 0}},
    {560, 560, ANY_PANEL, ITEM_FRAME, FRAME_SUNKEN, 0, {0, 0}},
    {567, 567, ANY_PANEL, ITEM_FRAME, FRAME_ETCHED_LINE, 0, {0, 0}},
    {570, 570, ANY_PANEL, ITEM_FRAME, FRAME_ETCHED_LINE, 0, {0, 0}},
    {574, 574, ANY_PANEL, ITEM_FRAME, FRAME_TOP_LINE, 0, {0, 0}},
    {1000, 1000, ANY_PANEL, ITEM_SUPPORT_BUTTON, 0, 0, {0, 0}},
};

// Controls below this id get the button face before their picture.
const UINT kFilledBelowId = 10000;
// The About box shows the maker's logo for model codes below this one only.
const int kLogoModelsBelow = 176;
// The resource module carries this text for the models with the alternate
// printer picture.
const UINT kAlternatePictureText = 440;

const ItemRule* FindItemRule(UINT uId)
{
    for (const ItemRule& rule : kItemRules)
        if (uId >= rule.wFirstId && uId <= rule.wLastId)
            return &rule;
    return nullptr;
}

// The libraries the pictures come from.
struct PictureModules {
    HMODULE hOwn;
    HMODULE hRes;
    HMODULE hModel;  // the model library, or the own module standing in for it
};

PictureModules ModulesOf(const PrinterContext* pContext)
{
    PictureModules modules;
    modules.hOwn = g_hModule;
    modules.hRes = pContext->hResModule ? pContext->hResModule : g_hResModule;
    modules.hModel = pContext->sheet.hModelModule ? pContext->sheet.hModelModule : g_hModule;
    return modules;
}

HBITMAP LoadPicture(HMODULE hModule, WORD wId)
{
    if (!hModule || !wId)
        return nullptr;
    return static_cast<HBITMAP>(LoadImageW(hModule, MAKEINTRESOURCEW(wId), IMAGE_BITMAP, 0, 0, 0));
}

// A picture of the model library; the driver's copy when the library lacks it.
HBITMAP LoadModelPicture(const PictureModules* pModules, WORD wId)
{
    HBITMAP hBitmap = LoadPicture(pModules->hModel, wId);
    if (!hBitmap && pModules->hModel != pModules->hOwn)
        hBitmap = LoadPicture(pModules->hOwn, wId);
    return hBitmap;
}

// Loads, draws transparently and frees one picture; a picture that cannot
// be loaded is not drawn.
void DrawPicture(HDC hdc, HBITMAP hBitmap, POINT pt, COLORREF crKey)
{
    if (!hBitmap)
        return;
    DrawTransparentBitmap(hdc, hBitmap, pt.x, pt.y, crKey, TRUE);
    DeleteObject(hBitmap);
}

POINT TopLeft(const RECT* prc)
{
    POINT pt = {prc->left, prc->top};
    return pt;
}

void DrawPrinterPicture(const DRAWITEMSTRUCT* pDis, const PrinterContext* pContext, BYTE bKind)
{
    const PictureModules modules = ModulesOf(pContext);
    const PrivateJobSettings& priv = pContext->jobSettings.priv;
    WCHAR szMark[8];
    const BOOL bAlternateText = LoadStringW(modules.hRes, kAlternatePictureText, szMark, 8) > 0;
    const PrinterLayers layers = PrinterPictureLayers(bKind, priv.bModelCode, bAlternateText, priv.wInstalledOptions,
                                                      pContext->jobSettings.dm.dmDefaultSource);

    HBITMAP hBase = nullptr;
    if (layers.wAlternateId && pContext->sheet.hModelModule)
        hBase = LoadPicture(pContext->sheet.hModelModule, layers.wAlternateId);
    if (!hBase) {
        hBase = layers.bBaseFrom == LAYER_FROM_OWN ? LoadPicture(modules.hOwn, layers.wBaseId)
                                                   : LoadModelPicture(&modules, layers.wBaseId);
    }
    if (!hBase)
        return;
    // The picture's place is given in 16-bit coordinates.
    POINT pt = {SHORT(pDis->rcItem.left), SHORT(pDis->rcItem.top)};
    DrawPicture(pDis->hDC, hBase, pt, PICTURE_KEY);
    for (int i = 0; i < layers.cOverlays; i++)
        DrawPicture(pDis->hDC, LoadModelPicture(&modules, layers.awOverlayIds[i]), pt, PICTURE_KEY);
}

void DrawPanelButton(const DRAWITEMSTRUCT* pDis, const PrinterContext* pContext)
{
    const PageState* pPages = &pContext->pages;
    const UINT uIndex = pDis->CtlID - IDC_ADV_PANEL_BUTTON_FIRST;
    const WORD wKind = pPages->advanced.awPanelKinds[uIndex];
    const BOOL bCurrent = int(wKind) == CurrentPanelKind(pPages);
    const WORD wBitmapId = WORD(IDB_PANEL_FIRST + wKind);
    HBITMAP hBitmap = LoadPicture(g_hModule, wBitmapId);
    DrawButtonPicture(pDis->hDC, &pDis->rcItem, hBitmap, wBitmapId,
                      PanelButtonLook(pDis->itemAction, pDis->itemState, bCurrent));
    if (hBitmap)
        DeleteObject(hBitmap);
}

void DrawSupportButton(const DRAWITEMSTRUCT* pDis)
{
    const WORD wBitmapId = SupportButtonBitmapId(int(pDis->CtlID), IsWindowEnabled(pDis->hwndItem));
    HBITMAP hBitmap = LoadPicture(g_hModule, wBitmapId);
    DrawButtonPicture(pDis->hDC, &pDis->rcItem, hBitmap, wBitmapId,
                      SupportButtonLook(pDis->itemAction, pDis->itemState));
    if (hBitmap)
        DeleteObject(hBitmap);
}

// The paper's width and length in micrometres: the description's size of
// the job's paper, or the record's own size when the record names no paper
// or the description does not know it.
BOOL PaperMicrons(const PrinterContext* pContext, DWORD* pdwWidth, DWORD* pdwLength)
{
    *pdwWidth = *pdwLength = 0;
    const JobSettings& js = pContext->jobSettings;
    if (js.dm.dmFields & DM_PAPERSIZE) {
        // The lookup writes the paper's name into the record it reads; the
        // previews change nothing, so it reads a copy.
        JobSettings copy = js;
        PaperMetrics metrics;
        GetPaperMetrics(nullptr, &copy, &metrics, pContext->pDescription);
        if (metrics.fxWidth > 0 && metrics.fxHeight > 0) {
            *pdwWidth = FixedPointsToMicrons(DWORD(metrics.fxWidth));
            *pdwLength = FixedPointsToMicrons(DWORD(metrics.fxHeight));
        }
    }
    if ((!*pdwWidth || !*pdwLength) && js.dm.dmPaperWidth > 0 && js.dm.dmPaperLength > 0) {
        *pdwWidth = DWORD(js.dm.dmPaperWidth) * 100;
        *pdwLength = DWORD(js.dm.dmPaperLength) * 100;
    }
    return *pdwWidth && *pdwLength;
}

// Places the inner box of a paper preview inside its frame (both controls
// of hDlg). *pbPortraitLike: the box stands upright.
void PlacePaperBox(HWND hDlg, const PrinterContext* pContext, int iFrameId, int iBoxId, BOOL* pbPortraitLike)
{
    *pbPortraitLike = pContext->jobSettings.dm.dmOrientation != 2;
    HWND hFrame = GetDlgItem(hDlg, iFrameId), hBox = GetDlgItem(hDlg, iBoxId);
    DWORD dwWidth, dwLength;
    RECT rcFrame, rcBox, rcNow;
    if (!hFrame || !hBox || !PaperMicrons(pContext, &dwWidth, &dwLength) || !GetWindowRect(hFrame, &rcFrame) ||
        !GetWindowRect(hBox, &rcNow))
        return;
    if (!PaperBox(&rcFrame, dwWidth, dwLength, pContext->jobSettings.dm.dmOrientation, &rcBox, pbPortraitLike))
        return;
    if (EqualRect(&rcBox, &rcNow))
        return;
    MapWindowPoints(nullptr, hDlg, reinterpret_cast<POINT*>(&rcBox), 2);
    MoveWindow(hBox, rcBox.left, rcBox.top, rcBox.right - rcBox.left, rcBox.bottom - rcBox.top, TRUE);
}

void DrawPageSetting(HWND hDlg, const DRAWITEMSTRUCT* pDis, const PrinterContext* pContext)
{
    BOOL bPortraitLike;
    PlacePaperBox(hDlg, pContext, IDC_PGS_DOCUMENT_PICTURE, IDC_PGS_OUTPUT_PICTURE, &bPortraitLike);
    if (pDis->CtlID != IDC_PGS_OUTPUT_PICTURE || !(pDis->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)))
        return;
    const PrivateJobSettings& priv = pContext->jobSettings.priv;
    PageSettingPicture picture = {};
    picture.hPageImage = LoadPicture(g_hModule, PageImageBitmapId(bPortraitLike, priv.bPageFlags));
    picture.iScalingMode = priv.bScalingMode;
    picture.iScalePercent = priv.wScalePercent;
    picture.bPageFlags = priv.bPageFlags;
    DrawPageSettingPreview(pDis->hDC, &pDis->rcItem, &picture);
    if (picture.hPageImage)
        DeleteObject(picture.hPageImage);
}

// Label 283 names the job's paper (long names; an unknown code is "undefined").
void ShowWatermarkPaperName(HWND hDlg, const PrinterContext* pContext, HMODULE hRes)
{
    HWND hLabel = GetDlgItem(hDlg, IDC_WMP_PAPER_TEXT);
    if (!hLabel)
        return;
    UINT uId = PaperCodeStringId(pContext->jobSettings.dm.dmPaperSize);
    WCHAR szName[128] = {}, szNow[128] = {};
    if (!uId || !LoadStringW(hRes, uId, szName, 128))
        LoadStringW(hRes, IDS_UNDEFINED, szName, 128);
    GetWindowTextW(hLabel, szNow, 128);
    // Setting the same text again would repaint the label on every draw.
    if (lstrcmpW(szName, szNow) != 0)
        SetWindowTextW(hLabel, szName);
}

void DrawWatermark(HWND hDlg, const DRAWITEMSTRUCT* pDis, PrinterContext* pContext, HMODULE hRes)
{
    if (hDlg == pContext->pages.advanced.hPage) {
        BOOL bPortraitLike;
        PlacePaperBox(hDlg, pContext, IDC_WMP_PAPER_FRAME, IDC_WMP_PREVIEW, &bPortraitLike);
    }
    if (pDis->CtlID == IDC_WMP_PREVIEW && (pDis->itemAction & (ODA_DRAWENTIRE | ODA_SELECT))) {
        const WatermarkRecord& record = pContext->jobSettings.priv.renderBlock.watermark;
        WatermarkWorkState& work = pContext->dialogs.watermark;
        DWORD dwWidth, dwLength;
        PaperMicrons(pContext, &dwWidth, &dwLength);
        WatermarkPicture picture = {};
        picture.bShow = (record.lWatermarkFlags & WM_ON) != 0;
        picture.bBitmap = work.bWatermarkBitmap;
        picture.pszText = record.szWatermarkText;
        picture.cchText = int(sizeof(record.szWatermarkText));
        picture.pFont = reinterpret_cast<const LOGFONTW*>(&record.watermarkFont);
        picture.lDarkness = record.lWatermarkDarkness;
        picture.lX = record.lWatermarkX;
        picture.lY = record.lWatermarkY;
        picture.wScale = record.wWatermarkScale;
        picture.hDib = work.hWatermarkDib;
        picture.bDragging = work.bWatermarkDragging;
        picture.dwPaperLength = dwLength;
        picture.iOrientation = pContext->jobSettings.dm.dmOrientation;
        picture.prcWatermark = &work.rcWatermark;
        DrawWatermarkPreview(pDis->hDC, &pDis->rcItem, &picture);
    }
    ShowWatermarkPaperName(hDlg, pContext, hRes);
}

void RedrawControl(HWND hDlg, WORD wId)
{
    HWND hControl = wId ? GetDlgItem(hDlg, wId) : nullptr;
    if (hControl)
        RedrawWindow(hControl, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

}  // namespace

BOOL DrawPageItem(HWND hDlg, const DRAWITEMSTRUCT* pDis, PrinterContext* pContext)
{
    if (!pDis || !IsValidContext(pContext))
        return FALSE;
    const PictureModules modules = ModulesOf(pContext);
    if (pDis->CtlType == ODT_COMBOBOX) {
        if (pDis->CtlID != IDC_BASIC_BORDER)
            return FALSE;
        DrawBorderLineItem(pDis, modules.hRes);
        return TRUE;
    }
    if (pDis->CtlType != ODT_BUTTON)
        return FALSE;

    HDC hdc = pDis->hDC;
    if (pDis->CtlID < kFilledBelowId)
        FillRect(hdc, &pDis->rcItem, GetSysColorBrush(COLOR_BTNFACE));
    const ItemRule* pRule = FindItemRule(pDis->CtlID);
    if (!pRule)
        return FALSE;
    if (pRule->cPanel != ANY_PANEL && CurrentPanelKind(&pContext->pages) != pRule->cPanel)
        return TRUE;

    const JobSettings& js = pContext->jobSettings;
    const POINT ptTopLeft = TopLeft(&pDis->rcItem);
    switch (pRule->bDrawing) {
    case ITEM_FRAME:
        DrawFrameStyle(hdc, &pDis->rcItem, pRule->bArgument);
        RedrawControl(hDlg, pRule->awRedrawIds[0]);
        RedrawControl(hDlg, pRule->awRedrawIds[1]);
        break;
    case ITEM_LAYOUT:
        DrawPicture(hdc,
                    LoadPicture(modules.hOwn, LayoutBitmapId(js.dm.dmOrientation, js.priv.bScalingMode,
                                                             js.priv.wScalePercent, js.priv.sMultiplePage)),
                    ptTopLeft, PICTURE_KEY);
        break;
    case ITEM_COPIES:
        DrawPicture(hdc, LoadPicture(modules.hOwn, CopiesBitmapId(js.dm.dmCopies, js.dm.dmCollate)), ptTopLeft,
                    PICTURE_KEY);
        break;
    case ITEM_PRINTER:
        DrawPrinterPicture(pDis, pContext, pRule->bArgument);
        break;
    case ITEM_PANEL_BUTTON:
        DrawPanelButton(pDis, pContext);
        break;
    case ITEM_PAGE_SETTING:
        DrawPageSetting(hDlg, pDis, pContext);
        break;
    case ITEM_RESOLUTION:
        DrawPicture(hdc,
                    LoadPicture(modules.hOwn,
                                ResolutionBitmapId(js.dm.dmPrintQuality, js.priv.bModelCode, js.priv.sTonerSave)),
                    ptTopLeft, PICTURE_KEY);
        break;
    case ITEM_DUPLEX:
        DrawPicture(hdc,
                    LoadPicture(modules.hOwn,
                                DuplexBitmapId(js.dm.dmOrientation, js.priv.sMultiplePage, js.priv.wDuplexFlags)),
                    ptTopLeft, PICTURE_KEY);
        break;
    case ITEM_WATERMARK:
        DrawWatermark(hDlg, pDis, pContext, modules.hRes);
        break;
    case ITEM_BITMAP:
        DrawPicture(hdc, LoadPicture(modules.hOwn, pRule->wBitmapId), ptTopLeft, PICTURE_KEY);
        break;
    case ITEM_SUPPORT_BUTTON:
        DrawSupportButton(pDis);
        break;
    case ITEM_ABOUT_LOGO:
        if (js.priv.bModelCode < kLogoModelsBelow)
            DrawPicture(hdc, LoadPicture(modules.hOwn, IDB_LOGO_ABOUT), ptTopLeft, PICTURE_KEY_LOGO);
        break;
    default:
        break;
    }
    return TRUE;
}

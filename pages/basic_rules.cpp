// Rules of the Basic page that need no window: which trays a model offers,
// the clickable areas of its pictures, the paper names it shows.
#include "pages/basic_page.h"

#include "ppd/lookups.h"
#include "res/model_library.h"
#include "res/resource.h"
#include "settings/job_settings.h"

#include <cstring>
#include <cwchar>

namespace {

// Corner coordinates beyond this are not a picture's: such an area never
// matches (and the edge products below stay far from overflowing).
const LONG kMaxCoordinate = 0x7FFF;
// A picture larger than this is not taken as the control's size.
const LONG kMaxPictureSide = 4096;

BOOL InRange(BYTE b, BYTE bLow, BYTE bHigh)
{
    return b >= bLow && b <= bHigh;
}

// The sign of the point against the directed line a -> b: positive when it
// lies clockwise (on screen: right of a line going down, below a line
// going right).
LONGLONG Side(const LONG* a, const LONG* b, POINT pt)
{
    return LONGLONG(b[0] - a[0]) * (pt.y - a[1]) - LONGLONG(b[1] - a[1]) * (pt.x - a[0]);
}

}  // namespace

int PosterSide(int iSheets)
{
    for (int iSide = 2; iSide <= 6; ++iSide) {
        if (iSide * iSide == iSheets)
            return iSide;
    }
    return 0;
}

BOOL IsSlotOffered(BYTE bModelCode, WORD wInstalledOptions, int iPos)
{
    BYTE m = bModelCode;
    if ((m >= 2 && m <= 4) || m == 13 || m == 14 || InRange(m, 72, 82) || InRange(m, 85, 87) ||
        InRange(m, 192, 223) || m == 240)
        return TRUE;
    return iPos != 2 || (wInstalledOptions & INSTALLED_LOWER_TRAY);
}

BOOL HasMultipurposeTray(BYTE bModelCode)
{
    BYTE m = bModelCode;
    return m == 97 || InRange(m, 99, 101) || m == 105 || m == 107 || InRange(m, 176, 191);
}

void ReadPictureGeometry(const void* pData, DWORD cbData, PictureGeometry* pGeometry)
{
    std::memset(pGeometry, 0, sizeof(*pGeometry));
    if (!pData)
        return;
    // The resource's bytes may sit anywhere: copy what is there, no more.
    ModelPictureGeometry raw;
    std::memset(&raw, 0, sizeof(raw));
    size_t cb = cbData < sizeof(raw) ? cbData : sizeof(raw);
    std::memcpy(&raw, pData, cb);
    if (cb >= offsetof(ModelPictureGeometry, areas) && raw.lWidth > 0 && raw.lHeight > 0 &&
        raw.lWidth <= kMaxPictureSide && raw.lHeight <= kMaxPictureSide) {
        pGeometry->bHasSize = TRUE;
        pGeometry->cx = raw.lWidth;
        pGeometry->cy = raw.lHeight;
    }
    for (int i = 0; i < MODEL_AREA_COUNT; ++i) {
        if (cb < offsetof(ModelPictureGeometry, areas) + (i + 1) * sizeof(ModelArea))
            break;
        const ModelArea& a = raw.areas[i];
        const ModelPoint* apt[4] = {&a.topLeft, &a.topRight, &a.bottomLeft, &a.bottomRight};
        BOOL bSound = TRUE;
        for (int k = 0; k < 4; ++k) {
            pGeometry->alCorners[i][2 * k] = apt[k]->lX;
            pGeometry->alCorners[i][2 * k + 1] = apt[k]->lY;
            if (apt[k]->lX < -kMaxCoordinate || apt[k]->lX > kMaxCoordinate || apt[k]->lY < -kMaxCoordinate ||
                apt[k]->lY > kMaxCoordinate)
                bSound = FALSE;
        }
        pGeometry->abArea[i] = bSound;
    }
}

BOOL PointInPictureArea(const PictureGeometry* pGeometry, int iArea, POINT pt)
{
    if (iArea < 0 || iArea >= MODEL_AREA_COUNT || !pGeometry->abArea[iArea])
        return FALSE;
    const LONG* c = pGeometry->alCorners[iArea];
    BOOL bAllZero = TRUE;
    for (int k = 0; k < 8; ++k)
        bAllZero = bAllZero && c[k] == 0;
    if (bAllZero)
        return FALSE;
    const LONG* pTL = c;
    const LONG* pTR = c + 2;
    const LONG* pBL = c + 4;
    const LONG* pBR = c + 6;
    return Side(pTL, pTR, pt) > 0      // below the top edge
           && Side(pBL, pBR, pt) < 0   // above the bottom edge
           && Side(pTL, pBL, pt) < 0   // right of the left edge
           && Side(pTR, pBR, pt) > 0;  // left of the right edge
}

int PrinterPictureBin(const PictureGeometry* pGeometry, BYTE bModelCode, WORD wOptions, POINT pt, BOOL bHover)
{
    auto In = [&](int iArea) { return PointInPictureArea(pGeometry, iArea, pt); };
    BOOL bOwnRow = bModelCode == 1 || bModelCode == 2;

    int iGeneral = 0;
    if (In(MODEL_AREA_MULTIPURPOSE))
        iGeneral = HasMultipurposeTray(bModelCode) ? BIN_MPTRAY : DMBIN_MANUAL;
    else if (In(MODEL_AREA_TRAY1))
        iGeneral = DMBIN_UPPER;
    else if (In(MODEL_AREA_LOWER_TRAY) && (wOptions & 0x0001))
        iGeneral = DMBIN_LOWER;
    if (!bOwnRow)
        return iGeneral;

    int iRow = 0;
    if (bModelCode == 1) {
        if (In(5))
            iRow = BIN_MPTRAY;
        else if (In(0))
            iRow = DMBIN_UPPER;
        else if (In(1) && (wOptions & 0x0001))
            iRow = DMBIN_LOWER;
        else if (In(2) && (wOptions & 0x0002))
            iRow = BIN_TRAY3;
        else if (In(3) && (wOptions & 0x0004))
            iRow = BIN_TRAY4;
    } else {
        if (In(0))
            iRow = DMBIN_UPPER;
        else if (In(1))
            iRow = DMBIN_LOWER;
        else if ((In(2) && (wOptions & 0x0005)) || (In(4) && (wOptions & 0x0002)))
            iRow = BIN_TRAY3;
        else if (In(3) && (wOptions & 0x0002))
            iRow = BIN_TRAY4;
        else if (In(5) && (wOptions & 0x0008))
            iRow = BIN_MPTRAY;
    }
    // The hand shows only over the model's own areas; a click elsewhere
    // still takes what the general rows give.
    if (bHover)
        return iRow;
    return iRow ? iRow : iGeneral;
}

RECT LayoutLiveArea(const JobSettings* pJS)
{
    static const RECT s_rcPortrait = {13, 3, 66, 75};
    static const RECT s_rcLandscape = {3, 13, 75, 66};
    return IsEffectivelyLandscape(pJS) ? s_rcLandscape : s_rcPortrait;
}

BOOL LoadPageString(const PrinterContext* pContext, UINT uId, wchar_t* pszOut, int cchOut)
{
    if (cchOut <= 0)
        return FALSE;
    pszOut[0] = 0;
    if (uId == 0)
        return FALSE;
    int cch = LoadStringW(pContext->hResModule, uId, pszOut, cchOut);
    if (cch <= 0) {
        pszOut[0] = 0;
        return FALSE;
    }
    return TRUE;
}

BOOL PaperLongName(const PrinterContext* pContext, int iPaperCode, wchar_t* pszOut, int cchOut)
{
    const PrivateJobSettings* pPriv = &pContext->jobSettings.priv;
    if (iPaperCode == DMPAPER_USER && pPriv->szCustomName[0] && cchOut > 0) {
        size_t cchName = 0;
        while (cchName < 16 && pPriv->szCustomName[cchName])
            ++cchName;
        if (cchName >= size_t(cchOut))
            cchName = size_t(cchOut) - 1;
        std::memcpy(pszOut, pPriv->szCustomName, cchName * sizeof(wchar_t));
        pszOut[cchName] = 0;
        return TRUE;
    }
    UINT uId = PaperCodeStringId(iPaperCode);
    if (uId && LoadPageString(pContext, uId, pszOut, cchOut))
        return TRUE;
    return LoadPageString(pContext, IDS_UNDEFINED, pszOut, cchOut);
}

void CustomNameText(const char16_t* pszName, wchar_t (&szText)[17])
{
    int cch = 0;
    while (cch < 16 && pszName[cch]) {
        szText[cch] = wchar_t(pszName[cch]);
        ++cch;
    }
    szText[cch] = 0;
}

BOOL PaperEntryText(const PrinterContext* pContext, const DisplayEntry* pEntry, wchar_t* pszOut, int cchOut)
{
    if (!LoadPageString(pContext, pEntry->wStringId, pszOut, cchOut))
        return FALSE;
    NewlinesToSpaces(reinterpret_cast<char16_t*>(pszOut));
    const char16_t* pszName = pContext->jobSettings.priv.szCustomName;
    if (pEntry->wStringId == IDS_PS_USER && pszName[0]) {
        wchar_t szUser[64];
        wchar_t szName[17];
        CustomNameText(pszName, szName);
        std::wcsncpy(szUser, pszOut, 63);
        szUser[63] = 0;
        _snwprintf(pszOut, size_t(cchOut), L"%s (%s)", szName, szUser);
        pszOut[cchOut - 1] = 0;
    }
    return TRUE;
}


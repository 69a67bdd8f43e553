// The font list of the watermark dialog: the screen's font families, each
// once, and the entry of the record's face (or of the face the screen gives
// for it when the list does not name it).
#include "dialogs/watermark_fonts.h"

#include "core/util.h"

#include <cstring>

namespace {

const int kFaceChars = 80;  // face name a created font reports

int CALLBACK AddFontFamily(const LOGFONTW* pFont, const TEXTMETRICW*, DWORD, LPARAM lParam)
{
    HWND hList = reinterpret_cast<HWND>(lParam);
    // A family is enumerated once per character set; the list holds it once.
    if (pFont->lfFaceName[0] &&
        SendMessageW(hList, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(pFont->lfFaceName)) == CB_ERR)
        SendMessageW(hList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(pFont->lfFaceName));
    return 1;
}

}  // namespace

void FillWatermarkFonts(HWND hDlg, int idList)
{
    HWND hList = GetDlgItem(hDlg, idList);
    SendMessageW(hList, CB_RESETCONTENT, 0, 0);
    HDC hdc = GetDC(hDlg);
    if (!hdc)
        return;
    LOGFONTW lf = {};
    lf.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesExW(hdc, &lf, AddFontFamily, reinterpret_cast<LPARAM>(hList), 0);
    ReleaseDC(hDlg, hdc);
}

namespace {

int FindFace(HWND hDlg, int idList, const wchar_t* pszFace)
{
    LRESULT i = SendDlgItemMessageW(hDlg, idList, CB_FINDSTRINGEXACT, WPARAM(-1),
                                    reinterpret_cast<LPARAM>(pszFace));
    return i == CB_ERR ? -1 : int(i);
}

// The face the screen gives for the record's font (the closest match).
void ObtainedFace(HWND hDlg, const LogFontRec& font, wchar_t* pszFace)
{
    pszFace[0] = 0;
    LOGFONTW lf;
    memcpy(&lf, &font, sizeof(lf));
    HDC hdc = GetDC(hDlg);
    if (!hdc)
        return;
    HFONT hFont = CreateFontIndirectW(&lf);
    if (hFont) {
        HGDIOBJ hOld = SelectObject(hdc, hFont);
        GetTextFaceW(hdc, kFaceChars, pszFace);
        SelectObject(hdc, hOld);
        DeleteObject(hFont);
    }
    ReleaseDC(hDlg, hdc);
}

}  // namespace

void SelectWatermarkFace(HWND hDlg, int idList, LogFontRec* pFont)
{
    LogFontRec& font = *pFont;
    wchar_t szFace[kFaceChars + 1] = L"";
    CopyWideBounded(U16(szFace), font.lfFaceName, LF_FACESIZE);
    int i = 0;
    if (szFace[0]) {
        i = FindFace(hDlg, idList, szFace);
        if (i < 0) {
            ObtainedFace(hDlg, font, szFace);
            if (szFace[0]) {
                CopyWideBounded(font.lfFaceName, U16(szFace), LF_FACESIZE);
                i = FindFace(hDlg, idList, szFace);
            }
        }
        if (i < 0)
            i = 0;
    }
    SendDlgItemMessageW(hDlg, idList, CB_SETCURSEL, i, 0);
}

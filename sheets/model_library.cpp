// The per-model library: small data resources of the printer model (the
// printer picture's geometry, the device function list, support keys),
// loaded from the folder of the description file while a sheet is open.
#include "sheets/sheet_host.h"

#include "core/build_config.h"
#include "core/module.h"
#include "res/resource.h"

#include <cstdio>
#include <cwchar>

// Formats the build's pattern with the model code into a narrow buffer, widens it, then puts the
// description file's folder in front, up to and including its last backslash. For "C:\Drv\m.bpd"
// the folder is "C:\Drv\", 7 characters, so a 12-character name needs cchOut of at least 20 to
// leave room for the terminator.
BOOL ModelLibraryPath(const wchar_t* pszDescriptionFile, BYTE bModelCode, wchar_t* pszOut, int cchOut)
{
    char szName[MAX_PATH];
    int cch = std::snprintf(szName, sizeof(szName), g_build.szModelLibraryPattern, bModelCode);
    // snprintf counts characters without the terminator, so a count of sizeof(szName) or more
    // means the name was cut short.
    if (cch <= 0 || cch >= static_cast<int>(sizeof(szName)) || !pszDescriptionFile)
        return FALSE;
    wchar_t szWide[MAX_PATH];
    // Each byte becomes one UTF-16 unit of the same value, terminator included; no code page
    // applies.
    for (int i = 0; i <= cch; ++i)
        szWide[i] = static_cast<unsigned char>(szName[i]);
    // The description path as the sheet knows it: at most MAX_PATH characters.
    wchar_t szDescription[MAX_PATH];
    lstrcpynW(szDescription, pszDescriptionFile, MAX_PATH);
    const wchar_t* pszSlash = wcsrchr(szDescription, L'\\');
    if (!pszSlash || pszSlash == szDescription)
        return FALSE;
    int cchFolder = static_cast<int>(pszSlash - szDescription) + 1;
    if (cchOut <= 0 || cchFolder + cch >= cchOut)
        return FALSE;
    for (int i = 0; i < cchFolder; ++i)
        pszOut[i] = szDescription[i];
    for (int i = 0; i <= cch; ++i)
        pszOut[cchFolder + i] = szWide[i];
    return TRUE;
}

void LoadModelLibrary(PrinterContext* pContext)
{
    SheetState* pSheet = &pContext->sheet;
    pSheet->hModelModule = nullptr;
    const PrinterDescription* pDesc = pContext->pDescription;
    const char16_t* pszFile = pDesc ? BpdWStr(pDesc, pDesc->pFileName) : nullptr;
    wchar_t szPath[MAX_PATH];
    if (pszFile && ModelLibraryPath(PlatW(pszFile), pContext->jobSettings.priv.bModelCode, szPath, MAX_PATH))
        pSheet->hModelModule = LoadLibraryExW(szPath, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!pSheet->hModelModule)
        pSheet->hModelModule = g_hModule;

    // Cleared first so that a missing resource leaves null and 0, which ModelGeometry reads as no
    // geometry.
    pSheet->pModelData = nullptr;
    pSheet->cbModelData = 0;
    HRSRC hInfo = FindResourceW(pSheet->hModelModule, MAKEINTRESOURCEW(IDR_MODEL_PICTURE_GEOMETRY), RT_RCDATA);
    HGLOBAL hData = hInfo ? LoadResource(pSheet->hModelModule, hInfo) : nullptr;
    const void* pData = hData ? LockResource(hData) : nullptr;
    if (pData) {
        pSheet->pModelData = pData;
        pSheet->cbModelData = SizeofResource(pSheet->hModelModule, hInfo);
    }
}

void ReleaseModelLibrary(PrinterContext* pContext)
{
    SheetState* pSheet = &pContext->sheet;
    if (pSheet->hModelModule && pSheet->hModelModule != g_hModule)
        FreeLibrary(pSheet->hModelModule);
    pSheet->hModelModule = nullptr;
    pSheet->pModelData = nullptr;
    pSheet->cbModelData = 0;
}

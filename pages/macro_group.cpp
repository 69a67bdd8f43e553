// The Macro group of the Device Options panel: what the job does with a
// macro (its number, name and use), the Setting button that opens the
// macro dialog, and the macro list's bookkeeping at Apply.
#include "pages/device_option_groups.h"

#include "dialogs/macro_dialog.h"
#include "entry/macro_register.h"
#include "pages/advanced_panels.h"
#include "pages/basic_page.h"
#include "pages/page_controls.h"
#include "res/dialog_ids.h"
#include "res/resource.h"

#include <cstring>
#include <cwchar>

namespace {

const wchar_t kNoMacro[] = L"---";

}  // namespace

void ShowMacroTexts(HWND hPage, PrinterContext* pContext)
{
    const PrivateJobSettings* pPriv = &pContext->jobSettings.priv;
    BYTE bFlags = pPriv->bMacroFlags;
    BOOL bUsed = (bFlags & (MACROF_SAVE | MACROF_INSERT)) != 0;
    wchar_t szText[128];
    LoadPageString(pContext, IDS_MACRO_ID_LABEL, szText, 128);
    SetDlgItemTextW(hPage, IDC_MACROG_ID_LABEL, szText);
    LoadPageString(pContext, IDS_MACRO_NAME_LABEL, szText, 128);
    SetDlgItemTextW(hPage, IDC_MACROG_NAME_LABEL, szText);
    if (bUsed) {
        _snwprintf(szText, 128, L"%lu", static_cast<unsigned long>(pPriv->lMacroId));
        szText[127] = 0;
        SetDlgItemTextW(hPage, IDC_MACROG_ID, szText);
        size_t cch = 0;
        for (; cch < 40 && pPriv->szMacroName[cch]; ++cch)
            szText[cch] = wchar_t(pPriv->szMacroName[cch]);
        szText[cch] = 0;
        if (!cch)
            LoadPageString(pContext, IDS_UNDEFINED, szText, 128);
        SetDlgItemTextW(hPage, IDC_MACROG_NAME, szText);
    } else {
        SetDlgItemTextW(hPage, IDC_MACROG_ID, kNoMacro);
        SetDlgItemTextW(hPage, IDC_MACROG_NAME, kNoMacro);
    }
    wchar_t aszLines[3][128] = {L"", L"", L""};
    if (bFlags & MACROF_SAVE) {
        LoadPageString(pContext, IDS_MACRO_SAVE, aszLines[0], 128);
    } else if (bFlags & MACROF_INSERT) {
        LoadPageString(pContext, IDS_MACRO_INSERT, aszLines[0], 128);
        if (bFlags & MACROF_ONE_PAGE) {
            wchar_t szPage[64];
            LoadPageString(pContext, IDS_MACRO_PAGE, szPage, 64);
            _snwprintf(aszLines[1], 128, L"%s\t%u", szPage, unsigned(pPriv->bMacroOption));
            aszLines[1][127] = 0;
        } else {
            LoadPageString(pContext, IDS_MACRO_ALL_PAGES, aszLines[1], 128);
        }
        LoadPageString(pContext, (bFlags & MACROF_TOP_OF_PAGE) ? IDS_MACRO_ADD_TOP : IDS_MACRO_ADD_END, aszLines[2],
                       128);
    }
    for (int i = 0; i < 3; ++i)
        SetDlgItemTextW(hPage, IDC_MACROG_LINE1 + i, aszLines[i]);
}

// Runs the macro dialog on the four macro fields; Cancel puts them back.
void OnMacroSetting(HWND hPage, PrinterContext* pContext)
{
    PrivateJobSettings* pPriv = &pContext->jobSettings.priv;
    BYTE bFlags = pPriv->bMacroFlags, bOption = pPriv->bMacroOption;
    DWORD lId = pPriv->lMacroId;
    char16_t szName[40];
    std::memcpy(szName, pPriv->szMacroName, sizeof(szName));
    if (RunMacroDialog(hPage, pContext) == IDOK) {
        if (bFlags != pPriv->bMacroFlags || bOption != pPriv->bMacroOption || lId != pPriv->lMacroId ||
            std::memcmp(szName, pPriv->szMacroName, sizeof(szName)))
            Changed(hPage);
    } else {
        pPriv->bMacroFlags = bFlags;
        pPriv->bMacroOption = bOption;
        pPriv->lMacroId = lId;
        std::memcpy(pPriv->szMacroName, szName, sizeof(szName));
    }
    ShowMacroTexts(hPage, pContext);
    SetFocus(Item(hPage, IDC_MACROG_SETTING));
}

// A job saved as a macro is entered in the macro list the remote setup tool
// shares, as printing it would, so that the macro dialog offers its number
// from now on.
void SaveMacroAtApply(PrinterContext* pContext)
{
    RegisterMacro(&pContext->jobSettings.priv);
}

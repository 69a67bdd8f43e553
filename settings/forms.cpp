// The description's page sizes as printer forms. "Forms?" marks a printer
// whose forms were added, so the step runs once per printer.
#include "settings/device_settings.h"

#include "core/platform.h"
#include "core/spooler.h"
#include "core/spooler_query.h"
#include "core/util.h"
#include "ppd/lookups.h"

#include <cstring>
#include <cwchar>

namespace {

// Form names hold at most 31 characters.
const int kFormNameChars = 32;

const DWORD kFormsAdded = 2;

// The form name of a PageSize option: its translation, or its keyword when
// the translation is missing or empty.
void FormNameOf(const PrinterDescription* pDesc, const UiOption* pOption, char16_t* pszName)
{
    const char* pszSource = BpdStr(pDesc, pOption->pTranslation);
    if (!pszSource || !*pszSource)
        pszSource = BpdStr(pDesc, pOption->pKeyword);
    AnsiToWide(pszName, pszSource ? pszSource : "", kFormNameChars);
}

// The page size of an option; FALSE when the description gives none (no
// "PaperDimension") or a record too small to hold one.
BOOL PageSizeOf(const UiFeature* pFeature, const UiOption* pOption, FixedPoint* pfxWidth,
                FixedPoint* pfxHeight)
{
    if (pFeature->cbOption < sizeof(PageSizeOption))
        return FALSE;
    const PageSizeOption* pPage = reinterpret_cast<const PageSizeOption*>(pOption);
    // Only a real size becomes a form; a damaged negative one would become a
    // form kilometres wide once read as unsigned.
    if (pPage->fxWidth <= 0 || pPage->fxHeight <= 0)
        return FALSE;
    *pfxWidth = pPage->fxWidth;
    *pfxHeight = pPage->fxHeight;
    return TRUE;
}

}  // namespace

void AddDescriptionForms(HANDLE hPrinter, const PrinterDescription* pDesc)
{
    DWORD dwForms = 0;
    if (ReadDwordValue(hPrinter, PD_FORMS, &dwForms) && dwForms != 0)
        return;
    const UiFeature* pPageSize = pDesc ? PredefinedFeature(pDesc, PREDEF_PAGESIZE) : nullptr;
    if (!pPageSize)
        return;
    for (const UiOption* pOption = FeatureOptions(pDesc, pPageSize); pOption;
         pOption = BpdOption(pDesc, pOption->pNext)) {
        FixedPoint fxWidth, fxHeight;
        if (!PageSizeOf(pPageSize, pOption, &fxWidth, &fxHeight))
            continue;
        char16_t szName[kFormNameChars];
        FormNameOf(pDesc, pOption, szName);
        FORM_INFO_1W form;
        std::memset(&form, 0, sizeof(form));
        form.Flags = FORM_PRINTER;
        form.pName = PlatW(szName);
        form.Size.cx = static_cast<LONG>(FixedPointsToMicrons(static_cast<DWORD>(fxWidth)));
        form.Size.cy = static_cast<LONG>(FixedPointsToMicrons(static_cast<DWORD>(fxHeight)));
        form.ImageableArea.left = 0;
        form.ImageableArea.top = 0;
        form.ImageableArea.right = form.Size.cx;
        form.ImageableArea.bottom = form.Size.cy;
        // An existing form of the same name fails; that is fine.
        g_spooler.pfnAddForm(hPrinter, 1, reinterpret_cast<BYTE*>(&form));
    }
    WriteDwordValue(hPrinter, PD_FORMS, kFormsAdded);
}

void RefreshDescriptionForms(HANDLE hPrinter, const PrinterDescription* pDesc)
{
    DWORD dwForms = 0;
    if (!ReadDwordValue(hPrinter, PD_FORMS, &dwForms))
        dwForms = 0;
    const UiFeature* pPageSize = pDesc ? PredefinedFeature(pDesc, PREDEF_PAGESIZE) : nullptr;
    if (!pPageSize)
        return;
    DWORD cForms = 0;
    FORM_INFO_1W* pForms = static_cast<FORM_INFO_1W*>(EnumFormsAlloc(hPrinter, &cForms));
    if (!pForms)
        return;

    BOOL bAnyUserForm = FALSE;
    for (DWORD i = 0; i < cForms; ++i) {
        if (pForms[i].Flags == FORM_USER)
            bAnyUserForm = TRUE;
    }
    if (dwForms != 0 && bAnyUserForm) {
        // An earlier driver stored the sizes as user forms; remove those so
        // they come back as printer forms. Sizes this driver never adds
        // (no page size) leave the user's forms of that name alone.
        for (const UiOption* pOption = FeatureOptions(pDesc, pPageSize); pOption;
             pOption = BpdOption(pDesc, pOption->pNext)) {
            FixedPoint fxWidth, fxHeight;
            if (!PageSizeOf(pPageSize, pOption, &fxWidth, &fxHeight))
                continue;
            char16_t szName[kFormNameChars];
            FormNameOf(pDesc, pOption, szName);
            for (DWORD i = 0; i < cForms; ++i) {
                if (pForms[i].Flags != FORM_USER || !pForms[i].pName)
                    continue;
                if (std::wcscmp(pForms[i].pName, PlatW(szName)) != 0)
                    continue;
                if (g_spooler.pfnDeleteForm(hPrinter, pForms[i].pName))
                    dwForms = 0;
            }
        }
    }
    PlatGlobalFree(pForms);

    if (dwForms == 0) {
        WriteDwordValue(hPrinter, PD_FORMS, 0);
        AddDescriptionForms(hPrinter, pDesc);
    }
}

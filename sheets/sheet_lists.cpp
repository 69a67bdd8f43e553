// The option lists the pages show, prepared once when the sheet opens.
#include "sheets/sheet_host.h"

#include "core/spooler_query.h"
#include "settings/device_settings.h"
#include "settings/option_lists.h"

namespace {

// Zero items allocate nothing and give null. Otherwise it returns a zeroed block of cItems times
// cbItem bytes, computed in size_t. For T = wchar_t[N] each item is one whole name row.
template <typename T>
T* HeapArray(PrinterContext* pContext, DWORD cItems, size_t cbItem = sizeof(T))
{
    if (cItems == 0)
        return nullptr;
    return static_cast<T*>(HeapAlloc(pContext->hHeap, HEAP_ZERO_MEMORY, size_t(cItems) * cbItem));
}

// One list of option values; FALSE without memory.
BOOL BuildValueList(PrinterContext* pContext, WORD wPredefined, LONG* pcValues, LONG** ppValues)
{
    const PrinterDescription* pDesc = pContext->pDescription;
    // A null output only counts; the second call fills an array sized from that count.
    DWORD cValues = ListOptionValues(pDesc, wPredefined, nullptr);
    LONG* pValues = HeapArray<LONG>(pContext, cValues);
    // No values counts as success, with a count of 0 and a null array.
    if (cValues && !pValues)
        return FALSE;
    ListOptionValues(pDesc, wPredefined, pValues);
    *pcValues = static_cast<LONG>(cValues);
    *ppValues = pValues;
    return TRUE;
}

}  // namespace

BOOL BuildOptionLists(PrinterContext* pContext)
{
    const PrinterDescription* pDesc = pContext->pDescription;
    SheetOptionLists* pLists = &pContext->sheet.lists;

    // The papers are only offered where the spooler knows forms.
    DWORD cForms = 0;
    // The forms themselves are not used: the block is freed at once, and only its count decides
    // whether papers are offered.
    FORM_INFO_1W* pForms = EnumFormsAlloc(pContext->hPrinter, &cForms);
    if (!pForms)
        return FALSE;
    GlobalFree(pForms);
    DWORD cPapers = ListPaperCodes(pDesc, nullptr);
    if (cForms == 0 || cPapers == 0)
        return FALSE;
    pLists->pPaperNames = HeapArray<wchar_t[PAPER_NAME_CHARS]>(pContext, cPapers);
    pLists->pPaperCodes = HeapArray<WORD>(pContext, cPapers);
    if (!pLists->pPaperNames || !pLists->pPaperCodes)
        return FALSE;
    ListPaperNames(pDesc, U16(pLists->pPaperNames[0]));
    ListPaperCodes(pDesc, pLists->pPaperCodes);
    pLists->lPaperCount = static_cast<LONG>(cPapers);

    // The installed options the printer data records win over the record's.
    PrivateJobSettings* pPriv = &pContext->jobSettings.priv;
    DWORD dwAcc = 0;
    // Read before the bins are listed, since the bin list depends on the installed options and the
    // model code.
    if (ReadDwordValue(pContext->hPrinter, PD_ACC, &dwAcc))
        pPriv->wInstalledOptions = LOWORD(dwAcc);
    DWORD cBins = ListBins(pDesc, pPriv->wInstalledOptions, pPriv->bModelCode, nullptr, nullptr);
    pLists->pBinNames = HeapArray<wchar_t[BIN_NAME_CHARS]>(pContext, cBins);
    // Zero bins is allowed and leaves the array null; the second listing only runs when there is a
    // place to write.
    if (cBins && !pLists->pBinNames)
        return FALSE;
    if (cBins)
        ListBins(pDesc, pPriv->wInstalledOptions, pPriv->bModelCode, nullptr, U16(pLists->pBinNames[0]));
    pLists->lBinCount = static_cast<LONG>(cBins);

    DWORD cResolutions = ListResolutions(pDesc, nullptr);
    // Two LONGs per resolution hold the x, y pairs; no resolution at all gives a null array and so
    // FALSE.
    pLists->pResolutions = HeapArray<LONG>(pContext, cResolutions * 2);
    if (!pLists->pResolutions)
        return FALSE;
    ListResolutions(pDesc, pLists->pResolutions);
    pLists->lResolutionCount = static_cast<LONG>(cResolutions);

    // The && chain stops at the first list that fails, so the lists after it are not built, while
    // those already built stay on the heap.
    return BuildValueList(pContext, PREDEF_MULTIPLEPAGE, &pLists->lMultiplePageCount, &pLists->pMultiplePageValues) &&
           BuildValueList(pContext, PREDEF_TONERSAVEMODE, &pLists->lTonerSaveCount, &pLists->pTonerSaveValues) &&
           BuildValueList(pContext, PREDEF_MEDIATYPE, &pLists->lMediaCount, &pLists->pMediaValues) &&
           BuildValueList(pContext, PREDEF_PAGEPROTECT, &pLists->lPageProtectCount, &pLists->pPageProtectValues) &&
           BuildValueList(pContext, PREDEF_HRC, &pLists->lHrcCount, &pLists->pHrcValues) &&
           BuildValueList(pContext, PREDEF_GRAPHICSMODE, &pLists->lGraphicsModeCount,
                          &pLists->pGraphicsModeValues);
}

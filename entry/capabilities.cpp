// DrvDeviceCapabilities: answers from the description, the spooler's forms,
// the "ACC" value and a job settings record built for the one question.
#include "core/build_config.h"
#include "core/platform.h"
#include "core/printer_context.h"
#include "core/spooler_query.h"
#include "core/util.h"
#include "entry/spooler_entry.h"
#include "ppd/lookups.h"
#include "settings/device_settings.h"
#include "settings/job_description.h"
#include "settings/model_table.h"

#include <cstring>

namespace {

const DWORD kFailed = 0xFFFFFFFFu;  // GDI_ERROR
const int kPaperNameChars = 64;
const int kBinNameChars = 24;

// Extents in tenths of a millimetre: width low, length high.
const DWORD kMinExtent = (1160u << 16) | 699u;
const WORD kMaxExtentWidth = 2159;

struct CapsQuery {
    const PrinterDescription* pDesc;
    const JobSettings* pJob;
    HANDLE hPrinter;
    void* pOutput;
};

DWORD TenthsOfMillimetre(FixedPoint fx)
{
    return FixedPointsToMicrons(static_cast<DWORD>(fx)) / 100;
}

BOOL OptionValue(const PrinterDescription* pDesc, const UiOption* pOption, long* pValue)
{
    const char* pszValue = BpdStr(pDesc, pOption->pInvocation);
    return pszValue && ParseLeadingInt(pszValue, pValue);
}

void LoadNameSlot(UINT uId, wchar_t* pSlot, int cchSlot)
{
    std::memset(pSlot, 0, size_t(cchSlot) * sizeof(wchar_t));
    if (uId)
        PlatLoadString(uId, U16(pSlot), cchSlot);
}

DWORD AnswerPaperList(const CapsQuery& q, WORD wCapability)
{
    DWORD cForms = 0;
    FORM_INFO_1W* pForms = EnumFormsAlloc(q.hPrinter, &cForms);
    if (!pForms)
        return kFailed;
    GlobalFree(pForms);
    if (cForms == 0)
        return kFailed;

    const PrinterDescription* pDesc = q.pDesc;
    const UiFeature* pPaper = PredefinedFeature(pDesc, PREDEF_PAPER);
    const UiFeature* pPageSize = PredefinedFeature(pDesc, PREDEF_PAGESIZE);
    const UiFeature* pListed = pPaper ? pPaper : pPageSize;
    DWORD cEntries = OptionCount(pDesc, pListed);
    if (!q.pOutput || cEntries == 0)
        return cEntries;

    const UiOption* pOption = FeatureOptions(pDesc, pListed);
    const UiOption* pSize = FeatureOptions(pDesc, pPageSize);
    for (DWORD i = 0; i < cEntries && pOption; ++i) {
        const char* pszKeyword = BpdStr(pDesc, pOption->pKeyword);
        long lValue = 0;
        BOOL bHasValue = OptionValue(pDesc, pOption, &lValue);
        switch (wCapability) {
        case DC_PAPERS: {
            WORD wCode = (pPaper && bHasValue) ? static_cast<WORD>(lValue) : PaperCodeOfKeyword(pszKeyword);
            static_cast<WORD*>(q.pOutput)[i] = wCode;
            break;
        }
        case DC_PAPERSIZE: {
            POINT* pPoint = static_cast<POINT*>(q.pOutput) + i;
            if (bHasValue && lValue == DMPAPER_USER) {
                pPoint->x = q.pJob->priv.wCustomWidth;
                pPoint->y = q.pJob->priv.wCustomLength;
            } else if (pSize) {
                const PageSizeOption* pPage = reinterpret_cast<const PageSizeOption*>(pSize);
                pPoint->x = static_cast<LONG>(TenthsOfMillimetre(pPage->fxWidth));
                pPoint->y = static_cast<LONG>(TenthsOfMillimetre(pPage->fxHeight));
            } else {
                pPoint->x = pPoint->y = 0;
            }
            break;
        }
        default:  // DC_PAPERNAMES, DC_MEDIAREADY
            LoadNameSlot(PageSizeDisplayStringId(pszKeyword), static_cast<wchar_t*>(q.pOutput) + i * kPaperNameChars,
                         kPaperNameChars);
            break;
        }
        pOption = BpdOption(pDesc, pOption->pNext);
        if (pSize)
            pSize = BpdOption(pDesc, pSize->pNext);
    }
    return cEntries;
}

DWORD AnswerBinList(const CapsQuery& q, WORD wCapability)
{
    WORD wInstalled = q.pJob->priv.wInstalledOptions;
    DWORD dwAcc = 0;
    if (ReadDwordValue(q.hPrinter, PD_ACC, &dwAcc))
        wInstalled = LOWORD(dwAcc);

    const PrinterDescription* pDesc = q.pDesc;
    BOOL bEverySlot = ModelHas(q.pJob->priv.bModelCode, MODELT_EVERY_SLOT);
    DWORD cListed = 0;
    DWORD iSlot = 0;
    for (const UiOption* pOption = FeatureOptions(pDesc, PredefinedFeature(pDesc, PREDEF_INPUTSLOT)); pOption;
         pOption = BpdOption(pDesc, pOption->pNext), ++iSlot) {
        // The third slot is the optional lower tray.
        if (iSlot == 2 && !(wInstalled & INSTALLED_LOWER_TRAY) && !bEverySlot)
            continue;
        const char* pszKeyword = BpdStr(pDesc, pOption->pKeyword);
        if (q.pOutput) {
            if (wCapability == DC_BINS)
                static_cast<WORD*>(q.pOutput)[cListed] = static_cast<WORD>(BinCodeOfSlot(pszKeyword));
            else
                LoadNameSlot(OptionDisplayStringId(pszKeyword),
                             static_cast<wchar_t*>(q.pOutput) + cListed * kBinNameChars, kBinNameChars);
        }
        ++cListed;
    }
    return cListed;
}

DWORD AnswerResolutions(const CapsQuery& q)
{
    const PrinterDescription* pDesc = q.pDesc;
    LONG* pOut = static_cast<LONG*>(q.pOutput);
    DWORD cPairs = 0;
    for (const UiOption* pOption = FeatureOptions(pDesc, PredefinedFeature(pDesc, PREDEF_RESOLUTION)); pOption;
         pOption = BpdOption(pDesc, pOption->pNext)) {
        long lDpi = 0;
        const char* pszKeyword = BpdStr(pDesc, pOption->pKeyword);
        if (!pszKeyword || !ParseLeadingInt(pszKeyword, &lDpi) || lDpi <= 0)
            continue;
        if (pOut) {
            pOut[cPairs * 2] = lDpi;
            pOut[cPairs * 2 + 1] = lDpi;
        }
        ++cPairs;
    }
    if (cPairs == 0) {
        if (pOut) {
            pOut[0] = DescDefaultResolution(pDesc);
            pOut[1] = DescDefaultResolution(pDesc);
        }
        cPairs = 1;
    }
    return cPairs;
}

DWORD AnswerPrintRate(const CapsQuery& q)
{
    const PrinterDescription* pDesc = q.pDesc;
    if (pDesc->wPrintRateA4 == 0 && pDesc->wPrintRateLetter == 0)
        return ModelFallbackPrintRate(q.pJob->priv.bModelCode);
    return UseA4ByLocale() ? pDesc->wPrintRateA4 : pDesc->wPrintRateLetter;
}

DWORD Answer(const CapsQuery& q, WORD wCapability, BOOL bOwnPrintProcessor)
{
    const JobSettingsPublic& dm = q.pJob->dm;
    const PrivateJobSettings& priv = q.pJob->priv;
    switch (wCapability) {
    case DC_FIELDS:
        return dm.dmFields;
    case DC_PAPERS:
    case DC_PAPERSIZE:
    case DC_PAPERNAMES:
    case DC_MEDIAREADY:
        return AnswerPaperList(q, wCapability);
    case DC_MINEXTENT:
        return kMinExtent;
    case DC_MAXEXTENT:
        return (DWORD(g_build.wMaxExtentLength) << 16) | kMaxExtentWidth;
    case DC_BINS:
    case DC_BINNAMES:
        return AnswerBinList(q, wCapability);
    case DC_DUPLEX:
        return (DescHasDuplex(q.pDesc) || (priv.wPrinterCaps & CAPS_DUPLEX)) ? 1 : 0;
    case DC_SIZE:
        return dm.dmSize;
    case DC_EXTRA:
        return dm.dmDriverExtra;
    case DC_VERSION:
        return dm.dmSpecVersion;
    case DC_DRIVER:
        return dm.dmDriverVersion;
    case DC_ENUMRESOLUTIONS:
        return AnswerResolutions(q);
    case DC_FILEDEPENDENCIES:
        if (q.pOutput)
            *static_cast<wchar_t*>(q.pOutput) = 0;
        return 0;
    case DC_TRUETYPE:
        return (dm.dmFields & DM_TTOPTION) ? 6 : 0;
    case DC_ORIENTATION:
        return (priv.lPrivateFlags & PRIVF_LANDSCAPE_MINUS90) ? 90 : 270;
    case DC_COPIES:
        return CopiesCapability(priv.wPrinterCaps, bOwnPrintProcessor);
    case DC_BINADJUST:
        return 257;
    case DC_COLLATE:
        return (g_build.bDriverCopiesNeedProcessor && !bOwnPrintProcessor) ? 0 : 1;
    case DC_PRINTRATE:
    case DC_PRINTRATEPPM:
        return AnswerPrintRate(q);
    case DC_PRINTRATEUNIT:
        return PRINTRATEUNIT_PPM;
    case DC_STAPLE:
        return ModelHas(priv.bModelCode, MODELT_STAPLER) ? 1 : 0;
    case DC_COLORDEVICE:
        return (dm.dmFields & DM_COLOR) ? 1 : 0;
    default:
        return kFailed;
    }
}

}  // namespace

DWORD CopiesCapability(WORD wPrinterCaps, BOOL bOwnPrintProcessor)
{
    if ((wPrinterCaps & CAPS_COPIES_KNOWN) && (wPrinterCaps & CAPS_COPIES_99))
        return 99;
    // Without the printer's copy count and without the own print processor
    // nobody makes the copies, where the driver's copies need that processor.
    if (g_build.bDriverCopiesNeedProcessor && !(wPrinterCaps & CAPS_COPIES_KNOWN) && !bOwnPrintProcessor)
        return 0;
    return 999;
}

extern "C" DWORD WINAPI DrvDeviceCapabilities(HANDLE hPrinter, PWSTR pDeviceName, WORD wCapability, void* pOutput,
                                              DEVMODEW* pDevMode)
{
    // The answers depend on the print processor only where the driver's copies
    // need it; elsewhere the printer information is not asked for.
    DWORD dwFlags = JOBREQ_MERGE;
    if (g_build.bDriverCopiesNeedProcessor)
        dwFlags |= JOBREQ_FACTS;
    JobRequest req;
    DWORD dwAnswer = kFailed;
    if (OpenJobRequest(&req, hPrinter, pDeviceName ? pDeviceName : L"", pDevMode, dwFlags) && req.iMerged) {
        CapsQuery q = {req.pDescription, req.pJob, hPrinter, pOutput};
        dwAnswer = Answer(q, wCapability, req.facts.bOwnPrintProcessor);
    }
    CloseJobRequest(&req);
    return dwAnswer;
}

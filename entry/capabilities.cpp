// DrvDeviceCapabilities: answers from the description, the spooler's forms,
// the "ACC" value and a job settings record built for the one question.
#include "core/build_config.h"
#include "core/platform.h"
#include "core/printer_context.h"
#include "core/spooler.h"
#include "core/spooler_query.h"
#include "core/util.h"
#include "entry/spooler_entry.h"
#include "ppd/lookups.h"
#include "settings/device_settings.h"
#include "settings/job_description.h"
#include "settings/model_table.h"
#include "settings/option_lists.h"

#include <cstring>

namespace {

// The answer for an unknown capability, for a printer that cannot be opened by name or a request
// that yields no merged record, and for a spooler with no forms.
const DWORD kFailed = 0xFFFFFFFFu;  // GDI_ERROR

// Extents in tenths of a millimetre: width low, length high.
const DWORD kMinExtent = (1160u << 16) | 699u;
// The largest width is 2159 tenths of a millimetre (215.9 mm); the largest length comes from the
// build configuration and goes in the high word (DC_MAXEXTENT).
const WORD kMaxExtentWidth = 2159;

// One capability question: the description and job settings from the request, the printer handle,
// and the caller's buffer, which may be null when only a count is asked for.
struct CapsQuery {
    const PrinterDescription* pDesc;
    const JobSettings* pJob;
    HANDLE hPrinter;
    void* pOutput;
};

DWORD AnswerPaperList(const CapsQuery& q, WORD wCapability)
{
    DWORD cForms = 0;
    // The forms are enumerated only to learn that the spooler has at least one; the list is freed
    // at once and the answers come from the description.
    FORM_INFO_1W* pForms = EnumFormsAlloc(q.hPrinter, &cForms);
    if (!pForms)
        return kFailed;
    GlobalFree(pForms);
    if (cForms == 0)
        return kFailed;
    switch (wCapability) {
    case DC_PAPERS:
        return ListPaperCodes(q.pDesc, static_cast<WORD*>(q.pOutput));
    case DC_PAPERSIZE:
        return ListPaperSizes(q.pDesc, &q.pJob->priv, static_cast<LONG*>(q.pOutput));
    // DC_MEDIAREADY gets the same list of paper names as DC_PAPERNAMES.
    default:  // DC_PAPERNAMES, DC_MEDIAREADY
        return ListPaperNames(q.pDesc, U16(static_cast<wchar_t*>(q.pOutput)));
    }
}

DWORD AnswerBinList(const CapsQuery& q, WORD wCapability)
{
    // Installed options come from the job settings unless the printer's "ACC" value can be read,
    // whose low word then takes their place.
    WORD wInstalled = q.pJob->priv.wInstalledOptions;
    DWORD dwAcc = 0;
    if (ReadDwordValue(q.hPrinter, PD_ACC, &dwAcc))
        wInstalled = LOWORD(dwAcc);
    // Exactly one output is passed to ListBins: the code array for DC_BINS, the name array for
    // DC_BINNAMES.
    BOOL bCodes = wCapability == DC_BINS;
    return ListBins(q.pDesc, wInstalled, q.pJob->priv.bModelCode, bCodes ? static_cast<WORD*>(q.pOutput) : nullptr,
                    bCodes ? nullptr : U16(static_cast<wchar_t*>(q.pOutput)));
}

DWORD AnswerPrintRate(const CapsQuery& q)
{
    const PrinterDescription* pDesc = q.pDesc;
    // Only when the description gives neither rate does the model's fallback answer; otherwise the
    // locale picks the A4 or the Letter rate.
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
        // Duplex is reported when either the description or the printer's capability flags carry
        // it.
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
        return ListResolutions(q.pDesc, static_cast<LONG*>(q.pOutput));
    case DC_FILEDEPENDENCIES:
        // No dependent files: an empty string is written when a buffer is given, and the count is
        // 0.
        if (q.pOutput)
            *static_cast<wchar_t*>(q.pOutput) = 0;
        return 0;
    case DC_TRUETYPE:
        return (dm.dmFields & DM_TTOPTION) ? 6 : 0;
    case DC_ORIENTATION:
        // 90 when the private flag is set, otherwise 270.
        return (priv.lPrivateFlags & PRIVF_LANDSCAPE_MINUS90) ? 90 : 270;
    case DC_COPIES:
        return CopiesCapability(priv.wPrinterCaps, bOwnPrintProcessor);
    case DC_BINADJUST:
        return 257;
    case DC_COLLATE:
        // Collation is reported as 0 only where the driver's copies need the own print processor
        // and it is not in use.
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

// The printer's copy count decides first: known and flagged 99 gives 99; known without that flag
// gives 999, as does anything not ruled out by the processor rule.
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
    // The printer's facts, including the print processor, are asked for only when the build needs
    // them for the copies and collate answers.
    if (g_build.bDriverCopiesNeedProcessor)
        dwFlags |= JOBREQ_FACTS;
    // Some spoolers ask with the printer's name and no handle: the printer
    // is then opened by that name for the call.
    HANDLE hOpened = nullptr;
    // A name is used only without a handle and when it is non-empty; the handle opened here is
    // closed after the request.
    if (!hPrinter && pDeviceName && pDeviceName[0]) {
        if (!g_spooler.pfnOpenPrinter(pDeviceName, &hOpened, nullptr))
            return kFailed;
        hPrinter = hOpened;
    }
    JobRequest req;
    DWORD dwAnswer = kFailed;
    // An answer is given only when the request opened and produced a merged record;
    // CloseJobRequest runs in every case.
    if (OpenJobRequest(&req, hPrinter, pDeviceName ? pDeviceName : L"", pDevMode, dwFlags) && req.iMerged) {
        CapsQuery q = {req.pDescription, req.pJob, hPrinter, pOutput};
        dwAnswer = Answer(q, wCapability, req.facts.bOwnPrintProcessor);
    }
    CloseJobRequest(&req);
    if (hOpened)
        g_spooler.pfnClosePrinter(hOpened);
    return dwAnswer;
}

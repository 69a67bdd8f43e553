// Steps of the context opening, the printer events and the device store that
// belong to features built above the ground floor (the watermark store, the
// quick-print exchange, the Accessories page's rules). The ground floor calls
// them through one constant table, g_steps, which each program links once,
// like its build record: the driver DLLs link product/context_steps.cpp,
// tests link drvsteps_none (core/steps_none.cpp) or a table of their own.
// Nothing sets a step at run time, and the ground floor never includes the
// headers of the features behind them.
//
// A step whose feature is not built yet is one of the named no-ops below,
// never a null pointer: every caller calls its step unconditionally.
#pragma once

#ifdef _WIN32
#include "core/types.h"

#include <winspool.h>

struct JobSettings;
struct PrinterDescription;
struct PrinterContext;

struct ContextSteps {
    // Opening: the quick-print and status-monitor values of the companion
    // exchange file, applied to the working record before it is derived.
    // The opening hands over what it has read already: the printer's level
    // 2, its description and the driver's data file (each may be null).
    void (*pfnApplyQuickPrintValues)(HANDLE hPrinter, JobSettings* pJob, const PRINTER_INFO_2W* pInfo,
                                     const PrinterDescription* pDesc, const wchar_t* pszDataFile);
    // Opening: the current watermark definition reloaded into the working
    // record; called only for a printer of the own print processor whose
    // record has the watermark switched on.
    void (*pfnRefreshWatermarkForJob)(PrinterContext* pContext);
    // Printer events: the watermark store forgets what it kept for a printer
    // of that name before it was set up again (the name without its server).
    void (*pfnClearStaleWatermark)(const wchar_t* pszPrinterName);
    // Device store: the job settings that follow from a newly set accessory
    // mask (tray presence and the rest the Accessories page derives), before
    // the factory defaults store the installed options.
    void (*pfnDeriveAccessorySettings)(JobSettings* pJob);
    // Document sheet confirmed: the quick-setup values of the finished
    // working record go to the exchange file and the monitor is told.
    void (*pfnRecordQuickSetup)(PrinterContext* pContext);
};

extern const ContextSteps g_steps;

// The named no-ops of steps not built yet: each leaves everything as it is.
void NoQuickPrintValues(HANDLE hPrinter, JobSettings* pJob, const PRINTER_INFO_2W* pInfo,
                        const PrinterDescription* pDesc, const wchar_t* pszDataFile);
void NoWatermarkRefresh(PrinterContext* pContext);
void NoStaleWatermarkClear(const wchar_t* pszPrinterName);
void NoAccessoryDerivation(JobSettings* pJob);
void NoQuickSetupRecord(PrinterContext* pContext);
#endif  // _WIN32

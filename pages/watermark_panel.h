// The Advanced page's Watermark panel (controls 282-311): whether and how a
// watermark is printed, the choice of definition, and the per-page
// assignment of definitions. Its function table is g_watermarkPanel
// (pages/advanced_panels.h).
#pragma once

#ifdef _WIN32
#include "core/printer_context.h"

// Starts the work state, reads the store into the panel's lists and shows
// the record's watermark switches.
void InitWatermarkPanel(HWND hPanel, PrinterContext* pContext);
// Enable states after a selection, a dialog or "Use Watermark" changed.
void UpdateWatermarkPanelControls(HWND hPanel, PrinterContext* pContext);
#endif  // _WIN32

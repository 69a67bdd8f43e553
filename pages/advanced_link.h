// What the Basic page asks of the Advanced page while both are open. Every
// call does nothing while the Advanced page was never shown
// (pContext->pages.advanced.hPage null); the calls act on the Advanced
// page's controls by their ids, and ask it to refresh a panel with
// ADVM_REFRESH_PANEL.
#pragma once

#ifdef _WIN32
#include "core/printer_context.h"

// Sent to the Advanced page: re-read the panel of kind wParam (PANEL_*) from
// the job settings and apply its rules. The Advanced page answers it for
// the panel it shows; the Basic page sends it only for that panel.
#define ADVM_REFRESH_PANEL (WM_APP + 0x120)

// The duplex type captions (263-268) follow the orientation of the printed
// sheet; their access keys stay neutralised while the Duplex panel is hidden.
void AdvancedRefreshDuplexCaptions(PrinterContext* pContext);

// Checks one of the scaling radios ("O&ff" 208, "Fit to Paper Size" 209,
// free scaling 210).
void AdvancedCheckScaling(PrinterContext* pContext, int idRadio);

// Selects sOutputPaper in the output paper list (212).
void AdvancedSelectOutputPaper(PrinterContext* pContext);

// Writes the output-paper (204) and document-size (205) labels of the Page
// Setting panel.
void AdvancedSetOutputPaperLabel(PrinterContext* pContext);
void AdvancedSetDocumentSizeLabel(PrinterContext* pContext);

// Asks the Advanced page to refresh the panel of that kind when it is the
// one shown.
void AdvancedRefreshPanel(PrinterContext* pContext, WORD wPanelKind);

// Posts a command of one of the Advanced page's controls, as the control
// itself would send it.
void AdvancedPostCommand(PrinterContext* pContext, int idControl, WORD wNotify);

// The job's paper, or the paper it is fitted to, became the user-defined
// size, which the duplex unit cannot take: duplex leaves the unit (manual
// duplex where the family print processor does it, off without it), and the
// Duplex panel's controls show it.
void LeaveDuplexUnitForUserSize(PrinterContext* pContext);

// The job's paper became the user-defined size: the duplex as above, and
// destination entry 0 (the standard output tray) selected with its
// selection-change command.
void AdvancedUserSizeChosen(PrinterContext* pContext);

// Asks the Advanced page to rebuild its output paper list when it next
// becomes active (the user-defined name may have changed).
void RequestOutputPaperRefresh(PrinterContext* pContext);
#endif  // _WIN32

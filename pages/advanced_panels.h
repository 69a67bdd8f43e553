// The panels of the Advanced page. The page (advanced_page.cpp) is a frame:
// it owns the icon buttons, the control ranges and switching; each panel
// brings a table of functions the frame calls for it. A panel that has
// nothing to do for an event uses the shared no-ops (NoPanelInit ...), never
// a null pointer.
//
// Every function gets the Advanced page's window (all panels' controls live
// in its one template) and the sheet's context.
#pragma once

#ifdef _WIN32
#include "core/printer_context.h"

struct AdvancedPanelFns {
    // Once when the page initialises, and again after the panel's Default:
    // fill the controls from the job settings and apply the rules.
    void (*pfnInit)(HWND hPage, PrinterContext* pContext);
    // The job settings changed elsewhere (the Basic page, a refresh
    // request): re-read what the panel shows from them and apply the rules.
    // Cheaper than pfnInit where it can be (stores are not re-read), but
    // lists whose entries follow the job settings are rebuilt.
    void (*pfnRefresh)(HWND hPage, PrinterContext* pContext);
    // Enable states of the panel's controls; the frame calls it whenever it
    // shows the panel.
    void (*pfnRules)(HWND hPage, PrinterContext* pContext);
    // WM_COMMAND of one of the page's controls: TRUE when it was the
    // panel's (the frame then stops looking).
    BOOL (*pfnCommand)(HWND hPage, PrinterContext* pContext, int idControl, UINT uNotify, HWND hControl);
    // The Default button while this panel is shown. The frame sends the
    // sheet's "changed" message afterwards.
    void (*pfnDefault)(HWND hPage, PrinterContext* pContext);
    // WM_HSCROLL / WM_VSCROLL from one of the panel's controls (spin
    // controls): TRUE when it was the panel's.
    BOOL (*pfnScroll)(HWND hPage, PrinterContext* pContext, HWND hScroll, WPARAM wParam);
    // The page is being destroyed: free what the panel made.
    void (*pfnDestroy)(HWND hPage, PrinterContext* pContext);
    // WM_MOUSEMOVE, WM_LBUTTONDOWN or WM_LBUTTONDBLCLK over the page while
    // the panel is shown (the panel's pictures are disabled controls, so
    // the page receives their mouse input); ptPage in the page's client
    // pixels. TRUE when the panel took it.
    BOOL (*pfnMouse)(HWND hPage, PrinterContext* pContext, UINT uMsg, POINT ptPage);
};

// The shared no-ops.
void NoPanelInit(HWND hPage, PrinterContext* pContext);
BOOL NoPanelCommand(HWND hPage, PrinterContext* pContext, int idControl, UINT uNotify, HWND hControl);
BOOL NoPanelScroll(HWND hPage, PrinterContext* pContext, HWND hScroll, WPARAM wParam);
BOOL NoPanelMouse(HWND hPage, PrinterContext* pContext, UINT uMsg, POINT ptPage);

// The frame's own steps the panels call.
// The manual-feed request (bPageRefresh bit 6, set by the Basic page for
// the multipurpose tray or manual feed of model code 2): the job goes to
// the standard tray and a duplex job to manual duplex; then the Destination
// list is refreshed and the Duplex rules applied.
void AdvancedManualFeedRequest(HWND hPage, PrinterContext* pContext);

// The Duplex panel's part of Apply: the binding offset typed is checked
// (an invalid one is refused with a box and the stored value shown again)
// and stored.
void ApplyBindingOffset(HWND hPage, PrinterContext* pContext);

// The Device Options panel's part of Apply: sleep minutes typed but not yet
// checked are checked (clamped into the range, or refused with a box) and
// stored.
void ApplySleepMinutes(HWND hPage, PrinterContext* pContext);

// Steps of the page that other features bring.
// Secure print with user-entered names needs both names before the page
// may be left or applied: FALSE (after telling the user) when one is
// missing (pages/secure_print_group.cpp).
BOOL SecurePrintNamesPresent(HWND hPage, PrinterContext* pContext);
// The model's options INI (section "DEVICEDLG") may replace the Device
// Options function table read from the model library.
void ApplyDeviceFunctionIni(PrinterContext* pContext, const wchar_t* pszIniPath);
// At Apply, a job that asks to save a macro does the macro list's
// bookkeeping.
void SaveMacroAtApply(PrinterContext* pContext);

// One table per panel kind (PANEL_* in page_state.h).
extern const AdvancedPanelFns g_printQualityPanel;
extern const AdvancedPanelFns g_duplexPanel;
extern const AdvancedPanelFns g_watermarkPanel;
extern const AdvancedPanelFns g_pageSettingPanel;
extern const AdvancedPanelFns g_deviceOptionsPanel;
extern const AdvancedPanelFns g_destinationPanel;
#endif  // _WIN32

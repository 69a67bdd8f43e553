// The Device Options panel's files among themselves. The panel
// (device_options_panel.cpp) owns the function list, which group is shown,
// the enable rules and the dispatch of every event; the groups with code of
// their own live beside it, each in its file: sleep time
// (sleep_time_group.cpp), macro (macro_group.cpp), density
// (density_group.cpp), TrueType (truetype_group.cpp) and page protection
// (page_protection_group.cpp); secure print has its own header. Each takes
// the Advanced page's window and its context and keeps its state there.
// Private to the panel.
#pragma once

#ifdef _WIN32
#include "core/printer_context.h"

// device_options_panel.cpp: the panel's helpers the groups use.
AdvancedPageState* PageOf(PrinterContext* pContext);
void SetChecked(HWND hPage, int id, BOOL bChecked);
// A combo box of the options of a description feature; the value shown.
long FillOptionCombo(HWND hPage, PrinterContext* pContext, int idCombo, WORD wPredefined, long lSelected,
                     BOOL (*pfnKeep)(const PrinterContext*, long));
// Enable states of the selected group's controls.
void GroupRules(HWND hPage, PrinterContext* pContext);

// sleep_time_group.cpp
// The description's sleep limits into the page's state.
void ReadSleepLimits(const PrinterDescription* pDesc, AdvancedPageState* pPage);
BOOL SleepOffOffered(const PrivateJobSettings* pPriv);
// Limits, minutes and mode into the group's controls.
void SleepGroupInit(HWND hPage, PrinterContext* pContext);
// Notifications of the minutes edit and its spin control.
void OnSleepMinutes(HWND hPage, PrinterContext* pContext, UINT uNotify);
void OnSleepSpin(HWND hPage, PrinterContext* pContext, WPARAM wParam);
// The service gesture's switch of "Off".
void ToggleSleepOff(HWND hPage, PrinterContext* pContext);

// macro_group.cpp
void ShowMacroTexts(HWND hPage, PrinterContext* pContext);
void OnMacroSetting(HWND hPage, PrinterContext* pContext);

// density_group.cpp
void DensityGroupInit(HWND hPage, PrinterContext* pContext);
void OnDensityScroll(HWND hPage, PrinterContext* pContext, HWND hScroll, WPARAM wParam);

// truetype_group.cpp
// Whether the printer lets the job choose how TrueType text is sent.
BOOL TrueTypeChoiceAllowed(const PrivateJobSettings* pPriv);
void FillTrueTypeList(HWND hPage, PrinterContext* pContext);
void OnTrueTypeMode(HWND hPage, PrinterContext* pContext);

// page_protection_group.cpp
// The protection options the memory allows, and the memory shown.
void FillProtectionList(HWND hPage, PrinterContext* pContext);
#endif  // _WIN32

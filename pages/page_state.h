// What the driver pages (Basic, Advanced, Accessories, Support) keep in the
// printer context while their sheet is open: page windows, the Advanced
// page's panel table, the display lists the pages build.
//
// Plain data only. The context (core/printer_context.h) embeds this record as
// its member `pages`, so it lives on the context's heap and dies with it.
// Page authors add their members here, in this folder, instead of to the
// context's header; a member that points somewhere points into the context's
// heap (HeapAlloc on pContext->hHeap) or is freed by its page before the
// context closes. This header includes nothing above settings/: the context
// includes it.
#pragma once

#ifdef _WIN32
#include "core/types.h"

// Panel kinds of the Advanced page; the kind also picks the panel's icon
// (13040 + kind).
enum : WORD {
    PANEL_PRINT_QUALITY = 0,
    PANEL_DUPLEX = 1,
    PANEL_WATERMARK = 2,
    PANEL_PAGE_SETTING = 3,
    PANEL_DEVICE_OPTIONS = 4,
    PANEL_DESTINATION = 5,
};
#define PANEL_TABLE_SIZE 7  // one per icon button 191-196, and one no button uses

// Display lists the pages build from the description and keep until their
// next rebuild: a block each on the context's heap, freed by FreePageLists
// (pages/pages.h) when the sheet closes. Slots by list.
enum {
    PAGE_LIST_PAPER = 0,  // Basic page: paper sizes (DisplayEntry, ended by string id 0xFFFF)
    PAGE_LIST_MEDIA = 1,  // Basic page: media types
    PAGE_LIST_TRAY = 2,   // Basic page: input trays, shared by both source lists
    PAGE_LIST_SLOTS = 20,
};

// One entry of a display list: the string shown and the value it stands for.
struct DisplayEntry {
    WORD wStringId;
    int16_t sValue;
};
#define DISPLAY_LIST_END 0xFFFF

struct BasicPageState {
    HWND hPage;           // set when the page initialises
    HBRUSH hFaceBrush;    // button-face brush, deleted when the page goes
    int iUserDefinedEntry;  // position of "User Defined" in the paper list, -1 for none
    BOOL bHelpOpened;     // this page opened WinHelp
    BOOL bSyncingCopies;  // the page itself is rewriting the copies edit or the spin position
};

// Cross-page refresh requests, bits of the job settings' bPageRefresh. The
// page a bit is meant for acts on it when it becomes active and clears it.
enum : BYTE {
    PAGEREFRESH_SOURCES = 0x01,       // Basic page: rebuild both source lists
    PAGEREFRESH_DESTINATION = 0x02,   // Destination panel: mailboxes and destination were reset
    PAGEREFRESH_DUPLEX = 0x04,        // Advanced page: re-initialise the Duplex panel
    PAGEREFRESH_MEMORY = 0x08,        // Advanced page: show the printer memory
    PAGEREFRESH_SUMMARY = 0x10,       // Basic page: refresh the summary texts
    PAGEREFRESH_OUTPUT_PAPER = 0x20,  // Advanced page: rebuild the output paper list
    PAGEREFRESH_MANUAL_FEED = 0x40,   // Advanced page: manual duplex and the standard output tray
};

// The Device Options panel's function table: up to 15 regular function
// codes, and room for the 7 service codes appended after them.
#define DEVICE_FUNCTIONS_MAX 15
#define DEVICE_FUNCTION_SLOTS 22

struct AdvancedPageState {
    HWND hPage;  // null while the page was never shown
    WORD awPanelKinds[PANEL_TABLE_SIZE];  // the panel kind of each icon button
    WORD wPanelCount;    // icon buttons shown
    WORD wCurrentPanel;  // position of the button whose panel is shown
    WORD wCaptionButton; // 1-based position of the button the pointer rests on; 0: none
    WORD awDeviceFunctions[DEVICE_FUNCTION_SLOTS];  // function codes of the Device Options list
    WORD wDeviceFunctionCount;     // regular codes in awDeviceFunctions
    WORD wSelectedFunction;        // index of the function whose group is shown
    HBRUSH hFaceBrush;             // button-face brush, deleted when the page goes
    BOOL bHelpOpened;              // this page opened WinHelp
    BOOL bSecurePrintBusy;         // the secure print check box is being handled
    BOOL bDestinationChanged;      // the destination was changed on this page
    BOOL bQualityLaidOut;          // the Print Quality panel moved its controls for model code 2
    BOOL bDuplexLaidOut;           // the Duplex panel moved its controls for a model without duplex unit
    BOOL bSyncingOffset;           // the page itself is rewriting the binding offset edit
    // Device Options panel.
    WORD wDeviceEntryCount;        // entries of list 313; awDeviceFunctions[i] is the code of entry i
    BOOL bDeviceListBuilt;         // list 313 is built once per page
    BOOL bSleepRadiosMoved;        // "Auto" and "Printer Default" sit one row down while "Off" is hidden
    int16_t sSleepMin;             // sleep minutes the description allows, and its default
    int16_t sSleepMax;
    int16_t sSleepDefault;
};

// The Page Setting panel of the Advanced page.
struct PageSettingPanelState {
    BOOL bWritingPercent;  // the panel itself is rewriting the percentage edit
};

// The Watermark panel of the Advanced page.
struct WatermarkPanelState {
    BOOL bWritingPage;  // the panel itself is rewriting the page combo's text
};

// One entry of the Accessories page's option table: the built-in name and
// string id of an option bit, as the Available or the Installed list shows it.
#define ACC_OPTION_NAME_CHARS 51
struct AccessoryOptionEntry {
    wchar_t szName[ACC_OPTION_NAME_CHARS];
    WORD wStringId;  // 0: none
};
#define ACC_OPTION_ENTRIES 32  // available entries of bits 0-15, then installed ones

struct AccessoriesPageState {
    HWND hPage;
    AccessoryOptionEntry* pOptions;  // ACC_OPTION_ENTRIES on the context's heap, from opening to cancel
    BOOL bSaveAllowed;  // the probe write of printer data succeeded: the user may change the printer
    BOOL bHelpOpened;   // this page opened WinHelp
};

struct SupportPageState {
    HWND hPage;
    HFONT hLabelFont;  // the model name's font, deleted when the page goes
    BOOL bHelpOpened;  // this page opened WinHelp
};

struct PageState {
    BasicPageState basic;
    AdvancedPageState advanced;
    PageSettingPanelState pageSetting;
    WatermarkPanelState watermark;
    AccessoriesPageState accessories;
    SupportPageState support;
    void* apLists[PAGE_LIST_SLOTS];
};

// The kind of the panel the Advanced page shows, or -1 while that page was
// never shown.
inline int CurrentPanelKind(const PageState* pPages)
{
    if (!pPages->advanced.hPage || pPages->advanced.wCurrentPanel >= PANEL_TABLE_SIZE)
        return -1;
    return pPages->advanced.awPanelKinds[pPages->advanced.wCurrentPanel];
}
#endif  // _WIN32

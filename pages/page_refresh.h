// The one marking function of the cross-page refresh requests: a page that
// changed something other pages show sets the request bits of the job
// settings (bPageRefresh, PAGEREFRESH_*) through it, and the page a bit is
// meant for acts on it when it becomes active.
#pragma once

#ifdef _WIN32
#include "settings/job_settings.h"

// Bits of the mask MarkPageRefresh takes.
enum : BYTE {
    REFRESH_REQ_SOURCES = 0x01,       // sources back to automatic; Basic page rebuilds its source lists
    REFRESH_REQ_DUPLEX = 0x02,        // Advanced page re-initialises the Duplex panel
    REFRESH_REQ_MEMORY = 0x04,        // Advanced page shows the printer memory
    REFRESH_REQ_DESTINATION = 0x08,   // mailboxes forgotten, destination reset where the model has them
    REFRESH_REQ_SUMMARY = 0x10,       // Basic page refreshes its summary texts
    REFRESH_REQ_OUTPUT_PAPER = 0x20,  // Advanced page rebuilds its output paper list
};

// Sets the requests of the mask. Whatever the mask, the copy-unit mode
// follows the installed options first (a copy unit is any of bits 8-10).
void MarkPageRefresh(JobSettings* pJS, BYTE bMask);

// The device store's step after a new accessory mask: the tray presence
// that follows from it and the copy-unit mode.
void DeriveAccessorySettings(JobSettings* pJS);
#endif  // _WIN32

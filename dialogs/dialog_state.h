// What the feature dialogs and their stores keep in the printer context while
// a sheet is open: the user-defined paper being edited, destinations and user
// names, the watermark work state, the quick-print and macro dialogs' values.
//
// Plain data only. The context (core/printer_context.h) embeds this record as
// its member `dialogs`, so it lives on the context's heap and dies with it.
// Dialog authors add their members here, in this folder, instead of to the
// context's header; a member that points somewhere points into the context's
// heap (HeapAlloc on pContext->hHeap) or is freed by its dialog before the
// context closes. This header includes nothing above settings/: the context
// includes it.
#pragma once

#ifdef _WIN32
#include "core/types.h"

// The watermark being shown and edited. The previews draw it and note where
// (rcWatermark); the watermark panel and dialog own the blocks and free them.
struct WatermarkWorkState {
    HGLOBAL hWatermarkDib;      // the loaded bitmap as a packed DIB, or null
    HGLOBAL hWatermarkPath;     // 260 UTF-16 units: the bitmap file as the user gave it
    DWORD lWatermarkColors;     // colour-table entries of the loaded bitmap
    HWND hWatermarkPanel;       // the Advanced page holding the watermark list
    WORD wWatermarkIndex;       // current definition, WATERMARK_INDEX_NEW while a new one is defined
    BOOL bWatermarkBitmap;      // the current definition is a bitmap
    RECT rcWatermark;           // where the preview last drew it (overlay 285's client coordinates)
    BOOL bWatermarkDragging;    // the user drags it in the preview
    BOOL bWatermarkAutoCenter;  // "Automatically centered"
    HGLOBAL hWatermarkTmpPath;  // 260 UTF-16 units: the private temporary copy of the bitmap
};
#define WATERMARK_INDEX_NEW 0xFFFF

// The mailbox users of the user setting being shown, and which setting and
// destination user are chosen. Users live in a block on the context's heap
// (null until a setting is read or the user list is edited).
struct MailboxUser {
    wchar_t szName[33];  // up to 32 characters
    int16_t sTray;       // 1..10
};
struct MailboxState {
    MailboxUser* pUsers;             // room for 1000 users, or null
    int cUsers;
    wchar_t szDestinationUser[32];   // the user chosen as destination, up to 31 characters; empty for none
    int iSetting;                    // the chosen entry of the user-setting list
    BYTE bAdminFlags;                // MAILBOX_ADMIN_*
};
#define MAILBOX_ADMIN_SAVE 0x01  // "Save As Administrators" is set
#define MAILBOX_ADMIN_SHOW 0x10  // the "Save As" dialog offers that check box

// The macro dialog's wait for the remote setup tool and what the last
// reading of the macro list found.
struct MacroDialogState {
    WORD wToolWaitState;   // TOOL_WAIT_*
    WORD wToolWaitTicks;   // timer ticks since the wait began
    BYTE bMacroListState;  // MACRO_LIST_*, cleared at each reading of the list
    BOOL bHelpOpened;      // the Help button opened help: closing the dialog quits it (kept for the sheet's
                           // later openings of the dialog)
};
#define TOOL_WAIT_IDLE 0
#define TOOL_WAIT_QUERY 2              // waiting for the remote setup tool: every input is disabled
#define MACRO_LIST_FROM_PRINTER 0x01   // a number was read while "MacResult" was non-zero
#define MACRO_LIST_NAMED 0x10          // a stored name belongs to a listed number

struct DialogState {
    WatermarkWorkState watermark;
    MailboxState mailbox;
    MacroDialogState macro;
    DWORD dwQuickSetupMask;  // the quick print setup Setting dialog's item mask (QUICK_ITEM_*)
    BOOL bWritingStampDarkness; // the date and time dialog itself is rewriting its darkness edit
};
#endif  // _WIN32

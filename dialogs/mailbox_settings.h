// Mailbox user settings: named sets of the mailbox unit's values (trays,
// reserved mailboxes, full-tray action, finisher, the mailbox users and the
// destination chosen with them), kept in two INI files the mailbox monitor
// reads too — one for administrators in the driver directory, one per user —
// and the two dialogs that edit the users and name a setting.
//
// The user-setting list of the Destination panel (control 420) is the list
// of settings: entry 0 is the printer's own setting, an administrators'
// setting is shown with " *" appended.
#pragma once

#ifdef _WIN32
#include "core/printer_context.h"

#define MAILBOX_ADMIN_MARK L" *"
#define MAILBOX_SETTING_TEXT_CHARS 96  // a list entry: a name of up to 80 characters and the mark

// "qvkz4100.ini" in the driver directory; FALSE when it cannot be had.
BOOL AdminMailboxIniPath(wchar_t* pszPath, UINT cchPath);
// "qvkz4101.ini" in the user's exchange folder when the mailbox monitor is
// recent enough to look there and the folder exists, else in the Windows
// directory.
BOOL UserMailboxIniPath(wchar_t* pszPath, UINT cchPath);
// The printer's name as the spooler reports it, else the job's device name.
void MailboxPrinterName(const PrinterContext* pContext, wchar_t* pszName, UINT cchName);

// The settings named in the administrators' list ("Primary:", bAdmin) or
// the user's list ("Secondary:"), in order, each passed to pfnName. Names
// that are not valid setting names are skipped.
void ReadMailboxSettingNames(BOOL bAdmin, void (*pfnName)(const wchar_t* pszName, void* pv), void* pv);

// Reads the setting of list entry pszEntry (iEntry 0: the printer's own)
// into the job settings and the mailbox users; with bJobValues FALSE only
// the users and the destination user are read (the job keeps its values).
void ReadMailboxSetting(PrinterContext* pContext, int iEntry, const wchar_t* pszEntry, BOOL bJobValues);
// Writes the job's mailbox values and users under the setting of list entry
// pszEntry (iEntry 0: the printer's own) and the destination chosen with it.
void WriteMailboxSetting(PrinterContext* pContext, int iEntry, const wchar_t* pszEntry);
// Removes the setting of list entry pszEntry; apszKept are the other
// entries of the list but entry 0, in order, from which the list of names
// is written again.
void RemoveMailboxSetting(PrinterContext* pContext, const wchar_t* pszEntry, const wchar_t* const* apszKept,
                          int cKept);

// Checks a user name (MAILBOX_USER_NAME_LIMIT) or a setting name
// (MAILBOX_SETTING_NAME_LIMIT) and trims it in place; a refused name gets
// the error box, owned by hOwner.
BOOL ValidateMailboxName(HWND hOwner, const PrinterContext* pContext, wchar_t* pszName, int cchLimit);

// "User Setting": edits the mailbox users. IDOK when the list was replaced.
INT_PTR RunMailboxUsersDialog(HWND hOwner, PrinterContext* pContext);
// "Save As": names the setting to save. On IDOK the named entry is selected
// in hSettingList (added first when it is new). pbFlags: MAILBOX_ADMIN_*
// in, the check box's state out in MAILBOX_ADMIN_SAVE.
INT_PTR RunMailboxSaveAsDialog(HWND hOwner, PrinterContext* pContext, HWND hSettingList, BYTE* pbFlags);
#endif  // _WIN32

// The tray-to-form table kept as printer data "TrayFormTable": a 16-bit total
// size, then entries of three zero-terminated UTF-16 strings (tray, form and
// a third name this driver writes empty) and a 16-bit flag; an empty string
// where an entry would start ends the table.
#pragma once

#include "core/types.h"

struct TrayFormEntry {
    const char16_t* pszTray;
    const char16_t* pszForm;
    const char16_t* pszThird;
    WORD wFlag;
};

// The entry at pEntry (which must lie in [.., pEnd)). Returns the position of
// the next entry; at the end of the table, or where the data cannot hold a
// whole entry before pEnd, returns pEntry itself and clears *pOut. Nothing
// at or past pEnd is read.
const BYTE* NextTrayFormEntry(const BYTE* pEntry, const BYTE* pEnd, TrayFormEntry* pOut);

// A stored table whose header word equals its stored size; the entries
// follow the header word.
struct TrayFormTable {
    void* pBlock;          // global block of the whole value
    const BYTE* pEntries;  // first entry
    const BYTE* pEnd;      // end of the data read
};

#ifdef _WIN32
// FALSE (and an empty table) when the table is missing or its header word
// disagrees with the stored size.
BOOL ReadTrayFormTable(HANDLE hPrinter, TrayFormTable* pTable);
void ReleaseTrayFormTable(TrayFormTable* pTable);
// Stores a whole table (header word included) as "TrayFormSize" / "TrayFormTable".
BOOL WriteTrayFormTable(HANDLE hPrinter, const void* pTable, DWORD cb);
#endif

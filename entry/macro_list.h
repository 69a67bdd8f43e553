// The macro numbers of the macro list file shared with the remote setup
// tool: section "MACROS", keys "IDLIST0", "IDLIST1", ... each holding up to
// ten numbers as decimal text separated by ",", ascending over all keys.
// Portable and pure; the document event reads and writes the file.
#pragma once

#include "core/types.h"

#define MACRO_LIST_MAX_IDS 1000
#define MACRO_IDS_PER_KEY 10

struct MacroIdList {
    DWORD adwIds[MACRO_LIST_MAX_IDS];
    size_t cIds;
    BOOL bCut;  // the file held more than was read: the list must not be rewritten
};

// Appends the numbers of one key's text: a run of digits is a number
// (saturating at 32 bits), "," separates, any other character ends the text.
// Sets bCut when the list is full and the text holds more numbers.
void ParseMacroIdText(const char16_t* pszText, MacroIdList* pList);

// Adds the number unless it is listed and sorts the list ascending. FALSE
// when it was listed already (nothing changed) or the list is full.
BOOL AddMacroId(MacroIdList* pList, DWORD dwId);

// Number of keys the list needs (at least one for a non-empty list).
size_t MacroKeyCount(const MacroIdList* pList);

// The text of key iKey: its numbers joined by ",". pszBuf must hold
// MACRO_KEY_TEXT_CHARS characters.
#define MACRO_KEY_TEXT_CHARS (MACRO_IDS_PER_KEY * 11 + 1)
void FormatMacroKey(const MacroIdList* pList, size_t iKey, char16_t* pszBuf);

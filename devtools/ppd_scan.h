// Diagnosis of description files that the reader refuses: it stops the parse
// at a main keyword or option keyword longer than 40 characters.
// This walks the statements with the reader's own lexing rules to name the
// line, so the tools can say why a file failed.
#pragma once

#include <cstddef>

#include "core/types.h"

#define DESC_FIELD_MAX 40

struct OverlongField {
    DWORD dwLine;          // 1-based line of the statement
    const char* pszField;  // "main keyword" or "option keyword"
    DWORD cchField;        // its length
};

// TRUE and *pField filled when the text holds a field the reader refuses.
BOOL FindOverlongField(const BYTE* pData, size_t cbData, OverlongField* pField);

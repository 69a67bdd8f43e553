// Diagnosis of description files that the reader refuses: it stops the parse
// at a main keyword or option keyword longer than 40 characters.
// This walks the statements with the reader's own lexing rules to name the
// line, so the tools can say why a file failed.
#pragma once

#include <cstddef>
#include <string>

#include "core/types.h"
#include "ppd/description.h"

#define DESC_FIELD_MAX 40

struct OverlongField {
    DWORD dwLine;          // 1-based line of the statement
    const char* pszField;  // "main keyword" or "option keyword"
    DWORD cchField;        // its length
};

// TRUE and *pField filled when the text holds a field the reader refuses.
BOOL FindOverlongField(const BYTE* pData, size_t cbData, OverlongField* pField);

// One line saying why the reader gave no description for a file. The file's
// text (null when it could not be read) lets an over-long field be named.
std::string DescriptionFailureText(const DescriptionFailure& failure, const BYTE* pData, size_t cbData);

// The printer's list of named user-defined paper sizes, kept as the printer
// data "CstPaper": records "name,unit,width,height;" one after the other in
// one text, widths and heights in tenths of a millimetre. Portable (native
// tests, fuzzing): the text comes from printer data anyone with the right to
// change the printer may have written, so reading is bounded and never
// trusts a length or a number.
#pragma once

#include "core/types.h"

#include <cstddef>

#define CUSTOM_PAPERS_MAX 16       // records kept
#define CUSTOM_PAPER_NAME_CHARS 16 // characters of a name kept, terminator not counted
#define CUSTOM_PAPERS_READ_BYTES 1120  // bytes of the value read
// A number of the text saturates here instead of wrapping.
#define CUSTOM_PAPER_NUMBER_MAX 99999999u

// Limits of a user-defined size, tenths of a millimetre.
#define CUSTOM_WIDTH_MIN 699
#define CUSTOM_WIDTH_MAX 2159
#define CUSTOM_HEIGHT_MIN 1160
#define CUSTOM_HEIGHT_MAX 3556

struct CustomPaper {
    char16_t szName[CUSTOM_PAPER_NAME_CHARS + 1];
    DWORD dwUnit;    // 0 millimetres, 1 inches: the unit shown to the user
    DWORD dwWidth;   // tenths of a millimetre
    DWORD dwHeight;  // tenths of a millimetre
};

struct CustomPaperList {
    DWORD cPapers;
    CustomPaper aPapers[CUSTOM_PAPERS_MAX];
};

// Reads the records of cch characters of text (NUL characters skipped): a
// record starts with its name (a leading "," gives an empty name; at most
// 16 characters kept), then unit (1 for any non-zero number), width and
// height; digits are accumulated up to the next separator, anything else is
// ignored; a record counts only when its closing ";" is reached; at most 16
// records are kept. The list is emptied first.
void ParseCustomPapers(const char16_t* pch, size_t cch, CustomPaperList* pList);

// Writes the records as the printer data keeps them, NUL-terminated.
// Characters written without the terminator; 0 when cchOut is too small
// for the whole list (the text is then empty).
size_t FormatCustomPapers(const CustomPaperList* pList, char16_t* pszOut, size_t cchOut);

// The record named pszName, searched from the last record backwards; -1
// when none has the name (compared exactly, case-sensitive).
int FindCustomPaper(const CustomPaperList* pList, const char16_t* pszName);

// Keeps a width and height inside the limits: a width below the minimum or
// above the maximum becomes the minimum, a height below the minimum the
// minimum and above the maximum the minimum as well (the first size the
// user can then change).
void RepairCustomSize(DWORD* pdwWidth, DWORD* pdwHeight);

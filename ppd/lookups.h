// Read-only queries over a compact description. All run on any thread.
#pragma once

#include "ppd/description.h"

// Lists (pNext chains of features or options; keywords compare exactly).
DWORD CountItems(const PrinterDescription* pDesc, BpdRef refFirst);
const BpdListItem* NthItem(const PrinterDescription* pDesc, BpdRef refFirst, DWORD n);
const BpdListItem* FindByKeyword(const PrinterDescription* pDesc, BpdRef refFirst, const char* pszKeyword);
// Also returns the position, or -1 (and null) when absent.
const BpdListItem* FindByKeywordPos(const PrinterDescription* pDesc, BpdRef refFirst,
                                    const char* pszKeyword, int* pPos);
typedef BOOL (*ItemPredicate)(const PrinterDescription* pDesc, const BpdListItem* pItem, const void* pData);
const BpdListItem* FindFirst(const PrinterDescription* pDesc, BpdRef refFirst, ItemPredicate pfn,
                             const void* pData);
DWORD OptionCount(const PrinterDescription* pDesc, const UiFeature* pFeature);       // 0 for null
const UiOption* FeatureOptions(const PrinterDescription* pDesc, const UiFeature* pFeature);  // null for null

// Feature by position in the full list (document features first), or null.
const UiFeature* FeatureAt(const PrinterDescription* pDesc, int iPos);
// Option by position in a feature's list, or null.
const UiOption* OptionAt(const PrinterDescription* pDesc, const UiFeature* pFeature, int iPos);

// Matches the translation when the option has one, else the keyword; first match wins.
const UiOption* FindOptionByName(const PrinterDescription* pDesc, const UiOption* pFirst,
                                 const char* pszName, int* pPos);
DWORD GetDefaultResolution(const PrinterDescription* pDesc);  // 300 without a Resolution feature
const ResolutionOption* FindResolutionOption(const PrinterDescription* pDesc, DWORD dwDpi);
const char* GetBooleanOptionCode(const PrinterDescription* pDesc, const UiFeature* pFeature, BOOL bOn);
const char* GetDuplexOptionCode(const PrinterDescription* pDesc, const char* pszOption);
const char* DuplexOptionName(int iDuplex);  // 3 DuplexTumble, 2 DuplexNoTumble, else None
BOOL GetFeatureOption(const PrinterDescription* pDesc, int iFeature, int iOption,
                      const UiFeature** ppFeature, const UiOption** ppOption);
BOOL IsOptionOff(const PrinterDescription* pDesc, int iFeature, int iOption);
BOOL IsConstrained(const PrinterDescription* pDesc, int f1, int o1, int f2, int o2);

// Selections are kept in 64-byte arrays (document and installable features);
// features beyond them have no selection and take no part in constraint checks.
#define MAX_SELECTIONS 64

// Conflict value: 0, or option (bits 0-7), feature position (8-15),
// installable (bit 16) / document (bit 17).
#define CONFLICT_INSTALLABLE 0x10000u
#define CONFLICT_DOCUMENT 0x20000u
DWORD CheckConstraints(const PrinterDescription* pDesc, const BYTE* pInstallable, const BYTE* pDocument,
                       int iFeature, int iOption);
// The same for a document selection against the installed options alone: a
// conflict with another document selection does not hide one with them.
DWORD CheckInstalledConstraints(const PrinterDescription* pDesc, const BYTE* pInstallable, int iFeature, int iOption);
// Fills up to 64 installable selections; returns the count of installable features.
DWORD ResolveInstallableDefaults(const PrinterDescription* pDesc, BYTE* pOut);

// Page-size keyword -> paper code (1 for unknown keywords).
WORD PaperCodeOfKeyword(const char* pszKeyword);

// A form name (UTF-16) among the PageSize options. bUserKind: a user form or
// user-defined size, which asked without a position (pPos null) answers FALSE.
BOOL FindPaperForForm(const PrinterDescription* pDesc, const char16_t* pszFormName, BOOL bUserKind, int* pPos);

// Display-name tables.
UINT OptionDisplayStringId(const char* pszKeyword);
UINT PageSizeDisplayStringId(const char* pszKeyword);
UINT PaperCodeStringId(int iPaperCode);
BOOL PaperCodeName(int iPaperCode, char* pszOut, int cbOut);
void NewlinesToSpaces(char16_t* psz);

// Reads a decimal integer at the start of a text (optional '-'); FALSE without digits.
BOOL ParseLeadingInt(const char* psz, long* pValue);

/*
 * Moves quick print setup values between a job record and an INI file shared with the quick setup
 * monitor, in a section named after the printer. ApplyQuickSetup reads the file's item mask and
 * values into the job. RecordQuickSetup writes the finished record back and then starts the
 * monitor. ReadQuickSetupItems and WriteQuickSetupItems get and set which items are exchanged, as
 * a "Set" code list mirrored by a "Bits" mask, and the Setting dialog edits that mask in the
 * context's dwQuickSetupMask word. When the file has no list, it falls back to a model INI file's
 * language section.
 */
#include "dialogs/quick_setup.h"

#include <cstring>
#include <cwchar>

#include "core/build_config.h"
#include "core/module.h"
#include "core/print_processor.h"
#include "core/spooler_query.h"
#include "core/util.h"
#include "controls/preview.h"
#include "core/printer_context.h"
#include "res/dialog_ids.h"
#include "res/resource.h"
#include "settings/model_table.h"
#include "settings/option_lists.h"
#include "settings/print_options.h"
#include "tools/companion_tools.h"
#include "tools/tool_launch.h"

namespace {

// The monitor's own section, whose "Printer" key names the printer served last; the same text is
// the window class StartQuickSetupMonitor looks for.
const wchar_t kMonitorSection[] = L"QVQIKMON";
const wchar_t kMonitorClass[] = L"QVQIKMON";
// From this monitor version on, both the exchange file and the monitor's command line use the path
// from QuickSetupIniPath.
const wchar_t kMonitorVersion[] = L"3.1";
const wchar_t kKeyPrinter[] = L"Printer";
const wchar_t kKeyModel[] = L"Model";
const wchar_t kKeyLang[] = L"Lang";
// In the printer's section this key is emptied for the driver's own print processor and set to
// kOtherProcessor for any other (PrepareFile).
const wchar_t kKeyProcessor[] = L"10C";
const wchar_t kKeyProc[] = L"Proc";
const wchar_t kKeyNew[] = L"New";
const wchar_t kKeySet[] = L"Set";
const wchar_t kKeyBits[] = L"Bits";
const wchar_t kOtherProcessor[] = L"10L1";
// Characters read for one number, terminator included.
const UINT kValueChars = 64;
const UINT kLangChars = 4;  // the language code has at most 3 characters

// The items in the order the item list names them.
struct QuickItem {
    // The item's bit in a mask: the "Bits" key, the dialog's word and the results of
    // ReadQuickSetupItems.
    DWORD dwBit;
    // The item's code in a "Set" list; MaskOfItemList and ItemListOfMask match on it.
    int iCode;
    // The key of the item's value in the printer's section; in kItems it is the decimal text of
    // iCode.
    const wchar_t* pszKey;
};
// ItemListOfMask writes codes in this order, so a mask of the source and multipage bits gives
// "10,1".
const QuickItem kItems[] = {
    {QUICK_ITEM_MULTIPAGE, 10, L"10"}, {QUICK_ITEM_DUPLEX, 11, L"11"}, {QUICK_ITEM_TONER_SAVE, 12, L"12"},
    {QUICK_ITEM_SOURCE, 1, L"1"},      {QUICK_ITEM_MEDIA, 2, L"2"},
};

// The low 9 bits of wDuplexFlags: the binding type (0-5) and duplex on.
const WORD kDuplexItemBits = 0x1FF;
// ApplyItem refuses a duplex value whose binding field is this or more.
const WORD kBindingTypes = 6;

// A whole value as written in the file: decimal with an optional sign, or
// hexadecimal after "0x", blanks around it allowed. FALSE for anything
// else, and for numbers beyond 32 bits.
BOOL ParseFileNumber(const wchar_t* psz, LONG* plValue)
{
    // Blanks before the sign are skipped, and so are blanks after the digits at the end.
    while (*psz == L' ' || *psz == L'\t')
        ++psz;
    BOOL bNegative = FALSE;
    // One sign at most; it applies to hexadecimal too, so "-0x10" reads as -16.
    if (*psz == L'-' || *psz == L'+')
        bNegative = *psz++ == L'-';
    unsigned uBase = 10;
    // "0x" with no digits after it leaves cDigits at 0 and is refused.
    if (psz[0] == L'0' && (psz[1] == L'x' || psz[1] == L'X')) {
        uBase = 16;
        psz += 2;
    }
    LONGLONG llValue = 0;
    int cDigits = 0;
    // cDigits counts the digits taken; the loop stops at the first character that is not a digit
    // of the base.
    for (;; ++psz, ++cDigits) {
        unsigned uDigit;
        if (*psz >= L'0' && *psz <= L'9')
            uDigit = unsigned(*psz - L'0');
        else if (uBase == 16 && *psz >= L'a' && *psz <= L'f')
            uDigit = unsigned(*psz - L'a' + 10);
        else if (uBase == 16 && *psz >= L'A' && *psz <= L'F')
            uDigit = unsigned(*psz - L'A' + 10);
        else
            break;
        llValue = llValue * uBase + uDigit;
        // Checked after every digit, so llValue never passes 33 bits and the multiplication cannot
        // overflow; "4294967296" is refused here.
        if (llValue > 0xFFFFFFFFLL)
            return FALSE;
    }
    while (*psz == L' ' || *psz == L'\t')
        ++psz;
    // Text after the number, as in "12a" in decimal, makes the whole value damaged.
    if (cDigits == 0 || *psz)
        return FALSE;
    // Hexadecimal masks use all 32 bits; decimal values are signed.
    if (uBase == 10 && llValue > (bNegative ? 0x80000000LL : 0x7FFFFFFFLL))
        return FALSE;
    *plValue = static_cast<LONG>(bNegative ? -llValue : llValue);
    return TRUE;
}

// A missing key gives an empty string, which callers take as "not there".
void ReadText(const wchar_t* pszFile, const wchar_t* pszSection, const wchar_t* pszKey, wchar_t* pszValue,
              UINT cchValue)
{
    GetPrivateProfileStringW(pszSection, pszKey, L"", pszValue, cchValue, pszFile);
}

// States of a number in the file.
enum FileNumber { NUMBER_MISSING, NUMBER_DAMAGED, NUMBER_READ };

// A key that is missing or empty gives NUMBER_MISSING; text such as "abc" or an out-of-range
// number gives NUMBER_DAMAGED, and then *plValue is not set.
FileNumber ReadNumber(const wchar_t* pszFile, const wchar_t* pszSection, const wchar_t* pszKey, LONG* plValue)
{
    wchar_t sz[kValueChars];
    ReadText(pszFile, pszSection, pszKey, sz, kValueChars);
    if (!sz[0])
        return NUMBER_MISSING;
    return ParseFileNumber(sz, plValue) ? NUMBER_READ : NUMBER_DAMAGED;
}

// Decimal with its sign, which ParseFileNumber reads back; 16 characters hold "-2147483648".
void WriteNumber(const wchar_t* pszFile, const wchar_t* pszSection, const wchar_t* pszKey, LONG lValue)
{
    wchar_t sz[16];
    std::swprintf(sz, 16, L"%ld", static_cast<long>(lValue));
    WritePrivateProfileStringW(pszSection, pszKey, sz, pszFile);
}

// Always under "Bits", in hexadecimal such as "0x1a", so that the full 32-bit mask is written.
void WriteMask(const wchar_t* pszFile, const wchar_t* pszSection, DWORD dwMask)
{
    wchar_t sz[16];
    std::swprintf(sz, 16, L"0x%lx", static_cast<unsigned long>(dwMask));
    WritePrivateProfileStringW(pszSection, kKeyBits, sz, pszFile);
}

// The mask of an item list ("10,11,2"); codes it does not know are skipped.
DWORD MaskOfItemList(const wchar_t* pszList)
{
    DWORD dwMask = 0;
    const wchar_t* p = pszList;
    while (*p) {
        int iCode = 0, cDigits = 0;
        // At most four digits form a code; any digits after them are skipped with the rest of the
        // entry, so "12345" is read as 1234 and matches no item.
        for (; *p >= L'0' && *p <= L'9' && cDigits < 4; ++p, ++cDigits)
            iCode = iCode * 10 + (*p - L'0');
        for (const QuickItem& item : kItems)
            if (cDigits > 0 && item.iCode == iCode)
                dwMask |= item.dwBit;
        // Skips the rest of the entry up to the next comma; for example, "10,99,2" gives the bits
        // of items 10 and 2.
        while (*p && *p != L',')
            ++p;
        if (*p == L',')
            ++p;
    }
    return dwMask;
}

// Writes the codes of the set bits, separated by commas; a mask of 0 gives an empty list.
void ItemListOfMask(DWORD dwMask, wchar_t* pszList, size_t cchList)
{
    pszList[0] = 0;
    size_t cch = 0;
    for (const QuickItem& item : kItems) {
        if (!(dwMask & item.dwBit))
            continue;
        // swprintf returns a negative count when the code does not fit, and then cch stays put;
        // all five codes take 12 characters, "10,11,12,1,2".
        int c = std::swprintf(pszList + cch, cchList - cch, cch ? L",%d" : L"%d", item.iCode);
        if (c > 0)
            cch += size_t(c);
    }
}

// The exchange file: in the exchange folder for a monitor of version 3.1 or
// later, else by bare name (the Windows directory).
void QuickSetupFile(wchar_t* pszFile, UINT cchFile)
{
    if (ToolVersionAtLeast(TOOL_QUICK_MONITOR, kMonitorVersion) && QuickSetupIniPath(pszFile, cchFile, FALSE))
        return;
    // wcsncpy copies at most cchFile-1 characters, and the next line always terminates the string.
    std::wcsncpy(pszFile, QUICK_SETUP_INI, cchFile - 1);
    pszFile[cchFile - 1] = 0;
}

// What the exchange needs of the printer: its name, the model file named
// after its data file, and its print processor.
struct QuickPrinter {
    // The printer's name, which is also the name of its section in the exchange file.
    wchar_t szName[MAX_PATH];
    wchar_t szModelPath[MAX_PATH];  // the data file with the extension "INI"; empty when it cannot be named
    const wchar_t* pszModelName;    // the file name part of szModelPath
    // TRUE when the spooler names a print processor that IsOwnPrintProcessorName accepts; it stays
    // FALSE from the memset when none is named.
    BOOL bOwnPrintProcessor;
};

// Turns the data file path into the model file path, as in "C:\dir\DRV.DAT" to "C:\dir\DRV.INI"
// with pszModelName at "DRV.INI"; with no data file given, the driver's level-2 information is
// fetched and freed here.
void ModelFileOfDataFile(HANDLE hPrinter, const wchar_t* pszDataFile, QuickPrinter* pPrinter)
{
    pPrinter->szModelPath[0] = 0;
    pPrinter->pszModelName = pPrinter->szModelPath;
    DRIVER_INFO_2W* pDriver = nullptr;
    if (!pszDataFile) {
        pDriver = static_cast<DRIVER_INFO_2W*>(GetDriverInfoAlloc(hPrinter, 2));
        pszDataFile = pDriver ? pDriver->pDataFile : nullptr;
    }
    // The +4 is room for ".INI"; cutting the extension only shortens the path, so the result and
    // its terminator fit.
    if (pszDataFile && wcslen(pszDataFile) + 4 < MAX_PATH) {
        wcscpy(pPrinter->szModelPath, pszDataFile);
        wchar_t* pszName = wcsrchr(pPrinter->szModelPath, L'\\');
        pszName = pszName ? pszName + 1 : pPrinter->szModelPath;
        // The dot is looked for only in the file name part, so a dot in a directory name is never
        // cut.
        wchar_t* pszDot = wcsrchr(pszName, L'.');
        if (pszDot)
            *pszDot = 0;
        wcscat(pPrinter->szModelPath, L".INI");
        pPrinter->pszModelName = pszName;
    }
    if (pDriver)
        GlobalFree(pDriver);
}

BOOL ReadQuickPrinter(HANDLE hPrinter, const PRINTER_INFO_2W* pGiven, const wchar_t* pszDataFile,
                      QuickPrinter* pPrinter)
{
    // Zeroed first, so that a failure leaves an empty name and model path.
    std::memset(pPrinter, 0, sizeof(*pPrinter));
    PRINTER_INFO_2W* pRead = nullptr;
    const PRINTER_INFO_2W* pInfo = pGiven;
    // Uses the caller's printer information when given, else reads level 2 itself and frees it
    // before returning.
    if (!pInfo)
        pInfo = pRead = static_cast<PRINTER_INFO_2W*>(GetPrinterInfoAlloc(hPrinter, 2));
    // Without a name that fits, the model file is not derived and the caller gives up.
    BOOL bRead = pInfo && pInfo->pPrinterName && wcslen(pInfo->pPrinterName) < MAX_PATH;
    if (bRead) {
        wcscpy(pPrinter->szName, pInfo->pPrinterName);
        pPrinter->bOwnPrintProcessor = pInfo->pPrintProcessor && IsOwnPrintProcessorName(pInfo->pPrintProcessor);
    }
    if (pRead)
        GlobalFree(pRead);
    if (bRead)
        ModelFileOfDataFile(hPrinter, pszDataFile, pPrinter);
    return bRead;
}

// The language code of the file's sections: at most 3 characters.
void LanguageCode(wchar_t* pszLang)
{
    wchar_t sz[32] = L"";
    // The code comes from a string resource and is cut to three characters.
    LoadStringW(g_hResModule, IDS_QUICK_SETUP_LANGUAGE, sz, 32);
    std::wcsncpy(pszLang, sz, kLangChars - 1);
    pszLang[kLangChars - 1] = 0;
}

void WriteIfDifferent(const wchar_t* pszFile, const wchar_t* pszSection, const wchar_t* pszKey,
                      const wchar_t* pszValue)
{
    wchar_t sz[MAX_PATH];
    ReadText(pszFile, pszSection, pszKey, sz, MAX_PATH);
    // Case-sensitive: a value differing only in case is written again.
    if (wcscmp(sz, pszValue) != 0)
        WritePrivateProfileStringW(pszSection, pszKey, pszValue, pszFile);
}

// The first steps of both directions: the printer served last, its model
// file and language, and the print processor keys.
void PrepareFile(const wchar_t* pszFile, const QuickPrinter& printer, const PrivateJobSettings& priv)
{
    // Each printer has its own section, named after it.
    const wchar_t* pszSection = printer.szName;
    wchar_t sz[MAX_PATH];
    ReadText(pszFile, kMonitorSection, kKeyPrinter, sz, MAX_PATH);
    // Writes "Printer" and the model file only when another printer was served last; for the same
    // printer, Model is not checked again.
    if (wcscmp(sz, printer.szName) != 0) {
        WritePrivateProfileStringW(kMonitorSection, kKeyPrinter, printer.szName, pszFile);
        WriteIfDifferent(pszFile, pszSection, kKeyModel, printer.pszModelName);
    }
    wchar_t szLang[kLangChars];
    LanguageCode(szLang);
    // The language is checked on every call.
    WriteIfDifferent(pszFile, pszSection, kKeyLang, szLang);

    // Build B leaves "Proc" to the duplex-unit models' own rules.
    const BOOL bProcTouched = !IsBuildB() || !IsDuplexUnitModel(&priv);
    ReadText(pszFile, pszSection, kKeyProcessor, sz, MAX_PATH);
    // With the driver's own processor, a present processor key is deleted and "New" is set to 1;
    // "Proc" is deleted too unless the build-B duplex-unit rule holds.
    if (printer.bOwnPrintProcessor) {
        if (sz[0]) {
            WritePrivateProfileStringW(pszSection, kKeyNew, L"1", pszFile);
            WritePrivateProfileStringW(pszSection, kKeyProcessor, nullptr, pszFile);
            if (bProcTouched)
                WritePrivateProfileStringW(pszSection, kKeyProc, nullptr, pszFile);
        }
    } else if (wcscmp(sz, kOtherProcessor) != 0) {
        WritePrivateProfileStringW(pszSection, kKeyNew, L"1", pszFile);
        WritePrivateProfileStringW(pszSection, kKeyProcessor, kOtherProcessor, pszFile);
        if (IsBuildB()) {
            if (bProcTouched)
                WritePrivateProfileStringW(pszSection, kKeyProc, L"1", pszFile);
        } else {
            // Outside build B, "Proc" is deleted for a record with DUPLEX_UNIT set and is "1"
            // otherwise.
            WritePrivateProfileStringW(pszSection, kKeyProc, (priv.wDuplexFlags & DUPLEX_UNIT) ? nullptr : L"1",
                                       pszFile);
        }
    }
}

// A value of a feature the description offers: one of its options' values.
BOOL DescriptionOffers(const PrinterDescription* pDesc, WORD wPredefined, LONG lValue)
{
    // Without a description, no value is offered, so ApplyItem leaves the multipage, toner and
    // media items unchanged.
    if (!pDesc)
        return FALSE;
    // The first call, with no buffer, only counts the values; the second fills the buffer.
    const DWORD cValues = ListOptionValues(pDesc, wPredefined, nullptr);
    if (cValues == 0)
        return FALSE;
    LONG* pValues = static_cast<LONG*>(GlobalAlloc(GPTR, cValues * sizeof(LONG)));
    if (!pValues)
        return FALSE;
    ListOptionValues(pDesc, wPredefined, pValues);
    BOOL bFound = FALSE;
    for (DWORD i = 0; i < cValues && !bFound; ++i)
        bFound = pValues[i] == lValue;
    GlobalFree(pValues);
    return bFound;
}

// One stored value into the record, when it is one the record can hold.
void ApplyItem(const QuickItem& item, LONG lValue, JobSettings* pJob, const PrinterDescription* pDesc)
{
    // Each value is checked before it is stored; a refused value leaves the record as it was.
    PrivateJobSettings& priv = pJob->priv;
    switch (item.dwBit) {
    case QUICK_ITEM_MULTIPAGE:
        if (!DescriptionOffers(pDesc, PREDEF_MULTIPLEPAGE, lValue))
            return;
        priv.sMultiplePage = int16_t(lValue);
        // For example, value 4 with dmScale 100 and CAPS_COPIES_KNOWN set gives sMultiplePage 4
        // and lPosterTiles 1; a negative value is copied to both.
        priv.renderBlock.lPosterTiles =
            (lValue < 0 || pJob->dm.dmScale != 100 || (!(priv.wPrinterCaps & CAPS_COPIES_KNOWN) && lValue >= 4))
                ? lValue
                : 1;
        break;
    case QUICK_ITEM_TONER_SAVE:
        if (DescriptionOffers(pDesc, PREDEF_TONERSAVEMODE, lValue))
            priv.sTonerSave = int16_t(lValue);
        break;
    case QUICK_ITEM_MEDIA:
        if (DescriptionOffers(pDesc, PREDEF_MEDIATYPE, lValue))
            priv.sMediaType = int16_t(lValue);
        break;
    case QUICK_ITEM_DUPLEX:
        // The value must fit in the low 9 bits and name a binding below kBindingTypes.
        if (lValue < 0 || lValue > kDuplexItemBits || (lValue & DUPLEX_BINDING_MASK) >= kBindingTypes)
            return;
        // Only the low 9 bits are replaced; the other bits of wDuplexFlags stay, and dmDuplex is
        // derived again from the new flags.
        priv.wDuplexFlags = WORD((priv.wDuplexFlags & ~kDuplexItemBits) | WORD(lValue));
        pJob->dm.dmDuplex = DuplexModeOf(pJob);
        break;
    case QUICK_ITEM_SOURCE:
        // Only a source the monitor chose carries bits above the bin code.
        if (lValue < 0 || !(lValue & ~LONG(QUICK_SOURCE_BIN_MASK)))
            return;
        {
            // The bin code in the low bits; a bin the model does not allow becomes
            // QUICK_SOURCE_FALLBACK, in both the default source and the first-page source.
            const int iBin = int(lValue & QUICK_SOURCE_BIN_MASK);
            const int16_t sSource = QuickSetupSourceAllowed(&priv, iBin) ? int16_t(iBin) : int16_t(QUICK_SOURCE_FALLBACK);
            pJob->dm.dmDefaultSource = sSource;
            priv.sFirstPageSource = sSource;
        }
        break;
    default:
        break;
    }
}

// The item mask of the model file's language section: "Bits", or the
// mask of its "Set".
FileNumber ReadModelBits(const wchar_t* pszModelPath, const wchar_t* pszLang, LONG* plBits)
{
    // With no model path, there is nothing to read; only the "Bits" key of the language section is
    // read.
    if (!pszModelPath[0])
        return NUMBER_MISSING;
    return ReadNumber(pszModelPath, pszLang, kKeyBits, plBits);
}

// The value the file should hold for an item of the finished record; FALSE
// when the item is not written.
BOOL RecordedValue(const QuickItem& item, const JobSettings* pJob, const wchar_t* pszFile, const wchar_t* pszSection,
                   LONG* plValue)
{
    const PrivateJobSettings& priv = pJob->priv;
    switch (item.dwBit) {
    case QUICK_ITEM_MULTIPAGE:
        *plValue = (priv.sMultiplePage > 1 || priv.renderBlock.lPosterTiles >= 1) ? priv.sMultiplePage
                                                                                   : priv.renderBlock.lPosterTiles;
        return TRUE;
    case QUICK_ITEM_TONER_SAVE:
        *plValue = priv.sTonerSave;
        return TRUE;
    case QUICK_ITEM_MEDIA:
        *plValue = priv.sMediaType;
        return TRUE;
    case QUICK_ITEM_DUPLEX:
        *plValue = priv.wDuplexFlags & kDuplexItemBits;
        return TRUE;
    case QUICK_ITEM_SOURCE: {
        // Written only over a source the monitor chose.
        LONG lStored = 0;
        // An unreadable stored source, or one with no bits above the bin code, is left alone.
        if (ReadNumber(pszFile, pszSection, item.pszKey, &lStored) != NUMBER_READ ||
            !(lStored & ~LONG(QUICK_SOURCE_BIN_MASK)))
            return FALSE;
        *plValue = (lStored & ~LONG(QUICK_SOURCE_BIN_MASK)) | (pJob->dm.dmDefaultSource & QUICK_SOURCE_BIN_MASK);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

// The model file of the Device Options panel: the system directory and the
// printer's "Model" value, which must be a bare file name.
BOOL SystemModelFile(const wchar_t* pszModel, wchar_t* pszPath, UINT cchPath)
{
    // A bare name keeps the path inside the system directory.
    if (!IsBareFileName(U16(pszModel)))
        return FALSE;
    wchar_t szSystem[MAX_PATH];
    UINT cch = GetSystemDirectoryW(szSystem, MAX_PATH);
    // The directory, the backslash, the name and the terminator must all fit in cchPath.
    if (cch == 0 || cch >= MAX_PATH || cch + 1 + wcslen(pszModel) + 1 > cchPath)
        return FALSE;
    std::swprintf(pszPath, cchPath, L"%ls\\%ls", szSystem, pszModel);
    return TRUE;
}

}  // namespace

// ---------------------------------------------------------------------------
// The two directions

void ApplyQuickSetup(HANDLE hPrinter, JobSettings* pJob, const PRINTER_INFO_2W* pInfo, const PrinterDescription* pDesc,
                     const wchar_t* pszDataFile)
{
    wchar_t szFile[MAX_PATH], sz[MAX_PATH];
    QuickSetupFile(szFile, MAX_PATH);
    // An exchange file inside the system directory is not used.
    if (!OutsideSystemDirectory(szFile))
        return;
    // The monitor has never stored anything.
    ReadText(szFile, kMonitorSection, kKeyPrinter, sz, MAX_PATH);
    if (!sz[0])
        return;
    // Opening only reads: every context opens here, the spooler's own
    // window-less calls too, and a program started from the spooler's
    // process would run as the system. The file is brought up to date and
    // the monitor told when a person confirms a sheet (RecordQuickSetup).
    if (!pJob->priv.bQuickPrintSetup)
        return;
    // Freed on each return below.
    QuickPrinter* pPrinter = static_cast<QuickPrinter*>(GlobalAlloc(GPTR, sizeof(QuickPrinter)));
    if (!pPrinter)
        return;
    if (!ReadQuickPrinter(hPrinter, pInfo, pszDataFile, pPrinter)) {
        GlobalFree(pPrinter);
        return;
    }

    const wchar_t* pszSection = pPrinter->szName;
    // The mask comes from the file's "Bits", else from the model file's language section. If both
    // are missing it stays -1, so every item in the file is applied.
    LONG lBits = -1;
    FileNumber bits = ReadNumber(szFile, pszSection, kKeyBits, &lBits);
    if (bits == NUMBER_MISSING) {
        wchar_t szLang[kLangChars];
        LanguageCode(szLang);
        bits = ReadModelBits(pPrinter->szModelPath, szLang, &lBits);
        if (bits == NUMBER_MISSING)
            lBits = -1;
    }
    // A mask nobody can read applies nothing.
    if (bits == NUMBER_DAMAGED)
        lBits = 0;

    // A description is acquired only when the caller gives none, and only that one is released.
    PrinterDescription* pAcquired = pDesc ? nullptr : AcquireDescription(hPrinter, TRUE);
    if (pAcquired)
        pDesc = pAcquired;
    for (const QuickItem& item : kItems) {
        // DWORD(-1) has every bit set, so every item passes this test.
        if (!(DWORD(lBits) & item.dwBit))
            continue;
        // A value that is missing (the driver itself leaves the items
        // unwritten when the model file has no item list) or damaged
        // changes nothing: read as 0 it would switch duplex off.
        LONG lValue = 0;
        if (ReadNumber(szFile, pszSection, item.pszKey, &lValue) == NUMBER_READ)
            ApplyItem(item, lValue, pJob, pDesc);
    }
    if (pAcquired)
        ReleaseDescription(pAcquired);
    GlobalFree(pPrinter);
}

void RecordQuickSetup(PrinterContext* pContext)
{
    const JobSettings* pJob = &pContext->jobSettings;
    const PrivateJobSettings& priv = pJob->priv;
    // With quick setup off, nothing is written and only the monitor is started;
    // StartQuickSetupMonitor does nothing then unless a monitor window exists.
    if (!priv.bQuickPrintSetup) {
        StartQuickSetupMonitor(&priv);
        return;
    }
    wchar_t szFile[MAX_PATH], szSet[MAX_PATH];
    QuickSetupFile(szFile, MAX_PATH);
    QuickPrinter* pPrinter = static_cast<QuickPrinter*>(GlobalAlloc(GPTR, sizeof(QuickPrinter)));
    if (!pPrinter)
        return;
    if (!ReadQuickPrinter(pContext->hPrinter, nullptr, nullptr, pPrinter)) {
        GlobalFree(pPrinter);
        return;
    }
    // Refreshes the printer, model, language and processor keys before the items.
    PrepareFile(szFile, *pPrinter, priv);
    const wchar_t* pszSection = pPrinter->szName;

    LONG lBits = -1;
    ReadText(szFile, pszSection, kKeySet, szSet, MAX_PATH);
    // With no "Set" in the file, the model file's list is copied in together with its mask, so
    // that later reads find it in the file.
    if (!szSet[0]) {
        // Without a model file the monitor is not started.
        if (!pPrinter->szModelPath[0]) {
            GlobalFree(pPrinter);
            return;
        }
        wchar_t szLang[kLangChars];
        LanguageCode(szLang);
        ReadText(pPrinter->szModelPath, szLang, kKeySet, szSet, MAX_PATH);
        if (szSet[0]) {
            WritePrivateProfileStringW(pszSection, kKeySet, szSet, szFile);
            lBits = LONG(MaskOfItemList(szSet));
            WriteMask(szFile, pszSection, DWORD(lBits));
        }
    }
    // When "Set" was in the file, or neither file had one, the mask comes from "Bits": missing
    // keeps -1 (all items), damaged gives 0 (none).
    if (!szSet[0] || lBits == -1) {
        if (ReadNumber(szFile, pszSection, kKeyBits, &lBits) == NUMBER_DAMAGED)
            lBits = 0;
    }

    for (const QuickItem& item : kItems) {
        LONG lValue = 0, lStored = 0;
        // Items outside the mask, and a source the monitor did not choose, are skipped.
        if (!(DWORD(lBits) & item.dwBit) || !RecordedValue(item, pJob, szFile, pszSection, &lValue))
            continue;
        // A value is written only when the stored one is unreadable or differs, so an unchanged
        // file is not touched.
        if (ReadNumber(szFile, pszSection, item.pszKey, &lStored) != NUMBER_READ || lStored != lValue)
            WriteNumber(szFile, pszSection, item.pszKey, lValue);
    }
    GlobalFree(pPrinter);
    // The monitor is started only after the file is up to date.
    StartQuickSetupMonitor(&priv);
}

DWORD ReadQuickSetupItems(HANDLE hPrinter, const JobSettings* pJob)
{
    // With quick setup off, no items are offered.
    if (!pJob->priv.bQuickPrintSetup)
        return 0;
    // szLang can hold up to 11 characters, so a longer "Lang" value is cut.
    wchar_t szFile[MAX_PATH], szModel[MAX_PATH], szLang[kLangChars + 8], szSet[MAX_PATH], szModelPath[MAX_PATH];
    QuickSetupFile(szFile, MAX_PATH);
    QuickPrinter* pPrinter = static_cast<QuickPrinter*>(GlobalAlloc(GPTR, sizeof(QuickPrinter)));
    if (!pPrinter)
        return 0;
    // All items, when the printer cannot be read or no mask can be found.
    DWORD dwMask = QUICK_ITEMS_ALL;
    if (ReadQuickPrinter(hPrinter, nullptr, nullptr, pPrinter)) {
        const wchar_t* pszSection = pPrinter->szName;
        ReadText(szFile, pszSection, kKeyModel, szModel, MAX_PATH);
        ReadText(szFile, pszSection, kKeyLang, szLang, ARRAYSIZE(szLang));
        ReadText(szFile, pszSection, kKeySet, szSet, MAX_PATH);
        BOOL bFromModel = FALSE;
        // Here the model file is the file's own "Model" value in the system directory, read with
        // the file's "Lang", not the model path derived from the driver's data file.
        if (!szSet[0] && SystemModelFile(szModel, szModelPath, MAX_PATH)) {
            ReadText(szModelPath, szLang, kKeySet, szSet, MAX_PATH);
            if (szSet[0]) {
                WritePrivateProfileStringW(pszSection, kKeySet, szSet, szFile);
                dwMask = MaskOfItemList(szSet);
                WriteMask(szFile, pszSection, dwMask);
                bFromModel = TRUE;
            }
        }
        LONG lBits = 0;
        if (!bFromModel)
            dwMask = ReadNumber(szFile, pszSection, kKeyBits, &lBits) == NUMBER_READ ? DWORD(lBits) : QUICK_ITEMS_ALL;
    }
    GlobalFree(pPrinter);
    return dwMask & QUICK_ITEMS_ALL;
}

void WriteQuickSetupItems(HANDLE hPrinter, const JobSettings* pJob, DWORD dwMask)
{
    wchar_t szFile[MAX_PATH], szList[32], szStored[MAX_PATH], szModel[MAX_PATH], szLang[kLangChars + 8];
    wchar_t szModelPath[MAX_PATH];
    QuickSetupFile(szFile, MAX_PATH);
    QuickPrinter* pPrinter = static_cast<QuickPrinter*>(GlobalAlloc(GPTR, sizeof(QuickPrinter)));
    if (!pPrinter)
        return;
    if (!ReadQuickPrinter(hPrinter, nullptr, nullptr, pPrinter)) {
        GlobalFree(pPrinter);
        return;
    }
    const wchar_t* pszSection = pPrinter->szName;
    // Bits that are not items, such as QUICK_SOURCE_OFFERED, are dropped before anything is
    // written.
    dwMask &= QUICK_ITEMS_ALL;
    ItemListOfMask(dwMask, szList, ARRAYSIZE(szList));
    // The list to compare with is the file's "Set", else the one in the model file named by
    // "Model".
    ReadText(szFile, pszSection, kKeySet, szStored, MAX_PATH);
    if (!szStored[0]) {
        ReadText(szFile, pszSection, kKeyModel, szModel, MAX_PATH);
        ReadText(szFile, pszSection, kKeyLang, szLang, ARRAYSIZE(szLang));
        if (SystemModelFile(szModel, szModelPath, MAX_PATH))
            ReadText(szModelPath, szLang, kKeySet, szStored, MAX_PATH);
    }
    // Case-insensitive; when the lists match, nothing is written and the monitor is not started.
    // For example, a mask of multipage and media writes "10,2", the mask, and "New" set to 1.
    if (_wcsicmp(szList, szStored) != 0) {
        WritePrivateProfileStringW(pszSection, kKeySet, szList, szFile);
        WriteMask(szFile, pszSection, dwMask);
        WritePrivateProfileStringW(pszSection, kKeyNew, L"1", szFile);
        StartQuickSetupMonitor(&pJob->priv);
    }
    GlobalFree(pPrinter);
}

BOOL StartQuickSetupMonitor(const PrivateJobSettings* pPriv)
{
    // A running monitor is found by its window class.
    const HWND hMonitor = FindWindowW(kMonitorClass, nullptr);
    if (!hMonitor && !pPriv->bQuickPrintSetup)
        return FALSE;
    wchar_t szProgram[MAX_PATH], szFile[MAX_PATH], szLine[2 * MAX_PATH + 16];
    // The path is the driver directory, a backslash and the program's name; the length check
    // leaves room for the terminator.
    if (!ToolDriverDirectory(szProgram, MAX_PATH) || wcslen(szProgram) + 1 + wcslen(QUICK_MONITOR_EXE) >= MAX_PATH)
        return FALSE;
    wcscat(szProgram, L"\\");
    wcscat(szProgram, QUICK_MONITOR_EXE);
    szLine[0] = 0;
    // The program path is the first argument of the command line.
    if (!AppendCommandArgument(szLine, ARRAYSIZE(szLine), szProgram))
        return FALSE;
    // " 0" only when a monitor window exists and quick setup is off; " 1" otherwise.
    wcscat(szLine, (!hMonitor || pPriv->bQuickPrintSetup) ? L" 1" : L" 0");
    // The file's path is passed only to a monitor recent enough to use that path, which is the
    // same test QuickSetupFile uses.
    if (ToolVersionAtLeast(TOOL_QUICK_MONITOR, kMonitorVersion) && QuickSetupIniPath(szFile, MAX_PATH, FALSE)) {
        wcscat(szLine, L" ");
        if (!AppendCommandArgument(szLine, ARRAYSIZE(szLine), szFile))
            return FALSE;
    }
    return StartCompanionProgram(szProgram, szLine, nullptr);
}

BOOL QuickSetupSourceAllowed(const PrivateJobSettings* pPriv, int iBin)
{
    const BYTE bCode = pPriv->bModelCode;
    const WORD wOptions = pPriv->wInstalledOptions;
    // Bit 0x0001 of the installed options enables the lower bin in every test below.
    const BOOL bLower = (wOptions & 0x0001) != 0;
    const BOOL bDuplexUnit = IsDuplexUnitModelCode(bCode);
    BOOL bAllowed = FALSE;
    // The tests add up: a bin passes when any test that applies passes it. For example, a model
    // with code 1 and no duplex unit meets both the second and the third test.
    if (bCode == 0 || bDuplexUnit)
        bAllowed |= iBin == DMBIN_UPPER || iBin == DMBIN_MANUAL || iBin == 258 || (iBin == DMBIN_LOWER && bLower);
    if (!bDuplexUnit)
        bAllowed |= iBin == DMBIN_UPPER || iBin == DMBIN_MANUAL || (iBin == DMBIN_LOWER && bLower);
    // With code 1, bin 256 needs option bit 0x0002 and bin 257 needs 0x0004; with wOptions 0x0002,
    // bin 256 passes and bin 257 does not.
    if (bCode == 1)
        bAllowed |= iBin == DMBIN_UPPER || iBin == DMBIN_MANUAL || iBin == 258 || (iBin == DMBIN_LOWER && bLower) ||
                    (iBin == 256 && (wOptions & 0x0002)) || (iBin == 257 && (wOptions & 0x0004));
    // With code 2, the lower bin passes without option bit 0x0001.
    if (bCode == 2)
        bAllowed |= iBin == DMBIN_UPPER || iBin == DMBIN_LOWER ||
                    ((iBin == DMBIN_MANUAL || iBin == 258) && (wOptions & 0x0008)) ||
                    (iBin == 256 && (wOptions & 0x0007)) || (iBin == 257 && (wOptions & 0x0002));
    return bAllowed;
}

// ---------------------------------------------------------------------------
// The Setting dialog

namespace {

// Ties a check box of the dialog to its item bit.
struct SettingBox {
    int id;
    DWORD dwBit;
};
const SettingBox kBoxes[] = {
    {IDC_QSD_MULTIPAGE, QUICK_ITEM_MULTIPAGE}, {IDC_QSD_DUPLEX, QUICK_ITEM_DUPLEX},
    {IDC_QSD_TONER_SAVE, QUICK_ITEM_TONER_SAVE}, {IDC_QSD_SOURCE, QUICK_ITEM_SOURCE},
    {IDC_QSD_MEDIA, QUICK_ITEM_MEDIA},
};

// The dialog works on the context's mask word itself (several sheets may
// run in one process): its item bits are the working copy.
void OnSettingInit(HWND hDlg, PrinterContext* pContext)
{
    // Boxes are ticked from the context's word, not from a copy.
    const DWORD dwWord = pContext->dialogs.dwQuickSetupMask;
    for (const SettingBox& box : kBoxes)
        CheckDlgButton(hDlg, box.id, (dwWord & box.dwBit) ? BST_CHECKED : BST_UNCHECKED);
    // The duplex box shows the manual duplex text in build B, or for a model without a duplex
    // unit.
    if (IsBuildB() || !IsDuplexUnitModel(&pContext->jobSettings.priv)) {
        wchar_t sz[64] = L"";
        if (LoadStringW(pContext->hResModule, IDS_MANUAL_DUPLEX, sz, 64))
            SetDlgItemTextW(hDlg, IDC_QSD_DUPLEX, sz);
    }
    // QUICK_SOURCE_OFFERED in the word decides whether the source box is shown.
    if (!(dwWord & QUICK_SOURCE_OFFERED)) {
        // The media type box takes the place of the hidden source box.
        HWND hSource = GetDlgItem(hDlg, IDC_QSD_SOURCE);
        RECT rc;
        GetWindowRect(hSource, &rc);
        // The window rectangle is in screen coordinates; mapping its two corners gives the dialog
        // position at which the media box is placed.
        MapWindowPoints(nullptr, hDlg, reinterpret_cast<POINT*>(&rc), 2);
        ShowWindow(hSource, SW_HIDE);
        EnableWindow(hSource, FALSE);
        SetWindowPos(GetDlgItem(hDlg, IDC_QSD_MEDIA), nullptr, rc.left, rc.top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    CentreOverSheet(hDlg);
}

void OnBoxClicked(HWND hDlg, PrinterContext* pContext, const SettingBox& box)
{
    // A reference, so each click changes the context's word directly.
    DWORD& dwWord = pContext->dialogs.dwQuickSetupMask;
    const DWORD dwItems = dwWord & QUICK_ITEMS_ALL;
    // The last chosen item cannot be taken away: its box stays ticked.
    if ((dwItems & box.dwBit) && (dwItems & ~box.dwBit) == 0) {
        CheckDlgButton(hDlg, box.id, BST_CHECKED);
        return;
    }
    dwWord ^= box.dwBit;
    // The box is set from the word, so the box and the bit agree after every click.
    CheckDlgButton(hDlg, box.id, (dwWord & box.dwBit) ? BST_CHECKED : BST_UNCHECKED);
}

INT_PTR CALLBACK QuickSetupDialogProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == WM_INITDIALOG) {
        // The context comes from lParam and is attached to the window, where WindowContext finds
        // it for later messages.
        PrinterContext* pContext = AdoptDialogContext(hDlg, lParam, 0);
        if (!pContext)
            return FALSE;
        OnSettingInit(hDlg, pContext);
        return TRUE;
    }
    PrinterContext* pContext = WindowContext(hDlg);
    if (!pContext || uMsg != WM_COMMAND)
        return FALSE;
    const WORD wId = LOWORD(wParam);
    if (wId == IDOK || wId == IDCANCEL) {
        // OK ends with 1 and Cancel with 0; neither undoes changes made to the word.
        EndDialog(hDlg, wId == IDOK ? 1 : 0);
        return TRUE;
    }
    for (const SettingBox& box : kBoxes) {
        // Only clicks on the listed boxes change the word; other notifications are not handled.
        if (box.id == wId && HIWORD(wParam) == BN_CLICKED) {
            OnBoxClicked(hDlg, pContext, box);
            return TRUE;
        }
    }
    return FALSE;
}

}  // namespace

INT_PTR RunQuickSetupDialog(HWND hOwner, PrinterContext* pContext, DWORD* pdwMask)
{
    // An invalid context or a null pdwMask returns 0 and leaves *pdwMask untouched.
    if (!IsValidContext(pContext) || !pdwMask)
        return 0;
    // The word starts as the caller's mask, non-item bits such as QUICK_SOURCE_OFFERED included,
    // which OnSettingInit reads.
    pContext->dialogs.dwQuickSetupMask = *pdwMask;
    INT_PTR iResult = DialogBoxParamW(pContext->hResModule, MAKEINTRESOURCEW(IDD_QUICK_SETUP), hOwner,
                                      QuickSetupDialogProc, reinterpret_cast<LPARAM>(pContext));
    *pdwMask = pContext->dialogs.dwQuickSetupMask & QUICK_ITEMS_ALL;
    // DialogBoxParamW's failure result, -1, is returned as 0, the same as Cancel.
    return iResult == 1 ? 1 : 0;
}

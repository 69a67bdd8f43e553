// drvhost: installs the bundled sample printer of a build (build A: driver
// VLN7U03A.DLL, its resource library, the model library VLN7653A.DLL and
// VLN700K.PPD; build B: RGUMV04A.DLL, RGLMV04A.DLL, R65MV04A.DLL and
// XPJ5560J.PPD; all beside this program) into the spooler on first use,
// then calls the driver's entry points like the spooler and applications
// do and prints what they answer.
//
//   drvhost [--build A|B] [--printer NAME] report
//   drvhost [--build A|B] [--printer NAME] query [--paper X] [--source Y] [--copies N]
//   drvhost [--build A|B] [--printer NAME] defaults
//   drvhost [--build A|B] [--printer NAME] docevent
//   drvhost [--build A|B] [--printer NAME] ui [--screenshots DIR]
//   drvhost [--build A|B] [--printer NAME] props [--screenshots DIR]
//   drvhost templates --screenshots DIR [--build A|B]
#include <windows.h>
#include <winspool.h>
#include <winddiui.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "devtools/drvhost/sheet_ui.h"
#include "devtools/drvhost/templates.h"
#include "entry/spooler_entry.h"

namespace {

// The bundled sample printer of each build: the driver, its resource
// library, the model library (the sheet loads it from the description
// file's folder, so it is installed as a dependent file beside it), the
// model's options file (which panels the Advanced page offers; the sheet
// reads it from the driver directory's "3"; build B's sample has none) and
// the description file. The driver name is the description's model name.
struct SampleFiles {
    // Build letter that --build is matched against, ignoring case, so "b" selects the second
    // entry.
    const wchar_t* pszBuild;
    const wchar_t* pszDriverDll;
    const wchar_t* pszResourceDll;
    const wchar_t* pszModelDll;
    const wchar_t* pszOptionsFile;
    const wchar_t* pszDescription;
    // Name the driver is registered under with AddPrinterDriverW and that the printer queue refers
    // to.
    const wchar_t* pszDriverName;
    // Name of the printer queue that is created on first use and opened whenever --printer is not
    // given.
    const wchar_t* pszPrinter;
};

// Exactly one entry per build; wmain rejects any --build value that matches none of these letters.
const SampleFiles kSamples[] = {
    {L"A", L"VLN7U03A.DLL", L"VLN7L03A.DLL", L"VLN7653A.DLL", L"VLN700KD.DAT", L"VLN700K.PPD", L"TARSEN VL-N700K",
     L"TARSEN VL-N700K (sample)"},
    {L"B", L"RGUMV04A.DLL", L"RGLMV04A.DLL", L"R65MV04A.DLL", L"X5560Jef.dat", L"XPJ5560J.PPD", L"Mervane XPJ-5560J",
     L"Mervane XPJ-5560J (sample)"},
};

// Characters per paper name slot in a DC_PAPERNAMES answer; name i starts at element i times 64.
const int kPaperNameChars = 64;
// Characters per bin name slot in a DC_BINNAMES answer; bin name i starts at element i times 24.
const int kBinNameChars = 24;

// Signatures of the four driver exports resolved by LoadDriver, matching how the spooler and
// applications call them.
typedef DWORD(WINAPI* PFN_CAPS)(HANDLE, PWSTR, WORD, void*, DEVMODEW*);
typedef BOOL(WINAPI* PFN_QUERY)(DevQueryPrintInfo*);
typedef BOOL(WINAPI* PFN_CONVERT)(LPWSTR, DEVMODEW*, DEVMODEW*, LONG*, DWORD);
typedef int(WINAPI* PFN_DOCEVENT)(HANDLE, HDC, int, ULONG, PVOID, ULONG, PVOID);

// The loaded driver module and its four resolved entry points; LoadDriver fills every member, and
// wmain frees hModule at the end.
struct Driver {
    HMODULE hModule;
    PFN_CAPS pfnCaps;
    PFN_QUERY pfnQuery;
    PFN_CONVERT pfnConvert;
    PFN_DOCEVENT pfnDocEvent;
};

// Folder of the running program, where the bundled driver, description and library files are
// expected.
std::wstring ProgramDir()
{
    wchar_t sz[MAX_PATH];
    // A null module handle asks for the path of this executable itself.
    DWORD cch = GetModuleFileNameW(nullptr, sz, MAX_PATH);
    std::wstring path(sz, cch);
    size_t pos = path.find_last_of(L"\\/");
    // Strips the file name; a path with no separator falls back to the current directory.
    return pos == std::wstring::npos ? L"." : path.substr(0, pos);
}

// Directories count as missing, so only a real file passes.
bool FileExists(const std::wstring& path)
{
    DWORD dw = GetFileAttributesW(path.c_str());
    return dw != INVALID_FILE_ATTRIBUTES && !(dw & FILE_ATTRIBUTE_DIRECTORY);
}

// The spooler copies a driver's files from its driver directory.
bool StageFile(const std::wstring& source, std::wstring* pStaged)
{
    // Level 1 on the local server with the default environment yields the folder the spooler
    // installs drivers from.
    wchar_t szDir[MAX_PATH];
    DWORD cb = 0;
    if (!GetPrinterDriverDirectoryW(nullptr, nullptr, 1, reinterpret_cast<BYTE*>(szDir), sizeof(szDir), &cb))
        return false;
    size_t pos = source.find_last_of(L"\\/");
    *pStaged = std::wstring(szDir) + L"\\" + source.substr(pos + 1);
    // FALSE overwrites any earlier staged copy, so a rebuilt file replaces the old one.
    return CopyFileW(source.c_str(), pStaged->c_str(), FALSE) != 0;
}

// Registers the build's driver and creates a queue on the FILE: port, returning false on the first
// failing step.
bool InstallSamplePrinter(const SampleFiles& sample)
{
    std::wstring dir = ProgramDir();
    std::wstring driver, data, resource;
    // Only the driver DLL and description file are required; the dependent files below are
    // optional.
    for (const wchar_t* pszFile : {sample.pszDriverDll, sample.pszDescription}) {
        if (!FileExists(dir + L"\\" + pszFile)) {
            std::fwprintf(stderr, L"drvhost: %ls is missing beside the program (%ls)\n", pszFile, dir.c_str());
            return false;
        }
    }
    // Both files must reach the driver directory before AddPrinterDriverW, since the spooler takes
    // them from there.
    if (!StageFile(dir + L"\\" + sample.pszDriverDll, &driver) || !StageFile(dir + L"\\" + sample.pszDescription, &data)) {
        std::fwprintf(stderr, L"drvhost: cannot copy the driver files into the driver directory\n");
        return false;
    }
    // Dependent files: a list of names, each ended by a zero, and one more zero.
    std::vector<wchar_t> dependent;
    // Each optional file present beside the program is staged; resource serves only as a scratch
    // buffer for its staged path.
    for (const wchar_t* pszFile : {sample.pszResourceDll, sample.pszModelDll, sample.pszOptionsFile}) {
        if (FileExists(dir + L"\\" + pszFile) && StageFile(dir + L"\\" + pszFile, &resource)) {
            dependent.insert(dependent.end(), resource.begin(), resource.end());
            dependent.push_back(0);
        }
    }
    // This zero ends the list; when nothing was staged the vector is just {0}.
    dependent.push_back(0);
    // An empty list still gets two zeros, the form of a list holding no names.
    if (dependent.size() == 1)
        dependent.push_back(0);
    DRIVER_INFO_3W info = {};
    // Version 3 is the user-mode driver version matching DRIVER_INFO_3W.
    info.cVersion = 3;
    info.pName = const_cast<wchar_t*>(sample.pszDriverName);
    // These point into the local strings, which stay alive until AddPrinterDriverW returns.
    info.pDriverPath = &driver[0];
    // The same DLL is both the rendering module and the configuration module whose entry points
    // LoadDriver resolves.
    info.pConfigFile = &driver[0];
    info.pDataFile = &data[0];
    info.pDependentFiles = dependent.data();
    // Level 3 tells the spooler to read the buffer as DRIVER_INFO_3W.
    if (!AddPrinterDriverW(nullptr, 3, reinterpret_cast<BYTE*>(&info))) {
        std::fwprintf(stderr, L"drvhost: AddPrinterDriver failed (%lu)\n", GetLastError());
        return false;
    }
    PRINTER_INFO_2W printer = {};
    printer.pPrinterName = const_cast<wchar_t*>(sample.pszPrinter);
    // Output to the FILE: port, raw data through winprint.
    printer.pPortName = const_cast<wchar_t*>(L"FILE:");
    printer.pDriverName = const_cast<wchar_t*>(sample.pszDriverName);
    printer.pPrintProcessor = const_cast<wchar_t*>(L"winprint");
    printer.pDatatype = const_cast<wchar_t*>(L"RAW");
    printer.Attributes = PRINTER_ATTRIBUTE_LOCAL;
    // The returned handle is only used to confirm creation and is closed at once; callers reopen
    // by name.
    HANDLE h = AddPrinterW(nullptr, 2, reinterpret_cast<BYTE*>(&printer));
    if (!h) {
        std::fwprintf(stderr, L"drvhost: AddPrinter failed (%lu)\n", GetLastError());
        return false;
    }
    ClosePrinter(h);
    std::wprintf(L"Installed the sample printer \"%ls\".\n", sample.pszPrinter);
    return true;
}

// A sample printer installed before its options file was bundled gets it
// now, where the spooler would have put it.
void EnsureSampleOptions(const SampleFiles& sample)
{
    // Same driver directory lookup as StageFile; on failure nothing is copied.
    wchar_t szDir[MAX_PATH];
    DWORD cb = 0;
    if (!GetPrinterDriverDirectoryW(nullptr, nullptr, 1, reinterpret_cast<BYTE*>(szDir), sizeof(szDir), &cb))
        return;
    // The spooler keeps version 3 driver files in the "3" subfolder, where the sheet reads the
    // options file.
    std::wstring installed = std::wstring(szDir) + L"\\3\\" + sample.pszOptionsFile;
    std::wstring bundled = ProgramDir() + L"\\" + sample.pszOptionsFile;
    // Copies only when the installed file is missing and a bundled one exists; TRUE never
    // overwrites, and a failed copy is ignored.
    if (!FileExists(installed) && FileExists(bundled))
        CopyFileW(bundled.c_str(), installed.c_str(), TRUE);
}

// Opens the queue; for the sample printer it installs the printer when the first open fails and
// retries once.
bool OpenNamedPrinter(const std::wstring& name, const SampleFiles* pSample, HANDLE* ph)
{
    // Full access is requested for every command, including the read-only ones.
    PRINTER_DEFAULTSW access = {nullptr, nullptr, PRINTER_ALL_ACCESS};
    if (OpenPrinterW(const_cast<wchar_t*>(name.c_str()), ph, &access)) {
        // An already installed sample still gets its options file checked.
        if (pSample)
            EnsureSampleOptions(*pSample);
        return true;
    }
    // A named printer given with --printer is never installed; only the sample gets the
    // install-and-retry path.
    if (pSample && InstallSamplePrinter(*pSample) && OpenPrinterW(const_cast<wchar_t*>(name.c_str()), ph, &access))
        return true;
    std::fwprintf(stderr, L"drvhost: no printer named \"%ls\"\n", name.c_str());
    return false;
}

// Looks up an export by name; null when the module lacks it.
void* Export(HMODULE hModule, const char* pszName)
{
    return reinterpret_cast<void*>(GetProcAddress(hModule, pszName));
}

bool LoadDriver(const SampleFiles& sample, Driver* pDriver)
{
    // Loads the copy beside the program rather than the staged one, so --printer queues are driven
    // by the build's DLL too.
    std::wstring path = ProgramDir() + L"\\" + sample.pszDriverDll;
    pDriver->hModule = LoadLibraryW(path.c_str());
    if (!pDriver->hModule) {
        std::fwprintf(stderr, L"drvhost: cannot load %ls (%lu)\n", path.c_str(), GetLastError());
        return false;
    }
    pDriver->pfnCaps = reinterpret_cast<PFN_CAPS>(Export(pDriver->hModule, "DrvDeviceCapabilities"));
    pDriver->pfnQuery = reinterpret_cast<PFN_QUERY>(Export(pDriver->hModule, "DevQueryPrintEx"));
    pDriver->pfnConvert = reinterpret_cast<PFN_CONVERT>(Export(pDriver->hModule, "DrvConvertDevMode"));
    pDriver->pfnDocEvent = reinterpret_cast<PFN_DOCEVENT>(Export(pDriver->hModule, "DrvDocumentEvent"));
    // All four entry points are required, even though each command uses only one or two.
    if (!pDriver->pfnCaps || !pDriver->pfnQuery || !pDriver->pfnConvert || !pDriver->pfnDocEvent) {
        std::fwprintf(stderr, L"drvhost: %ls lacks an entry point\n", sample.pszDriverDll);
        return false;
    }
    return true;
}

// The driver's default record for the printer.
bool DriverDefaults(const Driver& driver, const std::wstring& name, std::vector<BYTE>* pRecord)
{
    // Zero-filled buffer of JS_TOTAL_SIZE bytes that receives the driver's default record.
    pRecord->assign(JS_TOTAL_SIZE, 0);
    // In: room available; the driver may write back the size it used.
    LONG cb = static_cast<LONG>(JS_TOTAL_SIZE);
    // No input record is given; only the driver's own default is requested into the zeroed buffer.
    if (!driver.pfnConvert(const_cast<wchar_t*>(name.c_str()), nullptr,
                           reinterpret_cast<DEVMODEW*>(pRecord->data()), &cb, 4 /* driver default */)) {
        std::fwprintf(stderr, L"drvhost: DrvConvertDevMode(driver default) failed\n");
        return false;
    }
    return true;
}

// Formats a capability answer, naming the all-ones value the driver gives for a capability it does
// not answer.
std::wstring Answer(DWORD dw)
{
    // All bits set is -1 as a DWORD.
    if (dw == 0xFFFFFFFFu)
        return L"-1 (not answered)";
    return std::to_wstring(dw);
}

// Prints every capability the driver reports for the printer; it returns 0 even when some
// questions go unanswered.
int Report(const Driver& d, HANDLE h, const std::wstring& name)
{
    wchar_t* pszName = const_cast<wchar_t*>(name.c_str());
    std::wprintf(L"Capabilities of \"%ls\"\n\n", pszName);

    // A null output buffer asks only for the count, which sizes the buffers filled below.
    DWORD cPapers = d.pfnCaps(h, pszName, DC_PAPERS, nullptr, nullptr);
    // Zero and -1 both skip the list and print the raw answer instead.
    if (cPapers != 0xFFFFFFFFu && cPapers > 0) {
        std::vector<WORD> codes(cPapers);
        std::vector<POINT> sizes(cPapers);
        std::vector<wchar_t> names(size_t(cPapers) * kPaperNameChars);
        // Codes, sizes and names come from separate calls and are matched up by index.
        d.pfnCaps(h, pszName, DC_PAPERS, codes.data(), nullptr);
        d.pfnCaps(h, pszName, DC_PAPERSIZE, sizes.data(), nullptr);
        d.pfnCaps(h, pszName, DC_PAPERNAMES, names.data(), nullptr);
        std::wprintf(L"Papers (%lu):\n", cPapers);
        // Sizes are in tenths of a millimetre, so 2100 x 2970 prints as 210.0 x 297.0 mm; the .64
        // precision stops at the slot end when a name has no terminator.
        for (DWORD i = 0; i < cPapers; ++i)
            std::wprintf(L"  %3u  %-24.64ls %6.1f x %6.1f mm\n", codes[i], &names[size_t(i) * kPaperNameChars],
                         sizes[i].x / 10.0, sizes[i].y / 10.0);
    } else {
        std::wprintf(L"Papers: %ls\n", Answer(cPapers).c_str());
    }

    // Same count-then-fill pattern as papers, with 24-character name slots.
    DWORD cBins = d.pfnCaps(h, pszName, DC_BINS, nullptr, nullptr);
    if (cBins != 0xFFFFFFFFu && cBins > 0) {
        std::vector<WORD> bins(cBins);
        std::vector<wchar_t> names(size_t(cBins) * kBinNameChars);
        d.pfnCaps(h, pszName, DC_BINS, bins.data(), nullptr);
        d.pfnCaps(h, pszName, DC_BINNAMES, names.data(), nullptr);
        std::wprintf(L"\nBins (%lu):\n", cBins);
        for (DWORD i = 0; i < cBins; ++i)
            std::wprintf(L"  %3u  %.24ls\n", bins[i], &names[size_t(i) * kBinNameChars]);
    } else {
        std::wprintf(L"\nBins: %ls\n", Answer(cBins).c_str());
    }

    // Each resolution is an x and y pair of LONGs, hence twice the count.
    DWORD cRes = d.pfnCaps(h, pszName, DC_ENUMRESOLUTIONS, nullptr, nullptr);
    if (cRes != 0xFFFFFFFFu && cRes > 0) {
        // With cRes 2 this holds four values, printed as e.g. 300x300 600x600 dpi.
        std::vector<LONG> res(size_t(cRes) * 2);
        d.pfnCaps(h, pszName, DC_ENUMRESOLUTIONS, res.data(), nullptr);
        std::wprintf(L"\nResolutions (%lu):", cRes);
        for (DWORD i = 0; i < cRes; ++i)
            std::wprintf(L" %ldx%ld", res[i * 2], res[i * 2 + 1]);
        std::wprintf(L" dpi\n");
    }

    // Each extent packs width in the low word and length in the high word, in tenths of a
    // millimetre.
    DWORD dwMin = d.pfnCaps(h, pszName, DC_MINEXTENT, nullptr, nullptr);
    DWORD dwMax = d.pfnCaps(h, pszName, DC_MAXEXTENT, nullptr, nullptr);
    std::wprintf(L"\nExtents: min %.1f x %.1f mm, max %.1f x %.1f mm\n", LOWORD(dwMin) / 10.0, HIWORD(dwMin) / 10.0,
                 LOWORD(dwMax) / 10.0, HIWORD(dwMax) / 10.0);

    // Capabilities whose answer is a single number, asked with no buffer.
    struct Scalar {
        WORD wIndex;
        const wchar_t* pszName;
    } scalars[] = {
        {DC_FIELDS, L"Fields (hex follows)"}, {DC_DUPLEX, L"Duplex"},       {DC_SIZE, L"Record size"},
        {DC_EXTRA, L"Private size"},          {DC_VERSION, L"DEVMODE version"}, {DC_DRIVER, L"Driver version"},
        {DC_TRUETYPE, L"TrueType"},           {DC_ORIENTATION, L"Landscape angle"}, {DC_COPIES, L"Copies"},
        {DC_BINADJUST, L"Bin adjust"},        {DC_COLLATE, L"Collate"},     {DC_PRINTRATE, L"Print rate"},
        {DC_PRINTRATEUNIT, L"Print rate unit"}, {DC_PRINTRATEPPM, L"Pages per minute"}, {DC_STAPLE, L"Staple"},
        {DC_COLORDEVICE, L"Colour device"},   {DC_FILEDEPENDENCIES, L"File dependencies"},
        {DC_PERSONALITY, L"Personality"},     {DC_NUP, L"N-up"},
    };
    std::wprintf(L"\n");
    for (const Scalar& s : scalars) {
        DWORD dw = d.pfnCaps(h, pszName, s.wIndex, nullptr, nullptr);
        // DC_FIELDS is a bit mask, so it prints in hex; 0xFFFFFFFF here would mean no answer.
        if (s.wIndex == DC_FIELDS)
            std::wprintf(L"  %-20ls 0x%08lX\n", L"Fields", dw);
        else
            std::wprintf(L"  %-20ls %ls\n", s.pszName, Answer(dw).c_str());
    }
    return 0;
}

// A paper or bin given by number or by (start of) its name in a list.
bool Resolve(const wchar_t* pszArg, const std::vector<WORD>& codes, const std::vector<wchar_t>& names, int cchName,
             short* pValue)
{
    // Accepts a number or a full name matched ignoring case; "9" gives 9 directly, "A4" falls
    // through to the name search.
    wchar_t* pEnd = nullptr;
    long lNumber = std::wcstol(pszArg, &pEnd, 10);
    // The whole argument must be digits: "9x" leaves pEnd at 'x' and is searched as a name
    // instead.
    if (pEnd && *pEnd == 0 && pEnd != pszArg) {
        *pValue = static_cast<short>(lNumber);
        return true;
    }
    // Names are compared in full against each fixed-width slot, so the first match in list order
    // wins.
    for (size_t i = 0; i < codes.size(); ++i)
        if (_wcsicmp(&names[i * cchName], pszArg) == 0) {
            *pValue = static_cast<short>(codes[i]);
            return true;
        }
    // Unknown names leave *pValue unchanged.
    return false;
}

bool ListOf(const Driver& d, HANDLE h, WORD wCodes, WORD wNames, int cchName, std::vector<WORD>* pCodes,
            std::vector<wchar_t>* pNames)
{
    // A null device name is passed here, unlike Report; a -1 count means the list is unavailable.
    DWORD c = d.pfnCaps(h, nullptr, wCodes, nullptr, nullptr);
    if (c == 0xFFFFFFFFu)
        return false;
    pCodes->assign(c, 0);
    // One extra zero after the last slot terminates a name that fills its slot.
    pNames->assign(size_t(c) * cchName + 1, 0);
    d.pfnCaps(h, nullptr, wCodes, pCodes->data(), nullptr);
    d.pfnCaps(h, nullptr, wNames, pNames->data(), nullptr);
    return true;
}

// Changes paper, source and copies in the driver's default record and asks the driver whether that
// job can print; returns 0 yes, 1 no defaults, 2 unknown option, 3 refused.
int Query(const Driver& d, HANDLE h, const std::wstring& name, const wchar_t* pszPaper, const wchar_t* pszSource,
          int iCopies)
{
    std::vector<BYTE> record;
    if (!DriverDefaults(d, name, &record))
        return 1;
    DEVMODEW* pdm = reinterpret_cast<DEVMODEW*>(record.data());
    std::vector<WORD> codes;
    std::vector<wchar_t> names;
    // Only options given on the command line are changed, and each sets its dmFields bit so the
    // driver honours it.
    if (pszPaper) {
        short sPaper = 0;
        if (!ListOf(d, h, DC_PAPERS, DC_PAPERNAMES, kPaperNameChars, &codes, &names) ||
            !Resolve(pszPaper, codes, names, kPaperNameChars, &sPaper)) {
            std::fwprintf(stderr, L"drvhost: unknown paper \"%ls\" (see drvhost report)\n", pszPaper);
            return 2;
        }
        pdm->dmPaperSize = sPaper;
        pdm->dmFields |= DM_PAPERSIZE;
    }
    if (pszSource) {
        short sSource = 0;
        // The paper lists are overwritten here; they are no longer needed once the paper is
        // resolved.
        if (!ListOf(d, h, DC_BINS, DC_BINNAMES, kBinNameChars, &codes, &names) ||
            !Resolve(pszSource, codes, names, kBinNameChars, &sSource)) {
            std::fwprintf(stderr, L"drvhost: unknown source \"%ls\" (see drvhost report)\n", pszSource);
            return 2;
        }
        pdm->dmDefaultSource = sSource;
        pdm->dmFields |= DM_DEFAULTSOURCE;
    }
    // wmain already limits copies to 1..32767, so the cast to short keeps the value.
    if (iCopies > 0) {
        pdm->dmCopies = static_cast<short>(iCopies);
        pdm->dmFields |= DM_COPIES;
    }
    // Zeroed so an empty reason prints blank when the driver gives none.
    wchar_t szReason[256] = {};
    // Fields in order: size, level 1, printer handle, record, reason buffer, its length in
    // characters, and needed length out.
    DevQueryPrintInfo block = {sizeof(DevQueryPrintInfo), 1, h, pdm, szReason, 256, 0};
    // The paper, source and copies printed next are read back from the record after this call.
    BOOL bPrints = d.pfnQuery(&block);
    std::wprintf(L"Paper %d, source %d, copies %d: %ls\n", pdm->dmPaperSize, pdm->dmDefaultSource, pdm->dmCopies,
                 bPrints ? L"can print" : L"refused");
    if (!bPrints)
        std::wprintf(L"Reason: %ls\n", szReason);
    return bPrints ? 0 : 3;
}

int Defaults(const Driver& d, const std::wstring& name)
{
    std::vector<BYTE> record;
    if (!DriverDefaults(d, name, &record))
        return 1;
    // The record is printed field by field; strings use %.32ls since the name fields may fill all
    // 32 characters.
    const DEVMODEW* pdm = reinterpret_cast<const DEVMODEW*>(record.data());
    std::wprintf(L"Driver defaults of \"%ls\"\n", name.c_str());
    std::wprintf(L"  dmDeviceName       %.32ls\n", pdm->dmDeviceName);
    std::wprintf(L"  dmSpecVersion      0x%04X\n", pdm->dmSpecVersion);
    std::wprintf(L"  dmDriverVersion    %u\n", pdm->dmDriverVersion);
    std::wprintf(L"  dmSize             %u\n", pdm->dmSize);
    std::wprintf(L"  dmDriverExtra      %u\n", pdm->dmDriverExtra);
    std::wprintf(L"  dmFields           0x%08lX\n", pdm->dmFields);
    std::wprintf(L"  dmOrientation      %d\n", pdm->dmOrientation);
    std::wprintf(L"  dmPaperSize        %d\n", pdm->dmPaperSize);
    std::wprintf(L"  dmPaperLength      %d\n", pdm->dmPaperLength);
    std::wprintf(L"  dmPaperWidth       %d\n", pdm->dmPaperWidth);
    std::wprintf(L"  dmScale            %d\n", pdm->dmScale);
    std::wprintf(L"  dmCopies           %d\n", pdm->dmCopies);
    std::wprintf(L"  dmDefaultSource    %d\n", pdm->dmDefaultSource);
    std::wprintf(L"  dmPrintQuality     %d\n", pdm->dmPrintQuality);
    std::wprintf(L"  dmColor            %d\n", pdm->dmColor);
    std::wprintf(L"  dmDuplex           %d\n", pdm->dmDuplex);
    std::wprintf(L"  dmYResolution      %d\n", pdm->dmYResolution);
    std::wprintf(L"  dmTTOption         %d\n", pdm->dmTTOption);
    std::wprintf(L"  dmCollate          %d\n", pdm->dmCollate);
    std::wprintf(L"  dmFormName         %.32ls\n", pdm->dmFormName);
    std::wprintf(L"  dmLogPixels        %u\n", pdm->dmLogPixels);
    // dmNup shares storage with dmDisplayFlags in DEVMODEW, so this prints the N-up value.
    std::wprintf(L"  dmNup              %lu\n", pdm->dmDisplayFlags);
    std::wprintf(L"  dmMediaType        %lu\n", pdm->dmMediaType);
    std::wprintf(L"  dmDitherType       %lu\n", pdm->dmDitherType);
    return 0;
}

// Replays the document events a print job sends, printing each result, then reports the size of
// the printer's "JIT" data.
int DocEvent(const Driver& d, HANDLE h, const std::wstring& name, const wchar_t* pszDriverName)
{
    std::vector<BYTE> record;
    if (!DriverDefaults(d, name, &record))
        return 1;
    DEVMODEW* pdm = reinterpret_cast<DEVMODEW*>(record.data());
    // Create-DC input: driver name, device name, the default record, and FALSE for a real device
    // context rather than an information one.
    DOCEVENT_CREATEDCPRE pre = {const_cast<wchar_t*>(pszDriverName), const_cast<wchar_t*>(name.c_str()), pdm, FALSE};
    // Receives any record the driver hands back from CREATEDCPRE; it is not read afterwards.
    DEVMODEW* pdmOut = nullptr;
    struct Step {
        int iEsc;
        const wchar_t* pszName;
    } steps[] = {{DOCUMENTEVENT_CREATEDCPRE, L"CREATEDCPRE"},
                 {DOCUMENTEVENT_STARTDOC, L"STARTDOC"},
                 {DOCUMENTEVENT_ENDDOC, L"ENDDOC"}};
    // Order matters: CREATEDCPRE, then STARTDOC, then ENDDOC, as in a real job; no device context
    // is passed.
    for (const Step& s : steps) {
        // Only CREATEDCPRE carries input and output buffers; the other events are sent empty.
        int iResult = s.iEsc == DOCUMENTEVENT_CREATEDCPRE
                          ? d.pfnDocEvent(h, nullptr, s.iEsc, sizeof(pre), &pre, sizeof(pdmOut), &pdmOut)
                          : d.pfnDocEvent(h, nullptr, s.iEsc, 0, nullptr, 0, nullptr);
        std::wprintf(L"  %-12ls -> %d\n", s.pszName, iResult);
    }
    DWORD dwType = 0, cb = 0;
    // A null buffer of size zero asks only for the size; cb stays 0 when the value is missing.
    GetPrinterDataW(h, const_cast<wchar_t*>(L"JIT"), &dwType, nullptr, 0, &cb);
    std::wprintf(L"Pause history \"JIT\": %lu bytes\n", cb);
    return 0;
}

void Usage()
{
    std::fwprintf(stderr,
                  L"usage: drvhost [OPTIONS] report\n"
                  L"       drvhost [OPTIONS] query [--paper X] [--source Y] [--copies N]\n"
                  L"       drvhost [OPTIONS] defaults\n"
                  L"       drvhost [OPTIONS] docevent\n"
                  L"       drvhost [OPTIONS] ui [--screenshots DIR]\n"
                  L"       drvhost [OPTIONS] props [--screenshots DIR]\n"
                  L"       drvhost templates --screenshots DIR [--build A|B]\n"
                  L"OPTIONS: --build A|B (the driver DLL and sample printer of that build, default A),\n"
                  L"         --printer NAME (an installed printer instead of the build's sample printer,\n"
                  L"         which is installed on first use).\n");
}

}  // namespace

// Parses options and one command, validates them, opens the printer, loads the driver, runs the
// command, and returns its result.
int wmain(int argc, wchar_t** argv)
{
    std::wstring printer;
    bool bSample = true;
    const wchar_t* pszCommand = nullptr;
    const wchar_t *pszPaper = nullptr, *pszSource = nullptr;
    int iCopies = 0;
    const wchar_t *pszShotDir = nullptr, *pszBuild = L"A";
    // Options may appear before or after the command word.
    for (int i = 1; i < argc; ++i) {
        std::wstring arg = argv[i];
        // An option given as the last argument has no value and falls through to the
        // unexpected-argument error.
        bool bHasValue = i + 1 < argc;
        if (arg == L"--printer" && bHasValue) {
            printer = argv[++i];
            bSample = false;
        } else if (arg == L"--paper" && bHasValue) {
            pszPaper = argv[++i];
        } else if (arg == L"--source" && bHasValue) {
            pszSource = argv[++i];
        } else if (arg == L"--copies" && bHasValue) {
            // The whole value must be a number from 1 to 32767: "0", "40000" and "3x" are all
            // rejected.
            wchar_t* pEnd = nullptr;
            long l = std::wcstol(argv[++i], &pEnd, 10);
            if (!pEnd || *pEnd || l < 1 || l > 32767) {
                std::fwprintf(stderr, L"drvhost: --copies needs a number from 1 to 32767\n");
                return 2;
            }
            iCopies = static_cast<int>(l);
        } else if (arg == L"--screenshots" && bHasValue) {
            pszShotDir = argv[++i];
        } else if (arg == L"--build" && bHasValue) {
            pszBuild = argv[++i];
        } else if (!pszCommand && arg.size() && arg[0] != L'-') {
            pszCommand = argv[i];
        } else {
            std::fwprintf(stderr, L"drvhost: unexpected argument \"%ls\"\n", argv[i]);
            Usage();
            return 2;
        }
    }
    std::wstring command = pszCommand ? pszCommand : L"";
    // templates runs before --build is checked, so it receives the raw build text and opens no
    // printer.
    if (command == L"templates") {
        if (!pszShotDir) {
            std::fwprintf(stderr, L"drvhost: templates needs --screenshots DIR\n");
            return 2;
        }
        return TemplateScreenshots(pszShotDir, pszBuild, ProgramDir());
    }
    // --screenshots is rejected for commands that take no screenshots.
    if (pszShotDir && command != L"ui" && command != L"props") {
        std::fwprintf(stderr, L"drvhost: --screenshots belongs to the ui, props and templates commands\n");
        return 2;
    }
    const SampleFiles* pSample = nullptr;
    for (const SampleFiles& sample : kSamples)
        if (_wcsicmp(sample.pszBuild, pszBuild) == 0)
            pSample = &sample;
    if (!pSample) {
        std::fwprintf(stderr, L"drvhost: --build is A or B\n");
        return 2;
    }
    // Without --printer the build's sample queue is used, and only then may it be installed.
    if (bSample)
        printer = pSample->pszPrinter;
    if (command != L"report" && command != L"query" && command != L"defaults" && command != L"docevent" &&
        command != L"ui" && command != L"props") {
        if (pszCommand)
            std::fwprintf(stderr, L"drvhost: unknown command \"%ls\"\n", pszCommand);
        Usage();
        return 2;
    }
    // iCopies stays 0 unless --copies was given, so any nonzero value means the option was used.
    if (command != L"query" && (pszPaper || pszSource || iCopies)) {
        std::fwprintf(stderr, L"drvhost: --paper, --source and --copies belong to the query command\n");
        return 2;
    }

    HANDLE h = nullptr;
    // The printer is opened before the driver is loaded, since opening may first install the
    // sample printer.
    if (!OpenNamedPrinter(printer, bSample ? pSample : nullptr, &h))
        return 1;
    Driver driver = {};
    // A --printer queue still gets the selected build's DLL, not the queue's own driver.
    if (!LoadDriver(*pSample, &driver)) {
        ClosePrinter(h);
        return 1;
    }
    int iResult = 0;
    if (command == L"report")
        iResult = Report(driver, h, printer);
    else if (command == L"query")
        iResult = Query(driver, h, printer, pszPaper, pszSource, iCopies);
    else if (command == L"defaults")
        iResult = Defaults(driver, printer);
    else if (command == L"ui")
        iResult = SheetUi(driver.hModule, h, printer, pszShotDir);
    else if (command == L"props")
        iResult = PropsUi(driver.hModule, h, printer, pszShotDir);
    else
        iResult = DocEvent(driver, h, printer, pSample->pszDriverName);
    // The printer is closed before the driver module is freed, on the success path as well.
    ClosePrinter(h);
    FreeLibrary(driver.hModule);
    return iResult;
}

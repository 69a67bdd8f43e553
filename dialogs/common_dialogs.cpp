// The platform's common dialogs, loaded for each call; see common_dialogs.h.
#include "dialogs/common_dialogs.h"

namespace {

typedef BOOL(WINAPI* PfnCommonDialog)(void*);

const wchar_t kLibrary[] = L"\\comdlg32.dll";

}  // namespace

BOOL RunCommonDialog(const char* pszExport, void* pRecord)
{
    wchar_t szLibrary[MAX_PATH];
    UINT cch = GetSystemDirectoryW(szLibrary, MAX_PATH);
    // Leaves room for kLibrary, its terminator counted through sizeof, before lstrcatW appends it.
    // A return at or above the buffer size also fails here.
    if (cch == 0 || cch >= MAX_PATH - sizeof(kLibrary) / sizeof(wchar_t))
        return FALSE;
    lstrcatW(szLibrary, kLibrary);
    HMODULE hLibrary = LoadLibraryW(szLibrary);
    if (!hLibrary)
        return FALSE;
    PfnCommonDialog pfn =
        reinterpret_cast<PfnCommonDialog>(reinterpret_cast<void*>(GetProcAddress(hLibrary, pszExport)));
    // A missing export gives FALSE, the same answer as a cancelled dialog.
    BOOL bResult = pfn ? pfn(pRecord) : FALSE;
    FreeLibrary(hLibrary);
    return bResult;
}

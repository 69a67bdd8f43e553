// Process attach and detach of the driver DLL.
#include "core/module.h"

#include "controls/controls.h"
#include "core/build_config.h"
#include "ppd/description.h"

static_assert(MODULE_SUBCLASS_COUNT == SUBCLASS_COUNT, "one subclass procedure per subclassable class");

namespace {

// Whether the values are set up; a detach without an attach touches nothing.
BOOL s_bAttached;

// The resource library beside this module, or this module itself, which
// carries the same resources, when it cannot be loaded.
HMODULE LoadResourceModule(HMODULE hModule)
{
    wchar_t szModule[MAX_PATH + 1];
    DWORD cch = GetModuleFileNameW(hModule, szModule, MAX_PATH);
    // A path cut at the buffer's end names the wrong folder: the library is
    // then looked for nowhere rather than there.
    if (cch == 0 || cch >= MAX_PATH)
        return hModule;
    szModule[cch] = 0;
    wchar_t szLibrary[MAX_PATH];
    if (!BuildResourceLibraryPath(szModule, PlatW(g_build.szResourceLibrary), szLibrary, MAX_PATH))
        return hModule;
    HMODULE hLibrary = LoadLibraryW(szLibrary);
    return hLibrary ? hLibrary : hModule;
}

void ProcessAttach(HMODULE hModule)
{
    g_hModule = hModule;
    g_hResModule = LoadResourceModule(hModule);
    InitializeCriticalSection(&g_csModule);
    g_pCachedDescription = nullptr;
    g_cCachedRefs = 0;

    if (!g_atomSpinClass)
        g_atomSpinClass = RegisterSpinControlClass(hModule);
    if (!g_atomCaptionClass)
        g_atomCaptionClass = RegisterCaptionControlClass(hModule);

    RecordClassProcedures();
    for (int i = 0; i < MODULE_SUBCLASS_COUNT; ++i)
        g_apfnSubclassProcs[i] = g_apfnSubclassTable[i];
    s_bAttached = TRUE;
}

void ProcessDetach()
{
    if (!s_bAttached)
        return;
    s_bAttached = FALSE;
    UnregisterClassW(PlatW(g_build.szSpinClass), g_hModule);
    UnregisterClassW(PlatW(g_build.szCaptionClass), g_hModule);
    g_atomSpinClass = 0;
    g_atomCaptionClass = 0;

    if (g_hResModule && g_hResModule != g_hModule)
        FreeLibrary(g_hResModule);
    g_hResModule = nullptr;

    EnterCriticalSection(&g_csModule);
    g_cCachedRefs = 0;
    PrinterDescription* pDescription = g_pCachedDescription;
    g_pCachedDescription = nullptr;
    if (pDescription)
        FreeDescription(pDescription);
    LeaveCriticalSection(&g_csModule);
    DeleteCriticalSection(&g_csModule);
}

}  // namespace

const wchar_t* ModuleSubclassClassName(int iClass)
{
    const char16_t* pszName = SubclassClassName(iClass);
    return pszName ? PlatW(pszName) : nullptr;
}

BOOL BuildResourceLibraryPath(const wchar_t* pszModulePath, const wchar_t* pszLibrary, wchar_t* pszOut, int cchOut)
{
    int cchPath = 0;
    while (cchPath < MAX_PATH && pszModulePath[cchPath])
        ++cchPath;
    // Keep the folder with its backslash; a backslash at the very start, or
    // none, leaves the bare library name (found on the search path).
    int cchFolder = 0;
    for (int i = cchPath - 1; i > 0; --i) {
        if (pszModulePath[i] == L'\\') {
            cchFolder = i + 1;
            break;
        }
    }
    int cchLibrary = lstrlenW(pszLibrary);
    if (cchOut <= 0 || cchFolder + cchLibrary >= cchOut)
        return FALSE;
    for (int i = 0; i < cchFolder; ++i)
        pszOut[i] = pszModulePath[i];
    for (int i = 0; i <= cchLibrary; ++i)
        pszOut[cchFolder + i] = pszLibrary[i];
    return TRUE;
}

extern "C" BOOL WINAPI DllInitialize(HINSTANCE hModule, DWORD dwReason, LPVOID pReserved)
{
    switch (dwReason) {
    case DLL_PROCESS_ATTACH:
        ProcessAttach(hModule);
        break;
    case DLL_PROCESS_DETACH:
        ProcessDetach();
        break;
    default:
        break;
    }
    return TRUE;
}

// The loader's entry of the driver DLL. The C runtime's start-up runs first
// (static data, thread support) and then hands every notification to
// DllInitialize, which is also exported under its own name.
#include "core/module.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE hModule, DWORD dwReason, LPVOID pReserved)
{
    return DllInitialize(hModule, dwReason, pReserved);
}

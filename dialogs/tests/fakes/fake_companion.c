/* A stand-in for the companion programs the driver starts (the remote setup
 * tool, the quick-print-setup monitor). It appends the command line it was
 * given and its current folder, one line each in UTF-16, to the file named
 * by FAKE_COMPANION_LOG, and with FAKE_TOOL_MODE=answer plays the remote
 * setup tool's side of the macro query: it writes the macro numbers of
 * FAKE_TOOL_IDLIST into the list file named by its third argument, marks
 * the list as the printer's and deletes the atom named by its second
 * argument. Without a mode it does nothing more, as a tool that never
 * answers. */
#include <windows.h>
#include <shellapi.h>
#include <stdlib.h>
#include <wchar.h>

static void Append(HANDLE hFile, const wchar_t *psz)
{
    DWORD cb = 0;
    WriteFile(hFile, psz, (DWORD)(wcslen(psz) * sizeof(wchar_t)), &cb, NULL);
    WriteFile(hFile, L"\n", sizeof(wchar_t), &cb, NULL);
}

int main(void)
{
    wchar_t szLog[MAX_PATH], szMode[32] = L"", szList[256], szFolder[MAX_PATH];
    const wchar_t *pszLine = GetCommandLineW();
    int cArgs = 0;
    wchar_t **ppArgs = CommandLineToArgvW(pszLine, &cArgs);

    if (GetEnvironmentVariableW(L"FAKE_TOOL_MODE", szMode, 32) && wcscmp(szMode, L"answer") == 0 && ppArgs &&
        cArgs == 5) {
        if (!GetEnvironmentVariableW(L"FAKE_TOOL_IDLIST", szList, 256))
            szList[0] = 0;
        WritePrivateProfileStringW(L"MACROS", L"IDLIST0", szList, ppArgs[3]);
        WritePrivateProfileStringW(L"Model", L"MacResult", L"1", ppArgs[3]);
    }
    if (GetEnvironmentVariableW(L"FAKE_COMPANION_LOG", szLog, MAX_PATH)) {
        HANDLE hFile = CreateFileW(szLog, FILE_APPEND_DATA, FILE_SHARE_READ, NULL, OPEN_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, NULL);
        if (hFile != INVALID_HANDLE_VALUE) {
            GetCurrentDirectoryW(MAX_PATH, szFolder);
            Append(hFile, pszLine);
            Append(hFile, szFolder);
            CloseHandle(hFile);
        }
    }
    /* The atom goes last: the driver reads the list once it is gone. */
    if (wcscmp(szMode, L"answer") == 0 && ppArgs && cArgs == 5)
        GlobalDeleteAtom((ATOM)wcstoul(ppArgs[2], NULL, 10));
    if (ppArgs)
        LocalFree(ppArgs);
    return 0;
}

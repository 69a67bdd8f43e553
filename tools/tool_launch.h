// Starting a companion program: always by its full path, with a command line
// whose arguments are quoted so that no text taken from a printer name or a
// path can add, drop or change an argument.
#pragma once

#ifdef _WIN32
#include "core/types.h"

// Appends pszArg to the command line in pszBuf as one argument in double
// quotes, escaped as CommandLineToArgvW and the C runtime read it back:
// a double quote becomes \", and the backslashes before a double quote or
// before the closing quote are doubled. FALSE (buffer unchanged) when it
// does not fit cchBuf characters with the terminator.
BOOL AppendCommandArgument(wchar_t* pszBuf, UINT cchBuf, const wchar_t* pszArg);

// Starts pszProgram (a full path: no search order is involved) with the
// command line pszCommandLine (which names the program first, as the program
// expects to see it), shown normally, in pszFolder (null: the caller's
// current folder). The handles of the new process are closed at once.
BOOL StartCompanionProgram(const wchar_t* pszProgram, const wchar_t* pszCommandLine, const wchar_t* pszFolder);
#endif  // _WIN32

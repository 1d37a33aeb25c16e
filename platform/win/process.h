// Starting programs: CreateProcessW with the Windows rules for finding the program and
// splitting its command line, on fork and exec.
//
// The program is started directly, never through a shell. Without an application name the
// program is the command line's first word: a quoted path, or else the shortest prefix of
// the blank-separated words that names a program ("C:\my tools\view a.txt" tries
// "C:\my", then "C:\my tools\view"). A name without a folder is looked for in the host's
// program folders, the folder of the running executable, the current directory and PATH;
// a name without an extension also matches the file with ".exe" added. Windows paths are
// mapped to native ones through the drive table.
//
// The rest of the command line is split by the Windows rules (blanks separate, quotes
// group, backslashes escape quotes) into the program's arguments, unchanged. The program
// also finds the whole Windows command line in the environment variable MDLX_COMMAND_LINE,
// for programs that read their command line as one text the Windows way.
#pragma once

#include <string>
#include <vector>

#include "win/kernel_object.h"
#include "win/types.h"

struct STARTUPINFOW {
    DWORD cb;
    LPWSTR lpReserved;
    LPWSTR lpDesktop;
    LPWSTR lpTitle;
    DWORD dwX;
    DWORD dwY;
    DWORD dwXSize;
    DWORD dwYSize;
    DWORD dwXCountChars;
    DWORD dwYCountChars;
    DWORD dwFillAttribute;
    DWORD dwFlags;
    WORD wShowWindow;
    WORD cbReserved2;
    LPBYTE lpReserved2;
    HANDLE hStdInput;
    HANDLE hStdOutput;
    HANDLE hStdError;
};
using LPSTARTUPINFOW = STARTUPINFOW*;
using STARTUPINFO = STARTUPINFOW;

struct PROCESS_INFORMATION {
    HANDLE hProcess;
    HANDLE hThread;
    DWORD dwProcessId;
    DWORD dwThreadId;
};
using LPPROCESS_INFORMATION = PROCESS_INFORMATION*;

constexpr DWORD STILL_ACTIVE = 259;
constexpr LONG ERROR_DIRECTORY = 267;
constexpr LONG ERROR_BAD_EXE_FORMAT = 193;

// Starts a program. TRUE with the process and thread handles (close both with
// CloseHandle) when it runs. FALSE when it cannot start: ERROR_FILE_NOT_FOUND when no
// program is found, ERROR_DIRECTORY for a missing current directory, ERROR_ACCESS_DENIED
// for a file that cannot be executed, ERROR_INVALID_PARAMETER without a command, and
// ERROR_NOT_ENOUGH_MEMORY under fault "CreateProcessW". Flags, environment, inheritance
// and the start-up information are accepted and have no effect. The command line must be
// writable, as on Windows, and is left unchanged.
BOOL CreateProcessW(LPCWSTR applicationName, LPWSTR commandLine,
                    LPSECURITY_ATTRIBUTES processAttributes, LPSECURITY_ATTRIBUTES threadAttributes,
                    BOOL inheritHandles, DWORD creationFlags, LPVOID environment,
                    LPCWSTR currentDirectory, LPSTARTUPINFOW startupInfo,
                    LPPROCESS_INFORMATION processInformation);
#define CreateProcess CreateProcessW

// The exit code of a process handle's program, STILL_ACTIVE while it runs.
BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode);

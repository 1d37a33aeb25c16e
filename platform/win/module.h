// Loaded modules: their handles, file names, and loading libraries at run time.
//
// An HMODULE is the load address of a shared object (the address of its first mapped byte),
// so the handle of the module that contains any function or object is found from its
// address. File names are given in Windows form through the drive table; a module whose file
// lies under no drive has no Windows name.
#pragma once

#include "win/types.h"

using FARPROC = INT_PTR (*)();

// The Windows path of the module's file (null: the executable) into lpFilename of nSize
// characters. Returns the length without terminator; when it does not fit, the path is cut
// to nSize - 1 characters and terminated, nSize is returned and the last error is
// ERROR_INSUFFICIENT_BUFFER. 0 with ERROR_MOD_NOT_FOUND for an unknown handle (and under
// the fault point "GetModuleFileNameW"), ERROR_PATH_NOT_FOUND when no drive holds the file.
DWORD GetModuleFileNameW(HMODULE hModule, LPWSTR lpFilename, DWORD nSize);

// The handle of a loaded module by file name (".dll" is added when the name has no
// extension; compared without regard to case), or of the executable for null.
HMODULE GetModuleHandleW(LPCWSTR lpModuleName);

// Loads a shared object. A name with a drive or separator is a Windows path; a bare name is
// looked for beside the executable, in the current directory, then by the system's search.
// Null with ERROR_MOD_NOT_FOUND when it cannot be loaded (or under "LoadLibraryW").
HMODULE LoadLibraryW(LPCWSTR lpLibFileName);

// The address of an exported function by name; null with ERROR_PROC_NOT_FOUND (ordinals are
// not supported).
FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName);

// Undoes one LoadLibraryW; FALSE with ERROR_INVALID_HANDLE for a module it did not load.
BOOL FreeLibrary(HMODULE hLibModule);

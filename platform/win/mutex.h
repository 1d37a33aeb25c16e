// Named and unnamed mutex objects.
//
// The modules use a named mutex to learn whether another instance holds a name: the second
// CreateMutexW of a name gives a handle to the same object and GetLastError() ==
// ERROR_ALREADY_EXISTS. An object lives until its last handle is closed (CloseHandle, in
// win/kernel_object.h); names are case-sensitive, as Windows object names are.
#pragma once

#include "win/kernel_object.h"
#include "win/types.h"

// A handle to a new mutex, or to the existing one of that name (last error
// ERROR_ALREADY_EXISTS; bInitialOwner is then ignored). Null with ERROR_ACCESS_DENIED under
// the fault point "CreateMutexW".
HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES lpMutexAttributes, BOOL bInitialOwner, LPCWSTR lpName);

// Gives up one ownership; FALSE with ERROR_NOT_OWNER when the mutex is not owned.
BOOL ReleaseMutex(HANDLE hMutex);

// Kernel objects behind HANDLEs: the handle table and CloseHandle.
//
// A Win32 handle names an object of the process (a mutex, a process, ...); several handles
// may share one object, which lives until its last handle is closed. The table is host
// state: a host reset closes every handle (kernel_object_internal.h is the table's side).
#pragma once

#include <cstdint>

#include "win/types.h"

struct SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
};
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;
using PSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

#ifndef INVALID_HANDLE_VALUE
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1)))
#endif

// Closes a handle; FALSE with ERROR_INVALID_HANDLE when it is not open. Fault point
// "CloseHandle" (the handle is then closed all the same, and FALSE returned).
BOOL CloseHandle(HANDLE object);

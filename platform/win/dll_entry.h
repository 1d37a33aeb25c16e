// The Win32 names of a DLL's entry point: the calling conventions (empty here) and the
// reasons DllMain is called with. The call itself is the module hook DllEntryCaller
// (win/module_hooks.h).
#pragma once

#include "win/types.h"

#define WINAPI
#define APIENTRY

constexpr DWORD DLL_PROCESS_DETACH = 0;
constexpr DWORD DLL_PROCESS_ATTACH = 1;
constexpr DWORD DLL_THREAD_ATTACH = 2;
constexpr DWORD DLL_THREAD_DETACH = 3;

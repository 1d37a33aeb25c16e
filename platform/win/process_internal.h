// The host's side of starting programs: splitting a command line, the host's program folders,
// and waiting for a process.
// Platform sources and tests include this header; modules cannot.
#pragma once

#include "win/process.h"

namespace mdlx::win {

// The words of a command line by the Windows rules.
std::vector<std::wstring> splitCommandLine(const std::wstring& commandLine);

// Folders searched first for programs named without a folder (native paths), for instance
// where the host keeps its stand-in viewers. Host state: empty after a reset.
void setProgramFolders(std::vector<std::string> folders);

// Waits until the program of a process handle ends; its exit code, or -1 for a handle
// that is not a process.
int waitForProcess(HANDLE process);

}  // namespace mdlx::win

// The host's side of the registry: the problems of the hive file, the classes-root values
// the host sets, and the open handles tests count.
// Platform sources and tests include this header; modules cannot.
#pragma once

#include "win/registry.h"

namespace mdlx::win {

// What went wrong with the hive file since the last host reset, one message each: a file
// that cannot be read, the unreadable lines of a damaged file ("FILE:LINE: message") and
// where its copy was kept (FILE.bad), a change that could not be saved.
std::vector<std::string> registryProblems();

// Why the last registry call that failed on the hive file failed ("FILE: the registry file
// is read-only; the change was not saved", "...: writing failed (No space left on device)"),
// or empty. Taking it clears it: the host shows it once, with the box that reports the
// failure.
std::string takeRegistryFailure();

// Sets a value of HKEY_CLASSES_ROOT for the host (keys are made as needed). `text` is
// stored as a text for REG_SZ and REG_EXPAND_SZ and parsed as a number (decimal or 0x hex)
// for REG_DWORD. Reset with the host.
void setClassesRootValue(const std::wstring& keyPath, const std::wstring& valueName, DWORD type,
                         const std::wstring& text);

// How many registry handles are open (for tests that check that every key is closed).
int openRegistryKeyCount();

}  // namespace mdlx::win

// The host's process-wide state and its reset.
//
// The real host is one process with one set of documents, system variables, AutoLISP
// namespaces and one registry. Our platform keeps that state in the areas that own it
// (win/registry, arx/documents, ...); each area registers a reset function here, and
// `resetHost` gives a fresh host: the host program calls it once at start, module tests
// once per test.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace mdlx::hoststate {

struct Config {
    // The current user's registry hive file; empty: kept in memory only.
    std::string registryFile;
    // Drive letter (upper case) -> native folder. `C` defaults to "/".
    std::map<wchar_t, std::string> drives;
    // Value of the system variable TEMPPREFIX (a Windows path ending with a separator).
    std::wstring tempPrefix = L"C:\\tmp\\";
};

// The configuration the host was last reset with.
const Config& config();

// Drops all host state (documents, variables, namespaces, registry handles, faults) and
// starts again from `cfg`.
void resetHost(const Config& cfg);

// Areas call this from a static initialiser; `order` sorts resets (lower first).
void registerReset(int order, std::function<void(const Config&)> reset);

}  // namespace mdlx::hoststate

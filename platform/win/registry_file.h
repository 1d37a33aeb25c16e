// The current user's hive file: loading it, keeping a damaged one aside, and replacing it
// atomically so that a crash never leaves it half written.
#pragma once

#include <string>
#include <vector>

#include "win/registry_hive.h"

namespace mdlx::win::reg {

struct LoadResult {
    // The file existed but could not be read or parsed; `root` is then empty.
    bool damaged = false;
    // False when a damaged file could not be moved aside: writing would destroy it.
    bool mayWrite = true;
};

// Reads the hive file `path` into `root`. A missing file is an empty hive. A file that
// cannot be read or parsed gives an empty hive, a message naming the file (and the line)
// in `problems`, and is renamed to PATH.bad (PATH.bad.2, ... when that exists).
LoadResult loadHive(const std::string& path, Key& root, std::vector<std::string>& problems);

// Replaces the file `path` by the text of `root`: writes PATH.tmp, flushes it to the disk,
// then renames it over PATH. On failure returns false with a message in `problems`, and the
// old file is unchanged. The fault point "registry.rename" stops the work just before the
// rename, as a crash there would (PATH.tmp stays behind).
bool saveHive(const std::string& path, const Key& root, std::vector<std::string>& problems);

}  // namespace mdlx::win::reg

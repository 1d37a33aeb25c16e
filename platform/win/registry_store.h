// One registry hive as the registry calls see it: in memory, or kept in a file that other
// processes share.
//
// With a file, the file is the truth. A read serves the hive as the file holds it now (read
// again only when the file changed since); a change is made under the file's lock to the
// hive as the file holds it at that moment and saved at once, so changes of other processes
// are never undone and no two changes mix. A damaged file keeps every line that can be read:
// its first reader under the lock keeps a copy aside (PATH.bad) and writes the readable part
// back. A file that cannot be read is left where it is and every call on the hive fails; a
// read-only one is read but never replaced.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "win/registry_file.h"
#include "win/registry_hive.h"
#include "win/types.h"

namespace mdlx::win::reg {

class HiveStore {
public:
    HiveStore() : root_(std::make_unique<Key>()) {}

    // Forgets everything and serves the hive of `file` (empty: in memory only, starting
    // empty). A file is read at once, so that damage is found and reported from the start.
    void reset(const std::string& file);

    // The hive as it is now, for reading. Null when the file cannot be read; `status` then
    // says why (ERROR_ACCESS_DENIED or ERROR_CANTREAD). The tree stays valid until the next
    // call on the store.
    const Key* current(LSTATUS& status);

    // A change: `change` gets the hive as it is now and answers ERROR_SUCCESS, setting
    // `changed` when it altered the hive. An altered hive is saved before update answers
    // ERROR_SUCCESS; when it cannot be, nothing changes and the answer is ERROR_ACCESS_DENIED
    // (the file is read-only or may not be written) or ERROR_CANTWRITE. Any other answer of
    // `change` is passed on, and `change` must then have altered nothing.
    using Change = std::function<LSTATUS(Key& root, bool& changed)>;
    LSTATUS update(const Change& change);

    // The hive of a store in memory, for its owner to fill.
    Key& memoryRoot() { return *root_; }

    // What went wrong with the file since the reset, one message each ("FILE: ..." or
    // "FILE:LINE: ..." for a line of a damaged file).
    const std::vector<std::string>& problems() const { return problems_; }

    // Why the last call that failed on the file failed (empty when none did since the last
    // take); taking it clears it, so that it is shown once.
    std::string takeFailure();

private:
    const Key* load(LSTATUS& status, bool report);
    LSTATUS locked(const Change& change, bool report);
    LSTATUS failed(LSTATUS status, const std::string& message, bool report);
    void note(const std::string& message);

    std::string file_;
    std::unique_ptr<Key> root_;
    FileSnapshot snapshot_;  // the file `root_` was read from (or written to)
    bool loaded_ = false;
    std::vector<std::string> problems_;
    std::string failure_;
};

}  // namespace mdlx::win::reg

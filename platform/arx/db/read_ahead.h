// Drawings read ahead, on a thread of their own, for the reads that will ask for them.
//
// The host may know which drawing files it will be asked to read, and in which order (the
// difference drawings a command overlays one after another, some of them twice). It hands
// that plan to readAhead; a worker thread then reads each file into a store of its own, one
// file ahead of the reads that take them, and keeps an exact copy of a file the plan asks
// for again (ObjectStore::copy), so that the second read is a copy, not a parse.
//
// A read (readDrawingFile) first asks takeReadAhead. It gets a store only when it is the
// very store reading the file now would give: the file is the one that was read (device,
// inode, size, modification and change times) with the same bytes (a digest of the whole
// file, taken again at the moment of asking). It waits for a store still being read. In
// every other case (the file is not in the plan, it changed, the worker failed to read it,
// a fault is armed) it gets nothing and reads the file itself, so every failure is found and
// reported by the read as before. The worker asks no fault point: it is started only while
// none is armed, and reads only DXF files (a DWG is left to its reader and its converter).
//
// Memory: at most two stores are read ahead of the reads (the next two asked for), and the
// copies kept for later reads together stay within a bound (setReadAheadBound); a copy that
// would pass it is not kept, and the worker reads that file again when its turn comes.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "arx/db/object_store.h"

class AcDbDatabase;

namespace mdlx::db {

// Starts reading the files at the native paths `plan`, in that order (a path may come more
// than once). Replaces an earlier plan (see dropReadAhead). Does nothing while a fault point
// is armed.
void readAhead(const std::vector<std::string>& plan);

// The store read ahead for the next read of `nativePath` in the plan, given to `database`;
// null when there is none (the caller reads the file). Drops the plan's entries it passes
// over (planned reads that did not come). Waits while the store is being read.
std::unique_ptr<ObjectStore> takeReadAhead(const std::string& nativePath, AcDbDatabase* database);

// Stops the worker (after the read it is doing) and drops every store it holds.
void dropReadAhead();

// The bound on the bytes of the copies kept for later reads of the same file (default a
// quarter of the physical memory, at most 1 GB).
void setReadAheadBound(std::size_t bytes);

// What the reads so far got (for tests and measurements).
struct ReadAheadCounts {
    int finished = 0;   // planned reads the worker has done (read, copied or failed)
    int taken = 0;      // stores handed to a read
    int copied = 0;     // of those, copies of a kept store
    int refused = 0;    // planned reads that read the file themselves (changed, failed)
    int notKept = 0;    // copies not kept for the bound
    double waited = 0;  // seconds the reads spent waiting for the worker
    std::size_t keptBytes = 0;      // held now in kept copies
    std::size_t keptBytesPeak = 0;  // the most held at once in kept and ready stores
};
ReadAheadCounts readAheadCounts();

// A digest of the whole content of the file at `nativePath` (0 when it cannot be read).
std::uint64_t fileDigest(const std::string& nativePath);

}  // namespace mdlx::db

// Bringing drawings of releases 12 to 14 to the object layout of release 2000 and later.
//
// The host keeps one layout in memory whatever release a file was written by; files of
// releases before 2000 lack parts of it, which it supplies on reading.
#pragma once

#include "arx/db/file_error.h"
#include "arx/db/object_store.h"

namespace mdlx::db {

// Upgrades a store read from a file older than AC1015 in place; false with `error` when the
// drawing cannot be brought up to date.
bool upgradeLegacyLayout(ObjectStore& store, FileError& error);

}  // namespace mdlx::db

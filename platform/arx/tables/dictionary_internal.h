// Entries of the named-object dictionaries found by name, for the platform's own layers.
// Platform sources and tests include this header; modules cannot.
#pragma once

#include "arx/tables/dictionary.h"

namespace mdlx::arx {
// The entry `key` of the dictionary `dictName` of the root dictionary, or null.
AcDbObjectId namedObjectEntry(AcDbDatabase* db, std::string_view dictName, std::string_view key);
}  // namespace mdlx::arx

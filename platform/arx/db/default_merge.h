// Completing an old drawing with the parts of a new drawing it lacks.
//
// The host reads a drawing of release 12 to 14 into a database that starts as a new drawing,
// so whatever the file does not define is there as in a new drawing: the standard symbol
// table records (layer 0, the linetypes ByBlock, ByLayer and Continuous, text and dimension
// style Standard, the application ACAD, the active viewport), the named-object dictionaries,
// the standard multiline style, and the layouts of model and paper space with the links of
// their block records to them. What the file defines wins; records are matched by name
// without regard to case, dictionary entries by their path from the root dictionary.
#pragma once

#include "arx/db/object_store.h"

namespace mdlx::db {

void addMissingDefaults(ObjectStore& store);

}  // namespace mdlx::db

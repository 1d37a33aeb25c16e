// The contents of a new drawing.
#pragma once

#include <memory>

#include "arx/db/object_store.h"

namespace mdlx::db {

// A store holding what a new 2018 drawing holds: header, classes, the symbol tables with
// their standard records (layer 0, linetypes ByBlock/ByLayer/Continuous, text and dimension
// style Standard, the application ACAD, the active viewport), model and paper space with
// their blocks and layouts, the named-object dictionary with its standard dictionaries, the
// standard multiline style and the default objects they name.
std::unique_ptr<ObjectStore> buildDefaultDrawing(AcDbDatabase* database);

}  // namespace mdlx::db

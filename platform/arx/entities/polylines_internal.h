// Iterators over the sub-entities of a complex entity.
// Platform sources and tests include this header; modules cannot.
#pragma once

#include "arx/entities/polylines.h"

namespace mdlx::arx {
// A new iterator over the sub-entities (vertices or attributes) of `owner`, or null for an
// object not in a database.
AcDbObjectIterator* subentityIterator(const AcDbObject& owner);
}  // namespace mdlx::arx

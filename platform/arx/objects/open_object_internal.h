// The platform's side of opening objects: the open objects of the stores, which the database,
// the tables and the entity data lists reach by record. Modules open objects through
// arx/objects/open_object.h only.
#pragma once

#include <cstddef>

#include "arx/objects/open_object.h"

namespace mdlx::arx {

// Registers an object made with `new` as the open-for-write object of `record` (used when
// it is appended to a database).
void adoptNewObject(AcDbObject* obj, db::ObjectRecord* record);

// Whether `record` is open now, and its C++ object if so.
AcDbObject* openObjectOf(const db::ObjectRecord* record);

// How many objects are open now (of every database); tests check that callers close all.
std::size_t openObjectCount();

}  // namespace mdlx::arx

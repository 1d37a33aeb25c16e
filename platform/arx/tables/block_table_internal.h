// The host's record of the database it loaded for an external reference.
// Platform sources and tests include this header; modules cannot.
#pragma once

#include "arx/tables/block_table.h"

namespace mdlx::arx {
// Lets the host record the database it loaded for an external reference definition.
void setXrefDatabase(AcDbObjectId blockId, AcDbDatabase* db);
}  // namespace mdlx::arx

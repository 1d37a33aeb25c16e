// The host's hook on saving a database.
// Platform sources and tests include this header; modules cannot.
#pragma once

#include "arx/db/database.h"

namespace mdlx::db {

// Called after every successful saveAs with the database (its file name is the new one):
// the host's documents take the new name. One hook; setting it again replaces it.
void setSaveHook(void (*hook)(AcDbDatabase* db));

}  // namespace mdlx::db

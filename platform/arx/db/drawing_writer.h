// Writing an object store as a 2018 (AC1032) text DXF file.
//
// Sections go out in the order they were read, each object with its groups as kept: what
// was read and not changed goes back group for group, changed objects as they now are.
// Erased objects are left out together with everything they own, directly or through
// others. The header says AC1032 and carries the current handle seed.
#pragma once

#include <cstdio>
#include <string>

#include "arx/db/file_error.h"
#include "arx/db/object_store.h"

namespace mdlx::db {

// Writes the drawing to `out`; false when writing failed.
bool writeDrawing(const ObjectStore& store, std::FILE* out);

// Saves to the native path through a temporary file in the same folder, so the target is
// replaced whole or not at all. With `backup`, an existing target first becomes its .bak
// (same name, extension .bak).
bool saveDrawingFile(const ObjectStore& store, const std::string& nativePath, bool backup,
                     FileError& error);

}  // namespace mdlx::db

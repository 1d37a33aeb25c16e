// Reading a DXF drawing into a new object store.
//
// Runs the DXF stages (bytes to groups, groups to sections and objects) and then checks what
// only the whole file can show: every handle valid and used once, every owner present and
// no object owning itself through others. Objects that lack a handle get one from the
// handle seed, and their groups then carry it. Drawings of releases before 2000 are brought
// to the object layout of later releases (see legacy_upgrade.h). The sub-entities of complex
// entities are then owned by their parent (see complex_entities.h).
#pragma once

#include <memory>
#include <string>

#include "arx/db/file_error.h"
#include "arx/db/object_store.h"
#include "arx/dxf/byte_source.h"
#include "arx/dxf/section_loader.h"

namespace mdlx::db {

// Reads from `source`; null with `error` filled when the drawing is malformed. `tagging`
// says on which thread the bytes are split into groups; the result is the same.
std::unique_ptr<ObjectStore> readDrawing(dxf::ByteSource& source, AcDbDatabase* database,
                                         FileError& error,
                                         dxf::Tagging tagging = dxf::Tagging::kInLine);

// Reads the file at the native path, DXF or DWG by its content (a DWG through the
// converter, see dwg_converter.h): eFileNotFound when nothing is there, eFileAccessErr
// when it cannot be opened or read, eBadDwgFile when it is no drawing or a malformed one
// or a DWG that cannot be converted, eInvalidDwgVersion for a DWG older than R13,
// eNotImplementedYet when the converter a DWG needs is not installed.
std::unique_ptr<ObjectStore> readDrawingFile(const std::string& nativePath, AcDbDatabase* database,
                                             FileError& error);

}  // namespace mdlx::db

// Binary DWG drawings, read by converting them to DXF in a separate process.
//
// The host reads DXF. A DWG file (known by its first bytes, never by its name) is handed to
// the converter script `dwg2dxf.mjs` (LibreDWG in WebAssembly) run by Node.js, one process
// per drawing, with its arguments as a list (no shell, the path is not interpreted). The DXF
// it writes goes to a new file in the host's temporary folder (TEMPPREFIX), never beside the
// user's drawing; the caller reads it and removes it. A conversion that takes longer than
// the time limit is ended with its whole process group.
#pragma once

#include <string>
#include <string_view>

#include "arx/db/file_error.h"

namespace mdlx::db {

// What the first bytes of a drawing file say it is.
enum class DrawingKind {
    Dxf,     // anything else: ASCII or binary DXF, or no drawing (the DXF reader tells)
    Dwg,     // DWG of R13 (AC1012) to 2018 (AC1032) and later
    OldDwg,  // DWG older than R13 (AC1009 and before): not read
};
DrawingKind drawingKindOf(std::string_view head);

// Where the converter is. Empty fields take their defaults: `node` is the program `node`
// found on PATH (the environment variable MDLX_NODE names another); `scriptDir` is the
// folder `dwg2dxf` beside the running program (MDLX_DWG2DXF names another).
struct DwgConverterConfig {
    std::string node;
    std::string scriptDir;
    int timeoutSeconds = 600;
};
void setDwgConverterConfig(const DwgConverterConfig& config);

// Converts the DWG at `dwgPath` to DXF. True with `dxfPath` naming the converted file in
// the temporary folder (the caller removes it). False with `error` filled, no file left:
// eNotImplementedYet when Node.js 20 or the converter package is missing (the reason says
// what to install), eBadDwgFile when LibreDWG cannot convert the drawing, crashes or runs
// past the time limit, eFileAccessErr when the temporary file cannot be made or the process
// cannot be started. Fault point "convertDwgToDxf" (fails as a converter that cannot start).
bool convertDwgToDxf(const std::string& dwgPath, std::string& dxfPath, FileError& error);

}  // namespace mdlx::db

// The error of the last failed read or save in this process, kept for the host's command line.
// Platform sources and tests include this header; modules cannot.
#pragma once

#include "arx/db/file_error.h"

namespace mdlx::db {

// The error of the most recent failed readDwgFile or saveAs of any database in this process
// (what a command line reports after a module's call failed); cleared by a success.
const FileError& lastReadError();
void setLastReadError(const FileError& error);

}  // namespace mdlx::db

// Why reading or saving a drawing failed: the status the host API returns and a reason for
// people that names the line of the file where the fault was found.
#pragma once

#include <string>

#include "arx/runtime/status.h"

namespace mdlx::db {

struct FileError {
    Acad::ErrorStatus status = Acad::eOk;
    std::string reason;  // UTF-8; empty when status is eOk
    long line = 0;       // line (text file) or byte offset (binary file); 0 when none applies

    bool ok() const { return status == Acad::eOk; }
};

}  // namespace mdlx::db

/*
 * Reads a drawing into a throwaway empty database and returns the reader's reason for failure, or
 * empty.
 */
#include "host/unreadable_drawing.h"

#include "arx/db/database.h"

namespace mdlx::hostapp {

std::string unreadableReason(const std::wstring& path) {
    AcDbDatabase db(false, true);
    if (db.readDwgFile(path.c_str()) == Acad::eOk) return "";
    return db.lastFileError().reason;
}

}  // namespace mdlx::hostapp

// The new-drawing template.
#include "arx/db/default_drawing.h"

namespace mdlx::db {

std::unique_ptr<ObjectStore> buildDefaultDrawing(AcDbDatabase* database) {
    return nullptr;
}

}  // namespace mdlx::db

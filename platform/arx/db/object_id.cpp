// Object ids and records.
#include "arx/db/object_id.h"

#include "arx/db/object_record.h"
#include "arx/dxf/group_blob.h"
#include "arx/dxf/group_text.h"

const AcDbObjectId AcDbObjectId::kNull;

// Null ids and erased records are invalid, and so is a placeholder record made for a handle the
// drawing does not hold, even though it is not erased.
bool AcDbObjectId::isValid() const {
    return record_ != nullptr && !record_->erased() &&
           (record_->flags & mdlx::db::ObjectRecord::kPlaceholder) == 0;
}

bool AcDbObjectId::isErased() const {
    return record_ != nullptr && record_->erased();
}

AcDbHandle AcDbObjectId::handle() const {
    return record_ == nullptr ? AcDbHandle() : AcDbHandle(record_->handle);
}

AcDbDatabase* AcDbObjectId::database() const {
    return record_ == nullptr ? nullptr : record_->database;
}

namespace mdlx::db {

// Reads only the first group of the run; a run that is empty or does not open with a 0 group gives
// an empty type.
std::string_view ObjectRecord::type() const {
    dxf::GroupCursor cur(groups);
    dxf::GroupView g;
    if (cur.next(g) && g.code == 0) {
        return dxf::trimmed(g.value);
    }
    return std::string_view();
}

}  // namespace mdlx::db

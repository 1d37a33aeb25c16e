// Object ids and records.
#include "arx/db/object_id.h"

#include "arx/db/object_record.h"
#include "arx/dxf/group_blob.h"

const AcDbObjectId AcDbObjectId::kNull;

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

std::string_view ObjectRecord::type() const {
    dxf::GroupCursor cur(groups);
    dxf::GroupView g;
    if (cur.next(g) && g.code == 0) {
        std::string_view v = g.value;
        while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
        while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
        return v;
    }
    return std::string_view();
}

}  // namespace mdlx::db

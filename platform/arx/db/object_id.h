// AcDbObjectId: the id of an object of an open database.
//
// An id names one object for the life of its database: it stays the same while the object
// is changed, erased or saved, and ids of different objects never compare equal. Ids are
// cheap values, comparable, ordered and hashable; the null id names nothing.
#pragma once

#include <cstddef>
#include <functional>

#include "arx/db/handle.h"

class AcDbDatabase;

namespace mdlx::db {
struct ObjectRecord;
}

class AcDbObjectId {
public:
    AcDbObjectId() = default;
    // Ours: the id of a store record (the database layer makes ids this way).
    explicit AcDbObjectId(mdlx::db::ObjectRecord* record) : record_(record) {}

    static const AcDbObjectId kNull;

    bool isNull() const { return record_ == nullptr; }
    void setNull() { record_ = nullptr; }
    // True for an id that names an object that exists and is not erased.
    bool isValid() const;
    bool isErased() const;
    AcDbHandle handle() const;
    AcDbDatabase* database() const;
    // Ours: the record behind the id.
    mdlx::db::ObjectRecord* record() const { return record_; }

    bool operator==(const AcDbObjectId& o) const { return record_ == o.record_; }
    bool operator!=(const AcDbObjectId& o) const { return record_ != o.record_; }
    bool operator<(const AcDbObjectId& o) const { return std::less<>()(record_, o.record_); }

private:
    mdlx::db::ObjectRecord* record_ = nullptr;
};

template <>
struct std::hash<AcDbObjectId> {
    std::size_t operator()(const AcDbObjectId& id) const noexcept {
        return std::hash<const void*>()(id.record());
    }
};

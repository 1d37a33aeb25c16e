// An object's working copy of its groups, and the open table's access to an object's private
// state (its record, mode, readers and whether it changed), for the layer that opens objects.
// Platform sources and tests include this header; modules cannot.
#pragma once

#include <new>

#include "arx/objects/db_object.h"
#include "arx/objects/group_list.h"

inline mdlx::arx::GroupList& AcDbObject::storedGroups() const {
    return *std::launder(reinterpret_cast<mdlx::arx::GroupList*>(groups_));
}

inline mdlx::arx::GroupList& AcDbObject::groups() {
    if (!decoded_) decode();
    return storedGroups();
}

inline const mdlx::arx::GroupList& AcDbObject::groups() const {
    if (!decoded_) decode();
    return storedGroups();
}

struct OpenAccess {
    static void attach(AcDbObject& obj, mdlx::db::ObjectRecord* record, AcDb::OpenMode mode);
    static int& readers(AcDbObject& obj) { return obj.readers_; }
    // Leaves the groups in the record until the object first needs them.
    static void deferGroups(AcDbObject& obj) { obj.decoded_ = false; }
    static void setMode(AcDbObject& obj, AcDb::OpenMode mode) { obj.mode_ = mode; }
    static void setDirty(AcDbObject& obj, bool dirty) { obj.dirty_ = dirty; }
    static bool current(const AcDbObject& obj);
    // The object's record was given a new run by an edit of this object made in place
    // (arx/objects/run_edit.h): the object stays the record's current one.
    static void followRun(AcDbObject& obj);
};

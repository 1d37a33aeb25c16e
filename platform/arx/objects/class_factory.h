// Which runtime class an object of a drawing has, and making the C++ object for it.
//
// The class follows from the object's DXF type, and where one type covers several classes
// from its subclass markers or flags: POLYLINE by its flags (2D, 3D, polyface or polygon
// mesh), VERTEX likewise, INSERT with rows or columns is a multiple insert, DIMENSION by
// its last dimension marker (or, in old files, its type flags), TABLE by the table it
// heads. Types of other applications take the class the drawing's CLASSES section names.
// Classes this layer has no C++ class for get a runtime class of that name whose parent is
// AcDbEntity or AcDbObject, so that names and kinds are still right.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "arx/dxf/group_blob.h"
#include "arx/objects/db_object_internal.h"
#include "arx/runtime/rx_object.h"

namespace mdlx::db {
struct ObjectRecord;
}

namespace mdlx::arx {

using MakeObject = AcDbObject* (*)();

// Registers the C++ class of runtime class `cls` (static initialisers call this).
bool registerDbClass(AcRxClass* cls, MakeObject make);

// The runtime class of an object with these groups in `record`'s database (the record may
// be null for an object not in a database).
AcRxClass* classOf(const GroupList& groups, const db::ObjectRecord* record);
// The same from a stored run of groups, read in place (nothing is decoded), or from views.
AcRxClass* classOfRun(std::string_view run, const db::ObjectRecord* record);
AcRxClass* classOfViews(const std::vector<dxf::GroupView>& views, const db::ObjectRecord* record);

// A new C++ object of the runtime class `cls` (what classOf answers for `groups`), holding
// the groups.
AcDbObject* makeObject(GroupList groups, const db::ObjectRecord* record, AcRxClass* cls);

// A runtime class by name: a registered one, or a class of an application made earlier.
AcRxClass* findClass(const std::wstring& name);

// Whether `cls` is one of the host's own classes (registered with a C++ class), as
// opposed to a class of another application that only the drawing declares: an entity of
// such a class is a custom entity, shown by the host as a proxy.
bool isRegisteredClass(const AcRxClass* cls);

}  // namespace mdlx::arx

#define MDLX_DB_REGISTER(CLASS)                \
    static const bool mdlxRegistered_##CLASS = \
        mdlx::arx::registerDbClass(CLASS::desc(), []() -> AcDbObject* { return new CLASS; })

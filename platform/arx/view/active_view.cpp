// Reading and writing the active viewport record of a drawing.
#include "arx/view/active_view.h"

#include <cmath>

#include "arx/db/database.h"
#include "arx/db/object_store.h"
#include "arx/objects/db_object_internal.h"
#include "arx/objects/group_list.h"
#include "arx/objects/open_object.h"
#include "arx/objects/open_object_internal.h"
#include "arx/objects/store_index.h"

namespace mdlx::arx::view {
namespace {

// Subclass marker naming the section of a viewport record's groups that every read and write here
// looks in.
constexpr const char* kMarker = "AcDbViewportTableRecord";
constexpr double kPi = 3.14159265358979323846;

}  // namespace

// Finds the VPORT table through the store's index and returns its first unerased child whose group
// 2, upper-cased, is "*ACTIVE", so a name stored as "*Active" also matches.
db::ObjectRecord* activeViewport(AcDbDatabase& db) {
    StoreIndex& index = StoreIndex::of(db.store());
    db::ObjectRecord* table = index.table("VPORT");
    if (table == nullptr) return nullptr;
    for (db::ObjectRecord* r : index.childrenOf(*table))
        if (!r->erased() && upperName(recordValue(*r, 2)) == "*ACTIVE") return r;
    return nullptr;
}

ViewState readActiveView(AcDbDatabase& db) {
    ViewState v;
    db::ObjectRecord* r = activeViewport(db);
    if (r == nullptr) return v;
    GroupList g(db.store().groups(*r));
    // Each group falls back to the ViewState default when missing; the centre's z is dropped
    // because the centre is two-dimensional display coordinates.
    AcGePoint3d c = g.point(12, kMarker, AcGePoint3d(v.center.x, v.center.y, 0));
    v.center = AcGePoint2d(c.x, c.y);
    v.height = g.real(40, kMarker, v.height);
    v.aspect = g.real(41, kMarker, v.aspect);
    AcGePoint3d d = g.point(16, kMarker, AcGePoint3d(0, 0, 1));
    v.direction = AcGeVector3d(d.x, d.y, d.z);
    // A zero direction cannot orient a view, so it becomes the Z axis.
    if (v.direction.length() == 0) v.direction = AcGeVector3d::kZAxis;
    v.target = g.point(17, kMarker);
    v.lensLength = g.real(42, kMarker, v.lensLength);
    v.frontClip = g.real(43, kMarker, 0.0);
    v.backClip = g.real(44, kMarker, 0.0);
    // Group 51 holds degrees, so 90 becomes pi/2 radians.
    v.twist = g.real(51, kMarker, 0.0) * kPi / 180.0;
    v.viewMode = static_cast<int>(g.integer(71, kMarker, 0));
    return v;
}

bool writeActiveView(AcDbDatabase& db, const ViewState& v) {
    db::ObjectRecord* r = activeViewport(db);
    if (r == nullptr) return false;
    // Someone holding the record open keeps a working copy that its close would write
    // back over ours: change that copy instead.
    AcDbObject* open = openObjectOf(r);
    GroupList local(db.store().groups(*r));
    GroupList& g = open ? open->groups() : local;
    putViewGroups(g, v, kMarker);
    g.setReal(40, v.height, kMarker);
    g.setReal(41, v.aspect, kMarker);
    g.setInteger(71, v.viewMode, kMarker);
    if (open) {
        if (open->isWriteEnabled()) open->changed();
    }
    // The store gets the edited groups directly unless a write-enabled open copy holds them; that
    // copy is only marked changed.
    if (!open || !open->isWriteEnabled()) db.store().setGroups(*r, g.items());
    return true;
}

// Does not write the height (40); writeActiveView sets 40, 41 and 71 itself.
void putViewGroups(GroupList& g, const ViewState& v, const char* marker) {
    g.setReal(12, v.center.x, marker);
    g.setReal(22, v.center.y, marker);
    g.setReal(16, v.direction.x, marker);
    g.setReal(26, v.direction.y, marker);
    g.setReal(36, v.direction.z, marker);
    g.setReal(17, v.target.x, marker);
    g.setReal(27, v.target.y, marker);
    g.setReal(37, v.target.z, marker);
    g.setReal(42, v.lensLength, marker);
    g.setReal(43, v.frontClip, marker);
    g.setReal(44, v.backClip, marker);
    // Twist goes back to degrees, the inverse of the read: pi/2 radians is stored as 90.
    g.setReal(51, v.twist * 180.0 / kPi, marker);
}

}  // namespace mdlx::arx::view

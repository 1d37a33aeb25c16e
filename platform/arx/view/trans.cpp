// acedTrans: points and displacements between the world, the current UCS, the display
// coordinates of the current view and an entity's coordinate system.
#include "arx/db/database.h"
#include "arx/documents/documents.h"
#include "arx/view/active_view.h"
#include "arx/view/view.h"
#include "arx/view/view_geometry.h"
#include "core/fault.h"

namespace {

using mdlx::arx::view::Frame;

// The frame a coordinate-system argument names; false for one that names none.
bool frameOf(const resbuf* rb, AcDbDatabase* db, Frame& f) {
    if (rb == nullptr) return false;
    if (rb->restype == RT3DPOINT) {
        // An RT3DPOINT is an extrusion vector. A zero vector names no frame and fails the whole
        // call instead of falling back to the world z axis.
        AcGeVector3d n(rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]);
        if (n.length() == 0) return false;
        f = mdlx::arx::view::normalFrame(n);
        return true;
    }
    int code;
    // RTSHORT and RTLONG carry the code in different union members; a resbuf of any other type
    // names no frame.
    if (rb->restype == RTSHORT) {
        code = rb->resval.rint;
    } else if (rb->restype == RTLONG) {
        code = rb->resval.rlong;
    } else {
        return false;
    }
    switch (code) {
        case 0:
            f = Frame{};
            return true;
        case 1:
            // Without a current drawing, a UCS code gives the world frame and a DCS code gives the
            // frame of a default ViewState.
            f = db ? mdlx::arx::view::ucsFrame(*db) : Frame{};
            return true;
        case 2:
        // Code 3, paper-space DCS, gets the same frame as code 2.
        case 3:
            f = db ? mdlx::arx::view::dcsFrame(mdlx::arx::view::readActiveView(*db))
                   : mdlx::arx::view::dcsFrame(mdlx::arx::view::ViewState{});
            return true;
        default:
            return false;
    }
}

}  // namespace

int acedTrans(const ads_point pt, const resbuf* from, const resbuf* to, int disp,
              ads_point result) {
    if (mdlx::fault::shouldFail("acedTrans")) return RTERROR;
    if (pt == nullptr || result == nullptr) return RTERROR;
    AcApDocument* doc = acDocManagerPtr()->curDocument();
    AcDbDatabase* db = doc ? doc->database() : nullptr;
    // Both frames are resolved before anything is written, so `result` is left untouched when
    // RTERROR is returned.
    Frame f, t;
    if (!frameOf(from, db, f) || !frameOf(to, db, t)) return RTERROR;
    // Every transform passes through the world: into it from `from`, then out into `to`. With
    // `disp` the origins are ignored, so a (1, 0, 0) displacement in a UCS turned 90 degrees about
    // z becomes (0, 1, 0) in the WCS.
    AcGePoint3d world = mdlx::arx::view::toWorld(f, AcGePoint3d(pt[0], pt[1], pt[2]), disp != 0);
    AcGePoint3d out = mdlx::arx::view::fromWorld(t, world, disp != 0);
    result[0] = out.x;
    result[1] = out.y;
    result[2] = out.z;
    return RTNORM;
}

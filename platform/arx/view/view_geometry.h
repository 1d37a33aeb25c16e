// Coordinate frames of the host: the UCS of a drawing, the display coordinates of a view,
// and the coordinate system of an entity with an extrusion direction.
#pragma once

#include "arx/ge/geometry.h"

class AcDbDatabase;

namespace mdlx::arx::view {

struct ViewState;

// An orthonormal frame given in world coordinates.
struct Frame {
    AcGePoint3d origin;
    AcGeVector3d x{1, 0, 0};
    AcGeVector3d y{0, 1, 0};
    AcGeVector3d z{0, 0, 1};
};

// The drawing's current UCS (header UCSORG, UCSXDIR, UCSYDIR); the world when they are
// missing or degenerate.
Frame ucsFrame(const AcDbDatabase& db);
// The display coordinate system of a view: origin at the target, z along the view
// direction, x and y those of `normalFrame(direction)` turned by the view twist.
Frame dcsFrame(const ViewState& view);
// The coordinate system of an extrusion direction (the arbitrary axis rule of the
// drawing format).
Frame normalFrame(const AcGeVector3d& normal);

// From frame to world and back; a displacement (`disp`) is only rotated.
AcGePoint3d toWorld(const Frame& f, const AcGePoint3d& p, bool disp = false);
AcGePoint3d fromWorld(const Frame& f, const AcGePoint3d& p, bool disp = false);

AcGeVector3d normalized(const AcGeVector3d& v);
AcGeVector3d cross(const AcGeVector3d& a, const AcGeVector3d& b);

}  // namespace mdlx::arx::view

// Affine maps of world space: how the points of a block definition reach model space
// through the block references that show it, and the entity coordinate system of an
// extrusion direction.
#pragma once

#include "arx/ge/geometry.h"

namespace mdlx::render {

struct Xform {
    // Rows of a 3x4 matrix: p' = M * (p, 1).
    double m[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};

    AcGePoint3d apply(const AcGePoint3d& p) const;
    // A displacement: the linear part only.
    AcGeVector3d applyVector(const AcGeVector3d& v) const;
    // The map that applies `inner` first, then this.
    Xform then(const Xform& inner) const;
    // At least the most that a unit length grows in world x and y through this map (the
    // size on the plan view, up to a factor of the square root of three): a bound for how
    // finely its curves need sampling.
    double planStretch() const;

    static Xform translation(double x, double y, double z);
    static Xform scaling(double sx, double sy, double sz);
    static Xform rotationZ(double radians);
    // From the entity coordinate system of extrusion `normal` to world coordinates.
    static Xform ocs(const AcGeVector3d& normal);
};

}  // namespace mdlx::render

// Affine maps of world space.
#include "render/xform.h"

#include <cmath>

#include "arx/view/view_geometry.h"

namespace mdlx::render {

// A point takes the translation column, unlike applyVector.
AcGePoint3d Xform::apply(const AcGePoint3d& p) const {
    return AcGePoint3d(m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
                       m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
                       m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]);
}

// Column 3 is left out, so a direction is not moved by the translation.
AcGeVector3d Xform::applyVector(const AcGeVector3d& v) const {
    return AcGeVector3d(m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
                        m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                        m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z);
}

// The product this * inner, read as 4x4 matrices with the implicit bottom row 0 0 0 1. Its
// translation is this's linear part applied to inner's translation, plus this's own. With this =
// translation(5,0,0) and inner = scaling(2,2,2), (1,0,0) goes to (2,0,0), then to (7,0,0).
Xform Xform::then(const Xform& inner) const {
    Xform r;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 4; ++j) {
            double v = 0;
            for (int k = 0; k < 3; ++k) v += m[i][k] * inner.m[k][j];
            if (j == 3) v += m[i][3];
            r.m[i][j] = v;
        }
    }
    return r;
}

// The square root of the summed squares of the linear part of the x and y rows. rotationZ(a) gives
// sqrt(2); scaling(s,s,s) gives s * sqrt(2).
double Xform::planStretch() const {
    double sum = 0;
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j) sum += m[i][j] * m[i][j];
    return std::sqrt(sum);
}

Xform Xform::translation(double x, double y, double z) {
    Xform r;
    r.m[0][3] = x;
    r.m[1][3] = y;
    r.m[2][3] = z;
    return r;
}

Xform Xform::scaling(double sx, double sy, double sz) {
    Xform r;
    r.m[0][0] = sx;
    r.m[1][1] = sy;
    r.m[2][2] = sz;
    return r;
}

Xform Xform::rotationZ(double a) {
    Xform r;
    r.m[0][0] = std::cos(a);
    r.m[0][1] = -std::sin(a);
    r.m[1][0] = std::sin(a);
    r.m[1][1] = std::cos(a);
    return r;
}

Xform Xform::ocs(const AcGeVector3d& normal) {
    Xform r;
    // A normal along +z alone keeps the identity without calling normalFrame.
    if (normal.x == 0 && normal.y == 0 && normal.z > 0) return r;
    arx::view::Frame f = arx::view::normalFrame(normal);
    const AcGeVector3d axes[3] = {f.x, f.y, f.z};
    // The frame's axes become the columns, so the entity system's unit x maps to f.x in world
    // coordinates, and likewise for y and z.
    for (int c = 0; c < 3; ++c) {
        r.m[0][c] = axes[c].x;
        r.m[1][c] = axes[c].y;
        r.m[2][c] = axes[c].z;
    }
    return r;
}

}  // namespace mdlx::render

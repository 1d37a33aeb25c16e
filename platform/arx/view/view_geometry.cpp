// UCS, DCS and extrusion frames, and the change of coordinates between a frame and the
// world.
#include "arx/view/view_geometry.h"

#include <cmath>

#include "arx/db/database.h"
#include "arx/view/active_view.h"
#include "arx/view/header_points.h"

namespace mdlx::arx::view {

AcGeVector3d normalized(const AcGeVector3d& v) {
    double l = v.length();
    return l > 0 ? AcGeVector3d(v.x / l, v.y / l, v.z / l) : AcGeVector3d(0, 0, 1);
}

AcGeVector3d cross(const AcGeVector3d& a, const AcGeVector3d& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Frame normalFrame(const AcGeVector3d& normal) {
    Frame f;
    f.z = normalized(normal);
    // The drawing format's arbitrary axis rule: near the world z axis, x follows from the
    // world y axis, elsewhere from the world z axis.
    const double limit = 1.0 / 64.0;
    AcGeVector3d ax = (std::fabs(f.z.x) < limit && std::fabs(f.z.y) < limit)
                          ? cross(AcGeVector3d::kYAxis, f.z)
                          : cross(AcGeVector3d::kZAxis, f.z);
    f.x = normalized(ax);
    f.y = normalized(cross(f.z, f.x));
    return f;
}

Frame ucsFrame(const AcDbDatabase& db) {
    Frame f;
    f.origin = headerPoint(db, "$UCSORG", AcGePoint3d());
    AcGeVector3d x = headerPoint(db, "$UCSXDIR", AcGePoint3d(1, 0, 0)).asVector();
    AcGeVector3d y = headerPoint(db, "$UCSYDIR", AcGePoint3d(0, 1, 0)).asVector();
    AcGeVector3d z = cross(x, y);
    if (x.length() == 0 || y.length() == 0 || z.length() < 1e-12) return Frame{f.origin};
    f.x = normalized(x);
    f.z = normalized(z);
    f.y = cross(f.z, f.x);
    return f;
}

Frame dcsFrame(const ViewState& view) {
    Frame f = normalFrame(view.direction);
    f.origin = view.target;
    // A view twisted by t shows the world turned by t counter-clockwise: the display axes
    // are the plain ones turned by -t.
    double c = std::cos(view.twist), s = std::sin(view.twist);
    AcGeVector3d x(f.x.x * c - f.y.x * s, f.x.y * c - f.y.y * s, f.x.z * c - f.y.z * s);
    AcGeVector3d y(f.x.x * s + f.y.x * c, f.x.y * s + f.y.y * c, f.x.z * s + f.y.z * c);
    f.x = x;
    f.y = y;
    return f;
}

AcGePoint3d toWorld(const Frame& f, const AcGePoint3d& p, bool disp) {
    AcGePoint3d w(f.x.x * p.x + f.y.x * p.y + f.z.x * p.z, f.x.y * p.x + f.y.y * p.y + f.z.y * p.z,
                  f.x.z * p.x + f.y.z * p.y + f.z.z * p.z);
    if (!disp) w = AcGePoint3d(w.x + f.origin.x, w.y + f.origin.y, w.z + f.origin.z);
    return w;
}

AcGePoint3d fromWorld(const Frame& f, const AcGePoint3d& p, bool disp) {
    AcGeVector3d d = disp ? p.asVector() : p - f.origin;
    return AcGePoint3d(f.x.x * d.x + f.x.y * d.y + f.x.z * d.z,
                       f.y.x * d.x + f.y.y * d.y + f.y.z * d.z,
                       f.z.x * d.x + f.z.y * d.y + f.z.z * d.z);
}

}  // namespace mdlx::arx::view

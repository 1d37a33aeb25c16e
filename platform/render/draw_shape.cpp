// Shapes (SHAPE). A shape's strokes live in the compiled shape file its text style names,
// which drawings do not carry with them; without it the shape shows as a marker: a square
// of the shape's size with its diagonals, at its insertion point and rotation, so that
// where it stands and how big it is can still be seen. Such a shape is counted under
// "SHAPE (marker)" besides being drawn.
#include <cmath>
#include <vector>

#include "arx/objects/group_list.h"
#include "render/angles.h"
#include "render/scene.h"

namespace mdlx::render {

bool drawShape(Scene& s, const arx::GroupList& g, const std::vector<arx::GroupList>&,
               const Xform& toWorld, const Rgb& colour) {
    double size = g.real(40, {}, 1.0);
    if (!(size > 0) || !std::isfinite(size)) return false;
    double wf = g.real(41, {}, 1.0);
    if (!(wf > 0)) wf = 1.0;
    double rot = g.real(50, {}, 0.0) * kPi / 180;
    AcGePoint3d p = g.point(10);
    Xform f = entityFrame(g, toWorld)
                  .then(Xform::translation(p.x, p.y, p.z))
                  .then(Xform::rotationZ(rot))
                  .then(Xform::scaling(size * wf, size, 1));
    auto at = [&](double x, double y) { return f.apply(AcGePoint3d(x, y, 0)); };
    bool ok = s.painter.polyline({at(0, 0), at(1, 0), at(1, 1), at(0, 1)}, true, colour);
    s.painter.polyline({at(0, 0), at(1, 1)}, false, colour);
    s.painter.polyline({at(1, 0), at(0, 1)}, false, colour);
    if (ok) ++s.skipped["SHAPE (marker)"];
    return ok;
}

}  // namespace mdlx::render

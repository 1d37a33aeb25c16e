// The box of the saved active view.
#include "render/saved_view.h"

#include <cmath>

#include "arx/view/active_view.h"

namespace mdlx::render {

bool savedViewBox(AcDbDatabase& db, AcGePoint3d& min, AcGePoint3d& max) {
    if (arx::view::activeViewport(db) == nullptr) return false;
    arx::view::ViewState v = arx::view::readActiveView(db);
    const AcGeVector3d& d = v.direction;
    // Only a plan view without twist shows the world's X and Y as the picture does.
    bool plan = d.z > 0 && std::fabs(d.x) < 1e-9 * d.z && std::fabs(d.y) < 1e-9 * d.z &&
                std::fabs(v.twist) < 1e-9;
    double h = v.height, w = v.height * v.aspect;
    if (!plan || !(h > 0) || !(w > 0) || !std::isfinite(h) || !std::isfinite(w)) return false;
    // The centre is in display coordinates: offsets from the target in plan view.
    double cx = v.target.x + v.center.x, cy = v.target.y + v.center.y;
    if (!std::isfinite(cx) || !std::isfinite(cy)) return false;
    min = AcGePoint3d(cx - w / 2, cy - h / 2, 0);
    max = AcGePoint3d(cx + w / 2, cy + h / 2, 0);
    return true;
}

}  // namespace mdlx::render

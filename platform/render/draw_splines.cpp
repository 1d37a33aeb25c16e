// Ellipses and elliptical arcs, and splines (also the helix, which is one): splines from
// their control points and knots, or through their fit points when they have no control
// points.
#include <cmath>
#include <cstdlib>

#include "arx/objects/group_list.h"
#include "arx/view/view_geometry.h"
#include "render/curve_points.h"
#include "render/scene.h"

namespace mdlx::render {
namespace {

constexpr double kPi = 3.14159265358979323846;

// The points of the repeated coordinate groups `code`, `code`+10, `code`+20 in order.
std::vector<AcGePoint3d> pointsOf(const arx::GroupList& g, int code) {
    std::vector<AcGePoint3d> pts;
    const auto& items = g.items();
    for (std::size_t i = 0, end = g.xdataStart(); i < end; ++i) {
        int c = items[i].code;
        double v = std::atof(items[i].value.c_str());
        if (c == code)
            pts.emplace_back(v, 0, 0);
        else if (c == code + 10 && !pts.empty())
            pts.back().y = v;
        else if (c == code + 20 && !pts.empty())
            pts.back().z = v;
    }
    return pts;
}

std::vector<double> realsOf(const arx::GroupList& g, int code) {
    std::vector<double> out;
    for (std::size_t i = 0, end = g.xdataStart(); i < end; ++i)
        if (g.items()[i].code == code) out.push_back(std::atof(g.items()[i].value.c_str()));
    return out;
}

}  // namespace

bool drawEllipse(Scene& s, const arx::GroupList& g, const std::vector<arx::GroupList>&,
                 const Xform& toWorld, const Rgb& colour) {
    // Centre and major axis are world points; the minor axis lies in the plane of the
    // extrusion, a quarter turn counter-clockwise from the major axis.
    AcGePoint3d c = g.point(10), m = g.point(11);
    AcGePoint3d n = g.point(210, {}, AcGePoint3d(0, 0, 1));
    double ratio = g.real(40, {}, 1.0);
    AcGeVector3d major(m.x, m.y, m.z);
    AcGeVector3d normal = arx::view::normalized(AcGeVector3d(n.x, n.y, n.z));
    if (!(major.length() > 0) || !(normal.length() > 0) || !(ratio > 0) || ratio > 1e6)
        return false;
    AcGeVector3d q = arx::view::cross(normal, major);
    AcGeVector3d minor(q.x * ratio, q.y * ratio, q.z * ratio);
    double t0 = g.real(41, {}, 0.0), t1 = g.real(42, {}, 2 * kPi);
    double sweep = std::fmod(t1 - t0, 2 * kPi);
    if (sweep <= 1e-12) sweep += 2 * kPi;
    std::vector<AcGePoint3d> pts;
    ellipsePoints(pts, c, major, minor, t0, sweep, pageScale(s, toWorld));
    for (auto& p : pts) p = toWorld.apply(p);
    return s.painter.polyline(pts, false, colour);
}

bool drawSpline(Scene& s, const arx::GroupList& g, const std::vector<arx::GroupList>&,
                const Xform& toWorld, const Rgb& colour) {
    std::vector<AcGePoint3d> ctrl = pointsOf(g, 10), fit = pointsOf(g, 11), pts;
    int degree = static_cast<int>(g.integer(71, {}, 3));
    bool ok = !ctrl.empty() && splinePoints(pts, degree, realsOf(g, 40), ctrl, realsOf(g, 41));
    if (!ok) {
        pts.clear();
        if (fit.size() >= 2)
            fitPoints(pts, fit);
        else if (ctrl.size() >= 2)
            pts = ctrl;  // knots that make no curve: the control frame still shows where
        else
            return false;
    }
    for (auto& p : pts) p = toWorld.apply(p);
    return s.painter.polyline(pts, false, colour);
}

}  // namespace mdlx::render

// Lines, circles, arcs, points, filled solids and traces, 3D faces, and the polylines of
// both kinds with their bulges. Curves are drawn as chains of short lines in the entity's
// own plane and mapped to the world from there.
#include <algorithm>
#include <cmath>

#include "arx/objects/group_list.h"
#include "render/angles.h"
#include "render/curve_points.h"
#include "render/real_text.h"
#include "render/scene.h"

namespace mdlx::render {
namespace {

// Draws lines, circles, arcs, points, solids, 3D faces and both kinds of polyline from their group
// lists, each returning whether something was painted. Circles, arcs, solids and 2D polylines are
// built in the frame that entityFrame derives from the groups and toWorld, then mapped through it
// by mapped or drawOcsPoints; lines, points, faces and 3D polylines map straight through toWorld.
// pageScale goes to arcPoints and bulgePoints with each point chain. Only drawPolyline reads the
// sub-entity list, for its vertices and for handing meshes to drawMeshPolyline.
std::vector<AcGePoint3d> mapped(const Xform& f, std::vector<AcGePoint3d> pts) {
    for (auto& p : pts) p = f.apply(p);
    return pts;
}

bool drawOcsPoints(Scene& s, const Xform& f, std::vector<AcGePoint3d> pts, bool closed,
                   const Rgb& colour) {
    return s.painter.polyline(mapped(f, std::move(pts)), closed, colour);
}

}  // namespace

// The painter's scale times the frame's plan stretch, so the same value goes with every chain
// drawn in that frame.
double pageScale(Scene& s, const Xform& toWorld) {
    return s.painter.scale() * toWorld.planStretch();
}

bool drawLine(Scene& s, const arx::GroupList& g, const std::vector<arx::GroupList>&,
              const Xform& toWorld, const Rgb& colour) {
    if (!g.has(10) || !g.has(11)) return false;
    return s.painter.polyline({toWorld.apply(g.point(10)), toWorld.apply(g.point(11))}, false,
                              colour);
}

bool drawCircle(Scene& s, const arx::GroupList& g, const std::vector<arx::GroupList>&,
                const Xform& toWorld, const Rgb& colour) {
    AcGePoint3d c = g.point(10);
    double r = g.real(40);
    // Written as a negated test so that a NaN radius is rejected along with zero and negative
    // ones.
    if (!(r > 0)) return false;
    Xform frame = entityFrame(g, toWorld);
    // The chain starts at angle 0; arcPoints appends the rest of the full turn, and the painter
    // closes it.
    std::vector<AcGePoint3d> pts{AcGePoint3d(c.x + r, c.y, c.z)};
    arcPoints(pts, c.x, c.y, c.z, r, 0, 2 * kPi, pageScale(s, frame));
    return drawOcsPoints(s, frame, std::move(pts), true, colour);
}

bool drawArc(Scene& s, const arx::GroupList& g, const std::vector<arx::GroupList>&,
             const Xform& toWorld, const Rgb& colour) {
    AcGePoint3d c = g.point(10);
    double r = g.real(40);
    if (!(r > 0)) return false;
    double a0 = g.real(50) * kPi / 180, a1 = g.real(51) * kPi / 180;
    // For a0 = 350° and a1 = 10°, fmod gives -340°, which becomes a 20° sweep; equal angles give
    // 0, which becomes a full 360° arc.
    double sweep = std::fmod(a1 - a0, 2 * kPi);
    if (sweep <= 0) sweep += 2 * kPi;
    Xform frame = entityFrame(g, toWorld);
    std::vector<AcGePoint3d> pts{AcGePoint3d(c.x + r * std::cos(a0), c.y + r * std::sin(a0), c.z)};
    arcPoints(pts, c.x, c.y, c.z, r, a0, sweep, pageScale(s, frame));
    return drawOcsPoints(s, frame, std::move(pts), false, colour);
}

bool drawPoint(Scene& s, const arx::GroupList& g, const std::vector<arx::GroupList>&,
               const Xform& toWorld, const Rgb& colour) {
    return s.painter.dot(toWorld.apply(g.point(10)), colour);
}

bool drawSolid(Scene& s, const arx::GroupList& g, const std::vector<arx::GroupList>&,
               const Xform& toWorld, const Rgb& colour) {
    if (!g.has(10) || !g.has(11) || !g.has(12)) return false;
    // Three corners are required; without a fourth the third is repeated, giving a triangle.
    AcGePoint3d p3 = g.has(13) ? g.point(13) : g.point(12);
    // The corners run 1, 2, 4, 3 around the outline.
    std::vector<AcGePoint3d> pts{g.point(10), g.point(11), p3, g.point(12)};
    return s.painter.fill(mapped(entityFrame(g, toWorld), std::move(pts)), colour);
}

bool drawFace(Scene& s, const arx::GroupList& g, const std::vector<arx::GroupList>&,
              const Xform& toWorld, const Rgb& colour) {
    if (!g.has(10) || !g.has(11) || !g.has(12)) return false;
    AcGePoint3d c[4] = {g.point(10), g.point(11), g.point(12),
                        g.has(13) ? g.point(13) : g.point(12)};
    // Bits 0 to 3 of group 70 hide edges 1 to 4, where edge e runs from corner e to corner e + 1
    // and the last wraps back to the first.
    long long hidden = g.integer(70, {}, 0);
    bool any = false;
    for (int e = 0; e < 4; ++e) {
        if (hidden & (1 << e)) continue;
        // The painter call comes before `|| any` so that it runs for every visible edge even after
        // one has been painted.
        any = s.painter.polyline({toWorld.apply(c[e]), toWorld.apply(c[(e + 1) % 4])}, false,
                                 colour) ||
              any;
    }
    // A face with exactly all four edges hidden counts as drawn although nothing is painted.
    return any || hidden == 15;
}

bool drawLwPolyline(Scene& s, const arx::GroupList& g, const std::vector<arx::GroupList>&,
                    const Xform& toWorld, const Rgb& colour) {
    double elevation = g.real(38);
    std::vector<AcGePoint3d> verts;
    std::vector<double> bulges;
    const auto& items = g.items();
    // Only groups before the extended data are read: each 10 starts a vertex with bulge 0, and a
    // later 20 or 42 sets that vertex's y or bulge; a 20 or 42 before any 10 is ignored.
    for (std::size_t i = 0, end = g.xdataStart(); i < end; ++i) {
        int code = items[i].code;
        if (code != 10 && code != 20 && code != 42) continue;
        double v = realText(items[i].value);
        if (code == 10) {
            verts.emplace_back(v, 0, elevation);
            bulges.push_back(0);
        } else if (code == 20 && !verts.empty()) {
            verts.back().y = v;
        } else if (code == 42 && !bulges.empty()) {
            bulges.back() = v;
        }
    }
    if (verts.empty()) return false;
    // Bit 1 of group 70 closes the outline with a last segment from the final vertex back to the
    // first, using the final vertex's bulge.
    bool closed = (g.integer(70, {}, 0) & 1) != 0;
    Xform frame = entityFrame(g, toWorld);
    double ps = pageScale(s, frame);
    std::vector<AcGePoint3d> pts{verts[0]};
    for (std::size_t i = 0; i + 1 < verts.size(); ++i)
        bulgePoints(pts, verts[i], verts[i + 1], bulges[i], ps);
    if (closed && verts.size() > 1) bulgePoints(pts, verts.back(), verts[0], bulges.back(), ps);
    // A single vertex with no segments is drawn as a dot.
    if (pts.size() == 1) return s.painter.dot(frame.apply(pts[0]), colour);
    return drawOcsPoints(s, frame, std::move(pts), false, colour);
}

bool drawPolyline(Scene& s, const arx::GroupList& g, const std::vector<arx::GroupList>& sub,
                  const Xform& toWorld, const Rgb& colour) {
    long long flags = g.integer(70, {}, 0);
    // Flag bits 16 and 64 mark mesh polylines, drawn by their own routine.
    if (flags & (16 | 64)) return drawMeshPolyline(s, g, sub, toWorld, colour);
    bool is3d = (flags & 8) != 0;
    double elevation = g.point(10).z;
    std::vector<AcGePoint3d> verts;
    std::vector<double> bulges;
    for (const auto& v : sub) {
        // Spline frame control points are not on the curve.
        if (v.integer(70, {}, 0) & 16) continue;
        AcGePoint3d p = v.point(10);
        // A 2D vertex without group 30 takes its height from the z of the polyline's own point 10.
        if (!is3d && !v.has(30)) p.z = elevation;
        verts.push_back(p);
        // Bulges are read only for 2D polylines; 3D segments are always straight.
        bulges.push_back(is3d ? 0.0 : v.real(42));
    }
    if (verts.empty()) return false;
    // 3D vertices are mapped through toWorld directly, while 2D ones lie in the entity's frame.
    Xform f = is3d ? toWorld : entityFrame(g, toWorld);
    double ps = pageScale(s, f);
    std::vector<AcGePoint3d> pts{verts[0]};
    for (std::size_t i = 0; i + 1 < verts.size(); ++i)
        bulgePoints(pts, verts[i], verts[i + 1], bulges[i], ps);
    if ((flags & 1) && verts.size() > 1) bulgePoints(pts, verts.back(), verts[0], bulges.back(), ps);
    if (pts.size() == 1) return s.painter.dot(f.apply(pts[0]), colour);
    return drawOcsPoints(s, f, std::move(pts), false, colour);
}

}  // namespace mdlx::render

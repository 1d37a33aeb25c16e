// Rays and construction lines cut to the picture, polygon and polyface meshes as their
// wires, and images, wipeouts and underlays as their frames (a wipeout also masks what
// lies under it).
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "arx/objects/group_list.h"
#include "render/angles.h"
#include "render/scene.h"

namespace mdlx::render {
namespace {

// The part of the line p + t d with t in [t0, t1] that lies in the picture; false when none.
bool clipToView(const Painter& painter, const AcGePoint3d& p, const AcGeVector3d& d, double& t0,
                double& t1) {
    AcGePoint3d lo, hi;
    painter.viewBounds(lo, hi);
    const double pv[2] = {p.x, p.y}, dv[2] = {d.x, d.y};
    const double lv[2] = {lo.x, lo.y}, hv[2] = {hi.x, hi.y};
    for (int a = 0; a < 2; ++a) {
        if (std::fabs(dv[a]) < 1e-300) {
            if (pv[a] < lv[a] || pv[a] > hv[a]) return false;
            continue;
        }
        double u0 = (lv[a] - pv[a]) / dv[a], u1 = (hv[a] - pv[a]) / dv[a];
        if (u0 > u1) std::swap(u0, u1);
        t0 = std::max(t0, u0);
        t1 = std::min(t1, u1);
    }
    return t0 <= t1;
}

bool infiniteLine(Scene& s, const arx::GroupList& g, const Xform& toWorld, const Rgb& colour,
                  bool bothWays) {
    AcGePoint3d p = toWorld.apply(g.point(10));
    AcGePoint3d q = g.point(11);
    AcGeVector3d d = toWorld.applyVector(AcGeVector3d(q.x, q.y, q.z));
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !(std::hypot(d.x, d.y) > 0) ||
        !std::isfinite(d.x) || !std::isfinite(d.y))
        // Seen end-on, a line along the view direction shows as its point.
        return d.length() > 0 && s.painter.dot(p, colour);
    double t0 = bothWays ? -1e300 : 0, t1 = 1e300;
    // Outside the picture it is drawn, just not seen.
    if (!clipToView(s.painter, p, d, t0, t1)) return true;
    return s.painter.polyline({AcGePoint3d(p.x + d.x * t0, p.y + d.y * t0, p.z + d.z * t0),
                               AcGePoint3d(p.x + d.x * t1, p.y + d.y * t1, p.z + d.z * t1)},
                              false, colour);
}

// The corners of the frame of an image or wipeout: its insertion point, one pixel along
// each side (u, v), and its size in pixels.
std::vector<AcGePoint3d> imageFrame(const arx::GroupList& g, const Xform& toWorld) {
    AcGePoint3d o = g.point(10), u = g.point(11), v = g.point(12), n = g.point(13);
    double w = n.x, h = n.y;
    auto at = [&](double a, double b) {
        return toWorld.apply(AcGePoint3d(o.x + u.x * a * w + v.x * b * h,
                                         o.y + u.y * a * w + v.y * b * h,
                                         o.z + u.z * a * w + v.z * b * h));
    };
    return {at(0, 0), at(1, 0), at(1, 1), at(0, 1)};
}

// The points of a clip boundary given as x (`xCode`) and y (`yCode`) groups; two points are
// the corners of a rectangle, given as its four.
std::vector<AcGePoint3d> boundaryPoints(const arx::GroupList& g, int xCode, int yCode) {
    std::vector<AcGePoint3d> pts;
    for (std::size_t i = 0, end = g.xdataStart(); i < end; ++i) {
        const auto& it = g.items()[i];
        if (it.code == xCode)
            pts.emplace_back(std::atof(it.value.c_str()), 0, 0);
        else if (it.code == yCode && !pts.empty())
            pts.back().y = std::atof(it.value.c_str());
    }
    if (pts.size() == 2) {
        const AcGePoint3d a = pts[0], b = pts[1];
        pts = {a, AcGePoint3d(b.x, a.y, 0), b, AcGePoint3d(a.x, b.y, 0)};
    }
    return pts;
}

// The clip boundary of an image or wipeout when its clipping is on (280): its vertices (14)
// are in pixels from the top left corner of the image, pixel centres on whole numbers;
// two of them are the corners of a rectangle. Empty when it is not clipped or the
// boundary is not a polygon.
std::vector<AcGePoint3d> imageClip(const arx::GroupList& g, const Xform& toWorld) {
    if (g.integer(280, {}, 0) == 0) return {};
    std::vector<AcGePoint3d> pts = boundaryPoints(g, 14, 24);
    if (pts.size() < 3) return {};
    AcGePoint3d o = g.point(10), u = g.point(11), v = g.point(12);
    const double h = g.point(13).y;
    for (auto& p : pts) {
        const double a = p.x + 0.5, b = h - 0.5 - p.y;
        p = toWorld.apply(AcGePoint3d(o.x + u.x * a + v.x * b, o.y + u.y * a + v.y * b,
                                      o.z + u.z * a + v.z * b));
    }
    return pts;
}

}  // namespace

bool drawRay(Scene& s, const arx::GroupList& g, const std::vector<arx::GroupList>&,
             const Xform& toWorld, const Rgb& colour) {
    return infiniteLine(s, g, toWorld, colour, false);
}

bool drawXline(Scene& s, const arx::GroupList& g, const std::vector<arx::GroupList>&,
               const Xform& toWorld, const Rgb& colour) {
    return infiniteLine(s, g, toWorld, colour, true);
}

bool drawMeshPolyline(Scene& s, const arx::GroupList& g, const std::vector<arx::GroupList>& sub,
                      const Xform& toWorld, const Rgb& colour) {
    long long flags = g.integer(70, {}, 0);
    bool any = false;
    if (flags & 64) {
        // A polyface mesh: the vertices (flags 64 + 128) and then the faces (128 only),
        // whose 71..74 are 1-based vertex numbers, negative for an edge that is hidden.
        std::vector<AcGePoint3d> verts;
        for (const auto& v : sub)
            if ((v.integer(70, {}, 0) & 192) == 192) verts.push_back(toWorld.apply(v.point(10)));
        for (const auto& v : sub) {
            if ((v.integer(70, {}, 0) & 192) != 128) continue;
            long long idx[4];
            int count = 0;
            for (int c = 71; c <= 74; ++c) {
                long long k = v.integer(c, {}, 0);
                if (k != 0) idx[count++] = k;
            }
            for (int e = 0; e < count; ++e) {
                long long a = idx[e], b = idx[(e + 1) % count];
                if (a < 0 || count < 2) continue;
                a = std::llabs(a);
                b = std::llabs(b);
                if (a > static_cast<long long>(verts.size()) ||
                    b > static_cast<long long>(verts.size()))
                    continue;
                any = s.painter.polyline({verts[a - 1], verts[b - 1]}, false, colour) || any;
            }
        }
        return any;
    }
    // A polygon mesh: m rows of n vertices, closed across rows (1) or columns (32).
    long long m = g.integer(71, {}, 0), n = g.integer(72, {}, 0);
    std::vector<AcGePoint3d> verts;
    for (const auto& v : sub) verts.push_back(toWorld.apply(v.point(10)));
    if (m < 1 || n < 1 || static_cast<std::size_t>(m * n) > verts.size()) return false;
    for (long long i = 0; i < m; ++i) {
        std::vector<AcGePoint3d> row(verts.begin() + i * n, verts.begin() + (i + 1) * n);
        any = s.painter.polyline(row, (flags & 32) != 0, colour) || any;
    }
    for (long long j = 0; j < n; ++j) {
        std::vector<AcGePoint3d> col;
        for (long long i = 0; i < m; ++i) col.push_back(verts[i * n + j]);
        any = s.painter.polyline(col, (flags & 1) != 0, colour) || any;
    }
    return any;
}

bool drawImage(Scene& s, const arx::GroupList& g, const std::vector<arx::GroupList>&,
               const Xform& toWorld, const Rgb& colour) {
    std::vector<AcGePoint3d> frame = imageFrame(g, toWorld);
    std::vector<AcGePoint3d> clip = imageClip(g, toWorld);
    // An inverted clip (290) shows the frame less the boundary: both outlines, a hole.
    const bool inverted = !clip.empty() && g.integer(290, {}, 0) != 0;
    if (!clip.empty() && !inverted) frame.swap(clip);
    if (g.type() == "WIPEOUT") {
        if (inverted)
            s.painter.fillRings({frame, clip}, Rgb{1, 1, 1});
        else
            s.painter.fill(frame, Rgb{1, 1, 1});
    }
    bool drawn = s.painter.polyline(frame, true, colour);
    if (inverted) drawn = s.painter.polyline(clip, true, colour) || drawn;
    return drawn;
}

bool drawUnderlay(Scene& s, const arx::GroupList& g, const std::vector<arx::GroupList>&,
                  const Xform& toWorld, const Rgb& colour) {
    // Without the underlay's file its size is known only from its clip boundary, given in
    // its own units before scale and rotation.
    std::vector<AcGePoint3d> clip = boundaryPoints(g, 11, 21);
    if (clip.size() < 3) return false;
    AcGePoint3d p = g.point(10), n = g.point(210, {}, AcGePoint3d(0, 0, 1));
    Xform f =
        toWorld.then(Xform::ocs(AcGeVector3d(n.x, n.y, n.z)))
            .then(Xform::translation(p.x, p.y, p.z))
            .then(Xform::rotationZ(g.real(50) * kPi / 180))
            .then(Xform::scaling(g.real(41, {}, 1.0), g.real(42, {}, 1.0), g.real(43, {}, 1.0)));
    for (auto& c : clip) c = f.apply(c);
    return s.painter.polyline(clip, true, colour);
}

}  // namespace mdlx::render

// Radial, diameter, angular and ordinate dimensions that name no block (some writers leave
// the block to the reader), drawn from their definition points as the host would make
// their block: the dimension line or arc with its arrowheads, the extension lines an
// angle needs, and the measurement at the text point (group 11).
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "arx/objects/group_list.h"
#include "render/angles.h"
#include "render/curve_points.h"
#include "render/dimension_marks.h"
#include "render/scene.h"
#include "render/text_codes.h"

namespace mdlx::render {
namespace {

std::string number(double v, const char* prefix = "", const char* suffix = "") {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%s%.4g%s", prefix, v, suffix);
    return buf;
}

double dist(const AcGePoint3d& a, const AcGePoint3d& b) { return std::hypot(b.x - a.x, b.y - a.y); }

// The arrow size for a dimension `length` long: the drawing's, but at most a quarter of it.
double arrowFor(Scene& s, const arx::GroupList& g, double length, const Xform& toWorld) {
    double scale = toWorld.applyVector(AcGeVector3d(1, 0, 0)).length();
    return std::min(length / 4, arrowSize(s, g)) * scale;
}

void line(Scene& s, const Xform& toWorld, const AcGePoint3d& a, const AcGePoint3d& b,
          const Rgb& colour) {
    s.painter.polyline({toWorld.apply(a), toWorld.apply(b)}, false, colour);
}

// The text point, or `fallback` when the dimension has none.
AcGePoint3d textPoint(const arx::GroupList& g, const AcGePoint3d& fallback) {
    return g.has(11) ? g.point(11) : fallback;
}

// Radius (diameter false) and diameter: the centre 10 and a point 15 on the curve, or the
// two ends 15 and 10 of a diameter. The line runs out to the text when the text is outside.
bool radial(Scene& s, const arx::GroupList& g, const Xform& toWorld, const Rgb& colour,
            bool diameter) {
    if (!g.has(15)) return false;
    AcGePoint3d a = g.point(10), chord = g.point(15);
    AcGePoint3d centre = diameter ? AcGePoint3d((a.x + chord.x) / 2, (a.y + chord.y) / 2, a.z) : a;
    double r = dist(centre, chord);
    if (!(r > 0) || !std::isfinite(r)) return false;
    AcGePoint3d text = textPoint(g, chord);
    AcGePoint3d from = diameter ? a : centre;
    line(s, toWorld, from, chord, colour);
    if (dist(centre, text) > r) line(s, toWorld, chord, text, colour);
    double arrow = arrowFor(s, g, r, toWorld);
    arrowhead(s, toWorld.apply(chord), toWorld.apply(centre), arrow, colour);
    if (diameter) arrowhead(s, toWorld.apply(a), toWorld.apply(centre), arrow, colour);
    double ux = (chord.x - centre.x) / r, uy = (chord.y - centre.y) / r;
    // Without an override the measurement carries its prefix; an override ("R<>") gives
    // its own.
    std::string shown = g.text(1).empty() ? (diameter ? number(2 * r, "%%c") : number(r, "R"))
                                          : dimensionText(g, number(diameter ? 2 * r : r));
    dimensionLabel(s, g, plainText(shown), text, ux, uy, toWorld, colour);
    return true;
}

// The angle of `p` seen from `c`, in [0, 2 pi).
double angleOf(const AcGePoint3d& c, const AcGePoint3d& p) {
    double a = std::atan2(p.y - c.y, p.x - c.x);
    return a < 0 ? a + 2 * kPi : a;
}

// The counter-clockwise sweep from angle a to angle b, in [0, 2 pi).
double ccw(double a, double b) {
    double d = std::fmod(b - a, 2 * kPi);
    return d < 0 ? d + 2 * kPi : d;
}

// The arc of an angular dimension around `c` of radius `r` between the rays at angles a0
// and a1, on the side of angle `through`; with arrowheads at both ends, extension lines out
// from the points `e0` and `e1` on the rays, and the measurement at the text point.
bool angleArc(Scene& s, const arx::GroupList& g, const Xform& toWorld, const Rgb& colour,
              const AcGePoint3d& c, double r, double a0, double a1, double through,
              const AcGePoint3d& e0, const AcGePoint3d& e1) {
    if (!(r > 0) || !std::isfinite(r)) return false;
    // The arc runs counter-clockwise from a0 to a1 unless `through` lies on the other side.
    if (ccw(a0, through) > ccw(a0, a1)) std::swap(a0, a1);
    double sweep = ccw(a0, a1);
    std::vector<AcGePoint3d> arc{AcGePoint3d(c.x + r * std::cos(a0), c.y + r * std::sin(a0), c.z)};
    arcPoints(arc, c.x, c.y, c.z, r, a0, sweep);
    AcGePoint3d p0 = arc.front(), p1 = arc.back();
    for (auto& p : arc) p = toWorld.apply(p);
    s.painter.polyline(arc, false, colour);
    // Extension lines from the measured point on each ray out to the arc, when it lies
    // beyond it.
    for (const auto& [e, p] : {std::pair{e0, p0}, std::pair{e1, p1}}) {
        double ra = angleOf(c, p);
        AcGePoint3d onRay = dist(c, e) > 0 && std::fabs(std::remainder(angleOf(c, e) - ra, 2 * kPi)) < 1e-6
                                ? e
                                : c;
        if (dist(c, onRay) < r) line(s, toWorld, onRay, p, colour);
    }
    // The arrowheads lie along the arc: each points away from a point a little way in.
    double arrow = arrowFor(s, g, r * sweep, toWorld);
    double step = std::min(sweep / 2, arrow / std::max(r, 1e-300));
    auto at = [&](double a) { return toWorld.apply(AcGePoint3d(c.x + r * std::cos(a), c.y + r * std::sin(a), c.z)); };
    arrowhead(s, at(a0), at(a0 + step), arrow, colour);
    arrowhead(s, at(a0 + sweep), at(a0 + sweep - step), arrow, colour);
    double mid = a0 + sweep / 2;
    AcGePoint3d text = textPoint(g, AcGePoint3d(c.x + r * std::cos(mid), c.y + r * std::sin(mid), c.z));
    std::string shown = dimensionText(g, number(sweep * 180 / kPi, "", "%%d"));
    dimensionLabel(s, g, plainText(shown), text, -std::sin(mid), std::cos(mid), toWorld, colour);
    return true;
}

// Two lines 13-14 and 10-15; the arc through 16 around their crossing.
bool angular2Line(Scene& s, const arx::GroupList& g, const Xform& toWorld, const Rgb& colour) {
    if (!g.has(13) || !g.has(14) || !g.has(15) || !g.has(16)) return false;
    AcGePoint3d p1 = g.point(13), p2 = g.point(14), q1 = g.point(10), q2 = g.point(15);
    AcGePoint3d arcAt = g.point(16);
    double d1x = p2.x - p1.x, d1y = p2.y - p1.y, d2x = q2.x - q1.x, d2y = q2.y - q1.y;
    double den = d1x * d2y - d1y * d2x;
    if (!(std::fabs(den) > 1e-12)) return false;  // parallel lines make no angle
    double t = ((q1.x - p1.x) * d2y - (q1.y - p1.y) * d2x) / den;
    AcGePoint3d c(p1.x + d1x * t, p1.y + d1y * t, p1.z);
    double through = angleOf(c, arcAt);
    // Of the four rays along the two lines, the two that bound the sector holding the arc.
    double r1[2] = {std::atan2(d1y, d1x), std::atan2(-d1y, -d1x)};
    double r2[2] = {std::atan2(d2y, d2x), std::atan2(-d2y, -d2x)};
    for (double* r : {r1, r2})
        for (int k = 0; k < 2; ++k)
            if (r[k] < 0) r[k] += 2 * kPi;
    double a0 = r1[0], a1 = r2[0];
    for (double x : r1)
        for (double y : r2) {
            // The pair bounds the sector from `lo` counter-clockwise to `hi`, less than half
            // a turn.
            double lo = ccw(x, y) < kPi ? x : y, hi = lo == x ? y : x;
            if (ccw(lo, through) <= ccw(lo, hi)) {
                a0 = lo;
                a1 = hi;
            }
        }
    // The point of each line farthest along its ray, where its extension line starts.
    auto farthest = [&](const AcGePoint3d& a, const AcGePoint3d& b, double ray) {
        double ta = (a.x - c.x) * std::cos(ray) + (a.y - c.y) * std::sin(ray);
        double tb = (b.x - c.x) * std::cos(ray) + (b.y - c.y) * std::sin(ray);
        return ta >= tb ? a : b;
    };
    bool firstOnA0 = a0 == r1[0] || a0 == r1[1];
    AcGePoint3d e0 = firstOnA0 ? farthest(p1, p2, a0) : farthest(q1, q2, a0);
    AcGePoint3d e1 = firstOnA0 ? farthest(q1, q2, a1) : farthest(p1, p2, a1);
    return angleArc(s, g, toWorld, colour, c, dist(c, arcAt), a0, a1, through, e0, e1);
}

// The vertex 15 and the points 13 and 14 on the two sides; the arc through 10.
bool angular3Point(Scene& s, const arx::GroupList& g, const Xform& toWorld, const Rgb& colour) {
    if (!g.has(13) || !g.has(14) || !g.has(15)) return false;
    AcGePoint3d c = g.point(15), p1 = g.point(13), p2 = g.point(14), arcAt = g.point(10);
    if (!(dist(c, p1) > 0) || !(dist(c, p2) > 0)) return false;
    return angleArc(s, g, toWorld, colour, c, dist(c, arcAt), angleOf(c, p1), angleOf(c, p2),
                    angleOf(c, arcAt), p1, p2);
}

// The feature point 13, the leader's end 14, the origin 10; the X or the Y distance of the
// feature from the origin (flag 64: X).
bool ordinate(Scene& s, const arx::GroupList& g, const Xform& toWorld, const Rgb& colour) {
    if (!g.has(13) || !g.has(14)) return false;
    AcGePoint3d feature = g.point(13), end = g.point(14), origin = g.point(10);
    bool xType = (g.integer(70, {}, 0) & 64) != 0;
    // The leader leaves the feature along the measured axis and bends over to its end.
    AcGePoint3d bend = xType ? AcGePoint3d(feature.x, feature.y + (end.y - feature.y) / 2, feature.z)
                             : AcGePoint3d(feature.x + (end.x - feature.x) / 2, feature.y, feature.z);
    AcGePoint3d knee = xType ? AcGePoint3d(end.x, bend.y, end.z) : AcGePoint3d(bend.x, end.y, end.z);
    std::vector<AcGePoint3d> path{feature, bend, knee, end};
    for (auto& p : path) p = toWorld.apply(p);
    s.painter.polyline(path, false, colour);
    double measured = std::fabs(xType ? feature.x - origin.x : feature.y - origin.y);
    double ux = xType ? 0 : 1, uy = xType ? 1 : 0;
    dimensionLabel(s, g, plainText(dimensionText(g, number(measured))), textPoint(g, end), ux, uy,
                   toWorld, colour);
    return true;
}

}  // namespace

bool drawDimensionFromPoints(Scene& s, const arx::GroupList& g, const Xform& toWorld,
                             const Rgb& colour) {
    switch (g.integer(70, {}, 0) & 7) {
        case 2: return angular2Line(s, g, toWorld, colour);
        case 3: return radial(s, g, toWorld, colour, true);
        case 4: return radial(s, g, toWorld, colour, false);
        case 5: return angular3Point(s, g, toWorld, colour);
        case 6: return ordinate(s, g, toWorld, colour);
        default: return false;
    }
}

}  // namespace mdlx::render

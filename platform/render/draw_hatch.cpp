// Hatches: the boundary paths (polylines with bulges; edges that are lines, arcs,
// elliptical arcs and splines) read into closed rings, filled by the even-odd rule so that
// islands and holes come out; a pattern is drawn as its lines clipped to those rings, and a
// gradient, or a pattern too dense to draw line by line, as a flat fill.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "arx/objects/group_list.h"
#include "render/angles.h"
#include "render/curve_points.h"
#include "render/real_text.h"
#include "render/scene.h"

namespace mdlx::render {
namespace {

// Pattern lines beyond this many for one hatch are drawn as a flat fill instead.
constexpr long kMaxPatternLines = 4000;

using Ring = std::vector<AcGePoint3d>;

// Reads the groups in order, as the boundary and pattern data are sequences.
struct Reader {
    const std::vector<dxf::Group>& items;
    std::size_t end;
    std::size_t i = 0;

    bool at(int code) const { return i < end && items[i].code == code; }
    double real() { return realText(items[i++].value); }
    long long integer() { return std::atoll(items[i++].value.c_str()); }
    // The value of group `code` if it comes next, else `dflt` (and nothing is read).
    double optReal(int code, double dflt = 0) { return at(code) ? real() : dflt; }
    long long optInt(int code, long long dflt = 0) { return at(code) ? integer() : dflt; }
    // Skips to the next group `code`; false at the end.
    bool seek(int code) {
        while (i < end && items[i].code != code) ++i;
        return i < end;
    }
};

// An arc edge: clockwise edges keep their angles measured clockwise.
void arcEdge(Ring& ring, double cx, double cy, double r, double a0, double a1, bool ccw) {
    double sweep = std::fmod(a1 - a0, 2 * kPi);
    if (sweep <= 1e-12) sweep += 2 * kPi;
    if (!ccw) {
        a0 = -a0;
        sweep = -sweep;
    }
    ring.emplace_back(cx + r * std::cos(a0), cy + r * std::sin(a0), 0);
    arcPoints(ring, cx, cy, 0, r, a0, sweep);
}

void ellipseEdge(Ring& ring, double cx, double cy, double mx, double my, double ratio, double a0,
                 double a1, bool ccw) {
    double sweep = std::fmod(a1 - a0, 2 * kPi);
    if (sweep <= 1e-12) sweep += 2 * kPi;
    if (!ccw) {
        a0 = -a0;
        sweep = -sweep;
    }
    // Angles of the edge are those of the ellipse's points, not its parameters.
    double t0 = std::atan2(std::sin(a0), ratio * std::cos(a0));
    double t1 = std::atan2(std::sin(a0 + sweep), ratio * std::cos(a0 + sweep));
    double ts = t1 - t0;
    if (sweep > 0 && ts <= 1e-12) ts += 2 * kPi;
    if (sweep < 0 && ts >= -1e-12) ts -= 2 * kPi;
    ellipsePoints(ring, AcGePoint3d(cx, cy, 0), AcGeVector3d(mx, my, 0),
                  AcGeVector3d(-my * ratio, mx * ratio, 0), t0, ts);
}

bool splineEdge(Reader& r, Ring& ring) {
    int degree = static_cast<int>(r.optInt(94, 3));
    bool rational = r.optInt(73) != 0;
    r.optInt(74);
    long long nk = r.optInt(95), nc = r.optInt(96);
    if (nk < 0 || nc < 0 || nk > 100000 || nc > 100000) return false;
    std::vector<double> knots, weights;
    std::vector<AcGePoint3d> ctrl, fit;
    while (r.at(40)) knots.push_back(r.real());
    while (r.at(10)) {
        double x = r.real(), y = r.optReal(20);
        ctrl.emplace_back(x, y, 0);
        if (r.at(42)) weights.push_back(r.real());
    }
    if (r.at(97)) {
        long long nf = r.integer();
        for (long long k = 0; k < nf && r.at(11); ++k) {
            double x = r.real(), y = r.optReal(21);
            fit.emplace_back(x, y, 0);
        }
        if (r.at(12)) r.i += 2;
        if (r.at(13)) r.i += 2;
    }
    if (!rational) weights.clear();
    Ring pts;
    if (!ctrl.empty() && splinePoints(pts, degree, knots, ctrl, weights)) {
        ring.insert(ring.end(), pts.begin(), pts.end());
        return true;
    }
    if (fit.size() < 2) return false;
    fitPoints(ring, fit);
    return true;
}

// One boundary path; false when its data are broken.
bool readPath(Reader& r, Ring& ring) {
    long long type = r.integer();  // 92
    if (type & 2) {
        bool bulged = r.optInt(72) != 0;
        r.optInt(73);  // the closed flag: a boundary is closed anyway
        long long n = r.optInt(93);
        if (n < 0 || n > 1000000) return false;
        std::vector<AcGePoint3d> verts;
        std::vector<double> bulges;
        for (long long k = 0; k < n && r.at(10); ++k) {
            double x = r.real(), y = r.optReal(20);
            verts.emplace_back(x, y, 0);
            bulges.push_back(bulged ? r.optReal(42) : 0);
        }
        if (verts.empty()) return false;
        ring.push_back(verts[0]);
        for (std::size_t k = 0; k < verts.size(); ++k)
            bulgePoints(ring, verts[k], verts[(k + 1) % verts.size()], bulges[k]);
    } else {
        long long edges = r.optInt(93);
        if (edges < 0 || edges > 1000000) return false;
        for (long long e = 0; e < edges; ++e) {
            if (!r.at(72)) return false;
            long long kind = r.integer();
            if (kind == 1) {
                double x0 = r.optReal(10), y0 = r.optReal(20), x1 = r.optReal(11),
                       y1 = r.optReal(21);
                ring.emplace_back(x0, y0, 0);
                ring.emplace_back(x1, y1, 0);
            } else if (kind == 2) {
                double cx = r.optReal(10), cy = r.optReal(20), rad = r.optReal(40);
                double a0 = r.optReal(50) * kPi / 180, a1 = r.optReal(51) * kPi / 180;
                bool ccw = r.optInt(73, 1) != 0;
                if (!(rad > 0)) return false;
                arcEdge(ring, cx, cy, rad, a0, a1, ccw);
            } else if (kind == 3) {
                double cx = r.optReal(10), cy = r.optReal(20), mx = r.optReal(11),
                       my = r.optReal(21), ratio = r.optReal(40, 1);
                double a0 = r.optReal(50) * kPi / 180, a1 = r.optReal(51) * kPi / 180;
                bool ccw = r.optInt(73, 1) != 0;
                if (!(std::hypot(mx, my) > 0) || !(ratio > 0)) return false;
                ellipseEdge(ring, cx, cy, mx, my, ratio, a0, a1, ccw);
            } else if (kind == 4) {
                if (!splineEdge(r, ring)) return false;
            } else {
                return false;
            }
        }
    }
    // The handles of the objects the boundary came from.
    long long sources = r.optInt(97);
    for (long long k = 0; k < sources && r.at(330); ++k) ++r.i;
    return ring.size() >= 3;
}

struct PatternLine {
    double angle, bx, by, ox, oy;
    std::vector<double> dashes;
};

// The parameters along the line p + t d where it crosses the rings' edges, sorted: between
// the first and second, third and fourth... the line is inside by the even-odd rule.
std::vector<double> crossings(const std::vector<Ring>& rings, double px, double py, double dx,
                              double dy) {
    std::vector<double> ts;
    for (const Ring& ring : rings) {
        for (std::size_t k = 0; k < ring.size(); ++k) {
            const AcGePoint3d& a = ring[k];
            const AcGePoint3d& b = ring[(k + 1) % ring.size()];
            double ex = b.x - a.x, ey = b.y - a.y;
            double den = dx * ey - dy * ex;
            if (std::fabs(den) < 1e-300) continue;
            // Where the line crosses the edge; a vertex belongs to the edge that starts
            // there, so that a line through it is counted once.
            double u = ((a.x - px) * dy - (a.y - py) * dx) / den;
            if (u < 0 || u >= 1) continue;
            ts.push_back(((a.x - px) * ey - (a.y - py) * ex) / den);
        }
    }
    std::sort(ts.begin(), ts.end());
    return ts;
}

// Draws the lines of one pattern line family inside the rings; false when it would take
// more lines than `budget` allows.
bool drawFamily(Scene& s, const Xform& f, const std::vector<Ring>& rings, const PatternLine& pl,
                const AcGePoint3d& lo, const AcGePoint3d& hi, long& budget, const Rgb& colour) {
    double a = pl.angle * kPi / 180, dx = std::cos(a), dy = std::sin(a);
    // The offset across the lines (normal component) and along them (shift of the dashes).
    double nx = -dy, ny = dx;
    double across = pl.ox * nx + pl.oy * ny, along = pl.ox * dx + pl.oy * dy;
    if (!(std::fabs(across) > 1e-12)) return true;
    // The range of line numbers that reach the boundary's box.
    double dmin = 1e300, dmax = -1e300;
    for (double cx : {lo.x, hi.x})
        for (double cy : {lo.y, hi.y}) {
            double d = ((cx - pl.bx) * nx + (cy - pl.by) * ny) / across;
            dmin = std::min(dmin, d);
            dmax = std::max(dmax, d);
        }
    long long k0 = static_cast<long long>(std::floor(dmin)),
              k1 = static_cast<long long>(std::ceil(dmax));
    if (k1 - k0 > budget) return false;
    budget -= k1 - k0;
    double period = 0;
    for (double d : pl.dashes) period += std::fabs(d);
    for (long long k = k0; k <= k1; ++k) {
        double px = pl.bx + k * pl.ox, py = pl.by + k * pl.oy;
        std::vector<double> ts = crossings(rings, px, py, dx, dy);
        for (std::size_t j = 0; j + 1 < ts.size(); j += 2) {
            double t0 = ts[j], t1 = ts[j + 1];
            if (pl.dashes.empty() || !(period > 0) || (t1 - t0) / period > 10000) {
                s.painter.polyline({f.apply(AcGePoint3d(px + dx * t0, py + dy * t0, 0)),
                                    f.apply(AcGePoint3d(px + dx * t1, py + dy * t1, 0))},
                                   false, colour);
                continue;
            }
            // Dashes start at the line's own origin, shifted along by its number.
            double start = k * along;
            double t = start + std::floor((t0 - start) / period) * period;
            for (; t < t1;) {
                for (double d : pl.dashes) {
                    double len = std::fabs(d), u0 = std::max(t, t0), u1 = std::min(t + len, t1);
                    if (d >= 0 && u1 >= u0 && u1 > t0 && u0 < t1) {
                        if (u1 - u0 < 1e-9) u1 = u0 + 1e-9;  // a dot
                        s.painter.polyline({f.apply(AcGePoint3d(px + dx * u0, py + dy * u0, 0)),
                                            f.apply(AcGePoint3d(px + dx * u1, py + dy * u1, 0))},
                                           false, colour);
                    }
                    t += len;
                    if (t >= t1) break;
                }
            }
        }
    }
    return true;
}

}  // namespace

bool drawHatch(Scene& s, const arx::GroupList& g, const std::vector<arx::GroupList>&,
               const Xform& toWorld, const Rgb& colour) {
    Reader r{g.items(), g.xdataStart()};
    if (!r.seek(91)) return false;
    long long paths = r.integer();
    if (paths <= 0 || paths > 100000) return false;
    std::vector<Ring> rings;
    for (long long k = 0; k < paths; ++k) {
        if (!r.seek(92)) return false;
        Ring ring;
        if (readPath(r, ring)) rings.push_back(std::move(ring));
    }
    if (rings.empty()) return false;
    bool solid = g.integer(70, {}, 0) == 1 || g.integer(450, {}, 0) != 0;
    std::vector<PatternLine> lines;
    if (!solid && r.seek(78)) {
        long long n = r.integer();
        for (long long k = 0; k < n && k < 1000 && r.at(53); ++k) {
            PatternLine pl{};
            pl.angle = r.real();
            pl.bx = r.optReal(43);
            pl.by = r.optReal(44);
            pl.ox = r.optReal(45);
            pl.oy = r.optReal(46);
            long long dashes = r.optInt(79);
            for (long long d = 0; d < dashes && r.at(49); ++d) pl.dashes.push_back(r.real());
            lines.push_back(std::move(pl));
        }
    }
    // Elevation and extrusion place the boundary's plane.
    AcGePoint3d n = g.point(210, {}, AcGePoint3d(0, 0, 1));
    double elevation = g.point(10).z;
    Xform f = toWorld.then(Xform::ocs(AcGeVector3d(n.x, n.y, n.z)))
                  .then(Xform::translation(0, 0, elevation));
    if (solid || lines.empty()) {
        std::vector<Ring> world = rings;
        for (auto& ring : world)
            for (auto& p : ring) p = f.apply(p);
        return s.painter.fillRings(world, colour);
    }
    AcGePoint3d lo(1e300, 1e300, 0), hi(-1e300, -1e300, 0);
    for (const auto& ring : rings)
        for (const auto& p : ring) {
            lo.x = std::min(lo.x, p.x);
            lo.y = std::min(lo.y, p.y);
            hi.x = std::max(hi.x, p.x);
            hi.y = std::max(hi.y, p.y);
        }
    // Pattern lines carry their own dashes, whatever the hatch's linetype.
    Stroke plain = s.painter.stroke();
    plain.dashes.clear();
    s.painter.setStroke(plain);
    long budget = kMaxPatternLines;
    bool all = true;
    for (const auto& pl : lines) all = drawFamily(s, f, rings, pl, lo, hi, budget, colour) && all;
    if (all) return true;
    // Too dense to draw line by line: it shows as a mass of its colour anyway.
    std::vector<Ring> world = rings;
    for (auto& ring : world)
        for (auto& p : ring) p = f.apply(p);
    return s.painter.fillRings(world, colour);
}

}  // namespace mdlx::render

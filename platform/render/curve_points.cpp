// Sampling of arcs, ellipses and splines into chains of points.
#include "render/curve_points.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace mdlx::render {
namespace {

constexpr double kPi = 3.14159265358979323846;

// The most a chord may stray from its arc, in device units.
constexpr double kTolerance = 0.05;

// Chords for an arc through `sweep` whose radius covers `pageRadius` device units (0: not
// known). An arc is split into chords of the angle whose sagitta is the tolerance, never
// more finely than 128 a turn nor into fewer than 2 chords.
int segmentsFor(double sweep, double pageRadius) {
    // The sweep as a fraction of a full turn; a sweep that is not finite gets the least, 2 chords.
    double turns = std::fabs(sweep) / (2 * kPi);
    if (!std::isfinite(turns)) return 2;
    // The most chords allowed: 128 a turn, at least 2. A half turn (sweep pi) gives ceil(64) = 64.
    int finest = std::clamp(static_cast<int>(std::ceil(turns * 128)), 2, 128);
    // A radius that is unknown, zero, negative or not finite samples at that finest count.
    if (!(pageRadius > 0) || !std::isfinite(pageRadius)) return finest;
    // An arc this small never strays more than the tolerance from its chord, so 2 chords suffice.
    if (pageRadius <= kTolerance) return 2;
    // The chord angle whose sagitta r(1 - cos(step/2)) equals the tolerance. At r = 100 px this is
    // about 0.063, so a full turn takes ceil(99.4) = 100 chords, fewer than the 128 cap.
    double step = 2 * std::acos(1 - kTolerance / pageRadius);
    return std::clamp(static_cast<int>(std::ceil(std::fabs(sweep) / step)), 2, finest);
}

}  // namespace

void arcPoints(std::vector<AcGePoint3d>& out, double cx, double cy, double z, double r, double a0,
               double sweep, double pageScale) {
    int n = segmentsFor(sweep, r * pageScale);
    // Starting at i = 1 leaves out the start point; at i = n the angle is exactly a0 + sweep.
    for (int i = 1; i <= n; ++i) {
        double a = a0 + sweep * i / n;
        out.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a), z);
    }
}

void bulgePoints(std::vector<AcGePoint3d>& out, const AcGePoint3d& p, const AcGePoint3d& q,
                 double b, double pageScale) {
    double dx = q.x - p.x, dy = q.y - p.y, chord = std::hypot(dx, dy);
    // A zero or non-finite bulge, or coincident ends, is a straight segment: only `q` is added.
    if (std::fabs(b) < 1e-12 || chord == 0 || !std::isfinite(b)) {
        out.push_back(q);
        return;
    }
    // The included angle is four times the arctangent of the bulge; b = 1 gives pi, a semicircle.
    double sweep = 4 * std::atan(b);
    // Solved from chord = 2r sin(|sweep|/2).
    double r = chord / (2 * std::sin(std::fabs(sweep) / 2));
    double mx = (p.x + q.x) / 2, my = (p.y + q.y) / 2;
    // The unit normal to the left of the chord.
    double lx = -dy / chord, ly = dx / chord;
    // The signed distance from the chord's midpoint to the centre. For a semicircle, cos(pi/2) = 0
    // puts the centre on the midpoint; past half a turn the cosine turns negative and the centre
    // moves across the chord.
    double d = r * std::cos(sweep / 2) * (sweep > 0 ? 1 : -1);
    double cx = mx + lx * d, cy = my + ly * d;
    arcPoints(out, cx, cy, p.z, r, std::atan2(p.y - cy, p.x - cx), sweep, pageScale);
    // The last sample is replaced by `q` itself, so rounding leaves no gap before the next
    // segment.
    out.back() = q;
}

void ellipsePoints(std::vector<AcGePoint3d>& out, const AcGePoint3d& c, const AcGeVector3d& major,
                   const AcGeVector3d& minor, double t0, double sweep, double pageScale) {
    int n = segmentsFor(sweep, std::max(major.length(), minor.length()) * pageScale);
    // Starting at i = 0 includes the start point, unlike arcPoints.
    for (int i = 0; i <= n; ++i) {
        double t = t0 + sweep * i / n, ct = std::cos(t), st = std::sin(t);
        out.emplace_back(c.x + major.x * ct + minor.x * st, c.y + major.y * ct + minor.y * st,
                         c.z + major.z * ct + minor.z * st);
    }
}

bool splinePoints(std::vector<AcGePoint3d>& out, int degree, const std::vector<double>& knots,
                  const std::vector<AcGePoint3d>& ctrl, const std::vector<double>& weights) {
    std::size_t n = ctrl.size();
    if (degree < 1 || degree > 25 || n < static_cast<std::size_t>(degree) + 1 ||
        knots.size() != n + degree + 1)
        return false;
    // The negated test also rejects NaN knots.
    for (std::size_t i = 1; i < knots.size(); ++i)
        if (!(knots[i] >= knots[i - 1])) return false;
    // Weights apply only when there is one per control point; a weight of zero or less counts as
    // 1.
    bool rational = weights.size() == n;
    // The curve's domain runs from knots[degree] to knots[n].
    double lo = knots[degree], hi = knots[n];
    if (!(hi > lo)) return false;
    // Homogeneous control points: (w x, w y, w z, w).
    std::vector<std::array<double, 4>> h(n);
    for (std::size_t i = 0; i < n; ++i) {
        double w = rational && weights[i] > 0 ? weights[i] : 1.0;
        h[i] = {ctrl[i].x * w, ctrl[i].y * w, ctrl[i].z * w, w};
    }
    // Enough samples for every knot span to bend smoothly.
    int samples = static_cast<int>(std::clamp<std::size_t>((n - degree) * 16, 32, 4096));
    std::vector<std::array<double, 4>> d(degree + 1);
    for (int s = 0; s <= samples; ++s) {
        double t = lo + (hi - lo) * s / samples;
        std::size_t k = degree;  // the span with knots[k] <= t < knots[k+1]
        while (k + 1 < n && knots[k + 1] <= t) ++k;
        for (int j = 0; j <= degree; ++j) d[j] = h[k - degree + j];
        // De Boor's triangle: each round blends neighbouring points by `a`; a span of zero length
        // gives a = 0.
        for (int r = 1; r <= degree; ++r) {
            for (int j = degree; j >= r; --j) {
                std::size_t i = k - degree + j;
                double den = knots[i + degree - r + 1] - knots[i];
                double a = den > 0 ? (t - knots[i]) / den : 0;
                for (int c = 0; c < 4; ++c) d[j][c] = (1 - a) * d[j - 1][c] + a * d[j][c];
            }
        }
        double w = d[degree][3];
        // A zero homogeneous weight has no point, so the spline is reported as failed.
        if (!(std::fabs(w) > 0)) return false;
        out.emplace_back(d[degree][0] / w, d[degree][1] / w, d[degree][2] / w);
    }
    return true;
}

void fitPoints(std::vector<AcGePoint3d>& out, const std::vector<AcGePoint3d>& fit) {
    if (fit.empty()) return;
    out.push_back(fit[0]);
    for (std::size_t i = 0; i + 1 < fit.size(); ++i) {
        // At each end, the endpoint stands in for the missing neighbour.
        const AcGePoint3d& p0 = fit[i == 0 ? 0 : i - 1];
        const AcGePoint3d& p1 = fit[i];
        const AcGePoint3d& p2 = fit[i + 1];
        const AcGePoint3d& p3 = fit[i + 2 < fit.size() ? i + 2 : i + 1];
        // Twelve points a segment; at t = 1 the formula reduces to p2 exactly, so segments join.
        for (int s = 1; s <= 12; ++s) {
            double t = s / 12.0, t2 = t * t, t3 = t2 * t;
            auto at = [&](double a, double b, double c, double e) {
                return 0.5 * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - e) * t2 +
                              (-a + 3 * b - 3 * c + e) * t3);
            };
            out.emplace_back(at(p0.x, p1.x, p2.x, p3.x), at(p0.y, p1.y, p2.y, p3.y),
                             at(p0.z, p1.z, p2.z, p3.z));
        }
    }
}

}  // namespace mdlx::render

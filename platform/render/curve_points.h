// Points along the curves that several entity kinds share (circular and elliptical arcs,
// bulged polyline segments, B-splines), as chains of short lines in the curve's own plane.
#pragma once

#include <vector>

#include "arx/ge/geometry.h"

namespace mdlx::render {

// How finely the curves below are sampled: `pageScale` is the number of device units (pixels)
// one unit of the curve's coordinates covers on the page, at most. A curve is split so that
// no chord strays more than a twentieth of a pixel from it; 0 (not known) samples as finely
// as a curve a page wide needs (128 chords a turn).

// The arc around (cx, cy) with radius `r` from angle `a0` through the signed `sweep`
// (counter-clockwise when positive), at height `z`; the start point is left out.
void arcPoints(std::vector<AcGePoint3d>& out, double cx, double cy, double z, double r, double a0,
               double sweep, double pageScale = 0);

// The points from `p` to `q` along a segment of bulge `b` (the tangent of a quarter of the
// included angle, counter-clockwise when positive); `p` is left out.
void bulgePoints(std::vector<AcGePoint3d>& out, const AcGePoint3d& p, const AcGePoint3d& q,
                 double b, double pageScale = 0);

// The ellipse around `centre` with major semi-axis `major` and minor semi-axis `minor`
// (vectors), from parameter `t0` through the signed `sweep`; the start point included.
void ellipsePoints(std::vector<AcGePoint3d>& out, const AcGePoint3d& centre,
                   const AcGeVector3d& major, const AcGeVector3d& minor, double t0, double sweep,
                   double pageScale = 0);

// A B-spline of `degree` over `knots` with control points `ctrl` and `weights` (empty for a
// non-rational curve), evaluated by de Boor's algorithm; false when the data do not make a
// curve (too few points, a knot vector of the wrong length or not ascending).
bool splinePoints(std::vector<AcGePoint3d>& out, int degree, const std::vector<double>& knots,
                  const std::vector<AcGePoint3d>& ctrl, const std::vector<double>& weights);

// A smooth curve through `fit` points (Catmull-Rom segments), for splines given by fit
// points alone.
void fitPoints(std::vector<AcGePoint3d>& out, const std::vector<AcGePoint3d>& fit);

}  // namespace mdlx::render

// What the drawings of dimensions and leaders share: arrowheads, the arrow size and text
// height of the drawing's dimension settings, and the measurement text. The drawings of
// dimensions that name no block are in draw_annotation.cpp (linear and aligned) and
// draw_dimension_kinds.cpp (radial, diameter, angular and ordinate).
#pragma once

#include <string>

#include "arx/ge/geometry.h"
#include "render/palette.h"
#include "render/xform.h"

namespace mdlx::arx {
class GroupList;
}

namespace mdlx::render {

struct Scene;

// A filled arrowhead with its tip at `tip` (world), pointing away from `from`, `size` long;
// false when it has no direction or size.
bool arrowhead(Scene& s, const AcGePoint3d& tip, const AcGePoint3d& from, double size,
               const Rgb& colour);
// Dimension variable `code` (its group code in a dimension style: 40 DIMSCALE, 41 DIMASZ,
// 140 DIMTXT, ...) as dimension, tolerance or leader `g` uses it: its own override in its
// extended data, else its dimension style's (group 3), else `fallback` (the drawing's).
double dimensionVariable(Scene& s, const arx::GroupList& g, int code, double fallback);
// The arrow size of dimension `g` (DIMASZ by DIMSCALE), in drawing units.
double arrowSize(Scene& s, const arx::GroupList& g);
// The text a dimension shows: its override (group 1) with "<>" standing for `measured`, or
// `measured` when it has none.
std::string dimensionText(const arx::GroupList& g, const std::string& measured);
// The first line of `text` in the text height of dimension `g` (DIMTXT by DIMSCALE), its
// middle at `at` (the dimension's coordinates), along the direction (ux, uy) turned to read
// left to right; false when there is nothing to show.
bool dimensionLabel(Scene& s, const arx::GroupList& g, const std::string& text,
                    const AcGePoint3d& at, double ux, double uy, const Xform& toWorld,
                    const Rgb& colour);
// A radial, diameter, angular or ordinate dimension that names no block, drawn from its
// definition points; false for a kind it does not know or points that make no dimension.
bool drawDimensionFromPoints(Scene& s, const arx::GroupList& g, const Xform& toWorld,
                             const Rgb& colour);

}  // namespace mdlx::render

// Linetypes and lineweights as the display draws them: the entity's own, its layer's (by
// layer) or its block reference's (by block); dash patterns from the linetype table scaled
// by LTSCALE, the entity's linetype scale and the scale of the references that show it.
#pragma once

#include <string>
#include <vector>

#include "render/painter.h"
#include "render/style.h"
#include "render/xform.h"

namespace mdlx::arx {
class GroupList;
}

namespace mdlx::render {

struct Scene;

// The name of the linetype an entity is drawn in, upper case ("" or "CONTINUOUS" for a
// continuous line).
std::string resolvedLinetype(Scene& scene, const arx::GroupList& g, const Inherited& in);
// The lineweight an entity is drawn in, hundredths of a millimetre; -3 the default.
int resolvedLineweight(Scene& scene, const arx::GroupList& g, const Inherited& in);

// The dash pattern of linetype `name` in its own units: dash lengths positive, gaps as
// positive lengths at odd places, starting with a dash (a pattern that starts with a gap is
// rotated); empty for a continuous line or one the table lacks.
std::vector<double> dashPattern(Scene& scene, const std::string& name);

// The stroke of an entity with groups `g` drawn through `toWorld`.
Stroke strokeFor(Scene& scene, const arx::GroupList& g, const Inherited& in, const Xform& toWorld);

// What a block reference with groups `g` passes on for linetypes and lineweights by block.
void inheritStroke(Scene& scene, const arx::GroupList& g, const Inherited& in, Inherited& inner);

// Device width of a lineweight (hundredths of a millimetre) at 96 units to the inch; the
// default and the thinnest weights draw one unit wide.
double lineweightWidth(int lineweight);

}  // namespace mdlx::render

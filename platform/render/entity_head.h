// What the walk over a drawing learns of an entity before it decodes the entity's groups:
// the groups that say how it shows (handle, layer, colour, linetype, lineweight, visibility,
// extrusion) and, for the kinds whose points bound them cheaply, the box those points span.
// With them an entity that is hidden, outside the picture or smaller than a pixel is settled
// without decoding the rest of its groups, which for a large drawing is most of the work.
#pragma once

#include <string_view>

#include "arx/objects/group_list.h"

namespace mdlx::render {

// A box in an entity's own coordinates; empty until a point is added.
struct Box {
    double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    bool empty = true;

    void add(double x, double y, double z);
    // Grows the box by `r` on every side.
    void grow(double r);
};

// Reads the groups of `run` (an entity of DXF type `type`) that say how it shows into `head`
// (its groups replaced, its memory kept): codes 0, 5, 6, 8, 48, 60, 62, 370, 420 and the
// extrusion 210/220/230. Answers whether `box` bounds everything the entity draws: true for
// lines, circles, arcs and lightweight polylines (bulges included), in the entity's own
// coordinates; false for every other kind, whose extent needs more than its points.
bool scanHead(std::string_view run, std::string_view type, arx::GroupList& head, Box& box);

// Decodes the whole `run` into `list`, reusing the memory the list already holds.
void decodeInto(std::string_view run, arx::GroupList& list);

}  // namespace mdlx::render

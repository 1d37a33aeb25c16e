// The clip boundary of a block reference (its spatial filter): the part of its block that
// the reference shows.
#pragma once

#include <vector>

#include "arx/ge/geometry.h"
#include "arx/objects/group_list.h"

namespace mdlx::render {

struct Scene;

// The boundary of the spatial filter of the block reference with groups `insert`, in the
// coordinates of its block (before the reference's placement): closed rings of three
// points or more, of which the reference shows what lies inside an odd number. One ring
// for a plain clip; for an inverted one (what lies inside the boundary is hidden) a ring
// well around the block and the boundary as a hole in it. Empty when the reference has no
// filter, its clipping is switched off, or the filter cannot be read (the reference then
// shows its whole block).
std::vector<std::vector<AcGePoint3d>> insertClip(Scene& scene, const arx::GroupList& insert);

}  // namespace mdlx::render

// Where a drawing's entities mostly lie. A few entities far from the rest (a stray point, an
// attribute a million units away) make the extents so large that the drawing itself is a
// speck in a picture framed to them. Pictures made to show what changed open on the area
// that holds most of the entities instead; the extents stay what a zoom to extents shows.
#pragma once

#include <utility>
#include <vector>

#include "arx/ge/geometry.h"

class AcDbDatabase;

namespace mdlx::render {

using EntityBox = std::pair<AcGePoint3d, AcGePoint3d>;  // (min, max) in world x and y

// Where most of the entities `boxes` lie, grown by a twentieth on each side, in [min, max]:
// the box of the entities that lie wholly within four spreads of their middle (the median of
// their centres; the spread is the larger of the spans holding the middle half of the
// centres along x and along y). True when that holds three in four of the entities or more
// and the box of them all is more than `gain` times as large on its larger side; false when
// the extents are themselves the drawn area (the entities in one piece, or in several near
// one another, or fewer than three).
bool drawnArea(const std::vector<EntityBox>& boxes, AcGePoint3d& min, AcGePoint3d& max,
               double gain = 8);
// The same for the boxes of all the `lists` together, read where they lie.
bool drawnArea(const std::vector<const std::vector<EntityBox>*>& lists, AcGePoint3d& min,
               AcGePoint3d& max, double gain = 8);

}  // namespace mdlx::render

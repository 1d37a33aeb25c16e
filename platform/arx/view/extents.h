// The extents of a drawing's model space: the smallest box in world coordinates that holds
// every point of every entity (block references by the extents of their blocks, circles
// and arcs with their radius, text with an estimate of its size). Lines without an end
// (XLINE, RAY) do not count.
//
// Zooms, legends and pictures ask for the extents of one drawing state many times; the
// answer is remembered per store and worked out again only once the store has been edited
// (ObjectStore::edits).
#pragma once

#include "arx/ge/geometry.h"

class AcDbDatabase;

namespace mdlx::arx::view {

// False when the model space holds nothing with a position.
bool modelSpaceExtents(AcDbDatabase& db, AcGePoint3d& min, AcGePoint3d& max);

}  // namespace mdlx::arx::view

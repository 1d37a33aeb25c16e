// The frame of a drawing's saved active view: the world box that the active viewport
// record (VPORT "*Active") shows, for pictures framed as the person last saw the drawing.
#pragma once

#include "arx/ge/geometry.h"

class AcDbDatabase;

namespace mdlx::render {

// The box (x and y) centred on the view's centre, as high as the view and as wide as its
// aspect makes it; false when the drawing has no active viewport or its view is not a plan
// view of the world XY plane (a picture is always one), or is degenerate.
bool savedViewBox(AcDbDatabase& db, AcGePoint3d& min, AcGePoint3d& max);

}  // namespace mdlx::render

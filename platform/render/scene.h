// The walk over a drawing's model space that draws each entity through the painter: block
// references open their block under their placement, and an entity the renderer has no
// drawing for is counted by type instead of drawn.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "render/painter.h"
#include "render/style.h"
#include "render/xform.h"

class AcDbDatabase;

namespace mdlx::db {
struct ObjectRecord;
}

namespace mdlx::render {

struct Scene {
    AcDbDatabase& db;
    arx::StoreIndex& index;
    Painter& painter;
    Layers layers;
    long drawn = 0;
    std::map<std::string, long> skipped;
    // Blocks whose references in model space are named groups (RenderOptions::groupBlocks).
    std::vector<std::string> groupBlocks;
};

// Draws the entities of block table record `btr` mapped by `toWorld`.
void drawBlock(Scene& scene, const db::ObjectRecord& btr, const Xform& toWorld,
               const Inherited& in, int depth);

// Drawing of one entity kind: false when the entity cannot be drawn (it is then counted as
// skipped). `sub` are the groups of the entity's vertices, for old-style polylines.
using DrawFn = bool (*)(Scene& scene, const arx::GroupList& g,
                        const std::vector<arx::GroupList>& sub, const Xform& toWorld,
                        const Rgb& colour);

bool drawLine(Scene&, const arx::GroupList&, const std::vector<arx::GroupList>&, const Xform&,
              const Rgb&);
bool drawCircle(Scene&, const arx::GroupList&, const std::vector<arx::GroupList>&,
                const Xform&, const Rgb&);
bool drawArc(Scene&, const arx::GroupList&, const std::vector<arx::GroupList>&, const Xform&,
             const Rgb&);
bool drawPoint(Scene&, const arx::GroupList&, const std::vector<arx::GroupList>&, const Xform&,
               const Rgb&);
bool drawSolid(Scene&, const arx::GroupList&, const std::vector<arx::GroupList>&, const Xform&,
               const Rgb&);
bool drawFace(Scene&, const arx::GroupList&, const std::vector<arx::GroupList>&, const Xform&,
              const Rgb&);
bool drawLwPolyline(Scene&, const arx::GroupList&, const std::vector<arx::GroupList>&,
                    const Xform&, const Rgb&);
bool drawPolyline(Scene&, const arx::GroupList&, const std::vector<arx::GroupList>&,
                  const Xform&, const Rgb&);
bool drawText(Scene&, const arx::GroupList&, const std::vector<arx::GroupList>&, const Xform&,
              const Rgb&);
bool drawMText(Scene&, const arx::GroupList&, const std::vector<arx::GroupList>&, const Xform&,
               const Rgb&);

}  // namespace mdlx::render

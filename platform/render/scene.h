// The walk over a drawing's model space that draws each entity through the painter: block
// references open their block under their placement, and an entity the renderer has no
// drawing for is counted by type instead of drawn.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "arx/objects/group_list.h"
#include "render/entity_head.h"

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
    // Dash patterns by linetype name, read from the table once.
    std::map<std::string, std::vector<double>> dashes = {};

    // What the walk keeps between entities so as not to allocate for each: the groups of
    // the entity being drawn at each depth of block nesting (a deque: a deeper level never
    // moves a shallower one's list), and what it knows of each block it has met.
    struct BlockFacts {
        AcGePoint3d base;      // the base point (its BLOCK entity's 10)
        bool bounded = false;  // `box` bounds everything its entities draw
        Box box;
        long entities = 0;     // the entities one copy of it draws
        arx::GroupList first;  // the showing groups of its first entity (its colour)
    };
    std::deque<arx::GroupList> heads = {}, decoded = {};
    std::unordered_map<const db::ObjectRecord*, BlockFacts> blocks = {};
};

// Draws the entities of block table record `btr` mapped by `toWorld`.
void drawBlock(Scene& scene, const db::ObjectRecord& btr, const Xform& toWorld,
               const Inherited& in, int depth);

// `toWorld` followed by the entity's own coordinate system (its extrusion, group 210), in
// which its points are given.
Xform entityFrame(const arx::GroupList& g, const Xform& toWorld);

// Device units (pixels) that a unit of the coordinates mapped by `toWorld` covers on the
// page, at most: how finely the entity's curves are sampled (render/curve_points.h).
double pageScale(Scene& scene, const Xform& toWorld);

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
// Ellipses and splines (draw_splines.cpp), hatches (draw_hatch.cpp), dimensions, tables
// and leaders (draw_annotation.cpp), rays, meshes, images and underlays (draw_wires.cpp),
// multilines (draw_mline.cpp).
bool drawEllipse(Scene&, const arx::GroupList&, const std::vector<arx::GroupList>&, const Xform&,
                 const Rgb&);
bool drawSpline(Scene&, const arx::GroupList&, const std::vector<arx::GroupList>&, const Xform&,
                const Rgb&);
bool drawHatch(Scene&, const arx::GroupList&, const std::vector<arx::GroupList>&, const Xform&,
               const Rgb&);
bool drawDimension(Scene&, const arx::GroupList&, const std::vector<arx::GroupList>&, const Xform&,
                   const Rgb&);
bool drawLeader(Scene&, const arx::GroupList&, const std::vector<arx::GroupList>&, const Xform&,
                const Rgb&);
bool drawMLeader(Scene&, const arx::GroupList&, const std::vector<arx::GroupList>&, const Xform&,
                 const Rgb&);
bool drawRay(Scene&, const arx::GroupList&, const std::vector<arx::GroupList>&, const Xform&,
             const Rgb&);
bool drawXline(Scene&, const arx::GroupList&, const std::vector<arx::GroupList>&, const Xform&,
               const Rgb&);
bool drawMeshPolyline(Scene&, const arx::GroupList&, const std::vector<arx::GroupList>&,
                      const Xform&, const Rgb&);
bool drawImage(Scene&, const arx::GroupList&, const std::vector<arx::GroupList>&, const Xform&,
               const Rgb&);
bool drawMLine(Scene&, const arx::GroupList&, const std::vector<arx::GroupList>&, const Xform&,
               const Rgb&);
bool drawUnderlay(Scene&, const arx::GroupList&, const std::vector<arx::GroupList>&, const Xform&,
                  const Rgb&);


}  // namespace mdlx::render

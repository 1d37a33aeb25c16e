// The walk over blocks and block references, and the dispatch by entity type.
#include "render/scene.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "arx/db/database.h"
#include "arx/db/object_store.h"
#include "arx/objects/group_list.h"
#include "arx/objects/store_index.h"
#include "render/angles.h"
#include "render/linetypes.h"

namespace mdlx::render {
namespace {

// Deeper nesting than this is a block that shows itself.
constexpr int kMaxDepth = 32;
// More array copies than this are drawn as the first ones only.
constexpr long kMaxArray = 10000;

const std::unordered_map<std::string, DrawFn>& kinds() {
    static const std::unordered_map<std::string, DrawFn> table = {
        {"LINE", drawLine},         {"CIRCLE", drawCircle},   {"ARC", drawArc},
        {"POINT", drawPoint},       {"SOLID", drawSolid},     {"TRACE", drawSolid},
        {"3DFACE", drawFace},       {"LWPOLYLINE", drawLwPolyline},
        {"POLYLINE", drawPolyline}, {"TEXT", drawText},       {"ATTRIB", drawText},
        {"MTEXT", drawMText},
        {"ELLIPSE", drawEllipse},   {"SPLINE", drawSpline},   {"HELIX", drawSpline},
        {"HATCH", drawHatch},       {"DIMENSION", drawDimension},
        {"ARC_DIMENSION", drawDimension}, {"LARGE_RADIAL_DIMENSION", drawDimension},
        {"ACAD_TABLE", drawDimension},    {"LEADER", drawLeader},
        {"MULTILEADER", drawMLeader},     {"MLEADER", drawMLeader},
        {"RAY", drawRay},           {"XLINE", drawXline},     {"IMAGE", drawImage},
        {"WIPEOUT", drawImage},     {"PDFUNDERLAY", drawUnderlay},
        {"DWFUNDERLAY", drawUnderlay},    {"DGNUNDERLAY", drawUnderlay},
        {"MLINE", drawMLine}};
    return table;
}

arx::GroupList groupsOf(Scene& scene, const db::ObjectRecord& r) {
    return arx::GroupList(scene.db.store().groups(r));
}

// The map from the block's coordinates to those of the space holding the reference, for
// the copy in column `col` and row `row`.
Xform placement(const arx::GroupList& g, const AcGePoint3d& base, long col, long row) {
    AcGePoint3d pos = g.point(10);
    double sx = g.real(41, {}, 1.0), sy = g.real(42, {}, 1.0), sz = g.real(43, {}, 1.0);
    double rot = g.real(50, {}, 0.0) * kPi / 180.0;
    double dc = g.real(44, {}, 0.0), dr = g.real(45, {}, 0.0);
    AcGePoint3d n = g.point(210, {}, AcGePoint3d(0, 0, 1));
    return Xform::ocs(AcGeVector3d(n.x, n.y, n.z))
        .then(Xform::translation(pos.x, pos.y, pos.z))
        .then(Xform::rotationZ(rot))
        .then(Xform::translation(col * dc, row * dr, 0))
        .then(Xform::scaling(sx, sy, sz))
        .then(Xform::translation(-base.x, -base.y, -base.z));
}

void drawInsert(Scene& scene, const db::ObjectRecord& r, const arx::GroupList& g,
                const Xform& toWorld, const Inherited& in, const Rgb& colour,
                const std::string& layer, int depth) {
    db::ObjectRecord* btr = scene.index.blockRecord(g.text(2));
    if (btr == nullptr || depth >= kMaxDepth) {
        ++scene.skipped[btr == nullptr ? "INSERT (no block)" : "INSERT (nested too deep)"];
        return;
    }
    AcGePoint3d base;
    if (db::ObjectRecord* begin = scene.index.blockBegin(*btr)) base = groupsOf(scene, *begin).point(10);
    Inherited inner{colour, layer};
    inheritStroke(scene, g, in, inner);
    long cols = std::max<long long>(1, g.integer(70, {}, 1));
    long rows = std::max<long long>(1, g.integer(71, {}, 1));
    long copies = 0;
    for (long row = 0; row < rows && copies < kMaxArray; ++row)
        for (long col = 0; col < cols && copies < kMaxArray; ++col, ++copies)
            drawBlock(scene, *btr, toWorld.then(placement(g, base, col, row)), inner, depth + 1);
    ++scene.drawn;
    // Attributes are placed in the space of the reference, not of its block.
    for (db::ObjectRecord* sub : scene.index.childrenOf(r)) {
        if (sub->erased() || sub->type() != "ATTRIB") continue;
        arx::GroupList a = groupsOf(scene, *sub);
        if (a.integer(70, {}, 0) & 1) continue;  // invisible
        const LayerStyle& ls = scene.layers.get(effectiveLayer(a, in));
        if (ls.off || ls.frozen) continue;
        if (drawText(scene, a, {}, toWorld, resolveColour(a, in, scene.layers)))
            ++scene.drawn;
        else
            ++scene.skipped["ATTRIB"];
    }
}

bool isGroupBlock(const Scene& scene, const std::string& name) {
    const std::string upper = arx::upperName(name);
    return std::any_of(scene.groupBlocks.begin(), scene.groupBlocks.end(),
                       [&](const std::string& b) { return arx::upperName(b) == upper; });
}

}  // namespace

Xform entityFrame(const arx::GroupList& g, const Xform& toWorld) {
    AcGePoint3d n = g.point(210, {}, AcGePoint3d(0, 0, 1));
    return toWorld.then(Xform::ocs(AcGeVector3d(n.x, n.y, n.z)));
}

void drawBlock(Scene& scene, const db::ObjectRecord& btr, const Xform& toWorld,
               const Inherited& in, int depth) {
    for (db::ObjectRecord* r : scene.index.childrenOf(btr)) {
        if (r->erased()) continue;
        std::string type(r->type());
        if (type == "BLOCK" || type == "ENDBLK" || type == "SEQEND" || type == "VERTEX" ||
            type == "ATTRIB")
            continue;
        // Attribute definitions show in a block's references only through their attributes.
        if (type == "ATTDEF" && depth > 0) continue;
        arx::GroupList g = groupsOf(scene, *r);
        std::string layer = effectiveLayer(g, in);
        const LayerStyle& ls = scene.layers.get(layer);
        if (ls.frozen) continue;
        // Invisible entities (60 = 1) are not drawn.
        if (g.integer(60, {}, 0) == 1) continue;
        Rgb colour = resolveColour(g, in, scene.layers);
        Canvas& canvas = scene.painter.canvas();
        if (type == "INSERT") {
            // A reference on a layer that is off still shows its entities on other layers.
            if (depth == 0 && isGroupBlock(scene, g.text(2))) {
                CanvasGroup group(canvas, g.text(2));
                drawInsert(scene, *r, g, toWorld, in, colour, layer, depth);
            } else {
                CanvasEntity element(canvas, {g.text(5), type, g.text(8)});
                drawInsert(scene, *r, g, toWorld, in, colour, layer, depth);
            }
            continue;
        }
        if (ls.off) continue;
        if (type == "ATTDEF") {
            // Outside blocks the definition shows its tag.
            g.set(1, g.text(2));
            type = "ATTRIB";
        }
        auto kind = kinds().find(type);
        if (kind == kinds().end()) {
            ++scene.skipped[type];
            continue;
        }
        scene.painter.setStroke(strokeFor(scene, g, in, toWorld));
        std::vector<arx::GroupList> sub;
        if (type == "POLYLINE")
            for (db::ObjectRecord* v : scene.index.childrenOf(*r))
                if (!v->erased() && v->type() == "VERTEX") sub.push_back(groupsOf(scene, *v));
        CanvasEntity element(canvas, {g.text(5), std::string(r->type()), g.text(8)});
        if (kind->second(scene, g, sub, toWorld, colour))
            ++scene.drawn;
        else
            ++scene.skipped[type];
    }
}

}  // namespace mdlx::render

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
#include "render/xclip.h"

namespace mdlx::render {
namespace {

// Deeper nesting than this is a block that shows itself.
constexpr int kMaxDepth = 32;
// More array copies than this are drawn as the first ones only.
constexpr long kMaxArray = 10000;

// Keyed by views of the literals below, so that an entity's type is looked up as it lies in
// its run.
const std::unordered_map<std::string_view, DrawFn>& kinds() {
    static const std::unordered_map<std::string_view, DrawFn> table = {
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
        {"MLINE", drawMLine},
        {"TOLERANCE", drawTolerance}, {"SHAPE", drawShape}, {"MESH", drawSubDMesh},
        {"ACAD_PROXY_ENTITY", drawProxy}, {"REGION", drawModelerGeometry},
        {"3DSOLID", drawModelerGeometry}, {"BODY", drawModelerGeometry},
        {"SURFACE", drawModelerGeometry}, {"PLANESURFACE", drawModelerGeometry},
        {"EXTRUDEDSURFACE", drawModelerGeometry}, {"LOFTEDSURFACE", drawModelerGeometry},
        {"REVOLVEDSURFACE", drawModelerGeometry}, {"SWEPTSURFACE", drawModelerGeometry},
        {"NURBSURFACE", drawModelerGeometry}};
    return table;
}

// The text of the first group `code` of `g` (as GroupList::text has it), as it lies there.
std::string_view textOf(const arx::GroupList& g, int code) {
    const int i = g.find(code);
    return i < 0 ? std::string_view() : std::string_view(g.items()[i].value);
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

// Where the box `box` (coordinates mapped by `toWorld`) lies on the picture.
enum class Place { Visible, Outside, Speck };

// Device units around the picture within which an entity may still show (the widest line).
constexpr double kMargin = 16;
// An entity that covers less than this on the page in both directions shows as a dot.
constexpr double kSpeck = 0.5;

Place placeOnPage(const Scene& scene, const Box& box, const Xform& toWorld, AcGePoint3d& centre) {
    const Painter& painter = scene.painter;
    double lo[2] = {0, 0}, hi[2] = {0, 0};
    for (int corner = 0; corner < 8; ++corner) {
        AcGePoint3d p = toWorld.apply(AcGePoint3d(corner & 1 ? box.hi[0] : box.lo[0],
                                                  corner & 2 ? box.hi[1] : box.lo[1],
                                                  corner & 4 ? box.hi[2] : box.lo[2]));
        double d[2];
        painter.toDevice(p, d[0], d[1]);
        for (int i = 0; i < 2; ++i) {
            if (!std::isfinite(d[i])) return Place::Visible;  // the drawing decides
            lo[i] = corner == 0 ? d[i] : std::min(lo[i], d[i]);
            hi[i] = corner == 0 ? d[i] : std::max(hi[i], d[i]);
        }
    }
    if (hi[0] < -kMargin || hi[1] < -kMargin || lo[0] > painter.width() + kMargin ||
        lo[1] > painter.height() + kMargin)
        return Place::Outside;
    if (hi[0] - lo[0] >= kSpeck || hi[1] - lo[1] >= kSpeck) return Place::Visible;
    centre = toWorld.apply(AcGePoint3d((box.lo[0] + box.hi[0]) / 2, (box.lo[1] + box.hi[1]) / 2,
                                       (box.lo[2] + box.hi[2]) / 2));
    return Place::Speck;
}

// An entity smaller than a pixel, drawn as the dot its line would leave: a stroke of no
// length in its colour and lineweight.
void drawSpeck(Scene& scene, const AcGePoint3d& at, const Rgb& colour, double width) {
    Stroke dot;
    dot.width = width;
    scene.painter.setStroke(dot);
    scene.painter.polyline({at, at}, false, colour);
}

// What the walk needs to know of block `btr`, found on its first reference.
const Scene::BlockFacts& blockFacts(Scene& scene, const db::ObjectRecord& btr) {
    auto it = scene.blocks.find(&btr);
    if (it != scene.blocks.end()) return it->second;
    Scene::BlockFacts facts;
    if (db::ObjectRecord* begin = scene.index.blockBegin(btr))
        facts.base = groupsOf(scene, *begin).point(10);
    facts.bounded = true;
    arx::GroupList head;
    for (db::ObjectRecord* r : scene.index.childrenOf(btr)) {
        std::string_view type = r->type();
        if (r->erased() || type == "BLOCK" || type == "ENDBLK" || type == "SEQEND" ||
            type == "VERTEX" || type == "ATTRIB" || type == "ATTDEF")
            continue;
        Box box;
        if (!scanHead(r->groups, type, head, box)) {
            facts.bounded = false;
            break;
        }
        Xform frame = type == "LINE" ? Xform() : entityFrame(head, Xform());
        for (int corner = 0; corner < 8; ++corner) {
            AcGePoint3d p = frame.apply(AcGePoint3d(corner & 1 ? box.hi[0] : box.lo[0],
                                                    corner & 2 ? box.hi[1] : box.lo[1],
                                                    corner & 4 ? box.hi[2] : box.lo[2]));
            facts.box.add(p.x, p.y, p.z);
        }
        if (facts.entities++ == 0) facts.first = head;
    }
    if (facts.box.empty) facts.bounded = false;
    return scene.blocks.emplace(&btr, facts).first->second;
}

// The list kept for depth `depth` in `lists`.
arx::GroupList& listAt(std::deque<arx::GroupList>& lists, int depth) {
    while (lists.size() <= static_cast<std::size_t>(depth)) lists.emplace_back();
    return lists[static_cast<std::size_t>(depth)];
}

// Clips the picture to `boundary` (block coordinates) placed by `place`: false when it
// cannot be placed, and nothing is then to be popped.
bool pushClip(Scene& scene, const std::vector<std::vector<AcGePoint3d>>& boundary,
              const Xform& place) {
    std::vector<std::vector<AcGePoint3d>> world(boundary.size());
    for (std::size_t i = 0; i < boundary.size(); ++i)
        for (const auto& p : boundary[i]) world[i].push_back(place.apply(p));
    return scene.painter.pushClip(world);
}

void drawInsert(Scene& scene, const db::ObjectRecord& r, const arx::GroupList& g,
                const Xform& toWorld, const Inherited& in, const Rgb& colour,
                std::string_view layer, int depth) {
    db::ObjectRecord* btr = scene.index.blockRecord(g.text(2));
    if (btr == nullptr || depth >= kMaxDepth) {
        ++scene.skipped[btr == nullptr ? "INSERT (no block)" : "INSERT (nested too deep)"];
        return;
    }
    const Scene::BlockFacts& facts = blockFacts(scene, *btr);
    Inherited inner{colour, std::string(layer)};
    inheritStroke(scene, g, in, inner);
    long cols = std::max<long long>(1, g.integer(70, {}, 1));
    long rows = std::max<long long>(1, g.integer(71, {}, 1));
    // The part of the block this reference shows, if it is clipped; each copy of an
    // array is clipped alike.
    const std::vector<std::vector<AcGePoint3d>> clip = insertClip(scene, g);
    long copies = 0;
    for (long row = 0; row < rows && copies < kMaxArray; ++row)
        for (long col = 0; col < cols && copies < kMaxArray; ++col, ++copies) {
            Xform place = toWorld.then(placement(g, facts.base, col, row));
            // A copy outside the picture, or smaller than a pixel, is settled from the
            // block's box without a walk over its entities (which count as drawn).
            AcGePoint3d centre;
            Place where = facts.bounded ? placeOnPage(scene, facts.box, place, centre)
                                        : Place::Visible;
            if (where == Place::Visible) {
                const bool clipped = !clip.empty() && pushClip(scene, clip, place);
                drawBlock(scene, *btr, place, inner, depth + 1);
                if (clipped) scene.painter.popClip();
                continue;
            }
            // The dot takes the colour of the block's first entity as this reference shows it.
            if (where == Place::Speck)
                drawSpeck(scene, centre, resolveColour(facts.first, inner, scene.layers),
                          lineweightWidth(inner.lineweight));
            scene.drawn += facts.entities;
        }
    ++scene.drawn;
    // Attributes are placed in the space of the reference, not of its block, and clipped
    // with its first copy.
    const bool clipped =
        !clip.empty() && pushClip(scene, clip, toWorld.then(placement(g, facts.base, 0, 0)));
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
    if (clipped) scene.painter.popClip();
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
    arx::GroupList& head = listAt(scene.heads, depth);
    arx::GroupList& g = listAt(scene.decoded, depth);
    Canvas& canvas = scene.painter.canvas();
    for (db::ObjectRecord* r : scene.index.childrenOf(btr)) {
        if (r->erased()) continue;
        std::string_view type = r->type();
        if (type == "BLOCK" || type == "ENDBLK" || type == "SEQEND" || type == "VERTEX" ||
            type == "ATTRIB")
            continue;
        // Attribute definitions show in a block's references only through their attributes.
        if (type == "ATTDEF" && depth > 0) continue;
        // How it shows, from a few groups; the rest is decoded only when it is drawn.
        Box box;
        const bool bounded = scanHead(r->groups, type, head, box);
        // A view into `head`, which stays as it is until the next entity at this depth.
        const std::string_view layer = effectiveLayer(head, in);
        const LayerStyle& ls = scene.layers.get(layer);
        if (ls.frozen) continue;
        // Invisible entities (60 = 1) are not drawn.
        if (head.integer(60, {}, 0) == 1) continue;
        if (type != "INSERT" && ls.off) continue;
        Rgb colour = resolveColour(head, in, scene.layers);
        if (bounded) {
            AcGePoint3d centre;
            Place where = placeOnPage(scene, box, type == "LINE" ? toWorld : entityFrame(head, toWorld),
                                      centre);
            if (where == Place::Outside) {
                ++scene.drawn;
                continue;
            }
            if (where == Place::Speck) {
                CanvasEntity element(canvas, {textOf(head, 5), type, textOf(head, 8)});
                drawSpeck(scene, centre, colour, lineweightWidth(resolvedLineweight(scene, head, in)));
                ++scene.drawn;
                continue;
            }
        }
        decodeInto(r->groups, g);
        if (type == "INSERT") {
            // A reference on a layer that is off still shows its entities on other layers.
            if (depth == 0 && isGroupBlock(scene, g.text(2))) {
                CanvasGroup group(canvas, g.text(2));
                drawInsert(scene, *r, g, toWorld, in, colour, layer, depth);
            } else {
                CanvasEntity element(canvas, {textOf(g, 5), type, textOf(g, 8)});
                drawInsert(scene, *r, g, toWorld, in, colour, layer, depth);
            }
            continue;
        }
        std::string_view kindName = type;
        if (type == "ATTDEF") {
            // Outside blocks the definition shows its tag.
            g.set(1, g.text(2));
            kindName = "ATTRIB";
        }
        auto kind = kinds().find(kindName);
        if (kind == kinds().end()) {
            ++scene.skipped[std::string(kindName)];
            continue;
        }
        scene.painter.setStroke(strokeFor(scene, g, in, toWorld));
        std::vector<arx::GroupList> sub;
        if (type == "POLYLINE")
            for (db::ObjectRecord* v : scene.index.childrenOf(*r))
                if (!v->erased() && v->type() == "VERTEX") sub.push_back(groupsOf(scene, *v));
        CanvasEntity element(canvas, {textOf(g, 5), type, textOf(g, 8)});
        if (kind->second(scene, g, sub, toWorld, colour))
            ++scene.drawn;
        else
            ++scene.skipped[std::string(kindName)];
    }
}

}  // namespace mdlx::render

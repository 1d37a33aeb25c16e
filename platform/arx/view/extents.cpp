// Model space extents from the entities' groups, remembered per store until it is edited.
#include "arx/view/extents.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <string>
#include <system_error>
#include <thread>
#include <unordered_map>

#include "arx/db/database.h"
#include "arx/db/object_store.h"
#include "arx/dxf/group_types.h"
#include "arx/dxf/number_text.h"
#include "arx/objects/group_list.h"
#include "arx/objects/group_lookup.h"
#include "arx/objects/store_index.h"
#include "arx/view/view_geometry.h"

namespace mdlx::arx::view {
namespace {

constexpr double kPi = 3.14159265358979323846;

struct Box {
    AcGePoint3d min{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                    std::numeric_limits<double>::max()};
    AcGePoint3d max{-std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
                    -std::numeric_limits<double>::max()};
    bool empty() const { return min.x > max.x; }
    void add(const AcGePoint3d& p) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return;
        min = AcGePoint3d(std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z));
        max = AcGePoint3d(std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z));
    }
    void add(const Box& b) {
        if (b.empty()) return;
        add(b.min);
        add(b.max);
    }
};

// A coordinate as the C library reads it (std::atof), by the quick exact parser where that
// takes the whole text and the value is finite, which is nearly always.
double realOf(std::string_view text) {
    double v = 0;
    if (dxf::parseReal(text, v) && std::isfinite(v)) return v;
    return std::atof(std::string(text).c_str());
}

// What the walk needs to know of an entity's type, found once per entity instead of
// comparing its name at every group.
enum class Kind { Other, NoExtents, Insert, Image, Hatch, MText, Ellipse, Dimension, Circle, Text };

Kind kindOf(std::string_view type) {
    if (type == "XLINE" || type == "RAY" || type == "SEQEND" || type == "BLOCK" ||
        type == "ENDBLK" || type == "VIEWPORT")
        return Kind::NoExtents;
    if (type == "INSERT") return Kind::Insert;
    if (type == "IMAGE" || type == "WIPEOUT") return Kind::Image;
    if (type == "HATCH") return Kind::Hatch;
    if (type == "MTEXT") return Kind::MText;
    if (type == "ELLIPSE") return Kind::Ellipse;
    if (type == "DIMENSION") return Kind::Dimension;
    if (type == "CIRCLE" || type == "ARC") return Kind::Circle;
    if (type == "TEXT" || type == "ATTRIB" || type == "ATTDEF") return Kind::Text;
    return Kind::Other;
}

// Entities whose points are given in the coordinate system of their extrusion direction.
bool planar(std::string_view type) {
    static const char* const kinds[] = {"CIRCLE", "ARC",      "LWPOLYLINE", "TEXT",  "ATTRIB",
                                        "ATTDEF", "INSERT",   "SOLID",      "TRACE", "SHAPE",
                                        "HATCH",  "POLYLINE", "VERTEX"};
    for (const char* k : kinds)
        if (type == k) return true;
    return false;
}

// An entity's groups read in place from its stored run, looked up as GroupList looks them up
// (its own data: past the type, before the extended data, outside 102 brackets; the first
// group of a code) and parsed by the same functions, so every value is the one a GroupList of
// the run gives, without copying a text. Reused from entity to entity.
class Groups {
public:
    void read(std::string_view run) {
        items_.clear();
        dxf::GroupCursor cursor(run);
        dxf::GroupView g;
        while (cursor.next(g)) items_.push_back(g);
        xdata_ = items_.size();
        for (std::size_t i = 0; i < items_.size(); ++i)
            if (items_[i].code == 1001) {
                xdata_ = i;
                break;
            }
    }
    const std::vector<dxf::GroupView>& items() const { return items_; }
    std::size_t xdataStart() const { return xdata_; }

    int find(int code) const {
        return findOwnGroup(items_, items_.empty() ? 0 : 1, xdata_, code);
    }
    bool has(int code) const { return find(code) >= 0; }
    std::string_view text(int code) const {
        const int i = find(code);
        return i < 0 ? std::string_view() : items_[i].value;
    }
    double real(int code, double dflt = 0.0) const {
        const int i = find(code);
        double v = dflt;
        if (i < 0 || !dxf::parseReal(items_[i].value, v)) return dflt;
        return v;
    }
    long long integer(int code, long long dflt) const {
        const int i = find(code);
        long long v = dflt;
        if (i < 0 || !dxf::parseInteger(items_[i].value, v)) return dflt;
        return v;
    }
    AcGePoint3d point(int code, AcGePoint3d dflt = AcGePoint3d()) const {
        return pointAt(items_, find(code), code, dflt);
    }

private:
    std::vector<dxf::GroupView> items_;
    std::size_t xdata_ = 0;
};

// How a block reference places its block: what `placed` needs of its groups, read once per
// reference rather than once per box placed.
struct Placement {
    AcGePoint3d pos;
    double sx = 1, sy = 1, sz = 1, rot = 0;
    int cols = 1, rows = 1;
    double dc = 0, dr = 0;
    Frame f;
    double c = 1, s = 0;
    // Every copy of the array lies where the first does (one column and row, and offsets
    // that add exactly nothing), so one copy's corners are all the box needs.
    bool single = false;

    explicit Placement(const Groups& g) {
        pos = g.point(10);
        sx = g.real(41, 1.0);
        sy = g.real(42, 1.0);
        sz = g.real(43, 1.0);
        rot = g.real(50, 0.0) * kPi / 180.0;
        cols = std::max<long long>(1, g.integer(70, 1));
        rows = std::max<long long>(1, g.integer(71, 1));
        dc = g.real(44, 0.0);
        dr = g.real(45, 0.0);
        AcGePoint3d n = g.point(210, AcGePoint3d(0, 0, 1));
        f = normalFrame(AcGeVector3d(n.x, n.y, n.z));
        c = std::cos(rot);
        s = std::sin(rot);
        const double ox = dc * (cols - 1), oy = dr * (rows - 1);
        single = ox == 0 && !std::signbit(ox) && oy == 0 && !std::signbit(oy);
    }
};

class Extents {
public:
    Extents(AcDbDatabase& db, StoreIndex& index) : db_(db), index_(index) {}

    Box ofBlock(const db::ObjectRecord& btr, int depth) {
        auto it = blocks_.find(&btr);
        if (it != blocks_.end()) return it->second;
        Box box;
        blocks_[&btr] = box;  // a block that inserts itself adds nothing the second time
        if (depth > 32) return box;
        const auto& entities = index_.childrenOf(btr);
        addEntities(box, entities, 0, entities.size(), depth);
        blocks_[&btr] = box;
        return box;
    }

    // Adds to `box` the entities [from, to) of block `btr` as ofBlock(btr, 0) counts them,
    // `btr` itself counting for nothing within them, as while ofBlock walks it.
    void addPart(Box& box, const db::ObjectRecord& btr, std::size_t from, std::size_t to) {
        blocks_[&btr] = Box();
        addEntities(box, index_.childrenOf(btr), from, to, 0);
    }

    // Adds to `box` the entities [from, to) of a block's `entities`, each with its attributes
    // or vertices, in order, as they count in the block's extents.
    void addEntities(Box& box, const std::vector<db::ObjectRecord*>& entities, std::size_t from,
                     std::size_t to, int depth) {
        for (std::size_t k = from; k < to; ++k) {
            const db::ObjectRecord* e = entities[k];
            if (e->erased()) continue;
            box.add(ofEntity(*e, depth));
            for (db::ObjectRecord* sub : index_.childrenOf(*e))
                if (!sub->erased()) box.add(ofEntity(*sub, depth));
        }
    }

    // The box of entity `e` with its attributes or vertices.
    Box withSubentities(const db::ObjectRecord& e) {
        Box box = ofEntity(e, 1);
        for (db::ObjectRecord* sub : index_.childrenOf(e))
            if (!sub->erased()) box.add(ofEntity(*sub, 1));
        return box;
    }

    // The box of each entity of block `btr` as the reference `g` places it, added to `out`.
    void eachPlaced(const db::ObjectRecord& btr, const Groups& g,
                    std::vector<std::pair<AcGePoint3d, AcGePoint3d>>& out) {
        const AcGePoint3d base = baseOf(btr);
        const Placement placement(g);
        for (db::ObjectRecord* e : index_.childrenOf(btr)) {
            if (e->erased()) continue;
            Box box = placed(placement, withSubentities(*e), base);
            if (!box.empty()) out.emplace_back(box.min, box.max);
        }
    }

private:
    Box ofEntity(const db::ObjectRecord& r, int depth) {
        const std::string_view type = r.type();
        const Kind kind = kindOf(type);
        Box box;
        if (kind == Kind::NoExtents) return box;
        Groups& g = groupsAt(depth);
        g.read(r.groups);
        if (kind == Kind::Insert) return ofInsert(g, depth);
        if (kind == Kind::Image) return ofImage(g);
        std::size_t end = g.xdataStart();
        const auto& items = g.items();
        Box local;
        double elevation = 0.0;
        bool hatchElevation = kind == Kind::Hatch;
        for (std::size_t i = 0; i < end; ++i) {
            int code = items[i].code;
            if (code == 38) elevation = realOf(items[i].value);
            // After "101 Embedded Object" a multiline text describes its columns again,
            // with points relative to nothing of its own.
            if (kind == Kind::MText && code == 101) break;
            if (code < 10 || code > 18) continue;
            if (kind == Kind::MText && code == 11) continue;      // a direction
            if (kind == Kind::Ellipse && code == 11) continue;    // relative; below
            if (kind == Kind::Dimension && code == 12) continue;  // where its block is inserted
            if (kind == Kind::Hatch) {
                // The first point is the elevation (0, 0, z); edges other than lines
                // give their ends as 10 and 11 too.
                if (code != 10) continue;
                if (hatchElevation) {
                    hatchElevation = false;
                    continue;
                }
            }
            double x = realOf(items[i].value), y = 0, z = 0;
            bool hasZ = false;
            for (std::size_t j = i + 1; j < end && j <= i + 2; ++j) {
                if (items[j].code == code + 10) y = realOf(items[j].value);
                if (items[j].code == code + 20) {
                    z = realOf(items[j].value);
                    hasZ = true;
                }
            }
            local.add(AcGePoint3d(x, y, hasZ ? z : elevation));
        }
        if (local.empty()) return box;
        double radius = 0.0;
        if (kind == Kind::Circle) radius = g.real(40);
        if (kind == Kind::Ellipse) radius = g.point(11).asVector().length();
        if (kind == Kind::Text || kind == Kind::MText) {
            double h = g.real(40, 0.0);
            std::size_t chars = g.text(1).size();
            double w = kind == Kind::MText ? g.real(41, 0.0) : 0.0;
            if (w <= 0) w = h * 0.7 * static_cast<double>(chars);
            // The box of the text turned by its rotation about its first point (single-line
            // text keeps it in degrees, multiline text in radians).
            double rot = g.real(50, 0.0);
            if (kind != Kind::MText) rot *= 3.14159265358979323846 / 180.0;
            const double c = std::cos(rot), s = std::sin(rot);
            const AcGePoint3d o = local.min;
            for (double x : {0.0, w})
                for (double y : {0.0, h})
                    local.add(AcGePoint3d(o.x + x * c - y * s, o.y + x * s + y * c, o.z));
        }
        if (radius > 0) {
            local.add(AcGePoint3d(local.min.x - radius, local.min.y - radius, local.min.z));
            local.add(AcGePoint3d(local.max.x + radius, local.max.y + radius, local.max.z));
        }
        AcGePoint3d n = g.point(210, AcGePoint3d(0, 0, 1));
        bool ecs = planar(type) && !(n.x == 0 && n.y == 0 && n.z > 0);
        if (!ecs) return local;
        Frame f = normalFrame(AcGeVector3d(n.x, n.y, n.z));
        for (int c = 0; c < 8; ++c)
            box.add(toWorld(
                f, AcGePoint3d(c & 1 ? local.max.x : local.min.x, c & 2 ? local.max.y : local.min.y,
                               c & 4 ? local.max.z : local.min.z)));
        return box;
    }

    // An image's frame: its corner (10) and the vectors of one pixel along its width (11)
    // and its height (12), times its size in pixels (13). Its other points are vectors and
    // pixel coordinates, not places in the drawing.
    Box ofImage(const Groups& g) {
        Box box;
        if (!g.has(10) || !g.has(11) || !g.has(12) || !g.has(13)) return box;
        const AcGePoint3d p = g.point(10), u = g.point(11), v = g.point(12), size = g.point(13);
        for (double a : {0.0, size.x})
            for (double b : {0.0, size.y})
                box.add(AcGePoint3d(p.x + u.x * a + v.x * b, p.y + u.y * a + v.y * b,
                                    p.z + u.z * a + v.z * b));
        return box;
    }

    Box ofInsert(const Groups& g, int depth) {
        db::ObjectRecord* btr = index_.blockRecord(g.text(2));
        if (btr == nullptr) return Box();
        Box inner = ofBlock(*btr, depth + 1);
        return placed(Placement(g), inner, baseOf(*btr));
    }

    // The base point of block `btr` (its BLOCK entity's 10), found once per block.
    AcGePoint3d baseOf(const db::ObjectRecord& btr) {
        auto known = bases_.find(&btr);
        if (known != bases_.end()) return known->second;
        AcGePoint3d base;
        if (db::ObjectRecord* begin = index_.blockBegin(btr))
            base = GroupList(db_.store().groups(*begin)).point(10);
        bases_.emplace(&btr, base);
        return base;
    }

    // The groups of the entity read at nesting depth `depth`: a reference's groups stay
    // while its block's entities are read one level deeper.
    Groups& groupsAt(int depth) {
        while (groups_.size() <= static_cast<std::size_t>(depth)) groups_.emplace_back();
        return groups_[static_cast<std::size_t>(depth)];
    }

    // The box `inner` of a block whose base point is `base` as a reference places it (every
    // copy of an array).
    static Box placed(const Placement& at, const Box& inner, const AcGePoint3d& base) {
        Box box;
        if (inner.empty()) return box;
        const int corners = at.single ? 1 : 4;
        for (int k = 0; k < 8; ++k) {
            double x = ((k & 1 ? inner.max.x : inner.min.x) - base.x) * at.sx;
            double y = ((k & 2 ? inner.max.y : inner.min.y) - base.y) * at.sy;
            double z = ((k & 4 ? inner.max.z : inner.min.z) - base.z) * at.sz;
            for (int corner = 0; corner < corners; ++corner) {
                double ox = (corner & 1) ? at.dc * (at.cols - 1) : 0.0;
                double oy = (corner & 2) ? at.dr * (at.rows - 1) : 0.0;
                double px = x + ox, py = y + oy;
                AcGePoint3d ocs(at.pos.x + px * at.c - py * at.s, at.pos.y + px * at.s + py * at.c,
                                at.pos.z + z);
                box.add(toWorld(at.f, ocs));
            }
        }
        return box;
    }

    AcDbDatabase& db_;
    StoreIndex& index_;
    std::unordered_map<const db::ObjectRecord*, Box> blocks_;
    std::unordered_map<const db::ObjectRecord*, AcGePoint3d> bases_;
    std::deque<Groups> groups_;  // by nesting depth; a deque never moves a level
};

// The last extents found of a store, valid while the store is the same one, holds as many
// records and has had no edit since.
struct Remembered {
    std::uint64_t serial = 0, edits = 0;
    std::size_t size = 0;
    bool found = false;
    Box box;
};

std::unordered_map<const db::ObjectStore*, Remembered>& remembered() {
    static std::unordered_map<const db::ObjectStore*, Remembered> stores;
    return stores;
}

// Remembers `box` as the extents of `store` in its present state.
void remember(db::ObjectStore& store, std::uint64_t edits, const Box& box) {
    auto& stores = remembered();
    // Stores of databases gone are forgotten now and then; a new store at the address of an
    // old one has another serial number.
    if (stores.size() > 64) stores.clear();
    Remembered& r = stores[&store];
    r.serial = store.serial();
    r.edits = edits;
    r.size = store.size();
    r.found = !box.empty();
    r.box = box;
}

// Model spaces of this many entities and more are walked in two halves, one on a second
// thread.
constexpr std::size_t kHalvedFrom = 16384;

// The box of model space `ms`, as Extents::ofBlock gives it. A large one is walked in two
// halves at once, each by an Extents of its own (the walk only reads the drawing and its
// index): the box of the first half grown by that of the second is the one a walk over both
// in order gives, since a box keeps the first of equal coordinates either way.
Box modelSpaceBox(AcDbDatabase& db, StoreIndex& index, const db::ObjectRecord& ms) {
    const std::size_t n = index.childrenOf(ms).size();
    if (n < kHalvedFrom || std::thread::hardware_concurrency() < 2)
        return Extents(db, index).ofBlock(ms, 0);
    Box first, second;
    std::thread beside;
    try {
        beside = std::thread([&] { Extents(db, index).addPart(second, ms, n / 2, n); });
    } catch (const std::system_error&) {
        return Extents(db, index).ofBlock(ms, 0);
    }
    Extents(db, index).addPart(first, ms, 0, n / 2);
    beside.join();
    first.add(second);
    return first;
}

}  // namespace

ModelSpaceAppend::ModelSpaceAppend(AcDbDatabase& db) : db_(db) {
    AcGePoint3d min, max;
    found_ = modelSpaceExtents(db, min, max);
    if (found_) {
        min_ = min;
        max_ = max;
    }
    db::ObjectRecord* ms = StoreIndex::of(db.store()).modelSpace();
    if (ms == nullptr) return;
    modelSpace_ = ms;
    before_ = StoreIndex::of(db.store()).childrenOf(*ms).size();
}

bool ModelSpaceAppend::found(AcGePoint3d& min, AcGePoint3d& max) const {
    if (!found_) return false;
    min = min_;
    max = max_;
    return true;
}

void ModelSpaceAppend::done() {
    if (modelSpace_ == nullptr) return;
    db::ObjectStore& store = db_.store();
    StoreIndex& index = StoreIndex::of(store);
    if (index.modelSpace() != modelSpace_) return;
    const auto& entities = index.childrenOf(*modelSpace_);
    if (entities.size() < before_) return;
    // The box as the walk over model space left it before the new entities, then each of
    // them added in order, as a walk over all of them would.
    Box box;
    if (found_) {
        box.min = min_;
        box.max = max_;
    }
    // A reference's box depends on its block, which the walk may have met before: only
    // entities whose box is their own are added this way.
    for (std::size_t k = before_; k < entities.size(); ++k)
        if (kindOf(entities[k]->type()) == Kind::Insert) return;
    const std::uint64_t edits = store.edits();
    Extents(db_, index).addEntities(box, entities, before_, entities.size(), 0);
    remember(store, edits, box);
    modelSpace_ = nullptr;
}

bool modelSpaceExtents(AcDbDatabase& db, AcGePoint3d& min, AcGePoint3d& max) {
    db::ObjectStore& store = db.store();
    auto& stores = remembered();
    auto known = stores.find(&store);
    if (known != stores.end() && known->second.serial == store.serial() &&
        known->second.edits == store.edits() && known->second.size == store.size()) {
        if (!known->second.found) return false;
        min = known->second.box.min;
        max = known->second.box.max;
        return true;
    }
    // The state walked: taken before the walk, so that anything the walk itself would change
    // makes the next call walk again rather than trust it.
    const std::uint64_t edits = store.edits();
    StoreIndex& index = StoreIndex::of(store);
    db::ObjectRecord* ms = index.modelSpace();
    Box box;
    if (ms != nullptr) box = modelSpaceBox(db, index, *ms);
    remember(store, edits, box);
    if (box.empty()) return false;
    min = box.min;
    max = box.max;
    return true;
}

void modelSpaceEntityExtents(AcDbDatabase& db, const std::vector<std::string>& opened,
                             const std::vector<std::string>& set,
                             std::vector<std::pair<AcGePoint3d, AcGePoint3d>>& boxes,
                             std::vector<std::pair<AcGePoint3d, AcGePoint3d>>* aside) {
    modelSpaceEntityExtents(StoreIndex::of(db.store()), db, opened, set, boxes, aside);
}

void modelSpaceEntityExtents(StoreIndex& index, AcDbDatabase& db,
                             const std::vector<std::string>& opened,
                             const std::vector<std::string>& set,
                             std::vector<std::pair<AcGePoint3d, AcGePoint3d>>& boxes,
                             std::vector<std::pair<AcGePoint3d, AcGePoint3d>>* aside) {
    boxes.clear();
    if (aside != nullptr) aside->clear();
    db::ObjectRecord* ms = index.modelSpace();
    if (ms == nullptr) return;
    Extents extents(db, index);
    Groups g;
    for (db::ObjectRecord* e : index.childrenOf(*ms)) {
        if (e->erased()) continue;
        g.read(e->groups);
        std::vector<std::pair<AcGePoint3d, AcGePoint3d>>* out = &boxes;
        if (!set.empty() && std::find(set.begin(), set.end(), upperName(g.text(8))) != set.end()) {
            if (aside == nullptr) continue;
            out = aside;
        }
        if (e->type() == "INSERT") {
            const std::string name = upperName(g.text(2));
            db::ObjectRecord* btr = index.blockRecord(name);
            if (btr != nullptr && std::find(opened.begin(), opened.end(), name) != opened.end()) {
                extents.eachPlaced(*btr, g, *out);
                continue;
            }
        }
        Box box = extents.withSubentities(*e);
        if (!box.empty()) out->emplace_back(box.min, box.max);
    }
}

}  // namespace mdlx::arx::view

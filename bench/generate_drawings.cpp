// Generator of large, realistic drawing pairs for the benchmarks.
//
// Writes two 2018 DXF drawings, OUTDIR/plan_a.dxf and OUTDIR/plan_b.dxf: a floor-plan-like
// drawing of N model-space entities on several layers (lines, arcs, circles, lightweight
// and old-style polylines, texts, mtexts, block references with attributes, dimensions with
// their blocks, hatches), and its revision, in which about 2% of the entities moved, 1%
// were erased, 1% were added and two layers changed colour; handles of kept entities stay.
// Both are built through the database API (a new drawing, objects added to its store) and
// written by saveAs. Same arguments, same files.
//
// usage: mdlx_bench_generate OUTDIR [ENTITIES=200000]
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "arx/db/database.h"
#include "arx/db/object_store.h"
#include "arx/dxf/group_blob.h"
#include "arx/dxf/number_text.h"
#include "core/text.h"
#include "win/paths.h"

namespace {

using mdlx::db::ObjectRecord;
using mdlx::db::ObjectStore;

// A small, fixed pseudo-random generator (the files must not depend on the library).
class Random {
public:
    // Each entity seeds its own generator with its index plus seven, so its draws never depend on
    // other entities.
    explicit Random(std::uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    std::uint64_t next() {
        // An xorshift step with shifts 13, 7 and 17; the state alone decides the sequence.
        s_ ^= s_ << 13;
        s_ ^= s_ >> 7;
        s_ ^= s_ << 17;
        return s_;
    }
    // Drawn to a thousandth, as a plan is drawn to the millimetre.
    double uniform(double lo, double hi) {
        // Rounding to a thousandth can reach hi itself, so results lie in [lo, hi]; for 0 to 5000,
        // a ratio of 0.5 gives 2500.
        double v = lo + (hi - lo) * static_cast<double>(next() % 1000000007) / 1000000007.0;
        return std::round(v * 1000) / 1000;
    }
    // n must be above zero; the result lies in 0 to n-1.
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }

private:
    std::uint64_t s_;
};

const char* const kLayers[] = {"WALLS",      "DOORS", "WINDOWS", "FURNITURE",  "TEXT",
                               "DIMENSIONS", "HATCH", "GRID",    "ELECTRICAL", "PLUMBING"};
// Must match kLayers' length: indices are drawn below this count.
constexpr int kLayerCount = 10;

// Builds one object's groups.
class Run {
public:
    // Each call appends one group to the object's text and returns the builder, so calls can
    // chain.
    Run& g(int code, const std::string& v) {
        mdlx::dxf::appendGroup(run_, code, v);
        return *this;
    }
    Run& i(int code, long long v) { return g(code, mdlx::dxf::formatInteger(v)); }
    // Sums of thousandths are rounded again, so that no float noise lengthens the text.
    Run& r(int code, double v) { return g(code, mdlx::dxf::formatReal(std::round(v * 1e4) / 1e4)); }
    // Writes a 3D point: x under code, y under code + 10 and z = 0 under code + 20. For example,
    // p(11, ...) writes groups 11, 21 and 31.
    Run& p(int code, double x, double y) { return r(code, x).r(code + 10, y).r(code + 20, 0.0); }
    const std::string& str() const { return run_; }

private:
    std::string run_;
};

class Builder {
public:
    // Needs a new drawing that already holds the model-space record and layer 0; named ends the
    // process otherwise. Their owners give the block and layer tables.
    Builder(AcDbDatabase& db) : store_(db.store()) {
        model_ = named("BLOCK_RECORD", "*Model_Space");
        blockTable_ = model_->owner;
        layerTable_ = named("LAYER", "0")->owner;
    }

    std::string hex(const ObjectRecord* r) const { return AcDbHandle(r->handle).hex(); }

    // Matches the type and the group-2 name by scanning the whole store.
    ObjectRecord* named(const char* type, const char* name) {
        for (std::size_t i = 0; i < store_.size(); ++i) {
            ObjectRecord& r = store_.at(i);
            if (r.type() != type) continue;
            for (const auto& g : store_.groups(r))
                if (g.code == 2 && g.value == name) return &r;
        }
        std::fprintf(stderr, "the new drawing lacks %s %s\n", type, name);
        std::exit(1);
    }

    // Adds an object with the next handle; `body` holds its groups after the handle.
    ObjectRecord* add(const char* type, std::uint64_t handle, ObjectRecord* owner, const Run& body,
                      const char* section, ObjectRecord* before = nullptr) {
        Run run;
        // DIMSTYLE carries its handle under 105, every other type under 5; the owner's handle
        // follows under 330.
        run.g(0, type).g(type == std::string("DIMSTYLE") ? 105 : 5, AcDbHandle(handle).hex());
        if (owner != nullptr) run.g(330, hex(owner));
        std::string groups = run.str() + body.str();
        ObjectRecord* r = store_.add(groups, handle, 0);
        r->owner = owner;
        store_.bindHandle(r);
        auto& objects = store_.section(section)->objects;
        // With before given, the record goes in front of it; if before is not in the section, the
        // record stays in the store but in no section list.
        if (before == nullptr) {
            objects.push_back(r);
        } else {
            for (auto it = objects.begin(); it != objects.end(); ++it) {
                if (*it == before) {
                    objects.insert(it, r);
                    break;
                }
            }
        }
        return r;
    }
    ObjectRecord* add(const char* type, ObjectRecord* owner, const Run& body, const char* section,
                      ObjectRecord* before = nullptr) {
        // Takes the store's next handle, which generate has raised above every entity handle.
        return add(type, store_.takeHandle(), owner, body, section, before);
    }

    // Returns the first ENDTAB at or after the table, or null, in which case add appends at the
    // section's end.
    ObjectRecord* endtabOf(ObjectRecord* table) {
        auto& objects = store_.section("TABLES")->objects;
        bool in = false;
        for (ObjectRecord* r : objects) {
            if (r == table) in = true;
            if (in && r->type() == "ENDTAB") return r;
        }
        return nullptr;
    }

    // Records go before the layer table's ENDTAB. colourShift changes only the first two layers:
    // with 3, WALLS becomes colour 4 instead of 1 and DOORS 5 instead of 2, while the rest keep 1
    // + i.
    void layers(int colourShift) {
        ObjectRecord* endtab = endtabOf(layerTable_);
        for (int i = 0; i < kLayerCount; ++i) {
            Run b;
            b.g(100, "AcDbSymbolTableRecord").g(100, "AcDbLayerTableRecord").g(2, kLayers[i]);
            b.i(70, 0).i(62, 1 + (i + colourShift * (i < 2 ? 1 : 0)) % 250).g(6, "Continuous");
            b.i(370, -3).g(390, "F");
            add("LAYER", layerTable_, b, "TABLES", endtab);
        }
    }

    // A block definition: its record, BLOCK, entities and ENDBLK.
    ObjectRecord* block(const std::string& name, int flags,
                        const std::vector<std::pair<const char*, Run>>& entities) {
        Run rec;
        rec.g(100, "AcDbSymbolTableRecord").g(100, "AcDbBlockTableRecord").g(2, name);
        rec.i(70, 0).i(280, 1).i(281, 0);
        ObjectRecord* record =
            add("BLOCK_RECORD", blockTable_, rec, "TABLES", endtabOf(blockTable_));
        Run begin;
        begin.g(100, "AcDbEntity").g(8, "0").g(100, "AcDbBlockBegin").g(2, name).i(70, flags);
        begin.p(10, 0, 0).g(3, name).g(1, "");
        add("BLOCK", record, begin, "BLOCKS");
        for (const auto& [type, body] : entities) add(type, record, body, "BLOCKS");
        Run end;
        end.g(100, "AcDbEntity").g(8, "0").g(100, "AcDbBlockEnd");
        add("ENDBLK", record, end, "BLOCKS");
        return record;
    }

    ObjectStore& store_;
    ObjectRecord* model_;
    ObjectRecord* blockTable_;
    ObjectRecord* layerTable_;
};

Run entityHead(const char* layer, const char* subclass) {
    Run b;
    b.g(100, "AcDbEntity").g(8, layer).g(100, subclass);
    return b;
}

// The end point is the start shifted by (dx, dy).
Run lineBody(const char* layer, double x, double y, double dx, double dy) {
    Run b = entityHead(layer, "AcDbLine");
    b.p(10, x, y).p(11, x + dx, y + dy);
    return b;
}

// The fixed blocks that references point at.
void defineBlocks(Builder& b) {
    std::vector<std::pair<const char*, Run>> door;
    door.push_back({"LINE", lineBody("0", 0, 0, 0.9, 0)});
    Run arc = entityHead("0", "AcDbCircle");
    arc.p(10, 0, 0).r(40, 0.9).g(100, "AcDbArc").r(50, 0).r(51, 90);
    door.push_back({"ARC", arc});
    for (const char* tag : {"DOOR_NO", "FIRE_RATING"}) {
        Run def = entityHead("0", "AcDbText");
        def.p(10, 0.1, 0.2).r(40, 0.1).g(1, "").g(100, "AcDbAttributeDefinition");
        def.g(3, std::string("Enter ") + tag).g(2, tag).i(70, 0);
        door.push_back({"ATTDEF", def});
    }
    b.block("DOOR", 2, door);
    std::vector<std::pair<const char*, Run>> window;
    for (int i = 0; i < 4; ++i) window.push_back({"LINE", lineBody("0", 0, i * 0.05, 1.2, 0)});
    b.block("WINDOW", 0, window);
}

std::string dxfLength(double v) {
    char buf[32];
    // Two decimals, so 37.5 prints as "37.50".
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

// The entity of index `i` (the same in both revisions unless moved).
void addEntity(Builder& b, int i, bool moved, int& dimBlocks) {
    // The same index draws the same values in both revisions; moving only shifts the base point by
    // 12.5 and -7.25 after the draw, so kind, layer and sizes stay equal.
    Random rnd(static_cast<std::uint64_t>(i) + 7);
    double x = rnd.uniform(0, 5000) + (moved ? 12.5 : 0);
    double y = rnd.uniform(0, 3000) + (moved ? -7.25 : 0);
    int kind = rnd.below(100);
    const char* layer = kLayers[rnd.below(kLayerCount)];
    // Sixteen handles per entity. Parts use the following ones: up to eight vertices or two
    // attributes from handle + 1, and SEQEND at handle + 15, so no part reaches entity i + 1.
    std::uint64_t handle = 0x1000 + static_cast<std::uint64_t>(i) * 16;  // room for parts
    ObjectRecord* model = b.model_;
    // The kind thresholds split 100 as 34 lines, 10 arcs, 12 circles, 15 lightweight polylines, 3
    // old-style polylines, 10 texts, 4 mtexts, 8 inserts, 2 dimensions and 2 hatches.
    if (kind < 34) {
        b.add("LINE", handle, model,
              lineBody(layer, x, y, rnd.uniform(-50, 50), rnd.uniform(-50, 50)), "ENTITIES");
    } else if (kind < 44) {
        Run e = entityHead(layer, "AcDbCircle");
        e.p(10, x, y).r(40, rnd.uniform(0.5, 20)).g(100, "AcDbArc");
        e.r(50, rnd.uniform(0, 180)).r(51, rnd.uniform(180, 360));
        b.add("ARC", handle, model, e, "ENTITIES");
    } else if (kind < 56) {
        Run e = entityHead(layer, "AcDbCircle");
        e.p(10, x, y).r(40, rnd.uniform(0.5, 20));
        b.add("CIRCLE", handle, model, e, "ENTITIES");
    } else if (kind < 71) {
        // Three to seven vertices; group 90 announces the same count the loop writes.
        int n = 3 + rnd.below(5);
        Run e = entityHead(layer, "AcDbPolyline");
        e.i(90, n).i(70, rnd.below(2)).r(43, 0.0);
        for (int k = 0; k < n; ++k)
            e.r(10, x + rnd.uniform(-40, 40)).r(20, y + rnd.uniform(-40, 40));
        b.add("LWPOLYLINE", handle, model, e, "ENTITIES");
    } else if (kind < 74) {
        // The old-style polyline is followed by its own VERTEX records and a SEQEND, each owned by
        // the polyline.
        Run e = entityHead(layer, "AcDb2dPolyline");
        e.i(66, 1).p(10, 0, 0).i(70, 0);
        ObjectRecord* pl = b.add("POLYLINE", handle, model, e, "ENTITIES");
        int n = 4 + rnd.below(5);
        for (int k = 0; k < n; ++k) {
            Run v;
            v.g(100, "AcDbEntity").g(8, layer).g(100, "AcDbVertex").g(100, "AcDb2dVertex");
            v.p(10, x + rnd.uniform(-30, 30), y + rnd.uniform(-30, 30)).i(70, 0);
            b.add("VERTEX", handle + 1 + k, pl, v, "ENTITIES");
        }
        Run s;
        s.g(100, "AcDbEntity").g(8, layer);
        b.add("SEQEND", handle + 15, pl, s, "ENTITIES");
    } else if (kind < 84) {
        // Texts always go on layer TEXT; the drawn layer is ignored.
        Run e = entityHead("TEXT", "AcDbText");
        // i % 997 makes room names repeat across the drawing.
        e.p(10, x, y).r(40, 2.5).g(1, "Room " + std::to_string(i % 997) + " - storage");
        e.r(50, rnd.below(4) * 90.0).g(100, "AcDbText");
        b.add("TEXT", handle, model, e, "ENTITIES");
    } else if (kind < 88) {
        Run e = entityHead("TEXT", "AcDbMText");
        e.p(10, x, y).r(40, 2.5).r(41, 60.0).i(71, 1).i(72, 5);
        e.g(1, "{\\fArial|b1;Note " + std::to_string(i) +
                   "}\\PCheck the opening against the "
                   "structural drawings before ordering.");
        e.g(7, "Standard").r(42, 55.3).r(43, 7.5);
        b.add("MTEXT", handle, model, e, "ENTITIES");
    } else if (kind < 96) {
        bool door = rnd.below(2) == 0;
        Run e = entityHead(layer, "AcDbBlockReference");
        if (door) e.i(66, 1);
        e.g(2, door ? "DOOR" : "WINDOW").p(10, x, y).r(41, 1.0).r(42, 1.0).r(43, 1.0);
        e.r(50, rnd.below(4) * 90.0);
        ObjectRecord* ins = b.add("INSERT", handle, model, e, "ENTITIES");
        if (door) {
            int k = 1;
            for (const char* tag : {"DOOR_NO", "FIRE_RATING"}) {
                Run a = entityHead(layer, "AcDbText");
                a.p(10, x + 0.1, y + 0.2)
                    .r(40, 0.1)
                    .g(1, tag[0] == 'D' ? "D" + std::to_string(i) : "EI30");
                a.g(100, "AcDbAttribute").g(2, tag).i(70, 0);
                b.add("ATTRIB", handle + k++, ins, a, "ENTITIES");
            }
            Run s;
            s.g(100, "AcDbEntity").g(8, layer);
            b.add("SEQEND", handle + 15, ins, s, "ENTITIES");
        }
    } else if (kind < 98) {
        double len = rnd.uniform(1, 80);
        // One anonymous block per dimension, numbered across the whole drawing. Because the
        // revision skips erased entities, the same entity's dimension can get a different *D name
        // in each file.
        std::string name = "*D" + std::to_string(++dimBlocks);
        std::vector<std::pair<const char*, Run>> parts;
        parts.push_back({"LINE", lineBody("0", x, y, 0, 5)});
        parts.push_back({"LINE", lineBody("0", x + len, y, 0, 5)});
        parts.push_back({"LINE", lineBody("0", x, y + 4, len, 0)});
        Run t = entityHead("0", "AcDbMText");
        t.p(10, x + len / 2, y + 5).r(40, 2.5).i(71, 5).g(1, dxfLength(len));
        parts.push_back({"MTEXT", t});
        b.block(name, 1, parts);
        Run e = entityHead("DIMENSIONS", "AcDbDimension");
        e.g(2, name).p(10, x + len, y + 4).p(11, x + len / 2, y + 5).i(70, 32).i(71, 5);
        e.r(42, len).g(3, "Standard").g(100, "AcDbAlignedDimension");
        e.p(13, x, y).p(14, x + len, y).r(50, 0.0).g(100, "AcDbRotatedDimension");
        b.add("DIMENSION", handle, model, e, "ENTITIES");
    } else {
        // One four-vertex boundary path; pattern groups are written only for ANSI31, not for
        // SOLID.
        Run e = entityHead("HATCH", "AcDbHatch");
        bool solid = rnd.below(2) == 0;
        e.p(10, 0, 0).r(210, 0).r(220, 0).r(230, 1).g(2, solid ? "SOLID" : "ANSI31");
        e.i(70, solid ? 1 : 0).i(71, 0).i(91, 1).i(92, 7).i(72, 0).i(73, 1).i(93, 4);
        double w = rnd.uniform(5, 40), h = rnd.uniform(5, 40);
        double px[] = {x, x + w, x + w, x}, py[] = {y, y, y + h, y + h};
        for (int k = 0; k < 4; ++k) e.r(10, px[k]).r(20, py[k]);
        e.i(97, 0).i(75, 1).i(76, 1);
        if (!solid)
            e.r(52, 0)
                .r(41, 1)
                .i(77, 0)
                .i(78, 1)
                .r(53, 45)
                .r(43, 0)
                .r(44, 0)
                .r(45, -2.2)
                .r(46, 2.2)
                .i(79, 0);
        e.i(98, 0);
        b.add("HATCH", handle, model, e, "ENTITIES");
    }
}

void generate(const std::string& path, int count, bool revision) {
    AcDbDatabase db;
    // Entity i takes the handles from 0x1000 + 16 i; what the store hands out (block
    // records, dimension blocks) comes after them.
    db.store().raiseHandseed(0x1000 + static_cast<std::uint64_t>(count + count / 100 + 1) * 16);
    Builder b(db);
    // Layers and blocks come first, because entities refer to them by name.
    b.layers(revision ? 3 : 0);
    defineBlocks(b);
    int dimBlocks = 0;
    for (int i = 0; i < count; ++i) {
        // Every hundredth entity is erased and every fiftieth is moved; 37 mod 50 is not 11, so no
        // erased entity is also moved. For 200000 entities that means 2000 erased and 4000 moved.
        if (revision && i % 100 == 37) continue;  // erased in the revision
        addEntity(b, i, revision && i % 50 == 11, dimBlocks);
    }
    if (revision) {
        // Adds count / 100 new entities (none when count is below 100), with indices and handles
        // past the original ones.
        for (int i = count; i < count + count / 100; ++i) addEntity(b, i, false, dimBlocks);
    }
    // When no Windows form is returned, the path is used widened as given.
    std::wstring out = mdlx::win::toWindows(path);
    if (db.saveAs(out.empty() ? mdlx::wide(path).c_str() : out.c_str()) != Acad::eOk) {
        std::fprintf(stderr, "cannot save %s: %s\n", path.c_str(),
                     db.lastFileError().reason.c_str());
        std::exit(1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: mdlx_bench_generate OUTDIR [ENTITIES=200000]\n");
        return 2;
    }
    std::string dir = argv[1];
    // atoi gives 0 for a non-number, which writes two drawings without generated entities.
    int count = argc > 2 ? std::atoi(argv[2]) : 200000;
    generate(dir + "/plan_a.dxf", count, false);
    generate(dir + "/plan_b.dxf", count, true);
    std::printf("wrote %s/plan_a.dxf and %s/plan_b.dxf (%d entities)\n", dir.c_str(), dir.c_str(),
                count);
    return 0;
}

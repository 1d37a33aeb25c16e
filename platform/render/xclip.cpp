// Reading a block reference's spatial filter: extension dictionary, ACAD_FILTER, SPATIAL.
// The filter keeps its boundary (10) in clip space, with the map from clip space to the
// reference's space (the clip transform, the last twelve 40 groups) and the inverse of the
// reference's placement when the clip was made (the twelve before): through both, the
// boundary reaches the block's coordinates and follows the reference wherever it moves.
// An inverted clip keeps in the filter a boundary with a slit cut into the hidden part,
// which not every inverted boundary can be drawn as; its true boundary is in an XRECORD of
// the filter's own extension dictionary (ACAD_XREC_ROUNDTRIP), after the marker
// ACAD_INVERTEDCLIP_ROUNDTRIP.
#include "render/xclip.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "arx/db/database.h"
#include "arx/db/handle.h"
#include "arx/db/object_store.h"
#include "arx/objects/store_index.h"
#include "render/scene.h"

namespace mdlx::render {
namespace {

// The record that the handle in `value` names, if it is there and not erased.
db::ObjectRecord* recordOf(Scene& scene, const std::string& value) {
    std::uint64_t h = 0;
    if (!AcDbHandle::parse(value, h)) return nullptr;
    db::ObjectRecord* r = scene.db.store().find(h);
    return r == nullptr || r->erased() ? nullptr : r;
}

// The object of entry `name` in the dictionary `dict`.
db::ObjectRecord* entryOf(Scene& scene, const db::ObjectRecord& dict, std::string_view name) {
    if (dict.type() != "DICTIONARY") return nullptr;
    arx::GroupList g(scene.db.store().groups(dict));
    bool match = false;
    for (const auto& it : g.items()) {
        if (it.code == 3) match = arx::upperName(it.value) == name;
        if (match && (it.code == 350 || it.code == 360)) return recordOf(scene, it.value);
    }
    return nullptr;
}

// A 3x4 matrix from twelve values, row by row.
Xform matrixOf(const double* v) {
    Xform x;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) x.m[r][c] = v[r * 4 + c];
    return x;
}

// The extension dictionary of an object with groups `g`.
db::ObjectRecord* extensionDictionary(Scene& scene, const arx::GroupList& g) {
    bool inXdict = false;
    for (std::size_t i = 0, end = g.xdataStart(); i < end; ++i) {
        const auto& it = g.items()[i];
        if (it.code == 102) inXdict = it.value == "{ACAD_XDICTIONARY";
        if (inXdict && it.code == 360) return recordOf(scene, it.value);
    }
    return nullptr;
}

// Two points are the corners of a rectangle.
void widenRectangle(std::vector<AcGePoint3d>& pts) {
    if (pts.size() != 2) return;
    const AcGePoint3d a = pts[0], b = pts[1];
    pts = {a, AcGePoint3d(b.x, a.y, 0), b, AcGePoint3d(a.x, b.y, 0)};
}

// The hidden part of an inverted clip of filter `filter`: empty when it is not inverted.
std::vector<AcGePoint3d> invertedBoundary(Scene& scene, const arx::GroupList& filter) {
    db::ObjectRecord* xdict = extensionDictionary(scene, filter);
    db::ObjectRecord* rec = xdict ? entryOf(scene, *xdict, "ACAD_XREC_ROUNDTRIP") : nullptr;
    if (rec == nullptr || rec->type() != "XRECORD") return {};
    arx::GroupList g(scene.db.store().groups(*rec));
    std::vector<AcGePoint3d> pts;
    bool in = false;
    for (std::size_t i = 0, end = g.xdataStart(); i < end; ++i) {
        const auto& it = g.items()[i];
        if (it.code == 102) in = it.value == "ACAD_INVERTEDCLIP_ROUNDTRIP";
        if (!in) continue;
        if (it.code == 10)
            pts.emplace_back(std::strtod(it.value.c_str(), nullptr), 0, 0);
        else if (it.code == 20 && !pts.empty())
            pts.back().y = std::strtod(it.value.c_str(), nullptr);
    }
    widenRectangle(pts);
    return pts.size() < 3 ? std::vector<AcGePoint3d>() : pts;
}

}  // namespace

std::vector<std::vector<AcGePoint3d>> insertClip(Scene& scene, const arx::GroupList& insert) {
    db::ObjectRecord* xdict = extensionDictionary(scene, insert);
    if (xdict == nullptr) return {};
    db::ObjectRecord* filters = entryOf(scene, *xdict, "ACAD_FILTER");
    db::ObjectRecord* spatial = filters ? entryOf(scene, *filters, "SPATIAL") : nullptr;
    if (spatial == nullptr || spatial->type() != "SPATIAL_FILTER") return {};
    arx::GroupList f(scene.db.store().groups(*spatial));
    if (f.integer(71, "AcDbSpatialFilter", 0) == 0) return {};  // clipping switched off

    // The boundary, and every 40 after the clip flags: a front clip distance first when
    // there is one, then the two matrices.
    std::vector<AcGePoint3d> pts;
    std::vector<double> reals;
    bool flagsSeen = false;
    for (std::size_t i = 0, end = f.xdataStart(); i < end; ++i) {
        const auto& it = f.items()[i];
        const double v = std::strtod(it.value.c_str(), nullptr);
        if (it.code == 10)
            pts.emplace_back(v, 0, 0);
        else if (it.code == 20 && !pts.empty())
            pts.back().y = v;
        else if (it.code == 73)
            flagsSeen = true;
        else if (it.code == 40 && flagsSeen)
            reals.push_back(v);
    }
    const long long count = f.integer(70, "AcDbSpatialFilter", 0);
    if (count != static_cast<long long>(pts.size()) || pts.size() < 2 || reals.size() < 24)
        return {};
    widenRectangle(pts);
    std::vector<std::vector<AcGePoint3d>> rings;
    if (std::vector<AcGePoint3d> hole = invertedBoundary(scene, f); !hole.empty()) {
        // The filter's boundary bounds the block: a ring three times its size holds it all.
        double lo[2] = {pts[0].x, pts[0].y}, hi[2] = {lo[0], lo[1]};
        for (const auto& p : pts) {
            lo[0] = std::min(lo[0], p.x), hi[0] = std::max(hi[0], p.x);
            lo[1] = std::min(lo[1], p.y), hi[1] = std::max(hi[1], p.y);
        }
        const double wx = hi[0] - lo[0], wy = hi[1] - lo[1];
        rings.push_back(
            {AcGePoint3d(lo[0] - wx, lo[1] - wy, 0), AcGePoint3d(hi[0] + wx, lo[1] - wy, 0),
             AcGePoint3d(hi[0] + wx, hi[1] + wy, 0), AcGePoint3d(lo[0] - wx, hi[1] + wy, 0)});
        rings.push_back(std::move(hole));
    } else {
        rings.push_back(std::move(pts));
    }
    const double* m = reals.data() + reals.size() - 24;
    const AcGePoint3d n = f.point(210, "AcDbSpatialFilter", AcGePoint3d(0, 0, 1));
    const AcGePoint3d o = f.point(11, "AcDbSpatialFilter");
    const Xform toBlock = matrixOf(m)
                              .then(matrixOf(m + 12))
                              .then(Xform::ocs(AcGeVector3d(n.x, n.y, n.z)))
                              .then(Xform::translation(o.x, o.y, o.z));
    for (auto& ring : rings)
        for (auto& p : ring) {
            p = toBlock.apply(p);
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return {};
        }
    return rings;
}

}  // namespace mdlx::render

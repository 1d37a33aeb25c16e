// Reading a block reference's spatial filter: extension dictionary, ACAD_FILTER, SPATIAL.
// The filter keeps its boundary (10) in clip space, with the map from clip space to the
// reference's space (the clip transform, the last twelve 40 groups) and the inverse of the
// reference's placement when the clip was made (the twelve before): through both, the
// boundary reaches the block's coordinates and follows the reference wherever it moves.
#include "render/xclip.h"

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

}  // namespace

std::vector<AcGePoint3d> insertClip(Scene& scene, const arx::GroupList& insert) {
    db::ObjectRecord* xdict = nullptr;
    bool inXdict = false;
    for (std::size_t i = 0, end = insert.xdataStart(); i < end && xdict == nullptr; ++i) {
        const auto& it = insert.items()[i];
        if (it.code == 102) inXdict = it.value == "{ACAD_XDICTIONARY";
        if (inXdict && it.code == 360) xdict = recordOf(scene, it.value);
    }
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
    if (pts.size() == 2) {
        const AcGePoint3d a = pts[0], b = pts[1];
        pts = {a, AcGePoint3d(b.x, a.y, 0), b, AcGePoint3d(a.x, b.y, 0)};
    }
    const double* m = reals.data() + reals.size() - 24;
    const AcGePoint3d n = f.point(210, "AcDbSpatialFilter", AcGePoint3d(0, 0, 1));
    const AcGePoint3d o = f.point(11, "AcDbSpatialFilter");
    const Xform toBlock = matrixOf(m)
                              .then(matrixOf(m + 12))
                              .then(Xform::ocs(AcGeVector3d(n.x, n.y, n.z)))
                              .then(Xform::translation(o.x, o.y, o.z));
    for (auto& p : pts) {
        p = toBlock.apply(p);
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return {};
    }
    return pts;
}

}  // namespace mdlx::render

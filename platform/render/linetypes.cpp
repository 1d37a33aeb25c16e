// Linetype and lineweight resolution, and dash patterns from the linetype table.
#include "render/linetypes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "arx/db/database.h"
#include "arx/db/object_store.h"
#include "arx/objects/group_list.h"
#include "arx/objects/store_index.h"
#include "render/scene.h"

namespace mdlx::render {

std::string resolvedLinetype(Scene& scene, const arx::GroupList& g, const Inherited& in) {
    const int own = g.find(6);
    std::string name = own < 0 ? std::string("BYLAYER") : arx::upperName(g.items()[own].value);
    if (name == "BYLAYER") return scene.layers.get(effectiveLayer(g, in)).linetypeName;
    if (name == "BYBLOCK") return in.linetype;
    return name;
}

int resolvedLineweight(Scene& scene, const arx::GroupList& g, const Inherited& in) {
    int lw = static_cast<int>(g.integer(370, {}, -1));
    if (lw == -1) lw = scene.layers.get(effectiveLayer(g, in)).lineweight;
    if (lw == -2) lw = in.lineweight;
    return lw < 0 || lw > 211 ? -3 : lw;
}

std::vector<double> dashPattern(Scene& scene, const std::string& name) {
    if (name.empty() || name == "CONTINUOUS") return {};
    auto it = scene.dashes.find(name);
    if (it != scene.dashes.end()) return it->second;
    std::vector<double> out;
    db::ObjectRecord* table = scene.index.table("LTYPE");
    db::ObjectRecord* rec = table ? scene.index.tableRecord(*table, name) : nullptr;
    if (rec != nullptr) {
        arx::GroupList lt(scene.db.store().groups(*rec));
        // Dashes (> 0), gaps (< 0) and dots (0) in order; runs of one kind merge.
        std::vector<double> runs;  // signed: dash lengths >= 0, gaps < 0
        for (std::size_t i = 0, end = lt.xdataStart(); i < end; ++i) {
            if (lt.items()[i].code != 49) continue;
            double v = std::atof(lt.items()[i].value.c_str());
            if (!std::isfinite(v)) continue;
            bool gap = v < 0;
            if (!runs.empty() && (runs.back() < 0) == gap)
                runs.back() += v;
            else
                runs.push_back(v);
        }
        // Start with a dash: a leading gap goes to the end (merged with a trailing gap).
        if (!runs.empty() && runs.front() < 0) {
            double g0 = runs.front();
            runs.erase(runs.begin());
            if (!runs.empty() && runs.back() < 0)
                runs.back() += g0;
            else
                runs.push_back(g0);
        }
        bool anyGap = false;
        for (double v : runs) {
            out.push_back(std::fabs(v));
            anyGap = anyGap || v < 0;
        }
        // An odd count would repeat out of step: a trailing dash runs into the first.
        if (out.size() % 2 == 1) out.push_back(0);
        if (!anyGap) out.clear();
    }
    scene.dashes.emplace(name, out);
    return out;
}

double lineweightWidth(int lineweight) {
    if (lineweight <= 0) return 1.0;
    return std::max(1.0, lineweight / 100.0 / 25.4 * 96.0);
}

Stroke strokeFor(Scene& scene, const arx::GroupList& g, const Inherited& in, const Xform& toWorld) {
    Stroke stroke;
    stroke.width = lineweightWidth(resolvedLineweight(scene, g, in));
    stroke.dashes = dashPattern(scene, resolvedLinetype(scene, g, in));
    if (stroke.dashes.empty()) return stroke;
    // The global scale, the entity's own, and the scale the block references add.
    double scale = scene.db.ltscale() * g.real(48, {}, 1.0);
    AcGeVector3d unit = toWorld.applyVector(AcGeVector3d(1, 0, 0));
    scale *= std::hypot(unit.x, unit.y) > 0 ? std::hypot(unit.x, unit.y) : 1.0;
    if (!(scale > 0) || !std::isfinite(scale)) scale = 1.0;
    for (double& d : stroke.dashes) d *= scale;
    return stroke;
}

void inheritStroke(Scene& scene, const arx::GroupList& g, const Inherited& in, Inherited& inner) {
    inner.linetype = resolvedLinetype(scene, g, in);
    inner.lineweight = resolvedLineweight(scene, g, in);
}

}  // namespace mdlx::render

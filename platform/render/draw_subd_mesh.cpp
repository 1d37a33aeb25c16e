// Subdivision meshes (MESH) as the wires of their level-0 cage: the vertices and faces the
// drawing stores, each face edge drawn once. The smoothed surface the host would show at a
// higher level is not computed; at level 0 the cage is what it shows.
#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "arx/objects/group_list.h"
#include "render/scene.h"

namespace mdlx::render {

bool drawSubDMesh(Scene& s, const arx::GroupList& g, const std::vector<arx::GroupList>&,
                  const Xform& toWorld, const Rgb& colour) {
    const auto& items = g.items();
    std::size_t end = g.xdataStart(), i = 0;
    // The mesh data follow their subclass marker (proxy graphics may come before).
    while (i < end && !(items[i].code == 100 && items[i].value == "AcDbSubDMesh")) ++i;
    if (i == end) return false;
    auto integer = [&](std::size_t k) { return std::atoll(items[k].value.c_str()); };
    auto real = [&](std::size_t k) { return std::atof(items[k].value.c_str()); };
    std::vector<AcGePoint3d> verts;
    std::vector<long long> faces;
    long long vertexCount = -1, faceSize = -1;
    for (; i < end; ++i) {
        int c = items[i].code;
        if (c == 92 && vertexCount < 0) {
            vertexCount = integer(i);
        } else if (c == 10 && vertexCount >= 0 &&
                   verts.size() < static_cast<std::size_t>(vertexCount)) {
            AcGePoint3d p(real(i), 0, 0);
            if (i + 1 < end && items[i + 1].code == 20) p.y = real(++i);
            if (i + 1 < end && items[i + 1].code == 30) p.z = real(++i);
            verts.push_back(toWorld.apply(p));
        } else if (c == 93 && faceSize < 0) {
            faceSize = integer(i);
        } else if (c == 90 && faceSize >= 0 && faces.size() < static_cast<std::size_t>(faceSize)) {
            faces.push_back(integer(i));
        } else if (c == 94) {
            break;  // edges and creases add nothing to the wires
        }
    }
    // The face list: for each face its number of corners, then their vertex indexes.
    std::set<std::pair<long long, long long>> edges;
    bool any = false;
    for (std::size_t f = 0; f < faces.size();) {
        long long n = faces[f];
        if (n < 2 || f + 1 + static_cast<std::size_t>(n) > faces.size()) break;
        for (long long k = 0; k < n; ++k) {
            long long a = faces[f + 1 + k], b = faces[f + 1 + (k + 1) % n];
            if (a < 0 || b < 0 || a >= static_cast<long long>(verts.size()) ||
                b >= static_cast<long long>(verts.size()))
                continue;
            if (!edges.insert({std::min(a, b), std::max(a, b)}).second) continue;
            any = s.painter.polyline({verts[a], verts[b]}, false, colour) || any;
        }
        f += 1 + static_cast<std::size_t>(n);
    }
    return any;
}

}  // namespace mdlx::render

// Multilines: each element drawn through the vertices at its offset along the miter there.
// The offsets are in the entity's own data (the first parameter of each element at each
// vertex), so the multiline style need not be read.
#include <cstdlib>

#include "arx/objects/group_list.h"
#include "render/scene.h"

namespace mdlx::render {

bool drawMLine(Scene& s, const arx::GroupList& g, const std::vector<arx::GroupList>&,
               const Xform& toWorld, const Rgb& colour) {
    const auto& items = g.items();
    std::size_t end = g.xdataStart();
    long long elements = g.integer(73, {}, 0);
    if (elements <= 0 || elements > 1000) return false;
    std::vector<std::vector<AcGePoint3d>> lines(static_cast<std::size_t>(elements));
    AcGePoint3d vertex, miter;
    long long element = -1;  // the element whose parameters come next
    bool firstParam = false;
    for (std::size_t i = 0; i < end; ++i) {
        int c = items[i].code;
        double v = std::atof(items[i].value.c_str());
        if (c == 11 || c == 13) {
            AcGePoint3d& p = c == 11 ? vertex : miter;
            p = AcGePoint3d(v, 0, 0);
            if (i + 1 < end && items[i + 1].code == c + 10)
                p.y = std::atof(items[++i].value.c_str());
            if (i + 1 < end && items[i + 1].code == c + 20)
                p.z = std::atof(items[++i].value.c_str());
            if (c == 11) element = -1;
        } else if (c == 74) {
            ++element;
            firstParam = true;
        } else if (c == 41 && firstParam && element >= 0 && element < elements) {
            firstParam = false;
            lines[static_cast<std::size_t>(element)].push_back(toWorld.apply(AcGePoint3d(
                vertex.x + miter.x * v, vertex.y + miter.y * v, vertex.z + miter.z * v)));
        }
    }
    bool closed = (g.integer(71, {}, 0) & 2) != 0;
    bool any = false;
    for (const auto& line : lines)
        if (line.size() >= 2) any = s.painter.polyline(line, closed, colour) || any;
    return any;
}

}  // namespace mdlx::render

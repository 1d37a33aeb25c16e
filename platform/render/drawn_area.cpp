// The area that holds most of a drawing's entities, from the boxes of the entities.
#include "render/drawn_area.h"

#include <algorithm>
#include <cmath>

namespace mdlx::render {
namespace {

// The value at share `q` (0 to 1) of the sorted `v`.
double quantile(std::vector<double>& v, double q) {
    const std::size_t i = static_cast<std::size_t>(q * static_cast<double>(v.size() - 1));
    std::nth_element(v.begin(), v.begin() + static_cast<long>(i), v.end());
    return v[i];
}

}  // namespace

bool drawnArea(const std::vector<EntityBox>& boxes, AcGePoint3d& min, AcGePoint3d& max,
               double gain) {
    return drawnArea(std::vector<const std::vector<EntityBox>*>{&boxes}, min, max, gain);
}

bool drawnArea(const std::vector<const std::vector<EntityBox>*>& lists, AcGePoint3d& min,
               AcGePoint3d& max, double gain) {
    // The boxes are read where they lie (a large drawing has hundreds of thousands): what
    // follows depends on which boxes there are, not on their order.
    const auto finite = [](const EntityBox& b) {
        return std::isfinite(b.first.x) && std::isfinite(b.first.y) && std::isfinite(b.second.x) &&
               std::isfinite(b.second.y);
    };
    std::size_t n = 0;
    for (const std::vector<EntityBox>* list : lists)
        for (const EntityBox& b : *list) n += finite(b) ? 1 : 0;
    if (n < 3) return false;
    // The middle of the entities and their spread, from the centres of their boxes: the
    // median, and the larger of the spans that hold the middle half along x and along y.
    // Neither moves far for a few entities however far off they lie.
    std::vector<double> xs, ys;
    xs.reserve(n);
    ys.reserve(n);
    for (const std::vector<EntityBox>* list : lists)
        for (const EntityBox& b : *list)
            if (finite(b)) {
                xs.push_back((b.first.x + b.second.x) / 2);
                ys.push_back((b.first.y + b.second.y) / 2);
            }
    const double mx = quantile(xs, 0.5), my = quantile(ys, 0.5);
    const double spread =
        std::max(quantile(xs, 0.75) - quantile(xs, 0.25), quantile(ys, 0.75) - quantile(ys, 0.25));
    // The drawn area: the entities that lie wholly within kReach spreads of the middle.
    // Every entity of a drawing in one piece, or in several near one another, lies there.
    constexpr double kReach = 4;
    double lo[2] = {0, 0}, hi[2] = {0, 0}, whole[2][2] = {{0, 0}, {0, 0}};
    std::size_t seen = 0, inside = 0;
    for (const std::vector<EntityBox>* list : lists)
        for (const EntityBox& b : *list) {
            if (!finite(b)) continue;
            const double box[2][2] = {{b.first.x, b.second.x}, {b.first.y, b.second.y}};
            for (int a = 0; a < 2; ++a) {
                whole[a][0] = seen == 0 ? box[a][0] : std::min(whole[a][0], box[a][0]);
                whole[a][1] = seen == 0 ? box[a][1] : std::max(whole[a][1], box[a][1]);
            }
            ++seen;
            if (box[0][0] < mx - kReach * spread || box[0][1] > mx + kReach * spread ||
                box[1][0] < my - kReach * spread || box[1][1] > my + kReach * spread)
                continue;
            for (int a = 0; a < 2; ++a) {
                lo[a] = inside == 0 ? box[a][0] : std::min(lo[a], box[a][0]);
                hi[a] = inside == 0 ? box[a][1] : std::max(hi[a], box[a][1]);
            }
            ++inside;
        }
    // Most of the entities must lie in it, or it is one part among several.
    if (inside * 4 < n * 3) return false;
    const double side = std::max(hi[0] - lo[0], hi[1] - lo[1]);
    const double wholeSide = std::max(whole[0][1] - whole[0][0], whole[1][1] - whole[1][0]);
    if (!(wholeSide > gain * side)) return false;
    // A little room around it; a single point gets the room of a unit.
    const double pad = side > 0 ? side / 20 : 0.5;
    min = AcGePoint3d(lo[0] - pad, lo[1] - pad, 0);
    max = AcGePoint3d(hi[0] + pad, hi[1] + pad, 0);
    return true;
}

}  // namespace mdlx::render

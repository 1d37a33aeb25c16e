// Looking a value up among an object's groups, shared by the owning group list and by readers
// that view a stored run in place, so both find and parse the same group the same way. `G` is
// any group with `code` and `value` (owned text or a view of it).
#pragma once

#include <cstddef>
#include <vector>

#include "arx/dxf/number_text.h"
#include "arx/ge/geometry.h"

namespace mdlx::arx {

// The first group of `code` in [begin, end) outside 102 brackets (a 102 group itself when
// `code` is 102), or -1; the search ends early, with -1, at the first group `stop` accepts.
template <class G, class Stop>
int findOwnGroupBefore(const std::vector<G>& groups, std::size_t begin, std::size_t end, int code,
                       Stop stop) {
    int depth = 0;
    for (std::size_t i = begin; i < end; ++i) {
        const G& g = groups[i];
        if (stop(g)) break;
        if (g.code == 102) {
            if (!g.value.empty() && g.value[0] == '{') ++depth;
            if (!g.value.empty() && g.value[0] == '}' && depth > 0) --depth;
            if (code != 102) continue;
        }
        if (depth == 0 && g.code == code) return static_cast<int>(i);
    }
    return -1;
}

// The first group of `code` in [begin, end) outside 102 brackets (a 102 group itself when
// `code` is 102), or -1.
template <class G>
int findOwnGroup(const std::vector<G>& groups, std::size_t begin, std::size_t end, int code) {
    return findOwnGroupBefore(groups, begin, end, code, [](const G&) { return false; });
}

// The point whose x is group `i` (of `code`), its y and z taken from the groups right after
// it when they carry code + 10 and code + 20; `dflt` when `i` is -1.
template <class G>
AcGePoint3d pointAt(const std::vector<G>& groups, int i, int code, AcGePoint3d dflt) {
    if (i < 0) return dflt;
    AcGePoint3d p;
    dxf::parseReal(groups[i].value, p.x);
    std::size_t j = i + 1;
    if (j < groups.size() && groups[j].code == code + 10) {
        dxf::parseReal(groups[j].value, p.y);
        ++j;
        if (j < groups.size() && groups[j].code == code + 20) dxf::parseReal(groups[j].value, p.z);
    }
    return p;
}

}  // namespace mdlx::arx

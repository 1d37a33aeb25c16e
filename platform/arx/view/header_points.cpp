// Reading and writing point-valued header variables through the object store.
#include "arx/view/header_points.h"

#include <cstdlib>
#include <vector>

#include "arx/db/database.h"
#include "arx/db/object_store.h"
#include "arx/dxf/number_text.h"

namespace mdlx::arx::view {

// Only a group 10 makes the point count as found. A variable carrying just 20 and 30 groups gives
// `dflt`, while one with only 10 and 20 keeps z at 0, so 10=3, 20=4 reads as (3, 4, 0).
AcGePoint3d headerPoint(const AcDbDatabase& db, std::string_view var, const AcGePoint3d& dflt) {
    std::vector<dxf::Group> groups;
    if (!db.store().headerVar(var, groups)) return dflt;
    AcGePoint3d p(0, 0, 0);
    bool any = false;
    for (const dxf::Group& g : groups) {
        // Text that strtod cannot read gives 0.
        double v = std::strtod(g.value.c_str(), nullptr);
        if (g.code == 10) p.x = v, any = true;
        if (g.code == 20) p.y = v;
        if (g.code == 30) p.z = v;
    }
    return any ? p : dflt;
}

// With `twoD` the list ends after group 20, and headerPoint then reads z as 0.
void setHeaderPoint(AcDbDatabase& db, std::string_view var, const AcGePoint3d& p, bool twoD) {
    std::vector<dxf::Group> groups{{10, dxf::formatReal(p.x)}, {20, dxf::formatReal(p.y)}};
    if (!twoD) groups.push_back({30, dxf::formatReal(p.z)});
    db.store().setHeaderVar(var, groups);
}

}  // namespace mdlx::arx::view

// The current view of a drawing: its active viewport record ("*Active" in the VPORT
// table, the first one when the model space is split into several).
#pragma once

#include "arx/ge/geometry.h"

class AcDbDatabase;

namespace mdlx::db {
struct ObjectRecord;
}

namespace mdlx::arx {
class GroupList;
}

namespace mdlx::arx::view {

struct ViewState {
    AcGePoint2d center{6.0, 4.5};  // display coordinates (DCS)
    double height = 9.0;
    double aspect = 4.0 / 3.0;  // width / height
    AcGeVector3d direction{0, 0, 1};
    AcGePoint3d target;
    double lensLength = 50.0;
    double twist = 0.0;  // radians
    double frontClip = 0.0;
    double backClip = 0.0;
    int viewMode = 0;  // 1 perspective, 2 front clip, 4 back clip, 16 front clip not at eye
};

// The active viewport record, or null when the drawing has none.
db::ObjectRecord* activeViewport(AcDbDatabase& db);
// The view of the active viewport (the defaults of a new drawing when it has none).
ViewState readActiveView(AcDbDatabase& db);
// Makes `view` the view of the active viewport; false when the drawing has none.
bool writeActiveView(AcDbDatabase& db, const ViewState& view);
// Writes the groups a viewport record and a viewport entity share in the section of `marker`:
// the view centre (12, 22), direction (16, 26, 36), target (17, 27, 37), lens length (42),
// clip distances (43, 44) and twist (51, in degrees). The height is each one's own.
void putViewGroups(GroupList& g, const ViewState& view, const char* marker);

}  // namespace mdlx::arx::view

// ZOOM Extents and ZOOM All: fitting the active view around what the model space holds.
#include <algorithm>
#include <cmath>

#include "arx/db/database.h"
#include "arx/documents/documents.h"
#include "arx/view/active_view.h"
#include "arx/view/extents.h"
#include "arx/view/header_points.h"
#include "arx/view/view_commands.h"
#include "arx/view/view_geometry.h"

namespace mdlx::arx::view {
namespace {

// Centres the view on the box and makes it just large enough to show it whole.
void fit(AcDbDatabase& db, ViewState& v, const AcGePoint3d& min, const AcGePoint3d& max) {
    // The box is measured in the view's display coordinates, so the fit follows the view direction
    // and twist.
    Frame dcs = dcsFrame(v);
    double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
    // The bits of k pick min or max on each axis, so the eight values of k give the eight corners.
    // A tilted or twisted view can make any one of them the outermost.
    for (int k = 0; k < 8; ++k) {
        AcGePoint3d p = fromWorld(
            dcs, AcGePoint3d(k & 1 ? max.x : min.x, k & 2 ? max.y : min.y, k & 4 ? max.z : min.z));
        lo[0] = std::min(lo[0], p.x);
        lo[1] = std::min(lo[1], p.y);
        hi[0] = std::max(hi[0], p.x);
        hi[1] = std::max(hi[1], p.y);
    }
    // The centre stays in display coordinates, the same frame in which v.center is kept.
    v.center = AcGePoint2d((lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2);
    double aspect = v.aspect > 0 ? v.aspect : 1.0;
    // The height is the greater of the box's height and its width divided by the aspect ratio. A
    // 40 by 10 box in a view of aspect 2 needs max(10, 20) = 20.
    double h = std::max(hi[1] - lo[1], (hi[0] - lo[0]) / aspect);
    // A box with no extent on screen, such as a single point, gets height 1 so the view keeps a
    // size.
    v.height = h > 0 ? h : 1.0;
    writeActiveView(db, v);
}

}  // namespace

bool zoomExtents(AcDbDatabase& db) {
    // Checked first, so a drawing without an active viewport returns false with its header
    // unchanged.
    if (activeViewport(db) == nullptr) return false;
    ViewState v = readActiveView(db);
    AcGePoint3d min, max;
    if (modelSpaceExtents(db, min, max)) {
        // Only extents that were found are written to the header. An empty model space leaves
        // EXTMIN and EXTMAX as they were and fits the limits instead, 0,0 to 12,9 when the header
        // lacks them.
        setHeaderPoint(db, "$EXTMIN", min);
        setHeaderPoint(db, "$EXTMAX", max);
    } else {
        min = headerPoint(db, "$LIMMIN", AcGePoint3d(0, 0, 0));
        max = headerPoint(db, "$LIMMAX", AcGePoint3d(12, 9, 0));
    }
    fit(db, v, min, max);
    return true;
}

namespace {

bool zoomAll(AcDbDatabase& db) {
    if (activeViewport(db) == nullptr) return false;
    ViewState v = readActiveView(db);
    AcGePoint3d min = headerPoint(db, "$LIMMIN", AcGePoint3d(0, 0, 0));
    AcGePoint3d max = headerPoint(db, "$LIMMAX", AcGePoint3d(12, 9, 0));
    AcGePoint3d emin, emax;
    // Unlike zoomExtents, this writes neither EXTMIN nor EXTMAX.
    if (modelSpaceExtents(db, emin, emax)) {
        // The union of limits and extents in x and y. z uses 0 instead of the limits' z, so the
        // box always reaches the plane z = 0.
        min = AcGePoint3d(std::min(min.x, emin.x), std::min(min.y, emin.y), std::min(0.0, emin.z));
        max = AcGePoint3d(std::max(max.x, emax.x), std::max(max.y, emax.y), std::max(0.0, emax.z));
    }
    fit(db, v, min, max);
    return true;
}

}  // namespace

bool zoomCommand(const std::wstring& option, std::wstring* error) {
    AcApDocument* doc = acDocManagerPtr()->curDocument();
    AcDbDatabase* db = doc ? doc->database() : nullptr;
    if (db == nullptr) {
        if (error) *error = L"ZOOM: no drawing is open.";
        return false;
    }
    bool ok = false;
    if (option == L"E" || option == L"EXTENTS") {
        ok = zoomExtents(*db);
    } else if (option == L"A" || option == L"ALL") {
        ok = zoomAll(*db);
    } else {
        if (error) *error = L"ZOOM: invalid option \"" + option + L"\".";
        return false;
    }
    // Reached only from the E and A branches, where false means the drawing has no active
    // viewport.
    if (!ok && error) *error = L"ZOOM: the drawing has no active viewport.";
    return ok;
}

}  // namespace mdlx::arx::view

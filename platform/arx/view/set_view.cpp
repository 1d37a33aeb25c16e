// acedSetCurrentView: a view record becomes the current view of a viewport.
#include <cmath>

#include "arx/db/database.h"
#include "arx/documents/documents.h"
#include "arx/entities/entity_kinds.h"
#include "arx/objects/db_object_internal.h"
#include "arx/tables/records.h"
#include "arx/view/active_view.h"
#include "arx/view/view.h"
#include "core/fault.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

mdlx::arx::view::ViewState fromRecord(const AcDbViewTableRecord& rec) {
    mdlx::arx::view::ViewState v;
    v.center = rec.centerPoint();
    v.height = rec.height();
    v.aspect = rec.width() / rec.height();
    v.direction = rec.viewDirection();
    if (v.direction.length() == 0) v.direction = AcGeVector3d::kZAxis;
    v.target = rec.target();
    v.lensLength = rec.lensLength();
    v.twist = rec.viewTwist();
    v.frontClip = rec.frontClipDistance();
    v.backClip = rec.backClipDistance();
    v.viewMode = (rec.perspectiveEnabled() ? 1 : 0) | (rec.frontClipEnabled() ? 2 : 0) |
                 (rec.backClipEnabled() ? 4 : 0) | (rec.frontClipAtEye() ? 0 : 16);
    return v;
}

// A paper-space viewport entity keeps its view in its own groups.
Acad::ErrorStatus setViewportView(AcDbViewport& vp, const mdlx::arx::view::ViewState& v) {
    if (Acad::ErrorStatus es = vp.assertWriteEnabled(); es != Acad::eOk) return es;
    auto& g = vp.groups();
    const char* m = "AcDbViewport";
    g.setReal(12, v.center.x, m);
    g.setReal(22, v.center.y, m);
    g.setReal(45, v.height, m);
    g.setReal(16, v.direction.x, m);
    g.setReal(26, v.direction.y, m);
    g.setReal(36, v.direction.z, m);
    g.setReal(17, v.target.x, m);
    g.setReal(27, v.target.y, m);
    g.setReal(37, v.target.z, m);
    g.setReal(42, v.lensLength, m);
    g.setReal(43, v.frontClip, m);
    g.setReal(44, v.backClip, m);
    g.setReal(51, v.twist * 180.0 / kPi, m);
    return vp.changed();
}

}  // namespace

Acad::ErrorStatus acedSetCurrentView(AcDbViewTableRecord* pVwRec, AcDbViewport* pVP) {
    if (mdlx::fault::shouldFail("acedSetCurrentView")) return Acad::eInvalidContext;
    if (pVwRec == nullptr) return Acad::eInvalidInput;
    if (!(pVwRec->height() > 0) || !(pVwRec->width() > 0) || !std::isfinite(pVwRec->height()) ||
        !std::isfinite(pVwRec->width()))
        return Acad::eInvalidInput;
    mdlx::arx::view::ViewState v = fromRecord(*pVwRec);
    if (pVP != nullptr) return setViewportView(*pVP, v);
    AcApDocument* doc = acDocManagerPtr()->curDocument();
    AcDbDatabase* db = doc ? doc->database() : nullptr;
    if (db == nullptr) return Acad::eNoDatabase;
    return mdlx::arx::view::writeActiveView(*db, v) ? Acad::eOk : Acad::eNotApplicable;
}

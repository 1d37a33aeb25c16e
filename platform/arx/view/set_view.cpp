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

mdlx::arx::view::ViewState fromRecord(const AcDbViewTableRecord& rec) {
    mdlx::arx::view::ViewState v;
    v.center = rec.centerPoint();
    v.height = rec.height();
    // acedSetCurrentView rejects a height that is not positive and finite before calling this, so
    // the quotient is finite; width 20 and height 10 give an aspect of 2.
    v.aspect = rec.width() / rec.height();
    v.direction = rec.viewDirection();
    // A zero-length direction becomes the world z axis, a view straight down on the plan.
    if (v.direction.length() == 0) v.direction = AcGeVector3d::kZAxis;
    v.target = rec.target();
    v.lensLength = rec.lensLength();
    v.twist = rec.viewTwist();
    v.frontClip = rec.frontClipDistance();
    v.backClip = rec.backClipDistance();
    // Rebuilds the record's group 71 bits: 1 for perspective, 2 for front clip and 4 for back
    // clip. Bit 16 is set when the front clip is not at the eye, which undoes frontClipAtEye's
    // inversion so the stored bit comes back as it was.
    v.viewMode = (rec.perspectiveEnabled() ? 1 : 0) | (rec.frontClipEnabled() ? 2 : 0) |
                 (rec.backClipEnabled() ? 4 : 0) | (rec.frontClipAtEye() ? 0 : 16);
    return v;
}

// A paper-space viewport entity keeps its view in its own groups.
Acad::ErrorStatus setViewportView(AcDbViewport& vp, const mdlx::arx::view::ViewState& v) {
    // The write check comes first, so a viewport that is not open for write keeps its groups and
    // returns that status.
    if (Acad::ErrorStatus es = vp.assertWriteEnabled(); es != Acad::eOk) return es;
    auto& g = vp.groups();
    const char* m = "AcDbViewport";
    mdlx::arx::view::putViewGroups(g, v, m);
    // Group 45 carries the height separately from the groups putViewGroups writes.
    g.setReal(45, v.height, m);
    return vp.changed();
}

}  // namespace

Acad::ErrorStatus acedSetCurrentView(AcDbViewTableRecord* pVwRec, AcDbViewport* pVP) {
    if (mdlx::fault::shouldFail("acedSetCurrentView")) return Acad::eInvalidContext;
    if (pVwRec == nullptr) return Acad::eInvalidInput;
    // Each test is written with ! so that a NaN height or width, which fails every comparison, is
    // rejected as well. isfinite also rejects infinity.
    if (!(pVwRec->height() > 0) || !(pVwRec->width() > 0) || !std::isfinite(pVwRec->height()) ||
        !std::isfinite(pVwRec->width()))
        return Acad::eInvalidInput;
    mdlx::arx::view::ViewState v = fromRecord(*pVwRec);
    // A given viewport takes the view itself, and the document's active view stays as it is.
    if (pVP != nullptr) return setViewportView(*pVP, v);
    AcApDocument* doc = acDocManagerPtr()->curDocument();
    AcDbDatabase* db = doc ? doc->database() : nullptr;
    if (db == nullptr) return Acad::eNoDatabase;
    // A false from writeActiveView gives eNotApplicable rather than eOk.
    return mdlx::arx::view::writeActiveView(*db, v) ? Acad::eOk : Acad::eNotApplicable;
}

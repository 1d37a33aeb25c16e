// The system variables that follow the current document: its view (VIEWCTR, VIEWSIZE,
// VIEWDIR, TARGET, LENSLENGTH, VIEWTWIST, VIEWMODE, FRONTZ, BACKZ) and DBMOD.
//
// VIEWCTR, VIEWDIR and TARGET are given in the current UCS: the centre and the target as
// points, the direction (from the target to the eye) as a displacement.
#include <string>

#include "arx/db/database.h"
#include "arx/documents/documents.h"
#include "arx/editor/sysvars_internal.h"
#include "arx/view/active_view.h"
#include "arx/view/view_geometry.h"

namespace mdlx::arx::view {
namespace {

void setPointVar(const wchar_t* name, const AcGePoint3d& p) {
    double v[3] = {p.x, p.y, p.z};
    sysvars::setPoint(name, v);
}

void provide(const std::wstring& name) {
    AcApDocument* doc = acDocManagerPtr()->curDocument();
    if (doc == nullptr) return;
    if (name == L"DBMOD") {
        sysvars::setInt(L"DBMOD", doc->dbmod());
        return;
    }
    static const wchar_t* const viewVars[] = {L"VIEWCTR",  L"VIEWSIZE",   L"VIEWDIR",
                                              L"TARGET",   L"LENSLENGTH", L"VIEWTWIST",
                                              L"VIEWMODE", L"FRONTZ",     L"BACKZ"};
    bool isView = false;
    for (const wchar_t* v : viewVars) isView = isView || name == v;
    AcDbDatabase* db = doc->database();
    if (!isView || db == nullptr) return;
    ViewState v = readActiveView(*db);
    Frame ucs = ucsFrame(*db);
    Frame dcs = dcsFrame(v);
    AcGePoint3d center = toWorld(dcs, AcGePoint3d(v.center.x, v.center.y, 0));
    setPointVar(L"VIEWCTR", fromWorld(ucs, center));
    sysvars::setReal(L"VIEWSIZE", v.height);
    setPointVar(L"VIEWDIR",
                fromWorld(ucs, AcGePoint3d(v.direction.x, v.direction.y, v.direction.z), true));
    setPointVar(L"TARGET", fromWorld(ucs, v.target));
    sysvars::setReal(L"LENSLENGTH", v.lensLength);
    sysvars::setReal(L"VIEWTWIST", v.twist);
    sysvars::setInt(L"VIEWMODE", v.viewMode);
    sysvars::setReal(L"FRONTZ", v.frontClip);
    sysvars::setReal(L"BACKZ", v.backClip);
}

const bool registered = (sysvars::addDocumentProvider(&provide), true);

}  // namespace
}  // namespace mdlx::arx::view

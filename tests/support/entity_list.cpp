// Test helper: entity data lists as text.
#include "support/entity_list.h"

#include <sstream>

#include "arx/db/object_record.h"
#include "arx/lisp/resbuf.h"
#include "arx/lisp/resbuf_internal.h"
#include "arx/objects/entget.h"
#include "core/text.h"

namespace mdlx::test {

// Each group prints as "(code value)" with no separators, e.g. the layer group as "(8 0)"; kinds
// outside the switch print only their code.
std::string listText(const resbuf* rb) {
    std::ostringstream out;
    for (; rb != nullptr; rb = rb->rbnext) {
        const int c = rb->restype;
        out << '(' << c << ' ';
        switch (mdlx::arx::groupValueOf(c)) {
            case mdlx::arx::GroupValue::Name: {
                AcDbObjectId id;
                acdbGetObjectId(id, rb->resval.rlname);
                // The entity's own name (-1) prints as "self", so the same entity in two databases
                // gives the same text; other names print the referenced object's handle as a
                // decimal number, or "null".
                out << (c == -1       ? "self"
                        : id.isNull() ? "null"
                                      : std::to_string(id.record()->handle));
                break;
            }
            case mdlx::arx::GroupValue::Text:
                // A null string prints as nothing.
                out << utf8(rb->resval.rstring != nullptr ? rb->resval.rstring : L"");
                break;
            case mdlx::arx::GroupValue::Point:
                out << rb->resval.rpoint[0] << ' ' << rb->resval.rpoint[1] << ' '
                    << rb->resval.rpoint[2];
                break;
            case mdlx::arx::GroupValue::Real:
                out << rb->resval.rreal;
                break;
            case mdlx::arx::GroupValue::Short:
                out << rb->resval.rint;
                break;
            case mdlx::arx::GroupValue::Long:
                out << rb->resval.rlong;
                break;
            case mdlx::arx::GroupValue::Int64:
                out << rb->resval.mnInt64;
                break;
            default:
                break;
        }
        out << ')';
    }
    return out.str();
}

// The false argument finds only an existing id. The "*" list asks for the extended data of every
// application, and both lists are released after printing; any failing lookup answers "".
std::string entityList(AcDbDatabase& db, std::uint64_t handle) {
    AcDbObjectId id;
    if (db.getAcDbObjectId(id, false, AcDbHandle(handle)) != Acad::eOk) return {};
    ads_name name;
    if (acdbGetAdsName(name, id) != Acad::eOk) return {};
    resbuf* apps = acutBuildList(RTSTR, L"*", 0);
    resbuf* list = acdbEntGetX(name, apps);
    std::string text = listText(list);
    acutRelRb(list);
    acutRelRb(apps);
    return text;
}

}  // namespace mdlx::test

// Header variable reads and writes over the store's HEADER section.
#include "arx/header/header_access.h"

#include <map>

#include "arx/db/database.h"
#include "arx/db/object_record.h"
#include "arx/db/object_store.h"
#include "arx/dxf/number_text.h"
#include "arx/lisp/resbuf_internal.h"
#include "arx/objects/group_list.h"
#include "arx/objects/store_index.h"
#include "arx/tables/dictionary_internal.h"
#include "arx/tables/symbol_table_internal.h"
#include "core/fault.h"
#include "core/text.h"

namespace mdlx::arx::hv {
namespace {

// Every reader goes through this check, so a variable that is present but holds no groups counts
// as absent and the caller gets its default; the non-empty test is what lets callers index g[0]
// without a bounds check.
bool value(const AcDbDatabase& db, const char* var, std::vector<dxf::Group>& groups) {
    return db.store().headerVar(var, groups) && !groups.empty();
}

}  // namespace

long long integer(const AcDbDatabase& db, const char* var, long long dflt) {
    std::vector<dxf::Group> g;
    long long v = dflt;
    // Only the first group's value is parsed, whatever its code; if that text does not parse, dflt
    // is returned explicitly rather than anything parseInteger may have left in v.
    if (!value(db, var, g) || !dxf::parseInteger(g[0].value, v)) return dflt;
    return v;
}

double real(const AcDbDatabase& db, const char* var, double dflt) {
    std::vector<dxf::Group> g;
    double v = dflt;
    // Same rule as integer: first group only, and an unparsable value falls back to dflt.
    if (!value(db, var, g) || !dxf::parseReal(g[0].value, v)) return dflt;
    return v;
}

// Unlike the other readers, this one scans every group: the last parsable 62 sets the index and
// the last parsable 420 sets the true colour, while -1 means no true colour was found. A present
// variable without a 62 keeps the dflt index, e.g. groups {420,"255"} give fromGroups(dflt, 255).
AcCmColor color(const AcDbDatabase& db, const char* var, int dflt) {
    std::vector<dxf::Group> g;
    long long index = dflt;
    long trueColor = -1;
    if (value(db, var, g)) {
        for (const dxf::Group& grp : g) {
            long long v = 0;
            if (grp.code == 62 && dxf::parseInteger(grp.value, v)) index = v;
            if (grp.code == 420 && dxf::parseInteger(grp.value, v))
                trueColor = static_cast<long>(v);
        }
    }
    return AcCmColor::fromGroups(static_cast<int>(index), trueColor);
}

namespace {
// Maps group codes to axes by tens: 10 to x, 20 to y, 30 to z. Codes that are not multiples of
// ten, or fall outside 10..30 (0 gives axis -1, 40 gives axis 3), are skipped.
void coords(const std::vector<dxf::Group>& g, double* xyz) {
    for (const dxf::Group& grp : g) {
        int axis = grp.code / 10 - 1;
        if (grp.code % 10 == 0 && axis >= 0 && axis < 3) dxf::parseReal(grp.value, xyz[axis]);
    }
}
}  // namespace

AcGePoint2d point2d(const AcDbDatabase& db, const char* var, AcGePoint2d dflt) {
    std::vector<dxf::Group> g;
    if (!value(db, var, g)) return dflt;
    // Coordinates the groups leave out keep the default's values; a 30 group is parsed into z but
    // dropped for a 2D point.
    double xyz[3] = {dflt.x, dflt.y, 0.0};
    coords(g, xyz);
    return AcGePoint2d(xyz[0], xyz[1]);
}

AcGePoint3d point3d(const AcDbDatabase& db, const char* var, AcGePoint3d dflt) {
    std::vector<dxf::Group> g;
    if (!value(db, var, g)) return dflt;
    double xyz[3] = {dflt.x, dflt.y, dflt.z};
    coords(g, xyz);
    return AcGePoint3d(xyz[0], xyz[1], xyz[2]);
}

AcGeVector3d vector3d(const AcDbDatabase& db, const char* var, AcGeVector3d dflt) {
    // Vectors are stored like points, so this reuses the point reader and converts the result.
    AcGePoint3d p = point3d(db, var, AcGePoint3d(dflt.x, dflt.y, dflt.z));
    return AcGeVector3d(p.x, p.y, p.z);
}

AcDbDate date(const AcDbDatabase& db, const char* var) {
    // An absent or unparsable date reads as Julian day 0.
    return AcDbDate(real(db, var, 0.0));
}

AcDbObjectId reference(const AcDbDatabase& db, const char* var, const char* table,
                       const char* dflt) {
    std::vector<dxf::Group> g;
    std::string name = value(db, var, g) ? std::string(trimmed(g[0].value)) : std::string(dflt);
    // An empty name, such as the "" default of the UCS and block references, gives a null id
    // without any lookup.
    if (name.empty()) return AcDbObjectId();
    // The lookup helpers take a non-const database, although this read does not change it.
    auto* mdb = const_cast<AcDbDatabase*>(&db);
    // Multiline styles live as entries of the ACAD_MLINESTYLE dictionary rather than in a symbol
    // table, so they take a different lookup.
    if (std::string_view(table) == "ACAD_MLINESTYLE") {
        return namedObjectEntry(mdb, "ACAD_MLINESTYLE", name);
    }
    return AcDbObjectId(findTableRecord(mdb, table, name));
}

const wchar_t* text(const AcDbDatabase& db, const char* var) {
    // Keyed by database address and variable name; std::map nodes do not move, so a returned
    // pointer stays valid until the same variable of the same database is read again and its slot
    // is reassigned.
    static std::map<std::pair<const AcDbDatabase*, std::string>, std::wstring> kept;
    std::vector<dxf::Group> g;
    std::wstring& slot = kept[{&db, var}];
    // An absent variable yields a pointer to an empty string, never null.
    slot = value(db, var, g) ? mdlx::wide(g[0].value) : std::wstring();
    return slot.c_str();
}

Acad::ErrorStatus allocText(const AcDbDatabase& db, const char* point, const char* var,
                            wchar_t*& out) {
    // Cleared first so that the caller sees null when the fault point fires.
    out = nullptr;
    // The fault point is named after the accessor, e.g. "AcDbDatabase::getHyperlinkBase".
    std::string fault = std::string("AcDbDatabase::") + point;
    if (mdlx::fault::shouldFail(fault.c_str())) return Acad::eOutOfMemory;
    std::vector<dxf::Group> g;
    // An absent variable still yields a new copy, of the empty string.
    out = dupText(value(db, var, g) ? mdlx::wide(g[0].value).c_str() : L"");
    return Acad::eOk;
}

Acad::ErrorStatus setInteger(AcDbDatabase& db, const char* var, int code, long long v) {
    // Stores a single group under the caller's code; the result is always eOk.
    db.store().setHeaderVar(var, {dxf::Group{code, dxf::formatInteger(v)}});
    return Acad::eOk;
}

Acad::ErrorStatus setReal(AcDbDatabase& db, const char* var, int code, double v) {
    db.store().setHeaderVar(var, {dxf::Group{code, dxf::formatReal(v)}});
    return Acad::eOk;
}

Acad::ErrorStatus setPoint(AcDbDatabase& db, const char* var, int dims, double x, double y,
                           double z) {
    // Any dims other than 3 writes only the 10 and 20 groups, ignoring z.
    std::vector<dxf::Group> g = {{10, dxf::formatReal(x)}, {20, dxf::formatReal(y)}};
    if (dims == 3) g.push_back({30, dxf::formatReal(z)});
    db.store().setHeaderVar(var, g);
    return Acad::eOk;
}

}  // namespace mdlx::arx::hv

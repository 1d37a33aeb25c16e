// Dimension style records and the style data of leaders and tolerances.
#include "arx/tables/dim_style_internal.h"

#include <map>

#include "arx/db/database.h"
#include "arx/db/object_record.h"
#include "arx/db/object_store.h"
#include "arx/dxf/group_types.h"
#include "arx/dxf/number_text.h"
#include "arx/objects/class_factory.h"
#include "arx/objects/db_object_internal.h"
#include "arx/objects/store_index.h"
#include "arx/tables/symbol_table_internal.h"
#include "core/text.h"

// Runtime-class members for the record and its table, followed by their registrations.
MDLX_RX_DEFINE_MEMBERS(AcDbDimStyleTableRecord, AcDbSymbolTableRecord)
MDLX_RX_DEFINE_MEMBERS(AcDbDimStyleTable, AcDbSymbolTable)
MDLX_DB_REGISTER(AcDbDimStyleTableRecord);
MDLX_DB_REGISTER(AcDbDimStyleTable);

namespace {
// kDs is the subclass marker under which the record's dimension variables are read and written.
constexpr const char* kDs = "AcDbDimStyleTableRecord";
}

AcDbDimStyleTableRecord::AcDbDimStyleTableRecord() {
    // A new record gets the DIMSTYLE type and both subclass markers. The empty name and 0 flags
    // make those groups exist from the start.
    initGroups("DIMSTYLE", {"AcDbSymbolTableRecord", kDs});
    groups().set(2, "", kDs);
    groups().setInteger(70, 0, kDs);
}

// The getter reads group c in the kDs section and falls back to d when it is missing. The setter
// requires write access, stores the value, and returns the status of changed(). The bool, int and
// colour macros below follow the same pattern.
#define MDLX_DS_REAL(n, c, d)                                                        \
    double AcDbDimStyleTableRecord::n() const {                                      \
        return groups().real(c, kDs, d);                                             \
    }                                                                                \
    Acad::ErrorStatus AcDbDimStyleTableRecord::set##n(double v) {                    \
        if (Acad::ErrorStatus es = assertWriteEnabled(); es != Acad::eOk) return es; \
        groups().setReal(c, v, kDs);                                                 \
        return changed();                                                            \
    }
// Any nonzero stored integer reads as true, and the setter writes 1 or 0.
#define MDLX_DS_BOOL(n, c, d)                                                        \
    bool AcDbDimStyleTableRecord::n() const {                                        \
        return groups().integer(c, kDs, d) != 0;                                     \
    }                                                                                \
    Acad::ErrorStatus AcDbDimStyleTableRecord::set##n(bool v) {                      \
        if (Acad::ErrorStatus es = assertWriteEnabled(); es != Acad::eOk) return es; \
        groups().setInteger(c, v ? 1 : 0, kDs);                                      \
        return changed();                                                            \
    }
#define MDLX_DS_INT(n, c, d)                                                         \
    int AcDbDimStyleTableRecord::n() const {                                         \
        return static_cast<int>(groups().integer(c, kDs, d));                        \
    }                                                                                \
    Acad::ErrorStatus AcDbDimStyleTableRecord::set##n(int v) {                       \
        if (Acad::ErrorStatus es = assertWriteEnabled(); es != Acad::eOk) return es; \
        groups().setInteger(c, v, kDs);                                              \
        return changed();                                                            \
    }
// Only the colour index is kept. Reading passes true colour -1, and writing stores only
// colorIndex(), so a true colour set here is lost.
#define MDLX_DS_COLOR(n, c, d)                                                           \
    AcCmColor AcDbDimStyleTableRecord::n() const {                                       \
        return AcCmColor::fromGroups(static_cast<int>(groups().integer(c, kDs, d)), -1); \
    }                                                                                    \
    Acad::ErrorStatus AcDbDimStyleTableRecord::set##n(const AcCmColor& v) {              \
        if (Acad::ErrorStatus es = assertWriteEnabled(); es != Acad::eOk) return es;     \
        groups().setInteger(c, v.colorIndex(), kDs);                                     \
        return changed();                                                                \
    }
// References have only getters. With no database, a handle text that does not parse, or handle 0,
// the result is a null id. Otherwise it is whatever the store holds for that handle.
#define MDLX_DS_REF(n, c)                                                                    \
    AcDbObjectId AcDbDimStyleTableRecord::n() const {                                        \
        std::uint64_t h = 0;                                                                 \
        if (database() == nullptr || !AcDbHandle::parse(groups().text(c, kDs), h) || h == 0) \
            return AcDbObjectId();                                                           \
        return AcDbObjectId(database()->store().find(h));                                    \
    }
// Each list expands into one getter, plus a setter where the macro makes one, per variable.
MDLX_DIMSTYLE_REALS(MDLX_DS_REAL)
MDLX_DIMSTYLE_BOOLS(MDLX_DS_BOOL)
MDLX_DIMSTYLE_INTS(MDLX_DS_INT)
MDLX_DIMSTYLE_COLORS(MDLX_DS_COLOR)
MDLX_DIMSTYLE_REFS(MDLX_DS_REF)

AcDb::LineWeight AcDbDimStyleTableRecord::dimlwd() const {
    // A missing 371 or 372 group reads as -2.
    return static_cast<AcDb::LineWeight>(groups().integer(371, kDs, -2));
}
AcDb::LineWeight AcDbDimStyleTableRecord::dimlwe() const {
    return static_cast<AcDb::LineWeight>(groups().integer(372, kDs, -2));
}
wchar_t AcDbDimStyleTableRecord::dimdsep() const {
    // A missing 278 group gives '.' as the decimal separator.
    return static_cast<wchar_t>(groups().integer(278, kDs, '.'));
}
const wchar_t* AcDbDimStyleTableRecord::dimapost() const {
    // The text is cached in apost_ so the pointer outlives this call. dimpost uses post_ in the
    // same way.
    apost_ = groups().wtext(4, kDs);
    return apost_.c_str();
}
const wchar_t* AcDbDimStyleTableRecord::dimpost() const {
    post_ = groups().wtext(3, kDs);
    return post_.c_str();
}

namespace mdlx::arx {
namespace {

// The dimension-variable codes of a style record's own data (not name, flags, handles of
// the record itself).
bool isVariableCode(int code) {
    // The excluded codes are the record's name (2), flags (70), handles (5, 105), subclass markers
    // (100), 102 groups, the owner (330), code 0 and every extended-data code from 1000 up.
    return code != 2 && code != 70 && code != 5 && code != 105 && code != 100 && code != 102 &&
           code != 330 && code != 0 && code < 1000;
}

// The extended-data code for a value follows the group type of its variable's code. For example,
// dimscale's 40 is a double, so its value is written under 1040.
int xdataCode(int code) {
    switch (dxf::groupType(code)) {
        case dxf::GroupType::kDouble:
            return 1040;
        case dxf::GroupType::kHandle:
            return 1005;
        case dxf::GroupType::kString:
            return 1000;
        default:
            return 1070;
    }
}

// The overrides of the ACAD DSTYLE extended data: code -> value text.
std::map<int, std::string> overrides(const GroupList& g) {
    // The scan walks the extended data. Each 1001 switches the current application, and only the
    // ACAD part is read. After 1000 DSTYLE, each 1070 code is paired with the group after it, up
    // to 1002 "}". So 1070 "40", 1040 "2.0" gives {40: "2.0"}. A 1070 that does not parse as an
    // integer is skipped alone, and a repeated code keeps its last value.
    std::map<int, std::string> out;
    const auto& items = g.items();
    bool inAcad = false;
    bool inStyle = false;
    for (std::size_t i = g.xdataStart(); i < items.size(); ++i) {
        if (items[i].code == 1001) inAcad = trimmed(items[i].value) == "ACAD";
        if (!inAcad) continue;
        if (items[i].code == 1000 && trimmed(items[i].value) == "DSTYLE") inStyle = true;
        if (inStyle && items[i].code == 1002 && trimmed(items[i].value) == "}") break;
        if (inStyle && items[i].code == 1070 && i + 1 < items.size()) {
            long long code = 0;
            if (dxf::parseInteger(items[i].value, code)) {
                out[static_cast<int>(code)] = items[i + 1].value;
                ++i;
            }
        }
    }
    return out;
}

}  // namespace

// The caller owns the new record. Its groups are copied from the DIMSTYLE record named by the
// entity's group 3 in `marker`, which defaults to "Standard". The entity's DSTYLE overrides are
// then laid over them. Without a database, or with an unknown style, only the defaults and the
// overrides apply. The status is always eOk.
Acad::ErrorStatus entityDimStyleData(const AcDbEntity& ent, const char* marker,
                                     AcDbDimStyleTableRecord*& data) {
    data = nullptr;
    auto* rec = new AcDbDimStyleTableRecord;
    if (ent.database() != nullptr) {
        std::string name = ent.groups().text(3, marker, "Standard");
        if (db::ObjectRecord* style = findTableRecord(ent.database(), "DIMSTYLE", name))
            rec->groups() = GroupList(ent.database()->store().groups(*style));
    }
    for (auto& [code, value] : overrides(ent.groups())) rec->groups().set(code, value, kDs);
    data = rec;
    return Acad::eOk;
}

Acad::ErrorStatus setEntityDimStyleData(AcDbEntity& ent, const char* marker,
                                        const AcDbDimStyleTableRecord& data) {
    // Only the variables of `data` that differ from the named style are kept as overrides. So an
    // unchanged dimscale of 1.0 against a style value of 1.0 writes nothing for it.
    if (Acad::ErrorStatus es = ent.assertWriteEnabled(); es != Acad::eOk) return es;
    AcDbDimStyleTableRecord* style = nullptr;
    entityDimStyleData(ent, marker, style);
    GroupList base;
    if (ent.database() != nullptr) {
        std::string name = ent.groups().text(3, marker, "Standard");
        if (db::ObjectRecord* r = findTableRecord(ent.database(), "DIMSTYLE", name))
            base = GroupList(ent.database()->store().groups(*r));
    }
    delete style;
    std::map<int, std::string> result;
    for (const dxf::Group& g : data.groups().items()) {
        if (!isVariableCode(g.code)) continue;
        int at = base.find(g.code);
        // Values are compared through dxf::sameValue with the code's group type. A variable the
        // style lacks is always kept.
        if (at < 0 || !dxf::sameValue(dxf::groupType(g.code), base.items()[at].value, g.value))
            result[g.code] = g.value;
    }
    // Replace the ACAD application's DSTYLE part.
    auto& items = ent.groups().items();
    std::size_t start = ent.groups().xdataStart();
    std::vector<dxf::Group> acadRest;
    for (std::size_t i = start; i < items.size(); ++i) {
        if (items[i].code != 1001 || trimmed(items[i].value) != "ACAD") continue;
        // A section runs to the next 1001 or to the end of the items.
        std::size_t e = i + 1;
        while (e < items.size() && items[e].code != 1001) ++e;
        // Keep what ACAD holds besides DSTYLE.
        bool inStyle = false;
        for (std::size_t k = i + 1; k < e; ++k) {
            if (items[k].code == 1000 && trimmed(items[k].value) == "DSTYLE") {
                inStyle = true;
                continue;
            }
            if (inStyle) {
                if (items[k].code == 1002 && trimmed(items[k].value) == "}") inStyle = false;
                continue;
            }
            acadRest.push_back(items[k]);
        }
        items.erase(items.begin() + i, items.begin() + e);
        break;
    }
    // The ACAD section is rebuilt at the end of the extended data: DSTYLE first, then the saved
    // ACAD groups. When there is nothing to write, no ACAD section is left at all.
    if (!result.empty() || !acadRest.empty()) {
        items.push_back({1001, "ACAD"});
        if (!result.empty()) {
            items.push_back({1000, "DSTYLE"});
            items.push_back({1002, "{"});
            for (auto& [code, value] : result) {
                // std::map order writes the overrides in ascending code order, each as a 1070 code
                // followed by its value under the code xdataCode gives.
                items.push_back({1070, dxf::formatInteger(code)});
                items.push_back({xdataCode(code), value});
            }
            items.push_back({1002, "}"});
        }
        items.insert(items.end(), acadRest.begin(), acadRest.end());
    }
    return ent.changed();
}

}  // namespace mdlx::arx

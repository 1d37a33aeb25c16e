// The DXF type to runtime class table, the class registry and the object factory.
#include "arx/objects/class_factory.h"

#include <iterator>
#include <map>
#include <memory>
#include <unordered_map>

#include "arx/db/object_record.h"
#include "arx/dxf/number_text.h"
#include "arx/entities/entity.h"
#include "arx/objects/canonical_entity.h"
#include "arx/objects/db_object_internal.h"
#include "arx/objects/store_index.h"
#include "core/text.h"

namespace mdlx::arx {
namespace {

// One registry entry: the class and the function that makes an instance of it. registerDbClass
// stores the same maker again in makersByClass, so lookups by name and by class agree.
struct Registered {
    AcRxClass* cls;
    MakeObject make;
};

// Keyed by the class's wide name. As a function-local static, the map is built on its first call,
// so a registration made while another file's statics are being initialised still finds it ready.
std::map<std::wstring, Registered>& registry() {
    static std::map<std::wstring, Registered> map;
    return map;
}

// The same makers by class, for the open path.
std::unordered_map<const AcRxClass*, MakeObject>& makersByClass() {
    // makeObject and isRegisteredClass consult only this map, so a class counts as registered only
    // after registerDbClass has run for it.
    static std::unordered_map<const AcRxClass*, MakeObject> map;
    return map;
}

// Classes of other applications, made once per name and kept for the life of the process.
std::map<std::wstring, std::unique_ptr<AcRxClass>>& appClasses() {
    // The map never erases entries, so an AcRxClass pointer that appClass returns from here stays
    // valid after later insertions.
    static std::map<std::wstring, std::unique_ptr<AcRxClass>> map;
    return map;
}

// An object or entity of a class this layer has no C++ class for.
class AppObject : public AcDbObject {
public:
    // Keeps the class it was made for so that isA reports that class rather than the base's.
    // makeObject uses it for a class without a maker that does not derive from AcDbEntity.
    explicit AppObject(AcRxClass* cls) : cls_(cls) {}
    AcRxClass* isA() const override { return cls_; }

private:
    AcRxClass* cls_;
};

class AppEntity : public AcDbEntity {
public:
    // The entity counterpart of AppObject, used for a class without a maker that derives from
    // AcDbEntity.
    explicit AppEntity(AcRxClass* cls) : cls_(cls) {}
    AcRxClass* isA() const override { return cls_; }

private:
    AcRxClass* cls_;
};

// A row of kTypes. `entity` tells appClass which base descriptor a class made on demand derives
// from.
struct TypeClass {
    const char* dxfType;
    const char* className;
    bool entity;
};

// The host's class of each DXF type that one class covers.
const TypeClass kTypes[] = {
    {"LINE", "AcDbLine", true},
    {"POINT", "AcDbPoint", true},
    {"CIRCLE", "AcDbCircle", true},
    {"ARC", "AcDbArc", true},
    {"ELLIPSE", "AcDbEllipse", true},
    {"SPLINE", "AcDbSpline", true},
    {"LWPOLYLINE", "AcDbPolyline", true},
    {"TEXT", "AcDbText", true},
    {"ATTRIB", "AcDbAttribute", true},
    {"ATTDEF", "AcDbAttributeDefinition", true},
    {"MTEXT", "AcDbMText", true},
    {"LEADER", "AcDbLeader", true},
    {"MULTILEADER", "AcDbMLeader", true},
    {"MLEADER", "AcDbMLeader", true},
    {"TOLERANCE", "AcDbFcf", true},
    {"HATCH", "AcDbHatch", true},
    {"MPOLYGON", "AcDbMPolygon", true},
    {"IMAGE", "AcDbRasterImage", true},
    {"WIPEOUT", "AcDbWipeout", true},
    {"VIEWPORT", "AcDbViewport", true},
    {"ACAD_PROXY_ENTITY", "AcDbZombieEntity", true},
    {"3DSOLID", "AcDb3dSolid", true},
    {"BODY", "AcDbBody", true},
    {"REGION", "AcDbRegion", true},
    {"MLINE", "AcDbMline", true},
    {"3DFACE", "AcDbFace", true},
    {"SOLID", "AcDbSolid", true},
    {"TRACE", "AcDbTrace", true},
    {"SHAPE", "AcDbShape", true},
    {"RAY", "AcDbRay", true},
    {"XLINE", "AcDbXline", true},
    {"OLE2FRAME", "AcDbOle2Frame", true},
    {"OLEFRAME", "AcDbOleFrame", true},
    {"HELIX", "AcDbHelix", true},
    {"LIGHT", "AcDbLight", true},
    {"PDFUNDERLAY", "AcDbPdfReference", true},
    {"DWFUNDERLAY", "AcDbDwfReference", true},
    {"DGNUNDERLAY", "AcDbDgnReference", true},
    {"SECTIONOBJECT", "AcDbSection", true},
    {"ACAD_TABLE", "AcDbTable", true},
    {"ARC_DIMENSION", "AcDbArcDimension", true},
    {"LARGE_RADIAL_DIMENSION", "AcDbRadialDimensionLarge", true},
    {"SURFACE", "AcDbSurface", true},
    {"EXTRUDEDSURFACE", "AcDbExtrudedSurface", true},
    {"LOFTEDSURFACE", "AcDbLoftedSurface", true},
    {"REVOLVEDSURFACE", "AcDbRevolvedSurface", true},
    {"SWEPTSURFACE", "AcDbSweptSurface", true},
    {"PLANESURFACE", "AcDbPlaneSurface", true},
    {"NURBSURFACE", "AcDbNurbSurface", true},
    {"MESH", "AcDbSubDMesh", true},
    {"SEQEND", "AcDbSequenceEnd", true},
    {"BLOCK", "AcDbBlockBegin", true},
    {"ENDBLK", "AcDbBlockEnd", true},
    {"CAMERA", "AcDbCamera", true},
    {"DICTIONARY", "AcDbDictionary", false},
    {"ACDBDICTIONARYWDFLT", "AcDbDictionaryWithDefault", false},
    {"XRECORD", "AcDbXrecord", false},
    {"MLINESTYLE", "AcDbMlineStyle", false},
    {"LAYOUT", "AcDbLayout", false},
    {"PLOTSETTINGS", "AcDbPlotSettings", false},
    {"GROUP", "AcDbGroup", false},
    {"DICTIONARYVAR", "AcDbDictionaryVar", false},
    {"ACDBPLACEHOLDER", "AcDbPlaceHolder", false},
    {"IMAGEDEF", "AcDbRasterImageDef", false},
    {"IMAGEDEF_REACTOR", "AcDbRasterImageDefReactor", false},
    {"RASTERVARIABLES", "AcDbRasterVariables", false},
    {"MLEADERSTYLE", "AcDbMLeaderStyle", false},
    {"TABLESTYLE", "AcDbTableStyle", false},
    {"VISUALSTYLE", "AcDbVisualStyle", false},
    {"MATERIAL", "AcDbMaterial", false},
    {"SCALE", "AcDbScale", false},
    {"SPATIAL_FILTER", "AcDbSpatialFilter", false},
    {"SORTENTSTABLE", "AcDbSortentsTable", false},
    {"SUN", "AcDbSun", false},
    {"ACAD_PROXY_OBJECT", "AcDbZombieObject", false},
    {"BLOCK_RECORD", "AcDbBlockTableRecord", false},
    {"LAYER", "AcDbLayerTableRecord", false},
    {"LTYPE", "AcDbLinetypeTableRecord", false},
    {"STYLE", "AcDbTextStyleTableRecord", false},
    {"DIMSTYLE", "AcDbDimStyleTableRecord", false},
    {"VIEW", "AcDbViewTableRecord", false},
    {"VPORT", "AcDbViewportTableRecord", false},
    {"UCS", "AcDbUCSTableRecord", false},
    {"APPID", "AcDbRegAppTableRecord", false},
};

// The map is built once from kTypes on the first call. Its pointers stay valid because kTypes is a
// static array. Matching is exact and case-sensitive, and any type outside the table gives
// nullptr.
const TypeClass* typeClass(const std::string& type) {
    static const std::unordered_map<std::string, const TypeClass*> map = [] {
        std::unordered_map<std::string, const TypeClass*> m;
        for (const TypeClass& t : kTypes) m.emplace(t.dxfType, &t);
        return m;
    }();
    auto it = map.find(type);
    return it == map.end() ? nullptr : it->second;
}

const char* tableClass(const std::string& tableName) {
    static const std::map<std::string, const char*> map = {
        {"BLOCK_RECORD", "AcDbBlockTable"}, {"LAYER", "AcDbLayerTable"},
        {"LTYPE", "AcDbLinetypeTable"},     {"STYLE", "AcDbTextStyleTable"},
        {"DIMSTYLE", "AcDbDimStyleTable"},  {"VIEW", "AcDbViewTable"},
        {"VPORT", "AcDbViewportTable"},     {"UCS", "AcDbUCSTable"},
        {"APPID", "AcDbRegAppTable"},
    };
    // The name is upper-cased first, so "layer" also gives AcDbLayerTable. Names outside the nine
    // entries give AcDbSymbolTable.
    auto it = map.find(upperName(tableName));
    return it == map.end() ? "AcDbSymbolTable" : it->second;
}

// An object's groups as the class rules read them, over views of its groups (of a stored
// run or of a working copy alike), with GroupList's rules: values are taken from the own
// data (after the 0 group, before the extended data, outside 102 brackets); markers are
// looked for anywhere before the extended data.
class ClassGroups {
public:
    // The scan stops at the first 1001 group. When there is none, xstart_ is the size, so every
    // group counts as own data. g_ is held by reference and must outlive this object.
    explicit ClassGroups(const std::vector<dxf::GroupView>& g) : g_(g) {
        xstart_ = g_.size();
        for (std::size_t i = 0; i < g_.size(); ++i) {
            if (g_[i].code == 1001) {
                xstart_ = i;
                break;
            }
        }
    }

    std::string type() const {
        // An empty text here matches none of the types that classOfViews tests, so the class then
        // comes from the markers alone.
        if (g_.empty() || g_[0].code != 0) return std::string();
        return std::string(trimmed(g_[0].value));
    }
    bool hasMarker(std::string_view marker) const {
        // Unlike find, this also looks inside 102 brackets, and it compares the trimmed value
        // exactly.
        for (std::size_t i = 0; i < xstart_; ++i)
            if (g_[i].code == 100 && trimmed(g_[i].value) == marker) return true;
        return false;
    }
    // The markers before the extended data, in order.
    template <class Visit>
    void markers(Visit visit) const {
        for (std::size_t i = 0; i < xstart_; ++i)
            if (g_[i].code == 100) visit(trimmed(g_[i].value));
    }
    long long integer(int code) const {
        long long v = 0;
        const dxf::GroupView* g = find(code);
        // A missing group and an unparsable value both give 0. With a missing 70, for example, the
        // flag-based helpers fall through to their plain classes.
        if (g == nullptr || !dxf::parseInteger(g->value, v)) return 0;
        return v;
    }
    std::string text(int code) const {
        const dxf::GroupView* g = find(code);
        return g == nullptr ? std::string() : std::string(g->value);
    }

private:
    // The scan starts at 1 to skip the type group. Depth rises on a 102 value starting with '{'
    // and falls on one starting with '}'. A stray '}' at depth 0 is ignored, so depth never goes
    // negative. Only a match at depth 0 is returned, the first one found.
    const dxf::GroupView* find(int code) const {
        int depth = 0;
        for (std::size_t i = g_.empty() ? 0 : 1; i < xstart_; ++i) {
            const dxf::GroupView& g = g_[i];
            if (g.code == 102) {
                if (!g.value.empty() && g.value[0] == '{') ++depth;
                if (!g.value.empty() && g.value[0] == '}' && depth > 0) --depth;
                if (code != 102) continue;
            }
            if (depth == 0 && g.code == code) return &g;
        }
        return nullptr;
    }

    const std::vector<dxf::GroupView>& g_;
    std::size_t xstart_ = 0;
};

// The bits are tested in the order 8, 16, 64, and the first one set wins. For example, flags 24 (8
// and 16) give AcDb3dPolyline. With none of them set the result is AcDb2dPolyline.
std::string polylineClass(const ClassGroups& g) {
    long long flags = g.integer(70);
    if (flags & 8) return "AcDb3dPolyline";
    if (flags & 16) return "AcDbPolygonMesh";
    if (flags & 64) return "AcDbPolyFaceMesh";
    return "AcDb2dPolyline";
}

// 128 without 64 gives a face record, and 128 with 64 gives a polyface vertex, e.g. 192. Because
// 64 is tested before 32, flags 96 give AcDbPolygonMeshVertex.
std::string vertexClass(const ClassGroups& g) {
    long long flags = g.integer(70);
    if ((flags & 128) && !(flags & 64)) return "AcDbFaceRecord";
    if ((flags & 128) && (flags & 64)) return "AcDbPolyFaceMeshVertex";
    if (flags & 64) return "AcDbPolygonMeshVertex";
    if (flags & 32) return "AcDb3dPolylineVertex";
    return "AcDb2dVertex";
}

std::string dimensionClass(const ClassGroups& g) {
    static const char* const kinds[] = {
        "AcDbRotatedDimension",   "AcDbAlignedDimension", "AcDb2LineAngularDimension",
        "AcDbDiametricDimension", "AcDbRadialDimension",  "AcDb3PointAngularDimension",
        "AcDbOrdinateDimension",  "AcDbArcDimension",     "AcDbRadialDimensionLarge",
    };
    std::string found;
    // Each marker overwrites `found`, so the last listed kind among the markers wins.
    g.markers([&](std::string_view m) {
        for (const char* k : kinds)
            if (m == k) found = k;
    });
    if (!found.empty()) return found;
    // The marker-less case uses the low three bits of 70. For example, 70 = 33 gives 33 & 7 = 1,
    // which is AcDbAlignedDimension. A value of 7 gives the rotated class, so the arc and large
    // radial kinds come only from markers.
    long long type = g.integer(70) & 7;
    return type <= 6 ? kinds[type] : "AcDbRotatedDimension";
}

// Results are cached by narrow name. A class known to findClass (registered, or made here earlier)
// is returned as it is. Otherwise a new one is made with AcDbEntity or AcDbObject as its parent.
// `entity` matters only when the class is first made; later calls return the same class whatever
// they pass.
AcRxClass* appClass(const std::string& name, bool entity) {
    // The registered classes live as long as the process: each is looked up once by name.
    static std::unordered_map<std::string, AcRxClass*> registered;
    auto seen = registered.find(name);
    if (seen != registered.end()) return seen->second;
    std::wstring wname = mdlx::wide(name);
    if (AcRxClass* known = findClass(wname)) {
        registered.emplace(name, known);
        return known;
    }
    auto& map = appClasses();
    // operator[] inserts an empty pointer for a new name, which the check below then fills.
    std::unique_ptr<AcRxClass>& slot = map[wname];
    if (!slot) {
        slot = std::make_unique<AcRxClass>(wname.c_str(),
                                           entity ? AcDbEntity::desc() : AcDbObject::desc());
    }
    return slot.get();
}

}  // namespace

bool registerDbClass(AcRxClass* cls, MakeObject make) {
    // Registering a name again replaces its entry here, while makersByClass keeps the earlier
    // class's maker as well. The result is always true.
    registry()[cls->name()] = Registered{cls, make};
    makersByClass()[cls] = make;
    return true;
}

bool isRegisteredClass(const AcRxClass* cls) {
    return makersByClass().count(cls) != 0;
}

// This looks up registered classes first, then classes made by appClass, and creates nothing; an
// unknown name gives nullptr.
AcRxClass* findClass(const std::wstring& name) {
    auto it = registry().find(name);
    if (it != registry().end()) return it->second.cls;
    auto app = appClasses().find(name);
    return app == appClasses().end() ? nullptr : app->second.get();
}

AcRxClass* classOf(const GroupList& groups, const db::ObjectRecord* record) {
    // The list's items are copied into views, so a working copy follows the same rules as a stored
    // run.
    return classOfViews(groupViews(groups.items()), record);
}

namespace {

// The class of each type that names its class alone (kTypes), without reading further
// groups: found once per type, as classOfViews finds it.
AcRxClass* classOfPlainType(std::string_view type) {
    // index maps a type to its kTypes row, and its string_view keys view the table's static
    // literals. classes caches each row's class once it has been resolved.
    struct Plain {
        std::unordered_map<std::string_view, std::size_t> index;
        AcRxClass* classes[std::size(kTypes)] = {};
    };
    static Plain plain = [] {
        Plain p;
        for (std::size_t i = 0; i < std::size(kTypes); ++i) p.index.emplace(kTypes[i].dxfType, i);
        return p;
    }();
    auto it = plain.index.find(type);
    if (it == plain.index.end()) return nullptr;
    // A reference into the cache, so the first lookup of a type stores the class that later
    // lookups return.
    AcRxClass*& cls = plain.classes[it->second];
    if (cls == nullptr) cls = appClass(kTypes[it->second].className, kTypes[it->second].entity);
    return cls;
}

}  // namespace

// Types absent from kTypes, such as POLYLINE, INSERT, DIMENSION and TABLE, miss the fast path. For
// them the whole run is read into the thread's reused RunViews buffer.
AcRxClass* classOfRun(std::string_view run, const db::ObjectRecord* record) {
    // Most objects are of a type that names their class: their type group, the first of the
    // run, is all there is to read.
    dxf::GroupCursor cursor(run);
    dxf::GroupView first;
    if (cursor.next(first) && first.code == 0) {
        if (AcRxClass* cls = classOfPlainType(trimmed(first.value))) return cls;
    }
    const RunViews views(run);
    return classOfViews(views.get(), record);
}

// Types whose class depends on their groups are tested first, then kTypes, then the store's
// application classes. Each of the first four branches forces `entity`, while TABLE keeps what the
// markers said.
AcRxClass* classOfViews(const std::vector<dxf::GroupView>& views, const db::ObjectRecord* record) {
    const ClassGroups groups(views);
    std::string type = groups.type();
    std::string name;
    bool entity = groups.hasMarker("AcDbEntity");
    if (type == "POLYLINE") {
        name = polylineClass(groups);
        entity = true;
    } else if (type == "VERTEX") {
        name = vertexClass(groups);
        entity = true;
    } else if (type == "INSERT") {
        // Either the marker or a 70 or 71 value above 1 (e.g. 71 = 3) makes the insert a multiple
        // one.
        bool multi = groups.hasMarker("AcDbMInsertBlock") || groups.integer(70) > 1 ||
                     groups.integer(71) > 1;
        name = multi ? "AcDbMInsertBlock" : "AcDbBlockReference";
        entity = true;
    } else if (type == "DIMENSION") {
        name = dimensionClass(groups);
        entity = true;
    } else if (type == "TABLE") {
        name = tableClass(groups.text(2));
    } else if (const TypeClass* t = typeClass(type)) {
        name = t->className;
        entity = t->entity;
    } else if (record != nullptr && record->database != nullptr) {
        if (const StoreIndex::AppClass* app = StoreIndex::of(*record).appClass(type)) {
            name = app->className;
            // The entity flag stays true when the AcDbEntity marker was present, even if the
            // application class says otherwise.
            entity = app->isEntity || entity;
        }
    }
    if (name.empty()) name = entity ? "AcDbEntity" : "AcDbObject";
    return appClass(name, entity);
}

// The object is created with new and returned to the caller. The moved-in groups replace whatever
// the constructor put into groups().
AcDbObject* makeObject(GroupList groups, const db::ObjectRecord* record, AcRxClass* cls) {
    AcDbObject* obj = nullptr;
    auto it = makersByClass().find(cls);
    if (it != makersByClass().end()) {
        // The flag is raised only for the duration of the maker's call and lowered right after it.
        bareConstruction() = true;
        obj = it->second();
        bareConstruction() = false;
    } else if (cls->isDerivedFrom(AcDbEntity::desc())) {
        obj = new AppEntity(cls);
    } else {
        obj = new AppObject(cls);
    }
    obj->groups() = std::move(groups);
    return obj;
}

}  // namespace mdlx::arx

// Runtime classes: the class of every entity type met in the corpus drawings, and the
// rules that choose among the classes of one DXF type.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "arx/entities/annotations.h"
#include "arx/entities/block_reference.h"
#include "arx/entities/entity_kinds.h"
#include "arx/entities/polylines.h"
#include "arx/entities/text.h"
#include "arx/objects/class_factory.h"
#include "arx/objects/db_object_internal.h"
#include "arx/objects/entget.h"
#include "core/text.h"
#include "dbapi_support.h"
#include "support/corpus_manifest.h"

namespace mdlx::test {
namespace {

// Checks the runtime class that entities get. The first test hands short DXF group lists to
// classOf and checks the exact class name and a class it must derive from. The second reads every
// corpus drawing and records each entity's DXF type with the class it got. It checks that class
// against kExpected or its family, and checks the head of each entity's acdbEntGet list. After the
// walk it requires each pair in mustSee to have been met, then prints every type with the classes
// seen for it.
class DbClasses : public DbApiTest {};

// One expected outcome: the groups fed to classOf, the exact class name it must give, and a class
// the result must derive from (isDerivedFrom, so an ancestor passes as well as the class itself).
struct ClassCase {
    std::vector<dxf::Group> groups;
    const wchar_t* className;
    AcRxClass* kindOf;
};

TEST_F(DbClasses, OneDxfTypeCoversSeveralClasses) {
    // Group 70 decides the class for POLYLINE, VERTEX, INSERT and DIMENSION rows, e.g. POLYLINE
    // with 70 = 9 must give AcDb3dPolyline and with 70 = 0 AcDb2dPolyline. One DIMENSION row has
    // no 70 group and is decided by its 100 markers alone. The last row, a type with no dedicated
    // class, must fall back to plain AcDbEntity.
    const ClassCase cases[] = {
        {{{0, "POLYLINE"}, {70, "0"}}, L"AcDb2dPolyline", AcDbCurve::desc()},
        {{{0, "POLYLINE"}, {70, "9"}}, L"AcDb3dPolyline", AcDbCurve::desc()},
        {{{0, "POLYLINE"}, {70, "16"}}, L"AcDbPolygonMesh", AcDbEntity::desc()},
        {{{0, "POLYLINE"}, {70, "64"}}, L"AcDbPolyFaceMesh", AcDbEntity::desc()},
        {{{0, "VERTEX"}, {70, "0"}}, L"AcDb2dVertex", AcDbVertex::desc()},
        {{{0, "VERTEX"}, {70, "32"}}, L"AcDb3dPolylineVertex", AcDbVertex::desc()},
        {{{0, "VERTEX"}, {70, "64"}}, L"AcDbPolygonMeshVertex", AcDbVertex::desc()},
        {{{0, "VERTEX"}, {70, "192"}}, L"AcDbPolyFaceMeshVertex", AcDbVertex::desc()},
        {{{0, "VERTEX"}, {70, "128"}}, L"AcDbFaceRecord", AcDbVertex::desc()},
        {{{0, "INSERT"}, {2, "B"}}, L"AcDbBlockReference", AcDbEntity::desc()},
        {{{0, "INSERT"}, {2, "B"}, {70, "3"}}, L"AcDbMInsertBlock", AcDbBlockReference::desc()},
        {{{0, "DIMENSION"},
          {100, "AcDbEntity"},
          {100, "AcDbDimension"},
          {100, "AcDbAlignedDimension"},
          {100, "AcDbRotatedDimension"}},
         L"AcDbRotatedDimension",
         AcDbDimension::desc()},
        {{{0, "DIMENSION"}, {70, "36"}}, L"AcDbRadialDimension", AcDbDimension::desc()},
        {{{0, "DIMENSION"}, {70, "38"}}, L"AcDbOrdinateDimension", AcDbDimension::desc()},
        {{{0, "ARC_DIMENSION"}}, L"AcDbArcDimension", AcDbDimension::desc()},
        {{{0, "IMAGE"}}, L"AcDbRasterImage", AcDbImage::desc()},
        {{{0, "ACAD_PROXY_ENTITY"}}, L"AcDbZombieEntity", AcDbProxyEntity::desc()},
        {{{0, "TOLERANCE"}}, L"AcDbFcf", AcDbEntity::desc()},
        {{{0, "LWPOLYLINE"}}, L"AcDbPolyline", AcDbCurve::desc()},
        {{{0, "ATTRIB"}}, L"AcDbAttribute", AcDbText::desc()},
        {{{0, "TABLE"}, {2, "LAYER"}}, L"AcDbLayerTable", AcDbObject::desc()},
        {{{0, "SOMETHING_NEW"}, {100, "AcDbEntity"}}, L"AcDbEntity", AcDbEntity::desc()},
    };
    for (const ClassCase& c : cases) {
        // The first group's value (the DXF type) is streamed into both failure messages so a
        // failing row can be told apart.
        AcRxClass* cls = mdlx::arx::classOf(mdlx::arx::GroupList(c.groups), nullptr);
        EXPECT_STREQ(cls->name(), c.className) << c.groups[0].value;
        EXPECT_TRUE(cls->isDerivedFrom(c.kindOf)) << c.groups[0].value;
    }
}

// The class the host gives each DXF type (for the types one class covers).
const std::map<std::string, std::wstring> kExpected = {
    {"LINE", L"AcDbLine"},
    {"CIRCLE", L"AcDbCircle"},
    {"ARC", L"AcDbArc"},
    {"POINT", L"AcDbPoint"},
    {"ELLIPSE", L"AcDbEllipse"},
    {"SPLINE", L"AcDbSpline"},
    {"LWPOLYLINE", L"AcDbPolyline"},
    {"TEXT", L"AcDbText"},
    {"MTEXT", L"AcDbMText"},
    {"ATTRIB", L"AcDbAttribute"},
    {"ATTDEF", L"AcDbAttributeDefinition"},
    {"LEADER", L"AcDbLeader"},
    {"MULTILEADER", L"AcDbMLeader"},
    {"TOLERANCE", L"AcDbFcf"},
    {"HATCH", L"AcDbHatch"},
    {"IMAGE", L"AcDbRasterImage"},
    {"VIEWPORT", L"AcDbViewport"},
    {"ACAD_PROXY_ENTITY", L"AcDbZombieEntity"},
    {"3DSOLID", L"AcDb3dSolid"},
    {"BODY", L"AcDbBody"},
    {"REGION", L"AcDbRegion"},
    {"MLINE", L"AcDbMline"},
    {"3DFACE", L"AcDbFace"},
    {"SOLID", L"AcDbSolid"},
    {"XLINE", L"AcDbXline"},
    {"RAY", L"AcDbRay"},
    {"OLE2FRAME", L"AcDbOle2Frame"},
    {"HELIX", L"AcDbHelix"},
    {"WIPEOUT", L"AcDbWipeout"},
    {"MESH", L"AcDbSubDMesh"},
};

TEST_F(DbClasses, EveryEntityTypeOfTheCorpusHasTheHostsClass) {
    std::map<std::string, std::set<std::wstring>> seen;
    const std::vector<std::string> files = corpusDxf();
    // The corpus must list at least corpus::kAsciiDxf files; a drawing that reads as null is
    // skipped rather than failed.
    ASSERT_GE(files.size(), std::size_t{corpus::kAsciiDxf});
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        auto db = readDrawing(file);
        if (!db) continue;
        forEachEntity(*db, [&](AcDbEntity& e) {
            std::string type = e.groups().type();
            const wchar_t* name = e.isA()->name();
            // seen gathers, per DXF type, every class met, so a type covered by several classes
            // (DIMENSION, POLYLINE, VERTEX) ends up with each of them; mustSee and the printout
            // below read it.
            seen[type].insert(name);
            EXPECT_TRUE(e.isKindOf(AcDbEntity::desc())) << type;
            // Types missing from kExpected, those several classes share, are checked only against
            // their family in the tests that follow.
            auto it = kExpected.find(type);
            if (it != kExpected.end()) {
                EXPECT_EQ(it->second, name) << type;
            }
            if (type == "DIMENSION") {
                EXPECT_TRUE(e.isKindOf(AcDbDimension::desc()));
            }
            if (type == "IMAGE") {
                EXPECT_TRUE(e.isKindOf(AcDbImage::desc()));
            }
            if (type == "ACAD_PROXY_ENTITY") {
                EXPECT_TRUE(AcDbProxyEntity::cast(&e) != nullptr);
            }
            if (type == "VERTEX") {
                EXPECT_TRUE(e.isKindOf(AcDbVertex::desc()));
            }
            if (type == "INSERT") {
                EXPECT_TRUE(AcDbBlockReference::cast(&e) != nullptr);
            }
            // Every entity gives a data list that starts with its name and type.
            ads_name n;
            // ASSERT failures inside this lambda return from the lambda only, so the walk goes on
            // with the next entity. The ads name from the object id must give a list whose -1
            // group maps back to the same id, followed by the type text.
            ASSERT_EQ(acdbGetAdsName(n, e.objectId()), Acad::eOk);
            resbuf* list = acdbEntGet(n);
            ASSERT_NE(list, nullptr) << type;
            EXPECT_EQ(list->restype, -1);
            AcDbObjectId back;
            EXPECT_EQ(acdbGetObjectId(back, list->resval.rlname), Acad::eOk);
            EXPECT_EQ(back, e.objectId());
            ASSERT_NE(list->rbnext, nullptr);
            EXPECT_EQ(mdlx::utf8(list->rbnext->resval.rstring), type);
            for (resbuf* rb = list; rb; rb = rb->rbnext) {
                // y and z never stand alone after a joined point.
                EXPECT_FALSE(rb->restype >= 20 && rb->restype <= 37) << type << " " << rb->restype;
            }
            acutRelRb(list);
        });
    }
    // The corpus holds these kinds; each must have been met with its class.
    const std::pair<const char*, const wchar_t*> mustSee[] = {
        {"DIMENSION", L"AcDbRotatedDimension"},
        {"DIMENSION", L"AcDbAlignedDimension"},
        {"DIMENSION", L"AcDbRadialDimension"},
        {"DIMENSION", L"AcDbDiametricDimension"},
        {"DIMENSION", L"AcDbOrdinateDimension"},
        {"POLYLINE", L"AcDb2dPolyline"},
        {"POLYLINE", L"AcDb3dPolyline"},
        {"POLYLINE", L"AcDbPolyFaceMesh"},
        {"POLYLINE", L"AcDbPolygonMesh"},
        {"VERTEX", L"AcDbFaceRecord"},
        {"ACAD_PROXY_ENTITY", L"AcDbZombieEntity"},
        {"IMAGE", L"AcDbRasterImage"},
        {"VIEWPORT", L"AcDbViewport"},
        {"MULTILEADER", L"AcDbMLeader"},
    };
    // seen[type] creates an empty set for a type never met, so count returns 0 and the check fails
    // naming the type and the wanted class.
    for (auto& [type, cls] : mustSee)
        EXPECT_TRUE(seen[type].count(cls)) << type << " as " << mdlx::utf8(cls);
    // Prints each type and its classes in map and set order, a record of what the corpus held.
    for (auto& [type, classes] : seen) {
        std::string line = type + ":";
        for (const std::wstring& c : classes) line += " " + mdlx::utf8(c);
        std::printf("%s\n", line.c_str());
    }
}

}  // namespace
}  // namespace mdlx::test

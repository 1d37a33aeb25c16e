// The comparison rules of the compare job on entities the database API cannot make: groups
// exempt for some classes (measured MText size, a leader's hook-line direction without a hook
// line, anonymous block names, modeller data), a group code no rule covers, and how many
// entity type names a report can hold. Fixtures are DXF texts built on a saved drawing.
#include <gtest/gtest.h>

#include "arx/entities/entity_kinds.h"
#include "modules/calc_fixture.h"
#include "support/internal_checks.h"

namespace mdlx::test {
namespace {

// An entity of model space: its type, handle, owner, layer and then `body`.
DxfGroups entity(DxfText& dxf, const std::string& type, const DxfGroups& body,
                 std::string* handle) {
    *handle = dxf.newHandle();
    // The owner group 330 carries the handle of the model space block record, which is what puts
    // the entity in model space. The new handle is passed back through `handle` so callers can set
    // this entity's groups later. The body follows the layer group, after the AcDbEntity marker.
    DxfGroups g = {{0, type},
                   {5, *handle},
                   {330, dxf.blockRecordHandle("*Model_Space")},
                   {100, "AcDbEntity"},
                   {8, "0"}};
    g.insert(g.end(), body.begin(), body.end());
    return g;
}

// Follows the DXF point layout: X under `code`, Y under code+10 and Z under code+20. For example,
// point(10, 1, 1, 0) gives groups 10, 20 and 30, each written by std::to_string as "1.000000", and
// so on.
DxfGroups point(int code, double x, double y, double z) {
    return {
        {code, std::to_string(x)}, {code + 10, std::to_string(y)}, {code + 20, std::to_string(z)}};
}

// Concatenates the parts in the order given, so subclass markers stay ahead of the groups that
// belong to them.
DxfGroups join(std::initializer_list<DxfGroups> parts) {
    DxfGroups out;
    for (const DxfGroups& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Groups 42 and 43 hold the values that the "measured mtext size" case changes and expects to be
// exempt, while group 41 is the reference width, whose change counts.
const DxfGroups kMText = join({{{100, "AcDbMText"}},
                               point(10, 1, 1, 0),
                               {{40, "2.5"},
                                {41, "20.0"},
                                {71, "1"},
                                {72, "5"},
                                {1, "Room 12"},
                                {7, "Standard"},
                                {42, "14.2"},
                                {43, "2.5"}}});
// Group 76 gives 2 as the vertex count, matching the two group 10 points that follow. The cases
// flip 74 and 75 to test the hook-line direction with and without a hook line.
const DxfGroups kLeader = join({{{100, "AcDbLeader"},
                                 {3, "Standard"},
                                 {71, "1"},
                                 {72, "0"},
                                 {73, "3"},
                                 {74, "0"},
                                 {75, "0"},
                                 {40, "1.0"},
                                 {41, "1.0"},
                                 {76, "2"}},
                                point(10, 0, 0, 0),
                                point(10, 5, 5, 0)});
// Starts with the anonymous block name *D1, which one case swaps for *D7 and expects no change.
// The cases expect the summary row for this entity under "RotatedDimension".
const DxfGroups kDimension =
    join({{{100, "AcDbDimension"}, {2, "*D1"}},
          point(10, 10, 5, 0),
          point(11, 5, 5, 0),
          {{70, "32"}, {1, ""}, {3, "Standard"}, {100, "AcDbAlignedDimension"}},
          point(13, 0, 0, 0),
          point(14, 10, 0, 0),
          {{50, "0.0"}, {100, "AcDbRotatedDimension"}}});
// kInsert names the anonymous block *U1, while kNamedInsert names DOOR. Both blocks, and the ones
// the cases switch to, are added to the base drawing in runCase.
const DxfGroups kInsert = join({{{100, "AcDbBlockReference"}, {2, "*U1"}}, point(10, 3, 3, 0)});
const DxfGroups kNamedInsert =
    join({{{100, "AcDbBlockReference"}, {2, "DOOR"}}, point(10, 3, 3, 0)});
// The same body serves 3DSOLID, BODY and REGION, so all three classes see identical groups 1 and
// 3. Only the 70 change is expected to count.
const DxfGroups kModeller = {
    {100, "AcDbModelerGeometry"}, {70, "1"}, {1, "400 0 1 0"}, {3, "body 1 2"}};

// A single entity per case: `body` points at one of the shared bodies above. oldValues and
// newValues are set onto that entity by handle, and `changed` decides which summary row is
// expected.
struct RuleCase {
    const char* title;
    const char* dxfType;
    const DxfGroups* body;
    DxfGroups oldValues;  // groups set in the old drawing
    DxfGroups newValues;  // and in the new one
    const char* typeName;
    bool changed;
};

class CalcRulesTest : public CalcFixture {
protected:
    // Old and new drawing with one entity of the case, differing in the case's groups;
    // gives the entity's summary row.
    std::string runCase(const RuleCase& c, int n) {
        // The blocks *U1, *U2, DOOR and WINDOW are created so that every block name the INSERT
        // cases set exists in both drawings.
        Drawing base;
        base.addBlock(L"*U1");
        base.addBlock(L"*U2");
        base.addBlock(L"DOOR");
        base.addBlock(L"WINDOW");
        base.save(dwg("base.dxf"));
        DxfText dxf(path("base.dxf"));
        std::string handle;
        EXPECT_TRUE(dxf.appendToSection("ENTITIES", entity(dxf, c.dxfType, *c.body, &handle)));
        // Both copies are made after the entity is appended, so they share its handle, and
        // setValue in each targets the same entity.
        DxfText old = dxf, revised = dxf;
        for (const DxfGroup& g : c.oldValues)
            EXPECT_TRUE(old.setValue(handle, g.code, g.value)) << c.title;
        for (const DxfGroup& g : c.newValues)
            EXPECT_TRUE(revised.setValue(handle, g.code, g.value)) << c.title;
        const std::string oldName = "old" + std::to_string(n) + ".dxf";
        old.save(path(oldName));
        revised.save(path("new" + std::to_string(n) + ".dxf"));
        std::wstring result = compare(oldName, "new" + std::to_string(n) + ".dxf");
        EXPECT_TRUE(succeeded(result)) << c.title << ": " << utf8(result);
        return row(report("dwg/old" + std::to_string(n) + ".CMP", "MDLX_SUM.TXT"), c.typeName);
    }
};

TEST_F(CalcRulesTest, ExemptGroupsAndTheirLimits) {
    const RuleCase cases[] = {
        {"measured mtext size",
         "MTEXT",
         &kMText,
         {{42, "14.2"}, {43, "2.5"}},
         {{42, "30.0"}, {43, "7.5"}},
         "MText",
         false},
        {"mtext reference width", "MTEXT", &kMText, {{41, "20.0"}}, {{41, "25.0"}}, "MText", true},
        {"mtext contents in another case",
         "MTEXT",
         &kMText,
         {{1, "Room 12"}},
         {{1, "ROOM 12"}},
         "MText",
         false},
        {"hook direction without hook line",
         "LEADER",
         &kLeader,
         {{74, "0"}, {75, "0"}},
         {{74, "1"}, {75, "0"}},
         "Leader",
         false},
        {"hook direction with hook line",
         "LEADER",
         &kLeader,
         {{74, "0"}, {75, "1"}},
         {{74, "1"}, {75, "1"}},
         "Leader",
         true},
        {"hook line added",
         "LEADER",
         &kLeader,
         {{74, "0"}, {75, "0"}},
         {{74, "1"}, {75, "1"}},
         "Leader",
         true},
        {"hook line added, same direction",
         "LEADER",
         &kLeader,
         {{75, "0"}},
         {{75, "1"}},
         "Leader",
         true},
        {"dimension block name",
         "DIMENSION",
         &kDimension,
         {{2, "*D1"}},
         {{2, "*D7"}},
         "RotatedDimension",
         false},
        {"dimension text",
         "DIMENSION",
         &kDimension,
         {{1, ""}},
         {{1, "<> mm"}},
         "RotatedDimension",
         true},
        {"anonymous block of a reference",
         "INSERT",
         &kInsert,
         {{2, "*U1"}},
         {{2, "*U2"}},
         "BlockReference",
         false},
        {"named block of a reference",
         "INSERT",
         &kNamedInsert,
         {{2, "DOOR"}},
         {{2, "WINDOW"}},
         "BlockReference",
         true},
        {"named block, old name not anonymous",
         "INSERT",
         &kNamedInsert,
         {{2, "DOOR"}},
         {{2, "*U1"}},
         "BlockReference",
         true},
        {"solid modeller data",
         "3DSOLID",
         &kModeller,
         {{1, "400 0 1 0"}, {3, "body 1 2"}},
         {{1, "700 1 1 0"}, {3, "lump 3 4"}},
         "3dSolid",
         false},
        {"body modeller data",
         "BODY",
         &kModeller,
         {{1, "400 0 1 0"}, {3, "body 1 2"}},
         {{1, "700 1 1 0"}, {3, "lump 3 4"}},
         "Body",
         false},
        {"region modeller data",
         "REGION",
         &kModeller,
         {{1, "400 0 1 0"}, {3, "body 1 2"}},
         {{1, "700 1 1 0"}, {3, "lump 3 4"}},
         "Region",
         false},
        {"region modeller version", "REGION", &kModeller, {{70, "1"}}, {{70, "2"}}, "Region", true},
    };
    // `n` gives each case its own file names and report directory, so no case reads another's
    // output.
    int n = 0;
    for (const RuleCase& c : cases) {
        const std::string name(c.typeName);
        // Pads the row label to 22 columns, so "MText" (5 characters) gets 17 spaces and
        // "RotatedDimension" gets 6.
        std::string pad(22 - name.size(), ' ');
        // Both rows have 1 in the first and last numeric columns. A changed entity adds its 1 in
        // the fourth numeric column, and an unchanged one adds it in the fifth.
        const std::string expected =
            c.changed ? name + pad + "        1        .        .        1        .        1"
                      : name + pad + "        1        .        .        .        1        1";
        EXPECT_EQ(runCase(c, n++), expected) << c.title;
    }
}

// A group code that no rule of the comparison covers stops the job with an internal error
// at the check that classifies group codes.
TEST_F(CalcRulesTest, UnknownGroupCodeIsAnInternalError) {
    Drawing base;
    std::uint64_t line = base.addLine(0, 0, 10, 0);
    base.save(dwg("old.dxf"));
    DxfText dxf(path("old.dxf"));
    // 80 to 89 travel as 32-bit integers in the entity data list, and no rule names them.
    ASSERT_TRUE(dxf.insertAfter(hex(line), 8, {{81, "7"}}));
    dxf.save(path("old.dxf"));
    // The old and new files are the same text, so the internal error comes from reading the group
    // code itself, not from any difference between the drawings.
    dxf.save(path("new.dxf"));
    EXPECT_EQ(calcInternalError(compare("old.dxf", "new.dxf")), checks::kMatchKnowsTheGroupCode);
}

// Entity type names: 60 fit the table of the summary report, a 61st is an internal error.
TEST_F(CalcRulesTest, AtMostSixtyEntityTypeNames) {
    // Each pass starts from a fresh drawing. With Line at i == 0, 60 gives one Line plus 59
    // application classes, and 61 gives one Line plus 60.
    for (int types : {60, 61}) {
        Drawing base;
        base.save(dwg("base.dxf"));
        DxfText dxf(path("base.dxf"));
        for (int i = 0; i < types; ++i) {
            // Application classes keep their own names; Line is one of the 60 or 61.
            if (i == 0) {
                std::string h;
                dxf.appendToSection(
                    "ENTITIES",
                    entity(dxf, "LINE",
                           join({{{100, "AcDbLine"}}, point(10, 0, 0, 0), point(11, 1, 1, 0)}),
                           &h));
                continue;
            }
            const std::string dxfName = "MDLXTESTENT" + std::to_string(i);
            // Each CLASS entry gives the application entity its own DXF name (group 1) and class
            // name (group 2). The class name is what the summary row shows.
            ASSERT_TRUE(dxf.appendToSection("CLASSES", {{0, "CLASS"},
                                                        {1, dxfName},
                                                        {2, "MdlxTestEntity" + std::to_string(i)},
                                                        {3, "MdlxTestApp"},
                                                        {90, "0"},
                                                        {91, "1"},
                                                        {280, "0"},
                                                        {281, "1"}}));
            std::string h;
            // The body is only the class's subclass marker; that is enough for the entity to count
            // under its type name.
            dxf.appendToSection("ENTITIES", entity(dxf, dxfName, {{100, "MdlxTestEntity"}}, &h));
        }
        const std::string oldName = "old" + std::to_string(types) + ".dxf";
        dxf.save(path(oldName));
        // Comparing the drawing with itself leaves every entity unchanged, matching the
        // fifth-column 1 in the expected rows.
        std::wstring result = compare(oldName, oldName);
        if (types == 60) {
            EXPECT_TRUE(succeeded(result)) << utf8(result);
            // MdlxTestEntity59 is the last class added when types is 60. The Total row then counts
            // all 60 entities, one per type name.
            std::string summary = report("dwg/old60.CMP", "MDLX_SUM.TXT");
            EXPECT_EQ(
                row(summary, "MdlxTestEntity59"),
                "MdlxTestEntity59              1        .        .        .        1        1");
            EXPECT_NE(
                summary.find(
                    "Total                        60        .        .        .       60       60"),
                std::string::npos);
        } else {
            EXPECT_EQ(calcInternalError(result), checks::kMatchHasRoomForTheTypeName);
        }
    }
}

}  // namespace
}  // namespace mdlx::test

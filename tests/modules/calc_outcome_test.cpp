// Outcomes of the compare job: which difference drawings a revision yields and which entities
// (by handle, vertices and attributes included) each holds; external references, viewports
// and proxies; the very-different warning; the summary report as a whole; the order of
// warnings and a failure that replaces them.
#include <gtest/gtest.h>

#include <regex>

#include "arx/entities/block_reference.h"
#include "arx/entities/entity_kinds.h"
#include "arx/entities/polylines.h"
#include "arx/entities/text.h"
#include "arx/objects/db_object_internal.h"
#include "arx/tables/block_table.h"
#include "core/fault.h"
#include "modules/calc_fixture.h"

namespace mdlx::test {
namespace {

namespace fs = std::filesystem;

using Handles = std::set<std::string>;

// Checks the compare job's outcomes end to end. Each test builds drawings with Drawing, or edits
// saved DXF groups directly through DxfText, then saves them under dwg and calls compare. compare
// returns an AutoLISP-style list of success flag, job folder and warning text. The results are
// read back through jobFiles, drawingHandles, report and row. Comparing the same old drawing again
// in one test puts the job in old_1.CMP, because old.CMP already exists. Expected outputs are
// given as whole strings, so any change to wording, column layout or escaping shows up here.
const std::set<std::string> kReports = {"MDLX_EXT.DAT", "MDLX_SUM.TXT", "MDLX_TBL.TXT",
                                        "README.TXT"};

// Builds the expected listing of a job folder: the four reports, which every job in this file
// writes, plus the named difference drawings. Drawing names that repeat collapse in the set.
std::set<std::string> withReports(std::initializer_list<const char*> drawings) {
    std::set<std::string> out = kReports;
    for (const char* d : drawings) out.insert(d);
    return out;
}

// Helpers for the tests. Each test saves its drawings through dwg(name) and reads them back
// through path(name), both relative to the fixture's working folder.
class CalcOutcomeTest : public CalcFixture {
protected:
    // Five lines saved as old.dxf; their handles.
    std::vector<std::string> makeLines(int n = 5) {
        // The lines are vertical segments at x = 0 … n-1, so no two are equal. Handles come back
        // as hex strings in creation order, and tests pick lines[0], lines[1] and lines[2] to
        // change, erase or keep.
        Drawing d;
        std::vector<std::string> handles;
        for (int i = 0; i < n; ++i) handles.push_back(hex(d.addLine(i, 0, i, 5)));
        d.save(dwg("old.dxf"));
        return handles;
    }
    // The handle of the object of `type` whose group 2 is `name`.
    static std::string namedObject(const DxfText& dxf, const std::string& type,
                                   const std::string& name) {
        // Scans every group. A code-0 group equal to `type` starts a candidate object that runs to
        // objectEnd(i). Only the first code-5 and the first code-2 group inside it count as handle
        // and name. Returns the first match, or an empty string if none matches.
        const DxfGroups& g = dxf.groups();
        for (std::size_t i = 0; i < g.size(); ++i) {
            if (g[i].code != 0 || g[i].value != type) continue;
            std::string handle, objectName;
            for (std::size_t j = i + 1; j < dxf.objectEnd(i); ++j) {
                if (g[j].code == 5 && handle.empty()) handle = g[j].value;
                if (g[j].code == 2 && objectName.empty()) objectName = g[j].value;
            }
            if (objectName == name) return handle;
        }
        return "";
    }
    // Makes the block XR of the drawing at `file` a reference to an external drawing.
    void makeExternal(const std::string& file) {
        // The drawing must already contain a block named XR. The ASSERTs return from this void
        // helper early, and the test then stops at its own failure.
        DxfText dxf(path(file));
        std::string begin = namedObject(dxf, "BLOCK", "XR");
        ASSERT_FALSE(begin.empty());
        // Block-type flag 4 in DXF group 70 marks the block as an external reference.
        ASSERT_TRUE(dxf.setValue(begin, 70, "4"));
        // setValue fails when the block has no group 1. The path is then inserted as a new group
        // right after group 3.
        if (!dxf.setValue(begin, 1, "C:\\xref\\site.dwg")) {
            ASSERT_TRUE(dxf.insertAfter(begin, 3, {{1, "C:\\xref\\site.dwg"}}));
        }
        // Saved back over the same file, so later loads of this file see XR as external.
        dxf.save(path(file));
    }
};

// With only an added line, the job writes both unchanged drawings and the added drawing, and
// nothing for changed or erased entities.
TEST_F(CalcOutcomeTest, OnlyAdditions) {
    std::vector<std::string> lines = makeLines();
    Drawing d(dwg("old.dxf"));
    std::string added = hex(d.addLine(20, 20, 30, 30));
    d.save(dwg("new.dxf"));
    // The literal holds doubled backslashes because the folder is returned escaped as an AutoLISP
    // string. The empty last string means no warnings.
    EXPECT_EQ(compare("old.dxf", "new.dxf"), L"(T \"C:\\\\dwg\\\\old.CMP\\\\\" \"\")");
    EXPECT_EQ(jobFiles("dwg/old.CMP"),
              withReports({"MDLX_NUN.DWG", "MDLX_NAD.DWG", "MDLX_OUN.DWG"}));
    // Every old line is unchanged, so the same five handles fill both the old and new unchanged
    // drawings.
    const Handles all(lines.begin(), lines.end());
    EXPECT_EQ(drawingHandles("dwg/old.CMP", "MDLX_NUN.DWG"), all);
    EXPECT_EQ(drawingHandles("dwg/old.CMP", "MDLX_OUN.DWG"), all);
    EXPECT_EQ(drawingHandles("dwg/old.CMP", "MDLX_NAD.DWG"), Handles{added});
}

TEST_F(CalcOutcomeTest, OnlyErasures) {
    std::vector<std::string> lines = makeLines();
    Drawing d(dwg("old.dxf"));
    // Handles are kept as hex text. Base 16 turns lines[2] back into the number erase expects.
    d.erase(std::stoull(lines[2], nullptr, 16));
    d.save(dwg("new.dxf"));
    EXPECT_EQ(compare("old.dxf", "new.dxf"), L"(T \"C:\\\\dwg\\\\old.CMP\\\\\" \"\")");
    EXPECT_EQ(jobFiles("dwg/old.CMP"),
              withReports({"MDLX_NUN.DWG", "MDLX_OUN.DWG", "MDLX_ODL.DWG"}));
    Handles kept(lines.begin(), lines.end());
    kept.erase(lines[2]);
    EXPECT_EQ(drawingHandles("dwg/old.CMP", "MDLX_NUN.DWG"), kept);
    EXPECT_EQ(drawingHandles("dwg/old.CMP", "MDLX_OUN.DWG"), kept);
    // The erased line appears only in the old-erased drawing, never in an unchanged one.
    EXPECT_EQ(drawingHandles("dwg/old.CMP", "MDLX_ODL.DWG"), Handles{lines[2]});
}

// Drawings that share no handle: everything new is added, everything old erased; the
// warning comes once at least 20 entries are added and nothing is unchanged or changed.
TEST_F(CalcOutcomeTest, UnrelatedDrawings) {
    // Fresh Drawing objects hand out handles in the same order, so a new drawing's first five
    // lines would reuse the old handles.
    std::vector<std::string> lines = makeLines();
    // These cases sit on each side of the threshold: 19 added entries give no warning, 20 give it.
    const std::pair<int, bool> cases[] = {{19, false}, {20, true}};
    int n = 0;
    for (auto& [added, warned] : cases) {
        Drawing d;
        // The handles the old drawing gives its lines are used up by entities erased again.
        for (int i = 0; i < 5; ++i) d.erase(d.addLine(0, 0, 1, 1));
        Handles newHandles;
        for (int i = 0; i < added; ++i) newHandles.insert(hex(d.addLine(i, 10, i, 20)));
        // Guards the premise. If the new lines shared a handle with an old line, they would be
        // matched rather than counted as added.
        for (auto& h : lines) ASSERT_EQ(newHandles.count(h), 0u);
        // A separate file per case keeps the first case's new drawing from being overwritten
        // before its job is checked.
        const std::string newName = "new" + std::to_string(added) + ".dxf";
        d.save(dwg(newName));
        std::wstring result = compare("old.dxf", newName);
        // The first loop pass writes old.CMP, and the second comparison of old.dxf goes to
        // old_1.CMP.
        const std::string dir = n == 0 ? "dwg/old.CMP" : "dwg/old_1.CMP";
        const std::wstring returned =
            n == 0 ? L"C:\\\\dwg\\\\old.CMP\\\\" : L"C:\\\\dwg\\\\old_1.CMP\\\\";
        // Messages are escaped as in an AutoLISP string. Each ends with two escaped newlines.
        const std::wstring warning =
            L"The drawings are very different, they are probably unrelated.\\nYou may get better "
            L"results by "
            L"comparing in Basic Mode.\\n\\n";
        EXPECT_EQ(result, L"(T \"" + returned + L"\" \"" + (warned ? warning : L"") + L"\")");
        // No handle matches, so no unchanged drawings are written, only added and erased ones.
        EXPECT_EQ(jobFiles(dir), withReports({"MDLX_NAD.DWG", "MDLX_ODL.DWG"}));
        EXPECT_EQ(drawingHandles(dir, "MDLX_NAD.DWG"), newHandles);
        EXPECT_EQ(drawingHandles(dir, "MDLX_ODL.DWG"), Handles(lines.begin(), lines.end()));
        ++n;
    }
}

// A polyline that gained a vertex is changed; vertices and attributes go with their owner
// into exactly one difference drawing of their drawing.
TEST_F(CalcOutcomeTest, SubEntitiesFollowTheirOwner) {
    // Old drawing: a simple 2D polyline with three vertices, a line, and two references to DOOR,
    // each carrying an attribute (values D1 and W1).
    Drawing d;
    AcGePoint3dArray points;
    for (double x : {0.0, 5.0, 10.0}) points.append(AcGePoint3d(x, x, 0));
    std::string polyline = hex(d.add(new AcDb2dPolyline(AcDb::k2dSimplePoly, points)));
    std::string line = hex(d.addLine(0, 0, 3, 3));
    d.addBlock(L"DOOR");
    std::string door = hex(d.addReference(L"DOOR", 5, 5, L"D1"));
    std::string window = hex(d.addReference(L"DOOR", 8, 8, L"W1"));
    d.save(dwg("old.dxf"));

    // The new drawing: a fourth vertex, made from the last one, before the sequence end.
    DxfText dxf(path("old.dxf"));
    const DxfGroups& g = dxf.groups();
    // objectAt gives the index of the code-0 group of the object with that handle, or npos when
    // none has it.
    std::size_t at = dxf.objectAt(polyline);
    ASSERT_NE(at, std::string::npos);
    Handles oldPolyline{polyline}, lastVertex;
    std::string vertex, seqend;
    // The objects after the polyline header are its VERTEX objects up to SEQEND. After the loop,
    // vertex holds the last vertex's handle and oldPolyline holds the header plus three vertices.
    for (at = dxf.objectEnd(at); g[at].value == "VERTEX"; at = dxf.objectEnd(at)) {
        // The handle is taken from the group right after the code-0 group, so it must be group 5.
        ASSERT_EQ(g[at + 1].code, 5);
        vertex = g[at + 1].value;
        oldPolyline.insert(vertex);
    }
    ASSERT_EQ(g[at].value, "SEQEND");
    seqend = g[at + 1].value;
    std::size_t last = dxf.objectAt(vertex);
    // Copies the last vertex's groups, from its code-0 group up to the next object.
    DxfGroups copy(g.begin() + static_cast<long>(last),
                   g.begin() + static_cast<long>(dxf.objectEnd(last)));
    const std::string fourth = dxf.newHandle();
    // copy[1] is the handle group, as checked above, so the new vertex gets its own handle.
    copy[1].value = fourth;
    // Only the x coordinate moves, so the fourth vertex does not duplicate the third.
    for (DxfGroup& grp : copy)
        if (grp.code == 10) grp.value = "15.0";
    // Inserting before SEQEND keeps the vertex inside the polyline's sequence.
    ASSERT_TRUE(dxf.insertBefore(seqend, copy));
    dxf.save(path("new.dxf"));
    // The attribute of the second reference changes in a third drawing.
    Drawing r(dwg("old.dxf"));
    std::string attribute;
    // Only the attribute's text changes (W1 to W2). The reference's own data stays as it was.
    r.edit<AcDbBlockReference>(std::stoull(window, nullptr, 16), [&](AcDbBlockReference* br) {
        AcDbObjectIterator* it = br->attributeIterator();
        AcDbAttribute* attr = nullptr;
        // An ASSERT inside the lambda returns from the lambda only, not from the test.
        ASSERT_EQ(acdbOpenObject(attr, it->objectId(), AcDb::kForWrite), Acad::eOk);
        attribute = hex(attr->objectId().handle().value());
        attr->setTextString(L"W2");
        attr->close();
        delete it;
    });
    r.save(dwg("attr.dxf"));

    ASSERT_TRUE(succeeded(compare("old.dxf", "new.dxf")));
    // The columns are Old DWG, Erased, Added, Changed, Unchngd and New DWG, with "." for zero. The
    // polyline counts once as changed, with its vertices not counted separately.
    EXPECT_EQ(row(report("dwg/old.CMP", "MDLX_SUM.TXT"), "2dPolyline"),
              "2dPolyline                    1        .        .        1        .        1");
    Handles newPolyline = oldPolyline;
    newPolyline.insert(fourth);
    // The old-changed drawing holds the header and three vertices. The new-changed drawing adds
    // the fourth vertex.
    EXPECT_EQ(drawingHandles("dwg/old.CMP", "MDLX_OCH.DWG"), oldPolyline);
    EXPECT_EQ(drawingHandles("dwg/old.CMP", "MDLX_NCH.DWG"), newPolyline);
    const Handles unchanged = drawingHandles("dwg/old.CMP", "MDLX_OUN.DWG");
    EXPECT_EQ(unchanged, drawingHandles("dwg/old.CMP", "MDLX_NUN.DWG"));
    EXPECT_EQ(unchanged.count(line), 1u);
    // Neither the changed polyline nor any of its vertices are left among the unchanged entities.
    EXPECT_EQ(unchanged.count(polyline), 0u);
    EXPECT_EQ(unchanged.count(vertex), 0u);

    ASSERT_TRUE(succeeded(compare("old.dxf", "attr.dxf")));
    // A changed attribute makes its owner changed: both change drawings hold exactly the reference
    // and its attribute.
    const Handles changed = drawingHandles("dwg/old_1.CMP", "MDLX_NCH.DWG");
    EXPECT_EQ(changed, drawingHandles("dwg/old_1.CMP", "MDLX_OCH.DWG"));
    EXPECT_EQ(changed.count(window), 1u);
    EXPECT_EQ(changed.count(attribute), 1u);
    EXPECT_EQ(changed.size(), 2u);
    const Handles same = drawingHandles("dwg/old_1.CMP", "MDLX_NUN.DWG");
    EXPECT_EQ(same.count(door), 1u);
    EXPECT_EQ(same.count(window), 0u);
    EXPECT_EQ(same.count(attribute), 0u);
    // oldPolyline has 4 handles (header and three vertices), so 4 + 3 = 7. That count leaves no
    // room for sequence-end objects.
    EXPECT_EQ(same.size(), oldPolyline.size() + 3u);  // polyline, line, door and its attribute
}

// An old entity with the new entity's handle that is not in model space is no partner.
TEST_F(CalcOutcomeTest, PartnerMustLiveInModelSpace) {
    // Both drawings in each case start from this file, so they hand out the same next handle.
    Drawing base;
    base.addBlock(L"DOOR");
    base.save(dwg("base.dxf"));
    const std::pair<const wchar_t*, const char*> cases[] = {{L"*Paper_Space", "paper"},
                                                            {L"DOOR", "block"}};
    int n = 0;
    for (auto& [space, title] : cases) {
        // Each case reloads the base, so the handle used in the previous case is not consumed.
        Drawing o(dwg("base.dxf")), r(dwg("base.dxf"));
        std::uint64_t oldHandle =
            o.add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)), space);
        std::uint64_t newHandle = r.addLine(0, 0, 1, 1);
        // The test only proves something if the two lines share a handle.
        ASSERT_EQ(oldHandle, newHandle) << title;
        const std::string oldName = std::string("old_") + title + ".dxf";
        o.save(dwg(oldName));
        r.save(dwg("new.dxf"));
        std::wstring result = compare(oldName, "new.dxf");
        ASSERT_TRUE(succeeded(result)) << utf8(result);
        const std::string dir = "dwg/old_" + std::string(title) + ".CMP";
        // The old line is not in model space, so the old column shows "." and the new line counts
        // only as added.
        EXPECT_EQ(row(report(dir, "MDLX_SUM.TXT"), "Line"),
                  "Line                          .        .        1        .        .        1")
            << title;
        EXPECT_EQ(drawingHandles(dir, "MDLX_NAD.DWG"), Handles{hex(newHandle)}) << title;
        ++n;
    }
}

// References to external drawings count in the Xref row and appear in no difference drawing.
TEST_F(CalcOutcomeTest, ExternalReferencesAreCountedOnly) {
    Drawing d;
    d.addBlock(L"XR");
    // The lambda looks up the XR block's id for the constructor. It uses EXPECT rather than ASSERT
    // because it must return a value.
    std::string xref = hex(d.add(new AcDbBlockReference(AcGePoint3d(0, 0, 0), [&] {
        AcDbBlockTable* table = nullptr;
        AcDbObjectId id;
        EXPECT_EQ(d.db()->getSymbolTable(table, AcDb::kForRead), Acad::eOk);
        EXPECT_EQ(table->getAt(L"XR", id), Acad::eOk);
        table->close();
        return id;
    }())));
    std::string line = hex(d.addLine(0, 0, 1, 1));
    d.save(dwg("old.dxf"));
    // XR becomes external only in the saved DXF. r below loads that edited file.
    makeExternal("old.dxf");
    Drawing r(dwg("old.dxf"));
    std::string added = hex(r.addLine(5, 5, 6, 6));
    r.save(dwg("new.dxf"));

    ASSERT_TRUE(succeeded(compare("old.dxf", "new.dxf")));
    std::string summary = report("dwg/old.CMP", "MDLX_SUM.TXT");
    // The external reference counts once in each drawing, and as both erased and added, never as
    // changed or unchanged.
    EXPECT_EQ(row(summary, "Xref"),
              "Xref                          1        1        1        .        .        1");
    // An empty row means the summary has no BlockReference line at all.
    EXPECT_EQ(row(summary, "BlockReference"), "");
    EXPECT_EQ(jobFiles("dwg/old.CMP"),
              withReports({"MDLX_NUN.DWG", "MDLX_NAD.DWG", "MDLX_OUN.DWG"}));
    // The reference's handle appears in none of the difference drawings. Only the plain line shows
    // up in them.
    EXPECT_EQ(drawingHandles("dwg/old.CMP", "MDLX_NUN.DWG"), Handles{line});
    EXPECT_EQ(drawingHandles("dwg/old.CMP", "MDLX_OUN.DWG"), Handles{line});
    EXPECT_EQ(drawingHandles("dwg/old.CMP", "MDLX_NAD.DWG"), Handles{added});
}

// A plain block reference whose handle the old drawing gives to a reference to an external
// drawing has no partner there: it is added, and the old one counts as an erased Xref.
TEST_F(CalcOutcomeTest, AReferenceWhosePartnerIsExternalIsAdded) {
    Drawing d;
    d.addBlock(L"XR");
    std::string ref = hex(d.addReference(L"XR", 0, 0, L"A"));
    // new.dxf is saved before XR is made external, so both files give the reference the same
    // handle.
    d.save(dwg("new.dxf"));  // XR is an ordinary block here
    d.save(dwg("old.dxf"));
    makeExternal("old.dxf");

    ASSERT_TRUE(succeeded(compare("old.dxf", "new.dxf")));
    std::string summary = report("dwg/old.CMP", "MDLX_SUM.TXT");
    // The reference has no partner in the old drawing, so it is counted as added.
    EXPECT_EQ(row(summary, "BlockReference"),
              "BlockReference                .        .        1        .        .        1");
    EXPECT_EQ(row(summary, "Xref"),
              "Xref                          1        1        .        .        .        .");
    ASSERT_EQ(jobFiles("dwg/old.CMP").count("MDLX_NAD.DWG"), 1u);
    EXPECT_EQ(drawingHandles("dwg/old.CMP", "MDLX_NAD.DWG").count(ref), 1u);
}

// The rows of the entity section sort without regard to case: Mline before MText.
TEST_F(CalcOutcomeTest, TypeRowsSortWithoutRegardToCase) {
    makeLines(1);
    DxfText dxf(path("old.dxf"));
    // Used as the group-330 owner, so the appended entities land in model space.
    const std::string space = dxf.blockRecordHandle("*Model_Space");
    for (const char* type : {"MTEXT", "MLINE"}) {
        // A minimal entity header. The type-specific groups follow below.
        DxfGroups body = {
            {0, type}, {5, dxf.newHandle()}, {330, space}, {100, "AcDbEntity"}, {8, "0"}};
        if (std::string(type) == "MTEXT")
            body.insert(body.end(), {{100, "AcDbMText"},
                                     {10, "1.0"},
                                     {20, "1.0"},
                                     {30, "0.0"},
                                     {40, "2.5"},
                                     {1, "Room"}});
        else
            body.insert(body.end(), {{100, "AcDbMline"},
                                     {2, "STANDARD"},
                                     {40, "1.0"},
                                     {70, "0"},
                                     {71, "1"},
                                     {72, "0"},
                                     {73, "0"},
                                     {10, "0.0"},
                                     {20, "0.0"},
                                     {30, "0.0"}});
        ASSERT_TRUE(dxf.appendToSection("ENTITIES", body));
    }
    dxf.save(path("old.dxf"));
    // Comparing the file with itself only produces the reports; only the row order of the summary
    // is checked.
    ASSERT_TRUE(succeeded(compare("old.dxf", "old.dxf")));
    std::string summary = report("dwg/old.CMP", "MDLX_SUM.TXT");
    std::vector<std::size_t> at;
    for (const char* type : {"Line", "Mline", "MText"}) {
        // Searching from a line break with a trailing space matches the start of a row, so "Line"
        // cannot match inside "Mline".
        at.push_back(summary.find("\r\n" + std::string(type) + " "));
        ASSERT_NE(at.back(), std::string::npos) << type;
    }
    // In a case-sensitive byte order "MText" would come before "Mline", since 'T' sorts before
    // 'l'.
    EXPECT_LT(at[0], at[1]);
    EXPECT_LT(at[1], at[2]);
}

// Viewports and proxies are counted in their class but stay in every difference drawing of
// their drawing; a change to a proxy alone yields no drawing at all.
TEST_F(CalcOutcomeTest, ViewportsAndProxiesStayInEveryDrawing) {
    std::vector<std::string> lines = makeLines(3);
    DxfText dxf(path("old.dxf"));
    const std::string space = dxf.blockRecordHandle("*Model_Space");
    const std::string proxy = dxf.newHandle(), viewport = dxf.newHandle();
    // A proxy and a viewport are appended in model space. Group 91 of the proxy is edited later to
    // make only the proxy differ.
    ASSERT_TRUE(dxf.appendToSection("ENTITIES", {{0, "ACAD_PROXY_ENTITY"},
                                                 {5, proxy},
                                                 {330, space},
                                                 {100, "AcDbEntity"},
                                                 {8, "0"},
                                                 {100, "AcDbProxyEntity"},
                                                 {90, "498"},
                                                 {91, "500"},
                                                 {95, "1"},
                                                 {70, "0"},
                                                 {0, "VIEWPORT"},
                                                 {5, viewport},
                                                 {330, space},
                                                 {100, "AcDbEntity"},
                                                 {8, "0"},
                                                 {100, "AcDbViewport"},
                                                 {10, "5.0"},
                                                 {20, "5.0"},
                                                 {30, "0.0"},
                                                 {40, "10.0"},
                                                 {41, "8.0"},
                                                 {68, "1"},
                                                 {69, "2"}}));
    dxf.save(path("old.dxf"));
    // The revision changes, erases and adds a line.
    Drawing r(dwg("old.dxf"));
    r.edit<AcDbLine>(std::stoull(lines[0], nullptr, 16),
                     [](AcDbLine* l) { l->setEndPoint(AcGePoint3d(9, 9, 0)); });
    r.erase(std::stoull(lines[1], nullptr, 16));
    std::string added = hex(r.addLine(7, 7, 8, 8));
    r.save(dwg("new.dxf"));

    ASSERT_TRUE(succeeded(compare("old.dxf", "new.dxf")));
    std::string summary = report("dwg/old.CMP", "MDLX_SUM.TXT");
    // Both rows count as unchanged, yet the same handles appear in every difference drawing below.
    EXPECT_EQ(row(summary, "Viewport"),
              "Viewport                      1        .        .        .        1        1");
    EXPECT_EQ(row(summary, "ZombieEntity (proxy)"),
              "ZombieEntity (proxy)          1        .        .        .        1        1");
    const Handles kept{proxy, viewport};
    // Adds handles to the proxy and viewport, which every difference drawing holds.
    auto with = [&](std::initializer_list<std::string> handles) {
        Handles out = kept;
        out.insert(handles.begin(), handles.end());
        return out;
    };
    EXPECT_EQ(drawingHandles("dwg/old.CMP", "MDLX_OUN.DWG"), with({lines[2]}));
    EXPECT_EQ(drawingHandles("dwg/old.CMP", "MDLX_OCH.DWG"), with({lines[0]}));
    EXPECT_EQ(drawingHandles("dwg/old.CMP", "MDLX_ODL.DWG"), with({lines[1]}));
    EXPECT_EQ(drawingHandles("dwg/old.CMP", "MDLX_NUN.DWG"), with({lines[2]}));
    EXPECT_EQ(drawingHandles("dwg/old.CMP", "MDLX_NCH.DWG"), with({lines[0]}));
    EXPECT_EQ(drawingHandles("dwg/old.CMP", "MDLX_NAD.DWG"), with({added}));

    // Only the proxy changes.
    DxfText changed(path("old.dxf"));
    // The only edit to the file: group 91 of the proxy.
    ASSERT_TRUE(changed.setValue(proxy, 91, "501"));
    changed.save(path("proxy.dxf"));
    // A changed proxy counts in the summary but yields no difference drawing. The job returns
    // success with this message instead.
    EXPECT_EQ(compare("old.dxf", "proxy.dxf"),
              L"(T \"C:\\\\dwg\\\\old_1.CMP\\\\\" \"No differences were detected.\\nOnly the "
              L"reports were "
              L"generated.\\n\\n\")");
    // Here the proxy counts as changed rather than unchanged.
    EXPECT_EQ(row(report("dwg/old_1.CMP", "MDLX_SUM.TXT"), "ZombieEntity (proxy)"),
              "ZombieEntity (proxy)          1        .        .        1        .        1");
    EXPECT_EQ(jobFiles("dwg/old_1.CMP"), kReports);
}

// The whole summary report for the counts of the worked example: eight block references
// (one erased, two changed), eleven lines (one changed, two added) and an external reference
// in each drawing. Dates are checked for their form, then normalised.
TEST_F(CalcOutcomeTest, SummaryReportOfTheWorkedExample) {
    // Old drawing: 8 DOOR references, 11 lines and one reference to XR, made external below, for
    // 20 entities.
    Drawing d;
    d.addBlock(L"DOOR");
    d.addBlock(L"XR");
    std::vector<std::uint64_t> refs, lines;
    for (int i = 0; i < 8; ++i) refs.push_back(d.addReference(L"DOOR", i, 0, L"D"));
    for (int i = 0; i < 11; ++i) lines.push_back(d.addLine(i, 5, i, 9));
    AcDbBlockTable* table = nullptr;
    AcDbObjectId xr;
    ASSERT_EQ(d.db()->getSymbolTable(table, AcDb::kForRead), Acad::eOk);
    ASSERT_EQ(table->getAt(L"XR", xr), Acad::eOk);
    table->close();
    d.add(new AcDbBlockReference(AcGePoint3d(50, 50, 0), xr));
    AcDbDate early;
    early.setDate(3, 14, 1965);
    early.setTime(12, 41, 29, 0);
    // The tdupdate value is printed under "Last modified" for the old drawing.
    d.db()->setTdupdate(early);
    d.save(dwg("old.dxf"));
    makeExternal("old.dxf");
    Drawing r(dwg("old.dxf"));
    // Erases one reference and moves two. Below, one line is changed and two are added.
    r.erase(refs[0]);
    for (int i : {1, 2})
        r.edit<AcDbBlockReference>(
            refs[i], [](AcDbBlockReference* br) { br->setPosition(AcGePoint3d(40, 40, 0)); });
    r.edit<AcDbLine>(lines[0], [](AcDbLine* l) { l->setEndPoint(AcGePoint3d(0, 20, 0)); });
    r.addLine(30, 0, 31, 0);
    r.addLine(32, 0, 33, 0);
    AcDbDate later;
    later.setDate(6, 1, 2020);
    later.setTime(8, 5, 0, 0);
    r.db()->setTdupdate(later);
    r.save(dwg("new.dxf"));
    // Settings the compare job reads: numeric precision and whether Xdata is compared.
    SH_WriteString(L"LastPrecision", L"0.00001");
    SH_WriteInt(L"CompareXdata", 0);
    ASSERT_TRUE(succeeded(compare("old.dxf", "new.dxf")));

    std::string summary = report("dwg/old.CMP", "MDLX_SUM.TXT");
    // The long date form; whether a comma parts date and time is the runtime's choice.
    const std::regex longDate(R"([A-Z][a-z]+day, [A-Z][a-z]+ \d{1,2}, \d{4}, \d{2}:\d{2}:\d{2})");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(summary, m, std::regex("Report date (.*)\r\n")));
    EXPECT_TRUE(std::regex_match(m[1].str(), longDate)) << m[1];
    std::string normal =
        std::regex_replace(summary, std::regex("Report date .*\r\n"), "Report date DATE\r\n");
    // Normalises the separator after the year in the tdupdate lines to ", ", since the runtime may
    // or may not write it.
    normal = std::regex_replace(normal, std::regex("(\\(tdupdate\\) [^\r]*\\d{4}),? "), "$1, ");
    // Replaces whatever follows the title dash with OWNER, so the check does not depend on that
    // text.
    normal = std::regex_replace(
        normal, std::regex("(SUMMARY REPORT - Mirandolex 2018 v7.30 - ).*\r\n"), "$1OWNER\r\n");
    // Each rule line is 76 dashes.
    const std::string rule(76, '-');
    // Totals follow the edits. Erased 1 + 1 Xref = 2. Added 2 lines + 1 Xref = 3. Changed 2 + 1 =
    // 3. Unchanged 5 + 10 = 15. New 7 + 13 + 1 = 21.
    const std::string expected =
        "SUMMARY REPORT - Mirandolex 2018 v7.30 - OWNER\r\n" + rule + "\r\n" +
        "Report date DATE\r\n"
        "Old drawing C:\\dwg\\old.dxf\r\n"
        "            Last modified (tdupdate) Saturday, March 14, 1970, 12:41:29\r\n"
        "            Size " +
        std::to_string(fs::file_size(path("old.dxf"))) +
        " bytes.\r\n"
        "New drawing C:\\dwg\\new.dxf\r\n"
        "            Last modified (tdupdate) Monday, June 1, 2020, 08:05:00\r\n"
        "            Size " +
        std::to_string(fs::file_size(path("new.dxf"))) +
        " bytes.\r\n"
        "Precision for numbers: 1E-05. No Xdata was compared.\r\n"
        "\r\n\r\n"
        "Entities in Modelspace  Old DWG  Erased     Added  Changed  Unchngd  New DWG\r\n" +
        rule + "\r\n" +
        "BlockReference                8        1        .        2        5        7\r\n"
        "Line                         11        .        2        1       10       13\r\n"
        "Xref                          1        1        1        .        .        1\r\n" +
        rule + "\r\n" +
        "Total                        20        2        3        3       15       21\r\n"
        "\r\n\r\n";
    // Only the prefix is compared, so a following Tables section does not fail the test.
    EXPECT_EQ(normal.substr(0, expected.size()), expected);
    // What follows, if anything, is the Tables section.
    const std::string rest = normal.substr(std::min(expected.size(), normal.size()));
    // rfind with position 0 checks that the rest starts with "Tables ".
    EXPECT_TRUE(rest.empty() || rest.rfind("Tables ", 0) == 0) << rest;
}

TEST_F(CalcOutcomeTest, PrecisionLineInBothForms) {
    makeLines(1);
    // Precision 0.00001 is printed as 1E-05 and 0.001 as 0.001. The flag 0 or 1 selects the Xdata
    // wording.
    const std::tuple<const wchar_t*, int, const char*> cases[] = {
        {L"0.00001", 0, "Precision for numbers: 1E-05. No Xdata was compared.\r\n"},
        {L"0.001", 1, "Precision for numbers: 0.001. Xdata was compared.\r\n"},
    };
    int n = 0;
    for (auto& [precision, xdata, line] : cases) {
        SH_WriteString(L"LastPrecision", precision);
        SH_WriteInt(L"CompareXdata", xdata);
        ASSERT_TRUE(succeeded(compare("old.dxf", "old.dxf")));
        std::string summary = report(n == 0 ? "dwg/old.CMP" : "dwg/old_1.CMP", "MDLX_SUM.TXT");
        // The precision line must follow the size line directly and be followed by two blank lines
        // before the entity header.
        EXPECT_NE(summary.find("bytes.\r\n" + std::string(line) + "\r\n\r\nEntities"),
                  std::string::npos)
            << line;
        ++n;
    }
}

// Warnings reach AutoLISP in the order they arose; a failure after them replaces them all.
TEST_F(CalcOutcomeTest, WarningsInOrderAndAFailureAlone) {
    // Both passes build an old drawing that looks newer than the new one, so compare collects the
    // age warning first.
    for (bool withEntities : {false, true}) {
        Drawing o, n;
        if (withEntities) n.addLine(0, 0, 1, 1);
        AcDbDate later, earlier;
        later.setDate(1, 1, 2020);
        earlier.setDate(1, 1, 2001);
        // The old drawing gets the later tdupdate.
        o.db()->setTdupdate(later);
        n.db()->setTdupdate(earlier);
        // The old drawing's handseed is set 100 above the new one's, so both signs point the same
        // way.
        ASSERT_EQ(o.db()->setHandseed(AcDbHandle(n.db()->handseed().value() + 100)), Acad::eOk);
        o.save(dwg("old.dxf"));
        n.save(dwg("new.dxf"));
        const std::wstring age =
            L"The drawing dates (tdupdate) and entity counters (handseed) suggest that the old "
            L"drawing may be "
            L"NEWER than the new drawing.\\nYou may want to retry the comparison with swapped "
            L"parameters.\\n\\n";
        // With nothing in model space, the age warning, the empty-modelspace note and the
        // no-differences note come back in that order.
        if (!withEntities) {
            EXPECT_EQ(compare("old.dxf", "new.dxf"),
                      L"(T \"C:\\\\dwg\\\\old.CMP\\\\\" \"" + age +
                          L"Modelspace is empty.\\n\\nNo differences were detected.\\nOnly the "
                          L"reports were "
                          L"generated.\\n\\n\")");
        } else {
            // The age warning is collected, then saving the added entities fails.
            fault::arm("AcDbDatabase::saveAs");
            // nil, an empty folder and the failure message alone: the age warning collected
            // earlier is dropped.
            EXPECT_EQ(compare("old.dxf", "new.dxf"),
                      L"(nil \"\" \"Saving ADD difference drawing failed.\\nPossibly the file is "
                      L"open in AutoCAD "
                      L"or in another application,\\nor the disk may be full.\")");
        }
    }
}

}  // namespace
}  // namespace mdlx::test

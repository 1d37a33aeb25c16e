// The table comparison through the real calc module: the table detail report and the Tables
// section of the summary report, each table's pairing and comparison rules, and failures
// inside the table comparison.
#include <gtest/gtest.h>

#include <filesystem>

#include "Shared/SH_registry.h"
#include "arx/editor/support_path_internal.h"
#include "arx/entities/entity_kinds.h"
#include "arx/objects/db_object_internal.h"
#include "core/fault.h"
#include "core/text.h"
#include "support/host_fixture.h"
#include "support/table_fixtures.h"
#include "win/user.h"
#include "win/window_messages.h"

namespace mdlx::test {
namespace {

namespace fs = std::filesystem;

// Runs the calc module's table comparison end to end. Each test saves old.dxf and new.dxf under
// C:\dwg, starts the job through its lisp entry point, then reads the job folder's table report
// (MDLX_TBL.TXT) and summary (MDLX_SUM.TXT). The fixture counts runs because every further run in
// one test writes to another job folder, and jobDir derives that folder from the count. So a job
// must be started through compare, or runs must be reset together with the folder. The
// worked-example tests share one drawing pair built in their SetUp; the other tests build their
// own pair.
class CalcTablesTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        // C:\dwg is driveC + "/dwg"; it must exist before any drawing is saved there.
        temp.mkdir("c/dwg");
        startHost();
        // The tests read job folders beside old.dxf (see jobDir), the placement they rely on with
        // output location type 0.
        SH_WriteInt(L"OutputLocationType", 0);
        // An empty variable file leaves variables unchecked: the summary gets no Variables row,
        // and the VARIABLES section holds only ;Not checked.
        SH_WriteString(L"VarFile", L"");
    }

    // Runs the job on C:\dwg\old.dxf and new.dxf; the printed result list.
    std::wstring compare() {
        // Each path separator needs four backslashes here, two for C++ and two for lisp escaping;
        // the printed result shows them doubled in the same way.
        std::wstring result =
            lisp(L"(MDLX_CALC_NEW \"C:\\\\dwg\\\\old.dxf\" \"C:\\\\dwg\\\\new.dxf\")");
        ++runs;
        return result;
    }
    // The job directory of the last run, as a native folder.
    std::string jobDir() const {
        // With runs 0 or 1 this gives old.CMP, with 2 old_1.CMP, with 3 old_2.CMP; before any run
        // it names the folder the first run will use.
        return driveC +
               (runs <= 1 ? "/dwg/old.CMP/" : "/dwg/old_" + std::to_string(runs - 1) + ".CMP/");
    }
    std::string tableReport() const { return readFile(jobDir() + "MDLX_TBL.TXT"); }
    std::string summary() const { return readFile(jobDir() + "MDLX_SUM.TXT"); }
    // The lines of one [name] section of the table report, as reportSection splits them.
    std::vector<std::string> section(const char* name) const {
        return reportSection(tableReport(), name);
    }
    // True if either of the two drawing files is in the job folder; tests that expect no drawings
    // rely on both being absent.
    bool hasDrawings() const {
        return fs::exists(jobDir() + "MDLX_OUN.DWG") || fs::exists(jobDir() + "MDLX_NUN.DWG");
    }

    // A run counts as successful when the printed list starts with T; otherwise the whole result
    // goes into the gtest message.
    static ::testing::AssertionResult succeeded(const std::wstring& result) {
        if (result.substr(0, 3) == L"(T ") return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << utf8(result);
    }

    static std::wstring dwg(const wchar_t* name) { return std::wstring(L"C:\\dwg\\") + name; }
    void saveOld(Drawing& d) { d.save(dwg(L"old.dxf")); }
    void saveNew(Drawing& d) { d.save(dwg(L"new.dxf")); }

    // Runs made since SetUp or since a test last reset it; only compare raises it.
    int runs = 0;
};

// The worked example: a changed, a deleted and an added block, a changed layer and a
// changed header variable.
class WorkedExampleTest : public CalcTablesTest {
protected:
    void SetUp() override {
        CalcTablesTest::SetUp();
        // The variable file names ltscale as the only variable, so the Variables row counts 1.
        writeFile(driveC + "/dwg/vars.txt", "OstelMirandolexVarfile2.0\nltscale\n");
        SH_WriteString(L"VarFile", L"C:\\dwg\\vars.txt");
        Drawing a;
        a.addBlock(L"DOOR");
        a.addBlock(L"WINDOW");
        a.addLayer(L"WALLS");
        a.addLine(0, 0, 1, 1);
        saveOld(a);
        // The new drawing starts as a reload of the saved old one, so every record not edited
        // below compares as unchanged.
        Drawing b(dwg(L"old.dxf"));
        b.addBlock(L"TABLE");
        // A line added inside DOOR changes its definition without adding graphics to model space.
        b.add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(2, 0, 0)), L"DOOR");
        // Erasing WINDOW makes it DELETED; the model-space line is left as is, so the job finds no
        // graphical difference.
        editBlock(b, L"WINDOW", [](AcDbBlockTableRecord* r) { EXPECT_EQ(r->erase(), Acad::eOk); });
        editLayer(b, L"WALLS", [](AcDbLayerTableRecord* l) {
            AcCmColor c;
            c.setColorIndex(2);
            l->setColor(c);
        });
        b.db()->setLtscale(2.0);
        saveNew(b);
    }
};

TEST_F(WorkedExampleTest, UnchangedEntriesNotListed) {
    SH_WriteInt(L"ReportUnchanged", 0);
    // With only table changes, the job makes no drawings and says so in its result message.
    EXPECT_EQ(
        compare(),
        L"(T \"C:\\\\dwg\\\\old.CMP\\\\\" \"No graphical differences were detected but tables have "
        L"changed.\\nOnly the two reports were generated (no drawings).\\n\\n\")");
    // Sections come in alphabetical order and each one is written even when empty; within BLOCKS
    // the old entries keep their order and added ones follow them.
    EXPECT_EQ(tableReport(),
              "[GENERAL]\r\nOLD=C:\\dwg\\old.dxf\r\nNEW=C:\\dwg\\new.dxf\r\n;Unchanged entries are "
              "not listed\r\n"
              "\r\n[BLOCKS]\r\nDOOR=CHANGED\r\nWINDOW=DELETED\r\nTABLE=ADDED\r\n"
              "\r\n[DIMSTYLES]\r\n\r\n[LAYERS]\r\nWALLS=CHANGED\r\n\r\n[LINETYPES]\r\n\r\n["
              "MLINESTYLES]\r\n"
              "\r\n[TEXTSTYLES]\r\n\r\n[VARIABLES]\r\nltscale=CHANGED\r\n");
    std::string sum = summary();
    const std::string rule(76, '-');
    // Each row is 76 characters: a 22-character label, then six right-aligned columns of 9, with
    // '.' for zero. Block definitions: old DOOR and WINDOW, WINDOW deleted, TABLE added, DOOR
    // changed, none unchanged, new DOOR and TABLE.
    const std::string tables =
        "Tables                  Old DWG  Deleted    Added  Changed  Unchngd  New DWG\r\n" + rule +
        "\r\n" +
        "Block definitions             2        1        1        1        .        2\r\n"
        "Dimension styles              1        .        .        .        1        1\r\n"
        "Layers                        2        .        .        1        1        2\r\n"
        "Linetypes                     1        .        .        .        1        1\r\n"
        "Multiline Styles              1        .        .        .        1        1\r\n"
        "Text styles                   1        .        .        .        1        1\r\n"
        "Variables                     1        .        .        1        .        1\r\n" +
        rule + "\r\n\r\n\r\n\r\n";
    // Guards the substr below, which would throw on a summary shorter than the expected tail.
    ASSERT_GE(sum.size(), tables.size());
    EXPECT_EQ(sum.substr(sum.size() - tables.size()), tables);
    // The Tables section is the last one in the summary, and its heading appears only there.
    EXPECT_EQ(sum.find("Tables "), sum.size() - tables.size());
    EXPECT_FALSE(hasDrawings());
}

TEST_F(WorkedExampleTest, UnchangedEntriesListed) {
    SH_WriteInt(L"ReportUnchanged", 1);
    ASSERT_TRUE(succeeded(compare()));
    // Unchanged records now appear in table order; the other sections list only the records a new
    // Drawing starts with.
    EXPECT_EQ(
        tableReport(),
        "[GENERAL]\r\nOLD=C:\\dwg\\old.dxf\r\nNEW=C:\\dwg\\new.dxf\r\n"
        "\r\n[BLOCKS]\r\nDOOR=CHANGED\r\nWINDOW=DELETED\r\nTABLE=ADDED\r\n"
        "\r\n[DIMSTYLES]\r\nStandard=UNCHANGED\r\n\r\n[LAYERS]\r\n0=UNCHANGED\r\nWALLS=CHANGED\r\n"
        "\r\n[LINETYPES]\r\nContinuous=UNCHANGED\r\n\r\n[MLINESTYLES]\r\nStandard=UNCHANGED\r\n"
        "\r\n[TEXTSTYLES]\r\nStandard=UNCHANGED\r\n\r\n[VARIABLES]\r\nltscale=CHANGED\r\n");
    // The counts do not depend on the setting.
    EXPECT_EQ(tablesRow(summary(), "Layers"),
              "Layers                        2        .        .        1        1        2");
}

TEST_F(CalcTablesTest, IdenticalDrawingsChangeNoTable) {
    Drawing a;
    a.addBlock(L"DOOR");
    a.addLine(0, 0, 1, 1);
    saveOld(a);
    // Both sides are the same saved drawing.
    saveNew(a);
    EXPECT_EQ(compare(),
              L"(T \"C:\\\\dwg\\\\old.CMP\\\\\" \"No differences were detected.\\nOnly the reports "
              L"were generated.\\n\\n\")");
    std::string sum = summary();
    // Each table row must show no deleted, added or changed entry, and equal old and new counts.
    for (const char* label : {"Block definitions", "Dimension styles", "Layers", "Linetypes",
                              "Multiline Styles", "Text styles"}) {
        std::string row = tablesRow(sum, label);
        ASSERT_EQ(row.size(), 76u) << label;
        // Columns 31 to 57 are Deleted, Added and Changed.
        EXPECT_EQ(row.substr(31, 27), "        .        .        .") << label;
        // Columns 22 to 30 and 67 to 75 are the old and new counts.
        EXPECT_EQ(row.substr(22, 9), row.substr(67, 9)) << label;
    }
    // The variable file is not set: no Variables row.
    EXPECT_EQ(tablesRow(sum, "Variables"), "");
    EXPECT_EQ(section("VARIABLES"), std::vector<std::string>{";Not checked"});
}

TEST_F(CalcTablesTest, RenamedBlockIsDeletedThenAdded) {
    Drawing a;
    a.addBlock(L"ALPHA");
    a.addBlock(L"BETA");
    a.addBlock(L"GAMMA");
    saveOld(a);
    Drawing b(dwg(L"old.dxf"));
    // The rename keeps the record, but records are paired by name.
    editBlock(b, L"BETA", [](AcDbBlockTableRecord* r) { r->setName(L"BETA2"); });
    saveNew(b);
    SH_WriteInt(L"ReportUnchanged", 1);
    ASSERT_TRUE(succeeded(compare()));
    // BETA is reported where it stood in the old table, and BETA2 comes after all old entries.
    EXPECT_EQ(section("BLOCKS"), (std::vector<std::string>{"ALPHA=UNCHANGED", "BETA=DELETED",
                                                           "GAMMA=UNCHANGED", "BETA2=ADDED"}));
}

TEST_F(CalcTablesTest, AnonymousAndLayoutBlocksAreLeftOut) {
    Drawing a;
    a.addBlock(L"*U1");
    a.addBlock(L"KEEP");
    saveOld(a);
    Drawing b(dwg(L"old.dxf"));
    b.addBlock(L"*U2");
    saveNew(b);
    SH_WriteInt(L"ReportUnchanged", 1);
    ASSERT_TRUE(succeeded(compare()));
    EXPECT_EQ(section("BLOCKS"), std::vector<std::string>{"KEEP=UNCHANGED"});
    // Only KEEP counts on either side; *U1 and *U2 add nothing to the row.
    EXPECT_EQ(tablesRow(summary(), "Block definitions"),
              "Block definitions             1        .        .        .        1        1");
}

// An external drawing's block is in no line and no count, and is gone from both side
// databases afterwards (the difference drawings are saved from them).
TEST_F(CalcTablesTest, XrefBlocksAreErasedAndLeftOut) {
    Drawing a;
    a.addBlock(L"SITE");
    a.addBlock(L"LOCAL");
    // The model-space line is edited so that the job finds graphical differences and saves the
    // difference drawings checked below.
    std::uint64_t line = a.addLine(0, 0, 1, 1);
    saveOld(a);
    Drawing b(dwg(L"old.dxf"));
    b.edit<AcDbLine>(line, [](AcDbLine* l) { l->setEndPoint(AcGePoint3d(3, 3, 0)); });
    b.addBlock(L"PLAN");
    saveNew(b);
    // The flags are set in the saved files after saveNew, so the job reads both sides with them.
    markXrefBlock(native(dwg(L"old.dxf")), "SITE");
    markXrefBlock(native(dwg(L"new.dxf")), "SITE");
    markXrefBlock(native(dwg(L"new.dxf")), "PLAN");
    markXrefBlock(native(dwg(L"new.dxf")), "LOCAL");  // an xref in the new drawing only
    SH_WriteInt(L"ReportUnchanged", 1);
    ASSERT_TRUE(succeeded(compare()));
    std::vector<std::string> blocks = section("BLOCKS");
    // No BLOCKS line may mention SITE or PLAN, whatever its state.
    for (const std::string& line : blocks) EXPECT_EQ(line.find("SITE"), std::string::npos) << line;
    for (const std::string& line : blocks) EXPECT_EQ(line.find("PLAN"), std::string::npos) << line;
    for (const wchar_t* file : {L"MDLX_OCH.DWG", L"MDLX_NCH.DWG"}) {
        // These are read from old.CMP because this is the test's first run.
        Drawing diff(std::wstring(L"C:\\dwg\\old.CMP\\") + file);
        AcDbBlockTable* table = nullptr;
        ASSERT_EQ(diff.db()->getSymbolTable(table, AcDb::kForRead), Acad::eOk);
        EXPECT_FALSE(table->has(L"SITE")) << utf8(file);
        EXPECT_FALSE(table->has(L"PLAN")) << utf8(file);
        table->close();
    }
}

// A block that is an external drawing in the old drawing and an ordinary block in the new
// one is added: the old definition is erased before the new walk looks the name up.
TEST_F(CalcTablesTest, OldXrefNewBlockIsAdded) {
    Drawing a;
    a.addBlock(L"SITE");
    saveOld(a);
    saveNew(a);
    // Only the old side's SITE is an xref. The new side keeps it as an ordinary block, so it is
    // reported as ADDED, with no DELETED line.
    markXrefBlock(native(dwg(L"old.dxf")), "SITE");
    SH_WriteInt(L"ReportUnchanged", 1);
    ASSERT_TRUE(succeeded(compare()));
    EXPECT_EQ(section("BLOCKS"), std::vector<std::string>{"SITE=ADDED"});
}

TEST_F(CalcTablesTest, LayerRules) {
    Drawing a;
    a.addLayer(L"OFF");
    a.addLayer(L"FROZEN");
    addLayerColored(a, L"RED", 1);
    a.addLayer(L"DASHED");
    // DASH has one dash and one gap. The DASHED layer is pointed at it below, so a pattern change
    // reaches that layer only through its linetype.
    addLinetype(a, L"DASH", "dashes", {{0.5}, {-0.25}});
    editLayer(a, L"DASHED", [&](AcDbLayerTableRecord* l) {
        AcDbLinetypeTable* lt = nullptr;
        a.db()->getSymbolTable(lt, AcDb::kForRead);
        AcDbObjectId id;
        lt->getAt(L"DASH", id);
        lt->close();
        l->setLinetypeObjectId(id);
    });
    addLayerColored(a, L"XREF|WALLS", 3);
    saveOld(a);
    Drawing b(dwg(L"old.dxf"));
    // Turning a layer off or freezing it is not reported: OFF and FROZEN stay UNCHANGED.
    editLayer(b, L"OFF", [](AcDbLayerTableRecord* l) { l->setIsOff(true); });
    editLayer(b, L"FROZEN", [](AcDbLayerTableRecord* l) { l->setIsFrozen(true); });
    editLayer(b, L"RED", [](AcDbLayerTableRecord* l) {
        AcCmColor c;
        c.setColorIndex(2);
        l->setColor(c);
    });
    // A lineweight change makes XREF|WALLS CHANGED; the bar in its name does not keep the layer
    // out.
    editLayer(b, L"XREF|WALLS", [](AcDbLayerTableRecord* l) { l->setLineWeight(AcDb::kLnWt050); });
    // The layer's linetype keeps its name but gets another pattern.
    editLinetypeGroups(b, L"DASH", [](arx::GroupList& g) {
        for (auto& group : g.items())
            if (group.code == 49 && group.value == "0.5") group.value = "0.75";
    });
    // A name that holds '=' is written as is, which gives the line A=B=ADDED.
    addLayerColored(b, L"A=B", 4);
    saveNew(b);
    SH_WriteInt(L"ReportUnchanged", 1);
    ASSERT_TRUE(succeeded(compare()));
    EXPECT_EQ(
        section("LAYERS"),
        (std::vector<std::string>{"0=UNCHANGED", "OFF=UNCHANGED", "FROZEN=UNCHANGED", "RED=CHANGED",
                                  "DASHED=UNCHANGED", "XREF|WALLS=CHANGED", "A=B=ADDED"}));
    // DASH is CHANGED, while DASHED, which uses it, stays UNCHANGED.
    EXPECT_EQ(section("LINETYPES"),
              (std::vector<std::string>{"Continuous=UNCHANGED", "DASH=CHANGED"}));
}

TEST_F(CalcTablesTest, LinetypeRules) {
    Drawing a;
    addLinetype(a, L"SHAPED", "", {{0.5}, {-0.2, 4, 131}});
    addLinetype(a, L"TEXTED", "with text", {{0.5}, {-0.2, 2, 0, "GAS"}});
    addLinetype(a, L"TEXTCASE", "with text", {{0.5}, {-0.2, 2, 0, "GAS"}});
    addLinetype(a, L"REAL", "", {{0.5}, {-0.25}});
    addLinetype(a, L"COMMENT", "Border", {{0.5}});
    saveOld(a);
    Drawing b(dwg(L"old.dxf"));
    // Rewrites one group of a linetype record in the new drawing. The expectation fails when no
    // group with that code and value exists, so a wrong code or value cannot pass unnoticed.
    auto setGroup = [&](const wchar_t* name, int code, const char* from, const char* to) {
        editLinetypeGroups(b, name, [&](arx::GroupList& g) {
            bool found = false;
            for (auto& group : g.items())
                if (group.code == code && group.value == from) group.value = to, found = true;
            EXPECT_TRUE(found) << code << " " << from;
        });
    };
    setGroup(L"SHAPED", 74, "4", "5");       // only the shape's UCS orientation
    setGroup(L"TEXTED", 9, "GAS", "WATER");  // another text
    setGroup(L"TEXTCASE", 9, "GAS", "gas");  // letter case only
    // Makes one segment length differ by 0.0000005, which is judged against LastPrecision below.
    setGroup(L"REAL", 49, "-0.25", "-0.2500005");
    setGroup(L"COMMENT", 3, "Border", "BORDER");
    // The pseudo linetypes in another letter case.
    editRecord<AcDbLinetypeTable, AcDbLinetypeTableRecord>(
        b, L"ByLayer", [](AcDbLinetypeTableRecord* r) { r->setName(L"BYLAYER"); });
    editRecord<AcDbLinetypeTable, AcDbLinetypeTableRecord>(
        b, L"ByBlock", [](AcDbLinetypeTableRecord* r) { r->setName(L"byblock"); });
    saveNew(b);
    SH_WriteInt(L"ReportUnchanged", 1);
    // At precision 0.000001, REAL's difference of 0.0000005 is within the bound.
    SH_WriteString(L"LastPrecision", L"0.000001");
    ASSERT_TRUE(succeeded(compare()));
    // TEXTCASE and COMMENT differ only in the letter case of their text and description, so they
    // stay UNCHANGED; SHAPED and TEXTED are CHANGED.
    EXPECT_EQ(
        section("LINETYPES"),
        (std::vector<std::string>{"Continuous=UNCHANGED", "SHAPED=CHANGED", "TEXTED=CHANGED",
                                  "TEXTCASE=UNCHANGED", "REAL=UNCHANGED", "COMMENT=UNCHANGED"}));
    // At a ten times finer precision the same 0.0000005 counts as a change; this second run reads
    // old_1.CMP.
    SH_WriteString(L"LastPrecision", L"0.0000001");
    ASSERT_TRUE(succeeded(compare()));
    // Index 4 is REAL, which follows Continuous and the first three linetypes.
    EXPECT_EQ(section("LINETYPES")[4], "REAL=CHANGED");
}

TEST_F(CalcTablesTest, DimensionStyleRules) {
    Drawing a;
    for (const wchar_t* name : {L"FIT", L"FRAC", L"ARROW", L"EXACT", L"BLOCK"})
        addDimStyle(a, name);
    // EXACT starts at arrow size 0.25, so the change to 0.75 below is a difference of exactly 0.5.
    editDimStyle(a, L"EXACT", [](AcDbDimStyleTableRecord* r) { r->setdimasz(0.25); });
    a.addBlock(L"ARROWHEAD");
    saveOld(a);
    Drawing b(dwg(L"old.dxf"));
    editDimStyle(b, L"FIT", [](AcDbDimStyleTableRecord* r) { r->setdimatfit(0); });
    editDimStyle(b, L"FRAC", [](AcDbDimStyleTableRecord* r) { r->setdimfrac(2); });
    editDimStyle(b, L"ARROW", [](AcDbDimStyleTableRecord* r) { r->setdimasz(0.5); });
    editDimStyle(b, L"EXACT", [](AcDbDimStyleTableRecord* r) { r->setdimasz(0.75); });
    editDimStyle(b, L"BLOCK", [&](AcDbDimStyleTableRecord* r) {
        AcDbBlockTable* bt = nullptr;
        b.db()->getSymbolTable(bt, AcDb::kForRead);
        AcDbObjectId id;
        bt->getAt(L"ARROWHEAD", id);
        bt->close();
        // The ARROWHEAD block's handle is written in hex text into group 342 of the BLOCK record.
        char handle[32];
        std::snprintf(handle, sizeof handle, "%llX",
                      static_cast<unsigned long long>(id.handle().value()));
        r->groups().set(342, handle, "AcDbDimStyleTableRecord");
        EXPECT_EQ(r->changed(), Acad::eOk);
    });
    saveNew(b);
    SH_WriteInt(L"ReportUnchanged", 1);
    SH_WriteString(L"LastPrecision", L"0.5");  // the bound is included
    ASSERT_TRUE(succeeded(compare()));
    // FIT and FRAC stay UNCHANGED in both runs even though their settings changed; BLOCK is
    // CHANGED at either precision.
    EXPECT_EQ(section("DIMSTYLES"),
              (std::vector<std::string>{"Standard=UNCHANGED", "FIT=UNCHANGED", "FRAC=UNCHANGED",
                                        "ARROW=UNCHANGED", "EXACT=UNCHANGED", "BLOCK=CHANGED"}));
    // At 0.25, EXACT's difference of 0.5 exceeds the bound, and ARROW also turns CHANGED.
    SH_WriteString(L"LastPrecision", L"0.25");
    ASSERT_TRUE(succeeded(compare()));
    EXPECT_EQ(section("DIMSTYLES"),
              (std::vector<std::string>{"Standard=UNCHANGED", "FIT=UNCHANGED", "FRAC=UNCHANGED",
                                        "ARROW=CHANGED", "EXACT=CHANGED", "BLOCK=CHANGED"}));
}

// The fill colour is compared as a whole colour, element colours by their index.
TEST_F(CalcTablesTest, MultilineStyleColours) {
    struct Case {
        const char* what;
        std::function<void(AcDbMlineStyle*)> edit;
        const char* expected;
    };
    auto red = [] {
        AcCmColor c;
        c.setRGB(255, 0, 0);
        return c;
    };
    auto index = [](int i) {
        AcCmColor c;
        c.setColorIndex(static_cast<std::uint16_t>(i));
        return c;
    };
    // Each case edits a fresh load of old.dxf, so the edits never add up, and each run gets its
    // own job folder through runs.
    const Case cases[] = {
        {"fill index", [&](AcDbMlineStyle* s) { s->setFillColor(index(3)); }, "Standard=CHANGED"},
        {"fill true colour of the same index", [&](AcDbMlineStyle* s) { s->setFillColor(red()); },
         "Standard=CHANGED"},
        {"element index",
         [&](AcDbMlineStyle* s) {
             double offset;
             AcCmColor color;
             AcDbObjectId lt;
             s->getElementAt(0, offset, color, lt);
             s->setElement(0, offset, index(5), lt);
         },
         "Standard=CHANGED"},
        {"element true colour of the same index",
         [&](AcDbMlineStyle* s) {
             double offset;
             AcCmColor color;
             AcDbObjectId lt;
             s->getElementAt(0, offset, color, lt);
             s->setElement(0, offset, red(), lt);
         },
         "Standard=UNCHANGED"},
    };
    SH_WriteInt(L"ReportUnchanged", 1);
    Drawing a;
    // On the old side, the fill and the first element both use colour index 1; each case changes
    // exactly one of them.
    editStandardMlineStyle(a, [&](AcDbMlineStyle* s) {
        s->setFillColor(index(1));
        double offset;
        AcCmColor color;
        AcDbObjectId lt;
        ASSERT_EQ(s->getElementAt(0, offset, color, lt), Acad::eOk);
        s->setElement(0, offset, index(1), lt);
    });
    saveOld(a);
    for (const Case& c : cases) {
        Drawing b(dwg(L"old.dxf"));
        editStandardMlineStyle(b, c.edit);
        saveNew(b);
        ASSERT_TRUE(succeeded(compare())) << c.what;
        EXPECT_EQ(section("MLINESTYLES"), std::vector<std::string>{c.expected}) << c.what;
    }
}

TEST_F(CalcTablesTest, TextStyleRules) {
    // The job must find the shape file on the support path.
    writeFile(driveC + "/dwg/symbols.shx", "");
    arx::setSupportPath({L"C:\\dwg\\"});
    Drawing a;
    // Styles added with the last argument true (SYMBOLS here, MORE in the new drawing) are left
    // out of both the section and the counts.
    addTextStyle(a, L"SYMBOLS", L"symbols.shx", true);
    addTextStyle(a, L"NOTES", L"romans.shx");
    addTextStyle(a, L"WIDE", L"romans.shx");
    addTextStyle(a, L"TITLE", L"arial.ttf");
    saveOld(a);
    Drawing b(dwg(L"old.dxf"));
    // Only the letter case of the file name changes, and NOTES stays UNCHANGED.
    editTextStyle(b, L"NOTES", [](AcDbTextStyleTableRecord* r) { r->setFileName(L"ROMANS.SHX"); });
    editTextStyle(b, L"WIDE", [](AcDbTextStyleTableRecord* r) {
        // The value is set through the record's group list, and changed() must accept it; at
        // LastPrecision 0.5, WIDE stays UNCHANGED.
        r->groups().setReal(41, 1.5, "AcDbTextStyleTableRecord");
        EXPECT_EQ(r->changed(), Acad::eOk);
    });
    editTextStyle(b, L"TITLE",
                  [](AcDbTextStyleTableRecord* r) { r->setFont(L"Arial", true, false, 0, 34, 0); });
    addTextStyle(b, L"MORE", L"symbols.shx", true);
    saveNew(b);
    SH_WriteInt(L"ReportUnchanged", 1);
    SH_WriteString(L"LastPrecision", L"0.5");
    ASSERT_TRUE(succeeded(compare()));
    EXPECT_EQ(section("TEXTSTYLES"),
              (std::vector<std::string>{"Standard=UNCHANGED", "NOTES=UNCHANGED", "WIDE=UNCHANGED",
                                        "TITLE=CHANGED"}));
    // Old and new each count Standard, NOTES, WIDE and TITLE, which makes 4; TITLE is the only one
    // changed.
    EXPECT_EQ(tablesRow(summary(), "Text styles"),
              "Text styles                   4        .        .        1        3        4");
}

// A cancel while a block definition's contents are matched ends the job with the abort;
// the table comparison stops in its first section.
TEST_F(CalcTablesTest, CancelDuringBlockMatching) {
    Drawing a;
    a.addBlock(L"BIG");
    // Both sides get the same BIG block of 300 lines, so nothing differs and the job still has to
    // match all of its contents.
    for (int i = 0; i < 300; ++i)
        a.add(new AcDbLine(AcGePoint3d(i, 0, 0), AcGePoint3d(i, 1, 0)), L"BIG");
    saveOld(a);
    saveNew(a);
    int seen = 0;
    // Counts the changes of dialog 141 and clicks Cancel on the third one.
    win::user().onModelessChange(141, [&](win::DialogView& v, const std::vector<std::wstring>&) {
        if (++seen == 3) v.click(IDCANCEL);
    });
    EXPECT_EQ(compare(), L"(nil \"\" \"User requested abort.\")");
    // The summary is still written and has its Tables heading, but the table report stops before
    // DIMSTYLES, the section after BLOCKS.
    EXPECT_NE(summary().find("\r\nTables "), std::string::npos);
    EXPECT_EQ(tableReport().find("[DIMSTYLES]"), std::string::npos);
    EXPECT_FALSE(hasDrawings());
}

// A failure inside entity matching of a block definition is the one the user sees.
TEST_F(CalcTablesTest, FailureInsideABlockDefinition) {
    Drawing a;
    a.addBlock(L"DOOR");
    std::uint64_t line = a.addLine(0, 0, 1, 1);
    saveOld(a);
    Drawing b(dwg(L"old.dxf"));
    // The edited line gives the job graphical differences, so without the failure it would make
    // drawings.
    b.edit<AcDbLine>(line, [](AcDbLine* l) { l->setEndPoint(AcGePoint3d(2, 2, 0)); });
    saveNew(b);
    fault::arm("AcDbBlockTableRecord::newIterator", 3);  // model space takes the first two
    std::wstring result = compare();
    // The message names CL_new as the failing file; the escaped \t and \n are how the printed list
    // shows a tab and a newline.
    EXPECT_NE(result.find(L"File   \\t: CL_new\\n"), std::wstring::npos) << utf8(result);
    EXPECT_EQ(tableReport().find("[DIMSTYLES]"), std::string::npos);
    EXPECT_FALSE(hasDrawings());
}

// Every failing host call of the table comparison ends the job with the internal error of
// CL_tables and no difference drawings. For each fault point, every call made while the
// tables are compared is made to fail in turn.
TEST_F(CalcTablesTest, FailingHostCallsAreInternalErrors) {
    // The variable file lists hyperlinkbase and projectname, so the two database getters among the
    // points below get called.
    writeFile(driveC + "/dwg/vars.txt",
              "OstelMirandolexVarfile2.0\nhyperlinkbase projectname clayer cmlstyle\n");
    Drawing a;
    a.addBlock(L"SITE");
    addLinetype(a, L"GAS", "gas line", {{0.5}, {-0.2, 2, 0, "GAS"}});
    addTextStyle(a, L"NOTES", L"romans.shx");
    a.addLayer(L"WALLS");
    std::uint64_t line = a.addLine(0, 0, 1, 1);
    saveOld(a);
    Drawing b(dwg(L"old.dxf"));
    b.edit<AcDbLine>(line, [](AcDbLine* l) { l->setEndPoint(AcGePoint3d(2, 2, 0)); });
    saveNew(b);
    // SITE is an xref on both sides, so the comparison erases it on each side and the erase point
    // has calls to fail.
    markXrefBlock(native(dwg(L"old.dxf")), "SITE");
    markXrefBlock(native(dwg(L"new.dxf")), "SITE");

    // kBefore means the table report has no [BLOCKS] heading; kAfter means the summary ends with
    // its closing rule; kTables is anything in between.
    enum Phase { kBefore, kTables, kAfter };
    const std::string rule(76, '-');
    // Runs the job with the nth call of `point` failing; the phase it failed in.
    auto runWith = [&](const char* point, int nth, std::wstring& result) {
        // A fresh host: an object whose close failed stays open in the host it failed in.
        startHost();
        fs::remove_all(driveC + "/dwg/old.CMP");
        runs = 0;
        SH_WriteString(L"VarFile", L"C:\\dwg\\vars.txt");
        fault::arm(point, nth);
        result = compare();
        fault::disarmAll();
        // Either report may be missing after an early failure, and is then read as empty.
        std::string sum = fs::exists(jobDir() + "MDLX_SUM.TXT") ? summary() : "";
        std::string tbl = fs::exists(jobDir() + "MDLX_TBL.TXT") ? tableReport() : "";
        if (tbl.find("\r\n[BLOCKS]\r\n") == std::string::npos) return kBefore;
        // 84 is the 76-character rule plus four CRLF pairs, the ending the summary has once its
        // Tables section is complete.
        if (sum.size() >= 84 && sum.substr(sum.size() - 84) == rule + "\r\n\r\n\r\n\r\n")
            return kAfter;
        return kTables;
    };
    const char* const points[] = {
        "AcDbDatabase::getSymbolTable",
        "AcDbSymbolTable::newIterator",
        "AcDbSymbolTableIterator::getRecordId",
        "acdbOpenObject",
        "AcDbSymbolTableRecord::getName",
        "AcDbObject::close",
        "AcDbObject::upgradeOpen",
        "AcDbObject::erase",
        "AcDbDatabase::getMLStyleDictionary",
        "AcDbDictionary::newIterator",
        "AcDbMlineStyle::getElementAt",
        "AcDbLinetypeTableRecord::comments",
        "AcDbLinetypeTableRecord::textAt",
        "AcDbTextStyleTableRecord::fileName",
        "AcDbTextStyleTableRecord::bigFontFileName",
        "AcDbTextStyleTableRecord::font",
        "AcDbDatabase::getHyperlinkBase",
        "AcDbDatabase::getProjectName",
        "fclose",
    };
    for (const char* point : points) {
        // The calls of a whole run, then the first call made in the table phase.
        std::wstring result;
        // An nth beyond any real call count leaves the point working, so the whole run must finish
        // and succeed.
        ASSERT_EQ(runWith(point, 1 << 30, result), kAfter) << point << ": " << utf8(result);
        ASSERT_TRUE(succeeded(result)) << point;
        // Counts the calls in a fresh host with a cleared job folder, the same conditions runWith
        // sets up.
        startHost();
        fault::arm(point, 1 << 30);
        fs::remove_all(driveC + "/dwg/old.CMP");
        runs = 0;
        compare();
        const int total = fault::calls(point);
        fault::disarmAll();
        // Binary search for the first nth whose failure no longer falls before the tables,
        // assuming the phase only moves forward as nth grows. With total 10 and calls 1 to 4
        // before the tables: mid 6 sets high 6, mid 3 sets low 4, mid 5 sets high 5, mid 4 sets
        // high 4, so low ends at 4.
        int low = 1, high = total + 1;  // the first nth not before the tables
        while (low < high) {
            int mid = (low + high) / 2;
            if (runWith(point, mid, result) == kBefore)
                low = mid + 1;
            else
                high = mid;
        }
        int failures = 0;
        // Fails each call of the table phase in turn and stops at the first one that fails outside
        // it. If no call falls in that phase, low is total + 1 and failures stays 0.
        for (int nth = low; nth <= total; ++nth) {
            Phase phase = runWith(point, nth, result);
            if (phase != kTables) break;
            if (succeeded(result)) continue;  // a name looked up and not found is no failure
            ++failures;
            EXPECT_NE(result.find(L"File   \\t: CL_tables\\n"), std::wstring::npos)
                << point << " " << nth << ": " << utf8(result);
            EXPECT_FALSE(hasDrawings()) << point << " " << nth;
        }
        // Each point must bring down the table comparison at least once.
        EXPECT_GE(failures, 1) << point;
    }
}

}  // namespace
}  // namespace mdlx::test

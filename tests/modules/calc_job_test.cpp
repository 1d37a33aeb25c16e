// The detailed compare job through the real calc module: set-up and job directory, pairing
// and comparison rules, outcome and difference drawings, reports, extents and progress.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "Shared/SH_registry.h"
#include "arx/db/file_error.h"
#include "arx/db/file_error_internal.h"
#include "arx/entities/block_reference.h"
#include "arx/entities/entity_kinds.h"
#include "arx/entities/text.h"
#include "arx/lisp/lisp.h"
#include "arx/tables/block_table.h"
#include "arx/tables/records.h"
#include "core/fault.h"
#include "core/text.h"
#include "support/drawing_builder.h"
#include "support/host_fixture.h"
#include "win/user.h"
#include "win/window_messages.h"

namespace mdlx::test {
namespace {

namespace fs = std::filesystem;

// Repeats CalcFixture's set-up with wide names: a C:\dwg folder for the drawings, a started host,
// and output location 0, which OutputLocations shows puts the job directory beside the old
// drawing.
class CalcJobTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        temp.mkdir("c/dwg");
        startHost();
        SH_WriteInt(L"OutputLocationType", 0);  // beside the old drawing
    }

    // Runs the job on two drawings of C:\dwg\ and gives the printed result list.
    std::wstring compare(const std::wstring& oldName, const std::wstring& newName) {
        // Separators are doubled once for C++ and once for the LISP reader, so the job gets single
        // backslashes. The printed result escapes them again, which is why expected results are
        // written with four backslashes per separator.
        return lisp(L"(MDLX_CALC_NEW \"C:\\\\dwg\\\\" + oldName + L"\" \"C:\\\\dwg\\\\" + newName +
                    L"\")");
    }
    static std::wstring dwg(const wchar_t* name) { return std::wstring(L"C:\\dwg\\") + name; }

    // The files of a job directory (native folder under drive C:).
    std::set<std::string> jobFiles(const std::string& dir) {
        std::set<std::string> names;
        // Lists only the directory's own entries, not those of subfolders; std::filesystem throws
        // if the directory does not exist.
        for (auto& e : fs::directory_iterator(driveC + "/" + dir))
            names.insert(e.path().filename().string());
        return names;
    }
    std::string report(const std::string& dir, const char* file) {
        return readFile(driveC + "/" + dir + "/" + file);
    }
    // The entity section's row for `type`, or empty.
    std::string row(const std::string& summary, const std::string& type) {
        // Matching from a line break up to a trailing space keeps "Line" from matching inside
        // another row's name. The result is the whole row without its CRLF, or the rest of the
        // report if no CRLF follows.
        size_t at = summary.find("\r\n" + type + " ");
        if (at == std::string::npos) return "";
        return summary.substr(at + 2, summary.find("\r\n", at + 2) - at - 2);
    }

    // A drawing with two lines, a circle and a text, saved as old.dxf; its handles.
    struct Base {
        // Handles of the base entities, so later revisions can edit or erase those very entities.
        std::uint64_t line1, line2, circle, text;
    };
    Base makeOld() {
        // Two lines from the origin along x and y, a circle of radius 2 at (5,5), and a 0.5-high
        // text "Room" with an empty style id: four model-space entities, the Total that
        // SummaryReportAndReadme expects.
        Drawing d;
        Base b;
        b.line1 = d.addLine(0, 0, 10, 0);
        b.line2 = d.addLine(0, 0, 0, 10);
        b.circle = d.add(new AcDbCircle(AcGePoint3d(5, 5, 0), AcGeVector3d(0, 0, 1), 2));
        b.text = d.add(new AcDbText(AcGePoint3d(1, 1, 0), L"Room", AcDbObjectId(), 0.5));
        d.save(dwg(L"old.dxf"));
        return b;
    }
};

TEST_F(CalcJobTest, ArgumentsAreTwoStrings) {
    // A number in either place and a third string are each refused with the same text; the second
    // element, the job directory on success, stays empty.
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"(MDLX_CALC_NEW \"a.dwg\" 1)", L"(nil \"\" \"Wrong arguments\")"},
        {L"(MDLX_CALC_NEW 1 \"a.dwg\")", L"(nil \"\" \"Wrong arguments\")"},
        {L"(MDLX_CALC_NEW \"a\" \"b\" \"c\")", L"(nil \"\" \"Wrong arguments\")"},
    };
    for (auto& [call, expected] : cases) EXPECT_EQ(lisp(call), expected) << utf8(call);
    // 260 characters is too long for either parameter, and the message names whichever parameter
    // is long while the other stays short.
    std::wstring longPath(260, L'x');
    EXPECT_EQ(lisp(L"(MDLX_CALC_NEW \"" + longPath + L"\" \"b\")"),
              L"(nil \"\" \"First parameter too long\")");
    EXPECT_EQ(lisp(L"(MDLX_CALC_NEW \"a\" \"" + longPath + L"\")"),
              L"(nil \"\" \"Second parameter too long\")");
}

TEST_F(CalcJobTest, SingleArgumentComparesADrawingWithItself) {
    // With one argument the job compares old.dxf with itself, so only the four report files
    // appear. LastDir holds single backslashes because it is a setting, not a printed result.
    makeOld();
    EXPECT_EQ(lisp(L"(MDLX_CALC_NEW \"C:\\\\dwg\\\\old.dxf\")"),
              L"(T \"C:\\\\dwg\\\\old.CMP\\\\\" \"No differences were detected.\\nOnly the reports "
              L"were generated.\\n\\n\")");
    EXPECT_EQ(jobFiles("dwg/old.CMP"), (std::set<std::string>{"MDLX_EXT.DAT", "MDLX_SUM.TXT",
                                                              "MDLX_TBL.TXT", "README.TXT"}));
    std::wstring lastDir;
    ASSERT_TRUE(SH_ReadString(L"LastDir", lastDir));
    EXPECT_EQ(lastDir, L"C:\\dwg\\old.CMP\\");
}

TEST_F(CalcJobTest, NumberedJobDirectories) {
    // With Maxdirs 2 the free names are old.CMP, old_1.CMP and old_2.CMP. The fourth job fails
    // naming old_2.CMP, the last name tried; with Maxdirs 0 the message's path is empty.
    makeOld();
    Drawing(dwg(L"old.dxf")).save(dwg(L"new.dxf"));
    SH_WriteInt(L"Maxdirs", 2);
    EXPECT_NE(compare(L"old.dxf", L"new.dxf").find(L"\"C:\\\\dwg\\\\old.CMP\\\\\""),
              std::wstring::npos);
    EXPECT_NE(compare(L"old.dxf", L"new.dxf").find(L"\"C:\\\\dwg\\\\old_1.CMP\\\\\""),
              std::wstring::npos);
    EXPECT_NE(compare(L"old.dxf", L"new.dxf").find(L"\"C:\\\\dwg\\\\old_2.CMP\\\\\""),
              std::wstring::npos);
    EXPECT_EQ(compare(L"old.dxf", L"new.dxf"),
              L"(nil \"\" \"Could not create output directory C:\\\\dwg\\\\old_2.CMP\\\\\\nToo "
              L"many output "
              L"directories already exist.\\nPlease delete some, then try again.\")");
    SH_WriteInt(L"Maxdirs", 0);
    EXPECT_EQ(
        compare(L"old.dxf", L"new.dxf"),
        L"(nil \"\" \"Could not create output directory \\nToo many output directories already "
        L"exist.\\nPlease delete some, then try again.\")");
}

TEST_F(CalcJobTest, OutputLocations) {
    makeOld();
    temp.mkdir("c/other");
    temp.mkdir("c/out");
    Drawing(dwg(L"old.dxf")).save(L"C:\\other\\new.dxf");
    SH_WriteString(L"OutputLocationDir", L"C:\\out\\");
    // Types 0 to 3 place the directory beside the old drawing, beside the new one (so it is named
    // after new.dxf), in C:\tmp, and in OutputLocationDir. The 4 in the prefix check counts the
    // opening "(T" and the quote that follow it.
    const std::pair<int, const wchar_t*> cases[] = {
        {0, L"C:\\\\dwg\\\\old.CMP\\\\"},
        {1, L"C:\\\\other\\\\new.CMP\\\\"},
        {2, L"C:\\\\tmp\\\\old.CMP\\\\"},
        {3, L"C:\\\\out\\\\old.CMP\\\\"},
    };
    for (auto& [type, dir] : cases) {
        SH_WriteInt(L"OutputLocationType", type);
        std::wstring result =
            lisp(L"(MDLX_CALC_NEW \"C:\\\\dwg\\\\old.dxf\" \"C:\\\\other\\\\new.dxf\")");
        EXPECT_EQ(result.substr(0, 4 + std::wcslen(dir)), std::wstring(L"(T \"") + dir)
            << type << utf8(result);
    }
}

TEST_F(CalcJobTest, SettingsThatCannotPlaceAJobDirectoryAreRefused) {
    makeOld();
    const std::wstring longDir = L"C:\\" + std::wstring(250, L'd') + L"\\";
    const std::wstring longFile = L"C:\\dwg\\" + std::wstring(260, L'f') + L".dxf";
    struct Case {
        int locationType;
        std::wstring locationDir, lastOld, expected;
    } cases[] = {
        // A location the preferences never offer.
        {5, L"", L"C:\\dwg\\old.dxf",
         L"(nil \"\" \"Could not create output directory.\\nThe output location setting (5) is "
         L"none of those the preferences offer.\\nCheck the preferences.\")"},
        {-1, L"", L"C:\\dwg\\old.dxf",
         L"(nil \"\" \"Could not create output directory.\\nThe output location setting (-1) is "
         L"none of those the preferences offer.\\nCheck the preferences.\")"},
        // A stored drawing path longer than a path buffer.
        {0, L"", longFile, L"(nil \"\" \"First parameter too long\")"},
        // A job directory with no room left for its files' names.
        {3, longDir, L"C:\\dwg\\old.dxf",
         L"(nil \"\" \"Could not create output directory C:\\\\" + std::wstring(250, L'd') +
             L"\\\\old.CMP\\\\.\\nThe path is too long: a job directory may have at most 247 "
             L"characters.\")"},
    };
    for (const Case& c : cases) {
        SH_WriteInt(L"OutputLocationType", c.locationType);
        SH_WriteString(L"OutputLocationDir", c.locationDir.c_str());
        // With no arguments the job takes both drawings from LastOldFile and LastNewFile, so a
        // stored path that is too long gets the same text as a long first argument.
        SH_WriteString(L"LastOldFile", c.lastOld.c_str());
        SH_WriteString(L"LastNewFile", L"C:\\dwg\\old.dxf");
        EXPECT_EQ(lisp(L"(MDLX_CALC_NEW)"), c.expected) << c.locationType;
    }
    // None of the refused settings may have left the directory beside the old drawing.
    EXPECT_FALSE(fs::exists(driveC + "/dwg/old.CMP"));
}

TEST_F(CalcJobTest, UnreadableDrawings) {
    makeOld();
    // A missing file on either side is reported as that side's read failure.
    EXPECT_EQ(compare(L"missing.dxf", L"old.dxf"),
              L"(nil \"\" \"Reading old drawing failed.\\nIf the file is open in AutoCAD please "
              L"close it first.\")");
    EXPECT_EQ(compare(L"old.dxf", L"missing.dxf"),
              L"(nil \"\" \"Reading new drawing failed.\\nIf the file is open in AutoCAD please "
              L"close it first.\")");
    // Without arguments and without a last old drawing, the directory is made all the same.
    SH_WriteInt(L"OutputLocationType", 2);
    // No LastOldFile is stored in this test, so the stem is empty and output location 2 makes
    // C:\tmp\.CMP before reading the old drawing fails.
    EXPECT_EQ(lisp(L"(MDLX_CALC_NEW)"),
              L"(nil \"\" \"Reading old drawing failed.\\nIf the file is open in AutoCAD please "
              L"close it first.\")");
    EXPECT_TRUE(fs::is_directory(driveC + "/tmp/.CMP"));
}

// A DWG that cannot be converted (here the converter cannot start) is an unreadable drawing
// like any other, on either side; the reason is the host's, for the terminal.
TEST_F(CalcJobTest, DwgThatCannotBeConvertedIsUnreadable) {
    makeOld();
    {
        // A 128-byte file that begins with the text a DWG file starts with, so the job hands it to
        // the converter rather than reading it as DXF.
        std::ofstream dwgFile(driveC + "/dwg/plan.dwg", std::ios::binary);
        dwgFile << "AC1032" << std::string(122, '\0');
    }
    // The converter is armed before each side's run, so each read meets a converter that cannot
    // start.
    mdlx::fault::arm("convertDwgToDxf");
    EXPECT_EQ(compare(L"plan.dwg", L"old.dxf"),
              L"(nil \"\" \"Reading old drawing failed.\\nIf the file is open in AutoCAD please "
              L"close it first.\")");
    // The host keeps the reason for the last failed read, naming the file, apart from the message
    // the user gets.
    EXPECT_NE(mdlx::db::lastReadError().reason.find("plan.dwg: cannot start the DWG converter"),
              std::string::npos)
        << mdlx::db::lastReadError().reason;
    mdlx::fault::arm("convertDwgToDxf");
    EXPECT_EQ(compare(L"old.dxf", L"plan.dwg"),
              L"(nil \"\" \"Reading new drawing failed.\\nIf the file is open in AutoCAD please "
              L"close it first.\")");
    EXPECT_EQ(mdlx::fault::fired("convertDwgToDxf"), 1);
}

// One revision exercising each class: unchanged, changed, added and erased.
TEST_F(CalcJobTest, PairingSortsEntitiesIntoTheirClasses) {
    // Revision of the base: line2 now ends at (0,12) instead of (0,10), the text changes only its
    // case, the circle is erased, and a line from (20,20) to (30,30) is added.
    Base b = makeOld();
    Drawing d(dwg(L"old.dxf"));
    d.edit<AcDbLine>(b.line2, [](AcDbLine* l) { l->setEndPoint(AcGePoint3d(0, 12, 0)); });
    d.edit<AcDbText>(b.text, [](AcDbText* t) { t->setTextString(L"ROOM"); });  // case only
    d.erase(b.circle);
    d.addLine(20, 20, 30, 30);
    d.save(dwg(L"new.dxf"));

    // A job that finds differences succeeds with an empty message.
    EXPECT_EQ(compare(L"old.dxf", L"new.dxf"), L"(T \"C:\\\\dwg\\\\old.CMP\\\\\" \"\")");
    std::string summary = report("dwg/old.CMP", "MDLX_SUM.TXT");
    // Columns run Old DWG, Erased, Added, Changed, Unchngd, New DWG, with a dot for zero. Lines
    // show two old, one added, line2 changed, line1 unchanged and three new; the case-only text
    // edit counts as unchanged.
    EXPECT_EQ(row(summary, "Line"),
              "Line                          2        .        1        1        1        3");
    EXPECT_EQ(row(summary, "Circle"),
              "Circle                        1        1        .        .        .        .");
    EXPECT_EQ(row(summary, "Text"),
              "Text                          1        .        .        .        1        1");
    // Differences add six drawings, named by side (O or N) and class: unchanged, changed and
    // erased on the old side, unchanged, changed and added on the new one.
    EXPECT_EQ(jobFiles("dwg/old.CMP"),
              (std::set<std::string>{"MDLX_EXT.DAT", "MDLX_SUM.TXT", "MDLX_TBL.TXT", "README.TXT",
                                     "MDLX_NUN.DWG", "MDLX_NAD.DWG", "MDLX_NCH.DWG", "MDLX_OUN.DWG",
                                     "MDLX_ODL.DWG", "MDLX_OCH.DWG"}));

    // Each difference drawing holds exactly its class.
    auto countIn = [&](const wchar_t* file) {
        // Counts every entity in the difference drawing's *Model_Space by stepping an iterator
        // over it. The table and record are opened for read and closed again before the drawing is
        // dropped.
        Drawing diff(std::wstring(L"C:\\dwg\\old.CMP\\") + file);
        int n = 0;
        AcDbBlockTable* table = nullptr;
        diff.db()->getSymbolTable(table, AcDb::kForRead);
        AcDbBlockTableRecord* space = nullptr;
        table->getAt(L"*Model_Space", space, AcDb::kForRead);
        table->close();
        AcDbBlockTableRecordIterator* it = nullptr;
        space->newIterator(it);
        for (; !it->done(); it->step()) ++n;
        delete it;
        space->close();
        return n;
    };
    EXPECT_EQ(countIn(L"MDLX_OUN.DWG"), 2);  // line1 and the text
    EXPECT_EQ(countIn(L"MDLX_OCH.DWG"), 1);
    EXPECT_EQ(countIn(L"MDLX_ODL.DWG"), 1);
    EXPECT_EQ(countIn(L"MDLX_NUN.DWG"), 2);
    EXPECT_EQ(countIn(L"MDLX_NCH.DWG"), 1);
    EXPECT_EQ(countIn(L"MDLX_NAD.DWG"), 1);
}

// A new entity with a handle the old drawing gives to something else is added, and that
// old entity is erased.
TEST_F(CalcJobTest, HandleOnAnotherClassIsAddedAndErased) {
    Base b = makeOld();
    Drawing(dwg(L"old.dxf")).save(dwg(L"new.dxf"));
    // In the new file, the circle becomes a line that keeps the circle's handle and owner.
    std::vector<std::string> lines;
    // The text is split on LF with any CR dropped, then written back with the line ending it had,
    // so the edit keeps the file's form.
    std::string text = readFile(native(dwg(L"new.dxf"))), line;
    std::string eol = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    for (size_t pos = 0; pos < text.size();) {
        size_t next = text.find('\n', pos);
        line = text.substr(pos, next - pos);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        pos = next == std::string::npos ? text.size() : next + 1;
    }
    char handle[32];
    // The DXF writes handles as uppercase hexadecimal without leading zeros, so a handle of 0x2F
    // appears as 2F.
    std::snprintf(handle, sizeof handle, "%llX", static_cast<unsigned long long>(b.circle));
    size_t first = 0;
    // Steps two lines at a time over code and value pairs, matching a "  0" code with CIRCLE whose
    // value after the next code line is the handle. first stays 0 if nothing matches, since the
    // file's first pair opens a section, not an entity.
    for (size_t i = 0; i + 3 < lines.size(); i += 2)
        if (lines[i] == "  0" && lines[i + 1] == "CIRCLE" && lines[i + 3] == handle) first = i;
    ASSERT_NE(first, 0u);
    size_t last = first + 2;
    std::string owner;
    // The entity ends at the next "  0" code line; on the way, the value of code 330, the owner
    // handle, is kept for the replacement.
    for (; lines[last] != "  0"; last += 2)
        if (lines[last] == "330") owner = lines[last + 1];
    // A LINE on layer 0 from (0,0,0) to (1,1,0), carrying the circle's handle and owner, so the
    // pairing meets that handle on another class.
    std::vector<std::string> replacement = {"  0", "LINE",       "  5", handle, "330", owner,
                                            "100", "AcDbEntity", "  8", "0",    "100", "AcDbLine",
                                            " 10", "0.0",        " 20", "0.0",  " 30", "0.0",
                                            " 11", "1.0",        " 21", "1.0",  " 31", "0.0"};
    lines.erase(lines.begin() + first, lines.begin() + last);
    lines.insert(lines.begin() + first, replacement.begin(), replacement.end());
    std::string out;
    for (auto& l : lines) out += l + eol;
    writeFile(native(dwg(L"new.dxf")), out);

    std::wstring result = compare(L"old.dxf", L"new.dxf");
    ASSERT_EQ(result.substr(0, 2), L"(T") << utf8(result);
    std::string summary = report("dwg/old.CMP", "MDLX_SUM.TXT");
    // The circle counts as erased and the line as added: Line shows old 2, added 1, unchanged 2
    // and new 3.
    EXPECT_EQ(row(summary, "Circle"),
              "Circle                        1        1        .        .        .        .");
    EXPECT_EQ(row(summary, "Line"),
              "Line                          2        .        1        .        2        3");
}

// Every real of an entity is compared within the precision, the bound included: each
// coordinate of a point, z as well, and plain reals such as a radius.
TEST_F(CalcJobTest, PrecisionBoundIsIncluded) {
    Base b = makeOld();
    struct Edit {
        const char* what;
        const wchar_t* file;
        std::function<void(Drawing&)> apply;  // moves one value by 0.5
        const char* type;
        const char* unchanged;
        const char* changed;
    } edits[] = {
        {"x of an end point", L"x.dxf",
         [&](Drawing& d) {
             d.edit<AcDbLine>(b.line1,
                              [](AcDbLine* l) { l->setEndPoint(AcGePoint3d(10.5, 0, 0)); });
         },
         "Line", "Line                          2        .        .        .        2        2",
         "Line                          2        .        .        1        1        2"},
        {"z of an end point", L"z.dxf",
         [&](Drawing& d) {
             d.edit<AcDbLine>(b.line1,
                              [](AcDbLine* l) { l->setEndPoint(AcGePoint3d(10, 0, 0.5)); });
         },
         "Line", "Line                          2        .        .        .        2        2",
         "Line                          2        .        .        1        1        2"},
        {"radius", L"radius.dxf",
         [&](Drawing& d) {
             d.edit<AcDbCircle>(b.circle, [](AcDbCircle* c) { c->setRadius(2.5); });
         },
         "Circle", "Circle                        1        .        .        .        1        1",
         "Circle                        1        .        .        1        .        1"},
    };
    // Each precision paired with whether a 0.5 move must count as changed. The bound 0.5 itself is
    // within, 0.4999 and 0 are not; 10.5 - 10 and 2.5 - 2 are exactly 0.5 in binary, so rounding
    // cannot blur the bound case.
    const std::pair<const wchar_t*, bool> precisions[] = {
        {L"0.5", false}, {L"0.4999", true}, {L"0", true}};
    // Three edits at three precisions make nine jobs, old.CMP and old_1.CMP to old_8.CMP, which
    // Maxdirs 20 leaves room for.
    SH_WriteInt(L"Maxdirs", 20);
    int n = 0;
    for (const Edit& e : edits) {
        Drawing d(dwg(L"old.dxf"));
        e.apply(d);
        d.save(dwg(e.file));
        for (auto& [precision, changed] : precisions) {
            // The job reads its precision from LastPrecision, so each run uses the value stored
            // just before it.
            SH_WriteString(L"LastPrecision", precision);
            std::wstring result = compare(L"old.dxf", e.file);
            ASSERT_EQ(result.substr(0, 2), L"(T") << utf8(result);
            // The nth job's directory is old.CMP for the first run and old_n.CMP after that.
            std::string dir = n == 0 ? "dwg/old.CMP" : "dwg/old_" + std::to_string(n) + ".CMP";
            EXPECT_EQ(row(report(dir, "MDLX_SUM.TXT"), e.type), changed ? e.changed : e.unchanged)
                << e.what << " within " << utf8(precision);
            ++n;
        }
    }
}

TEST_F(CalcJobTest, AttributeValueChangesItsReference) {
    Drawing d;
    d.addBlock(L"DOOR");
    // Block DOOR with two references given D1 and D2; the revision opens the first reference's
    // first attribute through its iterator and sets it to D9.
    std::uint64_t ref = d.addReference(L"DOOR", 5, 5, L"D1");
    d.addReference(L"DOOR", 9, 9, L"D2");
    d.save(dwg(L"old.dxf"));
    Drawing r(dwg(L"old.dxf"));
    r.edit<AcDbBlockReference>(ref, [](AcDbBlockReference* br) {
        AcDbObjectIterator* it = br->attributeIterator();
        AcDbAttribute* attr = nullptr;
        ASSERT_EQ(acdbOpenObject(attr, it->objectId(), AcDb::kForWrite), Acad::eOk);
        attr->setTextString(L"D9");
        attr->close();
        delete it;
    });
    r.save(dwg(L"new.dxf"));
    ASSERT_EQ(compare(L"old.dxf", L"new.dxf").substr(0, 2), L"(T");
    // A change to an attribute's value alone makes its reference changed: one changed, one
    // unchanged, two on each side.
    EXPECT_EQ(row(report("dwg/old.CMP", "MDLX_SUM.TXT"), "BlockReference"),
              "BlockReference                2        .        .        1        1        2");
}

TEST_F(CalcJobTest, ExtendedDataComparedOnlyWhenAsked) {
    Base b = makeOld();
    Drawing d(dwg(L"old.dxf"));
    d.edit<AcDbLine>(b.line1, [](AcDbLine* l) {
        // Xdata under the application name ACAD holding one string, "note". The list acutBuildList
        // builds ends at the 0 and is released after setXData.
        resbuf* xd = acutBuildList(1001, L"ACAD", 1000, L"note", 0);
        EXPECT_EQ(l->setXData(xd), Acad::eOk);
        acutRelRb(xd);
    });
    d.save(dwg(L"new.dxf"));
    // With CompareXdata 0 the added xdata leaves line1 unchanged; with 1, the second job, in
    // old_1.CMP, counts it as changed.
    SH_WriteInt(L"CompareXdata", 0);
    ASSERT_EQ(compare(L"old.dxf", L"new.dxf").substr(0, 2), L"(T");
    EXPECT_EQ(row(report("dwg/old.CMP", "MDLX_SUM.TXT"), "Line"),
              "Line                          2        .        .        .        2        2");
    SH_WriteInt(L"CompareXdata", 1);
    ASSERT_EQ(compare(L"old.dxf", L"new.dxf").substr(0, 2), L"(T");
    EXPECT_EQ(row(report("dwg/old_1.CMP", "MDLX_SUM.TXT"), "Line"),
              "Line                          2        .        .        1        1        2");
}

TEST_F(CalcJobTest, SummaryReportAndReadme) {
    makeOld();
    Drawing(dwg(L"old.dxf")).save(dwg(L"new.dxf"));
    // Precision 0.001 is stored so that the report's precision line can be matched.
    SH_WriteString(L"LastPrecision", L"0.001");
    ASSERT_EQ(compare(L"old.dxf", L"new.dxf").substr(0, 2), L"(T");
    std::string summary = report("dwg/old.CMP", "MDLX_SUM.TXT");
    const std::string rule(76, '-');
    // The owner is the user the process runs for.
    const passwd* account = getpwuid(geteuid());
    // If the effective user has no password entry, the test expects "unregistered" as the owner.
    const std::string owner = account ? account->pw_name : "unregistered";
    EXPECT_EQ(summary.find("SUMMARY REPORT - Mirandolex 2018 v7.30 - " + owner + "\r\n"), 0u);
    // Each fixed part of the report must appear somewhere in it; the report date and the modified
    // time are left unchecked. The Total row shows all four entities unchanged on both sides.
    for (const std::string& line :
         {"\r\n" + rule + "\r\nReport date ",
          std::string("\r\nOld drawing C:\\dwg\\old.dxf\r\n            Last modified (tdupdate) "),
          std::string("\r\nNew drawing C:\\dwg\\new.dxf\r\n"),
          std::string("\r\nPrecision for numbers: 0.001. Xdata was compared.\r\n\r\n\r\nEntities "
                      "in Modelspace  Old DWG  Erased     Added  Changed  Unchngd  New DWG\r\n"),
          "\r\n" + rule + "\r\nTotal                       " +
              "  4        .        .        .        4        4\r\n\r\n\r\n"})
        EXPECT_NE(summary.find(line), std::string::npos) << line;
    // The size line carries the old drawing's byte count as the file system reports it.
    std::string size = "            Size " +
                       std::to_string(fs::file_size(native(dwg(L"old.dxf")))) + " bytes.\r\n";
    EXPECT_NE(summary.find(size), std::string::npos) << size;
    std::string readme = report("dwg/old.CMP", "README.TXT");
    // 56 is the first line's 54 characters plus its CRLF; the last 40 are the three file names
    // with their CRLFs, 14 + 14 + 12.
    EXPECT_EQ(readme.substr(0, 56), "This directory contains temporary drawings and reports\r\n");
    EXPECT_NE(readme.find("deleted safely:\r\n\r\nMirandolex - Old drawing.bak\r\n"),
              std::string::npos);
    EXPECT_EQ(readme.substr(readme.size() - 40), "MDLX_SUM.TXT\r\nMDLX_TBL.TXT\r\nREADME.TXT\r\n");
    // The job writes the table detail report's header block; the table comparison follows it.
    const std::string header = "[GENERAL]\r\nOLD=C:\\dwg\\old.dxf\r\nNEW=C:\\dwg\\new.dxf\r\n";
    EXPECT_EQ(report("dwg/old.CMP", "MDLX_TBL.TXT").substr(0, header.size()), header);
}

TEST_F(CalcJobTest, AnUnnamedUserOwnsAsUnregistered) {
    makeOld();
    // With GetUserNameW failing, the report names unregistered as the owner.
    fault::arm("GetUserNameW");
    ASSERT_EQ(compare(L"old.dxf", L"old.dxf").substr(0, 2), L"(T");
    EXPECT_EQ(report("dwg/old.CMP", "MDLX_SUM.TXT")
                  .find("SUMMARY REPORT - Mirandolex 2018 "
                        "v7.30 - unregistered\r\n"),
              0u);
}

TEST_F(CalcJobTest, EmptyModelSpace) {
    Drawing().save(dwg(L"old.dxf"));
    Drawing(dwg(L"old.dxf")).save(dwg(L"new.dxf"));
    // With nothing in model space the message starts with "Modelspace is empty." and every cell of
    // the Total row is a dot.
    EXPECT_EQ(compare(L"old.dxf", L"new.dxf"),
              L"(T \"C:\\\\dwg\\\\old.CMP\\\\\" \"Modelspace is empty.\\n\\nNo differences were "
              L"detected.\\nOnly the reports were generated.\\n\\n\")");
    std::string summary = report("dwg/old.CMP", "MDLX_SUM.TXT");
    EXPECT_NE(
        summary.find(
            "Total                         .        .        .        .        .        .\r\n"),
        std::string::npos);
}

TEST_F(CalcJobTest, ExtentsFileHoldsTheCommonExtents) {
    // The old extents run from (0,0,0) to (10,10,0), the new ones from (-5,2,0) to (8,20,3). The
    // file holds the smallest value of each coordinate, then the largest, as six doubles in 48
    // bytes: (-5,0,0) and (10,20,3).
    Drawing a;
    a.addLine(0, 0, 10, 10);
    a.db()->setExtmin(AcGePoint3d(0, 0, 0));
    a.db()->setExtmax(AcGePoint3d(10, 10, 0));
    a.save(dwg(L"old.dxf"));
    Drawing b(dwg(L"old.dxf"));
    b.db()->setExtmin(AcGePoint3d(-5, 2, 0));
    b.db()->setExtmax(AcGePoint3d(8, 20, 3));
    b.save(dwg(L"new.dxf"));
    ASSERT_EQ(compare(L"old.dxf", L"new.dxf").substr(0, 2), L"(T");
    std::string bytes = report("dwg/old.CMP", "MDLX_EXT.DAT");
    ASSERT_EQ(bytes.size(), 48u);
    double v[6];
    std::memcpy(v, bytes.data(), 48);  // the test machine is little-endian, as the file
    EXPECT_EQ(std::vector<double>(v, v + 6), (std::vector<double>{-5, 0, 0, 10, 20, 3}));
}

TEST_F(CalcJobTest, LockedLayersStayLockedInTheDifferenceDrawings) {
    // Layer FIXED is locked, as the check below reads it, and the only changed line lies on it;
    // the second line uses addLine's default layer and stays unchanged.
    Drawing d;
    d.addLayer(L"FIXED", true);
    std::uint64_t line = d.addLine(0, 0, 1, 1, L"FIXED");
    d.addLine(5, 5, 6, 6);
    d.save(dwg(L"old.dxf"));
    Drawing r(dwg(L"old.dxf"));
    r.edit<AcDbLine>(line, [](AcDbLine* l) { l->setEndPoint(AcGePoint3d(2, 2, 0)); });
    r.save(dwg(L"new.dxf"));
    ASSERT_EQ(compare(L"old.dxf", L"new.dxf").substr(0, 2), L"(T");
    // The two changed drawings and the old unchanged one, whose entity is not on FIXED, must all
    // still hold the layer locked.
    for (const wchar_t* file : {L"MDLX_OCH.DWG", L"MDLX_NCH.DWG", L"MDLX_OUN.DWG"}) {
        Drawing diff(std::wstring(L"C:\\dwg\\old.CMP\\") + file);
        AcDbLayerTable* table = nullptr;
        ASSERT_EQ(diff.db()->getSymbolTable(table, AcDb::kForRead), Acad::eOk);
        AcDbLayerTableRecord* layer = nullptr;
        ASSERT_EQ(table->getAt(L"FIXED", layer, AcDb::kForRead), Acad::eOk);
        EXPECT_TRUE(layer->isLocked()) << utf8(file);
        layer->close();
        table->close();
    }
}

TEST_F(CalcJobTest, CancelInTheProgressDialogAbortsTheJob) {
    Drawing d;
    // 300 lines give the job enough work for several updates of the dialog.
    for (int i = 0; i < 300; ++i) d.addLine(i, 0, i, 1);
    d.save(dwg(L"old.dxf"));
    Drawing(dwg(L"old.dxf")).save(dwg(L"new.dxf"));
    int seen = 0;
    // Every change of modeless dialog 141 is counted, and the third one clicks Cancel.
    win::user().onModelessChange(141, [&](win::DialogView& v, const std::vector<std::wstring>&) {
        if (++seen == 3) v.click(IDCANCEL);
    });
    EXPECT_EQ(compare(L"old.dxf", L"new.dxf"), L"(nil \"\" \"User requested abort.\")");
    EXPECT_GE(seen, 3);
    // What was written so far stays.
    EXPECT_TRUE(fs::exists(driveC + "/dwg/old.CMP/MDLX_SUM.TXT"));
}

TEST_F(CalcJobTest, UserBreakAbortsTheJob) {
    Base b = makeOld();
    (void)b;
    Drawing(dwg(L"old.dxf")).save(dwg(L"new.dxf"));
    // Escape is pressed before the call, and the job aborts with the same text as a Cancel in the
    // dialog.
    win::user().pressKey(VK_ESCAPE);
    EXPECT_EQ(compare(L"old.dxf", L"new.dxf"), L"(nil \"\" \"User requested abort.\")");
}

// The warning needs both: an old drawing saved later (by day, or on the same day by time)
// and a larger handle seed. The same moment is not later, an equal seed is not larger.
TEST_F(CalcJobTest, AgeWarningNeedsBothConditions) {
    makeOld();
    enum Order { Earlier, Same, Later };
    struct Case {
        const char* what;
        // Each of day, time and seed tells how the old drawing's value stands against the new
        // one's.
        Order day, time, seed;  // the old drawing's against the new one's
        bool warned;
    } cases[] = {
        {"later day, larger seed", Later, Same, Later, true},
        {"later time of the same day, larger seed", Same, Later, Later, true},
        {"later day although an earlier time, larger seed", Later, Earlier, Later, true},
        {"same moment, larger seed", Same, Same, Later, false},
        {"earlier time of the same day, larger seed", Same, Earlier, Later, false},
        {"earlier day, larger seed", Earlier, Later, Later, false},
        {"later day, equal seed", Later, Same, Same, false},
        {"later time, equal seed", Same, Later, Same, false},
        {"later day, smaller seed", Later, Same, Earlier, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        Drawing o(dwg(L"old.dxf")), r(dwg(L"old.dxf"));
        AcDbDate oldDate, newDate;
        // The new drawing sits at Julian day 2459000, fraction 0.5; the old one moves by a day and
        // by a quarter day. Later day with an earlier time gives 2459001 at 0.25, later by day, so
        // a warning; earlier day with a later time gives 2458999 at 0.75, not later.
        newDate.setJulianDay(2459000);
        newDate.setJulianFraction(0.5);
        oldDate.setJulianDay(2459000 + (c.day == Later) - (c.day == Earlier));
        oldDate.setJulianFraction(0.5 + 0.25 * ((c.time == Later) - (c.time == Earlier)));
        o.db()->setTdupdate(oldDate);
        r.db()->setTdupdate(newDate);
        // Both drawings start from old.dxf's handle seed, so raising one by one makes it strictly
        // larger.
        if (c.seed != Same) {
            Drawing& larger = c.seed == Later ? o : r;
            ASSERT_EQ(larger.db()->setHandseed(AcDbHandle(larger.db()->handseed().value() + 1)),
                      Acad::eOk);
        }
        // Each case saves its own pair oldN.dxf and newN.dxf, so each job gets its own oldN.CMP
        // and needs no numbered name.
        const std::wstring oldName = L"old" + std::to_wstring(n),
                           newName = L"new" + std::to_wstring(n);
        o.save(dwg((oldName + L".dxf").c_str()));
        r.save(dwg((newName + L".dxf").c_str()));
        ++n;
        std::wstring result = compare(oldName + L".dxf", newName + L".dxf");
        ASSERT_EQ(result.rfind(L"(T \"", 0), 0u) << c.what << ": " << utf8(result);
        // The warning is found by its text in the result's message, once the result has been
        // required to succeed.
        bool warned = result.find(L"may be NEWER than the new drawing") != std::wstring::npos;
        EXPECT_EQ(warned, c.warned) << c.what;
    }
}

TEST_F(CalcJobTest, EveryFailedReportWriteFailsTheJob) {
    // A full disk part-way through any report or the extents file: the job never passes a
    // report cut short for a complete one.
    makeOld();
    // Armed at a count no job reaches, the fault only counts WriteFile calls; each nth of them
    // then fails in a run of its own.
    fault::arm("WriteFile", 1 << 30);  // counts the writes of a whole job
    ASSERT_EQ(compare(L"old.dxf", L"old.dxf").rfind(L"(T \"", 0), 0u);
    const int writes = fault::calls("WriteFile");
    fault::disarmAll();
    ASSERT_GT(writes, 20);
    for (int nth = 1; nth <= writes; ++nth) {
        // Removing the directory gives every run the name old.CMP, so the numbered directories
        // never reach Maxdirs.
        fs::remove_all(driveC + "/dwg/old.CMP");
        fault::arm("WriteFile", nth);
        const std::wstring result = compare(L"old.dxf", L"old.dxf");
        fault::disarmAll();
        // A failed write must show in the result, either as an internal error or as a failed
        // extents file.
        EXPECT_TRUE(result.find(L"internal error") != std::wstring::npos ||
                    result.find(L"extents file") != std::wstring::npos)
            << nth << ": " << utf8(result);
    }
}

TEST_F(CalcJobTest, FailingSaveNamesItsDrawing) {
    Base b = makeOld();
    Drawing d(dwg(L"old.dxf"));
    d.addLine(20, 20, 30, 30);
    d.save(dwg(L"new.dxf"));
    (void)b;
    fault::arm("AcDbDatabase::saveAs", 2);  // the first is MDLX_NUN, the second MDLX_NAD
    // The failed save is reported with the class of its drawing, ADD, and the causes the user can
    // check.
    EXPECT_EQ(
        compare(L"old.dxf", L"new.dxf"),
        L"(nil \"\" \"Saving ADD difference drawing failed.\\nPossibly the file is open in AutoCAD "
        L"or in another application,\\nor the disk may be full.\")");
}

}  // namespace
}  // namespace mdlx::test

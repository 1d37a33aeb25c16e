// Malformed drawings: each is refused with eBadDwgFile and a reason that names where the
// fault is, whether the tagger works on the reading thread or on its own; none crashes, hangs
// or takes unbounded memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <tuple>

#include "arx/db/database.h"
#include "arx/db/drawing_reader.h"
#include "arx/dxf/byte_source.h"
#include "core/host_state.h"
#include "drawing_objects.h"
#include "failing_source.h"
#include "test_files.h"

namespace mdlx::test {
namespace {

// One malformed drawing. The name becomes part of the test name, input holds the exact bytes given
// to the reader, and reason is only a fragment that the error's reason must contain somewhere.
struct BadCase {
    const char* name;
    std::string input;
    const char* reason;  // must appear in the error
};

// Puts a newline after every piece, so each group code and each value sits on its own line and the
// text ends with a line end: lines({"  0", "EOF"}) gives "  0\nEOF\n".
std::string lines(std::initializer_list<const char*> l) {
    std::string out;
    for (const char* s : l) out += std::string(s) + "\n";
    return out;
}

const std::string kHead = lines({"  0", "SECTION", "  2", "HEADER", "  9", "$ACADVER", "  1",
                                 "AC1032", "  0", "ENDSEC", "  0", "SECTION", "  2", "ENTITIES"});
// Closes ENTITIES and the file; cases that leave kTail off test a drawing that ends early.
const std::string kTail = lines({"  0", "ENDSEC", "  0", "EOF"});

// The binary inputs are built with explicit lengths so their embedded zero bytes stay in the
// string instead of ending the literal. The very large inputs make sure each limit is hit and
// reported near the start of the file.
std::vector<BadCase> badCases() {
    return {
        {"Empty", "", "line 1: the file is empty"},
        {"NotDxf", "hello world\nthis is no drawing\n", "line 1: group code 'hello world' is not"},
        {"BlankLineFlood", std::string(200000, '\n'), "line 1: empty line where a group code"},
        {"LongLine", kHead + "  0\nLINE\n  1\n" + std::string(300000, 'x') + "\n" + kTail,
         "line 18: line is longer than"},
        {"CodeNotNumber", kHead + "  0\nLINE\nabc\n1F\n" + kTail,
         "line 17: group code 'abc' is not a number"},
        {"TextWhereNumberBelongs", kHead + "  0\nLINE\n  5\n1F\n 10\nabc\n" + kTail,
         "line 20: group 10 needs a real number, found 'abc'"},
        {"TextWhereIntegerBelongs", kHead + "  0\nLINE\n  5\n1F\n 70\n1.5x\n" + kTail,
         "line 20: group 70 needs an integer"},
        {"NumberWhereTypeBelongs", kHead + "  0\n12345\n" + kTail,
         "line 15: an object type name must follow group 0"},
        {"MissingEndsec", kHead + "  0\nLINE\n  5\n1F\n  0\nEOF\n",
         "line 19: section ENTITIES (line 11) has no 0/ENDSEC"},
        {"MissingEof", kHead + "  0\nLINE\n  5\n1F\n  0\nENDSEC\n", "ends without 0/EOF"},
        {"EndsInsideSection", kHead + "  0\nLINE\n  5\n1F\n", "ends inside section ENTITIES"},
        {"EndsAfterCode", "  0\nSECTION\n  2\n", "line 3: the file ends after group code 2"},
        {"SectionWithoutName", "  0\nSECTION\n  0\nEOF\n", "line 3: a section name"},
        {"StrayGroupBetweenSections", kHead + "  0\nENDSEC\n 10\n1.0\n  0\nEOF\n",
         "line 17: 0/SECTION or 0/EOF expected"},
        {"NegativeCode", kHead + "  0\nLINE\n -5\n1F\n" + kTail, "line 17: group code -5 is out"},
        {"DuplicateHandle", kHead + "  0\nLINE\n  5\n1F\n  0\nCIRCLE\n  5\n1f\n" + kTail,
         "line 19: handle 1F of CIRCLE is already used by LINE at line 15"},
        {"InvalidHandle", kHead + "  0\nLINE\n  5\nXYZ\n" + kTail,
         "line 15: LINE has an invalid handle 'XYZ'"},
        {"ZeroHandle", kHead + "  0\nLINE\n  5\n0\n" + kTail,
         "line 15: LINE has an invalid handle"},
        {"MissingOwner", kHead + "  0\nLINE\n  5\n1F\n330\nFF\n100\nAcDbEntity\n" + kTail,
         "line 15: the owner FF of LINE 1F does not exist"},
        {"InvalidOwner", kHead + "  0\nLINE\n  5\n1F\n330\n-?\n" + kTail,
         "line 15: LINE names an invalid owner handle '-?'"},
        {"OwnerCycle",
         kHead + "  0\nDICTIONARY\n  5\nA\n330\nB\n  0\nDICTIONARY\n  5\nB\n330\nA\n" + kTail,
         "owns itself through its owners"},
        {"SelfOwner", kHead + "  0\nDICTIONARY\n  5\nA\n330\nA\n" + kTail,
         "line 15: DICTIONARY A owns itself"},
        {"BinaryTruncated", std::string("AutoCAD Binary DXF\r\n\x1a\0\0\0SECTION\0\x02\0HEA", 37),
         "byte 32: the file ends inside the value of group 2"},
        {"BinaryTruncatedReal",
         std::string("AutoCAD Binary DXF\r\n\x1a\0\0\0SECTION\0\x02\0HEADER\0\x0a\0\1\2", 45),
         "byte 41: the file ends inside the value of group 10"},
        {"BinaryNegativeCode", std::string("AutoCAD Binary DXF\r\n\x1a\0\xff\xffSECTION\0", 32),
         "byte 22: group code -1 is out of range"},
        {"BinaryEndlessText",
         std::string("AutoCAD Binary DXF\r\n\x1a\0\0\0", 24) + std::string(200000, 'A'),
         "byte 22: the text of group 0 is longer than"},
    };
}

// Each parameter pairs one case with one tagging mode, so every malformed drawing is refused both
// with tagging on the reading thread and with tagging on its own thread.
class BadInput : public ::testing::TestWithParam<std::tuple<BadCase, dxf::Tagging>> {};

// No store may come back, and the status must be eBadDwgFile. The reason is matched by find, so it
// may say more than the fragment; on a mismatch the full reason is printed.
TEST_P(BadInput, IsRefusedWithItsReason) {
    const BadCase& c = std::get<0>(GetParam());
    dxf::MemorySource source(c.input);
    db::FileError error;
    std::unique_ptr<db::ObjectStore> store =
        db::readDrawing(source, nullptr, error, std::get<1>(GetParam()));
    EXPECT_EQ(store, nullptr);
    EXPECT_EQ(error.status, Acad::eBadDwgFile);
    EXPECT_NE(error.reason.find(c.reason), std::string::npos) << error.reason;
}

// Combine runs every case under both tagging modes, which gives twice as many tests as there are
// cases.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadInput,
    ::testing::Combine(::testing::ValuesIn(badCases()),
                       ::testing::Values(dxf::Tagging::kInLine, dxf::Tagging::kOwnThread)),
    [](const auto& info) {
        // Appends the mode, so each test name is unique, for example "Empty_InLine" and
        // "Empty_OwnThread".
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) == dxf::Tagging::kInLine ? "_InLine" : "_OwnThread");
    });

// The base that the cases alter reads with the default tagging, so each refusal above comes from
// the one change that case made.
TEST(BadInput, WellFormedBaseOfTheCasesReads) {
    std::string good = kHead + "  0\nLINE\n  5\n1F\n 10\n1.5\n" + kTail;
    dxf::MemorySource source(good);
    db::FileError error;
    EXPECT_NE(db::readDrawing(source, nullptr, error), nullptr) << error.reason;
}

// The fault found by a stage reaches the caller as one error: its status, its line and a
// reason naming the line.
TEST(BadInput, TheStageThatFindsAFaultGivesItsStatusAndLine) {
    for (dxf::Tagging tagging : {dxf::Tagging::kInLine, dxf::Tagging::kOwnThread}) {
        SCOPED_TRACE(tagging == dxf::Tagging::kInLine ? "in line" : "own thread");
        const std::string head = kHead + "  0\nLINE\n  5\n1F\n";
        FailingSource unreadable(head);
        db::FileError error;
        EXPECT_EQ(db::readDrawing(unreadable, nullptr, error, tagging), nullptr);
        EXPECT_EQ(error.status, Acad::eFileAccessErr);
        const long lines = static_cast<long>(std::count(head.begin(), head.end(), '\n'));
        EXPECT_EQ(error.line, lines + 1);
        EXPECT_EQ(error.reason,
                  "line " + std::to_string(lines + 1) + ": the file cannot be read any further");

        // The same error object is reused, and the exact comparisons require that this read
        // replaces the status, line and reason of the earlier failure.
        const std::string badHandle = kHead + "  0\nLINE\n  5\nXYZ\n" + kTail;
        dxf::MemorySource source(badHandle);
        EXPECT_EQ(db::readDrawing(source, nullptr, error, tagging), nullptr);
        EXPECT_EQ(error.status, Acad::eBadDwgFile);
        const long lineOfLine = static_cast<long>(std::count(kHead.begin(), kHead.end(), '\n')) + 1;
        EXPECT_EQ(error.line, lineOfLine);
        EXPECT_EQ(error.reason,
                  "line " + std::to_string(lineOfLine) + ": LINE has an invalid handle 'XYZ'");
    }
}

// A drawing cut off anywhere (at every section boundary, inside every section, inside a
// line) is refused with a reason that names a line; never read half.
TEST(BadInput, TruncatedDrawingsAreRefusedAtEverySection) {
    for (const std::string& name :
         {std::string("dxf/sample_2018.dxf"), std::string("dxf/example_r12.dxf"),
          std::string("dxf-binary/bin_dxf_r2000.dxf")}) {
        std::string bytes = readFileBytes(std::string(MDLX_SHARED_DIR) + "/corpus/" + name);
        ASSERT_FALSE(bytes.empty()) << name;
        std::vector<std::size_t> cuts;
        // Each occurrence of a marker gives three cut points: inside its text, one byte before it,
        // and one byte past its end. An occurrence at offset 0 makes at - 1 wrap to the largest
        // size_t, which the size check below skips.
        for (const char* marker : {"SECTION", "ENDSEC", "ENDTAB", "ENDBLK", "EOF"}) {
            for (std::size_t at = bytes.find(marker); at != std::string::npos;
                 at = bytes.find(marker, at + 1)) {
                cuts.push_back(at);      // inside the marker's line
                cuts.push_back(at - 1);  // just before it
                cuts.push_back(at + std::strlen(marker) + 1);
            }
        }
        // Adds 39 evenly spaced cuts; for a 4000-byte file they fall at 100, 200, up to 3900.
        for (std::size_t i = 1; i < 40; ++i) cuts.push_back(bytes.size() * i / 40);
        // Binary files are recognised by their 18-byte signature; their reasons name a byte
        // offset, while text files' reasons name a line.
        bool binary = bytes.compare(0, 18, "AutoCAD Binary DXF") == 0;
        for (std::size_t cut : cuts) {
            // A cut inside the last two bytes may remove only the final line end, and the drawing
            // could still read, so such cuts are not expected to fail.
            if (cut >= bytes.size() - 2) continue;  // the last bytes may be a line end only
            std::string part = bytes.substr(0, cut);
            dxf::MemorySource source(part);
            db::FileError error;
            // Uses the default tagging mode, unlike the parameterised cases above.
            std::unique_ptr<db::ObjectStore> store = db::readDrawing(source, nullptr, error);
            EXPECT_EQ(store, nullptr) << name << " cut at " << cut;
            EXPECT_EQ(error.status, Acad::eBadDwgFile) << name << " cut at " << cut;
            EXPECT_NE(error.reason.find(binary ? "byte " : "line "), std::string::npos)
                << name << " cut at " << cut << ": " << error.reason;
        }
    }
}

}  // namespace
}  // namespace mdlx::test

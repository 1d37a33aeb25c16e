// Extended data points in every form the drawings hold: whole points (1010 to 1013) and Y
// or Z coordinates that follow no X (1020 to 1039, as in 1011/1021/1031/1021/1031, which
// older programs write), each compared within the precision.
#include <gtest/gtest.h>

#include <filesystem>

#include "modules/calc_fixture.h"

namespace mdlx::test {
namespace {

namespace fs = std::filesystem;

class CalcXdataTest : public CalcFixture {
protected:
    void SetUp() override {
        CalcFixture::SetUp();
        SH_WriteInt(L"CompareXdata", 1);
        SH_WriteString(L"LastPrecision", L"0.001");
    }
    // A drawing with one line whose extended data of MAPPER is `xdata`, saved as `name`.
    // The line (and the application's record) have the same handles in every drawing made so.
    void saveLineWithXdata(const std::string& name, const DxfGroups& xdata) {
        Drawing d;
        const std::uint64_t line = d.addLine(0, 0, 10, 0);
        d.save(dwg(name));
        DxfText dxf(path(name));
        const std::string table = dxf.tableHandle("APPID");
        ASSERT_TRUE(dxf.appendToTable("APPID", {{0, "APPID"},
                                                {5, dxf.newHandle()},
                                                {330, table},
                                                {100, "AcDbSymbolTableRecord"},
                                                {100, "AcDbRegAppTableRecord"},
                                                {2, "MAPPER"},
                                                {70, "0"}}));
        DxfGroups groups{{1001, "MAPPER"}};
        groups.insert(groups.end(), xdata.begin(), xdata.end());
        ASSERT_TRUE(dxf.insertAfter(hex(line), 31, groups));
        dxf.save(path(name));
    }
};

// The old drawing's data against revisions that move one value by more or less than the
// precision.
TEST_F(CalcXdataTest, PointsOfEveryFormAreComparedWithinThePrecision) {
    // A whole point, then two Y/Z pairs without their X (a matrix row as some programs
    // write it), then a displacement.
    auto data = [](const char* x, const char* y1, const char* z1, const char* y2, const char* z2,
                   const char* dz) {
        return DxfGroups{{1011, x},  {1021, y1},  {1031, z1},  {1021, y2},
                         {1031, z2}, {1012, "0"}, {1022, "0"}, {1032, dz}};
    };
    saveLineWithXdata("old.dxf", data("1", "2", "3", "4", "5", "6"));
    const struct {
        const char* what;
        DxfGroups xdata;
        bool changed;
    } cases[] = {
        {"the same data", data("1", "2", "3", "4", "5", "6"), false},
        {"a lone Y within the precision", data("1", "2", "3", "4.0005", "5", "6"), false},
        {"a lone Y beyond it", data("1", "2", "3", "4.5", "5", "6"), true},
        {"a lone Z beyond it", data("1", "2", "3", "4", "5.5", "6"), true},
        {"the X of a whole point beyond it", data("1.5", "2", "3", "4", "5", "6"), true},
        {"the Z of a displacement beyond it", data("1", "2", "3", "4", "5", "6.5"), true},
    };
    SH_WriteInt(L"Maxdirs", 20);
    int n = 0;
    for (const auto& c : cases) {
        const std::string name = "new" + std::to_string(n) + ".dxf";
        saveLineWithXdata(name, c.xdata);
        const std::wstring result = compare("old.dxf", name);
        ASSERT_TRUE(succeeded(result)) << c.what << ": " << utf8(result);
        const std::string dir = n == 0 ? "dwg/old.CMP" : "dwg/old_" + std::to_string(n) + ".CMP";
        EXPECT_EQ(
            row(report(dir, "MDLX_SUM.TXT"), "Line"),
            c.changed
                ? "Line                          1        .        .        1        .        1"
                : "Line                          1        .        .        .        1        1")
            << c.what;
        ++n;
    }
}

// A release 12 drawing whose references and polylines carry such data compares with
// itself: no differences.
TEST_F(CalcXdataTest, Release12DrawingComparedWithItself) {
    fs::copy_file(std::string(MDLX_SHARED_DIR) + "/corpus/dxf/example_r12.dxf",
                  path("example_r12.dxf"));
    EXPECT_EQ(compare("example_r12.dxf", "example_r12.dxf"),
              L"(T \"C:\\\\dwg\\\\example_r12.CMP\\\\\" \"No differences were detected.\\nOnly the "
              L"reports were generated.\\n\\n\")");
}

}  // namespace
}  // namespace mdlx::test

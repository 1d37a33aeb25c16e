// Every input the reader's fuzzer ever crashed on (fuzz_regressions/) is read again: it must
// give a drawing that can be written, or an error with its reason, and nothing worse.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "arx/db/drawing_reader.h"
#include "arx/db/drawing_writer.h"
#include "arx/dxf/byte_source.h"
#include "drawing_objects.h"
#include "test_files.h"

namespace mdlx::test {
namespace {

std::vector<std::string> regressionInputs() {
    std::vector<std::string> out;
    std::filesystem::path dir =
        std::filesystem::path(MDLX_SOURCE_DIR) / "tests/platform/dxf/fuzz_regressions";
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().extension() == ".dxf") out.push_back(e.path().string());
    std::sort(out.begin(), out.end());
    return out;
}

class FuzzRegression : public ::testing::TestWithParam<std::string> {};

TEST_P(FuzzRegression, ReadsOrRefusesWithReason) {
    std::string bytes = readFileBytes(GetParam());
    ASSERT_FALSE(bytes.empty());
    dxf::MemorySource source(bytes);
    db::FileError error;
    std::unique_ptr<db::ObjectStore> store = db::readDrawing(source, nullptr, error);
    if (!store) {
        EXPECT_EQ(error.status, Acad::eBadDwgFile);
        EXPECT_FALSE(error.reason.empty());
        return;
    }
    ScratchDir dir;
    std::FILE* out = std::fopen(dir.file("out.dxf").c_str(), "wb");
    ASSERT_NE(out, nullptr);
    EXPECT_TRUE(db::writeDrawing(*store, out));
    std::fclose(out);
    // What we wrote reads back.
    std::string written = readFileBytes(dir.file("out.dxf"));
    dxf::MemorySource again(written);
    EXPECT_NE(db::readDrawing(again, nullptr, error), nullptr) << error.reason;
}

INSTANTIATE_TEST_SUITE_P(Inputs, FuzzRegression, ::testing::ValuesIn(regressionInputs()),
                         [](const auto& info) { return testNameOf(info.param); });

}  // namespace
}  // namespace mdlx::test

// Every corpus drawing reads; read-then-save keeps every object of 2000-and-later drawings
// group for group; a second read and save of what we wrote changes nothing.
#include <gtest/gtest.h>

#include "arx/db/database.h"
#include "core/host_state.h"
#include "drawing_objects.h"
#include "support/corpus_manifest.h"
#include "test_files.h"

namespace mdlx::test {
namespace {

class CorpusRoundTrip : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override { mdlx::hoststate::resetHost(mdlx::hoststate::Config()); }
    ScratchDir dir_;
};

TEST_P(CorpusRoundTrip, ReadsSavesAndKeepsEveryGroup) {
    const std::string& in = GetParam();
    AcDbDatabase db(false, true);
    ASSERT_EQ(db.readDwgFile(winPath(in).c_str()), Acad::eOk) << db.lastFileError().reason;
    std::string first = dir_.file("first.dxf");
    ASSERT_EQ(db.saveAs(winPath(first).c_str()), Acad::eOk) << db.lastFileError().reason;

    DrawingObjects original = readObjects(in);
    DrawingObjects saved = readObjects(first);
    ASSERT_TRUE(original.ok) << original.error;
    ASSERT_TRUE(saved.ok) << saved.error;
    EXPECT_EQ(saved.version, "AC1032");
    if (original.version >= "AC1015") {
        std::size_t compared = 0;
        EXPECT_EQ(compareObjects(original, saved, compared), "");
        EXPECT_EQ(compared, original.byHandle.size());
        EXPECT_EQ(saved.byHandle.size(), original.byHandle.size());
    }

    AcDbDatabase again(false, true);
    ASSERT_EQ(again.readDwgFile(winPath(first).c_str()), Acad::eOk) << again.lastFileError().reason;
    std::string second = dir_.file("second.dxf");
    ASSERT_EQ(again.saveAs(winPath(second).c_str()), Acad::eOk);
    EXPECT_TRUE(readFileBytes(first) == readFileBytes(second))
        << "a second read and save changed the file";
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusRoundTrip, ::testing::ValuesIn(allCorpusDrawings()),
                         [](const auto& info) { return testNameOf(info.param); });

// The round trip above runs once per drawing found; a thinned corpus must not pass for whole.
TEST(CorpusRoundTripList, HoldsEveryDrawingOfTheManifest) {
    EXPECT_GE(corpusFiles("dxf").size(), std::size_t{corpus::kAsciiDxf});
    EXPECT_GE(corpusFiles("dxf-binary").size(), std::size_t{corpus::kBinaryDxf});
    EXPECT_GE(corpusFiles("pairs").size(), std::size_t{corpus::kPairFiles});
}

}  // namespace
}  // namespace mdlx::test

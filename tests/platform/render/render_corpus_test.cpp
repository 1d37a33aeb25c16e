// Every DXF drawing of the shared corpus renders to a picture without a failure; what is
// left out is counted per entity type and shown in the test's output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>

#include "arx/db/database.h"
#include "core/host_state.h"
#include "render/renderer.h"
#include "support/corpus_manifest.h"
#include "win/paths.h"

namespace mdlx::test::render {
namespace {

namespace fs = std::filesystem;

// Lists every file under the corpus root whose extension is ".dxf" in any case. Each drawing is
// read into a fresh database and its model space rendered twice at 400 x 300, once as PNG and once
// as SVG. Both passes must succeed and draw the same number of entities. The PNG pass's skip
// counts are summed per entity type and printed at the end.
TEST(RenderCorpus, EveryDrawingRendersAndSkipsAreCounted) {
    fs::path root = fs::path(MDLX_SHARED_DIR) / "corpus";
    std::vector<fs::path> drawings;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        std::string ext = e.path().extension().string();
        // The extension is lowered first, so names ending in ".DXF" are collected too.
        std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
        if (e.is_regular_file() && ext == ".dxf") drawings.push_back(e.path());
    }
    // The list is sorted so drawings are read, and failures reported, in the same order on every
    // run.
    std::sort(drawings.begin(), drawings.end());
    // Finding fewer files than the manifest's ASCII and binary counts together stops the test
    // before anything is rendered.
    ASSERT_GE(drawings.size(), std::size_t(corpus::kAsciiDxf + corpus::kBinaryDxf));
    // The process id keeps concurrent runs apart. Within a run, every drawing writes over the same
    // two pictures.
    fs::path out = fs::temp_directory_path() / ("mdlx_render_corpus_" + std::to_string(::getpid()));
    fs::create_directories(out);
    std::map<std::string, long> skipped;
    long drawn = 0;
    int rendered = 0;
    for (const fs::path& p : drawings) {
        // Host state is reset before each drawing, so nothing set while reading one drawing
        // carries into the next.
        mdlx::hoststate::resetHost(mdlx::hoststate::Config());
        AcDbDatabase db(false, true);
        if (db.readDwgFile(mdlx::win::toWindowsOrAsGiven(p.string()).c_str()) != Acad::eOk) {
            ADD_FAILURE() << p << " does not read: " << db.lastFileError().reason;
            // A drawing that cannot be read is reported and never rendered. It therefore also
            // makes the final count check fail.
            continue;
        }
        auto r = mdlx::render::renderModelSpace(db, (out / "picture.png").string(),
                                                mdlx::render::Format::Png, 400, 300);
        EXPECT_TRUE(r.ok) << p << ": " << r.error;
        // The same walk on the vector surface.
        auto v = mdlx::render::renderModelSpace(db, (out / "picture.svg").string(),
                                                mdlx::render::Format::Svg, 400, 300);
        EXPECT_TRUE(v.ok) << p << ": " << v.error;
        EXPECT_EQ(v.drawn, r.drawn) << p;
        // Counts one only when both the raster and the vector pass succeeded.
        rendered += r.ok && v.ok;
        drawn += r.drawn;
        for (const auto& [type, n] : r.skipped) skipped[type] += n;
    }
    fs::remove_all(out);
    EXPECT_EQ(rendered, static_cast<int>(drawings.size()));
    std::printf("corpus: %d drawings rendered, %ld entities drawn; skipped by type:\n", rendered,
                drawn);
    for (const auto& [type, n] : skipped) std::printf("  %-28s %ld\n", type.c_str(), n);
}

}  // namespace
}  // namespace mdlx::test::render

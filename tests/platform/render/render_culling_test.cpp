// The walk settles an entity whose box lies wholly outside the picture without decoding or
// drawing it. These tests frame a picture smaller than the drawing and check both sides of
// that: whatever reaches into the view is drawn although its defining points lie outside,
// and whatever lies outside leaves no element in the structured SVG (which writes every
// entity it is given, seen or not) while still counting as drawn.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "arx/db/database.h"
#include "core/host_state.h"
#include "render/renderer.h"
#include "render_support.h"
#include "win/paths.h"

namespace mdlx::test::render {
namespace {

namespace r = mdlx::render;

// The picture frames the world box (0, 0) - (100, 100), as the fixtures' frame does, so that
// render_support's device() maps world points to its pixels.
struct Framed {
    r::RenderResult result;
    Pixels png;
    std::string svg;
};

Framed renderFramed(const Fixture& f) {
    mdlx::hoststate::resetHost(mdlx::hoststate::Config());
    auto dir = std::filesystem::temp_directory_path() /
               ("mdlx_culling_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string base = (dir / "culling").string();
    std::ofstream(base + ".dxf") << f.text();
    AcDbDatabase db(false, true);
    EXPECT_EQ(db.readDwgFile(mdlx::win::toWindowsOrAsGiven(base + ".dxf").c_str()), Acad::eOk);
    r::RenderOptions options;
    options.framed = true;
    options.min = AcGePoint3d(0, 0, 0);
    options.max = AcGePoint3d(100, 100, 0);
    std::vector<r::RenderResult> results = r::renderModelSpaceTo(
        db, {{base + ".svg", r::Format::StructuredSvg}, {base + ".png", r::Format::Png}}, kSize,
        kSize, options);
    Framed out;
    out.result = results[0];
    EXPECT_TRUE(results[0].ok) << results[0].error;
    EXPECT_TRUE(results[1].ok) << results[1].error;
    out.png = readPng(base + ".png");
    std::ifstream in(base + ".svg");
    std::stringstream s;
    s << in.rdbuf();
    out.svg = s.str();
    std::filesystem::remove_all(dir);
    return out;
}

bool hasElement(const std::string& svg, const std::string& handle) {
    return svg.find("data-handle=\"" + handle + "\"") != std::string::npos;
}

// A block of two red lines, at 520..560 x 540..560 from its base point (0, 0): a reference
// at (-500, -500) shows them in the view at 20..60 x 40..60.
std::string farContentBlock() {
    return groups(
               {{0, "BLOCK"}, {8, "0"}, {2, "FAR"}, {70, "0"}, {10, "0"}, {20, "0"}, {30, "0"}}) +
           groups({{0, "LINE"}, {5, "B1"}, {8, "0"}, {62, "1"}}) + pt(10, 520, 550) +
           pt(11, 560, 550) + groups({{0, "LINE"}, {5, "B2"}, {8, "0"}, {62, "1"}}) +
           pt(10, 540, 540) + pt(11, 540, 560) + groups({{0, "ENDBLK"}, {8, "0"}});
}

TEST(RenderCulling, EntitiesReachingIntoTheViewFromOutsideAreDrawn) {
    struct Case {
        const char* what;
        std::string entity;  // handle "A1"
        double x, y;         // a world point in the view where its ink must be
    };
    const Case cases[] = {
        {"a line crossing the view with both ends outside",
         groups({{0, "LINE"}, {5, "A1"}, {8, "0"}, {62, "1"}}) + pt(10, -1000, 50) +
             pt(11, 1000, 50),
         50, 50},
        {"a circle round the view whose curve crosses it",
         groups({{0, "CIRCLE"}, {5, "A1"}, {8, "0"}, {62, "1"}}) + pt(10, 50, 50) +
             groups({{40, "60"}}),
         50 - 60 * 0.7071067811865476, 50 + 60 * 0.7071067811865476},
        {"a circle centred far below whose top runs through the view",
         groups({{0, "CIRCLE"}, {5, "A1"}, {8, "0"}, {62, "1"}}) + pt(10, 50, -1000) +
             groups({{40, "1050"}}),
         50, 50},
        {"an arc centred far below whose middle runs through the view",
         groups({{0, "ARC"}, {5, "A1"}, {8, "0"}, {62, "1"}}) + pt(10, 50, -1000) +
             groups({{40, "1050"}, {50, "80"}, {51, "100"}}),
         50, 50},
        {"a polyline whose vertices are left of the view and whose bulge swings into it",
         groups({{0, "LWPOLYLINE"}, {5, "A1"}, {8, "0"}, {62, "1"}, {90, "2"}, {70, "0"}}) +
             pt(10, -20, 10) + groups({{42, "1.25"}}) + pt(10, -20, 90),
         30, 50},
        {"a reference placed outside whose block draws inside",
         groups({{0, "INSERT"}, {5, "A1"}, {8, "0"}, {2, "FAR"}}) + pt(10, -500, -500), 40, 50},
        {"a turned reference placed outside whose block draws inside",
         groups({{0, "INSERT"}, {5, "A1"}, {8, "0"}, {2, "FAR"}, {50, "180"}}) + pt(10, 580, 600),
         40, 50},
        {"a scaled reference placed outside whose block draws inside",
         groups({{0, "INSERT"}, {5, "A1"}, {8, "0"}, {2, "FAR"}, {41, "0.5"}, {42, "0.5"}}) +
             pt(10, -230, -225),
         40, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        f.frame = false;
        f.blocks = farContentBlock();
        f.entities = c.entity;
        Framed pic = renderFramed(f);
        EXPECT_TRUE(hasElement(pic.svg, "A1"));
        EXPECT_TRUE(inkAt(pic.png, c.x, c.y, kRed, 2));
        EXPECT_TRUE(pic.result.skipped.empty());
    }
}

TEST(RenderCulling, EntitiesWhollyOutsideAreCountedButNeverDrawn) {
    Fixture f;
    f.frame = false;
    f.blocks = farContentBlock();
    // One entity in view, so that the picture is not empty; the rest outside on every side,
    // each just beyond the view or far from it.
    f.entities = groups({{0, "LINE"}, {5, "10"}, {8, "0"}, {62, "1"}}) + pt(10, 10, 10) +
                 pt(11, 90, 10) + groups({{0, "LINE"}, {5, "20"}, {8, "0"}, {62, "1"}}) +
                 pt(10, 200, 200) + pt(11, 300, 300) +
                 groups({{0, "LINE"}, {5, "21"}, {8, "0"}, {62, "1"}}) + pt(10, -30, -1000) +
                 pt(11, -30, 1000) + groups({{0, "CIRCLE"}, {5, "22"}, {8, "0"}, {62, "1"}}) +
                 pt(10, 50, 150) + groups({{40, "20"}}) +
                 groups({{0, "ARC"}, {5, "23"}, {8, "0"}, {62, "1"}}) + pt(10, 50, -1000) +
                 groups({{40, "900"}, {50, "80"}, {51, "100"}}) +
                 groups({{0, "LWPOLYLINE"}, {5, "24"}, {8, "0"}, {62, "1"}, {90, "2"}, {70, "0"}}) +
                 pt(10, 200, 10) + groups({{42, "1"}}) + pt(10, 200, 90) +
                 groups({{0, "INSERT"}, {5, "25"}, {8, "0"}, {2, "FAR"}}) + pt(10, 0, 0);
    Framed pic = renderFramed(f);
    EXPECT_TRUE(hasElement(pic.svg, "10"));
    EXPECT_TRUE(inkAt(pic.png, 50, 10, kRed, 2));
    for (const char* handle : {"20", "21", "22", "23", "24", "25", "B1", "B2"})
        EXPECT_FALSE(hasElement(pic.svg, handle)) << handle;
    // Seven entities of model space and the two the reference's block holds.
    EXPECT_EQ(pic.result.drawn, 9);
    EXPECT_TRUE(pic.result.skipped.empty());
    // Nothing of them reaches the picture's pixels outside the line in view.
    EXPECT_EQ(pic.png.inked(0, 0, kSize - 1, kSize / 2), 0);
}

}  // namespace
}  // namespace mdlx::test::render

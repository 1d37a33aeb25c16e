// The renderer on small drawings: where and in which colour each kind is drawn, checked on
// PNG pixels and on the stroke paths of the SVG.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "arx/db/database.h"
#include "core/host_state.h"
#include "render/palette.h"
#include "render/text_metrics.h"
#include "support/temp_dir.h"
#include "win/paths.h"
#include "render_support.h"

namespace mdlx::test::render {
namespace {

using mdlx::render::Format;

// Colours are written as 0xRRGGBB and compared against pixels read back. kSize is the width and
// height of the square pictures, in pixels.
constexpr unsigned kRed = 0xFF0000, kBlue = 0x0000FF, kBlack = 0x000000, kWhite = 0xFFFFFF;
constexpr int kSize = 200;

// The colour goes into group 62 as text. "0" means by block, "256" means by layer, and any other
// value is an index.
std::string line(double x1, double y1, double x2, double y2, const std::string& colour,
                 const std::string& layer = "0") {
    return groups({{0, "LINE"}, {8, layer}, {62, colour}, {10, std::to_string(x1)},
                   {20, std::to_string(y1)}, {11, std::to_string(x2)}, {21, std::to_string(y2)}});
}

// Whether the picture has `rgb` at the world point (x, y).
bool inkAt(const Pixels& px, double x, double y, unsigned rgb, int radius = 1) {
    double dx, dy;
    // device() turns the world point into pixel coordinates of a kSize picture. radius is passed
    // through to near, so the negative checks widen the search by giving 2.
    device(x, y, kSize, dx, dy);
    return px.near(dx, dy, rgb, radius);
}

// Covers the nine standard colours, samples of the hue rows from 10 on, and the greys from 250.
// Indices 0 and 256 are by block and by layer, not colours, so they must give 0.
TEST(RenderPalette, IndexedColoursFollowTheTable) {
    using mdlx::render::aciRgb;
    struct Case {
        int index;
        unsigned rgb;
    } cases[] = {{1, 0xFF0000}, {2, 0xFFFF00}, {3, 0x00FF00}, {4, 0x00FFFF}, {5, 0x0000FF},
                 {6, 0xFF00FF}, {7, 0xFFFFFF}, {8, 0x808080}, {9, 0xC0C0C0}, {10, 0xFF0000},
                 {11, 0xFF7F7F}, {20, 0xFF3F00}, {30, 0xFF7F00}, {130, 0x00FFFF},
                 {170, 0x0000FF}, {250, 0x333333}, {254, 0xBEBEBE}, {255, 0xFFFFFF},
                 {0, 0}, {256, 0}};
    for (const auto& c : cases) EXPECT_EQ(aciRgb(c.index), c.rgb) << "index " << c.index;
    // Colour 7 is white on the dark display, black on paper.
    EXPECT_EQ(mdlx::render::aciOnLight(7), (mdlx::render::Rgb{0, 0, 0}));
    // On white, colours as light as yellow take a darker shade of their hue; others stay.
    using mdlx::render::legibleOnWhite;
    using mdlx::render::Rgb;
    // Yellow as shown on white: aciOnLight(2) passed through legibleOnWhite keeps equal red and
    // green near 0.70 and no blue. Components here are fractions of one, not bytes.
    const Rgb yellow = legibleOnWhite(mdlx::render::aciOnLight(2));
    EXPECT_NEAR(yellow.r, 0.70, 0.01);
    EXPECT_EQ(yellow.r, yellow.g);
    EXPECT_EQ(yellow.b, 0.0);
    // Index 7 appears in this list after aciOnLight has already turned it black, so it too must
    // pass unchanged.
    for (int index : {1, 3, 4, 5, 6, 7, 8, 9})
        EXPECT_EQ(legibleOnWhite(mdlx::render::aciOnLight(index)), mdlx::render::aciOnLight(index))
            << "index " << index;
    // Every index from 10 on has a shade of its hue: no two of the first ten hues alike.
    for (int i = 10; i < 250; i += 10) EXPECT_NE(aciRgb(i), aciRgb(i + 10 < 250 ? i + 10 : 10));
}

// A red horizontal line at y 50 and a colour-7 vertical line at x 50. On the white PNG background,
// colour 7 must come out black.
TEST(RenderFixtures, RedLineAtItsPlaceAndColourSevenDarkOnWhite) {
    Fixture f;
    f.entities = line(10, 50, 90, 50, "1") + line(50, 10, 50, 40, "7");
    Picture png = renderText(f.text(), Format::Png, kSize);
    Pixels px = readPng(png.path);
    ASSERT_EQ(px.width, kSize);
    EXPECT_TRUE(inkAt(px, 30, 50, kRed));
    EXPECT_TRUE(inkAt(px, 70, 50, kRed));
    // Five units beside the red line, with radius 2, no red may appear. This bounds how wide the
    // stroke is drawn.
    EXPECT_FALSE(inkAt(px, 30, 55, kRed, 2));
    EXPECT_TRUE(inkAt(px, 50, 25, kBlack));
    EXPECT_TRUE(inkAt(px, 70, 70, kWhite, 0)) << "the background is white";
    // Three are counted although the fixture's entities hold only two lines.
    EXPECT_EQ(png.result.drawn, 3);

    // In the SVG, a red path of exactly two points must begin and end at the device positions of
    // (10, 50) and (90, 50), each coordinate within 0.01.
    Picture svg = renderText(f.text(), Format::Svg, kSize);
    bool found = false;
    for (const SvgPath& p : readSvgPaths(svg.path)) {
        if (p.rgb != kRed || p.points.size() != 2) continue;
        double x0, y0, x1, y1;
        device(10, 50, kSize, x0, y0);
        device(90, 50, kSize, x1, y1);
        found = std::fabs(p.points[0].first - x0) < 0.01 && std::fabs(p.points[0].second - y0) < 0.01 &&
                std::fabs(p.points[1].first - x1) < 0.01 && std::fabs(p.points[1].second - y1) < 0.01;
    }
    EXPECT_TRUE(found) << "the SVG holds the red line from (10,50) to (90,50)";
}

// GREEN has colour 3. OUTER holds a by-block reference to INNER, so a by-block colour has to pass
// through two levels to reach INNER's line.
TEST(RenderFixtures, ColoursByBlockAndByLayerThroughNestedReferences) {
    Fixture f;
    f.layers = groups({{0, "LAYER"}, {2, "GREEN"}, {70, "0"}, {62, "3"}, {6, "CONTINUOUS"}});
    // INNER: a line by block (horizontal) and one on layer 0 by layer (vertical).
    f.blocks = groups({{0, "BLOCK"}, {8, "0"}, {2, "INNER"}, {70, "0"}, {10, "0"}, {20, "0"}}) +
               line(0, 0, 10, 0, "0") + line(0, 0, 0, 10, "256") +
               groups({{0, "ENDBLK"}, {8, "0"}}) +
               groups({{0, "BLOCK"}, {8, "0"}, {2, "OUTER"}, {70, "0"}, {10, "0"}, {20, "0"}}) +
               groups({{0, "INSERT"}, {8, "0"}, {62, "0"}, {2, "INNER"}, {10, "0"}, {20, "0"}}) +
               groups({{0, "ENDBLK"}, {8, "0"}});
    // Blue by block through two levels; the layer-0 line takes the outer reference's layer.
    f.entities = groups({{0, "INSERT"}, {8, "GREEN"}, {62, "5"}, {2, "OUTER"}, {10, "20"}, {20, "20"}}) +
                 // Beside it, a by-block line at the top draws as colour 7.
                 line(60, 20, 80, 20, "0") +
                 // A true colour wins over the index.
                 groups({{0, "LINE"}, {8, "0"}, {62, "1"}, {420, "65280"}, {10, "60"},
                         {20, "60"}, {11, "80"}, {21, "60"}});
    Picture png = renderText(f.text(), Format::Png, kSize);
    Pixels px = readPng(png.path);
    // INNER's horizontal line, placed at (20, 20), runs through (25, 20). It takes blue from the
    // outermost reference.
    EXPECT_TRUE(inkAt(px, 25, 20, kBlue)) << "by block inside a blue reference";
    // The vertical line sits on layer 0 with colour by layer. It takes the layer of the outermost
    // reference, GREEN, and so colour 3.
    EXPECT_TRUE(inkAt(px, 20, 25, 0x00FF00)) << "layer 0 inside a reference on GREEN";
    EXPECT_TRUE(inkAt(px, 70, 20, kBlack));
    // 65280 in group 420 is 0x00FF00. The true colour makes the line green, and the index 1 under
    // it must leave no red.
    EXPECT_TRUE(inkAt(px, 70, 60, 0x00FF00));
    EXPECT_FALSE(inkAt(px, 70, 60, kRed, 1));
}

// Group 70 value 1 freezes the FROZEN layer. The negative colour -1 turns OFF off, while its
// magnitude would still be red.
TEST(RenderFixtures, FrozenAndOffLayersAreAbsent) {
    Fixture f;
    f.layers = groups({{0, "LAYER"}, {2, "FROZEN"}, {70, "1"}, {62, "1"}, {6, "CONTINUOUS"}}) +
               groups({{0, "LAYER"}, {2, "OFF"}, {70, "0"}, {62, "-1"}, {6, "CONTINUOUS"}}) +
               groups({{0, "LAYER"}, {2, "ON"}, {70, "0"}, {62, "1"}, {6, "CONTINUOUS"}});
    // Block B holds a by-layer line on layer 0 at y 0 and another on layer ON at y 5.
    f.blocks = groups({{0, "BLOCK"}, {8, "0"}, {2, "B"}, {70, "0"}, {10, "0"}, {20, "0"}}) +
               line(0, 0, 10, 0, "256") + line(0, 5, 10, 5, "256", "ON") +
               groups({{0, "ENDBLK"}, {8, "0"}});
    f.entities = line(10, 20, 90, 20, "256", "FROZEN") + line(10, 40, 90, 40, "256", "OFF") +
                 line(10, 60, 90, 60, "256", "ON") +
                 // A reference on a frozen layer hides all it shows; one on a layer that is
                 // off hides only its entities on layer 0.
                 groups({{0, "INSERT"}, {8, "FROZEN"}, {2, "B"}, {10, "20"}, {20, "80"}}) +
                 groups({{0, "INSERT"}, {8, "OFF"}, {2, "B"}, {10, "60"}, {20, "80"}});
    Picture png = renderText(f.text(), Format::Png, kSize);
    Pixels px = readPng(png.path);
    EXPECT_FALSE(inkAt(px, 50, 20, kRed, 2)) << "frozen";
    EXPECT_FALSE(inkAt(px, 50, 40, kRed, 2)) << "off";
    EXPECT_TRUE(inkAt(px, 50, 60, kRed));
    // The frozen reference at (20, 80) would have put B's ON line at y 85. Even that line must be
    // hidden.
    EXPECT_FALSE(inkAt(px, 25, 85, kRed, 2)) << "inside a frozen reference";
    // In the reference at (60, 80), which is off, the layer-0 line at y 80 takes layer OFF and is
    // hidden. The ON line at y 85 still shows.
    EXPECT_FALSE(inkAt(px, 65, 80, kRed, 2)) << "layer 0 inside a reference that is off";
    EXPECT_TRUE(inkAt(px, 65, 85, kRed)) << "layer ON inside a reference that is off";
}

TEST(RenderFixtures, RotatedReferenceWithAttributeAndArrays) {
    Fixture f;
    // Flag 2 in group 70 marks B as holding attribute definitions. Its line runs 20 units along
    // the block's x axis from the base point.
    f.blocks = groups({{0, "BLOCK"}, {8, "0"}, {2, "B"}, {70, "2"}, {10, "0"}, {20, "0"}}) +
               line(0, 0, 20, 0, "1") +
               groups({{0, "ATTDEF"}, {8, "0"}, {10, "0"}, {20, "-5"}, {40, "4"}, {1, ""},
                       {3, "Tag"}, {2, "TAG"}, {70, "0"}}) +
               groups({{0, "ENDBLK"}, {8, "0"}});
    // Turned a quarter: the block's x axis runs up. The attribute stands as placed.
    f.entities = groups({{0, "INSERT"}, {8, "0"}, {66, "1"}, {2, "B"}, {10, "30"}, {20, "10"},
                         {50, "90"}}) +
                 groups({{0, "ATTRIB"}, {8, "0"}, {62, "5"}, {10, "40"}, {20, "10"}, {40, "6"},
                         {1, "HELLO"}, {2, "TAG"}, {70, "0"}, {50, "90"}}) +
                 groups({{0, "SEQEND"}, {8, "0"}}) +
                 // Two columns 30 apart, two rows 10 apart, scaled by one half.
                 groups({{0, "INSERT"}, {8, "0"}, {2, "B"}, {10, "50"}, {20, "70"}, {41, "0.5"},
                         {42, "0.5"}, {70, "2"}, {71, "2"}, {44, "30"}, {45, "10"}});
    Picture png = renderText(f.text(), Format::Png, kSize);
    Pixels px = readPng(png.path);
    // Turned 90° at (30, 10), the line runs from (30, 10) up to (30, 30). Points at y 15 and 28
    // lie on it, and (45, 10), where it would lie unturned, must be clear.
    EXPECT_TRUE(inkAt(px, 30, 15, kRed));
    EXPECT_TRUE(inkAt(px, 30, 28, kRed));
    EXPECT_FALSE(inkAt(px, 45, 10, kRed, 2)) << "not along x";
    // The attribute text reads upwards from (40, 10): blue ink left of x = 40 above y = 10.
    double x0, y0, x1, y1;
    device(34, 10, kSize, x0, y0);
    device(40, 40, kSize, x1, y1);
    // The attribute is height 6 and turned 90° at (40, 10). Turned upright, its glyphs fall left
    // of x 40. The box from (34, 10) to (40, 40) needs more than 20 inked pixels, and the box to
    // the right along x must have none.
    EXPECT_GT(px.inked(int(x0), int(y0), int(x1), int(y1)), 20);
    device(41, 4, kSize, x0, y0);
    device(70, 9, kSize, x1, y1);
    EXPECT_EQ(px.inked(int(x0), int(y0), int(x1), int(y1)), 0) << "not lying along x";
    // The array: copies at x 50 and 80, y 70 and 80, each 10 long.
    for (double x : {55.0, 85.0})
        for (double y : {70.0, 80.0}) EXPECT_TRUE(inkAt(px, x, y, kRed)) << x << "," << y;
    // Each copy of the array is 20 × 0.5 = 10 long. Columns start at x 50 and 80, so x 55 and 85
    // carry ink while x 65, between the copies, stays clear.
    EXPECT_FALSE(inkAt(px, 65, 70, kRed, 2)) << "scaled copies end at x 60";
}

// Each case names a point that must carry red and a point that must not. The value 21.21 is 30·cos
// 45°, a point at 45° on a circle of radius 30 about (50, 50). For 270..0, the ink at 315° with
// none at 135° shows the arc runs counter-clockwise through zero. Bulge ±1 from (20, 50) to (80,
// 50) is a half circle about (50, 50), reaching y 20 or y 80.
TEST(RenderFixtures, ArcsRunCounterClockwiseAndBulgesBendToTheirSide) {
    struct Case {
        const char* what;
        std::string entity;
        double onX, onY, offX, offY;
    } cases[] = {
        {"arc 0..90", groups({{0, "ARC"}, {8, "0"}, {62, "1"}, {10, "50"}, {20, "50"}, {40, "30"},
                              {50, "0"}, {51, "90"}}),
         50 + 21.21, 50 + 21.21, 50 - 21.21, 50 - 21.21},
        {"arc 270..0 across zero", groups({{0, "ARC"}, {8, "0"}, {62, "1"}, {10, "50"}, {20, "50"},
                                           {40, "30"}, {50, "270"}, {51, "0"}}),
         50 + 21.21, 50 - 21.21, 50 - 21.21, 50 + 21.21},
        {"bulge +1 bends right of its run", groups({{0, "LWPOLYLINE"}, {8, "0"}, {62, "1"}, {90, "2"},
                                                   {70, "0"}, {10, "20"}, {20, "50"}, {42, "1"},
                                                   {10, "80"}, {20, "50"}}),
         50, 20, 50, 80},
        {"bulge -1 bends left", groups({{0, "LWPOLYLINE"}, {8, "0"}, {62, "1"}, {90, "2"}, {70, "0"},
                                        {10, "20"}, {20, "50"}, {42, "-1"}, {10, "80"}, {20, "50"}}),
         50, 80, 50, 20},
        {"old-style polyline, closed, bulge on the last vertex",
         groups({{0, "POLYLINE"}, {8, "0"}, {62, "1"}, {66, "1"}, {70, "1"}, {10, "0"}, {20, "0"}}) +
             groups({{0, "VERTEX"}, {8, "0"}, {10, "20"}, {20, "50"}}) +
             groups({{0, "VERTEX"}, {8, "0"}, {10, "80"}, {20, "50"}, {42, "0.4142136"}}) +
             groups({{0, "SEQEND"}, {8, "0"}}),
         50, 50 + 30 * 0.4142136, 50, 50 - 30 * 0.4142136},
    };
    // In the last case, 0.4142136 is tan 22.5°, a quarter arc on the closing segment from (80, 50)
    // back to (20, 50). That arc bulges 30 × 0.4142 ≈ 12.4 above y 50, while the straight segment
    // leaves y 37.6 clear.
    for (const auto& c : cases) {
        Fixture f;
        f.entities = c.entity;
        Picture png = renderText(f.text(), Format::Png, kSize);
        Pixels px = readPng(png.path);
        EXPECT_TRUE(inkAt(px, c.onX, c.onY, kRed)) << c.what;
        EXPECT_FALSE(inkAt(px, c.offX, c.offY, kRed, 2)) << c.what;
        // Every case must be drawable, so none may appear in the skip counts.
        EXPECT_TRUE(png.result.skipped.empty()) << c.what;
    }
}

// The SOLID's corners, taken in the order 1-2-4-3, make the square 10..30. The text is centred (72
// = 1) at (50, 80) with height 8. The MTEXT has attachment 71 = 1, height 5, and a paragraph break
// \P. The SPLINE and HATCH carry no data.
TEST(RenderFixtures, SolidsPointsTextAndWhatCannotBeDrawn) {
    Fixture f;
    f.entities = groups({{0, "SOLID"}, {8, "0"}, {62, "5"}, {10, "10"}, {20, "10"}, {11, "30"},
                         {21, "10"}, {12, "10"}, {22, "30"}, {13, "30"}, {23, "30"}}) +
                 groups({{0, "POINT"}, {8, "0"}, {62, "1"}, {10, "70"}, {20, "20"}}) +
                 groups({{0, "TEXT"}, {8, "0"}, {62, "5"}, {10, "50"}, {20, "80"}, {40, "8"},
                         {1, "%%c50"}, {72, "1"}, {11, "50"}, {21, "80"}}) +
                 groups({{0, "MTEXT"}, {8, "0"}, {62, "1"}, {10, "10"}, {20, "60"}, {40, "5"},
                         {71, "1"}, {1, "{\\fArial;AB}\\PCD"}}) +
                 groups({{0, "SPLINE"}, {8, "0"}, {10, "0"}, {20, "0"}}) +
                 groups({{0, "HATCH"}, {8, "0"}, {10, "0"}, {20, "0"}});
    Picture png = renderText(f.text(), Format::Png, kSize);
    Pixels px = readPng(png.path);
    // Radius 0 checks the single pixel at the square's centre, so the solid must be filled, not
    // merely outlined.
    EXPECT_TRUE(inkAt(px, 20, 20, kBlue, 0)) << "the solid is filled, with its 1-2-4-3 corners";
    EXPECT_TRUE(inkAt(px, 70, 20, kRed));
    double x0, y0, x1, y1;
    // Centred text: ink both sides of x = 50, above the baseline only.
    device(42, 80, kSize, x0, y0);
    device(49, 88, kSize, x1, y1);
    EXPECT_GT(px.inked(int(x0), int(y0) - 1, int(x1), int(y1)), 5);
    device(51, 80, kSize, x0, y0);
    device(58, 88, kSize, x1, y1);
    EXPECT_GT(px.inked(int(x0), int(y0) - 1, int(x1), int(y1)), 5);
    // Multiline text hangs from its top-left point in two lines.
    device(10, 60, kSize, x0, y0);
    device(20, 55, kSize, x1, y1);
    EXPECT_GT(px.inked(int(x0), int(y0), int(x1), int(y1)), 5);
    device(10, 52, kSize, x0, y0);
    device(20, 47, kSize, x1, y1);
    EXPECT_GT(px.inked(int(x0), int(y0), int(x1), int(y1)), 5) << "the second line";
    // Exactly two types are skipped, one entity each: SPLINE and HATCH.
    EXPECT_EQ(png.result.skipped.size(), 2u);
    EXPECT_EQ(png.result.skipped["SPLINE"], 1);
    EXPECT_EQ(png.result.skipped["HATCH"], 1);
}

// A text at the drawing's edge is framed by its width in the stand-in font, which runs wider
// than the drawing's extents estimate for capitals; texts turned or inside blocks are not
// measured that way.
TEST(RenderFixtures, TheFrameForResultsHoldsTheTextsAsDrawn) {
    // Twelve wide capitals at height 5 starting at x 60 reach past the extents' estimate on the
    // right only.
    Fixture f;
    f.entities = groups({{0, "TEXT"}, {8, "0"}, {10, "60"}, {20, "50"}, {40, "5"},
                         {1, "MMMMMMMMMMMM"}});
    // Host state is reset before reading so earlier tests leave nothing behind.
    mdlx::hoststate::resetHost(mdlx::hoststate::Config());
    TempDir temp;
    const std::string path = temp.path() + "/edge.dxf";
    std::ofstream(path) << f.text();
    AcDbDatabase db(false, true);
    ASSERT_EQ(db.readDwgFile(mdlx::win::toWindowsOrAsGiven(path).c_str()), Acad::eOk);
    AcGePoint3d min, max;
    mdlx::render::defaultFrame(db, min, max);
    const double drawnEnd = 60 + mdlx::render::standInAdvance("MMMMMMMMMMMM") * 5 / mdlx::render::kCapHeight;
    // The extents must fall more than 5 short of the drawn end, or growFrameForTexts would have
    // nothing to show.
    ASSERT_LT(max.x, drawnEnd - 5) << "the extents estimate the text shorter than it is drawn";
    const AcGePoint3d before = min;
    // growFrameForTexts must move max.x exactly to the drawn end and leave min as defaultFrame set
    // it.
    mdlx::render::growFrameForTexts(db, min, max);
    EXPECT_NEAR(max.x, drawnEnd, 1e-9);
    EXPECT_EQ(min.x, before.x);
    EXPECT_EQ(min.y, before.y);
}

TEST(RenderFixtures, EveryFormatIsWrittenAndBadTargetsFail) {
    Fixture f;
    f.entities = line(0, 0, 100, 100, "1");
    // Each format's file must begin with the first four bytes of an XML declaration, a PNG
    // signature or a PDF header.
    for (Format format : {Format::Svg, Format::Png, Format::Pdf}) {
        Picture pic = renderText(f.text(), format, 120);
        EXPECT_TRUE(pic.result.ok);
        std::FILE* file = std::fopen(pic.path.c_str(), "rb");
        ASSERT_NE(file, nullptr);
        char head[8] = {};
        EXPECT_EQ(std::fread(head, 1, 4, file), 4u);
        std::fclose(file);
        std::string magic(head, 4);
        EXPECT_TRUE(magic == "<?xm" || magic == "\x89PNG" || magic == "%PDF") << magic;
    }
    mdlx::render::Format format;
    // formatOfPath reads the extension regardless of case and after a directory part. An unknown
    // extension fails, and so does a bare "svg" with no dot.
    EXPECT_TRUE(mdlx::render::formatOfPath("a/B.PnG", format));
    EXPECT_EQ(format, Format::Png);
    EXPECT_FALSE(mdlx::render::formatOfPath("a.jpg", format));
    EXPECT_FALSE(mdlx::render::formatOfPath("svg", format));
}

}  // namespace
}  // namespace mdlx::test::render

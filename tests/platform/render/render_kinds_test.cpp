// The entity kinds drawn through curves, fills and the blocks they name: ellipses, splines,
// hatches, dimensions, leaders and multileaders, rays and construction lines, meshes,
// images and wipeouts, wrapped multiline text; and linetypes and lineweights.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "render/palette.h"
#include "render_support.h"

namespace mdlx::test::render {
namespace {

using mdlx::render::Format;

// Checks the colour table in two ways. Every index from 10 to 249 must have its brightest channel
// equal to the level its position picks. A few indexes, including the greys 250 to 255, must map
// to exact values.
TEST(RenderPalette, EveryShadeStaysWithinItsBrightness) {
    using mdlx::render::aciRgb;
    // Indexes 10..249: per hue ten shades at the levels FF, A5, 7F, 4C, 26 (full and half
    // saturation); no channel of a shade exceeds its level.
    const unsigned levels[5] = {0xFF, 0xA5, 0x7F, 0x4C, 0x26};
    // Indexes below 10 stay out of the loop, since only 10 to 249 follow the layout of ten shades
    // per hue.
    for (int i = 10; i < 250; ++i) {
        // The last digit picks the level in pairs. Index 147, for example, has 147 % 10 = 7 and 7
        // / 2 = 3, so its level is 0x4C; digits 0 and 1 give FF, and 8 and 9 give 26.
        unsigned rgb = aciRgb(i), level = levels[(i % 10) / 2];
        // This is the largest of the red, green and blue bytes of the packed 0xRRGGBB value.
        unsigned top = std::max({rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF});
        // The test asks for equality, not just a bound: the strongest channel must reach the level
        // exactly.
        EXPECT_EQ(top, level) << "index " << i;
    }
    struct Case {
        int index;
        unsigned rgb;
    } cases[] = {{109, 0x132617}, {147, 0x26424C}, {209, 0x211326}, {249, 0x261317},
                 {250, 0x333333}, {251, 0x505050}, {252, 0x696969}, {253, 0x828282},
                 {254, 0xBEBEBE}, {255, 0xFFFFFF}};
    // Exact values, including the six greys from 250 up that the hue loop never reaches.
    for (const auto& c : cases) EXPECT_EQ(aciRgb(c.index), c.rgb) << "index " << c.index;
}

TEST(RenderKinds, EllipsesAndEllipticalArcs) {
    Fixture f;
    // A whole ellipse 40 x 20 around (50, 70); the upper half of one around (50, 25). (The
    // extents count an ellipse as the circle of its major axis: both stay in the frame.)
    f.entities = "0\nELLIPSE\n8\n0\n62\n1\n" + pt(10, 50, 70) + pt(11, 20, 0) + "40\n0.5\n" +
                 "0\nELLIPSE\n8\n0\n62\n5\n" + pt(10, 50, 25) + pt(11, 20, 0) +
                 "40\n0.5\n41\n0\n42\n3.14159265\n";
    mdlx::render::RenderResult r;
    Pixels px = render(f, &r);
    // render fills r.skipped with a count per kind it could not draw, so an empty map means both
    // ellipses were drawn.
    EXPECT_TRUE(r.skipped.empty());
    // Probes are in world units. (70, 70) is the centre plus the major axis (20, 0), and (50, 80)
    // lies 0.5 × 20 = 10 above the centre at the end of the minor axis.
    expectProbes(px, kRed,
                 {{70, 70, true, "end of the major axis"},
                  {50, 80, true, "end of the minor axis"},
                  {50, 60, true, "other end of the minor axis"},
                  {50, 75, false, "inside"},
                  {65, 80, false, "outside, where a circle would pass"}});
    // The second ellipse runs from parameter 0 (group 41) to about pi (group 42). Only its upper
    // half is drawn: from (70, 25) through (50, 35) to (30, 25).
    expectProbes(px, kBlue,
                 {{50, 35, true, "top of the arc"},
                  {50, 15, false, "the bottom half is not drawn"},
                  {30, 25, true, "the arc's end"}});
}

TEST(RenderKinds, SplinesFromControlPointsAndFitPoints) {
    Fixture f;
    // A clamped quadratic over (10,10) (50,90) (90,10): its middle is (50,50).
    f.entities =
        "0\nSPLINE\n8\n0\n62\n1\n71\n2\n72\n6\n73\n3\n40\n0\n40\n0\n40\n0\n40\n1\n"
        "40\n1\n40\n1\n" +
        pt(10, 10, 10) + pt(10, 50, 90) + pt(10, 90, 10) +
        // Through fit points only.
        "0\nSPLINE\n8\n0\n62\n5\n71\n3\n74\n3\n" + pt(11, 10, 80) + pt(11, 50, 95) + pt(11, 90, 80);
    mdlx::render::RenderResult r;
    Pixels px = render(f, &r);
    EXPECT_TRUE(r.skipped.empty());
    // With knots 0,0,0,1,1,1 the curve is a quadratic Bezier. At t = 1/2 the weights 1/4, 1/2, 1/4
    // give (50, 50). At t = 1/4 the weights 9/16, 6/16, 1/16 give x = (90 + 300 + 90) / 16 = 30
    // and y = (90 + 540 + 10) / 16 = 40.
    expectProbes(px, kRed,
                 {{50, 50, true, "the curve's middle"},
                  {30, 40, true, "on the curve (t = 1/4)"},
                  {50, 88, false, "the control point is off the curve"},
                  {10, 10, true, "the start"}});
    // The second spline has only fit points (group 11), so the curve must pass through each of
    // them.
    expectProbes(
        px, kBlue,
        {{50, 95, true, "through the middle fit point"}, {10, 80, true, "the first fit point"}});
}

// A polyline boundary path of the square [a, b]^2.
std::string squarePath(double a, double b) {
    // Group 92 value 2 marks a polyline path. Then come no bulges (72 0), the closed flag (73 1)
    // and four corners counter-clockwise from (a, a). The path ends with zero source objects (97
    // 0).
    return "92\n2\n72\n0\n73\n1\n93\n4\n" + pt(10, a, a) + pt(10, b, a) + pt(10, b, b) +
           pt(10, a, b) + "97\n0\n";
}

TEST(RenderKinds, SolidHatchesFillByEvenOddWithHolesAndIslands) {
    Fixture f;
    // Three nested squares in one boundary. Under even-odd, the ring between 10..90 and 30..70 is
    // filled, the hole 30..70 is empty, and the island 45..55 inside it is filled again.
    f.entities =
        "0\nHATCH\n8\n0\n62\n1\n" + pt(10, 0, 0) + "2\nSOLID\n70\n1\n71\n0\n91\n3\n" +
        squarePath(10, 90) + squarePath(30, 70) + squarePath(45, 55) + "75\n0\n76\n1\n98\n0\n" +
        // A half disc of edges: a line and a counter-clockwise arc.
        "0\nHATCH\n8\n0\n62\n5\n" + pt(10, 0, 0) +
        "2\nSOLID\n70\n1\n71\n0\n91\n1\n92\n1\n93\n2\n72\n1\n" + pt(10, 0, 95) + pt(11, 8, 95) +
        "72\n2\n" + pt(10, 4, 95) + "40\n4\n50\n0\n51\n180\n73\n1\n97\n0\n75\n0\n76\n1\n98\n0\n";
    f.frame = true;
    mdlx::render::RenderResult r;
    Pixels px = render(f, &r);
    EXPECT_TRUE(r.skipped.empty());
    expectProbes(px, kRed,
                 {{20, 20, true, "between outline and hole"},
                  {38, 38, false, "the hole"},
                  {50, 50, true, "the island inside the hole"},
                  {95, 50, false, "outside"}});
    // The blue boundary is a line from (0, 95) to (8, 95) and an arc around (4, 95) of radius 4
    // from 0 to 180 degrees. So (4, 97) lies inside it and (4, 93) lies below the diameter.
    expectProbes(px, kBlue,
                 {{4, 97, true, "inside the half disc"}, {4, 93, false, "below its diameter"}});
}

TEST(RenderKinds, PatternHatchesDrawTheirLinesInsideTheBoundary) {
    // Lines at 45 degrees, 5 apart; dashed 2 on, 2 off in the second case.
    for (bool dashed : {false, true}) {
        Fixture f;
        // The pattern line is at 45 degrees (53) through the origin. Its offset (-3.5355, 3.5355)
        // has length 5, so the lines lie 5 apart. In the dashed case the pattern is 2 on and 2 off
        // (49 2, 49 -2).
        f.entities = "0\nHATCH\n8\n0\n62\n1\n" + pt(10, 0, 0) + "2\nANSI31\n70\n0\n71\n0\n91\n2\n" +
                     squarePath(10, 90) + squarePath(40, 60) +
                     "75\n0\n76\n1\n52\n0\n41\n1\n77\n0\n78\n1\n53\n45\n" +
                     "43\n0\n44\n0\n45\n-3.5355339\n46\n3.5355339\n" +
                     (dashed ? "79\n2\n49\n2\n49\n-2\n" : "79\n0\n") + "98\n0\n";
        // SVG output lets the test read the points of every stroked path, which a raster cannot
        // give.
        Picture svg = renderText(f.text(), Format::Svg, kSize);
        EXPECT_TRUE(svg.result.skipped.empty());
        int lines = 0;
        double x0, y0, x1, y1, h0, h1;
        // The device y axis grows downward. World (10, 90) is therefore the top-left corner and
        // (90, 10) the bottom-right, so x0 <= x1 and y0 <= y1 below.
        device(10, 90, kSize, x0, y0);
        device(90, 10, kSize, x1, y1);
        // Despite their names, h0 and h1 are the device x and y of the hole's top-left corner (40,
        // 60); hx1 and hy1 are its bottom-right corner.
        device(40, 60, kSize, h0, h1);
        double hx1, hy1;
        device(60, 40, kSize, hx1, hy1);
        for (const SvgPath& p : readSvgPaths(svg.path)) {
            if (p.rgb != kRed) continue;
            EXPECT_FALSE(p.filled) << "a pattern is not a flat fill";
            for (const auto& [x, y] : p.points) {
                // A tolerance of 0.01 device units allows for rounding where a line is clipped
                // right on the outline.
                EXPECT_TRUE(x >= x0 - 0.01 && x <= x1 + 0.01 && y >= y0 - 0.01 && y <= y1 + 0.01)
                    << "inside the outline: " << x << "," << y;
                // The 0.5 inset keeps points that end exactly on the hole's edge from counting as
                // inside it.
                EXPECT_FALSE(x > h0 + 0.5 && x < hx1 - 0.5 && y > h1 + 0.5 && y < hy1 - 0.5)
                    << "not in the hole: " << x << "," << y;
            }
            ++lines;
        }
        if (dashed)
            EXPECT_GT(lines, 200) << "each line breaks into dashes";
        else
            EXPECT_TRUE(lines > 20 && lines < 40) << lines << " lines 5 apart over the square";
    }
}

TEST(RenderKinds, DimensionsDrawTheirBlockAndLeadersTheirPath) {
    Fixture f;
    // The dimension's block: a line by block, drawn in the dimension's blue.
    f.blocks = "0\nBLOCK\n8\n0\n2\n*D1\n70\n1\n" + pt(10, 0, 0) + "0\nLINE\n8\n0\n62\n0\n" +
               pt(10, 10, 80) + pt(11, 90, 80) + "0\nENDBLK\n8\n0\n";
    // The second dimension has no colour and names a block that is not defined, so it cannot be
    // drawn.
    f.entities = "0\nDIMENSION\n8\n0\n62\n5\n2\n*D1\n" + pt(10, 90, 80) + "70\n0\n" +
                 "0\nDIMENSION\n8\n0\n2\n*MISSING\n" + pt(10, 0, 0) + "70\n0\n" +
                 "0\nLEADER\n8\n0\n62\n1\n71\n1\n76\n3\n" + pt(10, 20, 20) + pt(10, 60, 60) +
                 pt(10, 80, 60);
    mdlx::render::RenderResult r;
    Pixels px = render(f, &r);
    expectProbes(px, kBlue, {{50, 80, true, "the dimension block's line"}});
    // The leader runs through (20, 20), (60, 60) and (80, 60). (40, 40) is the middle of the first
    // segment, and (22, 22) sits in the arrowhead near the first vertex.
    expectProbes(px, kRed,
                 {{40, 40, true, "the leader's first segment"},
                  {70, 60, true, "its second"},
                  {22, 22, true, "the arrowhead at the first vertex"},
                  {40, 30, false, "off the path"}});
    // The leader and the first dimension are drawn, so the only entry is DIMENSION, counted once.
    EXPECT_EQ(r.skipped.size(), 1u);
    EXPECT_EQ(r.skipped["DIMENSION"], 1) << "a dimension whose block is missing";
}

TEST(RenderKinds, MultilinesAndDimensionsWithoutABlock) {
    Fixture f;
    // A multiline of two elements 5 either side of (10,50)-(90,50).
    auto element = [](double offset) { return "74\n2\n41\n" + num(offset) + "\n41\n0\n75\n0\n"; };
    f.entities = "0\nMLINE\n8\n0\n62\n1\n2\nSTANDARD\n40\n1\n70\n0\n71\n1\n72\n2\n73\n2\n" +
                 pt(10, 10, 50) + pt(11, 10, 50) + pt(12, 1, 0) + pt(13, 0, 1) + element(5) +
                 element(-5) + pt(11, 90, 50) + pt(12, 1, 0) + pt(13, 0, 1) + element(5) +
                 element(-5) +
                 // A horizontal dimension between (20,20) and (80,20), its line at y = 10.
                 "0\nDIMENSION\n8\n0\n62\n5\n" + pt(10, 80, 10) + pt(11, 50, 12) + "70\n32\n" +
                 pt(13, 20, 20) + pt(14, 80, 20) + "50\n0\n";
    mdlx::render::RenderResult r;
    Pixels px = render(f, &r);
    EXPECT_TRUE(r.skipped.empty());
    expectProbes(px, kRed,
                 {{50, 55, true, "the upper element"},
                  {50, 45, true, "the lower element"},
                  {50, 50, false, "no centre line"}});
    // With no block name, the dimension is built from its points. Its extension lines go from (20,
    // 20) and (80, 20) down to y = 10, the height of the group 10 point, and its line runs at
    // angle 0 between them.
    expectProbes(px, kBlue,
                 {{40, 10, true, "the dimension line"},
                  {20, 15, true, "the first extension line"},
                  {80, 15, true, "the second"},
                  {50, 20, false, "nothing between the measured points"}});
}

TEST(RenderKinds, MultileadersDrawLinesLandingAndText) {
    Fixture f;
    // The leader line ends at the landing point (55, 70). The dogleg of length 5 runs along (1, 0)
    // to (60, 70), and the text NOTE has its top-left at (62, 72).
    f.entities = "0\nMULTILEADER\n8\n0\n62\n1\n300\nCONTEXT_DATA{\n40\n1\n" + pt(10, 60, 70) +
                 "41\n5\n140\n3\n290\n1\n304\nNOTE\n" + pt(12, 62, 72) +
                 "302\nLEADER{\n290\n1\n291\n1\n" + pt(10, 55, 70) + pt(11, 1, 0) +
                 "90\n0\n40\n5\n304\nLEADER_LINE{\n" + pt(10, 20, 20) + "91\n0\n305\n}\n" +
                 "271\n0\n303\n}\n301\n}\n";
    mdlx::render::RenderResult r;
    Pixels px = render(f, &r);
    EXPECT_TRUE(r.skipped.empty());
    // (37.5, 45) is the midpoint from (20, 20) to the landing (55, 70).
    expectProbes(px, kRed,
                 {{37.5, 45, true, "the leader line to the landing"},
                  {58, 70, true, "the dogleg"},
                  {30, 60, false, "off the line"}});
    double x0, y0, x1, y1;
    device(62, 72, kSize, x0, y0);
    device(80, 65, kSize, x1, y1);
    // Counts inked pixels in the device box spanned by world (62, 72) to (80, 65), where the
    // text's glyphs should fall.
    EXPECT_GT(px.inked(int(x0), int(y0), int(x1), int(y1)), 10) << "the text below its top-left";
}

TEST(RenderKinds, RaysAndConstructionLinesReachTheEdgeOfThePicture) {
    Fixture f;
    // The ray starts at (50, 40) and runs along +x. The construction line passes through (30, 50)
    // along y in both directions.
    f.entities = "0\nRAY\n8\n0\n62\n1\n" + pt(10, 50, 40) + pt(11, 1, 0) +
                 "0\nXLINE\n8\n0\n62\n5\n" + pt(10, 30, 50) + pt(11, 0, 1);
    mdlx::render::RenderResult r;
    Pixels px = render(f, &r);
    EXPECT_TRUE(r.skipped.empty());
    // 101.5 and -1.5 lie outside the 0..100 range the points span. The probes there check that the
    // lines go on to the picture's edge instead of stopping at the extents.
    expectProbes(px, kRed,
                 {{101.5, 40, true, "the ray past the extents"},
                  {75, 40, true, "the ray"},
                  {40, 40, false, "behind its start"}});
    expectProbes(
        px, kBlue,
        {{30, 101.5, true, "up to the top edge"}, {30, -1.5, true, "down to the bottom edge"}});
}

TEST(RenderKinds, MeshesAsWires) {
    Fixture f;
    // A 2 x 2 polygon mesh over (10..30, 10..30); a polyface triangle whose last edge is
    // hidden.
    auto vertex = [](double x, double y, int flags) {
        return "0\nVERTEX\n8\n0\n" + pt(10, x, y) + "30\n0\n70\n" + std::to_string(flags) + "\n";
    };
    // In the first polyline, flag 16 marks a polygon mesh of 2 × 2 vertices, each with flag 64.
    // Rows (10,10)-(10,30) and (30,10)-(30,30) are joined by the columns between them. In the
    // second, flag 64 marks a polyface. It has three positional vertices (flags 192) and one face
    // record (flag 128) with indices 1, 2 and -3, and the negative index hides the edge that
    // starts at vertex 3.
    f.entities = "0\nPOLYLINE\n8\n0\n62\n1\n66\n1\n70\n16\n71\n2\n72\n2\n" + vertex(10, 10, 64) +
                 vertex(10, 30, 64) + vertex(30, 10, 64) + vertex(30, 30, 64) +
                 "0\nSEQEND\n8\n0\n" + "0\nPOLYLINE\n8\n0\n62\n5\n66\n1\n70\n64\n71\n3\n72\n1\n" +
                 vertex(50, 50, 192) + vertex(90, 50, 192) + vertex(70, 90, 192) +
                 "0\nVERTEX\n8\n0\n" + pt(10, 0, 0) + "70\n128\n71\n1\n72\n2\n73\n-3\n" +
                 "0\nSEQEND\n8\n0\n";
    mdlx::render::RenderResult r;
    Pixels px = render(f, &r);
    EXPECT_TRUE(r.skipped.empty());
    expectProbes(px, kRed,
                 {{20, 10, true, "a column"},
                  {10, 20, true, "a row"},
                  {30, 20, true, "the other row"},
                  {20, 20, false, "inside"}});
    expectProbes(px, kBlue,
                 {{70, 50, true, "edge 1-2"},
                  {80, 70, true, "edge 2-3"},
                  {60, 70, false, "edge 3-1 is hidden"}});
}

TEST(RenderKinds, ImagesAsFramesAndWipeoutsMaskWhatLiesUnder) {
    Fixture f;
    // A red line under a wipeout of 40 x 20 at (30, 40); an image frame of 20 x 10 pixels
    // of one unit each at (10, 70).
    f.entities = "0\nLINE\n8\n0\n62\n1\n" + pt(10, 5, 50) + pt(11, 95, 50) +
                 "0\nWIPEOUT\n8\n0\n62\n5\n" + pt(10, 30, 40) + pt(11, 1, 0) + pt(12, 0, 1) +
                 pt(13, 40, 20) + "0\nIMAGE\n8\n0\n62\n3\n" + pt(10, 10, 70) + pt(11, 1, 0) +
                 pt(12, 0, 1) + pt(13, 20, 10);
    mdlx::render::RenderResult r;
    Pixels px = render(f, &r);
    EXPECT_TRUE(r.skipped.empty());
    expectProbes(
        px, kRed,
        {{15, 50, true, "the line outside the wipeout"}, {50, 50, false, "masked by the wipeout"}});
    expectProbes(px, kBlue, {{50, 40, true, "the wipeout's frame"}});
    expectProbes(px, kGreen,
                 {{20, 70, true, "the image's lower side"},
                  {30, 75, true, "its right side"},
                  {20, 75, false, "no picture inside"}});
}

TEST(RenderKinds, MultilineTextWrapsAtItsWidth) {
    struct Case {
        const char* width;
        bool second;
    } cases[] = {{"0", false}, {"30", true}, {"500", false}};
    for (const auto& c : cases) {
        Fixture f;
        f.entities = "0\nMTEXT\n8\n0\n62\n1\n" + pt(10, 10, 80) + "40\n5\n41\n" + c.width +
                     "\n71\n1\n1\nAAA BBB CCC DDD\n";
        Pixels px = render(f);
        double x0, y0, x1, y1;
        // The box from world y 72 down to 67 lies just under the first line of text, whose top is
        // at y = 80. Only a second line inks it.
        device(10, 72, kSize, x0, y0);
        device(30, 67, kSize, x1, y1);
        EXPECT_EQ(px.inked(int(x0), int(y0), int(x1), int(y1)) > 5, c.second)
            << "width " << c.width << ": a second line";
    }
}

// Along the horizontal red line y = 50, whether world x is inked.
bool inkedAlong(const Pixels& px, double x) {
    // Every linetype case draws its line at world y = 50: either directly, or by a reference that
    // places the block's line there.
    return inkAt(px, x, 50, kRed, 0);
}

TEST(RenderKinds, LinetypesScaleByLtscaleTheEntityAndTheReference) {
    // DASHED has a pattern length of 10, made of a dash of 5 and a gap of 5. Each case expects the
    // period on the page to be 10 times LTSCALE, times the entity's scale, times the reference's
    // scale when the linetype comes by block.
    const std::string ltypes =
        "0\nLTYPE\n2\nDASHED\n70\n0\n3\n__ __\n72\n65\n73\n2\n40\n10\n49\n5\n49\n-5\n";
    struct Case {
        const char* name;
        std::string header, layerLtype, entityLtype, entityScale;
        bool inBlock;   // drawn through a reference of scale 2 with linetype DASHED
        double period;  // of the dashes on the page, in world units; 0 continuous
    } cases[] = {
        {"own linetype", "", "CONTINUOUS", "DASHED", "1", false, 10},
        {"LTSCALE 2", "9\n$LTSCALE\n40\n2\n", "CONTINUOUS", "DASHED", "1", false, 20},
        {"entity scale 3", "", "CONTINUOUS", "DASHED", "3", false, 30},
        {"by layer", "", "DASHED", "BYLAYER", "1", false, 10},
        {"continuous", "", "CONTINUOUS", "BYLAYER", "1", false, 0},
        {"by block in a reference of scale 2", "", "CONTINUOUS", "BYBLOCK", "1", true, 20},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.header = c.header;
        f.ltypes = ltypes;
        f.layers = "0\nLAYER\n2\nL\n70\n0\n62\n1\n6\n" + c.layerLtype + "\n";
        std::string line =
            "0\nLINE\n8\nL\n62\n1\n6\n" + c.entityLtype + "\n48\n" + c.entityScale + "\n";
        if (c.inBlock) {
            // The block's line from (0, 0) to (50, 0), inserted at (0, 50) at scale 2, spans (0,
            // 50) to (100, 50) like the direct line. The reference's DASHED reaches the BYBLOCK
            // line, and the scale doubles the period to 20.
            f.blocks = "0\nBLOCK\n8\n0\n2\nB\n70\n0\n" + pt(10, 0, 0) + line + pt(10, 0, 0) +
                       pt(11, 50, 0) + "0\nENDBLK\n8\n0\n";
            f.entities =
                "0\nINSERT\n8\n0\n6\nDASHED\n2\nB\n" + pt(10, 0, 50) + "41\n2\n42\n2\n43\n2\n";
        } else {
            f.entities = line + pt(10, 0, 50) + pt(11, 100, 50);
        }
        Pixels px = render(f);
        SCOPED_TRACE(c.name);
        if (c.period == 0) {
            // A continuous line must be inked at every probe, taken every 3 units from 2 to 95.
            for (double x = 2; x < 98; x += 3) EXPECT_TRUE(inkedAlong(px, x)) << x;
            continue;
        }
        // Dashes from 0 to half the period, gaps in the other half.
        for (double k = 0; k + c.period <= 100; k += c.period) {
            EXPECT_TRUE(inkedAlong(px, k + c.period / 4)) << "dash at " << k + c.period / 4;
            EXPECT_FALSE(inkedAlong(px, k + c.period * 3 / 4)) << "gap at " << k + c.period * 3 / 4;
        }
    }
}

// In group 370, -3 is the default weight, -1 is by layer, and 100 and 13 are hundredths of a
// millimetre. The entity's own 0.13 mm overrides the layer's 1 mm.
TEST(RenderKinds, LineweightsWidenTheStroke) {
    struct Case {
        const char* name;
        std::string layerWeight, entityWeight;
        bool wide;
    } cases[] = {{"default", "-3", "-1", false},
                 {"own 1 mm", "-3", "100", true},
                 {"by layer 1 mm", "100", "-1", true},
                 {"own 0.13 mm over a wide layer", "100", "13", false}};
    for (const Case& c : cases) {
        Fixture f;
        f.layers = "0\nLAYER\n2\nL\n70\n0\n62\n1\n6\nCONTINUOUS\n370\n" + c.layerWeight + "\n";
        f.entities =
            "0\nLINE\n8\nL\n62\n1\n370\n" + c.entityWeight + "\n" + pt(10, 10, 50) + pt(11, 90, 50);
        Pixels px = render(f);
        double x, y;
        device(50, 50, kSize, x, y);
        // One pixel line: nothing 2 pixels off its centre; a 1 mm line is ~3.8 wide.
        EXPECT_EQ(px.near(x, y + 1.6, kRed, 0) && px.near(x, y - 1.6, kRed, 0), c.wide) << c.name;
    }
}

TEST(RenderKinds, SavedViewFramesThePicture) {
    struct Case {
        const char* name;
        std::string vports;
        bool savedView;
        bool framedToView;
    } cases[] = {
        {"plan view of the lower left quarter",
         "0\nVPORT\n2\n*ACTIVE\n70\n0\n" + pt(12, 25, 25) + "40\n50\n41\n1\n", true, true},
        {"without the option: the extents",
         "0\nVPORT\n2\n*ACTIVE\n70\n0\n" + pt(12, 25, 25) + "40\n50\n41\n1\n", false, false},
        {"a view from the side: the extents",
         "0\nVPORT\n2\n*ACTIVE\n70\n0\n" + pt(12, 25, 25) + "40\n50\n41\n1\n16\n1\n26\n0\n36\n0\n",
         true, false},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.vports = c.vports;
        f.entities = "0\nLINE\n8\n0\n62\n1\n" + pt(10, 10, 40) + pt(11, 40, 40);
        // The fourth argument asks the renderer to frame the picture by the saved view.
        Picture png = renderText(f.text(), Format::Png, kSize, c.savedView);
        Pixels px = readPng(png.path);
        // The world (25, 40) lies at the device point of (50, 80) when the picture shows the
        // box 0..50 (twice the scale of the frame 0..100).
        EXPECT_EQ(inkAt(px, 50, 80, kRed), c.framedToView) << c.name;
        // The two probes exclude each other: in each case exactly one of them finds the red line.
        EXPECT_EQ(inkAt(px, 25, 40, kRed), !c.framedToView) << c.name;
    }
}

}  // namespace
}  // namespace mdlx::test::render

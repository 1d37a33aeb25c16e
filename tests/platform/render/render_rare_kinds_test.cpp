// The kinds drawn from data of their own: feature control frames, shapes, subdivision
// meshes, proxy graphics, the modeller text of regions and solids, dimensions without a
// block other than linear ones, and true white on the light background.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "arx/objects/db_object_internal.h"

#include "render_support.h"
#include "support/temp_dir.h"

namespace mdlx::test::render {
namespace {

using mdlx::render::Format;

// The closed red paths of 4 corners (cairo repeats the first after closing) in `svg`
// whose height on the page is `height` world units: the boxes of a frame.
int boxesOfHeight(const std::string& svgPath, double height) {
    double x0, y0, x1, y1;
    device(0, 0, kSize, x0, y0);
    device(0, height, kSize, x1, y1);
    double want = std::fabs(y1 - y0);
    int boxes = 0;
    for (const SvgPath& p : readSvgPaths(svgPath)) {
        if (p.rgb != kRed || p.points.size() < 4 || p.points.size() > 5) continue;
        double lo = 1e9, hi = -1e9;
        for (const auto& [x, y] : p.points) {
            lo = std::min(lo, y);
            hi = std::max(hi, y);
        }
        if (std::fabs((hi - lo) - want) < 0.5) ++boxes;
    }
    return boxes;
}

TEST(RenderRareKinds, ToleranceFramesABoxPerFilledCompartmentAndDrawsItsSymbols) {
    Fixture f;
    // Text 5 high: rows 10 high, the first around y = 60 from x = 10. Row 1: position,
    // a value, an empty compartment, a datum; row 2: straightness and a value.
    f.header = "9\n$DIMTXT\n40\n5\n9\n$DIMSCALE\n40\n1\n";
    f.entities = "0\nTOLERANCE\n8\n0\n62\n1\n100\nAcDbFcf\n3\nSTANDARD\n" + pt(10, 10, 60) +
                 "1\n{\\Fgdt;j}%%v0.5%%v%%vA^J{\\Fgdt;u}%%v1\n" + pt(11, 1, 0);
    mdlx::render::RenderResult r;
    Pixels px = render(f, &r);
    EXPECT_TRUE(r.skipped.empty());
    expectProbes(px, kRed,
                 {{10, 62, true, "the left side of the first row"},
                  {12, 65, true, "the top of the first box"},
                  {15, 60, true, "the position symbol's cross"},
                  {10, 50, true, "the left side of the second row"},
                  {15, 50, true, "the straightness line"},
                  {15, 47, false, "below the straightness line"},
                  {5, 60, false, "left of the frame"},
                  {15, 35, false, "below the last row"}});
    Picture svg = renderText(f.text(), Format::Svg, kSize);
    EXPECT_EQ(boxesOfHeight(svg.path, 10), 5) << "three boxes in the first row, two in the second";
}

TEST(RenderRareKinds, ShapesWithoutTheirShapeFileShowAsACountedMarker) {
    Fixture f;
    f.entities = "0\nSHAPE\n8\n0\n62\n1\n" + pt(10, 20, 20) + "40\n20\n2\nMY-SHAPE\n50\n0\n";
    mdlx::render::RenderResult r;
    Pixels px = render(f, &r);
    expectProbes(px, kRed,
                 {{30, 20, true, "the marker's lower side"},
                  {30, 30, true, "its diagonal"},
                  {40, 30, true, "its right side"},
                  {45, 30, false, "beyond its size"}});
    EXPECT_EQ(r.skipped["SHAPE (marker)"], 1);
}

TEST(RenderRareKinds, SubdivisionMeshesDrawTheirCageFaces) {
    Fixture f;
    // A square face and a triangle sharing its right side; a face naming vertex 9 is
    // dropped. Proxy graphics before the mesh's subclass are not mesh data.
    f.entities = "0\nMESH\n8\n0\n62\n1\n92\n8\n310\n0000000000000000\n100\nAcDbSubDMesh\n71\n2\n72\n0\n91\n0\n92\n5\n" +
                 pt(10, 10, 10) + pt(10, 50, 10) + pt(10, 50, 50) + pt(10, 10, 50) +
                 pt(10, 90, 30) + "93\n9\n90\n4\n90\n0\n90\n1\n90\n2\n90\n3\n90\n3\n90\n1\n90\n4\n90\n2\n" +
                 "94\n0\n95\n0\n90\n0\n" +
                 "0\nMESH\n8\n0\n62\n5\n100\nAcDbSubDMesh\n92\n2\n" + pt(10, 10, 80) + pt(10, 90, 80) +
                 "93\n4\n90\n3\n90\n0\n90\n1\n90\n9\n";
    mdlx::render::RenderResult r;
    Pixels px = render(f, &r);
    expectProbes(px, kRed,
                 {{30, 10, true, "the square's lower side"},
                  {10, 30, true, "its left side"},
                  {50, 30, true, "the shared side"},
                  {70, 20, true, "the triangle's lower side"},
                  {70, 40, true, "its upper side"},
                  {30, 30, false, "inside the square"}});
    expectProbes(px, kBlue, {{50, 80, true, "the good edge of a face with a bad vertex"}});
    EXPECT_TRUE(r.skipped.empty());
}

// Proxy graphics records, little-endian, as hexadecimal text.
struct Graphics {
    std::string bytes;
    int count = 0;
    void i32(std::int32_t v) { bytes.append(reinterpret_cast<const char*>(&v), 4); }
    void f64(double v) { bytes.append(reinterpret_cast<const char*>(&v), 8); }
    void record(int type, const std::string& data) {
        i32(static_cast<std::int32_t>(8 + data.size()));
        i32(type);
        bytes += data;
        ++count;
    }
    std::string groups() const {
        Graphics all;
        all.i32(static_cast<std::int32_t>(8 + bytes.size()));
        all.i32(count);
        all.bytes += bytes;
        static const char* hex = "0123456789ABCDEF";
        std::string h;
        for (unsigned char c : all.bytes) {
            h += hex[c >> 4];
            h += hex[c & 15];
        }
        return "92\n" + std::to_string(all.bytes.size()) + "\n310\n" + h + "\n";
    }
};

std::string data(std::initializer_list<double> reals, std::int32_t lead = -1) {
    Graphics g;
    if (lead >= 0) g.i32(lead);
    for (double v : reals) g.f64(v);
    return g.bytes;
}

TEST(RenderRareKinds, ProxyEntitiesDrawTheirGraphics) {
    Graphics g;
    g.record(6, data({10, 10, 0, 90, 10, 0}, 2));  // a polyline in the entity's colour
    g.record(14, data({}, 1));                      // then colour 1
    g.record(2, data({50, 50, 0, 20, 0, 0, 1}));    // a circle
    g.record(14, data({}, 256));                    // by layer: the entity's colour again
    g.record(20, data({}, 1));                      // fill on
    g.record(7, data({70, 80, 0, 90, 80, 0, 80, 95, 0}, 3));  // a filled triangle
    g.record(33, data({}, 0));                      // a record it leaves out
    Fixture f;
    f.entities = "0\nACAD_PROXY_ENTITY\n8\n0\n62\n5\n100\nAcDbProxyEntity\n90\n498\n91\n500\n" +
                 g.groups() + "93\n0\n" + "0\nACAD_PROXY_ENTITY\n8\n0\n62\n5\n90\n498\n";
    mdlx::render::RenderResult r;
    Pixels px = render(f, &r);
    expectProbes(px, kBlue,
                 {{50, 10, true, "the polyline"},
                  {80, 85, true, "inside the filled triangle"},
                  {50, 50, false, "inside the circle"}});
    expectProbes(px, kRed, {{70, 50, true, "the circle in colour 1"}, {50, 10, false, "not the polyline"}});
    EXPECT_EQ(r.skipped["ACAD_PROXY_ENTITY (partly)"], 1);
    EXPECT_EQ(r.skipped["ACAD_PROXY_ENTITY"], 1) << "the one without graphics";
}

// Modeller text as a drawing stores it: each character but the space turned by 159 - c.
std::string encoded(const std::string& line) {
    std::string out;
    for (char c : line) out += c == ' ' ? ' ' : static_cast<char>(159 - static_cast<unsigned char>(c));
    return out;
}

std::string modeler(const std::string& type, const std::string& sense,
                    const std::string& extra = "") {
    const char* lines[] = {
        "400 0 1 0",
        "16 Mdlx fixture kit 12 modeller 7.0 24 Sun Dec 13 10:00:00 2026",
        "1 9.9999999999999995e-07 1e-10",
        "body $-1 $-1 $-1 $-1 #",
        "point $-1 10 10 0 #",
        "point $-1 40 10 0 #",
        "vertex $-1 $5 $1 #",
        "vertex $-1 $5 $2 #",
        "edge $-1 $3 $4 $-1 $6 forward #",
        "straight-curve $-1 10 10 0 1 0 0 I I #",
        "point $-1 60 50 0 #",
        "point $-1 50 60 0 #",
        "vertex $-1 $11 $7 #",
        "vertex $-1 $11 $8 #",
    };
    std::string out = "0\n" + type + "\n8\n0\n62\n1\n100\nAcDbModelerGeometry\n70\n1\n";
    for (const char* l : lines) out += "1\n" + encoded(l) + "\n";
    // A quarter of the circle around (50, 50) from (60, 50) to (50, 60), or the other
    // three quarters when the edge runs against the curve; a whole circle around (20, 80).
    for (const std::string& l :
         {"edge $-1 $9 $10 $-1 $12 " + sense + " #", std::string("ellipse-curve $-1 50 50 0 0 0 1 10 0 0 1 I I #"),
          std::string("point $-1 30 80 0 #"), std::string("vertex $-1 $15 $13 #"),
          std::string("edge $-1 $14 $14 $-1 $16 forward #"),
          std::string("ellipse-curve $-1 20 80 0 0 0 1 10 0 0 1 I I #")})
        out += "1\n" + encoded(l) + "\n";
    return out + extra;
}

TEST(RenderRareKinds, ModelerTextDrawsStraightAndCircularEdges) {
    struct Case {
        const char* sense;
        bool shortWay;
    } cases[] = {{"forward", true}, {"reversed", false}};
    for (const Case& c : cases) {
        Fixture f;
        f.entities = modeler("REGION", c.sense) +
                     // Binary modeller data is not in the entity: nothing to draw.
                     "0\n3DSOLID\n8\n0\n62\n1\n100\nAcDbModelerGeometry\n70\n1\n";
        mdlx::render::RenderResult r;
        Pixels px = render(f, &r);
        SCOPED_TRACE(c.sense);
        expectProbes(px, kRed,
                     {{25, 10, true, "the straight edge"},
                      {20, 90, true, "the top of the whole circle"},
                      {10, 80, true, "its left"},
                      {20, 80, false, "its centre"}});
        EXPECT_EQ(inkAt(px, 57.07, 57.07, kRed), c.shortWay) << "the quarter between the ends";
        EXPECT_EQ(inkAt(px, 42.93, 42.93, kRed), !c.shortWay) << "the far side of the circle";
        EXPECT_EQ(r.skipped["3DSOLID"], 1);
        EXPECT_EQ(r.skipped.count("REGION (partly)"), 0u);
    }
    // An edge on another kind of curve is left out, and said to be.
    Fixture f;
    f.entities = modeler("3DSOLID", "forward");
    // Replace the whole circle's curve by an intersection curve.
    std::size_t at = f.entities.rfind("1\n" + encoded("ellipse-curve"));
    f.entities = f.entities.substr(0, at) + "1\n" + encoded("intcurve-curve $-1 forward { exact } I I #") + "\n";
    mdlx::render::RenderResult r;
    Pixels px = render(f, &r);
    expectProbes(px, kRed, {{25, 10, true, "the straight edge"}, {20, 90, false, "no circle"}});
    EXPECT_EQ(r.skipped["3DSOLID (partly)"], 1);
}

TEST(RenderRareKinds, DimensionsWithoutABlockFromTheirPoints) {
    Fixture f;
    f.header = "9\n$DIMTXT\n40\n3\n9\n$DIMASZ\n40\n2\n";
    f.entities =
        // A radius from the centre (25, 75) to (35, 75), the text out at (42, 75).
        "0\nDIMENSION\n8\n0\n62\n1\n70\n36\n" + pt(10, 25, 75) + pt(11, 42, 75) + pt(15, 35, 75) +
        // A diameter from (10, 20) to (30, 20).
        "0\nDIMENSION\n8\n0\n62\n5\n70\n35\n" + pt(10, 30, 20) + pt(11, 20, 24) + pt(15, 10, 20) +
        // A three-point angle at (60, 60) between (80, 60) and (60, 80), its arc 15 out.
        "0\nDIMENSION\n8\n0\n62\n3\n70\n37\n" + pt(10, 70.61, 70.61) + pt(13, 80, 60) +
        pt(14, 60, 80) + pt(15, 60, 60) +
        // An ordinate of x: from the feature (85, 30) down to (85, 10).
        "0\nDIMENSION\n8\n0\n62\n1\n70\n102\n" + pt(10, 0, 0) + pt(11, 85, 8) + pt(13, 85, 30) +
        pt(14, 85, 10);
    mdlx::render::RenderResult r;
    Pixels px = render(f, &r);
    EXPECT_TRUE(r.skipped.empty());
    expectProbes(px, kRed,
                 {{30, 75, true, "the radius line"},
                  {38, 75, true, "out to its text"},
                  {25, 80, false, "off the radius"},
                  {85, 20, true, "the ordinate's leader"}});
    expectProbes(px, kBlue, {{15, 20, true, "the diameter line"}, {25, 20, true, "its other half"}});
    expectProbes(px, kGreen,
                 {{70.61, 70.61, true, "the angle's arc"},
                  {75, 60, true, "the arc's end on the first side"},
                  {49.39, 49.39, false, "the other side of the vertex"}});
    Picture svg = renderText(f.text(), Format::StructuredSvg, kSize);
    std::string text = readFile(svg.path);
    for (const char* shown : {">R10<", ">\xE2\x8C\x80" "20<", ">90\xC2\xB0<", ">85<"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown;
}

// The font size of the SVG text element that shows `label`, or 0 when there is none.
double fontSizeOf(const std::string& svg, const std::string& label) {
    std::size_t end = svg.find(">" + label + "</text>");
    if (end == std::string::npos) return 0;
    std::size_t at = svg.rfind("font-size=\"", end);
    return at == std::string::npos ? 0 : std::atof(svg.c_str() + at + 11);
}

TEST(RenderRareKinds, DimensionsWithoutABlockTakeTheirStylesSizes) {
    Fixture f;
    f.header = "9\n$DIMTXT\n40\n2\n9\n$DIMASZ\n40\n1\n";
    f.dimstyles = "0\nDIMSTYLE\n2\nBIG\n70\n0\n40\n1\n41\n5\n140\n8\n"
                  "0\nDIMSTYLE\n2\nScaled\n70\n0\n40\n3\n140\n2\n";
    auto dimension = [](const std::string& label, double y, const std::string& style,
                        const std::string& overrides) {
        return "0\nDIMENSION\n8\n0\n62\n5\n" + pt(10, 80, y) + pt(11, 50, y + 2) +
               "70\n32\n1\n" + label + "\n3\n" + style + "\n" + pt(13, 20, y + 5) +
               pt(14, 80, y + 5) + "50\n0\n" + overrides;
    };
    f.entities =
        dimension("A", 10, "BIG", "") +
        // The entity's own override of the text height (140) wins over its style's.
        dimension("B", 30, "BIG",
                  "1001\nACAD\n1000\nDSTYLE\n1002\n{\n1070\n176\n1070\n140\n"
                  "1070\n140\n1040\n4\n1002\n}\n") +
        dimension("C", 50, "NOSUCHSTYLE", "") +  // the drawing's text height
        dimension("D", 70, "SCALED", "");        // the style's height by its scale
    Picture svg = renderText(f.text(), Format::StructuredSvg, kSize);
    EXPECT_TRUE(svg.result.skipped.empty());
    std::string text = readFile(svg.path);
    double plain = fontSizeOf(text, "C");
    ASSERT_GT(plain, 0);
    EXPECT_NEAR(fontSizeOf(text, "A") / plain, 4, 1e-3) << "the style's DIMTXT";
    EXPECT_NEAR(fontSizeOf(text, "B") / plain, 2, 1e-3) << "the entity's override";
    EXPECT_NEAR(fontSizeOf(text, "D") / plain, 3, 1e-3) << "the style's DIMSCALE";
}

TEST(RenderRareKinds, HelixCurvesKeepTheirOwnGroupsOutOfTheSpline) {
    Fixture f;
    // The clamped quadratic over (10,10) (50,90) (90,10), then the helix's axis point,
    // radius (less than the last knot) and turns, which would spoil its knots and control
    // points.
    f.entities = "0\nHELIX\n8\n0\n62\n1\n100\nAcDbSpline\n71\n2\n72\n6\n73\n3\n40\n0\n40\n0\n"
                 "40\n0\n40\n1\n40\n1\n40\n1\n" +
                 pt(10, 10, 10) + pt(10, 50, 90) + pt(10, 90, 10) +
                 "100\nAcDbHelix\n90\n31\n91\n8\n" + pt(10, 50, 0) + pt(11, 60, 0) + pt(12, 0, 0) +
                 "40\n0.5\n41\n1\n42\n0\n290\n1\n280\n1\n";
    mdlx::render::RenderResult r;
    Pixels px = render(f, &r);
    EXPECT_TRUE(r.skipped.empty());
    expectProbes(px, kRed,
                 {{50, 50, true, "the curve's middle"}, {50, 88, false, "not the control frame"}});
}

TEST(RenderRareKinds, MultilineTextKeepsItsEmbeddedColumnsApart) {
    Fixture f;
    // Text 5 high from its top left (10, 50); the embedded object after it gives a point
    // (1, 0) and a direction point (40, 40) that are not the text's own.
    f.entities = "0\nMTEXT\n8\n0\n62\n1\n" + pt(10, 10, 50) + "40\n5\n41\n0\n71\n1\n1\nAAAA\n" +
                 "101\nEmbedded Object\n70\n1\n" + pt(10, 1, 0) + pt(11, 40, 40) + "40\n30\n";
    Pixels px = render(f);
    double x0, y0, x1, y1;
    device(11, 49, kSize, x0, y0);
    device(22, 46, kSize, x1, y1);
    EXPECT_GT(px.inked(int(x0), int(y0), int(x1), int(y1)), 20) << "level text below its top";
    Picture svg = renderText(f.text(), Format::StructuredSvg, kSize);
    EXPECT_EQ(readFile(svg.path).find("matrix(0.7"), std::string::npos) << "not turned";
}

TEST(RenderRareKinds, TrueWhiteDrawsAsColourSevenOnTheLightBackground) {
    Fixture f;
    f.layers = "0\nLAYER\n2\nW\n70\n0\n62\n7\n420\n16777215\n6\nCONTINUOUS\n";
    f.entities = "0\nLINE\n8\nW\n" + pt(10, 10, 50) + pt(11, 90, 50) + "0\nLINE\n8\n0\n62\n1\n420\n16777215\n" +
                 pt(10, 10, 30) + pt(11, 90, 30) + "0\nLINE\n8\n0\n420\n16711680\n" + pt(10, 10, 70) +
                 pt(11, 90, 70);
    Pixels px = render(f);
    expectProbes(px, 0x000000, {{50, 50, true, "by a white layer"}, {50, 30, true, "its own white"}});
    expectProbes(px, kRed, {{50, 70, true, "other true colours as they are"}});
}

}  // namespace
}  // namespace mdlx::test::render

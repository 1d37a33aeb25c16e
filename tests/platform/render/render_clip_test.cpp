// Clipped block references (a spatial filter in the reference's extension dictionary) show
// only what lies inside their boundary, and clipped images their boundary as their frame:
// checked on PNG pixels and on the clip paths of the SVG.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "arx/db/database.h"
#include "core/host_state.h"
#include "render/renderer.h"
#include "render_support.h"
#include "support/temp_dir.h"
#include "win/paths.h"

namespace mdlx::test::render {
namespace {

using mdlx::render::Format;

// A block of one red line along its x axis, 0 to 80.
const std::string kBlock =
    groups({{0, "BLOCK"}, {8, "0"}, {2, "B"}, {70, "0"}, {10, "0"}, {20, "0"}}) +
    groups({{0, "LINE"}, {8, "0"}, {62, "1"}, {10, "0"}, {20, "0"}, {11, "80"}, {21, "0"}}) +
    groups({{0, "ENDBLK"}, {8, "0"}});

// A reference to B at (x, y) whose extension dictionary is `xdict`.
std::string insertAt(double x, double y, const std::string& handle, const std::string& xdict) {
    return groups({{0, "INSERT"},
                   {5, handle},
                   {102, "{ACAD_XDICTIONARY"},
                   {360, xdict},
                   {102, "}"},
                   {8, "0"},
                   {2, "B"}}) +
           pt(10, x, y);
}

// The dictionaries and the spatial filter of a reference clipped when it stood at (x, y):
// `points` in world coordinates of that time, `count` as the filter states it, `on` its
// clipping switch; an inverted clip keeps the boundary of what it hides as `hidden`.
std::string filterObjects(const std::string& base, double x, double y,
                          const std::vector<std::pair<double, double>>& points, int count, bool on,
                          const std::vector<std::pair<double, double>>& hidden = {}) {
    // Handles: base+"1" the extension dictionary, base+"2" ACAD_FILTER, base+"3" the filter.
    std::string s =
        groups({{0, "DICTIONARY"},
                {5, base + "1"},
                {100, "AcDbDictionary"},
                {3, "ACAD_FILTER"},
                {360, base + "2"}}) +
        groups({{0, "DICTIONARY"},
                {5, base + "2"},
                {100, "AcDbDictionary"},
                {3, "SPATIAL"},
                {360, base + "3"}}) +
        groups({{0, "SPATIAL_FILTER"}, {5, base + "3"}}) +
        (hidden.empty() ? std::string()
                        : groups({{102, "{ACAD_XDICTIONARY"}, {360, base + "4"}, {102, "}"}})) +
        groups({{100, "AcDbFilter"}, {100, "AcDbSpatialFilter"}, {70, std::to_string(count)}});
    for (const auto& p : points) s += pt(10, p.first, p.second);
    s += groups({{210, "0"},
                 {220, "0"},
                 {230, "1"},
                 {11, "0"},
                 {21, "0"},
                 {31, "0"},
                 {71, on ? "1" : "0"},
                 {72, "0"},
                 {73, "0"}});
    // The inverse of the placement at the time, then the clip transform (none).
    const double inverse[12] = {1, 0, 0, -x, 0, 1, 0, -y, 0, 0, 1, 0};
    const double identity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    for (double v : inverse) s += groups({{40, num(v)}});
    for (double v : identity) s += groups({{40, num(v)}});
    if (hidden.empty()) return s;
    s += groups({{0, "DICTIONARY"},
                 {5, base + "4"},
                 {100, "AcDbDictionary"},
                 {3, "ACAD_XREC_ROUNDTRIP"},
                 {360, base + "5"}}) +
         groups({{0, "XRECORD"},
                 {5, base + "5"},
                 {100, "AcDbXrecord"},
                 {280, "1"},
                 {102, "ACAD_INVERTEDCLIP_ROUNDTRIP"}});
    for (const auto& p : hidden) s += pt(10, p.first, p.second);
    return s;
}

// The fixture's text with an OBJECTS section holding `objects`.
std::string withObjects(const Fixture& f, const std::string& objects) {
    std::string text = f.text();
    const std::string eof = groups({{0, "EOF"}});
    text.replace(
        text.rfind(eof), eof.size(),
        groups({{0, "SECTION"}, {2, "OBJECTS"}}) + objects + groups({{0, "ENDSEC"}, {0, "EOF"}}));
    return text;
}

TEST(RenderClip, ReferencesShowOnlyWhatLiesInsideTheirBoundary) {
    struct Case {
        const char* what;
        std::vector<std::pair<double, double>> points;
        int count;
        bool on;
        bool whole;  // drawn unclipped
    };
    // The reference stands at (10, 50) and was clipped there; its line runs from x 10 to 90.
    const Case cases[] = {
        {"two points are a rectangle", {{20, 40}, {50, 60}}, 2, true, false},
        {"a polygon", {{20, 40}, {50, 40}, {50, 60}, {20, 60}}, 4, true, false},
        {"clipping switched off", {{20, 40}, {50, 60}}, 2, false, true},
        {"a count that does not match its points", {{20, 40}, {50, 60}}, 3, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        f.blocks = kBlock;
        // The second reference was clipped at (0, 0) and moved since: its boundary moves
        // with it, a triangle whose width at the line runs from x 21 to 39.
        f.entities = insertAt(10, 50, "A0", "A01") + insertAt(10, 20, "B0", "B01");
        std::string objects = filterObjects("A0", 10, 50, c.points, c.count, c.on) +
                              filterObjects("B0", 0, 0, {{5, -10}, {35, -10}, {20, 15}}, 3, true);
        Picture png = renderText(withObjects(f, objects), Format::Png, kSize);
        ASSERT_TRUE(png.result.ok) << png.result.error;
        Pixels px = readPng(png.path);
        EXPECT_TRUE(inkAt(px, 30, 50, kRed)) << "inside";
        EXPECT_EQ(inkAt(px, 70, 50, kRed, 2), c.whole) << "outside";
        EXPECT_EQ(inkAt(px, 15, 50, kRed, 1), c.whole) << "outside, left";
        EXPECT_TRUE(inkAt(px, 30, 20, kRed)) << "moved reference, inside";
        EXPECT_FALSE(inkAt(px, 60, 20, kRed, 2)) << "moved reference, outside";
        EXPECT_FALSE(inkAt(px, 14, 20, kRed, 1)) << "moved reference, outside left";
    }
}

TEST(RenderClip, AnInvertedClipHidesWhatLiesInsideItsBoundary) {
    Fixture f;
    f.blocks = kBlock;
    f.entities = insertAt(10, 50, "A0", "A01");
    // The filter's own boundary only bounds the block; the hidden part is x 40 to 60.
    Picture png = renderText(withObjects(f, filterObjects("A0", 10, 50, {{5, 40}, {95, 60}}, 2,
                                                          true, {{40, 40}, {60, 60}})),
                             Format::Png, kSize);
    Pixels px = readPng(png.path);
    expectProbes(px, kRed,
                 {{30, 50, true, "left of the hidden part"},
                  {50, 50, false, "inside the hidden part"},
                  {80, 50, true, "right of the hidden part"}});
}

TEST(RenderClip, BothSvgWritersClipThroughAClipPath) {
    Fixture f;
    f.blocks = kBlock;
    f.entities = insertAt(10, 50, "A0", "A01");
    const std::string dxf =
        withObjects(f, filterObjects("A0", 10, 50, {{20, 40}, {50, 60}}, 2, true));
    // Ours: the clip path and the group drawn through it lie in the reference's element.
    mdlx::hoststate::resetHost(mdlx::hoststate::Config());
    mdlx::test::TempDir dir;
    const std::string base = dir.path() + "/clipped";
    std::ofstream(base + ".dxf") << dxf;
    AcDbDatabase db(false, true);
    ASSERT_EQ(db.readDwgFile(mdlx::win::toWindowsOrAsGiven(base + ".dxf").c_str()), Acad::eOk);
    ASSERT_TRUE(
        mdlx::render::renderModelSpace(db, base + ".svg", Format::StructuredSvg, kSize, kSize, {})
            .ok);
    std::string text = readFile(base + ".svg");
    const auto element = text.find("data-handle=\"A0\"");
    const auto def = text.find("<clipPath id=\"clip1\">");
    const auto use = text.find("<g clip-path=\"url(#clip1)\">");
    ASSERT_NE(def, std::string::npos) << text;
    ASSERT_NE(use, std::string::npos) << text;
    EXPECT_LT(element, def);
    EXPECT_NE(text.find("stroke=\"#ff0000\"", use), std::string::npos);
    // Cairo's plain SVG.
    Picture svg = renderText(dxf, Format::Svg, kSize);
    ASSERT_TRUE(svg.result.ok) << svg.result.error;
    text = readFile(svg.path);
    EXPECT_NE(text.find("<clipPath"), std::string::npos);
    EXPECT_NE(text.find("clip-path=\"url(#"), std::string::npos);
}

TEST(RenderClip, ClippedImagesShowTheirBoundaryAsTheirFrame) {
    // A 40 x 20 pixel image at (10, 10), one unit a pixel; its clip boundary, in pixels
    // from the top left, keeps x 20 to 30 and y 15 to 20 of the drawing.
    auto image = [](const std::string& clipState) {
        return groups({{0, "IMAGE"}, {8, "0"}, {62, "1"}}) + pt(10, 10, 10) + pt(11, 1, 0) +
               pt(12, 0, 1) + pt(13, 40, 20) + groups({{280, clipState}, {71, "1"}, {91, "2"}}) +
               pt(14, 9.5, 9.5) + pt(14, 19.5, 14.5);
    };
    Fixture f;
    f.entities = image("1");
    Pixels px = render(f);
    expectProbes(px, kRed,
                 {{25, 20, true, "top of the boundary"},
                  {20, 17, true, "left of the boundary"},
                  {25, 15, true, "bottom of the boundary"},
                  {30, 10, false, "bottom of the whole picture"},
                  {50, 20, false, "right of the whole picture"}});
    f.entities = image("0");
    px = render(f);
    expectProbes(
        px, kRed,
        {{30, 10, true, "unclipped: the whole frame"}, {25, 20, false, "unclipped: no boundary"}});
}

}  // namespace
}  // namespace mdlx::test::render

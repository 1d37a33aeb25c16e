// Our SVG writer: a group per markup block, an element per entity with its handle, type and
// layer, nested as the drawing nests them; the same geometry as the cairo back end draws;
// text, escaping, and pictures that cannot be written.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <tuple>

#include "arx/db/database.h"
#include "core/fault.h"
#include "core/host_state.h"
#include "render/renderer.h"
#include "render_support.h"
#include "win/paths.h"
#include "support/temp_dir.h"

namespace mdlx::test::render {
namespace {

namespace r = mdlx::render;

// An element of the structured SVG with the chain of groups it lies in.
struct Element {
    std::string tag;                      // path, circle, text
    std::string attributes;               // as written
    std::string content;                  // of a text
    std::vector<std::string> kinds;       // data-kind of the enclosing markup groups
    std::vector<std::string> handles;     // data-handle of the enclosing entities, outermost first
    std::vector<std::string> entityTags;  // the open tags of those entities
};

std::string attribute(const std::string& tag, const std::string& name) {
    std::smatch m;
    std::regex re("\\b" + name + "=\"([^\"]*)\"");
    return std::regex_search(tag, m, re) ? m[1].str() : std::string();
}

// Reads our own SVG: every drawing element and where it lies. Fails the test on a closing
// tag without its opening one.
std::vector<Element> readStructured(const std::string& svg) {
    std::vector<Element> out;
    struct Open {
        bool markup;
        std::string kind, handle, tag;
    };
    std::vector<Open> stack;
    static const std::regex token(R"(<(/?)(\w+)([^>]*?)(/?)>([^<]*))");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), token);
         it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        std::string name = m[2], attrs = m[3];
        bool closing = m[1] == "/", empty = m[4] == "/";
        if (name == "g") {
            if (closing) {
                EXPECT_FALSE(stack.empty());
                if (!stack.empty()) stack.pop_back();
            } else {
                stack.push_back({attribute(attrs, "class") == "markup", attribute(attrs, "data-kind"),
                                 attribute(attrs, "data-handle"), attrs});
            }
            continue;
        }
        if (closing || (name != "path" && name != "circle" && name != "text")) continue;
        Element e{name, attrs, empty ? "" : m[5].str(), {}, {}, {}};
        for (const Open& o : stack) {
            if (o.markup)
                e.kinds.push_back(o.kind);
            else {
                e.handles.push_back(o.handle);
                e.entityTags.push_back(o.tag);
            }
        }
        out.push_back(e);
    }
    EXPECT_TRUE(stack.empty());
    return out;
}

// Points of a path's d attribute ("M1 2L3 4Z").
std::vector<std::pair<double, double>> pointsOf(const std::string& d) {
    std::vector<std::pair<double, double>> pts;
    static const std::regex pair(R"([ML](-?[0-9.]+) (-?[0-9.]+))");
    for (auto it = std::sregex_iterator(d.begin(), d.end(), pair); it != std::sregex_iterator(); ++it)
        pts.emplace_back(std::stod((*it)[1]), std::stod((*it)[2]));
    return pts;
}

// Renders `dxf` to our SVG with the markup blocks as groups; the SVG's text.
std::string renderStructured(const std::string& dxf, const std::string& name, bool* ok = nullptr,
                             std::string* error = nullptr, const char* fault = nullptr) {
    mdlx::hoststate::resetHost(mdlx::hoststate::Config());
    if (fault) mdlx::fault::arm(fault);
    auto dir = std::filesystem::temp_directory_path() /
               ("mdlx_svg_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string base = (dir / name).string();
    std::ofstream(base + ".dxf") << dxf;
    AcDbDatabase db(false, true);
    EXPECT_EQ(db.readDwgFile(mdlx::win::toWindowsOrAsGiven(base + ".dxf").c_str()), Acad::eOk);
    r::RenderOptions options;
    options.groupBlocks = {"MDLX_NAD", "MDLX_ODL"};
    r::RenderResult result = r::renderModelSpace(db, base + ".svg", r::Format::StructuredSvg, 200, 200, options);
    if (ok) *ok = result.ok;
    if (error) *error = result.error;
    std::string svg = readFile(base + ".svg");
    std::filesystem::remove_all(dir);
    return svg;
}

// Two markup blocks (one holding a reference to a block of the drawing), a line outside
// them, and an entity that draws nothing.
Fixture markupFixture() {
    Fixture f;
    f.layers = groups({{0, "LAYER"}, {2, "WALLS"}, {70, "0"}, {62, "5"}, {6, "CONTINUOUS"}});
    f.blocks =
        groups({{0, "BLOCK"}, {8, "0"}, {2, "DOOR"}, {70, "0"}, {10, "0"}, {20, "0"}, {30, "0"}}) +
        groups({{0, "ARC"}, {5, "B1"}, {8, "0"}, {10, "0"}, {20, "0"}, {40, "10"}, {50, "0"},
                {51, "90"}}) +
        groups({{0, "ENDBLK"}, {8, "0"}}) +
        groups({{0, "BLOCK"}, {8, "0"}, {2, "MDLX_NAD"}, {70, "0"}, {10, "0"}, {20, "0"}, {30, "0"}}) +
        groups({{0, "LINE"}, {5, "A1"}, {8, "WALLS"}, {62, "3"}, {10, "10"}, {20, "10"}, {11, "90"},
                {21, "10"}}) +
        groups({{0, "INSERT"}, {5, "A2"}, {8, "WALLS"}, {2, "DOOR"}, {10, "50"}, {20, "50"}}) +
        groups({{0, "CIRCLE"}, {5, "A4"}, {8, "0"}, {10, "5"}, {20, "5"}, {40, "0"}}) +
        groups({{0, "ENDBLK"}, {8, "0"}}) +
        groups({{0, "BLOCK"}, {8, "0"}, {2, "MDLX_ODL"}, {70, "0"}, {10, "0"}, {20, "0"}, {30, "0"}}) +
        groups({{0, "CIRCLE"}, {5, "A3"}, {8, "0"}, {62, "1"}, {10, "30"}, {20, "70"}, {40, "5"}}) +
        groups({{0, "ENDBLK"}, {8, "0"}});
    f.entities =
        groups({{0, "INSERT"}, {5, "10"}, {8, "0"}, {2, "MDLX_NAD"}, {10, "0"}, {20, "0"}}) +
        groups({{0, "INSERT"}, {5, "11"}, {8, "0"}, {2, "MDLX_ODL"}, {10, "0"}, {20, "0"}}) +
        groups({{0, "LINE"}, {5, "12"}, {8, "WALLS"}, {10, "0"}, {20, "50"}, {11, "100"}, {21, "50"}});
    return f;
}

TEST(StructuredSvg, AGroupPerMarkupBlockAndAnElementPerEntityWithItsHandle) {
    const std::string svg = renderStructured(markupFixture().text(), "markups");
    // One group per kind, named after its block.
    for (const char* kind : {"MDLX_NAD", "MDLX_ODL"}) {
        std::string open = std::string("<g class=\"markup\" data-kind=\"") + kind + "\">";
        EXPECT_NE(svg.find(open), std::string::npos) << kind;
        EXPECT_EQ(svg.find(open), svg.rfind(open)) << kind;
    }
    std::vector<Element> elements = readStructured(svg);
    auto find = [&](const std::string& handle) -> const Element* {
        for (const Element& e : elements)
            if (!e.handles.empty() && e.handles.back() == handle) return &e;
        return nullptr;
    };
    struct Case {
        const char* handle;
        std::vector<std::string> kinds, handles;
        const char* type;
        const char* layer;
        const char* stroke;
    };
    const Case cases[] = {
        {"A1", {"MDLX_NAD"}, {"A1"}, "LINE", "WALLS", "#00ff00"},
        {"B1", {"MDLX_NAD"}, {"A2", "B1"}, "ARC", "0", "#0000ff"},  // on 0: the reference's layer
        {"A3", {"MDLX_ODL"}, {"A3"}, "CIRCLE", "0", "#ff0000"},
        {"12", {}, {"12"}, "LINE", "WALLS", "#0000ff"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handle);
        const Element* e = find(c.handle);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->tag, "path");
        EXPECT_EQ(e->kinds, c.kinds);
        EXPECT_EQ(e->handles, c.handles);
        EXPECT_EQ(attribute(e->entityTags.back(), "data-type"), c.type);
        EXPECT_EQ(attribute(e->entityTags.back(), "data-layer"), c.layer);
        EXPECT_EQ(attribute(e->attributes, "stroke"), c.stroke);
    }
    // The circle of radius 0 draws nothing and leaves no element; the markup references are
    // groups, not entities.
    EXPECT_EQ(svg.find("data-handle=\"A4\""), std::string::npos);
    EXPECT_EQ(svg.find("data-handle=\"10\""), std::string::npos);
    EXPECT_EQ(svg.find("data-handle=\"11\""), std::string::npos);
}

// Entities smaller than a pixel are settled without drawing their geometry: each shows as a
// dot of its colour where it stands, a reference to a block that small too, and each keeps
// its element with its handle. Circles are sampled by their size on the page.
TEST(StructuredSvg, EntitiesSmallerThanAPixelShowAsDotsAndCirclesFollowTheirSize) {
    Fixture f;
    f.blocks = groups({{0, "BLOCK"}, {8, "0"}, {2, "SPECK"}, {70, "0"}, {10, "0"}, {20, "0"}}) +
               groups({{0, "LINE"}, {5, "B1"}, {8, "0"}, {62, "0"}, {10, "0"}, {20, "0"},
                       {11, "0.1"}, {21, "0.1"}}) +
               groups({{0, "ARC"}, {5, "B2"}, {8, "0"}, {62, "0"}, {10, "0"}, {20, "0"}, {40, "0.1"},
                       {50, "0"}, {51, "90"}}) +
               groups({{0, "ENDBLK"}, {8, "0"}});
    f.entities =
        groups({{0, "LINE"}, {5, "D1"}, {8, "0"}, {62, "1"}, {10, "20"}, {20, "20"}, {11, "20.1"},
                {21, "20.1"}}) +
        groups({{0, "INSERT"}, {5, "D2"}, {8, "0"}, {62, "5"}, {2, "SPECK"}, {10, "80"},
                {20, "80"}}) +
        groups({{0, "CIRCLE"}, {5, "E1"}, {8, "0"}, {62, "3"}, {10, "50"}, {20, "50"},
                {40, "45"}}) +
        groups({{0, "CIRCLE"}, {5, "E2"}, {8, "0"}, {62, "3"}, {10, "20"}, {20, "80"},
                {40, "2"}});
    const int size = 200;
    Picture png = renderText(f.text(), r::Format::Png, size);
    // The frame, the line, the reference with its two entities, the circles.
    EXPECT_EQ(png.result.drawn, 7);
    Pixels px = readPng(png.path);
    double x, y;
    device(20.05, 20.05, size, x, y);
    EXPECT_TRUE(px.near(x, y, 0xFF0000)) << "the tiny line shows as a red dot";
    device(80, 80, size, x, y);
    EXPECT_TRUE(px.near(x, y, 0x0000FF)) << "the tiny block reference shows in the colour its entities take from it";

    std::vector<Element> elements = readStructured(renderStructured(f.text(), "specks"));
    auto pathOf = [&](const std::string& handle) -> std::vector<std::pair<double, double>> {
        for (const Element& e : elements)
            if (!e.handles.empty() && e.handles.front() == handle && e.tag == "path")
                return pointsOf(attribute(e.attributes, "d"));
        return {};
    };
    for (const auto& [handle, wx, wy] : {std::tuple<const char*, double, double>{"D1", 20.05, 20.05},
                                         {"D2", 80.05, 80.05}}) {
        SCOPED_TRACE(handle);
        auto pts = pathOf(handle);
        ASSERT_EQ(pts.size(), 2u) << "a stroke of no length";
        device(wx, wy, size, x, y);
        EXPECT_EQ(pts[0], pts[1]);
        EXPECT_NEAR(pts[0].first, x, 0.3);
        EXPECT_NEAR(pts[0].second, y, 0.3);
    }
    // Both circles lie on their circles; the small one with fewer chords.
    std::size_t chords[2] = {0, 0};
    const std::tuple<const char*, double, double, double> circles[] = {{"E1", 50, 50, 45},
                                                                     {"E2", 20, 80, 2}};
    for (int k = 0; k < 2; ++k) {
        const auto& [handle, cx, cy, radius] = circles[k];
        SCOPED_TRACE(handle);
        auto pts = pathOf(handle);
        ASSERT_GT(pts.size(), 4u);
        chords[k] = pts.size();
        double dx, dy;
        device(cx, cy, size, dx, dy);
        const double pageRadius = radius * size * 0.96 / 100;
        for (const auto& [px2, py2] : pts)
            EXPECT_NEAR(std::hypot(px2 - dx, py2 - dy), pageRadius, 0.02);
        // No chord strays more than a twentieth of a pixel (and the rounding) from the arc.
        for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
            double mx = (pts[i].first + pts[i + 1].first) / 2, my = (pts[i].second + pts[i + 1].second) / 2;
            EXPECT_LT(pageRadius - std::hypot(mx - dx, my - dy), 0.07);
        }
    }
    EXPECT_LT(chords[1] * 3, chords[0]) << "the small circle takes fewer chords";
}

TEST(StructuredSvg, TheSameGeometryAsTheCairoBackEnd) {
    Fixture f = markupFixture();
    f.entities += groups({{0, "SOLID"}, {5, "20"}, {8, "0"}, {62, "4"}, {10, "60"}, {20, "60"},
                          {11, "80"}, {21, "60"}, {12, "60"}, {22, "80"}, {13, "80"}, {23, "80"}});
    f.entities += groups({{0, "LWPOLYLINE"}, {5, "21"}, {8, "0"}, {90, "3"}, {70, "0"}, {10, "5"},
                          {20, "90"}, {42, "0.5"}, {10, "40"}, {20, "95"}, {10, "20"}, {20, "60"}});
    Picture cairo = renderText(f.text(), r::Format::Svg);
    std::vector<SvgPath> expected = readSvgPaths(cairo.path);
    // Cairo writes a filled area with its outline as one path, as we do.
    std::vector<SvgPath> ours;
    for (const Element& e : readStructured(renderStructured(f.text(), "geometry"))) {
        if (e.tag != "path") continue;
        SvgPath p;
        p.points = pointsOf(attribute(e.attributes, "d"));
        std::string fill = attribute(e.attributes, "fill"), stroke = attribute(e.attributes, "stroke");
        p.filled = !fill.empty();
        p.rgb = std::stoul((p.filled ? fill : stroke).substr(1), nullptr, 16);
        ours.push_back(p);
    }
    ASSERT_EQ(ours.size(), expected.size());
    for (std::size_t i = 0; i < ours.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ours[i].filled, expected[i].filled);
        EXPECT_EQ(ours[i].rgb, expected[i].rgb);
        // After closing a path cairo moves back to its first point.
        auto& e = expected[i].points;
        if (e.size() == ours[i].points.size() + 1 && e.back() == e.front()) e.pop_back();
        ASSERT_EQ(ours[i].points.size(), expected[i].points.size());
        for (std::size_t k = 0; k < ours[i].points.size(); ++k) {
            EXPECT_NEAR(ours[i].points[k].first, expected[i].points[k].first, 0.01);
            EXPECT_NEAR(ours[i].points[k].second, expected[i].points[k].second, 0.01);
        }
    }
}

TEST(StructuredSvg, TextAndNamesAreWrittenAsXml) {
    Fixture f;
    f.layers = groups({{0, "LAYER"}, {2, "A&B<\"C\">"}, {70, "0"}, {62, "7"}, {6, "CONTINUOUS"}});
    f.entities = groups({{0, "TEXT"}, {5, "2F"}, {8, "A&B<\"C\">"}, {10, "10"}, {20, "10"},
                         {40, "5"}, {1, "x<y & z"}});
    const std::string svg = renderStructured(f.text(), "text");
    std::vector<Element> elements = readStructured(svg);
    const Element* text = nullptr;
    for (const Element& e : elements)
        if (e.tag == "text") text = &e;
    ASSERT_NE(text, nullptr) << svg;
    EXPECT_EQ(text->content, "x&lt;y &amp; z");
    EXPECT_EQ(text->handles, std::vector<std::string>{"2F"});
    EXPECT_EQ(attribute(text->entityTags.back(), "data-layer"), "A&amp;B&lt;&quot;C&quot;&gt;");
    // Stretched to the width the painter placed it by: the same box as in the PNG.
    const double length = std::stod(attribute(text->attributes, "textLength"));
    const double size = std::stod(attribute(text->attributes, "font-size"));
    EXPECT_GT(length, 0);
    EXPECT_NEAR(size, 5 / 0.72, 1e-3);
    EXPECT_EQ(attribute(text->attributes, "fill"), "#000000");  // colour 7 on white
}

TEST(StructuredSvg, APictureThatCannotBeWrittenIsAFailureWithItsReason) {
    bool ok = true;
    std::string error;
    renderStructured(markupFixture().text(), "fault", &ok, &error, "SvgCanvas::save");
    mdlx::fault::disarmAll();
    EXPECT_FALSE(ok);
    EXPECT_FALSE(error.empty());
    // A folder that does not exist.
    mdlx::hoststate::resetHost(mdlx::hoststate::Config());
    AcDbDatabase db(false, true);
    r::RenderResult result = r::renderModelSpace(db, "/nonexistent-dir/x.svg",
                                                 r::Format::StructuredSvg, 100, 100);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("No such file"), std::string::npos) << result.error;
}

}  // namespace
}  // namespace mdlx::test::render

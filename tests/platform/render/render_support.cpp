// Drawings for the renderer tests and reading back what it wrote.
#include "render_support.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "arx/db/database.h"
#include "core/host_state.h"
#include "render/saved_view.h"
#include "win/paths.h"

namespace mdlx::test::render {

// Each pair becomes its code line then its value line, both ending in a newline, so {{0, "LINE"},
// {8, "0"}} gives "0\nLINE\n8\n0\n". An empty list gives an empty string.
std::string groups(std::initializer_list<std::pair<int, std::string>> items) {
    std::string out;
    for (const auto& [code, value] : items) out += std::to_string(code) + "\n" + value + "\n";
    return out;
}

// The sections are written in a fixed order. HEADER appears only when `header` has text. In
// TABLES, the LTYPE, VPORT and DIMSTYLE tables appear only when they have records. The LAYER
// table, BLOCKS and ENTITIES are always written, even when empty.
std::string Fixture::text() const {
    std::string s;
    if (!header.empty())
        s += groups({{0, "SECTION"}, {2, "HEADER"}}) + header + groups({{0, "ENDSEC"}});
    s += groups({{0, "SECTION"}, {2, "TABLES"}});
    if (!ltypes.empty())
        s += groups({{0, "TABLE"}, {2, "LTYPE"}, {70, "5"}}) + ltypes + groups({{0, "ENDTAB"}});
    if (!vports.empty())
        s += groups({{0, "TABLE"}, {2, "VPORT"}, {70, "1"}}) + vports + groups({{0, "ENDTAB"}});
    s += groups({{0, "TABLE"}, {2, "LAYER"}, {70, "5"}});
    // Layer 0 is always defined first, in colour 7 and CONTINUOUS, so fixtures add only their own
    // layers in `layers`.
    s += groups({{0, "LAYER"}, {2, "0"}, {70, "0"}, {62, "7"}, {6, "CONTINUOUS"}});
    s += layers;
    s += groups({{0, "ENDTAB"}});
    if (!dimstyles.empty())
        s += groups({{0, "TABLE"}, {2, "DIMSTYLE"}, {70, "2"}}) + dimstyles +
             groups({{0, "ENDTAB"}});
    s += groups({{0, "ENDSEC"}, {0, "SECTION"}, {2, "BLOCKS"}});
    s += blocks;
    s += groups({{0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"}});
    // The frame is a closed four-vertex polyline with corners (0,0), (100,0), (100,100) and
    // (0,100), in colour 8. device() maps this square onto the picture.
    if (frame)
        s += groups({{0, "LWPOLYLINE"}, {8, "0"}, {62, "8"}, {90, "4"}, {70, "1"}, {10, "0"},
                     {20, "0"}, {10, "100"}, {20, "0"}, {10, "100"}, {20, "100"}, {10, "0"},
                     {20, "100"}});
    s += entities;
    s += groups({{0, "ENDSEC"}, {0, "EOF"}});
    return s;
}

Picture renderText(const std::string& dxf, mdlx::render::Format format, int size,
                   bool savedView) {
    // Host state is reset before each render so that settings from an earlier test do not carry
    // over.
    mdlx::hoststate::resetHost(mdlx::hoststate::Config());
    static int serial = 0;
    auto dir = std::filesystem::temp_directory_path() /
               ("mdlx_render_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The static serial gives each call in the process its own base name, such as fixture1 and
    // fixture2, so files from earlier calls are not overwritten.
    std::string base = (dir / ("fixture" + std::to_string(++serial))).string();
    std::ofstream(base + ".dxf") << dxf;
    Picture pic;
    pic.path = base + (format == mdlx::render::Format::Svg   ? ".svg"
                       : format == mdlx::render::Format::Png ? ".png"
                                                             : ".pdf");
    AcDbDatabase db(false, true);
    // A read failure is reported with its reason, but rendering still goes on, because EXPECT does
    // not stop the test.
    EXPECT_EQ(db.readDwgFile(mdlx::win::toWindowsOrAsGiven(base + ".dxf").c_str()), Acad::eOk)
        << db.lastFileError().reason;
    mdlx::render::RenderOptions options;
    // savedViewBox fills options.min and options.max, and its return value decides whether the
    // render is framed.
    if (savedView) options.framed = mdlx::render::savedViewBox(db, options.min, options.max);
    pic.result = mdlx::render::renderModelSpace(db, pic.path, format, size, size, options);
    EXPECT_TRUE(pic.result.ok) << pic.result.error;
    return pic;
}

// The 100 x 100 world frame fills 96% of the picture, centred, with y flipped because device rows
// grow downward. For size 200 the scale is 1.92: world (50,50) maps to (100,100), and (0,0) maps
// to (4,196).
void device(double x, double y, int size, double& dx, double& dy) {
    double scale = size * 0.96 / 100.0;
    dx = size / 2.0 + (x - 50) * scale;
    dy = size / 2.0 - (y - 50) * scale;
}

unsigned Pixels::at(int x, int y) const {
    // Points outside the picture read as white background, and the alpha byte is masked off.
    if (x < 0 || y < 0 || x >= width || y >= height) return 0xFFFFFF;
    return argb[static_cast<std::size_t>(y) * width + x] & 0xFFFFFF;
}

// Antialiased lines cover pixels partly: a pixel counts as `rgb` when it is a blend of
// `rgb` over the white background with at least a third of `rgb`.
bool blendOf(unsigned p, unsigned rgb) {
    // `a` is the coverage estimated from each channel that `rgb` holds below 255. For red 0xFF0000
    // and p 0xFF8080, the green and blue channels give (255-128)/255 ≈ 0.5.
    double a = 0;
    for (int shift : {0, 8, 16}) {
        int t = (rgb >> shift) & 0xFF, v = (p >> shift) & 0xFF;
        if (t < 255) a = std::max(a, (255.0 - v) / (255.0 - t));
    }
    // White has no channel below 255, so `a` stays 0 and only an exact white pixel matches.
    if (rgb == 0xFFFFFF) return p == 0xFFFFFF;
    if (a < 0.33) return false;
    for (int shift : {0, 8, 16}) {
        int t = (rgb >> shift) & 0xFF, v = (p >> shift) & 0xFF;
        // Each channel must lie within 40 of white blended toward `rgb` by `a`, with `a` capped at
        // 1. In the red example the expected channels are 255, 127.5 and 127.5, which match.
        if (std::fabs(v - (255.0 - std::min(a, 1.0) * (255.0 - t))) > 40) return false;
    }
    return true;
}

bool Pixels::near(double x, double y, unsigned rgb, int radius) const {
    // The square checked is 2·radius+1 pixels on a side around the floored point; radius 0 checks
    // that single pixel.
    int cx = static_cast<int>(std::floor(x)), cy = static_cast<int>(std::floor(y));
    for (int j = cy - radius; j <= cy + radius; ++j)
        for (int i = cx - radius; i <= cx + radius; ++i)
            if (blendOf(at(i, j), rgb)) return true;
    return false;
}

int Pixels::inked(int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
        for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) {
            unsigned p = at(x, y);
            // A pixel counts as ink when any channel is below 200. The box is inclusive and its
            // corners may come in any order.
            if (((p >> 16) & 0xFF) < 200 || ((p >> 8) & 0xFF) < 200 || (p & 0xFF) < 200) ++n;
        }
    return n;
}

Pixels readPng(const std::string& path) {
    Pixels px;
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    EXPECT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS) << path;
    // If loading fails, the test is marked failed and 0 x 0 Pixels are returned, which read as
    // white everywhere.
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        px.width = cairo_image_surface_get_width(s);
        px.height = cairo_image_surface_get_height(s);
        int stride = cairo_image_surface_get_stride(s);
        const unsigned char* data = cairo_image_surface_get_data(s);
        for (int y = 0; y < px.height; ++y)
            for (int x = 0; x < px.width; ++x)
                px.argb.push_back(*reinterpret_cast<const unsigned*>(data + y * stride + x * 4));
    }
    // The surface is destroyed on failure too, since cairo returns an error surface that still
    // needs destroying.
    cairo_surface_destroy(s);
    return px;
}

std::vector<SvgPath> readSvgPaths(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string svg = ss.str();
    std::vector<SvgPath> out;
    static const std::regex element("<path style=\"([^\"]*)\" d=\"([^\"]*)\"");
    static const std::regex colour(R"((stroke|fill):rgb\(([0-9.]+)%,([0-9.]+)%,([0-9.]+)%\))");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), element);
         it != std::sregex_iterator(); ++it) {
        SvgPath p;
        std::string style = (*it)[1];
        std::smatch c;
        // Only the first stroke or fill colour in the style is used. Percentages are scaled by
        // 2.55 and packed as 0xRRGGBB, so rgb(100%,0%,0%) gives 0xFF0000. Paths without a match
        // keep rgb 0 and filled false.
        if (std::regex_search(style, c, colour)) {
            p.filled = c[1] == "fill";
            for (int k = 2; k <= 4; ++k)
                p.rgb = (p.rgb << 8) | static_cast<unsigned>(std::lround(std::stod(c[k]) * 2.55));
        }
        std::istringstream d((*it)[2].str());
        std::string tok;
        while (d >> tok) {
            // Command letters are skipped; every other token is read as x, with the next token as
            // y. The control points of C segments therefore become points too.
            if (tok == "M" || tok == "L" || tok == "Z" || tok == "C") continue;
            double x = std::stod(tok), y = 0;
            d >> y;
            p.points.emplace_back(x, y);
        }
        out.push_back(p);
    }
    return out;
}

std::string num(double v) {
    char buf[32];
    // %g keeps up to six significant digits: 20.05 gives "20.05", and 1000000 gives "1e+06".
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

std::string pt(int code, double x, double y) {
    // pt(10, 5, 90) gives "10\n5\n20\n90\n".
    return std::to_string(code) + "\n" + num(x) + "\n" + std::to_string(code + 10) + "\n" + num(y) +
           "\n";
}

bool inkAt(const Pixels& px, double x, double y, unsigned rgb, int radius) {
    double dx, dy;
    // The picture is assumed to be kSize on a side.
    device(x, y, kSize, dx, dy);
    return px.near(dx, dy, rgb, radius);
}

Pixels render(const Fixture& f, mdlx::render::RenderResult* result) {
    Picture png = renderText(f.text(), mdlx::render::Format::Png, kSize);
    if (result) *result = png.result;
    return readPng(png.path);
}

void expectProbes(const Pixels& px, unsigned rgb, std::initializer_list<Probe> probes) {
    for (const Probe& p : probes)
        EXPECT_EQ(inkAt(px, p.x, p.y, rgb, p.ink ? 1 : 2), p.ink)
            << p.what << " at (" << p.x << ", " << p.y << ")";
}

}  // namespace mdlx::test::render

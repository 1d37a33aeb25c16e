// How the pictures of a results folder are framed when a few entities lie far from the rest:
// the PNG frames where the rest lie, the SVG keeps every entity but is drawn larger than it
// shows, and the page opens on the drawn area; a drawing in one piece keeps its extents.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "arx/db/database.h"
#include "core/host_state.h"
#include "host/result_pictures.h"
#include "host/results_page.h"
#include "support/temp_dir.h"
#include "win/paths.h"

namespace mdlx::test {
namespace {

// Twenty lines over 0..100 in red, and, when `far`, a text 50000 high a million units away.
std::string drawing(bool far) {
    std::string s = "0\nSECTION\n2\nENTITIES\n";
    for (int i = 0; i < 20; ++i)
        s += "0\nLINE\n8\n0\n62\n1\n10\n" + std::to_string(i * 5) + "\n20\n0\n11\n" +
             std::to_string(i * 5) + "\n21\n100\n";
    if (far) s += "0\nTEXT\n8\n0\n10\n1000000\n20\n1000000\n40\n50000\n1\nfar away\n";
    return s + "0\nENDSEC\n0\nEOF\n";
}

// The inked columns of a PNG: the leftmost and the rightmost, -1 when none.
void inkedColumns(const std::string& png, int& first, int& last, int& width, int& height) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(png.c_str());
    ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
    width = cairo_image_surface_get_width(s);
    height = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    first = last = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned px = *reinterpret_cast<const unsigned*>(data + y * stride + 4 * x);
            if ((px & 0xFFFFFF) == 0xFFFFFF) continue;
            if (first < 0 || x < first) first = x;
            last = std::max(last, x);
        }
    cairo_surface_destroy(s);
}

TEST(ResultFraming, FarEntitiesLeaveThePngOnTheDrawingAndTheSvgLargerThanItShows) {
    for (bool far : {false, true}) {
        SCOPED_TRACE(far ? "with a far text" : "in one piece");
        hoststate::resetHost(hoststate::Config());
        TempDir temp;
        std::ofstream(temp.path() + "/d.dxf") << drawing(far);
        AcDbDatabase db(false, true);
        ASSERT_EQ(db.readDwgFile(win::toWindowsOrAsGiven(temp.path() + "/d.dxf").c_str()),
                  Acad::eOk);
        hostapp::Pictures pictures =
            hostapp::writeResultPictures(temp.path(), {{"combined", &db, {}}});
        ASSERT_TRUE(pictures.failures.empty()) << pictures.failures[0];
        EXPECT_EQ(pictures.home, far);
        // The PNG: the lines span most of its width either way (framed to extents, the far
        // text would leave them a few pixels).
        int first = -1, last = -1, width = 0, height = 0;
        inkedColumns(temp.path() + "/combined.png", first, last, width, height);
        EXPECT_EQ(width, 1600);
        EXPECT_EQ(height, pictures.pngHeight);
        EXPECT_GT(last - first, 1200);
        // The SVG shows 1600 wide; its units are the picture's, many more when enlarged.
        const std::string svg = readFile(temp.path() + "/combined.svg");
        std::smatch m;
        ASSERT_TRUE(std::regex_search(
            svg, m,
            std::regex(
                "<svg [^>]*width=\"(\\d+)\" height=\"(\\d+)\" viewBox=\"0 0 (\\d+) (\\d+)\"")));
        EXPECT_EQ(m[1], "1600");
        EXPECT_EQ(std::stoi(m[3]), pictures.width);
        EXPECT_EQ(std::stoi(m[4]), pictures.height);
        // No font larger than a browser draws: the far text's size is in its matrix.
        const std::regex fontSize("font-size=\"([0-9.e+]+)\"");
        for (auto it = std::sregex_iterator(svg.begin(), svg.end(), fontSize);
             it != std::sregex_iterator(); ++it)
            EXPECT_LE(std::stod((*it)[1]), 1000.0);
        hostapp::PageInput input;
        input.pictures = pictures;
        std::string error;
        ASSERT_TRUE(hostapp::writeResultsPage(temp.path(), input, &error)) << error;
        const std::string html = readFile(temp.path() + "/index.html");
        if (!far) {
            EXPECT_EQ(pictures.width, 1600);
            EXPECT_EQ(html.find("\"home\":"), std::string::npos);
            continue;
        }
        EXPECT_NE(svg.find(">far away</text>"), std::string::npos);
        // The drawn area, in the SVG's units: the lines' box (the first and the last line's
        // x, 0 and 95) with its room, a small part of the picture.
        EXPECT_GT(pictures.width, 1600 * 50);
        EXPECT_LT(pictures.homeWidth, pictures.width / 50.0);
        ASSERT_TRUE(std::regex_search(
            html, m, std::regex("\"home\":\\[([-0-9.]+),([-0-9.]+),([-0-9.]+),([-0-9.]+)\\]")));
        EXPECT_NEAR(std::stod(m[3]), pictures.homeWidth, 0.01);
        // The lines' first point lies in it, in the SVG's own coordinates.
        ASSERT_TRUE(std::regex_search(svg, m, std::regex("<path d=\"M([-0-9.]+) ([-0-9.]+)L")));
        const double x = std::stod(m[1]), y = std::stod(m[2]);
        EXPECT_GE(x, pictures.homeX);
        EXPECT_LE(x, pictures.homeX + pictures.homeWidth);
        EXPECT_GE(y, pictures.homeY);
        EXPECT_LE(y, pictures.homeY + pictures.homeHeight);
    }
}

}  // namespace
}  // namespace mdlx::test

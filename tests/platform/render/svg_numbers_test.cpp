// Numbers in our SVG: device units with two decimals at most, rounded to the nearest
// hundredth with halves away from zero (as std::llround rounds), trailing zeros left out;
// huge magnitudes, which only points far off the picture have, written all the same.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "render/svg_canvas.h"
#include "support/temp_dir.h"

namespace mdlx::test::render {
namespace {

namespace r = mdlx::render;

// The path data our writer gives a stroke from (x, 0) to (0, 0).
std::string pathOf(double x) {
    TempDir dir;
    const std::string file = dir.path() + "/n.svg";
    r::SvgCanvas svg(100, 100);
    EXPECT_EQ(svg.open(file), "");
    svg.stroke({{x, 0}, {0, 0}}, false, r::Rgb{0, 0, 0}, 1.0);
    EXPECT_EQ(svg.finish(), "");
    const std::string text = readFile(file);
    const std::size_t d = text.find("<path d=\"M");
    EXPECT_NE(d, std::string::npos);
    return text.substr(d + 10, text.find(' ', d + 10) - d - 10);
}

TEST(SvgNumbers, HundredthsRoundedAsLlroundRoundsThem) {
    struct Case {
        double x;
        const char* text;
    };
    const Case cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {0.004, "0"},
        {-0.004, "0"},
        {0.005, "0.01"},
        {-0.005, "-0.01"},
        {0.125, "0.13"},
        {-0.125, "-0.13"},
        {0.375, "0.38"},
        {2.5, "2.5"},
        {-2.5, "-2.5"},
        {1.1, "1.1"},
        {12.345, "12.35"},
        {1.005, "1"},
        {-1.005, "-1"},
        {0.994999, "0.99"},
        {0.995, "1"},
        {1599.999, "1600"},
        {-7.06, "-7.06"},
        {960000.255, "960000.26"},
        {123456789012.345, "123456789012.35"},
        {-123456789012.345, "-123456789012.35"},
        {4.5e13, "45000000000000"},
        {4.6e13, "46000000000000"},
        {1e16, "10000000000000000"},
        {-1e16, "-10000000000000000"},
        {45035996273704.955, "45035996273704.96"},
    };
    for (const Case& c : cases) {
        // The expectation as the C library rounds it.
        const long long h = std::llround(c.x * 100);
        std::string expected =
            h == 0 ? "0" : (h < 0 ? "-" : "") + std::to_string(std::llabs(h) / 100);
        if (h != 0 && std::llabs(h) % 100 != 0) {
            const long long f = std::llabs(h) % 100;
            expected += "." + std::to_string(f / 10) + (f % 10 ? std::to_string(f % 10) : "");
        }
        EXPECT_EQ(expected, c.text) << c.x;  // the table itself agrees with llround
        EXPECT_EQ(pathOf(c.x), c.text) << c.x;
    }
}

}  // namespace
}  // namespace mdlx::test::render

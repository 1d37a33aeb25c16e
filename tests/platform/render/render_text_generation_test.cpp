// Single-line text as its generation flags and oblique angle show it: backwards text runs
// from its point the other way, upside-down text hangs below its baseline, and an oblique
// angle leans the letters.
#include <gtest/gtest.h>

#include "render_support.h"

namespace mdlx::test::render {
namespace {

// The box of red ink in the world box (x0, y0) - (x1, y1): its pixel count.
int redInk(const Pixels& px, double x0, double y0, double x1, double y1) {
    double dx0, dy0, dx1, dy1;
    device(x0, y0, kSize, dx0, dy0);
    device(x1, y1, kSize, dx1, dy1);
    int n = 0;
    for (int y = static_cast<int>(std::min(dy0, dy1)); y <= static_cast<int>(std::max(dy0, dy1));
         ++y)
        for (int x = static_cast<int>(std::min(dx0, dx1));
             x <= static_cast<int>(std::max(dx0, dx1)); ++x)
            if (px.near(x, y, kRed, 0)) ++n;
    return n;
}

Pixels text(std::initializer_list<std::pair<int, std::string>> extra) {
    Fixture f;
    f.entities =
        groups(
            {{0, "TEXT"}, {8, "0"}, {62, "1"}, {10, "50"}, {20, "50"}, {40, "10"}, {1, "HHHH"}}) +
        groups(extra);
    return render(f);
}

TEST(RenderTextGeneration, BackwardsAndUpsideDownTextTurnAboutItsPoint) {
    struct Case {
        const char* what;
        Pixels px;
        bool right, left, above, below;  // of the point (50, 50)
    };
    const Case cases[] = {
        {"plain", text({}), true, false, true, false},
        {"backwards", text({{71, "2"}}), false, true, true, false},
        {"upside down", text({{71, "4"}}), true, false, false, true},
        {"backwards and upside down", text({{71, "6"}}), false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(redInk(c.px, 51, 41, 75, 59) > 20, c.right);
        EXPECT_EQ(redInk(c.px, 25, 41, 49, 59) > 20, c.left);
        EXPECT_EQ(redInk(c.px, 25, 51, 75, 59) > 20, c.above);
        EXPECT_EQ(redInk(c.px, 25, 41, 75, 49) > 20, c.below);
    }
}

TEST(RenderTextGeneration, AnObliqueAngleLeansTheLetters) {
    // The rightmost red column at the foot of the letters and at their top.
    auto rightmost = [](const Pixels& px, double y) {
        double dx, dy;
        device(0, y, kSize, dx, dy);
        for (int x = kSize - 1; x >= 0; --x)
            if (px.near(x, dy, kRed, 0)) return x;
        return -1;
    };
    const Pixels upright = text({}), leaning = text({{51, "30"}});
    EXPECT_NEAR(rightmost(upright, 59), rightmost(upright, 51), 2);
    // The top (9 above the foot) moves right by tan 30 times that: about 5 units, 10 pixels.
    EXPECT_NEAR(rightmost(leaning, 59) - rightmost(leaning, 51), 8 * 0.577 * 1.92, 3);
    EXPECT_NEAR(rightmost(leaning, 51), rightmost(upright, 51), 3);
}

}  // namespace
}  // namespace mdlx::test::render

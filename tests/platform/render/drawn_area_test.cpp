// The drawn area: where most of a drawing's entities lie when a few far from the rest would
// leave the drawing a speck in its extents, and no area when the extents are the drawing.
#include "render/drawn_area.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace mdlx::test::render {
namespace {

using mdlx::render::EntityBox;

EntityBox box(double x0, double y0, double x1, double y1) {
    return {AcGePoint3d(x0, y0, 0), AcGePoint3d(x1, y1, 0)};
}

// A drawing in one piece: a grid of `n` x `n` ten-unit squares over 0..100.
std::vector<EntityBox> piece(int n, double x = 0, double y = 0) {
    std::vector<EntityBox> out;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            out.push_back(box(x + i * 100.0 / n, y + j * 100.0 / n, x + i * 100.0 / n + 10,
                              y + j * 100.0 / n + 10));
    return out;
}

TEST(DrawnArea, FarEntitiesAreLeftOutOfTheArea) {
    struct Case {
        const char* what;
        std::vector<EntityBox> far;
    };
    const Case cases[] = {
        {"a point a million units away", {box(1e6, 1e6, 1e6, 1e6)}},
        {"a huge text far up and left", {box(-3e6, 2e6, -1e6, 2.5e6)}},
        {"a legend placed beside the far extents, and a reference reaching there",
         {box(2e6, 0, 2.2e6, 1e5), box(2e6, 2e5, 2.2e6, 3e5), box(2e6, 4e5, 2.2e6, 5e5),
          box(-1e5, -1e5, 2.2e6, 5e5)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<EntityBox> boxes = piece(6);
        boxes.insert(boxes.end(), c.far.begin(), c.far.end());
        AcGePoint3d min, max;
        ASSERT_TRUE(mdlx::render::drawnArea(boxes, min, max));
        // The piece (0 to 93.33) with a twentieth of room, nothing of the far entities.
        EXPECT_NEAR(min.x, -4.67, 0.01);
        EXPECT_NEAR(min.y, -4.67, 0.01);
        EXPECT_NEAR(max.x, 98.0, 0.01);
        EXPECT_NEAR(max.y, 98.0, 0.01);
    }
}

TEST(DrawnArea, TheExtentsAreTheAreaOfADrawingInOneOrSeveralPieces) {
    struct Case {
        const char* what;
        std::vector<EntityBox> boxes;
    };
    std::vector<EntityBox> two = piece(5), three = piece(4), framed = piece(6);
    const std::vector<EntityBox> other = piece(5, 1e5, 0);
    two.insert(two.end(), other.begin(), other.end());
    for (double x : {1e4, 2e4}) {
        const std::vector<EntityBox> more = piece(4, x, x);
        three.insert(three.end(), more.begin(), more.end());
    }
    // A title block's frame, five times the size of the part it holds.
    framed.push_back(box(-200, -200, 300, 300));
    const Case cases[] = {
        {"one piece", piece(6)},
        {"two pieces far apart, alike", two},
        {"three pieces far apart, alike", three},
        {"a part in a frame", framed},
        {"two entities", {box(0, 0, 1, 1), box(1e6, 1e6, 1e6 + 1, 1e6 + 1)}},
        {"nothing", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AcGePoint3d min(7, 7, 7), max(7, 7, 7);
        EXPECT_FALSE(mdlx::render::drawnArea(c.boxes, min, max));
        EXPECT_EQ(min.x, 7);
    }
}

// The boxes of several drawings, read where each drawing's list holds them, give the area
// their concatenation gives, in whatever order the lists come and wherever the far boxes and
// the boxes that are not finite lie among them.
TEST(DrawnArea, BoxesInSeveralListsGiveTheAreaOfTheirConcatenation) {
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<EntityBox> first = piece(5), second = piece(4, 20, 10), third;
    second.push_back(box(-inf, 0, 1, 1));
    third.push_back(box(1e6, 1e6, 1e6, 1e6));
    third.push_back(box(3, 3, 4, 4));
    std::vector<EntityBox> all = first;
    all.insert(all.end(), second.begin(), second.end());
    all.insert(all.end(), third.begin(), third.end());
    AcGePoint3d min, max;
    ASSERT_TRUE(mdlx::render::drawnArea(all, min, max));
    const std::vector<const std::vector<EntityBox>*> orders[] = {
        {&first, &second, &third}, {&third, &first, &second}, {&second, &third, &first}};
    for (const auto& lists : orders) {
        AcGePoint3d lo, hi;
        ASSERT_TRUE(mdlx::render::drawnArea(lists, lo, hi));
        EXPECT_EQ(lo.x, min.x);
        EXPECT_EQ(lo.y, min.y);
        EXPECT_EQ(hi.x, max.x);
        EXPECT_EQ(hi.y, max.y);
    }
    // Too few finite boxes in all the lists together: no area, as for one list.
    const std::vector<EntityBox> one = {box(0, 0, 1, 1)}, bad = {box(inf, 0, 1, 1)};
    EXPECT_FALSE(mdlx::render::drawnArea({&one, &bad, &one}, min, max));
}

}  // namespace
}  // namespace mdlx::test::render

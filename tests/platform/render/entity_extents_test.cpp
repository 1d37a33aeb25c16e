// The extents the pictures are framed to: an image spans its frame (not its size in pixels
// or its clip boundary, which are no places in the drawing), and the extents of each entity
// open the blocks named (the markup blocks of a result drawing) into their entities and
// leave out the layers named (the legend).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "arx/db/database.h"
#include "arx/view/extents.h"
#include "core/host_state.h"
#include "render_support.h"
#include "support/temp_dir.h"
#include "win/paths.h"

namespace mdlx::test::render {
namespace {

// An image 1000 x 500 pixels of 0.01 units each at (10, 20), clipped to a rectangle.
const std::string kImage = groups({{0, "IMAGE"}, {5, "A1"}, {8, "0"}}) + pt(10, 10, 20) +
                           pt(11, 0.01, 0) + pt(12, 0, 0.01) + pt(13, 1000, 500) +
                           groups({{70, "7"}, {71, "1"}, {91, "2"}}) +
                           groups({{14, "-0.5"}, {24, "-0.5"}, {14, "999.5"}, {24, "499.5"}});

void read(AcDbDatabase& db, const std::string& dxf, const TempDir& temp) {
    mdlx::hoststate::resetHost(mdlx::hoststate::Config());
    std::ofstream(temp.path() + "/d.dxf") << dxf;
    ASSERT_EQ(db.readDwgFile(win::toWindowsOrAsGiven(temp.path() + "/d.dxf").c_str()), Acad::eOk);
}

TEST(EntityExtents, AnImageSpansItsFrame) {
    TempDir temp;
    Fixture f;
    f.frame = false;
    f.entities = kImage;
    AcDbDatabase db(false, true);
    read(db, f.text(), temp);
    AcGePoint3d min, max;
    ASSERT_TRUE(arx::view::modelSpaceExtents(db, min, max));
    EXPECT_NEAR(min.x, 10, 1e-9);
    EXPECT_NEAR(min.y, 20, 1e-9);
    EXPECT_NEAR(max.x, 20, 1e-9);
    EXPECT_NEAR(max.y, 25, 1e-9);
}

TEST(EntityExtents, EachEntityOnItsOwnWithTheNamedBlocksOpened) {
    TempDir temp;
    Fixture f;
    f.frame = false;
    // A block of two lines, referenced twice: once by a block opened, once by one that is not.
    f.blocks = groups({{0, "BLOCK"}, {8, "0"}, {2, "MDLX_NAD"}, {70, "0"}, {10, "0"}, {20, "0"}}) +
               groups({{0, "LINE"}, {8, "0"}}) + pt(10, 0, 0) + pt(11, 1, 0) +
               groups({{0, "LINE"}, {8, "0"}}) + pt(10, 5, 5) + pt(11, 6, 7) +
               groups({{0, "ENDBLK"}, {8, "0"}}) +
               groups({{0, "BLOCK"}, {8, "0"}, {2, "OTHER"}, {70, "0"}, {10, "0"}, {20, "0"}}) +
               groups({{0, "LINE"}, {8, "0"}}) + pt(10, 0, 0) + pt(11, 1, 0) +
               groups({{0, "LINE"}, {8, "0"}}) + pt(10, 5, 5) + pt(11, 6, 7) +
               groups({{0, "ENDBLK"}, {8, "0"}});
    f.entities = groups({{0, "INSERT"}, {8, "0"}, {2, "MDLX_NAD"}}) + pt(10, 100, 0) +
                 groups({{0, "INSERT"}, {8, "0"}, {2, "OTHER"}}) + pt(10, 200, 0) +
                 groups({{0, "CIRCLE"}, {8, "0"}}) + pt(10, 0, 0) + groups({{40, "2"}}) +
                 groups({{0, "CIRCLE"}, {8, "Legend"}}) + pt(10, 1e6, 0) + groups({{40, "2"}});
    AcDbDatabase db(false, true);
    read(db, f.text(), temp);
    std::vector<std::pair<AcGePoint3d, AcGePoint3d>> boxes;
    arx::view::modelSpaceEntityExtents(db, {"MDLX_NAD"}, {"LEGEND"}, boxes);
    ASSERT_EQ(boxes.size(), 4u);
    const double expected[4][4] = {
        {100, 0, 101, 0}, {105, 5, 106, 7}, {200, 0, 206, 7}, {-2, -2, 2, 2}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(boxes[i].first.x, expected[i][0], 1e-9);
        EXPECT_NEAR(boxes[i].first.y, expected[i][1], 1e-9);
        EXPECT_NEAR(boxes[i].second.x, expected[i][2], 1e-9);
        EXPECT_NEAR(boxes[i].second.y, expected[i][3], 1e-9);
    }
    // Asked for, the entities on the layers set apart come apart; all together they are
    // the extents.
    std::vector<std::pair<AcGePoint3d, AcGePoint3d>> aside;
    arx::view::modelSpaceEntityExtents(db, {"MDLX_NAD"}, {"LEGEND"}, boxes, &aside);
    ASSERT_EQ(boxes.size(), 4u);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_NEAR(aside[0].first.x, 1e6 - 2, 1e-9);
    AcGePoint3d min, max, lo = aside[0].first, hi = aside[0].second;
    for (const auto& b : boxes) {
        lo = AcGePoint3d(std::min(lo.x, b.first.x), std::min(lo.y, b.first.y), 0);
        hi = AcGePoint3d(std::max(hi.x, b.second.x), std::max(hi.y, b.second.y), 0);
    }
    ASSERT_TRUE(arx::view::modelSpaceExtents(db, min, max));
    EXPECT_NEAR(min.x, lo.x, 1e-9);
    EXPECT_NEAR(min.y, lo.y, 1e-9);
    EXPECT_NEAR(max.x, hi.x, 1e-9);
    EXPECT_NEAR(max.y, hi.y, 1e-9);
}

}  // namespace
}  // namespace mdlx::test::render

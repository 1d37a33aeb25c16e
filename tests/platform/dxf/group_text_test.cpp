// Group values as words (trimmed of their padding), as error messages show them, and the
// own groups of an object (not an application's 102 block, not its extended data).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arx/dxf/group_blob.h"
#include "arx/dxf/group_text.h"
#include "arx/dxf/group_types.h"

namespace {

using namespace mdlx::dxf;

TEST(GroupText, TrimmedDropsSpacesAndTabsAroundOnly) {
    EXPECT_EQ(trimmed("  LINE"), "LINE");
    EXPECT_EQ(trimmed("AcDbEntity \t"), "AcDbEntity");
    EXPECT_EQ(trimmed("\t*Model_Space "), "*Model_Space");
    EXPECT_EQ(trimmed("a b"), "a b");
    EXPECT_EQ(trimmed(" \t "), "");
    EXPECT_EQ(trimmed("x\r"), "x\r");  // line ends are the tagger's, never a value's
}

TEST(GroupText, ShownCutsLongValuesAndShowsControlBytes) {
    EXPECT_EQ(shown("LINE"), "LINE");
    EXPECT_EQ(shown(std::string("a\0b\x1f\x7f", 5)), "a?b??");
    EXPECT_EQ(shown(std::string(40, 'x')), std::string(40, 'x'));
    EXPECT_EQ(shown(std::string(41, 'x')), std::string(40, 'x') + "...");
}

TEST(GroupText, OwnGroupsLeaveOutApplicationBlocksAndExtendedData) {
    const std::vector<Group> groups = {
        {0, "INSERT"},   {5, "2A"},        {102, "{ACAD_REACTORS"},
        {330, "1F"},     {66, "9"},        {102, "}"},
        {330, "1B"},     {100, "AcDbEntity"}, {66, "1"},
        {1001, "APP"},   {66, "7"},
    };
    const std::string run = encodeGroups(groups);
    OwnGroupCursor cur(run);
    GroupView g;
    std::vector<int> codes;
    std::string owner, follows;
    while (cur.next(g)) {
        codes.push_back(g.code);
        if (g.code == 330) owner = std::string(g.value);
        if (g.code == 66) follows = std::string(g.value);
    }
    EXPECT_EQ(codes, (std::vector<int>{0, 5, 330, 100, 66}));
    EXPECT_EQ(owner, "1B");
    EXPECT_EQ(follows, "1");
}

// What the one table says of codes beyond their value type: which codes exist, which name
// other objects, which reals are parts of points.
TEST(GroupTypes, TraitsOfCodes) {
    struct Case {
        int code;
        bool defined, reference, coordinate;
    } cases[] = {
        {0, true, false, false},     {5, true, false, false},      {10, true, false, true},
        {37, true, false, true},     {38, true, false, false},     {80, false, false, false},
        {105, true, false, false},   {150, false, false, false},   {320, true, false, false},
        {330, true, true, false},    {369, true, true, false},     {390, true, true, false},
        {481, true, true, false},    {482, false, false, false},   {999, true, false, false},
        {1005, true, false, false},  {1010, true, false, true},    {1040, true, false, false},
        {1071, true, false, false},  {1072, false, false, false},  {-1, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isDefinedCode(c.code), c.defined) << c.code;
        EXPECT_EQ(isReferenceCode(c.code), c.reference) << c.code;
        EXPECT_EQ(isCoordinateCode(c.code), c.coordinate) << c.code;
    }
    // Text ranges listed for their definition keep the handle and binary codes inside them.
    EXPECT_EQ(groupType(5), GroupType::kHandle);
    EXPECT_EQ(groupType(1004), GroupType::kBinary);
    EXPECT_EQ(groupType(1005), GroupType::kHandle);
    EXPECT_EQ(groupType(1000), GroupType::kString);
}

}  // namespace

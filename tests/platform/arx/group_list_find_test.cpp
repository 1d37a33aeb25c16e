// Looking a group up in an object's list: within the section of a subclass marker (up to
// the next marker), the whole of the object's own data when the marker is missing or none
// is asked for, never inside 102 brackets nor in the extended data, and the type group
// never taken as a value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arx/objects/group_list.h"

namespace mdlx::test {
namespace {

arx::GroupList listOf(std::vector<dxf::Group> groups) {
    return arx::GroupList(std::move(groups));
}

// A line with a reactor bracket, two subclass sections with a code in both, and extended
// data repeating codes of its own.
const std::vector<dxf::Group> kLine = {{0, "LINE"}, {5, "2A"},           {102, "{ACAD_REACTORS"},
                                       {330, "1F"}, {8, "INSIDE"},       {102, "}"},
                                       {330, "1B"}, {100, "AcDbEntity"}, {8, "WALLS"},
                                       {62, "3"},   {100, "AcDbLine"},   {10, "1.5"},
                                       {20, "2.5"}, {62, "9"},           {102, "{MORE"},
                                       {11, "7"},   {102, "}"},          {1001, "APP"},
                                       {11, "99"},  {1000, "x"},         {100, "AcDbLate"},
                                       {40, "4"}};

TEST(GroupListFind, SectionsBracketsAndExtendedData) {
    const arx::GroupList g = listOf(kLine);
    struct Case {
        int code;
        const char* marker;
        int index;
    };
    const Case cases[] = {
        {62, "AcDbEntity", 9},  // the first section's
        {62, "AcDbLine", 13},   // the second section's
        {62, "", 9},            // the whole own data: the first
        {62, "AcDbNone", 9},    // no such marker: the whole own data
        {8, "", 8},             // the one inside the reactor bracket is not taken
        {330, "", 6},           // nor is its 330
        {11, "AcDbLine", -1},   // inside a bracket, and in the extended data only
        {11, "", -1},
        {102, "", 5},  // a bracket group itself when asked for: its closing one
        {102, "AcDbLine", 16},
        {100, "", 7},             // markers are groups of the whole own data
        {100, "AcDbEntity", -1},  // but end a section
        {1001, "", -1},           // extended data is never the object's own
        {1000, "", -1},
        {40, "AcDbLate", -1},  // a marker after the extended data is not a section
        {40, "", -1},
        {0, "", -1},             // the type group is not a value
        {10, "AcDbEntity", -1},  // not in that section
        {10, "AcDbLine", 11},
        {5, "AcDbLine", -1},
        {5, "", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(g.find(c.code, c.marker), c.index) << c.code << " in " << c.marker;
    EXPECT_EQ(g.text(62, "AcDbLine"), "9");
    EXPECT_EQ(g.integer(62, "AcDbNone", -1), 3);
    EXPECT_DOUBLE_EQ(g.point(10, "AcDbLine").y, 2.5);
}

TEST(GroupListFind, ListsWithoutTypeOrWithOddStarts) {
    EXPECT_EQ(listOf({}).find(8), -1);
    EXPECT_EQ(listOf({{1001, "APP"}, {8, "A"}}).find(8), -1);
    // A list that starts with a marker has its section from the next group on.
    const arx::GroupList m = listOf({{100, "AcDbEntity"}, {8, "A"}, {100, "AcDbText"}, {8, "B"}});
    EXPECT_EQ(m.find(8, "AcDbEntity"), 1);
    EXPECT_EQ(m.find(8, "AcDbText"), 3);
    EXPECT_EQ(m.find(8), 1);
    // Release 12 lists have no markers: every lookup is of the whole list.
    const arx::GroupList r12 = listOf({{0, "LINE"}, {8, "0"}, {10, "1"}, {1001, "X"}, {10, "2"}});
    EXPECT_EQ(r12.find(10, "AcDbLine"), 2);
    EXPECT_EQ(r12.find(8, "AcDbEntity"), 1);
    // A bracket left open hides the rest of the own data, never the extended data's end.
    const arx::GroupList open = listOf({{0, "X"}, {102, "{A"}, {8, "L"}, {1001, "APP"}, {8, "M"}});
    EXPECT_EQ(open.find(8), -1);
    // A closing bracket without an opening one counts for nothing.
    EXPECT_EQ(listOf({{0, "X"}, {102, "}"}, {8, "L"}}).find(8), 2);
}

}  // namespace
}  // namespace mdlx::test

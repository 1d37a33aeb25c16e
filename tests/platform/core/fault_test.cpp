// Fault injection, which every error-path test relies on: which calls of an armed point
// fail, what re-arming and disarming do, and the counts tests read back.
#include "core/fault.h"

#include <gtest/gtest.h>

#include <string>

namespace mdlx::test {
namespace {

// The answers of `calls` calls of `point`: F for a failing one, . for the others.
std::string pattern(const char* point, int calls) {
    std::string out;
    for (int i = 0; i < calls; ++i) out += fault::shouldFail(point) ? 'F' : '.';
    return out;
}

class FaultTest : public ::testing::Test {
protected:
    void TearDown() override { fault::disarmAll(); }
};

TEST_F(FaultTest, AnArmedWindowFailsExactlyItsCalls) {
    const struct {
        int nth, count;
        const char* expected;
    } cases[] = {
        {1, 1, "F....."},  // the very next call
        {3, 1, "..F..."},  // the third
        {2, 3, ".FFF.."},  // three, from the second on
        {0, 0, "F....."},  // the first call, once, at the least
        {7, 1, "......"},  // beyond the calls made
    };
    for (const auto& c : cases) {
        fault::arm("RegSetValueExW", c.nth, c.count);
        EXPECT_EQ(pattern("RegSetValueExW", 6), c.expected) << c.nth << "/" << c.count;
        EXPECT_EQ(fault::calls("RegSetValueExW"), 6);
    }
}

TEST_F(FaultTest, PointsAreApartAndArmingAgainStartsAfresh) {
    fault::arm("acedGetVar", 2);
    EXPECT_EQ(pattern("acedSetVar", 3), "...");  // another point, never armed
    EXPECT_EQ(pattern("acedGetVar", 1), ".");
    fault::arm("acedGetVar", 2);  // the counter starts again from here
    EXPECT_EQ(pattern("acedGetVar", 3), ".F.");
    EXPECT_EQ(fault::calls("acedGetVar"), 3);
    EXPECT_EQ(fault::fired("acedGetVar"), 1);
    fault::disarmAll();
    EXPECT_EQ(pattern("acedGetVar", 3), "...");
    EXPECT_EQ(fault::calls("acedGetVar"), 0);
    EXPECT_EQ(fault::fired("acedGetVar"), 0);
}

}  // namespace
}  // namespace mdlx::test

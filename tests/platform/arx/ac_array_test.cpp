// AcArray: a long array (its elements in huge-page memory past 2 MB) keeps every element,
// in order, through the growth that moves it there and through edits afterwards; short and
// long arrays compare by contents.
#include "arx/runtime/ac_array.h"

#include <gtest/gtest.h>

namespace mdlx::test {
namespace {

TEST(AcArrayMemory, ALongArrayKeepsItsElementsThroughGrowthAndEdits) {
    const int n = static_cast<int>(3 * mdlx::arx::kLargeArray / sizeof(double)) + 5;
    AcGeDoubleArray values;
    for (int i = 0; i < n; ++i) EXPECT_EQ(values.append(i * 0.5), i);
    ASSERT_EQ(values.length(), n);
    EXPECT_GE(values.physicalLength(), n);
    int wrong = 0;
    for (int i = 0; i < n; ++i) wrong += values[i] != i * 0.5;
    EXPECT_EQ(wrong, 0);

    values.removeAt(0);
    values.insertAt(n / 2, -1.0);
    EXPECT_EQ(values.length(), n);
    EXPECT_EQ(values.first(), 0.5);
    EXPECT_EQ(values[n / 2], -1.0);
    EXPECT_EQ(values.last(), (n - 1) * 0.5);

    AcGeDoubleArray copy;
    copy.append(values);
    EXPECT_TRUE(copy == values);
    copy.setLogicalLength(3);
    EXPECT_FALSE(copy == values);
    EXPECT_EQ(copy.length(), 3);

    double sum = 0;
    for (double v : copy) sum += v;
    EXPECT_EQ(sum, 0.5 + 1.0 + 1.5);

    // Reserved at once past the long-array size, then filled.
    AcGeDoubleArray reserved(static_cast<int>(mdlx::arx::kLargeArray / sizeof(double)) + 1);
    EXPECT_GT(reserved.physicalLength(), 0);
    EXPECT_TRUE(reserved.isEmpty());
    reserved.setLogicalLength(reserved.physicalLength());
    EXPECT_EQ(reserved.last(), 0.0);
}

}  // namespace
}  // namespace mdlx::test

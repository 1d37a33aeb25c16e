// The handle index: every inserted handle is found through any number of growths, a handle
// is never inserted twice, and 0 is never a key.
#include "arx/db/handle_index.h"

#include <gtest/gtest.h>

#include <vector>

#include "arx/db/object_record.h"

namespace mdlx::test {
namespace {

TEST(HandleIndex, FindsEveryHandleThroughGrowth) {
    db::HandleIndex index;
    std::vector<db::ObjectRecord> records(50000);
    // Handles as drawings have them: dense runs and scattered large values.
    auto handleOf = [](std::size_t i) -> std::uint64_t {
        return i % 2 == 0 ? 0x10 + i : (0x9E3779B97F4A7C15ull * (i + 1)) | 1;
    };
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(index.insert(handleOf(i), &records[i]), nullptr);
    }
    EXPECT_EQ(index.size(), records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        ASSERT_EQ(index.find(handleOf(i)), &records[i]) << i;
    }
    EXPECT_EQ(index.find(0), nullptr);
    EXPECT_EQ(index.find(0x10 + 1), nullptr);  // an odd index never got this dense handle
}

TEST(HandleIndex, SecondInsertKeepsTheFirstAndReplaceRepoints) {
    db::HandleIndex index;
    db::ObjectRecord a, b;
    EXPECT_EQ(index.insert(0x2A, &a), nullptr);
    EXPECT_EQ(index.insert(0x2A, &b), &a);
    EXPECT_EQ(index.find(0x2A), &a);
    index.replace(0x2A, &b);
    EXPECT_EQ(index.find(0x2A), &b);
    index.replace(0x2B, &a);  // not indexed: nothing happens
    EXPECT_EQ(index.find(0x2B), nullptr);
    EXPECT_EQ(index.size(), 1u);
}

}  // namespace
}  // namespace mdlx::test

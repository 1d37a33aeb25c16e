// The handle index: every inserted handle is found through any number of growths (handles
// of 2^32 and more included, which are kept apart), a handle is never inserted twice, and 0
// is never a key.
#include "arx/db/handle_index.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace mdlx::test {
namespace {

constexpr std::uint32_t kNone = db::HandleIndex::kNone;

TEST(HandleIndex, FindsEveryHandleThroughGrowth) {
    db::HandleIndex index;
    const std::uint32_t count = 50000;
    // Handles as drawings have them: dense runs, scattered values, and a few beyond 32 bits
    // whose low half repeats a dense one.
    auto handleOf = [](std::uint32_t i) -> std::uint64_t {
        if (i % 100 == 7) return (std::uint64_t{i} << 32) | (0x10 + i - 1);
        return i % 2 == 0 ? 0x10 + i : ((0x9E3779B97F4A7C15ull * (i + 1)) & 0xFFFFFFFFull) | 1;
    };
    for (std::uint32_t i = 0; i < count; ++i) {
        EXPECT_EQ(index.insert(handleOf(i), i), kNone) << i;
    }
    EXPECT_EQ(index.size(), count);
    for (std::uint32_t i = 0; i < count; ++i) {
        ASSERT_EQ(index.find(handleOf(i)), i) << i;
    }
    EXPECT_EQ(index.find(0), kNone);
    EXPECT_EQ(index.find(0x10 + 1), kNone);  // an odd index never got this dense handle
    EXPECT_EQ(index.find(std::uint64_t{1} << 40), kNone);
}

TEST(HandleIndex, FindsHandlesOfEveryStrideWithAndWithoutReserve) {
    // Handles are kept by runs of 64: runs that are full, handles a stride apart that leave
    // most of a run empty or put every handle at the same place in its run, and a table
    // made big enough at once or grown handle by handle.
    for (std::uint64_t stride : {1u, 2u, 16u, 64u, 4096u, 65537u}) {
        for (bool reserved : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << "stride " << stride << (reserved ? " reserved" : ""));
            db::HandleIndex index;
            const std::uint32_t count = 30000;
            if (reserved) index.reserve(count);
            for (std::uint32_t i = 0; i < count; ++i)
                ASSERT_EQ(index.insert(0x40 + i * stride, i), kNone) << i;
            for (std::uint32_t i = 0; i < count; ++i) {
                ASSERT_EQ(index.find(0x40 + i * stride), i) << i;
                if (stride > 1) {
                    ASSERT_EQ(index.find(0x40 + i * stride + 1), kNone) << i;
                }
            }
            for (std::uint32_t i = 0; i < count; i += 7) index.replace(0x40 + i * stride, i + 1);
            for (std::uint32_t i = 0; i < count; ++i)
                ASSERT_EQ(index.find(0x40 + i * stride), i % 7 == 0 ? i + 1 : i) << i;
            EXPECT_EQ(index.size(), count);
        }
    }
}

TEST(HandleIndex, HandleZeroIsNeverFiled) {
    db::HandleIndex index;
    EXPECT_EQ(index.insert(0, 5), kNone);
    EXPECT_EQ(index.find(0), kNone);
    EXPECT_EQ(index.size(), 0u);
    EXPECT_EQ(index.insert(1, 5), kNone);
    EXPECT_EQ(index.insert(0, 6), kNone);
    EXPECT_EQ(index.find(0), kNone);
    EXPECT_EQ(index.size(), 1u);
}

TEST(HandleIndex, SecondInsertKeepsTheFirstAndReplaceRepoints) {
    for (std::uint64_t handle : {std::uint64_t{0x2A}, std::uint64_t{0x2A} << 32}) {
        SCOPED_TRACE(handle);
        db::HandleIndex index;
        EXPECT_EQ(index.insert(handle, 1), kNone);
        EXPECT_EQ(index.insert(handle, 2), 1u);
        EXPECT_EQ(index.find(handle), 1u);
        index.replace(handle, 2);
        EXPECT_EQ(index.find(handle), 2u);
        index.replace(handle + 1, 3);  // not indexed: nothing happens
        EXPECT_EQ(index.find(handle + 1), kNone);
        EXPECT_EQ(index.size(), 1u);
    }
}

}  // namespace
}  // namespace mdlx::test

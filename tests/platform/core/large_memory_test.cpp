// Memory for large arrays: it reads as zeros and can be written end to end, whatever its
// size; from a huge page on it begins on a huge page boundary (the kernel backs only aligned
// huge pages), below it comes from the heap. Lists on it keep their contents as they grow
// past that size, and a list made afresh has room for what it is told.
#include "core/large_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace mdlx::test {
namespace {

TEST(LargeMemory, ZeroedWritableAndAlignedFromAHugePageOn) {
    for (std::size_t size : {std::size_t{1}, std::size_t{4096}, mem::kHugePage - 8, mem::kHugePage,
                             mem::kHugePage + 1, 3 * mem::kHugePage + 4096}) {
        SCOPED_TRACE(size);
        auto* p = static_cast<unsigned char*>(mem::allocateLarge(size));
        ASSERT_NE(p, nullptr);
        if (size >= mem::kHugePage) {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % mem::kHugePage, 0u);
            EXPECT_EQ(mem::largeSize(size) % mem::kHugePage, 0u);
        } else {
            EXPECT_EQ(mem::largeSize(size), size);
        }
        EXPECT_GE(mem::largeSize(size), size);
        std::size_t nonZero = 0;
        for (std::size_t i = 0; i < size; i += 509) nonZero += p[i] != 0;
        nonZero += p[size - 1] != 0;
        EXPECT_EQ(nonZero, 0u);
        std::memset(p, 0xA5, mem::largeSize(size));  // the rounded-up size is usable too
        EXPECT_EQ(p[mem::largeSize(size) - 1], 0xA5);
        mem::freeLarge(p, size);
    }
    mem::freeLarge(nullptr, mem::kHugePage);  // nothing to free: nothing happens
}

TEST(LargeMemory, ListsKeepTheirContentsAsTheyGrowIntoHugePages) {
    std::vector<std::uint64_t, mem::LargeAllocator<std::uint64_t>> list;
    const std::size_t n = 3 * mem::kLargeList / sizeof(std::uint64_t) + 7;  // several copies
    for (std::size_t i = 0; i < n; ++i) list.push_back(i * 2654435761u);
    ASSERT_EQ(list.size(), n);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(list.data()) % mem::kHugePage, 0u);
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < n; ++i) wrong += list[i] != i * 2654435761u;
    EXPECT_EQ(wrong, 0u);
    // Shrinking back below a huge page gives the heap's memory again.
    list.resize(100);
    list.shrink_to_fit();
    EXPECT_EQ(list[99], 99 * std::uint64_t{2654435761u});
}

TEST(LargeMemory, AListMadeAfreshHasRoomAndNoOldContents) {
    for (std::size_t n : {std::size_t{0}, std::size_t{10}, 5 * mem::kHugePage / sizeof(int) + 3}) {
        SCOPED_TRACE(n);
        std::vector<int> list(20, 7);
        mem::reserveFresh(list, n);
        EXPECT_TRUE(list.empty());
        EXPECT_GE(list.capacity(), n);
        const int* data = list.data();
        for (std::size_t i = 0; i < n; ++i) list.push_back(static_cast<int>(i));
        EXPECT_EQ(list.data(), data);  // filled without moving
        if (n > 0) EXPECT_EQ(list.back(), static_cast<int>(n - 1));
    }
    // The hint takes any range, aligned or not, and never fails.
    std::vector<char> bytes(3 * mem::kHugePage + 17);
    mem::adviseHugePages(bytes.data() + 1, bytes.size() - 1);
    mem::adviseHugePages(bytes.data(), 4096);
    mem::adviseHugePages(nullptr, 5 * mem::kHugePage);
    std::memset(bytes.data(), 1, bytes.size());
    EXPECT_EQ(bytes.back(), 1);
}

}  // namespace
}  // namespace mdlx::test

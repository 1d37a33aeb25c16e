// Memory for large arrays: it reads as zeros and can be written end to end, whatever its
// size; from a huge page on it begins on a huge page boundary (the kernel backs only aligned
// huge pages), below it comes from the heap.
#include "core/large_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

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

}  // namespace
}  // namespace mdlx::test

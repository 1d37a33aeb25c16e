// The records of a store: numbered in the order they were added, and never moved, through
// the heap's first blocks and the huge-page slabs of a large drawing.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "arx/db/object_store.h"

namespace mdlx::test {
namespace {

TEST(RecordBlocks, RecordsKeepTheirPlaceAndNumberPastManyBlocks) {
    db::RecordBlocks records;
    // Eight blocks of 4,096 from the heap, then two slabs of 64 blocks and part of a third.
    const std::size_t count = 4096 * (8 + 64 * 2) + 1234;
    std::vector<const db::ObjectRecord*> where;
    where.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        db::ObjectRecord& r = records.add();
        ASSERT_EQ(r.handle, 0u);  // made afresh, whatever the memory held
        ASSERT_EQ(r.flags, 0u);
        r.handle = i + 1;
        r.index = static_cast<std::uint32_t>(i);
        where.push_back(&r);
    }
    EXPECT_EQ(records.size(), count);
    for (std::size_t i = 0; i < count; ++i) {
        ASSERT_EQ(&records.at(i), where[i]) << i;
        ASSERT_EQ(records.at(i).handle, i + 1) << i;
        ASSERT_EQ(records.at(i).index, i) << i;
    }
}

}  // namespace
}  // namespace mdlx::test

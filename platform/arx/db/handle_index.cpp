// Growth and insertion of the handle index.
#include "arx/db/handle_index.h"

#include "core/large_memory.h"

namespace mdlx::db {
namespace {

// The most slots a table of `capacity` slots fills before it grows: 70%.
std::size_t limitOf(std::size_t capacity) {
    // Divides first: 64 slots give 6 × 7 = 42, and 128 slots give 84.
    return capacity / 10 * 7;
}

}  // namespace

HandleIndex::~HandleIndex() {
    mem::freeLarge(slots_, capacity_ * sizeof(Slot));
}

std::uint32_t HandleIndex::findLarge(std::uint64_t handle) const {
    auto it = large_.find(handle);
    return it == large_.end() ? kNone : it->second;
}

// Ends only because the 70% limit keeps at least one empty slot; callers make sure capacity_ is
// not 0.
HandleIndex::Slot& HandleIndex::probe(std::uint32_t key) const {
    for (std::size_t i = home(key);;) {
        Slot& s = slots_[i];
        if (s.handle == key || s.handle == 0) return s;
        if (++i == capacity_) i = 0;
    }
}

// Each used slot is placed anew by probing the new table, because a slot's home depends on
// blocks_; the old table is freed only after that.
void HandleIndex::rehash(std::size_t blocks) {
    Slot* const old = slots_;
    const std::size_t oldCapacity = capacity_;
    // The new table reads as zeros: every slot starts empty, a large table without being
    // written.
    slots_ = static_cast<Slot*>(mem::allocateLarge(blocks * kBlock * sizeof(Slot)));
    blocks_ = blocks;
    capacity_ = blocks * kBlock;
    for (std::size_t i = 0; i < oldCapacity; ++i)
        if (old[i].handle != 0) probe(old[i].handle) = old[i];
    mem::freeLarge(old, oldCapacity * sizeof(Slot));
}

void HandleIndex::reserve(std::size_t count) {
    std::size_t blocks = 1;
    // Doubles up to 64 blocks, then grows by a quarter. For count 100: 1 block allows 42, 2 blocks
    // 84, 4 blocks 179, so 4. It never shrinks.
    while (limitOf(blocks * kBlock) < count)
        blocks = blocks < 64 ? blocks * 2 : blocks + blocks / 4;
    if (blocks > blocks_) rehash(blocks);
}

std::uint32_t HandleIndex::insert(std::uint64_t handle, std::uint32_t record) {
    if (handle == 0) return kNone;
    if ((handle >> 32) != 0) {
        // emplace keeps an existing entry, so a duplicate large handle answers its old record
        // unchanged.
        auto [it, added] = large_.emplace(handle, record);
        return added ? kNone : it->second;
    }
    // The growth check comes before the lookup, so the table can grow even for a handle that is
    // already filed.
    if (size_ + 1 > limitOf(capacity_)) rehash(blocks_ == 0 ? 1 : blocks_ * 2);
    const auto key = static_cast<std::uint32_t>(handle);
    prefetchNextRun(key);
    Slot& s = probe(key);
    if (s.handle == key) return s.record;
    s.handle = key;
    s.record = record;
    ++size_;
    return kNone;
}

// A handle that is not filed is ignored. probe answers either the matching slot or an empty one,
// and handle != 0 tells which.
void HandleIndex::replace(std::uint64_t handle, std::uint32_t record) {
    if ((handle >> 32) != 0) {
        auto it = large_.find(handle);
        if (it != large_.end()) it->second = record;
        return;
    }
    if (handle == 0 || capacity_ == 0) return;
    Slot& s = probe(static_cast<std::uint32_t>(handle));
    if (s.handle != 0) s.record = record;
}

}  // namespace mdlx::db

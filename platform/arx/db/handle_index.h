// The index from handles to record numbers: an open-addressing hash table.
//
// Drawings hold hundreds of thousands of objects; a node-based map would allocate once per
// object. This table keeps each handle and its record's number side by side in a slot of 8
// bytes (linear probing, never more than 70% full), so lookups and inserts are constant time
// without allocation, and the index of a large drawing takes half the memory that handles
// and pointers would. Handles of 2^32 and more, which drawings seldom have, are kept apart in
// a map. Handle 0 is never a key: it marks an empty slot.
//
// Handles are looked up mostly in file order (reading files them in that order, and a
// comparison looks up the handles of one drawing's entities, in order, in the other), and a
// drawing numbers its objects mostly in runs, one after another or a few apart. So the table
// keeps a run of 64 consecutive handles together: the group a handle belongs to (handle / 64)
// is hashed to a block of 64 slots (8 lines of memory), and the handle's place in the block
// follows from its place in the group, so that handles 8, 16 or 32 apart share a line, mixed
// by the same hash (handles that are all 64 apart still spread over the block). Lookups in
// file order then read a few lines of one block after another instead of a line per lookup.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace mdlx::db {

class HandleIndex {
public:
    static constexpr std::uint32_t kNone = 0xFFFFFFFF;  // no record

    HandleIndex() = default;
    ~HandleIndex();
    HandleIndex(const HandleIndex&) = delete;
    HandleIndex& operator=(const HandleIndex&) = delete;

    // The record number filed under `handle`, kNone when there is none.
    std::uint32_t find(std::uint64_t handle) const {
        if ((handle >> 32) != 0) return findLarge(handle);
        if (handle == 0 || capacity_ == 0) return kNone;
        const auto key = static_cast<std::uint32_t>(handle);
        prefetchNextRun(key);
        for (std::size_t i = home(key);;) {
            const Slot& s = slots_[i];
            if (s.handle == key) return s.record;
            if (s.handle == 0) return kNone;
            if (++i == capacity_) i = 0;
        }
    }

    // Files `record` under `handle`; when the handle is there already, nothing changes and
    // the record it has is answered (kNone when it was added, or when `handle` is 0, which
    // is not filed).
    std::uint32_t insert(std::uint64_t handle, std::uint32_t record);

    // Files an indexed handle under another record.
    void replace(std::uint64_t handle, std::uint32_t record);

    // Makes room for `count` handles without growing again.
    void reserve(std::size_t count);
    std::size_t size() const { return size_ + large_.size(); }

private:
    struct Slot {
        std::uint32_t handle = 0;
        std::uint32_t record = 0;
    };
    static constexpr unsigned kGroupShift = 6;
    static constexpr std::size_t kBlock = std::size_t{1} << kGroupShift;

    // Where the probe for `key` starts: its group's block; in the block, the handle's place
    // in the group with its two halves of three bits swapped (the line of 8 slots is chosen
    // by the low bits, the slot in the line by the high ones), mixed by the hash.
    std::size_t home(std::uint32_t key) const {
        const auto mix =
            static_cast<std::uint32_t>(((key >> kGroupShift) * 0x9E3779B97F4A7C15ull) >> 32);
        const std::size_t block = (static_cast<std::uint64_t>(mix) * blocks_) >> 32;
        const std::uint32_t place = ((key >> 3) & 7) | ((key & 7) << 3);
        return (block << kGroupShift) | ((place ^ mix) & (kBlock - 1));
    }
    // Asks the processor for the block of the run after `key`'s: handles come mostly in
    // file order, so that is where the lookup after this run's will go, and the block is
    // in cache by then instead of a miss of the table's memory at each new run.
    void prefetchNextRun(std::uint32_t key) const {
        __builtin_prefetch(&slots_[home(key + kBlock)]);
    }
    // The slot `key` is in, or the empty slot where it would go.
    Slot& probe(std::uint32_t key) const;
    std::uint32_t findLarge(std::uint64_t handle) const;
    // Moves every slot into a table of `blocks` blocks.
    void rehash(std::size_t blocks);

    Slot* slots_ = nullptr;  // capacity_ slots, from mem::allocateLarge
    std::size_t blocks_ = 0;
    std::size_t capacity_ = 0;  // blocks_ * kBlock
    std::size_t size_ = 0;
    std::unordered_map<std::uint64_t, std::uint32_t> large_;
};

}  // namespace mdlx::db

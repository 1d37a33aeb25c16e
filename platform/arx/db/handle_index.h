// The index from handles to record numbers: an open-addressing hash table.
//
// Drawings hold hundreds of thousands of objects; a node-based map would allocate once per
// object. This table keeps each handle and its record's number side by side in a slot of 8
// bytes (linear probing, never more than 70% full), so lookups and inserts are constant time
// without allocation, and the index of a large drawing takes half the memory that handles
// and pointers would. Handles of 2^32 and more, which drawings seldom have, are kept apart in
// a map. Handle 0 is never a key: it marks an empty slot.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace mdlx::db {

class HandleIndex {
public:
    static constexpr std::uint32_t kNone = 0xFFFFFFFF;  // no record

    // The record number filed under `handle`, kNone when there is none.
    std::uint32_t find(std::uint64_t handle) const {
        if ((handle >> 32) != 0) return findLarge(handle);
        if (handle == 0 || slots_.empty()) return kNone;
        const auto key = static_cast<std::uint32_t>(handle);
        for (std::size_t i = slot(key);; i = (i + 1) & mask_) {
            const Slot& s = slots_[i];
            if (s.handle == key) return s.record;
            if (s.handle == 0) return kNone;
        }
    }

    // Files `record` under `handle`; when the handle is there already, nothing changes and
    // the record it has is answered (kNone when it was added).
    std::uint32_t insert(std::uint64_t handle, std::uint32_t record);

    // Files an indexed handle under another record.
    void replace(std::uint64_t handle, std::uint32_t record);

    void reserve(std::size_t count);
    std::size_t size() const { return size_ + large_.size(); }

private:
    struct Slot {
        std::uint32_t handle = 0;
        std::uint32_t record = 0;
    };
    std::size_t slot(std::uint32_t h) const {
        std::uint64_t x = h * 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(x >> 32) & mask_;
    }
    std::uint32_t findLarge(std::uint64_t handle) const;
    void grow(std::size_t capacity);

    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    std::size_t size_ = 0;
    std::unordered_map<std::uint64_t, std::uint32_t> large_;
};

}  // namespace mdlx::db

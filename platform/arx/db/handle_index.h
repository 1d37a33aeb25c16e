// The index from handles to records: an open-addressing hash table.
//
// Drawings hold hundreds of thousands of objects; a node-based map would allocate once per
// object. This table keeps keys and records side by side in one array (linear probing,
// never more than 70% full), so lookups and inserts are constant time without allocation.
// Handle 0 is never a key: it marks an empty slot.
#pragma once

#include <cstdint>
#include <vector>

namespace mdlx::db {

struct ObjectRecord;

class HandleIndex {
public:
    ObjectRecord* find(std::uint64_t handle) const {
        if (handle == 0 || slots_.empty()) return nullptr;
        for (std::size_t i = slot(handle);; i = (i + 1) & mask_) {
            const Slot& s = slots_[i];
            if (s.handle == handle) return s.record;
            if (s.handle == 0) return nullptr;
        }
    }

    // Adds `handle` -> `record`; when the handle is there already, nothing changes and the
    // record it has is answered (null when it was added).
    ObjectRecord* insert(std::uint64_t handle, ObjectRecord* record);

    // Points an indexed handle at another record.
    void replace(std::uint64_t handle, ObjectRecord* record);

    void reserve(std::size_t count);
    std::size_t size() const { return size_; }

private:
    struct Slot {
        std::uint64_t handle = 0;
        ObjectRecord* record = nullptr;
    };
    std::size_t slot(std::uint64_t h) const {
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdull;
        h ^= h >> 33;
        return static_cast<std::size_t>(h) & mask_;
    }
    void grow(std::size_t capacity);

    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    std::size_t size_ = 0;
};

}  // namespace mdlx::db

// Growth and insertion of the handle index.
#include "arx/db/handle_index.h"

namespace mdlx::db {

void HandleIndex::grow(std::size_t capacity) {
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.assign(capacity, Slot{});
    mask_ = capacity - 1;
    for (const Slot& s : old) {
        if (s.handle == 0) continue;
        std::size_t i = slot(s.handle);
        while (slots_[i].handle != 0) i = (i + 1) & mask_;
        slots_[i] = s;
    }
}

void HandleIndex::reserve(std::size_t count) {
    std::size_t capacity = 16;
    while (capacity * 7 < count * 10) capacity *= 2;
    if (capacity > slots_.size()) grow(capacity);
}

ObjectRecord* HandleIndex::insert(std::uint64_t handle, ObjectRecord* record) {
    if ((size_ + 1) * 10 > slots_.size() * 7) grow(slots_.empty() ? 16 : slots_.size() * 2);
    for (std::size_t i = slot(handle);; i = (i + 1) & mask_) {
        Slot& s = slots_[i];
        if (s.handle == handle) return s.record;
        if (s.handle == 0) {
            s.handle = handle;
            s.record = record;
            ++size_;
            return nullptr;
        }
    }
}

void HandleIndex::replace(std::uint64_t handle, ObjectRecord* record) {
    if (handle == 0 || slots_.empty()) return;
    for (std::size_t i = slot(handle);; i = (i + 1) & mask_) {
        if (slots_[i].handle == handle) {
            slots_[i].record = record;
            return;
        }
        if (slots_[i].handle == 0) return;
    }
}

}  // namespace mdlx::db

// Growth and insertion of the handle index.
#include "arx/db/handle_index.h"

namespace mdlx::db {

std::uint32_t HandleIndex::findLarge(std::uint64_t handle) const {
    auto it = large_.find(handle);
    return it == large_.end() ? kNone : it->second;
}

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

std::uint32_t HandleIndex::insert(std::uint64_t handle, std::uint32_t record) {
    if ((handle >> 32) != 0) {
        auto [it, added] = large_.emplace(handle, record);
        return added ? kNone : it->second;
    }
    if ((size_ + 1) * 10 > slots_.size() * 7) grow(slots_.empty() ? 16 : slots_.size() * 2);
    const auto key = static_cast<std::uint32_t>(handle);
    for (std::size_t i = slot(key);; i = (i + 1) & mask_) {
        Slot& s = slots_[i];
        if (s.handle == key) return s.record;
        if (s.handle == 0) {
            s.handle = key;
            s.record = record;
            ++size_;
            return kNone;
        }
    }
}

void HandleIndex::replace(std::uint64_t handle, std::uint32_t record) {
    if ((handle >> 32) != 0) {
        auto it = large_.find(handle);
        if (it != large_.end()) it->second = record;
        return;
    }
    if (handle == 0 || slots_.empty()) return;
    const auto key = static_cast<std::uint32_t>(handle);
    for (std::size_t i = slot(key);; i = (i + 1) & mask_) {
        if (slots_[i].handle == key) {
            slots_[i].record = record;
            return;
        }
        if (slots_[i].handle == 0) return;
    }
}

}  // namespace mdlx::db

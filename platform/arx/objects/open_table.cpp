// The flat table of open objects: linear probing, removal by backward shift.
#include "arx/objects/open_table.h"

namespace mdlx::arx {

AcDbObject* OpenTable::find(const db::ObjectRecord* record) const {
    if (slots_.empty() || record == nullptr) return nullptr;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = home(record);; i = (i + 1) & mask) {
        const Slot& s = slots_[i];
        if (s.record == record) return s.obj;
        if (s.record == nullptr) return nullptr;
    }
}

void OpenTable::set(const db::ObjectRecord* record, AcDbObject* obj) {
    if (record == nullptr) return;
    if (2 * (size_ + 1) > slots_.size()) grow();
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = home(record);; i = (i + 1) & mask) {
        Slot& s = slots_[i];
        if (s.record == record) {
            s.obj = obj;
            return;
        }
        if (s.record == nullptr) {
            s.record = record;
            s.obj = obj;
            ++size_;
            return;
        }
    }
}

void OpenTable::erase(const db::ObjectRecord* record) {
    if (slots_.empty() || record == nullptr) return;
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = home(record);
    for (;; i = (i + 1) & mask) {
        if (slots_[i].record == record) break;
        if (slots_[i].record == nullptr) return;
    }
    // Shift back each follower of the run whose home lies at or before the hole, so that
    // every entry stays reachable from its home without passing an empty slot.
    std::size_t hole = i;
    for (std::size_t j = (i + 1) & mask; slots_[j].record != nullptr; j = (j + 1) & mask) {
        const std::size_t h = home(slots_[j].record);
        // Distance from home to j and from the hole to j, along the probe direction.
        if (((j - h) & mask) >= ((j - hole) & mask)) {
            slots_[hole] = slots_[j];
            hole = j;
        }
    }
    slots_[hole] = Slot();
    --size_;
}

void OpenTable::clear() {
    slots_.clear();
    size_ = 0;
    shift_ = 64;
}

void OpenTable::grow() {
    std::vector<Slot> old;
    old.swap(slots_);
    const std::size_t capacity = old.empty() ? 64 : 2 * old.size();
    slots_.assign(capacity, Slot());
    shift_ = 64;
    for (std::size_t c = capacity; c > 1; c >>= 1) --shift_;
    size_ = 0;
    for (const Slot& s : old)
        if (s.record != nullptr) set(s.record, s.obj);
}

}  // namespace mdlx::arx

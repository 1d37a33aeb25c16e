// The objects open now, by record: the table every open, close and entity data list asks.
//
// An entity is opened and closed several times over in a comparison (iterating, comparing,
// erasing and restoring it for each result drawing), so the table is a flat one: records in
// one array with linear probing, nothing allocated per entry, an entry removed by shifting
// its followers back (no tombstones, so lookups never slow down with churn).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class AcDbObject;

namespace mdlx::db {
struct ObjectRecord;
}

namespace mdlx::arx {

class OpenTable {
public:
    // The object open for `record`, or null.
    AcDbObject* find(const db::ObjectRecord* record) const;
    // Files `obj` as the object open for `record`, replacing any other filed for it.
    void set(const db::ObjectRecord* record, AcDbObject* obj);
    // Removes the entry of `record`, if any.
    void erase(const db::ObjectRecord* record);
    std::size_t size() const { return size_; }

    // Calls `visit(record, obj)` for each entry (no changes to the table meanwhile).
    template <class Visit>
    void forEach(Visit visit) const {
        for (const Slot& s : slots_)
            if (s.record != nullptr) visit(s.record, s.obj);
    }
    void clear();

private:
    struct Slot {
        const db::ObjectRecord* record = nullptr;
        AcDbObject* obj = nullptr;
    };
    std::size_t home(const db::ObjectRecord* record) const {
        // Records are at least 8-byte aligned; the multiplier spreads neighbours apart.
        const auto key = reinterpret_cast<std::uintptr_t>(record) >> 3;
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_);
    }
    void grow();

    std::vector<Slot> slots_;  // empty, or a power of two long, at most half full
    std::size_t size_ = 0;
    int shift_ = 64;
};

}  // namespace mdlx::arx

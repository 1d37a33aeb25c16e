// Laying out one subclass section of an entity's groups in one pass, the common case of the
// canonical form (canonical_entity.h): groups in the host's order, with neither bracketed
// blocks nor embedded objects, nor codes with several slots, nor records with defaults to
// fill. Both the canonical form and the building of data lists (entget.cpp) use it, the
// latter without a canonical copy of the groups.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "arx/dxf/group_blob.h"
#include "arx/objects/entity_layouts.h"
#include "arx/objects/group_list.h"

namespace mdlx::db {
class ObjectStore;
}

namespace mdlx::arx {

// Layouts have fewer slots than this.
constexpr std::size_t kMaxSlots = 64;

// trimmed() for the hot paths: most values have nothing to trim.
inline std::string_view bareText(std::string_view v) {
    if (v.empty() || (v.front() != ' ' && v.front() != '\t' && v.back() != ' ' && v.back() != '\t'))
        return v;
    return trimmed(v);
}

inline bool bracketCode(int code) {
    return code == 102 || (code >= 300 && code <= 309);
}
// Whether `g` opens a bracketed block ("{ACAD_REACTORS", "CONTEXT_DATA{").
inline bool opensBlock(const dxf::GroupView& g) {
    if (!bracketCode(g.code)) return false;
    std::string_view v = bareText(g.value);
    return v.size() > 1 && v.back() == '{';
}

// Whether `g` holds the default of `slot` as the host judges it (see LayoutSlot::value);
// `store` (may be null) resolves a material reference.
bool holdsHostDefault(const dxf::GroupView& g, const LayoutSlot& slot,
                      const db::ObjectStore* store);

// Lays out the groups [begin, end) of one section of `g` by `layout` (one findLayout gave):
// for each group kept in the host's order `sink.group(index)` (a point's x: its y and z follow
// as groups of their own), or `sink.angle(index)` for an angle the file gives in degrees, for
// each default the host fills in `sink.fill(layout, slot)`;
// groups holding a default the host leaves out are passed over. False when the section needs
// the general layout (CanonicalGroups); `sink` may have had calls by then, which the caller
// undoes.
template <class Group, class Sink>
bool layOutInOrder(const std::vector<Group>& g, std::size_t begin, std::size_t end,
                   const EntityLayout& layout, const db::ObjectStore* store, Sink& sink) {
    if (layout.count > kMaxSlots) return false;
    const LayoutSlot* slots = layout.slots;
    const signed char* byCode = slotsByCode(layout);
    unsigned long long pending = layoutDefaults(layout);
    std::size_t cursor = 0;          // the slots before it are behind
    std::size_t record = kMaxSlots;  // the record slot of the record being read, if any
    auto fill = [&](std::size_t from, std::size_t to) {
        for (std::size_t s = from; s < to; ++s)
            if ((pending >> s) & 1) sink.fill(layout, s);
    };
    for (std::size_t i = begin; i < end; ++i) {
        const dxf::GroupView x{g[i].code, g[i].value};
        // Blocks and embedded objects are laid out the general way.
        if (x.code == 101 || opensBlock(x)) return false;
        const int s = x.code >= 0 && x.code < kSlotCodes ? byCode[x.code] : kNoSlot;
        if (s == kNoSlot) {
            sink.group(i);
            continue;
        }
        // Anything but slots met in the host's order takes the general way.
        if (s < 0) return false;
        const std::size_t slot = static_cast<std::size_t>(s);
        const LayoutSlot& at = slots[slot];
        if (at.shape == SlotShape::kTail) {
            // The rest of the section as the file has it, after the defaults before it.
            if (slot < cursor) return false;
            if ((pending & ((1ULL << slot) - 1)) != 0) fill(cursor, slot);
            for (; i < end; ++i) sink.group(i);
            return true;
        }
        if (at.shape == SlotShape::kMember) {
            // A member of the record being read; records whose members have defaults to fill
            // take the general way.
            if (record == kMaxSlots || slot <= record || at.rule == SlotRule::kDefault)
                return false;
        } else if (at.shape == SlotShape::kRecord && slot == record) {
            // The next record of the same list.
        } else if (slot < cursor) {
            if (slot + 1 != cursor || at.shape != SlotShape::kMany) return false;
        } else {
            std::size_t last = slot;
            if (at.shape == SlotShape::kRecord) {
                // Its members come after it; the slot after the last member is next.
                while (last + 1 < layout.count && slots[last + 1].shape == SlotShape::kMember) {
                    if (slots[last + 1].rule == SlotRule::kDefault) return false;
                    ++last;
                }
            }
            if ((pending & ((1ULL << slot) - 1)) != 0) fill(cursor, slot);
            record = at.shape == SlotShape::kRecord ? slot : kMaxSlots;
            cursor = last + 1;
            pending = cursor < 64 ? pending & (~0ULL << cursor) : 0;
        }
        if (at.rule == SlotRule::kOmit && holdsHostDefault(x, at, store)) continue;
        if (at.degrees)
            sink.angle(i);
        else
            sink.group(i);
    }
    if (pending != 0) fill(cursor, layout.count);
    return true;
}

}  // namespace mdlx::arx

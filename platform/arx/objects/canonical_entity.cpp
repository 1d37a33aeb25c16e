// Bringing an entity's groups to the host's form: release spellings first, then each subclass
// section (and each bracketed block inside one) laid out by its table entry.
#include "arx/objects/canonical_entity.h"

#include <algorithm>
#include <cstdint>

#include "arx/db/handle.h"
#include "arx/db/object_record.h"
#include "arx/objects/text_escapes.h"
#include "arx/db/object_store.h"
#include "arx/dxf/group_types.h"
#include "arx/dxf/number_text.h"
#include "arx/objects/entity_layouts.h"
#include "arx/objects/group_list.h"
#include "arx/objects/release_spellings.h"
#include "arx/objects/section_layout.h"
#include "arx/objects/store_index.h"

namespace mdlx::arx {
namespace {

using dxf::GroupView;

bool closesBlock(const GroupView& g) {
    return bracketCode(g.code) && trimmed(g.value) == "}";
}

// Index after the group closing the block opened at `i`, or i + 1 when it is never closed.
std::size_t blockEnd(const std::vector<GroupView>& g, std::size_t i, std::size_t end) {
    int depth = 0;
    for (std::size_t k = i; k < end; ++k) {
        if (opensBlock(g[k])) ++depth;
        if (closesBlock(g[k]) && --depth == 0) return k + 1;
    }
    return i + 1;
}

bool equalsAsciiNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
        if (x != y) return false;
    }
    return true;
}

// Items of one range: a group, a bracketed block, a record of a list, or an embedded object.
struct Item {
    std::size_t begin;
    std::size_t end;
    int slot;  // the layout slot it fills, -1 for none
    int key;   // its place in the host's order
};

// Appends what the one-pass walk gives to the output views.
class AppendingSink {
public:
    AppendingSink(const std::vector<GroupView>& in, std::vector<GroupView>& out,
                  CanonicalGroups& owner)
        : in_(in), out_(out), owner_(owner) {}
    void group(std::size_t index) {
        const GroupView g = in_[index];  // the output may grow in the input's vector
        out_.push_back(g);
    }
    // An angle in degrees, listed in radians (a text of its own, kept by the owner).
    void angle(std::size_t index) {
        const GroupView g = in_[index];
        double degrees = 0;
        dxf::parseReal(g.value, degrees);
        out_.push_back({g.code, owner_.keep(dxf::formatReal(listedAngle(degrees)))});
    }
    void fill(const EntityLayout& layout, std::size_t slot) { fillSlot(layout.slots[slot]); }
    void fillSlot(const LayoutSlot& slot) {
        if (slot.degrees) {
            double degrees = 0;
            dxf::parseReal(slot.value, degrees);
            out_.push_back({slot.code, owner_.keep(dxf::formatReal(listedAngle(degrees)))});
            return;
        }
        if (!dxf::isPointCode(slot.code)) {
            out_.push_back({slot.code, slot.value});
            return;
        }
        // "x y z": one group per coordinate, the texts viewed in the table's literal.
        std::string_view v(slot.value);
        for (int k = 0; k < 3; ++k) {
            std::size_t space = v.find(' ');
            out_.push_back({slot.code + 10 * k, v.substr(0, space)});
            v = space == std::string_view::npos ? std::string_view() : v.substr(space + 1);
        }
    }

private:
    const std::vector<GroupView>& in_;
    std::vector<GroupView>& out_;
    CanonicalGroups& owner_;
};

class Arranger {
public:
    Arranger(std::string_view dxfType, const std::vector<GroupView>& in,
             std::vector<GroupView>& out, const db::ObjectStore* store, CanonicalGroups& owner)
        : type_(dxfType), in_(in), out_(out), store_(store), owner_(owner) {}

    // Appends input groups [begin, end). The output may grow in the input's own vector, so
    // each group is taken by value before it is appended.
    void copy(std::size_t begin, std::size_t end) {
        for (std::size_t k = begin; k < end; ++k) {
            const GroupView g = in_[k];
            out_.push_back(g);
        }
    }
    // Appends [begin, end) of the input laid out by `layout`.
    void arrange(std::size_t begin, std::size_t end, const EntityLayout& layout) {
        arrange(begin, end, layout.slots, layout.count, &layout, false);
    }
    // Appends the groups of each slot of `layout` that the host fills in.
    void fillDefaults(const EntityLayout& layout) {
        bool used[kMaxSlots] = {};
        fillDefaults(layout.slots, layout.count, 0, layout.count, used, false);
    }

private:
    // The common case in one pass: groups in the host's order, no blocks, no codes with
    // several slots, records without defaults to fill; false (nothing appended) otherwise.
    bool arrangeInOrder(std::size_t begin, std::size_t end, const EntityLayout& layout);
    void arrange(std::size_t begin, std::size_t end, const LayoutSlot* slots, std::size_t count,
                 const EntityLayout* layout, bool inRecord);
    void fillDefaults(const LayoutSlot* slots, std::size_t count, std::size_t from, std::size_t to,
                      const bool* used, bool inRecord);
    void copyBlock(const Item& item);

    std::string_view type_;
    const std::vector<GroupView>& in_;
    std::vector<GroupView>& out_;
    const db::ObjectStore* store_;
    CanonicalGroups& owner_;
    // The items of the ranges being laid out, innermost last (records and blocks nest).
    std::vector<Item> items_;
};

void Arranger::fillDefaults(const LayoutSlot* slots, std::size_t count, std::size_t from,
                            std::size_t to, const bool* used, bool inRecord) {
    AppendingSink sink(in_, out_, owner_);
    for (std::size_t s = from; s < to && s < count; ++s) {
        const LayoutSlot& slot = slots[s];
        if (slot.rule != SlotRule::kDefault || used[s]) continue;
        if (!inRecord && slot.shape == SlotShape::kMember) continue;
        sink.fillSlot(slot);
    }
}

void Arranger::copyBlock(const Item& item) {
    std::string_view opener = trimmed(in_[item.begin].value);
    const EntityLayout* layout = findLayout(type_, opener, 0);
    if (layout == nullptr || item.end - item.begin < 2) {
        copy(item.begin, item.end);
        return;
    }
    copy(item.begin, item.begin + 1);
    arrange(item.begin + 1, item.end - 1, *layout);
    copy(item.end - 1, item.end);
}

bool Arranger::arrangeInOrder(std::size_t begin, std::size_t end, const EntityLayout& layout) {
    const std::size_t mark = out_.size();
    AppendingSink sink(in_, out_, owner_);
    if (layOutInOrder(in_, begin, end, layout, store_, sink)) return true;
    out_.resize(mark);
    return false;
}

void Arranger::arrange(std::size_t begin, std::size_t end, const LayoutSlot* slots,
                       std::size_t count, const EntityLayout* layout, bool inRecord) {
    if (count > kMaxSlots) {
        copy(begin, end);
        return;
    }
    if (layout != nullptr && arrangeInOrder(begin, end, *layout)) return;
    bool used[kMaxSlots] = {};
    auto repeats = [&](std::size_t s) {
        return slots[s].shape == SlotShape::kMany || slots[s].shape == SlotShape::kRecord;
    };
    // Whether a slot of the range has `code` (the layout's index answers at once).
    auto named = [&](int code) {
        if (layout != nullptr) return slotOfCode(*layout, code) != kNoSlot;
        for (std::size_t s = 0; s < count; ++s)
            if (slots[s].code == code) return true;
        return false;
    };
    // The slots whose defaults are still to come, one bit each; none left ends the fills.
    unsigned long long pending = ~0ULL;
    if (layout != nullptr) pending = layoutDefaults(*layout);
    // The slot a group fills: the next one with its code from where the last match stood;
    // failing that (a writer that orders otherwise) the first free one with its code.
    std::size_t cursor = 0;
    auto match = [&](int code) -> int {
        if (!named(code)) return -1;
        int fallback = -1;
        for (std::size_t s = 0; s < count; ++s) {
            if (slots[s].code != code) continue;
            if (!inRecord && slots[s].shape == SlotShape::kMember) continue;
            if (used[s] && !repeats(s)) continue;
            if (s >= cursor) return static_cast<int>(s);
            if (fallback < 0) fallback = static_cast<int>(s);
        }
        return fallback;
    };

    const std::size_t first = items_.size();
    int lastKey = -1;
    bool sorted = true;
    for (std::size_t i = begin; i < end;) {
        Item item{i, i + 1, -1, lastKey};
        if (in_[i].code == 101) {
            item.end = end;  // an embedded object runs to the end of its section
        } else if (opensBlock(in_[i])) {
            item.end = blockEnd(in_, i, end);
        }
        const int s = match(in_[i].code);
        if (s >= 0) {
            const std::size_t slot = static_cast<std::size_t>(s);
            item.slot = s;
            item.key = s;
            if (slots[slot].shape == SlotShape::kTail) item.end = end;
            if (!repeats(slot)) used[slot] = true;
            cursor = slot + (repeats(slot) ? 0 : 1);
            if (slots[slot].shape == SlotShape::kRecord && !inRecord) {
                // A record takes its members and the groups no slot names (y and z of its
                // point), up to the next group a slot of this range names otherwise.
                std::size_t k = item.end;
                for (; k < end; ++k) {
                    const int c = in_[k].code;
                    bool member = false;
                    for (std::size_t m = slot + 1;
                         m < count && slots[m].shape == SlotShape::kMember; ++m)
                        member = member || slots[m].code == c;
                    if (!member && (named(c) || opensBlock(in_[k]))) break;
                }
                item.end = k;
            }
        }
        if (item.key < lastKey) sorted = false;
        lastKey = item.key;
        items_.push_back(item);
        i = item.end;
    }
    if (!sorted)
        std::stable_sort(items_.begin() + static_cast<std::ptrdiff_t>(first), items_.end(),
                         [](const Item& a, const Item& b) { return a.key < b.key; });

    std::size_t next = 0;  // slots before it have had their defaults
    for (std::size_t n = first; n < items_.size(); ++n) {
        const Item item = items_[n];  // a copy: nested ranges add items behind it
        if (item.key >= 0 && static_cast<std::size_t>(item.key) >= next) {
            if (pending != 0)
                fillDefaults(slots, count, next, static_cast<std::size_t>(item.key), used,
                             inRecord);
            next = static_cast<std::size_t>(item.key) + 1;
            pending = next < 64 ? pending & (~0ULL << next) : 0;
        }
        if (item.slot >= 0) {
            const LayoutSlot& slot = slots[item.slot];
            if (slot.rule == SlotRule::kOmit && item.end == item.begin + 1 &&
                holdsHostDefault(in_[item.begin], slot, store_))
                continue;
            if (slot.shape == SlotShape::kRecord && !inRecord) {
                const std::size_t at = static_cast<std::size_t>(item.slot);
                std::size_t last = at + 1;
                while (last < count && slots[last].shape == SlotShape::kMember) ++last;
                arrange(item.begin, item.end, slots + at, last - at, nullptr, true);
                continue;
            }
        }
        if (item.slot >= 0 && slots[item.slot].degrees && item.end == item.begin + 1) {
            AppendingSink(in_, out_, owner_).angle(item.begin);
        } else if (item.end == item.begin + 1) {
            copy(item.begin, item.end);
        } else if (opensBlock(in_[item.begin])) {
            copyBlock(item);
        } else {
            copy(item.begin, item.end);
        }
    }
    if (pending != 0) fillDefaults(slots, count, next, count, used, inRecord);
    items_.resize(first);
}

}  // namespace

bool holdsHostDefault(const GroupView& g, const LayoutSlot& slot, const db::ObjectStore* store) {
    std::string_view value = trimmed(g.value);
    if (value == slot.value) return true;  // spelled as the table spells it
    if (slot.code == 347) {
        // A material reference stands for ByLayer when it names the ByLayer material.
        std::uint64_t h = 0;
        if (store == nullptr || !AcDbHandle::parse(value, h)) return false;
        const db::ObjectRecord* target = store->find(h);
        return target != nullptr && target->type() == "MATERIAL" &&
               equalsAsciiNoCase(trimmed(recordValue(*target, 1)), slot.value);
    }
    dxf::GroupType t = dxf::groupType(slot.code);
    if (t == dxf::GroupType::kDouble) {
        double a = 0, b = 0;
        return dxf::parseReal(value, a) && dxf::parseReal(slot.value, b) && a == b;
    }
    if (dxf::isIntegerType(t)) {
        long long a = 0, b = 0;
        return dxf::parseInteger(value, a) && dxf::parseInteger(slot.value, b) && a == b;
    }
    return equalsAsciiNoCase(value, slot.value);
}

CanonicalGroups::CanonicalGroups(std::vector<GroupView> groups, const db::ObjectStore* store)
    : groups_(std::move(groups)) {
    if (groups_.empty()) return;
    std::size_t xstart = xdataStart();
    std::size_t entityAt = xstart;
    for (std::size_t i = 1; i < xstart; ++i) {
        if (groups_[i].code == 100) {
            if (trimmed(groups_[i].value) == "AcDbEntity") entityAt = i;
            break;
        }
    }
    if (entityAt == xstart) return;  // not an entity, or a file without subclass markers
    // The type's text lies in the object's groups, which outlive this object.
    const std::string_view type = trimmed(groups_[0].value);
    unifyReleaseSpellings(type, groups_, store, *this);
    decodeTextEscapes(groups_, *this);
    xstart = xdataStart();

    // The canonical groups grow behind the stored ones in the same vector, which then gives
    // up the stored ones: one list per entity.
    const std::size_t stored = groups_.size();
    if (groups_.capacity() < 2 * stored + 16) groups_.reserve(2 * stored + 16);
    Arranger arranger(type, groups_, groups_, store, *this);
    for (std::size_t i = 0; i < entityAt; ++i) {
        const GroupView g = groups_[i];
        groups_.push_back(g);
    }
    SectionOccurrences occurrences;
    const char* trailing = trailingSection(type);
    bool trailingSeen = false;
    for (std::size_t m = entityAt; m < xstart;) {
        std::size_t end = m + 1;
        while (end < xstart && groups_[end].code != 100) ++end;
        const std::string_view marker = trimmed(groups_[m].value);
        const int occurrence = occurrences.next(marker);
        if (trailing != nullptr && marker == trailing) trailingSeen = true;
        const GroupView markerGroup = groups_[m];
        groups_.push_back(markerGroup);
        if (const EntityLayout* layout = findLayout(type, marker, occurrence))
            arranger.arrange(m + 1, end, *layout);
        else
            arranger.copy(m + 1, end);
        m = end;
    }
    if (trailing != nullptr && !trailingSeen) {
        groups_.push_back({100, trailing});
        if (const EntityLayout* layout = findLayout(type, trailing, 0))
            arranger.fillDefaults(*layout);
    }
    arranger.copy(xstart, stored);
    groups_.erase(groups_.begin(), groups_.begin() + static_cast<std::ptrdiff_t>(stored));
}

std::size_t CanonicalGroups::xdataStart() const {
    // Extended data (codes of 1000 and more) ends the list: the walk back stops at the last
    // group of the object's own data.
    std::size_t start = groups_.size();
    for (std::size_t i = groups_.size(); i-- > 1 && groups_[i].code >= 1000;)
        if (groups_[i].code == 1001) start = i;
    return start;
}

std::string_view CanonicalGroups::keep(std::string text) {
    texts_.push_front(std::move(text));
    return texts_.front();
}

std::vector<GroupView> groupViews(std::string_view run) {
    std::vector<GroupView> out;
    // A group takes a dozen bytes or so; room for the canonical form behind (see below).
    out.reserve(run.size() / 4 + 16);
    dxf::GroupCursor cursor(run);
    GroupView g;
    while (cursor.next(g)) out.push_back(g);
    return out;
}

namespace {

struct SharedViews {
    std::vector<GroupView> views;
    bool inUse = false;
};

SharedViews& sharedViews() {
    thread_local SharedViews shared;
    return shared;
}

}  // namespace

RunViews::RunViews(std::string_view run) {
    SharedViews& shared = sharedViews();
    shared_ = !shared.inUse;
    views_ = shared_ ? &shared.views : &own_;
    if (shared_) shared.inUse = true;
    views_->clear();
    dxf::GroupCursor cursor(run);
    GroupView g;
    while (cursor.next(g)) views_->push_back(g);
}

RunViews::~RunViews() {
    if (shared_) sharedViews().inUse = false;
}

std::vector<GroupView> groupViews(const std::vector<GroupView>& groups) {
    std::vector<GroupView> out;
    out.reserve(2 * groups.size() + 16);  // room for the canonical form behind
    out.insert(out.end(), groups.begin(), groups.end());
    return out;
}

std::vector<GroupView> groupViews(const std::vector<dxf::Group>& groups) {
    std::vector<GroupView> out;
    out.reserve(2 * groups.size() + 16);  // room for the canonical form behind
    for (const dxf::Group& g : groups) out.push_back({g.code, g.value});
    return out;
}

}  // namespace mdlx::arx

// The host's layout of each entity subclass: which groups it lists, in which order, and what
// it does with a group that holds its default value.
//
// One table, read by the canonical form of entity data (canonical_entity.h). A layout names a
// subclass section (the groups after a 100 marker) or a bracketed block inside one ("LEADER{"
// of a multileader), optionally for one DXF type and one occurrence of the marker only. Its
// slots give the host's order of the groups it knows; groups a layout does not name keep
// their place after the group before them.
#pragma once

#include <cstddef>
#include <string_view>

namespace mdlx::arx {

// What the host does with a slot's group.
enum class SlotRule : unsigned char {
    kPlace,    // listed when the object has it; the slot only fixes its position
    kDefault,  // always listed: a file that leaves it out gets `value`
    kOmit,     // listed only when it differs from `value` (ByLayer, no thickness, ...)
};

// How often a slot's group occurs.
enum class SlotShape : unsigned char {
    kOnce,
    kMany,    // a run of such groups stays together, in file order
    kRecord,  // starts one record of a list (a vertex): the kMember slots after it belong to it
    kMember,  // belongs to the record started by the kRecord slot before it
    kTail,    // it and every group after it in the section stay as the file has them (a
              // hatch's boundary paths); the last slot of its layout
};

struct LayoutSlot {
    short code;
    SlotRule rule;
    SlotShape shape;
    // The default as DXF text; a point slot gives "x y z". For a material reference (347)
    // the name of the material that stands for the default.
    const char* value;
    // An angle the file gives in degrees, which the host lists in radians within one turn
    // (listedAngle).
    bool degrees;
};

struct EntityLayout {
    const char* dxfType;  // null: any type with this marker
    const char* marker;   // subclass marker, or the opening text of a bracketed block
    int occurrence;       // 0: the first section with this marker, 1: the second, ...
    const LayoutSlot* slots;
    std::size_t count;
};

// The layout of the `occurrence`th section `marker` of an entity of DXF type `dxfType`, or
// null when the host's list keeps that section as the file spells it.
const EntityLayout* findLayout(std::string_view dxfType, std::string_view marker, int occurrence);

// The occurrence of each section as an entity's sections are met in order: 0 for the first
// section with a marker, 1 for the second, ... (what findLayout asks for). An entity has a
// handful of markers; beyond eight distinct ones every further one counts as a first.
class SectionOccurrences {
public:
    int next(std::string_view marker) {
        std::size_t k = 0;
        while (k < count_ && seen_[k] != marker) ++k;
        if (k < count_) return ++times_[k];
        if (count_ < kMarkers) {
            seen_[count_] = marker;
            times_[count_++] = 0;
        }
        return 0;
    }

private:
    static constexpr std::size_t kMarkers = 8;
    std::string_view seen_[kMarkers];
    int times_[kMarkers] = {};
    std::size_t count_ = 0;
};

// The slot of `layout` (one findLayout gave) that has `code`: its index when one slot has it,
// kNoSlot when none does, kManySlots when several do. In constant time.
constexpr int kNoSlot = -1;
constexpr int kManySlots = -2;
int slotOfCode(const EntityLayout& layout, int code);
// The same answers for codes 0 to kSlotCodes - 1 as one table (higher codes have no slot).
constexpr int kSlotCodes = 1000;
const signed char* slotsByCode(const EntityLayout& layout);
// The slots of `layout` (one findLayout gave) that the host fills in, one bit per slot (of
// the first 64); records' members are not among them.
unsigned long long layoutDefaults(const EntityLayout& layout);

// The default of slot `slot` of `layout` (one findLayout gave) as three numbers: a point's x,
// y and z, or a number in the first; 0 where the default is no number.
const double* defaultNumbers(const EntityLayout& layout, std::size_t slot);

// An angle of `degrees` as the host lists it: in radians, from 0 up to a full turn.
double listedAngle(double degrees);

// The subclass marker the host lists last for `dxfType` where files of older releases end
// the entity one section earlier, or null. Such a section is added with its defaults.
const char* trailingSection(std::string_view dxfType);

}  // namespace mdlx::arx

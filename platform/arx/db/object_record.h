// One object of a database as the store keeps it.
//
// The object's DXF groups, in file order, are the source of truth: the run (see
// dxf/group_blob.h) holds every group from the 0 group naming its type to the last group of
// its extended data. Handle and owner are taken from the groups when the object is stored
// and kept here so lookups need not decode the run. Records never move or disappear while
// their database lives, so a pointer to one is a stable object id.
#pragma once

#include <cstdint>
#include <string_view>

class AcDbDatabase;

namespace mdlx::db {

struct ObjectRecord {
    enum Flag : std::uint8_t {
        kErased = 1,       // erased; left out when saving, with everything it owns
        kModified = 2,     // groups replaced since reading
        kPlaceholder = 4,  // made for a handle the drawing does not hold (yet)
        kNameIndexed = 8,  // filed by name in its table's index, which hears of new groups
    };

    AcDbDatabase* database = nullptr;
    std::uint64_t handle = 0;       // 0: the object has none (a CLASS, an ENDTAB)
    ObjectRecord* owner = nullptr;  // null: none, or not resolved; a sub-entity's: its parent
    std::string_view groups;        // the encoded run, in the store's arena
    std::uint32_t index = 0;        // position in the store, for per-object side tables
    std::uint32_t line = 0;         // where it began in the file it was read from
    std::uint8_t flags = 0;

    bool erased() const { return (flags & kErased) != 0; }
    // The DXF type name ("LINE", "LAYER", "DICTIONARY", ...), from the 0 group.
    std::string_view type() const;
};

}  // namespace mdlx::db

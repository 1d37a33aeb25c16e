// Who owns what in a database, worked out from the layout of its sections.
//
// The store keeps objects in file order with the owner handles the file gave. The API needs
// more: the entities of a block in order, the vertices of a polyline, the attributes of a
// block reference, the records of a symbol table, where a block's definition ends. A
// StoreIndex derives these once per store from the section layout (which every release of
// the file format has, even where owner handles are missing) and keeps them up to date
// while this layer adds objects. An index that no longer matches its store (the store grew
// or shrank behind its back, or a new store took the old one's address) is rebuilt on the
// next use.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "arx/db/object_store.h"
#include "core/large_memory.h"

class AcRxClass;

namespace mdlx::arx {

class GroupList;

class StoreIndex {
public:
    // The index of `store`, built or brought up to date.
    static StoreIndex& of(db::ObjectStore& store);
    static StoreIndex& of(const db::ObjectRecord& record);

    // The owner: the block table record of an entity, the polyline of a vertex, the block
    // reference of an attribute, the table of a symbol table record; else the owner handle
    // the file gave. Null for none.
    db::ObjectRecord* ownerOf(const db::ObjectRecord& r) const;
    // What `owner` holds, in file order: entities of a block table record, vertices and the
    // closing SEQEND of a polyline, attributes and SEQEND of a block reference, records of a
    // table.
    const std::vector<db::ObjectRecord*>& childrenOf(const db::ObjectRecord& owner) const;

    // The TABLE object of the symbol table named `name` ("LAYER", "BLOCK_RECORD", ...).
    db::ObjectRecord* table(std::string_view name) const;
    // The record of the symbol table `table` named `name`, names compared as the host
    // compares them (upperName): the first in file order that is not erased, else, with
    // `erasedToo`, the first erased one; null when there is none. Records are filed by name
    // in a hash index that follows records added to the table, renamed (their groups
    // replaced through the store) and erased, so a lookup takes constant time.
    db::ObjectRecord* tableRecord(const db::ObjectRecord& table, std::string_view name,
                                  bool erasedToo = false) const;
    // The BLOCK and ENDBLK entities that bracket the definition of a block table record.
    db::ObjectRecord* blockBegin(const db::ObjectRecord& btr) const;
    db::ObjectRecord* blockEnd(const db::ObjectRecord& btr) const;
    // The block table record named `name` (case-insensitive), or null.
    db::ObjectRecord* blockRecord(std::string_view name) const;
    db::ObjectRecord* modelSpace() const { return blockRecord("*MODEL_SPACE"); }
    db::ObjectRecord* paperSpace() const { return blockRecord("*PAPER_SPACE"); }
    // The root dictionary of the OBJECTS section.
    db::ObjectRecord* namedObjects() const { return namedObjects_; }
    // An application class of the CLASSES section by its DXF name: its class name and
    // whether its objects are entities. Null when the drawing declares none.
    struct AppClass {
        std::string className;
        bool isEntity = false;
    };
    const AppClass* appClass(std::string_view dxfName) const;

    // Puts a new object (already added to the store) into the layout: as the last entity
    // of block table record `btr`, or right after `after` (a polyline's vertex run), or at
    // the end of section `sectionName`. It gets `owner` as its owner.
    void placeEntity(db::ObjectRecord* r, db::ObjectRecord* btr);
    void placeAfter(db::ObjectRecord* r, db::ObjectRecord* after, db::ObjectRecord* owner);
    void placeInSection(db::ObjectRecord* r, std::string_view sectionName, db::ObjectRecord* owner);
    // Takes in records that were added to the store and put into the section lists by the
    // caller (a clone splices many at once), instead of a rebuild: `added` in file order,
    // each with its owner in `owner` (the block table record of an entity or of a BLOCK or
    // ENDBLK, the parent of a sub-entity, the TABLE of a symbol table record, the owner of an
    // object). Positions are numbered afresh; the records the store lists but the sections
    // do not (placeholders) stay unplaced, as a rebuild leaves them.
    void adoptSpliced(const std::vector<db::ObjectRecord*>& added);
    // Where `r` stood in the section lists when the index last saw them: the number of its
    // section and its position there; false when it stood in none.
    bool placeOf(const db::ObjectRecord& r, std::size_t& section, std::size_t& pos) const {
        if (r.index >= place_.size() || place_[r.index].section < 0) return false;
        section = static_cast<std::size_t>(place_[r.index].section);
        pos = place_[r.index].pos;
        return true;
    }
    // The runtime class of `r`, found from its stored groups read in place, and remembered in
    // the tag of its run (group_blob.h) until its groups are replaced, since an object is
    // opened many times.
    AcRxClass* classOf(const db::ObjectRecord& r);
    // The remembered class of `r`, or null when it has to be found from the groups.
    AcRxClass* knownClassOf(const db::ObjectRecord& r) const;

    // Forces a rebuild on next use (after changes the incremental updates do not cover).
    void invalidate() { builtSize_ = static_cast<std::size_t>(-1); }
    // What the index holds, one line per fact in a fixed order: kept up to date, it must
    // read the same as an index built afresh from the same store.
    std::string describe() const;
    // How many times an index was built from the whole store, in this process.
    static std::size_t builds();

private:
    struct Place {
        std::int32_t section = -1;
        std::uint32_t pos = 0;
    };

    explicit StoreIndex(db::ObjectStore& store) : store_(&store) {}
    void build();
    bool stale() const;
    void insertAt(std::size_t section, std::size_t pos, db::ObjectRecord* r,
                  db::ObjectRecord* owner, bool appendChild);
    // Files a record of `table` under its current name, in file order among its namesakes.
    void fileName(db::ObjectRecord* r, const db::ObjectRecord* table);
    // Moves the records whose groups were replaced to the name they now have.
    void refileRenamed();
    // Points the block record lookup for `key` at the first block table record of that name
    // in file order, as a build does, or drops it when `table` has none.
    void rekeyBlock(const db::ObjectRecord* table, const std::string& key);
    void renumber(std::size_t section);
    // The places of the records of `section` from position `first` on.
    void renumberFrom(std::size_t section, std::size_t first);
    // The list of what `owner` (a record of this store) holds, made empty if it has none.
    std::vector<db::ObjectRecord*>& kidsOf(const db::ObjectRecord& owner);
    std::size_t objectCount() const;

    db::ObjectStore* store_;
    std::size_t builtSize_ = 0;
    std::size_t builtObjects_ = 0;
    // The serial number of the store indexed: a store made later at the same address has
    // another.
    std::uint64_t builtSerial_ = 0;
    // Per record, by its number; a large store's lists take their pages 2 MB at a time.
    template <class T>
    using PerRecord = std::vector<T, mem::LargeAllocator<T>>;
    PerRecord<db::ObjectRecord*> owner_;
    PerRecord<Place> place_;
    // What each record holds: childList_[record index] is 0 for nothing, else 1 + the
    // number of its list in childLists_. Looked up by the record's own number, walked in
    // file order, instead of hashed by its address (the lists of a large store do not fit
    // in the caches, and a walk over a block asks for every entity's).
    PerRecord<std::uint32_t> childList_;
    PerRecord<std::vector<db::ObjectRecord*>> childLists_;
    std::unordered_map<std::string, db::ObjectRecord*> tables_;
    // Per symbol table, its records by upper-case name (namesakes in file order), and the
    // name each record is filed under.
    using NameBuckets = std::unordered_map<std::string, std::vector<db::ObjectRecord*>>;
    std::unordered_map<const db::ObjectRecord*, NameBuckets> names_;
    std::unordered_map<const db::ObjectRecord*, std::string> filedName_;
    std::unordered_map<std::string, db::ObjectRecord*> blockRecords_;
    std::unordered_map<const db::ObjectRecord*, db::ObjectRecord*> blockBegin_;
    std::unordered_map<const db::ObjectRecord*, db::ObjectRecord*> blockEnd_;
    db::ObjectRecord* namedObjects_ = nullptr;
    std::unordered_map<std::string, AppClass> appClasses_;
};

// The upper-case form of a name as the host compares names (ASCII letters only).
std::string upperName(std::string_view name);
// The first value of `code` in a record's own groups (before subclass data ends), "" if none.
std::string_view recordValue(const db::ObjectRecord& r, int code);

}  // namespace mdlx::arx

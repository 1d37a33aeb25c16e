// The object store behind a database: records, the handle index, the section layout and the
// header variables.
//
// Every object is an ObjectRecord whose DXF groups live in the store's arena. Records are
// never moved or removed, so their addresses serve as object ids; erasing only marks them.
// Handles are found through a hash index (handle_index.h) in constant time. The layout keeps, per
// section, the objects in file order (tables with their records, blocks with their entities), which
// is the order the writer puts them back in.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "arx/db/handle_index.h"
#include "arx/db/object_record.h"
#include "arx/dxf/group_blob.h"

namespace mdlx::db {

struct Section {
    std::string name;       // "HEADER", "TABLES", "THUMBNAILIMAGE", ...
    std::string_view head;  // groups before the first object (header variables, ...)
    std::vector<ObjectRecord*> objects;
};

// Records in blocks that never move, numbered from 0 in the order they were added. A block
// takes memory for its records only as they are added (its pages are not written before).
// The first blocks come from the heap; a store that outgrows them is a large drawing, whose
// further blocks are cut from slabs in huge pages (core/large_memory.h).
class RecordBlocks {
public:
    RecordBlocks() = default;
    ~RecordBlocks();
    RecordBlocks(const RecordBlocks&) = delete;
    RecordBlocks& operator=(const RecordBlocks&) = delete;

    std::size_t size() const { return size_; }
    ObjectRecord& at(std::size_t i) const { return blocks_[i >> kShift][i & (kBlock - 1)]; }
    // A new record, default made, numbered size() - 1.
    ObjectRecord& add();

private:
    static constexpr std::size_t kShift = 12;
    static constexpr std::size_t kBlock = std::size_t{1} << kShift;
    static constexpr std::size_t kBlockBytes = kBlock * sizeof(ObjectRecord);
    static constexpr std::size_t kHeapBlocks = 8;
    static constexpr std::size_t kSlabBlocks = 64;
    ObjectRecord* newBlock();
    std::vector<ObjectRecord*> blocks_;
    std::vector<char*> slabs_;  // each of kSlabBlocks blocks
    std::size_t size_ = 0;
};

class ObjectStore {
public:
    explicit ObjectStore(AcDbDatabase* database) : database_(database) {}
    ObjectStore(const ObjectStore&) = delete;
    ObjectStore& operator=(const ObjectStore&) = delete;

    AcDbDatabase* database() const { return database_; }
    // A number no other store of this process has had: a store made where a deleted one
    // was still differs from it.
    std::uint64_t serial() const { return serial_; }
    // A count that changes whenever a record is added, given new groups, erased or
    // unerased, or the arena is reached for writing (a record's run replaced in place):
    // what is worked out from the store's contents (extents) holds while it stays the same.
    // New groups of a view record (VPORT, VIEW) and header variables do not count: they say
    // how the drawing is seen, not what it holds, and every zoom writes them.
    std::uint64_t edits() const { return edits_; }
    // Marks `record` erased or not.
    void setErased(ObjectRecord& record, bool erased) {
        if (erased)
            record.flags |= ObjectRecord::kErased;
        else
            record.flags &= ~ObjectRecord::kErased;
        ++edits_;
    }

    // Adds a record for `run` (copied into the arena unless it already lives there, which
    // `runInArena` promises) without indexing its handle; see bindHandle. When `handle` has a
    // placeholder, that record becomes the object (and is already indexed).
    ObjectRecord* add(std::string_view run, std::uint64_t handle, std::uint32_t line,
                      bool runInArena = false);

    // Indexes `record` under its handle; false when another record already has it.
    bool bindHandle(ObjectRecord* record);
    ObjectRecord* find(std::uint64_t handle) const {
        const std::uint32_t i = byHandle_.find(handle);
        return i == HandleIndex::kNone ? nullptr : &records_.at(i);
    }
    // An exact copy of this store for `database`: the same records in the same order (handles,
    // owners, groups, lines, flags), sections, preamble, header, handle seed, edit count and
    // what the file said about itself; only the serial is new. Nothing of the two is shared.
    std::unique_ptr<ObjectStore> copy(AcDbDatabase* database) const;
    // Hands the store and its records to `database` (a store read before its database was
    // known).
    void moveTo(AcDbDatabase* database);
    // Bytes the store holds (arena, records, handle index), for bounds on stores kept.
    std::size_t footprint() const;

    // Makes room in the index for `count` handles (a reader that knows how many come).
    void reserveHandles(std::size_t count) { byHandle_.reserve(count); }
    // A record for a handle the drawing does not hold; it is found by the handle but not
    // saved until it is given groups.
    ObjectRecord* placeholder(std::uint64_t handle);

    std::size_t size() const { return records_.size(); }
    ObjectRecord& at(std::size_t index) { return records_.at(index); }
    const ObjectRecord& at(std::size_t index) const { return records_.at(index); }

    // The next unused handle; taking one advances the seed.
    std::uint64_t handseed() const { return handseed_; }
    void raiseHandseed(std::uint64_t atLeast) {
        if (atLeast > handseed_) handseed_ = atLeast;
    }
    std::uint64_t takeHandle() { return handseed_++; }

    // An object's groups, decoded; and replacing them (the record is marked modified).
    std::vector<dxf::Group> groups(const ObjectRecord& record) const {
        return dxf::decodeGroups(record.groups);
    }
    void setGroups(ObjectRecord& record, const std::vector<dxf::Group>& groups);
    void setRun(ObjectRecord& record, std::string_view run);
    // The records marked kNameIndexed whose groups were replaced since the last call (their
    // name may have changed), for the index that files them by name.
    bool hasRenameCandidates() const { return !renameCandidates_.empty(); }
    std::vector<ObjectRecord*> takeRenameCandidates() {
        std::vector<ObjectRecord*> taken;
        taken.swap(renameCandidates_);
        return taken;
    }

    std::vector<Section>& sections() { return sections_; }
    const std::vector<Section>& sections() const { return sections_; }
    Section* section(std::string_view name);
    const Section* section(std::string_view name) const;
    Section& addSection(std::string_view name);

    // Groups before the first section (comments).
    std::string_view preamble() const { return preamble_; }
    void setPreamble(std::string_view run) { preamble_ = arena_.store(run); }

    // Header variables. A variable's value is the groups after its 9 group up to the next
    // one (one group, or the coordinates of a point). False when the header lacks it.
    bool headerVar(std::string_view name, std::vector<dxf::Group>& value) const;
    // Sets a variable's value, appending the variable when the header lacks it.
    void setHeaderVar(std::string_view name, const std::vector<dxf::Group>& value);

    dxf::GroupArena& arena() {
        ++edits_;
        return arena_;
    }

    // What the file it was read from said about itself.
    std::string version = "AC1032";  // $ACADVER as read
    bool readFromBinary = false;

private:
    // Stores are made on more than one thread (drawings read ahead).
    static std::uint64_t nextSerial() {
        static std::atomic<std::uint64_t> last{0};
        return ++last;
    }
    AcDbDatabase* database_;
    const std::uint64_t serial_ = nextSerial();
    std::uint64_t edits_ = 0;
    dxf::GroupArena arena_;
    RecordBlocks records_;
    HandleIndex byHandle_;
    std::vector<ObjectRecord*> renameCandidates_;
    std::vector<Section> sections_;
    std::string_view preamble_;
    std::uint64_t handseed_ = 1;
};

}  // namespace mdlx::db

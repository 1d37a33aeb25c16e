// Records, handle index, layout and header variables of a database.
#include "arx/db/object_store.h"

#include <sys/mman.h>

#include <new>
#include <type_traits>

namespace mdlx::db {

// Records are built in place in mapped blocks and are never destroyed one at a time: the
// destructor only unmaps memory, so a record type with a nontrivial destructor would have it
// skipped.
static_assert(std::is_trivially_destructible_v<ObjectRecord>,
              "records are dropped with their block, unnamed one by one");

namespace {

// Pages given to a block at a time: about a thousand records.
constexpr std::size_t kPopulateStep = 64 * 1024;

}  // namespace

// The first kSingleBlocks blocks each have their own mapping and are unmapped one by one. Later
// blocks lie inside slabs, so only whole slabs are unmapped, never their blocks.
RecordBlocks::~RecordBlocks() {
    for (std::size_t i = 0; i < blocks_.size() && i < kSingleBlocks; ++i)
        munmap(blocks_[i], kBlockBytes);
    for (char* slab : slabs_) munmap(slab, kSlabBlocks * kBlockBytes);
}

// Early blocks get a mapping each. Once kSingleBlocks exist, blocks are carved in order from slabs
// of kSlabBlocks blocks, and slabLeft_ counts the unused blocks of the newest slab. A failed
// mapping throws std::bad_alloc.
ObjectRecord* RecordBlocks::newBlock() {
    if (blocks_.size() < kSingleBlocks) {
        void* p =
            mmap(nullptr, kBlockBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) throw std::bad_alloc();
        return static_cast<ObjectRecord*>(p);
    }
    if (slabLeft_ == 0) {
        void* p = mmap(nullptr, kSlabBlocks * kBlockBytes, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
        // A store this large is given its pages 2 MB at a time: far fewer page-table
        // entries to fill than 4 kB at a time.
        madvise(p, kSlabBlocks * kBlockBytes, MADV_HUGEPAGE);
#endif
        slabs_.push_back(static_cast<char*>(p));
        slabLeft_ = kSlabBlocks;
    }
    // The offset is the number of blocks already used in this slab: with slabLeft_ equal to
    // kSlabBlocks it is 0, and the next call gives kBlockBytes.
    char* block = slabs_.back() + (kSlabBlocks - slabLeft_) * kBlockBytes;
    --slabLeft_;
    return reinterpret_cast<ObjectRecord*>(block);
}

// Grows the populated prefix of the newest block in kPopulateStep steps until it covers the slot,
// capped at the block's size. For example, populated_ 0 and a slot ending at 70000 bytes: 65536
// falls short, so it becomes 131072.
void RecordBlocks::populateFor(std::size_t slot) {
    const std::size_t need = (slot + 1) * sizeof(ObjectRecord);
    std::size_t until = populated_ + kPopulateStep;
    while (until < need) until += kPopulateStep;
    if (until > kBlockBytes) until = kBlockBytes;
#ifdef MADV_POPULATE_WRITE
    // A kernel without it leaves the pages to fault in one by one as records fill them.
    madvise(reinterpret_cast<char*>(blocks_.back()) + populated_, until - populated_,
            MADV_POPULATE_WRITE);
#endif
    populated_ = until;
}

ObjectRecord& RecordBlocks::add() {
    // The mask works only while kBlock is a power of two; slot 0 starts a new block, whose
    // populated prefix starts over at zero.
    const std::size_t slot = size_ & (kBlock - 1);
    if (slot == 0) {
        blocks_.push_back(newBlock());
        populated_ = 0;
    }
    if ((slot + 1) * sizeof(ObjectRecord) > populated_) populateFor(slot);
    ObjectRecord* r = new (&blocks_.back()[slot]) ObjectRecord();
    ++size_;
    return *r;
}

// Does not index the handle: callers follow with bindHandle. When the handle's record is a
// placeholder, that record is reused, so ids handed out for it now name this object; its flags are
// reset, and its database, handle and index stay.
ObjectRecord* ObjectStore::add(std::string_view run, std::uint64_t handle, std::uint32_t line,
                               bool runInArena) {
    ++edits_;
    // An object for a handle that ids were handed out for takes over their record, so those
    // ids name it.
    if (ObjectRecord* p = handle != 0 ? find(handle) : nullptr;
        p != nullptr && (p->flags & ObjectRecord::kPlaceholder) != 0) {
        p->groups = runInArena ? run : arena_.store(run);
        p->line = line;
        p->flags = 0;
        return p;
    }
    ObjectRecord& r = records_.add();
    r.database = database_;
    r.handle = handle;
    r.groups = runInArena ? run : arena_.store(run);
    r.index = static_cast<std::uint32_t>(records_.size() - 1);
    r.line = line;
    return &r;
}

// Handle 0 is never indexed. If another record holds the handle, binding fails unless that record
// is a placeholder, which the new record then replaces in the index.
bool ObjectStore::bindHandle(ObjectRecord* record) {
    if (record->handle == 0) return false;
    const std::uint32_t found = byHandle_.insert(record->handle, record->index);
    if (found != HandleIndex::kNone && found != record->index) {
        if ((records_.at(found).flags & ObjectRecord::kPlaceholder) == 0) return false;
        byHandle_.replace(record->handle, record->index);  // a real object takes its placeholder's
    }
    raiseHandseed(record->handle + 1);
    return true;
}

ObjectRecord* ObjectStore::placeholder(std::uint64_t handle) {
    // If a placeholder already holds the handle, add reuses it and clears its flags, and the flag
    // is then set again.
    ObjectRecord* r = add(std::string_view(), handle, 0);
    r->flags |= ObjectRecord::kPlaceholder;
    byHandle_.insert(handle, r->index);
    raiseHandseed(handle + 1);
    return r;
}

void ObjectStore::setGroups(ObjectRecord& record, const std::vector<dxf::Group>& groups) {
    setRun(record, dxf::encodeGroups(groups));
}

void ObjectStore::setRun(ObjectRecord& record, std::string_view run) {
    // The type is read from the old run before it is replaced; edits to VPORT and VIEW records do
    // not count toward edits_. Name-indexed records are queued so their table's index can refile
    // them.
    const std::string_view type = record.type();
    if (type != "VPORT" && type != "VIEW") ++edits_;
    record.groups = arena_.store(run);
    record.flags |= ObjectRecord::kModified;
    record.flags &= ~ObjectRecord::kPlaceholder;
    if ((record.flags & ObjectRecord::kNameIndexed) != 0) renameCandidates_.push_back(&record);
}

Section* ObjectStore::section(std::string_view name) {
    for (Section& s : sections_)
        if (s.name == name) return &s;
    return nullptr;
}

const Section* ObjectStore::section(std::string_view name) const {
    for (const Section& s : sections_)
        if (s.name == name) return &s;
    return nullptr;
}

Section& ObjectStore::addSection(std::string_view name) {
    Section& s = sections_.emplace_back();
    s.name = std::string(name);
    return s;
}

// The header run is a sequence of 9 groups, each naming a variable and followed by its value
// groups. False when there is no HEADER section or the name is absent; value is left untouched
// when there is no HEADER.
bool ObjectStore::headerVar(std::string_view name, std::vector<dxf::Group>& value) const {
    const Section* header = section("HEADER");
    if (header == nullptr) return false;
    value.clear();
    bool inVar = false;
    bool found = false;
    dxf::GroupCursor cur(header->head);
    dxf::GroupView g;
    while (cur.next(g)) {
        if (g.code == 9) {
            // The value ends at the next variable's 9 group.
            if (inVar) return true;
            inVar = (g.value == name);
            found = found || inVar;
            continue;
        }
        if (inVar) value.push_back(dxf::Group{g.code, std::string(g.value)});
    }
    return found;
}

// Rebuilds the whole header run. Every 9 group with this name gets the new value written after it,
// and the old value groups are dropped; a name not found is appended at the end.
void ObjectStore::setHeaderVar(std::string_view name, const std::vector<dxf::Group>& value) {
    Section* header = section("HEADER");
    if (header == nullptr) {
        sections_.insert(sections_.begin(), Section{"HEADER", {}, {}});
        header = &sections_.front();
    }
    std::string run;
    bool inVar = false;
    bool done = false;
    dxf::GroupCursor cur(header->head);
    dxf::GroupView g;
    while (cur.next(g)) {
        if (g.code == 9) {
            inVar = (g.value == name);
            if (inVar) {
                dxf::appendGroup(run, 9, g.value);
                for (const dxf::Group& v : value) dxf::appendGroup(run, v.code, v.value);
                done = true;
                continue;
            }
        }
        if (!inVar) dxf::appendGroup(run, g.code, g.value);
    }
    if (!done) {
        dxf::appendGroup(run, 9, name);
        for (const dxf::Group& v : value) dxf::appendGroup(run, v.code, v.value);
    }
    header->head = arena_.store(run);
}

}  // namespace mdlx::db

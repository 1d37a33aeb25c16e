// Copying a whole object store, and handing one to the database that takes it.
//
// A copy is what reading the same file again gives: records are made in the same order with
// the same numbers, so per-object side tables and ids by number agree; the handle index is
// filled as the reader fills it; runs keep the tag they had in front of them.
#include "arx/db/object_store.h"

namespace mdlx::db {

std::unique_ptr<ObjectStore> ObjectStore::copy(AcDbDatabase* database) const {
    auto out = std::make_unique<ObjectStore>(database);
    const std::size_t n = records_.size();
    for (std::size_t i = 0; i < n; ++i) {
        const ObjectRecord& from = records_.at(i);
        ObjectRecord& to = out->records_.add();
        to.database = database;
        to.handle = from.handle;
        to.groups = out->arena_.store(from.groups);
        dxf::GroupArena::setTag(to.groups, dxf::GroupArena::tag(from.groups));
        to.index = from.index;
        to.line = from.line;
        to.flags = from.flags;
    }
    // Owners once every record is there: an owner may come after what it owns.
    for (std::size_t i = 0; i < n; ++i) {
        const ObjectRecord& from = records_.at(i);
        if (from.owner != nullptr) out->records_.at(i).owner = &out->records_.at(from.owner->index);
    }
    out->byHandle_.reserve(n + 64);
    for (std::size_t i = 0; i < n; ++i) {
        const ObjectRecord& r = records_.at(i);
        if (r.handle != 0 && byHandle_.find(r.handle) == r.index)
            out->byHandle_.insert(r.handle, r.index);
    }
    out->renameCandidates_.reserve(renameCandidates_.size());
    for (const ObjectRecord* r : renameCandidates_)
        out->renameCandidates_.push_back(&out->records_.at(r->index));
    out->sections_.reserve(sections_.size());
    for (const Section& s : sections_) {
        Section& c = out->sections_.emplace_back();
        c.name = s.name;
        c.head = out->arena_.store(s.head);
        c.objects.reserve(s.objects.size());
        for (const ObjectRecord* r : s.objects) c.objects.push_back(&out->records_.at(r->index));
    }
    out->preamble_ = out->arena_.store(preamble_);
    out->handseed_ = handseed_;
    out->edits_ = edits_;
    out->version = version;
    out->readFromBinary = readFromBinary;
    return out;
}

void ObjectStore::moveTo(AcDbDatabase* database) {
    database_ = database;
    for (std::size_t i = 0; i < records_.size(); ++i) records_.at(i).database = database;
}

std::size_t ObjectStore::footprint() const {
    return arena_.capacity() + records_.size() * (sizeof(ObjectRecord) + 8);
}

}  // namespace mdlx::db

// Block table records: entity walks, appending entities, external references, references.
#include "arx/tables/block_table_internal.h"

#include <unordered_map>

#include "arx/db/database.h"
#include "arx/db/object_record.h"
#include "arx/db/object_store.h"
#include "arx/entities/entity.h"
#include "arx/objects/class_factory.h"
#include "arx/objects/db_object_internal.h"
#include "arx/objects/open_object_internal.h"
#include "arx/objects/store_index.h"
#include "core/fault.h"
#include "core/host_state.h"
#include "core/large_memory.h"
#include "core/text.h"

// The runtime classes hang under the symbol table classes, so isKindOf on a block table record
// also holds for AcDbSymbolTableRecord.
MDLX_RX_DEFINE_MEMBERS(AcDbBlockTableRecord, AcDbSymbolTableRecord)
MDLX_RX_DEFINE_MEMBERS(AcDbBlockTable, AcDbSymbolTable)
MDLX_DB_REGISTER(AcDbBlockTableRecord);
MDLX_DB_REGISTER(AcDbBlockTable);

using mdlx::db::ObjectRecord;

namespace {

// Maps a definition's record to the drawing the host loaded for it. setXrefDatabase writes it;
// xrefStatus and xrefDatabase read it. It is keyed by record address.
std::unordered_map<const ObjectRecord*, AcDbDatabase*>& xrefDatabases() {
    static std::unordered_map<const ObjectRecord*, AcDbDatabase*> map;
    return map;
}

const bool registered = [] {
    // A host reset empties the map, so no key outlives the records of an earlier host.
    mdlx::hoststate::registerReset(42, [](const mdlx::hoststate::Config&) { xrefDatabases().clear(); });
    return true;
}();

// BLOCK and ENDBLK bracket a definition but are not entities, so iteration leaves them out.
bool isEntityRecord(const ObjectRecord* r) {
    std::string_view t = r->type();
    return t != "BLOCK" && t != "ENDBLK";
}

// Puts `groups` into the store as a new object with a fresh handle owned by `owner`.
ObjectRecord* addObject(mdlx::db::ObjectStore& store, mdlx::arx::GroupList& groups,
                        const ObjectRecord* owner) {
    std::uint64_t h = store.takeHandle();
    auto& items = groups.items();
    // Putting handle 5 and owner handle 330 right after the type group turns {0 LINE, 100
    // AcDbEntity, ...} into {0 LINE, 5 h, 330 owner, 100 AcDbEntity, ...}. `groups` must not be
    // empty.
    items.insert(items.begin() + 1,
                 {{5, AcDbHandle(h).hex()}, {330, AcDbHandle(owner->handle).hex()}});
    ObjectRecord* r = store.add(mdlx::dxf::encodeGroups(items), h, 0);
    store.bindHandle(r);
    return r;
}

}  // namespace

namespace mdlx::arx {
void setXrefDatabase(AcDbObjectId blockId, AcDbDatabase* db) {
    // A null database removes the entry, so xrefStatus then answers unresolved.
    if (db == nullptr) {
        xrefDatabases().erase(blockId.record());
    } else {
        xrefDatabases()[blockId.record()] = db;
    }
}
}  // namespace mdlx::arx

AcDbBlockTableRecordIterator::AcDbBlockTableRecordIterator(std::vector<ObjectRecord*> items,
                                                           bool atBeginning, bool skipDeleted)
    : items_(std::move(items)) {
    start(atBeginning, skipDeleted);
}

void AcDbBlockTableRecordIterator::skip(bool forward) {
    // With skipping on, moves in the walking direction past erased records until a live one is
    // reached or the walk leaves either end.
    if (!skipDeleted_) return;
    while (!done() && items_[pos_]->erased()) pos_ += forward ? 1 : -1;
}

void AcDbBlockTableRecordIterator::start(bool atBeginning, bool skipDeleted) {
    skipDeleted_ = skipDeleted;
    // Starting at the end of an empty list gives -1, which done() reports.
    pos_ = atBeginning ? 0 : static_cast<long>(items_.size()) - 1;
    skip(atBeginning);
}

bool AcDbBlockTableRecordIterator::done() const {
    // `pos_` is a signed long, so walking back past 0 gives -1 instead of wrapping.
    return pos_ < 0 || pos_ >= static_cast<long>(items_.size());
}

void AcDbBlockTableRecordIterator::step(bool forward, bool skipDeleted) {
    // Stepping when done does nothing, so `pos_` never runs further out.
    if (done()) return;
    // Each step's skip setting replaces the former one.
    skipDeleted_ = skipDeleted;
    pos_ += forward ? 1 : -1;
    skip(forward);
}

Acad::ErrorStatus AcDbBlockTableRecordIterator::getEntityId(AcDbObjectId& entityId) const {
    // Nulled first, so on every error the caller sees a null id.
    entityId.setNull();
    if (mdlx::fault::shouldFail("AcDbBlockTableRecordIterator::getEntityId"))
        return Acad::eInvalidInput;
    if (done()) return Acad::eInvalidInput;
    entityId = AcDbObjectId(items_[pos_]);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecordIterator::getEntity(AcDbEntity*& entity, AcDb::OpenMode mode,
                                                          bool openErasedEntity) const {
    entity = nullptr;
    AcDbObjectId id;
    Acad::ErrorStatus es = getEntityId(id);
    // An error from getEntityId is passed on, with `entity` left null.
    return es != Acad::eOk ? es : acdbOpenAcDbEntity(entity, id, mode, openErasedEntity);
}

AcDbBlockTableRecord::AcDbBlockTableRecord() {
    initGroups("BLOCK_RECORD", {"AcDbSymbolTableRecord", "AcDbBlockTableRecord"});
}

Acad::ErrorStatus AcDbBlockTableRecord::newIterator(AcDbBlockTableRecordIterator*& iterator,
                                                    bool atBeginning, bool skipDeleted) const {
    iterator = nullptr;
    if (mdlx::fault::shouldFail("AcDbBlockTableRecord::newIterator")) return Acad::eOutOfMemory;
    std::vector<ObjectRecord*> items;
    if (record() != nullptr) {
        const auto& children = mdlx::arx::StoreIndex::of(*record()).childrenOf(*record());
        // Model space: millions, made once in fresh memory taken in huge pages.
        mdlx::mem::reserveFresh(items, children.size());
        // Reserved for all children; the BLOCK and ENDBLK records dropped here leave spare slots.
        for (ObjectRecord* r : children)
            if (isEntityRecord(r)) items.push_back(r);
    }
    // The caller owns and deletes the iterator.
    iterator = new AcDbBlockTableRecordIterator(std::move(items), atBeginning, skipDeleted);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecord::appendAcDbEntity(AcDbEntity* entity) {
    AcDbObjectId id;
    return appendAcDbEntity(id, entity);
}

Acad::ErrorStatus AcDbBlockTableRecord::appendAcDbEntity(AcDbObjectId& id, AcDbEntity* entity) {
    id.setNull();
    if (mdlx::fault::shouldFail("AcDbBlockTableRecord::appendAcDbEntity"))
        return Acad::eInvalidInput;
    if (entity == nullptr) return Acad::eNullEntityPointer;
    if (record() == nullptr) return Acad::eNotInDatabase;
    if (Acad::ErrorStatus es = assertWriteEnabled(); es != Acad::eOk) return es;
    // A record shows the entity is already in a database, and storing it again would make a second
    // object.
    if (entity->record() != nullptr) return Acad::eAlreadyInDb;
    mdlx::db::ObjectStore& store = database()->store();
    mdlx::arx::StoreIndex& index = mdlx::arx::StoreIndex::of(store);
    // Works on a copy of the entity's groups; addObject writes the handle and owner into this
    // copy.
    mdlx::arx::GroupList groups = entity->groups();
    ObjectRecord* r = addObject(store, groups, record());
    index.placeEntity(r, record());
    std::string type = groups.type();
    std::vector<mdlx::arx::GroupList> subs = entity->takePendingSubentities();
    ObjectRecord* last = r;
    // Each subentity is stored owned by the new entity and placed after the one before, so they
    // follow it in drawing order.
    for (mdlx::arx::GroupList& g : subs) {
        ObjectRecord* sub = addObject(store, g, r);
        index.placeAfter(sub, last, r);
        last = sub;
    }
    // A POLYLINE always gets a SEQEND, even with no subentities; other types only when subentities
    // were added. Two subentities give entity, sub, sub, SEQEND.
    if (type == "POLYLINE" || !subs.empty()) {
        mdlx::arx::GroupList end;
        // The SEQEND takes the entity's layer, group 8 of AcDbEntity, or "0" when it has none.
        end.items() = {{0, "SEQEND"}, {100, "AcDbEntity"}, {8, groups.text(8, "AcDbEntity", "0")}};
        ObjectRecord* e = addObject(store, end, r);
        index.placeAfter(e, last, r);
    }
    // Reloaded from the store so the entity's groups hold the handle and owner just written.
    entity->groups() = mdlx::arx::GroupList(store.groups(*r));
    mdlx::arx::adoptNewObject(entity, r);
    id = AcDbObjectId(r);
    return Acad::eOk;
}

long long AcDbBlockTableRecord::blockFlags() const {
    // No record or no BLOCK record gives flags 0, which reads as no external reference.
    if (record() == nullptr) return 0;
    ObjectRecord* begin = mdlx::arx::StoreIndex::of(*record()).blockBegin(*record());
    if (begin == nullptr) return 0;
    return mdlx::arx::GroupList(begin->database->store().groups(*begin)).integer(70);
}

AcDb::XrefStatus AcDbBlockTableRecord::xrefStatus() const {
    long long f = blockFlags();
    // Flags 36 (4|32) mean an attached definition; it is resolved only if it has an entry in the
    // map.
    if ((f & (4 | 8)) == 0) return AcDb::kXrfNotAnXref;
    // Resolved only when the host has loaded the drawing; the file's flag 32 says what was
    // the case when it was saved, not now.
    if (xrefDatabases().count(record()) != 0) return AcDb::kXrfResolved;
    return AcDb::kXrfUnresolved;
}

bool AcDbBlockTableRecord::isFromExternalReference() const {
    return (blockFlags() & 4) != 0;
}

bool AcDbBlockTableRecord::isFromOverlayReference() const {
    return (blockFlags() & 8) != 0;
}

AcDbDatabase* AcDbBlockTableRecord::xrefDatabase(bool includeUnresolved) const {
    auto it = xrefDatabases().find(record());
    return it == xrefDatabases().end() ? nullptr : it->second;
}

Acad::ErrorStatus AcDbBlockTableRecord::getBlockReferenceIds(AcDbObjectIdArray& ids,
                                                             bool directOnly,
                                                             bool forceValidity) const {
    if (mdlx::fault::shouldFail("AcDbBlockTableRecord::getBlockReferenceIds"))
        return Acad::eInvalidInput;
    if (record() == nullptr) return Acad::eNotInDatabase;
    mdlx::db::ObjectStore& store = database()->store();
    mdlx::arx::StoreIndex& index = mdlx::arx::StoreIndex::of(store);
    // Names are uppercased on both sides, so references match case-insensitively.
    std::string name = mdlx::arx::upperName(groups().text(2));
    std::vector<std::string> wanted{name};
    // `wanted` grows inside the loop, so it is walked by index; iterators would be invalidated by
    // push_back. Each name costs a full pass over the store.
    for (std::size_t w = 0; w < wanted.size(); ++w) {
        for (std::size_t i = 0; i < store.size(); ++i) {
            ObjectRecord& r = store.at(i);
            if (r.erased() || r.type() != "INSERT") continue;
            // Group 2 of an INSERT names the block it references.
            if (mdlx::arx::upperName(mdlx::arx::recordValue(r, 2)) != wanted[w]) continue;
            ObjectRecord* owner = index.ownerOf(r);
            // References whose owner is missing or erased are skipped.
            if (owner == nullptr || owner->erased()) continue;
            if (w == 0) ids.append(AcDbObjectId(&r));
            if (!directOnly) {
                std::string ownerName = mdlx::arx::upperName(mdlx::arx::recordValue(*owner, 2));
                bool seen = false;
                for (const std::string& s : wanted) seen = seen || s == ownerName;
                // A referencing block enters `wanted` once. Layouts, whose names begin
                // "*MODEL_SPACE" or "*PAPER_SPACE", are left out. A reference to A inside block B
                // adds B, and a later pass looks for INSERTs of B.
                if (!seen && ownerName.rfind("*MODEL_SPACE", 0) != 0 &&
                    ownerName.rfind("*PAPER_SPACE", 0) != 0)
                    wanted.push_back(ownerName);
            }
        }
    }
    // Answers eOk past the record check; `ids` is appended to, never cleared.
    return Acad::eOk;
}

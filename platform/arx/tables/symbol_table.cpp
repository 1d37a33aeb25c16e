// Symbol tables: lookup by name, iteration, adding records; the common record calls.
#include "arx/tables/symbol_table_internal.h"

#include "arx/db/database.h"
#include "arx/db/object_record.h"
#include "arx/db/object_store.h"
#include "arx/lisp/resbuf_internal.h"
#include "arx/objects/class_factory.h"
#include "arx/objects/db_object_internal.h"
#include "arx/objects/open_object_internal.h"
#include "arx/objects/store_index.h"
#include "core/fault.h"
#include "core/text.h"

// Registers the symbol table and record base classes and implements what every table shares.
// Records are not kept in the table object: records() and name lookups ask the store index for the
// table's children, so they reflect the store at call time. add turns a new record's groups into a
// stored object with a fresh handle and owner link, places it after the table's last record and
// updates the table's record count. For a block record it also creates the BLOCK and ENDBLK
// brackets. Iterators copy the record list when made and test for erasure as they move.
MDLX_RX_DEFINE_MEMBERS(AcDbSymbolTable, AcDbObject)
MDLX_RX_DEFINE_MEMBERS(AcDbSymbolTableRecord, AcDbObject)
MDLX_DB_REGISTER(AcDbSymbolTable);
MDLX_DB_REGISTER(AcDbSymbolTableRecord);

using mdlx::db::ObjectRecord;

namespace mdlx::arx {

std::string recordName(const ObjectRecord& r) {
    std::string_view type = r.type();
    return std::string(trimmed(recordValue(r, type == "MLINESTYLE" ? 2 : 2)));
}

// A null database, a missing table or a missing name all give null.
ObjectRecord* findTableRecord(AcDbDatabase* db, std::string_view tableName, std::string_view name) {
    if (db == nullptr) return nullptr;
    StoreIndex& index = StoreIndex::of(db->store());
    ObjectRecord* table = index.table(tableName);
    return table == nullptr ? nullptr : index.tableRecord(*table, name);
}

}  // namespace mdlx::arx

AcDbSymbolTableIterator::AcDbSymbolTableIterator(std::vector<ObjectRecord*> records,
                                                 bool atBeginning, bool skipDeleted)
    : records_(std::move(records)) {
    start(atBeginning, skipDeleted);
}

// Moves past erased records in the direction of travel until it reaches a live one or the end;
// with skipping off it stays put. With [A, B erased, C] and pos_ at B going forward, it stops at
// C.
void AcDbSymbolTableIterator::skip(bool forward) {
    if (!skipDeleted_) return;
    while (!done() && records_[pos_]->erased()) pos_ += forward ? 1 : -1;
}

void AcDbSymbolTableIterator::start(bool atBeginning, bool skipDeleted) {
    skipDeleted_ = skipDeleted;
    // Starting at the end puts pos_ at size - 1, which is -1 for an empty table, so done() is true
    // at once.
    pos_ = atBeginning ? 0 : static_cast<long>(records_.size()) - 1;
    skip(atBeginning);
}

bool AcDbSymbolTableIterator::done() const {
    return pos_ < 0 || pos_ >= static_cast<long>(records_.size());
}

// The skip setting comes from each call, not only from start. A done iterator does not move, so it
// cannot step back into range.
void AcDbSymbolTableIterator::step(bool forward, bool skipDeleted) {
    if (done()) return;
    skipDeleted_ = skipDeleted;
    pos_ += forward ? 1 : -1;
    skip(forward);
}

// A done iterator nulls `id` and reports eInvalidInput.
Acad::ErrorStatus AcDbSymbolTableIterator::getRecordId(AcDbObjectId& id) const {
    if (mdlx::fault::shouldFail("AcDbSymbolTableIterator::getRecordId")) return Acad::eInvalidInput;
    if (done()) {
        id.setNull();
        return Acad::eInvalidInput;
    }
    id = AcDbObjectId(records_[pos_]);
    return Acad::eOk;
}

std::vector<ObjectRecord*> AcDbSymbolTable::records() const {
    // A table not in a database has no records.
    if (record() == nullptr) return {};
    return mdlx::arx::StoreIndex::of(*record()).childrenOf(*record());
}

Acad::ErrorStatus AcDbSymbolTable::getAt(const wchar_t* name, AcDbObjectId& id,
                                         bool getErasedRecord) const {
    // id is nulled first so every failure leaves it null; the name is matched as UTF-8 by the
    // store index.
    id.setNull();
    if (mdlx::fault::shouldFail("AcDbSymbolTable::getAt")) return Acad::eInvalidInput;
    if (name == nullptr) return Acad::eInvalidInput;
    if (record() == nullptr) return Acad::eKeyNotFound;
    ObjectRecord* found = mdlx::arx::StoreIndex::of(*record()).tableRecord(
        *record(), mdlx::utf8(name), getErasedRecord);
    if (found == nullptr) return Acad::eKeyNotFound;
    id = AcDbObjectId(found);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTable::getIdAt(const wchar_t* name, AcDbObjectId& id,
                                           bool getErasedRecord) const {
    return getAt(name, id, getErasedRecord);
}

bool AcDbSymbolTable::has(const wchar_t* name) const {
    AcDbObjectId id;
    return getAt(name, id) == Acad::eOk;
}

bool AcDbSymbolTable::has(AcDbObjectId id) const {
    ObjectRecord* r = id.record();
    // True only for a live record of the same database that the index shows as owned by this
    // table.
    if (r == nullptr || record() == nullptr || r->database != record()->database) return false;
    return !r->erased() && mdlx::arx::StoreIndex::of(*r).ownerOf(*r) == record();
}

Acad::ErrorStatus AcDbSymbolTable::newIterator(AcDbSymbolTableIterator*& iterator, bool atBeginning,
                                               bool skipDeleted) const {
    iterator = nullptr;
    if (mdlx::fault::shouldFail("AcDbSymbolTable::newIterator")) return Acad::eOutOfMemory;
    // The iterator copies records() now, so records added later do not appear in it.
    iterator = new AcDbSymbolTableIterator(records(), atBeginning, skipDeleted);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTable::add(AcDbSymbolTableRecord* rec) {
    AcDbObjectId id;
    return add(id, rec);
}

Acad::ErrorStatus AcDbSymbolTable::add(AcDbObjectId& id, AcDbSymbolTableRecord* rec) {
    // Checks run in this order: fault, null record, table not in a database, table not open for
    // write, record already stored, empty name, duplicate name. A name held only by an erased
    // record passes, since has() ignores erased records.
    id.setNull();
    if (mdlx::fault::shouldFail("AcDbSymbolTable::add")) return Acad::eInvalidInput;
    if (rec == nullptr) return Acad::eNullObjectPointer;
    if (record() == nullptr) return Acad::eNotInDatabase;
    if (Acad::ErrorStatus es = assertWriteEnabled(); es != Acad::eOk) return es;
    if (rec->record() != nullptr) return Acad::eAlreadyInDb;
    const wchar_t* name = nullptr;
    rec->getName(name);
    if (name == nullptr || *name == 0) return Acad::eInvalidInput;
    if (has(name)) return Acad::eDuplicateRecordName;
    mdlx::db::ObjectStore& store = database()->store();
    mdlx::arx::StoreIndex& index = mdlx::arx::StoreIndex::of(store);
    std::uint64_t h = store.takeHandle();
    auto& items = rec->groups().items();
    // The handle goes in as group 105 for a DIMSTYLE record and 5 otherwise. It and the owner's
    // handle (330) go right after the 0 group of rec's own groups, so the adopted record carries
    // them.
    const int handleCode = rec->groups().type() == "DIMSTYLE" ? 105 : 5;
    items.insert(items.begin() + 1,
                 {{handleCode, AcDbHandle(h).hex()}, {330, AcDbHandle(record()->handle).hex()}});
    ObjectRecord* r = store.add(mdlx::dxf::encodeGroups(items), h, 0);
    store.bindHandle(r);
    // After the table's last record, before its ENDTAB.
    const std::vector<ObjectRecord*>& kids = index.childrenOf(*record());
    // count and after are read before placeAfter adds r to the table's children. With three
    // records, r goes after the third and group 70 becomes 4.
    const std::size_t count = kids.size() + 1;
    ObjectRecord* after = kids.empty() ? record() : kids.back();
    index.placeAfter(r, after, record());
    // The count of records (70 of the table) follows.
    groups().setInteger(70, static_cast<long long>(count), "AcDbSymbolTable");
    changed();
    if (rec->groups().type() == "BLOCK_RECORD") {
        // A new block gets its definition brackets in the BLOCKS section.
        std::string name = rec->groups().text(2);
        // Each bracket gets its own handle and names the new block record as owner (330); the
        // index is invalidated once both brackets are placed.
        auto bracket = [&](std::vector<mdlx::dxf::Group> groups) {
            std::uint64_t bh = store.takeHandle();
            groups.insert(groups.begin() + 1,
                          {{5, AcDbHandle(bh).hex()}, {330, AcDbHandle(h).hex()}});
            ObjectRecord* b = store.add(mdlx::dxf::encodeGroups(groups), bh, 0);
            store.bindHandle(b);
            index.placeInSection(b, "BLOCKS", r);
        };
        bracket({{0, "BLOCK"},
                 {100, "AcDbEntity"},
                 {8, "0"},
                 {100, "AcDbBlockBegin"},
                 {2, name},
                 {70, "0"},
                 {10, "0.0"},
                 {20, "0.0"},
                 {30, "0.0"},
                 {3, name},
                 {1, ""}});
        bracket({{0, "ENDBLK"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbBlockEnd"}});
        index.invalidate();
    }
    // rec is bound to the stored object last, so an earlier failure returns with rec still not in
    // the database.
    mdlx::arx::adoptNewObject(rec, r);
    id = AcDbObjectId(r);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTableRecord::getName(const wchar_t*& name) const {
    name = nullptr;
    if (mdlx::fault::shouldFail("AcDbSymbolTableRecord::getName")) return Acad::eInvalidInput;
    // name_ is refilled on each call, so the next getName overwrites an earlier pointer.
    name_ = groups().wtext(2, recordMarker());
    name = name_.c_str();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTableRecord::setName(const wchar_t* name) {
    // A null or empty name is refused before the write check; unlike add, this does not check
    // whether another record in the table already has the name.
    if (name == nullptr || *name == 0) return Acad::eInvalidInput;
    if (Acad::ErrorStatus es = assertWriteEnabled(); es != Acad::eOk) return es;
    groups().setWText(2, name, recordMarker());
    return changed();
}

long long AcDbSymbolTableRecord::flags() const {
    return groups().integer(70, recordMarker());
}

// Sets or clears one bit of group 70: flags 5 with setFlag(4, false) become 1.
Acad::ErrorStatus AcDbSymbolTableRecord::setFlag(long long bit, bool on) {
    if (Acad::ErrorStatus es = assertWriteEnabled(); es != Acad::eOk) return es;
    long long f = flags();
    groups().setInteger(70, on ? (f | bit) : (f & ~bit), recordMarker());
    return changed();
}

// The open table and the AcDbObject protocol: open, close, upgrade, erase, extended data.
#include "arx/objects/db_object_internal.h"

#include "arx/db/database.h"
#include "arx/db/object_record.h"
#include "arx/db/object_store.h"
#include "arx/entities/entity.h"
#include "arx/objects/class_factory.h"
#include "arx/objects/entget_internal.h"
#include "arx/objects/open_object.h"
#include "arx/objects/open_object_internal.h"
#include "arx/objects/open_table.h"
#include "arx/objects/store_index.h"
#include "core/fault.h"
#include "core/host_state.h"
#include "core/text.h"

namespace {

using mdlx::db::ObjectRecord;

// The objects open now, by record. One C++ object per record while it is open.
mdlx::arx::OpenTable& openTable() {
    // A function-local static, so it is constructed on first use and the reset step registered
    // below can reach it whatever order the files' static initialisers run in.
    static mdlx::arx::OpenTable table;
    return table;
}

// On a host reset every object still in the open table is deleted and the table emptied, so any
// pointer a caller kept open across the reset no longer points to a live object.
const bool registered = [] {
    mdlx::hoststate::registerReset(41, [](const mdlx::hoststate::Config&) {
        openTable().forEach([](const ObjectRecord*, AcDbObject* obj) { delete obj; });
        openTable().clear();
    });
    return true;
}();

}  // namespace

MDLX_RX_DEFINE_MEMBERS(AcDbObject, AcRxObject)
MDLX_DB_REGISTER(AcDbObject);

// The working copy lives in the raw groups_ buffer: it is built here with placement new and must
// be destroyed by hand in the destructor, since the compiler knows only a byte array.
AcDbObject::AcDbObject() {
    static_assert(sizeof(mdlx::arx::GroupList) <= sizeof(groups_) &&
                      alignof(mdlx::arx::GroupList) <= alignof(std::vector<char>),
                  "an object's room for its groups holds a GroupList");
    new (groups_) mdlx::arx::GroupList();
}

AcDbObject::~AcDbObject() {
    storedGroups().~GroupList();
}

// Under bare construction the groups are left as they are. Otherwise they are replaced, e.g.
// ("LINE", {"AcDbEntity", "AcDbLine"}) gives 0 LINE, 100 AcDbEntity, 100 AcDbLine.
void AcDbObject::initGroups(const char* dxfType, std::initializer_list<const char*> markers) {
    if (mdlx::arx::bareConstruction()) return;
    auto& g = storedGroups().items();
    g.clear();
    g.push_back({0, dxfType});
    for (const char* m : markers) g.push_back({100, m});
}

AcDbObjectId AcDbObject::objectId() const {
    return AcDbObjectId(record_);
}

AcDbObjectId AcDbObject::ownerId() const {
    if (record_ == nullptr) return AcDbObjectId();
    // The owner comes from the store's index of the record, not from a 330 group in the working
    // copy.
    return AcDbObjectId(mdlx::arx::StoreIndex::of(*record_).ownerOf(*record_));
}

AcDbDatabase* AcDbObject::database() const {
    return record_ == nullptr ? nullptr : record_->database;
}

void AcDbObject::getAcDbHandle(AcDbHandle& handle) const {
    handle = record_ == nullptr ? AcDbHandle() : AcDbHandle(record_->handle);
}

// An object not in a database has no open mode to respect, so every writing call on it passes.
Acad::ErrorStatus AcDbObject::assertWriteEnabled() {
    if (record_ == nullptr) return Acad::eOk;
    return mode_ == AcDb::kForWrite ? Acad::eOk : Acad::eNotOpenForWrite;
}

Acad::ErrorStatus AcDbObject::changed() {
    Acad::ErrorStatus es = assertWriteEnabled();
    if (es == Acad::eOk) dirty_ = true;
    return es;
}

// The fault check comes before any change, so a failed close leaves the object open and still
// counted.
Acad::ErrorStatus AcDbObject::close() {
    if (record_ == nullptr) return Acad::eNotInDatabase;
    if (mdlx::fault::shouldFail("AcDbObject::close")) return Acad::eInvalidOpenState;
    // Only a decoded copy can hold changes. Until then the record's run is still the object's
    // groups. After writing back, run_ follows the record's new run so that current() keeps
    // recognising this object.
    if (mode_ == AcDb::kForWrite && dirty_ && decoded_) {
        record_->database->store().setGroups(*record_, storedGroups().items());
        run_ = record_->groups.data();
        dirty_ = false;
    }
    // With two readers, the first close leaves readers_ at 1 and returns. The last one removes the
    // table entry and deletes this object, so the caller's pointer is invalid afterwards.
    if (--readers_ > 0) return Acad::eOk;
    openTable().erase(record_);
    delete this;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::upgradeOpen() {
    if (mdlx::fault::shouldFail("AcDbObject::upgradeOpen")) return Acad::eInvalidOpenState;
    if (mode_ == AcDb::kForWrite) return Acad::eWasOpenForWrite;
    // Upgrading needs this caller to be the only reader: readers_ 2 gives eHadMultipleReaders and
    // the mode stays read.
    if (readers_ > 1) return Acad::eHadMultipleReaders;
    mode_ = AcDb::kForWrite;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::erase(bool erasing) {
    if (mdlx::fault::shouldFail("AcDbObject::erase")) return Acad::eInvalidOpenState;
    if (record_ == nullptr) return Acad::eNotInDatabase;
    if (mode_ != AcDb::kForWrite) return Acad::eNotOpenForWrite;
    if (erasing == record_->erased()) return erasing ? Acad::eWasErased : Acad::eWasNotErased;
    // In a database the erase flag is set through the store. A record without a database has its
    // kErased bit flipped directly.
    if (record_->database != nullptr) {
        record_->database->store().setErased(*record_, erasing);
    } else if (erasing) {
        record_->flags |= ObjectRecord::kErased;
    } else {
        record_->flags &= ~ObjectRecord::kErased;
    }
    return Acad::eOk;
}

bool AcDbObject::isErased() const {
    return record_ != nullptr && record_->erased();
}

resbuf* AcDbObject::xData(const wchar_t* regappName) const {
    if (mdlx::fault::shouldFail("AcDbObject::xData")) return nullptr;
    return mdlx::arx::extendedDataList(*this, regappName);
}

Acad::ErrorStatus AcDbObject::setXData(const resbuf* xdata) {
    Acad::ErrorStatus es = assertWriteEnabled();
    if (es != Acad::eOk) return es;
    return mdlx::arx::replaceExtendedData(*this, xdata);
}

// Needs a record in a database: it replaces the working copy with the groups decoded from the
// record's stored run.
void AcDbObject::decode() const {
    storedGroups() = mdlx::arx::GroupList(record_->database->store().groups(*record_));
    decoded_ = true;
}

// Every open starts as a single reader with no changes. It also notes the record's current run,
// which current() later compares against.
void OpenAccess::attach(AcDbObject& obj, ObjectRecord* record, AcDb::OpenMode mode) {
    obj.record_ = record;
    obj.mode_ = mode;
    obj.readers_ = 1;
    obj.dirty_ = false;
    obj.run_ = record->groups.data();
}

bool OpenAccess::current(const AcDbObject& obj) {
    return obj.record_ != nullptr && obj.run_ == obj.record_->groups.data();
}

void OpenAccess::followRun(AcDbObject& obj) {
    obj.run_ = obj.record_->groups.data();
}

namespace mdlx::arx {

// A newly appended object stays open for write as the table's entry for its record, so the caller
// ends it with close() like any opened object.
void adoptNewObject(AcDbObject* obj, ObjectRecord* record) {
    OpenAccess::attach(*obj, record, AcDb::kForWrite);
    openTable().set(record, obj);
}

AcDbObject* openObjectOf(const ObjectRecord* record) {
    return openTable().find(record);
}

std::size_t openObjectCount() {
    return openTable().size();
}

}  // namespace mdlx::arx

namespace {

// The checks run in this order: null id, placeholder or empty record, erased, then kNotOpen. Only
// after them is the open table consulted.
Acad::ErrorStatus openAny(AcDbObject*& obj, AcDbObjectId id, AcRxClass* cls, AcDb::OpenMode mode,
                          bool openErased) {
    obj = nullptr;
    ObjectRecord* r = id.record();
    if (r == nullptr) return Acad::eNullObjectId;
    if ((r->flags & ObjectRecord::kPlaceholder) != 0 || r->groups.empty())
        return Acad::eUnknownHandle;
    if (r->erased() && !openErased) return Acad::eWasErased;
    if (mode == AcDb::kNotOpen) return Acad::eInvalidOpenState;
    mdlx::arx::OpenTable& table = openTable();
    AcDbObject* held = table.find(r);
    if (held != nullptr && !OpenAccess::current(*held)) {
        // Left open in a database that has since been deleted; its record's memory now
        // serves another object.
        delete held;
        table.erase(r);
        held = nullptr;
    }
    // Many readers or one writer. A second read open raises readers_ to 2 on the same C++ object,
    // and any open of an object held for write fails. A write open of one held for read fails with
    // eWasOpenForRead.
    if (held != nullptr) {
        if (cls != nullptr && !held->isKindOf(cls)) return Acad::eNotThatKindOfClass;
        if (held->openMode() == AcDb::kForWrite) return Acad::eWasOpenForWrite;
        if (mode == AcDb::kForWrite) return Acad::eWasOpenForRead;
        ++OpenAccess::readers(*held);
        obj = held;
        return Acad::eOk;
    }
    mdlx::arx::StoreIndex& index = mdlx::arx::StoreIndex::of(*r);
    // The class comes from the stored run read in place; the groups are decoded only when
    // the object first needs them.
    AcRxClass* own = index.classOf(*r);
    // The class is tested before any object is made, so a wrong-class request allocates nothing.
    if (cls != nullptr && !own->isDerivedFrom(cls)) return Acad::eNotThatKindOfClass;
    // The object starts with an empty copy marked not decoded. Its first groups() call decodes the
    // record's run.
    AcDbObject* made = mdlx::arx::makeObject(mdlx::arx::GroupList(), r, own);
    OpenAccess::deferGroups(*made);
    OpenAccess::attach(*made, r, mode == AcDb::kForNotify ? AcDb::kForNotify : mode);
    table.set(r, made);
    obj = made;
    return Acad::eOk;
}

}  // namespace

Acad::ErrorStatus acdbOpenObject(AcDbObject*& obj, AcDbObjectId id, AcDb::OpenMode mode,
                                 bool openErased) {
    obj = nullptr;
    if (mdlx::fault::shouldFail("acdbOpenObject")) return Acad::eInvalidOpenState;
    return openAny(obj, id, nullptr, mode, openErased);
}

Acad::ErrorStatus acdbOpenObject(AcDbObject*& obj, AcDbObjectId id, AcRxClass* cls,
                                 AcDb::OpenMode mode, bool openErased) {
    obj = nullptr;
    if (mdlx::fault::shouldFail("acdbOpenObject")) return Acad::eInvalidOpenState;
    return openAny(obj, id, cls, mode, openErased);
}

// The same open with AcDbEntity as the wanted class. A class mismatch is reported with the
// entity-specific status eNotAnEntity.
Acad::ErrorStatus acdbOpenAcDbEntity(AcDbEntity*& ent, AcDbObjectId id, AcDb::OpenMode mode,
                                     bool openErased) {
    ent = nullptr;
    if (mdlx::fault::shouldFail("acdbOpenAcDbEntity")) return Acad::eInvalidOpenState;
    AcDbObject* obj = nullptr;
    Acad::ErrorStatus es = openAny(obj, id, AcDbEntity::desc(), mode, openErased);
    if (es == Acad::eNotThatKindOfClass) return Acad::eNotAnEntity;
    if (es == Acad::eOk) ent = static_cast<AcDbEntity*>(obj);
    return es;
}

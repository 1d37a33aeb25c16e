// Block references and their attributes.
#include "arx/entities/block_reference.h"

#include "arx/db/database.h"
#include "arx/db/object_record.h"
#include "arx/db/object_store.h"
#include "arx/entities/polylines_internal.h"
#include "arx/entities/text.h"
#include "arx/objects/class_factory.h"
#include "arx/objects/db_object_internal.h"
#include "arx/objects/open_object.h"
#include "arx/objects/open_object_internal.h"
#include "arx/objects/store_index.h"
#include "core/fault.h"

// Implements block references over their group list: the block is held by name in group 2 and the
// insertion point in group 10, both in the AcDbBlockReference section. Looking up the block goes
// through the store index of the reference's own record, so it works only once the reference is
// stored. Appending an attribute encodes its groups into a new record that has a fresh handle and
// the reference as owner. The record is placed after the last attribute, with a SEQEND and group
// 66 added when none exists. The attribute is then reloaded from the stored groups and adopted as
// the open object.
MDLX_RX_DEFINE_MEMBERS(AcDbBlockReference, AcDbEntity)
MDLX_RX_DEFINE_MEMBERS(AcDbMInsertBlock, AcDbBlockReference)
MDLX_RX_DEFINE_MEMBERS(AcDbTable, AcDbBlockReference)
MDLX_DB_REGISTER(AcDbBlockReference);
MDLX_DB_REGISTER(AcDbMInsertBlock);
MDLX_DB_REGISTER(AcDbTable);

namespace {
constexpr const char* kRef = "AcDbBlockReference";
}

AcDbBlockReference::AcDbBlockReference() {
    // Groups 2 and 10 are created empty and at the origin, so every later setter finds them.
    initEntity("INSERT", {kRef});
    groups().set(2, "", kRef);
    groups().setPoint(10, AcGePoint3d(), kRef);
}

AcDbBlockReference::AcDbBlockReference(const AcGePoint3d& position, AcDbObjectId blockTableRecord)
    : AcDbBlockReference() {
    groups().setPoint(10, position, kRef);
    // A null id leaves the name empty; otherwise the record's trimmed group 2 becomes the name,
    // and unlike setBlockTableRecord the record's type is not checked.
    if (!blockTableRecord.isNull())
        groups().set(
            2,
            std::string(mdlx::arx::trimmed(mdlx::arx::recordValue(*blockTableRecord.record(), 2))),
            kRef);
}

AcDbObjectId AcDbBlockReference::blockTableRecord() const {
    if (record() == nullptr) {
        // Not in a database yet: nothing to look the name up in.
        return AcDbObjectId();
    }
    // The lookup uses the name as stored in group 2.
    return AcDbObjectId(mdlx::arx::StoreIndex::of(*record()).blockRecord(groups().text(2, kRef)));
}

Acad::ErrorStatus AcDbBlockReference::setBlockTableRecord(AcDbObjectId id) {
    if (mdlx::fault::shouldFail("AcDbBlockReference::setBlockTableRecord"))
        return Acad::eInvalidInput;
    if (Acad::ErrorStatus es = assertWriteEnabled(); es != Acad::eOk) return es;
    // Checks run in the order fault, write access, null id, type, database; a reference that is
    // not yet stored accepts a block from any database.
    if (id.isNull()) return Acad::eNullObjectId;
    if (id.record()->type() != "BLOCK_RECORD") return Acad::eWrongObjectType;
    if (record() != nullptr && id.database() != database()) return Acad::eWrongDatabase;
    groups().set(2, std::string(mdlx::arx::trimmed(mdlx::arx::recordValue(*id.record(), 2))), kRef);
    return changed();
}

AcGePoint3d AcDbBlockReference::position() const {
    return groups().point(10, kRef);
}

Acad::ErrorStatus AcDbBlockReference::setPosition(const AcGePoint3d& p) {
    if (Acad::ErrorStatus es = assertWriteEnabled(); es != Acad::eOk) return es;
    groups().setPoint(10, p, kRef);
    return changed();
}

AcDbObjectIterator* AcDbBlockReference::attributeIterator() const {
    if (mdlx::fault::shouldFail("AcDbBlockReference::attributeIterator")) return nullptr;
    AcDbObjectIterator* it = mdlx::arx::subentityIterator(*this);
    // When there is no subentity iterator an empty one is returned, so a null result comes only
    // from the fault.
    return it != nullptr ? it : new AcDbObjectIterator({});
}

Acad::ErrorStatus AcDbBlockReference::appendAttribute(AcDbObjectId& attrId, AcDbAttribute* attr) {
    // attrId is nulled before any check, so every failure leaves it null.
    attrId.setNull();
    if (attr == nullptr) return Acad::eNullObjectPointer;
    if (record() == nullptr) return Acad::eNotInDatabase;
    if (Acad::ErrorStatus es = assertWriteEnabled(); es != Acad::eOk) return es;
    if (attr->record() != nullptr) return Acad::eAlreadyInDb;
    mdlx::db::ObjectStore& store = database()->store();
    mdlx::arx::StoreIndex& index = mdlx::arx::StoreIndex::of(store);
    auto make = [&](mdlx::arx::GroupList& g) {
        // Each new record takes a fresh handle; groups 5 (its own handle) and 330 (the reference's
        // handle as owner) go in at index 1, right after the group 0 that must come first.
        std::uint64_t h = store.takeHandle();
        auto& items = g.items();
        items.insert(items.begin() + 1,
                     {{5, AcDbHandle(h).hex()}, {330, AcDbHandle(record()->handle).hex()}});
        mdlx::db::ObjectRecord* r = store.add(mdlx::dxf::encodeGroups(items), h, 0);
        store.bindHandle(r);
        return r;
    };
    const auto& kids = index.childrenOf(*record());
    mdlx::db::ObjectRecord* after = record();
    mdlx::db::ObjectRecord* seqend = nullptr;
    // `after` ends on the last child that is not a SEQEND, or on the reference itself when it has
    // none: for children ATTRIB a, ATTRIB b, SEQEND it is b.
    for (mdlx::db::ObjectRecord* k : kids) {
        if (k->type() == "SEQEND") {
            seqend = k;
        } else {
            after = k;
        }
    }
    // A copy is encoded, so `attr` keeps its own groups until the stored ones are read back.
    mdlx::arx::GroupList g = attr->groups();
    // The attribute's own layer follows the reference unless it was given one.
    mdlx::db::ObjectRecord* r = make(g);
    index.placeAfter(r, after, record());
    // For the first attribute a SEQEND on the reference's layer (default "0") goes after it, and
    // group 66 set to 1 marks that attributes follow.
    if (seqend == nullptr) {
        mdlx::arx::GroupList end;
        end.items() = {
            {0, "SEQEND"}, {100, "AcDbEntity"}, {8, groups().text(8, "AcDbEntity", "0")}};
        mdlx::db::ObjectRecord* e = make(end);
        index.placeAfter(e, r, record());
        groups().set(66, "1", kRef);
        changed();
    }
    // Read back from the store, the attribute's groups now carry its handle and owner.
    attr->groups() = mdlx::arx::GroupList(store.groups(*r));
    mdlx::arx::adoptNewObject(attr, r);
    attrId = AcDbObjectId(r);
    return Acad::eOk;
}

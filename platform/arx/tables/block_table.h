// The block table and its records: model space, paper spaces, block definitions and the
// definitions of external drawings.
//
// A record's entities are those of its definition (BLOCK .. ENDBLK in the drawing, or the
// ENTITIES section for model space and the active paper space), in drawing order.
// Appending an entity gives it a handle, makes this record its owner and leaves it open
// for write. A definition is an external reference when its BLOCK flags say so (4 attached,
// 8 overlaid).
#pragma once

#include "arx/runtime/ac_array.h"
#include "arx/tables/symbol_table.h"

class AcDbEntity;

class AcDbBlockTableRecordIterator {
public:
    void start(bool atBeginning = true, bool skipDeleted = true);
    bool done() const;
    void step(bool forward = true, bool skipDeleted = true);
    // eInvalidInput when done. Fault "AcDbBlockTableRecordIterator::getEntityId".
    Acad::ErrorStatus getEntityId(AcDbObjectId& entityId) const;
    Acad::ErrorStatus getEntity(AcDbEntity*& entity, AcDb::OpenMode mode = AcDb::kForRead,
                                bool openErasedEntity = false) const;

    // Ours.
    AcDbBlockTableRecordIterator(std::vector<mdlx::db::ObjectRecord*> items, bool atBeginning,
                                 bool skipDeleted);

private:
    void skip(bool forward);
    std::vector<mdlx::db::ObjectRecord*> items_;
    long pos_ = 0;
    bool skipDeleted_ = true;
};

class AcDbDatabase;

class AcDbBlockTableRecord : public AcDbSymbolTableRecord {
    MDLX_RX_DECLARE_MEMBERS(AcDbBlockTableRecord)
public:
    AcDbBlockTableRecord();

    // A new iterator over the entities (delete it when done). Fault
    // "AcDbBlockTableRecord::newIterator".
    Acad::ErrorStatus newIterator(AcDbBlockTableRecordIterator*& iterator, bool atBeginning = true,
                                  bool skipDeleted = true) const;
    // Appends a new entity (made with `new`); this record must be in a database and open
    // for write. The entity is then in the database, open for write, and the caller closes
    // it. eAlreadyInDb for an entity that is in a database already. Fault
    // "AcDbBlockTableRecord::appendAcDbEntity".
    Acad::ErrorStatus appendAcDbEntity(AcDbObjectId& id, AcDbEntity* entity);
    Acad::ErrorStatus appendAcDbEntity(AcDbEntity* entity);

    AcDb::XrefStatus xrefStatus() const;
    bool isFromExternalReference() const;
    bool isFromOverlayReference() const;
    // The database of an external drawing that the host has loaded for this definition, or
    // null (also for an unresolved one unless `includeUnresolved`).
    AcDbDatabase* xrefDatabase(bool includeUnresolved = false) const;
    // The ids of the block references to this block. With `directOnly` false also the
    // references nested in other blocks that are referenced in turn. Fault
    // "AcDbBlockTableRecord::getBlockReferenceIds".
    Acad::ErrorStatus getBlockReferenceIds(AcDbObjectIdArray& ids, bool directOnly = true,
                                           bool forceValidity = false) const;

protected:
    const char* recordMarker() const override { return "AcDbBlockTableRecord"; }

private:
    long long blockFlags() const;
};

MDLX_DB_TABLE(AcDbBlockTable, AcDbBlockTableIterator, AcDbBlockTableRecord);

// Ours: the model space block table record name the host uses.
#define ACDB_MODEL_SPACE L"*Model_Space"
#define ACDB_PAPER_SPACE L"*Paper_Space"

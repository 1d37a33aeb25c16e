// Symbol tables, their records and iterators: the common part.
//
// A table (TABLE object) holds its records in file order; a record's name is its 2 group.
// Names are found without regard to the case of ASCII letters, as the host finds them.
// Iterators take the records when made and check at each position whether the record there
// is erased, so erasing while walking is safe.
#pragma once

#include <vector>

#include "arx/objects/db_object.h"
#include "arx/objects/open_object.h"

class AcDbSymbolTableRecord;

class AcDbSymbolTableIterator {
public:
    virtual ~AcDbSymbolTableIterator() = default;
    void start(bool atBeginning = true, bool skipDeleted = true);
    bool done() const;
    void step(bool forward = true, bool skipDeleted = true);
    // eInvalidInput when done.
    Acad::ErrorStatus getRecordId(AcDbObjectId& id) const;

    // Ours: over `records` of a table.
    explicit AcDbSymbolTableIterator(std::vector<mdlx::db::ObjectRecord*> records = {},
                                     bool atBeginning = true, bool skipDeleted = true);

private:
    void skip(bool forward);
    std::vector<mdlx::db::ObjectRecord*> records_;
    long pos_ = 0;
    bool skipDeleted_ = true;
};

class AcDbSymbolTable : public AcDbObject {
    MDLX_RX_DECLARE_MEMBERS(AcDbSymbolTable)
public:
    // The id of the record named `name`; eKeyNotFound when there is none (erased records
    // count only with `getErasedRecord`). Fault "AcDbSymbolTable::getAt".
    Acad::ErrorStatus getAt(const wchar_t* name, AcDbObjectId& id,
                            bool getErasedRecord = false) const;
    Acad::ErrorStatus getIdAt(const wchar_t* name, AcDbObjectId& id,
                              bool getErasedRecord = false) const;
    bool has(const wchar_t* name) const;
    bool has(AcDbObjectId id) const;
    // A new iterator (delete it when done). Fault "AcDbSymbolTable::newIterator".
    Acad::ErrorStatus newIterator(AcDbSymbolTableIterator*& iterator, bool atBeginning = true,
                                  bool skipDeleted = true) const;
    // Adds a new record (made with `new`) to this table, open for write; the table must be
    // open for write. eDuplicateRecordName when the name is taken.
    Acad::ErrorStatus add(AcDbObjectId& id, AcDbSymbolTableRecord* record);
    Acad::ErrorStatus add(AcDbSymbolTableRecord* record);

    // Ours: the table's records in order.
    std::vector<mdlx::db::ObjectRecord*> records() const;

protected:
    template <class It>
    Acad::ErrorStatus typedIterator(It*& iterator, bool atBeginning, bool skipDeleted) const {
        iterator = nullptr;
        AcDbSymbolTableIterator* it = nullptr;
        Acad::ErrorStatus es = newIterator(it, atBeginning, skipDeleted);
        if (es != Acad::eOk) return es;
        iterator = new It(records(), atBeginning, skipDeleted);
        delete it;
        return Acad::eOk;
    }
};

class AcDbSymbolTableRecord : public AcDbObject {
    MDLX_RX_DECLARE_MEMBERS(AcDbSymbolTableRecord)
public:
    // The name, valid while the record stays open. Fault "AcDbSymbolTableRecord::getName".
    Acad::ErrorStatus getName(const wchar_t*& name) const;
    Acad::ErrorStatus setName(const wchar_t* name);
    // Whether the record comes from an external drawing (flag 16) and is resolved (32).

protected:
    // The subclass section of this record kind's own groups.
    virtual const char* recordMarker() const { return ""; }
    // The common flags (70 of the record's own section).
    long long flags() const;
    Acad::ErrorStatus setFlag(long long bit, bool on);
    friend class AcDbSymbolTable;

private:
    mutable std::wstring name_;
};

// Declares a table and its iterator class.
#define MDLX_DB_TABLE(TABLE, ITERATOR, RECORD)                                                \
    class RECORD;                                                                             \
    class ITERATOR : public AcDbSymbolTableIterator {                                         \
    public:                                                                                   \
        using AcDbSymbolTableIterator::AcDbSymbolTableIterator;                               \
        Acad::ErrorStatus getRecord(RECORD*& record, AcDb::OpenMode mode,                     \
                                    bool openErasedRec = false) const {                       \
            AcDbObjectId id;                                                                  \
            record = nullptr;                                                                 \
            Acad::ErrorStatus es = getRecordId(id);                                           \
            return es != Acad::eOk ? es : acdbOpenObject(record, id, mode, openErasedRec);    \
        }                                                                                     \
    };                                                                                        \
    class TABLE : public AcDbSymbolTable {                                                    \
        MDLX_RX_DECLARE_MEMBERS(TABLE)                                                        \
    public:                                                                                   \
        using AcDbSymbolTable::getAt;                                                         \
        using AcDbSymbolTable::newIterator;                                                   \
        Acad::ErrorStatus getAt(const wchar_t* name, RECORD*& record, AcDb::OpenMode mode,    \
                                bool openErasedRecord = false) const {                        \
            AcDbObjectId id;                                                                  \
            record = nullptr;                                                                 \
            Acad::ErrorStatus es = getAt(name, id, openErasedRecord);                         \
            return es != Acad::eOk ? es : acdbOpenObject(record, id, mode, openErasedRecord); \
        }                                                                                     \
        Acad::ErrorStatus newIterator(ITERATOR*& iterator, bool atBeginning = true,           \
                                      bool skipDeleted = true) const {                        \
            return typedIterator(iterator, atBeginning, skipDeleted);                         \
        }                                                                                     \
    }

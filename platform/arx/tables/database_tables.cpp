// AcDbDatabase's symbol table and dictionary accessors.
#include "arx/db/database.h"
#include "arx/db/object_record.h"
#include "arx/objects/store_index.h"
#include "arx/tables/block_table.h"
#include "arx/tables/dictionary_internal.h"
#include "arx/tables/dim_style.h"
#include "arx/tables/records.h"
#include "core/fault.h"

namespace {

// Opens the table that the store index lists under `name`. It clears `table` first. The fault
// "AcDbDatabase::getSymbolTable" fails it with eOutOfMemory before any lookup, and a database with
// no such table gives eMissingSymbolTable. Otherwise the result is the status of acdbOpenObject.
template <class T>
Acad::ErrorStatus openTable(AcDbDatabase& db, const char* name, T*& table, AcDb::OpenMode mode) {
    table = nullptr;
    if (mdlx::fault::shouldFail("AcDbDatabase::getSymbolTable")) return Acad::eOutOfMemory;
    mdlx::db::ObjectRecord* r = mdlx::arx::StoreIndex::of(db.store()).table(name);
    if (r == nullptr) return Acad::eMissingSymbolTable;
    return acdbOpenObject(table, AcDbObjectId(r), mode);
}

}  // namespace

Acad::ErrorStatus AcDbDatabase::getSymbolTable(AcDbBlockTable*& t, AcDb::OpenMode m) {
    // Each overload chooses its table by the type of the pointer. The block table's entry is
    // BLOCK_RECORD, and each of the others is filed under its own DXF table name.
    return openTable(*this, "BLOCK_RECORD", t, m);
}
Acad::ErrorStatus AcDbDatabase::getSymbolTable(AcDbLayerTable*& t, AcDb::OpenMode m) {
    return openTable(*this, "LAYER", t, m);
}
Acad::ErrorStatus AcDbDatabase::getSymbolTable(AcDbTextStyleTable*& t, AcDb::OpenMode m) {
    return openTable(*this, "STYLE", t, m);
}
Acad::ErrorStatus AcDbDatabase::getSymbolTable(AcDbLinetypeTable*& t, AcDb::OpenMode m) {
    return openTable(*this, "LTYPE", t, m);
}
Acad::ErrorStatus AcDbDatabase::getSymbolTable(AcDbDimStyleTable*& t, AcDb::OpenMode m) {
    return openTable(*this, "DIMSTYLE", t, m);
}
Acad::ErrorStatus AcDbDatabase::getSymbolTable(AcDbViewTable*& t, AcDb::OpenMode m) {
    return openTable(*this, "VIEW", t, m);
}
Acad::ErrorStatus AcDbDatabase::getSymbolTable(AcDbRegAppTable*& t, AcDb::OpenMode m) {
    return openTable(*this, "APPID", t, m);
}
// These are alternate names that resolve to the matching getSymbolTable overload, so both
// spellings share its faults and statuses.
Acad::ErrorStatus AcDbDatabase::getBlockTable(AcDbBlockTable*& t, AcDb::OpenMode m) {
    return getSymbolTable(t, m);
}
Acad::ErrorStatus AcDbDatabase::getLayerTable(AcDbLayerTable*& t, AcDb::OpenMode m) {
    return getSymbolTable(t, m);
}


AcDbObjectId AcDbDatabase::namedObjectsDictionaryId() const {
    // store() is not const, so this const accessor reaches it through a const_cast.
    auto& store = const_cast<AcDbDatabase*>(this)->store();
    return AcDbObjectId(mdlx::arx::StoreIndex::of(store).namedObjects());
}

AcDbObjectId AcDbDatabase::mLStyleDictionaryId() const {
    // An empty key makes namedObjectEntry return the ACAD_MLINESTYLE dictionary itself rather than
    // one of its entries. The id is null when the root dictionary has no such entry.
    return mdlx::arx::namedObjectEntry(const_cast<AcDbDatabase*>(this), "ACAD_MLINESTYLE", "");
}

Acad::ErrorStatus AcDbDatabase::getMLStyleDictionary(AcDbDictionary*& dict, AcDb::OpenMode mode) {
    dict = nullptr;
    if (mdlx::fault::shouldFail("AcDbDatabase::getMLStyleDictionary")) return Acad::eOutOfMemory;
    AcDbObjectId id = mLStyleDictionaryId();
    // A drawing without the multiline style dictionary reports eKeyNotFound before any open is
    // attempted.
    if (id.isNull()) return Acad::eKeyNotFound;
    return acdbOpenObject(dict, id, mode);
}

// Building and revising fixture drawings through the database API; every failing call
// fails the test that made it.
#include "support/drawing_builder.h"

#include <gtest/gtest.h>

#include "arx/entities/block_reference.h"
#include "arx/entities/entity_kinds.h"
#include "arx/entities/text.h"
#include "arx/tables/block_table.h"
#include "arx/tables/records.h"
#include "arx/tables/symbol_table.h"
#include "core/text.h"

namespace mdlx::test {

// The first true builds the default drawing contents (symbol tables, model and paper space); the
// second keeps the database detached from any document.
Drawing::Drawing() : db_(std::make_unique<AcDbDatabase>(true, true)) {}

// Passing false leaves the database empty so that readDwgFile fills it; a failed read is only
// recorded, and the test goes on with whatever the database then holds.
Drawing::Drawing(const std::wstring& windowsPath)
    : db_(std::make_unique<AcDbDatabase>(false, true)) {
    EXPECT_EQ(db_->readDwgFile(windowsPath.c_str()), Acad::eOk) << utf8(windowsPath);
}

// EXPECT rather than ASSERT throughout, because gtest's ASSERT macros can only return from void
// functions. The block table is closed as soon as the record is open for write, and the entity is
// closed after appending, so the caller's pointer must not be used afterwards.
std::uint64_t Drawing::add(AcDbEntity* entity, const wchar_t* block) {
    AcDbBlockTable* table = nullptr;
    EXPECT_EQ(db_->getSymbolTable(table, AcDb::kForRead), Acad::eOk);
    AcDbBlockTableRecord* record = nullptr;
    EXPECT_EQ(table->getAt(block, record, AcDb::kForWrite), Acad::eOk) << utf8(block);
    table->close();
    AcDbObjectId id;
    EXPECT_EQ(record->appendAcDbEntity(id, entity), Acad::eOk);
    std::uint64_t handle = id.handle().value();
    entity->close();
    record->close();
    return handle;
}

// Unlike Drawing::add, the block table stays open for read until the end, and every close is
// checked: the entity first, then model space, then the table.
AcDbObjectId appendToModelSpace(AcDbDatabase& db, AcDbEntity* ent) {
    AcDbBlockTable* bt = nullptr;
    EXPECT_EQ(db.getSymbolTable(bt, AcDb::kForRead), Acad::eOk);
    AcDbBlockTableRecord* ms = nullptr;
    EXPECT_EQ(bt->getAt(ACDB_MODEL_SPACE, ms, AcDb::kForWrite), Acad::eOk);
    AcDbObjectId id;
    EXPECT_EQ(ms->appendAcDbEntity(id, ent), Acad::eOk);
    EXPECT_EQ(ent->close(), Acad::eOk);
    EXPECT_EQ(ms->close(), Acad::eOk);
    EXPECT_EQ(bt->close(), Acad::eOk);
    return id;
}

// The line lies in the z = 0 plane, and its layer is set by name before it is appended.
std::uint64_t Drawing::addLine(double x1, double y1, double x2, double y2, const wchar_t* layer) {
    auto* line = new AcDbLine(AcGePoint3d(x1, y1, 0), AcGePoint3d(x2, y2, 0));
    line->setLayer(layer);
    return add(line);
}

// ASSERT returns from this void function at once when the layer table cannot be opened, since
// every later step would use that table.
void Drawing::addLayer(const wchar_t* name, bool locked) {
    AcDbLayerTable* table = nullptr;
    ASSERT_EQ(db_->getSymbolTable(table, AcDb::kForWrite), Acad::eOk);
    auto* layer = new AcDbLayerTableRecord;
    layer->setName(name);
    layer->setIsLocked(locked);
    EXPECT_EQ(table->add(layer), Acad::eOk);
    layer->close();
    table->close();
}

void Drawing::addRegApp(const wchar_t* name) {
    AcDbRegAppTable* table = nullptr;
    ASSERT_EQ(db_->getSymbolTable(table, AcDb::kForWrite), Acad::eOk);
    auto* app = new AcDbRegAppTableRecord;
    app->setName(name);
    EXPECT_EQ(table->add(app), Acad::eOk);
    app->close();
    table->close();
}

// The record is added to the block table before the circle is appended, so the block is already in
// the database when it gets its entity; the definition holds one circle of radius 1 at the origin,
// normal along z.
void Drawing::addBlock(const wchar_t* name) {
    AcDbBlockTable* table = nullptr;
    ASSERT_EQ(db_->getSymbolTable(table, AcDb::kForWrite), Acad::eOk);
    auto* record = new AcDbBlockTableRecord;
    record->setName(name);
    AcDbObjectId id;
    EXPECT_EQ(table->add(id, record), Acad::eOk);
    table->close();
    auto* circle = new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), 1.0);
    EXPECT_EQ(record->appendAcDbEntity(circle), Acad::eOk);
    circle->close();
    record->close();
}

// The block is looked up by name only for its id, while model space is opened for write. The
// reference is appended to model space first and then given one attribute tagged TAG, one unit
// above the insertion point; the handle answered is the reference's, not the attribute's.
std::uint64_t Drawing::addReference(const wchar_t* block, double x, double y,
                                    const wchar_t* value) {
    AcDbBlockTable* table = nullptr;
    EXPECT_EQ(db_->getSymbolTable(table, AcDb::kForRead), Acad::eOk);
    AcDbObjectId blockId;
    EXPECT_EQ(table->getAt(block, blockId), Acad::eOk);
    AcDbBlockTableRecord* space = nullptr;
    EXPECT_EQ(table->getAt(L"*Model_Space", space, AcDb::kForWrite), Acad::eOk);
    table->close();
    auto* ref = new AcDbBlockReference(AcGePoint3d(x, y, 0), blockId);
    AcDbObjectId refId;
    EXPECT_EQ(space->appendAcDbEntity(refId, ref), Acad::eOk);
    auto* attr = new AcDbAttribute(AcGePoint3d(x, y + 1, 0), value, L"TAG");
    AcDbObjectId attrId;
    EXPECT_EQ(ref->appendAttribute(attrId, attr), Acad::eOk);
    attr->close();
    ref->close();
    space->close();
    return refId.handle().value();
}

// The false argument asks only for an existing id, without creating one for an unknown handle;
// callers check the object for null before using it.
AcDbObject* Drawing::openForWrite(std::uint64_t handle) {
    AcDbObjectId id;
    EXPECT_EQ(db_->getAcDbObjectId(id, false, AcDbHandle(handle)), Acad::eOk);
    AcDbObject* obj = nullptr;
    EXPECT_EQ(acdbOpenObject(obj, id, AcDb::kForWrite), Acad::eOk);
    return obj;
}

// A failed cast still closes the object, so an edit on an object of another class does not leave
// it open for write; ok false only records the failure.
void Drawing::closeObject(AcDbObject* obj, bool ok) {
    EXPECT_TRUE(ok) << "object of another class";
    if (obj) {
        EXPECT_EQ(obj->close(), Acad::eOk);
    }
}

// A handle that cannot be opened has its failure recorded in openForWrite and returns here without
// erasing.
void Drawing::erase(std::uint64_t handle) {
    AcDbObject* obj = openForWrite(handle);
    if (!obj) return;
    EXPECT_EQ(obj->erase(), Acad::eOk);
    obj->close();
}

// The path is in Windows form on the test's drives; a failed save is recorded together with that
// path.
void Drawing::save(const std::wstring& windowsPath) {
    EXPECT_EQ(db_->saveAs(windowsPath.c_str()), Acad::eOk) << utf8(windowsPath);
}

}  // namespace mdlx::test

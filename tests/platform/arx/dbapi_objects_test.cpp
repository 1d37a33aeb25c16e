// Opening and closing objects, erasing, the read/write protocol and its failures, on a
// drawing built through the API and saved.
#include <gtest/gtest.h>

#include "arx/entities/block_reference.h"
#include "arx/entities/entity_kinds.h"
#include "arx/entities/polylines.h"
#include "arx/entities/text.h"
#include "arx/objects/entget.h"
#include "arx/objects/open_object_internal.h"
#include "arx/tables/block_table.h"
#include "arx/tables/records.h"
#include "core/fault.h"
#include "dbapi_support.h"
#include "support/temp_dir.h"
#include "win/paths.h"
#include "support/drawing_builder.h"

namespace mdlx::test {
namespace {

// Each test in this fixture starts on a fresh host through DbApiTest::SetUp, and every fault point
// armed in a test is disarmed again by DbApiTest::TearDown.
class DbObjects : public DbApiTest {
protected:
    // Appends `ent` to model space of `db` and closes it; answers its id.
    AcDbObjectId append(AcDbDatabase& db, AcDbEntity* ent) {
        return mdlx::test::appendToModelSpace(db, ent);
    }
};

// Read opens of one id share a single in-memory object. A write open, or an upgrade, is refused
// while any other reader holds the object. Once it is open for write, every further open fails.
TEST_F(DbObjects, ReadersShareAnObjectAndAWriterIsAlone) {
    AcDbDatabase db;
    AcDbObjectId id = append(db, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)));
    // append has already closed the new line, so the count starts at zero.
    EXPECT_EQ(arx::openObjectCount(), 0u);
    AcDbObject* a = nullptr;
    AcDbObject* b = nullptr;
    ASSERT_EQ(acdbOpenObject(a, id, AcDb::kForRead), Acad::eOk);
    ASSERT_EQ(acdbOpenObject(b, id, AcDb::kForRead), Acad::eOk);
    // The second read open returns the same pointer, not a second copy of the line.
    EXPECT_EQ(a, b);
    EXPECT_EQ(arx::openObjectCount(), 1u);  // two readers, one open object
    AcDbObject* w = nullptr;
    // A write open does not wait for the readers to close. It fails at once with the reader
    // status.
    EXPECT_EQ(acdbOpenObject(w, id, AcDb::kForWrite), Acad::eWasOpenForRead);
    // The upgrade needs `a` to be the only reader, and `b` still holds the object.
    EXPECT_EQ(a->upgradeOpen(), Acad::eHadMultipleReaders);
    ASSERT_EQ(b->close(), Acad::eOk);
    // Once `b` has closed, `a` is the sole reader and becomes the writer. The object is then held
    // by one open, so `a` is closed exactly once later.
    ASSERT_EQ(a->upgradeOpen(), Acad::eOk);
    EXPECT_EQ(acdbOpenObject(b, id, AcDb::kForRead), Acad::eWasOpenForWrite);
    EXPECT_EQ(acdbOpenObject(b, id, AcDb::kForWrite), Acad::eWasOpenForWrite);
    // Even the writer itself cannot upgrade a second time.
    EXPECT_EQ(a->upgradeOpen(), Acad::eWasOpenForWrite);
    EXPECT_EQ(arx::openObjectCount(), 1u);  // refused opens leave nothing open
    // This single close ends both the read open and its upgrade, which drops the count from 1 to
    // 0.
    ASSERT_EQ(a->close(), Acad::eOk);
    EXPECT_EQ(arx::openObjectCount(), 0u);
}

// Every mutator called on a read-only open is refused with eNotOpenForWrite, and the getters
// afterwards show that nothing changed.
TEST_F(DbObjects, WritingThroughAReadOnlyOpenFails) {
    AcDbDatabase db;
    AcDbObjectId id = append(db, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)));
    AcDbEntity* ent = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(ent, id, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(ent->setColorIndex(1), Acad::eNotOpenForWrite);
    EXPECT_EQ(ent->erase(), Acad::eNotOpenForWrite);
    // The cast cannot give null here, because the id was appended as an AcDbLine.
    EXPECT_EQ(AcDbLine::cast(ent)->setStartPoint(AcGePoint3d(1, 1, 0)), Acad::eNotOpenForWrite);
    // The colour is still the value the line had before the refused setColorIndex(1): 256, not 1.
    EXPECT_EQ(ent->colorIndex(), 256);
    EXPECT_FALSE(ent->isErased());
    ASSERT_EQ(ent->close(), Acad::eOk);
}

// erase(true) and erase(false) each report a repeat instead of silently accepting it. A plain open
// skips an erased object. Only the extra open-erased argument reaches it, so that it can be
// unerased.
TEST_F(DbObjects, ErasedObjectsOpenOnlyOnRequest) {
    AcDbDatabase db;
    AcDbObjectId id = append(db, new AcDbCircle(AcGePoint3d(1, 2, 0), AcGeVector3d::kZAxis, 3));
    AcDbEntity* ent = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(ent, id, AcDb::kForWrite), Acad::eOk);
    ASSERT_EQ(ent->erase(true), Acad::eOk);
    EXPECT_EQ(ent->erase(true), Acad::eWasErased);
    ASSERT_EQ(ent->close(), Acad::eOk);

    // The circle was closed while erased, so a plain read open refuses it.
    EXPECT_EQ(acdbOpenAcDbEntity(ent, id, AcDb::kForRead), Acad::eWasErased);
    // A refused open overwrites the out pointer with null, so a stale pointer from the earlier
    // open cannot be used by mistake.
    EXPECT_EQ(ent, nullptr);
    // The fourth argument asks for erased objects too. Without it the circle could not be reopened
    // to undo the erase.
    ASSERT_EQ(acdbOpenAcDbEntity(ent, id, AcDb::kForWrite, true), Acad::eOk);
    EXPECT_TRUE(ent->isErased());
    ASSERT_EQ(ent->erase(false), Acad::eOk);
    EXPECT_EQ(ent->erase(false), Acad::eWasNotErased);
    ASSERT_EQ(ent->close(), Acad::eOk);
    // After the unerase, a plain open works again, and the geometry is intact through the erase
    // and unerase: the radius is still 3.
    ASSERT_EQ(acdbOpenAcDbEntity(ent, id, AcDb::kForRead), Acad::eOk);
    EXPECT_DOUBLE_EQ(AcDbCircle::cast(ent)->radius(), 3.0);
    ASSERT_EQ(ent->close(), Acad::eOk);
}

// Each kind of bad open has its own status: a null id, a handle not in the drawing, a typed open
// of the wrong class, a missing table key, and a non-entity opened as an entity.
TEST_F(DbObjects, OpenStatusesForBadIdsAndWrongClasses) {
    AcDbDatabase db;
    AcDbObjectId lineId = append(db, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)));
    AcDbObject* obj = nullptr;
    // A default-constructed AcDbObjectId is the null id.
    EXPECT_EQ(acdbOpenObject(obj, AcDbObjectId(), AcDb::kForRead), Acad::eNullObjectId);
    AcDbObjectId none;
    // No object of this one-line drawing has this handle, so the lookup fails instead of giving an
    // id.
    EXPECT_EQ(db.getAcDbObjectId(none, false, AcDbHandle(0xFFFFFF)), Acad::eUnknownHandle);
    AcDbLayerTableRecord* layer = nullptr;
    // The typed open checks the stored object's class: a line is not a layer table record.
    EXPECT_EQ(acdbOpenObject(layer, lineId, AcDb::kForRead), Acad::eNotThatKindOfClass);
    AcDbLayerTable* lt = nullptr;
    ASSERT_EQ(db.getSymbolTable(lt, AcDb::kForRead), Acad::eOk);
    AcDbObjectId zero;
    // A fresh database already holds layer "0". Its id names a table record, which is used below
    // as a real object that is not an entity.
    ASSERT_EQ(lt->getAt(L"0", zero), Acad::eOk);
    EXPECT_EQ(lt->getAt(L"NoSuchLayer", none), Acad::eKeyNotFound);
    ASSERT_EQ(lt->close(), Acad::eOk);
    AcDbEntity* ent = nullptr;
    // The object exists but is not an entity, so the entity open answers eNotAnEntity rather than
    // eNotThatKindOfClass.
    EXPECT_EQ(acdbOpenAcDbEntity(ent, zero, AcDb::kForRead), Acad::eNotAnEntity);
}

// arm(name) makes a named call fail. arm(name, n) makes the n-th call after arming fail. The
// fixture disarms everything at the end.
TEST_F(DbObjects, InjectedFaultsFailTheCallsTheyName) {
    AcDbDatabase db;
    AcDbObjectId id = append(db, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)));
    AcDbObject* obj = nullptr;
    mdlx::fault::arm("acdbOpenObject");
    EXPECT_NE(acdbOpenObject(obj, id, AcDb::kForRead), Acad::eOk);
    // The fault fired once and is spent, so the same open now succeeds.
    ASSERT_EQ(acdbOpenObject(obj, id, AcDb::kForRead), Acad::eOk);
    // With a count of 2, the close of `again` is the first call and passes. The close of `obj` is
    // the second call, and it is the one that fails.
    mdlx::fault::arm("AcDbObject::close", 2);
    AcDbObject* again = nullptr;
    // `again` is a second reader of the object `obj` already holds.
    ASSERT_EQ(acdbOpenObject(again, id, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(again->close(), Acad::eOk);
    EXPECT_NE(obj->close(), Acad::eOk);  // the second close fails; the object stays open
    EXPECT_TRUE(obj->isReadEnabled());
    // A close retried after the injected failure succeeds.
    EXPECT_EQ(obj->close(), Acad::eOk);
    mdlx::fault::arm("acdbEntGet");
    ads_name name;
    // The ads_name is fetched first because only acdbEntGet is armed.
    ASSERT_EQ(acdbGetAdsName(name, id), Acad::eOk);
    // An armed acdbEntGet gives null instead of a result list.
    EXPECT_EQ(acdbEntGet(name), nullptr);
    mdlx::fault::arm("AcDbBlockTableRecord::appendAcDbEntity");
    AcDbBlockTable* bt = nullptr;
    ASSERT_EQ(db.getSymbolTable(bt, AcDb::kForRead), Acad::eOk);
    AcDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(bt->getAt(ACDB_MODEL_SPACE, ms, AcDb::kForWrite), Acad::eOk);
    auto* line = new AcDbLine();
    // The failed append leaves the entity outside the database. It is still a new object, so the
    // test itself must delete it.
    EXPECT_NE(ms->appendAcDbEntity(line), Acad::eOk);
    EXPECT_TRUE(line->isNewObject());
    delete line;
    ms->close();
    bt->close();
}

// Entities of several kinds, plus a block definition and a reference with an attribute, are
// written to DXF. Reading the file back must give exactly the same multiset of entity classes.
TEST_F(DbObjects, EntitiesBuiltThroughTheApiSurviveASave) {
    TempDir dir;
    std::string file = dir.file("built.dxf");
    AcDbObjectIdArray ids;
    ids.setGrowLength(1000);
    {
        // The database lives in an inner scope, so it is destroyed before the saved file is read
        // back.
        AcDbDatabase db;
        ids.append(append(db, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 5, 0))));
        auto* pl = new AcDbPolyline();
        pl->addVertexAt(0, AcGePoint2d(0, 0));
        // The bulge 0.5 on vertex 1 turns the segment from vertex 1 to vertex 2 into an arc.
        pl->addVertexAt(1, AcGePoint2d(4, 0), 0.5);
        pl->addVertexAt(2, AcGePoint2d(4, 3));
        ids.append(append(db, pl));
        AcGePoint3dArray pts;
        pts.append(AcGePoint3d(0, 0, 0));
        pts.append(AcGePoint3d(1, 2, 0));
        pts.append(AcGePoint3d(3, 1, 0));
        // After reading back, this polyline shows up as one AcDb2dPolyline and three AcDb2dVertex,
        // because forEachEntity also visits the vertices.
        ids.append(append(db, new AcDb2dPolyline(AcDb::k2dSimplePoly, pts)));
        // A block with a reference carrying an attribute.
        AcDbBlockTable* bt = nullptr;
        // The block table must be open for write so that a record can be added to it.
        ASSERT_EQ(db.getSymbolTable(bt, AcDb::kForWrite), Acad::eOk);
        auto* def = new AcDbBlockTableRecord();
        def->setName(L"DOOR");
        AcDbObjectId defId;
        // After add, `def` is still open and owned by the database, so it can take the circle and
        // must then be closed.
        ASSERT_EQ(bt->add(defId, def), Acad::eOk);
        ASSERT_EQ(def->appendAcDbEntity(new AcDbCircle(AcGePoint3d(), AcGeVector3d::kZAxis, 1)),
                  Acad::eOk);
        ASSERT_EQ(def->close(), Acad::eOk);
        ASSERT_EQ(bt->close(), Acad::eOk);
        // The reference is built with a null block id and pointed at DOOR afterwards with
        // setBlockTableRecord.
        auto* ref = new AcDbBlockReference(AcGePoint3d(20, 20, 0), AcDbObjectId());
        ASSERT_EQ(ref->setBlockTableRecord(defId), Acad::eOk);
        AcDbObjectId refId;
        {
            AcDbBlockTable* t = nullptr;
            ASSERT_EQ(db.getSymbolTable(t, AcDb::kForRead), Acad::eOk);
            AcDbBlockTableRecord* ms = nullptr;
            ASSERT_EQ(t->getAt(ACDB_MODEL_SPACE, ms, AcDb::kForWrite), Acad::eOk);
            // `ref` stays open after the append. It is used below to add the attribute and to
            // iterate, and it is closed separately.
            ASSERT_EQ(ms->appendAcDbEntity(refId, ref), Acad::eOk);
            auto* attr = new AcDbAttribute(AcGePoint3d(20, 21, 0), L"W-12", L"NUMBER");
            AcDbObjectId attId;
            ASSERT_EQ(ref->appendAttribute(attId, attr), Acad::eOk);
            AcDbObject* busy = nullptr;
            // appendAttribute leaves the attribute open for write, so even a read open of its id
            // is refused until `attr` is closed.
            EXPECT_EQ(acdbOpenObject(busy, attId, AcDb::kForRead), Acad::eWasOpenForWrite);
            ASSERT_EQ(attr->close(), Acad::eOk);
            ms->close();
            t->close();
        }
        // The non-empty iterator shows that the attribute reached the reference. Deleting the
        // iterator does not close `ref`.
        AcDbObjectIterator* it = ref->attributeIterator();
        ASSERT_FALSE(it->done());
        delete it;
        ASSERT_EQ(ref->close(), Acad::eOk);
        ids.append(refId);
        // saveAs takes a Windows-style path, so the native temporary path is converted first.
        ASSERT_EQ(db.saveAs(mdlx::win::toWindows(file).c_str()), Acad::eOk);
    }
    // readDrawing has already recorded a test failure when it returns null.
    auto db = readDrawing(file);
    ASSERT_NE(db, nullptr);
    std::vector<std::wstring> classes;
    // forEachEntity walks every block table record, so the circle inside DOOR is counted alongside
    // the model space entities, the vertices and the attribute.
    forEachEntity(*db, [&](AcDbEntity& e) { classes.push_back(e.isA()->name()); });
    std::vector<std::wstring> expected = {
        L"AcDbCircle",   L"AcDbLine",     L"AcDbPolyline",       L"AcDb2dPolyline", L"AcDb2dVertex",
        L"AcDb2dVertex", L"AcDb2dVertex", L"AcDbBlockReference", L"AcDbAttribute"};
    // Both lists are sorted, so only which classes appear and how often are compared, not the
    // order of the walk.
    std::sort(classes.begin(), classes.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(classes, expected);
}

}  // namespace
}  // namespace mdlx::test

// The object store: handles to objects, stable ids, owners, erased objects left out of the
// saved file with what they own, and changed values written in place.
#include "arx/db/object_store.h"

#include <gtest/gtest.h>

#include <set>

#include "arx/db/database.h"
#include "arx/db/drawing_writer.h"
#include "arx/entities/entity_kinds.h"
#include "arx/tables/block_table.h"
#include "core/host_state.h"
#include "drawing_objects.h"
#include "test_files.h"

namespace mdlx::test {
namespace {

// Before each test the host is reset and the 2018 sample is read into db_, so every test starts
// from the same freshly read drawing.
class ObjectStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        mdlx::hoststate::resetHost(mdlx::hoststate::Config());
        ASSERT_EQ(db_.readDwgFile(winPath(corpus("dxf/example_2018.dxf")).c_str()), Acad::eOk)
            << db_.lastFileError().reason;
    }
    static std::string corpus(const std::string& name) {
        return std::string(MDLX_SHARED_DIR) + "/corpus/" + name;
    }
    // Only looks up existing handles (no creation) and records a failure when the lookup is not
    // eOk.
    AcDbObjectId idOf(const char* hex) {
        AcDbObjectId id;
        EXPECT_EQ(db_.getAcDbObjectId(id, false, AcDbHandle(hex)), Acad::eOk) << hex;
        return id;
    }
    // Writes to the same scratch file each time and parses it back into groups per handle.
    DrawingObjects saveAndRead() {
        std::string out = dir_.file("out.dxf");
        EXPECT_EQ(db_.saveAs(winPath(out).c_str()), Acad::eOk) << db_.lastFileError().reason;
        return readObjects(out);
    }
    AcDbDatabase db_{false, true};
    ScratchDir dir_;
};

TEST_F(ObjectStoreTest, HandlesFindTheirObjectsAndIdsAreStable) {
    DrawingObjects file = readObjects(corpus("dxf/example_2018.dxf"));
    ASSERT_GT(file.byHandle.size(), 100u);
    // Every handle in the raw file must give an id whose handle, database and record type agree
    // with that object in the file.
    for (const auto& [hex, groups] : file.byHandle) {
        AcDbObjectId id = idOf(hex.c_str());
        ASSERT_FALSE(id.isNull());
        EXPECT_EQ(id.handle().hex(), hex);
        EXPECT_EQ(id.database(), &db_);
        EXPECT_EQ(std::string(id.record()->type()), groups.front().value);
        EXPECT_EQ(idOf(hex.c_str()), id);  // the same id every time
    }
    EXPECT_GE(db_.approxNumObjects(), static_cast<int>(file.byHandle.size()));
    EXPECT_GT(db_.handseed().value(), 0u);
}

TEST_F(ObjectStoreTest, UnknownHandles) {
    AcDbObjectId id;
    // Without creation an unknown handle fails and leaves the id null; a null handle gets an error
    // of its own.
    EXPECT_EQ(db_.getAcDbObjectId(id, false, AcDbHandle("FFFFFF")), Acad::eUnknownHandle);
    EXPECT_TRUE(id.isNull());
    EXPECT_EQ(db_.getAcDbObjectId(id, false, AcDbHandle()), Acad::eNullHandle);
    // With creation asked for, the unknown handle gets an id that is not null but not valid, as no
    // object stands behind it yet; a second plain lookup returns that same id, and the seed is
    // raised past 0xFFFFFF.
    EXPECT_EQ(db_.getAcDbObjectId(id, true, AcDbHandle("FFFFFF")), Acad::eOk);
    EXPECT_FALSE(id.isNull());
    EXPECT_FALSE(id.isValid());  // names nothing yet
    AcDbObjectId again;
    EXPECT_EQ(db_.getAcDbObjectId(again, false, AcDbHandle("FFFFFF")), Acad::eOk);
    EXPECT_EQ(again, id);
    EXPECT_GT(db_.handseed().value(), 0xFFFFFFu);

    // An object added later with that handle is what the id names.
    db::ObjectRecord* r =
        db_.store().add(dxf::encodeGroups({{0, "DICTIONARY"}, {5, "FFFFFF"}}), 0xFFFFFF, 0);
    // Binding the new record to its handle attaches it to the id already made, so that earlier id
    // now names the dictionary.
    EXPECT_TRUE(db_.store().bindHandle(r));
    EXPECT_EQ(AcDbObjectId(r), id);
    EXPECT_TRUE(id.isValid());
    EXPECT_EQ(id.record()->type(), "DICTIONARY");
}

TEST_F(ObjectStoreTest, OwnersComeFromTheGroups) {
    // Every entity of model space is owned by the *Model_Space block record.
    db::ObjectStore& store = db_.store();
    const db::Section* entities = store.section("ENTITIES");
    ASSERT_NE(entities, nullptr);
    ASSERT_FALSE(entities->objects.empty());
    // The first entity's owner is taken as model space's record.
    db::ObjectRecord* owner = entities->objects.front()->owner;
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(owner->type(), "BLOCK_RECORD");
    for (const db::ObjectRecord* r : entities->objects) {
        // Vertices, SEQEND and attributes belong to the entity they follow, not to a block record,
        // so they are skipped.
        if (r->type() == "VERTEX" || r->type() == "SEQEND" || r->type() == "ATTRIB") continue;
        // Other entities may sit in paper space, so any block record is accepted as owner.
        EXPECT_TRUE(r->owner == owner || r->owner->type() == "BLOCK_RECORD") << r->type();
    }
}

TEST_F(ObjectStoreTest, ErasedObjectsAreLeftOutWithWhatTheyOwn) {
    db::ObjectStore& store = db_.store();
    // Pick an old-style polyline (owns its vertices and SEQEND) and a block record (owns its
    // BLOCK, entities and ENDBLK).
    db::ObjectRecord* polyline = nullptr;
    for (db::ObjectRecord* r : store.section("ENTITIES")->objects)
        if (r->type() == "POLYLINE") polyline = r;
    ASSERT_NE(polyline, nullptr);
    db::ObjectRecord* blockRecord = nullptr;
    // The chosen record is the last one that is neither model nor paper space, judged by searching
    // its encoded groups for those names.
    for (db::ObjectRecord* r : store.section("TABLES")->objects)
        if (r->type() == "BLOCK_RECORD" && r->groups.find("*Paper_Space") == std::string::npos &&
            r->groups.find("*Model_Space") == std::string::npos)
            blockRecord = r;
    ASSERT_NE(blockRecord, nullptr);
    std::vector<std::string> owned;
    // Handles of everything the two objects own directly are gathered before erasing; the check
    // goes one level deep.
    for (std::size_t i = 0; i < store.size(); ++i) {
        const db::ObjectRecord& r = store.at(i);
        if (r.owner == polyline || r.owner == blockRecord)
            owned.push_back(AcDbHandle(r.handle).hex());
    }
    ASSERT_GT(owned.size(), 3u);
    // Erasing only sets the flag; the save must then leave out the flagged objects and what they
    // own.
    polyline->flags |= db::ObjectRecord::kErased;
    blockRecord->flags |= db::ObjectRecord::kErased;
    AcDbObjectId erasedId(polyline);
    EXPECT_TRUE(erasedId.isErased());

    DrawingObjects saved = saveAndRead();
    ASSERT_TRUE(saved.ok) << saved.error;
    EXPECT_EQ(saved.byHandle.count(AcDbHandle(polyline->handle).hex()), 0u);
    EXPECT_EQ(saved.byHandle.count(AcDbHandle(blockRecord->handle).hex()), 0u);
    for (const std::string& h : owned) EXPECT_EQ(saved.byHandle.count(h), 0u) << h;
    DrawingObjects original = readObjects(corpus("dxf/example_2018.dxf"));
    // The saved file must hold exactly the original objects less the two erased and their owned
    // ones, so nothing else is dropped or added.
    EXPECT_EQ(saved.byHandle.size(), original.byHandle.size() - 2 - owned.size());
}

TEST_F(ObjectStoreTest, ChangedValuesAreWrittenInPlace) {
    db::ObjectStore& store = db_.store();
    db::ObjectRecord* line = nullptr;
    for (db::ObjectRecord* r : store.section("ENTITIES")->objects)
        if (r->type() == "LINE") line = r;
    ASSERT_NE(line, nullptr);
    // The groups are copied, the first code 10 value changed and the copy written back through
    // setGroups.
    std::vector<dxf::Group> groups = store.groups(*line);
    std::size_t at = 0;
    for (; at < groups.size() && groups[at].code != 10; ++at) {
    }
    ASSERT_LT(at, groups.size());
    groups[at].value = "123.456";
    store.setGroups(*line, groups);
    std::string hex = AcDbHandle(line->handle).hex();

    DrawingObjects saved = saveAndRead();
    DrawingObjects original = readObjects(corpus("dxf/example_2018.dxf"));
    // Expected is the file's own group list for the line with that one value changed at the same
    // index, so order and every other group must survive.
    std::vector<dxf::Group> expected = original.byHandle[hex];
    expected[at].value = "123.456";
    EXPECT_EQ(saved.byHandle[hex], expected);
    // With the changed line taken out of the original, compareObjects must report no difference
    // (an empty string) for all the rest.
    original.byHandle.erase(hex);
    std::size_t compared = 0;
    EXPECT_EQ(compareObjects(original, saved, compared), "");
}

// The $HANDSEED of a saved file lies above every handle in it, also when entities were added
// since the drawing was read and whether or not the header held the variable: a stale seed
// gives the next object made in the reread drawing a handle that is already taken.
TEST(ObjectStoreSeed, SavedSeedLiesAboveEveryHandle) {
    // A minimal release 12 file: its header has no $HANDSEED and its one LINE has no handle.
    const std::string r12 =
        "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1009\n  0\nENDSEC\n"
        "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n0\n 10\n0.0\n 20\n0.0\n 11\n1.0\n 21\n1.0\n"
        "  0\nENDSEC\n  0\nEOF\n";
    ScratchDir dir;
    writeFileBytes(dir.file("r12.dxf"), r12);
    const std::pair<const char*, std::string> inputs[] = {
        {"a header with the seed", std::string(MDLX_SHARED_DIR) + "/corpus/dxf/example_2018.dxf"},
        {"a header without it", dir.file("r12.dxf")},
    };
    // Each input is read after a fresh host reset, then three lines are appended to model space
    // before saving.
    for (const auto& [what, in] : inputs) {
        SCOPED_TRACE(what);
        mdlx::hoststate::resetHost(mdlx::hoststate::Config());
        AcDbDatabase db(false, true);
        ASSERT_EQ(db.readDwgFile(winPath(in).c_str()), Acad::eOk) << db.lastFileError().reason;
        AcDbBlockTable* table = nullptr;
        ASSERT_EQ(db.getSymbolTable(table, AcDb::kForRead), Acad::eOk);
        AcDbBlockTableRecord* space = nullptr;
        ASSERT_EQ(table->getAt(L"*Model_Space", space, AcDb::kForWrite), Acad::eOk);
        // The table is closed once the record is open for write; each line is closed after
        // appending, and the record last.
        table->close();
        for (int i = 0; i < 3; ++i) {
            auto* line = new AcDbLine(AcGePoint3d(i, 0, 0), AcGePoint3d(i, 1, 0));
            EXPECT_EQ(space->appendAcDbEntity(line), Acad::eOk);
            line->close();
        }
        space->close();
        const std::string out = dir.file("out.dxf");
        ASSERT_EQ(db.saveAs(winPath(out).c_str()), Acad::eOk) << db.lastFileError().reason;

        const std::string text = readFileBytes(out);
        // The saved file ends lines with CR LF, so the seed's text starts 16 characters past the
        // match: $HANDSEED (9), CR LF (2), "  5" (3), CR LF (2).
        const std::size_t at = text.find("$HANDSEED\r\n  5\r\n");
        ASSERT_NE(at, std::string::npos);
        // substr takes up to 16 characters and stoull stops at the line end after the hex digits.
        const std::uint64_t seed = std::stoull(text.substr(at + 16, 16), nullptr, 16);
        DrawingObjects saved = readObjects(out);
        ASSERT_TRUE(saved.ok) << saved.error;
        std::uint64_t highest = 0;
        for (const auto& [hex, groups] : saved.byHandle)
            highest = std::max<std::uint64_t>(highest, std::stoull(hex, nullptr, 16));
        EXPECT_GT(seed, highest);
    }
}

// Entities of a release 12 file carry no handles; each must get a nonzero, distinct one that
// lookups find, the seed must lie above both, and the save must keep them.
TEST(ObjectStoreLegacy, DrawingsWithoutHandlesGetThemFromTheSeed) {
    mdlx::hoststate::resetHost(mdlx::hoststate::Config());
    ScratchDir dir;
    std::string r12 =
        "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1009\n  0\nENDSEC\n"
        "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n0\n 10\n0.0\n 20\n0.0\n 11\n1.0\n 21\n1.0\n"
        "  0\nCIRCLE\n  8\n0\n 10\n0.0\n 20\n0.0\n 40\n2.0\n  0\nENDSEC\n  0\nEOF\n";
    writeFileBytes(dir.file("r12.dxf"), r12);
    AcDbDatabase db(false, true);
    ASSERT_EQ(db.readDwgFile(winPath(dir.file("r12.dxf")).c_str()), Acad::eOk)
        << db.lastFileError().reason;
    std::vector<std::uint64_t> handles;
    for (const db::ObjectRecord* r : db.store().section("ENTITIES")->objects) {
        EXPECT_NE(r->handle, 0u);
        AcDbObjectId id;
        EXPECT_EQ(db.getAcDbObjectId(id, false, AcDbHandle(r->handle)), Acad::eOk);
        handles.push_back(r->handle);
    }
    ASSERT_EQ(handles.size(), 2u);
    EXPECT_NE(handles[0], handles[1]);
    EXPECT_GT(db.handseed().value(), std::max(handles[0], handles[1]));
    ASSERT_EQ(db.saveAs(winPath(dir.file("out.dxf")).c_str()), Acad::eOk);
    DrawingObjects saved = readObjects(dir.file("out.dxf"));
    EXPECT_EQ(saved.byHandle.count(AcDbHandle(handles[0]).hex()), 1u);
    EXPECT_EQ(saved.byHandle.count(AcDbHandle(handles[1]).hex()), 1u);
}

// The file holds clashing handles; after reading, every nonzero handle must appear once and find
// must return the very record carrying it.
TEST(ObjectStoreLegacy, ClashingHandlesOfOldReleasesAreRenumbered) {
    mdlx::hoststate::resetHost(mdlx::hoststate::Config());
    AcDbDatabase db(false, true);
    std::string path = std::string(MDLX_SHARED_DIR) + "/corpus/dxf/duplicate_handles.dxf";
    ASSERT_EQ(db.readDwgFile(winPath(path).c_str()), Acad::eOk) << db.lastFileError().reason;
    std::set<std::uint64_t> seen;
    db::ObjectStore& store = db.store();
    for (std::size_t i = 0; i < store.size(); ++i) {
        // Records with handle 0 are skipped, since 0 is never a key of the index.
        if (store.at(i).handle == 0) continue;
        EXPECT_TRUE(seen.insert(store.at(i).handle).second) << store.at(i).handle;
        EXPECT_EQ(store.find(store.at(i).handle), &store.at(i));
    }
}

}  // namespace
}  // namespace mdlx::test

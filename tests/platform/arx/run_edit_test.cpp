// Edits of single groups made on a stored run in place give the bytes that decoding the
// run, editing it through GroupList and encoding it again give, on every object of real
// drawings (markers present or missing, 102 brackets, extended data, release 12 files
// without markers); and a colour set on an entity whose groups were never decoded reaches
// the store, its sub-entities and a later open.
#include "arx/objects/run_edit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arx/db/database.h"
#include "arx/db/object_store.h"
#include "arx/documents/documents_internal.h"
#include "arx/entities/block_reference.h"
#include "arx/entities/entity.h"
#include "arx/objects/db_object_internal.h"
#include "arx/objects/group_list.h"
#include "arx/objects/open_object.h"
#include "arx/objects/open_object_internal.h"
#include "core/text.h"
#include "dbapi_support.h"
#include "support/drawing_builder.h"

namespace mdlx::test {
namespace {

struct Edit {
    bool remove;
    int code;
    const char* value;
    const char* marker;
};

// Colours as the painting sets them, a group of a marker the object may lack, codes found
// inside brackets and in extended data, the type group itself.
const Edit kEdits[] = {
    {false, 62, "5", "AcDbEntity"},     {true, 420, "", "AcDbEntity"},
    {true, 430, "", "AcDbEntity"},      {false, 62, "7", ""},
    {false, 999, "x", "AcDbNoSuchOne"}, {true, 330, "", ""},
    {false, 330, "1F", "AcDbEntity"},   {false, 1000, "y", ""},
    {true, 5, "", ""},                  {false, 0, "LINE", ""},
};

TEST(RunEdit, GivesTheBytesOfDecodingEditingAndEncodingOnCorpusObjects) {
    std::size_t objects = 0;
    for (const char* file : {"dxf/example_2018.dxf", "dxf/POLI-ALL210_12.DXF",
                             "dxf/acad_table_with_blk_ref.dxf", "dxf/2Dmlines.dxf"}) {
        AcDbDatabase db(false, true);
        ASSERT_EQ(db.readDwgFile(wide(corpusFile(file)).c_str()), Acad::eOk) << file;
        db::ObjectStore& store = db.store();
        for (std::size_t i = 0; i < store.size(); ++i) {
            const std::string_view run = store.at(i).groups;
            if (run.empty()) continue;
            ++objects;
            for (const Edit& e : kEdits) {
                arx::RunEdit edit(run);
                arx::GroupList list(dxf::decodeGroups(run));
                if (e.remove) {
                    edit.remove(e.code, e.marker);
                    list.remove(e.code, e.marker);
                } else {
                    edit.set(e.code, e.value, e.marker);
                    list.set(e.code, e.value, e.marker);
                }
                ASSERT_EQ(edit.run(), dxf::encodeGroups(list.items()))
                    << file << " object " << i << " code " << e.code << " " << e.marker;
            }
            // Two edits in a row see the first.
            arx::RunEdit edit(run);
            arx::GroupList list(dxf::decodeGroups(run));
            edit.set(62, "3", "AcDbEntity");
            edit.set(62, "4", "AcDbEntity");
            list.set(62, "3", "AcDbEntity");
            list.set(62, "4", "AcDbEntity");
            ASSERT_EQ(edit.run(), dxf::encodeGroups(list.items())) << file << " object " << i;
        }
    }
    EXPECT_GT(objects, 1000u);
}

class RunEditColour : public DocumentTest {};

TEST_F(RunEditColour, AColourSetWithoutDecodingReachesTheStoreTheAttributesAndTheNextOpen) {
    AcDbDatabase* db = doc->database();
    Drawing d;
    d.addBlock(L"DOOR");
    const std::uint64_t handles[] = {d.addReference(L"DOOR", 5, 5, L"D1"), d.addLine(0, 0, 1, 1)};
    d.save(L"C:\\job\\x.dwg");
    ASSERT_EQ(db->readDwgFile(L"C:\\job\\x.dwg"), Acad::eOk);
    std::vector<AcDbObjectId> ids;
    for (std::uint64_t h : handles) {
        AcDbObjectId id;
        ASSERT_EQ(db->getAcDbObjectId(id, false, AcDbHandle(h)), Acad::eOk);
        ids.push_back(id);
    }
    for (AcDbObjectId id : ids) {
        AcDbEntity* e = nullptr;
        ASSERT_EQ(acdbOpenObject(e, id, AcDb::kForWrite), Acad::eOk);
        ASSERT_FALSE(e->groupsDecoded());
        ASSERT_EQ(e->setColorIndex(4), Acad::eOk);
        EXPECT_FALSE(e->groupsDecoded());
        // The open object reads the new colour, and is still the record's own.
        EXPECT_EQ(e->colorIndex(), 4);
        AcDbEntity* again = nullptr;
        EXPECT_EQ(acdbOpenObject(again, id, AcDb::kForRead), Acad::eWasOpenForWrite);
        ASSERT_EQ(e->close(), Acad::eOk);
    }
    for (AcDbObjectId id : ids) {
        AcDbEntity* e = nullptr;
        ASSERT_EQ(acdbOpenObject(e, id, AcDb::kForRead), Acad::eOk);
        EXPECT_EQ(e->colorIndex(), 4);
        if (auto* ref = AcDbBlockReference::cast(e)) {
            AcDbObjectIterator* it = ref->attributeIterator();
            int attributes = 0;
            for (it->start(); !it->done(); it->step(), ++attributes) {
                AcDbEntity* a = nullptr;
                ASSERT_EQ(acdbOpenObject(a, it->objectId(), AcDb::kForRead), Acad::eOk);
                EXPECT_EQ(a->colorIndex(), 4);
                a->close();
            }
            delete it;
            EXPECT_EQ(attributes, 1);
        }
        e->close();
    }
    EXPECT_EQ(arx::openObjectCount(), 0u);
}

}  // namespace
}  // namespace mdlx::test

// Edits of single groups made on a stored run in place give the bytes that decoding the
// run, editing it through GroupList and encoding it again give, on every object of real
// drawings (markers present or missing, 102 brackets, extended data, release 12 files
// without markers); and a colour set on an entity whose groups were never decoded reaches
// the store, its sub-entities and a later open.
#include "arx/objects/run_edit.h"

#include <gtest/gtest.h>

#include <initializer_list>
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
    int code;
    const char* value;
    const char* marker;
    std::initializer_list<int> drop;
};

// Colours as the painting sets them, a marker the object may lack (release 12 files have
// none), codes found inside 102 brackets and in extended data, the type group itself.
const Edit kEdits[] = {
    {62, "5", "AcDbEntity", {420, 430}}, {62, "7", "", {}},       {999, "x", "AcDbNoSuchOne", {62}},
    {330, "1F", "AcDbEntity", {}},       {1000, "y", "", {330}},  {5, "A", "", {62, 8}},
    {10, "1.5", "AcDbLine", {20, 30}},   {0, "LINE", "", {}},     {40, "2", "AcDbCircle", {39}},
};

// What GroupList makes of the same edit.
std::string throughGroupList(std::string_view run, const Edit& e) {
    arx::GroupList list(dxf::decodeGroups(run));
    list.set(e.code, e.value, e.marker);
    for (int c : e.drop) list.remove(c, e.marker);
    return dxf::encodeGroups(list.items());
}

TEST(RunEdit, GivesTheBytesOfDecodingEditingAndEncodingOnCorpusObjects) {
    std::size_t objects = 0;
    std::string out, twice;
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
                arx::setInRun(run, e.code, e.value, e.marker, e.drop, out);
                const std::string expected = throughGroupList(run, e);
                ASSERT_EQ(out, expected)
                    << file << " object " << i << " code " << e.code << " " << e.marker;
                // A second edit sees the first.
                arx::setInRun(out, e.code, "9", e.marker, e.drop, twice);
                ASSERT_EQ(twice, throughGroupList(expected, {e.code, "9", e.marker, e.drop}))
                    << file << " object " << i << " code " << e.code;
            }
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

// A new database holds the default contents of a new drawing, or nothing when asked.
#include <gtest/gtest.h>

#include "arx/db/database.h"
#include "arx/db/object_store.h"
#include "core/host_state.h"
#include "drawing_objects.h"
#include "test_files.h"

namespace mdlx::test {
namespace {

// The first object of `type` whose group `code` is `name`.
const db::ObjectRecord* findNamed(const db::ObjectStore& store, const char* type, int code,
                                  const char* name) {
    // A linear scan in store order, so the first matching record wins; nullptr when nothing
    // matches.
    for (std::size_t i = 0; i < store.size(); ++i) {
        const db::ObjectRecord& r = store.at(i);
        // Only records of the asked type have their groups searched.
        if (r.type() != type) continue;
        for (const dxf::Group& g : store.groups(r))
            if (g.code == code && g.value == name) return &r;
    }
    return nullptr;
}

// One default object to look for: its type, the group code that holds its name, the name, and the
// type its owner must have, where an empty string means no owner.
struct Expected {
    const char* type;
    int code;
    const char* name;
    const char* ownerType;
};

class DefaultDrawing : public ::testing::Test {
protected:
    void SetUp() override { mdlx::hoststate::resetHost(mdlx::hoststate::Config()); }
};

TEST_F(DefaultDrawing, HoldsTheStandardContents) {
    // The default constructor builds the standard contents of a new drawing.
    AcDbDatabase db;  // buildDefaultDrawing = true
    const db::ObjectStore& store = db.store();
    const Expected expected[] = {
        {"LAYER", 2, "0", "TABLE"},
        {"LTYPE", 2, "ByBlock", "TABLE"},
        {"LTYPE", 2, "ByLayer", "TABLE"},
        {"LTYPE", 2, "Continuous", "TABLE"},
        {"STYLE", 2, "Standard", "TABLE"},
        {"APPID", 2, "ACAD", "TABLE"},
        {"DIMSTYLE", 2, "Standard", "TABLE"},
        {"VPORT", 2, "*Active", "TABLE"},
        {"BLOCK_RECORD", 2, "*Model_Space", "TABLE"},
        {"BLOCK_RECORD", 2, "*Paper_Space", "TABLE"},
        {"BLOCK", 2, "*Model_Space", "BLOCK_RECORD"},
        {"BLOCK", 2, "*Paper_Space", "BLOCK_RECORD"},
        {"MLINESTYLE", 2, "Standard", "DICTIONARY"},
        {"LAYOUT", 1, "Model", "DICTIONARY"},
        {"LAYOUT", 1, "Layout1", "DICTIONARY"},
        {"DICTIONARY", 3, "ACAD_GROUP", ""},
    };
    for (const Expected& e : expected) {
        const db::ObjectRecord* r = findNamed(store, e.type, e.code, e.name);
        ASSERT_NE(r, nullptr) << e.type << " " << e.name;
        EXPECT_NE(r->handle, 0u);
        // Looking up the record's handle must return this same record, so the handle index agrees
        // with the records.
        EXPECT_EQ(store.find(r->handle), r);
        // Only the first character is tested, which is enough to spot the empty owner type.
        if (*e.ownerType == 0) {
            EXPECT_EQ(r->owner, nullptr) << e.name;  // the root dictionary
        } else {
            ASSERT_NE(r->owner, nullptr) << e.type << " " << e.name;
            EXPECT_EQ(r->owner->type(), e.ownerType) << e.type << " " << e.name;
        }
    }
    // Every symbol table must exist, including VIEW and UCS, which have no default entries in the
    // list above.
    for (const char* table :
         {"VPORT", "LTYPE", "LAYER", "STYLE", "VIEW", "UCS", "APPID", "DIMSTYLE", "BLOCK_RECORD"})
        EXPECT_NE(findNamed(store, "TABLE", 2, table), nullptr) << table;
    // Every handle in use lies below the handle seed, so the next handle given out cannot collide.
    for (std::size_t i = 0; i < store.size(); ++i)
        EXPECT_LT(store.at(i).handle, db.handseed().value());
    std::vector<dxf::Group> version;
    ASSERT_TRUE(store.headerVar("$ACADVER", version));
    EXPECT_EQ(version.at(0).value, "AC1032");
}

TEST_F(DefaultDrawing, EmptyWhenNotAskedFor) {
    AcDbDatabase db(false, true);
    EXPECT_EQ(db.approxNumObjects(), 0);
    AcDbObjectId id;
    // An empty database knows no handle at all, not even 1F.
    EXPECT_EQ(db.getAcDbObjectId(id, false, AcDbHandle("1F")), Acad::eUnknownHandle);
}

TEST_F(DefaultDrawing, SavesAndReadsBackUnchanged) {
    ScratchDir dir;
    AcDbDatabase db;
    // A round trip: a default drawing saved, read back and saved again must give identical bytes,
    // so the writer and reader lose nothing between them.
    ASSERT_EQ(db.saveAs(winPath(dir.file("new.dwg")).c_str()), Acad::eOk);
    AcDbDatabase again(false, true);
    ASSERT_EQ(again.readDwgFile(winPath(dir.file("new.dwg")).c_str()), Acad::eOk)
        << again.lastFileError().reason;
    EXPECT_EQ(again.approxNumObjects(), db.approxNumObjects());
    ASSERT_EQ(again.saveAs(winPath(dir.file("again.dwg")).c_str()), Acad::eOk);
    EXPECT_EQ(readFileBytes(dir.file("new.dwg")), readFileBytes(dir.file("again.dwg")));
}

}  // namespace
}  // namespace mdlx::test

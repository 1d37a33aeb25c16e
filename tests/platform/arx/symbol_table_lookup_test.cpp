// Finding symbol table records by name and by id while the table changes: records added,
// renamed, erased and restored, tables read from a file, and the lookups built on them
// (an entity's layer, a header variable's record).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "arx/db/database.h"
#include "arx/entities/entity_kinds.h"
#include "arx/tables/block_table.h"
#include "arx/tables/records.h"
#include "arx/tables/symbol_table.h"
#include "core/host_state.h"
#include "core/text.h"
#include "dbapi_support.h"
#include "support/drawing_builder.h"
#include "support/temp_dir.h"

namespace mdlx::test {
namespace {

class SymbolTableLookup : public DbApiTest {
protected:
    void SetUp() override {
        hoststate::Config cfg;
        cfg.drives[L'T'] = temp.path();
        hoststate::resetHost(cfg);
        drawing = std::make_unique<Drawing>();
    }

    AcDbDatabase* db() { return drawing->db(); }
    AcDbObjectId addLayer(const wchar_t* name) {
        AcDbLayerTable* table = nullptr;
        EXPECT_EQ(db()->getSymbolTable(table, AcDb::kForWrite), Acad::eOk);
        auto* layer = new AcDbLayerTableRecord;
        layer->setName(name);
        AcDbObjectId id;
        EXPECT_EQ(table->add(id, layer), Acad::eOk) << utf8(name);
        layer->close();
        table->close();
        return id;
    }
    void rename(AcDbObjectId id, const wchar_t* name) {
        AcDbLayerTableRecord* layer = nullptr;
        ASSERT_EQ(acdbOpenObject(layer, id, AcDb::kForWrite, true), Acad::eOk);
        ASSERT_EQ(layer->setName(name), Acad::eOk);
        ASSERT_EQ(layer->close(), Acad::eOk);
    }
    void setErased(AcDbObjectId id, bool erased) {
        AcDbObject* obj = nullptr;
        ASSERT_EQ(acdbOpenObject(obj, id, AcDb::kForWrite, true), Acad::eOk);
        ASSERT_EQ(obj->erase(erased), Acad::eOk);
        ASSERT_EQ(obj->close(), Acad::eOk);
    }
    // getAt on the layer table of `db`: the id found, null for eKeyNotFound; `has` agrees.
    static AcDbObjectId find(AcDbDatabase* db, const wchar_t* name, bool erasedToo = false) {
        AcDbLayerTable* table = nullptr;
        EXPECT_EQ(db->getSymbolTable(table, AcDb::kForRead), Acad::eOk);
        AcDbObjectId id;
        const Acad::ErrorStatus es = table->getAt(name, id, erasedToo);
        EXPECT_TRUE(es == Acad::eOk || es == Acad::eKeyNotFound) << es;
        EXPECT_EQ(es == Acad::eOk, !id.isNull());
        if (!erasedToo) {
            EXPECT_EQ(table->has(name), es == Acad::eOk) << utf8(name);
        }
        table->close();
        return id;
    }
    bool hasId(AcDbObjectId id) {
        AcDbLayerTable* table = nullptr;
        EXPECT_EQ(db()->getSymbolTable(table, AcDb::kForRead), Acad::eOk);
        const bool has = table->has(id);
        table->close();
        return has;
    }

    TempDir temp;
    std::unique_ptr<Drawing> drawing;
};

// Each step changes the table; then each name is looked up, without and with erased
// records, and must give the record named so now (null: none).
TEST_F(SymbolTableLookup, NamesFollowAddRenameEraseAndRestore) {
    const AcDbObjectId none;
    const AcDbObjectId walls = addLayer(L"Walls");
    const AcDbObjectId doors = addLayer(L"Doors");
    AcDbObjectId doors2;
    struct Lookup {
        const wchar_t* name;
        const AcDbObjectId* live;
        const AcDbObjectId* withErased;
    };
    struct Step {
        const char* what;
        std::function<void()> change;
        std::vector<Lookup> lookups;
    } steps[] = {
        {"added",
         [] {},
         {{L"walls", &walls, &walls}, {L"DOORS", &doors, &doors}, {L"x", &none, &none}}},
        {"renamed",
         [&] { rename(walls, L"Partitions"); },
         {{L"Walls", &none, &none}, {L"partitions", &walls, &walls}}},
        {"renamed in letter case only",
         [&] { rename(doors, L"DOORS"); },
         {{L"doors", &doors, &doors}}},
        {"renamed back",
         [&] { rename(walls, L"Walls"); },
         {{L"Partitions", &none, &none}, {L"WALLS", &walls, &walls}}},
        {"erased", [&] { setErased(doors, true); }, {{L"Doors", &none, &doors}}},
        {"a namesake added while the first is erased",
         [&] { doors2 = addLayer(L"Doors"); },
         {{L"Doors", &doors2, &doors2}}},
        {"the first restored: the first in file order wins",
         [&] { setErased(doors, false); },
         {{L"Doors", &doors, &doors}}},
        {"the first erased again", [&] { setErased(doors, true); }, {{L"Doors", &doors2, &doors2}}},
        {"the namesake erased too: the first of them",
         [&] { setErased(doors2, true); },
         {{L"Doors", &none, &doors}}},
        {"an erased record renamed",
         [&] { rename(doors, L"Old doors"); },
         {{L"Old doors", &none, &doors}, {L"Doors", &none, &doors2}}},
    };
    for (Step& step : steps) {
        step.change();
        for (const Lookup& l : step.lookups) {
            EXPECT_EQ(find(db(), l.name), *l.live) << step.what << ": " << utf8(l.name);
            EXPECT_EQ(find(db(), l.name, true), *l.withErased) << step.what << ": " << utf8(l.name);
        }
    }
    EXPECT_TRUE(hasId(walls));
    EXPECT_FALSE(hasId(doors));  // erased
}

// A record's id belongs to its own table of its own drawing only.
TEST_F(SymbolTableLookup, HasAnIdOfItsOwnRecordsOnly) {
    const AcDbObjectId walls = addLayer(L"Walls");
    AcDbLinetypeTable* linetypes = nullptr;
    ASSERT_EQ(db()->getSymbolTable(linetypes, AcDb::kForRead), Acad::eOk);
    AcDbObjectId continuous;
    ASSERT_EQ(linetypes->getAt(L"Continuous", continuous), Acad::eOk);
    EXPECT_FALSE(linetypes->has(walls));
    linetypes->close();
    EXPECT_FALSE(hasId(continuous));
    Drawing other;
    AcDbLayerTable* otherLayers = nullptr;
    ASSERT_EQ(other.db()->getSymbolTable(otherLayers, AcDb::kForRead), Acad::eOk);
    EXPECT_FALSE(otherLayers->has(walls));
    AcDbObjectId otherZero;
    ASSERT_EQ(otherLayers->getAt(L"0", otherZero), Acad::eOk);
    otherLayers->close();
    EXPECT_FALSE(hasId(otherZero));
    EXPECT_FALSE(hasId(AcDbObjectId()));
}

// A drawing read from a file, with namesakes in its table, is indexed as it was read; the
// lookups that name records (an entity's layer, a new record's duplicate check) use it.
TEST_F(SymbolTableLookup, ReadTablesAndTheLookupsBuiltOnThem) {
    for (int i = 0; i < 50; ++i) addLayer((L"L" + std::to_wstring(i)).c_str());
    const AcDbObjectId l7 = find(db(), L"L7");
    rename(l7, L"Seven");
    drawing->addLine(0, 0, 1, 1, L"seven");
    drawing->save(L"T:\\layers.dxf");
    Drawing read(L"T:\\layers.dxf");
    AcDbObjectId seven = find(read.db(), L"SEVEN");
    ASSERT_FALSE(seven.isNull());
    EXPECT_TRUE(find(read.db(), L"L7").isNull());
    EXPECT_FALSE(find(read.db(), L"l49").isNull());
    // The line on layer "seven" names the record read as "Seven".
    AcDbBlockTable* blocks = nullptr;
    ASSERT_EQ(read.db()->getSymbolTable(blocks, AcDb::kForRead), Acad::eOk);
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(blocks->getAt(ACDB_MODEL_SPACE, space, AcDb::kForRead), Acad::eOk);
    blocks->close();
    AcDbBlockTableRecordIterator* it = nullptr;
    ASSERT_EQ(space->newIterator(it), Acad::eOk);
    ASSERT_FALSE(it->done());
    AcDbEntity* line = nullptr;
    ASSERT_EQ(it->getEntity(line, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(line->layerId(), seven);
    line->close();
    delete it;
    space->close();
    // A renamed record frees its old name and takes its new one.
    AcDbLayerTable* table = nullptr;
    ASSERT_EQ(read.db()->getSymbolTable(table, AcDb::kForWrite), Acad::eOk);
    auto* again = new AcDbLayerTableRecord;
    again->setName(L"SEVEN");
    EXPECT_EQ(table->add(again), Acad::eDuplicateRecordName);
    delete again;
    auto* freed = new AcDbLayerTableRecord;
    freed->setName(L"L7");
    EXPECT_EQ(table->add(freed), Acad::eOk);
    freed->close();
    table->close();
}

}  // namespace
}  // namespace mdlx::test

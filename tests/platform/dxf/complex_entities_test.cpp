// Complex entities are erased, written and bound whole: a polyline with its vertices and an
// attributed block reference with its attributes, each closed by a SEQEND, whichever owner the
// file gave the sub-entities (the block record of the layout, the parent, or none in a file
// without handles). Each case reads a short DXF text, works on it through the database API,
// saves it and reads the saved file back with our own structure check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arx/db/database.h"
#include "arx/documents/documents_internal.h"
#include "arx/entities/block_reference.h"
#include "arx/entities/polylines.h"
#include "arx/objects/db_object_internal.h"
#include "arx/objects/open_object.h"
#include "arx/tables/block_table.h"
#include "arx/xref/xref.h"
#include "core/host_state.h"
#include "drawing_objects.h"
#include "support/complex_structure.h"
#include "support/dxf_text.h"
#include "test_files.h"

namespace mdlx::test {
namespace {

// Who the sub-entities of the fixture name as their owner.
enum class Owners { BlockRecord, Parent, NoHandles };

const char* nameOf(Owners o) {
    switch (o) {
        case Owners::BlockRecord:
            return "block record";
        case Owners::Parent:
            return "parent";
        case Owners::NoHandles:
            return "release 12 without handles";
    }
    return "";
}

void PrintTo(Owners o, std::ostream* out) {
    *out << nameOf(o);
}

class Text {
public:
    Text& g(int code, const std::string& value) {
        text_ += std::to_string(code) + "\n" + value + "\n";
        return *this;
    }
    // The handle group and owner group of a later-release object; nothing in release 12.
    Text& id(bool handles, const std::string& handle, const std::string& owner) {
        if (handles) g(5, handle).g(330, owner);
        return *this;
    }
    // Groups of later releases only (subclass markers).
    Text& later(bool handles, int code, const std::string& value) {
        if (handles) g(code, value);
        return *this;
    }
    const std::string& str() const { return text_; }

private:
    std::string text_;
};

// A drawing whose model space holds a line (41), a 2D polyline (50) with vertices 51 and 52
// closed by SEQEND 53, and a reference (60) to block DOOR with attributes 61 and 62 closed by
// SEQEND 63; attribute 61 has an extension dictionary (70). Model space is block record 1F.
std::string fixture(Owners owners) {
    const bool h = owners != Owners::NoHandles;
    auto sub = [&](const std::string& parent) {
        return owners == Owners::Parent ? parent : std::string("1F");
    };
    Text t;
    t.g(0, "SECTION").g(2, "HEADER").g(9, "$ACADVER").g(1, h ? "AC1032" : "AC1009");
    if (h) t.g(9, "$HANDSEED").g(5, "100");
    t.g(0, "ENDSEC");
    if (h) {
        t.g(0, "SECTION").g(2, "TABLES");
        t.g(0, "TABLE").g(2, "BLOCK_RECORD").g(5, "1").g(330, "0");
        t.g(100, "AcDbSymbolTable").g(70, "3");
        for (auto [handle, name] : {std::pair<const char*, const char*>{"1F", "*Model_Space"},
                                    {"1E", "*Paper_Space"},
                                    {"30", "DOOR"}}) {
            t.g(0, "BLOCK_RECORD").g(5, handle).g(330, "1").g(100, "AcDbSymbolTableRecord");
            t.g(100, "AcDbBlockTableRecord").g(2, name);
        }
        t.g(0, "ENDTAB").g(0, "ENDSEC");
    }
    t.g(0, "SECTION").g(2, "BLOCKS");
    if (h) {
        for (auto [begin, end, owner, name] :
             {std::tuple<const char*, const char*, const char*, const char*>{"20", "21", "1F",
                                                                             "*Model_Space"},
              {"22", "23", "1E", "*Paper_Space"}}) {
            t.g(0, "BLOCK").g(5, begin).g(330, owner).g(100, "AcDbEntity").g(8, "0");
            t.g(100, "AcDbBlockBegin").g(2, name).g(70, "0").g(10, "0.0").g(20, "0.0");
            t.g(30, "0.0").g(3, name).g(1, "");
            t.g(0, "ENDBLK").g(5, end).g(330, owner).g(100, "AcDbEntity").g(8, "0");
            t.g(100, "AcDbBlockEnd");
        }
    }
    t.g(0, "BLOCK").id(h, "31", "30").later(h, 100, "AcDbEntity").g(8, "0");
    t.later(h, 100, "AcDbBlockBegin").g(2, "DOOR").g(70, "2").g(10, "0.0").g(20, "0.0");
    t.g(30, "0.0").g(3, "DOOR").g(1, "");
    t.g(0, "ATTDEF").id(h, "32", "30").later(h, 100, "AcDbEntity").g(8, "0");
    t.later(h, 100, "AcDbText").g(10, "0.0").g(20, "0.0").g(30, "0.0").g(40, "1.0").g(1, "");
    t.later(h, 100, "AcDbAttributeDefinition").g(3, "Tag?").g(2, "TAG").g(70, "0");
    t.g(0, "ENDBLK").id(h, "33", "30").later(h, 100, "AcDbEntity").g(8, "0");
    t.later(h, 100, "AcDbBlockEnd");
    t.g(0, "ENDSEC");

    t.g(0, "SECTION").g(2, "ENTITIES");
    t.g(0, "LINE").id(h, "41", "1F").later(h, 100, "AcDbEntity").g(8, "0");
    t.later(h, 100, "AcDbLine").g(10, "0.0").g(20, "0.0").g(30, "0.0");
    t.g(11, "9.0").g(21, "0.0").g(31, "0.0");
    t.g(0, "POLYLINE").id(h, "50", "1F").later(h, 100, "AcDbEntity").g(8, "0");
    t.later(h, 100, "AcDb2dPolyline").g(66, "1").g(10, "0.0").g(20, "0.0").g(30, "0.0");
    t.g(70, "0");
    for (auto [handle, x] : {std::pair<const char*, const char*>{"51", "1.0"}, {"52", "2.0"}}) {
        t.g(0, "VERTEX").id(h, handle, sub("50")).later(h, 100, "AcDbEntity").g(8, "0");
        t.later(h, 100, "AcDbVertex").later(h, 100, "AcDb2dVertex");
        t.g(10, x).g(20, "3.0").g(30, "0.0").g(70, "0");
    }
    t.g(0, "SEQEND").id(h, "53", sub("50")).later(h, 100, "AcDbEntity").g(8, "0");
    t.g(0, "INSERT").id(h, "60", "1F").later(h, 100, "AcDbEntity").g(8, "0");
    t.later(h, 100, "AcDbBlockReference").g(66, "1").g(2, "DOOR");
    t.g(10, "5.0").g(20, "5.0").g(30, "0.0");
    for (auto [handle, value] : {std::pair<const char*, const char*>{"61", "D1"}, {"62", "D2"}}) {
        t.g(0, "ATTRIB");
        if (h) {
            t.g(5, handle);
            if (std::string(handle) == "61") t.g(102, "{ACAD_XDICTIONARY").g(360, "70").g(102, "}");
            t.g(330, sub("60"));
        }
        t.later(h, 100, "AcDbEntity").g(8, "0").later(h, 100, "AcDbText");
        t.g(10, "5.0").g(20, "5.0").g(30, "0.0").g(40, "1.0").g(1, value);
        t.later(h, 100, "AcDbAttribute").g(2, "TAG").g(70, "0");
    }
    t.g(0, "SEQEND").id(h, "63", sub("60")).later(h, 100, "AcDbEntity").g(8, "0");
    t.g(0, "ENDSEC");
    if (h) {
        t.g(0, "SECTION").g(2, "OBJECTS");
        t.g(0, "DICTIONARY").g(5, "C").g(330, "0").g(100, "AcDbDictionary").g(281, "1");
        t.g(0, "DICTIONARY").g(5, "70").g(330, "61").g(100, "AcDbDictionary").g(281, "1");
        t.g(0, "ENDSEC");
    }
    t.g(0, "EOF");
    return t.str();
}

// The DXF types of a saved file's ENTITIES section, in order.
std::vector<std::string> entityTypes(const std::string& path) {
    std::vector<std::string> types;
    const DxfText text(path);
    const DxfGroups& groups = text.groups();
    bool inEntities = false;
    for (std::size_t i = 0; i + 1 < groups.size(); ++i) {
        if (groups[i].code == 0 && groups[i].value == "SECTION") {
            inEntities = groups[i + 1].value == "ENTITIES";
            continue;
        }
        if (groups[i].code != 0 || !inEntities) continue;
        if (groups[i].value == "ENDSEC") break;
        types.push_back(groups[i].value);
    }
    return types;
}

// The DXF types of the definition of block `name` in a saved file, BLOCK to ENDBLK.
std::vector<std::string> blockTypes(const std::string& path, const std::string& name) {
    std::vector<std::string> types;
    const DxfText text(path);
    const DxfGroups& groups = text.groups();
    bool inBlock = false;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (groups[i].code != 0) continue;
        if (groups[i].value == "BLOCK") {
            std::size_t end = text.objectEnd(i);
            for (std::size_t j = i + 1; j < end; ++j)
                if (groups[j].code == 2) {
                    inBlock = groups[j].value == name;
                    break;
                }
        }
        if (inBlock) types.push_back(groups[i].value);
        if (groups[i].value == "ENDBLK") inBlock = false;
    }
    return types;
}

// Whether `path` holds an object with `handle`.
bool holds(const std::string& path, const std::string& handle) {
    return DxfText(path).objectAt(handle) != std::string::npos;
}

class ComplexEntities : public ::testing::TestWithParam<Owners> {
protected:
    void SetUp() override {
        hoststate::Config cfg;
        cfg.drives[L'C'] = dir_.path();
        hoststate::resetHost(cfg);
        writeFileBytes(source(), fixture(GetParam()));
        ASSERT_EQ(db_.readDwgFile(winPath(source()).c_str()), Acad::eOk)
            << db_.lastFileError().reason;
        collect();
    }
    void TearDown() override { hoststate::resetHost(hoststate::Config{}); }

    std::string source() const { return dir_.file("fixture.dxf"); }
    bool handles() const { return GetParam() != Owners::NoHandles; }

    // The line, polyline and reference of model space, and the sub-entities the API lists.
    void collect() {
        AcDbBlockTable* table = nullptr;
        ASSERT_EQ(db_.getBlockTable(table, AcDb::kForRead), Acad::eOk);
        AcDbBlockTableRecord* model = nullptr;
        ASSERT_EQ(table->getAt(L"*Model_Space", model, AcDb::kForRead), Acad::eOk);
        table->close();
        AcDbBlockTableRecordIterator* it = nullptr;
        ASSERT_EQ(model->newIterator(it), Acad::eOk);
        for (; !it->done(); it->step()) {
            AcDbEntity* e = nullptr;
            ASSERT_EQ(it->getEntity(e), Acad::eOk);
            modelSpace_.push_back(e->groups().type());
            AcDbObjectIterator* subs = nullptr;
            if (auto* p = AcDb2dPolyline::cast(e)) {
                polyline_ = e->objectId();
                subs = p->vertexIterator();
                for (subs->start(); !subs->done(); subs->step())
                    vertices_.push_back(subs->objectId());
            } else if (auto* r = AcDbBlockReference::cast(e)) {
                reference_ = e->objectId();
                subs = r->attributeIterator();
                for (subs->start(); !subs->done(); subs->step())
                    attributes_.push_back(subs->objectId());
            } else {
                line_ = e->objectId();
            }
            delete subs;
            e->close();
        }
        delete it;
        model->close();
    }

    static void setErased(AcDbObjectId id, bool erase) {
        AcDbObject* obj = nullptr;
        ASSERT_EQ(acdbOpenObject(obj, id, AcDb::kForWrite, !erase), Acad::eOk);
        EXPECT_EQ(obj->erase(erase), Acad::eOk);
        EXPECT_EQ(obj->close(), Acad::eOk);
    }

    std::string save(const std::string& name) {
        std::string path = dir_.file(name);
        EXPECT_EQ(db_.saveAs(winPath(path).c_str()), Acad::eOk) << db_.lastFileError().reason;
        return path;
    }

    // The saved file has a sound structure; for fixtures with handles, the parents it holds
    // have the sub-entities of the source, and every object it holds has its groups as read.
    void expectSound(const std::string& saved) {
        ComplexStructure structure = readComplexStructure(saved);
        EXPECT_TRUE(structure.findings.empty()) << describe(structure.findings);
        if (!handles()) return;
        EXPECT_TRUE(partsUnlikeSource(structure, readComplexStructure(source())).empty())
            << describe(partsUnlikeSource(structure, readComplexStructure(source())));
        DrawingObjects original = readObjects(source()), written = readObjects(saved);
        for (const auto& [handle, groups] : written.byHandle) {
            auto it = original.byHandle.find(handle);
            if (it == original.byHandle.end()) continue;  // made by the reader
            DrawingObjects one, other;
            one.byHandle[handle] = it->second;
            other.byHandle[handle] = groups;
            std::size_t compared = 0;
            EXPECT_EQ(compareObjects(one, other, compared), "") << handle;
        }
    }

    ScratchDir dir_;
    AcDbDatabase db_{false, true};
    std::vector<std::string> modelSpace_;
    AcDbObjectId line_, polyline_, reference_;
    std::vector<AcDbObjectId> vertices_, attributes_;
};

TEST_P(ComplexEntities, ModelSpaceListsParentsAndTheyListTheirSubEntities) {
    EXPECT_EQ(modelSpace_, (std::vector<std::string>{"LINE", "POLYLINE", "INSERT"}));
    EXPECT_EQ(vertices_.size(), 2u);
    EXPECT_EQ(attributes_.size(), 2u);
    for (AcDbObjectId v : vertices_) {
        AcDbObject* obj = nullptr;
        ASSERT_EQ(acdbOpenObject(obj, v, AcDb::kForRead), Acad::eOk);
        EXPECT_EQ(obj->ownerId(), polyline_);
        obj->close();
    }
}

TEST_P(ComplexEntities, KeptParentsAreWrittenWholeAsRead) {
    setErased(line_, true);
    const std::string saved = save("kept.dxf");
    expectSound(saved);
    EXPECT_EQ(entityTypes(saved),
              (std::vector<std::string>{"POLYLINE", "VERTEX", "VERTEX", "SEQEND", "INSERT",
                                        "ATTRIB", "ATTRIB", "SEQEND"}));
    if (handles()) {
        EXPECT_TRUE(holds(saved, "70"));  // the attribute's extension dictionary
    }
}

TEST_P(ComplexEntities, ErasedParentTakesItsSubEntitiesAndWhatTheyOwn) {
    setErased(reference_, true);
    std::string saved = save("no-reference.dxf");
    expectSound(saved);
    EXPECT_EQ(entityTypes(saved),
              (std::vector<std::string>{"LINE", "POLYLINE", "VERTEX", "VERTEX", "SEQEND"}));
    if (handles()) {
        for (const char* gone : {"60", "61", "62", "63", "70"})
            EXPECT_FALSE(holds(saved, gone)) << gone;
    }

    setErased(polyline_, true);
    saved = save("no-parents.dxf");
    expectSound(saved);
    EXPECT_EQ(entityTypes(saved), (std::vector<std::string>{"LINE"}));

    setErased(polyline_, false);
    setErased(reference_, false);
    saved = save("restored.dxf");
    expectSound(saved);
    EXPECT_EQ(entityTypes(saved),
              (std::vector<std::string>{"LINE", "POLYLINE", "VERTEX", "VERTEX", "SEQEND", "INSERT",
                                        "ATTRIB", "ATTRIB", "SEQEND"}));
}

// As the compare job does it: each listed sub-entity is erased and restored after its parent.
TEST_P(ComplexEntities, SubEntitiesErasedOneByOneAfterTheirParent) {
    std::vector<AcDbObjectId> listed{polyline_};
    listed.insert(listed.end(), vertices_.begin(), vertices_.end());
    listed.push_back(reference_);
    listed.insert(listed.end(), attributes_.begin(), attributes_.end());
    for (AcDbObjectId id : listed) setErased(id, true);
    std::string saved = save("erased.dxf");
    expectSound(saved);
    EXPECT_EQ(entityTypes(saved), (std::vector<std::string>{"LINE"}));
    for (AcDbObjectId id : listed) setErased(id, false);
    saved = save("restored.dxf");
    expectSound(saved);
    EXPECT_EQ(entityTypes(saved).size(), 9u);
}

// A parent is never written without its SEQEND, even when that was erased by itself.
TEST_P(ComplexEntities, SequenceEndStaysWithItsParent) {
    // The SEQEND follows the last attribute, and so does its handle (read or given).
    AcDbObject* obj = nullptr;
    ASSERT_EQ(acdbOpenObject(obj, attributes_.back(), AcDb::kForRead), Acad::eOk);
    AcDbHandle last;
    obj->getAcDbHandle(last);
    obj->close();
    AcDbObjectId seqend;
    ASSERT_EQ(db_.getAcDbObjectId(seqend, false, last + 1), Acad::eOk);
    ASSERT_EQ(acdbOpenObject(obj, seqend, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(obj->groups().type(), "SEQEND");
    obj->close();
    setErased(seqend, true);
    const std::string saved = save("seqend.dxf");
    expectSound(saved);
    EXPECT_EQ(entityTypes(saved).back(), "SEQEND");
}

// Binding the drawing as an external reference copies each parent of its model space with
// its sub-entities and SEQEND; an erased parent is copied with none of them.
TEST_P(ComplexEntities, BindingCopiesParentsWhole) {
    AcApDocument* doc = arx::docs::create(L"Drawing1.dwg");
    ASSERT_NE(doc, nullptr);
    AcDbDatabase* host = doc->database();
    AcDbObjectId btrId;
    ASSERT_EQ(acedXrefOverlay(L"C:\\fixture.dxf", L"FIXTURE", &btrId), Acad::eOk);
    AcDbBlockTableRecord* btr = nullptr;
    ASSERT_EQ(acdbOpenObject(btr, btrId, AcDb::kForRead), Acad::eOk);
    AcDbDatabase* external = btr->xrefDatabase();
    btr->close();
    ASSERT_NE(external, nullptr);
    AcDbBlockTable* table = nullptr;
    ASSERT_EQ(external->getBlockTable(table, AcDb::kForRead), Acad::eOk);
    AcDbBlockTableRecord* model = nullptr;
    ASSERT_EQ(table->getAt(L"*Model_Space", model, AcDb::kForRead), Acad::eOk);
    table->close();
    AcDbBlockTableRecordIterator* it = nullptr;
    ASSERT_EQ(model->newIterator(it), Acad::eOk);
    for (; !it->done(); it->step()) {
        AcDbEntity* e = nullptr;
        ASSERT_EQ(it->getEntity(e, AcDb::kForWrite), Acad::eOk);
        if (AcDbBlockReference::cast(e)) { EXPECT_EQ(e->erase(), Acad::eOk); }
        e->close();
    }
    delete it;
    model->close();

    ASSERT_EQ(acedXrefBind(L"FIXTURE", false, true, host), Acad::eOk);
    const std::string saved = dir_.file("host.dxf");
    ASSERT_EQ(host->saveAs(winPath(saved).c_str()), Acad::eOk) << host->lastFileError().reason;
    ComplexStructure structure = readComplexStructure(saved);
    EXPECT_TRUE(structure.findings.empty()) << describe(structure.findings);
    EXPECT_EQ(blockTypes(saved, "FIXTURE"),
              (std::vector<std::string>{"BLOCK", "LINE", "POLYLINE", "VERTEX", "VERTEX", "SEQEND",
                                        "ENDBLK"}));
}

// A parent that names one of its own vertices as its owner cannot own that vertex too: the
// file is read and saved with the owners it gave, and nothing walks in circles.
TEST(ComplexEntityOwners, ParentOwnedByItsOwnVertexKeepsTheFileOwners) {
    hoststate::resetHost(hoststate::Config{});
    ScratchDir dir;
    std::string text = fixture(Owners::BlockRecord);
    const std::string from = "POLYLINE\n5\n50\n330\n1F\n";
    ASSERT_NE(text.find(from), std::string::npos);
    text.replace(text.find(from), from.size(), "POLYLINE\n5\n50\n330\n51\n");
    writeFileBytes(dir.file("cycle.dxf"), text);
    AcDbDatabase db(false, true);
    ASSERT_EQ(db.readDwgFile(winPath(dir.file("cycle.dxf")).c_str()), Acad::eOk)
        << db.lastFileError().reason;
    ASSERT_EQ(db.saveAs(winPath(dir.file("saved.dxf")).c_str()), Acad::eOk);
    EXPECT_EQ(entityTypes(dir.file("saved.dxf")).size(), 9u);
}

INSTANTIATE_TEST_SUITE_P(Owners, ComplexEntities,
                         ::testing::Values(Owners::BlockRecord, Owners::Parent, Owners::NoHandles),
                         [](const ::testing::TestParamInfo<Owners>& info) {
                             std::string name = nameOf(info.param);
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
}  // namespace mdlx::test

// External references on the host side: overlaying a drawing file (its own database, its
// block named after the file, its reference at the origin, its dependent symbols), binding
// it (an ordinary block holding copies of the external model space with their vertices
// and attributes, the blocks they use, the symbols renamed the host's way), nested
// references, custom entities stopping the bind, insert mode and detaching.
#include "arx/xref/xref.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "arx/db/database.h"
#include "arx/documents/documents_internal.h"
#include "arx/dxf/group_blob.h"
#include "arx/dxf/group_types.h"
#include "arx/entities/block_reference.h"
#include "arx/entities/entity_kinds.h"
#include "arx/entities/polylines.h"
#include "arx/entities/text.h"
#include "arx/objects/db_object_internal.h"
#include "arx/objects/open_object.h"
#include "arx/objects/store_index.h"
#include "arx/tables/block_table.h"
#include "arx/tables/records.h"
#include "arx/xref/deep_clone.h"
#include "core/fault.h"
#include "core/host_state.h"
#include "core/text.h"
#include "dbapi_support.h"
#include "support/drawing_builder.h"
#include "support/temp_dir.h"

namespace mdlx::test {
namespace {

// One entity of a block as the test sees it.
struct Seen {
    std::string type;  // DXF type
    std::wstring layer;
    int color = 0;
    std::wstring block;  // the block a reference inserts
};

class XrefTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        host = doc->database();
    }

    // A difference drawing: a line on a locked layer, a reference with an attribute to a
    // block, a 2D polyline, an MText, and an anonymous block referenced too.
    void makeDrawing(const std::wstring& path) {
        Drawing d;
        d.addLayer(L"WALLS", true);
        d.addLine(0, 0, 10, 0, L"WALLS");
        d.addBlock(L"DOOR");
        d.addReference(L"DOOR", 5, 5, L"D1");
        AcGePoint3dArray pts;
        pts.append(AcGePoint3d(0, 0, 0));
        pts.append(AcGePoint3d(1, 1, 0));
        pts.append(AcGePoint3d(2, 0, 0));
        d.add(new AcDb2dPolyline(AcDb::k2dSimplePoly, pts));
        auto* text = new AcDbMText;
        text->setContents(L"note");
        d.add(text);
        d.addBlock(L"*U1");
        d.addReference(L"*U1", 20, 0, L"U");
        d.save(path);
    }

    AcDbObjectId blockId(AcDbDatabase* db, const wchar_t* name) {
        AcDbBlockTable* t = nullptr;
        EXPECT_EQ(db->getBlockTable(t), Acad::eOk);
        AcDbObjectId id;
        t->getAt(name, id);
        t->close();
        return id;
    }

    std::vector<Seen> entitiesOf(AcDbDatabase* db, const wchar_t* block) {
        std::vector<Seen> out;
        AcDbBlockTableRecord* btr = nullptr;
        EXPECT_EQ(acdbOpenObject(btr, blockId(db, block), AcDb::kForRead), Acad::eOk);
        if (!btr) return out;
        AcDbBlockTableRecordIterator* it = nullptr;
        btr->newIterator(it);
        for (; !it->done(); it->step()) {
            AcDbEntity* e = nullptr;
            it->getEntity(e);
            Seen s;
            s.type = e->groups().type();
            wchar_t* layer = e->layer();
            s.layer = layer;
            acutDelBuffer(layer);
            s.color = e->colorIndex();
            if (auto* ref = AcDbBlockReference::cast(e)) {
                AcDbBlockTableRecord* inner = nullptr;
                if (acdbOpenObject(inner, ref->blockTableRecord(), AcDb::kForRead) == Acad::eOk) {
                    const wchar_t* n = nullptr;
                    inner->getName(n);
                    s.block = n;
                    inner->close();
                }
            }
            out.push_back(s);
            e->close();
        }
        delete it;
        btr->close();
        return out;
    }

    bool hasRecord(const wchar_t* table, const wchar_t* name) {
        if (std::wstring(table) == L"LAYER") {
            AcDbLayerTable* t = nullptr;
            host->getLayerTable(t);
            bool has = t->has(name);
            t->close();
            return has;
        }
        AcDbBlockTable* t = nullptr;
        host->getBlockTable(t);
        bool has = t->has(name);
        t->close();
        return has;
    }

    bool layerLocked(AcDbDatabase* db, const wchar_t* name) {
        AcDbLayerTable* t = nullptr;
        db->getLayerTable(t);
        AcDbLayerTableRecord* l = nullptr;
        bool locked = false;
        if (t->getAt(name, l, AcDb::kForRead) == Acad::eOk) {
            locked = l->isLocked();
            l->close();
        }
        t->close();
        return locked;
    }

    // Paints every entity of the external model space as the markup does.
    void paint(AcDbDatabase* xdb, int color) {
        AcDbBlockTableRecord* ms = nullptr;
        ASSERT_EQ(acdbOpenObject(ms, blockId(xdb, ACDB_MODEL_SPACE), AcDb::kForRead), Acad::eOk);
        AcDbBlockTableRecordIterator* it = nullptr;
        ms->newIterator(it);
        for (; !it->done(); it->step()) {
            AcDbEntity* e = nullptr;
            ASSERT_EQ(it->getEntity(e, AcDb::kForWrite), Acad::eOk);
            EXPECT_EQ(e->setColorIndex(static_cast<std::uint16_t>(color)), Acad::eOk);
            e->close();
        }
        delete it;
        ms->close();
    }

    // The ownership index of `db` as it was kept up to date reads the same as one built
    // afresh from the store.
    void expectIndexAsRebuilt(AcDbDatabase* db) {
        arx::StoreIndex& index = arx::StoreIndex::of(db->store());
        const std::string kept = index.describe();
        index.invalidate();
        EXPECT_EQ(arx::StoreIndex::of(db->store()).describe(), kept);
    }

    AcDbDatabase* host = nullptr;
};

TEST_F(XrefTest, OverlayReadsTheFileIntoItsOwnDatabaseNamedAfterIt) {
    makeDrawing(L"C:\\job\\MDLX_OUN.DWG");
    AcDbObjectId btrId, refId;
    ASSERT_EQ(acedXrefOverlay(L"C:\\job\\MDLX_OUN.DWG", L"C:\\job\\MDLX_OUN.DWG", &btrId, &refId),
              Acad::eOk);
    AcDbBlockTableRecord* btr = nullptr;
    ASSERT_EQ(acdbOpenObject(btr, btrId, AcDb::kForRead), Acad::eOk);
    const wchar_t* name = nullptr;
    btr->getName(name);
    EXPECT_STREQ(name, L"MDLX_OUN");
    EXPECT_EQ(btr->xrefStatus(), AcDb::kXrfResolved);
    EXPECT_TRUE(btr->isFromOverlayReference());
    EXPECT_TRUE(btr->isFromExternalReference());
    AcDbDatabase* xdb = btr->xrefDatabase();
    btr->close();
    ASSERT_NE(xdb, nullptr);
    EXPECT_EQ(xdb->xrefBlockId(), btrId);
    EXPECT_EQ(entitiesOf(xdb, ACDB_MODEL_SPACE).size(), 5u);
    // One reference, in model space at the origin.
    std::vector<Seen> ms = entitiesOf(host, ACDB_MODEL_SPACE);
    ASSERT_EQ(ms.size(), 1u);
    EXPECT_EQ(ms[0].block, L"MDLX_OUN");
    AcDbBlockReference* ref = nullptr;
    ASSERT_EQ(acdbOpenObject(ref, refId, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(ref->position(), AcGePoint3d(0, 0, 0));
    ref->close();
    // Dependent symbols; the shared ones stay the host's.
    EXPECT_TRUE(hasRecord(L"LAYER", L"MDLX_OUN|WALLS"));
    EXPECT_FALSE(hasRecord(L"LAYER", L"MDLX_OUN|0"));
    EXPECT_TRUE(hasRecord(L"BLOCK", L"MDLX_OUN|DOOR"));
    EXPECT_TRUE(layerLocked(host, L"MDLX_OUN|WALLS"));
}

TEST_F(XrefTest, OverlayRefusals) {
    makeDrawing(L"C:\\job\\MDLX_OUN.DWG");
    writeFile(temp.path() + "/job/bad.dwg", "not a drawing\n");
    EXPECT_EQ(acedXrefOverlay(L"C:\\job\\MDLX_OCH.DWG", L"C:\\job\\MDLX_OCH.DWG"),
              Acad::eFileNotFound);
    EXPECT_EQ(acedXrefOverlay(L"C:\\job\\bad.dwg", L"bad"), Acad::eBadDwgFile);
    EXPECT_EQ(acedXrefOverlay(L"", L"x"), Acad::eInvalidInput);
    fault::arm("acedXrefOverlay");
    EXPECT_EQ(acedXrefOverlay(L"C:\\job\\MDLX_OUN.DWG", L"MDLX_OUN"), Acad::eFileAccessErr);
    ASSERT_EQ(acedXrefOverlay(L"C:\\job\\MDLX_OUN.DWG", L"MDLX_OUN"), Acad::eOk);
    EXPECT_EQ(acedXrefOverlay(L"C:\\job\\MDLX_OUN.DWG", L"MDLX_OUN"), Acad::eDuplicateRecordName);
    // Nothing but the one good overlay reached the drawing.
    EXPECT_EQ(entitiesOf(host, ACDB_MODEL_SPACE).size(), 1u);
    EXPECT_FALSE(hasRecord(L"BLOCK", L"MDLX_OCH"));
    ASSERT_EQ(host->saveAs(L"C:\\job\\host.dwg"), Acad::eOk);
    EXPECT_EQ(acedXrefOverlay(L"C:\\job\\host.dwg", L"self"), Acad::eSelfReference);
}

TEST_F(XrefTest, BindCopiesThePaintedModelSpaceIntoAnOrdinaryBlock) {
    makeDrawing(L"C:\\job\\MDLX_OUN.DWG");
    AcDbObjectId btrId;
    ASSERT_EQ(acedXrefOverlay(L"C:\\job\\MDLX_OUN.DWG", L"C:\\job\\MDLX_OUN.DWG", &btrId),
              Acad::eOk);
    AcDbBlockTableRecord* btr = nullptr;
    ASSERT_EQ(acdbOpenObject(btr, btrId, AcDb::kForRead), Acad::eOk);
    AcDbDatabase* xdb = btr->xrefDatabase();
    btr->close();
    paint(xdb, 3);

    ASSERT_EQ(acedXrefBind(L"MDLX_OUN", false, true, host), Acad::eOk);
    ASSERT_EQ(acdbOpenObject(btr, btrId, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(btr->xrefStatus(), AcDb::kXrfNotAnXref);
    EXPECT_EQ(btr->xrefDatabase(), nullptr);
    btr->close();

    std::vector<Seen> bound = entitiesOf(host, L"MDLX_OUN");
    ASSERT_EQ(bound.size(), 5u);
    for (const Seen& s : bound) EXPECT_EQ(s.color, 3) << s.type;
    EXPECT_EQ(bound[0].layer, L"MDLX_OUN$0$WALLS");
    EXPECT_EQ(bound[1].block, L"MDLX_OUN$0$DOOR");
    EXPECT_EQ(bound[4].block.substr(0, 2), L"*U");
    EXPECT_TRUE(layerLocked(host, L"MDLX_OUN$0$WALLS"));
    EXPECT_FALSE(hasRecord(L"LAYER", L"MDLX_OUN|WALLS"));
    EXPECT_FALSE(hasRecord(L"BLOCK", L"MDLX_OUN|DOOR"));
    EXPECT_EQ(entitiesOf(host, L"MDLX_OUN$0$DOOR").size(), 1u);

    // Saved, the file holds the block with its sub-entities, as another reader sees it.
    ASSERT_EQ(host->saveAs(L"C:\\job\\result.dxf"), Acad::eOk);
    std::string out = runEzdxf(R"(
import sys, ezdxf
from ezdxf import recover
doc, auditor = recover.readfile(sys.argv[1])
print("errors", len(auditor.errors))
blk = doc.blocks.get("MDLX_OUN")
print("xref", blk.block.is_xref, blk.block.is_xref_overlay)
for e in blk:
    extra = ""
    if e.dxftype() == "INSERT":
        extra = " attribs=%d name=%s" % (len(e.attribs), e.dxf.name)
    if e.dxftype() == "POLYLINE":
        extra = " vertices=%d" % len(e.vertices)
    print(e.dxftype(), e.dxf.layer, e.dxf.color, extra)
print("locked", doc.layers.get("MDLX_OUN$0$WALLS").is_locked())
print("refs", len(doc.modelspace().query("INSERT[name=='MDLX_OUN']")))
)",
                               {temp.path() + "/job/result.dxf"});
    EXPECT_NE(out.find("errors 0"), std::string::npos) << out;
    EXPECT_NE(out.find("xref False False"), std::string::npos) << out;
    EXPECT_NE(out.find("LINE MDLX_OUN$0$WALLS 3"), std::string::npos) << out;
    EXPECT_NE(out.find("INSERT 0 3  attribs=1 name=MDLX_OUN$0$DOOR"), std::string::npos) << out;
    EXPECT_NE(out.find("POLYLINE 0 3  vertices=3"), std::string::npos) << out;
    EXPECT_NE(out.find("locked True"), std::string::npos) << out;
    EXPECT_NE(out.find("refs 1"), std::string::npos) << out;
}

TEST_F(XrefTest, BoundNamesAreRaisedUntilFreeAndInsertModeKeepsPlainNames) {
    makeDrawing(L"C:\\job\\MDLX_OUN.DWG");
    Drawing h;
    h.addLayer(L"MDLX_OUN$0$WALLS");
    h.addLayer(L"WALLS");
    h.addBlock(L"*U1");
    h.save(L"C:\\job\\host.dwg");
    ASSERT_EQ(host->readDwgFile(L"C:\\job\\host.dwg"), Acad::eOk);
    ASSERT_EQ(acedXrefOverlay(L"C:\\job\\MDLX_OUN.DWG", L"MDLX_OUN"), Acad::eOk);
    ASSERT_EQ(acedXrefBind(L"MDLX_OUN"), Acad::eOk);
    std::vector<Seen> first = entitiesOf(host, L"MDLX_OUN");
    EXPECT_EQ(first[0].layer, L"MDLX_OUN$1$WALLS");
    EXPECT_EQ(first[4].block, L"*U2");  // anonymous blocks take the next free number
    EXPECT_TRUE(hasRecord(L"BLOCK", L"MDLX_OUN$0$DOOR"));

    ASSERT_EQ(acedXrefOverlay(L"C:\\job\\MDLX_OUN.DWG", L"OTHER"), Acad::eOk);
    ASSERT_EQ(acedXrefBind(L"OTHER", true), Acad::eOk);
    std::vector<Seen> bound = entitiesOf(host, L"OTHER");
    EXPECT_EQ(bound[0].layer, L"WALLS");  // the host's own layer
    EXPECT_FALSE(layerLocked(host, L"WALLS"));
    EXPECT_EQ(bound[1].block, L"DOOR");
    EXPECT_FALSE(hasRecord(L"LAYER", L"OTHER|WALLS"));
}

TEST_F(XrefTest, NestedAttachmentsAreBoundWithTheirParentAndOverlaysLeftOut) {
    {
        Drawing y;
        y.addLayer(L"PIPES");
        y.addLine(0, 0, 1, 1, L"PIPES");
        y.save(L"C:\\job\\Y.dwg");
        Drawing z;
        z.addLine(0, 0, 2, 2);
        z.save(L"C:\\job\\Z.dwg");
    }
    makeDrawing(L"C:\\job\\X.dwg");
    // X attaches Y (by a path relative to X) and overlays Z.
    {
        auto xdoc = std::make_unique<AcDbDatabase>(false, true);
        ASSERT_EQ(xdoc->readDwgFile(L"C:\\job\\X.dwg"), Acad::eOk);
        ASSERT_EQ(acedXrefAttach(L"C:\\job\\Y.dwg", L"Y", nullptr, nullptr, nullptr, nullptr,
                                 nullptr, true, xdoc.get()),
                  Acad::eOk);
        ASSERT_EQ(acedXrefOverlay(L"C:\\job\\Z.dwg", L"Z", nullptr, nullptr, nullptr, nullptr,
                                  nullptr, true, xdoc.get()),
                  Acad::eOk);
        ASSERT_EQ(xdoc->saveAs(L"C:\\job\\X.dwg"), Acad::eOk);
    }
    AcDbObjectId btrId;
    ASSERT_EQ(acedXrefOverlay(L"C:\\job\\X.dwg", L"X", &btrId), Acad::eOk);
    AcDbBlockTableRecord* btr = nullptr;
    ASSERT_EQ(acdbOpenObject(btr, btrId, AcDb::kForRead), Acad::eOk);
    AcDbDatabase* xdb = btr->xrefDatabase();
    btr->close();
    ASSERT_NE(xdb, nullptr);
    // The attachment is loaded with X; the overlay is not.
    AcDbBlockTableRecord* inner = nullptr;
    ASSERT_EQ(acdbOpenObject(inner, blockId(xdb, L"Y"), AcDb::kForRead), Acad::eOk);
    EXPECT_NE(inner->xrefDatabase(), nullptr);
    inner->close();
    ASSERT_EQ(acdbOpenObject(inner, blockId(xdb, L"Z"), AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(inner->xrefDatabase(), nullptr);
    EXPECT_EQ(inner->xrefStatus(), AcDb::kXrfUnresolved);
    inner->close();

    ASSERT_EQ(acedXrefBind(L"X"), Acad::eOk);
    std::vector<Seen> bound = entitiesOf(host, L"X");
    std::vector<std::wstring> blocks;
    for (const Seen& s : bound)
        if (!s.block.empty()) blocks.push_back(s.block);
    EXPECT_EQ(blocks.size(), 3u);  // DOOR, *U and Y; no Z
    EXPECT_NE(std::find(blocks.begin(), blocks.end(), L"X$0$Y"), blocks.end());
    std::vector<Seen> y = entitiesOf(host, L"X$0$Y");
    ASSERT_EQ(y.size(), 1u);
    EXPECT_EQ(y[0].layer, L"X$0$Y$0$PIPES");
    EXPECT_FALSE(hasRecord(L"BLOCK", L"X$0$Z"));
    expectIndexAsRebuilt(host);
}

TEST_F(XrefTest, BindsKeepTheHostsIndexUpToDateWithoutRebuildingIt) {
    makeDrawing(L"C:\\job\\MDLX_OUN.DWG");
    makeDrawing(L"C:\\job\\MDLX_NAD.DWG");
    Drawing h;
    h.addLayer(L"WALLS");
    h.addBlock(L"DOOR");
    h.save(L"C:\\job\\host.dwg");
    ASSERT_EQ(host->readDwgFile(L"C:\\job\\host.dwg"), Acad::eOk);
    ASSERT_EQ(acedXrefOverlay(L"C:\\job\\MDLX_OUN.DWG", L"MDLX_OUN"), Acad::eOk);
    ASSERT_EQ(acedXrefOverlay(L"C:\\job\\MDLX_NAD.DWG", L"MDLX_NAD"), Acad::eOk);
    arx::StoreIndex::of(host->store());
    const std::size_t builds = arx::StoreIndex::builds();
    // Bind mode renames the dependent records, insert mode maps them onto the host's own.
    ASSERT_EQ(acedXrefBind(L"MDLX_OUN"), Acad::eOk);
    ASSERT_EQ(acedXrefBind(L"MDLX_NAD", true), Acad::eOk);
    EXPECT_TRUE(hasRecord(L"BLOCK", L"MDLX_OUN$0$DOOR"));
    EXPECT_FALSE(hasRecord(L"BLOCK", L"MDLX_OUN|DOOR"));
    EXPECT_EQ(entitiesOf(host, L"MDLX_NAD").size(), 5u);
    EXPECT_EQ(arx::StoreIndex::builds(), builds);
    expectIndexAsRebuilt(host);
}

// What a copy of the bind must keep: a source object's groups as a comparable text, with the
// values a copy changes left out (handles, which are translated; reactors, dropped when
// they name objects not copied) and its names as they read before the bind renamed them
// ("MDLX_OCH$0$Walls" reads "WALLS", an anonymous block "*U7" reads "*U").
std::vector<std::string> keptGroups(std::string_view run, const std::string& prefix) {
    std::vector<std::string> out;
    dxf::GroupCursor cursor(run);
    dxf::GroupView g;
    bool reactors = false, xdata = false;
    while (cursor.next(g)) {
        if (g.code == 1001) xdata = true;
        if (g.code == 102 && !xdata) reactors = g.value == "{ACAD_REACTORS";
        std::string value(g.value);
        if (dxf::groupType(g.code) == dxf::GroupType::kHandle) {
            if (reactors) continue;
            value = "<handle>";
        } else if (!xdata &&
                   (g.code == 2 || g.code == 3 || g.code == 6 || g.code == 7 || g.code == 8)) {
            if (value.rfind(prefix, 0) == 0) value = value.substr(prefix.size());
            if (value.size() > 2 && value[0] == '*' && std::isdigit(value[2])) value.resize(2);
            value = upperAscii(value);  // names compare without regard to case
        } else if (!xdata && g.code == 70) {
            value = "<flags>";  // symbol flags lose the dependent bits
        }
        out.push_back(std::to_string(g.code) + "=" + value);
    }
    return out;
}

// The records of a block in order, each followed by its sub-entities.
std::vector<const db::ObjectRecord*> contentOf(db::ObjectStore& store,
                                               const db::ObjectRecord& btr) {
    std::vector<const db::ObjectRecord*> out;
    arx::StoreIndex& index = arx::StoreIndex::of(store);
    for (const db::ObjectRecord* e : index.childrenOf(btr)) {
        std::string_view t = e->type();
        if (e->erased() || t == "BLOCK" || t == "ENDBLK") continue;
        out.push_back(e);
        for (const db::ObjectRecord* sub : index.childrenOf(*e))
            if (!sub->erased() || sub->type() == "SEQEND") out.push_back(sub);
    }
    return out;
}

// Every entity of real drawings comes through the bind with all its groups in order: only
// handles, the owner and the names of renamed symbols differ from its source.
TEST_F(XrefTest, BoundCopiesKeepEveryGroupOfTheirSources) {
    for (const char* file : {"dxf/example_2018.dxf", "dxf/flange.dxf", "dxf/sample_2018.dxf",
                             "pairs/ezdxf-Design51/2_Design51_AC1009.dxf"}) {
        SCOPED_TRACE(file);
        writeFile(temp.path() + "/job/MDLX_OCH.DWG", readFile(corpusFile(file)));
        AcDbDatabase target;  // a new drawing for each
        AcDbObjectId btrId;
        ASSERT_EQ(acedXrefOverlay(L"C:\\job\\MDLX_OCH.DWG", L"MDLX_OCH", &btrId, nullptr, nullptr,
                                  nullptr, nullptr, true, &target),
                  Acad::eOk);
        AcDbBlockTableRecord* btr = nullptr;
        ASSERT_EQ(acdbOpenObject(btr, btrId, AcDb::kForRead), Acad::eOk);
        AcDbDatabase* xdb = btr->xrefDatabase();
        btr->close();
        ASSERT_NE(xdb, nullptr);
        std::vector<std::vector<std::string>> sources;
        const db::ObjectRecord* xms = arx::StoreIndex::of(xdb->store()).modelSpace();
        ASSERT_NE(xms, nullptr);
        for (const db::ObjectRecord* r : contentOf(xdb->store(), *xms))
            sources.push_back(keptGroups(r->groups, "MDLX_OCH|"));
        ASSERT_FALSE(sources.empty());
        // An index answers for the records of its own store only, whatever their number.
        EXPECT_TRUE(arx::StoreIndex::of(xdb->store()).childrenOf(*btrId.record()).empty());
        ASSERT_EQ(acedXrefBind(L"MDLX_OCH", false, true, &target), Acad::eOk);
        std::vector<const db::ObjectRecord*> copies = contentOf(target.store(), *btrId.record());
        ASSERT_EQ(copies.size(), sources.size());
        for (std::size_t i = 0; i < copies.size(); ++i)
            EXPECT_EQ(keptGroups(copies[i]->groups, "MDLX_OCH$0$"), sources[i])
                << "entity " << i << " " << copies[i]->type();
        expectIndexAsRebuilt(&target);
    }
}

// A large bind makes its copies on two threads; the drawing it leaves must be the one a
// bind on one thread leaves, byte for byte when saved (records, handles, layout, and the
// application names the copies bring, in the order they are met: the first copies name
// some, the last copies others).
TEST_F(XrefTest, BindsOnTwoThreadsLeaveTheDrawingOneThreadLeaves) {
    struct Restore {
        std::size_t from = arx::xref::Cloner::setTwoThreadsFrom(2);
        ~Restore() { arx::xref::Cloner::setTwoThreadsFrom(from); }
    } restore;
    {
        Drawing d;
        d.addLayer(L"WALLS");
        for (int i = 0; i < 40; ++i) {
            std::uint64_t h = d.addLine(i, 0, i, 10, i % 2 ? L"WALLS" : L"0");
            d.edit<AcDbLine>(h, [i](AcDbLine* line) {
                resbuf* x = acutBuildList(1001, i < 20 ? L"APP_EARLY" : L"APP_LATE", 1000, L"mark",
                                          1001, L"APP_BOTH", 1070, 7, 0);
                EXPECT_EQ(line->setXData(x), Acad::eOk);
                acutRelRb(x);
            });
        }
        d.save(L"C:\\job\\MDLX_XDT.DWG");
    }
    writeFile(temp.path() + "/job/MDLX_OCH.DWG", readFile(corpusFile("dxf/example_2018.dxf")));
    writeFile(temp.path() + "/job/MDLX_OAD.DWG", readFile(corpusFile("dxf/flange.dxf")));
    for (const wchar_t* name : {L"MDLX_XDT", L"MDLX_OCH", L"MDLX_OAD"}) {
        SCOPED_TRACE(utf8(name));
        const std::wstring path = std::wstring(L"C:\\job\\") + name + L".DWG";
        std::string saved[2];
        for (int way = 0; way < 2; ++way) {
            // Two threads from two objects on; then one only.
            arx::xref::Cloner::setTwoThreadsFrom(way == 0 ? 2 : static_cast<std::size_t>(-1));
            AcDbDatabase target;
            AcDbObjectId btrId;
            ASSERT_EQ(acedXrefOverlay(path.c_str(), name, &btrId, nullptr, nullptr, nullptr,
                                      nullptr, true, &target),
                      Acad::eOk);
            ASSERT_EQ(acedXrefBind(name, false, true, &target), Acad::eOk);
            expectIndexAsRebuilt(&target);
            ASSERT_EQ(target.saveAs(L"C:\\job\\bound.dxf"), Acad::eOk);
            saved[way] = readFile(temp.path() + "/job/bound.dxf");
        }
        ASSERT_FALSE(saved[0].empty());
        EXPECT_TRUE(saved[0] == saved[1]) << "the two ways differ";
    }
}

TEST_F(XrefTest, CustomEntitiesStopTheBindBeforeAnythingChanges) {
    makeDrawing(L"C:\\job\\MDLX_ODL.DWG");
    // A proxy entity in model space, as a drawing saved with an application missing has.
    std::string dxf = readFile(temp.path() + "/job/MDLX_ODL.DWG");
    std::size_t ents = dxf.find("ENTITIES");
    std::size_t end = dxf.find("ENDSEC", ents);
    ASSERT_NE(end, std::string::npos);
    std::size_t lineStart = dxf.rfind("\n", dxf.rfind("\n", end) - 1) + 1;
    dxf.insert(lineStart,
               "  0\nACAD_PROXY_ENTITY\n  5\nFFFF0\n100\nAcDbEntity\n  8\n0\n100\n"
               "AcDbProxyEntity\n 90\n498\n 91\n500\n 92\n0\n 93\n0\n 95\n0\n 70\n0\n");
    writeFile(temp.path() + "/job/MDLX_ODL.DWG", dxf);
    ASSERT_EQ(acedXrefOverlay(L"C:\\job\\MDLX_ODL.DWG", L"MDLX_ODL"), Acad::eOk);
    EXPECT_EQ(acedXrefBind(L"MDLX_ODL", false, true, host), Acad::eXrefBindCustomEntities);
    EXPECT_EQ(static_cast<int>(Acad::eXrefBindCustomEntities), 303);
    AcDbBlockTableRecord* btr = nullptr;
    ASSERT_EQ(acdbOpenObject(btr, blockId(host, L"MDLX_ODL"), AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(btr->xrefStatus(), AcDb::kXrfResolved);
    btr->close();
    EXPECT_TRUE(entitiesOf(host, L"MDLX_ODL").empty());
    EXPECT_TRUE(hasRecord(L"LAYER", L"MDLX_ODL|WALLS"));
    EXPECT_FALSE(hasRecord(L"LAYER", L"MDLX_ODL$0$WALLS"));
    // Saved unbound, the drawing keeps an overlay that other readers take as one.
    ASSERT_EQ(host->saveAs(L"C:\\job\\unbound.dxf"), Acad::eOk);
    std::string out = runEzdxf(R"(
import sys, ezdxf
from ezdxf import recover
doc, auditor = recover.readfile(sys.argv[1])
blk = doc.blocks.get("MDLX_ODL")
print("errors", len(auditor.errors), "overlay", blk.block.is_xref_overlay, blk.block.dxf.xref_path)
print("layer", doc.layers.get("MDLX_ODL|WALLS").dxf.flags)
)",
                               {temp.path() + "/job/unbound.dxf"});
    EXPECT_NE(out.find("errors 0 overlay True C:\\job\\MDLX_ODL.DWG"), std::string::npos) << out;
    EXPECT_NE(out.find("layer 52"), std::string::npos) << out;  // locked, dependent, resolved
}

TEST_F(XrefTest, BindRefusalsAndDetach) {
    makeDrawing(L"C:\\job\\MDLX_OUN.DWG");
    Drawing plain;
    EXPECT_EQ(acedXrefBind(L"NOSUCH"), Acad::eKeyNotFound);
    EXPECT_EQ(acedXrefBind(L"*Model_Space"), Acad::eNotApplicable);
    ASSERT_EQ(acedXrefOverlay(L"C:\\job\\MDLX_OUN.DWG", L"MDLX_OUN"), Acad::eOk);
    fault::arm("acedXrefBind");
    EXPECT_EQ(acedXrefBind(L"MDLX_OUN"), Acad::eInvalidContext);
    EXPECT_TRUE(hasRecord(L"LAYER", L"MDLX_OUN|WALLS"));
    ASSERT_EQ(acedXrefDetach(L"MDLX_OUN"), Acad::eOk);
    EXPECT_FALSE(hasRecord(L"BLOCK", L"MDLX_OUN"));
    EXPECT_FALSE(hasRecord(L"LAYER", L"MDLX_OUN|WALLS"));
    EXPECT_TRUE(entitiesOf(host, ACDB_MODEL_SPACE).empty());
}

}  // namespace
}  // namespace mdlx::test

// What the markup painting calls on the host: colours with sub-entities, attributes,
// leader and tolerance dimension-style colours, multileader line colour, MText contents and
// background fill, multiline style elements, layer locks; and a whole corpus drawing
// overlaid, painted the way the markup does and bound, checked in the saved file.
#include <gtest/gtest.h>

#include <string>

#include "arx/db/database.h"
#include "arx/documents/documents_internal.h"
#include "arx/entities/annotations.h"
#include "arx/entities/block_reference.h"
#include "arx/entities/entity_kinds.h"
#include "arx/entities/polylines.h"
#include "arx/entities/text.h"
#include "arx/objects/db_object_internal.h"
#include "arx/objects/open_object.h"
#include "arx/tables/block_table.h"
#include "arx/tables/dictionary.h"
#include "arx/tables/dim_style.h"
#include "arx/tables/records.h"
#include "arx/xref/xref.h"
#include "core/fault.h"
#include "core/host_state.h"
#include "dbapi_support.h"
#include "support/drawing_builder.h"
#include "support/temp_dir.h"

namespace mdlx::test {
namespace {

// Builds a colour from a palette index, used both to paint and to compare colours in the tests
// below.
AcCmColor index(int i) {
    AcCmColor c;
    c.setColorIndex(static_cast<std::uint16_t>(i));
    return c;
}

// Paints every entity of every block definition of `db` (external references excepted)
// and every multiline style in colour `color`, as the markup overlay does.
void paintAll(AcDbDatabase* db, int color) {
    // Entities take the bare index, while leader lines, dimension styles and multiline styles take
    // this AcCmColor form of the same colour.
    AcCmColor c = index(color);
    AcDbBlockTable* table = nullptr;
    ASSERT_EQ(db->getBlockTable(table), Acad::eOk);
    AcDbBlockTableIterator* bit = nullptr;
    ASSERT_EQ(table->newIterator(bit), Acad::eOk);
    // The iterator stays usable once the table is closed; the iterator itself is deleted after the
    // loop.
    table->close();
    for (; !bit->done(); bit->step()) {
        AcDbBlockTableRecord* btr = nullptr;
        ASSERT_EQ(bit->getRecord(btr, AcDb::kForRead), Acad::eOk);
        // Block records that come from an external reference are closed and skipped, so only the
        // drawing's own blocks are painted.
        if (btr->isFromExternalReference()) {
            btr->close();
            continue;
        }
        AcDbBlockTableRecordIterator* it = nullptr;
        ASSERT_EQ(btr->newIterator(it), Acad::eOk);
        for (; !it->done(); it->step()) {
            AcDbEntity* e = nullptr;
            // Each entity is opened for write and is closed before a leader or tolerance is opened
            // again below, so one object is never held open twice.
            ASSERT_EQ(it->getEntity(e, AcDb::kForWrite), Acad::eOk);
            Acad::ErrorStatus es = e->setColorIndex(static_cast<std::uint16_t>(color));
            // A proxy entity may refuse the colour, so its status is not checked; every other
            // entity must accept it.
            if (!e->isKindOf(AcDbProxyEntity::desc())) { EXPECT_EQ(es, Acad::eOk); }
            if (auto* ref = AcDbBlockReference::cast(e)) {
                // Attributes are separate objects that the reference only points to, so each is
                // opened by id and painted on its own; the iterator belongs to the caller and is
                // deleted.
                AcDbObjectIterator* ai = ref->attributeIterator();
                for (; !ai->done(); ai->step()) {
                    AcDbEntity* a = nullptr;
                    ASSERT_EQ(acdbOpenAcDbEntity(a, ai->objectId(), AcDb::kForWrite), Acad::eOk);
                    EXPECT_EQ(a->setColorIndex(static_cast<std::uint16_t>(color)), Acad::eOk);
                    a->close();
                }
                delete ai;
            }
            if (AcDbDimension::cast(e)) e->recordGraphicsModified(false);
            // A multileader keeps its leader line colour apart from the entity colour, so it is
            // set as well.
            if (auto* ml = AcDbMLeader::cast(e)) { EXPECT_EQ(ml->setLeaderLineColor(c), Acad::eOk); }
            if (auto* mt = AcDbMText::cast(e)) {
                // The contents are read and written back through setContents; the buffer that
                // contents() returns belongs to the caller and is released with acutDelBuffer.
                // Background fill is switched off as well.
                wchar_t* text = mt->contents();
                EXPECT_EQ(mt->setContents(text), Acad::eOk);
                acutDelBuffer(text);
                EXPECT_EQ(mt->setBackgroundFill(false), Acad::eOk);
            }
            // The id and both kinds are taken before close, because the pointer may not be used
            // once it is closed.
            AcDbObjectId id = e->objectId();
            bool leader = AcDbLeader::cast(e) != nullptr, fcf = AcDbFcf::cast(e) != nullptr;
            e->close();
            if (leader || fcf) {
                AcDbEntity* again = nullptr;
                ASSERT_EQ(acdbOpenAcDbEntity(again, id, AcDb::kForWrite), Acad::eOk);
                AcDbDimStyleTableRecord* ds = nullptr;
                // getDimstyleData hands back a dimension style record that the caller owns; its
                // line and text colours are set, it is written back with setDimstyleData, and then
                // it is deleted.
                if (leader) { ASSERT_EQ(AcDbLeader::cast(again)->getDimstyleData(ds), Acad::eOk); }
                if (fcf) { ASSERT_EQ(AcDbFcf::cast(again)->getDimstyleData(ds), Acad::eOk); }
                ds->setDimclrd(c);
                ds->setDimclrt(c);
                if (leader) { EXPECT_EQ(AcDbLeader::cast(again)->setDimstyleData(ds), Acad::eOk); }
                if (fcf) { EXPECT_EQ(AcDbFcf::cast(again)->setDimstyleData(ds), Acad::eOk); }
                delete ds;
                again->close();
            }
        }
        delete it;
        btr->close();
    }
    delete bit;
    // Multiline styles live in a dictionary rather than in block records, so they are painted
    // separately: the fill colour, then each element's colour, with the offset and linetype
    // written back as they were read.
    AcDbDictionary* styles = nullptr;
    ASSERT_EQ(db->getMLStyleDictionary(styles), Acad::eOk);
    AcDbDictionaryIterator* di = styles->newIterator();
    for (; !di->done(); di->next()) {
        AcDbObject* o = nullptr;
        ASSERT_EQ(di->getObject(o, AcDb::kForWrite), Acad::eOk);
        auto* style = AcDbMlineStyle::cast(o);
        EXPECT_EQ(style->setFillColor(c), Acad::eOk);
        for (int i = 0; i < style->numElements(); ++i) {
            double offset;
            AcCmColor ec;
            AcDbObjectId lt;
            ASSERT_EQ(style->getElementAt(i, offset, ec, lt), Acad::eOk);
            ec.setColorIndex(static_cast<std::uint16_t>(color));
            EXPECT_EQ(style->setElement(i, offset, ec, lt), Acad::eOk);
        }
        o->close();
    }
    delete di;
    styles->close();
}

using PaintingTest = DocumentTest;

// With the sub-entity flag, a colour set on an owner reaches its attributes and vertices; without
// the flag it reaches only the owner.
TEST_F(PaintingTest, SubEntitiesFollowTheirOwnersColour) {
    Drawing d;
    d.addBlock(L"B");
    std::uint64_t ref = d.addReference(L"B", 0, 0, L"v");
    AcGePoint3dArray pts;
    pts.append(AcGePoint3d(0, 0, 0));
    pts.append(AcGePoint3d(1, 0, 0));
    std::uint64_t poly = d.add(new AcDb2dPolyline(AcDb::k2dSimplePoly, pts));
    for (std::uint64_t h : {ref, poly})
        d.edit<AcDbEntity>(h,
                           [](AcDbEntity* e) { EXPECT_EQ(e->setColorIndex(4, true), Acad::eOk); });
    d.edit<AcDbBlockReference>(ref, [](AcDbBlockReference* r) {
        AcDbObjectIterator* it = r->attributeIterator();
        // The reference to block B was given the value "v", so it has at least one attribute to
        // check.
        ASSERT_FALSE(it->done());
        AcDbEntity* a = it->entity();
        EXPECT_EQ(a->colorIndex(), 4);
        a->close();
        delete it;
    });
    d.edit<AcDb2dPolyline>(poly, [](AcDb2dPolyline* p) {
        AcDbObjectIterator* it = p->vertexIterator();
        int n = 0;
        for (; !it->done(); it->step(), ++n) {
            AcDbEntity* v = it->entity();
            EXPECT_EQ(v->colorIndex(), 4);
            v->close();
        }
        // One vertex for each of the two points the polyline was built from.
        EXPECT_EQ(n, 2);
        delete it;
        // Without sub-entities only the owner changes.
        EXPECT_EQ(p->setColorIndex(6, false), Acad::eOk);
    });
    // After the owner alone was set to 6 in the edit before, the vertex still reads 4.
    d.edit<AcDb2dPolyline>(poly, [](AcDb2dPolyline* p) {
        AcDbObjectIterator* it = p->vertexIterator();
        AcDbEntity* v = it->entity();
        EXPECT_EQ(v->colorIndex(), 4);
        v->close();
        delete it;
    });
}

// Switching off the background fill removes the whole mask, not just its on flag.
TEST_F(PaintingTest, MTextLosesItsBackgroundMaskWhole) {
    Drawing d;
    auto* t = new AcDbMText;
    t->setContents(L"{\\C1;red} and \\c255;true");
    ASSERT_EQ(t->setBackgroundFill(true), Acad::eOk);
    t->groups().setInteger(90, 3, "AcDbMText");  // masked with the window colour
    std::uint64_t h = d.add(t);
    d.edit<AcDbMText>(h, [](AcDbMText* m) {
        EXPECT_TRUE(m->backgroundFillOn());
        EXPECT_EQ(m->setBackgroundFill(false), Acad::eOk);
        EXPECT_FALSE(m->backgroundFillOn());
        // Each of these groups of the mask must be gone after the switch, not only group 90.
        for (int code : {90, 63, 45, 441}) EXPECT_FALSE(m->groups().has(code)) << code;
        EXPECT_EQ(m->setContents(L"plain"), Acad::eOk);
    });
    // The armed fault makes the next setContents fail; the contents keep "plain" from the previous
    // edit, so a failed call leaves the text as it was.
    fault::arm("AcDbMText::setContents");
    d.edit<AcDbMText>(h, [](AcDbMText* m) {
        EXPECT_EQ(m->setContents(L"x"), Acad::eInvalidInput);
        wchar_t* c = m->contents();
        EXPECT_STREQ(c, L"plain");
        acutDelBuffer(c);
    });
    fault::arm("AcDbMText::setBackgroundFill");
    d.edit<AcDbMText>(
        h, [](AcDbMText* m) { EXPECT_EQ(m->setBackgroundFill(false), Acad::eInvalidInput); });
}

// A multiline element set to a true colour and then to an index colour ends up with the index
// colour only, and the other elements are left as they were.
TEST_F(PaintingTest, MultilineElementsDropTheirTrueColour) {
    Drawing d;
    AcDbDictionary* dict = nullptr;
    ASSERT_EQ(d.db()->getMLStyleDictionary(dict), Acad::eOk);
    AcDbObjectId id;
    ASSERT_EQ(dict->getAt(L"Standard", id), Acad::eOk);
    dict->close();
    AcDbMlineStyle* s = nullptr;
    ASSERT_EQ(acdbOpenObject(s, id, AcDb::kForWrite), Acad::eOk);
    AcCmColor rgb;
    rgb.setRGB(10, 20, 30);
    double offset;
    AcCmColor c;
    AcDbObjectId lt;
    ASSERT_EQ(s->getElementAt(0, offset, c, lt), Acad::eOk);
    ASSERT_EQ(s->setElement(0, offset, rgb, lt), Acad::eOk);
    ASSERT_EQ(s->getElementAt(0, offset, c, lt), Acad::eOk);
    EXPECT_EQ(c, rgb);
    // Setting index 2 replaces the RGB colour stored just before, rather than keeping it beside
    // the new one.
    ASSERT_EQ(s->setElement(0, offset, index(2), lt), Acad::eOk);
    ASSERT_EQ(s->getElementAt(0, offset, c, lt), Acad::eOk);
    EXPECT_EQ(c, index(2));
    ASSERT_EQ(s->getElementAt(1, offset, c, lt), Acad::eOk);  // the next one untouched
    EXPECT_NE(c, index(2));
    // Armed faults make setElement fail with eInvalidIndex and setFillColor fail with
    // eInvalidInput.
    fault::arm("AcDbMlineStyle::setElement");
    EXPECT_EQ(s->setElement(0, offset, index(3), lt), Acad::eInvalidIndex);
    fault::arm("AcDbMlineStyle::setFillColor");
    EXPECT_EQ(s->setFillColor(index(3)), Acad::eInvalidInput);
    s->close();
}

// A real drawing with dimensions, a tolerance, a multileader, a multiline, MText,
// attributes, polylines and a table, overlaid, painted and bound: every entity of the
// bound block and of the blocks it uses has the markup colour in the saved file.
TEST_F(PaintingTest, ACorpusDrawingPaintedAndBoundKeepsItsColoursInTheFile) {
    // The corpus drawing is copied into the temporary job folder, which the C:\job path below
    // names, and is overlaid from there as an external reference.
    std::string source = corpusFile("dxf/example_2018.dxf");
    writeFile(temp.path() + "/job/MDLX_OCH.DWG", readFile(source));
    AcDbObjectId btrId;
    ASSERT_EQ(acedXrefOverlay(L"C:\\job\\MDLX_OCH.DWG", L"C:\\job\\MDLX_OCH.DWG", &btrId),
              Acad::eOk);
    AcDbBlockTableRecord* btr = nullptr;
    ASSERT_EQ(acdbOpenObject(btr, btrId, AcDb::kForRead), Acad::eOk);
    // The overlay's own database is painted before binding, so the blocks that binding copies in
    // already carry colour 5.
    AcDbDatabase* xdb = btr->xrefDatabase();
    btr->close();
    paintAll(xdb, 5);
    // The binding turns the overlay into the block MDLX_OCH, and it renames the styles it brings
    // along with the MDLX_OCH$0$ prefix that the multiline style check looks for.
    ASSERT_EQ(acedXrefBind(L"MDLX_OCH", false, true, doc->database()), Acad::eOk);
    ASSERT_EQ(doc->database()->saveAs(L"C:\\job\\result.dxf"), Acad::eOk);
    // The ezdxf script starts from the MDLX_OCH block and walks every insert and dimension
    // geometry block it reaches, once each. It counts the entities it visits and lists every
    // entity, attribute or vertex whose colour is not 5. It also prints the MText background
    // flags, the leader line colours and each multiline style's element colours.
    std::string out = runEzdxf(R"(
import sys, ezdxf
from ezdxf import recover
doc, auditor = recover.readfile(sys.argv[1])
print("errors", len(auditor.errors), [str(x.message) for x in auditor.errors])
def table_color(e):
    # ezdxf keeps a table's groups without its common attributes: read the 62 group.
    for tag in e.xtags.subclasses[1]:
        if tag.code == 62:
            return tag.value
    return 256
seen, wrong, count = set(), [], 0
def walk(name):
    global count
    if name in seen:
        return
    seen.add(name)
    for e in doc.blocks.get(name):
        count += 1
        color = e.dxf.color if e.dxftype() != "ACAD_TABLE" else table_color(e)
        if color != 5:
            wrong.append((name, e.dxftype(), color))
        if e.dxftype() == "INSERT":
            for a in e.attribs:
                if a.dxf.color != 5:
                    wrong.append((name, "ATTRIB", a.dxf.color))
            walk(e.dxf.name)
        if e.dxftype() == "DIMENSION" and e.dxf.hasattr("geometry"):
            walk(e.dxf.geometry)
        if e.dxftype() == "POLYLINE":
            for v in e.vertices:
                if v.dxf.color != 5:
                    wrong.append((name, "VERTEX", v.dxf.color))
        if e.dxftype() == "MTEXT":
            print("mtext bg", e.dxf.hasattr("bg_fill") and e.dxf.bg_fill != 0)
        if e.dxftype() == "MULTILEADER":
            print("leader line", e.dxf.leader_line_color)
walk("MDLX_OCH")
print("entities", count)
print("wrong", wrong)
for s in doc.objects.query("MLINESTYLE"):
    print("mlinestyle", s.dxf.name, [x.color for x in s.elements])
)",
                               {temp.path() + "/job/result.dxf"});
    // The saved file must recover with no auditor errors, and it must list no wrongly coloured
    // entity.
    EXPECT_NE(out.find("errors 0"), std::string::npos) << out;
    EXPECT_NE(out.find("wrong []"), std::string::npos) << out;
    // A walk that reached no entities would make the empty wrong list prove nothing, so a count of
    // zero fails.
    EXPECT_EQ(out.find("entities 0\n"), std::string::npos) << out;
    // At least one MText in the bound blocks must be printed with its background fill off.
    EXPECT_NE(out.find("mtext bg False"), std::string::npos) << out;
    // The Standard multiline style, renamed by the binding, has two elements, and both of them now
    // carry index 5.
    EXPECT_NE(out.find("mlinestyle MDLX_OCH$0$Standard [5, 5]"), std::string::npos) << out;
    // The packed colour of the leader line: by palette index (0xC3), index 5.
    EXPECT_NE(out.find("leader line " + std::to_string(0xC3000005LL - (1LL << 32))),
              std::string::npos)
        << out;
}

}  // namespace
}  // namespace mdlx::test

// The markup overlay of one difference drawing, on job directories made by hand: MText
// inline colours and masks, locked layers, a custom entity that stops the bind, and a
// painting call the host refuses.
#include <gtest/gtest.h>

#include <cstring>

#include "Shared/SH_registry.h"
#include "arx/db/database.h"
#include "arx/documents/documents.h"
#include "arx/entities/entity_kinds.h"
#include "arx/entities/text.h"
#include "arx/tables/block_table.h"
#include "arx/tables/records.h"
#include "core/fault.h"
#include "core/text.h"
#include "support/drawing_builder.h"
#include "ui_results_fixture.h"

namespace mdlx::test {
namespace {

using win::DialogView;

// The hand-made job; C: is the temp directory's c/ folder, as makeJob's mkdir shows.
const wchar_t* const kJob = L"C:\\jobs\\hand.CMP\\";

class UiOverlayTest : public UiResultsTest {
protected:
    // Saves `drawing` as the job's unchanged-old difference drawing, with an extents file.
    void makeJob(Drawing& drawing) {
        temp.mkdir("c/jobs/hand.CMP");
        drawing.save(std::wstring(kJob) + L"MDLX_OUN.DWG");
        std::string bytes;
        // Writes the six doubles 0, 0, 0, 100, 100, 0 byte by byte, least significant byte first,
        // whatever the host's byte order.
        for (double d : {0.0, 0.0, 0.0, 100.0, 100.0, 0.0}) {
            std::uint64_t bits;
            std::memcpy(&bits, &d, 8);
            for (int i = 0; i < 8; ++i) bytes += static_cast<char>((bits >> (8 * i)) & 0xFF);
        }
        writeFile(temp.file("c/jobs/hand.CMP/MDLX_EXT.DAT"), bytes);
    }
    // MDLX_UI_OPENOPEN on the job, the old result drawing chosen.
    void openOldResult() {
        // 1116 is the directory field and 1112 the old-result choice.
        openOpen([](DialogView& d) {
            d.type(1116, kJob);
            d.check(1112, true);
            d.click(IDOK);
        });
    }
    // The entities of the block `block` of the old result drawing, opened for read one at a
    // time and handed to `visit`.
    void forEachEntity(const wchar_t* block, const std::function<void(AcDbEntity*)>& visit) {
        AcApDocument* doc = document(kOldResult);
        ASSERT_NE(doc, nullptr);
        AcDbBlockTable* table = nullptr;
        // An ASSERT failure here returns only from forEachEntity; the calling test goes on.
        ASSERT_EQ(doc->database()->getSymbolTable(table, AcDb::kForRead), Acad::eOk);
        AcDbBlockTableRecord* record = nullptr;
        ASSERT_EQ(table->getAt(block, record, AcDb::kForRead), Acad::eOk) << utf8(block);
        table->close();
        AcDbBlockTableRecordIterator* it = nullptr;
        ASSERT_EQ(record->newIterator(it), Acad::eOk);
        for (; !it->done(); it->step()) {
            AcDbEntity* entity = nullptr;
            ASSERT_EQ(it->getEntity(entity, AcDb::kForRead), Acad::eOk);
            visit(entity);
            // Each entity is closed after visit returns, so visit must not keep the pointer.
            entity->close();
        }
        delete it;
        record->close();
    }
};

TEST_F(UiOverlayTest, MTextLosesItsInlineColoursAndItsMask) {
    struct Case {
        const wchar_t* contents;
        const wchar_t* painted;
    };
    // \C<n>; codes are removed, while a lowercase \c code, a \C with no semicolon (only "\C"
    // goes), an escaped backslash and other codes stay.
    const std::vector<Case> cases = {
        {L"\\C1;red \\C5;blue", L"red blue"},
        {L"keep \\c255;true colour", L"keep \\c255;true colour"},
        {L"\\C3no semicolon", L"3no semicolon"},
        {L"a path C:\\\\Cad;x", L"a path C:\\\\Cad;x"},  // an escaped backslash is text
        {L"{\\C2;\\Lunder} \\P\\C7;next", L"{\\Lunder} \\Pnext"},
        {L"plain", L"plain"},
    };
    Drawing drawing;
    double y = 0;
    for (const Case& c : cases) {
        auto* text = new AcDbMText;
        // y += 10 gives each text its own position; the index comparison below relies on the
        // painted block keeping insertion order.
        text->setLocation(AcGePoint3d(0, y += 10, 0));
        text->setContents(c.contents);
        text->setBackgroundFill(true);
        drawing.add(text);
    }
    makeJob(drawing);
    openOldResult();
    ASSERT_TRUE(boxes().empty()) << utf8(boxes()[0]);
    std::vector<std::wstring> painted;
    forEachEntity(L"MDLX_OUN", [&](AcDbEntity* entity) {
        AcDbMText* text = AcDbMText::cast(entity);
        ASSERT_NE(text, nullptr);
        wchar_t* contents = text->contents();
        painted.push_back(contents);
        acutDelBuffer(contents);
        EXPECT_FALSE(text->backgroundFillOn());
        // Every painted entity gets colour 252 and has its background mask turned off.
        EXPECT_EQ(text->colorIndex(), 252);
    });
    ASSERT_EQ(painted.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(painted[i], cases[i].painted) << utf8(cases[i].contents);
}

TEST_F(UiOverlayTest, LockedLayersArePaintedAndLockedAgain) {
    Drawing drawing;
    drawing.addLayer(L"KEEP", true);
    drawing.addLayer(L"OPEN", false);
    drawing.addLine(0, 0, 10, 0, L"KEEP");
    drawing.addLine(0, 5, 10, 5, L"OPEN");
    makeJob(drawing);
    openOldResult();
    ASSERT_TRUE(boxes().empty()) << utf8(boxes()[0]);
    int lines = 0;
    forEachEntity(L"MDLX_OUN", [&](AcDbEntity* entity) {
        ++lines;
        EXPECT_EQ(entity->colorIndex(), 252);
    });
    EXPECT_EQ(lines, 2);
    AcDbLayerTable* layers = nullptr;
    ASSERT_EQ(document(kOldResult)->database()->getSymbolTable(layers, AcDb::kForRead), Acad::eOk);
    // Bound layers are named block$0$layer. The locked layer is locked again after painting, and
    // the unlocked layer stays unlocked.
    for (auto [name, locked] : {std::pair{L"MDLX_OUN$0$KEEP", true}, {L"MDLX_OUN$0$OPEN", false}}) {
        AcDbLayerTableRecord* layer = nullptr;
        ASSERT_EQ(layers->getAt(name, layer, AcDb::kForRead), Acad::eOk) << utf8(name);
        EXPECT_EQ(layer->isLocked(), locked) << utf8(name);
        layer->close();
    }
    layers->close();
}

TEST_F(UiOverlayTest, ACustomEntityStopsTheBindAndTheDrawingStaysAsItIs) {
    Drawing drawing;
    drawing.addLine(0, 0, 10, 0);
    makeJob(drawing);
    // A proxy entity, as a drawing saved while its application was missing holds one.
    const std::string path = temp.path() + "/c/jobs/hand.CMP/MDLX_OUN.DWG";
    std::string dxf = readFile(path);
    // The ENDSEC that closes the ENTITIES section.
    const std::size_t end = dxf.find("ENDSEC", dxf.find("ENTITIES"));
    ASSERT_NE(end, std::string::npos);
    // The first rfind finds the newline before the "ENDSEC" line, and the second finds the one
    // before its "  0" line. The proxy is therefore inserted as a whole entity just ahead of the
    // section end.
    const std::size_t lineStart = dxf.rfind("\n", dxf.rfind("\n", end) - 1) + 1;
    dxf.insert(lineStart,
               "  0\nACAD_PROXY_ENTITY\n  5\nFFFF0\n100\nAcDbEntity\n  8\n0\n100\n"
               "AcDbProxyEntity\n 90\n498\n 91\n500\n 92\n0\n 93\n0\n 95\n0\n 70\n0\n");
    writeFile(path, dxf);
    openOldResult();
    EXPECT_EQ(boxes(),
              std::vector<std::wstring>{
                  L"Mirandolex error|Bind command failed due to problems with Custom "
                  L"Entities\n(also known as proxies or zombies). Possible solutions:\n1) Make "
                  L"sure the ARX for the Custom Entities can be found.\n2) Make a copy of your "
                  L"drawings without the Custom Entities\n   and compare these.\n3) Inspect the "
                  L"Temporary Drawings and Reports (these are okay) instead\n   of the Result "
                  L"drawings shown in Acad (these are probably corrupted)."});
    // The document stays open, the reference unbound; colours and legend are still given.
    AcApDocument* doc = document(kOldResult);
    ASSERT_NE(doc, nullptr);
    // The block is still an external reference, so the bind did not happen.
    EXPECT_TRUE(markupBlocks(doc).at(L"MDLX_OUN").xref);
    EXPECT_EQ(symbolOf(doc, L"mdlx_clr_oun"), L"\"252\"");
    EXPECT_EQ(symbolOf(doc, L"mdlx_dir"), L"\"C:\\\\jobs\\\\hand.CMP\\\\\"");
}

TEST_F(UiOverlayTest, APaintingCallTheHostRefusesIsAnInternalErrorAndCancels) {
    Drawing drawing;
    drawing.addLine(0, 0, 10, 0);
    makeJob(drawing);
    // Painting fails: two boxes appear (an internal error naming UI_open, then "Command
    // canceled."), and no old result document remains.
    fault::arm("AcDbEntity::setColorIndex");
    openOldResult();
    fault::disarmAll();
    ASSERT_EQ(boxes().size(), 2u);
    EXPECT_NE(boxes()[0].find(L"File   \t: UI_open\n"), std::wstring::npos) << utf8(boxes()[0]);
    EXPECT_EQ(boxes()[1], L"Mirandolex|Command canceled.");
    EXPECT_EQ(document(kOldResult), nullptr);
}

}  // namespace
}  // namespace mdlx::test

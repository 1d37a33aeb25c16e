// The driver's legends in result drawings: a swatch in each markup colour the drawing uses,
// a label per kind and the job directory, beside the markups and sized from them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Shared/SH_registry.h"
#include "arx/db/database.h"
#include "arx/documents/documents.h"
#include "arx/entities/polylines.h"
#include "arx/entities/text.h"
#include "arx/tables/block_table.h"
#include "arx/view/extents.h"
#include "core/text.h"
#include "host/driver.h"
#include "host/legend.h"
#include "ui_results_fixture.h"

namespace mdlx::test {
namespace {

// What a legend drew: its texts with their heights and positions, and its swatches.
struct Legend {
    // One legend text, with its insertion point and its height.
    struct Text {
        std::wstring text;
        double x, y, height;
    };
    std::vector<Text> texts;
    std::vector<int> swatchColors;
    // Starts at 1e300 so that the first text or swatch sets it; an empty legend leaves it at
    // 1e300.
    double minX = 1e300;
};

// Walks model space once and keeps only entities on the legend layer. Each text becomes a Text,
// and each polyline counts as a swatch, giving its colour index and its first vertex's x. A null
// document or a block table that cannot be opened gives an empty Legend.
Legend legendOf(AcApDocument* doc) {
    Legend legend;
    AcDbBlockTable* table = nullptr;
    if (!doc || doc->database()->getSymbolTable(table, AcDb::kForRead) != Acad::eOk) return legend;
    AcDbBlockTableRecord* model = nullptr;
    table->getAt(ACDB_MODEL_SPACE, model, AcDb::kForRead);
    table->close();
    AcDbBlockTableRecordIterator* it = nullptr;
    model->newIterator(it);
    for (; !it->done(); it->step()) {
        AcDbEntity* e = nullptr;
        if (it->getEntity(e, AcDb::kForRead) != Acad::eOk) continue;
        // layer() and textString() return buffers that the caller frees with acutDelBuffer, and
        // both are freed in this loop.
        wchar_t* layer = e->layer();
        if (std::wstring(layer) == hostapp::kLegendLayer) {
            if (AcDbText* text = AcDbText::cast(e)) {
                wchar_t* s = text->textString();
                legend.texts.push_back({s, text->position().x, text->position().y, text->height()});
                legend.minX = std::min(legend.minX, text->position().x);
                acutDelBuffer(s);
            } else if (AcDbPolyline* bar = AcDbPolyline::cast(e)) {
                legend.swatchColors.push_back(bar->colorIndex());
                AcGePoint2d p;
                bar->getPointAt(0, p);
                legend.minX = std::min(legend.minX, p.x);
            }
        }
        acutDelBuffer(layer);
        // Each entity is closed before the iterator steps on.
        e->close();
    }
    delete it;
    model->close();
    return legend;
}

// Only the strings, in model-space order, so the tests compare the legend's wording and its order.
std::vector<std::wstring> textsOf(const Legend& legend) {
    std::vector<std::wstring> texts;
    for (auto& t : legend.texts) texts.push_back(t.text);
    return texts;
}

class UiLegendTest : public UiResultsTest {};

TEST_F(UiLegendTest, EachResultDrawingNamesItsKindsInTheirColours) {
    sampleJob();
    // Stores 30 as the erased colour; the expected old and combined legends use 30 for "Erased",
    // which shows the stored setting is used.
    SH_WriteInt(L"ViewDelColor", 30);
    openNew();
    struct Expected {
        const wchar_t* title;
        std::vector<std::wstring> labels;
        std::vector<int> colors;
    };
    // Every legend reads "Legend", then the labels, then the job directory line. Colours follow
    // the label order. The combined legend leaves out the unchanged-old kind.
    const std::vector<Expected> expected = {
        {kOldResult, {L"Unchanged (old)", L"Changed (old)", L"Erased"}, {252, 6, 30}},
        {kNewResult, {L"Unchanged (new)", L"Changed (new)", L"Added"}, {254, 2, 3}},
        {kCombinedResult,
         {L"Changed (old)", L"Erased", L"Unchanged (new)", L"Changed (new)", L"Added"},
         {6, 30, 254, 2, 3}},
    };
    for (const Expected& e : expected) {
        AcApDocument* doc = document(e.title);
        ASSERT_NE(doc, nullptr);
        const Legend legend = legendOf(doc);
        std::vector<std::wstring> texts = {L"Legend"};
        texts.insert(texts.end(), e.labels.begin(), e.labels.end());
        texts.push_back(L"Job directory: C:\\dwg\\old.CMP\\");
        EXPECT_EQ(textsOf(legend), texts) << utf8(e.title);
        EXPECT_EQ(legend.swatchColors, e.colors) << utf8(e.title);
    }
}

TEST_F(UiLegendTest, TheLegendLiesBesideTheMarkupsAtTheirScale) {
    sampleJob();
    // Unticks 1113 and 1114 (the new and combined choices in ui_open_test.cpp) before OK.
    openNew([](win::DialogView& d) {
        d.check(1113, false);
        d.check(1114, false);
        d.click(IDOK);
    });
    AcApDocument* doc = document(kOldResult);
    ASSERT_NE(doc, nullptr);
    const Legend legend = legendOf(doc);
    ASSERT_FALSE(legend.texts.empty());
    // The markups' extents: those of the difference drawings they were made from.
    AcGePoint3d min(1e300, 1e300, 0), max(-1e300, -1e300, 0);
    // The union of the model-space extents of the old result's three difference drawings.
    for (const char* file : {"MDLX_OUN.DWG", "MDLX_OCH.DWG", "MDLX_ODL.DWG"}) {
        AcDbDatabase db(false, true);
        ASSERT_EQ(db.readDwgFile((L"C:\\dwg\\old.CMP\\" + wide(file)).c_str()), Acad::eOk);
        AcGePoint3d lo, hi;
        ASSERT_TRUE(arx::view::modelSpaceExtents(db, lo, hi)) << file;
        min = AcGePoint3d(std::min(min.x, lo.x), std::min(min.y, lo.y), 0);
        max = AcGePoint3d(std::max(max.x, hi.x), std::max(max.y, hi.y), 0);
    }
    // The larger side: for example, a 1000 × 400 extent gives size 1000, so every text height must
    // lie between 5 and 100.
    const double size = std::max(max.x - min.x, max.y - min.y);
    // The legend's leftmost text or swatch lies to the right of all markups.
    EXPECT_GT(legend.minX, max.x);
    for (const auto& t : legend.texts) {
        // Readable at the drawing's scale: a small part of it, not a speck.
        EXPECT_GT(t.height, size / 200) << utf8(t.text);
        EXPECT_LT(t.height, size / 10) << utf8(t.text);
    }
}

TEST_F(UiLegendTest, ADrawingWithoutMarkupsGetsNoLegend) {
    // Only the driver is installed and there is no job, so both legend functions answer nil and
    // the current drawing gains no legend texts.
    hostapp::installDriver();
    EXPECT_EQ(lisp(L"(mdlx_define_legend)"), L"nil");
    EXPECT_EQ(lisp(L"(mdlx_define_legend_basic)"), L"nil");
    EXPECT_TRUE(legendOf(acDocManager->curDocument()).texts.empty());
}

TEST_F(UiLegendTest, TheBasicLegendNamesTheOldAndTheNewDrawing) {
    sampleJob();
    openNew();
    AcApDocument* doc = document(kCombinedResult);
    ASSERT_NE(doc, nullptr);
    // A document that holds the basic comparison's two blocks, MDLX_ODL and MDLX_NAD.
    ASSERT_EQ(acDocManager->setCurDocument(doc), Acad::eOk);
    std::wstring error;
    // The texts already present are counted first, so only those that drawBasicLegend appends at
    // the end of model space are compared.
    const std::size_t before = legendOf(doc).texts.size();
    ASSERT_TRUE(hostapp::drawBasicLegend(&error)) << utf8(error);
    const std::vector<std::wstring> texts = textsOf(legendOf(doc));
    const std::vector<std::wstring> added(texts.begin() + before, texts.end());
    EXPECT_EQ(added, (std::vector<std::wstring>{L"Legend", L"Old drawing", L"New drawing"}));
}

}  // namespace
}  // namespace mdlx::test

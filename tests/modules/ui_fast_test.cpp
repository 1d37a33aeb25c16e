// The basic comparison (MDLX_UI_FAST): the document it builds from the two drawings chosen
// last, the drawings it cannot read, Cancel in the status window, a bind the host refuses,
// and that every outcome leaves XLOADCTL, the status window, the document's lock, its
// modification flag and its undo recording as they were.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "Shared/SH_registry.h"
#include "arx/db/database.h"
#include "arx/documents/documents_internal.h"
#include "arx/editor/command_line.h"
#include "arx/editor/sysvars.h"
#include "arx/view/extents.h"
#include "core/fault.h"
#include "core/text.h"
#include "support/drawing_builder.h"
#include "ui_results_fixture.h"
#include "win/user.h"
#include "win/window_table.h"

namespace mdlx::test {
namespace {

using win::DialogView;
using win::user;

constexpr int kStatusWindow = 145;
constexpr int kStatusText = 1152;

// Model-space entities of the sample drawings.
constexpr int kSampleOldEntities = 25;
constexpr int kSampleNewEntities = 27;

const wchar_t* const kCustomEntitiesBox =
    L"Mirandolex error|Bind command failed due to problems with Custom Entities\n(also known "
    L"as proxies or zombies). Possible solutions:\n1) Make sure the ARX for the Custom Entities "
    L"can be found.\n2) Make a copy of your drawings without the Custom Entities\n   and "
    L"compare these.\n3) Inspect the Temporary Drawings and Reports (these are okay) instead\n "
    L"  of the Result drawings shown in Acad (these are probably corrupted).";

class UiFastTest : public UiResultsTest {
protected:
    void SetUp() override {
        UiResultsTest::SetUp();
        for (const char* name : {"old", "new"})
            writeFile(temp.file(std::string("c/dwg/") + name + ".dxf"),
                      readFile(std::string(MDLX_SOURCE_DIR) + "/examples/plan-" + name + ".dxf"));
        choose(L"C:\\dwg\\old.dxf", L"C:\\dwg\\new.dxf");
    }
    // The drawings the Compare dialog stores for the basic comparison.
    static void choose(const std::wstring& oldFile, const std::wstring& newFile) {
        ASSERT_TRUE(SH_WriteString(L"LastOldFile", oldFile.c_str()));
        ASSERT_TRUE(SH_WriteString(L"LastNewFile", newFile.c_str()));
    }
    void basicCompare() { EXPECT_TRUE(command(L"MDLX_UI_FAST")); }

    static short shortVar(const wchar_t* name) {
        resbuf rb{};
        EXPECT_EQ(acedGetVar(name, &rb), RTNORM) << utf8(name);
        return rb.resval.rint;
    }
    static void setShortVar(const wchar_t* name, short value) {
        resbuf rb{};
        rb.restype = RTSHORT;
        rb.resval.rint = value;
        ASSERT_EQ(acedSetVar(name, &rb), RTNORM);
    }
    static bool statusWindowOpen() {
        for (HWND w : win::topLevelWindows()) {
            DialogView v(w);
            if (v.templateId() == kStatusWindow && v.isOpen()) return true;
        }
        return false;
    }
    // Presses Cancel in the status window the first time it shows `step`.
    static void cancelAt(const std::wstring& step) {
        auto done = std::make_shared<bool>(false);
        user().onModelessChange(kStatusWindow,
                                [step, done](DialogView& v, const std::vector<std::wstring>&) {
                                    if (*done || v.text(kStatusText) != step) return;
                                    *done = true;
                                    v.click(IDCANCEL);
                                });
    }
    // Every step the status window showed.
    static std::shared_ptr<std::vector<std::wstring>> watchSteps() {
        auto steps = std::make_shared<std::vector<std::wstring>>();
        user().onModelessChange(
            kStatusWindow, [steps](DialogView& v, const std::vector<std::wstring>&) {
                if (v.isOpen() && (steps->empty() || steps->back() != v.text(kStatusText)))
                    steps->push_back(v.text(kStatusText));
            });
        return steps;
    }
    // Copies `sample` ("old" or "new") to C:\dwg\NAME with a proxy entity added.
    void withProxy(const char* sample, const char* name) {
        std::string dxf =
            readFile(std::string(MDLX_SOURCE_DIR) + "/examples/plan-" + sample + ".dxf");
        const std::size_t end = dxf.find("ENDSEC", dxf.find("ENTITIES"));
        ASSERT_NE(end, std::string::npos);
        const std::size_t lineStart = dxf.rfind("\n", dxf.rfind("\n", end) - 1) + 1;
        dxf.insert(lineStart,
                   "  0\nACAD_PROXY_ENTITY\n  5\nFFFF0\n100\nAcDbEntity\n  8\n0\n100\n"
                   "AcDbProxyEntity\n 90\n498\n 91\n500\n 92\n0\n 93\n0\n 95\n0\n 70\n0\n");
        writeFile(temp.file(std::string("c/dwg/") + name), dxf);
    }
    // The view of `doc` frames the extents of what its model space holds: centred on them,
    // tall enough for them, not much taller.
    static void expectZoomedToExtents(AcApDocument* doc) {
        ASSERT_EQ(acDocManager->setCurDocument(doc), Acad::eOk);
        AcGePoint3d min, max;
        ASSERT_TRUE(arx::view::modelSpaceExtents(*doc->database(), min, max));
        resbuf centre{}, size{};
        ASSERT_EQ(acedGetVar(L"VIEWCTR", &centre), RTNORM);
        ASSERT_EQ(acedGetVar(L"VIEWSIZE", &size), RTNORM);
        EXPECT_NEAR(centre.resval.rpoint[0], (min.x + max.x) / 2, (max.x - min.x) * 1e-6);
        EXPECT_NEAR(centre.resval.rpoint[1], (min.y + max.y) / 2, (max.y - min.y) * 1e-6);
        EXPECT_GE(size.resval.rreal, (max.y - min.y) * (1 - 1e-9));
        EXPECT_LT(size.resval.rreal, 3 * std::max(max.x - min.x, max.y - min.y));
    }
};

TEST_F(UiFastTest, ADrawingWithItselfGivesBothBlocksOnTopOfEachOther) {
    choose(L"C:\\dwg\\old.dxf", L"C:\\dwg\\old.dxf");
    short xloadctlWhileBuilding = -1;
    user().onModelessChange(kStatusWindow, [&](DialogView&, const std::vector<std::wstring>&) {
        xloadctlWhileBuilding = shortVar(L"XLOADCTL");
    });
    auto steps = watchSteps();
    basicCompare();
    EXPECT_TRUE(boxes().empty()) << utf8(boxes()[0]);
    // A new unnamed document, the one in front.
    ASSERT_EQ(documentTitles(), (std::vector<std::wstring>{L"Drawing1.dwg", L"Drawing2.dwg"}));
    AcApDocument* doc = document(L"Drawing2.dwg");
    EXPECT_EQ(acDocManager->mdiActiveDocument(), doc);
    const auto blocks = markupBlocks(doc);
    ASSERT_EQ(blocks.size(), 2u);
    for (const auto& [name, colour] :
         std::map<std::wstring, int>{{L"MDLX_ODL", 1}, {L"MDLX_NAD", 3}}) {
        const BlockSeen& seen = blocks.at(name);
        EXPECT_FALSE(seen.xref) << utf8(name);
        EXPECT_EQ(seen.references, 1) << utf8(name);
        EXPECT_EQ(seen.inModelSpace, 1) << utf8(name);
        EXPECT_EQ(seen.entities, kSampleOldEntities) << utf8(name);
        EXPECT_EQ(seen.colors, std::set<int>{colour}) << utf8(name);
    }
    EXPECT_EQ(symbolOf(doc, L"mdlx_clr_odl"), L"\"1\"");
    EXPECT_EQ(symbolOf(doc, L"mdlx_clr_nad"), L"\"3\"");
    for (const wchar_t* unset :
         {L"mdlx_dir", L"mdlx_clr_och", L"mdlx_clr_oun", L"mdlx_clr_nch", L"mdlx_clr_nun"})
        EXPECT_EQ(symbolOf(doc, unset), L"nil") << utf8(unset);
    // The legend request ran in the new document once the command had ended.
    EXPECT_NE(arx::commandLine::printed().find(L"[driver] basic legend of Drawing2.dwg"),
              std::wstring::npos);
    EXPECT_EQ(xloadctlWhileBuilding, 0);
    EXPECT_EQ(shortVar(L"XLOADCTL"), 2);
    EXPECT_FALSE(statusWindowOpen());
    EXPECT_EQ(*steps, (std::vector<std::wstring>{
                          L"New Document\nCreating", L"Old File\nReading", L"Old File\nLoading",
                          L"Old File\nColoring", L"New File\nReading", L"New File\nLoading",
                          L"New File\nColoring", L"Binding", L"Zooming to extents"}));
    EXPECT_EQ(doc->lockMode(true), AcAp::kNotLocked);
    EXPECT_TRUE(doc->database()->undoRecording());
}

TEST_F(UiFastTest, TheOldDrawingInTheErasedColourAndTheNewInTheAddedColour) {
    SH_WriteInt(L"ViewDelColor", 30);
    SH_WriteInt(L"ViewAddColor", 150);
    basicCompare();
    EXPECT_TRUE(boxes().empty()) << utf8(boxes()[0]);
    AcApDocument* doc = document(L"Drawing2.dwg");
    const auto blocks = markupBlocks(doc);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks.at(L"MDLX_ODL").entities, kSampleOldEntities);
    EXPECT_EQ(blocks.at(L"MDLX_ODL").colors, std::set<int>{30});
    EXPECT_EQ(blocks.at(L"MDLX_NAD").entities, kSampleNewEntities);
    EXPECT_EQ(blocks.at(L"MDLX_NAD").colors, std::set<int>{150});
    EXPECT_EQ(symbolOf(doc, L"mdlx_clr_odl"), L"\"30\"");
    EXPECT_EQ(symbolOf(doc, L"mdlx_clr_nad"), L"\"150\"");
}

// The module alone, without the driver's legend: the queued zoom frames the two markups,
// and the building leaves the new document unmodified with undo recording on.
class UiFastWithoutDriverTest : public UiFastTest {
protected:
    bool withDriver() const override { return false; }
};

TEST_F(UiFastWithoutDriverTest, TheZoomFramesTheMarkupsAndTheDrawingStaysUnmodified) {
    basicCompare();
    AcApDocument* doc = document(L"Drawing2.dwg");
    ASSERT_NE(doc, nullptr);
    expectZoomedToExtents(doc);
    EXPECT_TRUE(doc->database()->undoRecording());
    EXPECT_EQ(markupBlocks(doc).size(), 2u);
    // Without a driver the legend function is unknown to the command line.
    EXPECT_NE(arx::commandLine::printed().find(
                  L"; error: no function definition: MDLX_DEFINE_LEGEND_BASIC"),
              std::wstring::npos);
}

TEST_F(UiFastTest, TheZoomRunsBeforeTheLegendAndFramesTheDrawings) {
    basicCompare();
    AcApDocument* doc = document(L"Drawing2.dwg");
    ASSERT_NE(doc, nullptr);
    // The legend lies to the right of what the zoom framed: the view's centre is left of
    // the centre of everything the model space holds now.
    ASSERT_EQ(acDocManager->setCurDocument(doc), Acad::eOk);
    AcGePoint3d min, max;
    ASSERT_TRUE(arx::view::modelSpaceExtents(*doc->database(), min, max));
    resbuf centre{};
    ASSERT_EQ(acedGetVar(L"VIEWCTR", &centre), RTNORM);
    EXPECT_LT(centre.resval.rpoint[0], (min.x + max.x) / 2);
    EXPECT_GT(centre.resval.rpoint[0], min.x);
}

TEST_F(UiFastTest, AnUnreadableDrawingIsToldAndNothingIsMade) {
    struct Case {
        std::wstring oldFile, newFile, box;
    };
    const Case cases[] = {
        {L"C:\\dwg\\gone.dxf", L"C:\\dwg\\new.dxf",
         L"Mirandolex error|Cannot open old drawing for Read access.\n\nOperation canceled."},
        {L"C:\\dwg\\old.dxf", L"C:\\dwg\\gone.dxf",
         L"Mirandolex error|Cannot open new Drawing for Read access.\n\nOperation canceled."},
        {L"C:\\dwg\\gone.dxf", L"C:\\dwg\\gone.dxf",
         L"Mirandolex error|Cannot open old drawing for Read access.\n\nOperation canceled."},
    };
    for (const Case& c : cases) {
        user().reset();
        setShortVar(L"XLOADCTL", 1);
        choose(c.oldFile, c.newFile);
        fault::arm("acedSetVar", 1000);  // counts the calls without failing them
        basicCompare();
        EXPECT_EQ(boxes(), std::vector<std::wstring>{c.box}) << utf8(c.box);
        EXPECT_EQ(documentTitles(), std::vector<std::wstring>{L"Drawing1.dwg"});
        EXPECT_EQ(fault::calls("acedSetVar"), 0) << utf8(c.box);
        EXPECT_EQ(shortVar(L"XLOADCTL"), 1);
        EXPECT_FALSE(user().saw(L"[145]"));
        fault::disarmAll();
    }
}

TEST_F(UiFastTest, CancelAfterTheFirstOverlayClosesTheDocument) {
    cancelAt(L"Old File\nColoring");
    auto steps = watchSteps();
    basicCompare();
    EXPECT_EQ(boxes(), std::vector<std::wstring>{L"Mirandolex|Command canceled."});
    EXPECT_EQ(documentTitles(), std::vector<std::wstring>{L"Drawing1.dwg"});
    // The second overlay, the binds, the zoom and the legend were skipped.
    for (const std::wstring& step : *steps)
        EXPECT_EQ(step.find(L"New File"), std::wstring::npos) << utf8(step);
    EXPECT_TRUE(user().saw(L"Canceling"));
    EXPECT_EQ(arx::commandLine::printed().find(L"basic legend"), std::wstring::npos);
    EXPECT_EQ(shortVar(L"XLOADCTL"), 2);
    EXPECT_FALSE(statusWindowOpen());
}

// Cancel pressed as the zoom is under way still closes the document; what was queued for
// it goes with it.
TEST_F(UiFastTest, CancelAtTheZoomClosesTheDocumentWithWhatWasQueued) {
    cancelAt(L"Zooming to extents");
    basicCompare();
    EXPECT_EQ(boxes(), std::vector<std::wstring>{L"Mirandolex|Command canceled."});
    EXPECT_EQ(documentTitles(), std::vector<std::wstring>{L"Drawing1.dwg"});
    EXPECT_EQ(arx::commandLine::printed().find(L"basic legend"), std::wstring::npos);
    EXPECT_EQ(arx::commandLine::printed().find(L"error"), std::wstring::npos);
    EXPECT_EQ(shortVar(L"XLOADCTL"), 2);
}

TEST_F(UiFastTest, AnOverlayTheHostRefusesCancels) {
    writeFile(temp.file("c/dwg/broken.dxf"), "  0\nSECTION\n  2\nENTITIES\nten\nLINE\n");
    choose(L"C:\\dwg\\old.dxf", L"C:\\dwg\\broken.dxf");
    basicCompare();
    EXPECT_EQ(boxes(), (std::vector<std::wstring>{
                           L"Mirandolex error|Could not open xref C:\\dwg\\broken.dxf\n\nOperation "
                           L"canceled.",
                           L"Mirandolex|Command canceled."}));
    EXPECT_EQ(documentTitles(), std::vector<std::wstring>{L"Drawing1.dwg"});
    EXPECT_EQ(shortVar(L"XLOADCTL"), 2);
    EXPECT_FALSE(statusWindowOpen());
}

// The host refuses to bind a drawing with a custom entity: the document keeps both
// references unbound and still gets its colours, zoom and legend.
TEST_F(UiFastTest, ABindTheHostRefusesLeavesTheReferencesWithZoomAndLegend) {
    withProxy("old", "proxy.dxf");
    choose(L"C:\\dwg\\proxy.dxf", L"C:\\dwg\\new.dxf");
    basicCompare();
    EXPECT_EQ(boxes(), std::vector<std::wstring>{kCustomEntitiesBox});
    ASSERT_EQ(documentTitles(), (std::vector<std::wstring>{L"Drawing1.dwg", L"Drawing2.dwg"}));
    AcApDocument* doc = document(L"Drawing2.dwg");
    const auto blocks = markupBlocks(doc);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_TRUE(blocks.at(L"MDLX_ODL").xref);
    EXPECT_TRUE(blocks.at(L"MDLX_NAD").xref);  // not tried after the first refusal
    EXPECT_EQ(symbolOf(doc, L"mdlx_clr_odl"), L"\"1\"");
    EXPECT_EQ(symbolOf(doc, L"mdlx_clr_nad"), L"\"3\"");
    EXPECT_NE(arx::commandLine::printed().find(L"[driver] basic legend of Drawing2.dwg"),
              std::wstring::npos);
    EXPECT_EQ(doc->lockMode(true), AcAp::kNotLocked);
    EXPECT_EQ(shortVar(L"XLOADCTL"), 2);
}

TEST_F(UiFastTest, ABindRefusedForAnotherReasonIsToldAsUnknown) {
    fault::arm("acedXrefBind", 2);  // the new drawing's
    basicCompare();
    fault::disarmAll();
    EXPECT_EQ(boxes(), std::vector<std::wstring>{
                           L"Mirandolex error|Bind command failed due to unknown reasons."});
    const auto blocks = markupBlocks(document(L"Drawing2.dwg"));
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_FALSE(blocks.at(L"MDLX_ODL").xref);
    EXPECT_TRUE(blocks.at(L"MDLX_NAD").xref);
    EXPECT_NE(arx::commandLine::printed().find(L"basic legend"), std::wstring::npos);
}

// A host call that fails after the document exists: one internal-error box, and the
// document stays as far as it was built, but unlocked, with its modification flag and undo
// recording as they were; XLOADCTL and the status window are undone.
TEST_F(UiFastTest, AFailedHostCallLeavesTheDocumentUnlockedAndRestoresTheRest) {
    struct Case {
        const char* point;
        int nth;
        const wchar_t* unit;
        bool documentStays;
        // The flag as the document was made; not when the flag could not be put back, nor
        // once the zoom queued before the failure has changed the view, as a person's would.
        bool unmodified;
    };
    const Case cases[] = {
        {"AcApDocManager::appContextNewDocument", 1, L"UI_fast", false, true},
        {"AcApDocManager::lockDocument", 1, L"UI_fast", true, true},
        // The erased colour, read while the document is locked (the two drawings' paths
        // are the first two reads of the store).
        {"RegCreateKeyExW", 3, L"..\\Shared\\SH_registry", true, true},
        {"AcApDocument::popDbmod", 1, L"UI_fast", true, false},
        {"acedPrompt", 1, L"UI_fast", true, true},
        {"acedPutSym", 1, L"UI_open", true, true},
        {"AcApDocManager::sendStringToExecute", 1, L"UI_fast", true, true},
        {"AcApDocManager::sendStringToExecute", 2, L"UI_fast", true, false},
    };
    for (const Case& c : cases) {
        user().reset();
        while (arx::docs::count() > 1) arx::docs::close(arx::docs::at(1));
        fault::arm(c.point, c.nth);
        basicCompare();
        fault::disarmAll();
        ASSERT_EQ(boxes().size(), 1u) << c.point;
        EXPECT_NE(boxes()[0].find(L"File   \t: " + std::wstring(c.unit) + L"\n"),
                  std::wstring::npos)
            << c.point << " " << utf8(boxes()[0]);
        EXPECT_EQ(arx::docs::count(), c.documentStays ? 2 : 1) << c.point;
        if (arx::docs::count() == 2) {
            AcApDocument* doc = arx::docs::at(1);
            EXPECT_EQ(doc->lockMode(true), AcAp::kNotLocked) << c.point;
            EXPECT_TRUE(doc->database()->undoRecording()) << c.point;
            if (c.unmodified) {
                EXPECT_EQ(doc->dbmod(), 0) << c.point;
            }
        }
        // No legend for a document whose building failed.
        EXPECT_EQ(arx::commandLine::printed().find(L"basic legend"), std::wstring::npos) << c.point;
        EXPECT_EQ(shortVar(L"XLOADCTL"), 2) << c.point;
        EXPECT_FALSE(statusWindowOpen()) << c.point;
    }
}

// XLOADCTL that cannot be read is reported; the comparison is still made, and nothing that
// was not pushed is popped.
TEST_F(UiFastTest, AnUnreadableXloadctlIsReportedAndTheComparisonGoesOn) {
    fault::arm("acedGetVar", 2);  // after SDI
    basicCompare();
    fault::disarmAll();
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_NE(boxes()[0].find(L"File   \t: UI_util\n"), std::wstring::npos) << utf8(boxes()[0]);
    EXPECT_EQ(markupBlocks(document(L"Drawing2.dwg")).size(), 2u);
    EXPECT_EQ(shortVar(L"XLOADCTL"), 2);
}

TEST_F(UiFastTest, XloadctlComesBackWhateverItWas) {
    for (short before : {0, 1, 2}) {
        setShortVar(L"XLOADCTL", before);
        basicCompare();
        EXPECT_EQ(shortVar(L"XLOADCTL"), before);
    }
    EXPECT_EQ(arx::docs::count(), 4);
}

}  // namespace
}  // namespace mdlx::test

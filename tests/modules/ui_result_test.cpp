// Building result drawings from a compare job: what each result drawing holds, what the
// user is told when a piece is missing or refused, Cancel in the status window, and that
// every outcome leaves XLOADCTL, the status window and the document locks as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>

#include "Shared/SH_registry.h"
#include "arx/db/database.h"
#include "arx/documents/documents_internal.h"
#include "arx/editor/command_line.h"
#include "arx/editor/sysvars.h"
#include "arx/view/extents.h"
#include "core/fault.h"
#include "core/text.h"
#include "ui_results_fixture.h"
#include "win/user.h"
#include "win/window_table.h"

namespace mdlx::test {
namespace {

using win::DialogView;
using win::user;

// Builds result drawings from compare jobs through the fixture's openNew and checks the documents
// that result. sampleJob or runJob makes a job directory holding difference drawings, reports and
// an extents file, and openNew runs the open command, optionally with a script for its choice
// dialog. The checks read each document's markup blocks, LISP symbols, file name and view
// variables, along with the message boxes and the scripted user's log. Most tests also require
// that XLOADCTL is back at 2 and that the status window is closed, whatever the outcome.
constexpr int kStatusWindow = 145;
// The status text is the drawing's title, a newline and the step, such as the combined result's
// title followed by Loading.
constexpr int kStatusText = 1152;

// The colours of a fresh registry (the settings' defaults).
const std::map<std::wstring, int> kDefaultColors = {{L"MDLX_OUN", 252}, {L"MDLX_OCH", 6},
                                                    {L"MDLX_ODL", 1},   {L"MDLX_NUN", 254},
                                                    {L"MDLX_NCH", 2},   {L"MDLX_NAD", 3}};

// Entities of the sample pair by kind (the sample's summary report: 17 unchanged, 6 changed,
// 2 erased, 4 added).
const std::map<std::wstring, int> kSampleCounts = {{L"MDLX_OUN", 17}, {L"MDLX_OCH", 6},
                                                   {L"MDLX_ODL", 2},  {L"MDLX_NUN", 17},
                                                   {L"MDLX_NCH", 6},  {L"MDLX_NAD", 4}};

// Adds to the results fixture: readers of system variables, a status window probe, a Cancel
// trigger, the markup check and the extents writer.
class UiResultTest : public UiResultsTest {
protected:
    // Each reader takes the union member for the type it expects. A failed read is reported by the
    // EXPECT, and the function then returns the zeroed resbuf's value.
    static short shortVar(const wchar_t* name) {
        resbuf rb{};
        EXPECT_EQ(acedGetVar(name, &rb), RTNORM) << utf8(name);
        return rb.resval.rint;
    }
    static std::vector<double> pointVar(const wchar_t* name) {
        resbuf rb{};
        EXPECT_EQ(acedGetVar(name, &rb), RTNORM) << utf8(name);
        return {rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]};
    }
    static double realVar(const wchar_t* name) {
        resbuf rb{};
        EXPECT_EQ(acedGetVar(name, &rb), RTNORM) << utf8(name);
        return rb.resval.rreal;
    }
    // Scans the top-level windows for an open window of template 145, to prove after a command
    // that the modeless status window was closed.
    static bool statusWindowOpen() {
        for (HWND w : win::topLevelWindows()) {
            DialogView v(w);
            if (v.templateId() == kStatusWindow && v.isOpen()) return true;
        }
        return false;
    }
    // Presses Cancel in the status window the first time it shows `step`.
    static void cancelAt(const std::wstring& step) {
        // The copies of the handler share this flag, so Cancel is pressed only once, even if the
        // same step text is shown again.
        auto done = std::make_shared<bool>(false);
        user().onModelessChange(kStatusWindow,
                                [step, done](DialogView& v, const std::vector<std::wstring>&) {
                                    if (*done || v.text(kStatusText) != step) return;
                                    *done = true;
                                    v.click(IDCANCEL);
                                });
    }
    // The markup blocks expected for the codes, in the sample's counts.
    static void expectMarkups(AcApDocument* doc, const std::vector<std::wstring>& names) {
        ASSERT_NE(doc, nullptr);
        // found is compared with a sorted list, so markupBlocks must yield the names in sorted
        // order.
        const auto blocks = markupBlocks(doc);
        std::vector<std::wstring> found;
        for (auto& [name, seen] : blocks) found.push_back(name);
        std::vector<std::wstring> wanted = names;
        std::sort(wanted.begin(), wanted.end());
        EXPECT_EQ(found, wanted);
        // Each block must be bound rather than left as an overlay, inserted once in model space,
        // drawn in its default colour alone, and hold the sample's count of entities.
        for (auto& [name, seen] : blocks) {
            EXPECT_FALSE(seen.xref) << utf8(name);
            EXPECT_EQ(seen.references, 1) << utf8(name);
            EXPECT_EQ(seen.inModelSpace, 1) << utf8(name);
            EXPECT_EQ(seen.colors, std::set<int>{kDefaultColors.at(name)}) << utf8(name);
            EXPECT_EQ(seen.entities, kSampleCounts.at(name)) << utf8(name);
        }
    }
    // Writes the extents file of `jobDir`: two points of three little-endian doubles.
    void writeExtents(const std::wstring& jobDir, std::vector<double> numbers) {
        // The bytes are written low to high whatever the host's byte order. Six numbers give 48
        // bytes, and fewer numbers make a short file, as in
        // AShortExtentsFileIsToldLikeAMissingOne.
        std::string bytes;
        for (double d : numbers) {
            std::uint64_t bits;
            std::memcpy(&bits, &d, 8);
            for (int i = 0; i < 8; ++i) bytes += static_cast<char>((bits >> (8 * i)) & 0xFF);
        }
        writeFile(jobFile(jobDir, "MDLX_EXT.DAT"), bytes);
    }
};

TEST_F(UiResultTest, TheSampleJobOpensAsThreeResultDrawings) {
    const std::wstring job = sampleJob();
    ASSERT_EQ(job, L"C:\\dwg\\old.CMP\\");
    // -1 shows that the handler never ran.
    short xloadctlWhileBuilding = -1;
    std::set<std::wstring> steps;
    // Records XLOADCTL and the step each time the status window changes.
    user().onModelessChange(kStatusWindow, [&](DialogView& v, const std::vector<std::wstring>&) {
        xloadctlWhileBuilding = shortVar(L"XLOADCTL");
        steps.insert(v.text(kStatusText));
    });
    openNew();
    EXPECT_TRUE(boxes().empty()) << utf8(boxes()[0]);
    EXPECT_EQ(documentTitles(), (std::vector<std::wstring>{L"Drawing1.dwg", kOldResult, kNewResult,
                                                           kCombinedResult}));
    expectMarkups(document(kOldResult), {L"MDLX_OUN", L"MDLX_OCH", L"MDLX_ODL"});
    expectMarkups(document(kNewResult), {L"MDLX_NUN", L"MDLX_NCH", L"MDLX_NAD"});
    expectMarkups(document(kCombinedResult),
                  {L"MDLX_NUN", L"MDLX_OCH", L"MDLX_NCH", L"MDLX_ODL", L"MDLX_NAD"});
    for (const wchar_t* title : {kOldResult, kNewResult, kCombinedResult}) {
        AcApDocument* doc = document(title);
        ASSERT_NE(doc, nullptr);
        // Symbols are compared in printed form, so the string's quotes appear and each backslash
        // is doubled.
        EXPECT_EQ(symbolOf(doc, L"mdlx_dir"), L"\"C:\\\\dwg\\\\old.CMP\\\\\"");
        EXPECT_EQ(symbolOf(doc, L"MDLX_CLR_OUN"), L"\"252\"");
        EXPECT_EQ(symbolOf(doc, L"mdlx_clr_och"), L"\"6\"");
        EXPECT_EQ(symbolOf(doc, L"mdlx_clr_odl"), L"\"1\"");
        EXPECT_EQ(symbolOf(doc, L"mdlx_clr_nun"), L"\"254\"");
        EXPECT_EQ(symbolOf(doc, L"mdlx_clr_nch"), L"\"2\"");
        EXPECT_EQ(symbolOf(doc, L"mdlx_clr_nad"), L"\"3\"");
        // Named by the empty save into the job directory.
        EXPECT_EQ(std::wstring(doc->fileName()), job + title);
        EXPECT_TRUE(jobFileExists(job, utf8(title)));
        // The driver's legend ran in each of them once the command ended.
        EXPECT_NE(arx::commandLine::printed().find(L"[driver] legend of " + std::wstring(title)),
                  std::wstring::npos);
    }
    EXPECT_TRUE(user().saw(L"[program started] notepad C:\\dwg\\old.CMP\\MDLX_SUM.TXT"));
    EXPECT_TRUE(user().saw(L"[program started] notepad C:\\dwg\\old.CMP\\MDLX_TBL.TXT"));
    // XLOADCTL is 0 while the drawings are built and back at its earlier 2 afterwards.
    EXPECT_EQ(xloadctlWhileBuilding, 0);
    EXPECT_EQ(shortVar(L"XLOADCTL"), 2);
    EXPECT_FALSE(statusWindowOpen());
    // The status window told each step under the drawing's title and kept the focus.
    for (const wchar_t* step : {L"Creating new document", L"Loading", L"Coloring", L"Binding"})
        EXPECT_TRUE(steps.count(std::wstring(kCombinedResult) + L"\n" + step)) << utf8(step);
    EXPECT_TRUE(user().saw(L"[145] keeps the focus"));
    // The last result built stays in front.
    EXPECT_EQ(acDocManager->mdiActiveDocument(), document(kCombinedResult));
}

TEST_F(UiResultTest, AnEarlierResultFileBecomesTheBackup) {
    const std::wstring job = sampleJob();
    writeFile(jobFile(job, "Mirandolex - Old drawing.dwg"), "an earlier result");
    openNew([](DialogView& d) {
        // Clearing 1113 and 1114 leaves only the old-drawing result to build, as the titles in
        // later tests show.
        d.check(1113, false);
        d.check(1114, false);
        d.click(IDOK);
    });
    EXPECT_TRUE(boxes().empty()) << utf8(boxes()[0]);
    // The earlier result is kept as .bak before the save writes the new file.
    EXPECT_EQ(readFile(jobFile(job, "Mirandolex - Old drawing.bak")), "an earlier result");
    // The new file is the empty drawing of the save; the markups live in the document.
    EXPECT_NE(readFile(jobFile(job, "Mirandolex - Old drawing.dwg")).find("AC1032"),
              std::string::npos);
}

TEST_F(UiResultTest, AJobOfIdenticalDrawingsOpensOnlyTheReports) {
    writeFile(temp.file("c/dwg/old.dxf"),
              readFile(std::string(MDLX_SOURCE_DIR) + "/examples/plan-old.dxf"));
    writeFile(temp.file("c/dwg/same.dxf"),
              readFile(std::string(MDLX_SOURCE_DIR) + "/examples/plan-old.dxf"));
    const std::wstring job = runJob("old.dxf", "same.dxf");
    std::vector<bool> enabled, checked;
    openNew([&](DialogView& d) {
        for (int id : {1112, 1113, 1114}) {
            enabled.push_back(d.enabled(id));
            checked.push_back(d.checked(id));
        }
        d.click(IDOK);
    });
    // With identical drawings all three choices are disabled, yet they stay checked, and no result
    // drawing is built.
    EXPECT_EQ(enabled, std::vector<bool>(3, false));
    EXPECT_EQ(checked, std::vector<bool>(3, true));  // the stored choices, kept
    EXPECT_EQ(documentTitles(), std::vector<std::wstring>{L"Drawing1.dwg"});
    EXPECT_TRUE(user().saw(L"[program started] notepad " + job + L"MDLX_SUM.TXT"));
    EXPECT_TRUE(user().saw(L"[program started] notepad " + job + L"MDLX_TBL.TXT"));
    EXPECT_TRUE(boxes().empty());
}

TEST_F(UiResultTest, OnlyTheDifferenceDrawingsThatExistAreBound) {
    const std::wstring job = sampleJob();
    // Removing the changed-entity drawings of both sides drops those blocks from every result that
    // would bind them.
    std::filesystem::remove(jobFile(job, "MDLX_OCH.DWG"));
    std::filesystem::remove(jobFile(job, "MDLX_NCH.DWG"));
    openNew();
    EXPECT_TRUE(boxes().empty()) << utf8(boxes()[0]);
    expectMarkups(document(kOldResult), {L"MDLX_OUN", L"MDLX_ODL"});
    expectMarkups(document(kNewResult), {L"MDLX_NUN", L"MDLX_NAD"});
    expectMarkups(document(kCombinedResult), {L"MDLX_NUN", L"MDLX_ODL", L"MDLX_NAD"});
}

TEST_F(UiResultTest, ASideWithoutDifferenceDrawingsGetsNoDocument) {
    const std::wstring job = sampleJob();
    // With no old-side drawing there is no old result, and the new and combined results are still
    // built.
    for (const char* file : {"MDLX_OUN.DWG", "MDLX_OCH.DWG", "MDLX_ODL.DWG"})
        std::filesystem::remove(jobFile(job, file));
    openNew();
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(documentTitles(),
              (std::vector<std::wstring>{L"Drawing1.dwg", kNewResult, kCombinedResult}));
}

TEST_F(UiResultTest, OpeningTheSameJobTwiceActivatesTheResultsAlreadyOpen) {
    sampleJob();
    openNew();
    ASSERT_EQ(arx::docs::count(), 4);
    // Another document is made active. The second openNew must not build again, so only this
    // document adds to the count.
    arx::docs::create(L"C:\\dwg\\other.dwg");
    openNew();
    EXPECT_EQ(arx::docs::count(), 5);
    EXPECT_EQ(acDocManager->mdiActiveDocument(), document(kCombinedResult));
    EXPECT_TRUE(boxes().empty());
}

TEST_F(UiResultTest, AResultOfTheSameNameFromAnotherJobIsNotTakenForThisOne) {
    sampleJob();
    openNew([](DialogView& d) {
        d.check(1113, false);
        d.check(1114, false);
        d.click(IDOK);
    });
    // Another job of the same drawings: the next numbered directory.
    const std::wstring second = runJob("old.dxf", "new.dxf");
    // The second job gets the next numbered directory because old.CMP already exists.
    ASSERT_EQ(second, L"C:\\dwg\\old_1.CMP\\");
    openNew([](DialogView& d) {
        d.check(1113, false);
        d.check(1114, false);
        d.click(IDOK);
    });
    int oldResults = 0;
    for (const std::wstring& title : documentTitles()) oldResults += title == kOldResult;
    // Two documents share the old result's title, and the active one belongs to the second job.
    EXPECT_EQ(oldResults, 2);
    EXPECT_EQ(symbolOf(acDocManager->mdiActiveDocument(), L"mdlx_dir"),
              L"\"C:\\\\dwg\\\\old_1.CMP\\\\\"");
}

TEST_F(UiResultTest, AMissingExtentsFileIsToldAndTheDrawingIsStillBuilt) {
    const std::wstring job = sampleJob();
    std::filesystem::remove(jobFile(job, "MDLX_EXT.DAT"));
    openNew([](DialogView& d) {
        d.check(1113, false);
        d.check(1114, false);
        d.click(IDOK);
    });
    EXPECT_EQ(boxes(),
              std::vector<std::wstring>{L"Mirandolex error|Cannot open or read file with EXTENTS "
                                        L"information.\nIf needed use ZOOM EXTENTS."});
    expectMarkups(document(kOldResult), {L"MDLX_OUN", L"MDLX_OCH", L"MDLX_ODL"});
}

TEST_F(UiResultTest, AShortExtentsFileIsToldLikeAMissingOne) {
    const std::wstring job = sampleJob();
    writeExtents(job, {0, 0, 0, 10, 10});  // 40 bytes
    openNew([](DialogView& d) {
        d.check(1113, false);
        d.check(1114, false);
        d.click(IDOK);
    });
    EXPECT_EQ(boxesStartingWith(L"Cannot open or read file with EXTENTS information."), 1);
    EXPECT_NE(document(kOldResult), nullptr);
}

TEST_F(UiResultTest, TheViewFramesTheExtentsRectangleInEitherPointOrder) {
    const std::wstring job = sampleJob();
    std::vector<std::vector<double>> views;
    // The three records describe the same rectangle from (10,20) to (110,70): in order, reversed,
    // and with the y values swapped between the points.
    for (auto numbers :
         {std::vector<double>{10, 20, 0, 110, 70, 5}, std::vector<double>{110, 70, 5, 10, 20, 0},
          std::vector<double>{10, 70, 0, 110, 20, 0}}) {
        while (arx::docs::count() > 1) arx::docs::close(arx::docs::at(1));
        // The earlier results were closed first, so this open builds a new old result instead of
        // activating the one still open.
        writeExtents(job, numbers);
        openNew([](DialogView& d) {
            d.check(1113, false);
            d.check(1114, false);
            d.check(1118, false);
            d.check(1119, false);
            d.check(1112, true);
            d.click(IDOK);
        });
        AcApDocument* doc = document(kOldResult);
        ASSERT_NE(doc, nullptr);
        ASSERT_EQ(acDocManager->setCurDocument(doc), Acad::eOk);
        std::vector<double> view = pointVar(L"VIEWCTR");
        view.push_back(realVar(L"VIEWSIZE"));
        views.push_back(view);
    }
    // The centre x is (10+110)/2 = 60, the centre y is (20+70)/2 = 45, and VIEWSIZE is the height
    // 70-20 = 50. The centre's z is 0 even where the points' z values are 0 and 5.
    const std::vector<double> expected = {60, 45, 0, 50};
    for (const auto& view : views) {
        ASSERT_EQ(view.size(), 4u);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(view[i], expected[i], 1e-9) << i;
    }
    EXPECT_TRUE(boxes().empty());
}

// Drawings whose extents were never stored give the host's marker (1e20 down to -1e20): the
// view is then fitted to the markups and the legend once they are drawn.
TEST_F(UiResultTest, AnExtentsRecordOfNoExtentsFitsTheViewToTheMarkups) {
    const std::wstring job = sampleJob();
    writeExtents(job, {1e20, 1e20, 1e20, -1e20, -1e20, -1e20});
    openNew([](DialogView& d) {
        d.check(1113, false);
        d.check(1114, false);
        d.click(IDOK);
    });
    EXPECT_TRUE(boxes().empty()) << utf8(boxes()[0]);
    AcApDocument* doc = document(kOldResult);
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(acDocManager->setCurDocument(doc), Acad::eOk);
    AcGePoint3d min, max;
    ASSERT_TRUE(arx::view::modelSpaceExtents(*doc->database(), min, max));
    const std::vector<double> centre = pointVar(L"VIEWCTR");
    // The centre must sit at the middle of the model-space extents, and the size must cover their
    // height without exceeding three times the larger side.
    EXPECT_NEAR(centre[0], (min.x + max.x) / 2, (max.x - min.x) * 1e-6);
    EXPECT_NEAR(centre[1], (min.y + max.y) / 2, (max.y - min.y) * 1e-6);
    EXPECT_GE(realVar(L"VIEWSIZE"), (max.y - min.y) * (1 - 1e-9));
    EXPECT_LT(realVar(L"VIEWSIZE"), 3 * std::max(max.x - min.x, max.y - min.y));
}

TEST_F(UiResultTest, AJobDirectoryThatCannotBeWrittenToNamesThePathAndBuildsAnyway) {
    const std::wstring job = sampleJob();
    // Every save fails, so the result keeps its default name.
    fault::arm("AcDbDatabase::saveAs");
    openNew([](DialogView& d) {
        d.check(1113, false);
        d.check(1114, false);
        d.click(IDOK);
    });
    fault::disarmAll();
    EXPECT_EQ(boxes(), std::vector<std::wstring>{
                           L"Mirandolex error|The new document could not be named and saved "
                           L"as\nC:\\dwg\\old.CMP\\Mirandolex - Old drawing.dwg\nIf you want to "
                           L"keep it, save it to another directory."});
    // The drawing keeps its default name.
    EXPECT_EQ(documentTitles(), (std::vector<std::wstring>{L"Drawing1.dwg", L"Drawing2.dwg"}));
    expectMarkups(document(L"Drawing2.dwg"), {L"MDLX_OUN", L"MDLX_OCH", L"MDLX_ODL"});
}

TEST_F(UiResultTest, CancelBetweenResultDrawingsKeepsTheFinishedOneAndSkipsTheRest) {
    sampleJob();
    // Cancel is pressed as the second result, the new drawing, starts, and the old result is
    // finished by then.
    cancelAt(std::wstring(kNewResult) + L"\nCreating new document");
    openNew();
    EXPECT_EQ(documentTitles(), (std::vector<std::wstring>{L"Drawing1.dwg", kOldResult}));
    EXPECT_EQ(boxes(), std::vector<std::wstring>{L"Mirandolex|Command canceled."});
    // Cancel also skips opening the reports.
    EXPECT_FALSE(user().saw(L"[program started]"));
    EXPECT_EQ(shortVar(L"XLOADCTL"), 2);
    EXPECT_FALSE(statusWindowOpen());
}

TEST_F(UiResultTest, CancelBetweenDifferenceDrawingsClosesTheDrawingBeingBuilt) {
    sampleJob();
    // Cancel comes while the old result is being coloured, so that document is closed and none is
    // kept.
    cancelAt(std::wstring(kOldResult) + L"\nColoring");
    openNew();
    EXPECT_EQ(documentTitles(), std::vector<std::wstring>{L"Drawing1.dwg"});
    EXPECT_EQ(boxes(), std::vector<std::wstring>{L"Mirandolex|Command canceled."});
    EXPECT_TRUE(user().saw(L"Canceling"));
    EXPECT_FALSE(user().saw(L"[program started]"));
    EXPECT_EQ(shortVar(L"XLOADCTL"), 2);
    EXPECT_FALSE(statusWindowOpen());
}

TEST_F(UiResultTest, AnOverlayTheHostRefusesCancelsTheRest) {
    sampleJob();
    // The first overlay, MDLX_OUN.DWG of the old result, fails, and its box is followed by the
    // cancel box.
    fault::arm("acedXrefOverlay");
    openNew();
    fault::disarmAll();
    EXPECT_EQ(boxes(),
              (std::vector<std::wstring>{L"Mirandolex error|Could not open xref "
                                         L"C:\\dwg\\old.CMP\\MDLX_OUN.DWG\n\nOperation canceled.",
                                         L"Mirandolex|Command canceled."}));
    EXPECT_EQ(documentTitles(), std::vector<std::wstring>{L"Drawing1.dwg"});
    EXPECT_EQ(shortVar(L"XLOADCTL"), 2);
    EXPECT_FALSE(statusWindowOpen());
}

TEST_F(UiResultTest, AFailedHostCallStopsTheResultsAndUndoesTheLock) {
    sampleJob();
    // The second lock: the one around the overlays.
    fault::arm("AcApDocManager::lockDocument", 2);
    openNew();
    fault::disarmAll();
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_NE(boxes()[0].find(L"File   \t: UI_open\n"), std::wstring::npos) << utf8(boxes()[0]);
    EXPECT_EQ(documentTitles(), (std::vector<std::wstring>{L"Drawing1.dwg", kOldResult}));
    // The old result, built before the failure, stays open and unlocked.
    EXPECT_EQ(document(kOldResult)->lockMode(true), AcAp::kNotLocked);
    EXPECT_FALSE(user().saw(L"[program started]"));
    EXPECT_EQ(shortVar(L"XLOADCTL"), 2);
    EXPECT_FALSE(statusWindowOpen());
}

TEST_F(UiResultTest, AStatusWindowThatCannotBeMadeBuildsNothing) {
    sampleJob();
    // Without the status window, no document is made at all.
    fault::arm("CDialog::Create");
    openNew();
    fault::disarmAll();
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_NE(boxes()[0].find(L"File   \t: UI_open\n"), std::wstring::npos) << utf8(boxes()[0]);
    EXPECT_EQ(documentTitles(), std::vector<std::wstring>{L"Drawing1.dwg"});
    EXPECT_FALSE(user().saw(L"[program started]"));
    EXPECT_EQ(shortVar(L"XLOADCTL"), 2);
}

TEST_F(UiResultTest, AColourOutsideThePaletteIsAnInternalError) {
    sampleJob();
    for (int color : {0, 256}) {
        user().reset();
        while (arx::docs::count() > 1) arx::docs::close(arx::docs::at(1));
        // 0 and 256 lie outside the palette. ViewUnoColor supplies the colour that MDLX_OUN is
        // painted with.
        SH_WriteInt(L"ViewUnoColor", color);
        openNew();
        // A drawing that cannot be painted counts as cancelled: the half-built drawing goes.
        ASSERT_EQ(boxes().size(), 2u) << color;
        EXPECT_NE(boxes()[0].find(L"File   \t: UI_open\n"), std::wstring::npos) << color;
        EXPECT_EQ(boxes()[1], L"Mirandolex|Command canceled.");
        EXPECT_EQ(documentTitles(), std::vector<std::wstring>{L"Drawing1.dwg"});
        EXPECT_EQ(shortVar(L"XLOADCTL"), 2);
    }
}

TEST_F(UiResultTest, XloadctlComesBackWhateverItWas) {
    sampleJob();
    // Each earlier value, 0 included, must come back after building.
    for (short before : {0, 1, 2}) {
        while (arx::docs::count() > 1) arx::docs::close(arx::docs::at(1));
        resbuf rb{};
        rb.restype = RTSHORT;
        rb.resval.rint = before;
        ASSERT_EQ(acedSetVar(L"XLOADCTL", &rb), RTNORM);
        openNew();
        EXPECT_EQ(shortVar(L"XLOADCTL"), before);
    }
}

// The module alone, without the driver's legend (which draws into the drawing): building
// leaves the drawing's modification flag as the empty save left it, and undo recording on.
// A break of this rule would have the host ask about saving an untouched empty drawing.
class UiResultWithoutDriverTest : public UiResultTest {
protected:
    // Turns the driver off, so no legend is drawn into the results.
    bool withDriver() const override { return false; }
};

TEST_F(UiResultWithoutDriverTest, BuildingLeavesTheDrawingUnmodifiedWithUndoOn) {
    // Extents the view can frame (an extents record of none queues a zoom, which changes the
    // drawing's view as a person's zoom does).
    writeExtents(sampleJob(), {0, 0, 0, 1000, 800, 0});
    openNew();
    for (const wchar_t* title : {kOldResult, kNewResult, kCombinedResult}) {
        AcApDocument* doc = document(title);
        ASSERT_NE(doc, nullptr) << utf8(title);
        // dbmod 0 means the drawing still counts as unmodified since the empty save.
        EXPECT_EQ(doc->dbmod(), 0) << utf8(title);
        EXPECT_TRUE(doc->database()->undoRecording()) << utf8(title);
        EXPECT_EQ(markupBlocks(doc).size(), std::wstring(title) == kCombinedResult ? 5u : 3u);
    }
}

}  // namespace
}  // namespace mdlx::test

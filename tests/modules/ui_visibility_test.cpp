// Visibility of markups (MDLX_UI_VIS) in the result drawings of a detailed and of a basic
// comparison: hiding erases the references to a kind's block and showing inserts one, the
// definitions stay; a kind without a block is disabled; Apply, OK and Cancel; the window
// placement kept while the module is loaded; the swatches in the kinds' colours; a drawing
// that is no result; and the internal errors of the block operations.
#include <gtest/gtest.h>

#include <memory>

#include "Shared/SH_registry.h"
#include "arx/db/database.h"
#include "arx/documents/documents_internal.h"
#include "arx/editor/sysvars_internal.h"
#include "arx/editor/ui_services.h"
#include "arx/entities/block_reference.h"
#include "arx/lisp/lisp.h"
#include "arx/tables/block_table.h"
#include "arx/view/view_internal.h"
#include "core/fault.h"
#include "core/text.h"
#include "mfc/window.h"
#include "ui_results_fixture.h"
#include "win/user.h"

namespace mdlx::test {
namespace {

using win::DialogView;
using win::user;

// Resource ids by which the simulated user finds dialogs and controls. The detailed dialog serves
// the compare job's results, and the basic one serves the MDLX_UI_FAST result.
constexpr int kDetailedDialog = 143;
constexpr int kBasicDialog = 149;
constexpr int kApply = 1151;
// The modeless status window and its text control, watched by the cancel tests for the step
// "Changing visibilities".
constexpr int kStatusWindow = 145;
constexpr int kStatusText = 1152;

// The kinds of the detailed dialog: block, check box, swatch.
struct Kind {
    // Name of the kind's markup block in the drawing.
    const wchar_t* block;
    int checkBox;
    int swatch;
};
// kErased and kOldDrawing share MDLX_ODL and swatch 1144, and kAdded and kNewDrawing share
// MDLX_NAD and 1140. Only the check boxes differ between the detailed and basic dialogs.
const Kind kErased{L"MDLX_ODL", 1134, 1144};
const Kind kChangedOld{L"MDLX_OCH", 1135, 1143};
const Kind kUnchangedOld{L"MDLX_OUN", 1136, 1145};
const Kind kAdded{L"MDLX_NAD", 1137, 1140};
const Kind kChangedNew{L"MDLX_NCH", 1138, 1141};
const Kind kUnchangedNew{L"MDLX_NUN", 1139, 1142};
const Kind kOldDrawing{L"MDLX_ODL", 1163, 1144};
const Kind kNewDrawing{L"MDLX_NAD", 1164, 1140};

std::wstring rgbFill(int colorIndex) {
    // The low byte is taken as red, the next as green and the next as blue: c = 0x00FF8000 gives
    // "fill RGB(0,128,255) ", the prefix expected of a swatch's drawing record.
    const DWORD c = acedGetRGB(colorIndex);
    return L"fill RGB(" + std::to_wstring(c & 0xFF) + L"," + std::to_wstring((c >> 8) & 0xFF) +
           L"," + std::to_wstring((c >> 16) & 0xFF) + L") ";
}

class UiVisibilityTest : public UiResultsTest {
protected:
    // The sample job opened as its three result drawings.
    void detailedResults() {
        // The open dialog's default script presses OK on what it proposes. The reset then clears
        // the boxes and scripts, so later checks see only the test's own.
        sampleJob();
        openNew();
        ASSERT_NE(document(kCombinedResult), nullptr);
        user().reset();
    }
    // The basic comparison of the sample drawings: its document.
    AcApDocument* basicResult() {
        // The same fixture drawings as sampleJob, but no calc job is run.
        for (const char* name : {"old", "new"})
            writeFile(temp.file(std::string("c/dwg/") + name + ".dxf"),
                      readFile(std::string(MDLX_SOURCE_DIR) + "/examples/plan-" + name + ".dxf"));
        // The two copies are named in these settings before MDLX_UI_FAST runs.
        SH_WriteString(L"LastOldFile", L"C:\\dwg\\old.dxf");
        SH_WriteString(L"LastNewFile", L"C:\\dwg\\new.dxf");
        const int before = arx::docs::count();
        EXPECT_TRUE(command(L"MDLX_UI_FAST"));
        // boxes()[0] is evaluated only when the expectation fails, so an empty list is never
        // indexed.
        EXPECT_TRUE(boxes().empty()) << utf8(boxes()[0]);
        EXPECT_EQ(arx::docs::count(), before + 1);
        // The new result is taken to be the last document.
        AcApDocument* doc = arx::docs::at(arx::docs::count() - 1);
        user().reset();
        return doc;
    }
    // MDLX_UI_VIS in `doc` with its dialog (`dialogId`) answered by `script`.
    void visibility(AcApDocument* doc, int dialogId, std::function<void(DialogView&)> script) {
        // The command acts on the current document, so doc is made current and activated first.
        ASSERT_EQ(acDocManager->setCurDocument(doc, AcAp::kNone, true), Acad::eOk);
        user().onDialog(dialogId, std::move(script));
        EXPECT_TRUE(command(L"MDLX_UI_VIS"));
        // Each run must leave the document unlocked, including runs that fail or are cancelled.
        EXPECT_EQ(doc->lockMode(true), AcAp::kNotLocked);
    }
    // References to each markup block of `doc`.
    static std::map<std::wstring, int> references(AcApDocument* doc) {
        std::map<std::wstring, int> refs;
        for (auto& [name, seen] : markupBlocks(doc)) refs[name] = seen.references;
        return refs;
    }
    static std::map<std::wstring, int> definitionSizes(AcApDocument* doc) {
        std::map<std::wstring, int> sizes;
        for (auto& [name, seen] : markupBlocks(doc)) sizes[name] = seen.entities;
        return sizes;
    }
    // Adds a reference to `block` in model space, as a person's INSERT would.
    static void insertReference(AcApDocument* doc, const wchar_t* block) {
        AcDbBlockTable* table = nullptr;
        ASSERT_EQ(doc->database()->getSymbolTable(table, AcDb::kForRead), Acad::eOk);
        AcDbObjectId id;
        ASSERT_EQ(table->getAt(block, id), Acad::eOk);
        AcDbBlockTableRecord* model = nullptr;
        ASSERT_EQ(table->getAt(ACDB_MODEL_SPACE, model, AcDb::kForWrite), Acad::eOk);
        table->close();
        auto* ref = new AcDbBlockReference(AcGePoint3d(5, 5, 0), id);
        ASSERT_EQ(model->appendAcDbEntity(ref), Acad::eOk);
        ref->close();
        model->close();
    }
    static void putSymbol(AcApDocument* doc, const wchar_t* name, resbuf* value) {
        // acedPutSym sets the symbol in the current document's AutoLISP, so doc is made current
        // first. The caller's list is released here.
        ASSERT_EQ(acDocManager->setCurDocument(doc), Acad::eOk);
        ASSERT_EQ(acedPutSym(name, value), RTNORM);
        acutRelRb(value);
    }
};

// Each kind of a detailed result hidden and shown again, in the drawing that holds it: only
// its references change, and the definitions keep every entity.
TEST_F(UiVisibilityTest, EachKindOfADetailedResultHidesAndShows) {
    detailedResults();
    const std::pair<const wchar_t*, Kind> cases[] = {
        {kOldResult, kUnchangedOld}, {kOldResult, kChangedOld}, {kOldResult, kErased},
        {kNewResult, kUnchangedNew}, {kNewResult, kChangedNew}, {kNewResult, kAdded}};
    for (const auto& [title, kind] : cases) {
        AcApDocument* doc = document(title);
        const auto before = references(doc);
        const auto sizes = definitionSizes(doc);
        // Each kind starts with exactly one reference in its drawing.
        ASSERT_EQ(before.at(kind.block), 1) << utf8(kind.block);
        bool wasChecked = false;
        visibility(doc, kDetailedDialog, [&](DialogView& d) {
            wasChecked = d.checked(kind.checkBox);
            d.check(kind.checkBox, false);
            d.click(IDOK);
        });
        EXPECT_TRUE(wasChecked) << utf8(kind.block);
        // Expected after hiding: the same counts with only this kind at zero.
        auto hidden = before;
        hidden[kind.block] = 0;
        EXPECT_EQ(references(doc), hidden) << utf8(kind.block);
        EXPECT_EQ(definitionSizes(doc), sizes) << utf8(kind.block);

        visibility(doc, kDetailedDialog, [&](DialogView& d) {
            wasChecked = d.checked(kind.checkBox);
            d.check(kind.checkBox, true);
            d.click(IDOK);
        });
        // False here shows the dialog reads each check box's state from the drawing's references.
        EXPECT_FALSE(wasChecked) << utf8(kind.block);
        EXPECT_EQ(references(doc), before) << utf8(kind.block);
        EXPECT_EQ(definitionSizes(doc), sizes) << utf8(kind.block);
    }
    EXPECT_TRUE(boxes().empty()) << utf8(boxes()[0]);
    // Every dialog script that was registered has been used.
    EXPECT_EQ(user().unusedScripts(), 0);
}

TEST_F(UiVisibilityTest, BothDrawingsOfABasicResultHideAndShow) {
    AcApDocument* doc = basicResult();
    const auto sizes = definitionSizes(doc);
    // Each round ends with both drawings shown, so the second kind starts from the same state.
    for (const Kind& kind : {kOldDrawing, kNewDrawing}) {
        visibility(doc, kBasicDialog, [&](DialogView& d) {
            EXPECT_EQ(d.caption(), L"Visibility of entities");
            EXPECT_TRUE(d.checked(1163));
            EXPECT_TRUE(d.checked(1164));
            d.check(kind.checkBox, false);
            d.click(IDOK);
        });
        // Each basic block starts and ends with one reference.
        std::map<std::wstring, int> hidden = {{L"MDLX_ODL", 1}, {L"MDLX_NAD", 1}};
        hidden[kind.block] = 0;
        EXPECT_EQ(references(doc), hidden) << utf8(kind.block);
        visibility(doc, kBasicDialog, [&](DialogView& d) {
            EXPECT_FALSE(d.checked(kind.checkBox));
            d.check(kind.checkBox, true);
            d.click(IDOK);
        });
        EXPECT_EQ(references(doc),
                  (std::map<std::wstring, int>{{L"MDLX_ODL", 1}, {L"MDLX_NAD", 1}}));
        EXPECT_EQ(definitionSizes(doc), sizes);
    }
    EXPECT_TRUE(boxes().empty()) << utf8(boxes()[0]);
}

// The combined drawing has no block of the unchanged old entities.
TEST_F(UiVisibilityTest, AKindWithoutABlockIsDisabledAndLeftAlone) {
    detailedResults();
    AcApDocument* doc = document(kCombinedResult);
    // The combined drawing has no MDLX_OUN definition; the check after the dialog shows none is
    // created.
    ASSERT_EQ(markupBlocks(doc).count(L"MDLX_OUN"), 0u);
    visibility(doc, kDetailedDialog, [](DialogView& d) {
        EXPECT_EQ(d.caption(), L"Mirandolex - Visibility of entities");
        EXPECT_FALSE(d.enabled(kUnchangedOld.checkBox));
        EXPECT_FALSE(d.checked(kUnchangedOld.checkBox));
        EXPECT_FALSE(d.visible(kUnchangedOld.swatch));
        for (const Kind& k : {kErased, kChangedOld, kAdded, kChangedNew, kUnchangedNew}) {
            EXPECT_TRUE(d.enabled(k.checkBox)) << k.checkBox;
            EXPECT_TRUE(d.checked(k.checkBox)) << k.checkBox;
            EXPECT_TRUE(d.visible(k.swatch)) << k.swatch;
        }
        // Apply stays disabled while nothing has changed.
        EXPECT_FALSE(d.enabled(kApply));
        d.click(IDOK);
    });
    EXPECT_EQ(markupBlocks(doc).count(L"MDLX_OUN"), 0u);
    // The five kinds with blocks keep their blocks.
    EXPECT_EQ(references(doc).size(), 5u);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(UiVisibilityTest, ApplyChangesTheDrawingAndKeepsTheDialogOpen) {
    detailedResults();
    AcApDocument* doc = document(kOldResult);
    // Baseline for the redraw counter; one Apply must add exactly one display update.
    const int redraws = arx::view::displayUpdates();
    visibility(doc, kDetailedDialog, [&](DialogView& d) {
        d.check(kErased.checkBox, false);
        EXPECT_TRUE(d.enabled(kApply));
        d.click(kApply);
        EXPECT_TRUE(d.isOpen());
        // Read while the dialog is still open, so Apply has already written to the drawing.
        EXPECT_EQ(references(doc).at(L"MDLX_ODL"), 0);
        EXPECT_EQ(arx::view::displayUpdates(), redraws + 1);
        EXPECT_FALSE(d.enabled(kApply));
        EXPECT_EQ(d.focused(), IDOK);
        // Cancel keeps what Apply did.
        d.click(IDCANCEL);
    });
    // Only the erased kind changed; the other old kinds keep one reference.
    EXPECT_EQ(references(doc),
              (std::map<std::wstring, int>{{L"MDLX_OUN", 1}, {L"MDLX_OCH", 1}, {L"MDLX_ODL", 0}}));
    // The status window told the step while the blocks changed, and is gone.
    EXPECT_TRUE(user().saw(L"Changing visibilities"));
    EXPECT_TRUE(boxes().empty());
}

TEST_F(UiVisibilityTest, HidingErasesEveryReferenceAndShowingInsertsOne) {
    detailedResults();
    AcApDocument* doc = document(kOldResult);
    // Two extra references make three.
    insertReference(doc, L"MDLX_OCH");
    insertReference(doc, L"MDLX_OCH");
    ASSERT_EQ(references(doc).at(L"MDLX_OCH"), 3);
    visibility(doc, kDetailedDialog, [](DialogView& d) {
        EXPECT_TRUE(d.checked(kChangedOld.checkBox));
        d.check(kChangedOld.checkBox, false);
        d.click(IDOK);
    });
    // Hiding erases every reference, not only the first.
    EXPECT_EQ(references(doc).at(L"MDLX_OCH"), 0);
    visibility(doc, kDetailedDialog, [](DialogView& d) {
        d.check(kChangedOld.checkBox, true);
        d.click(IDOK);
    });
    // Showing adds a single reference, placed in model space.
    EXPECT_EQ(references(doc).at(L"MDLX_OCH"), 1);
    EXPECT_EQ(markupBlocks(doc).at(L"MDLX_OCH").inModelSpace, 1);
}

TEST_F(UiVisibilityTest, OkWithNothingChangedChangesNothing) {
    detailedResults();
    AcApDocument* doc = document(kNewResult);
    fault::arm("AcDbObject::erase", 1000);  // counts without failing
    fault::arm("AcDbBlockTableRecord::appendAcDbEntity", 1000);
    // OK on an untouched dialog must neither erase nor append.
    visibility(doc, kDetailedDialog, [](DialogView& d) { d.click(IDOK); });
    EXPECT_EQ(fault::calls("AcDbObject::erase"), 0);
    EXPECT_EQ(fault::calls("AcDbBlockTableRecord::appendAcDbEntity"), 0);
    fault::disarmAll();
    // The three markup blocks of the new result are all still defined.
    EXPECT_EQ(references(doc).size(), 3u);
}

TEST_F(UiVisibilityTest, TheDialogReopensWhereItWasLeftWhileTheModuleIsLoaded) {
    detailedResults();
    AcApDocument* doc = document(kOldResult);
    // The dialog's screen position as its top-left corner.
    auto where = [](DialogView& d) {
        RECT r{};
        CWnd::FromHandle(d.handle())->GetWindowRect(&r);
        return std::make_pair(r.left, r.top);
    };
    std::pair<LONG, LONG> first{}, moved{}, again{};
    visibility(doc, kDetailedDialog, [&](DialogView& d) {
        first = where(d);
        CWnd* window = CWnd::FromHandle(d.handle());
        RECT r{};
        window->GetWindowRect(&r);
        // Moved by 120 across and 70 down, keeping its size.
        window->MoveWindow(r.left + 120, r.top + 70, r.right - r.left, r.bottom - r.top);
        moved = where(d);
        d.click(IDCANCEL);
    });
    ASSERT_NE(moved, first);
    visibility(doc, kDetailedDialog, [&](DialogView& d) {
        again = where(d);
        d.click(IDOK);
    });
    // Reopened at the moved position, even though the first run ended with Cancel.
    EXPECT_EQ(again, moved);
    // The basic dialog keeps a placement of its own.
    AcApDocument* basic = basicResult();
    visibility(basic, kBasicDialog, [&](DialogView& d) {
        // The basic dialog does not take the detailed dialog's moved position.
        EXPECT_NE(where(d), moved);
        d.click(IDCANCEL);
    });
    // Loaded again, the module has forgotten the placement.
    session->unload(uiModule());
    std::wstring error;
    ASSERT_TRUE(session->load(std::string(MDLX_BIN_DIR) + "/mdlx2018_ui.arx", &error));
    visibility(doc, kDetailedDialog, [&](DialogView& d) {
        again = where(d);
        d.click(IDCANCEL);
    });
    EXPECT_EQ(again, first);
}

TEST_F(UiVisibilityTest, SwatchesArePaintedInTheKindsColours) {
    detailedResults();
    AcApDocument* doc = document(kCombinedResult);
    // A colour symbol's text wins over the setting; a symbol holding no text falls back to
    // the setting.
    putSymbol(doc, L"mdlx_clr_nad", acutBuildList(RTSTR, L"30", 0));
    putSymbol(doc, L"mdlx_clr_nch", acutBuildList(RTSHORT, 5, 0));
    SH_WriteInt(L"ViewChnColor", 140);
    std::map<int, std::vector<std::wstring>> drawn;
    visibility(doc, kDetailedDialog, [&](DialogView& d) {
        for (int swatch : {1140, 1141, 1142, 1143, 1144}) drawn[swatch] = d.drawing(swatch);
        d.click(IDCANCEL);
    });
    const std::map<int, int> expected = {
        {1140, 30}, {1141, 140}, {1142, 254}, {1143, 6}, {1144, 1}};
    for (auto& [swatch, color] : expected) {
        // Each swatch is drawn once, as a fill whose rectangle starts at 0,0.
        ASSERT_EQ(drawn[swatch].size(), 1u) << swatch;
        EXPECT_EQ(drawn[swatch][0].rfind(rgbFill(color) + L"0,0-", 0), 0u)
            << swatch << " " << utf8(drawn[swatch][0]);
    }
    EXPECT_TRUE(boxes().empty()) << utf8(boxes()[0]);
}

TEST_F(UiVisibilityTest, BasicSwatchesTakeTheErasedAndAddedColours) {
    AcApDocument* doc = basicResult();
    std::vector<std::wstring> old, neu;
    visibility(doc, kBasicDialog, [&](DialogView& d) {
        old = d.drawing(1144);
        neu = d.drawing(1140);
        d.click(IDCANCEL);
    });
    ASSERT_EQ(old.size(), 1u);
    ASSERT_EQ(neu.size(), 1u);
    // The basic dialog's swatches take colour indexes 1 and 3.
    EXPECT_EQ(old[0].rfind(rgbFill(1), 0), 0u) << utf8(old[0]);
    EXPECT_EQ(neu[0].rfind(rgbFill(3), 0), 0u) << utf8(neu[0]);
}

TEST_F(UiVisibilityTest, ADrawingThatIsNoResultIsToldSo) {
    // The host's default drawing, which no compare made.
    AcApDocument* doc = document(L"Drawing1.dwg");
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(acDocManager->setCurDocument(doc, AcAp::kNone, true), Acad::eOk);
    EXPECT_TRUE(command(L"MDLX_UI_VIS"));
    EXPECT_EQ(boxes(), std::vector<std::wstring>{
                           L"Mirandolex error|Color information is missing.\nPossibly this "
                           L"drawing was not created by Mirandolex.\n\nOperation canceled."});
    EXPECT_EQ(doc->lockMode(true), AcAp::kNotLocked);
    // The error box comes before any dialog opens.
    EXPECT_FALSE(user().saw(L"[dialog"));
}

TEST_F(UiVisibilityTest, CancelInTheStatusWindowStopsBeforeTheNextBlock) {
    detailedResults();
    AcApDocument* doc = document(kNewResult);
    // Presses Cancel in the status window as soon as it shows the step text.
    user().onModelessChange(kStatusWindow, [](DialogView& v, const std::vector<std::wstring>&) {
        if (v.isOpen() && v.text(kStatusText) == L"Changing visibilities") v.click(IDCANCEL);
    });
    visibility(doc, kDetailedDialog, [&](DialogView& d) {
        d.check(kAdded.checkBox, false);
        d.check(kChangedNew.checkBox, false);
        d.click(kApply);
        // The cancelled Apply leaves Apply enabled, since the unchecked kinds were not applied.
        EXPECT_TRUE(d.enabled(kApply));
        EXPECT_TRUE(d.enabled(IDOK));  // the dialog is enabled again
        d.click(IDCANCEL);
    });
    EXPECT_EQ(boxes(), std::vector<std::wstring>{L"Mirandolex|Command canceled"});
    // Both unchecked kinds still have their reference: the cancel is seen before either block
    // changes.
    EXPECT_EQ(references(doc),
              (std::map<std::wstring, int>{{L"MDLX_NUN", 1}, {L"MDLX_NCH", 1}, {L"MDLX_NAD", 1}}));
}

// In the basic dialog the old drawing is changed before Cancel is looked at.
TEST_F(UiVisibilityTest, CancelInABasicApplyStopsBeforeTheNewDrawing) {
    AcApDocument* doc = basicResult();
    user().onModelessChange(kStatusWindow, [](DialogView& v, const std::vector<std::wstring>&) {
        if (v.isOpen() && v.text(kStatusText) == L"Changing visibilities") v.click(IDCANCEL);
    });
    visibility(doc, kBasicDialog, [&](DialogView& d) {
        d.check(kOldDrawing.checkBox, false);
        d.check(kNewDrawing.checkBox, false);
        d.click(kApply);
        EXPECT_TRUE(d.enabled(kApply));
        d.click(IDCANCEL);
    });
    EXPECT_EQ(boxes(), std::vector<std::wstring>{L"Mirandolex|Command canceled"});
    // The old drawing was already hidden when the cancel was seen; the new drawing was not.
    EXPECT_EQ(references(doc), (std::map<std::wstring, int>{{L"MDLX_ODL", 0}, {L"MDLX_NAD", 1}}));
}

TEST_F(UiVisibilityTest, CmdechoIsOffWhileBlocksChangeAndComesBack) {
    AcApDocument* doc = basicResult();
    // A known starting value, so the test can check that it is restored.
    arx::sysvars::setInt(L"CMDECHO", 1);
    fault::arm("acedSetVar", 1000);  // counts without failing
    visibility(doc, kBasicDialog, [&](DialogView& d) {
        d.check(kNewDrawing.checkBox, false);
        d.click(IDOK);
    });
    EXPECT_EQ(fault::calls("acedSetVar"), 2);  // off, and back
    fault::disarmAll();
    resbuf rb{};
    ASSERT_EQ(acedGetVar(L"CMDECHO", &rb), RTNORM);
    // CMDECHO is back to the value it had before the command.
    EXPECT_EQ(rb.resval.rint, 1);
}

// Each failing host call reports its own check of UI_Visibility once; a failure for one
// block does not keep the others from changing.
TEST_F(UiVisibilityTest, AFailedHostCallIsReportedWithItsCheck) {
    struct Case {
        // The fault point to fail.
        const char* point;
        // Which call to that point fails.
        int nth;
        // The line that the error box must name.
        int line;
        bool show;        // the failure happens while showing (else while hiding)
        int changedRefs;  // references of MDLX_OCH afterwards
    };
    const Case cases[] = {
        // Before the dialog: nothing changes.
        {"AcApDocManager::lockDocument", 1, 96, false, 1},
        {"acedGetSym", 1, 100, false, 1},
        {"acedGetSym", 2, 109, false, 1},
        // The start's query of the erased kind; applying still works.
        {"AcDbBlockTableRecord::getBlockReferenceIds", 1, 66, false, 0},
        // The erased kind fails; the changed kind is applied all the same.
        {"AcDbObject::erase", 1, 44, false, 0},
        {"AcDbEntity::draw", 1, 45, false, 0},
        {"AcDbBlockReference::setBlockTableRecord", 1, 16, true, 1},
        {"AcDbBlockTableRecord::appendAcDbEntity", 1, 20, true, 1},
        {"AcDbEntity::draw", 1, 23, true, 1},
    };
    detailedResults();
    AcApDocument* doc = document(kOldResult);
    // Each case starts with all three old kinds shown; the end of the loop restores that state.
    for (const Case& c : cases) {
        user().reset();
        // Showing needs a hidden kind first.
        if (c.show) {
            visibility(doc, kDetailedDialog, [](DialogView& d) {
                d.check(kErased.checkBox, false);
                d.check(kChangedOld.checkBox, false);
                d.click(IDOK);
            });
            user().reset();
        }
        // The nth call to the point fails while the command runs.
        fault::arm(c.point, c.nth);
        // The command is run by hand here so the fault can be disarmed straight after it, before
        // the restoring visibility call below.
        user().onDialog(kDetailedDialog, [&](DialogView& d) {
            // Hiding cases uncheck both kinds and showing cases check them.
            d.check(kErased.checkBox, c.show);
            d.check(kChangedOld.checkBox, c.show);
            d.click(IDOK);
        });
        ASSERT_EQ(acDocManager->setCurDocument(doc, AcAp::kNone, true), Acad::eOk);
        EXPECT_TRUE(command(L"MDLX_UI_VIS"));
        fault::disarmAll();
        ASSERT_EQ(boxes().size(), 1u) << c.point;
        // The box names the file, the version and the line of the failing check.
        EXPECT_NE(boxes()[0].find(L"File   \t: UI_Visibility\nVersion\t: 7.30\nLine   \t: " +
                                  std::to_wstring(c.line) + L"\n"),
                  std::wstring::npos)
            << c.point << " " << utf8(boxes()[0]);
        EXPECT_EQ(doc->lockMode(true), AcAp::kNotLocked) << c.point;
        // MDLX_OCH still changes when another step failed: 0 after hiding, 1 after showing. It
        // keeps its 1 when the failure comes before the dialog.
        EXPECT_EQ(references(doc).at(L"MDLX_OCH"), c.changedRefs) << c.point;
        // Back to all shown for the next case.
        user().reset();
        visibility(doc, kDetailedDialog, [](DialogView& d) {
            // The unchanged old kind is checked too, in case a case left it hidden.
            for (const Kind& k : {kErased, kChangedOld, kUnchangedOld}) d.check(k.checkBox, true);
            d.click(IDOK);
        });
        EXPECT_EQ(references(doc), (std::map<std::wstring, int>{
                                       {L"MDLX_OUN", 1}, {L"MDLX_OCH", 1}, {L"MDLX_ODL", 1}}))
            << c.point;
    }
}

// A symbol that holds no number and a setting that cannot be read: the store's failure is
// the one box of the command, and the swatch stays unpainted.
TEST_F(UiVisibilityTest, AColourFoundNowhereLeavesTheSwatchUnpainted) {
    AcApDocument* doc = basicResult();
    // "red" is text but holds no number, so the symbol gives no colour.
    putSymbol(doc, L"mdlx_clr_odl", acutBuildList(RTSTR, L"red", 0));
    std::vector<std::wstring> old, neu;
    // The settings store cannot be opened, so the fallback setting cannot be read either.
    fault::arm("RegCreateKeyExW", 1, 1000);
    visibility(doc, kBasicDialog, [&](DialogView& d) {
        old = d.drawing(1144);
        neu = d.drawing(1140);
        d.click(IDCANCEL);
    });
    fault::disarmAll();
    ASSERT_EQ(boxes().size(), 1u);
    // The one box names the settings store's file, not UI_Visibility.
    EXPECT_NE(boxes()[0].find(L"File   \t: ..\\Shared\\SH_registry\n"), std::wstring::npos)
        << utf8(boxes()[0]);
    // The old swatch, with no colour found, is not drawn at all.
    EXPECT_TRUE(old.empty());
    ASSERT_EQ(neu.size(), 1u);  // its symbol gives its colour
    EXPECT_EQ(neu[0].rfind(rgbFill(3), 0), 0u);
}

}  // namespace
}  // namespace mdlx::test

// MDLX_UI_NEW: the Compare dialog, its checks and buttons, the warning about many open
// drawings, and what the function stores and answers.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "Shared/SH_registry.h"
#include "arx/documents/documents_internal.h"
#include "core/fault.h"
#include "core/text.h"
#include "support/internal_checks.h"
#include "ui_fixture.h"
#include "win/user.h"
#include "win/window_messages.h"

namespace mdlx::test {
namespace {

using win::DialogView;
using win::user;

// Dialog resource IDs that user().onDialog matches; the tests also look for 146 in the "[dialog
// 146" log text.
const int kCompare = 101;
const int kManyDwgs = 146;
const wchar_t* const kOld = L"C:\\dwg\\old plan.dwg";
const wchar_t* const kNew = L"C:\\dwg\\new plan.dwg";

class UiNewTest : public UiHostTest {
protected:
    void SetUp() override {
        UiHostTest::SetUp();
        // Both default paths get a file with minimal contents, so Compare finds them.
        writeFile(temp.file("c/dwg/old plan.dwg"), "0\nEOF\n");
        writeFile(temp.file("c/dwg/new plan.dwg"), "0\nEOF\n");
    }

    // The person fills the dialog with two paths, a kind, and presses Compare.
    static void fill(DialogView& d, const std::wstring& oldPath, const std::wstring& newPath,
                     int kindId = 1161) {
        // 1000 is the old path field and 1001 the new one; 1161 is the detailed kind and 1162 the
        // basic kind.
        d.type(1000, oldPath);
        d.type(1001, newPath);
        d.choose(kindId);
        d.click(IDOK);
    }

    // Creates numbered drawings until the count reaches total; it does nothing when the count is
    // already at or above total.
    void openDocuments(int total) {
        while (arx::docs::count() < total)
            arx::docs::create(L"Drawing" + std::to_wstring(arx::docs::count() + 1) + L".dwg");
    }
};

TEST_F(UiNewTest, CompareStoresTheChoiceAndAnswersTheKind) {
    user().onDialog(kCompare, [](DialogView& d) {
        EXPECT_EQ(d.caption(), L"Mirandolex - Compare");
        EXPECT_TRUE(d.checked(1161));  // CompType's default: detailed
        fill(d, kOld, kNew);
        EXPECT_FALSE(d.isOpen());
    });
    // A detailed comparison answers "0", stores both paths and CompType 0, and shows no box.
    EXPECT_EQ(lisp(L"(MDLX_UI_NEW)"), L"0");
    EXPECT_EQ(storedText(L"LastOldFile"), kOld);
    EXPECT_EQ(storedText(L"LastNewFile"), kNew);
    EXPECT_EQ(storedInt(L"CompType"), 0);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(UiNewTest, BasicIsAnsweredStoredAndPreselectedNextTime) {
    user().onDialog(kCompare, [](DialogView& d) { fill(d, kOld, kNew, 1162); });
    // The basic kind answers "1" and stores 1. The next dialog preselects it and shows the last
    // two paths, and Cancel there answers "-1".
    EXPECT_EQ(lisp(L"(MDLX_UI_NEW)"), L"1");
    EXPECT_EQ(storedInt(L"CompType"), 1);
    user().onDialog(kCompare, [](DialogView& d) {
        EXPECT_TRUE(d.checked(1162));
        EXPECT_FALSE(d.checked(1161));
        EXPECT_EQ(d.text(1000), kOld);
        EXPECT_EQ(d.text(1001), kNew);
        d.click(IDCANCEL);
    });
    EXPECT_EQ(lisp(L"(MDLX_UI_NEW)"), L"-1");
}

TEST_F(UiNewTest, AStoredKindThatNamesNoKindPreselectsTheDetailedOne) {
    // The store keeps any number; Compare must still hand on a kind the driver knows.
    ASSERT_TRUE(SH_WriteInt(L"CompType", 5));
    user().onDialog(kCompare, [](DialogView& d) {
        EXPECT_TRUE(d.checked(1161));
        d.type(1000, kOld);
        d.type(1001, kNew);
        d.click(IDOK);
    });
    EXPECT_EQ(lisp(L"(MDLX_UI_NEW)"), L"0");
    EXPECT_EQ(storedInt(L"CompType"), 0);
}

TEST_F(UiNewTest, ADialogThatCannotBeShownIsAnInternalError) {
    // DoModal is made to fail: the answer is nil, one internal-error box names the UI_new file,
    // and no path is stored.
    fault::arm("CDialog::DoModal");
    EXPECT_EQ(lisp(L"(MDLX_UI_NEW)"), L"nil");
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_NE(boxes()[0].find(L"File   \t: UI_new\n"), std::wstring::npos) << utf8(boxes()[0]);
    EXPECT_EQ(storedText(L"LastOldFile"), L"");
}

TEST_F(UiNewTest, CancelAnswersMinusOneAndStoresNothing) {
    // Values stored beforehand must survive a cancelled dialog unchanged.
    ASSERT_TRUE(SH_WriteString(L"LastOldFile", L"C:\\before\\a.dwg"));
    ASSERT_TRUE(SH_WriteInt(L"CompType", 1));
    user().onDialog(kCompare, [](DialogView& d) {
        d.type(1000, kOld);
        d.type(1001, kNew);
        d.choose(1161);
        d.click(IDCANCEL);
    });
    EXPECT_EQ(lisp(L"(MDLX_UI_NEW)"), L"-1");
    EXPECT_EQ(storedText(L"LastOldFile"), L"C:\\before\\a.dwg");
    EXPECT_EQ(storedText(L"LastNewFile"), L"");
    EXPECT_EQ(storedInt(L"CompType"), 1);
}

TEST_F(UiNewTest, UnreadablePathsAreReportedOldFirstAndTheDialogStays) {
    struct Case {
        std::wstring oldPath, newPath, box;
    };
    // In each case the dialog stays open after the bad pair and closes on the corrected one,
    // leaving exactly one box. The old path is checked first, so when both paths are missing the
    // old one is reported. An empty path gives "Cannot find .".
    const Case cases[] = {
        {L"C:\\dwg\\missing.dwg", kNew, L"Cannot find C:\\dwg\\missing.dwg."},
        {kOld, L"C:\\nowhere\\new.dwg", L"Cannot find C:\\nowhere\\new.dwg."},
        {L"C:\\dwg\\missing.dwg", L"C:\\nowhere\\new.dwg", L"Cannot find C:\\dwg\\missing.dwg."},
        {L"", kNew, L"Cannot find ."},
        {L"C:\\dwg\\locked.dwg", kNew,
         L"Cannot open C:\\dwg\\locked.dwg.\nIf the file is open in AutoCAD, close it before "
         L"comparing."},
    };
    // A file nobody may read is what the platform shows for one another program holds.
    writeFile(driveC + "/dwg/locked.dwg", "x");
    ::chmod((driveC + "/dwg/locked.dwg").c_str(), 0200);
    for (const Case& c : cases) {
        // Reset between cases so that each case expects exactly its own single box.
        user().reset();
        user().onDialog(kCompare, [&](DialogView& d) {
            fill(d, c.oldPath, c.newPath);
            EXPECT_TRUE(d.isOpen());
            fill(d, kOld, kNew);  // corrected
            EXPECT_FALSE(d.isOpen());
        });
        EXPECT_EQ(lisp(L"(MDLX_UI_NEW)"), L"0");
        EXPECT_EQ(boxes(), std::vector<std::wstring>{L"Mirandolex error|" + c.box});
    }
}

TEST_F(UiNewTest, CopyOldNameCopiesEvenAnEmptyPath) {
    user().onDialog(kCompare, [](DialogView& d) {
        d.type(1000, kOld);
        d.type(1001, L"C:\\other.dwg");
        // 1005 copies the old field into the new field, and an empty old field empties the new
        // one.
        d.click(1005);
        EXPECT_EQ(d.text(1001), kOld);
        d.type(1000, L"");
        d.click(1005);
        EXPECT_EQ(d.text(1001), L"");
        d.click(IDCANCEL);
    });
    lisp(L"(MDLX_UI_NEW)");
}

TEST_F(UiNewTest, BrowseTakesTheChosenDrawingAndKeepsThePathOnCancel) {
    // The file pickers are answered in call order: the first gets kNew, the second is cancelled.
    // Button 1004 browses for the new drawing and 1003 for the old one, and a cancelled browse
    // keeps kOld.
    user().answerFilePicker(std::wstring(kNew));
    user().answerFilePicker(std::nullopt);
    user().onDialog(kCompare, [](DialogView& d) {
        d.type(1000, kOld);
        d.click(1004);
        EXPECT_EQ(d.text(1001), kNew);
        d.click(1003);
        EXPECT_EQ(d.text(1000), kOld);
        d.click(IDOK);
    });
    EXPECT_EQ(lisp(L"(MDLX_UI_NEW)"), L"0");
    EXPECT_TRUE(user().saw(L"Mirandolex - Select new drawing"));
    EXPECT_TRUE(user().saw(L"Mirandolex - Select old drawing"));
    EXPECT_EQ(storedText(L"LastNewFile"), kNew);
}

TEST_F(UiNewTest, APersonCannotTypeMoreThan260Characters) {
    user().onDialog(kCompare, [](DialogView& d) {
        // Each path is 303 characters typed; both fields stop at 260.
        d.type(1000, L"C:\\" + std::wstring(300, L'a'));
        d.type(1001, L"C:\\" + std::wstring(300, L'b'));
        EXPECT_EQ(d.text(1000).size(), 260u);
        EXPECT_EQ(d.text(1001).size(), 260u);
        d.click(IDCANCEL);
    });
    EXPECT_EQ(lisp(L"(MDLX_UI_NEW)"), L"-1");
}

TEST_F(UiNewTest, ManyOpenDrawingsAreWarnedAboutFromFiveOn) {
    // With 4 drawings open there is no warning. With 5, dialog 146 shows the count with 1153
    // unticked; OK stores WarnManyDwgs 1 and goes on to Compare.
    openDocuments(4);
    user().onDialog(kCompare, [](DialogView& d) { d.click(IDCANCEL); });
    lisp(L"(MDLX_UI_NEW)");
    EXPECT_FALSE(user().saw(L"[dialog 146"));

    openDocuments(5);
    user().onDialog(kManyDwgs, [](DialogView& d) {
        EXPECT_EQ(d.caption(), L"Mirandolex - Check open drawings");
        EXPECT_EQ(d.text(1154), L"AutoCAD has 5 open drawings.");
        EXPECT_FALSE(d.checked(1153));
        d.click(IDOK);
    });
    user().onDialog(kCompare, [](DialogView& d) { fill(d, kOld, kNew); });
    EXPECT_EQ(lisp(L"(MDLX_UI_NEW)"), L"0");
    EXPECT_EQ(storedInt(L"WarnManyDwgs"), 1);
}

TEST_F(UiNewTest, DontShowAgainIsStoredAndHonoured) {
    openDocuments(6);
    user().onDialog(kManyDwgs, [](DialogView& d) {
        // Ticking 1153 and pressing OK stores 0.
        d.check(1153);
        d.click(IDOK);
    });
    user().onDialog(kCompare, [](DialogView& d) { d.click(IDCANCEL); });
    lisp(L"(MDLX_UI_NEW)");
    EXPECT_EQ(storedInt(L"WarnManyDwgs"), 0);

    // Reset clears the log, so "saw" checks only the second call, which runs with 6 drawings open
    // and shows no warning.
    user().reset();
    user().onDialog(kCompare, [](DialogView& d) { d.click(IDCANCEL); });
    lisp(L"(MDLX_UI_NEW)");
    EXPECT_FALSE(user().saw(L"[dialog 146"));
}

TEST_F(UiNewTest, CancellingTheWarningAnswersMinusOneWithoutTheDialog) {
    openDocuments(5);
    user().onDialog(kManyDwgs, [](DialogView& d) {
        // Cancelling the warning answers "-1" and skips dialog 101. The tick is not stored, so
        // WarnManyDwgs reads 1.
        d.check(1153);
        d.click(IDCANCEL);
    });
    EXPECT_EQ(lisp(L"(MDLX_UI_NEW)"), L"-1");
    EXPECT_FALSE(user().saw(L"[dialog 101"));
    EXPECT_EQ(storedInt(L"WarnManyDwgs"), 1);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(UiNewTest, AFailedSettingsWriteAnswersNilWithOneBox) {
    user().onDialog(kCompare, [](DialogView& d) {
        // The fault is armed inside the dialog, so only the writes after OK fail; the box reports
        // the integer write check.
        fault::arm("RegSetValueExW");
        fill(d, kOld, kNew);
    });
    EXPECT_EQ(lisp(L"(MDLX_UI_NEW)"), L"nil");
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxInternalError(boxes()[0]), checks::kStoreWritesAnInteger) << utf8(boxes()[0]);
}

}  // namespace
}  // namespace mdlx::test

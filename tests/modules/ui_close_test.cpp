// Clean-up of job directories: what AutoDelFile 0, 1 and 2 delete and when, what is never
// deleted (a user's drawing, a folder that is no job directory), and the process's current
// directory inside a job directory.
#include <gtest/gtest.h>

#include <filesystem>

#include "Shared/SH_registry.h"
#include "arx/documents/documents_internal.h"
#include "arx/editor/command_stack.h"
#include "core/fault.h"
#include "core/text.h"
#include "host/session.h"
#include "ui_results_fixture.h"
#include "win/crt_dir.h"
#include "win/user.h"

namespace mdlx::test {
namespace {

using win::DialogView;
using win::user;

// Six difference drawings, four reports and six result files: the sixteen files that fullJob
// writes.
const std::vector<std::string> kDifferenceDrawings = {
    "MDLX_OUN.DWG", "MDLX_OCH.DWG", "MDLX_ODL.DWG", "MDLX_NUN.DWG", "MDLX_NCH.DWG", "MDLX_NAD.DWG"};
const std::vector<std::string> kOtherFiles = {"MDLX_SUM.TXT", "MDLX_TBL.TXT", "MDLX_EXT.DAT",
                                              "README.TXT"};
const std::vector<std::string> kResultFiles = {
    "Mirandolex - Old drawing.dwg",      "Mirandolex - New drawing.dwg",
    "Mirandolex - Combined drawing.dwg", "Mirandolex - Old drawing.bak",
    "Mirandolex - New drawing.bak",      "Mirandolex - Combined drawing.bak"};

class UiCloseTest : public UiResultsTest {
protected:
    // A job directory C:\jobs\NAME\ with the sixteen files a job and its results leave
    // (placeholders: clean-up looks at names only), made the last job (LastDir).
    std::wstring fullJob(const std::string& name = "plan.CMP") {
        for (const auto* list : {&kDifferenceDrawings, &kOtherFiles, &kResultFiles})
            for (const std::string& f : *list)
                writeFile(temp.file("c/jobs/" + name + "/" + f), "x");
        const std::wstring dir = L"C:\\jobs\\" + wide(name) + L"\\";
        // LastDir makes this the job the open commands start from.
        SH_WriteString(L"LastDir", dir.c_str());
        return dir;
    }
    // MDLX_UI_OPENNEW with its dialog cancelled: the directory goes on the clean-up list all
    // the same.
    void openNewAndCancel() {
        // The dialog is cancelled, yet the directory is still put on the clean-up list.
        openNew([](DialogView& d) { d.click(IDCANCEL); });
    }
    // The host's exit: the documents close, then the modules unload.
    void exitHost() {
        // Documents close before the module unloads, as at a real exit; open drawings would
        // otherwise keep their files.
        hostapp::closeAllDocuments();
        stopHost();
    }
    std::set<std::string> filesIn(const std::string& relative) const {
        std::set<std::string> names;
        // With an error_code, a missing folder gives an empty set instead of throwing.
        std::error_code ec;
        for (auto& e : std::filesystem::directory_iterator(temp.path() + "/" + relative, ec))
            names.insert(e.path().filename().string());
        return names;
    }
    bool exists(const std::string& relative) const {
        std::error_code ec;
        return std::filesystem::exists(temp.path() + "/" + relative, ec);
    }
};

TEST_F(UiCloseTest, NeverDeleteKeepsEverything) {
    SH_WriteInt(L"AutoDelFile", 0);
    fullJob();
    openNewAndCancel();
    exitHost();
    // Setting 0: all sixteen files remain after exit.
    EXPECT_EQ(filesIn("c/jobs/plan.CMP").size(), 16u);
}

TEST_F(UiCloseTest, DeleteAtExitRemovesTheWholeJobDirectoryOfABuiltJob) {
    // sampleJob runs a real comparison, so its drawings are opened from old.CMP.
    const std::wstring job = sampleJob();  // AutoDelFile 1 is the default
    openNew();
    ASSERT_EQ(arx::docs::count(), 4);
    EXPECT_TRUE(exists("c/dwg/old.CMP/MDLX_OUN.DWG"));
    exitHost();
    // The whole job directory goes at exit, but the user's drawing beside it stays.
    EXPECT_FALSE(exists("c/dwg/old.CMP"));
    EXPECT_TRUE(exists("c/dwg/old.dxf"));
}

TEST_F(UiCloseTest, DeleteAtOnceRemovesTheDrawingFilesRightAfterOpening) {
    SH_WriteInt(L"AutoDelFile", 2);
    fullJob();
    openNewAndCancel();
    // Setting 2 removes the difference and result drawings as soon as the command has run, and
    // keeps the four report files until exit.
    EXPECT_EQ(filesIn("c/jobs/plan.CMP"), (std::set<std::string>{"MDLX_SUM.TXT", "MDLX_TBL.TXT",
                                                                 "MDLX_EXT.DAT", "README.TXT"}));
    exitHost();
    EXPECT_FALSE(exists("c/jobs/plan.CMP"));
}

TEST_F(UiCloseTest, DeleteAtOnceKeepsTheOpenResultDrawingsUntilExit) {
    SH_WriteInt(L"AutoDelFile", 2);
    const std::wstring job = sampleJob();
    openNew([](DialogView& d) {
        // Unchecking these two boxes leaves only the old result drawing open, and that file is
        // kept because it is open.
        d.check(1113, false);
        d.check(1114, false);
        d.click(IDOK);
    });
    EXPECT_EQ(filesIn("c/dwg/old.CMP"),
              (std::set<std::string>{"MDLX_SUM.TXT", "MDLX_TBL.TXT", "MDLX_EXT.DAT", "README.TXT",
                                     "Mirandolex - Old drawing.dwg"}));
    exitHost();
    EXPECT_FALSE(exists("c/dwg/old.CMP"));
}

TEST_F(UiCloseTest, AUsersOwnDrawingKeepsTheReportsAndTheDirectory) {
    fullJob();
    // A file whose name is not a job's stops the directory and the reports from being removed; the
    // job's drawings still go.
    writeFile(temp.file("c/jobs/plan.CMP/mine.DWG"), "my drawing");
    openNewAndCancel();
    exitHost();
    EXPECT_EQ(filesIn("c/jobs/plan.CMP"),
              (std::set<std::string>{"mine.DWG", "MDLX_SUM.TXT", "MDLX_TBL.TXT", "MDLX_EXT.DAT",
                                     "README.TXT"}));
}

TEST_F(UiCloseTest, TheCurrentDirectoryMovesOutOfTheJobDirectory) {
    fullJob();
    ASSERT_EQ(_wchdir(L"C:\\jobs\\plan.CMP"), 0);
    openNewAndCancel();
    hostapp::closeAllDocuments();
    // Unloading the module alone does the clean-up, and the current directory is first moved out
    // so the folder can be removed.
    session->unload(uiModule());
    EXPECT_FALSE(exists("c/jobs/plan.CMP"));
    wchar_t cwd[260];
    ASSERT_NE(_wgetcwd(cwd, 260), nullptr);
    EXPECT_EQ(std::wstring(cwd), L"C:\\jobs");
}

TEST_F(UiCloseTest, ACurrentDirectoryBelowTheJobDirectoryMovesOutToo) {
    fullJob();
    temp.mkdir("c/jobs/plan.CMP/deeper");
    // Even from two levels down, the current directory moves to the job directory's parent.
    ASSERT_EQ(_wchdir(L"C:\\jobs\\plan.CMP\\deeper"), 0);
    openNewAndCancel();
    hostapp::closeAllDocuments();
    session->unload(uiModule());
    wchar_t cwd[260];
    ASSERT_NE(_wgetcwd(cwd, 260), nullptr);
    EXPECT_EQ(std::wstring(cwd), L"C:\\jobs");
    // The folder of the user's own keeps the directory.
    EXPECT_EQ(filesIn("c/jobs/plan.CMP"), std::set<std::string>{"deeper"});
}

TEST_F(UiCloseTest, OpenOpenPutsNothingOnTheList) {
    const std::wstring job = fullJob();
    // Cancelling the open dialog adds nothing to the list, so all sixteen files stay.
    openOpen([&](DialogView& d) {
        d.type(1116, job);
        d.click(IDCANCEL);
    });
    exitHost();
    EXPECT_EQ(filesIn("c/jobs/plan.CMP").size(), 16u);
}

TEST_F(UiCloseTest, AJobOpenedTwiceIsCleanedOnce) {
    fullJob();
    // Opening the same job twice lists it once; at exit it is removed and its parent folder
    // remains.
    openNewAndCancel();
    openNewAndCancel();
    exitHost();
    EXPECT_FALSE(exists("c/jobs/plan.CMP"));
    EXPECT_TRUE(exists("c/jobs"));
}

TEST_F(UiCloseTest, AFolderThatIsNoJobDirectoryIsNeverCleanedUp) {
    SH_WriteInt(L"AutoDelFile", 2);
    // Job-like file names in a folder that is no job directory never lead to deletion, even with
    // setting 2.
    writeFile(temp.file("c/docs/MDLX_OUN.DWG"), "x");
    writeFile(temp.file("c/docs/README.TXT"), "the user's");
    SH_WriteString(L"LastDir", L"C:\\docs\\");
    openNewAndCancel();
    exitHost();
    EXPECT_EQ(filesIn("c/docs"), (std::set<std::string>{"MDLX_OUN.DWG", "README.TXT"}));
}

TEST_F(UiCloseTest, ASettingThatCannotBeReadAtUnloadKeepsTheCommands) {
    fullJob();
    openNewAndCancel();
    hostapp::closeAllDocuments();
    // The settings key cannot be opened at unload: one internal-error box appears, the commands
    // stay registered and no file is deleted.
    fault::arm("RegCreateKeyExW");
    session->unload(uiModule());
    fault::disarmAll();
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_NE(boxes()[0].find(L"encountered an internal error"), std::wstring::npos)
        << utf8(boxes()[0]);
    EXPECT_FALSE(groupCommands().empty());
    EXPECT_EQ(filesIn("c/jobs/plan.CMP").size(), 16u);
}

TEST_F(UiCloseTest, AModuleThatOpenedNothingReadsNoSettingAtUnload) {
    hostapp::closeAllDocuments();
    // With nothing opened, unload reads no setting, so the armed fault never fires: no box, and
    // the commands are removed.
    fault::arm("RegCreateKeyExW");
    session->unload(uiModule());
    fault::disarmAll();
    EXPECT_TRUE(boxes().empty()) << utf8(boxes()[0]);
    EXPECT_TRUE(groupCommands().empty());
}

}  // namespace
}  // namespace mdlx::test

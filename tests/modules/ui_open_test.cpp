// The open-results commands up to the building of drawings: the dialog, its scan of the job
// directory, what it proposes and stores, what it refuses, and the single-document guard.
#include <gtest/gtest.h>

#include "Shared/SH_registry.h"
#include "arx/editor/sysvars.h"
#include "arx/lisp/lisp.h"
#include "core/fault.h"
#include "core/text.h"
#include "ui_results_fixture.h"
#include "win/user.h"

namespace mdlx::test {
namespace {

using win::DialogView;
using win::user;

// Control IDs of the open-results dialog.
constexpr int kDirectory = 1116;
constexpr int kOld = 1112, kNew = 1113, kCombined = 1114, kSummary = 1118, kTable = 1119;
constexpr int kScan = 1129, kBrowse = 1050;
// This order is the index order of Seen's vectors, of setChoices and of storedChoices.
const int kChoices[] = {kOld, kNew, kCombined, kSummary, kTable};

// Six drawings and two reports, as the full scan counts them: "6 temporary drawing files and 2
// report files".
const std::vector<std::string> kAllJobFiles = {"MDLX_OUN.DWG", "MDLX_OCH.DWG", "MDLX_ODL.DWG",
                                               "MDLX_NUN.DWG", "MDLX_NCH.DWG", "MDLX_NAD.DWG",
                                               "MDLX_SUM.TXT", "MDLX_TBL.TXT"};

class UiOpenTest : public UiResultsTest {
protected:
    // A job directory C:\jobs\NAME\ holding `files`, each with a line of text (the scan
    // looks only at names).
    std::wstring handMadeJob(const std::string& name, const std::vector<std::string>& files) {
        // The returned path ends with a backslash, which is how the dialog shows directories.
        temp.mkdir("c/jobs/" + name);
        for (const std::string& f : files)
            writeFile(temp.file("c/jobs/" + name + "/" + f), "x\r\n");
        return L"C:\\jobs\\" + wide(name) + L"\\";
    }
    // What the dialog shows: the directory, the scan text, and per choice "checked/enabled".
    struct Seen {
        std::wstring directory, scan;
        std::vector<bool> checked, enabled;
    };
    static Seen see(DialogView& d) {
        // A snapshot taken inside the dialog callback, read after the dialog has closed.
        Seen s{d.text(kDirectory), d.text(kScan), {}, {}};
        for (int id : kChoices) {
            s.checked.push_back(d.checked(id));
            s.enabled.push_back(d.enabled(id));
        }
        return s;
    }
    // Writes the five Show settings in kChoices order.
    static void setChoices(int old, int neu, int combined, int summary, int table) {
        SH_WriteInt(L"ShowOld", old);
        SH_WriteInt(L"ShowNew", neu);
        SH_WriteInt(L"ShowCombined", combined);
        SH_WriteInt(L"ShowSumRep", summary);
        SH_WriteInt(L"ShowTblRep", table);
    }
    std::vector<int> storedChoices() const {
        return {storedInt(L"ShowOld"), storedInt(L"ShowNew"), storedInt(L"ShowCombined"),
                storedInt(L"ShowSumRep"), storedInt(L"ShowTblRep")};
    }
    // Returns the variable's short value; a failed read fails the test through EXPECT_EQ.
    static short sysVar(const wchar_t* name) {
        resbuf rb{};
        EXPECT_EQ(acedGetVar(name, &rb), RTNORM);
        return rb.resval.rint;
    }
};

TEST_F(UiOpenTest, TheScanTellsWhatADirectoryHoldsAndEnablesWhatItCanOpen) {
    struct Case {
        const char* name;
        std::vector<std::string> files;
        bool made;
        std::wstring scan;
        std::vector<bool> enabled;  // old, new, combined, summary, table
    };
    // The cases show which files enable which choices: NCH alone enables only new, ODL enables old
    // and combined, and NAD enables new and combined. Each report file enables its own choice.
    const std::vector<Case> cases = {
        {"full.CMP",
         kAllJobFiles,
         true,
         L"Directory has 6 temporary drawing files and 2 report files.",
         {true, true, true, true, true}},
        {"empty.CMP",
         {},
         true,
         L"Directory has 0 temporary drawing files and 0 report files.",
         {false, false, false, false, false}},
        {"missing.CMP", {}, false, L"Invalid directory", {false, false, false, false, false}},
        // Changed entities of the new drawing alone make no combined drawing.
        {"nch.CMP",
         {"MDLX_NCH.DWG"},
         true,
         L"Directory has 1 temporary drawing files and 0 report files.",
         {false, true, false, false, false}},
        {"erased.CMP",
         {"MDLX_ODL.DWG", "MDLX_TBL.TXT"},
         true,
         L"Directory has 1 temporary drawing files and 1 report files.",
         {true, false, true, false, true}},
        {"added.CMP",
         {"MDLX_NAD.DWG"},
         true,
         L"Directory has 1 temporary drawing files and 0 report files.",
         {false, true, true, false, false}},
    };
    for (const Case& c : cases) {
        const std::wstring dir =
            c.made ? handMadeJob(c.name, c.files) : L"C:\\jobs\\" + wide(c.name) + L"\\";
        Seen seen;
        openOpen([&](DialogView& d) {
            d.type(kDirectory, dir);
            seen = see(d);
            d.click(IDCANCEL);
        });
        EXPECT_EQ(seen.scan, c.scan) << c.name;
        EXPECT_EQ(seen.enabled, c.enabled) << c.name;
        // A typed directory ticks nothing in OpenOpen, whatever it holds.
        EXPECT_EQ(seen.checked, std::vector<bool>(5, false)) << c.name;
    }
    EXPECT_TRUE(boxes().empty());
}

TEST_F(UiOpenTest, OpenNewProposesTheLastJobWithTheStoredChoicesAndStoresTheNewOnes) {
    handMadeJob("a.CMP", {"MDLX_SUM.TXT", "MDLX_TBL.TXT"});
    // Stored without the backslash, yet shown with it.
    SH_WriteString(L"LastDir", L"C:\\jobs\\a.CMP");
    setChoices(0, 1, 0, 1, 0);
    Seen seen;
    openNew([&](DialogView& d) {
        seen = see(d);
        d.check(kSummary, false);
        d.check(kTable, true);
        d.click(IDOK);
    });
    EXPECT_EQ(seen.directory, L"C:\\jobs\\a.CMP\\");
    EXPECT_EQ(seen.scan, L"Directory has 0 temporary drawing files and 2 report files.");
    // A stored choice stays ticked on a box the directory cannot fill.
    EXPECT_EQ(seen.checked, (std::vector<bool>{false, true, false, true, false}));
    EXPECT_EQ(seen.enabled, (std::vector<bool>{false, false, false, true, true}));
    // OK stores the ticks as they are (summary off, table on), so only the table report is opened
    // in notepad.
    EXPECT_EQ(storedChoices(), (std::vector<int>{0, 1, 0, 0, 1}));
    EXPECT_TRUE(user().saw(L"[program started] notepad C:\\jobs\\a.CMP\\MDLX_TBL.TXT"));
    EXPECT_FALSE(user().saw(L"MDLX_SUM.TXT"));
    // boxes()[0] is streamed only when the check fails, that is, only when a box exists.
    EXPECT_TRUE(boxes().empty()) << utf8(boxes()[0]);
}

TEST_F(UiOpenTest, OpenOpenStartsWithNothingTickedAndStoresNothing) {
    const std::wstring dir = handMadeJob("a.CMP", {"MDLX_SUM.TXT", "MDLX_TBL.TXT"});
    SH_WriteString(L"LastDir", dir.c_str());
    // Every stored tick is 1, yet OpenOpen starts unticked and leaves the stored choices
    // untouched.
    setChoices(1, 1, 1, 1, 1);
    Seen seen;
    openOpen([&](DialogView& d) {
        seen = see(d);
        d.check(kSummary, true);
        d.click(IDOK);
    });
    EXPECT_EQ(seen.directory, dir);
    EXPECT_EQ(seen.checked, std::vector<bool>(5, false));
    EXPECT_EQ(storedChoices(), std::vector<int>(5, 1));
    EXPECT_TRUE(user().saw(L"[program started] notepad C:\\jobs\\a.CMP\\MDLX_SUM.TXT"));
    EXPECT_FALSE(user().saw(L"MDLX_TBL.TXT"));
}

TEST_F(UiOpenTest, OpenOpenProposesTheJobOfTheCurrentResultDrawing) {
    SH_WriteString(L"LastDir", L"C:\\jobs\\last.CMP\\");
    std::vector<std::wstring> proposed;
    auto propose = [&] {
        openOpen([&](DialogView& d) {
            proposed.push_back(d.text(kDirectory));
            d.click(IDCANCEL);
        });
    };
    propose();  // an ordinary drawing
    // When mdlx_dir holds a string, that directory is proposed; when it holds a number, the
    // proposal falls back to LastDir.
    resbuf* dir = acutBuildList(RTSTR, L"C:\\jobs\\result.CMP\\", 0);
    ASSERT_EQ(acedPutSym(L"mdlx_dir", dir), RTNORM);
    acutRelRb(dir);
    propose();  // a result drawing
    resbuf* number = acutBuildList(RTSHORT, 3, 0);
    ASSERT_EQ(acedPutSym(L"mdlx_dir", number), RTNORM);
    acutRelRb(number);
    propose();  // a symbol that holds no directory
    EXPECT_EQ(proposed,
              (std::vector<std::wstring>{L"C:\\jobs\\last.CMP\\", L"C:\\jobs\\result.CMP\\",
                                         L"C:\\jobs\\last.CMP\\"}));
    // Nothing opened: nothing goes on the clean-up list either (see the clean-up tests).
    EXPECT_TRUE(boxes().empty());
}

TEST_F(UiOpenTest, WithoutAComparisonTheDirectoryIsASingleBackslash) {
    std::wstring proposed;
    openNew([&](DialogView& d) {
        proposed = d.text(kDirectory);
        d.click(IDCANCEL);
    });
    // No LastDir is stored, and the proposal is a lone backslash.
    EXPECT_EQ(storedText(L"LastDir"), L"");
    EXPECT_EQ(proposed, L"\\");
}

TEST_F(UiOpenTest, AMissingDirectoryOrNoChoiceKeepsTheDialogOpen) {
    const std::wstring dir = handMadeJob("a.CMP", {"MDLX_SUM.TXT"});
    bool openAfterMissing = false, openAfterNothing = false;
    openOpen([&](DialogView& d) {
        d.type(kDirectory, L"C:\\nowhere");
        // Enter on a missing directory gives the first box. OK with nothing ticked gives the
        // second, and the dialog stays open after both.
        d.pressEnter();
        openAfterMissing = d.isOpen();
        d.type(kDirectory, dir);
        d.click(IDOK);
        openAfterNothing = d.isOpen();
        d.click(IDCANCEL);
    });
    EXPECT_TRUE(openAfterMissing);
    EXPECT_TRUE(openAfterNothing);
    EXPECT_EQ(boxes(), (std::vector<std::wstring>{L"Mirandolex error|Invalid directory C:\\nowhere",
                                                  L"Mirandolex error|You have selected nothing."}));
    EXPECT_FALSE(user().saw(L"[program started]"));
}

TEST_F(UiOpenTest, ADirectoryTypedWithOrWithoutItsBackslashOpensTheSameReports) {
    handMadeJob("a.CMP", {"MDLX_SUM.TXT"});
    for (const wchar_t* typed : {L"C:\\jobs\\a.CMP", L"C:\\jobs\\a.CMP\\"}) {
        user().reset();
        openOpen([&](DialogView& d) {
            d.type(kDirectory, typed);
            d.check(kSummary, true);
            // Enter while the directory field has focus still opens the ticked report, with either
            // spelling.
            d.focus(kDirectory);
            d.pressEnter();
        });
        EXPECT_TRUE(user().saw(L"[program started] notepad C:\\jobs\\a.CMP\\MDLX_SUM.TXT"))
            << utf8(typed);
    }
}

TEST_F(UiOpenTest, LeavingTheDirectoryFieldEndsItWithABackslash) {
    handMadeJob("a.CMP", {});
    std::wstring shown;
    openOpen([&](DialogView& d) {
        d.type(kDirectory, L"C:\\jobs\\a.CMP");
        // Moving focus to Browse appends the backslash to the typed directory.
        d.focus(kBrowse);
        shown = d.text(kDirectory);
        d.click(IDCANCEL);
    });
    EXPECT_EQ(shown, L"C:\\jobs\\a.CMP\\");
}

TEST_F(UiOpenTest, BrowsingTakesTheFolderAndKeepsTheTicks) {
    const std::wstring first = handMadeJob("a.CMP", {"MDLX_SUM.TXT", "MDLX_TBL.TXT"});
    handMadeJob("b.CMP", {"MDLX_TBL.TXT", "MDLX_NAD.DWG"});
    // The picker answers without a trailing backslash; the dialog adds it, rescans b.CMP and keeps
    // the table tick.
    user().answerFolderPicker(L"C:\\jobs\\b.CMP");
    Seen seen;
    openOpen([&](DialogView& d) {
        d.type(kDirectory, first);
        d.check(kTable, true);
        d.click(kBrowse);
        seen = see(d);
        d.click(IDCANCEL);
    });
    EXPECT_EQ(seen.directory, L"C:\\jobs\\b.CMP\\");
    EXPECT_EQ(seen.scan, L"Directory has 1 temporary drawing files and 1 report files.");
    EXPECT_EQ(seen.checked, (std::vector<bool>{false, false, false, false, true}));
    EXPECT_EQ(seen.enabled, (std::vector<bool>{false, true, true, false, true}));
    EXPECT_TRUE(user().saw(L"Mirandolex - Select directory with Compare Job."));
}

TEST_F(UiOpenTest, ABrowseTheUserCancelsChangesNothing) {
    const std::wstring dir = handMadeJob("a.CMP", {"MDLX_SUM.TXT"});
    // A cancelled picker leaves both the directory and its scan as they were.
    user().answerFolderPicker(std::nullopt);
    Seen seen;
    openOpen([&](DialogView& d) {
        d.type(kDirectory, dir);
        d.click(kBrowse);
        seen = see(d);
        d.click(IDCANCEL);
    });
    EXPECT_EQ(seen.directory, dir);
    EXPECT_EQ(seen.scan, L"Directory has 0 temporary drawing files and 1 report files.");
}

TEST_F(UiOpenTest, InSingleDocumentModeNothingOpens) {
    resbuf sdi{};
    sdi.restype = RTSHORT;
    sdi.resval.rint = 1;
    // SDI 1: both commands still run (command returns true), show only the SDI box and never open
    // the dialog.
    ASSERT_EQ(acedSetVar(L"SDI", &sdi), RTNORM);
    for (const wchar_t* name : {L"MDLX_UI_OPENNEW", L"MDLX_UI_OPENOPEN"}) {
        user().reset();
        EXPECT_TRUE(command(name));
        EXPECT_EQ(boxes(), std::vector<std::wstring>{
                               L"Mirandolex error|This command is not available in SDI mode."});
        EXPECT_FALSE(user().saw(L"Mirandolex - Open results from detailed compare"));
    }
}

TEST_F(UiOpenTest, ASettingThatCannotBeReadIsAnInternalError) {
    handMadeJob("a.CMP", {"MDLX_SUM.TXT"});
    SH_WriteString(L"LastDir", L"C:\\jobs\\a.CMP\\");
    // RegCreateKeyExW is made to fail, so the settings cannot be read. The command still runs but
    // shows one internal-error box and no dialog, and XLOADCTL is left at 2.
    fault::arm("RegCreateKeyExW");
    EXPECT_TRUE(command(L"MDLX_UI_OPENNEW"));
    // Disarmed right after the command, so only the command meets the fault.
    fault::disarmAll();
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_NE(boxes()[0].find(L"encountered an internal error"), std::wstring::npos)
        << utf8(boxes()[0]);
    EXPECT_FALSE(user().saw(L"Mirandolex - Open results from detailed compare"));
    EXPECT_EQ(sysVar(L"XLOADCTL"), 2);
}

}  // namespace
}  // namespace mdlx::test

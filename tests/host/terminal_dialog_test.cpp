// Dialogs a person answers: `mdlx` in a pseudo-terminal shows the preferences dialog and
// waits for the person's lines, the dialog's own checks answer a wrong value, and the next
// comparison uses what was set; the same lines from an answers file; and without a terminal
// or answers the dialog is cancelled as before.
#include <gtest/gtest.h>

#include "arx/objects/db_object_internal.h"
#include "support/dxf_text.h"
#include "support/run_in_terminal.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace mdlx::test {
namespace {

// Drives `mdlx` through its preferences dialog, MDLX_UI_PRF, by three routes: lines typed in a
// pseudo-terminal, lines read from a file given with --answers, and neither, where the dialog is
// printed and then cancelled. Each run gets a registry file and TMPDIR inside the test's own
// temporary folder, so a setting written by one run is read back by a later run of the same test
// through `settings NAME`. The drawing pair and the Line row of its compare summary show whether a
// precision set in the dialog reaches the next comparison. kPrompt is the text each terminal step
// waits for before it types, the dialog's number as its printed header shows it.
const char* const kPrompt = "[105]> ";

class TerminalDialogTest : public ::testing::Test {
protected:
    // Every run of one test uses the same registry path, so settings persist between its runs
    // while each test's TempDir keeps them apart from other tests.
    std::vector<std::string> withRegistry(std::vector<std::string> args) const {
        args.insert(args.begin(), {"--registry", temp.path() + "/reg/registry.ini"});
        return args;
    }
    // Plain runs and terminal runs share this environment, so both see the same temporary folder.
    std::vector<std::string> env() const { return {"TMPDIR=" + temp.path(), "TERM=dumb"}; }

    ProgramResult run(std::vector<std::string> args) const {
        return runProgram(mdlxProgram(), withRegistry(std::move(args)), env());
    }
    TerminalRun inTerminal(std::vector<std::string> args,
                           const std::vector<TerminalStep>& steps) const {
        return runInTerminal(mdlxProgram(), withRegistry(std::move(args)), env(), steps);
    }
    // The whole stdout of `settings NAME` is returned: name, type and value padded into columns
    // with a trailing newline, and the tests compare that full line.
    std::string setting(const std::string& name) const {
        ProgramResult r = run({"settings", name});
        EXPECT_EQ(r.status, 0) << r.err;
        return r.out;
    }

    // The sample drawing and a copy whose first line ends 0.0005 further right: changed
    // under the default precision of 1e-5, unchanged under 0.001.
    void makeDrawingPair() {
        // The sample is copied unchanged as the old drawing; DxfText parses it again to build the
        // moved copy.
        const std::string old = std::string(MDLX_SOURCE_DIR) + "/examples/plan-old.dxf";
        writeFile(oldDrawing, readFile(old));
        DxfText dxf(old);
        const DxfGroups& g = dxf.groups();
        std::string handle, x;
        bool inEntities = false;
        // inEntities turns on at the ENTITIES section name and stays on, so a LINE before that
        // section is skipped; the loop stops once x is set, so only the first LINE in ENTITIES is
        // used. The inner loop reads that entity's groups up to the next code 0: code 5 gives its
        // handle and code 11 the x of its end point.
        for (std::size_t i = 0; i + 1 < g.size() && x.empty(); ++i) {
            if (g[i].code == 2 && g[i].value == "ENTITIES") inEntities = true;
            if (!inEntities || g[i].code != 0 || g[i].value != "LINE") continue;
            for (std::size_t j = i + 1; j < g.size() && g[j].code != 0; ++j) {
                if (g[j].code == 5) handle = g[j].value;
                if (g[j].code == 11) x = g[j].value;
            }
        }
        ASSERT_FALSE(handle.empty());
        // std::to_string writes six decimals: an x of "100.0" becomes "100.000500", a move of
        // 0.0005, above 1e-5 and below 0.001.
        ASSERT_TRUE(dxf.setValue(handle, 11, std::to_string(std::stod(x) + 0.0005)));
        dxf.save(newDrawing);
    }

    // The Line row of the summary of comparing the pair: "changed unchanged".
    std::string lineRow(const std::string& folder) {
        // Each call writes into its own folder under the temporary folder, so the before and after
        // results do not overwrite each other.
        ProgramResult r =
            run({"compare", oldDrawing, newDrawing, "-o", temp.path() + "/" + folder});
        EXPECT_EQ(r.status, 0) << r.err;
        const std::string summary = readFile(temp.path() + "/" + folder + "/summary.txt");
        // The summary's lines end in \r, so the row runs from after the newline up to the next \r;
        // when none follows, npos minus the offset is clamped by substr to the rest of the text.
        const std::size_t at = summary.find("\nLine ");
        if (at == std::string::npos) return "no Line row in\n" + summary;
        return summary.substr(at + 1, summary.find('\r', at + 1) - at - 1);
    }

    // temp is declared before the two paths because members are initialised in declaration order
    // and both paths call temp.path().
    TempDir temp;
    std::string oldDrawing = temp.path() + "/plan.dxf";
    std::string newDrawing = temp.path() + "/plan-moved.dxf";
};

TEST_F(TerminalDialogTest, APersonSetsThePrecisionAndTheNextComparisonUsesIt) {
    makeDrawingPair();
    // Under the default precision the moved line shows as 1 in the fourth count column and the
    // other nine in the fifth; after the dialog sets 0.001 that 1 becomes "." and all ten are in
    // the fifth.
    EXPECT_EQ(lineRow("before"),
              "Line                         10        .        .        1        9       10");

    // Each step waits for its text on the screen, then types its line, with \r as Enter. "press
    // Added" opens a colour picker whose prompt is "colour> ", answered with 30, which later reads
    // back as ViewAddColor; t.steps of 4 means every step was matched.
    TerminalRun t = inTerminal({"command", "MDLX_UI_PRF"}, {{kPrompt, "Precision = 0.001\r"},
                                                            {kPrompt, "press Added\r"},
                                                            {"colour> ", "30\r"},
                                                            {kPrompt, "press OK\r"}});
    EXPECT_EQ(t.status, 0) << t.screen;
    EXPECT_EQ(t.steps, 4u) << t.screen;
    // The dialog as it is printed without a person, then what the person did.
    EXPECT_NE(t.screen.find("[dialog 105 \"Mirandolex - Preferences\"]"), std::string::npos)
        << t.screen;
    // The edit 1002 shows 1e-05 before anything is typed, and the echoed "> type 1002" shows the
    // Precision line landed in that control.
    EXPECT_NE(t.screen.find("edit 1002 \"1e-05\""), std::string::npos) << t.screen;
    EXPECT_NE(t.screen.find("[colour picker at 3]"), std::string::npos) << t.screen;
    EXPECT_NE(t.screen.find("> type 1002 \"0.001\""), std::string::npos) << t.screen;

    EXPECT_EQ(setting("LastPrecision"), "LastPrecision        real     0.001\n") << t.screen;
    EXPECT_EQ(setting("ViewAddColor"), "ViewAddColor         integer  30\n");
    EXPECT_EQ(lineRow("after"),
              "Line                         10        .        .        .       10       10");
}

TEST_F(TerminalDialogTest, AWrongValueShowsTheDialogsMessageAndTheDialogWaits) {
    // 1e11 lies above the limit the message names, so OK is refused and the dialog stays open;
    // steps with empty input only wait for their text. Esc (\x1b) then closes the dialog, leaving
    // the precision at its default.
    TerminalRun t =
        inTerminal({"command", "MDLX_UI_PRF"}, {{kPrompt, "Precision = 1e11\r"},
                                                {kPrompt, "press OK\r"},
                                                {"Enter a number between 0 and 10000000000.", ""},
                                                {kPrompt, "help\r"},
                                                {"What you can do", ""},
                                                {kPrompt, "\x1b"}});
    EXPECT_EQ(t.status, 0) << t.screen;
    EXPECT_EQ(t.steps, 6u) << t.screen;
    EXPECT_NE(t.screen.find("check Compare Xdata"), std::string::npos) << t.screen;
    EXPECT_NE(t.screen.find("> Esc"), std::string::npos) << t.screen;
    EXPECT_EQ(setting("LastPrecision"), "LastPrecision        real     1e-05\n");
}

TEST_F(TerminalDialogTest, CtrlDAtAnEmptyLineEndsTheInputAndCancels) {
    // Ctrl-D (\x04) at an empty line ends the input; the typed 0.5 was never confirmed with OK, so
    // it is not saved.
    TerminalRun t =
        inTerminal({"command", "MDLX_UI_PRF"}, {{kPrompt, "Precision = 0.5\r"}, {kPrompt, "\x04"}});
    EXPECT_EQ(t.status, 0) << t.screen;
    EXPECT_NE(t.screen.find("(end of the answers)"), std::string::npos) << t.screen;
    EXPECT_EQ(setting("LastPrecision"), "LastPrecision        real     1e-05\n");
}

TEST_F(TerminalDialogTest, AnAnswersFileSetsPreferencesWithTheDialogsChecks) {
    // The person types the directory as the host names it: C: is the root here.
    std::string dir = "C:" + temp.mkdir("out");
    for (char& c : dir)
        if (c == '/') c = '\\';
    const std::string answers = temp.file("prefs.txt");
    // Two refusals come before the final OK: -1 is below the range, and the "-missing" directory
    // does not exist; each is followed by a corrected line and another OK.
    writeFile(answers,
              "# the preferences for this machine\n"
              "Precision = -1\n"
              "press OK\n"
              "Precision = 0.002\n"
              "check Report Unchanged table entries\n"
              "choose Elsewhere\n"
              "1051 = " +
                  dir +
                  "-missing\n"
                  "press OK\n"
                  "1051 = " +
                  dir +
                  "\n"
                  "press OK\n");
    ProgramResult r = run({"command", "MDLX_UI_PRF", "--answers", answers});
    // The refusals were corrected before OK: the command succeeded.
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Enter a number between 0 and 10000000000."), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("This output directory cannot be used."), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("< Precision = 0.002"), std::string::npos) << r.out;
    EXPECT_EQ(setting("LastPrecision"), "LastPrecision        real     0.002\n");
    EXPECT_EQ(setting("ReportUnchanged"), "ReportUnchanged      integer  1\n");
    EXPECT_EQ(setting("OutputLocationType"), "OutputLocationType   integer  3\n");
    EXPECT_EQ(setting("OutputLocationDir"), "OutputLocationDir    text     \"" + dir + "\\\"\n");
}

TEST_F(TerminalDialogTest, AnswersThatEndWithTheDialogOpenCancelAndUnusedOnesAreNamed) {
    const std::string answers = temp.file("prefs.txt");
    // The file ends with the dialog still open, which closes it as Esc does, so 0.5 is not saved.
    writeFile(answers, "Precision = 0.5\n");
    ProgramResult r = run({"command", "MDLX_UI_PRF", "--answers", answers});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("> Esc"), std::string::npos) << r.out;
    EXPECT_EQ(setting("LastPrecision"), "LastPrecision        real     1e-05\n");

    // press Cancel closes the dialog on the first line, so the remaining two lines are named as
    // unused on stderr.
    writeFile(answers, "press Cancel\nPrecision = 0.5\npress OK\n");
    r = run({"command", "MDLX_UI_PRF", "--answers", answers});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("2 line(s) of " + answers + " were not used"), std::string::npos) << r.err;

    // An unreadable answers file gives status 2, the same status as an unknown setting name.
    r = run({"command", "MDLX_UI_PRF", "--answers", temp.path() + "/none.txt"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("cannot read the answers file"), std::string::npos) << r.err;
}

TEST_F(TerminalDialogTest, WithoutATerminalOrAnswersTheDialogIsCancelledAsBefore) {
    // With neither a terminal nor answers, the dialog is printed and escaped at once, and no
    // prompt is ever shown.
    ProgramResult r = run({"command", "MDLX_UI_PRF"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("[dialog 105 \"Mirandolex - Preferences\"]"), std::string::npos);
    EXPECT_NE(r.out.find("> Esc"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("[105]>"), std::string::npos) << r.out;
}

TEST_F(TerminalDialogTest, SettingsNamePrintsOneSetting) {
    // A fresh registry gives Maxdirs 9; VarFile is then set with the three-argument form and read
    // back quoted.
    EXPECT_EQ(setting("Maxdirs"), "Maxdirs              integer  9\n");
    ASSERT_EQ(run({"settings", "VarFile", "C:\\v.txt"}).status, 0);
    EXPECT_EQ(setting("VarFile"), "VarFile              text     \"C:\\v.txt\"\n");
    ProgramResult r = run({"settings", "NoSuch"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("unknown setting 'NoSuch'"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace mdlx::test

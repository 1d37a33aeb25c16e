// `mdlx command NAME` end to end, and the host's text viewer that the report commands
// start.
#include <gtest/gtest.h>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace mdlx::test {
namespace {

// Runs `mdlx command NAME` as a child process, with a registry file inside the test's temporary
// folder, and checks the dialogs, message boxes and opened pages it prints along with its exit
// status. The last test runs the notepad viewer program directly: it takes its whole command line
// from MDLX_COMMAND_LINE and finds drive C through MDLX_DRIVES.
class UiCommandTest : public ::testing::Test {
protected:
    ProgramResult run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--registry", temp.path() + "/reg/registry.ini"});
        return runProgram(mdlxProgram(), args, {"TMPDIR=" + temp.path()});
    }
    bool has(const std::string& text, const std::string& part) {
        return text.find(part) != std::string::npos;
    }
    TempDir temp;
};

TEST_F(UiCommandTest, AboutShowsTheVersion) {
    ProgramResult r = run({"command", "MDLX_UI_ABT"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(has(r.out, "[dialog 106 \"About Mirandolex 2018\"]")) << r.out;
    EXPECT_TRUE(has(r.out, "label 1053 \"7.30\"")) << r.out;
}

TEST_F(UiCommandTest, UpdatesOpenThePage) {
    // The name is given in lower case here and is still found.
    ProgramResult r = run({"command", "mdlx_ui_updates"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(has(r.out, "[opened] https://www.example.com/updates?p=mdlx2018_uix64.arx&v=7.30"))
        << r.out;
}

TEST_F(UiCommandTest, AnErrorBoxIsPrintedAndFailsTheRun) {
    // An error message box makes the run's status 1, unlike the status 2 when no command name is
    // given.
    ProgramResult r = run({"command", "MDLX_UI_RSM"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(has(r.out, "[message box \"Mirandolex error\" error]")) << r.out;
    EXPECT_TRUE(has(r.out, "  | Report could not be located.")) << r.out;
}

TEST_F(UiCommandTest, UnknownCommandsAndMissingNames) {
    ProgramResult r = run({"command", "NO_SUCH_COMMAND"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(has(r.err, "Unknown command \"NO_SUCH_COMMAND\".")) << r.err;
    EXPECT_EQ(run({"command"}).status, 2);
}

TEST_F(UiCommandTest, TheViewerTakesTheRestOfItsCommandLineAsOneWindowsPath) {
    // The file the viewer must open is written under the folder that MDLX_DRIVES maps to C:.
    writeFile(temp.file("c/my jobs/a.CMP/MDLX_SUM.TXT"), "summary\r\n");
    const std::string viewer = std::string(MDLX_BIN_DIR) + "/viewers/notepad";
    const std::string drives = "MDLX_DRIVES=C=" + temp.path() + "/c";
    struct Case {
        std::string commandLine;
        int status;
    };
    // Repeated spaces and quoted parts still open the file; a file that does not exist, no path at
    // all, or a directory each give status 1.
    const Case cases[] = {
        {"notepad C:\\my jobs\\a.CMP\\MDLX_SUM.TXT", 0},
        {"notepad   C:\\my jobs\\a.CMP\\MDLX_SUM.TXT", 0},
        {"\"notepad\" \"C:\\my jobs\\a.CMP\\MDLX_SUM.TXT\"", 0},
        {"notepad C:\\my jobs\\a.CMP\\MDLX_TBL.TXT", 1},
        {"notepad", 1},
        {"notepad C:\\my jobs", 1},
    };
    for (const Case& c : cases) {
        ProgramResult r = runProgram(viewer, {}, {"MDLX_COMMAND_LINE=" + c.commandLine, drives});
        EXPECT_EQ(r.status, c.status) << c.commandLine << ": " << r.err;
    }
}

}  // namespace
}  // namespace mdlx::test

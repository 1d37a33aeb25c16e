// What a script learns from `mdlx`: the exit status and the text on standard error for
// each way a run can go wrong, and the help a new user types first.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace mdlx::test {
namespace {

// Each test gets a temporary folder for its own registry and as TMPDIR.
class MdlxExitStatusTest : public ::testing::Test {
protected:
    // Runs mdlx with a registry of its own; "{T}" in an argument is the temporary folder.
    ProgramResult run(std::vector<std::string> args) {
        // Every "{T}" is replaced in turn until none is left in the argument.
        for (std::string& a : args)
            for (std::size_t at; (at = a.find("{T}")) != std::string::npos;)
                a.replace(at, 3, temp.path());
        // A case's own --registry, when it has one, comes after this one in the argument list.
        args.insert(args.begin(), {"--registry", temp.path() + "/reg/registry.ini"});
        return runProgram(mdlxProgram(), args, {"TMPDIR=" + temp.path()});
    }
    TempDir temp;
};

struct Case {
    const char* name;
    std::vector<std::string> args;
    int status;
    const char* err;  // on standard error (nullptr: nothing at all)
    const char* out;  // on standard output (nullptr: not checked)
};

TEST_F(MdlxExitStatusTest, StatusAndMessages) {
    const std::string examples = std::string(MDLX_SOURCE_DIR) + "/examples/";
    // A registry whose folder cannot be made: every save fails.
    writeFile(temp.path() + "/blocked", "a file, not a folder");
    // A read-only registry file.
    writeFile(temp.path() + "/ro.ini", "");
    ::chmod((temp.path() + "/ro.ini").c_str(), 0444);
    // A drawing whose text style needs a big font no folder holds.
    std::string dxf = readFile(examples + "plan-new.dxf");
    // The text style's big-font group is empty in the sample. Here it is replaced so that the font
    // is txt.shx and the big font is lostbig.shx.
    const std::string style = "  3\ntxt\n  4\n\n";
    ASSERT_NE(dxf.find(style), std::string::npos);
    dxf.replace(dxf.find(style), style.size(), "  3\ntxt.shx\n  4\nlostbig.shx\n");
    writeFile(temp.path() + "/bigfont.dxf", dxf);
    // The name alone is 254 characters, so with the temporary folder and "C:" in front the path
    // exceeds the 259 characters the host takes.
    const std::string longName = temp.path() + "/" + std::string(250, 'x') + ".dxf";
    writeFile(longName, readFile(examples + "plan-old.dxf"));

    // Usage errors exit with 2, failed runs with 1 and successful ones with 0. Where err is given,
    // it need only appear somewhere in standard error.
    const Case cases[] = {
        {"version option", {"--version"}, 0, nullptr, "mdlx 7.30\n"},
        {"help option", {"-h"}, 0, nullptr, "usage: mdlx"},
        {"help option, long", {"--help"}, 0, nullptr, "  MDLX_UI_FAST      the basic"},
        {"help of a command", {"help", "render"}, 0, nullptr, "  render DRAWING OUT [--size"},
        {"help of no command",
         {"help", "frob"},
         2,
         "mdlx help: give one of the commands: version, lisp, settings, resave, compare, "
         "command, render, help\n",
         ""},
        {"unknown command",
         {"frob"},
         2,
         "mdlx: unknown command 'frob'; the commands are: version, lisp, settings, resave, "
         "compare, command, render, help\n(mdlx help lists what they do)\n",
         ""},
        {"unknown option", {"-x", "version"}, 2, "mdlx: unknown option -x", ""},
        {"load lines kept quiet", {"version"}, 0, nullptr, nullptr},
        {"alert shown", {"lisp", "(MDLX_UI_ALERT \"hello\")"}, 0, nullptr, "hello"},
        {"refusal of a call",
         {"lisp", "(MDLX_UI_ALERT)"},
         1,
         "mdlx lisp: Missing string parameter for alert Operation canceled.\n",
         "[message box \"Mirandolex error\" error]"},
        {"dialog of a call",
         {"lisp", "(MDLX_UI_NEW)"},
         0,
         nullptr,
         "[dialog 101 \"Mirandolex - Compare\"]"},
        {"internal error box of a call",
         {"--registry", "{T}/blocked/registry.ini", "lisp", "(MDLX_UI_XDATA)"},
         1,
         "mdlx lisp: Mirandolex encountered an internal error.",
         nullptr},
        {"internal error box of a command",
         {"--registry", "{T}/blocked/registry.ini", "command", "MDLX_UI_PRF"},
         1,
         "mdlx command: Mirandolex encountered an internal error.",
         nullptr},
        {"unsaved setting",
         {"--registry", "{T}/blocked/registry.ini", "settings", "Maxdirs", "4"},
         1,
         "mdlx settings: settings store failure",
         ""},
        {"read-only registry",
         {"--registry", "{T}/ro.ini", "settings", "Maxdirs", "4"},
         1,
         "the registry file is read-only",
         ""},
        {"precision infinite",
         {"settings", "LastPrecision", "inf"},
         1,
         "mdlx settings: LastPrecision takes a number from 0 to 1e10, not 'inf'\n",
         ""},
        {"precision beyond the dialog's range",
         {"settings", "LastPrecision", "2e10"},
         1,
         "not '2e10'",
         ""},
        {"precision not a number", {"settings", "LastPrecision", "nan"}, 1, "not 'nan'", ""},
        {"option button out of range",
         {"settings", "OutputLocationType", "4"},
         1,
         "mdlx settings: OutputLocationType takes 0 (beside the old drawing)",
         ""},
        {"check box out of range",
         {"settings", "CompareXdata", "2"},
         1,
         "mdlx settings: CompareXdata takes 0 or 1, not '2'\n",
         ""},
        {"path too long for the host",
         {"compare", longName, examples + "plan-new.dxf"},
         1,
         "mdlx compare: the path is too long for the host, which takes at most 259 characters",
         ""},
        {"missing drawing named natively",
         {"compare", "{T}/none.dxf", examples + "plan-new.dxf"},
         1,
         "/none.dxf",
         nullptr},
        {"big font missing",
         {"compare", examples + "plan-old.dxf", "{T}/bigfont.dxf"},
         1,
         "--support DIR names a folder where shape files and fonts are searched",
         nullptr},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE adds the case's name to every failure reported inside this iteration.
        SCOPED_TRACE(c.name);
        ProgramResult r = run(c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        if (c.err) {
            EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        } else {
            // When a case gives no expected error text, standard error must be completely empty.
            EXPECT_EQ(r.err, "");
        }
        if (c.out) {
            EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out;
        }
        // Terminal messages name files the way the user gave them.
        EXPECT_EQ(r.err.find("C:\\"), std::string::npos) << r.err;
    }
}

TEST_F(MdlxExitStatusTest, HelpListsTheElevenCommandsOfTheModules) {
    ProgramResult r = run({"help"});
    ASSERT_EQ(r.status, 0);
    std::size_t count = 0;
    // The ++at after each match restarts the search one character later, so each command line is
    // counted once.
    for (std::size_t at = 0; (at = r.out.find("\n  MDLX_UI_", at)) != std::string::npos; ++at)
        ++count;
    EXPECT_EQ(count, 11u) << r.out;
    // Position 0 means the help for a single command begins with its usage line.
    EXPECT_EQ(run({"help", "command"}).out.find("  command NAME [--answers FILE]"), 0u);
}

TEST_F(MdlxExitStatusTest, LoadLinesOnlyWhenVerbose) {
    ProgramResult quiet = run({"version"});
    EXPECT_EQ(quiet.err, "");
    ProgramResult verbose = run({"-v", "version"});
    EXPECT_NE(verbose.err.find("Loaded ARX"), std::string::npos) << verbose.err;
    EXPECT_NE(verbose.err.find("Thank you"), std::string::npos) << verbose.err;
    // Verbose mode only adds the loading lines on standard error; standard output is the same.
    EXPECT_EQ(quiet.out, verbose.out);
}

TEST_F(MdlxExitStatusTest, ReadOnlyRegistryKeptAsItIs) {
    const std::string file = temp.path() + "/ro.ini";
    // The first store creates the file with status 0. The file is then made read-only, and the
    // second store must fail without changing its content or mode.
    ASSERT_EQ(run({"--registry", file, "settings", "Maxdirs", "5"}).status, 0);
    const std::string before = readFile(file);
    ::chmod(file.c_str(), 0444);
    ProgramResult r = run({"--registry", file, "settings", "Maxdirs", "4"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(readFile(file), before);
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
}

TEST_F(MdlxExitStatusTest, OutputFolderStoredAsTheDialogStoresIt) {
    const std::string out = temp.mkdir("out");
    ASSERT_EQ(run({"settings", "OutputLocationDir", out}).status, 0);
    ProgramResult r = run({"settings", "OutputLocationDir"});
    // The stored value is "C:" plus the folder with slashes turned into backslashes and a trailing
    // backslash: /tmp/a/out becomes C:\tmp\a\out\.
    std::string windows = "C:" + out + "\\";
    for (char& c : windows)
        if (c == '/') c = '\\';
    EXPECT_NE(r.out.find("\"" + windows + "\""), std::string::npos) << r.out;
    // The job lands inside the folder, not beside it under a glued name.
    ASSERT_EQ(run({"settings", "OutputLocationType", "3"}).status, 0);
    ASSERT_EQ(run({"settings", "AutoDelFile", "0"}).status, 0);
    const std::string examples = std::string(MDLX_SOURCE_DIR) + "/examples/";
    r = run({"compare", examples + "plan-old.dxf", examples + "plan-new.dxf", "-o",
             temp.path() + "/results"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Job directory: " + out + "/plan-old.CMP/"), std::string::npos) << r.out;
    // Nothing but what went wrong on standard error: no blank lines, no driver chatter.
    EXPECT_EQ(r.err, "");
}

}  // namespace
}  // namespace mdlx::test

// The `mdlx` program end to end: loading the modules, AutoLISP calls, the settings, and the
// comparison with its results folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace mdlx::test {
namespace {

// Each test gets its own temporary folder. It holds the registry under reg/ and serves as TMPDIR,
// so job directories such as plan-old.CMP appear directly inside it.
class MdlxCliTest : public ::testing::Test {
protected:
    // Prepends the test's own registry, so a setting stored by one run is what the next run of the
    // same test reads. TMPDIR in the child's environment puts job directories in the temporary
    // folder.
    ProgramResult run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--registry", temp.path() + "/reg/registry.ini"});
        return runProgram(mdlxProgram(), args, {"TMPDIR=" + temp.path()});
    }
    // The same with `dir` as the current directory.
    ProgramResult runIn(const std::string& dir, std::vector<std::string> args) {
        args.insert(args.begin(), {"--registry", temp.path() + "/reg/registry.ini"});
        // This insert lands before the registry options, giving sh -c script dir mdlx --registry
        // ... args. The shell sees dir as $0 and the rest as $@, changes into dir, then execs
        // mdlx, so a results folder chosen by default is made under dir.
        args.insert(args.begin(), {"-c", "cd \"$0\" && exec \"$@\"", dir, mdlxProgram()});
        return runProgram("/bin/sh", args, {"TMPDIR=" + temp.path()});
    }
    TempDir temp;
};

TEST_F(MdlxCliTest, VersionLoadsTheModules) {
    ProgramResult r = run({"version"});
    EXPECT_EQ(r.status, 0) << r.err;
    // The version listing must name the calc module together with its version string.
    EXPECT_NE(r.out.find("mdlx2018_calc.arx \"7.30\""), std::string::npos) << r.out;
}

TEST_F(MdlxCliTest, LispCallsAndPrintsInLispNotation) {
    // The second case shows that a lowercase name and extra arguments of every kind still answer
    // the version. The third shows that wrong arguments come back as a Lisp list with status 0,
    // not as a failed run.
    const std::pair<const char*, const char*> cases[] = {
        {"(MDLX_CALC_VRS)", "\"7.30\"\n"},
        {"(mdlx_calc_vrs \"a\" 1 2.5 '(1 2))", "\"7.30\"\n"},
        {"(MDLX_CALC_NEW 1 2)", "(nil \"\" \"Wrong arguments\")\n"},
    };
    for (auto& [expr, expected] : cases) {
        ProgramResult r = run({"lisp", expr});
        EXPECT_EQ(r.status, 0) << expr << ": " << r.err;
        EXPECT_EQ(r.out, expected) << expr;
    }
}

TEST_F(MdlxCliTest, LispErrors) {
    // Each malformed or unknown call must end with a nonzero status and name its problem on
    // standard error.
    const std::pair<const char*, const char*> cases[] = {
        {"(NO_SUCH_FUNCTION)", "no function definition: NO_SUCH_FUNCTION"},
        {"(MDLX_CALC_VRS", "missing )"},
        {"(MDLX_CALC_VRS \"x)", "unterminated string"},
    };
    for (auto& [expr, message] : cases) {
        ProgramResult r = run({"lisp", expr});
        EXPECT_NE(r.status, 0) << expr;
        EXPECT_NE(r.err.find(message), std::string::npos) << expr << ": " << r.err;
    }
}

TEST_F(MdlxCliTest, SettingsListedChangedAndKept) {
    ProgramResult list = run({"settings"});
    ASSERT_EQ(list.status, 0) << list.err;
    // In the listing the name is padded to 21 characters and the type to 9: "Maxdirs" is 7
    // characters plus 14 spaces, and "integer" is 7 plus 2.
    EXPECT_NE(list.out.find("Maxdirs              integer  9"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("LastPrecision        real     1e-05"), std::string::npos) << list.out;

    const std::vector<std::vector<std::string>> stores = {
        {"Maxdirs", "4"}, {"LastPrecision", "0.001"}, {"OutputLocationDir", "C:\\out dir\\"}};
    // Each store runs in its own process, so the listing that follows shows the values were kept
    // in the registry file. The text value keeps its spaces and its trailing backslash.
    for (auto& s : stores) EXPECT_EQ(run({"settings", s[0], s[1]}).status, 0) << s[0];
    list = run({"settings"});
    EXPECT_NE(list.out.find("Maxdirs              integer  4"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("LastPrecision        real     0.001"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("OutputLocationDir    text     \"C:\\out dir\\\""), std::string::npos)
        << list.out;

    const std::vector<std::vector<std::string>> refused = {
        {"Maxdirs", "four"}, {"LastPrecision", "-1"}, {"maxdirs", "4"}, {"NoSuch", "1"}};
    for (auto& s : refused) EXPECT_NE(run({"settings", s[0], s[1]}).status, 0) << s[0];
}

TEST_F(MdlxCliTest, CompareTheSampleDrawings) {
    const std::string examples = std::string(MDLX_SOURCE_DIR) + "/examples/";
    // AutoDelFile 0 keeps the job directory after exit, so its files can be checked below.
    ASSERT_EQ(run({"settings", "AutoDelFile", "0"}).status, 0);  // the job directory stays
    const std::string results = temp.path() + "/results";
    ProgramResult r =
        run({"compare", examples + "plan-old.dxf", examples + "plan-new.dxf", "-o", results});
    ASSERT_EQ(r.status, 0) << r.err;
    // The results folder is printed first, then every file in the order written, then the job
    // directory, named after the old drawing with the .CMP suffix.
    EXPECT_EQ(r.out, "Results folder: " + results +
                         "\n  old.dxf\n  new.dxf\n  combined.dxf\n  summary.txt\n  tables.txt\n"
                         "  old.svg\n  old.png\n  new.svg\n  new.png\n  combined.svg\n  combined.png\n"
                         "  index.html\n"
                         "Job directory: " +
                         temp.path() + "/plan-old.CMP/\n");
    for (const char* file : {"MDLX_SUM.TXT", "MDLX_NAD.DWG", "MDLX_ODL.DWG", "MDLX_EXT.DAT"})
        EXPECT_FALSE(readFile(temp.path() + "/plan-old.CMP/" + file).empty()) << file;
    // The text reports in the results folder are byte-for-byte copies of the job's MDLX_SUM.TXT
    // and MDLX_TBL.TXT.
    EXPECT_EQ(readFile(results + "/summary.txt"),
              readFile(temp.path() + "/plan-old.CMP/MDLX_SUM.TXT"));
    EXPECT_EQ(readFile(results + "/tables.txt"),
              readFile(temp.path() + "/plan-old.CMP/MDLX_TBL.TXT"));
    // What the generator changed, class by class (tools/make_samples.py): a text renamed, a
    // window recoloured, a polyline with a new vertex, a door and a table moved, an attribute
    // value; a window and the round table erased; a wall, a door, a room name and a note
    // added; the grid layer recoloured and a layer added.
    const std::string summary = readFile(results + "/summary.txt");
    const std::string rule(76, '-');
    // Lines end in CRLF and "." stands for zero. The columns must agree: Old − Erased + Added =
    // New, and Erased + Changed + Unchngd = Old. For Line, 10 − 1 + 1 = 10 and 1 + 1 + 8 = 10. For
    // the totals, 25 − 2 + 4 = 27.
    const std::string expected =
        "Entities in Modelspace  Old DWG  Erased     Added  Changed  Unchngd  New DWG\r\n" + rule +
        "\r\n"
        "2dPolyline                    1        .        .        1        .        1\r\n"
        "BlockReference                5        .        1        3        2        6\r\n"
        "Circle                        1        1        .        .        .        .\r\n"
        "Hatch                         1        .        .        .        1        1\r\n"
        "Line                         10        1        1        1        8       10\r\n"
        "MText                         1        .        1        .        1        2\r\n"
        "Polyline (LW)                 1        .        .        .        1        1\r\n"
        "RotatedDimension              2        .        .        .        2        2\r\n"
        "Text                          3        .        1        1        2        4\r\n" +
        rule +
        "\r\n"
        "Total                        25        2        4        6       17       27\r\n\r\n\r\n"
        "Tables                  Old DWG  Deleted    Added  Changed  Unchngd  New DWG\r\n" +
        rule +
        "\r\n"
        "Block definitions             5        .        .        .        5        5\r\n"
        "Dimension styles             12        .        .        .       12       12\r\n"
        "Layers                       10        .        1        1        9       11\r\n"
        "Linetypes                    19        .        .        .       19       19\r\n"
        "Multiline Styles              1        .        .        .        1        1\r\n"
        "Text styles                  26        .        .        .       26       26\r\n"
        "Variables                    38        .        .        .       38       38\r\n" +
        rule + "\r\n\r\n\r\n\r\n";
    // Only the part from the entity table to the end is compared exactly; the lines above it are
    // not checked.
    const std::size_t entities = summary.find("Entities in Modelspace");
    ASSERT_NE(entities, std::string::npos) << summary;
    EXPECT_EQ(summary.substr(entities), expected);
    // A second run gets the next numbered job directory.
    r = run({"compare", examples + "plan-old.dxf", examples + "plan-new.dxf", "-o",
             temp.path() + "/results2"});
    // Because the first job directory was kept, the second run numbers its own plan-old_1.CMP.
    EXPECT_NE(r.out.find("Job directory: " + temp.path() + "/plan-old_1.CMP/\n"), std::string::npos)
        << r.out;
}

TEST_F(MdlxCliTest, CompareKeepsAFreshResultsFolderAndRemovesTheJobAtExit) {
    const std::string examples = std::string(MDLX_SOURCE_DIR) + "/examples/";
    const std::string work = temp.mkdir("work");
    for (const char* name : {"plan-old_vs_plan-new", "plan-old_vs_plan-new_2"}) {
        // Without -o, the results folder is made in the current directory as old_vs_new. The
        // second run in the same folder gets the _2 suffix instead of reusing the first.
        ProgramResult r =
            runIn(work, {"compare", examples + "plan-old.dxf", examples + "plan-new.dxf"});
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string folder = work + "/" + name;
        // rfind with position 0 only matches at the start, so this checks that the output begins
        // with the results line.
        EXPECT_EQ(r.out.rfind("Results folder: " + folder + "\n", 0), 0u) << r.out;
        for (const char* file : {"old.dxf", "new.dxf", "combined.dxf", "summary.txt", "tables.txt"})
            EXPECT_FALSE(readFile(folder + "/" + file).empty()) << name << " " << file;
        // AutoDelFile 1 (the default): the job directory went when mdlx exited.
        EXPECT_EQ(r.out.find("Job directory"), std::string::npos) << r.out;
        // With the default AutoDelFile, the job directory is gone once mdlx has exited.
        EXPECT_FALSE(std::filesystem::exists(temp.path() + "/plan-old.CMP"));
    }
}

TEST_F(MdlxCliTest, CompareNeverWritesIntoAnExistingFolder) {
    const std::string examples = std::string(MDLX_SOURCE_DIR) + "/examples/";
    const std::string taken = temp.mkdir("taken");
    writeFile(taken + "/old.dxf", "mine");
    ProgramResult r =
        run({"compare", examples + "plan-old.dxf", examples + "plan-new.dxf", "-o", taken});
    // An existing folder is refused with status 1. The file already in it keeps its content, and
    // no job directory is made.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(taken + " exists; a results folder is never overwritten"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(readFile(taken + "/old.dxf"), "mine");
    EXPECT_FALSE(std::filesystem::exists(temp.path() + "/plan-old.CMP"));  // nothing ran
}

// A drawing with a custom entity: every difference drawing keeps it, so the host refuses
// every bind. The run fails, and keeps the reports but no drawing whose markups would point
// at files the clean-up deletes.
TEST_F(MdlxCliTest, ResultDrawingsWhoseMarkupsCannotBeBoundAreNotKept) {
    const std::string examples = std::string(MDLX_SOURCE_DIR) + "/examples/";
    for (const char* name : {"plan-old.dxf", "plan-new.dxf"}) {
        std::string dxf = readFile(examples + name);
        // The position of the ENDSEC that closes the ENTITIES section, searched from ENTITIES on.
        const std::size_t end = dxf.find("ENDSEC", dxf.find("ENTITIES"));
        ASSERT_NE(end, std::string::npos);
        // The inner rfind finds the newline just before "ENDSEC". Searching again from one
        // character earlier finds the newline before the "  0" code line, and +1 is the start of
        // that line. In "…\n  0\nENDSEC" the insert therefore lands before "  0".
        const std::size_t lineStart = dxf.rfind("\n", dxf.rfind("\n", end) - 1) + 1;
        // A proxy entity with handle FFFF0 on layer 0, placed as the last entity of the section.
        dxf.insert(lineStart,
                   "  0\nACAD_PROXY_ENTITY\n  5\nFFFF0\n100\nAcDbEntity\n  8\n0\n100\n"
                   "AcDbProxyEntity\n 90\n498\n 91\n500\n 92\n0\n 93\n0\n 95\n0\n 70\n0\n");
        writeFile(temp.path() + "/" + name, dxf);
    }
    const std::string results = temp.path() + "/results";
    ProgramResult r = run(
        {"compare", temp.path() + "/plan-old.dxf", temp.path() + "/plan-new.dxf", "-o", results});
    // The run fails with the host's bind message on standard output. The results list holds only
    // the two text reports.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("Bind command failed due to problems with Custom Entities"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("Results folder: " + results + "\n  summary.txt\n  tables.txt\n"),
              std::string::npos)
        << r.out;
    for (const char* file : {"old.dxf", "new.dxf", "combined.dxf"}) {
        // Each result drawing is named on standard error as not kept, and none of them exists in
        // the results folder.
        EXPECT_NE(r.err.find(std::string(file) + " not kept: its markups could not be bound"),
                  std::string::npos)
            << r.err;
        EXPECT_FALSE(std::filesystem::exists(results + "/" + file)) << file;
    }
}

// The basic comparison keeps its one document and its pictures: both markup blocks bound,
// the legend, and no job directory (it makes none).
TEST_F(MdlxCliTest, BasicCompareKeepsItsDocument) {
    const std::string examples = std::string(MDLX_SOURCE_DIR) + "/examples/";
    const std::string results = temp.path() + "/basic";
    ProgramResult r = run({"compare", "--basic", examples + "plan-old.dxf",
                           examples + "plan-new.dxf", "-o", results});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    // The basic run lists its one drawing, basic.dxf, first in the results folder.
    EXPECT_NE(r.out.find("Results folder: " + results + "\n  basic.dxf\n"), std::string::npos)
        << r.out;
    const std::string dxf = readFile(results + "/basic.dxf");
    // Values of the drawing's groups, each on a line of its own.
    for (const char* value : {"MDLX_ODL", "MDLX_NAD", "MDLX_LEGEND", "Old drawing", "New drawing"})
        EXPECT_NE(dxf.find(std::string("\n") + value + "\r\n"), std::string::npos) << value;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(results))
        files += !entry.is_directory();
    // Four regular files: basic.dxf, basic.png, basic.svg and index.html.
    EXPECT_EQ(files, 4);
    EXPECT_TRUE(std::filesystem::exists(results + "/basic.png"));
    EXPECT_TRUE(std::filesystem::exists(results + "/basic.svg"));
    EXPECT_FALSE(std::filesystem::exists(temp.path() + "/plan-old.CMP"));
    // The page shows the one drawing where a combined drawing shows, with its two markup
    // kinds in their colours and their entities as the differences to step through.
    const std::string page = readFile(results + "/index.html");
    // The page shows the basic drawing in the pane of the combined picture, gives the old and new
    // markup kinds their own colours, lists them as steps of that picture, links basic.dxf and
    // titles the page with both drawing names.
    for (const char* part :
         {"<div class=\"pane\" data-picture=\"combined\"><div class=\"label\">Basic comparison",
          "<g class=\"markup\" data-kind=\"MDLX_ODL\">",
          "<g class=\"markup\" data-kind=\"MDLX_NAD\">", "\"MDLX_ODL\":\"#ff0000\"",
          "\"MDLX_NAD\":\"#00ff00\"", "{\"picture\":\"combined\",\"kind\":\"MDLX_ODL\"",
          "{\"picture\":\"combined\",\"kind\":\"MDLX_NAD\"", "<a href=\"basic.dxf\">",
          "<h1>plan-old.dxf <span", "plan-new.dxf</h1>"})
        EXPECT_NE(page.find(part), std::string::npos) << part;
    // The page states that no Old drawing is among the results.
    EXPECT_NE(page.find("The results hold no Old drawing."), std::string::npos);
}

// A drawing the host cannot bind: the run fails and keeps nothing.
TEST_F(MdlxCliTest, BasicCompareKeepsNoDocumentWithUnboundMarkups) {
    const std::string examples = std::string(MDLX_SOURCE_DIR) + "/examples/";
    std::string dxf = readFile(examples + "plan-old.dxf");
    const std::size_t end = dxf.find("ENDSEC", dxf.find("ENTITIES"));
    ASSERT_NE(end, std::string::npos);
    const std::size_t lineStart = dxf.rfind("\n", dxf.rfind("\n", end) - 1) + 1;
    dxf.insert(lineStart,
               "  0\nACAD_PROXY_ENTITY\n  5\nFFFF0\n100\nAcDbEntity\n  8\n0\n100\n"
               "AcDbProxyEntity\n 90\n498\n 91\n500\n 92\n0\n 93\n0\n 95\n0\n 70\n0\n");
    writeFile(temp.path() + "/proxy.dxf", dxf);
    const std::string results = temp.path() + "/basic";
    ProgramResult r = run({"compare", "--basic", temp.path() + "/proxy.dxf",
                           examples + "plan-new.dxf", "-o", results});
    // With the proxy entity in the old drawing the bind fails, and no results folder is left
    // behind at all.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("Bind command failed due to problems with Custom Entities"),
              std::string::npos)
        << r.out;
    EXPECT_FALSE(std::filesystem::exists(results));
}

TEST_F(MdlxCliTest, AKeptJobOpensAgainIntoAResultsFolder) {
    const std::string examples = std::string(MDLX_SOURCE_DIR) + "/examples/";
    // The first comparison's job directory is kept so it can be opened again.
    ASSERT_EQ(run({"settings", "AutoDelFile", "0"}).status, 0);
    ASSERT_EQ(run({"compare", examples + "plan-old.dxf", examples + "plan-new.dxf", "-o",
                   temp.path() + "/first"})
                  .status,
              0);
    const std::string again = temp.path() + "/again";
    ProgramResult r =
        run({"command", "MDLX_UI_OPENOPEN", "--dir", temp.path() + "/plan-old.CMP", "-o", again});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Results folder: " + again), std::string::npos) << r.out;
    for (const char* file : {"old.dxf", "new.dxf", "combined.dxf", "summary.txt", "tables.txt"})
        EXPECT_EQ(readFile(again + "/" + file).empty(), false) << file;
    // Opened again, not compared again: the drawings are the first run's, markups and all.
    EXPECT_EQ(readFile(again + "/summary.txt"), readFile(temp.path() + "/first/summary.txt"));
    EXPECT_TRUE(std::filesystem::exists(temp.path() + "/plan-old.CMP/MDLX_OUN.DWG"));
    // MDLX_UI_ABT given --dir must exit with status 2.
    EXPECT_EQ(run({"command", "MDLX_UI_ABT", "--dir", temp.path()}).status, 2);
}

TEST_F(MdlxCliTest, CompareRefusesAMissingDrawing) {
    // Missing drawings fail with a nonzero status, and the first one's name appears on standard
    // output. A single drawing argument is a usage error with status 2.
    ProgramResult r = run({"compare", temp.path() + "/nothing.dxf", temp.path() + "/nothing2.dxf"});
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.out.find("nothing.dxf"), std::string::npos) << r.out << r.err;
    EXPECT_EQ(run({"compare", "only-one.dxf"}).status, 2);
}

TEST_F(MdlxCliTest, CompareSaysWhyADrawingDoesNotRead) {
    const std::string examples = std::string(MDLX_SOURCE_DIR) + "/examples/";
    writeFile(temp.path() + "/broken.dxf", "  0\nSECTION\n  2\nENTITIES\nten\nLINE\n");
    ProgramResult r = run({"compare", examples + "plan-old.dxf", temp.path() + "/broken.dxf"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("Reading new drawing failed."), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("mdlx: " + temp.path() + "/broken.dxf: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("line 5"), std::string::npos) << r.err;
}

TEST_F(MdlxCliTest, DamagedRegistryFileIsReportedAndKeptAside) {
    // A registry file with no valid content and stray control bytes.
    writeFile(temp.path() + "/reg/registry.ini", "this is no registry file\n\x01\x02");
    ProgramResult r = run({"settings"});
    // A damaged registry does not stop the run. Its reason goes to standard error, the defaults
    // are used, and the old bytes are kept unchanged in registry.ini.bad.
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("mdlx: registry: "), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("Maxdirs              integer  9"), std::string::npos);  // read as empty
    EXPECT_EQ(readFile(temp.path() + "/reg/registry.ini.bad"),
              "this is no registry file\n\x01\x02");
}

TEST_F(MdlxCliTest, UsageDocumentsEveryCommand) {
    // Help is run without a test registry. Every command and option must appear in it, and an
    // unknown command fails.
    ProgramResult r = runProgram(mdlxProgram(), {"help"});
    EXPECT_EQ(r.status, 0);
    for (const char* word :
         {"version", "lisp EXPR", "settings", "resave IN OUT", "compare OLD NEW [-o DIR]",
          "compare --basic", "command NAME", "MDLX_UI_OPENOPEN --dir JOBDIR", "--registry",
          "--drive", "--temp", "--support", "settings NAME ", "--answers FILE"})
        EXPECT_NE(r.out.find(word), std::string::npos) << word;
    EXPECT_NE(runProgram(mdlxProgram(), {"frobnicate"}).status, 0);
}

}  // namespace
}  // namespace mdlx::test

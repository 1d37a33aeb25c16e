// `mdlx resave IN OUT` end to end: success, and a refused drawing reported with its reason
// and line, a non-zero exit, nothing written and the input left as it was.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>

#include "drawing_objects.h"
#include "test_files.h"

namespace mdlx::test {
namespace {

// status stays -1 when the command could not be started or did not exit normally, so any test
// expecting 0, 1 or 2 fails then.
struct CommandRun {
    int status = -1;
    std::string output;  // stdout and stderr
};

// Runs the mdlx binary through the shell with stderr folded into stdout, reading output in
// 512-byte pieces until the pipe closes. args is pasted as given, so callers wrap paths in single
// quotes themselves.
CommandRun mdlx(const std::string& args) {
    CommandRun run;
    std::string cmd = std::string(MDLX_BIN_DIR) + "/mdlx " + args + " 2>&1";
    std::FILE* p = ::popen(cmd.c_str(), "r");
    if (p == nullptr) return run;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p) != nullptr) run.output += buf;
    int st = ::pclose(p);
    // The exit code is read only for a normal exit; a process ended by a signal leaves status at
    // -1.
    run.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return run;
}

const char kGood[] =
    "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  5\n1F\n100\nAcDbEntity\n  8\n0\n100\nAcDbLine\n"
    " 10\n1.0\n 20\n2.0\n 30\n0.0\n 11\n3.0\n 21\n4.0\n 31\n0.0\n  0\nENDSEC\n  0\nEOF\n";

TEST(ResaveCommand, WritesA2018Drawing) {
    ScratchDir dir;
    writeFileBytes(dir.file("in.dxf"), kGood);
    CommandRun run = mdlx("resave '" + dir.file("in.dxf") + "' '" + dir.file("out.dxf") + "'");
    EXPECT_EQ(run.status, 0) << run.output;
    DrawingObjects out = readObjects(dir.file("out.dxf"));
    EXPECT_TRUE(out.ok) << out.error;
    EXPECT_EQ(out.version, "AC1032");
    EXPECT_EQ(out.byHandle.count("1F"), 1u);
}

TEST(ResaveCommand, RefusedDrawingIsReportedAndLeftAlone) {
    ScratchDir dir;
    std::string good = kGood;
    std::string bad = good.substr(0, good.find("  0\nENDSEC"));  // cut in its last section
    writeFileBytes(dir.file("bad.dxf"), bad);
    // The input is refused both toward a new file and toward itself, and in each case must stay
    // byte for byte.
    for (const char* target : {"out.dxf", "bad.dxf"}) {
        CommandRun run = mdlx("resave '" + dir.file("bad.dxf") + "' '" + dir.file(target) + "'");
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.output.find("line 25: the file ends inside section ENTITIES"),
                  std::string::npos)
            << run.output;
        EXPECT_EQ(readFileBytes(dir.file("bad.dxf")), bad);
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.dxf")));
    CommandRun missing =
        mdlx("resave '" + dir.file("none.dxf") + "' '" + dir.file("out.dxf") + "'");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.output.find("none.dxf"), std::string::npos) << missing.output;
    // A wrong number of arguments exits with 2, apart from the 1 of a refused or missing drawing.
    EXPECT_EQ(mdlx("resave only-one-argument").status, 2);
}

}  // namespace
}  // namespace mdlx::test

// Reading DWG through the converter process, with a stand-in for Node.js (a shell script that
// records its arguments and acts as told): the kind of a file by its first bytes, the
// converter started without a shell with the path as one argument, its output in the host's
// temporary folder and removed after reading, failures, crashes, time limit, missing Node.js
// or package, and the fault point.
#include "arx/db/dwg_converter.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>

#include "arx/db/database.h"
#include "arx/db/file_error.h"
#include "arx/db/file_error_internal.h"
#include "core/fault.h"
#include "core/host_state.h"
#include "support/temp_dir.h"
#include "win/paths.h"

namespace mdlx::test {
namespace {

// Converted text the stand-in writes: a drawing with one line.
const char* const kDxf =
    "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1032\n  0\nENDSEC\n"
    "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n0\n 10\n0\n 20\n0\n 11\n1\n 21\n1\n"
    "  0\nENDSEC\n  0\nEOF\n";

class DwgConverter : public ::testing::Test {
protected:
    void SetUp() override {
        hoststate::Config cfg;
        cfg.drives[L'T'] = dir.mkdir("temp");
        cfg.tempPrefix = L"T:\\";
        hoststate::resetHost(cfg);
        // The converter's folder: the script and the package's module file need only exist.
        writeFile(dir.file("conv/dwg2dxf.mjs"), "// stand-in\n");
        writeFile(dir.file("conv/node_modules/@mlightcad/libredwg-web/wasm/libredwg-web.wasm"), "");
        setNode("printf '%s\\n' \"$@\" > '" + dir.file("args") +
                "'\n"
                "printf '" +
                escaped(kDxf) + "' > \"$4\"\n");
        // A DWG's first bytes; the rest does not matter to the stand-in.
        writeFile(dir.file("in/plan.dwg"), std::string("AC1032") + std::string(64, '\0'));
    }
    void TearDown() override {
        fault::disarmAll();
        db::setDwgConverterConfig({});
    }

    static std::string escaped(const std::string& s) {
        std::string out;
        for (char c : s) out += c == '\n' ? std::string("\\n") : std::string(1, c);
        return out;
    }
    // The stand-in for node runs `body` with the arguments it was given.
    void setNode(const std::string& body, int timeoutSeconds = 30) {
        std::string node = dir.file("bin/node");
        writeFile(node, "#!/bin/sh\n" + body);
        ::chmod(node.c_str(), 0755);
        db::setDwgConverterConfig({node, dir.file("conv"), timeoutSeconds});
    }
    Acad::ErrorStatus read(const std::string& native) {
        AcDbDatabase db(false, true);
        return db.readDwgFile(win::toWindows(native).c_str());
    }
    std::vector<std::string> tempFiles() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(dir.path() + "/temp"))
            out.push_back(e.path().filename().string());
        return out;
    }

    TempDir dir;
};

TEST(DrawingKind, FollowsTheFirstBytes) {
    using db::DrawingKind;
    struct Case {
        std::string head;
        DrawingKind kind;
    } cases[] = {
        {"AC1012", DrawingKind::Dwg},
        {"AC1015\0\0", DrawingKind::Dwg},
        {"AC1032", DrawingKind::Dwg},
        {"AC1009", DrawingKind::OldDwg},
        {"AC2.10", DrawingKind::OldDwg},
        {"AC1.50", DrawingKind::OldDwg},
        {"  0\nSECTION", DrawingKind::Dxf},
        {"AutoCAD Binary DXF\r\n", DrawingKind::Dxf},
        {"AC10", DrawingKind::Dxf},
        {"AC10x2", DrawingKind::Dxf},
        {"", DrawingKind::Dxf},
    };
    for (const Case& c : cases) EXPECT_EQ(db::drawingKindOf(c.head), c.kind) << c.head;
}

// The path goes to the converter as one argument, whatever it holds; nothing interprets it.
// The converted text is made in the temporary folder, never beside the drawing, and is gone
// once read.
TEST_F(DwgConverter, PathIsOneArgumentAndOutputIsTemporary) {
    const std::string odd = dir.file("in/-a plan $(touch pwned) 'x' ;.dxf");
    writeFile(odd, std::string("AC1027") + std::string(64, '\0'));  // a DWG named .dxf
    ASSERT_EQ(read(odd), Acad::eOk) << db::lastReadError().reason;
    std::string args = readFile(dir.file("args"));
    std::vector<std::string> lines;
    for (std::size_t s = 0, e; (e = args.find('\n', s)) != std::string::npos; s = e + 1)
        lines.push_back(args.substr(s, e - s));
    ASSERT_EQ(lines.size(), 4u) << args;
    EXPECT_EQ(lines[0], "--liftoff-only");
    EXPECT_EQ(lines[1], dir.file("conv/dwg2dxf.mjs"));
    EXPECT_EQ(lines[2], odd);
    EXPECT_EQ(lines[3].rfind(dir.path() + "/temp/mdlx-dwg-", 0), 0u) << lines[3];
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    EXPECT_FALSE(std::filesystem::exists(dir.file("in/pwned")));
    EXPECT_TRUE(tempFiles().empty());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path() + "/in"),
                            std::filesystem::directory_iterator()),
              2);
}

// Each way the converter can fail gives a failed read, the reason on lastReadError with the
// drawing's path, and no file left behind.
TEST_F(DwgConverter, FailuresAreCleanWithTheirReason) {
    struct Case {
        const char* name;
        std::string body;
        Acad::ErrorStatus status;
        const char* reason;
    } cases[] = {
        {"refused", "echo 'not a readable DWG: LibreDWG error 2048 (invalid DWG)' >&2\nexit 1\n",
         Acad::eBadDwgFile,
         "LibreDWG could not convert the DWG: not a readable DWG: LibreDWG error 2048"},
        {"crash", "kill -SEGV $$\n", Acad::eBadDwgFile, "ended by signal 11"},
        {"silent", "exit 4\n", Acad::eBadDwgFile, "the converter ended with status 4"},
        {"no output", "exit 0\n", Acad::eBadDwgFile, "wrote no DXF"},
        {"bad output", "echo garbage > \"$4\"\n", Acad::eBadDwgFile,
         "(as converted to DXF by LibreDWG): line 1"},
        {"old node",
         "echo 'reading DWG drawings needs Node.js 20 or later; this is v18.19.0' >&2\nexit 3\n",
         Acad::eNotImplementedYet, "needs Node.js 20 or later; this is v18"},
    };
    const std::string dwg = dir.file("in/plan.dwg");
    for (const Case& c : cases) {
        setNode(c.body);
        EXPECT_EQ(read(dwg), c.status) << c.name;
        const db::FileError& e = db::lastReadError();
        EXPECT_NE(e.reason.find(c.reason), std::string::npos) << c.name << ": " << e.reason;
        EXPECT_EQ(e.reason.rfind(dwg, 0), 0u) << c.name << ": " << e.reason;
        EXPECT_TRUE(tempFiles().empty()) << c.name;
    }
}

// A converter that runs past the limit is ended with everything it started.
TEST_F(DwgConverter, TimeLimitEndsTheProcessGroup) {
    setNode("sleep 60 &\necho $! > '" + dir.file("child") + "'\nsleep 60\n", 1);
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(read(dir.file("in/plan.dwg")), Acad::eBadDwgFile);
    auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, std::chrono::seconds(10));
    EXPECT_NE(db::lastReadError().reason.find("took longer than 1 s and was ended"),
              std::string::npos)
        << db::lastReadError().reason;
    std::string child = readFile(dir.file("child"));
    ASSERT_FALSE(child.empty());
    // The background sleep was in the group: gone (or a zombie reaped by init shortly).
    bool gone = false;
    for (int i = 0; i < 200 && !gone; ++i) {
        std::string stat = "/proc/" + std::to_string(std::stoi(child)) + "/stat";
        std::string text = std::filesystem::exists(stat) ? readFile(stat) : "";
        gone = text.empty() || text.find(") Z ") != std::string::npos;
        if (!gone) ::usleep(10000);
    }
    EXPECT_TRUE(gone);
    EXPECT_TRUE(tempFiles().empty());
}

// Without Node.js or the package a DWG says what to install; a DXF reads as ever.
TEST_F(DwgConverter, MissingNodeOrPackageSaysWhatToInstall) {
    const std::string dxf = dir.file("in/plan-as-dxf.dwg");  // a DXF named .dwg
    writeFile(dxf, kDxf);
    db::setDwgConverterConfig({dir.file("no/node"), dir.file("conv"), 30});
    EXPECT_EQ(read(dir.file("in/plan.dwg")), Acad::eNotImplementedYet);
    EXPECT_NE(db::lastReadError().reason.find("needs Node.js 20 or later: install it"),
              std::string::npos)
        << db::lastReadError().reason;
    EXPECT_EQ(read(dxf), Acad::eOk) << db::lastReadError().reason;

    setNode("exit 0\n");
    std::filesystem::remove(
        dir.file("conv/node_modules/@mlightcad/libredwg-web/wasm/libredwg-web.wasm"));
    EXPECT_EQ(read(dir.file("in/plan.dwg")), Acad::eNotImplementedYet);
    EXPECT_NE(db::lastReadError().reason.find("@mlightcad/libredwg-web: run npm ci in"),
              std::string::npos)
        << db::lastReadError().reason;
    std::filesystem::remove(dir.file("conv/dwg2dxf.mjs"));
    EXPECT_EQ(read(dir.file("in/plan.dwg")), Acad::eNotImplementedYet);
    EXPECT_NE(db::lastReadError().reason.find("dwg2dxf.mjs is missing"), std::string::npos)
        << db::lastReadError().reason;
    EXPECT_EQ(read(dxf), Acad::eOk) << db::lastReadError().reason;
}

TEST_F(DwgConverter, FaultPointFailsTheConversion) {
    fault::arm("convertDwgToDxf");
    EXPECT_EQ(read(dir.file("in/plan.dwg")), Acad::eFileAccessErr);
    EXPECT_NE(db::lastReadError().reason.find("cannot start the DWG converter (injected fault)"),
              std::string::npos)
        << db::lastReadError().reason;
    EXPECT_FALSE(std::filesystem::exists(dir.file("args")));  // nothing was started
    EXPECT_EQ(fault::fired("convertDwgToDxf"), 1);
    EXPECT_EQ(read(dir.file("in/plan.dwg")), Acad::eOk) << db::lastReadError().reason;
}

TEST_F(DwgConverter, DwgBeforeR13IsRefusedByRelease) {
    writeFile(dir.file("in/old.dwg"), std::string("AC1009") + std::string(64, '\0'));
    EXPECT_EQ(read(dir.file("in/old.dwg")), Acad::eInvalidDwgVersion);
    EXPECT_NE(db::lastReadError().reason.find("a DWG of a release before R13 (AC1009)"),
              std::string::npos)
        << db::lastReadError().reason;
    EXPECT_FALSE(std::filesystem::exists(dir.file("args")));
}

}  // namespace
}  // namespace mdlx::test

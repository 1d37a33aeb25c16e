// Saving under the process's file-size limit (RLIMIT_FSIZE, `ulimit -f`): the write fails
// and is reported like a full disk, the process lives on, and no temporary file is left.
// Each case runs in a child process that has the limit and the default action of SIGXFSZ
// (which kills), so the host itself must be the one that ignores the signal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "arx/db/database.h"
#include "core/host_state.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
#include "win/paths.h"

namespace mdlx::test {
namespace {

namespace fs = std::filesystem;

constexpr rlim_t kLimit = 16 * 1024;  // bytes; the sample drawings are four times larger

struct Child {
    bool exited = false;  // exited on its own, not ended by a signal
    int status = -1;
    std::string output;
};

// Runs `body` in a child process with the file-size limit and SIGXFSZ's default action;
// the child's exit status is what `body` answers. Its standard output and error go to
// `outputFile` (opened before the limit holds; the limit does not shorten it here).
Child runLimited(const std::function<int()>& body, const std::string& outputFile,
                 rlim_t bytes = kLimit) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) ::_exit(126);
        ::dup2(fd, 1);
        ::dup2(fd, 2);
        ::signal(SIGXFSZ, SIG_DFL);
        const rlimit limit{bytes, bytes};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    Child child;
    child.exited = WIFEXITED(status);
    child.status = child.exited ? WEXITSTATUS(status) : -1;
    child.output = readFile(outputFile);
    return child;
}

// Runs the `mdlx` program with `args` under the limit.
int execMdlx(const std::vector<std::string>& args) {
    const std::string program = mdlxProgram();
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    return 127;
}

// A native path as an AutoLISP string's text names it on drive C: (the root folder).
std::string lispPath(const std::string& native) {
    std::string out = "C:";
    for (char ch : native) out += ch == '/' ? std::string("\\\\") : std::string(1, ch);
    return out;
}

// Files whose names show a save that did not finish.
std::vector<std::string> temporaryFiles(const std::string& folder) {
    std::vector<std::string> found;
    for (auto& e : fs::recursive_directory_iterator(folder))
        if (e.path().filename().string().find(".saving-") != std::string::npos)
            found.push_back(e.path().string());
    return found;
}

TEST(FileSizeLimit, SavesFailCleanly) {
    TempDir temp;
    const std::string examples = std::string(MDLX_SOURCE_DIR) + "/examples/";
    const std::string registry = temp.path() + "/registry.ini";
    struct Case {
        const char* what;
        std::function<int()> body;
        int status;            // the child's exit status
        const char* message;   // in its output
        const char* notThere;  // a file the failed save must not have left
        const char* there;     // one that the run must have written before, or null
    } cases[] = {
        {"the host's own save (resave)",
         [&] {
             return execMdlx({"resave", examples + "plan-old.dxf", temp.path() + "/out.dxf"});
         },
         1, "File too large", "out.dxf", nullptr},
        {"a difference drawing of a compare job",
         [&] {
             // The job directory goes to the temporary folder (the default location).
             ::setenv("TMPDIR", temp.path().c_str(), 1);
             return execMdlx({"--registry", registry, "lisp",
                              "(MDLX_CALC_NEW \"" + lispPath(temp.path() + "/plan-old.dxf") +
                                  "\" \"" + lispPath(temp.path() + "/plan-new.dxf") + "\")"});
         },
         0,
         "(nil \"\" \"Saving UNN difference drawing failed.\\nPossibly the file is open in "
         "AutoCAD or in another application,\\nor the disk may be full.\")",
         "plan-old.CMP/MDLX_EXT.DAT", "plan-old.CMP/MDLX_SUM.TXT"},
        {"a save through the platform alone",
         [&] {
             hoststate::Config cfg;
             cfg.drives[L'T'] = temp.path();
             hoststate::resetHost(cfg);
             AcDbDatabase db(false, true);
             if (db.readDwgFile(win::toWindows(examples + "plan-new.dxf").c_str()) != Acad::eOk)
                 return 3;
             return db.saveAs(L"T:\\platform.dxf") == Acad::eOutOfDisk ? 1 : 4;
         },
         1, "", "platform.dxf", nullptr},
    };
    fs::copy_file(examples + "plan-old.dxf", temp.path() + "/plan-old.dxf");
    fs::copy_file(examples + "plan-new.dxf", temp.path() + "/plan-new.dxf");
    for (const Case& c : cases) {
        const Child child = runLimited(c.body, temp.path() + "/output.txt");
        EXPECT_TRUE(child.exited) << c.what << ": ended by a signal";
        EXPECT_EQ(child.status, c.status) << c.what << ": " << child.output;
        EXPECT_NE(child.output.find(c.message), std::string::npos)
            << c.what << ": " << child.output;
        EXPECT_FALSE(fs::exists(temp.path() + "/" + c.notThere)) << c.what;
        if (c.there) {
            EXPECT_TRUE(fs::exists(temp.path() + "/" + c.there)) << c.what;
        }
        EXPECT_EQ(temporaryFiles(temp.path()), std::vector<std::string>()) << c.what;
    }
}

// The result drawings of the sample pair are saved while their pictures are framed beside
// the saves: a drawing that cannot be saved (combined.dxf, larger than the limit, which the
// job's files and the other two drawings are not) still fails the comparison with its reason,
// the ones before it stay, and nothing after it is written: no reports, pictures or page.
TEST(FileSizeLimit, AResultDrawingThatCannotBeSavedFailsTheCompare) {
    TempDir temp;
    const std::string examples = std::string(MDLX_SOURCE_DIR) + "/examples/";
    const std::string folder = temp.path() + "/results";
    const Child child = runLimited(
        [&] {
            ::setenv("TMPDIR", temp.path().c_str(), 1);
            return execMdlx({"--registry", temp.path() + "/registry.ini", "compare",
                             examples + "plan-old.dxf", examples + "plan-new.dxf", "-o", folder});
        },
        temp.path() + "/output.txt", 128 * 1024);
    ASSERT_TRUE(child.exited) << child.output;
    EXPECT_EQ(child.status, 1) << child.output;
    EXPECT_NE(child.output.find("mdlx compare: cannot write " + folder + "/combined.dxf: "),
              std::string::npos)
        << child.output;
    EXPECT_NE(child.output.find("File too large"), std::string::npos) << child.output;
    std::vector<std::string> files;
    for (auto& e : fs::directory_iterator(folder)) files.push_back(e.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"new.dxf", "old.dxf"}));
    EXPECT_EQ(child.output.find("Results folder:"), std::string::npos) << child.output;
}

}  // namespace
}  // namespace mdlx::test

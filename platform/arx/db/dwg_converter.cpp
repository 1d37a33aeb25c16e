// Running the DWG converter: finding Node.js and the script, one child process per drawing
// with a time limit, and the converter's answer turned into the reader's FileError.
#include "arx/db/dwg_converter.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/fault.h"
#include "core/host_state.h"
#include "win/paths.h"

// The host's own environment, handed to posix_spawn as is, so the converter sees the same PATH and
// MDLX_ variables as the host.
extern char** environ;

namespace mdlx::db {
namespace {

// Exit status of the script when Node.js is too old or the package is not installed.
constexpr int kExitNotInstalled = 3;
// The most of the converter's standard error kept for the reason.
constexpr std::size_t kReasonLimit = 600;

// Joined to the script folder in convertDwgToDxf; only its existence as a regular file is checked
// before the run.
const char* const kScript = "dwg2dxf.mjs";
// Relative to the script folder. Its presence is the test that the package is installed, made
// before any process starts, so a missing package gives an install hint instead of a failed
// conversion.
const char* const kModuleFile = "node_modules/@mlightcad/libredwg-web/wasm/libredwg-web.wasm";

// A function-local static: it exists with its defaults on first use. setDwgConverterConfig
// overwrites it, and each conversion reads it afresh.
DwgConverterConfig& configStore() {
    static DwgConverterConfig config;
    return config;
}

bool fail(FileError& error, Acad::ErrorStatus status, std::string reason) {
    error.status = status;
    error.line = 0;
    error.reason = std::move(reason);
    return false;
}

// stat follows links, so a link to a regular file passes; folders and missing paths give false.
// With `executable`, access also demands execute permission for the real user.
bool isFile(const std::string& path, bool executable) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    return !executable || ::access(path.c_str(), X_OK) == 0;
}

// An unset or empty variable both give `fallback`. The fallback is an argument, so the caller
// computes it, for example the PATH search, even when the variable is set.
std::string envOr(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return v != nullptr && *v != 0 ? std::string(v) : fallback;
}

// The program `name` in the folders of PATH, or empty.
std::string onPath(const std::string& name) {
    // With PATH unset, a fixed list of system folders is searched instead.
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    // Uses <= so that a trailing colon still yields a last, empty entry. For "/a:" (size 3) the
    // loop sees "/a", then start 3 gives the entry "".
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        // An empty PATH entry stands for the current folder.
        if (dir.empty()) dir = ".";
        std::string candidate = dir + "/" + name;
        if (isFile(candidate, true)) return candidate;
        start = end + 1;
    }
    return {};
}

// Works only where /proc/self/exe exists. readlink does not terminate the text, so its length n is
// used. For "/opt/x/bin/host" the result is "/opt/x/bin"; on failure it is ".".
std::string programDir() {
    char buf[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    std::string path(buf, static_cast<std::size_t>(n));
    std::size_t cut = path.rfind('/');
    return cut == std::string::npos ? "." : path.substr(0, cut);
}

// Trailing slashes are trimmed, but a lone "/" is kept: "/var/tmp//" gives "/var/tmp". An empty
// prefix falls back to /tmp.
std::string tempFolder() {
    std::string dir = win::toNative(hoststate::config().tempPrefix);
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir.empty() ? "/tmp" : dir;
}

// The converter's standard error as one line: its lines joined, cut to the limit.
std::string oneLine(const std::string& text) {
    // Trailing CR and spaces are trimmed, blank lines dropped, and the rest joined with "; ". So
    // "bad\r\n\nat x \n" gives "bad; at x". Past 600 bytes the text is cut there and "..." is
    // added.
    std::string out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (!line.empty()) out += (out.empty() ? "" : "; ") + line;
        start = end + 1;
    }
    if (out.size() > kReasonLimit) out = out.substr(0, kReasonLimit) + "...";
    return out;
}

// started is false when pipe2 or posix_spawn failed, with the error number in startErrno. status
// is meaningful only after a successful waitpid.
struct RunResult {
    bool started = false;
    int startErrno = 0;
    bool timedOut = false;
    int status = 0;  // as from waitpid
    std::string stderrText;
};

// Runs `argv` (argv[0] the program's path) in a process group of its own, standard input
// from /dev/null, standard output discarded, standard error collected. Past `timeoutSeconds`
// the whole group is killed.
RunResult run(const std::vector<std::string>& argv, int timeoutSeconds) {
    RunResult result;
    int pipeFds[2];
    // Both ends are close-on-exec, so neither leaks into the child; the write end reaches it only
    // through the dup2 onto descriptor 2, which clears that flag on the copy.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        result.startErrno = errno;
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Input and output go to /dev/null, so the converter can neither wait on the terminal nor
    // block on an output pipe nobody reads.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // Group 0 makes the child lead a new group whose id is its pid. That is what lets kill(-pid)
    // reach Node.js and anything it starts, and it keeps terminal interrupts aimed at the host's
    // group away from it.
    posix_spawnattr_setpgroup(&attr, 0);
    // Ignored signals and the blocked mask carry over into the new program. So SIGPIPE, SIGINT and
    // SIGTERM are reset to their defaults and the mask is emptied, whatever the host set for
    // itself.
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(
        &attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    std::vector<char*> args;
    // posix_spawn takes char* const[]; the strings in `argv` outlive the call.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn answers an error number instead of setting errno, hence startErrno = rc below.
    int rc = ::posix_spawn(&pid, argv[0].c_str(), &actions, &attr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    ::close(pipeFds[1]);
    if (rc != 0) {
        ::close(pipeFds[0]);
        result.startErrno = rc;
        return result;
    }
    result.started = true;

    using Clock = std::chrono::steady_clock;
    // One deadline covers both reading standard error and waiting for the exit below.
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(timeoutSeconds);
    auto msLeft = [&] {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // Clamped at 0, so an expired deadline reads as no time left rather than a negative
        // timeout, which poll would take as wait forever.
        return static_cast<int>(std::max<long long>(0, left.count()));
    };
    bool open = true;
    char buf[4096];
    // Reads until end-of-file, meaning the child's standard error is closed, or until the deadline
    // passes.
    while (open) {
        int left = msLeft();
        if (left == 0) {
            result.timedOut = true;
            break;
        }
        pollfd p{pipeFds[0], POLLIN, 0};
        int n = ::poll(&p, 1, left);
        if (n < 0 && errno == EINTR) continue;
        // A poll timeout (0) or any other poll error goes round again, and the next msLeft decides
        // whether the limit is reached.
        if (n <= 0) continue;
        ssize_t got = ::read(pipeFds[0], buf, sizeof buf);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            open = false;
        } else if (result.stderrText.size() < 16 * kReasonLimit) {
            result.stderrText.append(buf, static_cast<std::size_t>(got));
        }
    }
    ::close(pipeFds[0]);
    // Standard error closes when the converter ends, or when it closed it itself; then wait
    // for its end within the same limit.
    while (!result.timedOut) {
        // WNOHANG plus 5 ms sleeps, so the deadline still holds while waiting; w == 0 means the
        // child still runs.
        pid_t w = ::waitpid(pid, &result.status, WNOHANG);
        if (w == pid) return result;
        if (w < 0 && errno != EINTR) return result;
        if (msLeft() == 0) {
            result.timedOut = true;
            break;
        }
        ::usleep(5000);
    }
    ::kill(-pid, SIGKILL);
    while (::waitpid(pid, &result.status, 0) < 0 && errno == EINTR) {
    }
    return result;
}

}  // namespace

// Two-digit text compares like the number. "AC1032" gives "32" >= "12", so Dwg; "AC1009" gives
// OldDwg; "AC2.10" and "AC1.40" match the dotted form, so OldDwg. Anything shorter than 6 bytes or
// not starting "AC" is Dxf.
DrawingKind drawingKindOf(std::string_view head) {
    // AC1012 (R13) ... AC1032 (2018) and later: "AC10" and two digits. Older releases
    // start "AC1001" .. "AC1009", or "AC1.40", "AC1.50", "AC2.10", "AC1002".
    if (head.size() < 6 || head.substr(0, 2) != "AC") return DrawingKind::Dxf;
    // Indexes up to 5 only, which the size check above makes valid.
    auto digit = [&](std::size_t i) { return head[i] >= '0' && head[i] <= '9'; };
    if (head.substr(2, 2) == "10" && digit(4) && digit(5)) {
        return head.substr(4, 2) >= "12" ? DrawingKind::Dwg : DrawingKind::OldDwg;
    }
    if (digit(2) && head[3] == '.' && digit(4) && digit(5)) return DrawingKind::OldDwg;
    return DrawingKind::Dxf;
}

// Replaces the whole configuration, timeout included; empty fields fall back to their defaults
// again at the next conversion.
void setDwgConverterConfig(const DwgConverterConfig& config) {
    configStore() = config;
}

bool convertDwgToDxf(const std::string& dwgPath, std::string& dxfPath, FileError& error) {
    dxfPath.clear();
    const DwgConverterConfig& cfg = configStore();
    // The injected failure is checked before any search, so it fails the same way whether or not
    // Node.js is installed.
    if (fault::shouldFail("convertDwgToDxf")) {
        return fail(error, Acad::eFileAccessErr, "cannot start the DWG converter (injected fault)");
    }
    // Order of choice: the configured program, then MDLX_NODE, then node on PATH. Whatever is
    // chosen must be an executable regular file.
    std::string node = cfg.node.empty() ? envOr("MDLX_NODE", onPath("node")) : cfg.node;
    if (node.empty() || !isFile(node, true)) {
        return fail(error, Acad::eNotImplementedYet,
                    "reading DWG drawings needs Node.js 20 or later: install it (Debian: nodejs) "
                    "so that the program node is on PATH, or name it with MDLX_NODE" +
                        (node.empty() ? std::string() : " (" + node + " is no program)"));
    }
    // Order of choice: the configured folder, then MDLX_DWG2DXF, then dwg2dxf beside the running
    // program.
    std::string dir =
        cfg.scriptDir.empty() ? envOr("MDLX_DWG2DXF", programDir() + "/dwg2dxf") : cfg.scriptDir;
    std::string script = dir + "/" + kScript;
    if (!isFile(script, false)) {
        return fail(error, Acad::eNotImplementedYet,
                    "reading DWG drawings needs the DWG converter, which is not installed: " +
                        script + " is missing");
    }
    if (!isFile(dir + "/" + kModuleFile, false)) {
        return fail(error, Acad::eNotImplementedYet,
                    "reading DWG drawings needs the converter's package @mlightcad/libredwg-web: "
                    "run npm ci in " +
                        dir);
    }

    // The suffix length 4 keeps ".dxf" after the six X's. mkostemps creates the file exclusively
    // under a fresh name; it is closed at once and the converter writes to it by path.
    std::string pattern = tempFolder() + "/mdlx-dwg-XXXXXX.dxf";
    // mkostemps rewrites the X's in place, so it needs a writable, NUL-terminated copy.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkostemps(name.data(), 4, O_CLOEXEC);
    if (fd < 0) {
        return fail(
            error, Acad::eFileAccessErr,
            "cannot make a temporary file in " + tempFolder() + ": " + std::strerror(errno));
    }
    ::close(fd);
    std::string out(name.data());

    // Arguments go to the program as a list, with no shell, so characters in `dwgPath` are never
    // interpreted.
    RunResult r = run({node, "--liftoff-only", script, dwgPath, out}, cfg.timeoutSeconds);
    std::string said = oneLine(r.stderrText);
    // Every failure from here on removes the temporary file first, so a false result leaves no
    // file behind.
    auto failed = [&](Acad::ErrorStatus status, std::string reason) {
        ::unlink(out.c_str());
        return fail(error, status, std::move(reason));
    };
    if (!r.started) {
        return failed(Acad::eFileAccessErr,
                      "cannot start " + node + ": " + std::strerror(r.startErrno));
    }
    if (r.timedOut) {
        return failed(Acad::eBadDwgFile, "the DWG converter took longer than " +
                                             std::to_string(cfg.timeoutSeconds) +
                                             " s and was ended");
    }
    if (WIFSIGNALED(r.status)) {
        return failed(Acad::eBadDwgFile, "the DWG converter was ended by signal " +
                                             std::to_string(WTERMSIG(r.status)) +
                                             (said.empty() ? "" : ": " + said));
    }
    // A child that neither exited nor died by a signal gets code -1, which falls to the general
    // failure below.
    int code = WIFEXITED(r.status) ? WEXITSTATUS(r.status) : -1;
    // Status 3 is the script's own not-installed answer; its standard error is taken as the reason
    // unchanged.
    if (code == kExitNotInstalled) return failed(Acad::eNotImplementedYet, said);
    // 127 is the status a spawned child conventionally ends with when the program could not be
    // executed.
    if (code == 127) {
        return failed(Acad::eNotImplementedYet, "cannot run " + node + ": " + said);
    }
    if (code != 0) {
        return failed(
            Acad::eBadDwgFile,
            "LibreDWG could not convert the DWG: " +
                (said.empty() ? "the converter ended with status " + std::to_string(code) : said));
    }
    // Even exit status 0 counts only when the output file is there and not empty.
    struct stat st {};
    if (::stat(out.c_str(), &st) != 0 || st.st_size == 0) {
        return failed(Acad::eBadDwgFile, "the DWG converter wrote no DXF");
    }
    dxfPath = out;
    return true;
}

}  // namespace mdlx::db

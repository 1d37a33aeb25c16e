// Building the host's configuration from options and environment.
#include "host/host_config.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "arx/db/database.h"
#include "arx/editor/command_line.h"
#include "arx/editor/support_path_internal.h"
#include "core/host_state.h"
#include "core/text.h"
#include "host/driver.h"
#include "host/native_paths.h"
#include "win/answer_source.h"
#include "win/paths.h"
#include "win/registry_internal.h"
#include "win/user.h"

namespace mdlx::cli {
namespace {

// While the modules load and unload, what they print (their greeting and farewell) is kept
// off the terminal unless -v asked for it.
bool quietModules = false;

// The command line's text not yet ended by a newline.
std::wstring pendingLine;

void flushCommandLine() {
    if (pendingLine.empty()) return;
    std::fputs(hostapp::nativeInText(pendingLine).c_str(), stderr);
    pendingLine.clear();
}

}  // namespace

std::string registryFile(const Options& opts) {
    if (!opts.registryFile.empty()) return opts.registryFile;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg) return std::string(xdg) + "/mdlx/registry.ini";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.config/mdlx/registry.ini";
}

bool sessionConfig(const Options& opts, hostapp::SessionConfig* cfg, std::string* error) {
    namespace fs = std::filesystem;
    cfg->moduleDir = hostapp::executableDir();
    cfg->platform.registryFile = registryFile(opts);
    std::error_code ec;
    fs::path folder = fs::path(cfg->platform.registryFile).parent_path();
    if (!folder.empty()) fs::create_directories(folder, ec);
    for (auto& [letter, dir] : opts.drives) {
        fs::path abs = fs::absolute(dir, ec);
        if (!fs::is_directory(abs, ec)) {
            *error = "drive " + std::string(1, letter) + ": folder " + dir + " does not exist";
            return false;
        }
        cfg->platform.drives[static_cast<wchar_t>(letter)] = abs.lexically_normal().string();
    }
    std::string temp = opts.tempDir;
    if (temp.empty()) {
        const char* tmpdir = std::getenv("TMPDIR");
        temp = tmpdir && *tmpdir ? tmpdir : "/tmp";
    }
    fs::path tempAbs = fs::absolute(temp, ec).lexically_normal();
    // TEMPPREFIX is a Windows path; the drive table must be in force to form it.
    hoststate::Config probe = cfg->platform;
    hoststate::resetHost(probe);
    // A damaged registry file is read as empty and kept aside; the user hears of it once,
    // here, where the file is first read.
    for (const std::string& problem : win::registryProblems())
        std::fprintf(stderr, "mdlx: registry: %s\n", problem.c_str());
    std::wstring winTemp = win::toWindows(tempAbs.string());
    if (winTemp.empty()) {
        *error = "the temporary folder " + temp + " lies on no drive";
        return false;
    }
    if (winTemp.back() != L'\\') winTemp += L'\\';
    cfg->platform.tempPrefix = winTemp;
    for (const std::string& dir : opts.supportDirs) {
        std::wstring folder = win::toWindows(fs::absolute(dir, ec).lexically_normal().string());
        if (folder.empty() || !fs::is_directory(dir, ec)) {
            *error = "support folder " + dir + " does not exist or lies on no drive";
            return false;
        }
        cfg->supportPath.push_back(folder);
    }
    return true;
}

std::unique_ptr<hostapp::Session> openSession(const Options& opts, int* status,
                                              const std::function<void()>& beforeStart) {
    hostapp::SessionConfig cfg;
    std::string error;
    if (!sessionConfig(opts, &cfg, &error)) {
        std::fprintf(stderr, "mdlx: %s\n", error.c_str());
        *status = 2;
        return nullptr;
    }
    std::shared_ptr<win::AnswerSource> answers;
    if (!opts.answersFile.empty()) {
        answers = win::answersFromFile(opts.answersFile);
        if (!answers) {
            std::fprintf(stderr, "mdlx: cannot read the answers file %s\n",
                         opts.answersFile.c_str());
            *status = 2;
            return nullptr;
        }
    } else if (::isatty(STDIN_FILENO)) {
        // The prompt goes where the dialog is printed.
        answers = std::make_shared<win::TerminalAnswers>(
            STDIN_FILENO, ::isatty(STDOUT_FILENO) ? STDOUT_FILENO : STDERR_FILENO);
    }
    echoCommandLine(opts.verbose);
    hostapp::echoUser(hostapp::Echo::Answering);
    if (beforeStart) beforeStart();
    const bool verbose = opts.verbose;
    cfg.beforeUnload = [verbose] {
        flushCommandLine();
        quietModules = !verbose;
    };
    quietModules = !verbose;
    auto session = std::make_unique<hostapp::Session>(cfg);
    quietModules = false;
    for (auto& e : session->loadErrors()) std::fprintf(stderr, "mdlx: %s\n", utf8(e).c_str());
    // Set once the host is reset for the session; the modules' loading asks nothing.
    win::user().setAnswers(answers);
    *status = 0;
    return session;
}

void reportUnusedAnswers(const Options& opts, const char* command) {
    auto* lines = dynamic_cast<win::LineAnswers*>(win::user().answers());
    if (!lines || lines->unused() == 0) return;
    std::fprintf(stderr, "mdlx %s: %zu line(s) of %s were not used\n", command, lines->unused(),
                 opts.answersFile.c_str());
}

void echoCommandLine(bool verbose) {
    // The text comes in pieces; a line is judged once it is whole.
    pendingLine.clear();
    auto afterDriver = std::make_shared<bool>(false);
    arx::commandLine::setListener([verbose, afterDriver](const std::wstring& text, bool isAlert) {
        if (quietModules) return;
        // The host's command line goes to standard error, so that standard output carries
        // only the command's own result.
        if (isAlert) {
            std::fprintf(stderr, "[alert] %s\n", hostapp::nativeInText(text).c_str());
            return;
        }
        pendingLine += text;
        for (std::size_t end; (end = pendingLine.find(L'\n')) != std::wstring::npos;) {
            const std::wstring line = pendingLine.substr(0, end);
            pendingLine.erase(0, end + 1);
            const bool driver = line.rfind(L"[driver] ", 0) == 0;
            const bool chatter = line.empty() || driver || (*afterDriver && line == L"nil");
            if (!line.empty()) *afterDriver = driver;
            if (verbose || !chatter)
                std::fprintf(stderr, "%s\n", hostapp::nativeInText(line).c_str());
        }
    });
}

bool readAlone(const Options& opts, const std::string& file, AcDbDatabase& db) {
    hoststate::Config cfg;
    cfg.registryFile = opts.registryFile;
    for (const auto& [letter, dir] : opts.drives) cfg.drives[static_cast<wchar_t>(letter)] = dir;
    hoststate::resetHost(cfg);
    const Acad::ErrorStatus es = db.readDwgFile(win::toWindowsOrAsGiven(file).c_str());
    if (es == Acad::eOk) return true;
    std::fprintf(stderr, "mdlx: cannot read %s (status %d): %s\n", file.c_str(),
                 static_cast<int>(es), db.lastFileError().reason.c_str());
    return false;
}

}  // namespace mdlx::cli

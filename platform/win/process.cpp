// CreateProcessW: program search, Windows command-line splitting, posix_spawn.
#include "win/process_internal.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "core/fault.h"
#include "core/host_state.h"
#include "core/text.h"
#include "win/kernel_object_internal.h"
#include "win/paths.h"
#include "win/user.h"

// The child's environment is built from this process's own environment, read through this
// variable.
extern char** environ;

namespace mdlx::win {
namespace {

// One object backs both handles that CreateProcessW returns. It keeps the child's pid and, once
// the child is collected, its exit status, so later polls answer from the stored values without
// calling waitpid again.
class ProcessObject : public KernelObject {
public:
    explicit ProcessObject(pid_t pid) : pid_(pid) {}
    // A last non-blocking poll collects the child's status if it has already ended; a child that
    // is still running is left alone.
    ~ProcessObject() override { poll(false); }

    // Collects the exit status; `wait` blocks until the program ends.
    void poll(bool wait) {
        if (done_) return;
        int status = 0;
        // WNOHANG returns 0 while the child runs, which leaves done_ false. EINTR also leaves it
        // false, so a later poll tries again.
        pid_t r = ::waitpid(pid_, &status, wait ? 0 : WNOHANG);
        if (r == pid_) {
            done_ = true;
            // A death by signal maps to 128 plus the signal number, so a child killed by signal 9
            // reports 137.
            exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        } else if (r < 0 && errno != EINTR) {
            // Any other waitpid failure ends polling for good, with exit code -1.
            done_ = true;
            exitCode_ = -1;
        }
    }
    bool done() const { return done_; }
    int exitCode() const { return exitCode_; }
    pid_t pid() const { return pid_; }

private:
    pid_t pid_;
    bool done_ = false;
    int exitCode_ = 0;
};

// Native folders set by setProgramFolders, which resolve searches before any other folder.
std::vector<std::string>& programFolders() {
    static std::vector<std::string> f;
    return f;
}

// Registered during static initialisation. Each host reset empties the program folders, so they
// must be set again after a reset.
const bool registered =
    (hoststate::registerReset(5, [](const hoststate::Config&) { programFolders().clear(); }), true);

// Only a regular file that this process may execute qualifies; a folder with execute permission
// does not.
bool isExecutableFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

// A colon counts as a folder part, so "C:view" is resolved through the drive table and not
// searched for.
bool hasFolder(const std::wstring& name) {
    return name.find_first_of(L"\\/:") != std::wstring::npos;
}

// Only a dot after the last separator counts: "tools.v\view" has no extension, while "view.v" has
// one.
bool hasExtension(const std::wstring& name) {
    auto slash = name.find_last_of(L"\\/");
    auto dot = name.find_last_of(L'.');
    return dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash);
}

// Read from /proc/self/exe. The result is empty when the link cannot be read, and resolve then
// skips it.
std::string executableFolder() {
    char buf[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return {};
    std::string path(buf, static_cast<std::size_t>(n));
    auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The native file a program name stands for; empty when none. `found` tells a file that
// exists but cannot be executed from no file at all.
std::string resolve(const std::wstring& name, bool& foundButNotExecutable) {
    // Spellings are tried in this order: "view" gives "view" then "view.exe", and "view.exe" gives
    // "view.exe" then "view". A bare ".exe" is never stripped, because the name must be longer
    // than four characters.
    std::vector<std::wstring> spellings{name};
    if (!hasExtension(name)) spellings.push_back(name + L".exe");
    if (name.size() > 4 && equalsNoCase(name.substr(name.size() - 4), L".exe"))
        spellings.push_back(name.substr(0, name.size() - 4));
    std::vector<std::string> candidates;
    // A name that has a folder is only mapped through the drive table; it is never searched for in
    // other folders.
    if (hasFolder(name)) {
        for (auto& s : spellings) candidates.push_back(toNative(fullPath(s)));
    } else {
        // The search order is the host program folders, the executable's folder, the current
        // directory, then each PATH entry in turn. Empty PATH entries, as in "a::b", are skipped.
        std::vector<std::string> folders = programFolders();
        folders.push_back(executableFolder());
        folders.push_back(toNative(currentDirectory()));
        if (const char* path = std::getenv("PATH")) {
            std::string all = path;
            std::size_t start = 0;
            while (start <= all.size()) {
                auto end = all.find(':', start);
                if (end == std::string::npos) end = all.size();
                if (end > start) folders.push_back(all.substr(start, end - start));
                start = end + 1;
            }
        }
        for (auto& folder : folders) {
            if (folder.empty()) continue;
            std::string base = folder.back() == '/' ? folder : folder + "/";
            // Every spelling is tried in one folder before the search moves on to the next folder.
            for (auto& s : spellings) candidates.push_back(base + utf8(s));
        }
    }
    for (auto& c : candidates) {
        if (c.empty()) continue;
        // The first executable candidate wins. A regular file that cannot be executed only sets
        // the flag and the search goes on, so an executable later in the order is still found.
        if (isExecutableFile(c)) return c;
        if (isNativeFile(c)) foundButNotExecutable = true;
    }
    return {};
}

}  // namespace

// For example, "a b" c\"d gives the words [a b] and [c"d]. An even run of 2n backslashes before a
// quote gives n backslashes, and the quote then toggles quoting. An odd run of 2n+1 gives n
// backslashes and a literal quote. Other backslashes stay as they are, and inside quotes a doubled
// quote gives one literal quote.
std::vector<std::wstring> splitCommandLine(const std::wstring& line) {
    std::vector<std::wstring> words;
    std::size_t i = 0, n = line.size();
    while (i < n) {
        while (i < n && (line[i] == L' ' || line[i] == L'\t')) ++i;
        if (i >= n) break;
        std::wstring word;
        bool quoted = false;
        while (i < n && (quoted || (line[i] != L' ' && line[i] != L'\t'))) {
            if (line[i] == L'\\') {
                std::size_t slashes = 0;
                while (i < n && line[i] == L'\\') {
                    ++slashes;
                    ++i;
                }
                if (i < n && line[i] == L'"') {
                    word.append(slashes / 2, L'\\');
                    if (slashes % 2) {
                        word += L'"';
                        ++i;
                    }
                } else {
                    word.append(slashes, L'\\');
                }
            } else if (line[i] == L'"') {
                if (quoted && i + 1 < n && line[i + 1] == L'"') {
                    word += L'"';
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
            } else {
                word += line[i++];
            }
        }
        // A word made only of quotes, such as "", is kept as an empty word.
        words.push_back(word);
    }
    return words;
}

// The folders replace any earlier ones; a later host reset clears them again.
void setProgramFolders(std::vector<std::string> folders) {
    programFolders() = std::move(folders);
}

// Blocks until the child ends. It also returns -1 when waitpid failed for that child.
int waitForProcess(HANDLE process) {
    auto object = std::dynamic_pointer_cast<ProcessObject>(objectOf(process));
    if (!object) return -1;
    object->poll(true);
    return object->exitCode();
}

}  // namespace mdlx::win

BOOL CreateProcessW(LPCWSTR applicationName, LPWSTR commandLine, LPSECURITY_ATTRIBUTES,
                    LPSECURITY_ATTRIBUTES, BOOL, DWORD, LPVOID, LPCWSTR directory, LPSTARTUPINFOW,
                    LPPROCESS_INFORMATION info) {
    using namespace mdlx::win;
    // Under the injected fault the call fails before it looks at any argument.
    if (mdlx::fault::shouldFail("CreateProcessW")) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
    std::wstring line = commandLine ? commandLine : L"";
    // With no application name and no non-blank command line there is nothing to run. This check
    // also guarantees that the unquoted search below finds a first word.
    if ((!applicationName || !*applicationName) &&
        line.find_first_not_of(L" \t") == std::wstring::npos) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }

    // Find the program and where its arguments begin.
    std::string program;
    std::wstring rest;
    bool notExecutable = false;
    if (applicationName && *applicationName) {
        // With an application name the program comes from that name alone. The command line's
        // first word is only skipped, so it may name anything.
        program = resolve(applicationName, notExecutable);
        std::vector<std::wstring> words = splitCommandLine(line);
        // The command line's first word names the program; the arguments follow it.
        std::size_t start = line.find_first_not_of(L" \t");
        if (start != std::wstring::npos && !words.empty()) {
            bool q = false;
            std::size_t i = start;
            // Quotes toggle, and a blank outside quotes ends the first word. Backslashes are not
            // escapes here, unlike in splitCommandLine.
            for (; i < line.size(); ++i) {
                if (line[i] == L'"') q = !q;
                if (!q && (line[i] == L' ' || line[i] == L'\t')) break;
            }
            rest = line.substr(i);
        }
    } else {
        std::size_t start = line.find_first_not_of(L" \t");
        // start is valid here, because a blank command line without an application name was
        // refused above.
        if (line[start] == L'"') {
            auto close = line.find(L'"', start + 1);
            std::wstring name = line.substr(
                start + 1, close == std::wstring::npos ? std::wstring::npos : close - start - 1);
            program = resolve(name, notExecutable);
            // An unclosed quote makes the rest of the line the name and leaves no arguments.
            rest = close == std::wstring::npos ? L"" : line.substr(close + 1);
        } else {
            // Blank-separated prefixes, shortest first.
            std::size_t end = start;
            for (;;) {
                end = line.find_first_of(L" \t", end);
                std::wstring name = line.substr(
                    start, end == std::wstring::npos ? std::wstring::npos : end - start);
                // notExecutable is never reset between tries. A non-executable file at any earlier
                // prefix therefore makes the final failure ERROR_ACCESS_DENIED.
                program = resolve(name, notExecutable);
                if (!program.empty()) {
                    rest = end == std::wstring::npos ? L"" : line.substr(end);
                    break;
                }
                if (end == std::wstring::npos) break;
                end = line.find_first_not_of(L" \t", end);
                if (end == std::wstring::npos) break;
            }
        }
    }
    if (program.empty()) {
        mdlx::win::user().note(L"[program not found] " + line);
        SetLastError(notExecutable ? ERROR_ACCESS_DENIED : ERROR_FILE_NOT_FOUND);
        return FALSE;
    }

    std::string folder;
    if (directory && *directory) {
        // A given directory must map through the drive table to an existing native folder, and it
        // is checked before the program starts.
        folder = toNative(fullPath(directory));
        struct stat st {};
        if (folder.empty() || ::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            SetLastError(ERROR_DIRECTORY);
            return FALSE;
        }
    } else {
        // This is the virtual current directory, not the native one, so the child starts where
        // this process is in Windows terms.
        folder = toNative(currentDirectory());
    }

    // argv[0] is the resolved native path, not the name as written. The argv pointers point into
    // args, which lives until after the spawn.
    std::vector<std::string> args{program};
    for (auto& w : splitCommandLine(rest)) args.push_back(mdlx::utf8(w));
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e)
        if (std::strncmp(*e, "MDLX_COMMAND_LINE=", 18) != 0) env.emplace_back(*e);
    env.push_back("MDLX_COMMAND_LINE=" + mdlx::utf8(line));
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    struct stat st {};
    // The chdir is added only when the folder exists. An empty folder, from an unmapped current
    // directory, leaves the child in the native current directory.
    if (!folder.empty() && ::stat(folder.c_str(), &st) == 0)
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = 0;
    int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        // Any other spawn error is reported as ERROR_NOT_ENOUGH_MEMORY.
        SetLastError(rc == ENOENT    ? ERROR_FILE_NOT_FOUND
                     : rc == EACCES  ? ERROR_ACCESS_DENIED
                     : rc == ENOEXEC ? ERROR_BAD_EXE_FORMAT
                                     : ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
    auto object = std::make_shared<ProcessObject>(pid);
    mdlx::win::user().note(L"[program started] " + line);
    if (info) {
        // Both handles refer to the same process object, and the thread id is set to the pid.
        info->hProcess = openHandle(object);
        info->hThread = openHandle(object);
        info->dwProcessId = static_cast<DWORD>(pid);
        info->dwThreadId = static_cast<DWORD>(pid);
    }
    return TRUE;
}

BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode) {
    auto object = std::dynamic_pointer_cast<mdlx::win::ProcessObject>(mdlx::win::objectOf(process));
    if (!object || !exitCode) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // This poll does not block. Once the child is collected its code is kept, so repeated calls
    // keep returning it.
    object->poll(false);
    *exitCode = object->done() ? static_cast<DWORD>(object->exitCode()) : STILL_ACTIVE;
    return TRUE;
}

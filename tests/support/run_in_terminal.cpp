// A program in a pseudo-terminal, answered step by step.
#include "support/run_in_terminal.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace mdlx::test {

TerminalRun runInTerminal(const std::string& program, const std::vector<std::string>& args,
                          const std::vector<std::string>& env,
                          const std::vector<TerminalStep>& steps, int seconds) {
    TerminalRun run;
    // The terminal is 50 rows by 120 columns.
    struct winsize size {};
    size.ws_row = 50;
    size.ws_col = 120;
    int master = -1;
    pid_t pid = ::forkpty(&master, nullptr, nullptr, &size);
    if (pid < 0) return run;
    if (pid == 0) {
        // putenv keeps the pointer it is given rather than a copy, so each entry is duplicated
        // into storage that lasts until exec.
        for (const std::string& e : env) ::putenv(::strdup(e.c_str()));
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        // If execv returns, exit status 127 reports the failure as the run's status.
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    std::size_t searchFrom = 0;
    bool timedOut = false;
    for (;;) {
        // Cues are matched in order, each searched only from where the previous cue ended, so text
        // that answered one step cannot answer the next; several steps may fire on one read.
        while (run.steps < steps.size()) {
            const std::size_t at = run.screen.find(steps[run.steps].cue, searchFrom);
            if (at == std::string::npos) break;
            searchFrom = at + steps[run.steps].cue.size();
            const std::string& keys = steps[run.steps].keys;
            if (::write(master, keys.data(), keys.size()) < 0) break;
            ++run.steps;
        }
        // Checked at least every 200 ms, since poll waits no longer than that.
        if (std::chrono::steady_clock::now() > deadline) {
            timedOut = true;
            break;
        }
        struct pollfd p {};
        p.fd = master;
        p.events = POLLIN;
        const int ready = ::poll(&p, 1, 200);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) continue;
        char buf[4096];
        const ssize_t n = ::read(master, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // EIO: the program closed the terminal
        run.screen.append(buf, static_cast<std::size_t>(n));
    }
    // Only a timed-out program is killed; one that closed the terminal is just waited for.
    if (timedOut) ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    ::close(master);
    // -1 for a timeout or a death by signal, otherwise the exit code.
    run.status = !timedOut && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace mdlx::test

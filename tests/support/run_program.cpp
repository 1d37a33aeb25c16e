// Child processes for end-to-end tests: fork, exec, and both output streams read to the end.
#include "support/run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace mdlx::test {

ProgramResult runProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& env) {
    ProgramResult result;
    int out[2], err[2];
    // A failed pipe answers the default result, with status -1.
    if (::pipe(out) != 0 || ::pipe(err) != 0) return result;
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        ::close(out[0]);
        ::close(err[0]);
        // Standard input is /dev/null so a program that reads input sees end of file instead of
        // waiting.
        int devnull = ::open("/dev/null", O_RDONLY);
        ::dup2(devnull, 0);
        // The child's copy of the strings stays valid until exec, so putenv may keep their
        // pointers.
        for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    // Both streams are read together so that neither pipe fills and stalls the child; closing the
    // parent's write ends first lets end of file arrive once the child closes its own.
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    int open = 2;
    char buf[4096];
    while (open > 0 && ::poll(fds, 2, -1) > 0) {
        for (int i = 0; i < 2; ++i) {
            // POLLHUP is taken too, so a closed stream is read once more, gives 0, and is closed.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
            if (n <= 0) {
                ::close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            } else {
                (i == 0 ? result.out : result.err).append(buf, n);
            }
        }
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // -1 when the child did not exit normally.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// The mdlx program in the build's binary folder.
std::string mdlxProgram() {
    return std::string(MDLX_BIN_DIR) + "/mdlx";
}

}  // namespace mdlx::test

// Runs a program of the build (the `mdlx` host) as a child process and collects its output.
#pragma once

#include <string>
#include <vector>

namespace mdlx::test {

struct ProgramResult {
    int status = -1;  // exit status, or -1 when it did not exit normally
    std::string out;
    std::string err;
};

// Runs `program` (a path) with `args`, no shell involved, with `env` added to the
// environment ("NAME=value").
ProgramResult runProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& env = {});

// The `mdlx` program of this build.
std::string mdlxProgram();

}  // namespace mdlx::test

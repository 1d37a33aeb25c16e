// Runs a program of the build in a pseudo-terminal, as a person at a terminal would: the
// program's standard input, output and error are the terminal, and the "person" types each
// step's text once the step's cue has appeared on the screen.
#pragma once

#include <string>
#include <vector>

namespace mdlx::test {

struct TerminalStep {
    std::string cue;   // what must appear on the screen (after the previous cue) first
    std::string keys;  // then typed, e.g. "press OK\r" or "\x1b" (Esc)
};

struct TerminalRun {
    int status = -1;        // exit status; -1 when it did not exit normally or timed out
    std::string screen;     // everything the program wrote to the terminal
    std::size_t steps = 0;  // steps whose cue appeared (and whose keys were typed)
};

// Runs `program` with `args` and `env` added to the environment. Gives up (and ends the
// program) when a cue does not appear or the program does not end within `seconds`.
TerminalRun runInTerminal(const std::string& program, const std::vector<std::string>& args,
                          const std::vector<std::string>& env,
                          const std::vector<TerminalStep>& steps, int seconds = 60);

}  // namespace mdlx::test

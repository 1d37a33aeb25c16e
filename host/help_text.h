// What `mdlx` says about itself: its version, the commands of the modules, the help of one
// command, and the list of its commands when one is unknown.
#pragma once

#include <string>

namespace mdlx::cli {

// "mdlx 7.30": the version of the program and of the modules it is built with.
std::string versionLine();

// The commands the modules register, one line each, for `mdlx command NAME`.
std::string moduleCommandsText();

// The section of `usage` on `command` (its lines, each starting "  COMMAND", and the lines
// that continue them), or empty when `usage` has none.
std::string commandHelp(const std::string& usage, const std::string& command);

// "version, lisp, ...": the commands of `mdlx`, for a message on an unknown one.
std::string knownCommandsLine();

}  // namespace mdlx::cli

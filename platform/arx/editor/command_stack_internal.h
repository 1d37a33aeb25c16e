// The host's side of the command stack: running a registered command by name as the host
// does when a user enters it.
// Platform sources and tests include this header; modules cannot.
#pragma once

#include "arx/editor/command_stack.h"

namespace mdlx::arx::commands {

// Runs the command `name` as the host does when a user enters it: its function is
// called directly, in the context its flags ask for. False with *error for a command
// nobody registered (or whose module is no longer loaded).
bool run(const std::wstring& name, std::wstring* error);

}  // namespace mdlx::arx::commands

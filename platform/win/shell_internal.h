// The shell's state for tests: item lists not yet released.
// Platform sources and tests include this header; modules cannot.
#pragma once

#include "win/shell.h"

namespace mdlx::win {
// Item lists not yet released (tests of leaks).
int liveItemLists();
}  // namespace mdlx::win

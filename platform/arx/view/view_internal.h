// How often the display was redrawn, for tests.
// Platform sources and tests include this header; modules cannot.
#pragma once

#include "arx/view/view.h"

namespace mdlx::arx::view {
// How many times the display was redrawn since the host was reset.
int displayUpdates();
}  // namespace mdlx::arx::view

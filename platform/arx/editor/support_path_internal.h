// The host's configured support folders.
// Platform sources and tests include this header; modules cannot.
#pragma once

#include "arx/editor/support_path.h"

namespace mdlx::arx {

// The host's configured support folders (Windows paths), searched after the drawing's
// folder and the current folder. Empty after a host reset.
void setSupportPath(const std::vector<std::wstring>& folders);
const std::vector<std::wstring>& supportPath();

}  // namespace mdlx::arx

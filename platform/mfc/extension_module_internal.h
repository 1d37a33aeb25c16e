// The resource chain as the dialog lookup and tests see it.
// Platform sources and tests include this header; modules cannot.
#pragma once

#include "mfc/extension_module.h"

namespace mdlx::mfc {
// The resource chain's modules, most recently added first (for tests and the resource
// lookup of dialogs).
int dynLinkLibraryCount();
bool isInResourceChain(HMODULE module);
}  // namespace mdlx::mfc

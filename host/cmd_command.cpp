// `mdlx command NAME`: runs a command that a module registered.
#include <cstdio>

#include "host/commands.h"

namespace mdlx::cli {

int cmdCommand(const Options&, const Args& args) {
    std::fprintf(stderr, "mdlx command: no module registers commands in this build\n");
    return args.empty() ? 2 : 1;
}

}  // namespace mdlx::cli

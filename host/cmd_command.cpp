// `mdlx command NAME`: runs a command that a module registered, as a user entering it at
// the host's command line, and shows on the terminal what the user would see.
#include <cstdio>

#include "arx/command_stack.h"
#include "core/text.h"
#include "host/commands.h"
#include "host/driver.h"
#include "host/host_config.h"
#include "mfc/user.h"

namespace mdlx::cli {

int cmdCommand(const Options& opts, const Args& args) {
    if (args.size() != 1) {
        std::fprintf(stderr, "mdlx command: give one command name, e.g. MDLX_UI_ABT\n");
        return 2;
    }
    int status = 0;
    {
        std::unique_ptr<hostapp::Session> session =
            openSession(opts, &status, [] { hostapp::echoUser(true); });
        if (!session) return status;
        hostapp::configureViewers();
        hostapp::installDriver();
        std::wstring runError;
        if (!arx::commands::run(wide(args[0]), &runError)) {
            std::fprintf(stderr, "mdlx command: %s\n", utf8(runError).c_str());
            status = 1;
        }
        // A command that ended with an error box failed as far as a script can tell.
        if (hostapp::errorBoxSince(0)) status = 1;
    }
    hostapp::waitForStartedPrograms();
    return status;
}

}  // namespace mdlx::cli

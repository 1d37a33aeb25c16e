// `mdlx lisp EXPR`: calls an AutoLISP function that a module defined and prints the value.
// What the call shows the user (message boxes, dialogs) is printed as `command` prints it;
// a call that showed an error box fails the run, whatever value it answered.
#include <cstdio>

#include "core/text.h"
#include "host/commands.h"
#include "host/driver.h"
#include "host/exit_status.h"
#include "host/host_config.h"
#include "host/lisp_text.h"

namespace mdlx::cli {

int cmdLisp(const Options& opts, const Args& args) {
    if (args.size() != 1) {
        std::fprintf(stderr, "mdlx lisp: takes one expression, e.g. mdlx lisp '(MDLX_CALC_VRS)'\n");
        return 2;
    }
    hostapp::LispExpr expr;
    std::wstring error;
    if (!hostapp::readLisp(wide(args[0]), &expr, &error)) {
        std::fprintf(stderr, "mdlx lisp: %s\n", utf8(error).c_str());
        return 2;
    }
    int status = 0;
    std::unique_ptr<hostapp::Session> session =
        openSession(opts, &status, [] { hostapp::echoUser(true); });
    if (!session) return status;
    const std::size_t boxesBefore = boxesSeen();
    resbuf* value = nullptr;
    const bool evaluated = hostapp::evalLisp(expr, &value, &error);
    reportUnusedAnswers(opts, "lisp");
    if (!evaluated) {
        std::fprintf(stderr, "; error: %s\n", utf8(error).c_str());
        return 1;
    }
    std::printf("%s\n", utf8(hostapp::printLisp(value)).c_str());
    acutRelRb(value);
    return reportErrorBoxes(boxesBefore, "lisp") ? 1 : 0;
}

}  // namespace mdlx::cli

// `mdlx version`: loads the modules and prints the version each reports.
#include <cstdio>

#include "arx/runtime/applications.h"
#include "arx/lisp/lisp.h"
#include "core/text.h"
#include "host/commands.h"
#include "host/host_config.h"
#include "host/lisp_text.h"

namespace mdlx::cli {

// Answers 2 for any argument, the session's own status when it cannot open, 1 when no module
// loaded or any version call failed, and 0 otherwise.
int cmdVersion(const Options& opts, const Args& args) {
    if (!args.empty()) {
        std::fprintf(stderr, "mdlx version: takes no arguments\n");
        return 2;
    }
    int status = 0;
    std::unique_ptr<hostapp::Session> started = openSession(opts, &status);
    if (!started) return status;
    hostapp::Session& session = *started;
    if (session.loaded().empty()) {
        std::fprintf(stderr, "mdlx: no module found in %s\n", hostapp::executableDir().c_str());
        return 1;
    }
    // Each loaded module is paired with the AutoLISP function, taking no arguments, that reports
    // its version; a module that is not loaded is skipped without a message.
    const std::pair<const char*, const wchar_t*> probes[] = {
        {"mdlx2018_calc.arx", L"MDLX_CALC_VRS"}, {"mdlx2018_ui.arx", L"MDLX_UI_VRS"}};
    for (auto& [module, function] : probes) {
        bool present = false;
        // The loaded application's name must equal the module's file name exactly.
        for (auto* app : session.loaded()) present = present || utf8(app->name) == module;
        if (!present) continue;
        resbuf* value = nullptr;
        std::wstring err;
        if (session.call(function, nullptr, &value, &err)) {
            std::printf("%s %s\n", module, utf8(hostapp::printLisp(value)).c_str());
        } else {
            std::fprintf(stderr, "mdlx: %s: %s\n", module, utf8(err).c_str());
            // The run will fail, but the loop goes on, so the other module's version is still
            // printed.
            status = 1;
        }
        acutRelRb(value);
    }
    return status;
}

}  // namespace mdlx::cli

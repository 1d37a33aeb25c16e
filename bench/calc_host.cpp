// Starting the compare benchmarks' host: see calc_host.h.
#include "bench/calc_host.h"

#include <cstdio>

#include "Shared/SH_registry.h"
#include "core/text.h"
#include "win/paths.h"

namespace mdlx::bench {

std::unique_ptr<hostapp::Session> startCalcHost(const std::string& outDir) {
    hostapp::SessionConfig cfg;
    // The settings written below go to this file under outDir, as calc_host.h describes.
    cfg.platform.registryFile = outDir + "/registry.ini";
    cfg.moduleDir = hostapp::executableDir();
    cfg.modules = {"mdlx2018_calc.arx"};
    // Only the listed calc module is loaded.
    cfg.findModules = false;
    auto session = std::make_unique<hostapp::Session>(cfg);
    if (!session->loadErrors().empty()) {
        for (const std::wstring& e : session->loadErrors())
            std::fprintf(stderr, "%s\n", utf8(e).c_str());
        return nullptr;
    }
    // These results are not checked; a failing write is reported through the module's
    // internal-error report. The folder gets a trailing backslash.
    SH_WriteInt(L"OutputLocationType", 3);
    SH_WriteString(L"OutputLocationDir", (win::toWindowsOrAsGiven(outDir) + L"\\").c_str());
    SH_WriteInt(L"Maxdirs", 1000);
    return session;
}

}  // namespace mdlx::bench

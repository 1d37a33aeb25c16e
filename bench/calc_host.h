// The host the compare benchmarks run the calc module in: started in-process as the module
// tests start one, with only the calc module loaded, and settings that put each job directory
// under the benchmark's output folder whatever is there already.
#pragma once

#include <memory>
#include <string>

#include "host/session.h"

namespace mdlx::bench {

// A host with the calc module loaded, its registry file and job directories under `outDir`
// (a native path). Null, with the load errors on standard error, when the module does not
// load.
std::unique_ptr<hostapp::Session> startCalcHost(const std::string& outDir);

}  // namespace mdlx::bench

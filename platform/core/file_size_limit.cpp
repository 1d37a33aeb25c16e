// Writing past the process's file-size limit (RLIMIT_FSIZE, `ulimit -f`) is an error like
// a full disk, not the end of the process.
//
// By default the kernel answers such a write with SIGXFSZ, which kills the process before
// any caller can report the failure or remove a half-written temporary file. The host
// ignores the signal from its start, so the write fails with EFBIG and the code that made
// it reports it and cleans up as it does for ENOSPC. (The disposition is inherited by
// programs the host starts, which then see the same errors.)
#include <signal.h>

#include "core/host_state.h"

namespace {

const bool registered = [] {
    mdlx::hoststate::registerReset(0, [](const mdlx::hoststate::Config&) { ::signal(SIGXFSZ, SIG_IGN); });
    return true;
}();

}  // namespace

// acedUpdateDisplay: the host's redraw of its display, counted, since there is no screen.
#include "arx/view/view.h"
#include "core/host_state.h"

namespace {

int updates = 0;

const bool registered =
    (mdlx::host::registerReset(30, [](const mdlx::host::Config&) { updates = 0; }), true);

}  // namespace

void acedUpdateDisplay() {
    ++updates;
}

namespace mdlx::arx::view {

int displayUpdates() {
    return updates;
}

}  // namespace mdlx::arx::view

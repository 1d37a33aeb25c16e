// acedUpdateDisplay: the host's redraw of its display, counted, since there is no screen.
#include "arx/view/view_internal.h"
#include "core/host_state.h"

namespace {

int updates = 0;

const bool registered =
    (mdlx::hoststate::registerReset(30, [](const mdlx::hoststate::Config&) { updates = 0; }), true);

}  // namespace

void acedUpdateDisplay() {
    ++updates;
}

namespace mdlx::arx::view {

int displayUpdates() {
    return updates;
}

}  // namespace mdlx::arx::view

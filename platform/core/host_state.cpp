// Reset of the host's process-wide state, area by area.
#include "core/host_state.h"

#include <algorithm>
#include <vector>

#include "core/fault.h"

namespace mdlx::hoststate {
namespace {

struct Entry {
    int order;
    std::function<void(const Config&)> reset;
};

std::vector<Entry>& entries() {
    static std::vector<Entry> list;
    return list;
}

Config& current() {
    static Config cfg;
    return cfg;
}

}  // namespace

const Config& config() {
    return current();
}

void resetHost(const Config& cfg) {
    // Stored first, so resets that read config() see the new values.
    current() = cfg;
    // With the table empty, shouldFail answers false, so an earlier arming cannot fail the resets'
    // own platform calls.
    fault::disarmAll();
    // The list is sorted as a copy: stable_sort keeps registration order among equal orders, and a
    // reset that registers another does not disturb this loop.
    auto list = entries();
    std::stable_sort(list.begin(), list.end(),
                     [](const Entry& a, const Entry& b) { return a.order < b.order; });
    for (auto& e : list) e.reset(current());
}

void registerReset(int order, std::function<void(const Config&)> reset) {
    entries().push_back({order, std::move(reset)});
}

}  // namespace mdlx::hoststate

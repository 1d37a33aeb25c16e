// Fault injection table: named points with a call counter and an armed window.
#include "core/fault.h"

#include <unistd.h>

#include <map>

namespace mdlx::fault {
namespace {

// calls counts every ask since arming; failures fire for calls firstFailing through firstFailing +
// count - 1.
struct Point {
    int calls = 0;
    int firstFailing = 0;  // 0: not armed
    int count = 0;
    int fired = 0;
    int exitStatus = -1;  // >= 0: the failing call ends the process instead
};

std::map<std::string, Point>& table() {
    static std::map<std::string, Point> points;
    return points;
}

}  // namespace

void arm(const std::string& point, int nth, int count) {
    Point& p = table()[point];
    // Replacing the whole record restarts the call count, so nth counts from this arming.
    p = Point{};
    p.firstFailing = nth < 1 ? 1 : nth;
    p.count = count < 1 ? 1 : count;
}

void armExit(const std::string& point, int nth, int status) {
    arm(point, nth, 1);
    // A negative status is raised to 0, so an armExit point always ends the process.
    table()[point].exitStatus = status < 0 ? 0 : status;
}

void disarmAll() {
    table().clear();
}

bool anyArmed() {
    for (const auto& [name, p] : table())
        if (p.firstFailing != 0) return true;
    return false;
}

bool shouldFail(const char* point) {
    auto& points = table();
    // Points enter the table only by arming, so unarmed names are never counted, and nothing is
    // looked up while the table is empty.
    if (points.empty()) return false;
    auto it = points.find(point);
    if (it == points.end()) return false;
    Point& p = it->second;
    ++p.calls;
    if (p.firstFailing == 0) return false;
    // With nth 3 and count 2, calls 3 and 4 fail and call 5 passes.
    if (p.calls >= p.firstFailing && p.calls < p.firstFailing + p.count) {
        ++p.fired;
        if (p.exitStatus >= 0) ::_exit(p.exitStatus);
        return true;
    }
    return false;
}

int calls(const std::string& point) {
    auto it = table().find(point);
    return it == table().end() ? 0 : it->second.calls;
}

int fired(const std::string& point) {
    auto it = table().find(point);
    return it == table().end() ? 0 : it->second.fired;
}

}  // namespace mdlx::fault

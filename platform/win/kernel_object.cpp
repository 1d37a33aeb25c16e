// The process's handle table.
#include "win/kernel_object_internal.h"

#include <map>

#include "core/fault.h"
#include "core/host_state.h"

namespace mdlx::win {
namespace {

// Maps handle values to the objects they name. Several entries may share one object, which lives
// while any entry or other shared_ptr still owns it.
struct HandleTable {
    std::map<std::uintptr_t, std::shared_ptr<KernelObject>> open;
    std::uintptr_t next = 0x104;
};

HandleTable& table() {
    static HandleTable t;
    return t;
}

const bool registered =
    (hoststate::registerReset(5, [](const hoststate::Config&) { table().open.clear(); }), true);

}  // namespace

// Values start at 0x104 and step by 4 (0x104, 0x108, ...). The counter is not reset, so a value is
// never handed out twice, even after a reset closes every handle.
HANDLE openHandle(std::shared_ptr<KernelObject> object) {
    HandleTable& t = table();
    std::uintptr_t id = t.next;
    t.next += 4;
    t.open[id] = std::move(object);
    return reinterpret_cast<HANDLE>(id);
}

std::shared_ptr<KernelObject> objectOf(HANDLE handle) {
    auto it = table().open.find(reinterpret_cast<std::uintptr_t>(handle));
    return it == table().open.end() ? nullptr : it->second;
}

int openHandleCount() {
    return static_cast<int>(table().open.size());
}

}  // namespace mdlx::win

// The entry is erased before the fault point is consulted, so an injected failure still closes the
// handle.
BOOL CloseHandle(HANDLE object) {
    auto& open = mdlx::win::table().open;
    auto it = open.find(reinterpret_cast<std::uintptr_t>(object));
    const bool known = it != open.end();
    if (known) open.erase(it);
    if (mdlx::fault::shouldFail("CloseHandle") || !known) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

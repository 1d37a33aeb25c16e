// Mutex objects and their name table.
#include "win/mutex.h"

#include <map>
#include <memory>
#include <string>

#include "core/fault.h"
#include "core/host_state.h"
#include "win/kernel_object_internal.h"

namespace {

// Ownership is a plain count, not tied to a thread: bInitialOwner sets it to 1 and each
// ReleaseMutex takes one away.
struct Mutex : mdlx::win::KernelObject {
    int ownership = 0;
};

// Names hold weak pointers, so the table does not keep a mutex alive; once its last handle is
// closed, lock() fails and the name can be created anew.
std::map<std::wstring, std::weak_ptr<Mutex>>& names() {
    static std::map<std::wstring, std::weak_ptr<Mutex>> table;
    return table;
}

// At each host reset every name is forgotten; handles already open keep their objects.
const bool registered =
    (mdlx::hoststate::registerReset(6, [](const mdlx::hoststate::Config&) { names().clear(); }), true);

}  // namespace

HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES, BOOL bInitialOwner, LPCWSTR lpName) {
    if (mdlx::fault::shouldFail("CreateMutexW")) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    if (lpName && *lpName) {
        auto it = names().find(lpName);
        if (it != names().end()) {
            // An expired entry falls through and is replaced by the new mutex below.
            if (std::shared_ptr<Mutex> existing = it->second.lock()) {
                HANDLE handle = mdlx::win::openHandle(existing);
                SetLastError(ERROR_ALREADY_EXISTS);
                return handle;
            }
        }
    }
    auto mutex = std::make_shared<Mutex>();
    mutex->ownership = bInitialOwner ? 1 : 0;
    // An empty name, like null, gives an unnamed mutex.
    if (lpName && *lpName) names()[lpName] = mutex;
    HANDLE handle = mdlx::win::openHandle(mutex);
    SetLastError(ERROR_SUCCESS);
    return handle;
}

BOOL ReleaseMutex(HANDLE hMutex) {
    auto mutex = std::dynamic_pointer_cast<Mutex>(mdlx::win::objectOf(hMutex));
    if (!mutex) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (mutex->ownership == 0) {
        SetLastError(ERROR_NOT_OWNER);
        return FALSE;
    }
    --mutex->ownership;
    return TRUE;
}

// The handle table behind kernel-object handles: the areas that hand out handles (mutexes,
// processes, ...) make their objects KernelObjects and open handles on them.
// Platform sources and tests include this header; modules cannot.
#pragma once

#include <memory>

#include "win/kernel_object.h"

namespace mdlx::win {

class KernelObject {
public:
    virtual ~KernelObject() = default;
};

// A new handle to `object`.
HANDLE openHandle(std::shared_ptr<KernelObject> object);

// The object behind an open handle, or null.
std::shared_ptr<KernelObject> objectOf(HANDLE handle);

// How many handles are open (for tests).
int openHandleCount();

}  // namespace mdlx::win

// The memory of long AcArrays: huge-page mappings of the platform's large memory.
#include "arx/runtime/ac_array.h"

#include "core/large_memory.h"

namespace mdlx::arx {

static_assert(kLargeArray >= mem::kHugePage, "long arrays are the ones large memory maps");

void* allocateLargeArray(std::size_t bytes) {
    return mem::allocateLarge(bytes);
}

void freeLargeArray(void* p, std::size_t bytes) noexcept {
    mem::freeLarge(p, bytes);
}

}  // namespace mdlx::arx

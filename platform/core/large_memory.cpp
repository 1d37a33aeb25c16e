// Huge-page-aligned anonymous mappings for large arrays, the heap for small ones.
#include "core/large_memory.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <new>

namespace mdlx::mem {

void* allocateLarge(std::size_t size) {
    if (size < kHugePage) {
        void* p = std::calloc(1, size);
        if (p == nullptr) throw std::bad_alloc();
        return p;
    }
    const std::size_t length = largeSize(size);
    // Map a huge page more than needed and give back what lies before the first boundary
    // and after the end.
    void* raw = mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + kHugePage - 1) & ~std::uintptr_t{kHugePage - 1};
    const std::uintptr_t end = start + length + kHugePage;
    if (aligned > start) munmap(raw, aligned - start);
    if (end > aligned + length)
        munmap(reinterpret_cast<void*>(aligned + length), end - (aligned + length));
    void* p = reinterpret_cast<void*>(aligned);
#ifdef MADV_HUGEPAGE
    madvise(p, length, MADV_HUGEPAGE);  // a hint: declined, the pages come 4 kB at a time
#endif
    return p;
}

void freeLarge(void* p, std::size_t size) {
    if (p == nullptr) return;
    if (size < kHugePage)
        std::free(p);
    else
        munmap(p, largeSize(size));
}

void adviseHugePages(void* p, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
    if (p == nullptr || bytes < 2 * kHugePage) return;
    const auto start = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t first = (start + kHugePage - 1) & ~std::uintptr_t{kHugePage - 1};
    const std::uintptr_t last = (start + bytes) & ~std::uintptr_t{kHugePage - 1};
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
    (void)p;
    (void)bytes;
#endif
}

}  // namespace mdlx::mem

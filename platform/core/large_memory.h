// Memory for the large arrays of a drawing (the handle index, the record blocks, the arena
// of group runs).
//
// On the virtual machines this host runs on, mapping a page costs more than writing it: each
// 4 kB page a process touches for the first time is a fault that the hypervisor takes part
// in, and a drawing of a few hundred megabytes touches tens of thousands. An array of a huge
// page (2 MB) or more is therefore mapped on a huge page boundary and offered to the kernel
// for huge pages (MADV_HUGEPAGE; the kernel may decline, and then its pages come 4 kB at a
// time as before): one fault per 2 MB, and fewer misses of the address translation caches on
// lookups scattered over the array. Smaller arrays come from the heap, so a small drawing
// holds no more memory than it did.
#pragma once

#include <cstddef>

namespace mdlx::mem {

inline constexpr std::size_t kHugePage = std::size_t{2} << 20;

// At least `size` bytes (size > 0) reading as zeros, whose pages are taken as they are
// first written. Throws std::bad_alloc when the system has no room. Give the same size to
// freeLarge.
void* allocateLarge(std::size_t size);
void freeLarge(void* p, std::size_t size);

// The bytes allocateLarge takes for `size`: an array of a huge page or more is mapped in
// whole huge pages (the kernel backs only whole, aligned ones with a huge page), so its
// last bytes up to the next huge page are free to use.
inline std::size_t largeSize(std::size_t size) {
    return size >= kHugePage ? (size + kHugePage - 1) & ~(kHugePage - 1) : size;
}

}  // namespace mdlx::mem

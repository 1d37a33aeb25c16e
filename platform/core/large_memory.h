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
#include <new>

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

// Offers the whole huge pages inside [p, p + bytes) to the kernel for huge pages: for an
// array of the heap that is about to be written for the first time (a list made at its final
// size). Pages written before keep their size; arrays under two huge pages are left alone
// (they hold no whole huge page worth the trouble). Only a hint: nothing fails.
void adviseHugePages(void* p, std::size_t bytes);

// Makes `v` empty with room for `n` elements, taking fresh memory offered for huge pages when
// it has too little (its old elements are dropped, not copied): for a list that is filled
// once at a size known in advance.
template <class Vector>
void reserveFresh(Vector& v, std::size_t n) {
    v.clear();
    if (v.capacity() >= n) return;
    Vector().swap(v);
    v.reserve(n);
    adviseHugePages(v.data(), n * sizeof(typename Vector::value_type));
}

// The least buffer LargeAllocator takes from allocateLarge: a list grown by doubling fills
// half its last buffer on average, and the part of a huge page it does not fill is memory
// held for nothing, which lists of a few megabytes (a drawing of 200,000 objects) would feel.
inline constexpr std::size_t kLargeList = 4 * kHugePage;

// An allocator for std::vector and its kin whose buffers of kLargeList or more come from
// allocateLarge: a long list that grows by copying into fresh memory takes its pages 2 MB
// at a time instead of 4 kB. Smaller buffers come from the heap, unzeroed, as they would
// anyway.
template <class T>
struct LargeAllocator {
    using value_type = T;
    LargeAllocator() = default;
    template <class U>
    LargeAllocator(const LargeAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        const std::size_t bytes = n * sizeof(T);
        if (bytes >= kLargeList) return static_cast<T*>(allocateLarge(bytes));
        return static_cast<T*>(::operator new(bytes));
    }
    void deallocate(T* p, std::size_t n) noexcept {
        const std::size_t bytes = n * sizeof(T);
        if (bytes >= kLargeList)
            freeLarge(p, bytes);
        else
            ::operator delete(p);
    }
    template <class U>
    bool operator==(const LargeAllocator<U>&) const noexcept {
        return true;
    }
    template <class U>
    bool operator!=(const LargeAllocator<U>&) const noexcept {
        return false;
    }
};

}  // namespace mdlx::mem

// Memory of AcDbObject and its classes: free lists by size, one set per thread.
//
// Objects are made on the host's thread nearly always; a list per thread needs no lock, and
// an object deleted on another thread than the one that made it only moves its memory to
// that thread's list. The lists keep at most kKept blocks of each size; what a thread keeps
// when it ends goes with the process.
#include <cstdint>
#include <new>

#include "arx/objects/db_object.h"

#if defined(__SANITIZE_ADDRESS__)
#define MDLX_POOL_OBJECTS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MDLX_POOL_OBJECTS 0
#endif
#endif
#ifndef MDLX_POOL_OBJECTS
#define MDLX_POOL_OBJECTS 1
#endif

namespace {

constexpr std::size_t kGrain = 16;    // sizes are rounded up to this
constexpr std::size_t kClasses = 48;  // sizes up to 752 bytes are kept
constexpr std::uint32_t kKept = 4096;

// Zero at start and trivially destructible, so that objects deleted while the process ends
// still find it.
struct FreeLists {
    void* head[kClasses];
    std::uint32_t count[kClasses];
};

// The library is loaded with the program, so the initial-exec model reaches it without a call.
thread_local FreeLists freeLists __attribute__((tls_model("initial-exec")));

}  // namespace

void* AcDbObject::operator new(std::size_t size) {
    const std::size_t c = (size + kGrain - 1) / kGrain;
    if (!MDLX_POOL_OBJECTS || c >= kClasses) return ::operator new(size);
    FreeLists& lists = freeLists;
    if (void* p = lists.head[c]) {
        lists.head[c] = *static_cast<void**>(p);
        --lists.count[c];
        return p;
    }
    return ::operator new(c* kGrain);  // the size of its class, so that any object of it fits
}

void AcDbObject::operator delete(void* p, std::size_t size) noexcept {
    if (p == nullptr) return;
    const std::size_t c = (size + kGrain - 1) / kGrain;
    if (MDLX_POOL_OBJECTS && c < kClasses) {
        FreeLists& lists = freeLists;
        if (lists.count[c] < kKept) {
            *static_cast<void**>(p) = lists.head[c];
            lists.head[c] = p;
            ++lists.count[c];
            return;
        }
    }
    ::operator delete(p);
}

// File and memory byte sources of the tagger.
#include "arx/dxf/byte_source.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace mdlx::dxf {

// A read cut short by a signal (EINTR) is retried. Any other error answers -1, and 0 means end of
// file.
long FdSource::read(char* buf, std::size_t size) {
    for (;;) {
        ssize_t n = ::read(fd_, buf, size);
        if (n >= 0) return static_cast<long>(n);
        if (errno != EINTR) return -1;
    }
}

// Copies at most what is left and drops it from the view, so the next call goes on after it. Once
// the view is empty, every call answers 0.
long MemorySource::read(char* buf, std::size_t size) {
    std::size_t n = size < bytes_.size() ? size : bytes_.size();
    std::memcpy(buf, bytes_.data(), n);
    bytes_.remove_prefix(n);
    return static_cast<long>(n);
}

}  // namespace mdlx::dxf

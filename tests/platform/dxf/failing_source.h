// Test helper: a byte source that gives its bytes and then fails instead of ending, as a file
// that is there but cannot be read to its end.
#pragma once

#include <cstring>
#include <string_view>

#include "arx/dxf/byte_source.h"

namespace mdlx::test {

class FailingSource : public dxf::ByteSource {
public:
    explicit FailingSource(std::string_view bytes) : bytes_(bytes) {}
    long read(char* buf, std::size_t size) override {
        if (bytes_.empty()) return -1;
        std::size_t n = size < bytes_.size() ? size : bytes_.size();
        std::memcpy(buf, bytes_.data(), n);
        bytes_.remove_prefix(n);
        return static_cast<long>(n);
    }

private:
    std::string_view bytes_;
};

}  // namespace mdlx::test

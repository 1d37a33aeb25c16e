// Where the tagger's bytes come from: an open file read in chunks, or memory.
//
// The reader never needs the whole file in memory: it asks for the next chunk as it goes.
#pragma once

#include <cstddef>
#include <string_view>

namespace mdlx::dxf {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Copies up to `size` next bytes to `buf`; answers how many (0 at the end), or -1 when
    // the underlying file cannot be read.
    virtual long read(char* buf, std::size_t size) = 0;
};

// Reads an open file descriptor; does not close it.
class FdSource : public ByteSource {
public:
    explicit FdSource(int fd) : fd_(fd) {}
    long read(char* buf, std::size_t size) override;

private:
    int fd_;
};

// Reads bytes held by the caller, who keeps them alive.
class MemorySource : public ByteSource {
public:
    explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
    long read(char* buf, std::size_t size) override;

private:
    std::string_view bytes_;
};

}  // namespace mdlx::dxf

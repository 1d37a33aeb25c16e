// The last stage: groups to text DXF.
//
// Groups are written as their code right-aligned in three columns and their text, each on a
// line ended by CR LF as the host writes them. Texts are written as they are kept; control
// characters that would break the line structure are written in the caret form (^J).
// Output is buffered and goes to a FILE; write errors are remembered and reported by ok().
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace mdlx::dxf {

class DxfWriter {
public:
    explicit DxfWriter(std::FILE* out) : out_(out) { buf_.reserve(kFlushAt + 4096); }
    ~DxfWriter() { flush(); }

    void group(int code, std::string_view text);
    // Writes every group of an encoded run.
    void run(std::string_view run);
    // Writes out what is buffered; false if any write failed so far.
    bool flush();
    bool ok() const { return ok_; }

private:
    static constexpr std::size_t kFlushAt = 1 << 20;
    std::FILE* out_;
    std::string buf_;
    bool ok_ = true;
};

}  // namespace mdlx::dxf

// The last stage: groups to text DXF.
//
// Groups are written as their code right-aligned in three columns and their text, each on a
// line ended by CR LF as the host writes them. Texts are written as they are kept; control
// characters that would break the line structure are written in the caret form (^J).
// Output is buffered and goes to a FILE (write errors are remembered and reported by ok()),
// or to the end of a string, for text made ahead and written out later (raw()).
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace mdlx::dxf {

class DxfWriter {
public:
    explicit DxfWriter(std::FILE* out) : out_(out), buf_(new char[kSize]) {}
    explicit DxfWriter(std::string& text) : text_(&text), buf_(new char[kSize]) {}
    ~DxfWriter() { flush(); }
    DxfWriter(const DxfWriter&) = delete;
    DxfWriter& operator=(const DxfWriter&) = delete;

    void group(int code, std::string_view text);
    // Writes every group of an encoded run.
    void run(std::string_view run);
    // Writes text another writer has made (to a string).
    void raw(std::string_view text) { put(text.data(), text.size()); }
    // Writes out what is buffered; false if any write failed so far.
    bool flush();
    bool ok() const { return ok_; }

private:
    static constexpr std::size_t kSize = 1 << 18;
    // A group whose text has this many bytes or more bypasses the buffer.
    static constexpr std::size_t kLongText = kSize / 4;
    void put(const char* data, std::size_t size);

    std::FILE* out_ = nullptr;
    std::string* text_ = nullptr;
    std::unique_ptr<char[]> buf_;
    std::size_t used_ = 0;
    bool ok_ = true;
};

}  // namespace mdlx::dxf

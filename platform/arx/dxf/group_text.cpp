// Group values shown in error messages.
#include "arx/dxf/group_text.h"

namespace mdlx::dxf {

std::string shown(std::string_view v) {
    constexpr std::size_t kShown = 40;
    std::string out;
    // Copies at most the first kShown bytes; a longer value is cut there.
    for (std::size_t i = 0; i < v.size() && i < kShown; ++i) {
        unsigned char c = static_cast<unsigned char>(v[i]);
        // Bytes 0x80 and above pass through unchanged; only control bytes and DEL become '?'.
        out += (c < 0x20 || c == 0x7F) ? '?' : static_cast<char>(c);
    }
    // A 41-byte value gives its first 40 bytes plus "...".
    return v.size() > kShown ? out + "..." : out;
}

}  // namespace mdlx::dxf

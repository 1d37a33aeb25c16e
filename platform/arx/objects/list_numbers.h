// Numbers of a stored group read for a data list: the plain forms nearly every drawing uses
// ("-12.5", "0.0", "1250") in a few instructions a digit, anything else by the general
// parsers of number_text.h, with the very value those give.
#pragma once

#include <cstdint>
#include <string_view>

#include "arx/dxf/number_text.h"

namespace mdlx::arx {

// The real of `text` as dxf::parseReal reads it (0 left in `value` where that fails). A plain
// decimal of at most 15 digits is an integer below 2^53 divided by an exact power of ten: one
// correctly rounded division, the conversion parseReal makes of such a text too.
inline void listReal(std::string_view text, double& value) {
    static constexpr double kPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char* p = text.data();
    const char* const end = p + text.size();
    const bool negative = p != end && *p == '-';
    p += negative;
    const char* const first = p;
    std::uint64_t mantissa = 0;
    while (p != end && static_cast<unsigned char>(*p - '0') < 10)
        mantissa = mantissa * 10 + (*p++ - '0');
    const char* const point = p;
    int fraction = 0;
    if (p != end && *p == '.') {
        ++p;
        const char* const digits = p;
        while (p != end && static_cast<unsigned char>(*p - '0') < 10)
            mantissa = mantissa * 10 + (*p++ - '0');
        fraction = static_cast<int>(p - digits);
    }
    const std::size_t count = static_cast<std::size_t>(point - first) + fraction;
    if (p != end || count == 0 || count > 15) {
        dxf::parseReal(text, value);
        return;
    }
    double v = static_cast<double>(mantissa);
    if (fraction > 0) v /= kPow10[fraction];
    value = negative ? -v : v;
}

// The integer of `text` as dxf::parseInteger reads it (0 left in `value` where that fails).
inline void listInteger(std::string_view text, long long& value) {
    const char* p = text.data();
    const char* const end = p + text.size();
    const bool negative = p != end && *p == '-';
    p += negative;
    if (p == end || end - p > 18) {
        dxf::parseInteger(text, value);
        return;
    }
    long long v = 0;
    for (; p != end; ++p) {
        const unsigned d = static_cast<unsigned char>(*p - '0');
        if (d >= 10) {
            dxf::parseInteger(text, value);
            return;
        }
        v = v * 10 + d;
    }
    value = negative ? -v : v;
}

}  // namespace mdlx::arx

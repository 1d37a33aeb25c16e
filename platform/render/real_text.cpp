// Reading numbers' texts as strtod does, plain decimals in line.
#include "render/real_text.h"

#include <cstdlib>

namespace mdlx::render {
namespace {

// Powers of ten a double holds exactly.
constexpr double kTens[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

}  // namespace

double realText(const std::string& text) {
    // An optional minus, digits, an optional point and digits, nothing else, at most 15
    // digits in all: the digits make an integer below 2^53 and the places a power of ten that
    // are both exact, so their quotient is the correctly rounded value, which strtod gives.
    const char* p = text.c_str();
    const bool negative = *p == '-';
    if (negative) ++p;
    long long digits = 0;
    int count = 0, places = 0;
    bool point = false;
    for (;; ++p) {
        const char c = *p;
        if (c >= '0' && c <= '9') {
            if (++count > 15) return std::strtod(text.c_str(), nullptr);
            digits = digits * 10 + (c - '0');
            if (point) ++places;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (*p != '\0' || count == 0) return std::strtod(text.c_str(), nullptr);
    const double magnitude = static_cast<double>(digits) / kTens[places];
    return negative ? -magnitude : magnitude;
}

}  // namespace mdlx::render

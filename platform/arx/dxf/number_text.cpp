// Number checking, parsing and round-trip formatting for DXF group values.
#include "arx/dxf/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace mdlx::dxf {
namespace {

std::string_view trim(std::string_view t) {
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\r'))
        t.remove_suffix(1);
    return t;
}

}  // namespace

// Plain decimals ("-12.5", "0.000001", "1250") of at most 15 significant digits, the
// common case in drawings, converted exactly: the digits make an integer below 2^53, and
// one multiplication or division by an exact power of ten rounds correctly. Anything else
// (exponents, longer mantissas) is left to the general conversion. Every coordinate the
// pictures, extents and data lists read comes through here, so the digits are taken in
// runs (leading zeros, the whole part, the fraction) rather than tested one by one for
// every case.
bool parsePlainDecimal(std::string_view t, double& value) {
    static const double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                    1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                    1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const auto digit = [](char c) { return static_cast<unsigned char>(c - '0') < 10; };
    const char* p = t.data();
    const char* const end = p + t.size();
    const bool negative = p != end && *p == '-';
    if (negative) ++p;
    const char* const start = p;
    // Zeros before the first significant digit count for nothing (in a fraction, for its
    // scale only); the mantissa holds the significant digits, at most 15 of them.
    while (p != end && *p == '0') ++p;
    std::uint64_t mantissa = 0;
    const char* first = p;
    while (p != end && digit(*p)) mantissa = mantissa * 10 + static_cast<unsigned>(*p++ - '0');
    long digits = p - first;
    long fraction = 0;
    bool point = false;
    if (p != end && *p == '.') {
        point = true;
        const char* const begin = ++p;
        if (mantissa == 0)
            while (p != end && *p == '0') ++p;
        first = p;
        while (p != end && digit(*p)) mantissa = mantissa * 10 + static_cast<unsigned>(*p++ - '0');
        digits += p - first;
        fraction = p - begin;
    }
    // Something else follows, no digit at all, or too many to be exact.
    if (p != end || p - start == (point ? 1 : 0) || digits > 15 || fraction > 22) return false;
    double v = static_cast<double>(mantissa);
    if (fraction > 0) v /= kPow10[fraction];
    value = negative ? -v : v;
    return true;
}

bool parseReal(std::string_view text, double& value) {
    std::string_view t = trim(text);
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    if (t.empty()) return false;
    if (parsePlainDecimal(t, value)) return true;
    auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // Magnitudes beyond double: keep the file readable, the text is kept anyway.
        value = (t.front() == '-') ? -HUGE_VAL : HUGE_VAL;
        return ptr == t.data() + t.size();
    }
    return ec == std::errc() && ptr == t.data() + t.size();
}

bool parseInteger(std::string_view text, long long& value) {
    std::string_view t = trim(text);
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    if (t.empty()) return false;
    auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (ec == std::errc() && ptr == t.data() + t.size()) return true;
    double d = 0;
    if (!parseReal(t, d) || !std::isfinite(d) || std::fabs(d) > 9.2e18) return false;
    value = static_cast<long long>(d);
    return true;
}

namespace {

// The plain forms nearly every file uses ("  12", "-0.5", "1.0E+20"), checked without
// converting; anything else goes through the full parsers.
bool plainNumber(std::string_view t, bool real) {
    std::size_t i = 0, n = t.size();
    while (i < n && t[i] == ' ') ++i;
    if (i < n && (t[i] == '-' || t[i] == '+')) ++i;
    std::size_t digits = 0;
    while (i < n && t[i] >= '0' && t[i] <= '9') ++i, ++digits;
    if (real && i < n && t[i] == '.') {
        ++i;
        while (i < n && t[i] >= '0' && t[i] <= '9') ++i, ++digits;
    }
    if (digits == 0) return false;
    if (real && i < n && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < n && (t[i] == '-' || t[i] == '+')) ++i;
        std::size_t exp = 0;
        while (i < n && t[i] >= '0' && t[i] <= '9') ++i, ++exp;
        if (exp == 0) return false;
    }
    while (i < n && t[i] == ' ') ++i;
    return i == n;
}

}  // namespace

bool isValidText(GroupType type, std::string_view text) {
    bool real = type == GroupType::kDouble;
    if ((real || isIntegerType(type)) && plainNumber(text, real)) return true;
    long long i = 0;
    double d = 0;
    switch (type) {
        case GroupType::kInt16:
        case GroupType::kInt32:
        case GroupType::kInt64:
        case GroupType::kBool:
            return parseInteger(text, i);
        case GroupType::kDouble:
            return parseReal(text, d);
        default:
            return true;
    }
}

std::string formatReal(double value) {
    char buf[64];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value);
    std::string out(buf, ec == std::errc() ? ptr : buf);
    if (out.find_first_of(".eEni") == std::string::npos) out += ".0";
    return out;
}

std::string formatInteger(long long value) {
    return std::to_string(value);
}

bool sameValue(GroupType type, std::string_view a, std::string_view b) {
    if (a == b) return true;
    if (isIntegerType(type)) {
        long long x = 0, y = 0;
        return parseInteger(a, x) && parseInteger(b, y) && x == y;
    }
    if (type == GroupType::kDouble) {
        double x = 0, y = 0;
        if (!parseReal(a, x) || !parseReal(b, y)) return false;
        return x == y || (std::isnan(x) && std::isnan(y));
    }
    return false;
}

}  // namespace mdlx::dxf

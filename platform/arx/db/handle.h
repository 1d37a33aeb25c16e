// AcDbHandle: the 64-bit handle that names an object in its drawing for ever.
//
// Drawing files write handles as upper-case hexadecimal text without leading zeros; a null
// handle is 0. Handles order and compare as numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class AcDbHandle {
public:
    AcDbHandle() = default;
    AcDbHandle(std::uint64_t value) : value_(value) {}  // NOLINT: handles convert like numbers
    AcDbHandle(std::uint32_t low, std::uint32_t high) : value_((std::uint64_t(high) << 32) | low) {}
    // From hexadecimal text; a text that is not a handle gives the null handle.
    explicit AcDbHandle(const wchar_t* hex);
    explicit AcDbHandle(const char* hex);

    bool isNull() const { return value_ == 0; }
    void setNull() { value_ = 0; }
    std::uint32_t low() const { return static_cast<std::uint32_t>(value_); }
    std::uint32_t high() const { return static_cast<std::uint32_t>(value_ >> 32); }
    std::uint64_t value() const { return value_; }

    // The hexadecimal text into `buffer` of `bufferLength` characters (cut short, and always
    // terminated, when it does not fit).
    void getIntoAsciiBuffer(wchar_t* buffer, std::size_t bufferLength) const;
    std::string hex() const;

    AcDbHandle& operator++() {
        ++value_;
        return *this;
    }
    AcDbHandle operator++(int) {
        AcDbHandle old = *this;
        ++value_;
        return old;
    }
    AcDbHandle operator+(std::uint64_t n) const { return AcDbHandle(value_ + n); }

    bool operator==(const AcDbHandle& o) const { return value_ == o.value_; }
    bool operator!=(const AcDbHandle& o) const { return value_ != o.value_; }
    bool operator<(const AcDbHandle& o) const { return value_ < o.value_; }
    bool operator>(const AcDbHandle& o) const { return value_ > o.value_; }

    // Parses hexadecimal handle text (1 to 16 digits, either case, surrounding spaces
    // allowed); false when it is not one.
    static bool parse(std::string_view text, std::uint64_t& value);

private:
    std::uint64_t value_ = 0;
};

template <>
struct std::hash<AcDbHandle> {
    std::size_t operator()(const AcDbHandle& h) const noexcept {
        return std::hash<std::uint64_t>()(h.value());
    }
};

// Handle text forms.
#include "arx/db/handle.h"

#include <cstdio>

#include "core/text.h"

namespace {

// The unsigned subtraction wraps bytes below '0' to large values, so one comparison checks both
// bounds. OR 0x20 turns 'C' (0x43) into 'c' (0x63), giving 12.
int hexValue(unsigned char c) {
    if (static_cast<unsigned>(c - '0') < 10) return c - '0';
    c |= 0x20;  // upper case to lower; no other byte lands on a to f
    if (static_cast<unsigned>(c - 'a') < 6) return c - 'a' + 10;
    return -1;
}

}  // namespace

// Only spaces are trimmed. Up to 16 digits fit 64 bits, so the shift never loses one: "  1F "
// gives 31. On false, `value` is left as it was.
bool AcDbHandle::parse(std::string_view text, std::uint64_t& value) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (text.empty() || text.size() > 16) return false;
    std::uint64_t v = 0;
    for (char c : text) {
        int d = hexValue(static_cast<unsigned char>(c));
        if (d < 0) return false;
        v = (v << 4) | static_cast<std::uint64_t>(d);
    }
    value = v;
    return true;
}

AcDbHandle::AcDbHandle(const char* hex) {
    std::uint64_t v = 0;
    if (hex != nullptr && parse(hex, v)) value_ = v;
}

// Any character above 0x7F cannot be a hex digit, so it leaves the null handle without parsing.
AcDbHandle::AcDbHandle(const wchar_t* hex) {
    if (hex == nullptr) return;
    std::string narrow;
    for (const wchar_t* p = hex; *p != 0; ++p) {
        if (*p > 0x7F) return;
        narrow += static_cast<char>(*p);
    }
    std::uint64_t v = 0;
    if (parse(narrow, v)) value_ = v;
}

std::string AcDbHandle::hex() const {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(value_));
    return buf;
}

// With value 0x1F and bufferLength 2, the buffer gets "1" and the terminator.
void AcDbHandle::getIntoAsciiBuffer(wchar_t* buffer, std::size_t bufferLength) const {
    if (buffer == nullptr || bufferLength == 0) return;
    std::string h = hex();
    std::size_t i = 0;
    for (; i < h.size() && i + 1 < bufferLength; ++i) buffer[i] = static_cast<wchar_t>(h[i]);
    buffer[i] = 0;
}

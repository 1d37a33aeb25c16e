// Code-page conversion through the C library's iconv, with Windows-1252 built in.
#include "arx/dxf/codepage.h"

#include <iconv.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>

#include "core/text.h"

namespace mdlx::dxf {
namespace {

// Windows-1252 0x80..0x9F; 0 where the code page leaves the byte undefined.
constexpr unsigned short kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Only a byte from 0x80 to 0x9F with a nonzero table entry changes. Every other byte keeps its
// number: 0x41 stays 0x41, and 0x81 (entry 0) stays 0x81.
unsigned cp1252(unsigned char b) {
    if (b >= 0x80 && b < 0xA0 && kCp1252High[b - 0x80] != 0) return kCp1252High[b - 0x80];
    return b;
}

// Case is ignored. "ansi_936" gives "CP936" and "DOS850" gives "CP850". Any other name gives "",
// which the constructor takes as 1252.
std::string iconvName(std::string_view page) {
    std::string p(page);
    for (char& c : p) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (p.rfind("ANSI_", 0) == 0) return "CP" + p.substr(5);
    if (p.rfind("DOS", 0) == 0) return "CP" + p.substr(3);
    if (p == "BIG5") return "BIG5";
    return "";
}

}  // namespace

// An empty name and CP1252 keep the built-in table. An iconv_open failure also leaves iconv_ null,
// so an unsupported page falls back to 1252.
CodePageDecoder::CodePageDecoder(std::string_view dwgCodePage) {
    std::string name = iconvName(dwgCodePage);
    if (name.empty() || name == "CP1252") return;
    iconv_t cd = iconv_open("UTF-8", name.c_str());
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv_ = cd;
}

// Only a descriptor that was opened is closed; the 1252 fallback has none.
CodePageDecoder::~CodePageDecoder() {
    if (iconv_ != nullptr) iconv_close(static_cast<iconv_t>(iconv_));
}

bool CodePageDecoder::isAscii(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

std::string CodePageDecoder::decode(std::string_view text) const {
    std::string out;
    if (isAscii(text)) return std::string(text);
    // The reserve doubles the input size because non-ASCII bytes usually take two or more UTF-8
    // bytes.
    out.reserve(text.size() * 2);
    if (iconv_ != nullptr) {
        auto cd = static_cast<iconv_t>(iconv_);
        // Resets the conversion state, so a shift state left by an earlier text does not carry
        // into this one.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char* in = const_cast<char*>(text.data());
        std::size_t inLeft = text.size();
        char buf[256];
        // Output goes through a 256-byte buffer. E2BIG only means the buffer is full, so what was
        // produced is appended and the loop goes on.
        while (inLeft > 0) {
            char* o = buf;
            std::size_t oLeft = sizeof buf;
            std::size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
            out.append(buf, o - buf);
            // Any other error takes the offending byte as the character of the same number, steps
            // past it and resets the state, so one bad byte never stops the conversion.
            if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
                // An undefined or cut-short sequence: take the byte as it is and go on.
                appendUtf8(out, static_cast<unsigned char>(*in));
                ++in;
                --inLeft;
                iconv(cd, nullptr, nullptr, nullptr, nullptr);
            }
        }
        return out;
    }
    // Without a converter, each byte goes through the built-in 1252 table.
    for (char c : text) appendUtf8(out, cp1252(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace mdlx::dxf

// UTF-8 <-> wide conversions and the host's case-insensitive name comparison.
#include "core/text.h"

#include <cwctype>

namespace mdlx {

void appendUtf8(std::string& out, unsigned long c) {
    // Each wchar_t is taken as one code point, so a lone surrogate half in the text becomes
    // U+FFFD.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // U+00E9 gives 0xC0|3 = C3, then 0x80|0x29 = A9.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // U+20AC gives E2, 82, AC.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

int hexDigit(wchar_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string utf8(const std::wstring& text) {
    std::string out;
    out.reserve(text.size());
    for (wchar_t wc : text) appendUtf8(out, static_cast<unsigned long>(wc));
    return out;
}

std::string utf8(const wchar_t* text) {
    // A null pointer converts as an empty text.
    return utf8(std::wstring(text ? text : L""));
}

std::size_t asciiPrefix(std::string_view text) {
    std::size_t n = 0;
    while (n < text.size() && static_cast<unsigned char>(text[n]) < 0x80) ++n;
    return n;
}

std::wstring wide(const std::string& text) {
    const size_t n = text.size();
    // Plain ASCII, the common case, widens byte for byte.
    const size_t ascii = asciiPrefix(text);
    // Every byte is below 0x80 here, so each widens to the same value.
    if (ascii == n) return std::wstring(text.begin(), text.end());
    std::wstring out;
    out.reserve(n);
    out.assign(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(ascii));
    size_t i = ascii;
    while (i < n) {
        auto b = static_cast<unsigned char>(text[i]);
        // The length comes from the lead byte: 110xxxxx gives 2, 1110xxxx gives 3, 11110xxx gives
        // 4, and a stray continuation byte or F8..FF gives 0.
        int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        unsigned long c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        // A sequence cut short by the end of the text is invalid.
        bool ok = len > 0 && i + len <= n;
        for (int k = 1; ok && k < len; ++k) {
            auto cb = static_cast<unsigned char>(text[i + k]);
            if ((cb & 0xC0) != 0x80) ok = false;
            c = (c << 6) | (cb & 0x3F);
        }
        if (ok && len > 1) {
            static const unsigned long minimum[] = {0, 0, 0x80, 0x800, 0x10000};
            // Rejects overlong forms (C0 80 decodes to 0, below 0x80), values past U+10FFFF and
            // encoded surrogates (ED A0 80).
            if (c < minimum[len] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) ok = false;
        }
        if (!ok) {
            // Only the lead byte is taken as a Latin-1 character, and decoding resumes at the next
            // byte: "\xE9t" gives U+00E9 followed by 't'.
            out += static_cast<wchar_t>(b);
            ++i;
            continue;
        }
        out += static_cast<wchar_t>(c);
        i += len;
    }
    return out;
}

bool equalsNoCase(const std::wstring& a, const std::wstring& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        wchar_t x = a[i], y = b[i];
        // Only ASCII letters are folded, so 'ä' and 'Ä' stay different.
        if (x >= L'a' && x <= L'z') x -= 32;
        if (y >= L'a' && y <= L'z') y -= 32;
        if (x != y) return false;
    }
    return true;
}

// Takes its argument by value and returns the modified copy.
std::wstring upperAscii(std::wstring text) {
    for (auto& c : text)
        if (c >= L'a' && c <= L'z') c -= 32;
    return text;
}

std::wstring quoted(const std::wstring& text) {
    std::wstring out = L"\"";
    for (wchar_t c : text) {
        // Quotes and backslashes are kept as they are, so a"b gives "a"b".
        if (c == L'\n')
            out += L"\\n";
        else if (c == L'\r')
            out += L"\\r";
        else if (c == L'\t')
            out += L"\\t";
        else
            out += c;
    }
    return out + L"\"";
}

std::string upperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

}  // namespace mdlx

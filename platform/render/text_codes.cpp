// Reduction of text control and formatting codes to plain text.
#include "render/text_codes.h"

#include <cctype>
#include <cstdlib>

#include "core/text.h"

namespace mdlx::render {
namespace {

// \U+XXXX at `i` (the backslash): appends the character and answers the length, else 0.
std::size_t unicodeEscape(const std::string& s, std::size_t i, std::string& out) {
    // Needs seven characters from the backslash on: the backslash, U or u, a plus and exactly four
    // hex digits. For "\U+0041x" at i the digits s[i+3] to s[i+6] are checked, one character is
    // appended and 7 is consumed, leaving the x.
    if (i + 7 > s.size() || (s[i + 1] != 'U' && s[i + 1] != 'u') || s[i + 2] != '+') return 0;
    for (std::size_t k = i + 3; k < i + 7; ++k)
        if (!std::isxdigit(static_cast<unsigned char>(s[k]))) return 0;
    // Only the four copied digits reach strtoul, so hex characters after them never extend the
    // number.
    appendUtf8(out, std::strtoul(s.substr(i + 3, 4).c_str(), nullptr, 16));
    return 7;
}

}  // namespace

std::string plainText(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        // A backslash that does not begin a valid escape falls through and is copied like any
        // other character.
        if (std::size_t n = s[i] == '\\' ? unicodeEscape(s, i, out) : 0) {
            i += n;
            continue;
        }
        // Anything but "%%" followed by at least one more character is copied a character at a
        // time, so a "%%" at the very end stays as it is.
        if (s.compare(i, 2, "%%") != 0 || i + 2 >= s.size()) {
            out += s[i++];
            continue;
        }
        // The code letter is compared in lower case, so %%D and %%d give the same symbol.
        char c = static_cast<char>(std::tolower(static_cast<unsigned char>(s[i + 2])));
        if (c == 'd') {
            appendUtf8(out, 0xB0);
        } else if (c == 'p') {
            appendUtf8(out, 0xB1);
        } else if (c == 'c') {
            appendUtf8(out, 0x2300);
        } else if (c == '%') {
            out += '%';
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            // Up to three digits from i+2 form a decimal code point, and i moves past just those
            // digits. "%%065x" reads 065 and goes on at the x; "%%7a" reads 7 and goes on at the
            // a.
            std::size_t k = i + 2;
            unsigned long cp = 0;
            while (k < s.size() && k < i + 5 && std::isdigit(static_cast<unsigned char>(s[k])))
                cp = cp * 10 + static_cast<unsigned long>(s[k++] - '0');
            appendUtf8(out, cp);
            i = k;
            continue;
        } else if (c != 'u' && c != 'o' && c != 'k') {
            out.append(s, i, 3);
        }
        i += 3;
    }
    return out;
}

std::vector<std::string> plainMTextLines(const std::string& s) {
    // One empty line to begin with: a text without \P still yields a line, and empty input yields
    // one empty string.
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < s.size();) {
        char c = s[i];
        // Unescaped braces are dropped; the escaped forms are handled below.
        if (c == '{' || c == '}') {
            ++i;
            continue;
        }
        // A lone backslash at the very end is kept as a character.
        if (c != '\\' || i + 1 >= s.size()) {
            lines.back() += c;
            ++i;
            continue;
        }
        // Checked before the code letter, so \U+XXXX is not taken as a switch whose value runs to
        // the next ';'.
        if (std::size_t n = unicodeEscape(s, i, lines.back())) {
            i += n;
            continue;
        }
        char code = s[i + 1];
        switch (code) {
        case 'P':
            lines.emplace_back();
            i += 2;
            break;
        case '~':
            lines.back() += ' ';
            i += 2;
            break;
        case '\\':
        case '{':
        case '}':
            lines.back() += code;
            i += 2;
            break;
        // These codes carry no value: the backslash and the letter are dropped.
        case 'L': case 'l': case 'O': case 'o': case 'K': case 'k': case 'N': case 'n':
            i += 2;
            break;
        case 'S': {
            // A stacked fraction up to ';': the parts as a/b.
            std::size_t end = s.find(';', i + 2);
            // Without a ';' the rest of the text becomes the fraction, and i = size + 1 ends the
            // loop.
            if (end == std::string::npos) end = s.size();
            for (std::size_t k = i + 2; k < end; ++k)
                lines.back() += (s[k] == '^' || s[k] == '#') ? '/' : s[k];
            i = end + 1;
            break;
        }
        default: {
            // A switch with a value up to ';' (\f, \H, \C, \W, \T, \Q, \A, \p, ...).
            std::size_t end = s.find(';', i + 2);
            // A switch with no ';' after it swallows the rest of the text.
            i = end == std::string::npos ? s.size() : end + 1;
            break;
        }
        }
    }
    // The %% codes and \U+ escapes left in each line are reduced after the split, line by line.
    for (auto& line : lines) line = plainText(line);
    return lines;
}

}  // namespace mdlx::render

// Writing and reading the text form of a hive.
#include "win/registry_format.h"

#include <cstdio>
#include <cstdlib>
#include <cwctype>

#include "core/text.h"

namespace mdlx::win::reg {
namespace {

constexpr const char* kHeader = "MDLX registry hive 1";

// These type numbers are the only ones given their own line forms; every other type, and any of
// these whose bytes do not fit their form, is written as hex(type).
constexpr DWORD kSz = 1, kExpandSz = 2, kDword = 4;

// Writes upper-case hex without leading zeros: 0x25 gives "25". The callers pass wchar_t codes,
// which need at most eight digits.
std::string hexNumber(unsigned long value) {
    char text[16];
    std::snprintf(text, sizeof text, "%lX", value);
    return text;
}

// Covers C0 controls, DEL and C1 controls, surrogate code units and codes beyond U+10FFFF. These
// are invisible or have no UTF-8 form, so the writers put them as hex escapes instead.
bool needsEscape(wchar_t c) {
    auto u = static_cast<unsigned long>(c);
    return u < 0x20 || (u >= 0x7F && u < 0xA0) || (u >= 0xD800 && u <= 0xDFFF) || u > 0x10FFFF;
}

// '%' is escaped as well, so that the reader can treat every '%' as the start of an escape: "50%"
// becomes "50%{25}" and a tab becomes "%{9}".
std::string keyComponent(const std::wstring& name) {
    std::string out;
    for (wchar_t c : name) {
        if (c == L'%' || needsEscape(c))
            out += "%{" + hexNumber(static_cast<unsigned long>(c)) + "}";
        else
            out += utf8(std::wstring(1, c));
    }
    return out;
}

// A text as the registry file writes it: quoted, with the escapes its reader undoes.
std::string stringLiteral(const std::wstring& text) {
    std::string out = "\"";
    for (wchar_t c : text) {
        switch (c) {
            case L'\\':
                out += "\\\\";
                break;
            case L'"':
                out += "\\\"";
                break;
            case L'\n':
                out += "\\n";
                break;
            case L'\r':
                out += "\\r";
                break;
            case L'\t':
                out += "\\t";
                break;
            default:
                if (needsEscape(c))
                    out += "\\u{" + hexNumber(static_cast<unsigned long>(c)) + "}";
                else
                    out += utf8(std::wstring(1, c));
        }
    }
    return out + "\"";
}

// The text of a REG_SZ-like value when its bytes are exactly a text and one terminator.
bool plainText(const Value& v, std::wstring& text) {
    // An odd byte count, or one shorter than a single UTF-16 unit, cannot be text plus a
    // terminator.
    if (v.data.size() < 2 || v.data.size() % 2) return false;
    bool ok = true;
    // ok turns false on an unpaired surrogate, and such data is then kept in hex form.
    text = fromUtf16Bytes(v.data, &ok);
    if (!ok || text.empty() || text.back() != L'\0') return false;
    text.pop_back();
    // Data holding a NUL before its terminator is rejected: 41 00 00 00 42 00 00 00 gives "A\0B"
    // after the pop, so it goes to hex.
    return text.find(L'\0') == std::wstring::npos;
}

std::string valueLine(const Value& v) {
    std::string line = stringLiteral(v.name) + " = ";
    std::wstring text;
    if ((v.type == kSz || v.type == kExpandSz) && plainText(v, text))
        return line + (v.type == kSz ? "sz " : "expand_sz ") + stringLiteral(text);
    // Little-endian: the bytes 09 00 00 00 give 0x00000009. The top byte is widened before the
    // shift because a BYTE promoted to int and shifted by 24 overflows int for values of 0x80 and
    // above.
    if (v.type == kDword && v.data.size() == 4) {
        unsigned long d = v.data[0] | (v.data[1] << 8) | (v.data[2] << 16) |
                          (static_cast<unsigned long>(v.data[3]) << 24);
        char number[16];
        std::snprintf(number, sizeof number, "0x%08lX", d);
        return line + "dword " + number;
    }
    // The type number is in decimal and the bytes are lower-case, separated by commas. REG_BINARY
    // 01 02 FF gives "hex(3) 01,02,ff", and empty data gives only "hex(3)".
    line += "hex(" + std::to_string(v.type) + ")";
    for (size_t i = 0; i < v.data.size(); ++i) {
        char byte[4];
        std::snprintf(byte, sizeof byte, "%02x", v.data[i]);
        line += (i ? "," : " ") + std::string(byte);
    }
    return line;
}

// The recursion is depth-first, writing a key's values and then its subkeys, so every parent's
// line comes before its children's, as parse needs. The root's path is "" and gives "[]", and
// every deeper path joins escaped components with a backslash.
void writeKey(const Key& key, const std::string& path, std::string& out) {
    out += "[" + path + "]\n";
    for (const auto& v : key.values()) out += valueLine(v) + "\n";
    for (const auto& sub : key.subkeys()) {
        std::string subPath =
            path.empty() ? keyComponent(sub->name()) : path + "\\" + keyComponent(sub->name());
        out += "\n";
        writeKey(*sub, subPath, out);
    }
}

// A cursor over one line of the file, with the parsing steps of its grammar.
struct LineReader {
    std::wstring text;
    size_t pos = 0;
    std::string error;

    // Only the first message is kept, so the specific reason set by an inner step such as braced
    // survives when its caller fails again.
    bool fail(const std::string& message) {
        if (error.empty()) error = message;
        return false;
    }
    void skipSpaces() {
        while (pos < text.size() && (text[pos] == L' ' || text[pos] == L'\t')) ++pos;
    }
    bool atEnd() {
        skipSpaces();
        return pos == text.size();
    }
    // Reads at most maxDigits digits and answers whether it read any, leaving pos after them.
    // '|0x20' lower-cases a letter, so 'F' is read as 'f'. With eight digits the value fits in 32
    // bits.
    bool hexDigits(unsigned long& value, size_t maxDigits) {
        size_t start = pos;
        value = 0;
        while (pos < text.size() && pos - start < maxDigits && std::iswxdigit(text[pos])) {
            wchar_t c = text[pos++];
            value = value * 16 + (c <= L'9' ? c - L'0' : (c | 0x20) - L'a' + 10);
        }
        return pos > start;
    }
    // Expects pos on '{' and accepts one to eight digits up to 0x7FFFFFFF: "{25}" gives '%'. Nine
    // digits fail, because the ninth digit stands where '}' must be.
    bool braced(wchar_t& out) {
        unsigned long value;
        if (pos >= text.size() || text[pos] != L'{') return fail("expected '{' after an escape");
        ++pos;
        if (!hexDigits(value, 8) || value > 0x7FFFFFFF || pos >= text.size() || text[pos] != L'}')
            return fail("bad escape: expected hex digits and '}'");
        ++pos;
        out = static_cast<wchar_t>(value);
        return true;
    }
    // Appends to `out` without clearing it, so callers pass an empty string. A character without a
    // backslash is taken as it stands, even one the writer would have escaped.
    bool quotedText(std::wstring& out) {
        skipSpaces();
        if (pos >= text.size() || text[pos] != L'"') return fail("expected a quoted text");
        ++pos;
        while (pos < text.size() && text[pos] != L'"') {
            wchar_t c = text[pos++];
            if (c != L'\\') {
                out += c;
                continue;
            }
            if (pos >= text.size()) return fail("unfinished escape");
            wchar_t e = text[pos++];
            switch (e) {
                case L'\\':
                    out += L'\\';
                    break;
                case L'"':
                    out += L'"';
                    break;
                case L'n':
                    out += L'\n';
                    break;
                case L'r':
                    out += L'\r';
                    break;
                case L't':
                    out += L'\t';
                    break;
                case L'u': {
                    wchar_t u;
                    if (!braced(u)) return false;
                    out += u;
                    break;
                }
                default:
                    return fail("unknown escape \\" + utf8(std::wstring(1, e)));
            }
        }
        // The line ended inside the quotes.
        if (pos >= text.size()) return fail("missing closing quote");
        ++pos;
        return true;
    }
    // Takes letters, digits and '_', so "expand_sz" is one word and "hex" stops before its '('.
    bool word(std::wstring& out) {
        skipSpaces();
        size_t start = pos;
        while (pos < text.size() && (std::iswalnum(text[pos]) || text[pos] == L'_')) ++pos;
        out = text.substr(start, pos - start);
        return !out.empty();
    }
};

// parse has already checked that r.text starts with '[' and ends with ']'. splitKeyPath drops
// empty components, so "[]" leaves `current` on the root, and "[\A\\B]" is the same key as
// "[A\B]".
bool parseKeyLine(LineReader& r, Key& root, Key*& current) {
    std::wstring inner = r.text.substr(1, r.text.size() - 2);
    std::vector<std::wstring> names;
    LineReader part;
    for (const std::wstring& component : splitKeyPath(inner)) {
        std::wstring name;
        for (size_t i = 0; i < component.size(); ++i) {
            if (component[i] != L'%') {
                name += component[i];
                continue;
            }
            // Reuses the braced step on the component. i + 1 points at '{', and setting i to
            // part.pos - 1 lets the loop go on after '}': in "50%{25}", i goes from 2 to 6.
            part.text = component;
            part.pos = i + 1;
            wchar_t c;
            if (!part.braced(c)) return r.fail("key path: " + part.error);
            name += c;
            i = part.pos - 1;
        }
        names.push_back(name);
    }
    // Keys are made only once the whole line has been read.
    Key* key = &root;
    // addSubkey gives back an existing key whose name differs only in case, so repeated key lines
    // add to one key, which keeps its first spelling.
    for (const std::wstring& name : names) key = &key->addSubkey(name);
    current = key;
    return true;
}

bool parseValueLine(LineReader& r, Key* current) {
    if (!current) return r.fail("a value before the first key line");
    std::wstring name;
    if (!r.quotedText(name)) return false;
    // The repeated name is refused before the rest of its line is read, so the value from its
    // first line stays.
    if (current->value(name)) return r.fail("value \"" + utf8(name) + "\" appears twice");
    r.skipSpaces();
    if (r.pos >= r.text.size() || r.text[r.pos] != L'=') return r.fail("expected '='");
    ++r.pos;
    std::wstring type;
    if (!r.word(type)) return r.fail("expected a value type");
    if (type == L"sz" || type == L"expand_sz") {
        std::wstring text;
        if (!r.quotedText(text)) return false;
        if (!r.atEnd()) return r.fail("unexpected text after the value");
        // The text is stored with one terminator, which is the stored form valueLine checks for
        // before writing sz or expand_sz.
        current->setValue(name, type == L"sz" ? kSz : kExpandSz, utf16Bytes(text, true));
        return true;
    }
    if (type == L"dword") {
        r.skipSpaces();
        unsigned long d;
        // Only a lower-case "0x" is accepted, and compare copes with fewer than two characters
        // left on the line.
        if (r.text.compare(r.pos, 2, L"0x") != 0) return r.fail("expected 0x and hex digits");
        r.pos += 2;
        if (!r.hexDigits(d, 8) || !r.atEnd())
            return r.fail("bad dword: expected 0x and up to 8 hex digits");
        current->setValue(name, kDword,
                          {static_cast<BYTE>(d), static_cast<BYTE>(d >> 8),
                           static_cast<BYTE>(d >> 16), static_cast<BYTE>(d >> 24)});
        return true;
    }
    if (type == L"hex") {
        if (r.pos >= r.text.size() || r.text[r.pos] != L'(') return r.fail("expected hex(type)");
        ++r.pos;
        size_t start = r.pos;
        while (r.pos < r.text.size() && std::iswdigit(r.text[r.pos])) ++r.pos;
        // At most ten decimal digits, so wcstoull cannot overflow. Numbers above 32 bits, such as
        // 4294967296, are refused on the next line.
        if (r.pos == start || r.pos - start > 10 || r.pos >= r.text.size() || r.text[r.pos] != L')')
            return r.fail("expected a decimal type in hex(type)");
        unsigned long long valueType = std::wcstoull(r.text.c_str() + start, nullptr, 10);
        if (valueType > 0xFFFFFFFFull) return r.fail("type number too large");
        ++r.pos;
        std::vector<BYTE> data;
        // The first byte needs no comma, and spaces may stand around commas. Each byte takes
        // exactly two digits: "1" fails here, and "123" fails at the ',' check.
        while (!r.atEnd()) {
            if (!data.empty()) {
                if (r.text[r.pos] != L',') return r.fail("expected ',' between bytes");
                ++r.pos;
                r.skipSpaces();
            }
            unsigned long byte;
            size_t before = r.pos;
            if (!r.hexDigits(byte, 2) || r.pos - before != 2)
                return r.fail("expected two hex digits per byte");
            data.push_back(static_cast<BYTE>(byte));
        }
        current->setValue(name, static_cast<DWORD>(valueType), std::move(data));
        return true;
    }
    return r.fail("unknown value type \"" + utf8(type) + "\"");
}

}  // namespace

std::string serialise(const Key& root) {
    // The two comment lines and the blank line after the header are skipped by parse.
    std::string out = std::string(kHeader) + "\n";
    out += "; The current user's registry. One [key] line per key, then its values:\n";
    out +=
        ";   \"name\" = sz \"text\" | expand_sz \"text\" | dword 0x00000000 | hex(type) 00,01\n\n";
    writeKey(root, "", out);
    return out;
}

std::vector<LineFault> parse(const std::string& text, Key& root) {
    root.clear();
    std::vector<LineFault> faults;
    Key* current = nullptr;
    int lostKeyLine = 0;  // the key line that could not be read, while its values follow
    size_t start = 0;
    int lineNumber = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string raw = text.substr(start, end - start);
        // A last line without '\n' is still read, and a final '\n' adds no empty line.
        start = end + 1;
        ++lineNumber;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        LineReader r;
        r.text = wide(raw);
        bool ok = true;
        // A line holding a NUL is refused whole. If it starts like a key line, the value lines
        // after it are reported as belonging to that lost key.
        if (raw.find('\0') != std::string::npos) {
            ok = r.fail("a NUL byte in the text");
            if (!r.atEnd() && r.text[r.pos] == L'[') {
                lostKeyLine = lineNumber;
                current = nullptr;
            }
        } else if (lineNumber == 1) {
            ok = raw == kHeader || r.fail("not a registry hive file (expected the first line \"" +
                                          std::string(kHeader) + "\")");
        } else if (r.atEnd() || r.text[r.pos] == L';') {
            continue;
        } else if (r.text[r.pos] == L'[') {
            // Trailing spaces are cut so that "[A] " still ends with ']'. Leading spaces are cut
            // next, so parseKeyLine finds '[' at position 0.
            while (!r.text.empty() && (r.text.back() == L' ' || r.text.back() == L'\t'))
                r.text.pop_back();
            r.text = r.text.substr(r.pos);
            ok = (r.text.size() >= 2 && r.text.back() == L']') ? parseKeyLine(r, root, current)
                                                               : r.fail("key line without ']'");
            // A good key line ends the lost-key state, so the values after it are read again.
            lostKeyLine = ok ? 0 : lineNumber;
            if (!ok) current = nullptr;
        } else if (lostKeyLine) {
            ok = r.fail("a value of the key line " + std::to_string(lostKeyLine) +
                        ", which cannot be read");
        } else {
            ok = parseValueLine(r, current);
        }
        if (!ok) faults.push_back({lineNumber, r.error});
    }
    // No line at all means an empty text.
    if (lineNumber == 0)
        faults.push_back(
            {1, "empty file (expected the first line \"" + std::string(kHeader) + "\")"});
    return faults;
}

}  // namespace mdlx::win::reg

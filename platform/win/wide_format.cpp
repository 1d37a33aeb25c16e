// The wide printf engine: parses each conversion the Windows way and lets the narrow
// snprintf format the numbers, whose digits both runtimes write alike.
#include "win/wide_format.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>

#include "core/text.h"

namespace mdlx::win {
namespace {

// One value per length modifier; parseLength maps the Windows spellings I, I32, I64 and w onto
// them as well.
enum class Length { None, Char, Short, Long, LongLong, Size, IntMax, PtrDiff, Wide, LongDouble };

// One parsed conversion specification. Flags are kept as narrow characters so they can be pasted
// straight into a snprintf format; width and precision are -1 when absent.
struct Field {
    std::string flags;
    int width = -1;
    int precision = -1;
    Length length = Length::None;
    wchar_t conversion = 0;
    bool leftAlign() const { return flags.find('-') != std::string::npos; }
    bool zeroPad() const { return flags.find('0') != std::string::npos; }
};

// Reads an optional length modifier at p and returns the position after it; with none, length is
// left unchanged and p is returned as it came. "I64" gives LongLong, "I32" the plain int size and
// a bare "I" gives Size, so "%I64d" reads a long long and "%Id" a pointer-sized value.
const wchar_t* parseLength(const wchar_t* p, Length& length) {
    switch (*p) {
        case L'h':
            if (p[1] == L'h') {
                length = Length::Char;
                return p + 2;
            }
            length = Length::Short;
            return p + 1;
        case L'l':
            if (p[1] == L'l') {
                length = Length::LongLong;
                return p + 2;
            }
            length = Length::Long;
            return p + 1;
        case L'I':
            if (p[1] == L'6' && p[2] == L'4') {
                length = Length::LongLong;
                return p + 3;
            }
            if (p[1] == L'3' && p[2] == L'2') {
                length = Length::None;
                return p + 3;
            }
            length = Length::Size;
            return p + 1;
        case L'z':
            length = Length::Size;
            return p + 1;
        case L'j':
            length = Length::IntMax;
            return p + 1;
        case L't':
            length = Length::PtrDiff;
            return p + 1;
        case L'w':
            length = Length::Wide;
            return p + 1;
        case L'L':
            length = Length::LongDouble;
            return p + 1;
        default:
            return p;
    }
}

// Appends body padded to field.width; used for characters, strings and pointers, whose padding is
// not left to snprintf. Example: width 5 and body "ab" give "   ab", or "ab   " with '-', which
// wins over '0'.
void pad(std::wstring& out, const Field& field, const std::wstring& body) {
    const int fill = field.width > static_cast<int>(body.size())
                         ? field.width - static_cast<int>(body.size())
                         : 0;
    if (field.leftAlign()) {
        out += body;
        out.append(fill, L' ');
    } else {
        out.append(fill, field.zeroPad() ? L'0' : L' ');
        out += body;
    }
}

// The narrow conversion "%<flags><width>.<precision><length><conversion>" of snprintf.
std::string narrowFormat(const Field& field, const char* length, char conversion) {
    // Example: flags "-", width 8, precision 3 and length "ll" with 'd' give "%-8.3lld".
    std::string s = "%" + field.flags;
    if (field.width >= 0) s += std::to_string(field.width);
    if (field.precision >= 0) s += "." + std::to_string(field.precision);
    s += length;
    s += conversion;
    return s;
}

// Formats one value with snprintf and appends its bytes widened one by one through unsigned char,
// so no byte turns negative. A result of 128 bytes or more is formatted a second time into a
// buffer of exactly n + 1 bytes; a negative result appends nothing.
template <typename T>
void appendNarrow(std::wstring& out, const std::string& fmt, T value) {
    char small[128];
    int n = std::snprintf(small, sizeof small, fmt.c_str(), value);
    if (n < 0) return;
    if (static_cast<size_t>(n) < sizeof small) {
        for (int i = 0; i < n; ++i)
            out += static_cast<wchar_t>(static_cast<unsigned char>(small[i]));
        return;
    }
    std::string big(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(&big[0], big.size(), fmt.c_str(), value);
    for (int i = 0; i < n; ++i) out += static_cast<wchar_t>(static_cast<unsigned char>(big[i]));
}

// Reads the argument at the size its length modifier names, then widens it to long long or
// unsigned long long so the one "ll" narrow format serves every size. hh and h arguments arrive
// promoted to int and are cut back by the casts, so %hhd of 300 prints 44.
void formatInteger(std::wstring& out, const Field& field, va_list& args) {
    const bool isSigned = field.conversion == L'd' || field.conversion == L'i';
    const char conversion = static_cast<char>(field.conversion);
    const std::string fmt = narrowFormat(field, "ll", conversion);
    if (isSigned) {
        long long v;
        switch (field.length) {
            case Length::Char:
                v = static_cast<signed char>(va_arg(args, int));
                break;
            case Length::Short:
                v = static_cast<short>(va_arg(args, int));
                break;
            case Length::LongLong:
                v = va_arg(args, long long);
                break;
            case Length::Size:
            case Length::PtrDiff:
                v = va_arg(args, std::ptrdiff_t);
                break;
            case Length::IntMax:
                v = va_arg(args, std::intmax_t);
                break;
            default:
                v = va_arg(args, int);
                break;  // a Windows long is 32 bits
        }
        appendNarrow(out, fmt, v);
    } else {
        unsigned long long v;
        switch (field.length) {
            case Length::Char:
                v = static_cast<unsigned char>(va_arg(args, unsigned));
                break;
            case Length::Short:
                v = static_cast<unsigned short>(va_arg(args, unsigned));
                break;
            case Length::LongLong:
                v = va_arg(args, unsigned long long);
                break;
            case Length::Size:
            case Length::PtrDiff:
                v = va_arg(args, std::size_t);
                break;
            case Length::IntMax:
                v = va_arg(args, std::uintmax_t);
                break;
            default:
                v = va_arg(args, unsigned);
                break;
        }
        appendNarrow(out, fmt, v);
    }
}

// A null pointer prints "(null)". The precision counts characters after widening, so it truncates
// the wide result.
std::wstring narrowText(const char* text, int precision) {
    if (!text) return L"(null)";
    size_t n = std::strlen(text);
    std::wstring w = wide(std::string(text, n));
    if (precision >= 0 && w.size() > static_cast<size_t>(precision)) w.resize(precision);
    return w;
}

// Same null rule; the precision bounds how many characters are taken from the wide string.
std::wstring wideText(const wchar_t* text, int precision) {
    if (!text) return L"(null)";
    size_t n = std::wcslen(text);
    if (precision >= 0 && n > static_cast<size_t>(precision)) n = precision;
    return std::wstring(text, n);
}

}  // namespace

// Works on a copy of args so the va_list handed in is not advanced; start lets %n count only what
// this call appended, even when out already held text.
bool formatWide(std::wstring& out, const wchar_t* format, va_list args) {
    va_list ap;
    va_copy(ap, args);
    const size_t start = out.size();
    bool ok = true;
    for (const wchar_t* p = format; p && *p; ++p) {
        if (*p != L'%') {
            out += *p;
            continue;
        }
        const wchar_t* specStart = p;
        ++p;
        Field field;
        while (*p && std::wcschr(L"-+ #0", *p)) field.flags += static_cast<char>(*p++);
        // A width taken from the arguments that is negative means left alignment with its absolute
        // value, so "*" with -6 acts as "-6".
        if (*p == L'*') {
            field.width = va_arg(ap, int);
            if (field.width < 0) {
                field.flags += '-';
                field.width = -field.width;
            }
            ++p;
        } else {
            // width starts at -1, so the first digit replaces it instead of multiplying: "12"
            // gives 1, then 12.
            while (*p >= L'0' && *p <= L'9')
                field.width = (field.width < 0 ? 0 : field.width * 10) + (*p++ - L'0');
        }
        if (*p == L'.') {
            ++p;
            // A '.' followed by no digits means precision zero.
            field.precision = 0;
            if (*p == L'*') {
                field.precision = va_arg(ap, int);
                // A negative precision from the arguments counts as no precision at all.
                if (field.precision < 0) field.precision = -1;
                ++p;
            } else {
                while (*p >= L'0' && *p <= L'9')
                    field.precision = field.precision * 10 + (*p++ - L'0');
            }
        }
        p = parseLength(p, field.length);
        field.conversion = *p;
        switch (field.conversion) {
            // The format ended right after '%' and its modifiers: the call fails, and the text
            // appended before stays in out.
            case L'\0':
                ok = false;
                --p;
                break;
            case L'%':
                out += L'%';
                break;
            case L'd':
            case L'i':
            case L'u':
            case L'o':
            case L'x':
            case L'X':
                formatInteger(out, field, ap);
                break;
            case L'e':
            case L'E':
            case L'f':
            case L'F':
            case L'g':
            case L'G':
            case L'a':
            case L'A':
                // Floating conversions always read a double and pass no length to snprintf.
                appendNarrow(out, narrowFormat(field, "", static_cast<char>(field.conversion)),
                             va_arg(ap, double));
                break;
            case L'c':
            case L'C': {
                // Windows sizes: in the wide family %c is a wide character and %C a narrow one; h
                // forces narrow, l or w force wide. A narrow value is cut to its low byte, so %hc
                // of 0x141 appends 0x41.
                const bool narrow = field.length == Length::Short ||
                                    (field.conversion == L'C' && field.length != Length::Long &&
                                     field.length != Length::Wide);
                wchar_t c = static_cast<wchar_t>(va_arg(ap, int));
                if (narrow) c = static_cast<wchar_t>(static_cast<unsigned char>(c));
                pad(out, field, std::wstring(1, c));
                break;
            }
            case L's':
            case L'S': {
                // Same size rule as for %c; narrow strings are widened byte by byte before
                // padding.
                const bool narrow = field.length == Length::Short ||
                                    (field.conversion == L'S' && field.length != Length::Long &&
                                     field.length != Length::Wide);
                if (narrow)
                    pad(out, field, narrowText(va_arg(ap, const char*), field.precision));
                else
                    pad(out, field, wideText(va_arg(ap, const wchar_t*), field.precision));
                break;
            }
            case L'p': {
                char digits[32];
                // Pointers print as 16 upper-case hexadecimal digits with leading zeros; only the
                // width is applied to them.
                std::snprintf(digits, sizeof digits, "%016llX",
                              static_cast<unsigned long long>(
                                  reinterpret_cast<std::uintptr_t>(va_arg(ap, void*))));
                pad(out, field, wide(digits));
                break;
            }
            case L'n': {
                // Characters this call has produced so far, stored at the size the length modifier
                // names.
                const int written = static_cast<int>(out.size() - start);
                switch (field.length) {
                    case Length::Short:
                        *va_arg(ap, short*) = static_cast<short>(written);
                        break;
                    case Length::LongLong:
                        *va_arg(ap, long long*) = written;
                        break;
                    case Length::Size:
                        *va_arg(ap, std::size_t*) = written;
                        break;
                    default:
                        *va_arg(ap, int*) = written;
                        break;
                }
                break;
            }
            default:  // not a conversion: the text stands as written
                // Copies the whole specification from '%' through the unknown character, so "%5q"
                // stays "%5q".
                out.append(specStart, p + 1);
                break;
        }
        if (!ok) break;
    }
    va_end(ap);
    return ok;
}

// Characters above 255 or below 0 become '?'. The return is the character count, which equals the
// byte count written.
int writeBytes(std::FILE* stream, const std::wstring& text) {
    if (!stream) return -1;
    std::string bytes(text.size(), '\0');
    for (size_t i = 0; i < text.size(); ++i)
        bytes[i] = text[i] > 255 || text[i] < 0 ? '?' : static_cast<char>(text[i]);
    if (std::fwrite(bytes.data(), 1, bytes.size(), stream) != bytes.size()) return -1;
    return static_cast<int>(text.size());
}

}  // namespace mdlx::win

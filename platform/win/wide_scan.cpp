// The wide scanf family: one scanner over a character source (a byte stream, one byte per
// character, or a wide string), with the Windows sizes of the stored values.
#include <cstdint>
#include <cstdlib>
#include <cwctype>
#include <string>

#include "core/fault.h"
#include "win/crt_stdio.h"

namespace {

// A character source that tracks how much the scanner has taken, for %n.
class Source {
public:
    virtual ~Source() = default;
    // The next character, or -1 at the end of the input.
    virtual int get() = 0;
    // Gives back the character just read (one at most).
    virtual void unget(int c) = 0;
    // Characters read minus those given back.
    int consumed = 0;

    int next() {
        int c = get();
        if (c >= 0) ++consumed;
        return c;
    }
    // End of input (-1) is neither pushed back nor uncounted, so callers may hand back whatever
    // next returned.
    void back(int c) {
        if (c < 0) return;
        --consumed;
        unget(c);
    }
};

// One byte per character; giving back relies on ungetc, which promises room for a single
// character.
class StreamSource : public Source {
public:
    explicit StreamSource(FILE* stream) : stream_(stream) {}
    int get() override {
        int c = std::fgetc(stream_);
        return c == EOF ? -1 : static_cast<unsigned char>(c);
    }
    void unget(int c) override { std::ungetc(c, stream_); }

private:
    FILE* stream_;
};

class StringSource : public Source {
public:
    explicit StringSource(const wchar_t* text) : text_(text) {}
    // At the terminator it returns -1 without moving, so further reads stay at the end.
    int get() override { return text_[pos_] ? static_cast<int>(text_[pos_++]) : -1; }
    void unget(int) override { --pos_; }

private:
    const wchar_t* text_;
    size_t pos_ = 0;
};

// Storage size of an assigned value; Default, Long, Narrow and Wide all store a 32-bit integer.
enum class Size { Default, Char, Short, Long, LongLong, SizeT, Narrow, Wide };

// Excludes -1 first so end of input never counts as space.
bool isSpace(int c) {
    return c >= 0 && std::iswspace(static_cast<wint_t>(c));
}

void skipSpace(Source& in) {
    int c;
    while (isSpace(c = in.next())) {
    }
    in.back(c);
}

// 99 is above every base used here, so any non-digit ends a number.
int digitValue(int c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return 99;
}

// Reads an integer of `base` (0: by its prefix, as %i) within `width` characters. False
// when no digit was read.
bool readInteger(Source& in, int base, int width, std::string& text) {
    int c = in.next();
    // take appends a character, spends one unit of width and reads the next only while width
    // remains; once width is spent c becomes -1, so the field width caps what is read.
    auto take = [&](int ch) {
        text += static_cast<char>(ch);
        --width;
        c = width > 0 ? in.next() : -1;
    };
    if (width > 0 && (c == '+' || c == '-')) take(c);
    // Examples for %i: "0x1F" takes '0' and 'x', switches to base 16 and reads 31; "017" switches
    // to base 8. A lone "0" already counts as a digit.
    if ((base == 0 || base == 16) && width > 0 && c == '0') {
        take(c);
        if (width > 0 && (c == 'x' || c == 'X')) {
            take(c);
            base = 16;
        } else if (base == 0) {
            base = 8;
        }
    }
    if (base == 0) base = 10;
    bool digits = !text.empty() && text.back() == '0';
    while (width > 0 && c >= 0 && digitValue(c) < base) {
        take(c);
        digits = true;
    }
    // Gives back the character that ended the number; when the width ran out there is none to give
    // back.
    if (width > 0 || c >= 0) in.back(c);
    return digits;
}

// Accepts a sign, digits, an optional '.' with digits, and an exponent only after at least one
// mantissa digit. Returns false when no mantissa digit was read, so "." or "+e" fail.
bool readFloat(Source& in, int width, std::string& text) {
    int c = in.next();
    bool digits = false;
    auto take = [&](int ch) {
        text += static_cast<char>(ch);
        --width;
        c = width > 0 ? in.next() : -1;
    };
    if (width > 0 && (c == '+' || c == '-')) take(c);
    while (width > 0 && c >= '0' && c <= '9') take(c), digits = true;
    if (width > 0 && c == '.') {
        take(c);
        while (width > 0 && c >= '0' && c <= '9') take(c), digits = true;
    }
    if (digits && width > 0 && (c == 'e' || c == 'E')) {
        take(c);
        if (width > 0 && (c == '+' || c == '-')) take(c);
        while (width > 0 && c >= '0' && c <= '9') take(c);
    }
    if (width > 0 || c >= 0) in.back(c);
    return digits;
}

// Stores value through the next argument, taken as a T*.
template <typename T>
void store(va_list& args, T value) {
    *va_arg(args, T*) = value;
}

// Unsigned conversions also come through here: the value is cast to the chosen width, so the
// stored bits are the same.
void storeSigned(va_list& args, Size size, long long v) {
    switch (size) {
        case Size::Char:
            store<signed char>(args, static_cast<signed char>(v));
            break;
        case Size::Short:
            store<short>(args, static_cast<short>(v));
            break;
        case Size::LongLong:
            store<long long>(args, v);
            break;
        case Size::SizeT:
            store<std::ptrdiff_t>(args, static_cast<std::ptrdiff_t>(v));
            break;
        default:
            store<std::int32_t>(args, static_cast<std::int32_t>(v));
            break;
    }
}

// A parsed %[...] set.
struct CharSet {
    bool negated = false;
    std::wstring members;  // single characters and ranges "a-z" as triples
    // Scans members left to right; a character, '-' and another character form a range, while a
    // '-' first or last is a plain member. Example: set "^0-9" rejects '5' and accepts 'x'.
    bool contains(int c) const {
        bool in = false;
        for (size_t i = 0; i < members.size() && !in; ++i) {
            if (i + 2 < members.size() && members[i + 1] == L'-') {
                in = c >= members[i] && c <= members[i + 2];
                i += 2;
            } else {
                in = c == members[i];
            }
        }
        return in != negated;
    }
};

// Reads the set body after '['. A ']' right after '[' or '[^' is a member, so "[]a]" accepts ']'
// and 'a'. An unterminated set returns one character back so the caller's ++p lands on the
// terminator.
const wchar_t* parseSet(const wchar_t* p, CharSet& set) {
    if (*p == L'^') {
        set.negated = true;
        ++p;
    }
    if (*p == L']') set.members += *p++;
    while (*p && *p != L']') set.members += *p++;
    return *p ? p : p - 1;  // at the closing ']'
}

// Reads from in as format directs and stores through a copy of args, counting assignments; %n and
// suppressed conversions store nothing that is counted.
int scan(Source& in, const wchar_t* format, va_list args) {
    va_list ap;
    va_copy(ap, args);
    int assigned = 0;
    bool converted = false;  // a conversion has completed
    bool inputFailure = false;
    for (const wchar_t* p = format; *p; ++p) {
        // A space in the format matches any run of input spaces, including none.
        if (std::iswspace(*p)) {
            skipSpace(in);
            continue;
        }
        // Plain characters and "%%" must match the next input character exactly; on mismatch it is
        // given back and scanning stops, and reaching end of input there is an input failure.
        if (*p != L'%' || p[1] == L'%') {
            if (*p == L'%') ++p;
            int c = in.next();
            if (c != static_cast<int>(*p)) {
                in.back(c);
                inputFailure = c < 0;
                break;
            }
            continue;
        }
        ++p;
        bool suppress = false;
        if (*p == L'*') {
            suppress = true;
            ++p;
        }
        // A width of 0 means none; the readers then get 1 << 30.
        int width = 0;
        while (*p >= L'0' && *p <= L'9') width = width * 10 + (*p++ - L'0');
        Size size = Size::Default;
        if (*p == L'h') {
            size = p[1] == L'h' ? (++p, Size::Char) : Size::Short;
            ++p;
        } else if (*p == L'l') {
            size = p[1] == L'l' ? (++p, Size::LongLong) : Size::Long;
            ++p;
        } else if (*p == L'L' || *p == L'q') {
            size = Size::LongLong;
            ++p;
        } else if (*p == L'I') {
            if (p[1] == L'6' && p[2] == L'4') {
                size = Size::LongLong;
                p += 3;
            } else if (p[1] == L'3' && p[2] == L'2') {
                size = Size::Default;
                p += 3;
            } else {
                size = Size::SizeT;
                ++p;
            }
        } else if (*p == L'z' || *p == L'j' || *p == L't') {
            size = *p == L'j' ? Size::LongLong : Size::SizeT;
            ++p;
        } else if (*p == L'w') {
            size = Size::Wide;
            ++p;
        }
        const wchar_t conversion = *p;
        if (!conversion) break;
        // Leading spaces are skipped before every conversion except %c, %C, %[ and %n, which take
        // the input as it stands.
        if (conversion != L'c' && conversion != L'C' && conversion != L'[' && conversion != L'n')
            skipSpace(in);
        if (conversion == L'n') {
            // %n stores the characters consumed so far; it is not counted as an assignment and
            // does not fail at end of input.
            if (!suppress) storeSigned(ap, size, in.consumed);
            continue;
        }
        // Peeks one character: end of input before a conversion is an input failure, which makes
        // the result EOF when nothing had been converted.
        int c = in.next();
        if (c < 0) {
            inputFailure = true;
            break;
        }
        in.back(c);
        bool ok = true;
        switch (conversion) {
            case L'd':
            case L'i':
            case L'u':
            case L'o':
            case L'x':
            case L'X':
            case L'p': {
                // %d and %u read decimal, %i takes the base from the prefix, %o octal, and %x, %X
                // and %p hexadecimal.
                const int base = conversion == L'd' || conversion == L'u' ? 10
                                 : conversion == L'i'                     ? 0
                                 : conversion == L'o'                     ? 8
                                                                          : 16;
                std::string text;
                ok = readInteger(in, base, width > 0 ? width : 1 << 30, text);
                if (!ok || suppress) break;
                if (conversion == L'p') {
                    store<void*>(ap,
                                 reinterpret_cast<void*>(std::strtoull(text.c_str(), nullptr, 16)));
                } else if (conversion == L'd' || conversion == L'i') {
                    storeSigned(ap, size, std::strtoll(text.c_str(), nullptr, base));
                } else {
                    storeSigned(ap, size,
                                static_cast<long long>(std::strtoull(text.c_str(), nullptr, base)));
                }
                ++assigned;
                break;
            }
            case L'e':
            case L'E':
            case L'f':
            case L'F':
            case L'g':
            case L'G':
            case L'a':
            case L'A': {
                std::string text;
                ok = readFloat(in, width > 0 ? width : 1 << 30, text);
                if (!ok || suppress) break;
                const double v = std::strtod(text.c_str(), nullptr);
                if (size == Size::Long || size == Size::LongLong)
                    store<double>(ap, v);  // %lf, and %Lf: a Windows long double is a double
                else
                    store<float>(ap, static_cast<float>(v));
                ++assigned;
                break;
            }
            case L'c':
            case L'C':
            case L's':
            case L'S':
            case L'[': {
                CharSet set;
                if (conversion == L'[') p = parseSet(p + 1, set);
                // Same size rule as the wide printf: %c, %s and %[ store wide characters, %C and
                // %S narrow ones, h forces narrow and l or w force wide. Narrow storage writes
                // characters above 255 as '?'.
                const bool narrow =
                    size == Size::Short || ((conversion == L'C' || conversion == L'S') &&
                                            size != Size::Long && size != Size::Wide);
                const bool chars = conversion == L'c' || conversion == L'C';
                // %c without a width reads exactly one character; %s and %[ read until a space, a
                // character outside the set, the width limit or the end.
                int limit = width > 0 ? width : chars ? 1 : 1 << 30;
                std::wstring text;
                while (limit > 0) {
                    int ch = in.next();
                    if (ch < 0) break;
                    const bool fits = chars                ? true
                                      : conversion == L'[' ? set.contains(ch)
                                                           : !isSpace(ch);
                    if (!fits) {
                        in.back(ch);
                        break;
                    }
                    text += static_cast<wchar_t>(ch);
                    --limit;
                }
                ok = !text.empty();
                if (!ok || suppress) break;
                if (narrow) {
                    char* out = va_arg(ap, char*);
                    for (wchar_t ch : text) *out++ = ch > 255 ? '?' : static_cast<char>(ch);
                    // %c and %C store no terminator; strings and sets do.
                    if (!chars) *out = '\0';
                } else {
                    wchar_t* out = va_arg(ap, wchar_t*);
                    for (wchar_t ch : text) *out++ = ch;
                    if (!chars) *out = L'\0';
                }
                ++assigned;
                break;
            }
            default:
                ok = false;
                break;
        }
        if (!ok) break;
        converted = true;
    }
    va_end(ap);
    // EOF only when input ran out before any conversion completed, suppressed ones included;
    // otherwise the number of values assigned, which may be 0 after a mismatch.
    return inputFailure && !converted ? EOF : assigned;
}

}  // namespace

// EOF without reading when the fault point fires or the stream or format is null.
int mdlx_fwscanf(FILE* stream, const wchar_t* format, ...) {
    if (mdlx::fault::shouldFail("fwscanf") || !stream || !format) return EOF;
    va_list args;
    va_start(args, format);
    StreamSource in(stream);
    int n = scan(in, format, args);
    va_end(args);
    return n;
}

int mdlx_swscanf(const wchar_t* input, const wchar_t* format, ...) {
    if (mdlx::fault::shouldFail("swscanf") || !input || !format) return EOF;
    va_list args;
    va_start(args, format);
    StringSource in(input);
    int n = scan(in, format, args);
    va_end(args);
    return n;
}

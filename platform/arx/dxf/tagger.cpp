// Text and binary DXF to groups.
#include "arx/dxf/tagger.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <charconv>
#include <cstdint>
#include <cstring>

#include "arx/dxf/group_text.h"
#include "arx/dxf/group_types.h"
#include "arx/dxf/number_text.h"

namespace mdlx::dxf {
namespace {

constexpr std::size_t kChunk = 1 << 20;
// The buffer holds a chunk and the rest of a line; behind what it holds stands a line feed
// and a few bytes more, so that the plain text path scans without checking bounds and
// looks at 16 bytes at a time.
constexpr std::size_t kBufferSize = kChunk + kMaxLineLength + 2;
constexpr std::size_t kBufferSlack = 64;
constexpr char kSentinel[] = "AutoCAD Binary DXF\r\n\x1a";  // followed by a NUL byte
constexpr std::size_t kSentinelSize = 22;

// A value quoted in an error.
std::string quote(std::string_view v) {
    return "'" + shown(v) + "'";
}

const char* typeName(GroupType t) {
    return t == GroupType::kDouble ? "a real number" : "an integer";
}

void appendHex(std::string& out, const unsigned char* p, std::size_t n) {
    static const char kDigits[] = "0123456789ABCDEF";
    for (std::size_t i = 0; i < n; ++i) {
        out += kDigits[p[i] >> 4];
        out += kDigits[p[i] & 15];
    }
}

// The first line feed at or after `p`; one stands at `end`, and the buffer has room to read
// 16 bytes past it.
inline const char* findLineFeed(const char* p, const char* end) {
#if defined(__SSE2__)
    const __m128i feed = _mm_set1_epi8('\n');
    for (;;) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const int mask = _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, feed));
        if (mask != 0) return p + __builtin_ctz(static_cast<unsigned>(mask));
        p += 16;
    }
#else
    return static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p) + 1));
#endif
}

// Whether `text` is a number of the form nearly every file writes ("-12", "0.5"; no spaces,
// no exponent): a form that isValidText accepts, checked here without a call.
inline bool shortNumber(const char* p, std::size_t n, bool real) {
    const char* const end = p + n;
    if (p < end && *p == '-') ++p;
    std::size_t digits = 0;
    while (p < end && static_cast<unsigned>(*p - '0') < 10) ++p, ++digits;
    if (real && p < end && *p == '.') {
        ++p;
        while (p < end && static_cast<unsigned>(*p - '0') < 10) ++p, ++digits;
    }
    return p == end && digits > 0;
}

template <typename T>
T load(const char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);  // files are little-endian, as are our machines
    return v;
}

}  // namespace

Tagger::Tagger(ByteSource& source) : source_(source) {
    buf_.resize(kBufferSize + kBufferSlack);
    buf_[0] = '\n';
}

bool Tagger::fail(long where, const std::string& why) {
    if (error_.ok()) {
        error_.status = Acad::eBadDwgFile;
        error_.line = where;
        error_.reason = (binary_ ? "byte " : "line ") + std::to_string(where) + ": " + why;
    }
    return false;
}

// Moves the unread rest to the front and reads more; false when nothing more came.
bool Tagger::fill() {
    if (eof_) return false;
    if (pos_ > 0) {
        std::memmove(buf_.data(), buf_.data() + pos_, end_ - pos_);
        offset_ += static_cast<long>(pos_);
        end_ -= pos_;
        pos_ = 0;
    }
    buf_[end_] = '\n';
    std::size_t room = kBufferSize - end_;
    if (room == 0) return false;
    long n = source_.read(buf_.data() + end_, room < kChunk ? room : kChunk);
    if (n < 0) {
        eof_ = true;
        fail(binary_ ? offset_ + long(end_) : line_ + 1, "the file cannot be read any further");
        error_.status = Acad::eFileAccessErr;
        return false;
    }
    if (n == 0) {
        eof_ = true;
        return false;
    }
    end_ += static_cast<std::size_t>(n);
    buf_[end_] = '\n';
    return true;
}

void Tagger::start() {
    started_ = true;
    while (end_ < kSentinelSize && fill()) {
    }
    if (end_ >= kSentinelSize && std::memcmp(buf_.data(), kSentinel, kSentinelSize - 1) == 0 &&
        buf_[kSentinelSize - 1] == 0) {
        binary_ = true;
        pos_ = kSentinelSize;
        while (end_ < kSentinelSize + 2 && fill()) {
        }
        // Release 12 wrote one-byte codes: "0" then "SECTION" starts right after the code.
        wideCodes_ = !(end_ > pos_ + 1 && buf_[pos_] == 0 && buf_[pos_ + 1] != 0);
        return;
    }
    if (end_ >= 3 && std::memcmp(buf_.data(), "\xEF\xBB\xBF", 3) == 0) pos_ = 3;
}

// Gives the next line without its line end; false at the end of the input or on error.
bool Tagger::readLine(std::string_view& line) {
    for (;;) {
        const char* begin = buf_.data() + pos_;
        const void* nl = std::memchr(begin, '\n', end_ - pos_);
        if (nl != nullptr) {
            std::size_t len = static_cast<const char*>(nl) - begin;
            if (len > kMaxLineLength)
                return fail(line_ + 1, "line is longer than " + std::to_string(kMaxLineLength) +
                                           " characters");
            pos_ += len + 1;
            ++line_;
            if (len > 0 && begin[len - 1] == '\r') --len;
            line = std::string_view(begin, len);
            return true;
        }
        if (end_ - pos_ > kMaxLineLength)
            return fail(line_ + 1,
                        "line is longer than " + std::to_string(kMaxLineLength) + " characters");
        if (!fill()) {
            if (failed()) return false;
            if (pos_ == end_) return false;
            // The last line has no line end.
            std::size_t len = end_ - pos_;
            begin = buf_.data() + pos_;
            pos_ = end_;
            ++line_;
            if (len > 0 && begin[len - 1] == '\r') --len;
            line = std::string_view(begin, len);
            return true;
        }
    }
}

bool Tagger::nextText(GroupView& g) {
    std::string_view codeLine;
    if (!readLine(codeLine)) return false;
    position_ = line_;
    std::string_view t = codeLine;
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
    int code = -1;
    auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), code);
    if (t.empty()) return fail(position_, "empty line where a group code belongs");
    if (ec != std::errc() || ptr != t.data() + t.size())
        return fail(position_, "group code " + quote(codeLine) + " is not a number");
    if (code < 0 || code > 32767)
        return fail(position_, "group code " + std::to_string(code) + " is out of range");
    // The code's line must stay valid while the value is read: copy nothing, but the value
    // read may move the buffer, so the code is kept as a number only.
    std::string_view value;
    if (!readLine(value)) {
        if (failed()) return false;
        return fail(position_, "the file ends after group code " + std::to_string(code) +
                                   " without its value");
    }
    GroupType type = groupType(code);
    if ((isIntegerType(type) || type == GroupType::kDouble) && !isValidText(type, value))
        return fail(line_, "group " + std::to_string(code) + " needs " + typeName(type) +
                               ", found " + quote(value));
    g.code = code;
    g.value = value;
    return true;
}

// Takes the groups of plain form that stand whole in the buffer, straight into `block`, while
// it holds less than `want` bytes: a code of one to five digits between spaces, a value line
// no longer than the limit, a number where the code needs one. Stops at the first group
// that is not of that form or not whole in the buffer (nextText takes it, with what it
// needs: reading more, an error) and answers how many groups it took. What it takes is
// what nextText would give.
std::size_t Tagger::plainTextGroups(GroupBlock& block, std::size_t want) {
    const char* p = buf_.data() + pos_;
    const char* const end = buf_.data() + end_;
    char* out = block.data + block.size;
    char* const full = block.data + want;
    std::size_t taken = 0;
    while (out < full && p < end) {
        const char* q = p;
        while (*q == ' ') ++q;
        const char* const digits = q;
        unsigned code = 0;
        while (static_cast<unsigned>(*q - '0') < 10) code = code * 10 + unsigned(*q++ - '0');
        if (q == digits || q - digits > 5 || code > 32767) break;
        while (*q == ' ') ++q;
        if (*q == '\r') ++q;
        if (*q != '\n' || q >= end) break;  // the feed at the end is not the file's
        if (static_cast<std::size_t>(q - p) > kMaxLineLength) break;
        const char* const value = q + 1;
        const char* const feed = findLineFeed(value, end);
        if (feed >= end) break;
        std::size_t length = static_cast<std::size_t>(feed - value);
        if (length > kMaxLineLength) break;
        if (length > 0 && value[length - 1] == '\r') --length;
        const GroupType type = groupType(static_cast<int>(code));
        if (type != GroupType::kString && type != GroupType::kHandle) {
            const bool real = type == GroupType::kDouble;
            if ((real || isIntegerType(type)) && !shortNumber(value, length, real) &&
                !isValidText(type, std::string_view(value, length)))
                break;
        }
        if (code == 0) {
            out[0] = out[1] = 0;
            out += 2;
        }
        out = encodeGroupHead(out, static_cast<int>(code), length);
        if (length <= 16)
            std::memcpy(out, value, 16);  // one move; the block and the buffer have room
        else
            std::memcpy(out, value, length);
        out += length;
        p = feed + 1;
        ++taken;
    }
    pos_ = static_cast<std::size_t>(p - buf_.data());
    line_ += static_cast<long>(2 * taken);
    if (taken > 0) position_ = line_ - 1;
    block.size = static_cast<std::size_t>(out - block.data);
    return taken;
}

bool Tagger::readGroups(GroupBlock& block, std::size_t want, std::vector<long>& positions) {
    if (failed()) return false;
    if (!started_) start();
    GroupView g;
    auto append = [&block](const GroupView& g) {
        char* out = block.data + block.size;
        if (g.code == 0) {
            out[0] = out[1] = 0;
            out += 2;
        }
        out = encodeGroupHead(out, g.code, g.value.size());
        if (!g.value.empty()) std::memcpy(out, g.value.data(), g.value.size());
        block.size = static_cast<std::size_t>(out - block.data) + g.value.size();
    };
    if (binary_) {
        while (block.size < want) {
            if (!nextBinary(g)) return false;
            append(g);
            positions.push_back(position_);
        }
        return true;
    }
    while (block.size < want) {
        plainTextGroups(block, want);
        if (block.size >= want) break;
        if (!nextText(g)) return false;
        append(g);
    }
    return true;
}

// Makes `n` bytes available from pos_; false at the end of the input.
bool Tagger::need(std::size_t n) {
    while (end_ - pos_ < n) {
        if (!fill()) return false;
    }
    return true;
}

bool Tagger::nextBinary(GroupView& g) {
    if (pos_ == end_ && !fill()) return false;
    position_ = offset_ + static_cast<long>(pos_);
    int code = 0;
    if (wideCodes_) {
        if (!need(2))
            return failed() ? false : fail(position_, "the file ends inside a group code");
        code = load<std::int16_t>(buf_.data() + pos_);
        pos_ += 2;
    } else {
        code = static_cast<unsigned char>(buf_[pos_]);
        pos_ += 1;
        if (code == 255) {
            if (!need(2))
                return failed() ? false : fail(position_, "the file ends inside a group code");
            code = load<std::int16_t>(buf_.data() + pos_);
            pos_ += 2;
        }
    }
    if (code < 0) return fail(position_, "group code " + std::to_string(code) + " is out of range");
    auto truncated = [&]() {
        return failed() ? false
                        : fail(position_,
                               "the file ends inside the value of group " + std::to_string(code));
    };
    scratch_.clear();
    GroupType type = groupType(code);
    switch (type) {
        case GroupType::kInt16:
            if (!need(2)) return truncated();
            scratch_ = formatInteger(load<std::int16_t>(buf_.data() + pos_));
            pos_ += 2;
            break;
        case GroupType::kInt32: {
            if (!need(2)) return truncated();
            // Some writers put 32-bit groups as 16 bits. When the group that would follow a
            // 32-bit value makes no sense but the one after a 16-bit value does, take 16.
            bool short16 = false;
            if (wideCodes_ && need(6)) {
                auto plausible = [](int c) { return c >= 0 && c <= 1071; };
                int after4 = load<std::uint16_t>(buf_.data() + pos_ + 4);
                int after2 = load<std::uint16_t>(buf_.data() + pos_ + 2);
                short16 = !plausible(after4) && plausible(after2);
            } else if (failed()) {
                return false;
            }
            if (short16) {
                scratch_ = formatInteger(load<std::int16_t>(buf_.data() + pos_));
                pos_ += 2;
                break;
            }
            if (!need(4)) return truncated();
            scratch_ = formatInteger(load<std::int32_t>(buf_.data() + pos_));
            pos_ += 4;
            break;
        }
        case GroupType::kInt64:
            if (!need(8)) return truncated();
            scratch_ = formatInteger(load<std::int64_t>(buf_.data() + pos_));
            pos_ += 8;
            break;
        case GroupType::kBool:
            if (!need(1)) return truncated();
            scratch_ = formatInteger(static_cast<unsigned char>(buf_[pos_]));
            pos_ += 1;
            break;
        case GroupType::kDouble:
            if (!need(8)) return truncated();
            scratch_ = formatReal(load<double>(buf_.data() + pos_));
            pos_ += 8;
            break;
        case GroupType::kBinary: {
            if (!need(1)) return truncated();
            std::size_t len = static_cast<unsigned char>(buf_[pos_]);
            if (!need(1 + len)) return truncated();
            appendHex(scratch_, reinterpret_cast<const unsigned char*>(buf_.data() + pos_ + 1),
                      len);
            pos_ += 1 + len;
            break;
        }
        default: {
            std::size_t len = 0;
            for (;;) {
                if (pos_ + len == end_) {
                    if (len > kMaxLineLength)
                        return fail(position_, "the text of group " + std::to_string(code) +
                                                   " is longer than " +
                                                   std::to_string(kMaxLineLength) + " bytes");
                    if (!need(len + 1)) return truncated();
                }
                if (buf_[pos_ + len] == 0) break;
                ++len;
            }
            if (len > kMaxLineLength)
                return fail(position_, "the text of group " + std::to_string(code) +
                                           " is longer than " + std::to_string(kMaxLineLength) +
                                           " bytes");
            // Control characters cannot stand in a text file's line; they take the caret
            // form a text file would hold (^J for a line feed).
            for (std::size_t i = 0; i < len; ++i) {
                char c = buf_[pos_ + i];
                if (static_cast<unsigned char>(c) < 0x20 && c != '\t') {
                    scratch_ += '^';
                    scratch_ += static_cast<char>(c + 0x40);
                } else {
                    scratch_ += c;
                }
            }
            pos_ += len + 1;
            break;
        }
    }
    g.code = code;
    g.value = scratch_;
    return true;
}

bool Tagger::next(GroupView& g) {
    if (failed()) return false;
    if (!started_) start();
    return binary_ ? nextBinary(g) : nextText(g);
}

}  // namespace mdlx::dxf

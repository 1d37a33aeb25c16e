// Text DXF output.
#include "arx/dxf/writer.h"

#include <cstring>
#include <string>

#include "arx/dxf/group_blob.h"

namespace mdlx::dxf {
namespace {

// True when the text holds a line feed or carriage return; group() writes either one in caret
// form, since a raw one would split the code/text line pair.
bool needsEscape(std::string_view text) {
    return std::memchr(text.data(), '\n', text.size()) != nullptr ||
           std::memchr(text.data(), '\r', text.size()) != nullptr;
}

// The code right-aligned in three columns and its line end; the length written (at most 13).
std::size_t formatCodeSlowly(int code, char* out) {
    // Digits are collected least significant first and copied back in reverse. For example, code 8
    // becomes "  8\r\n" (5 bytes) and code 1071 becomes "1071\r\n" (6 bytes). A negative code is
    // written as its unsigned value.
    char digits[12];
    int n = 0;
    unsigned c = static_cast<unsigned>(code);
    do {
        digits[n++] = static_cast<char>('0' + c % 10);
        c /= 10;
    } while (c > 0);
    std::size_t at = 0;
    for (int pad = n; pad < 3; ++pad) out[at++] = ' ';
    while (n > 0) out[at++] = digits[--n];
    out[at++] = '\r';
    out[at++] = '\n';
    return at;
}

// The code lines of the codes drawings use, made once: every group written needs one.
constexpr int kTabledCodes = 1072;

// Built once, on the first call of formatCode. Each entry is zero-padded to 8 bytes so that
// formatCode can copy a fixed 8 bytes.
struct CodeLines {
    char text[kTabledCodes][8];  // "  0\r\n", " 10\r\n", "1071\r\n": 5 or 6 bytes, padded
    unsigned char size[kTabledCodes];
    CodeLines() {
        for (int code = 0; code < kTabledCodes; ++code) {
            char line[16];
            size[code] = static_cast<unsigned char>(formatCodeSlowly(code, line));
            std::memset(text[code], 0, sizeof text[code]);
            std::memcpy(text[code], line, size[code]);
        }
    }
};

std::size_t formatCode(int code, char* out) {
    // A function-local static, so the table is built once, on first use.
    static const CodeLines lines;
    if (code < 0 || code >= kTabledCodes) return formatCodeSlowly(code, out);
    // Always copies 8 bytes, so `out` needs 8 bytes of room even for a 5-byte line. The bytes past
    // the returned size are overwritten by whatever follows.
    std::memcpy(out, lines.text[code], 8);  // the padding is overwritten next
    return lines.size[code];
}

}  // namespace

// Flushes first when the data does not fit, so bytes leave in the order they were given. Data
// larger than the whole buffer then goes straight to the string or file. Once a file write has
// failed, later file writes are skipped.
void DxfWriter::put(const char* data, std::size_t size) {
    if (used_ + size > kSize) flush();
    if (size > kSize) {
        if (text_ != nullptr) {
            text_->append(data, size);
        } else if (ok_ && std::fwrite(data, 1, size, out_) != size) {
            ok_ = false;
        }
        return;
    }
    std::memcpy(buf_.get() + used_, data, size);
    used_ += size;
}

void DxfWriter::group(int code, std::string_view text) {
    // Code line, text line: at most 13 bytes, the text (twice over when escaped), 2 bytes.
    const bool escaped = needsEscape(text);
    // Texts of 65536 bytes or more are written through put() in pieces. Shorter ones are formatted
    // in place in the buffer below.
    if (text.size() >= kLongText) {
        char head[16];
        put(head, formatCode(code, head));
        if (escaped) {
            std::string line;
            for (char ch : text) line += ch == '\n' ? "^J" : ch == '\r' ? "^M" : std::string(1, ch);
            put(line.data(), line.size());
        } else {
            put(text.data(), text.size());
        }
        put("\r\n", 2);
        return;
    }
    // Reserves the worst case: 15 bytes for the code line and the 8-byte copy, two bytes per text
    // byte if all are escaped, and CR LF. A 1000-byte text reserves 2017 bytes. Texts here are
    // under 65536 bytes, so one flush always leaves room.
    if (used_ + 15 + 2 * text.size() + 2 > kSize) flush();
    char* p = buf_.get() + used_;
    p += formatCode(code, p);
    if (escaped) {
        for (char ch : text) {
            if (ch == '\n') {
                *p++ = '^';
                *p++ = 'J';
            } else if (ch == '\r') {
                *p++ = '^';
                *p++ = 'M';
            } else {
                *p++ = ch;
            }
        }
    } else {
        std::memcpy(p, text.data(), text.size());
        p += text.size();
    }
    *p++ = '\r';
    *p++ = '\n';
    // The fill level is taken from how far `p` moved, which covers both the escaped and the plain
    // path.
    used_ = static_cast<std::size_t>(p - buf_.get());
}

// Writes each group the cursor yields through group(), so escaping and buffering are the same as
// for single groups.
void DxfWriter::run(std::string_view run) {
    GroupCursor cur(run);
    GroupView g;
    while (cur.next(g)) group(g.code, g.value);
}

// Returns ok_, which stays false after the first failed write. The buffer is emptied even when the
// write fails, so that data is dropped.
bool DxfWriter::flush() {
    if (used_ > 0) {
        if (text_ != nullptr) {
            text_->append(buf_.get(), used_);
        } else if (ok_ && std::fwrite(buf_.get(), 1, used_, out_) != used_) {
            ok_ = false;
        }
        used_ = 0;
    }
    return ok_;
}

}  // namespace mdlx::dxf

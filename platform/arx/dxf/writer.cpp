// Text DXF output.
#include "arx/dxf/writer.h"

#include "arx/dxf/group_blob.h"

namespace mdlx::dxf {
namespace {

bool needsEscape(std::string_view text) {
    for (char c : text) {
        if (c == '\n' || c == '\r') return true;
    }
    return false;
}

}  // namespace

void DxfWriter::group(int code, std::string_view text) {
    char num[16];
    int n = 0;
    int c = code;
    do {
        num[n++] = static_cast<char>('0' + c % 10);
        c /= 10;
    } while (c > 0 && n < 15);
    for (int pad = n; pad < 3; ++pad) buf_ += ' ';
    while (n > 0) buf_ += num[--n];
    buf_ += "\r\n";
    if (needsEscape(text)) {
        for (char ch : text) {
            if (ch == '\n') {
                buf_ += "^J";
            } else if (ch == '\r') {
                buf_ += "^M";
            } else {
                buf_ += ch;
            }
        }
    } else {
        buf_.append(text.data(), text.size());
    }
    buf_ += "\r\n";
    if (buf_.size() >= kFlushAt) flush();
}

void DxfWriter::run(std::string_view run) {
    GroupCursor cur(run);
    GroupView g;
    while (cur.next(g)) group(g.code, g.value);
}

bool DxfWriter::flush() {
    if (!buf_.empty()) {
        if (ok_ && std::fwrite(buf_.data(), 1, buf_.size(), out_) != buf_.size()) ok_ = false;
        buf_.clear();
    }
    return ok_;
}

}  // namespace mdlx::dxf

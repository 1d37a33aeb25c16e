// Group edits on the views of a stored run, mirroring GroupList's rules.
#include "arx/objects/run_edit.h"

#include "arx/dxf/group_text.h"

namespace mdlx::arx {

RunEdit::RunEdit(std::string_view run) {
    dxf::GroupCursor cursor(run);
    dxf::GroupView g;
    while (cursor.next(g)) groups_.push_back(g);
}

std::size_t RunEdit::xdataStart() const {
    for (std::size_t i = 0; i < groups_.size(); ++i)
        if (groups_[i].code == 1001) return i;
    return groups_.size();
}

bool RunEdit::section(std::string_view marker, std::size_t& begin, std::size_t& end) const {
    const std::size_t stop = xdataStart();
    if (marker.empty()) {
        begin = groups_.empty() ? 0 : 1;
        end = stop;
        return true;
    }
    for (std::size_t i = 0; i < stop; ++i) {
        if (groups_[i].code == 100 && dxf::trimmed(groups_[i].value) == marker) {
            begin = i + 1;
            end = begin;
            while (end < stop && groups_[end].code != 100) ++end;
            return true;
        }
    }
    return false;
}

int RunEdit::find(int code, std::string_view marker) const {
    std::size_t b = 0, e = 0;
    if (!section(marker, b, e)) section({}, b, e);
    int depth = 0;
    for (std::size_t i = b; i < e; ++i) {
        const dxf::GroupView& g = groups_[i];
        if (g.code == 102) {
            if (!g.value.empty() && g.value[0] == '{') ++depth;
            if (!g.value.empty() && g.value[0] == '}' && depth > 0) --depth;
            if (code != 102) continue;
        }
        if (depth == 0 && g.code == code) return static_cast<int>(i);
    }
    return -1;
}

void RunEdit::set(int code, std::string_view value, std::string_view marker) {
    const std::string_view kept = values_.emplace_back(value);
    const int i = find(code, marker);
    if (i >= 0) {
        groups_[static_cast<std::size_t>(i)].value = kept;
        return;
    }
    std::size_t b = 0, e = 0;
    if (!section(marker, b, e)) section({}, b, e);
    groups_.insert(groups_.begin() + static_cast<std::ptrdiff_t>(e), dxf::GroupView{code, kept});
}

void RunEdit::remove(int code, std::string_view marker) {
    const int i = find(code, marker);
    if (i >= 0) groups_.erase(groups_.begin() + i);
}

std::string RunEdit::run() const {
    std::size_t size = 0;
    for (const dxf::GroupView& g : groups_) size += g.value.size() + 4;
    std::string out;
    out.reserve(size);
    for (const dxf::GroupView& g : groups_) dxf::appendGroup(out, g.code, g.value);
    return out;
}

}  // namespace mdlx::arx
